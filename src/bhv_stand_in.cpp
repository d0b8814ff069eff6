#include <src/bhv_stand_in.h>

#include <src/strategy.h>

#include <vorn/common/server_param.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <cmath>

using vorn::AngleDeg;
using vorn::Vector2D;

namespace stand_in {

bool go_to_point(vorn::PlayerAgent* agent, const Vector2D& target, const double dist_thr,
                 const double dash_power)
{
    const vorn::SelfObject& self = agent->world().self();
    const Vector2D next = self.pos() + self.vel();
    const Vector2D rel = target - next;
    if (!target.isValid() || rel.r() < dist_thr) {
        return false;
    }
    const AngleDeg dir = rel.th() - self.body();
    if (dir.abs() > 15.0) {
        return agent->doTurn(dir);
    }
    return agent->doDash(dash_power);
}

bool turn_to_ball(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    if (!wm.ball().posValid()) {
        return false;
    }
    const AngleDeg dir = (wm.ball().pos() - wm.self().pos()).th() - wm.self().body();
    return agent->doTurn(dir);
}

bool walk_home(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const Vector2D home = Strategy::i().getPosition(wm.self().unum());
    const double power = Strategy::get_normal_dash_power(wm);
    if (!go_to_point(agent, home, 1.0, power) && !turn_to_ball(agent)) {
        agent->doTurn(AngleDeg(0.0));
    }
    return true;
}

bool before_kick_off(vorn::PlayerAgent* agent, const Vector2D& home)
{
    const vorn::WorldModel& wm = agent->world();
    if (home.isValid() && wm.self().pos().dist(home) > 1.0) {
        agent->doMove(home.x, home.y);
        return true;
    }
    if (!turn_to_ball(agent)) {
        agent->doTurn(AngleDeg(0.0));
    }
    return true;
}

namespace {

class NeckStill : public vorn::NeckAction {
public:
    bool execute(vorn::PlayerAgent* agent) override
    {
        return agent->doTurnNeck(AngleDeg(0.0));
    }
    vorn::NeckAction* clone() const override { return new NeckStill; }
};

}  // namespace

void neck_still(vorn::PlayerAgent* agent)
{
    agent->setNeckAction(new NeckStill);
}

bool emergency(vorn::PlayerAgent* agent)
{
    agent->doTurn(AngleDeg(60.0));
    return true;
}

bool search_ball(vorn::PlayerAgent* agent)
{
    if (!turn_to_ball(agent) && !agent->world().ball().posValid()) {
        agent->doTurn(AngleDeg(60.0));
    }
    return true;
}

bool kick_to(vorn::PlayerAgent* agent, const Vector2D& target)
{
    const vorn::WorldModel& wm = agent->world();
    if (!wm.self().isKickable()) {
        return false;
    }
    const AngleDeg dir = (target - wm.ball().pos()).th() - wm.self().body();
    return agent->doKick(vorn::ServerParam::i().maxPower(), dir);
}

}  // namespace stand_in
