#ifndef VORN_PLAYER_INTERCEPT_TABLE_H
#define VORN_PLAYER_INTERCEPT_TABLE_H

// Predicted cycles in which the agent, the fastest teammates and the fastest opponents reach
// the ball, recomputed at most once per game time from the owning world model.

#include <vorn/common/game_time.h>

namespace vorn {

class WorldModel;

class InterceptTable {
private:
    const WorldModel& M_world;  //!< the owning world model
    GameTime M_update_time;     //!< game time of the last update(); (0, 0) at construction

public:
    /// Binds the table to its world model.
    explicit InterceptTable(const WorldModel& world);

    InterceptTable(const InterceptTable&) = delete;
    InterceptTable& operator=(const InterceptTable&) = delete;

    /// Recomputes the predictions once per game time of the world model.
    void update();

    /// Forgets every prediction.
    void clear();
};

}  // namespace vorn

#endif
