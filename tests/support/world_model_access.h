#ifndef VORN_TESTS_SUPPORT_WORLD_MODEL_ACCESS_H
#define VORN_TESTS_SUPPORT_WORLD_MODEL_ACCESS_H

// Test-only access to a world model's members, to lay out a field by hand: the agent, the
// ball and tracked players at known places, and the views the decision-time update would
// build from them.

#include <vorn/common/audio_memory.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/localization.h>
#include <vorn/player/player_object.h>
#include <vorn/player/world_model.h>

#include <algorithm>

namespace vorn {

class WorldModelTestAccess {
public:
    /// Puts the agent at pos (count 0, velocity zero, body 0) with a fullstate record of time.
    static void placeSelf(WorldModel& wm, const Vector2D& pos, const GameTime& time)
    {
        const ActionEffector effector(nullptr);
        FullstateSensor::PlayerT record;
        record.pos_ = pos;
        record.vel_.assign(0.0, 0.0);
        record.body_ = 0.0;
        record.neck_ = 0.0;
        wm.M_self.updateAfterFullstate(record, effector, time);
        wm.M_time = time;
    }

    /// Puts the ball at pos, at rest, known exactly.
    static void placeBall(WorldModel& wm, const Vector2D& pos)
    {
        wm.M_ball.updateByFullstate(pos, Vector2D(0.0, 0.0), wm.M_self.pos());
    }

    /// Appends a player of side (LEFT/RIGHT/NEUTRAL) to the list of that side as seen from
    /// our side: seen at pos, then aged pos_count cycles.
    static PlayerObject& addPlayer(WorldModel& wm, const SideID side, const int unum,
                                   const Vector2D& pos, const int pos_count,
                                   const bool goalie = false)
    {
        Localization::PlayerT sighting;
        sighting.unum_ = unum;
        sighting.goalie_ = goalie;
        sighting.pos_ = pos;
        sighting.rpos_ = pos - wm.M_self.pos();
        PlayerCont& list = (side == NEUTRAL) ? wm.M_unknown_players
                           : (side == wm.M_our_side) ? wm.M_teammates
                                                     : wm.M_opponents;
        list.emplace_back(side, sighting);
        PlayerObject& p = list.back();
        for (int i = 0; i < pos_count; ++i) {
            p.update();
        }
        return p;
    }

    /// Builds the sorted views, the all/our/their lists and the known-player arrays from the
    /// lists, as the decision-time update does.
    static void buildViews(WorldModel& wm)
    {
        clearViews(wm);
        const Vector2D& self_pos = wm.M_self.pos();
        const Vector2D& ball_pos = wm.M_ball.pos();
        for (PlayerObject& p : wm.M_teammates) {
            p.updateSelfBallRelated(self_pos, ball_pos);
            wm.M_teammates_from_self.push_back(&p);
            wm.M_teammates_from_ball.push_back(&p);
        }
        for (PlayerCont* list : { &wm.M_opponents, &wm.M_unknown_players }) {
            for (PlayerObject& p : *list) {
                p.updateSelfBallRelated(self_pos, ball_pos);
                wm.M_opponents_from_self.push_back(&p);
                wm.M_opponents_from_ball.push_back(&p);
            }
        }
        std::stable_sort(wm.M_teammates_from_self.begin(), wm.M_teammates_from_self.end(),
                         PlayerObject::PtrSelfDistCmp());
        std::stable_sort(wm.M_opponents_from_self.begin(), wm.M_opponents_from_self.end(),
                         PlayerObject::PtrSelfDistCmp());
        std::stable_sort(wm.M_teammates_from_ball.begin(), wm.M_teammates_from_ball.end(),
                         PlayerObject::PtrBallDistCmp());
        std::stable_sort(wm.M_opponents_from_ball.begin(), wm.M_opponents_from_ball.end(),
                         PlayerObject::PtrBallDistCmp());

        wm.M_all_players.push_back(&wm.M_self);
        wm.M_our_players.push_back(&wm.M_self);
        wm.M_known_teammates[wm.M_self.unum()] = &wm.M_self;
        for (const PlayerObject* p : wm.M_teammates_from_ball) {
            wm.M_all_players.push_back(p);
            wm.M_our_players.push_back(p);
            if (1 <= p->unum() && p->unum() <= 11) wm.M_known_teammates[p->unum()] = p;
        }
        for (const PlayerObject* p : wm.M_opponents_from_ball) {
            wm.M_all_players.push_back(p);
            wm.M_their_players.push_back(p);
            if (1 <= p->unum() && p->unum() <= 11) wm.M_known_opponents[p->unum()] = p;
        }
    }

    /// Empties every view and known-player array, as the once-per-cycle update does.
    static void clearViews(WorldModel& wm)
    {
        wm.M_teammates_from_self.clear();
        wm.M_opponents_from_self.clear();
        wm.M_teammates_from_ball.clear();
        wm.M_opponents_from_ball.clear();
        wm.M_all_players.clear();
        wm.M_our_players.clear();
        wm.M_their_players.clear();
        wm.M_known_teammates.fill(nullptr);
        wm.M_known_opponents.fill(nullptr);
    }

