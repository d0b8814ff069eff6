// The team's thirteen formation files in data/formations, read the way the player's strategy
// reads them and queried over a grid of ball positions covering the pitch.

#include <vorn/formation/formation.h>
#include <vorn/formation/formation_dt.h>
#include <vorn/formation/formation_static.h>

#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::Formation;
using vorn::Vector2D;

const std::string DIR = VORN_FORMATION_DIR;

const std::vector<std::string> FILES = {
    "before-kick-off.conf",
    "normal-formation.conf",
    "defense-formation.conf",
    "offense-formation.conf",
    "goal-kick-opp.conf",
    "goal-kick-our.conf",
    "goalie-catch-opp.conf",
    "goalie-catch-our.conf",
    "kickin-our-formation.conf",
    "setplay-opp-formation.conf",
    "setplay-our-formation.conf",
    "indirect-freekick-opp-formation.conf",
    "indirect-freekick-our-formation.conf",
};

// The formations of the opponents' free kicks, kick-ins, corners, kick-off and indirect free
// kicks, in which every player keeps the rules' distance from the ball; in an indirect free kick
// a defender may stand on our goal line instead.
const std::set<std::string> THEIR_FREE_KICKS = {
    "setplay-opp-formation.conf",
    "indirect-freekick-opp-formation.conf",
};
const std::string THEIR_INDIRECT_FREE_KICK = "indirect-freekick-opp-formation.conf";

// The roles the strategy registers.
const std::set<std::string> ROLE_NAMES = {
    "Sample",        "Goalie",        "CenterBack",     "SideBack",
    "DefensiveHalf", "OffensiveHalf", "SideHalf",       "SideForward",
    "CenterForward", "KeepawayKeeper", "KeepawayTaker",
};

constexpr double PITCH_HALF_LENGTH = 52.5;
constexpr double PITCH_HALF_WIDTH = 34.0;
constexpr double CENTER_CIRCLE_R = 9.15;
constexpr double PENALTY_AREA_LINE_X = 36.0;
constexpr double PENALTY_AREA_HALF_WIDTH = 20.16;
// From this ball x up the whole team has room to stand goal-side of the ball, and the places
// keep the rules' distance for every ball position; nearer our goal line they keep it at the
// samples' ball positions (SamplesKeepTheDistanceInTheirFreeKicks).
constexpr double ROOM_BEHIND_BALL_X = -PENALTY_AREA_LINE_X + 3.0;

struct Loaded {
    Formation::Ptr formation;  // empty when the type is unknown or reading failed
    std::string reports;
};

// As the strategy does: the header's second word names the kind, the stream is rewound and the
// new formation reads all of it.
Loaded read_as_strategy(const std::string& file)
{
    static const std::map<std::string, std::function<Formation::Ptr()>> kinds = {
        { vorn::FormationStatic::name(), &vorn::FormationStatic::create },
        { vorn::FormationDT::name(), &vorn::FormationDT::create },
    };

    Loaded result;
    std::ifstream is(DIR + "/" + file);
    if (!is) {
        result.reports = "cannot open " + DIR + "/" + file;
        return result;
    }
    std::string tag, type;
    is >> tag >> type;
    is.clear();
    is.seekg(0);
    const auto kind = kinds.find(type);
    if (kind == kinds.end()) {
        result.reports = "unknown formation type [" + type + "]";
        return result;
    }
    Formation::Ptr f = kind->second();
    vorn_test::StreamCapture capture(std::cerr);
    if (f->read(is)) {
        result.formation = f;
    }
    result.reports = capture.text();
    return result;
}

const std::map<std::string, Loaded>& loaded()
{
    static const std::map<std::string, Loaded> all = [] {
        std::map<std::string, Loaded> m;
        for (const std::string& file : FILES) {
            m[file] = read_as_strategy(file);
        }
        return m;
    }();
    return all;
}

Formation::Ptr formation_of(const std::string& file)
{
    return loaded().at(file).formation;
}

std::vector<Vector2D> ball_grid()
{
    std::vector<Vector2D> grid;
    for (int i = 0; i <= 70; ++i) {
        for (int j = 0; j <= 40; ++j) {
            grid.emplace_back(-PITCH_HALF_LENGTH + 1.5 * i, -PITCH_HALF_WIDTH + 1.7 * j);
        }
    }
    return grid;
}

std::string text(const Vector2D& p)
{
    std::ostringstream os;
    os << '(' << p.x << ", " << p.y << ')';
    return os.str();
}

