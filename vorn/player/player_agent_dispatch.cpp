// The player agent's message dispatch, its cycle clock and the handlers of every server
// message.

#include <vorn/player/player_agent.h>
#include <vorn/player/player_agent_impl.h>

#include <vorn/common/basic_client.h>
#include <vorn/common/card.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_param.h>
#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/util/text_scan.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace vorn {

namespace {

// True when msg begins with head. Only strlen(head) characters are compared, so a message shorter
// than head never matches, and neither does one that differs within that length.
bool
starts_with(const char* msg, const char* head)
{
    return std::strncmp(msg, head, std::strlen(head)) == 0;
}

// Reads a word at *p as sscanf's "%Ns" does (see scan::readWord); *p moves past it.
bool
scan_word(const char** p, char* word, const std::size_t max_len)
{
    // max_len caps the characters stored, so word must hold max_len + 1 bytes. The callers pass 15
    // for char[16] and 127 for char[128].
    return scan::readWord(*p, word, max_len, p);
}

// Reads a number at *p as sscanf's "%ld" does (white space skipped, one sign, the value
// saturated); *p moves past it. False when no number is there.
bool
scan_long(const char** p, long* value)
{
    // end starts at *p, so a read that consumes nothing leaves end equal to *p and shows that no
    // number was there.
    const char* end = *p;
    const long v = scan::readLong(*p, &end);
    // On failure neither *value nor *p is touched, so the caller's default value survives.
    if (end == *p) {
        return false;
    }
    *value = v;
    *p = end;
    return true;
}

}  // namespace

//
// console prefix: "<team> <unum>: " and, with a time, "[cycle, stopped]"
//

static std::ostream&
prefix_no_time(std::ostream& os, const PlayerAgent& agent)
{
    // Used where no game time applies, such as a failed time parse or the slow_down_factor
    // warning.
    return os << agent.config().teamName() << ' ' << agent.world().self().unum() << ": ";
}

// Appends the GameTime through its own stream operator after the team and number.
static std::ostream&
prefix(std::ostream& os, const PlayerAgent& agent, const GameTime& t)
{
    return prefix_no_time(os, agent) << t;
}

// Drains every queued message, then decides at most once. It decides on a "(think)" first.
// Otherwise, outside synch mode, it decides once the see of the current time has been merged and
// no decision was made at that time yet.
void
PlayerAgent::handleMessage()
{
    if (!M_client) {
        std::cerr << "player_agent (handleMessage) Client is not registered." << std::endl;
        return;
    }

    // A copy taken before parsing, because current_time_ moves while the queue is parsed.
    const GameTime start_time = M_impl->current_time_;

    // Once the run has ended (a "(bye)" went out, or the init reply was refused), what is
    // still queued is neither read nor decided on: the offline replay stops at the same point.
    int counter = 0;
    // The alive check comes before each receive, so a handler that marks the server dead stops the
    // reading at once. The loop also ends when recvMessage returns 0 or less.
    while (M_client->isServerAlive() && M_client->recvMessage() > 0) {
        ++counter;
        parse(M_client->message());
    }
    if (!M_client->isServerAlive()) {
        return;
    }

    // A reference: it reads the clock as the parsing left it.
    const GameTime& end_time = M_impl->current_time_;
    // Example: start (10, 0) and end (12, 0) gives 11 < 12, so a whole cycle passed with no chance
    // to act. Stopped times are left out because the clock does not run there.
    if (start_time.cycle() + 1 < end_time.cycle() && start_time.stopped() == 0
        && end_time.stopped() == 0) {
        prefix_no_time(std::cout, *this)
            << "parser used several steps -- Missed an action?"
            << "  sensory counts= " << counter << "  start_time= " << start_time
            << "  end_time= " << end_time << std::endl;
        dlog.addText(Logger::SYSTEM,
                     "player_agent (handleMessage) parser used several steps -- action missed!"
                     " sensed %d start=(%ld, %ld) end=(%ld, %ld)",
                     counter, start_time.cycle(), start_time.stopped(), end_time.cycle(),
                     end_time.stopped());
    }

    // The think flag is checked before the synch-mode return, so in synch mode a decision comes
    // only from a "(think)". The flag is cleared after action().
    if (M_impl->think_received_) {
        dlog.addText(Logger::SYSTEM,
                     "player_agent (handleMessage) Got think message: decide action");
        action();
        M_impl->think_received_ = false;
        return;
    }

    // In synch mode a see never starts a decision.
    if (ServerParam::i().synchMode()) {
        return;
    }

    // More messages of an already decided time must not start a second decision.
    if (M_impl->last_decision_time_ == M_impl->current_time_) {
        return;
    }

    // seeTime equals the current time only after analyzeSee merged a see of this time.
    if (world().seeTime() == M_impl->current_time_) {
        dlog.addText(Logger::SYSTEM, "player_agent (handleMessage) Got see info: decide action");
        action();
    }
}

