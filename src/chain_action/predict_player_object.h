#ifndef VORN_SRC_CHAIN_ACTION_PREDICT_PLAYER_OBJECT_H
#define VORN_SRC_CHAIN_ACTION_PREDICT_PLAYER_OBJECT_H

// One of our players inside a predicted state: a copy of the world model's estimate taken
// when the state was built, optionally moved to a new position. Never changed once the state
// that holds it is built, so states share snapshots freely.

#include <vorn/player/abstract_player_object.h>

#include <memory>

class PredictPlayerObject : public vorn::AbstractPlayerObject {
public:
    typedef std::shared_ptr<PredictPlayerObject> Ptr;
    typedef std::shared_ptr<const PredictPlayerObject> ConstPtr;

private:
    bool M_valid;        //!< copied from a known player
    bool M_is_self;      //!< the agent's own snapshot
    bool M_is_ghost;     //!< copied ghost flag
    int M_ghost_count;   //!< copied ghost count

public:
    /// An empty (not valid) snapshot with the base's defaults.
    PredictPlayerObject();

    /// A valid snapshot of player.
    explicit PredictPlayerObject(const vorn::AbstractPlayerObject& player);

    /// A valid snapshot of player placed at pos.
    PredictPlayerObject(const vorn::AbstractPlayerObject& player, const vorn::Vector2D& pos);

    bool isSelf() const override { return M_is_self; }
    bool isGhost() const override { return M_is_ghost; }
    int ghostCount() const override { return M_ghost_count; }
    /// A predicted player is never frozen by a tackle.
    bool isTackling() const override { return false; }

    virtual void setPos(const vorn::Vector2D& pos) { M_pos = pos; }
    virtual void setDistFromBall(double dist) { M_dist_from_ball = dist; }

    /// Returns true when the snapshot was copied from a known player.
    bool isValid() const { return M_valid; }

private:
    void copyFrom(const vorn::AbstractPlayerObject& player);
};

#endif
