// icons.txt: the reading loop that the screen's start-up runs on it, with the
// icon table's rules. The start-up itself is not run: each record that names
// no loadable image would end the process, and one start-up costs as much as
// thousands of inputs. Images are stood for by their paths.

#include <map>

#include "Enregistrements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    const std::vector<EnregistrementLu> lus = lireEtVerifier(donnees, taille, '\t');

    // The start-up's rules: an empty extension or path is one message and
    // loads nothing; any other record loads its path, and an extension given
    // before keeps its first image, releases the new one and is one message.
    std::map<std::string, std::string> table;
    std::size_t messages = 0;
    std::size_t chargements = 0;
    std::size_t liberations = 0;
    for (const EnregistrementLu& e : lus) {
        if (e.cle.empty() || e.valeur.empty()) {
            ++messages;
            continue;
        }
        ++chargements;
        if (!table.emplace(e.cle, e.valeur).second) {
            ++liberations;
            ++messages;
        }
    }
    verifier(chargements == table.size() + liberations, "every image loaded is kept or released");
    verifier(messages + table.size() == lus.size(), "each record is an icon or a message");
    for (const auto& [extension, chemin] : table) {
        verifier(!extension.empty() && !chemin.empty(), "no empty extension or path in the table");
    }

    return 0;
}
