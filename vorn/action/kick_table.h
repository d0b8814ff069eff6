#ifndef VORN_ACTION_KICK_TABLE_H
#define VORN_ACTION_KICK_TABLE_H

// The multi-kick planner: a grid of 35 ball positions around the body and 72 direction tables
// of two-kick paths between them, built for the default player type of the current server
// parameters or loaded from a "kick-table" file; the largest ball velocity one kick can give;
// the grid placed around the kicker once per game time with the opponents' interference and
// the pitch flags; and the search and scoring of one-, two- and three-kick sequences over it.
//
// Reads: vorn::ServerParam (ball size, power, speed, decay and noise values), the player
// types and, in simulate(), the world model (the kicker, the ball and the opponents). search()
// takes the kicker, the ball and the placed grid as plain values.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

namespace vorn {

class PlayerType;
class WorldModel;

class KickTable {
public:
    enum {
        MAX_DEPTH = 2,
        STATE_DIVS_NEAR = 8,
        STATE_DIVS_MID = 12,
        STATE_DIVS_FAR = 15,
        NUM_STATE = STATE_DIVS_NEAR + STATE_DIVS_MID + STATE_DIVS_FAR,  // 35
        DEST_DIR_DIVS = 72,
        MAX_TABLE_SIZE = 256,
    };

    /// Ring rates: where within the kickable margin each ring lies.
    static constexpr double NEAR_SIDE_RATE = 0.3;
    static constexpr double MID_RATE = 0.5;
    static constexpr double FAR_SIDE_RATE = 0.7;

    /// Interference bits of a state or a sequence, combined in their flag_ fields.
    enum Flag {
        SAFETY = 0x0000,                   //!< nothing found
        NEXT_TACKLABLE = 0x0001,           //!< an opponent can tackle the ball after one dash
        NEXT_KICKABLE = 0x0002,            //!< an opponent can kick the ball after one dash
        TACKLABLE = 0x0004,                //!< an opponent can tackle the ball with high probability
        KICKABLE = 0x0008,                 //!< an opponent can kick the ball
        SELF_COLLISION = 0x0010,           //!< the released ball hits the kicker himself
        RELEASE_INTERFERE = 0x0020,        //!< an opponent reaches the ball just after release
        MAYBE_RELEASE_INTERFERE = 0x0040,  //!< an opponent may reach the released ball
        OUT_OF_PITCH = 0x0080,             //!< the ball position lies outside the pitch
        KICK_MISS_POSSIBILITY = 0x0100,    //!< kick noise may take the ball out of reach
    };

    /// One ball position of the grid. In the grid, pos_ is relative to the body (x along the
    /// body direction, y along the body direction + 90 degrees).
    struct State {
        int index_;         //!< grid index; -1 when unset
        double dist_;       //!< distance from the player's centre [m]
        Vector2D pos_;      //!< the position [m]
        double kick_rate_;  //!< kick power rate at that position
        int flag_;          //!< Flag bits

        State()
            : index_(-1),
              dist_(0.0),
              pos_(0.0, 0.0),
              kick_rate_(0.0),
              flag_(0xffff)
        {
        }

        State(const int index, const double& dist, const Vector2D& pos, const double& kick_rate)
            : index_(index),
              dist_(dist),
              pos_(pos),
              kick_rate_(kick_rate),
              flag_(0)
        {
        }
    };

    /// One two-kick path: the ball is kicked at origin_ to dest_, and from there along the
    /// table's direction.
    struct Path {
        int origin_;       //!< grid index of the ball at the first kick
        int dest_;         //!< grid index of the ball at the second kick
        double max_speed_; //!< the largest speed the second kick gives along the direction
        double power_;     //!< the power that second kick needs

        Path()
            : origin_(0),
              dest_(0),
              max_speed_(0.0),
              power_(1000.0)
        {
        }

        Path(const int origin, const int dest, const double& max_speed, const double& power)
            : origin_(origin),
              dest_(dest),
              max_speed_(max_speed),
              power_(power)
        {
        }
    };

    /// One candidate kick sequence, kept by value by the kicking actions.
    struct Sequence {
        int flag_;                        //!< Flag bits met on the way
        std::vector<Vector2D> pos_list_;  //!< global ball position one cycle after each kick
        double speed_;                    //!< ball speed after the last kick
        double power_;                    //!< power of the last kick
        double score_;

