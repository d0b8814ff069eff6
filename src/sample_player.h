#ifndef VORN_SRC_SAMPLE_PLAYER_H
#define VORN_SRC_SAMPLE_PLAYER_H

// The team's player: the player agent with the team's teammate-message decoders, its
// start-up (strategy, kick table), its reaction to the server parameters and the decision of
// each cycle.

#include <src/chain_action/action_generator.h>
#include <src/chain_action/field_evaluator.h>
#include <src/communication.h>

#include <vorn/player/player_agent.h>

#include <memory>

class SamplePlayer : public vorn::PlayerAgent {
private:
    Communication::Ptr M_communication;

    // What the planner scores and searches with; made anew through the virtual hooks at every
    // decision, never empty. The constructor's calls reach only this class's hooks.
    FieldEvaluator::ConstPtr M_field_evaluator;
    ActionGenerator::ConstPtr M_action_generator;

    // Set when the decision layer ended the client loop because it cannot go on (no role for
    // our number, no kick table), so that the program can end with a failure status.
    bool M_stopped_by_failure;

public:
    SamplePlayer();
    ~SamplePlayer() override;

    /// True when the decision layer stopped the client loop on a failure.
    bool stoppedByFailure() const { return M_stopped_by_failure; }

    /// The communication policy in force.
    const Communication::Ptr& communication() const { return M_communication; }

protected:
    bool initImpl(vorn::CmdLineParser& cmd_parser) override;

    void actionImpl() override;
    void communicationImpl() override;
    void handleActionStart() override;
    void handleActionEnd() override;
    void handleServerParam() override;
    void handlePlayerParam() override;
    void handlePlayerType() override;

    /// The pre-emptive steps; true when one of them decided this cycle.
    bool doPreprocess();
    bool doShoot();
    bool doForceKick();
    bool doHeardPassReceive();

    /// Builds the evaluator the planner scores with; called at every decision.
    virtual FieldEvaluator::ConstPtr createFieldEvaluator() const;

    /// Builds the generator set the planner searches with; called at every decision.
    virtual ActionGenerator::ConstPtr createActionGenerator() const;

    /// The evaluator of the last decision (before the first one, the team's own).
    virtual FieldEvaluator::ConstPtr getFieldEvaluator() const;

private:
    /// Ends the client loop and records the failure.
    void stopOnFailure();
};

#endif