// Routes a message by its head to one handler. "(think)" only sets a flag; the decision is taken
// in handleMessage after the queue is drained. "(init " and "(reconnect " go to the agent itself.
// Anything unmatched is printed and otherwise dropped.
void
PlayerAgent::parse(const char* msg)
{
    if (starts_with(msg, "(see ")) {
        M_impl->analyzeSee(msg);
    } else if (starts_with(msg, "(sense_body ")) {
        M_impl->analyzeSenseBody(msg);
    } else if (starts_with(msg, "(hear ")) {
        M_impl->analyzeHear(msg);
    } else if (starts_with(msg, "(think)")) {
        // No action here, so messages queued behind the think are still parsed before deciding.
        M_impl->think_received_ = true;
    } else if (starts_with(msg, "(fullstate ")) {
        M_impl->analyzeFullstate(msg);
    } else if (starts_with(msg, "(change_player_type ")) {
        M_impl->analyzeChangePlayerType(msg);
    } else if (starts_with(msg, "(player_type ")) {
        M_impl->analyzePlayerType(msg);
    } else if (starts_with(msg, "(player_param ")) {
        M_impl->analyzePlayerParam(msg);
    } else if (starts_with(msg, "(server_param ")) {
        M_impl->analyzeServerParam(msg);
    } else if (starts_with(msg, "(ok ")) {
        M_impl->analyzeOK(msg);
    } else if (starts_with(msg, "(error ")) {
        M_impl->analyzeError(msg);
    } else if (starts_with(msg, "(warning ")) {
        M_impl->analyzeWarning(msg);
    } else if (starts_with(msg, "(score ")) {
        M_impl->analyzeScore(msg);
    } else if (starts_with(msg, "(init ") || starts_with(msg, "(reconnect ")) {
        analyzeInit(msg);
    } else {
        prefix(std::cout, *this, world().time())
            << " Received unsupported message : [" << msg << "]" << std::endl;
    }
}

// Reads "(<id> <cycle>" and hands the cycle to updateCurrentTime. Example: "(see 42 ..." gives id
// "see" and cycle 42. On any failure the clock is unchanged and the caller drops the message.
bool
PlayerAgent::Impl::analyzeCycle(const char* msg, const bool by_sense_body)
{
    char id[16];
    long cycle = 0;
    // A game lasts some thousand cycles; a time outside this range is a corrupt message, and
    // the clock's arithmetic on it would overflow.
    constexpr long MAX_CYCLE = 1000000000L;
    // as sscanf(msg, "(%15s %ld ", id, &cycle) == 2
    const char* p = msg;
    // The comma expression skips the '(' before the word is read. The && chain stops at the first
    // failed read.
    const bool read = (*p == '(' && (++p, scan_word(&p, id, 15)) && scan_long(&p, &cycle));
    // A negative cycle is rejected like an unreadable one.
    if (!read || cycle < 0 || cycle > MAX_CYCLE) {
        prefix_no_time(std::cerr, agent_) << "time parse error in [" << msg << std::endl;
        // The %.*s precision of 1024 caps how much of the message goes into the log.
        dlog.addText(Logger::SENSOR, "player_agent (analyzeCycle) Cycle parse error [%.*s]",
                     1024, msg);
        return false;
    }
    updateCurrentTime(cycle, by_sense_body);
    return true;
}

