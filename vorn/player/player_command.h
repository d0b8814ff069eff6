#ifndef VORN_PLAYER_PLAYER_COMMAND_H
#define VORN_PLAYER_PLAYER_COMMAND_H

// The commands a player sends to the server, one class per command, each writing its own
// parenthesised text. Numbers use the output stream's formatting; a command with a number
// that is not finite writes nothing and one error line. change_view reads the
// synchronous-see flag when it is written.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/view_mode.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>

namespace vorn {

/// The root of the player's commands.
class PlayerCommand {
public:
    /// Command kinds.
    enum Type {
        INIT,
        RECONNECT,
        BYE,
        MOVE,
        DASH,
        TURN,
        KICK,
        CATCH,
        TACKLE,
        TURN_NECK,
        CHANGE_VIEW,
        SAY,
        POINTTO,
        ATTENTIONTO,
        CLANG,
        EAR,
        SENSE_BODY,
        SCORE,
        COMPRESSION,
        DONE,
        ILLEGAL
    };

    /// Command names on the wire, indexed by kind (ILLEGAL has none).
    static constexpr const char* NAMES[] = {
        "init",        "reconnect", "bye",         "move",   "dash",  "turn",       "kick",
        "catch",       "tackle",    "turn_neck",   "change_view",     "say",        "pointto",
        "attentionto", "clang",     "ear",         "sense_body",      "score",      "compression",
        "done",
    };
    static_assert(std::size(NAMES) == ILLEGAL, "one name per command kind");

    /// Destroys the command.
    virtual ~PlayerCommand() = default;

    /// Returns the command's kind.
    virtual Type type() const = 0;

    /// Writes the command's text to os (nothing for a command that must not be sent, such as
    /// one with a number that is not finite); returns os.
    virtual std::ostream& toStr(std::ostream& os) const = 0;

    /// Returns the command's name.
    virtual std::string name() const = 0;

protected:
    PlayerCommand() = default;
};

/// A body command: at most one is sent per cycle.
class PlayerBodyCommand : public PlayerCommand {
protected:
    PlayerBodyCommand() = default;
};

/// Any other in-game command.
class PlayerSupportCommand : public PlayerCommand {
protected:
    PlayerSupportCommand() = default;
};

/// "(init ...)": joins a team.
class PlayerInitCommand : public PlayerCommand {
private:
    std::string M_team_name;
    double M_version;
    bool M_goalie;

public:
    /// Builds the init command of a team at the client's protocol version.
    PlayerInitCommand(const std::string& team_name, const double& version,
                      const bool goalie = false);

    /// Returns INIT.
    Type type() const override { return INIT; }

    /// True when the team name can be sent: not empty, without a blank, control character,
    /// parenthesis or double quote.
    static bool isSendableTeamName(const std::string& team_name);

    /// Writes the init text; an empty team name or one holding a blank, control character,
    /// parenthesis or double quote writes nothing and one error line; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "init".
    std::string name() const override { return NAMES[INIT]; }
};

/// "(reconnect team unum)": takes over a uniform number after a lost connection.
class PlayerReconnectCommand : public PlayerCommand {
private:
    std::string M_team_name;
    std::int32_t M_unum;

public:
    /// Builds the reconnect command of a team for a uniform number.
    PlayerReconnectCommand(const std::string& team_name, const std::int32_t unum);

    /// Returns RECONNECT.
    Type type() const override { return RECONNECT; }

    /// Writes the reconnect text; a team name refused as by init writes nothing and one error
    /// line; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "reconnect".
    std::string name() const override { return NAMES[RECONNECT]; }
};

/// "(bye)": leaves the game.
class PlayerByeCommand : public PlayerCommand {
public:
    /// Builds the command.
    PlayerByeCommand() = default;

    /// Returns BYE.
    Type type() const override { return BYE; }

    /// Writes "(bye)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "bye".
    std::string name() const override { return NAMES[BYE]; }
};

/// "(move x y)": places the player (pitch frame, metres).
class PlayerMoveCommand : public PlayerBodyCommand {
private:
    double M_x;
    double M_y;

public:
    /// Builds a move to (x, y).
    PlayerMoveCommand(const double& x, const double& y)
        : M_x(x),
          M_y(y)
    {
    }

