// A scripted session of a few hundred key presses on a theme, for valgrind
// memcheck (scripts/memcheck) and as a test of its own.
//
//   vitrine_session THEME [ROUNDS]
//
// The tree (Execution::arborescence) is made so that every entry the
// session opens is a folder: no key here ever launches a program. Each
// round moves over the grid, walks the whole menu, enters a folder, copies
// an entry and pastes it into the next one and into the folder itself,
// deletes one entry in every second round (confirm-delete is on, whatever
// the theme says, so that the script's keys mean the same), enters a
// sub-folder, moves about in it and climbs back; the session ends with
// Escape.

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "Banc.h"
#include "Interface.h"

namespace {
void ajouter(std::vector<SDLKey>& touches, std::initializer_list<SDLKey> suite)
{
    touches.insert(touches.end(), suite);
}

void repeter(std::vector<SDLKey>& touches, SDLKey code, int fois)
{
    touches.insert(touches.end(), static_cast<std::size_t>(fois), code);
}

// A menu command from the closed menu: open, go down to the entry (by its
// place in Interface::ENTREES_MENU), run it.
void commande(std::vector<SDLKey>& touches, Interface::Menu code)
{
    touches.push_back(SDLK_LSHIFT);
    int descentes = 0;
    while (Interface::ENTREES_MENU[descentes].code != code) {
        ++descentes;
    }
    repeter(touches, SDLK_DOWN, descentes);
    touches.push_back(SDLK_LCTRL);
}

std::vector<SDLKey> script(int tours)
{
    std::vector<SDLKey> touches;
    for (int tour = 0; tour < tours; ++tour) {
        // In the top folder: sixteen folders, the focus on the first.
        ajouter(touches, {SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP, SDLK_LEFT, SDLK_LEFT});
        touches.push_back(SDLK_LSHIFT);
        // The whole menu, and one more to come back to the start.
        const int tourDuMenu = static_cast<int>(std::size(Interface::ENTREES_MENU)) + 1;
        repeter(touches, SDLK_DOWN, tourDuMenu);
        repeter(touches, SDLK_UP, tourDuMenu);
        touches.push_back(SDLK_LSHIFT);
        repeter(touches, SDLK_RIGHT, tour % 4);
        touches.push_back(SDLK_LCTRL);  // into f.., six folders
        commande(touches, Interface::MENU_COPIER);  // the first
        touches.push_back(SDLK_RIGHT);
        commande(touches, Interface::MENU_COLLER_DANS);  // the second
        commande(touches, Interface::MENU_COLLER);       // cp refuses to copy onto itself
        if (tour % 2 == 1) {
            commande(touches, Interface::MENU_SUPPRIMER);  // the second,
            touches.push_back(SDLK_LCTRL);  // and say yes
        }
        touches.push_back(SDLK_LCTRL);  // into s.., files and pasted folders
        ajouter(touches, {SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP,
                          SDLK_DOWN, SDLK_RIGHT});
        touches.push_back(SDLK_LSHIFT);
        touches.push_back(SDLK_LALT);  // the menu closes
        touches.push_back(SDLK_LALT);  // back in f..
        touches.push_back(SDLK_LALT);  // back at the top
    }
    touches.push_back(SDLK_ESCAPE);
    return touches;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s THEME [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int tours = argc > 2 ? std::atoi(argv[2]) : 8;
    Execution execution(argv[1]);
    execution.arborescence("session/");
    execution.demarrerDans("session/");
    execution.regler("confirm-delete", "yes");
    const std::vector<SDLKey> touches = script(tours);
    {
        const std::unique_ptr<Partie> partie = lancer(touches);
    }
    std::printf("keys=%zu\n", touches.size());
    return 0;
}
