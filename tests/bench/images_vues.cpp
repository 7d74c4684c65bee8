// Preloaded into the browser by tests/bench/repos.sh and
// tests/device/mesure_touches.sh: appends the monotonic time of every
// SDL_Flip, in nanoseconds, one line each, to the file that
// VITRINE_IMAGES_VUES names (a frame ends with its flip), and the time of
// every poll that returns with input readable on a descriptor that is not a
// pipe (the display's connection, the console's keyboard: not the signal
// pipe) to the file that VITRINE_ENTREES_VUES names. The two give the delay
// from input to its frame inside the machine that runs the browser.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
int ouvrir(const char* variable)
{
    const char* chemin = std::getenv(variable);
    return chemin ? open(chemin, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
}

void noter(int fichier)
{
    if (fichier < 0) {
        return;
    }
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    char ligne[32];
    const int n = std::snprintf(ligne, sizeof ligne, "%lld\n",
                                static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    [[maybe_unused]] const ssize_t ecrit = write(fichier, ligne, static_cast<std::size_t>(n));
}
}  // namespace

extern "C" int SDL_Flip(SDL_Surface* ecran)
{
    using Flip = int (*)(SDL_Surface*);
    static const Flip suivant = reinterpret_cast<Flip>(dlsym(RTLD_NEXT, "SDL_Flip"));
    const int resultat = suivant(ecran);
    static const int fichier = ouvrir("VITRINE_IMAGES_VUES");
    noter(fichier);
    return resultat;
}

extern "C" int poll(pollfd* attentes, nfds_t nombre, int delai)
{
    using Poll = int (*)(pollfd*, nfds_t, int);
    static const Poll suivant = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
    const int resultat = suivant(attentes, nombre, delai);
    static const int fichier = ouvrir("VITRINE_ENTREES_VUES");
    if (fichier < 0 || resultat <= 0) {
        return resultat;
    }
    for (nfds_t i = 0; i < nombre; ++i) {
        struct stat etat;
        if ((attentes[i].revents & POLLIN) && fstat(attentes[i].fd, &etat) == 0 &&
            !S_ISFIFO(etat.st_mode)) {
            noter(fichier);
            break;
        }
    }
    return resultat;
}
