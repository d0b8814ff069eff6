#include <vorn/action/body_back_dash.h>

#include <vorn/common/server_param.h>

#include "support/action_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vorn::Body_BackDash;

class BodyBackDashTest : public vorn_test::ActionTestFixture {
};

// A negative power where the server's range has one; where its lowest power is 0, the power
// forwards in direction 180. Stamina 1250 leaves 49 above the safe reserve of 1201.
TEST_F(BodyBackDashTest, NegativePowerOrDashBehindTheBody)
{
    struct Case {
        const char* name;
        const char* params;
        double stamina;
        bool save_recovery;
        double power;
        double dir;
    };
    const std::vector<Case> cases = {
        { "negative powers", "(min_dash_power -100)", 4000.0, false, -60.0, 0.0 },
        { "negative powers, safe stamina", "(min_dash_power -100)", 1250.0, true, -24.5, 0.0 },
        { "no negative power", "(min_dash_power 0) (min_dash_angle -180) (max_dash_angle 180)",
          4000.0, false, 60.0, 180.0 },
        { "no negative power, safe stamina",
          "(min_dash_power 0) (min_dash_angle -180) (max_dash_angle 180)", 1250.0, true, 49.0,
          180.0 },
        // No power or direction goes backwards: nothing better than the cut power of 0.
        { "no negative power nor back direction",
          "(min_dash_power 0) (min_dash_angle -90) (max_dash_angle 90)", 4000.0, false, 0.0,
          0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setServerParams(std::string("(stamina_max 4000) (recover_dec_thr 0.3) ") + c.params);
        vorn_test::SelfState self;
        self.stamina = c.stamina;
        setSelf(self);
        update();

        Body_BackDash(60.0, c.save_recovery).execute(&agent());
        ASSERT_NE(nullptr, dash()) << bodyText();
        EXPECT_NEAR(c.power, dash()->dashPower(), 1e-3);
        EXPECT_EQ(c.dir, std::fabs(dash()->dashDir()));
    }
}

}  // namespace
