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

namespace {

using vorn_test::StreamCapture;
using vorn_test::TempFile;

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

struct LineCase {
    const char* text;
    int port;
    const char* errors;
};

TEST(ConfFileParser, SeparatorsAndComments)
{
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
         "***ERROR*** ConfFileParser. Parse error at line 1 name=[port] value=[=6001]\n"},
        {"# comment\n\nport:\n", 6000,
         "bad lexical cast: source type value could not be interpreted as target  []\n"
         "***ERROR*** ConfFileParser. Parse error at line 3 name=[port] value=[]\n"},
        {"port: 1\nport: 2x\nport: 3\n", 3,
         "bad lexical cast: source type value could not be interpreted as target  [2x]\n"
         "***ERROR*** ConfFileParser. Parse error at line 2 name=[port] value=[2x]\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        TempFile file(c.text);
        Options options;
        vorn::ConfFileParser parser(file.path(), ":=", "");
        StreamCapture err(std::cerr);
        EXPECT_TRUE(parser.parse(options.group));
        EXPECT_EQ(options.port, c.port);
        EXPECT_EQ(err.text(), c.errors);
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
    EXPECT_EQ(options.team_name, "two");
    EXPECT_EQ(options.ratio, 0.001);
    EXPECT_FALSE(options.debug);  // a bool option needs a word
    EXPECT_EQ(err.text(),
              "***ERROR*** ConfFileParser. Parse error at line 4 name=[debug] value=[]\n");

    TempFile words("goalie: off\ndebug=on\nteam_name:\n");
    vorn::ConfFileParser second(words.path(), ":=", "");
    EXPECT_TRUE(second.parse(options.group));
    EXPECT_FALSE(options.goalie);
    EXPECT_TRUE(options.debug);
    EXPECT_EQ(options.team_name, "");
}

TEST(ConfFileParser, NonFiniteValuesAreRefused)
{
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
    EXPECT_FALSE(parser.parse(options.group));
    EXPECT_EQ(options.port, 6000);
    EXPECT_EQ(err.text(), "***ERROR*** ConfFileParser. cannot open [" + path
                              + "]: No such file or directory\n");
}

TEST(ConfFileParser, ReadErrorIsReportedAsFailure)
{
    // A directory opens but cannot be read.
    const char* dir = std::getenv("TMPDIR");
    const std::string path = dir && *dir ? dir : "/tmp";
    Options options;
    vorn::ConfFileParser parser(path, ":=", "");
    StreamCapture err(std::cerr);
    EXPECT_FALSE(parser.parse(options.group));
    EXPECT_EQ(err.text(), "***ERROR*** ConfFileParser. cannot read [" + path
                              + "]: it is a directory\n");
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
    vorn::ConfFileParser parser(file.path(), ":=", "player");
    StreamCapture err(std::cerr);
    EXPECT_TRUE(parser.parse(options.group));
    EXPECT_EQ(options.port, 6001);
    EXPECT_TRUE(options.goalie);
    EXPECT_EQ(options.ratio, 0.5);
    EXPECT_EQ(options.team_name, "abc");
    EXPECT_EQ(err.text(), "");
}

TEST(ConfFileParser, FileThatNeverEndsIsRefusedQuickly)
{
    const std::string link = testing::TempDir() + "vorn_conf_zero_" + std::to_string(::getpid());
    ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
    Options options;
    vorn::ConfFileParser parser(link, ":=", "");
    StreamCapture err(std::cerr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(parser.parse(options.group));
    std::string error;
    EXPECT_FALSE(parser.parseStrict(options.group, error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ::unlink(link.c_str());
    EXPECT_EQ(err.text(), "***ERROR*** ConfFileParser. [" + link + "] holds more than "
                              + std::to_string(vorn::MAX_INPUT_FILE_BYTES) + " bytes: not read\n");
    EXPECT_EQ(error, "[" + link + "] holds more than "
                         + std::to_string(vorn::MAX_INPUT_FILE_BYTES) + " bytes: not read");
}

TEST(ConfFileParser, StrictParseTakesAllOrNothing)
{
    struct Case {
        const char* text;
        const char* fault;  // after "[path] "; empty: accepted
    };
    const Case cases[] = {
        {"port: 6001\n# note\n\nteam_name: A\ngoalie\n", ""},
        {"port: 6001\nport: 0x10\n", "line 2: option port: the value [0x10] is refused; it "
                                      "takes a whole number"},
        {"team_name: A\nPort: 1\n", "line 2: unknown option [Port]"},
        {"team_name: A\np: 1\n", "line 2: unknown option [p]"},
        {"team_name: A\ndebug\n", "line 2: option debug: the value [] is refused; it takes "
                                   "one of true, false, on, off, yes, no, 1, 0"},
        {"team_name: A\nport: 6001\x01\n", "line 2: option port: the value [6001\x01] is "
                                            "refused; it takes a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFile file(c.text);
        Options options;
        vorn::ConfFileParser parser(file.path(), ":=", "");
        StreamCapture err(std::cerr);
        std::string error;
        const bool accepted = *c.fault == '\0';
        EXPECT_EQ(parser.parseStrict(options.group, error), accepted);
        EXPECT_EQ(err.text(), "");
        if (accepted) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(options.port, 6001);
            EXPECT_EQ(options.team_name, "A");
            EXPECT_TRUE(options.goalie);
        } else {
            EXPECT_EQ(error.rfind("[" + file.path() + "] " + c.fault, 0), 0u) << error;
            EXPECT_EQ(options.port, 6000);
            EXPECT_EQ(options.team_name, "vorn");
        }
    }

    // A NUL byte anywhere: not a text file.
    TempFile binary(std::string("port: 6001\n\0\x93\n", 14));
    Options options;
    std::string error;
    EXPECT_FALSE(vorn::ConfFileParser(binary.path(), ":=", "").parseStrict(options.group, error));
    EXPECT_EQ(error, "[" + binary.path() + "] is not a text file: it holds a NUL byte");
    EXPECT_EQ(options.port, 6000);
}

}  // namespace
