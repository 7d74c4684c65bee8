#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

// The browser's sleep between events, and what ends it: input, the signals
// that ask the browser to end, and the loss of the display.
//
// Caveats:
// - The state (the signal pipe, the handlers, the work in progress) is the
//   process's own: one browser, one wait at a time.
// - Under a driver with no descriptor to sleep on (dummy), the wait is
//   SDL_WaitEvent's own, which only SDL's quit event wakes: a signal is
//   seen there only while SDL's handler of SIGTERM or SIGINT is in place.
class Reveil {
public:
    // From here on SIGTERM, SIGINT, SIGHUP and SIGQUIT are noted and wake the
    // wait, and the loop ends as on Escape, after the operation that runs.
    // Called after SDL_Init, whose handlers of SIGTERM and SIGINT it keeps
    // running. A signal that was ignored when the browser started stays
    // ignored; SIGCHLD goes back to its default, since with it ignored the
    // kernel reaps the children that the model waits for.
    static void ecouterSignaux();
    // The signal that asked the browser to end, or 0.
    static int signalDeFin();

    // The descriptors that the video driver reads its input from; none when
    // they cannot be found (then SDL_WaitEvent waits on its own).
    static std::vector<int> descripteursDEntree();

    // What the wait does after a pump.
    enum class Sommeil {
        AUCUN,   // return: an event is queued, or there is nothing to sleep on
        REGARD,  // a key is down: sleep until SDL's next look, 10 ms on
        ENTREE,  // at rest: sleep until input comes
    };
    static Sommeil choisirSommeil(bool evenementEnAttente, bool descripteurs, bool toucheEnfoncee);
    // Sleeps until SDL has an event to give, or a signal asks the browser to
    // end; returns at once without descriptors. At rest input is read as
    // soon as it comes; while a key is down the pump runs at the 10 ms looks
    // of SDL's own wait, which makes the repeats and reads X's own repeat (a
    // release and a press sent together) as one pair, and only a signal or
    // a lost display ends the sleep early. Drops the descriptors that hang
    // up; ends the process when the display's connection is closed. With
    // delaiMs at 0 or more the sleep also ends that many milliseconds on,
    // and then returns false (with no descriptor, never).
    static bool attendre(std::vector<int>& descripteurs, long long delaiMs = -1);

    // From here on, wherever Xlib meets a lost display (a pump, a flip of
    // the progress box), the process ends through ecranPerdu instead of
    // Xlib's own exit, whose exit handlers can wait on the dead connection
    // for ever. Without an X display it does nothing.
    static void surveillerEcran();
    // Finishes the Travail that runs, if any, writes one line on standard
    // error and ends the process with status 1, running no exit handler.
    [[noreturn]] static void ecranPerdu();

    // Work that must not be cut short by a lost display: while one lives,
    // ecranPerdu first runs its finir (wait for the child, write the card
    // out). One at a time.
    class Travail {
    public:
        explicit Travail(std::function<void()> finir);
        ~Travail();
        Travail(const Travail&) = delete;
        Travail& operator=(const Travail&) = delete;
    };
};
