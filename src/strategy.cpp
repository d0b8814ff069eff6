/*
 * Keeps the team's formations and its positioning for each cycle. read loads every formation file
 * once from a configuration directory and checks their role names. update recomputes the play
 * situation and the eleven home positions at most once per world update stamp. The getters map a
 * uniform number through the exchangeable role-number table to a position, a position type or a
 * new role object, and getFormation chooses the loaded formation that applies from the game mode,
 * its side, the ball and the situation. Static helpers classify ball areas and pick a dash power,
 * the latter keeping a recover mode that lives in this file and is shared by every caller.
 */
#include <src/strategy.h>

#include <src/role_center_back.h>
#include <src/role_center_forward.h>
#include <src/role_defensive_half.h>
#include <src/role_goalie.h>
#include <src/role_keepaway_keeper.h>
#include <src/role_keepaway_taker.h>
#include <src/role_offensive_half.h>
#include <src/role_sample.h>
#include <src/role_side_back.h>
#include <src/role_side_forward.h>
#include <src/role_side_half.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/formation/formation_dt.h>
#include <vorn/formation/formation_static.h>
#include <vorn/param/cmd_line_parser.h>
#include <vorn/param/param_map.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/world_model.h>
#include <vorn/util/file_text.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <sstream>
#include <vector>

using vorn::GameMode;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

const std::string Strategy::BEFORE_KICK_OFF_CONF = "before-kick-off.conf";
const std::string Strategy::NORMAL_FORMATION_CONF = "normal-formation.conf";
const std::string Strategy::DEFENSE_FORMATION_CONF = "defense-formation.conf";
const std::string Strategy::OFFENSE_FORMATION_CONF = "offense-formation.conf";
const std::string Strategy::GOAL_KICK_OPP_FORMATION_CONF = "goal-kick-opp.conf";
const std::string Strategy::GOAL_KICK_OUR_FORMATION_CONF = "goal-kick-our.conf";
const std::string Strategy::GOALIE_CATCH_OPP_FORMATION_CONF = "goalie-catch-opp.conf";
const std::string Strategy::GOALIE_CATCH_OUR_FORMATION_CONF = "goalie-catch-our.conf";
const std::string Strategy::KICKIN_OUR_FORMATION_CONF = "kickin-our-formation.conf";
const std::string Strategy::SETPLAY_OPP_FORMATION_CONF = "setplay-opp-formation.conf";
const std::string Strategy::SETPLAY_OUR_FORMATION_CONF = "setplay-our-formation.conf";
const std::string Strategy::INDIRECT_FREEKICK_OPP_FORMATION_CONF =
    "indirect-freekick-opp-formation.conf";
const std::string Strategy::INDIRECT_FREEKICK_OUR_FORMATION_CONF =
    "indirect-freekick-our-formation.conf";

