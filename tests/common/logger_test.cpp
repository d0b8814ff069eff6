/*
 * Tests Logger, which turns text and drawing calls into lines of the form "cycle level kind
 * fields". Records go into a buffer shared by every logger in the process, and a flush writes them
 * to the logger's file. A fixture opens a logger on a temporary file at time (120, 0) and empties
 * the shared buffer before and after each test, since leftover records would otherwise land in
 * another test's file. The tests cover each record format and level filtering by bitmask. They
 * also cover the need for both a time and an open file, the cutting of long text, the size at
 * which text records flush by themselves, and open, close, reopen and destruction.
 */
#include <vorn/common/logger.h>

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/geom/sector_2d.h>
#include <vorn/geom/triangle_2d.h>
#include <vorn/geom/vector_2d.h>

#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace {

using vorn::AngleDeg;
using vorn::Logger;
using vorn::Vector2D;
using vorn_test::TempFile;

// A logger writing to a temporary file at game time (120, 0). The record buffer is shared
// by every logger of the process, so each test starts by emptying it.
class LoggerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means no temporary file could be made, so the test stops before opening an
        // empty name.
        ASSERT_FALSE(M_file.path().empty());
        // Emptied before open, so records left in the shared buffer by an earlier logger cannot be
        // flushed into this file.
        M_logger.clear();
        // Each record takes its cycle from this time, which is why the expected lines start with
        // "120".
        M_time.assign(120, 0);
        M_logger.open(M_file.path());
        ASSERT_TRUE(M_logger.isOpen());
    }

    // Emptied again so the next test, whose logger shares the buffer, starts with nothing pending.
    void TearDown() override { M_logger.clear(); }

    // Flushes the logger and returns everything in its file.
    std::string written()
    {
        // Records wait in the shared buffer, so the file holds them only after this flush.
        M_logger.flush();
        return M_file.contents();
    }

    TempFile M_file;
    // The logger keeps a pointer to this time and reads it at each record. Being declared before
    // M_logger, it is destroyed after it.
    vorn::GameTime M_time;
    Logger M_logger;
};

}  // namespace

