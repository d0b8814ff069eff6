#ifndef VORN_PLAYER_BODY_SENSOR_H
#define VORN_PLAYER_BODY_SENSOR_H

#include <vorn/common/card.h>
#include <vorn/common/game_time.h>
#include <vorn/common/types.h>
#include <vorn/player/view_mode.h>

#include <ostream>

namespace vorn {

/// The last sense_body message: view mode, stamina, speed, neck, the server's command counts,
/// arm, focus, tackle, collisions, foul and card. One record is kept for the whole game; a
/// parse overwrites only the fields the message carries for its protocol version.
class BodySensor {
private:
    GameTime M_time;
    ViewQuality M_view_quality;
    ViewWidth M_view_width;
    double M_stamina;
    double M_effort;
    double M_stamina_capacity;  //!< -1 while not reported
    double M_speed_mag;
    double M_speed_dir_relative;  //!< degrees, relative to the face
    double M_neck_relative;       //!< degrees, relative to the body

    int M_kick_count;
    int M_dash_count;
    int M_turn_count;
    int M_say_count;
    int M_turn_neck_count;
    int M_catch_count;
    int M_move_count;
    int M_change_view_count;

    int M_arm_movable;
    int M_arm_expires;
    double M_pointto_dist;
    double M_pointto_dir;
    int M_pointto_count;

    SideID M_attentionto_side;
    int M_attentionto_unum;  //!< -1 for none
    int M_attentionto_count;

    int M_tackle_expires;
    int M_tackle_count;

    bool M_none_collided;
    bool M_ball_collided;
    bool M_player_collided;
    bool M_post_collided;

    int M_charged_expires;
    Card M_card;

public:
    /// Builds the record with its initial values (stamina 4000, effort 1, capacity -1, ...).
    BodySensor();

    /// Reads a sense_body message by position into the record; never refuses a message. Unknown
    /// words leave their fields unchanged with one error line; a cut-off text reads 0 for every
    /// number it no longer holds; a null text reads as empty. A stamina, speed, angle or
    /// pointing distance that is not a number or lies beyond SensorLimits is stored as NaN,
    /// which the world model does not use, with one warning line for the message.
    void parse1(const char* msg, const double& version, const GameTime& current);

    /// Reads a sense_body message by whole-message patterns; writes "parse2 error" and leaves
    /// the view mode alone when no pattern of the version matches.
    void parse2(const char* msg, const double& version, const GameTime& current);

    /// Reads the collision group at msg; returns false (flags untouched) when msg does not begin
    /// with it. When next is given it receives where reading should continue.
    bool parseCollision(const char* msg, const char** next);

    /// Reads the foul group at msg; returns false when the charge or the card cannot be read
    /// (a charge already read stays stored). When next is given it receives where to continue.
    bool parseFoul(const char* msg, const char** next);

    /// Writes a multi-line dump of the record; returns os.
    std::ostream& print(std::ostream& os) const;


    /// Returns the game time given with the last message.
    const GameTime& time() const { return M_time; }
    /// Returns the view quality.
    ViewQuality viewQuality() const { return M_view_quality; }
    /// Returns the view width.
    ViewWidth viewWidth() const { return M_view_width; }
    /// Returns the stamina.
    double stamina() const { return M_stamina; }
    /// Returns the effort.
    double effort() const { return M_effort; }
    /// Returns the stamina capacity; -1 while never reported.
    double staminaCapacity() const { return M_stamina_capacity; }
    /// Returns the amount of the player's speed.
    double speedMag() const { return M_speed_mag; }
    /// Returns the speed direction relative to the face, degrees.
    double speedDir() const { return M_speed_dir_relative; }
    /// Returns the neck angle relative to the body, degrees.
    double neckDir() const { return M_neck_relative; }
    /// Returns the server's count of executed kicks.
    int kickCount() const { return M_kick_count; }
    /// Returns the server's count of executed dashes.
    int dashCount() const { return M_dash_count; }
    /// Returns the server's count of executed turns.
    int turnCount() const { return M_turn_count; }
    /// Returns the server's count of executed says.
    int sayCount() const { return M_say_count; }
    /// Returns the server's count of executed turn_necks.
    int turnNeckCount() const { return M_turn_neck_count; }
    /// Returns the server's count of executed catches.
    int catchCount() const { return M_catch_count; }
    /// Returns the server's count of executed moves.
    int moveCount() const { return M_move_count; }
    /// Returns the server's count of executed change_views.
    int changeViewCount() const { return M_change_view_count; }
    /// Returns the arm's movable value.
    int armMovable() const { return M_arm_movable; }
    /// Returns the arm's expires value.
    int armExpires() const { return M_arm_expires; }
    /// Returns the pointing target distance.
    double pointtoDist() const { return M_pointto_dist; }
    /// Returns the pointing target direction, degrees.
    double pointtoDir() const { return M_pointto_dir; }
    /// Returns the server's count of executed pointtos.
    int pointtoCount() const { return M_pointto_count; }
    /// Returns the side of the attended player; NEUTRAL for none.
    SideID attentiontoSide() const { return M_attentionto_side; }
    /// Returns the uniform number of the attended player; -1 for none or a number outside 1..11.
    int attentiontoUnum() const { return M_attentionto_unum; }
    /// Returns the server's count of executed attentiontos.
    int attentiontoCount() const { return M_attentionto_count; }
    /// Returns the tackle's expires value.
    int tackleExpires() const { return M_tackle_expires; }
    /// Returns the server's count of executed tackles.
    int tackleCount() const { return M_tackle_count; }
    /// Returns true when the server reported no collision.
    bool noneCollided() const { return M_none_collided; }
    /// Returns true when the player collided with the ball.
    bool ballCollided() const { return M_ball_collided; }
    /// Returns true when the player collided with another player.
    bool playerCollided() const { return M_player_collided; }
    /// Returns true when the player collided with a goal post.
    bool postCollided() const { return M_post_collided; }
    /// Returns the foul's charged value.
    int chargedExpires() const { return M_charged_expires; }
    /// Returns the player's card.
    Card card() const { return M_card; }

private:
    void decodeViewQuality(char c);
    void decodeViewWidth(char c);

    /// parse1 without the check of the values read.
    void readByPosition(const char* msg, const double& version, const GameTime& current);

    /// Replaces every number beyond SensorLimits by NaN; one warning line when there is one.
    void refuseImpossibleValues();
};

}  // namespace vorn

#endif
