// The dribble intention: when it ends, which queued step it takes, when the ball or an
// opponent makes it give up, and the neck and view it hands the agent.

#include <vorn/action/intention_dribble2008.h>

#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_goalie_or_scan.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/action/view_normal.h>
#include <vorn/action/view_synch.h>
#include <vorn/common/audio_memory.h>
#include <vorn/common/game_time.h>

#include "support/action_test_fixture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::GameTime;
using vorn::IntentionDribble2008;
using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;

struct Opp {
    Vector2D pos;
    double body = 0.0;
    int body_count = 0;
    Vector2D vel{ 0.0, 0.0 };
    bool goalie = false;
};

class IntentionDribble2008Test : public vorn_test::ActionTestFixture {
protected:
    void scene(const Vector2D& pos, double body, const Vector2D& ball_pos,
               const Vector2D& ball_vel = Vector2D(0.0, 0.0), const std::vector<Opp>& opps = {},
               const char* mode = "play_on")
    {
        SelfState s;
        s.pos = pos;
        s.body = body;
        setSelf(s);
        setBall(ball_pos, ball_vel);
        int unum = 1;
        for (const Opp& o : opps) {
            PlayerState p;
            p.unum = o.goalie ? 1 : ++unum;
            p.pos = o.pos;
            p.vel = o.vel;
            p.body = o.body;
            p.body_count = o.body_count;
            p.goalie = o.goalie;
            addOpponent(p);
        }
        setPlayMode(mode);
        update();
    }

    /// An intention kicked off in the previous cycle.
    std::unique_ptr<IntentionDribble2008> queued(const Vector2D& target, int turns, int dashes,
                                                 bool back = false, double dist_thr = 1.0)
    {
        return std::make_unique<IntentionDribble2008>(
            target, dist_thr, turns, dashes, 100.0, back, GameTime(now().cycle() - 1, 0));
    }
};

TEST_F(IntentionDribble2008Test, FinishesOnEmptyQueueSkippedCycleArrivalOrPassRequest)
{
    struct Case {
        const char* name;
        Vector2D self;
        Vector2D ball;
        int dashes;
        int cycles_since;  // cycles since the last step
        bool pass_request;
        bool finished;
    };
    const Vector2D target(20.0, 0.0);
    const std::vector<Case> cases = {
        { "running", Vector2D(0.0, 0.0), Vector2D(0.6, 0.0), 2, 1, false, false },
        { "empty queue", Vector2D(0.0, 0.0), Vector2D(0.6, 0.0), 0, 1, false, true },
        { "a cycle skipped", Vector2D(0.0, 0.0), Vector2D(0.6, 0.0), 2, 2, false, true },
        { "player and ball within 2 m", Vector2D(18.5, 0.0), Vector2D(19.0, 0.5), 2, 1, false,
          true },
        { "player within 2 m only", Vector2D(18.5, 0.0), Vector2D(17.5, 1.0), 2, 1, false,
          false },
        { "pass request heard this cycle", Vector2D(0.0, 0.0), Vector2D(0.6, 0.0), 2, 1, true,
          true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(c.self, 0.0, c.ball);
        if (c.pass_request) {
            vorn::WorldModelTestAccess::audioMemory(const_cast<vorn::WorldModel&>(world()))
                .setPassRequest(9, Vector2D(10.0, 10.0), now());
        }
        IntentionDribble2008 q(target, 1.0, 0, c.dashes, 100.0, false,
                               GameTime(now().cycle() - c.cycles_since, 0));
        EXPECT_EQ(c.finished, q.finished(&agent()));
    }
}

TEST_F(IntentionDribble2008Test, BallLeavingThePitchStopsWithoutClearingThenTheTimeEndsIt)
{
    scene(Vector2D(51.0, 0.0), 0.0, Vector2D(51.6, 0.0), Vector2D(0.5, 0.0));
    auto q = queued(Vector2D(60.0, 0.0), 0, 3);
    ASSERT_FALSE(q->finished(&agent()));
    EXPECT_FALSE(q->execute(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
    EXPECT_EQ(3, q->dashStep());

    // Next cycle: the last step was two cycles ago.
    scene(Vector2D(51.0, 0.0), 0.0, Vector2D(51.6, 0.0));
    EXPECT_TRUE(q->finished(&agent()));
}

TEST_F(IntentionDribble2008Test, TurnsFirstThenDashesAndGivesUpAnUnneededTurn)
{
    const Vector2D target(0.0, 20.0);
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0));
    auto q = queued(target, 1, 2);
    ASSERT_TRUE(q->execute(&agent()));
    ASSERT_NE(nullptr, turn()) << bodyText();
    EXPECT_NEAR(90.0, turnAngle(), 1e-3);
    EXPECT_EQ(0, q->turnStep());
    EXPECT_EQ(2, q->dashStep());
    EXPECT_EQ(now(), q->lastExecuteTime());

    // In back-dash mode the back is turned to the target.
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0));
    q = queued(target, 1, 2, true);
    ASSERT_TRUE(q->execute(&agent()));
    ASSERT_NE(nullptr, turn());
    EXPECT_NEAR(-90.0, turnAngle(), 1e-3);

    // Already facing within 15 deg: the turn is not made and the rest is dropped.
    scene(Vector2D(0.0, 0.0), 80.0, Vector2D(0.0, 0.5));
    q = queued(target, 1, 2);
    EXPECT_FALSE(q->execute(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
    EXPECT_EQ(0, q->turnStep() + q->dashStep());
    EXPECT_TRUE(q->finished(&agent()));
}

TEST_F(IntentionDribble2008Test, DashKeepsTheBallInReachOrGivesUp)
{
    // Standing at the origin facing +x: a dash of 100 brings the player to (0.6, 0). Kickable
    // area 1.085: the last dash needs the ball within 0.935 next cycle, any other dash needs
    // it ahead or within 0.885, and never 0.985 aside or within 0.385 of the body.
    struct Case {
        const char* name;
        Vector2D ball_next_rel;  // from the player's next position
        int dashes;
        bool dashed;
    };
    const std::vector<Case> cases = {
        { "last, 0.9 ahead", Vector2D(0.9, 0.0), 1, true },
        { "last, 0.95 ahead", Vector2D(0.95, 0.0), 1, false },
        { "last, 0.9 behind", Vector2D(-0.9, 0.0), 1, true },
        { "not last, 0.95 ahead", Vector2D(0.95, 0.0), 2, true },
        { "not last, 0.85 behind", Vector2D(-0.85, 0.0), 2, true },
        { "not last, 0.9 behind", Vector2D(-0.9, 0.0), 2, false },
        { "0.99 aside", Vector2D(0.0, 0.99), 2, false },
        { "on the body", Vector2D(0.3, 0.0), 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.6, 0.0) + c.ball_next_rel);
        auto q = queued(Vector2D(30.0, 0.0), 0, c.dashes);
        EXPECT_EQ(c.dashed, q->execute(&agent()));
        if (c.dashed) {
            ASSERT_NE(nullptr, dash()) << bodyText();
            EXPECT_NEAR(100.0, dash()->dashPower(), 1e-3);
            EXPECT_EQ(c.dashes - 1, q->dashStep());
        } else {
            EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
            EXPECT_EQ(0, q->dashStep());
        }
    }
}

