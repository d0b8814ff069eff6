/*
 * Checks that the world model's update entry points (sense_body, see, fullstate, hearing, the
 * internal per-cycle step and the decision-time update) keep the agent, ball, players, lines and
 * counts consistent. Replay feeds a recorded server capture in arrival order and samples the model
 * at each think. WorldModelFieldTest uses the test access class to place the agent, ball and
 * players by hand, and nextCycle ages the model one cycle at a time. The cases cover matching and
 * trimming of player lists, ghosts and forgetting, direction counts, defense and offside lines,
 * heard reports, mirroring for the right side, rejection of non-finite sensor values, and refusal
 * of a second update for the same time.
 */
#include <vorn/player/world_model.h>

#include <vorn/common/audio_memory.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/visual_sensor.h>

#include "support/fixture_lines.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"
#include "support/world_model_access.h"
#include "player/see_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using vorn::AbstractPlayerObject;
using vorn::ActionEffector;
using vorn::AngleDeg;
using vorn::BodySensor;
using vorn::FullstateSensor;
using vorn::GameMode;
using vorn::GameTime;
using vorn::Localization;
using vorn::PlayerCont;
using vorn::PlayerObject;
using vorn::Vector2D;
using vorn::ViewArea;
using vorn::VisualSensor;
using vorn::WorldModel;
using A = vorn::WorldModelTestAccess;

// Team name passed to initTeamInfo and to every see parse; players listed in a see under this name
// are read as teammates, and the refusal lines written to std::cerr begin with it.
const char* const TEAM = "NORVEL_base";

// Drives a world model with server messages in arrival order, keeping the agent's clock: a
// sense_body of the cycle already current counts one more stopped step.
class Replay {
public:
    WorldModel wm;
    // Built with nullptr and passed to every update call of the replay.
    ActionEffector act{ nullptr };
    BodySensor body;
    VisualSensor see;
    GameMode mode;
    // Holds cycle -1 until an init reply sets (0,0). After that, a sense_body whose cycle equals
    // current.cycle() adds one stopped step, so a sense_body of cycle 0 straight after init turns
    // (0,0) into (0,1), while a sense_body of cycle 5 resets the clock to (5,0).
    GameTime current{ -1, 0 };
    // Counts "(think)" messages; replay_kickoff compares it before and after each feed to know
    // when a decision ran and a sample is due.
    int decisions = 0;

    // Feeds one message; init replies may be rewritten to another side by the caller.
    void feed(const std::string& msg)
    {
        // The init reply must give the side letter, the uniform number and the mode word. If
        // sscanf fills fewer than three, the ASSERT returns from feed with a fatal failure, and
        // replay_kickoff stops feeding.
        if (msg.compare(0, 6, "(init ") == 0) {
            char side = 0;
            int unum = 0;
            char mode_word[64] = {};
            ASSERT_EQ(std::sscanf(msg.c_str(), "(init %c %d %63[^)])", &side, &unum, mode_word), 3);
            // Any side letter other than 'l' is taken as the right side; replay_kickoff rewrites
            // this letter to choose the side.
            ASSERT_TRUE(wm.initTeamInfo(TEAM, side == 'l' ? vorn::LEFT : vorn::RIGHT, unum, false));
            // The clock is set before the mode is applied, so the mode and the model both receive
            // time (0,0).
            current.assign(0, 0);
            mode.update(mode_word, current);
            wm.updateGameMode(mode, current);
        } else if (msg.compare(0, 14, "(server_param ") == 0) {
            // This server knows a parameter or two that the parser reports and skips.
            vorn_test::StreamCapture capture(std::cerr);
            // The parse must succeed even though some parameters in the message are skipped. The
            // result goes into the shared ServerParam singleton, which later tests and replays
            // read.
            ASSERT_TRUE(vorn::ServerParam::instance().parse(msg.c_str(), 15.0));
        } else if (msg.compare(0, 12, "(sense_body ") == 0) {
            // Reads the cycle number that follows the 12-character "(sense_body " prefix.
            const long cycle = std::strtol(msg.c_str() + 12, nullptr, 10);
            if (cycle == current.cycle()) {
                current.addStopped(1);
            } else {
                current.assign(cycle, 0);
            }
            // The body sensor is parsed with the adjusted clock, so that the sensor time and the
            // model update time match.
            body.parse1(msg.c_str(), 15.0, current);
            wm.updateAfterSenseBody(body, act, current);
        } else if (msg.compare(0, 5, "(see ") == 0) {
            see.parse(msg.c_str(), TEAM, 15.0, current);
            // A see is applied only when its time equals the clock and the model has not yet taken
            // a see for that time. A duplicate see is therefore dropped here instead of reaching
            // the model, whose refusal would write to the captured error stream.
            if (see.time() == current && wm.seeTime() != current) {
                wm.updateAfterSee(see, body, act, current);
            }
        } else if (msg.compare(0, 6, "(hear ") == 0) {
            char word[64] = {};
            // Only referee messages count; %*d skips the time field. The model is told of the mode
            // only when mode.update accepts the word.
            if (std::sscanf(msg.c_str(), "(hear %*d referee %63[^)])", word) == 1
                && mode.update(word, current)) {
                wm.updateGameMode(mode, current);
            }
        } else if (msg == "(think)") {
            // A think message runs the decision-time update, which builds the views that
            // replay_kickoff samples.
            wm.updateJustBeforeDecision(act, current);
            ++decisions;
        }
    }
};

// What a decision saw of the agent and the ball.
struct Sample {
    // Position with its error bounds and the ball position, as they stand right after a decision.
    Vector2D pos, pos_err, ball;
    double face, face_err;
    int pos_count;
    GameMode::Type mode;
};

// Replays the kickoff capture as a player of the given side and returns one Sample per decision.
// All std::cerr output of the run is left in *errors, so callers can require that it is empty.
std::vector<Sample> replay_kickoff(const char side, std::string* errors)
{
    std::vector<Sample> samples;
    Replay r;
    vorn_test::StreamCapture capture(std::cerr);
    for (std::string line : vorn_test::fixture_lines("server-capture-v15-kickoff.txt")) {
        // Init lines carry the side letter at index 6. Rewriting it lets the same capture drive a
        // right-side player.
        if (line.compare(0, 8, "(init l ") == 0) {
            line[6] = side;
        }
        const int before = r.decisions;
        r.feed(line);
        // An ASSERT inside feed only returns from feed, so the loop must check for a fatal failure
        // itself and stop instead of feeding later messages to a half-initialised model.
        if (::testing::Test::HasFatalFailure()) {
            break;
        }
        // Samples are taken only after a "(think)", because only then has updateJustBeforeDecision
        // run.
        if (r.decisions != before) {
            const vorn::SelfObject& self = r.wm.self();
            samples.push_back({ self.pos(), self.posError(), r.wm.ball().pos(),
                                self.face().degree(), self.faceError(), self.posCount(),
                                r.wm.gameMode().type() });
        }
    }
    *errors = capture.text();
    return samples;
}

class WorldModelReplayTest : public vorn_test::ServerParamFixture {};

TEST_F(WorldModelReplayTest, StandingPlayerStaysPutAndBallAtCentreAtKickOff)
{
    std::string errors;
    // The replay must finish without any output on std::cerr and must have produced more than 30
    // decisions.
    const std::vector<Sample> samples = replay_kickoff('l', &errors);
    EXPECT_EQ(errors, "");
    ASSERT_GT(samples.size(), 30u);

    // The first decision comes before any see.
    std::size_t first = 0;
    // Samples taken before the first see have an invalid position; skip them and use the first
    // localised decision as the reference.
    while (first < samples.size() && !samples[first].pos.isValid()) {
        ++first;
    }
    ASSERT_LT(first, samples.size());
    const Sample& ref = samples[first];
    // Seen from top centre, looking along the touch line to the right.
    EXPECT_NEAR(ref.pos.x, -3.0, 2.0);
    EXPECT_NEAR(ref.pos.y, -37.0, 4.0);

    bool kick_off_seen = false;
    for (std::size_t i = first; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        SCOPED_TRACE("decision " + std::to_string(i));
        ASSERT_TRUE(s.pos.isValid());
        // The agent never moves in this capture, so every later estimate must lie within the sum
        // of its own error bound and the reference's. The 1e-9 margin absorbs rounding when the
        // two estimates are equal.
        EXPECT_LE(std::fabs(s.pos.x - ref.pos.x), s.pos_err.x + ref.pos_err.x + 1.0e-9);
        EXPECT_LE(std::fabs(s.pos.y - ref.pos.y), s.pos_err.y + ref.pos_err.y + 1.0e-9);
        // Headings are compared through normalize_angle, so that 179 and -179 count as 2 degrees
        // apart and not 358.
        EXPECT_LE(std::fabs(AngleDeg::normalize_angle(s.face - ref.face)),
                  s.face_err + ref.face_err + 1.0e-9);
        // Whenever the model reports a KickOff mode, the ball must sit exactly on the centre spot,
        // whatever was seen.
        if (s.mode == GameMode::KickOff_) {
            kick_off_seen = true;
            EXPECT_DOUBLE_EQ(s.ball.x, 0.0);
            EXPECT_DOUBLE_EQ(s.ball.y, 0.0);
        }
    }
    EXPECT_TRUE(kick_off_seen);
}

