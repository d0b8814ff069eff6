// Decoders of the opponent-goalie blocks "g" and "e" and of the ball blocks with a goalie "G" or a player "B".
#ifndef VORN_COMMON_GOALIE_MESSAGE_PARSER_H
#define VORN_COMMON_GOALIE_MESSAGE_PARSER_H

#include <vorn/common/say_message_parser.h>

#include <memory>

namespace vorn {

class GoalieMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit GoalieMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'g'.
    static char sheader() { return 'g'; }
    /// Returns the block length, 5.
    static int slength() { return 5; }

    /// Returns 'g'.
    char header() const override { return sheader(); }
    /// Decodes the opponent goalie position and body; 0, -1 or 5.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class GoalieAndPlayerMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit GoalieAndPlayerMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'e'.
    static char sheader() { return 'e'; }
    /// Returns the block length, 8.
    static int slength() { return 8; }

    /// Returns 'e'.
    char header() const override { return sheader(); }
    /// Decodes the opponent goalie and one player number (1..22) and position; 0, -1 or 8.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class BallGoalieMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit BallGoalieMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'G'.
    static char sheader() { return 'G'; }
    /// Returns the block length, 10.
    static int slength() { return 10; }

    /// Returns 'G'.
    char header() const override { return sheader(); }
    /// Decodes the ball position and velocity and the opponent goalie; 0, -1 or 10.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class BallPlayerMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit BallPlayerMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'B'.
    static char sheader() { return 'B'; }
    /// Returns the block length, 10.
    static int slength() { return 10; }

    /// Returns 'B'.
    char header() const override { return sheader(); }
    /// Decodes the ball position and velocity and one player with body; 0, -1 or 10.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

} // namespace vorn

#endif
