/*
 * Builds four fixed-length say messages, each with a goalie's or a player's position and
 * direction, some with the ball. Each toStr() checks for room and range, packs every field into
 * one mixed-radix integer by repeated "value * radix + index", turns that integer into a fixed
 * number of characters through AudioCodec, and appends the header character and those characters
 * to the caller's string. slength() and header() come from the matching parser classes, so the
 * encoder and the decoder share the length and header. Every false return leaves the target string
 * unchanged.
 */
#include <vorn/player/goalie_message.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/audio_math.h>
#include <vorn/common/goalie_message_parser.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>

#include <cstdint>
#include <iostream>

namespace vorn {

using audio::clampIndex;
using audio::clampValue;

namespace {

// The opponent goalie box of "g" and "e"; NaN coordinates are outside.
bool inGoalieBox(const Vector2D& pos)
{
    // These limits match the index ranges used below: x from 37 gives 0..159 and y from -20 gives
    // 0..399, both in 0.1 m steps.
    return 37.0 <= pos.x && pos.x <= 52.9 && -19.9 <= pos.y && pos.y <= 19.9;
}

std::int64_t bodyIndex360(const AngleDeg& body)
{
    // Shifting by 180 gives one index per degree, clamped to 0..359.
    return clampIndex(body.degree() + 180.0, 0, 359);
}

} // namespace

// goalie ---------------------------------------------------------------------------------------

GoalieMessage::GoalieMessage(const int goalie_unum, const Vector2D& goalie_pos, const AngleDeg& goalie_body)
    : M_goalie_unum(goalie_unum),
      M_goalie_pos(goalie_pos),
      M_goalie_body(goalie_body)
{
}

int GoalieMessage::slength()
{
    // The length comes from the parser, so the decoder and this encoder cannot disagree on it.
    return GoalieMessageParser::slength();
}

char GoalieMessage::header() const
{
    return GoalieMessageParser::sheader();
}

bool GoalieMessage::toStr(std::string& to) const
{
    // Room is checked before any encoding, so a full string costs no work.
    if (!fitsIn(to, slength(), "GoalieMessage")) {
        return false;
    }

    // A goalie outside the box is refused here, not clamped into it.
    if (!inGoalieBox(M_goalie_pos)) {
        dlog.addText(Logger::SENSOR, "GoalieMessage. over the position range : (%.1f %.1f)", M_goalie_pos.x,
                     M_goalie_pos.y);
        return false;
    }

    // x needs no clamp because the box check already holds it in 0..15.9; y is clamped anyway
    // before shifting to 0.1..39.9.
    const double x = M_goalie_pos.x - 37.0;
    const double y = clampValue(M_goalie_pos.y, -19.9, 19.9) + 20.0;

    // The radices are 160, 400 and 360, so indices (a, b, c) give (a*400+b)*360+c. The largest
    // value is 160*400*360-1 = 23,039,999, which the codec must put into four characters.
    std::int64_t value = clampIndex(x / 0.1, 0, 159);
    value = value * 400 + clampIndex(y / 0.1, 0, 399);
    value = value * 360 + bodyIndex360(M_goalie_body);

    std::string msg;
    // Besides a codec failure, any result that is not exactly four characters is also refused.
    if (!AudioCodec::i().encodeInt64ToStr(value, 4, msg) || msg.size() != 4) {
        errorLine(__LINE__) << " ***ERROR*** GoalieMessage. " << std::endl;
        dlog.addText(Logger::SENSOR, "GoalieMessage. error! unum=%d pos=(%.1f %.1f) body=%.1f", M_goalie_unum,
                     M_goalie_pos.x, M_goalie_pos.y, M_goalie_body.degree());
        return false;
    }

    dlog.addText(Logger::SENSOR, "GoalieMessage. success! unum=%d pos=(%.1f %.1f) x=%f y=%f -> [%s]", M_goalie_unum,
                 M_goalie_pos.x, M_goalie_pos.y, x, y, msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& GoalieMessage::printDebug(std::ostream& os) const
{
    return os << "[Goalie]";
}

// goalie and player ----------------------------------------------------------------------------

GoalieAndPlayerMessage::GoalieAndPlayerMessage(const int goalie_unum, const Vector2D& goalie_pos,
                                               const AngleDeg& goalie_body, const int player_number,
                                               const Vector2D& player_pos)
    : M_goalie_unum(goalie_unum),
      M_goalie_pos(goalie_pos),
      M_goalie_body(goalie_body),
      M_player_number(player_number),
      M_player_pos(player_pos)
{
}

int GoalieAndPlayerMessage::slength()
{
    return GoalieAndPlayerMessageParser::slength();
}

char GoalieAndPlayerMessage::header() const
{
    return GoalieAndPlayerMessageParser::sheader();
}

bool GoalieAndPlayerMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "GoalieAndPlayerMessage")) {
        return false;
    }

