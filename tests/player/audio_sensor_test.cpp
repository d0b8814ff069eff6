// Hear messages of teammates, opponents, our coach and the trainer through the audio sensor with
// every block parser registered. Every message is parsed from a buffer of exactly its length
// plus the terminating zero, so that reading past the end is caught by the address sanitizer.

#include <vorn/player/audio_sensor.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/audio_memory.h>
#include <vorn/common/goalie_message_parser.h>
#include <vorn/common/offside_line_message_parser.h>
#include <vorn/common/player_message_parser.h>
#include <vorn/common/say_message_parser.h>
#include <vorn/common/self_message_parser.h>

#include "support/all_say_parsers.h"
#include "support/fixture_lines.h"
#include "support/line_count.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::AudioMemory;
using vorn::AudioSensor;
using vorn::GameTime;
using vorn::HearMessage;
using vorn_test::line_count;
using vorn_test::StreamCapture;

// Copies the text and appends one terminating zero, then asks the vector to drop any spare
// capacity. "abc" becomes a 4-character buffer, so a parser reading even one character past the
// zero touches memory outside the allocation.
std::vector<char> exactBuffer(const std::string& text)
{
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    buf.shrink_to_fit();
    return buf;
}

// Chooses which of the sensor's three entry points a step is handed to.
enum class Route { Player, Coach, Trainer };

// One message to hear. The time is the caller's time, which the sensor records in place of the
// time written inside the text.
struct Step {
    Route route;
    std::string msg;
    GameTime time;
};

// The buffer is local, so it is released as soon as this call returns; each step gets a fresh
// exact-size buffer.
void hear(AudioSensor& sensor, const Step& step)
{
    const std::vector<char> buf = exactBuffer(step.msg);
    switch (step.route) {
    case Route::Player: sensor.parsePlayerMessage(buf.data(), step.time); break;
    case Route::Coach: sensor.parseCoachMessage(buf.data(), step.time); break;
    case Route::Trainer: sensor.parseTrainerMessage(buf.data(), step.time); break;
    }
}

// The kinds the memory holds, with their entry counts, e.g. "player=1 stamina=1".
std::string summary(const AudioMemory& m)
{
    // Kinds are listed in the fixed order of the add calls below, not in arrival order, and kinds
    // with no entries are left out. An empty memory gives "". A memory with one player and one
    // stamina entry gives "player=1 stamina=1".
    std::ostringstream os;
    auto add = [&os](const char* name, std::size_t n) {
        if (n > 0) {
            // tellp() is above zero once an entry has been written, so a blank goes before every
            // entry except the first.
            os << (os.tellp() > 0 ? " " : "") << name << '=' << n;
        }
    };
    add("ball", m.ball().size());
    add("pass", m.pass().size());
    add("our_intercept", m.ourIntercept().size());
    add("opp_intercept", m.oppIntercept().size());
    add("goalie", m.goalie().size());
    add("player", m.player().size());
    add("offside", m.offsideLine().size());
    add("defense", m.defenseLine().size());
    add("wait", m.waitRequest().size());
    add("pass_request", m.passRequest().size());
    add("run_request", m.runRequest().size());
    add("stamina", m.stamina().size());
    add("recovery", m.recovery().size());
    add("dribble", m.dribble().size());
    add("free", m.freeMessage().size());
    return os.str();
}

// The texts of a message list, each as "sender:text".
std::vector<std::string> texts(const AudioSensor::MessageCont& messages)
{
    // Keeps the list order, so comparing against a table row also checks arrival order. Sender 7
    // with text "sA" becomes "7:sA".
    std::vector<std::string> result;
    for (const HearMessage& m : messages) {
        result.push_back(std::to_string(m.unum_) + ":" + m.str_);
    }
    return result;
}

// One table row. The steps are heard in order by a fresh sensor, and every listed outcome is
// checked afterwards.
struct HearCase {
    // Also passed to SCOPED_TRACE, so a failure names its row.
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> teammates;  // "sender:text", in arrival order
    std::vector<std::string> opponents;
    const char* memory;                  // summary() of the audio memory afterwards
    // With nullptr the sensor must still hold "" and the time GameTime(-1, 0), as after
    // construction.
    const char* freeform;                // the coach text held; nullptr: never set
    const char* trainer;                 // the trainer text held; nullptr: never set
    // With "" nothing at all may reach std::cerr. Otherwise exactly one line is written, and it
    // must contain this text.
    const char* error;                   // part of the one error line; "" when none is written
};

