#ifndef VORN_PLAYER_PLAYER_OBJECT_H
#define VORN_PLAYER_PLAYER_OBJECT_H

// The estimate of another player (teammate, opponent or a player of unknown side), updated
// from sees, teammates' reports, fullstate messages and the passing of cycles, with the
// functors that the world model uses to age, prune and sort its player lists.

#include <vorn/common/types.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/abstract_player_object.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/localization.h>

#include <list>
#include <vector>

namespace vorn {

class PlayerObject;

/// The world model's player lists: elements move between lists without copying, so
/// pointers to them stay valid.
typedef std::list<PlayerObject> PlayerCont;

/// Views of the player lists, sorted by distance from the agent or from the ball.
typedef std::vector<PlayerObject*> PlayerPtrCont;

class PlayerObject : public AbstractPlayerObject {
public:
    /// A position count at or above this makes the position invalid (and the player removable).
    inline static int S_pos_count_thr = 30;
    /// The velocity is valid (and moves the position) while its count is below this.
    inline static int S_vel_count_thr = 5;
    /// The face direction is valid while its count is below this.
    inline static int S_face_count_thr = 2;

private:
    int M_ghost_count;          //!< sees that should have shown the player and did not
    Vector2D M_rpos;            //!< position relative to the agent
    int M_rpos_count;           //!< cycles since the relative position was seen
    AngleDeg M_pointto_angle;   //!< global direction of the player's pointing arm
    int M_pointto_count;        //!< cycles since a pointing was recognised
    int M_tackle_count;         //!< cycles since a tackle was recognised; 1000 when not tackling
    double M_heard_stamina;     //!< stamina last reported by a teammate, aged; -1 = unknown

public:
    /// Sets the class-wide validity thresholds (from the player options at start-up).
    static void set_count_thr(const int pos_thr, const int vel_thr, const int face_thr);

    /// An unknown player: everything never observed, no ghost, heard stamina -1.
    PlayerObject();

    /// A player first seen: the base's values from the sighting, then the velocity,
    /// direction, pointing and tackle rules of a see with no history.
    PlayerObject(const SideID side, const Localization::PlayerT& sighting);

    /// Returns true while sees miss the player.
    bool isGhost() const override { return M_ghost_count > 0; }

    /// Returns the number of sees that missed the player.
    int ghostCount() const override { return M_ghost_count; }

    /// Returns true while the tackle count is below the server's tackle_cycles - 1.
    bool isTackling() const override;

    /// Returns the position relative to the agent.
    const Vector2D& rpos() const { return M_rpos; }
    /// Returns the cycles since the relative position was seen.
    int rposCount() const { return M_rpos_count; }
    /// Returns the global pointing direction.
    const AngleDeg& pointtoAngle() const { return M_pointto_angle; }
    /// Returns the cycles since a pointing was recognised.
    int pointtoCount() const { return M_pointto_count; }
    /// Returns the cycles since a tackle was recognised (1000 when seen not tackling).
    int tackleCount() const { return M_tackle_count; }
    /// Returns the heard stamina aged since, -1 while unknown.
    double heardStamina() const { return M_heard_stamina; }

    /// Returns true while the position count is below S_pos_count_thr.
    bool posValid() const { return M_pos_count < S_pos_count_thr; }
    /// Returns true while the velocity count is below S_vel_count_thr.
    bool velValid() const { return M_vel_count < S_vel_count_thr; }
    /// Returns true while the face count is below S_face_count_thr.
    bool faceValid() const { return M_face_count < S_face_count_thr; }

    /// Advances one cycle: moves by a valid velocity, clears the kick flag, ages the counts
    /// (saturating at 1000) and the heard stamina as if the player dashed at full power.
    void update();

    /// Applies a see of this player.
    void updateBySee(const SideID side, const Localization::PlayerT& sighting);

    /// Applies a teammate's report of the player's position; side NEUTRAL and number -1
    /// mean not reported. The position replaces the estimate only when that is older than
    /// one cycle or the player is farther than 20 m.
    void updateByHear(const SideID side, const int unum, const bool goalie, const Vector2D& pos);

    /// The same, then a body other than -360 and a stamina above 0 when reported.
    void updateByHear(const SideID side, const int unum, const bool goalie, const Vector2D& pos,
                      const double& body, const double& stamina);

    /// Applies the fullstate record of this player (our team's frame), with the agent's and
    /// the ball's positions. Type and card are left to the caller.
    void updateByFullstate(const FullstateSensor::PlayerT& player, const Vector2D& self_pos,
                           const Vector2D& ball_pos);

    /// Refreshes the distances and directions from the ball and the agent, and the relative
    /// position unless it was seen in this cycle.
    void updateSelfBallRelated(const Vector2D& self_pos, const Vector2D& ball_pos);

    /// Marks the position, velocity, face, pointing and tackle as never observed; number,
    /// body, relative position and ghost counts stay.
    void forget();

    /// Counts one more see that missed the player.
    void setGhost() { ++M_ghost_count; }

    /// Sets side, uniform number and goalie flag.
    void setTeam(const SideID side, const int unum, const bool goalie)
    {
        M_side = side;
        M_unum = unum;
        M_goalie = goalie;
    }

    /// Returns true when the ball lies within the kickable area shrunk by margin (the type's
    /// area, the server's while the type is unknown).
    bool isKickable(const double& margin) const;

    /// Calls update().
    struct UpdateOp {
        void operator()(PlayerObject& p) const { p.update(); }
    };

    /// True for a player whose position count has reached S_pos_count_thr.
    struct IsInvalidOp {
        bool operator()(const PlayerObject& p) const { return p.posCount() >= S_pos_count_thr; }
    };

    /// Goalies first, then the smaller position count first.
    struct CountCmp {
        bool operator()(const PlayerObject& a, const PlayerObject& b) const;
    };

    /// CountCmp on pointers.
    struct PtrCountCmp {
        bool operator()(const PlayerObject* a, const PlayerObject* b) const
        {
            return CountCmp()(*a, *b);
        }
    };

    /// The nearer to the agent first.
    struct PtrSelfDistCmp {
        bool operator()(const PlayerObject* a, const PlayerObject* b) const
        {
            return a->distFromSelf() < b->distFromSelf();
        }
    };

    /// The nearer to the ball first.
    struct PtrBallDistCmp {
        bool operator()(const PlayerObject* a, const PlayerObject* b) const
        {
            return a->distFromBall() < b->distFromBall();
        }
    };

private:
    /// The see rules for velocity, directions, pointing and tackle; last_seen is the
    /// previous seen-position count, last_pos_count the previous position count.
    void applySighting(const Localization::PlayerT& sighting, const int last_seen,
                       const int last_pos_count, const Vector2D& last_seen_pos);

    /// Takes a tackle flag seen now.
    void updateTackle(const bool tackling);
};

}  // namespace vorn

#endif
