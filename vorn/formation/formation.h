#ifndef VORN_FORMATION_FORMATION_H
#define VORN_FORMATION_FORMATION_H

// The base of every formation kind: the home position of each uniform number as a function of
// a focus point (the ball position). The base holds the format version, each player's role
// kind (a side role of its own, a centre role, or the mirror across the x axis of another
// player's role), the training samples, the header line "Formation <type name> [<version>]"
// and the read and write order (header, the kind's configuration, samples), and the registry
// that creates a formation from its kind's type name.

#include <vorn/formation/sample_data.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/util/factory.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class Formation {
public:
    using Ptr = std::shared_ptr<Formation>;
    using ConstPtr = std::shared_ptr<const Formation>;

    /// Makes a new default-constructed formation of one kind.
    using Creator = std::function<Ptr()>;
    /// Creators by type name; the top of a name's stack answers.
    using Creators = rcss::Factory<Creator>;

    /// Role kind given to createNewRole. A mirror player's symmetry number holds the uniform
    /// number it mirrors, not SYMMETRY.
    enum SideType {
        SIDE = -1,
        CENTER = 0,
        SYMMETRY = 1,
    };

protected:
    int M_version;
    // Role kind of unum at unum-1: -1 side, 0 centre, n in 1..11 mirror of player n.
    int M_symmetry_number[11];
    formation::SampleDataSet::Ptr M_samples;

public:
    /// Version 0, every player a side player, an empty sample set.
    Formation();
    virtual ~Formation() = default;

    Formation(const Formation&) = delete;
    Formation& operator=(const Formation&) = delete;

    /// Fills roles and samples with the kind's default data: by default the shared role set
    /// and the default sample.
    virtual void createDefaultData();

    /// The kind's type name.
    virtual std::string methodName() const = 0;

    /// Gives player unum a role name and makes it a centre or side player.
    virtual void createNewRole(const int unum, const std::string& role_name,
                               const SideType type) = 0;

    virtual void setRoleName(const int unum, const std::string& name) = 0;
    virtual std::string getRoleName(const int unum) const = 0;

    /// Home position of player unum for the focus point.
    virtual Vector2D getPosition(const int unum, const Vector2D& focus_point) const = 0;

    /// Clears positions and appends the eleven home positions, unum at unum-1.
    virtual void getPositions(const Vector2D& focus_point,
                              std::vector<Vector2D>& positions) const = 0;

    /// Rebuilds the kind's model from the samples.
    virtual void train() = 0;

    /// Reads the header line; false at the end of input (silently), for another tag or type
    /// name and for a negative version (reported). A missing or non-numeric version is 0.
    virtual bool readHeader(std::istream& is);

    /// Reads the kind's own part of the file.
    virtual bool readConf(std::istream& is) = 0;

    /// Reads the sample block into a new sample set; on failure the set pointer is empty.
    virtual bool readSamples(std::istream& is);

    /// Writes "Formation <type name> <version>".
    virtual std::ostream& printHeader(std::ostream& os) const;

    /// Writes the kind's own part of the file.
    virtual std::ostream& printConf(std::ostream& os) const = 0;

    /// Writes the sample block when there is a sample set.
    virtual std::ostream& printSamples(std::ostream& os) const;

    /// Reads a whole formation file: header, configuration, samples, then refuses a mirror of
    /// a mirror. Stops at the first failure; the object is then partly filled.
    bool read(std::istream& is);

    /// Writes a whole formation file.
    std::ostream& print(std::ostream& os) const;

    int version() const { return M_version; }

    const formation::SampleDataSet::Ptr& samples() const { return M_samples; }
    formation::SampleDataSet::Ptr& samples() { return M_samples; }
    void setSamples(const formation::SampleDataSet::Ptr& samples) { M_samples = samples; }

    /// unum in 1..11 with a role of its own; false for any other unum.
    bool isSideType(const int unum) const;
    /// unum in 1..11 with a centre role; false for any other unum.
    bool isCenterType(const int unum) const;
    /// unum in 1..11 mirroring another player; false for any other unum.
    bool isSymmetryType(const int unum) const;

    /// The symmetry number; 0 for unum outside 1..11.
    int getSymmetryNumber(const int unum) const;

    /// Makes unum a centre player; reports and changes nothing for unum outside 1..11.
    void setCenterType(const int unum);
    /// Makes unum a side player; reports and changes nothing for unum outside 1..11.
    void setSideType(const int unum);

    /// Makes unum the mirror of symmetry_unum with role_name (the partner's name when empty);
    /// refuses (report, false, nothing changed) bad numbers, a mirror of itself, of a mirror,
    /// of a centre player, and a second mirror of the same player.
    bool setSymmetryType(const int unum, const int symmetry_unum, const std::string& role_name);

    /// Changes a player's role kind and name in one call (an editor's entry point).
    bool updateRole(const int unum, const int symmetry_unum, const std::string& role_name);

    /// The process-wide registry of formation creators by type name.
    static Creators& creators();

    /// A new formation of the named kind; empty for an unknown name (no report).
    static Ptr create(const std::string& name);

    /// Reads the tag and the type name, rewinds the stream to its beginning (unless it has
    /// failed) and creates a formation of that kind.
    static Ptr create(std::istream& is);

protected:
    /// The default role set shared by the kinds (Goalie, CenterBack pair, ...).
    void createDefaultRoles();

    /// The default sample of the kinds at ball (0, 0), not numbered.
    static formation::SampleData defaultSample();

    /// Adds the default sample, creating the sample set first when there is none.
    void addDefaultSample();
};

}  // namespace vorn

#endif
