// The whole program run inside a test, its user played from a second thread (see Harnais.h).

#include "Harnais.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "AccesInterface.h"

namespace {
using Horloge = std::chrono::steady_clock;
const std::chrono::seconds BORNE{Joueur::borneSecondes(std::getenv("VITRINE_EMULATOR"))};

// Set by the exit handler: every wait of the player then ends, by this
// exception, which the player's thread catches.
std::atomic<bool> joueurArrete{false};
struct Arret {};

std::thread* joueurEnCours = nullptr;  // the live Partie's player, or null

// A theme that the browser refuses ends the process from inside the
// Interface's construction while the player may still be trying to push;
// after the exit handlers come the libraries' destructors, and
// sdl12-compat's clears the table of SDL 2 functions that SDL_PushEvent calls
// through. So this handler stops and joins the player first.
void arreterJoueur()
{
    joueurArrete = true;
    if (joueurEnCours != nullptr && joueurEnCours->joinable()) {
        joueurEnCours->join();
    }
}

[[noreturn]] void abandonner(const char* raison)
{
    std::fprintf(stderr, "harness: %s\n", raison);
    std::fflush(stderr);
    std::_Exit(3);
}

// One pause of a wait that began at debut.
void patienter(Horloge::time_point debut, const char* raison)
{
    if (joueurArrete) {
        throw Arret{};
    }
    if (Horloge::now() - debut > BORNE) {
        abandonner(raison);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
}  // namespace

SDL_Event toucheEnfoncee(SDLKey touche)
{
    SDL_Event evenement{};
    evenement.type = SDL_KEYDOWN;
    evenement.key.state = SDL_PRESSED;
    evenement.key.keysym.sym = touche;
    return evenement;
}

/* The player */

int Joueur::borneSecondes(const char* emulateur)
{
    return emulateur != nullptr && *emulateur != '\0' ? BORNE_SOUS_EMULATEUR_SECONDES
                                                       : BORNE_SECONDES;
}

void Joueur::pousser(SDL_Event evenement) const
{
    // A user presses the next key once the screen has answered the last: a
    // paste or a delete throws away the key presses made while it ran.
    if (evenement.type == SDL_KEYDOWN) {
        SDL_Event sonde{};
        sonde.type = SDL_USEREVENT;
        pousser(sonde);
        attendre([this] { return enAttente() == 0 || saFin->load(); },
                 "the input loop stopped taking events");
    }
    // Each push waits for one free slot, which the loop makes by taking one
    // event: the bound runs from the start of this push.
    const Horloge::time_point debut = Horloge::now();
    while (SDL_PushEvent(&evenement) != 0) {
        patienter(debut, "SDL did not take an event: the input loop took none");
    }
}

void Joueur::attendre(const std::function<bool()>& fini, const char* raison) const
{
    // The bound runs anew whenever the loop takes an event, so a long queue
    // on a slow machine (valgrind) is no failure.
    Horloge::time_point debut = Horloge::now();
    int file = enAttente();
    while (!fini()) {
        const int maintenant = enAttente();
        if (maintenant != file) {
            file = maintenant;
            debut = Horloge::now();
        }
        patienter(debut, raison);
    }
}

void Joueur::attendreFileVide(const char* raison) const
{
    attendre([] { return enAttente() == 0; }, raison);
}

void Joueur::synchroniser() const
{
    for (int fois = 0; fois < 2; ++fois) {
        SDL_Event evenement{};
        evenement.type = SDL_USEREVENT;
        pousser(evenement);
        attendreFileVide("the input loop stopped taking events");
    }
}

int Joueur::enAttente()
{
    SDL_Event evenement;
    return SDL_PeepEvents(&evenement, 1, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

Interface& Joueur::interface() const
{
    return *std::launder(reinterpret_cast<Interface*>(sonStockage));
}

/* A run of the whole program */

Partie::Partie(const Jeu& jeu, const std::string& reprise)
    : sonInterface(nullptr), construite(false), sonJoueur()
{
    static const bool arretPrevu = std::atexit(arreterJoueur) == 0;
    if (!arretPrevu) {
        abandonner("atexit failed");
    }
    joueurArrete = false;
    sonJoueur = std::thread([this, &jeu] { jouer(jeu); });
    joueurEnCours = &sonJoueur;
    sonInterface = new (&sonStockage) Interface(reprise);
    construite = true;
    sonJoueur.join();
    joueurEnCours = nullptr;
}

Partie::~Partie() { sonInterface->~Interface(); }

void Partie::jouer(const Jeu& jeu)
{
    try {
        const Joueur joueur(&sonStockage, &construite);
        jeu(joueur);
        joueur.attendre([this] { return construite.load(); },
                        "the input loop did not end after the last event");
    } catch (const Arret&) {
        // The process is exiting: nothing more is pushed.
    }
}

/* The tests' session */

Session::Session(std::vector<SDL_Event> evenements, const std::string& reprise)
    : sesMessagesDeDemarrage(),
      saPartie([this, &evenements](const Joueur& joueur) { jouer(joueur, evenements); }, reprise)
{
}

Session::~Session() { AccesInterface::libererIcones(saPartie.interface()); }

Application& Session::application() { return AccesInterface::application(saPartie.interface()); }

void Session::jouer(const Joueur& joueur, const std::vector<SDL_Event>& evenements)
{
    // Start-up takes no event out of the queue: only the loop's SDL_WaitEvent
    // does, so once this one has gone start-up is over, and until the next
    // event the loop only redraws, which reads the model and never changes it.
    SDL_Event sonde{};
    sonde.type = SDL_USEREVENT;
    joueur.pousser(sonde);
    joueur.attendreFileVide("the input loop never took its first event");
    const Application& application = AccesInterface::application(joueur.interface());
    sesMessagesDeDemarrage = application.getSesErreurs();
    const auto toucheDe = [&application](Options::Action action) {
        return toucheEnfoncee(static_cast<SDLKey>(application.getSesFacultatifs().touches[action]));
    };

    if (!sesMessagesDeDemarrage.empty()) {
        joueur.pousser(toucheDe(Options::VALIDER));
    }
    for (const SDL_Event& evenement : evenements) {
        joueur.pousser(evenement);
    }
    joueur.pousser(toucheDe(Options::QUITTER));
}

/* Start-ups that must fail */

void demarrerSansJoueur()
{
    std::thread([] {
        std::this_thread::sleep_for(BORNE);
        std::fprintf(stderr, "demarrerSansJoueur: start-up reached the input loop\n");
        std::fflush(stderr);
        std::_Exit(4);
    }).detach();
    Interface interface;
}
