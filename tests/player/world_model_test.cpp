// The world model's container: construction and team binding, the queries over a small field
// laid out by hand, the direction sectors and view record, and the setters for play modes,
// player types, cards and command effects.

#include <vorn/player/world_model.h>

#include <vorn/common/audio_memory.h>
#include <vorn/common/player_type_set.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/opponent_or_unknown_player_predicate.h>
#include <vorn/player/penalty_kick_state.h>

#include "support/scoped_params.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

using vorn::AbstractPlayerCont;
using vorn::AbstractPlayerObject;
using vorn::AngleDeg;
using vorn::GameMode;
using vorn::GameTime;
using vorn::PlayerObject;
using vorn::PlayerPredicate;
using vorn::Vector2D;
using vorn::ViewArea;
using vorn::WorldModel;
using vorn::WorldModelTestAccess;
using vorn_test::StreamCapture;

namespace {

// The time at which the fixture places the agent.
const GameTime T10(10, 0);
const double DEG = std::atan(1.0) / 45.0;  // radians per degree

//
// Construction and team binding
//

TEST(WorldModel, StartsWithNothingKnown)
{
    // A default model counts as valid and knows nothing yet. Our side is NEUTRAL while theirSide()
    // reports LEFT. Most times start at -1, but the fullstate time and the set-play start time
    // start at 0.
    const WorldModel wm;

    EXPECT_TRUE(wm.isValid());
    EXPECT_EQ(wm.ourSide(), vorn::NEUTRAL);
    EXPECT_EQ(wm.theirSide(), vorn::LEFT);
    EXPECT_TRUE(wm.teamName().empty());
    EXPECT_TRUE(wm.opponentTeamName().empty());
    EXPECT_EQ(wm.time(), GameTime(-1, 0));
    EXPECT_EQ(wm.senseBodyTime(), GameTime(-1, 0));
    EXPECT_EQ(wm.seeTime(), GameTime(-1, 0));
    EXPECT_EQ(wm.trainingTime(), GameTime(-1, 0));
    EXPECT_EQ(wm.fullstateTime(), GameTime(0, 0));
    EXPECT_EQ(wm.lastSetPlayStartTime(), GameTime(0, 0));
    EXPECT_EQ(wm.setplayCount(), 0);
    EXPECT_EQ(wm.gameMode().type(), GameMode::BeforeKickOff);
    EXPECT_EQ(wm.ourGoalieUnum(), -1);
    EXPECT_EQ(wm.theirGoalieUnum(), -1);
    EXPECT_EQ(wm.lastKickerSide(), vorn::NEUTRAL);
    EXPECT_FALSE(wm.existKickableTeammate());
    EXPECT_FALSE(wm.existKickableOpponent());
    EXPECT_EQ(wm.offsideLineX(), 0.0);
    EXPECT_EQ(wm.theirDefenseLineCount(), 0);

    EXPECT_TRUE(wm.teammates().empty());
    EXPECT_TRUE(wm.allPlayers().empty());
    // Uniform numbers -1 and 12 are included, so both ends of the range outside 1..11 are checked
    // as well.
    for (int unum = -1; unum <= 12; ++unum) {
        EXPECT_EQ(wm.ourPlayer(unum), nullptr) << unum;
        EXPECT_EQ(wm.theirPlayer(unum), nullptr) << unum;
        EXPECT_EQ(wm.ourCard(unum), vorn::NO_CARD) << unum;
        EXPECT_EQ(wm.theirCard(unum), vorn::NO_CARD) << unum;
    }

    // The view record is full size from the start. Each entry has width -1 and an invalid origin.
    ASSERT_EQ(wm.viewAreaCont().size(), static_cast<std::size_t>(WorldModel::MAX_RECORD));
    for (const ViewArea& area : wm.viewAreaCont()) {
        EXPECT_EQ(area.viewWidth(), -1.0);
        EXPECT_FALSE(area.origin().isValid());
    }
    for (int sector = 0; sector < WorldModel::DIR_CONF_DIVS; ++sector) {
        // The centre of each 5-degree sector, e.g. -177.5 for sector 0. Every sector starts at
        // count 1000.
        const double dir = -180.0 + 5.0 * sector + 2.5;
        EXPECT_EQ(wm.dirCount(AngleDeg(dir)), 1000) << dir;
    }
    EXPECT_EQ(wm.penaltyKickState().onfieldSide(), vorn::NEUTRAL);
}

TEST(WorldModel, InitTeamInfoBindsTeamSideAndAgent)
{
    WorldModel wm;
    // Binding as goalie also makes the agent's number the known goalie number of our team.
    ASSERT_TRUE(wm.initTeamInfo("NORVEL_base", vorn::RIGHT, 1, true));

    EXPECT_EQ(wm.teamName(), "NORVEL_base");
    EXPECT_EQ(wm.ourSide(), vorn::RIGHT);
    EXPECT_EQ(wm.theirSide(), vorn::LEFT);
    EXPECT_EQ(wm.self().side(), vorn::RIGHT);
    EXPECT_EQ(wm.self().unum(), 1);
    EXPECT_TRUE(wm.self().goalie());
    EXPECT_EQ(wm.self().type(), 0);
    EXPECT_EQ(wm.ourGoalieUnum(), 1);
    // After binding, every player type id on both sides is 0.
    for (int unum = 1; unum <= 11; ++unum) {
        EXPECT_EQ(wm.ourPlayerTypeId(unum), 0);
        EXPECT_EQ(wm.theirPlayerTypeId(unum), 0);
    }

    WorldModel field_player;
    ASSERT_TRUE(field_player.initTeamInfo("NORVEL_base", vorn::LEFT, 9, false));
    // A field player leaves our goalie number unknown (-1), and the opposite side is RIGHT.
    EXPECT_EQ(field_player.ourGoalieUnum(), -1);
    EXPECT_EQ(field_player.theirSide(), vorn::RIGHT);
}

TEST(WorldModel, InitTeamInfoRefusesANumberOutsideTheTeam)
{
    // Numbers outside 1..11 are refused with an "***ERROR***" line. Neither the team name nor the
    // side is set.
    for (const int unum : { 0, 12, -1, INT_MAX }) {
        WorldModel wm;
        StreamCapture err(std::cerr);
        EXPECT_FALSE(wm.initTeamInfo("NORVEL_base", vorn::LEFT, unum, false)) << unum;
        EXPECT_NE(err.text().find("***ERROR***"), std::string::npos) << unum;
        EXPECT_TRUE(wm.teamName().empty());
        EXPECT_EQ(wm.ourSide(), vorn::NEUTRAL);
    }
}

TEST(WorldModel, AudioMemoryIsReplacedButNeverEmptied)
{
    WorldModel wm;
    const auto memory = std::make_shared<vorn::AudioMemory>();
    wm.setAudioMemory(memory);
    EXPECT_EQ(&wm.audioMemory(), memory.get());

    StreamCapture err(std::cerr);
    // A null memory is refused with an error, and the previous memory stays in place. Binding
    // still succeeds afterwards.
    wm.setAudioMemory(nullptr);
    EXPECT_EQ(&wm.audioMemory(), memory.get());
    EXPECT_NE(err.text().find("***ERROR***"), std::string::npos);
    EXPECT_TRUE(wm.initTeamInfo("NORVEL_base", vorn::LEFT, 3, false));
}

TEST(WorldModel, PlayerTypesFallBackForUnknownNumbersAndIds)
{
    const vorn_test::ScopedParams params;  // the default type alone
    WorldModel wm;
    ASSERT_TRUE(wm.initTeamInfo("NORVEL_base", vorn::LEFT, 7, false));
    const vorn::PlayerTypeSet& types = vorn::PlayerTypeSet::i();
    const int missing_id = 6;
    // Id 6 must be absent from the type map for the fallback checks below to mean anything.
    ASSERT_EQ(types.playerTypeMap().count(missing_id), 0u);

    EXPECT_EQ(wm.ourPlayerType(3), types.get(0));
    EXPECT_EQ(wm.theirPlayerType(3), types.get(0));
    // For numbers outside 1..11, our type is type 0 and their type is the type for -1. Our stored
    // id reads -1.
    for (const int unum : { 0, 12, -5 }) {
        EXPECT_EQ(wm.ourPlayerType(unum), types.get(0)) << unum;
        EXPECT_EQ(wm.theirPlayerType(unum), types.get(-1)) << unum;
        EXPECT_EQ(wm.ourPlayerTypeId(unum), -1) << unum;
    }

    // An id the type set does not hold: ours fall back to the default type, theirs to the
    // stand-by type for unknown players.
    StreamCapture err(std::cerr);
    wm.setOurPlayerType(3, missing_id);
    wm.setTheirPlayerType(3, missing_id);
    // The unknown id is stored even though no type with that id exists.
    EXPECT_EQ(wm.ourPlayerTypeId(3), missing_id);
    EXPECT_EQ(wm.ourPlayerType(3), types.get(0));
    EXPECT_EQ(wm.theirPlayerType(3), types.get(-1));
    // Setting id -1 on their side also gives the type for -1.
    wm.setTheirPlayerType(3, -1);
    EXPECT_EQ(wm.theirPlayerType(3), types.get(-1));
}

//
// Queries over a hand-built field
//

// Our side LEFT, the agent number 7 at (0, 0), the ball at (10, 0).
//   teammates: goalie 1 at (1, 1) count 0; 9 at (2, -2) count 6; 8 at (-4, 0) count 0, a
//              ghost; 4 at (3, 4) count 2; one without number at (12, 0) count 0.
//   opponents: 3 at (8, 1) count 0; 6 at (6, -3) count 3; goalie 1 at (50, 0) count 0.
//   unknown side: one without number at (4, 0) count 1; number 11 at (30, 10) count 0.
class WorldModelField : public vorn_test::ServerParamFixture {
public:
    // Pointers to the players that addPlayer returns. Query results are compared against them by
    // identity.
    WorldModel wm;
    PlayerObject* goalie1 = nullptr;
    PlayerObject* mate9 = nullptr;
    PlayerObject* mate8 = nullptr;
    PlayerObject* mate4 = nullptr;
    PlayerObject* mate_unknown = nullptr;
    PlayerObject* opp3 = nullptr;
    PlayerObject* opp6 = nullptr;
    PlayerObject* opp_goalie = nullptr;
    PlayerObject* unknown = nullptr;
    PlayerObject* unknown11 = nullptr;

protected:
    void SetUp() override
    {
        ServerParamFixture::SetUp();
        // A failed ASSERT stops SetUp, so no test body runs on an unbound model.
        ASSERT_TRUE(wm.initTeamInfo("NORVEL_base", vorn::LEFT, 7, false));
        WorldModelTestAccess::placeSelf(wm, Vector2D(0.0, 0.0), T10);
        WorldModelTestAccess::placeBall(wm, Vector2D(10.0, 0.0));

        using A = WorldModelTestAccess;
        goalie1 = &A::addPlayer(wm, vorn::LEFT, 1, Vector2D(1.0, 1.0), 0, true);
        mate9 = &A::addPlayer(wm, vorn::LEFT, 9, Vector2D(2.0, -2.0), 6);
        mate8 = &A::addPlayer(wm, vorn::LEFT, 8, Vector2D(-4.0, 0.0), 0);
        // The ghost flag excludes this teammate from the nearest-to-self and region queries.
        // Nearest-to-point still returns it, as NearestToAPoint shows.
        mate8->setGhost();
        mate4 = &A::addPlayer(wm, vorn::LEFT, 4, Vector2D(3.0, 4.0), 2);
        mate_unknown = &A::addPlayer(wm, vorn::LEFT, -1, Vector2D(12.0, 0.0), 0);
        opp3 = &A::addPlayer(wm, vorn::RIGHT, 3, Vector2D(8.0, 1.0), 0);
        opp6 = &A::addPlayer(wm, vorn::RIGHT, 6, Vector2D(6.0, -3.0), 3);
        opp_goalie = &A::addPlayer(wm, vorn::RIGHT, 1, Vector2D(50.0, 0.0), 0, true);
        // A player of unknown side is counted as an opponent by the opponent queries below.
        unknown = &A::addPlayer(wm, vorn::NEUTRAL, -1, Vector2D(4.0, 0.0), 1);
        unknown11 = &A::addPlayer(wm, vorn::NEUTRAL, 11, Vector2D(30.0, 10.0), 0);
        // The queries below read the views built here, so this call comes after the last
        // addPlayer.
        A::buildViews(wm);
    }
};

TEST_F(WorldModelField, NearestToSelfAndBallFollowThresholdGoalieAndGhost)
{
    struct Case {
        const char* name;
        // Pointer to a member query taking a count threshold and a goalie flag.
        const PlayerObject* (WorldModel::*query)(int, bool) const;
        int count_thr;
        bool with_goalie;
        PlayerObject* WorldModelField::*expected;  // null member: no player
    };
    // Traced from the layout. With threshold 10 the goalie at √2 is nearest. Without the goalie, 9
    // at √8 is nearest. Threshold 5 drops 9 (count 6) and the ghost 8, leaving 4 at 5. Threshold 1
    // keeps only count-0 players, and the one left is the unnumbered mate at 12. To the ball at
    // (10, 0), that mate is 2 away.
    const Case cases[] = {
        { "mate self, goalie nearest", &WorldModel::getTeammateNearestToSelf, 10, true,
          &WorldModelField::goalie1 },
        { "mate self, goalie skipped", &WorldModel::getTeammateNearestToSelf, 10, false,
          &WorldModelField::mate9 },
        { "mate self, count 6 out, ghost skipped", &WorldModel::getTeammateNearestToSelf, 5,
          false, &WorldModelField::mate4 },
        { "mate self, only count 0", &WorldModel::getTeammateNearestToSelf, 1, false,
          &WorldModelField::mate_unknown },
        { "mate self, nothing below 0", &WorldModel::getTeammateNearestToSelf, -1, true, nullptr },
        { "mate ball", &WorldModel::getTeammateNearestToBall, 0, true,
          &WorldModelField::mate_unknown },
        { "mate ball, count 2 in", &WorldModel::getTeammateNearestToBall, 2, true,
          &WorldModelField::mate_unknown },
        { "opp self, count 0", &WorldModel::getOpponentNearestToSelf, 0, true,
          &WorldModelField::opp3 },
        { "opp self, unknown side counts", &WorldModel::getOpponentNearestToSelf, 1, true,
          &WorldModelField::unknown },
        { "opp ball", &WorldModel::getOpponentNearestToBall, 0, true, &WorldModelField::opp3 },
        { "opp ball, goalie far away", &WorldModel::getOpponentNearestToBall, 0, false,
          &WorldModelField::opp3 },
    };
    for (const Case& c : cases) {
        // A null member pointer stands for the expectation that no player qualifies.
        const PlayerObject* expected = c.expected ? this->*c.expected : nullptr;
        EXPECT_EQ((wm.*c.query)(c.count_thr, c.with_goalie), expected) << c.name;
    }

    EXPECT_DOUBLE_EQ(wm.getDistTeammateNearestToSelf(10, true), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(wm.getDistTeammateNearestToSelf(5, false), 5.0);
    EXPECT_DOUBLE_EQ(wm.getDistTeammateNearestToBall(0, true), 2.0);
    EXPECT_DOUBLE_EQ(wm.getDistOpponentNearestToSelf(1, true), 4.0);
    EXPECT_DOUBLE_EQ(wm.getDistOpponentNearestToBall(0, true), std::sqrt(5.0));
    // When no player passes the threshold, the distance getters return 65535.
    EXPECT_EQ(wm.getDistTeammateNearestToSelf(-1, true), 65535.0);
    EXPECT_EQ(wm.getDistOpponentNearestToBall(-1, true), 65535.0);
}

TEST_F(WorldModelField, FirstPlayerTakesTheListAsItIsOrdered)
{
    // Any list of player pointers, in its own order: a ghost, a goalie, then counts 3 and 0.
    const vorn::PlayerPtrCont players = { mate8, goalie1, opp6, opp3 };
    struct Case {
        int count_thr;
        bool with_goalie;
        PlayerObject* WorldModelField::*expected;  // null member: no player
    };
    // The first player in list order is taken if it is not a ghost, is a goalie only when goalies
    // are allowed, and has a count no higher than the threshold.
    const Case cases[] = {
        { 10, true, &WorldModelField::goalie1 },  // the ghost is passed over
        { 10, false, &WorldModelField::opp6 },
        { 3, false, &WorldModelField::opp6 },     // a count equal to the threshold is taken
        { 2, false, &WorldModelField::opp3 },
        { -1, true, nullptr },
    };
    for (const Case& c : cases) {
        const PlayerObject* expected = c.expected ? this->*c.expected : nullptr;
        EXPECT_EQ(WorldModel::getFirstPlayer(players, c.count_thr, c.with_goalie), expected)
            << c.count_thr << ' ' << c.with_goalie;
    }
    // An empty list gives null.
    EXPECT_EQ(WorldModel::getFirstPlayer(vorn::PlayerPtrCont(), 10, true), nullptr);
}

TEST_F(WorldModelField, NearestToAPoint)
{
    double dist = -1.0;
    // 4 at (3, 4) is 0.5 from (3, 3.5).
    EXPECT_EQ(wm.getTeammateNearestTo(Vector2D(3.0, 3.5), 10, &dist), mate4);
    EXPECT_DOUBLE_EQ(dist, 0.5);

    // Number 4 is out at count 1; ghosts still count here.
    EXPECT_EQ(wm.getTeammateNearestTo(Vector2D(3.0, 3.5), 1, &dist), goalie1);
    EXPECT_DOUBLE_EQ(dist, std::hypot(2.0, 2.5));
    EXPECT_EQ(wm.getTeammateNearestTo(Vector2D(-4.0, 0.5), 0, nullptr), mate8);

    // Equal distances keep the one nearer to the agent (earlier in the view).
    EXPECT_EQ(wm.getTeammateNearestTo(Vector2D(7.5, 2.0), 10, nullptr), mate4);

    // At threshold 5 the unknown-side player at (4, 0) is 0.2 away. At threshold 0 it is out, and
    // so is 6 (count 3), which leaves 3.
    EXPECT_EQ(wm.getOpponentNearestTo(Vector2D(4.2, 0.0), 5, &dist), unknown);
    EXPECT_NEAR(dist, 0.2, 1e-12);
    EXPECT_EQ(wm.getOpponentNearestTo(Vector2D(4.2, 0.0), 0, nullptr), opp3);
    // 3 at (8, 1) is exactly 3 from (8, 4).
    EXPECT_DOUBLE_EQ(wm.getDistOpponentNearestTo(Vector2D(8.0, 4.0), 0), 3.0);

    // Nothing within 200 m, nothing within the threshold, no usable point: no player, and
    // the distance output is left alone.
    dist = -1.0;
    EXPECT_EQ(wm.getTeammateNearestTo(Vector2D(250.0, 0.0), 10, &dist), nullptr);
    EXPECT_EQ(wm.getOpponentNearestTo(Vector2D(0.0, 0.0), -1, &dist), nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(wm.getTeammateNearestTo(Vector2D(nan, 0.0), 10, &dist), nullptr);
    EXPECT_EQ(wm.getOpponentNearestTo(Vector2D::INVALIDATED, 10, &dist), nullptr);
    EXPECT_EQ(dist, -1.0);
    EXPECT_EQ(wm.getDistTeammateNearestTo(Vector2D(250.0, 0.0), 10), 65535.0);
    EXPECT_EQ(wm.getDistOpponentNearestTo(Vector2D(8.0, 1.0), -1), 65535.0);
}

TEST_F(WorldModelField, RegionsHoldPlayersWithinThresholdNotGhostsAndGoaliesOnRequest)
{
    // A unit circle on 4 at (3, 4) counts it at threshold 2 but not at 1. The goalie in the 0.5
    // circle counts only when goalies are allowed. The ghost 8 counts at no threshold.
    EXPECT_TRUE(wm.existTeammateIn(vorn::Circle2D(Vector2D(3.0, 4.0), 1.0), 2, true));
    EXPECT_FALSE(wm.existTeammateIn(vorn::Circle2D(Vector2D(3.0, 4.0), 1.0), 1, true));
    EXPECT_TRUE(wm.existTeammateIn(vorn::Circle2D(Vector2D(1.0, 1.0), 0.5), 0, true));
    EXPECT_FALSE(wm.existTeammateIn(vorn::Circle2D(Vector2D(1.0, 1.0), 0.5), 0, false));
    EXPECT_FALSE(wm.existTeammateIn(vorn::Circle2D(Vector2D(-4.0, 0.0), 1.0), 10, true));

    // A rectangle holding (4, 0), where the unknown-side player with count 1 stands.
    const vorn::Rect2D around_unknown(3.0, -1.0, 2.0, 2.0);
    EXPECT_TRUE(wm.existOpponentIn(around_unknown, 1, true));
    EXPECT_FALSE(wm.existOpponentIn(around_unknown, 0, true));
    // The opponent goalie at (50, 0) counts only when goalies are allowed.
    EXPECT_TRUE(wm.existOpponentIn(vorn::Circle2D(Vector2D(50.0, 0.0), 1.0), 0, true));
    EXPECT_FALSE(wm.existOpponentIn(vorn::Circle2D(Vector2D(50.0, 0.0), 1.0), 0, false));
}

// Bumps a shared counter in its destructor, so a test can see how many of these predicates have
// been deleted. Clones share the same counter.
class GoalieSelector : public PlayerPredicate {
public:
    explicit GoalieSelector(int* deleted) : M_deleted(deleted) { }
    ~GoalieSelector() override { ++*M_deleted; }
    bool operator()(const AbstractPlayerObject& p) const override { return p.goalie(); }
    PlayerPredicate* clone() const override { return new GoalieSelector(M_deleted); }

private:
    int* M_deleted;
};

TEST_F(WorldModelField, PredicateQueriesFollowAllPlayersAndOwnOnlyPlainPointers)
{
    // All players: the agent, teammates nearest to the ball first, then the others.
    const AbstractPlayerCont& all = wm.allPlayers();
    // Distances to the ball at (10, 0) give this order. Teammates: 2, then ≈ 8.06, ≈ 8.25, ≈ 9.06
    // and 14. Others: √5, 5, 6, ≈ 22.4 and 40.
    const AbstractPlayerCont expected_all = { &wm.self(), mate_unknown, mate4, mate9, goalie1,
                                              mate8, opp3, opp6, unknown, unknown11, opp_goalie };
    ASSERT_EQ(all, expected_all);

    int deleted = 0;
    // The model deletes a raw predicate after using it, so each call below raises the counter by
    // one.
    const AbstractPlayerCont goalies = wm.getPlayerCont(new GoalieSelector(&deleted));
    EXPECT_EQ(goalies, (AbstractPlayerCont{ goalie1, opp_goalie }));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(wm.countPlayer(new GoalieSelector(&deleted)), 2);
    EXPECT_EQ(deleted, 2);

    AbstractPlayerCont appended = { &wm.self() };
    wm.getPlayerCont(appended, new GoalieSelector(&deleted));
    EXPECT_EQ(appended, (AbstractPlayerCont{ &wm.self(), goalie1, opp_goalie }));
    EXPECT_EQ(deleted, 3);

    // The model keeps no copy of a shared predicate: use_count is back to 1 after all three calls.
    const std::shared_ptr<const PlayerPredicate> shared =
        std::make_shared<vorn::OpponentOrUnknownPlayerPredicate>(wm);
    EXPECT_EQ(wm.getPlayerCont(shared), wm.theirPlayers());
    // The five are 3, 6, the unknown-side player without a number, the unknown-side 11 and the
    // opponent goalie.
    EXPECT_EQ(wm.countPlayer(shared), 5);
    AbstractPlayerCont theirs;
    wm.getPlayerCont(theirs, shared);
    EXPECT_EQ(theirs.size(), 5u);
    EXPECT_EQ(shared.use_count(), 1);

    // A null raw pointer and an empty shared pointer both give an empty result and a count of 0.
    const PlayerPredicate* none = nullptr;
    EXPECT_TRUE(wm.getPlayerCont(none).empty());
    EXPECT_EQ(wm.countPlayer(none), 0);
    EXPECT_TRUE(wm.getPlayerCont(std::shared_ptr<const PlayerPredicate>()).empty());
    EXPECT_EQ(wm.countPlayer(std::shared_ptr<const PlayerPredicate>()), 0);
}

TEST_F(WorldModelField, PlayersByNumber)
{
    // Our number 7 is the agent itself. Their number 11 finds the unknown-side player carrying 11.
    EXPECT_EQ(wm.ourPlayer(7), &wm.self());
    EXPECT_EQ(wm.ourPlayer(4), mate4);
    EXPECT_EQ(wm.ourPlayer(8), mate8);
    EXPECT_EQ(wm.ourPlayer(2), nullptr);
    EXPECT_EQ(wm.theirPlayer(3), opp3);
    EXPECT_EQ(wm.theirPlayer(11), unknown11);
    EXPECT_EQ(wm.theirPlayer(7), nullptr);
    // INT_MIN and INT_MAX give null just like 0 and 12.
    for (const int unum : { 0, 12, -1, INT_MIN, INT_MAX }) {
        EXPECT_EQ(wm.ourPlayer(unum), nullptr) << unum;
        EXPECT_EQ(wm.theirPlayer(unum), nullptr) << unum;
    }

    EXPECT_EQ(wm.getOurGoalie(), goalie1);
    EXPECT_EQ(wm.getOpponentGoalie(), opp_goalie);
}

TEST(WorldModel, OurGoalieIsTheAgentOnlyWithoutAGoalieTeammate)
{
    WorldModel goalie;
    ASSERT_TRUE(goalie.initTeamInfo("NORVEL_base", vorn::LEFT, 1, true));
    // A goalie agent with no goalie teammate is its own team's goalie.
    EXPECT_EQ(goalie.getOurGoalie(), &goalie.self());
    EXPECT_EQ(goalie.getOpponentGoalie(), nullptr);

    WorldModel field_player;
    ASSERT_TRUE(field_player.initTeamInfo("NORVEL_base", vorn::LEFT, 5, false));
    WorldModelTestAccess::placeSelf(field_player, Vector2D(0.0, 0.0), T10);
    // A field player with no goalie teammate gets null. Adding the opponent goalie changes
    // nothing; only a teammate goalie is returned.
    EXPECT_EQ(field_player.getOurGoalie(), nullptr);
    WorldModelTestAccess::addPlayer(field_player, vorn::RIGHT, 1, Vector2D(50.0, 0.0), 0, true);
    const PlayerObject& mate =
        WorldModelTestAccess::addPlayer(field_player, vorn::LEFT, 1, Vector2D(-50.0, 0.0), 0, true);
    EXPECT_EQ(field_player.getOurGoalie(), &mate);
}

//
// Direction sectors and the view record
//

TEST(WorldModel, DirectionSectorIndex)
{
    // 72 sectors of 5 degrees each. -180 falls in sector 0 and 180 in sector 71. The boundaries
    // checked lie between -174.6 and -174.4 and between 0.0 and 0.6, so 0.0 falls in 35.
    EXPECT_EQ(WorldModel::dir_sector_index(-180.0), 0);
    EXPECT_EQ(WorldModel::dir_sector_index(-174.6), 0);
    EXPECT_EQ(WorldModel::dir_sector_index(-174.4), 1);
    EXPECT_EQ(WorldModel::dir_sector_index(0.0), 35);
    EXPECT_EQ(WorldModel::dir_sector_index(0.6), 36);
    EXPECT_EQ(WorldModel::dir_sector_index(180.0), 71);
    // NaN gives -1. Huge magnitudes give indices beyond 0..71 on either side rather than clamped
    // ones.
    EXPECT_EQ(WorldModel::dir_sector_index(std::numeric_limits<double>::quiet_NaN()), -1);
    EXPECT_GT(WorldModel::dir_sector_index(1e300), 71);
    EXPECT_LT(WorldModel::dir_sector_index(-1e300), 0);
}

class WorldModelSectors : public ::testing::Test {
protected:
    WorldModel wm;

    void SetUp() override
    {
        ASSERT_TRUE(wm.initTeamInfo("NORVEL_base", vorn::LEFT, 7, false));
        // each sector's count is its index, so the sums name the sectors read
        auto& counts = WorldModelTestAccess::dirCount(wm);
        for (int i = 0; i < WorldModel::DIR_CONF_DIVS; ++i) counts[i] = i;
    }
};

TEST_F(WorldModelSectors, RangeReadsTheSectorsItCovers)
{
    struct Case {
        double angle;
        double width;
        int sectors;
        int max;
        int sum;
    };
    const Case cases[] = {
        { 0.0, 5.0, 1, 35, 35 },           // only the sector holding the angle
        { 12.0, 3.0, 1, 38, 38 },
        { 0.0, 60.0, 12, 40, 414 },        // from -30: sectors 29..40
        { 180.0, 20.0, 4, 71, 210 },       // 170, 175, 180, -175: sectors 69, 70, 71, 0
        { 0.0, 360.0, 72, 70, 2485 },      // from -180: -180 and -175 share sector 0
        { -90.0, 7.5, 2, 18, 35 },         // from -93.75: sectors 17, 18
    };
    for (const Case& c : cases) {
        int max = -1, sum = -1, ave = -1;
        // ave is the integer division of sum by the sector count, e.g. 414 / 12 = 34.
        EXPECT_EQ(wm.dirRangeCount(AngleDeg(c.angle), c.width, &max, &sum, &ave), c.sectors)
            << c.angle << " " << c.width;
        EXPECT_EQ(max, c.max) << c.angle << " " << c.width;
        EXPECT_EQ(sum, c.sum) << c.angle << " " << c.width;
        EXPECT_EQ(ave, c.sum / c.sectors) << c.angle << " " << c.width;
    }
    // outputs are optional
    EXPECT_EQ(wm.dirRangeCount(AngleDeg(0.0), 60.0, nullptr, nullptr, nullptr), 12);
    // With counts equal to indices, -180 reads sector 0 and 180 reads sector 71.
    EXPECT_EQ(wm.dirCount(AngleDeg(-180.0)), 0);
    EXPECT_EQ(wm.dirCount(AngleDeg(180.0)), 71);
}

TEST_F(WorldModelSectors, InvalidWidthIsReportedAndTouchesNothing)
{
    // Widths that are zero, negative, above 360, NaN or infinite all return 1000, leave every
    // output untouched, and print one line naming the time and agent number.
    for (const double width : { 0.0, -5.0, 360.5, 400.0, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity() }) {
        StreamCapture err(std::cerr);
        int max = -1, sum = -2, ave = -3;
        EXPECT_EQ(wm.dirRangeCount(AngleDeg(0.0), width, &max, &sum, &ave), 1000) << width;
        EXPECT_EQ(max, -1);
        EXPECT_EQ(sum, -2);
        EXPECT_EQ(ave, -3);
        EXPECT_EQ(err.text(), "[-1, 0] 7: invalid dir range\n") << width;
    }
}

TEST_F(WorldModelSectors, ADirectionThatIsNoNumberReadsSectorZero)
{
    StreamCapture err(std::cerr);
    // NaN gives sector index -1. The lookup reports an overflow and reads sector 0, whose count
    // here is 0.
    EXPECT_EQ(wm.dirCount(AngleDeg(std::numeric_limits<double>::quiet_NaN())), 0);
    EXPECT_EQ(err.text(), "WorldModel::getDirConf. index over flow\n");
}

TEST(WorldModel, PointCountIsTheAgeOfTheNewestConeHoldingThePoint)
{
    WorldModel wm;
    ASSERT_TRUE(wm.initTeamInfo("NORVEL_base", vorn::LEFT, 7, false));
    vorn::ViewAreaCont& record = WorldModelTestAccess::viewAreaCont(wm);
    // Three cones in the record. Slot 0 is 120 degrees wide at the origin facing 0, at time 20.
    // Slot 3 is 60 degrees at the origin facing 180, at time 17. Slot 5 is 60 degrees at (20, 20)
    // facing 90, at time 15.
    record[0] = ViewArea(120.0, Vector2D(0.0, 0.0), AngleDeg(0.0), GameTime(20, 0));
    record[3] = ViewArea(60.0, Vector2D(0.0, 0.0), AngleDeg(180.0), GameTime(17, 0));
    record[5] = ViewArea(60.0, Vector2D(20.0, 20.0), AngleDeg(90.0), GameTime(15, 0));

    struct Case {
        Vector2D point;
        double dir_thr;
        int count;
    };
    // 55 degrees lies within the newest cone's half-width of 60, but a threshold of 10 moves it
    // outside. (-1, 1) is behind yet near enough to count 0. (-10, 1) lies only in the cone facing
    // back. (20, 40) lies ahead of the cone at (20, 20). (0, -40) and NaN lie in no cone, so they
    // give 1000.
    const Case cases[] = {
        { Vector2D(10.0, 0.0), 0.0, 0 },        // ahead of the newest cone
        { Vector2D(10.0, 10.0 * std::tan(55.0 * DEG)), 0.0, 0 },  // 55 degrees: inside
        { Vector2D(10.0, 10.0 * std::tan(55.0 * DEG)), 10.0, 1000 },  // narrowed out
        { Vector2D(-1.0, 1.0), 0.0, 0 },        // behind, but within the visible distance
        { Vector2D(-10.0, 1.0), 0.0, 3 },       // behind: only the cone looking back
        { Vector2D(20.0, 40.0), 0.0, 5 },
        { Vector2D(0.0, -40.0), 0.0, 1000 },    // never inside a cone
        { Vector2D(std::numeric_limits<double>::quiet_NaN(), 1.0), 0.0, 1000 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wm.getPointCount(c.point, c.dir_thr), c.count)
            << "(" << c.point.x << ", " << c.point.y << ") thr " << c.dir_thr;
    }
}

//
// Setters
//

class WorldModelSetters : public ::testing::Test {
protected:
    vorn_test::ScopedParams M_params;  // the default type alone, before the model
    WorldModel wm;

    void SetUp() override { ASSERT_TRUE(wm.initTeamInfo("NORVEL_base", vorn::LEFT, 7, false)); }

    // Parses the play-mode word at the given cycle and passes the result to the model, then checks
    // that the model took over both type and side.
    void mode(const char* word, const long cycle)
    {
        GameMode game_mode;
        ASSERT_TRUE(game_mode.update(word, GameTime(cycle, 0))) << word;
        wm.updateGameMode(game_mode, GameTime(cycle, 0));
        EXPECT_EQ(wm.gameMode().type(), game_mode.type()) << word;
        EXPECT_EQ(wm.gameMode().side(), game_mode.side()) << word;
    }
};

TEST_F(WorldModelSetters, SetPlayClockRestartsOnANewKindOfSetPlay)
{
    struct Step {
        const char* word;
        bool restarts;
    };
    // The set-play count is set to 5 before each step so that a restart shows as 0.
    const Step steps[] = {
        { "kick_in_l", true },
        { "play_on", false },
        { "offside_r", true },
        { "free_kick_l", false },             // the free kick of the offside continues it
        { "free_kick_l", true },              // a second free kick restarts it
        { "kick_in_r", true },
        { "free_kick_r", true },              // after a kick-in it restarts
        { "corner_kick_l", true },
        { "corner_kick_r", false },           // same kind for the other side
        { "foul_charge_l", true },
        { "free_kick_r", false },
        { "back_pass_r", true },
        { "free_kick_l", false },
        { "indirect_free_kick_l", true },
        { "free_kick_l", false },
        { "goal_kick_r", true },
        { "goal_kick_r", false },
    };
    long cycle = 100;
    for (const Step& s : steps) {
        ++cycle;
        // Resetting to 5 before each step makes a restart show as 0 and a continuation show as 5.
        WorldModelTestAccess::setSetplayCount(wm, 5);
        const GameTime start_before = wm.lastSetPlayStartTime();
        mode(s.word, cycle);
        if (s.restarts) {
            EXPECT_EQ(wm.setplayCount(), 0) << s.word;
            EXPECT_EQ(wm.lastSetPlayStartTime(), GameTime(cycle, 0)) << s.word;
        } else {
            EXPECT_EQ(wm.setplayCount(), 5) << s.word;
            EXPECT_EQ(wm.lastSetPlayStartTime(), start_before) << s.word;
        }
    }
}

TEST_F(WorldModelSetters, ShootOutModesGoToThePenaltyStateOnly)
{
    mode("kick_in_l", 50);
    WorldModelTestAccess::setSetplayCount(wm, 5);
    // A penalty setup leaves the set-play count and start time at their kick-in values. Only the
    // penalty state takes the time and the taker side.
    mode("penalty_setup_l", 60);
    EXPECT_EQ(wm.setplayCount(), 5);
    EXPECT_EQ(wm.lastSetPlayStartTime(), GameTime(50, 0));
    EXPECT_EQ(wm.penaltyKickState().time(), GameTime(60, 0));
    EXPECT_EQ(wm.penaltyKickState().currentTakerSide(), vorn::LEFT);

    wm.setPenaltyKickTaker(vorn::LEFT, 7);
    EXPECT_TRUE(wm.penaltyKickState().isKickTaker(vorn::LEFT, 7));
}

TEST_F(WorldModelSetters, OurPlayerTypeClearsTheCardAndRetypesTheAgent)
{
    wm.setCard(vorn::LEFT, 4, vorn::YELLOW);
    wm.setCard(vorn::LEFT, 7, vorn::RED);
    EXPECT_EQ(wm.ourCard(4), vorn::YELLOW);
    EXPECT_EQ(wm.self().card(), vorn::RED);

    // Setting one of our player types clears that player's card.
    wm.setOurPlayerType(4, 0);
    EXPECT_EQ(wm.ourPlayerTypeId(4), 0);
    EXPECT_EQ(wm.ourCard(4), vorn::NO_CARD);

    // An id the type set does not hold is stored, but the agent keeps its type.
    const int missing_id = 6;
    ASSERT_EQ(vorn::PlayerTypeSet::i().playerTypeMap().count(missing_id), 0u);
    StreamCapture err(std::cerr);
    // An unknown id is stored and the card cleared, but the agent keeps type 0 and an error line
    // is printed.
    wm.setOurPlayerType(7, missing_id);
    EXPECT_EQ(wm.ourPlayerTypeId(7), missing_id);
    EXPECT_EQ(wm.ourCard(7), vorn::NO_CARD);
    EXPECT_EQ(wm.self().type(), 0);
    EXPECT_EQ(err.text(), "NORVEL_base : 7WorldModel: Illega player type id??"
                          " player type param not found, id = 6\n");
}

TEST_F(WorldModelSetters, TheirPlayerTypeClearsTheCardOnlyOnAChangeFromAKnownId)
{
    struct Step {
        int id;
        bool clears;
    };
    const Step steps[] = {
        { 0, false },   // the stored id after start-up is 0: no change
        { 2, true },    // first change after start-up
        { 2, false },
        { 3, true },
        { -1, true },
        { 4, false },   // from unknown (-1)
        { 4, false },
    };
    for (const Step& s : steps) {
        // The card is reset to yellow before each step, so a clear shows as NO_CARD.
        wm.setCard(vorn::RIGHT, 5, vorn::YELLOW);
        wm.setTheirPlayerType(5, s.id);
        EXPECT_EQ(wm.theirPlayerTypeId(5), s.id);
        EXPECT_EQ(wm.theirCard(5), s.clears ? vorn::NO_CARD : vorn::YELLOW) << s.id;
    }
}

TEST_F(WorldModelSetters, IllegalNumbersAndSidesChangeNothing)
{
    struct Case {
        const char* name;
        void (*call)(WorldModel&);
        const char* line;
    };
    // Each illegal call prints one line prefixed with the team name and agent number. Afterwards
    // every type id stays 0 and every card stays NO_CARD.
    const Case cases[] = {
        { "our type 0", [](WorldModel& w) { w.setOurPlayerType(0, 1); },
          "NORVEL_base : 7 ***ERROR*** WorldModel:: setTeammatePlayerType  Illegal uniform number0\n" },
        { "their type 12", [](WorldModel& w) { w.setTheirPlayerType(12, 1); },
          "NORVEL_base : 7 ***ERROR*** WorldModel:: setOpponentPlayerType  Illegal uniform number12\n" },
        { "card 12", [](WorldModel& w) { w.setCard(vorn::LEFT, 12, vorn::RED); },
          "NORVEL_base : 7 ***ERROR*** (WorldModel::setCard)  Illegal uniform number12\n" },
        { "card -1", [](WorldModel& w) { w.setCard(vorn::RIGHT, -1, vorn::RED); },
          "NORVEL_base : 7 ***ERROR*** (WorldModel::setCard)  Illegal uniform number-1\n" },
        { "card neutral", [](WorldModel& w) { w.setCard(vorn::NEUTRAL, 3, vorn::RED); },
          "NORVEL_base : 7 ***ERROR*** (WorldModel::setCard)  Illegal side\n" },
    };
    for (const Case& c : cases) {
        StreamCapture err(std::cerr);
        c.call(wm);
        EXPECT_EQ(err.text(), c.line) << c.name;
        for (int unum = 1; unum <= 11; ++unum) {
            EXPECT_EQ(wm.ourPlayerTypeId(unum), 0) << c.name;
            EXPECT_EQ(wm.theirPlayerTypeId(unum), 0) << c.name;
            EXPECT_EQ(wm.ourCard(unum), vorn::NO_CARD) << c.name;
            EXPECT_EQ(wm.theirCard(unum), vorn::NO_CARD) << c.name;
        }
        EXPECT_EQ(wm.self().card(), vorn::NO_CARD) << c.name;
    }
}

TEST_F(WorldModelSetters, CardsGoToTheSideTheyAreShownTo)
{
    // RIGHT is their side here, so their number 7 is not the agent and our 7 keeps no card.
    wm.setCard(vorn::RIGHT, 7, vorn::RED);
    EXPECT_EQ(wm.theirCard(7), vorn::RED);
    EXPECT_EQ(wm.ourCard(7), vorn::NO_CARD);
    EXPECT_EQ(wm.self().card(), vorn::NO_CARD);

    wm.setCard(vorn::LEFT, 2, vorn::YELLOW);
    EXPECT_EQ(wm.ourCard(2), vorn::YELLOW);
    EXPECT_EQ(wm.self().card(), vorn::NO_CARD);
}

TEST_F(WorldModelSetters, TrainingTimeAndValidity)
{
    wm.setTrainingTime(GameTime(300, 2));
    EXPECT_EQ(wm.trainingTime(), GameTime(300, 2));
    wm.setValid(false);
    EXPECT_FALSE(wm.isValid());
}

TEST_F(WorldModelSetters, NoSupportCommandLeavesTheAgentAlone)
{
    // An effector built with null has no support commands. The agent keeps its default view, no
    // pointing target and no attention target.
    const vorn::ActionEffector effector(nullptr);
    wm.setCommandEffect(effector);
    EXPECT_EQ(wm.self().viewWidth(), vorn::ViewWidth::NORMAL);
    EXPECT_EQ(wm.self().viewQuality(), vorn::ViewQuality::HIGH);
    EXPECT_FALSE(wm.self().pointtoPos().isValid());
    EXPECT_EQ(wm.self().attentiontoSide(), vorn::NEUTRAL);
    EXPECT_EQ(wm.self().attentiontoUnum(), 0);
}

}  // namespace
