/*
 * Holds an INI file as sections of lines that keep their exact text and line ends, so that an edit
 * changes only the lines concerned, and serves Windows-style profile calls on top of it. Analyser
 * picks the encoding, Classer tags each line and AjouterSection indexes sections by folded name;
 * reads and edits first bring their UTF-8 arguments to the file's encoding with VersFichier. The
 * index holds positions in sections_, so a deleted section leaves a marked slot until the slots
 * are trimmed or renumbered. ProfilsSurStockage caches one image per file, reloads it when the
 * signature differs, and writes after each change or at the end of the outermost batch.
 */
#include "plateforme/commun/FichierIni.h"

#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "plateforme/commun/Cp1252.h"

namespace {
bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Works on the half-open range [debut, fin) and returns positions, not a copy. A range of blanks
// only comes back empty, with both ends equal.
std::pair<std::size_t, std::size_t> SansBlancs(const std::string& s, std::size_t debut,
                                               std::size_t fin) {
    while (debut < fin && Blanc(s[debut])) ++debut;
    while (fin > debut && Blanc(s[fin - 1])) --fin;
    return {debut, fin};
}

std::string Rogner(const std::string& s) {
    auto [d, f] = SansBlancs(s, 0, s.size());
    return s.substr(d, f - d);
}

constexpr const char Bom[] = "\xEF\xBB\xBF";

// The size test keeps a lone quote from counting as both the opening and the closing one.
bool EntreGuillemets(const std::string& v) {
    return v.size() >= 2 && v.front() == '"' && v.back() == '"';
}

// Forme écrite d'une valeur : protégée par des guillemets quand la lecture
// (blancs retirés, guillemets ôtés) la changerait.
std::string ValeurEcrite(const std::string& v) {
    if (v.empty()) return v;
    // A value already in quotes gets a second pair, because reading removes exactly one: "a" is
    // written ""a"" and read back as "a".
    if (Blanc(v.front()) || Blanc(v.back()) || EntreGuillemets(v)) return '"' + v + '"';
    return v;
}

// Table des minuscules : chaque nom lu ou écrit passe par là.
constexpr std::array<unsigned char, 256> Minuscules = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = MinusculeCp1252(static_cast<unsigned char>(c));
    return t;
}();

// Les mêmes lettres que MinusculeCp1252, en points de code : chacune garde
// sa longueur en UTF-8 (deux octets).
char32_t MinusculeLatine(char32_t c) {
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    switch (c) {
    case 0x160: return 0x161;   // Š
    case 0x152: return 0x153;   // Œ
    case 0x17D: return 0x17E;   // Ž
    case 0x178: return 0xFF;    // Ÿ
    default: return c;
    }
}

// Nom plié d'une plage d'octets, sans copie intermédiaire.
std::string Plier(const std::string& s, std::size_t debut, std::size_t fin, CodageIni codage) {
    // Names are trimmed before folding, so "[ Abc ]" and "[abc]" share one index entry.
    auto [d, f] = SansBlancs(s, debut, fin);
    if (codage == CodageIni::Cp1252) {
        std::string r(f - d, '\0');
        for (std::size_t i = d; i < f; ++i)
            r[i - d] = static_cast<char>(Minuscules[static_cast<unsigned char>(s[i])]);
        return r;
    }
    std::string r;
    r.reserve(f - d);
    for (std::size_t i = d; i < f;) {
        const unsigned char o = static_cast<unsigned char>(s[i]);
        char32_t c = 0;
        // n stays 0 for ASCII, which takes the table path below. DecoderUtf8 is bounded by the
        // whole string and not by f, hence the extra test on i + n.
        const std::size_t n = o < 0x80 ? 0 : DecoderUtf8(s, i, c);
        if (n == 0 || i + n > f) {
            // ASCII, ou octet d'une suite invalide (nom venu d'ailleurs) gardé tel quel.
            r += static_cast<char>(o < 0x80 ? Minuscules[o] : o);
            ++i;
            continue;
        }
        AjouterUtf8(r, MinusculeLatine(c));
        i += n;
    }
    return r;
}
}   // namespace

