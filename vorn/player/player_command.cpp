/*
 * Turns each player command into the parenthesised text the server reads, one toStr per command
 * class. Before writing, a command checks its content: team names through isSafeTeamName, numbers
 * through checkFinite, and say text through findUnsafeSayChar. A refused command prints one error
 * line to std::cerr and returns os untouched, so any chained writes by the caller still work. Two
 * commands change shape with the client's protocol version: init and say. change_view reads the
 * shared SeeState::S_synch_see_mode flag at the moment it is written, so its text depends on when
 * toStr runs, not on when the command was built.
 */
#include <vorn/player/player_command.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/protocol_version.h>
#include <vorn/player/command_number.h>
#include <vorn/player/see_state.h>

#include <cmath>
#include <initializer_list>
#include <iostream>

namespace vorn {

namespace {

// Returns the position of the first character that would break the say command's text,
// or npos when the whole message can be sent. Says are made of the teammate codec's alphabet;
// its blank and parentheses are safe only inside the double quotes of the quoted form.
std::size_t findUnsafeSayChar(const std::string& msg, const bool quoted)
{
    // A negative digit() is taken to mean the character is outside the codec's alphabet, which is
    // refused in both the quoted and the unquoted form.
    const AudioCodec& codec = AudioCodec::i();
    for (std::size_t i = 0; i < msg.size(); ++i) {
        const char c = msg[i];
        if (codec.digit(c) < 0) {
            return i;
        }
        // Unquoted, a blank would split the message into tokens and a parenthesis would open or
        // close a list early. For example, "go (x)" stops at index 2 when quoted is false, but
        // passes when quoted is true, provided the codec accepts every character.
        if (!quoted && (c == ' ' || c == '(' || c == ')')) {
            return i;
        }
    }
    // An empty message also reaches this line; PlayerSayCommand::toStr filters that case out
    // before calling.
    return std::string::npos;
}

// A team name is written bare: it must be one token that cannot close or open a list.
bool isSafeTeamName(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        // The cast to unsigned char keeps bytes above 0x7f, as in UTF-8 names, from comparing as
        // negative, so they pass. Bytes up to 0x20 cover the blank and the control characters; for
        // example "my team" is refused at its blank.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '(' || c == ')' || c == '"') {
            return false;
        }
    }
    return true;
}

void refuseTeamName(const char* command)
{
    std::cerr << "***ERROR*** (" << command << ") not sent: the team name is empty or holds"
              << " a blank, control character, parenthesis or double quote" << std::endl;
}

// The server refuses "nan" and "inf" as numbers, so such a command would be lost anyway:
// true when every value is finite, else one error line.
bool checkFinite(const char* command, std::initializer_list<double> values)
{
    // The loop returns at the first bad value, so a command with several non-finite numbers still
    // prints only one error line.
    for (const double v : values) {
        if (!std::isfinite(v)) {
            std::cerr << "***ERROR*** (" << command << ") not sent: the value " << v
                      << " is not a finite number" << std::endl;
            return false;
        }
    }
    return true;
}

}  // namespace

// Applies the same rule that init and reconnect use in toStr, so a caller can test a name before
// building either command.
bool PlayerInitCommand::isSendableTeamName(const std::string& team_name)
{
    return isSafeTeamName(team_name);
}

PlayerInitCommand::PlayerInitCommand(const std::string& team_name, const double& version,
                                     const bool goalie)
    : M_team_name(team_name),
      M_version(version),
      M_goalie(goalie)
{
}

std::ostream& PlayerInitCommand::toStr(std::ostream& os) const
{
    // Both checks run before anything reaches os, so a refused init leaves no partial "(init" on
    // the stream.
    if (!isSafeTeamName(M_team_name)) {
        refuseTeamName(NAMES[INIT]);
        return os;
    }
    if (!checkFinite(NAMES[INIT], {M_version})) {
        return os;
    }
    os << "(init " << M_team_name;
    // Below this threshold only "(init name)" is sent, and the goalie flag is written only inside
    // the versioned form.
    if (M_version >= PROTOCOL_INIT_WITH_VERSION) {
        os << " (version " << M_version << ')';
        if (M_goalie) {
            os << " (goalie)";
        }
    }
    return os << ')';
}

PlayerReconnectCommand::PlayerReconnectCommand(const std::string& team_name,
                                               const std::int32_t unum)
    : M_team_name(team_name),
      M_unum(unum)
{
}

std::ostream& PlayerReconnectCommand::toStr(std::ostream& os) const
{
    if (!isSafeTeamName(M_team_name)) {
        refuseTeamName(NAMES[RECONNECT]);
        return os;
    }
    // Only the name is checked; M_unum is an integer and cannot be non-finite.
    return os << "(reconnect " << M_team_name << ' ' << M_unum << ')';
}

std::ostream& PlayerByeCommand::toStr(std::ostream& os) const
{
    return os << "(bye)";
}

std::ostream& PlayerMoveCommand::toStr(std::ostream& os) const
{
    // Both coordinates are checked together, so a bad y also stops x from being written.
    if (!checkFinite(NAMES[MOVE], {M_x, M_y})) {
        return os;
    }
    os << "(move ";
    write_command_number(os, M_x) << ' ';
    return write_command_number(os, M_y) << ')';
}

