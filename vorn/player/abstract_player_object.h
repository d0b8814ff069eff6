#ifndef VORN_PLAYER_ABSTRACT_PLAYER_OBJECT_H
#define VORN_PLAYER_ABSTRACT_PLAYER_OBJECT_H

// The common part of every player estimate (another player, the agent itself, a predicted
// player): side, number, goalie flag, type and card, and position, velocity, body and face
// directions, each with the cycles since it was last observed (0 = this cycle, 1000 = never).
// The distances to the agent and the ball are refreshed once per decision by the owner.

#include <vorn/common/card.h>
#include <vorn/common/types.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/localization.h>

#include <vector>

namespace vorn {

class AbstractPlayerObject;
class PlayerEvaluator;
class PlayerType;

/// Pointers to player estimates (all players, our players with the agent first, theirs).
typedef std::vector<const AbstractPlayerObject*> AbstractPlayerCont;

class AbstractPlayerObject {
public:
    /// Count of a quantity never observed.
    static constexpr int COUNT_NEVER = 1000;

protected:
    SideID M_side;                    //!< side of the player's team
    int M_unum;                       //!< uniform number 1..11, -1 while unknown
    int M_unum_count;                 //!< cycles since the number was seen
    bool M_goalie;                    //!< the player is a goalie
    int M_type;                       //!< player type id, -1 while unknown
    const PlayerType* M_player_type;  //!< the type's parameters (not owned); null while unknown
    Card M_card;                      //!< card shown to the player

    Vector2D M_pos;            //!< global position (our team's frame)
    int M_pos_count;           //!< cycles since the position was set from a see or fullstate
    Vector2D M_seen_pos;       //!< position at the last see
    int M_seen_pos_count;      //!< cycles since the last see
    Vector2D M_heard_pos;      //!< position last reported by a teammate
    int M_heard_pos_count;     //!< cycles since that report
    Vector2D M_vel;            //!< velocity
    int M_vel_count;           //!< cycles since the velocity was seen or estimated
    Vector2D M_seen_vel;       //!< velocity at the last see
    int M_seen_vel_count;      //!< cycles since the velocity was seen
    AngleDeg M_body;           //!< body direction, global
    int M_body_count;          //!< cycles since the body direction was seen or estimated
    AngleDeg M_face;           //!< face direction, global
    int M_face_count;          //!< cycles since the face was seen
    bool M_kicked;             //!< kicked (or tackled) in the last cycle

    double M_dist_from_ball;             //!< distance from the ball, refreshed once per decision
    mutable AngleDeg M_angle_from_ball;  //!< direction of the player seen from the ball
    double M_dist_from_self;             //!< distance from the agent, refreshed once per decision
    mutable AngleDeg M_angle_from_self;  //!< direction of the player seen from the agent

    // A direction above whose flag is set is still to be taken from the vector beside it,
    // when it is first asked for (most players' directions are never read).
    Vector2D M_from_ball_vec;
    Vector2D M_from_self_vec;
    mutable bool M_angle_from_ball_due = false;
    mutable bool M_angle_from_self_due = false;

    /// Sets the direction from the ball to that of from_ball, taken when first asked for.
    void setAngleFromBallOf(const Vector2D& from_ball)
    {
        M_from_ball_vec = from_ball;
        M_angle_from_ball_due = true;
    }

    /// Sets the direction from the agent to that of from_self, taken when first asked for.
    void setAngleFromSelfOf(const Vector2D& from_self)
    {
        M_from_self_vec = from_self;
        M_angle_from_self_due = true;
    }

public:
    /// An unknown player: side NEUTRAL, number and type -1, invalid positions, zero velocity
    /// and directions, every count 1000, distances 1000.
    AbstractPlayerObject();

    /// A player first seen in a see: side as given; number, goalie flag, position (also as
    /// seen position), kick flag and the distance from the agent (length of the relative
    /// position) from the sighting; the velocity when the sighting has one (count 0), the
    /// body and face when it has a face (counts 0); everything else as the default.
    AbstractPlayerObject(const SideID side, const Localization::PlayerT& sighting);

    virtual ~AbstractPlayerObject() = default;

    /// Returns true for the agent's own estimate.
    virtual bool isSelf() const { return false; }

    /// Returns true while the player should have been seen and was not.
    virtual bool isGhost() const { return false; }

