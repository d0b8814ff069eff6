// The world model's values derived once per decision: the sorted player views, the players
// by number, the kickable flags, the team lines, the offside line, the player lines, the
// side of the last kicker and the interception table.

#include <vorn/player/world_model.h>

#include <vorn/common/audio_memory.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

/// The letter of a side in debug records.
char
side_char(const SideID side)
{
    return side == LEFT ? 'L' : side == RIGHT ? 'R' : 'N';
}

/// Returns true when a player of this list carries the goalie flag.
bool
has_goalie(const AbstractPlayerCont& players)
{
    for (const AbstractPlayerObject* p : players) {
        if (p->goalie()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Empties every derived view and resets both number-indexed tables, so a later rebuild starts from
// nothing. The tables have 12 slots so that uniform numbers 1 to 11 index them directly; slot 0 is
// never filled.
void
WorldModel::clearPlayerViews()
{
    M_teammates_from_self.clear();
    M_opponents_from_self.clear();
    M_teammates_from_ball.clear();
    M_opponents_from_ball.clear();
    M_all_players.clear();
    M_our_players.clear();
    M_their_players.clear();
    for (int i = 0; i < 12; ++i) {
        M_known_teammates[i] = nullptr;
        M_known_opponents[i] = nullptr;
    }
}

// Order matters here: distances are refreshed first, then the views are sorted, goalie numbers are
// found, the combined lists and number tables are filled, and the kickable flags are set last from
// the sorted ball views.
void
WorldModel::updatePlayerStateCache()
{
    // The views may hold the previous decision of this very cycle.
    clearPlayerViews();

    // With no valid self or ball position, the views stay empty and both kickable flags keep their
    // values from the previous call, because they are reset only further down.
    if (!M_self.posValid() || !M_ball.posValid()) {
        return;
    }

    const Vector2D& self_pos = M_self.pos();
    const Vector2D& ball_pos = M_ball.pos();

    // Distances to self and ball are refreshed before each player is added, since the comparators
    // used below sort on them.
    for (PlayerObject& p : M_teammates) {
        p.updateSelfBallRelated(self_pos, ball_pos);
        M_teammates_from_self.push_back(&p);
        M_teammates_from_ball.push_back(&p);
    }
    // Unknown players are placed in the opponent views, so every opponent-side result below also
    // covers them.
    for (PlayerCont* players : { &M_opponents, &M_unknown_players }) {
        for (PlayerObject& p : *players) {
            p.updateSelfBallRelated(self_pos, ball_pos);
            M_opponents_from_self.push_back(&p);
            M_opponents_from_ball.push_back(&p);
        }
    }

    // A stable sort keeps container order among equal distances, so ties resolve the same way on
    // every call.
    std::stable_sort(M_teammates_from_self.begin(), M_teammates_from_self.end(),
                     PlayerObject::PtrSelfDistCmp());
    std::stable_sort(M_opponents_from_self.begin(), M_opponents_from_self.end(),
                     PlayerObject::PtrSelfDistCmp());
    std::stable_sort(M_teammates_from_ball.begin(), M_teammates_from_ball.end(),
                     PlayerObject::PtrBallDistCmp());
    std::stable_sort(M_opponents_from_ball.begin(), M_opponents_from_ball.end(),
                     PlayerObject::PtrBallDistCmp());

    // Goalie numbers are found once and then kept; -1 means not yet known. A flagged goalie whose
    // number is unknown (-1) is skipped. Self is used only when no seen teammate is a known
    // goalie.
    if (M_our_goalie_unum == -1) {
        for (const PlayerObject& p : M_teammates) {
            if (p.goalie() && p.unum() != -1) {
                M_our_goalie_unum = p.unum();
                break;
            }
        }
        if (M_our_goalie_unum == -1 && M_self.goalie()) {
            M_our_goalie_unum = M_self.unum();
        }
    }
    if (M_their_goalie_unum == -1) {
        for (const PlayerObject& p : M_opponents) {
            if (p.goalie() && p.unum() != -1) {
                M_their_goalie_unum = p.unum();
                break;
            }
        }
    }

    // Self always comes first in the combined lists, then teammates nearest the ball first, then
    // opponents. A later entry with the same number overwrites the slot, so the one farther from
    // the ball wins. Numbers outside 1 to 11 are not indexed.
    M_all_players.push_back(&M_self);
    M_our_players.push_back(&M_self);
    if (1 <= M_self.unum() && M_self.unum() <= 11) {
        M_known_teammates[M_self.unum()] = &M_self;
    }

    for (PlayerObject* p : M_teammates_from_ball) {
        M_all_players.push_back(p);
        M_our_players.push_back(p);
        if (1 <= p->unum() && p->unum() <= 11) {
            M_known_teammates[p->unum()] = p;
        }
    }
    for (PlayerObject* p : M_opponents_from_ball) {
        M_all_players.push_back(p);
        M_their_players.push_back(p);
        if (1 <= p->unum() && p->unum() <= 11) {
            M_known_opponents[p->unum()] = p;
        }
    }

    // Only the first usable teammate in ball-distance order is tested. Ghosts, tacklers and
    // players whose position is more than one cycle staler than the ball's are skipped. The loop
    // breaks after that first candidate whether it can kick or not.
    M_exist_kickable_teammate = false;
    for (const PlayerObject* p : M_teammates_from_ball) {
        if (p->isGhost() || p->isTackling() || p->posCount() > M_ball.posCount() + 1) {
            continue;
        }
        if (p->isKickable(0.0)) {
            M_exist_kickable_teammate = true;
            dlog.addText(Logger::WORLD, "world_model (check_player_kickable) exist %d-%d (%.1f %.1f)",
                         static_cast<int>(p->side()), p->unum(), p->pos().x, p->pos().y);
        }
        break;
    }

    M_exist_kickable_opponent = false;
    for (const PlayerObject* p : M_opponents_from_ball) {
        if (p->isGhost() || p->isTackling() || p->posCount() > M_ball.posCount() + 1) {
            continue;
        }
        // The margin is the negated sum of two terms, each 0.02 per metre capped at 0.25. Example:
        // an opponent 10 m away and the ball 5 m away give -(0.2 + 0.1) = -0.3. The floor of -0.5
        // is reached when both are 12.5 m or more away.
        const double margin = -(std::min(0.02 * p->distFromSelf(), 0.25)
                                + std::min(0.02 * M_ball.distFromSelf(), 0.25));
        if (p->isKickable(margin)) {
            M_exist_kickable_opponent = true;
            dlog.addText(Logger::WORLD, "world_model (check_player_kickable) exist %d-%d (%.1f %.1f)",
                         static_cast<int>(p->side()), p->unum(), p->pos().x, p->pos().y);
        }
        break;
    }
}

// The offense line is the most forward x among our players, starting from -pitchHalfLength, so an
// empty list gives our goal line before the ball check.
void
WorldModel::updateOurOffenseLine()
{
    const double prev = M_our_offense_line_x;
    double x = -ServerParam::i().pitchHalfLength();
    for (const AbstractPlayerObject* p : M_our_players) {
        x = std::max(x, p->pos().x);
    }

    // With some teammates unseen, a drop of 5 to 13 m is taken as missing players, and the line
    // retreats only 1 m. Example: prev 20, x 10 lies in [7, 15), so x becomes 19. A drop over 13
    // m, such as x 5, is kept as is.
    if (!M_our_players.empty() && M_our_players.size() < 11 && prev - 13.0 <= x
        && x < prev - 5.0) {
        x = prev - 1.0;
    }

    // A ball ahead of all teammates pushes the line up to the ball.
    if (M_ball.posValid()) {
        x = std::max(x, M_ball.pos().x);
    }

    M_our_offense_line_x = x;
}

// The two smallest x start at 0, so only players behind halfway can count. With fewer than two
// such players, the unfilled values stay 0.
void
WorldModel::updateOurDefenseLine()
{
    const double prev = M_our_defense_line_x;
    double min_x = 0.0;
    double second_min_x = 0.0;
    for (const AbstractPlayerObject* p : M_our_players) {
        const double x = p->pos().x;
        if (x < min_x) {
            second_min_x = min_x;
            min_x = x;
        } else if (x < second_min_x) {
            second_min_x = x;
        }
    }

    // The second deepest player is used, leaving the deepest as the keeper. The deepest is used
    // instead only when no goalie flag is known and that player is ahead of x = -36.
    double x = second_min_x;
    if (!has_goalie(M_our_players) && !M_self.goalie() && min_x > -36.0) {
        x = min_x;
    }

    // This mirrors the offense smoothing. Example: prev -20 and x -10 lie in (-15, -7], so x
    // becomes -19.
    if (M_our_players.size() < 11 && prev + 5.0 < x && x <= prev + 13.0) {
        x = prev + 1.0;
    }

    // A ball behind the line pulls the line back to the ball.
    if (M_ball.posValid() && M_ball.pos().x < x) {
        x = M_ball.pos().x;
    }

    // Reports heard this cycle are averaged, and they replace the line only when the line is more
    // than 1 m ahead of the average, so heard values can only pull it back. Example: x -10,
    // reports -15 and -13, average -14, so x becomes -14.
    if (M_audio_memory->defenseLineTime() == M_time && !M_audio_memory->defenseLine().empty()) {
        double sum = 0.0;
        for (const AudioMemory::DefenseLine& line : M_audio_memory->defenseLine()) {
            sum += line.x_;
        }
        const double avg = sum / M_audio_memory->defenseLine().size();
        if (x > avg + 1.0) {
            x = avg;
        }
    }

    M_our_defense_line_x = x;
}

// The most backward opponent x, starting from +pitchHalfLength, with the same 5 to 13 m smoothing,
// here applied when at most 10 opponents are known.
void
WorldModel::updateTheirOffenseLine()
{
    const double prev = M_their_offense_line_x;
    double x = ServerParam::i().pitchHalfLength();
    for (const AbstractPlayerObject* p : M_their_players) {
        x = std::min(x, p->pos().x);
    }

    if (M_their_players.size() <= 10 && prev + 5.0 < x && x <= prev + 13.0) {
        x = prev + 1.0;
    }

    if (M_ball.posValid()) {
        x = std::min(x, M_ball.pos().x);
    }

    M_their_offense_line_x = x;
}

void
WorldModel::updateTheirDefenseLine()
{
    // Each opponent's x is shifted before ranking. One that recently moved forward gains vel.x /
    // decay, capped at 0.8. Otherwise it is moved back by rate times its staleness. The rate is
    // 0.8 of max speed when the ball moves toward negative x faster than 1, else 0.25 of it.
    const ServerParam& SP = ServerParam::i();
    const double prev = M_their_defense_line_x;
    const double ball_vel_x = M_ball.vel().isValid() ? M_ball.vel().x : 0.0;
    const double rate = SP.defaultPlayerSpeedMax() * (ball_vel_x < -1.0 ? 0.8 : 0.25);

    // Both maxima start at 0, so adjusted positions at or behind halfway never count. A count of
    // 1000 remains when fewer than two opponents qualify.
    double first_x = 0.0;
    double second_x = 0.0;
    int first_count = 1000;
    int second_count = 1000;
    bool exist_goalie = false;

    for (const PlayerObject* p : M_opponents_from_self) {
        if (p->goalie()) {
            exist_goalie = true;
        }

        double x = p->pos().x;
        if (p->velCount() <= 1 && p->vel().x > 0.0) {
            const double decay = p->playerTypePtr() ? p->playerTypePtr()->playerDecay()
                                                    : SP.defaultPlayerDecay();
            x += std::min(p->vel().x / decay, 0.8);
        } else if (p->bodyCount() <= 3 && p->body().abs() < 100.0) {
            // With a fresh body angle under 100 degrees in magnitude, staleness is reduced by 1.5.
            // A posCount of 1 therefore gives -0.5 and moves x forward by half the rate instead of
            // back.
            x -= rate * std::min(p->posCount() - 1.5, 10.0);
        } else {
            x -= rate * std::min(static_cast<double>(p->posCount()), 10.0);
        }

        if (x > first_x) {
            second_x = first_x;
            second_count = first_count;
            first_x = x;
            first_count = p->posCount();
        } else if (x > second_x) {
            second_x = x;
            second_count = p->posCount();
        }
    }

    double candidate = second_x;
    int candidate_count = second_count;

    // With no goalie seen, a ball between 20 and 36, and the deepest opponent short of 36, that
    // deepest opponent becomes the line. The count is fixed at 30.
    if (!exist_goalie && 20.0 < M_ball.pos().x && M_ball.pos().x < 36.0 && first_x < 36.0) {
        candidate = first_x;
        candidate_count = 30;
    }

    // The same 1 m retreat rule as our offense line, used when fewer than 11 opponents are known.
    if (M_opponents_from_self.size() < 11 && prev - 13.0 <= candidate
        && candidate < prev - 5.0) {
        candidate = prev - 1.0;
    }

    // The line is never placed behind halfway.
    candidate = std::max(candidate, 0.0);

    // Outside before-kick-off and after-goal modes, a ball seen within 3 cycles whose next
    // position x (pos plus vel) lies past the candidate sets the line, and it takes the ball's
    // count.
    const GameMode::Type mode = M_game_mode.type();
    if (mode != GameMode::BeforeKickOff && mode != GameMode::AfterGoal_
        && M_ball.posCount() <= 3 && M_ball.pos().x + ball_vel_x > candidate) {
        M_their_defense_line_x = M_ball.pos().x + ball_vel_x;
        M_their_defense_line_count = M_ball.posCount();
    } else {
        M_their_defense_line_x = candidate;
        M_their_defense_line_count = candidate_count;
    }
}

// The line is read from M_their_defense_line_x, so updateTheirDefenseLine must run earlier in the
// same cycle.
void
WorldModel::updateOffsideLine()
{
    const GameMode::Type mode = M_game_mode.type();
    const SideID mode_side = M_game_mode.side();

    // Without offside, on kick-ins, on corners and on our goal kicks, the line is put at the far
    // end of the pitch with count 0.
    if (!ServerParam::i().useOffside() || mode == GameMode::KickIn_
        || mode == GameMode::CornerKick_
        || (mode == GameMode::GoalKick_ && mode_side == ourSide())) {
        M_offside_line_x = ServerParam::i().pitchHalfLength();
        M_offside_line_count = 0;
        return;
    }

    // On their goal kick or goalie catch, the line sits at their penalty area line.
    if ((mode == GameMode::GoalKick_ || mode == GameMode::GoalieCatch_)
        && mode_side == theirSide()) {
        M_offside_line_x = ServerParam::i().theirPenaltyAreaLineX();
        M_offside_line_count = 0;
        return;
    }

    M_offside_line_x = M_their_defense_line_x;
    M_offside_line_count = M_their_defense_line_count;

    // As with our defense line, heard reports replace the line only when their average is more
    // than 1 m beyond it. Count 30 marks the value as heard, not seen.
    if (M_audio_memory->offsideLineTime() == M_time && !M_audio_memory->offsideLine().empty()) {
        double sum = 0.0;
        for (const AudioMemory::OffsideLine& line : M_audio_memory->offsideLine()) {
            sum += line.x_;
        }
        const double avg = sum / M_audio_memory->offsideLine().size();
        if (avg > M_offside_line_x + 1.0) {
            M_offside_line_x = avg;
            M_offside_line_count = 30;
        }
    }
}

// The same lines as above, but raw: no smoothing, no ball and no heard reports. Unlike
// updateOurDefenseLine, players ahead of halfway count too. An empty list leaves the defense
// values at the far half-length bounds.
void
WorldModel::updatePlayerLines()
{
    const double half_length = ServerParam::i().pitchHalfLength();

    double our_offense = -half_length;
    double our_min = half_length;
    double our_second_min = half_length;
    for (const AbstractPlayerObject* p : M_our_players) {
        const double x = p->pos().x;
        our_offense = std::max(our_offense, x);
        if (x < our_min) {
            our_second_min = our_min;
            our_min = x;
        } else if (x < our_second_min) {
            our_second_min = x;
        }
    }

    double their_offense = half_length;
    double their_max = -half_length;
    double their_second_max = -half_length;
    for (const AbstractPlayerObject* p : M_their_players) {
        const double x = p->pos().x;
        their_offense = std::min(their_offense, x);
        if (x > their_max) {
            their_second_max = their_max;
            their_max = x;
        } else if (x > their_second_max) {
            their_second_max = x;
        }
    }

    M_our_offense_player_line_x = our_offense;
    M_our_defense_player_line_x = our_second_min;
    if (!has_goalie(M_our_players) && !M_self.goalie() && our_min > -36.0) {
        M_our_defense_player_line_x = our_min;
    }

    M_their_offense_player_line_x = their_offense;
    M_their_defense_player_line_x = their_second_max;
    // The deepest opponent is used when no goalie flag is known among them and that player is
    // short of x = 36.
    if (!has_goalie(M_their_players) && their_max < 36.0) {
        M_their_defense_player_line_x = their_max;
    }
}

// Set plays give the side from the game mode. In play-on, the checks run in order: self kicked,
// then kickers or tacklers seen near the ball, then a change in ball velocity, then the player
// nearest the ball's previous position. If none decides, the side is left unchanged.
void
WorldModel::updateLastKicker()
{
    const ServerParam& SP = ServerParam::i();

    if (M_game_mode.type() != GameMode::PlayOn) {
        if (M_game_mode.isTeamsSetPlay(ourSide())) {
            M_last_kicker_side = ourSide();
        } else if (M_game_mode.isTeamsSetPlay(theirSide())) {
            M_last_kicker_side = theirSide();
        } else {
            M_last_kicker_side = NEUTRAL;
        }
        return;
    }

    if (M_self.kicked()) {
        M_last_kicker_side = ourSide();
        dlog.addText(Logger::WORLD, "world_model (updateLastKicker) self kicked");
        return;
    }

    // The front of the ball's state record is used as the previous state for velocity and
    // position.
    const BallObject::State& prev = M_ball.stateRecord().front();

    const PlayerObject* kickers[32];
    int kicker_count = 0;
    bool exist_our_kicker = false;
    bool exist_other_kicker = false;
    // Only players within two max ball speeds of the ball count, and only when they are seen
    // kicking or with a tackle count of 0. At most 32 are stored, but every candidate still sets a
    // side flag.
    const double kicker_dist = 2.0 * SP.ballSpeedMax();

    for (const PlayerPtrCont* players : { &M_teammates_from_ball, &M_opponents_from_ball }) {
        for (const PlayerObject* p : *players) {
            if (p->distFromBall() >= kicker_dist) {
                continue;
            }
            if (p->kicked()) {
                dlog.addText(Logger::WORLD,
                             "world_model (updateLastKicker) see kicking side=%c unum=%d",
                             side_char(p->side()), p->unum());
            } else if (p->tackleCount() == 0) {
                dlog.addText(Logger::WORLD,
                             "world_model (updateLastKicker) see tackling side=%c unum=%d",
                             side_char(p->side()), p->unum());
            } else {
                continue;
            }
            if (kicker_count < 32) {
                kickers[kicker_count++] = p;
            }
            // Any side other than ours, including an unknown one, marks the other side.
            if (p->side() == ourSide()) {
                exist_our_kicker = true;
            } else {
                exist_other_kicker = true;
            }
        }
    }

    const Vector2D prev_vel = prev.vel_.isValid() ? prev.vel_ : Vector2D(0.0, 0.0);
    const Vector2D cur_vel = M_ball.vel().isValid() ? M_ball.vel() : Vector2D(0.0, 0.0);
    const double cur_speed = cur_vel.r();
    const double prev_speed = prev_vel.r();
    const double angle_diff = (cur_vel.th() - prev_vel.th()).abs();

    dlog.addText(Logger::WORLD, "__ curSpeed=%.3f prevSpeed=%.3f angleDiff=%.1f", cur_speed,
                 prev_speed, angle_diff);

    // The velocity counts as changed when speed rose by over 0.1, fell below half the decayed
    // previous speed, or turned more than 20 degrees while the previous speed exceeded 0.5.
    // Example: prev 2.0 with a ballDecay of 0.9 flags any speed under 0.9.
    const bool vel_changed = cur_speed > prev_speed + 0.1
                             || cur_speed < prev_speed * SP.ballDecay() * 0.5
                             || (prev_speed > 0.5 && angle_diff > 20.0);

    if (vel_changed) {
        dlog.addText(Logger::WORLD, "world_model (updateLastKicker) ball vel changed.");

        // A single seen kicker decides alone; any side other than theirs counts as ours.
        if (kicker_count == 1) {
            const PlayerObject* k = kickers[0];
            if (k->side() == theirSide()) {
                M_last_kicker_side = theirSide();
                dlog.addText(Logger::WORLD,
                             "world_model (updateLastKicker) set by 1 seen kicker. side=%d "
                             "unum=%d -> opponent",
                             static_cast<int>(k->side()), k->unum());
            } else {
                M_last_kicker_side = ourSide();
                dlog.addText(Logger::WORLD,
                             "world_model (updateLastKicker) set by 1 seen kicker. side=%d "
                             "unum=%d -> teammate",
                             static_cast<int>(k->side()), k->unum());
            }
            return;
        }

        // Several kickers from both sides give NEUTRAL. Otherwise the one side present decides.
        if (kicker_count > 1) {
            if (exist_our_kicker && exist_other_kicker) {
                M_last_kicker_side = NEUTRAL;
                dlog.addText(Logger::WORLD,
                             "world_model (updateLastKicker) set by seen kicker(s). NEUTRAL "
                             "kicked by teammate and opponent");
            } else if (!exist_our_kicker) {
                M_last_kicker_side = theirSide();
                dlog.addText(Logger::WORLD,
                             "world_model (updateLastKicker) set by seen kicker(s). OPPONENT "
                             "kicked by opponent");
            } else {
                M_last_kicker_side = ourSide();
                dlog.addText(Logger::WORLD,
                             "world_model (updateLastKicker) set by seen kicker(s). TEAMMATE "
                             "kicked by teammate or unknown");
            }
            return;
        }

        // No kicker seen: the player nearest to where the ball was.
        const AbstractPlayerObject* nearest = nullptr;
        // The search is over everyone except self. The near flags mark which sides have someone
        // within one max ball speed of the previous ball position.
        double min_dist = 1000.0;
        double second_min_dist = 1000.0;
        bool exist_opponent_near = false;
        bool exist_teammate_near = false;
        for (const AbstractPlayerObject* p : M_all_players) {
            if (p->isSelf()) {
                continue;
            }
            const double d = p->pos().dist(prev.pos_);
            if (d < SP.ballSpeedMax()) {
                if (p->side() == theirSide()) {
                    exist_opponent_near = true;
                } else {
                    exist_teammate_near = true;
                }
            }
            if (d < min_dist) {
                second_min_dist = min_dist;
                min_dist = d;
                nearest = p;
            } else if (d < second_min_dist) {
                second_min_dist = d;
            }
        }

        if (nearest) {
            // A missing type falls back to entry -1 of the type set and then to server defaults.
            // The reach is decay² × max speed plus kickable area, or the tackle distance if the
            // player is tackling and that is larger.
            const PlayerType* ptype = nearest->playerTypePtr();
            if (!ptype) {
                ptype = PlayerTypeSet::i().get(-1);
            }
            const double decay = ptype ? ptype->playerDecay() : SP.defaultPlayerDecay();
            const double speed_max = ptype ? ptype->realSpeedMax() : SP.defaultPlayerSpeedMax();
            const double kickable = ptype ? ptype->kickableArea()
                                          : SP.defaultKickableArea();
            const double reach = std::max(nearest->isTackling() ? SP.tackleDist() : 0.0,
                                          decay * decay * speed_max + kickable);
            // The nearest player is chosen only when it is within one max ball speed, more than 3
            // m closer than the runner-up, and within its reach.
            if (min_dist < SP.ballSpeedMax() && min_dist < second_min_dist - 3.0
                && min_dist < reach) {
                if (nearest->side() == theirSide()) {
                    M_last_kicker_side = theirSide();
                    dlog.addText(Logger::WORLD,
                                 "world_model (updateLastKicker) set by nearest opponent. "
                                 "side=%c unum=%d",
                                 side_char(nearest->side()), nearest->unum());
                } else {
                    M_last_kicker_side = ourSide();
                    dlog.addText(Logger::WORLD,
                                 "world_model (updateLastKicker) set by nearest teammate or "
                                 "unknown. side=%c unum=%d",
                                 side_char(nearest->side()), nearest->unum());
                }
                return;
            }
        }

        // If both sides were near, the kick is ambiguous. With only one side near, the side stays
        // unchanged.
        if (exist_opponent_near && exist_teammate_near) {
            M_last_kicker_side = NEUTRAL;
            dlog.addText(Logger::WORLD, "world_model (updateLastKicker) set NEUTRAL.");
            return;
        }
    } else if (exist_our_kicker) {
        M_last_kicker_side = ourSide();
        dlog.addText(Logger::WORLD, "world_model (updateLastKicker) set by seen teammate kicker.");
        return;
    }

    dlog.addText(Logger::WORLD, "world_model (updateLastKicker) no updated. last_kicker_side=%c",
                 side_char(M_last_kicker_side));
}

void
WorldModel::updateInterceptTable()
{
    // The table is recomputed first, and reports heard this same cycle are then applied on top of
    // it. Reports from older cycles are ignored.
    M_intercept_table->update();

    // Reports heard this cycle may name a faster interceptor than the prediction.
    if (M_audio_memory->ourInterceptTime() == M_time) {
        for (const AudioMemory::OurIntercept& heard : M_audio_memory->ourIntercept()) {
            M_intercept_table->hearTeammate(heard.interceptor_, heard.cycle_);
        }
    }
    if (M_audio_memory->oppInterceptTime() == M_time) {
        for (const AudioMemory::OppIntercept& heard : M_audio_memory->oppIntercept()) {
            M_intercept_table->hearOpponent(heard.interceptor_, heard.cycle_);
        }
    }
}

}  // namespace vorn
