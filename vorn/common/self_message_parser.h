// Decoders of the one-player blocks with a body direction: self "S", teammate "T", opponent "O".
#ifndef VORN_COMMON_SELF_MESSAGE_PARSER_H
#define VORN_COMMON_SELF_MESSAGE_PARSER_H

#include <vorn/common/say_message_parser.h>

#include <memory>

namespace vorn {

class SelfMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit SelfMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'S'.
    static char sheader() { return 'S'; }
    /// Returns the block length, 5.
    static int slength() { return 5; }

    /// Returns 'S'.
    char header() const override { return sheader(); }
    /// Decodes the sender's own position, body and stamina, filed under the sender; 0, -1 or 5.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class TeammateMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit TeammateMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'T'.
    static char sheader() { return 'T'; }
    /// Returns the block length, 5.
    static int slength() { return 5; }

    /// Returns 'T'.
    char header() const override { return sheader(); }
    /// Decodes one teammate's number, position and body; 0, -1 or 5.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class OpponentMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit OpponentMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'O'.
    static char sheader() { return 'O'; }
    /// Returns the block length, 5.
    static int slength() { return 5; }

    /// Returns 'O'.
    char header() const override { return sheader(); }
    /// Decodes one opponent's number, position and body, filed as number + 11; 0, -1 or 5.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

} // namespace vorn

#endif
