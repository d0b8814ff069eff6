// The team strategy: reading the formation files, the situation, the formation of each play
// mode, the home positions with their offside limit, the roles, the ball areas and the normal
// dash power.

#include <src/strategy.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/world_model.h>
#include <vorn/util/file_text.h>

#include "support/scoped_params.h"
#include "support/stream_capture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using vorn::GameMode;
using vorn::GameTime;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::WorldModel;
using vorn::WorldModelTestAccess;
using vorn_test::StreamCapture;

// VORN_FORMATION_DIR comes from the build; the tests read the team's formation files there, or
// copy them into a FormationDir.
const std::string DIR = VORN_FORMATION_DIR;

// The file names in the order of the strategy's formation slots.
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

// Reads the whole file into a string; a path that cannot be opened gives an empty string, because
// the stream's buffer then yields nothing.
std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A temporary directory holding copies of the team's formation files, some left out or
// replaced; removed with its files when the object goes.
class FormationDir {
public:
    // mkdtemp() replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
    // null-ended buffer. On failure M_path stays empty and the EXPECT reports it. All thirteen
    // files are then copied in, each through write() so that its name is recorded.
    FormationDir()
    {
        std::string pattern = testing::TempDir() + "vorn_strategy_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) != nullptr) M_path = name.data();
        EXPECT_FALSE(M_path.empty());
        // A file that DIR cannot provide reads as an empty string and is written as an empty copy.
        for (const std::string& f : FILES) write(f, read_file(DIR + "/" + f));
    }
    // Deletes only the recorded files and then the directory; rmdir() removes only an empty
    // directory, so anything else left inside keeps the directory in place.
    ~FormationDir()
    {
        for (const std::string& f : M_files) std::remove((M_path + "/" + f).c_str());
        ::rmdir(M_path.c_str());
    }
    // Copying is deleted so that a single object owns the directory and its removal.
    FormationDir(const FormationDir&) = delete;
    FormationDir& operator=(const FormationDir&) = delete;

    const std::string& path() const { return M_path; }
    // Creates or overwrites the file and records its name. A name written twice is recorded twice,
    // and the second deletion in the destructor simply fails.
    void write(const std::string& file, const std::string& text)
    {
        std::ofstream(M_path + "/" + file) << text;
        M_files.push_back(file);
    }
    // The name stays recorded, so the destructor's later attempt on it simply fails unless the
    // file was written again.
    void remove(const std::string& file) { std::remove((M_path + "/" + file).c_str()); }

private:
    // The created directory, or empty if mkdtemp() failed.
    std::string M_path;
    // Names to delete when the object goes, in write order, with duplicates allowed.
    std::vector<std::string> M_files;
};

// A world model of the left team's player 7, the ball at the centre spot, in the given referee
// mode at the given cycle. Teammate 8 and opponent 5 stand far off the pitch, so that
// their reach cycles are what reach() lays down as heard reports; player 7 itself stands at
// self_pos (far from the ball by default, so that it is slow).
struct Field {
    WorldModel wm;
    // The defaults give play_on at cycle 10 with the agent at (-45, 30). The offside line is set
    // to 52.5 last, so tests that never set it start with the line at the far end of the pitch.
    explicit Field(const std::string& mode = "play_on", const long cycle = 10,
                   const Vector2D& self_pos = Vector2D(-45.0, 30.0))
    {
        wm.initTeamInfo("vorn", vorn::LEFT, 7, false);
        WorldModelTestAccess::placeSelf(wm, self_pos, GameTime(cycle, 0));
        WorldModelTestAccess::placeBall(wm, Vector2D(0.0, 0.0));
        setMode(mode);
        WorldModelTestAccess::setOffsideLineX(wm, 52.5);
    }
    void setMode(const std::string& word)
    {
        // The mode word is taken at the world model's current time; a word the game mode refuses
        // fails the test.
        EXPECT_TRUE(WorldModelTestAccess::gameMode(wm).update(word, wm.time())) << word;
    }
    void setTime(const long cycle, const long stopped = 0)
    {
        // A new stopped count at the same cycle is a distinct game time, which
        // UpdateWorksOncePerGameTime relies on.
        WorldModelTestAccess::setTime(wm, GameTime(cycle, stopped));
    }
    // Lays out the reach cycles of the fastest teammate and opponent (once per field, after
    // the ball is placed); the agent's own is predicted from its place.
    void reach(const int teammate, const int opponent)
    {
        WorldModelTestAccess::addPlayer(wm, vorn::LEFT, 8, Vector2D(0.0, -100.0), 1);
        WorldModelTestAccess::addPlayer(wm, vorn::RIGHT, 5, Vector2D(0.0, 100.0), 1);
        wm.setOurPlayerType(8, 0);
        wm.setTheirPlayerType(5, 0);
        // The views are built before the intercept table is updated, and the heard cycles are
        // written after that update. The EXPECTs below therefore confirm that the fastest cycles
        // are exactly the ones given.
        WorldModelTestAccess::buildViews(wm);
        WorldModelTestAccess::updateInterceptTable(wm);
        vorn::InterceptTable& table = WorldModelTestAccess::interceptTable(wm);
        table.hearTeammate(8, teammate);
        table.hearOpponent(5, opponent);
        EXPECT_EQ(table.teammateReachCycle(), teammate);
        EXPECT_EQ(table.opponentReachCycle(), opponent);
    }
    // The agent's own prediction from its place, used to check cases where the agent might be the
    // fastest.
    int selfReach() const { return wm.interceptTable().selfReachCycle(); }
};

// A strategy that read the team's files.
struct TeamStrategy {
    Strategy strategy;
    TeamStrategy()
    {
        StreamCapture err(std::cerr);
        EXPECT_TRUE(strategy.read(DIR)) << err.text();
    }
};

