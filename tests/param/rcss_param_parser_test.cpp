/*
 * Tests vorn::RCSSParamParser, which on construction splits a message of the form "(head (name
 * value)...)" into a head name and ordered name/value pairs. Its parse() then hands each pair to
 * the ParamMap entry with that long name. A splitting error writes one line to std::cerr and
 * leaves no pairs at all, so parse() returns false and stores nothing. During parse(), a pair
 * whose name is unknown or whose value the entry refuses is reported and skipped, while the others
 * still apply. Two tests run recorded messages read from a fixture file.
 */
#include <vorn/param/rcss_param_parser.h>

#include <vorn/param/param_map.h>

#include "support/fixture_lines.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorn_test::StreamCapture;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Sentinel for string variables, distinct from anything a message sets here, the empty string
// included.
const char* const UNSET = "<unset>";

// Line number (from 1) of the recorded session.
std::string captureLine(std::size_t number)
{
    // Lines count from 1; a number outside the file gives an empty string, which the callers'
    // prefix assertions then reject.
    const std::vector<std::string> lines = vorn_test::fixture_lines("server-capture-v15.txt");
    return number >= 1 && number <= lines.size() ? lines[number - 1] : std::string();
}

struct SplitCase {
    const char* what;
    const char* msg;
    Pairs pairs;
    const char* errors;
};

TEST(RCSSParamParserSplit, Messages)
{
    // As these cases show, a name runs to the first blank and only that blank is dropped. An
    // unquoted value runs to the next ')'. A double-quoted value ends at the next double quote
    // with no escapes, while backslashes inside apostrophes act as escapes. Any splitting error
    // discards every pair found so far.
    const SplitCase cases[] = {
        {"number, word and quoted string",
         "(server_param (a 1)(b word)(c \"x y) z\"))",
         {{"a", "1"}, {"b", "word"}, {"c", "x y) z"}},
         ""},
        {"blanks around the head and between pairs", "  ( server_param  (a 1) (b 2) )",
         {{"a", "1"}, {"b", "2"}}, ""},
        {"apostrophes with an escaped apostrophe", "(p (s 'it\\'s'))", {{"s", "it's"}}, ""},
        {"escapes cascade from the start", "(p (s '\\\\''))", {{"s", "'"}}, ""},
        {"lone apostrophe", "(p (s '))", {{"s", ""}}, ""},
        {"empty value", "(p (s ))", {{"s", ""}}, ""},
        {"two blanks keep a leading blank", "(p (a  1))", {{"a", " 1"}}, ""},
        {"text before an opening quote is dropped", "(p (s x\"q\")(t 2))",
         {{"s", "q"}, {"t", "2"}}, ""},
        {"a quoted value ends at the next double quote", "(p (s \"a\\\"b\")(t 2))",
         {{"s", "a\\"}, {"t", "2"}}, ""},
        {"a pair without a blank runs into the next one", "(p (a)(b 2))", {{"a)(b", "2"}},
         ""},
        {"empty name", "(p ( 1))", {{"", "1"}}, ""},
        {"head only", "(server_param)", {}, ""},
        {"head followed by nothing", "(server_param ", {}, ""},
        {"long head is cut and the rest searched",
         "(abcdefghijklmnopqrstuvwxyz012345(a 1))", {{"a", "1"}}, ""},
        {"no opening parenthesis", "server_param (a 1)", {},
         "***ERROR*** RCSSParamParser. Failed to parse parameter type name. server_param (a "
         "1)\n"},
        {"empty message", "", {},
         "***ERROR*** RCSSParamParser. Failed to parse parameter type name. \n"},
        {"parenthesis only", " (  ", {},
         "***ERROR*** RCSSParamParser. Failed to parse parameter type name.  (  \n"},
        {"no blank after a name", "(p (a))", {},
         "***ERROR*** RCSSParamParser. Failed to parse parameter name. (p (a))\n"},
        {"truncated value drops every pair", "(p (a 1)(b 2)(c 3", {},
         "***ERROR*** RCSSParamParser. Failed to parse parameter value for [c] in (p (a 1)(b "
         "2)(c 3\n"},
        {"truncated quoted value", "(p (a 1)(s \"abc", {},
         "***ERROR*** RCSSParamParser. Failed to parse string parameter value for [s] in (p "
         "(a 1)(s \"abc\n"},
        {"lone double quote", "(p (s \"))", {},
         "***ERROR*** RCSSParamParser. Failed to parse string parameter value for [s] in (p "
         "(s \"))\n"},
        {"truncated after a name", "(p (a 1)(bb", {},
         "***ERROR*** RCSSParamParser. Failed to parse parameter name. (p (a 1)(bb\n"},
    };

    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        StreamCapture err(std::cerr);
        const vorn::RCSSParamParser parser(c.msg);
        // Pairs are compared as a whole and in order.
        EXPECT_EQ(parser.pairs(), c.pairs);
        EXPECT_EQ(err.text(), c.errors);
    }
}

