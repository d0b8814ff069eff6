/*
 * Tests DebugClient, which turns one cycle's world summary and the items added during that cycle
 * into a record. The record is written to a "TEAM-unum.dcl" file framed by "%% step" and "%% debug
 * [...]" lines, sent as a datagram, or both. A hand-built World supplies the
 * DebugClient::Snapshot, or a WorldModel and ActionEffector do so through the other writeAll
 * overload. Each test runs in its own temporary folder. Together the tests show the record's text
 * and rounding, the clearing of items after each write, the rule that a client with neither file
 * nor server ignores items, the per-kind limits, the error reports, and reopening and closing.
 */
#include <vorn/player/debug_client.h>

#include <vorn/common/audio_memory.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/localization.h>
#include <vorn/player/offside_line_message.h>
#include <vorn/player/player_object.h>
#include <vorn/player/say_message.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>

#include "support/debug_label.h"
#include "support/debug_record.h"
#include "support/loopback_peer.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"
#include "support/temp_file.h"
#include "support/test_player_agent.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using vorn::ActionEffector;
using vorn::AudioMemory;
using vorn::BallObject;
using vorn::Circle2D;
using vorn::DebugClient;
using vorn::GameTime;
using vorn::Localization;
using vorn::PlayerCont;
using vorn::PlayerObject;
using vorn::Rect2D;
using vorn::SelfObject;
using vorn::Triangle2D;
using vorn::Vector2D;
using vorn_test::LoopbackPeer;
using vorn_test::StreamCapture;
using vorn_test::file_text;
using vorn_test::last_debug_record;

// Every record starts with this text, followed by the cycle, a closing ")", the items, and a final
// ")". The default World time of 5 is why most expected records begin "5)".
const std::string HEAD = "((debug (format-version 3)) (time ";

// A sighting of another player as the localisation reports it.
struct Seen {
    // A number of -1 makes the record show the player without one, as in the "ut", "uo" and bare
    // "u" items.
    int unum = -1;
    Vector2D pos;
    // An unset velocity appears in the record's count string as v1000.
    Vector2D vel = Vector2D::INVALIDATED;
    bool face = false;
    double body = 0.0;
    bool goalie = false;
    bool kicked = false;
    bool tackle = false;
};

PlayerObject
seen_player(const vorn::SideID side, const Seen& s)
{
    // The relative position is set equal to pos and the face equal to body. PlayerObject then
    // takes the sighting for the given side.
    Localization::PlayerT p;
    p.unum_ = s.unum;
    p.goalie_ = s.goalie;
    p.pos_ = s.pos;
    p.rpos_ = s.pos;
    p.vel_ = s.vel;
    p.has_face_ = s.face;
    p.body_ = s.body;
    p.face_ = s.body;
    p.kicked_ = s.kicked;
    p.tackle_ = s.tackle;
    return PlayerObject(side, p);
}

// The parts of a world model that a record summarises, built by hand; empty and unseen
// until a test fills them.
struct World {
    GameTime time{5, 0};
    vorn::SideID side = vorn::LEFT;
    SelfObject self;
    BallObject ball;
    PlayerCont teammates;
    PlayerCont opponents;
    PlayerCont unknown;
    AudioMemory audio;
    std::string say_text;
    ActionEffector::SayMessageCont say_blocks;

    // The audio memory goes in by address; the other parts go in the order that Snapshot declares
    // its fields.
    DebugClient::Snapshot snapshot() const
    {
        return DebugClient::Snapshot{time,      side,     self,    ball,     teammates,
                                     opponents, unknown, &audio, say_text, say_blocks};
    }
};

