#pragma once
// The one-line notice that disappears by itself ("Rewarded video is not ready!"). Phones have a
// native toast; here the game draws its own: a label on a dark rounded strip near the bottom of the
// screen, on a canvas above every panel. A new toast replaces the one on screen; each stays about
// 2 s of real time, so a paused game still sees it go.
#include <string>
#include <vector>

namespace Engine {

class Toast {
public:
    static void ShowShortText(const std::string& text);
    static constexpr float kSeconds = 2.0f;

    // What is on screen now ("" when nothing), and every text shown since the last Take.
    static std::string Current();
    static std::vector<std::string> TakeShown();
};

}  // namespace Engine
