#ifndef VORN_TESTS_SUPPORT_FORMATION_TEXTS_H
#define VORN_TESTS_SUPPORT_FORMATION_TEXTS_H

// Small formation and sample-block texts for the formation tests, and a reader that captures
// the reports.

#include "support/stream_capture.h"

#include <vorn/formation/formation.h>
#include <vorn/formation/sample_data.h>

#include <iostream>
#include <sstream>
#include <string>

namespace vorn_test {

/// The default role block of version 2 (Goalie, CenterBack pair, ... CenterForward).
inline std::string roles_v2()
{
    return "Begin Roles\n"
           "1 Goalie 0\n"
           "2 CenterBack -1\n"
           "3 CenterBack 2\n"
           "4 SideBack -1\n"
           "5 SideBack 4\n"
           "6 DefensiveHalf 0\n"
           "7 OffensiveHalf -1\n"
           "8 OffensiveHalf 7\n"
           "9 SideForward -1\n"
           "10 SideForward 9\n"
           "11 CenterForward 0\n"
           "End Roles\n";
}

/// The same roles on one version-1 line.
inline std::string roles_v1()
{
    return "Goalie 0 CenterBack -1 CenterBack 2 SideBack -1 SideBack 4 DefensiveHalf 0 "
           "OffensiveHalf -1 OffensiveHalf 7 SideForward -1 SideForward 9 CenterForward 0\n";
}

/// One version-2 sample segment: ball (bx, by), player n at (base_x + n, base_y - n).
inline std::string sample_v2(const int index, const double bx, const double by,
                             const double base_x, const double base_y)
{
    std::ostringstream os;
    os << "----- " << index << " -----\n";
    os << "Ball " << bx << ' ' << by << '\n';
    for (int n = 1; n <= 11; ++n) {
        os << n << ' ' << base_x + n << ' ' << base_y - n << '\n';
    }
    return os.str();
}

/// The same sample as one old-format (and version-1) line of 24 numbers.
inline std::string sample_line(const double bx, const double by, const double base_x,
                               const double base_y)
{
    std::ostringstream os;
    os << bx << ' ' << by;
    for (int n = 1; n <= 11; ++n) {
        os << ' ' << base_x + n << ' ' << base_y - n;
    }
    os << '\n';
    return os.str();
}

/// A sample block of three samples at balls (0, 0), (20, 0), (0, 20).
inline std::string samples_v2_three()
{
    return "Begin Samples 2 3\n" + sample_v2(0, 0, 0, -20, 0) + sample_v2(1, 20, 0, 0, 0)
           + sample_v2(2, 0, 20, -20, 10) + "End Samples\n";
}

/// A whole version-2 Delaunay formation with three samples.
inline std::string dt_v2_three()
{
    return "Formation DelaunayTriangulation 2\n" + roles_v2() + samples_v2_three() + "End\n";
}

/// A whole version-1 Delaunay formation (header without version) with three samples.
inline std::string dt_v1_three()
{
    return "Formation DelaunayTriangulation\n" + roles_v1() + sample_line(0, 0, -20, 0)
           + sample_line(20, 0, 0, 0) + sample_line(0, 20, -20, 10) + "End\n";
}

/// A whole static formation.
inline std::string static_text()
{
    return "Formation Static\n"
           "1 Goalie -50 0\n"
           "2 CenterBack -15 -5\n"
           "3 CenterBack -15 5\n"
           "4 SideBack -14 -15\n"
           "5 SideBack -14 15\n"
           "6 DefensiveHalf -10 0\n"
           "7 OffensiveHalf -5 -10\n"
           "8 OffensiveHalf -5 10\n"
           "9 SideForward -1 -18\n"
           "10 SideForward -1 18\n"
           "11 CenterForward -10.5 0\n";
}

/// What a read answered and what it wrote on the standard error stream.
struct ReadOutcome {
    bool ok;
    std::string report;
};

/// Reads text with reader (a formation or a sample set), capturing the reports.
template <typename Reader>
ReadOutcome read_text(Reader& reader, const std::string& text)
{
    std::istringstream is(text);
    StreamCapture capture(std::cerr);
    const bool ok = reader.read(is);
    return ReadOutcome{ ok, capture.text() };
}

}  // namespace vorn_test

#endif
