// Decoders of the blocks with one, two or three player positions: "P", "Q", "R".
#ifndef VORN_COMMON_PLAYER_MESSAGE_PARSER_H
#define VORN_COMMON_PLAYER_MESSAGE_PARSER_H

#include <vorn/common/say_message_parser.h>

#include <memory>

namespace vorn {

class OnePlayerMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit OnePlayerMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'P'.
    static char sheader() { return 'P'; }
    /// Returns the block length, 4.
    static int slength() { return 4; }

    /// Returns 'P'.
    char header() const override { return sheader(); }
    /// Decodes one player number (1..22) and position; 0, -1 or 4.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class TwoPlayerMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit TwoPlayerMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'Q'.
    static char sheader() { return 'Q'; }
    /// Returns the block length, 7.
    static int slength() { return 7; }

    /// Returns 'Q'.
    char header() const override { return sheader(); }
    /// Decodes two player numbers and positions, stored in block order; 0, -1 or 7.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class ThreePlayerMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit ThreePlayerMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'R'.
    static char sheader() { return 'R'; }
    /// Returns the block length, 10.
    static int slength() { return 10; }

    /// Returns 'R'.
    char header() const override { return sheader(); }
    /// Decodes three player numbers and positions, stored in block order; 0, -1 or 10.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

} // namespace vorn

#endif