TEST_F(IntentionDribble2008Test, BackDashModeDashesBackwards)
{
    // Back to the target at (-30, 0); the back dash moves the player to (-0.6, 0) and the
    // ball 0.7 on that side stays ahead of the motion.
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(-1.3, 0.0));
    auto q = queued(Vector2D(-30.0, 0.0), 0, 2, true);
    ASSERT_TRUE(q->execute(&agent()));
    ASSERT_NE(nullptr, dash()) << bodyText();
    EXPECT_NEAR(-100.0, dash()->dashPower(), 1e-3);
}

TEST_F(IntentionDribble2008Test, OpponentsCancelTheQueueWhenTheyCanReachTheBall)
{
    // The ball rests at (1.3, 0), 0.7 ahead of the player's next position: a dash is fine
    // unless an opponent interferes.
    struct Case {
        const char* name;
        Opp opp;
        bool cancelled;
    };
    Opp keeper{ Vector2D(39.6, 2.0), 180.0 };
    keeper.goalie = true;
    const std::vector<Case> cases = {
        { "within kickable area + 0.2 of the ball", Opp{ Vector2D(1.3, 1.2), 90.0 }, true },
        // Heading unknown and standing: a next position 2.3 from the ball cancels, 2.5 not.
        { "unknown heading 2.3 away", Opp{ Vector2D(1.3, 2.3), 0.0, 3 }, true },
        { "unknown heading 2.5 away", Opp{ Vector2D(1.3, 2.5), 0.0, 3 }, false },
        // Seen facing the ball: on its line and 1.7 from it.
        { "facing the ball 1.7 away", Opp{ Vector2D(1.3, 1.7), -90.0, 0 }, true },
        // Facing along +x from 1.7 beside it: the ball is off its line.
        { "facing past the ball", Opp{ Vector2D(1.3, 1.7), 0.0, 0 }, false },
        // Facing the ball from 2.0: on its line, but farther than 1.8.
        { "facing the ball 2.0 away", Opp{ Vector2D(1.3, 2.0), -90.0, 0 }, false },
        // Far enough: no test beyond the distance.
        { "3 m away", Opp{ Vector2D(1.3, 3.0), -90.0, 3 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(0.0, 0.0), 0.0, Vector2D(1.3, 0.0), Vector2D(0.0, 0.0), { c.opp });
        auto q = queued(Vector2D(30.0, 0.0), 0, 3);
        EXPECT_EQ(!c.cancelled, q->execute(&agent()));
        EXPECT_EQ(c.cancelled ? 0 : 2, q->dashStep());
    }

    // A keeper 2.0 from a ball in its penalty area, within the catchable area + a cycle's run.
    scene(Vector2D(38.0, 0.0), 0.0, Vector2D(39.3, 0.0), Vector2D(0.0, 0.0), { keeper });
    auto q = queued(Vector2D(50.0, 0.0), 0, 3);
    EXPECT_FALSE(q->execute(&agent()));
    EXPECT_EQ(0, q->dashStep());
}

TEST_F(IntentionDribble2008Test, NeckAndViewFollowThePlayModePlaceAndQueue)
{
    struct Case {
        const char* name;
        const char* mode;
        Vector2D self;
        bool goalie_known;
        int dashes;
        const char* neck;
        const char* view;
    };
    const std::vector<Case> cases = {
        { "play on mid pitch", "play_on", Vector2D(0.0, 0.0), true, 3, "scan", "normal" },
        { "play on, one step left after this", "play_on", Vector2D(0.0, 0.0), true, 2, "scan",
          "synch" },
        { "play on, last step", "play_on", Vector2D(0.0, 0.0), true, 1, "scan", "synch" },
        { "before the goal", "play_on", Vector2D(40.0, 5.0), true, 3, "goalie or scan",
          "normal" },
        { "before the goal, wide", "play_on", Vector2D(40.0, 25.0), true, 3, "scan", "normal" },
        { "penalty, goalie known", "penalty_taken_l", Vector2D(0.0, 0.0), true, 3, "point",
          "synch" },
        { "penalty before the goal, goalie known", "penalty_taken_l", Vector2D(40.0, 5.0), true,
          3, "point", "synch" },
        { "penalty, goalie unknown", "penalty_taken_l", Vector2D(40.0, 5.0), false, 3, "scan",
          "synch" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Opp> opps;
        if (c.goalie_known) {
            Opp keeper{ Vector2D(50.0, 0.0) };
            keeper.goalie = true;
            opps.push_back(keeper);
        }
        scene(c.self, 0.0, c.self + Vector2D(1.2, 0.0), Vector2D(0.0, 0.0), opps, c.mode);
        auto q = queued(c.self + Vector2D(10.0, 0.0), 0, c.dashes);
        ASSERT_TRUE(q->execute(&agent())) << bodyText();

        const std::string neck = c.neck;
        if (neck == "scan") {
            EXPECT_NE(nullptr, dynamic_cast<vorn::Neck_ScanField*>(neckAction()));
        } else if (neck == "goalie or scan") {
            EXPECT_NE(nullptr, dynamic_cast<vorn::Neck_TurnToGoalieOrScan*>(neckAction()));
        } else {
            EXPECT_NE(nullptr, dynamic_cast<vorn::Neck_TurnToPoint*>(neckAction()));
        }
        if (std::string(c.view) == "normal") {
            EXPECT_NE(nullptr, dynamic_cast<vorn::View_Normal*>(viewAction()));
        } else {
            EXPECT_NE(nullptr, dynamic_cast<vorn::View_Synch*>(viewAction()));
        }
    }
}

TEST_F(IntentionDribble2008Test, AgentRunsItInTheFollowingCyclesUntilTheQueueEnds)
{
    // Two dashes queued; the ball rolls ahead with the player. The agent runs the intention
    // in each of the next two cycles and drops it in the third.
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(1.3, 0.0));
    agent().setIntention(new IntentionDribble2008(Vector2D(30.0, 0.0), 1.0, 0, 2, 100.0, false,
                                                  GameTime(now().cycle() - 1, 0)));
    EXPECT_TRUE(agent().doIntention());
    ASSERT_NE(nullptr, dash());

    scene(Vector2D(0.6, 0.0), 0.0, Vector2D(1.9, 0.0));
    EXPECT_TRUE(agent().doIntention());
    ASSERT_NE(nullptr, dash());

    scene(Vector2D(1.4, 0.0), 0.0, Vector2D(2.0, 0.0));
    EXPECT_FALSE(agent().doIntention());
    EXPECT_EQ(nullptr, bodyCommand());
    EXPECT_EQ(nullptr, intention());
}

}  // namespace
