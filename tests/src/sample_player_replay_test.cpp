// The team's player replaying short offline client logs through its own message dispatch:
// what the world model holds stays finite and the interception table never points at a
// player that an update of the same cycle deleted (run under AddressSanitizer, a read of a
// deleted player stops the test); each decision searches with the generator set and the
// evaluator that the agent's hooks made in it.

#include <src/chain_action/action_chain_holder.h>
#include <src/sample_player.h>
#include <src/strategy.h>

#include <vorn/common/basic_client.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/see_state.h>
#include <vorn/player/world_model.h>

#include "src/strategy_test_access.h"
#include "support/stream_capture.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

bool finite(const vorn::Vector2D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// True when p is null or one of the players the model holds now.
bool held(const vorn::WorldModel& wm, const vorn::PlayerObject* p)
{
    if (!p) {
        return true;
    }
    for (const vorn::PlayerCont* players :
         { &wm.teammates(), &wm.opponents(), &wm.unknownPlayers() }) {
        for (const vorn::PlayerObject& q : *players) {
            if (&q == p) {
                return true;
            }
        }
    }
    return false;
}

// The first fault found in the model, empty when there is none.
std::string model_fault(const vorn::WorldModel& wm)
{
    if (!finite(wm.self().pos()) || !finite(wm.self().vel())
        || !std::isfinite(wm.self().body().degree())) {
        return "self not finite";
    }
    if (!finite(wm.ball().pos()) || !finite(wm.ball().vel())) {
        return "ball not finite";
    }
    for (const vorn::PlayerCont* players :
         { &wm.teammates(), &wm.opponents(), &wm.unknownPlayers() }) {
        for (const vorn::PlayerObject& p : *players) {
            if (!finite(p.pos()) || !finite(p.vel())) {
                return "player " + std::to_string(p.unum()) + " not finite";
            }
        }
    }
    const vorn::InterceptTable& table = wm.interceptTable();
    for (const vorn::PlayerObject* p : { table.fastestTeammate(), table.secondTeammate(),
                                         table.fastestOpponent(), table.secondOpponent() }) {
        if (!held(wm, p)) {
            return "the interception table points at a deleted player";
        }
    }
    return std::string();
}

// The team's player, checked after every message of the log.
class ReplayPlayer : public SamplePlayer {
public:
    std::vector<std::string> faults;  //!< "<message number>: <fault>"
    std::vector<long> decisions;      //!< game cycle of each decision
    int messages = 0;

protected:
    void handleMessageOffline() override
    {
        SamplePlayer::handleMessageOffline();
        ++messages;
        const std::string fault = model_fault(world());
        if (!fault.empty()) {
            faults.push_back(std::to_string(messages) + ": " + fault);
        }
    }

    void communicationImpl() override
    {
        SamplePlayer::communicationImpl();
        decisions.push_back(world().time().cycle());
    }
};

// Plays lines as the offline client log of number 7 of team "replay" with a new Agent, hands
// the agent to read when the log is done and returns what was written on std::cerr.
template <typename Agent, typename Read>
std::string play_offline(const std::vector<std::string>& lines, Read read)
{
    ScopedStrategyRead strategy;  // the player reads the formations; put back afterwards
    vorn_test::TempDir dir;
    {
        std::ofstream log(dir.file("replay-7.ocl"));
        for (const std::string& line : lines) {
            log << line << '\n';
        }
    }
    vorn_test::StreamCapture out(std::cout);
    vorn_test::StreamCapture err(std::cerr);
    {
        vorn::BasicClient client;
        Agent agent;
        const char* argv[] = { "player", "--team_name", "replay", "--offline_client_number", "7",
                               "--log_dir", dir.path().c_str(), "--config_dir",
                               VORN_FORMATION_DIR };
        EXPECT_TRUE(agent.init(&client, 9, argv)) << err.text();
        client.run(&agent);
        read(agent);
    }
    vorn::ServerParam::instance().setDefaultParam();
    vorn::PlayerTypeSet::instance().resetDefaultType();
    vorn::SeeState::S_synch_see_mode = false;
    Strategy::i().resetGameState();
    return err.text();
}

struct Replay {
    std::vector<std::string> faults;
    std::vector<long> decisions;
    std::string err;
};

Replay replay(const std::vector<std::string>& lines)
{
    Replay result;
    result.err = play_offline<ReplayPlayer>(lines, [&](const ReplayPlayer& agent) {
        result.faults = agent.faults;
        result.decisions = agent.decisions;
    });
    return result;
}

std::string fmt(const double v)
{
    std::ostringstream os;
    os << v;
    return os.str();
}

struct Body {
    char side;
    int unum;
    double x, y, vx, vy, body;
};

// A fullstate at cycle t: the ball at rest at (0, 0), then the players.
std::string fullstate(const long t, const std::vector<Body>& players)
{
    std::string s = "(fullstate " + std::to_string(t)
                    + " (pmode play_on) (vmode high normal) (stamina 8000 1 1 130600)"
                      " (count 0 0 0 0 0 0 0 0) (arm (movable 0) (expires 0) (target 0 0)"
                      " (count 0)) (score 0 0) ((b) 0 0 0 0)";
    for (const Body& b : players) {
        s += " ((p " + std::string(1, b.side) + ' ' + std::to_string(b.unum)
             + (b.unum == 1 ? " g" : "") + " 0) " + fmt(b.x) + ' ' + fmt(b.y) + ' ' + fmt(b.vx)
             + ' ' + fmt(b.vy) + ' ' + fmt(b.body) + " 0 (stamina 8000 1 1 130600))";
    }
    return s + ")";
}

// Every player on the field; we are number 7 at (-10, 0) facing the ball, teammate 9 stands
// next to the ball and behind us the others.
std::vector<Body> field()
{
    std::vector<Body> players;
    for (int unum = 1; unum <= 11; ++unum) {
        Body b{ 'l', unum, -45.0 + 2.0 * unum, -30.0 + 5.0 * unum, 0.0, 0.0, 0.0 };
        if (unum == 7) {
            b.x = -10.0;
            b.y = 0.0;
        } else if (unum == 9) {
            b.x = 0.0;
            b.y = 1.0;
        }
        players.push_back(b);
        players.push_back(Body{ 'r', unum, 20.0 + 2.0 * unum, -30.0 + 5.0 * unum, 0.0, 0.0,
                                180.0 });
    }
    return players;
}

std::string sense_body(const long t, const std::string& speed = "0 0")
{
    return "(sense_body " + std::to_string(t)
           + " (view_mode high normal) (stamina 8000 1 130600) (speed " + speed
           + ") (head_angle 0)"
             " (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0)"
             " (change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
             " (focus (target none) (count 0)) (tackle (expires 0) (count 0))"
             " (collision none) (foul (charged 0) (card none)))";
}

const std::string INIT = "(init l 7 play_on)";
const std::string THINK = "(think)";

TEST(SamplePlayerReplay, SeeAfterADecisionOfTheSameCycleLeavesNoDeletedPlayerBehind)
{
    // Ten teammates without numbers in view and none near where the fullstate put ours: the
    // see keeps these ten and deletes the fullstate's teammates, teammate 9 (the fastest to
    // the ball at the first decision) among them.
    std::string see = "(see 10";
    for (const double dist : { 5.0, 15.0, 25.0, 35.0, 45.0 }) {
        for (const int dir : { -40, 40 }) {
            see += " ((p \"replay\") " + fmt(dist) + ' ' + std::to_string(dir) + ')';
        }
    }
    see += " ((b) 10 0))";

    const Replay r = replay({ INIT, fullstate(9, field()), "(hear 9 referee play_on)",
                              sense_body(10), THINK, see, THINK });
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
    EXPECT_EQ(r.decisions, (std::vector<long>{ 10, 10 })) << r.err;
}

TEST(SamplePlayerReplay, NumbersFarBeyondTheFieldNeverBecomeInfinite)
{
    std::vector<Body> fast_mate = field();
    fast_mate[2 * (9 - 1)].vx = -1e308;  // teammate 9
    std::vector<Body> far_self = field();
    far_self[2 * (7 - 1)].y = -1e308;
    const std::string see_change =
        "(see 10 ((p \"replay\" 9) 10.1 6 -1e308 0 0 0) ((b) 10 0))";

    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* warning;  //!< the start of the one warning line of the refused part
    };
    const std::vector<Case> cases = {
        { "fullstate velocity",
          { INIT, fullstate(9, fast_mate), sense_body(10), THINK, sense_body(11), THINK,
            sense_body(12), THINK },
          "***WARNING*** fullstate" },
        { "fullstate self y",
          { INIT, fullstate(9, far_self), sense_body(10), THINK, sense_body(11), THINK },
          "***WARNING*** fullstate" },
        { "mangled see and sense_body",
          { INIT, fullstate(9, field()), sense_body(10, "2147483647 0"),
            "(see 10 ((p \"replay\" 9) 2.1e9 6 2147483647 0 0 0) ((b) 1e20 0 1e20 0))", THINK,
            sense_body(11, "2.1e9 -2147483648"), THINK },
          "***WARNING*** sense_body" },
        { "see distance change",
          { INIT, fullstate(9, field()), sense_body(10), see_change, THINK, sense_body(11),
            THINK },
          "VisualSensor::parsePlayer. chng value error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Replay r = replay(c.lines);
        EXPECT_TRUE(r.faults.empty()) << r.faults.front();
        const auto thinks = std::count(c.lines.begin(), c.lines.end(), THINK);
        EXPECT_EQ(static_cast<long>(r.decisions.size()), static_cast<long>(thinks)) << r.err;
        EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
    }
}

// Hands on to the team's usual generator set, counting the search's requests.
class CountingGenerator : public ActionGenerator {
public:
    explicit CountingGenerator(ActionGenerator::ConstPtr usual) : M_usual(std::move(usual)) {}

    int calls() const { return M_calls; }

    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel& wm,
                  const std::vector<ActionStatePair>& path) const override
    {
        ++M_calls;
        M_usual->generate(result, state, wm, path);
    }

private:
    ActionGenerator::ConstPtr M_usual;
    mutable int M_calls = 0;
};

