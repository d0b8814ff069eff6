/*
 * Exercises vorn::ParamMap, which registers typed option entries under a long and a short name,
 * and the entries it builds, which parse text into a caller's variable and print it back.
 * Registration goes through the chained add() registrar. A refused registration writes one error
 * line to std::cerr and leaves the entry list and both name indexes as they were. Entry tests call
 * analyze() directly and compare the variable and the captured error stream. Listing tests compare
 * printFormat, printHelp and printValues output character by character.
 */
#include <vorn/param/param_map.h>

#include "support/ends_with.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn_test::endsWith;
using vorn_test::StreamCapture;

// A run of blanks used to build expected help lines, whose descriptions are aligned to one column.
std::string pad(std::size_t n)
{
    return std::string(n, ' ');
}

template <typename Entry>
std::string valueText(const Entry& entry)
{
    // Collects what printValue writes for one entry, so it can be compared as a string.
    std::ostringstream os;
    entry.printValue(os);
    return os.str();
}

// ---------------------------------------------------------------------------------------------
// Registration

struct RefusalCase {
    const char* what;
    // Makes the refused registration on a group that already holds "port" with short name "p".
    std::function<void(vorn::ParamMap&)> attempt;
    const char* message;  // the whole error line, or what follows the source position
    bool with_position;   // the line starts with the source position
};

TEST(ParamMapAdd, RefusalsLeaveTheGroupUnchanged)
{
    int port = 6000;
    int other = 0;
    const RefusalCase cases[] = {
        {"duplicate long name",
         [&](vorn::ParamMap& m) { m.add()("port", "", &other, ""); },
         " ***ERROR***  the option name [port] or [] has already been registered.\n", false},
        {"duplicate short name",
         [&](vorn::ParamMap& m) { m.add()("host", "p", &other, ""); },
         " ***ERROR***  the option name [host] or [p] has already been registered.\n", false},
        {"equals sign in long name",
         [&](vorn::ParamMap& m) { m.add()("a=b", "", &other, ""); },
         " ***ERROR***  the option name [a=b] or [] contains an illegal character '='.\n",
         false},
        {"equals sign in short name, checked before duplicates",
         [&](vorn::ParamMap& m) { m.add()("port", "x=", &other, ""); },
         " ***ERROR***  the option name [port] or [x=] contains an illegal character '='.\n",
         false},
        {"long name -", [&](vorn::ParamMap& m) { m.add()("-", "", &other, ""); },
         " ***ERROR***  '-' cannot be used as the option name.\n", false},
        {"short name -, checked before duplicates",
         [&](vorn::ParamMap& m) { m.add()("port", "-", &other, ""); },
         " ***ERROR***  '-' cannot be used as the option name.\n", false},
        {"empty long name", [&](vorn::ParamMap& m) { m.add()("", "x", &other, ""); },
         " ***ERROR*** ParamMap::add(). Empty parameter name! parameter was not registered.\n",
         true},
        {"null entry", [&](vorn::ParamMap& m) { m.add(vorn::ParamPtr()); },
         " ***ERROR*** ParamMap::add(). detected null ParamPtr.\n", true},
        {"null int variable",
         [&](vorn::ParamMap& m) { m.add()("host", "h", static_cast<int*>(nullptr), ""); },
         "***ERROR*** detected null pointer for the option host\n", false},
        {"null switch variable",
         [&](vorn::ParamMap& m) { m.add()("help", "", vorn::BoolSwitch(nullptr), ""); },
         "***ERROR*** detected null pointer for the option help\n", false},
        {"null negated switch variable",
         [&](vorn::ParamMap& m) { m.add()("quiet", "", vorn::NegateSwitch(nullptr), ""); },
         "***ERROR*** detected null pointer for the option quiet\n", false},
    };

    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh group per case, holding one valid entry, so every refusal is checked against the
        // same known state.
        vorn::ParamMap group("Test");
        group.add()("port", "p", &port, "server port");
        const vorn::ParamPtr first = group.findLongName("port");

        // Capturing starts after the valid add, so only the refused attempt's output is compared.
        StreamCapture err(std::cerr);
        c.attempt(group);
        const std::string text = err.text();

        // Positioned errors begin with text naming the source file and line, which can change, so
        // only its place before the marker, the single line and the ending are checked.
        if (c.with_position) {
            const std::size_t at = text.find("param_map.cpp:");
            EXPECT_NE(at, std::string::npos) << text;
            EXPECT_LT(at, text.find(" ***ERROR***")) << text;
            EXPECT_EQ(text.find('\n'), text.size() - 1) << text;  // one line
            EXPECT_TRUE(endsWith(text, c.message)) << text;
        } else {
            EXPECT_EQ(text, c.message);
        }
        // The surviving entry must be the very same object, not just one with the same name, hence
        // the pointer comparisons on ParamPtr.
        ASSERT_EQ(group.parameters().size(), 1u);
        EXPECT_EQ(group.parameters().front(), first);
        EXPECT_EQ(group.longNameMap().size(), 1u);
        EXPECT_EQ(group.shortNameMap().size(), 1u);
        EXPECT_EQ(group.findLongName("port"), first);
        EXPECT_EQ(group.findShortName("p"), first);
    }
}

