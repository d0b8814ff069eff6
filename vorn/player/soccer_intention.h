#ifndef VORN_PLAYER_SOCCER_INTENTION_H
#define VORN_PLAYER_SOCCER_INTENTION_H

namespace vorn {

class PlayerAgent;

/// A plan over several cycles, held by the player agent between cycles until it reports that
/// it has finished. Not an action: it takes no action id.
class SoccerIntention {
private:
    SoccerIntention(const SoccerIntention&) = delete;
    SoccerIntention& operator=(const SoccerIntention&) = delete;

protected:
    SoccerIntention() = default;

public:
    virtual ~SoccerIntention() = default;

    /// Returns true when the plan has ended or can no longer be followed; the agent then
    /// drops it without executing it.
    virtual bool finished(const PlayerAgent* agent) = 0;

    /// Performs this cycle's step of the plan; true when a command was registered.
    virtual bool execute(PlayerAgent* agent) = 0;
};

}  // namespace vorn

#endif
