#ifndef VORN_COMMON_SERVER_PARAM_H
#define VORN_COMMON_SERVER_PARAM_H

#include <vorn/geom/rect_2d.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/rcg/server_params.h>

#include <memory>
#include <string>
#include <type_traits>

// The process-wide server parameters: compiled-in defaults until the server's server_param
// message arrives, then the server's values, with the derived values kept in step.
// Every field, its default, its server name and its accessor come from one line of
// server_param_fields.def.

namespace vorn {

class ParamMap;

class ServerParam {
private:
    // Doubles and strings are read by reference, integers and booleans by value.
    template <typename T>
    using Value = typename std::conditional<std::is_same<T, double>::value
                                                || std::is_same<T, std::string>::value,
                                            const T&, T>::type;

public:
    // Pitch geometry: fixed, never set by a message.
    static inline const int DEFAULT_MAX_PLAYER = 11;
    static inline const double DEFAULT_PITCH_LENGTH = 105.0;
    static inline const double DEFAULT_PITCH_WIDTH = 68.0;
    static inline const double DEFAULT_PITCH_MARGIN = 5.0;
    static inline const double DEFAULT_CENTER_CIRCLE_R = 9.15;
    static inline const double DEFAULT_PENALTY_AREA_LENGTH = 16.5;
    static inline const double DEFAULT_PENALTY_AREA_WIDTH = 40.32;
    static inline const double DEFAULT_PENALTY_CIRCLE_R = 9.15;
    static inline const double DEFAULT_PENALTY_SPOT_DIST = 11.0;
    static inline const double DEFAULT_GOAL_AREA_LENGTH = 5.5;
    static inline const double DEFAULT_GOAL_AREA_WIDTH = 18.32;
    static inline const double DEFAULT_GOAL_DEPTH = 2.44;
    static inline const double DEFAULT_CORNER_ARC_R = 1.0;
    static inline const double DEFAULT_GOAL_POST_RADIUS = 0.06;
    static inline const double DEFAULT_WIND_WEIGHT = 10000.0;

    // The parameters' default constants.
#define VORN_SP_CONST_CONST(type, name, value) static inline const type name = value;
#define VORN_SP_CONST_INTCONST(type, name, value) static inline const int name = value;
#define VORN_SP_CONST_NOCONST(type, name, value)
#define VORN_SP(type, member, reg, server_name, acc, accessor, cst, name, value) \
    VORN_SP_CONST_##cst(type, name, value)
#include <vorn/common/server_param_fields.def>
#undef VORN_SP
#undef VORN_SP_CONST_CONST
#undef VORN_SP_CONST_INTCONST
#undef VORN_SP_CONST_NOCONST

private:
    // The option group "server_param", bound to the registered fields below.
    std::unique_ptr<ParamMap> M_param_map;

#define VORN_SP(type, member, reg, server_name, acc, accessor, cst, name, value) type member;
#include <vorn/common/server_param_fields.def>
#undef VORN_SP

    ServerParam();

public:
    ~ServerParam();
    ServerParam(const ServerParam&) = delete;
    ServerParam& operator=(const ServerParam&) = delete;

    /// Returns the single modifiable object, built with the defaults on the first call.
    static ServerParam& instance()
    {
        static ServerParam s_instance;
        return s_instance;
    }

    /// Returns the single object read-only (the same object as instance()).
    static const ServerParam& i() { return instance(); }

    /// Puts every field back to its compiled-in default (the three fields the server alone
    /// sets become zero or empty) and recomputes the derived values.
    void setDefaultParam();

    /// Reads a server_param message: named pairs from version 8.0 on (false only when the
    /// message yields no pair; unknown names and refused values are reported and skipped),
    /// positional values below (as parseV7); false for a null message. Derived values are
    /// recomputed either way.
    bool parse(const char* msg, const double& version);

    /// Reads the positional (pre-version-8) form; false when a value fails to read or the
    /// text ends early (fields before the failure keep their new values, the failed one and
    /// those after it keep their old ones). A null message gives false.
    bool parseV7(const char* msg);

    /// Recomputes the kickable area, catchable area, control radius width and real maximum
    /// speed; a player decay of 1 or more gives the real speed player_speed_max.
    void setAdditionalParam();

    /// Returns the named message form: "(server_param " then "(name value)" for every
    /// registered name in byte order, then ")".
    std::string toStr() const;

    /// Fills the game-log record from the current values.
    void convertTo(rcg::server_params_t& to) const;

    /// Reads the game-log record (six tackle and ball-stuck fields only when in range) and
    /// recomputes the derived values.
    void convertFrom(const rcg::server_params_t& from);