    /// Returns MOVE.
    Type type() const override { return MOVE; }

    /// Writes "(move x y)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "move".
    std::string name() const override { return NAMES[MOVE]; }

    /// Returns the target position.
    Vector2D movePos() const { return Vector2D(M_x, M_y); }
};

/// "(dash power [dir])".
class PlayerDashCommand : public PlayerBodyCommand {
private:
    double M_power;
    double M_dir;

public:
    /// Builds a dash with the given power and direction (degrees relative to the body).
    PlayerDashCommand(const double& power, const double& dir)
        : M_power(power),
          M_dir(dir)
    {
    }

    /// Returns DASH.
    Type type() const override { return DASH; }

    /// Writes "(dash power)" when the direction is 0, else "(dash power dir)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "dash".
    std::string name() const override { return NAMES[DASH]; }

    /// Returns the power.
    const double& dashPower() const { return M_power; }

    /// Returns the direction in degrees.
    const double& dashDir() const { return M_dir; }
};

/// "(turn moment)".
class PlayerTurnCommand : public PlayerBodyCommand {
private:
    double M_moment;

public:
    /// Builds a turn by the given moment (degrees).
    explicit PlayerTurnCommand(const double& moment)
        : M_moment(moment)
    {
    }

    /// Returns TURN.
    Type type() const override { return TURN; }

    /// Writes "(turn moment)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "turn".
    std::string name() const override { return NAMES[TURN]; }

    /// Returns the moment.
    const double& turnMoment() const { return M_moment; }
};

/// "(kick power dir)".
class PlayerKickCommand : public PlayerBodyCommand {
private:
    double M_power;
    double M_dir;

public:
    /// Builds a kick with the given power and direction (degrees relative to the body).
    PlayerKickCommand(const double& power, const double& dir)
        : M_power(power),
          M_dir(dir)
    {
    }

    /// Returns KICK.
    Type type() const override { return KICK; }

    /// Writes "(kick power dir)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "kick".
    std::string name() const override { return NAMES[KICK]; }

    /// Returns the power.
    const double& kickPower() const { return M_power; }

    /// Returns the direction in degrees.
    const double& kickDir() const { return M_dir; }
};

/// "(catch dir)".
class PlayerCatchCommand : public PlayerBodyCommand {
private:
    double M_dir;

public:
    /// Builds a catch in the given direction (degrees relative to the body).
    explicit PlayerCatchCommand(const double& dir)
        : M_dir(dir)
    {
    }

    /// Returns CATCH.
    Type type() const override { return CATCH; }

    /// Writes "(catch dir)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "catch".
    std::string name() const override { return NAMES[CATCH]; }

    /// Returns the direction in degrees.
    const double& catchDir() const { return M_dir; }
};

/// "(tackle power_or_dir [on])".
class PlayerTackleCommand : public PlayerBodyCommand {
private:
    double M_power_or_dir;
    bool M_foul;

public:
    /// Builds a tackle; the value is a power or a direction depending on the server's version.
    explicit PlayerTackleCommand(const double& power_or_dir, const bool foul = false)
        : M_power_or_dir(power_or_dir),
          M_foul(foul)
    {
    }

    /// Returns TACKLE.
    Type type() const override { return TACKLE; }

    /// Writes "(tackle value)", with " on" before ")" when fouling; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "tackle".
    std::string name() const override { return NAMES[TACKLE]; }

    /// Returns the power or direction.
    const double& tacklePowerOrDir() const { return M_power_or_dir; }

    /// Returns the foul flag.
    bool tackleFoul() const { return M_foul; }
};

/// "(turn_neck moment)".
class PlayerTurnNeckCommand : public PlayerSupportCommand {
private:
    double M_moment;

public:
    /// Builds a neck turn by the given moment (degrees).
    explicit PlayerTurnNeckCommand(const double& moment)
        : M_moment(moment)
    {
    }

    /// Returns TURN_NECK.
    Type type() const override { return TURN_NECK; }

    /// Writes "(turn_neck moment)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "turn_neck".
    std::string name() const override { return NAMES[TURN_NECK]; }

