#ifndef VORN_PLAYER_WORLD_MODEL_H
#define VORN_PLAYER_WORLD_MODEL_H

// The player's picture of the game: its own estimate, the ball, every other player it
// tracks, the play mode and the times of the last sensations, and the values derived from
// them once per decision (sorted player views, team lines, offside line, last kicker,
// direction counts, the interception table). Everything is held in our team's frame (our
// goal at x = -52.5).
//
// The agent feeds it through the update entry points (world_model_update*.cpp) and the
// setters; decision code reads it through the const accessors and the queries. Every update
// entry point may add, move or delete players, so each one empties the sorted views, the
// known-player arrays and the interception table and takes a new update id; the decision's
// update rebuilds them. A sense_body, see or fullstate update for a time it already took is
// refused before that and changes nothing. Pointers into the player lists are valid until
// the next entry point, and a cache computed from the model (see UpdateStamp) is current
// only while its id holds.

#include <vorn/common/card.h>
#include <vorn/common/game_time.h>
#include <vorn/common/types.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/abstract_player_object.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/localization.h>
#include <vorn/player/player_object.h>
#include <vorn/player/player_predicate.h>
#include <vorn/player/self_object.h>
#include <vorn/player/view_area.h>
#include <vorn/player/view_grid_map.h>
#include <vorn/util/game_mode.h>

#include <array>
#include <deque>
#include <memory>
#include <string>

namespace vorn {

class ActionEffector;
class AudioMemory;
class BodySensor;
class FullstateSensor;
class InterceptTable;
class PenaltyKickState;
class PlayerType;
class VisualSensor;

/// The last view cones, newest first.
typedef std::deque<ViewArea> ViewAreaCont;

class WorldModel {
public:
    /// Length of the view-area record.
    static constexpr int MAX_RECORD = 30;
    /// Width of a direction sector, degrees.
    static constexpr double DIR_STEP = 5.0;
    /// Number of direction sectors.
    static constexpr int DIR_CONF_DIVS = 72;

    /// Count used for "never seen" in the direction sectors and in getPointCount().
    static constexpr int NEVER_SEEN_COUNT = 1000;
    /// Distance reported by the distance queries when no player qualifies.
    static constexpr double NO_PLAYER_DIST = 65535.0;

private:
    std::unique_ptr<Localization> M_localize;          //!< self, ball and player localisation
    std::unique_ptr<InterceptTable> M_intercept_table; //!< reach-cycle predictions
    std::shared_ptr<AudioMemory> M_audio_memory;       //!< what teammates said (shared with the say parsers)
    std::unique_ptr<PenaltyKickState> M_penalty_kick_state;  //!< shoot-out bookkeeping

    std::string M_teamname;           //!< our team name
    SideID M_our_side;                //!< our side; NEUTRAL until initTeamInfo
    std::string M_opponent_teamname;  //!< taken from the first see that names the opponents

    GameTime M_time;                      //!< time of the last internal update (the current cycle)
    GameTime M_sense_body_time;           //!< time of the last sense_body applied
    GameTime M_see_time;                  //!< time of the last see applied
    GameTime M_fullstate_time;            //!< time of the last fullstate applied
    GameTime M_last_set_play_start_time;  //!< when the current set play began
    long M_setplay_count;                 //!< decisions since the set play began or a wait request
    GameMode M_game_mode;                 //!< current play mode
    GameTime M_training_time;             //!< time of the last trainer "training" message

    bool M_valid;  //!< the model may be used

    unsigned long M_update_id;  //!< see updateId()

    SelfObject M_self;  //!< the agent
    BallObject M_ball;  //!< the ball

    PlayerCont M_teammates;        //!< tracked teammates
    PlayerCont M_opponents;        //!< tracked opponents
    PlayerCont M_unknown_players;  //!< tracked players of unknown side

