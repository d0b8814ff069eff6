#ifndef VORN_PLAYER_ACTION_EFFECTOR_H
#define VORN_PLAYER_ACTION_EFFECTOR_H

// The player agent's registry of the commands of one decision, and the record of what the
// last command message did: the kind of its body command and the expected effects
// (acceleration, actual turn, move target, tackle) that the self and ball estimates apply
// when they advance by one cycle.
//
// The set operations bring their arguments into the server's ranges (reporting every
// change), build the command and record its expected effect; a non-finite argument is
// refused with one error line and changes nothing. The queuedNext* predictions look one
// cycle ahead under the commands registered so far. makeCommand writes the one command
// message of a decision, composing the say text from the queued blocks, and counts what it
// sent; checkCommandCount compares the counts with each sense_body and withdraws the
// expected effect of a command the server did not execute.
//
// The set operations, the predictions and the message need the owning agent (its world
// model, see state and configuration); the record* operations and the readers work without
// one.

#include <vorn/common/game_time.h>
#include <vorn/common/types.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/player_command.h>
#include <vorn/player/say_message.h>
#include <vorn/player/view_mode.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class BodySensor;
class PlayerAgent;
class WorldModel;

class ActionEffector {
public:
    /// Number of command kinds counted (indexed by PlayerCommand::Type).
    static constexpr int COMMAND_KIND_COUNT = PlayerCommand::ILLEGAL + 1;

    /// The queued say blocks, in order of registration.
    typedef std::vector<std::unique_ptr<SayMessage>> SayMessageCont;

private:
    const PlayerAgent* M_agent;  //!< the owning agent (not owned)

    std::unique_ptr<PlayerBodyCommand> M_command_body;
    std::unique_ptr<PlayerTurnNeckCommand> M_command_turn_neck;
    std::unique_ptr<PlayerChangeViewCommand> M_command_change_view;
    std::unique_ptr<PlayerSayCommand> M_command_say;
    std::unique_ptr<PlayerPointtoCommand> M_command_pointto;
    std::unique_ptr<PlayerAttentiontoCommand> M_command_attentionto;

    std::array<std::int32_t, COMMAND_KIND_COUNT> M_command_counter;  //!< commands sent per kind

    GameTime M_last_action_time;                      //!< time of the last command message
    PlayerCommand::Type M_last_body_command_type;     //!< body command kind of that message
    bool M_done_turn_neck;                            //!< that message carried a turn_neck

    Vector2D M_kick_accel;        //!< ball acceleration expected from the kick
    Vector2D M_kick_accel_error;  //!< largest error of that acceleration, per axis

    double M_turn_actual;  //!< body rotation expected from the turn, degrees
    double M_turn_error;   //!< largest error of that rotation

    Vector2D M_dash_accel;  //!< own acceleration expected from the dash
    double M_dash_power;    //!< power of the dash
    double M_dash_dir;      //!< direction of the dash relative to the body

    Vector2D M_move_pos;  //!< target of the move

    GameTime M_catch_time;  //!< time of the last message that carried a catch

    double M_tackle_power;  //!< power of the tackle
    double M_tackle_dir;    //!< global direction of the tackle
    bool M_tackle_foul;     //!< the tackle carries the foul flag

    double M_turn_neck_moment;  //!< moment of the turn_neck

    std::string M_say_message;      //!< say text composed for the last message
    SayMessageCont M_say_messages;  //!< say blocks queued for this decision

    Vector2D M_pointto_pos;  //!< field point of the pointto; invalid after pointto off

public:
    /// An empty registry of the given agent: no commands, counters 0, last body command
    /// ILLEGAL, every expected effect zero, times (0, 0). The agent may be null where only
    /// the record is used.
    explicit ActionEffector(const PlayerAgent* agent);

    ~ActionEffector();

    ActionEffector() = delete;
    ActionEffector(const ActionEffector&) = delete;
    ActionEffector& operator=(const ActionEffector&) = delete;

    /// Returns the owning agent (null where none was given).
    const PlayerAgent* agent() const { return M_agent; }

    // Decision cycle.

    /// Starts a decision: no body command kind, no turn_neck, no say text yet.
    void reset();

    /// Ends a decision: destroys every registered command and every queued say block.
    void clearAllCommands();

    // Body commands; one slot, a later registration replaces the earlier one.

