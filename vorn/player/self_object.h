#ifndef VORN_PLAYER_SELF_OBJECT_H
#define VORN_PLAYER_SELF_OBJECT_H

// The agent's estimate of itself: position, velocity, body, neck and face with their errors
// and counts, view mode, stamina, arm, tackle and foul-charge state, recent displacements,
// collisions, and its relation to the ball before each decision.
//
// Reads the effector's record of the last command message (to advance one cycle), the parsed
// sense_body and fullstate records, the self-localisation results and the ball estimate. The
// agent's own counts grow by exactly 1 per cycle, without the 1000 cap of other players.

#include <vorn/common/game_time.h>
#include <vorn/common/player_type.h>
#include <vorn/common/stamina_model.h>
#include <vorn/common/types.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/abstract_player_object.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/view_mode.h>

#include <array>

namespace vorn {

class ActionEffector;
class BallObject;
class BodySensor;

class SelfObject : public AbstractPlayerObject {
public:
    /// Number of past displacements kept.
    static constexpr int LAST_MOVE_COUNT = 4;

    static constexpr int DEFAULT_POS_COUNT_THR = 20;
    static constexpr int DEFAULT_VEL_COUNT_THR = 10;
    static constexpr int DEFAULT_FACE_COUNT_THR = 5;

    static int S_pos_count_thr;   //!< posValid(): position count below it
    static int S_vel_count_thr;   //!< velValid(): velocity count below it
    static int S_face_count_thr;  //!< faceValid(): face count below it

private:
    GameTime M_time;             //!< time of the last update by action or by see
    GameTime M_sense_body_time;  //!< time of the last body sensation applied

    Vector2D M_pos_error;  //!< error of the position, per axis
    Vector2D M_pos_prev;   //!< position before the last update by action
    Vector2D M_vel_error;  //!< error of the velocity, per axis

    AngleDeg M_neck;      //!< neck direction relative to the body
    double M_face_error;  //!< error of the face direction, degrees

    ViewWidth M_view_width;
    ViewQuality M_view_quality;

    StaminaModel M_stamina;

    GameTime M_last_catch_time;
    int M_tackle_expires;   //!< cycles until the tackle freeze ends
    int M_charged_expires;  //!< cycles until the foul-charge freeze ends
    int M_arm_movable;      //!< cycles until the arm may point again

    Vector2D M_pointto_rpos;       //!< pointed-at point relative to the agent
    Vector2D M_pointto_pos;        //!< pointed-at point, global
    GameTime M_last_pointto_time;  //!< time of the last pointing

    SideID M_attentionto_side;  //!< side of the player the ear attends to
    int M_attentionto_unum;     //!< number of that player, 0 = none

    Vector2D M_last_move;  //!< displacement during the last cycle; invalid when unknown
    std::array<Vector2D, LAST_MOVE_COUNT> M_last_moves;  //!< last displacements, newest first

    bool M_collision_estimated;   //!< collided in the last cycle (reported or estimated)
    bool M_collides_with_none;    //!< the body sensation reported no collision
    bool M_collides_with_ball;    //!< it reported a collision with the ball
    bool M_collides_with_player;  //!< it reported a collision with a player
    bool M_collides_with_post;    //!< it reported a collision with a goal post

    bool M_kickable;              //!< the ball is kickable now
    double M_kick_rate;           //!< kick power rate against the ball now
    double M_catch_probability;   //!< probability that a catch succeeds now
    double M_tackle_probability;  //!< probability that a tackle succeeds now
    double M_foul_probability;    //!< probability that a tackle would be a foul

public:
    /// The agent before the init reply: number count 0, type 0 (the type set's default type),
    /// distance from itself 0, the stamina model's defaults, everything else unknown.
    SelfObject();

    SelfObject(const SelfObject&) = delete;
    SelfObject& operator=(const SelfObject&) = delete;

    /// Sets the class-wide validity thresholds of position, velocity and face counts.
    static void set_count_thr(const int pos_thr, const int vel_thr, const int face_thr);

