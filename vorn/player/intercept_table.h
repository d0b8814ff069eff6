#ifndef VORN_PLAYER_INTERCEPT_TABLE_H
#define VORN_PLAYER_INTERCEPT_TABLE_H

// Once per game time: the ball's free roll over the next cycles, the agent's ways to reach it
// (sorted candidates), the reach cycles of the two fastest teammates, our goalie and the two
// fastest opponents, and afterwards what teammates heard report about interceptors.
//
// Reads the world model: time, play mode, the agent, the ball, the two sides, the kickable
// flags and the players sorted by distance from the ball and from the agent. The player
// pointers it hands out point into the world model; the model empties the table at each of its
// update entry points, and the table is computed again once the model's update id changes,
// also within one game time.

#include <vorn/common/game_time.h>
#include <vorn/common/types.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/intercept_info.h>
#include <vorn/player/player_object.h>
#include <vorn/util/game_mode.h>

#include <cstddef>
#include <vector>

namespace vorn {

class BallObject;
class SelfObject;
class WorldModel;

class InterceptTable {
public:
    /// Longest ball prediction and longest horizon of the agent's prediction.
    static constexpr std::size_t MAX_CYCLE = 30;

    /// What one update reads of the world model. update() takes it from the owning world
    /// model; the player lists must stay alive until the next update (the heard reports
    /// search them).
    struct Input {
        GameTime time;                             //!< the current game time
        unsigned long update_id = 0;               //!< the model's update id
        GameMode::Type game_mode = GameMode::BeforeKickOff;
        const SelfObject* self = nullptr;
        const BallObject* ball = nullptr;
        SideID our_side = NEUTRAL;
        SideID last_kicker_side = NEUTRAL;
        bool exist_kickable_teammate = false;
        bool exist_kickable_opponent = false;
        const PlayerPtrCont* teammates_from_ball = nullptr;
        const PlayerPtrCont* opponents_from_ball = nullptr;  //!< opponents and unknown players
        const PlayerPtrCont* teammates_from_self = nullptr;
        const PlayerPtrCont* opponents_from_self = nullptr;  //!< opponents and unknown players
    };

private:
    const WorldModel& M_world;  //!< the owning world model
    Input M_input;              //!< what the last update read

    GameTime M_update_time;  //!< game time of the last update; (0, 0) at construction
    unsigned long M_update_id;  //!< the model's update id at the last update
    std::vector<Vector2D> M_ball_pos_cache;  //!< entry n: ball after n cycles of free roll

    int M_self_reach_cycle;
    int M_self_exhaust_reach_cycle;
    int M_teammate_reach_cycle;
    int M_second_teammate_reach_cycle;
    int M_goalie_reach_cycle;
    int M_opponent_reach_cycle;
    int M_second_opponent_reach_cycle;

    const PlayerObject* M_fastest_teammate;
    const PlayerObject* M_second_teammate;
    const PlayerObject* M_fastest_opponent;
    const PlayerObject* M_second_opponent;

    std::vector<InterceptInfo> M_self_cache;  //!< the agent's candidates, sorted

public:
    /// Binds the table to its world model, with every result reset.
    explicit InterceptTable(const WorldModel& world);

    InterceptTable(const InterceptTable&) = delete;
    InterceptTable& operator=(const InterceptTable&) = delete;

    /// Recomputes everything from the world model, at most once per game time and update id
    /// of the model.
    void update();

    /// Recomputes everything from input, at most once per input.time and input.update_id.
    void update(const Input& input);

    /// Merges a teammate's report that teammate unum reaches the ball in cycle cycles.
    void hearTeammate(const int unum, const int cycle);

    /// Merges a teammate's report that opponent unum reaches the ball in cycle cycles.
    void hearOpponent(const int unum, const int cycle);

    /// Returns the game time of the last update.
    const GameTime& updateTime() const { return M_update_time; }
    /// Returns the predicted ball positions (entry 0 = now).
    const std::vector<Vector2D>& ballPosCache() const { return M_ball_pos_cache; }

    int selfReachCycle() const { return M_self_reach_cycle; }
    int selfExhaustReachCycle() const { return M_self_exhaust_reach_cycle; }
    int teammateReachCycle() const { return M_teammate_reach_cycle; }
    int secondTeammateReachCycle() const { return M_second_teammate_reach_cycle; }
    int goalieReachCycle() const { return M_goalie_reach_cycle; }
    int opponentReachCycle() const { return M_opponent_reach_cycle; }
    int secondOpponentReachCycle() const { return M_second_opponent_reach_cycle; }

    const PlayerObject* fastestTeammate() const { return M_fastest_teammate; }
    const PlayerObject* secondTeammate() const { return M_second_teammate; }
    const PlayerObject* fastestOpponent() const { return M_fastest_opponent; }
    const PlayerObject* secondOpponent() const { return M_second_opponent; }

    /// Returns the agent's candidates, sorted by InterceptInfo::Cmp.
    const std::vector<InterceptInfo>& selfCache() const { return M_self_cache; }

    /// Resets every result (reach cycles 1000, no players, empty caches); the update time
    /// stays.
    void clear();

private:
    void createBallCache();
    void predictSelf();
    void predictTeammate();
    void predictOpponent();
};

}  // namespace vorn

#endif