namespace {

// One entry per formation slot: the file name, and the message printed when that file cannot be
// read.
struct FormationFile {
    const std::string* name;
    const char* failure;  // nullptr: the file fails silently
};

// Entry i fills M_formations[i], so the order here must match the formation indices that
// getFormation uses (NORMAL, OFFENSE and so on). A null message only silences the report; the read
// still fails.
const FormationFile FORMATION_FILES[Strategy::FORMATION_COUNT] = {
    { &Strategy::BEFORE_KICK_OFF_CONF, "Failed to read before_kick_off formation" },
    { &Strategy::NORMAL_FORMATION_CONF, "Failed to read normal formation" },
    { &Strategy::DEFENSE_FORMATION_CONF, "Failed to read defense formation" },
    { &Strategy::OFFENSE_FORMATION_CONF, "Failed to read offense formation" },
    { &Strategy::GOAL_KICK_OPP_FORMATION_CONF, nullptr },
    { &Strategy::GOAL_KICK_OUR_FORMATION_CONF, nullptr },
    { &Strategy::GOALIE_CATCH_OPP_FORMATION_CONF, nullptr },
    { &Strategy::GOALIE_CATCH_OUR_FORMATION_CONF, nullptr },
    { &Strategy::KICKIN_OUR_FORMATION_CONF, "Failed to read kickin our formation" },
    { &Strategy::SETPLAY_OPP_FORMATION_CONF, "Failed to read setplay opp formation" },
    { &Strategy::SETPLAY_OUR_FORMATION_CONF, "Failed to read setplay our formation" },
    { &Strategy::INDIRECT_FREEKICK_OPP_FORMATION_CONF,
      "Failed to read indirect freekick opp formation" },
    { &Strategy::INDIRECT_FREEKICK_OUR_FORMATION_CONF,
      "Failed to read indirect freekick our formation" },
};

const char* situation_name(const Strategy::SituationType s)
{
    switch (s) {
    case Strategy::Normal: return "Normal";
    case Strategy::Offense: return "Offense";
    case Strategy::Defense: return "Defense";
    case Strategy::OurSetPlay: return "OurSetPlay";
    case Strategy::OppSetPlay: return "OppSetPlay";
    case Strategy::PenaltyKick: return "PenaltyKick";
    }
    return "Unknown";
}

// The smallest predicted reach cycle of anybody, at most 1000.
int min_reach_cycle(const vorn::WorldModel& world)
{
    // Example: teammate 3, opponent 7 and self 5 give 3; when every table value exceeds 1000, the
    // result is 1000.
    const vorn::InterceptTable& table = world.interceptTable();
    return std::min({ 1000, table.teammateReachCycle(), table.opponentReachCycle(),
                      table.selfReachCycle() });
}

}  // namespace

