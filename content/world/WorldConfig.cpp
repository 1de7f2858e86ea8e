/*
 * Finds an island by exact name; the first match in list order wins.
 */
#include "content/world/WorldConfig.hpp"

namespace sky {

int WorldConfig::IslandIndex(const std::string& name) const {
    for (std::size_t i = 0; i < islands.size(); ++i)
        if (islands[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace sky
