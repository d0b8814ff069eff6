// Builders of the opponent-goalie blocks "g" and "e" and of the ball blocks with the opponent
// goalie "G" or one player "B". Goalie positions are in our team's frame (their goal at x = 52.5).
#ifndef VORN_PLAYER_GOALIE_MESSAGE_H
#define VORN_PLAYER_GOALIE_MESSAGE_H

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/say_message.h>

namespace vorn {

class GoalieMessage : public SayMessage {
public:
    /// Keeps the goalie's number (used only in debug records), position and body.
    GoalieMessage(int goalie_unum, const Vector2D& goalie_pos, const AngleDeg& goalie_body);

    /// Returns the block length, 5.
    static int slength();

    /// Returns 'g'.
    char header() const override;
    /// Returns 5.
    int length() const override { return slength(); }
    /// Appends "g" and 4 characters; false when the goalie is outside 37 <= x <= 52.9, |y| <= 19.9, or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[Goalie]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const int M_goalie_unum;
    const Vector2D M_goalie_pos;
    const AngleDeg M_goalie_body;
};

class GoalieAndPlayerMessage : public SayMessage {
public:
    /// Keeps the goalie and one player (number 1..22, 12..22 being opponents + 11).
    GoalieAndPlayerMessage(int goalie_unum, const Vector2D& goalie_pos, const AngleDeg& goalie_body,
                           int player_number, const Vector2D& player_pos);

    /// Returns the block length, 8.
    static int slength();

    /// Returns 'e'.
    char header() const override;
    /// Returns 8.
    int length() const override { return slength(); }
    /// Appends "e" and 7 characters; false for a goalie outside the box of "g", a number outside 1..22, or
    /// no room.
    bool toStr(std::string& to) const override;
    /// Writes "[Goalie:" "T_" or "O_" uniform number "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const int M_goalie_unum;
    const Vector2D M_goalie_pos;
    const AngleDeg M_goalie_body;
    const int M_player_number;
    const Vector2D M_player_pos;
};

class BallGoalieMessage : public SayMessage {
public:
    /// Keeps the ball state and the goalie position and body.
    BallGoalieMessage(const Vector2D& ball_pos, const Vector2D& ball_vel, const Vector2D& goalie_pos,
                      const AngleDeg& goalie_body);

    /// Returns the block length, 10.
    static int slength();

    /// Returns 'G'.
    char header() const override;
    /// Returns 10.
    int length() const override { return slength(); }
    /// Appends "G" and 9 characters; false for a goalie with x < 36.5 or |y| > 20, or no room. An invalid
    /// ball velocity is sent as the most negative one.
    bool toStr(std::string& to) const override;
    /// Writes "[BallGoalie]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const Vector2D M_ball_pos;
    const Vector2D M_ball_vel;
    const Vector2D M_goalie_pos;
    const AngleDeg M_goalie_body;
};

class BallPlayerMessage : public SayMessage {
public:
    /// Keeps the ball state and one player (number 1..22), its position and body.
    BallPlayerMessage(const Vector2D& ball_pos, const Vector2D& ball_vel, int unum, const Vector2D& player_pos,
                      const AngleDeg& player_body);

    /// Returns the block length, 10.
    static int slength();

    /// Returns 'B'.
    char header() const override;
    /// Returns 10.
    int length() const override { return slength(); }
    /// Appends "B", 5 ball characters and 4 player characters; false for a number outside 1..22 or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[BallPlayer:" "T_" or "O_" uniform number "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const Vector2D M_ball_pos;
    const Vector2D M_ball_vel;
    const int M_unum;
    const Vector2D M_player_pos;
    const AngleDeg M_player_body;
};

} // namespace vorn

#endif