// Role numbers start as the identity mapping, and positions and types stay zeroed until the first
// updatePosition.
Strategy::Strategy()
    : M_goalie_unum(-1),
      M_current_situation(Normal),
      M_role_number{ { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
      M_initialized(false),
      M_update_stamp(),
      M_position_update_stamp()
{
    M_position_types.fill(Center);
    M_positions.fill(Vector2D(0.0, 0.0));

    // Every role kind a formation may name.
    M_role_factory[RoleGoalie::name()] = &RoleGoalie::create;
    M_role_factory[RoleSample::name()] = &RoleSample::create;
    M_role_factory[RoleCenterBack::name()] = &RoleCenterBack::create;
    M_role_factory[RoleSideBack::name()] = &RoleSideBack::create;
    M_role_factory[RoleDefensiveHalf::name()] = &RoleDefensiveHalf::create;
    M_role_factory[RoleOffensiveHalf::name()] = &RoleOffensiveHalf::create;
    M_role_factory[RoleSideHalf::name()] = &RoleSideHalf::create;
    M_role_factory[RoleSideForward::name()] = &RoleSideForward::create;
    M_role_factory[RoleCenterForward::name()] = &RoleCenterForward::create;
    M_role_factory[RoleKeepawayKeeper::name()] = &RoleKeepawayKeeper::create;
    M_role_factory[RoleKeepawayTaker::name()] = &RoleKeepawayTaker::create;

    // Formation types are looked up by the second word of a formation file, which readFormation
    // reads.
    M_formation_factory[vorn::FormationStatic::name()] = &vorn::FormationStatic::create;
    M_formation_factory[vorn::FormationDT::name()] = &vorn::FormationDT::create;
}

Strategy& Strategy::instance()
{
    // One strategy exists per process, built on first use.
    static Strategy s_instance;
    return s_instance;
}

bool Strategy::init(vorn::CmdLineParser& cmd_parser)
{
    // With help requested, this group's options are printed and false stops the caller's start-up;
    // otherwise the options are parsed.
    vorn::ParamMap param_map("NORVEL_base options");
    if (cmd_parser.count("help") > 0) {
        param_map.printHelp(std::cout, true);
        return false;
    }
    cmd_parser.parse(param_map);
    return true;
}

std::string Strategy::join_path(const std::string& directory, const std::string& file_name)
{
    // Examples: ("conf", "a") gives "conf/a", ("conf/", "a") gives "conf/a", and an empty
    // directory gives "a".
    if (directory.empty() || directory.back() == '/') {
        return directory + file_name;
    }
    return directory + '/' + file_name;
}

bool Strategy::read(const std::string& directory)
{
    // Formations are read once per process; a second call fails and leaves the loaded ones in
    // place.
    if (M_initialized) {
        std::cerr << "strategy " << __LINE__ << ": already initialized." << std::endl;
        return false;
    }

    // The loop stops at the first file that fails, so later files are not read and M_initialized
    // stays false, while the slots already filled keep their formations.
    for (int i = 0; i < FORMATION_COUNT; ++i) {
        M_formations[i] = readFormation(join_path(directory, *FORMATION_FILES[i].name));
        if (!M_formations[i]) {
            if (FORMATION_FILES[i].failure) {
                std::cerr << FORMATION_FILES[i].failure << std::endl;
            }
            return false;
        }
    }

    M_initialized = true;
    return true;
}

namespace {

// The normal dash power saves stamina from when it fell low until it has recovered; shared
// by every caller.
bool s_recover_mode = false;

}  // namespace

void Strategy::resetGameState()
{
    // Restores only the state between games: situation, recover mode, identity role numbers,
    // positions and update stamps. Loaded formations and the goalie number stay as they are.
    s_recover_mode = false;
    M_current_situation = Normal;
    for (int i = 0; i < 11; ++i) {
        M_role_number[i] = i + 1;
    }
    M_position_types.fill(Center);
    M_positions.fill(Vector2D(0.0, 0.0));
    M_update_stamp = vorn::UpdateStamp();
    M_position_update_stamp = vorn::UpdateStamp();
}

vorn::Formation::Ptr Strategy::readFormation(const std::string& path)
{
    // Read whole first, within a cap: a file that never ends (a link to /dev/zero) is refused.
    // The cause follows the usual line.
    std::string text;
    std::string reason;
    switch (vorn::read_file_text(path, vorn::MAX_INPUT_FILE_BYTES, text, reason)) {
    case vorn::FileTextRead::DONE:
        break;
    case vorn::FileTextRead::NOT_OPENED:
        std::cerr << "strategy:" << __LINE__ << ":"
                  << " ***ERROR*** failed to open file [" << path << "]: " << reason
                  << std::endl;
        return vorn::Formation::Ptr();
    case vorn::FileTextRead::STOPPED:
        std::cerr << "strategy:" << __LINE__ << ":"
                  << " ***ERROR*** failed to read formation [" << path << "]: " << reason
                  << std::endl;
        return vorn::Formation::Ptr();
    }
    std::istringstream fin(text);

    std::string tag, type_name;
    // Only the first two words are read, to learn the type name; the stream is then cleared and
    // rewound so the formation parses the whole text from the start.
    fin >> tag >> type_name;
    fin.clear();
    fin.seekg(0);

    vorn::Formation::Ptr f = createFormation(type_name);
    if (!f) {
        std::cerr << "strategy:" << __LINE__ << ":"
                  << " ***ERROR*** failed to create formation [" << path << "]" << std::endl;
        return vorn::Formation::Ptr();
    }

    if (!f->read(fin)) {
        std::cerr << "strategy:" << __LINE__ << ":"
                  << " ***ERROR*** failed to read formation [" << path << "]" << std::endl;
        return vorn::Formation::Ptr();
    }

    // Every file must put a Savior or Goalie role on the same number. The first file read fixes
    // M_goalie_unum, and a later file that names the role on another number fails. Example: Goalie
    // on 1 in the first file and on 2 in a later one rejects the later file.
    for (int unum = 1; unum <= 11; ++unum) {
        const std::string role_name = f->getRoleName(unum);
        if (role_name == "Savior" || role_name == "Goalie") {
            if (M_goalie_unum == -1) {
                M_goalie_unum = unum;
            }
            if (M_goalie_unum != unum) {
                std::cerr << "strategy:" << __LINE__ << ":"
                          << " ***ERROR*** Illegal goalie's uniform number"
                          << " read unum=" << unum << " expected=" << M_goalie_unum
                          << std::endl;
                return vorn::Formation::Ptr();
            }
        }
        // Each of the eleven role names must have a creator, so that createRole can later build
        // any role this file names.
        if (M_role_factory.find(role_name) == M_role_factory.end()) {
            std::cerr << "strategy:" << __LINE__ << ":"
                      << " ***ERROR*** Unsupported role name [" << role_name
                      << "] is appered in [" << path << "]" << std::endl;
            return vorn::Formation::Ptr();
        }
    }

    return f;
}

vorn::Formation::Ptr Strategy::createFormation(const std::string& type_name) const
{
    vorn::Formation::Ptr f;
    const auto it = M_formation_factory.find(type_name);
    if (it != M_formation_factory.end()) {
        // A creator that returns empty is reported the same way as an unknown type.
        f = it->second();
    }
    if (!f) {
        std::cerr << "strategy: " << __LINE__ << " ***ERROR*** unsupported formation type ["
                  << type_name << "]" << std::endl;
    }
    return f;
}

vorn::Formation::Ptr Strategy::getFormation(const vorn::WorldModel& world) const
{
    const GameMode& mode = world.gameMode();
    // ours compares the mode's side with our side; which team that side stands for depends on the
    // mode, as in the foul cases.
    const bool ours = (mode.side() == world.ourSide());
    const Vector2D& ball = world.ball().pos();
    const ServerParam& SP = ServerParam::i();

    switch (mode.type()) {
    case GameMode::PlayOn:
        // In play-on, the situation set by updateSituation picks the offense, defense or normal
        // formation.
        if (M_current_situation == Offense) return M_formations[OFFENSE];
        if (M_current_situation == Defense) return M_formations[DEFENSE];
        return M_formations[NORMAL];
    case GameMode::KickIn_:
    case GameMode::CornerKick_:
        return ours ? M_formations[KICKIN_OUR] : M_formations[SETPLAY_OPP];
    case GameMode::BackPass_:
        // Back passes map the other way round from indirect free kicks: our side gives the
        // opponents' indirect free-kick formation.
        return ours ? M_formations[INDIRECT_FREEKICK_OPP] : M_formations[INDIRECT_FREEKICK_OUR];
    case GameMode::IndFreeKick_:
        return ours ? M_formations[INDIRECT_FREEKICK_OUR] : M_formations[INDIRECT_FREEKICK_OPP];
    case GameMode::FoulCharge_:
    case GameMode::FoulPush_:
        // the side of a foul mode is the side that fouled
        if (ours) {
            // When we fouled, a ball inside our penalty area grown by 1 at the front and sides
            // gets the opponents' indirect free-kick formation. When they fouled in their own
            // penalty area, without the extra margin, we get ours.
            if (ball.x < SP.ourPenaltyAreaLineX() + 1.0
                && std::fabs(ball.y) < SP.penaltyAreaHalfWidth() + 1.0) {
                return M_formations[INDIRECT_FREEKICK_OPP];
            }
            return M_formations[SETPLAY_OPP];
        }
        if (ball.x > SP.theirPenaltyAreaLineX()
            && std::fabs(ball.y) < SP.penaltyAreaHalfWidth()) {
            return M_formations[INDIRECT_FREEKICK_OUR];
        }
        return M_formations[SETPLAY_OUR];
    case GameMode::GoalKick_:
        return ours ? M_formations[GOAL_KICK_OUR] : M_formations[GOAL_KICK_OPP];
    case GameMode::GoalieCatch_:
        return ours ? M_formations[GOALIE_CATCH_OUR] : M_formations[GOALIE_CATCH_OPP];
    case GameMode::BeforeKickOff:
    case GameMode::AfterGoal_:
        return M_formations[BEFORE_KICK_OFF];
    default:
        break;
    }

    // Every other mode falls back on the general set-play formation of whichever side has the set
    // play.
    if (mode.isOurSetPlay(world.ourSide())) {
        return M_formations[SETPLAY_OUR];
    }
    return M_formations[SETPLAY_OPP];
}

void Strategy::updateSituation(const vorn::WorldModel& world)
{
    M_current_situation = Normal;

    const GameMode& mode = world.gameMode();
    if (mode.type() == GameMode::PlayOn) {
        const vorn::InterceptTable& table = world.interceptTable();
        const int our_reach = std::min(table.selfReachCycle(), table.teammateReachCycle());
        const int their_reach = table.opponentReachCycle();
        // A gap of two cycles or more decides. Example: our reach 6 and theirs 4 give Defense;
        // ours 3 and theirs 5 give Offense; ours 4 and theirs 5 stay Normal.
        if (our_reach - 2 >= their_reach) {
            M_current_situation = Defense;
        } else if (their_reach - 2 >= our_reach) {
            M_current_situation = Offense;
        }
    } else if (mode.isPenaltyKickMode()) {
        M_current_situation = PenaltyKick;
    } else if (mode.isOurSetPlay(world.ourSide())) {
        M_current_situation = OurSetPlay;
    } else {
        M_current_situation = OppSetPlay;
    }

    dlog.addText(Logger::TEAM, "Situation %s", situation_name(M_current_situation));
}

void Strategy::update(const vorn::WorldModel& world)
{
    // Runs once per world update stamp, so several calls in one cycle recompute nothing.
    if (M_update_stamp == vorn::UpdateStamp(world)) {
        return;
    }
    M_update_stamp = vorn::UpdateStamp(world);

    updateSituation(world);
    updatePosition(world);
}

void Strategy::updatePosition(const vorn::WorldModel& world)
{
    // Its own stamp keeps a direct call after update from recomputing the same cycle.
    if (M_position_update_stamp == vorn::UpdateStamp(world)) {
        return;
    }
    M_position_update_stamp = vorn::UpdateStamp(world);

    const vorn::Formation::Ptr f = getFormation(world);
    if (!f) {
        std::cerr << world.teamName() << ':' << world.self().unum() << ": " << world.time()
                  << " ***ERROR*** could not get the current formation" << std::endl;
        return;
    }

    const GameMode::Type mode = world.gameMode().type();
    int ball_step = 0;
    // In play-on and goal kicks, the formation follows where the ball will be when the quickest
    // player reaches it; in other modes it follows the ball's current position.
    if (mode == GameMode::PlayOn || mode == GameMode::GoalKick_) {
        ball_step = min_reach_cycle(world);
    }
    const Vector2D focus = world.ball().inertiaPoint(ball_step);
    dlog.addText(Logger::TEAM, "Strategy::updatePosition: ball step %d focus (%.2f %.2f)",
                 ball_step, focus.x, focus.y);

    std::vector<Vector2D> positions;
    positions.reserve(11);
    f->getPositions(focus, positions);
    for (int i = 0; i < 11; ++i) {
        // Positions the formation does not supply default to (0, 0).
        M_positions[i] = (i < static_cast<int>(positions.size())) ? positions[i]
                                                                  : Vector2D(0.0, 0.0);
    }

    const ServerParam& SP = ServerParam::i();
    if (SP.useOffside()) {
        double limit = 0.0;
        // With kick-off offside on, nobody may stand past x 0 before kick-off or after a goal.
        if (SP.kickoffOffside()
            && (mode == GameMode::BeforeKickOff || mode == GameMode::AfterGoal_)) {
            limit = 0.0;
        } else {
            // Otherwise the limit is the offside line, or the ball's x where a teammate reaches it
            // within 49 cycles if that is further, less 1. Example: a line at 10 and a ball
            // reached at x 15 give 14, so a home position at x 20 moves to 14.
            limit = world.offsideLineX();
            const int mate_step = world.interceptTable().teammateReachCycle();
            if (mate_step <= 49) {
                const Vector2D trap = world.ball().inertiaPoint(mate_step);
                limit = std::max(limit, trap.x);
            }
            limit -= 1.0;
        }

        for (int i = 0; i < 11; ++i) {
            if (M_positions[i].x > limit) {
                dlog.addText(Logger::TEAM, "Strategy::updatePosition: %d offside x %.2f -> %.2f",
                             i + 1, M_positions[i].x, limit);
                M_positions[i].x = limit;
            }
        }
    }

    for (int i = 0; i < 11; ++i) {
        const int unum = i + 1;
        // Side takes precedence over symmetry, and any other number is Center.
        M_position_types[i] = f->isSideType(unum)       ? Side
                              : f->isSymmetryType(unum) ? Symmetry
                                                        : Center;
        dlog.addText(Logger::TEAM, "Strategy::updatePosition: %d home (%.2f %.2f) type %d", unum,
                     M_positions[i].x, M_positions[i].y, static_cast<int>(M_position_types[i]));
        dlog.addCircle(Logger::TEAM, M_positions[i], 0.5, "#000000");
    }
}

int Strategy::roleNumber(const int unum) const
{
    // Numbers outside 1 to 11 come back unchanged, and the callers below reject them themselves.
    if (unum < 1 || 11 < unum) {
        return unum;
    }
    return M_role_number[unum - 1];
}

bool Strategy::isMarkerType(const int unum) const
{
    const int number = roleNumber(unum);
    // Marker types are the players holding role numbers 2 to 5 after any exchanges.
    return 2 <= number && number <= 5;
}

vorn::Vector2D Strategy::getPosition(const int unum) const
{
    // Looks up by role number, so after exchangeRole each player gets the other's home position.
    const int number = roleNumber(unum);
    if (number < 1 || 11 < number) {
        std::cerr << "strategy" << __LINE__ << ": Illegal number : " << number << std::endl;
        return Vector2D::INVALIDATED;
    }
    try {
        return M_positions.at(number - 1);
    } catch (const std::exception& e) {
        std::cerr << "strategy" << __LINE__ << " Exception caught! " << e.what() << std::endl;
        return Vector2D::INVALIDATED;
    }
}

Strategy::PositionType Strategy::getPositionType(const int unum) const
{
    const int number = roleNumber(unum);
    if (number < 1 || 11 < number) {
        std::cerr << "strategy" << __LINE__ << ": Illegal number : " << number << std::endl;
        return Center;
    }
    try {
        return M_position_types.at(number - 1);
    } catch (const std::exception& e) {
        std::cerr << "strategy" << __LINE__ << " Exception caught! " << e.what() << std::endl;
        return Center;
    }
}

void Strategy::exchangeRole(const int unum0, const int unum1)
{
    // Both numbers must be in 1 to 11 and must differ; otherwise both error outputs get a message
    // and nothing changes.
    if (unum0 < 1 || 11 < unum0 || unum1 < 1 || 11 < unum1) {
        std::cerr << "strategy" << __LINE__ << ": (exchangeRole) Illegal uniform number. "
                  << unum0 << ' ' << unum1 << std::endl;
        dlog.addText(Logger::TEAM, "(exchangeRole) Illegal unum. %d %d", unum0, unum1);
        return;
    }
    if (unum0 == unum1) {
        std::cerr << "strategy" << __LINE__ << ": (exchangeRole) same uniform number. " << unum0
                  << ' ' << unum1 << std::endl;
        dlog.addText(Logger::TEAM, "(exchangeRole) same unum. %d %d", unum0, unum1);
        return;
    }
    const int role0 = M_role_number[unum0 - 1];
    const int role1 = M_role_number[unum1 - 1];
    dlog.addText(Logger::TEAM, "(exchangeRole) unum=%d(role=%d) <-> unum=%d(role=%d)", unum0,
                 role0, unum1, role1);
    M_role_number[unum0 - 1] = role1;
    M_role_number[unum1 - 1] = role0;
}

SoccerRole::Ptr Strategy::createRole(const int unum, const vorn::WorldModel& world) const
{
    // Each call builds a new role object from the current formation's role name for this player's
    // role number, and any failure returns empty.
    const int number = roleNumber(unum);
    if (number < 1 || 11 < number) {
        std::cerr << "strategy: " << __LINE__ << " ***ERROR*** Invalid player number " << number
                  << std::endl;
        return SoccerRole::Ptr();
    }

    const vorn::Formation::Ptr f = getFormation(world);
    if (!f) {
        std::cerr << "strategy: " << __LINE__
                  << " ***ERROR*** faled to create role. Null formation" << std::endl;
        return SoccerRole::Ptr();
    }

    const std::string role_name = f->getRoleName(number);
    SoccerRole::Ptr role;
    const auto it = M_role_factory.find(role_name);
    if (it != M_role_factory.end()) {
        role = it->second();
    }
    if (!role) {
        std::cerr << "strategy: " << __LINE__ << " ***ERROR*** unsupported role name ["
                  << role_name << "]" << std::endl;
    }
    return role;
}

Strategy::BallArea Strategy::get_ball_area(const vorn::WorldModel& world)
{
    // Classifies where the ball will be when the quickest player reaches it.
    return get_ball_area(world.ball().inertiaPoint(min_reach_cycle(world)));
}

const char* Strategy::ball_area_name(const BallArea area)
{
    switch (area) {
    case CrossBlock: return "CrossBlock";
    case DribbleBlock: return "DribbleBlock";
    case DribbleAttack: return "DribbleAttack";
    case Cross: return "Cross";
    case Stopper: return "Stopper";
    case DefMidField: return "DefMidField";
    case OffMidField: return "OffMidField";
    case ShootChance: return "ShootChance";
    case Danger: return "Danger";
    }
    return "Unknown";
}

Strategy::BallArea Strategy::get_ball_area(const vorn::Vector2D& point)
{
    // With TEAM logging on, the area boundaries are drawn first: y ±17 along the pitch, and the x
    // lines at 36, −1, −30 and −35.5.
    if (dlog.isEnabled(Logger::TEAM)) {
        dlog.addLine(Logger::TEAM, 52.5, -17.0, -52.5, -17.0, "#999999");
        dlog.addLine(Logger::TEAM, 52.5, 17.0, -52.5, 17.0, "#999999");
        dlog.addLine(Logger::TEAM, 36.0, -34.0, 36.0, 34.0, "#999999");
        dlog.addLine(Logger::TEAM, -1.0, -34.0, -1.0, 34.0, "#999999");
        dlog.addLine(Logger::TEAM, -30.0, -17.0, -30.0, 17.0, "#999999");
        dlog.addLine(Logger::TEAM, -35.5, -34.0, -35.5, 34.0, "#999999");
    }

    // The bands split at x 36, −1, −30 and −35.5 with strict comparisons, and the wings lie beyond
    // |y| 17. Examples: (40, 20) is Cross, (36, 0) is OffMidField, (−33, 5) is Stopper, (−40, −20)
    // is CrossBlock and (−40, 0) is Danger.
    const bool wing = std::fabs(point.y) > 17.0;
    BallArea area;
    double min_x, max_x;
    if (point.x > 36.0) {
        area = wing ? Cross : ShootChance;
        min_x = 36.0;
        max_x = 52.5;
    } else if (point.x > -1.0) {
        area = wing ? DribbleAttack : OffMidField;
        min_x = -1.0;
        max_x = 36.0;
    } else if (point.x > -30.0) {
        area = wing ? DribbleBlock : DefMidField;
        min_x = -30.0;
        max_x = -1.0;
    } else if (point.x > -35.5) {
        area = wing ? CrossBlock : Stopper;
        // min_x and max_x only size the logged rectangle; the wing areas on our side span from the
        // goal line to −30.
        min_x = wing ? -52.5 : -35.5;
        max_x = -30.0;
    } else {
        area = wing ? CrossBlock : Danger;
        min_x = -52.5;
        max_x = wing ? -30.0 : -35.5;
    }

    dlog.addText(Logger::TEAM, "get_ball_area: %s", ball_area_name(area));
    if (dlog.isEnabled(Logger::TEAM)) {
        if (wing) {
            dlog.addRect(Logger::TEAM, min_x, -34.0, max_x - min_x, 17.0, "#00ff00");
            dlog.addRect(Logger::TEAM, min_x, 17.0, max_x - min_x, 17.0, "#00ff00");
        } else {
            dlog.addRect(Logger::TEAM, min_x, -17.0, max_x - min_x, 34.0, "#00ff00");
        }
    }
    return area;
}

double Strategy::get_normal_dash_power(const vorn::WorldModel& world)
{

    const ServerParam& SP = ServerParam::i();
    const vorn::SelfObject& self = world.self();
    const double max_power = SP.maxDashPower();

    // With the stamina capacity used up, the power is capped by the current stamina plus the
    // player type's extra stamina.
    if (self.staminaModel().capacityIsEmpty()) {
        return std::min(max_power, self.stamina() + self.playerType().extraStamina());
    }

    // Below half of the maximum stamina, recover mode starts; above 70 % it ends; in between it
    // keeps its last value, which is shared across calls.
    if (self.stamina() < SP.staminaMax() * 0.5) {
        s_recover_mode = true;
    } else if (self.stamina() > SP.staminaMax() * 0.7) {
        s_recover_mode = false;
    }

    const double recovery_step = self.playerType().staminaIncMax() * self.recovery();
    const vorn::InterceptTable& table = world.interceptTable();
    const Vector2D& ball = world.ball().pos();

    double power;
    int rule;
    // The first matching rule wins. Rule 1 is a player behind our defense line with the ball x
    // under that line plus 20. Rule 2 is recover mode, rule 3 a kickable teammate with the ball
    // within 20, and rule 4 a player beyond the offside line. Rule 5 is a ball past x 25 and 10
    // ahead of the player that we and our teammates reach more than 6 cycles before the opponents.
    // Rule 6 covers the rest.
    if (world.ourDefenseLineX() > self.pos().x && ball.x < world.ourDefenseLineX() + 20.0) {
        rule = 1;
        power = max_power;
    } else if (s_recover_mode) {
        rule = 2;
        // Example: staminaIncMax 45 at recovery 1 gives a recovery step of 45. Rule 2 then gives
        // 20, rule 3 49.5, rule 5 22.5 raised to at least a tenth of the maximum, and rule 6 76.5,
        // each capped at the maximum dash power.
        power = std::max(0.0, recovery_step - 25.0);
    } else if (world.existKickableTeammate() && world.ball().distFromSelf() < 20.0) {
        rule = 3;
        power = std::min(recovery_step * 1.1, max_power);
    } else if (self.pos().x > world.offsideLineX()) {
        rule = 4;
        power = max_power;
    } else if (ball.x > 25.0 && ball.x > self.pos().x + 10.0
               && table.selfReachCycle() < table.opponentReachCycle() - 6
               && table.teammateReachCycle() < table.opponentReachCycle() - 6) {
        rule = 5;
        power = std::clamp(recovery_step * 0.5, max_power * 0.1, max_power);
    } else {
        rule = 6;
        power = std::min(recovery_step * 1.7, max_power);
    }

    dlog.addText(Logger::TEAM, "get_normal_dash_power: rule %d power %.1f", rule, power);
    return power;
}
