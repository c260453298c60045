#include "platform/application.h"

#include "platform/debug.h"

namespace Engine {

void Application::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    if (urlOpener_)
        urlOpener_->Open(url);
    else
        Debug::Log("Open URL: " + url);
}

}  // namespace Engine
