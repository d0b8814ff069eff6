// The player program of the live tests: the library's player agent with a fixed, minimal
// decision (move before kick-off, then turn a little, dash now and then and look around).
//
// usage: vorn_live_player [--belief FILE] [player options...]
//   --belief FILE  writes, per decision, what the world model believes and the commands taken:
//     <cycle> <stopped> <side l|r> <self x> <self y> <self pos count> <body> <face count>
//     <ball x> <ball y> <ball pos count> | <body command><neck command>
//   Positions are in the player's own frame (its team attacks towards +x).

#include <vorn/common/basic_client.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/player_command.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Looks around: the neck sweeps between -60 and 60 degrees.
class SweepNeck : public vorn::NeckAction {
public:
    bool execute(vorn::PlayerAgent* agent) override
    {
        const double t = static_cast<double>(agent->world().time().cycle());
        const double target = 60.0 * std::sin(t * 0.3);
        return agent->doTurnNeck(vorn::AngleDeg(target - agent->world().self().neck().degree()));
    }
    vorn::NeckAction* clone() const override { return new SweepNeck; }
};

class LivePlayer : public vorn::PlayerAgent {
public:
    explicit LivePlayer(const std::string& belief_path)
    {
        if (!belief_path.empty()) {
            M_belief.open(belief_path, std::ios_base::out | std::ios_base::trunc);
            if (!M_belief.is_open()) {
                std::cerr << "vorn_live_player: cannot open [" << belief_path << "]"
                          << std::endl;
            }
        }
    }

protected:
    void actionImpl() override
    {
        const vorn::WorldModel& wm = world();
        const long cycle = wm.time().cycle();
        if (wm.gameMode().type() == vorn::GameMode::BeforeKickOff
            || wm.gameMode().type() == vorn::GameMode::AfterGoal_) {
            // The goalie stands out of its goal, within 20 m of the centre mark: the server's
            // own distance noise on a ball 48 m away is 1.9 m at the 95th percentile.
            if (config().goalie()) {
                doMove(-18.0, -8.0);
            } else {
                doMove(-12.0, 6.0);
            }
        } else if (cycle % 4 == 0) {
            doDash(40.0);
        } else if (cycle % 4 == 2) {
            doTurn(vorn::AngleDeg(20.0));
        } else {
            doTurn(vorn::AngleDeg(0.0));
        }
        setNeckAction(new SweepNeck);
    }

    // Runs after the neck action while the commands of the decision are still registered.
    void communicationImpl() override
    {
        if (!M_belief.is_open()) {
            return;
        }
        const vorn::WorldModel& wm = world();
        const vorn::SelfObject& self = wm.self();
        const vorn::BallObject& ball = wm.ball();
        // A position never seen is written as 999 999 with its (large) count.
        const vorn::Vector2D self_pos = self.pos().isValid() ? self.pos() : vorn::Vector2D(999, 999);
        const vorn::Vector2D ball_pos = ball.pos().isValid() ? ball.pos() : vorn::Vector2D(999, 999);
        char buf[256];
        std::snprintf(buf, sizeof(buf), "%ld %ld %c %.3f %.3f %d %.2f %d %.3f %.3f %d | ",
                      wm.time().cycle(), wm.time().stopped(),
                      wm.ourSide() == vorn::RIGHT ? 'r' : 'l', self_pos.x, self_pos.y,
                      self.posCount(), self.body().degree(), self.faceCount(), ball_pos.x,
                      ball_pos.y, ball.posCount());
        std::ostringstream commands;
        if (effector().bodyCommand()) {
            effector().bodyCommand()->toStr(commands);
        }
        if (effector().turnNeckCommand()) {
            effector().turnNeckCommand()->toStr(commands);
        }
        M_belief << buf << commands.str() << '\n';
    }

    void handleActionEnd() override { M_belief.flush(); }

private:
    std::ofstream M_belief;
};

}  // namespace

int
main(int argc, char** argv)
{
    std::string belief;
    std::vector<const char*> args;
    args.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--belief") == 0 && i + 1 < argc) {
            belief = argv[++i];
        } else {
            args.push_back(argv[i]);
        }
    }

    vorn::BasicClient client;
    LivePlayer agent(belief);
    if (!agent.init(&client, static_cast<int>(args.size()), args.data())) {
        return 1;
    }
    client.run(&agent);
    return 0;
}
