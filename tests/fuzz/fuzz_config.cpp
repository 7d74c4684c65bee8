// config.txt: the reading loop with the construction's rules for settings,
// and, for every text that those rules accept, the real construction of the
// Application from that file.
//
// The rejection itself (a message, then exit status 1) is not run here:
// libFuzzer reports any exit from a target as a finding.

#include <cstdlib>
#include <fstream>
#include <map>

#include "Commandes.h"
#include "Enregistrements.h"
#include "Rangees.h"

namespace {
// What a constructed Application must hold: the settings, in order of keys.
using Reglages = std::map<std::string, std::string>;

// The construction's rules without its exit: a record with an empty key, an
// empty value or a key given before makes the whole file corrupt.
bool accepter(const std::vector<EnregistrementLu>& lus, Reglages& reglages)
{
    for (const EnregistrementLu& e : lus) {
        if (e.cle.empty() || e.valeur.empty() || !reglages.emplace(e.cle, e.valeur).second) {
            return false;
        }
    }
    return true;
}

DossierDeTravail* dossier = nullptr;  // for the whole run

// Builds the Application from texte written as config.txt in a folder with
// no apps.txt, and compares it with reglages.
void construire(const std::string& texte, const Reglages& reglages)
{
    dossier->entrer();
    {
        std::ofstream fichier("config.txt", std::ios::binary | std::ios::trunc);
        fichier << texte;
    }
    const Application application;
    for (const auto& [cle, valeur] : reglages) {
        verifier(application.getSaValeur(cle) == valeur, "every setting read is looked up as written");
    }
    verifier(application.getSonRepertoireCourant() == reglages.at("default-directory"),
             "the current directory starts as default-directory");
    verifier(application.getSesErreurs().empty(), "no apps.txt, no message");
    const Application::Contenu contenu = application.getSonContenu();
    verifier(contenu.size() == static_cast<std::size_t>(Application::LIGNES), "1000 rows");
    const std::size_t colonnes =
        static_cast<std::size_t>(std::atoi(reglages.at("nb-icons-x").c_str()));
    for (const auto& rangee : contenu) {
        verifier(rangee.size() == colonnes, "every row has nb-icons-x slots");
    }
    verifier(placesDe(contenu).empty(), "no entry before a read");
    dossier->sortir();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    dossier = new DossierDeTravail("vitrine-fuzz-config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    const std::vector<EnregistrementLu> lus = lireEtVerifier(donnees, taille, '=');
    Reglages reglages;
    const bool accepte = accepter(lus, reglages);
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    if (texte.empty()) {
        verifier(!accepte, "an empty file is corrupt");
    }
    if (!texte.empty() && texte.back() == '\n') {
        // A key read is under way at the start of every line, so an "=" on
        // the last line ends a key, the value runs to the final line break
        // and the loop meets an empty key after it.
        const std::size_t debut = texte.rfind('\n', texte.size() - 2);
        const std::size_t egal = texte.find('=', debut == std::string::npos ? 0 : debut + 1);
        if (egal != std::string::npos) {
            verifier(!accepte, "a line break after the last entry is corrupt");
        }
    }
    if (!accepte) {
        return 0;
    }
    verifier(reglages.size() == lus.size(), "an accepted file gives one setting per record");

    // The construction also needs the start directory and a column count:
    // give them when the text has neither, so that most accepted texts reach
    // the real constructor.
    std::string fichier = texte;
    if (reglages.count("default-directory") == 0 && reglages.count("nb-icons-x") == 0) {
        fichier = "default-directory=/\nnb-icons-x=3\n" + texte;
        reglages.emplace("default-directory", "/");
        reglages.emplace("nb-icons-x", "3");
    }
    const auto colonnes = reglages.find("nb-icons-x");
    if (reglages.count("default-directory") == 0 || colonnes == reglages.end()) {
        return 0;
    }
    // A start directory that holds a NUL byte, and digits past an int, are
    // refused with an exit.
    if (!Commandes::defautDeChemin(reglages.at("default-directory")).empty()) {
        return 0;
    }
    for (const Application::Reglage& reglage : Application::REGLAGES) {
        const auto valeur = reglages.find(reglage.cle);
        if (reglage.nature == Application::Nature::NOMBRE && valeur != reglages.end() &&
            !Application::defautDeNombre(reglage.cle, valeur->second).empty()) {
            return 0;
        }
    }
    // Below 1 the constructor refuses the value and exits. Above 320 a
    // column is narrower than a pixel and the screen refuses the layout,
    // but only after the constructor allocated 1000 x N pointers, which a
    // large enough N makes fail: those values are left out here.
    const int n = std::atoi(colonnes->second.c_str());
    if (n < 1 || n > 320) {
        return 0;
    }
    // An optional setting with a value that the browser cannot use is
    // refused with an exit as well.
    if (!Options::lireReglages(reglages).refus.empty()) {
        return 0;
    }
    construire(fichier, reglages);
    return 0;
}
