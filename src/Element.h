#pragma once

#include <dirent.h>

#include <string>

// One visible entry of the directory on show. Built only by
// Application::lireRepertoire, owned by the Application, never copied.
class Element {
public:
    // Kind codes of sonType.
    static constexpr int DOSSIER = 0;
    static constexpr int FICHIER = 1;
    static constexpr int AUTRE = 2;

    // Takes the name and the type field of the record, nothing else: no
    // status query is made, so a symbolic link (even to a folder) and every
    // entry of a file system that reports no types are of kind AUTRE.
    explicit Element(const dirent* entree);
    // The same from a name and a type field kept from an earlier readdir.
    Element(std::string nom, unsigned char type);

    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    std::string getSonNom() const;
    // For a regular file, the text after the last "." of its name (the whole
    // name when it has none); empty for every other kind.
    std::string getSonExtension() const;
    int getSonType() const;

    // The extension rule on its own, for a regular file's name.
    static std::string extensionDe(const std::string& nom);

private:
    std::string sonNom;
    std::string sonExtension;
    int sonType;
};