TEST(ParamMapAdd, NamesAreIndexedSeparately)
{
    int port = 6000;
    int p_value = 1;
    double host = 0.0;
    bool a = false;
    bool b = false;
    vorn::ParamMap group("Test");

    StreamCapture err(std::cerr);
    // Long and short names live in separate indexes, so "p" can be the short name of "port" and
    // the long name of another entry without a duplicate error.
    group.add()("port", "p", &port, "")("p", "", &p_value, "")("host", "", &host, "")(
        "a", "", vorn::BoolSwitch(&a), "")("b", "", vorn::NegateBool(&b), "");
    EXPECT_EQ(err.text(), "");

    ASSERT_EQ(group.parameters().size(), 5u);
    EXPECT_EQ(group.parameters()[0]->longName(), "port");
    EXPECT_EQ(group.parameters()[1]->longName(), "p");
    EXPECT_EQ(group.parameters()[4]->longName(), "b");
    EXPECT_EQ(group.longNameMap().size(), 5u);
    EXPECT_EQ(group.shortNameMap().size(), 1u);  // empty short names are not indexed

    EXPECT_EQ(group.findShortName("p")->longName(), "port");
    EXPECT_EQ(group.findLongName("p")->longName(), "p");
    // Lookups are exact and case sensitive: no match across indexes and no prefix match.
    EXPECT_FALSE(group.findShortName("port"));
    EXPECT_FALSE(group.findLongName("Port"));
    EXPECT_FALSE(group.findLongName("por"));
    EXPECT_FALSE(group.findShortName(""));
    // BoolSwitch yields a switch entry, while NegateBool yields a negated bool entry that still
    // needs a value word, so it is not a switch.
    EXPECT_TRUE(group.findLongName("a")->isSwitch());
    EXPECT_FALSE(group.findLongName("b")->isSwitch());
}

TEST(ParamMapRemove, TakesTheEntryOutOfListAndIndexes)
{
    int port = 1;
    int host = 2;
    int team = 3;
    vorn::ParamMap group("Test");
    group.add()("port", "p", &port, "")("host", "h", &host, "")("team", "", &team, "");
    const vorn::ParamPtr kept = group.findLongName("port");

    // Removing by long name drops the entry from the ordered list and from both indexes, keeping
    // the remaining entries in their order.
    group.remove("host");
    ASSERT_EQ(group.parameters().size(), 2u);
    EXPECT_EQ(group.parameters()[0]->longName(), "port");
    EXPECT_EQ(group.parameters()[1]->longName(), "team");
    EXPECT_FALSE(group.findLongName("host"));
    EXPECT_FALSE(group.findShortName("h"));
    EXPECT_EQ(group.findShortName("p"), kept);

    // Unknown names are ignored, and "p" is only a short name here, so neither call removes
    // anything.
    group.remove("nothing");
    group.remove("p");  // a short name is not a long name
    EXPECT_EQ(group.parameters().size(), 2u);
    EXPECT_EQ(group.shortNameMap().size(), 1u);

    // The short name is free again.
    group.add()("height", "h", &host, "");
    EXPECT_EQ(group.findShortName("h")->longName(), "height");
}