// 120 is the time every table step uses unless it gives its own.
const GameTime T120(120, 0);
const GameTime T121(121, 0);
// Same first field as T120 but a different second one. The table expects the sensor to treat it as
// a new time, so it clears the teammate list.
const GameTime T120_STOPPED(120, 1);

// Only player steps take a time argument. Coach and trainer steps always use T120, which is why
// the table test expects T120 for the freeform and trainer times.
Step player(const std::string& msg, const GameTime& t = T120) { return { Route::Player, msg, t }; }
Step coach(const std::string& msg) { return { Route::Coach, msg, T120 }; }
Step trainer(const std::string& msg) { return { Route::Trainer, msg, T120 }; }

const std::vector<HearCase>& hearCases()
{
    // Built once and shared by the table test and the cut-off test, so every row also serves as a
    // source of prefixes. Failing rows are pinned down too. A missing closing quote or parenthesis
    // stores nothing and writes one line. Empty text stores nothing silently. A failing block
    // after a good one keeps the good block's entry. Unquoted coach freeform loses every trailing
    // parenthesis, while a quoted one keeps inner quotes.
    static const std::vector<HearCase> s_cases = {
        // teammates
        { "quoted", { player("(hear 120 -30 our 7 \"Pf2ZsA\")") },
          { "7:Pf2ZsA" }, {}, "player=1 stamina=1", nullptr, nullptr, "" },
        { "unquoted", { player("(hear 120 -30 our 7 Pf2ZsA)") },
          { "7:Pf2ZsA" }, {}, "player=1 stamina=1", nullptr, nullptr, "" },
        { "blank in a block", { player("(hear 120 -30.5 our 7 \"bz pkQ\")") },
          { "7:bz pkQ" }, {}, "ball=1", nullptr, nullptr, "" },
        { "parentheses in an unquoted text", { player("(hear 120 -30 our 7 T(3(xw))") },
          { "7:T(3(xw)" }, {}, "player=1 wait=1", nullptr, nullptr, "" },
        { "missing closing quote", { player("(hear 120 -30 our 7 \"Pf2ZsA)") },
          {}, {}, "", nullptr, nullptr, "Illegal message. [Pf2ZsA)]" },
        { "missing closing parenthesis", { player("(hear 120 -30 our 7 Pf2ZsA") },
          {}, {}, "", nullptr, nullptr, "Illegal message. [Pf2ZsA]" },
        { "missing uniform number", { player("(hear 120 -30 our \"Pf2Z\")") },
          {}, {}, "", nullptr, nullptr, "heard unsupported message. [(hear 120 -30 our \"Pf2Z\")]" },
        { "empty text", { player("(hear 120 -30 our 7 \"\")") },
          {}, {}, "", nullptr, nullptr, "" },
        { "unknown header in the middle", { player("(hear 120 -30 our 7 \"Pf2ZxsA\")") },
          { "7:Pf2ZxsA" }, {}, "player=1", nullptr, nullptr, "" },
        { "block fails after one that succeeded", { player("(hear 120 -30 our 7 \"Pf2Zb12\")") },
          { "7:Pf2Zb12" }, {}, "player=1", nullptr, nullptr, "Illegal ball message [b12]" },
        { "two messages of one time", { player("(hear 120 -30 our 7 \"Pf2Z\")"),
                                        player("(hear 120 45 our 8 \"sA\")") },
          { "7:Pf2Z", "8:sA" }, {}, "player=1 stamina=1", nullptr, nullptr, "" },
        { "a new time clears the list", { player("(hear 120 -30 our 7 \"Pf2Z\")"),
                                          player("(hear 121 45 our 8 \"sA\")", T121) },
          { "8:sA" }, {}, "player=1 stamina=1", nullptr, nullptr, "" },
        { "a stopped step is a new time", { player("(hear 120 -30 our 7 \"Pf2Z\")"),
                                            player("(hear 120 45 our 8 \"sA\")", T120_STOPPED) },
          { "8:sA" }, {}, "player=1 stamina=1", nullptr, nullptr, "" },
        { "sender outside 1..11", { player("(hear 120 -30 our 12 \"Pf2Z\")") },
          {}, {}, "", nullptr, nullptr, "illegal sender number 12." },
        // Blocks carry no check sum: text in the say alphabet decodes as far as it can.
        { "another team's words", { player("(hear 120 -30 our 7 \"hello team\")") },
          { "7:hello team" }, {}, "offside=1 pass_request=1", nullptr, nullptr, "" },
        // the other team
        { "opponent with number", { player("(hear 120 60 opp 4 \"Pf2ZsA\")") },
          {}, { "4:Pf2ZsA" }, "", nullptr, nullptr, "" },
        { "opponent as the server sends it", { player("(hear 120 60 opp \"Pf2ZsA\")") },
          {}, {}, "", nullptr, nullptr, "heard unsupported message." },
        { "opponents cleared by a new time", { player("(hear 120 60 opp 4 \"Pf2Z\")"),
                                               player("(hear 120 -30 our 7 \"sA\")"),
                                               player("(hear 121 61 opp 5 \"w\")", T121) },
          { "7:sA" }, { "5:w" }, "stamina=1", nullptr, nullptr, "" },
        { "other side word", { player("(hear 120 60 their 4 \"Pf2Z\")") },
          {}, {}, "", nullptr, nullptr, "" },
        // our coach
        { "coach plain text", { coach("(hear 120 online_coach_left hold the line)") },
          {}, {}, "", "hold the line", nullptr, "" },
        { "coach plain text loses one parenthesis", { coach("(hear 120 online_coach_left mark 7))") },
          {}, {}, "", "mark 7)", nullptr, "" },
        { "coach freeform quoted",
          { coach("(hear 120 online_coach_left (freeform \"(player_types (1 3) (2 -1))\"))") },
          {}, {}, "", "(player_types (1 3) (2 -1))", nullptr, "" },
        { "coach freeform with a quote inside", { coach("(hear 120 online_coach_left (freeform \"a \"b\" c\"))") },
          {}, {}, "", "a \"b\" c", nullptr, "" },
        { "coach freeform unquoted loses every parenthesis at the end",
          { coach("(hear 120 online_coach_left (freeform (player_types (1 3))))") },
          {}, {}, "", "(player_types (1 3", nullptr, "" },
        { "coach freeform without closing quote keeps the text",
          { coach("(hear 120 online_coach_left (freeform \"abc))") },
          {}, {}, "", "abc))", nullptr, "Illegal quated message. [abc))]" },
        { "coach freeform unquoted not closed", { coach("(hear 120 online_coach_left (freeform abc") },
          {}, {}, "", "abc", nullptr, "Illegal quated message. [abc]" },
        { "coach freeform of parentheses only", { coach("(hear 120 online_coach_left (freeform )))") },
          {}, {}, "", ")))", nullptr, "Illegal quated message. [)))]" },
        { "coach language other than freeform",
          { coach("(hear 120 online_coach_left (info (6000 (true) \"x\")))") },
          {}, {}, "", nullptr, nullptr, "[120, 0]: recv unsupported clang message. type = info" },
        { "coach language without a type", { coach("(hear 120 online_coach_left ( freeform))") },
          {}, {}, "", nullptr, nullptr, "failed to parse clang message type. [( freeform))" },
        { "coach message without text", { coach("(hear 120 online_coach_left") },
          {}, {}, "", "", nullptr, "" },
        // the trainer
        { "trainer quoted", { trainer("(hear 120 coach \"go (now)\")") },
          {}, {}, "", nullptr, "go (now)", "" },
        { "trainer unquoted", { trainer("(hear 120 coach start (now))") },
          {}, {}, "", nullptr, "start (now)", "" },
        { "trainer without closing quote", { trainer("(hear 120 coach \"start") },
          {}, {}, "", nullptr, "start", "[start]" },
        { "trainer message unreadable", { trainer("(hear coach \"start\")") },
          {}, {}, "", nullptr, nullptr, "***ERRORR*** failed to parse trainer message. [(hear coach \"start\")]" },
    };
    return s_cases;
}

