#include "app/game/play_reporter.h"

#include <algorithm>
#include <string>

#include "core/holder.h"
#include "core/level_manager.h"
#include "platform/debug.h"
#include "platform/runtime.h"
#include "platform/ui/loading_panel.h"
#include "presentation/game_scenes.h"
#include "screens/shared_ui_manager.h"

namespace Vialora::Desktop {

PlayReporter::Bottle PlayReporter::Look(const Holder& h) {
    return {h.IsPending, h.IsTransfer, h.CurrentTotal(), h.ListIDBottlePouring};
}

void PlayReporter::Observe() {
    // The menu once it can be used (the loading panel gone), once each time it comes up.
    const bool menu = Engine::Runtime::Get().ActiveSceneName() == kMenuScene;
    if (!menu) menuShown_ = false;
    if (menu && !menuShown_) {
        const Engine::LoadingPanel* loading = SharedUIManager::LoadingPanel();
        if (!loading || loading->CurrentShowState() == Engine::ShowState::Hide) {
            menuShown_ = true;
            Engine::Debug::Log("vialora: the menu is up");
        }
    }
    const LevelManager* lm = LevelManager::Instance();
    if (lm != level_) {
        level_ = lm;
        ready_ = false;
        bottles_.clear();
    }
    if (!lm || Engine::Runtime::Get().ActiveSceneName() != kGameScene) return;
    const std::vector<Holder*>& holders = lm->Holders();
    if (!ready_) {
        // Taps are taken from here on: the board is in play and nothing covers it.
        const Engine::LoadingPanel* loading = SharedUIManager::LoadingPanel();
        if (lm->CurrentState != LevelManager::State::Playing || holders.empty() ||
            (loading && loading->CurrentShowState() != Engine::ShowState::Hide))
            return;
        ready_ = true;
        Engine::Debug::Log("vialora: level " + std::to_string(lm->Level.no) + " is ready for taps (" +
                           std::to_string(holders.size()) + " bottles)");
    }
    // A bottle added by a booster starts as it stands.
    for (size_t i = bottles_.size(); i < holders.size(); ++i) bottles_.push_back(Look(*holders[i]));
    for (size_t i = 0; i < holders.size() && i < bottles_.size(); ++i) {
        const Holder& h = *holders[i];
        const Bottle now = Look(h);
        Bottle& was = bottles_[i];
        const std::string bottle = "vialora: bottle " + std::to_string(h.ID);
        if (now.pending && !was.pending) Engine::Debug::Log(bottle + " is lifted");
        if (!now.pending && was.pending && !now.transfer) Engine::Debug::Log(bottle + " is put down");
        for (int source : now.pouringFrom)
            if (std::count(now.pouringFrom.begin(), now.pouringFrom.end(), source) >
                std::count(was.pouringFrom.begin(), was.pouringFrom.end(), source))
                Engine::Debug::Log("vialora: bottle " + std::to_string(source) + " pours into bottle " +
                                   std::to_string(h.ID));
        if (now.units > was.units)
            Engine::Debug::Log("vialora: a pour landed in bottle " + std::to_string(h.ID) + ", which holds " +
                               std::to_string(now.units) + " of " + std::to_string(h.MAXValue));
        if (!now.transfer && was.transfer) Engine::Debug::Log(bottle + " is back in its place");
        was = now;
    }
}

}  // namespace Vialora::Desktop
