#ifndef VORN_COMMON_PLAYER_TYPE_H
#define VORN_COMMON_PLAYER_TYPE_H

// One heterogeneous player type: the values the server sends in a player_type message, the
// quantities derived from them and from the current server parameters, and the per-type
// physics used by the world model, the actions and the planner.

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/rcg/player_type.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace vorn {

/// The id of the default type, whose values are the server parameters.
constexpr int Hetero_Default = 0;
/// The id that stands for an unknown type.
constexpr int Hetero_Unknown = -1;

class PlayerType {
public:
    /// Most entries of the dash-distance table.
    static constexpr int MAX_DASH_TABLE_SIZE = 50;
    /// Cycle count answered where a count has no finite value (a distance never reached,
    /// dashes that never exhaust the stamina); far beyond any game, safe to add to.
    static constexpr int MAX_CYCLE_COUNT = 1000000;

private:
    int M_id;
    double M_player_speed_max;
    double M_stamina_inc_max;
    double M_player_decay;
    double M_inertia_moment;
    double M_dash_power_rate;
    double M_player_size;
    double M_kickable_margin;
    double M_kick_rand;
    double M_extra_stamina;
    double M_effort_max;
    double M_effort_min;
    double M_kick_power_rate;
    double M_foul_detect_probability;
    double M_catchable_area_l_stretch;

    double M_kickable_area;
    double M_reliable_catchable_dist;
    double M_max_catchable_dist;
    double M_real_speed_max;
    double M_player_speed_max2;
    double M_real_speed_max2;
    int M_cycles_to_reach_max_speed;
    std::vector<double> M_dash_distance_table;

public:
    /// The default type: id 0, the server parameters' values and their derived values.
    PlayerType();

    /// A type read from a player_type message (named form from version 8, positional below);
    /// fields the message does not give keep the server parameters' values. The id stays -1
    /// when it cannot be read; a null message gives a type of id -1 with default values.
    PlayerType(const char* msg, const double& version);

    /// A type read from a game-log record.
    explicit PlayerType(const rcg::player_type_t& from);

    /// Returns the type id (-1 when it could not be read).
    int id() const { return M_id; }
    /// Returns the maximal speed.
    const double& playerSpeedMax() const { return M_player_speed_max; }
    /// Returns the stamina recovered per cycle at recovery 1.
    const double& staminaIncMax() const { return M_stamina_inc_max; }
    /// Returns the speed decay per cycle.
    const double& playerDecay() const { return M_player_decay; }
    /// Returns the turn inertia.
    const double& inertiaMoment() const { return M_inertia_moment; }
    /// Returns the acceleration per unit of dash power.
    const double& dashPowerRate() const { return M_dash_power_rate; }
    /// Returns the body radius.
    const double& playerSize() const { return M_player_size; }
    /// Returns the kick reach beyond the body.
    const double& kickableMargin() const { return M_kickable_margin; }
    /// Returns the kick noise.
    const double& kickRand() const { return M_kick_rand; }
    /// Returns the stamina usable below 0 once the capacity is empty.
    const double& extraStamina() const { return M_extra_stamina; }
    /// Returns the highest effort.
    const double& effortMax() const { return M_effort_max; }
    /// Returns the lowest effort.
    const double& effortMin() const { return M_effort_min; }
    /// Returns the ball acceleration per unit of kick power.
    const double& kickPowerRate() const { return M_kick_power_rate; }
    /// Returns the probability that a foul is detected.
    const double& foulDetectProbability() const { return M_foul_detect_probability; }
    /// Returns the stretch factor of the catch area's length.
    const double& catchAreaLengthStretch() const { return M_catchable_area_l_stretch; }
    /// Returns player_size + kickable_margin + ball_size.
    const double& kickableArea() const { return M_kickable_area; }
    /// Returns the farthest distance at which a catch can succeed.
    const double& maxCatchableDist() const { return M_max_catchable_dist; }
    /// Returns the terminal speed of full dashes, limited to playerSpeedMax().
    const double& realSpeedMax() const { return M_real_speed_max; }
    /// Returns playerSpeedMax() squared.
    const double& playerSpeedMax2() const { return M_player_speed_max2; }
    /// Returns realSpeedMax() squared.
    const double& realSpeedMax2() const { return M_real_speed_max2; }
    /// Returns the full dashes from standstill to come within 0.01 of realSpeedMax(); -1 when
    /// the dash-distance table never gets there.
    int cyclesToReachMaxSpeed() const { return M_cycles_to_reach_max_speed; }
    /// Returns the distances covered after 1, 2, ... full dashes from standstill (1 to 50).
    const std::vector<double>& dashDistanceTable() const { return M_dash_distance_table; }

    /// Returns the distance up to which a catch succeeds with the server's catch_probability;
    /// 0 when that probability is below 1.
    double reliableCatchableDist() const;
    /// Returns the distance up to which a catch succeeds with at least this probability;
    /// 0 above catch_probability or when catch_probability is not positive; out-of-range
    /// probabilities print an error line (above 1: reliableCatchableDist(), below 0: the
    /// maximal distance).
    double reliableCatchableDist(const double& prob) const;
    /// Returns the catch probability at this distance: catch_probability up to the reliable
    /// distance (inclusive, so a zero-width band never divides), 0 beyond the maximal one,
    /// falling linearly between; a negative distance prints an error line.
    double getCatchProbability(const double& dist) const;

    /// Returns the kick power rate for a ball at ball_dist and dir_diff degrees off the body;
    /// a kickable margin of 0 or less drops the distance term.
    double kickRate(const double& ball_dist, const double& dir_diff) const;
    /// Returns effort x dash_power_rate x the server's factor for dashing rel_dir degrees off
    /// the body.
    double dashRate(const double& effort, const double& rel_dir) const;
    /// Returns effort x dash_power_rate (a dash straight ahead).
    double dashRate(const double& effort) const { return effort * M_dash_power_rate; }
    /// Returns the dash power that holds playerSpeedMax(), at most max_dash_power (also when
    /// the effort or dash_power_rate is 0).
    double getDashPowerToKeepMaxSpeed(const double& effort) const;
    /// Returns the dash power that holds this speed, not limited; max_dash_power when the
    /// effort or dash_power_rate is 0.
    double getDashPowerToKeepSpeed(const double& speed, const double& effort) const;
    /// Returns whether a dash of this power could push the speed above playerSpeedMax().
    bool canOverSpeedMax(const double& effort, const double& dash_power) const;
    /// Returns the body turn a turn command of this moment makes at this speed (>= 0).
    double effectiveTurn(const double& moment, const double& speed) const;

    /// Returns the position after n cycles of drift with this type's decay.
    Vector2D inertiaPoint(const Vector2D& pos, const Vector2D& vel, const int n) const;
    /// Returns the displacement of n cycles of drift with this type's decay.
    Vector2D inertiaTravel(const Vector2D& vel, const int n) const;
    /// Returns where drift from pos with vel comes to rest.
    Vector2D inertiaFinalPoint(const Vector2D& pos, const Vector2D& vel) const;

    /// Shortens *accel_mag so that |vel + accel| equals playerSpeedMax() when it would exceed
    /// it; returns true when changed. When no length of that direction can reach the limit
    /// (the sideways speed alone exceeds it) nothing changes and the result is false.
    bool normalizeAccel(const Vector2D& vel, const AngleDeg& accel_angle,
                        double* accel_mag) const;
    /// The same for an acceleration vector; an accel shorter than 1e-6 is left alone (the
    /// result is still true when the limit is exceeded).
    bool normalizeAccel(const Vector2D& vel, Vector2D* accel) const;

    /// Returns the full dashes from standstill to cover dist: 0 up to 0.001, looked up in the
    /// dash-distance table, beyond it whole cycles at realSpeedMax(); MAX_CYCLE_COUNT when
    /// the distance is never covered (a real maximal speed of 0).
    int cyclesToReachDistance(const double& dist) const;
    /// Returns the dashes of this power to reach the top speed they allow (within 0.01); -1
    /// for a power that gives no acceleration, 1 for a decay of 0 or less; kept within
    /// +-MAX_CYCLE_COUNT for absurd type values.
    int cyclesToReachMaxSpeed(const double& dash_power) const;
    /// Returns how many dashes of this power keep the stamina above the recovery decay
    /// threshold; 0 when none do, MAX_CYCLE_COUNT when the recovery covers the cost.
    int getMaxDashCyclesSavingRecovery(const double& dash_power, const double& stamina,
                                       const double& recovery) const;

    /// Writes the id and the first eleven values, one per line; returns os.
    std::ostream& print(std::ostream& os) const;
    /// Returns the type as a named player_type message.
    std::string toStr() const;
    /// Writes the id and the 14 values into the record; padding and reserved fields are left.
    void convertTo(rcg::player_type_t& to) const;

private:
    /// Sets the 14 values from the server parameters (the id is kept).
    void setDefault();
    /// Reads the named form; false after an error line.
    bool parseV8(const char* msg);
    /// Reads the positional form; false when a value is missing.
    bool parseV7(const char* msg);
    /// Computes every derived value from the current values and server parameters.
    void initAdditionalParams();
};

}  // namespace vorn

#endif
