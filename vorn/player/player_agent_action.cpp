// The player agent's decision: when it runs (on "(think)", at the see of the cycle or at the
// wait thresholds after the sense_body), the decision cycle itself, the see synchronisation
// by view changes, and the command operations with their admission gates.

#include <vorn/player/player_agent.h>
#include <vorn/player/player_agent_impl.h>

#include <vorn/common/basic_client.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/arm_action.h>
#include <vorn/player/audio_sensor.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/player_command.h>
#include <vorn/player/say_message.h>
#include <vorn/player/soccer_intention.h>
#include <vorn/player/view_action.h>
#include <vorn/time/msec_timer.h>
#include <vorn/time/time_stamp.h>
#include <vorn/util/game_mode.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

namespace vorn {

namespace {

// Removes the callbacks that report themselves finished, keeping the order of the others.
void
removeFinished(std::vector<std::shared_ptr<PeriodicCallback>>& callbacks)
{
    // The erase-remove idiom moves the kept callbacks to the front in their old order, then one
    // erase drops the tail. The finished test is the static PeriodicCallback::is_finished, which
    // is given the shared pointer itself.
    callbacks.erase(std::remove_if(callbacks.begin(), callbacks.end(),
                                   [](const std::shared_ptr<PeriodicCallback>& c) {
                                       return PeriodicCallback::is_finished(c);
                                   }),
                    callbacks.end());
}

// Runs every callback once in list order. A callback may add callbacks while it runs, so the
// list is walked by index and each entry is held while it runs.
void
runCallbacks(std::vector<std::shared_ptr<PeriodicCallback>>& callbacks)
{
    // size() is read again on every pass, so a callback appended while the walk runs is also
    // executed in this same pass, after the existing ones.
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        // A copy, not a reference: a push_back made during execute can reallocate the vector, and
        // a reference into it would then dangle.
        const std::shared_ptr<PeriodicCallback> callback = callbacks[i];
        // Null entries are skipped here and removed only after the walk, so indices stay stable
        // while callbacks run.
        if (callback) {
            PeriodicCallback::call_execute(callback);
        }
    }
    callbacks.erase(std::remove(callbacks.begin(), callbacks.end(), nullptr), callbacks.end());
    // Runs after the walk, so a callback added during the walk that already reports itself
    // finished is dropped too.
    removeFinished(callbacks);
}

}  // namespace

//
// decision timing
//

void
PlayerAgent::handleTimeout(int timeout_count, std::int64_t waited_msec)
{
    // Without a registered client there is nothing to time and nothing to send.
    if (!M_client) {
        std::cerr << "player_agent (handleTimeout) Client is not registered." << std::endl;
        return;
    }

    // -1 means no sense_body has arrived yet, shown by an all-zero stamp; isDecisionTiming refuses
    // negative values, so no timeout decision is made before the first sense_body.
    long msec_from_sense = -1;
    const TimeStamp& body_stamp = M_impl->body_time_stamp_;
    if (body_stamp.sec() != 0 || body_stamp.usec() != 0) {
        TimeStamp now;
        now.setCurrent();
        msec_from_sense = now.getMSecDiffFrom(body_stamp);
    }

    // The log divides by the slow-down factor to show normal-speed milliseconds: with 300 ms
    // waited and a factor of 2 it prints 150.
    const long slow_down = M_impl->slowDownFactor();
    dlog.addText(Logger::SYSTEM,
                 "----- Timeout. msec from sense_body = [%ld] ms. Timeout count = %d",
                 msec_from_sense / slow_down, timeout_count);

    // The limit is strict. With server_wait_seconds 5, a wait of 5000 ms goes on and 5001 ms ends
    // the run; nextTimeoutMSec schedules exactly that 5001 ms.
    if (waited_msec > static_cast<std::int64_t>(M_config.serverWaitSeconds()) * 1000) {
        std::cout << M_config.teamName() << ' ' << M_worldmodel.self().unum() << ": "
                  << "waited " << waited_msec / 1000 << " seconds. server down??"
                  << std::endl;
        // Marks the server as not alive and skips the decision check. finalize then leaves out the
        // "(bye)".
        M_client->setServerAlive(false);
        return;
    }

    // Reached only while the wait stays under the silence limit; the gates of isDecisionTiming
    // decide whether this timeout runs the decision.
    if (M_impl->isDecisionTiming(msec_from_sense, timeout_count)) {
        dlog.addText(Logger::SYSTEM, "----- TIMEOUT DECISION !! [%ld]ms from sense_body",
                     msec_from_sense / slow_down);
        action();
    }
}

