// The kick table's grid placed around the kicker: positions, kick rates, pitch flags, the
// opponents' interference and the release checks, through simulate() on a laid-out field.

#include <vorn/action/kick_table.h>

#include "support/action_test_fixture.h"
#include "support/expect_vec_near.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace {

using vorn::KickTable;
using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

constexpr double EPS = 1e-9;
constexpr int OPPONENT_BITS
    = KickTable::NEXT_TACKLABLE | KickTable::NEXT_KICKABLE | KickTable::TACKLABLE
      | KickTable::KICKABLE;
constexpr int RELEASE_BITS = KickTable::RELEASE_INTERFERE | KickTable::MAYBE_RELEASE_INTERFERE;

class KickTableStateTest : public vorn_test::ActionTestFixture {
protected:
    void SetUp() override
    {
        ActionTestFixture::SetUp();
        M_table.createTables();
    }

    /// The kicker at pos (body 0 unless given) with the ball at rest ball_offset from him.
    void scene(const Vector2D& pos, const Vector2D& ball_offset, const double body = 0.0,
               const Vector2D& vel = Vector2D(0.0, 0.0))
    {
        SelfState s;
        s.pos = pos;
        s.vel = vel;
        s.body = body;
        setSelf(s);
        setBall(pos + ball_offset);
    }

    /// Runs the search as the kicking actions do.
    bool simulate(const Vector2D& target, const double speed, const int max_step = 3)
    {
        KickTable::Sequence sequence;
        return M_table.simulate(world(), target, speed, 0.0, max_step, sequence);
    }

    KickTable M_table;
};

TEST_F(KickTableStateTest, GridIsPlacedAroundWhereTheKickerDrifts)
{
    // Moving at (0.5, 0) with decay 0.4: one cycle on at (10.5, 5), two at (10.7, 5). Body
    // 90: the grid's "behind" (-180) points to -y.
    scene(Vector2D(10.0, 5.0), Vector2D(0.0, 0.6), 90.0, Vector2D(0.5, 0.0));
    update();
    simulate(Vector2D(10.0, 30.0), 1.0);

    const KickTable::StateCache& cache = M_table.stateCache();
    ASSERT_EQ(35u, cache[0].size());
    ASSERT_EQ(35u, cache[1].size());
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 35; ++i) {
            EXPECT_EQ(i, cache[k][i].index_);
            EXPECT_EQ(0, cache[k][i].flag_ & (OPPONENT_BITS | KickTable::OUT_OF_PITCH));
        }
    }
    EXPECT_VEC_NEAR(Vector2D(10.5, 4.405), cache[0][0].pos_);  // near ring, 0.595
    EXPECT_VEC_NEAR(Vector2D(10.7, 4.405), cache[1][0].pos_);
    EXPECT_VEC_NEAR(Vector2D(10.5 - 0.735, 5.0), cache[0][17].pos_);  // +90 off the body
    EXPECT_VEC_NEAR(Vector2D(10.7, 4.125), cache[1][20].pos_);       // far ring, 0.875
    EXPECT_NEAR(0.595, cache[0][3].dist_, EPS);
    EXPECT_NEAR(0.735, cache[1][8].dist_, EPS);
    EXPECT_NEAR(0.875, cache[0][34].dist_, EPS);
    // 0.027 (1 - 0.25 |angle| / 180 - 0.25 (dist - 0.385) / 0.7)
    EXPECT_NEAR(0.018225, cache[0][0].kick_rate_, EPS);
    EXPECT_NEAR(0.027 * (1.0 - 0.25 * 84.0 / 180.0 - 0.25 * 0.49 / 0.7),
                cache[1][24].kick_rate_, EPS);  // far ring at -84 degrees

    // The current state is the ball with the kicker's own kick rate.
    EXPECT_VEC_NEAR(Vector2D(10.0, 5.6), M_table.currentState().pos_);
    EXPECT_NEAR(world().self().kickRate(), M_table.currentState().kick_rate_, EPS);
}