std::string NomPlie(const std::string& octets, CodageIni codage) {
    return Plier(octets, 0, octets.size(), codage);
}

std::string FichierIni::Plie(const std::string& nom) const { return NomPlie(nom, codage_); }

// Reads blanks, one optional sign, then digits up to the first other character: "12abc" gives 12,
// while "-5", "abc" and an empty text give 0. "4294967296" saturates at 4294967295.
std::uint32_t EntierDeProfil(const std::string& valeur) {
    std::size_t i = 0;
    while (i < valeur.size() && (valeur[i] == ' ' || valeur[i] == '\t')) ++i;
    bool negatif = false;
    if (i < valeur.size() && (valeur[i] == '+' || valeur[i] == '-')) negatif = valeur[i++] == '-';
    std::uint64_t n = 0;
    bool chiffre = false;
    constexpr std::uint64_t plafond = std::numeric_limits<std::uint32_t>::max();
    for (; i < valeur.size() && valeur[i] >= '0' && valeur[i] <= '9'; ++i) {
        chiffre = true;
        n = n * 10 + static_cast<std::uint64_t>(valeur[i] - '0');
        if (n > plafond) n = plafond;   // saturé : ne retombe jamais dans les bornes
    }
    if (!chiffre || negatif) return 0;
    return static_cast<std::uint32_t>(n);
}

// ---------------------------------------------------------------------------
FichierIni::Ligne FichierIni::Classer(std::string texte, std::string fin) const {
    // Blank lines, comments, unclosed headers and lines without a usable key are returned with the
    // Genre of a new Ligne: their text is kept for writing, but no lookup finds them.
    Ligne l;
    l.Texte = std::move(texte);
    l.Fin = std::move(fin);
    // The parameter has been moved from, so the analysis must read l.Texte.
    const std::string& t = l.Texte;
    std::size_t i = 0;
    while (i < t.size() && Blanc(t[i])) ++i;
    if (i == t.size() || t[i] == ';') return l;
    if (t[i] == '[') {
        // The first ']' ends the name; what follows stays in Texte but isn't part of it.
        std::size_t j = t.find(']', i + 1);
        if (j != std::string::npos) {
            l.Genre = Sorte::Section;
            l.Nom = Plier(t, i + 1, j, codage_);
        }
        return l;
    }
    // The first '=' splits the line, so "a=b=c" is key a with value b=c.
    std::size_t egal = t.find('=');
    if (egal == std::string::npos) return l;
    l.Nom = Plier(t, 0, egal, codage_);
    if (l.Nom.empty()) return l;
    l.Genre = Sorte::Cle;
    auto [d, f] = SansBlancs(t, egal + 1, t.size());
    // Offsets into Texte, blanks and '=' left out: "a = 1 " gives 4 and 5. An empty value gives
    // two equal offsets.
    l.DebutValeur = d;
    l.FinValeur = f;
    return l;
}

void FichierIni::AjouterSection(Section s) {
    // The position the section will have after push_back. A name seen for the first time is both
    // Premiere and Derniere of its chain.
    const std::size_t i = sections_.size();
    auto [it, neuve] = index_.try_emplace(s.Entete.Nom, Entree{i, i});
    if (!neuve) {
        // Doublon : chaîné derrière les autres, la première garde la main.
        sections_[it->second.Derniere].Suivante = i;
        it->second.Derniere = i;
    }
    sections_.push_back(std::move(s));
}

// A pure ASCII file counts as Cp1252. A byte order mark is itself a multi-byte UTF-8 sequence, so
// an otherwise ASCII file that starts with one is taken as UTF-8.
FichierIni FichierIni::Analyser(const std::string& octets) {
    return AnalyserEn(octets, EstUtf8Etendu(octets) ? CodageIni::Utf8 : CodageIni::Cp1252);
}

