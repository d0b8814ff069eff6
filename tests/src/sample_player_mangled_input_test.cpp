// The team's player replays, through its offline message dispatch, sees and sense_bodies that
// a server mangling its messages could send: distances of 2.1e9 and 1e20, speeds near the int
// limit. It must go on deciding: one body command per think, nothing that is not a number in
// a command, each decision well within the cycle. A decision that never ends stops the whole
// test binary after a deadline instead of hanging it.

#include <src/sample_player.h>
#include <src/strategy.h>

#include <vorn/common/basic_client.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/player_command.h>

#include "src/strategy_test_access.h"
#include "support/stream_capture.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A decision must take well under the 100 ms of a cycle; measured as the thread's CPU time,
// so that a loaded machine does not count against it.
constexpr double MAX_DECISION_MSEC = 100.0;

// The whole replay; a decision that never ends trips it.
constexpr std::chrono::seconds REPLAY_DEADLINE(120);

double thread_cpu_msec()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) * 1.0e-6;
}

/// Ends the process with a message unless it is destroyed within the deadline.
class Deadline {
public:
    Deadline(const std::chrono::seconds limit, const char* what)
        : M_thread([this, limit, what] {
              std::unique_lock<std::mutex> lock(M_mutex);
              if (!M_cv.wait_for(lock, limit, [this] { return M_done; })) {
                  std::fprintf(stderr, "%s: did not end within %lld s\n", what,
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }

    ~Deadline()
    {
        {
            const std::lock_guard<std::mutex> lock(M_mutex);
            M_done = true;
        }
        M_cv.notify_all();
        M_thread.join();
    }

private:
    std::mutex M_mutex;
    std::condition_variable M_cv;
    bool M_done = false;
    std::thread M_thread;
};

/// The team's player, with the CPU time and the commands of every decision.
class ReplayedPlayer : public SamplePlayer {
public:
    std::vector<double> decision_msec;
    /// Per decision, the body command's text; empty when there was none to send.
    std::vector<std::string> bodies;
    /// Per decision, all the commands but the say (its text is not numbers).
    std::vector<std::string> commands;

protected:
    void handleActionStart() override
    {
        M_start = thread_cpu_msec();
        SamplePlayer::handleActionStart();
    }

    void communicationImpl() override
    {
        SamplePlayer::communicationImpl();
        const vorn::ActionEffector& e = effector();
        std::ostringstream body;
        if (e.bodyCommand()) e.bodyCommand()->toStr(body);  // nothing when not finite
        std::ostringstream os;
        os << body.str();
        if (e.turnNeckCommand()) e.turnNeckCommand()->toStr(os);
        if (e.changeViewCommand()) e.changeViewCommand()->toStr(os);
        if (e.pointtoCommand()) e.pointtoCommand()->toStr(os);
        if (e.attentiontoCommand()) e.attentiontoCommand()->toStr(os);
        bodies.push_back(body.str());
        commands.push_back(os.str());
    }

    void handleActionEnd() override
    {
        SamplePlayer::handleActionEnd();
        decision_msec.push_back(thread_cpu_msec() - M_start);
    }

private:
    double M_start = 0.0;
};

// The head of a recorded offline log up to its first sense_body (init reply, parameters,
// player types), with the init reply made player 7's in play.
std::string log_head()
{
    std::ifstream in(std::string(VORN_TEST_DATA_DIR) + "/replay/replay-1.ocl");
    std::string head;
    std::string line;
    while (std::getline(in, line) && line.rfind("(sense_body", 0) != 0) {
        if (line.rfind("(init ", 0) == 0) {
            line = "(init l 7 before_kick_off)";
        }
        head += line + '\n';
    }
    return head;
}

// Flags as player 7 sees them standing at (-5, 0) facing the opponents' goal.
const char* const FLAGS = "((f c) 5 0) ((f p r c) 41 0) ((f p r t) 45.7 -26) ((f p r b) 45.7 26)"
                          " ((g r) 57.5 0) ((f g r t) 57.9 -7) ((f g r b) 57.9 7)";

std::string sense_body(const long t, const std::string& speed)
{
    return "(sense_body " + std::to_string(t) + " (view_mode high normal) (stamina 8000 1 130600)"
           " (speed " + speed + ") (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0)"
           " (turn_neck 0) (catch 0) (move 0) (change_view 0) (arm (movable 0) (expires 0)"
           " (target 0 0) (count 0)) (focus (target none) (count 0)) (tackle (expires 0)"
           " (count 0)) (collision none) (foul (charged 0) (card none)))";
}

std::string see(const long t, const std::string& objects)
{
    return "(see " + std::to_string(t) + ' ' + FLAGS + " ((b) 0.6 0 0 0) " + objects + ')';
}

class SamplePlayerMangledTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        vorn::ServerParam::instance().setDefaultParam();
        vorn::PlayerTypeSet::instance().resetDefaultType();
    }

    /// Replays log as player 7's offline log through the team's player; returns it.
    void replay(const std::string& log, ReplayedPlayer& player)
    {
        vorn_test::TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        {
            std::ofstream out(dir.file("mangle-7.ocl"));
            out << log;
        }
        vorn_test::StreamCapture out(std::cout);
        vorn_test::StreamCapture err(std::cerr);
        vorn::BasicClient client;
        const char* argv[] = { "player", "--team_name", "mangle", "--offline_client_number",
                               "7", "--log_dir", dir.path().c_str(), "--config_dir",
                               VORN_FORMATION_DIR };
        ASSERT_TRUE(player.init(&client, 9, argv)) << err.text();
        const Deadline deadline(REPLAY_DEADLINE, "the mangled replay");
        client.run(&player);
    }

    ScopedStrategyRead M_strategy;
};

TEST_F(SamplePlayerMangledTest, KeepsDecidingWithinItsCycle)
{
    // Game times of their own: the planners' caches are kept per game time for the process.
    const long t0 = 7001;
    struct Cycle {
        const char* what;
        std::string speed;    // of the sense_body
        std::string objects;  // of the see, besides the flags and the ball at the feet
        bool body = true;     // a body command is expected
    };
    const Cycle cycles[] = {
        { "sane", "0.2 0", "((p \"mangle\" 8) 12 30 0 0 0 0) ((p \"opp\" 4) 9 -20 0 0 0 0)" },
        { "speed near the int limit", "2147483647 0", "" },
        { "speed near the int limit, turned", "2147483000 -170", "" },
        { "players at 2.1e9 and 1e20", "0.2 0",
          "((p \"mangle\" 8) 2.1e9 30 0 0 0 0) ((p \"opp\" 4) 1e20 -20 0 0 0 0)"
          " ((p \"opp\" 5) 2147483647 10)" },
        { "both", "2147483647 90",
          "((p \"mangle\" 9) 1e20 45 2147483647 0 0 0) ((p \"opp\" 6) 2.1e9 -45 0 0 0 0)" },
        { "moving players near the int limit", "0.5 0",
          "((p \"mangle\" 10) 15 10 -2147483647 2147483647 0 0)"
          " ((p \"opp\" 7) 3 -10 2147483647 -2147483647 90 0)" },
        // The speed's length is infinite: turns of nothing, which once kept the dribble
        // planner counting for ever. The body command computed from it is not a number and
        // is not sent; the sensor is what must refuse such a speed.
        { "speed whose square is beyond the double", "1e155 0", "", false },
        { "sane again", "0.2 0", "((p \"mangle\" 8) 12 30 0 0 0 0)" },
    };

    std::string log = log_head();
    log += "(hear " + std::to_string(t0) + " referee play_on)\n";
    long t = t0;
    for (const Cycle& c : cycles) {
        log += sense_body(t, c.speed) + '\n' + see(t, c.objects) + "\n(think)\n";
        ++t;
    }

    ReplayedPlayer player;
    replay(log, player);

    const std::size_t n = sizeof(cycles) / sizeof(cycles[0]);
    ASSERT_EQ(player.commands.size(), n);
    ASSERT_EQ(player.bodies.size(), n);
    ASSERT_EQ(player.decision_msec.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& command = player.commands[i];
        if (cycles[i].body) {
            EXPECT_FALSE(player.bodies[i].empty()) << cycles[i].what << ": no body command";
        }
        EXPECT_EQ(command.find("nan"), std::string::npos) << cycles[i].what << ": " << command;
        EXPECT_EQ(command.find("inf"), std::string::npos) << cycles[i].what << ": " << command;
        EXPECT_LT(player.decision_msec[i], MAX_DECISION_MSEC) << cycles[i].what;
    }
}

}  // namespace