TEST_F(LoggerTest, RecordFormats)
{
    // Each case adds one record and gives the exact line it must append to the file.
    struct Case {
        const char* name;
        std::function<void(Logger&)> add;
        const char* line;
    };
    // Levels print as their bit values, e.g. TEAM as 131072 and LEVEL_ANY as -1. Numbers print
    // with four decimals, an upper-case kind letter marks a filled shape, and no name leaves a
    // blank before the newline. Red, green and blue values become a "#rrggbb" name, so 255, 0, 128
    // gives "#ff0080". The arc start AngleDeg(270) is written as -90.
    const Case cases[] = {
        {"text", [](Logger& l) { l.addText(Logger::TEAM, "hold"); }, "120 131072 M hold\n"},
        {"formatted text",
         [](Logger& l) { l.addText(Logger::SYSTEM, "x=%d s=%s %.2f", 3, "ab", 1.5); },
         "120 1 M x=3 s=ab 1.50\n"},
        {"text at any level", [](Logger& l) { l.addText(Logger::LEVEL_ANY, "any"); },
         "120 -1 M any\n"},
        {"text at the sign bit", [](Logger& l) { l.addText(Logger::LEVEL_32, "top"); },
         "120 -2147483648 M top\n"},
        {"text keeps its own newline", [](Logger& l) { l.addText(Logger::SYSTEM, "a\nb"); },
         "120 1 M a\nb\n"},
        {"point, name", [](Logger& l) { l.addPoint(Logger::WORLD, 1.0, -2.5, "#ff0000"); },
         "120 4 p 1.0000 -2.5000 #ff0000\n"},
        {"point, no name", [](Logger& l) { l.addPoint(Logger::WORLD, 1.23456, -0.00001); },
         "120 4 p 1.2346 -0.0000 \n"},
        {"point, rgb", [](Logger& l) { l.addPoint(Logger::WORLD, 1.0, -2.5, 255, 0, 128); },
         "120 4 p 1.0000 -2.5000 #ff0080\n"},
        {"point vector, name", [](Logger& l) { l.addPoint(Logger::WORLD, Vector2D(3, 4), "red"); },
         "120 4 p 3.0000 4.0000 red\n"},
        {"point vector, rgb",
         [](Logger& l) { l.addPoint(Logger::WORLD, Vector2D(3, 4), 1, 2, 3); },
         "120 4 p 3.0000 4.0000 #010203\n"},
        {"line, no name", [](Logger& l) { l.addLine(Logger::ACTION, 0.0, 0.0, 10.0, 5.0); },
         "120 8 l 0.0000 0.0000 10.0000 5.0000 \n"},
        {"line, rgb", [](Logger& l) { l.addLine(Logger::ACTION, 0.0, 0.0, 10.0, 5.0, 0, 15, 16); },
         "120 8 l 0.0000 0.0000 10.0000 5.0000 #000f10\n"},
        {"line vectors, name",
         [](Logger& l) { l.addLine(Logger::ACTION, Vector2D(-1, 2), Vector2D(3, -4), "#0000ff"); },
         "120 8 l -1.0000 2.0000 3.0000 -4.0000 #0000ff\n"},
        {"line vectors, rgb",
         [](Logger& l) { l.addLine(Logger::ACTION, Vector2D(-1, 2), Vector2D(3, -4), 170, 187, 204); },
         "120 8 l -1.0000 2.0000 3.0000 -4.0000 #aabbcc\n"},
        {"arc, name",
         [](Logger& l) { l.addArc(Logger::KICK, 1.0, 2.0, 3.0, AngleDeg(-45.0), 90.0, "red"); },
         "120 32 a 1.0000 2.0000 3.0000 -45.0000 90.0000 red\n"},
        {"arc, rgb, start normalised",
         [](Logger& l) { l.addArc(Logger::KICK, 1.0, 2.0, 3.0, AngleDeg(270.0), 45.5, 0, 0, 0); },
         "120 32 a 1.0000 2.0000 3.0000 -90.0000 45.5000 #000000\n"},
        {"arc vector, no name",
         [](Logger& l) { l.addArc(Logger::KICK, Vector2D(1, 2), 3.0, AngleDeg(10.0), 20.0); },
         "120 32 a 1.0000 2.0000 3.0000 10.0000 20.0000 \n"},
        {"arc vector, rgb",
         [](Logger& l) { l.addArc(Logger::KICK, Vector2D(1, 2), 3.0, AngleDeg(10.0), 20.0, 255, 255, 255); },
         "120 32 a 1.0000 2.0000 3.0000 10.0000 20.0000 #ffffff\n"},
        {"circle, filled, name",
         [](Logger& l) { l.addCircle(Logger::ROLE, 1.0, -2.0, 0.5, "#0000ff", true); },
         "120 32768 C 1.0000 -2.0000 0.5000 #0000ff\n"},
        {"circle, unfilled, no name", [](Logger& l) { l.addCircle(Logger::ROLE, 1.0, -2.0, 0.5); },
         "120 32768 c 1.0000 -2.0000 0.5000 \n"},
        {"circle, rgb",
         [](Logger& l) { l.addCircle(Logger::ROLE, 1.0, -2.0, 0.5, 10, 11, 12); },
         "120 32768 c 1.0000 -2.0000 0.5000 #0a0b0c\n"},
        {"circle vector, filled, rgb",
         [](Logger& l) { l.addCircle(Logger::ROLE, Vector2D(0, 0), 9.15, 255, 0, 0, true); },
         "120 32768 C 0.0000 0.0000 9.1500 #ff0000\n"},
        {"circle vector, name",
         [](Logger& l) { l.addCircle(Logger::ROLE, Vector2D(0, 0), 9.15, "green"); },
         "120 32768 c 0.0000 0.0000 9.1500 green\n"},
        {"triangle, unfilled, name",
         [](Logger& l) { l.addTriangle(Logger::PASS, 0.0, 0.0, 4.0, 0.0, 0.0, 3.0, "blue"); },
         "120 256 t 0.0000 0.0000 4.0000 0.0000 0.0000 3.0000 blue\n"},
        {"triangle, filled, rgb",
         [](Logger& l) { l.addTriangle(Logger::PASS, 0.0, 0.0, 4.0, 0.0, 0.0, 3.0, 0, 128, 0, true); },
         "120 256 T 0.0000 0.0000 4.0000 0.0000 0.0000 3.0000 #008000\n"},
        {"triangle vectors, filled, no name",
         [](Logger& l) {
             // The null name is passed so the filled flag can follow it, and it is written like no
             // name.
             l.addTriangle(Logger::PASS, Vector2D(1, 1), Vector2D(2, 1), Vector2D(1, 2), nullptr, true);
         },
         "120 256 T 1.0000 1.0000 2.0000 1.0000 1.0000 2.0000 \n"},
        {"triangle vectors, rgb",
         [](Logger& l) { l.addTriangle(Logger::PASS, Vector2D(1, 1), Vector2D(2, 1), Vector2D(1, 2), 1, 1, 1); },
         "120 256 t 1.0000 1.0000 2.0000 1.0000 1.0000 2.0000 #010101\n"},
        {"rectangle, filled, name",
         [](Logger& l) { l.addRect(Logger::MARK, -52.5, -34.0, 105.0, 68.0, "white", true); },
         "120 8192 R -52.5000 -34.0000 105.0000 68.0000 white\n"},
        {"rectangle, unfilled, no name",
         [](Logger& l) { l.addRect(Logger::MARK, -52.5, -34.0, 105.0, 68.0); },
         "120 8192 r -52.5000 -34.0000 105.0000 68.0000 \n"},
        {"rectangle, rgb",
         [](Logger& l) { l.addRect(Logger::MARK, 0.0, 0.0, 1.0, 2.0, 0, 0, 255); },
         "120 8192 r 0.0000 0.0000 1.0000 2.0000 #0000ff\n"},
        {"sector, filled, rgb",
         [](Logger& l) {
             l.addSector(Logger::SENSOR, 0.0, 0.0, 1.0, 3.0, AngleDeg(30.0), 60.0, 0, 255, 0, true);
         },
         "120 2 S 0.0000 0.0000 1.0000 3.0000 30.0000 60.0000 #00ff00\n"},
        {"sector, unfilled, no name",
         [](Logger& l) { l.addSector(Logger::SENSOR, 0.0, 0.0, 1.0, 3.0, AngleDeg(30.0), 60.0); },
         "120 2 s 0.0000 0.0000 1.0000 3.0000 30.0000 60.0000 \n"},
        {"sector vector, name",
         [](Logger& l) {
             l.addSector(Logger::SENSOR, Vector2D(5, -5), 0.0, 2.5, AngleDeg(-170.0), 20.0, "red");
         },
         "120 2 s 5.0000 -5.0000 0.0000 2.5000 -170.0000 20.0000 red\n"},
        {"sector vector, filled, rgb",
         [](Logger& l) {
             l.addSector(Logger::SENSOR, Vector2D(5, -5), 0.0, 2.5, AngleDeg(-170.0), 20.0, 16, 32, 48, true);
         },
         "120 2 S 5.0000 -5.0000 0.0000 2.5000 -170.0000 20.0000 #102030\n"},
        {"circle area, filled, name",
         [](Logger& l) { l.addCircle(Logger::ROLE, vorn::Circle2D(Vector2D(1, -2), 0.5), "#0000ff", true); },
         "120 32768 C 1.0000 -2.0000 0.5000 #0000ff\n"},
        {"circle area, rgb",
         [](Logger& l) { l.addCircle(Logger::ROLE, vorn::Circle2D(Vector2D(1, -2), 0.5), 0, 0, 255); },
         "120 32768 c 1.0000 -2.0000 0.5000 #0000ff\n"},
        {"triangle area, corners in order, no name",
         [](Logger& l) {
             l.addTriangle(Logger::PASS, vorn::Triangle2D(Vector2D(0, 0), Vector2D(4, 0), Vector2D(0, 3)));
         },
         "120 256 t 0.0000 0.0000 4.0000 0.0000 0.0000 3.0000 \n"},
        {"triangle area, filled, rgb",
         [](Logger& l) {
             // The corners are written in the order given, here the reverse of the case above, not
             // sorted.
             l.addTriangle(Logger::PASS, vorn::Triangle2D(Vector2D(0, 3), Vector2D(4, 0), Vector2D(0, 0)),
                           255, 255, 0, true);
         },
         "120 256 T 0.0000 3.0000 4.0000 0.0000 0.0000 0.0000 #ffff00\n"},
        {"rectangle area from two corners, filled, name: top-left, length, width",
         [](Logger& l) {
             // Two corners (10, 5) and (-2, -1) are written as the least corner (-2, -1) with
             // length 10 - (-2) = 12 and width 5 - (-1) = 6.
             l.addRect(Logger::MARK, vorn::Rect2D(Vector2D(10, 5), Vector2D(-2, -1)), "red", true);
         },
         "120 8192 R -2.0000 -1.0000 12.0000 6.0000 red\n"},
        {"rectangle area, rgb",
         [](Logger& l) { l.addRect(Logger::MARK, vorn::Rect2D(-52.5, -34.0, 105.0, 68.0), 255, 255, 255); },
         "120 8192 r -52.5000 -34.0000 105.0000 68.0000 #ffffff\n"},
        {"sector area, filled, name: span from left start to right end",
         [](Logger& l) {
             // A sector area is written with its left angle and the span to its right angle: -170
             // - 170 = -340, plus 360 gives 20.
             l.addSector(Logger::SENSOR,
                         vorn::Sector2D(Vector2D(1, 2), 0.5, 3.0, AngleDeg(170.0), AngleDeg(-170.0)),
                         "red", true);
         },
         "120 2 S 1.0000 2.0000 0.5000 3.0000 170.0000 20.0000 red\n"},
        {"sector area, rgb: the long way round",
         [](Logger& l) {
             // 0 to -90 gives -90 + 360 = 270, so the span runs the long way round.
             l.addSector(Logger::SENSOR,
                         vorn::Sector2D(Vector2D(1, 2), 0.5, 3.0, AngleDeg(0.0), AngleDeg(-90.0)),
                         255, 0, 0);
         },
         "120 2 s 1.0000 2.0000 0.5000 3.0000 0.0000 270.0000 #ff0000\n"},
        {"sector area, equal angles make a whole ring",
         [](Logger& l) {
             // Equal angles give a difference of 0, which is written as a whole ring of 360.
             l.addSector(Logger::SENSOR,
                         vorn::Sector2D(Vector2D(0, 0), 0.0, 1.0, AngleDeg(30.0), AngleDeg(30.0)));
         },
         "120 2 s 0.0000 0.0000 0.0000 1.0000 30.0000 360.0000 \n"},
        {"message, name",
         [](Logger& l) { l.addMessage(Logger::SYSTEM, 1.5, 2.0, "hello world", "blue"); },
         "120 1 m 1.5000 2.0000 (c blue) hello world\n"},
        {"message, no name", [](Logger& l) { l.addMessage(Logger::SYSTEM, 1.5, 2.0, "hello"); },
         "120 1 m 1.5000 2.0000 hello\n"},
        {"message, rgb",
         [](Logger& l) { l.addMessage(Logger::SYSTEM, 1.5, 2.0, "msg", 255, 0, 128); },
         "120 1 m 1.5000 2.0000 (c #ff0080) msg\n"},
        {"message vector, name",
         [](Logger& l) { l.addMessage(Logger::SYSTEM, Vector2D(-3, 0), "7", "#000000"); },
         "120 1 m -3.0000 0.0000 (c #000000) 7\n"},
        {"message vector, rgb",
         [](Logger& l) { l.addMessage(Logger::SYSTEM, Vector2D(-3, 0), "7", 0, 0, 1); },
         "120 1 m -3.0000 0.0000 (c #000001) 7\n"},
        {"message, null text", [](Logger& l) { l.addMessage(Logger::SYSTEM, 0.0, 0.0, nullptr); },
         "120 1 m 0.0000 0.0000 \n"},
    };

    // With all levels on, every case is written, and each case compares only the bytes added since
    // the previous flush.
    M_logger.setLogFlag(&M_time, Logger::LEVEL_ANY, true);
    std::string before;
    for (const Case& c : cases) {
        c.add(M_logger);
        const std::string after = written();
        // The file only grows between cases, so the new record is the tail after the earlier
        // contents.
        ASSERT_GE(after.size(), before.size()) << c.name;
        EXPECT_EQ(after.substr(before.size()), c.line) << c.name;
        before = after;
    }
}

