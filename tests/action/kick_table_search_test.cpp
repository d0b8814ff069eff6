#include <vorn/action/kick_table.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>

#include "support/expect_point.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using vorn::AngleDeg;
using vorn::KickTable;
using vorn::Vector2D;

// Hand-worked values are exact up to double rounding.
constexpr double CALC_TOL = 1.0e-6;

// A kicker of the default type standing still at the origin, facing +x, so the grid's
// body-relative positions are its global ones.
class KickTableSearchTest : public vorn_test::ServerParamFixture {
protected:
    static std::unique_ptr<KickTable> S_table;

    static void SetUpTestSuite()
    {
        vorn::ServerParam::instance().setDefaultParam();
        S_table = std::make_unique<KickTable>();
        S_table->createTables();
    }

    static void TearDownTestSuite() { S_table.reset(); }

    void SetUp() override
    {
        ServerParamFixture::SetUp();
        M_type = std::make_unique<vorn::PlayerType>();
        for (int k = 0; k < 2; ++k) {
            M_cache[k] = S_table->stateList();
            for (KickTable::State& state : M_cache[k]) {
                state.flag_ = 0;
            }
        }
    }

    KickTable::Kicker kicker(const Vector2D& ball_pos, const Vector2D& ball_vel) const
    {
        return KickTable::Kicker{ Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), AngleDeg(0.0),
                                  M_type.get(), ball_pos, ball_vel };
    }

    /// The ball's state now: at ball_pos, with the kicker's kick rate there.
    KickTable::State current(const Vector2D& ball_pos, const int flag = 0) const
    {
        KickTable::State state(-1, ball_pos.r(), ball_pos,
                               M_type->kickRate(ball_pos.r(), ball_pos.th().degree()));
        state.flag_ = flag;
        return state;
    }

    /// Returns the grid index of a cached position; -1 when none is there.
    int indexAt(const int k, const Vector2D& pos) const
    {
        for (const KickTable::State& state : M_cache[k]) {
            if (state.pos_.dist(pos) < 1.0e-9) {
                return state.index_;
            }
        }
        return -1;
    }

    std::unique_ptr<vorn::PlayerType> M_type;
    KickTable::StateCache M_cache;
};

std::unique_ptr<KickTable> KickTableSearchTest::S_table;

TEST_F(KickTableSearchTest, OneKickWhenItReachesTheSpeed)
{
    // Ball 0.7 ahead at rest: kick rate 0.027 (1 - 0.25 x 0.315 / 0.7) = 0.0239625, so one
    // kick gives up to 2.39625; 1.5 needs power 1.5 / 0.0239625.
    const Vector2D ball(0.7, 0.0);
    KickTable::Sequence sequence;
    EXPECT_TRUE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), current(ball), M_cache,
                                Vector2D(10.0, 0.0), 1.5, 1.0, 3, sequence));
    const double power = 1.5 / 0.0239625;
    ASSERT_EQ(sequence.pos_list_.size(), 1u);
    vorn_test::expect_point(sequence.pos_list_[0], Vector2D(2.2, 0.0), CALC_TOL);
    EXPECT_DOUBLE_EQ(sequence.speed_, 1.5);
    EXPECT_NEAR(sequence.power_, power, CALC_TOL);
    EXPECT_NEAR(sequence.score_, 1000.0 - 0.5 * power, CALC_TOL);
    EXPECT_EQ(sequence.flag_, 0);
    // The one-kick candidate is listed first, and more kicks were tried after it.
    ASSERT_GT(S_table->candidates().size(), 1u);
    EXPECT_EQ(S_table->candidates().front().pos_list_.size(), 1u);
}

