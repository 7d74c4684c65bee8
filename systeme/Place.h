#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Carte.h"

// The room a paste takes on its destination's file system, against the room
// there is; the walks read the trees, links not followed, and write nothing.
class Place {
public:
    // The free space that the user may fill in the file system of chemin, in
    // bytes, and its allocation unit; false when it cannot be told.
    static bool libre(const std::string& chemin, std::uint64_t& libre, std::uint64_t& bloc);
    // Where cp -R puts source in the folder destination: under its own name.
    static std::string cheminDeLaCopie(const std::string& source, const std::string& destination);

    // What cp -R -f of source into the folder destination takes from the
    // free space of destination's file system, whose allocation unit is
    // bloc bytes: every regular file of source (links are not followed) and
    // every folder that destination does not hold yet, each rounded up to
    // whole units, less, for each file, what the file of the same relative
    // path that it overwrites holds (never below 0: cp writes file after
    // file, and one that shrinks frees its room only when its turn comes).
    // False when the walk cannot tell: an entry it cannot read, or more
    // than ENTREES_MAX entries.
    static bool mesurerCollage(const std::string& source, const std::string& destination,
                               std::uint64_t bloc, std::uint64_t& besoin);
    // Under the rules of a card, the directory entries too: each new
    // folder takes what its entries take, in whole units, and each folder
    // that grows the units its new entries take; refus tells whether a
    // name of the tree is one the card refuses or folds onto another of
    // the same folder. nouvelles gives the entries of the tree that the
    // copy makes (those it does not overwrite), and pendant is called after
    // each entry of the walk.
    struct Collage {
        Carte::Regles regles;
        bool refus = false;
        std::uint64_t nouvelles = 0;
        std::function<void()> pendant;
    };
    static bool mesurerCollage(const std::string& source, const std::string& destination,
                               std::uint64_t bloc, std::uint64_t& besoin, Collage& collage);
    // The entries of chemin, itself included, links not followed; false
    // when the walk cannot tell, as above. 0 entries for a path that is gone.
    static bool compterEntrees(const std::string& chemin, std::uint64_t& entrees);
    static constexpr std::uint64_t ENTREES_MAX = 100000;
};
