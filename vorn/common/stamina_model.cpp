/*
 * Keeps one player's stamina, effort, recovery and capacity, takes them from sensed messages, and
 * predicts them cycle by cycle. Each simulated cycle applies an optional dash cost first and then
 * the shared wait step, which applies the decay, growth and recovery rules from the server
 * parameters and the player type. getSafetyDashPower reads the current state without changing it.
 */
#include <vorn/common/stamina_model.h>

#include <vorn/common/game_time.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>

#include <algorithm>

namespace vorn {

namespace {

// Stamina a dash of this power costs: the power, twice its size backwards.
double dash_cost(const double& dash_power)
{
    // Example: power 60 costs 60, and power -60 costs 120.
    return dash_power >= 0.0 ? dash_power : -2.0 * dash_power;
}

}  // namespace

StaminaModel::StaminaModel()
    : M_stamina(DEFAULT_STAMINA),
      M_effort(DEFAULT_EFFORT),
      M_recovery(DEFAULT_RECOVERY),
      M_capacity(DEFAULT_CAPACITY)
{
}

void StaminaModel::init(const PlayerType& player_type)
{
    const ServerParam& SP = ServerParam::i();
    M_stamina = SP.staminaMax();
    M_effort = player_type.effortMax();
    M_recovery = SP.recoverInit();
    M_capacity = SP.staminaCapacity();
}

void StaminaModel::updateBySenseBody(const double& sensed_stamina, const double& sensed_effort,
                                     const double& sensed_capacity, const GameTime& current)
{
    M_stamina = sensed_stamina;
    M_effort = sensed_effort;
    M_capacity = sensed_capacity;

    const ServerParam& SP = ServerParam::i();
    // Cycles of one half, widened so that no product overflows.
    const long long half = static_cast<long long>(SP.halfTime()) * 10;
    const long long halves = SP.nrNormalHalfs();
    const long long cycle = current.cycle();
    // The reset happens only inside the normal halves: with halfTime() 300 and two halves, half is
    // 3000 and the reset happens at cycles 1 and 3001, not at 6001. A half of 0 is excluded before
    // the modulo, which would otherwise divide by zero.
    if (half > 0 && halves >= 0 && cycle < halves * half && cycle % half == 1) {
        M_recovery = SP.recoverInit();
    }
}

void StaminaModel::updateByFullstate(const double& sensed_stamina, const double& sensed_effort,
                                     const double& sensed_recovery,
                                     const double& sensed_capacity)
{
    M_stamina = sensed_stamina;
    M_effort = sensed_effort;
    M_recovery = sensed_recovery;
    M_capacity = sensed_capacity;
}

void StaminaModel::simulateWait(const PlayerType& player_type)
{
    const ServerParam& SP = ServerParam::i();
    const double stamina_max = SP.staminaMax();
    const double start = M_stamina;

    // All threshold tests in this step use the stamina from before this cycle's recovery.
    if (start <= SP.recoverDecThrValue() && M_recovery > SP.recoverMin()) {
        M_recovery = std::max(SP.recoverMin(), M_recovery - SP.recoverDec());
    }

    // Effort falls at or below the lower threshold, rises at or above the upper one, and holds
    // between them, and it stays within the type's effort range.
    if (start <= SP.effortDecThrValue()) {
        if (M_effort > player_type.effortMin()) {
            M_effort = std::max(player_type.effortMin(), M_effort - SP.effortDec());
        }
    } else if (start >= SP.effortIncThrValue()) {
        if (M_effort < player_type.effortMax()) {
            M_effort = std::min(player_type.effortMax(), M_effort + SP.effortInc());
        }
    }

    // The gain is capped by the room left to stamina_max. Example: staminaIncMax 45, recovery 0.8
    // and stamina 7990 of 8000 give min(36, 10) = 10.
    const double inc = std::min(player_type.staminaIncMax() * M_recovery, stamina_max - start);
    // The limit mode comes from the server setting, not from M_capacity. Example: inc 36 with
    // capacity 20 adds 20 and leaves capacity 0; with capacity 100 it adds 36 and leaves 64.
    if (SP.staminaCapacity() >= 0.0) {
        M_stamina = std::min(stamina_max, start + std::min(inc, M_capacity));
        M_capacity = std::max(0.0, M_capacity - inc);
    } else {
        M_stamina = std::min(stamina_max, start + inc);
    }
}

void StaminaModel::simulateWaits(const PlayerType& player_type, const int n_wait)
{
    for (int i = 0; i < n_wait; ++i) {
        simulateWait(player_type);
    }
}

void StaminaModel::simulateDash(const PlayerType& player_type, const double& dash_power)
{
    // The cost is taken before the wait step, so that step's decay tests see the stamina after the
    // dash.
    M_stamina = std::max(0.0, M_stamina - dash_cost(dash_power));
    simulateWait(player_type);
}

void StaminaModel::simulateDashes(const PlayerType& player_type, const int n_dash,
                                  const double& dash_power)
{
    for (int i = 0; i < n_dash; ++i) {
        simulateDash(player_type, dash_power);
    }
}

void StaminaModel::simulate(const PlayerType& player_type, const int n_wait, const int n_dash,
                            const double& dash_power)
{
    simulateWaits(player_type, n_wait);
    simulateDashes(player_type, n_dash, dash_power);
}

double StaminaModel::getSafetyDashPower(const PlayerType& player_type,
                                        const double& dash_power) const
{
    const ServerParam& SP = ServerParam::i();
    const double normalized = SP.normalizeDashPower(dash_power);
    const double required = dash_cost(normalized);
    // Example: with recoverDecThrValue() 2400, stamina 3000 and power 100, the threshold is 2401,
    // 599 is available and the result is 100. Power -100 needs 200, so the result is 200 x -0.5 =
    // -100; with only 50 available it would be -25.
    const double threshold = capacityIsEmpty()
        ? -player_type.extraStamina()
        : SP.recoverDecThrValue() + 1.0;
    const double available = std::max(0.0, M_stamina - threshold);
    double result = std::min(required, available);
    if (normalized < 0.0) {
        result *= -0.5;
    }
    return result;
}

}  // namespace vorn
