// The label cut, Interface::couperEtiquette(nom, l). The first byte gives l
// (from -2 to 37, around the longest labels of real layouts), the rest is
// the name.
//
// What the cut promises, with p the first l bytes of the name:
// - a name of at most l bytes (or l below 0) comes back whole;
// - otherwise the result is p, or p less one truncated character at its
//   end: a lead byte (0xC0 and above) and fewer continuation bytes than it
//   announces, so at most 3 bytes go;
// - when the character that the cut splits was a complete, valid UTF-8
//   character in the name, it is dropped whole: the result ends where it
//   began. Bytes that were not valid UTF-8 in the name are otherwise kept
//   as they are, so such names are shown as they are;
// - a valid name gives a valid result, and cutting the result again
//   changes nothing.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Interface.h"

namespace {
void verifier(bool condition, const char* invariant)
{
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", invariant);
        std::abort();
    }
}

bool suite(unsigned char octet) { return (octet & 0xC0) == 0x80; }

// The length of the strictly valid UTF-8 character at position i (no
// overlong form, no surrogate, nothing above U+10FFFF), or 0.
std::size_t caractereValide(const std::string& texte, std::size_t i)
{
    const auto octet = [&texte](std::size_t k) { return static_cast<unsigned char>(texte[k]); };
    const unsigned char tete = octet(i);
    if (tete < 0x80) {
        return 1;
    }
    std::size_t n = 0;
    unsigned char bas = 0x80;
    unsigned char haut = 0xBF;
    if (tete >= 0xC2 && tete <= 0xDF) {
        n = 2;
    } else if (tete >= 0xE0 && tete <= 0xEF) {
        n = 3;
        bas = tete == 0xE0 ? 0xA0 : 0x80;
        haut = tete == 0xED ? 0x9F : 0xBF;
    } else if (tete >= 0xF0 && tete <= 0xF4) {
        n = 4;
        bas = tete == 0xF0 ? 0x90 : 0x80;
        haut = tete == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + n > texte.size() || octet(i + 1) < bas || octet(i + 1) > haut) {
        return 0;
    }
    for (std::size_t k = i + 2; k < i + n; ++k) {
        if (!suite(octet(k))) {
            return 0;
        }
    }
    return n;
}

bool valide(const std::string& texte)
{
    for (std::size_t i = 0; i < texte.size();) {
        const std::size_t n = caractereValide(texte, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::size_t annonce(unsigned char tete) { return tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : 2; }

void verifierCoupe(const std::string& nom, int l, const std::string& coupe)
{
    verifier(nom.compare(0, coupe.size(), coupe) == 0, "the label is a prefix of the name");
    if (l < 0 || nom.size() <= static_cast<std::size_t>(l)) {
        verifier(coupe == nom, "a short name is drawn whole");
        return;
    }
    const std::size_t ll = static_cast<std::size_t>(l);
    verifier(coupe.size() <= ll, "a cut label holds at most l bytes");
    const std::string perdus = nom.substr(coupe.size(), ll - coupe.size());
    if (!perdus.empty()) {
        const auto tete = static_cast<unsigned char>(perdus[0]);
        verifier(tete >= 0xC0, "only a lead byte starts what the cut drops");
        for (std::size_t k = 1; k < perdus.size(); ++k) {
            verifier(suite(static_cast<unsigned char>(perdus[k])), "then continuation bytes only");
        }
        verifier(perdus.size() < annonce(tete), "fewer than the lead byte announces");
    }
    // The character that starts before l and ends after it.
    for (std::size_t debut = ll; debut-- > 0 && ll - debut < 4;) {
        const std::size_t n = caractereValide(nom, debut);
        if (n != 0 && debut + n > ll) {
            verifier(coupe.size() == debut, "a complete character split by the cut is dropped whole");
            break;
        }
        if (!suite(static_cast<unsigned char>(nom[debut]))) {
            break;
        }
    }
    if (valide(nom)) {
        verifier(valide(coupe), "a valid name gives a valid label");
    }
    verifier(Interface::couperEtiquette(coupe, l) == coupe, "cutting a label again changes nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    if (taille == 0) {
        return 0;
    }
    const int l = donnees[0] % 40 - 2;
    const std::string nom(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
    const std::string coupe = Interface::couperEtiquette(nom, l);
    verifierCoupe(nom, l, coupe);
    return 0;
}
