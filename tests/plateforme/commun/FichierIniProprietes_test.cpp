// Moteur INI mis à l'épreuve de suites d'opérations tirées au hasard
// (graines fixes), comparé après chaque pas à un modèle naïf : une simple
// liste de lignes, relue en entier à chaque opération. Le moteur, lui,
// tient des groupes par section, un index et des tombes : toute divergence
// trahit une faute de l'un des deux.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "plateforme/commun/FichierIni.h"

namespace {
bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Rogne(const std::string& s) {
    std::size_t d = 0, f = s.size();
    while (d < f && Blanc(s[d])) ++d;
    while (f > d && Blanc(s[f - 1])) --f;
    return s.substr(d, f - d);
}

// Minuscules comme Windows : ASCII, À..Þ sauf ×, Š Œ Ž Ÿ.
std::string Plie(const std::string& s) {
    std::string r;
    for (char ch : Rogne(s)) {
        unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
        else if (c == 0x8A || c == 0x8C || c == 0x8E) c += 0x10;
        else if (c == 0x9F) c = 0xFF;
        r += static_cast<char>(c);
    }
    return r;
}

// Le modèle : les lignes du fichier, sans structure gardée.
class Modele {
public:
    explicit Modele(const std::string& octets) {
        std::size_t pos = 0;
        while (pos < octets.size()) {
            std::size_t nl = octets.find('\n', pos);
            Ligne l;
            l.texte = octets.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
            pos = nl == std::string::npos ? octets.size() : nl + 1;
            if (nl != std::string::npos) l.fin = "\n";
            if (!l.texte.empty() && l.texte.back() == '\r') {
                l.texte.pop_back();
                l.fin = "\r" + l.fin;
            }
            lignes_.push_back(l);
        }
    }

    std::string Octets() const {
        std::string r;
        for (const auto& l : lignes_) r += l.texte + l.fin;
        return r;
    }

