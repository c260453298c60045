/*
 * Saves the screen to a file when the C key goes down. LateUpdate starts a Capture task, which
 * waits for the end of the frame, joins Folder and FileNameFor into a path and passes it to the
 * screen capture; a callback then logs how it went.
 */
#include "presentation/screenshot_manager.h"

#include <cstdio>

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/input.h"
#include "platform/screen_capture.h"
#include "platform/wall_clock.h"

namespace Vialora {
std::string ScreenShotManager::FileNameFor(const Engine::LocalDateTime& t) {
    // A four-digit year needs at most 31 characters with the closing zero, and snprintf never
    // writes past the buffer.
    char name[64];
    std::snprintf(name, sizeof name, "Screenshot_%04d%02d%02d_%d%02d%02d.png", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return name;
}

std::filesystem::path ScreenShotManager::Folder() {
    // Made absolute first: the parent of a relative "." would be no folder at all.
    std::error_code ec;
    std::filesystem::path data = std::filesystem::absolute(Engine::Application::persistentDataPath(), ec);
    // If the path cannot be made absolute, the work goes on with it as given.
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
    const Engine::LocalDateTime local = Engine::WallClock::Now();
    const std::filesystem::path file = Folder() / FileNameFor(local);
    // Claimed only once the file is really there.
    Engine::ScreenCapture::Request(file, [file](bool written) {
        // The callback owns a copy of the path, so it may run after the task has ended.
        if (written)
            Engine::Debug::Log("Screen Shot Captured");
        else
            Engine::Debug::LogError("The screen shot " + file.string() + " could not be saved");
    });
}

}  // namespace Vialora