// Keeps current_time_ as (cycle, stopped). While the server clock stops, a new cycle resets the
// count to 0, and a sense_body of the same cycle adds 1 to stopped. Other messages of the same
// cycle leave the clock alone. While it runs, the clock is always (new_cycle, 0). Jumps and missed
// decisions are only reported.
void
PlayerAgent::Impl::updateCurrentTime(const long& new_cycle, const bool by_sense_body)
{
    // A copy, because current_time_ is assigned before old and new are compared.
    const GameTime old_time = current_time_;
    const GameTime& last = last_decision_time_;

    // Example: stopped at (100, 3), a sense_body at 100 gives (100, 4), a see at 100 changes
    // nothing, and any message at 101 gives (101, 0).
    if (server_cycle_stopped_) {
        if (new_cycle != old_time.cycle()) {
            current_time_.assign(new_cycle, 0);
            dlog.addText(Logger::LEVEL_ANY,
                         "CYCLE %ld-0 -------------------- return from cycle stop", new_cycle);
            // Leaving the stop by more than one cycle is only reported; the new cycle is kept.
            if (new_cycle != old_time.cycle() + 1) {
                prefix(std::cout, agent_, current_time_)
                    << " Stop Mode: previous server time is incorrect?? " << old_time << " -> "
                    << new_cycle << std::endl;
                dlog.addText(Logger::SYSTEM,
                             "player_agent (updateCurrentTime) stop mode: previous server time"
                             " is incorrect??  (%ld, %ld) -> %ld",
                             old_time.cycle(), old_time.stopped(), new_cycle);
            }
        } else if (by_sense_body) {
            current_time_.assign(new_cycle, old_time.stopped() + 1);
            dlog.addText(Logger::LEVEL_ANY,
                         "CYCLE %ld-%ld -------------------- stopped time was updated by "
                         "sense_body",
                         current_time_.cycle(), current_time_.stopped());
            // Reported when the previous stopped step was not decided on. The step with count 0 is
            // excluded.
            if (old_time != last && old_time.stopped() != 0) {
                dlog.addText(Logger::SYSTEM, "player_agent (updateCurrentTime) missed last "
                                             "action(1)...");
                prefix(std::cout, agent_, current_time_)
                    << " missed last action?(1) last decision=" << last << std::endl;
            }
        }
        return;
    }

    // The stopped count is set to 0 even when the cycle is unchanged.
    current_time_.assign(new_cycle, 0);
    // A second message of the same cycle, such as a see after its sense_body, needs no log or
    // checks.
    if (new_cycle == old_time.cycle()) {
        return;
    }

    dlog.addText(Logger::LEVEL_ANY, "CYCLE %ld-0  -------------------------------------------------",
                 new_cycle);

    // Example: (10, 0) followed by 12 is reported as a skip.
    if (new_cycle != old_time.cycle() + 1) {
        prefix(std::cout, agent_, current_time_)
            << " skipped server time?? " << old_time << " -> " << new_cycle << std::endl;
        dlog.addText(Logger::SYSTEM,
                     "player_agent (updateCurrentTime) skipped server time?? (%ld, %ld) -> %ld",
                     old_time.cycle(), old_time.stopped(), new_cycle);
    }

    // Example: last decision (8, 0) and new cycle 10 means cycle 9 was not decided on. A last
    // decision taken in stopped time is not checked.
    if (last.stopped() == 0 && last.cycle() != new_cycle - 1) {
        dlog.addText(Logger::SYSTEM, "player_agent (updateCurrentTime) missed last action(2)...");
        prefix(std::cout, agent_, current_time_)
            << " missed last action?(2) last decision=" << last << std::endl;
    }
}

// Must run after each play-mode change, because updateCurrentTime reads server_cycle_stopped_ on
// every timed message.
void
PlayerAgent::Impl::updateServerStatus()
{
    server_cycle_stopped_ = game_mode_.isServerCycleStoppedMode();
}

// The only caller that advances the clock as a sense_body. The body is parsed before the see
// state, the effector and the world model read it.
void
PlayerAgent::Impl::analyzeSenseBody(const char* msg)
{
    // Stamped before the cycle check, so even a message with an unreadable time sets the arrival
    // used by analyzeSee.
    body_time_stamp_.setCurrent();

    if (!analyzeCycle(msg, true)) {
        return;
    }

    dlog.addText(Logger::SENSOR, "===receive sense_body");

    body_.parse1(msg, agent_.config().version(), current_time_);
    // The see state takes the view mode the server reports in the body.
    see_state_.updateBySenseBody(current_time_, body_.viewWidth(), body_.viewQuality());
    // The effector checks its own command counts against the counts reported in body_.
    agent_.M_effector.checkCommandCount(body_);
    agent_.M_worldmodel.updateAfterSenseBody(body_, agent_.M_effector, current_time_);
}