// A fresh folder for the ".dcl" files of one test, removed with what it holds.
class DebugClientTest : public vorn_test::ServerParamFixture {
protected:
    void SetUp() override
    {
        vorn_test::ServerParamFixture::SetUp();
        std::string pattern = testing::TempDir() + "vorn_dcl_XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so on success pattern holds the path of the new
        // folder.
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr) << pattern;
        M_dir = pattern;
    }

    // rmdir removes only an empty folder, so each file a test creates in M_dir must be listed in
    // M_files.
    void TearDown() override
    {
        for (const std::string& f : M_files) {
            std::remove(f.c_str());
        }
        ::rmdir(M_dir.c_str());
        vorn_test::ServerParamFixture::TearDown();
    }

    // Opens the record file of player 7 of the team in the test's folder; its path.
    std::string openFile(DebugClient& client, const std::string& team = "NORVEL")
    {
        // This is the name open is expected to build, "<dir>/<team>-7.dcl", as
        // FileNameJoinsDirectoryTeamAndNumber checks.
        const std::string path = M_dir + "/" + team + "-7.dcl";
        M_files.push_back(path);
        // EXPECT rather than ASSERT lets the helper still return the path that the test compares
        // against.
        EXPECT_TRUE(client.open(M_dir, team, 7));
        return path;
    }

    std::string M_dir;
    std::vector<std::string> M_files;
};

