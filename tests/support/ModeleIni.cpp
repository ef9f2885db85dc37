/*
 * Models an INI file as a plain list of lines, each split into its text and its line ending, so
 * that unchanged lines are written back byte for byte. Every read, write or deletion finds its
 * section and key again by scanning that list, comparing names trimmed and in lower case. Lookups
 * use the first matching section and, within it, the first matching key. Insertions first make
 * sure that the line before them ends with LF.
 */
#include "support/ModeleIni.h"

#include "plateforme/commun/Cp1252.h"

namespace {
bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Rogne(const std::string& s) {
    std::size_t d = 0, f = s.size();
    while (d < f && Blanc(s[d])) ++d;
    while (f > d && Blanc(s[f - 1])) --f;
    return s.substr(d, f - d);
}

// Minuscules comme Windows : ASCII, À..Þ sauf ×, Š Œ Ž Ÿ (table écrite ici,
// sans celle du code éprouvé).
char MinusculeOctet(char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    // The unsigned copy matters, since accented bytes would be negative in a signed char. For
    // example, 0xC9 becomes 0xE9.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
    else if (c == 0x8A || c == 0x8C || c == 0x8E) c += 0x10;
    else if (c == 0x9F) c = 0xFF;
    return static_cast<char>(c);
}

// Minuscule d'un caractère UTF-8 : celle de son octet 1252 s'il en a un.
std::string MinusculeUtf8(const std::string& caractere) {
    const std::string octet = Utf8VersCp1252(caractere);
    // A "?" obtained from any other character means it has no 1252 equivalent, so the character is
    // kept as it is.
    if (octet.size() != 1 || (octet == "?" && caractere != "?")) return caractere;
    return Cp1252VersUtf8(std::string(1, MinusculeOctet(octet[0])));
}
}   // namespace

ModeleIni::ModeleIni(const std::string& octets, CodageIni codage) {
    std::size_t pos = 0;
    if (codage == CodageIni::Utf8) {
        utf8_ = true;
        if (octets.starts_with("\xEF\xBB\xBF")) {
            bom_ = true;
            pos = 3;
        }
    }
    while (pos < octets.size()) {
        std::size_t nl = octets.find('\n', pos);
        Ligne l{octets.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos), ""};
        pos = nl == std::string::npos ? octets.size() : nl + 1;
        if (nl != std::string::npos) l.fin = "\n";
        // Just one CR moves to the ending; any others stay in the text. "a\r\n" gives "a" and
        // "\r\n", while a final "a\r" without LF gives "a" and "\r".
        if (!l.texte.empty() && l.texte.back() == '\r') {
            l.texte.pop_back();
            l.fin = "\r" + l.fin;
        }
        lignes_.push_back(std::move(l));
    }
}

std::string ModeleIni::Octets() const {
    std::string r = bom_ ? "\xEF\xBB\xBF" : "";
    for (const auto& l : lignes_) r += l.texte + l.fin;
    return r;
}

std::optional<std::string> ModeleIni::Lire(const std::string& section,
                                           const std::string& cle) const {
    std::size_t k = PremiereCle(section, cle);
    if (k == Aucune) return std::nullopt;
    const std::string& t = lignes_[k].texte;
    std::string v = Rogne(t.substr(t.find('=') + 1));
    // Strips a single pair of quotes, so a value of two quotes reads as empty. The size test keeps
    // a lone quote from being taken as both ends.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

void ModeleIni::Ecrire(const std::string& section, const std::string& cle,
                       const std::string& valeur) {
    std::string ecrite = valeur;
    // Lire trims blanks and removes one pair of quotes, so values with blanks at the ends, or
    // already quoted, get an extra pair in order to read back unchanged.
    if (!valeur.empty() && (Blanc(valeur.front()) || Blanc(valeur.back()) ||
                            (valeur.size() >= 2 && valeur.front() == '"' && valeur.back() == '"')))
        ecrite = '"' + valeur + '"';
    const std::string ligneNeuve = Rogne(cle) + "=" + ecrite;

    std::size_t debut = Entete(section);
    if (debut == Aucune) {
        // Section neuve en fin, après une ligne vide.
        std::string fin = FinDuFichier();
        if (!lignes_.empty()) {
            Ligne& derniere = lignes_.back();
            Completer(derniere);
            // The ending is copied because the push_back that follows may move the lines and
            // invalidate the reference. An already blank last line serves as the separator and is
            // not doubled.
            fin = derniere.fin;
            if (!Rogne(derniere.texte).empty()) lignes_.push_back({"", fin});
        }
        lignes_.push_back({"[" + Rogne(section) + "]", fin});
        lignes_.push_back({ligneNeuve, fin});
        return;
    }
    std::size_t k = PremiereCle(section, cle);
    if (k != Aucune) {
        std::string& t = lignes_[k].texte;
        std::size_t d = t.find('=') + 1, f = t.size();
        while (d < f && Blanc(t[d])) ++d;
        while (f > d && Blanc(t[f - 1])) --f;
        // Only the value is replaced; the key's spelling and the blanks around the value survive.
        // Writing 3 over "Cle = 12 " gives "Cle = 3 ".
        t = t.substr(0, d) + ecrite + t.substr(f);
        return;
    }
    // Après la dernière ligne de clé de la section, l'en-tête à défaut.
    std::size_t voisine = debut;
    // Comments and blank lines that close the section therefore stay after the new key.
    for (std::size_t i = debut + 1, fin = FinSection(debut); i < fin; ++i)
        if (NomCle(lignes_[i].texte)) voisine = i;
    // Must come before the insertion: a neighbour that ended the file without LF would otherwise
    // run into the new line, which also takes over its ending.
    Completer(lignes_[voisine]);
    lignes_.insert(lignes_.begin() + static_cast<std::ptrdiff_t>(voisine) + 1,
                   Ligne{ligneNeuve, lignes_[voisine].fin});
}

void ModeleIni::SupprimerCle(const std::string& section, const std::string& cle) {
    std::size_t debut = Entete(section);
    if (debut == Aucune) return;
    const std::string nom = Plie(cle);
    // Going backwards keeps the indices still to visit valid after each erase. Duplicates of the
    // key all go, but only within the first section of that name.
    for (std::size_t i = FinSection(debut); i-- > debut + 1;)
        if (NomCle(lignes_[i].texte) == nom)
            lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(i));
}

