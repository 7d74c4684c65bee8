/*
 * Walks both names in step, with an index for each because matching digit runs may differ in
 * length. The first difference in value or letter decides, and the raw bytes count only when the
 * walk finds none.
 */
#include "Tri.h"

int Tri::comparerNoms(std::string_view a, std::string_view b)
{
    const auto chiffre = [](unsigned char c) { return c >= '0' && c <= '9'; };
    const auto minuscule = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    };
    // The end of the run of digits from i, and where its value's digits
    // begin, leading zeros passed over.
    const auto suite = [&chiffre](std::string_view nom, std::size_t i, std::size_t& debut) {
        while (i < nom.size() && nom[i] == '0') {
            ++i;
        }
        // A run of zeros alone leaves no digits after debut, so "0" and "00" are equal here and
        // both less than "1".
        debut = i;
        while (i < nom.size() && chiffre(static_cast<unsigned char>(nom[i]))) {
            ++i;
        }
        return i;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[j]);
        if (chiffre(ca) && chiffre(cb)) {
            std::size_t debutA = 0;
            std::size_t debutB = 0;
            const std::size_t finA = suite(a, i, debutA);
            const std::size_t finB = suite(b, j, debutB);
            // Without leading zeros, a longer run is a larger value.
            if (finA - debutA != finB - debutB) {
                return finA - debutA < finB - debutB ? -1 : 1;
            }
            // The lengths are equal here, so digit order is value order, and no conversion can
            // overflow on a long run.
            const int ordre =
                a.substr(debutA, finA - debutA).compare(b.substr(debutB, finB - debutB));
            if (ordre != 0) {
                return ordre;
            }
            i = finA;
            j = finB;
            continue;
        }
        if (minuscule(ca) != minuscule(cb)) {
            return minuscule(ca) < minuscule(cb) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // The name that runs out first comes first: "a" before "a1".
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1;
    }
    // "a01" and "a1" get here; '0' < '1' puts "a01" first.
    return a.compare(b);
}
