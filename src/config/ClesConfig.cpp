/*
 * Links the table of keys and settings to the profile: each Cle carries its section, name, form
 * and default, and the functions here choose the matching low-level reader or writer. LireNombre
 * and EcrireNombre handle the forms that come down to a code, while LireTexte, LireChemin and
 * EcrireTexte handle text. LireReglages and EcrireReglages go through the whole table and use the
 * type of the target field to pick between the two families. An empty section argument stands for
 * the key's own section.
 */
#include "config/ClesConfig.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "socle/Textes.h"

namespace {

// La section de la clé, ou la section numérotée donnée.
template <class F>
decltype(auto) DansSection(const Cle& cle, const std::string& section, F&& f) {
    // Both returns must have the same type, since the function's return type is deduced from what
    // f gives back.
    if (!section.empty()) return f(section);
    return f(std::string(cle.Section));
}

// Signals a mistake in the calling code rather than in the user's file, so it is a logic_error,
// which the ErreurConfiguration handler in ChargerConfiguration does not catch.
[[noreturn]] void FormeFautive(const Cle& cle) {
    throw std::logic_error("Forme de la clé " + std::string(cle.Nom) + " inattendue ici");
}

// Le champ que remplit un réglage (constant pour l'écriture).
template <class Config, class Fonte, class T>
auto& Cible(Config& c, Fonte&, T TConfig::*champ) {
    // The overloads are chosen by the kind of target stored in the setting. Config is deduced, so
    // a const TConfig yields a const reference and one set of overloads serves both reading and
    // writing.
    return c.*champ;
}
template <class Config, class Fonte, class T>
auto& Cible(Config&, Fonte& f, T TFonte::*champ) {
    return f.*champ;
}
template <class Config, class Fonte>
auto& Cible(Config& c, Fonte&, CaseCouleurJauge k) {
    return c.CouleursJauge[k.Indice];
}

// Texte d'un code de jour ou de mois ; vide hors des codes, comme un mot.
template <class G>
std::string TexteDuCode(std::int32_t code) {
    // A code such as -1 or 300 does not fit in a byte and gives an empty text instead of being
    // converted to an enum value.
    if (!std::in_range<std::uint8_t>(code)) return {};
    const G g = GenreDuCode<G>(code);
    if constexpr (std::is_same_v<G, JourEvenement>) return TexteJour(g);
    else return TexteMois(g);
}

// Table order and file order are separate: a setting of rank 0 is written first wherever it stands
// in Reglages. The ranks must run from 0 to size minus 1 without repeats, because a repeated rank
// would leave a null entry that EcrireReglages would then follow.
constexpr auto OrdreEcriture = [] {
    std::array<const Reglage*, Reglages.size()> ordre{};
    for (const Reglage& r : Reglages) ordre[r.RangEcriture] = &r;
    return ordre;
}();

}   // namespace

// Brings yes/no, bounded integers, words, days and months to one integer. A yes/no key gives 1 or
// 0; a day or month is read as text, then turned into its code. The text forms have no code and
// end in FormeFautive.
std::int32_t LireNombre(IProfils& p, const Cle& cle, const std::string& section) {
    return DansSection(cle, section, [&](const std::string& s) -> std::int32_t {
        const std::string nom(cle.Nom);
        switch (cle.Sorte) {
        case Forme::OuiNon: return LireOuiNon(p, s, nom, std::string(cle.Defaut));
        case Forme::Entier: return LireEntierBorne(p, s, nom, cle.DefautEntier, cle.Min, cle.Max);
        case Forme::Mot: return LireMot(p, *cle.Mots, s, nom, std::string(cle.Defaut));
        case Forme::Jour:
            return CodeFichier(CodeJour(LireTexte(p, s, nom, std::string(cle.Defaut))));
        case Forme::Mois:
            return CodeFichier(CodeMois(LireTexte(p, s, nom, std::string(cle.Defaut))));
        case Forme::Texte:
        case Forme::ListeUnites: break;
        }
        FormeFautive(cle);
    });
}

