#ifndef VORN_SRC_CHAIN_ACTION_PREDICT_BALL_OBJECT_H
#define VORN_SRC_CHAIN_ACTION_PREDICT_BALL_OBJECT_H

#include <vorn/geom/vector_2d.h>

/// The ball of a predicted state: position [m] and velocity [m/cycle].
class PredictBallObject {
private:
    vorn::Vector2D M_pos;  //!< position, our team's frame
    vorn::Vector2D M_vel;  //!< velocity

public:
    /// A ball at (0, 0), at rest.
    PredictBallObject()
        : M_pos(0.0, 0.0),
          M_vel(0.0, 0.0)
    {
    }

    /// A ball at pos, at rest.
    explicit PredictBallObject(const vorn::Vector2D& pos)
        : M_pos(pos),
          M_vel(0.0, 0.0)
    {
    }

    void assign(const vorn::Vector2D& pos, const vorn::Vector2D& vel)
    {
        M_pos = pos;
        M_vel = vel;
    }

    const vorn::Vector2D& pos() const { return M_pos; }
    const vorn::Vector2D& vel() const { return M_vel; }
};

#endif