TEST_F(KickTableStateTest, PositionsBeyondTheTouchLineAreOutOfPitch)
{
    // Standing at y = 33.3 facing +x: the states at 90 degrees and nearby on the middle
    // (0.735) and far (0.875) rings cross y = 34; the near ring (0.595) does not.
    scene(Vector2D(0.0, 33.3), Vector2D(0.6, 0.0));
    update();
    simulate(Vector2D(20.0, 33.3), 1.0);
    const std::set<int> outside = { 17, 30, 31, 32 };  // mid 90; far 60, 84, 108
    for (int k = 0; k < 2; ++k) {
        for (const KickTable::State& state : M_table.stateCache()[k]) {
            EXPECT_EQ(outside.count(state.index_) != 0,
                      (state.flag_ & KickTable::OUT_OF_PITCH) != 0)
                << "cache " << k << " state " << state.index_;
        }
    }
}

TEST_F(KickTableStateTest, OpponentsMarkTheBallNow)
{
    // The kicker at the origin facing +x, the ball at (0.6, 0). One dash of the default type
    // covers 0.6; tackle distance 2, width 1, exponent 6.
    struct Case {
        const char* what;
        Vector2D kicker;
        PlayerState opponent;
        int bits;
    };
    PlayerState facing;  // facing the ball from (1.6, 0), seen now
    facing.pos = Vector2D(1.6, 0.0);
    facing.body = 180.0;
    PlayerState counted = facing;
    counted.pos_count = 3;
    PlayerState side_on = counted;  // body across the line to the ball
    side_on.body = 90.0;
    PlayerState side_on_stale = side_on;
    side_on_stale.body_count = 2;  // assumed to face the ball
    PlayerState tackling = facing;
    tackling.tackling = true;
    PlayerState tackling_close = tackling;
    tackling_close.pos = Vector2D(0.8, 0.0);
    tackling_close.pos_count = 3;
    PlayerState old = facing;
    old.pos_count = 8;
    PlayerState ghost = facing;
    ghost.ghost_count = 1;
    PlayerState far = facing;
    far.pos = Vector2D(10.7, 0.0);
    PlayerState keeper;  // 2.0 from the ball, inside their penalty area with it
    keeper.pos = Vector2D(47.6, 0.0);
    keeper.body = 180.0;
    keeper.goalie = true;
    PlayerState field_player = keeper;
    field_player.goalie = false;

    const Case cases[] = {
        { "within reach", Vector2D(0.0, 0.0), facing, KickTable::KICKABLE },
        { "seen 3 cycles ago", Vector2D(0.0, 0.0), counted,
          KickTable::TACKLABLE | KickTable::NEXT_KICKABLE },
        { "fresh body across", Vector2D(0.0, 0.0), side_on, KickTable::NEXT_KICKABLE },
        { "stale body", Vector2D(0.0, 0.0), side_on_stale,
          KickTable::TACKLABLE | KickTable::NEXT_KICKABLE },
        { "tackling, apart", Vector2D(0.0, 0.0), tackling, 0 },
        { "tackling, on the ball", Vector2D(0.0, 0.0), tackling_close, KickTable::KICKABLE },
        { "seen 8 cycles ago", Vector2D(0.0, 0.0), old, 0 },
        { "ghost", Vector2D(0.0, 0.0), ghost, 0 },
        { "beyond 10 m", Vector2D(0.0, 0.0), far, 0 },
        { "goalie in the area", Vector2D(45.0, 0.0), keeper, KickTable::KICKABLE },
        { "field player there", Vector2D(45.0, 0.0), field_player, KickTable::NEXT_TACKLABLE },
    };
    for (const Case& c : cases) {
        scene(c.kicker, Vector2D(0.6, 0.0));
        addOpponent(c.opponent);
        update();
        simulate(c.kicker + Vector2D(0.0, -20.0), 1.0);
        EXPECT_EQ(c.bits, M_table.currentState().flag_ & OPPONENT_BITS) << c.what;
    }
}