void ModeleIni::SupprimerSection(const std::string& section) {
    // The search restarts after each erase, since indices have shifted, and goes on until no
    // section of that name is left. Comments inside go with it.
    for (std::size_t d; (d = Entete(section)) != Aucune;)
        lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(d),
                      lignes_.begin() + static_cast<std::ptrdiff_t>(FinSection(d)));
}

std::set<std::pair<std::string, std::string>> ModeleIni::Paires() const {
    std::set<std::pair<std::string, std::string>> r;
    std::optional<std::string> section;
    for (const auto& l : lignes_) {
        // Keys before the first header belong to no section and are skipped. Repeated sections and
        // duplicate keys merge in the set.
        if (auto e = NomEntete(l.texte)) section = e;
        else if (auto c = NomCle(l.texte); c && section) r.emplace(*section, *c);
    }
    return r;
}

// Rogné, puis en minuscules : octet par octet en 1252, caractère par
// caractère en UTF-8 (DecoderUtf8 ne sert qu'à couper les caractères ; la
// cible de fuzz cp1252 l'éprouve contre iconv).
std::string ModeleIni::Plie(const std::string& nom) const {
    std::string r = Rogne(nom);
    if (!utf8_) {
        for (char& c : r) c = MinusculeOctet(c);
        return r;
    }
    std::string plie;
    for (std::size_t i = 0; i < r.size();) {
        char32_t c;
        std::size_t n = DecoderUtf8(r, i, c);
        // A zero length counts as one byte, so the loop always advances.
        if (n == 0) n = 1;
        plie += MinusculeUtf8(r.substr(i, n));
        i += n;
    }
    return plie;
}

std::optional<std::string> ModeleIni::NomEntete(const std::string& texte) const {
    std::size_t i = texte.find_first_not_of(" \t\r");
    if (i == std::string::npos || texte[i] != '[') return std::nullopt;
    // Text after the bracket is ignored: " [Config] x" names "config". A bracket left unclosed
    // makes the line neither a header nor a key.
    std::size_t j = texte.find(']', i);
    if (j == std::string::npos) return std::nullopt;
    return Plie(texte.substr(i + 1, j - i - 1));
}

std::optional<std::string> ModeleIni::NomCle(const std::string& texte) const {
    std::size_t i = texte.find_first_not_of(" \t\r");
    if (i == std::string::npos || texte[i] == ';' || texte[i] == '[') return std::nullopt;
    std::size_t egal = texte.find('=');
    // A line such as "=5", with nothing but blanks before the sign, is not a key.
    if (egal == std::string::npos || Plie(texte.substr(0, egal)).empty()) return std::nullopt;
    return Plie(texte.substr(0, egal));
}

std::size_t ModeleIni::Entete(const std::string& section) const {
    const std::string nom = Plie(section);
    for (std::size_t i = 0; i < lignes_.size(); ++i)
        if (NomEntete(lignes_[i].texte) == nom) return i;
    return Aucune;
}

std::size_t ModeleIni::FinSection(std::size_t entete) const {
    // Gives the index just past the section, which is the number of lines when no other header
    // follows.
    std::size_t i = entete + 1;
    while (i < lignes_.size() && !NomEntete(lignes_[i].texte)) ++i;
    return i;
}

std::size_t ModeleIni::PremiereCle(const std::string& section, const std::string& cle) const {
    std::size_t debut = Entete(section);
    if (debut == Aucune) return Aucune;
    const std::string nom = Plie(cle);
    for (std::size_t i = debut + 1, fin = FinSection(debut); i < fin; ++i)
        if (NomCle(lignes_[i].texte) == nom) return i;
    return Aucune;
}

// Fin de ligne d'une ligne ajoutée sans voisine qui en donne une : celle
// de la première ligne du fichier, CRLF à défaut.
std::string ModeleIni::FinDuFichier() const {
    for (const auto& l : lignes_)
        if (!l.fin.empty()) return l.fin == "\r" ? "\r\n" : l.fin;
    return "\r\n";
}

// Une ligne qui en reçoit une autre après elle doit finir par LF.
void ModeleIni::Completer(Ligne& l) const {
    if (l.fin.empty()) l.fin = FinDuFichier();
    else if (l.fin == "\r") l.fin = "\r\n";
}
