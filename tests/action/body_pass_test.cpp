#include <vorn/action/body_pass.h>

#include <vorn/action/kick_table.h>
#include <vorn/common/audio_memory.h>
#include <vorn/common/say_message_parser.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/player_object.h>
#include <vorn/player/say_message.h>
#include <vorn/player/world_model.h>

#include "support/action_test_fixture.h"
#include "support/ends_with.h"
#include "support/stream_capture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vorn::Body_Pass;
using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

// Positions to 1 mm, speeds to 1e-4.
constexpr double POS_TOL = 1.0e-3;
constexpr double SPEED_TOL = 1.0e-4;

// First speed that leaves end_speed after dist with the default ball decay 0.94: the sum of
// the series is end * (t - 1) / (r - 1) for r = 1 / 0.94 and t = first / end, so
// first = end + dist * (1 / 0.94 - 1).
double first_speed(const double end_speed, const double dist)
{
    return end_speed + dist * (1.0 / 0.94 - 1.0);
}

class BodyPassTest : public vorn_test::ActionTestFixture {
protected:
    void SetUp() override
    {
        vorn_test::ActionTestFixture::SetUp();
        vorn::KickTable::instance().createTables();  // the kicks plan with it
    }

    // placeSelfAndBall puts the ball 0.5 m ahead of the agent: kick rate
    // 0.027 x (1 - 0.25 x 0.115 / 0.7), so one kick gives up to 2.589.

    /// Two opponents in the far corners at x, facing their goal: they make the offside line
    /// x and stand far from every pass below.
    void addDeepDefenders(const double x)
    {
        for (const double y : { -33.5, 33.5 }) {
            PlayerState opp;
            opp.unum = (y < 0.0 ? 2 : 3);
            opp.pos = Vector2D(x, y);
            opp.body = 180.0;
            addOpponent(opp);
        }
    }

    PlayerState teammate(const int unum, const Vector2D& pos)
    {
        PlayerState t;
        t.unum = unum;
        t.pos = pos;
        t.body = 0.0;
        return t;
    }

    /// Marks every view direction as seen in this cycle (after update()).
    void seeEverywhere()
    {
        vorn::WorldModelTestAccess::dirCount(const_cast<vorn::WorldModel&>(world())).fill(0);
    }

    /// The routes of the latest search of the given kind.
    static std::vector<Body_Pass::PassRoute> routesOf(const Body_Pass::PassType type)
    {
        std::vector<Body_Pass::PassRoute> out;
        for (const Body_Pass::PassRoute& r : Body_Pass::cached_routes()) {
            if (r.type_ == type) out.push_back(r);
        }
        return out;
    }

    /// The kind of the route that get_best_pass chose (looked up by its receive point).
    static int typeOfRouteAt(const Vector2D& point)
    {
        for (const Body_Pass::PassRoute& r : Body_Pass::cached_routes()) {
            if (r.receive_point_.dist(point) < 1.0e-9) return r.type_;
        }
        return 0;
    }
};

