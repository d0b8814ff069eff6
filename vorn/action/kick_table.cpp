#include <vorn/action/kick_table.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/time/msec_timer.h>
#include <vorn/util/text_scan.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <utility>

namespace vorn {

namespace {

/// Sizes closer than this are the same build.
constexpr double SAME_SIZE_EPS = 1.0e-10;

/// Returns the radius of the ring at rate (0 inner edge, 1 outer edge of the kickable margin),
/// kept 0.1 clear of the body and 0.2 inside the kickable area.
double ring_dist(const PlayerType& player_type, const double& rate)
{
    const double body = player_type.playerSize() + ServerParam::i().ballSize();
    return std::min(std::max(body + player_type.kickableMargin() * rate, body + 0.1),
                    player_type.kickableArea() - 0.2);
}

/// Paths with the larger speed first; on an exact tie the smaller power first.
bool path_before(const KickTable::Path& lhs, const KickTable::Path& rhs)
{
    return lhs.max_speed_ > rhs.max_speed_
        || (lhs.max_speed_ == rhs.max_speed_ && lhs.power_ < rhs.power_);
}

/// One line of a kick-table file at a time, with its number (from 1).
class LineReader {
private:
    std::istream& M_is;
    std::string M_text;
    int M_number;

public:
    explicit LineReader(std::istream& is)
        : M_is(is),
          M_number(0)
    {
    }

    /// Moves to the next line; false when the text has ended.
    bool next()
    {
        ++M_number;
        return static_cast<bool>(std::getline(M_is, M_text));
    }

    /// Returns the number of the current line.
    int number() const { return M_number; }