        Sequence()
            : flag_(0),
              speed_(0.0),
              power_(10000.0),
              score_(0.0)
        {
        }
    };

    using Table = std::vector<Path>;

    /// The kicker and the ball as one search sees them, in the global pitch frame.
    struct Kicker {
        Vector2D pos_;                  //!< the kicker's position
        Vector2D vel_;                  //!< the kicker's velocity
        AngleDeg body_;                 //!< the kicker's body direction
        const PlayerType* player_type_; //!< the kicker's type; never null
        Vector2D ball_pos_;             //!< the ball's position
        Vector2D ball_vel_;             //!< the ball's velocity
    };

    /// The grid placed around the kicker one (cache[0]) and two (cache[1]) cycles ahead:
    /// NUM_STATE global states each, in grid index order.
    using StateCache = std::array<std::vector<State>, 2>;

private:
    double M_player_size;     //!< player size of the held grid and tables; 0 until then
    double M_kickable_margin; //!< kickable margin of the held grid and tables
    double M_ball_size;       //!< ball size of the held grid and tables

    std::vector<State> M_state_list;            //!< the grid, in index order
    std::array<Table, DEST_DIR_DIVS> M_tables;  //!< table i: direction -180 + 5 i off the body

    State M_current_state;     //!< the ball now: global position, the kicker's kick rate, flags
    StateCache M_state_cache;  //!< the grid placed around the kicker one and two cycles ahead
    GameTime M_state_time;     //!< game time of the placed grid; (-1, 0) before the first

    std::vector<Sequence> M_candidates;  //!< the candidate sequences of the last search

public:
    /// An empty table: sizes 0, no grid, no paths. The program uses instance().
    KickTable();

    KickTable(const KickTable&) = delete;
    KickTable& operator=(const KickTable&) = delete;

    /// Returns the process-wide table, empty until createTables() or read() fills it.
    static KickTable& instance();

    /// Returns the near ring radius [m] for the type.
    static double calc_near_dist(const PlayerType& player_type);
    /// Returns the middle ring radius [m] for the type.
    static double calc_mid_dist(const PlayerType& player_type);
    /// Returns the far ring radius [m] for the type.
    static double calc_far_dist(const PlayerType& player_type);

    /// Returns the largest ball velocity one kick of rate krate can give along dir, starting
    /// from ball_vel (dir in the frame of ball_vel); (0, 0) when no kick sends the ball that
    /// way within the server's ball speed limit.
    static Vector2D calc_max_velocity(const AngleDeg& dir, const double& krate,
                                      const Vector2D& ball_vel);

    /// Builds grid and tables for the default type of the current server parameters. Tables
    /// already held for the same player size, kickable margin and ball size are kept. Always
    /// true: the tables are ready when it returns.
    bool createTables();

    /// Loads a kick-table file. A file that is missing, cannot be read whole or holds more
    /// than MAX_INPUT_FILE_BYTES gives false, says nothing and changes nothing. A file that
    /// does not parse, or whose shape is wrong (not 35 states in index order, a path
    /// index outside the grid, more than 256 paths in a table, a value that is not finite,
    /// a negative count or speed) prints "read kick table ... failed. line=<n>" with the first
    /// offending line and gives false; a path line without two integers and two reals gives
    /// false without the line. Nothing of such a file is kept, and the tables are
    /// then made ready for the current server parameters as createTables() does (the held
    /// ones kept when they fit, built otherwise). A sound file replaces grid, tables and
    /// sizes and prints "read kick table ... ok".
    bool read(const std::string& file_path);

    /// The same for a stream that holds the file's text (an unreadable stream is read as an
    /// empty file).
    bool read(std::istream& is);

    /// Writes the held sizes, grid and tables in the format read() accepts; false when the
    /// file cannot be opened.
    bool write(const std::string& file_path) const;

    /// Writes the same text to a stream.
    void write(std::ostream& os) const;

