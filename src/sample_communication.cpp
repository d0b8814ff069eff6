/*
 * Decides what this player says each cycle and which teammate it listens to. execute first picks a
 * speaker by rotating over uniform numbers with the game time, may report recovery outside
 * play-on, then calls sayBallAndPlayers, sayStamina and attentiontoSomeone in that order.
 * sayBallAndPlayers scores the ball and all 22 players by how long ago they were heard and how
 * near they are to where the ball will be reached. It then packs the best ones into the largest
 * message that fits the room left in the say buffer. M_teammate_send_time and
 * M_opponent_send_time, indexed by uniform number, record when each player was last reported. The
 * other say helpers each check the room and their own conditions before queuing one message and
 * updating those times.
 */
#include <src/sample_communication.h>

#include <src/strategy.h>

#include <vorn/common/audio_memory.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/goalie_message.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/offside_line_message.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/player_message.h>
#include <vorn/player/say_message.h>
#include <vorn/player/self_message.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

using vorn::AbstractPlayerObject;
using vorn::GameMode;
using vorn::GameTime;
using vorn::Logger;
using vorn::PlayerObject;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::WorldModel;
using vorn::dlog;

namespace {

// The sentinel lies far below the IllegalChecker cut of 0.1, so an entry given it is always
// removed before sorting.
constexpr double NO_SCORE = -65535.0;

/// One object that may be reported: 0 the ball, 1..11 a teammate, 12..22 an opponent
/// (uniform number + 11).
struct ObjectScore {
    // The block number is 0 for the ball, 1..11 for a teammate and 12..22 for an opponent; -1
    // means unset.
    int number = -1;
    // Only score_player fills player. Every player entry that survives the cut has it set, while
    // the ball entry keeps null.
    const AbstractPlayerObject* player = nullptr;
    double score = NO_SCORE;

    ObjectScore() = default;
    // sayBallAndPlayers builds all 23 entries through this constructor with score 1000, meaning
    // never heard.
    ObjectScore(const int n, const double s)
        : number(n),
          score(s)
    {}

    /// Higher score first.
    struct Compare {
        bool operator()(const ObjectScore& lhs, const ObjectScore& rhs) const
        {
            // The comparison is strictly greater-than, and it is used with stable_sort, so equal
            // scores keep block-number order: ball, then teammates, then opponents.
            return lhs.score > rhs.score;
        }
    };

    /// Scores too low to report.
    struct IllegalChecker {
        // A score of 0 means the object was heard this very cycle. Such entries, and those scaled
        // down to 0.1 or less, are not reported.
        bool operator()(const ObjectScore& val) const { return val.score <= 0.1; }
    };
};

struct AbstractPlayerSelfDistCmp {
    bool operator()(const AbstractPlayerObject* lhs, const AbstractPlayerObject* rhs) const
    {
        // This orders candidates nearest to this player first for sayPlayers outside an opponent
        // attack.
        return lhs->distFromSelf() < rhs->distFromSelf();
    }
};

struct AbstractPlayerXCmp {
    bool operator()(const AbstractPlayerObject* lhs, const AbstractPlayerObject* rhs) const
    {
        // This orders candidates deepest towards our goal (smallest x) first for sayPlayers during
        // an opponent attack.
        return lhs->pos().x < rhs->pos().x;
    }
};

bool
known_unum(const int unum)
{
    // Only 1..11 are valid uniform numbers. -1 and other unknown values fail, which guards every
    // array index below.
    return 1 <= unum && unum <= 11;
}

double
distance_rate(const double d, const double s)
{
    // The weight is a Gaussian with width s. With s = 30, d = 0 gives 1, d = 30 gives exp(-0.5),
    // about 0.61, and d = 60 gives about 0.14.
    return std::exp(-(d * d) / (2.0 * s * s));
}

double
distance_from_ball(const AbstractPlayerObject& player, const Vector2D& point, const double x_rate,
                   const double y_rate)
{
    // The axes are scaled separately. With y_rate 0.5, a player 20 m to the side counts as 10 m,
    // so lateral distance matters less.
    const double dx = (player.pos().x - point.x) * x_rate;
    const double dy = (player.pos().y - point.y) * y_rate;
    return std::sqrt(dx * dx + dy * dy);
}

/// The room left in this cycle's say message.
int
say_room(const vorn::PlayerAgent* agent)
{
    // The remaining bytes are the server's message size minus what is already queued. Every say
    // helper compares this with a message's slength before adding.
    return ServerParam::i().playerSayMsgSize() - agent->effector().getSayMessageLength();
}

/// True when the ball's velocity differs enough from the previous estimate.
bool
velocity_changed(const Vector2D& cur, const Vector2D& prev)
{
    const double cur_speed = cur.r();
    const double prev_speed = prev.r();
    // Any speed gain above 0.1 counts as a change, for example 0.8 to 0.95.
    if (cur_speed > prev_speed + 0.1) {
        return true;
    }
    // For a ball moving faster than 0.5, dropping below half of one cycle's decay means something
    // stopped it.
    if (prev_speed > 0.5 && cur_speed < prev_speed * ServerParam::i().ballDecay() * 0.5) {
        return true;
    }
    // A turn of the velocity direction by more than 20 degrees counts as a change, but only for a
    // ball faster than 0.5, where the angle is meaningful.
    if (prev_speed > 0.5 && (cur.th() - prev.th()).abs() > 20.0) {
        return true;
    }
    return false;
}

/// The first and second teammate from the ball that are no ghosts with posCount <= 9.
std::pair<const PlayerObject*, const PlayerObject*>
nearest_teammates_to_ball(const WorldModel& wm)
{
    // Teammates are taken in the order of teammatesFromBall, skipping ghosts and positions older
    // than 9 cycles. The result is null, null when none qualify.
    const PlayerObject* first = nullptr;
    for (const PlayerObject* p : wm.teammatesFromBall()) {
        if (p->isGhost() || p->posCount() > 9) {
            continue;
        }
        if (!first) {
            first = p;
        } else {
            return { first, p };
        }
    }
    return { first, nullptr };
}

/// An opponent goalie position kept inside the box the goalie block can carry.
Vector2D
clamp_goalie_pos(const Vector2D& pos)
{
    // For example, (55, 25) becomes (52.9, 19.9) and (30, -5) becomes (37, -5).
    return Vector2D(std::clamp(pos.x, 37.0, 52.9), std::clamp(pos.y, -19.9, 19.9));
}

/// The block number of a player: the uniform number for a teammate, + 11 for an opponent.
int
block_number(const WorldModel& wm, const AbstractPlayerObject& p)
{
    // Opponents are shifted by 11 to share one 1..22 numbering with teammates.
    return p.side() == wm.ourSide() ? p.unum() : p.unum() + 11;
}

}  // namespace

