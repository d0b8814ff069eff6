/*
 * Tests how ViewWidth turns a width type into a cone angle from the server parameters, in normal
 * and in synchronous see mode, and how ViewWidth and ViewQuality step, print and parse.
 * ViewWidthTest changes parameters through ServerParamFixture and clears the static
 * SeeState::S_synch_see_mode flag before and after each case, because every width call reads that
 * flag. Illegal values are checked by the exact error line they write to std::cerr, which
 * isErrorLine matches. Accepted values must write nothing at all.
 */
#include <vorn/player/view_mode.h>

#include <vorn/common/server_param.h>
#include <vorn/player/see_state.h>

#include "support/server_param_fixture.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <string>

using vorn::ServerParam;
using vorn::ViewQuality;
using vorn::ViewWidth;
using vorn_test::StreamCapture;

namespace {

// Cone widths are products of a few small numbers; only rounding can separate them.
constexpr double kAngleTol = 1.0e-9;

// Every case starts from the default server parameters outside synchronous see mode and
// leaves them so.
class ViewWidthTest : public vorn_test::ServerParamFixture {
protected:
    // The base SetUp runs first, then the flag is cleared, so each case starts outside synchronous
    // mode.
    void SetUp() override
    {
        ServerParamFixture::SetUp();
        vorn::SeeState::S_synch_see_mode = false;
    }

    // Clearing the flag again keeps a case that set it from changing the widths later tests see.
    void TearDown() override
    {
        ServerParamFixture::TearDown();
        vorn::SeeState::S_synch_see_mode = false;
    }