TEST_F(KickTableStateTest, GridIsPlacedOncePerGameTime)
{
    scene(Vector2D(0.0, 0.0), Vector2D(0.6, 0.0));
    update();
    simulate(Vector2D(0.0, -20.0), 1.0);
    EXPECT_EQ(0, M_table.currentState().flag_ & OPPONENT_BITS);

    PlayerState opponent;
    opponent.pos = Vector2D(1.6, 0.0);
    opponent.body = 180.0;
    addOpponent(opponent);
    update();
    simulate(Vector2D(0.0, -20.0), 1.0);  // the same game time: the grid is kept
    EXPECT_EQ(0, M_table.currentState().flag_ & OPPONENT_BITS);

    scene(Vector2D(0.0, 0.0), Vector2D(0.6, 0.0));
    addOpponent(opponent);
    update();
    simulate(Vector2D(0.0, -20.0), 1.0);
    EXPECT_EQ(KickTable::KICKABLE, M_table.currentState().flag_ & OPPONENT_BITS);
}

TEST_F(KickTableStateTest, ReleaseBitsBelongToEachSearch)
{
    // An opponent standing 2.4 m ahead of the ball: a release along +x at 2.0 lands 0.4 m
    // from him; a release along +y passes far from him.
    scene(Vector2D(0.0, 0.0), Vector2D(0.6, 0.0));
    PlayerState opponent;
    opponent.pos = Vector2D(3.0, 0.0);
    opponent.body = 180.0;
    addOpponent(opponent);
    update();

    EXPECT_FALSE(simulate(Vector2D(20.0, 0.0), 2.0, 1));  // the only kick is interfered
    EXPECT_EQ(KickTable::RELEASE_INTERFERE, M_table.currentState().flag_ & RELEASE_BITS);
    EXPECT_TRUE(M_table.candidates().empty());

    EXPECT_TRUE(simulate(Vector2D(0.6, 20.0), 2.0, 1));
    EXPECT_EQ(0, M_table.currentState().flag_ & RELEASE_BITS);
    EXPECT_EQ(1u, M_table.candidates().size());
}

TEST_F(KickTableStateTest, ReleaseThroughTheKickersNextPositionCollides)
{
    struct Case {
        Vector2D kicker, vel, ball_offset, target;
        double speed;
        bool collides;
    } const cases[] = {
        // Standing: the ball released back at 0.6 stops on his centre.
        { Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), Vector2D(0.6, 0.0), Vector2D(-10.0, 0.0),
          0.6, true },
        { Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), Vector2D(0.6, 0.0), Vector2D(-10.0, 0.0),
          2.0, false },
        // Moving at 0.5 along +x elsewhere: next at (30.5, -20), 0.1 short of the ball.
        { Vector2D(30.0, -20.0), Vector2D(0.5, 0.0), Vector2D(0.6, 0.0), Vector2D(-10.0, -20.0),
          0.1, true },
        { Vector2D(30.0, -20.0), Vector2D(0.5, 0.0), Vector2D(0.6, 0.0), Vector2D(60.0, -20.0),
          0.5, false },
    };
    for (const Case& c : cases) {
        scene(c.kicker, c.ball_offset, 0.0, c.vel);
        update();
        simulate(c.target, c.speed, 1);
        EXPECT_EQ(c.collides, (M_table.currentState().flag_ & KickTable::SELF_COLLISION) != 0)
            << c.kicker << ' ' << c.target << ' ' << c.speed;
        // A colliding release leaves no one-kick candidate.
        EXPECT_EQ(c.collides, M_table.candidates().empty());
    }
}

TEST_F(KickTableStateTest, EmptyTableIsReported)
{
    KickTable empty;
    scene(Vector2D(0.0, 0.0), Vector2D(0.6, 0.0));
    update();
    KickTable::Sequence sequence;
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_FALSE(empty.simulate(world(), Vector2D(10.0, 0.0), 1.0, 0.0, 3, sequence));
    EXPECT_NE(std::string::npos, capture.text().find("KickTable has not been initialized! "));
    EXPECT_TRUE(sequence.pos_list_.empty());
}

}  // namespace
