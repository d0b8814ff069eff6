/*
 * Builds one heterogeneous player type from the server-parameter defaults, from a player_type
 * message (the named form from version 8, the positional form below it) or from a game-log record.
 * Each constructor first calls setDefault so that values the source does not give keep the
 * server's values, and calls initAdditionalParams last, because the derived kickable area, catch
 * distances, real top speed and dash-distance table read the finished base values. The queries
 * combine the stored values with the current ServerParam singleton to answer catch probabilities,
 * dash powers, cycle counts and drift positions. toStr and convertTo write the values back out as
 * message text or as a log record.
 */
#include <vorn/common/player_type.h>

#include <vorn/common/positional_reader.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>

namespace vorn {

namespace {

// Longest head word or parameter name a player_type message may hold.
constexpr std::size_t MAX_NAME_LENGTH = 31;

// Reads the named player_type form the way the patterns " ( player_type ( %s %d ) %n " and
// " ( %s %lf ) %n " would, but with names bounded: a longer name fails the read.
class NamedReader : public PositionalReader {
public:
    explicit NamedReader(const char* pos) : PositionalReader(pos) {}

    // The cursor is exposed so parseV8 can test for the end of the message and print the unread
    // rest in its error lines.
    const char* pos() const { return M_pos; }

    // Optional blanks and then exactly text.
    bool keyword(const char* text)
    {
        skipSpace();
        return literal(text);
    }

    // No blanks are skipped here, and a mismatch leaves the cursor where it was, so a failed
    // literal consumes nothing; a string that ends early simply mismatches.
    bool literal(const char* text)
    {
        const std::size_t len = std::strlen(text);
        if (std::strncmp(M_pos, text, len) != 0) {
            return false;
        }
        M_pos += len;
        return true;
    }

    // A blank-free word of 1 to MAX_NAME_LENGTH characters.
    bool word(std::string& out)
    {
        skipSpace();
        const char* begin = M_pos;
        skipToken();
        const std::size_t len = static_cast<std::size_t>(M_pos - begin);
        // A longer name fails instead of being cut: a 32-character parameter name makes the whole
        // pair, and so the parse, fail.
        if (len == 0 || len > MAX_NAME_LENGTH) {
            return false;
        }
        out.assign(begin, len);
        return true;
    }

    // Optional blanks and "(": the opening of the head or of a pair.
    bool open() { return keyword("("); }

