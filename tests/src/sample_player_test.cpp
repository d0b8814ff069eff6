// The decision cycle's pre-emptive steps on scenes laid out by hand: which step decides when
// several apply (the freeze, before kick-off, the lost ball, the shot, the queued intention,
// the kick at the same time as an opponent) and what the step leaves registered.

#include <src/sample_player.h>
#include <src/strategy.h>
#include <src/view_tactical.h>

#include <vorn/action/kick_table.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/server_param.h>
#include <vorn/player/soccer_intention.h>

#include "src/strategy_test_access.h"
#include "support/action_test_fixture.h"
#include "support/server_motion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

/// The team's player with its pre-emptive steps in reach.
class PreprocessPlayer : public SamplePlayer {
public:
    using SamplePlayer::actionImpl;
    using SamplePlayer::doPreprocess;
};

/// A queued plan that counts its steps and never ends by itself.
class CountingIntention : public vorn::SoccerIntention {
public:
    explicit CountingIntention(int* executed) : M_executed(executed) {}
    bool finished(const vorn::PlayerAgent*) override { return false; }
    bool execute(vorn::PlayerAgent*) override
    {
        ++*M_executed;
        return true;
    }

private:
    int* M_executed;
};

enum class Step { Frozen, BeforeKickOff, BallLost, Shot, Intention, ForceKick, None };

struct PreprocessCase {
    const char* name;
    const char* mode;
    bool goalie;            // our goalie (number 1) instead of number 7
    Vector2D self_pos;
    int tackle_expires;
    int charged_expires;
    Vector2D ball_rel;      // from the agent
    int ball_count;         // cycles since the ball was seen
    bool opponent_at_ball;  // an opponent can kick the ball too
    bool intention;         // a queued intention that would act
    Step expected;
};

const Vector2D HOME(-10.0, 5.0);  // number 7's home position before kick-off

class SamplePlayerPreprocessTest : public vorn_test::ActionTestFixture {
protected:
    void SetUp() override
    {
        ActionTestFixture::SetUp();
        // A maximum ball speed above the compiled-in 2.7, as the server sends today.
        setServerParams("(ball_speed_max 3.0)");
        vorn::KickTable::instance().createTables();  // the shot kicks with it
        StrategyTestAccess::positions(Strategy::i()).at(6) = HOME;
    }

    std::unique_ptr<vorn::PlayerAgent> createAgent() override
    {
        return std::make_unique<PreprocessPlayer>();
    }

    PreprocessPlayer& player() { return static_cast<PreprocessPlayer&>(agent()); }

    /// Lays out the scene: the ball rolls at ball_vel; their goalie stands off their goal.
    void lay(const PreprocessCase& c, const Vector2D& ball_vel = Vector2D(0.0, 0.0))
    {
        if (c.goalie) {
            newAgent(vorn::LEFT, 1, true);
        } else {
            newAgent();
        }
        SelfState self;
        self.pos = c.self_pos;
        self.tackle_expires = c.tackle_expires;
        self.charged_expires = c.charged_expires;
        setSelf(self);
        const Vector2D ball = c.self_pos + c.ball_rel;
        setBall(vorn_test::BallState{ ball, ball_vel, c.ball_count, c.ball_count });
        PlayerState keeper;
        keeper.unum = 1;
        keeper.goalie = true;
        keeper.pos = Vector2D(51.0, 8.0);
        keeper.pos_count = 3;
        addOpponent(keeper);
        if (c.opponent_at_ball) {
            PlayerState opp;
            opp.unum = 4;
            opp.pos = ball + Vector2D(0.0, 0.8);
            opp.body = 180.0;
            addOpponent(opp);
        }
        setPlayMode(c.mode);
        update();
        if (c.intention) {
            agent().setIntention(new CountingIntention(&M_intention_steps));
        }
        M_intention_steps = 0;
    }

    /// The ball's velocity after the registered kick.
    Vector2D ballVelAfterKick() const
    {
        vorn_test::Body self{ world().self().pos(), world().self().vel(),
                              world().self().body().degree() };
        vorn_test::Body ball{ world().ball().pos(), world().ball().vel() };
        vorn::StaminaModel stamina = world().self().staminaModel();
        vorn_test::apply_command(bodyCommand(), world().self().playerType(), stamina, self,
                                 ball);
        return ball.vel;
    }

    template <typename Kind, typename Action>
    static bool is(Action* action)
    {
        return dynamic_cast<Kind*>(action) != nullptr;
    }

    int M_intention_steps = 0;

private:
    StrategyTestAccess::Scoped M_keep_strategy;
};