TEST_F(KickTableSearchTest, SlowerSingleKickAtTheAcceptableSpeed)
{
    // Ball 0.6 behind: kick rate 0.027 (0.75 - 0.25 x 0.215 / 0.7); one kick reaches
    // 100 x that rate = 1.8177 of the 2.5 asked, at power 100.
    const Vector2D ball(-0.6, 0.0);
    const double max_speed = 2.7 * (0.75 - 0.25 * 0.215 / 0.7);
    KickTable::Sequence sequence;
    EXPECT_FALSE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), current(ball), M_cache,
                                 Vector2D(10.0, 0.0), 2.5, 1.5, 1, sequence));
    ASSERT_EQ(sequence.pos_list_.size(), 1u);
    vorn_test::expect_point(sequence.pos_list_[0], Vector2D(-0.6 + max_speed, 0.0), CALC_TOL);
    EXPECT_NEAR(sequence.speed_, max_speed, CALC_TOL);
    EXPECT_NEAR(sequence.power_, 100.0, CALC_TOL);
    EXPECT_NEAR(sequence.score_, 950.0 - 50.0, CALC_TOL);

    // Below the acceptable speed the shortfall costs 100000 per unit.
    EXPECT_FALSE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), current(ball), M_cache,
                                 Vector2D(10.0, 0.0), 2.5, 2.0, 1, sequence));
    EXPECT_NEAR(sequence.score_, -10000.0 - 100000.0 * (2.5 - max_speed) - 50.0, 1.0e-4);
}

TEST_F(KickTableSearchTest, MoreKicksReachWhatOneCannot)
{
    const Vector2D ball(-0.6, 0.0);
    const Vector2D target(10.0, 5.0);
    const KickTable::State now = current(ball);
    KickTable::Sequence sequence;
    ASSERT_TRUE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), now, M_cache, target, 2.5,
                                2.5, 3, sequence));

    const std::size_t kicks = sequence.pos_list_.size();
    ASSERT_GE(kicks, 2u);
    EXPECT_DOUBLE_EQ(sequence.speed_, 2.5);
    // The ball stops at grid positions on the way, the first within one kick's reach ...
    const int first = indexAt(0, sequence.pos_list_[0]);
    ASSERT_GE(first, 0);
    EXPECT_LE(sequence.pos_list_[0].dist(ball), 100.0 * now.kick_rate_ + 1.0e-9);
    if (kicks == 3) {
        EXPECT_GE(indexAt(1, sequence.pos_list_[1]), 0);
    }
    // ... and leaves the last one at 2.5 towards the target.
    const Vector2D last_kick_from = sequence.pos_list_[kicks - 2];
    const Vector2D release = sequence.pos_list_[kicks - 1] - last_kick_from;
    EXPECT_NEAR(release.r(), 2.5, CALC_TOL);
    EXPECT_NEAR((release.th() - (target - last_kick_from).th()).abs(), 0.0, 1.0e-6);
    // The best score was chosen.
    for (const KickTable::Sequence& candidate : S_table->candidates()) {
        EXPECT_LE(candidate.score_, sequence.score_);
    }
}

TEST_F(KickTableSearchTest, KickCountLimit)
{
    const Vector2D ball(-0.6, 0.0);
    KickTable::Sequence sequence;
    sequence.speed_ = 42.0;
    EXPECT_FALSE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), current(ball), M_cache,
                                 Vector2D(10.0, 0.0), 2.5, 2.5, 0, sequence));
    EXPECT_TRUE(S_table->candidates().empty());
    EXPECT_EQ(sequence.speed_, 42.0);  // left as it was

    EXPECT_FALSE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), current(ball), M_cache,
                                 Vector2D(10.0, 0.0), 2.5, 2.5, 1, sequence));
    EXPECT_EQ(S_table->candidates().size(), 1u);

    ASSERT_TRUE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), current(ball), M_cache,
                                Vector2D(10.0, 0.0), 2.5, 2.5, 2, sequence));
    for (const KickTable::Sequence& candidate : S_table->candidates()) {
        EXPECT_LE(candidate.pos_list_.size(), 2u);
    }
}

