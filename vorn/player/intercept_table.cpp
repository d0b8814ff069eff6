/*
 * Predicts, once per world update, how many cycles the agent, its teammates, its own goalie and
 * the opponents need to reach the ball, and keeps the fastest two of each side. update() copies
 * what it needs from the WorldModel into an Input, resets every result with clear(), builds the
 * ball's future positions, and then runs the self, opponent and teammate predictions, which all
 * read that position cache. hearTeammate() and hearOpponent() may then replace the fastest player
 * of a side with a reach cycle heard from others. A later update() with a new time or id clears
 * those heard values again, so they should follow the update of the same cycle.
 */
#include <vorn/player/intercept_table.h>

#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/player_intercept.h>
#include <vorn/player/self_intercept_v13.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace vorn {

namespace {

// Room kept in the caches from cycle to cycle.
constexpr std::size_t BALL_CACHE_RESERVE = 32;
constexpr std::size_t SELF_CACHE_RESERVE = 64;

// Reach cycles while nothing is predicted.
constexpr int NO_REACH = 1000;

// The reporting of a player whose type is unknown.
void
report_unknown_type(const GameTime& time, const int line, const char* team, const int unum)
{
    // Prints the game time as cycle and stopped cycles, and the source line the caller passes in,
    // usually __LINE__.
    std::cerr << "[" << time.cycle() << ", " << time.stopped() << "] intercept_table.cpp:" << line
              << "  Failed to get " << team << " player type. unum = " << unum << std::endl;
}

// The first of players (nearest the ball first) that is no ghost and was seen at most a
// cycle longer ago than the ball; null if none is.
const PlayerObject*
first_sure_player(const PlayerPtrCont& players, const BallObject& ball)
{
    for (const PlayerObject* p : players) {
        // A player is skipped when it was last seen more than one cycle before the ball was. With
        // a ball posCount of 1, a player with posCount 2 is kept and one with posCount 3 is
        // skipped.
        if (p->isGhost() || p->posCount() > ball.posCount() + 1) {
            continue;
        }
        return p;
    }
    return nullptr;
}

// The two fastest players of one side while their reach cycles are predicted in turn.
struct FastestTwo {
    // Both cycles start at NO_REACH, so store() writes nothing until add() has been given a cycle
    // below 1000.
    int best_cycle = NO_REACH;
    int second_cycle = NO_REACH;
    const PlayerObject* fastest = nullptr;
    const PlayerObject* second = nullptr;

    // Keeps the two lowest cycles, ranked by insertion. Adding A at 5 puts A second and then swaps
    // it to fastest. Adding B at 3 makes B fastest and A second. Adding C at 4 replaces A as
    // second. A later D at 4 is not below 4 and is dropped, so on a tie the earlier player stays.
    void add(const PlayerObject* p, const int cycle)
    {
        if (cycle < second_cycle) {
            second_cycle = cycle;
            second = p;
            if (second_cycle < best_cycle) {
                std::swap(best_cycle, second_cycle);
                std::swap(fastest, second);
            }
        }
    }

    // Writes the players found (and only those) into the table's fields.
    void store(const PlayerObject** fastest_out, int* fastest_cycle_out,
               const PlayerObject** second_out, int* second_cycle_out) const
    {
        // A side with no player found, or with only cycles of NO_REACH or more, leaves the table's
        // fields at the values clear() set.
        if (second && second_cycle < NO_REACH) {
            *second_out = second;
            *second_cycle_out = second_cycle;
        }
        if (fastest && best_cycle < NO_REACH) {
            *fastest_out = fastest;
            *fastest_cycle_out = best_cycle;
        }
    }
};

}  // namespace

