/*
 * Produces one intercept body command per cycle. execute first lets doKickableOpponentCheck press
 * an opponent that controls a ball nearby. When the intercept table predicts no reach within 100
 * cycles, it runs to the ball's resting point. Otherwise getBestIntercept sorts the table's
 * candidates into situation categories and returns one by a fixed priority. execute then turns,
 * lets doWaitTurn replace the dash, refuses a dash that would drain stamina in save-recovery mode,
 * or hands over to doInertiaDash. The only state kept is the two constructor fields; everything
 * else is read from the world model and ServerParam on each call.
 */
#include <vorn/action/body_intercept2009.h>

#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/player_object.h>
#include <vorn/player/self_object.h>
#include <vorn/player/view_mode.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

/// The ball's velocity after n cycles of free roll.
Vector2D
ball_vel_after(const BallObject& ball, const int n)
{
    // Free roll decays the velocity once per cycle, so with a decay of 0.9 and n = 2 the result is
    // 0.81 times the current velocity.
    return ball.vel() * std::pow(ServerParam::i().ballDecay(), n);
}

/// True for a goalie defending a ball last kicked by the other side (or by nobody known).
bool
goalie_defends(const WorldModel& wm)
{
    // Any last-kicker side other than ours counts, so a ball with no known kicker also puts the
    // goalie into defending mode.
    return wm.self().goalie() && wm.lastKickerSide() != wm.ourSide();
}

}  // namespace

Body_Intercept2009::Body_Intercept2009(const bool save_recovery, const Vector2D& face_point)
    : M_save_recovery(save_recovery),
      M_face_point(face_point)
{
}

bool
Body_Intercept2009::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "body_intercept2009: Body_Intercept2009");

    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const SelfObject& self = wm.self();

    // The pressing check runs before any intercept logic; when it registers a move, this cycle's
    // command is spent.
    if (doKickableOpponentCheck(agent)) {
        return true;
    }

    const InterceptTable& table = wm.interceptTable();
    // A reach cycle above 100 is treated as no solution, so the agent runs to where the ball stops
    // rolling.
    if (table.selfReachCycle() > 100) {
        const Vector2D final_point = wm.ball().inertiaFinalPoint();
        agent->debugClient().setTarget(final_point);
        dlog.addText(Logger::INTERCEPT,
                     "body_intercept2009: no solution... Just go to ball end point (%.2f %.2f)",
                     final_point.x, final_point.y);
        agent->debugClient().addMessage("InterceptNoSolution");
        Body_GoToPoint2010(final_point, 2.0, SP.maxDashPower(), -1.0, 100, true, 15.0)
            .execute(agent);
        return true;
    }

    const InterceptInfo best = getBestIntercept(wm, table);
    const int reach = best.reachCycle();
    dlog.addText(Logger::INTERCEPT,
                 "body_intercept2009: solution size=%d. selected reach=%d turn=%d dash=%d"
                 " power=%.1f dir=%.1f",
                 static_cast<int>(table.selfCache().size()), reach, best.turnCycle(),
                 best.dashCycle(), best.dashPower(), best.dashAngle().degree());

    // The meeting point is the ball's free-roll position after the chosen candidate's reach
    // cycles.
    const Vector2D target_point = wm.ball().inertiaPoint(reach);
    agent->debugClient().setTarget(target_point);

    // No dash cycles means turning and drifting alone bring the ball into reach, so only a turn is
    // needed. The default face point for a self y of 20 is (50.5, 15).
    if (best.dashCycle() == 0) {
        dlog.addText(Logger::INTERCEPT,
                     "body_intercept2009: can get the ball only by inertia move. Turn!");
        agent->debugClient().addMessage("InterceptTurnOnly");
        const Vector2D face_point =
            M_face_point.isValid() ? M_face_point : Vector2D(50.5, self.pos().y * 0.75);
        Body_TurnToPoint(face_point, reach).execute(agent);
        return true;
    }

    // The target body angle is taken from the agent's own inertia point at reach. A negative dash
    // power means a backward dash, so 180 degrees is added to make the back face the ball.
    if (best.turnCycle() > 0) {
        const Vector2D my_inertia = self.inertiaPoint(reach);
        AngleDeg target_angle = (target_point - my_inertia).th();
        const bool back_mode = best.dashPower() < 0.0;
        if (back_mode) {
            target_angle += 180.0;
        }
        dlog.addText(Logger::INTERCEPT,
                     "body_intercept2009: turn.first.%s target_body_angle = %.1f",
                     back_mode ? "BackMode" : "", target_angle.degree());
        agent->debugClient().addMessage("InterceptTurn%d(%d/%d)", reach, best.turnCycle(),
                                        best.dashCycle());
        return agent->doTurn(target_angle - self.body());
    }

    dlog.addText(Logger::INTERCEPT,
                 "body_intercept2009: try dash. power=%.1f target_point=(%.2f %.2f)",
                 best.dashPower(), target_point.x, target_point.y);

    // Tried before the stamina check, so a wait turn is chosen even when stamina is low.
    if (doWaitTurn(agent, target_point, best)) {
        return true;
    }

    // Backward dashes are counted at twice their power, so -50 costs 100. If stamina after the
    // dash would fall under recoverDecThr times staminaMax plus 1, the dash is replaced by a zero
    // turn and false is returned. For example, with a threshold of 0.3 and a maximum of 8000, the
    // limit is 2401.
    if (M_save_recovery && !self.staminaModel().capacityIsEmpty()) {
        const double consumption =
            best.dashPower() >= 0.0 ? best.dashPower() : std::fabs(best.dashPower()) * 2.0;
        if (self.stamina() - consumption < SP.recoverDecThr() * SP.staminaMax() + 1.0) {
            dlog.addText(Logger::INTERCEPT,
                         "body_intercept2009: insufficient stamina. stamina=%.1f consumption=%.1f",
                         self.stamina(), consumption);
            agent->debugClient().addMessage("InterceptRecover");
            agent->doTurn(0.0);
            return false;
        }
    }

    return doInertiaDash(agent, target_point, best);
}