    if (!inGoalieBox(M_goalie_pos)) {
        dlog.addText(Logger::SENSOR, "GoalieAndPlayerMessage. over the position range : (%.1f %.1f)",
                     M_goalie_pos.x, M_goalie_pos.y);
        return false;
    }

    // Numbers 1..22 are stored as 0..21 under a radix of 22.
    if (M_player_number < 1 || 22 < M_player_number) {
        dlog.addText(Logger::SENSOR, "GoalieAndPlayerMessage. illegal player number %d", M_player_number);
        return false;
    }

    // The goalie is clamped here as well, although the box check already passed.
    const double goalie_x = clampValue(M_goalie_pos.x, 37.0, 52.9) - 37.0;
    const double goalie_y = clampValue(M_goalie_pos.y, -19.9, 19.9) + 20.0;
    // The player's position is shifted to be non-negative and cut into 0.555 m steps, giving
    // indices 0..190 for x and 0..123 for y.
    const double player_x = clampValue(M_player_pos.x, -52.49, 52.49) + 52.5;
    const double player_y = clampValue(M_player_pos.y, -33.99, 33.99) + 34.0;

    std::int64_t value = clampIndex(goalie_x / 0.1, 0, 159);
    value = value * 400 + clampIndex(goalie_y / 0.1, 0, 399);
    value = value * 360 + bodyIndex360(M_goalie_body);
    value = value * 22 + (M_player_number - 1);
    value = value * 191 + clampIndex(player_x / 0.555, 0, 190);
    // The radices 160, 400, 360, 22, 191 and 124 multiply to 12,004,945,920,000, which needs the
    // 64-bit integer and seven characters.
    value = value * 124 + clampIndex(player_y / 0.555, 0, 123);

    std::string msg;
    if (!AudioCodec::i().encodeInt64ToStr(value, 7, msg) || msg.size() != 7) {
        errorLine(__LINE__) << " ***ERROR*** GoalieAndPlayerMessage. " << std::endl;
        dlog.addText(Logger::SENSOR,
                     "GoalieAndPlayerMessage. error! goalie unum=%d (%.2f %.2f) body=%.1f player=%d (%.2f %.2f)",
                     M_goalie_unum, M_goalie_pos.x, M_goalie_pos.y, M_goalie_body.degree(), M_player_number,
                     M_player_pos.x, M_player_pos.y);
        return false;
    }