TEST_F(DebugClientTest, RecordOfAHandBuiltWorld)
{
    World w;
    w.time = GameTime(102, 0);
    ActionEffector effector(nullptr);

    // the agent: exact state at 100, two cycles of drift, then a face seen at 102
    vorn::FullstateSensor::PlayerT me;
    me.side_ = vorn::LEFT;
    me.unum_ = 7;
    me.pos_ = Vector2D(-10.123, 5.678);
    me.vel_ = Vector2D(0.5, -0.25);
    me.body_ = 45.06;
    me.neck_ = -30.04;
    me.stamina_ = 8000.0;
    me.effort_ = 1.0;
    me.recovery_ = 1.0;
    w.self.init(vorn::LEFT, 7, false);
    // From the exact state at 100, each update moves the position by the velocity and shrinks the
    // velocity by a factor of 0.4. For x: -10.123 + 0.5 + 0.2 = -9.423, shown as -9.42, and the
    // velocity becomes 0.5 × 0.16 = 0.08. For y: 5.678 - 0.25 - 0.1 = 5.328, and the velocity
    // becomes -0.04.
    w.self.updateAfterFullstate(me, effector, GameTime(100, 0));
    w.self.update(effector, GameTime(101, 0));
    w.self.update(effector, GameTime(102, 0));
    w.self.updateAngleBySee(vorn::AngleDeg(15.03), 1.0, GameTime(102, 0));
    // The card shows as the trailing y in the agent's count string "2 2 0y". Body 45.06 is written
    // with one decimal as 45.1, and neck -30.04 as -30.
    w.self.setCard(vorn::YELLOW);

    // The three counts appear in order as g1, r2 and v3. Position and velocity are rounded to two
    // decimals: 3.456 becomes 3.46 and 0.5678 becomes 0.57.
    w.ball.updateByCollision(Vector2D(3.456, -7.891), 1, Vector2D(13.0, -13.0), 2,
                             Vector2D(1.234, 0.5678), 3);

    Seen keeper;
    keeper.unum = 9;
    keeper.goalie = true;
    keeper.pos = Vector2D(12.344, -6.789);
    keeper.vel = Vector2D(0.33, -0.26);
    keeper.face = true;
    keeper.body = 30.4;
    keeper.kicked = true;
    // In the record, G: marks the goalie, k the kick and y the card. The velocity is shown with
    // one decimal as (0.3 -0.3), and body 30.4 is shown as the whole degree 30.
    w.teammates.push_back(seen_player(vorn::LEFT, keeper));
    w.teammates.back().setCard(vorn::YELLOW);
    Seen nameless;
    nameless.pos = Vector2D(-5.5, 2.25);
    w.teammates.push_back(seen_player(vorn::LEFT, nameless));

    // seen three cycles ago, then its position and body heard now
    Seen tackler;
    tackler.unum = 4;
    tackler.pos = Vector2D(-20.5, 10.25);
    tackler.vel = Vector2D(0.1, 0.1);
    tackler.face = true;
    tackler.body = 100.6;
    tackler.tackle = true;
    w.opponents.push_back(seen_player(vorn::RIGHT, tackler));
    for (int i = 0; i < 3; ++i) {
        // Three updates age every count to 3. The heard position and body then replace the seen
        // ones, so the item shows -19.88 11.11 with bd -45 and a position count of 1.
        w.opponents.back().update();
    }
    w.opponents.back().updateByHear(vorn::RIGHT, 4, false, Vector2D(-19.876, 11.111), -45.4,
                                    -1.0);
    Seen far;
    far.pos = Vector2D(40.0, 0.0);
    w.opponents.push_back(seen_player(vorn::RIGHT, far));

    Seen numbered;
    numbered.unum = 6;
    numbered.pos = Vector2D(0.004, -0.006);
    numbered.kicked = true;
    numbered.tackle = true;
    // The record shows t and no k for this player flagged both kicked and tackling. Position
    // 0.004, -0.006 rounds to 0 -0.01.
    w.unknown.push_back(seen_player(vorn::NEUTRAL, numbered));
    Seen runner;
    runner.pos = Vector2D(33.333, -22.222);
    runner.vel = Vector2D(-0.46, 0.07);  // moving fast enough to give the body direction
    // The direction of (-0.46, 0.07) is about 171.3 degrees, written as bd 171 even though the
    // face count is 1000.
    w.unknown.push_back(seen_player(vorn::NEUTRAL, runner));

    // The say item lists each block's label in brackets, then the composed text in braces:
    // "[Ball][Pass:5] {abc}".
    w.say_text = "abc";
    w.say_blocks.push_back(
        std::make_unique<vorn::BallMessage>(Vector2D(1.0, 2.0), Vector2D(0.0, 0.0)));
    w.say_blocks.push_back(std::make_unique<vorn::PassMessage>(
        5, Vector2D(10.0, 0.0), Vector2D(1.0, 2.0), Vector2D(0.0, 0.0)));

    // Hearing at the record's own time is what lets the hear item appear; its content is whatever
    // printDebug writes.
    w.audio.setBall(3, Vector2D(1.0, 1.0), Vector2D(0.0, 0.0), w.time);
    std::ostringstream heard;
    w.audio.printDebug(heard);
    ASSERT_FALSE(heard.str().empty());

    DebugClient client;
    const std::string path = openFile(client);
    client.setTarget(9);
    // The target point keeps its full digits (1.23456), while shape coordinates are rounded to
    // three decimals: 2.0006 becomes 2.001 and 9.87654 becomes 9.877.
    client.setTarget(Vector2D(1.23456, -7.5));
    client.addMessage("Pass");
    // The message format takes printf-style arguments. Messages are joined with a "/" after each
    // one, giving "Pass/Shoot 3/".
    client.addMessage("Shoot %d", 3);
    client.addLine(Vector2D(1.0004, 2.0006), Vector2D(3.0, 4.0));
    client.addTriangle(Vector2D(0.0, 0.0), Vector2D(-1.2346, 0.5), Vector2D(2.0, -3.00049));
    // The rectangle is given as left, top, width and height, and recorded by its corners: -1.5 + 3
    // = 1.5 and -2.25 + 4.5 = 2.25.
    client.addRectangle(Rect2D(-1.5, -2.25, 3.0, 4.5));
    client.addCircle(Vector2D(0.1234, 5.0), 9.87654);
    client.writeAll(w.snapshot());

    const std::string expected =
        HEAD + "102)"
        " (s l 7 -9.42 5.33 0.08 -0.04 45.1 -30 (c \"2 2 0y\"))"
        " (b 3.46 -7.89 1.23 0.57 (c \"g1r2v3\"))"
        " (t 9 12.34 -6.79 (bd 30) (c \"G:u0p0v0(0.3 -0.3)f0ky\"))"
        " (ut -5.5 2.25 (c \"p0v1000f1000\"))"
        " (o 4 -19.88 11.11 (bd -45) (c \"u3p1v3(0.1 0.1)f3t\"))"
        " (uo 40 0 (c \"p0v1000f1000\"))"
        " (u 6 0 -0.01 (c \"u0p0v1000f1000t\"))"
        " (u 33.33 -22.22 (bd 171) (c \"p0v0(-0.5 0.1)f1000\"))"
        " (say \"[Ball][Pass:5] {abc}\")"
        " (hear " + heard.str() + ")"
        " (target-teammate 9)"
        " (target-point 1.23456 -7.5)"
        " (message \"Pass/Shoot 3/\")"
        " (line 1 2.001 3 4)"
        " (tri 0 0 -1.235 0.5 2 -3)"
        " (rect -1.5 -2.25 1.5 2.25)"
        " (circle 0.123 5 9.877))";
    // The file frames the record with a step line and wraps it in "%% debug [" and "]".
    EXPECT_EQ(file_text(path), "%% step 102\n%% debug [" + expected + "]\n");
}