bool
Body_Intercept2009::doKickableOpponentCheck(PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    // Acts only when the ball is under 2 m from the agent and some opponent can kick it.
    if (wm.ball().distFromSelf() >= 2.0 || !wm.existKickableOpponent()) {
        return false;
    }

    const PlayerPtrCont& opponents = wm.opponentsFromBall();
    if (opponents.empty()) {
        return false;
    }
    // The first entry of opponentsFromBall is taken as the opponent holding the ball.
    const PlayerObject* opp = opponents.front();

    const Vector2D our_goal = ServerParam::i().ourTeamGoalPos();
    const Vector2D opp_next = opp->pos() + opp->vel();
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    // Next-cycle positions (position plus velocity) are compared by squared distance to our goal.
    // When the opponent is farther away, the agent is goal-side and goes for the opponent's next
    // position.
    if (opp_next.dist2(our_goal) > self_next.dist2(our_goal)) {
        dlog.addText(Logger::INTERCEPT, "body_intercept2009: attack to opponent");
        Body_GoToPoint2010(opp_next, 0.1, ServerParam::i().maxDashPower(), -1.0, 1, true, 15.0)
            .execute(agent);
        return true;
    }
    return false;
}

InterceptInfo
Body_Intercept2009::getBestIntercept(const WorldModel& wm, const InterceptTable& table) const
{
    return getBestIntercept(wm, table.selfCache(), table.teammateReachCycle(),
                            table.opponentReachCycle());
}