void
PlayerAgent::Impl::analyzeSee(const char* msg)
{
    see_time_stamp_.setCurrent();
    // A stamp still at 0 s and 0 µs means no sense_body has arrived yet; the gap is then logged as
    // -1.
    const long msec_from_sense = (body_time_stamp_.sec() == 0 && body_time_stamp_.usec() == 0)
                                     ? -1L
                                     : see_time_stamp_.getMSecDiffFrom(body_time_stamp_);

    if (!analyzeCycle(msg, false)) {
        return;
    }

    dlog.addText(Logger::SENSOR, "===receive see --- [%ld]ms from sense_body", msec_from_sense);

    const WorldModel& wm = agent_.M_worldmodel;
    visual_.parse(msg, wm.teamName().c_str(), agent_.config().version(), current_time_);
    // Uses the world model's view mode, which the last sense_body updated.
    see_state_.updateBySee(current_time_, wm.self().viewWidth(), wm.self().viewQuality());

    // A see of a cycle without its sense_body is only reported; it is still merged below.
    if (visual_.time() != body_.time()) {
        prefix(std::cout, agent_, wm.time()) << " got see without sense_body." << std::endl;
        dlog.addText(Logger::SYSTEM, "player_agent (analyzeSee) (%ld, %ld) without sense_body",
                     visual_.time().cycle(), visual_.time().stopped());
    }

    // At most one see is merged per game time, and only one stamped with the current time.
    if (visual_.time() == current_time_ && wm.seeTime() != current_time_) {
        agent_.M_worldmodel.updateAfterSee(visual_, body_, agent_.M_effector, current_time_);
    }

    // Outside synch mode, each see that arrives out of step triggers a timing adjustment.
    if (!ServerParam::i().synchMode() && !see_state_.isSynch()) {
        dlog.addText(Logger::SYSTEM, "player_agent (analyzeSee) SEE received. but see timing is "
                                     "not synched. try to adjust");
        adjustSeeSynchNormalMode();
    }
}

// Advances the clock, parses the fullstate and applies reverse() when we play on the right side.
// It then feeds the debug world model and the main world model, each under its own config switch.
void
PlayerAgent::Impl::analyzeFullstate(const char* msg)
{
    if (!analyzeCycle(msg, false)) {
        return;
    }

    dlog.addText(Logger::SENSOR, "===receive fullstate");

    fullstate_.parse(msg, agent_.config().version(), current_time_);
    if (agent_.M_worldmodel.ourSide() == RIGHT) {
        fullstate_.reverse();
    }

    // Setting the debug model valid is what lets the referee and change_player_type handlers
    // update it later.
    if (agent_.config().debugFullstate()) {
        agent_.M_fullstate_worldmodel.updateAfterFullstate(fullstate_, agent_.M_effector,
                                                           current_time_);
        agent_.M_fullstate_worldmodel.setValid(true);
    }

    // Without useFullstate, the main world model ignores fullstate entirely.
    if (agent_.config().useFullstate()) {
        agent_.M_worldmodel.updateAfterFullstate(fullstate_, agent_.M_effector, current_time_);
    }
}

