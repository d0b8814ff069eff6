/*
 * Registers twenty say-message block parsers on an audio sensor in one call, all built from the
 * same shared audio memory, so whatever any of them decodes lands in one memory object. Tests call
 * register_all_say_parsers once on a fresh sensor before feeding it messages. The function is
 * inline, so the header can be included in several test files.
 */
#ifndef VORN_TESTS_SUPPORT_ALL_SAY_PARSERS_H
#define VORN_TESTS_SUPPORT_ALL_SAY_PARSERS_H

#include <vorn/common/audio_memory.h>
#include <vorn/common/goalie_message_parser.h>
#include <vorn/common/offside_line_message_parser.h>
#include <vorn/common/player_message_parser.h>
#include <vorn/common/say_message_parser.h>
#include <vorn/common/self_message_parser.h>
#include <vorn/player/audio_sensor.h>

#include <memory>

namespace vorn_test {

/// Registers every say-message block parser with sensor, all writing into memory.
inline void register_all_say_parsers(vorn::AudioSensor& sensor,
                                     const std::shared_ptr<vorn::AudioMemory>& memory)
{
    // Each parser is built from a copy of the same shared pointer. The memory therefore stays
    // alive while any parser holds it, and all decoded blocks are written to one place the test
    // can read.
    sensor.addParser(std::make_shared<vorn::BallMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::PassMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::InterceptMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::GoalieMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::GoalieAndPlayerMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::BallGoalieMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::BallPlayerMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::SelfMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::TeammateMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::OpponentMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::OnePlayerMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::TwoPlayerMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::ThreePlayerMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::OffsideLineMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::DefenseLineMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::WaitRequestMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::PassRequestMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::StaminaMessageParser>(memory));
    sensor.addParser(std::make_shared<vorn::RecoveryMessageParser>(memory));
    // Registering the same set twice on one sensor would add each parser type a second time; call
    // this once per sensor.
    sensor.addParser(std::make_shared<vorn::DribbleMessageParser>(memory));
}

}  // namespace vorn_test

#endif
