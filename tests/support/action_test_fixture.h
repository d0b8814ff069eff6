#ifndef VORN_TESTS_SUPPORT_ACTION_TEST_FIXTURE_H
#define VORN_TESTS_SUPPORT_ACTION_TEST_FIXTURE_H

// A test fixture for the basic actions: a player agent on a field laid out by hand, and
// readers of the commands the action registered through the agent's command operations.
//
// Use:
//
//     class MyActionTest : public vorn_test::ActionTestFixture {};
//
//     TEST_F(MyActionTest, KicksTowardsTheTarget)
//     {
//         SelfState self;                  // (0, 0), standing, body 0, default type
//         self.body = 90.0;
//         setSelf(self);                   // starts a new cycle: place the agent first
//         setBall(Vector2D(0.5, 0.0));     // then the ball (at rest, seen now)
//         PlayerState opp;
//         opp.unum = 5;
//         opp.pos = Vector2D(2.0, 0.0);
//         opp.pos_count = 3;
//         addOpponent(opp);                // then the other players
//         update();                        // the decision-time update of the world model
//
//         EXPECT_TRUE(vorn::Body_Something(...).execute(&agent()));
//         ASSERT_NE(nullptr, kick());      // the registered kick, null for no kick
//         EXPECT_NEAR(42.0, kick()->kickPower(), 1e-3);
//     }
//
// Every test starts with the compiled-in server and player parameters, the default player
// type alone and sees not synchronised (setServerParams changes the server parameters)
// and a fresh agent: number 7 of the left team "vorn_test", not a goalie, protocol version
// 14, play mode play_on. setSelf starts a new cycle at a game time never used before in the
// process, so that searches cached per game time never carry over from one scene (or one
// test) to the next; it drops the other players and the registered commands. update() runs
// the world model's own decision-time update: the sorted player views, the kickable flags,
// the team lines and the intercept table follow from the scene as they do in a game.
//
// The registered commands are the agent's command registry (vorn::ActionEffector): the body
// command readers return null when the body command is of another kind or absent. Neck,
// view and arm actions and the intention handed to the agent are read with neckAction(),
// viewAction(), armAction() and intention(). Player types other than the default one must be
// held by vorn::PlayerTypeSet (playerType() installs one); they stay until the test ends.

#include <vorn/common/game_time.h>
#include <vorn/common/types.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/player_command.h>
#include <vorn/player/player_object.h>
#include <vorn/player/world_model.h>

#include "support/server_param_fixture.h"

#include <memory>
#include <string>

namespace vorn {
class ArmAction;
class NeckAction;
class PlayerType;
class SoccerIntention;
class ViewAction;
}  // namespace vorn

namespace vorn_test {

/// A player agent whose hooks do nothing: the test runs the actions on it directly.
class ActionTestAgent : public vorn::PlayerAgent {
protected:
    void actionImpl() override {}
};

/// The agent's own state in a scene.
struct SelfState {
    vorn::Vector2D pos{ 0.0, 0.0 };
    vorn::Vector2D vel{ 0.0, 0.0 };
    double body = 0.0;   //!< global body direction, degrees
    double neck = 0.0;   //!< neck direction relative to the body, degrees
    double stamina = 8000.0;
    double effort = 1.0;
    double recovery = 1.0;
    double capacity = -1.0;  //!< -1: no capacity limit
    int type = 0;            //!< player type id (held by the type set)
    int pos_count = 0;       //!< cycles since the position was seen (posValid() below 20)
    int vel_count = 0;       //!< cycles since the velocity was seen (velValid() below 10)
    int face_count = 0;      //!< cycles since body and face were seen (faceValid() below 5)
    int arm_movable = 0;     //!< cycles until the arm can point again
    int tackle_expires = 0;  //!< cycles of the tackle freeze left
    int charged_expires = 0; //!< cycles of the foul-charge freeze left
    const char* view_width = "normal";  //!< "narrow", "normal" or "wide"
    const char* view_quality = "high";  //!< "high" or "low"
};

/// The ball in a scene; the seen position count equals the position count.
struct BallState {
    vorn::Vector2D pos{ 0.0, 0.0 };
    vorn::Vector2D vel{ 0.0, 0.0 };
    int pos_count = 0;  //!< posValid() below 10
    int vel_count = 0;  //!< velValid() below 10
};

/// Another player in a scene. The counts are set after the player was placed: a player seen
/// pos_count cycles ago stands where pos says.
struct PlayerState {
    int unum = 1;  //!< uniform number, -1 for unknown
    vorn::Vector2D pos{ 0.0, 0.0 };
    vorn::Vector2D vel{ 0.0, 0.0 };
    double body = 0.0;  //!< global body direction, degrees
    int type = 0;       //!< player type id; the type of an unknown-side player is never known
    bool goalie = false;
    int pos_count = 0;
    int vel_count = 0;
    int body_count = 0;
    int ghost_count = 0;    //!< sees that missed the player
    bool tackling = false;  //!< frozen by its own tackle
};

class ActionTestFixture : public ServerParamFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Applies a server_param message body such as "(kick_rand 0.1) (ball_decay 0.9)",
    /// rebuilds the default player type and starts a fresh agent (setSelf comes next).
    void setServerParams(const std::string& params);

