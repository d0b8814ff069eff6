/*
 * Keeps what teammates were heard saying, sorted by kind of information, each kind with the
 * entries of the latest game time at which it was heard. Every setter logs the entry and passes it
 * to store(), which clears the kind's list when the time has changed, appends the entry, and
 * stamps both the kind's time and M_time, the time of the last set call of any kind. The two
 * player setters also append the new entry to a rolling record of at most 30 player entries.
 * printDebug() writes only the kinds whose time equals M_time, so it shows just what was heard at
 * the latest time.
 */
#include <vorn/common/audio_memory.h>

#include <vorn/common/logger.h>

namespace vorn {

namespace {

// Cap on M_player_record; recordPlayer() drops the oldest entries past this count, so a 31st heard
// player pushes out the first.
constexpr std::size_t MAX_PLAYER_RECORD = 30;

// Clears the kind's list when the time is new, appends the entry and stamps both times.
template <typename T>
void store(std::vector<T>& list, GameTime& kind_time, GameTime& memory_time, const GameTime& time, T&& entry)
{
    // Any time other than the kind's stored time clears the list, whether later or earlier. For
    // example, two balls heard at (100, 0) and one at (101, 0) leave a single entry stamped (101,
    // 0).
    if (!(kind_time == time)) {
        list.clear();
    }
    list.push_back(std::move(entry));
    // Both stamps are written even when the list was kept, so M_time always equals the time of the
    // latest set call of any kind.
    kind_time = time;
    memory_time = time;
}

} // namespace

// Every time starts as (-1, 0) and every list starts empty. A memory that was never written then
// has M_time equal to each kind's time, but printDebug() still writes nothing because every list
// is empty.
AudioMemory::AudioMemory()
    : M_time(-1, 0),
      M_ball_time(-1, 0),
      M_pass_time(-1, 0),
      M_our_intercept_time(-1, 0),
      M_opp_intercept_time(-1, 0),
      M_goalie_time(-1, 0),
      M_player_time(-1, 0),
      M_offside_line_time(-1, 0),
      M_defense_line_time(-1, 0),
      M_wait_request_time(-1, 0),
      M_pass_request_time(-1, 0),
      M_run_request_time(-1, 0),
      M_stamina_time(-1, 0),
      M_recovery_time(-1, 0),
      M_dribble_time(-1, 0),
      M_free_message_time(-1, 0)
{
}

AudioMemory::~AudioMemory() = default;

void AudioMemory::setBall(const int sender, const Vector2D& pos, const Vector2D& vel, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard ball: sender=%d pos=(%.3f, %.3f) vel=(%.2f, %.2f)",
                 sender, pos.x, pos.y, vel.x, vel.y);
    store(M_ball, M_ball_time, M_time, time, Ball(sender, pos, vel));
}

void AudioMemory::setPass(const int sender, const int receiver, const Vector2D& pos, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard pass: sender=%d receiver=%d, pos=(%.2f, %.2f)", sender,
                 receiver, pos.x, pos.y);
    store(M_pass, M_pass_time, M_time, time, Pass(sender, receiver, pos));
}

void AudioMemory::setIntercept(const int sender, const int unum, const int cycle, const GameTime& time)
{
    // A heard reach cycle is stored one lower, and never below 0: cycle 3 is stored as 2, and
    // cycle 0 or 1 is stored as 0.
    const int stored_cycle = (cycle - 1 < 0 ? 0 : cycle - 1);
    // Numbers 12 and up name opponents shifted by 11, so unum 14 is stored as opponent 3. Numbers
    // 11 and below are stored as teammates unchanged, with no lower bound checked.
    if (unum > 11) {
        dlog.addText(Logger::WORLD, "audio_memory: set heard opponent intercept: sender=%d unum=%d cycle=%d",
                     sender, unum - 11, stored_cycle);
        store(M_opp_intercept, M_opp_intercept_time, M_time, time, OppIntercept(sender, unum - 11, stored_cycle));
    } else {
        dlog.addText(Logger::WORLD, "audio_memory: set heard teammate intercept: sender=%d unum=%d cycle=%d",
                     sender, unum, stored_cycle);
        store(M_our_intercept, M_our_intercept_time, M_time, time, OurIntercept(sender, unum, stored_cycle));
    }
}

