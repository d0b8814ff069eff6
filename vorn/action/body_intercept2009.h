#ifndef VORN_ACTION_BODY_INTERCEPT2009_H
#define VORN_ACTION_BODY_INTERCEPT2009_H

// Gets the agent to a moving ball, one body command per cycle: it attacks an opponent that
// controls a ball close by, runs to the ball's resting point when no way to reach it is
// predicted, and otherwise picks one of the world model's own intercept candidates for the
// game situation and starts it (a turn towards the meeting point, a dash tuned to arrive with
// the ball, or a turn towards a face point while the ball rolls in).
//
// Reads: the world model (the agent, the ball, the opponents, the intercept table, the last
// kicker, the offside line) and vorn::ServerParam.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/body_action.h>
#include <vorn/player/intercept_info.h>

#include <vector>

namespace vorn {

class InterceptTable;
class PlayerAgent;
class WorldModel;

class Body_Intercept2009 : public BodyAction {
private:
    const bool M_save_recovery;  //!< skip exhausting candidates and keep stamina for recovery
    const Vector2D M_face_point;  //!< point to face while the ball rolls in; invalid: default

public:
    /// face_point: the point to face while waiting; Vector2D::INVALIDATED for the default.
    explicit Body_Intercept2009(const bool save_recovery = true,
                                const Vector2D& face_point = Vector2D::INVALIDATED);

    /// Registers the cycle's body command; false only when a dash was refused to save
    /// stamina (a turn of 0 is registered then).
    bool execute(PlayerAgent* agent) override;

    /// Returns the candidate of table's own candidates that suits the situation; the invalid
    /// candidate when the list is empty.
    InterceptInfo getBestIntercept(const WorldModel& wm, const InterceptTable& table) const;

    /// The same choice over a candidate list sorted by reach and turn cycles, with the
    /// fastest teammate's and opponent's reach cycles.
    InterceptInfo getBestIntercept(const WorldModel& wm,
                                   const std::vector<InterceptInfo>& cache,
                                   const int teammate_reach_cycle,
                                   const int opponent_reach_cycle) const;

    /// Returns the invalid candidate.
    InterceptInfo getBestIntercept_Test(const WorldModel& wm, const InterceptTable& table) const;

    /// Goes for the next position of an opponent that can kick a ball within 2 m of the
    /// agent, when that opponent stands farther from our goal than the agent; true then.
    bool doKickableOpponentCheck(PlayerAgent* agent);

    /// Turns towards a face point instead of dashing when the ball will roll into reach by
    /// itself; false (nothing registered) when that is not safe.
    bool doWaitTurn(PlayerAgent* agent, const Vector2D& target_point, const InterceptInfo& info);

    /// Dashes so as to arrive together with the ball at target_point, or turns to keep the
    /// ball in view when the dash would be tiny; always true.
    bool doInertiaDash(PlayerAgent* agent, const Vector2D& target_point,
                       const InterceptInfo& info);
};

}  // namespace vorn

#endif
