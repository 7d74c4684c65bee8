/*
 * Keeps a countdown to screen-off on a supplied clock and, separately, switches the frame buffer's
 * blanking. restant measures from sonDebut, which noter resets; prendre and eteindre change only
 * the object's state, and the device itself changes only through masquerTampon.
 */
#include "Veille.h"

#include <SDL.h>
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

long long Veille::maintenant()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long Veille::seconde()
{
    const char* test = std::getenv("VITRINE_TEST_SECOND_MS");
    const long long ms = test == nullptr ? 0 : std::atoll(test);
    // Text that is not a number reads as 0 and so falls back to 1000, like any value out of range.
    return ms >= 1 && ms <= 1000 ? ms : 1000;
}

Veille::Veille(int secondes, Horloge horloge)
    : sonDelai(secondes * seconde()), sonHorloge(std::move(horloge)), sonDebut(sonHorloge())
{
}

long long Veille::restant() const
{
    if (sonDelai == 0 || sonEteint) {
        return -1;
    }
    // With a delay of 5000 and 1200 passed, 3800 is left.
    const long long passe = sonHorloge() - sonDebut;
    return passe >= sonDelai ? 0 : sonDelai - passe;
}

bool Veille::prendre(bool enfoncee, int code)
{
    if (!enfoncee) {
        // Another key's release leaves the waking key's repeats ignored.
        if (code == saToucheDeReveil) {
            saToucheDeReveil = -1;
        }
        return false;
    }
    if (sonEteint) {
        sonEteint = false;
        // Remembered so that repeats of this key fail the last test, while a different key is
        // acted on at once.
        saToucheDeReveil = code;
        noter();
        return false;
    }
    return code != saToucheDeReveil;
}

void Veille::noter() { sonDebut = sonHorloge(); }

int Veille::masquerTampon(bool eteindre)
{
    char pilote[32] = "";
    if (SDL_VideoDriverName(pilote, sizeof pilote) == nullptr ||
        std::strcmp(pilote, "fbcon") != 0) {
        return 1;
    }
    const char* chemin = std::getenv("SDL_FBDEV");
    const int tampon = open(chemin != nullptr ? chemin : "/dev/fb0", O_RDWR | O_CLOEXEC);
    if (tampon < 0) {
        return 1;
    }
    // errno is taken before close, which could overwrite it.
    const int resultat =
        ioctl(tampon, FBIOBLANK, eteindre ? FB_BLANK_POWERDOWN : FB_BLANK_UNBLANK) == 0 ? 0
                                                                                        : -errno;
    close(tampon);
    if (const char* releve = std::getenv("VITRINE_TEST_FBIOBLANK")) {
        std::ofstream(releve, std::ios::app)
            << (eteindre ? "POWERDOWN " : "UNBLANK ") << resultat << '\n';
    }
    return resultat;
}
