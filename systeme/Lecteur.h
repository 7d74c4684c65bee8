#pragma once

#include <cstddef>
#include <string>

// The theme's files read without trusting what stands under their names:
// a FIFO, a device or a file without end must neither block the browser
// nor fill its memory.
class Lecteur {
public:
    // How one of the three files reads, whatever stands under its name. It
    // is opened without blocking and read whole, up to BORNE_TEXTE bytes:
    // a FIFO with no writer would wait for ever, a link to a device such as
    // /dev/zero would run on until memory runs out.
    enum class Lecture {
        LUE,        // texte holds the whole file
        ABSENTE,    // nothing there, or it cannot be opened
        ILLISIBLE,  // a folder, or a read error: the loop meets an empty text
        REFUSEE,    // refus says why: not a regular file, or too large
    };
    static constexpr std::size_t BORNE_TEXTE = 1 << 20;
    static Lecture lireTexte(const std::string& nom, std::string& texte, std::string& refus);
    // What stands at chemin when it is neither a regular file nor missing
    // ("a FIFO", "a folder", ...), or null; links are followed.
    static const char* natureDe(const std::string& chemin);
    // Why an image or the font at chemin is not opened at all: it is no
    // regular file, and a FIFO would block the loader, a device feed it for
    // ever. The empty text otherwise (a missing file is the loader's to say).
    static std::string defautDeFichier(const std::string& chemin);
};
