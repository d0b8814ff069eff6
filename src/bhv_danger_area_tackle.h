#ifndef VORN_SRC_BHV_DANGER_AREA_TACKLE_H
#define VORN_SRC_BHV_DANGER_AREA_TACKLE_H

// The defenders' simple tackle near our goal: when an opponent holds the ball, tackles so that
// the ball goes forwards or towards the near touch line.

#include <vorn/player/soccer_behavior.h>

class Bhv_DangerAreaTackle : public vorn::SoccerBehavior {
private:
    const double M_min_prob;

public:
    explicit Bhv_DangerAreaTackle(const double min_prob)
        : M_min_prob(min_prob)
    {
    }

    /// True when a tackle command was registered.
    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
