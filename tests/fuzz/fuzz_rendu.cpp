// A text all the way to the screen: the bytes of the input, as a file name
// and as a path, through what a frame does with them. The first byte picks
// the font size (10, 14 or 24) and the column count (1, 4 or 10); the rest
// is the text. The browser runs once, on the demo theme under SDL's dummy
// driver, and stays up; the three sizes of the theme's font are opened
// beside its own and lent to it in turn.
//
// Each input is drawn as a frame draws:
// - a label: cut to the layout's longest label, centred under an icon of
//   the second column, plain and then focused (blended and shaded);
// - the path, at the top left: only its visible start, which must be a
//   prefix of it and, whenever the whole text can be rendered at all, give
//   exactly the pixels that the whole text gives;
// - a message line, centred, at the third row (messages are the browser's
//   own texts, all shorter than the 64 bytes taken here).
// A text that ecrire judges drawable but that SDL_ttf does not render ends
// the process (exit status 1, as in the browser), which libFuzzer reports;
// so does any sanitizer report.

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AccesInterface.h"

namespace {
const int TAILLES[] = {10, 14, 24};
const int COLONNES[] = {1, 4, 10};

Session* saSession = nullptr;  // lives as long as the process
TTF_Font* sesPolices[3] = {};  // opened here, lent to the Interface
TTF_Font* saPolicePropre = nullptr;  // the Interface's own, kept while it lends

[[noreturn]] void constat(const char* invariant)
{
    std::fprintf(stderr, "broken invariant: %s\n", invariant);
    std::abort();
}

std::vector<Uint8> copieEcran(SDL_Surface* ecran)
{
    const Uint8* debut = static_cast<const Uint8*>(ecran->pixels);
    return std::vector<Uint8>(debut, debut + ecran->pitch * ecran->h);
}

// Whether SDL can render the text whole, to compare with its visible start.
bool rendableEntier(TTF_Font* police, const std::string& texte)
{
    std::string rembourre = texte;
    rembourre.append(3, '\0');
    int largeur = 0;
    int hauteur = 0;
    return TTF_SizeUTF8(police, rembourre.c_str(), &largeur, &hauteur) == 0 && largeur < 16000;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The theme names its files from its own folder; libFuzzer's paths are
    // from the folder it was started in.
    char ici[4096];
    if (getcwd(ici, sizeof ici) == nullptr || chdir(VITRINE_THEME_DEMO) != 0) {
        std::perror("chdir " VITRINE_THEME_DEMO);
        std::exit(2);
    }
    saSession = new Session;
    if (chdir(ici) != 0) {
        std::perror(ici);
        std::exit(2);
    }
    saPolicePropre = AccesInterface::police(saSession->interface());
    const std::string famille = saSession->application().getSaValeur("font-family");
    for (int i = 0; i < 3; ++i) {
        sesPolices[i] = TTF_OpenFont(famille.c_str(), TAILLES[i]);
        if (sesPolices[i] == nullptr) {
            std::fprintf(stderr, "TTF_OpenFont(%s, %d): %s\n", famille.c_str(), TAILLES[i],
                         TTF_GetError());
            std::exit(2);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    if (taille == 0) {
        return 0;
    }
    Interface& interface = saSession->interface();
    const int choix = donnees[0] % 9;
    const int f = TAILLES[choix % 3];
    AccesInterface::police(interface) = sesPolices[choix % 3];
    const std::string texte(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
    SDL_Surface* ecran = AccesInterface::ecran(interface);

    // A label under the icon of the second column of the first row shown.
    const Interface::Disposition d =
        Interface::calculerDisposition(f, COLONNES[choix / 3], 3, 32, 32);
    const std::string etiquette = Interface::couperEtiquette(texte, d.l);
    const int x = d.mx + (d.nx > 1 ? d.cw : 0);
    const int lx = Interface::centrer(x + d.iw * 0.5, etiquette.size(), f);
    interface.ecrire(etiquette, lx, d.my + d.ih, false);
    interface.ecrire(etiquette, lx, d.my + d.ih, true);

    // The path.
    const std::string partie = interface.partieVisible(texte);
    if (texte.compare(0, partie.size(), partie) != 0) {
        constat("the part of the path drawn is a prefix of it");
    }
    SDL_FillRect(ecran, nullptr, 0);
    interface.ecrire(partie, 0, 0, false);
    if (partie.size() < texte.size() && interface.estDessinable(texte) &&
        rendableEntier(sesPolices[choix % 3], texte)) {
        const std::vector<Uint8> coupe = copieEcran(ecran);
        SDL_FillRect(ecran, nullptr, 0);
        interface.ecrire(texte, 0, 0, false);
        if (copieEcran(ecran) != coupe) {
            constat("the start of a path shows as the whole path does");
        }
    }

    // A message line.
    const std::string ligne = texte.substr(0, std::min<std::size_t>(texte.find('\n'), 64));
    interface.ecrire(ligne, Interface::centrer(160, ligne.size(), f), 3 * f, false);
    return 0;
}
