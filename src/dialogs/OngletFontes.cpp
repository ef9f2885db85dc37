/*
 * Builds the chosen font in c.Exemple from three lists, name, size and style, and keeps two gauge
 * colours beside it until applying copies them to the state. A list without a selection leaves its
 * part of Exemple unchanged. The name and size lists must be filled before RemplirFontes, which
 * finds the current font by comparing row texts.
 */
#include "dialogs/OngletFontes.h"

#include <algorithm>
#include <stdexcept>

#include "config/Etat.h"
#include "config/Profil.h"

// The order must match StylesDesLignes, since StyleListClick uses the row number as an index into
// that table.
const char* const LignesStyles[4] = {"Standard", "Italique", "Gras", "Gras italique"};

namespace {

// Styles des lignes 0 à 3 de StyleList.
constexpr unsigned StylesDesLignes[4] = {0, StyleFonte::Italique, StyleFonte::Gras,
                                         StyleFonte::Gras | StyleFonte::Italique};

// The match is exact, including case; -1 means no selection.
int Ligne(const TListe& liste, const std::string& texte) {
    for (std::size_t i = 0; i < liste.Lignes.size(); ++i)
        if (liste.Lignes[i] == texte) return int(i);
    return -1;
}

void SelectionnerFonte(TValeursOptions& c, const TFonte& f) {
    c.FontList.Selection = Ligne(c.FontList, f.Nom);
    c.TailleList.Selection = f.Taille >= TailleMinimale && f.Taille <= TailleMaximale
                                 ? Ligne(c.TailleList, std::to_string(f.Taille))
                                 : -1;
    c.StyleList.Selection = LigneStyle(f.Style);
}

}   // namespace

std::vector<std::string> TrierPolices(std::vector<std::string> polices) {
    // Names are ordered without regard to ASCII case, then by raw text when they differ only in
    // case. This gives a definite order and puts identical names side by side, which std::unique
    // needs.
    const auto avant = [](const std::string& a, const std::string& b) {
        const std::string ma = MinusculesAscii(a), mb = MinusculesAscii(b);
        return ma != mb ? ma < mb : a < b;
    };
    std::sort(polices.begin(), polices.end(), avant);
    // Only identical names are merged: "Arial" and "arial" both stay.
    polices.erase(std::unique(polices.begin(), polices.end()), polices.end());
    return polices;
}

std::vector<std::string> LignesTailles() {
    std::vector<std::string> lignes;
    for (int t = TailleMinimale; t <= TailleMaximale; ++t) lignes.push_back(std::to_string(t));
    return lignes;
}

int LigneStyle(unsigned style) {
    // The whole value must match, so a style carrying any further bit has no row and gives -1.
    for (int i = 0; i < 4; ++i)
        if (StylesDesLignes[i] == style) return i;
    return -1;
}

void RemplirFontes(TValeursOptions& c, const TEtat& etat) {
    c.CouleurExemplesJauge = etat.Config.CouleursJauge[1];
    c.Jauge49Couleur = etat.Config.CouleurInferieure;
    c.Jauge51Couleur = etat.Config.CouleurSuperieure;
    try {
        SelectionnerFonte(c, etat.Fonte);
    } catch (const std::exception&) {
        // Repli sur la fonte du dialogue.
        SelectionnerFonte(c, TFonte{});
    }
    // The lines above only set selections; these calls carry them into Exemple, which
    // AppliquerFontes reads.
    FontListClick(c);
    TailleListClick(c);
    StyleListClick(c);
}

void AppliquerFontes(const TValeursOptions& c, TEtat& etat) {
    etat.Fonte.Nom = c.Exemple.Nom;
    etat.Fonte.Style = c.Exemple.Style;
    etat.Fonte.Taille = c.Exemple.Taille;
    etat.Config.CouleurInferieure = c.Jauge49Couleur;
    etat.Config.CouleurSuperieure = c.Jauge51Couleur;
}

void FontListClick(TValeursOptions& c) {
    if (c.FontList.ASelection()) c.Exemple.Nom = c.FontList.Choisie();
}

void TailleListClick(TValeursOptions& c) {
    // std::stoi throws on text that is not a number, so the rows must be plain decimals like those
    // of LignesTailles.
    if (c.TailleList.ASelection())
        c.Exemple.Taille = std::int16_t(std::stoi(c.TailleList.Choisie()));
}

void StyleListClick(TValeursOptions& c) {
    // The table has four entries, so StyleList must not have more rows than that.
    if (c.StyleList.ASelection()) c.Exemple.Style = StylesDesLignes[c.StyleList.Selection];
}

void Jauge49LabelClick(TValeursOptions& c, const ChoixCouleur& choisir) {
    // The returned colour is stored as it is, so a cancelled choice must return the colour it was
    // given. The state changes only in AppliquerFontes.
    if (choisir) c.Jauge49Couleur = choisir(c.Jauge49Couleur);
}

void Jauge51LabelClick(TValeursOptions& c, const ChoixCouleur& choisir) {
    if (choisir) c.Jauge51Couleur = choisir(c.Jauge51Couleur);
}