// Every row gets its own memory and sensor, so nothing heard in one row can affect the next.
TEST(AudioSensor, HearMessageTable)
{
    for (const HearCase& c : hearCases()) {
        SCOPED_TRACE(c.name);
        auto memory = std::make_shared<AudioMemory>();
        AudioSensor sensor;
        // The memory is shared with every registered parser, and decoded blocks land in it.
        vorn_test::register_all_say_parsers(sensor, memory);

        // Only the hearing steps run while std::cerr is captured.
        StreamCapture err(std::cerr);
        for (const Step& step : c.steps) {
            hear(sensor, step);
        }
        // The captured text is read right after the steps, before any expectation runs.
        const std::string lines = err.text();

        // Opponent messages are kept apart from teammate messages. The "opponents cleared by a new
        // time" row shows both lists are cleared when a later time arrives.
        EXPECT_EQ(texts(sensor.teammateMessages()), c.teammates);
        EXPECT_EQ(texts(sensor.opponentMessages()), c.opponents);
        EXPECT_EQ(summary(*memory), c.memory);
        // Set rows must carry the step time T120, because coach() and trainer() always pass it.
        if (c.freeform) {
            EXPECT_EQ(sensor.freeformMessage(), c.freeform);
            EXPECT_EQ(sensor.freeformMessageTime(), T120);
        } else {
            EXPECT_EQ(sensor.freeformMessage(), "");
            EXPECT_EQ(sensor.freeformMessageTime(), GameTime(-1, 0));
        }
        if (c.trainer) {
            EXPECT_EQ(sensor.trainerMessage(), c.trainer);
            EXPECT_EQ(sensor.trainerMessageTime(), T120);
        } else {
            EXPECT_EQ(sensor.trainerMessage(), "");
            EXPECT_EQ(sensor.trainerMessageTime(), GameTime(-1, 0));
        }
        // Errors are matched by substring, so the row needs only the distinctive part. The
        // line-count check makes sure a failure writes one line, not one per block or per stage.
        if (std::string(c.error).empty()) {
            EXPECT_EQ(lines, "");
        } else {
            EXPECT_EQ(line_count(lines), 1u) << lines;
            EXPECT_NE(lines.find(c.error), std::string::npos) << lines;
        }
    }
}

