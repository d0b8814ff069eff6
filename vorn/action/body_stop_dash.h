#ifndef VORN_ACTION_BODY_STOP_DASH_H
#define VORN_ACTION_BODY_STOP_DASH_H

// Brakes the agent: one dash in the direction and with the power that leave the smallest
// speed, searched over the dash directions the server allows.
//
// Reads: the agent (velocity, body, type, stamina) and vorn::ServerParam.

#include <vorn/player/body_action.h>

namespace vorn {

class PlayerAgent;

class Body_StopDash : public BodyAction {
private:
    const bool M_save_recovery;  //!< cap the power to the stamina model's safe power

public:
    explicit Body_StopDash(const bool save_recovery);

    /// Registers the braking dash and returns the agent's answer; false with a turn of 0 when
    /// the own velocity is unknown, false with nothing registered when the dash would be
    /// weaker than power 1.
    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