// ---------------------------------------------------------------------------------------------
// Values

TEST(ParamEntity, IntRefusalKeepsValueAndReportsText)
{
    const char* const refused[] = {"12abc", " 12", "12 ", "", "0x1F", "1.5", "2147483648"};
    for (const char* text : refused) {
        int value = 7;
        vorn::ParamGeneric<int> entry("port", "p", &value, "");
        StreamCapture err(std::cerr);
        // Int entries use the whole-text cast, so blanks, hex, fractions and overflow are all
        // refused with the cast's message plus the bracketed text, and the variable keeps 7.
        EXPECT_FALSE(entry.analyze(text)) << text;
        EXPECT_EQ(value, 7);
        // The cast message has two blanks before the bracket.
        EXPECT_EQ(err.text(),
                  std::string("bad lexical cast: source type value could not be interpreted as "
                              "target  [")
                      + text + "]\n");
    }

    int value = 7;
    vorn::ParamGeneric<int> entry("port", "p", &value, "");
    EXPECT_TRUE(entry.analyze("-12"));
    EXPECT_EQ(value, -12);
    EXPECT_TRUE(entry.analyze("+6000"));
    EXPECT_EQ(value, 6000);
    // printValue writes a positive int without its sign, so "+6000" prints back as 6000.
    EXPECT_EQ(valueText(entry), "6000");
}

TEST(ParamEntity, DoubleRefusesNonFiniteWordsLikeAnyBadValue)
{
    // Non-finite words are refused like any malformed text, so a double option cannot be set to
    // NaN or infinity from text.
    const char* const refused[] = {"nan", "NaN", "-nan", "inf", "-INF", "+Infinity",
                                   "infinity", "1e400", "", " 0.5", "0.5 ", "0,5"};
    for (const char* text : refused) {
        double value = 0.25;
        vorn::ParamGeneric<double> entry("ball_decay", "", &value, "");
        StreamCapture err(std::cerr);
        EXPECT_FALSE(entry.analyze(text)) << text;
        EXPECT_EQ(value, 0.25);
        EXPECT_EQ(err.text(),
                  std::string("bad lexical cast: source type value could not be interpreted as "
                              "target  [")
                      + text + "]\n");
    }
}

TEST(ParamEntity, DoubleAcceptsAndPrintsSixSignificantDigits)
{
    double value = 0.0;
    vorn::ParamGeneric<double> entry("ball_decay", "", &value, "");
    EXPECT_TRUE(entry.analyze("0.94"));
    EXPECT_EQ(value, 0.94);
    EXPECT_EQ(valueText(entry), "0.94");
    EXPECT_TRUE(entry.analyze("-1.5e-3"));
    EXPECT_EQ(value, -0.0015);
    EXPECT_TRUE(entry.analyze("130600.25"));
    // Doubles print with six significant digits: 130600.25 prints as 130600, and 1234567 needs
    // seven digits, so it switches to exponent form.
    EXPECT_EQ(valueText(entry), "130600");
    EXPECT_TRUE(entry.analyze("1234567"));
    EXPECT_EQ(valueText(entry), "1.23457e+06");
}

TEST(ParamEntity, StringStoresTextUnchanged)
{
    std::string value = "old";
    vorn::ParamGeneric<std::string> entry("team_name", "t", &value, "");
    // String entries store the text verbatim, blanks and quotes included; printValue wraps it in
    // double quotes without escaping the quotes inside.
    EXPECT_TRUE(entry.analyze(" two words \"quoted\" "));
    EXPECT_EQ(value, " two words \"quoted\" ");
    EXPECT_EQ(valueText(entry), "\" two words \"quoted\" \"");
    EXPECT_TRUE(entry.analyze(""));
    EXPECT_EQ(value, "");
    EXPECT_EQ(valueText(entry), "\"\"");
}

