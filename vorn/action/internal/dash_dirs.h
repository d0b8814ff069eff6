#ifndef VORN_ACTION_INTERNAL_DASH_DIRS_H
#define VORN_ACTION_INTERNAL_DASH_DIRS_H

#include <vorn/common/server_param.h>

#include <algorithm>
#include <cmath>

namespace vorn {

/// The dash directions relative to the body that a search over dashes tries: from first
/// while below end, step degrees apart (at least 15).
struct DashDirs {
    double first;
    double end;
    double step;
};

/// Returns the server's dash-direction range, or the whole circle when it allows every
/// direction.
inline DashDirs search_dash_dirs()
{
    const ServerParam& SP = ServerParam::i();
    const double step = std::max(SP.dashAngleStep(), 15.0);
    if (SP.minDashAngle() > -180.0 && SP.maxDashAngle() < 180.0) {
        return { SP.minDashAngle(), SP.maxDashAngle() + step * 0.5, step };
    }
    return { std::trunc(-180.0 / step) * step, std::trunc(180.0 / step) * step - 1.0, step };
}

}  // namespace vorn

#endif
