#include "Reveil.h"

#include <SDL_syswm.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {
const char* const ECRAN_PERDU = "SDL_WaitEvent(): lost the connection to the display\n";

// How often SDL_WaitEvent looks at its input and clock, in milliseconds.
const int PAS_DE_SDL = 10;

/* Signals: the handler notes the signal and writes a byte into a pipe that
   the wait polls, so that a signal wakes it wherever the loop is. */
volatile std::sig_atomic_t signalRecu = 0;
int tubeSignaux[2] = {-1, -1};
const int SIGNAUX[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// The first ones, those on which SDL puts its quit handler.
const std::size_t SIGNAUX_DE_SDL = 2;
struct sigaction gestionnairesSDL[std::size(SIGNAUX)];

// SDL's quit handler: its own of SIGTERM or SIGINT, the signal's where it
// is one of them. It queues a quit event, which is what wakes
// SDL_WaitEvent when there is no descriptor to poll. (What the classic
// library puts on SIGQUIT is its crash handler, which ends the process:
// never that.) Null when SDL has none.
void (*gestionnaireSDL(int numero))(int)
{
    void (*trouve)(int) = nullptr;
    for (std::size_t i = 0; i < SIGNAUX_DE_SDL; ++i) {
        const struct sigaction& sdl = gestionnairesSDL[i];
        if ((sdl.sa_flags & SA_SIGINFO) || sdl.sa_handler == SIG_DFL || sdl.sa_handler == SIG_IGN) {
            continue;
        }
        if (SIGNAUX[i] == numero || trouve == nullptr) {
            trouve = sdl.sa_handler;
        }
    }
    return trouve;
}

void surSignal(int numero)
{
    const int erreur = errno;
    signalRecu = numero;
    const char octet = 0;
    [[maybe_unused]] const ssize_t ecrit = write(tubeSignaux[1], &octet, 1);
    // SDL's handler puts itself in place for the signal it is given, hence
    // this one back after it.
    if (void (*sdl)(int) = gestionnaireSDL(numero)) {
        sdl(numero);
        struct sigaction action {};
        action.sa_handler = surSignal;
        action.sa_flags = SA_RESTART;
        sigaction(numero, &action, nullptr);
    }
    errno = erreur;
}

/* The display */

std::function<void()> finDuTravail;  // what ecranPerdu finishes first

// True when the peer of a socket has closed it.
bool estFerme(const pollfd& attente)
{
    if (attente.revents & (POLLHUP | POLLERR | POLLRDHUP)) {
        return true;
    }
    char octet;
    return (attente.revents & POLLIN) && recv(attente.fd, &octet, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Xlib's handler of a broken connection: it must not return, or Xlib
// calls exit itself.
int surErreurXlib(void*) { Reveil::ecranPerdu(); }

bool pilote(const char* nom)
{
    char courant[32] = "";
    return SDL_VideoDriverName(courant, sizeof courant) != nullptr &&
           std::strcmp(courant, nom) == 0;
}

// Any key down in SDL's state, as the last pump left it.
bool toucheEnfoncee()
{
    int n = 0;
    const Uint8* etat = SDL_GetKeyState(&n);
    for (int i = 0; i < n; ++i) {
        if (etat[i] != 0) {
            return true;
        }
    }
    return false;
}
}  // namespace

/* Signals */

void Reveil::ecouterSignaux()
{
    std::signal(SIGCHLD, SIG_DFL);
    if (pipe2(tubeSignaux, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "pipe2(): %s\n", std::strerror(errno));
        std::exit(1);
    }
    for (std::size_t i = 0; i < std::size(SIGNAUX); ++i) {
        sigaction(SIGNAUX[i], nullptr, &gestionnairesSDL[i]);
        if (gestionnairesSDL[i].sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = surSignal;
        action.sa_flags = SA_RESTART;
        sigaction(SIGNAUX[i], &action, nullptr);
    }
}

int Reveil::signalDeFin() { return signalRecu; }

/* The wait */

std::vector<int> Reveil::descripteursDEntree()
{
    std::vector<int> descripteurs;
    char nom[32] = "";
    if (SDL_VideoDriverName(nom, sizeof nom) == nullptr || std::strcmp(nom, "dummy") == 0) {
        return descripteurs;
    }
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo fenetre;
    SDL_VERSION(&fenetre.version);
    if (SDL_GetWMInfo(&fenetre) == 1 && fenetre.subsystem == SDL_SYSWM_X11) {
        descripteurs.push_back(ConnectionNumber(fenetre.info.x11.display));
        return descripteurs;
    }
#endif
    // The other drivers read devices they opened themselves: the console's
    // keyboard (a virtual terminal), a mouse, event devices. They are found
    // among the open descriptors by their kind; the standard streams are
    // not the library's.
    DIR* dossier = opendir("/proc/self/fd");
    if (dossier == nullptr) {
        return descripteurs;
    }
    const unsigned TERMINAL = 4, ENTREE = 13, DIVERS = 10, SOURIS_PS2 = 1;
    while (const dirent* entree = readdir(dossier)) {
        const int descripteur = std::atoi(entree->d_name);
        struct stat etat;
        if (descripteur <= 2 || descripteur == dirfd(dossier) || fstat(descripteur, &etat) != 0 ||
            !S_ISCHR(etat.st_mode)) {
            continue;
        }
        const unsigned majeur = major(etat.st_rdev);
        if (majeur == TERMINAL || majeur == ENTREE ||
            (majeur == DIVERS && minor(etat.st_rdev) == SOURIS_PS2)) {
            descripteurs.push_back(descripteur);
        }
    }
    closedir(dossier);
    return descripteurs;
}

Reveil::Sommeil Reveil::choisirSommeil(bool evenementEnAttente, bool descripteurs,
                                       bool toucheEnfoncee)
{
    if (evenementEnAttente || !descripteurs) {
        return Sommeil::AUCUN;
    }
    return toucheEnfoncee ? Sommeil::REGARD : Sommeil::ENTREE;
}

bool Reveil::attendre(std::vector<int>& descripteurs, long long delaiMs)
{
    if (descripteurs.empty()) {
        return true;
    }
    using Horloge = std::chrono::steady_clock;
    const Horloge::time_point fin = Horloge::now() + std::chrono::milliseconds(delaiMs);
    std::vector<pollfd> attentes;
    for (const int descripteur : descripteurs) {
        attentes.push_back({descripteur, POLLIN, 0});
    }
    attentes.push_back({tubeSignaux[0], POLLIN, 0});
    const bool connexion = pilote("x11");
    while (signalRecu == 0) {
        // The pump reads what the descriptors hold and what the library
        // already buffered (a frame's flip can read events with its
        // replies), and makes the repeat that is due.
        SDL_PumpEvents();
        SDL_Event evenement;
        const bool enAttente = SDL_PeepEvents(&evenement, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) != 0;
        const Sommeil sommeil = choisirSommeil(enAttente, true, toucheEnfoncee());
        if (sommeil == Sommeil::AUCUN) {
            return true;
        }
        long long restant = -1;
        if (delaiMs >= 0) {
            restant = std::chrono::ceil<std::chrono::milliseconds>(fin - Horloge::now()).count();
            if (restant <= 0) {
                return false;
            }
        }
        // While a key is down its input is not waited on: X sends its own
        // repeat as a release and a press, which SDL takes as one pair only
        // when both halves are in, and a pump woken by the first half alone
        // (likely on a loaded machine) would split a held key into new
        // presses. A hang-up still ends the sleep: a held modifier never
        // repeats, and nothing else would.
        const short attendues = sommeil == Sommeil::ENTREE ? POLLIN : 0;
        for (std::size_t i = 0; i < descripteurs.size(); ++i) {
            attentes[i].events = connexion ? static_cast<short>(attendues | POLLRDHUP) : attendues;
        }
        const long long pas = sommeil == Sommeil::ENTREE ? restant
                              : restant < 0              ? PAS_DE_SDL
                                                         : std::min<long long>(restant, PAS_DE_SDL);
        if (poll(attentes.data(), attentes.size(), static_cast<int>(pas)) <= 0) {
            continue;
        }
        if (connexion && estFerme(attentes.front())) {
            ecranPerdu();
        }
        // A device that hangs up would stay readable for ever: it is no
        // longer waited on, and without any the wait is SDL's own again.
        for (std::size_t i = attentes.size() - 1; i-- > 0;) {
            if (attentes[i].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                attentes.erase(attentes.begin() + static_cast<std::ptrdiff_t>(i));
                descripteurs.erase(descripteurs.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (descripteurs.empty()) {
            return true;
        }
    }
    return true;
}

/* The display */

void Reveil::surveillerEcran()
{
    if (!pilote("x11")) {
        return;
    }
    // Both SDL 1.2 libraries load Xlib themselves, at run time: its handler
    // is set in the copy that they loaded, which the browser does not link.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    using Gestionnaire = int (*)(void*);
    using Poseur = Gestionnaire (*)(Gestionnaire);
    if (const auto poser = reinterpret_cast<Poseur>(dlsym(xlib, "XSetIOErrorHandler"))) {
        poser(surErreurXlib);
    }
}

void Reveil::ecranPerdu()
{
    if (finDuTravail) {
        const std::function<void()> finir = std::move(finDuTravail);
        finDuTravail = nullptr;
        finir();
    }
    std::fputs(ECRAN_PERDU, stderr);
    std::_Exit(1);
}

Reveil::Travail::Travail(std::function<void()> finir) { finDuTravail = std::move(finir); }

Reveil::Travail::~Travail() { finDuTravail = nullptr; }
