#ifndef VORN_TESTS_SUPPORT_SERVER_PARAM_FIXTURE_H
#define VORN_TESTS_SUPPORT_SERVER_PARAM_FIXTURE_H

#include <vorn/common/server_param.h>

#include "support/scoped_params.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace vorn_test {

// The parameters are process-wide: a test on this fixture starts and ends with the
// compiled-in server and player parameters and the default player type alone (see
// ScopedParams).
class ServerParamFixture : public ::testing::Test {
protected:
    void SetUp() override { ScopedParams::reset(); }
    void TearDown() override { ScopedParams::reset(); }

    /// Applies a version-15 server_param message; a refused message fails the test and shows
    /// what the parser reported.
    static void setServerParam(const std::string& msg)
    {
        StreamCapture capture(std::cerr);
        ASSERT_TRUE(vorn::ServerParam::instance().parse(msg.c_str(), 15.0)) << capture.text();
    }
};

}  // namespace vorn_test

#endif
