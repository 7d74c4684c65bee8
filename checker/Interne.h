#pragma once

// What the checker's files share: the three files' descriptions and the
// helpers on texts and paths that more than one kind of check uses.

#include <cstddef>
#include <string>
#include <vector>

#include "Verificateur.h"

namespace verification {

// config.txt, apps.txt and icons.txt (Lecture.cpp).
extern const Verificateur::Fichier CONFIG;
extern const Verificateur::Fichier APPS;
extern const Verificateur::Fichier ICONES;

// The lines of a text, split at every line break (Lecture.cpp).
std::vector<std::string> lignesDe(const std::string& texte);
// The text without the blanks and carriage returns around it.
std::string rogner(const std::string& texte);
// The text with line breaks, carriage returns, TABs and other control
// characters written as \n, \r, \t and \xHH.
std::string echapper(const std::string& texte);
// "A", "A and B", "A, B and C"; the empty text for no name.
std::string enumerer(const std::vector<std::string>& noms);
// The advice for a file with carriage returns.
extern const char* const SANS_CR;
// The closing words of a finding about the file nom that --fix mends,
// "(vitrine-check --fix " + fait + ")", or why it leaves that file alone
// (a link: rewriting it would change a file outside the theme's folder) or
// what it needs first.
std::string parLaReparation(const std::string& nom, const std::string& fait = "does");

// Writes all of the bytes to the descriptor, through interruptions; false,
// with errno set, when it takes not all of them (Reparation.cpp).
bool ecrireTout(int descripteur, const void* octets, std::size_t taille);

// Every key the browser looks up, or null (Reglages.cpp).
const Application::Reglage* cleConnue(const std::string& nom);

// The advice for a path that names nothing (Chemins.cpp).
extern const char* const CORRIGER_CHEMIN;
bool existe(const std::string& chemin);
// What to do about a path of the file fichier that did not serve: its NUL
// byte, carriage return or blanks first, since the browser takes them as
// part of the name; sinon otherwise.
std::string remede(const std::string& fichier, const std::string& chemin, const std::string& sinon);

}  // namespace verification
