/*
 * Tests vorn::CmdLineParser in two steps. Construction splits "name=value" arguments and drops the
 * program name. parse() then walks the remaining arguments against a ParamMap, assigns values to
 * the registered variables and leaves behind whatever it did not consume. The Walk table checks
 * together the results that must stay consistent: the return value, what is left in args(), the
 * positional words, the parsed and refused names, and the exact stderr text. Several groups can
 * parse one parser in turn, each taking only its own options.
 */
#include <vorn/param/cmd_line_parser.h>

#include <vorn/param/param_map.h>

#include "support/ends_with.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn_test::StreamCapture;
using Args = std::vector<std::string>;

// args() is a std::list; copying it into a vector lets EXPECT_EQ compare it with brace-initialised
// expectations.
Args toVector(const std::list<std::string>& args)
{
    return Args(args.begin(), args.end());
}

// Builds the parser from arguments as main() gets them (the program name first).
vorn::CmdLineParser fromArgv(const Args& args)
{
    // The program name goes first, as in main(), and the expectations show the parser drops it.
    // The c_str pointers stay valid while args is alive, which covers the constructor call.
    std::vector<const char*> argv{"vorn_player"};
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    return vorn::CmdLineParser(static_cast<int>(argv.size()), argv.data());
}

// The arguments after the program name, and the list the constructor should produce from them.
struct SplitCase {
    Args argv;
    Args expected;
};

TEST(CmdLineParserSplit, EqualsSignForms)
{
    // Splitting happens at the first '=' only, so "--host=a=b" keeps "a=b". "--port=" with nothing
    // after the '=' stays whole, as do names containing a quote or apostrophe and text not
    // starting with '-'. A lone "=" argument is dropped, so "--port = 6000" becomes two arguments,
    // and "-=x" splits into "-" and "x".
    const SplitCase cases[] = {
        {{"--port=6000"}, {"--port", "6000"}},
        {{"--port", "6000"}, {"--port", "6000"}},
        {{"--port", "=", "6000"}, {"--port", "6000"}},
        {{"-p=6000"}, {"-p", "6000"}},
        {{"--port="}, {"--port="}},
        {{"--host=a=b"}, {"--host", "a=b"}},
        {{"--x=-1"}, {"--x", "-1"}},
        {{"--team_name=\"a b\""}, {"--team_name", "\"a b\""}},
        {{"--\"quoted=1"}, {"--\"quoted=1"}},
        {{"--it's=1"}, {"--it's=1"}},
        {{"port=6000"}, {"port=6000"}},
        {{"-=x"}, {"-", "x"}},
        {{"=", "==", ""}, {"==", ""}},
        {{}, {}},
    };
    for (const SplitCase& c : cases) {
        const vorn::CmdLineParser parser = fromArgv(c.argv);
        // The first argument is streamed into the failure message to identify the case.
        EXPECT_EQ(toVector(parser.args()), c.expected)
            << (c.argv.empty() ? std::string("(none)") : c.argv.front());
    }
}

TEST(CmdLineParserSplit, ListIsTakenUnchanged)
{
    // A list given directly is taken as it is: no '=' splitting, no removal of a lone "=", and no
    // first entry dropped as a program name.
    const vorn::CmdLineParser parser(std::list<std::string>{"--port=6000", "=", "x"});
    EXPECT_EQ(toVector(parser.args()), (Args{"--port=6000", "=", "x"}));
}

TEST(CmdLineParserSplit, NullArgv)
{
    // A null argv gives no arguments. A null entry inside argv is skipped, and the rest after the
    // program name is kept.
    const vorn::CmdLineParser none(3, nullptr);
    EXPECT_TRUE(none.args().empty());
    const char* argv[] = {"prog", nullptr, "--port"};
    const vorn::CmdLineParser with_hole(3, argv);
    EXPECT_EQ(toVector(with_hole.args()), (Args{"--port"}));
}

// The player's options as the agent registers them, reduced to the kinds that matter here.
struct PlayerOptions {
    int port = 6000;
    bool goalie = false;
    std::string team_name = "vorn";
    bool debug = false;
    // goalie is registered through BoolSwitch, so it never takes a value. debug is a plain bool
    // and needs a word.
    vorn::ParamMap group{"Player options"};

    PlayerOptions()
    {
        // Each call on the registrar returned by add() registers one option by long name, short
        // name, variable and help text. debug has an empty short name.
        group.add()("port", "p", &port, "server port")("goalie", "g",
                                                        vorn::BoolSwitch(&goalie), "goalie")(
            "team_name", "t", &team_name, "team")("debug", "", &debug, "debug");
    }
};