std::string LireTexte(IProfils& p, const Cle& cle, const std::string& section,
                      const std::string& defaut) {
    if (cle.Sorte == Forme::Entier) FormeFautive(cle);   // son défaut n'est pas un texte
    std::string texte = DansSection(cle, section, [&](const std::string& s) {
        return LireTexte(p, s, std::string(cle.Nom), defaut);
    });
    // The cut also applies to the default. A width of 0 means no cut; with a width of 30, a text
    // of 40 is shortened to 30.
    if (cle.Largeur) return CouperTexte(texte, cle.Largeur);
    return texte;
}

std::string LireTexte(IProfils& p, const Cle& cle, const std::string& section) {
    return LireTexte(p, cle, section, std::string(cle.Defaut));
}

// Up to 255, or the key's own width if larger, the ordinary text reader and its cut are enough.
// Above that, say 4096, the key's width is set aside and the given length becomes the limit.
std::string LireChemin(IProfils& p, const Cle& cle, const std::string& section,
                       std::size_t longueur, const std::string& defaut) {
    if (longueur <= std::max<std::size_t>(cle.Largeur, 255))
        return LireTexte(p, cle, section, defaut);
    return DansSection(cle, section, [&](const std::string& s) {
        return LireChemin(p, s, std::string(cle.Nom), defaut, longueur);
    });
}

std::string LireChemin(IProfils& p, const Cle& cle, const std::string& section,
                       std::size_t longueur) {
    return LireChemin(p, cle, section, longueur, std::string(cle.Defaut));
}

// Reverse of LireNombre: the code is turned back into the form the key has in the file. For a
// yes/no key any nonzero value means yes, and a day or month code outside a byte is written as
// empty text.
void EcrireNombre(IProfils& p, const Cle& cle, std::int32_t valeur, const std::string& section) {
    DansSection(cle, section, [&](const std::string& s) {
        const std::string nom(cle.Nom);
        switch (cle.Sorte) {
        case Forme::OuiNon: return EcrireOuiNon(p, s, nom, valeur != 0);
        case Forme::Entier: return EcrireEntier(p, s, nom, valeur);
        case Forme::Mot: return EcrireMot(p, *cle.Mots, s, nom, valeur);
        case Forme::Jour: return EcrireTexte(p, s, nom, TexteDuCode<JourEvenement>(valeur));
        case Forme::Mois: return EcrireTexte(p, s, nom, TexteDuCode<MoisEvenement>(valeur));
        case Forme::Texte:
        case Forme::ListeUnites: break;
        }
        FormeFautive(cle);
    });
}

void EcrireTexte(IProfils& p, const Cle& cle, const std::string& valeur,
                 const std::string& section) {
    DansSection(cle, section,
                [&](const std::string& s) { EcrireTexte(p, s, std::string(cle.Nom), valeur); });
}

// Fills the fields in table order. If a value cannot be read, the exception leaves the earlier
// fields filled and the later ones as the caller set them.
void LireReglages(IProfils& p, TConfig& config, TFonte& fonte) {
    for (const Reglage& r : Reglages) {
        std::visit(
            [&](auto champ) {
                auto& v = Cible(config, fonte, champ);
                using T = std::remove_cvref_t<decltype(v)>;
                // The field's type decides the reader at compile time: text as it is, a bool from
                // a nonzero code, anything else by converting the code.
                if constexpr (std::is_same_v<T, std::string>) v = LireTexte(p, r.C);
                else if constexpr (std::is_same_v<T, bool>) v = LireNombre(p, r.C) != 0;
                else v = static_cast<T>(LireNombre(p, r.C));
            },
            r.Champ);
    }
}

void EcrireReglages(IProfils& p, const TConfig& config, const TFonte& fonte) {
    for (const Reglage* r : OrdreEcriture) {
        std::visit(
            [&](auto champ) {
                const auto& v = Cible(config, fonte, champ);
                using T = std::remove_cvref_t<decltype(v)>;
                // Bools and enums both pass through an integer, and EcrireNombre then gives them
                // the form their key requires.
                if constexpr (std::is_same_v<T, std::string>) EcrireTexte(p, r->C, v);
                else EcrireNombre(p, r->C, static_cast<std::int32_t>(v));
            },
            r->Champ);
    }
}
