// The tactical view: the width asked for by play mode, goalie role and ball distance.

#include <src/view_tactical.h>

#include <vorn/action/view_synch.h>
#include <vorn/player/player_command.h>
#include <vorn/player/view_mode.h>

#include "support/action_test_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using vorn::Vector2D;
using vorn::ViewWidth;
using vorn_test::PlayerState;
using vorn_test::SelfState;

// What a scene asks for: no change, or a change to a width.
enum class Asked { Nothing, Narrow, Normal, Wide };

class ViewTacticalTest : public vorn_test::ActionTestFixture {
protected:
    Asked asked() const
    {
        if (!changeView()) return Asked::Nothing;
        switch (changeView()->width().type()) {
        case ViewWidth::NARROW: return Asked::Narrow;
        case ViewWidth::NORMAL: return Asked::Normal;
        case ViewWidth::WIDE: return Asked::Wide;
        default: return Asked::Nothing;
        }
    }

    // Lays the scene out, runs the tactical view, then lays it out again as a new cycle and
    // runs the library's synchronised choice; returns both requests.
    std::pair<Asked, Asked> tacticalAndSynch(const std::function<void()>& scene)
    {
        scene();
        View_Tactical().execute(&agent());
        const Asked tactical = asked();
        scene();
        vorn::View_Synch().execute(&agent());
        return { tactical, asked() };
    }

    Asked tactical(const std::function<void()>& scene)
    {
        scene();
        View_Tactical().execute(&agent());
        return asked();
    }

    // The agent at (0, 0) facing +x with the given view width, the ball at ball, the mode
    // given; an opponent at opp (none when invalid).
    void field(const char* mode, const Vector2D& ball, const char* width = "normal",
               const Vector2D& opp = Vector2D::INVALIDATED, const Vector2D& self_pos = Vector2D(0, 0))
    {
        SelfState self;
        self.pos = self_pos;
        self.view_width = width;
        setSelf(self);
        setBall(ball);
        if (opp.isValid()) {
            PlayerState p;
            p.unum = 5;
            p.pos = opp;
            addOpponent(p);
        }
        setPlayMode(mode);
        update();
    }
};

TEST_F(ViewTacticalTest, BallUnknownIsWide)
{
    // (out of play-on the agent refuses a change while its sees are not synchronised, as in
    // this fixture, so only play-on is asked here)
    for (const char* mode : { "play_on" }) {
        EXPECT_EQ(tactical([&] {
                      field(mode, Vector2D(3.0, 0.0));
                      vorn_test::BallState ball;
                      ball.pos = Vector2D(3.0, 0.0);
                      ball.pos_count = 20;
                      ball.vel_count = 20;
                      setBall(ball);
                      update();
                  }),
                  Asked::Wide)
            << mode;
    }
}

TEST_F(ViewTacticalTest, DefaultRuleByBallDistanceAndDirection)
{
    // far: wide beyond 40, normal beyond 20
    EXPECT_EQ(tactical([&] { field("play_on", Vector2D(45.0, 0.0)); }), Asked::Wide);
    EXPECT_EQ(tactical([&] { field("play_on", Vector2D(30.0, 0.0), "narrow"); }), Asked::Normal);

    // 15 m away and 130 degrees off the body: wide
    const Vector2D behind = Vector2D::polar2vector(15.0, 130.0);
    EXPECT_EQ(tactical([&] { field("play_on", behind); }), Asked::Wide);

    // 100 degrees off, nobody within 5 m of the ball, the ball more than 10 m away: normal
    const Vector2D side = Vector2D::polar2vector(15.0, 100.0);
    EXPECT_EQ(tactical([&] { field("play_on", side, "narrow"); }), Asked::Normal);

    // the same with an opponent near the ball: the synchronised choice
    const auto near = tacticalAndSynch(
        [&] { field("play_on", side, "narrow", side + Vector2D(1.0, 0.0)); });
    EXPECT_EQ(near.first, near.second);
    EXPECT_NE(near.first, Asked::Normal);
}

TEST_F(ViewTacticalTest, GoalieNearItsGoalTakesTheSynchronisedChoice)
{
    // the ball 8 m away inside the penalty area, within 20 m of the goal centre
    newAgent(vorn::LEFT, 1, true);
    const Vector2D me(-48.0, 0.0);
    const auto r = tacticalAndSynch(
        [&] { field("play_on", Vector2D(-40.0, 0.0), "narrow", Vector2D::INVALIDATED, me); });
    EXPECT_EQ(r.first, r.second);

    // a goalie out of its area with the ball 15 m away and 112 degrees off its body (22 past
    // the neck's reach, more than the narrow cone's half less 3): normal, where a field
    // player would take the synchronised choice
    const Vector2D out(-20.0, 0.0);
    const Vector2D ball = out + Vector2D::polar2vector(15.0, 112.0);
    EXPECT_EQ(tactical([&] { field("play_on", ball, "narrow", Vector2D::INVALIDATED, out); }),
              Asked::Normal);
    newAgent(vorn::LEFT, 7, false);
    const auto field_player = tacticalAndSynch(
        [&] { field("play_on", ball, "narrow", ball + Vector2D(1.0, 0.0), out); });
    EXPECT_EQ(field_player.first, field_player.second);
}

}  // namespace
