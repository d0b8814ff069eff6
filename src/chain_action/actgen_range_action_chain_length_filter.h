#ifndef VORN_SRC_CHAIN_ACTION_ACTGEN_RANGE_ACTION_CHAIN_LENGTH_FILTER_H
#define VORN_SRC_CHAIN_ACTION_ACTGEN_RANGE_ACTION_CHAIN_LENGTH_FILTER_H

#include <src/chain_action/action_generator.h>

/// Runs its generator only when the new action's place in the chain (path length + 1) is at
/// least the min length and, unless max length is 0xFFFFFFFF (no bound), the path is shorter
/// than the max length.
class ActGen_RangeActionChainLengthFilter : public ActionGenerator {
private:
    const ActionGenerator::ConstPtr M_generator;  //!< owned
    const unsigned int M_min_length;
    const unsigned int M_max_length;

public:
    /// Takes ownership of generator, which must not be null.
    ActGen_RangeActionChainLengthFilter(const ActionGenerator* generator,
                                        unsigned int min_length, unsigned int max_length)
        : M_generator(generator),
          M_min_length(min_length),
          M_max_length(max_length)
    {
    }

    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel& wm,
                  const std::vector<ActionStatePair>& path) const override
    {
        const long len = static_cast<long>(path.size());
        const long min_len = static_cast<int>(M_min_length);
        const long max_len = static_cast<int>(M_max_length);
        if ((max_len != -1 && len >= max_len) || len + 1 < min_len) {
            return;
        }
        M_generator->generate(result, state, wm, path);
    }
};

#endif
