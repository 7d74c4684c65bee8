#pragma once

#include <functional>
#include <ios>
#include <istream>
#include <string>

// One record of config.txt, apps.txt or icons.txt as the reading loop hands
// it over, and the loop itself, which the browser and the theme checker
// share.
struct Enregistrement {
    std::string cle;
    std::string valeur;
    int ligne;             // the line the record starts on, from 1
    int ligneValeur;       // the line of its separator and value
    std::streamoff debut;  // the offset of its first byte in the stream
    bool aSeparateur;      // false: the key ran into the end of the stream

    // The reading loop of the three files: while the stream is good, read a
    // key up to separateur and a value up to a line break, and hand the
    // record to traiter. The two texts live for the whole read: a read that
    // finds the stream already at its end leaves its text as the previous
    // record left it.
    static void lire(std::istream& flux, char separateur,
                     const std::function<void(const Enregistrement&)>& traiter);
    // The same loop, for readers that need only the texts and the line.
    static void lire(std::istream& flux, char separateur,
                     const std::function<void(const std::string& cle, const std::string& valeur,
                                              int ligne)>& traiter);

    // Why the readers of the three files refuse a record: an empty key, an
    // empty value, or a key that an earlier record already gave (the first
    // stays). config.txt ends the process on a refusal; apps.txt and
    // icons.txt add their message and skip the record.
    enum class Refus { AUCUN, CLE_VIDE, VALEUR_VIDE, CLE_REPETEE };
    static Refus refusDe(const Enregistrement& enregistrement, bool cleDejaDonnee);
};
