/*
 * Checks how each player command writes itself to a stream, which kind, name and intermediate base
 * it reports, and which inputs it refuses. Written text is collected through the text helper, and
 * an empty result means the command wrote nothing. The process-wide synchronous-see flag is read
 * when a command is written, so SynchSeeGuard pins it for a scope and puts it back afterwards.
 * Refusals are checked by capturing std::cerr: a refused command writes nothing and logs exactly
 * one line starting with "***ERROR***". The commands before and after it in the same stream are
 * left untouched.
 */
#include <vorn/player/player_command.h>

#include <vorn/player/see_state.h>

#include "support/line_count.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace vorn;
using vorn_test::StreamCapture;

namespace {

// Writes one command into a fresh stream and returns what it wrote; an empty string is how the
// tests see a refused or empty command.
std::string text(const PlayerCommand& command)
{
    std::ostringstream os;
    // Compares addresses, so toStr must return the very stream it was given, which lets a cycle's
    // commands be chained onto one stream.
    EXPECT_EQ(&command.toStr(os), &os);
    return os.str();
}

// Keeps the process-wide synchronous-see flag as the test found it.
class SynchSeeGuard {
public:
    // Saves the current flag before overwriting it, so nested guards unwind in reverse order back
    // to the value the test started with.
    explicit SynchSeeGuard(const bool on)
        : M_old(SeeState::S_synch_see_mode)
    {
        SeeState::S_synch_see_mode = on;
    }
    // Runs even when an ASSERT ends the test early, so a failing test cannot leave synchronous-see
    // mode on for the tests after it.
    ~SynchSeeGuard() { SeeState::S_synch_see_mode = M_old; }

private:
    // The flag value seen at construction, written back by the destructor.
    bool M_old;
};

// Which intermediate base a command must derive from; ROOT means neither PlayerBodyCommand nor
// PlayerSupportCommand.
enum Family { ROOT, BODY, SUPPORT };

// One command with its exact expected text; an empty expectation means the command must write
// nothing at all.
struct TextCase {
    std::shared_ptr<PlayerCommand> command;
    std::string expected;
};

// The flag is off here, so change_view keeps its quality word.
TEST(PlayerCommand, Texts)
{
    SynchSeeGuard guard(false);
    // Worked cases: init drops both the version and goalie below 4 (3.99 gives "(init T)", 4.0
    // gives both), dash omits a zero direction including -0.0, numbers use six significant digits
    // (-12.3456789 gives -12.3457, 0.00001 gives 1e-05), say is quoted from version 8 and bare at
    // 7, an empty say writes nothing, attentionto with NONE ignores the number, and ear leaves out
    // the mode ALL.
    const TextCase cases[] = {
        {std::make_shared<PlayerInitCommand>("T", 14.0), "(init T (version 14))"},
        {std::make_shared<PlayerInitCommand>("T", 14.0, true), "(init T (version 14) (goalie))"},
        {std::make_shared<PlayerInitCommand>("T", 3.0), "(init T)"},
        {std::make_shared<PlayerInitCommand>("T", 3.0, true), "(init T)"},
        {std::make_shared<PlayerInitCommand>("T", 3.99, true), "(init T)"},
        {std::make_shared<PlayerInitCommand>("T", 4.0, true), "(init T (version 4) (goalie))"},
        {std::make_shared<PlayerInitCommand>("vorn-2_B", 15.1), "(init vorn-2_B (version 15.1))"},
        {std::make_shared<PlayerReconnectCommand>("vorn", 7), "(reconnect vorn 7)"},
        {std::make_shared<PlayerByeCommand>(), "(bye)"},
        {std::make_shared<PlayerMoveCommand>(-52.5, 0.0), "(move -52.5 0)"},
        {std::make_shared<PlayerMoveCommand>(-10.0, 33.25), "(move -10 33.25)"},
        {std::make_shared<PlayerDashCommand>(100.0, 0.0), "(dash 100)"},
        {std::make_shared<PlayerDashCommand>(100.0, -0.0), "(dash 100)"},
        {std::make_shared<PlayerDashCommand>(100.0, -90.0), "(dash 100 -90)"},
        {std::make_shared<PlayerDashCommand>(100.0, 0.5), "(dash 100 0.5)"},
        {std::make_shared<PlayerDashCommand>(-35.5, 180.0), "(dash -35.5 180)"},
        {std::make_shared<PlayerTurnCommand>(35.5), "(turn 35.5)"},
        {std::make_shared<PlayerTurnCommand>(-12.3456789), "(turn -12.3457)"},
        {std::make_shared<PlayerKickCommand>(100.0, 12.345678), "(kick 100 12.3457)"},
        {std::make_shared<PlayerKickCommand>(0.00001, 1000000.0), "(kick 1e-05 1e+06)"},
        {std::make_shared<PlayerKickCommand>(0.0001, 0.0), "(kick 0.0001 0)"},
        {std::make_shared<PlayerCatchCommand>(45.0), "(catch 45)"},
        {std::make_shared<PlayerTackleCommand>(30.0, true), "(tackle 30 on)"},
        {std::make_shared<PlayerTackleCommand>(30.0), "(tackle 30)"},
        {std::make_shared<PlayerTackleCommand>(-45.5, false), "(tackle -45.5)"},
        {std::make_shared<PlayerTurnNeckCommand>(-90.25), "(turn_neck -90.25)"},
        {std::make_shared<PlayerChangeViewCommand>(ViewWidth::NARROW, ViewQuality::HIGH, 15.0),
         "(change_view narrow high)"},
        {std::make_shared<PlayerChangeViewCommand>(ViewWidth::WIDE, ViewQuality::LOW, 15.0),
         "(change_view wide low)"},
        {std::make_shared<PlayerSayCommand>("abc", 8.0), "(say \"abc\")"},
        {std::make_shared<PlayerSayCommand>("abc", 7.0), "(say abc)"},
        {std::make_shared<PlayerSayCommand>("a (b)", 15.0), "(say \"a (b)\")"},
        {std::make_shared<PlayerSayCommand>("", 15.0), ""},
        {std::make_shared<PlayerSayCommand>(15.0), ""},
        {std::make_shared<PlayerPointtoCommand>(), "(pointto off)"},
        {std::make_shared<PlayerPointtoCommand>(12.5, -30.0), "(pointto 12.5 -30)"},
        {std::make_shared<PlayerAttentiontoCommand>(), "(attentionto off)"},
        {std::make_shared<PlayerAttentiontoCommand>(PlayerAttentiontoCommand::NONE, 7),
         "(attentionto off)"},
        {std::make_shared<PlayerAttentiontoCommand>(PlayerAttentiontoCommand::OPP, 5),
         "(attentionto opp 5)"},
        {std::make_shared<PlayerAttentiontoCommand>(PlayerAttentiontoCommand::OUR, 11),
         "(attentionto our 11)"},
        {std::make_shared<PlayerCLangCommand>(7, 8), "(clang (ver 7 8))"},
        {std::make_shared<PlayerEarCommand>(PlayerEarCommand::OFF, PlayerEarCommand::OPP),
         "(ear (off opp))"},
        {std::make_shared<PlayerEarCommand>(PlayerEarCommand::ON, PlayerEarCommand::OUR,
                                            PlayerEarCommand::PARTIAL),
         "(ear (on our partial))"},
        {std::make_shared<PlayerEarCommand>(PlayerEarCommand::ON, PlayerEarCommand::OPP,
                                            PlayerEarCommand::COMPLETE),
         "(ear (on opp complete))"},
        {std::make_shared<PlayerEarCommand>(PlayerEarCommand::OFF, PlayerEarCommand::OUR,
                                            PlayerEarCommand::ALL),
         "(ear (off our))"},
        {std::make_shared<PlayerSenseBodyCommand>(), "(sense_body)"},
        {std::make_shared<PlayerScoreCommand>(), "(score)"},
        {std::make_shared<PlayerCompressionCommand>(6), "(compression 6)"},
        {std::make_shared<PlayerDoneCommand>(), "(done)"},
    };
    // Every case here is valid, so each one must both match its text and leave stderr empty.
    for (const TextCase& c : cases) {
        // A fresh capture per case keeps one case's error output from being blamed on the next.
        StreamCapture err(std::cerr);
        EXPECT_EQ(text(*c.command), c.expected);
        // Streams the expected text so a failure shows which case logged an error.
        EXPECT_EQ(err.text(), "") << c.expected;
    }
}

TEST(PlayerCommand, KindNameAndFamily)
{
    // Pairs each command with the kind, name and family it must report.
    struct Case {
        std::shared_ptr<PlayerCommand> command;
        PlayerCommand::Type type;
        const char* name;
        Family family;
    };
    const Case cases[] = {
        {std::make_shared<PlayerInitCommand>("T", 15.0), PlayerCommand::INIT, "init", ROOT},
        {std::make_shared<PlayerReconnectCommand>("T", 3), PlayerCommand::RECONNECT, "reconnect",
         ROOT},
        {std::make_shared<PlayerByeCommand>(), PlayerCommand::BYE, "bye", ROOT},
        {std::make_shared<PlayerMoveCommand>(0.0, 0.0), PlayerCommand::MOVE, "move", BODY},
        {std::make_shared<PlayerDashCommand>(0.0, 0.0), PlayerCommand::DASH, "dash", BODY},
        {std::make_shared<PlayerTurnCommand>(0.0), PlayerCommand::TURN, "turn", BODY},
        {std::make_shared<PlayerKickCommand>(0.0, 0.0), PlayerCommand::KICK, "kick", BODY},
        {std::make_shared<PlayerCatchCommand>(0.0), PlayerCommand::CATCH, "catch", BODY},
        {std::make_shared<PlayerTackleCommand>(0.0), PlayerCommand::TACKLE, "tackle", BODY},
        {std::make_shared<PlayerTurnNeckCommand>(0.0), PlayerCommand::TURN_NECK, "turn_neck",
         SUPPORT},
        {std::make_shared<PlayerChangeViewCommand>(ViewWidth::NORMAL, ViewQuality::HIGH, 15.0),
         PlayerCommand::CHANGE_VIEW, "change_view", SUPPORT},
        {std::make_shared<PlayerSayCommand>(15.0), PlayerCommand::SAY, "say", SUPPORT},
        {std::make_shared<PlayerPointtoCommand>(), PlayerCommand::POINTTO, "pointto", SUPPORT},
        {std::make_shared<PlayerAttentiontoCommand>(), PlayerCommand::ATTENTIONTO, "attentionto",
         SUPPORT},
        {std::make_shared<PlayerCLangCommand>(7, 8), PlayerCommand::CLANG, "clang", SUPPORT},
        {std::make_shared<PlayerEarCommand>(PlayerEarCommand::ON, PlayerEarCommand::OUR),
         PlayerCommand::EAR, "ear", SUPPORT},
        {std::make_shared<PlayerSenseBodyCommand>(), PlayerCommand::SENSE_BODY, "sense_body",
         SUPPORT},
        {std::make_shared<PlayerScoreCommand>(), PlayerCommand::SCORE, "score", SUPPORT},
        {std::make_shared<PlayerCompressionCommand>(1), PlayerCommand::COMPRESSION, "compression",
         SUPPORT},
        {std::make_shared<PlayerDoneCommand>(), PlayerCommand::DONE, "done", SUPPORT},
    };
    // Kind and name are checked directly, and the family is checked through the class hierarchy.
    for (const Case& c : cases) {
        EXPECT_EQ(c.command->type(), c.type) << c.name;
        EXPECT_EQ(c.command->name(), c.name);
        // dynamic_cast finds the actual base at run time; a ROOT command must fail both casts.
        const bool body = dynamic_cast<PlayerBodyCommand*>(c.command.get()) != nullptr;
        const bool support = dynamic_cast<PlayerSupportCommand*>(c.command.get()) != nullptr;
        // Fails in either direction: a body command missing its base, or a non-body command that
        // has it.
        EXPECT_EQ(body, c.family == BODY) << c.name;
        EXPECT_EQ(support, c.family == SUPPORT) << c.name;
    }
    // Pins the enum numbering: DONE is 19, and ILLEGAL follows it at 20.
    EXPECT_EQ(static_cast<int>(PlayerCommand::DONE), 19);
    EXPECT_EQ(static_cast<int>(PlayerCommand::ILLEGAL), 20);
}

// The flag is read when the command is written, not when it is built. The command made with the
// flag off loses its quality while the flag is on and gets it back once the flag is off again.
TEST(PlayerCommand, ChangeViewDropsTheQualityInSynchronousSeeMode)
{
    // created before the server accepts synchronous see, written afterwards
    const PlayerChangeViewCommand narrow(ViewWidth::NARROW, ViewQuality::HIGH, 15.0);
    {
        // Inner scope: the destructor restores the outer value before the second guard below saves
        // it.
        SynchSeeGuard guard(true);
        EXPECT_EQ(text(narrow), "(change_view narrow)");
        EXPECT_EQ(text(PlayerChangeViewCommand(ViewWidth::WIDE, ViewQuality::LOW, 15.0)),
                  "(change_view wide)");
    }
    // Turns the flag off explicitly, then restores the value found at test start when the test
    // ends.
    SynchSeeGuard guard(false);
    EXPECT_EQ(text(narrow), "(change_view narrow high)");
}

// Commands of one cycle go out with no separators, and an empty say adds nothing between its
// neighbours.
TEST(PlayerCommand, CommandsOfOneCycleAreWrittenBackToBack)
{
    SynchSeeGuard guard(false);
    const std::vector<std::shared_ptr<PlayerCommand>> cycle = {
        std::make_shared<PlayerDashCommand>(80.0, 0.0),
        std::make_shared<PlayerTurnNeckCommand>(30.0),
        std::make_shared<PlayerChangeViewCommand>(ViewWidth::WIDE, ViewQuality::HIGH, 15.0),
        std::make_shared<PlayerSayCommand>("", 15.0),
        std::make_shared<PlayerPointtoCommand>(),
        std::make_shared<PlayerDoneCommand>(),
    };
    // One shared stream stands in for a cycle's outgoing buffer.
    std::ostringstream os;
    for (const auto& command : cycle) {
        // The returned stream is ignored; each call simply appends.
        command->toStr(os);
    }
    // Expected stream: the empty say between change_view and pointto leaves no gap.
    EXPECT_EQ(os.str(), "(dash 80)(turn_neck 30)(change_view wide high)(pointto off)(done)");
}

// Accessors return the construction values unchanged, including the sign of a negative tackle
// value.
TEST(PlayerCommand, AccessorsGiveTheConstructionValues)
{
    const PlayerMoveCommand move(-3.5, 20.0);
    EXPECT_DOUBLE_EQ(move.movePos().x, -3.5);
    EXPECT_DOUBLE_EQ(move.movePos().y, 20.0);

    const PlayerTackleCommand tackle(-60.0, true);
    EXPECT_DOUBLE_EQ(tackle.tacklePowerOrDir(), -60.0);
    EXPECT_TRUE(tackle.tackleFoul());

    // A default-built pointto is off and reports distance 0.
    const PlayerPointtoCommand off;
    EXPECT_FALSE(off.pointtoOn());
    EXPECT_DOUBLE_EQ(off.pointtoDist(), 0.0);
    const PlayerPointtoCommand on(4.0, -15.0);
    EXPECT_TRUE(on.pointtoOn());
    EXPECT_DOUBLE_EQ(on.pointtoDir(), -15.0);

    const PlayerAttentiontoCommand none;
    EXPECT_EQ(none.side(), PlayerAttentiontoCommand::NONE);
    EXPECT_EQ(none.number(), 0);

    // Built without a mode, ear reports ALL, which is also the mode its text omits.
    const PlayerEarCommand ear(PlayerEarCommand::OFF, PlayerEarCommand::OPP);
    EXPECT_EQ(ear.mode(), PlayerEarCommand::ALL);
}

// assign replaces the message and append extends it; after assign("") the command writes nothing.
TEST(PlayerCommand, SayAssignAndAppend)
{
    PlayerSayCommand say(15.0);
    say.assign("ab");
    say.append("c-1");
    EXPECT_EQ(say.message(), "abc-1");
    // Version 15 is at least 8, so the message is quoted.
    EXPECT_EQ(text(say), "(say \"abc-1\")");
    say.assign("");
    // Assigning an empty message makes the command write nothing, as if it had never been given
    // text.
    EXPECT_EQ(text(say), "");
}

// Every character of this set is accepted when quoted at version 8, and no error is logged.
TEST(PlayerCommand, SayOfTheWholeAlphabetIsSentQuoted)
{
    const std::string alphabet =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ().+-*/?<>_";
    StreamCapture err(std::cerr);
    EXPECT_EQ(text(PlayerSayCommand(alphabet, 8.0)), "(say \"" + alphabet + "\")");
    EXPECT_EQ(err.text(), "");
}

// Refused: a double quote in any version, control characters, characters outside the say set,
// non-ASCII bytes and, in bare version 7 form, any blank or parenthesis.
TEST(PlayerCommand, SayThatWouldBreakTheMessageIsRefused)
{
    struct Case {
        std::string message;
        double version;
    };
    // The explicit length 5 keeps the embedded NUL; the plain const char* constructor would stop
    // at it.
    const Case cases[] = {
        {"a\"b", 15.0},               // would close the quotes early
        {"\"", 8.0},
        {"a\"b", 7.0},
        {"tab\there", 15.0},
        {"line\nbreak", 15.0},
        {std::string("nul\0x", 5), 15.0},
        {"semi;colon", 15.0},         // outside the say alphabet
        {"caf\xc3\xa9", 15.0},
        {"a b", 7.0},                 // bare text: a blank or parenthesis splits the command
        {"(x", 7.0},
        {"x)", 7.0},
    };
    // Each refusal must write nothing and log exactly one error line.
    for (const Case& c : cases) {
        StreamCapture err(std::cerr);
        const PlayerSayCommand say(c.message, c.version);
        EXPECT_EQ(text(say), "") << c.message;
        EXPECT_EQ(vorn_test::line_count(err.text()), 1u) << c.message;
        // rfind with position 0 only matches at the start, so this checks that the line begins
        // with the error prefix.
        EXPECT_EQ(err.text().rfind("***ERROR***", 0), 0u) << err.text();
    }
}

// A message that tries to close the quotes and start a dash is refused whole, so no part of it
// reaches the stream.
TEST(PlayerCommand, RefusedSayLeavesTheRestOfTheCycleIntact)
{
    StreamCapture err(std::cerr);
    std::ostringstream os;
    PlayerTurnCommand(10.0).toStr(os);
    PlayerSayCommand("x\")(dash 100", 15.0).toStr(os);
    PlayerTurnNeckCommand(-20.0).toStr(os);
    // Only the two valid commands appear, back to back.
    EXPECT_EQ(os.str(), "(turn 10)(turn_neck -20)");
    // The single refusal logs exactly one line.
    EXPECT_EQ(vorn_test::line_count(err.text()), 1u);
}

// Any NaN or infinity in a numeric field refuses the whole command, including init's version in
// both its forms.
TEST(PlayerCommand, NumberThatIsNotFiniteRefusesTheCommand)
{
    SynchSeeGuard guard(false);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::shared_ptr<PlayerCommand> commands[] = {
        std::make_shared<PlayerInitCommand>("T", nan),
        std::make_shared<PlayerInitCommand>("T", inf, true),
        std::make_shared<PlayerMoveCommand>(nan, 0.0),
        std::make_shared<PlayerMoveCommand>(-10.0, -inf),
        std::make_shared<PlayerDashCommand>(nan, nan),
        std::make_shared<PlayerDashCommand>(nan, 0.0),
        std::make_shared<PlayerDashCommand>(100.0, inf),
        std::make_shared<PlayerTurnCommand>(nan),
        std::make_shared<PlayerKickCommand>(inf, 0.0),
        std::make_shared<PlayerKickCommand>(100.0, nan),
        std::make_shared<PlayerCatchCommand>(-inf),
        std::make_shared<PlayerTackleCommand>(nan, true),
        std::make_shared<PlayerTurnNeckCommand>(inf),
        std::make_shared<PlayerPointtoCommand>(nan, 0.0),
        std::make_shared<PlayerPointtoCommand>(5.0, -inf),
    };
    // Each refused command writes nothing and logs exactly one line with the error prefix.
    for (const auto& command : commands) {
        StreamCapture err(std::cerr);
        EXPECT_EQ(text(*command), "") << command->name();
        EXPECT_EQ(vorn_test::line_count(err.text()), 1u) << err.text();
        EXPECT_EQ(err.text().rfind("***ERROR***", 0), 0u) << err.text();
    }

    // The other commands of the cycle still go out.
    StreamCapture err(std::cerr);
    // Mixes refused and valid commands on one stream to show a refusal drops only its own text.
    std::ostringstream os;
    PlayerDashCommand(nan, 0.0).toStr(os);
    PlayerTurnNeckCommand(30.0).toStr(os);
    // Two NaNs in one command still give one refusal and one log line, so two refusals in total
    // give two lines.
    PlayerPointtoCommand(nan, nan).toStr(os);
    PlayerPointtoCommand().toStr(os);
    // The valid turn_neck and the default pointto come out unchanged around the refusals.
    EXPECT_EQ(os.str(), "(turn_neck 30)(pointto off)");
    EXPECT_EQ(vorn_test::line_count(err.text()), 2u);
}

// Team names that are empty or contain a blank, a parenthesis, a quote, a control character or DEL
// are refused by init in both forms and by reconnect.
TEST(PlayerCommand, TeamNameThatWouldBreakTheMessageIsRefused)
{
    const std::string bad_names[] = {
        "",
        "my team",
        "a(b",
        "a)b",
        "a\"b",
        "tab\t",
        "line\n",
        std::string("nul\0", 4),
        "del\x7f",
    };
    for (const std::string& name : bad_names) {
        {
            StreamCapture err(std::cerr);
            // Modern init form with version and goalie.
            EXPECT_EQ(text(PlayerInitCommand(name, 15.0, true)), "") << name;
            EXPECT_EQ(vorn_test::line_count(err.text()), 1u) << name;
            EXPECT_EQ(err.text().rfind("***ERROR***", 0), 0u) << err.text();
        }
        {
            StreamCapture err(std::cerr);
            // Old init form below version 4 (no version or goalie text); only the count of error
            // lines is checked here.
            EXPECT_EQ(text(PlayerInitCommand(name, 3.0)), "") << name;  // old form too
            EXPECT_EQ(vorn_test::line_count(err.text()), 1u) << name;
        }
        {
            StreamCapture err(std::cerr);
            // reconnect applies the same rule to the name.
            EXPECT_EQ(text(PlayerReconnectCommand(name, 4)), "") << name;
            EXPECT_EQ(vorn_test::line_count(err.text()), 1u) << name;
            EXPECT_EQ(err.text().rfind("***ERROR***", 0), 0u) << err.text();
        }
    }
}

}  // namespace
