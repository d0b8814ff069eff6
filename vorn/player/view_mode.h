#ifndef VORN_PLAYER_VIEW_MODE_H
#define VORN_PLAYER_VIEW_MODE_H

// The visual sensor's width and quality with their words on the wire. The cone width reads
// the server parameters and the synchronous-see flag at each call.

#include <string>
#include <string_view>

namespace vorn {

/// The visual sensor's width.
class ViewWidth {
public:
    /// Widths; the values are the nominal cone widths in degrees (width() gives the real one).
    enum Type {
        NARROW = 60,
        NORMAL = 120,
        WIDE = 180,
        ILLEGAL = 0,
    };

private:
    Type M_type;

public:
    /// Builds the given width.
    ViewWidth(const Type type)
        : M_type(type)
    {
    }

    /// Sets the width; returns this value.
    ViewWidth& operator=(const Type type)
    {
        M_type = type;
        return *this;
    }

    /// Returns the width kind.
    Type type() const { return M_type; }

    /// Returns the width kind.
    operator Type() const { return M_type; }

    /// Returns true when both hold the same kind.
    bool operator==(const ViewWidth& other) const { return M_type == other.M_type; }

    /// Returns true when the kinds differ.
    bool operator!=(const ViewWidth& other) const { return M_type != other.M_type; }

    /// Returns true when this holds the given kind.
    bool operator==(const Type type) const { return M_type == type; }

    /// Returns true when this does not hold the given kind.
    bool operator!=(const Type type) const { return M_type != type; }

    /// Steps to the next wider kind and returns this; WIDE and ILLEGAL step to ILLEGAL.
    const ViewWidth& operator++();

    /// Steps to the next wider kind and returns the value before the step.
    ViewWidth operator++(int);

    /// Steps to the next narrower kind and returns this; NARROW steps to ILLEGAL, ILLEGAL to WIDE.
    const ViewWidth& operator--();

    /// Steps to the next narrower kind and returns the value before the step.
    ViewWidth operator--(int);

    /// Returns the cone width in degrees of this value (see width(Type)).
    double width() const { return width(M_type); }

    /// Returns the cone width in degrees of a kind from visible_angle (scaled by the step ratio
    /// in synchronous see mode, unless send_step is not positive); an unknown kind gives
    /// visible_angle and one error line.
    static double width(const Type type);

    /// Returns the wire word; an unknown kind gives "normal" and one error line.
    std::string str() const;

    /// Returns the kind whose word the text begins with; ILLEGAL and one error line when none.
    static Type parse(std::string_view msg);
};

/// The visual sensor's quality.
class ViewQuality {
public:
    /// Qualities.
    enum Type {
        HIGH = 0,
        LOW = 1,
        ILLEGAL = 2,
    };

private:
    Type M_type;

public:
    /// Builds the given quality.
    ViewQuality(const Type type)
        : M_type(type)
    {
    }

    /// Sets the quality; returns this value.
    ViewQuality& operator=(const Type type)
    {
        M_type = type;
        return *this;
    }

    /// Returns the quality kind.
    Type type() const { return M_type; }

    /// Returns the quality kind.
    operator Type() const { return M_type; }

    /// Returns true when both hold the same kind.
    bool operator==(const ViewQuality& other) const { return M_type == other.M_type; }

    /// Returns true when the kinds differ.
    bool operator!=(const ViewQuality& other) const { return M_type != other.M_type; }

    /// Returns true when this holds the given kind.
    bool operator==(const Type type) const { return M_type == type; }

    /// Returns true when this does not hold the given kind.
    bool operator!=(const Type type) const { return M_type != type; }

    /// Returns the wire word; an unknown kind gives "high" and one error line.
    std::string str() const;

    /// Returns the kind whose word the text begins with; ILLEGAL and one error line when none.
    static Type parse(std::string_view msg);
};

}  // namespace vorn

#endif
