#pragma once
#include <string>
#include <string_view>

#include "engine/gfx/PropertyTable.hpp"
#include "engine/gfx/Shading.hpp"
#include "engine/math/Color.hpp"

namespace sky {

// How a surface looks: a base colour (multiplied by the mesh's vertex
// colours), an emission colour, shading, and any number of named float and
// colour properties that the renderer's shaders read (fog, sky gradient…).
// The base and emission colours are the properties "_Color" and
// "_EmissionColor", so code that reads them by name sees the same values.
// Renderers share materials through shared_ptr; a change shows on all of them.
class Material {
public:
    static constexpr std::string_view colorName = "_Color";
    static constexpr std::string_view emissionColorName = "_EmissionColor";

    std::string name;
    Shading shading = Shading::Flat;
    bool transparent = false;   // drawn after the opaque pass, blended by alpha
    bool doubleSided = false;   // no back-face culling (water sheets, flags)
    bool enableInstancing = true;  // renderers sharing mesh and material may be drawn as one
    // Opaque materials are drawn queue by queue, each near to far. The
    // ground and the sea come after everything that stands on them, so
    // what they hide behind runways, houses and hills is never shaded.
    static constexpr int kGeometryQueue = 2000;
    int renderQueue = kGeometryQueue;

    Material();
    explicit Material(std::string name, Color color = Color::white());

    static int PropertyToID(std::string_view propertyName) { return PropertyTable::ToID(propertyName); }

    Color color() const;
    void SetColor(Color c);
    Color emissionColor() const;
    void SetEmissionColor(Color c);

    void SetFloat(std::string_view property, float value) { table_.SetFloat(PropertyToID(property), value); }
    void SetFloat(int id, float value) { table_.SetFloat(id, value); }
    void SetColor(std::string_view property, Color value) { table_.SetColor(PropertyToID(property), value); }
    void SetColor(int id, Color value) { table_.SetColor(id, value); }
    // A property never set reads as 0 (float) or transparent black (colour).
    float GetFloat(std::string_view property) const { return table_.GetFloat(PropertyToID(property)); }
    float GetFloat(int id) const { return table_.GetFloat(id); }
    Color GetColor(std::string_view property) const { return table_.GetColor(PropertyToID(property)); }
    Color GetColor(int id) const { return table_.GetColor(id); }
    // True when a float or a colour of that name was set.
    bool HasProperty(std::string_view property) const { return HasProperty(PropertyToID(property)); }
    bool HasProperty(int id) const { return table_.HasFloat(id) || table_.HasColor(id); }

    const PropertyTable& properties() const { return table_; }

private:
    PropertyTable table_;
};

}  // namespace sky
