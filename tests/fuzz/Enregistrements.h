#pragma once

// What the fuzz targets of config.txt, apps.txt and icons.txt share: the
// records as Enregistrement::lire hands them out, a second
// reading of the same bytes written independently of the stream library,
// and the checks that tie the two to the input.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Application.h"
#include "Enregistrement.h"

// A record as the loop's overload for texts and line hands it out (the
// loop's own Enregistrement holds more).
struct EnregistrementLu {
    std::string cle;
    std::string valeur;
    int ligne;
    bool operator==(const EnregistrementLu& autre) const
    {
        return cle == autre.cle && valeur == autre.valeur && ligne == autre.ligne;
    }
};

// Stops the run at the first broken invariant; libFuzzer keeps the input.
[[noreturn]] inline void constat(const char* invariant)
{
    std::fprintf(stderr, "broken invariant: %s\n", invariant);
    std::abort();
}

inline void verifier(bool condition, const char* invariant)
{
    if (!condition) {
        constat(invariant);
    }
}

inline std::vector<EnregistrementLu> lireParLeProgramme(const std::string& texte, char separateur)
{
    std::vector<EnregistrementLu> lus;
    std::istringstream flux(texte);
    Enregistrement::lire(
        flux, separateur, [&lus](const std::string& cle, const std::string& valeur, int ligne) {
            lus.push_back({cle, valeur, ligne});
        });
    return lus;
}

// The delimited reads by positions in the text: a read that runs into the
// end ends the loop (a key read at the very end is empty), a value read is
// not made once the key read ended the loop (the value stays as the record
// before left it), and a delimiter found is consumed.
inline std::vector<EnregistrementLu> lireParReference(const std::string& texte, char separateur)
{
    std::vector<EnregistrementLu> lus;
    std::string cle;
    std::string valeur;
    std::size_t position = 0;
    std::size_t compte = 0;
    int ligne = 1;
    bool bon = true;
    while (bon) {
        // A record starts on the line after as many line breaks as precede it.
        for (; compte < position; ++compte) {
            ligne += texte[compte] == '\n';
        }
        const std::size_t finCle = texte.find(separateur, position);
        if (finCle == std::string::npos) {
            cle = texte.substr(position);
            position = texte.size();
            bon = false;
        } else {
            cle = texte.substr(position, finCle - position);
            position = finCle + 1;
        }
        if (bon) {
            const std::size_t finValeur = texte.find('\n', position);
            if (finValeur == std::string::npos) {
                valeur = texte.substr(position);
                position = texte.size();
                bon = false;
            } else {
                valeur = texte.substr(position, finValeur - position);
                position = finValeur + 1;
            }
        }
        lus.push_back({cle, valeur, ligne});
    }
    return lus;
}

// Every byte of the text is a byte of a key, of a value or a delimiter, in
// order: each record but the last is key, separator, value, line break; the
// last is key, separator, value (the end of the text ended the value), or
// a key alone that the end of the text ended (its value is then the one of
// the record before, or empty for the first).
inline void verifierComptabilite(const std::vector<EnregistrementLu>& lus, const std::string& texte,
                                 char separateur)
{
    verifier(!lus.empty(), "a read of any text gives at least one record");
    std::size_t position = 0;
    for (std::size_t i = 0; i < lus.size(); ++i) {
        const EnregistrementLu& e = lus[i];
        verifier(e.cle.find(separateur) == std::string::npos, "no key holds the separator");
        verifier(e.valeur.find('\n') == std::string::npos, "no value holds a line break");
        verifier(i == 0 ? e.ligne == 1 : e.ligne > lus[i - 1].ligne, "line numbers increase");
        verifier(texte.compare(position, e.cle.size(), e.cle) == 0, "the key is the next text");
        position += e.cle.size();
        const bool dernier = i + 1 == lus.size();
        if (dernier && position == texte.size()) {
            const std::string avant = i == 0 ? std::string() : lus[i - 1].valeur;
            verifier(e.valeur == avant, "a key ended by the end keeps the value before");
            return;
        }
        verifier(position < texte.size() && texte[position] == separateur,
                 "the separator follows the key");
        ++position;
        verifier(texte.compare(position, e.valeur.size(), e.valeur) == 0,
                 "the value is the next text");
        position += e.valeur.size();
        if (dernier) {
            verifier(position == texte.size(), "the last value runs to the end");
            return;
        }
        verifier(position < texte.size() && texte[position] == '\n',
                 "a line break follows every value but the last");
        ++position;
    }
}

// Runs the program's loop and the reference on the same bytes and checks
// both against the text; returns the program's records.
inline std::vector<EnregistrementLu> lireEtVerifier(const uint8_t* donnees, std::size_t taille,
                                                    char separateur)
{
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    const std::vector<EnregistrementLu> lus = lireParLeProgramme(texte, separateur);
    verifier(lus == lireParReference(texte, separateur), "the program reads as the reference");
    verifierComptabilite(lus, texte, separateur);
    return lus;
}

// A folder of the target's own for config.txt and apps.txt, entered only
// while the Application reads them: the fuzzer's corpus and artifact paths
// stay relative to the folder it was started in.
class DossierDeTravail {
public:
    // Made under $TMPDIR (or /tmp), which scripts/fuzz points at a folder
    // that it removes afterwards.
    explicit DossierDeTravail(const char* nom) : sonChemin(), sonOrigine(-1)
    {
        const char* temporaire = std::getenv("TMPDIR");
        sonChemin = std::string(temporaire != nullptr ? temporaire : "/tmp") + "/" + nom + "-XXXXXX";
        if (mkdtemp(&sonChemin[0]) == nullptr) {
            constat("a working folder");
        }
    }
    void entrer()
    {
        sonOrigine = open(".", O_RDONLY | O_DIRECTORY);
        verifier(sonOrigine >= 0 && chdir(sonChemin.c_str()) == 0, "enter the working folder");
    }
    void sortir()
    {
        verifier(fchdir(sonOrigine) == 0, "leave the working folder");
        close(sonOrigine);
    }

private:
    std::string sonChemin;
    int sonOrigine;
};
