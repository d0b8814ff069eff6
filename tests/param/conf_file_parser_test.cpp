/*
 * Tests vorn::ConfFileParser reading a temporary file and assigning its values to a ParamMap's
 * variables. Each line holds a name, a separator from the delimiter set given to the constructor
 * or whitespace, and a value of which only the first word counts. Comment lines, unknown names and
 * short names are skipped without a report. A refused value is reported on stderr with its line
 * and recorded in refusedOptionNames, without making parse return false. Further cases cover the
 * namespace prefix, files that cannot be opened or read, and the MAX_INPUT_FILE_BYTES cap.
 */
#include <vorn/param/conf_file_parser.h>

#include <vorn/param/param_map.h>
#include <vorn/util/file_text.h>

#include "support/stream_capture.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vorn_test::StreamCapture;
using vorn_test::TempFile;

// goalie is registered as a BoolSwitch and debug as a plain bool, so the tests can show that one
// is set by its bare name and the other needs a word.
struct Options {
    int port = 6000;
    bool goalie = false;
    bool debug = false;
    double ratio = 0.5;
    std::string team_name = "vorn";
    vorn::ParamMap group{"Player options"};

    Options()
    {
        group.add()("port", "p", &port, "")("goalie", "g", vorn::BoolSwitch(&goalie), "")(
            "debug", "d", &debug, "")("ratio", "", &ratio, "")("team_name", "t", &team_name,
                                                                "");
    }
};

// The file text, the port expected after parsing, and the exact stderr text.
struct LineCase {
    const char* text;
    int port;
    const char* errors;
    bool port_refused = false;  // the last value the file gave the port was refused
};