// remaining is what args() holds after parse, and positional is the part of it the parser counts
// as positional. parsed and refused are the option names in the order met. port, goalie and
// team_name are the values expected afterwards.
struct ParseCase {
    const char* what;
    Args argv;
    Args remaining;
    Args positional;
    Args parsed;
    Args refused;
    int port;
    bool goalie;
    const char* team_name;
    const char* errors;  // what the standard error stream receives
};

TEST(CmdLineParserParse, Walk)
{
    // A switch never takes the next word, so "on" stays behind as positional. A value taken for an
    // option may itself look like an option. A missing value leaves the option in remaining, and
    // the message prefixes even a short name with "--". An unknown option and the word after it
    // both stay. A refused value stays and is walked again, so "--goalie" after a refused "--port"
    // still sets goalie. The last accepted value wins.
    const ParseCase cases[] = {
        {"long form", {"--port", "6001"}, {}, {}, {"port"}, {}, 6001, false, "vorn", ""},
        {"short form", {"-p", "6001"}, {}, {}, {"port"}, {}, 6001, false, "vorn", ""},
        {"joined form", {"--port=6001", "-t=abc"}, {}, {}, {"port", "team_name"}, {}, 6001,
         false, "abc", ""},
        {"switch never takes the next argument", {"--goalie", "on"}, {"on"}, {"on"},
         {"goalie"}, {}, 6000, true, "vorn", ""},
        {"switch joined with a word", {"--goalie=on"}, {"on"}, {"on"}, {"goalie"}, {}, 6000,
         true, "vorn", ""},
        {"value may look like an option", {"--team_name", "--goalie"}, {}, {}, {"team_name"},
         {}, 6000, false, "--goalie", ""},
        {"negative value", {"-p", "-5"}, {}, {}, {"port"}, {}, -5, false, "vorn", ""},
        {"missing value, long", {"-g", "--port"}, {"--port"}, {}, {"goalie"}, {"port"}, 6000,
         true, "vorn", "***ERROR*** CmdLineParser. No value for [--port]\n"},
        {"missing value, short name as given", {"-p"}, {"-p"}, {}, {}, {"port"}, 6000, false,
         "vorn", "***ERROR*** CmdLineParser. No value for [--p]\n"},
        {"unknown option and its number stay", {"--unknown", "5", "-p", "1"},
         {"--unknown", "5"}, {"5"}, {"port"}, {}, 1, false, "vorn", ""},
        {"lone dash and empty text are positional, a negative number is not",
         {"-", "", "-5"}, {"-", "", "-5"}, {"-", ""}, {}, {}, 6000, false, "vorn", ""},
        {"empty long name", {"--", "-g"}, {"--"}, {}, {"goalie"}, {}, 6000, true, "vorn",
         "***ERROR*** CmdLineParser. Empty parameter name\n"},
        {"refused value stays and is walked as an argument", {"--port", "--goalie"},
         {"--port"}, {}, {"goalie"}, {"port"}, 6000, true, "vorn",
         "bad lexical cast: source type value could not be interpreted as target  [--goalie]\n"
         "***ERROR*** CmdLineParser. Invalid value. name=[port] value=[--goalie]\n"},
        {"refused non-finite value, then a good one", {"-p", "nan", "x", "-p", "7"},
         {"-p", "nan", "x"}, {"nan", "x"}, {"port"}, {}, 7, false, "vorn",
         "bad lexical cast: source type value could not be interpreted as target  [nan]\n"
         "***ERROR*** CmdLineParser. Invalid value. name=[p] value=[nan]\n"},
        {"good value, then two refused ones", {"-p", "7", "--port", "x", "-p"},
         {"--port", "x", "-p"}, {"x"}, {"port"}, {"port"}, 7, false, "vorn",
         "bad lexical cast: source type value could not be interpreted as target  [x]\n"
         "***ERROR*** CmdLineParser. Invalid value. name=[port] value=[x]\n"
         "***ERROR*** CmdLineParser. No value for [--p]\n"},
        {"later value wins", {"--port", "1", "-p", "2", "--port=3"}, {}, {},
         {"port", "port", "port"}, {}, 3, false, "vorn", ""},
        {"names are case-sensitive", {"--Port", "1", "-P"}, {"--Port", "1", "-P"}, {"1"}, {},
         {}, 6000, false, "vorn", ""},
    };

    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh PlayerOptions per case keeps values from one case from leaking into the next.
        PlayerOptions options;
        vorn::CmdLineParser parser = fromArgv(c.argv);
        // Collects what parse writes to std::cerr so it can be compared word for word.
        StreamCapture err(std::cerr);
        const bool result = parser.parse(options.group);
        // parse returns true only when every argument was consumed.
        EXPECT_EQ(result, c.remaining.empty());
        EXPECT_EQ(toVector(parser.args()), c.remaining);
        EXPECT_EQ(parser.positionalOptions(), c.positional);
        EXPECT_EQ(parser.parsedOptionNames(), c.parsed);
        // refusedOptionNames keeps a name only when its last attempt was refused. In the nan case
        // port is refused and then set to 7, so the list is empty. In the case ending with a bare
        // -p, the earlier good 7 does not keep port off the list.
        EXPECT_EQ(parser.refusedOptionNames(), c.refused);
        // failed() is looser than the return value: it is true only when something other than
        // positional text remains.
        EXPECT_EQ(parser.failed(), c.remaining.size() != c.positional.size());
        EXPECT_EQ(options.port, c.port);
        EXPECT_EQ(options.goalie, c.goalie);
        EXPECT_EQ(options.team_name, c.team_name);
        EXPECT_EQ(err.text(), c.errors);
    }
}

