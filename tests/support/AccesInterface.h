// Test access to an Interface: its private parts, key events, the whole program run in a test.

#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Interface.h"

// Reaches the parts of an Interface that tests prepare or read: the view
// state, the screen, the font, the icon table and the drawing helpers.
class AccesInterface {
public:
    static Application& application(Interface& interface) { return interface.application; }
    static int& colonneFocus(Interface& interface) { return interface.saColonneFocus; }
    static int& ligneFocus(Interface& interface) { return interface.saLigneFocus; }
    static int& premiereLigne(Interface& interface) { return interface.saPremiereLigne; }
    static int& menu(Interface& interface) { return interface.sonMenu; }

    static SDL_Surface* ecran(Interface& interface) { return interface.sonEcran; }
    static TTF_Font*& police(Interface& interface) { return interface.saPolice; }
    static SDL_Color couleurFocus(const Interface& interface) { return interface.saCouleurFocus; }
    static const std::map<std::string, SDL_Surface*>& icones(const Interface& interface)
    {
        return interface.sesIcones;
    }

    static void dessinerBatterie(Interface& interface, int lecture, int f)
    {
        interface.dessinerBatterie(lecture, f);
    }

    // The destructor leaves the icon images to the end of the process; a
    // test process goes on to the next test, so they are released here.
    static void libererIcones(Interface& interface)
    {
        for (auto& [extension, image] : interface.sesIcones) {
            SDL_FreeSurface(image);
        }
        interface.sesIcones.clear();
    }
};

// A key press as the device's buttons deliver it.
inline SDL_Event toucheEnfoncee(SDLKey touche)
{
    SDL_Event evenement{};
    evenement.type = SDL_KEYDOWN;
    evenement.key.state = SDL_PRESSED;
    evenement.key.keysym.sym = touche;
    return evenement;
}

// The whole program, started inside a test. Building an Interface runs
// start-up and then blocks in the input loop, so a second thread plays the
// user: once the loop waits for its first event it notes the messages that
// start-up left, acknowledges them with LCTRL if there are any, sends the
// events the test asked for and leaves with Escape (or the keys that
// config.txt gives these actions), each once the loop has dealt with the
// one before, as a user who watches the screen would: a paste or a delete
// throws away the keys pressed while it ran. The Interface then stays
// alive, display up, for the test to drive until the Session goes.
//
// Only one may exist at a time: SDL is global. A loop that does not end
// within the bound ends the whole test program with status 3, so that a
// fault shows as a failure rather than a hang.
class Session {
public:
    // reprise is the program's argument, as a launch with resume gives it.
    explicit Session(std::vector<SDL_Event> evenements = {}, const std::string& reprise = "")
        : sesEvenements(std::move(evenements)), sonInterface(nullptr), construite(false)
    {
        std::thread joueur([this] { jouer(); });
        sonInterface = new (&sonStockage) Interface(reprise);
        construite = true;
        joueur.join();
    }

    ~Session()
    {
        AccesInterface::libererIcones(*sonInterface);
        sonInterface->~Interface();
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Interface& interface() { return *sonInterface; }
    Application& application() { return AccesInterface::application(*sonInterface); }
    // The message text as the loop found it when it first waited.
    const std::string& messagesDeDemarrage() const { return sesMessagesDeDemarrage; }

private:
    using Horloge = std::chrono::steady_clock;
    static constexpr std::chrono::seconds BORNE{15};

    void jouer()
    {
        const Horloge::time_point limite = Horloge::now() + BORNE;
        // Events can be pushed once SDL_Init has run. Start-up takes none
        // out of the queue: only the loop's SDL_WaitEvent does, so once this
        // one has gone start-up is over, and until the next event the loop
        // only redraws, which reads the model and never changes it.
        sonder(limite, "the input loop never took its first event");
        // The object is still under construction, so it is reached through
        // the storage it is being built in.
        Interface& enConstruction = *std::launder(reinterpret_cast<Interface*>(&sonStockage));
        const Application& application = AccesInterface::application(enConstruction);
        sesMessagesDeDemarrage = application.getSesErreurs();
        // The keys that config.txt gives to acknowledging and leaving.
        const auto toucheDe = [&application](Application::Action action) {
            return toucheEnfoncee(static_cast<SDLKey>(application.getSesTouches()[action]));
        };

        if (!sesMessagesDeDemarrage.empty()) {
            pousser(toucheDe(Application::VALIDER), limite);
            sonder(limite, "the input loop stopped taking events");
        }
        for (SDL_Event evenement : sesEvenements) {
            pousser(evenement, limite);
            sonder(limite, "the input loop stopped taking events");
        }
        pousser(toucheDe(Application::QUITTER), limite);
        while (!construite) {
            attendre(limite, "the input loop did not end after Escape");
        }
    }

    // Waits until the loop has taken an event sent after all the others:
    // it takes one only once it has dealt with those before it, and no
    // operation throws away an event that is not a key press.
    static void sonder(Horloge::time_point limite, const char* raison)
    {
        SDL_Event sonde{};
        sonde.type = SDL_USEREVENT;
        pousser(sonde, limite);
        SDL_Event regard;
        while (SDL_PeepEvents(&regard, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) != 0) {
            attendre(limite, raison);
        }
    }

    static void pousser(SDL_Event evenement, Horloge::time_point limite)
    {
        while (SDL_PushEvent(&evenement) != 0) {
            attendre(limite, "SDL never took the events");
        }
    }

    static void attendre(Horloge::time_point limite, const char* raison)
    {
        if (Horloge::now() > limite) {
            std::fprintf(stderr, "Session: %s\n", raison);
            std::fflush(stderr);
            std::_Exit(3);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::vector<SDL_Event> sesEvenements;
    std::string sesMessagesDeDemarrage;
    alignas(Interface) unsigned char sonStockage[sizeof(Interface)];
    Interface* sonInterface;  // built in sonStockage, destroyed by ~Session
    std::atomic<bool> construite;
};

// For a start-up that must end the process (death tests). Nothing pushes
// events, so a start-up that reaches the input loop instead of failing
// would wait there for ever: a watchdog thread, which touches nothing of
// SDL and so cannot race with the exit handlers, ends it with status 4.
// (SDL ignores SIGALRM once it has started, so alarm() cannot do this.)
inline void demarrerSansJoueur()
{
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(15));
        std::fprintf(stderr, "demarrerSansJoueur: start-up reached the input loop\n");
        std::fflush(stderr);
        std::_Exit(4);
    }).detach();
    Interface interface;
}
