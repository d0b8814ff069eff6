/*
 * Checks StaminaModel against hand-worked numbers. Each case seeds a model with updateByFullstate,
 * advances it with the wait, dash or combined simulation calls, and compares stamina, effort,
 * recovery and capacity. The fixture restores the default server parameters around every test, so
 * the expected values follow from those defaults unless setServerParam changes them first. The
 * cases cover the effort and recovery thresholds and their limits, the capacity limit, recovery
 * resets from sense-body updates, and the safe dash power with and without extra stamina.
 */
#include <vorn/common/stamina_model.h>

#include <vorn/common/game_time.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>

#include "support/server_param_fixture.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vorn::GameTime;
using vorn::PlayerType;
using vorn::ServerParam;
using vorn::StaminaModel;

// Rounding left by a few additions of decimal fractions.
const double TOLERANCE = 1.0e-9;

// The model reads the process-wide server parameters: each test starts and ends with the
// defaults (stamina_max 4000, stamina_inc_max 45, thresholds 0.3 / 0.3 / 0.6, recover_dec
// 0.002, effort_dec 0.005, effort_inc 0.01, recover_min 0.5, effort_min 0.6, no capacity).
class StaminaModelTest : public vorn_test::ServerParamFixture {
protected:
    // Builds the state only from full-state values, so a case starts from exactly the numbers it
    // names.
    static StaminaModel model(double stamina, double effort, double recovery, double capacity)
    {
        StaminaModel m;
        m.updateByFullstate(stamina, effort, recovery, capacity);
        return m;
    }

    static void expectState(const StaminaModel& m, double stamina, double effort,
                            double recovery, double capacity)
    {
        EXPECT_NEAR(m.stamina(), stamina, TOLERANCE);
        EXPECT_NEAR(m.effort(), effort, TOLERANCE);
        EXPECT_NEAR(m.recovery(), recovery, TOLERANCE);
        EXPECT_NEAR(m.capacity(), capacity, TOLERANCE);
    }
};

TEST_F(StaminaModelTest, FreshAndInitialisedModels)
{
    const StaminaModel fresh;
    // A fresh model has full stamina, effort and recovery of 1, and capacity -1; -1 means
    // unlimited, so it does not count as empty.
    expectState(fresh, 4000.0, 1.0, 1.0, -1.0);
    EXPECT_FALSE(fresh.capacityIsEmpty());

    setServerParam("(server_param (stamina_max 8000)(recover_init 0.9)(stamina_capacity 130600))");
    // Keeps anything written to stderr while the type text is parsed out of the test log.
    vorn_test::StreamCapture capture(std::cerr);
    const PlayerType type("(player_type (id 1)(effort_max 0.9))", 15.0);
    StaminaModel m;
    m.init(type);
    // Stamina and capacity come from the server parameters, effort from the type's effort_max, and
    // recovery from recover_init.
    expectState(m, 8000.0, 0.9, 0.9, 130600.0);
}

TEST_F(StaminaModelTest, WaitFollowsTheThresholds)
{
    const PlayerType type;
    struct Case {
        double stamina, effort, recovery;
        double new_stamina, new_effort, new_recovery;
    };
    // With the defaults the lower threshold is 0.3 x 4000 = 1200 and the effort rise starts at 0.6
    // x 4000 = 2400. For example, at 1000 recovery drops 0.9 - 0.002 = 0.898 and effort drops 0.8
    // - 0.005 = 0.795, and stamina then gains 45 x 0.898 = 40.41.
    const Case cases[] = {
        // At or below 1200 recovery and effort fall; the increment uses the new recovery.
        {1000.0, 0.8, 0.9, 1000.0 + 45 * 0.898, 0.795, 0.898},
        {1200.0, 0.8, 0.9, 1200.0 + 45 * 0.898, 0.795, 0.898},
        // ... but not below their minimums.
        {1000.0, 0.6, 0.5, 1000.0 + 45 * 0.5, 0.6, 0.5},
        {1000.0, 0.603, 0.501, 1000.0 + 45 * 0.5, 0.6, 0.5},
        // Between the thresholds nothing changes.
        {2000.0, 0.8, 0.9, 2000.0 + 45 * 0.9, 0.8, 0.9},
        // From 2400 on effort rises, up to the type's maximum.
        {2400.0, 0.8, 0.9, 2400.0 + 45 * 0.9, 0.81, 0.9},
        {3000.0, 0.995, 0.9, 3000.0 + 45 * 0.9, 1.0, 0.9},
        // Stamina never exceeds its maximum.
        {3980.0, 1.0, 1.0, 4000.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stamina) + " " + std::to_string(c.effort));
        // Capacity -1 keeps these cases free of the capacity limit.
        StaminaModel m = model(c.stamina, c.effort, c.recovery, -1.0);
        m.simulateWait(type);
        expectState(m, c.new_stamina, c.new_effort, c.new_recovery, -1.0);
    }
}