    /// Returns the number of sees that missed the player.
    virtual int ghostCount() const { return 0; }

    /// Returns true while the player is frozen by its tackle.
    virtual bool isTackling() const = 0;

    /// Stores the type id and the type's parameters from the process-wide type set (null for
    /// an id the set does not hold).
    virtual void setPlayerType(const int type);

    /// Returns the kick power rate against the ball at the distance and direction from the
    /// ball last refreshed; 0 while the type is unknown.
    virtual double kickRate() const;

    /// Returns the side of the player's team.
    SideID side() const { return M_side; }
    /// Returns the uniform number, -1 while unknown.
    int unum() const { return M_unum; }
    /// Returns the cycles since the number was seen.
    int unumCount() const { return M_unum_count; }
    /// Returns true for a goalie.
    bool goalie() const { return M_goalie; }
    /// Returns the player type id, -1 while unknown.
    int type() const { return M_type; }
    /// Returns the type's parameters, null while the type is unknown.
    const PlayerType* playerTypePtr() const { return M_player_type; }
    /// Returns the card shown to the player.
    Card card() const { return M_card; }

    /// Returns the global position.
    const Vector2D& pos() const { return M_pos; }
    /// Returns the cycles since the position was observed.
    int posCount() const { return M_pos_count; }
    /// Returns the position at the last see.
    const Vector2D& seenPos() const { return M_seen_pos; }
    /// Returns the cycles since the last see.
    int seenPosCount() const { return M_seen_pos_count; }
    /// Returns the position last reported by a teammate.
    const Vector2D& heardPos() const { return M_heard_pos; }
    /// Returns the cycles since that report.
    int heardPosCount() const { return M_heard_pos_count; }
    /// Returns the velocity.
    const Vector2D& vel() const { return M_vel; }
    /// Returns the cycles since the velocity was seen or estimated.
    int velCount() const { return M_vel_count; }
    /// Returns the velocity at the last see.
    const Vector2D& seenVel() const { return M_seen_vel; }
    /// Returns the cycles since the velocity was seen.
    int seenVelCount() const { return M_seen_vel_count; }
    /// Returns the global body direction.
    const AngleDeg& body() const { return M_body; }
    /// Returns the cycles since the body direction was seen or estimated.
    int bodyCount() const { return M_body_count; }
    /// Returns the global face direction.
    const AngleDeg& face() const { return M_face; }
    /// Returns the cycles since the face was seen.
    int faceCount() const { return M_face_count; }
    /// Returns true when the player kicked or tackled in the last cycle.
    bool kicked() const { return M_kicked; }

    /// Returns the distance from the ball (1000 before the first refresh).
    double distFromBall() const { return M_dist_from_ball; }
    /// Returns the direction of the player seen from the ball.
    const AngleDeg& angleFromBall() const
    {
        if (M_angle_from_ball_due) {
            M_angle_from_ball = M_from_ball_vec.th();
            M_angle_from_ball_due = false;
        }
        return M_angle_from_ball;
    }
    /// Returns the distance from the agent (1000 before the first refresh).
    double distFromSelf() const { return M_dist_from_self; }
    /// Returns the direction of the player seen from the agent.
    const AngleDeg& angleFromSelf() const
    {
        if (M_angle_from_self_due) {
            M_angle_from_self = M_from_self_vec.th();
            M_angle_from_self_due = false;
        }
        return M_angle_from_self;
    }

    /// Stores the card shown to the player.
    void setCard(const Card card) { M_card = card; }

    /// Returns the position after n cycles of drift with the type's decay; the invalid
    /// vector while the type is unknown.
    Vector2D inertiaPoint(const int n) const;

    /// Returns where the drift comes to rest; the invalid vector while the type is unknown.
    Vector2D inertiaFinalPoint() const;

    /// Returns the smallest value of evaluator over players, the largest finite double for an
    /// empty list (or a null evaluator). Deletes the evaluator before returning.
    static double get_minimum_evaluation(const AbstractPlayerCont& players,
                                         const PlayerEvaluator* evaluator);

    /// Returns the largest value of evaluator over players, minus the largest finite double
    /// for an empty list (or a null evaluator). Deletes the evaluator before returning.
    static double get_maximum_evaluation(const AbstractPlayerCont& players,
                                         const PlayerEvaluator* evaluator);
};

}  // namespace vorn

#endif
