// The world model's players from a see: each sighting matched to a tracked player (by
// number, else by distance) or made a new one, the lists kept short, then the objects that
// this see's cone should have shown (ghosts) and the direction counts of the cone.

#include <vorn/player/world_model.h>

#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/localization.h>
#include <vorn/player/visual_sensor.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace vorn {

namespace {

/// The player speed that bounds how far a tracked player may have run per cycle.
double
matching_player_speed()
{
    // The value is computed on the first call and kept, so later changes to the server parameters
    // are not seen.
    static const double speed = 1.1 * ServerParam::i().defaultPlayerSpeedMax();
    return speed;
}

/// Returns true when point lies closer than near_dist to the cone's origin, or within half
/// the cone's width less dir_margin of its centre line. A cone without width holds nothing.
bool
cone_contains(const ViewArea& varea, const Vector2D& point, const double near_dist,
              const double dir_margin)
{
    if (varea.viewWidth() <= 0.0 || !varea.origin().isValid() || !point.isValid()) {
        return false;
    }
    // Inside near_dist, a point counts whatever its direction.
    if (varea.origin().dist(point) < near_dist) {
        return true;
    }
    // For example, a width of 60 with a margin of 5 accepts points within 25 degrees of the centre
    // line.
    return ((point - varea.origin()).th() - varea.angle()).abs()
           < varea.viewWidth() * 0.5 - dir_margin;
}

/// Returns the sighting with a number outside 1..11 taken as unseen (-1): such a number
/// would index the per-number tables.
Localization::PlayerT
checked_number(const Localization::PlayerT& sighting)
{
    Localization::PlayerT checked = sighting;
    if (checked.unum_ < 1 || 11 < checked.unum_) {
        checked.unum_ = -1;
    }
    return checked;
}

/// Returns a - b normalised into [-180, 180].
double
angle_diff(const double a, const double b)
{
    return AngleDeg::normalize_angle(a - b);
}

}  // namespace

void
WorldModel::localizePlayers(const VisualSensor& see)
{
    // Sightings are placed relative to our face and position, so both must be valid.
    if (!M_self.faceValid() || !M_self.posValid()) {
        return;
    }

    const Vector2D my_pos = M_self.pos();
    const Vector2D my_vel = M_self.vel();
    const double my_face = M_self.face().degree();
    const double my_face_err = M_self.faceError();

    // Matched players are moved from the tracked lists into these lists. Each tracked player can
    // therefore be claimed once per see, and what stays behind is the unseen players.
    PlayerCont new_teammates;
    PlayerCont new_opponents;
    PlayerCont new_unknown_players;

    Localization::PlayerT sighting;

    // A sighting that cannot be placed is skipped entirely.
    const auto sight = [&](const VisualSensor::PlayerT& seen) {
        sighting.reset();
        if (!M_localize->localizePlayer(seen, my_face, my_face_err, my_pos, my_vel,
                                        &sighting)) {
            return false;
        }
        return true;
    };

    // Opponent sightings are matched first and teammates next. Sightings without a side come last
    // and can only claim players not yet taken.
    for (const VisualSensor::PlayerCont* seen_list : { &see.opponents(),
                                                        &see.unknownOpponents() }) {
        for (const VisualSensor::PlayerT& seen : *seen_list) {
            if (sight(seen)) {
                checkTeamPlayer(theirSide(), sighting, seen.dist_, M_opponents,
                                M_unknown_players, new_opponents);
            }
        }
    }

    for (const VisualSensor::PlayerCont* seen_list : { &see.teammates(),
                                                        &see.unknownTeammates() }) {
        for (const VisualSensor::PlayerT& seen : *seen_list) {
            if (sight(seen)) {
                checkTeamPlayer(ourSide(), sighting, seen.dist_, M_teammates,
                                M_unknown_players, new_teammates);
            }
        }
    }

    for (const VisualSensor::PlayerT& seen : see.unknownPlayers()) {
        if (sight(seen)) {
            checkUnknownPlayer(sighting, seen.dist_, M_teammates, M_opponents,
                               M_unknown_players, new_teammates, new_opponents,
                               new_unknown_players);
        }
    }

    // This see's players are appended after the unseen ones.
    M_teammates.splice(M_teammates.end(), new_teammates);
    M_opponents.splice(M_opponents.end(), new_opponents);
    M_unknown_players.splice(M_unknown_players.end(), new_unknown_players);

    // Keep the best known players: goalies first, then the most recently seen.
    PlayerPtrCont ranked;
    ranked.reserve(32);

    for (PlayerObject& p : M_teammates) {
        ranked.push_back(&p);
    }
    // After sorting, every teammate beyond the first 10 and every opponent beyond the first 15 is
    // forgotten.
    std::sort(ranked.begin(), ranked.end(), PlayerObject::PtrCountCmp());
    const std::size_t teammates_kept = std::min<std::size_t>(ranked.size(), 10);
    for (std::size_t i = teammates_kept; i < ranked.size(); ++i) {
        ranked[i]->forget();
    }

    ranked.clear();
    for (PlayerObject& p : M_opponents) {
        ranked.push_back(&p);
    }
    std::sort(ranked.begin(), ranked.end(), PlayerObject::PtrCountCmp());
    const std::size_t opponents_kept = std::min<std::size_t>(ranked.size(), 15);
    for (std::size_t i = opponents_kept; i < ranked.size(); ++i) {
        ranked[i]->forget();
    }

    // Unknown players are sorted by count, then removed from the back while kept teammates, kept
    // opponents and unknowns exceed 25. Removal stops at an unknown seen this see (count 0). For
    // example, 10 + 15 + 3 = 28 removes up to 3.
    M_unknown_players.sort(PlayerObject::CountCmp());

    std::size_t total = teammates_kept + opponents_kept + M_unknown_players.size();
    while (total > 25 && !M_unknown_players.empty()
           && M_unknown_players.back().posCount() != 0) {
        M_unknown_players.pop_back();
        --total;
    }

    // This drops the players that IsInvalidOp reports.
    M_teammates.remove_if(PlayerObject::IsInvalidOp());
    M_opponents.remove_if(PlayerObject::IsInvalidOp());
}