// The update time (0, 0) and id 0 mark that nothing has been computed yet. An Input carrying
// exactly that time and id would be taken as already done.
InterceptTable::InterceptTable(const WorldModel& world)
    : M_world(world),
      M_update_time(0, 0),
      M_update_id(0),
      M_self_reach_cycle(NO_REACH),
      M_self_exhaust_reach_cycle(NO_REACH),
      M_teammate_reach_cycle(NO_REACH),
      M_second_teammate_reach_cycle(NO_REACH),
      M_goalie_reach_cycle(NO_REACH),
      M_opponent_reach_cycle(NO_REACH),
      M_second_opponent_reach_cycle(NO_REACH),
      M_fastest_teammate(nullptr),
      M_second_teammate(nullptr),
      M_fastest_opponent(nullptr),
      M_second_opponent(nullptr)
{
    // Capacity is reserved before clear(). The std::vector clear() keeps that capacity, so later
    // cycles reuse it.
    M_ball_pos_cache.reserve(BALL_CACHE_RESERVE);
    M_self_cache.reserve(SELF_CACHE_RESERVE);
    clear();
}

void
InterceptTable::clear()
{
    // Only the results are reset. M_input, M_update_time and M_update_id keep their values.
    M_ball_pos_cache.clear();

    M_self_reach_cycle = NO_REACH;
    M_self_exhaust_reach_cycle = NO_REACH;
    M_teammate_reach_cycle = NO_REACH;
    M_second_teammate_reach_cycle = NO_REACH;
    M_goalie_reach_cycle = NO_REACH;
    M_opponent_reach_cycle = NO_REACH;
    M_second_opponent_reach_cycle = NO_REACH;

    M_fastest_teammate = nullptr;
    M_second_teammate = nullptr;
    M_fastest_opponent = nullptr;
    M_second_opponent = nullptr;

    M_self_cache.clear();
}

void
InterceptTable::update()
{
    // The pointers refer to the world's own objects and lists. They are stored in M_input, where
    // the hear methods also read them.
    Input input;
    input.time = M_world.time();
    input.update_id = M_world.updateId();
    input.game_mode = M_world.gameMode().type();
    input.self = &M_world.self();
    input.ball = &M_world.ball();
    input.our_side = M_world.ourSide();
    input.last_kicker_side = M_world.lastKickerSide();
    input.exist_kickable_teammate = M_world.existKickableTeammate();
    input.exist_kickable_opponent = M_world.existKickableOpponent();
    input.teammates_from_ball = &M_world.teammatesFromBall();
    input.opponents_from_ball = &M_world.opponentsFromBall();
    input.teammates_from_self = &M_world.teammatesFromSelf();
    input.opponents_from_self = &M_world.opponentsFromSelf();
    update(input);
}

void
InterceptTable::update(const Input& input)
{
    // Repeated calls for the same world state return at once. This also keeps any values set by
    // hearTeammate() or hearOpponent() since the last real update.
    if (input.time == M_update_time && input.update_id == M_update_id) {
        return;
    }
    M_update_time = input.time;
    M_update_id = input.update_id;
    // M_input is stored before clear() and the early returns, so the predict and hear methods
    // always read the latest input.
    M_input = input;

    dlog.addText(Logger::INTERCEPT, "intercept_table (update)");

    // Clearing before the early returns means that in TimeOver or BeforeKickOff, or with bad
    // input, every reach cycle is NO_REACH and every player pointer is null.
    clear();

    if (input.game_mode == GameMode::TimeOver || input.game_mode == GameMode::BeforeKickOff) {
        return;
    }

    // The null checks come before the dereferences. The lists from_self are not checked here,
    // because the hear methods test them themselves. A ball whose posCount reaches the BallObject
    // threshold is treated as having no usable position.
    if (!input.self || !input.ball || !input.teammates_from_ball || !input.opponents_from_ball
        || !input.self->posValid() || input.ball->posCount() >= BallObject::S_pos_count_thr) {
        dlog.addText(Logger::INTERCEPT, "intercept_table (update) Invalid self or ball pos");
        return;
    }

    // The ball cache must come first, since all three predictions read M_ball_pos_cache.
    createBallCache();
    predictSelf();
    predictOpponent();
    predictTeammate();

    dlog.addText(Logger::INTERCEPT,
                 "<-----Intercept Self reach cycle = %d. exhaust reach step = %d ",
                 M_self_reach_cycle, M_self_exhaust_reach_cycle);
    if (M_fastest_teammate) {
        dlog.addText(Logger::INTERCEPT,
                     "<-----Intercept Teammate  fastest reach step = %d. teammate %d (%.1f %.1f)",
                     M_teammate_reach_cycle, M_fastest_teammate->unum(),
                     M_fastest_teammate->pos().x, M_fastest_teammate->pos().y);
    }
    if (M_second_teammate) {
        dlog.addText(Logger::INTERCEPT,
                     "<-----Intercept Teammate  2nd     reach step = %d. teammate %d (%.1f %.1f)",
                     M_second_teammate_reach_cycle, M_second_teammate->unum(),
                     M_second_teammate->pos().x, M_second_teammate->pos().y);
    }
    if (M_fastest_opponent) {
        dlog.addText(Logger::INTERCEPT,
                     "<-----Intercept Opponent  fastest reach step = %d. opponent %d (%.1f %.1f)",
                     M_opponent_reach_cycle, M_fastest_opponent->unum(),
                     M_fastest_opponent->pos().x, M_fastest_opponent->pos().y);
    }
    if (M_second_opponent) {
        dlog.addText(Logger::INTERCEPT,
                     "<-----Intercept Opponent  2nd     reach step = %d. opponent %d (%.1f %.1f)",
                     M_second_opponent_reach_cycle, M_second_opponent->unum(),
                     M_second_opponent->pos().x, M_second_opponent->pos().y);
    }
}

