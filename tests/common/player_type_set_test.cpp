#include <vorn/common/player_type_set.h>

#include <vorn/common/player_param.h>
#include <vorn/common/server_param.h>

#include "support/fixture_lines.h"
#include "support/numeric_pairs.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::PlayerParam;
using vorn::PlayerType;
using vorn::PlayerTypeSet;
using vorn::ServerParam;
using vorn_test::StreamCapture;

// The set reads the process-wide server and player parameters: each test starts and ends with
// their defaults.
class PlayerTypeSetTest : public ::testing::Test {
protected:
    // Restoring on both ends keeps one test's parameter changes from reaching the next.
    void SetUp() override { restoreDefaults(); }
    void TearDown() override { restoreDefaults(); }

    static void restoreDefaults()
    {
        ServerParam::instance().setDefaultParam();
        // A default object's text form lists every value, so parsing it into the shared instance
        // returns each field to its default.
        ASSERT_TRUE(PlayerParam::instance().parse(PlayerParam().toStr().c_str(), 15.0));
    }

    static void setPlayerTypes(int count)
    {
        // A message with one pair changes only player_types.
        const std::string msg = "(player_param (player_types " + std::to_string(count) + "))";
        ASSERT_TRUE(PlayerParam::instance().parse(msg.c_str(), 15.0));
    }

    // Reports from the PlayerType constructor are held here, since callers of this helper check
    // only the set's own output.
    static PlayerType type(const std::string& msg)
    {
        StreamCapture capture(std::cerr);
        return PlayerType(msg.c_str(), 15.0);
    }
};

TEST_F(PlayerTypeSetTest, NewSetHoldsTheDefaultTypeAsStandIn)
{
    const PlayerTypeSet set;
    // A new set holds only the default type.
    ASSERT_EQ(set.playerTypeMap().size(), 1u);
    const PlayerType* def = set.get(vorn::Hetero_Default);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->id(), 0);
    EXPECT_DOUBLE_EQ(def->playerSpeedMax(), 1.2);

    const PlayerType* unknown = set.get(vorn::Hetero_Unknown);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->toStr(), def->toStr());

    StreamCapture capture(std::cerr);
    // Asking for an id the set does not hold gives nullptr and one line naming the id.
    EXPECT_EQ(set.get(5), nullptr);
    EXPECT_EQ(capture.text(), "PlayerTypeSet: get : player type id error 5\n");
}

TEST_F(PlayerTypeSetTest, RecordedGameFillsTheSetAndPicksTheFastestType)
{
    const std::string file = "server-capture-v15.txt";
    // Both parameter sets come from the same capture, so the default type built from them matches
    // the capture's type 0.
    ASSERT_TRUE(ServerParam::instance().parse(
        vorn_test::first_fixture_line(file, "(server_param ").c_str(), 15.0));
    ASSERT_TRUE(PlayerParam::instance().parse(
        vorn_test::first_fixture_line(file, "(player_param ").c_str(), 15.0));
    ASSERT_EQ(PlayerParam::i().playerTypes(), 18);

    PlayerTypeSet set;
    // Rebuilds type 0 from the server parameters that are now loaded.
    set.resetDefaultType();
    const auto lines = vorn_test::fixture_lines(file, "(player_type ");
    std::string errors;
    {
        StreamCapture capture(std::cerr);
        for (const std::string& line : lines) {
            // The capture's type 0 arrives while id 0 is already held, so the default entry stays.
            // The text comparison below still passes because that default entry reproduces the
            // capture's type 0 line.
            set.insert(PlayerType(line.c_str(), 15.0));
        }
        errors = capture.text();
    }
    EXPECT_EQ(errors, "");
    ASSERT_EQ(set.playerTypeMap().size(), 18u);
    // Each held type's text form must reproduce its message exactly.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_NE(set.get(static_cast<int>(i)), nullptr);
        EXPECT_EQ(set.get(static_cast<int>(i))->toStr(), lines[i]);
    }

    // The fastest by terminal speed min(100 dpr effort_max / (1 - decay), 1.05), worked out
    // from the messages: type 16 with 1.0270, ahead of type 0 (1.0) by more than 0.01.
    std::size_t fastest = 0;
    double best = -1.0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto v = vorn_test::numeric_pairs(lines[i]);
        const double speed = std::min(
            100.0 * v.at("dash_power_rate") * v.at("effort_max") / (1.0 - v.at("player_decay")),
            v.at("player_speed_max"));
        // A type takes the lead only when it is faster by more than 0.01, so near-ties go to the
        // lower index. For this capture that gives type 16.
        if (speed > best + 0.01) {
            best = speed;
            fastest = i;
        }
    }
    EXPECT_EQ(fastest, 16u);
    EXPECT_EQ(set.get(vorn::Hetero_Unknown)->id(), 16);
    EXPECT_NEAR(set.get(vorn::Hetero_Unknown)->realSpeedMax(), 1.027026, 1e-6);

    // A further type overflows the set.
    StreamCapture capture(std::cerr);
    // With 18 entries already held, this 19th type is refused with the overflow report.
    set.insert(type("(player_type (id 18)(player_decay 0.5))"));
    EXPECT_EQ(capture.text(), "# of player type over flow\n");
    EXPECT_EQ(set.playerTypeMap().size(), 18u);
}

