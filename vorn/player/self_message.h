// Builders of the one-player blocks with a body direction: the speaker itself "S" (with its
// stamina), one teammate "T" and one opponent "O".
#ifndef VORN_PLAYER_SELF_MESSAGE_H
#define VORN_PLAYER_SELF_MESSAGE_H

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/say_message.h>

namespace vorn {

class SelfMessage : public SayMessage {
public:
    /// Keeps the speaker's position, body and stamina.
    SelfMessage(const Vector2D& self_pos, const AngleDeg& self_body, const double& self_stamina);

    /// Returns the block length, 5.
    static int slength();

    /// Returns 'S'.
    char header() const override;
    /// Returns 5.
    int length() const override { return slength(); }
    /// Appends "S" and 4 characters; values out of range are clamped; false only when there is no room.
    bool toStr(std::string& to) const override;
    /// Writes "[Self]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const Vector2D M_self_pos;
    const AngleDeg M_self_body;
    const double M_self_stamina;
};

class TeammateMessage : public SayMessage {
public:
    /// Keeps a teammate's uniform number (1..11), position and body.
    TeammateMessage(int unum, const Vector2D& player_pos, const AngleDeg& player_body);

    /// Returns the block length, 5.
    static int slength();

    /// Returns 'T'.
    char header() const override;
    /// Returns 5.
    int length() const override { return slength(); }
    /// Appends "T" and 4 characters; false for a number outside 1..11 or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[Teammate:" unum "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const int M_unum;
    const Vector2D M_player_pos;
    const AngleDeg M_player_body;
};

class OpponentMessage : public SayMessage {
public:
    /// Keeps an opponent's uniform number (1..11 in its own team), position and body.
    OpponentMessage(int unum, const Vector2D& player_pos, const AngleDeg& player_body);

    /// Returns the block length, 5.
    static int slength();

    /// Returns 'O'.
    char header() const override;
    /// Returns 5.
    int length() const override { return slength(); }
    /// Appends "O" and 4 characters; false for a number outside 1..11 or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[Opponent:" unum "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const int M_unum;
    const Vector2D M_player_pos;
    const AngleDeg M_player_body;
};

} // namespace vorn

#endif
