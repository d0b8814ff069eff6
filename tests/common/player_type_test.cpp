#include <vorn/common/player_type.h>

#include <vorn/common/server_param.h>

#include "support/fixture_lines.h"
#include "support/numeric_pairs.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::PlayerType;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::StreamCapture;

// Half a step of the 32-bit fixed-point form of the game log.
const double RECORD_TOLERANCE = 1.0 / 131072.0;
// Rounding left by sums of a few dozen terms.
const double SUM_TOLERANCE = 1.0e-9;

// The server parameters are process-wide: every test starts and ends with the defaults.
class PlayerTypeTest : public vorn_test::ServerParamFixture {
protected:
    // A type from a named message, asserting that nothing was reported.
    static PlayerType quietType(const std::string& msg)
    {
        StreamCapture capture(std::cerr);
        PlayerType type(msg.c_str(), 15.0);
        EXPECT_EQ(capture.text(), "") << msg;
        return type;
    }
};

// The players' type values of the recorded captures, against the server parameters of the
// same capture.
struct Capture {
    const char* file;
    double version;
};
const Capture CAPTURES[] = {{"server-capture-v15.txt", 15.0}, {"server-capture-v14.txt", 14.0}};

const char* const TYPE_VALUE_NAMES[] = {
    "player_speed_max", "stamina_inc_max", "player_decay",     "inertia_moment",
    "dash_power_rate",  "player_size",     "kickable_margin",  "kick_rand",
    "extra_stamina",    "effort_max",      "effort_min",       "kick_power_rate",
    "foul_detect_probability", "catchable_area_l_stretch",
};

std::vector<double> type_values(const PlayerType& t)
{
    return {t.playerSpeedMax(), t.staminaIncMax(),  t.playerDecay(),  t.inertiaMoment(),
            t.dashPowerRate(),  t.playerSize(),     t.kickableMargin(), t.kickRand(),
            t.extraStamina(),   t.effortMax(),      t.effortMin(),    t.kickPowerRate(),
            t.foulDetectProbability(), t.catchAreaLengthStretch()};
}

TEST_F(PlayerTypeTest, RecordedTypesParseCleanlyWithTheMessageValues)
{
    for (const Capture& capture : CAPTURES) {
        SCOPED_TRACE(capture.file);
        setServerParam(vorn_test::first_fixture_line(capture.file, "(server_param "));
        const auto lines = vorn_test::fixture_lines(capture.file, "(player_type ");
        ASSERT_EQ(lines.size(), 18u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i]);
            const PlayerType type = quietType(lines[i]);
            const auto expected = vorn_test::numeric_pairs(lines[i]);
            EXPECT_EQ(type.id(), static_cast<int>(i));
            EXPECT_EQ(type.id(), static_cast<int>(expected.at("id")));
            const std::vector<double> values = type_values(type);
            for (std::size_t k = 0; k < values.size(); ++k) {
                EXPECT_DOUBLE_EQ(values[k], expected.at(TYPE_VALUE_NAMES[k]))
                    << TYPE_VALUE_NAMES[k];
            }
            // The text form is the message itself: same order, same six-digit values.
            EXPECT_EQ(type.toStr(), lines[i]);
        }
    }
}

TEST_F(PlayerTypeTest, RecordedTypesDeriveSpeedsAndAreasByTheFormulas)
{
    const std::string server_line
        = vorn_test::first_fixture_line("server-capture-v15.txt", "(server_param ");
    setServerParam(server_line);
    const auto server = vorn_test::numeric_pairs(server_line);
    const double ball_size = server.at("ball_size");
    const double max_dash_power = server.at("max_dash_power");
    const double L = server.at("catchable_area_l");
    const double half_w = server.at("catchable_area_w") / 2.0;

    for (const std::string& line : vorn_test::fixture_lines("server-capture-v15.txt",
                                                            "(player_type ")) {
        SCOPED_TRACE(line);
        const auto v = vorn_test::numeric_pairs(line);
        const PlayerType type = quietType(line);

        const double kickable = v.at("player_size") + v.at("kickable_margin") + ball_size;
        const double terminal = max_dash_power * v.at("dash_power_rate") * v.at("effort_max")
                                / (1.0 - v.at("player_decay"));
        const double real_max = std::min(terminal, v.at("player_speed_max"));
        const double d = L * (v.at("catchable_area_l_stretch") - 1.0);

        EXPECT_NEAR(type.kickableArea(), kickable, 1e-12);
        EXPECT_NEAR(type.realSpeedMax(), real_max, 1e-12);
        EXPECT_NEAR(type.realSpeedMax2(), real_max * real_max, 1e-12);
        EXPECT_NEAR(type.playerSpeedMax2(), std::pow(v.at("player_speed_max"), 2), 1e-12);
        EXPECT_NEAR(type.reliableCatchableDist(), std::hypot(L - d, half_w), 1e-12);
        EXPECT_NEAR(type.maxCatchableDist(), std::hypot(L + d, half_w), 1e-12);
        EXPECT_EQ(type.dashDistanceTable().size(), 50u);
    }

    // Type 1 by hand: a = 100 x 0.00615593 x 0.886946 = 0.5459977, over 1 - 0.388106 gives
    // 0.8923077 (below 1.05); kickable 0.3 + 0.696152 + 0.085 = 1.081152; d = 1.2 x 0.25689
    // = 0.308268, reliable sqrt(0.891732^2 + 0.25) = 1.0223434, maximal sqrt(1.508268^2 +
    // 0.25) = 1.5889847.
    const PlayerType type1 = quietType(
        vorn_test::first_fixture_line("server-capture-v15.txt", "(player_type (id 1)"));
    EXPECT_NEAR(type1.realSpeedMax(), 0.8923077, 1e-7);
    EXPECT_NEAR(type1.kickableArea(), 1.081152, 1e-9);
    EXPECT_NEAR(type1.reliableCatchableDist(), 1.0223434, 1e-7);
    EXPECT_NEAR(type1.maxCatchableDist(), 1.5889847, 1e-7);
}