    /// Searches the kick sequences of the kicker in world towards target_point: places the
    /// grid around the kicker with the opponents' interference and the pitch flags (once per
    /// game time), marks the self-collision and release interference for this target and
    /// speed, then runs search(). The result is that of search(); an empty grid prints an
    /// error line and gives false. Input search() refuses (not finite) places nothing.
    bool simulate(const WorldModel& world, const Vector2D& target_point,
                  const double& first_speed, const double& allowable_speed, const int max_step,
                  Sequence& sequence);

    /// Returns the ball's state of the last simulate(): its position, the kicker's kick rate
    /// and the flags of the ball now and of a release from it.
    const State& currentState() const { return M_current_state; }

    /// Returns the grid placed around the kicker by the last simulate().
    const StateCache& stateCache() const { return M_state_cache; }

    /// Lists the one-, two- and three-kick sequences (up to max_step kicks) that send the ball
    /// from the kicker towards target_point with first_speed (limited to [0, ball_speed_max]),
    /// scores them and copies the best into sequence (the earliest on equal scores). current
    /// is the ball's state now (global position, the kicker's kick rate, its flags); cache is
    /// the grid placed around the kicker with its flags, self-collision and release bits
    /// already set for this target and speed. True when the chosen sequence reaches the
    /// speed; false, with sequence unchanged, when there is no candidate; false with the best
    /// slower sequence otherwise. An empty grid (or a cache that is not the whole grid)
    /// prints an error line and gives false. A target point, kicker position, body
    /// direction, ball position or velocity that is not finite, or a NaN speed, prints one
    /// warning line and gives false with sequence unchanged; so does, without the line, a
    /// ball that is not kickable (a kick rate of 0 or less in current).
    bool search(const Kicker& kicker, const State& current, const StateCache& cache,
                const Vector2D& target_point, const double& first_speed,
                const double& allowable_speed, const int max_step, Sequence& sequence);

    /// Returns the candidates of the last search, in the order they were found.
    const std::vector<Sequence>& candidates() const { return M_candidates; }

    /// Returns the grid (empty until built or read).
    const std::vector<State>& stateList() const { return M_state_list; }

    /// Returns the 72 direction tables.
    const std::array<Table, DEST_DIR_DIVS>& tables() const { return M_tables; }

private:
    /// True, after one warning line, when the input of a search is not finite.
    static bool refusesInput(const Kicker& kicker, const Vector2D& target_point,
                             const double& first_speed);

    /// Places the grid around the kicker unless it was placed at the world's game time.
    void updateState(const WorldModel& world);
    /// Places the ball's state and the grid one and two cycles ahead, with their flags.
    void createStateCache(const WorldModel& world);
    /// Marks the states whose released ball would hit the kicker.
    void checkCollisionAfterRelease(const WorldModel& world, const Vector2D& target_point,
                                    const double& first_speed);
    /// Marks the states whose released ball an opponent reaches or may reach.
    void checkInterfereAfterRelease(const WorldModel& world, const Vector2D& target_point,
                                    const double& first_speed);

    /// Sets the opponents' interference bits of a ball at state.
    static void checkInterfereAt(const WorldModel& world, State& state);
    /// Adds the release bits of a ball released at state towards target_point, met by the
    /// opponents after cycle cycles of drift.
    static void checkInterfereAfterRelease(const WorldModel& world, const Vector2D& target_point,
                                           const double& first_speed, const int cycle,
                                           State& state);

    /// Fills the grid for the type.
    void createStateList(const PlayerType& player_type);

    /// Fills table with the paths for direction angle, sorted and cut to MAX_TABLE_SIZE.
    void createTable(const AngleDeg& angle, Table& table) const;

    /// Adds the one-kick candidate; true when it reaches the speed.
    bool simulateOneStep(const Kicker& kicker, const State& current,
                         const Vector2D& target_point, const double& first_speed);
    /// Adds the two-kick candidates: full ones and the best partial one.
    void simulateTwoStep(const Kicker& kicker, const State& current, const StateCache& cache,
                         const Vector2D& target_point, const double& first_speed);
    /// Adds the three-kick candidates along the direction table nearest the target; true
    /// when one reaches the speed.
    bool simulateThreeStep(const Kicker& kicker, const State& current, const StateCache& cache,
                           const Vector2D& target_point, const double& first_speed);
    /// Scores every candidate for the requested and the acceptable speed.
    void evaluate(const double& first_speed, const double& allowable_speed);
};

}  // namespace vorn

#endif
