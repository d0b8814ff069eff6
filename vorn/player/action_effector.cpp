/*
 * Turns a player's chosen actions into server command text and keeps a model of what those actions
 * should do. The kick, turn, dash, tackle, catch and move setters share one body-command slot, so
 * a later call in the same cycle replaces an earlier one. Each set* method rejects non-finite
 * input, clamps or rounds its arguments and builds a pending command. Most also record a predicted
 * acceleration, turn, position or tackle that the queuedNext* predictors read. makeCommand writes
 * every pending command to a stream in a fixed order, counts each one and empties the slots, and
 * checkCommandCount later compares those counts with sense_body counts and drops the predicted
 * effects of commands the server did not count.
 */
#include <vorn/player/action_effector.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/player_config.h>
#include <vorn/player/see_state.h>
#include <vorn/player/self_object.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/world_model.h>
#include <vorn/util/game_mode.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>
#include <sstream>

namespace vorn {

namespace {

// Rounds to 0.001, halves to even.
double
round_milli(const double& v)
{
    // The result is a multiple of 0.001 up to floating-point error, e.g. 33.33333 gives
    // rint(33333.33) = 33333, then 33.333.
    return std::rint(v * 1000.0) * 0.001;
}

}  // namespace

// The agent pointer is only observed, never deleted here; it must stay valid and non-null for as
// long as any method that reaches world() or owner() can run.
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
    // Every per-type count starts at zero, so the first check against sense_body compares from a
    // known base.
    M_command_counter.fill(0);
}

ActionEffector::~ActionEffector() = default;

const PlayerAgent&
ActionEffector::owner() const
{
    // Precondition for every world() and config() access in this class.
    assert(M_agent != nullptr);
    return *M_agent;
}

const WorldModel&
ActionEffector::world() const
{
    return owner().world();
}

std::ostream&
ActionEffector::printPrefix(std::ostream& os) const
{
    // Gives every stderr line from this class the same "team unum: time" prefix, so messages from
    // several players in one log can be told apart.
    return os << world().teamName() << ' ' << world().self().unum() << ": " << world().time();
}

// Returns true when every argument is finite and true for an empty list. Otherwise it reports all
// name=value pairs and returns false, and each caller then returns before touching its command
// slot, so any command already pending there stays.
bool
ActionEffector::checkFinite(const char* operation,
                            std::initializer_list<std::pair<const char*, double>> args) const
{
    bool finite = true;
    for (const std::pair<const char*, double>& a : args) {
        finite = finite && std::isfinite(a.second);
    }
    if (finite) {
        return true;
    }
    // All arguments are printed, not just the bad one, so the report shows the full call that was
    // refused.
    std::ostringstream text;
    text << " ***ERROR*** (" << operation << ") refused: argument not finite.";
    for (const std::pair<const char*, double>& a : args) {
        text << ' ' << a.first << '=' << a.second;
    }
    printPrefix(std::cerr) << text.str() << std::endl;
    dlog.addText(Logger::ACTION, "action_effector (%s) refused a non-finite argument",
                 operation);
    return false;
}

// Clears only the last body type, the turn-neck flag and the built say text; pending commands and
// the say queue survive, and clearAllCommands is the call that drops those.
void
ActionEffector::reset()
{
    M_last_body_command_type = PlayerCommand::ILLEGAL;
    M_done_turn_neck = false;
    M_say_message.clear();
}

void
ActionEffector::clearAllCommands()
{
    M_command_body.reset();
    M_command_turn_neck.reset();
    M_command_change_view.reset();
    M_command_pointto.reset();
    M_command_attentionto.reset();
    M_command_say.reset();
    // The queued say blocks go too, so the next makeSayCommand builds nothing until new blocks are
    // added.
    M_say_messages.clear();
}

void
ActionEffector::setTurn(const AngleDeg& moment)
{
    if (!checkFinite("setTurn", {{"moment", moment.degree()}})) {
        return;
    }
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = world().self();

    const double speed = self.vel().r();
    const double inertia = self.playerType().inertiaMoment();
    // The server divides a turn by (1 + inertia * speed), so the request is scaled up by the same
    // factor, e.g. moment 30, inertia 5, speed 0.4 gives 30 * 3 = 90.
    double param = moment.degree() * (1.0 + inertia * speed);
    dlog.addText(Logger::ACTION,
                 "action_effector (setTurn) register turn. moment=%.1f, cmd_param=%.1f, "
                 "my_inertia=%.1f",
                 moment.degree(), param, inertia);

    // Clamping happens after scaling, so a fast player may get less turn than asked, e.g. a factor
    // of 3 with a 180 maximum caps any moment above 60.
    if (param > SP.maxMoment()) {
        dlog.addText(Logger::ACTION,
                     "action_effector (setTurn) over max moment. moment=%.1f, command=%.1f",
                     moment.degree(), param);
        param = SP.maxMoment();
    }
    if (param < SP.minMoment()) {
        dlog.addText(Logger::ACTION,
                     "action_effector (setTurn) under min moment. moment=%.1f, command=%.1f",
                     moment.degree(), param);
        param = SP.minMoment();
    }

    param = round_milli(param);
    M_command_body = std::make_unique<PlayerTurnCommand>(param);

    // Predicted real turn, the clamped command divided back by the same factor, e.g. 180 / 3 = 60;
    // queuedNextSelfBody adds it to the body angle.
    M_turn_actual = param / (inertia * speed + 1.0);
    // Bound of the random turn noise, playerRand times the actual turn, kept non-negative so it
    // can serve as a symmetric error.
    M_turn_error = std::fabs(SP.playerRand() * M_turn_actual);
    dlog.addText(Logger::SYSTEM,
                 "action_effector (setTurn) command_moment=%.2f. actual_turn=%.2f. error=%.2f",
                 param, M_turn_actual, M_turn_error);
}