std::int64_t
PlayerAgent::nextTimeoutMSec(int timeout_count, long interval_msec, const TimeStamp& wait_start)
{
    // The interval is clamped to at least 1 ms, so a zero or negative interval cannot make every
    // multiple of it zero.
    const long step = std::max(1L, interval_msec);
    // Silence ends the run once more than server_wait_seconds have passed, at a timeout.
    const std::int64_t silence = std::max<std::int64_t>(
        static_cast<std::int64_t>(M_config.serverWaitSeconds()) * 1000 + 1, step);
    // k counts timeouts from the start of this wait; 0 means no timeout can turn into a decision
    // while no message arrives.
    const int k = M_impl->firstDecisionTimeout(timeout_count, step, wait_start);
    // Example: with a step of 10 ms, k = 3 and silence 5001 ms, the next wake-up is at 30 ms. If
    // k*step reaches silence, the silence moment is returned instead.
    if (k > 0 && static_cast<std::int64_t>(k) * step < silence) {
        return static_cast<std::int64_t>(k) * step;
    }
    return silence;
}

int
PlayerAgent::Impl::firstDecisionTimeout(int timeout_count, long interval_msec,
                                        const TimeStamp& wait_start) const
{
    // The conditions of isDecisionTiming, solved for the timeout: without a message only
    // the time since sense_body and the count of timeouts change.
    const ServerParam& SP = ServerParam::i();
    // The early return mirrors the gates of isDecisionTiming that no amount of waiting can pass:
    // synch mode, no sense_body yet (its msec_from_sense < 0 case), a decision already made this
    // game time, or an own unum of -1.
    const WorldModel& wm = agent_.world();
    if (SP.synchMode() || (body_time_stamp_.sec() == 0 && body_time_stamp_.usec() == 0)
        || last_decision_time_ == current_time_ || wm.self().unum() == -1) {
        return 0;
    }

    const std::int64_t step = std::max(1L, interval_msec);
    // The count starts at the next timeout, since the current one has already been handled.
    std::int64_t k = static_cast<std::int64_t>(timeout_count) + 1;
    // The see of this cycle is already here, so isDecisionTiming returns true at once, at the very
    // next timeout.
    if (wm.seeTime() == current_time_) {
        return static_cast<int>(std::min<std::int64_t>(k, INT_MAX));
    }
    // This mirrors the timeout_count <= 2 refusal: when it applies, the count must reach at least
    // 3.
    if (last_decision_time_ == wm.senseBodyTime()) {
        k = std::max<std::int64_t>(k, 3);
    }
    // When synched with a see still cycles away, isDecisionTiming returns true without waiting, so
    // the threshold below only applies in the other case.
    if (!(see_state_.isSynch() && see_state_.cyclesTillNextSee() > 0)) {
        // msec_from_sense at timeout k is at least (wait_start - sense_body) + k * step.
        const long wait_thr = see_state_.isSynch() ? agent_.config().waitTimeThrSynchView()
                                                   : agent_.config().waitTimeThrNoSynchView();
        // The threshold in microseconds, scaled like in isDecisionTiming: a threshold of 300 ms
        // with a factor of 2 gives 600000 usec.
        const std::int64_t thr_usec = static_cast<std::int64_t>(wait_thr) * slowDownFactor() * 1000;
        // The time from the sense_body to the start of this wait. Seconds and microseconds are
        // subtracted separately as signed values, so a negative usec difference borrows correctly.
        const std::int64_t base_usec =
            (static_cast<std::int64_t>(wait_start.sec()) - body_time_stamp_.sec()) * 1000000
            + (static_cast<std::int64_t>(wait_start.usec()) - body_time_stamp_.usec());
        const std::int64_t need_usec = thr_usec - base_usec;
        if (need_usec > 0) {
            const std::int64_t step_usec = step * 1000;
            // Ceiling division by the step. Example: need_usec 250000 and a step of 100 ms (100000
            // usec) give (250000 + 99999) / 100000 = 3, so the first timeout to pass the strict
            // `<` threshold test is the third.
            k = std::max(k, (need_usec + step_usec - 1) / step_usec);
        }
    }
    // Clamped, because the int64 arithmetic can exceed the int return type.
    return static_cast<int>(std::min<std::int64_t>(k, INT_MAX));
}

