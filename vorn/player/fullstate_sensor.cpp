/*
 * Parses the server's fullstate message into the ball, two team lists and the score, then replaces
 * any number that SensorLimits rejects with NaN. parse() resets the time and both teams, picks the
 * version-8 or older reader, and runs the range checks on the result. Both readers walk one char
 * pointer through the text with the scan helpers, each read starting where the previous one
 * stopped. The ball and score are not reset: the readers overwrite them. reverse() and print()
 * work on whatever the last parse() left.
 */
#include <vorn/player/fullstate_sensor.h>

#include <vorn/geom/angle_deg.h>
#include <vorn/player/sensor_limits.h>
#include <vorn/util/text_scan.h>

#include <cctype>
#include <cstring>
#include <iostream>
#include <limits>

namespace vorn {

namespace {

// Skips every ")" and blank.
const char* skipClosersAndBlanks(const char* p)
{
    // Only ')' and the space character are skipped; a tab or newline stops the walk.
    while (*p == ')' || *p == ' ') {
        ++p;
    }
    return p;
}

std::ostream& printVector(std::ostream& os, const Vector2D& v)
{
    return os << '(' << v.x << ", " << v.y << ')';
}

// Reads "x y vx vy" from p; returns where the reading stopped.
const char* read_pos_vel(const char* p, Vector2D& pos, Vector2D& vel)
{
    // The order is fixed: x, y, vx, vy, each read continuing from where the previous one ended.
    pos.x = scan::readDouble(p, &p);
    pos.y = scan::readDouble(p, &p);
    vel.x = scan::readDouble(p, &p);
    vel.y = scan::readDouble(p, &p);
    return p;
}

// Reads "(score L R) ((b) x y vx vy)" from p; returns where the reading stopped.
const char* read_score_and_ball(const char* p, int& left_score, int& right_score,
                                FullstateSensor::BallT& ball)
{
    // Finding '(' and then the next blank lands just past the "score" keyword, so the two integers
    // read next are the left and right scores.
    p = scan::find(scan::find(p, '('), ' ');
    left_score = scan::readInt(p, &p);
    right_score = scan::readInt(p, &p);

    // The first '(' of "((b) ..." is found, and the next blank lies after "(b)", so the four
    // numbers that follow are the ball's position and velocity.
    p = scan::find(scan::find(p, '('), ' ');
    return read_pos_vel(p, ball.pos_, ball.vel_);
}

// Replaces v by NaN unless ok; counts the refusals.
void refuse_unless(double& v, const bool ok, int* refused)
{
    if (!ok) {
        // NaN fails every later comparison, so downstream checks can tell a refused value apart
        // from a real one.
        v = std::numeric_limits<double>::quiet_NaN();
        ++*refused;
    }
}

void refuse_impossible_values(FullstateSensor::BallT& ball, int* refused)
{
    refuse_unless(ball.pos_.x, SensorLimits::position(ball.pos_.x), refused);
    refuse_unless(ball.pos_.y, SensorLimits::position(ball.pos_.y), refused);
    refuse_unless(ball.vel_.x, SensorLimits::speed(ball.vel_.x), refused);
    refuse_unless(ball.vel_.y, SensorLimits::speed(ball.vel_.y), refused);
}

// Each player can add up to twelve refusals, one for each checked field.
void refuse_impossible_values(FullstateSensor::PlayerCont& team, int* refused)
{
    for (FullstateSensor::PlayerT& p : team) {
        refuse_unless(p.pos_.x, SensorLimits::position(p.pos_.x), refused);
        refuse_unless(p.pos_.y, SensorLimits::position(p.pos_.y), refused);
        refuse_unless(p.vel_.x, SensorLimits::speed(p.vel_.x), refused);
        refuse_unless(p.vel_.y, SensorLimits::speed(p.vel_.y), refused);
        refuse_unless(p.body_, SensorLimits::angle(p.body_), refused);
        refuse_unless(p.neck_, SensorLimits::angle(p.neck_), refused);
        refuse_unless(p.stamina_, SensorLimits::amount(p.stamina_), refused);
        refuse_unless(p.effort_, SensorLimits::amount(p.effort_), refused);
        refuse_unless(p.recovery_, SensorLimits::amount(p.recovery_), refused);
        refuse_unless(p.stamina_capacity_, SensorLimits::amount(p.stamina_capacity_), refused);
        // -1: no pointing in the entry
        refuse_unless(p.pointto_dist_,
                      p.pointto_dist_ == -1.0 || SensorLimits::distance(p.pointto_dist_),
                      refused);
        // The direction is checked even when the entry had no pointing and it still holds its
        // default of 0.0.
        refuse_unless(p.pointto_dir_, SensorLimits::angle(p.pointto_dir_), refused);
    }
}

}  // namespace

FullstateSensor::FullstateSensor()
    : M_time(0, 0),
      M_ball(),
      M_left_score(0),
      M_right_score(0)
{
}

void FullstateSensor::parse(const char* msg, const double& version, const GameTime& current)
{
    // The time is taken from the caller and never from the text, and both lists are emptied, so a
    // message with no player entries leaves no stale players behind.
    M_time = current;
    M_left_team.clear();
    M_right_team.clear();
    if (!msg) {
        // An empty text lets every scan helper start on a valid string instead of a null pointer.
        msg = "";
    }

    if (version >= 8.0) {
        parseV8(msg);
    } else {
        parseV7(msg);
    }

    // One counter covers the ball and both teams, so a bad message prints a single warning line
    // with the total.
    int refused = 0;
    refuse_impossible_values(M_ball, &refused);
    refuse_impossible_values(M_left_team, &refused);
    refuse_impossible_values(M_right_team, &refused);
    if (refused > 0) {
        std::cerr << "***WARNING*** fullstate " << current << ": " << refused
                  << " value(s) out of range ignored" << std::endl;
    }
}

void FullstateSensor::append(const PlayerT& player)
{
    // Any side other than LEFT, including the NEUTRAL default, goes to the right team.
    if (player.side_ == LEFT) {
        M_left_team.push_back(player);
    } else {
        M_right_team.push_back(player);
    }
}

void FullstateSensor::parseV8(const char* msg)
{
    // (fullstate T (pmode M) (vmode Q W) [(stamina ...)] (count ...) (arm ...) (score L R) ...
    const char* p = scan::find(msg, ' ');
    // Each past() moves beyond the given character, so a '(' then ')' pair skips one whole group
    // (pmode, then vmode).
    p = scan::past(p, '(');  // pmode
    p = scan::past(p, ')');
    p = scan::past(p, '(');  // vmode
    p = scan::past(p, ')');
    p = scan::find(p, '(');
    // The stamina group is optional; it is skipped only when the next group starts with exactly
    // "(stamina".
    if (std::strncmp(p, "(stamina", 8) == 0) {
        p = scan::past(p, ')');
    }
    p = scan::past(p, '(');  // count
    p = scan::past(p, ')');
    // After entering the arm group, four ')' are skipped. Any closer left after that is passed
    // over by the '(' search in read_score_and_ball.
    p = scan::past(p, '(');  // arm, then its four inner groups
    for (int i = 0; i < 4; ++i) {
        p = scan::past(p, ')');
    }

    p = read_score_and_ball(p, M_left_score, M_right_score, M_ball);

    // ((p S N [g] [T]) x y vx vy body neck [pdist pdir] (stamina s e r [c]) [k|t|f] [y|r])
    p = scan::find(p, '(');
    while (!scan::atEnd(p)) {
        // Each entry is found by its 'p'. The side letter comes one character after the next
        // blank, and the number starts two characters after the side letter.
        p = scan::find(p, 'p');
        if (scan::atEnd(p)) {
            break;
        }
        PlayerT player;

        const char* side = scan::advance(scan::find(p, ' '), 1);
        player.side_ = (*side == 'l') ? LEFT : RIGHT;
        p = scan::advance(side, 2);
        player.unum_ = scan::checkedUnum(scan::readInt(p, &p));

        p = scan::skipBlanks(p);
        // A 'g' marks the goalie and sets the type to 0, which a type number that follows can
        // still override.
        if (*p == 'g') {
            player.goalie_ = true;
            player.type_ = 0;
            p = scan::skipBlanks(p + 1);
        }
        // The type is optional. A negative number such as -3 is stored as -1, and when no number
        // can be read the type keeps its earlier value.
        if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-') {
            const char* end = p;
            const int type = scan::readInt(p, &end);
            if (end != p) {
                player.type_ = (type >= 0) ? type : -1;
                p = end;
            }
        }

        p = skipClosersAndBlanks(p);
        p = read_pos_vel(p, player.pos_, player.vel_);
        player.body_ = scan::readDouble(p, &p);
        player.neck_ = scan::readDouble(p, &p);

        // When the character after p is '(', the stamina group follows at once and there is no
        // pointing. Otherwise two pointing numbers come first, then the stamina group's '(' and
        // blank.
        if (*scan::advance(p, 1) != '(') {
            player.pointto_dist_ = scan::readDouble(p, &p);
            player.pointto_dir_ = scan::readDouble(p, &p);
            p = scan::past(scan::find(p, '('), ' ');
        } else {
            p = scan::past(p + 1, ' ');
        }
        player.stamina_ = scan::readDouble(p, &p);
        player.effort_ = scan::readDouble(p, &p);
        player.recovery_ = scan::readDouble(p, &p);
        if (scan::atEnd(p)) {
            // The partly read player is dropped, not appended.
            break;  // cut off inside its stamina group: the entry is incomplete
        }
        // The fourth stamina number is present only when the group has not closed yet; otherwise
        // the capacity stays -1.
        if (*p != ')') {
            player.stamina_capacity_ = scan::readDouble(p, &p);
        }

        p = skipClosersAndBlanks(p);
        // At most one of the k, t or f letters is taken, and each letter sets only its own flag; a
        // card letter may follow it.
        if (*p == 'k' || *p == 't' || *p == 'f') {
            player.kicked_ = (*p == 'k');
            player.tackle_ = (*p == 't');
            player.charged_ = (*p == 'f');
            p = scan::skipBlanks(p + 1);
        }
        if (*p == 'y') {
            player.card_ = YELLOW;
        } else if (*p == 'r') {
            player.card_ = RED;
        }

        append(player);
    }
}

