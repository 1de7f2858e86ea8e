/*
 * Reports the price as debug text, for example "worth 500".
 */
#include "game/menu/ModelWorth.hpp"

namespace sky {

std::string ModelWorth::DebugInfo() const { return "worth " + std::to_string(Worth); }

}  // namespace sky