// Before anything is heard, all four times are GameTime(-1, 0) and both lists are empty. This is
// the state the table compares against for fields that are never set.
TEST(AudioSensor, NothingHeardAtConstruction)
{
    const AudioSensor sensor;
    EXPECT_EQ(sensor.teammateMessageTime(), GameTime(-1, 0));
    EXPECT_EQ(sensor.opponentMessageTime(), GameTime(-1, 0));
    EXPECT_EQ(sensor.freeformMessageTime(), GameTime(-1, 0));
    EXPECT_EQ(sensor.trainerMessageTime(), GameTime(-1, 0));
    EXPECT_TRUE(sensor.teammateMessages().empty());
    EXPECT_TRUE(sensor.opponentMessages().empty());

    // A default HearMessage has sender -1, direction 0 and empty text.
    const HearMessage message;
    EXPECT_EQ(message.unum_, -1);
    EXPECT_EQ(message.dir_, 0.0);
    EXPECT_EQ(message.str_, "");
}

// The text says 118, but the sensor and the memory both record the time passed by the caller.
TEST(AudioSensor, TeammateBlocksCarrySenderAndTime)
{
    auto memory = std::make_shared<AudioMemory>();
    AudioSensor sensor;
    vorn_test::register_all_say_parsers(sensor, memory);

    hear(sensor, player("(hear 118 -30.5 our 7 \"Pf2ZsA\")", T120_STOPPED));

    ASSERT_EQ(sensor.teammateMessages().size(), 1u);
    const HearMessage& heard = sensor.teammateMessages().front();
    EXPECT_EQ(heard.unum_, 7);
    // -30.5 is exactly representable as a double, so an exact comparison is sound.
    EXPECT_EQ(heard.dir_, -30.5);
    // The caller's time counts, not the one in the message.
    EXPECT_EQ(sensor.teammateMessageTime(), T120_STOPPED);

    // The two blocks "Pf2Z" and "sA" each produce one entry, and both entries carry the sender
    // number from the message head.
    ASSERT_EQ(memory->player().size(), 1u);
    ASSERT_EQ(memory->stamina().size(), 1u);
    EXPECT_EQ(memory->player().front().sender_, 7);
    EXPECT_EQ(memory->stamina().front().sender_, 7);
    EXPECT_EQ(memory->playerTime(), T120_STOPPED);
    EXPECT_EQ(memory->staminaTime(), T120_STOPPED);
}

