/*
 * Moves the general settings between the configuration record and the controls held in the dialog
 * values. RemplirGeneral copies them out and AppliquerGeneral writes them back; in between, the
 * event handlers touch only the dialog values, so an edit reaches the configuration at the apply
 * step. Number zones hold plain text, read through LireNombre. The apply step checks ranges again,
 * because a zone may hold text that its exit check has not seen.
 */
#include "dialogs/OngletGeneral.h"

#include "config/Etat.h"
#include "config/Profil.h"
#include "socle/BoiteMessage.h"
#include "socle/InterfaceUtilisateur.h"
#include "socle/Textes.h"

namespace {

int EspacementBureau(TContexte& contexte, const char* cle, int defaut) {
    return int(contexte.P.Profils().GetProfileInt("Desktop", cle, defaut));
}

// Nombre d'une zone dans [min, max], sinon `autre` (zone jamais quittée
// qui n'a pas été vérifiée).
std::int32_t NombreOu(const TZone& zone, std::int32_t min, std::int32_t max, std::int32_t autre) {
    // Bounds are inclusive, and unreadable text gets the same fallback as a number out of range.
    // With 0 to 65535 and a fallback of 1000, "70000" gives 1000 and "0" stays 0.
    const std::optional<std::int32_t> n = LireNombre(zone.Texte);
    return n && *n >= min && *n <= max ? *n : autre;
}

// Swatches count from 1; another number gives null, which ShapeMouseDown tests before writing.
TCouleur* Pastille(TValeursOptions& c, int pastille) {
    switch (pastille) {
    case 1: return &c.Shape1;
    case 2: return &c.Shape2;
    case 3: return &c.Shape3;
    case 4: return &c.Shape4;
    default: return nullptr;
    }
}

}   // namespace

// Only ErreurConfiguration becomes an absent value; another exception would pass through to the
// caller.
std::optional<std::int32_t> LireNombre(const std::string& texte) {
    try {
        return InterpreterEntier(texte);
    } catch (const ErreurConfiguration&) {
        return std::nullopt;
    }
}

int EspacementBureauHorizontal(TContexte& contexte) {
    return EspacementBureau(contexte, "IconSpacing", 75);
}

int EspacementBureauVertical(TContexte& contexte) {
    return EspacementBureau(contexte, "IconVerticalSpacing", 72);
}

void RemplirGeneral(TValeursOptions& c, TEtat& etat) {
    const TConfig& k = etat.Config;
    // Zero in the configuration stands for the desktop's own spacing: the box is unticked and the
    // closed zone merely displays the desktop value. AppliquerGeneral writes 0 back for an
    // unticked box, so that displayed number is not stored.
    c.HorizontalCheck.Coche = k.EspacementHorizontal != 0;
    c.HorizontalBox.Actif = c.HorizontalCheck.Coche;
    c.HorizontalBox.Texte = std::to_string(
        c.HorizontalCheck.Coche ? k.EspacementHorizontal : EspacementBureauHorizontal(etat));
    c.VerticalCheck.Coche = k.EspacementVertical != 0;
    c.VerticalBox.Actif = c.VerticalCheck.Coche;
    c.VerticalBox.Texte = std::to_string(c.VerticalCheck.Coche ? k.EspacementVertical
                                                               : EspacementBureauVertical(etat));

    // Une valeur hors de ses codes laisse l'option du dessin.
    if (k.AuDessus) Choisir(c.AuDessusOption, {&c.AuDessusOption, &c.NormaleOption});
    else Choisir(c.NormaleOption, {&c.AuDessusOption, &c.NormaleOption});
    TOption* memoire[] = {&c.MemOctetOption, &c.MemKiloOption, &c.MemMegaOption};
    // Codes start at 1 and the array at 0, so the range test also guards the index: code 2 picks
    // memoire[1], the kilo option.
    if (k.ModeAffichageMemoire >= 1 && k.ModeAffichageMemoire <= 3)
        Choisir(*memoire[k.ModeAffichageMemoire - 1], {memoire[0], memoire[1], memoire[2]});
    if (k.ModeRafraichissementHorloge == 1)
        Choisir(c.HorlogeMinuteOption, {&c.HorlogeMinuteOption, &c.HorlogeSecondeOption});
    else if (k.ModeRafraichissementHorloge == 2)
        Choisir(c.HorlogeSecondeOption, {&c.HorlogeMinuteOption, &c.HorlogeSecondeOption});
    if (k.ModeMoniplex == 1)
        Choisir(c.ModeColonneOption, {&c.ModeColonneOption, &c.ModeLigneOption});
    else if (k.ModeMoniplex == 2)
        Choisir(c.ModeLigneOption, {&c.ModeColonneOption, &c.ModeLigneOption});

    // -1 is the code for never repeating; the zone is then left empty, the same state
    // NiceAvertissementBoxExit looks for.
    if (k.RepeterAvertir == -1) {
        Choisir(c.JamaisRepeterOption, {&c.JamaisRepeterOption, &c.RepeterOption});
        c.NiceAvertissementBox.Texte.clear();
    } else {
        Choisir(c.RepeterOption, {&c.JamaisRepeterOption, &c.RepeterOption});
        c.NiceAvertissementBox.Texte = std::to_string(k.RepeterAvertir);
    }
    c.SonoreCheck.Coche = k.Sons;

    c.Shape1 = k.CouleursJauge[0];
    c.Shape2 = k.CouleursJauge[1];
    c.Shape3 = k.CouleursJauge[2];
    c.Shape4 = k.CouleursJauge[3];

    c.ChaineDateBox.Texte = k.ChaineDate;
    c.ChaineHeureBox.Texte = k.ChaineHeure;
    c.RafraichissementBox.Texte = std::to_string(k.Rafraichissement);
}

