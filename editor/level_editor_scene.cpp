/*
 * Builds the editor's object tree in code and reports the manager's state as one line of JSON.
 * Registration hands the builder to the runtime under the scene's name; once that scene is active,
 * ActiveLevelEditor finds the manager through its root object, so the root's name in the builder
 * and in the lookup must stay the same. The builder wires camera, bottle template, panels and
 * palette into the manager while its root is inactive, then activates it. The JSON side only reads
 * the manager.
 */
#include "editor/level_editor_scene.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "editor/editor_bottle_template.h"
#include "editor/holder_editor.h"
#include "editor/level_editor_manager.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace LevelEditor {
namespace {

using Engine::GameObject;

// Also the index of the clear button, which sits right after the last colour.
constexpr int kPaletteColours = Vialora::kColourCount;

// Floats as the float they are, not as the nearest double.
double F(float v) {
    // Seven significant digits and back: 1.8f widened to double is 1.79999995..., which would fill
    // the JSON with noise; through the text it becomes 1.8.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return std::strtod(buf, nullptr);
}

// The object is switched off before the component is added, so the panel starts closed;
// EditorStateJson takes an active panel for an open one.
template <typename T>
T& Panel(GameObject& parent, const char* name) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    go.SetActive(false);
    return go.AddComponent<T>();
}

}  // namespace

void BuildLevelEditorScene() {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({0.0f, 1.25f, -10.0f});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetBackgroundColor({0.16f, 0.18f, 0.24f, 1.0f});

    GameObject& root = GameObject::Create("LevelEditorManager");
    // Inactive until every pointer below is filled in, so the manager does not come alive with a
    // null camera, panel or palette.
    root.SetActive(false);
    auto& manager = root.AddComponent<LevelEditorManager>();
    manager._camera = &camera;
    manager.holderTemplate = [](Engine::Transform* parent) -> HolderEditor& { return BuildHolderEditor(parent); };
    manager.popupInfor = &Panel<PopupInfor>(root, "PopupInfor");
    manager.popupWarning = &Panel<PopupWarning>(root, "PopupWarning");
    manager.popupNotification = &Panel<PopupNotification>(root, "PopupNotification");

    GameObject& palette = GameObject::Create("PickColorPanel", &root.transform());
    manager.pickColorPanel = &palette;
    // Runs one past the last colour on purpose: with eleven colours, 0 to 10 are colour buttons
    // and 11 is the clear button, which gets plain white because the colour table has no entry for
    // it.
    for (int i = 0; i <= kPaletteColours; ++i) {
        GameObject& go = GameObject::Create("Color " + std::to_string(i), &palette.transform());
        auto& button = go.AddComponent<ButtonPickColorEditor>();
        if (i == kPaletteColours) {
            button.type = ButtonPickColorEditor::Type::clearColor;
            button.color = {1.0f, 1.0f, 1.0f, 1.0f};
        } else {
            button.color = Vialora::ResourceManager::ColorOf(i);
        }
        manager.arrayButtonCollor.push_back(&button);
    }
    root.SetActive(true);
    manager.FitCamera();
}

void RegisterLevelEditorScene() { Engine::Runtime::Get().RegisterScene(kLevelEditorScene, BuildLevelEditorScene); }

// Null when another scene is active or the root is not there, so callers must check. The scene is
// compared first, so a root of the same name elsewhere is not picked up.
LevelEditorManager* ActiveLevelEditor() {
    auto& rt = Engine::Runtime::Get();
    if (rt.ActiveSceneName() != kLevelEditorScene) return nullptr;
    GameObject* root = rt.ActiveScene().FindRoot("LevelEditorManager");
    return root ? root->GetComponent<LevelEditorManager>() : nullptr;
}

// Keys come out in the order they are first set, because ordered_json keeps insertion order. A key
// set to null and filled later keeps its place.
std::string EditorStateJson(const LevelEditorManager& m) {
    using json = nlohmann::ordered_json;
    json j;
    j["tool"] = m.gameState == LevelEditorManager::State::pickColor ? "pickColor" : "shuffleColor";
    j["totalWater"] = m.totalWater;
    j["selected"] = nullptr;
    for (size_t i = 0; i < m.listHolderEditor.size(); ++i)
        if (m.listHolderEditor[i] == m.holderEditorSelected) j["selected"] = i;
    j["transfer"] = m.IsTransfer();
    j["popup"] = nullptr;
    // The panel on top: a notification shows over a question, which shows over the number field.
    if (m.popupNotification && m.popupNotification->IsActive())
        j["popup"] = {{"kind", "notification"}, {"text", m.popupNotification->content}};
    else if (m.popupWarning && m.popupWarning->IsActive())
        j["popup"] = {{"kind", "warning"}, {"text", m.popupWarning->content}};
    else if (m.popupInfor && m.popupInfor->IsActive())
        j["popup"] = {{"kind", "infor"}, {"text", m.popupInfor->txtTitle}};
    json bottles = json::array();
    for (const HolderEditor* h : m.listHolderEditor) {
        // One entry per unit: a layer of colour 5 with value 2 gives 5, 5. Part units round up, so
        // a layer at 0.4 during a transfer still shows as one unit.
        json values = json::array();
        for (const LiquidData& d : h->listLiquidData())
            for (int k = 0; k < static_cast<int>(std::ceil(d.value)); ++k) values.push_back(d.groupId);
        const glm::vec3 p = h->transform().Position();
        bottles.push_back({{"values", values}, {"pending", h->IsPending()}, {"x", F(p.x)}, {"y", F(p.y)}});
    }
    j["bottles"] = bottles;
    j["level"] = m.loadedLevel > 0 ? json(m.loadedLevel) : json(nullptr);
    j["validation"] = m.validationResult.empty() ? json(nullptr) : json(m.validationResult);
    // The figures of the board as it stands; all unknown while a search of it is still running.
    const SolverFigures none;
    const SolverFigures& f = m.analysis.Current() ? m.analysis.Figures() : none;
    // Tests whether a value is present, not whether it is true: a board known to be unsolvable
    // gives false, an unknown one gives null.
    auto optional = [](const auto& v) { return v ? json(*v) : json(nullptr); };
    j["solver"] = {{"solvable", optional(f.solvable)},
                   {"best", optional(f.best)},
                   {"states", f.states},
                   {"difficulty", optional(f.difficulty)}};
    j["replay"] = m.IsReplaying() ? json{{"step", m.ReplayStep()}, {"of", m.ReplayLength()}, {"won", m.ReplayWon()}}
                                  : json(nullptr);
    // Indent -1 keeps everything on one line. Invalid UTF-8 in a panel or validation text is
    // replaced by a substitute character; the default handler would throw.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace LevelEditor