// The blocks are joined with no separator. Each parser must therefore report how many characters
// it used, so the next header can be found. Some blocks add more than one entry: 20 blocks give 27
// entries, and opp_intercept, run_request and free stay empty.
TEST(AudioSensor, EveryBlockKindFollowsAnother)
{
    // One well-formed block of each kind, as the builders write them.
    const std::vector<std::string> blocks = {
        "bz pkQ", "pcnPfz pkQ", "i7c", "gU(xp", "eAV>gvGl", "GApffV/Pto", "Bz pkQIdnR",
        "SAKfu", "T(3(x", "O(3(x", "Pf2Z", "Qe?p?2L", "R000zDE5Od", "oA", "d0", "w",
        "hLVG", "sA", "rA", "Dqe?",
    };
    auto memory = std::make_shared<AudioMemory>();
    AudioSensor sensor;
    vorn_test::register_all_say_parsers(sensor, memory);

    std::string all;
    for (const std::string& b : blocks) {
        all += b;
    }
    StreamCapture err(std::cerr);
    hear(sensor, player("(hear 120 0 our 3 \"" + all + "\")"));

    // The whole chain decodes without a single error or warning line.
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(summary(*memory),
              "ball=4 pass=1 our_intercept=1 goalie=3 player=11 offside=1 defense=1 wait=1 "
              "pass_request=1 stamina=1 recovery=1 dribble=1");
}

// The text holds a blank, which is legal inside quotes. The summary shows the pass block adds a
// ball entry as well as a pass entry.
TEST(AudioSensor, PassToNoTeammateKeepsTheBlocksAfterIt)
{
    // The pass block's low four bits say 0: stored as it is, and the stamina block is read.
    auto memory = std::make_shared<AudioMemory>();
    AudioSensor sensor;
    vorn_test::register_all_say_parsers(sensor, memory);
    StreamCapture err(std::cerr);
    hear(sensor, player("(hear 120 0 our 3 \"p0000z pkQsA\")"));

    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(summary(*memory), "ball=1 pass=1 stamina=1");
    ASSERT_EQ(memory->pass().size(), 1u);
    // Receiver 0 is stored unchanged, not rejected.
    EXPECT_EQ(memory->pass().front().receiver_, 0);
}

// The fixture line is pinned first, so a changed capture file fails here, not as a confusing parse
// result further down.
TEST(AudioSensor, RealRefereeLineIsNoPlayerMessage)
{
    // The agent routes referee messages elsewhere; handed here, one is refused and stores nothing.
    const std::string line = vorn_test::first_fixture_line("server-capture-v15-kickoff.txt", "(hear ");
    ASSERT_EQ(line, "(hear 0 referee kick_off_l)");

    auto memory = std::make_shared<AudioMemory>();
    AudioSensor sensor;
    vorn_test::register_all_say_parsers(sensor, memory);
    StreamCapture err(std::cerr);
    hear(sensor, player(line));

    // Compared in full, including the prefix and the newline: the sensor writes exactly this one
    // line for a head it cannot read.
    EXPECT_EQ(err.text(), "***ERROR*** AudioSensor::parsePlayerMessage() heard unsupported message. [" + line + "]\n");
    EXPECT_TRUE(sensor.teammateMessages().empty());
    EXPECT_TRUE(sensor.opponentMessages().empty());
}

// The engine seed is fixed, so a failing message can be found again on the same standard library.
TEST(AudioSensor, ForeignTextsWriteAtMostOneLineEach)
{
    // Texts the server relays (its say alphabet, at most ten characters) and longer ones,
    // as another team's message format would give them.
    const std::string& alphabet = vorn::AudioCodec::CHAR_SET;
    std::mt19937 rng(17);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 24);

    auto memory = std::make_shared<AudioMemory>();
    AudioSensor sensor;
    vorn_test::register_all_say_parsers(sensor, memory);
    // 3000 messages, each 1 to 24 characters long, past the ten the server allows.
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int n = length(rng); n > 0; --n) {
            text += alphabet[pick(rng)];
        }
        // Even iterations quote the text, odd ones leave it bare.
        const bool quoted = (i % 2 == 0);
        const std::string msg = "(hear 120 10 our 5 " + (quoted ? "\"" + text + "\"" : text) + ")";
        // Each message comes at a new time, so the teammate list holds at most this one message
        // when it is checked.
        const GameTime now(120 + i, 0);
        StreamCapture err(std::cerr);
        hear(sensor, player(msg, now));
        const std::string lines = err.text();
        // Whatever the text decodes to, at most one error line may be written per message.
        ASSERT_LE(line_count(lines), 1u) << msg << "\n" << lines;

        // Blanks before an unquoted text are taken for separators.
        const std::string kept = quoted ? text : text.substr(std::min(text.find_first_not_of(' '), text.size()));
        // An empty text is not recorded, so the teammate time stays at some earlier iteration's
        // time or at the initial one.
        if (kept.empty()) {
            EXPECT_NE(sensor.teammateMessageTime(), now) << msg;
        } else {
            ASSERT_EQ(sensor.teammateMessageTime(), now) << msg;
            ASSERT_EQ(sensor.teammateMessages().size(), 1u) << msg;
            EXPECT_EQ(sensor.teammateMessages().front().str_, kept) << msg;
        }
    }
    // Whatever was decoded names the speaker.
    for (const AudioMemory::Player& p : memory->player()) {
        EXPECT_EQ(p.sender_, 5);
    }
}

