#ifndef VORN_TESTS_SUPPORT_WORLD_MODEL_TEST_ACCESS_H
#define VORN_TESTS_SUPPORT_WORLD_MODEL_TEST_ACCESS_H

// Reaches into a world model so that tests can build a field by hand and run single
// update steps.

#include <vorn/common/audio_memory.h>
#include <vorn/player/world_model.h>

namespace vorn {

class WorldModelTestAccess {
public:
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