void FullstateSensor::parseV7(const char* msg)
{
    // (fullstate T (pmode M) (vmode Q W) (score L R) ((b) x y vx vy) (S N x y vx vy b n s e r) ...
    const char* p = scan::find(msg, ' ');
    // The older form has no stamina, count or arm groups, so only pmode and vmode are passed
    // before the score.
    p = scan::find(scan::find(p, '('), ' ');  // pmode
    p = scan::past(p, '(');                   // vmode
    p = read_score_and_ball(p, M_left_score, M_right_score, M_ball);

    while (!scan::atEnd(p)) {
        p = scan::find(p, '(');
        if (scan::atEnd(p)) {
            break;
        }
        PlayerT player;
        // Here the side letter sits right after the entry's '('.
        const char* side = scan::advance(p, 1);
        player.side_ = (*side == 'l') ? LEFT : RIGHT;
        // the number sits two characters after the side letter; the values follow it
        p = scan::advance(side, 2);
        player.unum_ = scan::checkedUnum(scan::readInt(p, &p));
        p = read_pos_vel(p, player.pos_, player.vel_);
        player.body_ = scan::readDouble(p, &p);
        player.neck_ = scan::readDouble(p, &p);
        player.stamina_ = scan::readDouble(p, &p);
        player.effort_ = scan::readDouble(p, &p);
        player.recovery_ = scan::readDouble(p, &p);
        // An entry cut off before its recovery value is left out, just as in the version-8 reader.
        if (scan::atEnd(p)) {
            break;  // cut off before the entry's end
        }
        append(player);
    }
}