    dlog.addText(Logger::SENSOR,
                 "GoalieAndPlayerMessage. success! goalie=%d (%.2f %.2f) x=%f y=%f player num=%d (%.2f %.2f)"
                 " -> [%s]",
                 M_goalie_unum, M_goalie_pos.x, M_goalie_pos.y, goalie_x, goalie_y, M_player_number, player_x,
                 player_y, msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& GoalieAndPlayerMessage::printDebug(std::ostream& os) const
{
    os << "[Goalie:";
    printPlayerTag(os, M_player_number);
    return os << ']';
}

// ball and goalie ------------------------------------------------------------------------------

BallGoalieMessage::BallGoalieMessage(const Vector2D& ball_pos, const Vector2D& ball_vel,
                                     const Vector2D& goalie_pos, const AngleDeg& goalie_body)
    : M_ball_pos(ball_pos),
      M_ball_vel(ball_vel),
      M_goalie_pos(goalie_pos),
      M_goalie_body(goalie_body)
{
}

int BallGoalieMessage::slength()
{
    return BallGoalieMessageParser::slength();
}

char BallGoalieMessage::header() const
{
    return BallGoalieMessageParser::sheader();
}

bool BallGoalieMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "BallGoalieMessage")) {
        return false;
    }

    // This check is looser than the goalie box: x only needs to be at least 36.5, with no upper
    // bound, and it is clamped later. A failure here also prints an error line, not just a log
    // entry.
    if (!(M_goalie_pos.x >= 36.5 && -20.0 <= M_goalie_pos.y && M_goalie_pos.y <= 20.0)) {
        errorLine(__LINE__) << " ***ERROR*** BallGoalieMessage. over the position range. "
                            << "(" << M_goalie_pos.x << ", " << M_goalie_pos.y << ")" << std::endl;
        dlog.addText(Logger::SENSOR, "BallGoalieMessage. over the position range : (%.1f %.1f)", M_goalie_pos.x,
                     M_goalie_pos.y);
        return false;
    }

    // Velocities use the same maximum speed as the decoder.
    const double max_speed = ServerParam::i().ballSpeedMax();
    // The range [-max, max] is cut into 63 steps, but the indices are clamped to 0..62, so a speed
    // at the maximum shares the last index.
    const double vel_step = 2.0 * max_speed / 63.0;

    std::int64_t vx = 0;
    std::int64_t vy = 0;
    // An invalid velocity encodes as index 0 on both axes.
    if (M_ball_vel.isValid()) {
        vx = clampIndex((clampValue(M_ball_vel.x, -max_speed, max_speed) + max_speed) / vel_step, 0, 62);
        vy = clampIndex((clampValue(M_ball_vel.y, -max_speed, max_speed) + max_speed) / vel_step, 0, 62);
    }

    // The ball position uses 0.1 m steps: 1050 x indices and 680 y indices.
    std::int64_t value = clampIndex((clampValue(M_ball_pos.x, -52.5, 52.5) + 52.5) / 0.1, 0, 1049);
    value = value * 680 + clampIndex((clampValue(M_ball_pos.y, -34.0, 34.0) + 34.0) / 0.1, 0, 679);
    value = value * 63 + vx;
    value = value * 63 + vy;
    value = value * 160 + clampIndex((clampValue(M_goalie_pos.x, 36.5, 52.5) - 36.5) / 0.1, 0, 159);
    value = value * 400 + clampIndex((clampValue(M_goalie_pos.y, -20.0, 20.0) + 20.0) / 0.1, 0, 399);
    // With radices 1050, 680, 63, 63, 160, 400 and 360, the values go up to
    // 65,292,272,640,000,000, which still fits in a signed 64-bit integer and is sent as nine
    // characters.
    value = value * 360 + bodyIndex360(M_goalie_body);

    std::string msg;
    if (!AudioCodec::i().encodeInt64ToStr(value, 9, msg) || msg.size() != 9) {
        errorLine(__LINE__) << " ***ERROR*** BallGoalieMessage. " << std::endl;
        dlog.addText(Logger::SENSOR,
                     "BallGoalieMessage. error! bpos(%.1f %.1f) bvel(%.1f %.1f) gpos=(%.1f %.1f) gbody=%.1f",
                     M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y, M_goalie_pos.x, M_goalie_pos.y,
                     M_goalie_body.degree());
        return false;
    }

    dlog.addText(Logger::SENSOR,
                 "BallGoalieMessage. success!. bpos=(%.1f %.1f) bvel(%.1f %.1f) gpos(%.1f %.1f) gbody %.1f -> [%s]",
                 M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y, M_goalie_pos.x, M_goalie_pos.y,
                 M_goalie_body.degree(), msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& BallGoalieMessage::printDebug(std::ostream& os) const
{
    return os << "[BallGoalie]";
}

// ball and player ------------------------------------------------------------------------------

BallPlayerMessage::BallPlayerMessage(const Vector2D& ball_pos, const Vector2D& ball_vel, const int unum,
                                     const Vector2D& player_pos, const AngleDeg& player_body)
    : M_ball_pos(ball_pos),
      M_ball_vel(ball_vel),
      M_unum(unum),
      M_player_pos(player_pos),
      M_player_body(player_body)
{
}

int BallPlayerMessage::slength()
{
    return BallPlayerMessageParser::slength();
}

char BallPlayerMessage::header() const
{
    return BallPlayerMessageParser::sheader();
}

bool BallPlayerMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "BallPlayerMessage")) {
        return false;
    }

    // The player number is checked before the ball is encoded, so a bad number fails early.
    if (M_unum < 1 || 22 < M_unum) {
        errorLine(__LINE__) << " ***ERROR*** BallPlayerMessage. illegal unum = " << M_unum << std::endl;
        dlog.addText(Logger::SENSOR, "BallPlayerMessage. illegal unum = %d", M_unum);
        return false;
    }

    const AudioCodec& codec = AudioCodec::i();
    std::string msg;
    // The ball's position and velocity get the codec's own five-character form, which becomes the
    // start of msg.
    if (!codec.encodePosVelToStr5(M_ball_pos, M_ball_vel, msg) || msg.size() != 5) {
        errorLine(__LINE__) << " ***ERROR*** BallPlayerMessage. " << std::endl;
        dlog.addText(Logger::SENSOR, "BallPlayerMessage. ball encode error! pos=(%.1f %.1f) vel=(%.1f %.1f)",
                     M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y);
        return false;
    }

    // The player part uses 1 m position steps and 2-degree body steps. With radices 22, 106, 69
    // and 180 its largest value is 28,963,440.
    std::int64_t value = M_unum - 1;
    value = value * 106 + clampIndex(clampValue(M_player_pos.x, -52.49, 52.49) + 52.5, 0, 105);
    value = value * 69 + clampIndex(clampValue(M_player_pos.y, -33.99, 33.99) + 34.0, 0, 68);
    value = value * 180 + clampIndex(clampValue(M_player_body.degree() + 180.0, 0.0, 359.0) * 0.5, 0, 179);

    // The four player characters go into the same msg as the ball. The check of 9 requires the
    // five ball characters plus four more.
    if (!codec.encodeInt64ToStr(value, 4, msg) || msg.size() != 9) {
        errorLine(__LINE__) << " ***ERROR*** BallPlayerMessage. " << std::endl;
        dlog.addText(Logger::SENSOR, "BallPlayerMessage. player encode error! unum=%d pos=(%.1f %.1f) body=%.1f",
                     M_unum, M_player_pos.x, M_player_pos.y, M_player_body.degree());
        return false;
    }

    dlog.addText(Logger::SENSOR,
                 "BallPlayerMessage. success!. bpos(%.1f %.1f) bvel(%.1f %.1f) unum=%d ppos(%.1f %.1f) pbody=%.1f"
                 " -> [%s]",
                 M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y, M_unum, M_player_pos.x, M_player_pos.y,
                 M_player_body.degree(), msg.c_str());
    // The header comes first, then the nine characters.
    to += header();
    to += msg;
    return true;
}

std::ostream& BallPlayerMessage::printDebug(std::ostream& os) const
{
    os << "[BallPlayer:";
    printPlayerTag(os, M_unum);
    return os << ']';
}

} // namespace vorn