TEST(CmdLineParserParse, BoolOptionTakesAWord)
{
    PlayerOptions options;
    // A plain bool takes the next word, and "yes" sets it.
    vorn::CmdLineParser parser = fromArgv({"--debug", "yes"});
    EXPECT_TRUE(parser.parse(options.group));
    EXPECT_TRUE(options.debug);

    vorn::CmdLineParser refused = fromArgv({"--debug", "maybe"});
    StreamCapture err(std::cerr);
    // "maybe" is refused and debug keeps the true from the previous parse. Only the end of the
    // stderr text is compared.
    EXPECT_FALSE(refused.parse(options.group));
    EXPECT_TRUE(options.debug);
    EXPECT_TRUE(refused.failed());
    EXPECT_TRUE(vorn_test::endsWith(
        err.text(), " ***ERROR*** Unexpected value string: type bool. [maybe]\n"
                    "***ERROR*** CmdLineParser. Invalid value. name=[debug] value=[maybe]\n"))
        << err.text();
}

TEST(CmdLineParserParse, GroupsTakeTheirOwnOptionsInTurn)
{
    bool help = false;
    std::string config;
    // Three groups share one parser. Each parse takes its group's options out of args and leaves
    // the rest for the next group.
    vorn::ParamMap system("System options");
    system.add()("help", "", vorn::BoolSwitch(&help), "print help")("player-config", "",
                                                                   &config, "config file");
    PlayerOptions player;
    double extra = 0.0;
    vorn::ParamMap tactics("Tactics");
    tactics.add()("extra", "e", &extra, "");

    vorn::CmdLineParser parser = fromArgv(
        {"-p", "6002", "--help", "--player-config=player.conf", "-e", "0.5", "--bogus", "pos"});

    // parse returns false while anything is left, so the first two calls fail even though each
    // group got all of its options.
    EXPECT_FALSE(parser.parse(system));
    EXPECT_TRUE(help);
    EXPECT_EQ(config, "player.conf");
    EXPECT_EQ(toVector(parser.args()), (Args{"-p", "6002", "-e", "0.5", "--bogus", "pos"}));
    EXPECT_TRUE(parser.failed());

    EXPECT_FALSE(parser.parse(player.group));
    EXPECT_EQ(player.port, 6002);
    EXPECT_FALSE(parser.parse(tactics));
    EXPECT_EQ(extra, 0.5);

    EXPECT_EQ(toVector(parser.args()), (Args{"--bogus", "pos"}));
    EXPECT_EQ(parser.positionalOptions(), (Args{"pos"}));
    EXPECT_TRUE(parser.failed());
    // parsedOptionNames accumulates across calls in the order the groups parsed. It records long
    // names even where "-p" and "-e" were given.
    EXPECT_EQ(parser.parsedOptionNames(), (Args{"help", "player-config", "port", "extra"}));
    EXPECT_EQ(parser.count("help"), 1u);
    EXPECT_EQ(parser.count("extra"), 1u);
    EXPECT_EQ(parser.count("e"), 0u);  // counted by long name only
    EXPECT_EQ(parser.count("bogus"), 0u);

    std::ostringstream os;
    // print returns the stream it was given and writes each remaining argument followed by a
    // space.
    EXPECT_EQ(&parser.print(os), &os);
    EXPECT_EQ(os.str(), "--bogus pos ");
}

TEST(CmdLineParserParse, OnlyPositionalLeftIsNotAFailure)
{
    PlayerOptions options;
    vorn::CmdLineParser parser = fromArgv({"-g", "left", "over"});
    // Only positional words remain: parse still returns false, but failed() stays false.
    EXPECT_FALSE(parser.parse(options.group));
    EXPECT_FALSE(parser.failed());
    EXPECT_EQ(parser.positionalOptions(), (Args{"left", "over"}));

    vorn::CmdLineParser empty = fromArgv({});
    // With no arguments parse returns true, and print writes nothing.
    EXPECT_TRUE(empty.parse(options.group));
    EXPECT_FALSE(empty.failed());
    std::ostringstream os;
    empty.print(os);
    EXPECT_EQ(os.str(), "");
}

}  // namespace
