// Decoders of the one-value blocks: offside line "o", defense line "d", wait request "w",
// pass request "h", stamina "s", recovery "r" and dribble target "D".
#ifndef VORN_COMMON_OFFSIDE_LINE_MESSAGE_PARSER_H
#define VORN_COMMON_OFFSIDE_LINE_MESSAGE_PARSER_H

#include <vorn/common/say_message_parser.h>

#include <memory>

namespace vorn {

class OffsideLineMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit OffsideLineMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'o'.
    static char sheader() { return 'o'; }
    /// Returns the block length, 2.
    static int slength() { return 2; }

    /// Returns 'o'.
    char header() const override { return sheader(); }
    /// Decodes the offside line x in [10, 52]; 0, -1 or 2.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class DefenseLineMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit DefenseLineMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'd'.
    static char sheader() { return 'd'; }
    /// Returns the block length, 2.
    static int slength() { return 2; }

    /// Returns 'd'.
    char header() const override { return sheader(); }
    /// Decodes the defense line x in [-52, -10]; 0, -1 or 2.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class WaitRequestMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit WaitRequestMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'w'.
    static char sheader() { return 'w'; }
    /// Returns the block length, 1.
    static int slength() { return 1; }

    /// Returns 'w'.
    char header() const override { return sheader(); }
    /// Stores a wait request; 0, -1 or 1.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class PassRequestMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit PassRequestMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'h'.
    static char sheader() { return 'h'; }
    /// Returns the block length, 4.
    static int slength() { return 4; }

    /// Returns 'h'.
    char header() const override { return sheader(); }
    /// Decodes the requested pass point; 0, -1 or 4.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class StaminaMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit StaminaMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 's'.
    static char sheader() { return 's'; }
    /// Returns the block length, 2.
    static int slength() { return 2; }

    /// Returns 's'.
    char header() const override { return sheader(); }
    /// Decodes the sender's stamina rate in [0, 1]; 0, -1 or 2.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class RecoveryMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit RecoveryMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'r'.
    static char sheader() { return 'r'; }
    /// Returns the block length, 2.
    static int slength() { return 2; }

    /// Returns 'r'.
    char header() const override { return sheader(); }
    /// Decodes the sender's recovery rate in [0, 1]; 0, -1 or 2.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class DribbleMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit DribbleMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'D'.
    static char sheader() { return 'D'; }
    /// Returns the block length, 4.
    static int slength() { return 4; }

    /// Returns 'D'.
    char header() const override { return sheader(); }
    /// Decodes the dribble target and queue count; an x digit above 210 gives -1; 0, -1 or 4.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

} // namespace vorn

#endif
