#include "app/game/automation.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/holder.h"
#include "core/level_manager.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/loading_panel.h"
#include "presentation/game_scenes.h"
#include "screens/gift.h"
#include "screens/level_list.h"
#include "screens/main_menu.h"
#include "screens/pause_panel.h"
#include "screens/shared_ui_manager.h"
#include "screens/shop_panel.h"

namespace Vialora::Desktop {

double Automation::MillisecondsSinceStart() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
}

// A press at the screen point of the bottle's world position, sent as a mouse press would be.
bool Automation::PressTaps(long frame) {
    bool pressed = false;
    for (const Tap& t : options_.taps) {
        if (t.frame != frame) continue;
        LevelManager* lm = LevelManager::Instance();
        if (lm && t.bottle == kArmBottomPour) {
            lm->Help_Bottom();
            continue;
        }
        if (!lm || !lm->_camera || t.bottle < 0 || t.bottle >= static_cast<int>(lm->Holders().size())) {
            Engine::Debug::LogError("No bottle " + std::to_string(t.bottle) + " to tap at frame " +
                                    std::to_string(frame));
            continue;
        }
        const glm::vec3 s =
            lm->_camera->WorldToScreenPoint(lm->Holders()[static_cast<size_t>(t.bottle)]->transform().Position());
        tapWindowPoint_ = backend_->ScreenToWindow({s.x, s.y});
        backend_->InjectPointer(tapWindowPoint_, true);
        pressed = true;
    }
    return pressed;
}

void Automation::ReleaseTap() { backend_->InjectPointer(tapWindowPoint_, false); }

bool Automation::SkipsFrame(long frame) const {
    if (!options_.level || frame > kFirstBoardFrame - 1) return false;
    if (!options_.screenshot.empty() &&
        (frame == options_.frames || (frame >= options_.shotsFrom && frame <= options_.shotsTo)))
        return false;
    return true;
}

bool Automation::AwaitedSceneDrawn() const {
    return !options_.untilShown.empty() &&
           Engine::Runtime::Get().ActiveSceneName() == (options_.untilShown == "board" ? kGameScene : kMenuScene);
}

// For the README's pictures: each screen as a player reaches it, opened once what it sits on is up.
void Automation::OpenScreen() {
    const std::string& what = options_.open;
    if (what.empty()) return;
    if (what == "pause" || what == "complete") {
        LevelManager* lm = LevelManager::Instance();
        if (!lm || lm->CurrentState != LevelManager::State::Playing) return;
        if (what == "complete") {
            lm->OverTheGame();
        } else if (PausePanel* pause = SharedUIManager::PausePanel()) {
            pause->Show(true, nullptr);
        }
        options_.open.clear();
        return;
    }
    MainMenu::UIManager* menu = MainMenu::UIManager::Instance();
    if (!menu || Engine::Runtime::Get().ActiveSceneName() != kMenuScene) return;
    if (Engine::LoadingPanel* loading = SharedUIManager::LoadingPanel();
        loading && loading->CurrentShowState() != Engine::ShowState::Hide)
        return;
    if (what == "levels" && menu->LevelsPanel()) {
        menu->LevelsPanel()->SetGameMode(GameMode::Undefined);
        menu->LevelsPanel()->Show(true, nullptr);
    } else if (what == "gift" && SharedUIManager::PopupGift()) {
        SharedUIManager::PopupGift()->Show(true, nullptr);
    } else if (what == "shop" && SharedUIManager::ShopPanel()) {
        SharedUIManager::ShopPanel()->Show(true, nullptr);
    } else if (what == "dialog" && SharedUIManager::PopUpPanel()) {
        SharedUIManager::PopUpPanel()->ShowAsConfirmation(
            "Skip Level", "Do you want watch Video ads to skip this level", [](bool) {});
    } else if (what == "calendar" || what == "trophies") {
        OpenDailyPopup();
    }
    options_.open.clear();
}

void Automation::OpenDailyPopup() {
    MainMenu::UIManager* menu = MainMenu::UIManager::Instance();
    if (!menu || !menu->_challengePanel) return;
    menu->ShowChallengePopup();
    if (options_.open == "trophies")
        if (Engine::Transform* tab = menu->_challengePanel->transform().Find("Frame/tabTrophies"))
            if (auto* button = tab->gameObject().GetComponent<Engine::Button>()) button->Click();
    options_.open.clear();
}

bool Automation::Capture(long frame) {
    if (options_.screenshot.empty()) return true;
    bool ok = true;
    if (frame == options_.frames) ok = backend_->CaptureTo(options_.screenshot) && ok;
    if (frame >= options_.shotsFrom && frame <= options_.shotsTo) {
        std::filesystem::path shot = options_.screenshot;
        shot.replace_filename(shot.stem().string() + "-" + std::to_string(frame) + shot.extension().string());
        ok = backend_->CaptureTo(shot) && ok;
    }
    return ok;
}

void Automation::ReportStartup(long frame) {
    // Frame 1 shows the start-up scene (not drawn with --level), frame 3 is the first with the board.
    if (firstFrameMs_ == 0 && !backend_->Renderer().SkippedLastFrame()) firstFrameMs_ = MillisecondsSinceStart();
    if (frame == kFirstBoardFrame) {
        std::printf("vialora: first frame presented after %.1f ms, the board after %.1f ms (%s)\n", firstFrameMs_,
                    MillisecondsSinceStart(), backend_->GlVersion().c_str());
        std::fflush(stdout);
    }
}

// For the start-up benchmark: the first frame on screen with the board (or the menu) in it, its
// images all drawn, and the program quits.
Automation::Shown Automation::ReportShown(bool awaitedSceneDrawn, long frame) {
    if (options_.untilShown.empty()) return Shown::Waiting;
    LevelManager* lm = LevelManager::Instance();
    const bool shown = awaitedSceneDrawn && (options_.untilShown != "board" || (lm && !lm->Holders().empty()));
    if (shown) {
        backend_->Finish();
        std::printf("vialora: the %s shown after %.1f ms (frame %ld)\n", options_.untilShown.c_str(),
                    MillisecondsSinceStart(), frame);
        std::fflush(stdout);
        return Shown::Shown;
    }
    if (frame >= options_.frames) {
        Engine::Debug::LogError("The " + options_.untilShown + " was not shown in " + std::to_string(frame) +
                                " frames");
        return Shown::Missed;
    }
    return Shown::Waiting;
}

}  // namespace Vialora::Desktop
