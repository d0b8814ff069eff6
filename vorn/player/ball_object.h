#ifndef VORN_PLAYER_BALL_OBJECT_H
#define VORN_PLAYER_BALL_OBJECT_H

// The agent's estimate of the ball: global position, position relative to the agent and
// velocity, each with an error and the cycles since it was observed, the last seen and heard
// values, a ghost count and the states of the last 30 decisions.
//
// Advanced once per cycle by the effector's record of the last kick and by the play mode;
// set from sees, teammates' reports, fullstate and collisions; related to the agent's final
// estimate before each decision.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>

#include <array>
#include <cstddef>

namespace vorn {

class ActionEffector;
class GameMode;
class SelfObject;

class BallObject {
public:
    /// One cycle's estimate.
    struct State {
        Vector2D pos_;          //!< global position
        Vector2D pos_error_;    //!< error of the position, per axis
        int pos_count_;         //!< cycles since the position was observed
        Vector2D rpos_;         //!< position relative to the agent
        Vector2D rpos_error_;   //!< error of the relative position
        int rpos_count_;        //!< cycles since the ball was seen
        Vector2D seen_pos_;     //!< position at the last see
        Vector2D seen_rpos_;    //!< relative position at the last see
        int seen_pos_count_;    //!< cycles since the last see of the ball
        Vector2D heard_pos_;    //!< position in the last teammate report
        int heard_pos_count_;   //!< cycles since that report
        Vector2D vel_;          //!< velocity
        Vector2D vel_error_;    //!< error of the velocity
        int vel_count_;         //!< cycles since the velocity was observed or estimated
        Vector2D seen_vel_;     //!< velocity taken from the last see
        int seen_vel_count_;    //!< count of that seen velocity
        Vector2D heard_vel_;    //!< velocity in the last teammate report
        int heard_vel_count_;   //!< cycles since that report
        int lost_count_;        //!< cycles since the ball was last set from a see or fullstate
        int ghost_count_;       //!< sees that missed the ball at its estimated place

        /// The state of a ball never observed.
        State();
    };

    /// Number of states kept in the history.
    static constexpr std::size_t MAX_RECORD = 30;

    /// The states of the last MAX_RECORD decisions, newest first; always full. A fixed ring,
    /// so adding a state never allocates.
    class StateRecord {
    private:
        std::array<State, MAX_RECORD> M_states;
        std::size_t M_head;  //!< index of the newest state

    public:
        /// MAX_RECORD initial states.
        StateRecord();

        /// Returns MAX_RECORD.
        std::size_t size() const { return MAX_RECORD; }

        /// Returns the state of i decisions ago (0 = newest); i must be below size().
        const State& operator[](const std::size_t i) const
        {
            return M_states[(M_head + i) % MAX_RECORD];
        }

        /// Returns the newest state.
        const State& front() const { return (*this)[0]; }

        /// Returns the oldest state.
        const State& back() const { return (*this)[MAX_RECORD - 1]; }

        /// Drops the oldest state and puts s first.
        void push_front(const State& s);
    };

    static constexpr int DEFAULT_POS_COUNT_THR = 10;
    static constexpr int DEFAULT_RPOS_COUNT_THR = 5;
    static constexpr int DEFAULT_VEL_COUNT_THR = 10;

    static int S_pos_count_thr;   //!< posValid(): position count below it
    static int S_rpos_count_thr;  //!< rposValid(): relative-position count below it
    static int S_vel_count_thr;   //!< velValid(): velocity count below it

private:
    State M_state;
    StateRecord M_state_record;
    double M_dist_from_self;     //!< distance from the agent, refreshed once per decision
    AngleDeg M_angle_from_self;  //!< direction of the ball seen from the agent
    Vector2D M_rpos_prev;        //!< relative position at the previous cycle

public:
    /// A ball never observed: position (0, 0) with count 1000, invalid relative positions,
    /// distance from the agent 1000, a history of 30 such states.
    BallObject();

    BallObject(const BallObject&) = delete;
    BallObject& operator=(const BallObject&) = delete;

    /// Sets the class-wide validity thresholds of position, relative-position and velocity
    /// counts.
    static void set_count_thr(const int pos_thr, const int rpos_thr, const int vel_thr);

    /// Returns the current estimate.
    const State& state() const { return M_state; }
    /// Returns the history, newest first.
    const StateRecord& stateRecord() const { return M_state_record; }
    /// Returns the distance from the agent (1000 when unknown).
    double distFromSelf() const { return M_dist_from_self; }
    /// Returns the direction of the ball seen from the agent.
    const AngleDeg& angleFromSelf() const { return M_angle_from_self; }

