// The world model's update from a fullstate message: the agent, every listed player and the
// ball take the exact values, with each player's type and card.

#include <vorn/player/world_model.h>

#include <vorn/common/logger.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/fullstate_sensor.h>

#include <cmath>
#include <iostream>

namespace vorn {

namespace {

/// Returns true when both coordinates are finite.
bool
finite_vector(const Vector2D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// Returns value when it is finite, else fallback.
double
finite_or(const double value, const double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

/// Returns false when the entry's position or velocity is not finite (the entry is then not
/// used); otherwise replaces every other number that is not finite by the estimate's current
/// value, so that nan or inf never enter the model.
bool
sanitize_entry(FullstateSensor::PlayerT* entry, const AbstractPlayerObject& current,
               const double neck, const double stamina, const double effort,
               const double recovery, const double capacity)
{
    // Position and velocity are never patched: a non-finite value in either one makes the caller
    // drop the whole entry, and every other field then falls back to the caller's values.
    if (!finite_vector(entry->pos_) || !finite_vector(entry->vel_)) {
        return false;
    }
    // Body falls back to the tracked estimate's body direction. The remaining fields take the
    // values the caller passes; for example, a teammate or opponent gets effort 0, recovery 0 and
    // capacity -1.
    entry->body_ = finite_or(entry->body_, current.body().degree());
    entry->neck_ = finite_or(entry->neck_, neck);
    entry->stamina_ = finite_or(entry->stamina_, stamina);
    entry->effort_ = finite_or(entry->effort_, effort);
    entry->recovery_ = finite_or(entry->recovery_, recovery);
    entry->stamina_capacity_ = finite_or(entry->stamina_capacity_, capacity);
    // Point-to is reset as a pair: if either number is not finite, both become dist -1 and dir 0,
    // so a pointing with only one valid half is never kept.
    if (!std::isfinite(entry->pointto_dist_) || !std::isfinite(entry->pointto_dir_)) {
        entry->pointto_dist_ = -1.0;
        entry->pointto_dir_ = 0.0;
    }
    return true;
}

}  // namespace

void
WorldModel::updateAfterFullstate(const FullstateSensor& fullstate, const ActionEffector& act,
                                 const GameTime& current)
{
    // A second fullstate for the same cycle is reported and ignored, so no entry is applied twice.
    if (M_fullstate_time == current) {
        std::cerr << M_teamname << " : " << M_self.unum() << current
                  << " (updateAfterFullstate) called twice " << std::endl;
        return;
    }

    beginUpdate();

    // The ordinary per-cycle update runs only if no earlier update this cycle has already moved
    // M_time to current.
    if (M_time != current) {
        update(act, current);
    }

    // Once this is set, updateBallByHear, updateGoalieByHear and updatePlayerByHear return at once
    // for this cycle, so hearing never overrides the exact values.
    M_fullstate_time = current;
    dlog.addText(Logger::WORLD, "*************** updateAfterFullstate ***************");

    // The message lists teams by field side, so our side decides which list holds teammates.
    const FullstateSensor::PlayerCont& our_players
        = (M_our_side == LEFT ? fullstate.leftTeam() : fullstate.rightTeam());
    const FullstateSensor::PlayerCont& their_players
        = (M_our_side == LEFT ? fullstate.rightTeam() : fullstate.leftTeam());

    M_unknown_players.clear();

    for (const FullstateSensor::PlayerT& player : our_players) {
        // Numbers index the 11-slot type and card tables as unum - 1, so anything outside 1..11 is
        // logged and skipped.
        if (player.unum_ < 1 || 11 < player.unum_) {
            dlog.addText(Logger::WORLD,
                         "world_model (updateAfterFullstate) illegal teammate unum %d",
                         player.unum_);
            std::cerr << M_teamname << " : " << M_self.unum() << current
                      << " (updateAfterFullstate) illegal teammate unum. " << player.unum_
                      << std::endl;
            continue;
        }

        // Type and card are stored even when the entry is later rejected for a non-finite position
        // or velocity.
        M_teammate_types[player.unum_ - 1] = player.type_;
        M_teammate_card[player.unum_ - 1] = player.card_;

        // The entry is copied because sanitize_entry rewrites its fields in place.
        FullstateSensor::PlayerT entry = player;

        // The self entry falls back to the agent's own neck, stamina, effort, recovery and
        // capacity. The continue keeps the agent out of M_teammates.
        if (player.unum_ == M_self.unum()) {
            if (sanitize_entry(&entry, M_self, M_self.neck().degree(), M_self.stamina(),
                               M_self.effort(), M_self.recovery(), M_self.staminaCapacity())) {
                M_self.updateAfterFullstate(entry, act, current);
            }
            continue;
        }

        PlayerObject* target = nullptr;
        for (PlayerObject& p : M_teammates) {
            if (p.unum() == player.unum_) {
                target = &p;
                break;
            }
        }
        // A null target means no tracked teammate has this number, so updatePlayerByFullstate
        // appends one.
        updatePlayerByFullstate(target, M_teammates, &entry, fullstate.ball().pos_);
    }

    for (const FullstateSensor::PlayerT& player : their_players) {
        if (player.unum_ < 1 || 11 < player.unum_) {
            dlog.addText(Logger::WORLD,
                         "world_model (updateAfterFullstate) illegal opponent unum %d",
                         player.unum_);
            std::cerr << M_teamname << " : " << M_self.unum() << current
                      << " (updateAfterFullstate) illegal opponent unum. " << player.unum_
                      << std::endl;
            continue;
        }

        M_opponent_types[player.unum_ - 1] = player.type_;
        M_opponent_card[player.unum_ - 1] = player.card_;

        FullstateSensor::PlayerT entry = player;

        PlayerObject* target = nullptr;
        for (PlayerObject& p : M_opponents) {
            if (p.unum() == player.unum_) {
                target = &p;
                break;
            }
        }
        updatePlayerByFullstate(target, M_opponents, &entry, fullstate.ball().pos_);
    }

    // The ball is updated only when both its position and velocity are finite; otherwise the
    // previous estimate stays.
    if (finite_vector(fullstate.ball().pos_) && finite_vector(fullstate.ball().vel_)) {
        M_ball.updateByFullstate(fullstate.ball().pos_, fullstate.ball().vel_, M_self.pos());
    }
}

void
WorldModel::updatePlayerByFullstate(PlayerObject* target, PlayerCont& players,
                                    FullstateSensor::PlayerT* entry, const Vector2D& ball_pos)
{
    // When no tracked player matches, the fallbacks are read from a default-constructed
    // PlayerObject.
    const PlayerObject unseen;
    const AbstractPlayerObject& current = target ? *target : unseen;
    // The neck is face minus body; for example, face 30 and body 10 give a neck of 20.
    const double neck = (current.face() - current.body()).degree();
    // Stamina falls back only to a non-negative heard stamina, and otherwise to -1.
    const double stamina = target && target->heardStamina() >= 0.0 ? target->heardStamina()
                                                                   : -1.0;
    // The check runs before any append, so a rejected entry never leaves an empty player in the
    // list.
    if (!sanitize_entry(entry, current, neck, stamina, 0.0, 0.0, -1.0)) {
        return;
    }

    if (!target) {
        players.emplace_back();
        target = &players.back();
    }

    // A ball position that is not finite is replaced by the model's current ball estimate.
    const Vector2D ball = finite_vector(ball_pos) ? ball_pos : M_ball.pos();
    target->updateByFullstate(*entry, M_self.pos(), ball);
}

}  // namespace vorn