FichierIni FichierIni::AnalyserEn(const std::string& octets, CodageIni codage) {
    FichierIni ini;
    std::size_t pos = 0;
    ini.codage_ = codage;
    if (codage == CodageIni::Utf8) {
        ini.bom_ = octets.compare(0, 3, Bom) == 0;
        if (ini.bom_) pos = 3;
    }
    // Collects lines until the next header closes it. Lines before the first header go to
    // sections_[0], which has no name, is never indexed and must already exist in a new
    // FichierIni.
    Section courante;
    bool tete = true;
    while (pos < octets.size()) {
        std::size_t nl = octets.find('\n', pos);
        std::string texte, fin;
        if (nl == std::string::npos) {
            texte = octets.substr(pos);
            pos = octets.size();
        } else {
            texte = octets.substr(pos, nl - pos);
            fin = "\n";
            pos = nl + 1;
        }
        // Splits "a=1\r\n" into the text "a=1" and the end "\r\n". A last line with a CR but no LF
        // keeps "\r" alone as its end, so the bytes can be rebuilt exactly.
        if (!texte.empty() && texte.back() == '\r') {
            texte.pop_back();
            fin.insert(fin.begin(), '\r');
        }
        Ligne l = ini.Classer(std::move(texte), std::move(fin));
        if (l.Genre != Sorte::Section) {
            courante.Lignes.push_back(std::move(l));
            continue;
        }
        if (tete) ini.sections_[0] = std::move(courante);
        else ini.AjouterSection(std::move(courante));
        tete = false;
        courante = Section{};
        courante.Entete = std::move(l);
    }
    // No header follows the last section, so it is stored here; for an empty file this is the
    // empty head.
    if (tete) ini.sections_[0] = std::move(courante);
    else ini.AjouterSection(std::move(courante));
    return ini;
}

std::string FichierIni::Serialiser() const {
    std::string r = Octets();
    // Analyser would take such bytes for UTF-8 on the next load. The 1252 text C3 A9 would come
    // back as one character instead of two, so it is rendered as C3 83 C2 A9.
    if (codage_ == CodageIni::Cp1252 && EstUtf8Etendu(r)) return Cp1252VersUtf8(r);
    return r;
}

bool FichierIni::PeutTenir(const std::string& texte) const {
    // Repaired first, so a stray byte is judged as the 1252 character it will become and not as a
    // failure.
    return codage_ == CodageIni::Utf8 || EstAscii(texte) || TientEnCp1252(Utf8Repare(texte));
}

bool FichierIni::PasserEnUtf8() {
    // The whole text is parsed again after this test, because folded names and value offsets
    // depend on the encoding. References to sections or lines taken before the call are no longer
    // usable.
    if (codage_ == CodageIni::Utf8) return false;
    *this = AnalyserEn(Cp1252VersUtf8(Octets()), CodageIni::Utf8);
    return true;
}

// Returns a reference to either texte or tampon, so both must outlive the result, and two results
// used together need two buffers.
const std::string& FichierIni::VersFichier(const std::string& texte, std::string& tampon) const {
    if (EstAscii(texte)) return texte;
    if (codage_ == CodageIni::Utf8) {
        if (EstUtf8Etendu(texte)) return texte;   // déjà valide
        tampon = Utf8Repare(texte);
    } else {
        tampon = Utf8VersCp1252(Utf8Repare(texte));
    }
    return tampon;
}

std::string FichierIni::Octets() const {
    // The first pass only adds up sizes, so the second fills the string without reallocating; the
    // 3 extra bytes are for the mark.
    std::size_t n = 0;
    for (const auto& s : sections_) {
        if (s.Supprimee) continue;
        n += s.Entete.Texte.size() + s.Entete.Fin.size();
        for (const auto& l : s.Lignes) n += l.Texte.size() + l.Fin.size();
    }
    std::string r;
    r.reserve(n + 3);
    if (bom_) r.append(Bom);
    for (const auto& s : sections_) {
        if (s.Supprimee) continue;
        r += s.Entete.Texte;
        r += s.Entete.Fin;
        for (const auto& l : s.Lignes) {
            r += l.Texte;
            r += l.Fin;
        }
    }
    return r;
}

// nom must already be folded. Among sections of the same name the first is returned.
std::size_t FichierIni::TrouverSection(const std::string& nom) const {
    auto it = index_.find(nom);
    return it == index_.end() ? Aucune : it->second.Premiere;
}