TEST_F(DebugClientTest, DatagramIsTheRecordWithItsNul)
{
    LoopbackPeer server;
    ASSERT_TRUE(server.ok());
    DebugClient client;
    {
        StreamCapture out(std::cout);
        // A successful connect prints nothing to standard output.
        client.connect("127.0.0.1", server.port());
        EXPECT_EQ(out.text(), "");
    }
    World w;
    client.addMessage("Pass");
    client.addCircle(Vector2D(1.0, 2.0), 3.0);
    client.writeAll(w.snapshot());

    LoopbackPeer::Datagram d;
    ASSERT_TRUE(server.receive(&d));
    const std::string record = HEAD + "5) (message \"Pass/\") (circle 1 2 3))";
    // The datagram carries the bare record, without the file's framing, plus one terminating NUL
    // byte.
    EXPECT_EQ(d.bytes, record + std::string(1, '\0'));

    // the items were cleared: the next record holds the summary alone
    w.time = GameTime(6, 0);
    // Messages and shapes are dropped after each write, so this record holds only the time.
    client.writeAll(w.snapshot());
    ASSERT_TRUE(server.receive(&d));
    EXPECT_EQ(d.bytes, HEAD + "6))" + std::string(1, '\0'));
    // quiet confirms that no third datagram came.
    EXPECT_TRUE(server.quiet());
}

TEST_F(DebugClientTest, StoppedClockRecordsGoToTheServerOnly)
{
    LoopbackPeer server;
    ASSERT_TRUE(server.ok());
    DebugClient client;
    client.connect("127.0.0.1", server.port());
    const std::string path = openFile(client);

    World w;
    w.time = GameTime(0, 0);
    client.writeAll(w.snapshot());
    // Two records at cycle 0 with the clock stopped at counts 1 and 2.
    for (long stopped = 1; stopped <= 2; ++stopped) {
        w.time = GameTime(0, stopped);
        client.writeAll(w.snapshot());
    }
    w.time = GameTime(1, 0);
    client.writeAll(w.snapshot());

    LoopbackPeer::Datagram d;
    int datagrams = 0;
    while (server.receive(&d, 200)) {
        ++datagrams;
    }
    // All four writes reach the server, but the file below holds only steps 0 and 1. Records at a
    // stopped count go out only as datagrams.
    EXPECT_EQ(datagrams, 4);
    EXPECT_EQ(file_text(path), "%% step 0\n%% debug [" + HEAD + "0))]\n"
                               "%% step 1\n%% debug [" + HEAD + "1))]\n");
}

TEST_F(DebugClientTest, ItemsAddedWhileOffAreIgnoredButTargetsStay)
{
    DebugClient client;
    World w;
    client.addMessage("early");
    client.addLine(Vector2D(0.0, 0.0), Vector2D(1.0, 1.0));
    client.addTriangle(Vector2D(0.0, 0.0), Vector2D(1.0, 0.0), Vector2D(0.0, 1.0));
    client.addRectangle(Rect2D(0.0, 0.0, 1.0, 1.0));
    client.addCircle(Vector2D(0.0, 0.0), 1.0);
    client.setTarget(3);
    client.setTarget(Vector2D(-1.0, 2.5));
    // With no file open and no server connected, the client keeps nothing of the messages or
    // shapes, but it does keep both targets.
    client.writeAll(w.snapshot());  // off: nothing written, nothing cleared

    const std::string path = openFile(client);
    client.writeAll(w.snapshot());
    // The targets kept from before the open appear in the first record written after it.
    EXPECT_EQ(last_debug_record(path), HEAD + "5) (target-teammate 3) (target-point -1 2.5))");

    client.writeAll(w.snapshot());
    // Targets are cleared once written, like the other items.
    EXPECT_EQ(last_debug_record(path), HEAD + "5))");
}

