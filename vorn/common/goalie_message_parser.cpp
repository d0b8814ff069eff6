/*
 * Decodes four say-message blocks: 'g' (opponent goalie), 'e' (goalie and one player), 'G' (ball
 * and goalie) and 'B' (ball and player). Each parse checks the header letter, makes sure the text
 * is at least the block's length, decodes the characters after the header into one integer through
 * AudioCodec, then peels fields off that integer with takeField and scales each onto field
 * coordinates. The decoded values go into the shared AudioMemory, stamped with the sender and the
 * current time. Each parse returns 0 when the block is not its own, -1 when it cannot decode, and
 * otherwise the block's length.
 */
#include <vorn/common/goalie_message_parser.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/audio_math.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

namespace vorn {

using audio::takeField;

namespace {

// Takes the goalie fields shared by the "g", "e" and "G" blocks from the low end of value: body, then
// y on a 0.1 grid from -20, then x on a 0.1 grid from x_min.
void takeGoalie(std::int64_t& value, const double x_min, Vector2D* pos, AngleDeg* body)
{
    *body = AngleDeg(static_cast<double>(takeField(value, 360)) - 180.0);
    // The body is taken first and y next, so these calls must stay in this order or every later
    // field is misread. For example, a y field of 250 gives 250 * 0.1 - 20.0 = 5.0.
    pos->y = static_cast<double>(takeField(value, 400)) * 0.1 - 20.0;
    // With x_min 37.0, an x field of 30 gives 3.0 + 37.0 = 40.0.
    pos->x = static_cast<double>(takeField(value, 160)) * 0.1 + x_min;
}

} // namespace

// goalie ---------------------------------------------------------------------------------------

GoalieMessageParser::GoalieMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    // Each parse writes through M_memory without a null check, so a memory must be given. The
    // assert is compiled out in NDEBUG builds.
    assert(M_memory);
}

int GoalieMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    // Returning 0 hands the block on to another parser. A null msg is treated the same way.
    if (!msg || *msg != sheader()) {
        return 0;
    }

    const std::size_t len = std::strlen(msg);
    // The length is checked first, so the std::string built below never reads past the terminating
    // NUL. Here that is the header plus 4 encoded characters.
    if (len < static_cast<std::size_t>(slength())) {
        std::cerr << "GoalieMessageParser::parse()."
                  << " Illegal message [" << msg << "] len = " << len << std::endl;
        dlog.addText(Logger::SENSOR, "GoalieMessageParser: Failed to decode Goalie Info [%s]", msg);
        return -1;
    }

    std::int64_t value = 0;
    // All three goalie fields travel in the 4 characters after the header, packed into one
    // integer.
    if (!AudioCodec::i().decodeStrToInt64(std::string(msg + 1, 4), &value)) {
        std::cerr << "GoalieMessageParser::parse()"
                  << " Failed to parse [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "GoalieMessageParser: Failed to decode Goalie Info [%s]", msg + 1);
        return -1;
    }

    AngleDeg body;
    Vector2D pos;
    takeGoalie(value, 37.0, &pos, &body);

    dlog.addText(Logger::SENSOR, "GoalieMessageParser: success! goalie pos = (%.2f %.2f) body = %.1f", pos.x, pos.y,
                 body.degree());
    M_memory->setOpponentGoalie(sender, pos, body, current);
    return slength();
}

// goalie and player ----------------------------------------------------------------------------

GoalieAndPlayerMessageParser::GoalieAndPlayerMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int GoalieAndPlayerMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    const std::size_t len = std::strlen(msg);
    if (len < static_cast<std::size_t>(slength())) {
        std::cerr << "Goalie1PlayerMessageParser::parse()."
                  << " Illegal message [" << msg << "] len = " << len << std::endl;
        dlog.addText(Logger::SENSOR, "Goalie1PlayerMessageParser: Failed to decode Goalie Info [%s]", msg);
        return -1;
    }

    std::int64_t value = 0;
    // Seven characters follow the header. The player fields sit at the low end of the value, so
    // they are taken before takeGoalie.
    if (!AudioCodec::i().decodeStrToInt64(std::string(msg + 1, 7), &value)) {
        std::cerr << "Goalie1PlayerMessageParser::parse()"
                  << " Failed to parse [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "Goalie1PlayerMessageParser: Failed to decode Goalie Info [%s]", msg + 1);
        return -1;
    }

    Vector2D player_pos;
    // Player y lies on a 0.555 grid from -34.0, so a field of 61 gives 61 * 0.555 - 34.0 = -0.145.
    // x uses the same grid from -52.5.
    player_pos.y = static_cast<double>(takeField(value, 124)) * 0.555 - 34.0;
    player_pos.x = static_cast<double>(takeField(value, 191)) * 0.555 - 52.5;
    // The field counts from 0, so field 0 becomes number 1 and field 21 becomes number 22.
    const int player_number = static_cast<int>(takeField(value, 22)) + 1;
    AngleDeg goalie_body;
    Vector2D goalie_pos;
    takeGoalie(value, 37.0, &goalie_pos, &goalie_body);

    dlog.addText(Logger::SENSOR, "GoalieAndPlayerMessageParser: success! goalie pos=(%.2f %.2f) body=%.1f",
                 goalie_pos.x, goalie_pos.y, goalie_body.degree());
    dlog.addText(Logger::SENSOR, "____ player number=%d pos=(%.2f %.2f)", player_number, player_pos.x,
                 player_pos.y);
    M_memory->setOpponentGoalie(sender, goalie_pos, goalie_body, current);
    // Both writes carry the same sender and time.
    M_memory->setPlayer(sender, player_number, player_pos, current);
    return slength();
}

