#ifndef VORN_COMMON_PLAYER_PARAM_H
#define VORN_COMMON_PLAYER_PARAM_H

// The process-wide heterogeneous-player parameters: compiled-in defaults until the server's
// player_param message arrives, then the server's values. Only player_types is read by
// other code; the rest is kept for printing and for the game-log record.

#include <vorn/rcg/player_params.h>

#include <memory>
#include <string>

namespace vorn {

class ParamMap;

class PlayerParam {
public:
    static constexpr int DEFAULT_PLAYER_TYPES = 7;
    static constexpr int DEFAULT_SUBS_MAX = 3;
    static constexpr int DEFAULT_PT_MAX = 3;
    static constexpr bool DEFAULT_ALLOW_MULT_DEFAULT_TYPE = true;
    static constexpr double DEFAULT_PLAYER_SPEED_MAX_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_PLAYER_SPEED_MAX_DELTA_MAX = 0.0;
    static constexpr double DEFAULT_STAMINA_INC_MAX_DELTA_FACTOR = 0.0;
    static constexpr double DEFAULT_PLAYER_DECAY_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_PLAYER_DECAY_DELTA_MAX = 0.2;
    static constexpr double DEFAULT_INERTIA_MOMENT_DELTA_FACTOR = 25.0;
    static constexpr double DEFAULT_DASH_POWER_RATE_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_DASH_POWER_RATE_DELTA_MAX = 0.0;
    static constexpr double DEFAULT_PLAYER_SIZE_DELTA_FACTOR = -100.0;
    static constexpr double DEFAULT_KICKABLE_MARGIN_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_KICKABLE_MARGIN_DELTA_MAX = 0.2;
    static constexpr double DEFAULT_KICK_RAND_DELTA_FACTOR = 0.5;
    static constexpr double DEFAULT_EXTRA_STAMINA_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_EXTRA_STAMINA_DELTA_MAX = 100.0;
    static constexpr double DEFAULT_EFFORT_MAX_DELTA_FACTOR = -0.002;
    static constexpr double DEFAULT_EFFORT_MIN_DELTA_FACTOR = -0.002;
    static constexpr int DEFAULT_RANDOM_SEED = -1;
    static constexpr double DEFAULT_NEW_DASH_POWER_RATE_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_NEW_DASH_POWER_RATE_DELTA_MAX = 0.002;
    static constexpr double DEFAULT_NEW_STAMINA_INC_MAX_DELTA_FACTOR = -10000.0;
    static constexpr double DEFAULT_KICK_POWER_RATE_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_KICK_POWER_RATE_DELTA_MAX = 0.0;
    static constexpr double DEFAULT_FOUL_DETECT_PROBABILITY_DELTA_FACTOR = 0.0;
    static constexpr double DEFAULT_CATCHABLE_AREA_L_STRETCH_MIN = 1.0;
    static constexpr double DEFAULT_CATCHABLE_AREA_L_STRETCH_MAX = 1.3;

private:
    // The option group "player_param", bound to every value below.
    std::unique_ptr<ParamMap> M_param_map;

    int M_player_types;
    int M_subs_max;
    int M_pt_max;
    bool M_allow_mult_default_type;
    double M_player_speed_max_delta_min;
    double M_player_speed_max_delta_max;
    double M_stamina_inc_max_delta_factor;
    double M_player_decay_delta_min;
    double M_player_decay_delta_max;
    double M_inertia_moment_delta_factor;
    double M_dash_power_rate_delta_min;
    double M_dash_power_rate_delta_max;
    double M_player_size_delta_factor;
    double M_kickable_margin_delta_min;
    double M_kickable_margin_delta_max;
    double M_kick_rand_delta_factor;
    double M_extra_stamina_delta_min;
    double M_extra_stamina_delta_max;
    double M_effort_max_delta_factor;
    double M_effort_min_delta_factor;
    int M_random_seed;
    double M_new_dash_power_rate_delta_min;
    double M_new_dash_power_rate_delta_max;
    double M_new_stamina_inc_max_delta_factor;
    double M_kick_power_rate_delta_min;
    double M_kick_power_rate_delta_max;
    double M_foul_detect_probability_delta_factor;
    double M_catchable_area_l_stretch_min;
    double M_catchable_area_l_stretch_max;

public:
    /// A set holding the defaults. The program uses the one instance(); separate objects
    /// serve tests and conversions.
    PlayerParam();
    ~PlayerParam();
    PlayerParam(const PlayerParam&) = delete;
    PlayerParam& operator=(const PlayerParam&) = delete;

    /// Returns the process-wide set, built with the defaults on the first call.
    static PlayerParam& instance();
    /// Returns the process-wide set read-only (the same object as instance()).
    static const PlayerParam& i() { return instance(); }

