// Builders of the one-value blocks: offside line "o", defense line "d", wait request "w", pass
// request "h", stamina "s", recovery "r" and dribble target "D".
#ifndef VORN_PLAYER_OFFSIDE_LINE_MESSAGE_H
#define VORN_PLAYER_OFFSIDE_LINE_MESSAGE_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/say_message.h>

namespace vorn {

class OffsideLineMessage : public SayMessage {
public:
    /// Keeps the offside line x.
    explicit OffsideLineMessage(const double& x);

    /// Returns the block length, 2.
    static int slength();

    /// Returns 'o'.
    char header() const override;
    /// Returns 2.
    int length() const override { return slength(); }
    /// Appends "o" and one character for x in [10, 52] (larger x sent as 52); false, silently, for x below 10.
    bool toStr(std::string& to) const override;
    /// Writes "[OffsideLine:" x rounded to 0.1 "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const double M_offside_line_x;
};

class DefenseLineMessage : public SayMessage {
public:
    /// Highest line x the block can carry.
    static constexpr double MAX_LINE_X = -10.0;

    /// Keeps the defense line x.
    explicit DefenseLineMessage(const double& x);

    /// Returns the block length, 2.
    static int slength();

    /// Returns 'd'.
    char header() const override;
    /// Returns 2.
    int length() const override { return slength(); }
    /// Appends "d" and one character for x in [-52, -10] (smaller x sent as -52); false, silently, above -10.
    bool toStr(std::string& to) const override;
    /// Writes "[DefenseLine:" x rounded to 0.1 "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const double M_defense_line_x;
};

class WaitRequestMessage : public SayMessage {
public:
    /// Builds the payload-free wait request.
    WaitRequestMessage();

    /// Returns the block length, 1.
    static int slength();

    /// Returns 'w'.
    char header() const override;
    /// Returns 1.
    int length() const override { return slength(); }
    /// Appends "w"; false when to is already full.
    bool toStr(std::string& to) const override;
    /// Writes "[Wait]".
    std::ostream& printDebug(std::ostream& os) const override;
};

class PassRequestMessage : public SayMessage {
public:
    /// Keeps the requested pass point.
    explicit PassRequestMessage(const Vector2D& target);

    /// Returns the block length, 4.
    static int slength();

    /// Returns 'h'.
    char header() const override;
    /// Returns 4.
    int length() const override { return slength(); }
    /// Appends "h" and the 18-bit position (clamped to x in [-52, 52]); false when there is no room.
    bool toStr(std::string& to) const override;
    /// Writes "[HeyPass (" x "," y ")]" rounded to 0.1.
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const Vector2D M_target_point;
};

class StaminaMessage : public SayMessage {
public:
    /// Keeps the speaker's stamina.
    explicit StaminaMessage(const double& stamina);

    /// Returns the block length, 2.
    static int slength();

    /// Returns 's'.
    char header() const override;
    /// Returns 2.
    int length() const override { return slength(); }
    /// Appends "s" and the rate stamina / stamina_max; false for a rate outside [0, 1] or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[Stamina]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const double M_stamina;
};

class RecoveryMessage : public SayMessage {
public:
    /// Keeps the speaker's recovery.
    explicit RecoveryMessage(const double& recovery);

    /// Returns the block length, 2.
    static int slength();

    /// Returns 'r'.
    char header() const override;
    /// Returns 2.
    int length() const override { return slength(); }
    /// Appends "r" and the recovery mapped from [recover_min, recover_init] onto [0, 1]; false outside or no room.
    bool toStr(std::string& to) const override;
    /// Writes "[Recovery]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const double M_recovery;
};

class DribbleMessage : public SayMessage {
public:
    /// Keeps the dribble target and the queue count.
    DribbleMessage(const Vector2D& target, int queue_count);

    /// Returns the block length, 4.
    static int slength();

    /// Returns 'D'.
    char header() const override;
    /// Returns 4.
    int length() const override { return slength(); }
    /// Appends "D" and 3 characters: target on a 0.5 m grid (y at most 33.5), count clamped to [1, 10];
    /// false when there is no room.
    bool toStr(std::string& to) const override;
    /// Writes "[Dribble:" count "]".
    std::ostream& printDebug(std::ostream& os) const override;

private:
    const Vector2D M_target_point;
    const int M_queue_count;
};

} // namespace vorn

#endif