void AudioMemory::setOpponentGoalie(const int sender, const Vector2D& pos, const AngleDeg& body, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard goalie: sender=%d pos=(%.2f, %.2f) body=%.1f", sender,
                 pos.x, pos.y, body.degree());
    store(M_goalie, M_goalie_time, M_time, time, Goalie(sender, pos, body));
}

void AudioMemory::setPlayer(const int sender, const int unum, const Vector2D& pos, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard player. sender=%d unum=%d pos=(%.2f, %.2f) no body",
                 sender, unum, pos.x, pos.y);
    // The values -360 and -1 mark a body and stamina that were not heard; readers of player() and
    // playerRecord() have to test for these markers.
    store(M_player, M_player_time, M_time, time, Player(sender, unum, pos, -360.0, -1.0));
    // Must run after store(), because recordPlayer() copies M_player.back(), the entry just
    // appended.
    recordPlayer(time);
}

void AudioMemory::setPlayer(const int sender, const int unum, const Vector2D& pos, const double& body,
                            const double& stamina, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard player. sender=%d unum=%d pos=(%.2f, %.2f) body=%.1f",
                 sender, unum, pos.x, pos.y, body);
    store(M_player, M_player_time, M_time, time, Player(sender, unum, pos, body, stamina));
    recordPlayer(time);
}

// Precondition: M_player is not empty. Both setPlayer overloads guarantee this by calling store()
// first. Each record pairs the given time with a copy of the entry, so the record keeps old
// entries even after store() clears M_player.
void AudioMemory::recordPlayer(const GameTime& time)
{
    M_player_record.emplace_back(time, M_player.back());
    // Trimming from the front keeps the newest entries, in the order they were heard.
    while (M_player_record.size() > MAX_PLAYER_RECORD) {
        M_player_record.pop_front();
    }
}

void AudioMemory::setOffsideLine(const int sender, const double& offside_line_x, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard offside line. sender=%d x=%.1f", sender, offside_line_x);
    store(M_offside_line, M_offside_line_time, M_time, time, OffsideLine(sender, offside_line_x));
}

void AudioMemory::setDefenseLine(const int sender, const double& defense_line_x, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard defense line. sender=%d x=%.1f", sender, defense_line_x);
    store(M_defense_line, M_defense_line_time, M_time, time, DefenseLine(sender, defense_line_x));
}

void AudioMemory::setWaitRequest(const int sender, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard wait request. sender=%d", sender);
    store(M_wait_request, M_wait_request_time, M_time, time, WaitRequest(sender));
}

void AudioMemory::setPassRequest(const int sender, const Vector2D& request_pos, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard pass request. sender=%d pos=(%.1f %.1f)", sender,
                 request_pos.x, request_pos.y);
    store(M_pass_request, M_pass_request_time, M_time, time, PassRequest(sender, request_pos));
}

void AudioMemory::setRunRequest(const int sender, const int runner, const Vector2D& request_pos,
                                const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard run request. sender=%d runner=%d pos=(%.1f %.1f)", sender,
                 runner, request_pos.x, request_pos.y);
    store(M_run_request, M_run_request_time, M_time, time, RunRequest(sender, runner, request_pos));
}

void AudioMemory::setStamina(const int sender, const double& rate, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard stamina. sender=%d rate=%.3f", sender, rate);
    store(M_stamina, M_stamina_time, M_time, time, Stamina(sender, rate));
}

void AudioMemory::setRecovery(const int sender, const double& rate, const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard recovery. sender=%d rate=%.3f", sender, rate);
    store(M_recovery, M_recovery_time, M_time, time, Recovery(sender, rate));
}

