#ifndef VORN_PLAYER_FULLSTATE_SENSOR_H
#define VORN_PLAYER_FULLSTATE_SENSOR_H

#include <vorn/common/card.h>
#include <vorn/common/game_time.h>
#include <vorn/common/types.h>
#include <vorn/geom/vector_2d.h>

#include <ostream>
#include <vector>

namespace vorn {

/// The last fullstate message: the exact state of the ball and of every player, with the
/// score. Positions are in the server's frame until reverse() mirrors them.
class FullstateSensor {
public:
    /// The ball's exact state.
    struct BallT {
        Vector2D pos_;
        Vector2D vel_;
    };

    /// One player's exact state.
    struct PlayerT {
        SideID side_;
        int unum_;                  //!< 1..11, -1 when the message gave no valid number
        bool goalie_;
        int type_;                  //!< heterogeneous type id, -1 when negative in the message
        Vector2D pos_;
        Vector2D vel_;
        double body_;               //!< degrees
        double neck_;               //!< degrees, relative to the body
        double stamina_;
        double effort_;
        double recovery_;
        double stamina_capacity_;   //!< -1 when the entry carries none
        double pointto_dist_;       //!< -1 when the entry carries no pointing
        double pointto_dir_;
        bool kicked_;
        bool tackle_;
        bool charged_;
        Card card_;

        PlayerT()
            : side_(NEUTRAL),
              unum_(-1),
              goalie_(false),
              type_(0),
              pos_(Vector2D::INVALIDATED),
              vel_(0.0, 0.0),
              body_(0.0),
              neck_(0.0),
              stamina_(0.0),
              effort_(0.0),
              recovery_(0.0),
              stamina_capacity_(-1.0),
              pointto_dist_(-1.0),
              pointto_dir_(0.0),
              kicked_(false),
              tackle_(false),
              charged_(false),
              card_(NO_CARD)
        {}

        /// Writes a one-entry debug dump without a line end; returns os.
        std::ostream& print(std::ostream& os) const;
    };

    typedef std::vector<PlayerT> PlayerCont;

private:
    GameTime M_time;
    BallT M_ball;
    PlayerCont M_left_team;
    PlayerCont M_right_team;
    int M_left_score;
    int M_right_score;

public:
    /// Builds an empty record: time (0, 0), ball at the origin, no players, score 0 - 0.
    FullstateSensor();

    /// Reads a fullstate message (the version-8 form from version 8 on, the older form before).
    /// Both team lists start afresh; a player entry cut off by the end of the text is left out;
    /// a null text reads as empty. A number beyond SensorLimits (a position, velocity, angle,
    /// stamina or pointing distance) is stored as NaN, which the world model does not use, with
    /// one warning line for the message.
    void parse(const char* msg, const double& version, const GameTime& current);

    /// Mirrors the record to the other half of the field: positions and velocities negated,
    /// body directions turned by 180 degrees; necks, pointing, teams and scores unchanged.
    void reverse();

    /// Writes a debug dump of the whole record; returns os.
    std::ostream& print(std::ostream& os) const;

    /// Returns the game time given with the last message.
    const GameTime& time() const { return M_time; }
    /// Returns the ball's state.
    const BallT& ball() const { return M_ball; }
    /// Returns the left team's players in message order.
    const PlayerCont& leftTeam() const { return M_left_team; }
    /// Returns the right team's players in message order.
    const PlayerCont& rightTeam() const { return M_right_team; }
    /// Returns the left team's score.
    int leftScore() const { return M_left_score; }
    /// Returns the right team's score.
    int rightScore() const { return M_right_score; }

private:
    void parseV8(const char* msg);
    void parseV7(const char* msg);
    void append(const PlayerT& player);
};

}  // namespace vorn

#endif
