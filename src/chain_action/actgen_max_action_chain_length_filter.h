#ifndef VORN_SRC_CHAIN_ACTION_ACTGEN_MAX_ACTION_CHAIN_LENGTH_FILTER_H
#define VORN_SRC_CHAIN_ACTION_ACTGEN_MAX_ACTION_CHAIN_LENGTH_FILTER_H

#include <src/chain_action/action_generator.h>

/// Runs its generator only while the chain is shorter than the max length.
class ActGen_MaxActionChainLengthFilter : public ActionGenerator {
private:
    const ActionGenerator::ConstPtr M_generator;  //!< owned
    const unsigned int M_max_length;

public:
    /// Takes ownership of generator, which must not be null.
    ActGen_MaxActionChainLengthFilter(const ActionGenerator* generator, unsigned int max_length)
        : M_generator(generator),
          M_max_length(max_length)
    {
    }

    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel& wm,
                  const std::vector<ActionStatePair>& path) const override
    {
        if (path.size() < M_max_length) {
            M_generator->generate(result, state, wm, path);
        }
    }
};

#endif