std::ostream& PlayerDashCommand::toStr(std::ostream& os) const
{
    if (!checkFinite(NAMES[DASH], {M_power, M_dir})) {
        return os;
    }
    os << "(dash ";
    write_command_number(os, M_power);
    // A zero direction is left out, so a power of 100 with direction 0 gives only the power.
    // Because -0.0 compares equal to 0.0, a negative zero is dropped as well.
    if (M_dir != 0.0) {
        write_command_number(os << ' ', M_dir);
    }
    return os << ')';
}

std::ostream& PlayerTurnCommand::toStr(std::ostream& os) const
{
    if (!checkFinite(NAMES[TURN], {M_moment})) {
        return os;
    }
    os << "(turn ";
    return write_command_number(os, M_moment) << ')';
}

std::ostream& PlayerKickCommand::toStr(std::ostream& os) const
{
    if (!checkFinite(NAMES[KICK], {M_power, M_dir})) {
        return os;
    }
    os << "(kick ";
    write_command_number(os, M_power) << ' ';
    return write_command_number(os, M_dir) << ')';
}

std::ostream& PlayerCatchCommand::toStr(std::ostream& os) const
{
    if (!checkFinite(NAMES[CATCH], {M_dir})) {
        return os;
    }
    os << "(catch ";
    return write_command_number(os, M_dir) << ')';
}

std::ostream& PlayerTackleCommand::toStr(std::ostream& os) const
{
    if (!checkFinite(NAMES[TACKLE], {M_power_or_dir})) {
        return os;
    }
    os << "(tackle ";
    write_command_number(os, M_power_or_dir);
    // The foul flag adds the word after the value, inside the same parentheses.
    if (M_foul) {
        os << " on";
    }
    return os << ')';
}

std::ostream& PlayerTurnNeckCommand::toStr(std::ostream& os) const
{
    if (!checkFinite(NAMES[TURN_NECK], {M_moment})) {
        return os;
    }
    os << "(turn_neck ";
    return write_command_number(os, M_moment) << ')';
}

std::ostream& PlayerChangeViewCommand::toStr(std::ostream& os) const
{
    os << "(change_view " << M_width.str();
    // In synchronous see mode only the width is sent; the stored quality is ignored.
    if (!SeeState::S_synch_see_mode) {
        os << ' ' << M_quality.str();
    }
    return os << ')';
}

std::ostream& PlayerSayCommand::toStr(std::ostream& os) const
{
    // An empty message writes nothing and, unlike a refused character, prints no error line.
    if (M_message.empty()) {
        return os;
    }

    // This comparison picks the quoted form and also loosens findUnsafeSayChar, which then accepts
    // blanks and parentheses.
    const bool quoted = (M_version >= PROTOCOL_SAY_QUOTED);
    const std::size_t bad = findUnsafeSayChar(M_message, quoted);
    if (bad != std::string::npos) {
        // The double cast prints a byte above 0x7f as a code from 128 to 255 rather than as a
        // negative number.
        std::cerr << "***ERROR*** (say) not sent: character code "
                  << static_cast<int>(static_cast<unsigned char>(M_message[bad]))
                  << " at position " << bad << " cannot be said" << std::endl;
        return os;
    }

    if (quoted) {
        return os << "(say \"" << M_message << "\")";
    }
    return os << "(say " << M_message << ')';
}

std::ostream& PlayerPointtoCommand::toStr(std::ostream& os) const
{
    // The off form carries no numbers, so it skips the finiteness check; the zeros stored by the
    // default constructor are never written.
    if (!M_on) {
        return os << "(pointto off)";
    }
    if (!checkFinite(NAMES[POINTTO], {M_dist, M_dir})) {
        return os;
    }
    os << "(pointto ";
    write_command_number(os, M_dist) << ' ';
    return write_command_number(os, M_dir) << ')';
}

std::ostream& PlayerAttentiontoCommand::toStr(std::ostream& os) const
{
    if (M_side == NONE) {
        return os << "(attentionto off)";
    }
    // Any side other than NONE and OUR is printed as "opp".
    return os << "(attentionto " << (M_side == OUR ? "our " : "opp ") << M_number << ')';
}

std::ostream& PlayerCLangCommand::toStr(std::ostream& os) const
{
    return os << "(clang (ver " << M_min << ' ' << M_max << "))";
}

std::ostream& PlayerEarCommand::toStr(std::ostream& os) const
{
    // Only ON prints "on" and only OUR prints " our"; ALL falls through both mode branches and
    // adds no mode word.
    os << "(ear (" << (M_onoff == ON ? "on" : "off") << (M_side == OUR ? " our" : " opp");
    if (M_mode == COMPLETE) {
        os << " complete";
    } else if (M_mode == PARTIAL) {
        os << " partial";
    }
    return os << "))";
}

std::ostream& PlayerSenseBodyCommand::toStr(std::ostream& os) const
{
    return os << "(sense_body)";
}

std::ostream& PlayerScoreCommand::toStr(std::ostream& os) const
{
    return os << "(score)";
}

std::ostream& PlayerCompressionCommand::toStr(std::ostream& os) const
{
    return os << "(compression " << M_level << ')';
}

std::ostream& PlayerDoneCommand::toStr(std::ostream& os) const
{
    return os << "(done)";
}

}  // namespace vorn
