#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.hpp"

namespace sky {

enum class KeyCode {
    None,
    Escape,  // also the phone's Back key
    Space, Return, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow, PageUp, PageDown, Home, End,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Gamepad buttons and axes in the layout every modern pad shares (the face
// buttons named by their position on an Xbox-style pad: A bottom, B right,
// X left, Y top).
enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

// Sticks run -1..1 with up and right positive; triggers run 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class PointerPhase { Down, Move, Up };

// A finger or the mouse, in screen pixels with y up from the bottom-left.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;  // 0 for the mouse, finger ids otherwise
    Vector2 position;
};

struct Pointer {
    int id = 0;
    Vector2 position;
    Vector2 delta;  // movement since the last frame
    bool pressed = false;  // went down this frame
};

// Keys, named axes and pointers. The platform (or the driver) queues what
// happened; step 1 of the frame applies the queue, so "down this frame" and
// "up this frame" hold for exactly one frame, even when a press and its
// release arrive together.
class Input {
public:
    // Pointers from this id up are put down by keys on behalf of an
    // on-screen control, not by the player's hand.
    static constexpr int kFirstKeyFinger = 100;

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    // "Horizontal" and "Vertical": -1..1, from the arrow keys/WASD or a value
    // the platform drives (gamepad stick); unknown names read 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }

    static const std::vector<Pointer>& pointers();       // pointers currently down
    static const std::vector<PointerEvent>& events();    // this frame's pointer events, in order
    static Vector2 mousePosition();

    // The gamepads taken together: a button is held while any pad holds it;
    // an axis reads past the dead zone the platform applied.
    static bool GetPadButton(PadButton b);
    static bool GetPadButtonDown(PadButton b);
    static bool GetPadButtonUp(PadButton b);
    static float GetPadAxis(PadAxis a);

    // Feeding side (platform, driver, tests).
    static void QueueKey(KeyCode k, bool down);
    static void QueuePointer(PointerEvent e);
    static void SetAxisDrive(std::string_view name, float value);  // e.g. a gamepad stick
    // Same one-frame rule as keys.
    static void QueuePadButton(PadButton b, bool down);
    // Takes effect at once and holds until set again.
    static void SetPadAxis(PadAxis a, float value);

    static KeyCode KeyFromName(std::string_view name);  // "Escape", "Back", "Space", "A", "F11"…
    static std::string NameOf(KeyCode k);

    // Engine side: apply the queue at the start of a frame (step 1).
    static void BeginFrame();
    static void Reset();
};

// Named virtual buttons and axes of the on-screen input package. On-screen
// buttons and keyboard keys both feed them; queries follow the same
// one-frame rule as keys.
class VirtualInput {
public:
    static bool GetButton(std::string_view name);       // held
    static bool GetButtonDown(std::string_view name);   // went down this frame
    static bool GetButtonUp(std::string_view name);     // went up this frame
    static float GetAxis(std::string_view name);

    // Button changes wait for the next frame start (like keys); axes take
    // effect at once and keep their value until set again.
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);
    // Down for the next frame, up the frame after: a tap that every reader sees.
    static void Press(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    // A keyboard key that presses the named button while held.
    static void BindKey(KeyCode key, std::string_view name);

    // Keys and pad buttons that stand for an on-screen control. They press
    // nothing themselves: the HUD puts a finger on the control for them, so
    // a hidden or inert control ignores its key as it ignores a touch. Same
    // one-frame rule as the buttons.
    static void SetControlKeyDown(std::string_view name);
    static void SetControlKeyUp(std::string_view name);
    static bool GetControlKey(std::string_view name);
    static bool GetControlKeyDown(std::string_view name);
    static bool GetControlKeyUp(std::string_view name);

    // The engine calls this right after Input::BeginFrame, so bound keys
    // and on-screen buttons follow one rule.
    static void BeginFrame();
    static void Reset();
};

}  // namespace sky
