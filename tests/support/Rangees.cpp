// The entries of a row table and their names, in reading order (see Rangees.h).

#include "Rangees.h"

// Flattens the rows into one list of places, from which the names and both lookups are derived.
// They therefore share one order, and when two entries bear the same name the first in that order
// wins.
std::vector<Place> placesDe(const Application::Contenu& contenu)
{
    std::vector<Place> places;
    for (std::size_t ligne = 0; ligne < contenu.size(); ++ligne) {
        for (std::size_t colonne = 0; colonne < contenu[ligne].size(); ++colonne) {
            // Null slots must be dropped here, because the functions below dereference entree
            // without a check.
            if (Element* entree = contenu[ligne][colonne]) {
                places.push_back({static_cast<int>(ligne), static_cast<int>(colonne), entree});
            }
        }
    }
    return places;
}

std::vector<std::string> nomsDe(const Application::Contenu& contenu)
{
    std::vector<std::string> noms;
    for (const Place& place : placesDe(contenu)) {
        noms.push_back(place.entree->getSonNom());
    }
    return noms;
}

std::optional<Place> placeDe(const Application::Contenu& contenu, const std::string& nom)
{
    for (const Place& place : placesDe(contenu)) {
        if (place.entree->getSonNom() == nom) {
            return place;
        }
    }
    return std::nullopt;
}

Element* chercher(const Application::Contenu& contenu, const std::string& nom)
{
    // A missing name is an ordinary result here and records no test failure.
    const std::optional<Place> place = placeDe(contenu, nom);
    return place ? place->entree : nullptr;
}
