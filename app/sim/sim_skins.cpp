/*
 * Builds, opens and reports the skins panel and the get-skin pop-up for scripts and tests. Nothing
 * is cached: each lookup searches the scenes again, so a panel that the game made itself is used
 * in place of a new one. Opening installs what is missing, shows the panel and runs a frame, and
 * the JSON is read from the live panel and the game configuration.
 */
#include "app/sim/sim_skins.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "app/sim/sim_controls.h"
#include "economy/game_config.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "skins/popup_get_skin.h"
#include "skins/skin_item.h"
#include "skins/skins_layout.h"
#include "skins/skins_panel.h"

namespace Vialora::Sim {
namespace {

// Takes the first match, looking through the persistent scene before the active one. The pointer
// is borrowed and is null when neither scene has a T.
template <typename T>
T* FindInScenes() {
    auto& rt = Engine::Runtime::Get();
    for (Engine::Scene* scene : {&rt.PersistentScene(), &rt.ActiveScene()}) {
        for (const auto& root : scene->roots()) {
            // A destroyed root may still be listed, and its components must not be handed out.
            if (root->IsDestroyed()) continue;
            std::vector<T*> found;
            root->GetComponentsInChildren<T>(found, true);
            if (!found.empty()) return found.front();
        }
    }
    return nullptr;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    // A blank string has no first character to keep, so it leaves before the positions are used.
    // For two spaces, "skins" and a tab, b is 2 and e is 6, which keeps 5 characters.
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace

SkinsPanel* FindSkinsPanel() { return FindInScenes<SkinsPanel>(); }
PopupGetSkin* FindPopupGetSkin() { return FindInScenes<PopupGetSkin>(); }

void InstallSkinPanels() {
    if (FindSkinsPanel() && FindPopupGetSkin()) return;
    Engine::GameObject& root = Engine::GameObject::Create("SkinsCanvas");
    Engine::GameObject::DontDestroyOnLoad(&root);
    root.AddComponent<Engine::RectTransform>();
    // The high order draws this canvas over those with a lower one.
    root.AddComponent<Engine::Canvas>().SetSortingOrder(100);
    // Each panel is checked again because one of the two may exist already, and a second copy
    // would make the lookups ambiguous.
    if (!FindSkinsPanel()) BuildSkinsPanel(&root.transform());
    if (!FindPopupGetSkin()) BuildPopupGetSkin(&root.transform());
}

bool OpenSkinsPanel(SimDriver& driver) {
    InstallSkinPanels();
    SkinsPanel* panel = FindSkinsPanel();
    if (!panel) return false;
    // A panel that is already showing is left alone, so its opening is not started again.
    if (!panel->Showing()) panel->Show(true, nullptr);
    driver.Frame();
    return panel->Showing();
}

std::string SkinsJson() {
    SkinsPanel* panel = FindSkinsPanel();
    // A closed panel and one that was never built give the same answer, which is itself valid
    // JSON.
    if (!panel || !panel->gameObject().activeInHierarchy()) return "null";
    nlohmann::ordered_json j;
    j["tab"] = panel->isShowTabBottle ? "bottle" : "background";
    j["selected"] = panel->idSelected;
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::array(), tiles = nlohmann::ordered_json::array();
    for (int id = 0; id < panel->totalItem; ++id)
        if (GameConfig::IsUnlock(panel->isShowTabBottle, id)) unlocked.push_back(id);
    // Both limits hold because the tile list may be shorter than the item count. With 20 items and
    // 12 tiles, 20 ids are tested for being unlocked above and 12 tiles are described here.
    for (int i = 0; i < panel->totalItem && i < static_cast<int>(panel->listItems.size()); ++i) {
        const SkinItem* item = panel->listItems[static_cast<size_t>(i)];
        tiles.push_back(
            nlohmann::ordered_json{{"id", item->id}, {"locked", !item->isUnlock}, {"selected", item->isSelected}});
    }
    j["unlocked"] = unlocked;
    j["tiles"] = tiles;
    return j.dump();
}

std::optional<SimDriver::Status> ExecuteSkinsCommand(const std::string& line, std::ostream& out, std::string* error) {
    const std::string text = Trim(line);
    // Without a blank the whole text is the command. "skins now" yields "skins" and is refused for
    // its argument, while "skinsx" does not match and falls through to nothing, so another handler
    // can try it.
    const std::string cmd = text.substr(0, text.find_first_of(" \t"));
    if (cmd == "skins") {
        if (text != "skins") {
            if (error) *error = "skins takes no arguments";
            return SimDriver::Status::Malformed;
        }
        out << SkinsJson() << "\n";
        return SimDriver::Status::Ok;
    }
    return std::nullopt;
}

}  // namespace Vialora::Sim