void AudioMemory::setDribbleTarget(const int sender, const Vector2D& pos, const int queue_count,
                                   const GameTime& time)
{
    dlog.addText(Logger::WORLD, "audio_memory: set heard dribble target. sender=%d target=(%.1f %.1f) count=%d",
                 sender, pos.x, pos.y, queue_count);
    store(M_dribble, M_dribble_time, M_time, time, Dribble(sender, pos, queue_count));
}

void AudioMemory::setFreeMessage(const int sender, const std::string& message, const GameTime& time)
{
    dlog.addText(Logger::SENSOR, "FreeMessageParser::parse() success! length=%d", static_cast<int>(message.size()));
    dlog.addText(Logger::WORLD, "audio_memory: set heard free message. sender=%d message=[%s]", sender,
                 message.c_str());
    store(M_free_message, M_free_message_time, M_time, time, FreeMessage(sender, message));
}

namespace {

// Writes nothing unless the kind was heard at now. Otherwise each entry becomes a group of its
// sender followed by a quoted label from label(); for example, sender 5 with label Ball is written
// as (5 "Ball").
template <typename T, typename LabelFn>
void printKind(std::ostream& os, const std::vector<T>& list, const GameTime& kind_time, const GameTime& now,
               LabelFn label)
{
    if (!(kind_time == now)) {
        return;
    }
    for (const T& entry : list) {
        os << '(' << entry.sender_ << " \"";
        label(os, entry);
        os << "\")";
    }
}

// Wraps printKind() with a label that is the same fixed text for every entry of the kind.
template <typename T>
void printFixed(std::ostream& os, const std::vector<T>& list, const GameTime& kind_time, const GameTime& now,
                const char* text)
{
    printKind(os, list, kind_time, now, [text](std::ostream& o, const T&) { o << text; });
}

} // namespace

// Compares each kind's time to M_time, so a ball heard at (100, 0) is left out once a pass heard
// at (101, 0) has moved M_time forward. The kinds are written in a fixed order, one group per
// entry.
std::ostream& AudioMemory::printDebug(std::ostream& os) const
{
    printFixed(os, M_ball, M_ball_time, M_time, "Ball");
    printFixed(os, M_pass, M_pass_time, M_time, "Pass");
    printKind(os, M_our_intercept, M_our_intercept_time, M_time,
              [](std::ostream& o, const OurIntercept& e) { o << "OurIntercept:" << e.interceptor_; });
    printKind(os, M_opp_intercept, M_opp_intercept_time, M_time,
              [](std::ostream& o, const OppIntercept& e) { o << "OppIntercept:" << e.interceptor_; });
    printFixed(os, M_goalie, M_goalie_time, M_time, "Goalie");
    printKind(os, M_player, M_player_time, M_time, [](std::ostream& o, const Player& e) {
        // Mirrors the split in setIntercept() for display: unum 3 is written as T_3 and unum 14 as
        // O_3.
        if (e.unum_ < 12) {
            o << "T_" << e.unum_;
        } else {
            o << "O_" << e.unum_ - 11;
        }
    });
    printFixed(os, M_offside_line, M_offside_line_time, M_time, "OffsideLine");
    printFixed(os, M_defense_line, M_defense_line_time, M_time, "DefenseLine");
    printFixed(os, M_wait_request, M_wait_request_time, M_time, "Wait");
    printFixed(os, M_pass_request, M_pass_request_time, M_time, "PassRequest");
    printFixed(os, M_run_request, M_run_request_time, M_time, "RunRequest");
    printFixed(os, M_stamina, M_stamina_time, M_time, "Stamina");
    printFixed(os, M_recovery, M_recovery_time, M_time, "Recovery");
    printFixed(os, M_dribble, M_dribble_time, M_time, "Dribble");
    printFixed(os, M_free_message, M_free_message_time, M_time, "FreeMessage");
    return os;
}

} // namespace vorn
