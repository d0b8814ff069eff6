// The view-synch action, the scan-field behaviour and the emergency behaviour, judged by
// the view change, the body turn and the neck and view actions they register.

#include <vorn/action/bhv_emergency.h>
#include <vorn/action/bhv_scan_field.h>
#include <vorn/action/view_synch.h>
#include <vorn/action/view_wide.h>

#include <vorn/player/ball_object.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/player_command.h>
#include <vorn/player/see_state.h>
#include <vorn/player/view_action.h>
#include <vorn/player/view_mode.h>
#include <vorn/time/time_stamp.h>

#include "action/neck_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vorn::SeeState;
using vorn::TimeStamp;
using vorn::Vector2D;
using vorn::ViewWidth;
using vorn_test::BallState;
using vorn_test::SelfState;

// Builds each scene on NeckScene: a self with the given view width, view quality and neck angle,
// plus helpers that set the see state's timing and the sense_body and see arrival stamps that
// View_Synch reads.
class ViewSynchTest : public vorn_test::NeckScene {
protected:
    // Call before update() in each case, so that a loop over cases starts from a fresh self and
    // from no neck or view action left by the case before.
    void scene(const char* width = "normal", const double neck = 0.0,
               const char* quality = "high")
    {
        SelfState s;
        s.view_width = width;
        s.view_quality = quality;
        s.neck = neck;
        setSelf(s);
        dropHandedActions();
    }

    // The agent hands out its see state only as const; the cast lets a test record sees and
    // timings in it directly.
    SeeState& seeState() { return const_cast<SeeState&>(agent().seeState()); }

    /// A see of this cycle as the see state counts it, with the next timing set afterwards.
    void synchronisedSee(const SeeState::Timing timing)
    {
        seeState().updateBySee(now(), world().self().viewWidth(), vorn::ViewQuality::HIGH);
        // Set last, so that whatever updateBySee recorded is overwritten by the timing the case
        // chose.
        seeState().setLastSeeTiming(timing);
    }

    /// The arrivals of sense_body and of the see, msec_after the sense_body.
    void stamps(const long body_sec, const double msec_after)
    {
        // Rounds to the nearest microsecond and carries whole seconds into the see stamp: 14.6 ms
        // after second 100 gives TimeStamp(100, 14600).
        const long usec = static_cast<long>(msec_after * 1000.0 + 0.5);
        const_cast<TimeStamp&>(agent().bodyTimeStamp()) = TimeStamp(body_sec, 0);
        const_cast<TimeStamp&>(agent().seeTimeStamp()) =
            TimeStamp(body_sec + usec / 1000000, usec % 1000000);
    }

    /// "narrow", "normal", "wide" for the registered change, "" for none.
    std::string changedTo() const
    {
        return changeView() ? changeView()->width().str() : std::string();
    }
};

// A synchronised see picks the width from its timing: TIME_SYNC in synch see mode gives narrow,
// TIME_0_00 normal, TIME_22_5 and TIME_50_0 narrow; execute returns false when the self already
// has the wanted width.
TEST_F(ViewSynchTest, SynchronisedSeesAskForTheWidthOfTheTiming)
{
    struct Case {
        bool synch_see_mode;
        SeeState::Timing timing;
        const char* width;
        bool expected_result;
        const char* expected;
    };
    const Case cases[] = {
        { true, SeeState::TIME_SYNC, "normal", true, "narrow" },
        { false, SeeState::TIME_0_00, "narrow", true, "normal" },
        { false, SeeState::TIME_0_00, "normal", false, "" },  // already normal
        { false, SeeState::TIME_22_5, "normal", true, "narrow" },
        { false, SeeState::TIME_50_0, "wide", true, "narrow" },
    };
    for (const Case& c : cases) {
        SeeState::S_synch_see_mode = c.synch_see_mode;
        scene(c.width);
        update();
        seeNow();
        synchronisedSee(c.timing);
        EXPECT_EQ(c.expected_result, vorn::View_Synch().execute(&agent()))
            << c.timing << ' ' << c.width;
        EXPECT_EQ(c.expected, changedTo()) << c.timing << ' ' << c.width;
        SeeState::S_synch_see_mode = false;
    }
}

// Outside play_on, a see that is not synchronised leaves the width alone even though its stamps
// would pass the timer rule.
TEST_F(ViewSynchTest, UnsynchronisedOutsidePlayOnRegistersNothing)
{
    scene("narrow");
    setPlayMode("kick_in_l");
    update();
    seeNow();
    stamps(100, 5.0);  // the timer rule would ask for normal
    ASSERT_FALSE(agent().seeState().isSynch());
    EXPECT_FALSE(vorn::View_Synch().execute(&agent()));
    EXPECT_EQ(nullptr, changeView());
}