    PlayerPtrCont M_teammates_from_self;  //!< teammates, nearest to the agent first
    PlayerPtrCont M_opponents_from_self;  //!< opponents and unknown players, nearest to the agent first
    PlayerPtrCont M_teammates_from_ball;  //!< teammates, nearest to the ball first
    PlayerPtrCont M_opponents_from_ball;  //!< opponents and unknown players, nearest to the ball first

    int M_our_goalie_unum;    //!< our goalie's number, -1 until known
    int M_their_goalie_unum;  //!< their goalie's number, -1 until known

    AbstractPlayerCont M_all_players;    //!< the agent, teammates, then opponents and unknown players
    AbstractPlayerCont M_our_players;    //!< the agent, then teammates nearest to the ball first
    AbstractPlayerCont M_their_players;  //!< opponents and unknown players nearest to the ball first

    std::array<const AbstractPlayerObject*, 12> M_known_teammates;  //!< by number (index 0 unused)
    std::array<const AbstractPlayerObject*, 12> M_known_opponents;  //!< by number (index 0 unused)

    double M_offside_line_x;   //!< offside line for our attackers
    int M_offside_line_count;  //!< its confidence count

    double M_our_offense_line_x;       //!< our most advanced x
    double M_our_defense_line_x;       //!< our defense line x
    double M_their_offense_line_x;     //!< their most advanced x
    double M_their_defense_line_x;     //!< their defense line x
    int M_their_defense_line_count;    //!< confidence count of their defense line

    double M_our_offense_player_line_x;    //!< player-only lines (no ball, no smoothing)
    double M_our_defense_player_line_x;
    double M_their_offense_player_line_x;
    double M_their_defense_player_line_x;

    bool M_exist_kickable_teammate;  //!< some teammate can kick the ball now
    bool M_exist_kickable_opponent;  //!< some opponent or unknown player can kick the ball now

    SideID M_last_kicker_side;  //!< side judged to have touched the ball last

    std::array<int, 11> M_teammate_types;  //!< type id per uniform number (index number - 1)
    std::array<int, 11> M_opponent_types;  //!< the same for opponents
    std::array<Card, 11> M_teammate_card;  //!< card per teammate number (index number - 1)
    std::array<Card, 11> M_opponent_card;  //!< card per opponent number

    std::array<int, DIR_CONF_DIVS> M_dir_count;  //!< cycles since each sector was in the view cone

    ViewAreaCont M_view_area_cont;  //!< the last MAX_RECORD view cones, newest first
    ViewGridMap M_view_grid_map;    //!< the view-area grid; offered to readers only

    friend class WorldModelTestAccess;  // tests build a field by hand

public:
    /// Creates the localisation, the intercept table, a fresh audio memory and the penalty
    /// state; everything else starts unknown (see the member comments).
    WorldModel();

    /// Deletes the owned objects.
    ~WorldModel();

    WorldModel(const WorldModel&) = delete;
    WorldModel& operator=(const WorldModel&) = delete;

    /// Binds the model to our team once the server's init reply is known: stores team name
    /// and side, initialises the agent, sets every player type id to 0. False (one error
    /// line) without localisation or audio memory, or for a number outside 1..11.
    bool initTeamInfo(const std::string& teamname, const SideID ourside, const int my_unum,
                      const bool my_goalie);

    /// Replaces the shared audio memory; an empty pointer is refused with an error line.
    void setAudioMemory(const std::shared_ptr<AudioMemory>& memory);

    /// Marks the model usable or not.
    void setValid(const bool is_valid) { M_valid = is_valid; }
    /// Returns true while the model may be used.
    bool isValid() const { return M_valid; }

    //
    // Update entry points (world_model_update*.cpp)
    //

    /// Applies a body sensation; runs the once-per-cycle update when current is new.
    void updateAfterSenseBody(const BodySensor& sense_body, const ActionEffector& act,
                              const GameTime& current);

    /// Applies the first see of a game time: localises the agent, the ball and the players
    /// and records the view cone.
    void updateAfterSee(const VisualSensor& see, const BodySensor& sense_body,
                        const ActionEffector& act, const GameTime& current);