TEST(RCSSParamParserSplit, MessageName)
{
    EXPECT_EQ(vorn::RCSSParamParser("(server_param (a 1))").paramName(), "server_param");
    // The head name is capped at 31 characters, and pair search still finds "(a 1)" after the long
    // head.
    EXPECT_EQ(vorn::RCSSParamParser("(abcdefghijklmnopqrstuvwxyz012345(a 1))").paramName(),
              "abcdefghijklmnopqrstuvwxyz01234");
    StreamCapture err(std::cerr);
    // A null message behaves like an empty one: an empty head name and the type-name error.
    EXPECT_EQ(vorn::RCSSParamParser(nullptr).paramName(), "");
    EXPECT_EQ(err.text(), "***ERROR*** RCSSParamParser. Failed to parse parameter type name. \n");
}

// A group of typed parameters as the parameter sets register them.
struct Params {
    int i = -1;
    double d = -1.0;
    double e = -1.0;
    std::string s = UNSET;
    bool b = false;
    // Entries point at the members above, so the group always reads and writes this object's
    // fields.
    vorn::ParamMap group{""};

    Params()
    {
        group.add()("i", "", &i, "")("d", "", &d, "")("e", "", &e, "")("s", "", &s, "")(
            "b", "", &b, "");
    }
};

TEST(RCSSParamParserParse, AppliesPairsAndReportsEachBadOne)
{
    Params p;
    // Later pairs overwrite earlier ones: i ends at 7 because the value of "(i  3)" keeps a
    // leading blank, " 3", which the int cast refuses.
    vorn::RCSSParamParser parser("(server_param (i 5)(unknown 1)(d nan)(e -Infinity)(s \"a b\")"
                                 "(b 1)(i 7)(d inf)(e 0.5)(i  3))");
    StreamCapture err(std::cerr);
    // parse() returns true here even though five pairs are reported, since the remaining pairs
    // still apply.
    EXPECT_TRUE(parser.parse(p.group));
    EXPECT_EQ(p.i, 7);
    // Both values for d, nan and inf, are refused, so it keeps -1.0.
    EXPECT_EQ(p.d, -1.0);
    EXPECT_EQ(p.e, 0.5);
    EXPECT_EQ(p.s, "a b");
    EXPECT_TRUE(p.b);

    const std::string cast = "bad lexical cast: source type value could not be interpreted as "
                             "target  ";
    const std::string rcss = "***ERROR*** RCSSParamParser. unknown parameter name or invalid "
                             "value. ";
    // A refused value yields the cast's line and then the parser's line; an unknown name yields
    // only the parser's line.
    EXPECT_EQ(err.text(), rcss + "name=[unknown] value=[1]\n"
                              + cast + "[nan]\n" + rcss + "name=[d] value=[nan]\n"
                              + cast + "[-Infinity]\n" + rcss + "name=[e] value=[-Infinity]\n"
                              + cast + "[inf]\n" + rcss + "name=[d] value=[inf]\n"
                              + cast + "[ 3]\n" + rcss + "name=[i] value=[ 3]\n");
}

TEST(RCSSParamParserParse, NothingStoredWithoutPairs)
{
    // Each message has no pairs or fails splitting, which drops all pairs, so even the well-formed
    // "(i 5)" before a truncated pair is never applied.
    const char* const messages[] = {"(server_param)", "(server_param (i 5)(d 1.5",
                                    "(server_param (i 5)(s \"x)", "i 5", ""};
    for (const char* msg : messages) {
        SCOPED_TRACE(msg);
        Params p;
        StreamCapture err(std::cerr);
        vorn::RCSSParamParser parser(msg);
        EXPECT_FALSE(parser.parse(p.group));
        EXPECT_EQ(p.i, -1);
        EXPECT_EQ(p.d, -1.0);
        EXPECT_EQ(p.s, UNSET);
    }
}

