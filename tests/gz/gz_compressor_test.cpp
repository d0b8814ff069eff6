/*
 * Round-trips messages through GZCompressor and GZDecompressor. Each compressed message is
 * expected to be a self-contained zlib segment ending in the sync-flush marker, and decompressing
 * it replaces whatever the output string held. Other tests pin how compression levels above 9
 * behave, refusal of negative sizes, recovery after malformed input, and the MAX_OUTPUT cap on
 * inflated size, including the decompressor's buffer not growing after a refused message.
 */
#include <vorn/gz/gz_compressor.h>
#include <vorn/gz/gz_decompressor.h>

#include "support/fixture_lines.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> server_messages()
{
    return vorn_test::fixture_lines("common/server_messages.txt");
}

// Every message is its own segment: a zlib header first, the sync-flush marker last.
void expect_own_segment(const std::string& z)
{
    // Two header bytes plus the four-byte marker.
    ASSERT_GE(z.size(), 6u);
    EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78);
    EXPECT_EQ(z.substr(z.size() - 4), std::string("\x00\x00\xff\xff", 4));
}

}  // namespace

TEST(GZCompressor, MessagesRoundTripOneByOne)
{
    std::vector<std::string> messages = server_messages();
    ASSERT_EQ(messages.size(), 4u);
    // Start small so that the 3676-byte server_param outgrows the first output buffers, and
    // carry the sender's NUL as the client does.
    messages.insert(messages.begin(), std::string("(think)\0", 8));
    messages.push_back(std::string());
    messages.push_back(std::string(20000, 'q'));

    vorn::GZCompressor compressor(6);
    vorn::GZDecompressor decompressor;
    std::vector<std::string> packed;
    for (const std::string& m : messages) {
        std::string z;
        const int status = compressor.compress(m.data(), static_cast<int>(m.size()), z);
        // Every successful compress is expected to report Z_BUF_ERROR, so callers must not treat
        // that status as a failure.
        EXPECT_EQ(status, Z_BUF_ERROR);
        expect_own_segment(z);
        packed.push_back(z);

        // Preloaded text shows that decompress replaces the output rather than appending to it.
        std::string text("left over");
        EXPECT_TRUE(vorn::GZDecompressor::isClean(
            decompressor.decompress(z.data(), static_cast<int>(z.size()), text)));
        EXPECT_EQ(text, m);
    }

    // Each segment stands alone: a fresh decompressor takes them in reverse order.
    vorn::GZDecompressor other;
    // `i-- > 0` counts down to index 0 without unsigned wrap-around. Decoding out of order shows
    // that no segment depends on the one before it.
    for (size_t i = packed.size(); i-- > 0;) {
        std::string text;
        other.decompress(packed[i].data(), static_cast<int>(packed[i].size()), text);
        EXPECT_EQ(text, messages[i]) << "message " << i;
    }
}

TEST(GZCompressor, LevelAboveNineIsNineAndZeroOnlyStores)
{
    const std::string msg = server_messages().at(1);
    std::string z12, z9, z1, z0;
    vorn::GZCompressor(12).compress(msg.data(), static_cast<int>(msg.size()), z12);
    vorn::GZCompressor(9).compress(msg.data(), static_cast<int>(msg.size()), z9);
    vorn::GZCompressor(1).compress(msg.data(), static_cast<int>(msg.size()), z1);
    vorn::GZCompressor(0).compress(msg.data(), static_cast<int>(msg.size()), z0);

    // Level 12 must give bytes identical to level 9.
    EXPECT_EQ(z12, z9);
    EXPECT_NE(z9, z1);
    // Stored blocks carry the text verbatim and are longer than it.
    EXPECT_NE(z0.find(msg), std::string::npos);
    EXPECT_GT(z0.size(), msg.size());
    EXPECT_LT(z9.size(), msg.size() / 2);

    vorn::GZCompressor changed(1);
    // setLevel clamps the same way and reports Z_OK.
    EXPECT_EQ(changed.setLevel(15), Z_OK);
    std::string z_changed;
    changed.compress(msg.data(), static_cast<int>(msg.size()), z_changed);
    EXPECT_EQ(z_changed, z9);
}

