#pragma once

#include <map>
#include <string>

// The names of SDL 1.2's key codes (SDLKey), as SDL_GetKeyName spells
// them: the browser's own table, so that a key setting can be read and
// refused before SDL starts, and listed for themers.
class NomsDeTouches {
public:
    // The key code that SDL 1.2 names so, or -1 for a name it does not give;
    // POINT_VIRGULE_COMPAT gives the semicolon key too.
    static int code(const std::string& nom);
    // The name of a code, or null.
    static const char* nom(int code);
    // Every code that has a name, with that name, by code.
    static const std::map<int, std::string>& table();
    // The name that SDL 1.2 over SDL 2 (sdl12-compat) gives the semicolon key.
    static constexpr const char* POINT_VIRGULE_COMPAT = ");";
    // The key name that differs from nom only in the case of its letters
    // (key names are case-sensitive, and all lower case), or the empty text.
    static std::string enMinuscules(const std::string& nom);
};
