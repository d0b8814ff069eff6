/*
 * Chooses, each play-on cycle, which teammate the player listens to. It first tries the teammate
 * expected to reach the ball first, when that claim looks reliable and close. Failing that, it
 * tries the teammate nearest the ball under one of three tests, and otherwise turns attention off.
 * The say step queues nothing.
 */
#include <src/keepaway_communication.h>

#include <vorn/common/logger.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>

using vorn::GameMode;
using vorn::Logger;
using vorn::Vector2D;
using vorn::dlog;

namespace {

bool
known_unum(const int unum)
{
    // Only uniform numbers 1 to 11 are ever passed to attention.
    return 1 <= unum && unum <= 11;
}

}  // namespace

bool
KeepawayCommunication::execute(vorn::PlayerAgent* agent)
{
    if (!agent->config().useCommunication()
        || agent->world().gameMode().type() != GameMode::PlayOn) {
        return false;
    }
    sayPlan(agent);
    attentiontoSomeone(agent);
    return true;
}

bool
KeepawayCommunication::sayPlan(vorn::PlayerAgent*)
{
    return false;
}

void
KeepawayCommunication::attentiontoSomeone(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();
    const vorn::PlayerObject* fastest = table.fastestTeammate();

    // The fastest teammate must beat us, and no opponent may reach the ball more than one cycle
    // sooner. Its position age must also fit its reach, and the ball must be within 35 m of our
    // next position after mate_min cycles. For example, posCount 2 allows mate_min up to 7, and a
    // posCount of 9 is capped at 4, which allows 9.
    if (fastest && known_unum(fastest->unum()) && mate_min < self_min
        && opp_min + 1 >= mate_min && std::min(fastest->posCount(), 4) + 5 >= mate_min
        && wm.ball().inertiaPoint(mate_min).dist2(agent->effector().queuedNextSelfPos())
               < 35.0 * 35.0) {
        dlog.addText(Logger::COMMUNICATION, "keepaway_communication: attention to the ball owner %d",
                     fastest->unum());
        agent->doAttentionto(wm.ourSide(), fastest->unum());
        agent->debugClient().addMessage("AttBallOwner%d", fastest->unum());
        return;
    }

    const vorn::PlayerObject* nearest = wm.getTeammateNearestToBall(5, true);
    if (nearest && known_unum(nearest->unum())) {
        const char* tag = nullptr;
        // The first test applies when an opponent gets the ball within three cycles, no later than
        // anyone, and the teammate is within 45 m of us and 20 m of the ball.
        if (opp_min <= 3 && opp_min <= mate_min && opp_min <= self_min
            && nearest->distFromSelf() < 45.0 && nearest->distFromBall() < 20.0) {
            tag = "AttBallNearest(1)";
        } else if (wm.ball().posCount() > 2 && nearest->distFromBall() < 20.0) {
            tag = "AttBallNearest(2)";
        } else if (nearest->distFromSelf() < 45.0 && nearest->distFromBall() < 2.0) {
            tag = "AttBallNearest(3)";
        }
        if (tag) {
            dlog.addText(Logger::COMMUNICATION,
                         "keepaway_communication: attention to the ball's nearest teammate %d",
                         nearest->unum());
            agent->doAttentionto(wm.ourSide(), nearest->unum());
            agent->debugClient().addMessage("%s%d", tag, nearest->unum());
            return;
        }
    }

    dlog.addText(Logger::COMMUNICATION, "keepaway_communication: attention off");
    agent->doAttentiontoOff();
    agent->debugClient().addMessage("AttOff");
}
