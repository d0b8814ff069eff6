#ifndef VORN_TESTS_PLAYER_SEE_BUILDER_H
#define VORN_TESTS_PLAYER_SEE_BUILDER_H

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace vorn_test {

// Writes the landmarks and lines part of a see message as the server would for a player at
// (x, y) with face direction face (server frame), in normal view width: flags and goals in
// the 90-degree cone with their names, those outside it but within 3 m as behind markers,
// and the lines the face direction crosses. Distances are quantised like the server's
// (logarithmic step 0.01, then 0.1), directions rounded to whole degrees.
class SeeBuilder {
public:
    struct Landmark {
        const char* name;
        double x;
        double y;
    };

    explicit SeeBuilder(const double goal_half_width = 7.01)
    {
        const double hl = 52.5;
        const double hw = 34.0;
        const double gw = goal_half_width;
        M_landmarks = {
            { "g l", -hl, 0.0 },      { "g r", hl, 0.0 },       { "f c", 0.0, 0.0 },
            { "f c t", 0.0, -hw },    { "f c b", 0.0, hw },     { "f l t", -hl, -hw },
            { "f l b", -hl, hw },     { "f r t", hl, -hw },     { "f r b", hl, hw },
            { "f p l t", -36.0, -20.16 }, { "f p l c", -36.0, 0.0 }, { "f p l b", -36.0, 20.16 },
            { "f p r t", 36.0, -20.16 },  { "f p r c", 36.0, 0.0 },  { "f p r b", 36.0, 20.16 },
            { "f g l t", -hl, -gw },  { "f g l b", -hl, gw },   { "f g r t", hl, -gw },
            { "f g r b", hl, gw },
        };
        const char* top[] = { "f t l 50", "f t l 40", "f t l 30", "f t l 20", "f t l 10", "f t 0",
                              "f t r 10", "f t r 20", "f t r 30", "f t r 40", "f t r 50" };
        const char* bottom[] = { "f b l 50", "f b l 40", "f b l 30", "f b l 20",
                                 "f b l 10", "f b 0",    "f b r 10", "f b r 20",
                                 "f b r 30", "f b r 40", "f b r 50" };
        for (int i = 0; i < 11; ++i) {
            M_landmarks.push_back({ top[i], -50.0 + 10.0 * i, -39.0 });
            M_landmarks.push_back({ bottom[i], -50.0 + 10.0 * i, 39.0 });
        }
        const char* left[] = { "f l t 30", "f l t 20", "f l t 10", "f l 0",
                               "f l b 10", "f l b 20", "f l b 30" };
        const char* right[] = { "f r t 30", "f r t 20", "f r t 10", "f r 0",
                                "f r b 10", "f r b 20", "f r b 30" };
        for (int i = 0; i < 7; ++i) {
            M_landmarks.push_back({ left[i], -57.5, -30.0 + 10.0 * i });
            M_landmarks.push_back({ right[i], 57.5, -30.0 + 10.0 * i });
        }
    }

    // The flags and goals with their names and positions.
    const std::vector<Landmark>& landmarks() const { return M_landmarks; }

    // The distance the server prints for a landmark at true distance d.
    static double printed(const double d)
    {
        const double k = std::rint(std::log(d + 1.0e-10) / 0.01) * 0.01;
        return std::rint(std::exp(k) / 0.1) * 0.1;
    }

    // The objects of a see message (without "(see N" and the closing parenthesis).
    std::string objects(const double x, const double y, const double face) const
    {
        std::ostringstream os;
        for (const Landmark& l : M_landmarks) {
            const double dx = l.x - x;
            const double dy = l.y - y;
            const double dist = std::sqrt(dx * dx + dy * dy);
            const double dir = vorn::AngleDeg::normalize_angle(
                vorn::AngleDeg::atan2_deg(dy, dx) - face);
            const bool goal = (l.name[0] == 'g');
            if (std::fabs(dir) <= 45.0) {
                os << " ((" << l.name << ") " << printed(dist) << ' ' << std::lrint(dir) << ')';
            } else if (dist <= 3.0) {
                os << " ((" << (goal ? 'G' : 'F') << ") " << printed(dist) << ' '
                   << std::lrint(dir) << ')';
            }
        }

        // Lines crossed by the face direction: side letter, crossing distance, outward normal.
        struct Crossing {
            char side;
            double dist;
            double normal;
        };
        std::vector<Crossing> crossings;
        const double c = vorn::AngleDeg::cos_deg(face);
        const double s = vorn::AngleDeg::sin_deg(face);
        const struct {
            char side;
            bool vertical;
            double at;
            double normal;
        } lines[] = { { 'l', true, -52.5, 180.0 }, { 'r', true, 52.5, 0.0 },
                      { 't', false, -34.0, -90.0 }, { 'b', false, 34.0, 90.0 } };
        for (const auto& line : lines) {
            const double along = line.vertical ? c : s;
            if (std::fabs(along) < 1.0e-9) {
                continue;
            }
            const double t = (line.at - (line.vertical ? x : y)) / along;
            const double cross = line.vertical ? y + t * s : x + t * c;
            const double half = line.vertical ? 34.0 : 52.5;
            if (t > 0.0 && std::fabs(cross) <= half) {
                crossings.push_back({ line.side, t, line.normal });
            }
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.dist < b.dist; });
        for (const Crossing& cr : crossings) {
            const double rel = vorn::AngleDeg::normalize_angle(cr.normal - face);
            const double dir = (rel > 0.0 ? rel - 90.0 : rel + 90.0);
            os << " ((l " << cr.side << ") " << printed(cr.dist) << ' ' << std::lrint(dir)
               << ')';
        }
        return os.str();
    }

    // A whole see message.
    std::string see(const int cycle, const double x, const double y, const double face,
                    const std::string& extra = "") const
    {
        return "(see " + std::to_string(cycle) + objects(x, y, face) + extra + ")";
    }

private:
    std::vector<Landmark> M_landmarks;
};

}  // namespace vorn_test

#endif
