#pragma once
// A bare runtime with a fresh preferences store, the game's assets, the UI and a portrait canvas,
// and journals of what the services asked of the ads controller and the click sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "economy/ads_seam.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/game_object.h"
#include "platform/preferences_store.h"
#include "platform/process_state.h"
#include "platform/resource_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_sounds.h"

namespace Vialora::Testing {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int count = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("vialora-services-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(folder_);
        Engine::ResetProcessState();
        Engine::PreferencesStore::Instance().Open(folder_);
        // The panels are drawn from the game's art, as they are in the game.
        Engine::ResourceStore::Instance().SetRoot(VIALORA_ASSETS_DIR);
        Engine::UiSystem::Install();
        auto& root = Engine::GameObject::Create("Canvas");
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<Engine::Canvas>().SetReferenceResolution({1080.0f, 1920.0f});
        canvas = &root.transform();
        seams_.push_back(
            AdsSeam::InitAds.Install([this](bool consent) { journal.push_back(consent ? "init:yes" : "init:no"); }));
        seams_.push_back(
            AdsSeam::LeftApplicationByAds.Install([this](bool left) { journal.push_back(left ? "left" : "stayed"); }));
        seams_.push_back(
            AdsSeam::LeftApplicationWithoutShowAdsWhenComeBack.Install([this] { journal.push_back("leaving"); }));
        seams_.push_back(Engine::UiSounds::Click.Install([this] { journal.push_back("click"); }));
    }
    void TearDown() override {
        seams_.clear();
        Engine::ResetProcessState();
        Engine::PreferencesStore::Instance().Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // Runs frames until the panels' animations are over.
    void Frames(int n = 40) { backend.StepFrames(n); }

    Engine::HeadlessBackend backend;
    Engine::Transform* canvas = nullptr;
    std::vector<std::string> journal;

private:
    std::filesystem::path folder_;
    std::vector<Engine::Subscription> seams_;
};

}  // namespace Vialora::Testing