void
InterceptTable::createBallCache()
{
    const ServerParam& SP = ServerParam::i();
    const BallObject& ball = *M_input.ball;

    // The ball trajectory stops once it passes these bounds. In keepaway mode they are half the
    // keepaway area's length and width.
    const double max_x = SP.keepawayMode() ? SP.keepawayLength() * 0.5 : 57.5;
    const double max_y = SP.keepawayMode() ? SP.keepawayWidth() * 0.5 : 39.0;

    Vector2D pos = ball.pos();
    Vector2D vel = ball.vel();

    // Entry n is the ball position after n cycles, and entry 0 is the current one. When the agent
    // can kick, only entry 0 is stored. predictSelf() then returns early, and the player
    // predictions get this one-entry cache.
    M_ball_pos_cache.push_back(pos);

    if (M_input.self->isKickable()) {
        return;
    }

    // The ball first moves by its velocity and then decays. With velocity (2, 0) and a decay of
    // 0.94, x grows by 2 and the velocity becomes 1.88, then x grows by 1.88. The position that
    // crosses a bound is still stored, so the cache holds at most MAX_CYCLE + 1 entries.
    for (std::size_t n = 1; n <= MAX_CYCLE; ++n) {
        pos += vel;
        vel *= SP.ballDecay();
        M_ball_pos_cache.push_back(pos);

        // The speed test starts at the fifth step. After that, a squared speed below 0.0001, which
        // is a speed under 0.01, ends the trajectory.
        if (n >= 5 && vel.r2() < 0.0001) {
            break;
        }
        if (pos.absX() > max_x) {
            break;
        }
        if (pos.absY() > max_y) {
            break;
        }
    }
}

void
InterceptTable::predictSelf()
{
    const SelfObject& self = *M_input.self;

    if (self.isKickable()) {
        dlog.addText(Logger::INTERCEPT, "Intercept Self. already kickable. no estimation loop!");
        M_self_reach_cycle = 0;
        return;
    }

    // The cache may hold MAX_CYCLE + 1 entries, hence the cap. A ball that stops after 12 steps
    // leaves 13 entries, so max_cycle is 13.
    const int max_cycle
        = static_cast<int>(std::min(M_ball_pos_cache.size(), static_cast<std::size_t>(MAX_CYCLE)));

    const SelfInterceptV13 predictor(self, *M_input.ball, M_input.our_side,
                                     M_input.last_kicker_side, M_input.time, M_ball_pos_cache);
    // M_self_cache was emptied by clear(), so it holds only this cycle's solutions.
    predictor.predict(max_cycle, M_self_cache);

    if (M_self_cache.empty()) {
        std::cerr << self.unum() << " [" << M_input.time.cycle() << ", "
                  << M_input.time.stopped() << "]"
                  << " Interecet Self cache is empty!" << std::endl;
        dlog.addText(Logger::INTERCEPT, "Intercept Self. Self cache is empty!");
        return;
    }

    bool found_normal = false;
    bool found_exhaust = false;
    // The first entry of each mode, in the order predict() wrote them, gives that mode's reach
    // cycle. A mode with no entry keeps NO_REACH.
    for (const InterceptInfo& info : M_self_cache) {
        if (info.mode() == InterceptInfo::NORMAL && !found_normal) {
            M_self_reach_cycle = info.reachCycle();
            found_normal = true;
        } else if (info.mode() == InterceptInfo::EXHAUST && !found_exhaust) {
            M_self_exhaust_reach_cycle = info.reachCycle();
            found_exhaust = true;
        }
        if (found_normal && found_exhaust) {
            break;
        }
    }

    dlog.addText(Logger::INTERCEPT, "Intercept Self. solution size = %d",
                 static_cast<int>(M_self_cache.size()));
}

