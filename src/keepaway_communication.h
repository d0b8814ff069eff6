#ifndef VORN_SRC_KEEPAWAY_COMMUNICATION_H
#define VORN_SRC_KEEPAWAY_COMMUNICATION_H

// The communication policy in keepaway mode. Stand-in until the policy is built: it says
// nothing.

#include <src/communication.h>

class KeepawayCommunication : public Communication {
public:
    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