    /// Sets side, uniform number and goalie flag from the server's init reply.
    void init(const SideID side, const int unum, const bool goalie);

    /// Returns true.
    bool isSelf() const override { return true; }

    /// Returns true while the tackle freeze lasts.
    bool isTackling() const override { return M_tackle_expires > 0; }

    /// Stores the type and initialises the stamina model for it. An id the type set does not
    /// hold (reported by the set) leaves the type and the stamina as they were, so the
    /// agent's type is never unknown.
    void setPlayerType(const int type) override;

    /// Returns the kick rate computed by updateBallInfo().
    double kickRate() const override { return M_kick_rate; }

    /// Returns the agent's type.
    const PlayerType& playerType() const { return *M_player_type; }

    /// Returns true while the position count is below its threshold.
    bool posValid() const { return M_pos_count < S_pos_count_thr; }
    /// Returns true while the velocity count is below its threshold.
    bool velValid() const { return M_vel_count < S_vel_count_thr; }
    /// Returns true while the face count is below its threshold.
    bool faceValid() const { return M_face_count < S_face_count_thr; }

    /// Returns the time of the last update by action or by see.
    const GameTime& time() const { return M_time; }
    /// Returns the time of the last body sensation applied.
    const GameTime& senseBodyTime() const { return M_sense_body_time; }
    /// Returns the position error per axis.
    const Vector2D& posError() const { return M_pos_error; }
    /// Returns the position before the last update by action.
    const Vector2D& posPrev() const { return M_pos_prev; }
    /// Returns the velocity error per axis.
    const Vector2D& velError() const { return M_vel_error; }
    /// Returns the neck direction relative to the body.
    const AngleDeg& neck() const { return M_neck; }
    /// Returns the error of the face direction, degrees.
    double faceError() const { return M_face_error; }
    /// Returns the view width.
    ViewWidth viewWidth() const { return M_view_width; }
    /// Returns the view quality.
    ViewQuality viewQuality() const { return M_view_quality; }
    /// Returns the time of the last catch.
    const GameTime& catchTime() const { return M_last_catch_time; }
    /// Returns the cycles until the tackle freeze ends.
    int tackleExpires() const { return M_tackle_expires; }
    /// Returns the cycles until the foul-charge freeze ends.
    int chargedExpires() const { return M_charged_expires; }
    /// Returns the cycles until the arm may point again.
    int armMovable() const { return M_arm_movable; }
    /// Returns the pointed-at point; invalid when the pointing expired.
    const Vector2D& pointtoPos() const { return M_pointto_pos; }
    /// Returns the time of the last pointing.
    const GameTime& pointtoTime() const { return M_last_pointto_time; }
    /// Returns the side of the player the ear attends to.
    SideID attentiontoSide() const { return M_attentionto_side; }
    /// Returns the number of that player, 0 for none.
    int attentiontoUnum() const { return M_attentionto_unum; }
    /// Returns the stamina model.
    const StaminaModel& staminaModel() const { return M_stamina; }
    /// Returns the stamina.
    double stamina() const { return M_stamina.stamina(); }
    /// Returns the stamina capacity (negative: no limit).
    double staminaCapacity() const { return M_stamina.capacity(); }
    /// Returns the effort.
    double effort() const { return M_stamina.effort(); }
    /// Returns the recovery.
    double recovery() const { return M_stamina.recovery(); }
    /// Returns true when the agent collided in the last cycle (reported or estimated).
    bool collisionEstimated() const { return M_collision_estimated; }
    /// Returns true when the body sensation reported no collision.
    bool collidesWithNone() const { return M_collides_with_none; }
    /// Returns true when it reported a collision with the ball.
    bool collidesWithBall() const { return M_collides_with_ball; }
    /// Returns true when it reported a collision with a player.
    bool collidesWithPlayer() const { return M_collides_with_player; }
    /// Returns true when it reported a collision with a goal post.
    bool collidesWithPost() const { return M_collides_with_post; }
    /// Returns the displacement during the last cycle; invalid when unknown.
    const Vector2D& lastMove() const { return M_last_move; }
    /// Returns the i-th last displacement (0 = newest); the invalid vector for i outside
    /// [0, LAST_MOVE_COUNT).
    const Vector2D& lastMove(const int i) const
    {
        return (0 <= i && i < LAST_MOVE_COUNT) ? M_last_moves[i] : Vector2D::INVALIDATED;
    }
    /// Returns true when the ball is kickable now.
    bool isKickable() const { return M_kickable; }
    /// Returns the catch probability now.
    double catchProbability() const { return M_catch_probability; }
    /// Returns the tackle success probability now.
    double tackleProbability() const { return M_tackle_probability; }
    /// Returns the probability that a tackle now would be a foul.
    double foulProbability() const { return M_foul_probability; }

