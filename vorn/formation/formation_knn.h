#ifndef VORN_FORMATION_FORMATION_KNN_H
#define VORN_FORMATION_FORMATION_KNN_H

// The formation kind "k-NN": a player's home position is the inverse-square-distance weighted
// mean of its positions in the k = 3 samples whose ball positions lie nearest to the focus
// point. Nothing is derived from the samples ahead: every lookup works on the current set.
//
// The file holds, after the header, the roles block ("Begin Roles", eleven lines
// "unum name symmetry", "End Roles") and the sample block; nothing after it is read.

#include <vorn/formation/formation.h>

#include <string>
#include <vector>

namespace vorn {

class FormationKNN : public Formation {
public:
    static const std::string NAME;

private:
    std::size_t M_k;
    std::string M_role_name[11];

public:
    /// k = 3, version 2, "Dummy" roles.
    FormationKNN();

    static std::string name() { return NAME; }
    static Formation::Ptr create();

    /// The number of nearest samples used.
    std::size_t k() const { return M_k; }

    std::string methodName() const override { return NAME; }

    /// Stores the name; CENTER and SIDE set the kind, SYMMETRY is refused (name kept).
    void createNewRole(const int unum, const std::string& role_name,
                       const SideType type) override;

    /// Stores the name for unum in 1..11; reports otherwise.
    void setRoleName(const int unum, const std::string& name) override;

    /// The role name; the empty string (with a report) for unum outside 1..11.
    std::string getRoleName(const int unum) const override;

    /// The weighted mean of unum's positions in the nearest samples; (0, 0) without samples,
    /// the invalid vector (with a report) for unum outside 1..11.
    Vector2D getPosition(const int unum, const Vector2D& focus_point) const override;

    /// The eleven positions from one selection of nearest samples.
    void getPositions(const Vector2D& focus_point,
                      std::vector<Vector2D>& positions) const override;

    /// Nothing to train: lookups use the sample set directly.
    void train() override {}

    /// Reads the roles, then the sample block.
    bool readConf(std::istream& is) override;

    /// The samples are part of the configuration: nothing to read.
    bool readSamples(std::istream&) override { return true; }

    /// Writes the roles, the sample block and "End".
    std::ostream& printConf(std::ostream& os) const override;

    /// The samples are written by printConf.
    std::ostream& printSamples(std::ostream& os) const override { return os; }

private:
    bool readRoles(std::istream& is);
    bool readKernelPoints(std::istream& is);

    std::ostream& printRoles(std::ostream& os) const;

    /// Writes the nearest samples (at most k) to nearest, nearest first, with their weights;
    /// returns the sample whose ball lies on the focus point, or null.
    const formation::SampleData* selectNearest(const Vector2D& focus_point,
                                               const formation::SampleData** nearest,
                                               double* weights, std::size_t* count) const;

    /// The weighted mean of player unum over the selected samples; samples without that
    /// player are left out.
    static Vector2D weightedMean(const int unum, const formation::SampleData* const* nearest,
                                 const double* weights, const std::size_t count);
};

}  // namespace vorn

#endif
