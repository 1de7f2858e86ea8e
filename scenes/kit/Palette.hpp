#pragma once
#include "engine/math/Color.hpp"

namespace sky {

// Every colour the game's screens are painted with, by what it is for. A
// screen names a role; a new screen picks from here before it adds one.
struct Palette {
    // Text.
    static constexpr Color text = Color::white();
    static constexpr Color onGold{0.2f, 0.14f, 0.02f, 1};  // dark text on a gold button
    static constexpr Color gold{1, 0.82f, 0.25f, 1};        // titles, rewards, counts
    static constexpr Color warn{0.85f, 0.3f, 0.25f, 1};     // failure titles

    // The flight controls: see-through, so the view stays open.
    static constexpr Color controlGlass{0.08f, 0.12f, 0.18f, 0.55f};
    static constexpr Color knob{1, 1, 1, 0.85f};
    static constexpr Color throttleFill{0.35f, 0.8f, 1, 0.8f};
    static constexpr Color meterFill = Color::white();

    // The level HUD's boxes.
    static constexpr Color hudBox{0.08f, 0.12f, 0.18f, 0.72f};
    static constexpr Color towerBox{0.05f, 0.2f, 0.14f, 0.85f};
    static constexpr Color towerText{0.75f, 1, 0.8f, 1};

    // Panels: a dim sheet over the screen holding a card.
    static constexpr Color dim{0, 0, 0, 0.45f};
    static constexpr Color card{0.10f, 0.15f, 0.22f, 0.94f};
    static constexpr Color action{0.18f, 0.47f, 0.78f, 1};  // an ordinary button
    static constexpr Color go{0.22f, 0.66f, 0.34f, 1};      // the button that carries on
    static constexpr Color offer = gold;                    // a paid or rewarded choice
    static constexpr Color loadScreen{0.05f, 0.08f, 0.12f, 1};
    static constexpr Color clear{0, 0, 0, 0};               // a fade before it darkens

    // Dialogs over everything (the rating question).
    static constexpr Color dialogDim{0, 0, 0, 0.5f};
    static constexpr Color dialogCard{0.1f, 0.16f, 0.24f, 0.96f};
    static constexpr Color yes{0.2f, 0.65f, 0.3f, 1};
    static constexpr Color no{0.35f, 0.4f, 0.48f, 1};

    // Switches.
    static constexpr Color toggleOff{0.35f, 0.4f, 0.48f, 1};
    static constexpr Color toggleOn = go;
    static constexpr Color locked{1, 1, 1, 0.9f};  // the padlock over a closed choice

    // The render test's showcase.
    static constexpr Color glass{0.05f, 0.1f, 0.18f, 0.45f};
    static constexpr Color track{0.05f, 0.1f, 0.18f, 0.5f};
    static constexpr Color softText{0.85f, 0.93f, 1.0f, 1};
    static constexpr Color faintRing{1, 1, 1, 0.35f};
    static constexpr Color amber = Color::Hex(0xFFC93C);
    static constexpr Color coin = Color::Hex(0xFFD23F);
    static constexpr Color fuel = Color::Hex(0x5BD16B);
    static constexpr Color play = Color::Hex(0xFF8A1F);
};

}  // namespace sky