TEST_F(WorldModelReplayTest, RightSidePlayerGetsTheMirroredModel)
{
    std::string left_errors, right_errors;
    const std::vector<Sample> left = replay_kickoff('l', &left_errors);
    // Both replays parse the capture's server_param message into the same singleton. Resetting it
    // to defaults makes the right-side replay start from the same parameters as the left one.
    vorn::ServerParam::instance().setDefaultParam();
    const std::vector<Sample> right = replay_kickoff('r', &right_errors);
    EXPECT_EQ(left_errors, "");
    EXPECT_EQ(right_errors, "");
    // Both sides see the same messages, so they must decide the same number of times; the
    // comparisons below pair the decisions by index.
    ASSERT_EQ(left.size(), right.size());

    int compared = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        SCOPED_TRACE("decision " + std::to_string(i));
        // Both sides must get their first valid position at the same decision.
        ASSERT_EQ(left[i].pos.isValid(), right[i].pos.isValid());
        if (!left[i].pos.isValid()) {
            continue;
        }
        ++compared;
        // Mirrored x values sum to about zero: a left-side x of -3 must give a right-side x near
        // 3, within both error bounds.
        EXPECT_LE(std::fabs(right[i].pos.x + left[i].pos.x),
                  left[i].pos_err.x + right[i].pos_err.x + 1.0e-9);
        EXPECT_LE(std::fabs(right[i].pos.y + left[i].pos.y),
                  left[i].pos_err.y + right[i].pos_err.y + 1.0e-9);
        // The right-side heading must differ by 180 degrees; subtracting 180 and normalising
        // should leave about 0.
        EXPECT_NEAR(AngleDeg::normalize_angle(right[i].face - left[i].face - 180.0), 0.0,
                    left[i].face_err + right[i].face_err + 1.0e-9);
        // Adding 0.0 turns a negated zero into positive zero before the comparison, so a ball at x
        // = 0 on both sides compares as equal.
        EXPECT_DOUBLE_EQ(right[i].ball.x, -left[i].ball.x + 0.0);
        EXPECT_DOUBLE_EQ(right[i].ball.y, -left[i].ball.y + 0.0);
    }
    // Requires that enough decisions were localised for the mirror check to mean something.
    EXPECT_GT(compared, 20);
}

// A hand-built field: the agent (number 7 on the left) at a place, the ball, other players.
class WorldModelFieldTest : public vorn_test::ServerParamFixture {
protected:
    WorldModel wm;
    ActionEffector act{ nullptr };
    GameTime now{ 100, 0 };

    // Every test starts at cycle 100 as number 7 of the left team, after one internal update, in
    // play_on, with the agent on the centre spot facing 0 degrees.
    void SetUp() override
    {
        vorn_test::ServerParamFixture::SetUp();
        // Must come before the first A::update, because the refusal message at the end uses the
        // team name and number set here.
        ASSERT_TRUE(wm.initTeamInfo(TEAM, vorn::LEFT, 7, false));
        A::update(wm, act, now);
        setMode("play_on");
        placeSelf(Vector2D(0.0, 0.0), 0.0);
    }

    // ASSERT makes an unknown mode word a fatal failure inside this helper.
    void setMode(const char* word) { ASSERT_TRUE(A::gameMode(wm).update(word, now)); }

    void placeSelf(const Vector2D& pos, const double face)
    {
        // Marks the agent as seen at now, with position error 0.05 on each axis and face error
        // 0.5, so that the agent's own counts stay at zero.
        A::self(wm).updatePosBySee(pos, Vector2D(0.05, 0.05), AngleDeg(face), 0.5, now);
    }

    void placeBall(const Vector2D& pos, const Vector2D& vel = Vector2D(0.0, 0.0))
    {
        // The ball's relative position is computed from the agent's current position, so placeSelf
        // must come first whenever both are moved in the same cycle.
        A::ball(wm).updateAll(pos, Vector2D(0.0, 0.0), 0, pos - wm.self().pos(),
                              Vector2D(0.0, 0.0), vel, Vector2D(0.0, 0.0), 0);
    }

    // The relative position is set equal to the absolute one; the two agree only while the agent
    // stands at the origin. A number of -1 means no number was seen.
    static Localization::PlayerT sighting(const double x, const double y, const int unum = -1,
                                          const bool goalie = false)
    {
        Localization::PlayerT s;
        s.unum_ = unum;
        s.goalie_ = goalie;
        s.pos_.assign(x, y);
        s.rpos_.assign(x, y);
        return s;
    }

    PlayerObject* addPlayer(PlayerCont& list, const vorn::SideID side, const double x,
                            const double y, const int unum = -1, const bool goalie = false)
    {
        // The returned pointer lets a test follow the same object through later updates and
        // compare it with the views the model builds.
        list.emplace_back(side, sighting(x, y, unum, goalie));
        return &list.back();
    }

    // Runs the next cycle's step; every tracked count grows by one.
    void nextCycle()
    {
        // Advances one cycle and runs the internal update, which ages every player, then marks the
        // agent as seen again at its own position. The agent's counts therefore stay at zero while
        // everything else ages.
        now.addCycle(1);
        A::update(wm, act, now);
        placeSelf(wm.self().pos(), wm.self().face().degree());
    }
};

TEST_F(WorldModelFieldTest, MatchingKeepsIdentityAndPicksTheRightCandidate)
{
    using vorn::LEFT;
    using vorn::NEUTRAL;
    using vorn::RIGHT;
    struct Case {
        const char* name;
        // Side under which the sighting is reported to the model.
        vorn::SideID seen_side;  // NEUTRAL: seen without side
        double x, y;
        int unum;
        // Which prepared object the sighting must update, or which kind of new entry it must
        // create.
        const char* expect;  // "mate7", "mate_anon", "unknown", "opp", "new_mate", "new_unknown"
        // List in which the updated player must end up; the check reads the back of that list.
        vorn::SideID new_side;
    };
    const Case cases[] = {
        // Number 7 wins over the nearer teammate without number.
        { "seen twice with number", LEFT, 20.5, 0.0, 7, "mate7", LEFT },
        // No number: the unknown player at 1.5 m beats the teammate at 1.8 m.
        { "seen without number", LEFT, 10.0, 11.5, -1, "unknown", LEFT },
        // No number near the anonymous teammate only.
        { "without number near a teammate", LEFT, 10.2, 0.0, -1, "mate_anon", LEFT },
        // Number 7 seen with another number: the anonymous teammate is not a candidate
        // when number 7 is tracked elsewhere, but a number filter skips tracked numbers.
        { "other number far from all", LEFT, -30.0, 20.0, 9, "new_mate", LEFT },
        // Unknown side, nearest to the opponent.
        { "unknown side near an opponent", NEUTRAL, 30.5, -10.0, -1, "opp", RIGHT },
        // Unknown side, far from everyone: a new unknown player.
        { "unknown side alone", NEUTRAL, -40.0, -30.0, -1, "new_unknown", NEUTRAL },
        // A seen number outside 1..11 is taken as no number.
        { "number 12 taken as unknown", LEFT, -20.0, -20.0, 12, "new_mate", LEFT },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same fresh field, so that the outcome of one case cannot
        // affect the next.
        A::teammates(wm).clear();
        A::opponents(wm).clear();
        A::unknownPlayers(wm).clear();

        PlayerObject* mate7 = addPlayer(A::teammates(wm), LEFT, 20.0, 0.0, 7);
        PlayerObject* mate_anon = addPlayer(A::teammates(wm), LEFT, 10.0, 0.0);
        PlayerObject* opp = addPlayer(A::opponents(wm), RIGHT, 30.0, -10.0, 4);
        PlayerObject* unknown = addPlayer(A::unknownPlayers(wm), NEUTRAL, 10.0, 10.0);
        // Teammate without number 1.8 m from the sighting of case 2.
        addPlayer(A::teammates(wm), LEFT, 11.8, 11.5);
        // Ages every prepared player to count 1. A count of 0 afterwards then proves that the
        // player was updated by the sighting.
        nextCycle();

        const Localization::PlayerT s = sighting(c.x, c.y, c.unum);
        if (c.seen_side == NEUTRAL) {
            // Sightings without a side go through the unknown-player path; all others go through
            // the team path for the side they were seen on.
            A::seeUnknownPlayer(wm, s, 20.0);
        } else {
            A::seeTeamPlayer(wm, c.seen_side, s, 20.0);
        }

        const std::string expect = c.expect;
        const PlayerObject* updated = nullptr;
        // A matched player is moved to the back of the list of its side and keeps its address; an
        // unmatched sighting is appended there as a new entry. In both cases the updated player is
        // the last element.
        if (c.new_side == LEFT) {
            updated = &A::teammates(wm).back();
        } else if (c.new_side == RIGHT) {
            updated = &A::opponents(wm).back();
        } else {
            updated = &A::unknownPlayers(wm).back();
        }
        EXPECT_EQ(updated->posCount(), 0);
        EXPECT_EQ(updated->side(), c.new_side);
        EXPECT_DOUBLE_EQ(updated->pos().x, c.x);

        if (expect == "mate7") {
            EXPECT_EQ(updated, mate7);
            // The anonymous teammate stays at count 1, which shows that number 7 took the sighting
            // although the anonymous teammate was nearer.
            EXPECT_EQ(mate_anon->posCount(), 1);
        } else if (expect == "mate_anon") {
            EXPECT_EQ(updated, mate_anon);
        } else if (expect == "unknown") {
            EXPECT_EQ(updated, unknown);
            EXPECT_TRUE(A::unknownPlayers(wm).empty());
            // Four teammates: the three placed above plus the unknown player, which was moved into
            // the teammate list.
            EXPECT_EQ(A::teammates(wm).size(), 4u);
        } else if (expect == "opp") {
            EXPECT_EQ(updated, opp);
            EXPECT_EQ(updated->unum(), 4);
        } else {
            EXPECT_NE(updated, mate7);
            EXPECT_NE(updated, mate_anon);
            EXPECT_NE(updated, opp);
            EXPECT_NE(updated, unknown);
            // A seen number of 12 is stored as -1, like a sighting without a number.
            EXPECT_EQ(updated->unum(), c.unum == 12 ? -1 : c.unum);
        }
    }
}