// Advances the clock, then picks a handler by the sender word. Senders "self", "our" and "opp" are
// dropped, as are coach messages when our side is neither LEFT nor RIGHT.
void
PlayerAgent::Impl::analyzeHear(const char* msg)
{
    if (!analyzeCycle(msg, false)) {
        return;
    }

    long cycle = 0;
    char sender[128];
    // as sscanf(msg, "(hear %ld %127s ", &cycle, sender) == 2
    const char* p = msg;
    // p += 5 skips "(hear", and scan_long skips the space. Example: "(hear 120 referee
    // kick_off_l)" gives cycle 120 and sender "referee".
    const bool read = (starts_with(msg, "(hear") && (p += 5, scan_long(&p, &cycle))
                       && scan_word(&p, sender, 127));
    if (!read) {
        prefix(std::cerr, agent_, agent_.world().time())
            << " ***ERRORR*** failed to parse audio sender. [" << msg << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "player_agent (analyzeHear) Hear parse error [%.*s]", 1024,
                     msg);
        return;
    }

    const SideID our_side = agent_.world().ourSide();

    if (starts_with(sender, "self")) {
        // our own say
    } else if (std::isdigit(static_cast<unsigned char>(sender[0])) || sender[0] == '-') {
        // A sender that is a number, possibly negative, marks a player's say.
        analyzeHearPlayer(msg);
    } else if (starts_with(sender, "our")) {
    } else if (starts_with(sender, "opp")) {
    } else if (starts_with(sender, "referee")) {
        analyzeHearReferee(msg);
    } else if (starts_with(sender, "online_coach_left")) {
        // The left and right coaches map to ours or theirs by our side.
        if (our_side == LEFT) {
            analyzeHearOurCoach(msg);
        } else if (our_side == RIGHT) {
            analyzeHearOpponentCoach(msg);
        }
    } else if (starts_with(sender, "online_coach_right")) {
        if (our_side == RIGHT) {
            analyzeHearOurCoach(msg);
        } else if (our_side == LEFT) {
            analyzeHearOpponentCoach(msg);
        }
    } else if (starts_with(sender, "coach")) {
        analyzeHearTrainer(msg);
    } else {
        prefix(std::cerr, agent_, agent_.world().time())
            << " Received unsupported hear message [" << msg << "]" << std::endl;
    }
}

void
PlayerAgent::Impl::analyzeHearPlayer(const char* msg)
{
    dlog.addText(Logger::SENSOR, "===receive hear [%.*s]", 1024, msg);
    // Player says are logged always but parsed only with communication enabled.
    if (agent_.config().useCommunication()) {
        audio_.parsePlayerMessage(msg, current_time_);
    }
}

void
PlayerAgent::Impl::analyzeHearOurCoach(const char* msg)
{
    dlog.addText(Logger::SENSOR, "===receive say message from our coach");
    audio_.parseCoachMessage(msg, current_time_);
}

void
PlayerAgent::Impl::analyzeHearOpponentCoach(const char* /*msg*/)
{
    // Only logged; the content is not read.
    dlog.addText(Logger::SENSOR, "===receive say message from opponent coach");
}

void
PlayerAgent::Impl::analyzeHearTrainer(const char* msg)
{
    dlog.addText(Logger::SENSOR, "===receive trainer audio");
    audio_.parseTrainerMessage(msg, current_time_);
}

void
PlayerAgent::Impl::analyzeHearReferee(const char* msg)
{
    dlog.addText(Logger::SENSOR, "===receive referee [%.*s]", 1024, msg);

    long cycle = 0;
    char word[512];
    // %511[^)] stops before the closing parenthesis. Example: "(hear 120 referee goal_l_1)" gives
    // word "goal_l_1".
    if (std::sscanf(msg, "(hear %ld referee %511[^)]", &cycle, word) != 2) {
        prefix(std::cerr, agent_, agent_.world().time())
            << " playmode scan error. " << msg << std::endl;
        return;
    }

    WorldModel& wm = agent_.M_worldmodel;
    WorldModel& fwm = agent_.M_fullstate_worldmodel;

    // update() is true when the word is a play mode. The server status is refreshed first, so the
    // next message already sees whether the clock stops.
    if (game_mode_.update(word, current_time_)) {
        updateServerStatus();

        // At time over a bye is sent and neither world model learns the new mode.
        if (game_mode_.type() == GameMode::TimeOver) {
            agent_.sendByeCommand();
            return;
        }

        wm.updateGameMode(game_mode_, current_time_);
        if (fwm.isValid()) {
            fwm.updateGameMode(game_mode_, current_time_);
        }

        // The kept intention survives only play_on and PenaltyTaken_.
        if (game_mode_.type() != GameMode::PlayOn
            && game_mode_.type() != GameMode::PenaltyTaken_) {
            intention_.reset();
        }
        return;
    }

    const bool yellow = starts_with(word, "yellow_card");
    if (yellow || starts_with(word, "red_card")) {
        char side_char = '?';
        int unum = -1;
        // Example: "yellow_card_l_7" gives side 'l' and number 7. If the parse fails, side_char
        // stays '?', giving NEUTRAL, and unum stays -1; the call below is still made with these
        // values.
        const int n = yellow ? std::sscanf(word, "yellow_card_%c_%d", &side_char, &unum)
                             : std::sscanf(word, "red_card_%c_%d", &side_char, &unum);
        if (n != 2) {
            prefix(std::cerr, agent_, agent_.world().time())
                << (yellow ? " could not parse the yellow card message ["
                           : " could not parse the red card message [")
                << msg << "]" << std::endl;
        }
        const SideID side = side_char == 'l' ? LEFT : side_char == 'r' ? RIGHT : NEUTRAL;
        // The world model refuses a number outside 1..11.
        wm.setCard(side, unum, yellow ? YELLOW : RED);
    } else if (starts_with(word, "training")) {
        // A training message drops the intention and records the time in both world models.
        intention_.reset();
        wm.setTrainingTime(current_time_);
        if (fwm.isValid()) {
            fwm.setTrainingTime(current_time_);
        }
    } else {
        prefix(std::cerr, agent_, agent_.world().time())
            << " Unknown playmode string. [" << word << "]" << std::endl;
        // An unknown word forces the game mode to play_on. updateServerStatus is not called here.
        game_mode_.update("play_on", current_time_);
    }
}

