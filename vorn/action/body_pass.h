#ifndef VORN_ACTION_BODY_PASS_H
#define VORN_ACTION_BODY_PASS_H

// The pass to a teammate: direct, lead and through routes built for every teammate in reach,
// checked against the opponents, scored, and the best one kicked and announced to the
// receiver with a pass say block.
//
// Reads: the world model (self, ball, teammates and opponents sorted by distance from self,
// offside and defense lines, direction counts) and vorn::ServerParam. The route search and
// its best pass are computed at most once per state of the world model (UpdateStamp) and kept
// in process-wide statics; the routes' receiver pointers belong to the world model and are
// valid only until its next update.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/body_action.h>
#include <vorn/player/update_stamp.h>

#include <vector>

namespace vorn {

class PlayerObject;
class WorldModel;

class Body_Pass : public BodyAction {
public:
    enum PassType {
        DIRECT = 1,   //!< to the receiver's (predicted) position
        LEAD = 2,     //!< beside the receiver, at the same distance from the ball
        THROUGH = 3,  //!< into space ahead of the receiver
    };

    /// One candidate pass.
    struct PassRoute {
        PassType type_;                  //!< kind of pass
        const PlayerObject* receiver_;   //!< the receiver (owned by the world model)
        Vector2D receive_point_;         //!< where the ball is aimed
        double first_speed_;             //!< ball speed right after the kick
        bool one_step_kick_;             //!< one kick of this cycle can give that speed
        double score_;                   //!< 0 until evaluate_routes() scores it

        PassRoute(const PassType type, const PlayerObject* receiver,
                  const Vector2D& receive_point, const double first_speed,
                  const bool one_step_kick)
            : type_(type),
              receiver_(receiver),
              receive_point_(receive_point),
              first_speed_(first_speed),
              one_step_kick_(one_step_kick),
              score_(0.0)
        {
        }
    };

    /// Orders routes by score, lower first.
    struct PassRouteScoreComp {
        bool operator()(const PassRoute& lhs, const PassRoute& rhs) const
        {
            return lhs.score_ < rhs.score_;
        }
    };

    Body_Pass() = default;

    /// Kicks the ball along the best pass of this game time and queues a pass say block for
    /// its receiver when communication is on. False (and no command) when the ball is not
    /// kickable, when no pass exists, or when the smart kick fails in play-on or goal-kick;
    /// in other play modes a failed smart kick is followed by one kick towards the target.
    bool execute(PlayerAgent* agent) override;

    /// Returns true when a pass exists in this game time and writes its receive point, first
    /// speed and receiver's uniform number through the non-null pointers. Searches at most
    /// once per game time; a search that found nothing is remembered too.
    static bool get_best_pass(const WorldModel& wm, Vector2D* target_point, double* first_speed,
                              int* receiver);

    /// Rebuilds the route list for every eligible teammate, then scores it.
    static void create_routes(const WorldModel& wm);
    /// Scores every route of the list.
    static void evaluate_routes(const WorldModel& wm);

    /// Appends the direct route to receiver and its two side variants that get through.
    static void create_direct_pass(const WorldModel& wm, const PlayerObject* receiver);
    /// Appends the lead routes beside receiver that get through.
    static void create_lead_pass(const WorldModel& wm, const PlayerObject* receiver);
    /// Appends the through routes ahead of receiver that get through.
    static void create_through_pass(const WorldModel& wm, const PlayerObject* receiver);

    /// Returns true when no opponent can cut off a direct pass to receive_point (target_dist
    /// and target_angle from the ball, absolute direction) kicked at first_speed.
    static bool verify_direct_pass(const WorldModel& wm, const PlayerObject* receiver,
                                   const Vector2D& receive_point, const double& target_dist,
                                   const AngleDeg& target_angle, const double& first_speed);
    /// Returns true when no opponent reaches receive_point first or cuts off the ball on its
    /// way there; ball_cycles is not used.
    static bool verify_through_pass(const WorldModel& wm, const PlayerObject* receiver,
                                    const Vector2D& receiver_pos, const Vector2D& receive_point,
                                    const double& target_dist, const AngleDeg& target_angle,
                                    const double& first_speed, const double& ball_cycles);
    /// Returns true when one kick at the present kick rate can give the ball first_speed along
    /// target_angle.
    static bool can_kick_by_one_step(const WorldModel& wm, const double& first_speed,
                                     const AngleDeg& target_angle);

    /// Returns the routes of the latest search in generation order.
    static const std::vector<PassRoute>& cached_routes() { return S_cached_pass_route; }

private:
    static std::vector<PassRoute> S_cached_pass_route;  //!< routes of the latest search

    static UpdateStamp S_last_calc_stamp;  //!< model state of the last best-pass search
    static bool S_last_calc_valid;        //!< that search found a route
    static Vector2D S_last_calc_target;   //!< its receive point
    static double S_last_calc_speed;      //!< its first speed
    static int S_last_calc_receiver;      //!< its receiver's uniform number
};

}  // namespace vorn

#endif