void
InterceptTable::predictOpponent()
{
    const PlayerPtrCont& opponents = *M_input.opponents_from_ball;
    const BallObject& ball = *M_input.ball;

    // With an opponent already able to kick, no prediction runs. The reach cycle is 0, and the
    // fastest opponent is the nearest reliably seen one in the ball-sorted list. The second
    // opponent stays null.
    if (M_input.exist_kickable_opponent) {
        dlog.addText(Logger::INTERCEPT,
                     "Intercept Opponent. exist kickable opponent. no estimation loop!");
        M_opponent_reach_cycle = 0;
        if (const PlayerObject* p = first_sure_player(opponents, ball)) {
            M_fastest_opponent = p;
            dlog.addText(Logger::INTERCEPT, "---> set fastest opponent %d (%.1f %.1f)",
                         p->unum(), p->pos().x, p->pos().y);
        }
        return;
    }

    const PlayerIntercept predictor(M_input.our_side, ball, M_ball_pos_cache);

    FastestTwo ranking;

    for (const PlayerObject* p : opponents) {
        // Opponents unseen for 15 or more cycles are skipped. Teammates are skipped from 10 cycles
        // on.
        if (p->posCount() >= 15) {
            dlog.addText(Logger::INTERCEPT,
                         "Intercept Opponent %d.(%.1f %.1f) Low accuracy %d. skip...", p->unum(),
                         p->pos().x, p->pos().y, p->posCount());
            continue;
        }

        const PlayerType* ptype = p->playerTypePtr();
        if (!ptype) {
            report_unknown_type(M_input.time, __LINE__, "opponent", p->unum());
            dlog.addText(Logger::INTERCEPT,
                         "ERROR. Intercept Failed to get opponent player type. unum = %d",
                         p->unum());
            continue;
        }

        // The current second-best cycle is passed to predict(), and it is NO_REACH until two
        // opponents have been ranked.
        const int cycle = predictor.predict(*p, *ptype, ranking.second_cycle);
        dlog.addText(Logger::INTERCEPT, "---> Opponent.%d (%.1f %.1f) type=%d cycle=%d",
                     p->unum(), p->pos().x, p->pos().y, p->type(), cycle);

        ranking.add(p, cycle);
    }

    // The results are written only after every opponent has been ranked.
    ranking.store(&M_fastest_opponent, &M_opponent_reach_cycle, &M_second_opponent,
                  &M_second_opponent_reach_cycle);
}

