/*
 * Times a full intercept table update on a hand-built field. Field fills the agent, 21 other
 * players and the ball directly from fullstate records without any message parsing, then sorts the
 * player pointers by ball distance. Input hands those same sorted containers to the table as both
 * the from-ball and from-self lists. Each iteration passes a new game time.
 */
#include <vorn/player/intercept_table.h>

#include <vorn/common/types.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/player_object.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>
#include <vorn/util/game_mode.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <list>

namespace {

// A full field: the agent, ten teammates and eleven opponents in two 4-4-2 shapes with a
// goalie each, all seen this cycle; the ball rolling through midfield.
struct Field {
    vorn::WorldModel world;
    // The effector has no client; in this file it serves only the self update below.
    vorn::ActionEffector effector{nullptr};
    vorn::SelfObject self;
    vorn::BallObject ball;
    // A list, so the addresses pushed into teammates and opponents stay valid as more players are
    // added.
    std::list<vorn::PlayerObject> players;
    vorn::PlayerPtrCont teammates;
    vorn::PlayerPtrCont opponents;
    // Declared after world, since members are built in declaration order and the table is built
    // from world.
    vorn::InterceptTable table{world};

    Field(const vorn::Vector2D& ball_pos, const vorn::Vector2D& ball_vel)
    {
        // One side's eleven positions as (x, y), goalie first; the right side mirrors them through
        // the origin.
        static const double shape[11][2] = {
            {-50.0, 0.0},  {-35.0, -20.0}, {-37.0, -7.0}, {-37.0, 7.0}, {-35.0, 20.0},
            {-15.0, -22.0}, {-17.0, -6.0}, {-17.0, 6.0}, {-15.0, 22.0}, {-3.0, -8.0},
            {-2.0, 9.0}};
        const vorn::GameTime now(1, 0);

        self.init(vorn::LEFT, 7, false);
        vorn::FullstateSensor::PlayerT me;
        me.side_ = vorn::LEFT;
        me.unum_ = 7;
        // The agent takes slot 6 of the left shape, at (-17, -6).
        me.pos_.assign(shape[6][0], shape[6][1]);
        me.body_ = 20.0;
        me.stamina_ = 6000.0;
        me.effort_ = 1.0;
        me.recovery_ = 1.0;
        self.updateAfterFullstate(me, effector, now);

        ball.updateAll(ball_pos, vorn::Vector2D(0.0, 0.0), 0, ball_pos - self.pos(),
                       vorn::Vector2D(0.0, 0.0), ball_vel, vorn::Vector2D(0.0, 0.0), 0);
        // Ball and self are finished before the loop, since each player's update reads self.pos()
        // and ball.pos().
        ball.updateSelfRelated(self);
        self.updateBallInfo(ball);

        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 11; ++i) {
                if (side == 0 && i == 6) {
                    continue;  // the agent
                }
                vorn::FullstateSensor::PlayerT p;
                p.side_ = side == 0 ? vorn::LEFT : vorn::RIGHT;
                p.unum_ = i + 1;
                p.goalie_ = (i == 0);
                const double sign = side == 0 ? 1.0 : -1.0;
                // Example: right player 2 (i = 1, sign -1) from (-35, -20) lands at (35, 20 + 1.5)
                // = (35, 21.5); every player is shifted 1.5 in y.
                p.pos_.assign(sign * shape[i][0], sign * shape[i][1] + 1.5);
                p.vel_.assign(0.1 * sign, 0.05);
                // Left bodies turn by 10 degrees per slot; right bodies mirror that from 180.
                p.body_ = side == 0 ? 10.0 * i : 180.0 - 10.0 * i;
                players.emplace_back();
                vorn::PlayerObject& player = players.back();
                player.updateByFullstate(p, self.pos(), ball.pos());
                player.setPlayerType(0);
                player.updateSelfBallRelated(self.pos(), ball.pos());
                (side == 0 ? teammates : opponents).push_back(&player);
            }
        }
        // Both containers are sorted with PtrBallDistCmp, and the same order is later used for the
        // from-self lists too.
        const auto by_ball = vorn::PlayerObject::PtrBallDistCmp();
        std::sort(teammates.begin(), teammates.end(), by_ball);
        std::sort(opponents.begin(), opponents.end(), by_ball);
    }

    vorn::InterceptTable::Input input(const long cycle) const
    {
        vorn::InterceptTable::Input in;
        in.time = vorn::GameTime(cycle, 0);
        in.game_mode = vorn::GameMode::PlayOn;
        in.self = &self;
        in.ball = &ball;
        in.our_side = vorn::LEFT;
        in.last_kicker_side = vorn::RIGHT;
        in.teammates_from_ball = &teammates;
        in.opponents_from_ball = &opponents;
        in.teammates_from_self = &teammates;
        in.opponents_from_self = &opponents;
        return in;
    }
};

// One full update per game time (each iteration is a new cycle).
void BM_InterceptTableUpdate(benchmark::State& state)
{
    // The argument is the speed in tenths: 12 gives 1.2, 27 gives 2.7, 0 a ball at rest; the
    // direction is 160 degrees.
    const double speed = static_cast<double>(state.range(0)) / 10.0;
    Field field(vorn::Vector2D(-5.0, 3.0), vorn::Vector2D::polar2vector(speed, 160.0));
    long cycle = 1;
    for (auto _ : state) {
        // The pre-increment gives every update its own game time, the first being 2.
        field.table.update(field.input(++cycle));
        benchmark::DoNotOptimize(field.table.selfReachCycle());
    }
    // what the last update found, to see that the field is really predicted
    state.counters["self"] = field.table.selfReachCycle();
    state.counters["mate"] = field.table.teammateReachCycle();
    state.counters["opp"] = field.table.opponentReachCycle();
    state.counters["candidates"] = static_cast<double>(field.table.selfCache().size());
}
// a slow pass, a fast pass and a ball at rest
BENCHMARK(BM_InterceptTableUpdate)->Arg(12)->Arg(27)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