void
ActionEffector::setKick(const double& power_arg, const AngleDeg& rel_dir)
{
    if (!checkFinite("setKick", {{"power", power_arg}, {"rel_dir", rel_dir.degree()}})) {
        return;
    }
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = world().self();

    double power = power_arg;
    dlog.addText(Logger::ACTION,
                 "action_effector (setKick) register kick. power= %.1f, rel_dir= %.1f", power,
                 rel_dir.degree());

    // Values up to 0.01 above the maximum pass unchanged and only larger ones are clamped;
    // negative power becomes zero.
    if (power > SP.maxPower() + 0.01) {
        printPrefix(std::cerr) << " kick power is over max. com=" << power
                               << " > sparam=" << SP.maxPower() << std::endl;
        dlog.addText(Logger::ACTION, "action_effector: (setKick) power over. %.10f", power);
        power = SP.maxPower();
    }
    if (power < 0.0) {
        printPrefix(std::cerr) << " negative kick power " << power << std::endl;
        dlog.addText(Logger::ACTION, "action_effector: (setKick) negative power. %.1f", power);
        power = 0.0;
    }

    power = round_milli(power);
    const double kick_rate = self.kickRate();
    dlog.addText(Logger::ACTION,
                 "action_effector: (setKick) Power=%.1f  Dir=%.1f  KickRate=%.4f  Accel=%.2f",
                 power, rel_dir.degree(), kick_rate, kick_rate * power);

    M_command_body = std::make_unique<PlayerKickCommand>(power, rel_dir.degree());

    // Predicted ball acceleration in the global frame: length kickRate * power, direction the kick
    // direction turned by the body angle, e.g. rate 0.02 and power 100 give 2.0 along body +
    // rel_dir.
    M_kick_accel = Vector2D::polar2vector(kick_rate * power, rel_dir + self.body());
    // Noise bound grows linearly with power relative to the maximum, and the same value is used
    // for both axes.
    const double err = power * self.playerType().kickRand() / SP.maxPower();
    M_kick_accel_error.assign(err, err);
    dlog.addText(Logger::SYSTEM, "action_effector: (setKick) accel=(%f, %f) err=(%f, %f)",
                 M_kick_accel.x, M_kick_accel.y, M_kick_accel_error.x, M_kick_accel_error.y);
}

