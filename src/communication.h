#ifndef VORN_SRC_COMMUNICATION_H
#define VORN_SRC_COMMUNICATION_H

// The interface of the teammate communication policies that the player runs after each
// decision.

#include <memory>

namespace vorn {
class PlayerAgent;
}

class Communication {
public:
    using Ptr = std::shared_ptr<Communication>;

    Communication() = default;
    virtual ~Communication() = default;

    Communication(const Communication&) = delete;
    Communication& operator=(const Communication&) = delete;

    /// Queues this cycle's say and attention messages; true when it queued something.
    virtual bool execute(vorn::PlayerAgent* agent) = 0;
};

#endif