// Both spellings of the directory must read all thirteen slots without printing anything, and must
// find number 1 as the goalie.
TEST(Strategy, ReadsTheThirteenFilesWithOrWithoutTrailingSlash)
{
    for (const std::string& dir : { DIR, DIR + "/" }) {
        Strategy s;
        StreamCapture err(std::cerr);
        ASSERT_TRUE(s.read(dir)) << dir << ": " << err.text();
        EXPECT_EQ(err.text(), "");
        // Slot i corresponds to FILES[i], so a failure names the file of the empty slot.
        for (int i = 0; i < Strategy::FORMATION_COUNT; ++i) {
            EXPECT_TRUE(s.formation(static_cast<Strategy::FormationSlot>(i))) << FILES[i];
        }
        EXPECT_EQ(s.goalieUnum(), 1);

        // a second read is refused
        EXPECT_FALSE(s.read(dir));
        // The second read's message lands in the same capture, after the silent first read.
        EXPECT_NE(err.text().find(": already initialized."), std::string::npos) << err.text();
    }
}

TEST(Strategy, EmptyDirectoryReadsTheNamesAsTheyStand)
{
    // The working directory is saved because an empty directory makes the names resolve against
    // it. It is restored before the result is checked, so a failed read cannot leave the process
    // in DIR.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(::chdir(DIR.c_str()), 0);
    Strategy s;
    StreamCapture err(std::cerr);
    const bool ok = s.read("");
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_TRUE(ok) << err.text();
}

TEST(Strategy, JoinPathPutsOneSlashBetweenDirectoryAndName)
{
    struct Case {
        const char* dir;
        const char* expected;
    };
    // An empty directory gives the bare name, a trailing slash is not doubled, and a root "/"
    // keeps its single slash.
    const Case cases[] = {
        { "", "kick-table" },
        { "/", "/kick-table" },
        { "conf", "conf/kick-table" },
        { "conf/", "conf/kick-table" },
        { "./", "./kick-table" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Strategy::join_path(c.dir, "kick-table"), c.expected) << '"' << c.dir << '"';
    }
}

TEST(Strategy, FailureStopsAtTheFirstMissingFile)
{
    struct Case {
        std::string file;
        std::string message;  // the line after the open error; empty: none
    };
    // Each case removes one file. For two of them a "Failed to read" line follows the open error;
    // for the other two nothing does.
    const std::vector<Case> cases = {
        { Strategy::NORMAL_FORMATION_CONF, "Failed to read normal formation\n" },
        { Strategy::GOAL_KICK_OPP_FORMATION_CONF, "" },
        { Strategy::GOALIE_CATCH_OUR_FORMATION_CONF, "" },
        { Strategy::INDIRECT_FREEKICK_OUR_FORMATION_CONF,
          "Failed to read indirect freekick our formation\n" },
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so each case takes exactly one file out of an otherwise full set.
        FormationDir dir;
        dir.remove(c.file);
        Strategy s;
        StreamCapture err(std::cerr);
        EXPECT_FALSE(s.read(dir.path()));
        // The exact open-error line names the joined path. Everything printed after it must equal
        // the case's message, so no further output may follow.
        const std::string open_error = " ***ERROR*** failed to open file [" + dir.path() + "/"
                                       + c.file + "]: No such file or directory\n";
        const std::string text = err.text();
        const std::size_t pos = text.find(open_error);
        ASSERT_NE(pos, std::string::npos) << text;
        EXPECT_EQ(text.substr(pos + open_error.size()), c.message) << c.file;

        // Slots before the removed file must be filled, and that slot and all after it must be
        // empty, because reading stops there. For example, removing goal-kick-opp.conf (slot 4)
        // leaves slots 0 to 3 filled and 4 to 12 empty.
        bool after = false;
        for (int i = 0; i < Strategy::FORMATION_COUNT; ++i) {
            if (FILES[i] == c.file) after = true;
            // The flag turns on at the removed file and stays on, splitting the slots at that
            // file.
            EXPECT_EQ(static_cast<bool>(s.formation(static_cast<Strategy::FormationSlot>(i))),
                      !after)
                << c.file << " then " << FILES[i];
        }

        // a failed read may be tried again
        dir.write(c.file, read_file(DIR + "/" + c.file));
        // Once the file is back, the same Strategy reads successfully, so a failed read does not
        // count as initialization.
        EXPECT_TRUE(s.read(dir.path())) << err.text();
    }
}

