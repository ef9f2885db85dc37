// Le moteur des fichiers de profil sous des octets quelconques suivis d'une
// suite d'opérations. Entrée : le fichier, puis au besoin la marque
// « \0#ops#\0 » et des opérations séparées par \0 : « e » section \1 clé \1
// valeur (écrire), « k » section \1 clé (supprimer la clé), « s » section
// (supprimer la section).
//
// Vérifié : l'analyse puis la réécriture rendent les octets à l'identique ;
// après chaque opération, les octets sont ceux d'un modèle naïf (une liste
// de lignes relue en entier, dans le codage du fichier : 1252, ou UTF-8
// pour un fichier UTF-8 valide qui a des caractères non ASCII, BOM gardé),
// la clé écrite se relit telle quelle, et toutes les autres clés se lisent
// comme dans le modèle. Puis les mêmes opérations par le service des
// profils (noms et valeurs UTF-8 quelconques) : un nom refusé ne change
// rien, une valeur écrite se relit, de l'image comme du fichier relu.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Commun.h"
#include "plateforme/commun/Cp1252.h"
#include "plateforme/commun/FichierIni.h"
#include "plateforme/simulee/PlateformeSimulee.h"

namespace {

bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Rogne(const std::string& s) {
    std::size_t d = 0, f = s.size();
    while (d < f && Blanc(s[d])) ++d;
    while (f > d && Blanc(s[f - 1])) --f;
    return s.substr(d, f - d);
}

// Minuscule d'un caractère UTF-8 : celle de son octet 1252 s'il en a un.
std::string MinusculeUtf8(const std::string& caractere) {
    const std::string octet = Utf8VersCp1252(caractere);
    if (octet.size() != 1 || (octet == "?" && caractere != "?")) return caractere;
    return Cp1252VersUtf8(
        std::string(1, static_cast<char>(MinusculeCp1252(static_cast<unsigned char>(octet[0])))));
}

std::string Plie(const std::string& s, bool utf8) {
    std::string r = Rogne(s);
    if (!utf8) {
        for (char& c : r) c = static_cast<char>(MinusculeCp1252(static_cast<unsigned char>(c)));
        return r;
    }
    std::string plie;
    for (std::size_t i = 0; i < r.size();) {
        std::uint32_t c;
        std::size_t n = fuzz::SuiteUtf8(r, i, c);
        if (n == 0) n = 1;
        plie += MinusculeUtf8(r.substr(i, n));
        i += n;
    }
    return plie;
}

// Le modèle : les lignes telles quelles, la structure recalculée à chaque
// question (lent, mais sans index ni tombe qui puisse se tromper).
class Modele {
public:
    explicit Modele(const std::string& octets) {
        std::size_t pos = 0;
        if (fuzz::Utf8Valide(octets) && !EstAscii(octets)) {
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
            if (!l.texte.empty() && l.texte.back() == '\r') {
                l.texte.pop_back();
                l.fin = "\r" + l.fin;
            }
            lignes_.push_back(std::move(l));
        }
    }

    bool Utf8() const { return utf8_; }

    std::string Octets() const {
        std::string r = bom_ ? "\xEF\xBB\xBF" : "";
        for (const auto& l : lignes_) r += l.texte + l.fin;
        return r;
    }

