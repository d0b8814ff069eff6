// Hear messages through the audio sensor with every say-message block parser registered: the
// input as a whole player, coach and trainer message, and as the text of a teammate's message.

#include "fuzz_support.h"
#include "tests/support/all_say_parsers.h"

#include <vorn/common/audio_memory.h>
#include <vorn/common/game_time.h>
#include <vorn/player/audio_sensor.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Every kept teammate message names a player; anything else is a finding.
void checkTeammates(const vorn::AudioSensor& sensor, const vorn::AudioMemory& memory)
{
    for (const vorn::HearMessage& m : sensor.teammateMessages()) {
        if (m.unum_ < 1 || 11 < m.unum_ || m.str_.empty()) {
            std::abort();
        }
    }
    for (const vorn::AudioMemory::Player& p : memory.player()) {
        if (p.sender_ < 1 || 11 < p.sender_ || p.unum_ < 1 || 22 < p.unum_) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);

    auto memory = std::make_shared<vorn::AudioMemory>();
    vorn::AudioSensor sensor;
    vorn_test::register_all_say_parsers(sensor, memory);

    const vorn::GameTime now(10, 0);
    sensor.parsePlayerMessage(text.c_str(), now);
    sensor.parseCoachMessage(text.c_str(), now);
    sensor.parseTrainerMessage(text.c_str(), now);

    // The input as what a teammate said, quoted and not, as the server relays both.
    const std::string quoted = "(hear 10 -30 our 7 \"" + std::string(text.c_str()) + "\")";
    sensor.parsePlayerMessage(quoted.c_str(), now);
    const std::string plain = "(hear 11 -30 our 7 " + std::string(text.c_str()) + ")";
    sensor.parsePlayerMessage(plain.c_str(), vorn::GameTime(11, 0));

    checkTeammates(sensor, *memory);
    return 0;
}
