// Decoders of say-message blocks: the common interface and the ball ("b"), pass ("p") and
// intercept ("i") blocks. Each decoder stores what it read in the shared audio memory.
#ifndef VORN_COMMON_SAY_MESSAGE_PARSER_H
#define VORN_COMMON_SAY_MESSAGE_PARSER_H

#include <vorn/common/audio_memory.h>
#include <vorn/common/game_time.h>

#include <memory>

namespace vorn {

class SayMessageParser {
public:
    virtual ~SayMessageParser();

    /// Returns the header character of the block kind this parser reads.
    virtual char header() const = 0;

    /// Returns 0 when msg does not start with header(), -1 when the block is short or malformed (nothing
    /// stored), else the block length after storing the decoded values at time current.
    virtual int parse(int sender, const double& dir, const char* msg, const GameTime& current) = 0;

protected:
    SayMessageParser() = default;

private:
    SayMessageParser(const SayMessageParser&) = delete;
    SayMessageParser& operator=(const SayMessageParser&) = delete;
};

class BallMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit BallMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'b'.
    static char sheader() { return 'b'; }
    /// Returns the block length, 6.
    static int slength() { return 6; }

    /// Returns 'b'.
    char header() const override { return sheader(); }
    /// Decodes the ball position and velocity; 0, -1 or 6.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class PassMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit PassMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'p'.
    static char sheader() { return 'p'; }
    /// Returns the block length, 10.
    static int slength() { return 10; }

    /// Returns 'p'.
    char header() const override { return sheader(); }
    /// Decodes receiver (1..11 only), receive point and ball; 0, -1 or 10.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

class InterceptMessageParser : public SayMessageParser {
public:
    /// Builds a parser writing into memory, which must not be null.
    explicit InterceptMessageParser(std::shared_ptr<AudioMemory> memory);

    /// Returns 'i'.
    static char sheader() { return 'i'; }
    /// Returns the block length, 3.
    static int slength() { return 3; }

    /// Returns 'i'.
    char header() const override { return sheader(); }
    /// Decodes interceptor number (1..22) and cycle; 0, -1 or 3.
    int parse(int sender, const double& dir, const char* msg, const GameTime& current) override;

private:
    std::shared_ptr<AudioMemory> M_memory;
};

} // namespace vorn

#endif
