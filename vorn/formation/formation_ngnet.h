#ifndef VORN_FORMATION_FORMATION_NGNET_H
#define VORN_FORMATION_FORMATION_NGNET_H

// The formation kind "NGNet": every player, mirrored players included, has a normalised
// Gaussian network of its own that maps the ball position in metres to the player's home
// position in metres. Training places one unit on the ball position of every sample and fits
// the weights to the player's positions in those samples.
//
// The file holds, after the header, eleven blocks "player <unum> <symmetry>",
// "Role <name>", "<unit count> (cx cy w0 w1 sigma)*", then "End"; the base's sample block
// follows. No comment lines inside the blocks.

#include <vorn/ann/ngnet.h>
#include <vorn/formation/internal/net_formation.h>

#include <string>

namespace vorn {

namespace formation {
namespace internal {

/// What sets the "NGNet" kind apart from the other network kinds.
struct NGNetKind {
    using Net = NGNet;
    using Input = NGNet::input_array;
    using Output = NGNet::output_array;

    static constexpr const char* UNIT = "formation_ngnet";
    static constexpr const char* CLASS = "FormationNGNet";
    static constexpr const char* TRAIN_HEAD = "---------- ";

    static Net makeNet() { return Net(); }
    static Input input(const double x, const double y) { return Input{ { x, y } }; }
    static Output output(const double x, const double y) { return Output{ { x, y } }; }
    /// The position of a player without an entry: (0, 0).
    static Vector2D missingPosition() { return Vector2D(0.0, 0.0); }
};

}  // namespace internal
}  // namespace formation

class FormationNGNet : public formation::internal::NetFormation<formation::internal::NGNetKind> {
public:
    static const std::string NAME;

    FormationNGNet() = default;

    static std::string name() { return NAME; }
    static Formation::Ptr create();

    std::string methodName() const override { return NAME; }
};

}  // namespace vorn

#endif