    // Optional blanks, ")" and the blanks after it: the end of a pair.
    bool close()
    {
        skipSpace();
        if (!literal(")")) {
            return false;
        }
        // The trailing blanks are skipped so that parseV8's loop test sees the next "(", the
        // closing ")" or the terminating NUL directly.
        skipSpace();
        return true;
    }
};

}  // namespace

PlayerType::PlayerType() : M_id(Hetero_Default)
{
    setDefault();
    initAdditionalParams();
}

// The id starts at -1 and is only overwritten once a parser reads it; the parse result is ignored,
// so values read before an error are kept.
PlayerType::PlayerType(const char* msg, const double& version) : M_id(Hetero_Unknown)
{
    setDefault();
    if (msg) {
        // Version 8.0 or higher selects the named form; anything lower selects the positional one.
        if (version >= 8.0) {
            parseV8(msg);
        } else {
            parseV7(msg);
        }
    }
    initAdditionalParams();
}

PlayerType::PlayerType(const rcg::player_type_t& from) : M_id(Hetero_Unknown)
{
    setDefault();
    // Each field of the record is converted with the rcg helpers before it is stored.
    M_id = rcg::nstohi(from.id);
    M_player_speed_max = rcg::nltohd(from.player_speed_max);
    M_stamina_inc_max = rcg::nltohd(from.stamina_inc_max);
    M_player_decay = rcg::nltohd(from.player_decay);
    M_inertia_moment = rcg::nltohd(from.inertia_moment);
    M_dash_power_rate = rcg::nltohd(from.dash_power_rate);
    M_player_size = rcg::nltohd(from.player_size);
    M_kickable_margin = rcg::nltohd(from.kickable_margin);
    M_kick_rand = rcg::nltohd(from.kick_rand);
    M_extra_stamina = rcg::nltohd(from.extra_stamina);
    M_effort_max = rcg::nltohd(from.effort_max);
    M_effort_min = rcg::nltohd(from.effort_min);
    // Older logs leave these three zero: keep the defaults then.
    if (from.kick_power_rate != 0) {
        M_kick_power_rate = rcg::nltohd(from.kick_power_rate);
    }
    if (from.foul_detect_probability != 0) {
        M_foul_detect_probability = rcg::nltohd(from.foul_detect_probability);
    }
    if (from.catchable_area_l_stretch != 0) {
        M_catchable_area_l_stretch = rcg::nltohd(from.catchable_area_l_stretch);
    }
    // Runs after every field is set, so a log type gets the same derived values as a message type.
    initAdditionalParams();
}

// A stretch of 1.0 makes d zero in initAdditionalParams, so the reliable and the maximal catch
// distances come out equal.
void PlayerType::setDefault()
{
    const ServerParam& SP = ServerParam::i();
    M_player_speed_max = SP.defaultPlayerSpeedMax();
    M_stamina_inc_max = SP.defaultStaminaIncMax();
    M_player_decay = SP.defaultPlayerDecay();
    M_inertia_moment = SP.defaultInertiaMoment();
    M_dash_power_rate = SP.defaultDashPowerRate();
    M_player_size = SP.defaultPlayerSize();
    M_kickable_margin = SP.defaultKickableMargin();
    M_kick_rand = SP.defaultKickRand();
    M_extra_stamina = SP.defaultExtraStamina();
    M_effort_max = SP.effortInit();
    M_effort_min = SP.defaultEffortMin();
    M_kick_power_rate = SP.kickPowerRate();
    M_foul_detect_probability = SP.foulDetectProbability();
    M_catchable_area_l_stretch = 1.0;
}

bool PlayerType::parseV8(const char* msg)
{
    NamedReader reader(msg);
    std::string key;
    int id = Hetero_Unknown;
    // The head looks like "(player_type (id 3)"; the word before the number is read but not
    // compared, and a negative id such as -2 fails the read.
    const bool head_ok = reader.open() && reader.keyword("player_type") && reader.open()
        && reader.word(key) && reader.readInt(id) && reader.close() && id >= 0;
    if (!head_ok) {
        std::cerr << "PlayerType id read error. " << msg << std::endl;
        return false;
    }
    M_id = id;

    // Each accepted name points at its member, so pairs may arrive in any order, a repeated name
    // overwrites the earlier value, and names not listed stop the parse.
    struct Field {
        const char* name;
        double* value;
    };
    const Field fields[] = {
        {"player_speed_max", &M_player_speed_max},
        {"stamina_inc_max", &M_stamina_inc_max},
        {"player_decay", &M_player_decay},
        {"inertia_moment", &M_inertia_moment},
        {"dash_power_rate", &M_dash_power_rate},
        {"player_size", &M_player_size},
        {"kickable_margin", &M_kickable_margin},
        {"kick_rand", &M_kick_rand},
        {"extra_stamina", &M_extra_stamina},
        {"effort_max", &M_effort_max},
        {"effort_min", &M_effort_min},
        {"kick_power_rate", &M_kick_power_rate},
        {"foul_detect_probability", &M_foul_detect_probability},
        {"catchable_area_l_stretch", &M_catchable_area_l_stretch},
    };

    // Because close() skipped the blanks, the cursor rests on the next "(" or the ")" that closes
    // the whole message; nothing after that ")" is read.
    while (*reader.pos() != '\0' && *reader.pos() != ')') {
        const char* pair_begin = reader.pos();
        std::string name;
        double value = 0.0;
        if (!(reader.open() && reader.word(name) && reader.readDouble(value) && reader.close())) {
            std::cerr << "PlayerType parameter read error: " << pair_begin << std::endl;
            return false;
        }
        bool known = false;
        for (const Field& field : fields) {
            if (name == field.name) {
                *field.value = value;
                known = true;
                break;
            }
        }
        if (!known) {
            // Here the cursor already lies past the offending pair, so the printed text starts
            // after it.
            std::cerr << "player_type: param name error " << reader.pos() << std::endl;
            return false;
        }
    }
    return true;
}

// After one token is skipped, the id and eleven values follow in a fixed order; kick_power_rate,
// foul_detect_probability and the catch stretch keep their defaults.
bool PlayerType::parseV7(const char* msg)
{
    PositionalReader reader(msg);
    reader.skipToken();
    if (!reader.readInt(M_id)) {
        return false;
    }
    for (double* value : {&M_player_speed_max, &M_stamina_inc_max, &M_player_decay,
                          &M_inertia_moment, &M_dash_power_rate, &M_player_size,
                          &M_kickable_margin, &M_kick_rand, &M_extra_stamina, &M_effort_max,
                          &M_effort_min}) {
        if (!reader.readDouble(*value)) {
            return false;
        }
    }
    return true;
}

void PlayerType::initAdditionalParams()
{
    const ServerParam& SP = ServerParam::i();
    // The stretch moves the catch area's length to L - d for a sure catch and to L + d at the
    // farthest: with L 2 and stretch 1.25, d is 0.5, giving lengths 1.5 and 2.5, each combined
    // with half the width by Pythagoras.
    const double L = SP.catchAreaLength();
    const double half_w = SP.catchAreaWidth() * 0.5;

    M_kickable_area = M_player_size + M_kickable_margin + SP.ballSize();

    const double d = L * (M_catchable_area_l_stretch - 1.0);
    M_reliable_catchable_dist = std::sqrt(std::pow(L - d, 2) + half_w * half_w);
    M_max_catchable_dist = std::sqrt(std::pow(L + d, 2) + half_w * half_w);

    const double full_accel = SP.maxDashPower() * M_dash_power_rate * M_effort_max;
    // Without decay the speed only grows: the limit is the terminal speed.
    M_real_speed_max = M_player_decay < 1.0 ? full_accel / (1.0 - M_player_decay)
                                            : M_player_speed_max;
    M_real_speed_max = std::min(M_real_speed_max, M_player_speed_max);
    M_player_speed_max2 = M_player_speed_max * M_player_speed_max;
    M_real_speed_max2 = M_real_speed_max * M_real_speed_max;

    // Distances of full dashes from standstill, until the stamina runs out.
    StaminaModel stamina_model;
    stamina_model.init(*this);
    // It stays -1 when the speed never comes within 0.01 of the real maximum before the stamina
    // runs out or the 50 entries are used.
    M_cycles_to_reach_max_speed = -1;
    M_dash_distance_table.clear();
    M_dash_distance_table.reserve(MAX_DASH_TABLE_SIZE);

    double speed = 0.0;
    double accel = full_accel;
    double dash_power = SP.maxDashPower();
    double reach_dist = 0.0;
    for (int counter = 1; counter <= MAX_DASH_TABLE_SIZE; ++counter) {
        // Example: at speed 0.9 with accel 0.3 and a limit of 1.0, accel becomes 0.1 and the power
        // just what that needs at the current effort, so the stamina simulation is charged only
        // for it.
        if (speed + accel > M_player_speed_max) {
            // The reduced acceleration and power carry over to the following dashes.
            accel = M_player_speed_max - speed;
            const double rate = M_dash_power_rate * stamina_model.effort();
            dash_power = rate > 0.0 ? std::min(SP.maxDashPower(), accel / rate)
                                    : SP.maxDashPower();
        }
        speed += accel;
        // The distance grows by the speed after the dash, so entry k - 1 holds the distance after
        // k dashes.
        reach_dist += speed;
        M_dash_distance_table.push_back(reach_dist);

        if (M_cycles_to_reach_max_speed < 0 && speed >= M_real_speed_max - 0.01) {
            M_cycles_to_reach_max_speed = counter;
        }

        stamina_model.simulateDash(*this, dash_power);
        // The entry for the dash that used up the stamina is already stored, so the table ends
        // with that dash; the decay is applied only between dashes.
        if (stamina_model.stamina() <= 0.0) {
            break;
        }
        speed *= M_player_decay;
    }
}

double PlayerType::reliableCatchableDist() const
{
    // A reliable distance exists only when the server's catch probability is 1 or more.
    return ServerParam::i().catchProbability() < 1.0 ? 0.0 : M_reliable_catchable_dist;
}

double PlayerType::reliableCatchableDist(const double& prob) const
{
    if (prob > 1.0) {
        std::cerr << "internal error at PlayerType::reliableCatchableDist(): "
                  << "probability " << prob << " too big" << std::endl;
        return reliableCatchableDist();
    }
    if (prob < 0.0) {
        std::cerr << "internal error at PlayerType::reliableCatchableDist(): "
                  << "probability " << prob << " too small" << std::endl;
        return M_max_catchable_dist;
    }

    const ServerParam& SP = ServerParam::i();
    if (SP.catchProbability() <= 0.0) {
        return 0.0;
    }
    // q is the asked probability as a share of the server's; the length moves from L - d at q 1 to
    // L + d at q 0: with L 2, d 0.5 and q 0.5 it is 1.5 + 0.5 = 2.0.
    const double q = prob / SP.catchProbability();
    if (q > 1.0) {
        return 0.0;
    }
    const double L = SP.catchAreaLength();
    const double half_w = SP.catchAreaWidth() * 0.5;
    const double d = L * (M_catchable_area_l_stretch - 1.0);
    const double length = L - d + 2.0 * d * (1.0 - q);
    return std::sqrt(length * length + half_w * half_w);
}

double PlayerType::getCatchProbability(const double& dist) const
{
    const ServerParam& SP = ServerParam::i();
    if (dist < 0.0) {
        std::cerr << "internal error at PlayerType::getCatchProbability(dist): "
                  << "negative distance " << dist << std::endl;
    }
    // A negative distance is still answered here, since the reliable distance is a square root and
    // never below 0.
    if (dist <= M_reliable_catchable_dist) {
        return SP.catchProbability();
    }
    if (dist > M_max_catchable_dist) {
        return 0.0;
    }
    // Here reliable < dist <= max, so the band has a width (d != 0).
    const double L = SP.catchAreaLength();
    const double half_w = SP.catchAreaWidth() * 0.5;
    const double d = L * (M_catchable_area_l_stretch - 1.0);
    // x is the distance's component along the catch area's length; being above the reliable
    // distance, dist exceeds half_w, so the max only absorbs rounding.
    const double x = std::sqrt(std::max(0.0, dist * dist - half_w * half_w));
    // The linear fall from the reliable length to the maximal one: with L 2, d 0.5 and x 2.0, the
    // factor is 1 - 0.5 / 1.0 = 0.5.
    return SP.catchProbability() * (1.0 - (x - (L - d)) / (2.0 * d));
}

// Passes this type's kick power rate, size and margin together with the server's ball size.
double PlayerType::kickRate(const double& ball_dist, const double& dir_diff) const
{
    return kick_rate(ball_dist, dir_diff, M_kick_power_rate, ServerParam::i().ballSize(),
                     M_player_size, M_kickable_margin);
}

double PlayerType::dashRate(const double& effort, const double& rel_dir) const
{
    return effort * M_dash_power_rate * ServerParam::i().dashDirRate(rel_dir);
}

// Holding a speed needs an acceleration equal to the speed lost to decay: a limit of 1.0 at decay
// 0.4 loses 0.6, which at rate 0.006 takes power 100.
double PlayerType::getDashPowerToKeepMaxSpeed(const double& effort) const
{
    const double max_power = ServerParam::i().maxDashPower();
    const double rate = effort * M_dash_power_rate;
    if (rate <= 0.0) {
        return max_power;
    }
    return std::min(max_power, (1.0 - M_player_decay) * M_player_speed_max / rate);
}

// Not capped, so a speed past what max_dash_power can hold gives a power above it, and a negative
// speed gives a negative power.
double PlayerType::getDashPowerToKeepSpeed(const double& speed, const double& effort) const
{
    const double rate = M_dash_power_rate * effort;
    if (rate <= 0.0) {
        return ServerParam::i().maxDashPower();
    }
    return speed * (1.0 - M_player_decay) / rate;
}

// Compares the dash's acceleration with the speed decay removes at the limit; a backward dash
// counts by its magnitude.
bool PlayerType::canOverSpeedMax(const double& effort, const double& dash_power) const
{
    return std::fabs(dash_power) * M_dash_power_rate * effort
        > M_player_speed_max * (1.0 - M_player_decay);
}

double PlayerType::effectiveTurn(const double& moment, const double& speed) const
{
    return effective_turn(moment, speed, M_inertia_moment);
}

Vector2D PlayerType::inertiaPoint(const Vector2D& pos, const Vector2D& vel, const int n) const
{
    return inertia_n_step_point(pos, vel, n, M_player_decay);
}

Vector2D PlayerType::inertiaTravel(const Vector2D& vel, const int n) const
{
    return inertia_n_step_travel(vel, n, M_player_decay);
}

Vector2D PlayerType::inertiaFinalPoint(const Vector2D& pos, const Vector2D& vel) const
{
    return inertia_final_point(pos, vel, M_player_decay);
}

// With vel turned into the accel's frame (x along it, y across), the new squared speed is (x +
// a)^2 + y^2; setting it to the squared limit gives a = sqrt(limit^2 - y^2) - x.
bool PlayerType::normalizeAccel(const Vector2D& vel, const AngleDeg& accel_angle,
                                double* accel_mag) const
{
    if (!accel_mag) {
        return false;
    }
    const Vector2D next = vel + Vector2D::polar2vector(*accel_mag, accel_angle);
    // The 0.0001 margin on the squared speed leaves accelerations that only just reach the limit
    // unchanged.
    if (next.r2() <= M_player_speed_max2 + 0.0001) {
        return false;
    }
    const Vector2D rel = vel.rotatedVector(-accel_angle.degree());
    const double rest = M_player_speed_max2 - rel.y * rel.y;
    if (rest < 0.0) {
        return false;
    }
    *accel_mag = std::sqrt(rest) - rel.x;
    return true;
}

bool PlayerType::normalizeAccel(const Vector2D& vel, Vector2D* accel) const
{
    if (!accel) {
        return false;
    }
    double accel_mag = accel->r();
    // The magnitude and direction are split so the scalar overload can shorten the length along
    // the same direction.
    const AngleDeg accel_angle = accel->th();
    if (!normalizeAccel(vel, accel_angle, &accel_mag)) {
        return false;
    }
    if (accel->r() >= 1.0e-6) {
        accel->setLength(accel_mag);
    }
    return true;
}

int PlayerType::cyclesToReachDistance(const double& dist) const
{
    if (dist <= 0.001) {
        return 0;
    }
    // The 0.001 tolerance lets a distance a hair beyond a table entry count as reached by that
    // entry's dash.
    const double target = dist - 0.001;
    // The first entry not below the target, searched both ways from where full speed all the
    // way would put it, which is a few entries off at most.
    const int size = static_cast<int>(M_dash_distance_table.size());
    const double* table = M_dash_distance_table.data();
    // The self-comparison is false only for NaN.
    if (size > 0 && target == target) {
        const double guess = M_real_speed_max > 0.0 ? target / M_real_speed_max : 0.0;
        // Example: table 0.6, 1.56, 2.5, real maximum 1.0 and dist 2.0 give target 1.999 and a
        // guess of 1; the upward walk stops at index 2, so the answer is 3 dashes.
        int i = guess < size ? static_cast<int>(guess) : size;  // not below 0: target > 0
        while (i > 0 && table[i - 1] >= target) {
            --i;
        }
        while (i < size && table[i] < target) {
            ++i;
        }
        if (i < size) {
            return i + 1;
        }
    } else if (size > 0) {
        return 1;  // no number compares below the table
    }
    // Past the table, whole cycles at the real maximum follow: with the table above, dist 4.0
    // gives ceil(1.499) = 2 more, 5 in total.
    const double last = M_dash_distance_table.empty() ? 0.0 : M_dash_distance_table.back();
    if (M_real_speed_max <= 0.0) {
        return MAX_CYCLE_COUNT;
    }
    const double extra = std::ceil((target - last) / M_real_speed_max);
    const double total = static_cast<double>(M_dash_distance_table.size()) + extra;
    return clamp_to_int(total, 0, MAX_CYCLE_COUNT, MAX_CYCLE_COUNT);
}

int PlayerType::cyclesToReachMaxSpeed(const double& dash_power) const
{
    const double accel = std::fabs(dash_power) * M_dash_power_rate * M_effort_max;
    // Written as a negation so that a NaN acceleration also gives -1.
    if (!(accel > 0.0)) {
        return -1;
    }
    if (M_player_decay <= 0.0) {
        return 1;
    }
    if (M_player_decay >= 1.0) {
        // No decay: the speed grows by accel each dash up to the speed limit.
        const double n = std::ceil((M_player_speed_max - 0.01) / accel);
        return clamp_to_int(n, 0, MAX_CYCLE_COUNT, MAX_CYCLE_COUNT);
    }
    const double top = std::min(accel / (1.0 - M_player_decay), M_player_speed_max);
    // After n dashes the speed is accel (1 - decay^n) / (1 - decay); solving for top - 0.01 with
    // accel 0.6, decay 0.4 and top 1.0 gives ln 0.01 / ln 0.4, about 5.03, so 6.
    const double n = std::ceil(std::log(1.0 - (1.0 - M_player_decay) * (top - 0.01) / accel)
                               / std::log(M_player_decay));
    // Absurd type values can give counts far outside the int range; NaN counts as never.
    return clamp_to_int(n, -MAX_CYCLE_COUNT, MAX_CYCLE_COUNT, MAX_CYCLE_COUNT);
}

int PlayerType::getMaxDashCyclesSavingRecovery(const double& dash_power, const double& stamina,
                                               const double& recovery) const
{
    const ServerParam& SP = ServerParam::i();
    // A backward dash costs twice its magnitude: power -50 costs 100.
    const double cost = dash_power > 0.0 ? dash_power : -2.0 * dash_power;
    // What the first dash leaves above the threshold, with one unit spare: stamina 4000, a
    // threshold of 2000 and cost 100 give 1899.
    const double available = stamina - SP.recoverDecThrValue() - 1.0 - cost;
    if (available < 0.0) {
        return 0;
    }
    const double loss = cost - M_stamina_inc_max * recovery;
    if (loss <= 0.0) {
        return MAX_CYCLE_COUNT;
    }
    // With stamina_inc_max 45 at recovery 1 the loss is 55, so 1899 / 55 gives 34 dashes; a NaN
    // count yields 0.
    const double n = std::floor(available / loss);
    return clamp_to_int(n, 0, MAX_CYCLE_COUNT, 0);
}

// Only the first eleven values are written; the kick power rate, foul probability and catch
// stretch are left out.
std::ostream& PlayerType::print(std::ostream& os) const
{
    os << "player_type id : " << M_id
       << "\n  player_speed_max : " << M_player_speed_max
       << "\n  stamina_inc_max :  " << M_stamina_inc_max
       << "\n  player_decay : " << M_player_decay
       << "\n  inertia_moment : " << M_inertia_moment
       << "\n  dash_power_rate : " << M_dash_power_rate
       << "\n  player_size : " << M_player_size
       << "\n  kickable_margin : " << M_kickable_margin
       << "\n  kick_rand : " << M_kick_rand
       << "\n  extra_stamina : " << M_extra_stamina
       << "\n  effort_max : " << M_effort_max
       << "\n  effort_min : " << M_effort_min << "\n";
    return os;
}

std::string PlayerType::toStr() const
{
    std::ostringstream os;
    // Writes the named form parseV8 reads, with "id" as the head word; the values carry the
    // stream's default six significant digits.
    os << "(player_type (id " << M_id << ')'
       << "(player_speed_max " << M_player_speed_max << ')'
       << "(stamina_inc_max " << M_stamina_inc_max << ')'
       << "(player_decay " << M_player_decay << ')'
       << "(inertia_moment " << M_inertia_moment << ')'
       << "(dash_power_rate " << M_dash_power_rate << ')'
       << "(player_size " << M_player_size << ')'
       << "(kickable_margin " << M_kickable_margin << ')'
       << "(kick_rand " << M_kick_rand << ')'
       << "(extra_stamina " << M_extra_stamina << ')'
       << "(effort_max " << M_effort_max << ')'
       << "(effort_min " << M_effort_min << ')'
       << "(kick_power_rate " << M_kick_power_rate << ')'
       << "(foul_detect_probability " << M_foul_detect_probability << ')'
       << "(catchable_area_l_stretch " << M_catchable_area_l_stretch << ')' << ')';
    return os.str();
}

// The counterpart of the record constructor: the id and all 14 values are converted with the rcg
// helpers.
void PlayerType::convertTo(rcg::player_type_t& to) const
{
    to.id = rcg::hitons(M_id);
    to.player_speed_max = rcg::hdtonl(M_player_speed_max);
    to.stamina_inc_max = rcg::hdtonl(M_stamina_inc_max);
    to.player_decay = rcg::hdtonl(M_player_decay);
    to.inertia_moment = rcg::hdtonl(M_inertia_moment);
    to.dash_power_rate = rcg::hdtonl(M_dash_power_rate);
    to.player_size = rcg::hdtonl(M_player_size);
    to.kickable_margin = rcg::hdtonl(M_kickable_margin);
    to.kick_rand = rcg::hdtonl(M_kick_rand);
    to.extra_stamina = rcg::hdtonl(M_extra_stamina);
    to.effort_max = rcg::hdtonl(M_effort_max);
    to.effort_min = rcg::hdtonl(M_effort_min);
    to.kick_power_rate = rcg::hdtonl(M_kick_power_rate);
    to.foul_detect_probability = rcg::hdtonl(M_foul_detect_probability);
    to.catchable_area_l_stretch = rcg::hdtonl(M_catchable_area_l_stretch);
}

}  // namespace vorn
