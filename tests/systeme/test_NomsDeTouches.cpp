#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "NomsDeTouches.h"
#include "Outils.h"

// The browser's table of names is its own, so that a value can be refused
// before SDL starts: it must give exactly the names of the library's.
TEST(NomsDeTouchesTest, KeyNamesAreThoseOfSdlGetKeyName)
{
    Environnement pilote("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    ASSERT_NE(nullptr, SDL_SetVideoMode(320, 240, 16, 0)) << SDL_GetError();
    int nommees = 0;
    for (int code = 0; code < SDLK_LAST; ++code) {
        const std::string nom = SDL_GetKeyName(static_cast<SDLKey>(code));
        const char* notre = NomsDeTouches::nom(code);
        if (nom == "unknown key") {
            EXPECT_EQ(nullptr, notre) << code;
            continue;
        }
        ++nommees;
        ASSERT_NE(nullptr, notre) << code << " " << nom;
        EXPECT_EQ(code, NomsDeTouches::code(nom)) << nom;
        // sdl12-compat names the semicolon key ");", the classic library ";".
        if (code != SDLK_SEMICOLON || nom != ");") {
            EXPECT_EQ(nom, notre) << code;
        }
    }
    EXPECT_EQ(SDLK_SEMICOLON, NomsDeTouches::code(";"));
    EXPECT_EQ(-1, NomsDeTouches::code("unknown key"));
    EXPECT_GT(nommees, 200);
    SDL_Quit();
}
