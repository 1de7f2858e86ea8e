/*
 * Binds the game's icon names to the engine's drawings by walking one static table, where two
 * names may share a drawing: "gear" and "settings" both give the cog.
 */
#include "game/core/GameIcons.hpp"

#include <utility>

#include "engine/ui/IconCatalogue.hpp"

namespace sky {

void GameIcons::Register() {
    using D = IconDrawing;
    // A new name for an existing drawing needs only a row here.
    static const std::pair<const char*, IconDrawing> names[] = {
        {"coin", D::RimmedDisc}, {"lock", D::Padlock},   {"star", D::Star},      {"play", D::Triangle},
        {"pause", D::TwoBars},   {"check", D::Tick},     {"close", D::Cross},    {"back", D::LeftArrow},
        {"arrow", D::LeftArrow}, {"home", D::House},     {"gear", D::Cog},       {"settings", D::Cog},
        {"plus", D::Plus},       {"heart", D::Heart},    {"sound", D::Speaker},  {"speaker", D::Speaker},
    };
    for (const auto& [name, drawing] : names) IconCatalogue::Register(name, drawing);
}

}  // namespace sky
