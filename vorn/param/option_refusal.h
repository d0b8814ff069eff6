#ifndef VORN_PARAM_OPTION_REFUSAL_H
#define VORN_PARAM_OPTION_REFUSAL_H

#include <string>

namespace vorn {

/// Why a strict pass over an option source stopped: the option and value at fault, when there
/// is one, and the error line to show.
struct OptionRefusal {
    std::string option_;  //!< long name of the option at fault; empty when no option is
    std::string value_;   //!< the value text refused; empty when none was given
    std::string line_;    //!< the error line (or lines), without the last newline
};

}  // namespace vorn

#endif