TEST_F(PlayerTypeSetTest, ResetKeepsTheDefaultTypeInPlaceAndDropsTheOthers)
{
    // With player_types set to 3, the default type plus two inserts makes the set complete.
    setPlayerTypes(3);
    PlayerTypeSet set;
    const PlayerType* def = set.get(vorn::Hetero_Default);
    set.insert(type("(player_type (id 1)(player_speed_max 1.05)(player_decay 0.5))"));
    set.insert(type("(player_type (id 2)(player_speed_max 1.2)(dash_power_rate 0.01))"));
    ASSERT_EQ(set.playerTypeMap().size(), 3u);
    ASSERT_EQ(set.get(vorn::Hetero_Unknown)->id(), 2);  // complete: the fastest stands in

    ASSERT_TRUE(ServerParam::instance().parse("(server_param (player_decay 0.3))", 15.0));
    // After the server change, reset drops every entry except type 0 and rebuilds type 0 at the
    // same address.
    set.reset();
    EXPECT_EQ(set.playerTypeMap().size(), 1u);
    EXPECT_EQ(set.get(vorn::Hetero_Default), def);  // pointers to it stay valid
    EXPECT_DOUBLE_EQ(def->playerDecay(), 0.3);      // rebuilt from the server parameters
    EXPECT_EQ(set.get(vorn::Hetero_Unknown)->id(), vorn::Hetero_Default);
    EXPECT_DOUBLE_EQ(set.get(vorn::Hetero_Unknown)->playerDecay(), 0.3);
    {
        StreamCapture capture(std::cerr);
        // The failing lookup writes a report, which the capture keeps out of the test output.
        EXPECT_EQ(set.get(2), nullptr);
    }

    // Room for a full set again, without an overflow.
    StreamCapture capture(std::cerr);
    // After reset the count starts over, so two inserts fit again without an overflow report.
    set.insert(type("(player_type (id 1)(player_decay 0.45))"));
    set.insert(type("(player_type (id 2)(player_decay 0.5))"));
    EXPECT_EQ(capture.text(), "");
    ASSERT_EQ(set.playerTypeMap().size(), 3u);
    EXPECT_DOUBLE_EQ(set.get(1)->playerDecay(), 0.45);
}

