#ifndef VORN_SRC_BHV_BASIC_TACKLE_H
#define VORN_SRC_BHV_BASIC_TACKLE_H

// The general tackle: tackles (or, from protocol 14, fouls) when the tackle is likely enough
// and needed, in a direction chosen by the rule of the protocol version the player speaks.

#include <vorn/player/soccer_behavior.h>

class Bhv_BasicTackle : public vorn::SoccerBehavior {
private:
    const double M_min_prob;  //!< success probability below which it does not tackle
    const double M_body_thr;  //!< degrees; only the rule below protocol 12 uses it

public:
    Bhv_BasicTackle(const double min_prob, const double body_thr)
        : M_min_prob(min_prob),
          M_body_thr(body_thr)
    {
    }

    /// True when a tackle command was registered.
    bool execute(vorn::PlayerAgent* agent) override;

private:
    /// Below protocol 12: a tackle power along the body, forwards or backwards.
    bool executeOld(vorn::PlayerAgent* agent);
    /// Protocol 12 and 13: the best of 36 global directions, searched once per game time.
    bool executeV12(vorn::PlayerAgent* agent);
    /// From protocol 14: the tackle generator's best result, used as it is; always true.
    bool executeV14(vorn::PlayerAgent* agent, bool use_foul);
};

#endif
