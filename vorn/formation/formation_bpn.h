#ifndef VORN_FORMATION_FORMATION_BPN_H
#define VORN_FORMATION_FORMATION_BPN_H

// The formation kind "BPN": every side and centre player has a back-propagation network
// (2 inputs, 10 hidden units, 2 outputs) that maps the ball position, scaled into [0, 1], to
// the player's home position, scaled the same way. A mirrored player uses the network of the
// player it mirrors with the y axis flipped; a centre player's network covers the half with
// ball y <= 0 and is flipped for a ball in the other half.
//
// The file holds, after the header, eleven blocks "player <unum> <symmetry>" followed, for a
// side or centre player, by "Role <name>" and a line of the 52 weights; then "End". The base's
// sample block follows. No comment lines inside the blocks.

#include <vorn/ann/bpn1.h>
#include <vorn/formation/formation.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class FormationBPN : public Formation {
public:
    static const std::string NAME;

    using Net = BPNetwork1<2, 10, 2>;

    /// One side or centre player's role name and network.
    class Param {
    public:
        static constexpr double PITCH_LENGTH = 115.0;
        static constexpr double PITCH_WIDTH = 78.0;

    private:
        std::string M_role_name;
        Net M_net;

    public:
        /// No role name; a network of learning rate 0.3 and momentum 0.9, every weight 0.
        Param()
            : M_net(0.3, 0.9)
        {
        }

        /// Seeds the generator that randomize() draws from. Without a call it is seeded with
        /// the current time in whole seconds when first used.
        static void seed(std::uint32_t value);

        const std::string& roleName() const { return M_role_name; }
        void setRoleName(const std::string& name) { M_role_name = name; }

        const Net& net() const { return M_net; }
        Net& net() { return M_net; }

        /// Draws every weight uniformly from [-0.5, 0.5].
        void randomize();

        /// The position for the ball: mirrored in y for SYMMETRY, and for CENTER with ball
        /// y > 0; the ball scaled into [0, 1] before the network, the output scaled back.
        Vector2D getPosition(const Vector2D& ball, const SideType kind) const;

        /// Reads the "Role <name>" line and the weight line.
        bool read(std::istream& is);

        /// Writes the "Role <name>" line and the weight line.
        std::ostream& print(std::ostream& os) const;

    private:
        bool readRoleName(std::istream& is);
        bool readNet(std::istream& is);
        std::ostream& printRoleName(std::ostream& os) const;
        std::ostream& printNet(std::ostream& os) const;
    };

    using ParamPtr = std::shared_ptr<Param>;
    using ConstParamPtr = std::shared_ptr<const Param>;

private:
    // Entries of side and centre players only.
    std::map<int, ParamPtr> M_param_map;

public:
    FormationBPN() = default;

    static std::string name() { return NAME; }
    static Formation::Ptr create();

    /// The entry serving unum: that of the mirrored player for a mirror; empty (with a report)
    /// for unum outside 1..11 or without an entry.
    ConstParamPtr getParam(const int unum) const;

    /// The entry of a side or centre player; empty without a report for a mirror, empty with a
    /// report for unum outside 1..11 or without an entry.
    ParamPtr getParam(const int unum);

    std::string methodName() const override { return NAME; }

    /// Sets the kind and gives unum a new entry with random weights; SYMMETRY is refused.
    void createNewRole(const int unum, const std::string& role_name,
                       const SideType type) override;

    void setRoleName(const int unum, const std::string& name) override;
    std::string getRoleName(const int unum) const override;

    /// The position for the ball; the invalid vector with a report without an entry.
    Vector2D getPosition(const int unum, const Vector2D& focus_point) const override;

    void getPositions(const Vector2D& focus_point,
                      std::vector<Vector2D>& positions) const override;

    /// Trains every side and centre player's network on the samples, scaled into [0, 1], for
    /// at most 5000 epochs, until the largest squared error of an epoch is below 0.003.
    void train() override;

    /// Reads the eleven player blocks and "End".
    bool readConf(std::istream& is) override;

    std::ostream& printConf(std::ostream& os) const override;

private:
    bool readPlayers(std::istream& is);
};

}  // namespace vorn

#endif