void
ActionEffector::setDash(const double& power_arg, const AngleDeg& rel_dir)
{
    if (!checkFinite("setDash", {{"power", power_arg}, {"dir", rel_dir.degree()}})) {
        return;
    }
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = world().self();
    const PlayerType& ptype = self.playerType();

    double power = power_arg;
    double dir = rel_dir.degree();
    dlog.addText(Logger::ACTION, "action_effector (setDash) register dash. power=%.1f, dir=%.1f",
                 power, dir);

    // These range checks only warn and clamp beyond a 0.01 tolerance; the block below clamps again
    // strictly on its own copies.
    if (power < SP.minDashPower() - 0.01 || power > SP.maxDashPower() + 0.01) {
        dlog.addText(Logger::ACTION, "action_effector (setDash) over dash power range");
        printPrefix(std::cerr) << " over dash power range: " << power << std::endl;
        power = std::clamp(power, SP.minDashPower(), SP.maxDashPower());
    }
    if (dir < SP.minDashAngle() - 0.01 || dir > SP.maxDashAngle() + 0.01) {
        dlog.addText(Logger::ACTION, "action_effector (setDash) over dash angle range %.1f", dir);
        printPrefix(std::cerr) << " over dash angle range: " << dir << std::endl;
        dir = std::clamp(dir, SP.minDashAngle(), SP.maxDashAngle());
    }
    // A step below 1e-10 counts as zero and disables quantisation, which also avoids dividing by
    // zero.
    if (SP.dashAngleStep() >= 1.0e-10) {
        // Snaps the direction to the nearest multiple of the step, e.g. step 45 and dir 30 give
        // rint(0.667) = 1, so 45.
        dir = std::rint(dir / SP.dashAngleStep()) * SP.dashAngleStep();
    }

    // Stamina and speed conservation, on quietly clamped copies.
    {
        double p = std::clamp(power, SP.minDashPower(), SP.maxDashPower());
        double d = std::clamp(dir, SP.minDashAngle(), SP.maxDashAngle());
        if (SP.dashAngleStep() >= 1.0e-10) {
            d = std::rint(d / SP.dashAngleStep()) * SP.dashAngleStep();
        }

        const bool back = p < 0.0;
        // A backward dash needs twice its absolute power in stamina, e.g. p = -50 requires 100;
        // with only 60 available p becomes -30.
        const double required = back ? -2.0 * p : p;
        const double available = self.stamina() + ptype.extraStamina();
        if (required > available) {
            dlog.addText(Logger::ACTION,
                         "action_effector (conserve_dash_power) no stamina. power = %.1f. "
                         "stamina = %.1f",
                         p, available);
            p = back ? -available * 0.5 : available;
        }

        const double rate = SP.dashDirRate(d);
        const double effort = self.effort();
        const double dpr = ptype.dashPowerRate();
        // Acceleration this power would give, as a magnitude; its direction is set apart below so
        // backward dashes can be flipped by 180 degrees.
        double accel_mag = std::fabs(rate * p * effort * dpr);
        AngleDeg accel_angle = self.body() + d;
        if (back) {
            accel_angle += 180.0;
        }
        // The magnitude goes by pointer so the player type can change it given the current
        // velocity, before it is turned back into power.
        ptype.normalizeAccel(self.vel(), accel_angle, &accel_mag);
        // A zero effort (from a sense_body cut short) or a zero dash rate gives no
        // acceleration to conserve: the clamped power stands.
        const double power_to_accel = effort * dpr * rate;
        if (power_to_accel > 0.0 && std::isfinite(power_to_accel)) {
            // Inverts the acceleration formula, e.g. effort 1, power rate 0.006, dir rate 1 and an
            // acceleration cut to 0.3 give power 50; the sign is restored afterwards for backward
            // dashes.
            power = accel_mag / (effort * dpr) / rate;
            if (back) {
                power = -power;
            }
        } else {
            power = p;
        }
        dlog.addText(Logger::ACTION, "action_effector (conserve_dash_power) conserved power = %.1f",
                     power);
    }

    // The conserved power is clamped strictly into range and rounded before it is sent, so the
    // command and the predicted acceleration both use this exact value.
    power = round_milli(std::clamp(power, SP.minDashPower(), SP.maxDashPower()));
    M_command_body = std::make_unique<PlayerDashCommand>(power, dir);

    // The acceleration is recomputed from the final power and direction and capped at
    // playerAccelMax; queuedNextSelfPos adds it to the velocity.
    const double accel_mag = std::min(
        std::fabs(power * SP.dashDirRate(dir) * self.effort() * ptype.dashPowerRate()),
        SP.playerAccelMax());
    AngleDeg accel_angle = self.body() + dir;
    // Negative power accelerates away from the dash direction.
    if (power < 0.0) {
        accel_angle += 180.0;
    }
    M_dash_accel = Vector2D::polar2vector(accel_mag, accel_angle);
    M_dash_power = power;
    M_dash_dir = dir;
    dlog.addText(Logger::SYSTEM,
                 "action_effector (setDash) power=%.3f dir=%.3f, accel=(%.3f, %.3f) r=%.3f "
                 "th=%.3f",
                 power, dir, M_dash_accel.x, M_dash_accel.y, accel_mag, accel_angle.degree());
}

void
ActionEffector::setTackle(const double& power_or_dir, const bool foul)
{
    if (!checkFinite("setTackle", {{"power_or_dir", power_or_dir}})) {
        return;
    }
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = world().self();
    // From protocol version 12 the argument is a direction in degrees; in earlier versions it is a
    // signed power.
    const bool by_dir = owner().config().version() >= 12.0;

    double v = power_or_dir;
    dlog.addText(Logger::ACTION,
                 "action_effector (setTackle) register tackle. power_or_dir=%.1f foul=%s", v,
                 foul ? "on" : "off");

    if (by_dir) {
        if (v < -180.0 || v > 180.0) {
            printPrefix(std::cerr) << "tackle dir over the range. dir=" << v << std::endl;
            dlog.addText(Logger::ACTION, "action_effector: (setTackle) dir over. %f", v);
            // Out-of-range directions are wrapped into [-180, 180] rather than clamped.
            v = AngleDeg::normalize_angle(v);
        }
    } else {
        // Power mode accepts values from -maxBackTacklePower up to maxTacklePower, each with a
        // 0.01 tolerance.
        if (v > SP.maxTacklePower() + 0.01) {
            printPrefix(std::cerr) << "tackle power overflow. com=" << v
                                   << " > sparam=" << SP.maxTacklePower() << std::endl;
            dlog.addText(Logger::ACTION, "action_effector: (setTackle) power over. %f", v);
            v = SP.maxTacklePower();
        }
        if (v < -SP.maxBackTacklePower() - 0.01) {
            printPrefix(std::cerr) << "tackle power underflow " << v << std::endl;
            dlog.addText(Logger::ACTION, "action_effector: (setTackle) power underflow. %f", v);
            v = -SP.maxBackTacklePower();
        }
    }

    v = round_milli(v);
    M_command_body = std::make_unique<PlayerTackleCommand>(v, foul);

    if (by_dir) {
        // A directional tackle always records the full tackle power, with the direction as given.
        M_tackle_power = SP.maxTacklePower();
        M_tackle_dir = v;
    } else {
        M_tackle_power = v;
        // In power mode, positive power tackles along the body and anything else, zero included,
        // is recorded as facing backwards at body + 180.
        M_tackle_dir = (v > 0.0 ? self.body() : self.body() + 180.0).degree();
    }
    M_tackle_foul = foul;
}

