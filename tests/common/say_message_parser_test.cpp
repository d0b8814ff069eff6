/*
 * Checks that twenty say-message parsers, each built on a fresh shared AudioMemory, keep one
 * contract, driven by the kinds() table. A well-formed block returns its length and writes the
 * memory. A different header or empty text returns 0. A truncated block or a payload character
 * from the test's foreign set returns -1. In the 0 and -1 cases the memory stays as created.
 */
#include <vorn/common/goalie_message_parser.h>
#include <vorn/common/offside_line_message_parser.h>
#include <vorn/common/player_message_parser.h>
#include <vorn/common/say_message_parser.h>
#include <vorn/common/self_message_parser.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vorn::AudioMemory;
using vorn::GameTime;
using vorn::SayMessageParser;

using Factory = std::function<std::unique_ptr<SayMessageParser>(std::shared_ptr<AudioMemory>)>;

// Wraps a concrete parser type as a Factory so the table can hold different parser types in one
// vector; the memory pointer is moved into the constructor.
template <typename P>
Factory make()
{
    return [](std::shared_ptr<AudioMemory> memory) { return std::make_unique<P>(std::move(memory)); };
}

// length must equal the size of valid, which TwentyDistinctHeaders checks, and is the count parse
// must return for that block.
struct Kind {
    Factory factory;
    char header;
    int length;
    const char* valid; // a well-formed block of this kind
};

// One well-formed block per kind, as the builders write them.
const std::vector<Kind>& kinds()
{
    // Built once on the first call and then shared by every test.
    static const std::vector<Kind> s_kinds = {
        { make<vorn::BallMessageParser>(), 'b', 6, "bz pkQ" },
        { make<vorn::PassMessageParser>(), 'p', 10, "pcnPfz pkQ" },
        { make<vorn::InterceptMessageParser>(), 'i', 3, "i7c" },
        { make<vorn::GoalieMessageParser>(), 'g', 5, "gU(xp" },
        { make<vorn::GoalieAndPlayerMessageParser>(), 'e', 8, "eAV>gvGl" },
        { make<vorn::BallGoalieMessageParser>(), 'G', 10, "GApffV/Pto" },
        { make<vorn::BallPlayerMessageParser>(), 'B', 10, "Bz pkQIdnR" },
        { make<vorn::SelfMessageParser>(), 'S', 5, "SAKfu" },
        { make<vorn::TeammateMessageParser>(), 'T', 5, "T(3(x" },
        { make<vorn::OpponentMessageParser>(), 'O', 5, "O(3(x" },
        { make<vorn::OnePlayerMessageParser>(), 'P', 4, "Pf2Z" },
        { make<vorn::TwoPlayerMessageParser>(), 'Q', 7, "Qe?p?2L" },
        { make<vorn::ThreePlayerMessageParser>(), 'R', 10, "R000zDE5Od" },
        { make<vorn::OffsideLineMessageParser>(), 'o', 2, "oA" },
        { make<vorn::DefenseLineMessageParser>(), 'd', 2, "d0" },
        { make<vorn::WaitRequestMessageParser>(), 'w', 1, "w" },
        { make<vorn::PassRequestMessageParser>(), 'h', 4, "hLVG" },
        { make<vorn::StaminaMessageParser>(), 's', 2, "sA" },
        { make<vorn::RecoveryMessageParser>(), 'r', 2, "rA" },
        { make<vorn::DribbleMessageParser>(), 'D', 4, "Dqe?" },
    };
    return s_kinds;
}

// Treats a time of GameTime(-1, 0) with an empty player record as the never-written state, which
// OtherHeaderGivesZero expects right after construction.
bool untouched(const AudioMemory& memory)
{
    return memory.time() == GameTime(-1, 0) && memory.playerRecord().empty();
}

// Parses text with a fresh memory; returns the result and whether the memory stayed empty.
int parseFresh(const Kind& kind, const std::string& text, bool* memory_untouched)
{
    auto memory = std::make_shared<AudioMemory>();
    std::unique_ptr<SayMessageParser> parser = kind.factory(memory);
    // Anything the parser writes to stderr during parse is captured and discarded.
    testing::internal::CaptureStderr();
    const int result = parser->parse(7, 0.0, text.c_str(), GameTime(30, 0));
    testing::internal::GetCapturedStderr();
    *memory_untouched = untouched(*memory);
    return result;
}

TEST(SayMessageParser, TwentyDistinctHeaders)
{
    std::string headers;
    for (const Kind& kind : kinds()) {
        auto parser = kind.factory(std::make_shared<AudioMemory>());
        EXPECT_EQ(parser->header(), kind.header);
        EXPECT_EQ(static_cast<int>(std::string(kind.valid).size()), kind.length);
        // Searched before appending, so a repeated header fails here and the message names it.
        EXPECT_EQ(headers.find(kind.header), std::string::npos) << kind.header;
        headers += kind.header;
    }
    EXPECT_EQ(headers.size(), 20u);
}

TEST(SayMessageParser, WellFormedBlockConsumesItsLengthAndStores)
{
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.valid);
        bool unchanged = true;
        // Followed by another block: only this block is consumed.
        EXPECT_EQ(parseFresh(kind, std::string(kind.valid) + "i7c", &unchanged), kind.length);
        EXPECT_FALSE(unchanged);
    }
}

TEST(SayMessageParser, OtherHeaderGivesZero)
{
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.header);
        std::string other = kind.valid;
        // Uses 'x', or 'y' for a header 'x', so the text always has a header other than this
        // parser's; 0 means the block is not this kind, unlike the -1 refusal.
        other[0] = (kind.header == 'x' ? 'y' : 'x');
        bool unchanged = false;
        EXPECT_EQ(parseFresh(kind, other, &unchanged), 0);
        EXPECT_TRUE(unchanged);
        EXPECT_EQ(parseFresh(kind, "", &unchanged), 0);
        EXPECT_TRUE(unchanged);
    }
}

TEST(SayMessageParser, TruncatedBlockIsRefused)
{
    for (const Kind& kind : kinds()) {
        // Only the wait request, with length 1, is skipped, since it has no shorter prefix.
        if (kind.length < 2) {
            continue; // a lone header is a whole wait request
        }
        // Tries every proper prefix: for "bz pkQ" of length 6, cuts 1 to 5 give "b" through "bz
        // pk".
        for (int cut = 1; cut < kind.length; ++cut) {
            SCOPED_TRACE(std::string(kind.valid, static_cast<std::size_t>(cut)));
            bool unchanged = false;
            EXPECT_EQ(parseFresh(kind, std::string(kind.valid, static_cast<std::size_t>(cut)), &unchanged), -1);
            EXPECT_TRUE(unchanged);
        }
    }
}

TEST(SayMessageParser, CharacterOutsideTheAlphabetIsRefused)
{
    for (const Kind& kind : kinds()) {
        if (kind.length < 2) {
            continue;
        }
        // A foreign character in each payload position.
        for (int pos = 1; pos < kind.length; ++pos) {
            // Position 0 is never replaced, so the header still matches and any refusal has to
            // come from the payload check.
            for (const char bad : { '"', '!', '\x7f' }) {
                std::string text = kind.valid;
                text[static_cast<std::size_t>(pos)] = bad;
                SCOPED_TRACE(text);
                bool unchanged = false;
                EXPECT_EQ(parseFresh(kind, text, &unchanged), -1);
                EXPECT_TRUE(unchanged);
            }
        }
    }
}

} // namespace
