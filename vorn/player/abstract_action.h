#ifndef VORN_PLAYER_ABSTRACT_ACTION_H
#define VORN_PLAYER_ABSTRACT_ACTION_H

#include <cstdint>

namespace vorn {

class PlayerAgent;

/// The root of every action the decision code runs: body, neck, view and arm actions and
/// behaviours. Each object takes, at construction, the next number of one process-wide
/// counter as its id, whatever its kind; ids are never reused.
class AbstractAction {
private:
    static std::int32_t S_action_object_counter;  //!< the id of the next action object

    std::int32_t M_action_object_id;  //!< this object's id

    AbstractAction(const AbstractAction&) = delete;
    AbstractAction& operator=(const AbstractAction&) = delete;

protected:
    /// Takes the counter's value as this object's id and advances the counter.
    AbstractAction()
        : M_action_object_id(S_action_object_counter++)
    {}

public:
    virtual ~AbstractAction() = default;

    /// Registers this cycle's commands through agent; true when a command (or a sub-action's
    /// command) was registered.
    virtual bool execute(PlayerAgent* agent) = 0;

    /// Returns the id given at construction; objects are numbered from 0 in order of
    /// construction.
    std::int32_t actionObjectID() const { return M_action_object_id; }
};

}  // namespace vorn

#endif