    static std::array<int, WorldModel::DIR_CONF_DIVS>& dirCount(WorldModel& wm)
    {
        return wm.M_dir_count;
    }

    static ViewAreaCont& viewAreaCont(WorldModel& wm) { return wm.M_view_area_cont; }

    static void setSetplayCount(WorldModel& wm, const long count) { wm.M_setplay_count = count; }

    static void setTime(WorldModel& wm, const GameTime& time) { wm.M_time = time; }

    /// Recomputes the intercept table from the field as laid out (call buildViews first).
    static void updateInterceptTable(WorldModel& wm) { wm.updateInterceptTable(); }
    static InterceptTable& interceptTable(WorldModel& wm) { return *wm.M_intercept_table; }

    static void setOffsideLineX(WorldModel& wm, const double x) { wm.M_offside_line_x = x; }
    static void setOffsideLineCount(WorldModel& wm, const int count)
    {
        wm.M_offside_line_count = count;
    }

    static void setExistKickableTeammate(WorldModel& wm, const bool exist)
    {
        wm.M_exist_kickable_teammate = exist;
    }

    /// Sets the agent's stamina, recovery and capacity (negative: no limit) by a fullstate
    /// record that keeps its place, body and time.
    static void setSelfStamina(WorldModel& wm, const double stamina, const double recovery,
                               const double capacity)
    {
        const ActionEffector effector(nullptr);
        FullstateSensor::PlayerT record;
        record.pos_ = wm.M_self.pos();
        record.vel_.assign(0.0, 0.0);
        record.body_ = wm.M_self.body().degree();
        record.neck_ = 0.0;
        record.stamina_ = stamina;
        record.effort_ = 1.0;
        record.recovery_ = recovery;
        record.stamina_capacity_ = capacity;
        wm.M_self.updateAfterFullstate(record, effector, wm.M_time);
    }
    /// Sets the time of the last see (a see of the current cycle when equal to time()).
    static void setSeeTime(WorldModel& wm, const GameTime& time) { wm.M_see_time = time; }

    // The members and single steps the update tests drive.

    static SelfObject& self(WorldModel& wm) { return wm.M_self; }
    static BallObject& ball(WorldModel& wm) { return wm.M_ball; }
    static PlayerCont& teammates(WorldModel& wm) { return wm.M_teammates; }
    static PlayerCont& opponents(WorldModel& wm) { return wm.M_opponents; }
    static PlayerCont& unknownPlayers(WorldModel& wm) { return wm.M_unknown_players; }
    static GameMode& gameMode(WorldModel& wm) { return wm.M_game_mode; }
    static AudioMemory& audioMemory(WorldModel& wm) { return *wm.M_audio_memory; }
    static double& theirDefenseLineX(WorldModel& wm) { return wm.M_their_defense_line_x; }
    static double& ourDefenseLineX(WorldModel& wm) { return wm.M_our_defense_line_x; }
    static int& theirGoalieUnum(WorldModel& wm) { return wm.M_their_goalie_unum; }

    /// Runs the once-per-cycle step.
    static void update(WorldModel& wm, const ActionEffector& act, const GameTime& t)
    {
        wm.update(act, t);
    }

    /// Matches one sighting of known side against the tracked lists as a see does; the
    /// matched or new player ends up at the end of its side's list.
    static void seeTeamPlayer(WorldModel& wm, const SideID side,
                              const Localization::PlayerT& sighting, const double seen_dist)
    {
        PlayerCont& known = (side == wm.ourSide() ? wm.M_teammates : wm.M_opponents);
        PlayerCont seen;
        wm.checkTeamPlayer(side, sighting, seen_dist, known, wm.M_unknown_players, seen);
        known.splice(known.end(), seen);
    }

    /// Matches one sighting of unknown side as a see does.
    static void seeUnknownPlayer(WorldModel& wm, const Localization::PlayerT& sighting,
                                 const double seen_dist)
    {
        PlayerCont mates, opps, unknown;
        wm.checkUnknownPlayer(sighting, seen_dist, wm.M_teammates, wm.M_opponents,
                              wm.M_unknown_players, mates, opps, unknown);
        wm.M_teammates.splice(wm.M_teammates.end(), mates);
        wm.M_opponents.splice(wm.M_opponents.end(), opps);
        wm.M_unknown_players.splice(wm.M_unknown_players.end(), unknown);
    }

    static void checkGhost(WorldModel& wm, const ViewArea& varea) { wm.checkGhost(varea); }
    static void updateDirCount(WorldModel& wm, const ViewArea& varea)
    {
        wm.updateDirCount(varea);
    }
    static int dirCount(const WorldModel& wm, const int sector)
    {
        return wm.M_dir_count[sector];
    }
};

}  // namespace vorn

#endif