TEST_F(PlayerTypeSetTest, HeldIdKeepsItsFirstEntry)
{
    PlayerTypeSet set;
    set.insert(type("(player_type (id 3)(player_decay 0.5))"));
    // The second insert for id 3 leaves the first entry in place, and the map holds the default
    // type plus id 3.
    set.insert(type("(player_type (id 3)(player_decay 0.3))"));
    EXPECT_EQ(set.playerTypeMap().size(), 2u);
    EXPECT_DOUBLE_EQ(set.get(3)->playerDecay(), 0.5);
}

TEST_F(PlayerTypeSetTest, UnreadableIdIsHeldUnderMinusOneAndCounts)
{
    setPlayerTypes(3);
    PlayerTypeSet set;
    std::string errors;
    {
        StreamCapture capture(std::cerr);
        // The unreadable id leaves the type with id -1, which is held under Hetero_Unknown and
        // counts toward player_types. The second message's id -4 also fails to read and maps to
        // -1, which is already held.
        set.insert(PlayerType("(player_type (idd)(player_decay 0.5))", 15.0));
        // a second one finds -1 held: neither the entry nor the count changes
        set.insert(PlayerType("(player_type (id -4)(player_decay 0.3))", 15.0));
        errors = capture.text();
    }
    EXPECT_EQ(errors,
              "PlayerType id read error. (player_type (idd)(player_decay 0.5))\n"
              "PlayerType id read error. (player_type (id -4)(player_decay 0.3))\n");
    ASSERT_EQ(set.playerTypeMap().size(), 2u);
    ASSERT_EQ(set.playerTypeMap().count(vorn::Hetero_Unknown), 1u);
    EXPECT_EQ(set.playerTypeMap().at(vorn::Hetero_Unknown).id(), vorn::Hetero_Unknown);
    // -1 still answers the stand-in, the default type while the set is incomplete
    EXPECT_EQ(set.get(vorn::Hetero_Unknown)->id(), vorn::Hetero_Default);

    // With it, one real type completes the set and the fastest type stands in.
    {
        StreamCapture capture(std::cerr);
        // The default type, the -1 entry and type 1 make three entries, equal to player_types, so
        // the set is complete and the faster type 1 stands in.
        set.insert(type("(player_type (id 1)(player_speed_max 1.2)(dash_power_rate 0.01))"));
        EXPECT_EQ(capture.text(), "");
    }
    ASSERT_EQ(set.playerTypeMap().size(), 3u);
    EXPECT_EQ(set.get(vorn::Hetero_Unknown)->id(), 1);

    StreamCapture capture(std::cerr);
    // A fourth entry exceeds player_types of 3.
    set.insert(type("(player_type (id 2)(player_decay 0.3))"));
    EXPECT_EQ(capture.text(), "# of player type over flow\n");
    EXPECT_EQ(set.playerTypeMap().size(), 3u);
}

TEST_F(PlayerTypeSetTest, StandInPrefersSpeedThenFewerCyclesThenSmallerId)
{
    // All reach 1.05: "quick" (dash_power_rate 0.007) in 3 dashes, "slow" (0.0065) in 4
    // (0.65, 0.91, 1.014, then the limit). The default type only reaches 1.0.
    const std::string quick = "(dash_power_rate 0.007)(player_speed_max 1.05)";
    const std::string slow = "(dash_power_rate 0.0065)(player_speed_max 1.05)";
    ASSERT_EQ(type("(player_type (id 1)" + quick + ")").cyclesToReachMaxSpeed(), 3);
    ASSERT_EQ(type("(player_type (id 1)" + slow + ")").cyclesToReachMaxSpeed(), 4);

    struct Case {
        std::string type1;
        std::string type2;
        int stand_in;
    };
    // The first two cases tie on speed, so fewer cycles decide. Identical types fall to the
    // smaller id, 1.
    const Case cases[] = {
        {quick, slow, 1},
        {slow, quick, 2},
        {quick, quick, 1},
        {"(player_decay 0.3)", slow, 2},  // 0.6 / 0.7 = 0.857 is slower than 1.05
    };
    setPlayerTypes(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type1 + " / " + c.type2);
        PlayerTypeSet set;
        set.insert(type("(player_type (id 2)" + c.type2 + ")"));
        // The default type plus one entry is 2, still below the player_types of 3.
        EXPECT_EQ(set.get(vorn::Hetero_Unknown)->id(), 0);  // not complete yet
        set.insert(type("(player_type (id 1)" + c.type1 + ")"));
        EXPECT_EQ(set.get(vorn::Hetero_Unknown)->id(), c.stand_in);
    }
}

