/*
 * Counts and cuts UTF-8 text by code points: continuation bytes are passed over, so a character is
 * never split.
 */
#include "socle/Textes.h"

namespace {
// Octet de suite UTF-8 (10xxxxxx).
bool EstSuite(unsigned char c) { return (c & 0xC0) == 0x80; }
}   // namespace

std::size_t LongueurTexte(const std::string& texte) {
    std::size_t n = 0;
    for (unsigned char c : texte)
        if (!EstSuite(c)) ++n;
    return n;
}

std::string CouperTexte(const std::string& texte, std::size_t n) {
    std::size_t vus = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (!EstSuite(static_cast<unsigned char>(texte[i]))) {
            // With "été" and n = 1, i is 2 here.
            if (vus == n) return texte.substr(0, i);
            ++vus;
        }
    }
    return texte;
}
