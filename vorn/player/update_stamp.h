#ifndef VORN_PLAYER_UPDATE_STAMP_H
#define VORN_PLAYER_UPDATE_STAMP_H

// Which state of which world model a cache was computed from: the model's game time and its
// update id. A cache keyed by it is computed again after every update of the model, also
// within one game time (a see after a decision, a second decision in a cycle), so that it
// never hands out players that the update deleted or results from before the update.

#include <vorn/common/game_time.h>
#include <vorn/player/world_model.h>

namespace vorn {

class UpdateStamp {
private:
    GameTime M_time;
    unsigned long M_update_id;

public:
    /// A stamp that matches no model.
    UpdateStamp()
        : M_time(-1, 0),
          M_update_id(0)
    {
    }

    /// The present state of wm.
    explicit UpdateStamp(const WorldModel& wm)
        : M_time(wm.time()),
          M_update_id(wm.updateId())
    {
    }

    const GameTime& time() const { return M_time; }
    unsigned long updateId() const { return M_update_id; }

    bool operator==(const UpdateStamp& other) const
    {
        return M_update_id == other.M_update_id && M_time == other.M_time;
    }
    bool operator!=(const UpdateStamp& other) const { return !(*this == other); }
};

}  // namespace vorn

#endif
