/*
 * Checks the indirect free kick behaviour from both sides: the static helpers that decide whose
 * kick it is, where to retreat from the ball and how fast to pass, and the kicker, offense and
 * defence branches run on a built scene. Each scene is laid out through the GoalieScene fixture.
 * The process-wide planner is given a one-action chain, and the agent's debug client writes to a
 * temporary file. After a decision the test writes that record, parses its messages, target point
 * and circles back with parse_record, and compares them with the expected branch tag, target and
 * tolerance.
 */
#include <src/bhv_set_play_indirect_free_kick.h>

#include <src/chain_action/action_chain_holder.h>
#include <src/chain_action/hold_ball.h>
#include <src/chain_action/shoot.h>
#include <src/intention_wait_after_set_play_kick.h>

#include "goalie_scene.h"
#include "src/chain_action/scripted_planner.h"
#include "strategy_test_access.h"
#include "support/debug_record.h"
#include "support/temp_file.h"

#include <vorn/action/kick_table.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/player/debug_client.h>
#include <vorn/util/soccer_math.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using vorn::ServerParam;
using vorn::Vector2D;

namespace {

// What one decision put on the debug viewer, read back from its record.
struct Shown {
    // Every slash-separated piece of the first message block, in the order it was written.
    std::vector<std::string> messages;
    // Stays INVALIDATED when the record has no target point, which the tests use to check that no
    // target was shown.
    Vector2D target = Vector2D::INVALIDATED;
    std::vector<vorn::Circle2D> circles;

    /// The first message that begins with prefix; "" when none does.
    std::string message(const std::string& prefix) const
    {
        // compare(0, n, prefix) == 0 is a prefix test, so an empty prefix matches the first
        // message.
        for (const std::string& m : messages) {
            if (m.compare(0, prefix.size(), prefix) == 0) {
                return m;
            }
        }
        return std::string();
    }

    /// The messages that begin with prefix, each followed by "/".
    std::string allMessages(const std::string& prefix = std::string()) const
    {
        // With the default empty prefix every message is kept, so the result is the whole list;
        // the tests print it on failure and also compare it whole to check that exactly one tagged
        // message was shown.
        std::string all;
        for (const std::string& m : messages) {
            if (m.compare(0, prefix.size(), prefix) == 0) {
                all += m + '/';
            }
        }
        return all;
    }
};

// Reads a debug record as plain text: only the first message block is split into messages, only
// the first target point is kept, and every circle is collected.
Shown parse_record(const std::string& record)
{
    Shown shown;
    const std::string message_head = "(message \"";
    std::string::size_type at = record.find(message_head);
    if (at != std::string::npos) {
        at += message_head.size();
        // When the closing quote and bracket are missing, end is npos and substr takes the rest of
        // the record.
        const std::string::size_type end = record.find("\")", at);
        std::istringstream in(record.substr(at, end - at));
        std::string m;
        // Each piece between slashes becomes one message; two slashes in a row give an empty
        // message.
        while (std::getline(in, m, '/')) {
            shown.messages.push_back(m);
        }
    }
    at = record.find("(target-point ");
    if (at != std::string::npos) {
        double x = 0.0;
        double y = 0.0;
        // The target is assigned only when both numbers parse, so a malformed point leaves it
        // invalid.
        if (std::sscanf(record.c_str() + at, "(target-point %lf %lf)", &x, &y) == 2) {
            shown.target.assign(x, y);
        }
    }
    // Starting the next search one past the last match finds each circle once; a circle whose
    // three numbers don't parse is skipped.
    for (at = record.find("(circle "); at != std::string::npos;
         at = record.find("(circle ", at + 1)) {
        double x = 0.0;
        double y = 0.0;
        double r = 0.0;
        if (std::sscanf(record.c_str() + at, "(circle %lf %lf %lf)", &x, &y, &r) == 3) {
            shown.circles.emplace_back(Vector2D(x, y), r);
        }
    }
    return shown;
}

// A planned action of a kind without a class of its own.
class PlannedAction : public CooperativeAction {
public:
    // Passes category, number and target straight through, so that a MOVE step can be planned as
    // the first action of a chain.
    PlannedAction(const ActionCategory& category, const int unum, const Vector2D& target)
        : CooperativeAction(category, unum, target, 1, "test")
    {
    }
};

class IndirectFreeKickTest : public vorn_test::GoalieScene {
protected:
    void SetUp() override
    {
        vorn_test::GoalieScene::SetUp();
        // The tables are created in every SetUp, before any test asks the agent to kick.
        vorn::KickTable::instance().createTables();
    }

