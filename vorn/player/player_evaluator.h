#ifndef VORN_PLAYER_PLAYER_EVALUATOR_H
#define VORN_PLAYER_PLAYER_EVALUATOR_H

// A number given to a player (a distance, an angle difference, ...), used to take the
// smallest or largest value over a list of players.

namespace vorn {

class AbstractPlayerObject;

class PlayerEvaluator {
public:
    virtual ~PlayerEvaluator() = default;

    /// Returns the player's value.
    virtual double operator()(const AbstractPlayerObject& player) const = 0;

protected:
    PlayerEvaluator() = default;
    PlayerEvaluator(const PlayerEvaluator&) = default;
    PlayerEvaluator& operator=(const PlayerEvaluator&) = default;
};

}  // namespace vorn

#endif
