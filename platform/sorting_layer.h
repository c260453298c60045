#pragma once
#include <string>
#include <string_view>

namespace Engine {

// The two sorting layers of the game, back to front. Unknown names fall back to "Default".
class SortingLayer {
public:
    static int IdOf(std::string_view name) { return name == "Front" ? 1 : 0; }
    static const char* NameOf(int id) { return id == 1 ? "Front" : "Default"; }
    static constexpr int Count = 2;
};

// One sort key: sorting layer, then sorting order.
struct SortKey {
    int layer = 0;
    int order = 0;
    auto operator<=>(const SortKey&) const = default;
};

}  // namespace Engine