TEST_F(WorldModelFieldTest, SeeKeepsTheListsShort)
{
    // Each call to update ages a player by one, so a player built with aged(p, n) has position
    // count n.
    const auto aged = [](PlayerObject* p, const int count) {
        for (int i = 0; i < count; ++i) {
            p->update();
        }
        return p;
    };
    // All behind the agent, which looks to +x from the centre spot.
    const PlayerObject* goalie
        = aged(addPlayer(A::teammates(wm), vorn::LEFT, -45.0, 0.0, 1, true), 20);
    // Eleven teammates with counts 2 to 12, added to the goalie, make 12 teammates before the see.
    for (int n = 2; n <= 12; ++n) {
        aged(addPlayer(A::teammates(wm), vorn::LEFT, -4.0 * n, 20.0), n);
    }
    for (int n = 1; n <= 15; ++n) {
        aged(addPlayer(A::opponents(wm), vorn::RIGHT, -3.0 * n, -20.0), 1);
    }
    // Unknown players at x -19, -10 and -14 with counts 9, 0 and 4.
    for (const int count : { 9, 0, 4 }) {
        aged(addPlayer(A::unknownPlayers(wm), vorn::NEUTRAL, -10.0 - count, -30.0), count);
    }

    vorn_test::SeeBuilder builder;
    // A see from the centre spot facing +x with no extra objects: nobody is seen, so only the
    // trimming done after the see changes the lists.
    const std::string msg = builder.see(now.cycle(), 0.0, 0.0, 0.0);
    VisualSensor see;
    see.parse(msg.c_str(), TEAM, 15.0, now);
    BodySensor body;
    wm.updateAfterSee(see, body, act, now);

    // The two oldest teammates are forgotten, the goalie never.
    ASSERT_EQ(wm.teammates().size(), 10u);
    bool goalie_kept = false;
    for (const PlayerObject& p : wm.teammates()) {
        if (&p == goalie) {
            goalie_kept = true;
        } else {
            // Only players with count 11 or 12 may have been dropped, so the remaining non-goalie
            // teammates must have count 10 or less.
            EXPECT_LE(p.posCount(), 10);
        }
    }
    EXPECT_TRUE(goalie_kept);
    EXPECT_EQ(wm.opponents().size(), 15u);
    // 10 + 15 + 3 is over 25: the oldest unknown players go, the one of count 0 stays.
    ASSERT_EQ(wm.unknownPlayers().size(), 1u);
    EXPECT_EQ(wm.unknownPlayers().front().posCount(), 0);
}

TEST_F(WorldModelFieldTest, PlayerGoneOutOfViewAgesUntilForgotten)
{
    // The numbered teammate stands behind the agent, outside the cone. The numbered and the
    // anonymous opponent, and the unknown player 30 m ahead, are all inside it.
    PlayerObject* behind = addPlayer(A::teammates(wm), vorn::LEFT, -20.0, 0.0, 3);
    PlayerObject* in_cone = addPlayer(A::opponents(wm), vorn::RIGHT, 20.0, 0.0, 5);
    PlayerObject* anon_in_cone = addPlayer(A::opponents(wm), vorn::RIGHT, 25.0, 5.0);
    PlayerObject* near_unknown = addPlayer(A::unknownPlayers(wm), vorn::NEUTRAL, 30.0, 0.0);

    // The cone is rebuilt on each call so that it carries the current time and the agent's current
    // pose.
    const auto cone = [this]() {
        return ViewArea(120.0, wm.self().pos(), wm.self().face(), now);
    };

    nextCycle();
    // Players that are inside the cone but were not seen this cycle are marked as ghosts.
    A::checkGhost(wm, cone());
    // Behind the agent: only older. In the cone and not seen: a ghost.
    EXPECT_EQ(behind->posCount(), 1);
    EXPECT_FALSE(behind->isGhost());
    EXPECT_EQ(in_cone->ghostCount(), 1);
    EXPECT_EQ(anon_in_cone->ghostCount(), 1);
    // An unknown player nearer than 42.4 m inside the cone is deleted at once.
    EXPECT_TRUE(A::unknownPlayers(wm).empty());
    (void)near_unknown;

    // Ten more cycles, each with a ghost check. The numbered opponent reaches 11 ghost counts,
    // while the anonymous one is removed within these cycles.
    for (int i = 0; i < 10; ++i) {
        nextCycle();
        A::checkGhost(wm, cone());
    }
    // The numbered opponent only collects ghost counts; the anonymous one is gone.
    ASSERT_EQ(A::opponents(wm).size(), 1u);
    EXPECT_EQ(&A::opponents(wm).front(), in_cone);
    EXPECT_EQ(in_cone->ghostCount(), 11);

    // From cycle 100 to cycle 129, so every player still tracked reaches count 29 and is still
    // kept.
    while (now.cycle() < 100 + 29) {
        nextCycle();
    }
    ASSERT_EQ(A::teammates(wm).size(), 1u);
    EXPECT_EQ(behind->posCount(), 29);
    // One more cycle, to count 30, removes the teammate behind the agent and the numbered ghost
    // together.
    nextCycle();
    EXPECT_TRUE(A::teammates(wm).empty());
    EXPECT_TRUE(A::opponents(wm).empty());
}

TEST_F(WorldModelFieldTest, ConeClearsItsDirectionSectors)
{
    // The 72 sectors are 5 degrees wide. A 120-degree cone facing 0 clears the 23 sectors 24 to
    // 46; the check below lists them.
    A::updateDirCount(wm, ViewArea(120.0, wm.self().pos(), AngleDeg(0.0), now));
    for (int i = 0; i < 72; ++i) {
        // Every count aged once since construction: 1000 became 10.
        EXPECT_EQ(A::dirCount(wm, i), (24 <= i && i <= 46) ? 0 : 10) << "sector " << i;
    }
    nextCycle();
    // A cleared sector ages from 0 to 1 in the next cycle, while an uncleared one stays at 10, so
    // the counts stop growing at 10.
    EXPECT_EQ(A::dirCount(wm, 30), 1);
    EXPECT_EQ(A::dirCount(wm, 0), 10);

    // A cone across the back.
    A::updateDirCount(wm, ViewArea(60.0, wm.self().pos(), AngleDeg(180.0), now));
    // A 60-degree cone facing 180 clears sectors 0 and 71, which lie on either side of the
    // backward direction, and leaves sector 36, straight ahead, at the count it had aged to.
    EXPECT_EQ(A::dirCount(wm, 0), 0);
    EXPECT_EQ(A::dirCount(wm, 71), 0);
    EXPECT_EQ(A::dirCount(wm, 36), 1);
}

struct LineCase {
    const char* name;
    const char* mode;
    std::vector<double> mates_x;
    std::vector<double> opps_x;
    double ball_x;
    // Values written into the model before the decision, so that the cases can check how the new
    // line relates to the previous one.
    double prev_our_defense;
    double prev_their_defense;
    // Offside lines heard from teammate 2 in this cycle; an empty list means nothing was heard.
    std::vector<double> heard_offside;
    double our_defense;
    double their_defense;
    // 1000 in the cases without opponents.
    int their_defense_count;
    double offside;
    int offside_count;
};