    // Accessors of the parameters.
#define VORN_SP_ACCESSOR_ACC(type, member, accessor) \
    Value<type> accessor() const { return member; }
#define VORN_SP_ACCESSOR_NOACC(type, member, accessor)
#define VORN_SP(type, member, reg, server_name, acc, accessor, cst, name, value) \
    VORN_SP_ACCESSOR_##acc(type, member, accessor)
#include <vorn/common/server_param_fields.def>
#undef VORN_SP
#undef VORN_SP_ACCESSOR_ACC
#undef VORN_SP_ACCESSOR_NOACC

    // Pitch geometry.

    /// Returns the pitch length, 105.
    const double& pitchLength() const { return DEFAULT_PITCH_LENGTH; }
    /// Returns the pitch width, 68.
    const double& pitchWidth() const { return DEFAULT_PITCH_WIDTH; }
    /// Returns the margin outside the pitch lines, 5.
    const double& pitchMargin() const { return DEFAULT_PITCH_MARGIN; }
    /// Returns the centre circle radius, 9.15.
    const double& centerCircleR() const { return DEFAULT_CENTER_CIRCLE_R; }
    /// Returns the penalty area length along x, 16.5.
    const double& penaltyAreaLength() const { return DEFAULT_PENALTY_AREA_LENGTH; }
    /// Returns the penalty area width along y, 40.32.
    const double& penaltyAreaWidth() const { return DEFAULT_PENALTY_AREA_WIDTH; }
    /// Returns the goal area length along x, 5.5.
    const double& goalAreaLength() const { return DEFAULT_GOAL_AREA_LENGTH; }
    /// Returns the goal area width along y, 18.32.
    const double& goalAreaWidth() const { return DEFAULT_GOAL_AREA_WIDTH; }
    /// Returns the goal post radius, 0.06.
    const double& goalPostRadius() const { return DEFAULT_GOAL_POST_RADIUS; }
    /// Returns the number of players of a team, 11.
    int maxPlayer() const { return DEFAULT_MAX_PLAYER; }
    /// Returns the depth of the goal behind the goal line, 2.44.
    const double& goalDepth() const { return DEFAULT_GOAL_DEPTH; }
    /// Returns the radius of the arc in front of the penalty area, 9.15.
    const double& penaltyCircleR() const { return DEFAULT_PENALTY_CIRCLE_R; }
    /// Returns the distance of the penalty spot from the goal line, 11.
    const double& penaltySpotDist() const { return DEFAULT_PENALTY_SPOT_DIST; }
    /// Returns the corner arc radius, 1.
    const double& cornerArcR() const { return DEFAULT_CORNER_ARC_R; }
    /// Returns the distance opponents keep from the ball at kick-off: the centre circle
    /// radius, 9.15.
    const double& kickOffClearDistance() const { return DEFAULT_CENTER_CIRCLE_R; }
    /// Returns the weight of the wind in the ball and player motion, 10000.
    const double& windWeight() const { return DEFAULT_WIND_WEIGHT; }

    /// Returns half the pitch length, 52.5.
    double pitchHalfLength() const { return pitchLength() * 0.5; }
    /// Returns half the pitch width, 34.
    double pitchHalfWidth() const { return pitchWidth() * 0.5; }
    /// Returns half the penalty area width, 20.16.
    double penaltyAreaHalfWidth() const { return penaltyAreaWidth() * 0.5; }
    /// Returns half the goal area width, 9.16.
    double goalAreaHalfWidth() const { return goalAreaWidth() * 0.5; }
    /// Returns half the goal width (the server's goal_width parameter).
    double goalHalfWidth() const { return M_goal_width * 0.5; }

    /// Returns the x of our goal line, always on the negative side (-52.5).
    double ourTeamGoalLineX() const { return -pitchHalfLength(); }
    /// Returns the x of their goal line, always on the positive side (52.5).
    double theirTeamGoalLineX() const { return pitchHalfLength(); }
    /// Returns the centre of our goal, (-52.5, 0).
    Vector2D ourTeamGoalPos() const { return Vector2D(-pitchHalfLength(), 0.0); }
    /// Returns the centre of their goal, (52.5, 0).
    Vector2D theirTeamGoalPos() const { return Vector2D(pitchHalfLength(), 0.0); }
    /// Returns the x of our penalty area's front line, -36.
    double ourPenaltyAreaLineX() const { return penaltyAreaLength() - pitchHalfLength(); }
    /// Returns the x of their penalty area's front line, 36.
    double theirPenaltyAreaLineX() const { return pitchHalfLength() - penaltyAreaLength(); }
    /// Returns our penalty area: x from -52.5 to -36, y from -20.16 to 20.16.
    Rect2D ourPenaltyArea() const
    {
        return Rect2D(-pitchHalfLength(), -penaltyAreaHalfWidth(), penaltyAreaLength(),
                      penaltyAreaWidth());
    }
    /// Returns their penalty area: x from 36 to 52.5, y from -20.16 to 20.16.
    Rect2D theirPenaltyArea() const
    {
        return Rect2D(theirPenaltyAreaLineX(), -penaltyAreaHalfWidth(), penaltyAreaLength(),
                      penaltyAreaWidth());
    }
    /// Returns our goal area: x from -52.5 to -47, y from -9.16 to 9.16.
    Rect2D ourGoalArea() const
    {
        return Rect2D(-pitchHalfLength(), -goalAreaHalfWidth(), goalAreaLength(),
                      goalAreaWidth());
    }
    /// Returns their goal area: x from 47 to 52.5, y from -9.16 to 9.16.
    Rect2D theirGoalArea() const
    {
        return Rect2D(pitchHalfLength() - goalAreaLength(), -goalAreaHalfWidth(),
                      goalAreaLength(), goalAreaWidth());
    }

