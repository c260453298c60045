#include "platform/process_state.h"

#include <vector>

#include "platform/errors.h"
#include "platform/runtime.h"

namespace Engine {

namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
// A function-local list: hooks register from static initialisers of other translation units.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void ProcessState::OnReset(std::string name, std::function<void()> reset) {
    Entries().push_back({std::move(name), std::move(reset)});
}

void ProcessState::Reset() {
    Runtime::Get().Reset();
    for (const Entry& e : Entries()) CallGuarded(e.name.c_str(), [&] { e.reset(); });
}

}  // namespace Engine
