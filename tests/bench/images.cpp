// Frames of the browser on a theme, for callgrind and for the peak resident
// set size.
//
//   vitrine_images THEME [--frames N] [--entries K] [--depth D] [--focus NAME] [--rss]
//
// The start folder is a full 4 x 3 grid (see Execution::grille), or K empty
// files with --entries; with --depth it lies D folders of 200-byte names
// deeper, so that the path drawn at the top is long. Start-up runs, the loop ends at once with Escape
// (focus on the first entry, or with --focus on the entry of that name, menu
// closed, no message), and then
// dessinerImages draws N more frames (default 10): callgrind counts it on
// its own. With --rss the program draws 100 frames, then 9,900 more, and
// prints the peak resident set size after each.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "AccesInterface.h"
#include "Banc.h"
#include "Interface.h"
#include "Rangees.h"

// Out of line, so that callgrind sees the frames under one name.
__attribute__((noinline)) void dessinerImages(Interface& interface, int n)
{
    for (int i = 0; i < n; ++i) {
        interface.afficher();
    }
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s THEME [--frames N] [--entries K] [--depth D] [--focus NAME] [--rss]\n",
                     argv[0]);
        return 2;
    }
    int images = 10;
    int entrees = 0;
    int profondeur = 0;
    bool memoire = false;
    std::string focus;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            images = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--entries") == 0 && i + 1 < argc) {
            entrees = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc) {
            profondeur = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--focus") == 0 && i + 1 < argc) {
            focus = argv[++i];
        } else if (std::strcmp(argv[i], "--rss") == 0) {
            memoire = true;
        } else {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[i]);
            return 2;
        }
    }

    Execution execution(argv[1]);
    std::string depart;
    for (int i = 0; i < profondeur; ++i) {
        depart += std::string(200, static_cast<char>('a' + i % 26)) + "/";
        if (mkdir(execution.chemin(depart).c_str(), 0755) != 0) {
            std::perror("mkdir");
            return 2;
        }
    }
    depart += "depart/";
    if (entrees > 0) {
        execution.entrees(depart, entrees);
    } else {
        execution.grille(depart);
    }
    execution.demarrerDans(depart);
    const std::unique_ptr<Partie> partie = lancer({SDLK_ESCAPE});
    if (!focus.empty()) {
        Interface& interface = partie->interface();
        const std::optional<Place> place =
            placeDe(AccesInterface::application(interface).getSonContenu(), focus);
        if (!place) {
            std::fprintf(stderr, "%s: no entry %s\n", argv[0], focus.c_str());
            return 2;
        }
        AccesInterface::ligneFocus(interface) = place->ligne;
        AccesInterface::colonneFocus(interface) = place->colonne;
    }
    if (memoire) {
        dessinerImages(partie->interface(), 100);
        const long apres100 = picMemoire();
        dessinerImages(partie->interface(), 9900);
        std::printf("peak_rss_kib_after_100_frames=%ld\n", apres100);
        std::printf("peak_rss_kib_after_10000_frames=%ld\n", picMemoire());
    } else {
        dessinerImages(partie->interface(), images);
        std::printf("frames=%d\npeak_rss_kib=%ld\n", images, picMemoire());
    }
    return 0;
}