void FullstateSensor::reverse()
{
    // Negating a vector mirrors it through the field's centre. The neck is relative to the body,
    // so turning only the body by 180 degrees also turns the head.
    M_ball.pos_ = -M_ball.pos_;
    M_ball.vel_ = -M_ball.vel_;
    for (PlayerCont* team : {&M_left_team, &M_right_team}) {
        for (PlayerT& player : *team) {
            player.pos_ = -player.pos_;
            player.vel_ = -player.vel_;
            player.body_ = AngleDeg::normalize_angle(player.body_ + 180.0);
        }
    }
}

std::ostream& FullstateSensor::PlayerT::print(std::ostream& os) const
{
    os << "FS player: side:" << static_cast<int>(side_) << " unum:" << unum_
       << " goalie:" << (goalie_ ? 1 : 0) << " type:" << type_ << "\n    pos:";
    printVector(os, pos_) << " vel:";
    // "h:" is the head direction, the body plus the neck, normalized.
    printVector(os, vel_) << " b:" << body_ << " n:" << neck_
                          << " h:" << AngleDeg::normalize_angle(body_ + neck_)
                          << " s:" << stamina_ << " e:" << effort_ << " r:" << recovery_
                          << " pdist:" << pointto_dist_ << " pdir:" << pointto_dir_;
    return os;
}

std::ostream& FullstateSensor::print(std::ostream& os) const
{
    os << "Fullstate: " << M_time << " score " << M_left_score << " - " << M_right_score << '\n';
    os << "FS ball ";
    printVector(os, M_ball.pos_);
    // The ball's speed is printed right after its velocity, with no separator between them.
    printVector(os, M_ball.vel_) << M_ball.vel_.r() << '\n';
    for (const PlayerT& player : M_left_team) {
        player.print(os);
    }
    for (const PlayerT& player : M_right_team) {
        player.print(os);
    }
    return os;
}

}  // namespace vorn