int
PlayerAgent::Impl::slowDownFactor()
{
    // A factor below 1 is refused when the server parameters arrive; never divide by one.
    return std::max(1, ServerParam::i().slowDownFactor());
}

// Writes the "team unum: time" prefix shared by every console warning of the agent.
std::ostream&
PlayerAgent::Impl::printPrefix(std::ostream& os, const GameTime& t) const
{
    return os << agent_.config().teamName() << ' ' << agent_.world().self().unum() << ": " << t;
}

// The gates are checked in order, and each one can end the check: several return true before the
// wait threshold is ever looked at.
bool
PlayerAgent::Impl::isDecisionTiming(const long& msec_from_sense, int timeout_count)
{
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent_.world();

    // In synch mode decisions are run by "(think)", never by a timeout.
    if (SP.synchMode()) {
        return false;
    }
    if (msec_from_sense < 0) {
        return false;
    }
    // There is at most one decision per game time.
    if (last_decision_time_ == current_time_) {
        return false;
    }
    if (wm.self().unum() == -1) {
        return false;
    }
    // The see of this cycle has arrived, so the agent decides at once without waiting further.
    if (wm.seeTime() == current_time_) {
        return true;
    }

    const long wait_thr = see_state_.isSynch() ? agent_.config().waitTimeThrSynchView()
                                               : agent_.config().waitTimeThrNoSynchView();

    // Holds off for the first two timeouts when the last decision happened at the time of the last
    // sense_body; from the third timeout on, this gate no longer applies.
    if (last_decision_time_ == wm.senseBodyTime() && timeout_count <= 2) {
        dlog.addText(Logger::SYSTEM,
                     "player_agent (isDecisionTiming) last_decision_time=(%ld,%ld) is same as "
                     "last_sense_body=(%ld,%ld)",
                     last_decision_time_.cycle(), last_decision_time_.stopped(),
                     last_decision_time_.cycle(), last_decision_time_.stopped());
        return false;
    }

    // Synched, and no see is due this cycle, so waiting would gain nothing and the agent decides
    // now.
    if (see_state_.isSynch() && see_state_.cyclesTillNextSee() > 0) {
        dlog.addText(Logger::SYSTEM,
                     "player_agent (isDicisionTiming) estimated cycles till next see ----- %d",
                     see_state_.cyclesTillNextSee());
        return true;
    }

    const long slow_down = slowDownFactor();
    // Example: with a threshold of 300 ms and a factor of 2, the agent waits until 600 ms after
    // the sense_body; exactly 600 passes.
    if (msec_from_sense < wait_thr * slow_down) {
        return false;
    }

    // The console warning goes out only when synched, and in synch_see mode only past the
    // synch_see_offset scaled by the slow-down factor; the log line below is written in every
    // case.
    if (see_state_.isSynch()
        && (!SeeState::synch_see_mode() || msec_from_sense > SP.synchSeeOffset() * slow_down)) {
        printPrefix(std::cout, current_time_)
            << " over offset - " << msec_from_sense << "   server response delayed??"
            << std::endl;
    }
    dlog.addText(Logger::SYSTEM, "player_agent (isDecisionTiming) over offset - %ld",
                 msec_from_sense);
    return true;
}

//
// the decision cycle
//

