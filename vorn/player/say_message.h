// Builders of say-message blocks: the common interface and the ball ("b"), pass ("p") and
// intercept ("i") blocks. A builder appends its whole block to the say text or nothing.
#ifndef VORN_PLAYER_SAY_MESSAGE_H
#define VORN_PLAYER_SAY_MESSAGE_H

#include <vorn/geom/vector_2d.h>

#include <ostream>
#include <string>

namespace vorn {

class SayMessage {
public:
    virtual ~SayMessage();

    /// Returns the block's header character.
    virtual char header() const = 0;
    /// Returns the block's whole length, header included.
    virtual int length() const = 0;
    /// Appends header and payload to to and returns true; false with to unchanged when the block does
    /// not fit in player_say_msg_size or cannot be encoded.
    virtual bool toStr(std::string& to) const = 0;
    /// Writes the block's short label to os and returns os.
    virtual std::ostream& printDebug(std::ostream& os) const = 0;

protected:
    SayMessage() = default;

    /// Returns true when length more characters fit after to; otherwise writes the size record for
    /// class_name and returns false.
    static bool fitsIn(const std::string& to, int length, const char* class_name);
    /// Returns the error stream after writing the builder's source prefix for line.
    static std::ostream& errorLine(int line);
    /// Writes "T_" number for 1..11, else "O_" (number - 11), to os and returns os.
    static std::ostream& printPlayerTag(std::ostream& os, int number);

private:
    SayMessage(const SayMessage&) = delete;
    SayMessage& operator=(const SayMessage&) = delete;
};

class BallMessage : public SayMessage {
public:
    /// Keeps the ball position and velocity; nothing is checked before toStr.
    BallMessage(const Vector2D& ball_pos, const Vector2D& ball_vel);

    /// Returns the block length, 6.
    static int slength();

    /// Returns 'b'.
    char header() const override;
    /// Returns 6.
    int length() const override { return slength(); }
    /// Appends "b" and 5 characters of position and velocity; false when it does not fit.
    bool toStr(std::string& to) const override;
    /// Writes "[Ball]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const Vector2D M_ball_pos;
    const Vector2D M_ball_vel;
};

class PassMessage : public SayMessage {
public:
    /// Keeps the receiver, receive point and ball state; nothing is checked before toStr.
    PassMessage(int receiver_unum, const Vector2D& receive_point, const Vector2D& ball_pos,
                const Vector2D& ball_vel);

    /// Returns the block length, 10.
    static int slength();

    /// Returns 'p'.
    char header() const override;
    /// Returns 10.
    int length() const override { return slength(); }
    /// Appends "p", receiver and receive point, ball state; false for a receiver outside 1..11 or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[Pass:" receiver "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const int M_receiver_unum;
    const Vector2D M_receive_point;
    const Vector2D M_ball_pos;
    const Vector2D M_ball_vel;
};

class InterceptMessage : public SayMessage {
public:
    /// Keeps the interceptor (ours or not, uniform number) and its reach cycle.
    InterceptMessage(bool our, int unum, int cycle);

    /// Returns the block length, 3.
    static int slength();

    /// Returns 'i'.
    char header() const override;
    /// Returns 3.
    int length() const override { return slength(); }
    /// Appends "i", the interceptor code and the cycle digit; false when either is outside 0..73 or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[Intercept " (unum, or -unum for an opponent) ":" cycle "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const bool M_our;
    const int M_unum;
    const int M_cycle;
};

} // namespace vorn

#endif
