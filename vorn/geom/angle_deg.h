#ifndef VORN_GEOM_ANGLE_DEG_H
#define VORN_GEOM_ANGLE_DEG_H

// A direction in degrees, kept in [-180, 180]. Directions are measured from +x towards +y
// (y points down on the pitch, so a positive turn is a turn to the right).

#include <vorn/geom/math_util.h>

#include <cmath>

namespace vorn {

class AngleDeg {
public:
    static constexpr double EPSILON = 1.0e-5;
    static constexpr double PI = 3.141592653589793;
    static constexpr double TWO_PI = 6.283185307179586;
    static constexpr double DEG2RAD = PI / 180.0;
    static constexpr double RAD2DEG = 180.0 / PI;

private:
    double M_degree;

public:
    /// Returns the zero angle.
    constexpr AngleDeg()
        : M_degree(0.0)
    {
    }

    /// Returns the angle deg normalised into [-180, 180]; NaN stays NaN, an infinity becomes NaN.
    AngleDeg(const double& deg)
        : M_degree(normalize_angle(deg))
    {
    }

    /// Stores deg normalised; returns this angle.
    const AngleDeg& operator=(const double& deg)
    {
        M_degree = normalize_angle(deg);
        return *this;
    }

    /// Normalises the stored value in place; returns this angle.
    const AngleDeg& normalize()
    {
        M_degree = normalize_angle(M_degree);
        return *this;
    }

    /// Returns the stored degrees, in [-180, 180].
    const double& degree() const { return M_degree; }

    /// Returns |degree|.
    double abs() const { return std::fabs(M_degree); }

    /// Returns the cosine of the angle.
    double cos() const { return std::cos(M_degree * DEG2RAD); }

    /// Returns the sine of the angle.
    double sin() const { return std::sin(M_degree * DEG2RAD); }

    /// Returns the negated angle: -180 gives 180 and 180 gives -180.
    AngleDeg operator-() const { return AngleDeg(-M_degree); }

    /// Adds another angle's degrees and normalises; returns this angle.
    const AngleDeg& operator+=(const AngleDeg& angle)
    {
        M_degree = normalize_angle(M_degree + angle.M_degree);
        return *this;
    }

    /// Adds plain degrees and normalises; returns this angle.
    const AngleDeg& operator+=(const double& deg)
    {
        M_degree = normalize_angle(M_degree + deg);
        return *this;
    }

    /// Subtracts another angle's degrees and normalises; returns this angle.
    const AngleDeg& operator-=(const AngleDeg& angle)
    {
        M_degree = normalize_angle(M_degree - angle.M_degree);
        return *this;
    }

    /// Subtracts plain degrees and normalises; returns this angle.
    const AngleDeg& operator-=(const double& deg)
    {
        M_degree = normalize_angle(M_degree - deg);
        return *this;
    }

    /// Returns true when o lies less than a half turn in the positive direction from this
    /// angle (d = o - this: 0 < d < 180 or d < -180); an equal or opposite angle gives false.
    bool isLeftOf(const AngleDeg& o) const
    {
        const double d = o.M_degree - M_degree;
        return (0.0 < d && d < 180.0) || d < -180.0;
    }

    /// Returns isLeftOf(o), but also true for an equal angle (0 <= d < 180 or d < -180).
    bool isLeftEqualOf(const AngleDeg& o) const
    {
        const double d = o.M_degree - M_degree;
        return (0.0 <= d && d < 180.0) || d < -180.0;
    }

    /// Returns true when this angle lies less than a half turn in the positive direction from
    /// o (d = this - o: 0 < d < 180 or d < -180); an equal or opposite angle gives false.
    bool isRightOf(const AngleDeg& o) const
    {
        const double d = M_degree - o.M_degree;
        return (0.0 < d && d < 180.0) || d < -180.0;
    }

    /// Returns true when this angle lies on the arc from left turning positively to right,
    /// ends included; left equal to right is an arc of that one direction.
    bool isWithin(const AngleDeg& left, const AngleDeg& right) const;

    /// Writes the smallest and largest sine over [degree - angle_err, degree + angle_err].
    /// angle_err outside [0, 180] (or NaN) writes an error line and gives -1 and 1.
    /// A null output pointer is skipped.
    void sinMinMax(const double& angle_err, double* minsin, double* maxsin) const;

    /// Writes the smallest and largest cosine over [degree - angle_err, degree + angle_err].
    /// angle_err outside [0, 180] (or NaN) writes an error line and gives -1 and 1.
    /// A null output pointer is skipped.
    void cosMinMax(const double& angle_err, double* mincos, double* maxcos) const;

    /// Returns dir normalised into [-180, 180]: fmod by 360 only outside [-360, 360], then
    /// +-360 once. -180 and 180 stay as they are; NaN stays NaN; an infinity gives NaN.
    static double normalize_angle(double dir)
    {
        if (dir < -360.0 || 360.0 < dir) {
            dir = std::fmod(dir, 360.0);
        }
        if (dir < -180.0) {
            dir += 360.0;
        }
        if (dir > 180.0) {
            dir -= 360.0;
        }
        return dir;
    }

    /// Returns rad converted to degrees.
    static double rad2deg(const double& rad) { return rad * RAD2DEG; }

    /// Returns deg converted to radians.
    static double deg2rad(const double& deg) { return deg * DEG2RAD; }

    /// Returns the cosine of deg degrees.
    static double cos_deg(const double& deg) { return std::cos(deg * DEG2RAD); }

    /// Returns the sine of deg degrees.
    static double sin_deg(const double& deg) { return std::sin(deg * DEG2RAD); }

    /// Returns asin(a) in degrees; a >= 1 gives 90 and a <= -1 gives -90.
    static double asin_deg(const double& a)
    {
        return (a >= 1.0 ? 90.0 : (a <= -1.0 ? -90.0 : std::asin(a) * RAD2DEG));
    }

    /// Returns atan2(y, x) in degrees; 0 when both x and y are 0.
    static double atan2_deg(const double& y, const double& x)
    {
        return ((x == 0.0 && y == 0.0) ? 0.0 : std::atan2(y, x) * RAD2DEG);
    }

    /// Returns the middle of the arc from left turning positively to right; left equal to
    /// right gives the opposite direction, left + 180.
    static AngleDeg bisect(const AngleDeg& left, const AngleDeg& right);
};

/// Returns a + b, normalised.
inline AngleDeg operator+(const AngleDeg& a, const AngleDeg& b)
{
    return AngleDeg(a) += b;
}

/// Returns a - b, normalised.
inline AngleDeg operator-(const AngleDeg& a, const AngleDeg& b)
{
    return AngleDeg(a) -= b;
}

/// Returns a plus deg degrees, normalised.
inline AngleDeg operator+(const AngleDeg& a, const double& deg)
{
    return AngleDeg(a) += deg;
}

/// Returns a minus deg degrees, normalised.
inline AngleDeg operator-(const AngleDeg& a, const double& deg)
{
    return AngleDeg(a) -= deg;
}

}  // namespace vorn

#endif
