#include "presentation/screenshot_manager.h"

#include <cstdio>

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/input.h"
#include "platform/screen_capture.h"

namespace Vialora {
namespace {
std::tm LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    return local;
}
}  // namespace

std::string ScreenShotManager::FileNameFor(const std::tm& t) {
    char name[64];
    std::snprintf(name, sizeof name, "Screenshot_%04d%02d%02d_%d%02d%02d.png", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

std::filesystem::path ScreenShotManager::Folder() {
    // Made absolute first: the parent of a relative "." would be no folder at all.
    std::error_code ec;
    std::filesystem::path data = std::filesystem::absolute(Engine::Application::persistentDataPath(), ec);
    if (ec) data = Engine::Application::persistentDataPath();
    data = data.lexically_normal();
    if (!data.has_filename()) data = data.parent_path();  // "a/b/" names the folder b, like "a/b"
    return data.has_parent_path() ? data.parent_path() : data;
}

void ScreenShotManager::Start() { Engine::Debug::Log(Engine::Application::persistentDataPath().string()); }

void ScreenShotManager::LateUpdate() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::C)) StartTask(Capture());
}

Engine::FrameTask ScreenShotManager::Capture() {
    co_await Engine::EndOfFrame{};
    const std::tm local = now ? now() : LocalNow();
    const std::filesystem::path file = Folder() / FileNameFor(local);
    // Claimed only once the file is really there.
    Engine::ScreenCapture::Request(file, [file](bool written) {
        if (written)
            Engine::Debug::Log("Screen Shot Captured");
        else
            Engine::Debug::LogError("The screen shot " + file.string() + " could not be saved");
    });
}

}  // namespace Vialora
