// Feeds raw bytes to the preferences file parser. Whatever it accepts must survive a write and
// a second read unchanged; whatever it refuses must come with a reason for the log.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/preferences_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = Engine::PreferencesStore::ParseText(text, &error);
    if (!values) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (!error.empty()) __builtin_trap();
    const auto again = Engine::PreferencesStore::ParseText(Engine::PreferencesStore::ToText(*values));
    if (!again || *again != *values) __builtin_trap();
    return 0;
}
