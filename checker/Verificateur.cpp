// The sequence of the checks: the browser's start-up in its order, and the
// findings they leave.

#include "Verificateur.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "Interne.h"

using namespace verification;

/* The start-up, in the browser's order, and the findings */

Verificateur::Verificateur()
    : sesConstats(), sesReglages(), sesCles(), sesApplications(), sesAbsences(),
      saConfigurationRemplie(false), saLigneFin(1), saDisposition()
{
    // The order of the browser's start-up: Application, then Interface,
    // then the first frame; the programs of apps.txt are run only later.
    lireConfiguration();
    // The result is dropped: the call is there to report a missing key at this point of the order.
    trouver(Application::CLE_DEPART);
    lireApplications();
    verifierNombres();
    verifierColonnes();
    verifierReglagesFacultatifs();
    conseillerCles();
    // Sets saDisposition, which verifierTaillesIcones reads further down, so it must come first.
    verifierDisposition();
    verifierReglageImage(Application::CLE_DEMARRAGE, Usage::PLEIN_ECRAN);
    verifierPolice();
    // Only the presence of the focus colours is checked here; verifierNombres has already judged
    // their values.
    for (const char* cle :
         {Application::CLE_FOCUS_R, Application::CLE_FOCUS_G, Application::CLE_FOCUS_B}) {
        trouver(cle);
    }
    lireIcones();
    verifierReglageImage(Application::CLE_FOND, Usage::FOND);
    for (const char* cle :
         {Application::CLE_PREMIER_PLAN, Application::CLE_FOND_MENU, Application::CLE_FOCUS_MENU}) {
        verifierReglageImage(cle, Usage::PLEIN_ECRAN);
    }
    for (const char* cle : {Application::CLE_ICONE_DOSSIER, Application::CLE_ICONE_FICHIER,
                            Application::CLE_ICONE_INCONNUE}) {
        verifierReglageImage(cle, Usage::ICONE);
    }
    verifierRepertoireDepart();
    verifierTaillesIcones();
    // Needs the records that lireApplications stored above.
    for (const Enregistrement& entree : sesApplications) {
        verifierProgramme(entree);
    }
    verifierRetour();
}

Gravite Verificateur::getSaGravite() const
{
    // std::max compares the enumerators by their order in Gravite, lightest first, so reordering
    // them would change the result and the exit status.
    Gravite gravite = Gravite::CONSEIL;
    for (const Constat& constat : sesConstats) {
        gravite = std::max(gravite, constat.gravite);
    }
    return gravite;
}

int Verificateur::getSonStatut() const
{
    switch (getSaGravite()) {
    case Gravite::FATALE: return 2;
    case Gravite::MESSAGE:
    case Gravite::PLUS_TARD: return 1;
    case Gravite::CONSEIL: break;
    }
    return 0;
}

std::string Verificateur::montrer(const std::string& texte) { return '"' + echapper(texte) + '"'; }

bool Verificateur::ouvrirBibliotheques(std::string& erreur)
{
    // The last argument, 0, keeps a driver already set in the environment. SDL_Init reads the
    // variable, so it must be set before.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        erreur = std::string("SDL_Init(): ") + SDL_GetError();
        return false;
    }
    if (TTF_Init() == -1) {
        erreur = std::string("TTF_Init(): ") + TTF_GetError();
        // SDL is stopped again, so that a false return leaves nothing running and
        // fermerBibliotheques is not needed. The reason has been copied into erreur before that.
        SDL_Quit();
        return false;
    }
    return true;
}

void Verificateur::fermerBibliotheques()
{
    // The reverse of the starting order, as SDL_ttf was started on top of SDL.
    TTF_Quit();
    SDL_Quit();
}

void Verificateur::ajouter(const std::string& fichier, int ligne, const std::string& texte,
                           Gravite gravite)
{
    // Findings are appended as they are met, so the order of the calls in the constructor shapes
    // the order of the report.
    sesConstats.push_back(Constat{fichier, ligne, texte, gravite});
}