// Hands on to the team's usual evaluator, counting the search's requests.
class CountingEvaluator : public FieldEvaluator {
public:
    explicit CountingEvaluator(FieldEvaluator::ConstPtr usual) : M_usual(std::move(usual)) {}

    int calls() const { return M_calls; }

    double operator()(const PredictState& state,
                      const std::vector<ActionStatePair>& path) const override
    {
        ++M_calls;
        return (*M_usual)(state, path);
    }

private:
    FieldEvaluator::ConstPtr M_usual;
    mutable int M_calls = 0;
};

// The team's player with hooks that make counting generators and evaluators; each decision
// records what its hooks made and which of all the objects made so far the search asked.
class HookedPlayer : public SamplePlayer {
public:
    struct Decision {
        long cycle;
        std::size_t generators_made;  // by the hook during this decision
        std::size_t evaluators_made;
        std::vector<int> generator_calls;  // during this decision, per generator made so far
        std::vector<int> evaluator_calls;
        bool holds_the_last_made;  // the holder and the agent hold the last ones made
        bool searched;             // the holder's graph was searched at this time
    };

    std::vector<Decision> decisions;

protected:
    FieldEvaluator::ConstPtr createFieldEvaluator() const override
    {
        M_evaluators.push_back(
            std::make_shared<CountingEvaluator>(SamplePlayer::createFieldEvaluator()));
        return M_evaluators.back();
    }

