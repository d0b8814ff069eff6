#ifndef VORN_SRC_CHAIN_ACTION_INTENTION_PASS_KICK_FIND_RECEIVER_H
#define VORN_SRC_CHAIN_ACTION_INTENTION_PASS_KICK_FIND_RECEIVER_H

// After the keep-ball kick of a pass in a set play: turns the body towards the receiver in the
// next cycle, unless the situation changed. Acts in at most one cycle.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_intention.h>

class IntentionPassKickFindReceiver : public vorn::SoccerIntention {
private:
    int M_step;  //!< finished() calls so far
    int M_receiver_unum;
    vorn::Vector2D M_receive_point;

public:
    IntentionPassKickFindReceiver(const int receiver_unum, const vorn::Vector2D& receive_point)
        : M_step(0),
          M_receiver_unum(receiver_unum),
          M_receive_point(receive_point)
    {
    }

    bool finished(const vorn::PlayerAgent* agent) override;
    bool execute(vorn::PlayerAgent* agent) override;

    /// Returns the point between the receiver's next position and receive_point, as near the
    /// receive point as the view width half_view (degrees) allows from my_next.
    static vorn::Vector2D face_point(const vorn::Vector2D& my_next,
                                     const vorn::Vector2D& receiver_next,
                                     const vorn::Vector2D& receive_point, const double& half_view);
};

#endif
