// The goalie's neck: the pitch centre while the ball is in the opponents' half, a scan of the
// field while a ball seen this cycle is wide (|y| beyond 15), the ball otherwise. Each scene
// is checked against the neck action it should come to, run alone on the same scene.

#include <src/neck_goalie_turn_neck.h>

#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_point.h>

#include "src/goalie_scene.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::SelfState;

enum class Look { Centre, Scan, Ball };

class GoalieTurnNeckTest : public vorn_test::GoalieScene {
protected:
    /// The goalie stands in its goal facing +x; the ball was seen count cycles ago.
    void lay(const Vector2D& ball, const int count)
    {
        SelfState self;
        self.pos = Vector2D(-45.0, 0.0);
        setSelf(self);
        setBall(BallState{ ball, Vector2D(0.0, 0.0), count, count });
        update();
    }

    /// The neck moment the action registers on the scene; none when it registers no turn.
    std::optional<double> momentOf(const Vector2D& ball, const int count, vorn::NeckAction&& neck)
    {
        lay(ball, count);
        neck.execute(&agent());
        if (!turnNeck()) {
            return std::nullopt;
        }
        return turnNeck()->moment();
    }
};

TEST_F(GoalieTurnNeckTest, CentreWhileTheBallIsInTheirHalfThenScanOrBall)
{
    struct Case {
        const char* name;
        Vector2D ball;
        int count;
        Look expected;
    };
    const Case cases[] = {
        { "their half", Vector2D(10.0, 20.0), 0, Look::Centre },
        { "their half, wide and unseen", Vector2D(0.5, -30.0), 4, Look::Centre },
        { "our half, wide, seen now", Vector2D(-40.0, 20.0), 0, Look::Scan },
        { "our half, wide on the other side", Vector2D(-35.0, -16.0), 0, Look::Scan },
        { "centre line counts as ours", Vector2D(0.0, 20.0), 0, Look::Scan },
        { "wide but seen a cycle ago", Vector2D(-40.0, 20.0), 1, Look::Ball },
        { "on the 15 m line", Vector2D(-40.0, 15.0), 0, Look::Ball },
        { "in front of the goal", Vector2D(-30.0, 5.0), 0, Look::Ball },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> centre
            = momentOf(c.ball, c.count, vorn::Neck_TurnToPoint(Vector2D(0.0, 0.0)));
        const std::optional<double> scan = momentOf(c.ball, c.count, vorn::Neck_ScanField());
        const std::optional<double> ball = momentOf(c.ball, c.count, vorn::Neck_TurnToBall());
        const std::optional<double> expected
            = c.expected == Look::Centre ? centre : c.expected == Look::Scan ? scan : ball;
        ASSERT_TRUE(expected.has_value());
        // the scene tells the three looks apart
        if (c.expected != Look::Centre) {
            ASSERT_NE(centre, expected);
        }
        if (c.expected != Look::Scan) {
            ASSERT_NE(scan, expected);
        }
        if (c.expected != Look::Ball) {
            ASSERT_NE(ball, expected);
        }

        const std::optional<double> actual = momentOf(c.ball, c.count, Neck_GoalieTurnNeck());
        ASSERT_TRUE(actual.has_value());
        EXPECT_DOUBLE_EQ(*expected, *actual);
    }
}

}  // namespace