    ActionGenerator::ConstPtr createActionGenerator() const override
    {
        M_generators.push_back(
            std::make_shared<CountingGenerator>(SamplePlayer::createActionGenerator()));
        return M_generators.back();
    }

    void actionImpl() override
    {
        const std::size_t generators = M_generators.size();
        const std::size_t evaluators = M_evaluators.size();
        const std::vector<int> generator_calls = calls(M_generators);
        const std::vector<int> evaluator_calls = calls(M_evaluators);

        SamplePlayer::actionImpl();

        Decision d;
        d.cycle = world().time().cycle();
        d.generators_made = M_generators.size() - generators;
        d.evaluators_made = M_evaluators.size() - evaluators;
        d.generator_calls = since(calls(M_generators), generator_calls);
        d.evaluator_calls = since(calls(M_evaluators), evaluator_calls);
        const ActionChainHolder& holder = ActionChainHolder::i();
        d.holds_the_last_made = !M_generators.empty() && !M_evaluators.empty()
                                && holder.actionGenerator() == M_generators.back()
                                && holder.fieldEvaluator() == M_evaluators.back()
                                && getFieldEvaluator() == M_evaluators.back();
        d.searched = holder.graph().searchedAt(world().time());
        decisions.push_back(d);
    }

private:
    template <typename Counting>
    static std::vector<int> calls(const std::vector<std::shared_ptr<const Counting>>& made)
    {
        std::vector<int> result;
        for (const auto& m : made) {
            result.push_back(m->calls());
        }
        return result;
    }

    // now less before, entry by entry; entries past before count from zero.
    static std::vector<int> since(std::vector<int> now, const std::vector<int>& before)
    {
        for (std::size_t i = 0; i < before.size(); ++i) {
            now[i] -= before[i];
        }
        return now;
    }

    mutable std::vector<std::shared_ptr<const CountingGenerator>> M_generators;
    mutable std::vector<std::shared_ptr<const CountingEvaluator>> M_evaluators;
};

TEST(SamplePlayerReplay, EachDecisionSearchesWithTheGeneratorAndEvaluatorItsHooksMade)
{
    // Teammate 9 holds the ball: every decision reaches the chain search.
    std::vector<std::string> lines = { INIT, fullstate(9, field()), "(hear 9 referee play_on)" };
    for (long t = 10; t <= 13; ++t) {
        lines.push_back(sense_body(t));
        lines.push_back(fullstate(t, field()));
        lines.push_back(THINK);
    }
    std::vector<HookedPlayer::Decision> decisions;
    const std::string err = play_offline<HookedPlayer>(
        lines, [&](const HookedPlayer& agent) { decisions = agent.decisions; });

    ASSERT_EQ(decisions.size(), 4u) << err;
    for (std::size_t n = 0; n < decisions.size(); ++n) {
        const HookedPlayer::Decision& d = decisions[n];
        SCOPED_TRACE("decision at cycle " + std::to_string(d.cycle));
        EXPECT_EQ(d.cycle, 10 + static_cast<long>(n));
        EXPECT_EQ(d.generators_made, 1u);
        EXPECT_EQ(d.evaluators_made, 1u);
        EXPECT_TRUE(d.holds_the_last_made);
        EXPECT_TRUE(d.searched);
        // Only the ones made in this decision were asked, and they were.
        for (const std::vector<int>* made : { &d.generator_calls, &d.evaluator_calls }) {
            ASSERT_EQ(made->size(), n + 1);
            EXPECT_GT(made->back(), 0);
            EXPECT_EQ(std::count(made->begin(), made->end(), 0), static_cast<long>(n));
        }
    }
}

}  // namespace