void
WorldModel::checkTeamPlayer(const SideID side, const Localization::PlayerT& seen_player,
                            const double& seen_dist, PlayerCont& old_known_players,
                            PlayerCont& old_unknown_players, PlayerCont& new_known_players)
{
    const Localization::PlayerT player = checked_number(seen_player);
    // The error comes from the distance quantisation at the sighting's range.
    const double err = unquantize_error(seen_dist, ServerParam::i().distQuantizeStep());
    const double speed = matching_player_speed();

    // For a numbered sighting, a tracked player with the same number wins immediately.
    if (player.unum_ != -1) {
        for (PlayerCont::iterator it = old_known_players.begin();
             it != old_known_players.end(); ++it) {
            if (it->unum() == player.unum_) {
                it->updateBySee(side, player);
                new_known_players.splice(new_known_players.end(), old_known_players, it);
                return;
            }
        }
    }

    // Otherwise the nearest player within 2 times err plus count times speed plus 2 is taken. A
    // tracked player with a different number is excluded, but an unnumbered sighting may match any
    // player.
    double min_team_dist = 100.0;
    PlayerCont::iterator candidate_team = old_known_players.end();
    for (PlayerCont::iterator it = old_known_players.begin(); it != old_known_players.end();
         ++it) {
        if (player.unum_ != -1 && it->unum() != -1 && it->unum() != player.unum_) {
            continue;
        }
        const double d = it->pos().dist(player.pos_);
        if (d > 2.0 * err + it->posCount() * speed + 2.0) {
            continue;
        }
        if (d < min_team_dist) {
            min_team_dist = d;
            candidate_team = it;
        }
    }

    double min_unknown_dist = 100.0;
    PlayerCont::iterator candidate_unknown = old_unknown_players.end();
    for (PlayerCont::iterator it = old_unknown_players.begin();
         it != old_unknown_players.end(); ++it) {
        const double d = it->pos().dist(player.pos_);
        if (d > 2.0 * err + it->posCount() * speed + 2.0) {
            continue;
        }
        if (d < min_unknown_dist) {
            min_unknown_dist = d;
            candidate_unknown = it;
        }
    }

    // Each candidate must be strictly nearer than the other. A tie, including when neither list
    // has a candidate, creates a new player.
    if (candidate_unknown != old_unknown_players.end() && min_unknown_dist < min_team_dist) {
        candidate_unknown->updateBySee(side, player);
        new_known_players.splice(new_known_players.end(), old_unknown_players,
                                 candidate_unknown);
    } else if (candidate_team != old_known_players.end() && min_team_dist < min_unknown_dist) {
        candidate_team->updateBySee(side, player);
        new_known_players.splice(new_known_players.end(), old_known_players, candidate_team);
    } else {
        new_known_players.emplace_back(side, player);
    }
}