// Each case checks three things: the number of error lines, their order, and what the memory
// holds. The raw text is kept as the teammate message in every case.
TEST(AudioSensor, CharactersOutsideTheSayAlphabetFailTheBlockHoldingThem)
{
    // The server never relays these. Each parser gets the whole rest of the text, so a block
    // holding one fails in its decoding (the codec's line, then the parser's), not for want
    // of length; at a header the decoding stops without a line.
    struct Case {
        std::string text;
        const char* memory;
        std::vector<std::string> lines;  // in order, each a part of one line
    };
    const std::vector<Case> cases = {
        { "Pf2Z\x01sA", "player=1", {} },
        { "Pf2Zs\x01", "player=1",
          { "AudioCodec::decodeCharToPercentage. Unsupported character [\x01]",
            "StaminaMessageParser::parser() Failed to read stamina rate [\x01]" } },
        { "b12!45sA", "",
          { "AudioCodec::decodeStrToInt64. Unexpected communication message. [12!45]",
            "BallMessageParser::parse() Failed to decode ball [12!45sA]" } },
        { "b\xff\xfe\xfd\xfc\xfb", "",
          { "Unexpected communication message. [\xff\xfe\xfd\xfc\xfb]",
            "BallMessageParser::parse() Failed to decode ball [\xff\xfe\xfd\xfc\xfb]" } },
        { "sAR00\t0zDE5Od", "stamina=1",
          { "Unexpected communication message. [00\t0zDE5O]",
            "ThreePlayerMessageParser::parse() Failed to parse [00\t0zDE5Od]" } },
        { "\"\"\"", "", {} },
    };
    // A fresh sensor per case, so the entries counted come from this text alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto memory = std::make_shared<AudioMemory>();
        AudioSensor sensor;
        vorn_test::register_all_say_parsers(sensor, memory);
        StreamCapture err(std::cerr);
        hear(sensor, player("(hear 120 10 our 5 \"" + c.text + "\")"));
        const std::string lines = err.text();
        ASSERT_EQ(line_count(lines), c.lines.size()) << lines;
        // Each search starts where the previous piece was found, so the pieces must appear in the
        // listed order.
        std::size_t at = 0;
        for (const std::string& piece : c.lines) {
            at = lines.find(piece, at);
            ASSERT_NE(at, std::string::npos) << piece << "\n" << lines;
        }
        EXPECT_EQ(summary(*memory), c.memory);
        // Even when blocks fail, the whole quoted text, three quote characters included, is kept
        // unchanged as the heard message.
        ASSERT_EQ(sensor.teammateMessages().size(), 1u);
        EXPECT_EQ(sensor.teammateMessages().front().str_, c.text);
    }
}

// Every prefix, from the empty string up to the full message, is heard. That is size+1 calls per
// step.
TEST(AudioSensor, CutOffMessagesAreReadWithinTheirEnd)
{
    // Every prefix of every table message, as a datagram cut short would give it.
    for (const HearCase& c : hearCases()) {
        for (const Step& step : c.steps) {
            for (std::size_t n = 0; n <= step.msg.size(); ++n) {
                auto memory = std::make_shared<AudioMemory>();
                AudioSensor sensor;
                vorn_test::register_all_say_parsers(sensor, memory);
                StreamCapture err(std::cerr);
                // The prefix goes through hear(), so it sits in an exact buffer and any read past
                // its end reaches outside the allocation.
                hear(sensor, Step{ step.route, step.msg.substr(0, n), step.time });
                // No outcome is checked except that a cut message writes at most one line.
                ASSERT_LE(line_count(err.text()), 1u) << step.msg.substr(0, n);
            }
        }
    }
}