    /// Replaces the estimates by the exact values of a fullstate (our team's frame).
    void updateAfterFullstate(const FullstateSensor& fullstate, const ActionEffector& act,
                              const GameTime& current);

    /// Merges heard information and recomputes every derived value; once per decision.
    void updateJustBeforeDecision(const ActionEffector& act, const GameTime& current);

    //
    // Setters (play mode, player types, cards, command effects)
    //

    /// Takes a referee play mode; keeps the set-play clock and the shoot-out state.
    void updateGameMode(const GameMode& game_mode, const GameTime& current);

    /// Stores a teammate's player type (change_player_type); the agent takes the type when
    /// it is its own number. Numbers outside 1..11 are refused with an error line.
    void setOurPlayerType(const int unum, const int id);

    /// Stores an opponent's player type (change_player_type, coach). Numbers outside 1..11
    /// are refused with an error line.
    void setTheirPlayerType(const int unum, const int id);

    /// Stores a card shown to a player of the given side; illegal numbers or sides are
    /// refused with an error line.
    void setCard(const SideID side, const int unum, const Card card);

    /// Stores the time of the trainer's "training" message.
    void setTrainingTime(const GameTime& t) { M_training_time = t; }

    /// Applies the support commands just registered (change_view, pointto, attentionto) to
    /// the agent's estimate.
    void setCommandEffect(const ActionEffector& act);

    /// Takes a view mode that the agent changed outside the command message (see
    /// synchronisation).
    void setOwnViewMode(const ViewWidth& width, const ViewQuality& quality)
    {
        M_self.setViewMode(width, quality);
    }

    /// Sets the shoot-out kick taker directly.
    void setPenaltyKickTaker(const SideID side, const int unum);

    //
    // Accessors
    //

    const std::string& teamName() const { return M_teamname; }
    SideID ourSide() const { return M_our_side; }
    const std::string& opponentTeamName() const { return M_opponent_teamname; }
    /// Returns RIGHT when our side is LEFT, else LEFT.
    SideID theirSide() const { return M_our_side == LEFT ? RIGHT : LEFT; }

    const GameTime& time() const { return M_time; }
    /// Changes at every update entry point that is not refused, and no two models share one:
    /// a cache computed from the model is current while the id it was computed at is still
    /// this one.
    unsigned long updateId() const { return M_update_id; }
    const GameTime& senseBodyTime() const { return M_sense_body_time; }
    const GameTime& seeTime() const { return M_see_time; }
    const GameTime& fullstateTime() const { return M_fullstate_time; }
    const GameTime& lastSetPlayStartTime() const { return M_last_set_play_start_time; }
    long setplayCount() const { return M_setplay_count; }
    const GameMode& gameMode() const { return M_game_mode; }
    const GameTime& trainingTime() const { return M_training_time; }

    const SelfObject& self() const { return M_self; }
    const BallObject& ball() const { return M_ball; }

    const PlayerCont& teammates() const { return M_teammates; }
    const PlayerCont& opponents() const { return M_opponents; }
    const PlayerCont& unknownPlayers() const { return M_unknown_players; }

    const PlayerPtrCont& teammatesFromSelf() const { return M_teammates_from_self; }
    const PlayerPtrCont& opponentsFromSelf() const { return M_opponents_from_self; }
    const PlayerPtrCont& teammatesFromBall() const { return M_teammates_from_ball; }
    const PlayerPtrCont& opponentsFromBall() const { return M_opponents_from_ball; }

    int ourGoalieUnum() const { return M_our_goalie_unum; }
    int theirGoalieUnum() const { return M_their_goalie_unum; }

    const AbstractPlayerCont& allPlayers() const { return M_all_players; }
    const AbstractPlayerCont& ourPlayers() const { return M_our_players; }
    const AbstractPlayerCont& theirPlayers() const { return M_their_players; }