// -1 means no current sender. Send times start at cycle 0, so every player counts as long unsent.
SampleCommunication::SampleCommunication()
    : M_current_sender_unum(-1)
{
    M_teammate_send_time.fill(GameTime(0, 0));
    M_opponent_send_time.fill(GameTime(0, 0));
}

SampleCommunication::~SampleCommunication() = default;

bool
SampleCommunication::execute(vorn::PlayerAgent* agent)
{
    // With communication disabled nothing is queued, and false is returned.
    if (!agent->config().useCommunication()) {
        return false;
    }

    // The sender must be decided first, because the recovery check and attentiontoSomeone read it.
    updateCurrentSender(agent);

    const WorldModel& wm = agent->world();
    const GameMode& mode = wm.gameMode();
    const bool penalty = mode.isPenaltyKickMode();

    bool said = false;
    // Recovery is reported only in stoppages outside penalties, only by the current sender, and
    // only once it falls more than 0.002 below its initial value.
    if (mode.type() != GameMode::PlayOn && !penalty
        && currentSenderUnum() == wm.self().unum()
        && wm.self().recovery() < ServerParam::i().recoverInit() - 0.002) {
        said = sayRecovery(agent);
    }

    // In these modes nothing else is said, and the result tells whether recovery was queued.
    if (mode.type() == GameMode::BeforeKickOff || mode.type() == GameMode::AfterGoal_ || penalty) {
        return said;
    }

    // The order matters. sayBallAndPlayers may open the message, sayStamina only appends to a
    // message already queued, and attention is set last.
    sayBallAndPlayers(agent);
    sayStamina(agent);
    attentiontoSomeone(agent);
    // true is returned even when nothing was queued.
    return true;
}

void
SampleCommunication::updateCurrentSender(const vorn::PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();

    // A player that has already queued something this cycle takes the turn itself.
    if (agent->effector().getSayMessageLength() > 0) {
        M_current_sender_unum = wm.self().unum();
        return;
    }

    M_current_sender_unum = -1;

    // When the world model does not know our goalie, the number configured in Strategy is used.
    int goalie_unum = wm.ourGoalieUnum();
    if (goalie_unum == -1) {
        goalie_unum = Strategy::i().goalieUnum();
    }
    // The speakers take turns over the numbers 1 to 11, the goalie left out in play-on with
    // the ball ahead of x = -10.
    const bool skip_goalie = known_unum(goalie_unum) && wm.gameMode().type() == GameMode::PlayOn
                             && wm.ball().pos().x >= -10.0;
    const unsigned long count = skip_goalie ? 10 : 11;

    const GameTime& t = wm.time();
    // Stopped time is added so the turn keeps rotating while the cycle counter is frozen in
    // stoppages.
    const unsigned long v = static_cast<unsigned long>(t.stopped() > 0 ? t.cycle() + t.stopped()
                                                                       : t.cycle());
    // For example, cycle 105 with goalie 1 skipped gives 105 % 10 + 1 = 6, shifted to 7, so
    // numbers 2..11 rotate. Without skipping, 105 % 11 + 1 = 7.
    int unum = static_cast<int>(v % count) + 1;
    if (skip_goalie && unum >= goalie_unum) {
        ++unum;
    }
    M_current_sender_unum = unum;
    dlog.addText(Logger::COMMUNICATION, "sample_communication: current sender %d",
                 M_current_sender_unum);
}

void
SampleCommunication::updatePlayerSendTime(const WorldModel& wm, const vorn::SideID side,
                                          const int unum)
{
    // An out-of-range number is reported on stderr and ignored, which keeps the array index in
    // bounds.
    if (!known_unum(unum)) {
        std::cerr << "sample_communication" << ':' << __LINE__ << ": Illegal player number. "
                  << unum << std::endl;
        return;
    }
    // The side chooses the array, and the entry is stamped with the current game time.
    if (side == wm.ourSide()) {
        M_teammate_send_time[unum] = wm.time();
    } else {
        M_opponent_send_time[unum] = wm.time();
    }
}

GameTime
SampleCommunication::teammateSendTime(const int unum) const
{
    // Unknown numbers read as GameTime(0, 0), the same as never sent.
    return known_unum(unum) ? M_teammate_send_time[unum] : GameTime(0, 0);
}

GameTime
SampleCommunication::opponentSendTime(const int unum) const
{
    return known_unum(unum) ? M_opponent_send_time[unum] : GameTime(0, 0);
}

bool
SampleCommunication::shouldSayBall(const vorn::PlayerAgent* agent) const
{
    const WorldModel& wm = agent->world();
    const vorn::BallObject& ball = wm.ball();
    const vorn::ActionEffector& effector = agent->effector();

    // Only a ball seen this cycle, with its velocity seen within 2 cycles, is worth reporting.
    if (ball.seenPosCount() > 0 || ball.seenVelCount() > 2) {
        return false;
    }
    // Outside play-on the ball is reported only when the queued kick will move it at 0.5 or
    // faster.
    if (wm.gameMode().type() != GameMode::PlayOn && effector.queuedNextBallVel().r() < 0.5) {
        return false;
    }
    // A teammate holding the ball is left to report it.
    if (wm.existKickableTeammate()) {
        return false;
    }

    const Vector2D& cur = ball.vel();
    const vorn::BallObject::State* prev_state = ball.getState(1);
    // Without a previous state there is nothing to compare, so no change is assumed.
    const bool changed = prev_state && velocity_changed(cur, prev_state->vel_);

    // The velocity changed after an opponent's kick, and no opponent still holds the ball.
    if (changed && wm.lastKickerSide() != wm.ourSide() && !wm.existKickableOpponent()) {
        dlog.addText(Logger::COMMUNICATION, "sample_communication: say ball, opponent kicked");
        return true;
    }

    if (wm.self().isKickable()) {
        // A slow ball that stays at our feet after the queued action needs no report.
        if (effector.queuedNextBallKickable() && cur.r() < 1.0) {
            return false;
        }
        // When kickable, this player speaks only for a changed ball that the queued kick sends off
        // faster than 1.0.
        return changed && effector.queuedNextBallVel().r() > 1.0;
    }

    const PlayerObject* nearest = nearest_teammates_to_ball(wm).first;
    const vorn::InterceptTable& table = wm.interceptTable();
    const int mate_min = std::min(table.selfReachCycle(), table.teammateReachCycle());
    const int opp_min = table.opponentReachCycle();

    // The nearest seen teammate is not at least 3 m closer to the ball than this player. For
    // example, self 10 m and teammate 8 m gives 8 > 7, so this player is treated as near.
    if (!nearest || nearest->distFromBall() > ball.distFromSelf() - 3.0) {
        if (changed || (opp_min <= 1 && cur.r() > 1.0)) {
            return true;
        }
    }

    // A teammate 1–6 m from the ball, with this player within 20 m, is reported when opponents can
    // contest it (our side at most one cycle sooner) or the ball changed.
    if (nearest && ball.distFromSelf() < 20.0 && nearest->distFromBall() > 1.0
        && nearest->distFromBall() < 6.0 && (mate_min + 1 >= opp_min || changed)) {
        return true;
    }
    return false;
}