void
ActionEffector::setCatch()
{
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = world().self();
    dlog.addText(Logger::ACTION, "action_effector (setCatch) register catch");

    // Half-angle of the catch rectangle's diagonal, e.g. width 1 and length 2 give atan2(0.5, 2) ≈
    // 14.0 degrees, added so the rectangle is centred on the ball.
    const double diagonal =
        AngleDeg::atan2_deg(SP.catchAreaWidth() * 0.5, SP.catchAreaLength());
    // Ball direction relative to the body, e.g. ball at 40 degrees global with body 30 gives 10,
    // so the catch angle is about 24.
    const AngleDeg ball_dir = world().ball().angleFromSelf() - self.body();
    const AngleDeg catch_angle = ball_dir + diagonal;
    dlog.addText(Logger::ACTION,
                 "action_effector (setCatch) ball_dir=%.1f diagonal_angle=%.1f -> "
                 "catch_angle=%.1f(gloabl=%.1f)",
                 ball_dir.degree(), diagonal, catch_angle.degree(),
                 (catch_angle + self.body()).degree());
    // The check runs after the angle is derived, because the ball's estimated direction is an
    // input that the caller did not pass.
    if (!checkFinite("setCatch", {{"catch_angle", catch_angle.degree()}})) {
        return;
    }

    M_command_body = std::make_unique<PlayerCatchCommand>(catch_angle.degree());
}

void
ActionEffector::setMove(const double& x_arg, const double& y_arg)
{
    if (!checkFinite("setMove", {{"x", x_arg}, {"y", y_arg}})) {
        return;
    }
    const ServerParam& SP = ServerParam::i();
    // Bounds come from the default pitch constants, not from the current server parameters.
    const double half_length = ServerParam::DEFAULT_PITCH_LENGTH * 0.5;
    const double half_width = ServerParam::DEFAULT_PITCH_WIDTH * 0.5;

    double x = x_arg;
    double y = y_arg;
    dlog.addText(Logger::ACTION, "action_effector (setMove) register move. (%.1f, %.1f)", x, y);

    // Off-pitch targets are clamped to the nearest point on the pitch, one axis at a time.
    if (std::fabs(y) > half_width || std::fabs(x) > half_length) {
        printPrefix(std::cerr) << " Must move to a place in the pitch (" << x << ", " << y << ")"
                               << std::endl;
        dlog.addText(Logger::ACTION,
                     "action_effector (setMove) (%.1f, %.1f). must move to a place in pitch", x, y);
        x = std::clamp(x, -half_length, half_length);
        y = std::clamp(y, -half_width, half_width);
    }

    if (SP.kickoffOffside() && x > 0.0) {
        printPrefix(std::cerr) << " Must move to a place in our half (" << x << ", " << y << ")"
                               << std::endl;
        dlog.addText(Logger::ACTION,
                     "action_effector (setMove) (%.1f, %.1f). must move to a place in our half", x,
                     y);
        // With kickoff offside on, any target in the opponent half is moved to x = -0.1 regardless
        // of how far in it was; y is kept.
        x = -0.1;
    }

    const GameMode& mode = world().gameMode();
    // After our goalie catch the goalie must stay inside our penalty area, so the target is held
    // one metre inside it on each side.
    if (mode.type() == GameMode::GoalieCatch_ && mode.side() == world().ourSide()) {
        // One metre inside our penalty area.
        const double min_x = -half_length + 1.0;
        const double max_x = -half_length + ServerParam::DEFAULT_PENALTY_AREA_LENGTH - 1.0;
        const double max_y = ServerParam::DEFAULT_PENALTY_AREA_WIDTH * 0.5 - 1.0;
        // The area numbers 1 to 4 in the report tell which bound was hit: back, front, upper side,
        // lower side.
        const auto report = [&](const int area) {
            printPrefix(std::cerr) << " Must move to a place within penalty area(" << area
                                   << ") (" << x << ", " << y << ")" << std::endl;
            dlog.addText(Logger::ACTION,
                         "action_effector (setMove) (%.1f, %.1f). must move to a place in "
                         "penalty area(%d)",
                         x, y, area);
        };
        if (x < min_x) {
            report(1);
            x = min_x;
        }
        if (x > max_x) {
            report(2);
            x = max_x;
        }
        if (y > max_y) {
            report(3);
            y = max_y;
        }
        if (y < -max_y) {
            report(4);
            y = -max_y;
        }
    }

    // The move target is stored even if it was adjusted, so M_move_pos holds the position actually
    // sent.
    M_command_body = std::make_unique<PlayerMoveCommand>(x, y);
    M_move_pos.assign(x, y);
}

