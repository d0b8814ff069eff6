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
    EXPECT_EQ(err.text(), "***ERROR*** ConfFileParser. Failed to open config file [" + path
                              + "]: No such file or directory\n");
}

TEST(ConfFileParser, FolderOrReadErrorIsReportedAsFailure)
{
    const char* dir = std::getenv("TMPDIR");
    const std::string folder = dir && *dir ? dir : "/tmp";
    struct Case {
        std::string path;
        std::string line;
    };
    const Case cases[] = {
        {folder, "***ERROR*** ConfFileParser. Failed to open config file [" + folder
                     + "]: Is a directory\n"},
        // Opens, but its first bytes are not mapped in this process.
        {"/proc/self/mem", "***ERROR*** ConfFileParser. Parser did not reach the end of file. "
                           "[/proc/self/mem]: Input/output error\n"},
    };
    for (const Case& c : cases) {
        Options options;
        vorn::ConfFileParser parser(c.path, ":=", "");
        StreamCapture err(std::cerr);
        EXPECT_FALSE(parser.parse(options.group));
        EXPECT_EQ(err.text(), c.line);
        EXPECT_EQ(options.port, 6000);
    }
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
    vorn::OptionRefusal refusal;
    EXPECT_FALSE(parser.parseStrict(options.group, refusal));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ::unlink(link.c_str());
    const std::string line = "***ERROR*** ConfFileParser. Parser did not reach the end of file. ["
                             + link + "]: larger than "
                             + std::to_string(vorn::MAX_INPUT_FILE_BYTES) + " bytes";
    EXPECT_EQ(err.text(), line + "\n");
    EXPECT_EQ(refusal.line_, line);
    EXPECT_EQ(refusal.option_, "");
}

TEST(ConfFileParser, StrictParseTakesAllOrNothing)
{
    const std::string whole = "option port takes a whole number";
    const std::string cast = "bad lexical cast: source type value could not be interpreted as "
                             "target  ";
    struct Case {
        const char* text;
        std::string first;  // the entry's own line before the parser's; empty: none
        std::string fault;  // the parser's line's start, "PATH" for the file; empty: accepted
        const char* option;
        const char* value;
    };
    const Case cases[] = {
        {"port: 6001\n# note\n\nteam_name: A\ngoalie\n", "", "", "", ""},
        {"port: 6001\nport: 0x10\n", cast + "[0x10]",
         "Parse error at line 2 name=[port] value=[0x10] in [PATH]: " + whole, "port", "0x10"},
        {"team_name: A\nPort: 1\n", "", "[PATH] line 2: unknown option [Port]", "", ""},
        {"team_name: A\np: 1\n", "", "[PATH] line 2: unknown option [p]", "", ""},
        // A bool without a value is refused without a line of its own.
        {"team_name: A\ndebug\n", "",
         "Parse error at line 2 name=[debug] value=[] in [PATH]: option debug takes one of "
         "true, false, on, off, yes, no, 1, 0",
         "debug", ""},
        {"team_name: A\nport: 6001\x01\n", cast + "[6001\x01]",
         "Parse error at line 2 name=[port] value=[6001\x01] in [PATH]: " + whole, "port",
         "6001\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFile file(c.text);
        Options options;
        vorn::ConfFileParser parser(file.path(), ":=", "");
        StreamCapture err(std::cerr);
        vorn::OptionRefusal refusal;
        const bool accepted = c.fault.empty();
        EXPECT_EQ(parser.parseStrict(options.group, refusal), accepted);
        EXPECT_EQ(err.text(), "");
        EXPECT_EQ(refusal.option_, c.option);
        EXPECT_EQ(refusal.value_, c.value);
        if (accepted) {
            EXPECT_EQ(refusal.line_, "");
            EXPECT_EQ(options.port, 6001);
            EXPECT_EQ(options.team_name, "A");
            EXPECT_TRUE(options.goalie);
        } else {
            std::string fault = c.fault;
            fault.replace(fault.find("PATH"), 4, file.path());
            const std::string first = c.first.empty() ? "" : c.first + "\n";
            EXPECT_EQ(refusal.line_.rfind(first + "***ERROR*** ConfFileParser. " + fault, 0), 0u)
                << refusal.line_;
            EXPECT_EQ(options.port, 6000);
            EXPECT_EQ(options.team_name, "vorn");
        }
    }

    // A NUL byte anywhere: not a text file.
    TempFile binary(std::string("port: 6001\n\0\x93\n", 14));
    Options options;
    vorn::OptionRefusal refusal;
    EXPECT_FALSE(
        vorn::ConfFileParser(binary.path(), ":=", "").parseStrict(options.group, refusal));
    EXPECT_EQ(refusal.line_, "***ERROR*** ConfFileParser. [" + binary.path()
                                 + "] is not a text file: it holds a NUL byte");
    EXPECT_EQ(options.port, 6000);
}

}  // namespace
