/*
 * Lays out hand-made scenes for action tests by feeding the agent's world model through its own
 * update operations rather than writing fields directly. newAgent builds the agent, gives it its
 * team identity and a game time not used before in the process, and sets play_on. setSelf starts
 * each scene: a fresh game time, emptied command registry, player lists and views, then a
 * sense_body message and a fullstate record for the agent. setBall, addTeammate, addOpponent and
 * addUnknownPlayer are then called in that order, because the ball and the players are placed
 * relative to the agent, and update() finishes the scene. The command and action readers only look
 * at what an action registered.
 */
#include "support/action_test_fixture.h"

#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/param/cmd_line_parser.h>
#include <vorn/param/param_map.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/player_agent_impl.h>
#include <vorn/player/player_config.h>
#include <vorn/player/self_object.h>
#include <vorn/util/game_mode.h>

#include "support/stream_capture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <iostream>
#include <list>
#include <sstream>

namespace vorn {

// Reads the actions the agent keeps for its decision.
class PlayerAgentTestAccess {
public:
    // Each reader hands out the raw pointer held by the agent's implementation; the agent keeps
    // ownership, and the pointer is null when no such action was handed over.
    static NeckAction* neckAction(const PlayerAgent& a) { return a.M_impl->neck_action_.get(); }
    static ViewAction* viewAction(const PlayerAgent& a) { return a.M_impl->view_action_.get(); }
    static ArmAction* armAction(const PlayerAgent& a) { return a.M_impl->arm_action_.get(); }
    static SoccerIntention* intention(const PlayerAgent& a) { return a.M_impl->intention_.get(); }
};

}  // namespace vorn

