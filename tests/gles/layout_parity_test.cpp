// vialora-sim --screen WxH lays the screens out on exactly the screen a window of that size gives
// the game: the real window backend (a hidden window under Xvfb) and the headless one, side by
// side, for the game's shape rule and the level editor's strip, at phone, tablet, square and
// sideways sizes.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/backend/headless/headless_backend.h"

namespace Engine {
namespace {

TEST(LayoutParity, TheDriverGetsTheScreenAWindowOfTheSameSizeGivesTheGame) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{540, 960}, {1080, 1920}, {768, 1024}, {900, 900}, {1280, 720}, {1000, 1800}};
    for (float aspect : {kGameMaxAspect, kEditorMaxAspect}) {
        // What one window gives the game at each size, resized in turn (opening a window per size
        // would cost a connection to the display each).
        std::vector<Size> shown;
        {
            WindowOptions o;
            o.width = sizes[0].w;
            o.height = sizes[0].h;
            o.visible = false;
            o.audio = false;
            o.samples = 0;
            o.maxAspect = aspect;
            GlesBackend window(o);
            ASSERT_TRUE(window.Ok());
            GLFWwindow* handle = glfwGetCurrentContext();
            for (Size size : sizes) {
                glfwSetWindowSize(handle, size.w, size.h);
                int fbW = 0, fbH = 0;
                // Until the X server has answered with the new size; the bound only fails rather than hangs.
                for (int i = 0; i < 600 && (fbW != size.w || fbH != size.h); ++i) {
                    glfwWaitEventsTimeout(0.05);
                    window.PollEvents();
                    glfwGetFramebufferSize(handle, &fbW, &fbH);
                }
                window.PollEvents();
                ASSERT_EQ(fbW, size.w);
                ASSERT_EQ(fbH, size.h);
                shown.push_back({Screen::width(), Screen::height()});
            }
        }
        for (size_t i = 0; i < std::size(sizes); ++i) {
            SCOPED_TRACE(std::to_string(sizes[i].w) + "x" + std::to_string(sizes[i].h) + " at " +
                         std::to_string(aspect));
            HeadlessBackend driver(sizes[i].w, sizes[i].h, aspect);
            EXPECT_EQ(Screen::width(), shown[i].w);
            EXPECT_EQ(Screen::height(), shown[i].h);
        }
    }
}

}  // namespace
}  // namespace Engine