void
ActionEffector::setTurnNeck(const AngleDeg& moment_arg)
{
    if (!checkFinite("setTurnNeck", {{"moment", moment_arg.degree()}})) {
        return;
    }
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = world().self();

    double moment = moment_arg.degree();
    dlog.addText(Logger::ACTION, "action_effector (setTurnNeck) register turn_neck. moment=%.1f",
                 moment);

    // The moment is first clamped to the server's neck moment range with the usual 0.01 tolerance,
    // then rounded to whole degrees.
    if (moment > SP.maxNeckMoment() + 0.01) {
        printPrefix(std::cerr) << " (setTurnNeck) over max moment. " << moment << std::endl;
        dlog.addText(Logger::ACTION, "action_effector (setTurnNeck) over max moment. %.1f", moment);
        moment = SP.maxNeckMoment();
    }
    if (moment < SP.minNeckMoment() - 0.01) {
        printPrefix(std::cerr) << " (setTurnNeck) under min moment. " << moment << std::endl;
        dlog.addText(Logger::ACTION, "action_effector (setTurnNeck) under min moment. %.1f",
                     moment);
        moment = SP.minNeckMoment();
    }

    moment = std::rint(moment);

    const double neck = self.neck().degree();
    // Keeps the resulting neck angle inside the neck limits, e.g. neck 80, moment 30 and limit 90
    // give next 110, so the moment becomes 10.
    const double next = AngleDeg::normalize_angle(neck + moment);
    if (next > SP.maxNeckAngle()) {
        moment = std::rint(SP.maxNeckAngle() - neck);
        dlog.addText(Logger::ACTION,
                     "action_effector (setTurnNeck) next_neck= %.1f. over max. new-moment= %.1f",
                     next, moment);
    } else if (next < SP.minNeckAngle()) {
        moment = std::rint(SP.minNeckAngle() - neck);
        dlog.addText(Logger::ACTION,
                     "action_effector (setTurnNeck) next_neck= %.1f. under min. new-momment= %.1f",
                     next, moment);
    }

    // Turn-neck has its own slot, so it can be sent in the same cycle as any body command.
    M_command_turn_neck = std::make_unique<PlayerTurnNeckCommand>(moment);
    M_turn_neck_moment = moment;
}

void
ActionEffector::setChangeView(const ViewWidth& width)
{
    dlog.addText(Logger::ACTION, "action_effector (setChangeView) register change_view. width= %d",
                 static_cast<int>(width.type()));
    // View quality is always HIGH; only the width varies, and the protocol version is passed
    // along.
    M_command_change_view = std::make_unique<PlayerChangeViewCommand>(
        width, ViewQuality(ViewQuality::HIGH), owner().config().version());
}

void
ActionEffector::setPointto(const double& x, const double& y)
{
    if (!checkFinite("setPointto", {{"x", x}, {"y", y}})) {
        return;
    }
    const SelfObject& self = world().self();
    dlog.addText(Logger::ACTION, "action_effector (setPointto) register pointto. (%.2f, %.2f)", x,
                 y);

    const Vector2D target(x, y);
    // The server takes a distance and direction relative to the face, so the target is shifted to
    // self and rotated by -face, e.g. self (0,0), face 90 and target (0,10) give (10,0): distance
    // 10, direction 0.
    const Vector2D rel = (target - self.pos()).rotatedVector(-self.face().degree());
    // The derived values are checked too, since they also depend on the estimated own position and
    // face.
    if (!checkFinite("setPointto", {{"dist", rel.r()}, {"dir", rel.th().degree()}})) {
        return;
    }
    M_command_pointto = std::make_unique<PlayerPointtoCommand>(rel.r(), rel.th().degree());
    M_pointto_pos = target;
}

void
ActionEffector::setPointtoOff()
{
    dlog.addText(Logger::ACTION, "action_effector (setPointtoOff) register pointto off");
    M_command_pointto = std::make_unique<PlayerPointtoCommand>();
    // Pointing is marked off by storing an invalid position rather than a real point.
    M_pointto_pos = Vector2D::INVALIDATED;
}

