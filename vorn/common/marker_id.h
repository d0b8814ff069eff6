/*
 * Gives each fixed landmark of the field an enum identifier and pairs it with the two strings a
 * see message may use for it. The values of MarkerID run from 0 to 54 without gaps, and the rows
 * of marker_names() are listed in that same order. So for any identifier but Marker_Unknown,
 * marker_names()[id] is the row of id, and its id_ field equals the index. A lookup from either
 * spelling back to its identifier can walk the array and compare both strings.
 */
#ifndef VORN_COMMON_MARKER_ID_H
#define VORN_COMMON_MARKER_ID_H

#include <array>

namespace vorn {

/// The fixed landmarks of the field (two goals and 53 flags) as a see message names them.
enum MarkerID {
    // Values start at 0 and rise by one, so each identifier is also the index of its row in
    // marker_names(). Inserting a landmark means renumbering every entry after it and adding its
    // row at the same place in the table.
    Goal_L = 0,
    Goal_R = 1,
    Flag_C = 2,
    Flag_CT = 3,
    Flag_CB = 4,
    Flag_LT = 5,
    Flag_LB = 6,
    Flag_RT = 7,
    Flag_RB = 8,
    Flag_PLT = 9,
    Flag_PLC = 10,
    Flag_PLB = 11,
    Flag_PRT = 12,
    Flag_PRC = 13,
    Flag_PRB = 14,
    Flag_GLT = 15,
    Flag_GLB = 16,
    Flag_GRT = 17,
    Flag_GRB = 18,
    // The top-line flags run from l 50 through 0 to r 50 in steps of 10. The bottom-line flags
    // below follow the same pattern.
    Flag_TL50 = 19,
    Flag_TL40 = 20,
    Flag_TL30 = 21,
    Flag_TL20 = 22,
    Flag_TL10 = 23,
    Flag_T0 = 24,
    Flag_TR10 = 25,
    Flag_TR20 = 26,
    Flag_TR30 = 27,
    Flag_TR40 = 28,
    Flag_TR50 = 29,
    Flag_BL50 = 30,
    Flag_BL40 = 31,
    Flag_BL30 = 32,
    Flag_BL20 = 33,
    Flag_BL10 = 34,
    Flag_B0 = 35,
    Flag_BR10 = 36,
    Flag_BR20 = 37,
    Flag_BR30 = 38,
    Flag_BR40 = 39,
    Flag_BR50 = 40,
    // The side-line flags use steps of 10 up to 30 on each side of their 0 flag. That gives seven
    // per side, compared with eleven on the top and bottom lines.
    Flag_LT30 = 41,
    Flag_LT20 = 42,
    Flag_LT10 = 43,
    Flag_L0 = 44,
    Flag_LB10 = 45,
    Flag_LB20 = 46,
    Flag_LB30 = 47,
    Flag_RT30 = 48,
    Flag_RT20 = 49,
    Flag_RT10 = 50,
    Flag_R0 = 51,
    Flag_RB10 = 52,
    Flag_RB20 = 53,
    Flag_RB30 = 54,
    // Equals the landmark count, 55, which is also the array size used by marker_names(). Using it
    // as an index into that array is out of range.
    Marker_Unknown = 55,  //!< no identified landmark
};

/// The two wire names of one landmark.
struct MarkerName {
    MarkerID id_;             //!< the landmark
    const char* short_name_;  //!< its name from protocol version 6 on ("f t l 50")
    const char* long_name_;   //!< its name before version 6 ("flag t l 50")
};

/// Returns the wire names of the 55 landmarks, in MarkerID order; Marker_Unknown has no row.
inline const std::array<MarkerName, 55>& marker_names()
{
    // A function-local static is built once, on the first call, and every call returns the same
    // array by reference. C++11 makes that first initialization thread-safe.
    static const std::array<MarkerName, 55> S_names = {{
        {Goal_L, "g l", "goal l"},
        {Goal_R, "g r", "goal r"},
        {Flag_C, "f c", "flag c"},
        {Flag_CT, "f c t", "flag c t"},
        {Flag_CB, "f c b", "flag c b"},
        {Flag_LT, "f l t", "flag l t"},
        {Flag_LB, "f l b", "flag l b"},
        {Flag_RT, "f r t", "flag r t"},
        {Flag_RB, "f r b", "flag r b"},
        {Flag_PLT, "f p l t", "flag p l t"},
        {Flag_PLC, "f p l c", "flag p l c"},
        {Flag_PLB, "f p l b", "flag p l b"},
        {Flag_PRT, "f p r t", "flag p r t"},
        {Flag_PRC, "f p r c", "flag p r c"},
        {Flag_PRB, "f p r b", "flag p r b"},
        {Flag_GLT, "f g l t", "flag g l t"},
        {Flag_GLB, "f g l b", "flag g l b"},
        {Flag_GRT, "f g r t", "flag g r t"},
        {Flag_GRB, "f g r b", "flag g r b"},
        {Flag_TL50, "f t l 50", "flag t l 50"},
        {Flag_TL40, "f t l 40", "flag t l 40"},
        {Flag_TL30, "f t l 30", "flag t l 30"},
        {Flag_TL20, "f t l 20", "flag t l 20"},
        {Flag_TL10, "f t l 10", "flag t l 10"},
        {Flag_T0, "f t 0", "flag t 0"},
        {Flag_TR10, "f t r 10", "flag t r 10"},
        {Flag_TR20, "f t r 20", "flag t r 20"},
        {Flag_TR30, "f t r 30", "flag t r 30"},
        {Flag_TR40, "f t r 40", "flag t r 40"},
        {Flag_TR50, "f t r 50", "flag t r 50"},
        {Flag_BL50, "f b l 50", "flag b l 50"},
        {Flag_BL40, "f b l 40", "flag b l 40"},
        {Flag_BL30, "f b l 30", "flag b l 30"},
        {Flag_BL20, "f b l 20", "flag b l 20"},
        {Flag_BL10, "f b l 10", "flag b l 10"},
        {Flag_B0, "f b 0", "flag b 0"},
        {Flag_BR10, "f b r 10", "flag b r 10"},
        {Flag_BR20, "f b r 20", "flag b r 20"},
        {Flag_BR30, "f b r 30", "flag b r 30"},
        {Flag_BR40, "f b r 40", "flag b r 40"},
        {Flag_BR50, "f b r 50", "flag b r 50"},
        {Flag_LT30, "f l t 30", "flag l t 30"},
        {Flag_LT20, "f l t 20", "flag l t 20"},
        {Flag_LT10, "f l t 10", "flag l t 10"},
        {Flag_L0, "f l 0", "flag l 0"},
        {Flag_LB10, "f l b 10", "flag l b 10"},
        {Flag_LB20, "f l b 20", "flag l b 20"},
        {Flag_LB30, "f l b 30", "flag l b 30"},
        {Flag_RT30, "f r t 30", "flag r t 30"},
        {Flag_RT20, "f r t 20", "flag r t 20"},
        {Flag_RT10, "f r t 10", "flag r t 10"},
        {Flag_R0, "f r 0", "flag r 0"},
        {Flag_RB10, "f r b 10", "flag r b 10"},
        {Flag_RB20, "f r b 20", "flag r b 20"},
        {Flag_RB30, "f r b 30", "flag r b 30"},
    }};
    return S_names;
}

}  // namespace vorn

#endif
