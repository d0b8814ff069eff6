// The movement actions driving a simulated player: each cycle the scene is laid out from the
// simulated state, the action registers one command, and the server's motion rules (dash
// acceleration with the direction rate, speed limit, turn inertia, decay) move the player
// and the ball.

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_command.h>

#include "support/action_test_fixture.h"
#include "support/server_motion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::ServerParam;
using vorn::Vector2D;

using Mover = vorn_test::Body;

// Each cycle runs in a fixed order: layOut() copies the simulated state into the world model, the
// action registers a command, and step() moves the player and the ball. The simulated movers, not
// the world model, are the truth the tests judge.
class MovementClosedLoopTest : public vorn_test::ActionTestFixture {
protected:
    Mover M_player;
    Mover M_ball;
    // Carried across cycles so dashes keep draining stamina. layOut() passes its stamina, effort
    // and recovery to the agent, and apply_command updates it.
    vorn::StaminaModel M_stamina;

    const vorn::PlayerType& type() const { return world().self().playerType(); }

    /// Lays out the scene of this cycle from the simulated state.
    void layOut()
    {
        // Every cycle the self state is rebuilt from the movers. Any field left unset keeps the
        // SelfState default.
        vorn_test::SelfState s;
        s.pos = M_player.pos;
        s.vel = M_player.vel;
        s.body = M_player.body;
        s.stamina = M_stamina.stamina();
        s.effort = M_stamina.effort();
        s.recovery = M_stamina.recovery();
        setSelf(s);
        setBall(M_ball.pos, M_ball.vel);
        // Needs to run after setSelf and setBall, so the world model, and the intercept table read
        // below, reflect this cycle's layout.
        update();
    }

    /// Applies the registered body command as the server does and advances one cycle.
    void step()
    {
        // The command is applied before advance(), so a dash changes the velocity that advance()
        // then moves the player by.
        vorn_test::apply_command(bodyCommand(), type(), M_stamina, M_player, M_ball);
        vorn_test::advance(type(), M_player, M_ball);
    }

    bool kickable() const
    {
        // The boundary counts: a ball at exactly the kickable area is reachable.
        return M_player.pos.dist(M_ball.pos) <= type().kickableArea();
    }
};

TEST_F(MovementClosedLoopTest, InterceptReachesARollingBallWithinThePredictedCycles)
{
    struct Case {
        const char* name;
        Mover player;
        Mover ball;
    };
    const std::vector<Case> cases = {
        { "crossing in front", { { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0 },
          { { 12.0, -6.0 }, { -1.2, 1.0 }, 0.0 } },
        { "rolling away behind", { { 0.0, 0.0 }, { 0.0, 0.0 }, 90.0 },
          { { -2.0, 1.0 }, { -0.9, 0.4 }, 0.0 } },
        { "coming straight at the agent", { { 0.0, 0.0 }, { 0.3, 0.0 }, 0.0 },
          { { 15.0, 0.0 }, { -2.0, 0.0 }, 0.0 } },
        { "at rest beside the agent", { { 10.0, 10.0 }, { 0.0, 0.0 }, -45.0 },
          { { 10.0, 15.0 }, { 0.0, 0.0 }, 0.0 } },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M_player = c.player;
        M_ball = c.ball;
        // Each case starts fresh, so dashes from one case do not lower the stamina of the next.
        M_stamina = vorn::StaminaModel();
        M_stamina.init(type());

        layOut();
        // The prediction is read once from the first layout. The closed loop must then match it.
        const int predicted = world().interceptTable().selfReachCycle();
        ASSERT_GT(predicted, 0);
        ASSERT_LE(predicted, 30);

        int reached = -1;
        // The kickable check comes before each action. For example, with predicted 5, commands go
        // out at cycles 0 to 4, and reaching the ball on the check at cycle 5 still counts.
        for (int cycle = 0; cycle <= predicted; ++cycle) {
            if (kickable()) {
                reached = cycle;
                break;
            }
            layOut();
            EXPECT_TRUE(vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(&agent()))
                << "cycle " << cycle;
            // step() applies bodyCommand(), so a cycle without a registered command ends the case.
            ASSERT_NE(nullptr, bodyCommand()) << "cycle " << cycle;
            step();
        }
        EXPECT_NE(-1, reached) << "predicted " << predicted << ", ball still "
                               << M_player.pos.dist(M_ball.pos) << " m away";
    }
}

TEST_F(MovementClosedLoopTest, GoToPointArrivesAndStays)
{
    struct Case {
        const char* name;
        const char* server_params;
        Mover player;
        Vector2D target;
        int cycle_limit;  // a turn, about 3 cycles of acceleration, then about 1 m/cycle
    };
    const std::vector<Case> cases = {
        { "far point behind and to the side", "(max_dash_power 100)",
          { { 0.0, 0.0 }, { 0.0, 0.0 }, 90.0 }, { -10.0, 5.0 }, 16 },
        { "straight ahead while running", "(max_dash_power 100)",
          { { 0.0, 0.0 }, { 0.8, 0.0 }, 0.0 }, { 20.0, 0.0 }, 22 },
        { "close point behind: back dashes", "(max_dash_power 100)",
          { { 0.0, 0.0 }, { 0.1, 0.0 }, 0.0 }, { -1.5, -0.05 }, 6 },
        { "close point to the side: side dashes",
          "(min_dash_angle -180) (max_dash_angle 180) (dash_angle_step 45)",
          { { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0 }, { 0.0, 1.2 }, 6 },
    };

    // Used both as the action's arrival threshold and to judge the point where the player comes to
    // rest.
    const double dist_thr = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Defaults come back before each case's own parameters are set, so side-dash angles from
        // one case do not carry into another.
        ServerParam::instance().setDefaultParam();
        setServerParams(c.server_params);
        M_player = c.player;
        // The ball sits far from every path, so it cannot affect the movement.
        M_ball = Mover{ { 30.0, 30.0 }, { 0.0, 0.0 }, 0.0 };
        M_stamina = vorn::StaminaModel();
        M_stamina.init(type());

        int arrived = -1;
        // Five spare cycles let a late arrival fail EXPECT_LE with its cycle count, instead of
        // failing only as "never arrived".
        for (int cycle = 0; cycle < c.cycle_limit + 5; ++cycle) {
            layOut();
            const bool moved =
                vorn::Body_GoToPoint2010(c.target, dist_thr, 100.0, -1.0, 100, true, 15.0)
                    .execute(&agent());
            // A false return from execute is how the action signals that it has arrived.
            if (!moved) {
                arrived = cycle;
                break;
            }
            step();
        }
        ASSERT_NE(-1, arrived);
        EXPECT_LE(arrived, c.cycle_limit);
        // Where the remaining velocity carries the player with no more commands. This point, not
        // the current position, must be within the threshold.
        const Vector2D rest = type().inertiaFinalPoint(M_player.pos, M_player.vel);
        EXPECT_LT(rest.dist(c.target), dist_thr);

        // Once there it stands: a turn of 0 each cycle while the drift settles.
        for (int cycle = 0; cycle < 3; ++cycle) {
            layOut();
            EXPECT_FALSE(vorn::Body_GoToPoint2010(c.target, dist_thr, 100.0, -1.0, 100, true,
                                                  15.0)
                             .execute(&agent()));
            // A turn of 0 is still registered, so a command is sent every cycle.
            ASSERT_NE(nullptr, turn()) << bodyText();
            EXPECT_EQ(0.0, turn()->turnMoment());
            step();
        }
    }
}

}  // namespace
