#ifndef VORN_SRC_VIEW_TACTICAL_H
#define VORN_SRC_VIEW_TACTICAL_H

// The view width of almost every cycle: wide when the ball is lost or far, normal at middle
// distances or when nobody is near the ball, otherwise the width that keeps the see
// messages synchronised.

#include <vorn/player/view_action.h>

class View_Tactical : public vorn::ViewAction {
public:
    View_Tactical() = default;

    bool execute(vorn::PlayerAgent* agent) override;
    vorn::ViewAction* clone() const override { return new View_Tactical; }

private:
    bool doOurGoalieFreeKick(vorn::PlayerAgent* agent);
    bool doDefault(vorn::PlayerAgent* agent);

    /// The wide view, as the library's wide-view action asks for it.
    static bool doWide(vorn::PlayerAgent* agent);
    /// The library's synchronised choice.
    static bool doSynch(vorn::PlayerAgent* agent);
};

#endif
