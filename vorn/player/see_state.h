#ifndef VORN_PLAYER_SEE_STATE_H
#define VORN_PLAYER_SEE_STATE_H

namespace vorn {

/// The see-synchronisation state of the world model. For now it holds only the process-wide
/// synchronous-see flag.
class SeeState {
public:
    /// True once the server has accepted synchronous see mode ("(ok synch_see)"); never reset.
    inline static bool S_synch_see_mode = false;
};

}  // namespace vorn

#endif
