// The world model's update just before each decision: what teammates said this cycle
// (ball, their goalie, other players), the collision correction, the guess of the one
// missing uniform number, types and cards, then every derived value.

#include <vorn/player/world_model.h>

#include <vorn/common/audio_memory.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/intercept_table.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>

namespace vorn {

void
WorldModel::updateJustBeforeDecision(const ActionEffector& act, const GameTime& current)
{
    beginUpdate();

    assert(M_audio_memory);

    // The per-cycle update runs here only if no see or fullstate update has already advanced
    // M_time this cycle.
    if (M_time != current) {
        update(act, current);
    }

    // The count restarts at 0 on the cycle the audio memory marks as a wait request, and otherwise
    // grows by one on each decision.
    if (M_audio_memory->waitRequestTime() == current) {
        M_setplay_count = 0;
    } else {
        ++M_setplay_count;
    }

    // Hearing comes first because it can add or renumber players, which the collision check,
    // number guess, cards and types below depend on. Each hear step does nothing on a cycle that
    // had a fullstate.
    updateBallByHear(act);
    updateGoalieByHear();
    updatePlayerByHear();

    updateCollision();

    // The number guess must precede cards and types, because those are looked up by uniform
    // number; a player numbered here gets its card and type this same cycle.
    estimateUnknownPlayerUnum();

    updatePlayerCard();
    updatePlayerType();

    M_ball.updateSelfRelated(M_self);
    M_self.updateBallInfo(M_ball);

    updatePlayerStateCache();

    // When an opponent can kick the ball and we cannot, the ball takes the opponent-control
    // effect, which the log describes as zeroing its velocity.
    if (M_exist_kickable_opponent && !M_self.isKickable()) {
        dlog.addText(Logger::WORLD,
                     "world_model (updateJustBeforeDecision) : exist kickable opp. ball vel is "
                     "set to 0.");
        M_ball.setOpponentControlEffect();
    }

    updateOurOffenseLine();
    updateOurDefenseLine();
    updateTheirOffenseLine();
    updateTheirDefenseLine();
    updateOffsideLine();
    updatePlayerLines();
    updateLastKicker();
    updateInterceptTable();

    // The ball record is stored only after every correction above has been applied.
    M_ball.updateRecord();

    // The kickable state needs the reach cycles, so it must follow updateInterceptTable.
    M_self.updateKickableState(M_ball, M_intercept_table->selfReachCycle(),
                               M_intercept_table->teammateReachCycle(),
                               M_intercept_table->opponentReachCycle());
}

void
WorldModel::updateBallByHear(const ActionEffector& act)
{
    // Skipped after a fullstate this cycle, when the heard ball is not from this cycle, or when
    // nothing was heard.
    if (M_fullstate_time == M_time || M_audio_memory->ballTime() != M_time
        || M_audio_memory->ball().empty()) {
        return;
    }

    // Each report is scored by the squared distance from its sender to our ball estimate, and the
    // lowest score wins. A report from an untracked sender scores 100000 and is taken only if
    // nothing better is held. For example, a sender 5 m from our ball scores 25 and beats it. A
    // tracked sender scoring 1000000 or more is never taken.
    double best = 1000000.0;
    Vector2D pos(Vector2D::INVALIDATED);
    Vector2D vel(Vector2D::INVALIDATED);

    for (const AudioMemory::Ball& heard : M_audio_memory->ball()) {
        const PlayerObject* sender = nullptr;
        for (const PlayerObject& p : M_teammates) {
            if (p.unum() == heard.sender_) {
                sender = &p;
                break;
            }
        }

        if (sender) {
            const double d2 = sender->pos().dist2(M_ball.pos());
            if (d2 < best) {
                best = d2;
                pos = heard.pos_;
                if (heard.vel_.isValid()) {
                    vel = heard.vel_;
                }
            }
        } else if (best > 100000.0) {
            best = 100000.0;
            pos = heard.pos_;
            if (heard.vel_.isValid()) {
                vel = heard.vel_;
            }
        }
    }

    if (pos.isValid()) {
        // The distance passed on is sqrt(best): the chosen sender's distance to our ball estimate,
        // or about 316.2 for an untracked sender.
        M_ball.updateByHear(act, std::sqrt(best), pos, vel);
    }
}

void
WorldModel::updateGoalieByHear()
{
    // Also skipped while their goalie's uniform number is unknown (-1).
    if (M_fullstate_time == M_time || M_audio_memory->goalieTime() != M_time
        || M_audio_memory->goalie().empty() || M_their_goalie_unum == -1) {
        return;
    }

    PlayerObject* goalie = nullptr;
    for (PlayerObject& p : M_opponents) {
        if (p.goalie()) {
            goalie = &p;
            break;
        }
    }

    // A goalie whose position and body both have a count of 0 needs no correction from hearing.
    if (goalie && goalie->posCount() == 0 && goalie->bodyCount() == 0) {
        return;
    }

    // All heard reports are averaged; the empty check above guarantees n is at least 1. For
    // example, positions (40,2) and (42,4) give (41,3).
    Vector2D sum_pos(0.0, 0.0);
    double sum_body = 0.0;
    for (const AudioMemory::Goalie& heard : M_audio_memory->goalie()) {
        sum_pos += heard.pos_;
        sum_body += heard.body_.degree();
    }
    const double n = static_cast<double>(M_audio_memory->goalie().size());
    const Vector2D heard_pos = sum_pos / n;
    const double heard_body = sum_body / n;

    // Without a tracked goalie, the nearest unnumbered opponent inside their penalty area is
    // taken. It must lie within 0.06 of its distance from us plus its count times the default max
    // speed; for example, 20 m away with count 2 allows 1.2 plus twice that speed.
    PlayerObject* target = goalie;
    if (!target) {
        const ServerParam& SP = ServerParam::i();
        double min_dist = 1000.0;
        for (PlayerObject& p : M_opponents) {
            if (p.unum() != -1) {
                continue;
            }
            if (p.pos().x < SP.theirPenaltyAreaLineX()
                || std::fabs(p.pos().y) > SP.penaltyAreaHalfWidth()) {
                continue;
            }
            const double d = p.pos().dist(heard_pos);
            if (d < min_dist
                && d < 0.06 * p.distFromSelf() + p.posCount() * SP.defaultPlayerSpeedMax()) {
                min_dist = d;
                target = &p;
            }
        }
    }

    if (!target) {
        M_opponents.emplace_back();
        target = &M_opponents.back();
    }

    // The goalie flag is set and stamina is passed as -1.
    target->updateByHear(theirSide(), M_their_goalie_unum, true, heard_pos, heard_body, -1.0);
}

void
WorldModel::updatePlayerByHear()
{
    if (M_fullstate_time == M_time || M_audio_memory->playerTime() != M_time
        || M_audio_memory->player().empty()) {
        return;
    }

    for (const AudioMemory::Player& heard : M_audio_memory->player()) {
        if (heard.unum_ == -1) {
            continue;
        }

        // Heard numbers 1..11 mean teammates and 12..22 mean opponents shifted by 11, so 14
        // becomes opponent 3. Anything that still falls outside 1..11 is rejected below.
        const SideID side = (heard.unum_ <= 11 ? ourSide() : theirSide());
        const int unum = (heard.unum_ <= 11 ? heard.unum_ : heard.unum_ - 11);

        if (unum < 1 || 11 < unum) {
            std::cerr << "world_model" << ":" << __LINE__
                      << ": ***ERROR*** (updatePlayerByHear) Illega unum " << unum
                      << " heard_unum=" << heard.unum_ << " pos=(" << heard.pos_.x << ", "
                      << heard.pos_.y << ")" << std::endl;
            dlog.addText(Logger::WORLD,
                         "world_model (updatePlayerByHear). Illega unum %d pos=(%.1f %.1f)",
                         unum, heard.pos_.x, heard.pos_.y);
            continue;
        }

        // A report about the agent itself is ignored.
        if (side == ourSide() && unum == M_self.unum()) {
            continue;
        }

        PlayerCont& players = (side == ourSide() ? M_teammates : M_opponents);

        PlayerObject* target = nullptr;
        for (PlayerObject& p : players) {
            if (p.unum() == unum) {
                target = &p;
                break;
            }
        }

        // Without a number match, the nearest player by position is searched in this side's list
        // and then in the unknown list. A candidate must lie within 0.06 of its distance from us
        // plus 1.2 per count.
        if (!target) {
            double min_dist = 1000.0;
            PlayerCont::iterator candidate = players.end();
            bool from_unknown = false;
            for (PlayerCont* list : { &players, &M_unknown_players }) {
                for (PlayerCont::iterator it = list->begin(); it != list->end(); ++it) {
                    const double d = it->pos().dist(heard.pos_);
                    if (d < min_dist && d < 0.06 * it->distFromSelf() + 1.2 * it->posCount()) {
                        min_dist = d;
                        candidate = it;
                        from_unknown = (list == &M_unknown_players);
                    }
                }
            }

            if (from_unknown) {
                // A match from the unknown list is moved into this side's list, so it ends up in
                // exactly one list.
                players.splice(players.end(), M_unknown_players, candidate);
                target = &players.back();
            } else if (candidate != players.end()) {
                target = &*candidate;
            } else {
                // Nothing matched, so a new player is appended and numbered by updateByHear.
                players.emplace_back();
                target = &players.back();
            }
        }

        target->updateByHear(side, unum, false, heard.pos_, heard.body_, heard.stamina_);
    }
}

void
WorldModel::updateCollision()
{
    // No correction is made without valid ball and self estimates, or when the ball velocity count
    // is 0.
    if (!M_ball.posValid() || !M_ball.velValid() || !M_self.posValid() || !M_self.velValid()
        || M_ball.velCount() == 0) {
        return;
    }

    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();
    const double ball_dist = M_self.pos().dist(M_ball.pos());

    // If the server reported any collision flag, including "none", the flags decide, and only a
    // ball flag counts as a collision with the ball.
    const bool flag_reported = M_self.collidesWithNone() || M_self.collidesWithBall()
                               || M_self.collidesWithPlayer() || M_self.collidesWithPost();

    bool collided = false;
    if (flag_reported) {
        collided = M_self.collidesWithBall();
    } else if (M_self.collisionEstimated()) {
        collided = ball_dist < ptype.playerSize() + SP.ballSize() + 0.1;
    } else {
        // Without a collision flag or estimate, a collision requires our speed below 0.11 of
        // realSpeedMax times decay and the ball inside the two sizes minus 0.2.
        collided = M_self.vel().r() < 0.11 * ptype.realSpeedMax() * ptype.playerDecay()
                   && ball_dist < ptype.playerSize() + SP.ballSize() - 0.2;
    }

    if (!collided) {
        return;
    }

    // If the ball was not seen this cycle, ball and self are pushed to opposite sides of their
    // midpoint, each half the summed sizes away, so that they just touch. For example, sizes 0.3
    // and 0.1 leave their centres 0.4 apart.
    if (M_ball.posCount() > 0) {
        const Vector2D mid = (M_ball.pos() + M_self.pos()) * 0.5;
        const double half = (SP.ballSize() + ptype.playerSize()) * 0.5;

        Vector2D ball_rel = M_ball.pos() - mid;
        // A near-zero offset is left unscaled because it has no usable direction.
        if (ball_rel.r() >= 1.0e-6) {
            ball_rel.setLength(half);
        }
        Vector2D self_rel = M_self.pos() - mid;
        if (self_rel.r() >= 1.0e-6) {
            self_rel.setLength(half);
        }

        const Vector2D new_ball = mid + ball_rel;
        const Vector2D new_self = mid + self_rel;

        // The relative position moves by the same shift as the ball, velocity becomes -0.1 times
        // the old value, and every count grows by one.
        M_ball.updateByCollision(new_ball, M_ball.posCount() + 1,
                                 new_ball - M_ball.pos() + M_ball.rpos(), M_ball.rposCount() + 1,
                                 M_ball.vel() * -0.1, M_ball.velCount() + 1);

        // Our own position is moved only if it was not fixed this cycle, and each error axis grows
        // by the distance moved.
        if (M_self.posCount() > 0) {
            const double moved = new_self.dist(M_self.pos());
            const Vector2D err = M_self.posError() + Vector2D(moved, moved);
            M_self.updateByCollision(new_self, err);
        }
    } else {
        // A seen ball keeps its position; only its velocity is reversed and scaled. Its count
        // grows unless a server flag reported the collision.
        M_ball.updateByCollision(M_ball.pos(), M_ball.posCount(), M_ball.rpos(),
                                 M_ball.rposCount(), M_ball.vel() * -0.1,
                                 M_ball.velCount() + (flag_reported ? 0 : 1));
    }
}

void
WorldModel::estimateUnknownPlayerUnum()
{
    // Works on the tracked lists themselves: the sorted views are rebuilt only later in the
    // decision, so at this point they are empty (or left from an earlier decision).
    if (M_teammates.size() != 10) {
        return;
    }

    // Each number except our own starts as free, and every numbered teammate clears its number.
    // For example, with our number 7 and nine numbered teammates covering all but 4, the
    // unnumbered one becomes 4.
    bool mate_numbers[12] = {};
    for (int n = 1; n <= 11; ++n) {
        mate_numbers[n] = (n != M_self.unum());
    }
    PlayerObject* unknown_mate = nullptr;
    for (PlayerObject& p : M_teammates) {
        if (1 <= p.unum() && p.unum() <= 11) {
            mate_numbers[p.unum()] = false;
        } else {
            unknown_mate = &p;
        }
    }
    int remaining = 0;
    int last_number = -1;
    for (int n = 1; n <= 11; ++n) {
        if (mate_numbers[n]) {
            ++remaining;
            last_number = n;
        }
    }
    // If several teammates are unnumbered, only the last one found is given the number.
    if (remaining == 1 && unknown_mate) {
        unknown_mate->setTeam(ourSide(), last_number, last_number == M_our_goalie_unum);
    }

    // The opponent guess needs tracked opponents plus unknown players to total exactly 11.
    if (M_opponents.size() + M_unknown_players.size() != 11) {
        return;
    }

    bool opp_numbers[12] = {};
    for (int n = 1; n <= 11; ++n) {
        opp_numbers[n] = true;
    }
    PlayerCont* unknown_list = nullptr;
    PlayerCont::iterator unknown_opp;
    for (PlayerCont* list : { &M_opponents, &M_unknown_players }) {
        for (PlayerCont::iterator it = list->begin(); it != list->end(); ++it) {
            if (1 <= it->unum() && it->unum() <= 11) {
                opp_numbers[it->unum()] = false;
            } else {
                unknown_list = list;
                unknown_opp = it;
            }
        }
    }
    remaining = 0;
    last_number = -1;
    for (int n = 1; n <= 11; ++n) {
        if (opp_numbers[n]) {
            ++remaining;
            last_number = n;
        }
    }
    if (remaining == 1 && unknown_list) {
        // A player from the unknown list, whose side is not theirs, is moved into M_opponents
        // before it is numbered.
        if (unknown_opp->side() != theirSide()) {
            M_opponents.splice(M_opponents.end(), *unknown_list, unknown_opp);
        }
        unknown_opp->setTeam(theirSide(), last_number, last_number == M_their_goalie_unum);
    }
}

void
WorldModel::updatePlayerCard()
{
    // Only numbered players are touched; an unnumbered player keeps whatever card it had.
    for (PlayerObject& p : M_teammates) {
        if (1 <= p.unum() && p.unum() <= 11) {
            p.setCard(M_teammate_card[p.unum() - 1]);
        }
    }
    for (PlayerObject& p : M_opponents) {
        if (1 <= p.unum() && p.unum() <= 11) {
            p.setCard(M_opponent_card[p.unum() - 1]);
        }
    }
}

void
WorldModel::updatePlayerType()
{
    for (PlayerObject& p : M_teammates) {
        // Unnumbered teammates get type 0, while unnumbered opponents and all unknown players get
        // -1.
        p.setPlayerType((1 <= p.unum() && p.unum() <= 11) ? M_teammate_types[p.unum() - 1] : 0);
    }
    for (PlayerObject& p : M_opponents) {
        p.setPlayerType((1 <= p.unum() && p.unum() <= 11) ? M_opponent_types[p.unum() - 1]
                                                           : -1);
    }
    for (PlayerObject& p : M_unknown_players) {
        p.setPlayerType(-1);
    }
}

}  // namespace vorn