void
PlayerAgent::action()
{
    Impl& impl = *M_impl;
    // Measures the real time of this decision, logged after the command is sent.
    const MSecTimer timer;
    dlog.addText(Logger::SYSTEM, "player_agent (action) start");

    const bool synch_mode = ServerParam::i().synchMode();

    // Only outside synch mode, and only when offline logging is on, does the client write its
    // think marker.
    if (M_config.offlineLogging() && !synch_mode && M_client) {
        M_client->printOfflineThink();
    }

    // Pre-action callbacks run before the hook, the world update and the decision, so they see the
    // state of the previous cycle.
    runCallbacks(M_pre_action_callbacks);

    handleActionStart();

    // A see was expected this very cycle but did not come, so the see timing is set to
    // unsynchronised; doViewAction and doChangeView then follow their unsynchronised rules.
    if (impl.see_state_.isSynch() && impl.see_state_.cyclesTillNextSee() == 0
        && M_worldmodel.seeTime() != impl.current_time_) {
        dlog.addText(Logger::SYSTEM, "player_agent (action) missed see synch. action without see");
        impl.printPrefix(std::cout, M_worldmodel.time())
            << " missed see synch. action without see" << std::endl;
        impl.see_state_.setLastSeeTiming(SeeState::TIME_NOSYNCH);
    }

    // The world model is advanced to current_time_ with the effector before the effector is reset
    // for this decision.
    M_worldmodel.updateJustBeforeDecision(M_effector, impl.current_time_);
    // The fullstate model is updated only for fullstate debugging, and only once a fullstate has
    // made it valid.
    if (M_config.debugFullstate() && M_fullstate_worldmodel.isValid()) {
        M_fullstate_worldmodel.updateJustBeforeDecision(M_effector, impl.current_time_);
    }

    M_effector.reset();

    // In synch mode, synchronisation is attempted at every decision until it is reached.
    if (synch_mode && !impl.see_state_.isSynch()) {
        impl.adjustSeeSynchSynchMode();
    }

    // The decision registers commands and actions. Arm, view and neck then run in this order, and
    // communicationImpl runs after all three.
    actionImpl();

    impl.doArmAction();
    impl.doViewAction();
    impl.doNeckAction();

    communicationImpl();

    // The command effects are stored in the world model before sending, so the next update can use
    // them.
    M_worldmodel.setCommandEffect(M_effector);

    // The see state follows the view mode, which may have been changed by this decision.
    impl.see_state_.setViewMode(M_worldmodel.self().viewWidth(),
                                M_worldmodel.self().viewQuality());

    // All commands of the decision go out as one message, and an empty one is not sent.
    std::ostringstream command;
    M_effector.makeCommand(command);
    const std::string message = command.str();
    if (!message.empty()) {
        dlog.addText(Logger::SYSTEM, "---- send[%s]", message.c_str());
        if (M_client) {
            M_client->sendMessage(message.c_str());
        }
    }

    // Stamped after sending; both timing functions then refuse any further decision in this game
    // time.
    impl.last_decision_time_ = impl.current_time_;

    dlog.addText(Logger::SYSTEM, "player_agent (action) elapsed %lf [ms]", timer.elapsedReal());

    handleActionEnd();

    runCallbacks(M_post_action_callbacks);

    impl.printDebug();

    // Commands are cleared only after the post callbacks and the debug print, which can still read
    // them.
    M_effector.clearAllCommands();
}

void
PlayerAgent::Impl::doArmAction()
{
    if (arm_action_) {
        // The copy keeps the action alive if execute replaces it. The reset below also drops any
        // arm action registered during execute.
        const std::shared_ptr<ArmAction> act = arm_action_;  // kept alive if replaced meanwhile
        act->execute(&agent_);
        arm_action_.reset();
    }
}

void
PlayerAgent::Impl::doViewAction()
{
    // While unsynchronised outside play_on, the view action is not run and stays registered for a
    // later decision.
    if (!see_state_.isSynch() && agent_.world().gameMode().type() != GameMode::PlayOn) {
        dlog.addText(Logger::SYSTEM,
                     "player_agent (doViewAction) not play_on. system must be adjust see synch...");
        return;
    }
    if (view_action_) {
        const std::shared_ptr<ViewAction> act = view_action_;
        act->execute(&agent_);
        view_action_.reset();
    }
}

