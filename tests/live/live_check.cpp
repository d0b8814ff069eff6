// Compares what a live-test player believed, cycle by cycle, with the server's game log.
//
// usage: vorn_live_check <game log .rcg> <belief file of vorn_live_player> <uniform number>
//
// The game log is text: one "(show <cycle> ((b) x y vx vy) ((l 1) type state x y vx vy body
// neck ...) ...)" line per cycle, in the left team's frame. Only decisions taken while the
// clock ran (stopped count 0) are compared, each object only when it was seen in that cycle
// (its count 0). Prints the median and 95th percentile of each error and exits with 1 when
// one is over its limit or too few cycles could be compared.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Truth {
    double ball_x = 0.0, ball_y = 0.0;
    bool has_player = false;
    double x = 0.0, y = 0.0, body = 0.0;
};

struct Errors {
    const char* name;
    const char* unit;
    double median_limit;
    double p95_limit;
    std::vector<double> values;
};

double
normalize_deg(double d)
{
    while (d > 180.0) d -= 360.0;
    while (d < -180.0) d += 360.0;
    return d;
}

double
quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5));
    return v[i];
}

// Reads the show lines: cycle -> the ball and the player (side, unum), last line of a cycle wins.
std::map<long, Truth>
read_game_log(const std::string& path, char side, int unum)
{
    std::map<long, Truth> truths;
    std::ifstream in(path);
    if (!in) {
        std::cerr << "cannot read the game log [" << path << "]" << std::endl;
        return truths;
    }
    char player_key[32];
    std::snprintf(player_key, sizeof(player_key), "((%c %d) ", side, unum);
    std::string line;
    while (std::getline(in, line)) {
        long cycle = 0;
        if (std::sscanf(line.c_str(), "(show %ld", &cycle) != 1) {
            continue;
        }
        Truth t;
        const std::string::size_type b = line.find("((b) ");
        if (b == std::string::npos
            || std::sscanf(line.c_str() + b, "((b) %lf %lf", &t.ball_x, &t.ball_y) != 2) {
            continue;
        }
        const std::string::size_type p = line.find(player_key);
        if (p != std::string::npos) {
            int type = 0;
            unsigned state = 0;
            double vx = 0.0, vy = 0.0;
            const std::string fmt = std::string(player_key) + "%d %x %lf %lf %lf %lf %lf";
            t.has_player = std::sscanf(line.c_str() + p, fmt.c_str(), &type, &state, &t.x, &t.y,
                                       &vx, &vy, &t.body)
                           == 7;
        }
        truths[cycle] = t;
    }
    return truths;
}

}  // namespace

int
main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: vorn_live_check <rcg> <belief file> <unum>" << std::endl;
        return 2;
    }
    const std::string rcg = argv[1];
    const std::string belief_path = argv[2];
    const int unum = std::atoi(argv[3]);

    std::ifstream belief(belief_path);
    if (!belief) {
        std::cerr << "cannot read the belief file [" << belief_path << "]" << std::endl;
        return 1;
    }

    std::vector<std::string> lines;
    std::string line;
    while (std::getline(belief, line)) {
        lines.push_back(line);
    }
    if (lines.empty()) {
        std::cerr << "the belief file is empty [" << belief_path << "]" << std::endl;
        return 1;
    }
    char side = 'l';
    {
        long c = 0, s = 0;
        std::sscanf(lines.front().c_str(), "%ld %ld %c", &c, &s, &side);
    }
    const std::map<long, Truth> truths = read_game_log(rcg, side, unum);
    if (truths.empty()) {
        std::cerr << "no show line in the game log [" << rcg << "]" << std::endl;
        return 1;
    }
    // The game log is in the left team's frame; a right-side player sees it turned around.
    const double flip = (side == 'r' ? -1.0 : 1.0);

    Errors self{"self position", "m", 0.5, 1.5, {}};
    Errors body{"body direction", "deg", 3.0, 10.0, {}};
    Errors ball{"ball position", "m", 1.0, 1.5, {}};
    int running = 0;

    for (const std::string& l : lines) {
        long cycle = 0, stopped = 0;
        char s = '?';
        double x = 0, y = 0, dir = 0, bx = 0, by = 0;
        int pos_count = 0, face_count = 0, ball_count = 0;
        if (std::sscanf(l.c_str(), "%ld %ld %c %lf %lf %d %lf %d %lf %lf %d", &cycle, &stopped,
                        &s, &x, &y, &pos_count, &dir, &face_count, &bx, &by, &ball_count)
            != 11) {
            std::cerr << "bad belief line [" << l << "]" << std::endl;
            return 1;
        }
        if (stopped != 0) {
            continue;
        }
        const auto it = truths.find(cycle);
        if (it == truths.end() || !it->second.has_player) {
            continue;
        }
        ++running;
        const Truth& t = it->second;
        if (pos_count == 0) {
            self.values.push_back(std::hypot(x - flip * t.x, y - flip * t.y));
        }
        if (face_count == 0) {
            const double true_body = (side == 'r' ? t.body + 180.0 : t.body);
            body.values.push_back(std::fabs(normalize_deg(dir - true_body)));
        }
        if (ball_count == 0) {
            ball.values.push_back(std::hypot(bx - flip * t.ball_x, by - flip * t.ball_y));
        }
    }

    bool ok = true;
    std::cout << belief_path << ": " << running << " decisions compared" << std::endl;
    for (Errors* e : {&self, &body, &ball}) {
        // Seen in at least a quarter of the cycles, or the comparison proves nothing.
        if (e->values.size() < 20 || e->values.size() * 4 < static_cast<std::size_t>(running)) {
            std::cout << "  " << e->name << ": seen in only " << e->values.size() << " cycles"
                      << std::endl;
            ok = false;
            continue;
        }
        const double med = quantile(e->values, 0.5);
        const double p95 = quantile(e->values, 0.95);
        const bool pass = med < e->median_limit && p95 < e->p95_limit;
        ok = ok && pass;
        std::printf("  %s: %zu cycles seen, median %.3f %s, 95th percentile %.3f %s (limits %.1f, %.1f)%s\n",
                    e->name, e->values.size(), med, e->unit, p95, e->unit, e->median_limit,
                    e->p95_limit, pass ? "" : "  TOO LARGE");
    }
    return ok ? 0 : 1;
}