// Counts the violations of one rule and keeps the first for the failure message.
class Violations {
public:
    void add(const std::string& what)
    {
        if (M_count++ == 0) {
            M_first = what;
        }
    }
    int count() const { return M_count; }
    const std::string& first() const { return M_first; }

private:
    int M_count = 0;
    std::string M_first;
};

// The player whose places mirror those of unum across the x axis: itself for a centre player,
// the mirrored or mirroring player for a pair, 0 for a side player nobody mirrors.
int mirror_partner(const Formation& f, const int unum)
{
    if (f.isCenterType(unum)) {
        return unum;
    }
    if (f.isSymmetryType(unum)) {
        return f.getSymmetryNumber(unum);
    }
    for (int other = 1; other <= 11; ++other) {
        if (f.getSymmetryNumber(other) == unum) {
            return other;
        }
    }
    return 0;
}

class TeamFormationFile : public ::testing::TestWithParam<std::string> {};

TEST_P(TeamFormationFile, ReadsAsTheStrategyReadsIt)
{
    const Loaded& l = loaded().at(GetParam());
    ASSERT_TRUE(l.formation) << l.reports;
    EXPECT_EQ(l.reports.find("ERROR"), std::string::npos) << l.reports;
}

TEST_P(TeamFormationFile, NamesOnlyRegisteredRoles)
{
    const Formation::Ptr f = formation_of(GetParam());
    ASSERT_TRUE(f);
    for (int unum = 1; unum <= 11; ++unum) {
        EXPECT_EQ(ROLE_NAMES.count(f->getRoleName(unum)), 1u)
            << "player " << unum << " [" << f->getRoleName(unum) << "]";
    }
}

TEST_P(TeamFormationFile, PlacesOverTheBallGrid)
{
    const std::string file = GetParam();
    const Formation::Ptr f = formation_of(file);
    ASSERT_TRUE(f);
    const bool static_kind = f->methodName() == vorn::FormationStatic::name();
    const bool their_free_kick = THEIR_FREE_KICKS.count(file) > 0;
    const bool goal_line_allowed = file == THEIR_INDIRECT_FREE_KICK;

    Violations outside, crowded, unmirrored, near_ball, in_their_area;
    std::vector<Vector2D> pos, mirrored;
    for (const Vector2D& ball : ball_grid()) {
        f->getPositions(ball, pos);
        f->getPositions(Vector2D(ball.x, -ball.y), mirrored);
        ASSERT_EQ(pos.size(), 11u);
        ASSERT_EQ(mirrored.size(), 11u);
        const std::string at = " ball " + text(ball);
        const bool room_behind_ball = ball.x >= ROOM_BEHIND_BALL_X;

        for (int i = 0; i < 11; ++i) {
            const Vector2D& p = pos[i];
            if (!p.isValid() || std::fabs(p.x) > PITCH_HALF_LENGTH
                || std::fabs(p.y) > PITCH_HALF_WIDTH) {
                outside.add("player " + std::to_string(i + 1) + " at " + text(p) + at);
            }
            for (int j = i + 1; j < 11; ++j) {
                if (p.dist(pos[j]) < 1.0) {
                    crowded.add("players " + std::to_string(i + 1) + " and "
                                + std::to_string(j + 1) + " at " + text(p) + at);
                }
            }
            const bool on_goal_line = p.x <= -PITCH_HALF_LENGTH + 1.0e-6;
            if (their_free_kick && room_behind_ball && p.dist(ball) < CENTER_CIRCLE_R
                && !(goal_line_allowed && on_goal_line)) {
                near_ball.add("player " + std::to_string(i + 1) + " at " + text(p) + at);
            }
            if (file == "goal-kick-opp.conf" && p.x > PENALTY_AREA_LINE_X
                && std::fabs(p.y) < PENALTY_AREA_HALF_WIDTH) {
                in_their_area.add("player " + std::to_string(i + 1) + " at " + text(p) + at);
            }

            const Vector2D reflected(p.x, -p.y);
            bool found = false;
            if (static_kind) {
                // The static format has no mirror roles: some player of the same role stands
                // at the mirrored place.
                for (int k = 0; k < 11; ++k) {
                    found = found
                        || (f->getRoleName(k + 1) == f->getRoleName(i + 1)
                            && mirrored[k].dist(reflected) < 1.0e-6);
                }
            } else {
                const int partner = mirror_partner(*f, i + 1);
                found = partner == 0 || mirrored[partner - 1].dist(reflected) < 1.0e-3;
            }
            if (!found) {
                unmirrored.add("player " + std::to_string(i + 1) + " at " + text(p) + at);
            }
        }
    }
    EXPECT_EQ(outside.count(), 0) << "outside the pitch: " << outside.first();
    EXPECT_EQ(crowded.count(), 0) << "closer than 1 m: " << crowded.first();
    EXPECT_EQ(unmirrored.count(), 0) << "not mirrored: " << unmirrored.first();
    EXPECT_EQ(near_ball.count(), 0) << "inside the ball circle: " << near_ball.first();
    EXPECT_EQ(in_their_area.count(), 0) << "in their penalty area: " << in_their_area.first();
}

