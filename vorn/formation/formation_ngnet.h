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
#include <vorn/formation/formation.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class FormationNGNet : public Formation {
public:
    static const std::string NAME;

    /// One player's role name and network.
    class Param {
    public:
        static constexpr double PITCH_LENGTH = 115.0;
        static constexpr double PITCH_WIDTH = 78.0;

    private:
        std::string M_role_name;
        NGNet M_net;

    public:
        const std::string& roleName() const { return M_role_name; }
        void setRoleName(const std::string& name) { M_role_name = name; }

        const NGNet& net() const { return M_net; }
        NGNet& getNet() { return M_net; }

        /// The network's output for the ball, limited to [-57.5, 57.5] x [-39, 39]; the side
        /// is not used. An output that is not a number counts as 0, as for a network
        /// without units.
        Vector2D getPosition(const Vector2D& ball, const SideType side) const;

        /// Reads the "Role <name>" line and the network line.
        bool read(std::istream& is);

        /// Writes the "Role <name>" line and the network line.
        std::ostream& print(std::ostream& os) const;

    private:
        bool readRoleName(std::istream& is);
        bool readParam(std::istream& is);
        std::ostream& printRoleName(std::ostream& os) const;
        std::ostream& printParam(std::ostream& os) const;
    };

    using ParamPtr = std::shared_ptr<Param>;

private:
    std::map<int, ParamPtr> M_param_map;

public:
    FormationNGNet() = default;

    static std::string name() { return NAME; }
    static Formation::Ptr create();

    /// The entry of unum; empty (with a report) for unum outside 1..11 or without an entry.
    ParamPtr getParam(const int unum);
    std::shared_ptr<const Param> param(const int unum) const;

    /// The default role set, each player with an entry and an empty network (mirrored
    /// players included, so that training reaches all eleven), and the default sample.
    void createDefaultData() override;

    std::string methodName() const override { return NAME; }

    /// Sets the kind (SYMMETRY leaves it) and gives unum a new entry with an empty network.
    void createNewRole(const int unum, const std::string& role_name,
                       const SideType type) override;

    void setRoleName(const int unum, const std::string& name) override;
    std::string getRoleName(const int unum) const override;

    /// The entry's position for the ball; (0, 0) with a report without an entry.
    Vector2D getPosition(const int unum, const Vector2D& focus_point) const override;

    void getPositions(const Vector2D& focus_point,
                      std::vector<Vector2D>& positions) const override;

    /// Grows each player's network to one unit per sample and trains it for at most 5000
    /// epochs, until the largest squared error of an epoch is below 0.001.
    void train() override;

    /// Reads the eleven player blocks and "End".
    bool readConf(std::istream& is) override;

    std::ostream& printConf(std::ostream& os) const override;

private:
    bool readPlayers(std::istream& is);
};

}  // namespace vorn

#endif