    double offsideLineX() const { return M_offside_line_x; }
    int offsideLineCount() const { return M_offside_line_count; }
    double ourOffenseLineX() const { return M_our_offense_line_x; }
    double ourDefenseLineX() const { return M_our_defense_line_x; }
    double theirOffenseLineX() const { return M_their_offense_line_x; }
    double theirDefenseLineX() const { return M_their_defense_line_x; }
    int theirDefenseLineCount() const { return M_their_defense_line_count; }
    double ourOffensePlayerLineX() const { return M_our_offense_player_line_x; }
    double ourDefensePlayerLineX() const { return M_our_defense_player_line_x; }
    double theirOffensePlayerLineX() const { return M_their_offense_player_line_x; }
    double theirDefensePlayerLineX() const { return M_their_defense_player_line_x; }

    bool existKickableTeammate() const { return M_exist_kickable_teammate; }
    bool existKickableOpponent() const { return M_exist_kickable_opponent; }
    SideID lastKickerSide() const { return M_last_kicker_side; }

    const ViewAreaCont& viewAreaCont() const { return M_view_area_cont; }
    const ViewGridMap& viewGridMap() const { return M_view_grid_map; }
    const InterceptTable& interceptTable() const;
    const PenaltyKickState& penaltyKickState() const;
    const AudioMemory& audioMemory() const;

    /// Returns the stored type id of teammate unum (1..11); -1 for other numbers.
    int ourPlayerTypeId(const int unum) const;
    /// Returns the stored type id of opponent unum (1..11); -1 for other numbers.
    int theirPlayerTypeId(const int unum) const;
    /// Returns the stored card of teammate unum (1..11); NO_CARD for other numbers.
    Card ourCard(const int unum) const;
    /// Returns the stored card of opponent unum (1..11); NO_CARD for other numbers.
    Card theirCard(const int unum) const;

    //
    // Players by number
    //

    /// Returns our player of this number tracked this decision (the agent for its own
    /// number); null for numbers outside 1..11 and for numbers not tracked.
    const AbstractPlayerObject* ourPlayer(const int unum) const;
    /// Returns their player (or unknown-side player) of this number; null as ourPlayer.
    const AbstractPlayerObject* theirPlayer(const int unum) const;

    /// Returns the type of teammate unum; the type of id 0 when the number or its id is not
    /// known to the player-type set.
    const PlayerType* ourPlayerType(const int unum) const;
    /// Returns the type of opponent unum; the stand-by type (id -1) when unknown.
    const PlayerType* theirPlayerType(const int unum) const;

    //
    // Queries: a count threshold accepts players whose position count is at most it;
    // with_goalie false skips players flagged goalie.
    //

    /// The first player of a sorted list that is not a ghost and whose position count is at
    /// most count_thr (goalies skipped unless with_goalie); null when there is none.
    static const PlayerObject* getFirstPlayer(const PlayerPtrCont& players, const int count_thr,
                                              const bool with_goalie);

    const PlayerObject* getTeammateNearestToSelf(const int count_thr,
                                                 const bool with_goalie = true) const;
    const PlayerObject* getOpponentNearestToSelf(const int count_thr,
                                                 const bool with_goalie = true) const;
    const PlayerObject* getTeammateNearestToBall(const int count_thr,
                                                 const bool with_goalie = true) const;
    const PlayerObject* getOpponentNearestToBall(const int count_thr,
                                                 const bool with_goalie = true) const;

    /// Distance of that player from the agent (or the ball); NO_PLAYER_DIST when none.
    double getDistTeammateNearestToSelf(const int count_thr, const bool with_goalie = true) const;
    double getDistOpponentNearestToSelf(const int count_thr, const bool with_goalie = true) const;
    double getDistTeammateNearestToBall(const int count_thr, const bool with_goalie = true) const;
    double getDistOpponentNearestToBall(const int count_thr, const bool with_goalie = true) const;