    // pairs may hold several entries, e.g. (visible_angle 120)(simulator_step 100)(send_step 300),
    // wrapped into one server_param message.
    static void setParams(const std::string& pairs)
    {
        setServerParam("(server_param " + pairs + ")");
    }
};

// An error line is the source position directly followed by the given text, then a line end.
bool isErrorLine(const std::string& text, const std::string& message)
{
    const std::string file = "view_mode.cpp:";
    if (text.compare(0, file.size(), file) != 0) {
        return false;
    }
    std::size_t i = file.size();
    const std::size_t digits_begin = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    // At least one digit must follow the colon, and the rest must equal message plus one newline,
    // so any text before, after or on a second line fails. message carries its own leading space
    // where the output has one.
    return i > digits_begin && text.substr(i) == message + "\n";
}

// In normal mode narrow is half of visible_angle and wide is twice it; both the static width(type)
// and the member width() are checked.
TEST_F(ViewWidthTest, ConeWidthsInNormalMode)
{
    // defaults: visible_angle 90
    EXPECT_NEAR(ViewWidth::width(ViewWidth::NARROW), 45.0, kAngleTol);
    EXPECT_NEAR(ViewWidth::width(ViewWidth::NORMAL), 90.0, kAngleTol);
    EXPECT_NEAR(ViewWidth::width(ViewWidth::WIDE), 180.0, kAngleTol);

    setParams("(visible_angle 100)");
    EXPECT_NEAR(ViewWidth(ViewWidth::NARROW).width(), 50.0, kAngleTol);
    EXPECT_NEAR(ViewWidth(ViewWidth::NORMAL).width(), 100.0, kAngleTol);
    EXPECT_NEAR(ViewWidth(ViewWidth::WIDE).width(), 200.0, kAngleTol);
}

TEST_F(ViewWidthTest, ConeWidthsInSynchronousSeeMode)
{
    // With send_step/simulator_step at 1.5, the expected 60, 120 and 180 are 90, 180 and 270
    // divided by 1.5, that is visible_angle times 1, 2 and 3 over the ratio.
    vorn::SeeState::S_synch_see_mode = true;
    // defaults: visible_angle 90, simulator_step 100, send_step 150
    EXPECT_NEAR(ViewWidth::width(ViewWidth::NARROW), 60.0, kAngleTol);
    EXPECT_NEAR(ViewWidth::width(ViewWidth::NORMAL), 120.0, kAngleTol);
    EXPECT_NEAR(ViewWidth::width(ViewWidth::WIDE), 180.0, kAngleTol);

    // a ratio computed in integers would be 0 here
    setParams("(visible_angle 120)(simulator_step 100)(send_step 300)");
    // Here the ratio is 3: 120, 240 and 360 divided by 3 give 40, 80 and 120.
    EXPECT_NEAR(ViewWidth::width(ViewWidth::NARROW), 40.0, kAngleTol);
    EXPECT_NEAR(ViewWidth::width(ViewWidth::NORMAL), 80.0, kAngleTol);
    EXPECT_NEAR(ViewWidth::width(ViewWidth::WIDE), 120.0, kAngleTol);
}

// narrow is built before the flag changes, yet its width follows the flag, so width() holds no
// cached value.
TEST_F(ViewWidthTest, FlagIsReadAtEachCall)
{
    const ViewWidth narrow(ViewWidth::NARROW);
    EXPECT_NEAR(narrow.width(), 45.0, kAngleTol);
    vorn::SeeState::S_synch_see_mode = true;
    EXPECT_NEAR(narrow.width(), 60.0, kAngleTol);
}

TEST_F(ViewWidthTest, SynchronousModeWithoutSendStepKeepsTheUsualWidths)
{
    vorn::SeeState::S_synch_see_mode = true;
    // A send_step of 0 falls back to the normal-mode widths.
    setParams("(send_step 0)");
    EXPECT_NEAR(ViewWidth::width(ViewWidth::NARROW), 45.0, kAngleTol);
    EXPECT_NEAR(ViewWidth::width(ViewWidth::NORMAL), 90.0, kAngleTol);
    EXPECT_NEAR(ViewWidth::width(ViewWidth::WIDE), 180.0, kAngleTol);
}

TEST_F(ViewWidthTest, IllegalWidthGivesVisibleAngleAndOneErrorLine)
{
    for (const bool synch : {false, true}) {
        vorn::SeeState::S_synch_see_mode = synch;
        StreamCapture err(std::cerr);
        // ILLEGAL answers visible_angle, 90 by default, in both modes and writes exactly one error
        // line.
        EXPECT_NEAR(ViewWidth::width(ViewWidth::ILLEGAL), 90.0, kAngleTol);
        EXPECT_TRUE(isErrorLine(err.text(), "Unknown View Width")) << err.text();
    }
}

TEST(ViewWidth, Stepping)
{
    struct Case {
        ViewWidth::Type before;
        ViewWidth::Type after_inc;
        ViewWidth::Type after_dec;
    };
    // Stepping does not wrap: down from NARROW and up from WIDE reach ILLEGAL, up from ILLEGAL
    // stays ILLEGAL, and down from ILLEGAL gives WIDE.
    const Case cases[] = {
        {ViewWidth::NARROW, ViewWidth::NORMAL, ViewWidth::ILLEGAL},
        {ViewWidth::NORMAL, ViewWidth::WIDE, ViewWidth::NARROW},
        {ViewWidth::WIDE, ViewWidth::ILLEGAL, ViewWidth::NORMAL},
        {ViewWidth::ILLEGAL, ViewWidth::ILLEGAL, ViewWidth::WIDE},
    };
    for (const Case& c : cases) {
        ViewWidth inc(c.before);
        EXPECT_EQ((++inc).type(), c.after_inc) << c.before;
        EXPECT_EQ(inc, c.after_inc) << c.before;

        ViewWidth dec(c.before);
        EXPECT_EQ((--dec).type(), c.after_dec) << c.before;
        EXPECT_EQ(dec, c.after_dec) << c.before;

        // postfix answers the old value and leaves the new one behind
        ViewWidth post_inc(c.before);
        EXPECT_EQ(post_inc++, c.before);
        EXPECT_EQ(post_inc, c.after_inc);

        ViewWidth post_dec(c.before);
        EXPECT_EQ(post_dec--, c.before);
        EXPECT_EQ(post_dec, c.after_dec);
    }

    // WIDE goes up to ILLEGAL and back down to WIDE, so this round trip keeps the value.
    ViewWidth w(ViewWidth::WIDE);
    ++w;
    --w;
    EXPECT_EQ(w, ViewWidth::WIDE);
    EXPECT_NE(w, ViewWidth(ViewWidth::NORMAL));
}

TEST(ViewWidth, Words)
{
    EXPECT_EQ(ViewWidth(ViewWidth::NARROW).str(), "narrow");
    EXPECT_EQ(ViewWidth(ViewWidth::NORMAL).str(), "normal");
    EXPECT_EQ(ViewWidth(ViewWidth::WIDE).str(), "wide");

    StreamCapture err(std::cerr);
    // An ILLEGAL width prints as normal and logs one line.
    EXPECT_EQ(ViewWidth(ViewWidth::ILLEGAL).str(), "normal");
    EXPECT_TRUE(isErrorLine(err.text(), " unknown view width detected.")) << err.text();
}

TEST(ViewWidth, Parse)
{
    struct Case {
        const char* text;
        ViewWidth::Type type;
    };
    // Parsing compares only the start of the text with each word, so trailing text such as est or
    // " high)" is ignored.
    const Case cases[] = {
        {"narrow", ViewWidth::NARROW},     {"narrowest", ViewWidth::NARROW},
        {"normal high)", ViewWidth::NORMAL}, {"wide)", ViewWidth::WIDE},
        {"wide", ViewWidth::WIDE},
    };
    for (const Case& c : cases) {
        StreamCapture err(std::cerr);
        EXPECT_EQ(ViewWidth::parse(c.text), c.type) << c.text;
        EXPECT_EQ(err.text(), "") << c.text;
    }

    // Rejected: shorter prefixes, other case, empty text, a leading space and a quality word. Each
    // gives ILLEGAL with one error line.
    const char* const bad[] = {"nar", "Normal", "", "wid", " wide", "high"};
    for (const char* text : bad) {
        StreamCapture err(std::cerr);
        EXPECT_EQ(ViewWidth::parse(text), ViewWidth::ILLEGAL) << text;
        EXPECT_TRUE(isErrorLine(err.text(), " view width parse error")) << err.text();
    }
}

TEST(ViewQuality, WordsAndParse)
{
    EXPECT_EQ(ViewQuality(ViewQuality::HIGH).str(), "high");
    EXPECT_EQ(ViewQuality(ViewQuality::LOW).str(), "low");
    {
        StreamCapture err(std::cerr);
        // An ILLEGAL quality prints as high with one error line.
        EXPECT_EQ(ViewQuality(ViewQuality::ILLEGAL).str(), "high");
        EXPECT_TRUE(isErrorLine(err.text(), " unknown view quality detected.")) << err.text();
    }

    struct Case {
        const char* text;
        ViewQuality::Type type;
    };
    // The last case is the rest of a sense_body message after view_mode, and everything after the
    // word is ignored.
    const Case cases[] = {
        {"high", ViewQuality::HIGH},
        {"high)", ViewQuality::HIGH},
        {"low", ViewQuality::LOW},
        {"low) (stamina 8000 1 130600)", ViewQuality::LOW},
    };
    for (const Case& c : cases) {
        StreamCapture err(std::cerr);
        EXPECT_EQ(ViewQuality::parse(c.text), c.type) << c.text;
        EXPECT_EQ(err.text(), "") << c.text;
    }

    // Rejected: short prefixes, upper case, empty text and a width word, each with one error line.
    const char* const bad[] = {"lo", "HIGH", "", "hig", "normal"};
    for (const char* text : bad) {
        StreamCapture err(std::cerr);
        EXPECT_EQ(ViewQuality::parse(text), ViewQuality::ILLEGAL) << text;
        EXPECT_TRUE(isErrorLine(err.text(), " view quality parse error")) << err.text();
    }

    ViewQuality q(ViewQuality::HIGH);
    // A bare Type can be assigned and then compares equal to it.
    q = ViewQuality::LOW;
    EXPECT_EQ(q, ViewQuality::LOW);
    EXPECT_NE(q, ViewQuality(ViewQuality::HIGH));
}

}  // namespace