TEST_F(StaminaModelTest, SequenceOfDashesAndWaits)
{
    const PlayerType type;
    StaminaModel m = model(1300.0, 1.0, 1.0, -1.0);

    // Dash 100: 1200, at the threshold: recovery 0.998, effort 0.995, +44.91.
    m.simulateDash(type, 100.0);
    expectState(m, 1244.91, 0.995, 0.998, -1.0);
    // Backward dash -50 costs 100: 1144.91, recovery 0.996, effort 0.99, +44.82.
    m.simulateDash(type, -50.0);
    expectState(m, 1189.73, 0.99, 0.996, -1.0);
    // Wait at 1189.73: recovery 0.994, effort 0.985, +44.73.
    m.simulateWait(type);
    expectState(m, 1234.46, 0.985, 0.994, -1.0);
    // Wait at 1234.46, above the threshold: only the increment 44.73.
    m.simulateWait(type);
    expectState(m, 1279.19, 0.985, 0.994, -1.0);
    // Dash of power 0 costs nothing.
    m.simulateDash(type, 0.0);
    // Stamina stays above 1200, so only the increment is added: 1279.19 + 45 x 0.994 = 1323.92.
    expectState(m, 1323.92, 0.985, 0.994, -1.0);
}

TEST_F(StaminaModelTest, DashCostStopsAtZero)
{
    const PlayerType type;
    StaminaModel m = model(30.0, 1.0, 1.0, -1.0);
    // 30 - 100 would be -70 and is held at 0. Because 0 is below 1200, recovery and effort fall
    // before the wait increment.
    m.simulateDash(type, 100.0);
    // 0 before the wait step; recovery 0.998 gives 44.91.
    expectState(m, 44.91, 0.995, 0.998, -1.0);
}

TEST_F(StaminaModelTest, RepeatedAndCombinedSteps)
{
    const PlayerType type;
    StaminaModel dashes = model(4000.0, 1.0, 1.0, -1.0);
    // Each dash costs 100 and the wait step adds back 45: 4000, 3945, 3890, 3835. Effort is
    // already at its maximum, so it stays 1.
    dashes.simulateDashes(type, 3, 100.0);
    expectState(dashes, 3835.0, 1.0, 1.0, -1.0);

    StaminaModel combined = model(3000.0, 1.0, 1.0, -1.0);
    combined.simulate(type, 2, 2, -50.0);
    // Waits: 3045, 3090; backward dashes of cost 100: 3035, 2980.
    expectState(combined, 2980.0, 1.0, 1.0, -1.0);

    StaminaModel waits = model(3000.0, 1.0, 1.0, -1.0);
    // Four full-recovery waits add 4 x 45 = 180.
    waits.simulateWaits(type, 4);
    expectState(waits, 3180.0, 1.0, 1.0, -1.0);

    // Counts of zero or below make all three helpers leave the state untouched.
    for (int n : {0, -3}) {
        StaminaModel m = model(3000.0, 0.9, 1.0, -1.0);
        m.simulateDashes(type, n, 100.0);
        m.simulateWaits(type, n);
        m.simulate(type, n, n, 100.0);
        expectState(m, 3000.0, 0.9, 1.0, -1.0);
    }
}

TEST_F(StaminaModelTest, LimitedCapacityBoundsTheRecovery)
{
    setServerParam("(server_param (stamina_capacity 130600))");
    const PlayerType type;

    // With a limited server capacity, the 45 gained by the wait is taken from the model's
    // capacity: 100 - 45 = 55.
    StaminaModel m = model(3000.0, 1.0, 1.0, 100.0);
    m.simulateWait(type);
    expectState(m, 3045.0, 1.0, 1.0, 55.0);

    // Only 10 capacity is left, so the gain is cut to 10 and capacity reaches 0. After that, a
    // wait adds nothing.
    StaminaModel nearly = model(3000.0, 1.0, 1.0, 10.0);
    nearly.simulateWait(type);
    expectState(nearly, 3010.0, 1.0, 1.0, 0.0);
    EXPECT_TRUE(nearly.capacityIsEmpty());
    nearly.simulateWait(type);
    expectState(nearly, 3010.0, 1.0, 1.0, 0.0);

    // With an unlimited server capacity the model's capacity is not touched.
    setServerParam("(server_param (stamina_capacity -1))");
    StaminaModel unlimited = model(3000.0, 1.0, 1.0, 10.0);
    unlimited.simulateWait(type);
    expectState(unlimited, 3045.0, 1.0, 1.0, 10.0);
}