struct BoolCase {
    bool negate;
    const char* text;
    bool result;
    bool stored;   // value after analyze (starting from !stored when result is true)
    bool message;  // an error line is written
};

TEST(ParamEntity, BoolWords)
{
    // Accepted words are exactly true, on, 1 and yes, or false, off, 0 and no, in lower case. With
    // negate, the inverse is stored, so "yes" stores false. Empty text fails silently, and any
    // other word fails with a positioned error line.
    const BoolCase cases[] = {
        {false, "true", true, true, false},   {false, "on", true, true, false},
        {false, "1", true, true, false},      {false, "yes", true, true, false},
        {false, "false", true, false, false}, {false, "off", true, false, false},
        {false, "0", true, false, false},     {false, "no", true, false, false},
        {true, "yes", true, false, false},    {true, "off", true, true, false},
        {false, "", false, false, false},     {false, "YES", false, false, true},
        {false, "True", false, false, true},  {false, "y", false, false, true},
        {false, " on", false, false, true},   {false, "2", false, false, true},
    };
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(std::string("[") + c.text + "] negate=" + (c.negate ? "1" : "0"));
        // Starting from the opposite of the expected value makes a successful store visible;
        // refusals start at false and must stay there.
        const bool start = c.result ? !c.stored : false;
        bool value = start;
        vorn::ParamGeneric<bool> entry("use_x", "", &value, "", c.negate);
        StreamCapture err(std::cerr);
        EXPECT_EQ(entry.analyze(c.text), c.result);
        EXPECT_EQ(value, c.result ? c.stored : start);
        if (c.message) {
            EXPECT_NE(err.text().find("param_map.cpp:"), std::string::npos);
            EXPECT_TRUE(endsWith(err.text(),
                                 std::string(" ***ERROR*** Unexpected value string: type bool. [")
                                     + c.text + "]\n"))
                << err.text();
        } else {
            EXPECT_EQ(err.text(), "");
        }
    }
}

TEST(ParamEntity, NegatedBoolPrintsTheOptionSense)
{
    bool value = true;
    vorn::ParamGeneric<bool> plain("a", "", &value, "");
    vorn::ParamGeneric<bool> negated("b", "", &value, "", true);
    // A negated entry prints the inverse of its variable, so the printout follows the option's
    // sense rather than the stored value.
    EXPECT_EQ(valueText(plain), "true");
    EXPECT_EQ(valueText(negated), "false");

    // "yes" through the negated entry stores false into the shared variable, which flips both
    // printouts.
    ASSERT_TRUE(negated.analyze("yes"));
    EXPECT_FALSE(value);
    EXPECT_EQ(valueText(negated), "true");
    EXPECT_EQ(valueText(plain), "false");

    std::ostringstream os;
    plain.printValue(os);
    os << true;  // the stream stays in alphabetic-boolean mode
    EXPECT_EQ(os.str(), "falsetrue");
}

TEST(ParamEntity, SwitchSetByEmptyTextOrWord)
{
    bool value = false;
    vorn::ParamSwitch sw("goalie", "g", &value, "");
    EXPECT_TRUE(sw.isSwitch());
    // Switches print on or off instead of true or false.
    EXPECT_EQ(valueText(sw), "off");
    // Empty text turns a switch on, while a word sets it as it would a bool option.
    EXPECT_TRUE(sw.analyze(""));
    EXPECT_TRUE(value);
    EXPECT_EQ(valueText(sw), "on");
    EXPECT_TRUE(sw.analyze("no"));
    EXPECT_FALSE(value);
    EXPECT_TRUE(sw.analyze("yes"));
    EXPECT_TRUE(value);

    StreamCapture err(std::cerr);
    // Switch words are case sensitive like bool words; the refusal keeps the value and names the
    // type as switch.
    EXPECT_FALSE(sw.analyze("On"));
    EXPECT_TRUE(value);
    EXPECT_TRUE(endsWith(err.text(), " ***ERROR*** Unexpected value string: type switch. [On]\n"))
        << err.text();
    EXPECT_NE(err.text().find("param_map.cpp:"), std::string::npos);

    bool inverse = true;
    // A negated switch stores false on empty text, and its "on" printout therefore means the
    // variable is false.
    vorn::ParamSwitch negated("no_log", "", &inverse, "", true);
    EXPECT_EQ(valueText(negated), "off");
    EXPECT_TRUE(negated.analyze(""));
    EXPECT_FALSE(inverse);
    EXPECT_EQ(valueText(negated), "on");
    EXPECT_TRUE(negated.analyze("off"));
    EXPECT_TRUE(inverse);
}