void
PlayerAgent::Impl::analyzeServerParam(const char* msg)
{
    dlog.addText(Logger::SENSOR, "===receive server_param");

    const double version = agent_.config().version();
    // The shared ServerParam instance is overwritten, so every reader sees the new values.
    ServerParam::instance().parse(msg, version);

    // Every wait threshold is scaled by this factor and the timeout records divide by it:
    // a factor below 1 would stop or crash the player.
    if (ServerParam::i().slowDownFactor() < 1) {
        // Static, so the warning is printed once per process even if server_param arrives again.
        static bool s_reported = false;
        if (!s_reported) {
            s_reported = true;
            prefix_no_time(std::cerr, agent_)
                << "***WARNING*** server slow_down_factor " << ServerParam::i().slowDownFactor()
                << " is below 1. 1 is used instead." << std::endl;
        }
        // A one-parameter message re-parsed through the same parser replaces only the factor.
        ServerParam::instance().parse("(server_param (slow_down_factor 1))", version);
    }

    // After the parameters change, our own player reverts to type 0 in each world model in use.
    PlayerTypeSet::instance().resetDefaultType();

    const int unum = agent_.world().self().unum();
    agent_.M_worldmodel.setOurPlayerType(unum, 0);
    if (agent_.config().debugFullstate()) {
        agent_.M_fullstate_worldmodel.setOurPlayerType(unum, 0);
    }

    // Only a factor above 1 outside synch mode scales the client interval. Example: 10 ms with
    // factor 2 gives 20 ms.
    if (agent_.M_client && !ServerParam::i().synchMode()
        && ServerParam::i().slowDownFactor() > 1) {
        agent_.M_client->setIntervalMSec(static_cast<long>(agent_.config().intervalMSec())
                                         * ServerParam::i().slowDownFactor());
    }

    // The agent's hook runs after all parameters and types are in place.
    agent_.handleServerParam();
}

void
PlayerAgent::Impl::analyzePlayerParam(const char* msg)
{
    dlog.addText(Logger::SENSOR, "===receive player_param");
    PlayerParam::instance().parse(msg, agent_.config().version());
    agent_.handlePlayerParam();
}

void
PlayerAgent::Impl::analyzePlayerType(const char* msg)
{
    dlog.addText(Logger::SENSOR, "===receive player_type");
    // The type is built from the message with the config's protocol version.
    const PlayerType player_type(msg, agent_.config().version());
    // The PlayerTypeSet instance is updated before the agent's hook runs.
    PlayerTypeSet::instance().insert(player_type);
    agent_.handlePlayerType();
}

