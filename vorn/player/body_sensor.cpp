/*
 * Decodes the server's sense_body message into the agent's body state. parse1 walks the fields by
 * position, stepping from "(" to the blank after each label without checking the label, and then
 * replaces out-of-range reals with NaN. parse2 matches whole literal patterns, trying the newest
 * format first and falling back to older ones. The protocol version decides which fields are read;
 * fields that are not read keep their previous values. parseCollision and parseFoul handle the
 * collision and foul fields. Failures write a line on std::cerr and never throw.
 */
#include <vorn/player/body_sensor.h>

#include <vorn/player/sensor_limits.h>
#include <vorn/util/text_scan.h>

#include <cstring>
#include <iostream>
#include <limits>
#include <string>

namespace vorn {

namespace {

// One field step: to the next "(" and then to the blank after it; both stop at the end.
const char* step(const char* p)
{
    // For example, from before "(stamina 4000 1)" this lands on the blank after "(stamina", where
    // the number reading starts.
    return scan::find(scan::find(p, '('), ' ');
}

// A small scanf-like matcher over a zero-terminated text, for the whole-message patterns.
// Every conversion stores its value as soon as it succeeds, like sscanf.
class Matcher {
private:
    const char* M_p;

    // Skips blank, tab, newline and carriage return.
    void skipSpace()
    {
        while (*M_p == ' ' || *M_p == '\t' || *M_p == '\n' || *M_p == '\r') {
            ++M_p;
        }
    }

public:
    explicit Matcher(const char* text) : M_p(text) {}

    const char* position() const { return M_p; }

    // Literal text; a blank in it matches any amount of white space, including none.
    bool lit(const char* text)
    {
        // Because a blank matches no white space too, ") (kick " also matches ")(kick ". A failed
        // match leaves the position part-way through, which is why every attempt in parse2 builds
        // a new Matcher.
        for (; *text != '\0'; ++text) {
            if (*text == ' ') {
                skipSpace();
            } else if (*M_p == *text) {
                ++M_p;
            } else {
                return false;
            }
        }
        return true;
    }

    bool integer(int* v)
    {
        const char* end = M_p;
        const int value = scan::readInt(M_p, &end);
        // No characters consumed means no number. The target is left untouched and the position
        // stays where it was.
        if (end == M_p) {
            return false;
        }
        *v = value;
        M_p = end;
        return true;
    }

    bool real(double* v)
    {
        const char* end = M_p;
        const double value = scan::readDouble(M_p, &end);
        // Same rule as integer(): nothing is stored or consumed when no real is read.
        if (end == M_p) {
            return false;
        }
        *v = value;
        M_p = end;
        return true;
    }

    // At most 7 characters that are not white space, after skipping white space.
    bool word(std::string* v)
    {
        // This mirrors a %7s conversion; the rest of a longer word stays unread and the next
        // literal then fails.
        skipSpace();
        const char* begin = M_p;
        while (*M_p != '\0' && *M_p != ' ' && *M_p != '\t' && *M_p != '\n' && *M_p != '\r'
               && M_p - begin < 7) {
            ++M_p;
        }
        if (M_p == begin) {
            return false;
        }
        v->assign(begin, M_p);
        return true;
    }