TEST_F(LoggerTest, WritesOnlyEnabledLevels)
{
    // A record is written when its level shares at least one bit with those enabled, so LEVEL_ANY
    // (all bits) passes and LEVEL_00 (no bits) never does.
    M_logger.setLogFlag(&M_time, Logger::SYSTEM | Logger::TEAM, true);
    struct Case {
        int32_t level;
        bool written;
    };
    const Case cases[] = {
        {Logger::SYSTEM, true},
        {Logger::TEAM, true},
        {Logger::SENSOR, false},
        {Logger::ACTION_CHAIN, false},
        {Logger::LEVEL_00, false},
        {Logger::LEVEL_ANY, true},
        {Logger::SENSOR | Logger::TEAM, true},  // one common bit is enough
        {Logger::SENSOR | Logger::WORLD, false},
        {Logger::LEVEL_32, false},
    };
    std::string expected;
    for (const Case& c : cases) {
        EXPECT_EQ(M_logger.isEnabled(c.level), c.written) << c.level;
        // A text, a shape and a message are added per level to show that filtering applies to
        // every kind of record.
        M_logger.addText(c.level, "text %d", c.level);
        M_logger.addPoint(c.level, 1.0, 2.0);
        M_logger.addMessage(c.level, 1.0, 2.0, "m", 1, 2, 3);
        if (c.written) {
            const std::string lv = std::to_string(c.level);
            // The level is printed as the signed value passed, e.g. SENSOR | TEAM as 2 + 131072 =
            // 131074.
            expected += "120 " + lv + " M text " + lv + "\n";
            expected += "120 " + lv + " p 1.0000 2.0000 \n";
            expected += "120 " + lv + " m 1.0000 2.0000 (c #010203) m\n";
        }
    }

    // disabling removes only the given bits
    M_logger.setLogFlag(&M_time, Logger::SYSTEM, false);
    EXPECT_FALSE(M_logger.isEnabled(Logger::SYSTEM));
    EXPECT_TRUE(M_logger.isEnabled(Logger::TEAM));
    M_logger.addText(Logger::SYSTEM, "off");
    M_logger.addText(Logger::TEAM, "on");
    expected += "120 131072 M on\n";

    EXPECT_EQ(written(), expected);
}

