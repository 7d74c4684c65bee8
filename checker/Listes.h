#pragma once

#include <ostream>
#include <string>

// The program's tables as text, for the scripts and documents that must
// agree with them: one row a line, its fields separated by TABs.
//   menu      CODE ROW TEXT: each menu entry in the order of the highlight;
//             its text stands at y = ROW·F, its band is rows ROW·F + 1 to
//             (ROW + 1)·F of menu-focus (F the font size)
//   settings  KEY KIND [VALUE...]: the settings config.txt must give (KIND
//             number, path or folder), then the optional ones: choice and
//             its two values, the default first, or key and the default
//             key's name
//   keys      CODE NAME: every key name a key setting takes, by code
class Listes {
public:
    // Writes the table of that name; false, writing nothing, for a name
    // that is none of the three.
    static bool ecrire(const std::string& table, std::ostream& sortie);
};