    /// Returns the moment.
    const double& moment() const { return M_moment; }
};

/// "(change_view width [quality])".
class PlayerChangeViewCommand : public PlayerSupportCommand {
private:
    ViewWidth M_width;
    ViewQuality M_quality;
    [[maybe_unused]] double M_version;  // kept; the text does not depend on it

public:
    /// Builds a view change; the version is kept but does not change the text.
    PlayerChangeViewCommand(const ViewWidth& width, const ViewQuality& quality,
                            const double& version)
        : M_width(width),
          M_quality(quality),
          M_version(version)
    {
    }

    /// Returns CHANGE_VIEW.
    Type type() const override { return CHANGE_VIEW; }

    /// Writes "(change_view width quality)", without the quality in synchronous see mode (read
    /// now); unknown kinds are written with their fallback words; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "change_view".
    std::string name() const override { return NAMES[CHANGE_VIEW]; }

    /// Returns the width.
    const ViewWidth& width() const { return M_width; }

    /// Returns the quality.
    const ViewQuality& quality() const { return M_quality; }
};

/// "(say ...)": a message to the players nearby.
class PlayerSayCommand : public PlayerSupportCommand {
private:
    std::string M_message;
    double M_version;

public:
    /// Builds an empty say at the client's protocol version.
    explicit PlayerSayCommand(const double& version)
        : M_version(version)
    {
    }

    /// Builds a say of the given text at the client's protocol version.
    PlayerSayCommand(const std::string& msg, const double& version)
        : M_message(msg),
          M_version(version)
    {
    }

    /// Returns SAY.
    Type type() const override { return SAY; }

    /// Writes the say text (quoted from version 8); an empty message writes nothing; a message
    /// with a character outside the say alphabet (or, below version 8, a blank or parenthesis)
    /// writes nothing and one error line; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "say".
    std::string name() const override { return NAMES[SAY]; }

    /// Returns the message text.
    const std::string& message() const { return M_message; }

    /// Replaces the message text.
    void assign(const std::string& msg) { M_message = msg; }

    /// Appends to the message text.
    void append(const std::string& msg) { M_message += msg; }
};

/// "(pointto dist dir)" or "(pointto off)".
class PlayerPointtoCommand : public PlayerSupportCommand {
private:
    bool M_on;
    double M_dist;
    double M_dir;

public:
    /// Builds "pointto off".
    PlayerPointtoCommand()
        : M_on(false),
          M_dist(0.0),
          M_dir(0.0)
    {
    }

    /// Builds a pointto at the given distance (metres) and direction (degrees, relative to the body).
    PlayerPointtoCommand(const double& dist, const double& dir)
        : M_on(true),
          M_dist(dist),
          M_dir(dir)
    {
    }

    /// Returns POINTTO.
    Type type() const override { return POINTTO; }

    /// Writes "(pointto dist dir)" or "(pointto off)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "pointto".
    std::string name() const override { return NAMES[POINTTO]; }

    /// Returns true when pointing, false for "off".
    bool pointtoOn() const { return M_on; }

    /// Returns the distance (0 when off).
    const double& pointtoDist() const { return M_dist; }

    /// Returns the direction (0 when off).
    const double& pointtoDir() const { return M_dir; }
};

/// "(attentionto our|opp unum)" or "(attentionto off)".
class PlayerAttentiontoCommand : public PlayerSupportCommand {
public:
    /// The team of the player attended to.
    enum SideType {
        OUR = 0,
        OPP = 1,
        NONE = 2,
    };

private:
    SideType M_side;
    std::int32_t M_number;

public:
    /// Builds "attentionto off".
    PlayerAttentiontoCommand()
        : M_side(NONE),
          M_number(0)
    {
    }

    /// Builds an attention to a player of the given team and uniform number.
    PlayerAttentiontoCommand(const SideType side, const std::int32_t number)
        : M_side(side),
          M_number(number)
    {
    }

    /// Returns ATTENTIONTO.
    Type type() const override { return ATTENTIONTO; }

    /// Writes "(attentionto off)" for NONE, else "(attentionto our N)" for OUR and
    /// "(attentionto opp N)" for any other side; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "attentionto".
    std::string name() const override { return NAMES[ATTENTIONTO]; }

    /// Returns the team attended to.
    SideType side() const { return M_side; }

