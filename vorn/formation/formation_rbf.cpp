/*
 * Defines the "RBF" kind's name and registers its factory under that name, so this formation can
 * be created by name.
 */
#include <vorn/formation/formation_rbf.h>

namespace vorn {

const std::string FormationRBF::NAME("RBF");

namespace {

const rcss::RegHolder s_auto_reg = Formation::creators().autoReg(&FormationRBF::create,
                                                                  FormationRBF::NAME);

}  // namespace

Formation::Ptr FormationRBF::create()
{
    return Formation::Ptr(new FormationRBF());
}

}  // namespace vorn
