#pragma once
#include <string_view>

#include "engine/gfx/PropertyTable.hpp"

namespace sky {

// Per-renderer overrides of material properties: what a block holds wins
// over the shared material for that one renderer, and an empty block means
// the material's own values. A plain value, copied in and out of a renderer.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view property, float value) { table_.SetFloat(PropertyTable::ToID(property), value); }
    void SetFloat(int id, float value) { table_.SetFloat(id, value); }
    void SetColor(std::string_view property, Color value) { table_.SetColor(PropertyTable::ToID(property), value); }
    void SetColor(int id, Color value) { table_.SetColor(id, value); }
    float GetFloat(std::string_view property) const { return table_.GetFloat(PropertyTable::ToID(property)); }
    float GetFloat(int id) const { return table_.GetFloat(id); }
    Color GetColor(std::string_view property) const { return table_.GetColor(PropertyTable::ToID(property)); }
    Color GetColor(int id) const { return table_.GetColor(id); }
    bool HasProperty(std::string_view property) const {
        int id = PropertyTable::ToID(property);
        return table_.HasFloat(id) || table_.HasColor(id);
    }

    bool isEmpty() const { return table_.empty(); }
    void Clear() { table_.Clear(); }
    const PropertyTable& properties() const { return table_; }

private:
    PropertyTable table_;
};

}  // namespace sky
