// The kickers of our set plays: when they wait and how, and where they kick.

#include <src/bhv_set_play.h>
#include <src/bhv_set_play_free_kick.h>
#include <src/bhv_set_play_goal_kick.h>
#include <src/bhv_set_play_kick_in.h>
#include <src/bhv_set_play_kick_off.h>

#include "set_play_scene.h"
#include "support/expect_point.h"

#include <vorn/common/server_param.h>
#include <vorn/util/soccer_math.h>

#include <gtest/gtest.h>

#include <cmath>

using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;
using vorn_test::SetPlayClock;

namespace {

// How a kicker spends its cycle.
enum Wait { KICK, FACE, BALL };

const char* wait_name(const Wait w)
{
    return w == KICK ? "kick" : w == FACE ? "turn to the face point" : "turn to the ball";
}

// One wait scene: real, stopped and count are copied into the set-play clock and see_now into its
// see flag. stamina_rate scales the server's maximum stamina, so 0.61 gives 61 percent of it. body
// is the body direction in degrees, and expected is how the kicker should spend the cycle.
struct WaitCase {
    const char* name;
    long real;
    long stopped;
    long count;
    int mates;  //!< teammates seen (placed well away)
    bool see_now;
    double stamina_rate;
    double body;
    Wait expected;
};

// Lays out set-play scenes through SetPlayScene and reads back what a kicker behaviour registered.
// The tests place self, ball and players and call update, and only after that set the set play
// where they need one.
class SetPlayKickerTest : public vorn_test::SetPlayScene {
protected:
    /// Lays out the kicker at self_pos with the ball at ball_pos and runs wait on the scene.
    template <typename Wait_Fn>
    void checkWaits(const WaitCase& c, const char* mode, const Vector2D& self_pos,
                    const Vector2D& ball_pos, const Vector2D& face_point, Wait_Fn wait)
    {
        SCOPED_TRACE(c.name);
        const ServerParam& SP = ServerParam::i();
        SelfState self;
        self.pos = self_pos;
        self.body = c.body;
        // The stamina is derived from the server's maximum rather than given outright, so a rate
        // like 0.8 means the same share whatever the maximum is.
        self.stamina = SP.staminaMax() * c.stamina_rate;
        setSelf(self);
        setBall(ball_pos);
        // The i-th teammate stands at (-20 + 3i, 15) with number 2 + i, so ten of them run from
        // (-20, 15) to (7, 15) as numbers 2 to 11.
        for (int i = 0; i < c.mates; ++i) {
            PlayerState p;
            p.unum = 2 + i;
            p.pos.assign(-20.0 + 3.0 * i, 15.0);
            addTeammate(p);
        }
        update();
        SetPlayClock clock;
        clock.real = c.real;
        clock.stopped = c.stopped;
        clock.count = c.count;
        clock.see_now = c.see_now;
        setSetPlay(mode, clock);
        // The stamina is written into the model again after update and setSetPlay and then checked
        // to 1e-6. This way the wait rule reads exactly the case's stamina and not what the scene
        // left behind.
        vorn::WorldModelTestAccess::setSelfStamina(const_cast<vorn::WorldModel&>(world()),
                                                   self.stamina, 1.0, -1.0);
        ASSERT_NEAR(world().self().stamina(), self.stamina, 1.0e-6);

        // A false return means the kicker did not wait and reads as KICK. A wait reads as BALL
        // when the registered turn is within 0.5 degrees of the turn to the ball, else as FACE.
        // Example: in the free kick with body 90 the ball needs a turn of -90, so a turn of about
        // -99.46 toward (40, 0) reads as FACE.
        const bool waited = wait();
        const Wait got = !waited ? KICK : std::fabs(turnAngle() - turnTo(ball_pos)) < 0.5 ? BALL
                                                                                        : FACE;
        EXPECT_EQ(got, c.expected) << wait_name(got) << " instead of " << wait_name(c.expected);
        // FACE alone is not enough: the turn must also land within 0.5 degrees of the turn to
        // face_point, so a turn to some third direction fails here.
        if (waited && c.expected == FACE) {
            EXPECT_NEAR(turnAngle(), turnTo(face_point), 0.5);
        }
        // Not waiting must leave the cycle's body command empty.
        if (!waited) {
            EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
        }
    }