void
PlayerAgent::Impl::analyzeChangePlayerType(const char* msg)
{
    dlog.addText(Logger::SENSOR, "player_agent (analyzeChangePlayerType) [%.*s]", 1024, msg);

    int unum = -1;
    int type = -1;
    // The two-number form must be tried first: the one-number format also returns 1 on
    // "(change_player_type 3 5)". Two numbers set our player's type; one number marks an
    // opponent's type as unknown (-1). A space in the format matches any amount of white space,
    // including none.
    if (std::sscanf(msg, " ( change_player_type %d %d ) ", &unum, &type) == 2) {
        agent_.M_worldmodel.setOurPlayerType(unum, type);
        // The debug world model is updated only when it is enabled and has had a fullstate.
        if (agent_.config().debugFullstate() && agent_.M_fullstate_worldmodel.isValid()) {
            agent_.M_fullstate_worldmodel.setOurPlayerType(unum, type);
        }
    } else if (std::sscanf(msg, " ( change_player_type %d ) ", &unum) == 1) {
        agent_.M_worldmodel.setTheirPlayerType(unum, -1);
        if (agent_.config().debugFullstate() && agent_.M_fullstate_worldmodel.isValid()) {
            agent_.M_fullstate_worldmodel.setTheirPlayerType(unum, -1);
        }
    } else {
        prefix(std::cerr, agent_, agent_.world().time())
            << " ***ERROR*** Failed to analyze change_player_type" << std::endl;
        dlog.addText(Logger::SENSOR,
                     "player_agent (analyzeChangePlayerType) error change_player_type");
    }
}

void
PlayerAgent::Impl::analyzeScore(const char* msg)
{
    // The score is only logged.
    dlog.addText(Logger::SENSOR, "===receive score [%.*s]", 1024, msg);
}

// Handles the ok replies to synch_see, compression and clang. An ok of any other form, or one
// whose numbers cannot be read, falls through to the report at the end.
void
PlayerAgent::Impl::analyzeOK(const char* msg)
{
    dlog.addText(Logger::SENSOR, "===receive ok [%.*s]", 1024, msg);

    const WorldModel& wm = agent_.world();

    if (starts_with(msg, "(ok synch_see)")) {
        prefix(std::cerr, agent_, wm.time()) << " set synch see mode." << std::endl;
        // A static call, so the synch-see mode is set for the SeeState class, not just this
        // instance. The current view mode is recorded right after.
        SeeState::setSynchSeeMode();
        see_state_.setViewMode(wm.self().viewWidth(), wm.self().viewQuality());
        return;
    }

    if (starts_with(msg, "(ok compression ")) {
        int level = 0;
        // Example: "(ok compression 6)" gives level 6, which is then applied to the client.
        if (std::sscanf(msg, "(ok compression %d)", &level) == 1) {
            prefix(std::cerr, agent_, wm.time())
                << " set compression level " << level << std::endl;
            if (agent_.M_client) {
                agent_.M_client->setCompressionLevel(level);
            }
            return;
        }
    } else if (starts_with(msg, "(ok clang ")) {
        int min_ver = 0;
        int max_ver = 0;
        // Example: "(ok clang (ver 7 8))" stores 7 and 8.
        if (std::sscanf(msg, "(ok clang (ver %d %d))", &min_ver, &max_ver) == 2) {
            clang_min_ = min_ver;
            clang_max_ = max_ver;
            return;
        }
    }

    prefix(std::cerr, agent_, current_time_)
        << " recv unsupported or illegal ok message [" << msg << "]" << std::endl;
    dlog.addText(Logger::SENSOR, "player_agent (analyzeOk) unsupported ok");
}

void
PlayerAgent::Impl::analyzeError(const char* msg)
{
    dlog.addText(Logger::SENSOR, "===receive error [%.*s]", 1024, msg);
    prefix(std::cerr, agent_, agent_.world().time())
        << " recv error message [" << msg << "]" << std::endl;

    // After the init reply, errors are only reported.
    if (!init_reply_received_) {
        // Before the reply to init or reconnect, an error is the server refusing the player
        // (team or side full, a second goalie, a bad name): the start has failed.
        std::cerr << "***ERROR*** the server refused the player: " << msg << std::endl;
        start_failed_ = true;
        if (agent_.M_client) {
            // Marking the server dead makes the handleMessage loop stop before reading the next
            // message.
            agent_.M_client->setServerAlive(false);
        }
    }
}

void
PlayerAgent::Impl::analyzeWarning(const char* msg)
{
    dlog.addText(Logger::SENSOR, "===receive warning [%.*s]", 1024, msg);
    // A warning is only reported; it changes no state.
    prefix(std::cerr, agent_, agent_.world().time())
        << "recv warning message [" << msg << "]" << std::endl;
}

}  // namespace vorn