TEST(ConfFileParser, SeparatorsAndComments)
{
    // ':', '=' and whitespace each separate, with blanks allowed around them. After leading
    // blanks, '#', ';' and '//' start a comment. In "port:=6001" only one separator is consumed,
    // so the value is "=6001" and is refused, and an empty value is refused too. A refused value
    // leaves the last good one in place: with 1, 2x, 3 the port ends at 3 and is not listed, while
    // with 1, 2x, 3y it stays 1 and is listed.
    const LineCase cases[] = {
        {"port: 6001\n", 6001, ""},
        {"port=6001\n", 6001, ""},
        {"port 6001\n", 6001, ""},
        {"port : 6001\n", 6001, ""},
        {"  port\t=\t6001\n", 6001, ""},
        {"port:6001 7000 8000\n", 6001, ""},  // only the first value counts
        {"port: 6001 # trailing words are ignored\n", 6001, ""},
        {"port: 6001\r\n", 6001, ""},
        {"port: 6001", 6001, ""},  // no newline at the end
        {"# port: 1\n", 6000, ""},
        {"  ; port: 1\n", 6000, ""},
        {"// port: 1\n", 6000, ""},
        {"\t//port: 1\n", 6000, ""},
        {"p: 1\n", 6000, ""},  // short names do not apply in files
        {"Port: 1\nunknown: 2\n", 6000, ""},
        {"\n \t\n:\n", 6000, ""},
        {"port:=6001\n", 6000,
         "bad lexical cast: source type value could not be interpreted as target  [=6001]\n"
         "***ERROR*** ConfFileParser. Parse error at line 1 name=[port] value=[=6001]\n", true},
        {"# comment\n\nport:\n", 6000,
         "bad lexical cast: source type value could not be interpreted as target  []\n"
         "***ERROR*** ConfFileParser. Parse error at line 3 name=[port] value=[]\n", true},
        {"port: 1\nport: 2x\nport: 3\n", 3,
         "bad lexical cast: source type value could not be interpreted as target  [2x]\n"
         "***ERROR*** ConfFileParser. Parse error at line 2 name=[port] value=[2x]\n"},
        {"port: 1\nport: 2x\nport: 3y\n", 1,
         "bad lexical cast: source type value could not be interpreted as target  [2x]\n"
         "***ERROR*** ConfFileParser. Parse error at line 2 name=[port] value=[2x]\n"
         "bad lexical cast: source type value could not be interpreted as target  [3y]\n"
         "***ERROR*** ConfFileParser. Parse error at line 3 name=[port] value=[3y]\n",
         true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        TempFile file(c.text);
        Options options;
        // The second argument is the delimiter set and the third the namespace; with an empty
        // namespace, plain names apply.
        vorn::ConfFileParser parser(file.path(), ":=", "");
        StreamCapture err(std::cerr);
        // parse returns true in every case here, including those with refused values.
        EXPECT_TRUE(parser.parse(options.group));
        EXPECT_EQ(options.port, c.port);
        EXPECT_EQ(err.text(), c.errors);
        EXPECT_EQ(parser.refusedOptionNames(),
                  c.port_refused ? std::vector<std::string>{"port"} : std::vector<std::string>{});
    }
}

TEST(ConfFileParser, ValueKinds)
{
    TempFile file("goalie\n"
                  "team_name: two words\n"
                  "ratio = 1e-3\n"
                  "debug\n");
    Options options;
    vorn::ConfFileParser parser(file.path(), ":=", "");
    StreamCapture err(std::cerr);
    EXPECT_TRUE(parser.parse(options.group));
    EXPECT_TRUE(options.goalie);  // a switch is set by its bare name
    // Only the first word of "two words" is taken.
    EXPECT_EQ(options.team_name, "two");
    // The exponent form 1e-3 is accepted for a double.
    EXPECT_EQ(options.ratio, 0.001);
    EXPECT_FALSE(options.debug);  // a bool option needs a word
    EXPECT_EQ(err.text(),
              "***ERROR*** ConfFileParser. Parse error at line 4 name=[debug] value=[]\n");
    EXPECT_EQ(parser.refusedOptionNames(), std::vector<std::string>{"debug"});

    // A second file on the same Options: "off" clears the switch set before, and "=on" sets debug.
    // An empty value is accepted for the string and empties it, unlike the int and bool cases.
    TempFile words("goalie: off\ndebug=on\nteam_name:\n");
    vorn::ConfFileParser second(words.path(), ":=", "");
    EXPECT_TRUE(second.parse(options.group));
    EXPECT_TRUE(second.refusedOptionNames().empty());
    EXPECT_FALSE(options.goalie);
    EXPECT_TRUE(options.debug);
    EXPECT_EQ(options.team_name, "");
}

TEST(ConfFileParser, NonFiniteValuesAreRefused)
{
    // nan, -INF and Infinity are each refused with their own report and line number, and the
    // finite 0.25 after them is applied.
    TempFile file("ratio: nan\nratio: -INF\nratio: Infinity\nratio: 0.25\n");
    Options options;
    vorn::ConfFileParser parser(file.path(), ":=", "");
    StreamCapture err(std::cerr);
    EXPECT_TRUE(parser.parse(options.group));
    EXPECT_EQ(options.ratio, 0.25);
    const std::string cast = "bad lexical cast: source type value could not be interpreted as "
                             "target  ";
    EXPECT_EQ(err.text(),
              cast + "[nan]\n***ERROR*** ConfFileParser. Parse error at line 1 name=[ratio] "
                     "value=[nan]\n"
                  + cast + "[-INF]\n***ERROR*** ConfFileParser. Parse error at line 2 "
                           "name=[ratio] value=[-INF]\n"
                  + cast + "[Infinity]\n***ERROR*** ConfFileParser. Parse error at line 3 "
                           "name=[ratio] value=[Infinity]\n");
}

TEST(ConfFileParser, DelimitersAreTheParsers)
{
    TempFile file("port=6001\nratio:0.75\n");
    Options options;
    // With only ':' as delimiter, '=' belongs to the name, so "port=6001" is one unknown word and
    // is skipped without a report.
    vorn::ConfFileParser parser(file.path(), ":", "");
    StreamCapture err(std::cerr);
    EXPECT_TRUE(parser.parse(options.group));
    EXPECT_EQ(options.port, 6000);  // "port=6001" is one word, an unknown name
    EXPECT_EQ(options.ratio, 0.75);
    EXPECT_EQ(err.text(), "");
}

TEST(ConfFileParser, MissingFile)
{
    Options options;
    const std::string path = "/nonexistent-dir/vorn/player.conf";
    vorn::ConfFileParser parser(path, ":=", "");
    StreamCapture err(std::cerr);
    // A file that cannot be opened makes parse return false and leaves port at its default. The
    // report gives the path and the system's error text.
    EXPECT_FALSE(parser.parse(options.group));
    EXPECT_EQ(options.port, 6000);
    EXPECT_EQ(err.text(), "***ERROR*** ConfFileParser. Failed to open config file [" + path
                              + "]: No such file or directory\n");
}

TEST(ConfFileParser, FolderIsReportedAsFailure)
{
    const char* dir = std::getenv("TMPDIR");
    // TMPDIR when it is set and non-empty, otherwise /tmp.
    const std::string folder = dir && *dir ? dir : "/tmp";
    Options options;
    vorn::ConfFileParser parser(folder, ":=", "");
    StreamCapture err(std::cerr);
    // A directory is reported as a failure to open, with the system's "Is a directory" text, and
    // parse returns false.
    EXPECT_FALSE(parser.parse(options.group));
    EXPECT_EQ(err.text(), "***ERROR*** ConfFileParser. Failed to open config file [" + folder
                              + "]: Is a directory\n");
    EXPECT_EQ(options.port, 6000);
}

TEST(ConfFileParser, ReadErrorIsReportedAndTheParseGoesOn)
{
    // Opens, but its first bytes are not mapped in this process: nothing is read.
    Options options;
    vorn::ConfFileParser parser("/proc/self/mem", ":=", "");
    StreamCapture err(std::cerr);
    // A read error after a successful open is only reported. parse still returns true and names
    // the path with the system's error text.
    EXPECT_TRUE(parser.parse(options.group));
    EXPECT_EQ(err.text(), "***ERROR*** ConfFileParser. Parser did not reach the end of file. "
                          "[/proc/self/mem]: Input/output error\n");
    EXPECT_EQ(options.port, 6000);
}

TEST(ConfFileParser, LinesReadWholeBeforeTheCapApply)
{
    // The cap falls inside the team_name line: the lines before it apply, that line and the
    // ones after it do not. A refused value before the cap keeps its own line, first.
    const std::string head = "port 6001\ndebug\n";
    const std::string cut_line = "team_name abcdef\n";
    std::string padding = "#";
    // head is 16 bytes. padding is the '#', cap-16-1-1-13 dashes and the newline, which comes to
    // cap-29 bytes. So head plus padding plus the 13 bytes "team_name abc" equals the cap exactly.
    padding += std::string(vorn::MAX_INPUT_FILE_BYTES - head.size() - 1 - 1 - 13, '-');
    padding += '\n';
    const std::string text = head + padding + cut_line + "goalie\n";
    ASSERT_EQ(head.size() + padding.size() + 13, vorn::MAX_INPUT_FILE_BYTES);  // "team_name abc"
    TempFile file(text);

    Options options;
    vorn::ConfFileParser parser(file.path(), ":=", "");
    StreamCapture err(std::cerr);
    EXPECT_TRUE(parser.parse(options.group));
    EXPECT_EQ(options.port, 6001);
    EXPECT_EQ(options.team_name, "vorn");
    EXPECT_FALSE(options.goalie);
    EXPECT_EQ(parser.refusedOptionNames(), std::vector<std::string>{"debug"});
    EXPECT_EQ(err.text(), "***ERROR*** ConfFileParser. Parse error at line 2 name=[debug] "
                          "value=[]\n"
                          "***ERROR*** ConfFileParser. Parser did not reach the end of file. ["
                              + file.path() + "]: larger than "
                              + std::to_string(vorn::MAX_INPUT_FILE_BYTES) + " bytes\n");
}

TEST(ConfFileParser, NameSpace)
{
    TempFile file("player::port 6001\n"
                  "  player :: goalie\n"
                  "other::ratio 1\n"
                  "ratio 2\n"
                  "playerx::ratio 3\n"
                  "player: :ratio 4\n"
                  "player::team_name: abc\n");
    Options options;
    // With namespace "player", a name applies when prefixed "player::", with blanks allowed around
    // "::". Other prefixes, "playerx", a split ": :" and a bare name are skipped without a report,
    // so ratio stays 0.5.
    vorn::ConfFileParser parser(file.path(), ":=", "player");
    StreamCapture err(std::cerr);
    EXPECT_TRUE(parser.parse(options.group));
    EXPECT_EQ(options.port, 6001);
    EXPECT_TRUE(options.goalie);
    EXPECT_EQ(options.ratio, 0.5);
    EXPECT_EQ(options.team_name, "abc");
    EXPECT_EQ(err.text(), "");
}

TEST(ConfFileParser, FileThatNeverEndsStopsQuickly)
{
    // The process id in the link name keeps concurrent runs from colliding.
    const std::string link = testing::TempDir() + "vorn_conf_zero_" + std::to_string(::getpid());
    ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
    Options options;
    vorn::ConfFileParser parser(link, ":=", "");
    StreamCapture err(std::cerr);
    // /dev/zero never reaches end of file. The byte cap has to stop reading within five seconds,
    // and the cap line is the only report.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(parser.parse(options.group));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ::unlink(link.c_str());
    const std::string line = "***ERROR*** ConfFileParser. Parser did not reach the end of file. ["
                             + link + "]: larger than "
                             + std::to_string(vorn::MAX_INPUT_FILE_BYTES) + " bytes";
    EXPECT_EQ(err.text(), line + "\n");
}

}  // namespace