TEST(Strategy, FormationFileThatNeverEndsIsRefused)
{
    FormationDir dir;
    const std::string path = dir.path() + "/" + Strategy::NORMAL_FORMATION_CONF;
    dir.remove(Strategy::NORMAL_FORMATION_CONF);
    // A symlink to /dev/zero is a file with no end. The read must give up at MAX_INPUT_FILE_BYTES
    // within five seconds, and report the size error followed by the normal-formation failure.
    ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
    Strategy s;
    StreamCapture err(std::cerr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.read(dir.path()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(err.text().find(" ***ERROR*** failed to read formation [" + path + "]: larger than "
                              + std::to_string(vorn::MAX_INPUT_FILE_BYTES) + " bytes\n"
                              + "Failed to read normal formation\n"),
              std::string::npos)
        << err.text();
    EXPECT_FALSE(s.formation(Strategy::NORMAL));
    ::unlink(path.c_str());
}

// The normal formation's text with the role line of one number replaced.
std::string with_role_line(const std::string& text, const std::string& line,
                           const std::string& replacement)
{
    // The line is matched whole, between two newlines, so a longer line starting with the same
    // words is untouched. A line that is not found leaves the text unchanged and fails the EXPECT.
    std::string out = text;
    const std::size_t pos = out.find("\n" + line + "\n");
    EXPECT_NE(pos, std::string::npos) << line;
    if (pos != std::string::npos) out.replace(pos + 1, line.size(), replacement);
    return out;
}

// before-kick-off.conf is read first and fixes the goalie at number 1. A normal formation whose
// goalie is number 2 is therefore refused, and goalieUnum() stays 1.
TEST(Strategy, GoalieNumberOfTheFirstFileBindsTheOthers)
{
    FormationDir dir;
    const std::string normal = read_file(DIR + "/" + Strategy::NORMAL_FORMATION_CONF);
    // goalie moved to number 2 in the second file, number 1 made a centre back
    std::string moved = with_role_line(normal, "1 Goalie 0", "1 CenterBack 0");
    moved = with_role_line(moved, "2 CenterBack -1", "2 Goalie -1");
    dir.write(Strategy::NORMAL_FORMATION_CONF, moved);

    Strategy s;
    StreamCapture err(std::cerr);
    EXPECT_FALSE(s.read(dir.path()));
    EXPECT_NE(err.text().find(" ***ERROR*** Illegal goalie's uniform number read unum=2"
                              " expected=1"),
              std::string::npos)
        << err.text();
    EXPECT_NE(err.text().find("Failed to read normal formation"), std::string::npos);
    EXPECT_EQ(s.goalieUnum(), 1);
}

TEST(Strategy, RoleNamesMustBeRegistered)
{
    const std::string normal = read_file(DIR + "/" + Strategy::NORMAL_FORMATION_CONF);
    struct Case {
        std::string replacement;
        std::string error;
    };
    // Both replacements hit number 6's line in the normal formation, so the first file is read and
    // only the second fails.
    const std::vector<Case> cases = {
        { "6 Libero 0", " ***ERROR*** Unsupported role name [Libero] is appered in [" },
        // a Savior passes the goalie check but has no role
        { "6 Savior 0", "Illegal goalie's uniform number read unum=6 expected=1" },
    };
    for (const Case& c : cases) {
        FormationDir dir;
        dir.write(Strategy::BEFORE_KICK_OFF_CONF,
                  read_file(DIR + "/" + Strategy::BEFORE_KICK_OFF_CONF));
        dir.write(Strategy::NORMAL_FORMATION_CONF,
                  with_role_line(normal, "6 DefensiveHalf 0", c.replacement));
        Strategy s;
        StreamCapture err(std::cerr);
        EXPECT_FALSE(s.read(dir.path()));
        EXPECT_NE(err.text().find(c.error), std::string::npos) << err.text();
        // The first slot stays filled and the normal slot empty, because reading stops at the
        // failing file.
        EXPECT_TRUE(s.formation(Strategy::BEFORE_KICK_OFF));
        EXPECT_FALSE(s.formation(Strategy::NORMAL));
    }

    // a Savior as the only goalie passes the goalie check and fails as a role
    FormationDir dir;
    const std::string kick_off = read_file(DIR + "/" + Strategy::BEFORE_KICK_OFF_CONF);
    // Here the Savior stands at number 1 in the first file. The goalie check passes and the read
    // fails only on the role name, with goalieUnum() still 1.
    dir.write(Strategy::BEFORE_KICK_OFF_CONF,
              with_role_line(kick_off, "1 Goalie -49 0", "1 Savior -49 0"));
    Strategy s;
    StreamCapture err(std::cerr);
    EXPECT_FALSE(s.read(dir.path()));
    EXPECT_NE(err.text().find("Unsupported role name [Savior]"), std::string::npos)
        << err.text();
    EXPECT_EQ(s.goalieUnum(), 1);
}

TEST(Strategy, UnregisteredFormationKindIsReported)
{
    FormationDir dir;
    std::string text = read_file(DIR + "/" + Strategy::NORMAL_FORMATION_CONF);
    // NGNet replaces the first DelaunayTriangulation in the normal formation's text.
    text.replace(text.find("DelaunayTriangulation"), std::string("DelaunayTriangulation").size(),
                 "NGNet");
    dir.write(Strategy::NORMAL_FORMATION_CONF, text);
    Strategy s;
    StreamCapture err(std::cerr);
    EXPECT_FALSE(s.read(dir.path()));
    const std::string t = err.text();
    const std::size_t kind = t.find(" ***ERROR*** unsupported formation type [NGNet]");
    const std::size_t create = t.find(" ***ERROR*** failed to create formation [");
    ASSERT_NE(kind, std::string::npos) << t;
    ASSERT_NE(create, std::string::npos) << t;
    // The unsupported-type error must come before the creation failure. rfind() from the first
    // error finding "strategy: " at 0 means the capture starts with that prefix and holds no other
    // one before that error.
    EXPECT_LT(kind, create);
    EXPECT_EQ(t.rfind("strategy: ", kind), 0u) << t;
}

TEST(Strategy, FormationOfEachPlayMode)
{
    TeamStrategy team;
    const Strategy& s = team.strategy;
    struct Case {
        const char* word;
        vorn::SideID our_side;
        Vector2D ball;
        Strategy::FormationSlot expected;
    };
    // "_l" means ours only when our side is LEFT, which is why corner_kick_l for a RIGHT team
    // gives SETPLAY_OPP. For the fouls, x -41.5, -35.1 and 36.1 choose the indirect formations,
    // while -34.0, 35.9 and (40, 20.2) choose the plain set plays.
    const Case cases[] = {
        { "kick_in_l", vorn::LEFT, Vector2D(0, 34), Strategy::KICKIN_OUR },
        { "corner_kick_l", vorn::LEFT, Vector2D(52.5, 34), Strategy::KICKIN_OUR },
        { "kick_in_r", vorn::LEFT, Vector2D(0, 34), Strategy::SETPLAY_OPP },
        { "corner_kick_l", vorn::RIGHT, Vector2D(-52.5, 34), Strategy::SETPLAY_OPP },
        { "back_pass_r", vorn::LEFT, Vector2D(40, 0), Strategy::INDIRECT_FREEKICK_OUR },
        { "back_pass_l", vorn::LEFT, Vector2D(-40, 0), Strategy::INDIRECT_FREEKICK_OPP },
        { "indirect_free_kick_l", vorn::LEFT, Vector2D(0, 0), Strategy::INDIRECT_FREEKICK_OUR },
        { "indirect_free_kick_r", vorn::LEFT, Vector2D(0, 0), Strategy::INDIRECT_FREEKICK_OPP },
        // our foul at our penalty spot, and one metre beyond our penalty area
        { "foul_charge_l", vorn::LEFT, Vector2D(-41.5, 0), Strategy::INDIRECT_FREEKICK_OPP },
        { "foul_charge_l", vorn::LEFT, Vector2D(-34.0, 0), Strategy::SETPLAY_OPP },
        { "foul_push_l", vorn::LEFT, Vector2D(-35.1, 21.0), Strategy::INDIRECT_FREEKICK_OPP },
        // their foul: no margin at their penalty area
        { "foul_charge_r", vorn::LEFT, Vector2D(36.1, 0), Strategy::INDIRECT_FREEKICK_OUR },
        { "foul_charge_r", vorn::LEFT, Vector2D(35.9, 0), Strategy::SETPLAY_OUR },
        { "foul_push_r", vorn::LEFT, Vector2D(40.0, 20.2), Strategy::SETPLAY_OUR },
        { "goal_kick_l", vorn::LEFT, Vector2D(-47, 9), Strategy::GOAL_KICK_OUR },
        { "goal_kick_r", vorn::LEFT, Vector2D(47, 9), Strategy::GOAL_KICK_OPP },
        { "goalie_catch_ball_l", vorn::LEFT, Vector2D(-47, 0), Strategy::GOALIE_CATCH_OUR },
        { "goalie_catch_ball_r", vorn::LEFT, Vector2D(47, 0), Strategy::GOALIE_CATCH_OPP },
        { "goal_l_1", vorn::LEFT, Vector2D(0, 0), Strategy::BEFORE_KICK_OFF },
        { "before_kick_off", vorn::RIGHT, Vector2D(0, 0), Strategy::BEFORE_KICK_OFF },
        { "free_kick_l", vorn::LEFT, Vector2D(10, 10), Strategy::SETPLAY_OUR },
        { "free_kick_l", vorn::RIGHT, Vector2D(10, 10), Strategy::SETPLAY_OPP },
        { "kick_off_l", vorn::LEFT, Vector2D(0, 0), Strategy::SETPLAY_OUR },
        { "offside_l", vorn::LEFT, Vector2D(20, 0), Strategy::SETPLAY_OPP },
    };
    for (const Case& c : cases) {
        // A fresh world model per case, with the case's side and the mode applied at cycle 5.
        WorldModel wm;
        wm.initTeamInfo("vorn", c.our_side, 7, false);
        WorldModelTestAccess::placeSelf(wm, Vector2D(0, 0), GameTime(5, 0));
        WorldModelTestAccess::placeBall(wm, c.ball);
        ASSERT_TRUE(WorldModelTestAccess::gameMode(wm).update(c.word, wm.time())) << c.word;
        // The returned formation pointers are compared, so the very formation object of the
        // expected slot must be chosen.
        EXPECT_EQ(s.getFormation(wm), s.formation(c.expected))
            << c.word << (c.our_side == vorn::LEFT ? " left" : " right") << " ball (" << c.ball.x
            << ", " << c.ball.y << ")";
    }
}

TEST(Strategy, SituationInPlayOnFollowsTheReachCycles)
{
    TeamStrategy team;
    Strategy& s = team.strategy;
    struct Case {
        Vector2D self_pos;
        int mate, opp;
        Strategy::SituationType expected;
        Strategy::FormationSlot formation;
    };
    const Vector2D far(-45.0, 30.0);
    // With the agent far off, a lead of two cycles decides the situation in these cases, while a
    // lead of one or a tie gives Normal. In the last case the agent near the ball is faster than
    // the teammate's 9, so our side leads.
    const Case cases[] = {
        { far, 5, 3, Strategy::Defense, Strategy::DEFENSE },
        { far, 5, 4, Strategy::Normal, Strategy::NORMAL },
        { far, 3, 5, Strategy::Offense, Strategy::OFFENSE },
        { far, 4, 4, Strategy::Normal, Strategy::NORMAL },
        // the faster of the agent and its teammates counts
        { Vector2D(0.5, 0.0), 9, 5, Strategy::Offense, Strategy::OFFENSE },
    };
    for (const Case& c : cases) {
        Field f("play_on", 10, c.self_pos);
        f.reach(c.mate, c.opp);
        // updateSituation() alone sets the situation; getFormation() then picks the play-on
        // formation that the situation names.
        s.updateSituation(f.wm);
        EXPECT_EQ(s.currentSituation(), c.expected)
            << f.selfReach() << ' ' << c.mate << ' ' << c.opp;
        EXPECT_EQ(s.getFormation(f.wm), s.formation(c.formation));
    }

    struct ModeCase {
        const char* word;
        Strategy::SituationType expected;
    };
    // Outside play-on the situation follows the mode alone, and before_kick_off counts as the
    // opponents' set play.
    const ModeCase modes[] = {
        { "free_kick_l", Strategy::OurSetPlay },
        { "free_kick_r", Strategy::OppSetPlay },
        { "penalty_setup_l", Strategy::PenaltyKick },
        { "before_kick_off", Strategy::OppSetPlay },
    };
    for (const ModeCase& m : modes) {
        Field f(m.word);
        s.updateSituation(f.wm);
        EXPECT_EQ(s.currentSituation(), m.expected) << m.word;
    }
}

TEST(Strategy, UpdateWorksOncePerGameTime)
{
    TeamStrategy team;
    Strategy& s = team.strategy;
    Field f;
    f.reach(3, 5);
    s.update(f.wm);
    EXPECT_EQ(s.currentSituation(), Strategy::Offense);
    // Number 9's home in the Offense formation, kept for comparison after the ignored update.
    const Vector2D home = s.getPosition(9);

    // the same game time: nothing changes although the field did
    f.setMode("free_kick_r");
    WorldModelTestAccess::placeBall(f.wm, Vector2D(-30, 10));
    // The mode and the ball have changed, but the game time is still cycle 10 with stopped count
    // 0, so update() does nothing.
    s.update(f.wm);
    EXPECT_EQ(s.currentSituation(), Strategy::Offense);
    EXPECT_EQ(s.getPosition(9), home);

    // a new stopped count is a new game time
    f.setTime(10, 1);
    // Cycle 10 with stopped count 1 is a new game time, so the free_kick_r situation and new homes
    // take effect.
    s.update(f.wm);
    EXPECT_EQ(s.currentSituation(), Strategy::OppSetPlay);
    EXPECT_NE(s.getPosition(9), home);
}

// The formation's own position of number unum for a ball at focus.
Vector2D formation_position(const Strategy& s, Strategy::FormationSlot slot, int unum,
                            const Vector2D& focus)
{
    std::vector<Vector2D> positions;
    s.formation(slot)->getPositions(focus, positions);
    return positions.at(unum - 1);
}

TEST(Strategy, OffsideLimitPullsHomePositionsBack)
{
    TeamStrategy team;
    Strategy& s = team.strategy;

    {
        // offside line at 10, teammates slower than 49 cycles: limit 9
        Field f("free_kick_l");
        WorldModelTestAccess::placeBall(f.wm, Vector2D(30.0, 0.0));
        WorldModelTestAccess::setOffsideLineX(f.wm, 10.0);
        // Both sides at 60 cycles leave the limit at the line less one metre: 10 - 1 = 9, with y
        // untouched.
        f.reach(60, 60);
        s.updatePosition(f.wm);
        for (int unum = 1; unum <= 11; ++unum) {
            const Vector2D raw =
                formation_position(s, Strategy::SETPLAY_OUR, unum, Vector2D(30.0, 0.0));
            const Vector2D home = s.getPosition(unum);
            EXPECT_DOUBLE_EQ(home.x, std::min(raw.x, 9.0)) << unum;
            EXPECT_DOUBLE_EQ(home.y, raw.y) << unum;
        }
    }
    {
        // a teammate reaches the ball in 10 cycles at x = 30 beyond the line at 25: limit 29
        Field f("play_on", 11);
        WorldModelTestAccess::placeBall(f.wm, Vector2D(30.0, 0.0));
        WorldModelTestAccess::setOffsideLineX(f.wm, 25.0);
        // The teammate's 10 cycles beat the opponent's 20, so the ball at x 30, beyond the line at
        // 25, sets the limit: 30 - 1 = 29. At least one home must be pulled exactly onto it.
        f.reach(10, 20);
        s.update(f.wm);
        bool clamped = false;
        for (int unum = 1; unum <= 11; ++unum) {
            EXPECT_LE(s.getPosition(unum).x, 29.0) << unum;
            // Exact equality to 29.0 shows that the clamp writes the limit itself, not a nearby
            // value.
            clamped = clamped || s.getPosition(unum).x == 29.0;
        }
        EXPECT_TRUE(clamped);
    }
    {
        // kick-off offside before kick-off: the limit is 0.0 exactly
        Field f("before_kick_off", 12);
        // The line at 30 is ignored before kick-off, where homes are capped at x 0.
        WorldModelTestAccess::setOffsideLineX(f.wm, 30.0);
        s.updatePosition(f.wm);
        for (int unum = 1; unum <= 11; ++unum) {
            const Vector2D raw =
                formation_position(s, Strategy::BEFORE_KICK_OFF, unum, Vector2D(0.0, 0.0));
            EXPECT_DOUBLE_EQ(s.getPosition(unum).x, std::min(raw.x, 0.0)) << unum;
        }
    }
}

TEST(Strategy, FocusPointIsTheBallWhereItIsOutOfPlayOnAndGoalKicks)
{
    TeamStrategy team;
    Strategy& s = team.strategy;
    struct Case {
        const char* word;
        bool moving_focus;
        Strategy::FormationSlot slot;
    };
    const Case cases[] = {
        { "play_on", true, Strategy::NORMAL },
        { "goal_kick_r", true, Strategy::GOAL_KICK_OPP },
        { "free_kick_r", false, Strategy::SETPLAY_OPP },
        { "kick_in_l", false, Strategy::KICKIN_OUR },
    };
    // Each case runs at a later cycle, because the same Strategy ignores a second update() at a
    // game time it has already seen.
    long cycle = 20;
    for (const Case& c : cases) {
        Field f(c.word, ++cycle);
        // The ball moves at (1.5, 0.5) per cycle, so a moving focus differs from its place (-10,
        // 5).
        WorldModelTestAccess::ball(f.wm).updateByFullstate(Vector2D(-10.0, 5.0),
                                                           Vector2D(1.5, 0.5),
                                                           f.wm.self().pos());
        f.reach(8, 8);
        s.update(f.wm);
        // In play_on and goal_kick_r the focus is the ball's inertia point after the smaller of
        // the agent's reach and the 8 given to the others. In the other modes the focus is the
        // ball where it stands.
        const int step = std::min(f.selfReach(), 8);
        const Vector2D focus = c.moving_focus ? f.wm.ball().inertiaPoint(step) : Vector2D(-10, 5);
        for (int unum : { 2, 6, 9 }) {
            const Vector2D expected = formation_position(s, c.slot, unum, focus);
            EXPECT_NEAR(s.getPosition(unum).x, expected.x, 1e-9) << c.word << ' ' << unum;
            EXPECT_NEAR(s.getPosition(unum).y, expected.y, 1e-9) << c.word << ' ' << unum;
        }
    }
}

// Every formation file, over a grid of ball positions covering the pitch: the home positions
// lie on the pitch, no two players share a spot, and none is beyond the offside limit.
TEST(Strategy, EveryFormationGivesSoundHomePositionsOverThePitch)
{
    TeamStrategy team;
    Strategy& s = team.strategy;
    struct Mode {
        const char* word;
        Strategy::FormationSlot slot;
    };
    // one mode per formation; the foul modes are placed by the ball, so they use set plays
    const Mode modes[] = {
        { "before_kick_off", Strategy::BEFORE_KICK_OFF },
        { "play_on", Strategy::NORMAL },
        { "goal_kick_r", Strategy::GOAL_KICK_OPP },
        { "goal_kick_l", Strategy::GOAL_KICK_OUR },
        { "goalie_catch_ball_r", Strategy::GOALIE_CATCH_OPP },
        { "goalie_catch_ball_l", Strategy::GOALIE_CATCH_OUR },
        { "kick_in_l", Strategy::KICKIN_OUR },
        { "free_kick_r", Strategy::SETPLAY_OPP },
        { "free_kick_l", Strategy::SETPLAY_OUR },
        { "indirect_free_kick_r", Strategy::INDIRECT_FREEKICK_OPP },
        { "indirect_free_kick_l", Strategy::INDIRECT_FREEKICK_OUR },
    };
    const ServerParam& SP = ServerParam::i();
    // Each scene uses the next cycle, so the shared Strategy treats every update() as new.
    long cycle = 100;
    for (const Mode& m : modes) {
        // Only the normal formation is run three times, once per play-on situation; every other
        // mode gives its formation in one pass.
        for (int situation = 0; situation < (m.slot == Strategy::NORMAL ? 3 : 1); ++situation) {
            // 27 ball columns, 12 rows and 3 lines give 972 scenes per pass, 12636 in all over the
            // 13 passes.
            for (double bx = -52.0; bx <= 52.0; bx += 4.0) {
                for (double by = -33.0; by <= 33.0; by += 6.0) {
                    // the offside line is never in our half
                    for (const double offside_x : { 52.5, 20.0, 0.0 }) {
                        Field f(m.word, ++cycle);
                        WorldModelTestAccess::placeBall(f.wm, Vector2D(bx, by));
                        WorldModelTestAccess::setOffsideLineX(f.wm, offside_x);
                        // in play-on: contested, ours, theirs
                        const int ours = (situation == 1 ? 2 : 10);
                        const int theirs = (situation == 2 ? 2 : 10);
                        f.reach(ours, theirs);
                        s.update(f.wm);

                        // the teammate reaches the ball at rest: the limit is the farther
                        // of the line and the ball, less a metre
                        double limit = std::max(offside_x, bx) - 1.0;
                        if (m.slot == Strategy::BEFORE_KICK_OFF) limit = 0.0;
                        const std::string where = std::string(m.word) + " ball ("
                                                  + std::to_string(bx) + ", "
                                                  + std::to_string(by) + ") line "
                                                  + std::to_string(offside_x);
                        for (int unum = 1; unum <= 11; ++unum) {
                            const Vector2D p = s.getPosition(unum);
                            ASSERT_TRUE(p.isValid()) << where;
                            EXPECT_LE(std::fabs(p.x), SP.pitchHalfLength()) << where << ' ' << unum;
                            EXPECT_LE(std::fabs(p.y), SP.pitchHalfWidth()) << where << ' ' << unum;
                            EXPECT_LE(p.x, limit + 1e-9) << where << ' ' << unum;
                            for (int other = 1; other < unum; ++other) {
                                // closer than a player's radius the two overlap
                                EXPECT_GT(p.dist(s.getPosition(other)), 0.3)
                                    << where << ' ' << other << " and " << unum;
                            }
                        }
                        // Stops at the first failing scene instead of repeating one failure over
                        // thousands of scenes.
                        if (testing::Test::HasFailure()) return;
                    }
                }
            }
        }
    }
}

TEST(Strategy, IllegalNumbers)
{
    TeamStrategy team;
    Strategy& s = team.strategy;
    StreamCapture err(std::cerr);
    // Numbers outside 1 to 11 give an invalid position, with an error naming the number.
    EXPECT_FALSE(s.getPosition(12).isValid());
    EXPECT_NE(err.text().find(": Illegal number : 12"), std::string::npos) << err.text();
    EXPECT_FALSE(s.getPosition(0).isValid());
    // An illegal number falls back to Center and roleNumber() returns it unchanged; a legal one
    // maps to itself before any exchange.
    EXPECT_EQ(s.getPositionType(-3), Strategy::Center);
    EXPECT_EQ(s.roleNumber(12), 12);
    EXPECT_EQ(s.roleNumber(4), 4);

    Field f;
    // createRole() refuses number 12 with its own error.
    EXPECT_FALSE(s.createRole(12, f.wm));
    EXPECT_NE(err.text().find(" ***ERROR*** Invalid player number 12"), std::string::npos);
}

TEST(Strategy, ExchangeRoleSwapsPositionsAndRefusesBadNumbers)
{
    TeamStrategy team;
    Strategy& s = team.strategy;
    Field f;
    // Homes are computed before the exchange so the swapped values can be compared.
    s.update(f.wm);
    const Vector2D p2 = s.getPosition(2);
    const Vector2D p9 = s.getPosition(9);
    // Exchanging 2 and 9 swaps their role numbers and home positions. The marker type follows the
    // role, so 9 is now a marker and 2 is not.
    s.exchangeRole(2, 9);
    EXPECT_EQ(s.roleNumber(2), 9);
    EXPECT_EQ(s.roleNumber(9), 2);
    EXPECT_EQ(s.getPosition(2), p9);
    EXPECT_EQ(s.getPosition(9), p2);
    EXPECT_FALSE(s.isMarkerType(2));
    EXPECT_TRUE(s.isMarkerType(9));

    StreamCapture err(std::cerr);
    // A number past 11 and an exchange of a number with itself are each refused with their
    // message, and neither changes anything.
    s.exchangeRole(2, 12);
    s.exchangeRole(3, 3);
    EXPECT_NE(err.text().find("(exchangeRole) Illegal uniform number. "), std::string::npos);
    EXPECT_NE(err.text().find("(exchangeRole) same uniform number. "), std::string::npos);
    EXPECT_EQ(s.roleNumber(2), 9);
    EXPECT_EQ(s.roleNumber(3), 3);
}

TEST(Strategy, PositionTypesFollowTheFormationRoles)
{
    TeamStrategy team;
    Strategy& s = team.strategy;
    Field f;
    s.update(f.wm);
    // the team's 4-3-3: the centre players, the negative-y side players, their mirrors
    for (int unum : { 1, 6, 11 }) EXPECT_EQ(s.getPositionType(unum), Strategy::Center) << unum;
    for (int unum : { 2, 4, 7, 9 }) EXPECT_EQ(s.getPositionType(unum), Strategy::Side) << unum;
    for (int unum : { 3, 5, 8, 10 }) {
        EXPECT_EQ(s.getPositionType(unum), Strategy::Symmetry) << unum;
    }
}

TEST(Strategy, EveryNumberGetsARoleInEveryFormation)
{
    TeamStrategy team;
    Strategy& s = team.strategy;
    // These four modes choose four different formations; every number from 1 to 11 must get a role
    // in each.
    for (const char* word : { "play_on", "before_kick_off", "free_kick_r", "goal_kick_l" }) {
        Field f(word);
        for (int unum = 1; unum <= 11; ++unum) {
            EXPECT_TRUE(s.createRole(unum, f.wm)) << word << ' ' << unum;
        }
    }

    // without formations there is no role
    Strategy empty;
    Field f;
    StreamCapture err(std::cerr);
    // A Strategy that read nothing has no formation, so createRole() fails with a null-formation
    // error.
    EXPECT_FALSE(empty.createRole(5, f.wm));
    EXPECT_NE(err.text().find(" ***ERROR*** faled to create role. Null formation"),
              std::string::npos);
}

TEST(Strategy, MissingFormationKeepsThePreviousPositions)
{
    Strategy empty;
    Field f;
    StreamCapture err(std::cerr);
    // Without formations, update() reports the error and keeps the positions it had, here (0, 0)
    // for number 7.
    empty.update(f.wm);
    EXPECT_NE(err.text().find(" ***ERROR*** could not get the current formation"),
              std::string::npos)
        << err.text();
    EXPECT_EQ(empty.getPosition(7), Vector2D(0.0, 0.0));
}

TEST(Strategy, BallAreas)
{
    struct Case {
        Vector2D point;
        Strategy::BallArea expected;
    };
    // The cases sit on either side of the area borders. x -30 is Stopper and -29.9 DefMidField; y
    // 17 and 17.01 split DefMidField from DribbleBlock near x -1; x 36 and 36.01 split OffMidField
    // from ShootChance.
    const Case cases[] = {
        { Vector2D(-33, 0), Strategy::Stopper },
        { Vector2D(-36, 0), Strategy::Danger },
        { Vector2D(-35.5, 0), Strategy::Danger },
        { Vector2D(-33, 20), Strategy::CrossBlock },
        { Vector2D(-40, -20), Strategy::CrossBlock },
        { Vector2D(-30, 0), Strategy::Stopper },
        { Vector2D(-29.9, 0), Strategy::DefMidField },
        { Vector2D(-1, 17), Strategy::DefMidField },
        { Vector2D(-1, 17.01), Strategy::DribbleBlock },
        { Vector2D(-0.9, 0), Strategy::OffMidField },
        { Vector2D(36, 17.01), Strategy::DribbleAttack },
        { Vector2D(36, -17), Strategy::OffMidField },
        { Vector2D(36.01, 0), Strategy::ShootChance },
        { Vector2D(50, -30), Strategy::Cross },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Strategy::get_ball_area(c.point), c.expected)
            << '(' << c.point.x << ", " << c.point.y << ')';
    }

    // from the world: the ball's place when the fastest player reaches it
    for (const int mate : { 30, 0 }) {
        // The ball is at x 30, moving 2 per cycle. With the teammate at 30 cycles the ball is
        // judged where it will be then, giving ShootChance; with the teammate at 0 it is judged at
        // (30, 0), giving OffMidField.
        Field f;
        WorldModelTestAccess::ball(f.wm).updateByFullstate(
            Vector2D(30.0, 0.0), Vector2D(2.0, 0.0), f.wm.self().pos());
        f.reach(mate, 30);
        // The agent must be no faster than the teammate, so the teammate's cycle is the one used.
        ASSERT_GE(f.selfReach(), mate);
        EXPECT_EQ(Strategy::get_ball_area(f.wm),
                  mate == 0 ? Strategy::OffMidField : Strategy::ShootChance);
    }
}

TEST(Strategy, NormalDashPower)
{
    Field f;
    const ServerParam& SP = ServerParam::i();
    const double max = SP.maxDashPower();
    const double stamina_max = SP.staminaMax();
    const double inc = f.wm.self().playerType().staminaIncMax();
    // behind everybody's lines, nothing special: 1.7 recovery steps
    WorldModelTestAccess::placeBall(f.wm, Vector2D(0.0, 0.0));
    // ourDefenseLineX gives a writable reference, so the line is set directly.
    WorldModelTestAccess::ourDefenseLineX(f.wm) = -40.0;
    WorldModelTestAccess::setOffsideLineX(f.wm, 30.0);

    // full stamina: no recovery mode
    WorldModelTestAccess::setSelfStamina(f.wm, stamina_max, 1.0, -1.0);
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), std::min(inc * 1.7, max));

    // below half: recovery mode, power recovery step - 25, not below 0
    WorldModelTestAccess::setSelfStamina(f.wm, stamina_max * 0.49, 1.0, -1.0);
    // At 0.65 the recovery mode stays on because the mode is kept from the call before. These
    // calls must therefore run in this order, as 0.6 further down gives the opposite result.
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), std::max(0.0, inc - 25.0));
    // between the thresholds the mode stays on
    WorldModelTestAccess::setSelfStamina(f.wm, stamina_max * 0.65, 1.0, -1.0);
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), std::max(0.0, inc - 25.0));
    // the recovery step follows the recovery
    WorldModelTestAccess::setSelfStamina(f.wm, stamina_max * 0.65, 0.5, -1.0);
    // With recovery 0.5 the step becomes inc * 0.5, less 25.
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), std::max(0.0, inc * 0.5 - 25.0));

    // behind our defence line with the ball near it: full power even in recovery mode
    WorldModelTestAccess::ourDefenseLineX(f.wm) = 5.0;
    WorldModelTestAccess::placeBall(f.wm, Vector2D(20.0, 0.0));
    // With our defence line at 5, the ball at x 20 gives full power despite the recovery mode,
    // while at x 25.5 the recovery power returns.
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), max);
    WorldModelTestAccess::placeBall(f.wm, Vector2D(25.5, 0.0));
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), std::max(0.0, inc * 0.5 - 25.0));
    WorldModelTestAccess::ourDefenseLineX(f.wm) = -40.0;
    WorldModelTestAccess::placeBall(f.wm, Vector2D(0.0, 0.0));

    // above 0.7: the mode goes off; between the thresholds it stays off
    WorldModelTestAccess::setSelfStamina(f.wm, stamina_max * 0.71, 1.0, -1.0);
    // At 0.71 the mode switches off, and at 0.6 it stays off, within the stamina range that kept
    // it on before.
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), std::min(inc * 1.7, max));
    WorldModelTestAccess::setSelfStamina(f.wm, stamina_max * 0.6, 1.0, -1.0);
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), std::min(inc * 1.7, max));

    // a teammate holds the ball near us (and ahead of our defence line)
    WorldModelTestAccess::ourDefenseLineX(f.wm) = -50.0;
    WorldModelTestAccess::setExistKickableTeammate(f.wm, true);
    WorldModelTestAccess::placeBall(f.wm, f.wm.self().pos() + Vector2D(19.0, 0.0));
    // The ball's relation to the agent is refreshed after each move, so its distance follows the
    // new place.
    WorldModelTestAccess::ball(f.wm).updateSelfRelated(f.wm.self());
    // With a teammate able to kick, a ball 19 m ahead gives 1.1 steps, and one 20.5 m ahead gives
    // the usual 1.7.
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), std::min(inc * 1.1, max));
    WorldModelTestAccess::placeBall(f.wm, f.wm.self().pos() + Vector2D(20.5, 0.0));
    WorldModelTestAccess::ball(f.wm).updateSelfRelated(f.wm.self());
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), std::min(inc * 1.7, max));
    // The teammate, the ball and the defence line go back to the earlier values before the next
    // case.
    WorldModelTestAccess::setExistKickableTeammate(f.wm, false);
    WorldModelTestAccess::placeBall(f.wm, Vector2D(0.0, 0.0));
    WorldModelTestAccess::ourDefenseLineX(f.wm) = -40.0;

    // beyond the offside line: full power
    WorldModelTestAccess::setOffsideLineX(f.wm, -50.0);
    // An offside line at -50 puts the agent beyond it, and full power follows.
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), max);
    WorldModelTestAccess::setOffsideLineX(f.wm, 30.0);

    // ball far ahead and surely ours: half a recovery step, at least a tenth of the maximum;
    // a teammate as slow as the opponent's reach less 6 is not sure enough
    for (const int mate : { 3, 24 }) {
        Field ahead("play_on", 10, Vector2D(15.0, 0.0));
        WorldModelTestAccess::placeBall(ahead.wm, Vector2D(30.0, 0.0));
        WorldModelTestAccess::ourDefenseLineX(ahead.wm) = -40.0;
        WorldModelTestAccess::setSelfStamina(ahead.wm, stamina_max, 1.0, -1.0);
        ahead.reach(mate, 30);
        ASSERT_LT(ahead.selfReach(), 24);
        // Teammate 3 against opponent 30 gives inc * 0.5, held between a tenth of the maximum and
        // the maximum; teammate 24 falls back to 1.7 steps.
        EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(ahead.wm),
                         mate == 3 ? std::clamp(inc * 0.5, max * 0.1, max)
                                   : std::min(inc * 1.7, max))
            << mate;
    }

    // an empty capacity: the remaining stamina plus the extra stamina, at most the maximum
    WorldModelTestAccess::setSelfStamina(f.wm, 30.0, 1.0, 0.0);
    // Remaining stamina 30 with capacity 0 gives 30 plus the type's extra stamina, capped at the
    // maximum dash power.
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm),
                     std::min(max, 30.0 + f.wm.self().playerType().extraStamina()));
}