TEST_F(PlayerTypeTest, DefaultTypeIsTheServerParameters)
{
    const auto fixture = vorn_test::fixture_lines("server-capture-v15.txt", "(player_type ");
    setServerParam(vorn_test::first_fixture_line("server-capture-v15.txt", "(server_param "));
    // The server's own type 0 is built from the same parameters.
    EXPECT_EQ(PlayerType().toStr(), fixture.at(0));

    ServerParam::instance().setDefaultParam();
    const PlayerType type;
    EXPECT_EQ(type.id(), vorn::Hetero_Default);
    EXPECT_EQ(type.toStr(),
              "(player_type (id 0)(player_speed_max 1.2)(stamina_inc_max 45)(player_decay 0.4)"
              "(inertia_moment 5)(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.7)"
              "(kick_rand 0)(extra_stamina 0)(effort_max 1)(effort_min 0.6)"
              "(kick_power_rate 0.027)(foul_detect_probability 0.5)"
              "(catchable_area_l_stretch 1))");
    // 0.3 + 0.7 + 0.085; 100 x 0.006 / 0.6 = 1.0 below 1.2.
    EXPECT_DOUBLE_EQ(type.kickableArea(), 1.085);
    EXPECT_DOUBLE_EQ(type.realSpeedMax(), 1.0);
    // Stretch 1: both catch distances are the corner of the 2 x 1 rectangle.
    EXPECT_DOUBLE_EQ(type.reliableCatchableDist(), std::sqrt(4.25));
    EXPECT_DOUBLE_EQ(type.maxCatchableDist(), std::sqrt(4.25));
}

TEST_F(PlayerTypeTest, PrintWritesTheFirstElevenValues)
{
    std::ostringstream os;
    PlayerType().print(os);
    EXPECT_EQ(os.str(),
              "player_type id : 0\n"
              "  player_speed_max : 1.2\n"
              "  stamina_inc_max :  45\n"
              "  player_decay : 0.4\n"
              "  inertia_moment : 5\n"
              "  dash_power_rate : 0.006\n"
              "  player_size : 0.3\n"
              "  kickable_margin : 0.7\n"
              "  kick_rand : 0\n"
              "  extra_stamina : 0\n"
              "  effort_max : 1\n"
              "  effort_min : 0.6\n");
}

TEST_F(PlayerTypeTest, DashTableUnderTheDefaultLimit)
{
    // a = 0.6, v_n = 1 - 0.4^n, D_n = n - (2/3)(1 - 0.4^n); the real maximum is 1.0 and
    // v_6 = 0.995904 is the first within 0.01 of it.
    const PlayerType type = quietType("(player_type (id 1)(player_speed_max 1.2)"
                                      "(dash_power_rate 0.006)(effort_max 1)(player_decay 0.4))");
    EXPECT_DOUBLE_EQ(type.realSpeedMax(), 1.0);
    const std::vector<double>& table = type.dashDistanceTable();
    ASSERT_EQ(table.size(), 50u);
    const double first[] = {0.6, 1.44, 2.376, 3.3504, 4.34016};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(table[i], first[i], SUM_TOLERANCE) << i;
    }
    for (int n = 1; n <= 50; ++n) {
        EXPECT_NEAR(table[n - 1], n - (2.0 / 3.0) * (1.0 - std::pow(0.4, n)), SUM_TOLERANCE)
            << n;
    }
    EXPECT_EQ(type.cyclesToReachMaxSpeed(), 6);
}