    /// Reads n_ints integers and then n_reals reals from the current line, each after
    /// optional white space; what follows them is ignored. False when a field is missing.
    bool scan(int* ints, const int n_ints, double* reals, const int n_reals) const
    {
        const char* p = M_text.c_str();
        for (int i = 0; i < n_ints; ++i) {
            const char* end = p;
            ints[i] = scan::readInt(p, &end);
            if (end == p) {
                return false;
            }
            p = end;
        }
        for (int i = 0; i < n_reals; ++i) {
            const char* end = p;
            reals[i] = scan::readDouble(p, &end);
            if (end == p) {
                return false;
            }
            p = end;
        }
        return true;
    }
};

bool all_finite(const double* values, const int n)
{
    return std::all_of(values, values + n, [](const double v) { return std::isfinite(v); });
}

bool is_state_index(const int i)
{
    return 0 <= i && i < KickTable::NUM_STATE;
}

}  // namespace

KickTable::KickTable()
    : M_player_size(0.0),
      M_kickable_margin(0.0),
      M_ball_size(0.0)
{
    M_state_list.reserve(NUM_STATE);
}

KickTable& KickTable::instance()
{
    static KickTable s_instance;
    return s_instance;
}

double KickTable::calc_near_dist(const PlayerType& player_type)
{
    return ring_dist(player_type, NEAR_SIDE_RATE);
}

double KickTable::calc_mid_dist(const PlayerType& player_type)
{
    return ring_dist(player_type, MID_RATE);
}

double KickTable::calc_far_dist(const PlayerType& player_type)
{
    return ring_dist(player_type, FAR_SIDE_RATE);
}

Vector2D KickTable::calc_max_velocity(const AngleDeg& dir, const double& krate,
                                      const Vector2D& ball_vel)
{
    const ServerParam& SP = ServerParam::i();
    const double speed_max = SP.ballSpeedMax();
    const double speed_max2 = speed_max * speed_max;
    const double max_accel = std::min(SP.maxPower() * krate, SP.ballAccelMax());

    // Every velocity one kick can give lies in this circle; the wanted ones on this ray.
    const Ray2D desired_ray(Vector2D(0.0, 0.0), dir);
    const Circle2D reachable(ball_vel, max_accel);

    Vector2D far, near;
    const int num = reachable.intersection(desired_ray, &far, &near);
    if (num == 0) {
        return Vector2D(0.0, 0.0);
    }

    if (num == 1) {
        if (far.r2() > speed_max2) {
            // Only when the ray starts inside the circle do the speeds up to the limit lie on it.
            if (reachable.contains(Vector2D(0.0, 0.0))) {
                return far.setLength(speed_max);
            }
            return Vector2D(0.0, 0.0);
        }
        return far;
    }

    if (far.r2() < near.r2()) {
        std::swap(far, near);
    }
    if (far.r2() > speed_max2) {
        if (near.r2() > speed_max2) {
            return Vector2D(0.0, 0.0);
        }
        return far.setLength(speed_max);
    }
    return far;
}

bool KickTable::createTables()
{
    const PlayerType player_type;  // the default type of the current server parameters
    const double player_size = player_type.playerSize();
    const double kickable_margin = player_type.kickableMargin();
    const double ball_size = ServerParam::i().ballSize();

    if (!M_state_list.empty()
        && std::fabs(M_player_size - player_size) < SAME_SIZE_EPS
        && std::fabs(M_kickable_margin - kickable_margin) < SAME_SIZE_EPS
        && std::fabs(M_ball_size - ball_size) < SAME_SIZE_EPS) {
        // Read from a file or built earlier for the same sizes: ready as they are.
        return true;
    }

    M_player_size = player_size;
    M_kickable_margin = kickable_margin;
    M_ball_size = ball_size;

    createStateList(player_type);

    const MSecTimer timer;
    for (int i = 0; i < DEST_DIR_DIVS; ++i) {
        createTable(AngleDeg(-180.0 + 360.0 / DEST_DIR_DIVS * i), M_tables[i]);
    }
    dlog.addText(Logger::KICK, "KickTable: create tables. elapsed %.3f [ms]",
                 timer.elapsedReal());
    return true;
}

void KickTable::createStateList(const PlayerType& player_type)
{
    struct Ring {
        int divs;
        double dist;
    };
    const Ring rings[] = {
        { STATE_DIVS_NEAR, calc_near_dist(player_type) },
        { STATE_DIVS_MID, calc_mid_dist(player_type) },
        { STATE_DIVS_FAR, calc_far_dist(player_type) },
    };

    M_state_list.clear();
    int index = 0;
    for (const Ring& ring : rings) {
        const double step = 360.0 / ring.divs;
        for (int k = 0; k < ring.divs; ++k) {
            const AngleDeg angle(-180.0 + step * k);
            M_state_list.emplace_back(index,
                                      ring.dist,
                                      Vector2D::polar2vector(ring.dist, angle),
                                      player_type.kickRate(ring.dist, angle.degree()));
            ++index;
        }
    }
}

void KickTable::createTable(const AngleDeg& angle, Table& table) const
{
    table.clear();
    table.reserve(M_state_list.size() * M_state_list.size());

    for (const State& origin : M_state_list) {
        for (const State& dest : M_state_list) {
            // The velocity that carries the ball from origin to dest in one cycle.
            const Vector2D vel = dest.pos_ - origin.pos_;
            const Vector2D max_vel = calc_max_velocity(angle, dest.kick_rate_, vel);
            const double power = (max_vel - vel).r() / dest.kick_rate_;
            table.emplace_back(origin.index_, dest.index_, max_vel.r(), power);
        }
    }

    // Stable, so paths that tie on both keys keep their generation order.
    std::stable_sort(table.begin(), table.end(), path_before);
    if (table.size() > static_cast<std::size_t>(MAX_TABLE_SIZE)) {
        table.resize(MAX_TABLE_SIZE);
    }
}

bool KickTable::read(const std::string& file_path)
{
    std::ifstream fin(file_path);
    if (!fin.is_open()) {
        return false;
    }
    return read(fin);
}

bool KickTable::read(std::istream& is)
{
    // Parsed aside: the held tables change only when the whole file is sound.
    std::vector<State> state_list;
    std::array<Table, DEST_DIR_DIVS> tables;

    LineReader line(is);
    const auto fail = [this, &line]() {
        std::cerr << "read kick table ... failed. line=" << line.number() << std::endl;
        // The held tables are whole (built, or read from a sound file): keep them when they
        // fit the server parameters, otherwise build them.
        createTables();
        return false;
    };

    double sizes[3];
    if (!line.next() || !line.scan(nullptr, 0, sizes, 3) || !all_finite(sizes, 3)) {
        return fail();
    }

    int num_state = 0;
    if (!line.next() || !line.scan(&num_state, 1, nullptr, 0) || num_state != NUM_STATE) {
        return fail();
    }

    state_list.reserve(NUM_STATE);
    for (int i = 0; i < NUM_STATE; ++i) {
        int index = 0;
        double values[3];  // x, y, kick rate
        if (!line.next() || !line.scan(&index, 1, values, 3)
            || index != i || !all_finite(values, 3)) {
            return fail();
        }
        State state(index, 0.0, Vector2D(values[0], values[1]), values[2]);
        state_list.push_back(state);
    }

    for (Table& table : tables) {
        int num_path = 0;
        if (!line.next() || !line.scan(&num_path, 1, nullptr, 0)
            || num_path < 0 || num_path > MAX_TABLE_SIZE) {
            return fail();
        }
        table.reserve(num_path);
        for (int k = 0; k < num_path; ++k) {
            int indices[2];    // origin, dest
            double values[2];  // max speed, power
            if (!line.next() || !line.scan(indices, 2, values, 2)
                || !is_state_index(indices[0]) || !is_state_index(indices[1])
                || !all_finite(values, 2) || values[0] < 0.0) {
                return fail();
            }
            table.emplace_back(indices[0], indices[1], values[0], values[1]);
        }
    }

    M_player_size = sizes[0];
    M_kickable_margin = sizes[1];
    M_ball_size = sizes[2];
    M_state_list.swap(state_list);
    M_tables.swap(tables);

    std::cerr << "read kick table ... ok" << std::endl;
    return true;
}

bool KickTable::write(const std::string& file_path) const
{
    std::ofstream fout(file_path, std::ios::out | std::ios::trunc);
    if (!fout.is_open()) {
        return false;
    }
    write(fout);
    fout.close();
    return true;
}

void KickTable::write(std::ostream& os) const
{
    // Default real formatting (at most six significant digits), whatever the stream had.
    const std::ios_base::fmtflags old_flags = os.flags(std::ios_base::dec | std::ios_base::skipws);
    const std::streamsize old_precision = os.precision(6);

    os << M_player_size << ' ' << M_kickable_margin << ' ' << M_ball_size << '\n';
    os << M_state_list.size() << '\n';
    for (const State& state : M_state_list) {
        os << state.index_ << ' ' << state.pos_.x << ' ' << state.pos_.y << ' '
           << state.kick_rate_ << '\n';
    }
    for (const Table& table : M_tables) {
        os << table.size() << '\n';
        for (const Path& path : table) {
            os << path.origin_ << ' ' << path.dest_ << ' ' << path.max_speed_ << ' '
               << path.power_ << '\n';
        }
    }

    os.flags(old_flags);
    os.precision(old_precision);
}

}  // namespace vorn
