// Every frame of a scripted session, written as raw pixels, so that two
// builds of the SDL libraries can be compared byte for byte.
//
//   vitrine_ecrans SORTIE [--message]
//
// Runs in the theme folder that the caller prepared: config.txt's
// default-directory is a folder of folders only, so that the session's one
// Ctrl enters a folder and never launches a program. The session moves
// over the grid, scrolls, walks the whole menu, enters a folder, moves in
// it, opens and closes the menu there and climbs back. With --message, start-up left a message, which the first
// key acknowledges.
//
// SORTIE gets, for each SDL_Flip, a line "frame N WxH BPP" and then the
// visible bytes of each row of the screen.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Banc.h"
#include "Interface.h"

namespace {
std::FILE* sortie = nullptr;
int numero = 0;
}  // namespace

// The program's own SDL_Flip comes first for the browser's code: it writes
// the screen out, then hands it to SDL's.
extern "C" int SDL_Flip(SDL_Surface* ecran)
{
    using Flip = int (*)(SDL_Surface*);
    static const Flip suivant = reinterpret_cast<Flip>(dlsym(RTLD_NEXT, "SDL_Flip"));
    if (suivant == nullptr) {
        std::fprintf(stderr, "vitrine_ecrans: no SDL_Flip in the libraries\n");
        std::exit(1);
    }
    const int octets = ecran->format->BytesPerPixel;
    std::fprintf(sortie, "frame %d %dx%d %d\n", numero++, ecran->w, ecran->h, octets);
    const auto* pixels = static_cast<const unsigned char*>(ecran->pixels);
    for (int y = 0; y < ecran->h; ++y) {
        std::fwrite(pixels + y * ecran->pitch, 1, static_cast<std::size_t>(ecran->w * octets), sortie);
    }
    return suivant(ecran);
}

int main(int argc, char** argv)
{
    const bool message = argc == 3 && std::strcmp(argv[2], "--message") == 0;
    if (argc != 2 && !message) {
        std::fprintf(stderr, "usage: %s SORTIE [--message]\n", argv[0]);
        return 2;
    }
    sortie = std::fopen(argv[1], "wb");
    if (sortie == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<SDLKey> touches;
    if (message) {
        touches.push_back(SDLK_LCTRL);
    }
    const std::vector<SDLKey> session = {
        SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_LEFT, SDLK_UP, SDLK_UP,
        SDLK_UP, SDLK_LEFT,
        // the menu, down to its end and back
        SDLK_LSHIFT, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN,
        SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP,
        SDLK_UP, SDLK_LSHIFT,
        // into the first folder and about in it
        SDLK_LCTRL, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_DOWN,
        SDLK_RIGHT, SDLK_LSHIFT, SDLK_DOWN, SDLK_LALT, SDLK_LALT};
    touches.insert(touches.end(), session.begin(), session.end());
    touches.push_back(SDLK_ESCAPE);
    {
        const std::unique_ptr<Partie> partie = lancer(touches);
    }
    if (std::fclose(sortie) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("frames=%d\n", numero);
    return 0;
}
