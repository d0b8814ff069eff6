/*
 * Returns the version text and the start-up banner as static literals.
 */
#include <vorn/util/version.h>

namespace vorn {

namespace {
// The rule is a macro so that literal concatenation builds the banner at compile time.
#define VORN_RULE "******************************************************************\n"
constexpr char kBanner[] =
    VORN_RULE
    " libvorn 4.1.0\n"
    " Copyright (c) the vorn developers.\n"
    " A client library for the two-dimensional simulated soccer league.\n"
    " Distributed WITHOUT ANY WARRANTY; see the accompanying licence.\n"
    VORN_RULE;
#undef VORN_RULE
}  // namespace

const char* version()
{
    return "4.1.0";
}

const char* copyright()
{
    return kBanner;
}

}  // namespace vorn