// nom must already be folded; the first of several equal keys wins.
std::size_t FichierIni::TrouverCle(const Section& s, const std::string& nom) {
    for (std::size_t i = 0; i < s.Lignes.size(); ++i)
        if (s.Lignes[i].Genre == Sorte::Cle && s.Lignes[i].Nom == nom) return i;
    return Aucune;
}

std::optional<std::string> FichierIni::Lire(const std::string& section,
                                            const std::string& cle) const {
    std::string ts, tc;
    auto v = LireOctets(VersFichier(section, ts), VersFichier(cle, tc));
    // Callers get UTF-8 whatever the file's encoding; ASCII values need no conversion.
    if (v && codage_ == CodageIni::Cp1252 && !EstAscii(*v)) return Cp1252VersUtf8(*v);
    return v;
}

std::optional<std::string> FichierIni::LireOctets(const std::string& section,
                                                  const std::string& cle) const {
    std::size_t s = TrouverSection(Plie(section));
    if (s == Aucune) return std::nullopt;
    const Section& sec = sections_[s];
    std::size_t k = TrouverCle(sec, Plie(cle));
    if (k == Aucune) return std::nullopt;
    const Ligne& l = sec.Lignes[k];
    std::size_t d = l.DebutValeur, f = l.FinValeur;
    // Takes off one pair of quotes at most, matching ValeurEcrite; a lone quote stays as the
    // value.
    if (f - d >= 2 && l.Texte[d] == '"' && l.Texte[f - 1] == '"') ++d, --f;
    return l.Texte.substr(d, f - d);
}

std::string FichierIni::FinDeLigne() const {
    // Seule la dernière ligne du fichier peut manquer de fin : la recherche
    // s'arrête dès la première ou la deuxième ligne vivante.
    auto rendue = [](const std::string& f) { return f == "\r" ? std::string("\r\n") : f; };
    for (const auto& s : sections_) {
        if (s.Supprimee) continue;
        // Takes the first line end found, so added lines match the file. A file with none gets
        // CRLF.
        if (!s.Entete.Fin.empty()) return rendue(s.Entete.Fin);
        for (const auto& l : s.Lignes)
            if (!l.Fin.empty()) return rendue(l.Fin);
    }
    return "\r\n";
}

// Une ligne qu'une autre va suivre doit finir par LF : la dernière du
// fichier peut n'avoir aucune fin, ou un CR seul qui, la ligne neuve collée
// derrière, ne finirait plus rien et fondrait les deux lignes en une.
void FichierIni::Terminer(Ligne& l) const {
    if (l.Fin.empty()) l.Fin = FinDeLigne();
    else if (l.Fin == "\r") l.Fin = "\r\n";
}

FichierIni::Ligne* FichierIni::DerniereLigne() {
    // The last entry is live, because SupprimerSection pops deleted ones from the end. A null
    // result means the file has no line at all, as the head has no header to offer.
    Section& s = sections_.back();
    if (!s.Lignes.empty()) return &s.Lignes.back();
    return sections_.size() > 1 ? &s.Entete : nullptr;
}