TEST_F(LoggerTest, NothingBeforeATimeIsSet)
{
    // The time pointer is taken on every call, even one that disables levels.
    M_logger.setLogFlag(nullptr, Logger::TEAM, true);
    // Enabling does not need a time, so the level reads as on, but the records below are dropped
    // for want of a time.
    EXPECT_TRUE(M_logger.isEnabled(Logger::TEAM));
    M_logger.addText(Logger::TEAM, "no time");
    M_logger.addCircle(Logger::TEAM, 0.0, 0.0, 1.0);
    M_logger.addPlainText(Logger::TEAM, "no time");
    EXPECT_EQ(written(), "");

    // Although this call turns SYSTEM off, it also sets the time pointer, after which TEAM records
    // are written.
    M_logger.setLogFlag(&M_time, Logger::SYSTEM, false);
    M_logger.addText(Logger::TEAM, "timed");
    EXPECT_EQ(written(), "120 131072 M timed\n");

    // Passing nullptr removes the time again, so later records are dropped even though this call
    // enables a level.
    M_logger.setLogFlag(nullptr, Logger::LEVEL_00, true);
    M_logger.addText(Logger::TEAM, "time taken away");
    EXPECT_EQ(written(), "120 131072 M timed\n");
}

TEST_F(LoggerTest, NothingWithoutAFile)
{
    TempFile other;
    Logger closed;  // never opened
    // Levels and time are both set, so only the missing file keeps these records out.
    closed.setLogFlag(&M_time, Logger::LEVEL_ANY, true);
    EXPECT_FALSE(closed.isOpen());
    EXPECT_TRUE(closed.isEnabled(Logger::SYSTEM));
    closed.addText(Logger::SYSTEM, "dropped");
    closed.addPlainText(Logger::SYSTEM, "dropped");
    closed.addLine(Logger::SYSTEM, 0.0, 0.0, 1.0, 1.0, "red");

    // nothing reached the shared buffer: a logger with a file flushes nothing
    M_logger.setLogFlag(&M_time, Logger::LEVEL_ANY, true);
    EXPECT_EQ(written(), "");

    // a file that cannot be opened leaves the logger without one
    Logger failed;
    // The directory in this path does not exist, so the open fails.
    failed.open(M_file.path() + ".missing-dir/debug.log");
    EXPECT_FALSE(failed.isOpen());
    failed.setLogFlag(&M_time, Logger::LEVEL_ANY, true);
    failed.addText(Logger::SYSTEM, "dropped");
    EXPECT_EQ(written(), "");
}

