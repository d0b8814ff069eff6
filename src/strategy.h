#ifndef VORN_SRC_STRATEGY_H
#define VORN_SRC_STRATEGY_H

// The team strategy: the thirteen formations of the team, the game situation, and from them
// the home position and role of every player, the area the ball is in and the dash power of
// a player without hurry. One process-wide object, updated once per game time.

#include <src/soccer_role.h>

#include <vorn/common/game_time.h>
#include <vorn/formation/formation.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/update_stamp.h>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace vorn {
class CmdLineParser;
class WorldModel;
}  // namespace vorn

class Strategy {
    friend class StrategyTestAccess;  // tests set home positions by hand

public:
    static const std::string BEFORE_KICK_OFF_CONF;
    static const std::string NORMAL_FORMATION_CONF;
    static const std::string DEFENSE_FORMATION_CONF;
    static const std::string OFFENSE_FORMATION_CONF;
    static const std::string GOAL_KICK_OPP_FORMATION_CONF;
    static const std::string GOAL_KICK_OUR_FORMATION_CONF;
    static const std::string GOALIE_CATCH_OPP_FORMATION_CONF;
    static const std::string GOALIE_CATCH_OUR_FORMATION_CONF;
    static const std::string KICKIN_OUR_FORMATION_CONF;
    static const std::string SETPLAY_OPP_FORMATION_CONF;
    static const std::string SETPLAY_OUR_FORMATION_CONF;
    static const std::string INDIRECT_FREEKICK_OPP_FORMATION_CONF;
    static const std::string INDIRECT_FREEKICK_OUR_FORMATION_CONF;

    enum SituationType {
        Normal = 0,
        Offense = 1,
        Defense = 2,
        OurSetPlay = 3,
        OppSetPlay = 4,
        PenaltyKick = 5,
    };

    enum PositionType {
        Side = -1,
        Symmetry = 1,
        Center = 0,
    };

    enum BallArea {
        CrossBlock = 0,
        DribbleBlock = 1,
        DribbleAttack = 2,
        Cross = 3,
        Stopper = 4,
        DefMidField = 5,
        OffMidField = 6,
        ShootChance = 7,
        Danger = 8,
    };

    /// The formation situations in the order of the files (index into formations()).
    enum FormationSlot {
        BEFORE_KICK_OFF = 0,
        NORMAL,
        DEFENSE,
        OFFENSE,
        GOAL_KICK_OPP,
        GOAL_KICK_OUR,
        GOALIE_CATCH_OPP,
        GOALIE_CATCH_OUR,
        KICKIN_OUR,
        SETPLAY_OPP,
        SETPLAY_OUR,
        INDIRECT_FREEKICK_OPP,
        INDIRECT_FREEKICK_OUR,
        FORMATION_COUNT
    };

private:
    std::map<std::string, SoccerRole::Creator> M_role_factory;
    std::map<std::string, vorn::Formation::Creator> M_formation_factory;

    std::array<vorn::Formation::Ptr, FORMATION_COUNT> M_formations;

    int M_goalie_unum;
    SituationType M_current_situation;
    std::array<int, 11> M_role_number;
    std::array<PositionType, 11> M_position_types;
    std::array<vorn::Vector2D, 11> M_positions;

    bool M_initialized;                    //!< read() succeeded once
    vorn::UpdateStamp M_update_stamp;           //!< model state at the last update()
    vorn::UpdateStamp M_position_update_stamp;  //!< model state at the last updatePosition()

public:
    /// An empty strategy with the registered roles and formation kinds. The program uses
    /// instance(); tests build their own.
    Strategy();

    Strategy(const Strategy&) = delete;
    Strategy& operator=(const Strategy&) = delete;

    static Strategy& instance();
    static Strategy& i() { return instance(); }

    /// Adds the option group "NORVEL_base options" (no options); false after printing its
    /// help when help was asked for.
    bool init(vorn::CmdLineParser& cmd_parser);

    /// Reads the thirteen formation files from directory; false at the first failure and for
    /// a second call after a success.
    bool read(const std::string& directory);

    /// True once read() has succeeded.
    bool initialized() const { return M_initialized; }

    /// Forgets what playing has left behind (situation, role exchanges, home positions, the
    /// normal dash power's stamina saving, the update stamps); the formations read stay.
    void resetGameState();

    /// Reads one formation file and checks its roles and goalie number; empty on failure.
    vorn::Formation::Ptr readFormation(const std::string& path);

    /// A new formation of a registered kind; empty (with an error line) otherwise.
    vorn::Formation::Ptr createFormation(const std::string& type_name) const;

    /// The formation that fits the world's play mode and the current situation.
    vorn::Formation::Ptr getFormation(const vorn::WorldModel& world) const;

    /// Once per state of the world model (see UpdateStamp): the situation, then the home
    /// positions.
    void update(const vorn::WorldModel& world);
    void updateSituation(const vorn::WorldModel& world);
    void updatePosition(const vorn::WorldModel& world);

    int goalieUnum() const { return M_goalie_unum; }
    SituationType currentSituation() const { return M_current_situation; }
    const vorn::Formation::Ptr& formation(FormationSlot slot) const { return M_formations[slot]; }

    vorn::Vector2D getPosition(int unum) const;
    PositionType getPositionType(int unum) const;
    int roleNumber(int unum) const;
    bool isMarkerType(int unum) const;
    void exchangeRole(int unum0, int unum1);

    /// A new role object for uniform number unum under the formation in force; empty (with an
    /// error line) when the number, the formation or the role's creator is missing.
    SoccerRole::Ptr createRole(int unum, const vorn::WorldModel& world) const;

    static BallArea get_ball_area(const vorn::WorldModel& world);
    static BallArea get_ball_area(const vorn::Vector2D& point);
    static const char* ball_area_name(BallArea area);

    static double get_normal_dash_power(const vorn::WorldModel& world);

    /// directory + file name, with one "/" between them unless the directory is empty or
    /// already ends with "/".
    static std::string join_path(const std::string& directory, const std::string& file_name);
};

#endif