TEST(GZDecompressor, BadInputIsRefusedAndTheNextMessageStillDecodes)
{
    const std::string msg = server_messages().at(3);
    std::string good;
    vorn::GZCompressor(6).compress(msg.data(), static_cast<int>(msg.size()), good);
    ASSERT_GT(good.size(), 20u);

    std::string bad_header = good;
    bad_header[0] = '\x01';  // not the deflate method
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        // First, so that the output buffer is sized by an empty message and has to grow.
        {"nothing", std::string()},
        {"not zlib at all", "(see 12 ((b) 1 2))"},
        {"broken header", bad_header},
        {"cut in the middle", good.substr(0, good.size() / 2)},
    };

    vorn::GZDecompressor decompressor;
    for (const auto& c : cases) {
        std::string text("left over");
        const int status =
            decompressor.decompress(c.bytes.data(), static_cast<int>(c.bytes.size()), text);
        EXPECT_FALSE(vorn::GZDecompressor::isClean(status)) << c.what << " status " << status;
        // A refused input leaves the output empty.
        EXPECT_EQ(text, "") << c.what;

        // The same decompressor must decode a good message after each failure, so a failure cannot
        // leave the stream stuck.
        decompressor.decompress(good.data(), static_cast<int>(good.size()), text);
        EXPECT_EQ(text, msg) << "after " << c.what;
    }
}

TEST(GZCompressor, NegativeSizeIsRefused)
{
    vorn::GZCompressor compressor(6);
    vorn::GZDecompressor decompressor;
    std::string out("x");
    // A negative size is refused before any work, and the output is emptied.
    EXPECT_EQ(compressor.compress("abc", -1, out), Z_STREAM_ERROR);
    EXPECT_EQ(out, "");
    out = "x";
    EXPECT_EQ(decompressor.decompress("abc", -1, out), Z_STREAM_ERROR);
    EXPECT_EQ(out, "");
}

TEST(GZDecompressor, OutputBeyondTheLimitIsRefusedAndTheBufferShrinksBack)
{
    const std::string msg = server_messages().at(3);
    std::string good;
    vorn::GZCompressor(6).compress(msg.data(), static_cast<int>(msg.size()), good);

    // Highly repetitive texts: a few hundred bytes that inflate past the limit or up to it.
    const std::size_t limit = vorn::GZDecompressor::MAX_OUTPUT;
    ASSERT_EQ(limit, 65536u);
    const struct {
        std::size_t size;
        bool accepted;
    } cases[] = {
        {8u << 20, false},  // 8 MiB
        {limit + 1, false},
        {limit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string big(c.size, 'a');
        std::string z;
        vorn::GZCompressor(9).compress(big.data(), static_cast<int>(big.size()), z);
        ASSERT_LT(z.size(), 8192u);

        vorn::GZDecompressor decompressor;
        std::string text;
        decompressor.decompress(good.data(), static_cast<int>(good.size()), text);
        ASSERT_EQ(text, msg);
        // Capacity after a normal message, the baseline for the refused cases.
        const std::size_t held = decompressor.bufferCapacity();

        text = "left over";
        const int status = decompressor.decompress(z.data(), static_cast<int>(z.size()), text);
        EXPECT_EQ(vorn::GZDecompressor::isClean(status), c.accepted) << status;
        if (c.accepted) {
            // EXPECT_TRUE rather than EXPECT_EQ, so a failure prints only the size, not 64 KiB of
            // text.
            EXPECT_TRUE(text == big) << text.size();
        } else {
            EXPECT_EQ(text.size(), 0u);
            EXPECT_LE(decompressor.bufferCapacity(), held);
        }
        // Even an accepted message of exactly MAX_OUTPUT bytes must leave the buffer at most twice
        // the limit.
        EXPECT_LE(decompressor.bufferCapacity(), 2 * limit);

        // The next message comes through as ever.
        decompressor.decompress(good.data(), static_cast<int>(good.size()), text);
        EXPECT_EQ(text, msg);
    }
}
