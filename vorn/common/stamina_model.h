#ifndef VORN_COMMON_STAMINA_MODEL_H
#define VORN_COMMON_STAMINA_MODEL_H

// Stamina, effort, recovery and capacity of one player, advanced by the server's rules for
// dashes and waiting cycles. Reads the current server parameters and the player's type.

namespace vorn {

class GameTime;
class PlayerType;

class StaminaModel {
public:
    static constexpr double DEFAULT_STAMINA = 4000.0;
    static constexpr double DEFAULT_EFFORT = 1.0;
    static constexpr double DEFAULT_RECOVERY = 1.0;
    static constexpr double DEFAULT_CAPACITY = -1.0;

private:
    double M_stamina;   //!< stamina points
    double M_effort;    //!< factor of the dash acceleration
    double M_recovery;  //!< factor of the stamina recovered per cycle
    double M_capacity;  //!< stamina still recoverable this game; negative: no limit

public:
    /// A model with stamina 4000, effort 1, recovery 1 and capacity -1 (no limit).
    StaminaModel();

    /// Sets stamina_max, the type's maximal effort, recover_init and stamina_capacity.
    void init(const PlayerType& player_type);

    /// Returns the stamina points.
    const double& stamina() const { return M_stamina; }
    /// Returns the effort.
    const double& effort() const { return M_effort; }
    /// Returns the recovery rate.
    const double& recovery() const { return M_recovery; }
    /// Returns the recoverable stamina left (negative: no limit).
    const double& capacity() const { return M_capacity; }

    /// Returns true when 0 <= capacity <= 1e-5; a negative (unlimited) capacity is never empty.
    bool capacityIsEmpty() const { return 0.0 <= M_capacity && M_capacity <= 1.0e-5; }

    /// Takes the sensed values and keeps the recovery, except that it is reset to
    /// recover_init on the first cycle of each normal half (never when half_time is 0).
    void updateBySenseBody(const double& sensed_stamina, const double& sensed_effort,
                           const double& sensed_capacity, const GameTime& current);

    /// Takes all four values of a fullstate message.
    void updateByFullstate(const double& sensed_stamina, const double& sensed_effort,
                           const double& sensed_recovery, const double& sensed_capacity);

    /// Advances one cycle without a dash: recovery and effort decay or effort grows by the
    /// thresholds, then stamina recovers (drawn from the capacity when it is limited).
    void simulateWait(const PlayerType& player_type);
    /// Advances n cycles without a dash; n <= 0 does nothing.
    void simulateWaits(const PlayerType& player_type, const int n_wait);
    /// Advances one cycle with a dash of this power (a backward dash costs twice its power);
    /// stamina never drops below 0 through the cost.
    void simulateDash(const PlayerType& player_type, const double& dash_power);
    /// Advances n cycles, each with a dash of this power; n <= 0 does nothing.
    void simulateDashes(const PlayerType& player_type, const int n_dash,
                        const double& dash_power);
    /// Advances n_wait cycles without and then n_dash cycles with a dash of this power.
    void simulate(const PlayerType& player_type, const int n_wait, const int n_dash,
                  const double& dash_power);

    /// Returns the power, limited to the dash power range, cut so the dash leaves stamina
    /// above recover_dec_thr x stamina_max + 1 (down to -extra_stamina when the capacity is
    /// empty); a backward dash gets half the available stamina. 0 when nothing is available.
    double getSafetyDashPower(const PlayerType& player_type, const double& dash_power) const;
};

}  // namespace vorn

#endif
