/*
 * Shows the settings during a level and applies each change at once. For sound, music and
 * vibration a click flips the setting in its manager, and the manager's change event, subscribed
 * while the panel is enabled, redraws the toggle. Colour-blind mode has no such subscription here,
 * so its handler redraws the toggle itself and then tells the level. BuildPausePanel creates the
 * rows, stores the parts the redraw methods need in the panel's fields and connects the clicks.
 */
#include "screens/pause_panel.h"

#include "audio/audio_manager.h"
#include "audio/vibration_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/scene_names.h"
#include "economy/game_config.h"
#include "platform/debug.h"
#include "platform/subscriptions.h"
#include "presentation/ui_kit.h"
#include "screens/screen_actions.h"

namespace Vialora {

// Decided once, unlike the toggle states, which OnEnable reads afresh each time the panel is
// enabled.
void PausePanel::Start() {
    if (btnBlindMode) btnBlindMode->SetActive(GameConfig::HAS_BLIND_MODE);
}

void PausePanel::OnEnable() {
    ShowHidable::OnEnable();
    // Rate and Share occupy the same spot in the frame, so exactly one may be active: Rate until
    // the player has rated, Share afterwards.
    if (_rateBtn) _rateBtn->gameObject().SetActive(!GameConfig::Rated());
    if (_shareBtn) _shareBtn->gameObject().SetActive(GameConfig::Rated());
    // The current states are drawn by hand first, because the subscriptions below report later
    // changes and the settings may have changed while the panel was disabled.
    ShowSound(AudioManager::IsSoundEnable());
    ShowMusic(AudioManager::IsMusicEnable());
    ShowVibration(VibrationManager::IsVibrationEnable());
    sound_ = AudioManager::SoundStateChanged.Subscribe([this](bool on) { ShowSound(on); });
    music_ = AudioManager::MusicStateChanged.Subscribe([this](bool on) { ShowMusic(on); });
    vibration_ = VibrationManager::VibrationStateChanged.Subscribe([this](bool on) { ShowVibration(on); });
    ShowBlindMode(GameConfig::BLIND_MODE());
}

// Dropping the subscriptions stops a disabled panel from redrawing; OnEnable makes them again and
// catches up on what was missed.
void PausePanel::OnDisable() {
    ShowHidable::OnDisable();
    sound_.Reset();
    music_.Reset();
    vibration_.Reset();
}

namespace {
// Draws one two-state switch: the mark for the current state is shown, the other hidden, and the
// base changes with them. Null parts are skipped, so a layout may leave out a mark or the base.
void Toggle(Engine::GameObject* on, Engine::GameObject* off, Engine::Image* base,
            const std::vector<Engine::SpritePtr>& sprites, bool state) {
    if (off) off->SetActive(!state);
    if (on) on->SetActive(state);
    // The order of the sprites matters: index 0 is the off face and index 1 the on face.
    // BuildPausePanel supplies no sprites, so its toggles use the colours below.
    if (base && sprites.size() >= 2) base->SetSprite(sprites[state ? 1 : 0]);
    // Without base sprites the base's colour tells on from off.
    if (base && sprites.size() < 2) base->SetColor(state ? Ui::Colors::kButtonGreen : Ui::Colors::kButtonGrey);
}
}  // namespace

void PausePanel::ShowSound(bool on) { Toggle(objOnSound, objOffSound, baseSound, arraySpriteBase, on); }
void PausePanel::ShowMusic(bool on) { Toggle(objOnMusic, objOffMusic, baseMusic, arraySpriteBase, on); }
void PausePanel::ShowBlindMode(bool on) {
    Toggle(objTickBlindMode, objOffBlindMode, baseBlindMode, arraySpriteBase, on);
}
void PausePanel::ShowVibration(bool on) {
    if (objOffVibration) objOffVibration->SetActive(!on);
}

void PausePanel::OnClickCloseButton() {
    // The check makes a click on a panel that is not showing harmless: it sounds but hides
    // nothing.
    if (Showing()) Hide(true, nullptr);
    Screens::Click();
}

void PausePanel::OnClickMenuButton() {
    Engine::Debug::Log("Go to menu");
    // The game is saved before the scene change is requested, while the level manager of this
    // scene can still be reached.
    if (LevelManager* lm = LevelManager::Instance()) lm->SaveGame();
    GameManager::LoadScene(kMenuScene, true, 5.0f);
    // A hide animation already under way is left to finish instead of being started again.
    if (Showing() && CurrentShowState() != Engine::ShowState::HideAnimation) Hide(true, nullptr);
    Screens::Click();
}

void PausePanel::OnClickColorBlindButton() {
    // The setting is stored first, so both the toggle and the level are updated after the new
    // value is in place.
    GameConfig::SetBLIND_MODE(!GameConfig::BLIND_MODE());
    ShowBlindMode(GameConfig::BLIND_MODE());
    if (LevelManager* lm = LevelManager::Instance()) lm->UpdateColorMode();
    Screens::Click();
}

void PausePanel::OnClickRate() { Screens::Rate(); }
void PausePanel::OnClickShare() { Screens::Share(); }
void PausePanel::OnClickSound() {
    // The toggle is not redrawn here; that is left to the SoundStateChanged subscription made in
    // OnEnable. The music and vibration handlers work the same way.
    AudioManager::SetIsSoundEnable(!AudioManager::IsSoundEnable());
    Screens::Click();  // after the flip: silent when sound was just turned off
}
void PausePanel::OnClickMusic() {
    AudioManager::SetIsMusicEnable(!AudioManager::IsMusicEnable());
    Screens::Click();
}
void PausePanel::OnClickVibration() {
    VibrationManager::SetIsVibrationEnable(!VibrationManager::IsVibrationEnable());
    Screens::Click();
}

PausePanel& BuildPausePanel(Engine::Transform& parent) {
    using namespace Ui;
    // The pieces of the modal have separate roles below: root carries the click subscriptions,
    // panel receives the field pointers and frame is the parent of the visible controls.
    auto [root, panel, frame] =
        ModalPanel<PausePanel>("PausePanel", parent, {0.0f, 40.0f}, {880.0f, 1180.0f}, "Settings");
    Transform& f = frame.transform();
    // Each row: the icon, its name set flush left beside it, the toggle at the right; every row on
    // the same three columns.
    auto row = [&](const std::string& name, const std::string& caption, float y, const char* icon) -> Engine::Button& {
        Icon("icon" + caption, f, icon, {-330.0f, y}, {96.0f, 96.0f});
        // Positions are box centres, so this label runs from -250 to 120: it starts 32 to the
        // right of the icon's edge at -282 and ends where the toggle begins. A wider caption box
        // would overlap the toggle.
        Label("lbl" + caption, f, caption, 52, {-65.0f, y}, {370.0f, 110.0f})
            .SetAlignment(Engine::TextAnchor::MiddleLeft);
        return MakeButton(name, f, "", {230.0f, y}, {220.0f, 100.0f}, Colors::kButtonGreen);
    };
    // The marks are passed as references to pointers so that the panel's own fields are filled in.
    // Both labels lie at the button's centre, which is why the redraw methods must show one and
    // hide the other.
    auto toggleMarks = [&](Engine::Button& b, GameObject*& on, GameObject*& off) {
        on = &Label("On", b.transform(), "ON", 44, {0, 0}, {200, 90}).gameObject();
        off = &Label("Off", b.transform(), "OFF", 44, {0, 0}, {200, 90}).gameObject();
    };
    Engine::Button& sound = row("btnSound", "Sound", 330.0f, Sprites::kIconSound);
    toggleMarks(sound, panel.objOnSound, panel.objOffSound);
    panel.baseSound = sound.gameObject().GetComponent<Engine::Image>();
    Engine::Button& music = row("btnMusic", "Music", 190.0f, Sprites::kIconMusic);
    toggleMarks(music, panel.objOnMusic, panel.objOffMusic);
    panel.baseMusic = music.gameObject().GetComponent<Engine::Image>();
    Engine::Button& vibration = row("btnVibration", "Vibration", 50.0f, Sprites::kIconVibration);
    GameObject* vibrationOn = nullptr;
    toggleMarks(vibration, vibrationOn, panel.objOffVibration);
    vibrationOn->SetActive(true);
    Engine::Button& blind = row("btnBlindMode", "Colour-blind", -90.0f, Sprites::kIconBlind);
    // The whole button object is kept, as Start switches it on or off by the build's
    // HAS_BLIND_MODE.
    panel.btnBlindMode = &blind.gameObject();
    // Its mark of being on is the ON the other toggles show.
    panel.objTickBlindMode = &Label("objTickBlindMode", blind.transform(), "ON", 44, {0, 0}, {200, 90}).gameObject();
    panel.objOffBlindMode = &Label("Off", blind.transform(), "OFF", 44, {0, 0}, {200, 90}).gameObject();
    panel.baseBlindMode = blind.gameObject().GetComponent<Engine::Image>();
    panel._rateBtn = &MakeButton("btnRate", f, "Rate us", {0.0f, -250.0f}, {520.0f, 110.0f}, Colors::kButtonBlue);
    panel._shareBtn = &MakeButton("btnShare", f, "Share", {0.0f, -250.0f}, {520.0f, 110.0f}, Colors::kButtonBlue);
    // "Home" goes to the main menu; the panel and the gameplay button that opens it are "Settings".
    Engine::Button& menu = MakeButton("btnMenuButton", f, "Home", {-200.0f, -430.0f}, {340.0f, 130.0f});
    Engine::Button& close =
        MakeButton("btnCloseButton", f, "Resume", {200.0f, -430.0f}, {340.0f, 130.0f}, Colors::kButtonGreen);
    AddButtonIcon(*panel._rateBtn, Sprites::kIconRate);
    AddButtonIcon(*panel._shareBtn, Sprites::kIconShare);
    AddButtonIcon(menu, Sprites::kIconHome);
    // Both ways out of the panel read at one size, whatever room the icon takes.
    for (Engine::Button* b : {&menu, &close})
        if (auto* caption = b->gameObject().GetComponentInChildren<Engine::Text>()) caption->SetFontSize(56);
    // The subscriptions are held by a component on the panel's root, so they outlast this function
    // and belong to the same object as the panel.
    auto& subs = root.AddComponent<Engine::Subscriptions>();
    // The handlers run long after this function returns, so they capture this pointer by value
    // rather than refer to a local name.
    PausePanel* p = &panel;
    subs.Add(sound.onClick.Subscribe([p] { p->OnClickSound(); }));
    subs.Add(music.onClick.Subscribe([p] { p->OnClickMusic(); }));
    subs.Add(vibration.onClick.Subscribe([p] { p->OnClickVibration(); }));
    subs.Add(blind.onClick.Subscribe([p] { p->OnClickColorBlindButton(); }));
    subs.Add(panel._rateBtn->onClick.Subscribe([p] { p->OnClickRate(); }));
    subs.Add(panel._shareBtn->onClick.Subscribe([p] { p->OnClickShare(); }));
    subs.Add(menu.onClick.Subscribe([p] { p->OnClickMenuButton(); }));
    subs.Add(close.onClick.Subscribe([p] { p->OnClickCloseButton(); }));
    return panel;
}

}  // namespace Vialora