    std::optional<std::string> Lire(const std::string& section, const std::string& cle) const {
        std::size_t k = PremiereCle(section, cle);
        if (k == Aucune) return std::nullopt;
        std::string v = Rogne(lignes_[k].texte.substr(lignes_[k].texte.find('=') + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return v;
    }

    void Ecrire(const std::string& section, const std::string& cle, const std::string& valeur) {
        std::string ecrite = valeur;
        if (!valeur.empty() &&
            (Blanc(valeur.front()) || Blanc(valeur.back()) ||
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
            t = t.substr(0, d) + ecrite + t.substr(f);
            return;
        }
        // Après la dernière ligne de clé de la section, l'en-tête à défaut.
        std::size_t voisine = debut;
        for (std::size_t i = debut + 1, fin = FinSection(debut); i < fin; ++i)
            if (NomCle(lignes_[i].texte)) voisine = i;
        Completer(lignes_[voisine]);
        lignes_.insert(lignes_.begin() + static_cast<std::ptrdiff_t>(voisine) + 1,
                       {ligneNeuve, lignes_[voisine].fin});
    }

    void SupprimerCle(const std::string& section, const std::string& cle) {
        std::size_t debut = Entete(section);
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

private:
    static constexpr std::size_t Aucune = static_cast<std::size_t>(-1);
    struct Ligne {
        std::string texte, fin;
    };

    static std::optional<std::string> NomEntete(const std::string& texte) {
        std::size_t i = texte.find_first_not_of(" \t\r");
        if (i == std::string::npos || texte[i] != '[') return std::nullopt;
        std::size_t j = texte.find(']', i);
        if (j == std::string::npos) return std::nullopt;
        return Plie(texte.substr(i + 1, j - i - 1));
    }
    static std::optional<std::string> NomCle(const std::string& texte) {
        std::size_t i = texte.find_first_not_of(" \t\r");
        if (i == std::string::npos || texte[i] == ';' || texte[i] == '[') return std::nullopt;
        std::size_t egal = texte.find('=');
        if (egal == std::string::npos || Plie(texte.substr(0, egal)).empty()) return std::nullopt;
        return Plie(texte.substr(0, egal));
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
        std::size_t debut = Entete(section);
        if (debut == Aucune) return Aucune;
        const std::string nom = Plie(cle);
        for (std::size_t i = debut + 1, fin = FinSection(debut); i < fin; ++i)
            if (NomCle(lignes_[i].texte) == nom) return i;
        return Aucune;
    }
    // Fin de ligne d'une ligne ajoutée sans voisine qui en donne une : celle
    // de la première ligne du fichier, CRLF à défaut.
    std::string FinDuFichier() const {
        for (const auto& l : lignes_)
            if (!l.fin.empty()) return l.fin == "\r" ? "\r\n" : l.fin;
        return "\r\n";
    }
    // Une ligne qui en reçoit une autre après elle doit finir par LF.
    void Completer(Ligne& l) const {
        if (l.fin.empty()) l.fin = FinDuFichier();
        else if (l.fin == "\r") l.fin = "\r\n";
    }

    std::vector<Ligne> lignes_;
};

// Petit alphabet en octets 1252 : casses mêlées, lettres accentuées.
const std::vector<std::string> Sections = {"S",        "s",        " S ", "S\xE9", "S\xC9",
                                           "\x8Cuvre", "\x9Cuvre", "T",   "[S",    "U"};
const std::vector<std::string> Cles = {"K",    "k",    " K ", "Cl\xE9", "CL\xC9",
                                       "\x9F", "\xFF", "A",   "b"};
const std::vector<std::string> Valeurs = {"",          "v",  "1",  " a ", "\"q\"", "x=y",  "a\rb",
                                          "\xE9t\xE9", "\"", ";c", "[z]", "a\r",   "\"\"", "  "};
// Lignes de départ : valides, douteuses et franchement abîmées.
const std::vector<std::string> LignesDeDepart = {"[S]",
                                                 "[s]",
                                                 " [ S\xE9 ] suite",
                                                 "[S\xC9]",
                                                 "[\x8Cuvre]",
                                                 "[T]",
                                                 "[[S]]",
                                                 "[]",
                                                 "[U",
                                                 "K=1",
                                                 " k = 2 ",
                                                 "CL\xE9=\"x\"",
                                                 "Cl\xC9 =  \" y \" ",
                                                 "A=",
                                                 "b==",
                                                 "\x9F=ygrec",
                                                 "=sans cle",
                                                 "sans egal",
                                                 "; K=commentaire",
                                                 "  ;A=3",
                                                 "",
                                                 "   ",
                                                 "\t",
                                                 "\r",
                                                 std::string("\x01\xFF\x00\x80", 4),
                                                 "K",
                                                 "[T]=1",
                                                 "A=a\rb",
                                                 "K=\"",
                                                 "\xFF=minuscule"};
const std::vector<std::string> Fins = {"\n", "\r\n", "\r\r\n"};

template <typename T>
const T& Tirer(std::mt19937& alea, const std::vector<T>& v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(alea)];
}

// Un gros fichier a assez d'en-têtes en double pour que leurs tombes soient tassées.
std::string TexteDeDepart(std::mt19937& alea, bool gros) {
    const int n = gros ? std::uniform_int_distribution<int>(90, 130)(alea)
                       : std::uniform_int_distribution<int>(0, 20)(alea);
    std::string t;
    for (int i = 0; i < n; ++i) {
        t += gros && i % 4 ? "[" + Tirer(alea, Sections) + "]" : Tirer(alea, LignesDeDepart);
        t += Tirer(alea, Fins);
    }
    // Dernière ligne : sans fin, avec un CR seul, ou normale.
    switch (std::uniform_int_distribution<int>(0, 3)(alea)) {
    case 0: t += Tirer(alea, LignesDeDepart); break;
    case 1: t += Tirer(alea, LignesDeDepart) + "\r"; break;
    default: break;
    }
    return t;
}

std::string Visible(const std::string& s) {
    std::ostringstream o;
    for (unsigned char c : s) {
        if (c == '\n') o << "\\n";
        else if (c == '\r') o << "\\r";
        else if (c < 0x20 || c >= 0x7F) o << "\\x" << std::hex << int(c) << std::dec;
        else o << c;
    }
    return o.str();
}

// Toutes les lectures de l'alphabet, du modèle une fois, comparées au moteur.
using Lectures = std::vector<std::optional<std::string>>;
Lectures LecturesDe(const Modele& m) {
    Lectures r;
    for (const auto& s : Sections)
        for (const auto& c : Cles) r.push_back(m.Lire(s, c));
    return r;
}

::testing::AssertionResult MemesLectures(const FichierIni& ini, const Lectures& attendues) {
    std::size_t i = 0;
    for (const auto& s : Sections)
        for (const auto& c : Cles) {
            const auto lue = ini.Lire(s, c);
            const auto& attendue = attendues[i++];
            if (lue != attendue)
                return ::testing::AssertionFailure()
                       << "Lire(" << Visible(s) << ", " << Visible(c) << ") : moteur "
                       << Visible(lue.value_or("<absent>")) << ", modèle "
                       << Visible(attendue.value_or("<absent>"));
        }
    return ::testing::AssertionSuccess();
}
}   // namespace

TEST(FichierIniProprietes, SuitesAleatoiresCommeLeModeleNaif) {
    for (unsigned graine = 1; graine <= 60; ++graine) {
        std::mt19937 alea(graine);
        const bool gros = graine % 4 == 0;
        const std::string depart = TexteDeDepart(alea, gros);
        FichierIni ini = FichierIni::Analyser(depart);
        Modele modele(depart);
        ASSERT_EQ(ini.Serialiser(), depart) << "graine " << graine;
        std::string journal = "départ " + Visible(depart) + "\n";
        // Sur un gros fichier, moins de pas, plus de sections ôtées.
        std::discrete_distribution<int> operation =
            gros ? std::discrete_distribution<int>{3, 1, 3, 1, 1}
                 : std::discrete_distribution<int>{4, 2, 1, 1, 2};
        for (int pas = 0; pas < (gros ? 40 : 80); ++pas) {
            const std::string& s = Tirer(alea, Sections);
            const std::string& c = Tirer(alea, Cles);
            const std::string& v = Tirer(alea, Valeurs);
            const std::string avant = modele.Octets();
            bool change = false, lecture = false;
            switch (operation(alea)) {
            case 0:
                journal += "Ecrire " + Visible(s) + " " + Visible(c) + " " + Visible(v) + "\n";
                change = ini.Ecrire(s, c, v);
                modele.Ecrire(s, c, v);
                break;
            case 1:
                journal += "SupprimerCle " + Visible(s) + " " + Visible(c) + "\n";
                change = ini.SupprimerCle(s, c);
                modele.SupprimerCle(s, c);
                break;
            case 2:
                journal += "SupprimerSection " + Visible(s) + "\n";
                change = ini.SupprimerSection(s);
                modele.SupprimerSection(s);
                break;
            case 3:
                // Relu du disque : l'index rebâti doit valoir l'index tenu.
                journal += "Relire\n";
                ini = FichierIni::Analyser(ini.Serialiser());
                break;
            default:
                journal += "Lire " + Visible(s) + " " + Visible(c) + "\n";
                lecture = true;
                break;
            }
            const std::string octets = ini.Serialiser();
            ASSERT_TRUE(octets == modele.Octets())
                << "graine " << graine << ", pas " << pas << "\nmoteur " << Visible(octets)
                << "\nmodèle " << Visible(modele.Octets()) << "\n"
                << journal;
            ASSERT_EQ(change, octets != avant) << "graine " << graine << "\n" << journal;
            if (!change && lecture) {
                ASSERT_EQ(ini.Lire(s, c), modele.Lire(s, c)) << "graine " << graine << "\n"
                                                             << journal;
                continue;   // rien n'a bougé : les autres lectures sont déjà vérifiées
            }
            const Lectures attendues = LecturesDe(modele);
            ASSERT_TRUE(MemesLectures(ini, attendues)) << "graine " << graine << "\n" << journal;
            // Ce qui est écrit se relit pareil une fois sur le disque.
            ASSERT_TRUE(MemesLectures(FichierIni::Analyser(octets), attendues))
                << "relu, graine " << graine << "\n"
                << journal;
        }
    }
}