    /// Returns the uniform number attended to.
    std::int32_t number() const { return M_number; }
};

/// "(clang (ver min max))": the coach-language versions understood.
class PlayerCLangCommand : public PlayerSupportCommand {
private:
    std::int32_t M_min;
    std::int32_t M_max;

public:
    /// Builds the version range [min, max].
    PlayerCLangCommand(const std::int32_t min_version, const std::int32_t max_version)
        : M_min(min_version),
          M_max(max_version)
    {
    }

    /// Returns CLANG.
    Type type() const override { return CLANG; }

    /// Writes "(clang (ver min max))"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "clang".
    std::string name() const override { return NAMES[CLANG]; }

    /// Returns the lowest version.
    std::int32_t minVer() const { return M_min; }

    /// Returns the highest version.
    std::int32_t maxVer() const { return M_max; }
};

/// "(ear (on|off our|opp [complete|partial]))": what the player wants to hear.
class PlayerEarCommand : public PlayerSupportCommand {
public:
    /// Hearing switched on or off.
    enum OnOffType {
        ON = 0,
        OFF = 1,
    };

    /// The team whose messages are meant.
    enum SideType {
        OUR = 0,
        OPP = 1,
    };

    /// Which messages: complete ones, partial ones or both.
    enum ModeType {
        COMPLETE = 0,
        PARTIAL = 1,
        ALL = 2,
    };

private:
    OnOffType M_onoff;
    SideType M_side;
    ModeType M_mode;

public:
    /// Builds an ear command for both complete and partial messages.
    PlayerEarCommand(const OnOffType onoff, const SideType side)
        : M_onoff(onoff),
          M_side(side),
          M_mode(ALL)
    {
    }

    /// Builds an ear command for the given kind of messages.
    PlayerEarCommand(const OnOffType onoff, const SideType side, const ModeType mode)
        : M_onoff(onoff),
          M_side(side),
          M_mode(mode)
    {
    }

    /// Returns EAR.
    Type type() const override { return EAR; }

    /// Writes the ear text; only ON and OUR have their own words, any other value writes
    /// "off" or "opp", and ALL writes no mode word; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "ear".
    std::string name() const override { return NAMES[EAR]; }

    /// Returns on or off.
    OnOffType onOff() const { return M_onoff; }

    /// Returns the team.
    SideType side() const { return M_side; }

    /// Returns the kind of messages.
    ModeType mode() const { return M_mode; }
};

/// "(sense_body)": asks for a body sensor message.
class PlayerSenseBodyCommand : public PlayerSupportCommand {
public:
    /// Builds the command.
    PlayerSenseBodyCommand() = default;

    /// Returns SENSE_BODY.
    Type type() const override { return SENSE_BODY; }

    /// Writes "(sense_body)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "sense_body".
    std::string name() const override { return NAMES[SENSE_BODY]; }
};

/// "(score)": asks for the score.
class PlayerScoreCommand : public PlayerSupportCommand {
public:
    /// Builds the command.
    PlayerScoreCommand() = default;

    /// Returns SCORE.
    Type type() const override { return SCORE; }

    /// Writes "(score)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "score".
    std::string name() const override { return NAMES[SCORE]; }
};

/// "(compression level)".
class PlayerCompressionCommand : public PlayerSupportCommand {
private:
    std::int32_t M_level;

public:
    /// Builds a request for the given compression level.
    explicit PlayerCompressionCommand(const std::int32_t level)
        : M_level(level)
    {
    }

    /// Returns COMPRESSION.
    Type type() const override { return COMPRESSION; }

    /// Writes "(compression level)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "compression".
    std::string name() const override { return NAMES[COMPRESSION]; }

    /// Returns the level.
    std::int32_t level() const { return M_level; }
};

/// "(done)": ends the decision of a cycle in synchronous mode.
class PlayerDoneCommand : public PlayerSupportCommand {
public:
    /// Builds the command.
    PlayerDoneCommand() = default;

    /// Returns DONE.
    Type type() const override { return DONE; }

    /// Writes "(done)"; returns os.
    std::ostream& toStr(std::ostream& os) const override;

    /// Returns "done".
    std::string name() const override { return NAMES[DONE]; }
};

}  // namespace vorn

#endif
