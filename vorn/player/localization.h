#ifndef VORN_PLAYER_LOCALIZATION_H
#define VORN_PLAYER_LOCALIZATION_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/visual_sensor.h>

namespace vorn {

class BodySensor;

/// Localisation from a see message: the player's own face direction and position in the
/// server's pitch frame, the ball relative to the player and the other players seen.
///
/// Reads the parsed see (and sense_body) records; the world model turns the results into
/// our team's frame.
class Localization {
public:
    /// What one seen player tells, in the frame of the face direction handed in.
    struct PlayerT {
        int unum_;        //!< uniform number 1..11, -1 when not seen or out of range
        bool goalie_;     //!< seen as goalie
        Vector2D pos_;    //!< global position
        Vector2D rpos_;   //!< position relative to the observer
        Vector2D vel_;    //!< global velocity; invalid when the see gave no change values
        double body_;     //!< body direction, degrees
        double face_;     //!< face direction, degrees
        bool has_face_;   //!< body_ and face_ were seen
        double arm_;      //!< pointing direction, degrees
        bool pointto_;    //!< seen pointing
        bool kicked_;     //!< seen kicking
        bool tackle_;     //!< seen tackling

        /// Builds the record in its reset state.
        PlayerT()
        {
            reset();
        }

        /// Puts every field back to its reset value (-1, false, invalid vectors, 0 angles).
        void reset()
        {
            unum_ = -1;
            goalie_ = false;
            pos_.invalidate();
            rpos_.invalidate();
            vel_.invalidate();
            body_ = 0.0;
            face_ = 0.0;
            has_face_ = false;
            arm_ = 0.0;
            pointto_ = false;
            kicked_ = false;
            tackle_ = false;
        }

        /// Returns true when the velocity is valid.
        bool hasVel() const { return vel_.isValid(); }

        /// Returns true when the body and face directions were seen.
        bool hasAngle() const { return has_face_; }

        /// Returns true when the player was seen pointing.
        bool isPointing() const { return pointto_; }

        /// Returns true when the player was seen kicking.
        bool kicked() const { return kicked_; }

        /// Returns true when the player was seen tackling.
        bool isTackling() const { return tackle_; }
    };

    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    virtual ~Localization() = default;

    /// Takes in a sense_body message; returns false when it cannot be used.
    virtual bool updateBySenseBody(const BodySensor& body) = 0;

    /// Returns true and writes the face direction and its error (degrees, server frame);
    /// false leaves -360 in face and err unchanged.
    virtual bool estimateSelfFace(const VisualSensor& see, double* face, double* err) = 0;

    /// Returns true and writes the position (server frame) and its half spread in x and y;
    /// false leaves the invalid vector and (0, 0).
    virtual bool localizeSelf(const VisualSensor& see, const double& self_face,
                              const double& self_face_err, Vector2D* pos,
                              Vector2D* pos_err) = 0;

    /// Returns true and writes the ball's relative position and error (and its relative
    /// velocity and error when the see has change values); false writes nothing.
    virtual bool localizeBallRelative(const VisualSensor& see, const double& self_face,
                                      const double& self_face_err, Vector2D* rpos,
                                      Vector2D* rpos_err, Vector2D* rvel,
                                      Vector2D* rvel_err) const = 0;

    /// Returns true and fills the record of one seen player; false leaves it untouched.
    virtual bool localizePlayer(const VisualSensor::PlayerT& from, const double& self_face,
                                const double& self_face_err, const Vector2D& self_pos,
                                const Vector2D& self_vel, PlayerT* to) const = 0;
};

}  // namespace vorn

#endif