TEST_F(StaminaModelTest, CapacityIsEmptyOnlyNearZero)
{
    struct Case {
        double capacity;
        bool empty;
    };
    // The boundary lies between 0.00001 (empty) and 0.0001 (not empty), and the unlimited -1 is
    // never empty.
    const Case cases[] = {{-1.0, false}, {0.0, true}, {0.00001, true}, {0.0001, false},
                          {130600.0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(model(4000.0, 1.0, 1.0, c.capacity).capacityIsEmpty(), c.empty) << c.capacity;
    }
}

TEST_F(StaminaModelTest, SenseBodyResetsRecoveryAtTheStartOfEachHalf)
{
    // half_time 300 -> 3000 cycles a half, two halves.
    struct Case {
        long cycle;
        double recovery;
    };
    // Recovery returns to 1.0 only at cycles 1 and 3001, the first cycles of the two halves. Cycle
    // 0, later cycles, and cycles after the second half keep the old 0.7.
    const Case cases[] = {{0, 0.7}, {1, 1.0}, {2, 0.7}, {3000, 0.7}, {3001, 1.0},
                          {6000, 0.7}, {6001, 0.7}, {9001, 0.7}};
    for (const Case& c : cases) {
        StaminaModel m = model(4000.0, 1.0, 0.7, -1.0);
        // Stamina, effort and capacity are copied from the sense body as given; only recovery
        // depends on the time.
        m.updateBySenseBody(2500.0, 0.9, 5000.0, GameTime(c.cycle, 0));
        EXPECT_DOUBLE_EQ(m.stamina(), 2500.0);
        EXPECT_DOUBLE_EQ(m.effort(), 0.9);
        EXPECT_DOUBLE_EQ(m.capacity(), 5000.0);
        EXPECT_DOUBLE_EQ(m.recovery(), c.recovery) << c.cycle;
    }

    // A half of no cycles never resets (and divides by nothing).
    setServerParam("(server_param (half_time 0))");
    StaminaModel m = model(4000.0, 1.0, 0.7, -1.0);
    m.updateBySenseBody(2500.0, 0.9, 5000.0, GameTime(1, 0));
    EXPECT_DOUBLE_EQ(m.recovery(), 0.7);
}

TEST_F(StaminaModelTest, SafetyDashPower)
{
    // Worked cases: at 1250, 1250 - 1201 = 49 is spendable, so power 100 drops to 49. A backward
    // dash costs twice its power, so -100 drops to -24.5. At full stamina, ±150 is clamped to
    // ±100. At or below 1201, and for power 0, the result is 0.
    const PlayerType type;  // threshold 0.3 x 4000 + 1 = 1201
    struct Case {
        double stamina;
        double power;
        double safe;
    };
    const Case cases[] = {
        {1500.0, 100.0, 100.0},  {1250.0, 100.0, 49.0},    {1250.0, -100.0, -24.5},
        {4000.0, 150.0, 100.0},  {4000.0, -150.0, -100.0}, {1201.0, 100.0, 0.0},
        {1100.0, -50.0, 0.0},    {1500.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(model(c.stamina, 1.0, 1.0, -1.0).getSafetyDashPower(type, c.power), c.safe,
                    TOLERANCE)
            << c.stamina << " " << c.power;
    }
}

TEST_F(StaminaModelTest, EmptyCapacitySpendsTheExtraStamina)
{
    vorn_test::StreamCapture capture(std::cerr);
    // With capacity empty the threshold moves to -extra_stamina. Forward power uses all 80, and
    // backward power gets half of it, -40, because backward dashes cost double.
    const PlayerType type("(player_type (id 1)(extra_stamina 50))", 15.0);
    // Threshold -50: 30 + 50 = 80 available.
    EXPECT_NEAR(model(30.0, 1.0, 1.0, 0.0).getSafetyDashPower(type, 100.0), 80.0, TOLERANCE);
    EXPECT_NEAR(model(30.0, 1.0, 1.0, 0.0).getSafetyDashPower(type, -100.0), -40.0, TOLERANCE);
    // With capacity left the usual threshold holds.
    EXPECT_DOUBLE_EQ(model(30.0, 1.0, 1.0, 5.0).getSafetyDashPower(type, 100.0), 0.0);
}

}  // namespace
