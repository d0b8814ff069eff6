#ifndef VORN_PLAYER_LOCALIZATION_DEFAULT_H
#define VORN_PLAYER_LOCALIZATION_DEFAULT_H

#include <vorn/player/localization.h>

#include <memory>

namespace vorn {

class ObjectTable;

/// The candidate-point localisation: the face from the nearest seen line (or two markers),
/// the position from a grid of candidates in the nearest marker's ring sector, filtered by
/// the other markers' sectors and refilled by jittered copies.
///
/// Reads the see lists and the current server parameters: before each self-localisation
/// the landmark table is rebuilt when the goal width of ServerParam::i() has changed, so a
/// server_param message that arrives after construction is taken into account.
class LocalizationDefault : public Localization {
private:
    struct Impl;
    std::unique_ptr<Impl> M_impl;

public:
    /// Builds the landmark and distance tables from the current server parameters.
    LocalizationDefault();

    /// Releases the tables and candidates.
    ~LocalizationDefault() override;

    /// Returns the landmark and distance tables in use.
    const ObjectTable& objectTable() const;

    /// Does nothing; returns true.
    bool updateBySenseBody(const BodySensor& body) override;

    /// Returns true and writes the face direction and 0.5 as its error, from the nearest
    /// seen line, or without lines from the nearest and farthest marker; false (no line and
    /// fewer than two usable markers) writes -360 to face and leaves err unchanged.
    bool estimateSelfFace(const VisualSensor& see, double* face, double* err) override;

    /// Returns true and writes the mean of the surviving candidates and half their spread;
    /// false (no marker seen, or the nearest marker's distance unknown) writes the invalid
    /// vector and (0, 0).
    bool localizeSelf(const VisualSensor& see, const double& self_face,
                      const double& self_face_err, Vector2D* pos, Vector2D* pos_err) override;

    /// Returns true and writes the first ball's relative position and error box, and its
    /// relative velocity and error box when the see gave change values at a printed
    /// distance above 0 and they give a finite velocity (otherwise those two stay as they
    /// are); false (no ball, or a distance outside the table) writes nothing.
    bool localizeBallRelative(const VisualSensor& see, const double& self_face,
                              const double& self_face_err, Vector2D* rpos, Vector2D* rpos_err,
                              Vector2D* rvel, Vector2D* rvel_err) const override;

    /// Returns true and fills the record from one seen player (a uniform number outside
    /// 1..11 becomes -1, a velocity that is not finite stays invalid); false (distance
    /// outside the table) leaves the record untouched.
    bool localizePlayer(const VisualSensor::PlayerT& from, const double& self_face,
                        const double& self_face_err, const Vector2D& self_pos,
                        const Vector2D& self_vel, PlayerT* to) const override;
};

}  // namespace vorn

#endif
