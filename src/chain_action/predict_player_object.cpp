/*
 * Builds snapshots of players for predicted states. The constructors set the overridden flags,
 * copyFrom() copies the base's estimate field by field, and the positional constructor then moves
 * the snapshot.
 */
#include <src/chain_action/predict_player_object.h>

PredictPlayerObject::PredictPlayerObject()
    : vorn::AbstractPlayerObject(),
      M_valid(false),
      M_is_self(false),
      M_is_ghost(false),
      M_ghost_count(0)
{
}

PredictPlayerObject::PredictPlayerObject(const vorn::AbstractPlayerObject& player)
    : vorn::AbstractPlayerObject(),
      M_valid(true),
      M_is_self(player.isSelf()),
      M_is_ghost(player.isGhost()),
      M_ghost_count(player.ghostCount())
{
    copyFrom(player);
}

PredictPlayerObject::PredictPlayerObject(const vorn::AbstractPlayerObject& player,
                                         const vorn::Vector2D& pos)
    : PredictPlayerObject(player)
{
    // Only the position changes. Velocity, body, counts and distance from the ball keep the copied
    // values.
    M_pos = pos;
}

// Every seen, heard and combined estimate is copied together with its count, so the accuracy
// checks on a snapshot behave as they do on the original.
void PredictPlayerObject::copyFrom(const vorn::AbstractPlayerObject& player)
{
    M_side = player.side();
    M_unum = player.unum();
    M_unum_count = player.unumCount();
    M_goalie = player.goalie();
    M_type = player.type();
    M_player_type = player.playerTypePtr();
    M_pos = player.pos();
    M_pos_count = player.posCount();
    M_seen_pos = player.seenPos();
    M_seen_pos_count = player.seenPosCount();
    M_heard_pos = player.heardPos();
    M_heard_pos_count = player.heardPosCount();
    M_vel = player.vel();
    M_vel_count = player.velCount();
    M_seen_vel = player.seenVel();
    M_seen_vel_count = player.seenVelCount();
    M_body = player.body();
    M_body_count = player.bodyCount();
    M_face = player.face();
    M_face_count = player.faceCount();
    M_dist_from_ball = player.distFromBall();
}
