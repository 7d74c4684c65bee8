#include "Outils.h"

#include <gtest/gtest.h>

#include <cstdlib>

Environnement::Environnement(const char* nom, const std::string& valeur) : sonNom(nom)
{
    if (const char* ancienne = std::getenv(nom)) {
        sonAncienne = std::make_unique<std::string>(ancienne);
    }
    setenv(nom, valeur.c_str(), 1);
}

Environnement::~Environnement()
{
    if (sonAncienne) {
        setenv(sonNom, sonAncienne->c_str(), 1);
    } else {
        unsetenv(sonNom);
    }
}

std::pair<int, int> positionDans(const Application::Contenu& contenu, const std::string& nom)
{
    for (std::size_t i = 0; i < contenu.size(); ++i) {
        for (std::size_t j = 0; j < contenu[i].size(); ++j) {
            if (contenu[i][j] != nullptr && contenu[i][j]->getSonNom() == nom) {
                return {static_cast<int>(i), static_cast<int>(j)};
            }
        }
    }
    ADD_FAILURE() << "no entry " << nom;
    return {0, 0};
}