// ball and goalie ------------------------------------------------------------------------------

BallGoalieMessageParser::BallGoalieMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int BallGoalieMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    const std::size_t len = std::strlen(msg);
    if (len < static_cast<std::size_t>(slength())) {
        std::cerr << "BallGoalieMessageParser::parse()"
                  << " Illegal message [" << msg << "] len = " << len << std::endl;
        return -1;
    }

    std::int64_t value = 0;
    // Nine characters follow the header and hold the goalie, velocity and position fields.
    if (!AudioCodec::i().decodeStrToInt64(std::string(msg + 1, 9), &value)) {
        std::cerr << "BallGoalieMessageParser::parse()"
                  << " Failed to parse [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "BallGoalieMessageParser: Failed to decode Goalie Info [%s]", msg + 1);
        return -1;
    }

    // The builder scales velocities with the same maximum speed.
    const double max_speed = ServerParam::i().ballSpeedMax();

    AngleDeg goalie_body;
    Vector2D goalie_pos;
    // This block places the goalie's x grid from 36.5 rather than 37.0. The goalie fields are the
    // lowest in the value, so they are taken first.
    takeGoalie(value, 36.5, &goalie_pos, &goalie_body);
    Vector2D ball_vel;
    // Each velocity field scales onto [-m, m] for the maximum speed m: field 0 gives -m, and field
    // 21 gives 21 * 2m / 63 - m = -m / 3. y is taken before x.
    ball_vel.y = static_cast<double>(takeField(value, 63)) * 2.0 * max_speed / 63.0 - max_speed;
    ball_vel.x = static_cast<double>(takeField(value, 63)) * 2.0 * max_speed / 63.0 - max_speed;
    Vector2D ball_pos;
    // Ball position lies on a 0.1 grid, so an x field of 525 gives 52.5 - 52.5 = 0.0.
    ball_pos.y = static_cast<double>(takeField(value, 680)) * 0.1 - 34.0;
    ball_pos.x = static_cast<double>(takeField(value, 1050)) * 0.1 - 52.5;

    dlog.addText(Logger::SENSOR,
                 "BallGoalieMessageParser: success! sender = %d  bpos(%.1f %.1f) bvel(%.1f %.1f)"
                 " gpos(%.1f %.1f) gbody %.1f",
                 sender, ball_pos.x, ball_pos.y, ball_vel.x, ball_vel.y, goalie_pos.x, goalie_pos.y,
                 goalie_body.degree());
    M_memory->setBall(sender, ball_pos, ball_vel, current);
    M_memory->setOpponentGoalie(sender, goalie_pos, goalie_body, current);
    return slength();
}

// ball and player ------------------------------------------------------------------------------

BallPlayerMessageParser::BallPlayerMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int BallPlayerMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    const std::size_t len = std::strlen(msg);
    if (len < static_cast<std::size_t>(slength())) {
        std::cerr << "BallPlayerMessageParser::parse()"
                  << " Illegal message [" << msg << "] len = " << len << std::endl;
        return -1;
    }

    const AudioCodec& codec = AudioCodec::i();
    Vector2D ball_pos;
    Vector2D ball_vel;
    // The ball's position and velocity are decoded on their own from the first 5 characters after
    // the header. The player follows in the next 4, starting at msg + 6, which makes up the 10
    // checked above.
    if (!codec.decodeStr5ToPosVel(std::string(msg + 1, 5), &ball_pos, &ball_vel)) {
        std::cerr << "***ERROR*** BallPlayerMessageParser::parse()"
                  << " Failed to decode ball [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "BallPlayerMessageParser: Failed to decode Ball Info [%s]", msg + 1);
        return -1;
    }

    std::int64_t value = 0;
    if (!codec.decodeStrToInt64(std::string(msg + 6, 4), &value)) {
        std::cerr << "BallPlayerMessageParser::parse()"
                  << " Failed to parse [" << msg + 6 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "BallPlayerMessageParser: Failed to decode Player Info [%s]", msg + 6);
        return -1;
    }

    // Body lies on a 2-degree grid, so field 90 gives 0 degrees. Position is in whole metres, so
    // an x field of 52 gives -0.5.
    const AngleDeg player_body(static_cast<double>(takeField(value, 180)) * 2.0 - 180.0);
    Vector2D player_pos;
    player_pos.y = static_cast<double>(takeField(value, 69)) - 34.0;
    player_pos.x = static_cast<double>(takeField(value, 106)) - 52.5;
    const int player_number = static_cast<int>(takeField(value, 22)) + 1;

    dlog.addText(Logger::SENSOR,
                 "BallPlayerMessageParser: success!  bpos(%.1f %.1f) bvel(%.1f %.1f) unum=%d  pos(%.1f %.1f) body %.1f",
                 ball_pos.x, ball_pos.y, ball_vel.x, ball_vel.y, player_number, player_pos.x, player_pos.y,
                 player_body.degree());
    M_memory->setBall(sender, ball_pos, ball_vel, current);
    // This overload also takes the body in degrees. The -1.0 fills the argument after it, which
    // this block does not carry.
    M_memory->setPlayer(sender, player_number, player_pos, player_body.degree(), -1.0, current);
    return slength();
}

} // namespace vorn
