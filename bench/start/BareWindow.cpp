// The least a program can do to show a frame: an SDL window with a GLES 3
// context (desktop GL 3.3 core where GLES is missing), one cleared frame
// swapped to the screen, then exit. bench_start measures the game against it,
// to the frame shown and to the exit.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    const int profiles[][3] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
                               {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}};
    for (const auto& profile : profiles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, profile[1]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, profile[2]);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_OPENGL);
        if (!window) continue;
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context && glGetString(GL_VERSION)) {
            glClearColor(0.36f, 0.58f, 0.86f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SDL_GL_SwapWindow(window);
            glFinish();
            std::fputs("first frame shown\n",
                       stderr);  // what bench_start looks for, as in the game
            SDL_GL_DeleteContext(context);
            SDL_DestroyWindow(window);
            SDL_Quit();
            return 0;
        }
        if (context) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    std::fprintf(stderr, "bare_window: no GL context: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
}
