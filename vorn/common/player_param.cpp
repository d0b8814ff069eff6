/*
 * Holds the heterogeneous-player parameter set and moves it between three forms: the server's text
 * message, the option map used for named reading and printing, and the binary game-log record. A
 * PlayerParam starts with its defaults and then registers the address of every value with its
 * ParamMap, so named parsing and toStr() act on the members directly. parse() picks named pairs or
 * the positional form by protocol version, and convertTo() and convertFrom() map each member to
 * its record field one by one with byte-order conversion.
 */
#include <vorn/common/player_param.h>

#include <vorn/common/positional_reader.h>

#include <vorn/param/param_map.h>
#include <vorn/param/rcss_param_parser.h>

#include <arpa/inet.h>

#include <cstdint>

namespace vorn {

namespace {

// Gives the network-order form of the 32-bit random seed. The cast to unsigned keeps the bit
// pattern, so -1 becomes 0xFFFFFFFF, which reads the same in either byte order.
rcg::Int32 int_to_net32(int value)
{
    return static_cast<rcg::Int32>(htonl(static_cast<std::uint32_t>(value)));
}

// Undoes int_to_net32: 0xFFFFFFFF from a record comes back as -1.
int net32_to_int(rcg::Int32 value)
{
    return static_cast<std::int32_t>(ntohl(static_cast<std::uint32_t>(value)));
}

}  // namespace

// M_param_map is the first declared member, so it exists before createMap() registers addresses in
// it. The defaults are set first, so every registered value already holds a defined value.
PlayerParam::PlayerParam() : M_param_map(new ParamMap("player_param"))
{
    setDefaultParam();
    createMap();
}

PlayerParam::~PlayerParam() = default;

// The function-local static is built on the first call, and C++11 and later guarantee that this
// first build happens once, even with several threads.
PlayerParam& PlayerParam::instance()
{
    static PlayerParam s_instance;
    return s_instance;
}

// Only assigns values. The entries in M_param_map are addresses of these members and stay valid,
// so no new createMap() call is needed after a reset.
void PlayerParam::setDefaultParam()
{
    M_player_types = DEFAULT_PLAYER_TYPES;
    M_subs_max = DEFAULT_SUBS_MAX;
    M_pt_max = DEFAULT_PT_MAX;
    M_allow_mult_default_type = DEFAULT_ALLOW_MULT_DEFAULT_TYPE;
    M_player_speed_max_delta_min = DEFAULT_PLAYER_SPEED_MAX_DELTA_MIN;
    M_player_speed_max_delta_max = DEFAULT_PLAYER_SPEED_MAX_DELTA_MAX;
    M_stamina_inc_max_delta_factor = DEFAULT_STAMINA_INC_MAX_DELTA_FACTOR;
    M_player_decay_delta_min = DEFAULT_PLAYER_DECAY_DELTA_MIN;
    M_player_decay_delta_max = DEFAULT_PLAYER_DECAY_DELTA_MAX;
    M_inertia_moment_delta_factor = DEFAULT_INERTIA_MOMENT_DELTA_FACTOR;
    M_dash_power_rate_delta_min = DEFAULT_DASH_POWER_RATE_DELTA_MIN;
    M_dash_power_rate_delta_max = DEFAULT_DASH_POWER_RATE_DELTA_MAX;
    M_player_size_delta_factor = DEFAULT_PLAYER_SIZE_DELTA_FACTOR;
    M_kickable_margin_delta_min = DEFAULT_KICKABLE_MARGIN_DELTA_MIN;
    M_kickable_margin_delta_max = DEFAULT_KICKABLE_MARGIN_DELTA_MAX;
    M_kick_rand_delta_factor = DEFAULT_KICK_RAND_DELTA_FACTOR;
    M_extra_stamina_delta_min = DEFAULT_EXTRA_STAMINA_DELTA_MIN;
    M_extra_stamina_delta_max = DEFAULT_EXTRA_STAMINA_DELTA_MAX;
    M_effort_max_delta_factor = DEFAULT_EFFORT_MAX_DELTA_FACTOR;
    M_effort_min_delta_factor = DEFAULT_EFFORT_MIN_DELTA_FACTOR;
    M_random_seed = DEFAULT_RANDOM_SEED;
    M_new_dash_power_rate_delta_min = DEFAULT_NEW_DASH_POWER_RATE_DELTA_MIN;
    M_new_dash_power_rate_delta_max = DEFAULT_NEW_DASH_POWER_RATE_DELTA_MAX;
    M_new_stamina_inc_max_delta_factor = DEFAULT_NEW_STAMINA_INC_MAX_DELTA_FACTOR;
    M_kick_power_rate_delta_min = DEFAULT_KICK_POWER_RATE_DELTA_MIN;
    M_kick_power_rate_delta_max = DEFAULT_KICK_POWER_RATE_DELTA_MAX;
    M_foul_detect_probability_delta_factor = DEFAULT_FOUL_DETECT_PROBABILITY_DELTA_FACTOR;
    M_catchable_area_l_stretch_min = DEFAULT_CATCHABLE_AREA_L_STRETCH_MIN;
    M_catchable_area_l_stretch_max = DEFAULT_CATCHABLE_AREA_L_STRETCH_MAX;
}

// The names must match those in the server message. parse() from version 8 finds each value by its
// name here and toStr() prints it, so a misspelled or renamed entry stops that value from being
// read.
void PlayerParam::createMap()
{
    M_param_map->add()
        ("player_types", "", &M_player_types, "")
        ("subs_max", "", &M_subs_max, "")
        ("pt_max", "", &M_pt_max, "")
        ("allow_mult_default_type", "", &M_allow_mult_default_type, "")
        ("player_speed_max_delta_min", "", &M_player_speed_max_delta_min, "")
        ("player_speed_max_delta_max", "", &M_player_speed_max_delta_max, "")
        ("stamina_inc_max_delta_factor", "", &M_stamina_inc_max_delta_factor, "")
        ("player_decay_delta_min", "", &M_player_decay_delta_min, "")
        ("player_decay_delta_max", "", &M_player_decay_delta_max, "")
        ("inertia_moment_delta_factor", "", &M_inertia_moment_delta_factor, "")
        ("dash_power_rate_delta_min", "", &M_dash_power_rate_delta_min, "")
        ("dash_power_rate_delta_max", "", &M_dash_power_rate_delta_max, "")
        ("player_size_delta_factor", "", &M_player_size_delta_factor, "")
        ("kickable_margin_delta_min", "", &M_kickable_margin_delta_min, "")
        ("kickable_margin_delta_max", "", &M_kickable_margin_delta_max, "")
        ("kick_rand_delta_factor", "", &M_kick_rand_delta_factor, "")
        ("extra_stamina_delta_min", "", &M_extra_stamina_delta_min, "")
        ("extra_stamina_delta_max", "", &M_extra_stamina_delta_max, "")
        ("effort_max_delta_factor", "", &M_effort_max_delta_factor, "")
        ("effort_min_delta_factor", "", &M_effort_min_delta_factor, "")
        ("random_seed", "", &M_random_seed, "")
        ("new_dash_power_rate_delta_min", "", &M_new_dash_power_rate_delta_min, "")
        ("new_dash_power_rate_delta_max", "", &M_new_dash_power_rate_delta_max, "")
        ("new_stamina_inc_max_delta_factor", "", &M_new_stamina_inc_max_delta_factor, "")
        ("kick_power_rate_delta_min", "", &M_kick_power_rate_delta_min, "")
        ("kick_power_rate_delta_max", "", &M_kick_power_rate_delta_max, "")
        ("foul_detect_probability_delta_factor", "", &M_foul_detect_probability_delta_factor, "")
        ("catchable_area_l_stretch_min", "", &M_catchable_area_l_stretch_min, "")
        ("catchable_area_l_stretch_max", "", &M_catchable_area_l_stretch_max, "");
}

bool PlayerParam::parse(const char* msg, const double& version)
{
    // A null message is refused before either reader sees the text.
    if (!msg) {
        return false;
    }
    // The split is on the protocol version: 8.0 and above give named pairs, while anything lower,
    // such as 7.0, takes the positional path.
    if (version >= 8.0) {
        RCSSParamParser parser(msg);
        return parser.parse(*M_param_map);
    }
    return parseV7(msg);
}

bool PlayerParam::parseV7(const char* msg)
{
    // skipToken() drops the first token of the text before any value is read.
    PositionalReader reader(msg);
    reader.skipToken();

    // The positional form has no names, so the order of these lists is the order of the values in
    // the text: three integers, then sixteen doubles. allow_mult_default_type, random_seed and
    // every value from new_dash_power_rate_delta_min on are not in this form and keep what they
    // held.
    for (int* value : {&M_player_types, &M_subs_max, &M_pt_max}) {
        if (!reader.readInt(*value)) {
            // Returning here leaves the values read before the failing one at their new values.
            return false;
        }
    }
    for (double* value : {&M_player_speed_max_delta_min, &M_player_speed_max_delta_max,
                          &M_stamina_inc_max_delta_factor, &M_player_decay_delta_min,
                          &M_player_decay_delta_max, &M_inertia_moment_delta_factor,
                          &M_dash_power_rate_delta_min, &M_dash_power_rate_delta_max,
                          &M_player_size_delta_factor, &M_kickable_margin_delta_min,
                          &M_kickable_margin_delta_max, &M_kick_rand_delta_factor,
                          &M_extra_stamina_delta_min, &M_extra_stamina_delta_max,
                          &M_effort_max_delta_factor, &M_effort_min_delta_factor}) {
        if (!reader.readDouble(*value)) {
            return false;
        }
    }
    // A last value cut off by the end of the text (no closing parenthesis) is a failure.
    return !reader.atEnd();
}

// Built from M_param_map, so every value registered in createMap() appears, and a value left out
// of createMap() never does.
std::string PlayerParam::toStr() const
{
    return to_rcss_param_message("player_param", *M_param_map);
}

// Integers, doubles and the flag each go through their matching rcg conversion, and random_seed
// goes through the local helper. M_subs_max goes to the record field substitute_max.
void PlayerParam::convertTo(rcg::player_params_t& to) const
{
    to.player_types = rcg::hitons(M_player_types);
    to.substitute_max = rcg::hitons(M_subs_max);
    to.pt_max = rcg::hitons(M_pt_max);
    to.player_speed_max_delta_min = rcg::hdtonl(M_player_speed_max_delta_min);
    to.player_speed_max_delta_max = rcg::hdtonl(M_player_speed_max_delta_max);
    to.stamina_inc_max_delta_factor = rcg::hdtonl(M_stamina_inc_max_delta_factor);
    to.player_decay_delta_min = rcg::hdtonl(M_player_decay_delta_min);
    to.player_decay_delta_max = rcg::hdtonl(M_player_decay_delta_max);
    to.inertia_moment_delta_factor = rcg::hdtonl(M_inertia_moment_delta_factor);
    to.dash_power_rate_delta_min = rcg::hdtonl(M_dash_power_rate_delta_min);
    to.dash_power_rate_delta_max = rcg::hdtonl(M_dash_power_rate_delta_max);
    to.player_size_delta_factor = rcg::hdtonl(M_player_size_delta_factor);
    to.kickable_margin_delta_min = rcg::hdtonl(M_kickable_margin_delta_min);
    to.kickable_margin_delta_max = rcg::hdtonl(M_kickable_margin_delta_max);
    to.kick_rand_delta_factor = rcg::hdtonl(M_kick_rand_delta_factor);
    to.extra_stamina_delta_min = rcg::hdtonl(M_extra_stamina_delta_min);
    to.extra_stamina_delta_max = rcg::hdtonl(M_extra_stamina_delta_max);
    to.effort_max_delta_factor = rcg::hdtonl(M_effort_max_delta_factor);
    to.effort_min_delta_factor = rcg::hdtonl(M_effort_min_delta_factor);
    // The seed alone is converted with htonl through int_to_net32 rather than an rcg helper.
    to.random_seed = int_to_net32(M_random_seed);
    to.new_dash_power_rate_delta_min = rcg::hdtonl(M_new_dash_power_rate_delta_min);
    to.new_dash_power_rate_delta_max = rcg::hdtonl(M_new_dash_power_rate_delta_max);
    to.new_stamina_inc_max_delta_factor = rcg::hdtonl(M_new_stamina_inc_max_delta_factor);
    to.kick_power_rate_delta_min = rcg::hdtonl(M_kick_power_rate_delta_min);
    to.kick_power_rate_delta_max = rcg::hdtonl(M_kick_power_rate_delta_max);
    to.foul_detect_probability_delta_factor
        = rcg::hdtonl(M_foul_detect_probability_delta_factor);
    to.catchable_area_l_stretch_min = rcg::hdtonl(M_catchable_area_l_stretch_min);
    to.catchable_area_l_stretch_max = rcg::hdtonl(M_catchable_area_l_stretch_max);
    to.allow_mult_default_type = rcg::hbtons(M_allow_mult_default_type);
}

// Mirrors convertTo(): each record field is turned back into host order with the inverse helper
// and written to its member, with no range check on any value.
void PlayerParam::convertFrom(const rcg::player_params_t& from)
{
    M_player_types = rcg::nstohi(from.player_types);
    M_subs_max = rcg::nstohi(from.substitute_max);
    M_pt_max = rcg::nstohi(from.pt_max);
    M_player_speed_max_delta_min = rcg::nltohd(from.player_speed_max_delta_min);
    M_player_speed_max_delta_max = rcg::nltohd(from.player_speed_max_delta_max);
    M_stamina_inc_max_delta_factor = rcg::nltohd(from.stamina_inc_max_delta_factor);
    M_player_decay_delta_min = rcg::nltohd(from.player_decay_delta_min);
    M_player_decay_delta_max = rcg::nltohd(from.player_decay_delta_max);
    M_inertia_moment_delta_factor = rcg::nltohd(from.inertia_moment_delta_factor);
    M_dash_power_rate_delta_min = rcg::nltohd(from.dash_power_rate_delta_min);
    M_dash_power_rate_delta_max = rcg::nltohd(from.dash_power_rate_delta_max);
    M_player_size_delta_factor = rcg::nltohd(from.player_size_delta_factor);
    M_kickable_margin_delta_min = rcg::nltohd(from.kickable_margin_delta_min);
    M_kickable_margin_delta_max = rcg::nltohd(from.kickable_margin_delta_max);
    M_kick_rand_delta_factor = rcg::nltohd(from.kick_rand_delta_factor);
    M_extra_stamina_delta_min = rcg::nltohd(from.extra_stamina_delta_min);
    M_extra_stamina_delta_max = rcg::nltohd(from.extra_stamina_delta_max);
    M_effort_max_delta_factor = rcg::nltohd(from.effort_max_delta_factor);
    M_effort_min_delta_factor = rcg::nltohd(from.effort_min_delta_factor);
    // Uses net32_to_int, so a seed of -1 written by convertTo() reads back as -1.
    M_random_seed = net32_to_int(from.random_seed);
    M_new_dash_power_rate_delta_min = rcg::nltohd(from.new_dash_power_rate_delta_min);
    M_new_dash_power_rate_delta_max = rcg::nltohd(from.new_dash_power_rate_delta_max);
    M_new_stamina_inc_max_delta_factor = rcg::nltohd(from.new_stamina_inc_max_delta_factor);
    M_kick_power_rate_delta_min = rcg::nltohd(from.kick_power_rate_delta_min);
    M_kick_power_rate_delta_max = rcg::nltohd(from.kick_power_rate_delta_max);
    M_foul_detect_probability_delta_factor
        = rcg::nltohd(from.foul_detect_probability_delta_factor);
    M_catchable_area_l_stretch_min = rcg::nltohd(from.catchable_area_l_stretch_min);
    M_catchable_area_l_stretch_max = rcg::nltohd(from.catchable_area_l_stretch_max);
    M_allow_mult_default_type = rcg::nstohb(from.allow_mult_default_type);
}

}  // namespace vorn