    /// Registers a turn that rotates the body by moment (degrees) after inertia.
    void setTurn(const AngleDeg& moment);
    /// Registers a dash straight ahead.
    void setDash(const double& power) { setDash(power, AngleDeg(0.0)); }
    /// Registers a dash in direction dir relative to the body, within the stamina and the
    /// speed limit.
    void setDash(const double& power, const AngleDeg& dir);
    /// Registers a kick in direction rel_dir relative to the body.
    void setKick(const double& power, const AngleDeg& rel_dir);
    /// Registers a tackle: a direction relative to the body from protocol version 12, else a
    /// power (negative backwards).
    void setTackle(const double& power_or_dir, const bool foul);
    /// Registers a catch towards the ball.
    void setCatch();
    /// Registers a move to (x, y), kept on the pitch, in our half under kick-off offside and
    /// inside our penalty area after our goalie's catch.
    void setMove(const double& x, const double& y);

    // Support commands; one slot each.

    /// Registers a neck turn by moment, in whole degrees, within the neck's range.
    void setTurnNeck(const AngleDeg& moment);
    /// Registers a change of the view width (quality high).
    void setChangeView(const ViewWidth& width);
    /// Registers pointing at the field point (x, y).
    void setPointto(const double& x, const double& y);
    /// Registers the end of pointing.
    void setPointtoOff();
    /// Registers listening to the player of that side and number.
    void setAttentionto(const SideID side, const int unum);
    /// Registers the end of listening to one player.
    void setAttentiontoOff();

    // Say blocks.

    /// Queues a say block (owned from now on); a null block is ignored.
    void addSayMessage(std::unique_ptr<SayMessage> block);
    /// Removes every queued block with this header; true when one was removed.
    bool removeSayMessage(const char header);

    // The next cycle under the commands registered in this decision.

    /// Returns the agent's expected position next cycle.
    Vector2D queuedNextSelfPos() const;
    /// The same as queuedNextSelfPos().
    Vector2D queuedNextMyPos() const { return queuedNextSelfPos(); }
    /// Returns the agent's expected body direction next cycle.
    AngleDeg queuedNextSelfBody() const;
    /// The same as queuedNextSelfBody().
    AngleDeg queuedNextMyBody() const { return queuedNextSelfBody(); }
    /// Returns the ball's expected position next cycle; invalid when the ball is not known.
    Vector2D queuedNextBallPos() const;
    /// Returns the ball's expected velocity next cycle.
    Vector2D queuedNextBallVel() const;
    /// Returns true when the ball is expected to be kickable next cycle.
    bool queuedNextBallKickable() const;
    /// Returns the direction of point relative to the expected body, from the expected
    /// position.
    AngleDeg queuedNextAngleFromBody(const Vector2D& point) const;
    /// Returns the view width in force next cycle.
    ViewWidth queuedNextViewWidth() const;
    /// Returns the cycles until the next see.
    int queuedNextSeeCycles() const;
    /// Returns true when point can be brought into the view cone next cycle by turning the
    /// neck, keeping angle_buf degrees from the cone's edge.
    bool queuedNextCanSeeWithTurnNeck(const Vector2D& point, const double& angle_buf) const;

    // The command message and the counts.

    /// Writes the command message of this decision to os and counts its commands; returns
    /// os.
    std::ostream& makeCommand(std::ostream& os);
    /// Counts one sent command of kind type (INIT to DONE; others are reported).
    void incCommandCount(const PlayerCommand::Type type);
    /// Returns the number of commands of kind type sent (0 for an unknown kind).
    int commandCount(const PlayerCommand::Type type) const;
    /// Compares the counts with a sense_body; a kind the server counted differently is
    /// reported, takes the server's count and loses its expected effect.
    void checkCommandCount(const BodySensor& sense);

    /// Returns the registered body command, or null.
    const PlayerBodyCommand* bodyCommand() const { return M_command_body.get(); }
    /// Returns the registered turn_neck command, or null.
    const PlayerTurnNeckCommand* turnNeckCommand() const { return M_command_turn_neck.get(); }
    /// Returns the registered change_view command, or null.
    const PlayerChangeViewCommand* changeViewCommand() const
    {
        return M_command_change_view.get();
    }
    /// Returns the say command of the last message, or null.
    const PlayerSayCommand* sayCommand() const { return M_command_say.get(); }
    /// Returns the registered pointto command, or null.
    const PlayerPointtoCommand* pointtoCommand() const { return M_command_pointto.get(); }
    /// Returns the registered attentionto command, or null.
    const PlayerAttentiontoCommand* attentiontoCommand() const
    {
        return M_command_attentionto.get();
    }