void
PlayerAgent::Impl::doNeckAction()
{
    // A neck action is used up by each decision; a decision without one prints this warning.
    if (neck_action_) {
        const std::shared_ptr<NeckAction> act = neck_action_;
        act->execute(&agent_);
        neck_action_.reset();
    } else {
        printPrefix(std::cerr, agent_.world().time()) << "  WARNING. no turn_neck." << std::endl;
    }
}

//
// see synchronisation
//

void
PlayerAgent::Impl::sendViewChange(const ViewWidth::Type width, const ViewQuality::Type quality,
                                  const char* note)
{
    const PlayerChangeViewCommand command(ViewWidth(width), ViewQuality(quality), 8.0);
    std::ostringstream os;
    command.toStr(os);
    const std::string text = os.str();

    // Sent at once as a message of its own, outside the command built by action().
    if (agent_.M_client) {
        agent_.M_client->sendMessage(text.c_str());
    }
    dlog.addText(Logger::SYSTEM, "---- send[%s] %s", text.c_str(), note);

    // Counted in the effector, so its change_view count includes this directly sent command.
    agent_.M_effector.incCommandCount(PlayerCommand::CHANGE_VIEW);
    agent_.M_worldmodel.setOwnViewMode(ViewWidth(width), ViewQuality(quality));
    see_state_.setViewMode(ViewWidth(width), ViewQuality(quality));
}

void
PlayerAgent::Impl::adjustSeeSynchNormalMode()
{
    if (see_state_.isSynch()) {
        return;
    }

    const WorldModel& wm = agent_.world();

    // Once the see count shows synch, the see timing is set and the view is switched to
    // normal/high.
    if (see_state_.isSynchedSeeCountNormalMode()) {
        dlog.addText(Logger::SYSTEM,
                     "player_agent (adjustSeeSynchNormalMode) see count is synch case");
        see_state_.setLastSeeTiming(SeeState::TIME_0_00);
        sendViewChange(ViewWidth::NORMAL, ViewQuality::HIGH, "see sync");
        printPrefix(std::cout, wm.time()) << "  see synch." << std::endl;
        return;
    }

    // Outside play_on the agent prepares with narrow/low and sends that only when it is not
    // already in it.
    if (wm.gameMode().type() != GameMode::PlayOn) {
        if (wm.self().viewWidth() == ViewWidth::NARROW
            && wm.self().viewQuality() == ViewQuality::LOW) {
            return;
        }
        sendViewChange(ViewWidth::NARROW, ViewQuality::LOW, "prepare see sync");
        printPrefix(std::cerr, wm.time()) << "  prepare see synch" << std::endl;
        return;
    }

    // In play_on without synch, a low quality is raised to high with a narrow width.
    if (wm.self().viewQuality() == ViewQuality::LOW) {
        sendViewChange(ViewWidth::NARROW, ViewQuality::HIGH, "no sync. change to high");
    }
}

void
PlayerAgent::Impl::adjustSeeSynchSynchMode()
{
    if (see_state_.isSynch()) {
        return;
    }

    const WorldModel& wm = agent_.world();

    // In synch mode the synched timing is the 50_0 one, and the view becomes narrow/high.
    if (see_state_.isSynchedSeeCountSynchMode()) {
        see_state_.setLastSeeTiming(SeeState::TIME_50_0);
        sendViewChange(ViewWidth::NARROW, ViewQuality::HIGH, "synch_mode. see synch");
        printPrefix(std::cout, wm.time()) << "  see synch." << std::endl;
        return;
    }

    if (wm.gameMode().type() != GameMode::PlayOn) {
        // The return happens when either the width is narrow or the quality is low, so the prepare
        // change is sent only from a wide-enough, high-quality mode.
        if (wm.self().viewWidth() == ViewWidth::NARROW
            || wm.self().viewQuality() == ViewQuality::LOW) {
            return;
        }
        sendViewChange(ViewWidth::NARROW, ViewQuality::LOW, "synch_mode. prepare see sync");
        printPrefix(std::cerr, wm.time()) << "  prepare see synch" << std::endl;
        return;
    }

    if (wm.self().viewQuality() == ViewQuality::LOW) {
        sendViewChange(ViewWidth::NARROW, ViewQuality::HIGH, "synch_mode. no sync. change to high");
    }
}

