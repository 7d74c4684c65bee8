/*
 * Cuts a stream into key and value records, keeping count of lines and offsets, and classes the
 * faults of a record. The shorter lire runs on the full one, while refusDe remembers no keys and
 * relies on its caller to know a repeated one.
 */
#include "Enregistrement.h"

void Enregistrement::lire(std::istream& flux, char separateur,
                          const std::function<void(const Enregistrement&)>& traiter)
{
    Enregistrement lu{std::string(), std::string(), 1, 1, 0, false};
    while (flux.good()) {
        std::getline(flux, lu.cle, separateur);
        // Still good: the separator was found (and consumed), not the end.
        lu.aSeparateur = flux.good();
        lu.ligneValeur =
            lu.ligne + static_cast<int>(std::count(lu.cle.begin(), lu.cle.end(), '\n'));
        std::getline(flux, lu.valeur);
        // After "a=b\n" the stream is still good, so one more record comes, with an empty key, no
        // separator and "b" still as its value.
        traiter(lu);
        // The loop goes on only after a value ended by a line break.
        lu.debut += static_cast<std::streamoff>(lu.cle.size() + 1 + lu.valeur.size() + 1);
        lu.ligne = lu.ligneValeur + 1;
    }
}

void Enregistrement::lire(
    std::istream& flux, char separateur,
    const std::function<void(const std::string&, const std::string&, int)>& traiter)
{
    lire(flux, separateur,
         [&traiter](const Enregistrement& lu) { traiter(lu.cle, lu.valeur, lu.ligne); });
}

Enregistrement::Refus Enregistrement::refusDe(const Enregistrement& enregistrement,
                                              bool cleDejaDonnee)
{
    // The first fault found is the one told, so an empty key hides an empty value.
    if (enregistrement.cle.empty()) {
        return Refus::CLE_VIDE;
    }
    if (enregistrement.valeur.empty()) {
        return Refus::VALEUR_VIDE;
    }
    return cleDejaDonnee ? Refus::CLE_REPETEE : Refus::AUCUN;
}