// Without a synchronised see in play_on, synch_mode, a missing sense_body and a cycle without a
// see each ask for narrow. Otherwise a see close enough after sense_body asks for normal; a later
// see returns true but registers no change.
TEST_F(ViewSynchTest, UnsynchronisedInPlayOnFollowsTheTimerRule)
{
    struct Case {
        const char* server;  // server parameters, "" for the defaults
        const char* width;
        long body_sec;       // 0: no sense_body yet
        bool see_now;
        double msec;         // see after sense_body
        bool expected_result;
        const char* expected;
    };
    const Case cases[] = {
        { "(synch_mode 1)", "normal", 100, true, 5.0, true, "narrow" },
        { "", "normal", 0, true, 5.0, true, "narrow" },
        { "", "normal", 100, false, 5.0, true, "narrow" },
        { "", "normal", 100, true, 5.0, true, "narrow" },
        // narrow now: the earlier checks ask for narrow again, which the agent refuses
        { "(synch_mode 1)", "narrow", 100, true, 5.0, false, "" },
        { "", "narrow", 0, true, 5.0, false, "" },
        { "", "narrow", 100, false, 5.0, false, "" },
        // a see soon enough after sense_body: normal; otherwise keep narrow
        { "", "narrow", 100, true, 10.0, true, "normal" },
        { "", "narrow", 100, true, 14.4, true, "normal" },
        { "", "narrow", 100, true, 14.6, true, "" },
        { "", "narrow", 100, true, 15.0, true, "" },
        { "(slow_down_factor 2)", "narrow", 100, true, 20.0, true, "normal" },
        { "(slow_down_factor 2)", "narrow", 100, true, 30.0, true, "" },
    };
    for (const Case& c : cases) {
        // No server parameters means a new agent with the defaults; otherwise only the named
        // parameters change.
        if (std::string(c.server).empty()) {
            newAgent();
        } else {
            setServerParams(c.server);
        }
        scene(c.width);
        update();
        if (c.see_now) {
            seeNow();
        }
        stamps(c.body_sec, c.msec);
        // The cases bracket this 15 ms threshold: 14.4 ms still asks for normal and 14.6 ms does
        // not; with slow_down_factor 2, 20 ms is inside and 30 ms outside, so the limit grows with
        // the factor.
        ASSERT_EQ(15, agent().config().normalViewTimeThr());
        EXPECT_EQ(c.expected_result, vorn::View_Synch().execute(&agent()))
            << c.server << ' ' << c.width << ' ' << c.body_sec << ' ' << c.see_now << ' '
            << c.msec;
        EXPECT_EQ(c.expected, changedTo()) << c.server << ' ' << c.width << ' ' << c.body_sec
                                           << ' ' << c.see_now << ' ' << c.msec;
        // Puts back the defaults the server cases changed, so no later case inherits synch_mode or
        // the slowdown.
        setServerParams("(synch_mode 0) (slow_down_factor 1)");
    }
}

// With the self's position 30 cycles old, the scan turns the body 60 degrees whether the ball is
// fresh or 20 cycles old, hands a neck action that brings the neck from -40 back along the body,
// and asks for no width.
TEST_F(ViewSynchTest, ScanFieldWithUnknownPositionTurnsSixtyDegrees)
{
    for (const int ball_count : { 0, 20 }) {
        SelfState s;
        s.pos_count = 30;
        s.neck = -40.0;
        setSelf(s);
        dropHandedActions();
        BallState b;
        b.pos = Vector2D(5.0, 0.0);
        b.pos_count = ball_count;
        setBall(b);
        update();
        seeNow();
        EXPECT_TRUE(vorn::Bhv_ScanField().execute(&agent()));
        ASSERT_NE(nullptr, turn());
        EXPECT_NEAR(60.0, turnAngle(), 1e-6) << ball_count;
        EXPECT_EQ(40.0, handedNeckMoment()) << ball_count;  // neck straight along the body
        EXPECT_EQ(nullptr, viewAction());
    }
}

