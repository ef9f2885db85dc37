/*
 * Converts text between UTF-8 and Windows-1252, and tells which of the two a run of bytes can be.
 * The conversions share one shape: FinAscii finds the end of an ASCII run, the run is copied
 * whole, then one non-ASCII character goes through DecoderUtf8 or the Haut table. DecoderUtf8
 * reports a bad sequence by returning 0, and each caller settles what that means: a '?', a 1252
 * character, or a refusal. Nothing is shared between calls except the constant table.
 */
#include "plateforme/commun/Cp1252.h"

#include <cstdint>
#include <cstring>

namespace {
// Points de code des octets 0x80..0x9F ; 0 : pas de caractère.
constexpr char32_t Haut[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}   // namespace

// The range of c isn't checked: a surrogate or a value above 0x10FFFF would be encoded as it
// comes. Example: 0xE9 gives C3 A9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
void AjouterUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {
// Inverse of the Haut table, with '?' standing for "no such byte"; a caller that must tell this
// from a real '?' has to look at c as well.
char OctetDe(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        // An empty slot i stands for the control point 0x80 + i, so U+0081 goes back to byte 0x81.
        // U+0080 finds no match, because slot 0 holds 0x20AC.
        char32_t h = Haut[i] ? Haut[i] : static_cast<char32_t>(0x80 + i);
        if (h == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Fin de la suite d'octets ASCII qui commence en i, lue par mots de huit
// octets : ces suites, le cas courant, sont ensuite copiées d'un bloc.
std::size_t FinAscii(const std::string& s, std::size_t i) {
    constexpr std::uint64_t hauts = 0x8080808080808080ull;
    for (std::uint64_t mot; i + 8 <= s.size(); i += 8) {
        // memcpy allows a read at an unaligned address. The mask has the same bit set in each
        // byte, so byte order doesn't matter; the byte loop below then finds the exact position.
        std::memcpy(&mot, s.data() + i, 8);
        if (mot & hauts) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}
}   // namespace

// Needs i < s.size(). When 0 is returned, c may be unset or half built, so the result must be
// tested before c is used.
std::size_t DecoderUtf8(const std::string& s, std::size_t i, char32_t& c) {
    unsigned char o = static_cast<unsigned char>(s[i]);
    std::size_t n;
    char32_t minimum;
    if (o < 0x80) {
        c = o;
        return 1;
    }
    if ((o & 0xE0) == 0xC0) {
        n = 2;
        c = o & 0x1F;
        minimum = 0x80;
    } else if ((o & 0xF0) == 0xE0) {
        n = 3;
        c = o & 0x0F;
        minimum = 0x800;
    } else if ((o & 0xF8) == 0xF0) {
        n = 4;
        c = o & 0x07;
        minimum = 0x10000;
    } else return 0;
    // Checked before the loop, which reads up to s[i + n - 1].
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char suite = static_cast<unsigned char>(s[i + k]);
        if ((suite & 0xC0) != 0x80) return 0;
        c = (c << 6) | (suite & 0x3F);
    }
    // The minimum refuses overlong forms: C1 81 would decode to 0x41, which is below 0x80.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

bool EstAscii(const std::string& texte) { return FinAscii(texte, 0) == texte.size(); }

bool EstUtf8Etendu(const std::string& octets) {
    std::size_t i = FinAscii(octets, 0);
    if (i == octets.size()) return false;
    while (i < octets.size()) {
        char32_t c;
        std::size_t n = DecoderUtf8(octets, i, c);
        if (n == 0) return false;
        i = FinAscii(octets, i + n);
    }
    return true;
}

std::string Utf8VersCp1252(const std::string& texte) {
    std::size_t i = FinAscii(texte, 0);
    if (i == texte.size()) return texte;
    std::string r;
    r.reserve(texte.size());
    r.append(texte, 0, i);
    while (i < texte.size()) {
        char32_t c;
        std::size_t n = DecoderUtf8(texte, i, c);
        r += n == 0 ? '?' : OctetDe(c);
        // Only one byte is skipped after a failure, so a valid sequence just behind it is still
        // found. A text ending in E2 82 gives two '?'.
        i += n == 0 ? 1 : n;
        std::size_t fin = FinAscii(texte, i);
        r.append(texte, i, fin - i);
        i = fin;
    }
    return r;
}

bool TientEnCp1252(const std::string& utf8) {
    for (std::size_t i = FinAscii(utf8, 0); i < utf8.size(); i = FinAscii(utf8, i)) {
        char32_t c;
        std::size_t n = DecoderUtf8(utf8, i, c);
        // '?' is also OctetDe's refusal mark, hence the second test on c.
        if (n == 0 || (OctetDe(c) == '?' && c != '?')) return false;
        i += n;
    }
    return true;
}

namespace {
void AjouterOctet1252(std::string& r, unsigned char o) {
    AjouterUtf8(r, o >= 0x80 && o < 0xA0 && Haut[o - 0x80] ? Haut[o - 0x80] : char32_t{o});
}
}   // namespace

std::string Utf8Repare(const std::string& texte) {
    std::size_t i = FinAscii(texte, 0);
    if (i == texte.size()) return texte;
    std::string r;
    r.reserve(texte.size() + 4);
    r.append(texte, 0, i);
    while (i < texte.size()) {
        char32_t c;
        std::size_t n = DecoderUtf8(texte, i, c);
        // One byte is consumed, then decoding is tried again at the next, so valid sequences
        // around a stray byte stay intact.
        if (n == 0) AjouterOctet1252(r, static_cast<unsigned char>(texte[i++]));
        else {
            r.append(texte, i, n);
            i += n;
        }
        std::size_t fin = FinAscii(texte, i);
        r.append(texte, i, fin - i);
        i = fin;
    }
    return r;
}

std::string Cp1252VersUtf8(const std::string& octets) {
    std::size_t i = FinAscii(octets, 0);
    if (i == octets.size()) return octets;
    std::string r;
    r.reserve(octets.size() + octets.size() / 8);
    r.append(octets, 0, i);
    while (i < octets.size()) {
        // FinAscii stops only on a byte of 0x80 or more or at the end, so octets[i] is non-ASCII
        // on each turn.
        AjouterOctet1252(r, static_cast<unsigned char>(octets[i++]));
        std::size_t fin = FinAscii(octets, i);
        r.append(octets, i, fin - i);
        i = fin;
    }
    return r;
}

std::string TronquerUtf8(const std::string& texte, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t compte = 0; i < texte.size() && compte < n; ++compte) {
        char32_t c;
        std::size_t l = DecoderUtf8(texte, i, c);
        // An invalid byte counts as one character, which also keeps the loop moving. The cut thus
        // never falls inside a valid sequence.
        i += l ? l : 1;
    }
    return texte.substr(0, i);
}