void
WorldModel::checkUnknownPlayer(const Localization::PlayerT& seen_player,
                               const double& seen_dist, PlayerCont& old_teammates,
                               PlayerCont& old_opponents, PlayerCont& old_unknown_players,
                               PlayerCont& new_teammates, PlayerCont& new_opponents,
                               PlayerCont& new_unknown_players)
{
    const Localization::PlayerT player = checked_number(seen_player);
    const double err = unquantize_error(seen_dist, ServerParam::i().distQuantizeStep());
    // Sightings closer than 3.2 get a margin of 0.2, others 2.0.
    const double extra = (seen_dist < 3.2 ? 0.2 : 2.0);
    const double speed = matching_player_speed();

    // min_dist stays 100 when no player lies within count times speed plus 2 times err plus the
    // margin.
    const auto nearest = [&](PlayerCont& players, double* min_dist) {
        *min_dist = 100.0;
        PlayerCont::iterator candidate = players.end();
        for (PlayerCont::iterator it = players.begin(); it != players.end(); ++it) {
            const double d = it->pos().dist(player.pos_);
            if (d > it->posCount() * speed + 2.0 * err + extra) {
                continue;
            }
            if (d < *min_dist) {
                *min_dist = d;
                candidate = it;
            }
        }
        return candidate;
    };

    double d_mate = 100.0;
    double d_opp = 100.0;
    double d_unk = 100.0;
    const PlayerCont::iterator mate = nearest(old_teammates, &d_mate);
    const PlayerCont::iterator opp = nearest(old_opponents, &d_opp);
    const PlayerCont::iterator unk = nearest(old_unknown_players, &d_unk);

    SideID side = NEUTRAL;
    PlayerCont* from = nullptr;
    PlayerCont* to = nullptr;
    PlayerCont::iterator target = old_unknown_players.end();

    // Later checks override earlier ones. An opponent wins when half its distance minus 3 is below
    // the teammate's; for example, mate 4 and opp 5 give -0.5 < 4, so the opponent is chosen.
    if (mate != old_teammates.end() && d_mate < d_opp && d_mate < d_unk) {
        side = ourSide();
        from = &old_teammates;
        to = &new_teammates;
        target = mate;
    }
    if (opp != old_opponents.end() && d_opp * 0.5 - 3.0 < d_mate && d_opp < d_unk) {
        side = theirSide();
        from = &old_opponents;
        to = &new_opponents;
        target = opp;
    }
    if (unk != old_unknown_players.end() && d_unk * 0.5 - 3.0 < d_mate && d_unk < d_opp) {
        side = NEUTRAL;
        from = &old_unknown_players;
        to = &new_unknown_players;
        target = unk;
    }

    // Nothing matched, so a new player without a side is added.
    if (from) {
        target->updateBySee(side, player);
        to->splice(to->end(), *from, target);
    } else {
        new_unknown_players.emplace_back(NEUTRAL, player);
    }
}