bool
SampleCommunication::shouldSayOpponentGoalie(const vorn::PlayerAgent* agent) const
{
    const WorldModel& wm = agent->world();
    const PlayerObject* goalie = wm.getOpponentGoalie();
    if (!goalie) {
        return false;
    }
    // The goalie must have position, body and number all seen this cycle, be within 25 m, and
    // stand inside x 37–52.5 with |y| < 20.
    if (goalie->seenPosCount() != 0 || goalie->bodyCount() != 0 || !known_unum(goalie->unum())
        || goalie->unumCount() != 0 || goalie->distFromSelf() >= 25.0
        || goalie->pos().x <= 37.0 || goalie->pos().x >= 52.5 || goalie->pos().absY() >= 20.0) {
        return false;
    }
    const Vector2D goal_center(ServerParam::i().pitchHalfLength(), 0.0);
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // The ball's next position must be within 18 m of the centre of their goal, compared with
    // squared distances.
    return ball_next.dist2(goal_center) < 18.0 * 18.0;
}

bool
SampleCommunication::sayBallAndPlayers(vorn::PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    const vorn::BallObject& ball = wm.ball();
    const vorn::ActionEffector& effector = agent->effector();
    const long current = wm.time().cycle();

    const bool say_ball = shouldSayBall(agent);
    const bool say_goalie = shouldSayOpponentGoalie(agent);

    // Nothing is said unless the ball or goalie needs reporting, this player holds the turn, or a
    // message is already queued to append to.
    if (!say_ball && !say_goalie && currentSenderUnum() != wm.self().unum()
        && effector.getSayMessageLength() == 0) {
        return false;
    }

    const int room = say_room(agent);

    //
    // scores
    //
    std::vector<ObjectScore> objects;
    // Each of the 23 entries sits at its block number, and it starts at 1000 as never heard.
    objects.reserve(23);
    for (int i = 0; i < 23; ++i) {
        objects.emplace_back(i, 1000.0);
    }

    const vorn::AudioMemory& audio = wm.audioMemory();
    if (audio.ballTime().cycle() >= 0) {
        // The score becomes the number of cycles since the ball was last heard. For example, heard
        // at 95 and now 100 gives 5, low priority.
        objects[0].score = static_cast<double>(current - audio.ballTime().cycle());
    }
    for (const auto& heard : audio.playerRecord()) {
        const int n = heard.second.unum_;
        if (1 <= n && n <= 22) {
            // Heard player records use the 1..22 block numbering and are aged the same way.
            objects[n].score = static_cast<double>(current - heard.first.cycle());
        }
    }
    // A more recent goalie hearing lowers their goalie's entry further.
    if (known_unum(wm.theirGoalieUnum()) && audio.goalieTime().cycle() >= 0) {
        ObjectScore& goalie = objects[wm.theirGoalieUnum() + 11];
        goalie.score = std::min(goalie.score,
                                static_cast<double>(current - audio.goalieTime().cycle()));
    }

    // the ball
    if (wm.self().isKickable()) {
        // If the queued kick leaves the ball at our feet, it is not reported; otherwise it gets
        // top priority.
        objects[0].score = effector.queuedNextBallKickable() ? NO_SCORE : 1000.0;
    } else if (ball.seenPosCount() > 0 || ball.seenVelCount() > 1 || wm.existKickableTeammate()) {
        objects[0].score = NO_SCORE;
    } else if (say_ball) {
        objects[0].score = 1000.0;
    } else if (objects[0].score > 0.0) {
        // A ball heard before jumps to the top when its velocity changed against the first stored
        // state, and is halved otherwise.
        if (velocity_changed(ball.vel(), ball.stateRecord().front().vel_)) {
            objects[0].score = 1000.0;
        } else {
            objects[0].score *= 0.5;
        }
    }

    // the players, by their distance from where the ball will be reached
    const vorn::InterceptTable& table = wm.interceptTable();
    // The reference point is where the ball will be when anyone first reaches it.
    const int reach = std::min({ table.selfReachCycle(), table.teammateReachCycle(),
                                 table.opponentReachCycle() });
    const Vector2D reach_point = ball.inertiaPoint(reach);
    const auto score_player = [&](ObjectScore& entry, const AbstractPlayerObject* p) {
        // A missing player, or one whose number is older than 1 cycle, is dropped.
        if (!p || p->unumCount() > 1) {
            entry.score = NO_SCORE;
            return;
        }
        // For example, a player 30 m from the reach point along x scales 1000 to about 607. A
        // number one cycle old then multiplies by a further 0.3.
        entry.score *= distance_rate(distance_from_ball(*p, reach_point, 1.0, 0.5), 30.0);
        entry.score *= std::pow(0.3, p->unumCount());
        entry.player = p;
    };
    for (int unum = 1; unum <= 11; ++unum) {
        score_player(objects[unum],
                     unum == wm.self().unum() ? &wm.self() : wm.ourPlayer(unum));
        score_player(objects[unum + 11], wm.theirPlayer(unum));
    }

    // Dropped entries are removed first, so that only reportable objects are ranked.
    objects.erase(std::remove_if(objects.begin(), objects.end(), ObjectScore::IllegalChecker()),
                  objects.end());
    std::stable_sort(objects.begin(), objects.end(), ObjectScore::Compare());

    for (const ObjectScore& o : objects) {
        dlog.addText(Logger::COMMUNICATION, "sample_communication: score %d %.3f", o.number,
                     o.score);
    }

    //
    // what to report
    //
    std::vector<ObjectScore> send_players;
    send_players.reserve(3);
    bool ball_wanted = false;
    bool ball_with_player = false;
    // For example, ball then player A sets ball_with_player with A. Player A then ball also pairs
    // them. A, B, ball, C pairs the ball with A. Three players ahead of the ball leave the ball
    // out.
    for (const ObjectScore& o : objects) {
        if (o.number == 0) {
            ball_wanted = true;
            if (send_players.size() == 1) {
                ball_with_player = true;
                break;
            }
        } else {
            send_players.push_back(o);
            if (ball_wanted) {
                ball_with_player = true;
                break;
            }
            if (send_players.size() >= 3) {
                break;
            }
        }
    }
    // A ball that shouldSayBall required is wanted even when it ranked low.
    if (say_ball) {
        ball_wanted = true;
    }

    const Vector2D ball_pos = effector.queuedNextBallPos();
    Vector2D ball_vel = effector.queuedNextBallVel();
    // A ball held by anyone, or staying at our feet, is reported as still.
    if ((wm.self().isKickable() && effector.queuedNextBallKickable())
        || wm.existKickableOpponent() || wm.existKickableTeammate()) {
        ball_vel.assign(0.0, 0.0);
    }

    const auto player_side = [&](const ObjectScore& o) {
        return o.number <= 11 ? wm.ourSide() : wm.theirSide();
    };
    const auto is_self = [&](const ObjectScore& o) {
        // an opponent of the own uniform number is not this player
        return o.number == wm.self().unum();
    };
    // o.player is non-null for every entry in send_players, because score_player set it for each
    // surviving player entry.
    const auto next_pos = [](const ObjectScore& o) { return o.player->pos() + o.player->vel(); };
    const auto say_ball_and_self = [&]() {
        agent->addSayMessage(new vorn::BallPlayerMessage(ball_pos, ball_vel, wm.self().unum(),
                                                         effector.queuedNextMyPos(),
                                                         effector.queuedNextMyBody()));
    };

    // the ball, with this player itself when there is room
    if (ball_wanted && !ball_with_player && room >= vorn::BallMessage::slength()) {
        if (room >= vorn::BallPlayerMessage::slength()) {
            say_ball_and_self();
            updatePlayerSendTime(wm, wm.ourSide(), wm.self().unum());
            dlog.addText(Logger::COMMUNICATION, "sample_communication: say ball and self");
        } else {
            agent->addSayMessage(new vorn::BallMessage(ball_pos, ball_vel));
            dlog.addText(Logger::COMMUNICATION, "sample_communication: say ball");
        }
        return true;
    }

    // the ball with the opponent goalie
    if (ball_with_player && say_goalie && room >= vorn::BallGoalieMessage::slength()) {
        const PlayerObject* goalie = wm.getOpponentGoalie();
        agent->addSayMessage(new vorn::BallGoalieMessage(ball_pos, ball_vel,
                                                         goalie->pos() + goalie->vel(),
                                                         goalie->body()));
        updatePlayerSendTime(wm, goalie->side(), goalie->unum());
        dlog.addText(Logger::COMMUNICATION, "sample_communication: say ball and goalie");
        return true;
    }

    // the ball with the first listed player
    if (ball_with_player && room >= vorn::BallPlayerMessage::slength()) {
        // ball_with_player is set only after a player was pushed, so front exists.
        const ObjectScore& p = send_players.front();
        if (is_self(p)) {
            say_ball_and_self();
        } else {
            agent->addSayMessage(new vorn::BallPlayerMessage(ball_pos, ball_vel, p.number,
                                                             next_pos(p), p.player->body()));
        }
        updatePlayerSendTime(wm, player_side(p), p.player->unum());
        dlog.addText(Logger::COMMUNICATION, "sample_communication: say ball and player %d",
                     p.number);
        return true;
    }

    // the opponent goalie near the ball
    const PlayerObject* goalie = wm.getOpponentGoalie();
    // Without the ball, a goalie near a ball in their box area is reported when seen now, within
    // 25 m, and inside x > 37 with |y| < 20.
    if (ball.pos().x > 34.0 && ball.pos().absY() < 20.0 && goalie && goalie->seenPosCount() == 0
        && goalie->bodyCount() == 0 && goalie->pos().x > 37.0 && goalie->pos().absY() < 20.0
        && known_unum(goalie->unum()) && goalie->distFromSelf() < 25.0) {
        const Vector2D goalie_pos = clamp_goalie_pos(goalie->pos() + goalie->vel());
        if (room >= vorn::GoalieAndPlayerMessage::slength()) {
            const ObjectScore* other = nullptr;
            // The first listed player that is not this goalie is chosen to fill the second slot.
            for (const ObjectScore& p : send_players) {
                if (p.player->unum() != goalie->unum() || p.player->side() != goalie->side()) {
                    other = &p;
                    break;
                }
            }
            if (other) {
                agent->addSayMessage(new vorn::GoalieAndPlayerMessage(
                    goalie->unum(), goalie_pos, goalie->body(), other->number, next_pos(*other)));
                updatePlayerSendTime(wm, goalie->side(), goalie->unum());
                updatePlayerSendTime(wm, player_side(*other), other->player->unum());
                dlog.addText(Logger::COMMUNICATION,
                             "sample_communication: say goalie and player %d", other->number);
                return true;
            }
        }
        if (room >= vorn::GoalieMessage::slength()) {
            agent->addSayMessage(
                new vorn::GoalieMessage(goalie->unum(), goalie_pos, goalie->body()));
            updatePlayerSendTime(wm, goalie->side(), goalie->unum());
            dlog.addText(Logger::COMMUNICATION, "sample_communication: say goalie");
            return true;
        }
    }

    // The largest message that fits is chosen: three players, then two, then a goalie, then one.
    if (send_players.size() >= 3 && room >= vorn::ThreePlayerMessage::slength()) {
        const ObjectScore& p0 = send_players[0];
        const ObjectScore& p1 = send_players[1];
        const ObjectScore& p2 = send_players[2];
        agent->addSayMessage(new vorn::ThreePlayerMessage(p0.number, next_pos(p0), p1.number,
                                                          next_pos(p1), p2.number, next_pos(p2)));
        for (const ObjectScore& p : { p0, p1, p2 }) {
            updatePlayerSendTime(wm, player_side(p), p.player->unum());
        }
        dlog.addText(Logger::COMMUNICATION, "sample_communication: say three players %d %d %d",
                     p0.number, p1.number, p2.number);
        return true;
    }

    if (send_players.size() >= 2 && room >= vorn::TwoPlayerMessage::slength()) {
        const ObjectScore& p0 = send_players[0];
        const ObjectScore& p1 = send_players[1];
        agent->addSayMessage(
            new vorn::TwoPlayerMessage(p0.number, next_pos(p0), p1.number, next_pos(p1)));
        updatePlayerSendTime(wm, player_side(p0), p0.player->unum());
        updatePlayerSendTime(wm, player_side(p1), p1.player->unum());
        dlog.addText(Logger::COMMUNICATION, "sample_communication: say two players %d %d",
                     p0.number, p1.number);
        return true;
    }

    if (!send_players.empty() && room >= vorn::GoalieMessage::slength()) {
        const ObjectScore& p = send_players.front();
        // A lone top player who is their goalie in the box is sent as a goalie message, carrying
        // its body, instead.
        if (p.player->side() == wm.theirSide() && p.player->goalie() && p.player->pos().x > 37.0
            && p.player->pos().absY() < 20.0 && p.player->distFromSelf() < 25.0) {
            agent->addSayMessage(new vorn::GoalieMessage(
                p.player->unum(), clamp_goalie_pos(p.player->pos() + p.player->vel()),
                p.player->body()));
            updatePlayerSendTime(wm, p.player->side(), p.player->unum());
            dlog.addText(Logger::COMMUNICATION, "sample_communication: say goalie %d", p.number);
            return true;
        }
    }

    if (!send_players.empty() && room >= vorn::OnePlayerMessage::slength()) {
        const ObjectScore& p = send_players.front();
        agent->addSayMessage(new vorn::OnePlayerMessage(p.number, next_pos(p)));
        updatePlayerSendTime(wm, player_side(p), p.player->unum());
        dlog.addText(Logger::COMMUNICATION, "sample_communication: say one player %d", p.number);
        return true;
    }

    // Nothing fitted the remaining room.
    return false;
}