    std::optional<std::string> Lire(const std::string& section, const std::string& cle) const {
        std::size_t k = PremiereCle(section, cle);
        if (k == Aucune) return std::nullopt;
        const std::string& t = lignes_[k].texte;
        std::string v = Rogne(t.substr(t.find('=') + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return v;
    }

    void Ecrire(const std::string& section, const std::string& cle, const std::string& valeur) {
        std::string ecrite = valeur;
        if (!valeur.empty() &&
            (Blanc(valeur.front()) || Blanc(valeur.back()) ||
             (valeur.size() >= 2 && valeur.front() == '"' && valeur.back() == '"')))
            ecrite = '"' + valeur + '"';
        const std::string neuve = Rogne(cle) + "=" + ecrite;
        const std::size_t debut = Entete(section);
        if (debut == Aucune) {
            std::string fin = FinParDefaut();
            if (!lignes_.empty()) {
                Completer(lignes_.back());
                fin = lignes_.back().fin;
                if (!Rogne(lignes_.back().texte).empty()) lignes_.push_back({"", fin});
            }
            lignes_.push_back({"[" + Rogne(section) + "]", fin});
            lignes_.push_back({neuve, fin});
            return;
        }
        if (std::size_t k = PremiereCle(section, cle); k != Aucune) {
            std::string& t = lignes_[k].texte;
            std::size_t d = t.find('=') + 1, f = t.size();
            while (d < f && Blanc(t[d])) ++d;
            while (f > d && Blanc(t[f - 1])) --f;
            t = t.substr(0, d) + ecrite + t.substr(f);
            return;
        }
        std::size_t voisine = debut;
        for (std::size_t i = debut + 1, fin = FinSection(debut); i < fin; ++i)
            if (NomCle(lignes_[i].texte)) voisine = i;
        Completer(lignes_[voisine]);
        lignes_.insert(lignes_.begin() + static_cast<std::ptrdiff_t>(voisine) + 1,
                       Ligne{neuve, lignes_[voisine].fin});
    }

    void SupprimerCle(const std::string& section, const std::string& cle) {
        const std::size_t debut = Entete(section);
        if (debut == Aucune) return;
        const std::string nom = Plie(cle);
        for (std::size_t i = FinSection(debut); i-- > debut + 1;)
            if (NomCle(lignes_[i].texte) == nom)
                lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    void SupprimerSection(const std::string& section) {
        for (std::size_t d; (d = Entete(section)) != Aucune;)
            lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(d),
                          lignes_.begin() + static_cast<std::ptrdiff_t>(FinSection(d)));
    }

    // Toutes les paires (section, clé) nommées dans le fichier.
    std::set<std::pair<std::string, std::string>> Paires() const {
        std::set<std::pair<std::string, std::string>> r;
        std::optional<std::string> section;
        for (const auto& l : lignes_) {
            if (auto e = NomEntete(l.texte)) section = e;
            else if (auto c = NomCle(l.texte); c && section) r.emplace(*section, *c);
        }
        return r;
    }

private:
    static constexpr std::size_t Aucune = static_cast<std::size_t>(-1);
    struct Ligne {
        std::string texte, fin;
    };

    std::optional<std::string> NomEntete(const std::string& t) const {
        std::size_t i = t.find_first_not_of(" \t\r");
        if (i == std::string::npos || t[i] != '[') return std::nullopt;
        std::size_t j = t.find(']', i);
        if (j == std::string::npos) return std::nullopt;
        return Plie(t.substr(i + 1, j - i - 1));
    }
    std::optional<std::string> NomCle(const std::string& t) const {
        std::size_t i = t.find_first_not_of(" \t\r");
        if (i == std::string::npos || t[i] == ';' || t[i] == '[') return std::nullopt;
        std::size_t egal = t.find('=');
        if (egal == std::string::npos || Plie(t.substr(0, egal)).empty()) return std::nullopt;
        return Plie(t.substr(0, egal));
    }
    std::size_t Entete(const std::string& section) const {
        const std::string nom = Plie(section);
        for (std::size_t i = 0; i < lignes_.size(); ++i)
            if (NomEntete(lignes_[i].texte) == nom) return i;
        return Aucune;
    }
    std::size_t FinSection(std::size_t entete) const {
        std::size_t i = entete + 1;
        while (i < lignes_.size() && !NomEntete(lignes_[i].texte)) ++i;
        return i;
    }
    std::size_t PremiereCle(const std::string& section, const std::string& cle) const {
        const std::size_t debut = Entete(section);
        if (debut == Aucune) return Aucune;
        const std::string nom = Plie(cle);
        for (std::size_t i = debut + 1, fin = FinSection(debut); i < fin; ++i)
            if (NomCle(lignes_[i].texte) == nom) return i;
        return Aucune;
    }
    std::string FinParDefaut() const {
        for (const auto& l : lignes_)
            if (!l.fin.empty()) return l.fin == "\r" ? "\r\n" : l.fin;
        return "\r\n";
    }
    void Completer(Ligne& l) const {
        if (l.fin.empty()) l.fin = FinParDefaut();
        else if (l.fin == "\r") l.fin = "\r\n";
    }

    std::string Plie(const std::string& nom) const { return ::Plie(nom, utf8_); }

    std::vector<Ligne> lignes_;
    bool utf8_ = false, bom_ = false;
};

struct Operation {
    char Genre = 0;
    std::string Section, Cle, Valeur;
};

std::vector<std::string> Couper(const std::string& s, char sep) {
    std::vector<std::string> r;
    std::size_t debut = 0;
    for (std::size_t i; (i = s.find(sep, debut)) != std::string::npos; debut = i + 1)
        r.push_back(s.substr(debut, i - debut));
    r.push_back(s.substr(debut));
    return r;
}

std::vector<Operation> LireOperations(const std::string& script) {
    std::vector<Operation> ops;
    for (const std::string& o : Couper(script, '\0')) {
        if (o.empty() || ops.size() >= 16) continue;
        auto champs = Couper(o.substr(1), '\1');
        Operation op;
        op.Genre = o[0];
        op.Section = champs[0];
        if (champs.size() > 1) op.Cle = champs[1];
        if (champs.size() > 2) op.Valeur = champs[2];
        ops.push_back(std::move(op));
    }
    return ops;
}

void ComparerLectures(const FichierIni& ini, const Modele& m, const Operation& op) {
    auto paires = m.Paires();
    paires.emplace(op.Section, op.Cle);
    for (const auto& [s, c] : paires) EXIGER(ini.Lire(s, c) == m.Lire(s, c));
}

bool EnUtf8(const std::string& octets) { return fuzz::Utf8Valide(octets) && !EstAscii(octets); }

// Le moteur seul, avec des noms qu'il accepte (les autres sont refusés
// plus haut). Dans un fichier UTF-8, les noms sont de l'UTF-8 valide.
void EprouverMoteur(const std::string& fichier, const std::vector<Operation>& brutes) {
    FichierIni ini = FichierIni::Analyser(fichier);
    EXIGER(ini.Serialiser() == fichier);
    Modele m(fichier);
    EXIGER((ini.Codage() == CodageIni::Utf8) == m.Utf8());
    for (Operation op : brutes) {
        if (m.Utf8()) {
            op.Section = fuzz::Utf8Nettoye(op.Section);
            op.Cle = fuzz::Utf8Nettoye(op.Cle);
            op.Valeur = fuzz::Utf8Nettoye(op.Valeur);
        }
        if (!FichierIni::SectionValide(op.Section)) continue;
        const bool cleValide = FichierIni::CleValide(op.Cle);
        switch (op.Genre) {
        case 'e':
            if (!cleValide || !FichierIni::ValeurValide(op.Valeur)) continue;
            ini.Ecrire(op.Section, op.Cle, op.Valeur);
            m.Ecrire(op.Section, op.Cle, op.Valeur);
            EXIGER(ini.Lire(op.Section, op.Cle) == op.Valeur);
            break;
        case 'k':
            if (!cleValide) continue;
            ini.SupprimerCle(op.Section, op.Cle);
            m.SupprimerCle(op.Section, op.Cle);
            EXIGER(!ini.Lire(op.Section, op.Cle));
            break;
        case 's':
            ini.SupprimerSection(op.Section);
            m.SupprimerSection(op.Section);
            break;
        default: continue;
        }
        EXIGER(ini.Serialiser() == m.Octets());
        ComparerLectures(ini, m, op);
    }
    // L'image relue depuis ses octets est la même.
    const std::string octets = ini.Serialiser();
    EXIGER(FichierIni::Analyser(octets).Serialiser() == octets);
}

// Le service des profils, noms et valeurs UTF-8 (ceux de la mémoire).
void EprouverProfils(const std::string& fichier, const std::vector<Operation>& ops) {
    PlateformeSimulee machine;
    ProfilsSimules& p = machine.profilsSimules;
    p.PoserFichier("f.ini", fichier);
    const std::string absent =
        "\x01"
        "absent";
    for (const Operation& brute : ops) {
        if (brute.Genre != 'e' && brute.Genre != 'k' && brute.Genre != 's') continue;
        const std::string section = fuzz::Utf8Nettoye(brute.Section);
        const std::string nomCle = fuzz::Utf8Nettoye(brute.Cle);
        const std::string texte = fuzz::Utf8Nettoye(brute.Valeur);
        const std::string avant = p.Fichier("f.ini").value_or("");
        const bool utf8 = EnUtf8(avant);
        // Dans le codage du fichier : ce qu'un nom ou une valeur y devient.
        auto codee = [&](const std::string& t) { return utf8 ? t : Utf8VersCp1252(t); };
        std::optional<std::string> cle, valeur;
        bool valide = FichierIni::SectionValide(section) &&
                      FichierIni::SectionValide(codee(section));
        if (brute.Genre != 's') {
            cle = nomCle;
            valide = valide && FichierIni::CleValide(nomCle) &&
                     FichierIni::CleValide(codee(nomCle));
        }
        if (brute.Genre == 'e') {
            valeur = texte;
            valide = valide && FichierIni::ValeurValide(texte);
        }
        const bool rendu = p.WritePrivateProfileString(section, cle, valeur, "f.ini");
        if (valide) EXIGER(rendu);
        if (!rendu) {
            EXIGER(p.Fichier("f.ini").value_or("") == avant);
            continue;
        }
        const std::string lu = p.GetPrivateProfileString(section, nomCle, absent, 1 << 20, "f.ini");
        if (brute.Genre == 'e')
            EXIGER(lu == (utf8 ? texte : Cp1252VersUtf8(Utf8VersCp1252(texte))));
        else EXIGER(lu == absent);
        // Relu du « disque » à l'identique, sauf le hasard prévu : des octets
        // 1252 qui forment de l'UTF-8 valide font lire le fichier en UTF-8.
        p.OublierImages();
        if (EnUtf8(p.Fichier("f.ini").value_or("")) == utf8)
            EXIGER(p.GetPrivateProfileString(section, nomCle, absent, 1 << 20, "f.ini") == lu);
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string entree(reinterpret_cast<const char*>(donnees), taille);
    static const std::string marque("\0#ops#\0", 7);
    const std::size_t m = entree.find(marque);
    const std::string fichier = entree.substr(0, m);
    const auto ops = m == std::string::npos ? std::vector<Operation>{}
                                            : LireOperations(entree.substr(m + marque.size()));
    EprouverMoteur(fichier, ops);
    EprouverProfils(fichier, ops);
    return 0;
}
