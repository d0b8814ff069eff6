#ifndef VORN_PLAYER_VISUAL_SENSOR_H
#define VORN_PLAYER_VISUAL_SENSOR_H

#include <vorn/common/game_time.h>
#include <vorn/common/line_id.h>
#include <vorn/common/marker_id.h>

#include <list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorn {

/// The last see message, parsed into distance-ordered lists of seen objects in the polar form
/// the server gives (metres, degrees relative to the player's face).
class VisualSensor {
public:
    /// The distance of a record that holds no distance: the largest finite double.
    static const double DIST_ERR;
    /// The direction of a record that holds no direction (also body, face, arm when not given).
    static const double DIR_ERR;

    /// The kind of a seen object, told by the first letter of its name.
    enum ObjectType {
        Obj_Goal = 0,
        Obj_Goal_Behind = 1,
        Obj_Marker = 2,
        Obj_Marker_Behind = 3,
        Obj_Line = 4,
        Obj_Ball = 5,
        Obj_Player = 6,
        Obj_Unknown = 7,
    };

    /// What a player sighting tells.
    enum PlayerType {
        Player_Teammate = 10,          //!< our team, uniform number known
        Player_Unknown_Teammate = 11,  //!< our team, no uniform number
        Player_Opponent = 20,          //!< another team, uniform number known
        Player_Unknown_Opponent = 21,  //!< another team, no uniform number
        Player_Unknown = 30,           //!< no team name
        Player_Low_Mode = 31,          //!< too few or too many values; dropped silently
        Player_Illegal = 32,           //!< distance or direction unusable; dropped with a message
    };

    /// A seen distance and direction.
    struct PolarT {
        double dist_;  //!< metres; DIST_ERR when not given
        double dir_;   //!< degrees relative to the face; DIR_ERR when not given

        PolarT() : dist_(DIST_ERR), dir_(DIR_ERR) {}
        /// Sets the defaults again.
        void reset()
        {
            dist_ = DIST_ERR;
            dir_ = DIR_ERR;
        }
    };

    /// A seen object that may carry its distance and direction change.
    struct MovableT : public PolarT {
        bool has_vel_;      //!< true when both change values were read
        double dist_chng_;  //!< distance change, metres
        double dir_chng_;   //!< direction change, degrees

        MovableT() : PolarT(), has_vel_(false), dist_chng_(0.0), dir_chng_(0.0) {}
        /// Sets the defaults again.
        void reset()
        {
            PolarT::reset();
            has_vel_ = false;
            dist_chng_ = 0.0;
            dir_chng_ = 0.0;
        }
    };

    /// A seen flag or goal.
    struct MarkerT : public PolarT {
        ObjectType object_type_;  //!< one of the goal and marker kinds once recorded
        MarkerID id_;             //!< Marker_Unknown for landmarks seen behind

        MarkerT() : PolarT(), object_type_(Obj_Unknown), id_(Marker_Unknown) {}
        /// Sets the defaults again.
        void reset()
        {
            PolarT::reset();
            object_type_ = Obj_Unknown;
            id_ = Marker_Unknown;
        }
    };

    /// A seen field line.
    struct LineT : public PolarT {
        LineID id_;

        LineT() : PolarT(), id_(Line_Unknown) {}
        /// Sets the defaults again.
        void reset()
        {
            PolarT::reset();
            id_ = Line_Unknown;
        }
    };

    /// A seen ball.
    struct BallT : public MovableT {};

    /// A seen player.
    struct PlayerT : public MovableT {
        int unum_;      //!< uniform number 1..11, -1 when not known
        bool goalie_;
        double body_;   //!< seen body direction, DIR_ERR when not given
        double face_;   //!< seen face direction, DIR_ERR when not given
        double arm_;    //!< pointing direction, DIR_ERR when not given
        bool kicked_;
        bool tackle_;

        PlayerT()
            : MovableT(),
              unum_(-1),
              goalie_(false),
              body_(DIR_ERR),
              face_(DIR_ERR),
              arm_(DIR_ERR),
              kicked_(false),
              tackle_(false)
        {}
        /// Sets the defaults again.
        void reset()
        {
            MovableT::reset();
            unum_ = -1;
            goalie_ = false;
            body_ = DIR_ERR;
            face_ = DIR_ERR;
            arm_ = DIR_ERR;
            kicked_ = false;
            tackle_ = false;
        }
    };