InterceptInfo
Body_Intercept2009::getBestIntercept(const WorldModel& wm,
                                     const std::vector<InterceptInfo>& cache,
                                     const int teammate_reach_cycle,
                                     const int opponent_reach_cycle) const
{
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();
    const BallObject& ball = wm.ball();

    // An empty candidate list yields a default-constructed InterceptInfo, which the caller still
    // uses.
    if (cache.empty()) {
        dlog.addText(Logger::INTERCEPT, "body_intercept2009: no intercept candidate");
        return InterceptInfo();
    }

    // Candidates whose ball point lies within 1 m of the pitch edge, or beyond it, are skipped.
    // With a half length of 52.5, the limit on x is 51.5; in keepaway mode the keepaway area is
    // used instead.
    const double max_x = (SP.keepawayMode() ? SP.keepawayLength() * 0.5 : SP.pitchHalfLength())
                         - 1.0;
    const double max_y = (SP.keepawayMode() ? SP.keepawayWidth() * 0.5 : SP.pitchHalfWidth())
                         - 1.0;
    const double penalty_x = SP.ourPenaltyAreaLineX() - 1.0;
    const double penalty_y = SP.penaltyAreaHalfWidth() - 1.0;
    const Vector2D our_goal_pos = SP.ourTeamGoalPos();
    // Fixed reference point; attacker and forward candidates score higher the closer their ball
    // point lies to it.
    const Vector2D attack_point(65.0, 0.0);
    const double speed_max = self.playerType().realSpeedMax() * 0.9;
    const double kickable_area = self.playerType().kickableArea();
    const int t = teammate_reach_cycle;
    const int o = opponent_reach_cycle;
    const bool goalie_mode = goalie_defends(wm);

    // Best candidate so far in each category, with its score. A candidate must beat the starting
    // score, so attacker and forward need a positive score. A goalie catch needs more than -1,
    // which any squared distance satisfies.
    const InterceptInfo* goalie_catch = nullptr;
    double goalie_catch_score = -1.0;
    const InterceptInfo* goalie_rush = nullptr;
    double goalie_rush_score = -10000.0;
    const InterceptInfo* attacker = nullptr;
    double attacker_score = 0.0;
    const InterceptInfo* forward = nullptr;
    double forward_score = 0.0;
    const InterceptInfo* noturn = nullptr;
    const InterceptInfo* nearest = nullptr;
    double nearest_dist2 = 10000.0;

    for (const InterceptInfo& info : cache) {
        // In save-recovery mode only NORMAL-mode candidates are considered.
        if (M_save_recovery && info.mode() != InterceptInfo::NORMAL) {
            continue;
        }

        const int n = info.reachCycle();
        const Vector2D ball_pos = ball.inertiaPoint(n);
        const Vector2D ball_vel = ball_vel_after(ball, n);
        if (ball_pos.absX() > max_x || ball_pos.absY() > max_y) {
            continue;
        }

        // Goalie categories are recorded before the opponent-rate filter below, so a goalie
        // candidate can be kept even when that filter skips it.
        if (goalie_mode) {
            // Catch: the ball point lies inside our penalty box (shrunk by 1 m), the goalie
            // arrives at least 2 cycles before the fastest opponent, and the ball is within half
            // the catchable area without a turn, or is practically at the goalie. The point
            // farthest from our goal scores best.
            if (ball_pos.x < penalty_x && ball_pos.absY() < penalty_y && n < o - 1
                && ((info.turnCycle() == 0 && info.ballDist() < SP.catchableArea() * 0.5)
                    || info.ballDist() < 0.01)) {
                const double score = ball_pos.dist2(our_goal_pos);
                if (score > goalie_catch_score) {
                    goalie_catch = &info;
                    goalie_catch_score = score;
                }
            }
            // Rush: the ball point lies outside the box, and the goalie beats teammates by more
            // than 3 cycles and opponents by more than 5. A closeness test on the kickable area
            // applies, and the largest x wins.
            if (n < t - 3 && n < o - 5 && (ball_pos.x > penalty_x || ball_pos.absY() > penalty_y)
                && ((info.turnCycle() == 0 && info.ballDist() < kickable_area * 0.5)
                    || info.ballDist() < 0.01)) {
                const double score = ball_pos.x;
                if (score > goalie_rush_score) {
                    goalie_rush = &info;
                    goalie_rush_score = score;
                }
            }
        }

        // Attack: the ball runs forward (vx > 0.5) faster than 90% of the agent's top speed, the
        // dash is forward, and the ball point lies short of x = 47. That point must also be beyond
        // x = 35 or the offside line.
        const bool attack = ball_vel.x > 0.5 && ball_vel.r() > speed_max
                            && info.dashPower() >= 0.0 && ball_pos.x < 47.0
                            && (ball_pos.x > 35.0 || ball_pos.x > wm.offsideLineX());
        // Candidates must arrive well before the fastest opponent. With o = 10, attack candidates
        // need n < 9.5 (up to 9) and others n < 7 (up to 6).
        const double rate = attack ? 0.95 : 0.7;
        if (n >= rate * o) {
            continue;
        }

        if (attack) {
            const double d = ball_pos.dist(attack_point);
            // The score is linear closeness to the attack point (zero at 100 m or more) times a
            // bell curve around x = 47. At x = 37 the curve factor is exp(-0.5), about 0.61.
            const double score = ((100.0 - std::min(d, 100.0)) / 100.0)
                                 * std::exp(-std::pow(47.0 - ball_pos.x, 2) / 200.0);
            if (score > attacker_score) {
                attacker = &info;
                attacker_score = score;
            }
        } else if (info.turnCycle() == 0) {
            if (!noturn || n < noturn->reachCycle()) {
                noturn = &info;
            }
        } else if (ball_vel.x <= 0.1 || n >= o - 4 || ball_vel.r() <= 0.6) {
            const double d2 = self.inertiaPoint(n).dist2(ball_pos);
            if (d2 < nearest_dist2) {
                nearest = &info;
                nearest_dist2 = d2;
            }
        } else {
            // The remaining forward-moving balls score by closeness to the attack point. A point
            // 100 m or more away scores 0 and is never picked.
            const double score = 10000.0 - std::min(ball_pos.dist2(attack_point), 10000.0);
            if (score > forward_score) {
                forward = &info;
                forward_score = score;
            }
        }
    }

    // Fixed priority: goalie rush, goalie catch, attacker, forward (possibly replaced by no-turn),
    // fastest, nearest against no-turn, no-turn, chance, and finally fastest.
    if (goalie_rush) {
        dlog.addText(Logger::INTERCEPT,
                     "<--- goalie rush: cycle=%d(t=%d,d=%d) ball_dist=%.3f score=%f",
                     goalie_rush->reachCycle(), goalie_rush->turnCycle(),
                     goalie_rush->dashCycle(), goalie_rush->ballDist(), goalie_rush_score);
        return *goalie_rush;
    }

    if (goalie_catch) {
        dlog.addText(Logger::INTERCEPT,
                     "<--- goalie best: cycle=%d(t=%d,d=%d) ball_dist=%.3f score=%f",
                     goalie_catch->reachCycle(), goalie_catch->turnCycle(),
                     goalie_catch->dashCycle(), goalie_catch->ballDist(), goalie_catch_score);
        return *goalie_catch;
    }

    if (attacker) {
        dlog.addText(Logger::INTERCEPT,
                     "<--- attacker best: cycle=%d(t=%d,d=%d) ball_dist=%.3f score=%f",
                     attacker->reachCycle(), attacker->turnCycle(), attacker->dashCycle(),
                     attacker->ballDist(), attacker_score);
        return *attacker;
    }

    if (forward) {
        // The no-turn candidate replaces forward when its ball still moves forward and either
        // outpaces the agent or is at most 2 cycles slower than forward.
        if (noturn) {
            const Vector2D noturn_ball_vel = ball_vel_after(ball, noturn->reachCycle());
            if (noturn_ball_vel.x > 0.1
                && (noturn_ball_vel.r() > speed_max
                    || noturn->reachCycle() <= forward->reachCycle() + 2)) {
                dlog.addText(Logger::INTERCEPT,
                             "<--- forward and noturn. select noturn: cycle=%d ball_dist=%.3f",
                             noturn->reachCycle(), noturn->ballDist());
                return *noturn;
            }
        }
        dlog.addText(Logger::INTERCEPT,
                     "<--- forward best: cycle=%d(t=%d,d=%d) ball_dist=%.3f score=%f",
                     forward->reachCycle(), forward->turnCycle(), forward->dashCycle(),
                     forward->ballDist(), forward_score);
        return *forward;
    }

    // The first cache entry is taken as the fastest. It is returned unless its ball point lies in
    // front of our goal (x <= -33, |y| <= 20), provided it takes 10 or more cycles or the ball is
    // then slower than 1.2.
    const InterceptInfo& fastest = cache.front();
    {
        const int r = fastest.reachCycle();
        const Vector2D ball_pos = ball.inertiaPoint(r);
        const Vector2D ball_vel = ball_vel_after(ball, r);
        const bool in_front_of_goal = ball_pos.x <= -33.0 && ball_pos.absY() <= 20.0;
        if (!in_front_of_goal && (r >= 10 || ball_vel.r() < 1.2)) {
            dlog.addText(Logger::INTERCEPT, "<--- fastest: cycle=%d(t=%d,d=%d) ball_dist=%.3f",
                         r, fastest.turnCycle(), fastest.dashCycle(), fastest.ballDist());
            return fastest;
        }
    }

    // Without a no-turn rival, nearest wins outright; otherwise the tests below run in order and
    // the first match decides.
    if (nearest) {
        if (!noturn) {
            dlog.addText(Logger::INTERCEPT, "<--- nearest only: cycle=%d ball_dist=%.3f",
                         nearest->reachCycle(), nearest->ballDist());
            return *nearest;
        }

        const int nearest_n = nearest->reachCycle();
        const int noturn_n = noturn->reachCycle();
        const Vector2D nearest_ball_pos = ball.inertiaPoint(nearest_n);
        const Vector2D nearest_ball_vel = ball_vel_after(ball, nearest_n);
        const Vector2D nearest_self_pos = self.inertiaPoint(nearest_n);
        const Vector2D noturn_ball_pos = ball.inertiaPoint(noturn_n);
        const Vector2D noturn_ball_vel = ball_vel_after(ball, noturn_n);
        const Vector2D noturn_self_pos = self.inertiaPoint(noturn_n);

        // No-turn wins when it ends closer to its ball point than nearest does.
        if (noturn_self_pos.dist2(noturn_ball_pos) < nearest_self_pos.dist2(nearest_ball_pos)) {
            dlog.addText(Logger::INTERCEPT, "<--- noturn is nearer: cycle=%d", noturn_n);
            return *noturn;
        }
        // No-turn also wins when it is more than 2 cycles faster.
        if (noturn_n + 2 < nearest_n) {
            dlog.addText(Logger::INTERCEPT, "<--- noturn is faster: cycle=%d", noturn_n);
            return *noturn;
        }
        // A slow ball at the nearest point favours nearest.
        if (nearest_ball_vel.r() < 0.7) {
            dlog.addText(Logger::INTERCEPT, "<--- nearest, slow ball: cycle=%d", nearest_n);
            return *nearest;
        }
        // Nearest wins when its ball lies well inside kickable range and closer than no-turn's.
        // No-turn's ball must also still move fast (squared speed above 1), not strongly forward
        // (vx < 0.5), and meet the agent at a larger x than nearest's.
        if (nearest->ballDist() < kickable_area - 0.4 && nearest->ballDist() < noturn->ballDist()
            && noturn_ball_vel.x < 0.5 && noturn_ball_vel.r2() > 1.0
            && noturn_ball_pos.x > nearest_ball_pos.x) {
            dlog.addText(Logger::INTERCEPT, "<--- nearest, ball comes back: cycle=%d", nearest_n);
            return *nearest;
        }
        // Nearest wins when a ball faster than 0.7 lies within kickable range of the agent's
        // inertia point there.
        if (nearest_ball_vel.r() > 0.7 && nearest_ball_pos.dist(nearest_self_pos) < kickable_area) {
            dlog.addText(Logger::INTERCEPT, "<--- nearest, kickable: cycle=%d", nearest_n);
            return *nearest;
        }
        dlog.addText(Logger::INTERCEPT, "<--- noturn: cycle=%d", noturn_n);
        return *noturn;
    }

    if (noturn) {
        dlog.addText(Logger::INTERCEPT, "<--- noturn only: cycle=%d ball_dist=%.3f",
                     noturn->reachCycle(), noturn->ballDist());
        return *noturn;
    }

    const int r = fastest.reachCycle();
    // Chance: the agent is beyond x = 40, the ball is faster than 1.8 and heads within 100 degrees
    // of +x, and the fastest candidate takes more than 1 cycle. The last candidate in cache order
    // with reach at most r + 3 that still beats the opponent by 2 cycles is chosen.
    if (self.pos().x > 40.0 && ball.vel().r() > 1.8 && ball.vel().th().abs() < 100.0 && r > 1) {
        const InterceptInfo* chance = nullptr;
        for (const InterceptInfo& info : cache) {
            if (info.reachCycle() <= r + 3 && info.reachCycle() < o - 1) {
                chance = &info;
            }
        }
        if (chance) {
            dlog.addText(Logger::INTERCEPT, "<--- chance: cycle=%d(t=%d,d=%d) ball_dist=%.3f",
                         chance->reachCycle(), chance->turnCycle(), chance->dashCycle(),
                         chance->ballDist());
            return *chance;
        }
    }

    dlog.addText(Logger::INTERCEPT, "<--- first: cycle=%d(t=%d,d=%d) ball_dist=%.3f", r,
                 fastest.turnCycle(), fastest.dashCycle(), fastest.ballDist());
    return fastest;
}

