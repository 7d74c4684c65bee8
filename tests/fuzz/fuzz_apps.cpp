// apps.txt: the reading loop on its own, then the real construction of the
// Application with the input as apps.txt beside a fixed config.txt, compared
// with what the association rules give for the records.

#include <fstream>
#include <map>

#include "Enregistrements.h"

namespace {
const char* const CORROMPU = "The apps.txt file is corrupted.\n";
DossierDeTravail* dossier = nullptr;  // for the whole run
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    dossier = new DossierDeTravail("vitrine-fuzz-apps");
    dossier->entrer();
    {
        std::ofstream config("config.txt", std::ios::binary);
        config << "default-directory=/\nnb-icons-x=4";
    }
    dossier->sortir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    const std::vector<EnregistrementLu> lus = lireEtVerifier(donnees, taille, '\t');

    // The rules: an empty extension, an empty program path or an extension
    // given before is one message, and the first association stays.
    std::map<std::string, std::string> attendues;
    std::string messages;
    for (const EnregistrementLu& e : lus) {
        if (e.cle.empty() || e.valeur.empty() || !attendues.emplace(e.cle, e.valeur).second) {
            messages += CORROMPU;
        }
    }

    dossier->entrer();
    {
        std::ofstream apps("apps.txt", std::ios::binary | std::ios::trunc);
        apps.write(reinterpret_cast<const char*>(donnees), static_cast<std::streamsize>(taille));
    }
    const Application application;
    dossier->sortir();
    verifier(application.getSesErreurs() == messages, "one message per corrupt entry");
    for (const auto& [extension, programme] : attendues) {
        verifier(application.getSonApplication(extension) == programme,
                 "the first program of an extension is found");
    }
    for (const EnregistrementLu& e : lus) {
        // Lookups are exact: a key one byte longer or shorter finds only
        // what was entered under that very text.
        for (const std::string& voisine : {e.cle + "x", e.cle.substr(0, e.cle.size() / 2)}) {
            const auto trouvee = attendues.find(voisine);
            verifier(application.getSonApplication(voisine) ==
                         (trouvee == attendues.end() ? std::string() : trouvee->second),
                     "a lookup finds an exact match only");
        }
    }
    return 0;
}
