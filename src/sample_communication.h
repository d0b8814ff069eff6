#ifndef VORN_SRC_SAMPLE_COMMUNICATION_H
#define VORN_SRC_SAMPLE_COMMUNICATION_H

// The team's communication policy. Stand-in until the policy is built: it says nothing.

#include <src/communication.h>

class SampleCommunication : public Communication {
public:
    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
