/*
 * Builds player estimates, either unknown or from a first sighting. It derives the kick rate and
 * the drift points from the player type, and these give 0 or the invalid vector while the type is
 * unknown. The two static helpers fold an evaluator over a player list. They take ownership of the
 * evaluator and delete it before returning.
 */
#include <vorn/player/abstract_player_object.h>

#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/player/player_evaluator.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace vorn {

AbstractPlayerObject::AbstractPlayerObject()
    : M_side(NEUTRAL),
      M_unum(-1),
      M_unum_count(COUNT_NEVER),
      M_goalie(false),
      M_type(Hetero_Unknown),
      M_player_type(nullptr),
      M_card(NO_CARD),
      M_pos(Vector2D::INVALIDATED),
      M_pos_count(COUNT_NEVER),
      M_seen_pos(Vector2D::INVALIDATED),
      M_seen_pos_count(COUNT_NEVER),
      M_heard_pos(Vector2D::INVALIDATED),
      M_heard_pos_count(COUNT_NEVER),
      M_vel(0.0, 0.0),
      M_vel_count(COUNT_NEVER),
      M_seen_vel(0.0, 0.0),
      M_seen_vel_count(COUNT_NEVER),
      M_body(0.0),
      M_body_count(COUNT_NEVER),
      M_face(0.0),
      M_face_count(COUNT_NEVER),
      M_kicked(false),
      M_dist_from_ball(1000.0),
      M_angle_from_ball(0.0),
      M_dist_from_self(1000.0),
      M_angle_from_self(0.0)
{
}

// The number count is 0 only when the sighting carried a number. The distance from the ball stays
// 1000 until the owner first refreshes it.
AbstractPlayerObject::AbstractPlayerObject(const SideID side,
                                           const Localization::PlayerT& sighting)
    : M_side(side),
      M_unum(sighting.unum_),
      M_unum_count(sighting.unum_ != -1 ? 0 : COUNT_NEVER),
      M_goalie(sighting.goalie_),
      M_type(Hetero_Unknown),
      M_player_type(nullptr),
      M_card(NO_CARD),
      M_pos(sighting.pos_),
      M_pos_count(0),
      M_seen_pos(sighting.pos_),
      M_seen_pos_count(0),
      M_heard_pos(Vector2D::INVALIDATED),
      M_heard_pos_count(COUNT_NEVER),
      M_vel(sighting.hasVel() ? sighting.vel_ : Vector2D(0.0, 0.0)),
      M_vel_count(sighting.hasVel() ? 0 : COUNT_NEVER),
      M_seen_vel(0.0, 0.0),
      M_seen_vel_count(COUNT_NEVER),
      M_body(sighting.hasAngle() ? sighting.body_ : 0.0),
      M_body_count(sighting.hasAngle() ? 0 : COUNT_NEVER),
      M_face(sighting.hasAngle() ? sighting.face_ : 0.0),
      M_face_count(sighting.hasAngle() ? 0 : COUNT_NEVER),
      M_kicked(sighting.kicked()),
      M_dist_from_ball(1000.0),
      M_angle_from_ball(0.0),
      M_dist_from_self(sighting.rpos_.isValid() ? sighting.rpos_.r() : 1000.0),
      M_angle_from_self(0.0)
{
}

void
AbstractPlayerObject::setPlayerType(const int type)
{
    M_type = type;
    M_player_type = PlayerTypeSet::i().get(type);
}

double
AbstractPlayerObject::kickRate() const
{
    if (!M_player_type) {
        return 0.0;
    }
    // angleFromBall points from the ball to the player, so adding 180 turns it into the direction
    // of the ball from the player. Subtracting the body gives that direction relative to the body.
    // Example: a player at (0,0) with body 0 and the ball at (1,0) has 180 from the ball, which
    // becomes 0 (360), and the relative direction is 0.
    const AngleDeg ball_dir = angleFromBall() + 180.0;
    // Uses the distance last refreshed by the owner, which is 1000 before the first refresh.
    return M_player_type->kickRate(M_dist_from_ball, (ball_dir - M_body).degree());
}

Vector2D
AbstractPlayerObject::inertiaPoint(const int n) const
{
    if (!M_player_type) {
        return Vector2D::INVALIDATED;
    }
    return M_player_type->inertiaPoint(M_pos, M_vel, n);
}

Vector2D
AbstractPlayerObject::inertiaFinalPoint() const
{
    if (!M_player_type) {
        return Vector2D::INVALIDATED;
    }
    return M_player_type->inertiaFinalPoint(M_pos, M_vel);
}

double
AbstractPlayerObject::get_minimum_evaluation(const AbstractPlayerCont& players,
                                             const PlayerEvaluator* evaluator)
{
    // Taking ownership first means every return path, the null check included, deletes the
    // evaluator. It must therefore come from new, and the caller must not use it afterwards.
    const std::unique_ptr<const PlayerEvaluator> owned(evaluator);
    double value = std::numeric_limits<double>::max();
    if (!owned) {
        return value;
    }
    for (const AbstractPlayerObject* p : players) {
        // Null entries are skipped, so a list holding only nulls also returns the starting value.
        if (p) {
            value = std::min(value, (*owned)(*p));
        }
    }
    return value;
}

double
AbstractPlayerObject::get_maximum_evaluation(const AbstractPlayerCont& players,
                                             const PlayerEvaluator* evaluator)
{
    const std::unique_ptr<const PlayerEvaluator> owned(evaluator);
    // This is the lowest finite double, so any real evaluation replaces it.
    double value = -std::numeric_limits<double>::max();
    if (!owned) {
        return value;
    }
    for (const AbstractPlayerObject* p : players) {
        if (p) {
            value = std::max(value, (*owned)(*p));
        }
    }
    return value;
}

}  // namespace vorn