TEST_F(LoggerTest, CycleIsTakenWhenTheRecordIsAdded)
{
    M_logger.setLogFlag(&M_time, Logger::SYSTEM, true);
    // The time is read through the pointer at each add, so each record carries the cycle current
    // at its call; the change to -1 comes after the last add and appears nowhere.
    M_time.assign(10, 0);
    M_logger.addText(Logger::SYSTEM, "a");
    M_time.assign(10, 3);  // the stopped part is not written
    M_logger.addPoint(Logger::SYSTEM, 0.0, 0.0);
    M_time.assign(11, 0);
    M_logger.addText(Logger::SYSTEM, "b");
    M_time.assign(-1, 0);
    EXPECT_EQ(written(), "10 1 M a\n10 1 p 0.0000 0.0000 \n11 1 M b\n");
}

TEST_F(LoggerTest, LongTextIsCut)
{
    M_logger.setLogFlag(&M_time, Logger::SYSTEM, true);
    const std::string text(3000, 'x');
    // Text is cut to 2047 characters, so with the "120 1 M " head and the newline such a record is
    // 8 + 2047 + 1 bytes.
    const std::string cut = "120 1 M " + std::string(2047, 'x') + "\n";

    M_logger.addText(Logger::SYSTEM, "%s", text.c_str());
    EXPECT_EQ(written(), cut);

    // Both plain-text overloads cut long text just as formatted text is cut.
    M_logger.addPlainText(Logger::SYSTEM, text);
    EXPECT_EQ(written(), cut + cut);
    M_logger.addPlainText(Logger::SYSTEM, text.c_str());
    EXPECT_EQ(written(), cut + cut + cut);

    // the 2047 characters fit whole
    M_logger.addPlainText(Logger::SYSTEM, text.substr(0, 2047));
    EXPECT_EQ(written(), cut + cut + cut + cut);
}

