#ifndef VORN_ACTION_VIEW_SYNCH_H
#define VORN_ACTION_VIEW_SYNCH_H

#include <vorn/player/view_action.h>

namespace vorn {

/// Chooses the view width that keeps the see messages in step with the cycle: narrow or
/// normal, never wide.
class View_Synch : public ViewAction {
public:
    View_Synch() = default;

    /// Requests the width of the see timing; see the timer rule when unsynchronised in
    /// play-on; false (nothing registered) when unsynchronised in any other play mode.
    bool execute(PlayerAgent* agent) override;

    ViewAction* clone() const override { return new View_Synch(); }

    /// The timer rule: narrow unless a see of this cycle came soon enough after sense_body,
    /// then normal; true without a command when the narrow view is kept.
    bool doTimerSynchView(PlayerAgent* agent);
};

}  // namespace vorn

#endif
