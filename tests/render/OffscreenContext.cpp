/*
 * Sets up SDL video, a window and an OpenGL context in that order, and takes them down in reverse.
 * Construction stops at the first step that fails and keeps SDL's message, leaving context_ null,
 * which is how ok() tells failure.
 */
#include "tests/render/OffscreenContext.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

namespace sky::rendertest {

OffscreenContext::OffscreenContext(int width, int height) : width_(width), height_(height) {
    // The hint must come before the initialisation, which picks the driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // SDL applies these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("skyhop render test", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (!window) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    window_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error_ = std::string("GL 3.3 core context: ") + SDL_GetError();
        return;
    }
    context_ = context;
    SDL_GL_SetSwapInterval(0);
}

OffscreenContext::~OffscreenContext() {
    // Either handle may be null after a failed construction.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenContext::Swap() {
    if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void OffscreenContext::Finish() { glFinish(); }

}  // namespace sky::rendertest