    /// The turn that faces point from the agent's place.
    double turnTo(const Vector2D& point) const
    {
        // Takes the direction to point less the body direction, through AngleDeg so it lies
        // between -180 and 180. Example: from (10, 5) with body 90, the ball at (10.4, 5) gives 0
        // - 90 = -90.
        return ((point - world().self().pos()).th() - world().self().body()).degree();
    }
};

TEST_F(SetPlayKickerTest, FreeKickWaitingRules)
{
    // real = drop - 5 kicks while drop - 6 still waits, so the limit lies between those two
    // cycles. The first case also shows the limit beats a stopped clock, no see, no teammate and
    // stamina 0.3.
    const long drop = ServerParam::i().dropBallTime();
    // the kicker stands at (10, 5) behind the ball at (10.4, 5): ball at 0 degrees, the face
    // point (40, 0) at -9.46 degrees
    const double face = -9.4623;
    // Read together: at count 15 with a see, stamina 0.61 already kicks even with the body at 90,
    // while at count 10 the kicker also needs full stamina and the body on the face point. A
    // kicker already facing the face point that still waits turns to the ball instead.
    const WaitCase cases[] = {
        { "drop-ball limit beats everything", drop - 5, 3, 0, 0, false, 0.3, 90.0, KICK },
        { "one cycle before the limit", drop - 6, 0, 0, 0, true, 1.0, 90.0, FACE },
        { "clock stopped", 10, 2, 20, 10, true, 1.0, face, FACE },
        { "no teammate", 10, 0, 20, 0, true, 1.0, 90.0, FACE },
        { "count 3", 10, 0, 3, 10, true, 1.0, 90.0, FACE },
        { "count 15, see, stamina 0.61", 10, 0, 15, 10, true, 0.61, 90.0, KICK },
        { "count 14, body off the face point", 10, 0, 14, 10, true, 1.0, 90.0, FACE },
        { "count 15, no see", 10, 0, 15, 10, false, 1.0, face, BALL },
        { "count 10, tired", 10, 0, 10, 10, true, 0.8, face, BALL },
        { "count 10, fresh, facing", 10, 0, 10, 10, true, 1.0, face, KICK },
    };
    for (const WaitCase& c : cases) {
        // The lambda lets checkWaits run the same checks on each set play's doKickWait; a new
        // behaviour object is built on every call.
        checkWaits(c, "free_kick_l", Vector2D(10.0, 5.0), Vector2D(10.4, 5.0), Vector2D(40.0, 0.0),
                   [this] { return Bhv_SetPlayFreeKick().doKickWait(&agent()); });
    }
}

TEST_F(SetPlayKickerTest, KickInWaitingRules)
{
    // Unlike the free kick, count 3 turns to the ball rather than to the face point. A stopped
    // clock at count 10 kicks at once with the body at 0, far off the face point.
    const long drop = ServerParam::i().dropBallTime();
    // kicker at (10, -34.4) under the ball at (10, -34): ball at 90 degrees, face point (0, 0)
    // at about 106 degrees; no rule for a stopped clock or for facing (0, 0) before the kick
    const WaitCase cases[] = {
        { "drop-ball limit", drop - 5, 0, 0, 0, false, 0.3, 0.0, KICK },
        { "no teammate", 10, 0, 20, 0, true, 1.0, 0.0, FACE },
        { "count 3 turns to the ball", 10, 0, 3, 10, true, 1.0, 0.0, BALL },
        { "count 15, see, stamina 0.61", 10, 0, 15, 10, true, 0.61, 0.0, KICK },
        { "count 15, no see", 10, 0, 15, 10, false, 1.0, 0.0, BALL },
        { "count 10, tired", 10, 0, 10, 10, true, 0.8, 0.0, BALL },
        { "count 10, fresh, clock stopped, body anywhere", 10, 2, 10, 10, true, 1.0, 0.0, KICK },
    };
    for (const WaitCase& c : cases) {
        // With body 0 the ball needs a turn of 90 and the face point about 106, far more than the
        // 0.5-degree tolerance apart, so BALL and FACE stay distinct.
        checkWaits(c, "kick_in_l", Vector2D(10.0, -34.4), Vector2D(10.0, -34.0), Vector2D(0.0, 0.0),
                   [this] { return Bhv_SetPlayKickIn().doKickWait(&agent()); });
    }
}

TEST_F(SetPlayKickerTest, GoalKickWaitingRules)
{
    // The limit here sits ten cycles out: drop - 10 kicks, while drop - 11 with count 0 still
    // waits. Without teammates the kicker waits through count 30 and kicks at 31. A body 4 degrees
    // off the ball still counts as not facing it.
    const long drop = ServerParam::i().dropBallTime();
    // kicker at (-47.4, 9) behind the ball at (-47, 9), which lies at 0 degrees
    const WaitCase cases[] = {
        { "10 cycles before the drop ball", drop - 10, 0, 0, 0, false, 0.3, 90.0, KICK },
        { "11 cycles before the drop ball, count 0", drop - 11, 0, 0, 10, true, 1.0, 0.0,
          BALL },
        { "body off the ball by 4 degrees", 10, 0, 20, 10, true, 1.0, 4.0, BALL },
        { "count 6", 10, 0, 6, 10, true, 1.0, 0.0, BALL },
        { "count 30 without teammates", 10, 0, 30, 0, true, 1.0, 0.0, BALL },
        { "count 31 without teammates", 10, 0, 31, 0, true, 1.0, 0.0, KICK },
        { "count 15, see, stamina 0.61", 10, 0, 15, 10, true, 0.61, 0.0, KICK },
        { "count 10, no see", 10, 0, 10, 10, false, 1.0, 0.0, BALL },
        { "count 10, fresh", 10, 0, 10, 10, true, 1.0, 0.0, KICK },
    };
    for (const WaitCase& c : cases) {
        // face_point is the ball itself, so any wait turn also matches the turn to ball_pos and
        // reads as BALL; no goal-kick case can come out FACE.
        checkWaits(c, "goal_kick_l", Vector2D(-47.4, 9.0), Vector2D(-47.0, 9.0),
                   Vector2D(-47.0, 9.0),
                   [this] { return Bhv_SetPlayGoalKick().doKickWait(&agent()); });
    }
}

TEST_F(SetPlayKickerTest, KickOffWaitsFacingBackwards)
{
    // The face point (-10, 0) lies at 180 degrees from (-0.4, 0). Body 170 needs a turn of 10 and
    // reads FACE, while body 176 with nine teammates kicks, so a few degrees off 180 already count
    // as facing. Eight teammates or fewer, no see, or stamina 0.8 keep the kicker waiting.
    const long drop = ServerParam::i().dropBallTime();
    // kicker at (-0.4, 0) behind the ball at the centre; waiting turns to 180 degrees
    const WaitCase cases[] = {
        { "drop-ball limit", drop - 5, 0, 0, 0, false, 0.3, 0.0, KICK },
        { "body 170 turns round", 10, 0, 20, 10, true, 1.0, 170.0, FACE },
        { "body 176, nine teammates", 10, 0, 20, 9, true, 1.0, 176.0, KICK },
        { "eight teammates", 10, 0, 20, 8, true, 1.0, 180.0, FACE },
        { "no teammate", 10, 0, 20, 0, true, 1.0, 180.0, FACE },
        { "nine teammates, no see", 10, 0, 20, 9, false, 1.0, 180.0, FACE },
        { "nine teammates, tired", 10, 0, 20, 9, true, 0.8, 180.0, FACE },
    };
    for (const WaitCase& c : cases) {
        checkWaits(c, "kick_off_l", Vector2D(-0.4, 0.0), Vector2D(0.0, 0.0), Vector2D(-10.0, 0.0),
                   [this] { return Bhv_SetPlayKickOff().doKickWait(&agent()); });
    }
}

TEST_F(SetPlayKickerTest, KickOffKickerIsStrictlyNearest)
{
    struct Case {
        Vector2D mate;
        bool kicker;
    };
    // The agent stands at (-1, 0), 1 from the ball at the centre. A teammate at (0, 1) ties that
    // distance, and in a tie the agent is not the kicker.
    const Case cases[] = {
        { { 0.0, 1.0 }, false },   // same distance as the agent: nobody kicks this cycle
        { { 0.0, 1.1 }, true },
        { { 0.0, 0.9 }, false },
    };
    for (const Case& c : cases) {
        SelfState self;
        self.pos.assign(-1.0, 0.0);
        setSelf(self);
        setBall(Vector2D(0.0, 0.0));
        PlayerState p;
        p.unum = 9;
        p.pos = c.mate;
        addTeammate(p);
        update();
        EXPECT_EQ(Bhv_SetPlayKickOff::is_kicker(world()), c.kicker) << c.mate;
    }
}

TEST_F(SetPlayKickerTest, KickOffKickLeavesTheKickableAreaAtOnce)
{
    struct Case {
        const char* name;
        Vector2D mate;  //!< none when invalid
        bool to_goal;
    };
    // A teammate 10 m away or just behind the kicker receives the kick. One 36 m away does not: as
    // with no teammate at all, the ball goes at full speed to (52.5, -0.8 * goalHalfWidth).
    const Case cases[] = {
        { "teammate 10 m away", { 0.0, 10.0 }, false },
        { "teammate just behind the kicker", { -2.5, 0.3 }, false },
        { "teammate 36 m away", { -36.0, 0.0 }, true },
        { "no teammate", Vector2D::INVALIDATED, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfState self;
        self.pos.assign(-0.4, 0.0);
        setSelf(self);
        setBall(Vector2D(0.0, 0.0));
        if (c.mate.isValid()) {
            PlayerState p;
            p.unum = 9;
            p.pos = c.mate;
            addTeammate(p);
        }
        update();
        setSetPlay("kick_off_l", SetPlayClock{});
        const ServerParam& SP = ServerParam::i();
        // The fastest kick possible: maxPower times the agent's kick rate in this scene.
        const double max_speed = SP.maxPower() * world().self().kickRate();
        double speed = 0.0;
        const Vector2D target = Bhv_SetPlayKickOff::kick_target(world(), &speed);
        if (c.to_goal) {
            vorn_test::expect_point(target, Vector2D(52.5, -0.8 * SP.goalHalfWidth()), 1.0e-9);
            EXPECT_NEAR(speed, max_speed, 1.0e-9);
            continue;
        }
        vorn_test::expect_point(target, c.mate, 1.0e-6);
        const double dist = world().self().pos().dist(c.mate);
        // base comes from the library's geometric-series first-term helper for a last term of 1.8
        // over dist with the ball's decay, capped at max_speed; the chosen speed may only be
        // raised above it.
        const double base
            = std::min(max_speed, vorn::calc_first_term_geom_series_last(1.8, dist, SP.ballDecay()));
        // The ball lies at the origin, so target.th() is the kick direction and polar2vector(s,
        // dir) is where a speed s puts the ball one cycle later.
        const vorn::AngleDeg dir = target.th();
        const double reach = world().self().playerType().kickableArea() + 0.2;
        const auto next_dist = [&](const double s) {
            return world().self().pos().dist(Vector2D::polar2vector(s, dir));
        };
        // Three rules apply. The speed is at least base. Unless already at max_speed, the ball
        // ends the next cycle at least kickableArea + 0.2 from the kicker. When raised above base,
        // 0.1 less would have left the ball inside that reach, so the rise overshoots by less than
        // 0.1.
        EXPECT_GE(speed, base - 1.0e-9);
        if (speed < max_speed) {
            EXPECT_GE(next_dist(speed), reach);
        }
        if (speed > base + 1.0e-9) {
            EXPECT_LT(next_dist(speed - 0.1), reach) << "raised further than needed";
        }
    }
}

TEST_F(SetPlayKickerTest, KickInForcedPassFallsBackWhenMarked)
{
    struct Case {
        const char* name;
        Vector2D ball;
        Vector2D receiver;
        std::vector<Vector2D> opponents;
        Vector2D expected;
    };
    // A free receiver at (20, 30) gets the ball 0.5 ahead of it, at (20.5, 30). An opponent at
    // (20, 31) moves the target to (23.5, 28), and a second one at (23, 28.5) moves it to (48.5,
    // 27). The other touch line mirrors y.
    const Case cases[] = {
        { "free receiver", { 20.0, 34.0 }, { 20.0, 30.0 }, {}, { 20.5, 30.0 } },
        { "receiver marked", { 20.0, 34.0 }, { 20.0, 30.0 }, { { 20.0, 31.0 } }, { 23.5, 28.0 } },
        { "first fallback marked too", { 20.0, 34.0 }, { 20.0, 30.0 },
          { { 20.0, 31.0 }, { 23.0, 28.5 } }, { 48.5, 27.0 } },
        { "other touch line", { 20.0, -34.0 }, { 20.0, -30.0 }, { { 20.0, -31.0 } },
          { 23.5, -28.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfState self;
        // Placed 0.4 beyond the ball on the touch-line side, so the kicker stands outside the
        // field at either line.
        self.pos = c.ball + Vector2D(0.0, c.ball.y > 0.0 ? 0.4 : -0.4);
        setSelf(self);
        setBall(c.ball);
        // Opponents take numbers from 2 upwards in the order listed.
        int unum = 2;
        for (const Vector2D& o : c.opponents) {
            PlayerState p;
            p.unum = unum++;
            p.pos = o;
            addOpponent(p);
        }
        update();
        vorn_test::expect_point(Bhv_SetPlayKickIn::forced_pass_target(world(), c.receiver),
                                c.expected, 1.0e-9);
    }
}

TEST_F(SetPlayKickerTest, KickInForcedAdvanceAimsNearTheGoalLine)
{
    // x is fixed at 50.5 and y shrinks as the ball nears their goal line: from x = 30, (1 - 30 /
    // 52.5) * 29 is about 12.43, on the same side as the ball.
    vorn_test::expect_point(Bhv_SetPlayKickIn::advance_target(Vector2D(30.0, -34.0)),
                            Vector2D(50.5, -(1.0 - 30.0 / 52.5) * 29.0), 1.0e-9);
    vorn_test::expect_point(Bhv_SetPlayKickIn::advance_target(Vector2D(30.0, 34.0)),
                            Vector2D(50.5, (1.0 - 30.0 / 52.5) * 29.0), 1.0e-9);
}

TEST_F(SetPlayKickerTest, GoalKickSecondKickStartsOnceTheBallLeftTheGoalArea)
{
    // (-47, ±9) lies inside on both sides, while moving to x = -45.5 or out to y = 10.5 leaves the
    // area.
    EXPECT_TRUE(Bhv_SetPlayGoalKick::ball_in_goal_area(Vector2D(-47.0, 9.0)));
    EXPECT_TRUE(Bhv_SetPlayGoalKick::ball_in_goal_area(Vector2D(-47.0, -9.0)));
    EXPECT_FALSE(Bhv_SetPlayGoalKick::ball_in_goal_area(Vector2D(-45.5, 9.0)));
    EXPECT_FALSE(Bhv_SetPlayGoalKick::ball_in_goal_area(Vector2D(-47.0, 10.5)));
}

TEST_F(SetPlayKickerTest, GoalKickToTheFarSideArrivesSlowly)
{
    const ServerParam& SP = ServerParam::i();
    struct Case {
        Vector2D ball;
        Vector2D target;
    };
    // The far side lies across the goal from the ball: a ball at y = 5 aims at (-41,
    // -penaltyAreaHalfWidth), and one at y = -5 aims at the mirrored point.
    const Case cases[] = {
        { { -47.0, 5.0 }, { -41.0, -SP.penaltyAreaHalfWidth() } },
        { { -47.0, -5.0 }, { -41.0, SP.penaltyAreaHalfWidth() } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball);
        vorn_test::expect_point(Bhv_SetPlayGoalKick::far_side_target(c.ball), c.target, 1.0e-9);
        SelfState self;
        self.pos = c.ball - Vector2D(0.4, 0.0);
        setSelf(self);
        setBall(c.ball);
        update();
        setSetPlay("goal_kick_l", SetPlayClock{});
        ASSERT_TRUE(Bhv_SetPlayGoalKick().doKickToFarSide(&agent()));
        ASSERT_NE(nullptr, kick());
        // the ball leaves towards the target and is down to about 0.7 when it gets there
        const double kick_rate = world().self().kickRate();
        // The kick's world direction is the body plus the kick's relative direction, and it must
        // point at the target within 0.01 degrees.
        const vorn::AngleDeg dir = world().self().body() + kick()->kickDir();
        EXPECT_NEAR((dir - (c.target - c.ball).th()).abs(), 0.0, 0.01);
        // Kick power times kick rate is taken as the ball's first speed. Each cycle adds that
        // speed to the distance covered and then decays it. The ASSERT ends the loop if the ball
        // would die short of the target, and the speed left on reaching dist must lie between 0.5
        // and 0.9.
        double v = kick()->kickPower() * kick_rate;
        double travelled = 0.0;
        const double dist = c.ball.dist(c.target);
        while (travelled < dist) {
            travelled += v;
            v *= SP.ballDecay();
            ASSERT_GT(v, 0.01);
        }
        // a slow ball on arrival, not one that runs on far beyond the target
        EXPECT_GT(v, 0.5);
        EXPECT_LT(v, 0.9);
    }
}

// 10 cycles before the drop ball the taker of a goal kick kicks at once, with a set-play count
// of 0 and a lead it would like to keep: at the same moment of a free kick the team would
// still be spending time.
TEST_F(SetPlayKickerTest, GoalKickTakerKicksTenCyclesBeforeTheDropBall)
{
    const ServerParam& SP = ServerParam::i();
    SelfState self;
    self.pos.assign(-47.4, 9.0);
    self.body = 90.0;
    setSelf(self);
    setBall(Vector2D(-47.0, 9.0));
    update();
    SetPlayClock clock;
    clock.start = SP.halfTime() * 10L * SP.nrNormalHalfs();
    clock.real = SP.dropBallTime() - 10;
    clock.count = 0;
    setSetPlay("free_kick_l", clock, 1, 0);
    // With the same clock and the extra arguments 1 and 0, the free kick counts as a
    // delaying-tactics situation. So the goal kick's kick below comes from its own ten-cycle
    // limit, not from there being nothing to delay.
    ASSERT_TRUE(Bhv_SetPlay::is_delaying_tactics_situation(&agent()));
    setSetPlay("goal_kick_l", clock, 1, 0);
    EXPECT_FALSE(Bhv_SetPlayGoalKick().doKickWait(&agent()));
    EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
}

}  // namespace