TEST(Strategy, NormalDashPowerIsBoundByTheMaximumDashPowerNotTheKickPower)
{
    // A server with the dash maximum below the kick maximum (maxpower).
    vorn_test::ScopedParams params;
    StreamCapture err(std::cerr);
    // The parse changes the shared ServerParam within the scope of the ScopedParams object.
    ASSERT_TRUE(ServerParam::instance().parse("(server_param (maxpower 100) (max_dash_power 60))",
                                              15.0))
        << err.text();
    // The stamina maximum is read after the parse, from the parameters now in force.
    const double stamina_max = ServerParam::i().staminaMax();

    Field f;
    WorldModelTestAccess::setSelfStamina(f.wm, stamina_max, 1.0, -1.0);
    WorldModelTestAccess::placeBall(f.wm, Vector2D(0.0, 0.0));
    WorldModelTestAccess::setOffsideLineX(f.wm, 30.0);
    // behind our defence line with the ball near it
    WorldModelTestAccess::ourDefenseLineX(f.wm) = 5.0;
    // Each branch that gives full power must give max_dash_power 60, not maxpower 100.
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), 60.0);
    // beyond the offside line
    WorldModelTestAccess::ourDefenseLineX(f.wm) = -50.0;
    WorldModelTestAccess::setOffsideLineX(f.wm, -50.0);
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), 60.0);
    // nothing special: 1.7 recovery steps (76.5) capped
    WorldModelTestAccess::setOffsideLineX(f.wm, 30.0);
    // Asserted so that the 60 below comes from the cap and not from the raw 1.7 steps.
    ASSERT_GT(f.wm.self().playerType().staminaIncMax() * 1.7, 60.0);
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), 60.0);
    // an empty capacity with more stamina left than the maximum
    WorldModelTestAccess::setSelfStamina(f.wm, 90.0, 1.0, 0.0);
    // 90 plus the extra stamina is more than 60, so the cap gives 60.
    EXPECT_DOUBLE_EQ(Strategy::get_normal_dash_power(f.wm), 60.0);
}

}  // namespace
