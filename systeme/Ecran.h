#pragma once

// The screen's contract, which the model, the screen, the theme checker and
// the tests all read: its size, and where the menu stands on it. The menu's
// texts start at MENU_X; the highlight is the band of menu-focus from
// x = 0, BANDE_LARGEUR wide, copied at x = BANDE_X.
struct Ecran {
    static constexpr int LARGEUR = 320;
    static constexpr int HAUTEUR = 240;
    static constexpr int MENU_X = 200;
    static constexpr int BANDE_X = 188;
    static constexpr int BANDE_LARGEUR = 132;
};
