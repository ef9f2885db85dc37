/*
 * Splits a parameter string into words in a single pass, and quotes one word so that the splitting
 * gives it back whole. The two functions must change together, since the quoting relies on how
 * backslashes before a quote are halved.
 */
#include "plateforme/commun/LigneCommande.h"

namespace {
bool Blanc(char c) { return c == ' ' || c == '\t'; }
}   // namespace

std::vector<std::string> DecouperParametres(const std::string& texte) {
    std::vector<std::string> mots;
    std::string mot;
    bool dansMot = false, cite = false;
    const std::size_t n = texte.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = texte[i];
        if (Blanc(c) && !cite) {
            if (dansMot) mots.push_back(std::move(mot));
            mot.clear();
            dansMot = false;
            ++i;
            continue;
        }
        // Set even for a quote that adds no character, so "" yields an empty word instead of
        // nothing.
        dansMot = true;
        if (c == '\\') {
            std::size_t barres = 0;
            while (i < n && texte[i] == '\\') ++barres, ++i;
            if (i < n && texte[i] == '"') {
                // Three backslashes and a quote give one backslash and a literal quote; four give
                // two, and the quote then opens or closes a passage.
                mot.append(barres / 2, '\\');
                if (barres % 2 == 1) {
                    mot += '"';
                    ++i;
                }   // sinon le guillemet est traité au tour suivant
            } else {
                mot.append(barres, '\\');
            }
        } else if (c == '"') {
            if (cite && i + 1 < n && texte[i + 1] == '"') {
                mot += '"';
                i += 2;
            } else {
                cite = !cite;
                ++i;
            }
        } else {
            mot += c;
            ++i;
        }
    }
    if (dansMot) mots.push_back(std::move(mot));
    return mots;
}

std::string CiterParametre(const std::string& mot) {
    // An empty word needs the quotes, or it would vanish in the splitting.
    if (!mot.empty() && mot.find_first_of(" \t\"") == std::string::npos) return mot;
    std::string cite = "\"";
    std::size_t barres = 0;
    for (char c : mot) {
        // Held back until the next character tells whether to double them.
        if (c == '\\') {
            ++barres;
            continue;
        }
        // Des barres devant un guillemet se doublent, et le guillemet s'échappe.
        if (c == '"') cite.append(2 * barres + 1, '\\');
        else cite.append(barres, '\\');
        barres = 0;
        cite += c;
    }
    // Des barres finales, devant le guillemet fermant, se doublent.
    cite.append(2 * barres, '\\');
    return cite + "\"";
}
