#pragma once
// The window backend's hand-offs to the operating system or the browser: opening an address and
// sharing a text. On the desktop an address goes to xdg-open as one argument of a program started
// without a shell, and a share lands on the clipboard (no desktop has a share sheet); in the
// browser an address opens in a new tab and a share uses the page's share sheet where the browser
// has one, else the clipboard.
#include <string>

#include "platform/application.h"
#include "platform/backend/backend.h"

struct GLFWwindow;

namespace Engine {

class SystemUrlOpener : public IUrlOpener {
public:
    bool Open(const std::string& url) override;
};

// The browser's Vibration API where the device has one; nothing on the desktop.
class BrowserHaptics : public IHaptics {
public:
    void Vibrate(int milliseconds) override;
};

class ClipboardShareSheet : public IShareSheet {
public:
    explicit ClipboardShareSheet(GLFWwindow* window) : window_(window) {}
    void Share(const std::string& text, const std::string& title) override;

private:
    GLFWwindow* window_;
};

}  // namespace Engine