void
InterceptTable::predictTeammate()
{
    const PlayerPtrCont& teammates = *M_input.teammates_from_ball;
    const BallObject& ball = *M_input.ball;

    if (M_input.exist_kickable_teammate) {
        dlog.addText(Logger::INTERCEPT,
                     "Intercept Teammate. exist kickable teammate. no estimation loop!");
        M_teammate_reach_cycle = 0;
        // This uses the same rule as for opponents. The teammate list is ordered from the ball,
        // and the second teammate stays null.
        if (const PlayerObject* p = first_sure_player(teammates, ball)) {
            M_fastest_teammate = p;
            dlog.addText(Logger::INTERCEPT, "---> set fastest teammate %d (%.1f %.1f)",
                         p->unum(), p->pos().x, p->pos().y);
        }
        return;
    }

    const PlayerIntercept predictor(M_input.our_side, ball, M_ball_pos_cache);

    FastestTwo ranking;

    for (const PlayerObject* p : teammates) {
        if (p->posCount() > 9) {
            dlog.addText(Logger::INTERCEPT,
                         "Intercept Teammate %d.(%.1f %.1f) Low accuracy %d. skip...", p->unum(),
                         p->pos().x, p->pos().y, p->posCount());
            continue;
        }

        const PlayerType* ptype = p->playerTypePtr();
        if (!ptype) {
            report_unknown_type(M_input.time, __LINE__, "teammate", p->unum());
            continue;
        }

        // The second-best cycle passed here comes from non-goalie teammates only, because the
        // goalie is never added to the ranking.
        const int cycle = predictor.predict(*p, *ptype, ranking.second_cycle);
        dlog.addText(Logger::INTERCEPT, "---> Teammate %d.(%.1f %.1f) type=%d cycle=%d",
                     p->unum(), p->pos().x, p->pos().y, p->type(), cycle);

        // The goalie gets its own reach cycle and is never ranked, so it can never be the fastest
        // or second teammate.
        if (p->goalie()) {
            M_goalie_reach_cycle = cycle;
            continue;
        }

        ranking.add(p, cycle);
    }

    ranking.store(&M_fastest_teammate, &M_teammate_reach_cycle, &M_second_teammate,
                  &M_second_teammate_reach_cycle);
}

void
InterceptTable::hearTeammate(const int unum, const int cycle)
{
    // A heard cycle is used only if it beats the current fastest teammate. With a fastest at 6, a
    // heard 6 is ignored and a heard 5 replaces it. With no fastest teammate, any cycle is taken.
    if (M_fastest_teammate && M_teammate_reach_cycle <= cycle) {
        return;
    }
    if (!M_input.teammates_from_self) {
        return;
    }

    // The sender is looked up by uniform number among the teammates near the agent. An unknown
    // number changes nothing, and the second teammate is never touched.
    for (const PlayerObject* p : *M_input.teammates_from_self) {
        if (p->unum() == unum) {
            M_fastest_teammate = p;
            M_teammate_reach_cycle = cycle;
            dlog.addText(Logger::INTERCEPT,
                         "<----- Hear Intercept Teammate  fastest reach step = %d."
                         " teammate %d (%.1f %.1f)",
                         cycle, p->unum(), p->pos().x, p->pos().y);
            return;
        }
    }
}

void
InterceptTable::hearOpponent(const int unum, const int cycle)
{
    // The test on the reach cycle works as in hearTeammate(). When there is no fastest opponent
    // yet, any heard cycle goes on to the search.
    if (M_fastest_opponent) {
        if (M_opponent_reach_cycle <= cycle) {
            dlog.addText(Logger::INTERCEPT,
                         "<----- Hear Intercept Opponent. no update. exist faster reach cycle %d "
                         ">= %d",
                         cycle, M_opponent_reach_cycle);
            return;
        }
        // An opponent that is already the fastest and was seen this cycle keeps its own predicted
        // cycle over a heard one.
        if (M_fastest_opponent->unum() == unum && M_fastest_opponent->posCount() == 0) {
            dlog.addText(Logger::INTERCEPT,
                         "<----- Hear Intercept Opponent . no update. opponent %d (%.1f %.1f) is "
                         "seen",
                         unum, M_fastest_opponent->pos().x, M_fastest_opponent->pos().y);
            return;
        }
    }
    if (!M_input.opponents_from_self) {
        return;
    }

    // An opponent is replaced only when its uniform number is found among the opponents near the
    // agent. The second opponent is left as it was.
    for (const PlayerObject* p : *M_input.opponents_from_self) {
        if (p->unum() == unum) {
            M_fastest_opponent = p;
            M_opponent_reach_cycle = cycle;
            dlog.addText(Logger::INTERCEPT,
                         "<----- Hear Intercept Opponent  fastest reach step = %d."
                         " opponent %d (%.1f %.1f)",
                         cycle, p->unum(), p->pos().x, p->pos().y);
            return;
        }
    }
}

}  // namespace vorn
