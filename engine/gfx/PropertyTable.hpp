#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.hpp"

namespace sky {

// Named float and colour values, the shape materials and property blocks
// share. Names are interned to small ids once, so copying a table (a
// property block read and written back every frame) copies no strings.
class PropertyTable {
public:
    struct FloatEntry {
        int id;
        float value;
    };
    struct ColorEntry {
        int id;
        Color value;
    };

    // The id of a property name; the same name always gives the same id.
    static int ToID(std::string_view name);
    static const std::string& NameOf(int id);

    void SetFloat(int id, float value);
    void SetColor(int id, Color value);
    // Missing values read as 0 and as transparent black.
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    bool HasFloat(int id) const;
    bool HasColor(int id) const;
    const float* FindFloat(int id) const;
    const Color* FindColor(int id) const;

    const std::vector<FloatEntry>& floats() const { return floats_; }
    const std::vector<ColorEntry>& colors() const { return colors_; }
    bool empty() const { return floats_.empty() && colors_.empty(); }
    void Clear();

private:
    // A handful of properties per material: a flat list beats a hash map.
    std::vector<FloatEntry> floats_;
    std::vector<ColorEntry> colors_;
};

}  // namespace sky
