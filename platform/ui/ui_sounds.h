#pragma once
// The click every control of the game makes. The engine's widgets ask for it; the game's sound
// controller answers (it installs the seam while it lives).
#include "platform/seam.h"

namespace Engine {

struct UiSounds {
    static inline Seam<void()> Click{"UiSounds: no click sound installed"};
};

}  // namespace Engine
