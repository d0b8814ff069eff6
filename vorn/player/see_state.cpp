#include <vorn/player/see_state.h>

#include <vorn/common/logger.h>

#include <iostream>

namespace vorn {

namespace {

bool is_synch_timing(const SeeState::Timing timing)
{
    return timing == SeeState::TIME_0_00 || timing == SeeState::TIME_22_5
           || timing == SeeState::TIME_50_0;
}

}  // namespace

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
    if (t == M_current_time) {
        return;
    }
    M_current_time = t;

    if (M_cycles_till_next_see > 0) {
        --M_cycles_till_next_see;
    }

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
    if (t != M_last_see_time) {
        setNewCycle(t);
        M_current_see_count = 1;
        M_last_see_time = t;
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

    if (!isSynch()) {
        dlog.addText(Logger::SYSTEM, "see_state (updateBySee) but no synch");
        return;
    }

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
    M_last_timing = next;
}

SeeState::Timing SeeState::getNextTiming(const ViewWidth& width,
                                         const ViewQuality& quality) const
{
    if (S_synch_see_mode) {
        return TIME_SYNC;
    }
    if (quality == ViewQuality::LOW) {
        return TIME_NOSYNCH;
    }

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
    if (M_last_see_time != M_current_time) {
        return;
    }

    M_view_width = width;
    M_view_quality = quality;

    if (S_synch_see_mode) {
        switch (width.type()) {
        case ViewWidth::NARROW:
            M_cycles_till_next_see = 1;
            M_synch_type = SYNCH_NARROW;
            break;
        case ViewWidth::NORMAL:
            M_cycles_till_next_see = 2;
            M_synch_type = SYNCH_NORMAL;
            break;
        case ViewWidth::WIDE:
            M_cycles_till_next_see = 3;
            M_synch_type = SYNCH_WIDE;
            break;
        default:
            break;
        }
        return;
    }

    switch (M_last_timing) {
    case TIME_0_00:
        switch (width.type()) {
        case ViewWidth::NARROW:
            M_synch_type = SYNCH_NO;
            std::cerr << M_current_time << " SeeState. TIME_0_00. Narrow is illegal."
                      << std::endl;
            break;
        case ViewWidth::NORMAL:
            M_cycles_till_next_see = 1;
            M_synch_type = SYNCH_EVERY;
            break;
        case ViewWidth::WIDE:
            M_cycles_till_next_see = 3;
            M_synch_type = SYNCH_WIDE;
            break;
        default:
            break;
        }
        break;
    case TIME_50_0:
        switch (width.type()) {
        case ViewWidth::NARROW:
            M_cycles_till_next_see = 1;
            M_synch_type = SYNCH_EVERY;
            break;
        case ViewWidth::NORMAL:
            M_cycles_till_next_see = 2;
            M_synch_type = SYNCH_NORMAL;
            break;
        case ViewWidth::WIDE:
            M_cycles_till_next_see = 3;
            M_synch_type = SYNCH_WIDE;
            break;
        default:
            break;
        }
        break;
    case TIME_22_5:
        switch (width.type()) {
        case ViewWidth::NARROW:
            M_cycles_till_next_see = 1;
            M_synch_type = SYNCH_EVERY;
            break;
        case ViewWidth::NORMAL:
            M_synch_type = SYNCH_NO;
            std::cerr << "SeeState. TIME_22_5. Normal is illegal." << std::endl;
            break;
        case ViewWidth::WIDE:
            M_cycles_till_next_see = 3;
            M_synch_type = SYNCH_WIDE;
            break;
        default:
            break;
        }
        break;
    default:
        switch (width.type()) {
        case ViewWidth::NARROW:
            M_cycles_till_next_see = 1;
            break;
        case ViewWidth::NORMAL:
            M_cycles_till_next_see = 2;
            break;
        case ViewWidth::WIDE:
            M_cycles_till_next_see = 3;
            break;
        default:
            break;
        }
        M_synch_type = SYNCH_NO;
        break;
    }
}

bool SeeState::isSynch() const
{
    return S_synch_see_mode || M_synch_type == SYNCH_SYNC || is_synch_timing(M_last_timing);
}

bool SeeState::isSynchedSeeCountNormalMode() const
{
    return M_see_count_history[0] == 2 && M_see_count_history[1] == 3;
}

bool SeeState::isSynchedSeeCountSynchMode() const
{
    return M_current_see_count == 2 && M_see_count_history[0] == 3
           && M_see_count_history[1] == 2 && M_see_count_history[2] == 3;
}

bool SeeState::canChangeViewTo(const ViewWidth& width, const GameTime& now) const
{
    if (M_last_see_time != now) {
        return false;
    }
    if (S_synch_see_mode) {
        return true;
    }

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
