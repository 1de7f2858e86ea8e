/*
 * Gives the debug text: a Worth of 500 reads "worth 500".
 */
#include "game/menu/ModelSpecs.hpp"

namespace sky {

std::string ModelSpecs::DebugInfo() const { return "worth " + std::to_string(Worth); }

}  // namespace sky
