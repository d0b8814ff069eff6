/*
 * Picks the narrow or normal view width so that see messages keep step with the cycle. execute
 * trusts a synchronised see state when there is one, and otherwise falls back to doTimerSynchView
 * in play-on only. The timer rule keeps narrow unless this cycle's see came within the configured
 * time after sense_body, measured in server time. Every path that returns true, except keeping
 * narrow, registers a change through doChangeView.
 */
#include <vorn/action/view_synch.h>

#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/see_state.h>
#include <vorn/player/view_mode.h>
#include <vorn/time/time_stamp.h>
#include <vorn/util/clamp_to_int.h>

#include <climits>
#include <cmath>

namespace vorn {

bool View_Synch::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": View_Synch");

    // The global synch see mode overrides the agent's own see state and always gets narrow.
    if (SeeState::synch_see_mode()) {
        return agent->doChangeView(ViewWidth::NARROW);
    }

    const SeeState& see_state = agent->seeState();
    if (see_state.isSynch()) {
        // Only the TIME_0_00 timing gets the normal width; every other synchronised timing stays
        // narrow.
        if (see_state.lastTiming() == SeeState::TIME_0_00) {
            return agent->doChangeView(ViewWidth::NORMAL);
        }
        return agent->doChangeView(ViewWidth::NARROW);
    }

    dlog.addText(Logger::ACTION, __FILE__ ": (View_Synch) no synch!");
    if (agent->world().gameMode().type() == GameMode::PlayOn) {
        return doTimerSynchView(agent);
    }

    dlog.addText(Logger::SYSTEM, __FILE__ ": (View_Synch) no synch. not play on");
    return false;
}

bool View_Synch::doTimerSynchView(PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();

    if (SP.synchMode()) {
        dlog.addText(Logger::SYSTEM, __FILE__ ": (doTimerSynchView) enforce narrow");
        return agent->doChangeView(ViewWidth::NARROW);
    }

    // A stamp of 0 seconds or less means no sense_body has been stamped, so there is no interval
    // to measure.
    if (agent->bodyTimeStamp().sec() <= 0) {
        dlog.addText(Logger::SYSTEM, __FILE__ ": (doTimerSynchView) no sense_body");
        return agent->doChangeView(ViewWidth::NARROW);
    }

    if (wm.seeTime() != wm.time()) {
        dlog.addText(Logger::SYSTEM, __FILE__ ": (doTimerSynchView) no current see");
        return agent->doChangeView(ViewWidth::NARROW);
    }

    // The interval is only judged while already narrow, so any other width is switched back first.
    if (wm.self().viewWidth().type() != ViewWidth::NARROW) {
        dlog.addText(Logger::SYSTEM, __FILE__ ": (doTimerSynchView) change to narrow");
        return agent->doChangeView(ViewWidth::NARROW);
    }

    const double msec_diff_real = agent->seeTimeStamp().getRealMSecDiffFrom(agent->bodyTimeStamp());
    // Dividing by the slow-down factor turns real milliseconds into server milliseconds: for
    // example, 60 ms real at factor 2 gives 30.
    const long msec_diff = clamp_to_int(std::round(msec_diff_real / SP.slowDownFactor()),
                                        INT_MIN, INT_MAX, INT_MAX);

    if (msec_diff < agent->config().normalViewTimeThr()) {
        dlog.addText(Logger::SYSTEM, __FILE__ ": (doTimerSynchView) change to normal. msec_diff=%ld",
                     msec_diff);
        return agent->doChangeView(ViewWidth::NORMAL);
    }

    dlog.addText(Logger::SYSTEM, __FILE__ ": (doTimerSynchView) keep narrow. msec_diff=%ld",
                 msec_diff);
    // Keeping narrow sends no command but still counts as success.
    return true;
}

}  // namespace vorn
