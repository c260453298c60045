#pragma once
// An authoring aid for store and marketing pictures: while it exists, the C key saves the screen
// as "Screenshot_<yyyyMMdd>_<Hmmss>.png" next to the persistent data folder (in its parent).
// Lives in the start-up scene and survives every scene change.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/singleton.h"
#include "platform/wall_clock.h"

namespace Vialora {

class ScreenShotManager : public Engine::Singleton<ScreenShotManager> {
public:
    // "Screenshot_{0:yyyyMMdd_Hmmss}.png": four-digit year, two-digit month and day, the hour of the
    // 24-hour clock without a leading zero, two-digit minutes and seconds. 09:07:02 on 5 March 2024
    // gives Screenshot_20240305_90702.png.
    static std::string FileNameFor(const Engine::LocalDateTime& local);
    // The folder the pictures go to: the parent of the persistent data folder.
    static std::filesystem::path Folder();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Engine::FrameTask Capture();
};

}  // namespace Vialora