TEST_F(DebugClientTest, EachShapeKindHoldsFiftyPerCycle)
{
    DebugClient client;
    const std::string path = openFile(client);
    World w;
    const auto add_all = [&client](int n) {
        for (int i = 0; i < n; ++i) {
            const Vector2D p(i, -i);
            client.addLine(p, Vector2D(0.0, 0.0));
            client.addTriangle(Triangle2D(p, p, p));
            client.addRectangle(Rect2D(i, i, 1.0, 1.0));
            client.addCircle(Circle2D(p, 1.0));
        }
    };
    const auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };

    // The second cycle shows that the limit of 50 starts over after each write.
    for (int cycle = 0; cycle < 2; ++cycle) {
        add_all(51);
        client.writeAll(w.snapshot());
        const std::string record = last_debug_record(path);
        // Counting with the leading space and parenthesis keeps one kind's name from matching
        // inside another item.
        for (const char* kind : {" (line ", " (tri ", " (rect ", " (circle "}) {
            EXPECT_EQ(count(record, kind), 50) << kind << " in cycle " << cycle;
        }
        // the 51st of each kind is the one dropped
        EXPECT_EQ(record.find(" (circle 50 -50 1)"), std::string::npos);
        EXPECT_NE(record.find(" (circle 49 -49 1)"), std::string::npos);
    }
}

TEST_F(DebugClientTest, BallItemFollowsItsCountThresholds)
{
    struct Case {
        int pos_count;
        int vel_count;
        std::string item;
    };
    // A position count of 10 or more drops the whole ball item. A velocity count of 10 or more
    // drops only the velocity, as in {9, 10}. The 0 passed as the second count shows as r0.
    const Case cases[] = {
        {0, 0, " (b 1.5 -2 0.25 -0.5 (c \"g0r0v0\"))"},
        {9, 9, " (b 1.5 -2 0.25 -0.5 (c \"g9r0v9\"))"},
        {9, 10, " (b 1.5 -2 (c \"g9r0v10\"))"},
        {10, 0, ""},
        {1000, 1000, ""},
    };
    DebugClient client;
    const std::string path = openFile(client);
    for (const Case& c : cases) {
        World w;
        w.ball.updateByCollision(Vector2D(1.5, -2.0), c.pos_count, Vector2D(1.0, 1.0), 0,
                                 Vector2D(0.25, -0.5), c.vel_count);
        client.writeAll(w.snapshot());
        EXPECT_EQ(last_debug_record(path), HEAD + "5)" + c.item + ")")
            << "pos count " << c.pos_count << ", vel count " << c.vel_count;
    }
}

TEST_F(DebugClientTest, SayAndHearItemsNeedTextAndCurrentTime)
{
    DebugClient client;
    const std::string path = openFile(client);

    World w;
    // blocks without a composed text (none of them fitted): no say item
    w.say_blocks.push_back(
        std::make_unique<vorn::BallMessage>(Vector2D(1.0, 2.0), Vector2D(0.0, 0.0)));
    // Heard at cycle 4 while the world is at 5, so there is no hear item. With say_text empty,
    // there is no say item either.
    w.audio.setBall(3, Vector2D(1.0, 1.0), Vector2D(0.0, 0.0), GameTime(4, 0));
    client.writeAll(w.snapshot());
    EXPECT_EQ(last_debug_record(path), HEAD + "5))");

    // heard in the same cycle but at another stopped count is not the current time either
    w.audio.setBall(3, Vector2D(1.0, 1.0), Vector2D(0.0, 0.0), GameTime(5, 1));
    client.writeAll(w.snapshot());
    EXPECT_EQ(last_debug_record(path), HEAD + "5))");

    w.say_text = "b";
    w.audio.setBall(3, Vector2D(1.0, 1.0), Vector2D(0.0, 0.0), w.time);
    std::ostringstream heard;
    w.audio.printDebug(heard);
    client.writeAll(w.snapshot());
    // Both conditions now hold: the text is set and the hearing time equals w.time.
    EXPECT_EQ(last_debug_record(path),
              HEAD + "5) (say \"[Ball] {b}\") (hear " + heard.str() + "))");
}