InterceptInfo
Body_Intercept2009::getBestIntercept_Test(const WorldModel&, const InterceptTable&) const
{
    return InterceptInfo();
}

bool
Body_Intercept2009::doWaitTurn(PlayerAgent* agent, const Vector2D& target_point,
                               const InterceptInfo& info)
{
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const SelfObject& self = wm.self();
    const BallObject& ball = wm.ball();

    // If the first opponent returned by getFirstPlayer stands within 3 m, waiting is too risky.
    const PlayerObject* opp = WorldModel::getFirstPlayer(wm.opponentsFromSelf(), 5, true);
    if (opp && opp->distFromSelf() < 3.0) {
        dlog.addText(Logger::INTERCEPT,
                     "body_intercept2009: doWaitTurn. exist near opponent, cancel.");
        return false;
    }

    const int reach = info.reachCycle();
    // Waiting is cancelled when an opponent can reach the ball within 4 cycles after the agent or
    // earlier.
    if (reach >= wm.interceptTable().opponentReachCycle() - 4) {
        dlog.addText(Logger::INTERCEPT,
                     "body_intercept2009: doWaitTurn. exist opponent intercepter, cancel.");
        return false;
    }

    const double kickable_area = self.playerType().kickableArea();
    const Vector2D my_point = self.inertiaPoint(reach);
    const double ball_dist = my_point.dist(target_point);
    const double ball_decay = SP.ballDecay();
    // Expected error of the ball position: ballRand times speed times the geometric sum of decay
    // powers over reach cycles. With rand 0.05, speed 2.0, decay 0.5 and reach 2, this gives
    // 0.05*2*0.75/0.5 = 0.15. A decay of exactly 1 would divide by zero.
    const double ball_noise = SP.ballRand() * ball.vel().r() * (1.0 - std::pow(ball_decay, reach))
                              / (1.0 - ball_decay);

    // Adds 0.1 per extra cycle (reach - 1, clamped to 0..4) unless the ball moves within 10
    // degrees of the body line, in either direction.
    const int extra = std::min(std::max(reach - 1, 0), 4);
    const AngleDeg ball_angle = ball.vel().th() - self.body();
    const double extra_buf =
        (ball_angle.abs() < 10.0 || ball_angle.abs() > 170.0) ? 0.0 : extra * 0.1;
    // Example: with kickable area 1.0, reach 3, a ball at 45 degrees and seenPosCount 1, buf = 0.7
    // + 0.2 - 0.1 = 0.8. The target must then lie within 0.8 of the agent's inertia point.
    const double buf = kickable_area - 0.3 + extra_buf - 0.1 * ball.seenPosCount();

    dlog.addText(Logger::INTERCEPT,
                 "body_intercept2009: doWaitTurn. ball_dist=%.3f buf=%.3f extra_buf=%.3f"
                 " ball_noise=%.3f",
                 ball_dist, buf, extra_buf, ball_noise);
    if (ball_dist > buf) {
        return false;
    }

    Vector2D face_point;
    // Beyond 2 cycles, the agent faces perpendicular to the line to the ball, on whichever side
    // has the larger x. Otherwise it uses the configured face point, with (50.5, 0.9 times self y)
    // when that is invalid.
    if (reach > 2) {
        face_point = my_point + (ball.pos() - my_point).rotatedVector(90.0);
        if (face_point.x < my_point.x) {
            face_point = my_point + (ball.pos() - my_point).rotatedVector(-90.0);
        }
    } else {
        face_point = M_face_point;
    }
    if (!face_point.isValid()) {
        face_point.assign(50.5, self.pos().y * 0.9);
    }

    const AngleDeg face_angle = (face_point - my_point).th();
    // Lateral offset of the target in the facing frame. After the turn the ball passes beside the
    // agent, so this offset must stay inside kickable area minus noise minus 0.2.
    const double y_diff = (target_point - my_point).rotatedVector(-face_angle).y;
    if (std::fabs(y_diff) > kickable_area - ball_noise - 0.2) {
        dlog.addText(Logger::INTERCEPT,
                     "body_intercept2009: doWaitTurn. inertia_y_diff %.2f  ball_noise=%.2f",
                     y_diff, ball_noise);
        return false;
    }

    // A one-cycle turn; the ball is expected to roll into reach while the agent stands.
    Body_TurnToPoint(face_point, 1).execute(agent);
    agent->debugClient().addMessage("WaitTurn%d", reach);
    return true;
}

