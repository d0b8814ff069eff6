#include <src/held_ball_clock.h>

#include "support/action_test_fixture.h"

#include <vorn/common/server_param.h>

#include <gtest/gtest.h>

using vorn::Vector2D;
using vorn_test::SelfState;

namespace {

class HeldBallClockTest : public vorn_test::ActionTestFixture {
protected:
    /// A new cycle with the ball at ball in the given play mode; the clock's count after it.
    long next(const Vector2D& ball, const char* mode = "play_on")
    {
        setSelf(SelfState());
        setBall(ball);
        setPlayMode(mode);
        update();
        M_clock.update(world());
        return M_clock.cycles();
    }

    HeldBallClock M_clock;
};

// The referee's rule: the count goes on while the ball stays within the ball-stuck area of
// where it began, and starts again when the ball leaves it or play stops.
TEST_F(HeldBallClockTest, CountsTheCyclesTheBallStaysWithinTheStuckArea)
{
    const double area = vorn::ServerParam::i().ballStuckArea();
    ASSERT_GT(area, 1.0);
    EXPECT_EQ(0, next(Vector2D(10.0, 0.0)));
    EXPECT_EQ(1, next(Vector2D(10.5, 0.5)));
    EXPECT_EQ(2, next(Vector2D(10.0 + area, 0.0)));  // on the edge: still in
    EXPECT_EQ(3, next(Vector2D(10.0, -area + 0.01)));
    EXPECT_EQ(0, next(Vector2D(10.0 + area + 0.01, 0.0)));  // out: a new spot
    EXPECT_EQ(1, next(Vector2D(10.0 + area + 0.5, 0.0)));
    EXPECT_EQ(0, next(Vector2D(10.0 + area + 0.5, 0.0), "kick_in_l"));
    EXPECT_EQ(0, next(Vector2D(10.0 + area + 0.5, 0.0), "kick_in_l"));
    EXPECT_EQ(1, next(Vector2D(10.0 + area + 0.5, 0.0)));
    EXPECT_EQ(2, next(Vector2D(10.0 + area + 0.5, 0.0)));
}

}  // namespace