bool FichierIni::Ecrire(const std::string& sectionUtf8, const std::string& cleUtf8,
                        const std::string& valeurUtf8) {
    // One buffer per argument: the references below may point into them until the end of the call.
    std::string ts, tc, tv;
    const std::string& section = VersFichier(sectionUtf8, ts);
    const std::string& cle = VersFichier(cleUtf8, tc);
    const std::string ecrite = ValeurEcrite(VersFichier(valeurUtf8, tv));
    std::size_t s = TrouverSection(Plie(section));
    if (s == Aucune) {
        Ligne* derniere = DerniereLigne();
        std::string fin = FinDeLigne();
        if (derniere) {
            // Without an end on the last line, the new header would be glued to it.
            Terminer(*derniere);
            // Copied now, because the push_back below may move the line that derniere points to.
            fin = derniere->Fin;
            // A blank line separates the new section unless the last line is blank already.
            // "[a]\nx=1" becomes "[a]\nx=1\n\n[b]\nk=v\n".
            if (!Rogner(derniere->Texte).empty())
                sections_.back().Lignes.push_back(Classer("", fin));
        }
        Section neuve;
        neuve.Entete = Classer("[" + Rogner(section) + "]", fin);
        neuve.Lignes.push_back(Classer(Rogner(cle) + "=" + ecrite, fin));
        AjouterSection(std::move(neuve));
        return true;
    }
    Section& sec = sections_[s];
    std::size_t k = TrouverCle(sec, Plie(cle));
    if (k != Aucune) {
        Ligne& l = sec.Lignes[k];
        // Compares the written form, quotes included. False tells the caller that nothing changed,
        // which spares a write to disk.
        if (l.Texte.compare(l.DebutValeur, l.FinValeur - l.DebutValeur, ecrite) == 0) return false;
        // Only the value is replaced: the key's spelling and the blanks around it stay, so "Nom =
        // 1" becomes "Nom = 2". The line is classified again since its value offsets may change.
        std::string texte = l.Texte.substr(0, l.DebutValeur) + ecrite + l.Texte.substr(l.FinValeur);
        l = Classer(std::move(texte), std::move(l.Fin));
        return true;
    }
    // Après la dernière ligne de clé, l'en-tête à défaut.
    std::size_t apres = sec.Lignes.size();
    while (apres > 0 && sec.Lignes[apres - 1].Genre != Sorte::Cle) --apres;
    // With lines key, comment, blank, apres is 1: the new key goes right behind the last key and
    // the trailing comment stays below it.
    Ligne& voisine = apres == 0 ? sec.Entete : sec.Lignes[apres - 1];
    // La ligne neuve prend la fin de ligne de sa voisine.
    Terminer(voisine);
    sec.Lignes.insert(sec.Lignes.begin() + static_cast<std::ptrdiff_t>(apres),
                      Classer(Rogner(cle) + "=" + ecrite, voisine.Fin));
    return true;
}

bool FichierIni::SupprimerCle(const std::string& section, const std::string& cle) {
    std::string ts, tc;
    std::size_t s = TrouverSection(Plie(VersFichier(section, ts)));
    if (s == Aucune) return false;
    const std::string nom = Plie(VersFichier(cle, tc));
    auto& lignes = sections_[s].Lignes;
    const std::size_t avant = lignes.size();
    // Removes all duplicates of the key in that section, otherwise the next one would become
    // visible to Lire.
    std::erase_if(lignes, [&](const Ligne& l) { return l.Genre == Sorte::Cle && l.Nom == nom; });
    return lignes.size() != avant;
}

bool FichierIni::SupprimerSection(const std::string& section) {
    std::string ts;
    auto it = index_.find(Plie(VersFichier(section, ts)));
    if (it == index_.end()) return false;
    // Follows the chain of duplicates, since a later section of the same name would otherwise
    // surface.
    for (std::size_t s = it->second.Premiere; s != Aucune;) {
        Section& sec = sections_[s];
        // Read before sec is reset, which wipes the link.
        s = sec.Suivante;
        // The lines are freed but the slot stays, so the positions held by index_ and by the other
        // chains remain right.
        sec = Section{};
        sec.Supprimee = true;
        ++tombes_;
    }
    index_.erase(it);
    // Ends at the unnamed head at the latest: it isn't indexed, so it is never marked as deleted.
    while (sections_.back().Supprimee) {
        sections_.pop_back();
        --tombes_;
    }
    // Tassé quand les tombes dominent : le coût reste proportionnel aux suppressions.
    if (tombes_ > 64 && tombes_ > sections_.size() / 2) Compacter();
    return true;
}

void FichierIni::Compacter() {
    // Maps old positions to new ones: live, deleted, live gives 0, Aucune, 1. As j never exceeds
    // i, a move can't overwrite a live section not yet handled.
    std::vector<std::size_t> nouvel(sections_.size(), Aucune);
    std::size_t j = 0;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].Supprimee) continue;
        nouvel[i] = j;
        if (i != j) sections_[j] = std::move(sections_[i]);
        ++j;
    }
    sections_.resize(j);
    for (auto& s : sections_)
        if (s.Suivante != Aucune) s.Suivante = nouvel[s.Suivante];
    // The index and the chains only name live sections, because a chain is deleted whole; no
    // lookup here yields Aucune.
    for (auto& [nom, e] : index_) {
        e.Premiere = nouvel[e.Premiere];
        e.Derniere = nouvel[e.Derniere];
    }
    tombes_ = 0;
}

