#ifndef VORN_TESTS_SRC_STRATEGY_TEST_ACCESS_H
#define VORN_TESTS_SRC_STRATEGY_TEST_ACCESS_H

// Reaches into the team strategy: the home positions a test sets by hand, and a guard that
// puts back everything a test may change in the process-wide strategy (formations read by a
// started player, the goalie number, situation, positions, update times).
//
//     StrategyTestAccess::Scoped keep;   // Strategy::i() is as before when it goes

#include <src/strategy.h>

#include <vorn/geom/vector_2d.h>

#include <array>

class StrategyTestAccess {
public:
    static std::array<vorn::Vector2D, 11>& positions(Strategy& strategy)
    {
        return strategy.M_positions;
    }
    /// The flag that lets the formations be read once per process.
    static bool& initialized(Strategy& strategy) { return strategy.M_initialized; }
    /// The formations read by a started player (null before any is read).
    static std::array<vorn::Formation::Ptr, Strategy::FORMATION_COUNT>& formations(
        Strategy& strategy)
    {
        return strategy.M_formations;
    }
    /// Our goalie's number as the formations name it (-1 before they are read).
    static int& goalieUnum(Strategy& strategy) { return strategy.M_goalie_unum; }

    /// What a test may change in a strategy.
    struct Saved {
        std::array<vorn::Formation::Ptr, Strategy::FORMATION_COUNT> formations;
        int goalie_unum;
        Strategy::SituationType situation;
        std::array<int, 11> role_number;
        std::array<Strategy::PositionType, 11> position_types;
        std::array<vorn::Vector2D, 11> positions;
        bool initialized;
        vorn::UpdateStamp update_stamp;
        vorn::UpdateStamp position_update_stamp;
    };

    static Saved save(const Strategy& s)
    {
        return Saved{ s.M_formations,  s.M_goalie_unum,    s.M_current_situation,
                      s.M_role_number, s.M_position_types, s.M_positions,
                      s.M_initialized, s.M_update_stamp,   s.M_position_update_stamp };
    }

    static void restore(Strategy& s, const Saved& saved)
    {
        s.M_formations = saved.formations;
        s.M_goalie_unum = saved.goalie_unum;
        s.M_current_situation = saved.situation;
        s.M_role_number = saved.role_number;
        s.M_position_types = saved.position_types;
        s.M_positions = saved.positions;
        s.M_initialized = saved.initialized;
        s.M_update_stamp = saved.update_stamp;
        s.M_position_update_stamp = saved.position_update_stamp;
    }

    /// Restores Strategy::i() as it was at construction.
    class Scoped {
    public:
        Scoped() : M_saved(save(Strategy::i())) {}
        ~Scoped() { restore(Strategy::i(), M_saved); }

        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        const Saved M_saved;
    };
};

/// For a test that starts the team's player: lets it read the formations again, and puts the
/// strategy back as it was afterwards.
class ScopedStrategyRead {
public:
    ScopedStrategyRead() { StrategyTestAccess::initialized(Strategy::i()) = false; }

private:
    StrategyTestAccess::Scoped M_keep;  // made before the constructor's body runs
};

#endif
