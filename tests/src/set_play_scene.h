#ifndef VORN_TESTS_SRC_SET_PLAY_SCENE_H
#define VORN_TESTS_SRC_SET_PLAY_SCENE_H

// A scene for the set-play behaviours: the action fixture plus the set play's clock (when the
// referee began it, the decision's time, the clock standing still, the set-play count, the
// see of this cycle) and the score.

#include "support/action_test_fixture.h"
#include "support/world_model_access.h"

#include <vorn/common/game_time.h>
#include <vorn/util/game_mode.h>

#include <string>

namespace vorn_test {

struct SetPlayClock {
    long start = 100;    //!< cycle at which the referee began the set play
    long real = 10;      //!< cycles since then
    long stopped = 0;    //!< stopped-clock count of the decision's time
    long count = 20;     //!< the world model's set-play count
    bool see_now = true; //!< a see message arrived this cycle
};

class SetPlayScene : public ActionTestFixture {
protected:
    /// Call after update(): the play mode words began at clock.start, the decision runs
    /// clock.real cycles later, with the given score (ours first, agent on the left).
    void setSetPlay(const std::string& words, const SetPlayClock& clock, const int ours = 0,
                    const int theirs = 0)
    {
        vorn::WorldModel& wm = const_cast<vorn::WorldModel&>(world());
        const vorn::GameTime start(clock.start, 0);
        // a new set play even when the scene before held one of the same kind
        vorn::GameMode play_on;
        ASSERT_TRUE(play_on.update("play_on", start));
        wm.updateGameMode(play_on, start);
        vorn::GameMode mode;
        if (ours > 0) {
            mode.update("goal_l_" + std::to_string(ours), start);
        }
        if (theirs > 0) {
            mode.update("goal_r_" + std::to_string(theirs), start);
        }
        ASSERT_TRUE(mode.update(words, start)) << words;
        wm.updateGameMode(mode, start);
        const vorn::GameTime now(clock.start + clock.real, clock.stopped);
        vorn::WorldModelTestAccess::setTime(wm, now);
        vorn::WorldModelTestAccess::setSetplayCount(wm, clock.count);
        vorn::WorldModelTestAccess::setSeeTime(
            wm, clock.see_now ? now : vorn::GameTime(now.cycle() - 1, 0));
    }

    vorn::AudioMemory& audio()
    {
        return vorn::WorldModelTestAccess::audioMemory(const_cast<vorn::WorldModel&>(world()));
    }
};

}  // namespace vorn_test

#endif