TEST(ParamEntity, RegistrarBuildsTheWrapperKinds)
{
    bool sw = false;
    bool neg_bool = false;
    bool neg_sw = false;
    bool plain = false;
    vorn::ParamMap group("Test");
    // NegateSwitch wrapped around a BoolSwitch gives a negated switch, while a plain bool pointer
    // gives a bool option that needs a word.
    group.add()("sw", "", vorn::BoolSwitch(&sw), "")("nb", "", vorn::NegateBool(&neg_bool), "")(
        "ns", "", vorn::NegateSwitch(vorn::BoolSwitch(&neg_sw)), "")("pb", "", &plain, "");

    for (const char* name : {"sw", "nb", "ns", "pb"}) {
        ASSERT_TRUE(group.findLongName(name)) << name;
    }
    EXPECT_TRUE(group.findLongName("sw")->analyze(""));
    EXPECT_TRUE(sw);
    EXPECT_FALSE(group.findLongName("nb")->analyze(""));  // a bool option needs a word
    EXPECT_TRUE(group.findLongName("nb")->analyze("false"));
    EXPECT_TRUE(neg_bool);
    neg_sw = true;
    // neg_sw is set true first, so the negated switch storing false on empty text is observable.
    EXPECT_TRUE(group.findLongName("ns")->analyze(""));
    EXPECT_FALSE(neg_sw);
    EXPECT_TRUE(group.findLongName("pb")->analyze("on"));
    EXPECT_TRUE(plain);
    EXPECT_FALSE(group.findLongName("pb")->isSwitch());
    EXPECT_TRUE(group.findLongName("ns")->isSwitch());
}

// ---------------------------------------------------------------------------------------------
// Listings

TEST(ParamMapPrint, FormatPerKind)
{
    int i = 0;
    bool b = false;
    vorn::ParamMap group("Test");
    group.add()("port", "p", &i, "")("goalie", "g", vorn::BoolSwitch(&b), "")("debug", "",
                                                                              &b, "")(
        "help", "", vorn::BoolSwitch(&b), "");
    // Switches show no value placeholder and other kinds show "<Value>"; a short name appears
    // bracketed after the long one.
    const char* const expected[] = {"--port [ -p ] <Value>", "--goalie [ -g ]",
                                    "--debug <Value>", "--help"};
    for (std::size_t k = 0; k < 4; ++k) {
        std::ostringstream os;
        group.parameters()[k]->printFormat(os);
        EXPECT_EQ(os.str(), expected[k]);
    }
}

TEST(ParamMapPrint, HelpWithDefaults)
{
    int port = 6000;
    bool goalie = false;
    double ratio = 0.5;
    std::string team = "vorn";
    bool use_x = false;
    vorn::ParamMap group("Player options");
    group.add()("port", "p", &port, "server port")("goalie", "g", vorn::BoolSwitch(&goalie),
                                                   "play as goalie")("ratio", "", &ratio, "")(
        "team_name", "t", &team, "name")("use_x", "", vorn::NegateBool(&use_x), "x");

    // Longest option line: "  --team_name [ -t ] <Value> (=\"vorn\")", 38 characters, so
    // every description starts in column 39.
    const std::string expected = "\n Player options:\n"
                                 "  --port [ -p ] <Value> (=6000)" + pad(8) + "server port \n"
                                 "  --goalie [ -g ] (=off)" + pad(15) + "play as goalie \n"
                                 "  --ratio <Value> (=0.5)\n"
                                 "  --team_name [ -t ] <Value> (=\"vorn\")" + pad(1) + "name \n"
                                 "  --use_x <Value> (=true)" + pad(14) + "x \n";
    std::ostringstream os;
    // printHelp returns the stream it was given. With true, each option line gets "(=value)" in
    // printValue's format from the variable's current value. An entry with an empty description
    // gets no padding and no trailing blank.
    EXPECT_EQ(&group.printHelp(os, true), &os);
    EXPECT_EQ(os.str(), expected);
}