void
ActionEffector::setAttentionto(const SideID side, const int unum)
{
    dlog.addText(Logger::ACTION,
                 "action_effector (setAttentionto) register attentionto. side= %d, unum= %d",
                 static_cast<int>(side), unum);
    // A side other than our own is always sent as OPP.
    M_command_attentionto = std::make_unique<PlayerAttentiontoCommand>(
        side == world().ourSide() ? PlayerAttentiontoCommand::OUR : PlayerAttentiontoCommand::OPP,
        unum);
}

void
ActionEffector::setAttentiontoOff()
{
    dlog.addText(Logger::ACTION, "action_effector (setAttentiontoOff) register attentionto off");
    M_command_attentionto = std::make_unique<PlayerAttentiontoCommand>();
}

void
ActionEffector::addSayMessage(std::unique_ptr<SayMessage> block)
{
    // Null blocks are ignored; the others are kept in the order added, which is the order
    // makeSayCommand joins them in.
    if (!block) {
        return;
    }
    dlog.addText(Logger::ACTION, "action_effector (addSayMessage) add new say message.[%c]",
                 block->header());
    M_say_messages.push_back(std::move(block));
}

bool
ActionEffector::removeSayMessage(const char header)
{
    dlog.addText(Logger::ACTION, "action_effector (removeSayMessage) header=[%c]", header);
    bool removed = false;
    // Removes every block with this header, not only the first, and returns true if at least one
    // was removed.
    for (SayMessageCont::iterator it = M_say_messages.begin(); it != M_say_messages.end();) {
        if ((*it)->header() == header) {
            dlog.addText(Logger::ACTION, "action_effector (removeSayMessage) removed");
            it = M_say_messages.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

Vector2D
ActionEffector::queuedNextSelfPos() const
{
    const SelfObject& self = world().self();
    Vector2D vel = self.vel();
    // Only a pending dash changes the velocity; the result is capped at the player's maximum
    // speed, e.g. max 1.05 and a sum of length 1.2 scale back to 1.05.
    if (M_command_body && M_command_body->type() == PlayerCommand::DASH) {
        vel += M_dash_accel;
        const double max_speed = self.playerType().playerSpeedMax();
        if (vel.r2() > max_speed * max_speed) {
            vel.setLength(max_speed);
        }
    }
    // Position one step ahead as pos + vel, without any decay.
    return self.pos() + vel;
}

AngleDeg
ActionEffector::queuedNextSelfBody() const
{
    AngleDeg body = world().self().body();
    // Only a pending turn moves the body, by the predicted real turn rather than the commanded
    // moment.
    if (M_command_body && M_command_body->type() == PlayerCommand::TURN) {
        body += M_turn_actual;
    }
    return body;
}

Vector2D
ActionEffector::queuedNextBallPos() const
{
    const BallObject& ball = world().ball();
    // A ball position that has not been seen for too many cycles gives an invalid result, which
    // callers must test with isValid.
    if (ball.posCount() >= BallObject::S_pos_count_thr) {
        return Vector2D::INVALIDATED;
    }
    Vector2D pos = ball.pos();
    // A stale velocity is left out, so the ball is then predicted to stay where it was last seen.
    if (ball.velCount() < BallObject::S_vel_count_thr) {
        pos += ball.vel();
    }
    // A pending kick adds its predicted acceleration in the same step.
    if (M_command_body && M_command_body->type() == PlayerCommand::KICK) {
        pos += M_kick_accel;
    }
    return pos;
}

Vector2D
ActionEffector::queuedNextBallVel() const
{
    const BallObject& ball = world().ball();
    Vector2D vel(0.0, 0.0);
    if (ball.velCount() < BallObject::S_vel_count_thr) {
        vel = ball.vel();
    }
    if (M_command_body && M_command_body->type() == PlayerCommand::KICK) {
        vel += M_kick_accel;
    }
    // Decay is applied after the kick acceleration is added, matching one simulation step.
    return vel * ServerParam::i().ballDecay();
}

bool
ActionEffector::queuedNextBallKickable() const
{
    // A relative ball position more than two cycles old is never trusted as kickable.
    if (world().ball().rposCount() > 2) {
        return false;
    }
    const Vector2D ball_pos = queuedNextBallPos();
    if (!ball_pos.isValid()) {
        return false;
    }
    // A 0.06 margin inside the kickable area leaves room for prediction error.
    const double kickable = world().self().playerType().kickableArea() - 0.06;
    return queuedNextSelfPos().dist(ball_pos) < kickable;
}

AngleDeg
ActionEffector::queuedNextAngleFromBody(const Vector2D& point) const
{
    const Vector2D rel = point - queuedNextSelfPos();
    // Uses the predicted position and body, so a pending dash or turn is already taken into
    // account.
    return rel.th() - queuedNextSelfBody();
}

ViewWidth
ActionEffector::queuedNextViewWidth() const
{
    // A pending change_view overrides the current width, since it takes effect before the next
    // see.
    if (M_command_change_view) {
        return M_command_change_view->width();
    }
    return world().self().viewWidth();
}

int
ActionEffector::queuedNextSeeCycles() const
{
    const SeeState& see_state = owner().seeState();
    // A positive count already known to the see state takes precedence over any estimate from the
    // width.
    if (see_state.cyclesTillNextSee() > 0) {
        return see_state.cyclesTillNextSee();
    }

    const ViewWidth::Type width = queuedNextViewWidth().type();
    // Outside synch see mode, the last see timing picks the count, e.g. timing 0.00 with NORMAL
    // width gives 1, and any other width gives 3.
    if (!SeeState::synch_see_mode()) {
        if (see_state.lastTiming() == SeeState::TIME_0_00) {
            return width == ViewWidth::NORMAL ? 1 : 3;
        }
        if (see_state.lastTiming() == SeeState::TIME_22_5) {
            return width == ViewWidth::NARROW ? 1 : 3;
        }
    }
    // Fallback by width alone: NARROW 1, NORMAL 2, anything else 3.
    switch (width) {
    case ViewWidth::NARROW:
        return 1;
    case ViewWidth::NORMAL:
        return 2;
    default:
        return 3;
    }
}

bool
ActionEffector::queuedNextCanSeeWithTurnNeck(const Vector2D& point,
                                              const double& angle_buf) const
{
    // Only a see in the very next cycle counts, so two or more cycles away always gives false.
    if (queuedNextSeeCycles() > 1) {
        return false;
    }
    const ServerParam& SP = ServerParam::i();
    const double rel = queuedNextAngleFromBody(point).degree();
    // The visible range is the neck range widened on each side by the view width less the
    // non-negative buffer, so a larger buffer narrows it.
    const double v = ViewWidth::width(queuedNextViewWidth().type()) - std::max(angle_buf, 0.0);
    return SP.minNeckAngle() - v <= rel && rel <= SP.maxNeckAngle() + v;
}

std::ostream&
ActionEffector::makeCommand(std::ostream& os)
{
    const GameTime& now = world().time();
    // Set before anything is written, so checkCommandCount can report which cycle lost a command.
    M_last_action_time = now;

    if (M_command_body) {
        M_last_body_command_type = M_command_body->type();
        if (M_last_body_command_type == PlayerCommand::CATCH) {
            M_catch_time = now;
        }
        M_command_body->toStr(os);
        incCommandCount(M_command_body->type());
        // Each slot is emptied after writing, so a command is sent once unless set again.
        M_command_body.reset();
    } else if (!world().self().isFrozen()) {
        dlog.addText(Logger::SYSTEM, "action_effector: WARNING. no body command.");
        printPrefix(std::cerr) << "  WARNING. no body command." << std::endl;
        PlayerTurnCommand(0.0).toStr(os);
        incCommandCount(PlayerCommand::TURN);
    }

    // Commands are written in a fixed order: body, turn_neck, change_view, pointto, attentionto,
    // then done in synch mode, and say last.
    if (M_command_turn_neck) {
        M_done_turn_neck = true;
        M_command_turn_neck->toStr(os);
        incCommandCount(PlayerCommand::TURN_NECK);
        M_command_turn_neck.reset();
    }
    if (M_command_change_view) {
        M_command_change_view->toStr(os);
        incCommandCount(PlayerCommand::CHANGE_VIEW);
        M_command_change_view.reset();
    }
    if (M_command_pointto) {
        M_command_pointto->toStr(os);
        incCommandCount(PlayerCommand::POINTTO);
        M_command_pointto.reset();
    }
    if (M_command_attentionto) {
        M_command_attentionto->toStr(os);
        incCommandCount(PlayerCommand::ATTENTIONTO);
        M_command_attentionto.reset();
    }

    if (ServerParam::i().synchMode()) {
        PlayerDoneCommand().toStr(os);
    }

    // The say command is rebuilt here every cycle from the queued blocks.
    makeSayCommand();
    if (M_command_say) {
        M_command_say->toStr(os);
        incCommandCount(PlayerCommand::SAY);
    }
    return os;
}

void
ActionEffector::makeSayCommand()
{
    // The queue itself is not cleared, so blocks are said again each cycle until removed or until
    // clearAllCommands.
    M_command_say.reset();
    M_say_message.clear();

    for (const std::unique_ptr<SayMessage>& block : M_say_messages) {
        // A block that fails is reported, but the later blocks are still appended.
        if (!block->toStr(M_say_message)) {
            std::cerr << world().self().unum() << " : " << world().time()
                      << " Error say message builder. type=[" << block->header() << "]"
                      << std::endl;
            dlog.addText(Logger::ACTION, "action_effector (makeSayCommand) error occured.");
        }
    }

    // An empty joined text sends no say command at all.
    if (!M_say_message.empty()) {
        M_command_say =
            std::make_unique<PlayerSayCommand>(M_say_message, owner().config().version());
        dlog.addPlainText(Logger::ACTION,
                          "action_effector (makeSayCommand) say message [" + M_say_message + "]");
    }
}

void
ActionEffector::incCommandCount(const PlayerCommand::Type type)
{
    // Out-of-range types are reported and left uncounted.
    if (type < PlayerCommand::INIT || PlayerCommand::DONE < type) {
        std::cerr << "ActionEffector::incCommandCount()"
                  << "  illegal command type ID " << static_cast<int>(type) << std::endl;
        return;
    }
    // The count follows the server's, which a sense_body may set to any int: it wraps
    // instead of overflowing.
    M_command_counter[type] =
        static_cast<int>(static_cast<unsigned int>(M_command_counter[type]) + 1u);
}

int
ActionEffector::commandCount(const PlayerCommand::Type type) const
{
    // Any type outside the accepted range reads as zero.
    if (type < PlayerCommand::INIT || PlayerCommand::ILLEGAL < type) {
        return 0;
    }
    return M_command_counter[type];
}

void
ActionEffector::checkCommandCount(const BodySensor& sense)
{
    struct Check {
        PlayerCommand::Type type;
        int sensed;
        const char* name;
    };
    // One row per command type that sense_body reports; the done command has no count here.
    const Check checks[] = {
        {PlayerCommand::KICK, sense.kickCount(), "kick"},
        {PlayerCommand::TURN, sense.turnCount(), "turn"},
        {PlayerCommand::DASH, sense.dashCount(), "dash"},
        {PlayerCommand::MOVE, sense.moveCount(), "move"},
        {PlayerCommand::CATCH, sense.catchCount(), "catch"},
        {PlayerCommand::TACKLE, sense.tackleCount(), "tackle"},
        {PlayerCommand::TURN_NECK, sense.turnNeckCount(), "turn_neck"},
        {PlayerCommand::CHANGE_VIEW, sense.changeViewCount(), "change_view"},
        {PlayerCommand::SAY, sense.sayCount(), "say"},
        {PlayerCommand::POINTTO, sense.pointtoCount(), "pointto"},
        {PlayerCommand::ATTENTIONTO, sense.attentiontoCount(), "attentionto"},
    };

    for (const Check& c : checks) {
        const int internal = M_command_counter[c.type];
        if (c.sensed == internal) {
            continue;
        }
        std::cout << owner().config().teamName() << ' ' << world().self().unum() << ": "
                  << world().time() << " lost " << c.name << "? at " << M_last_action_time
                  << " sense=" << c.sensed << " internal=" << internal << std::endl;
        dlog.addText(Logger::SYSTEM, "action_effector: lost %s? sense= %d internal= %d", c.name,
                     c.sensed, internal);
        // The sensed count is adopted, so one lost command is reported only once and not on every
        // later check.
        M_command_counter[c.type] = c.sensed;

        // A count that differs means the predicted effect of that command type cannot be trusted,
        // so it is cleared to zero or invalid.
        switch (c.type) {
        case PlayerCommand::KICK:
            M_kick_accel.assign(0.0, 0.0);
            M_kick_accel_error.assign(0.0, 0.0);
            break;
        case PlayerCommand::TURN:
            M_turn_actual = 0.0;
            M_turn_error = 0.0;
            break;
        case PlayerCommand::DASH:
            M_dash_accel.assign(0.0, 0.0);
            M_dash_power = 0.0;
            break;
        case PlayerCommand::MOVE:
            M_move_pos = Vector2D::INVALIDATED;
            break;
        case PlayerCommand::CATCH:
            M_catch_time.assign(0, 0);
            break;
        case PlayerCommand::TACKLE:
            M_tackle_power = 0.0;
            M_tackle_dir = 0.0;
            M_tackle_foul = false;
            break;
        case PlayerCommand::TURN_NECK:
            M_done_turn_neck = false;
            M_turn_neck_moment = 0.0;
            break;
        default:
            break;
        }
        // Any mismatch in a body command type also forgets the last body type.
        switch (c.type) {
        case PlayerCommand::KICK:
        case PlayerCommand::TURN:
        case PlayerCommand::DASH:
        case PlayerCommand::MOVE:
        case PlayerCommand::CATCH:
        case PlayerCommand::TACKLE:
            M_last_body_command_type = PlayerCommand::ILLEGAL;
            break;
        default:
            break;
        }
    }
}

int
ActionEffector::getSayMessageLength() const
{
    // Sum of the queued blocks' lengths; an empty queue gives 0.
    int len = 0;
    for (const std::unique_ptr<SayMessage>& block : M_say_messages) {
        len += block->length();
    }
    return len;
}

// Sets the same last-cycle state that makeCommand sets, without writing to a stream, including the
// catch time when the body command was a catch.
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

// These record* methods overwrite the predicted effects directly, bypassing the clamping and
// rounding done by the setters.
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
