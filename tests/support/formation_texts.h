#ifndef VORN_TESTS_SUPPORT_FORMATION_TEXTS_H
#define VORN_TESTS_SUPPORT_FORMATION_TEXTS_H

// Small formation and sample-block texts for the formation tests, and a reader that captures
// the reports.

#include "support/stream_capture.h"

#include <vorn/formation/formation.h>
#include <vorn/formation/sample_data.h>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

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

/// A whole constrained Delaunay formation with the three samples of samples_v2_three().
inline std::string cdt_three()
{
    return "Formation ConstrainedDelaunayTriangulation\n" + roles_v2() + samples_v2_three()
           + "End\n";
}

/// A whole k-NN formation with the three samples of samples_v2_three().
inline std::string knn_three()
{
    return "Formation k-NN 2\n" + roles_v2() + samples_v2_three() + "End\n";
}

/// A whole UvA formation: home positions (-50 + 5n, 2n - 12) and one parameter line per role.
inline std::string uva_text()
{
    std::ostringstream os;
    os << "Formation UvA\n";
    const char* names[] = { "Goalie",      "CenterBack",  "CenterBack",    "SideBack",
                            "SideBack",    "Defensive",   "Offensive",     "Offensive",
                            "SideForward", "SideForward", "CenterForward" };
    for (int n = 1; n <= 11; ++n) {
        os << n << ' ' << names[n - 1] << ' ' << -50 + 5 * n << ' ' << 2 * n - 12 << '\n';
    }
    os << "Goalie 0.1 0.1 1 -52 -30\n"
          "CenterBack 0.5 0.25 1 -45 10\n"
          "SideBack 0.5 0.5 0 -45 20\n"
          "Defensive 0.6 0.4 0 -40 30\n"
          "Offensive 0.6 0.6 0 -30 40\n"
          "SideForward 0.7 0.7 0 -20 50\n"
          "CenterForward 0.8 0.3 0 -10 50\n";
    return os.str();
}

/// A whole SBSP formation: side roles 2, 4, 7, 9 mirrored by 3, 5, 8, 10; centre roles 1, 6, 11.
inline std::string sbsp_text()
{
    return "Formation SBSP\n"
           "Test\n"
           " 1  0 Goalie -50 0 0.1 0.1 -52.5 -40 -10 10 1\n"
           " 2 -1 CenterBack -20 -8 0.5 0.25 -45 10 -30 0 1\n"
           " 3  2\n"
           " 4 -1 SideBack -18 -18 0.5 0.5 -45 20 -34 -5 0\n"
           " 5  4\n"
           " 6  0 DefensiveHalf -15 0 0.6 0.4 -40 30 -20 20 0\n"
           " 7 -1 OffensiveHalf 0 -12 0.6 0.6 -30 40 -34 10 0\n"
           " 8  7\n"
           " 9 -1 SideForward 10 -22 0.7 0.7 -20 50 -34 0 0\n"
           "10  9\n"
           "11  0 CenterForward 10 0 0.8 0.3 -10 50 -15 15 0\n";
}

/// A network block of the NGNet and RBF kinds: one unit at (0, 0) of width 100 whose weights
/// are (-50 + 5n, 2n - 12), so that the NGNet answers that position everywhere.
inline std::string one_unit_block(const int unum, const int symmetry, const std::string& role)
{
    std::ostringstream os;
    os << "player " << unum << ' ' << symmetry << '\n'
       << "Role " << role << '\n'
       << "1 0 0 " << -50 + 5 * unum << ' ' << 2 * unum - 12 << " 100 \n";
    return os.str();
}

/// A whole NGNet or RBF formation of one-unit networks, mirrors as in the default roles.
inline std::string one_unit_text(const std::string& type_name)
{
    const int symmetry[] = { 0, -1, 2, -1, 4, 0, -1, 7, -1, 9, 0 };
    std::string text = "Formation " + type_name + "\n";
    for (int n = 1; n <= 11; ++n) {
        text += one_unit_block(n, symmetry[n - 1], "Role" + std::to_string(n));
    }
    return text + "End\n";
}

/// A whole BPN formation whose networks have every weight 0; mirrors as in the default roles.
inline std::string bpn_zero_text()
{
    const int symmetry[] = { 0, -1, 2, -1, 4, 0, -1, 7, -1, 9, 0 };
    std::string weights;
    for (int i = 0; i < 52; ++i) {
        weights += "0 ";
    }
    std::string text = "Formation BPN\n";
    for (int n = 1; n <= 11; ++n) {
        text += "player " + std::to_string(n) + ' ' + std::to_string(symmetry[n - 1]) + '\n';
        if (symmetry[n - 1] <= 0) {
            text += "Role Role" + std::to_string(n) + '\n' + weights + '\n';
        }
    }
    return text + "End\n";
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

/// text with the first from replaced by to; a from that is missing fails the test.
inline std::string replaced_once(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

/// One formation text with the read's expected result and a piece of its report.
struct FormationTextCase {
    const char* label;
    std::string text;
    bool ok;
    std::string report;  // expected within the reports; empty: no "ERROR" at all
};

/// Reads every case with a new formation of kind Kind and checks result and report.
template <typename Kind>
void check_text_cases(const std::vector<FormationTextCase>& cases)
{
    for (const FormationTextCase& c : cases) {
        SCOPED_TRACE(c.label);
        Kind f;
        const ReadOutcome result = read_text(f, c.text);
        EXPECT_EQ(result.ok, c.ok);
        if (c.report.empty()) {
            EXPECT_EQ(result.report.find("ERROR"), std::string::npos) << result.report;
        } else {
            EXPECT_NE(result.report.find(c.report), std::string::npos) << result.report;
        }
    }
}

}  // namespace vorn_test

#endif