    typedef std::vector<BallT> BallCont;
    typedef std::list<MarkerT> MarkerCont;
    typedef std::list<LineT> LineCont;
    typedef std::list<PlayerT> PlayerCont;

private:
    GameTime M_time;
    std::string M_opponent_team_name;
    // A short hash for the landmark names (FNV-1a).
    struct NameHash {
        std::size_t operator()(const std::string_view name) const noexcept
        {
            std::size_t h = 14695981039346656037ULL;
            for (const char c : name) {
                h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
            }
            return h;
        }
    };
    typedef std::unordered_map<std::string_view, MarkerID, NameHash> MarkerMap;

    // the landmark names (views of the static name table) of version 6 on and before it
    MarkerMap M_marker_map;
    MarkerMap M_marker_map_old;

    BallCont M_balls;
    MarkerCont M_markers;
    MarkerCont M_behind_markers;
    LineCont M_lines;
    PlayerCont M_teammates;
    PlayerCont M_unknown_teammates;
    PlayerCont M_opponents;
    PlayerCont M_unknown_opponents;
    PlayerCont M_unknown_players;

    // the nodes of the last message's lists, used again for the next one
    MarkerCont M_spare_markers;
    LineCont M_spare_lines;
    PlayerCont M_spare_players;

public:
    /// Builds an empty sensor with time (-1, 0) and both landmark name tables.
    VisualSensor();

    /// Replaces the lists with the objects of a see message; does nothing when a message of the
    /// same game time was parsed already. Faulty objects are left out (one error line each);
    /// a cut-off object at the end of the text is left out silently; a null text reads as empty.
    void parse(const char* msg, const char* team_name, const double& version,
               const GameTime& current);

    /// Returns the game time of the last parsed message ((-1, 0) before the first).
    const GameTime& time() const { return M_time; }
    /// Returns the other team's name, empty until a player of another team was seen.
    const std::string& opponentTeamName() const { return M_opponent_team_name; }
    /// Returns the seen balls in message order.
    const BallCont& balls() const { return M_balls; }
    /// Returns the named flags and goals in view, nearest first.
    const MarkerCont& markers() const { return M_markers; }
    /// Returns the flags and goals seen behind (no identifier), nearest first.
    const MarkerCont& behindMarkers() const { return M_behind_markers; }
    /// Returns the seen field lines, nearest first.
    const LineCont& lines() const { return M_lines; }
    /// Returns our players with a known uniform number, nearest first.
    const PlayerCont& teammates() const { return M_teammates; }
    /// Returns our players without uniform number, nearest first.
    const PlayerCont& unknownTeammates() const { return M_unknown_teammates; }
    /// Returns the other team's players with a known uniform number, nearest first.
    const PlayerCont& opponents() const { return M_opponents; }
    /// Returns the other team's players without uniform number, nearest first.
    const PlayerCont& unknownOpponents() const { return M_unknown_opponents; }
    /// Returns the players of unknown team, nearest first.
    const PlayerCont& unknownPlayers() const { return M_unknown_players; }

    /// Writes the lists (not the behind markers) as text; returns os.
    std::ostream& print(std::ostream& os) const;

private:
    ObjectType getObjectTypeOf(const char c) const;
    // Each reads one object: name is its name after the opening parentheses, name_end the
    // closing parenthesis of the name, obj_end the object's own.
    bool parseMarker(const char* name, const char* name_end, const char* obj_end,
                     const double& version, MarkerT* marker) const;
    bool parseLine(const char* name, const char* name_end, const char* obj_end,
                   const double& version, LineT* line) const;
    bool parseBall(const char* name_end, const char* obj_end, BallT* ball) const;
    PlayerType parsePlayer(const char* name, const char* name_end, const char* obj_end,
                           const char* team_name, const std::size_t team_name_len,
                           PlayerT* player);
    void clearAll();
};

/// Orders two seen objects by distance: true when lhs is nearer.
struct SeenDistCmp {
    /// Returns true when lhs.dist_ is smaller than rhs.dist_.
    bool operator()(const VisualSensor::PolarT& lhs, const VisualSensor::PolarT& rhs) const
    {
        return lhs.dist_ < rhs.dist_;
    }
};

}  // namespace vorn

#endif
