/*
 * Turns a directory entry into a name, a type and, for regular files only, an extension, all fixed
 * at construction.
 */
#include "Element.h"

#include <utility>

Element::Element(const dirent* entree) : Element(entree->d_name, entree->d_type) {}

Element::Element(std::string nom, unsigned char type)
    : sonNom(std::move(nom)), sonExtension(), sonType(AUTRE)
{
    // Links and DT_UNKNOWN entries stay AUTRE, with an empty extension.
    if (type == DT_DIR) {
        sonType = DOSSIER;
    } else if (type == DT_REG) {
        sonType = FICHIER;
        sonExtension = extensionDe(sonNom);
    }
}

std::string Element::extensionDe(const std::string& nom)
{
    const std::string::size_type point = nom.rfind('.');
    // "a.tar.gz" gives "gz", "a." the empty text, and "makefile" itself whole.
    return point == std::string::npos ? nom : nom.substr(point + 1);
}

std::string Element::getSonNom() const { return sonNom; }

std::string Element::getSonExtension() const { return sonExtension; }

int Element::getSonType() const { return sonType; }