TEST_F(WorldModelFieldTest, TeamLinesAndOffsideLine)
{
    // Worked examples: in "drop at once" the previous line -10 falls straight to the deepest
    // teammate at -30. In "slow rise" the previous line -30 only moves to -29 although the deepest
    // teammate is at -22. In "heard line ahead" the heard values 19 and 21 give an offside line of
    // 20, with count 30.
    const LineCase cases[] = {
        { "our players all ahead", "play_on", { 5.0, 10.0 }, { 30.0 }, 25.0, 0.0, 0.0, {},
          0.0, 30.0, 30, 30.0, 30 },
        { "drop at once", "play_on", { -30.0, -5.0 }, {}, 0.0, -10.0, 0.0, {},
          -30.0, 0.0, 1000, 0.0, 1000 },
        { "slow rise with few players", "play_on", { -22.0, -5.0 }, {}, 0.0, -30.0, 0.0, {},
          -29.0, 0.0, 1000, 0.0, 1000 },
        { "ball behind the defense", "play_on", { -10.0 }, {}, -20.0, -10.0, 0.0, {},
          -20.0, 0.0, 1000, 0.0, 1000 },
        { "two defenders, second kept", "play_on", { -30.0, -20.0 }, { 40.0, 25.0 }, 0.0,
          -20.0, 0.0, {}, -30.0, 25.0, 0, 25.0, 0 },
        { "their goal kick", "goal_kick_r", {}, { 40.0, 25.0 }, 0.0, 0.0, 0.0, {},
          0.0, 25.0, 0, 36.0, 0 },
        { "our goal kick", "goal_kick_l", {}, { 40.0, 25.0 }, 0.0, 0.0, 0.0, {},
          0.0, 25.0, 0, 52.5, 0 },
        { "kick-in of theirs", "kick_in_r", {}, { 40.0, 25.0 }, 0.0, 0.0, 0.0, {},
          0.0, 25.0, 0, 52.5, 0 },
        { "heard line ahead", "play_on", {}, { 40.0, 18.5 }, 0.0, 0.0, 0.0, { 19.0, 21.0 },
          0.0, 18.5, 0, 20.0, 30 },
        { "heard line close", "play_on", {}, { 40.0, 18.5 }, 0.0, 0.0, 0.0, { 19.0 },
          0.0, 18.5, 0, 18.5, 0 },
        { "ball beyond the line", "play_on", {}, { 40.0, 18.5 }, 30.0, 0.0, 0.0, {},
          0.0, 30.0, 0, 30.0, 0 },
    };

    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        A::teammates(wm).clear();
        A::opponents(wm).clear();
        A::unknownPlayers(wm).clear();
        // Clear first, then advance, so that the decision runs in a cycle with no leftover
        // players.
        nextCycle();
        setMode(c.mode);
        // The agent stands at the front so that it never makes a line.
        placeSelf(Vector2D(45.0, 30.0), 0.0);
        placeBall(Vector2D(c.ball_x, 0.0), Vector2D(0.0, 0.0));
        int unum = 1;
        for (const double x : c.mates_x) {
            addPlayer(A::teammates(wm), vorn::LEFT, x, 0.0, unum++);
        }
        unum = 1;
        for (const double x : c.opps_x) {
            addPlayer(A::opponents(wm), vorn::RIGHT, x, 0.0, unum++);
        }
        // The previous lines are written directly, because the new values are computed from them
        // (see "slow rise" and "drop at once").
        A::ourDefenseLineX(wm) = c.prev_our_defense;
        A::theirDefenseLineX(wm) = c.prev_their_defense;
        for (const double x : c.heard_offside) {
            A::audioMemory(wm).setOffsideLine(2, x, now);
        }

        wm.updateJustBeforeDecision(act, now);

        // The ball caps our defense line: in "ball behind the defense" the teammate at -10 and the
        // ball at -20 give -20.
        EXPECT_DOUBLE_EQ(wm.ourDefenseLineX(), std::min(c.our_defense, c.ball_x));
        EXPECT_DOUBLE_EQ(wm.theirDefenseLineX(), c.their_defense);
        EXPECT_EQ(wm.theirDefenseLineCount(), c.their_defense_count);
        EXPECT_DOUBLE_EQ(wm.offsideLineX(), c.offside);
        EXPECT_EQ(wm.offsideLineCount(), c.offside_count);
    }
}

TEST_F(WorldModelFieldTest, DecisionBuildsViewsAndKnownPlayers)
{
    // The teammate at 10.5 stands 0.5 from the ball, which the kickable check below relies on; the
    // opponent at 5 is 5 away.
    placeBall(Vector2D(10.0, 0.0));
    PlayerObject* mate = addPlayer(A::teammates(wm), vorn::LEFT, 10.5, 0.0, 3);
    addPlayer(A::teammates(wm), vorn::LEFT, -10.0, 0.0, 1, true);
    PlayerObject* opp = addPlayer(A::opponents(wm), vorn::RIGHT, 5.0, 0.0, 9);
    addPlayer(A::unknownPlayers(wm), vorn::NEUTRAL, 20.0, 5.0);

    wm.updateJustBeforeDecision(act, now);

    // Ball-ordered teammate view: self is not in it, the goalie is, and the teammate nearest the
    // ball comes first.
    ASSERT_EQ(wm.teammatesFromBall().size(), 2u);
    EXPECT_EQ(wm.teammatesFromBall().front(), mate);
    // The opponent views also hold the unknown player: the single opponent plus the player with no
    // side make 2.
    ASSERT_EQ(wm.opponentsFromSelf().size(), 2u);
    EXPECT_EQ(wm.opponentsFromSelf().front(), opp);
    // Self, two teammates, one opponent and the unknown player.
    EXPECT_EQ(wm.allPlayers().size(), 5u);
    EXPECT_EQ(wm.ourPlayer(7), &wm.self());
    EXPECT_EQ(wm.ourPlayer(3), mate);
    EXPECT_EQ(wm.theirPlayer(9), opp);
    EXPECT_EQ(wm.ourGoalieUnum(), 1);
    EXPECT_TRUE(wm.existKickableTeammate());
    EXPECT_FALSE(wm.existKickableOpponent());
    // Our offense line is the largest teammate x (10.5), and theirs is the smallest opponent x
    // (5.0, not the unknown player at 20).
    EXPECT_DOUBLE_EQ(wm.ourOffensePlayerLineX(), 10.5);
    EXPECT_DOUBLE_EQ(wm.theirOffensePlayerLineX(), 5.0);

    // A second decision in the same cycle does not list anybody twice.
    wm.updateJustBeforeDecision(act, now);
    EXPECT_EQ(wm.teammatesFromBall().size(), 2u);
    EXPECT_EQ(wm.allPlayers().size(), 5u);

    // The next cycle empties every view until the decision.
    nextCycle();
    EXPECT_TRUE(wm.allPlayers().empty());
    EXPECT_EQ(wm.ourPlayer(3), nullptr);
}

TEST_F(WorldModelFieldTest, HeardReportsAndIllegalNumbers)
{
    placeBall(Vector2D(10.0, 0.0));
    // Teammates 3 and 4 are placed and aged once by nextCycle, so their reports are heard from
    // tracked senders.
    addPlayer(A::teammates(wm), vorn::LEFT, 13.0, 0.0, 3);
    addPlayer(A::teammates(wm), vorn::LEFT, 10.0, 8.0, 4);
    nextCycle();

    vorn::AudioMemory& audio = A::audioMemory(wm);
    // Heard numbers above 11 stand for opponents: 16 becomes opponent 5, while 23 becomes 12,
    // which is out of range and reported on std::cerr instead of creating anybody.
    audio.setPlayer(3, 23, Vector2D(1.0, 2.0), now);
    audio.setPlayer(4, 16, Vector2D(30.0, 5.0), now);

    vorn_test::StreamCapture capture(std::cerr);
    wm.updateJustBeforeDecision(act, now);
    EXPECT_NE(capture.text().find("(updatePlayerByHear) Illega unum 12 heard_unum=23 pos=(1, 2)"),
              std::string::npos)
        << capture.text();
    // The report of opponent 5 creates a new opponent at the heard position.
    ASSERT_EQ(A::opponents(wm).size(), 1u);
    EXPECT_EQ(A::opponents(wm).front().unum(), 5);
    EXPECT_EQ(A::opponents(wm).front().side(), vorn::RIGHT);
    EXPECT_DOUBLE_EQ(A::opponents(wm).front().pos().x, 30.0);
}

TEST_F(WorldModelFieldTest, HeardInterceptReportsReachTheInterceptTable)
{
    // Both players stand far from a ball at rest: the heard cycles beat any prediction.
    placeBall(Vector2D(0.0, 30.0));
    PlayerObject* mate = addPlayer(A::teammates(wm), vorn::LEFT, -40.0, -30.0, 3);
    PlayerObject* opp = addPlayer(A::opponents(wm), vorn::RIGHT, 40.0, -30.0, 9);
    nextCycle();
    // The ball is placed again after nextCycle so that it counts as seen in the cycle of the
    // decision.
    placeBall(Vector2D(0.0, 30.0));

    vorn::AudioMemory& audio = A::audioMemory(wm);
    // Said a cycle ago: teammate 3 reaches it in 3 cycles, opponent 9 in 4, so 2 and 3 now.
    audio.setIntercept(4, 3, 3, now);
    // Adding 11 marks the reported number as an opponent.
    audio.setIntercept(4, 9 + 11, 4, now);
    wm.updateJustBeforeDecision(act, now);

    EXPECT_EQ(wm.interceptTable().fastestTeammate(), mate);
    EXPECT_EQ(wm.interceptTable().teammateReachCycle(), 2);
    EXPECT_EQ(wm.interceptTable().fastestOpponent(), opp);
    EXPECT_EQ(wm.interceptTable().opponentReachCycle(), 3);

    // Reports of an older cycle are not heard again.
    nextCycle();
    placeBall(Vector2D(0.0, 30.0));
    wm.updateJustBeforeDecision(act, now);
    EXPECT_NE(wm.interceptTable().teammateReachCycle(), 2);
    EXPECT_NE(wm.interceptTable().opponentReachCycle(), 3);
}

