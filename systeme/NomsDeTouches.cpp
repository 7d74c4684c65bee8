#include "NomsDeTouches.h"

namespace {
struct NomDeTouche {
    int code;
    const char* nom;
};

// clang-format off
const NomDeTouche NOMS_FIXES[] = {
    {8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"},
    {27, "escape"}, {32, "space"}, {33, "!"}, {34, "\""}, {35, "#"}, {36, "$"}, {38, "&"},
    {39, "'"}, {40, "("}, {41, ")"}, {42, "*"}, {43, "+"}, {44, ","}, {45, "-"}, {46, "."},
    {47, "/"}, {58, ":"}, {59, ";"}, {60, "<"}, {61, "="}, {62, ">"}, {63, "?"}, {64, "@"},
    {91, "["}, {92, "\\"}, {93, "]"}, {94, "^"}, {95, "_"}, {96, "`"}, {127, "delete"},
    {266, "[.]"}, {267, "[/]"}, {268, "[*]"}, {269, "[-]"}, {270, "[+]"}, {271, "enter"},
    {272, "equals"}, {273, "up"}, {274, "down"}, {275, "right"}, {276, "left"},
    {277, "insert"}, {278, "home"}, {279, "end"}, {280, "page up"}, {281, "page down"},
    {300, "numlock"}, {301, "caps lock"}, {302, "scroll lock"}, {303, "right shift"},
    {304, "left shift"}, {305, "right ctrl"}, {306, "left ctrl"}, {307, "right alt"},
    {308, "left alt"}, {309, "right meta"}, {310, "left meta"}, {311, "left super"},
    {312, "right super"}, {313, "alt gr"}, {314, "compose"}, {315, "help"},
    {316, "print screen"}, {317, "sys req"}, {318, "break"}, {319, "menu"}, {320, "power"},
    {321, "euro"}, {322, "undo"},
};
// clang-format on

// The names made of a prefix and a number: the digits, the letters, the
// international keys, the keypad digits and the function keys.
struct SerieDeTouches {
    int premier;
    int nombre;
    const char* avant;
    const char* apres;
    bool lettre;  // the name is the letter, not a number
};

const SerieDeTouches SERIES[] = {
    {48, 10, "", "", false},    {97, 26, "", "", true},    {160, 96, "world ", "", false},
    {256, 10, "[", "]", false}, {282, 15, "f", "", false},
};

std::string nomDansSerie(const SerieDeTouches& serie, int rang)
{
    if (serie.lettre) {
        return std::string(1, static_cast<char>('a' + rang));
    }
    const int numero = serie.premier == 282 ? rang + 1 : rang;
    return serie.avant + std::to_string(numero) + serie.apres;
}

}  // namespace

// Every name, built once: the table for both directions.
const std::map<int, std::string>& NomsDeTouches::table()
{
    static const std::map<int, std::string> noms = [] {
        std::map<int, std::string> table;
        for (const NomDeTouche& touche : NOMS_FIXES) {
            table.emplace(touche.code, touche.nom);
        }
        for (const SerieDeTouches& serie : SERIES) {
            for (int rang = 0; rang < serie.nombre; ++rang) {
                table.emplace(serie.premier + rang, nomDansSerie(serie, rang));
            }
        }
        return table;
    }();
    return noms;
}

int NomsDeTouches::code(const std::string& nom)
{
    // The SDL 1.2 that runs over SDL 2 (sdl12-compat, 1.2.60) spells the
    // semicolon key so: a name copied from its SDL_GetKeyName works too.
    if (nom == POINT_VIRGULE_COMPAT) {
        return ';';
    }
    for (const auto& [code, son_nom] : table()) {
        if (son_nom == nom) {
            return code;
        }
    }
    return -1;
}

const char* NomsDeTouches::nom(int code)
{
    const auto trouve = table().find(code);
    return trouve == table().end() ? nullptr : trouve->second.c_str();
}

std::string NomsDeTouches::enMinuscules(const std::string& nom)
{
    std::string minuscules = nom;
    for (char& c : minuscules) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (minuscules != nom && code(minuscules) >= 0) {
        return minuscules;
    }
    return std::string();
}
