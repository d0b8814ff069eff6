/*
 * Plans kicks of one to three steps that send the ball at a wanted speed toward a target while the
 * ball stays near the kicker between kicks. A list of states lies on three rings around the
 * kicker. For each of DEST_DIR_DIVS directions, a table lists pairs of states (origin,
 * destination), sorted by the fastest ball a last kick from the destination can give. createTables
 * or read must fill the states and tables first; search then takes caches of those states for the
 * next two cycles, gathers one-, two- and three-kick candidates in M_candidates, scores them in
 * evaluate and returns the best. Tables can be written to a text file and read back in the same
 * line format.
 */
#include <vorn/action/kick_table.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/time/msec_timer.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/file_text.h>
#include <vorn/util/text_scan.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

namespace vorn {

namespace {

/// Sizes closer than this are the same build.
constexpr double SAME_SIZE_EPS = 1.0e-10;

/// Returns the radius of the ring at rate (0 inner edge, 1 outer edge of the kickable margin),
/// kept 0.1 clear of the body and 0.2 inside the kickable area.
double ring_dist(const PlayerType& player_type, const double& rate)
{
    // The body radius: no ring may come closer than player size plus ball size.
    const double body = player_type.playerSize() + ServerParam::i().ballSize();
    // The lower bound is applied first and the upper cap last, so the cap wins when the two cross.
    // Example: body 0.385, margin 0.7, kickable area 1.085, rate 0.5 gives 0.385 + 0.35 = 0.735,
    // which is above 0.485 and below 0.885, so the radius is 0.735.
    return std::min(std::max(body + player_type.kickableMargin() * rate, body + 0.1),
                    player_type.kickableArea() - 0.2);
}

/// Paths with the larger speed first; on an exact tie the smaller power first.
bool path_before(const KickTable::Path& lhs, const KickTable::Path& rhs)
{
    // Tables are sorted with this, so simulateThreeStep meets the fastest paths first, and the cut
    // to MAX_TABLE_SIZE drops the slowest.
    return lhs.max_speed_ > rhs.max_speed_
        || (lhs.max_speed_ == rhs.max_speed_ && lhs.power_ < rhs.power_);
}

/// One line of a kick-table file at a time, with its number (from 1).
class LineReader {
private:
    std::istream& M_is;
    std::string M_text;
    // Counts next() calls, so after a failed next() it is one past the last line; fail() in read
    // prints this number.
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
        // The count rises before getline, so the first line is 1 even though M_number starts at 0.
        ++M_number;
        return static_cast<bool>(std::getline(M_is, M_text));
    }

    /// Returns the number of the current line.
    int number() const { return M_number; }