bool
Body_Intercept2009::doInertiaDash(PlayerAgent* agent, const Vector2D& target_point,
                                  const InterceptInfo& info)
{
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const SelfObject& self = wm.self();
    const BallObject& ball = wm.ball();
    const PlayerType& ptype = self.playerType();

    const int reach = info.reachCycle();
    // With one cycle left, the table's dash is issued unchanged.
    if (reach == 1) {
        agent->debugClient().addMessage("Intercept1Dash%.0f|%.0f", info.dashPower(),
                                        info.dashAngle().degree());
        agent->doDash(info.dashPower(), info.dashAngle());
        return true;
    }

    // Target in body coordinates: x ahead of the body, y to the side.
    const Vector2D rel = (target_point - self.pos()).rotatedVector(-self.body());
    double x_diff = rel.x;
    const double y_diff = rel.y;
    const double kickable_area = ptype.kickableArea();
    const double ball_speed = ball_vel_after(ball, reach).r();

    // For a non-defending agent facing within 50 degrees of +x, x_diff is shortened so it stops a
    // little early and lets the ball come. No buffer applies past 7 cycles or with a large lateral
    // offset. A target almost level or behind gets 0.3/0.5, a lateral offset of 0.5 or more gets
    // 0.4 for a slow ball and 0.3 for a fast one, and otherwise the buffer is 0.5 or at most
    // x_diff at reach 2.
    if (!goalie_defends(wm) && self.body().abs() < 50.0) {
        double buf = 0.0;
        if (reach > 7 || std::fabs(y_diff) > kickable_area - 0.25) {
            buf = 0.0;
        } else if (x_diff < 0.3) {
            buf = (reach == 2 ? 0.3 : 0.5);
        } else if (std::fabs(y_diff) >= 0.5) {
            buf = (ball_speed < 1.6 ? 0.4 : 0.3);
        } else {
            buf = (reach == 2 ? std::min(x_diff, 0.5) : 0.5);
        }
        x_diff -= buf;
        dlog.addText(Logger::INTERCEPT,
                     "body_intercept2009: doInertiaDash. slightly back to wait. buf=%.3f",
                     buf);
    }

    double power = info.dashPower();
    const double dash_rate = self.dashRate();
    // Fine dash only for a freshly seen, slow ball, a straight dash (within 5 degrees), and a
    // distance within about one dash plus kickable range.
    if (ball.seenPosCount() <= 2 && ball_speed < kickable_area * 1.5
        && info.dashAngle().abs() < 5.0
        && std::fabs(x_diff) < kickable_area + dash_rate * SP.maxDashPower() * 0.8) {
        const double decay = ptype.playerDecay();
        // The first speed v is chosen so that v(1-d^n)/(1-d) covers x_diff. With d = 0.4, n = 2
        // and x_diff = 1.4, v = 1.4*0.6/0.84 = 1.0, and the agent travels 1.0 + 0.4.
        double first_speed = x_diff * (1.0 - decay) / (1.0 - std::pow(decay, reach));
        first_speed = std::clamp(first_speed, -ptype.playerSpeedMax(), ptype.playerSpeedMax());
        const double current_speed = self.vel().rotatedVector(-self.body()).x;
        const double accel = first_speed - current_speed;
        // The power giving the needed change from the current forward speed, after the dash rate
        // and the direction rate. It is then normalized to legal power and, in save mode, limited
        // by getSafetyDashPower.
        power = accel / dash_rate / SP.dashDirRate(info.dashAngle().degree());
        power = SP.normalizeDashPower(power);
        if (M_save_recovery) {
            power = self.getSafetyDashPower(power);
        }
        agent->debugClient().addMessage("InterceptInertiaDash%d:%.0f|%.0f", reach, power,
                                        info.dashAngle().degree());
        dlog.addText(Logger::INTERCEPT,
                     "body_intercept2009: doInertiaDash. x_diff=%.2f first_speed=%.2f accel=%.2f"
                     " power=%.1f",
                     x_diff, first_speed, accel, power);
    } else {
        agent->debugClient().addMessage("InterceptDash%d:%.0f|%.0f", reach, power,
                                        info.dashAngle().degree());
        dlog.addText(Logger::INTERCEPT,
                     "body_intercept2009: doInertiaDash. normal dash. x_diff=%.2f ",
                     x_diff);
    }

    // Past 3 cycles, when almost no movement is needed, a turn is spent keeping the ball in view
    // instead. The face point is kept if the ball's next position lies within normal view width
    // plus neck range, less 10 degrees. Otherwise the agent faces sideways towards the ball (y =
    // 50 or -50) or at the ball itself.
    if (reach > 3 && (std::fabs(x_diff) < 0.5 || std::fabs(power) < 5.0)) {
        agent->debugClient().addMessage("LookBall");
        const Vector2D my_point = self.inertiaPoint(reach);
        Vector2D face_point =
            M_face_point.isValid() ? M_face_point : Vector2D(50.5, self.pos().y * 0.75);
        const AngleDeg face_angle = (face_point - my_point).th();
        const Vector2D next_ball = ball.pos() + ball.vel();
        const AngleDeg ball_angle = (next_ball - my_point).th();
        const double see_limit = ViewWidth::width(ViewWidth::NORMAL) + SP.maxNeckAngle() - 10.0;
        if ((ball_angle - face_angle).abs() <= see_limit) {
            dlog.addText(Logger::INTERCEPT,
                         "body_intercept2009: can check ball without turn face to (%.1f %.1f)",
                         face_point.x, face_point.y);
        } else {
            if (next_ball.y > my_point.y + 1.0) {
                face_point.assign(my_point.x, 50.0);
            } else if (next_ball.y < my_point.y - 1.0) {
                face_point.assign(my_point.x, -50.0);
            } else {
                face_point = next_ball;
            }
            dlog.addText(Logger::INTERCEPT,
                         "body_intercept2009: check ball with turn. face to (%.1f %.1f)",
                         face_point.x, face_point.y);
        }
        Body_TurnToPoint(face_point, 1).execute(agent);
        return true;
    }

    // Dashes in the table's direction with the power chosen above, which is the table's own power
    // unless the fine-dash branch recalculated it.
    agent->doDash(power, info.dashAngle());
    return true;
}

}  // namespace vorn
