#include "Console.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/kd.h>
#include <linux/vt.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// The character devices of the virtual terminals: /dev/ttyN is (4, N).
constexpr unsigned int MAJEUR_TERMINAL = 4;

// Where the kernel says whether a terminal's keyboard starts in Unicode.
const char* const UNICODE_PAR_DEFAUT = "/sys/module/vt/parameters/default_utf8";

bool nomDeProcessus(const char* nom)
{
    return nom[0] != '\0' && std::strspn(nom, "0123456789") == std::strlen(nom);
}

bool tenuPar(const std::string& descripteurs, dev_t peripherique)
{
    DIR* dossier = opendir(descripteurs.c_str());
    if (dossier == nullptr) {
        return false;
    }
    bool tenu = false;
    while (const dirent* entree = readdir(dossier)) {
        struct stat etat;
        if (nomDeProcessus(entree->d_name) &&
            stat((descripteurs + "/" + entree->d_name).c_str(), &etat) == 0 &&
            S_ISCHR(etat.st_mode) && etat.st_rdev == peripherique) {
            tenu = true;
            break;
        }
    }
    closedir(dossier);
    return tenu;
}

// The library draws on the frame buffer console only when it is named, or
// when nothing is named and there is no X display to pick first.
bool consoleGraphique()
{
    const char* pilote = std::getenv("SDL_VIDEODRIVER");
    if (pilote != nullptr) {
        return std::strcmp(pilote, "fbcon") == 0;
    }
    return std::getenv("DISPLAY") == nullptr;
}

// The mode a terminal's keyboard has when the kernel makes it.
int clavierParDefaut()
{
    std::ifstream reglage(UNICODE_PAR_DEFAUT);
    char valeur = '1';
    reglage >> valeur;
    return valeur == '0' ? K_XLATE : K_UNICODE;
}

}  // namespace

bool Console::tenuAilleurs(dev_t peripherique, const std::string& proc)
{
    DIR* processus = opendir(proc.c_str());
    if (processus == nullptr) {
        return false;
    }
    const std::string moi = std::to_string(getpid());
    bool tenu = false;
    while (const dirent* entree = readdir(processus)) {
        if (nomDeProcessus(entree->d_name) && entree->d_name != moi &&
            tenuPar(proc + "/" + entree->d_name + "/fd", peripherique)) {
            tenu = true;
            break;
        }
    }
    closedir(processus);
    return tenu;
}

void Console::reprendre()
{
    if (!consoleGraphique()) {
        return;
    }
    // /dev/tty0 is whichever terminal is shown. Only root may open it and
    // change that terminal's modes.
    const int terminal = open("/dev/tty0", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        return;
    }
    vt_stat etat;
    int ecran = KD_TEXT;
    vt_mode bascule;
    if (ioctl(terminal, VT_GETSTATE, &etat) == 0 && ioctl(terminal, KDGETMODE, &ecran) == 0 &&
        ioctl(terminal, VT_GETMODE, &bascule) == 0 && ecran == KD_GRAPHICS &&
        bascule.mode == VT_AUTO && !tenuAilleurs(makedev(MAJEUR_TERMINAL, etat.v_active))) {
        int clavier = K_UNICODE;
        if (ioctl(terminal, KDGKBMODE, &clavier) == 0 &&
            (clavier == K_RAW || clavier == K_MEDIUMRAW || clavier == K_OFF)) {
            ioctl(terminal, KDSKBMODE, clavierParDefaut());
        }
        ioctl(terminal, KDSETMODE, KD_TEXT);
        ioctl(terminal, VT_UNLOCKSWITCH, 1);
    }
    close(terminal);
}