    // At most 7 characters up to ")", without skipping white space.
    bool untilClose(std::string* v)
    {
        // This mirrors %7[^)]; it reads focus targets such as "l 7" or view widths such as
        // "normal".
        const char* begin = M_p;
        while (*M_p != '\0' && *M_p != ')' && M_p - begin < 7) {
            ++M_p;
        }
        if (M_p == begin) {
            return false;
        }
        v->assign(begin, M_p);
        return true;
    }
};

}  // namespace

// The stamina capacity starts at -1 and keeps that value until a version 13 message reports one.
BodySensor::BodySensor()
    : M_time(0, 0),
      M_view_quality(ViewQuality::HIGH),
      M_view_width(ViewWidth::NORMAL),
      M_stamina(4000.0),
      M_effort(1.0),
      M_stamina_capacity(-1.0),
      M_speed_mag(0.0),
      M_speed_dir_relative(0.0),
      M_neck_relative(0.0),
      M_kick_count(0),
      M_dash_count(0),
      M_turn_count(0),
      M_say_count(0),
      M_turn_neck_count(0),
      M_catch_count(0),
      M_move_count(0),
      M_change_view_count(0),
      M_arm_movable(0),
      M_arm_expires(0),
      M_pointto_dist(0.0),
      M_pointto_dir(0.0),
      M_pointto_count(0),
      M_attentionto_side(NEUTRAL),
      M_attentionto_unum(0),
      M_attentionto_count(0),
      M_tackle_expires(0),
      M_tackle_count(0),
      M_none_collided(false),
      M_ball_collided(false),
      M_player_collided(false),
      M_post_collided(false),
      M_charged_expires(0),
      M_card(NO_CARD)
{
}

void BodySensor::decodeViewQuality(const char c)
{
    // An unknown character keeps the previous quality.
    if (c == 'h') {
        M_view_quality = ViewQuality::HIGH;
    } else if (c == 'l') {
        M_view_quality = ViewQuality::LOW;
    } else {
        std::cerr << "sense_body: Unknown View Quality" << std::endl;
    }
}

void BodySensor::decodeViewWidth(const char c)
{
    // The second letter is used because "normal" and "narrow" share their first: 'i' for wide, 'o'
    // for normal, 'a' for narrow.
    if (c == 'i') {
        M_view_width = ViewWidth::WIDE;
    } else if (c == 'o') {
        M_view_width = ViewWidth::NORMAL;
    } else if (c == 'a') {
        M_view_width = ViewWidth::NARROW;
    } else {
        std::cerr << "sense_body: Unknown View Width" << std::endl;
    }
}

void BodySensor::parse1(const char* msg, const double& version, const GameTime& current)
{
    readByPosition(msg, version, current);
    refuseImpossibleValues();
}

void BodySensor::refuseImpossibleValues()
{
    // Only the real fields are checked; counts are kept as read. However many values fail, a
    // single warning line is written.
    bool refused = false;
    const auto check = [&refused](double& value, const bool ok) {
        if (!ok) {
            value = std::numeric_limits<double>::quiet_NaN();
            refused = true;
        }
    };
    check(M_stamina, SensorLimits::amount(M_stamina));
    check(M_effort, SensorLimits::amount(M_effort));
    check(M_stamina_capacity, SensorLimits::amount(M_stamina_capacity));
    check(M_speed_mag, SensorLimits::speed(M_speed_mag));
    check(M_speed_dir_relative, SensorLimits::angle(M_speed_dir_relative));
    check(M_neck_relative, SensorLimits::angle(M_neck_relative));
    check(M_pointto_dist, SensorLimits::distance(M_pointto_dist));
    check(M_pointto_dir, SensorLimits::angle(M_pointto_dir));
    if (refused) {
        std::cerr << "***WARNING*** sense_body " << M_time
                  << ": a value out of range is ignored" << std::endl;
    }
}

void BodySensor::readByPosition(const char* msg, const double& version, const GameTime& current)
{
    // The time is set even when the message is null.
    M_time = current;
    if (!msg) {
        msg = "";
    }

    // past the message's own "(" so that the first step enters (view_mode
    const char* p = scan::advance(msg, 1);

    // (view_mode high normal)
    p = step(p);
    // The quality word's first letter is 'h' or 'l'. The width word begins after the next blank
    // and is decoded by its second letter.
    const char* quality = scan::skipBlanks(p);
    decodeViewQuality(*quality);
    const char* width = scan::skipBlanks(scan::find(quality, ' '));
    decodeViewWidth(*scan::advance(width, 1));
    p = width;

    // (stamina S E [C])
    p = step(p);
    M_stamina = scan::readDouble(p, &p);
    M_effort = scan::readDouble(p, &p);
    // A message without the capacity leaves p on ")", so the capacity keeps its previous value.
    if (version >= 13.0 && *p != ')') {
        M_stamina_capacity = scan::readDouble(p, &p);
    }

    // (speed A [D])
    p = step(p);
    M_speed_mag = scan::readDouble(p, &p);
    // Versions before 6 send no speed direction, so the previous value stays.
    if (version >= 6.0) {
        M_speed_dir_relative = scan::readDouble(p, &p);
    }

    // (head_angle N)
    if (version >= 5.0) {
        // The step is skipped when there is no head_angle field, since stepping would otherwise
        // land inside the kick field and shift every following count.
        p = step(p);
        M_neck_relative = scan::readDouble(p, &p);
    }

    p = step(p);
    M_kick_count = scan::readInt(p, &p);
    p = step(p);
    M_dash_count = scan::readInt(p, &p);
    p = step(p);
    M_turn_count = scan::readInt(p, &p);
    p = step(p);
    M_say_count = scan::readInt(p, &p);
    // From here on, an early return leaves the newer fields at their previous values.
    if (version < 5.0) {
        return;
    }

    p = step(p);
    M_turn_neck_count = scan::readInt(p, &p);
    if (version < 7.0) {
        return;
    }

    p = step(p);
    M_catch_count = scan::readInt(p, &p);
    p = step(p);
    M_move_count = scan::readInt(p, &p);
    p = step(p);
    M_change_view_count = scan::readInt(p, &p);
    if (version < 8.0) {
        return;
    }

    // (arm (movable m) (expires x) (target d a) (count n))
    p = step(step(p));
    M_arm_movable = scan::readInt(p, &p);
    p = step(p);
    M_arm_expires = scan::readInt(p, &p);
    p = step(p);
    M_pointto_dist = scan::readDouble(p, &p);
    M_pointto_dir = scan::readDouble(p, &p);
    p = step(p);
    M_pointto_count = scan::readInt(p, &p);

    // (focus (target none | l 7) (count n))
    p = step(step(p));
    // "none" gives unum -1. For 'l' or 'r', the number after the side letter is read and passed
    // through checkedUnum, and only then does p move past it.
    const char* target = scan::skipBlanks(p);
    switch (*target) {
    case 'n':
        M_attentionto_side = NEUTRAL;
        M_attentionto_unum = -1;
        break;
    case 'l':
    case 'r': {
        M_attentionto_side = (*target == 'l') ? LEFT : RIGHT;
        const char* end = target + 1;
        M_attentionto_unum = scan::checkedUnum(scan::readInt(target + 1, &end));
        p = end;
        break;
    }
    default:
        std::cerr << "sense_body: focus ?? [" << target << std::endl;
        break;
    }
    p = step(p);
    M_attentionto_count = scan::readInt(p, &p);

    // (tackle (expires x) (count n))
    p = step(step(p));
    M_tackle_expires = scan::readInt(p, &p);
    p = step(p);
    M_tackle_count = scan::readInt(p, &p);
    if (version < 12.0) {
        return;
    }

    // Kept so that the foul field can still be searched when the collision tag is not found.
    const char* after_tackle = p;
    const char* next = nullptr;
    const bool collision_read = parseCollision(scan::find(p, '('), &next);
    if (version < 14.0) {
        return;
    }

    // When the collision was read, the search starts at the "(" after it. Otherwise it starts just
    // after the tackle counts.
    parseFoul(collision_read ? next : after_tackle, nullptr);
}

bool BodySensor::parseCollision(const char* msg, const char** next)
{
    if (!msg) {
        msg = "";
    }
    // Without the tag, the flags keep last cycle's values and false is returned.
    if (std::strncmp(msg, "(collision ", 11) != 0) {
        std::cerr << M_time << " sense_body. illegal collision tag [" << msg << "]" << std::endl;
        return false;
    }

    // The flags are cleared only after the tag has matched, so every flag reflects this message.
    M_none_collided = false;
    M_ball_collided = false;
    M_player_collided = false;
    M_post_collided = false;

    const char* p = scan::skipBlanks(msg + 11);
    if (std::strncmp(p, "none", 4) == 0) {
        M_none_collided = true;
        p += 4;
    } else {
        // Each item is "(name)", with an optional blank before it and a name of at most 15
        // characters; "(collision (ball) (player))" sets ball and player. The loop ends at ")" or
        // at the first malformed item.
        while (*p != ')' && *p != '\0') {
            // [blank] "(" name ")" blanks
            const char* q = (*p == ' ') ? p + 1 : p;
            if (*q != '(') {
                break;
            }
            ++q;
            const char* name = q;
            while (*q != '\0' && *q != '(' && *q != ')' && q - name < 15) {
                ++q;
            }
            // An empty name or a missing ")" ends the loop; the flags set so far stay.
            if (q == name || *q != ')') {
                break;
            }
            const std::string collided(name, q);
            p = scan::skipBlanks(q + 1);

            if (collided == "ball") {
                M_ball_collided = true;
            } else if (collided == "player") {
                M_player_collided = true;
            } else if (collided == "post") {
                M_post_collided = true;
            } else {
                std::cerr << M_time << " sense_body. Unknown collision type [" << collided << "]"
                          << std::endl;
            }
        }
    }

    if (next) {
        *next = scan::find(p, '(');
    }
    return true;
}

bool BodySensor::parseFoul(const char* msg, const char** next)
{
    if (!msg) {
        msg = "";
    }
    // The search moves to the first "(" and then to the blank after its label, so msg must start
    // at or before "(foul".
    const char* p = scan::find(scan::find(msg, '('), ' ');

    // [blank] "(charged" integer ")" blanks
    const char* q = (*p == ' ') ? p + 1 : p;
    int charged = 0;
    // The expected form is "(charged 0)": an integer that ends directly at ")".
    bool ok = (std::strncmp(q, "(charged", 8) == 0);
    if (ok) {
        q += 8;
        const char* end = q;
        charged = scan::readInt(q, &end);
        ok = (end != q && *end == ')');
        q = end;
    }
    if (!ok) {
        std::cerr << M_time << " sense_body. illegal foul charge expires [" << p << "]" << std::endl;
        return false;
    }
    // The charge is stored before the card is checked, so a malformed card still leaves the new
    // charge in place.
    M_charged_expires = charged;
    p = scan::skipBlanks(q + 1);

    // [blank] "(card" word ")" blanks
    q = (*p == ' ') ? p + 1 : p;
    // The card word holds up to 7 characters before ")", and it must not be empty.
    ok = (std::strncmp(q, "(card", 5) == 0);
    std::string word;
    if (ok) {
        q = scan::skipBlanks(q + 5);
        const char* begin = q;
        while (*q != '\0' && *q != ')' && q - begin < 7) {
            ++q;
        }
        word.assign(begin, q);
        ok = (!word.empty() && *q == ')');
    }
    if (!ok) {
        std::cerr << M_time << " sense_body. illegal card information [" << p << "]" << std::endl;
        return false;
    }

    if (word == "none") {
        M_card = NO_CARD;
    } else if (word == "yellow") {
        M_card = YELLOW;
    } else if (word == "red") {
        M_card = RED;
    } else {
        // An unknown word is reported but still gives NO_CARD and returns true.
        std::cerr << M_time << " sense_body. unknown card type [" << word << "]" << std::endl;
        M_card = NO_CARD;
    }

    // Skips the ")" that closes the foul field, so next points past it.
    p = scan::skipBlanks(q + 1);
    if (*p == ')') {
        ++p;
    }
    if (next) {
        *next = p;
    }
    return true;
}

void BodySensor::parse2(const char* msg, const double& version, const GameTime& current)
{
    M_time = current;
    if (!msg) {
        msg = "";
    }

    // Reals and counts are written as soon as each conversion succeeds. Values stored by a longer
    // attempt that failed stay if no shorter pattern rereads them.
    int cycle = 0;
    std::string quality;
    std::string width;

    // view mode, stamina and effort: the head of every pattern
    auto head = [&](Matcher& m) {
        // The speed is matched only up to its magnitude; each pattern then adds either the
        // direction or the closing ")".
        return m.lit("(sense_body ") && m.integer(&cycle) && m.lit(" (view_mode ")
               && m.word(&quality) && m.lit(" ") && m.untilClose(&width) && m.lit(") (stamina ")
               && m.real(&M_stamina) && m.lit(" ") && m.real(&M_effort) && m.lit(") (speed ")
               && m.real(&M_speed_mag);
    };
    auto counts = [&](Matcher& m) {
        return m.lit(" (kick ") && m.integer(&M_kick_count) && m.lit(") (dash ")
               && m.integer(&M_dash_count) && m.lit(") (turn ") && m.integer(&M_turn_count)
               && m.lit(") (say ") && m.integer(&M_say_count) && m.lit(")");
    };
    // from version 6: the head, speed direction, neck angle, counts and turn_neck count
    auto upToTurnNeck = [&](Matcher& m) {
        // The direction follows the magnitude after a blank, and the speed field is closed only
        // after it.
        return head(m) && m.lit(" ") && m.real(&M_speed_dir_relative)
               && m.lit(") (head_angle ") && m.real(&M_neck_relative) && m.lit(")") && counts(m)
               && m.lit(" (turn_neck ") && m.integer(&M_turn_neck_count);
    };
    // from version 7: then the catch, move and change_view counts
    auto upToChangeView = [&](Matcher& m) {
        return upToTurnNeck(m) && m.lit(") (catch ") && m.integer(&M_catch_count)
               && m.lit(") (move ") && m.integer(&M_move_count) && m.lit(") (change_view ")
               && m.integer(&M_change_view_count);
    };

    bool matched = false;

    // The longest pattern covers arm, focus and tackle. Its trailing ")) " leaves the position on
    // the collision field.
    if (version >= 8.0) {
        Matcher m(msg);
        std::string target;
        if (upToChangeView(m) && m.lit(") (arm (movable ") && m.integer(&M_arm_movable)
            && m.lit(") (expires ") && m.integer(&M_arm_expires) && m.lit(") (target ")
            && m.real(&M_pointto_dist) && m.lit(" ") && m.real(&M_pointto_dir) && m.lit(") (count ") && m.integer(&M_pointto_count)
            && m.lit(")) (focus (target ") && m.untilClose(&target) && m.lit(") (count ")
            && m.integer(&M_attentionto_count) && m.lit(")) (tackle (expires ")
            && m.integer(&M_tackle_expires) && m.lit(") (count ") && m.integer(&M_tackle_count)
            && m.lit(")) ")) {
            matched = true;
            // untilClose never returns an empty string, so target[0] exists. The number starts at
            // index 2, after the side letter and a blank, as in "l 7".
            if (target[0] == 'n') {
                M_attentionto_side = NEUTRAL;
                M_attentionto_unum = -1;
            } else if (target[0] == 'l' || target[0] == 'r') {
                M_attentionto_side = (target[0] == 'l') ? LEFT : RIGHT;
                const char* num = scan::advance(target.c_str(), 2);
                const char* end = num;
                M_attentionto_unum = scan::checkedUnum(scan::readInt(num, &end));
            } else {
                std::cerr << "Received unknown attentionto target [" << target << "]" << std::endl;
                M_attentionto_side = NEUTRAL;
                M_attentionto_unum = -1;
            }
            // Only the collision is read on this path; the charge and the card keep their previous
            // values.
            if (version >= 12.0) {
                parseCollision(m.position(), nullptr);
            }
        }
    }

    // Every fallback ends with "))", which closes its last field and the message itself.
    if (!matched && version >= 7.0) {
        Matcher m(msg);
        matched = upToChangeView(m) && m.lit("))");
    }

    if (!matched && version >= 6.0) {
        Matcher m(msg);
        matched = upToTurnNeck(m) && m.lit("))");
    }

    if (!matched && version >= 5.0) {
        Matcher m(msg);
        matched = head(m) && m.lit(") (head_angle ") && m.real(&M_neck_relative) && m.lit(")")
                  && counts(m) && m.lit(" (turn_neck ") && m.integer(&M_turn_neck_count)
                  && m.lit("))");
    }

    // The oldest format has neither a speed direction nor a head angle.
    if (!matched) {
        Matcher m(msg);
        matched = head(m) && m.lit(")") && counts(m) && m.lit(")");
    }

    // With no match the view mode is not decoded, though values read by partial attempts stay.
    if (!matched) {
        std::cerr << "parse2 error" << std::endl;
        return;
    }

    // quality is non-empty after a match. A one-letter width passes '\0', which is reported as
    // unknown.
    decodeViewQuality(quality[0]);
    decodeViewWidth(width.size() > 1 ? width[1] : '\0');
}

std::ostream& BodySensor::print(std::ostream& os) const
{
    // Any side other than left or right prints as neutral.
    const char* side = (M_attentionto_side == LEFT)    ? "left"
                       : (M_attentionto_side == RIGHT) ? "right"
                                                       : "neutral";
    os << "sense_body" << M_time
       << "\n view_quality: " << M_view_quality.str()
       << "\n view_width: " << M_view_width.str()
       << "\n stamina: " << M_stamina
       << "\n effort: " << M_effort
       << "\n speed-mag: " << M_speed_mag
       << "\n speed-dir: " << M_speed_dir_relative
       << "\n neck_angle: " << M_neck_relative
       << "\n"
       << "\n kick:  " << M_kick_count
       << "\n dash:  " << M_dash_count
       << "\n turn:  " << M_turn_count
       << "\n say:   " << M_say_count
       << "\n turn_neck: " << M_turn_neck_count
       << "\n catch: " << M_catch_count
       << "\n move:  " << M_move_count
       << "\n change_view: " << M_change_view_count
       << "\n attentionto: " << M_attentionto_count
       << "\n pointto: " << M_pointto_count
       << "\n tackle: " << M_tackle_count
       << "\n"
       << "\n arm-movable: " << M_arm_movable
       << "\n arm-expire:  " << M_arm_expires
       << "\n pointto-dist: " << M_pointto_dist
       << "\n pointto-dir:  " << M_pointto_dir
       << "\n"
       << "\n attentionto-side: " << side
       << "\n attentionto-num: " << M_attentionto_unum
       << "\n tackle-expires: " << M_tackle_expires
       << std::endl;
    return os;
}

}  // namespace vorn