// registry -------------------------------------------------------------------------------------

TEST(AudioSensor, NullParserIsRefused)
{
    AudioSensor sensor;
    StreamCapture err(std::cerr);
    // A null parser is refused with one line. The line names addSayMessageParser, not addParser.
    sensor.addParser(nullptr);
    const std::string lines = err.text();
    EXPECT_EQ(line_count(lines), 1u);
    EXPECT_NE(lines.find(" ***ERROR*** AudioSensor::addSayMessageParser() NULL parser object."), std::string::npos)
        << lines;
}

// Registration is first come, first kept. After the second parser is refused, the P block is
// decoded into the first memory only.
TEST(AudioSensor, SecondParserForAHeaderIsRefusedAndTheFirstKept)
{
    auto first = std::make_shared<AudioMemory>();
    auto second = std::make_shared<AudioMemory>();
    AudioSensor sensor;
    sensor.addParser(std::make_shared<vorn::OnePlayerMessageParser>(first));
    {
        StreamCapture err(std::cerr);
        sensor.addParser(std::make_shared<vorn::OnePlayerMessageParser>(second));
        const std::string lines = err.text();
        EXPECT_EQ(line_count(lines), 1u);
        EXPECT_NE(lines.find(" ***ERROR*** AudioSensor::addSayMessageParser() parser for [P] is already registered."),
                  std::string::npos)
            << lines;
    }

    hear(sensor, player("(hear 120 0 our 2 \"Pf2Z\")"));
    EXPECT_EQ(summary(*first), "player=1");
    EXPECT_EQ(summary(*second), "");
}

TEST(AudioSensor, RemovedParserDecodesNoMoreAndIsReleased)
{
    auto memory = std::make_shared<AudioMemory>();
    auto parser = std::make_shared<vorn::StaminaMessageParser>(memory);
    AudioSensor sensor;
    sensor.addParser(parser);
    sensor.addParser(std::make_shared<vorn::OnePlayerMessageParser>(memory));
    // One reference is held here and one by the sensor's registry.
    EXPECT_EQ(parser.use_count(), 2);

    StreamCapture err(std::cerr);
    sensor.removeParser('s');
    // Removal drops the sensor's reference, leaving only the test's.
    EXPECT_EQ(parser.use_count(), 1);

    // With 's' unregistered, decoding stops at that header without a line. This matches the table
    // row where an unknown header stops decoding silently.
    hear(sensor, player("(hear 120 0 our 2 \"Pf2ZsA\")"));
    EXPECT_EQ(summary(*memory), "player=1");
    EXPECT_EQ(err.text(), "");

    // Registering it again works once the header is free.
    sensor.addParser(parser);
    // A new time is used here. The summary shows the player entry heard at 120 stays in the memory
    // while only "sA" is heard at 121.
    hear(sensor, player("(hear 121 0 our 2 \"sA\")", T121));
    EXPECT_EQ(summary(*memory), "player=1 stamina=1");
}

// A parser that claims to have read nothing, or more than there is.
class ClaimingParser : public vorn::SayMessageParser {
public:
    // The header is fixed, and parse always returns the given count, whatever text it is handed.
    ClaimingParser(char header, int result) : M_header(header), M_result(result) {}
    char header() const override { return M_header; }
    // Every argument is ignored; only the call is counted, so the test can see whether decoding
    // reached this parser.
    int parse(int, const double&, const char*, const GameTime&) override
    {
        ++M_calls;
        return M_result;
    }
    int calls() const { return M_calls; }

private:
    char M_header;
    int M_result;
    int M_calls = 0;
};

// The text "xAsA" has 4 characters from the x header on. A result of 0 claims nothing was read,
// while 5 and 1000 claim more than there is. In each case decoding ends after x, so the s parser
// is never called.
TEST(AudioSensor, ParserResultOutsideTheTextEndsTheDecoding)
{
    for (const int result : { 0, 5, 1000 }) {
        SCOPED_TRACE(result);
        auto claiming = std::make_shared<ClaimingParser>('x', result);
        auto stamina = std::make_shared<ClaimingParser>('s', 2);
        AudioSensor sensor;
        sensor.addParser(claiming);
        sensor.addParser(stamina);
        hear(sensor, player("(hear 120 0 our 2 \"xAsA\")"));
        EXPECT_EQ(claiming->calls(), 1);
        EXPECT_EQ(stamina->calls(), 0);
    }
}

