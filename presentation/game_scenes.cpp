#include "presentation/game_scenes.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/sound_config.h"
#include "audio/sound_controller.h"
#include "audio/vibration_manager.h"
#include "core/game_manager.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/pour_plan.h"
#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/process_state.h"
#include "platform/resource_store.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "presentation/bottle_template.h"
#include "presentation/full_bottle_effect.h"
#include "presentation/scene_background.h"
#include "presentation/screenshot_manager.h"
#include "presentation/ui_style.h"
#include "puzzle/level_index.h"

namespace Vialora {
namespace {

using Engine::GameObject;

// Used only when the shipped palette file is missing, so a broken install still shows colours.
const std::vector<glm::vec4> kFallbackPalette = {
    {0.91f, 0.22f, 0.24f, 1}, {0.98f, 0.58f, 0.16f, 1}, {0.98f, 0.86f, 0.22f, 1}, {0.30f, 0.75f, 0.30f, 1},
    {0.15f, 0.70f, 0.68f, 1}, {0.20f, 0.45f, 0.90f, 1}, {0.55f, 0.30f, 0.85f, 1}, {0.95f, 0.45f, 0.70f, 1},
    {0.55f, 0.35f, 0.20f, 1}, {0.85f, 0.87f, 0.90f, 1}, {0.12f, 0.16f, 0.35f, 1}};

// Entries that are not arrays of at least three values are skipped, so the result can be shorter
// than the file's list. Alpha defaults to 1: [0.2, 0.4, 0.6] becomes {0.2, 0.4, 0.6, 1}. Anything
// but an array gives an empty list, while a text component throws and is caught in
// ConfigureResources.
std::vector<glm::vec4> Palette(const nlohmann::json& j) {
    std::vector<glm::vec4> out;
    if (!j.is_array()) return out;
    for (const auto& c : j)
        if (c.is_array() && c.size() >= 3)
            out.push_back(
                {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() > 3 ? c[3].get<float>() : 1.0f});
    return out;
}

void ConfigureResources(ResourceManager& rm) {
    auto& store = Engine::ResourceStore::Instance();
    rm._normalColors = rm._blindColors = kFallbackPalette;
    try {
        if (auto text = store.LoadText("palettes")) {
            const auto j = nlohmann::json::parse(*text);
            auto normal = Palette(j.value("normal", nlohmann::json()));
            auto blind = Palette(j.value("blind", nlohmann::json()));
            if (normal.size() >= 11) rm._normalColors = std::move(normal);
            if (blind.size() >= 11) rm._blindColors = std::move(blind);
        } else {
            Engine::Debug::LogError("The palette resource \"palettes\" is missing; using the built-in colours");
        }
        if (auto text = store.LoadText("levels_index")) {
            std::string error;
            if (auto index = ParseLevelIndex(*text, &error)) {
                rm.TotalLevel = index->totalLevel;
                rm.TotalChallenge = index->totalChallenge;
            } else {
                Engine::Debug::LogError("levels_index is refused: " + error + "; the built-in counts stand");
            }
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Content settings cannot be read: ") + e.what());
    }
}

// The game screen's bars keep their canvas size on every shape (an Expand canvas over the
// reference) and stand inside the safe area, so their share of the screen's height changes with
// the shape and the insets: the board is fitted between them as they stand on this screen.
void SetBarShares(LevelManager& lm) {
    const float height = static_cast<float>(Engine::Screen::height());
    const Engine::PixelRect safe = Engine::Screen::safeArea();
    const glm::vec2 reference(Style::GameBars::kCanvasWidth, Style::GameBars::kCanvasHeight);
    const float scale =
        Engine::Canvas::ExpandScale({static_cast<float>(safe.width), static_cast<float>(safe.height)}, reference);
    const float below = static_cast<float>(safe.y), above = height - static_cast<float>(safe.y + safe.height);
    lm.uiTopShare = (above + Style::GameBars::kTopBarBottom * scale) / height;
    lm.uiBottomShare = (below + Style::GameBars::kBoosterBarTop * scale) / height;
}

// The background covers whatever the camera shows once the board has been fitted.
void CoverWithBackground(GameObject& background) {
    if (auto* bg = background.GetComponent<SceneBackground>()) bg->Cover();
}

}  // namespace

Engine::Camera& BuildCameraAndBackground() {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    GameObject& background = GameObject::Create("Background");
    auto& bg = background.AddComponent<Engine::SpriteRenderer>();
    // Far below the orders given to the other sprites, so the background stays behind them.
    bg.SetSortingOrder(-1000);
    auto& scene = background.AddComponent<SceneBackground>();
    // The camera is handed over before Show, as the background is fitted to its view.
    scene.camera = &camera;
    scene.Show();
    return camera;
}

void BuildStartupManagers() {
    GameObject& managers = GameObject::Create("Managers");
    // Inactive while the components are added, so none of them wakes before the resource settings
    // and the sound configuration are filled in.
    managers.SetActive(false);
    managers.AddComponent<GameManager>();
    ConfigureResources(managers.AddComponent<ResourceManager>());
    auto& sound = managers.AddComponent<SoundController>();
    sound.soundConfig = SoundConfig::Load();
    managers.AddComponent<AudioManager>();
    managers.AddComponent<VibrationManager>();
    managers.AddComponent<ScreenShotManager>();
    managers.SetActive(true);
}

void BuildBoard() {
    // Parsed now, not at the first pour: a frame of play reads them and allocates nothing.
    ResourceManager::DataPourFromResources();
    ResourceManager::SurfaceIdleDatasResource();
    Engine::Camera& camera = BuildCameraAndBackground();

    // The hand and the arrow stand at a bottle's resting point; their pictures sit off it so that
    // neither covers the liquid: the hand under the bottle's foot, its fingertip pointing up at
    // it, the arrow over the mouth pointing down (and bobbing, from the game screen).
    const GlassShape& glass = GlassOfSkin(GameConfig::ID_BOTTLE_SELECT);
    GameObject& hand = GameObject::Create("TutorialHand");
    GameObject& handArt = GameObject::Create("HandArt", &hand.transform());
    handArt.transform().SetLocalPosition({0.15f, glass.bottom - 1.0f, 0.0f});
    auto& handRenderer = handArt.AddComponent<Engine::SpriteRenderer>();
    handRenderer.SetSprite(Engine::ResourceStore::Instance().LoadSprite("Images/Tutorial/hand"));
    handRenderer.SetSortingLayerName("Front");
    handRenderer.SetSortingOrder(1000);
    hand.SetActive(false);
    GameObject& arrow = GameObject::Create("TutorialArrow");
    GameObject& arrowArt = GameObject::Create("ArrowArt", &arrow.transform());
    arrowArt.transform().SetLocalPosition({0.0f, glass.top + 1.1f, 0.0f});
    auto& arrowRenderer = arrowArt.AddComponent<Engine::SpriteRenderer>();
    arrowRenderer.SetSprite(Engine::ResourceStore::Instance().LoadSprite("Images/Tutorial/arrow"));
    arrowRenderer.SetSortingLayerName("Front");
    arrowRenderer.SetSortingOrder(1001);
    arrow.SetActive(false);

    GameObject& controller = GameObject::Create("LevelManager");
    controller.SetActive(false);
    controller.transform().SetPosition({0.0f, 0.0f, 0.0f});
    auto& lm = controller.AddComponent<LevelManager>();
    lm._camera = &camera;
    SetBarShares(lm);
    lm.holderTemplate = [](Engine::Transform* parent, glm::vec3 position) -> Holder& {
        return BuildHolder(parent, position);
    };
    lm.tutorialObject = &hand;
    lm.arrowTutorialObject = &arrow;
    controller.SetActive(true);

    // The board's fit changed the camera: the background covers its view again.
    if (GameObject* background = Engine::Runtime::Get().ActiveScene().FindRoot("Background"))
        CoverWithBackground(*background);
}

// The returned sprites are dropped; the calls are made for the loading alone. They cover the
// background, the three skin sprites BuildHolder puts on a bottle and the block BuildLiquid uses
// for its layers, so a sprite added to those builders may belong here too.
void PreloadFirstFrameSprites() {
    ResourceManager::LoadBackground(GameConfig::ID_BACKGROUND());
    const int bottle = GameConfig::ID_BOTTLE();
    ResourceManager::LoadBack(bottle);
    ResourceManager::LoadMask(bottle);
    ResourceManager::LoadBottle(bottle);
    Engine::ResourceStore::Instance().LoadSprite("Images/Liquid/block");
}

void FitSceneToScreen() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || !lm->_camera) return;
    SetBarShares(*lm);
    lm->RefitCamera();
    if (GameObject* background = Engine::Runtime::Get().ActiveScene().FindRoot("Background"))
        CoverWithBackground(*background);
}

}  // namespace Vialora
