/*
 * Interns property names into dense integer ids shared by the whole process, and keeps each
 * table's values in short lists searched by id. ToID hands out ids in order of first use and
 * NameOf turns them back into names. Setting a value overwrites the entry with that id or appends
 * one, so an id occurs at most once per list; the getters and Has checks go through the Find
 * methods.
 */
#include "engine/gfx/PropertyTable.hpp"

#include <memory>
#include <unordered_map>

namespace sky {
namespace {

// Marked transparent so that find accepts a string_view without building a std::string first.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Names {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    // Position equals id. Each string sits behind a pointer, so references from NameOf stay valid
    // when the vector grows.
    std::vector<std::unique_ptr<std::string>> names;
};

Names& AllNames() {
    static Names names;
    return names;
}

}  // namespace

int PropertyTable::ToID(std::string_view name) {
    Names& n = AllNames();
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    int id = static_cast<int>(n.names.size());
    n.names.push_back(std::make_unique<std::string>(name));
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& PropertyTable::NameOf(int id) {
    static const std::string unknown;
    Names& n = AllNames();
    return id >= 0 && id < static_cast<int>(n.names.size()) ? *n.names[static_cast<std::size_t>(id)] : unknown;
}

void PropertyTable::SetFloat(int id, float value) {
    for (auto& e : floats_)
        if (e.id == id) {
            e.value = value;
            return;
        }
    floats_.push_back({id, value});
}

void PropertyTable::SetColor(int id, Color value) {
    for (auto& e : colors_)
        if (e.id == id) {
            e.value = value;
            return;
        }
    colors_.push_back({id, value});
}

// The pointer holds until an append or Clear changes the list.
const float* PropertyTable::FindFloat(int id) const {
    for (auto& e : floats_)
        if (e.id == id) return &e.value;
    return nullptr;
}

const Color* PropertyTable::FindColor(int id) const {
    for (auto& e : colors_)
        if (e.id == id) return &e.value;
    return nullptr;
}

float PropertyTable::GetFloat(int id) const {
    const float* f = FindFloat(id);
    return f ? *f : 0.0f;
}

Color PropertyTable::GetColor(int id) const {
    const Color* c = FindColor(id);
    return c ? *c : Color::clear();
}

bool PropertyTable::HasFloat(int id) const { return FindFloat(id) != nullptr; }
bool PropertyTable::HasColor(int id) const { return FindColor(id) != nullptr; }

void PropertyTable::Clear() {
    floats_.clear();
    colors_.clear();
}

}  // namespace sky