bool FichierIni::SectionValide(const std::string& section) {
    if (Rogner(section).empty()) return false;
    // A ']' would end the header early and a line break would start another line.
    return section.find_first_of("]\r\n") == std::string::npos;
}

bool FichierIni::CleValide(const std::string& cle) {
    std::string c = Rogner(cle);
    // Tested on the trimmed name, as Classer skips leading blanks before it looks for ';' or '['.
    if (c.empty() || c[0] == ';' || c[0] == '[') return false;
    return cle.find_first_of("=\r\n") == std::string::npos;
}

bool FichierIni::ValeurValide(const std::string& valeur) {
    // Lines are split on LF only, so a CR inside a value is harmless to the structure; one at
    // either end gets quotes from ValeurEcrite.
    return valeur.find('\n') == std::string::npos;
}

// ---------------------------------------------------------------------------
ProfilsSurStockage::Image& ProfilsSurStockage::ImageAJour(const std::string& fichier) {
    auto it = images_.find(fichier);
    if (it != images_.end()) {
        // Comes before the signature test: a reload here would drop the edits of the batch.
        if (it->second.Modifiee) return it->second;   // écritures du lot en attente
        // An image marked Illisible is never reused, so the load is tried again on each call.
        if (!it->second.Illisible && Signature(fichier) == it->second.Signature) return it->second;
    }
    Image image;
    auto contenu = Charger(fichier, image.Signature, image.RaisonIllisible);
    if (contenu) {
        image.Ini = FichierIni::Analyser(*contenu);
    } else {
        // A failed load of an existing file blocks writes to it. For a file that doesn't exist,
        // the image is simply empty and a write can create it.
        image.Illisible = image.Signature.Existe;
        if (!image.Illisible) image.Signature = {};
    }
    return images_.insert_or_assign(fichier, std::move(image)).first->second;
}

std::string ProfilsSurStockage::Octets(FichierIni& ini) {
    std::string octets = ini.Serialiser();
    // Rendu en UTF-8 (octets 1252 qui s'y liraient) : l'image suit le codage
    // où le fichier sera relu.
    if (ini.Codage() == CodageIni::Cp1252 && EstUtf8Etendu(octets)) ini.PasserEnUtf8();
    return octets;
}

bool ProfilsSurStockage::Echouer(const std::string& fichier, const std::string& raison) {
    // Keeps the first failure only. Returning false lets callers report and leave in one
    // statement.
    if (!erreur_) erreur_ = EchecProfil{CheminMontre(fichier), raison};
    return false;
}

std::string ProfilsSurStockage::GetPrivateProfileString(const std::string& section,
                                                        const std::string& cle,
                                                        const std::string& defaut,
                                                        std::size_t taille,
                                                        const std::string& fichier) {
    // Also protects taille - 1 below, which would wrap around for 0.
    if (taille == 0) return {};
    auto v = ImageAJour(fichier).Ini.Lire(section, cle);
    // One place is kept for the terminator of a Windows buffer: taille 5 allows 4 characters,
    // counted as code points. The default is cut in the same way.
    if (!v) return TronquerUtf8(defaut, taille - 1);
    // Pas plus d'octets que de caractères permis : rendue sans copie.
    if (v->size() <= taille - 1) return std::move(*v);
    return TronquerUtf8(*v, taille - 1);
}