bool
SampleCommunication::sayStamina(vorn::PlayerAgent* agent)
{
    // Stamina only rides along with a message already queued; it never opens a say by itself.
    if (agent->effector().getSayMessageLength() == 0
        || say_room(agent) < vorn::StaminaMessage::slength()) {
        return false;
    }
    agent->addSayMessage(new vorn::StaminaMessage(agent->world().self().stamina()));
    dlog.addText(Logger::COMMUNICATION, "sample_communication: say stamina");
    return true;
}

bool
SampleCommunication::sayRecovery(vorn::PlayerAgent* agent)
{
    // Recovery fits only if its slength is within the remaining room.
    if (say_room(agent) < vorn::RecoveryMessage::slength()) {
        return false;
    }
    agent->addSayMessage(new vorn::RecoveryMessage(agent->world().self().recovery()));
    dlog.addText(Logger::COMMUNICATION, "sample_communication: say recovery");
    return true;
}

void
SampleCommunication::attentiontoSomeone(vorn::PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();
    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();
    const Vector2D next_self_pos = agent->effector().queuedNextSelfPos();

    // Logs the choice, sets the attention target on our side and tags the debug output.
    const auto attend = [&](const int unum, const char* tag) {
        dlog.addText(Logger::COMMUNICATION, "sample_communication: attention to %d (%s)", unum,
                     tag);
        agent->doAttentionto(wm.ourSide(), unum);
        agent->debugClient().addMessage("%s%d", tag, unum);
    };
    const bool other_sender
        = currentSenderUnum() != -1 && currentSenderUnum() != self.unum();

    // Near the offside line and able to reach the ball within 3 cycles, this player listens to the
    // sender or picks a receiver ahead.
    if (self.pos().x > wm.offsideLineX() - 15.0 && self_min <= 3) {
        if (other_sender) {
            attend(currentSenderUnum(), "AttCurSender");
            return;
        }

        const AbstractPlayerObject* target = nullptr;
        double max_value = -10000000.0;
        for (const PlayerObject* p : wm.teammatesFromSelf()) {
            // Goalies, unknown numbers and teammates more than 1 m beyond the offside line are
            // skipped.
            if (p->goalie() || !known_unum(p->unum()) || p->pos().x > wm.offsideLineX() + 1.0) {
                continue;
            }
            // The loop uses break, so it treats the list as ordered by distance and stops at the
            // first teammate beyond 20 m.
            if (p->distFromSelf() > 20.0) {
                break;
            }
            const Vector2D rel = p->pos() + p->vel() - next_self_pos;
            // Forward distance is weighted by lateral closeness. For example, 10 m ahead and 20 m
            // aside gives 0.5 * 10 = 5, while 8 m ahead in line gives 8 and wins.
            const double value = (1.0 - std::fabs(rel.y) / 40.0) * rel.x;
            if (value > max_value) {
                max_value = value;
                target = p;
            }
        }
        if (target) {
            attend(target->unum(), "AttFrontMate");
        } else if (self.attentiontoUnum() > 0) {
            dlog.addText(Logger::COMMUNICATION, "sample_communication: attention off (front)");
            agent->doAttentiontoOff();
            agent->debugClient().addMessage("AttOffBOwner");
        }
        return;
    }

    const PlayerObject* fastest = table.fastestTeammate();
    // This listens to the teammate who reaches the ball within 1 cycle, before this player, no
    // later than an opponent plus one, and within 35 m of where this player will be.
    if (fastest && known_unum(fastest->unum()) && mate_min <= 1 && mate_min < self_min
        && opp_min + 1 >= mate_min
        && wm.ball().inertiaPoint(mate_min).dist2(next_self_pos) < 35.0 * 35.0) {
        attend(fastest->unum(), "AttBallOwner");
        return;
    }

    // The teammate nearest the ball, with a position at most 5 cycles old, is listened to in three
    // situations below.
    const PlayerObject* nearest = wm.getTeammateNearestToBall(5, true);
    if (nearest && known_unum(nearest->unum())) {
        if (opp_min <= 3 && opp_min <= mate_min && opp_min <= self_min
            && nearest->distFromSelf() < 45.0 && nearest->distFromBall() < 20.0) {
            attend(nearest->unum(), "AttBallNearest(1)");
            return;
        }
        if (wm.ball().posCount() > 2 && nearest->distFromBall() < 20.0) {
            attend(nearest->unum(), "AttBallNearest(2)");
            return;
        }
        if (nearest->distFromSelf() < 45.0 && nearest->distFromBall() < 3.5) {
            attend(nearest->unum(), "AttBallNearest(3)");
            return;
        }
    }

    // Otherwise this player listens to another speaker, or turns attention off.
    if (other_sender) {
        attend(currentSenderUnum(), "AttCurSender");
        return;
    }

    dlog.addText(Logger::COMMUNICATION, "sample_communication: attention off");
    agent->doAttentiontoOff();
    agent->debugClient().addMessage("AttOff");
}

