// A pass block heard from a teammate, fed to the team's player through its own message
// dispatch: the named receiver goes for the announced receive point in that cycle and keeps
// going in the cycles after, without hearing it again. The server is a fake on loopback in
// synchronous mode; the test moves the agent by its commands with the server's motion rules
// and tells it where everything is with fullstate messages.

#include <src/sample_player.h>

#include <vorn/common/basic_client.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/player/say_message.h>

#include "src/strategy_test_access.h"
#include "support/fake_server.h"
#include "support/scoped_params.h"
#include "support/server_motion.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using vorn::Vector2D;
using vorn_test::FakeServer;
using vorn_test::StreamCapture;

namespace {

/// The team's player, moved after each decision by the command it registered.
class MovingPlayer : public SamplePlayer {
public:
    using SamplePlayer::handleMessage;
    using SamplePlayer::handleStart;

    vorn_test::Body self;
    vorn_test::Body ball;
    std::vector<Vector2D> positions;  //!< the agent's place after each decision

protected:
    void communicationImpl() override
    {
        const vorn::PlayerType& type = *vorn::PlayerTypeSet::i().get(0);
        if (positions.empty()) {
            M_stamina.init(type);
        }
        vorn_test::apply_command(effector().bodyCommand(), type, M_stamina, self, ball);
        vorn_test::advance(type, self, ball);
        positions.push_back(self.pos);
        SamplePlayer::communicationImpl();
    }

private:
    vorn::StaminaModel M_stamina;
};

std::string fmt(const double v)
{
    std::ostringstream os;
    os << v;
    return os.str();
}

class HeardPassReceiveTest : public ::testing::Test {
protected:
    // The player reads the formations and the goalie number into the process-wide strategy
    // and takes the server's parameters: both are put back when the test ends. First, so
    // that they go back after the agent is gone.
    vorn_test::ScopedParams M_keep_params;
    StrategyTestAccess::Scoped M_keep_strategy;

    // The ball rolls from the passer's feet along y = 12; teammate 8 stands next to its path
    // and gets there first; we (7) start 12 m from the path.
    static constexpr double PATH_Y = 12.0;

    static std::string fullstate(const long t, const MovingPlayer& p)
    {
        const auto player = [](int unum, const vorn_test::Body& b) {
            return " ((p l " + std::to_string(unum) + " 0) " + fmt(b.pos.x) + ' ' + fmt(b.pos.y)
                   + ' ' + fmt(b.vel.x) + ' ' + fmt(b.vel.y) + ' ' + fmt(b.body)
                   + " 0 (stamina 8000 1 1 130600))";
        };
        vorn_test::Body passer{ Vector2D(-17.0, PATH_Y), Vector2D(0.0, 0.0), 0.0 };
        vorn_test::Body mate{ Vector2D(-6.0, PATH_Y + 2.0), Vector2D(0.0, 0.0), -90.0 };
        return "(fullstate " + std::to_string(t)
               + " (pmode play_on) (vmode high normal) (stamina 8000 1 1 130600)"
                 " (count 0 0 0 0 0 0 0 0) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
                 " (score 0 0) ((b) "
               + fmt(p.ball.pos.x) + ' ' + fmt(p.ball.pos.y) + ' ' + fmt(p.ball.vel.x) + ' '
               + fmt(p.ball.vel.y) + ")" + player(7, p.self) + player(8, mate)
               + player(9, passer) + ")";
    }

    FakeServer M_server;
    vorn::BasicClient M_client;
    MovingPlayer M_agent;
    long M_cycle = 0;

    /// Starts the player as number 7 of the left team in a synchronous play-on game.
    bool start()
    {
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        const std::vector<std::string> args{ "player", "--host", "127.0.0.1", "--port",
                                             std::to_string(M_server.port()), "--config_dir",
                                             VORN_FORMATION_DIR };
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        if (!M_server.ok() || !M_agent.init(&M_client, static_cast<int>(argv.size()), argv.data())
            || !M_agent.handleStart() || M_server.waitInit().empty()
            || !M_server.replyInit(7, 'l', "play_on") || !M_server.sendParameters(true)) {
            ADD_FAILURE() << "start-up failed: " << err.text();
            return false;
        }
        pump([] { return true; });
        return true;
    }