// With the self and ball known, the body turns by the width of one view cone: 45 degrees for
// narrow, 90 for normal, 180 for wide. View_Wide is handed unless the width is already wide, and
// nothing turns without a see this cycle.
TEST_F(ViewSynchTest, ScanFieldWithTheBallKnownTurnsOnByOneViewCone)
{
    struct Case {
        const char* width;
        bool see_now;
        double expected_turn;
        bool expected_wide;  // a View_Wide handed to the agent
    };
    const Case cases[] = {
        { "normal", true, 90.0, true },  // the queued width is still normal
        { "narrow", true, 45.0, true },
        { "wide", true, 180.0, false },
        { "normal", false, 0.0, false },  // no see this cycle
    };
    for (const Case& c : cases) {
        scene(c.width, 25.0);
        setBall(Vector2D(5.0, 0.0));
        update();
        if (c.see_now) {
            seeNow();
        }
        EXPECT_TRUE(vorn::Bhv_ScanField().execute(&agent()));
        ASSERT_NE(nullptr, turn()) << c.width;
        EXPECT_NEAR(c.expected_turn, turnAngle(), 1e-6) << c.width << ' ' << c.see_now;
        EXPECT_EQ(c.expected_wide, dynamic_cast<vorn::View_Wide*>(viewAction()) != nullptr)
            << c.width << ' ' << c.see_now;
        EXPECT_EQ(0.0, handedNeckMoment()) << c.width;  // the neck stays where it is
    }
}

TEST_F(ViewSynchTest, ScanFieldSearchesTheLostBallAlternatingDirection)
{
    // Last seen at (10, 10), 45 degrees off the body. Lost for 0-2 cycles: the neck looks
    // there; 3-5: the body turns the other way (-135); 6-8: there again.
    struct Case {
        int lost;
        double expected_turn;
        double expected_neck;
    };
    const Case cases[] = {
        { 0, 0.0, 45.0 }, { 2, 0.0, 45.0 },   { 3, -135.0, 0.0 },
        { 5, -135.0, 0.0 }, { 6, 0.0, 45.0 }, { 9, -135.0, 0.0 },
    };
    for (const Case& c : cases) {
        scene();
        setBall(Vector2D(10.0, 10.0));
        update();
        vorn::BallObject& ball = vorn::WorldModelTestAccess::ball(writableWorld());
        ball.setGhost(now());
        ball.setGhost(now());  // the second miss: lost, count reset
        for (int i = 0; i < c.lost; ++i) {
            ball.update(effector(), world().gameMode(), now());
        }
        ASSERT_FALSE(world().ball().posValid());
        ASSERT_EQ(c.lost, world().ball().lostCount());
        seeNow();
        EXPECT_TRUE(vorn::Bhv_ScanField().execute(&agent()));
        ASSERT_NE(nullptr, turn()) << c.lost;
        EXPECT_NEAR(c.expected_turn, turnAngle(), 1e-6) << c.lost;
        EXPECT_EQ(c.expected_neck, handedNeckMoment()) << c.lost;
        EXPECT_NE(nullptr, dynamic_cast<vorn::View_Wide*>(viewAction())) << c.lost;
    }
}

// A ball 15 cycles old with no see this cycle: the turn is 0, the neck stays and no width is asked
// for.
TEST_F(ViewSynchTest, ScanFieldSearchWithoutACurrentSeeHoldsStill)
{
    scene("normal", 30.0);
    BallState b;
    b.pos = Vector2D(10.0, 10.0);
    b.pos_count = 15;
    setBall(b);
    update();
    EXPECT_TRUE(vorn::Bhv_ScanField().execute(&agent()));
    ASSERT_NE(nullptr, turn());
    EXPECT_EQ(0.0, turnAngle());
    EXPECT_EQ(0.0, handedNeckMoment());
    EXPECT_EQ(nullptr, viewAction());
}

// Bhv_Emergency scans as in the other tests and, only when the view quality is low, also hands
// View_Synch to the agent.
TEST_F(ViewSynchTest, EmergencyAsksForViewSynchOnlyWithLowQuality)
{
    for (const char* quality : { "high", "low" }) {
        scene("normal", 0.0, quality);
        setBall(Vector2D(5.0, 0.0));
        update();  // no see this cycle: the scan itself sets no view action
        EXPECT_TRUE(vorn::Bhv_Emergency().execute(&agent()));
        ASSERT_NE(nullptr, turn()) << quality;
        EXPECT_EQ(std::string(quality) == "low",
                  dynamic_cast<vorn::View_Synch*>(viewAction()) != nullptr)
            << quality;
        if (std::string(quality) == "high") {
            EXPECT_EQ(nullptr, viewAction());
        }
    }
}

}  // namespace
