#include <vorn/player/action_effector.h>

namespace vorn {

ActionEffector::ActionEffector(const PlayerAgent* agent)
    : M_agent(agent),
      M_command_counter(),
      M_last_action_time(0, 0),
      M_last_body_command_type(PlayerCommand::ILLEGAL),
      M_done_turn_neck(false),
      M_kick_accel(0.0, 0.0),
      M_kick_accel_error(0.0, 0.0),
      M_turn_actual(0.0),
      M_turn_error(0.0),
      M_dash_accel(0.0, 0.0),
      M_dash_power(0.0),
      M_dash_dir(0.0),
      M_move_pos(0.0, 0.0),
      M_catch_time(0, 0),
      M_tackle_power(0.0),
      M_tackle_dir(0.0),
      M_tackle_foul(false),
      M_turn_neck_moment(0.0),
      M_pointto_pos(0.0, 0.0)
{
    M_command_counter.fill(0);
}

ActionEffector::~ActionEffector() = default;

int
ActionEffector::getSayMessageLength() const
{
    int len = 0;
    for (const std::unique_ptr<SayMessage>& block : M_say_messages) {
        len += block->length();
    }
    return len;
}

void
ActionEffector::recordLastMessage(const GameTime& time, const PlayerCommand::Type body_type,
                                  const bool turn_neck_sent)
{
    M_last_action_time = time;
    M_last_body_command_type = body_type;
    M_done_turn_neck = turn_neck_sent;
    if (body_type == PlayerCommand::CATCH) {
        M_catch_time = time;
    }
}

void
ActionEffector::recordKickEffect(const Vector2D& accel, const Vector2D& accel_error)
{
    M_kick_accel = accel;
    M_kick_accel_error = accel_error;
}

void
ActionEffector::recordTurnEffect(const double actual, const double error)
{
    M_turn_actual = actual;
    M_turn_error = error;
}

void
ActionEffector::recordDashEffect(const Vector2D& accel, const double power, const double dir)
{
    M_dash_accel = accel;
    M_dash_power = power;
    M_dash_dir = dir;
}

void
ActionEffector::recordMoveEffect(const Vector2D& pos)
{
    M_move_pos = pos;
}

void
ActionEffector::recordTackleEffect(const double power, const double dir, const bool foul)
{
    M_tackle_power = power;
    M_tackle_dir = dir;
    M_tackle_foul = foul;
}

void
ActionEffector::recordTurnNeckEffect(const double moment)
{
    M_turn_neck_moment = moment;
}

void
ActionEffector::recordPointtoEffect(const Vector2D& pos)
{
    M_pointto_pos = pos;
}

}  // namespace vorn