    void TearDown() override
    {
        // The holder is a process-wide instance, so clearing it keeps a chain planned in one test
        // out of the next.
        ActionChainHolder::instance().clear();
        vorn_test::GoalieScene::TearDown();
    }

    /// Gives the process-wide planner a best chain that begins with first.
    void planChain(const CooperativeAction::Ptr& first)
    {
        first->setIndex(5);
        // The generator offers only first, held by the agent itself, so the best chain the holder
        // builds has no other action to begin with.
        auto generator = std::make_shared<vorn_test::OneActionGenerator>();
        generator->action = first;
        generator->holder = world().self().unum();
        auto evaluator = std::make_shared<vorn_test::ScriptedEvaluator>();
        evaluator->root_value = -1.0;
        ActionChainHolder::instance().setActionGenerator(generator);
        ActionChainHolder::instance().setFieldEvaluator(evaluator);
        // update() builds the chain graph from the current world, so the scene must be complete,
        // with done() already called, before planning.
        ActionChainHolder::instance().update(world());
        // Guards the scene: if the planner chose another first action, the later expectations
        // would test the planner rather than the behaviour.
        ASSERT_EQ(first->category(), ActionChainHolder::i().graph().getFirstAction().category());
    }

    /// A chain that never acts at a set play: a hold.
    void planHold()
    {
        // A HoldBall at the ball's position; the cases below expect a hold to give no chain kick
        // during a set play.
        planChain(std::make_shared<vorn::HoldBall>(world().self().unum(), world().ball().pos(), 1,
                                                   "hold"));
    }

    /// Our kicker, number 8, at (30, 0) with the given body direction and the ball at rest
    /// 0.4 m ahead of it in our indirect free kick; the offside line at 45. Call done() after
    /// the teammates.
    void kicker(const double body = 0.0, const Vector2D& ball = Vector2D(30.4, 0.0))
    {
        newAgent(vorn::LEFT, 8, false);
        vorn_test::SelfState self;
        self.pos = Vector2D(30.0, 0.0);
        self.body = body;
        setSelf(self);
        setBall(ball);
        setPlayMode("indirect_free_kick_l");
        showOnViewer();
    }

    void done(const long setplay_count)
    {
        // The set-play count and the offside line are overridden only after update(), in the order
        // the comment on kicker() asks for.
        update();
        setplayCount(setplay_count);
        vorn::WorldModelTestAccess::setOffsideLineX(writableWorld(), 45.0);
    }

    void teammate(const int unum, const Vector2D& pos)
    {
        vorn_test::PlayerState p;
        p.unum = unum;
        p.pos = pos;
        addTeammate(p);
    }

    /// Turns the agent's debug client on, writing to a file in the test's folder.
    void showOnViewer()
    {
        const int unum = world().self().unum();
        // The path of the file that open() below is expected to write for this number; shown()
        // reads it back.
        M_record_path = M_dir.file("NORVEL-" + std::to_string(unum) + ".dcl");
        ASSERT_TRUE(agent().debugClient().open(M_dir.path(), "NORVEL", unum));
    }

    /// Writes this decision's record and reads it back.
    Shown shown()
    {
        // Writes everything queued for the viewer, then takes only the last record of the file, so
        // each call sees just the latest decision.
        agent().debugClient().writeAll(world(), effector());
        const std::string record = vorn_test::last_debug_record(M_record_path);
        EXPECT_FALSE(record.empty()) << "no record written";
        return parse_record(record);
    }

    /// Sets the home position of number unum.
    static void setHome(const int unum, const Vector2D& home)
    {
        // Home positions are stored zero-based: number 4 lives at index 3.
        StrategyTestAccess::positions(Strategy::i())[unum - 1] = home;
    }

    bool waitsAfterTheKick() const
    {
        // True only when the intention set on the agent is a wait after a set-play kick.
        return dynamic_cast<IntentionWaitAfterSetPlayKick*>(intention()) != nullptr;
    }