TEST_F(PlayerTypeSetTest, NoPlayerTypesStillKeepsTheDefaultType)
{
    // A zero and a negative player_types are each tried.
    for (const int count : {0, -3}) {
        SCOPED_TRACE(count);
        setPlayerTypes(count);
        std::string errors;
        {
            StreamCapture capture(std::cerr);
            PlayerTypeSet set;
            // Even with no room for types, construction keeps the default type and writes nothing.
            ASSERT_EQ(set.playerTypeMap().size(), 1u);
            ASSERT_NE(set.get(vorn::Hetero_Default), nullptr);
            EXPECT_EQ(set.get(vorn::Hetero_Default)->id(), 0);
            EXPECT_EQ(set.get(vorn::Hetero_Unknown)->id(), 0);
            errors = capture.text();
        }
        EXPECT_EQ(errors, "");

        // Nothing beyond the default type finds room.
        PlayerTypeSet set;
        StreamCapture capture(std::cerr);
        // With no room, any insert beyond the default type overflows.
        set.insert(type("(player_type (id 1)(player_decay 0.5))"));
        EXPECT_EQ(capture.text(), "# of player type over flow\n");
        EXPECT_EQ(set.playerTypeMap().size(), 1u);
    }
}

TEST_F(PlayerTypeSetTest, ResetRebuildsTheDefaultTypeInPlace)
{
    setPlayerTypes(2);
    PlayerTypeSet set;
    set.insert(type("(player_type (id 1)(dash_power_rate 0.007)(player_speed_max 1.05))"));
    ASSERT_EQ(set.get(vorn::Hetero_Unknown)->id(), 1);
    // The pointer is taken before resetDefaultType so that in-place rebuilding can be checked.
    const PlayerType* def = set.get(0);

    ASSERT_TRUE(ServerParam::instance().parse("(server_param (player_speed_max 1.1))", 15.0));
    set.resetDefaultType();
    EXPECT_EQ(set.get(0), def);  // the same entry
    EXPECT_DOUBLE_EQ(def->playerSpeedMax(), 1.1);
    // The stand-in is the default type again.
    EXPECT_EQ(set.get(vorn::Hetero_Unknown)->id(), 0);
    EXPECT_DOUBLE_EQ(set.get(vorn::Hetero_Unknown)->playerSpeedMax(), 1.1);
}

TEST_F(PlayerTypeSetTest, PrintListsTheHeldTypes)
{
    PlayerTypeSet set;
    set.insert(type("(player_type (id 2)(player_decay 0.5))"));
    std::ostringstream expected;
    expected << "All Player Types: n";
    // The set prints a header, then each held type's own print, in ascending id.
    set.get(0)->print(expected);
    set.get(2)->print(expected);

    std::ostringstream os;
    set.print(os);
    EXPECT_EQ(os.str(), expected.str());
    EXPECT_EQ(os.str().rfind("All Player Types: nplayer_type id : 0\n", 0), 0u);
    EXPECT_NE(os.str().find("player_type id : 2\n  player_speed_max : 1.2\n"), std::string::npos);
}

TEST_F(PlayerTypeSetTest, InstanceIsOneObject)
{
    EXPECT_EQ(&PlayerTypeSet::instance(), &PlayerTypeSet::i());
    // The shared instance holds the default type too.
    ASSERT_NE(PlayerTypeSet::i().get(0), nullptr);
}

}  // namespace
