#include "Element.h"

Element::Element(const dirent* entree)
    : sonNom(entree->d_name), sonExtension(), sonType(AUTRE)
{
    if (entree->d_type == DT_DIR) {
        sonType = DOSSIER;
    } else if (entree->d_type == DT_REG) {
        sonType = FICHIER;
        sonExtension = extensionDe(sonNom);
    }
}

std::string Element::extensionDe(const std::string& nom)
{
    const std::string::size_type point = nom.rfind('.');
    return point == std::string::npos ? nom : nom.substr(point + 1);
}

std::string Element::getSonNom() const { return sonNom; }

std::string Element::getSonExtension() const { return sonExtension; }

int Element::getSonType() const { return sonType; }
