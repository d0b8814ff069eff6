// A teammate's say text decoded block by block into the audio memory, the way a hear message's
// text is read. Input: one byte for the sender's number (also out of range), one for the
// direction, then the text.

#include "fuzz_support.h"

#include <vorn/common/audio_memory.h>
#include <vorn/common/game_time.h>
#include <vorn/common/goalie_message_parser.h>
#include <vorn/common/offside_line_message_parser.h>
#include <vorn/common/player_message_parser.h>
#include <vorn/common/say_message_parser.h>
#include <vorn/common/self_message_parser.h>

#include <memory>
#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

// Splits the input into sender, direction and text. It then walks the text, handing the current
// position to each parser in list order until one of them consumes something.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both header bytes are needed before any text can follow, so a shorter input is dropped.
    if (size < 2) {
        return 0;
    }
    // For example, byte 101 gives sender 1 and byte 0 gives -100.
    const int sender = static_cast<int>(data[0]) - 100;  // -100..155, 1..11 the real ones
    // The direction moves in 2-degree steps: byte 0 gives -255.0, byte 128 gives 1.0 and byte 255
    // gives 255.0. This deliberately runs past ±180.
    const double dir = static_cast<double>(data[1]) * 2.0 - 255.0;
    const std::string text = vorn::fuzz::asText(data + 2, size - 2);

    // Every parser writes into this one shared memory. A block decoded by one parser can therefore
    // leave state that a later block sees, and printDebug at the end covers all of it.
    auto memory = std::make_shared<vorn::AudioMemory>();
    std::vector<std::unique_ptr<vorn::SayMessageParser>> parsers;
    parsers.emplace_back(new vorn::BallMessageParser(memory));
    parsers.emplace_back(new vorn::PassMessageParser(memory));
    parsers.emplace_back(new vorn::InterceptMessageParser(memory));
    parsers.emplace_back(new vorn::GoalieMessageParser(memory));
    parsers.emplace_back(new vorn::GoalieAndPlayerMessageParser(memory));
    parsers.emplace_back(new vorn::BallGoalieMessageParser(memory));
    parsers.emplace_back(new vorn::BallPlayerMessageParser(memory));
    parsers.emplace_back(new vorn::OffsideLineMessageParser(memory));
    parsers.emplace_back(new vorn::DefenseLineMessageParser(memory));
    parsers.emplace_back(new vorn::WaitRequestMessageParser(memory));
    parsers.emplace_back(new vorn::PassRequestMessageParser(memory));
    parsers.emplace_back(new vorn::StaminaMessageParser(memory));
    parsers.emplace_back(new vorn::RecoveryMessageParser(memory));
    parsers.emplace_back(new vorn::DribbleMessageParser(memory));
    parsers.emplace_back(new vorn::OnePlayerMessageParser(memory));
    parsers.emplace_back(new vorn::TwoPlayerMessageParser(memory));
    parsers.emplace_back(new vorn::ThreePlayerMessageParser(memory));
    parsers.emplace_back(new vorn::SelfMessageParser(memory));
    parsers.emplace_back(new vorn::TeammateMessageParser(memory));
    parsers.emplace_back(new vorn::OpponentMessageParser(memory));

    // Every block in this input is recorded at the same fixed time.
    const vorn::GameTime now(30, 0);
    const char* p = text.c_str();
    while (*p != '\0') {
        int used = 0;
        for (const auto& parser : parsers) {
            // The first parser to return nonzero wins, so list order decides which parser takes a
            // prefix that several of them would accept.
            used = parser->parse(sender, dir, p, now);
            if (used != 0) {
                break;
            }
        }
        // A zero means no parser matched and a negative means a parser rejected the block. Either
        // way the walk ends, which also keeps it from looping at a position where nothing is
        // consumed.
        if (used <= 0) {
            break;
        }
        p += used;
    }
    std::ostringstream out;
    memory->printDebug(out);
    return 0;
}