TEST_F(KickTableSearchTest, RequestedSpeedIsHeldWithinTheBallLimits)
{
    // Negative: searched as 0, one kick that stops a ball at rest with no power.
    const Vector2D ball(0.7, 0.0);
    KickTable::Sequence sequence;
    EXPECT_TRUE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), current(ball), M_cache,
                                Vector2D(10.0, 0.0), -1.0, -1.0, 3, sequence));
    ASSERT_EQ(sequence.pos_list_.size(), 1u);
    vorn_test::expect_point(sequence.pos_list_[0], ball, CALC_TOL);
    EXPECT_EQ(sequence.speed_, 0.0);
    EXPECT_EQ(sequence.power_, 0.0);
    EXPECT_EQ(sequence.score_, 1000.0);

    // Above the ball's speed limit: searched as 2.7.
    EXPECT_TRUE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), current(ball), M_cache,
                                Vector2D(10.0, 0.0), 5.0, 5.0, 3, sequence));
    EXPECT_DOUBLE_EQ(sequence.speed_, 2.7);
    for (const KickTable::Sequence& candidate : S_table->candidates()) {
        EXPECT_LE(candidate.speed_, 2.7 + 1.0e-9);
    }
}

TEST_F(KickTableSearchTest, FastBallThatOneKickCannotSlowDownCountsAsReached)
{
    // Ball 0.7 ahead moving 2.6 along +x, 0.1 asked: the kick circle ((2.6, 0), 2.39625)
    // crosses the x axis at 0.204 and 4.996; the far crossing is cut to 2.7.
    const Vector2D ball(0.7, 0.0);
    const Vector2D ball_vel(2.6, 0.0);
    KickTable::Sequence sequence;
    EXPECT_TRUE(S_table->search(kicker(ball, ball_vel), current(ball), M_cache,
                                Vector2D(10.0, 0.0), 0.1, 0.1, 1, sequence));
    ASSERT_EQ(sequence.pos_list_.size(), 1u);
    EXPECT_NEAR(sequence.speed_, 2.7, CALC_TOL);
    EXPECT_NEAR(sequence.power_, 0.1 / 0.0239625, CALC_TOL);
    EXPECT_NEAR(sequence.score_, 1000.0 - 0.5 * 0.1 / 0.0239625, CALC_TOL);
}

TEST_F(KickTableSearchTest, FlagsOfTheBallNowCostTheOneKick)
{
    struct Case {
        int flag;
        double penalty;
    };
    const Case cases[] = {
        { KickTable::TACKLABLE, 500.0 },
        { KickTable::NEXT_TACKLABLE, 300.0 },
        { KickTable::NEXT_KICKABLE, 600.0 },
        { KickTable::MAYBE_RELEASE_INTERFERE, 250.0 },
        { KickTable::TACKLABLE | KickTable::NEXT_KICKABLE, 1100.0 },
        // no cost of their own
        { KickTable::KICKABLE, 0.0 },
        { KickTable::OUT_OF_PITCH, 0.0 },
    };
    const Vector2D ball(0.7, 0.0);
    const double base = 1000.0 - 0.5 * 1.5 / 0.0239625;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        KickTable::Sequence sequence;
        EXPECT_TRUE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), current(ball, c.flag),
                                    M_cache, Vector2D(10.0, 0.0), 1.5, 1.0, 1, sequence));
        EXPECT_EQ(sequence.flag_, c.flag);
        EXPECT_NEAR(sequence.score_, base - c.penalty, CALC_TOL);
    }

    // A release that hits the kicker or an opponent: no one-kick candidate at all.
    for (const int flag : { int(KickTable::SELF_COLLISION), int(KickTable::RELEASE_INTERFERE) }) {
        SCOPED_TRACE(flag);
        KickTable::Sequence sequence;
        EXPECT_FALSE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), current(ball, flag),
                                     M_cache, Vector2D(10.0, 0.0), 1.5, 1.0, 1, sequence));
        EXPECT_TRUE(S_table->candidates().empty());
    }
}