TEST(RCSSParamParserParse, RecordedServerParam)
{
    const std::string line = captureLine(2);
    // rfind from position 0 succeeds only if the line starts with the given prefix.
    ASSERT_EQ(line.rfind("(server_param ", 0), 0u) << line.substr(0, 40);
    // Every "(" but the head's opens one pair; no value in this message holds one.
    const std::size_t pair_count =
        static_cast<std::size_t>(std::count(line.begin(), line.end(), '(')) - 1;

    int port = 0;
    double ball_decay = 0.0;
    double stamina_capacity = 0.0;
    int min_dash_angle = 0;
    double effort_dec_thr = 0.0;
    std::string game_log_dir;
    std::string log_date_format;
    std::string team_l_start = UNSET;
    bool synch_mode = false;
    bool wind_none = true;
    vorn::ParamMap group("");
    group.add()("port", "", &port, "")("ball_decay", "", &ball_decay, "")(
        "stamina_capacity", "", &stamina_capacity, "")("min_dash_angle", "", &min_dash_angle,
                                                       "")(
        "effort_dec_thr", "", &effort_dec_thr, "")("game_log_dir", "", &game_log_dir, "")(
        "log_date_format", "", &log_date_format, "")("team_l_start", "", &team_l_start, "")(
        "synch_mode", "", &synch_mode, "")("wind_none", "", &wind_none, "");

    vorn::RCSSParamParser parser(line.c_str());
    ASSERT_EQ(parser.pairs().size(), pair_count);
    EXPECT_EQ(parser.paramName(), "server_param");
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(parser.pairs().front(), Pair("audio_cut_dist", "50"));
    EXPECT_EQ(parser.pairs().back(), Pair("wind_random", "0"));

    StreamCapture err(std::cerr);
    EXPECT_TRUE(parser.parse(group));
    EXPECT_EQ(port, 6000);
    EXPECT_EQ(ball_decay, 0.94);
    EXPECT_EQ(stamina_capacity, 130600.0);
    EXPECT_EQ(min_dash_angle, -180);
    EXPECT_EQ(effort_dec_thr, 0.3);
    EXPECT_EQ(game_log_dir, "/tmp/rcg");
    EXPECT_EQ(log_date_format, "%Y%m%d%H%M%S-");
    // A quoted empty value in the message replaces the sentinel with the empty string.
    EXPECT_EQ(team_l_start, "");
    EXPECT_TRUE(synch_mode);
    EXPECT_FALSE(wind_none);

    // One line for each pair the group does not know, none for the ten it does.
    const std::string text = err.text();
    // Each report is one line, so the newline count equals the number of unknown names; no cast
    // line means every known value parsed.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
              pair_count - 10);
    EXPECT_EQ(text.find("bad lexical cast"), std::string::npos);
    EXPECT_NE(text.find("name=[audio_cut_dist] value=[50]\n"), std::string::npos);
    EXPECT_EQ(text.find("name=[port]"), std::string::npos);
}

TEST(RCSSParamParserParse, RecordedPlayerParamAppliesWhole)
{
    const std::string line = captureLine(3);
    ASSERT_EQ(line.rfind("(player_param ", 0), 0u) << line.substr(0, 40);

    const char* const int_names[] = {"allow_mult_default_type", "player_types", "pt_max",
                                     "random_seed", "subs_max"};
    const char* const double_names[] = {
        "catchable_area_l_stretch_max", "catchable_area_l_stretch_min",
        "dash_power_rate_delta_max", "dash_power_rate_delta_min", "effort_max_delta_factor",
        "effort_min_delta_factor", "extra_stamina_delta_max", "extra_stamina_delta_min",
        "foul_detect_probability_delta_factor", "inertia_moment_delta_factor",
        "kick_power_rate_delta_max", "kick_power_rate_delta_min", "kick_rand_delta_factor",
        "kickable_margin_delta_max", "kickable_margin_delta_min",
        "new_dash_power_rate_delta_max", "new_dash_power_rate_delta_min",
        "new_stamina_inc_max_delta_factor", "player_decay_delta_max", "player_decay_delta_min",
        "player_size_delta_factor", "player_speed_max_delta_max", "player_speed_max_delta_min",
        "stamina_inc_max_delta_factor"};
    std::map<std::string, int> ints;
    std::map<std::string, double> doubles;
    vorn::ParamMap group("");
    for (const char* name : int_names) {
        // std::map::operator[] inserts a zeroed element, whose address stays valid as more names
        // are inserted, so each entry can point into the map.
        group.add()(name, "", &ints[name], "");
    }
    for (const char* name : double_names) {
        group.add()(name, "", &doubles[name], "");
    }

    StreamCapture err(std::cerr);
    vorn::RCSSParamParser parser(line.c_str());
    // Every pair of this message has a registered entry, so parse must write nothing to the error
    // stream.
    EXPECT_EQ(parser.pairs().size(), 29u);
    EXPECT_TRUE(parser.parse(group));
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(ints["player_types"], 18);
    EXPECT_EQ(ints["random_seed"], 1797252831);
    EXPECT_EQ(ints["subs_max"], 3);
    EXPECT_EQ(doubles["effort_max_delta_factor"], -0.004);
    EXPECT_EQ(doubles["new_dash_power_rate_delta_min"], -0.0012);
    EXPECT_EQ(doubles["new_stamina_inc_max_delta_factor"], -6000.0);
    EXPECT_EQ(doubles["catchable_area_l_stretch_max"], 1.3);
}

}  // namespace