    /// Reads n_ints integers and then n_reals reals from the current line, each after
    /// optional white space; what follows them is ignored. False when a field is missing.
    bool scan(int* ints, const int n_ints, double* reals, const int n_reals) const
    {
        // Fields are taken left to right, and each read resumes where the previous one stopped;
        // end staying at p means no number was found there. An array whose count is 0 is never
        // touched, so read passes nullptr for it.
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

// True when none of the n values is NaN or infinite.
bool all_finite(const double* values, const int n)
{
    return std::all_of(values, values + n, [](const double v) { return std::isfinite(v); });
}

bool is_finite(const Vector2D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// True for an index the state list can hold: 0 to NUM_STATE - 1.
bool is_state_index(const int i)
{
    return 0 <= i && i < KickTable::NUM_STATE;
}

/// Returns the largest acceleration one kick at this kick rate gives.
double max_accel_at(const double& kick_rate)
{
    const ServerParam& SP = ServerParam::i();
    return std::min(kick_rate * SP.maxPower(), SP.ballAccelMax());
}

/// The kick noise estimate of a first kick: whether it may take the ball out of reach.
class KickNoise {
private:
    double M_self_noise;   //!< the kicker's motion noise
    double M_power_noise;  //!< kick noise per unit of acceleration
    double M_kickable_area;

public:
    KickNoise(const KickTable::Kicker& kicker, const double& kick_rate)
    {
        const ServerParam& SP = ServerParam::i();
        const PlayerType& type = *kicker.player_type_;
        const Vector2D ball_rel = kicker.ball_pos_ - kicker.pos_;
        const double dir_diff = (ball_rel.th() - kicker.body_).abs();
        // Grows with the ball's angle from the body and its depth into the kickable margin.
        // Example: a ball straight ahead at the body's edge gives 0.5; one straight behind at the
        // outer edge adds 0.25 x (1 + 1), giving 1.0.
        const double dir_rate = 0.5
            + 0.25 * (dir_diff / 180.0
                      + (ball_rel.r() - type.playerSize() - SP.ballSize()) / type.kickableMargin());
        const double speed_rate = 0.5
            + 0.5 * kicker.ball_vel_.r() / (SP.ballSpeedMax() * SP.ballDecay());
        M_self_noise = kicker.vel_.r() * SP.playerRand();
        // accel x M_power_noise equals kickRand x (dir_rate + speed_rate) x power / maxPower,
        // because accel / kick_rate is the kick's power.
        M_power_noise = 1.0 / kick_rate / SP.maxPower() * type.kickRand() * (dir_rate + speed_rate);
        M_kickable_area = type.kickableArea();
    }

    /// Returns true when the kick giving vel1 with an acceleration of length accel may leave
    /// the ball outside the kickable area at state.
    bool mayMiss(const Vector2D& vel1, const double& accel, const KickTable::State& state) const
    {
        const double noise = vel1.r() * ServerParam::i().ballRand() + M_self_noise
            + accel * M_power_noise;
        // The ball's own noise at speed |vel1|, the kicker's motion noise and the power noise
        // together must stay within the room left between the state's ring and the edge of the
        // kickable area, less 0.05.
        return noise > M_kickable_area - state.dist_ - 0.05;
    }
};

/// The candidate a partial search keeps: one entry, added the first time, then updated.
class PartialCandidate {
private:
    std::vector<KickTable::Sequence>& M_list;
    // The slot of the kept entry: the list's size when this object was made.
    std::size_t M_index;
    // The squared speed to beat. It starts at 0, so a zero-speed result is never kept.
    double M_best_speed2;

public:
    explicit PartialCandidate(std::vector<KickTable::Sequence>& list)
        : M_list(list),
          M_index(list.size()),
          M_best_speed2(0.0)
    {
    }

    /// Returns true when a speed of this square beats the kept one.
    bool improves(const double& speed2) const { return speed2 > M_best_speed2; }

    /// Keeps sequence as the partial candidate.
    void keep(const KickTable::Sequence& sequence, const double& speed2)
    {
        // The first keep appends at M_index; later keeps write the entry at that index.
        if (M_index == M_list.size()) {
            M_list.push_back(sequence);
        } else {
            M_list[M_index] = sequence;
        }
        M_best_speed2 = speed2;
    }
};

// score_ is not set here; evaluate sets it on every candidate.
KickTable::Sequence make_sequence(const int flag, std::vector<Vector2D> positions,
                                  const double& speed, const double& power)
{
    KickTable::Sequence sequence;
    sequence.flag_ = flag;
    sequence.pos_list_ = std::move(positions);
    sequence.speed_ = speed;
    sequence.power_ = power;
    return sequence;
}

}  // namespace

// The state list and both caches get room for NUM_STATE states up front.
KickTable::KickTable()
    : M_player_size(0.0),
      M_kickable_margin(0.0),
      M_ball_size(0.0),
      M_state_time(-1, 0)
{
    M_state_list.reserve(NUM_STATE);
    M_state_cache[0].reserve(NUM_STATE);
    M_state_cache[1].reserve(NUM_STATE);
}

KickTable& KickTable::instance()
{
    // Built on first use. Later calls return the same object, so tables built or read once serve
    // every caller.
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

// Returns the fastest velocity along dir that one kick at kick rate krate can give a ball moving
// at ball_vel, capped at the ball speed limit. Returns the zero vector when no velocity along dir
// can be reached.
Vector2D KickTable::calc_max_velocity(const AngleDeg& dir, const double& krate,
                                      const Vector2D& ball_vel)
{
    const ServerParam& SP = ServerParam::i();
    const double speed_max = SP.ballSpeedMax();
    const double speed_max2 = speed_max * speed_max;
    const double max_accel = std::min(SP.maxPower() * krate, SP.ballAccelMax());

    // Every velocity one kick can give lies in this circle; the wanted ones on this ray.
    const Ray2D desired_ray(Vector2D(0.0, 0.0), dir);
    // Centred on the ball's velocity with the largest acceleration as radius: it holds ball_vel
    // plus every allowed acceleration.
    const Circle2D reachable(ball_vel, max_accel);

    Vector2D far, near;
    // The crossings come back in no set order of length, hence the swap below.
    const int num = reachable.intersection(desired_ray, &far, &near);
    if (num == 0) {
        return Vector2D(0.0, 0.0);
    }

    // One crossing means the ray starts inside the circle or touches it. Example: ball_vel (0, 0),
    // max_accel 4 and a speed limit of 3 give a crossing 4 long with the origin inside, so the
    // result has length 3.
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

    // Ordered by length, so far is the longer crossing.
    if (far.r2() < near.r2()) {
        std::swap(far, near);
    }
    // With both crossings beyond the limit, no allowed speed lies on the ray. With only far beyond
    // it, the limit itself lies between the two crossings.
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

    // Recorded before building, so a later createTables, or write, sees the sizes these tables
    // were made for.
    M_player_size = player_size;
    M_kickable_margin = kickable_margin;
    M_ball_size = ball_size;

    createStateList(player_type);

    const MSecTimer timer;
    for (int i = 0; i < DEST_DIR_DIVS; ++i) {
        // Table i is for direction -180 + i x 360 / DEST_DIR_DIVS; simulateThreeStep rounds a
        // relative target direction back to the nearest i.
        createTable(AngleDeg(-180.0 + 360.0 / DEST_DIR_DIVS * i), M_tables[i]);
    }
    dlog.addText(Logger::KICK, "KickTable: create tables. elapsed %.3f [ms]",
                 timer.elapsedReal());
    // Every path through this method returns true.
    return true;
}

void KickTable::createStateList(const PlayerType& player_type)
{
    struct Ring {
        int divs;
        double dist;
    };
    // The three rings, inner to outer, each with its own number of directions.
    const Ring rings[] = {
        { STATE_DIVS_NEAR, calc_near_dist(player_type) },
        { STATE_DIVS_MID, calc_mid_dist(player_type) },
        { STATE_DIVS_FAR, calc_far_dist(player_type) },
    };

    M_state_list.clear();
    int index = 0;
    // Indices run on across the rings: the near ring holds 0 to STATE_DIVS_NEAR - 1, the middle
    // ring follows, then the far ring. Each state's index therefore equals its place in
    // M_state_list.
    for (const Ring& ring : rings) {
        const double step = 360.0 / ring.divs;
        for (int k = 0; k < ring.divs; ++k) {
            const AngleDeg angle(-180.0 + step * k);
            // Each state is a point on its ring relative to the kicker, with the kick rate the
            // player type gives at that distance and angle.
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
    // Rebuilt from empty on every call, with room for a path between every ordered pair of states,
    // each state paired with itself included.
    table.clear();
    table.reserve(M_state_list.size() * M_state_list.size());

    for (const State& origin : M_state_list) {
        for (const State& dest : M_state_list) {
            // The velocity that carries the ball from origin to dest in one cycle.
            const Vector2D vel = dest.pos_ - origin.pos_;
            // The fastest ball along angle that a kick at dest can give when the ball arrives with
            // vel; no decay is applied to vel here.
            const Vector2D max_vel = calc_max_velocity(angle, dest.kick_rate_, vel);
            // The power of that kick: acceleration length over dest's kick rate.
            const double power = (max_vel - vel).r() / dest.kick_rate_;
            table.emplace_back(origin.index_, dest.index_, max_vel.r(), power);
        }
    }

    // Stable, so paths that tie on both keys keep their generation order.
    std::stable_sort(table.begin(), table.end(), path_before);
    // Only the MAX_TABLE_SIZE fastest paths are kept.
    if (table.size() > static_cast<std::size_t>(MAX_TABLE_SIZE)) {
        table.resize(MAX_TABLE_SIZE);
    }
}

bool KickTable::refusesInput(const Kicker& kicker, const Vector2D& target_point,
                             const double& first_speed)
{
    // A point or direction that is not finite would reach the direction table's index as a
    // NaN angle.
    if (is_finite(target_point) && is_finite(kicker.pos_)
        && std::isfinite(kicker.body_.degree()) && is_finite(kicker.ball_pos_)
        && is_finite(kicker.ball_vel_) && !std::isnan(first_speed)) {
        return false;
    }
    std::cerr << "KickTable: ***WARNING*** search refused: the target, the kicker or the ball "
                 "is not finite."
              << std::endl;
    return true;
}

bool KickTable::search(const Kicker& kicker, const State& current, const StateCache& cache,
                       const Vector2D& target_point, const double& first_speed,
                       const double& allowable_speed, const int max_step, Sequence& sequence)
{
    // Both caches must hold one entry per state, because simulateThreeStep indexes them with the
    // paths' state indices.
    if (M_state_list.empty() || cache[0].size() != M_state_list.size()
        || cache[1].size() != M_state_list.size()) {
        dlog.addText(Logger::KICK, "KickTable: not initialized.");
        std::cerr << "KickTable has not been initialized! "
                  << "KickTable::instance().createTable() has to be called before using "
                     "KickTable::simulate()."
                  << std::endl;
        return false;
    }

    // A kick rate of 0 (the ball out of reach) would ask for infinite power.
    if (refusesInput(kicker, target_point, first_speed) || !(current.kick_rate_ > 0.0)) {
        dlog.addText(Logger::KICK, "KickTable: search refused.");
        // Cleared so that no candidate of an earlier search stays in M_candidates.
        M_candidates.clear();
        return false;
    }

    const MSecTimer timer;
    // Example with a speed limit of 3: a first_speed of 3.5 becomes 3. An allowable_speed of 4
    // then becomes 3, and one of -1 becomes 0.
    const double speed = std::min(std::max(first_speed, 0.0), ServerParam::i().ballSpeedMax());
    const double allowable = std::min(speed, std::max(allowable_speed, 0.0));
    dlog.addText(Logger::KICK, "KickTable: search. target=(%.2f %.2f) speed=%.3f",
                 target_point.x, target_point.y, speed);

    M_candidates.clear();

    // Each depth runs only up to max_step. Every depth adds its candidates to the same list, even
    // when it falls short of the speed.
    if (max_step >= 1 && simulateOneStep(kicker, current, target_point, speed)) {
        dlog.addText(Logger::KICK, "KickTable: one kick reaches the speed.");
    }
    if (max_step >= 2) {
        simulateTwoStep(kicker, current, cache, target_point, speed);
    }
    if (max_step >= 3 && simulateThreeStep(kicker, current, cache, target_point, speed)) {
        dlog.addText(Logger::KICK, "KickTable: three kicks reach the speed.");
    }

    evaluate(speed, allowable);

    if (M_candidates.empty()) {
        return false;
    }

    // The comparison is strict, so on a tie the earlier candidate wins: one kick before two, two
    // before three.
    const Sequence* best = &M_candidates.front();
    for (const Sequence& candidate : M_candidates) {
        if (candidate.score_ > best->score_) {
            best = &candidate;
        }
    }
    // sequence is filled even when the result below is false.
    sequence = *best;

    dlog.addText(Logger::KICK,
                 "KickTable: chosen first=(%.2f %.2f) flag=%x kicks=%zu speed=%.3f power=%.1f"
                 " score=%.1f",
                 sequence.pos_list_.front().x, sequence.pos_list_.front().y, sequence.flag_,
                 sequence.pos_list_.size(), sequence.speed_, sequence.power_, sequence.score_);
    dlog.addText(Logger::KICK, "KickTable: search elapsed %.3f [ms]", timer.elapsedReal());

    // True only when the chosen sequence reaches the clamped speed; a slower best still comes back
    // in sequence.
    return sequence.speed_ >= speed - 1.0e-10;
}

bool KickTable::simulateOneStep(const Kicker& kicker, const State& current,
                                const Vector2D& target_point, const double& first_speed)
{
    // No kick is tried from a state flagged for self collision or release interference.
    if (current.flag_ & (SELF_COLLISION | RELEASE_INTERFERE)) {
        return false;
    }

    const double max_accel = max_accel_at(current.kick_rate_);
    // The wanted velocity: from the ball toward the target, at the asked speed.
    Vector2D target_vel = target_point - kicker.ball_pos_;
    target_vel.setLength(first_speed);
    const Vector2D accel = target_vel - kicker.ball_vel_;
    const double accel_r = accel.r();

    // The speed is reached in one kick, and power is the needed acceleration over the kick rate.
    // Example: 1.5 at a rate of 0.025 gives power 60.
    if (accel_r <= max_accel) {
        M_candidates.push_back(make_sequence(current.flag_, { kicker.ball_pos_ + target_vel },
                                             first_speed, accel_r / current.kick_rate_));
        dlog.addText(Logger::KICK,
                     "KickTable: one kick. accel=%.3f max_accel=%.3f kick_rate=%.4f power=%.1f",
                     accel_r, max_accel, current.kick_rate_, M_candidates.back().power_);
        return true;
    }

    // The speed is out of reach, so the fastest ball along that direction is added as a slower
    // candidate for evaluate to weigh; its speed may be zero.
    const Vector2D max_vel = calc_max_velocity(target_vel.th(), current.kick_rate_,
                                               kicker.ball_vel_);
    M_candidates.push_back(make_sequence(current.flag_, { kicker.ball_pos_ + max_vel },
                                         max_vel.r(),
                                         (max_vel - kicker.ball_vel_).r() / current.kick_rate_));
    return false;
}

void KickTable::simulateTwoStep(const Kicker& kicker, const State& current,
                                const StateCache& cache, const Vector2D& target_point,
                                const double& first_speed)
{
    const double ball_decay = ServerParam::i().ballDecay();
    const double max_accel1 = max_accel_at(current.kick_rate_);
    // Release interference at the current state is dropped from the flags the candidates carry.
    const int current_flag = current.flag_ & ~RELEASE_INTERFERE;
    const KickNoise noise(kicker, current.kick_rate_);
    PartialCandidate partial(M_candidates);

    // cache[0] positions are subtracted from kicker.ball_pos_ directly, so they share the ball's
    // frame.
    for (const State& state : cache[0]) {
        if (state.flag_ & (OUT_OF_PITCH | KICKABLE | SELF_COLLISION)) {
            continue;
        }
        // Stops at the first state flagged this way, so the states after it in the cache are not
        // tried.
        if (state.flag_ & RELEASE_INTERFERE) {
            break;
        }

        Vector2D target_vel = target_point - state.pos_;
        target_vel.setLength(first_speed);
        // The velocity that brings the ball to the state in one cycle; the first kick must be able
        // to give it.
        const Vector2D vel1 = state.pos_ - kicker.ball_pos_;
        const double accel1 = (vel1 - kicker.ball_vel_).r();
        if (accel1 > max_accel1) {
            continue;
        }
        const int miss = noise.mayMiss(vel1, accel1, state) ? KICK_MISS_POSSIBILITY : 0;

        const Vector2D vel2 = vel1 * ball_decay;  // as the ball reaches the state
        const double accel2 = (target_vel - vel2).r();
        // The second kick must turn the decayed velocity into target_vel. The power recorded is
        // that of the second kick alone.
        if (accel2 <= max_accel_at(state.kick_rate_)) {
            M_candidates.push_back(make_sequence(current_flag | state.flag_ | miss,
                                                 { state.pos_, state.pos_ + target_vel },
                                                 first_speed, accel2 / state.kick_rate_));
            continue;
        }

        // Otherwise the fastest second kick toward the target is used. The kept partial candidate
        // carries no miss flag.
        const Vector2D max_vel = calc_max_velocity(target_vel.th(), state.kick_rate_, vel2);
        const double speed2 = max_vel.r2();
        if (partial.improves(speed2)) {
            partial.keep(make_sequence(current_flag | state.flag_,
                                       { state.pos_, state.pos_ + max_vel }, max_vel.r(),
                                       (max_vel - vel2).r() / state.kick_rate_),
                         speed2);
        }
    }
}

bool KickTable::simulateThreeStep(const Kicker& kicker, const State& current,
                                  const StateCache& cache, const Vector2D& target_point,
                                  const double& first_speed)
{
    constexpr int MAX_SUCCESS = 10;  // stop once more than this many reach the speed

    const double ball_decay = ServerParam::i().ballDecay();
    const double max_accel1 = max_accel_at(current.kick_rate_);

    // The table of the direction nearest to the target's, relative to the body.
    const AngleDeg target_rel_angle = (target_point - kicker.pos_).th() - kicker.body_;
    // Maps -180..180 onto table indices and rounds. Example with 72 directions: a relative
    // direction of -2.4 degrees gives 177.6 / 360 x 72 = 35.52, which rounds to 36, the table for
    // 0 degrees.
    int table_index = clamp_to_int(
        std::nearbyint((target_rel_angle.degree() + 180.0) / 360.0 * DEST_DIR_DIVS), 0,
        DEST_DIR_DIVS, 0);
    // Index DEST_DIR_DIVS stands for +180 degrees, the same direction as -180, so it wraps to
    // table 0.
    if (table_index >= DEST_DIR_DIVS) {
        table_index = 0;
    }
    const Table& table = M_tables[table_index];
    // An empty table, which a read file may hold, gives no three-kick candidate.
    if (table.empty()) {
        return false;
    }

    const KickNoise noise(kicker, current.kick_rate_);
    PartialCandidate partial(M_candidates);
    int success_count = 0;
    int tried = 0;

    // Paths come fastest first, so the first successes found are those whose last kick can go
    // fastest.
    for (const Path& path : table) {
        ++tried;
        // The first kick lands on a state from cache[0] and the second on one from cache[1], both
        // picked by the path's indices.
        const State& state1 = cache[0][path.origin_];
        const State& state2 = cache[1][path.dest_];
        const bool skip = (state1.flag_ & (OUT_OF_PITCH | KICKABLE))
            || (state2.flag_ & (OUT_OF_PITCH | KICKABLE | SELF_COLLISION));
        if (!skip) {
            // Returns false at once; candidates this loop already added stay in M_candidates.
            if (state2.flag_ & RELEASE_INTERFERE) {
                return false;
            }

            Vector2D target_vel = target_point - state2.pos_;
            target_vel.setLength(first_speed);
            const Vector2D vel1 = state1.pos_ - kicker.ball_pos_;
            const double accel1 = (vel1 - kicker.ball_vel_).r();
            const Vector2D move2 = state2.pos_ - state1.pos_;
            // The first kick must reach state1 from the ball's velocity, and the second must turn
            // the decayed vel1 into move2.
            if (accel1 <= max_accel1
                && (move2 - vel1 * ball_decay).r() <= max_accel_at(state1.kick_rate_)) {
                // The miss estimate covers the first kick only.
                const int miss = noise.mayMiss(vel1, accel1, state1) ? KICK_MISS_POSSIBILITY : 0;
                const int flag = ((state1.flag_ | current.flag_) & ~RELEASE_INTERFERE)
                    | state2.flag_;
                const Vector2D vel2 = move2 * ball_decay;  // as the ball reaches state2
                const double accel3 = (target_vel - vel2).r();
                // The power recorded is that of the third kick alone.
                if (accel3 <= max_accel_at(state2.kick_rate_)) {
                    M_candidates.push_back(
                        make_sequence(flag | miss,
                                      { state1.pos_, state2.pos_, state2.pos_ + target_vel },
                                      first_speed, accel3 / state2.kick_rate_));
                    ++success_count;
                } else if (success_count == 0) {
                    // A partial candidate is kept only until the first success.
                    const Vector2D max_vel = calc_max_velocity(target_vel.th(),
                                                               state2.kick_rate_, vel2);
                    const double speed2 = max_vel.r2();
                    if (partial.improves(speed2)) {
                        partial.keep(make_sequence(flag,
                                                   { state1.pos_, state2.pos_,
                                                     state2.pos_ + max_vel },
                                                   max_vel.r(),
                                                   (max_vel - vel2).r() / state2.kick_rate_),
                                     speed2);
                    }
                }
            }
        }
        // Ends after MAX_SUCCESS + 1 successes, or after MAX_TABLE_SIZE paths.
        if (success_count > MAX_SUCCESS || tried >= MAX_TABLE_SIZE) {
            break;
        }
    }
    return success_count > 0;
}

void KickTable::evaluate(const double& first_speed, const double& allowable_speed)
{
    // Candidates of two or more kicks lose points above 94% and above 90% of the maximum power.
    const double power_thr1 = ServerParam::i().maxPower() * 0.94;
    const double power_thr2 = ServerParam::i().maxPower() * 0.9;

    dlog.addText(Logger::KICK, "KickTable: evaluate %zu candidates", M_candidates.size());

    for (Sequence& candidate : M_candidates) {
        const std::size_t kicks = candidate.pos_list_.size();
        double score = 1000.0;

        // A candidate short of the asked speed sinks far below every one that reaches it, whether
        // it has several kicks or one kick below allowable_speed. Example: 2.9 for an asked 3.0
        // gives -10000 - 100000 x 0.1 = -20000.
        if (first_speed > candidate.speed_) {
            if (kicks > 1 || candidate.speed_ < allowable_speed) {
                score = -10000.0 - 100000.0 * (first_speed - candidate.speed_);
            } else {
                score = 950.0;  // one kick, slower than asked but fast enough
            }
        }

        if (candidate.flag_ & TACKLABLE) score -= 500.0;
        if (candidate.flag_ & NEXT_TACKLABLE) score -= 300.0;
        if (candidate.flag_ & NEXT_KICKABLE) score -= 600.0;

        // A single kick that may meet release interference takes a flat 250 off and skips the
        // kick-count and power penalties below.
        const bool single_maybe_interfered
            = (candidate.flag_ & MAYBE_RELEASE_INTERFERE) && kicks == 1;
        if (single_maybe_interfered) {
            score -= 250.0;
        } else {
            if (candidate.flag_ & MAYBE_RELEASE_INTERFERE) score -= 200.0;
            if (kicks == 3) score -= 200.0;
            if (kicks == 2) score -= 50.0;
            if (kicks >= 2) {
                if (candidate.power_ > power_thr1) {
                    score -= 75.0;
                } else if (candidate.power_ > power_thr2) {
                    score -= 25.0;
                }
            }
        }

        // Power counts for every candidate. Example with max power 100: one kick at power 80
        // scores 1000 - 40 = 960, while two kicks at power 92 score 1000 - 50 - 25 - 46 = 879.
        score -= candidate.power_ * 0.5;

        if (candidate.flag_ & KICK_MISS_POSSIBILITY) {
            score -= 30.0;
            dlog.addText(Logger::KICK, "KickTable: kick miss possibility.");
        }

        candidate.score_ = score;
        dlog.addText(Logger::KICK,
                     "KickTable: score=%.1f flag=%x kicks=%zu speed=%.3f power=%.1f", score,
                     candidate.flag_, kicks, candidate.speed_, candidate.power_);
    }
}

bool KickTable::read(const std::string& file_path)
{
    // A file that cannot be read whole is passed over in silence: the tables are built
    // instead when the server parameters arrive.
    std::string text;
    std::string reason;
    // The file may be at most MAX_INPUT_FILE_BYTES long. Any outcome other than DONE leaves the
    // sizes, states and tables as they were.
    if (read_file_text(file_path, MAX_INPUT_FILE_BYTES, text, reason) != FileTextRead::DONE) {
        return false;
    }
    // Parsed from the text in memory by the stream overload.
    std::istringstream is(text);
    return read(is);
}

bool KickTable::read(std::istream& is)
{
    // Parsed aside: the held tables change only when the whole file is sound.
    std::vector<State> state_list;
    std::array<Table, DEST_DIR_DIVS> tables;

    LineReader line(is);
    const auto refuse = [this]() {
        // The held tables are whole (built, or read from a sound file): keep them when they
        // fit the server parameters, otherwise build them.
        createTables();
        return false;
    };
    // Reports the number of the line that failed, then refuses.
    const auto fail = [&refuse, &line]() {
        std::cerr << "read kick table ... failed. line=" << line.number() << std::endl;
        return refuse();
    };

    double sizes[3];
    // The first line holds player size, kickable margin and ball size, all finite.
    if (!line.next() || !line.scan(nullptr, 0, sizes, 3) || !all_finite(sizes, 3)) {
        return fail();
    }

    int num_state = 0;
    // The second line holds the state count, which must equal NUM_STATE exactly.
    if (!line.next() || !line.scan(&num_state, 1, nullptr, 0) || num_state != NUM_STATE) {
        return fail();
    }

    state_list.reserve(NUM_STATE);
    for (int i = 0; i < NUM_STATE; ++i) {
        int index = 0;
        double values[3];  // x, y, kick rate
        // Each state line must carry its own index, in order from 0, then finite x, y and kick
        // rate.
        if (!line.next() || !line.scan(&index, 1, values, 3)
            || index != i || !all_finite(values, 3)) {
            return fail();
        }
        // dist_ is not in the file; states read here get 0.
        State state(index, 0.0, Vector2D(values[0], values[1]), values[2]);
        state_list.push_back(state);
    }

    // Then comes one block per direction: a path count from 0 to MAX_TABLE_SIZE, followed by that
    // many path lines.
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
            if (!line.next()) {
                return fail();
            }
            // A path line without its four fields ends the read without a line.
            if (!line.scan(indices, 2, values, 2)) {
                return refuse();
            }
            // Both indices must name states, so simulateThreeStep can index the caches with them;
            // the speed must not be negative.
            if (!is_state_index(indices[0]) || !is_state_index(indices[1])
                || !all_finite(values, 2) || values[0] < 0.0) {
                return fail();
            }
            table.emplace_back(indices[0], indices[1], values[0], values[1]);
        }
    }

    // The sizes, states and tables are replaced only here, once the whole file is sound. A later
    // createTables compares the server's sizes with these and rebuilds when they differ.
    M_player_size = sizes[0];
    M_kickable_margin = sizes[1];
    M_ball_size = sizes[2];
    M_state_list.swap(state_list);
    // Anything after the last table is not read.
    M_tables.swap(tables);

    std::cerr << "read kick table ... ok" << std::endl;
    return true;
}

bool KickTable::write(const std::string& file_path) const
{
    // Truncates an existing file; returns false only when the file cannot be opened.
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
    // With six significant digits, a size that needs more reads back different from the server's
    // by more than SAME_SIZE_EPS, and createTables then rebuilds.
    const std::streamsize old_precision = os.precision(6);

    // Written in the order read(std::istream&) expects: sizes, state count, states, then one
    // counted block per table.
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

    // The caller's flags and precision are restored.
    os.flags(old_flags);
    os.precision(old_precision);
}

}  // namespace vorn