void AppliquerGeneral(const TValeursOptions& c, TConfig& k) {
    // The range is checked before the cast to 8 bits, otherwise 300 would wrap to 44. A ticked box
    // with an unusable number gives 0, the same code as an unticked one.
    k.EspacementHorizontal = std::uint8_t(
        c.HorizontalCheck.Coche ? NombreOu(c.HorizontalBox, 0, 255, 0) : 0);
    k.EspacementVertical = std::uint8_t(c.VerticalCheck.Coche ? NombreOu(c.VerticalBox, 0, 255, 0)
                                                              : 0);

    k.AuDessus = c.AuDessusOption.Choisie;
    // With no option of a group chosen, the field keeps the value it already had; the two groups
    // below work the same way.
    if (c.MemOctetOption.Choisie) k.ModeAffichageMemoire = 1;
    else if (c.MemKiloOption.Choisie) k.ModeAffichageMemoire = 2;
    else if (c.MemMegaOption.Choisie) k.ModeAffichageMemoire = 3;
    if (c.HorlogeMinuteOption.Choisie) k.ModeRafraichissementHorloge = 1;
    else if (c.HorlogeSecondeOption.Choisie) k.ModeRafraichissementHorloge = 2;
    if (c.ModeColonneOption.Choisie) k.ModeMoniplex = 1;
    else if (c.ModeLigneOption.Choisie) k.ModeMoniplex = 2;

    // Une zone vide n'est jamais appliquée : elle vaut « ne jamais répéter ».
    k.RepeterAvertir = c.RepeterOption.Choisie
                           ? std::int16_t(NombreOu(c.NiceAvertissementBox, -32768, 32767, -1))
                           : std::int16_t(-1);
    k.Sons = c.SonoreCheck.Coche;

    k.ChaineDate = CouperTexte(c.ChaineDateBox.Texte, Limite::Format);
    k.ChaineHeure = CouperTexte(c.ChaineHeureBox.Texte, Limite::Format);
    k.Rafraichissement = std::uint16_t(NombreOu(c.RafraichissementBox, 0, 65535, 1000));

    k.CouleursJauge = {c.Shape1, c.Shape2, c.Shape3, c.Shape4};
}

void HorizontalCheckClick(TValeursOptions& c, TContexte& contexte) {
    c.HorizontalBox.Actif = c.HorizontalCheck.Coche;
    // Unticking overwrites what was typed; ticking leaves the text, so the desktop value serves as
    // the starting point.
    if (!c.HorizontalCheck.Coche)
        c.HorizontalBox.Texte = std::to_string(EspacementBureauHorizontal(contexte));
}

void VerticalCheckClick(TValeursOptions& c, TContexte& contexte) {
    c.VerticalBox.Actif = c.VerticalCheck.Coche;
    if (!c.VerticalCheck.Coche)
        c.VerticalBox.Texte = std::to_string(EspacementBureauVertical(contexte));
}

const char* VerifierEspacement(TZone& zone) {
    // Deux chiffres au plus à la frappe, mais le réglage tient 0 à 255 : un
    // espacement plus grand lu du fichier reste bon ; au-delà (celui du
    // bureau), il ne tiendrait pas dans ses 8 bits. « Ok » vérifie pareil.
    const std::optional<std::int32_t> n = LireNombre(zone.Texte);
    // 0 is refused because it is the stored code for an unticked box.
    if (n && *n >= 1 && *n <= 255) return nullptr;
    zone.Texte.clear();
    return TexteEspacementInvalide;
}

const char* VerifierRafraichissement(TZone& zone) {
    const std::optional<std::int32_t> n = LireNombre(zone.Texte);
    if (n && *n >= 1 && *n <= 65535) return nullptr;
    zone.Texte = RafraichissementParDefaut;
    // "0" reads as a number and gets the range message; text that does not read gets the other
    // one. In both cases the zone already holds the default, which passes this same check.
    return n ? TexteRafraichissementInvalide : TexteEntierIncorrect;
}

void AvertirOptions(TContexte& contexte, const char* texte) {
    BoiteMessage(contexte, texte, contexte.TitreProgramme, Boite::OK | Boite::IconeExclamation, 0);
}

// Entering the zone is enough to choose repetition, and leaving it empty goes back to never.
// AppliquerGeneral reads the number only while RepeterOption is chosen.
void NiceAvertissementBoxEnter(TValeursOptions& c) {
    Choisir(c.RepeterOption, {&c.JamaisRepeterOption, &c.RepeterOption});
}

void NiceAvertissementBoxExit(TValeursOptions& c) {
    if (c.NiceAvertissementBox.Texte.empty())
        Choisir(c.JamaisRepeterOption, {&c.JamaisRepeterOption, &c.RepeterOption});
}

void ShapeMouseDown(TValeursOptions& c, int pastille, const ChoixCouleur& choisir) {
    TCouleur* couleur = Pastille(c, pastille);
    // Calling an empty std::function would throw, so a missing chooser ends the click here.
    if (!couleur || !choisir) return;
    *couleur = choisir(*couleur);
    if (pastille == 2) c.CouleurExemplesJauge = *couleur;
}