TEST_F(DebugClientTest, AgentItemNeedsAValidPositionAndNamesTheSide)
{
    DebugClient client;
    const std::string path = openFile(client);
    ActionEffector effector(nullptr);
    vorn::FullstateSensor::PlayerT me;
    me.side_ = vorn::RIGHT;
    me.unum_ = 11;
    me.pos_ = Vector2D(1.0, -1.0);
    me.vel_ = Vector2D(0.0, 0.0);
    me.body_ = -90.0;
    me.neck_ = 0.0;
    me.effort_ = 1.0;
    me.recovery_ = 1.0;

    World w;
    w.side = vorn::RIGHT;
    w.self.init(vorn::RIGHT, 11, false);
    client.writeAll(w.snapshot());  // position never seen
    EXPECT_EQ(last_debug_record(path), HEAD + "5))");

    w.self.updateAfterFullstate(me, effector, GameTime(5, 0));
    client.writeAll(w.snapshot());
    // A right-side agent is tagged r. Its body -90 and neck 0 come from the fullstate, and the
    // velocity of 0 0 comes through unchanged.
    EXPECT_EQ(last_debug_record(path), HEAD + "5) (s r 11 1 -1 0 0 -90 0 (c \"0 0 0\")))");
}

TEST_F(DebugClientTest, LongMessagesAreCutAndAnOversizedRecordIsReportedOnce)
{
    LoopbackPeer server;
    ASSERT_TRUE(server.ok());
    DebugClient client;
    client.connect("127.0.0.1", server.port());
    const std::string path = openFile(client);
    World w;

    // Three texts of 40000 characters each: every message is cut to MESSAGE_BUFFER_SIZE - 1
    // characters, and the joined record is still too long to send.
    const std::string long_text(40000, 'a');
    for (int i = 0; i < 3; ++i) {
        client.addMessage("%s", long_text.c_str());
    }
    testing::internal::CaptureStderr();  // the socket's system error line too
    client.writeAll(w.snapshot());
    const std::string err = testing::internal::GetCapturedStderr();
    // The socket reports sendto with the peer's address first, and then DebugClient adds exactly
    // one line of its own.
    EXPECT_EQ(err.rfind("sendto: ", 0), 0u) << err;
    EXPECT_NE(err.find(" [127.0.0.1:" + std::to_string(server.port()) + "]\n"), std::string::npos)
        << err;
    EXPECT_EQ(err.substr(err.find('\n') + 1), "debug server send error\n");
    const std::string cut(DebugClient::MESSAGE_BUFFER_SIZE - 1, 'a');
    EXPECT_EQ(last_debug_record(path),
              HEAD + "5) (message \"" + cut + "/" + cut + "/" + cut + "/\"))");
    EXPECT_TRUE(server.quiet());

    // the next record goes out again
    client.addMessage("ok");
    client.writeAll(w.snapshot());
    LoopbackPeer::Datagram d;
    ASSERT_TRUE(server.receive(&d));
    EXPECT_EQ(d.bytes, HEAD + "5) (message \"ok/\"))" + std::string(1, '\0'));
}

TEST_F(DebugClientTest, FileNameJoinsDirectoryTeamAndNumber)
{
    // the name shows in the report of a file that cannot be opened
    const std::string missing = M_dir + "/no-such-folder";
    // With or without a trailing slash, the reported name has exactly one slash between the folder
    // and the file.
    for (const std::string& dir : {missing, missing + "/"}) {
        DebugClient client;
        StreamCapture err(std::cerr);
        EXPECT_FALSE(client.open(dir, "TEAM", 11));
        EXPECT_NE(err.text().find("[" + missing + "/TEAM-11.dcl]"), std::string::npos)
            << dir << ": " << err.text();
    }

    {
        DebugClient client;
        const std::string path = M_dir + "/TEAM-11.dcl";
        M_files.push_back(path);
        ASSERT_TRUE(client.open(M_dir + "/", "TEAM", 11));
        EXPECT_EQ(::access(path.c_str(), F_OK), 0);
    }

    // an empty directory means the working directory
    const std::string team = "vorn_dcl_cwd_" + std::to_string(::getpid());
    DebugClient client;
    // The team name includes the process id, so the file created in the working directory does not
    // collide with other runs.
    ASSERT_TRUE(client.open("", team, 3));
    const std::string here = team + "-3.dcl";
    EXPECT_EQ(::access(here.c_str(), F_OK), 0);
    // The client is closed before the file is removed.
    client.close();
    std::remove(here.c_str());
}

