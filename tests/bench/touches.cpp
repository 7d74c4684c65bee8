// touches DISPLAY FRAMES N: presses and releases Down N times through XTEST,
// as a keyboard would, and prints for each press the milliseconds from the
// press to the end of the next frame that the browser flips (the times that
// images_vues.so appends to FRAMES). Waits for the release's frame too, and
// 150 to 250 ms between presses, so that no press falls on a busy loop.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

// libXtst's one call used here (its header is not installed with xdotool).
extern "C" int XTestFakeKeyEvent(Display*, unsigned int, Bool, unsigned long);

namespace {
long long maintenant()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long long taille(const char* chemin)
{
    struct stat etat;
    return stat(chemin, &etat) == 0 ? etat.st_size : 0;
}

// The time of the first frame written past offset debut, waiting at most 2 s.
long long imageApres(const char* chemin, long long debut)
{
    const long long limite = maintenant() + 2000000000LL;
    while (taille(chemin) <= debut) {
        if (maintenant() > limite) {
            std::fprintf(stderr, "touches: no frame within 2 s\n");
            std::exit(1);
        }
        usleep(100);
    }
    usleep(1000);  // the line is written whole by one write
    std::ifstream fichier(chemin);
    fichier.seekg(debut);
    long long t = 0;
    fichier >> t;
    return t;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: touches DISPLAY FRAMES N\n");
        return 2;
    }
    Display* affichage = XOpenDisplay(argv[1]);
    if (affichage == nullptr) {
        std::fprintf(stderr, "touches: cannot open %s\n", argv[1]);
        return 1;
    }
    const unsigned code = XKeysymToKeycode(affichage, XK_Down);
    const int n = std::atoi(argv[3]);
    std::srand(22);
    for (int i = 0; i < n; ++i) {
        for (const Bool appui : {True, False}) {
            const long long debut = taille(argv[2]);
            const long long t0 = maintenant();
            XTestFakeKeyEvent(affichage, code, appui, 0);
            XFlush(affichage);
            const long long t1 = imageApres(argv[2], debut);
            if (appui) {
                std::printf("%.3f\n", static_cast<double>(t1 - t0) / 1e6);
            }
        }
        usleep(150000 + static_cast<unsigned>(std::rand() % 100000));
    }
    XCloseDisplay(affichage);
    return 0;
}