TEST_F(LoggerTest, PlainTextIsWrittenVerbatim)
{
    M_logger.setLogFlag(&M_time, Logger::SYSTEM, true);
    // text as it could arrive from a teammate or the server
    const char* foreign = "(hear 120 self \"100% %s %n %x\")";
    // Plain text is not used as a format, so percent signs and conversions are written as they
    // are.
    M_logger.addPlainText(Logger::SYSTEM, foreign);
    M_logger.addPlainText(Logger::SYSTEM, std::string("%d%%"));
    // A null pointer, an empty string and a null format each give an empty text record.
    M_logger.addPlainText(Logger::SYSTEM, static_cast<const char*>(nullptr));
    M_logger.addPlainText(Logger::SYSTEM, std::string());
    M_logger.addText(Logger::SYSTEM, nullptr);
    EXPECT_EQ(written(),
              "120 1 M (hear 120 self \"100% %s %n %x\")\n"
              "120 1 M %d%%\n"
              "120 1 M \n"
              "120 1 M \n"
              "120 1 M \n");
}

TEST_F(LoggerTest, TextRecordsFlushPastTheThreshold)
{
    // Eleven records of 2047 characters take 11 * (8 + 2047 + 1) = 22616 bytes with the head
    // "120 1 M " and the newline; a last text of n characters adds n + 9 bytes.
    struct Case {
        std::size_t last_text;
        std::size_t buffered;
        bool flushed;
    };
    // With 1951 the total is 22616 + 1960 = 24576, which stays buffered; with 1952 it is 24577,
    // which is written as soon as the last text is added.
    const Case cases[] = {
        {1951, 24576, false},  // exactly at the threshold
        {1952, 24577, true},   // one byte beyond
    };
    for (const Case& c : cases) {
        // Reopening truncates the file and clear empties the buffer, so each case starts with
        // nothing on disk and nothing pending.
        M_logger.open(M_file.path());  // start from an empty file
        M_logger.clear();
        M_logger.setLogFlag(&M_time, Logger::SYSTEM, true);
        for (int i = 0; i < 11; ++i) {
            M_logger.addPlainText(Logger::SYSTEM, std::string(2047, 'a'));
        }
        M_logger.addPlainText(Logger::SYSTEM, std::string(c.last_text, 'b'));
        // Read without a flush, so a non-empty file means that the add itself flushed.
        const std::size_t on_disk = M_file.contents().size();
        EXPECT_EQ(on_disk, c.flushed ? c.buffered : 0u) << c.last_text;

        // nothing is left in the buffer after a flush of its own
        M_logger.addText(Logger::SYSTEM, "end");
        // "120 1 M end\n" adds 12 bytes. A total of exactly the earlier bytes plus 12 means
        // flushed records were not written twice, and in the unflushed case the 24576 pending
        // bytes come out with it.
        EXPECT_EQ(written().size(), c.buffered + 12) << c.last_text;
    }
}

