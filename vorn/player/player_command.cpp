#include <vorn/player/player_command.h>

#include <vorn/common/protocol_version.h>
#include <vorn/player/see_state.h>

#include <iostream>
#include <string_view>

namespace vorn {

namespace {

// The characters teammates' say messages are made of; the blank and the parentheses are
// safe only inside the double quotes of the quoted form.
constexpr std::string_view SAY_ALPHABET =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ().+-*/?<>_";
static_assert(SAY_ALPHABET.size() == 74, "the say alphabet has 74 characters");

// Returns the position of the first character that would break the say command's text,
// or npos when the whole message can be sent.
std::size_t findUnsafeSayChar(const std::string& msg, const bool quoted)
{
    for (std::size_t i = 0; i < msg.size(); ++i) {
        const char c = msg[i];
        if (SAY_ALPHABET.find(c) == std::string_view::npos) {
            return i;
        }
        if (!quoted && (c == ' ' || c == '(' || c == ')')) {
            return i;
        }
    }
    return std::string::npos;
}

// A team name is written bare: it must be one token that cannot close or open a list.
bool isSafeTeamName(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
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

}  // namespace

PlayerInitCommand::PlayerInitCommand(const std::string& team_name, const double& version,
                                     const bool goalie)
    : M_team_name(team_name),
      M_version(version),
      M_goalie(goalie)
{
}

std::ostream& PlayerInitCommand::toStr(std::ostream& os) const
{
    if (!isSafeTeamName(M_team_name)) {
        refuseTeamName(NAMES[INIT]);
        return os;
    }
    os << "(init " << M_team_name;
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
    return os << "(reconnect " << M_team_name << ' ' << M_unum << ')';
}

std::ostream& PlayerByeCommand::toStr(std::ostream& os) const
{
    return os << "(bye)";
}

std::ostream& PlayerMoveCommand::toStr(std::ostream& os) const
{
    return os << "(move " << M_x << ' ' << M_y << ')';
}

std::ostream& PlayerDashCommand::toStr(std::ostream& os) const
{
    os << "(dash " << M_power;
    if (M_dir != 0.0) {
        os << ' ' << M_dir;
    }
    return os << ')';
}

std::ostream& PlayerTurnCommand::toStr(std::ostream& os) const
{
    return os << "(turn " << M_moment << ')';
}

std::ostream& PlayerKickCommand::toStr(std::ostream& os) const
{
    return os << "(kick " << M_power << ' ' << M_dir << ')';
}

std::ostream& PlayerCatchCommand::toStr(std::ostream& os) const
{
    return os << "(catch " << M_dir << ')';
}

std::ostream& PlayerTackleCommand::toStr(std::ostream& os) const
{
    os << "(tackle " << M_power_or_dir;
    if (M_foul) {
        os << " on";
    }
    return os << ')';
}

std::ostream& PlayerTurnNeckCommand::toStr(std::ostream& os) const
{
    return os << "(turn_neck " << M_moment << ')';
}

std::ostream& PlayerChangeViewCommand::toStr(std::ostream& os) const
{
    os << "(change_view " << M_width.str();
    if (!SeeState::S_synch_see_mode) {
        os << ' ' << M_quality.str();
    }
    return os << ')';
}

std::ostream& PlayerSayCommand::toStr(std::ostream& os) const
{
    if (M_message.empty()) {
        return os;
    }

    const bool quoted = (M_version >= PROTOCOL_SAY_QUOTED);
    const std::size_t bad = findUnsafeSayChar(M_message, quoted);
    if (bad != std::string::npos) {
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
    if (!M_on) {
        return os << "(pointto off)";
    }
    return os << "(pointto " << M_dist << ' ' << M_dir << ')';
}

std::ostream& PlayerAttentiontoCommand::toStr(std::ostream& os) const
{
    if (M_side == NONE) {
        return os << "(attentionto off)";
    }
    return os << "(attentionto " << (M_side == OUR ? "our " : "opp ") << M_number << ')';
}

std::ostream& PlayerCLangCommand::toStr(std::ostream& os) const
{
    return os << "(clang (ver " << M_min << ' ' << M_max << "))";
}

std::ostream& PlayerEarCommand::toStr(std::ostream& os) const
{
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
