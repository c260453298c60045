#pragma once
// A blank engine and a fresh preferences store in its own folder for every test. Restart() stands
// for quitting and relaunching the app: the store is saved, re-read from disk, and every
// process-wide cache is emptied.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "economy/ads_seam.h"
#include "economy/game_config.h"
#include "economy/game_statics.h"
#include "economy/ui_seams.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/preferences_store.h"
#include "platform/process_state.h"
#include "platform/runtime.h"

namespace Vialora::Testing {

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int count = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("vialora-economy-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(folder_);
        Engine::ResetProcessState();
        Prefs().Open(folder_);
    }
    void TearDown() override {
        Engine::ResetProcessState();
        Prefs().Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    static Engine::PreferencesStore& Prefs() { return Engine::PreferencesStore::Instance(); }

    void Restart() {
        Prefs().Close();
        Engine::ResetProcessState();
        Prefs().Open(folder_);
    }

    Engine::HeadlessBackend backend_;
    std::filesystem::path folder_;
};

}  // namespace Vialora::Testing
