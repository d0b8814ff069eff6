#ifndef VORN_PLAYER_SEE_STATE_H
#define VORN_PLAYER_SEE_STATE_H

// Where in the cycle the sees arrive and how many cycles pass until the next one.

#include <vorn/common/game_time.h>
#include <vorn/player/view_mode.h>

namespace vorn {

/// The see-synchronisation state: the timing of the last see within the cycle, the see
/// counts of the current and the three previous cycles, the cycles until the next see and
/// the view mode in force. Fed with every sense_body and see; not copyable.
class SeeState {
public:
    /// A see's position within the 100 ms cycle in tenths of milliseconds, and two special
    /// values.
    enum Timing {
        TIME_0_00 = 0,
        TIME_12_5 = 125,
        TIME_22_5 = 225,
        TIME_37_5 = 375,
        TIME_50_0 = 500,
        TIME_62_5 = 625,
        TIME_75_0 = 750,
        TIME_87_5 = 875,
        TIME_SYNC = 999,      //!< sees synchronous with the cycle
        TIME_NOSYNCH = 1000,  //!< no known timing
    };

    /// Which rhythm the sees follow.
    enum SynchType {
        SYNCH_NO = 0,
        SYNCH_EVERY = 1,  //!< a see every cycle
        SYNCH_NARROW = 2,
        SYNCH_NORMAL = 3,
        SYNCH_WIDE = 4,
        SYNCH_SYNC = 5,
    };

    static constexpr int HISTORY_SIZE = 3;

    /// True once the server has accepted synchronous see mode ("(ok synch_see)"); never reset
    /// by the program. Every see then counts as synchronised.
    inline static bool S_synch_see_mode = false;

private:
    GameTime M_current_time;              //!< game time of the current history slot
    GameTime M_last_see_time;             //!< time of the last see
    SynchType M_synch_type;               //!< rhythm of the sees
    Timing M_last_timing;                 //!< where the next see is expected
    int M_current_see_count;              //!< sees received in the current cycle
    int M_see_count_history[HISTORY_SIZE];  //!< sees of the previous cycles, newest first
    int M_cycles_till_next_see;           //!< cycles until the next see is expected
    ViewWidth M_view_width;               //!< view width in force
    ViewQuality M_view_quality;           //!< view quality in force

public:
    /// Builds the unsynchronised state: times (-1, 0), no sees, 100 cycles till the next see,
    /// normal width and high quality.
    SeeState();

    SeeState(const SeeState&) = delete;
    SeeState& operator=(const SeeState&) = delete;

    /// Turns the process-wide synchronous-see flag on.
    static void setSynchSeeMode() { S_synch_see_mode = true; }

    /// Returns the process-wide synchronous-see flag.
    static bool synch_see_mode() { return S_synch_see_mode; }

    /// Returns where the next see is expected, as estimated after the last see.
    Timing lastTiming() const { return M_last_timing; }

    /// Returns the cycles until the next see is expected.
    int cyclesTillNextSee() const { return M_cycles_till_next_see; }

    /// Returns the rhythm the sees follow.
    SynchType synchType() const { return M_synch_type; }

    /// Returns the view width in force.
    const ViewWidth& viewWidth() const { return M_view_width; }

    /// Returns the view quality in force.
    const ViewQuality& viewQuality() const { return M_view_quality; }

    /// Starts a new history slot when t differs from the current time: one cycle less till
    /// the next see (not below 0) and the current see count shifted into the history.
    void setNewCycle(const GameTime& t);

    /// Stores the timing of the last see (set by the agent when it synchronised the sees
    /// itself or when an expected see did not come).
    void setLastSeeTiming(const Timing timing) { M_last_timing = timing; }

    /// Takes a sense_body's time and the view mode it reports; a mode that differs from the
    /// one in force is reported on the standard error stream and adopted.
    void updateBySenseBody(const GameTime& t, const ViewWidth& width,
                           const ViewQuality& quality);

    /// Takes a see's time and the view mode believed in force, and advances the timing of a
    /// synchronised see; a second see in one synchronised cycle or a low quality makes the
    /// timing unknown.
    void updateBySee(const GameTime& t, const ViewWidth& width, const ViewQuality& quality);

    /// Stores a new view mode with its cycles till the next see and rhythm; does nothing
    /// unless a see arrived in the current cycle.
    void setViewMode(const ViewWidth& width, const ViewQuality& quality);

    /// Returns true when the flag is on, the rhythm is SYNCH_SYNC or the last timing is one of
    /// TIME_0_00, TIME_22_5 and TIME_50_0.
    bool isSynch() const;

    /// Returns true when the previous cycle had 2 sees and the one before it 3.
    bool isSynchedSeeCountNormalMode() const;

    /// Returns true when the current cycle has 2 sees and the previous three had 3, 2, 3.
    bool isSynchedSeeCountSynchMode() const;

    /// Returns true when a see arrived at now and a change to width keeps the see rhythm.
    bool canChangeViewTo(const ViewWidth& width, const GameTime& now) const;

private:
    /// Returns the timing of the next see under this view mode.
    Timing getNextTiming(const ViewWidth& width, const ViewQuality& quality) const;
};

}  // namespace vorn

#endif
