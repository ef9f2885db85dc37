/*
 * Moves every setting in the table away from its default, and lists those that equal it. Both
 * operations share one walk over the table, which hands each key and a reference to its field to a
 * generic function; the field's type then decides at compile time whether it is handled as a
 * boolean, a text or a number. Running the first and then the second on a reread state shows which
 * settings were lost on the way.
 */
#include "support/ReglagesEloignes.h"

#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "config/ClesConfig.h"

namespace {

// The member pointer serves only to deduce its class S, which picks the configuration or the font
// as the object to apply it to.
template <class T, class S>
S& Objet(T S::*, TConfig& config, TFonte& fonte) {
    if constexpr (std::is_same_v<S, TConfig>) return config;
    else return fonte;
}

// f(clé, champ) pour chaque ligne de la table, le champ en référence.
template <class F>
void PourChaqueReglage(TConfig& config, TFonte& fonte, F&& f) {
    for (const Reglage& r : Reglages)
        std::visit(
            [&](auto champ) {
                // A gauge colour is designated by its index in an array, not by a member pointer,
                // hence its own branch; at() throws if the index is out of range.
                if constexpr (std::is_same_v<decltype(champ), CaseCouleurJauge>)
                    f(r.C, config.CouleursJauge.at(champ.Indice));
                else f(r.C, Objet(champ, config, fonte).*champ);
            },
            r.Champ);
}

// Nombre du défaut d'une clé entière ou d'un mot.
std::int32_t NombreParDefaut(const Cle& c) {
    // A word key keeps its default as text, so it is translated to its code; other keys hold the
    // number directly.
    return c.Sorte == Forme::Mot ? CodeDuMot(*c.Mots, std::string(c.Defaut)) : c.DefautEntier;
}

std::int32_t NombreEloigne(const Cle& c) {
    const std::int32_t defaut = NombreParDefaut(c);
    if (c.Sorte == Forme::Mot) {
        // The first code that differs from the default is enough; a table offering no other value
        // throws rather than leaving the setting unchanged.
        for (const LigneMot& l : c.Mots->Lignes)
            if (l.Code != defaut) return l.Code;
        throw std::logic_error("mot sans autre valeur");
    }
    if (c.Sorte != Forme::Entier) throw std::logic_error("forme sans nombre");
    // Steps down only when the default is already at the maximum: with a maximum of 10, a default
    // of 4 gives 5 and a default of 10 gives 9.
    return defaut < c.Max ? defaut + 1 : defaut - 1;
}

std::string TexteEloigne(const Cle& c) {
    // The prefix goes in front so that it survives the cut: default "abc" with width 3 becomes
    // "xabc", then "xab". A width of 0 means no limit.
    std::string t = "x" + std::string(c.Defaut);
    if (c.Largeur != 0 && t.size() > c.Largeur) t.resize(c.Largeur);
    return t;
}

}   // namespace

void EloignerReglages(TConfig& config, TFonte& fonte) {
    PourChaqueReglage(config, fonte, [](const Cle& c, auto& champ) {
        using T = std::remove_reference_t<decltype(champ)>;
        if constexpr (std::is_same_v<T, bool>) champ = c.Defaut != "Oui";
        else if constexpr (std::is_same_v<T, std::string>) champ = TexteEloigne(c);
        else champ = static_cast<T>(NombreEloigne(c));
    });
}

std::vector<std::string> ReglagesAuDefaut(const TConfig& config, const TFonte& fonte) {
    // The walk needs modifiable references, so it works on copies and the caller's objects stay
    // constant.
    TConfig c = config;
    TFonte f = fonte;
    std::vector<std::string> au_defaut;
    PourChaqueReglage(c, f, [&](const Cle& cle, auto& champ) {
        using T = std::remove_reference_t<decltype(champ)>;
        bool defaut;
        if constexpr (std::is_same_v<T, bool>) defaut = champ == (cle.Defaut == "Oui");
        else if constexpr (std::is_same_v<T, std::string>) defaut = champ == cle.Defaut;
        else defaut = static_cast<std::int32_t>(champ) == NombreParDefaut(cle);
        if (defaut) au_defaut.push_back(std::string(cle.Section) + "/" + std::string(cle.Nom));
    });
    return au_defaut;
}
