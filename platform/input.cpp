/*
 * Turns raw pointer and key events into the state that game code polls each frame. The Queue
 * functions append to one shared queue, and BeginFrame replays it in arrival order into the
 * position and the held, down and up flags. The getters read only those flags, so an event is
 * invisible to them until the next BeginFrame.
 */
#include "platform/input.h"

#include <array>

namespace Engine {
namespace {
struct RawEvent {
    enum class Kind { Move, Down, Up, KeyDown, KeyUp } kind;
    float x = 0, y = 0;
    KeyCode key = KeyCode::None;
};
struct InputState {
    std::vector<RawEvent> queue;
    glm::vec3 position{0.0f};
    bool held = false, down = false, up = false;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld{}, keyDown{};
    bool everPressed = false;
};
InputState& S() {
    // Built on first use, so it is ready even if called during static initialization.
    static InputState s;
    return s;
}
size_t K(KeyCode k) { return static_cast<size_t>(k); }
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
glm::vec3 Input::mousePosition() { return S().position; }
// Count is the array size and not a key, so it must be turned away before indexing.
bool Input::GetKeyDown(KeyCode key) { return key < KeyCode::Count && S().keyDown[K(key)]; }
bool Input::GetKey(KeyCode key) { return key < KeyCode::Count && S().keyHeld[K(key)]; }

void Input::QueuePointerMove(float x, float y) { S().queue.push_back({RawEvent::Kind::Move, x, y}); }
void Input::QueuePointerDown(float x, float y) {
    S().queue.push_back({RawEvent::Kind::Down, x, y});
    // Set when queued rather than in BeginFrame, so EverPressed can answer before the frame that
    // applies the press.
    S().everPressed = true;
}
void Input::QueuePointerUp(float x, float y) { S().queue.push_back({RawEvent::Kind::Up, x, y}); }
void Input::QueueKeyDown(KeyCode key) {
    S().queue.push_back({RawEvent::Kind::KeyDown, 0, 0, key});
    S().everPressed = true;
}
bool Input::EverPressed() { return S().everPressed; }
void Input::QueueKeyUp(KeyCode key) { S().queue.push_back({RawEvent::Kind::KeyUp, 0, 0, key}); }

void Input::BeginFrame() {
    InputState& s = S();
    // Only the one-frame flags are cleared; held and keyHeld last until the matching release.
    s.down = s.up = false;
    s.keyDown.fill(false);
    // One press per frame: on a slow frame (a busy phone, software GL) two taps can arrive together,
    // and read as one they would be one tap at the second's place. A later press waits for the next
    // frame, with everything queued after it.
    size_t taken = 0;
    for (; taken < s.queue.size(); ++taken) {
        const RawEvent& e = s.queue[taken];
        // Queued down, up, down, up: the first frame takes two events and reports down and up with
        // held false, and the next frame takes the other two.
        if (e.kind == RawEvent::Kind::Down && s.down) break;
        switch (e.kind) {
            case RawEvent::Kind::Move: s.position = {e.x, e.y, 0}; break;
            case RawEvent::Kind::Down:
                s.position = {e.x, e.y, 0};
                s.down = true;
                s.held = true;
                break;
            case RawEvent::Kind::Up:
                s.position = {e.x, e.y, 0};
                s.up = true;
                s.held = false;
                break;
            case RawEvent::Kind::KeyDown:
                if (e.key < KeyCode::Count) {
                    s.keyDown[K(e.key)] = true;
                    s.keyHeld[K(e.key)] = true;
                }
                break;
            case RawEvent::Kind::KeyUp:
                if (e.key < KeyCode::Count) s.keyHeld[K(e.key)] = false;
                break;
        }
    }
    // Only the replayed prefix goes; a postponed press and its followers keep their order.
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(taken));
}

// Also drops queued events and makes EverPressed false again.
void Input::Reset() { S() = InputState{}; }

}  // namespace Engine
