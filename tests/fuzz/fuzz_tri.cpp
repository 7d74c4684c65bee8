// The order of sort-order=name, Tri::comparerNoms, and the place
// that a launch with resume hands the restarted browser. The input is split
// at its NUL bytes into three names (a name never holds a NUL).
//
// What the order promises, checked on the three names:
// - it agrees in sign with a second, independent reading: each name turned
//   into a key (ASCII letters lowered, each run of digits as a marker, the
//   count of its significant digits and those digits; then a NUL and the
//   name itself), keys compared byte for byte;
// - it is a strict total order: a name is never before itself, of two
//   different names exactly one comes first, and it is transitive;
// - a place made of a folder and one of the names (without "/") splits back
//   into that folder and that name.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Application.h"
#include "Commandes.h"
#include "Tri.h"

namespace {
void verifier(bool condition, const char* invariant)
{
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", invariant);
        std::abort();
    }
}

std::string cle(const std::string& nom)
{
    const auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
    std::string resultat;
    for (std::size_t i = 0; i < nom.size();) {
        if (!chiffre(nom[i])) {
            const char c = nom[i++];
            resultat += c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
            continue;
        }
        std::size_t fin = i;
        while (fin < nom.size() && chiffre(nom[fin])) {
            ++fin;
        }
        while (i < fin && nom[i] == '0') {
            ++i;
        }
        // The marker stands where a digit would; the count comes after it,
        // as a fixed-width number, so that keys compare as the order does.
        char compte[8];
        std::snprintf(compte, sizeof compte, "%06zu", fin - i);
        resultat += '0';
        resultat += compte;
        resultat.append(nom, i, fin - i);
        i = fin;
    }
    resultat += '\0';
    return resultat + nom;
}

int signe(int n) { return (n > 0) - (n < 0); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    std::vector<std::string> noms(1);
    for (std::size_t i = 0; i < taille; ++i) {
        if (donnees[i] == 0) {
            if (noms.size() == 3) {
                break;
            }
            noms.emplace_back();
        } else {
            noms.back() += static_cast<char>(donnees[i]);
        }
    }
    noms.resize(3);
    const auto avant = [](const std::string& a, const std::string& b) {
        return Tri::avantParNom(a, b);
    };
    for (const std::string& a : noms) {
        verifier(!avant(a, a), "a name comes before itself");
        for (const std::string& b : noms) {
            verifier(signe(Tri::comparerNoms(a, b)) == signe(cle(a).compare(cle(b))),
                     "the order disagrees with the keys");
            verifier(a == b || avant(a, b) != avant(b, a), "two names are not ordered");
            for (const std::string& c : noms) {
                verifier(!(avant(a, b) && avant(b, c)) || avant(a, c), "the order is not transitive");
            }
        }
    }
    for (const std::string& nom : noms) {
        if (nom.empty() || nom.find('/') != std::string::npos) {
            continue;
        }
        std::string dossier;
        std::string lu;
        verifier(Commandes::lirePlace("/a b/'c'/" + nom, dossier, lu) && dossier == "/a b/'c'/" &&
                     lu == nom,
                 "a place does not split back into its folder and name");
    }
    return 0;
}
