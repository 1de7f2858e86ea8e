/*
 * Supplies the mask's type name; its one setting needs no code.
 */
#include "engine/ui/Mask.hpp"

namespace sky {

std::string Mask::TypeName() const { return "Mask"; }

}  // namespace sky