TEST_F(DebugClientTest, ReopeningTruncatesTheFile)
{
    DebugClient client;
    const std::string path = openFile(client);
    World w;
    client.writeAll(w.snapshot());
    ASSERT_FALSE(file_text(path).empty());
    // Opening the same file again empties it, so only the record for cycle 8 remains.
    ASSERT_TRUE(client.open(M_dir, "NORVEL", 7));
    EXPECT_EQ(file_text(path), "");
    w.time = GameTime(8, 0);
    client.writeAll(w.snapshot());
    EXPECT_EQ(file_text(path), "%% step 8\n%% debug [" + HEAD + "8))]\n");
}

TEST_F(DebugClientTest, UnopenableFileIsReportedByNameAndLeavesTheClientOff)
{
    DebugClient client;
    const std::string dir = M_dir + "/no-such-folder";
    StreamCapture err(std::cerr);
    EXPECT_FALSE(client.open(dir, "NORVEL", 7));
    // The report names the full path it tried to open, on one line of standard error.
    EXPECT_EQ(err.text(), "***ERROR*** DebugClient::open() failed to open the record file [" + dir +
                              "/NORVEL-7.dcl]\n");

    // still off: adding is ignored, so a file opened later shows none of it
    client.addMessage("lost");
    const std::string path = openFile(client);
    World w;
    client.writeAll(w.snapshot());
    EXPECT_EQ(last_debug_record(path), HEAD + "5))");
}

TEST_F(DebugClientTest, UnreachableServerIsReportedAndTheFileGoesOn)
{
    DebugClient client;
    const std::string path = openFile(client);
    // a label longer than 63 characters fails inside the resolver without a network query
    const std::string host = std::string(70, 'a') + ".invalid";
    {
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);  // the socket's own error lines
        // The resolver rejects a label of 70 characters, so connect fails without a network query
        // and prints the host and port to standard output.
        client.connect(host, 6032);
        EXPECT_EQ(out.text(),
                  "cannot connect to the debug server host=[" + host + "] port=[6032]\n");
    }
    World w;
    client.addMessage("still here");
    StreamCapture err(std::cerr);
    client.writeAll(w.snapshot());
    // Since the connect failed, no socket is used, so there is no send error, and the file still
    // gets the message.
    EXPECT_EQ(err.text(), "");  // nothing is sent, so no send error
    EXPECT_EQ(last_debug_record(path), HEAD + "5) (message \"still here/\"))");
}

TEST_F(DebugClientTest, UnreachableServerAloneLeavesTheClientOff)
{
    LoopbackPeer server;
    ASSERT_TRUE(server.ok());
    DebugClient client;
    {
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        client.connect(std::string(70, 'a') + ".invalid", 6032);
    }
    // The failed connect left the client off, so this message is dropped and does not appear in
    // the later record.
    client.addMessage("lost");
    client.connect("127.0.0.1", server.port());
    World w;
    client.writeAll(w.snapshot());
    LoopbackPeer::Datagram d;
    ASSERT_TRUE(server.receive(&d));
    EXPECT_EQ(d.bytes, HEAD + "5))" + std::string(1, '\0'));
}

TEST_F(DebugClientTest, CloseFlushesAndTurnsTheClientOff)
{
    LoopbackPeer server;
    ASSERT_TRUE(server.ok());
    DebugClient client;
    client.connect("127.0.0.1", server.port());
    const std::string path = openFile(client);
    World w;
    client.writeAll(w.snapshot());
    LoopbackPeer::Datagram d;
    ASSERT_TRUE(server.receive(&d));

    // Close flushes the file, so its text is complete right after the call.
    client.close();
    const std::string closed = file_text(path);
    EXPECT_EQ(closed, "%% step 5\n%% debug [" + HEAD + "5))]\n");
    client.addMessage("after");
    // After close, the client writes to neither the server nor the file.
    client.writeAll(w.snapshot());
    EXPECT_TRUE(server.quiet());
    EXPECT_EQ(file_text(path), closed);
}