TEST(ParamMapPrint, HelpWrapsAtEightyColumnsUnderTheFirstWord)
{
    bool flag = false;
    int n = 3;
    std::string s;
    vorn::ParamMap group("Sys");
    // Every description line ends with a blank, whether wrapped or not. The double blank in "x  y"
    // is kept as written.
    group.add()("abcdef", "", vorn::BoolSwitch(&flag),
                "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffff ggg")(
        "n", "x", &n, "x  y")("empty_desc", "", &s, "");

    // Longest option line is 22 characters, so descriptions start in column 23. The word
    // "fffffff" ends exactly at column 80 and stays; "ggg" would pass it and wraps.
    const std::string expected =
        "\n Sys:\n"
        "  --abcdef" + pad(13) + "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffff \n"
        + pad(23) + "ggg \n"
        "  --n [ -x ] <Value>" + pad(3) + "x  y \n"
        "  --empty_desc <Value>\n";
    std::ostringstream os;
    // Passing false leaves out the default values, so option lines end after the format.
    group.printHelp(os, false);
    EXPECT_EQ(os.str(), expected);
}

TEST(ParamMapPrint, HelpColumnFollowsTheLongestLine)
{
    bool flag = false;
    int value = 1;
    // An empty caption prints no heading, only the leading newline.
    vorn::ParamMap group("");
    group.add()("a", "", vorn::BoolSwitch(&flag), "short")(
        "a_rather_long_option_name_for_the_column", "", &value, "long");
    // "  --a_rather_long_option_name_for_the_column <Value> (=1)": 57 characters.
    const std::string expected = "\n"
                                 "  --a (=off)" + pad(46) + "short \n"
                                 "  --a_rather_long_option_name_for_the_column <Value> (=1)"
                                 + pad(1) + "long \n";
    std::ostringstream os;
    // The longest line gets exactly one blank before its description, and shorter lines are padded
    // to the same width: 57 + 1 - 12 = 46 blanks after "  --a (=off)".
    group.printHelp(os, true);
    EXPECT_EQ(os.str(), expected);
}

TEST(ParamMapPrint, HelpOfEmptyGroup)
{
    std::ostringstream with_caption;
    // An empty group prints only the caption block: a newline, then the caption after one blank
    // and followed by a colon.
    vorn::ParamMap("System options").printHelp(with_caption, true);
    EXPECT_EQ(with_caption.str(), "\n System options:\n");

    std::ostringstream without_caption;
    vorn::ParamMap("").printHelp(without_caption, false);
    EXPECT_EQ(without_caption.str(), "\n");
}

TEST(ParamMapPrint, ValuesShowTheVariablesNow)
{
    int port = 6000;
    double ratio = 1.0 / 3.0;
    std::string name = "abc";
    bool flag = false;
    bool sw = true;
    vorn::ParamMap group("Test");
    group.add()("port", "p", &port, "")("ratio", "", &ratio, "")("name", "", &name, "")(
        "flag", "", &flag, "")("sw", "", vorn::BoolSwitch(&sw), "");

    port = 7000;  // entries read the variable, they keep no copy
    std::ostringstream os;
    group.printValues(os);
    // printValues writes name, tab and value per line in registration order, each value in its
    // entry's printValue format: quoted strings, bool words, on or off for switches, six
    // significant digits.
    EXPECT_EQ(os.str(), "port\t7000\nratio\t0.333333\nname\t\"abc\"\nflag\tfalse\nsw\ton\n");
}

}  // namespace
