#ifndef VORN_SRC_CHAIN_ACTION_COOPERATIVE_ACTION_H
#define VORN_SRC_CHAIN_ACTION_COOPERATIVE_ACTION_H

// One planned step of our team with the ball: its kind, actor, the player who has the ball
// afterwards, where the ball should be when it ends, its first commands and how many cycles it
// takes. Built by a generator, then shared read-only by the chains that contain it.

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>

#include <memory>

class CooperativeAction {
public:
    /// The kind of a planned action.
    enum ActionCategory {
        HOLD = 0,       //!< keep the ball
        DRIBBLE = 1,    //!< dribble or self pass
        PASS = 2,       //!< pass or cross to a teammate
        SHOOT = 3,      //!< shot at the opponent goal
        CLEAR = 4,      //!< clear the ball
        MOVE = 5,       //!< move without the ball
        NO_ACTION = 6,  //!< do nothing
    };

    typedef std::shared_ptr<CooperativeAction> Ptr;
    typedef std::shared_ptr<const CooperativeAction> ConstPtr;

    /// Orders actions by the squared distance of their target point from a fixed point,
    /// nearest first (strict, so equal distances keep no particular order).
    class DistCompare {
    private:
        const vorn::Vector2D M_point;  //!< the reference point

    public:
        explicit DistCompare(const vorn::Vector2D& point)
            : M_point(point)
        {
        }

        bool operator()(const ConstPtr& lhs, const ConstPtr& rhs) const
        {
            return lhs->targetPoint().dist2(M_point) < rhs->targetPoint().dist2(M_point);
        }
    };

private:
    ActionCategory M_category;       //!< the kind
    int M_index;                     //!< running number given by the generator (logs only)
    int M_player_unum;               //!< uniform number of the acting player
    int M_target_player_unum;        //!< who has the ball afterwards; -1 = none
    vorn::Vector2D M_target_point;   //!< where the ball is when the action ends
    double M_first_ball_speed;       //!< ball speed right after the first kick [m/cycle]
    double M_first_turn_moment;      //!< moment of the first turn [deg]
    double M_first_dash_power;       //!< power of the first dash
    vorn::AngleDeg M_first_dash_angle;  //!< direction of the first dash relative to the body
    int M_duration_step;             //!< cycles until the ball is at the target point
    int M_kick_count;                //!< kicks needed
    int M_turn_count;                //!< turns needed
    int M_dash_count;                //!< dashes needed
    bool M_final_action;             //!< no action may follow this one in a chain
    const char* M_description;       //!< static text naming the variant; not owned, may be null

protected:
    /// Builds an action of category by player_unum towards target_point taking duration_step
    /// cycles; every other field starts at its neutral value (index and target player -1).
    CooperativeAction(const ActionCategory& category, int player_unum,
                      const vorn::Vector2D& target_point, int duration_step,
                      const char* description);

public:
    virtual ~CooperativeAction() = default;

    void setCategory(const ActionCategory& category) { M_category = category; }
    void setIndex(int index) { M_index = index; }
    void setPlayerUnum(int unum) { M_player_unum = unum; }
    void setTargetPlayerUnum(int unum) { M_target_player_unum = unum; }
    void setTargetPoint(const vorn::Vector2D& point) { M_target_point = point; }
    void setFirstBallSpeed(const double& speed) { M_first_ball_speed = speed; }
    void setFirstTurnMoment(const double& moment) { M_first_turn_moment = moment; }
    void setFirstDashPower(const double& power) { M_first_dash_power = power; }
    void setFirstDashAngle(const vorn::AngleDeg& angle) { M_first_dash_angle = angle; }
    void setDurationStep(int step) { M_duration_step = step; }
    void setKickCount(int count) { M_kick_count = count; }
    void setTurnCount(int count) { M_turn_count = count; }
    void setDashCount(int count) { M_dash_count = count; }
    void setFinalAction(bool on) { M_final_action = on; }
    void setDescription(const char* description) { M_description = description; }

    const ActionCategory& category() const { return M_category; }
    int index() const { return M_index; }
    int playerUnum() const { return M_player_unum; }
    int targetPlayerUnum() const { return M_target_player_unum; }
    const vorn::Vector2D& targetPoint() const { return M_target_point; }
    const double& firstBallSpeed() const { return M_first_ball_speed; }
    const double& firstTurnMoment() const { return M_first_turn_moment; }
    const double& firstDashPower() const { return M_first_dash_power; }
    const vorn::AngleDeg& firstDashAngle() const { return M_first_dash_angle; }
    int durationStep() const { return M_duration_step; }
    int kickCount() const { return M_kick_count; }
    int turnCount() const { return M_turn_count; }
    int dashCount() const { return M_dash_count; }
    bool isFinalAction() const { return M_final_action; }
    const char* description() const { return M_description; }
};

#endif
