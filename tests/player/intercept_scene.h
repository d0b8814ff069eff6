#ifndef VORN_TESTS_PLAYER_INTERCEPT_SCENE_H
#define VORN_TESTS_PLAYER_INTERCEPT_SCENE_H

// A hand-built field for the interception: the agent (number 7 of the left side), the ball
// and other players at exact places, all seen in this cycle, with the default player type,
// and an intercept table bound to a world model that only owns it.

#include <vorn/common/game_time.h>
#include <vorn/common/types.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_object.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>
#include <vorn/util/game_mode.h>

#include <list>

namespace vorn_test {

struct InterceptScene {
    vorn::WorldModel world;
    vorn::ActionEffector effector{nullptr};
    vorn::SelfObject self;
    vorn::BallObject ball;
    std::list<vorn::PlayerObject> players;  // storage; pointers stay valid
    vorn::PlayerPtrCont teammates;          // in the order added (meant nearest the ball first)
    vorn::PlayerPtrCont opponents;
    vorn::InterceptTable table{world};
    vorn::GameTime now{10, 0};
    vorn::GameMode::Type game_mode = vorn::GameMode::PlayOn;
    vorn::SideID last_kicker_side = vorn::NEUTRAL;
    bool exist_kickable_teammate = false;
    bool exist_kickable_opponent = false;

    /// The agent at pos facing body, with the given velocity, stamina and capacity (-1: no
    /// limit), effort and recovery 1.
    void setSelf(const vorn::Vector2D& pos, const double body, const double stamina = 4000.0,
                 const double capacity = -1.0,
                 const vorn::Vector2D& vel = vorn::Vector2D(0.0, 0.0), const bool goalie = false)
    {
        self.init(vorn::LEFT, 7, goalie);
        vorn::FullstateSensor::PlayerT p;
        p.side_ = vorn::LEFT;
        p.unum_ = 7;
        p.goalie_ = goalie;
        p.pos_ = pos;
        p.vel_ = vel;
        p.body_ = body;
        p.stamina_ = stamina;
        p.effort_ = 1.0;
        p.recovery_ = 1.0;
        p.stamina_capacity_ = capacity;
        self.updateAfterFullstate(p, effector, now);
    }

    /// The ball seen now at pos with vel; the agent's ball relation refreshed.
    void setBall(const vorn::Vector2D& pos, const vorn::Vector2D& vel)
    {
        ball.updateAll(pos, vorn::Vector2D(0.0, 0.0), 0, pos - self.pos(), vorn::Vector2D(0.0, 0.0),
                       vel, vorn::Vector2D(0.0, 0.0), 0);
        ball.updateSelfRelated(self);
        self.updateBallInfo(ball);
    }

    /// Another player seen now at pos facing body, standing, of the default type; appended
    /// to the teammates (side LEFT) or the opponents. Set the agent and the ball first.
    vorn::PlayerObject& addPlayer(const vorn::SideID side, const int unum,
                                  const vorn::Vector2D& pos, const double body,
                                  const bool goalie = false)
    {
        vorn::FullstateSensor::PlayerT p;
        p.side_ = side;
        p.unum_ = unum;
        p.goalie_ = goalie;
        p.pos_ = pos;
        p.vel_.assign(0.0, 0.0);
        p.body_ = body;
        players.emplace_back();
        vorn::PlayerObject& player = players.back();
        player.updateByFullstate(p, self.pos(), ball.pos());
        player.setPlayerType(0);
        player.updateSelfBallRelated(self.pos(), ball.pos());
        (side == vorn::LEFT ? teammates : opponents).push_back(&player);
        return player;
    }

    /// What the table reads in this cycle.
    vorn::InterceptTable::Input input() const
    {
        vorn::InterceptTable::Input in;
        in.time = now;
        in.game_mode = game_mode;
        in.self = &self;
        in.ball = &ball;
        in.our_side = vorn::LEFT;
        in.last_kicker_side = last_kicker_side;
        in.exist_kickable_teammate = exist_kickable_teammate;
        in.exist_kickable_opponent = exist_kickable_opponent;
        in.teammates_from_ball = &teammates;
        in.opponents_from_ball = &opponents;
        in.teammates_from_self = &teammates;
        in.opponents_from_self = &opponents;
        return in;
    }

    /// Updates the table for this cycle.
    void run() { table.update(input()); }
};

}  // namespace vorn_test

#endif