namespace vorn_test {

namespace {

using vorn::AbstractPlayerObject;
using vorn::GameTime;
using vorn::Vector2D;
using vorn::WorldModelTestAccess;

// Game times handed out to scenes: never twice in one process, so that results cached per
// game time do not leak between scenes or tests.
long S_next_cycle = 1000;

// The agent's world model, options and registry are written only by its message dispatch;
// a scene is laid out through the estimates' own update operations.
template <typename T>
T&
writable(const T& v)
{
    // Strips const from the fixture's read-only accessors so a scene can call the estimates'
    // update operations; nothing but the fixture writes through these references.
    return const_cast<T&>(v);
}

// Sets the protected counts of any player estimate: a member pointer formed through a
// derived class names the base's member and applies to every estimate.
struct Counts : vorn::PlayerObject {
    // The member pointers are named through Counts, but they apply to any estimate passed in,
    // since the members belong to the base. Counts is never constructed. The seen counts are given
    // the same values as the counts.
    static void set(AbstractPlayerObject& p, int pos, int vel, int body, int face)
    {
        p.*(&Counts::M_pos_count) = pos;
        p.*(&Counts::M_seen_pos_count) = pos;
        p.*(&Counts::M_vel_count) = vel;
        p.*(&Counts::M_seen_vel_count) = vel;
        p.*(&Counts::M_body_count) = body;
        p.*(&Counts::M_face_count) = face;
    }
};

}  // namespace

// The server parameter fixture is set up before the first agent is built, which is number 7 of the
// left side and not a goalie.
void
ActionTestFixture::SetUp()
{
    ServerParamFixture::SetUp();
    newAgent();
}

void
ActionTestFixture::TearDown()
{
    // The agent goes before the types it may point at.
    M_agent.reset();
    ServerParamFixture::TearDown();
}

// Example: "(kickable_margin 0.9)" is sent as "(server_param (kickable_margin 0.9))"; the default
// type is rebuilt from the new parameters before a fresh agent is made.
void
ActionTestFixture::setServerParams(const std::string& params)
{
    setServerParam("(server_param " + params + ")");
    vorn::PlayerTypeSet::instance().resetDefaultType();
    newAgent();
}

void
ActionTestFixture::newAgent(const vorn::SideID side, const int unum, const bool goalie)
{
    // The old agent is released before the new one is made, so that no more than one agent exists
    // at a time.
    M_agent.reset();
    M_agent = createAgent();
    // Whatever initTeamInfo prints to cerr is captured, so a failed assertion shows its reason.
    StreamCapture capture(std::cerr);
    ASSERT_TRUE(writable(world()).initTeamInfo("vorn_test", side, unum, goalie))
        << capture.text();
    // S_next_cycle only grows, so each agent starts at a cycle that no earlier scene or test has
    // used.
    M_time = GameTime(S_next_cycle++, 0);
    WorldModelTestAccess::setTime(writable(world()), M_time);
    setPlayMode("play_on");
}

std::unique_ptr<vorn::PlayerAgent>
ActionTestFixture::createAgent()
{
    return std::make_unique<ActionTestAgent>();
}

void
ActionTestFixture::setPlayerOption(const std::string& name, const std::string& value)
{
    // The map is filled with the config's options and then parsed as a two-word command line; for
    // example ("version", "11") is parsed as "--version 11". On failure, the assertion shows what
    // the parser printed.
    vorn::ParamMap map("Player options");
    writable(M_agent->config()).createParamMap(map);
    vorn::CmdLineParser parser(std::list<std::string>{ "--" + name, value });
    StreamCapture capture(std::cerr);
    ASSERT_TRUE(parser.parse(map)) << name << ' ' << value << ": " << capture.text();
}

void
ActionTestFixture::setSelf(const SelfState& s)
{
    vorn::WorldModel& wm = writable(world());
    vorn::ActionEffector& act = writable(effector());
    vorn::SelfObject& self = WorldModelTestAccess::self(wm);

    // Each scene gets a game time of its own; the old commands, players and views are dropped so
    // nothing carries over from the previous scene.
    M_time = GameTime(S_next_cycle++, 0);
    act.clearAllCommands();
    WorldModelTestAccess::teammates(wm).clear();
    WorldModelTestAccess::opponents(wm).clear();
    WorldModelTestAccess::unknownPlayers(wm).clear();
    WorldModelTestAccess::clearViews(wm);

    // The body sensation brings the view mode, the arm and the tackle freeze.
    std::ostringstream msg;
    // All command counts are sent as zero. A negative capacity is replaced by a fixed value before
    // it goes into the message.
    msg << "(sense_body " << M_time.cycle() << " (view_mode " << s.view_quality << ' '
        << s.view_width << ") (stamina " << s.stamina << ' ' << s.effort << ' '
        << (s.capacity < 0.0 ? 130600.0 : s.capacity) << ") (speed 0 0) (head_angle " << s.neck
        << ") (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0)"
           " (change_view 0) (arm (movable "
        << s.arm_movable << ") (expires 0) (target 0 0) (count 0)) (focus (target none)"
        << " (count 0)) (tackle (expires " << s.tackle_expires << ") (count 0))"
        << " (collision none) (foul (charged " << s.charged_expires << ") (card none)))";
    vorn::BodySensor sense;
    {
        StreamCapture capture(std::cerr);
        sense.parse1(msg.str().c_str(), 15.0, M_time);
        // The parser must print nothing; any output on cerr means the message was malformed, and
        // the assertion shows it.
        ASSERT_EQ("", capture.text()) << msg.str();
    }
    // The body sensation comes before the fullstate, so the view mode, arm and freezes are set
    // before the position and stamina.
    self.updateAfterSenseBody(sense, act, M_time);
    {
        // Before the fullstate: a new type restarts the stamina model.
        StreamCapture capture(std::cerr);
        wm.setOurPlayerType(self.unum(), s.type);
        ASSERT_EQ("", capture.text()) << "player type " << s.type;
    }

    vorn::FullstateSensor::PlayerT p;
    p.side_ = wm.ourSide();
    p.unum_ = self.unum();
    p.goalie_ = self.goalie();
    p.type_ = s.type;
    p.pos_ = s.pos;
    p.vel_ = s.vel;
    p.body_ = s.body;
    p.neck_ = s.neck;
    p.stamina_ = s.stamina;
    p.effort_ = s.effort;
    p.recovery_ = s.recovery;
    p.stamina_capacity_ = s.capacity;
    // The fullstate sets the agent's position, velocity, body, neck and stamina values as the
    // scene gives them.
    self.updateAfterFullstate(p, act, M_time);
    // The counts are overwritten after the fullstate. The agent's body count takes face_count, the
    // same as its face count.
    Counts::set(self, s.pos_count, s.vel_count, s.face_count, s.face_count);

    WorldModelTestAccess::setTime(wm, M_time);
    // The ball is placed again at its current estimate with fresh counts, so its distance and
    // direction from the agent follow the new position.
    setBall(BallState{ world().ball().pos(), world().ball().vel(), 0, 0 });
}

void
ActionTestFixture::setBall(const Vector2D& pos, const Vector2D& vel)
{
    setBall(BallState{ pos, vel, 0, 0 });
}

void
ActionTestFixture::setBall(const BallState& b)
{
    vorn::WorldModel& wm = writable(world());
    vorn::BallObject& ball = WorldModelTestAccess::ball(wm);
    vorn::SelfObject& self = WorldModelTestAccess::self(wm);
    const Vector2D zero(0.0, 0.0);
    // The relative position is taken from the agent's current position, so setSelf must come
    // before setBall.
    const Vector2D rpos = b.pos - self.pos();
    // Seen pos_count cycles ago: the sighting is aged in play-on without commands, which ages
    // its seen counts (and widens the errors of a moving ball), then the estimate is put back
    // where the scene says. The relative position stays fresh.
    ball.updateAll(b.pos, zero, 0, rpos, zero, b.vel, zero, b.vel_count);
    {
        const vorn::ActionEffector no_commands(nullptr);
        vorn::GameMode play_on;
        play_on.update("play_on", M_time);
        // The loop runs pos_count times; a count of 0 leaves the sighting unaged.
        for (int i = 0; i < b.pos_count; ++i) {
            ball.update(no_commands, play_on, M_time);
        }
    }
    // The estimate is put back at the scene's position with the given counts, so aging changes
    // only the counts and the errors, not where the ball is.
    ball.updateByCollision(b.pos, b.pos_count, rpos, 0, b.vel, b.vel_count);
    ball.updateSelfRelated(self);
    // The agent's own ball information, such as whether the ball is kickable, is worked out again
    // from the placed ball.
    self.updateBallInfo(ball);
}

void
ActionTestFixture::placeSelfAndBall(const Vector2D& self_pos)
{
    SelfState self;
    self.pos = self_pos;
    setSelf(self);
    setBall(self_pos + Vector2D(0.5, 0.0));
}

vorn::PlayerObject&
ActionTestFixture::addPlayer(vorn::PlayerCont& list, const vorn::SideID side,
                             const PlayerState& s)
{
    vorn::WorldModel& wm = writable(world());
    vorn::FullstateSensor::PlayerT p;
    p.side_ = side;
    p.unum_ = s.unum;
    p.goalie_ = s.goalie;
    p.type_ = s.type;
    p.pos_ = s.pos;
    p.vel_ = s.vel;
    p.body_ = s.body;
    p.tackle_ = s.tackling;
    // The new player is appended to the list first and then filled in place from the fullstate
    // record, measured against the agent and the ball as they are now.
    list.emplace_back();
    vorn::PlayerObject& player = list.back();
    player.updateByFullstate(p, world().self().pos(), world().ball().pos());
    // A player type is recorded only for numbers 1 to 11 on a known side. For example, unum -1 or
    // a NEUTRAL player leaves the type tables untouched.
    if (1 <= s.unum && s.unum <= 11 && side != vorn::NEUTRAL) {
        if (side == wm.ourSide()) {
            wm.setOurPlayerType(s.unum, s.type);
        } else {
            wm.setTheirPlayerType(s.unum, s.type);
        }
    }
    // The counts are set after placement, so a player seen pos_count cycles ago still stands at
    // pos. body_count gives both the body count and the face count.
    Counts::set(player, s.pos_count, s.vel_count, s.body_count, s.body_count);
    // setGhost is called once for each sight that missed the player, ghost_count times in all.
    for (int i = 0; i < s.ghost_count; ++i) {
        player.setGhost();
    }
    return player;
}

vorn::PlayerObject&
ActionTestFixture::addTeammate(const PlayerState& player)
{
    vorn::WorldModel& wm = writable(world());
    return addPlayer(WorldModelTestAccess::teammates(wm), wm.ourSide(), player);
}

vorn::PlayerObject&
ActionTestFixture::addOpponent(const PlayerState& player)
{
    vorn::WorldModel& wm = writable(world());
    return addPlayer(WorldModelTestAccess::opponents(wm), wm.theirSide(), player);
}

vorn::PlayerObject&
ActionTestFixture::addUnknownPlayer(const PlayerState& player)
{
    vorn::WorldModel& wm = writable(world());
    return addPlayer(WorldModelTestAccess::unknownPlayers(wm), vorn::NEUTRAL, player);
}

void
ActionTestFixture::setPlayMode(const std::string& words)
{
    vorn::GameMode mode;
    // On a failed parse, the assertion returns before the world model is touched.
    ASSERT_TRUE(mode.update(words, M_time)) << words;
    writable(world()).updateGameMode(mode, M_time);
}

void
ActionTestFixture::update()
{
    writable(world()).updateJustBeforeDecision(effector(), M_time);
}

const vorn::PlayerType&
ActionTestFixture::playerType(const std::string& player_type_message)
{
    const vorn::PlayerType type(player_type_message.c_str(), 15.0);
    vorn::PlayerTypeSet& set = vorn::PlayerTypeSet::instance();
    // When a type with this id is already held, the new one is discarded and the held one is
    // returned, even if the message differs.
    if (set.playerTypeMap().count(type.id()) == 0) {
        set.insert(type);
    }
    return set.playerTypeMap().at(type.id());
}

const vorn::PlayerKickCommand*
ActionTestFixture::kick() const
{
    // The casts yield null both when there is no body command and when it is of another kind.
    return dynamic_cast<const vorn::PlayerKickCommand*>(bodyCommand());
}

const vorn::PlayerTurnCommand*
ActionTestFixture::turn() const
{
    return dynamic_cast<const vorn::PlayerTurnCommand*>(bodyCommand());
}

const vorn::PlayerDashCommand*
ActionTestFixture::dash() const
{
    return dynamic_cast<const vorn::PlayerDashCommand*>(bodyCommand());
}

const vorn::PlayerTackleCommand*
ActionTestFixture::tackle() const
{
    return dynamic_cast<const vorn::PlayerTackleCommand*>(bodyCommand());
}

const vorn::PlayerMoveCommand*
ActionTestFixture::move() const
{
    return dynamic_cast<const vorn::PlayerMoveCommand*>(bodyCommand());
}

const vorn::PlayerCatchCommand*
ActionTestFixture::catchCommand() const
{
    return dynamic_cast<const vorn::PlayerCatchCommand*>(bodyCommand());
}

double
ActionTestFixture::turnAngle() const
{
    double actual = 0.0;
    // Only the expected rotation is asked for; the second output is not wanted and is passed as
    // nullptr.
    effector().getTurnInfo(&actual, nullptr);
    return actual;
}

std::string
ActionTestFixture::bodyText() const
{
    std::ostringstream os;
    // With no body command, the stream stays empty and the result is "".
    if (bodyCommand()) {
        bodyCommand()->toStr(os);
    }
    return os.str();
}

vorn::NeckAction*
ActionTestFixture::neckAction() const
{
    return vorn::PlayerAgentTestAccess::neckAction(*M_agent);
}

vorn::ViewAction*
ActionTestFixture::viewAction() const
{
    return vorn::PlayerAgentTestAccess::viewAction(*M_agent);
}

vorn::ArmAction*
ActionTestFixture::armAction() const
{
    return vorn::PlayerAgentTestAccess::armAction(*M_agent);
}

vorn::SoccerIntention*
ActionTestFixture::intention() const
{
    return vorn::PlayerAgentTestAccess::intention(*M_agent);
}

}  // namespace vorn_test
