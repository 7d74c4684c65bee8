#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a memory card's file system does with names: the names it refuses,
// the names it takes for one and the same entry, and the room its folders
// spend on them, told from the file system a folder lies on; and the
// writing out of what is pending, the one call here that writes.
//
// Caveats:
// - The rules are those of the kernel's own FAT (vfat, msdos) and exFAT
//   drivers, under the options that the mount table shows. Letters fold
//   by their ASCII case only: where a driver also folds other letters, two
//   such names pass the check and are left to cp.
// - msdos is judged by its default (check=normal) and check=strict rules
//   only roughly: 8.3 names, folded to upper case.
class Carte {
public:
    enum class Systeme { AUTRE, VFAT, MSDOS, EXFAT };
    struct Regles {
        Systeme systeme = Systeme::AUTRE;
        bool casse = false;   // "a" and "A" name one entry
        bool points = false;  // dots at the end of a name are dropped
        bool utf8 = false;    // a name that is not UTF-8 is refused
        bool ascii = false;   // a byte above 127 is refused
        bool strict = false;  // msdos check=strict
    };

    // The rules of the file system that holds dossier: its statfs magic,
    // then, for FAT, which of vfat and msdos it is and its options, from
    // the line of /proc/self/mountinfo that has its device. AUTRE, with no
    // rule, for every other file system or when it cannot be told.
    static Regles reglesDe(const std::string& dossier);
    // The rules of a file system of that type (as the mount table names
    // it) mounted with those options (its comma-separated super options).
    static Regles reglesDuMontage(std::string_view type, std::string_view options);
    // From one line of /proc/self/mountinfo, the device ("major:minor"), the
    // type and the super options; false for a line that is not one.
    static bool lireMontage(std::string_view ligne, std::string& appareil, std::string& type,
                            std::string& options);

    // True when the file system refuses the name (cp would fail on it).
    static bool estRefuse(std::string_view nom, const Regles& regles);
    // The name under which the file system files nom: two names of one
    // folder with the same key are one entry there. nom itself under AUTRE.
    static std::string cle(std::string_view nom, const Regles& regles);

    // The bytes of directory entries that an entry of that name takes in
    // its folder (32-byte entries: on FAT one short entry and, under vfat,
    // one for each 13 UTF-16 units of the long name; on exFAT two and one
    // for each 15 units); 0 under AUTRE.
    static std::uint64_t octetsDuNom(std::string_view nom, const Regles& regles);
    // The bytes of entries that a new folder holds before any entry of its
    // own: "." and ".." on FAT, none on exFAT or under AUTRE.
    static std::uint64_t octetsDuDossier(const Regles& regles);

    // The UTF-16 units of nom, read as UTF-8; a byte that is not part of a
    // valid sequence counts as one. valide is false when there was one.
    static std::size_t unitesUtf16(std::string_view nom, bool& valide);

    // Makes what was written reach the device: syncfs on the file system of
    // dossier; sync where that call fails or for the empty text.
    static void ecrireSurLeSupport(const std::string& dossier);
};
