// The dribble driving a simulated player and ball: each cycle the scene is laid out from the
// simulated state, the agent runs its dribble intention or, when there is none, decides
// afresh with the dribble action; the server's motion rules then move player and ball.

#include <vorn/action/body_dribble2008.h>

#include <vorn/action/intention_dribble2008.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>

#include "support/action_test_fixture.h"
#include "support/server_motion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::Body;

// Keeps the simulated player, ball and stamina as the ground truth between cycles; the agent's
// world model is rebuilt from them every cycle, and only the motion helpers move them.
class DribbleClosedLoopTest : public vorn_test::ActionTestFixture {
protected:
    Body M_player;
    Body M_ball;
    // Carries stamina, effort and recovery from cycle to cycle as apply_command spends them on
    // dashes.
    vorn::StaminaModel M_stamina;

    const vorn::PlayerType& type() const { return world().self().playerType(); }

    // Must run at the start of every cycle, before the agent acts, because the world model knows
    // only what is copied here.
    void layOut()
    {
        vorn_test::SelfState s;
        s.pos = M_player.pos;
        s.vel = M_player.vel;
        s.body = M_player.body;
        s.stamina = M_stamina.stamina();
        s.effort = M_stamina.effort();
        s.recovery = M_stamina.recovery();
        setSelf(s);
        setBall(M_ball.pos, M_ball.vel);
        update();
    }
};

TEST_F(DribbleClosedLoopTest, KickAndDashPlansKeepTheBallReachableUpToTheTarget)
{
    struct Case {
        const char* name;
        Body player;
        Vector2D ball;
        int dash_count;
    };
    const std::vector<Case> cases = {
        { "facing the target, ball at the feet", { { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0 },
          { 0.5, 0.2 }, 3 },
        { "two dashes a kick", { { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0 }, { 0.5, -0.2 }, 2 },
        { "six dashes a kick", { { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0 }, { 0.6, 0.0 }, 6 },
        { "starting 90 deg off", { { 0.0, 0.0 }, { 0.0, 0.0 }, 90.0 }, { 0.0, 0.6 }, 4 },
        { "starting with the back to the target", { { 0.0, 0.0 }, { 0.0, 0.0 }, 180.0 },
          { -0.6, 0.1 }, 4 },
    };

    const Vector2D target(25.0, 5.0);
    const double dist_thr = 2.0;
    // Player size plus ball size: if the distance between the two falls below this, the player has
    // run into the ball.
    const double collide = type().playerSize() + ServerParam::i().ballSize();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M_player = c.player;
        M_ball = Body{ c.ball, { 0.0, 0.0 }, 0.0 };
        M_stamina = vorn::StaminaModel();
        M_stamina.init(type());
        layOut();
        // Clears any intention left by the previous case, so the first cycle of each case decides
        // afresh.
        agent().setIntention(nullptr);

        int decisions = 0;
        int queued_dashes = 0;
        int arrived = -1;
        for (int cycle = 0; cycle < 80; ++cycle) {
            layOut();
            // Arrival is judged on the point where the player would coast to a stop, using the
            // same 2.0 threshold passed to the dribble.
            if (world().self().inertiaFinalPoint().dist(target) < dist_thr) {
                arrived = cycle;
                break;
            }
            // doIntention returns false when there is no intention or it has finished, and only
            // then does a fresh dribble decision run.
            if (!agent().doIntention()) {
                // Every fresh decision finds the ball within reach.
                ASSERT_TRUE(world().self().isKickable())
                    << "cycle " << cycle << ": ball " << M_ball.pos.dist(M_player.pos)
                    << " m away";
                ++decisions;
                EXPECT_TRUE(vorn::Body_Dribble2008(target, dist_thr, 100.0, c.dash_count, false)
                                .execute(&agent()));
                ASSERT_NE(nullptr, bodyCommand()) << "cycle " << cycle;
                if (const auto* q = dynamic_cast<vorn::IntentionDribble2008*>(intention())) {
                    // Counts only an intention created this cycle, so a plan queued earlier is not
                    // counted twice.
                    if (q->lastExecuteTime() == now()) {
                        queued_dashes += q->dashStep();
                        EXPECT_LE(q->dashStep(), std::max(c.dash_count, 5));
                    }
                }
            }
            // The registered command is applied to the simulated state before the cycle's motion,
            // matching the server's order: the acceleration comes first, then movement and decay.
            vorn_test::apply_command(bodyCommand(), type(), M_stamina, M_player, M_ball);
            vorn_test::advance(type(), M_player, M_ball);
            EXPECT_GE(M_player.pos.dist(M_ball.pos), collide - 1e-6)
                << "cycle " << cycle << ": the player ran into the ball";
        }

        ASSERT_NE(-1, arrived) << "still " << M_player.pos.dist(target) << " m from the target";
        EXPECT_LE(M_player.pos.dist(M_ball.pos), type().kickableArea());
        // Most cycles were queued dashes rather than fresh decisions.
        EXPECT_GT(queued_dashes, decisions);
    }
}

}  // namespace
