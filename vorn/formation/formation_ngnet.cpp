/*
 * Defines the "NGNet" kind's name and registers its factory under that name, so this formation can
 * be created by name.
 */
#include <vorn/formation/formation_ngnet.h>

namespace vorn {

const std::string FormationNGNet::NAME("NGNet");

namespace {

const rcss::RegHolder s_auto_reg = Formation::creators().autoReg(&FormationNGNet::create,
                                                                  FormationNGNet::NAME);

}  // namespace

Formation::Ptr FormationNGNet::create()
{
    return Formation::Ptr(new FormationNGNet());
}

}  // namespace vorn