    /// Returns the teammate nearest to point (within 200 m); writes its distance to
    /// dist_to_point when one is found and dist_to_point is given.
    const PlayerObject* getTeammateNearestTo(const Vector2D& point, const int count_thr,
                                             double* dist_to_point) const;
    /// The same over opponents and unknown players.
    const PlayerObject* getOpponentNearestTo(const Vector2D& point, const int count_thr,
                                             double* dist_to_point) const;

    double getDistTeammateNearestTo(const Vector2D& point, const int count_thr) const;
    double getDistOpponentNearestTo(const Vector2D& point, const int count_thr) const;

    /// Returns true when a teammate within the threshold, not a ghost and allowed by the
    /// goalie flag lies inside region (any type with contains(Vector2D)).
    template <typename REGION>
    bool existTeammateIn(const REGION& region, const int count_thr, const bool with_goalie) const
    {
        return existPlayerIn(M_teammates_from_self, region, count_thr, with_goalie);
    }

    /// The same over opponents and unknown players.
    template <typename REGION>
    bool existOpponentIn(const REGION& region, const int count_thr, const bool with_goalie) const
    {
        return existPlayerIn(M_opponents_from_self, region, count_thr, with_goalie);
    }

    /// Returns the players of allPlayers() that predicate accepts, in that order. Takes
    /// ownership of predicate and deletes it; null gives an empty list.
    AbstractPlayerCont getPlayerCont(const PlayerPredicate* predicate) const;
    /// The same with a shared predicate, left alive; empty gives an empty list.
    AbstractPlayerCont getPlayerCont(const std::shared_ptr<const PlayerPredicate>& predicate) const;
    /// Appends the accepted players to cont; takes ownership of predicate.
    void getPlayerCont(AbstractPlayerCont& cont, const PlayerPredicate* predicate) const;
    /// Appends the accepted players to cont; the shared predicate stays alive.
    void getPlayerCont(AbstractPlayerCont& cont,
                       const std::shared_ptr<const PlayerPredicate>& predicate) const;

    /// Returns how many players of allPlayers() predicate accepts; takes ownership of it.
    int countPlayer(const PlayerPredicate* predicate) const;
    /// The same with a shared predicate, left alive.
    int countPlayer(const std::shared_ptr<const PlayerPredicate>& predicate) const;

    /// Returns the first teammate flagged goalie, else the agent when it is the goalie,
    /// else null.
    const AbstractPlayerObject* getOurGoalie() const;
    /// Returns the first opponent flagged goalie, else null.
    const PlayerObject* getOpponentGoalie() const;

    /// Returns the count of the direction sector holding angle.
    int dirCount(const AngleDeg& angle) const;

    /// Scans the sectors from angle - width / 2 over width degrees (from angle itself when
    /// width is at most DIR_STEP); writes the maximum, sum and average count to the given
    /// outputs and returns the number of sectors read. An invalid width (<= 0 or > 360)
    /// gives NEVER_SEEN_COUNT, an error line and untouched outputs.
    int dirRangeCount(const AngleDeg& angle, const double& width, int* max_count,
                      int* sum_count, int* ave_count) const;

    /// Returns how many cycles ago point was last inside a view cone (NEVER_SEEN_COUNT when
    /// not within the record); dir_thr narrows each cone on both sides.
    int getPointCount(const Vector2D& point, const double& dir_thr) const;

    /// Returns the direction sector index of a direction in [-180, 180] (may fall outside
    /// 0..DIR_CONF_DIVS - 1 for other values).
    static int dir_sector_index(const double dir);

private:
    /// The start of every update entry point that is not refused: a new update id, and
    /// everything that points into the player lists emptied (the sorted views, the known
    /// players, the interception table), since the update may delete players.
    void beginUpdate();

    /// Writes "<team> : <unum>" (the prefix of the setters' error lines).
    std::string errorPrefix() const;


    /// Returns the player of cont within count_thr nearest to point (squared distance
    /// below 200 m squared); writes the distance when found and dist_to_point is given.
    static const PlayerObject* nearestPlayerTo(const PlayerPtrCont& cont, const Vector2D& point,
                                               const int count_thr, double* dist_to_point);

