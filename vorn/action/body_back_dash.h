#ifndef VORN_ACTION_BODY_BACK_DASH_H
#define VORN_ACTION_BODY_BACK_DASH_H

// Moves the agent backwards along its body line with one dash. A server whose dash power
// range has negative powers takes a negative power. One whose lowest power is 0 (the
// default of current servers) would cut a negative power to 0 and leave the agent standing,
// so there the dash points behind the body instead, at the server's back-dash rate.
//
// Reads: the agent (stamina, type) and vorn::ServerParam.

#include <vorn/player/body_action.h>

namespace vorn {

class PlayerAgent;

class Body_BackDash : public BodyAction {
private:
    const double M_power;        //!< size of the power, whatever its sign
    const bool M_save_recovery;  //!< cap the power to the stamina model's safe power

public:
    Body_BackDash(const double& power, const bool save_recovery);

    /// Registers the dash, its power cut to the server's range (and to the safe power with
    /// save_recovery), and returns the agent's answer.
    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
