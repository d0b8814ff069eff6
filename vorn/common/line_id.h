#ifndef VORN_COMMON_LINE_ID_H
#define VORN_COMMON_LINE_ID_H

namespace vorn {

/// The four field lines as a see message names them by their side letter.
enum LineID {
    Line_Left = 0,    //!< "l"
    Line_Right = 1,   //!< "r"
    Line_Top = 2,     //!< "t"
    Line_Bottom = 3,  //!< "b"
    Line_Unknown = 4, //!< any other letter, and the default of a seen line
};

}  // namespace vorn

#endif
