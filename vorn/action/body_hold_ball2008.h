#ifndef VORN_ACTION_BODY_HOLD_BALL2008_H
#define VORN_ACTION_BODY_HOLD_BALL2008_H

// Keeps the ball for one more cycle without playing it away: kicks it to a safe point inside
// the kickable area (behind the body away from the next kick's target, in front of the body,
// or the safest point round the body), or turns while the ball stays kickable. Safety is
// scored against the opponents near the ball; without any safe option the ball is stopped.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/body_action.h>

#include <vector>

namespace vorn {

class WorldModel;

class Body_HoldBall2008 : public BodyAction {
public:
    /// The score of a point that no opponent threatens; every score below it means a threat.
    static constexpr double DEFAULT_SCORE = 100.0;

    /// A ball position to keep the ball at, with the kick rate there and its safety score.
    struct KeepPoint {
        Vector2D pos_;      //!< absolute ball position aimed at
        double kick_rate_;  //!< the holder's kick rate with the ball there
        double score_;      //!< safety score

        KeepPoint()
            : pos_(Vector2D::INVALIDATED),
              kick_rate_(0.0),
              score_(-100000.0)
        {
        }

        KeepPoint(const Vector2D& pos, const double& kick_rate, const double& score)
            : pos_(pos),
              kick_rate_(kick_rate),
              score_(score)
        {
        }

        void reset()
        {
            pos_.invalidate();
            kick_rate_ = 0.0;
            score_ = -100000.0;
        }
    };

    /// Orders keep points by score, the lower first.
    struct KeepPointCmp {
        bool operator()(const KeepPoint& lhs, const KeepPoint& rhs) const
        {
            return lhs.score_ < rhs.score_;
        }
    };

private:
    const bool M_do_turn;               //!< the turn step faces M_turn_target_point
    const Vector2D M_turn_target_point;  //!< the point to face while holding
    const Vector2D M_kick_target_point;  //!< where the ball goes next; invalid: no reverse keep

public:
    Body_HoldBall2008(const bool do_turn, const Vector2D& turn_target_point,
                      const Vector2D& kick_target_point)
        : M_do_turn(do_turn),
          M_turn_target_point(turn_target_point),
          M_kick_target_point(kick_target_point)
    {
    }

    /// Registers one command that keeps the ball; true when one was registered (the
    /// stop-ball fallback returns its own result); false without a command when the ball is
    /// not kickable.
    bool execute(PlayerAgent* agent) override;

private:
    bool keepReverse(PlayerAgent* agent);
    bool turnToPoint(PlayerAgent* agent);
    bool keepFront(PlayerAgent* agent);
    bool avoidOpponent(PlayerAgent* agent);

    /// Returns the best keep point of this game time (searched once per game time).
    static KeepPoint searchKeepPoint(const WorldModel& world);
    /// Fills keep_points with the points round the body at which the ball can be kept.
    static void createKeepPoints(const WorldModel& world, std::vector<KeepPoint>& keep_points);
    /// Scores every keep point.
    static void evaluateKeepPoints(const WorldModel& world, std::vector<KeepPoint>& keep_points);
    /// Returns the safety score of a ball at keep_point.
    static double evaluateKeepPoint(const WorldModel& world, const Vector2D& keep_point);
};

}  // namespace vorn

#endif