// One teammate 15 m ahead (14.5 m from the ball) in an otherwise empty midfield, every
// direction seen: the direct pass beats its side variants and the lead passes, which go no
// further forward. A mark within 3 m of the receive point, a stale position or a place
// beyond the offside line leaves no pass at all; the direct receive point leads a moving
// receiver by its velocity over the player decay, once or twice as the velocity is fresh.
TEST_F(BodyPassTest, BestPassToOneTeammateAheadOfTheBall)
{
    struct Case {
        const char* name;
        Vector2D vel;
        int vel_count;
        int pos_count;
        Vector2D receiver;
        bool marked;
        bool expect_pass;
        Vector2D expect_target;
    };
    const Case cases[] = {
        { "open", Vector2D(0, 0), 0, 0, Vector2D(15, 0), false, true, Vector2D(15, 0) },
        { "running, velocity seen now", Vector2D(0.4, 0), 0, 0, Vector2D(15, 0), false, true,
          Vector2D(16, 0) },
        { "running, velocity seen 1 ago", Vector2D(0.4, 0), 1, 0, Vector2D(15, 0), false, true,
          Vector2D(17, 0) },
        { "running, velocity seen 3 ago", Vector2D(0.4, 0), 3, 0, Vector2D(15, 0), false, true,
          Vector2D(15, 0) },
        { "marked", Vector2D(0, 0), 0, 0, Vector2D(15, 0), true, false, Vector2D() },
        { "position 4 cycles old", Vector2D(0, 0), 0, 4, Vector2D(15, 0), false, false,
          Vector2D() },
        { "position 3 cycles old", Vector2D(0, 0), 0, 3, Vector2D(15, 0), false, true,
          Vector2D(15, 0) },
        { "beyond the offside line", Vector2D(0, 0), 0, 0, Vector2D(46.5, 0), false, false,
          Vector2D() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeSelfAndBall(Vector2D(0, 0));
        PlayerState t = teammate(9, c.receiver);
        t.vel = c.vel;
        t.vel_count = c.vel_count;
        t.pos_count = c.pos_count;
        addTeammate(t);
        addDeepDefenders(45.0);
        if (c.marked) {
            PlayerState marker;
            marker.unum = 5;
            marker.pos = Vector2D(16.0, 1.0);
            marker.body = 180.0;
            addOpponent(marker);
        }
        update();
        seeEverywhere();
        ASSERT_NEAR(45.0, world().offsideLineX(), 1e-9);

        Vector2D target;
        double speed = 0.0;
        int receiver = 0;
        ASSERT_EQ(c.expect_pass, Body_Pass::get_best_pass(world(), &target, &speed, &receiver));
        if (!c.expect_pass) continue;

        EXPECT_EQ(9, receiver);
        EXPECT_EQ(Body_Pass::DIRECT, typeOfRouteAt(target));
        EXPECT_NEAR(c.expect_target.x, target.x, POS_TOL);
        EXPECT_NEAR(c.expect_target.y, target.y, POS_TOL);
        EXPECT_NEAR(first_speed(1.5, c.expect_target.x - 0.5), speed, SPEED_TOL);
    }
}

// Nobody near: a teammate 10 m ahead with 18 m of space behind the defence (offside line
// at 28, the agent within 20 m of it) is best served by a through pass into that space. The
// through routes that reach the full advance factor (30 m beyond the agent) and stay within
// 5 m of the ball's y score alike; the first of them in generation order is 21 m beyond the
// receiver at -10 degrees. End speeds 0.81 to 0.61 give the ball fewer than 21 cycles to get
// there, 0.51 gives 22, so the pass is kicked at 0.51 plus the distance over the decay.
TEST_F(BodyPassTest, ForwardWithSpaceBehindTheDefenceGetsAThroughPass)
{
    placeSelfAndBall(Vector2D(10, 0));
    addTeammate(teammate(9, Vector2D(20, 0)));
    addDeepDefenders(28.0);
    update();
    seeEverywhere();
    ASSERT_NEAR(28.0, world().offsideLineX(), 1e-9);

    Vector2D target;
    double speed = 0.0;
    int receiver = 0;
    ASSERT_TRUE(Body_Pass::get_best_pass(world(), &target, &speed, &receiver));

    const Vector2D expect = Vector2D(20, 0) + Vector2D::polar2vector(21.0, vorn::AngleDeg(-10.0));
    EXPECT_EQ(9, receiver);
    EXPECT_EQ(Body_Pass::THROUGH, typeOfRouteAt(target));
    EXPECT_NEAR(expect.x, target.x, POS_TOL);
    EXPECT_NEAR(expect.y, target.y, POS_TOL);
    EXPECT_NEAR(first_speed(0.51, expect.dist(Vector2D(10.5, 0))), speed, SPEED_TOL);

    // The direct pass is there too, and the lead passes: the through pass won on its score.
    EXPECT_EQ(3u, routesOf(Body_Pass::DIRECT).size());
    EXPECT_FALSE(routesOf(Body_Pass::LEAD).empty());
}

// Through passes are built only while the agent is within 20 m of the offside line.
TEST_F(BodyPassTest, NoThroughPassFarBehindTheOffsideLine)
{
    placeSelfAndBall(Vector2D(10, 0));
    addTeammate(teammate(9, Vector2D(20, 0)));
    addDeepDefenders(30.5);
    update();
    seeEverywhere();

    ASSERT_TRUE(Body_Pass::get_best_pass(world(), nullptr, nullptr, nullptr));
    EXPECT_TRUE(routesOf(Body_Pass::THROUGH).empty());
    EXPECT_FALSE(routesOf(Body_Pass::DIRECT).empty());
}

// An opponent 2.97 m beyond the receive point rejects the direct pass; the side variant
// on the far side of it (one kickable radius, 4.29 degrees, to the left) still gets
// through, kicked at the first speed times the ball decay. Unseen directions leave no lead
// pass.
TEST_F(BodyPassTest, SideVariantSurvivesWhenTheMainDirectPassIsMarked)
{
    placeSelfAndBall(Vector2D(0, 0));
    addTeammate(teammate(9, Vector2D(15, 0)));
    addDeepDefenders(45.0);
    PlayerState marker;
    marker.unum = 5;
    marker.pos = Vector2D(17.8, -1.0);
    marker.body = 180.0;
    addOpponent(marker);
    update();

    Body_Pass::create_routes(world());
    const std::vector<Body_Pass::PassRoute>& routes = Body_Pass::cached_routes();
    ASSERT_EQ(1u, routes.size());

    const double offset = 1.085 / (2.0 * M_PI * 14.5) * 360.0;
    const Vector2D expect =
        Vector2D(0.5, 0) + Vector2D::polar2vector(14.5, vorn::AngleDeg(offset));
    EXPECT_EQ(Body_Pass::DIRECT, routes[0].type_);
    EXPECT_NEAR(expect.x, routes[0].receive_point_.x, POS_TOL);
    EXPECT_NEAR(expect.y, routes[0].receive_point_.y, POS_TOL);
    EXPECT_NEAR(first_speed(1.5, 14.5) * 0.94, routes[0].first_speed_, SPEED_TOL);
}

// The receive-point rules of each kind: a teammate nearer than 6 m gets no direct pass but
// lead passes; one beside the agent deep in our half gets nothing.
TEST_F(BodyPassTest, RouteKindsByReceiverDistance)
{
    struct Case {
        const char* name;
        Vector2D self;
        Vector2D receiver;
        bool direct;
        bool lead;
    };
    const Case cases[] = {
        { "15 m ahead", Vector2D(0, 0), Vector2D(15, 0), true, true },
        { "5.5 m ahead", Vector2D(0, 0), Vector2D(5.5, 0), false, true },
        { "beyond direct range (37 m)", Vector2D(0, 0), Vector2D(37, 0), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeSelfAndBall(c.self);
        addTeammate(teammate(9, c.receiver));
        addDeepDefenders(45.0);
        update();
        seeEverywhere();
        Body_Pass::create_routes(world());
        EXPECT_EQ(c.direct, !routesOf(Body_Pass::DIRECT).empty());
        EXPECT_EQ(c.lead, !routesOf(Body_Pass::LEAD).empty());
    }
}

// The score of an open direct pass worked out factor by factor: the nearest opponent
// (sqrt(34) m from the receive point) costs 0.99^(30 - sqrt(34)) and, standing in the
// 10 m sector opening towards their goal, 0.95; 15 m of advance costs 0.98^15; the y
// spread counts at least 5 m (0.98^5); the one-kick pass gains 1.2.
TEST_F(BodyPassTest, DirectPassScore)
{
    placeSelfAndBall(Vector2D(0, 0));
    addTeammate(teammate(9, Vector2D(15, 0)));
    addDeepDefenders(45.0);
    PlayerState opp;
    opp.unum = 6;
    opp.pos = Vector2D(20.0, 3.0);
    opp.body = 180.0;
    addOpponent(opp);
    update();
    seeEverywhere();

    Body_Pass::create_routes(world());
    const std::vector<Body_Pass::PassRoute> direct = routesOf(Body_Pass::DIRECT);
    ASSERT_FALSE(direct.empty());
    const Body_Pass::PassRoute& main_route = direct.front();
    ASSERT_NEAR(15.0, main_route.receive_point_.x, POS_TOL);
    ASSERT_TRUE(main_route.one_step_kick_);

    const double expect = 1000.0 * std::pow(0.99, 30.0 - std::sqrt(34.0)) * std::pow(0.98, 15.0)
                          * std::pow(0.98, 5.0) * 0.95 * 1.2;
    EXPECT_NEAR(expect, main_route.score_, 1e-6);
}

// Every update of the world model, also within one game time, searches again.
TEST_F(BodyPassTest, SearchesAgainAfterEveryUpdate)
{
    placeSelfAndBall(Vector2D(0, 0));
    addDeepDefenders(45.0);
    update();
    seeEverywhere();
    EXPECT_FALSE(Body_Pass::get_best_pass(world(), nullptr, nullptr, nullptr));

    // A teammate appears in the same game time: the update finds it.
    addTeammate(teammate(9, Vector2D(15, 0)));
    update();
    seeEverywhere();
    EXPECT_TRUE(Body_Pass::get_best_pass(world(), nullptr, nullptr, nullptr));

    // The next cycle finds it too; a second teammate farther up in that cycle is found after
    // the update and taken.
    placeSelfAndBall(Vector2D(0, 0));
    addTeammate(teammate(9, Vector2D(15, 0)));
    addDeepDefenders(45.0);
    update();
    seeEverywhere();
    Vector2D target;
    int receiver = 0;
    ASSERT_TRUE(Body_Pass::get_best_pass(world(), &target, nullptr, &receiver));
    EXPECT_EQ(9, receiver);

    addTeammate(teammate(10, Vector2D(25, 0)));
    update();
    seeEverywhere();
    Vector2D again;
    ASSERT_TRUE(Body_Pass::get_best_pass(world(), &again, nullptr, &receiver));
    EXPECT_EQ(10, receiver);
    EXPECT_GT(again.x, target.x + 5.0);
}

// A teammate standing on the ball (the ball away from the agent) gives a direct receive
// point on the ball itself: the direct route is kept, and no side variant with a direction
// that is not a number.
TEST_F(BodyPassTest, ReceivePointOnTheBallMakesNoSideVariant)
{
    SelfState self;
    setSelf(self);
    setBall(Vector2D(15, 0));
    addTeammate(teammate(9, Vector2D(15, 0)));
    addDeepDefenders(45.0);
    update();
    seeEverywhere();

    Body_Pass::create_routes(world());
    ASSERT_EQ(1u, routesOf(Body_Pass::DIRECT).size());
    for (const Body_Pass::PassRoute& r : Body_Pass::cached_routes()) {
        EXPECT_TRUE(std::isfinite(r.receive_point_.x) && std::isfinite(r.receive_point_.y));
        EXPECT_TRUE(std::isfinite(r.score_));
    }
}

// The pass kick: the best pass is kicked and announced to its receiver, the receive point
// given 1 m beyond the target along the line from the agent.
class BodyPassKickTest : public BodyPassTest {
protected:
    /// The open teammate of the first scene above, with every direction seen.
    void openTeammateScene(const Vector2D& ball_rel = Vector2D(0.5, 0.0))
    {
        SelfState self;
        setSelf(self);
        setBall(ball_rel);
        addTeammate(teammate(9, Vector2D(15, 0)));
        addDeepDefenders(45.0);
        update();
        seeEverywhere();
    }

    /// Decodes the say blocks queued this cycle; the announced passes.
    std::vector<vorn::AudioMemory::Pass> announcedPasses()
    {
        auto memory = std::make_shared<vorn::AudioMemory>();
        vorn::PassMessageParser parser(memory);
        for (const auto& block : effector().sayMessageCont()) {
            std::string text;
            EXPECT_TRUE(block->toStr(text));
            EXPECT_EQ(10, parser.parse(1, 0.0, text.c_str(), now()));
        }
        return memory->pass();
    }
};

TEST_F(BodyPassKickTest, KicksTheBestPassAndAnnouncesIt)
{
    openTeammateScene();
    EXPECT_TRUE(Body_Pass().execute(&agent()));
    ASSERT_NE(nullptr, kick());
    // One kick at the ball in front sends it straight along +x.
    EXPECT_NEAR(0.0, kick()->kickDir(), 1e-6);

    const std::vector<vorn::AudioMemory::Pass> passes = announcedPasses();
    ASSERT_EQ(1u, passes.size());
    EXPECT_EQ(9, passes[0].receiver_);
    EXPECT_NEAR(16.0, passes[0].receive_pos_.x, 0.5);
    EXPECT_NEAR(0.0, passes[0].receive_pos_.y, 0.5);
}

TEST_F(BodyPassKickTest, NoAnnouncementWithCommunicationOff)
{
    setPlayerOption("use_communication", "off");
    openTeammateScene();
    EXPECT_TRUE(Body_Pass().execute(&agent()));
    EXPECT_NE(nullptr, kick());
    EXPECT_TRUE(effector().sayMessageCont().empty());
}

TEST_F(BodyPassKickTest, NothingWithoutTheBallOrAPass)
{
    {
        SCOPED_TRACE("ball 3 m away");
        openTeammateScene(Vector2D(3.0, 0.0));
        vorn_test::StreamCapture err(std::cerr);
        EXPECT_FALSE(Body_Pass().execute(&agent()));
        EXPECT_TRUE(vorn_test::endsWith(err.text(), " not ball kickable!\n")) << err.text();
        EXPECT_EQ(nullptr, bodyCommand());
        EXPECT_TRUE(effector().sayMessageCont().empty());
    }
    {
        SCOPED_TRACE("nobody to pass to");
        placeSelfAndBall(Vector2D(0, 0));
        addDeepDefenders(45.0);
        update();
        seeEverywhere();
        EXPECT_FALSE(Body_Pass().execute(&agent()));
        EXPECT_EQ(nullptr, bodyCommand());
        EXPECT_TRUE(effector().sayMessageCont().empty());
    }
}

// With a largest kick power of 30 not even three kicks reach 96 % of the pass speed. In
// play-on the pass fails; in a free kick one kick at what the kick rate allows (0.78) goes
// towards the target all the same, and the pass is announced.
TEST_F(BodyPassKickTest, FailedSmartKickByPlayMode)
{
    setServerParams("(maxpower 30)");
    vorn::KickTable::instance().createTables();
    struct Case {
        const char* mode;
        bool expect;
    };
    const Case cases[] = { { "play_on", false }, { "free_kick_l", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        openTeammateScene();
        setPlayMode(c.mode);
        update();
        seeEverywhere();
        EXPECT_EQ(c.expect, Body_Pass().execute(&agent()));
        EXPECT_EQ(c.expect ? 1u : 0u, announcedPasses().size());
        if (c.expect) {
            ASSERT_NE(nullptr, kick());
            EXPECT_NEAR(30.0, kick()->kickPower(), 1e-6);
            EXPECT_NEAR(0.0, kick()->kickDir(), 1e-6);
        }
    }
}

}  // namespace