bool ProfilsSurStockage::WritePrivateProfileString(const std::string& section,
                                                   const std::optional<std::string>& cle,
                                                   const std::optional<std::string>& valeur,
                                                   const std::string& fichier) {
    // Within a batch the earlier error is kept, so that TerminerLot can report it.
    if (lot_ == 0) erreur_.reset();
    // Un saut de ligne ou un crochet glissé dans un nom ou une valeur
    // fabriquerait d'autres lignes : refusé.
    if (!FichierIni::SectionValide(section) || (cle && !FichierIni::CleValide(*cle)))
        return Echouer(fichier, "nom de section ou de clé invalide « " + section + " »");
    if (cle && valeur && !FichierIni::ValeurValide(*valeur))
        return Echouer(fichier, "la valeur de « " + *cle + " » (section « " + section +
                                    " ») contient un saut de ligne");

    Image& image = ImageAJour(fichier);
    // Le réécrire perdrait son contenu.
    if (image.Illisible) return Echouer(fichier, image.RaisonIllisible);
    FichierIni& ini = image.Ini;
    bool change = false;
    // One character that 1252 can't hold turns the whole file to UTF-8 before the edit. In the
    // other mode VersFichier would put '?' in its place.
    if (horsCodage_ == CaracteresHorsCodage::FichierEnUtf8 &&
        !(ini.PeutTenir(section) && (!cle || ini.PeutTenir(*cle)) &&
          (!cle || !valeur || ini.PeutTenir(*valeur))))
        change = ini.PasserEnUtf8();
    // The edit stands to the left of ||: the other way round, a change of encoding would make the
    // operator skip it. No key deletes the section, and a key without a value deletes that key.
    if (!cle) change = ini.SupprimerSection(section) || change;
    else if (!valeur) change = ini.SupprimerCle(section, *cle) || change;
    else change = ini.Ecrire(section, *cle, *valeur) || change;
    // Nothing to write counts as success.
    if (!change) return true;
    if (lot_ > 0) {
        image.Modifiee = true;
        return true;
    }
    SignatureFichier signature;
    std::string raison;
    if (!Remplacer(fichier, Octets(ini), signature, raison)) {
        // Plutôt que de copier l'image avant chaque écriture, on l'oublie :
        // la prochaine lecture la reprend du disque.
        images_.erase(fichier);
        // image and ini refer to the entry just erased and must not be used from here on.
        return Echouer(fichier, raison);
    }
    // Records the signature of our own write, so the next ImageAJour doesn't reload the file for
    // it.
    image.Signature = signature;
    return true;
}

std::uint32_t ProfilsSurStockage::GetPrivateProfileInt(const std::string& section,
                                                       const std::string& cle, std::int32_t defaut,
                                                       const std::string& fichier) {
    auto v = ImageAJour(fichier).Ini.Lire(section, cle);
    // Comme Windows : une valeur vide compte comme absente.
    if (!v || v->empty()) return static_cast<std::uint32_t>(defaut);
    return EntierDeProfil(*v);
}

std::uint32_t ProfilsSurStockage::GetProfileInt(const std::string& section, const std::string& cle,
                                                std::int32_t defaut) {
    return GetPrivateProfileInt(section, cle, defaut, "win.ini");
}

void ProfilsSurStockage::DebuterLot() {
    // Batches nest, and only the outermost one clears the previous error.
    if (lot_++ == 0) erreur_.reset();
}

bool ProfilsSurStockage::TerminerLot() {
    // With two open batches, the first call takes lot_ from 2 to 1 and returns true without
    // writing. A call with no open batch does nothing.
    if (lot_ == 0 || --lot_ > 0) return true;
    bool reussi = !erreur_;   // une écriture du lot déjà refusée
    // Each modified image is tried even after a failure, and files already replaced aren't rolled
    // back: false means that at least one write was refused or failed.
    for (auto it = images_.begin(); it != images_.end();) {
        Image& image = it->second;
        if (image.Modifiee) {
            SignatureFichier signature;
            std::string raison;
            if (!Remplacer(it->first, Octets(image.Ini), signature, raison)) {
                // L'image redeviendra celle du disque à la prochaine lecture.
                reussi = Echouer(it->first, raison);
                // erase gives the next iterator, so the ++it below must be skipped.
                it = images_.erase(it);
                continue;
            }
            image.Signature = signature;
            image.Modifiee = false;
        }
        ++it;
    }
    return reussi;
}
