#pragma once
// Pointer and keys as the game reads them. Backends queue raw events; the runtime applies them at
// the start of each frame, so "pressed this frame" holds for exactly one frame.
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

enum class KeyCode : int { None = 0, Escape, Space, Return, Backspace, S, P, F12, A, Z, C, Count };

class Input {
public:
    // Primary button 0 (mouse left or a touch).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();  // screen pixels, origin lower left
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    // Whether the player has touched, clicked or pressed a key since the program started (from the
    // frame the event is queued for): a browser lets a page's sound run only from then.
    static bool EverPressed();

    // Backends.
    static void QueuePointerMove(float x, float y);
    static void QueuePointerDown(float x, float y);
    static void QueuePointerUp(float x, float y);
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);

    // Runtime.
    static void BeginFrame();
    static void Reset();
};

}  // namespace Engine