TEST_F(DebugClientTest, WorldModelAndEffectorFeedTheRecord)
{
    vorn::WorldModel world;
    ASSERT_TRUE(world.initTeamInfo("NORVEL", vorn::RIGHT, 7, false));
    const auto audio = std::make_shared<AudioMemory>();
    world.setAudioMemory(audio);
    ActionEffector effector(nullptr);

    DebugClient client;
    const std::string path = openFile(client);
    // Before any sensor update, the world model's time is cycle -1.
    client.writeAll(world, effector);  // nothing heard yet, nothing seen
    EXPECT_EQ(last_debug_record(path), HEAD + "-1))");

    // what the shared memory heard at the model's time is in the next record
    audio->setBall(2, Vector2D(1.0, 1.0), Vector2D(0.0, 0.0), world.time());
    std::ostringstream heard;
    audio->printDebug(heard);
    client.addMessage("Pass");
    client.writeAll(world, effector);
    EXPECT_EQ(file_text(path), "%% step -1\n%% debug [" + HEAD + "-1))]\n"
                               "%% step -1\n%% debug [" + HEAD + "-1) (hear " + heard.str() +
                                   ") (message \"Pass/\"))]\n");
}


TEST_F(DebugClientTest, RecordSummarisesTheWorldModelsField)
{
    using vorn::WorldModelTestAccess;
    vorn::WorldModel world;
    ASSERT_TRUE(world.initTeamInfo("NORVEL", vorn::RIGHT, 7, false));
    WorldModelTestAccess::placeSelf(world, Vector2D(10.004, -3.3), GameTime(42, 0));
    WorldModelTestAccess::placeBall(world, Vector2D(0.0, 0.0));
    WorldModelTestAccess::addPlayer(world, vorn::RIGHT, 3, Vector2D(5.0, 5.0), 2);
    // The agent is on the right side, so the right-side players appear as teammates (t) and the
    // left-side one, marked goalie, as an opponent (o with G:). Self x 10.004 rounds to 10.
    WorldModelTestAccess::addPlayer(world, vorn::LEFT, 8, Vector2D(-20.0, 1.5), 0, true);
    WorldModelTestAccess::addPlayer(world, vorn::RIGHT, 2, Vector2D(-1.0, 0.0), 0);
    WorldModelTestAccess::addPlayer(world, vorn::NEUTRAL, -1, Vector2D(30.0, -10.0), 1);
    ActionEffector effector(nullptr);

    DebugClient client;
    const std::string path = openFile(client);
    client.writeAll(world, effector);
    EXPECT_EQ(file_text(path),
              "%% step 42\n%% debug [" + HEAD + "42)"
              " (s r 7 10 -3.3 0 0 0 0 (c \"0 0 0\"))"
              " (b 0 0 0 0 (c \"g0r0v0\"))"
              " (t 3 5 5 (c \"u2p2v1000f1000\"))"
              " (t 2 -1 0 (c \"u0p0v1000f1000\"))"
              " (o 8 -20 1.5 (c \"G:u0p0v1000f1000\"))"
              " (u 30 -10 (c \"p1v1000f1000\")))]\n");
}

TEST_F(DebugClientTest, SayItemShowsTheBlocksAndTextOfTheCommandMessage)
{
    vorn_test::TestPlayerAgent agent;  // never connects: its world model and effector are used
    // the agent's model and effector are written only by its dispatch; the test stands in
    vorn::WorldModel& world = const_cast<vorn::WorldModel&>(agent.world());
    ActionEffector& effector = const_cast<ActionEffector&>(agent.effector());
    {
        StreamCapture err(std::cerr);
        ASSERT_TRUE(world.initTeamInfo("NORVEL", vorn::LEFT, 7, false));
    }
    vorn::WorldModelTestAccess::placeSelf(world, Vector2D(0.0, 0.0), GameTime(20, 0));

    auto wait = std::make_unique<vorn::WaitRequestMessage>();
    // The label is taken before the message is moved into the effector, which owns it afterwards.
    const std::string label = vorn_test::debug_label(*wait);
    effector.addSayMessage(std::move(wait));
    effector.setTurn(0.0);
    {
        StreamCapture err(std::cerr);
        std::ostringstream message;
        // makeCommand composes the say text "w" that the record shows in braces after the block's
        // label. Its error output is captured so it does not reach the test log.
        effector.makeCommand(message);
        ASSERT_NE(message.str().find("(say \"w\")"), std::string::npos) << message.str();
    }

    DebugClient client;
    const std::string path = openFile(client);
    client.writeAll(agent.world(), agent.effector());
    EXPECT_EQ(last_debug_record(path),
              HEAD + "20) (s l 7 0 0 0 0 0 0 (c \"0 0 0\")) (say \"" + label + " {w}\"))");
}

}  // namespace
