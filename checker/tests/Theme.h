// Themes for the checker's tests, and a run of the browser on them.

#pragma once

#include <map>
#include <string>
#include <vector>

#include "Arbre.h"
#include "Verificateur.h"

// Writes a theme that the checker passes without a word: the eight images
// as 16-bit RGB565 BMPs (320×240 full-screen images, 32×32 icons) and
// config.txt from configuration(), starting in home/ (which holds only the
// folder a/, so that no key a test sends can launch anything). Beside it,
// for the cases to use: bin/ok (executable), bin/plain (not), big.bmp
// (100×100), strip.bmp (132×197, as much of menu-focus as the browser
// copies from at font size 14), narrow.bmp (131×240), short.bmp (132×196),
// gap.bmp (132×240, a band on every entry's rows but those of "Restart"),
// deep.bmp (24-bit, 320×240), alpha.tga (32×32 with an alpha
// channel of only 0 and 255), soft.tga (the same with half-transparent
// pixels), opaque.tga (320×240 with an alpha channel, every pixel opaque),
// wide.png (16,400×1), empty/ (only a hidden file) and docs/ (one file).
void ecrireThemeVerifie(const Arbre& arbre,
                        const std::map<std::string, std::string>& remplacer = {});

// What the checker says of the working directory: its findings as printed
// lines, its exit status, and the weight of its heaviest finding.
struct Verification {
    std::vector<std::string> lignes;
    int statut;
    Gravite gravite;
};
Verification verifierIci();

// Runs the browser in the working directory under the dummy driver, its
// player (Harnais.h) pushing Escape, Left Ctrl and Escape; returns how many
// of those keys are still waiting once the loop has returned: 2 when
// the first Escape ended it (no message was pending), 0 when messages made
// the loop ignore Escape until Left Ctrl acknowledged them. A theme that
// the browser refuses ends the process with status 1.
int touchesRestantes();

// What a command line printed on its standard output, and its exit status
// (-1 when it did not exit or could not be run).
struct Sortie {
    std::string texte;
    int statut;
};
Sortie lancer(const std::string& commande);

// Every "<dir>" of texte replaced by the tree's path (which ends in "/",
// so "<dir>home/" is the start folder).
std::string remplacerDossier(std::string texte, const Arbre& arbre);
