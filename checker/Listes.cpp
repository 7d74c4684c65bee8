// The program's tables, printed as they stand in the browser's code.

#include "Listes.h"

#include "Interface.h"
#include "NomsDeTouches.h"

namespace {

const char* nomDeNature(Application::Nature nature)
{
    switch (nature) {
    case Application::Nature::NOMBRE: return "number";
    case Application::Nature::CHEMIN: return "path";
    // DOSSIER leaves the switch for the final return, which also gives a result for a value
    // outside the enumeration.
    case Application::Nature::DOSSIER: break;
    }
    return "folder";
}

void ecrireMenu(std::ostream& sortie)
{
    for (const Interface::EntreeMenu& entree : Interface::ENTREES_MENU) {
        // The row is the code plus two, so an entry of code 3 is written with row 5. A change to
        // where the menu is drawn must be followed here.
        sortie << entree.code << '\t' << entree.code + 2 << '\t' << entree.texte << '\n';
    }
}

void ecrireReglages(std::ostream& sortie)
{
    for (const Application::Reglage& reglage : Application::REGLAGES) {
        sortie << reglage.cle << '\t' << nomDeNature(reglage.nature) << '\n';
    }
    for (const Options::Choix& choix : Options::CHOIX) {
        sortie << choix.cle << "\tchoice\t" << choix.non << '\t' << choix.oui << '\n';
    }
    for (int action = 0; action < Options::NOMBRE_ACTIONS; ++action) {
        // An action may have no key by default.
        const char* defaut = NomsDeTouches::nom(Options::TOUCHES_PAR_DEFAUT[action]);
        sortie << Options::CLES_TOUCHES[action] << "\tkey"
               << (defaut != nullptr ? std::string("\t") + defaut : std::string()) << '\n';
    }
    sortie << Options::CLE_EXTINCTION << "\tseconds\t0\t" << Options::EXTINCTION_MIN
           << '\t' << Options::EXTINCTION_MAX << '\n';
}

void ecrireTouches(std::ostream& sortie)
{
    for (const auto& [code, nom] : NomsDeTouches::table()) {
        sortie << code << '\t' << nom << '\n';
        // The semicolon has two accepted names, so its code appears on two rows in a row. Readers
        // of this table must not take the code as unique.
        if (code == ';') {
            sortie << code << '\t' << NomsDeTouches::POINT_VIRGULE_COMPAT << '\n';
        }
    }
}

}  // namespace

// The name must match exactly. It is judged before anything is written, so a false result leaves
// the stream untouched.
bool Listes::ecrire(const std::string& table, std::ostream& sortie)
{
    if (table == "menu") {
        ecrireMenu(sortie);
    } else if (table == "settings") {
        ecrireReglages(sortie);
    } else if (table == "keys") {
        ecrireTouches(sortie);
    } else {
        return false;
    }
    return true;
}
