#include "engine/gfx/Material.hpp"

#include <utility>

namespace sky {
namespace {
// Looked up on first use, so a material made during static start-up still works.
int ColorId() {
    static const int id = PropertyTable::ToID(Material::colorName);
    return id;
}
int EmissionId() {
    static const int id = PropertyTable::ToID(Material::emissionColorName);
    return id;
}
}  // namespace

Material::Material() : Material("Material") {}

Material::Material(std::string n, Color c) : name(std::move(n)) {
    table_.SetColor(ColorId(), c);
    table_.SetColor(EmissionId(), Color::black());
}

Color Material::color() const { return table_.GetColor(ColorId()); }
void Material::SetColor(Color c) { table_.SetColor(ColorId(), c); }
Color Material::emissionColor() const { return table_.GetColor(EmissionId()); }
void Material::SetEmissionColor(Color c) { table_.SetColor(EmissionId(), c); }

}  // namespace sky