    /// Replaces the agent by a fresh one of the given side, number and goalie flag.
    void newAgent(vorn::SideID side = vorn::LEFT, int unum = 7, bool goalie = false);
    /// The agent newAgent makes: an ActionTestAgent unless a fixture wants another kind.
    virtual std::unique_ptr<vorn::PlayerAgent> createAgent();

    /// Sets a player option of the agent by its long name, e.g. ("version", "11").
    void setPlayerOption(const std::string& name, const std::string& value);

    /// Starts a new cycle and places the agent (see the top of this file).
    void setSelf(const SelfState& self);
    /// Places the ball, at rest and seen now, or as given.
    void setBall(const vorn::Vector2D& pos, const vorn::Vector2D& vel = vorn::Vector2D(0.0, 0.0));
    void setBall(const BallState& ball);
    /// Starts a new cycle with the agent at self_pos, standing and facing +x, and the ball at
    /// rest 0.5 m in front of it.
    void placeSelfAndBall(const vorn::Vector2D& self_pos);
    /// Adds another player of our side, of their side or of unknown side.
    vorn::PlayerObject& addTeammate(const PlayerState& player);
    vorn::PlayerObject& addOpponent(const PlayerState& player);
    vorn::PlayerObject& addUnknownPlayer(const PlayerState& player);
    /// Sets the play mode from the referee's words ("play_on", "free_kick_l", ...).
    void setPlayMode(const std::string& words);
    /// Runs the world model's decision-time update for the scene as placed.
    void update();

    /// Installs a player type read from a player_type message (version 15) unless a type of
    /// its id is held already; returns the held type of that id.
    static const vorn::PlayerType& playerType(const std::string& player_type_message);

    vorn::PlayerAgent& agent() { return *M_agent; }
    const vorn::WorldModel& world() const { return M_agent->world(); }
    const vorn::ActionEffector& effector() const { return M_agent->effector(); }
    /// The game time of the current scene.
    const vorn::GameTime& now() const { return M_time; }

    // The registered commands.

    const vorn::PlayerBodyCommand* bodyCommand() const { return effector().bodyCommand(); }
    const vorn::PlayerKickCommand* kick() const;
    const vorn::PlayerTurnCommand* turn() const;
    const vorn::PlayerDashCommand* dash() const;
    const vorn::PlayerTackleCommand* tackle() const;
    const vorn::PlayerMoveCommand* move() const;
    const vorn::PlayerCatchCommand* catchCommand() const;
    const vorn::PlayerTurnNeckCommand* turnNeck() const { return effector().turnNeckCommand(); }
    const vorn::PlayerChangeViewCommand* changeView() const
    {
        return effector().changeViewCommand();
    }
    const vorn::PlayerPointtoCommand* pointto() const { return effector().pointtoCommand(); }
    const vorn::PlayerAttentiontoCommand* attentionto() const
    {
        return effector().attentiontoCommand();
    }
    /// The body rotation the registered turn is expected to give (its moment less inertia).
    double turnAngle() const;
    /// The text of the registered body command, "" when there is none.
    std::string bodyText() const;

    // The actions handed to the agent (null when none).

    vorn::NeckAction* neckAction() const;
    vorn::ViewAction* viewAction() const;
    vorn::ArmAction* armAction() const;
    vorn::SoccerIntention* intention() const;

private:
    vorn::PlayerObject& addPlayer(vorn::PlayerCont& list, vorn::SideID side,
                                  const PlayerState& player);

    std::unique_ptr<vorn::PlayerAgent> M_agent;
    vorn::GameTime M_time;
};

}  // namespace vorn_test

#endif
