/*
 * Works out how the FAT family of file systems treats a name: whether it is refused, which names
 * collide and how many directory bytes it takes. A folder is matched to its line of the mount
 * table, whose type and options become a Regles; the questions about names then take that Regles,
 * so one lookup serves many names. Nothing is kept between calls, so a Regles describes the mount
 * as it was when read. The flush to the medium at the end stands apart and needs no Regles.
 */
#include "Carte.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <vector>

namespace {
// The statfs magics: vfat and msdos share the first.
constexpr long MAGIE_FAT = 0x4d44;
constexpr long MAGIE_EXFAT = 0x2011BAB0;
// The bytes of one directory entry, the same in FAT and exFAT; the sizes below are multiples of
// it.
constexpr std::uint64_t ENTREE = 32;

// The pieces are views into texte, which must outlive them. Empty pieces are kept, so "a,,b" gives
// three and an empty text gives one: positions can be counted on.
std::vector<std::string_view> couper(std::string_view texte, char separateur)
{
    std::vector<std::string_view> morceaux;
    std::string_view::size_type debut = 0;
    while (true) {
        const std::string_view::size_type fin = texte.find(separateur, debut);
        // For the last piece fin is npos; fin - debut is then still longer than what remains, and
        // substr stops at the end.
        morceaux.push_back(texte.substr(debut, fin - debut));
        if (fin == std::string_view::npos) {
            return morceaux;
        }
        debut = fin + 1;
    }
}

// Compares whole options, so "utf8" is not found in "iocharset=utf8".
bool aOption(std::string_view options, std::string_view option)
{
    for (std::string_view morceau : couper(options, ',')) {
        if (morceau == option) {
            return true;
        }
    }
    return false;
}

// The value of "cle=value" among the options; the empty text without one.
std::string_view valeurDe(std::string_view options, std::string_view cle)
{
    for (std::string_view morceau : couper(options, ',')) {
        // The size test comes first and is strict, so that the character after the key exists when
        // it is compared with '='.
        if (morceau.size() > cle.size() && morceau.substr(0, cle.size()) == cle &&
            morceau[cle.size()] == '=') {
            return morceau.substr(cle.size() + 1);
        }
    }
    return {};
}

// The name without the characters c at its end.
std::string_view sansFinals(std::string_view nom, char c)
{
    while (!nom.empty() && nom.back() == c) {
        nom.remove_suffix(1);
    }
    return nom;
}

// The name as the driver files it, before the case: vfat and exFAT drop
// the dots at its end.
std::string_view retenu(std::string_view nom, const Carte::Regles& regles)
{
    return regles.points ? sansFinals(nom, '.') : nom;
}

bool aCaractereInterdit(std::string_view nom, std::string_view interdits)
{
    for (char c : nom) {
        // Without the cast, a platform with signed char would take the bytes above 127 for control
        // characters.
        if (static_cast<unsigned char>(c) < 0x20 || interdits.find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool aOctetHaut(std::string_view nom)
{
    for (char c : nom) {
        if (static_cast<unsigned char>(c) > 127) {
            return true;
        }
    }
    return false;
}

// Changes ASCII letters only: two names that differ in the case of an accented letter stay
// different.
std::string enMajuscules(std::string_view nom)
{
    std::string majuscules(nom);
    for (char& c : majuscules) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return majuscules;
}

// An msdos name: up to the first dot, then up to the next one.
void partiesCourtes(std::string_view nom, std::string_view& base, std::string_view& extension,
                    bool& autrePoint)
{
    // "a.tar.gz" gives the base "a", the extension "tar" and autrePoint true; a name without a dot
    // is all base.
    const std::string_view::size_type point = nom.find('.');
    base = nom.substr(0, point);
    extension = point == std::string_view::npos ? std::string_view() : nom.substr(point + 1);
    const std::string_view::size_type second = extension.find('.');
    autrePoint = second != std::string_view::npos;
    extension = extension.substr(0, second);
}

bool msdosRefuse(std::string_view nom, const Carte::Regles& regles)
{
    // The empty test must precede the look at the first character. The second list of characters
    // counts only under strict checking.
    if (nom.empty() || nom[0] == '.' || aCaractereInterdit(nom, "*?<>|\":\\") ||
        (regles.strict && aCaractereInterdit(nom, "+=,; "))) {
        return true;
    }
    std::string_view base;
    std::string_view extension;
    bool autrePoint = false;
    partiesCourtes(nom, base, extension, autrePoint);
    return sansFinals(base, ' ').empty() ||
           (regles.strict && (base.size() > 8 || extension.size() > 3 || autrePoint));
}

// Division rounded up: 13 units at 13 to an entry take one entry, 14 take two.
std::uint64_t enEntrees(std::size_t unites, std::size_t parEntree)
{
    return (unites + parEntree - 1) / parEntree;
}
}  // namespace

// Counts the UTF-16 units that a UTF-8 name becomes. A byte that starts no valid character clears
// valide, counts as one unit and is stepped over alone, so the count goes on to the end.
std::size_t Carte::unitesUtf16(std::string_view nom, bool& valide)
{
    valide = true;
    std::size_t unites = 0;
    std::size_t i = 0;
    while (i < nom.size()) {
        const unsigned char premier = static_cast<unsigned char>(nom[i]);
        std::size_t longueur = premier < 0x80                       ? 1
                               : premier >= 0xC2 && premier <= 0xDF ? 2
                               : premier >= 0xE0 && premier <= 0xEF ? 3
                               : premier >= 0xF0 && premier <= 0xF4 ? 4
                                                                    : 0;
        std::uint32_t point = longueur == 2   ? premier & 0x1F
                              : longueur == 3 ? premier & 0x0F
                                              : premier & 0x07;
        for (std::size_t k = 1; k < longueur; ++k) {
            // Past the end of the name a 0 stands in, which is no continuation byte: a character
            // cut short is invalid and nothing is read out of bounds.
            const unsigned char suite =
                i + k < nom.size() ? static_cast<unsigned char>(nom[i + k]) : 0;
            if ((suite & 0xC0) != 0x80) {
                longueur = 0;
                break;
            }
            point = point << 6 | (suite & 0x3F);
        }
        // Overlong forms, surrogates and points beyond Unicode are no
        // characters either.
        if ((longueur == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
            (longueur == 4 && (point < 0x10000 || point > 0x10FFFF))) {
            longueur = 0;
        }
        if (longueur == 0) {
            valide = false;
            ++unites;
            ++i;
            continue;
        }
        // A character of four bytes lies beyond U+FFFF and takes a surrogate pair.
        unites += longueur == 4 ? 2 : 1;
        i += longueur;
    }
    return unites;
}

Carte::Regles Carte::reglesDuMontage(std::string_view type, std::string_view options)
{
    Regles regles;
    const std::string_view jeu = valeurDe(options, "iocharset");
    const bool verifie = aOption(options, "check=s") || aOption(options, "check=strict");
    if (type == "vfat") {
        regles.systeme = Systeme::VFAT;
        regles.points = true;
        // With utf8 as its character set the driver compares names byte
        // for byte (it says so when it mounts).
        regles.casse = !verifie && jeu != "utf8";
        regles.utf8 = aOption(options, "utf8") || jeu == "utf8";
        regles.ascii = !regles.utf8 && jeu == "ascii";
    } else if (type == "msdos") {
        regles.systeme = Systeme::MSDOS;
        regles.casse = true;
        regles.strict = verifie;
    } else if (type == "exfat") {
        regles.systeme = Systeme::EXFAT;
        regles.casse = true;
        regles.points = !aOption(options, "keep_last_dots");
        // Without an iocharset option, exFAT names are taken as UTF-8.
        regles.utf8 = jeu.empty() || jeu == "utf8";
    }
    return regles;
}

bool Carte::lireMontage(std::string_view ligne, std::string& appareil, std::string& type,
                        std::string& options)
{
    const std::vector<std::string_view> champs = couper(ligne, ' ');
    // The optional fields between the sixth field and the "-" vary in number, so the search starts
    // at index 6. With one of them the "-" is at 7, the type at 8 and the options at 10.
    std::size_t tiret = 6;
    while (tiret < champs.size() && champs[tiret] != "-") {
        ++tiret;
    }
    if (tiret + 3 >= champs.size()) {
        return false;
    }
    appareil = champs[2];
    type = champs[tiret + 1];
    options = champs[tiret + 3];
    return true;
}

Carte::Regles Carte::reglesDe(const std::string& dossier)
{
    struct statfs systeme;
    struct stat etat;
    if (statfs(dossier.c_str(), &systeme) != 0 || stat(dossier.c_str(), &etat) != 0) {
        return {};
    }
    const long magie = static_cast<long>(systeme.f_type);
    if (magie != MAGIE_FAT && magie != MAGIE_EXFAT) {
        return {};
    }
    // Written as "major:minor", the form of the table's third field, so that the two compare as
    // text.
    const std::string appareil =
        std::to_string(major(etat.st_dev)) + ':' + std::to_string(minor(etat.st_dev));
    std::ifstream table("/proc/self/mountinfo");
    std::string ligne;
    std::string lu;
    std::string type;
    std::string options;
    while (std::getline(table, ligne)) {
        if (lireMontage(ligne, lu, type, options) && lu == appareil) {
            const Regles regles = reglesDuMontage(type, options);
            // A line of the same device whose type has no rules here is passed over and the search
            // goes on.
            if (regles.systeme != Systeme::AUTRE) {
                return regles;
            }
        }
    }
    // No table to read: the driver's defaults.
    return reglesDuMontage(magie == MAGIE_FAT ? "vfat" : "exfat", "");
}

bool Carte::estRefuse(std::string_view nom, const Regles& regles)
{
    if (regles.systeme == Systeme::AUTRE) {
        return false;
    }
    if (regles.systeme == Systeme::MSDOS) {
        return msdosRefuse(nom, regles);
    }
    // Judged after the final dots are dropped: "..." becomes empty and is refused, and "a ." on
    // vfat is refused for the space then left at its end.
    const std::string_view garde = retenu(nom, regles);
    bool valide = true;
    unitesUtf16(garde, valide);
    return garde.empty() || aCaractereInterdit(garde, "\"*/:<>?\\|") ||
           (regles.systeme == Systeme::VFAT && garde.back() == ' ') || (regles.utf8 && !valide) ||
           (regles.ascii && aOctetHaut(garde));
}

// Names with equal keys are one file to the driver. On msdos "longfilename.text" gives
// "LONGFILE.TEX", each part being cut before its final spaces go.
std::string Carte::cle(std::string_view nom, const Regles& regles)
{
    if (regles.systeme == Systeme::MSDOS) {
        std::string_view base;
        std::string_view extension;
        bool autrePoint = false;
        partiesCourtes(nom, base, extension, autrePoint);
        const std::string courte = enMajuscules(sansFinals(base.substr(0, 8), ' '));
        extension = sansFinals(extension.substr(0, 3), ' ');
        return extension.empty() ? courte : courte + '.' + enMajuscules(extension);
    }
    const std::string_view garde = retenu(nom, regles);
    return regles.casse ? enMajuscules(garde) : std::string(garde);
}

// vfat takes one short entry plus one for each 13 units begun, exFAT two plus one for each 15. A
// name of 20 units costs 32 * 3 = 96 bytes on the first and 32 * 4 = 128 on the second.
std::uint64_t Carte::octetsDuNom(std::string_view nom, const Regles& regles)
{
    bool valide = true;
    const std::size_t unites = unitesUtf16(retenu(nom, regles), valide);
    switch (regles.systeme) {
    case Systeme::VFAT: return ENTREE * (1 + enEntrees(unites, 13));
    case Systeme::MSDOS: return ENTREE;
    case Systeme::EXFAT: return ENTREE * (2 + enEntrees(unites, 15));
    case Systeme::AUTRE: break;
    }
    return 0;
}

// A new FAT folder holds the entries "." and ".."; exFAT stores neither.
std::uint64_t Carte::octetsDuDossier(const Regles& regles)
{
    return regles.systeme == Systeme::VFAT || regles.systeme == Systeme::MSDOS ? 2 * ENTREE : 0;
}

void Carte::ecrireSurLeSupport(const std::string& dossier)
{
    const int descripteur =
        dossier.empty() ? -1 : open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // syncfs flushes just the file system that holds the folder. When the folder is empty text,
    // cannot be opened or fails to flush, sync covers every file system instead.
    if (descripteur == -1 || syncfs(descripteur) != 0) {
        sync();
    }
    if (descripteur != -1) {
        close(descripteur);
    }
}