    const Vector2D& pos() const { return M_state.pos_; }
    const Vector2D& posError() const { return M_state.pos_error_; }
    int posCount() const { return M_state.pos_count_; }
    const Vector2D& rpos() const { return M_state.rpos_; }
    const Vector2D& rposError() const { return M_state.rpos_error_; }
    int rposCount() const { return M_state.rpos_count_; }
    /// Returns the relative position at the previous cycle.
    const Vector2D& rposPrev() const { return M_rpos_prev; }
    const Vector2D& seenPos() const { return M_state.seen_pos_; }
    int seenPosCount() const { return M_state.seen_pos_count_; }
    const Vector2D& seenRPos() const { return M_state.seen_rpos_; }
    const Vector2D& heardPos() const { return M_state.heard_pos_; }
    int heardPosCount() const { return M_state.heard_pos_count_; }
    const Vector2D& vel() const { return M_state.vel_; }
    const Vector2D& velError() const { return M_state.vel_error_; }
    int velCount() const { return M_state.vel_count_; }
    const Vector2D& seenVel() const { return M_state.seen_vel_; }
    int seenVelCount() const { return M_state.seen_vel_count_; }
    const Vector2D& heardVel() const { return M_state.heard_vel_; }
    int heardVelCount() const { return M_state.heard_vel_count_; }
    int lostCount() const { return M_state.lost_count_; }
    int ghostCount() const { return M_state.ghost_count_; }

    /// Returns true while the position count is below its threshold.
    bool posValid() const { return M_state.pos_count_ < S_pos_count_thr; }
    /// Returns true while the relative-position count is below its threshold.
    bool rposValid() const { return M_state.rpos_count_ < S_rpos_count_thr; }
    /// Returns true while the velocity count is below its threshold.
    bool velValid() const { return M_state.vel_count_ < S_vel_count_thr; }

    /// Advances one cycle: the last kick's acceleration, then the play mode's rule for the
    /// position, then the move and the decay.
    void update(const ActionEffector& effector, const GameMode& game_mode,
                const GameTime& current);

    /// updatePos, then updateOnlyVel.
    void updateAll(const Vector2D& pos, const Vector2D& pos_err, const int pos_count,
                   const Vector2D& rpos, const Vector2D& rpos_err, const Vector2D& vel,
                   const Vector2D& vel_err, const int vel_count);

    /// Sets position, error and count (also as seen position with count 0), the relative
    /// position, and clears the lost and ghost counts.
    void updatePos(const Vector2D& pos, const Vector2D& pos_err, const int pos_count,
                   const Vector2D& rpos, const Vector2D& rpos_err);

    /// Sets the relative position and its error (count 0, also as seen relative position).
    void updateOnlyRelativePos(const Vector2D& rpos, const Vector2D& rpos_err);

    /// Sets the velocity, its error and count (also as seen velocity with that count).
    void updateOnlyVel(const Vector2D& vel, const Vector2D& vel_err, const int vel_count);

    /// Sets position, relative position and velocity with their counts; errors and seen
    /// values stay.
    void updateByCollision(const Vector2D& pos, const int pos_count, const Vector2D& rpos,
                           const int rpos_count, const Vector2D& vel, const int vel_count);

    /// Sets everything but the heard values from the exact state.
    void updateByFullstate(const Vector2D& pos, const Vector2D& vel, const Vector2D& self_pos);

    /// Merges a teammate's report, sent by a player sender_to_ball_dist from the ball; an
    /// invalid heard_vel means no velocity was heard.
    void updateByHear(const ActionEffector& effector, const double sender_to_ball_dist,
                      const Vector2D& heard_pos, const Vector2D& heard_vel);

    /// The ball was not seen where it should have been: the first time it becomes a ghost,
    /// each further time it is lost.
    void setGhost(const GameTime& time);

    /// An opponent controls the ball: its velocity becomes 0 and moves into the error.
    void setOpponentControlEffect();

    /// Relates the ball to the agent's final estimate of this cycle.
    void updateSelfRelated(const SelfObject& self);

    /// Puts the current state first in the history, dropping the oldest.
    void updateRecord();

    /// Returns the state of n decisions ago (0 = newest), null beyond the history.
    const State* getState(const int n) const;

    /// Returns the displacement of n cycles without a kick.
    Vector2D inertiaTravel(const int n) const;
    /// Returns the position after n cycles without a kick.
    Vector2D inertiaPoint(const int n) const { return pos() + inertiaTravel(n); }
    /// Returns where the ball comes to rest.
    Vector2D inertiaFinalPoint() const;

    /// Returns the cycles (real) a ball of first_speed needs to cover distance; 0 for a
    /// distance of at most 1e-10, -1 when it never gets there or the input is unusable.
    static double calc_travel_step(const double& distance, const double& first_speed);

private:
    /// Takes a teammate's report as the estimate.
    void takeHeard(const Vector2D& heard_pos, const Vector2D& heard_vel, const bool use_vel);
};

}  // namespace vorn

#endif