    // Values computed from the parameters.

    /// Returns the stamina below which recovery decreases: recover_dec_thr x stamina_max.
    double recoverDecThrValue() const { return M_recover_dec_thr * M_stamina_max; }

    /// Returns the stamina below which effort decreases: effort_dec_thr x stamina_max.
    double effortDecThrValue() const { return M_effort_dec_thr * M_stamina_max; }
    /// Returns the stamina above which effort recovers: effort_inc_thr x stamina_max.
    double effortIncThrValue() const { return M_effort_inc_thr * M_stamina_max; }
    /// Returns the default player's maximal effort: the server's effort_init.
    const double& defaultEffortMax() const { return M_effort_init; }

    /// Returns half_time x 10 in cycles; saturates at the int range instead of overflowing.
    int actualHalfTime() const;
    /// Returns extra_half_time x 10 in cycles; saturates at the int range instead of
    /// overflowing.
    int actualExtraHalfTime() const;

    /// Returns power clamped to [minpower, maxpower], the lower bound tested first (a
    /// reference to the bound or to the argument itself).
    const double& normalizePower(const double& power) const
    {
        return power < M_min_power ? M_min_power
            : power > M_max_power  ? M_max_power
                                   : power;
    }

    /// Returns moment clamped to [minmoment, maxmoment], the lower bound tested first (a
    /// reference to the bound or to the argument itself).
    const double& normalizeMoment(const double& moment) const
    {
        return moment < M_min_moment ? M_min_moment
            : moment > M_max_moment  ? M_max_moment
                                     : moment;
    }

    /// Returns power clamped to [min_dash_power, max_dash_power] (a reference to the bound
    /// or to the argument itself).
    const double& normalizeDashPower(const double& power) const
    {
        return power < M_min_dash_power ? M_min_dash_power
            : power > M_max_dash_power  ? M_max_dash_power
                                        : power;
    }

    /// Returns moment clamped to [min_neck_moment, max_neck_moment], the lower bound tested
    /// first (a reference to the bound or to the argument itself).
    const double& normalizeNeckMoment(const double& moment) const
    {
        return moment < M_min_neck_moment ? M_min_neck_moment
            : moment > M_max_neck_moment  ? M_max_neck_moment
                                          : moment;
    }

    /// Returns angle clamped to [minneckang, maxneckang], the lower bound tested first (a
    /// reference to the bound or to the argument itself).
    const double& normalizeNeckAngle(const double& angle) const
    {
        return angle < M_min_neck_angle ? M_min_neck_angle
            : angle > M_max_neck_angle  ? M_max_neck_angle
                                        : angle;
    }

    /// Returns dir clamped to [min_dash_angle, max_dash_angle], the lower bound tested first
    /// (a reference to the bound or to the argument itself).
    const double& normalizeDashAngle(const double& dir) const
    {
        return M_min_dash_angle > dir ? M_min_dash_angle
            : dir > M_max_dash_angle  ? M_max_dash_angle
                                      : dir;
    }

    /// Returns dir rounded to a multiple of dash_angle_step (halves to even); unchanged when
    /// the step is below 1e-10.
    double discretizeDashAngle(const double& dir) const;

    /// Returns the power factor of a dash in direction dir (degrees relative to the body):
    /// 1 ahead, side_dash_rate at 90, back_dash_rate at 180, kept within [1e-5, 1].
    double dashDirRate(const double& dir) const;

    /// Returns the cycles a ball kicked at first_speed needs to travel move_dist: 0 when it
    /// stops short or the distance is 0; with a ball decay of exactly 1 (within 1e-10) the
    /// undecayed count; saturates at the int range.
    int ballMoveStep(const double& first_speed, const double& move_dist) const;

    /// Returns the first speed that makes the ball travel move_dist in step cycles; a step
    /// below 1 counts as 1 (the speed is then move_dist itself), and a ball decay that
    /// makes the series degenerate (decay^step == 1) gives move_dist / step.
    double firstBallSpeed(const double& move_dist, const int step) const;

private:
    /// Registers every named option of the table with the option group.
    void createMap();
};

}  // namespace vorn

#endif
