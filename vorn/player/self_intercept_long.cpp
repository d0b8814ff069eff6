// The turn-then-dash evaluation at the whole available power, kept beside predict(): the
// agent turns as in the short steps and then runs at full power, and the way is taken when
// it ends next to the ball or runs past it.

#include <vorn/player/self_intercept_v13.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/geom/line_2d.h>
#include <vorn/player/self_object.h>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The stamina the next dash may use: what lies above the recovery threshold when recovery is
// saved, else all of it and the type's extra stamina.
double
usable_stamina(const StaminaModel& stamina, const PlayerType& ptype, const bool save_recovery)
{
    if (save_recovery) {
        return std::max(0.0, stamina.stamina() - ServerParam::i().recoverDecThrValue());
    }
    return stamina.stamina() + ptype.extraStamina();
}

}  // namespace

void
SelfInterceptV13::predictTurnDashLong(const int cycle, const Vector2D& ball_pos,
                                      const double& control_area, const bool save_recovery,
                                      const bool back_dash,
                                      std::vector<InterceptInfo>& self_cache) const
{
    AngleDeg dash_angle = M_self.body();
    const int n_turn = predictTurnCycleLong(cycle, ball_pos, control_area, back_dash, &dash_angle);
    if (cycle >= n_turn) {
        predictDashCycleLong(cycle, n_turn, ball_pos, dash_angle, control_area, save_recovery,
                             back_dash, self_cache);
    }
}

int
SelfInterceptV13::predictTurnCycleLong(const int cycle, const Vector2D& ball_pos,
                                       const double& control_area, const bool back_dash,
                                       AngleDeg* result_dash_angle) const
{
    return predictTurnCycleShort(cycle, ball_pos, control_area, back_dash, control_area - 0.1,
                                 result_dash_angle);
}

void
SelfInterceptV13::predictDashCycleLong(const int cycle, const int n_turn,
                                       const Vector2D& ball_pos, const AngleDeg& dash_angle,
                                       const double& control_area, const bool save_recovery,
                                       const bool back_dash,
                                       std::vector<InterceptInfo>& self_cache) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();
    const double decay = ptype.playerDecay();
    const double control_buf = control_area - 0.1;

    const int n_dash = cycle - n_turn;
    if (n_dash < 0) {
        return;
    }

    const Vector2D inertia_pos = M_self.inertiaPoint(cycle);
    Vector2D my_pos = M_self.inertiaPoint(n_turn);
    Vector2D my_vel = M_self.vel() * std::pow(decay, n_turn);

    StaminaModel stamina = M_self.staminaModel();
    stamina.simulateWaits(ptype, n_turn);

    const auto stamina_mode = [&]() {
        return (stamina.stamina() < SP.recoverDecThrValue() && !stamina.capacityIsEmpty())
                   ? InterceptInfo::EXHAUST
                   : InterceptInfo::NORMAL;
    };

    if (inertia_pos.dist(ball_pos) < control_buf) {
        StaminaModel drift_stamina = stamina;
        drift_stamina.simulateWaits(ptype, n_dash);
        self_cache.emplace_back(InterceptInfo::NORMAL, n_turn, n_dash, 0.0, AngleDeg(0.0),
                                inertia_pos, inertia_pos.dist(ball_pos),
                                drift_stamina.stamina());
    }

    if (((ball_pos - inertia_pos).th() - dash_angle).abs() > 90.0) {
        return;
    }

    const Vector2D ball_from_self = ball_pos - M_self.pos();
    double first_dash_power = 0.0;
    for (int n = 1; n <= n_dash; ++n) {
        const double available = usable_stamina(stamina, ptype, save_recovery);
        const double dash_power = back_dash ? std::max(-available * 0.5, SP.minDashPower())
                                            : std::min(available, SP.maxDashPower());
        if (n == 1) {
            first_dash_power = dash_power;
        }

        // The server never lets the speed exceed the type's limit, whatever the power.
        Vector2D accel = Vector2D::polar2vector(
            std::fabs(dash_power) * ptype.dashPowerRate() * stamina.effort(), dash_angle);
        ptype.normalizeAccel(my_vel, &accel);
        my_vel += accel;
        my_pos += my_vel;
        stamina.simulateDash(ptype, dash_power);
        my_vel *= decay;

        // Ran past the ball: where the drift over the remaining cycles ends lies beyond the
        // ball's projection on the way, so the ball is met on it.
        const int remaining = n_dash - n;
        const Vector2D drift_pos = ptype.inertiaPoint(my_pos, my_vel, remaining);
        const Vector2D move = drift_pos - M_self.pos();
        const double move_dist = move.r();
        if (move_dist > 0.0
            && move_dist > std::fabs(ball_from_self.innerProduct(move) / move_dist)) {
            Vector2D final_pos = drift_pos;
            if (inertia_pos.dist(drift_pos) > 0.1) {
                final_pos = Line2D(inertia_pos, drift_pos).projection(ball_pos);
            }
            const InterceptInfo::Mode mode = stamina_mode();
            stamina.simulateWaits(ptype, remaining);
            self_cache.emplace_back(mode, n_turn, n_dash, first_dash_power, AngleDeg(0.0),
                                    final_pos, final_pos.dist(ball_pos), stamina.stamina());
            return;
        }
    }

    if (my_pos.dist(ball_pos) < control_buf) {
        self_cache.emplace_back(stamina_mode(), n_turn, n_dash, first_dash_power, AngleDeg(0.0),
                                my_pos, my_pos.dist(ball_pos), stamina.stamina());
    }
}

}  // namespace vorn
