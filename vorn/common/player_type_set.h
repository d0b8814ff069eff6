#ifndef VORN_COMMON_PLAYER_TYPE_SET_H
#define VORN_COMMON_PLAYER_TYPE_SET_H

// The process-wide map from player type id to type, with a stand-in (the fastest type once
// every type has arrived) answered for players whose type is unknown. Entries are assigned
// in place and never removed, so pointers to them stay valid.

#include <vorn/common/player_type.h>

#include <iosfwd>
#include <map>

namespace vorn {

class PlayerTypeSet {
private:
    std::map<int, PlayerType> M_player_type_map;
    PlayerType M_dummy_type;

public:
    /// A set holding the default type (id 0) built from the current server parameters, which
    /// is also the stand-in. The program uses the one instance(); separate sets serve tests.
    PlayerTypeSet();

    /// Returns the process-wide set, built on the first call.
    static PlayerTypeSet& instance();
    /// Returns the process-wide set read-only (the same object as instance()).
    static const PlayerTypeSet& i() { return instance(); }

    /// Returns the type of this id, the stand-in for -1, or null (with an error line) for an
    /// id the set does not hold.
    const PlayerType* get(const int id) const;

    /// Adds a received type unless its id is already held; refuses (one error line each) a
    /// negative id and any type once player_types entries (at least one, for the default
    /// type) are held. The stand-in is chosen when the set becomes complete.
    void insert(const PlayerType& param);

    /// Rebuilds the default type from the current server parameters, in place when held, and
    /// makes it the stand-in.
    void resetDefaultType();

    /// Drops every type but the default one and rebuilds that one as resetDefaultType() does:
    /// the set is as new, and pointers to the default type stay valid.
    void reset();

    /// Makes the fastest held type the stand-in: a higher real maximal speed wins, and within
    /// 0.01 of it fewer cycles to reach it.
    void createDummyType();

    /// Returns the held types by id.
    const std::map<int, PlayerType>& playerTypeMap() const { return M_player_type_map; }

    /// Writes "All Player Types: n" and every held type in id order (not the stand-in);
    /// returns os.
    std::ostream& print(std::ostream& os) const;
};

}  // namespace vorn

#endif