//
// registry of actions and intentions
//

void
PlayerAgent::setNeckAction(NeckAction* act)
{
    // A null pointer drops the registered neck action.
    if (!act) {
        M_impl->neck_action_.reset();
        return;
    }
    if (M_impl->neck_action_) {
        dlog.addText(Logger::ACTION, "player_agent: (setNeckAction) overwrite exsiting neck action.");
    }
    // reset destroys any earlier neck action.
    M_impl->neck_action_.reset(act);
}

void
PlayerAgent::setViewAction(ViewAction* act)
{
    // Replacing destroys the previous view action; a null pointer just drops it.
    M_impl->view_action_.reset(act);
}

void
PlayerAgent::setArmAction(ArmAction* act)
{
    M_impl->arm_action_.reset(act);
}

void
PlayerAgent::setIntention(SoccerIntention* intention)
{
    M_impl->intention_.reset(intention);
}

bool
PlayerAgent::doIntention()
{
    if (!M_impl->intention_) {
        return false;
    }
    // Held by copy, so finished() or execute() may replace the intention without destroying the
    // one running.
    const std::shared_ptr<SoccerIntention> intention = M_impl->intention_;
    if (intention->finished(this)) {
        // The intention is cleared only if finished() did not register a replacement meanwhile.
        if (M_impl->intention_ == intention) {
            M_impl->intention_.reset();
        }
        return false;
    }
    return intention->execute(this);
}

void
PlayerAgent::addPreActionCallback(const std::shared_ptr<PeriodicCallback>& callback)
{
    // Null callbacks are ignored.
    if (callback) {
        M_pre_action_callbacks.push_back(callback);
    }
}

void
PlayerAgent::addPostActionCallback(const std::shared_ptr<PeriodicCallback>& callback)
{
    if (callback) {
        M_post_action_callbacks.push_back(callback);
    }
}

//
// commands
//

bool
PlayerAgent::Impl::refuseInTacklePeriod(const char* record)
{
    const SelfObject& self = agent_.world().self();
    // The record is a printf format with one %d; it is given the larger remaining count, so tackle
    // 3 and charged 0 log 3.
    if (self.tackleExpires() <= 0 && self.chargedExpires() <= 0) {
        return false;
    }
    printPrefix(std::cerr, agent_.world().time()) << " Now Tackle expire period" << std::endl;
    dlog.addText(Logger::ACTION, record, std::max(self.tackleExpires(), self.chargedExpires()));
    return true;
}

bool
PlayerAgent::doKick(const double& power, const AngleDeg& rel_dir)
{
    // The kickable check comes before the tackle-period check, so a player who cannot kick gets
    // the "not kickable" message first.
    if (!M_worldmodel.self().isKickable()) {
        dlog.addText(Logger::ACTION, "player_agent (doKick) but not kickable");
        M_impl->printPrefix(std::cerr, M_worldmodel.time()) << " doKick(). but not kickable"
                                                            << std::endl;
        return false;
    }
    if (M_impl->refuseInTacklePeriod("player_agent (doKick) but in tackle expire period  %d")) {
        return false;
    }
    M_effector.setKick(power, rel_dir);
    return true;
}

bool
PlayerAgent::doDash(const double& power, const AngleDeg& rel_dir)
{
    if (M_impl->refuseInTacklePeriod(
            "player_agent: agent->doDash. but in tackle expire period  %d")) {
        return false;
    }
    M_effector.setDash(power, rel_dir);
    return true;
}

bool
PlayerAgent::doTurn(const AngleDeg& moment)
{
    if (M_impl->refuseInTacklePeriod(
            "player_agent: agent->doTurn. but in tackle expire period  %d")) {
        return false;
    }
    M_effector.setTurn(moment);
    return true;
}

