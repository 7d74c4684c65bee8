#pragma once

#include <functional>

// The screen off at rest: when the screen goes off after a time without a
// key, which press wakes it, and the frame buffer's own blanking.
//
// Caveats:
// - The time counts from the end of the last key's work: a paste, a delete
//   or a sync that it started keeps the screen on while it runs, and the
//   presses that the loop drops after such work never reach this rule.
// - The clock is a milliseconds count that only goes forward (steady by
//   default); tests give their own.
class Veille {
public:
    using Horloge = std::function<long long()>;
    // The steady clock, in milliseconds.
    static long long maintenant();

    // secondes 0: the screen never goes off. VITRINE_TEST_SECOND_MS, where
    // the environment gives it (tests alone do), is the length of a second
    // in milliseconds, so that a test of the shortest time waits less.
    explicit Veille(int secondes, Horloge horloge = maintenant);

    // Milliseconds until the screen goes off, 0 when that time has come, -1
    // when it never goes off or is off already.
    long long restant() const;
    bool estEteint() const { return sonEteint; }
    // The screen is now off.
    void eteindre() { sonEteint = true; }
    // A key press (enfoncee) or release of that code, as the loop takes it:
    // true when the press is acted on. The first press with the screen off
    // wakes it and is not acted on, nor are its repeats, until its release.
    bool prendre(bool enfoncee, int code);
    // A key's work is done: the time counts again from now.
    void noter();

    // The length of a second in milliseconds: 1000, or what
    // VITRINE_TEST_SECOND_MS gives (1 to 1000).
    static long long seconde();

    // Blanks (eteindre) or unblanks the frame buffer that the fbcon driver
    // draws on (SDL_FBDEV, else /dev/fb0) with FBIOBLANK; under any other
    // driver, or when the device cannot be opened, nothing is done. Returns
    // the ioctl's result: 0, or -errno; 1 when nothing was tried. Where the
    // environment gives VITRINE_TEST_FBIOBLANK (tests alone do), each call
    // that was tried appends "POWERDOWN result" or "UNBLANK result" to that
    // file.
    static int masquerTampon(bool eteindre);

private:
    long long sonDelai;  // milliseconds, 0 for never
    Horloge sonHorloge;
    long long sonDebut;
    bool sonEteint = false;
    int saToucheDeReveil = -1;  // the press that woke the screen, until its release
};
