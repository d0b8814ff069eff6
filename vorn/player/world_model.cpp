/*
 * Keeps the player's world model: it builds and releases its owned helpers, binds the model to our
 * team, and handles the referee play mode, player types, cards and command effects. It also
 * answers the read-side queries over the player lists. The per-number type and card tables use
 * index number - 1, while the known-player arrays use the number itself; each path checks the
 * number against 1..11 before touching either. The nearest-player and predicate queries read the
 * sorted views and M_all_players, so they reflect the model only after the decision update has
 * rebuilt them, and beginUpdate empties those views and takes a fresh id from a counter shared by
 * the whole process. Direction queries map angles to sectors through dir_sector_index, and
 * getPointCount walks the view-cone record from newest to oldest.
 */
#include <vorn/player/world_model.h>

#include <vorn/common/audio_memory.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/localization_default.h>
#include <vorn/player/penalty_kick_state.h>
#include <vorn/player/player_command.h>
#include <vorn/util/clamp_to_int.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <iostream>

namespace vorn {

namespace {

// Update ids are drawn from one sequence for every model of the process.
unsigned long
next_update_id()
{
    // A function-local atomic shared by every model, so two models never draw the same id; the
    // pre-increment makes the first id 1.
    static std::atomic<unsigned long> s_last(0);
    return ++s_last;
}

}  // namespace

// Members are initialised in declaration order, so M_localize exists before the intercept table is
// built around *this. The view record starts at its full MAX_RECORD length with default cones.
WorldModel::WorldModel()
    : M_localize(new LocalizationDefault()),
      M_intercept_table(new InterceptTable(*this)),
      M_audio_memory(new AudioMemory()),
      M_penalty_kick_state(new PenaltyKickState()),
      M_teamname(),
      M_our_side(NEUTRAL),
      M_opponent_teamname(),
      M_time(-1, 0),
      M_sense_body_time(-1, 0),
      M_see_time(-1, 0),
      M_fullstate_time(0, 0),
      M_last_set_play_start_time(0, 0),
      M_setplay_count(0),
      M_game_mode(),
      M_training_time(-1, 0),
      M_valid(true),
      M_update_id(next_update_id()),
      M_self(),
      M_ball(),
      M_our_goalie_unum(-1),
      M_their_goalie_unum(-1),
      M_offside_line_x(0.0),
      M_offside_line_count(0),
      M_our_offense_line_x(0.0),
      M_our_defense_line_x(0.0),
      M_their_offense_line_x(0.0),
      M_their_defense_line_x(0.0),
      M_their_defense_line_count(0),
      M_our_offense_player_line_x(0.0),
      M_our_defense_player_line_x(0.0),
      M_their_offense_player_line_x(0.0),
      M_their_defense_player_line_x(0.0),
      M_exist_kickable_teammate(false),
      M_exist_kickable_opponent(false),
      M_last_kicker_side(NEUTRAL),
      M_view_area_cont(MAX_RECORD, ViewArea())
{
    // Only these two are asserted; a missing localisation or audio memory is reported later by
    // initTeamInfo instead.
    assert(M_intercept_table && "M_intercept_table");
    assert(M_penalty_kick_state && "M_penalty_kick_state");

    // The known-player arrays stay null until the decision update fills them, so ourPlayer() and
    // theirPlayer() give null before that.
    M_known_teammates.fill(nullptr);
    M_known_opponents.fill(nullptr);
    // Every number has type id 0 until setOurPlayerType or setTheirPlayerType stores another.
    M_teammate_types.fill(0);
    M_opponent_types.fill(0);
    M_teammate_card.fill(NO_CARD);
    M_opponent_card.fill(NO_CARD);
    // Every sector starts as never seen, so dirCount reports NEVER_SEEN_COUNT everywhere until the
    // sectors are first updated.
    M_dir_count.fill(NEVER_SEEN_COUNT);
}

void WorldModel::beginUpdate()
{
    // The id changes first, so any cache stamped with the previous id is stale from this point on.
    M_update_id = next_update_id();
    // The views and the intercept table hold pointers into the player lists, which the coming
    // update may delete from, so both are emptied before it runs.
    clearPlayerViews();
    M_intercept_table->clear();
}

WorldModel::~WorldModel()
{
    // The intercept table refers to this model: release it first.
    M_intercept_table.reset();
    M_penalty_kick_state.reset();
    M_localize.reset();
}

bool WorldModel::initTeamInfo(const std::string& teamname, const SideID ourside,
                              const int my_unum, const bool my_goalie)
{
    // All checks run before any member changes, so a false return leaves team, side and agent as
    // they were.
    if (!M_localize) {
        std::cerr << teamname << ' ' << my_unum << ':'
                  << " ***ERROR*** Failed to create localization object." << std::endl;
        return false;
    }

    if (!M_audio_memory) {
        std::cerr << teamname << ' ' << my_unum << ':'
                  << " ***ERROR*** No audio message holder." << std::endl;
        return false;
    }

    // The number indexes the per-number tables from here on.
    if (my_unum < 1 || 11 < my_unum) {
        std::cerr << teamname << ' ' << my_unum << ':'
                  << " ***ERROR*** Illegal uniform number." << std::endl;
        return false;
    }

    M_teamname = teamname;
    M_our_side = ourside;
    M_self.init(ourside, my_unum, my_goalie);

    // Only a goalie sets our goalie number here; otherwise it keeps its previous value (-1 at
    // construction).
    if (my_goalie) {
        M_our_goalie_unum = my_unum;
    }

    M_teammate_types.fill(0);
    M_opponent_types.fill(0);

    // This resets the process-wide player-type set, not just this model; the agent then takes type
    // 0 to match the zeroed tables.
    PlayerTypeSet::instance().resetDefaultType();
    M_self.setPlayerType(0);

    return true;
}

void WorldModel::setAudioMemory(const std::shared_ptr<AudioMemory>& memory)
{
    // A refused call keeps the current memory, so audioMemory() still has an object to
    // dereference.
    if (!memory) {
        std::cerr << errorPrefix() << " ***ERROR*** WorldModel::setAudioMemory."
                  << " No audio message holder." << std::endl;
        return;
    }
    M_audio_memory = memory;
}

const InterceptTable& WorldModel::interceptTable() const
{
    // Dereferences without a check; the constructor creates the table and only the destructor
    // releases it.
    return *M_intercept_table;
}

const PenaltyKickState& WorldModel::penaltyKickState() const
{
    return *M_penalty_kick_state;
}

const AudioMemory& WorldModel::audioMemory() const
{
    return *M_audio_memory;
}

int WorldModel::ourPlayerTypeId(const int unum) const
{
    // -1 marks a number outside 1..11 and differs from the stored default 0; e.g. unum 1 reads
    // index 0, and unum 12 gives -1.
    return (1 <= unum && unum <= 11) ? M_teammate_types[unum - 1] : -1;
}

int WorldModel::theirPlayerTypeId(const int unum) const
{
    return (1 <= unum && unum <= 11) ? M_opponent_types[unum - 1] : -1;
}

Card WorldModel::ourCard(const int unum) const
{
    return (1 <= unum && unum <= 11) ? M_teammate_card[unum - 1] : NO_CARD;
}

Card WorldModel::theirCard(const int unum) const
{
    return (1 <= unum && unum <= 11) ? M_opponent_card[unum - 1] : NO_CARD;
}

std::string WorldModel::errorPrefix() const
{
    // With team name T and number 7 this yields "T : 7".
    return M_teamname + " : " + std::to_string(M_self.unum());
}

//
// Setters
//

void WorldModel::updateGameMode(const GameMode& game_mode, const GameTime& current)
{
    // Shoot-out modes bypass the set-play clock entirely: the mode is stored and only the penalty
    // state sees it.
    if (game_mode.isPenaltyKickMode()) {
        M_game_mode = game_mode;
        M_penalty_kick_state->update(game_mode, M_our_side, current);
        return;
    }

    // PlayOn never touches the clock, so setplayCount keeps counting from the last set play.
    if (game_mode.type() == GameMode::PlayOn) {
        M_game_mode = game_mode;
        return;
    }

    const GameMode::Type old_type = M_game_mode.type();
    const GameMode::Type new_type = game_mode.type();

    // On a change of type the clock restarts unless the new mode continues a foul. E.g. OffSide_
    // followed by FreeKick_ keeps the offside's start time, while PlayOn followed by FreeKick_
    // restarts it.
    if (new_type != old_type) {
        // A free kick awarded for a foul continues the set play of that foul.
        const bool continued = (new_type == GameMode::FreeKick_
                                && (old_type == GameMode::OffSide_
                                    || old_type == GameMode::FoulCharge_
                                    || old_type == GameMode::FoulPush_
                                    || old_type == GameMode::BackPass_
                                    || old_type == GameMode::FreeKickFault_
                                    || old_type == GameMode::CatchFault_
                                    || old_type == GameMode::IndFreeKick_));
        if (!continued) {
            M_setplay_count = 0;
            M_last_set_play_start_time = current;
        }
    } else if (new_type == GameMode::FreeKick_) {
        M_setplay_count = 0;
        M_last_set_play_start_time = current;
    }

    M_game_mode = game_mode;
}

void WorldModel::setOurPlayerType(const int unum, const int id)
{
    if (unum < 1 || 11 < unum) {
        std::cerr << errorPrefix() << " ***ERROR*** WorldModel:: setTeammatePlayerType "
                  << " Illegal uniform number" << unum << std::endl;
        return;
    }

    dlog.addText(Logger::WORLD, "world_model (setTeammatePlayerType) teammate %d to player_type %d",
                 unum, id);

    // The card is cleared whenever a type is stored, even if the id is unchanged.
    M_teammate_types[unum - 1] = id;
    M_teammate_card[unum - 1] = NO_CARD;

    // Only the agent's own number updates its estimate, and only with an id the type set knows. An
    // unknown id still lands in the table, where ourPlayerType() falls back to type 0.
    if (unum == M_self.unum()) {
        if (PlayerTypeSet::i().playerTypeMap().count(id) != 0) {
            M_self.setPlayerType(id);
        } else {
            std::cerr << errorPrefix() << "WorldModel: Illega player type id??"
                      << " player type param not found, id = " << id << std::endl;
        }
    }
}

void WorldModel::setTheirPlayerType(const int unum, const int id)
{
    if (unum < 1 || 11 < unum) {
        std::cerr << errorPrefix() << " ***ERROR*** WorldModel:: setOpponentPlayerType "
                  << " Illegal uniform number" << unum << std::endl;
        return;
    }

    dlog.addText(Logger::WORLD, "world_model (setOpponentPlayerType) opponent %d to player_type %d",
                 unum, id);

    // The card is cleared only on a real change from a stored id other than -1. From the initial 0
    // to 3 clears it, from -1 to 3 keeps it, and repeating 3 keeps it.
    const int old_id = M_opponent_types[unum - 1];
    if (old_id != -1 && old_id != id) {
        M_opponent_card[unum - 1] = NO_CARD;
    }
    M_opponent_types[unum - 1] = id;
}

void WorldModel::setCard(const SideID side, const int unum, const Card card)
{
    if (unum < 1 || 11 < unum) {
        std::cerr << errorPrefix() << " ***ERROR*** (WorldModel::setCard) "
                  << " Illegal uniform number" << unum << std::endl;
        return;
    }

    // While our side is still NEUTRAL neither branch accepts, even though theirSide() would answer
    // LEFT, so such calls end in the error branch.
    if (side == M_our_side && side != NEUTRAL) {
        M_teammate_card[unum - 1] = card;
        // The agent's own card is copied into its estimate as well.
        if (unum == M_self.unum()) {
            M_self.setCard(card);
        }
        dlog.addText(Logger::WORLD, "world_model (setCard) teammate %d, card %d", unum,
                     static_cast<int>(card));
    } else if (side == theirSide() && side != NEUTRAL && M_our_side != NEUTRAL) {
        M_opponent_card[unum - 1] = card;
        dlog.addText(Logger::WORLD, "world_model (setCard) opponent %d, card %d", unum,
                     static_cast<int>(card));
    } else {
        std::cerr << errorPrefix() << " ***ERROR*** (WorldModel::setCard) "
                  << " Illegal side" << std::endl;
    }
}

void WorldModel::setCommandEffect(const ActionEffector& act)
{
    // Each support command is applied only when it was registered; pointto is stamped with M_time,
    // the model's current cycle.
    if (const PlayerChangeViewCommand* view = act.changeViewCommand()) {
        M_self.setViewMode(view->width(), view->quality());
    }

    if (act.pointtoCommand()) {
        M_self.setPointto(act.getPointtoPos(), M_time);
    }

    if (const PlayerAttentiontoCommand* attention = act.attentiontoCommand()) {
        switch (attention->side()) {
        case PlayerAttentiontoCommand::OUR:
            M_self.setAttentionto(M_our_side, attention->number());
            break;
        case PlayerAttentiontoCommand::OPP:
            M_self.setAttentionto(theirSide(), attention->number());
            break;
        // Any other attention side clears the target to NEUTRAL and number 0.
        default:
            M_self.setAttentionto(NEUTRAL, 0);
            break;
        }
    }
}

void WorldModel::setPenaltyKickTaker(const SideID side, const int unum)
{
    M_penalty_kick_state->setKickTaker(side, unum);
}


//
// Players by number
//

const AbstractPlayerObject* WorldModel::ourPlayer(const int unum) const
{
    // Indexed by the number itself (slot 0 unused), unlike the type and card tables, which use
    // number - 1.
    return (1 <= unum && unum <= 11) ? M_known_teammates[unum] : nullptr;
}

const AbstractPlayerObject* WorldModel::theirPlayer(const int unum) const
{
    return (1 <= unum && unum <= 11) ? M_known_opponents[unum] : nullptr;
}

const PlayerType* WorldModel::ourPlayerType(const int unum) const
{
    const PlayerTypeSet& types = PlayerTypeSet::i();
    if (1 <= unum && unum <= 11) {
        const int id = M_teammate_types[unum - 1];
        if (types.playerTypeMap().count(id) != 0) {
            return types.get(id);
        }
    }
    // Out-of-range numbers and ids unknown to the set both fall back to type 0.
    return types.get(0);
}

const PlayerType* WorldModel::theirPlayerType(const int unum) const
{
    const PlayerTypeSet& types = PlayerTypeSet::i();
    if (1 <= unum && unum <= 11) {
        const int id = M_opponent_types[unum - 1];
        if (types.playerTypeMap().count(id) != 0) {
            return types.get(id);
        }
    }
    // Unlike ourPlayerType, opponents fall back to id -1 instead of 0.
    return types.get(-1);
}

//
// Nearest players
//

const PlayerObject* WorldModel::getFirstPlayer(const PlayerPtrCont& players, const int count_thr,
                                               const bool with_goalie)
{
    // The lists are sorted nearest first, so the first accepted entry is the nearest qualifying
    // player; e.g. count_thr 3 accepts position counts 0 to 3.
    for (const PlayerObject* p : players) {
        if (p->isGhost() || p->posCount() > count_thr) continue;
        if (!with_goalie && p->goalie()) continue;
        return p;
    }
    return nullptr;
}

const PlayerObject* WorldModel::getTeammateNearestToSelf(const int count_thr,
                                                         const bool with_goalie) const
{
    return getFirstPlayer(M_teammates_from_self, count_thr, with_goalie);
}

const PlayerObject* WorldModel::getOpponentNearestToSelf(const int count_thr,
                                                         const bool with_goalie) const
{
    return getFirstPlayer(M_opponents_from_self, count_thr, with_goalie);
}

const PlayerObject* WorldModel::getTeammateNearestToBall(const int count_thr,
                                                         const bool with_goalie) const
{
    return getFirstPlayer(M_teammates_from_ball, count_thr, with_goalie);
}

const PlayerObject* WorldModel::getOpponentNearestToBall(const int count_thr,
                                                         const bool with_goalie) const
{
    return getFirstPlayer(M_opponents_from_ball, count_thr, with_goalie);
}

double WorldModel::getDistTeammateNearestToSelf(const int count_thr, const bool with_goalie) const
{
    const PlayerObject* p = getTeammateNearestToSelf(count_thr, with_goalie);
    // Returning NO_PLAYER_DIST instead of null lets callers compare distances directly.
    return p ? p->distFromSelf() : NO_PLAYER_DIST;
}

double WorldModel::getDistOpponentNearestToSelf(const int count_thr, const bool with_goalie) const
{
    const PlayerObject* p = getOpponentNearestToSelf(count_thr, with_goalie);
    return p ? p->distFromSelf() : NO_PLAYER_DIST;
}

double WorldModel::getDistTeammateNearestToBall(const int count_thr, const bool with_goalie) const
{
    const PlayerObject* p = getTeammateNearestToBall(count_thr, with_goalie);
    return p ? p->distFromBall() : NO_PLAYER_DIST;
}

double WorldModel::getDistOpponentNearestToBall(const int count_thr, const bool with_goalie) const
{
    const PlayerObject* p = getOpponentNearestToBall(count_thr, with_goalie);
    return p ? p->distFromBall() : NO_PLAYER_DIST;
}

const PlayerObject* WorldModel::nearestPlayerTo(const PlayerPtrCont& cont, const Vector2D& point,
                                                const int count_thr, double* dist_to_point)
{
    const PlayerObject* nearest = nullptr;
    // Starting at 200 m squared drops players 200 m or farther away. Ghosts are not skipped here,
    // and strict < keeps the earlier of equal distances in the list's order.
    double min_dist2 = 200.0 * 200.0;
    for (const PlayerObject* p : cont) {
        if (p->posCount() > count_thr) continue;
        const double d2 = p->pos().dist2(point);
        if (d2 < min_dist2) {
            min_dist2 = d2;
            nearest = p;
        }
    }
    // The square root is taken once, on the winner only.
    if (nearest && dist_to_point) {
        *dist_to_point = std::sqrt(min_dist2);
    }
    return nearest;
}

const PlayerObject* WorldModel::getTeammateNearestTo(const Vector2D& point, const int count_thr,
                                                     double* dist_to_point) const
{
    // Searches the view sorted by distance from the agent; that order only decides ties.
    return nearestPlayerTo(M_teammates_from_self, point, count_thr, dist_to_point);
}

const PlayerObject* WorldModel::getOpponentNearestTo(const Vector2D& point, const int count_thr,
                                                     double* dist_to_point) const
{
    return nearestPlayerTo(M_opponents_from_self, point, count_thr, dist_to_point);
}

double WorldModel::getDistTeammateNearestTo(const Vector2D& point, const int count_thr) const
{
    // d is overwritten only when a player is found; otherwise the ternary returns NO_PLAYER_DIST.
    double d = NO_PLAYER_DIST;
    return getTeammateNearestTo(point, count_thr, &d) ? d : NO_PLAYER_DIST;
}

double WorldModel::getDistOpponentNearestTo(const Vector2D& point, const int count_thr) const
{
    double d = NO_PLAYER_DIST;
    return getOpponentNearestTo(point, count_thr, &d) ? d : NO_PLAYER_DIST;
}

//
// Predicate queries
//

AbstractPlayerCont WorldModel::getPlayerCont(const PlayerPredicate* predicate) const
{
    AbstractPlayerCont result;
    getPlayerCont(result, predicate);
    return result;
}

AbstractPlayerCont WorldModel::getPlayerCont(
    const std::shared_ptr<const PlayerPredicate>& predicate) const
{
    AbstractPlayerCont result;
    getPlayerCont(result, predicate);
    return result;
}

void WorldModel::getPlayerCont(AbstractPlayerCont& cont, const PlayerPredicate* predicate) const
{
    // Taking ownership at once deletes the predicate on every return path, including the null one.
    const std::unique_ptr<const PlayerPredicate> owned(predicate);
    if (!owned) return;
    // The result follows the stored order of M_all_players.
    for (const AbstractPlayerObject* p : M_all_players) {
        if ((*owned)(*p)) cont.push_back(p);
    }
}

void WorldModel::getPlayerCont(AbstractPlayerCont& cont,
                               const std::shared_ptr<const PlayerPredicate>& predicate) const
{
    // The shared predicate is only borrowed; the caller's pointer keeps it alive.
    if (!predicate) return;
    for (const AbstractPlayerObject* p : M_all_players) {
        if ((*predicate)(*p)) cont.push_back(p);
    }
}

int WorldModel::countPlayer(const PlayerPredicate* predicate) const
{
    const std::unique_ptr<const PlayerPredicate> owned(predicate);
    if (!owned) return 0;
    int n = 0;
    for (const AbstractPlayerObject* p : M_all_players) {
        if ((*owned)(*p)) ++n;
    }
    return n;
}

int WorldModel::countPlayer(const std::shared_ptr<const PlayerPredicate>& predicate) const
{
    if (!predicate) return 0;
    int n = 0;
    for (const AbstractPlayerObject* p : M_all_players) {
        if ((*predicate)(*p)) ++n;
    }
    return n;
}

const AbstractPlayerObject* WorldModel::getOurGoalie() const
{
    // Teammates are checked before the agent, so a tracked teammate flagged goalie wins over the
    // agent.
    for (const PlayerObject& p : M_teammates) {
        if (p.goalie()) return &p;
    }
    return M_self.goalie() ? &M_self : nullptr;
}

const PlayerObject* WorldModel::getOpponentGoalie() const
{
    // Only M_opponents is searched; unknown-side players are never returned.
    for (const PlayerObject& p : M_opponents) {
        if (p.goalie()) return &p;
    }
    return nullptr;
}

//
// Direction sectors and view cones
//

int WorldModel::dir_sector_index(const double dir)
{
    // E.g. -180 gives -0.1 and sector 0, 0 gives 35.9 and sector 35, and 180 gives 71.9 and sector
    // 71.
    const double v = (dir - 0.5 + 180.0) / DIR_STEP;
    // Truncation toward zero keeps -180 in sector 0.
    return clamp_to_int(v, -1000, 1000, -1);
}

int WorldModel::dirCount(const AngleDeg& angle) const
{
    int idx = dir_sector_index(angle.degree());
    // Out-of-range indexes are logged and read sector 0 instead of indexing past the array.
    if (idx < 0 || DIR_CONF_DIVS - 1 < idx) {
        std::cerr << "WorldModel::getDirConf. index over flow" << std::endl;
        idx = 0;
    }
    return M_dir_count[idx];
}

int WorldModel::dirRangeCount(const AngleDeg& angle, const double& width, int* max_count,
                              int* sum_count, int* ave_count) const
{
    // Also refuses a width that is not a number.
    if (!(0.0 < width && width <= 360.0)) {
        std::cerr << "[" << M_time.cycle() << ", " << M_time.stopped() << "]"
                  << " " << M_self.unum() << ":" << " invalid dir range" << std::endl;
        // The outputs are left untouched on this path.
        return NEVER_SEEN_COUNT;
    }

    int counter = 0;
    int tmp_max = 0;
    int tmp_sum = 0;

    AngleDeg tmp_angle = angle;
    // Widths up to DIR_STEP start at angle itself; wider ranges are centred on it.
    if (width > DIR_STEP) {
        tmp_angle -= width * 0.5;
    }

    double add_dir = 0.0;
    // E.g. angle 0 and width 20 start at -10 and read the sectors of -10, -5, 0 and 5 (indexes 33
    // to 36), returning 4.
    while (add_dir < width) {
        int idx = dir_sector_index(tmp_angle.degree());
        if (idx < 0 || DIR_CONF_DIVS - 1 < idx) {
            std::cerr << "WorldModel::getDirConf. index over flow" << std::endl;
            idx = 0;
        }

        const int c = M_dir_count[idx];
        tmp_sum += c;
        if (c > tmp_max) tmp_max = c;

        ++counter;
        add_dir += DIR_STEP;
        tmp_angle += DIR_STEP;
    }

    if (max_count) *max_count = tmp_max;
    if (sum_count) *sum_count = tmp_sum;
    // counter is at least 1 because a valid width runs the loop once; the average is truncated by
    // integer division, so a sum of 7 over 4 sectors gives 1.
    if (ave_count) *ave_count = tmp_sum / counter;

    return counter;
}

int WorldModel::getPointCount(const Vector2D& point, const double& dir_thr) const
{
    // The radius is 0.1 m less than the visible distance, so a point on the edge of that circle
    // does not count as near.
    const double r = ServerParam::i().visibleDistance() - 0.1;
    const double r2 = r * r;

    int count = 0;
    // The record is newest first, so count is how many entries back the match lies; cones of zero
    // width still advance count.
    for (const ViewArea& area : M_view_area_cont) {
        if (area.viewWidth() > 0.0) {
            // A point this close to a cone's origin counts as seen whatever its direction.
            if (area.origin().dist2(point) < r2) {
                return count;
            }

            const AngleDeg angle_diff = (point - area.origin()).th() - area.angle();
            // dir_thr shrinks the half-width; e.g. a width of 90 with dir_thr 5 accepts an
            // absolute difference below 40 degrees.
            if (angle_diff.abs() < area.viewWidth() * 0.5 - dir_thr) {
                return count;
            }
        }
        ++count;
    }

    return NEVER_SEEN_COUNT;
}

}  // namespace vorn