bool
PlayerAgent::doMove(const double& x, const double& y)
{
    if (M_impl->refuseInTacklePeriod(
            "player_agent: agent->doMove. but in tackle expire period  %d")) {
        return false;
    }

    const GameMode& mode = M_worldmodel.gameMode();
    // A goalie may move after a catch only in our own side's goalie-catch mode.
    const bool goalie_catch = M_worldmodel.self().goalie()
                              && mode.type() == GameMode::GoalieCatch_
                              && mode.side() == M_worldmodel.ourSide();
    // AfterGoal_ is allowed for either side; every other mode refuses the move.
    if (mode.type() != GameMode::BeforeKickOff && mode.type() != GameMode::AfterGoal_
        && !goalie_catch) {
        M_impl->printPrefix(std::cerr, M_worldmodel.time())
            << " Can move only in before kickoff mode (or after goalie catch)" << std::endl;
        dlog.addText(Logger::ACTION, "player_agent: agent->doMove. cannot move to (%.1f %.1f)", x,
                     y);
        return false;
    }

    M_effector.setMove(x, y);
    return true;
}

bool
PlayerAgent::doTackle(const double& power_or_dir, bool foul)
{
    if (M_impl->refuseInTacklePeriod(
            "player_agent: agent->doTackle. refused. tackle expire period  %d")) {
        return false;
    }
    M_effector.setTackle(power_or_dir, foul);
    return true;
}

bool
PlayerAgent::doCatch()
{
    if (M_impl->refuseInTacklePeriod(
            "player_agent: agent->doCatch. refused. tackle expire period  %d")) {
        return false;
    }

    const WorldModel& wm = M_worldmodel;
    if (!wm.self().goalie()) {
        M_impl->printPrefix(std::cerr, wm.time()) << " Only goalies can catch" << std::endl;
        dlog.addText(Logger::ACTION, "player_agent: agent->doCatch. only goalie can catch");
        return false;
    }

    // A catch is allowed only in play_on or in a penalty-taken mode.
    if (wm.gameMode().type() != GameMode::PlayOn
        && wm.gameMode().type() != GameMode::PenaltyTaken_) {
        M_impl->printPrefix(std::cerr, wm.time()) << " not play_on mode, cannot catch"
                                                  << std::endl;
        dlog.addText(Logger::ACTION, "player_agent: agent->doCatch. playmode is not play_on");
        return false;
    }

    // The ball's relative position must be valid.
    if (!wm.ball().rposValid()) {
        std::cerr << M_config.teamName() << ": " << wm.self().unum() << ' ' << wm.time()
                  << " doCatch: ball is unknown." << std::endl;
        dlog.addText(Logger::ACTION,
                     "player_agent: Effector::setCatch. ball is unknown. rpos conf count = %d",
                     wm.ball().rposCount());
        return false;
    }

    M_effector.setCatch();
    return true;
}

bool
PlayerAgent::doTurnNeck(const AngleDeg& moment)
{
    // turn_neck has no admission gate.
    M_effector.setTurnNeck(moment);
    return true;
}

bool
PlayerAgent::doChangeView(const ViewWidth& width)
{
    const SeeState& see_state = M_impl->see_state_;
    // When synched, canChangeViewTo decides whether the width keeps the see timing; when not
    // synched, only play_on allows a change.
    if (see_state.isSynch()) {
        if (!see_state.canChangeViewTo(width, M_worldmodel.time())) {
            dlog.addText(Logger::ACTION,
                         "player_agent: agent->doChangeView. width(%d) will break see synch... ",
                         static_cast<int>(width.type()));
            return false;
        }
    } else if (M_worldmodel.gameMode().type() != GameMode::PlayOn) {
        dlog.addText(Logger::ACTION,
                     "player_agent: agent->doChangeView. no synch. not play on. should try to "
                     "adjust. ");
        return false;
    }

    // A width equal to the one already queued for the next view is refused.
    if (M_effector.queuedNextViewWidth() == width) {
        dlog.addText(Logger::ACTION, "player_agent: agent->doChangeView. already same view mode %d",
                     static_cast<int>(width.type()));
        return false;
    }

    M_effector.setChangeView(width);
    return true;
}

