// Preloaded into the browser by tests/bench/repos.sh: appends the monotonic
// time of every SDL_Flip, in nanoseconds, one line each, to the file that
// VITRINE_IMAGES_VUES names. A frame ends with its flip.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" int SDL_Flip(SDL_Surface* ecran)
{
    using Flip = int (*)(SDL_Surface*);
    static const Flip suivant = reinterpret_cast<Flip>(dlsym(RTLD_NEXT, "SDL_Flip"));
    const int resultat = suivant(ecran);
    static const int fichier = [] {
        const char* chemin = std::getenv("VITRINE_IMAGES_VUES");
        return chemin ? open(chemin, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    if (fichier >= 0) {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        char ligne[32];
        const int n = std::snprintf(ligne, sizeof ligne, "%lld\n",
                                    static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
        [[maybe_unused]] const ssize_t ecrit = write(fichier, ligne, static_cast<std::size_t>(n));
    }
    return resultat;
}
