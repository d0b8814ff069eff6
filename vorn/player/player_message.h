// Builders of the blocks with one, two or three player positions: "P", "Q", "R". Player numbers
// run 1..22: 1..11 our uniform numbers, 12..22 the opponents' numbers plus 11.
#ifndef VORN_PLAYER_PLAYER_MESSAGE_H
#define VORN_PLAYER_PLAYER_MESSAGE_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/say_message.h>

#include <array>

namespace vorn {

class OnePlayerMessage : public SayMessage {
public:
    /// Keeps one player number and position.
    OnePlayerMessage(int unum, const Vector2D& pos);

    /// Returns the block length, 4.
    static int slength();

    /// Returns 'P'.
    char header() const override;
    /// Returns 4.
    int length() const override { return slength(); }
    /// Appends "P" and 3 characters; positions are clamped; false for a number outside 1..22 or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[1Player:" tag "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const int M_unum;
    const Vector2D M_player_pos;
};

class TwoPlayerMessage : public SayMessage {
public:
    /// Keeps two player numbers and positions, the first one most significant.
    TwoPlayerMessage(int unum0, const Vector2D& pos0, int unum1, const Vector2D& pos1);

    /// Returns the block length, 7.
    static int slength();

    /// Returns 'Q'.
    char header() const override;
    /// Returns 7.
    int length() const override { return slength(); }
    /// Appends "Q" and 6 characters; false, whole block refused, when any number is outside 1..22, or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[2Player:" tag "|" tag "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    std::array<int, 2> M_player_unum;
    std::array<Vector2D, 2> M_player_pos;

    TwoPlayerMessage() = delete;
};

class ThreePlayerMessage : public SayMessage {
public:
    /// Keeps three player numbers and positions, the first one most significant.
    ThreePlayerMessage(int unum0, const Vector2D& pos0, int unum1, const Vector2D& pos1, int unum2,
                       const Vector2D& pos2);

    /// Returns the block length, 10.
    static int slength();

    /// Returns 'R'.
    char header() const override;
    /// Returns 10.
    int length() const override { return slength(); }
    /// Appends "R" and 9 characters; false, whole block refused, when any number is outside 1..22, or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[3Player:" tag "|" tag "|" tag "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    std::array<int, 3> M_player_unum;
    std::array<Vector2D, 3> M_player_pos;
};

} // namespace vorn

#endif