TEST_F(PlayerTypeTest, DashTableWhenTheSpeedLimitCutsTheAcceleration)
{
    // a = 0.7 would give 1.092 at the third dash: from then on the speed stays at 1.05.
    const PlayerType type = quietType("(player_type (id 1)(player_speed_max 1.05)"
                                      "(dash_power_rate 0.007)(effort_max 1)(player_decay 0.4))");
    EXPECT_DOUBLE_EQ(type.realSpeedMax(), 1.05);
    const std::vector<double>& table = type.dashDistanceTable();
    ASSERT_EQ(table.size(), 50u);
    EXPECT_NEAR(table[0], 0.7, SUM_TOLERANCE);
    EXPECT_NEAR(table[1], 1.68, SUM_TOLERANCE);
    for (int n = 3; n <= 50; ++n) {
        EXPECT_NEAR(table[n - 1], 2.73 + 1.05 * (n - 3), SUM_TOLERANCE) << n;
    }
    EXPECT_EQ(type.cyclesToReachMaxSpeed(), 3);
}

TEST_F(PlayerTypeTest, DashTableEndsWhenStaminaRunsOutOrNeverReachesTheMaximum)
{
    // Without recovery each full dash costs 100 of 4000: the 40th empties the stamina.
    const PlayerType tired = quietType("(player_type (id 1)(stamina_inc_max 0)"
                                       "(dash_power_rate 0.006)(effort_max 1)(player_decay 0.4))");
    const std::vector<double>& table = tired.dashDistanceTable();
    ASSERT_EQ(table.size(), 40u);
    EXPECT_NEAR(table.back(), 40 - (2.0 / 3.0) * (1.0 - std::pow(0.4, 40)), SUM_TOLERANCE);

    // a = 0.01 with decay 0.99: v_50 = 1 - 0.99^50 = 0.395, far from the maximum 1.0.
    const PlayerType slow = quietType("(player_type (id 1)(dash_power_rate 0.0001)"
                                      "(effort_max 1)(player_decay 0.99))");
    EXPECT_EQ(slow.cyclesToReachMaxSpeed(), -1);
    EXPECT_EQ(slow.dashDistanceTable().size(), 50u);
}

