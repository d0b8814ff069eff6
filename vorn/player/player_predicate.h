#ifndef VORN_PLAYER_PLAYER_PREDICATE_H
#define VORN_PLAYER_PLAYER_PREDICATE_H

// A selector of players for the world model's player queries.

namespace vorn {

class AbstractPlayerObject;

class PlayerPredicate {
public:
    virtual ~PlayerPredicate() = default;

    /// Returns true when the player is selected.
    virtual bool operator()(const AbstractPlayerObject& player) const = 0;

    /// Returns a new copy of this predicate, owned by the caller.
    virtual PlayerPredicate* clone() const = 0;

protected:
    PlayerPredicate() = default;
    PlayerPredicate(const PlayerPredicate&) = default;
    PlayerPredicate& operator=(const PlayerPredicate&) = default;
};

}  // namespace vorn

#endif