    /// Lays the scene afresh and plays n cycles; in the first one teammate 9 announces a pass
    /// to receiver (0: no announcement) at receive_point. Returns our place after each
    /// decision.
    std::vector<Vector2D> play(const int receiver, const Vector2D& receive_point, const int n)
    {
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        M_agent.self = vorn_test::Body{ Vector2D(-5.0, 0.0), Vector2D(0.0, 0.0), 0.0 };
        M_agent.ball = vorn_test::Body{ Vector2D(-15.0, PATH_Y), Vector2D(1.4, 0.0), 0.0 };
        M_agent.positions.clear();

        for (int i = 0; i < n; ++i) {
            const long t = ++M_cycle;
            EXPECT_TRUE(M_server.send(M_server.senseBody(t)));
            EXPECT_TRUE(M_server.send(fullstate(t, M_agent)));
            if (i == 0 && receiver > 0) {
                std::string say;
                EXPECT_TRUE(vorn::PassMessage(receiver, receive_point, M_agent.ball.pos,
                                              M_agent.ball.vel)
                                .toStr(say));
                EXPECT_TRUE(M_server.send("(hear " + std::to_string(t) + " -30 our 9 \"" + say
                                          + "\")"));
            }
            EXPECT_TRUE(M_server.sendThink());
            const std::size_t decided = M_agent.positions.size() + 1;
            if (!pump([&] { return M_agent.positions.size() == decided; })) {
                ADD_FAILURE() << "no decision at cycle " << t << ": " << err.text();
                break;
            }
            EXPECT_TRUE(M_client.isServerAlive()) << err.text();
        }
        return M_agent.positions;
    }

    /// Lets the agent read what arrived until done() holds; false after two seconds.
    template <typename Done>
    bool pump(Done done)
    {
        for (int i = 0; i < 1000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            M_agent.handleMessage();
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(HeardPassReceiveTest, NamedReceiverKeepsGoingForTheReceivePoint)
{
    const Vector2D receive_point(0.0, PATH_Y);
    const Vector2D start_pos(-5.0, 0.0);
    constexpr int CYCLES = 6;

    ASSERT_TRUE(start());
    // The announcement to us last, so that its intention cannot carry into the others.
    const std::vector<Vector2D> unheard = play(0, receive_point, CYCLES);
    const std::vector<Vector2D> other = play(8, receive_point, CYCLES);
    const std::vector<Vector2D> named = play(7, receive_point, CYCLES);
    ASSERT_EQ(CYCLES, static_cast<int>(named.size()));
    ASSERT_EQ(CYCLES, static_cast<int>(unheard.size()));
    ASSERT_EQ(CYCLES, static_cast<int>(other.size()));

    // Heard at cycle 1 only: every cycle after it still brings us nearer to the point.
    double dist = start_pos.dist(receive_point);
    for (int i = 0; i < CYCLES; ++i) {
        SCOPED_TRACE(i + 1);
        const double now = named[i].dist(receive_point);
        if (i > 0) {
            EXPECT_LT(now, dist - 0.3) << named[i].x << ' ' << named[i].y;
        }
        dist = now;
    }
    EXPECT_LT(dist, start_pos.dist(receive_point) - 3.0);

    // Without the announcement, or with another receiver named, teammate 8 is left to get
    // the ball and we keep our place in the formation.
    for (const std::vector<Vector2D>* run : { &unheard, &other }) {
        EXPECT_GT(run->back().dist(receive_point), dist + 2.0)
            << run->back().x << ' ' << run->back().y;
    }
}

}  // namespace
