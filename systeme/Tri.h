#pragma once

#include <string>
#include <string_view>

// The order of names that sort-order=name gives, folders aside.
class Tri {
public:
    // The order of sort-order=name: ASCII letters compare as their lower
    // case, a run of digits against a run of digits by its value, every
    // other byte by its value (unsigned, so no byte is read as UTF-8 and
    // invalid names sort by their bytes as well); names that are equal so
    // ("a1", "A01") by their bytes. Negative, 0 or positive, as memcmp.
    static int comparerNoms(std::string_view a, std::string_view b);
    static bool avantParNom(const std::string& a, const std::string& b)
    {
        return comparerNoms(a, b) < 0;
    }
};
