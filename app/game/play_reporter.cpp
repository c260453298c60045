/*
 * Writes to the log what a player would see happen: panels coming and going, the moment taps are
 * taken, and bottles being lifted, poured and put back. Panel events arrive through a
 * subscription, while the rest is found by polling: Observe compares each bottle with the snapshot
 * kept from the call before and logs the differences. It therefore has to be called every frame,
 * after the step, and a change that comes and goes between two calls is not reported.
 */
#include "app/game/play_reporter.h"

#include <algorithm>
#include <string>

#include "core/holder.h"
#include "core/level_manager.h"
#include "platform/debug.h"
#include "platform/runtime.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/show_hidable.h"
#include "presentation/game_scenes.h"
#include "screens/shared_ui_manager.h"

namespace Vialora::Desktop {

PlayReporter::Bottle PlayReporter::Look(const Holder& h) {
    return {h.IsPending, h.IsTransfer, h.CurrentTotal(), h.ListIDBottlePouring};
}

// Each event first takes the panel off the waiting list, so it is listed once at most, and one
// hidden before its opening has played out is logged as gone without having been logged as up.
PlayReporter::PlayReporter() {
    panels_ = Engine::ShowHidable::AnyUpOrGone.Subscribe([this](Engine::ShowHidable& panel, bool up) {
        std::erase_if(opening_, [&](const Engine::Alive<Engine::ShowHidable>& p) { return p.Get() == &panel; });
        if (up)
            opening_.emplace_back(&panel);
        else
            Engine::Debug::Log("vialora: " + panel.gameObject().name() + " is gone");
    });
}

void PlayReporter::ReportPanelsUp() {
    // A pop-up activated as shown plays its opening pop after it: it is up, for a tap on one of
    // its buttons, once that has played out.
    std::erase_if(opening_, [](const Engine::Alive<Engine::ShowHidable>& p) {
        // The panel may have been destroyed while it waited; it is then dropped without a line.
        const Engine::ShowHidable* panel = p.Get();
        if (!panel) return true;
        // A panel with no enabled animator has no opening to wait for and is up at once.
        if (panel->anim && panel->anim->enabled()) {
            const Engine::AnimatorStateInfo state = panel->anim->GetCurrentAnimatorStateInfo();
            if (state.shortNameHash == Engine::ShowHidable::SHOW_HASH && state.normalizedTime < 1.0f) return false;
        }
        Engine::Debug::Log("vialora: " + panel->gameObject().name() + " is up");
        return true;
    });
}

void PlayReporter::Observe() {
    ReportPanelsUp();
    const LevelManager* lm = LevelManager::Instance();
    const std::string& scene = Engine::Runtime::Get().ActiveSceneName();
    // A new level manager in the same scene also starts over, so the snapshots of one board are
    // never compared with the bottles of another.
    if (lm != level_ || scene != scene_) {
        level_ = lm;
        scene_ = scene;
        ready_ = false;
        bottles_.clear();
    }
    const bool board = scene == kGameScene;
    if (board && !lm) return;
    if (!ready_) {
        // Taps are taken from here on: the scene is up, nothing covers it, and a board is in play.
        const Engine::LoadingPanel* loading = SharedUIManager::LoadingPanel();
        if (loading && loading->CurrentShowState() != Engine::ShowState::Hide) return;
        if (board && (lm->CurrentState != LevelManager::State::Playing || lm->Holders().empty())) return;
        ready_ = true;
        if (board)
            Engine::Debug::Log("vialora: level " + std::to_string(lm->Level.no) + " is ready for taps (" +
                               std::to_string(lm->Holders().size()) + " bottles)");
        else if (scene == kMenuScene)
            Engine::Debug::Log("vialora: the menu is up");
        else
            Engine::Debug::Log("vialora: " + scene + " is ready for taps");
    }
    if (!board) return;
    const std::vector<Holder*>& holders = lm->Holders();
    // A bottle added by a booster starts as it stands.
    for (size_t i = bottles_.size(); i < holders.size(); ++i) bottles_.push_back(Look(*holders[i]));
    // Goes by position up to the shorter list, since snapshots are added but not removed when the
    // board has fewer bottles.
    for (size_t i = 0; i < holders.size() && i < bottles_.size(); ++i) {
        const Holder& h = *holders[i];
        const Bottle now = Look(h);
        Bottle& was = bottles_[i];
        const std::string bottle = "vialora: bottle " + std::to_string(h.ID);
        if (now.pending && !was.pending) Engine::Debug::Log(bottle + " is lifted");
        // A bottle that stops being pending because it starts a pour is in transfer, and so was
        // not put down.
        if (!now.pending && was.pending && !now.transfer) Engine::Debug::Log(bottle + " is put down");
        // With {1} before and {1, 2} now, source 1 counts 1 against 1 and stays silent, while
        // source 2 counts 1 against 0 and is logged.
        for (int source : now.pouringFrom)
            if (std::count(now.pouringFrom.begin(), now.pouringFrom.end(), source) >
                std::count(was.pouringFrom.begin(), was.pouringFrom.end(), source))
                Engine::Debug::Log("vialora: bottle " + std::to_string(source) + " pours into bottle " +
                                   std::to_string(h.ID));
        // Only a rise is a landing; the bottle poured from loses units and gets no line here.
        if (now.units > was.units)
            Engine::Debug::Log("vialora: a pour landed in bottle " + std::to_string(h.ID) + ", which holds " +
                               std::to_string(now.units) + " of " + std::to_string(h.MAXValue));
        if (!now.transfer && was.transfer) Engine::Debug::Log(bottle + " is back in its place");
        // Comes last, as every comparison above needs the old snapshot; without it the same change
        // would be logged again at each call.
        was = now;
    }
}

}  // namespace Vialora::Desktop
