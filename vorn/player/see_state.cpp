/*
 * Tracks when see messages arrive within the server cycle and predicts when the next one will
 * come. setNewCycle moves the current see count into a three-slot history and counts down the
 * cycles until the next see. Both updateBySenseBody and updateBySee call setNewCycle first, so
 * each new game time is counted once. updateBySee decides whether the sees are synchronised and,
 * if so, advances M_last_timing through getNextTiming. setViewMode stores the chosen view mode and
 * takes the cycles till the next see and the rhythm from tables keyed by the last timing and the
 * width. The static S_synch_see_mode flag overrides the timing logic in each of these methods.
 */
#include <vorn/player/see_state.h>

#include <vorn/common/logger.h>

#include <iostream>

namespace vorn {

namespace {

// True only for the three timings that the tables in setViewMode and getNextTiming know;
// TIME_SYNC, TIME_NOSYNCH and the other eighth-cycle timings give false.
bool is_synch_timing(const SeeState::Timing timing)
{
    return timing == SeeState::TIME_0_00 || timing == SeeState::TIME_22_5
           || timing == SeeState::TIME_50_0;
}

}  // namespace

// A time of (-1, 0) never equals a real game time, so the first sense_body or see always opens a
// new history slot.
SeeState::SeeState()
    : M_current_time(-1, 0),
      M_last_see_time(-1, 0),
      M_synch_type(SYNCH_NO),
      M_last_timing(TIME_NOSYNCH),
      M_current_see_count(0),
      M_see_count_history{ 0, 0, 0 },
      M_cycles_till_next_see(100),
      M_view_width(ViewWidth::NORMAL),
      M_view_quality(ViewQuality::HIGH)
{
}

void SeeState::setNewCycle(const GameTime& t)
{
    // Makes the method idempotent per game time. A sense_body and a see in the same cycle both
    // call it, and the second call must not shift the history again.
    if (t == M_current_time) {
        return;
    }
    M_current_time = t;

    if (M_cycles_till_next_see > 0) {
        --M_cycles_till_next_see;
    }

    // Shifts from the oldest end so that each slot is copied before it is overwritten. For
    // example, a history {2, 3, 1} with a current count of 3 becomes {3, 2, 3}, and the count
    // restarts at 0.
    for (int i = HISTORY_SIZE - 1; i > 0; --i) {
        M_see_count_history[i] = M_see_count_history[i - 1];
    }
    M_see_count_history[0] = M_current_see_count;
    M_current_see_count = 0;
}

void SeeState::updateBySenseBody(const GameTime& t, const ViewWidth& width,
                                 const ViewQuality& quality)
{
    setNewCycle(t);

    // The sense_body report is taken as the true mode, so a mismatch means that the mode believed
    // to be in force was wrong and is replaced.
    if (M_view_width != width) {
        dlog.addText(Logger::SYSTEM,
                     "see_state (updateBySenseBody) view_width does not match. old=%d sense=%d",
                     static_cast<int>(M_view_width.type()), static_cast<int>(width.type()));
        std::cerr << t << " view width does not match . old="
                  << static_cast<int>(M_view_width.type())
                  << " sense=" << static_cast<int>(width.type()) << std::endl;
        M_view_width = width;
    }

    if (M_view_quality != quality) {
        dlog.addText(Logger::SYSTEM,
                     "see_state (updateBySenseBody) view_quality does not match. old=%d sense=%d",
                     static_cast<int>(M_view_quality.type()), static_cast<int>(quality.type()));
        std::cerr << t << " view quality does not match. old="
                  << static_cast<int>(M_view_quality.type())
                  << " sense=" << static_cast<int>(quality.type()) << std::endl;
        M_view_quality = quality;
    }
}

void SeeState::updateBySee(const GameTime& t, const ViewWidth& width,
                           const ViewQuality& quality)
{
    // First see at this time: a slot is opened (a no-op if sense_body already did it), and the
    // count restarts at 1, overriding the 0 that setNewCycle left.
    if (t != M_last_see_time) {
        setNewCycle(t);
        M_current_see_count = 1;
        M_last_see_time = t;
        // A low-quality see carries no timing, so synchronisation is dropped and the method
        // returns before any next timing is estimated.
        if (quality == ViewQuality::LOW) {
            M_last_timing = TIME_NOSYNCH;
            return;
        }
    } else {
        ++M_current_see_count;
        if (isSynch()) {
            // a synchronised see comes once per cycle: the estimate was wrong
            dlog.addText(Logger::SYSTEM, "see_state (updateBySee) estimated synch, but duplicated");
            std::cerr << t << " SeeState.updateSee. estimated synch, but duplicated"
                      << std::endl;
            M_last_timing = TIME_NOSYNCH;
        }
        if (quality == ViewQuality::LOW) {
            M_last_timing = TIME_NOSYNCH;
            return;
        }
    }

    // Reached only with a usable see; without a known synchronised timing there is nothing to
    // advance.
    if (!isSynch()) {
        dlog.addText(Logger::SYSTEM, "see_state (updateBySee) but no synch");
        return;
    }

    // A see that comes while cycles were still expected re-anchors the countdown. setViewMode then
    // refills it from its tables, reading M_last_timing before it is advanced below.
    if (M_cycles_till_next_see > 0) {
        M_cycles_till_next_see = 0;
        setViewMode(width, quality);
    }

    const Timing next = getNextTiming(width, quality);
    if (next == TIME_NOSYNCH) {
        std::cerr << t << " Invalid view width. no synchronization... " << std::endl;
    }

    dlog.addText(Logger::SYSTEM,
                 "see_state (updateBySee) see update, prev timing = %d.  current timing = %d",
                 static_cast<int>(M_last_timing), static_cast<int>(next));
    // An unknown width stores TIME_NOSYNCH here, so isSynch is false at the next see unless the
    // flag is on.
    M_last_timing = next;
}

SeeState::Timing SeeState::getNextTiming(const ViewWidth& width,
                                         const ViewQuality& quality) const
{
    // In synchronous mode every see is TIME_SYNC, whatever the quality or width.
    if (S_synch_see_mode) {
        return TIME_SYNC;
    }
    if (quality == ViewQuality::LOW) {
        return TIME_NOSYNCH;
    }

    // A state transition table. For example, after TIME_50_0 a normal width gives TIME_0_00 and a
    // narrow width gives TIME_22_5. The pairs left out (TIME_0_00 with narrow, TIME_22_5 with
    // normal) are the ones that setViewMode and canChangeViewTo reject.
    switch (M_last_timing) {
    case TIME_0_00:
        switch (width.type()) {
        case ViewWidth::NORMAL:
            return TIME_50_0;
        case ViewWidth::WIDE:
            return TIME_0_00;
        default:
            return TIME_NOSYNCH;
        }
    case TIME_22_5:
        switch (width.type()) {
        case ViewWidth::NARROW:
            return TIME_0_00;
        case ViewWidth::WIDE:
            return TIME_22_5;
        default:
            return TIME_NOSYNCH;
        }
    case TIME_50_0:
        switch (width.type()) {
        case ViewWidth::NARROW:
            return TIME_22_5;
        case ViewWidth::NORMAL:
            return TIME_0_00;
        case ViewWidth::WIDE:
            return TIME_50_0;
        default:
            return TIME_NOSYNCH;
        }
    default:
        return TIME_NOSYNCH;
    }
}

void SeeState::setViewMode(const ViewWidth& width, const ViewQuality& quality)
{
    // Applies only when a see arrived in the current cycle; otherwise not even the width and
    // quality are stored.
    if (M_last_see_time != M_current_time) {
        return;
    }

    M_view_width = width;
    M_view_quality = quality;

    // The column indexes the rhythm tables below: 0 is narrow, 1 is normal and 2 is wide.
    int column = 0;
    switch (width.type()) {
    case ViewWidth::NARROW:
        column = 0;
        break;
    case ViewWidth::NORMAL:
        column = 1;
        break;
    case ViewWidth::WIDE:
        column = 2;
        break;
    default:
        // An unknown width changes nothing, except that it ends the rhythm of an unsynched
        // timing.
        if (!S_synch_see_mode && !is_synch_timing(M_last_timing)) {
            M_synch_type = SYNCH_NO;
        }
        return;
    }

    // For these two pairs the width and quality are already stored, but the countdown is left as
    // it was and the rhythm is cleared.
    if (!S_synch_see_mode) {
        if (M_last_timing == TIME_0_00 && width.type() == ViewWidth::NARROW) {
            M_synch_type = SYNCH_NO;
            std::cerr << M_current_time << " SeeState. TIME_0_00. Narrow is illegal."
                      << std::endl;
            return;
        }
        if (M_last_timing == TIME_22_5 && width.type() == ViewWidth::NORMAL) {
            M_synch_type = SYNCH_NO;
            std::cerr << "SeeState. TIME_22_5. Normal is illegal." << std::endl;
            return;
        }
    }

    // Cycles till the next see and the rhythm, per narrow, normal and wide width; the two
    // illegal pairs are handled above.
    struct Rhythm {
        int cycles;
        SynchType synch;
    };
    static constexpr Rhythm SYNCH_MODE[3]
        = { { 1, SYNCH_NARROW }, { 2, SYNCH_NORMAL }, { 3, SYNCH_WIDE } };
    static constexpr Rhythm AT_0_00[3]
        = { { 0, SYNCH_NO }, { 1, SYNCH_EVERY }, { 3, SYNCH_WIDE } };
    static constexpr Rhythm AT_50_0[3]
        = { { 1, SYNCH_EVERY }, { 2, SYNCH_NORMAL }, { 3, SYNCH_WIDE } };
    static constexpr Rhythm AT_22_5[3]
        = { { 1, SYNCH_EVERY }, { 0, SYNCH_NO }, { 3, SYNCH_WIDE } };
    static constexpr Rhythm NOT_SYNCHED[3] = { { 1, SYNCH_NO }, { 2, SYNCH_NO }, { 3, SYNCH_NO } };

    // Any timing other than the three synchronised ones (for example TIME_NOSYNCH) uses
    // NOT_SYNCHED, which still sets a countdown but no rhythm. For example, TIME_50_0 with a wide
    // width gives 3 cycles and SYNCH_WIDE.
    const Rhythm* row = NOT_SYNCHED;
    if (S_synch_see_mode) {
        row = SYNCH_MODE;
    } else if (M_last_timing == TIME_0_00) {
        row = AT_0_00;
    } else if (M_last_timing == TIME_50_0) {
        row = AT_50_0;
    } else if (M_last_timing == TIME_22_5) {
        row = AT_22_5;
    }
    M_cycles_till_next_see = row[column].cycles;
    M_synch_type = row[column].synch;
}

bool SeeState::isSynch() const
{
    return S_synch_see_mode || M_synch_type == SYNCH_SYNC || is_synch_timing(M_last_timing);
}

bool SeeState::isSynchedSeeCountNormalMode() const
{
    // Slot 0 is the previous cycle and slot 1 is the one before it.
    return M_see_count_history[0] == 2 && M_see_count_history[1] == 3;
}

bool SeeState::isSynchedSeeCountSynchMode() const
{
    return M_current_see_count == 2 && M_see_count_history[0] == 3
           && M_see_count_history[1] == 2 && M_see_count_history[2] == 3;
}

bool SeeState::canChangeViewTo(const ViewWidth& width, const GameTime& now) const
{
    // Like setViewMode, a change is only considered on a cycle in which a see arrived.
    if (M_last_see_time != now) {
        return false;
    }
    if (S_synch_see_mode) {
        return true;
    }

    // These checks mirror getNextTiming: narrow is refused only after TIME_0_00, and normal is
    // allowed only after TIME_0_00 or TIME_50_0.
    switch (width.type()) {
    case ViewWidth::NARROW:
        return M_last_timing != TIME_0_00;
    case ViewWidth::NORMAL:
        return M_last_timing == TIME_0_00 || M_last_timing == TIME_50_0;
    case ViewWidth::WIDE:
        return true;
    default:
        std::cerr << "see_state" << ":" << 394 << " unexpected reach..." << std::endl;
        return true;
    }
}

}  // namespace vorn