    /// Returns true while frozen by a tackle or a foul charge.
    bool isFrozen() const { return M_tackle_expires > 0 || M_charged_expires > 0; }
    /// Returns effort x the type's dash power rate.
    double dashRate() const { return M_stamina.effort() * playerType().dashPowerRate(); }
    /// Returns the stamina model's safe dash power for the agent's type.
    double getSafetyDashPower(const double& dash_power) const
    {
        return M_stamina.getSafetyDashPower(playerType(), dash_power);
    }

    /// Advances one cycle by the commands of the last message; at most once per game time.
    void update(const ActionEffector& effector, const GameTime& current);

    /// Applies a body sensation (advancing first); a second one for the same time is
    /// reported on the error stream and ignored.
    void updateAfterSenseBody(const BodySensor& sense, const ActionEffector& effector,
                              const GameTime& current);

    /// Takes the face direction and its error from self-localisation.
    void updateAngleBySee(const AngleDeg& face, const double face_err,
                          const GameTime& current);

    /// Turns this cycle's sensed speed into a velocity with the face just seen; only when
    /// the body sensation is of current and the face was seen in this cycle.
    void updateVelDirAfterSee(const BodySensor& sense, const GameTime& current);

    /// Takes the position from self-localisation, merged axis by axis with a position
    /// extrapolated one cycle from an observation; also the face as updateAngleBySee.
    void updatePosBySee(const Vector2D& pos, const Vector2D& pos_err, const AngleDeg& face,
                        const double face_err, const GameTime& current);

    /// Applies the agent's own fullstate record (advancing first). The last move is invalid
    /// when no position had been seen before.
    void updateAfterFullstate(const FullstateSensor::PlayerT& player,
                              const ActionEffector& effector, const GameTime& current);

    /// Replaces position and position error (collision correction).
    void updateByCollision(const Vector2D& pos, const Vector2D& pos_err);

    /// Recomputes kickable, kick rate, catch, tackle and foul probabilities from the ball.
    void updateBallInfo(const BallObject& ball);

    /// Widens the kickable verdict with the interception's reach cycles of the agent, the
    /// fastest teammate and the fastest opponent; clears the foul probability while no
    /// opponent can kick the ball now.
    void updateKickableState(const BallObject& ball, const int self_reach_cycle,
                             const int teammate_reach_cycle, const int opponent_reach_cycle);

    /// Takes the view width and quality of a change_view just registered.
    void setViewMode(const ViewWidth& width, const ViewQuality& quality)
    {
        M_view_width = width;
        M_view_quality = quality;
    }

    /// Takes the pointed-at point of a pointto just registered (invalid for pointto off)
    /// and the time of the decision.
    void setPointto(const Vector2D& pos, const GameTime& time)
    {
        M_pointto_pos = pos;
        M_last_pointto_time = time;
    }

    /// Takes the attention target of an attentionto just registered (NEUTRAL and 0: none).
    void setAttentionto(const SideID side, const int unum)
    {
        M_attentionto_side = side;
        M_attentionto_unum = unum;
    }

private:
    /// Writes the velocity and its error from the sensed speed and its direction relative to
    /// the current face.
    void velocityFromSense(const BodySensor& sense);

    /// Returns the velocity before the decay of the last update.
    Vector2D undecayedVel() const;
};

}  // namespace vorn

#endif