    void fieldPlayer(const Vector2D& pos, const Vector2D& ball, const char* mode)
    {
        // Number 4 with no teammates; update() runs at once, so neither the set-play count nor the
        // offside line is overridden.
        newAgent(vorn::LEFT, 4, false);
        vorn_test::SelfState self;
        self.pos = pos;
        setSelf(self);
        setBall(ball);
        setPlayMode(mode);
        update();
    }

private:
    StrategyTestAccess::Scoped M_keep_strategy;
    vorn_test::TempDir M_dir;
    std::string M_record_path;
};

// A foul or back pass names the side that committed it, so foul_charge_r is our kick, while an
// indirect free kick names the kicking side.
TEST_F(IndirectFreeKickTest, OursOrTheirs)
{
    struct Case {
        const char* mode;
        bool ours;
    };
    const Case cases[] = {
        { "foul_charge_r", true },         { "foul_charge_l", false },
        { "foul_push_r", true },           { "foul_push_l", false },
        { "back_pass_r", true },           { "back_pass_l", false },
        { "indirect_free_kick_l", true },  { "indirect_free_kick_r", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fieldPlayer(Vector2D(30.0, 0.0), Vector2D(40.0, 5.0), c.mode);
        EXPECT_EQ(c.ours, Bhv_SetPlayIndirectFreeKick::is_our_kick(world()));
    }
}

TEST_F(IndirectFreeKickTest, ShooterPassSpeedIsNeverNegative)
{
    const double decay = ServerParam::i().ballDecay();
    const double max_speed = 2.7;
    // Reachable distances: the ball gets there in the fewest cycles and no faster.
    for (const double dist : { 0.5, 5.0, 12.0, 20.0, 40.0 }) {
        SCOPED_TRACE(dist);
        const double speed = Bhv_SetPlayIndirectFreeKick::shooter_pass_speed(dist, max_speed);
        EXPECT_GT(speed, 0.0);
        EXPECT_LE(speed, max_speed);
        // n is the fewest whole cycles in which a ball kicked at max_speed covers dist, and the
        // returned speed must cover dist exactly in n cycles, the sum of a geometric series. With
        // decay 0.94 and dist 5: 2.7 + 2.538 = 5.238 ≥ 5, so n = 2 and the speed is 5 × 0.06 / (1
        // − 0.8836) ≈ 2.577.
        const int n = static_cast<int>(
            std::ceil(vorn::calc_length_geom_series(max_speed, dist, decay)));
        EXPECT_NEAR(dist, speed * (1.0 - std::pow(decay, n)) / (1.0 - decay), 1e-6);
    }
    // Beyond the ball's range (2.7 / (1 - 0.94) = 45 m): full speed, not a negative one.
    for (const double dist : { 46.0, 100.0 }) {
        SCOPED_TRACE(dist);
        // Past the ball's range the speed is expected to be exactly max_speed.
        EXPECT_DOUBLE_EQ(max_speed,
                         Bhv_SetPlayIndirectFreeKick::shooter_pass_speed(dist, max_speed));
    }
}

TEST_F(IndirectFreeKickTest, DefendersRetreatTowardsOurGoalLine)
{
    // Their free kick after our back pass at (-45, 0): avoid radius 6.0.
    fieldPlayer(Vector2D(-52.0, 1.0), Vector2D(-45.0, 0.0), "back_pass_l");
    ASSERT_FALSE(Bhv_SetPlayIndirectFreeKick::is_our_kick(world()));
    // From (-48, 1): halved twice towards the goal line, (-50.26, 1) still being within 6 m.
    Vector2D p = Bhv_SetPlayIndirectFreeKick::avoid_circle_point(world(), Vector2D(-48.0, 1.0));
    // Expected x traced: (−48 − 52.5) × 0.5 − 0.01 = −50.26, still about 5.35 m from the ball;
    // (−50.26 − 52.5) × 0.5 − 0.01 = −51.39, about 6.47 m away, so the halving stops there while y
    // is left alone.
    EXPECT_NEAR(((-48.0 - 52.5) * 0.5 - 0.01 - 52.5) * 0.5 - 0.01, p.x, 1e-9);
    EXPECT_NEAR(1.0, p.y, 1e-9);
    EXPECT_GT(p.dist(Vector2D(-45.0, 0.0)), 6.0);

    // A point on our goal line inside the goal stays when the agent stands behind the line.
    fieldPlayer(Vector2D(-52.8, 0.0), Vector2D(-45.0, 0.0), "back_pass_l");
    // The agent stands at x −52.8, behind the line, and the test expects the point to come back
    // exactly as given.
    p = Bhv_SetPlayIndirectFreeKick::avoid_circle_point(world(), Vector2D(-52.3, 0.0));
    EXPECT_NEAR(-52.3, p.x, 1e-9);
    EXPECT_NEAR(0.0, p.y, 1e-9);

    // Their indirect free kick in midfield: radius 9.65, the point pushed onto the circle.
    fieldPlayer(Vector2D(8.0, 10.0), Vector2D(0.0, 0.0), "indirect_free_kick_r");
    p = Bhv_SetPlayIndirectFreeKick::avoid_circle_point(world(), Vector2D(3.0, 4.0));
    // The ball is not ahead of the point: no retreat, just out to the circle.
    const double r = ServerParam::i().centerCircleR() + 0.5;
    // (3, 4) has length 5 and so direction (0.6, 0.8); scaled to r = 9.65, it lands on the circle
    // round the ball at the origin.
    EXPECT_NEAR(0.6 * r, p.x, 1e-9);
    EXPECT_NEAR(0.8 * r, p.y, 1e-9);
}

TEST_F(IndirectFreeKickTest, KickerPassesToAFreeShooter)
{
    newAgent(vorn::LEFT, 8, false);
    vorn_test::SelfState self;
    self.pos = Vector2D(30.0, 0.0);
    setSelf(self);
    setBall(Vector2D(30.4, 0.0));
    setPlayMode("indirect_free_kick_l");
    vorn_test::PlayerState mate;
    mate.unum = 9;
    mate.pos = Vector2D(40.0, 5.0);
    addTeammate(mate);
    update();
    setplayCount(2);
    vorn::WorldModelTestAccess::setOffsideLineX(writableWorld(), 45.0);

    EXPECT_TRUE(Bhv_SetPlayIndirectFreeKick().execute(&agent()));
    ASSERT_NE(nullptr, kick()) << bodyText();
    const Vector2D vel = effector().queuedNextBallVel();
    // The ball is expected to be aimed within 3 degrees of a point 0.6 m beyond the teammate in x,
    // as seen from the ball.
    EXPECT_NEAR((Vector2D(40.6, 5.0) - Vector2D(30.4, 0.0)).th().degree(), vel.th().degree(), 3.0);
}

TEST_F(IndirectFreeKickTest, KickerPlaysTheChainAfterTheShooterAndWaitsOnlyAfterItsKick)
{
    const double L = ServerParam::i().pitchHalfLength();
    struct Case {
        const char* name;
        CooperativeAction::Ptr first;
        bool shooter;  //!< a free teammate in front of their goal
        bool kicks;
        bool waits;
        const char* tag;
    };
    // Only a chain that shoots leaves the wait-after-kick intention. A forced pass and a kick to
    // the shooter kick without it, and a chain that only moves neither kicks nor waits.
    const Case cases[] = {
        { "chain shoots", std::make_shared<vorn::Shoot>(8, Vector2D(L, 0.0), 2.7, 5, 1, "shoot"),
          false, true, true, "IndKick:Chain" },
        { "chain only moves",
          std::make_shared<PlannedAction>(CooperativeAction::MOVE, 8, Vector2D(20.0, 20.0)),
          false, false, false, "IndKick:Chain" },
        { "chain holds, which a set play cancels: forced pass",
          std::make_shared<vorn::HoldBall>(8, Vector2D(30.4, 0.0), 1, "hold"), false, true, false,
          "IndKick:ForcePass" },
        { "a free shooter comes before the chain",
          std::make_shared<vorn::Shoot>(8, Vector2D(L, 0.0), 2.7, 5, 1, "shoot"), true, true,
          false, "IndKick:KickToShooter" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kicker();
        teammate(9, Vector2D(20.0, 10.0));  // behind the ball: a receiver, never a shooter
        if (c.shooter) {
            teammate(10, Vector2D(40.0, 5.0));
        }
        done(20);
        planChain(c.first);

        Bhv_SetPlayIndirectFreeKick().doKicker(&agent());
        EXPECT_EQ(c.kicks, kick() != nullptr) << bodyText();
        EXPECT_EQ(c.waits, waitsAfterTheKick());
        const Shown viewer = shown();
        EXPECT_FALSE(viewer.message(c.tag).empty()) << viewer.allMessages();
        // The chain tag must appear exactly when the chain branch is expected, so no other branch
        // may show it next to its own tag.
        EXPECT_EQ(std::string(c.tag) == "IndKick:Chain", !viewer.message("IndKick:Chain").empty())
            << viewer.allMessages();
    }
}

TEST_F(IndirectFreeKickTest, KickerShowsEachBranchOnTheViewer)
{
    const Vector2D face(50.0, 0.0);
    enum Mates { NONE, BEHIND };
    struct Case {
        const char* name;
        double body;
        Vector2D ball;
        Mates mates;
        long count;
        long real_count;
        const char* tag;
        bool face_target;  //!< the face point shown as the target
        bool kicks;
    };
    // count is the set-play count given to done(). real_count moves the world clock forward by
    // that many cycles, which the last two cases use to put the drop ball 3 or 2 cycles away.
    const Case cases[] = {
        { "walks to the ball", 0.0, { 33.0, 0.0 }, BEHIND, 20, 10, "IndKick:GoToBall", false,
          false },
        { "turns to the face point", 90.0, { 30.4, 0.0 }, BEHIND, 20, 10, "IndKick:Turn", true,
          false },
        { "early, nobody seen", 0.0, { 30.4, 0.0 }, NONE, 5, 10, "IndKick:NoTeammate", false,
          false },
        { "early, chain holds", 0.0, { 30.4, 0.0 }, BEHIND, 2, 10, "IndKick:Wait", false,
          false },
        { "nobody to pass to, drop ball 3 cycles away", 0.0, { 30.4, 0.0 }, NONE, 20, 197,
          "IndKick:NoReceiver", false, false },
        { "nobody to pass to, drop ball 2 cycles away", 0.0, { 30.4, 0.0 }, NONE, 20, 198,
          "IndKick:Shoot", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kicker(c.body, c.ball);
        if (c.mates == BEHIND) {
            teammate(9, Vector2D(20.0, 10.0));
        }
        done(c.count);
        // The time moves forward only after done(), so the count override and the clock shift both
        // reach the behaviour.
        vorn::WorldModelTestAccess::setTime(writableWorld(),
                                            vorn::GameTime(now().cycle() + c.real_count, 0));
        planHold();

        Bhv_SetPlayIndirectFreeKick().doKicker(&agent());
        ASSERT_NE(nullptr, bodyCommand());
        EXPECT_EQ(c.kicks, kick() != nullptr) << bodyText();
        const Shown viewer = shown();
        // Exactly one IndKick message is expected, the case's tag, followed by the slash that
        // allMessages appends.
        EXPECT_EQ(std::string(c.tag) + "/", viewer.allMessages("IndKick:"));
        if (c.face_target) {
            EXPECT_TRUE(viewer.target.isValid());
            // Only the turn case shows the face point (50, 0) as its target; every other branch is
            // expected to show none.
            EXPECT_NEAR(0.0, viewer.target.dist(face), 1.0e-9);
        } else {
            EXPECT_FALSE(viewer.target.isValid()) << viewer.target;
        }
    }

    // The shot goes to the negative-y side of their goal.
    ASSERT_NE(nullptr, kick());
    const Vector2D to = Vector2D(52.5, -6.21) - world().ball().pos();
    // The kick direction is compared with the line from the ball to (52.5, −6.21), within one
    // degree.
    EXPECT_NEAR(0.0, (effector().queuedNextBallVel().th() - to.th()).degree(), 1.0);
}

TEST_F(IndirectFreeKickTest, PassToAShooterShowsItsSpeed)
{
    kicker();
    teammate(10, Vector2D(38.0, 1.0));
    done(20);

    ASSERT_TRUE(Bhv_SetPlayIndirectFreeKick().doKickToShooter(&agent()));
    ASSERT_NE(nullptr, kick());
    const std::string tag = shown().message("IndKick:KickToShooter");
    ASSERT_FALSE(tag.empty());
    // the number after the tag is the first speed of the ball: its move in the first cycle
    const double speed = std::stod(tag.substr(std::string("IndKick:KickToShooter").size()));
    // The speed shown is expected to equal the ball's move in the first cycle, as the effector
    // queues it.
    EXPECT_NEAR((effector().queuedNextBallPos() - world().ball().pos()).r(), speed, 0.0015);
}

TEST_F(IndirectFreeKickTest, OffenseMoveShowsItsTargetAndTolerance)
{
    struct Case {
        const char* name;
        Vector2D home;
        Vector2D mate;  //!< invalid: none
        Vector2D target;
        bool wait_request;
    };
    // the agent (number 4) at (10, 0), the ball at (40, 5): tolerance 0.07 x 30.41 m
    const Case cases[] = {
        { "home below the offside line", { 30.0, 10.0 }, Vector2D::INVALIDATED, { 30.0, 10.0 },
          false },
        { "home beyond the offside line", { 50.0, 10.0 }, Vector2D::INVALIDATED, { 44.0, 10.0 },
          true },
        { "teammate near the home", { 30.0, 10.0 }, { 30.0, 9.0 }, { 30.0, 12.5 }, false },
    };
    // Tolerance traced: the agent at (10, 0) is √(30² + 5²) ≈ 30.41 m from the ball, so the
    // circle's radius is 0.07 × 30.41 ≈ 2.13 m in every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHome(4, c.home);
        newAgent(vorn::LEFT, 4, false);
        vorn_test::SelfState self;
        self.pos = Vector2D(10.0, 0.0);
        setSelf(self);
        setBall(Vector2D(40.0, 5.0));
        if (c.mate.isValid()) {
            teammate(6, c.mate);
        }
        setPlayMode("indirect_free_kick_l");
        showOnViewer();
        update();
        vorn::WorldModelTestAccess::setOffsideLineX(writableWorld(), 45.0);

        Bhv_SetPlayIndirectFreeKick().doOffenseMove(&agent());
        EXPECT_NE(nullptr, bodyCommand());
        const Shown viewer = shown();
        EXPECT_FALSE(viewer.message("IndFK:OffenseMove").empty()) << viewer.allMessages();
        // A home beyond the offside line at 45 is expected to become x 44 and to come with a say
        // message. This is checked both on the viewer, as a Sayw message, and in the effector's
        // queued say messages.
        EXPECT_EQ(c.wait_request, !viewer.message("Sayw").empty()) << viewer.allMessages();
        EXPECT_EQ(c.wait_request, !effector().sayMessageCont().empty());
        EXPECT_NEAR(0.0, viewer.target.dist(c.target), 1.0e-6) << viewer.target;
        ASSERT_EQ(1u, viewer.circles.size());
        // The circle is expected to be centred on the target.
        EXPECT_NEAR(0.0, viewer.circles[0].center().dist(c.target), 1.0e-3);
        EXPECT_NEAR(0.07 * Vector2D(10.0, 0.0).dist(Vector2D(40.0, 5.0)),
                    viewer.circles[0].radius(), 1.0e-3);
    }
}

TEST_F(IndirectFreeKickTest, DefenseMoveShowsItsPointAndTolerance)
{
    const ServerParam& SP = ServerParam::i();
    const double r = SP.centerCircleR() + 0.5;
    struct Case {
        const char* name;
        const char* mode;
        Vector2D self;
        Vector2D ball;
        Vector2D home;
        Vector2D point;
        double tolerance;
    };
    // First case tolerance traced: the agent at (8, 10) is √(64 + 100) ≈ 12.81 m from the ball at
    // the origin, so 0.07 × 12.81 ≈ 0.90.
    const Case cases[] = {
        // pushed out of the 9.65 m circle round the ball, tolerance 0.07 x 12.81 m
        { "home too near the ball", "indirect_free_kick_r", { 8.0, 10.0 }, { 0.0, 0.0 },
          { 3.0, 4.0 }, { 0.6 * r, 0.8 * r }, 0.07 * std::hypot(8.0, 10.0) },
        // the way to the home crosses the circle (radius 0.56) round the post of our goal at
        // (-52.44, 7.07): a point 0.1 m outside it, at a right angle to the direction to the
        // post, to be reached within 0.05 m
        { "way through the post", "back_pass_l", { -52.0, 8.0 }, { -30.0, 0.0 },
          { -52.9, 6.0 }, { -53.0366, 7.3523 }, 0.05 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHome(4, c.home);
        fieldPlayer(c.self, c.ball, c.mode);
        showOnViewer();
        // Both modes give them the kick, so the defence branch is the one under test.
        ASSERT_FALSE(Bhv_SetPlayIndirectFreeKick::is_our_kick(world()));

        Bhv_SetPlayIndirectFreeKick().doDefenseMove(&agent());
        EXPECT_NE(nullptr, bodyCommand());
        const Shown viewer = shown();
        // The record is expected to hold a single message, IndFKMove, and nothing else.
        EXPECT_EQ("IndFKMove/", viewer.allMessages());
        EXPECT_NEAR(0.0, viewer.target.dist(c.point), 2.0e-3) << viewer.target;
        ASSERT_EQ(1u, viewer.circles.size());
        EXPECT_NEAR(0.0, viewer.circles[0].center().dist(c.point), 2.0e-3);
        EXPECT_NEAR(c.tolerance, viewer.circles[0].radius(), 1.0e-3);
    }
}

}  // namespace