TEST_F(SamplePlayerPreprocessTest, FirstStepThatAppliesDecides)
{
    const Vector2D mid(0.0, 0.0);
    const Vector2D near_goal(38.0, 0.0);
    const Vector2D at_feet(0.5, 0.0);
    const Vector2D aside(0.0, 5.0);
    const PreprocessCase cases[] = {
        { "tackle freeze over a kick with an opponent", "play_on", false, mid, 3, 0, at_feet,
          0, true, true, Step::Frozen },
        { "foul freeze over kick-off", "before_kick_off", false, mid, 0, 2, at_feet, 0, false,
          false, Step::Frozen },
        { "before kick-off over a lost ball", "before_kick_off", false, mid, 0, 0, aside, 30,
          false, false, Step::BeforeKickOff },
        { "after their goal as before kick-off", "goal_r_1", false, mid, 0, 0, aside, 0, false,
          false, Step::BeforeKickOff },
        { "ball unseen for 6 cycles", "play_on", false, mid, 0, 0, aside, 6, false, true,
          Step::BallLost },
        { "ball unseen for 5 cycles", "play_on", false, mid, 0, 0, aside, 5, false, false,
          Step::None },
        { "goalie: ball unseen for 10 cycles", "play_on", true, Vector2D(-45.0, 0.0), 0, 0, aside,
          10, false, false, Step::None },
        { "goalie: ball unseen for 11 cycles", "play_on", true, Vector2D(-45.0, 0.0), 0, 0, aside,
          11, false, false, Step::BallLost },
        { "shot over the intention and the kick with an opponent", "play_on", false, near_goal,
          0, 0, at_feet, 0, true, true, Step::Shot },
        { "no shot in our indirect free kick", "indirect_free_kick_l", false, near_goal, 0, 0,
          at_feet, 0, false, false, Step::None },
        { "intention over the kick with an opponent", "play_on", false, mid, 0, 0, at_feet, 0,
          true, true, Step::Intention },
        { "kick with an opponent", "play_on", false, mid, 0, 0, at_feet, 0, true, false,
          Step::ForceKick },
        { "no kick with an opponent for the goalie", "play_on", true, Vector2D(-40.0, 0.0), 0,
          0, at_feet, 0, true, false, Step::None },
        { "no kick with an opponent in our free kick", "free_kick_l", false, mid, 0, 0, at_feet,
          0, true, false, Step::None },
        { "nothing to do", "play_on", false, mid, 0, 0, at_feet, 0, false, false, Step::None },
    };
    for (const PreprocessCase& c : cases) {
        SCOPED_TRACE(c.name);
        lay(c);
        ASSERT_EQ(c.opponent_at_ball, world().existKickableOpponent());

        const bool decided = player().doPreprocess();
        EXPECT_EQ(c.expected != Step::None, decided);
        EXPECT_EQ(c.expected == Step::Intention ? 1 : 0, M_intention_steps);
        EXPECT_TRUE(is<View_Tactical>(viewAction()));
        switch (c.expected) {
        case Step::Frozen:
            EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
            EXPECT_TRUE(is<vorn::Neck_TurnToBallOrScan>(neckAction()));
            break;
        case Step::BeforeKickOff:
            ASSERT_NE(nullptr, move()) << bodyText();
            EXPECT_DOUBLE_EQ(HOME.x, move()->movePos().x);
            EXPECT_DOUBLE_EQ(HOME.y, move()->movePos().y);
            break;
        case Step::BallLost:
            // the body turns to find the ball
            EXPECT_NE(nullptr, turn()) << bodyText();
            break;
        case Step::Shot:
            ASSERT_NE(nullptr, kick()) << bodyText();
            EXPECT_EQ(nullptr, intention());  // the shot drops the queued plan
            EXPECT_FALSE(is<vorn::Neck_ScanField>(neckAction()));
            break;
        case Step::Intention:
            EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
            break;
        case Step::ForceKick:
            ASSERT_NE(nullptr, kick()) << bodyText();
            EXPECT_TRUE(is<vorn::Neck_ScanField>(neckAction()));
            break;
        case Step::None:
            EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
            break;
        }
    }
}

TEST_F(SamplePlayerPreprocessTest, KickWithAnOpponentGoesAtTheServersMaximumBallSpeed)
{
    // The ball already rolls towards the target: one kick brings it to ball_speed_max (3.0
    // from the server) at the centre of their goal, or at (45, 0) from a wing near their goal.
    struct Case {
        const char* name;
        Vector2D self_pos;
        Vector2D target;
    };
    const Case cases[] = {
        { "to their goal", Vector2D(0.0, 0.0), Vector2D(52.5, 0.0) },
        { "cross from the wing", Vector2D(40.0, -33.0), Vector2D(45.0, 0.0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreprocessCase scene{ c.name,  "play_on",   false, c.self_pos,
                                    0,       0,           Vector2D(0.5, 0.0), 0,
                                    true,    false,       Step::ForceKick };
        const Vector2D ball = c.self_pos + scene.ball_rel;
        lay(scene, Vector2D::polar2vector(1.0, (c.target - ball).th()));
        ASSERT_TRUE(player().doPreprocess());
        ASSERT_NE(nullptr, kick()) << bodyText();
        ASSERT_TRUE(is<vorn::Neck_ScanField>(neckAction()));  // not a shot
        const Vector2D vel = ballVelAfterKick();
        EXPECT_NEAR(3.0, vel.r(), 0.01);
        EXPECT_NEAR(0.0, (vel.th() - (c.target - ball).th()).degree(), 1.0);
    }
}

TEST_F(SamplePlayerPreprocessTest, ADecisionWhoseStepsSetNoNeckLeavesNone)
{
    // The queued intention decides and sets no neck action: neither does the decision.
    const PreprocessCase scene{ "intention", "play_on", false, Vector2D(0.0, 0.0), 0, 0,
                                Vector2D(0.5, 0.0), 0, false, true, Step::Intention };
    lay(scene);
    player().actionImpl();
    ASSERT_EQ(1, M_intention_steps);
    EXPECT_EQ(nullptr, neckAction());
    EXPECT_TRUE(is<View_Tactical>(viewAction()));
}

}  // namespace
