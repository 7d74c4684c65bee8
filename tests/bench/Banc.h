#pragma once

// What the measurement programs share: a run folder holding a copy of a
// theme and the trees to browse, and the whole program run on scripted keys.
//
// Caveats:
// - The programs run the real browser under SDL's dummy video driver: the
//   caller sets SDL_VIDEODRIVER=dummy (scripts/bench and scripts/memcheck
//   do).
// - A theme is a folder like demo-theme/: config.txt, icons.txt, apps.txt
//   and the images they name, by paths relative to that folder.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "Harnais.h"

// A fresh folder under $TMPDIR (or /tmp) holding a copy of the theme (none
// for the empty text), made the working directory for the object's lifetime
// and removed with it.
class Execution {
public:
    explicit Execution(const std::string& theme = "");
    ~Execution();
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;

    // The folder's absolute path, ending with "/", or a path in it.
    std::string chemin(const std::string& relatif = "") const { return sonChemin + relatif; }

    // Rewrites the copied config.txt with default-directory set to the
    // folder (relative to the run folder, ending with "/"); every other
    // setting stays as the theme gives it.
    void demarrerDans(const std::string& dossier) const;
    // Rewrites the copied config.txt with the setting cle given valeur: its
    // line replaced, or one added at the end.
    void regler(const std::string& cle, const std::string& valeur) const;
    // Writes config.txt with only what the model needs: default-directory
    // and nb-icons-x.
    void modeleSeul(const std::string& dossier, int colonnes) const;
    // A folder of exactly twelve visible entries and one hidden one, so that
    // a 4 x 3 grid is full: four folders, files whose extensions have icons
    // of their own and files that take the file icon, a symbolic link, names
    // longer than a label.
    void grille(const std::string& dossier) const;
    // A folder of n empty regular files with names of 7 bytes.
    void entrees(const std::string& dossier, int n) const;
    // A folder of sixteen folders f00 to f15, each holding six folders s0
    // to s5 of a few files: every entry that the session opens is a folder.
    void arborescence(const std::string& dossier) const;

private:
    std::string sonChemin;
    std::string sonAncien;
};

// Runs the whole program (tests/support/Harnais.h) with the keys pushed in
// order, and returns once the loop has ended: the Interface's display is
// still up and afficher() can be called. Ends the process if the loop left
// keys untaken.
std::unique_ptr<Partie> lancer(const std::vector<SDLKey>& touches);

// Peak resident set size of the process so far, in KiB.
long picMemoire();
