#ifndef VORN_ACTION_BHV_SCAN_FIELD_H
#define VORN_ACTION_BHV_SCAN_FIELD_H

#include <vorn/player/soccer_behavior.h>

namespace vorn {

/// For a player that lost track of the ball or of itself: turns the whole body in the wide
/// view, towards where the ball was last seen (alternating with the opposite direction) or
/// round the field one view cone at a time.
class Bhv_ScanField : public SoccerBehavior {
public:
    Bhv_ScanField() = default;

    /// Registers a turn and sets a neck action (and may set a view action); true.
    bool execute(PlayerAgent* agent) override;

private:
    /// Faces the ball's last seen position, or the other way, by turns of three cycles.
    void findBall(PlayerAgent* agent);

    /// Turns the body on by one view cone.
    void scanAllField(PlayerAgent* agent);
};

}  // namespace vorn

#endif