TEST_F(KickTableSearchTest, ReleaseInterferenceEndsTheTwoKickSearch)
{
    const Vector2D ball(0.7, 0.0);
    const KickTable::State now = current(ball, KickTable::SELF_COLLISION);  // no one kick
    KickTable::Sequence sequence;

    // At state 0 the search stops before any candidate.
    M_cache[0][0].flag_ = KickTable::RELEASE_INTERFERE;
    EXPECT_FALSE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), now, M_cache,
                                 Vector2D(10.0, 0.0), 1.5, 1.0, 2, sequence));
    EXPECT_TRUE(S_table->candidates().empty());

    // Skipped states do not stop it: behind a kickable state 0, at state 10 it stops.
    M_cache[0][0].flag_ = KickTable::RELEASE_INTERFERE | KickTable::KICKABLE;
    M_cache[0][10].flag_ = KickTable::RELEASE_INTERFERE;
    S_table->search(kicker(ball, Vector2D(0.0, 0.0)), now, M_cache, Vector2D(10.0, 0.0), 1.5,
                    1.0, 2, sequence);
    ASSERT_FALSE(S_table->candidates().empty());
    for (const KickTable::Sequence& candidate : S_table->candidates()) {
        const int index = indexAt(0, candidate.pos_list_[0]);
        EXPECT_TRUE(0 < index && index < 10) << index;
        // the kicker's own bits go without the release bit; the ones met on the way come along
        EXPECT_EQ(candidate.flag_ & KickTable::SELF_COLLISION, KickTable::SELF_COLLISION);
    }
}

TEST_F(KickTableSearchTest, ThreeKicksFollowTheTableOfTheTargetDirection)
{
    struct Case {
        Vector2D target;
        int table;
    };
    // straight ahead: (0 + 180) / 5 = 36; straight behind: 72 wraps to 0; 31 degrees to the
    // left: 42.2 rounds to 42.
    const Case cases[] = {
        { Vector2D(10.0, 0.0), 36 },
        { Vector2D(-10.0, 0.0), 0 },
        { Vector2D(10.0 * std::cos(31.0 * AngleDeg::DEG2RAD),
                   10.0 * std::sin(31.0 * AngleDeg::DEG2RAD)), 42 },
    };
    const Vector2D ball(0.7, 0.0);
    const KickTable::State now = current(ball, KickTable::SELF_COLLISION);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        KickTable::Sequence sequence;
        S_table->search(kicker(ball, Vector2D(0.0, 0.0)), now, M_cache, c.target, 2.0, 1.0, 3,
                        sequence);
        const KickTable::Table& table = S_table->tables()[c.table];
        int three_kicks = 0;
        int full = 0;
        for (const KickTable::Sequence& candidate : S_table->candidates()) {
            if (candidate.pos_list_.size() != 3) {
                continue;
            }
            ++three_kicks;
            full += (candidate.speed_ == 2.0);
            const int origin = indexAt(0, candidate.pos_list_[0]);
            const int dest = indexAt(1, candidate.pos_list_[1]);
            EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                                    [&](const KickTable::Path& p) {
                                        return p.origin_ == origin && p.dest_ == dest;
                                    }))
                << origin << " -> " << dest;
        }
        EXPECT_GT(three_kicks, 0);
        EXPECT_LE(full, 11);  // the search stops after eleven
    }

    // An opponent reaching every second-kick position: no three-kick candidate.
    for (KickTable::State& state : M_cache[1]) {
        state.flag_ = KickTable::RELEASE_INTERFERE;
    }
    KickTable::Sequence sequence;
    S_table->search(kicker(ball, Vector2D(0.0, 0.0)), now, M_cache, Vector2D(10.0, 0.0), 2.0,
                    1.0, 3, sequence);
    for (const KickTable::Sequence& candidate : S_table->candidates()) {
        EXPECT_LT(candidate.pos_list_.size(), 3u);
    }
}

TEST_F(KickTableSearchTest, FastKickerMayMissEveryFirstKick)
{
    // Moving at 10 the kicker's own noise alone (10 x player_rand 0.05) exceeds the room
    // left at every ring (1.085 - ring radius - 0.05, at most 0.44): each full multi-kick sequence
    // carries the miss bit and its 30 point cost; the single kick and partial ones do not.
    const Vector2D ball(0.7, 0.0);
    KickTable::Kicker fast = kicker(ball, Vector2D(0.0, 0.0));
    fast.vel_ = Vector2D(10.0, 0.0);
    KickTable::Sequence sequence;
    S_table->search(fast, current(ball), M_cache, Vector2D(10.0, 0.0), 2.0, 1.0, 3, sequence);
    int multi_full = 0;
    for (const KickTable::Sequence& candidate : S_table->candidates()) {
        const bool full_multi = candidate.pos_list_.size() > 1 && candidate.speed_ == 2.0;
        multi_full += full_multi;
        EXPECT_EQ((candidate.flag_ & KickTable::KICK_MISS_POSSIBILITY) != 0, full_multi);
    }
    EXPECT_GT(multi_full, 0);
}