    /// Returns the number of player types the server offers.
    int playerTypes() const { return M_player_types; }
    /// Returns the most substitutions a team may make.
    int subsMax() const { return M_subs_max; }
    /// Returns the most players of one non-default type on the field.
    int ptMax() const { return M_pt_max; }
    /// Returns whether several players may use the default type.
    bool allowMultDefaultType() const { return M_allow_mult_default_type; }
    /// Returns the lower bound of the player speed max variation.
    const double& playerSpeedMaxDeltaMin() const { return M_player_speed_max_delta_min; }
    /// Returns the upper bound of the player speed max variation.
    const double& playerSpeedMaxDeltaMax() const { return M_player_speed_max_delta_max; }
    /// Returns the stamina increment factor of the variation.
    const double& staminaIncMaxDeltaFactor() const { return M_stamina_inc_max_delta_factor; }
    /// Returns the lower bound of the player decay variation.
    const double& playerDecayDeltaMin() const { return M_player_decay_delta_min; }
    /// Returns the upper bound of the player decay variation.
    const double& playerDecayDeltaMax() const { return M_player_decay_delta_max; }
    /// Returns the inertia moment factor of the variation.
    const double& inertiaMomentDeltaFactor() const { return M_inertia_moment_delta_factor; }
    /// Returns the lower bound of the dash power rate variation.
    const double& dashPowerRateDeltaMin() const { return M_dash_power_rate_delta_min; }
    /// Returns the upper bound of the dash power rate variation.
    const double& dashPowerRateDeltaMax() const { return M_dash_power_rate_delta_max; }
    /// Returns the player size factor of the variation.
    const double& playerSizeDeltaFactor() const { return M_player_size_delta_factor; }
    /// Returns the lower bound of the kickable margin variation.
    const double& kickableMarginDeltaMin() const { return M_kickable_margin_delta_min; }
    /// Returns the upper bound of the kickable margin variation.
    const double& kickableMarginDeltaMax() const { return M_kickable_margin_delta_max; }
    /// Returns the kick noise factor of the variation.
    const double& kickRandDeltaFactor() const { return M_kick_rand_delta_factor; }
    /// Returns the lower bound of the extra stamina variation.
    const double& extraStaminaDeltaMin() const { return M_extra_stamina_delta_min; }
    /// Returns the upper bound of the extra stamina variation.
    const double& extraStaminaDeltaMax() const { return M_extra_stamina_delta_max; }
    /// Returns the maximal effort factor of the variation.
    const double& effortMaxDeltaFactor() const { return M_effort_max_delta_factor; }
    /// Returns the minimal effort factor of the variation.
    const double& effortMinDeltaFactor() const { return M_effort_min_delta_factor; }
    /// Returns the seed the server generated the types with (-1: not given).
    int randomSeed() const { return M_random_seed; }
    /// Returns the lower bound of the newer dash power rate variation.
    const double& newDashPowerRateDeltaMin() const { return M_new_dash_power_rate_delta_min; }
    /// Returns the upper bound of the newer dash power rate variation.
    const double& newDashPowerRateDeltaMax() const { return M_new_dash_power_rate_delta_max; }
    /// Returns the newer stamina increment factor of the variation.
    const double& newStaminaIncMaxDeltaFactor() const
    {
        return M_new_stamina_inc_max_delta_factor;
    }
    /// Returns the lower bound of the kick power rate variation.
    const double& kickPowerRateDeltaMin() const { return M_kick_power_rate_delta_min; }
    /// Returns the upper bound of the kick power rate variation.
    const double& kickPowerRateDeltaMax() const { return M_kick_power_rate_delta_max; }
    /// Returns the foul detection probability factor of the variation.
    const double& foulDetectProbabilityDeltaFactor() const
    {
        return M_foul_detect_probability_delta_factor;
    }

    /// Reads a player_param message: named pairs from version 8 on (false when the message
    /// holds no pair), positional values below (false when a value is missing or unreadable,
    /// or when the last one runs to the end of the text; values read keep their new values).
    /// A null message gives false.
    bool parse(const char* msg, const double& version);

    /// Returns the values as a player_param message, "(name value)" pairs in byte order of
    /// the names.
    std::string toStr() const;

    /// Writes every value into its field of the record; padding and reserved fields are left.
    void convertTo(rcg::player_params_t& to) const;
    /// Takes every value from the record; padding and reserved fields are ignored.
    void convertFrom(const rcg::player_params_t& from);

    /// Sets every value to its default.
    void setDefaultParam();

private:
    /// Registers every value with the option group in the declared order.
    void createMap();
    /// Reads the positional form; see parse().
    bool parseV7(const char* msg);
};

}  // namespace vorn

#endif
