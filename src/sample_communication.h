#ifndef VORN_SRC_SAMPLE_COMMUNICATION_H
#define VORN_SRC_SAMPLE_COMMUNICATION_H

// The team's default say-and-listen policy: one teammate per cycle is the speaker, the
// speaker (and anyone already saying something) reports the ball and the players its
// teammates know least about, and every player picks the teammate to listen to.

#include <src/communication.h>

#include <vorn/common/game_time.h>
#include <vorn/common/types.h>

#include <array>

namespace vorn {
class WorldModel;
}

class SampleCommunication : public Communication {
private:
    int M_current_sender_unum;  //!< this cycle's speaker, -1 for none
    std::array<vorn::GameTime, 12> M_teammate_send_time;  //!< by uniform number, 0 unused
    std::array<vorn::GameTime, 12> M_opponent_send_time;  //!< by uniform number, 0 unused

public:
    SampleCommunication();
    ~SampleCommunication() override;

    /// Runs the policy for one decision; false when the option use_communication is off.
    bool execute(vorn::PlayerAgent* agent) override;

    /// Chooses this cycle's speaker.
    void updateCurrentSender(const vorn::PlayerAgent* agent);
    /// This cycle's speaker, -1 for none.
    int currentSenderUnum() const { return M_current_sender_unum; }

    /// Records that the player of side and unum was put into a block now.
    void updatePlayerSendTime(const vorn::WorldModel& wm, vorn::SideID side, int unum);
    /// The last time the teammate (opponent) unum was put into a block; (0, 0) when never
    /// or for a number outside 1..11.
    vorn::GameTime teammateSendTime(int unum) const;
    vorn::GameTime opponentSendTime(int unum) const;

    /// True when the ball's state is fresh and worth telling.
    bool shouldSayBall(const vorn::PlayerAgent* agent) const;
    /// True when the opponent goalie is seen now near its goal and the ball comes close.
    bool shouldSayOpponentGoalie(const vorn::PlayerAgent* agent) const;

    /// Reports the ball and the players scored most useful in the room left; true when a
    /// block was queued.
    bool sayBallAndPlayers(vorn::PlayerAgent* agent);
    /// Adds the own stamina to a message already begun.
    bool sayStamina(vorn::PlayerAgent* agent);
    /// Queues the own recovery.
    bool sayRecovery(vorn::PlayerAgent* agent);

    /// Chooses the teammate to listen to next cycle.
    void attentiontoSomeone(vorn::PlayerAgent* agent);

    // Single-kind reports for policies that tell one thing at a time.

    bool sayBall(vorn::PlayerAgent* agent);
    bool sayGoalie(vorn::PlayerAgent* agent);
    bool sayIntercept(vorn::PlayerAgent* agent);
    bool sayOffsideLine(vorn::PlayerAgent* agent);
    bool sayDefenseLine(vorn::PlayerAgent* agent);
    bool sayPlayers(vorn::PlayerAgent* agent);
    bool sayOpponents(vorn::PlayerAgent* agent);
    bool sayTwoOpponents(vorn::PlayerAgent* agent);
    bool sayThreeOpponents(vorn::PlayerAgent* agent);
    bool saySelf(vorn::PlayerAgent* agent);
    /// True for a goalie that sees more than 4 players with a fresh number.
    bool goalieSaySituation(const vorn::PlayerAgent* agent) const;
};

#endif
