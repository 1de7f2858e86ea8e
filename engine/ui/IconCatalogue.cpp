#include "engine/ui/IconCatalogue.hpp"

#include <functional>
#include <map>

namespace sky {
namespace {

// Filled once at start and only read after, so it outlives every scene.
std::map<std::string, IconDrawing, std::less<>>& Drawings() {
    static std::map<std::string, IconDrawing, std::less<>> drawings;
    return drawings;
}

}  // namespace

void IconCatalogue::Register(std::string name, IconDrawing drawing) { Drawings()[std::move(name)] = drawing; }

IconDrawing IconCatalogue::Find(std::string_view name) {
    const auto& drawings = Drawings();
    auto it = drawings.find(name);
    return it == drawings.end() ? IconDrawing::None : it->second;
}

void IconCatalogue::Clear() { Drawings().clear(); }

}  // namespace sky
