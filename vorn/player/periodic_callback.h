#ifndef VORN_PLAYER_PERIODIC_CALLBACK_H
#define VORN_PLAYER_PERIODIC_CALLBACK_H

// PeriodicCallback: an object the player agent runs before or after every decision until it
// reports that it has finished.

#include <memory>

namespace vorn {

class PeriodicCallback {
private:
    bool M_finished;  //!< set by the callback itself; the agent then drops it

public:
    PeriodicCallback(const PeriodicCallback&) = delete;
    PeriodicCallback& operator=(const PeriodicCallback&) = delete;

    PeriodicCallback()
        : M_finished(false)
    {}

    virtual ~PeriodicCallback() = default;

    bool isFinished() const { return M_finished; }

    /// Runs execute() of the callback behind ptr (which must not be null).
    static void call_execute(const std::shared_ptr<PeriodicCallback>& ptr) { ptr->execute(); }

    /// Returns the finished flag of the callback behind ptr (which must not be null).
    static bool is_finished(const std::shared_ptr<PeriodicCallback>& ptr)
    {
        return ptr->isFinished();
    }

protected:
    /// The work done at each decision.
    virtual void execute() = 0;

    void setFinished() { M_finished = true; }
};

}  // namespace vorn

#endif