TEST_F(LoggerTest, ShapeRecordsNeverFlushByThemselves)
{
    M_logger.setLogFlag(&M_time, Logger::SYSTEM, true);
    const std::string line = "120 1 c 10.0000 -20.0000 1.5000 #0000ff\n";
    const int count = 2000;  // far beyond the text threshold
    for (int i = 0; i < count; ++i) {
        M_logger.addCircle(Logger::SYSTEM, 10.0, -20.0, 1.5, "#0000ff");
        M_logger.addMessage(Logger::SYSTEM, 0.0, 0.0, "m");
    }
    // However many shape and message records pile up, none reaches the file until flush is called.
    EXPECT_EQ(M_file.contents(), "");
    const std::string all = written();
    // Each pair is a 40-byte circle line and a 24-byte message line, so 2000 pairs buffer 128000
    // bytes, well past the 24576 at which text flushes.
    EXPECT_EQ(all.size(), count * (line.size() + std::string("120 1 m 0.0000 0.0000 m\n").size()));
    EXPECT_EQ(all.substr(0, line.size()), line);
}

TEST_F(LoggerTest, ClearAndFlush)
{
    M_logger.setLogFlag(&M_time, Logger::SYSTEM, true);
    M_logger.addText(Logger::SYSTEM, "dropped by clear");
    // Records not yet flushed are dropped.
    M_logger.clear();
    M_logger.addText(Logger::SYSTEM, "kept");
    EXPECT_EQ(written(), "120 1 M kept\n");

    // a second flush writes nothing more
    EXPECT_EQ(written(), "120 1 M kept\n");

    // the buffer is shared: a flush by a logger without a file empties it
    M_logger.addText(Logger::SYSTEM, "dropped by the other flush");
    Logger no_file;
    // Flushing a logger that has no file empties the shared buffer without writing anywhere.
    no_file.flush();
    EXPECT_EQ(written(), "120 1 M kept\n");
}

TEST_F(LoggerTest, OpenTruncatesAndReopenFinishesTheFirstFile)
{
    {
        // Leftover content lets the test see that open truncates the file.
        std::ofstream old(M_file.path(), std::ios::trunc);
        old << "left over from an earlier run\n";
    }
    M_logger.open(M_file.path());
    ASSERT_TRUE(M_logger.isOpen());
    EXPECT_EQ(M_file.contents(), "");

    M_logger.setLogFlag(&M_time, Logger::SYSTEM, true);
    M_logger.addText(Logger::SYSTEM, "first");

    TempFile second;
    // Opening the second file first writes what was buffered for M_file, as its contents below
    // show.
    M_logger.open(second.path());
    ASSERT_TRUE(M_logger.isOpen());
    M_logger.addText(Logger::SYSTEM, "second");
    M_logger.flush();
    EXPECT_EQ(second.contents(), "120 1 M second\n");
    EXPECT_EQ(M_file.contents(), "120 1 M first\n");
}

TEST_F(LoggerTest, CloseFlushesAndLaterRecordsAreDropped)
{
    M_logger.setLogFlag(&M_time, Logger::SYSTEM, true);
    M_logger.addText(Logger::SYSTEM, "before");
    // Closing flushes pending records to the file, while the enabled levels are kept.
    M_logger.close();
    EXPECT_FALSE(M_logger.isOpen());
    EXPECT_EQ(M_file.contents(), "120 1 M before\n");
    EXPECT_TRUE(M_logger.isEnabled(Logger::SYSTEM));  // the levels stay

    // Dropped, since the logger no longer has a file.
    M_logger.addText(Logger::SYSTEM, "after");
    M_logger.close();  // a second close is harmless
    EXPECT_EQ(written(), "120 1 M before\n");

    // The logger opens again as before.
    M_logger.open(M_file.path());
    ASSERT_TRUE(M_logger.isOpen());
    // After reopening, only new records are written, because the earlier ones were flushed before
    // the close and the open truncated the file.
    M_logger.addText(Logger::SYSTEM, "again");
    EXPECT_EQ(written(), "120 1 M again\n");
}