    template <typename REGION>
    static bool existPlayerIn(const PlayerPtrCont& cont, const REGION& region,
                              const int count_thr, const bool with_goalie)
    {
        for (const PlayerObject* p : cont) {
            if (p->posCount() > count_thr || p->isGhost()) continue;
            if (!with_goalie && p->goalie()) continue;
            if (region.contains(p->pos())) return true;
        }
        return false;
    }

    //
    // Internal steps of the updates (world_model_update*.cpp)
    //

    /// The once-per-cycle update: advances the estimates by the last commands, empties the
    /// views, ages and prunes the players, ages the direction counts, shifts the view record.
    void update(const ActionEffector& act, const GameTime& current);

    /// Localises the agent from a see (mirrored when needed); false when it fails.
    bool localizeSelf(const VisualSensor& see, const BodySensor& sense_body,
                      const GameTime& current);
    /// Localises the ball from a see.
    void localizeBall(const VisualSensor& see, const ActionEffector& act, const GameTime& current);
    /// Estimates the ball velocity from the change of the seen relative position; the last
    /// three arguments are outputs.
    void estimateBallVelByPosDiff(const VisualSensor& see, const ActionEffector& act,
                                  const Vector2D& rpos, const Vector2D& rpos_error,
                                  Vector2D& vel, Vector2D& vel_error, int& vel_count);

    /// Matches every seen player to a tracked one or creates it.
    void localizePlayers(const VisualSensor& see);
    /// Matches one sighting of known side.
    void checkTeamPlayer(const SideID side, const Localization::PlayerT& player,
                         const double& seen_dist, PlayerCont& old_known_players,
                         PlayerCont& old_unknown_players, PlayerCont& new_known_players);
    /// Matches one sighting of unknown side.
    void checkUnknownPlayer(const Localization::PlayerT& player, const double& seen_dist,
                            PlayerCont& old_teammates, PlayerCont& old_opponents,
                            PlayerCont& old_unknown_players, PlayerCont& new_teammates,
                            PlayerCont& new_opponents, PlayerCont& new_unknown_players);
    /// Marks or deletes tracked objects inside the cone that were not seen.
    void checkGhost(const ViewArea& varea);
    /// Resets the direction counts of the sectors inside the cone.
    void updateDirCount(const ViewArea& varea);

    /// Heard ball reports.
    void updateBallByHear(const ActionEffector& act);
    /// Heard reports of their goalie.
    void updateGoalieByHear();
    /// Heard reports of other players.
    void updatePlayerByHear();
    /// Corrects ball and agent when they overlap.
    void updateCollision();
    /// Fills in the last missing uniform number.
    void estimateUnknownPlayerUnum();
    /// Copies the stored type ids into the player objects.
    void updatePlayerType();
    /// Copies the stored cards into the player objects.
    void updatePlayerCard();

    /// Empties the player lists sorted by distance, the side lists and the known-player tables;
    /// their storage is kept.
    void clearPlayerViews();
    /// Sorted views, all/our/their lists, known arrays, goalie numbers, kickable flags.
    void updatePlayerStateCache();
    void updateOurOffenseLine();
    void updateOurDefenseLine();
    void updateTheirOffenseLine();
    void updateTheirDefenseLine();
    void updateOffsideLine();
    void updatePlayerLines();
    void updateLastKicker();
    void updateInterceptTable();

    // Update steps (world_model_update*.cpp)

    /// Applies one fullstate entry (our team's frame) to target, or to a new player appended
    /// to players when target is null. An entry whose position or velocity is not finite is
    /// not used; its other numbers that are not finite keep the estimate's values.
    void updatePlayerByFullstate(PlayerObject* target, PlayerCont& players,
                                 FullstateSensor::PlayerT* entry, const Vector2D& ball_pos);
};

}  // namespace vorn

#endif