    /// Returns the game time of the last command message.
    const GameTime& lastActionTime() const { return M_last_action_time; }
    /// Returns the kind of the body command of the last message (ILLEGAL for none).
    PlayerCommand::Type lastBodyCommandType() const { return M_last_body_command_type; }
    /// Returns true when the last message carried a turn_neck.
    bool doneTurnNeck() const { return M_done_turn_neck; }
    /// Returns the time of the last message that carried a catch.
    const GameTime& getCatchTime() const { return M_catch_time; }
    /// Returns the target of the last move.
    const Vector2D& getMovePos() const { return M_move_pos; }
    /// Returns the moment of the last turn_neck.
    double getTurnNeckMoment() const { return M_turn_neck_moment; }
    /// Returns the say text composed for the last message.
    const std::string& getSayMessage() const { return M_say_message; }
    /// Returns the queued say blocks.
    const SayMessageCont& sayMessageCont() const { return M_say_messages; }
    /// Returns the field point of the last pointto; invalid after pointto off.
    const Vector2D& getPointtoPos() const { return M_pointto_pos; }
    /// Returns true when the last tackle carried the foul flag.
    bool tackleFoul() const { return M_tackle_foul; }

    /// Writes the expected ball acceleration of the last kick and its error.
    void getKickInfo(Vector2D* accel, Vector2D* accel_error) const
    {
        if (accel) *accel = M_kick_accel;
        if (accel_error) *accel_error = M_kick_accel_error;
    }
    /// Writes the expected body rotation of the last turn and its error.
    void getTurnInfo(double* actual, double* error) const
    {
        if (actual) *actual = M_turn_actual;
        if (error) *error = M_turn_error;
    }
    /// Writes the expected own acceleration and the power of the last dash.
    void getDashInfo(Vector2D* accel, double* power) const
    {
        if (accel) *accel = M_dash_accel;
        if (power) *power = M_dash_power;
    }
    /// Writes the power, global direction and foul flag of the last tackle.
    void getTackleInfo(double* power, double* dir, bool* foul) const
    {
        if (power) *power = M_tackle_power;
        if (dir) *dir = M_tackle_dir;
        if (foul) *foul = M_tackle_foul;
    }

    /// Returns the sum of the encoded lengths of the queued say blocks.
    int getSayMessageLength() const;

    // The record of the last message and of the expected effects. Each effect keeps its
    // value until the next record of the same kind.

    /// Records a command message sent at time with a body command of this kind (ILLEGAL for
    /// none) and whether it carried a turn_neck; a catch also becomes the last catch time.
    void recordLastMessage(const GameTime& time, const PlayerCommand::Type body_type,
                           const bool turn_neck_sent);
    /// Records the ball acceleration expected from a kick and its largest error per axis.
    void recordKickEffect(const Vector2D& accel, const Vector2D& accel_error);
    /// Records the body rotation expected from a turn and its largest error.
    void recordTurnEffect(const double actual, const double error);
    /// Records the own acceleration expected from a dash, its power and its direction
    /// relative to the body.
    void recordDashEffect(const Vector2D& accel, const double power, const double dir);
    /// Records the target of a move.
    void recordMoveEffect(const Vector2D& pos);
    /// Records the power, global direction and foul flag of a tackle.
    void recordTackleEffect(const double power, const double dir, const bool foul);
    /// Records the moment of a turn_neck.
    void recordTurnNeckEffect(const double moment);
    /// Records the field point of a pointto (the invalid vector for pointto off).
    void recordPointtoEffect(const Vector2D& pos);

private:
    /// Returns the owning agent, which must have been given.
    const PlayerAgent& owner() const;
    /// Returns the owning agent's world model.
    const WorldModel& world() const;
    /// Writes the console prefix: team name, number, ": " and the game time.
    std::ostream& printPrefix(std::ostream& os) const;
    /// Returns false, with one error line and a log record, when an argument is not finite.
    bool checkFinite(const char* operation,
                     std::initializer_list<std::pair<const char*, double>> args) const;
    /// Builds the say command from the queued blocks.
    void makeSayCommand();
};

}  // namespace vorn

#endif
