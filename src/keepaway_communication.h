#ifndef VORN_SRC_KEEPAWAY_COMMUNICATION_H
#define VORN_SRC_KEEPAWAY_COMMUNICATION_H

// The communication policy in keepaway mode: it says nothing and only chooses the teammate
// to listen to.

#include <src/communication.h>

class KeepawayCommunication : public Communication {
public:
    KeepawayCommunication() = default;
    ~KeepawayCommunication() override = default;

    /// Runs the policy in play-on; false when the option use_communication is off or the
    /// play mode is another one.
    bool execute(vorn::PlayerAgent* agent) override;

    /// Queues nothing; always false.
    bool sayPlan(vorn::PlayerAgent* agent);
    /// Chooses the teammate to listen to next cycle.
    void attentiontoSomeone(vorn::PlayerAgent* agent);
};

#endif
