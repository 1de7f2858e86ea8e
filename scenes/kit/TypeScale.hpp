#pragma once

namespace sky {

// The type sizes the screens use, in canvas units (em sizes), smallest first.
struct TypeScale {
    static constexpr int tag = 26;        // a word on a control ("THR")
    static constexpr int task = 32;       // the task line, two lines fit its box
    static constexpr int control = 34;    // flight buttons, the tower's words
    static constexpr int count = 36;      // the ring count, dialog messages
    static constexpr int message = 38;    // a panel's message, dialog buttons
    static constexpr int button = 40;     // panel buttons, captions of figures
    static constexpr int story = 42;      // the story's running text
    static constexpr int prompt = 44;     // prompts and cut-scene captions
    static constexpr int amount = 46;
    static constexpr int figure = 48;     // a reward's figure
    static constexpr int gauge = 54;
    static constexpr int dialogTitle = 56;
    static constexpr int clock = 60;
    static constexpr int title = 64;      // panel titles, the speed
    static constexpr int loading = 72;
    static constexpr int display = 80;    // a screen's name
};

}  // namespace sky
