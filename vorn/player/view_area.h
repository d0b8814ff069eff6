#ifndef VORN_PLAYER_VIEW_AREA_H
#define VORN_PLAYER_VIEW_AREA_H

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>

namespace vorn {

/// One cycle's view cone: its width, where it starts and where it looks.
class ViewArea {
private:
    double M_view_width;  //!< cone width in degrees; -1 when there is no cone
    Vector2D M_origin;    //!< the agent's position when it saw
    AngleDeg M_angle;     //!< the agent's face direction when it saw
    GameTime M_time;      //!< when the cone was seen

public:
    /// Builds the empty cone: width -1, invalid origin, angle 0, time (-1, 0).
    ViewArea()
        : M_view_width(-1.0),
          M_origin(Vector2D::INVALIDATED),
          M_angle(0.0),
          M_time(-1, 0)
    {
    }

    /// Builds a cone of the given width (degrees) from origin towards angle, seen at time.
    ViewArea(const double& view_width, const Vector2D& origin, const AngleDeg& angle,
             const GameTime& time)
        : M_view_width(view_width),
          M_origin(origin),
          M_angle(angle),
          M_time(time)
    {
    }

    /// Returns the cone width in degrees (-1 for the empty cone).
    const double& viewWidth() const { return M_view_width; }

    /// Returns the apex of the cone.
    const Vector2D& origin() const { return M_origin; }

    /// Returns the direction of the cone's centre line.
    const AngleDeg& angle() const { return M_angle; }

    /// Returns the time of the see.
    const GameTime& time() const { return M_time; }
};

}  // namespace vorn

#endif
