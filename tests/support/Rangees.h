// The entries of a row table and their names, in reading order.

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Application.h"

// An entry of the rows and its slot.
struct Place {
    int ligne;
    int colonne;
    Element* entree;  // owned by the Application whose rows these are
};

// Every entry of the rows with its slot, row after row and slot after slot;
// empty slots are skipped.
std::vector<Place> placesDe(const Application::Contenu& contenu);
// Their names, in the same order.
std::vector<std::string> nomsDe(const Application::Contenu& contenu);
// The first entry of that name and its slot, if any.
std::optional<Place> placeDe(const Application::Contenu& contenu, const std::string& nom);
// The first entry of that name, or null.
Element* chercher(const Application::Contenu& contenu, const std::string& nom);