TEST(AudioSensor, RemovingAnUnknownHeaderWarns)
{
    AudioSensor sensor;
    StreamCapture err(std::cerr);
    sensor.removeParser('x');
    // The warning is compared in full, with its newline, and nothing else is written.
    EXPECT_EQ(err.text(), "***WARNING*** AudioSensor::removeParser() header [x] is not registered.\n");
}

// Whatever sscanf makes of the head, the sensor's reader must give the same verdict and, on
// success, the same five values. The inputs include extra whitespace, tabs, signs, exponents, hex,
// inf and nan, overflowing numbers and truncated heads.
TEST(AudioSensor, PlayerMessageHeadIsReadAsSscanfReadsIt)
{
    const std::string cases[] = {
        "(hear 12 -30 our 7 \"abc\")", "(hear 12 45.5 opp 3 xyz)", " \t(hear  12\t0 our  11  )",
        "(hear12 -30 our 7 a)", "(hear 12 -0 our 7 a)", "(hear 12 -0.000 our 7 a)",
        "(hear 12 1.0000000000000000000001 our 7 a)", "(hear 12 180 our 07 a)",
        "(hear 12 -30 ourteam 7 a)", "(hear 12 -30 ourteams7 a)", "(hear 12 -30 our\t7 a)",
        "(hear 12 -30 our x a)", "(hear 12 -30 opp \"a\")", "(hear 12 -30 our 7", "(hear 12 -30 our 7)",
        "(hear 12 -30 our -7 a)", "(hear 12 -30 our +7 a)", "(hear 12 -30 our 99999999999 a)",
        "(hear 12 +30 our 7 a)", "(hear 12 .5 our 7 a)", "(hear 12 5. our 7 a)", "(hear 12 1e2 our 7 a)",
        "(hear 12 0x10 our 7 a)", "(hear 12 inf our 7 a)", "(hear 12 nan our 7 a)",
        "(hear 12 -30our 7 a)", "(hear 12 -30", "(hear 12", "(hear -12 -30 our 7 a)",
        "(hear 1.5 -30 our 7 a)", "(hear 99999999999999999999 -30 our 7 a)", "(hea 12 -30 our 7 a)",
        "(hear 12 referee play_on)", "", "(hear 12 -30 our 7 \"(a) b\" c)",
    };
    for (const std::string& text : cases) {
        long time = -1;
        long expected_time = -1;
        double dir = -1.0;
        double expected_dir = -1.0;
        // "unset" plus its zero fills the 8 bytes, the same size the %7[^ ] conversion may fill.
        char sender[8] = "unset";
        char expected_sender[8] = "unset";
        int unum = -1;
        int expected_unum = -1;
        int n_read = -1;
        int expected_n_read = -1;
        // The leading space skips any whitespace. %7[^ ] reads up to seven characters other than a
        // blank, so a tab does not end the sender. %n counts the characters consumed, including
        // the whitespace after the number, and is not included in the return value, so 4 means all
        // four conversions succeeded.
        const bool expected = std::sscanf(text.c_str(), " (hear %ld %lf %7[^ ] %d %n ", &expected_time,
                                          &expected_dir, expected_sender, &expected_unum,
                                          &expected_n_read) == 4;
        ASSERT_EQ(AudioSensor::readPlayerMessageHead(text.c_str(), &time, &dir, sender, &unum, &n_read),
                  expected)
            << "[" << text << "]";
        // After a failure the outputs are left unchecked, since sscanf may have filled only some
        // of them.
        if (!expected) {
            continue;
        }
        EXPECT_EQ(time, expected_time) << "[" << text << "]";
        // Compared bit by bit, so -0 must stay distinct from 0, and a NaN can match itself.
        EXPECT_EQ(std::memcmp(&dir, &expected_dir, sizeof dir), 0) << "[" << text << "]";
        EXPECT_STREQ(sender, expected_sender) << "[" << text << "]";
        EXPECT_EQ(unum, expected_unum) << "[" << text << "]";
        EXPECT_EQ(n_read, expected_n_read) << "[" << text << "]";
    }
}

} // namespace