void
WorldModel::checkGhost(const ViewArea& varea)
{
    const ServerParam& SP = ServerParam::i();
    // The self move term is 0.1 times our speed divided by the player decay.
    const double self_move = 0.1 * M_self.vel().r() / M_self.playerType().playerDecay();

    // A ball not seen in this see but lying inside the cone is marked a ghost. The reach shrinks
    // with our motion, the ball's speed, and its count capped at 4.
    if (M_ball.rposCount() > 0 && M_ball.posValid()) {
        const double r = SP.visibleDistance() - self_move
                         - 0.05 * M_ball.vel().r() / SP.ballDecay()
                         - 0.12 * std::min(M_ball.posCount(), 4) - 0.25;
        if (cone_contains(varea, M_ball.pos(), r, 5.0)) {
            M_ball.setGhost(M_time);
        }
    }

    const double r = SP.visibleDistance() - self_move - 0.25;

    // Teammates use a 5-degree edge margin; opponents and unknown players use 1 degree.
    for (PlayerCont::iterator it = M_teammates.begin(); it != M_teammates.end();) {
        if (it->posCount() > 0 && cone_contains(varea, it->pos(), r, 5.0)) {
            // An unnumbered player unseen for 10 or more counts and already a ghost at least twice
            // is erased instead of marked.
            if (it->unum() == -1 && it->posCount() >= 10 && it->ghostCount() >= 2) {
                it = M_teammates.erase(it);
                continue;
            }
            it->setGhost();
        }
        ++it;
    }

    for (PlayerCont::iterator it = M_opponents.begin(); it != M_opponents.end();) {
        if (it->posCount() > 0 && cone_contains(varea, it->pos(), r, 1.0)) {
            if (it->unum() == -1 && it->posCount() >= 10 && it->ghostCount() >= 2) {
                it = M_opponents.erase(it);
                continue;
            }
            dlog.addText(Logger::WORLD,
                         "world_model (checkGhost) setGhost to opponent %d (%.1f %.1f).",
                         it->unum(), it->pos().x, it->pos().y);
            it->setGhost();
        }
        ++it;
    }

    for (PlayerCont::iterator it = M_unknown_players.begin(); it != M_unknown_players.end();) {
        if (it->posCount() > 0 && cone_contains(varea, it->pos(), r, 1.0)) {
            // A far unknown player (at least 42.4 m) that is not yet a ghost is marked. Every
            // other unknown player in the cone is erased, including far ones already marked.
            if (it->distFromSelf() >= 42.4 && !it->isGhost()) {
                it->setGhost();
            } else {
                it = M_unknown_players.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void
WorldModel::updateDirCount(const ViewArea& varea)
{
    if (varea.viewWidth() <= 0.0) {
        return;
    }

    // The margin is 3.5 degrees after a move longer than 0.5, else 2.5.
    const double margin
        = (M_self.lastMove().isValid() && M_self.lastMove().r() > 0.5) ? 3.5 : 2.5;
    const double half_width = varea.viewWidth() * 0.5;
    const double angle = varea.angle().degree();

    const double left = AngleDeg::normalize_angle(angle - half_width);
    const double left_limit = AngleDeg::normalize_angle(left + margin);
    const double right_limit = AngleDeg::normalize_angle(
        AngleDeg::normalize_angle(angle + half_width) - margin);

    // dir starts at the step boundary at or below left minus 0.5, counted from -180. For a
    // 5-degree step, left -32 gives trunc(29.5) = 29, so dir is -35.
    double dir = AngleDeg::normalize_angle(
        DIR_STEP * std::trunc((left - 0.5 + 180.0) / DIR_STEP) - 180.0);

    // ahead is true when the limit lies strictly within 180 degrees past d.
    const auto ahead = [](const double limit, const double d) {
        const double diff = angle_diff(limit, d);
        return 0.0 < diff && diff < 180.0;
    };

    // At most one full turn, whatever the width.
    for (int n = 0; n < 72 && ahead(left_limit, dir); ++n) {
        dir = AngleDeg::normalize_angle(dir + DIR_STEP);
    }

    // Each step from left_limit up to right_limit zeroes one sector's count, with the index
    // clamped to 0..71.
    for (int n = 0; n < 72 && ahead(right_limit, dir); ++n) {
        int index = dir_sector_index(dir);
        if (index > 71) {
            std::cerr << M_teamname << " : " << M_self.unum() << " DIR_CONF over flow  "
                      << index << std::endl;
            index = 71;
        } else if (index < 0) {
            std::cerr << M_teamname << " : " << M_self.unum() << " DIR_CONF down flow  "
                      << index << std::endl;
            index = 0;
        }
        M_dir_count[index] = 0;
        dir = AngleDeg::normalize_angle(dir + DIR_STEP);
    }
}

}  // namespace vorn