TEST_F(WorldModelFieldTest, HeardBallTakesTheReportOfTheNearestTrackedSender)
{
    struct Report {
        int sender;
        double x;
    };
    struct Case {
        const char* name;
        std::vector<Report> reports;
        double chosen_x;
    };
    // Teammate 3 stands 3 m from the ball, teammate 4 8 m; number 9 is not tracked.
    const Case cases[] = {
        { "nearer sender wins", { { 4, 12.0 }, { 3, 11.0 } }, 11.0 },
        { "nearer sender first", { { 3, 11.0 }, { 4, 12.0 } }, 11.0 },
        { "untracked sender alone", { { 9, 13.0 } }, 13.0 },
        { "tracked beats untracked", { { 9, 13.0 }, { 4, 12.0 } }, 12.0 },
        { "first untracked kept", { { 9, 13.0 }, { 10, 14.0 } }, 13.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::teammates(wm).clear();
        nextCycle();
        placeBall(Vector2D(10.0, 0.0));
        addPlayer(A::teammates(wm), vorn::LEFT, 10.0, 3.0, 3);
        addPlayer(A::teammates(wm), vorn::LEFT, 10.0, 8.0, 4);
        for (const Report& r : c.reports) {
            // No velocity is reported, only a position.
            A::audioMemory(wm).setBall(r.sender, Vector2D(r.x, 1.0), Vector2D::INVALIDATED, now);
        }
        wm.updateJustBeforeDecision(act, now);
        EXPECT_DOUBLE_EQ(wm.ball().heardPos().x, c.chosen_x);
        // The heard position is new in this cycle, so its count is 0.
        EXPECT_EQ(wm.ball().heardPosCount(), 0);
    }

    // Reports of an older cycle are not heard again.
    nextCycle();
    placeBall(Vector2D(10.0, 0.0));
    wm.updateJustBeforeDecision(act, now);
    // Without a report in the new cycle, the heard position only ages, to count 1.
    EXPECT_EQ(wm.ball().heardPosCount(), 1);
}

TEST_F(WorldModelFieldTest, BallCollisionReportedByTheBodySensation)
{
    struct Case {
        const char* name;
        int ball_pos_count;
        double ball_x;  // expected after the correction
        int pos_count;  // expected
    };
    // half is 0.1925, so the ball that was not seen is expected at 0.1 + 0.1925 = 0.2925.
    const double half = (0.085 + 0.3) * 0.5;
    const Case cases[] = {
        { "seen now: stays, bounces back", 0, 0.2, 0 },
        { "not seen now: pushed off the agent", 1, 0.1 + half, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCycle();
        BodySensor body;
        // A full sense_body for the current cycle whose collision field names the ball, so that
        // the agent is marked as touching it.
        const std::string msg
            = "(sense_body " + std::to_string(now.cycle())
              + " (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) (head_angle 0)"
                " (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0)"
                " (change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
                " (focus (target none) (count 0)) (tackle (expires 0) (count 0))"
                " (collision (ball)) (foul (charged 0) (card none)))";
        body.parse1(msg.c_str(), 15.0, now);
        wm.updateAfterSenseBody(body, act, now);
        ASSERT_TRUE(wm.self().collidesWithBall());
        ASSERT_TRUE(wm.self().velValid());

        // Ball 0.2 ahead moving at 1.0 along x. Its position count is taken from the case, and its
        // velocity count is 1.
        A::ball(wm).updateAll(Vector2D(0.2, 0.0), Vector2D(0.0, 0.0), c.ball_pos_count,
                              Vector2D(0.2, 0.0), Vector2D(0.0, 0.0), Vector2D(1.0, 0.0),
                              Vector2D(0.0, 0.0), 1);
        wm.updateJustBeforeDecision(act, now);

        EXPECT_NEAR(wm.ball().pos().x, c.ball_x, 1.0e-9);
        EXPECT_EQ(wm.ball().posCount(), c.pos_count);
        // The collision turns a velocity of 1.0 into -0.1 in both cases.
        EXPECT_NEAR(wm.ball().vel().x, -0.1, 1.0e-9);
        // The seen ball's velocity count stays at 1; the unseen ball's rises to 2.
        EXPECT_EQ(wm.ball().velCount(), c.ball_pos_count == 0 ? 1 : 2);
        // The agent was seen this cycle: it stays.
        EXPECT_DOUBLE_EQ(wm.self().pos().x, 0.0);
    }
}

TEST_F(WorldModelFieldTest, LastMissingNumberIsGuessedAtTheDecision)
{
    placeBall(Vector2D(0.0, 0.0));
    // Teammates 1..10 but 7 (the agent) and 4, and one without number.
    for (int n = 1; n <= 11; ++n) {
        if (n != 7 && n != 4) {
            addPlayer(A::teammates(wm), vorn::LEFT, -5.0 * n, 0.0, n, n == 1);
        }
    }
    PlayerObject* anon_mate = addPlayer(A::teammates(wm), vorn::LEFT, 3.0, 3.0);
    // Opponents 1..10 known, one unknown-side player left.
    for (int n = 1; n <= 10; ++n) {
        addPlayer(A::opponents(wm), vorn::RIGHT, 5.0 * n, 10.0, n, n == 1);
    }
    PlayerObject* anon_player = addPlayer(A::unknownPlayers(wm), vorn::NEUTRAL, 20.0, -10.0);

    wm.updateJustBeforeDecision(act, now);

    EXPECT_EQ(anon_mate->unum(), 4);
    EXPECT_EQ(anon_mate->side(), vorn::LEFT);
    EXPECT_FALSE(anon_mate->goalie());
    EXPECT_EQ(anon_player->unum(), 11);
    EXPECT_EQ(anon_player->side(), vorn::RIGHT);
    // The guessed player is moved from the unknown list into the opponents.
    EXPECT_TRUE(wm.unknownPlayers().empty());
    EXPECT_EQ(wm.ourPlayer(4), anon_mate);
    EXPECT_EQ(wm.theirPlayer(11), anon_player);
}

TEST_F(WorldModelFieldTest, HeardGoalieReports)
{
    placeBall(Vector2D(30.0, 0.0));
    PlayerObject* anon = addPlayer(A::opponents(wm), vorn::RIGHT, 45.0, 2.0);
    // The opponent is aged so that it was not seen this cycle, which makes it open to the heard
    // goalie reports.
    anon->update();  // not seen this cycle
    nextCycle();
    placeBall(Vector2D(30.0, 0.0));
    A::audioMemory(wm).setOpponentGoalie(3, Vector2D(46.0, 1.0), AngleDeg(170.0), now);
    A::audioMemory(wm).setOpponentGoalie(4, Vector2D(48.0, 3.0), AngleDeg(-170.0), now);

    // Their goalie's number is not known yet: nothing happens.
    wm.updateJustBeforeDecision(act, now);
    EXPECT_EQ(anon->unum(), -1);
    EXPECT_FALSE(anon->goalie());

    nextCycle();
    placeBall(Vector2D(30.0, 0.0));
    // Once the goalie number is known, the two reports at (46,1) and (48,3) are merged into the
    // anonymous opponent at their mean, (47,2), and it becomes goalie number 1.
    A::theirGoalieUnum(wm) = 1;
    A::audioMemory(wm).setOpponentGoalie(3, Vector2D(46.0, 1.0), AngleDeg(170.0), now);
    A::audioMemory(wm).setOpponentGoalie(4, Vector2D(48.0, 3.0), AngleDeg(-170.0), now);
    wm.updateJustBeforeDecision(act, now);
    ASSERT_EQ(wm.opponents().size(), 1u);
    EXPECT_EQ(anon->unum(), 1);
    EXPECT_TRUE(anon->goalie());
    EXPECT_DOUBLE_EQ(anon->pos().x, 47.0);
    EXPECT_DOUBLE_EQ(anon->pos().y, 2.0);
    // The body is the plain mean of the reported numbers.
    EXPECT_NEAR(anon->body().degree(), 0.0, 1.0e-9);
}

TEST_F(WorldModelFieldTest, SetPlayCountRestartsOnAWaitRequest)
{
    placeBall(Vector2D(10.0, 0.0));
    wm.updateJustBeforeDecision(act, now);
    // The set-play count reached at the first decision; the next decision must show it one higher.
    const long start = wm.setplayCount();
    nextCycle();
    wm.updateJustBeforeDecision(act, now);
    EXPECT_EQ(wm.setplayCount(), start + 1);
    nextCycle();
    // A wait request heard from teammate 5 resets the count to 0 at this decision.
    A::audioMemory(wm).setWaitRequest(5, now);
    wm.updateJustBeforeDecision(act, now);
    EXPECT_EQ(wm.setplayCount(), 0);
}

TEST_F(WorldModelFieldTest, LastKickerFollowsSetPlaysAndBallVelocityChanges)
{
    struct Case {
        const char* name;
        const char* mode;
        double prev_speed, speed;
        double opp_dist;  // distance of the only opponent from the previous ball, 0: none
        // When true, the case only checks that the decision leaves the side unchanged; expect is
        // then not compared.
        bool keep;        // the side stays as the previous decision left it
        vorn::SideID expect;
    };
    // Worked examples: a speed falling from 1.0 to 0.4, below half of the previous speed, with an
    // opponent 0.5 m from the ball, gives RIGHT. A speed falling only to 0.94, with the opponent 2
    // m away, changes nothing.
    const Case cases[] = {
        // Each case starts from the side the case before left.
        { "our free kick", "free_kick_l", 0.0, 0.0, 0.0, false, vorn::LEFT },
        { "speed falls below half: opponent next to the ball", "play_on", 1.0, 0.4, 0.5,
          false, vorn::RIGHT },
        { "before kick-off", "before_kick_off", 0.0, 0.0, 0.0, false, vorn::NEUTRAL },
        { "speed rises: nobody near", "play_on", 0.5, 2.0, 0.0, true, vorn::NEUTRAL },
        { "our corner kick", "corner_kick_l", 0.0, 0.0, 0.0, false, vorn::LEFT },
        { "no change, opponent out of reach", "play_on", 1.0, 0.94, 2.0, true, vorn::NEUTRAL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::teammates(wm).clear();
        A::opponents(wm).clear();
        nextCycle();
        setMode("play_on");
        placeSelf(Vector2D(-20.0, -20.0), 0.0);
        placeBall(Vector2D(10.0, 0.0), Vector2D(c.prev_speed, 0.0));
        // This decision records the ball velocity that the next decision compares against, and the
        // side it leaves is the case's starting point.
        wm.updateJustBeforeDecision(act, now);  // the previous decision's ball
        const vorn::SideID before = wm.lastKickerSide();

        nextCycle();
        setMode(c.mode);
        placeBall(Vector2D(10.0, 0.0), Vector2D(c.speed, 0.0));
        if (c.opp_dist > 0.0) {
            addPlayer(A::opponents(wm), vorn::RIGHT, 10.0, c.opp_dist, 5);
        }
        wm.updateJustBeforeDecision(act, now);
        EXPECT_EQ(wm.lastKickerSide(), c.keep ? before : c.expect);
        if (!c.keep) {
            // Each case that expects a change must start from a different side; otherwise it would
            // not show that the side changed.
            EXPECT_NE(before, c.expect);
        }
    }
}

TEST_F(WorldModelFieldTest, PlayersForgottenBeforeKickOffAndJustAfterAGoal)
{
    struct Case {
        const char* mode;
        long stopped;
        bool kept;
    };
    // After a goal, the players are still forgotten at 20 stopped steps and kept from 21 on;
    // before kick-off they are forgotten at once.
    const Case cases[] = {
        { "before_kick_off", 0, false },
        { "goal_l", 20, false },
        { "goal_l", 21, true },
        { "play_on", 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.stopped));
        A::teammates(wm).clear();
        addPlayer(A::teammates(wm), vorn::LEFT, 10.0, 0.0, 3);
        setMode(c.mode);
        // The next cycle with the case's stopped count, so the internal update sees both the mode
        // and the count of stopped steps.
        now.assign(now.cycle() + 1, c.stopped);
        A::update(wm, act, now);
        EXPECT_EQ(wm.teammates().size(), c.kept ? 1u : 0u);
    }
}

TEST_F(WorldModelFieldTest, SecondUpdateOfTheSameTimeIsRefused)
{
    vorn_test::StreamCapture capture(std::cerr);
    // SetUp already ran the internal update for this time, so this one is refused and writes one
    // line of the form "team : unum[cycle, stopped]".
    A::update(wm, act, now);
    EXPECT_EQ(capture.text(), "NORVEL_base : 7[100, 0]internal update called twice ??\n");
}

TEST_F(WorldModelFieldTest, SeenNumberOutOfRangeNeverIndexesTheTables)
{
    vorn_test::SeeBuilder builder;
    nextCycle();
    placeSelf(Vector2D(-10.0, 0.0), 0.0);
    VisualSensor see;
    // Teammate number 12, opponent number 0 and opponent goalie 99 are all outside 1 to 11.
    const std::string msg = builder.see(now.cycle(), -10.0, 0.0, 0.0,
                                        " ((p \"NORVEL_base\" 12) 5 0) ((p \"OTHER\" 0) 8 10)"
                                        " ((p \"OTHER\" 99 goalie) 12 -10)");
    see.parse(msg.c_str(), TEAM, 15.0, now);
    // The sensor already takes such numbers as unseen.
    ASSERT_EQ(see.unknownTeammates().size() + see.unknownOpponents().size(), 3u);

    BodySensor body;
    wm.updateAfterSee(see, body, act, now);
    ASSERT_EQ(A::teammates(wm).size(), 1u);
    EXPECT_EQ(A::teammates(wm).front().unum(), -1);
    // The three sightings become one teammate and two opponents, all without a number.
    ASSERT_EQ(A::opponents(wm).size(), 2u);
    for (const PlayerObject& p : A::opponents(wm)) {
        EXPECT_EQ(p.unum(), -1);
    }
    placeBall(Vector2D(0.0, 0.0));
    wm.updateJustBeforeDecision(act, now);
    // Self plus the three players from the see.
    EXPECT_EQ(wm.allPlayers().size(), 4u);
    // No lookup by number, from 0 to 12, may return one of these players; number 7 is skipped
    // because it returns the agent.
    for (int n = 0; n <= 12; ++n) {
        if (n != 7) {
            EXPECT_EQ(wm.ourPlayer(n), nullptr) << n;
        }
        EXPECT_EQ(wm.theirPlayer(n), nullptr) << n;
    }
}

TEST_F(WorldModelFieldTest, SeeLocalisesAgentAndBallInOurFrame)
{
    struct Case {
        const char* name;
        vorn::SideID side;
        int unum;
        bool goalie;
        std::vector<const char*> modes;
        double x, y, face;  // the agent in the server's frame
        double ball_dist;   // the ball straight ahead
        bool mirrored;
        bool ball_at_centre;
        double ball_y;  // expected ball y in our frame; 0 with ball_at_centre
    };
    // Worked example for "left side": from (-10,5) facing 30, a ball 5 ahead lies at about (-5.67,
    // 7.5); the right-side case mirrors it to y -7.5. For the kick-in, the seen ball at y 33.2
    // would mirror to -33.2, but it is set to the touch line at -34.
    const Case cases[] = {
        { "left side", vorn::LEFT, 7, false, { "play_on" }, -10.0, 5.0, 30.0, 5.0, false, false,
          7.5 },
        { "right side", vorn::RIGHT, 7, false, { "play_on" }, -10.0, 5.0, 30.0, 5.0, true,
          false, -7.5 },
        { "kick-in puts the ball on the touch line", vorn::RIGHT, 7, false, { "kick_in_l" },
          10.0, 28.0, 90.0, 5.2, true, false, -34.0 },
        { "kick-off puts the ball on the centre spot", vorn::LEFT, 7, false, { "kick_off_l" },
          -10.0, 5.0, 30.0, 5.0, false, true, 0.0 },
        { "shoot-out taker on the left end mirrors", vorn::LEFT, 11, false,
          { "penalty_onfield_l", "penalty_setup_l" }, 40.0, 5.0, 0.0, 5.0, true, false, -5.0 },
        { "shoot-out goalie on the left end does not", vorn::RIGHT, 1, true,
          { "penalty_onfield_l", "penalty_setup_l" }, 50.0, 5.0, 180.0, 5.0, false, false,
          5.0 },
        { "shoot-out goalie on the right end mirrors", vorn::LEFT, 1, true,
          { "penalty_onfield_r", "penalty_setup_r" }, -50.0, 5.0, 0.0, 5.0, true, false,
          -5.0 },
    };

    vorn_test::SeeBuilder builder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldModel model;
        ASSERT_TRUE(model.initTeamInfo(TEAM, c.side, c.unum, c.goalie));
        const GameTime t(200, 0);
        GameMode mode;
        // Modes are applied in order; each shoot-out case first enters penalty_onfield, then the
        // setup of that end.
        for (const char* word : c.modes) {
            ASSERT_TRUE(mode.update(word, t));
            model.updateGameMode(mode, t);
        }

        // Direction 0 puts the ball straight along the agent's face.
        const std::string ball = " ((b) " + std::to_string(c.ball_dist) + " 0)";
        const std::string msg = builder.see(t.cycle(), c.x, c.y, c.face, ball);
        VisualSensor see;
        see.parse(msg.c_str(), TEAM, 15.0, t);
        BodySensor body;
        model.updateAfterSee(see, body, act, t);

        const vorn::SelfObject& self = model.self();
        ASSERT_TRUE(self.pos().isValid());
        const double sign = c.mirrored ? -1.0 : 1.0;
        // The mirrored cases compare with the negated server position, within the model's own
        // error plus 0.2.
        EXPECT_NEAR(self.pos().x, sign * c.x, self.posError().x + 0.2);
        EXPECT_NEAR(self.pos().y, sign * c.y, self.posError().y + 0.2);
        EXPECT_NEAR(AngleDeg::normalize_angle(self.face().degree() - c.face
                                              - (c.mirrored ? 180.0 : 0.0)),
                    0.0, self.faceError() + 1.0);

        ASSERT_TRUE(model.ball().posValid());
        if (c.ball_at_centre) {
            EXPECT_DOUBLE_EQ(model.ball().pos().x, 0.0);
            EXPECT_DOUBLE_EQ(model.ball().pos().y, 0.0);
        } else {
            // Ball position in the server's frame: the agent's position plus the seen distance
            // along the face direction.
            const Vector2D server_ball
                = Vector2D(c.x, c.y) + Vector2D::polar2vector(c.ball_dist, AngleDeg(c.face));
            EXPECT_NEAR(model.ball().pos().x, sign * server_ball.x, 0.5);
            // y is compared with the expected value from the case table, not with the mirrored
            // server ball, because a kick-in moves it.
            EXPECT_NEAR(model.ball().pos().y, c.ball_y, 0.5);
        }
        if (c.modes.front() == std::string("kick_in_l")) {
            EXPECT_DOUBLE_EQ(model.ball().pos().y, -34.0);
            EXPECT_DOUBLE_EQ(model.ball().vel().r(), 0.0);
        }
    }
}

// The stamina part, the counts and the arm group of a fullstate message.
const char* const FULLSTATE_HEAD
    = " (pmode play_on) (vmode high normal) (stamina 7000 0.9 1 120000)"
      " (count 1 2 3 4 5 6 7 8) (arm (movable 0) (expires 0) (target 0 0) (count 0))";

TEST_F(WorldModelFieldTest, FullstateThenSeeOnlyRecordsTheView)
{
    nextCycle();
    // An unknown player present before the fullstate, to show that a fullstate clears the unknown
    // list.
    addPlayer(A::unknownPlayers(wm), vorn::NEUTRAL, 20.0, 5.0);
    FullstateSensor fs;
    const std::string msg = "(fullstate " + std::to_string(now.cycle()) + FULLSTATE_HEAD
                            + " (score 0 0) ((b) 1 2 0.5 0.25)"
                              " ((p l 7 0) -10 5 0 0 30 20 (stamina 7000 0.9 1 120000))"
                              " ((p l 4 2) -20 -5 0.2 0 10 0 (stamina 7500 1 1 130000) y)"
                              " ((p l 0 0) 0 0 0 0 0 0 (stamina 8000 1 1 130600))"
                              " ((p r 9 1) 15 3 0 0 -90 0 (stamina 8000 1 1 130600)))";
    fs.parse(msg.c_str(), 15.0, now);
    ASSERT_EQ(fs.leftTeam().size(), 3u);

    vorn_test::StreamCapture capture(std::cerr);
    wm.updateAfterFullstate(fs, act, now);
    // The left-team entry with number 0 is reported on std::cerr and not added, which leaves only
    // teammate 4.
    EXPECT_NE(capture.text().find("(updateAfterFullstate) illegal teammate unum. -1"),
              std::string::npos)
        << capture.text();

    EXPECT_TRUE(wm.unknownPlayers().empty());
    EXPECT_DOUBLE_EQ(wm.self().pos().x, -10.0);
    // The face is body 30 plus neck 20 from the agent's fullstate entry.
    EXPECT_DOUBLE_EQ(wm.self().face().degree(), 50.0);
    ASSERT_EQ(wm.teammates().size(), 1u);
    EXPECT_EQ(wm.teammates().front().unum(), 4);
    EXPECT_EQ(wm.ourPlayerTypeId(4), 2);
    // The trailing "y" in teammate 4's entry becomes a yellow card.
    EXPECT_EQ(wm.ourCard(4), vorn::YELLOW);
    ASSERT_EQ(wm.opponents().size(), 1u);
    EXPECT_EQ(wm.theirPlayerTypeId(9), 1);
    EXPECT_DOUBLE_EQ(wm.ball().pos().x, 1.0);

    // A see of the same cycle, taken somewhere else, moves nobody.
    vorn_test::SeeBuilder builder;
    VisualSensor see;
    const std::string see_msg = builder.see(now.cycle(), 30.0, 20.0, -90.0,
                                            " ((p \"NORVEL_base\" 4) 5 0) ((b) 3 10)");
    see.parse(see_msg.c_str(), TEAM, 15.0, now);
    BodySensor body;
    wm.updateAfterSee(see, body, act, now);
    // The see was built from (30,20) facing -90, yet the agent, the teammate and the ball keep
    // their fullstate values.
    EXPECT_DOUBLE_EQ(wm.self().pos().x, -10.0);
    EXPECT_DOUBLE_EQ(wm.teammates().front().pos().x, -20.0);
    EXPECT_DOUBLE_EQ(wm.ball().pos().x, 1.0);
    ASSERT_FALSE(wm.viewAreaCont().empty());
    EXPECT_GT(wm.viewAreaCont().front().viewWidth(), 0.0);
    // The view area is still recorded, with its origin at the fullstate position of the agent
    // rather than at the position the see was built from.
    EXPECT_DOUBLE_EQ(wm.viewAreaCont().front().origin().x, -10.0);
    // Face 50: the sector of 50 degrees was just seen.
    EXPECT_EQ(wm.dirCount(AngleDeg(50.0)), 0);

    // A second fullstate of the same cycle is refused.
    vorn_test::StreamCapture again(std::cerr);
    wm.updateAfterFullstate(fs, act, now);
    EXPECT_NE(again.text().find("(updateAfterFullstate) called twice"), std::string::npos);
}

// Whatever the sensors stored, every number the model answers stays finite.
void expect_finite_model(const WorldModel& wm)
{
    // A vector counts as finite only when both of its components are finite.
    const auto finite = [](const Vector2D& v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    EXPECT_TRUE(finite(wm.self().pos()));
    EXPECT_TRUE(finite(wm.self().vel()));
    EXPECT_TRUE(std::isfinite(wm.self().face().degree()));
    EXPECT_TRUE(std::isfinite(wm.self().body().degree()));
    EXPECT_TRUE(std::isfinite(wm.self().neck().degree()));
    EXPECT_TRUE(std::isfinite(wm.self().stamina()));
    EXPECT_TRUE(std::isfinite(wm.self().effort()));
    EXPECT_TRUE(std::isfinite(wm.self().staminaCapacity()));
    EXPECT_TRUE(finite(wm.ball().pos()));
    EXPECT_TRUE(finite(wm.ball().vel()));
    // Every tracked player in all three lists is checked, not only the agent and the ball.
    for (const PlayerCont* list : { &wm.teammates(), &wm.opponents(), &wm.unknownPlayers() }) {
        for (const PlayerObject& p : *list) {
            EXPECT_TRUE(finite(p.pos()));
            EXPECT_TRUE(finite(p.vel()));
            EXPECT_TRUE(std::isfinite(p.body().degree()));
            EXPECT_TRUE(std::isfinite(p.face().degree()));
        }
    }
    EXPECT_TRUE(std::isfinite(wm.offsideLineX()));
    EXPECT_TRUE(std::isfinite(wm.theirDefenseLineX()));
    EXPECT_TRUE(std::isfinite(wm.ourDefenseLineX()));
}

TEST_F(WorldModelFieldTest, NanAndInfFromTheSensorsNeverEnterTheModel)
{
    const char* const tail
        = " (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0)"
          " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus (target none) (count 0))"
          " (tackle (expires 0) (count 0)) (collision none) (foul (charged 0) (card none)))";
    // Each message carries at least one nan or inf in stamina, speed or head angle; the cycle and
    // the common tail are filled in by snprintf.
    const char* const body_texts[] = {
        "(sense_body %ld (view_mode high normal) (stamina nan 1 130600) (speed 0 0)"
        " (head_angle 0)%s",
        "(sense_body %ld (view_mode high normal) (stamina 8000 inf -inf) (speed nan 20)"
        " (head_angle nan)%s",
        "(sense_body %ld (view_mode high normal) (stamina 8000 1 130600) (speed 0.5 inf)"
        " (head_angle inf)%s",
    };
    BodySensor body;
    for (const char* text : body_texts) {
        SCOPED_TRACE(text);
        // After nextCycle, the sense_body below is dated one cycle later, so the model accepts it
        // as a new cycle instead of refusing a second update of the same time.
        nextCycle();
        const double stamina = wm.self().stamina();
        const int vel_count = wm.self().velCount();
        char msg[512];
        std::snprintf(msg, sizeof(msg), text, now.cycle() + 1, tail);
        now.addCycle(1);
        body.parse1(msg, 15.0, now);
        // Guards the test itself: the parser must pass at least one non-finite value through;
        // otherwise the model would never be exercised with one.
        ASSERT_FALSE(std::isfinite(body.stamina()) && std::isfinite(body.effort())
                     && std::isfinite(body.staminaCapacity()) && std::isfinite(body.speedMag())
                     && std::isfinite(body.speedDir()) && std::isfinite(body.neckDir()));
        wm.updateAfterSenseBody(body, act, now);
        // The agent is seen again at its kept pose, so only the sensor values can make the model
        // non-finite.
        placeSelf(wm.self().pos(), wm.self().face().degree());
        expect_finite_model(wm);
        if (!std::isfinite(body.stamina())) {
            // A non-finite stamina leaves the previous stamina in place.
            EXPECT_DOUBLE_EQ(wm.self().stamina(), stamina);
        }
        if (!std::isfinite(body.speedMag()) || !std::isfinite(body.speedDir())) {
            // A non-finite speed means the velocity is not taken, so its count keeps aging.
            EXPECT_GT(wm.self().velCount(), vel_count);
        }
    }

    // Fullstate entries: a position of nan leaves the player as it was; a body of inf keeps
    // the last body.
    nextCycle();
    PlayerObject* mate = addPlayer(A::teammates(wm), vorn::LEFT, 5.0, 5.0, 4);
    FullstateSensor fs;
    // The ball x is nan, the agent's body is inf and its neck and stamina are nan, teammate 4's x
    // is nan, and opponents 9 and 8 carry an inf velocity and a nan body.
    const std::string msg = "(fullstate " + std::to_string(now.cycle()) + FULLSTATE_HEAD
                            + " (score 0 0) ((b) nan 2 0.5 0.25)"
                              " ((p l 7 0) -10 5 0 0 inf nan (stamina nan 0.9 1 120000))"
                              " ((p l 4 0) nan -5 0.2 0 10 0 (stamina 7500 1 1 130000))"
                              " ((p r 9 0) 15 3 inf 0 -90 0 (stamina 8000 1 1 130600))"
                              " ((p r 8 0) 25 3 0 0 nan 0 (stamina 8000 1 1 130600)))";
    fs.parse(msg.c_str(), 15.0, now);
    ASSERT_FALSE(std::isfinite(fs.ball().pos_.x));
    ASSERT_FALSE(std::isfinite(fs.leftTeam().front().body_));
    const double body_before = wm.self().body().degree();
    wm.updateAfterFullstate(fs, act, now);
    expect_finite_model(wm);
    EXPECT_DOUBLE_EQ(wm.self().pos().x, -10.0);
    // The agent's position comes from its finite fields, while its body keeps the value from
    // before the fullstate.
    EXPECT_DOUBLE_EQ(wm.self().body().degree(), body_before);
    EXPECT_DOUBLE_EQ(mate->pos().x, 5.0);
    // The teammate keeps its position although its entry was still counted as seen now.
    EXPECT_EQ(mate->posCount(), 0);
    ASSERT_EQ(wm.opponents().size(), 1u);
    // Only opponent 8 is kept: the entry whose velocity is inf is not taken, while a nan body does
    // not stop 8.
    EXPECT_EQ(wm.opponents().front().unum(), 8);

    placeBall(Vector2D(0.0, 0.0));
    wm.updateJustBeforeDecision(act, now);
    expect_finite_model(wm);
}

// What the decision-time update built and a refused update must leave as it is.
struct DecisionViews {
    // Changes whenever an update runs, so an equal value shows that the refused update did
    // nothing.
    unsigned long update_id;
    vorn::PlayerPtrCont mates_from_self, opps_from_self, mates_from_ball, opps_from_ball;
    vorn::AbstractPlayerCont all;
    std::vector<const AbstractPlayerObject*> known;  // ourPlayer, then theirPlayer, 1..11
    int self_reach, mate_reach, opp_reach;
    const PlayerObject* fastest_mate;
    const PlayerObject* fastest_opp;
    // Size of the table's cache for the agent; it must be non-zero before the refused update for
    // the comparison to mean something.
    std::size_t self_candidates;
};

DecisionViews decision_views(const WorldModel& wm)
{
    const vorn::InterceptTable& table = wm.interceptTable();
    // Pointer views are copied, so a refused update that rebuilt them would show up as different
    // contents or order.
    DecisionViews v{ wm.updateId(),
                     wm.teammatesFromSelf(),
                     wm.opponentsFromSelf(),
                     wm.teammatesFromBall(),
                     wm.opponentsFromBall(),
                     wm.allPlayers(),
                     {},
                     table.selfReachCycle(),
                     table.teammateReachCycle(),
                     table.opponentReachCycle(),
                     table.fastestTeammate(),
                     table.fastestOpponent(),
                     table.selfCache().size() };
    // Known players are looked up for numbers 1 to 11 on each side, so the snapshot also covers
    // the number tables.
    for (int unum = 1; unum <= 11; ++unum) {
        v.known.push_back(wm.ourPlayer(unum));
    }
    for (int unum = 1; unum <= 11; ++unum) {
        v.known.push_back(wm.theirPlayer(unum));
    }
    return v;
}

TEST_F(WorldModelFieldTest, SecondSensorUpdateOfTheSameTimeChangesNothing)
{
    const char* const body_tail
        = " (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) (head_angle 0)"
          " (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0)"
          " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus (target none) (count 0))"
          " (tackle (expires 0) (count 0)) (collision none) (foul (charged 0) (card none)))";
    BodySensor body;
    VisualSensor see;
    FullstateSensor fs;
    const vorn_test::SeeBuilder builder;

    struct Case {
        const char* name;
        // Each entry point parses a message for the current time and then calls the model with it.
        std::function<void()> update;  // the entry point, for the time now
        const char* refusal;           // the error line after "NORVEL_base : 7[cycle, 0]"
    };
    const Case cases[] = {
        { "sense_body",
          [&] {
              const std::string msg = "(sense_body " + std::to_string(now.cycle()) + body_tail;
              body.parse1(msg.c_str(), 15.0, now);
              wm.updateAfterSenseBody(body, act, now);
          },
          " world.updateAfterSense: called twice\n" },
        { "see",
          [&] {
              const std::string msg = builder.see(now.cycle(), 0.0, 0.0, 0.0);
              see.parse(msg.c_str(), TEAM, 15.0, now);
              wm.updateAfterSee(see, body, act, now);
          },
          " (updateAfterSee) : called twice \n" },
        { "fullstate",
          [&] {
              const std::string msg = "(fullstate " + std::to_string(now.cycle()) + FULLSTATE_HEAD
                                      + " (score 0 0) ((b) 10 0 0 0)"
                                        " ((p l 7 0) 0 0 0 0 0 0 (stamina 8000 1 1 130600)))";
              fs.parse(msg.c_str(), 15.0, now);
              wm.updateAfterFullstate(fs, act, now);
          },
          " (updateAfterFullstate) called twice \n" },
    };

    // Each case: advance a cycle, run the entry point once (accepted), build a field and run a
    // decision, take a snapshot, then run the same entry point again and expect only a refusal
    // line and an unchanged snapshot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCycle();
        for (PlayerCont* list : { &A::teammates(wm), &A::opponents(wm), &A::unknownPlayers(wm) }) {
            list->clear();
        }
        // The first call for this time is accepted; only the repeat below is expected to be
        // refused.
        c.update();

        placeSelf(Vector2D(0.0, 0.0), 0.0);
        placeBall(Vector2D(10.0, 0.0));
        addPlayer(A::teammates(wm), vorn::LEFT, 12.0, 1.0, 3);
        addPlayer(A::teammates(wm), vorn::LEFT, -20.0, 0.0, 5);
        addPlayer(A::opponents(wm), vorn::RIGHT, 6.0, 4.0, 9);
        // The decision builds the views and the intercept table that the refused update must leave
        // as they are.
        wm.updateJustBeforeDecision(act, now);

        const DecisionViews before = decision_views(wm);
        ASSERT_EQ(before.mates_from_self.size(), 2u);
        ASSERT_EQ(before.opps_from_self.size(), 1u);
        ASSERT_NE(before.fastest_mate, nullptr);
        ASSERT_NE(before.fastest_opp, nullptr);
        // The agent's reach cycle must be a real value below 1000 before the comparison.
        ASSERT_LT(before.self_reach, 1000);
        ASSERT_GT(before.self_candidates, 0u);

        vorn_test::StreamCapture capture(std::cerr);
        c.update();
        // The exact text is required: one refusal line, with nothing else written.
        EXPECT_EQ(capture.text(), "NORVEL_base : 7[" + std::to_string(now.cycle()) + ", 0]"
                                      + c.refusal);

        const DecisionViews after = decision_views(wm);
        // An unchanged update id shows that the refused call stopped before doing any update work.
        EXPECT_EQ(after.update_id, before.update_id);
        EXPECT_EQ(after.mates_from_self, before.mates_from_self);
        EXPECT_EQ(after.opps_from_self, before.opps_from_self);
        EXPECT_EQ(after.mates_from_ball, before.mates_from_ball);
        EXPECT_EQ(after.opps_from_ball, before.opps_from_ball);
        EXPECT_EQ(after.all, before.all);
        EXPECT_EQ(after.known, before.known);
        EXPECT_EQ(after.self_reach, before.self_reach);
        EXPECT_EQ(after.mate_reach, before.mate_reach);
        EXPECT_EQ(after.opp_reach, before.opp_reach);
        EXPECT_EQ(after.fastest_mate, before.fastest_mate);
        EXPECT_EQ(after.fastest_opp, before.fastest_opp);
        EXPECT_EQ(after.self_candidates, before.self_candidates);
    }
}

}  // namespace