TEST_F(KickTableSearchTest, InputThatIsNotFiniteIsRefused)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Vector2D ball(0.7, 0.0);
    struct Case {
        const char* what;
        Vector2D target;
        Vector2D kicker_pos;
        double body;
        Vector2D ball_pos;
        double speed;
    };
    const Case cases[] = {
        {"target x NaN", Vector2D(nan, 0.0), Vector2D(0.0, 0.0), 0.0, ball, 1.5},
        {"target y inf", Vector2D(10.0, inf), Vector2D(0.0, 0.0), 0.0, ball, 1.5},
        {"kicker x NaN", Vector2D(10.0, 0.0), Vector2D(nan, 0.0), 0.0, ball, 1.5},
        {"kicker y -inf", Vector2D(10.0, 0.0), Vector2D(0.0, -inf), 0.0, ball, 1.5},
        {"body NaN", Vector2D(10.0, 0.0), Vector2D(0.0, 0.0), nan, ball, 1.5},
        {"ball NaN", Vector2D(10.0, 0.0), Vector2D(0.0, 0.0), 0.0, Vector2D(nan, nan), 1.5},
        {"speed NaN", Vector2D(10.0, 0.0), Vector2D(0.0, 0.0), 0.0, ball, nan},
    };
    for (const Case& c : cases) {
        KickTable::Kicker k = kicker(c.ball_pos, Vector2D(0.0, 0.0));
        k.pos_ = c.kicker_pos;
        k.body_ = AngleDeg(c.body);
        KickTable::Sequence sequence;
        vorn_test::StreamCapture capture(std::cerr);
        EXPECT_FALSE(S_table->search(k, current(ball), M_cache, c.target, c.speed, 1.0, 3,
                                     sequence))
            << c.what;
        EXPECT_TRUE(sequence.pos_list_.empty()) << c.what;
        EXPECT_TRUE(S_table->candidates().empty()) << c.what;
        EXPECT_EQ(capture.text(),
                  "KickTable: ***WARNING*** search refused: the target, the kicker or the ball "
                  "is not finite.\n")
            << c.what;
    }
}

TEST_F(KickTableSearchTest, BallOutOfReachGivesNoSequence)
{
    // A kick rate of 0: every kick would need infinite power, so there is no sequence at all
    // (before, the one-kick candidate came back with power inf).
    const Vector2D ball(0.7, 0.0);
    KickTable::State not_kickable = current(ball);
    not_kickable.kick_rate_ = 0.0;
    KickTable::Sequence sequence;
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_FALSE(S_table->search(kicker(ball, Vector2D(0.0, 0.0)), not_kickable, M_cache,
                                 Vector2D(10.0, 0.0), 1.5, 1.0, 3, sequence));
    EXPECT_TRUE(sequence.pos_list_.empty());
    EXPECT_TRUE(S_table->candidates().empty());
    EXPECT_EQ(capture.text(), "");
}

TEST_F(KickTableSearchTest, EmptyGridIsReported)
{
    KickTable empty;
    const Vector2D ball(0.7, 0.0);
    KickTable::Sequence sequence;
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_FALSE(empty.search(kicker(ball, Vector2D(0.0, 0.0)), current(ball), M_cache,
                              Vector2D(10.0, 0.0), 1.5, 1.0, 3, sequence));
    EXPECT_EQ(capture.text(),
              "KickTable has not been initialized! KickTable::instance().createTable() has to "
              "be called before using KickTable::simulate().\n");
    EXPECT_TRUE(sequence.pos_list_.empty());
}

}  // namespace
