// The floor the game's start is measured against: a GLFW window with the game's own context
// settings (OpenGL ES 3.0, 8 stencil bits, 4× multisampling, no vsync) presenting its first
// frames with nothing on them. It says "presented" on stdout after the last one, so the one who
// started it can read the time from its own clock.
#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 3;
    if (!glfwInit()) {
        std::fprintf(stderr, "bare_window: GLFW could not start\n");
        return 1;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_SAMPLES, 4);
    GLFWwindow* window = glfwCreateWindow(540, 960, "bare window", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "bare_window: no OpenGL ES 3 window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    for (int i = 0; i < frames; ++i) {
        glfwPollEvents();
        glClearColor(0.05f, 0.07f, 0.16f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glfwSwapBuffers(window);
    }
    glFinish();
    std::printf("presented\n");
    std::fflush(stdout);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