TEST(Logger, DestructionFlushesAndCloses)
{
    TempFile file;
    ASSERT_FALSE(file.path().empty());
    const vorn::GameTime time(7, 0);
    {
        Logger logger;
        // Emptied by hand because this test does not use the fixture, yet shares the process-wide
        // buffer.
        logger.clear();
        logger.open(file.path());
        ASSERT_TRUE(logger.isOpen());
        logger.setLogFlag(&time, Logger::PLAN, true);
        logger.addLine(Logger::PLAN, 1.0, 1.0, 2.0, 2.0, "red");
        // Nothing is on disk yet; the logger's destruction at the end of this scope writes the
        // line.
        EXPECT_EQ(file.contents(), "");
    }
    EXPECT_EQ(file.contents(), "7 65536 l 1.0000 1.0000 2.0000 2.0000 red\n");
}

TEST(Logger, SectorSpan)
{
    struct Case {
        double left, right, span;
    };
    const Case cases[] = {
        {0.0, 90.0, 90.0},
        {0.0, -90.0, 270.0},
        {170.0, -170.0, 20.0},
        {-170.0, 170.0, 340.0},
        {0.0, 180.0, 180.0},
        {30.0, 30.0, 360.0},
        {90.0, 0.0, 270.0},
        {-45.0, 45.0, 90.0},
    };
    for (const Case& c : cases) {
        // The span is right minus left brought into (0, 360]: -170 - 170 = -340 becomes 20, 45 -
        // (-45) = 90 is kept, and equal angles give 360, never 0.
        EXPECT_DOUBLE_EQ(Logger::sector_span(AngleDeg(c.left), AngleDeg(c.right)), c.span)
            << "(" << c.left << ", " << c.right << ")";
    }
}

TEST(Logger, LevelBits)
{
    struct Case {
        int32_t level;
        int64_t value;
    };
    // Each named level is a single bit from 1 to 1048576, and LEVEL_nn is bit nn - 1 with LEVEL_00
    // as no bit. LEVEL_32 is the sign bit, and LEVEL_ANY has all bits set, hence -1.
    const Case cases[] = {
        {Logger::SYSTEM, 1},          {Logger::SENSOR, 2},
        {Logger::WORLD, 4},           {Logger::ACTION, 8},
        {Logger::INTERCEPT, 16},      {Logger::KICK, 32},
        {Logger::HOLD, 64},           {Logger::DRIBBLE, 128},
        {Logger::PASS, 256},          {Logger::CROSS, 512},
        {Logger::SHOOT, 1024},        {Logger::CLEAR, 2048},
        {Logger::BLOCK, 4096},        {Logger::MARK, 8192},
        {Logger::POSITIONING, 16384}, {Logger::ROLE, 32768},
        {Logger::PLAN, 65536},        {Logger::TEAM, 131072},
        {Logger::COMMUNICATION, 262144}, {Logger::ANALYZER, 524288},
        {Logger::ACTION_CHAIN, 1048576}, {Logger::LEVEL_00, 0},
        {Logger::LEVEL_01, 1},        {Logger::LEVEL_21, 1048576},
        {Logger::LEVEL_31, 1073741824}, {Logger::LEVEL_32, -2147483648LL},
        {Logger::LEVEL_ANY, -1},
    };
    for (const Case& c : cases) {
        // Widened to 64 bits so that the sign-bit value -2147483648 compares exactly.
        EXPECT_EQ(static_cast<int64_t>(c.level), c.value);
    }
}

TEST(Logger, GlobalLoggerStartsIdle)
{
    // The process-wide dlog starts with no file and no level enabled.
    EXPECT_FALSE(vorn::dlog.isOpen());
    EXPECT_FALSE(vorn::dlog.isEnabled(Logger::LEVEL_ANY));
}