std::string file_label(const ::testing::TestParamInfo<std::string>& info)
{
    std::string label;
    for (const char c : info.param.substr(0, info.param.find('.'))) {
        label += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return label;
}

INSTANTIATE_TEST_SUITE_P(AllFiles, TeamFormationFile, ::testing::ValuesIn(FILES), file_label);

// Coinciding ball positions would be dropped from the triangulation.
TEST(TeamFormationFiles, DelaunaySamplesHaveDistinctBallPositions)
{
    for (const std::string& file : FILES) {
        const Formation::Ptr f = formation_of(file);
        ASSERT_TRUE(f) << file;
        if (f->methodName() != vorn::FormationDT::name()) {
            continue;
        }
        ASSERT_TRUE(f->samples()) << file;
        const auto& samples = f->samples()->dataCont();
        EXPECT_GE(samples.size(), 3u) << file;
        for (auto a = samples.begin(); a != samples.end(); ++a) {
            for (auto b = std::next(a); b != samples.end(); ++b) {
                EXPECT_GE(a->ball_.dist(b->ball_), 0.5) << file << ": samples " << a->index_
                                                        << " and " << b->index_ << " at "
                                                        << text(a->ball_);
            }
        }
    }
}

TEST(TeamFormationFiles, SamplesKeepTheDistanceInTheirFreeKicks)
{
    for (const std::string& file : THEIR_FREE_KICKS) {
        const Formation::Ptr f = formation_of(file);
        ASSERT_TRUE(f) << file;
        ASSERT_TRUE(f->samples()) << file;
        for (const auto& sample : f->samples()->dataCont()) {
            ASSERT_EQ(sample.players_.size(), 11u);
            for (int i = 0; i < 11; ++i) {
                const Vector2D& p = sample.players_[i];
                const bool on_goal_line = p.x <= -PITCH_HALF_LENGTH + 1.0e-6;
                if (file == THEIR_INDIRECT_FREE_KICK && on_goal_line) {
                    continue;
                }
                EXPECT_GE(p.dist(sample.ball_), CENTER_CIRCLE_R)
                    << file << ": sample " << sample.index_ << " player " << i + 1 << " at "
                    << text(p) << " ball " << text(sample.ball_);
            }
        }
    }
}

TEST(TeamFormationFiles, OneGoalieNumberInEveryFile)
{
    int goalie = 0;
    for (const std::string& file : FILES) {
        const Formation::Ptr f = formation_of(file);
        ASSERT_TRUE(f) << file;
        std::vector<int> goalies;
        for (int unum = 1; unum <= 11; ++unum) {
            const std::string role = f->getRoleName(unum);
            if (role == "Goalie" || role == "Savior") {
                goalies.push_back(unum);
            }
        }
        ASSERT_EQ(goalies.size(), 1u) << file;
        if (goalie == 0) {
            goalie = goalies.front();
        }
        EXPECT_EQ(goalies.front(), goalie) << file;
    }
}

// One file serves both sides: every place must be legal for the side that does not kick off
// too, in its own half and outside the centre circle.
TEST(TeamFormationFiles, BeforeKickOffPlacesAreLegalForAKickOff)
{
    const Formation::Ptr f = formation_of("before-kick-off.conf");
    ASSERT_TRUE(f);
    Violations illegal;
    std::vector<Vector2D> pos;
    for (const Vector2D& ball : ball_grid()) {
        f->getPositions(ball, pos);
        ASSERT_EQ(pos.size(), 11u);
        for (int i = 0; i < 11; ++i) {
            if (!(pos[i].x < 0.0) || pos[i].r() <= CENTER_CIRCLE_R) {
                illegal.add("player " + std::to_string(i + 1) + " at " + text(pos[i])
                            + " ball " + text(ball));
            }
        }
    }
    EXPECT_EQ(illegal.count(), 0) << illegal.first();
}

}  // namespace