bool
SampleCommunication::sayBall(vorn::PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    const vorn::BallObject& ball = wm.ball();
    const vorn::ActionEffector& effector = agent->effector();
    const int room = say_room(agent);

    // Nothing is said without room, without a ball seen now with fresh velocity, for a slow
    // set-play ball (speed under 0.5 via the squared value 0.25), or when a teammate holds the
    // ball.
    if (room < vorn::BallMessage::slength() || ball.seenPosCount() > 0 || ball.seenVelCount() > 1
        || (wm.gameMode().type() != GameMode::PlayOn && effector.queuedNextBallVel().r2() < 0.25)
        || wm.existKickableTeammate()) {
        return false;
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();
    const auto nearest = nearest_teammates_to_ball(wm);
    const PlayerObject* first = nearest.first;
    const PlayerObject* second = nearest.second;
    const double self_dist = ball.distFromSelf();

    // The ball is sent if this player holds it, is not clearly farther than the nearest teammate,
    // sees that teammate contesting 1–6 m away, or sees the nearest beyond visible distance with
    // the second not 5 m closer than self.
    const bool send = wm.self().isKickable() || !first || first->distFromBall() > self_dist - 3.0
                      || (self_dist < 20.0 && first->distFromBall() > 1.0
                          && first->distFromBall() < 6.0 && mate_min + 1 >= opp_min)
                      || (second
                          && first->distFromBall() > ServerParam::i().visibleDistance() - 0.5
                          && second->distFromBall() > self_dist - 5.0);
    if (!send) {
        return false;
    }

    Vector2D ball_vel = effector.queuedNextBallVel();
    // A ball staying at our feet is reported as still.
    if (wm.self().isKickable() && effector.queuedNextBallKickable()) {
        ball_vel.assign(0.0, 0.0);
    }
    const Vector2D ball_pos = effector.queuedNextBallPos();

    const int our_min = std::min(self_min, mate_min);
    const Vector2D our_point = ball.inertiaPoint(our_min);
    // When our side reaches the ball no later than opponents plus one, near their box, the ball is
    // paired with their goalie.
    if (opp_min + 1 >= our_min && our_point.x > 34.0 && our_point.absY() < 20.0
        && room >= vorn::BallGoalieMessage::slength() && shouldSayOpponentGoalie(agent)) {
        const PlayerObject* goalie = wm.getOpponentGoalie();
        agent->addSayMessage(new vorn::BallGoalieMessage(ball_pos, ball_vel,
                                                         goalie->pos() + goalie->vel(),
                                                         goalie->body()));
        updatePlayerSendTime(wm, goalie->side(), goalie->unum());
        return true;
    }

    if (room >= vorn::BallPlayerMessage::slength()) {
        const Vector2D opp_point = ball.inertiaPoint(opp_min);
        // The first opponent in ball order near the opponent reach point, fully seen now, is
        // paired with the ball. It is numbered +11.
        for (const PlayerObject* p : wm.opponentsFromBall()) {
            if (p->seenPosCount() != 0 || !known_unum(p->unum()) || p->unumCount() != 0
                || p->bodyCount() != 0 || p->pos().dist2(opp_point) > 15.0 * 15.0) {
                continue;
            }
            agent->addSayMessage(new vorn::BallPlayerMessage(ball_pos, ball_vel, p->unum() + 11,
                                                             p->pos(), p->body()));
            updatePlayerSendTime(wm, p->side(), p->unum());
            return true;
        }
    }

    // The top check already guaranteed room for a plain ball message.
    agent->addSayMessage(new vorn::BallMessage(ball_pos, ball_vel));
    return true;
}

bool
SampleCommunication::sayGoalie(vorn::PlayerAgent* agent)
{
    // shouldSayOpponentGoalie ensures a goalie exists before it is dereferenced.
    if (say_room(agent) < vorn::GoalieMessage::slength() || !shouldSayOpponentGoalie(agent)) {
        return false;
    }
    const WorldModel& wm = agent->world();
    const PlayerObject* goalie = wm.getOpponentGoalie();
    agent->addSayMessage(new vorn::GoalieMessage(
        goalie->unum(), clamp_goalie_pos(goalie->pos() + goalie->vel()), goalie->body()));
    updatePlayerSendTime(wm, goalie->side(), goalie->unum());
    return true;
}

bool
SampleCommunication::sayIntercept(vorn::PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    if (say_room(agent) < vorn::InterceptMessage::slength()
        || wm.gameMode().type() != GameMode::PlayOn || wm.ball().posCount() > 0
        || wm.ball().velCount() > 0) {
        return false;
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    int self_min = table.selfReachCycle();
    // When kickable, the intercept cycle is 0 if the ball stays kickable after the queued action,
    // else 10000 so it is not reported.
    if (wm.self().isKickable()) {
        const double kickable = wm.self().playerType().kickableArea();
        self_min = agent->effector().queuedNextBallPos().dist(agent->effector().queuedNextMyPos())
                           > kickable
                       ? 10000
                       : 0;
    }
    // Only a player first to the ball within 10 cycles reports its intercept.
    if (self_min <= table.teammateReachCycle() && self_min <= table.opponentReachCycle()
        && self_min <= 10) {
        agent->addSayMessage(new vorn::InterceptMessage(true, wm.self().unum(), self_min));
        return true;
    }
    return false;
}

bool
SampleCommunication::sayOffsideLine(vorn::PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    // The offside line is only appended. It needs x at least 10, a sight this cycle, a line at
    // most 1 cycle old and more than 9 opponents listed.
    if (agent->effector().getSayMessageLength() == 0
        || say_room(agent) < vorn::OffsideLineMessage::slength() || wm.offsideLineX() < 10.0
        || wm.seeTime() != wm.time() || wm.offsideLineCount() > 1
        || wm.opponentsFromSelf().size() <= 9) {
        return false;
    }
    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();
    // Opponents strictly first to the ball make the line irrelevant.
    if (opp_min < self_min && opp_min < mate_min) {
        return false;
    }
    const Vector2D p = wm.ball().inertiaPoint(std::min(self_min, mate_min));
    // Our reach point must lie in x 0–37 and within 20 m behind the line, with this player within
    // 20 m of it.
    if (0.0 < p.x && p.x < 37.0 && p.x > wm.offsideLineX() - 20.0
        && std::fabs(wm.self().pos().x - wm.offsideLineX()) < 20.0) {
        agent->addSayMessage(new vorn::OffsideLineMessage(wm.offsideLineX()));
        return true;
    }
    return false;
}

bool
SampleCommunication::sayDefenseLine(vorn::PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    // A higher line than the block can carry would be queued and then dropped.
    if (say_room(agent) < vorn::DefenseLineMessage::slength()
        || std::fabs(wm.self().pos().x - wm.ourDefenseLineX()) > 40.0
        || wm.ourDefenseLineX() > vorn::DefenseLineMessage::MAX_LINE_X
        || wm.seeTime() != wm.time()) {
        return false;
    }
    const Vector2D p = wm.ball().inertiaPoint(wm.interceptTable().opponentReachCycle());
    // Only the goalie sends, in play-on, with the opponent reach point in x -40 to -20, on every
    // third cycle such as 300 and 303.
    if (wm.self().goalie() && wm.gameMode().type() == GameMode::PlayOn && -40.0 < p.x
        && p.x < -20.0 && wm.time().cycle() % 3 == 0) {
        agent->addSayMessage(new vorn::DefenseLineMessage(wm.ourDefenseLineX()));
        return true;
    }
    return false;
}

bool
SampleCommunication::sayPlayers(vorn::PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();
    const int room = say_room(agent);
    const long current = wm.time().cycle();
    // The turn rotates over 1..11 by cycle, with no goalie skip unlike updateCurrentSender.
    const bool my_turn = self.unum() == static_cast<int>(current % 11) + 1;

    if (room < vorn::OnePlayerMessage::slength()
        || (agent->effector().getSayMessageLength() == 0 && !my_turn)) {
        return false;
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    const int opp_min = table.opponentReachCycle();
    const Vector2D opp_point = wm.ball().inertiaPoint(opp_min);
    // An opponent attack means opponents reach the ball no later than us, at x below 10.
    const bool opponent_attack = opp_min <= table.teammateReachCycle()
                                 && opp_min <= table.selfReachCycle() && opp_point.x < 10.0;

    // Self is reported only on its turn and if not already sent this cycle.
    const bool self_fresh = teammateSendTime(self.unum()) != wm.time() && my_turn;
    const auto add_teammates = [&](std::vector<const AbstractPlayerObject*>& list) {
        for (const PlayerObject* p : wm.teammatesFromSelf()) {
            if (p->seenPosCount() == 0 && p->unumCount() == 0 && known_unum(p->unum())
                && M_teammate_send_time[p->unum()].cycle() < current - 1) {
                list.push_back(p);
            }
        }
    };

    std::vector<const AbstractPlayerObject*> candidates;
    bool self_added = false;
    // During an attack, self is included only if it is not more than 10 m upfield of the opponent
    // reach point.
    if (self_fresh && (!opponent_attack || self.pos().x < opp_point.x + 10.0)) {
        candidates.push_back(&self);
        self_added = true;
    }
    if (!opponent_attack) {
        add_teammates(candidates);
    }
    for (const PlayerObject* p : wm.opponentsFromSelf()) {
        if (p->seenPosCount() != 0 || p->unumCount() != 0 || !known_unum(p->unum())) {
            continue;
        }
        // During an attack, opponents far upfield are skipped regardless of send time. Otherwise
        // recently sent opponents are skipped.
        if (opponent_attack) {
            if (p->pos().x > 0.0 && p->pos().x > wm.ourDefenseLineX() + 15.0) {
                continue;
            }
        } else if (M_opponent_send_time[p->unum()].cycle() >= current - 1) {
            continue;
        }
        candidates.push_back(p);
    }

    // Short lists are padded with self and teammates so that a two- or three-player message can be
    // filled.
    if (candidates.size() == 1 || candidates.size() == 2) {
        if (!self_added && self_fresh) {
            candidates.push_back(&self);
        }
        add_teammates(candidates);
    }

    if (candidates.empty()) {
        return false;
    }
    // During an attack, players nearest our goal go first; otherwise those nearest this player do.
    if (opponent_attack) {
        std::stable_sort(candidates.begin(), candidates.end(), AbstractPlayerXCmp());
    } else {
        std::stable_sort(candidates.begin(), candidates.end(), AbstractPlayerSelfDistCmp());
    }

    const auto number = [&](const AbstractPlayerObject* p) { return block_number(wm, *p); };
    const auto next = [](const AbstractPlayerObject* p) { return p->pos() + p->vel(); };
    // Only the players actually placed in the message are stamped.
    std::size_t sent = 1;
    if (candidates.size() >= 3 && room >= vorn::ThreePlayerMessage::slength()) {
        agent->addSayMessage(new vorn::ThreePlayerMessage(
            number(candidates[0]), next(candidates[0]), number(candidates[1]),
            next(candidates[1]), number(candidates[2]), next(candidates[2])));
        sent = 3;
    } else if (candidates.size() >= 2 && room >= vorn::TwoPlayerMessage::slength()) {
        agent->addSayMessage(new vorn::TwoPlayerMessage(number(candidates[0]), next(candidates[0]),
                                                        number(candidates[1]),
                                                        next(candidates[1])));
        sent = 2;
    } else {
        agent->addSayMessage(
            new vorn::OnePlayerMessage(number(candidates[0]), next(candidates[0])));
    }
    for (std::size_t i = 0; i < sent; ++i) {
        updatePlayerSendTime(wm, candidates[i]->side(), candidates[i]->unum());
    }
    return true;
}

bool
SampleCommunication::sayOpponents(vorn::PlayerAgent* agent)
{
    // Three fresh opponents are preferred, then two, then the fastest one alone.
    if (sayThreeOpponents(agent) || sayTwoOpponents(agent)) {
        return true;
    }

    const WorldModel& wm = agent->world();
    if (say_room(agent) < vorn::OpponentMessage::slength()) {
        return false;
    }
    const vorn::InterceptTable& table = wm.interceptTable();
    const int opp_min = table.opponentReachCycle();
    // The opponents' fastest player is skipped when it is more than 10 cycles slower than both
    // self and teammates.
    if (opp_min > table.selfReachCycle() + 10 && opp_min > table.teammateReachCycle() + 10) {
        return false;
    }
    const PlayerObject* fastest = table.fastestOpponent();
    // The fastest opponent must be fully seen now and between 10 and 30 m away.
    if (!fastest || !known_unum(fastest->unum()) || fastest->unumCount() != 0
        || fastest->seenPosCount() != 0 || fastest->bodyCount() != 0
        || fastest->distFromSelf() <= 10.0 || fastest->distFromSelf() >= 30.0) {
        return false;
    }
    agent->addSayMessage(
        new vorn::OpponentMessage(fastest->unum(), fastest->pos(), fastest->body()));
    updatePlayerSendTime(wm, fastest->side(), fastest->unum());
    return true;
}

namespace {

/// The opponents nearest to this player seen now with a fresh number and not sent in the
/// last two cycles.
std::vector<const PlayerObject*>
fresh_opponents(const WorldModel& wm, const std::array<GameTime, 12>& send_time)
{
    // Order follows opponentsFromSelf. At cycle 100 an opponent sent at 98 qualifies but one sent
    // at 99 does not.
    std::vector<const PlayerObject*> list;
    for (const PlayerObject* p : wm.opponentsFromSelf()) {
        if (p->seenPosCount() == 0 && p->unumCount() == 0 && known_unum(p->unum())
            && send_time[p->unum()].cycle() < wm.time().cycle() - 1) {
            list.push_back(p);
        }
    }
    return list;
}

}  // namespace

bool
SampleCommunication::sayTwoOpponents(vorn::PlayerAgent* agent)
{
    if (say_room(agent) < vorn::TwoPlayerMessage::slength()) {
        return false;
    }
    const WorldModel& wm = agent->world();
    const std::vector<const PlayerObject*> list = fresh_opponents(wm, M_opponent_send_time);
    if (list.size() < 2) {
        return false;
    }
    // Opponents are sent with block numbers +11 and their next-cycle positions.
    agent->addSayMessage(new vorn::TwoPlayerMessage(list[0]->unum() + 11,
                                                    list[0]->pos() + list[0]->vel(),
                                                    list[1]->unum() + 11,
                                                    list[1]->pos() + list[1]->vel()));
    updatePlayerSendTime(wm, list[0]->side(), list[0]->unum());
    updatePlayerSendTime(wm, list[1]->side(), list[1]->unum());
    return true;
}

bool
SampleCommunication::sayThreeOpponents(vorn::PlayerAgent* agent)
{
    if (say_room(agent) < vorn::ThreePlayerMessage::slength()) {
        return false;
    }
    const WorldModel& wm = agent->world();
    const std::vector<const PlayerObject*> list = fresh_opponents(wm, M_opponent_send_time);
    if (list.size() < 3) {
        return false;
    }
    agent->addSayMessage(new vorn::ThreePlayerMessage(
        list[0]->unum() + 11, list[0]->pos() + list[0]->vel(), list[1]->unum() + 11,
        list[1]->pos() + list[1]->vel(), list[2]->unum() + 11, list[2]->pos() + list[2]->vel()));
    for (int i = 0; i < 3; ++i) {
        updatePlayerSendTime(wm, list[i]->side(), list[i]->unum());
    }
    return true;
}

bool
SampleCommunication::saySelf(vorn::PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();
    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();
    const double self_dist = wm.ball().distFromSelf();

    // Nothing is said without room, with the ball over 35 m away, when self was already sent this
    // cycle, or when opponents reach the ball strictly first.
    if (say_room(agent) < vorn::SelfMessage::slength() || self_dist > 35.0
        || teammateSendTime(self.unum()).cycle() >= wm.time().cycle()
        || (opp_min < self_min && opp_min < mate_min)) {
        return false;
    }

    // Self is appended to a queued message. Otherwise it is sent only on its turn, when exactly
    // one teammate is closer to the ball.
    bool speak = agent->effector().getSayMessageLength() > 0;
    if (!speak && self.unum() == static_cast<int>(wm.time().cycle() % 11) + 1) {
        const auto nearest = nearest_teammates_to_ball(wm);
        speak = nearest.first && nearest.first->distFromBall() < self_dist
                && (!nearest.second || nearest.second->distFromBall() > self_dist);
    }
    if (!speak) {
        return false;
    }
    agent->addSayMessage(new vorn::SelfMessage(agent->effector().queuedNextMyPos(),
                                               agent->effector().queuedNextMyBody(),
                                               self.stamina()));
    updatePlayerSendTime(wm, wm.ourSide(), self.unum());
    return true;
}

bool
SampleCommunication::goalieSaySituation(const vorn::PlayerAgent* agent) const
{
    const WorldModel& wm = agent->world();
    if (!wm.self().goalie()) {
        return false;
    }
    // Counts players whose number was seen this cycle. The result is true for a goalie seeing more
    // than 4 of them.
    int fresh = 0;
    for (const AbstractPlayerObject* p : wm.allPlayers()) {
        if (p->unumCount() == 0) {
            ++fresh;
        }
    }
    return fresh > 4;
}