bool
PlayerAgent::doPointto(const double& x, const double& y)
{
    // A positive armMovable means the arm cannot be moved yet, for pointing or for stopping it.
    if (M_worldmodel.self().armMovable() > 0) {
        dlog.addText(Logger::ACTION,
                     "player_agent: agent->doPointto. now pointing and cannot move arm.");
        return false;
    }
    if (!M_worldmodel.self().posValid()) {
        M_impl->printPrefix(std::cerr, M_worldmodel.time()) << " doPointto : invalid localization"
                                                            << std::endl;
        dlog.addText(Logger::ACTION,
                     "player_agent: Effector::setPointto. invalid self localization...");
        return false;
    }
    M_effector.setPointto(x, y);
    return true;
}

bool
PlayerAgent::doPointtoOff()
{
    if (M_worldmodel.self().armMovable() > 0) {
        dlog.addText(Logger::ACTION,
                     "player_agent: agent->doPointtoOff. now pointing and cannot move arm.");
        return false;
    }
    M_effector.setPointtoOff();
    return true;
}

bool
PlayerAgent::doAttentionto(SideID side, int unum)
{
    const WorldModel& wm = M_worldmodel;
    if (side == NEUTRAL) {
        M_impl->printPrefix(std::cerr, wm.time())
            << "  attentionto. invalid side " << static_cast<int>(side) << std::endl;
        dlog.addText(Logger::ACTION, "player_agent: agent->doAttentionto. Invalid side %d",
                     static_cast<int>(side));
        return false;
    }
    // -1 is refused without any message, unlike the other invalid numbers.
    if (unum == -1) {
        return false;
    }
    // Valid uniform numbers are 1 to 11.
    if (unum < 1 || 11 < unum) {
        M_impl->printPrefix(std::cerr, wm.time()) << "  attentionto. invalid unum " << unum
                                                  << std::endl;
        dlog.addText(Logger::ACTION, "player_agent: agent->doAttentionto. Invalid unum %d", unum);
        return false;
    }
    if (side == wm.ourSide() && unum == wm.self().unum()) {
        M_impl->printPrefix(std::cerr, wm.time()) << "  attentionto. try to attention to itself "
                                                  << std::endl;
        dlog.addText(Logger::ACTION, "player_agent: agent->doAttentionto. try to attention to self.");
        return false;
    }
    // Refused when the player is already attending to that very player.
    if (side == wm.self().attentiontoSide() && unum == wm.self().attentiontoUnum()) {
        dlog.addText(Logger::ACTION, "player_agent: agent->doAttentionto. already attended.");
        return false;
    }
    M_effector.setAttentionto(side, unum);
    return true;
}

bool
PlayerAgent::doAttentiontoOff()
{
    M_effector.setAttentiontoOff();
    return true;
}

//
// say messages and their parsers
//

void
PlayerAgent::addSayMessage(const SayMessage* message)
{
    // The caller hands the block over; it is owned (and destroyed) here from now on.
    std::unique_ptr<SayMessage> block(const_cast<SayMessage*>(message));
    // A null message does nothing. Otherwise the block is owned from here on, so when
    // communication is off, returning destroys it.
    if (!block) {
        return;
    }
    if (!M_config.useCommunication()) {
        dlog.addText(Logger::ACTION,
                     "player_agent: agent->addSayMessage. communication is not allowed");
        return;
    }
    // From here the effector owns the message until it is sent or removed.
    M_effector.addSayMessage(std::move(block));
}

bool
PlayerAgent::removeSayMessage(char header)
{
    // The effector's own result is returned.
    return M_effector.removeSayMessage(header);
}

void
PlayerAgent::addSayMessageParser(std::shared_ptr<SayMessageParser> parser)
{
    // Say-message parsers live in the audio sensor.
    M_impl->audio_.addParser(std::move(parser));
}

void
PlayerAgent::removeSayMessageParser(char header)
{
    M_impl->audio_.removeParser(header);
}

void
PlayerAgent::setFreeformParser(std::shared_ptr<FreeformParser> parser)
{
    M_impl->audio_.setFreeformParser(std::move(parser));
}

}  // namespace vorn
