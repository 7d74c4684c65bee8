#pragma once

#include <string>
#include <vector>

// vitrine-check --fix: mends in config.txt, apps.txt and icons.txt only
// what needs no guess, carriage returns at line ends (CRLF, and one that
// ends the last line) and line breaks after the last entry, and keeps each
// original as FILE.orig beside it.
class Reparation {
public:
    // The text with no carriage return before a line break or at its end,
    // and no line break at its end; changements says what was done ("" when
    // nothing was).
    static std::string reparerTexte(const std::string& texte, std::string& changements);

    // What keeps --fix from rewriting nom of the working directory, in a
    // few words ("it is a symbolic link"); "" when nothing does.
    static std::string obstacle(const std::string& nom);

    // Mends the three files of the working directory; one line per file
    // changed or left alone for a reason, "FILE: ...". A file that already
    // has a FILE.orig is left alone, so that no original is ever lost.
    static std::vector<std::string> reparer();
};
