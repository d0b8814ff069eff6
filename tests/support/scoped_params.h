#ifndef VORN_TESTS_SUPPORT_SCOPED_PARAMS_H
#define VORN_TESTS_SUPPORT_SCOPED_PARAMS_H

// What the server's messages set for the whole process: the server and player parameters,
// the held player types and the synchronous see mode. A test holding a ScopedParams starts
// with the compiled-in parameters, a type set holding the default type alone and sees not
// synchronised, and leaves them so when it ends, also when it fails half-way.
//
// Declare the guard before the objects that read the parameters (a fixture's first member):
// it is then reset before they are built and again after they are gone, so that nothing
// points at a dropped type. Pointers to the default type stay valid throughout.

#include <vorn/common/player_param.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/see_state.h>

#include <gtest/gtest.h>

namespace vorn_test {

class ScopedParams {
public:
    ScopedParams() { reset(); }
    ~ScopedParams() { reset(); }

    ScopedParams(const ScopedParams&) = delete;
    ScopedParams& operator=(const ScopedParams&) = delete;

    /// Puts the process-wide state back as the program starts with it.
    static void reset()
    {
        vorn::ServerParam::instance().setDefaultParam();
        if (!vorn::PlayerParam::instance().parse(vorn::PlayerParam().toStr().c_str(), 15.0)) {
            ADD_FAILURE() << "the default player parameters were refused";
        }
        // The default type is built from the server parameters: after them.
        vorn::PlayerTypeSet::instance().reset();
        vorn::SeeState::S_synch_see_mode = false;
    }
};

}  // namespace vorn_test

#endif
