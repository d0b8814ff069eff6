#ifndef VORN_TESTS_SUPPORT_SAID_BLOCKS_H
#define VORN_TESTS_SUPPORT_SAID_BLOCKS_H

// Reads the say-message blocks queued on an agent's effector the way a teammate meets them:
// the header characters, the text the effector would write, and what every block parser of
// a listener decodes from that text.

#include <vorn/common/audio_memory.h>
#include <vorn/common/game_time.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/audio_sensor.h>

#include "support/all_say_parsers.h"

#include <memory>
#include <string>

namespace vorn_test {

/// The header characters of the queued blocks, in order ("" when nothing is queued).
inline std::string said_headers(const vorn::ActionEffector& effector)
{
    std::string h;
    for (const auto& block : effector.sayMessageCont()) {
        h += block->header();
    }
    return h;
}

/// The say text the effector would send: every block written in order; a block its writer
/// refuses is left out, as the effector does, and counted in *refused when given.
inline std::string said_text(const vorn::ActionEffector& effector, int* refused = nullptr)
{
    std::string text;
    int bad = 0;
    for (const auto& block : effector.sayMessageCont()) {
        if (!block->toStr(text)) {
            ++bad;
        }
    }
    if (refused) {
        *refused = bad;
    }
    return text;
}

/// What a teammate decodes at time t from the say text of our player speaker.
inline std::shared_ptr<vorn::AudioMemory> heard_from_teammate(const std::string& text,
                                                              const int speaker,
                                                              const vorn::GameTime& t)
{
    auto memory = std::make_shared<vorn::AudioMemory>();
    vorn::AudioSensor sensor;
    register_all_say_parsers(sensor, memory);
    const std::string msg = "(hear " + std::to_string(t.cycle()) + " -30 our "
                            + std::to_string(speaker) + " \"" + text + "\")";
    sensor.parsePlayerMessage(msg.c_str(), t);
    return memory;
}

}  // namespace vorn_test

#endif
