// The whole program run inside a test, its user played from a second thread.

#pragma once

#include <SDL.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Interface.h"

// Building an Interface runs start-up and then blocks in the input loop until
// the user leaves, so the user is played from a thread of its own: a Partie
// builds the Interface in the calling thread while its player runs a jeu, and
// returns when both have ended; the Interface then stays alive, display up,
// for the caller to drive until the Partie goes.
//
// Caveats:
// - Only one Partie may exist at a time: SDL is global.
// - Every wait of the player is bounded: when the loop has taken no event
//   for borneSecondes, the program ends with one line on standard error and
//   status 3, so that a loop that does not end shows as a failure, never as
//   a hang.
// - When start-up ends the process (a theme that the browser refuses), an
//   exit handler stops the player before the libraries' destructors run:
//   sdl12-compat's clears the table of SDL 2 functions that SDL_PushEvent
//   calls through.

// A key press as the device's buttons deliver it.
SDL_Event toucheEnfoncee(SDLKey touche);

// The player's side: what it hands the loop, and what it waits for.
class Joueur {
public:
    // How long the loop may take no event before the program ends: 30 s,
    // or, under the emulator that VITRINE_EMULATOR names (the cross builds'
    // tests), longer than the 60 s after which CTest stops a test, so that
    // a test slowed down by a loaded machine times out there and is run
    // again rather than fail here.
    static int borneSecondes(const char* emulateur);
    static constexpr int BORNE_SECONDES = 30;
    static constexpr int BORNE_SOUS_EMULATEUR_SECONDES = 120;

    // Hands the event to the loop: SDL refuses it until start-up has set SDL
    // up, and while the queue is full. A key press waits first until the
    // loop has dealt with every event before it (or has ended), as a user
    // waits for the screen to answer: a paste or a delete throws away the
    // presses made while it ran.
    void pousser(SDL_Event evenement) const;
    void touche(SDLKey code) const { pousser(toucheEnfoncee(code)); }
    // Returns once fini() holds; raison says what was awaited when the loop
    // stops taking events first.
    void attendre(const std::function<bool()>& fini, const char* raison) const;
    // Returns once the loop has taken every queued event.
    void attendreFileVide(const char* raison) const;
    // Returns once the loop has handled every event before and waits for the
    // next: a user event costs a redraw and nothing else, and when the one
    // after it has been taken, the first has been dealt with.
    void synchroniser() const;
    // The events still queued: none once the loop has taken them all.
    static int enAttente();

    // The Interface being built, reached through the storage it is being
    // built in: only once start-up is over (the loop has taken an event), and
    // then only to read, since the loop changes it between events.
    Interface& interface() const;

private:
    friend class Partie;
    Joueur(void* stockage, const std::atomic<bool>* fini) : sonStockage(stockage), saFin(fini) {}

    void* sonStockage;               // the Partie's, where the Interface is built
    const std::atomic<bool>* saFin;  // the Partie's: true once the loop has ended
};

class Partie {
public:
    using Jeu = std::function<void(const Joueur& joueur)>;

    // Builds the Interface (reprise is the program's argument, as a launch
    // with resume gives it) while the player runs jeu; then waits, bounded,
    // for the loop to end.
    explicit Partie(const Jeu& jeu, const std::string& reprise = "");
    // Destroys the Interface, which leaves the icon images to the end of the
    // process, as the browser does.
    ~Partie();

    Partie(const Partie&) = delete;
    Partie& operator=(const Partie&) = delete;

    Interface& interface() { return *sonInterface; }

private:
    void jouer(const Jeu& jeu);

    alignas(Interface) unsigned char sonStockage[sizeof(Interface)];
    Interface* sonInterface;  // built in sonStockage, destroyed by ~Partie
    std::atomic<bool> construite;
    std::thread sonJoueur;
};

// The whole program as the tests drive it: once the loop waits for its first
// event the player notes the messages that start-up left, acknowledges them
// with the key that config.txt gives to ok (if there are any), sends the
// events the test asked for and leaves with the key given to exit. The icon
// images go with the Session, since a test process goes on to the next test.
class Session {
public:
    // reprise is the program's argument, as a launch with resume gives it.
    explicit Session(std::vector<SDL_Event> evenements = {}, const std::string& reprise = "");
    ~Session();

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Interface& interface() { return saPartie.interface(); }
    Application& application();
    // The message text as the loop found it when it first waited.
    const std::string& messagesDeDemarrage() const { return sesMessagesDeDemarrage; }

private:
    void jouer(const Joueur& joueur, const std::vector<SDL_Event>& evenements);

    std::string sesMessagesDeDemarrage;  // written by the player, before saPartie is built
    Partie saPartie;
};

// For a start-up that must end the process (death tests). Nothing pushes
// events, so a start-up that reaches the input loop instead of failing
// would wait there for ever: a watchdog thread, which touches nothing of
// SDL and so cannot race with the exit handlers, ends it with status 4
// after borneSecondes. (SDL ignores SIGALRM once it has started, so alarm()
// cannot do this.)
void demarrerSansJoueur();