TEST_F(PlayerTypeTest, DashTableSpendsTheReducedPowerAtTheModelsEffort)
{
    // Without recovery the table ends when the dashes have spent the 4000 stamina. The cut
    // acceleration 0.658 / 0.63 needs power a / (0.007 x effort), kept once reduced:
    // - effort 1 throughout: 100, 100, 94, 90, then 90 each; 3616 / 90 -> 41 more, 45 dashes.
    // - effort falling by 0.005 from the first wait (effort_dec_thr 0.99): 100, 100,
    //   0.658 / (0.007 x 0.99) = 94.95, 0.63 / (0.007 x 0.985) = 91.37 each after;
    //   3613.68 / 91.37 = 39.6 -> 40 more, 44 dashes.
    // The speeds use effort_max either way.
    struct Case {
        const char* server;
        std::size_t dashes;
    };
    const Case cases[] = {
        {"(server_param (effort_dec_thr 0.3))", 45u},
        {"(server_param (effort_dec_thr 0.99))", 44u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        setServerParam(c.server);
        const PlayerType type = quietType("(player_type (id 1)(stamina_inc_max 0)"
                                          "(player_speed_max 1.05)(dash_power_rate 0.007)"
                                          "(effort_max 1)(player_decay 0.4))");
        const std::vector<double>& table = type.dashDistanceTable();
        ASSERT_EQ(table.size(), c.dashes);
        EXPECT_NEAR(table[0], 0.7, SUM_TOLERANCE);
        EXPECT_NEAR(table[1], 1.68, SUM_TOLERANCE);
        for (std::size_t n = 3; n <= table.size(); ++n) {
            EXPECT_NEAR(table[n - 1], 2.73 + 1.05 * (n - 3), SUM_TOLERANCE) << n;
        }
    }
}

TEST_F(PlayerTypeTest, CyclesToReachDistanceUsesTheTableThenTheRealMaximum)
{
    const PlayerType type = quietType("(player_type (id 1)(player_speed_max 1.2)"
                                      "(dash_power_rate 0.006)(effort_max 1)(player_decay 0.4))");
    // D_50 = 50 - (2/3)(1 - 0.4^50) = 49.3333; beyond it one cycle per metre.
    struct Case {
        double dist;
        int cycles;
    };
    const Case cases[] = {
        {-1.0, 0},   {0.0, 0},   {0.001, 0}, {0.6, 1},    {0.6005, 1}, {0.602, 2},
        {1.44, 2},   {4.34, 5},  {4.342, 6}, {49.3, 50},  {49.34, 51}, {60.0, 61},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(type.cyclesToReachDistance(c.dist), c.cycles) << c.dist;
    }

    // Within the table the count is the first entry that covers the distance, for every
    // distance, also where the type's top speed is below what the table grows by.
    const PlayerType slow = quietType("(player_type (id 2)(player_speed_max 1.2)"
                                      "(dash_power_rate 0.003)(effort_max 1)(player_decay 0.4))");
    for (const PlayerType* t : { &type, &slow }) {
        const std::vector<double>& table = t->dashDistanceTable();
        ASSERT_FALSE(table.empty());
        for (double dist = 0.0015; dist < table.back(); dist += 0.0137) {
            const int first =
                static_cast<int>(std::lower_bound(table.begin(), table.end(), dist - 0.001)
                                 - table.begin());
            ASSERT_EQ(t->cyclesToReachDistance(dist), first + 1) << dist;
        }
    }
    EXPECT_EQ(type.cyclesToReachDistance(std::nan("")), 1);

    // A type that cannot move never covers a distance.
    const PlayerType still = quietType("(player_type (id 1)(dash_power_rate 0))");
    EXPECT_DOUBLE_EQ(still.realSpeedMax(), 0.0);
    EXPECT_EQ(still.cyclesToReachDistance(1.0), PlayerType::MAX_CYCLE_COUNT);
    EXPECT_EQ(still.cyclesToReachDistance(0.0005), 0);
}

TEST_F(PlayerTypeTest, CyclesToReachMaxSpeedByPower)
{
    const PlayerType type;
    // acc 0.6, top 1.0: ln(0.01) / ln(0.4) = 5.03 -> 6.
    EXPECT_EQ(type.cyclesToReachMaxSpeed(100.0), 6);
    EXPECT_EQ(type.cyclesToReachMaxSpeed(-100.0), 6);
    // acc 0.3, top 0.5: ln(1 - 0.6 x 0.49 / 0.3) / ln(0.4) = ln(0.02) / ln(0.4) = 4.27 -> 5.
    EXPECT_EQ(type.cyclesToReachMaxSpeed(50.0), 5);
    // No acceleration: never reached.
    EXPECT_EQ(type.cyclesToReachMaxSpeed(0.0), -1);
    // Without decay one dash gives the full speed.
    EXPECT_EQ(quietType("(player_type (id 1)(player_decay 0))").cyclesToReachMaxSpeed(100.0), 1);
    // Decay 1 keeps all speed: 0.6 per dash reaches 1.19 at the second.
    EXPECT_EQ(quietType("(player_type (id 1)(player_decay 1))").cyclesToReachMaxSpeed(100.0), 2);

    // Absurd types from the server: counts far outside the int range stay within the limits.
    struct Case {
        const char* msg;
        int cycles;
    };
    const Case cases[] = {
        // no decay, acc 0.6: ceil(-1e13 / 0.6) dashes, never fewer than none
        {"(player_type (id 1)(player_speed_max -1e13)(player_decay 11))", 0},
        // top -1e300: ln(1 + 1.1e-16 x 1e300 / 0.6) / ln(1 - 1.1e-16) is about -5.9e18
        {"(player_type (id 1)(player_speed_max -1e300)(player_decay 0.9999999999999999))",
         -PlayerType::MAX_CYCLE_COUNT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quietType(c.msg).cyclesToReachMaxSpeed(100.0), c.cycles) << c.msg;
    }
}

TEST_F(PlayerTypeTest, CatchProbabilityAlongTheStretchedArea)
{
    // L = 2, W = 1, stretch 1.3: d = 0.6; reliable sqrt(1.4^2 + 0.25) = 1.486607, maximal
    // sqrt(2.6^2 + 0.25) = 2.647640; at sqrt(4.25), x = 2 lies half way along the band.
    const PlayerType type = quietType("(player_type (id 2)(catchable_area_l_stretch 1.3))");
    EXPECT_NEAR(type.reliableCatchableDist(), 1.486607, 1e-6);
    EXPECT_NEAR(type.maxCatchableDist(), 2.647640, 1e-6);

    struct Case {
        double dist;
        double prob;
    };
    const Case cases[] = {
        {0.0, 1.0}, {1.0, 1.0}, {1.4866, 1.0}, {std::sqrt(4.25), 0.5}, {2.6476, 0.0},
        {2.7, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(type.getCatchProbability(c.dist), c.prob, 1e-4) << c.dist;
    }
    EXPECT_NEAR(type.reliableCatchableDist(0.5), std::sqrt(4.25), 1e-12);
    EXPECT_NEAR(type.reliableCatchableDist(1.0), 1.486607, 1e-6);
    EXPECT_NEAR(type.reliableCatchableDist(0.0), 2.647640, 1e-6);

    // A lower server catch probability scales the band: 0.4 of 0.8 is again half way.
    setServerParam("(server_param (catch_probability 0.8))");
    const PlayerType scaled = quietType("(player_type (id 2)(catchable_area_l_stretch 1.3))");
    EXPECT_DOUBLE_EQ(scaled.reliableCatchableDist(), 0.0);
    EXPECT_NEAR(scaled.reliableCatchableDist(0.4), std::sqrt(4.25), 1e-12);
    EXPECT_DOUBLE_EQ(scaled.reliableCatchableDist(0.9), 0.0);
    EXPECT_NEAR(scaled.getCatchProbability(std::sqrt(4.25)), 0.4, 1e-12);
}

TEST_F(PlayerTypeTest, CatchFormulasStayDefinedAtTheirDegenerateInputs)
{
    // Stretch 1: the band between the two distances has no width.
    const PlayerType plain;
    const double corner = std::sqrt(4.25);
    EXPECT_DOUBLE_EQ(plain.getCatchProbability(corner), 1.0);
    EXPECT_DOUBLE_EQ(plain.getCatchProbability(std::nextafter(corner, 3.0)), 0.0);
    EXPECT_DOUBLE_EQ(plain.reliableCatchableDist(0.3), corner);

    // A server catch probability of 0: nothing is reliable and no probability is finite.
    setServerParam("(server_param (catch_probability 0))");
    const PlayerType stretched = quietType("(player_type (id 2)(catchable_area_l_stretch 1.3))");
    EXPECT_DOUBLE_EQ(stretched.reliableCatchableDist(), 0.0);
    EXPECT_DOUBLE_EQ(stretched.reliableCatchableDist(0.5), 0.0);
    EXPECT_DOUBLE_EQ(stretched.reliableCatchableDist(0.0), 0.0);
    EXPECT_DOUBLE_EQ(stretched.getCatchProbability(1.0), 0.0);
    EXPECT_DOUBLE_EQ(stretched.getCatchProbability(2.0), 0.0);
}

TEST_F(PlayerTypeTest, CatchFormulasReportOutOfRangeArguments)
{
    const PlayerType type = quietType("(player_type (id 2)(catchable_area_l_stretch 1.3))");
    struct Case {
        double prob;
        double expected;
        const char* message;
    };
    const Case cases[] = {
        {1.5, type.reliableCatchableDist(),
         "internal error at PlayerType::reliableCatchableDist(): probability 1.5 too big\n"},
        {-0.5, type.maxCatchableDist(),
         "internal error at PlayerType::reliableCatchableDist(): probability -0.5 too small\n"},
    };
    for (const Case& c : cases) {
        StreamCapture capture(std::cerr);
        EXPECT_DOUBLE_EQ(type.reliableCatchableDist(c.prob), c.expected);
        EXPECT_EQ(capture.text(), c.message);
    }

    StreamCapture capture(std::cerr);
    EXPECT_DOUBLE_EQ(type.getCatchProbability(-1.0), 1.0);
    EXPECT_EQ(capture.text(),
              "internal error at PlayerType::getCatchProbability(dist): negative distance -1\n");
}

TEST_F(PlayerTypeTest, KickRateFallsWithDistanceAndAngle)
{
    const PlayerType type;
    struct Case {
        double dist;
        double dir;
        double rate;
    };
    // 0.027 x (1 - 0.25 |dir| / 180 - 0.25 (dist - 0.385) / 0.7)
    const Case cases[] = {
        {0.385, 0.0, 0.027},
        {1.085, 180.0, 0.0135},
        {0.735, 90.0, 0.02025},
        {0.735, -90.0, 0.02025},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(type.kickRate(c.dist, c.dir), c.rate, 1e-12) << c.dist << " " << c.dir;
    }

    // Without a kickable margin the distance term is dropped instead of dividing by 0.
    const PlayerType no_margin = quietType("(player_type (id 3)(kickable_margin 0))");
    EXPECT_NEAR(no_margin.kickRate(0.385, 0.0), 0.027, 1e-12);
    EXPECT_NEAR(no_margin.kickRate(0.5, 180.0), 0.02025, 1e-12);
}

TEST_F(PlayerTypeTest, DashRateFollowsTheDashDirection)
{
    setServerParam("(server_param (max_dash_angle 180)(min_dash_angle -180)(dash_angle_step 1)"
                   "(side_dash_rate 0.4)(back_dash_rate 0.7))");
    const PlayerType type;
    struct Case {
        double dir;
        double factor;
    };
    const Case cases[] = {
        {0.0, 1.0}, {45.0, 0.7}, {90.0, 0.4}, {-90.0, 0.4}, {135.0, 0.55}, {180.0, 0.7},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(type.dashRate(0.8, c.dir), 0.8 * 0.006 * c.factor, 1e-12) << c.dir;
    }
    EXPECT_DOUBLE_EQ(type.dashRate(0.8), 0.8 * 0.006);
}

TEST_F(PlayerTypeTest, DashPowersAndTurns)
{
    const PlayerType type;
    // 0.6 x 1.2 / 0.006 = 120, limited to 100.
    EXPECT_DOUBLE_EQ(type.getDashPowerToKeepMaxSpeed(1.0), 100.0);
    // 0.6 x 1.2 / (0.9 x 0.01) = 80.
    EXPECT_NEAR(quietType("(player_type (id 1)(dash_power_rate 0.01))")
                    .getDashPowerToKeepMaxSpeed(0.9),
                80.0, 1e-9);
    EXPECT_NEAR(type.getDashPowerToKeepSpeed(0.5, 1.0), 50.0, 1e-9);
    EXPECT_NEAR(type.getDashPowerToKeepSpeed(1.5, 1.0), 150.0, 1e-9);  // not limited
    // No acceleration possible: the largest power, not a division by 0.
    EXPECT_DOUBLE_EQ(type.getDashPowerToKeepMaxSpeed(0.0), 100.0);
    EXPECT_DOUBLE_EQ(type.getDashPowerToKeepSpeed(0.5, 0.0), 100.0);

    // 0.72 is what decay takes from the top speed each cycle.
    EXPECT_FALSE(type.canOverSpeedMax(1.0, 100.0));
    EXPECT_TRUE(type.canOverSpeedMax(1.0, 130.0));
    EXPECT_TRUE(type.canOverSpeedMax(1.0, -130.0));

    EXPECT_DOUBLE_EQ(type.effectiveTurn(180.0, 1.0), 30.0);
    EXPECT_DOUBLE_EQ(type.effectiveTurn(90.0, 0.0), 90.0);
}

TEST_F(PlayerTypeTest, InertiaUsesTheTypeDecay)
{
    const PlayerType type;
    // (1 - 0.4^2) / 0.6 = 1.4; 1 / 0.6 for the final travel.
    const Vector2D travel = type.inertiaTravel(Vector2D(1.0, 0.0), 2);
    EXPECT_NEAR(travel.x, 1.4, 1e-12);
    EXPECT_NEAR(travel.y, 0.0, 1e-12);
    const Vector2D point = type.inertiaPoint(Vector2D(1.0, 1.0), Vector2D(1.0, 0.0), 2);
    EXPECT_NEAR(point.x, 2.4, 1e-12);
    EXPECT_NEAR(point.y, 1.0, 1e-12);
    const Vector2D rest = type.inertiaFinalPoint(Vector2D(1.0, 1.0), Vector2D(0.6, -0.3));
    EXPECT_NEAR(rest.x, 2.0, 1e-12);
    EXPECT_NEAR(rest.y, 0.5, 1e-12);
}

TEST_F(PlayerTypeTest, NormalizeAccelKeepsTheSpeedLimit)
{
    const PlayerType type;  // speed limit 1.2
    struct Case {
        Vector2D vel;
        double angle;
        double mag;
        bool changed;
        double expected_mag;
    };
    const Case cases[] = {
        {Vector2D(1.0, 0.0), 0.0, 0.5, true, 0.2},                  // straight on
        {Vector2D(0.0, 1.0), 0.0, 0.8, true, std::sqrt(0.44)},      // across the motion
        {Vector2D(1.0, 0.0), 90.0, 1.0, true, std::sqrt(0.44)},     // rotated frame
        {Vector2D(0.5, 0.0), 0.0, 0.5, false, 0.5},                 // within the limit
        {Vector2D(0.0, 1.5), 0.0, 0.5, false, 0.5},                 // no length can do it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vel.x) + "," + std::to_string(c.vel.y) + " @"
                     + std::to_string(c.angle));
        double mag = c.mag;
        EXPECT_EQ(type.normalizeAccel(c.vel, vorn::AngleDeg(c.angle), &mag), c.changed);
        EXPECT_NEAR(mag, c.expected_mag, 1e-12);
        if (c.changed) {
            EXPECT_NEAR((c.vel + Vector2D::polar2vector(mag, vorn::AngleDeg(c.angle))).r(), 1.2,
                        1e-12);
        }
    }

    Vector2D accel(0.8, 0.0);
    EXPECT_TRUE(type.normalizeAccel(Vector2D(0.0, 1.0), &accel));
    EXPECT_NEAR(accel.x, std::sqrt(0.44), 1e-12);
    EXPECT_NEAR(accel.y, 0.0, 1e-12);

    Vector2D small(0.0, 0.0);
    EXPECT_TRUE(type.normalizeAccel(Vector2D(1.5, 0.0), &small));  // over the limit already
    EXPECT_EQ(small.x, 0.0);
    EXPECT_EQ(small.y, 0.0);

    Vector2D sideways(0.5, 0.0);
    EXPECT_FALSE(type.normalizeAccel(Vector2D(0.0, 1.5), &sideways));
    EXPECT_EQ(sideways.x, 0.5);
}

TEST_F(PlayerTypeTest, MaxDashCyclesSavingRecovery)
{
    const PlayerType type;  // stamina_inc_max 45; threshold 0.3 x 4000 + 1 = 1201
    struct Case {
        double power;
        double stamina;
        double recovery;
        int cycles;
    };
    const Case cases[] = {
        {100.0, 4000.0, 1.0, 49},   // (4000 - 1201 - 100) / (100 - 45) = 49.07
        {-50.0, 4000.0, 1.0, 49},   // a backward dash costs twice its power
        {100.0, 4000.0, 0.5, 34},   // 2699 / 77.5 = 34.8
        {100.0, 1250.0, 1.0, 0},    // below the threshold after one dash
        {40.0, 4000.0, 1.0, PlayerType::MAX_CYCLE_COUNT},  // recovery covers the cost
    };
    for (const Case& c : cases) {
        EXPECT_EQ(type.getMaxDashCyclesSavingRecovery(c.power, c.stamina, c.recovery), c.cycles)
            << c.power << " " << c.stamina << " " << c.recovery;
    }
}

TEST_F(PlayerTypeTest, NamedMessageErrorsStopReading)
{
    const std::string long_name(40, 'a');
    const std::string name31(31, 'b');
    const std::string name32(32, 'c');
    const std::string huge_name(100000, 'z');
    struct Case {
        std::string msg;
        int id;
        double decay;
        double size;
        std::string errors;
    };
    const std::string tail = "(player_size 0.9))";
    const Case cases[] = {
        {"(player_type (id 4)(player_decay 0.5))", 4, 0.5, 0.3, ""},
        {"(player_type (id 3)(player_decay 0.5)(bogus 1)" + tail, 3, 0.5, 0.3,
         "player_type: param name error " + tail + "\n"},
        {"(player_type (id 3)(player_decay abc)" + tail, 3, 0.4, 0.3,
         "PlayerType parameter read error: (player_decay abc)" + tail + "\n"},
        {"(player_type (id 3)(player_decay nan)" + tail, 3, 0.4, 0.3,
         "PlayerType parameter read error: (player_decay nan)" + tail + "\n"},
        {"(player_type (id 3)(player_decay 0.5)(" + name31 + " 1)" + tail, 3, 0.5, 0.3,
         "player_type: param name error " + tail + "\n"},
        {"(player_type (id 3)(player_decay 0.5)(" + name32 + " 1)" + tail, 3, 0.5, 0.3,
         "PlayerType parameter read error: (" + name32 + " 1)" + tail + "\n"},
        {"(player_type (id 3)(player_decay 0.5)(" + long_name + " 1)" + tail, 3, 0.5, 0.3,
         "PlayerType parameter read error: (" + long_name + " 1)" + tail + "\n"},
        {"(player_type (id 3)(" + huge_name + " 1))", 3, 0.4, 0.3,
         "PlayerType parameter read error: (" + huge_name + " 1))\n"},
        {"(player_type (" + long_name + " 3)(player_decay 0.5))", -1, 0.4, 0.3,
         "PlayerType id read error. (player_type (" + long_name + " 3)(player_decay 0.5))\n"},
        {"(player_type (player_decay 0.5))", -1, 0.4, 0.3,
         "PlayerType id read error. (player_type (player_decay 0.5))\n"},
        {"(player_type (id -2)(player_decay 0.5))", -1, 0.4, 0.3,
         "PlayerType id read error. (player_type (id -2)(player_decay 0.5))\n"},
        {"(player_type (id 99999999999)(player_decay 0.5))", -1, 0.4, 0.3,
         "PlayerType id read error. (player_type (id 99999999999)(player_decay 0.5))\n"},
        {"", -1, 0.4, 0.3, "PlayerType id read error. \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg.substr(0, 80));
        StreamCapture capture(std::cerr);
        const PlayerType type(c.msg.c_str(), 15.0);
        EXPECT_EQ(type.id(), c.id);
        EXPECT_DOUBLE_EQ(type.playerDecay(), c.decay);
        EXPECT_DOUBLE_EQ(type.playerSize(), c.size);
        EXPECT_EQ(capture.text(), c.errors);
        // Derived values follow whatever was read.
        EXPECT_DOUBLE_EQ(type.kickableArea(), c.size + 0.7 + 0.085);
    }

    const PlayerType null_msg(nullptr, 15.0);
    EXPECT_EQ(null_msg.id(), vorn::Hetero_Unknown);
    EXPECT_DOUBLE_EQ(null_msg.playerSpeedMax(), 1.2);
}

TEST_F(PlayerTypeTest, PositionalMessageBelowVersionEight)
{
    StreamCapture capture(std::cerr);
    const PlayerType type("(player_type 3 1.1 40 0.5 6 0.007 0.35 0.75 0.2 20 0.95 0.55)", 7.0);
    const std::vector<double> expected
        = {1.1, 40.0, 0.5, 6.0, 0.007, 0.35, 0.75, 0.2, 20.0, 0.95, 0.55, 0.027, 0.5, 1.0};
    EXPECT_EQ(type.id(), 3);
    EXPECT_EQ(type_values(type), expected);

    // A short message keeps the server values for the rest, silently.
    const PlayerType cut("(player_type 4 1.1 40", 7.9);
    EXPECT_EQ(cut.id(), 4);
    EXPECT_DOUBLE_EQ(cut.playerSpeedMax(), 1.1);
    EXPECT_DOUBLE_EQ(cut.staminaIncMax(), 40.0);
    EXPECT_DOUBLE_EQ(cut.playerDecay(), 0.4);

    // The named form is not read below version 8.
    const PlayerType named("(player_type (id 5)(player_decay 0.5))", 7.9);
    EXPECT_EQ(named.id(), -1);
    EXPECT_EQ(capture.text(), "");
}

TEST_F(PlayerTypeTest, RecordRoundTripAndLayout)
{
    setServerParam(vorn_test::first_fixture_line("server-capture-v15.txt", "(server_param "));
    const PlayerType original = quietType(
        vorn_test::first_fixture_line("server-capture-v15.txt", "(player_type (id 1)"));

    vorn::rcg::player_type_t record;
    std::memset(&record, 0xAB, sizeof(record));
    original.convertTo(record);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&record);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x01);
    EXPECT_EQ(bytes[2], 0xAB);  // padding
    EXPECT_EQ(bytes[3], 0xAB);
    // player_speed_max 1.05 x 65536 = 68812.8 -> 68813 = 0x00010CCD.
    EXPECT_EQ(bytes[4], 0x00);
    EXPECT_EQ(bytes[5], 0x01);
    EXPECT_EQ(bytes[6], 0x0C);
    EXPECT_EQ(bytes[7], 0xCD);
    for (int i = 60; i < 88; ++i) {
        EXPECT_EQ(bytes[i], 0xAB) << i;  // reserved
    }

    const PlayerType copy(record);
    EXPECT_EQ(copy.id(), 1);
    const std::vector<double> a = type_values(original);
    const std::vector<double> b = type_values(copy);
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(b[k], a[k], RECORD_TOLERANCE) << TYPE_VALUE_NAMES[k];
    }
    // Derived values come from the record's values (the dash power rate 0.00615593 moves
    // by a visible fraction at a step of 1/65536, so the real speed is not the original's).
    EXPECT_DOUBLE_EQ(copy.kickableArea(), copy.playerSize() + copy.kickableMargin() + 0.085);
    EXPECT_NEAR(copy.realSpeedMax(),
                100.0 * copy.dashPowerRate() * copy.effortMax() / (1.0 - copy.playerDecay()),
                1e-12);

    // Older records leave the last three values zero: the defaults stay.
    record.kick_power_rate = 0;
    record.foul_detect_probability = 0;
    record.catchable_area_l_stretch = 0;
    const PlayerType old(record);
    EXPECT_DOUBLE_EQ(old.kickPowerRate(), 0.027);
    EXPECT_DOUBLE_EQ(old.foulDetectProbability(), 0.5);
    EXPECT_DOUBLE_EQ(old.catchAreaLengthStretch(), 1.0);
}

}  // namespace
