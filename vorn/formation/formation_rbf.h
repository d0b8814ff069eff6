#ifndef VORN_FORMATION_FORMATION_RBF_H
#define VORN_FORMATION_FORMATION_RBF_H

// The formation kind "RBF": every player, mirrored players included, has a radial-basis-function
// network of its own (two inputs, two outputs, no normalisation) that maps the ball position in
// metres to the player's home position in metres. Training places one unit on the ball position of every sample and fits
// the weights to the player's positions in those samples.
//
// The file holds, after the header, eleven blocks "player <unum> <symmetry>",
// "Role <name>", "<unit count> (cx cy w0 w1 sigma)*", then "End"; the base's sample block
// follows. No comment lines inside the blocks.

#include <vorn/ann/rbf.h>
#include <vorn/formation/internal/net_formation.h>

#include <string>

namespace vorn {

namespace formation {
namespace internal {

/// What sets the "RBF" kind apart from the other network kinds.
struct RBFKind {
    using Net = RBFNetwork;
    using Input = RBFNetwork::input_vector;
    using Output = RBFNetwork::output_vector;

    static constexpr const char* UNIT = "formation_rbf";
    static constexpr const char* CLASS = "FormationRBF";
    static constexpr const char* TRAIN_HEAD = "";

    static Net makeNet() { return Net(2, 2); }
    static Input input(const double x, const double y) { return Input{ x, y }; }
    static Output output(const double x, const double y) { return Output{ x, y }; }
    /// The position of a player without an entry: the invalid vector.
    static Vector2D missingPosition() { return Vector2D::INVALIDATED; }
};

}  // namespace internal
}  // namespace formation

class FormationRBF : public formation::internal::NetFormation<formation::internal::RBFKind> {
public:
    static const std::string NAME;

    FormationRBF() = default;

    static std::string name() { return NAME; }
    static Formation::Ptr create();

    std::string methodName() const override { return NAME; }
};

}  // namespace vorn

#endif
