#include "dialogs/OngletMessages.h"

#include <cctype>

#include "dialogs/OngletGeneral.h"
#include "socle/BoiteMessage.h"
#include "socle/Contexte.h"
#include "socle/InterfaceUtilisateur.h"

namespace {

std::string SuffixeUnite(int unite) {
    switch (unite) {
    case 2: return " octet(s)";
    case 3: return " Ko";
    case 4: return " Mo";
    // Unité 1 sur une mémoire ou un disque (fichier retouché à la main) :
    // le pourcentage, comme elle le dit.
    default: return "%";
    }
}

TOption* Genre(TValeursOptions& c, int genre) {
    TOption* g[] = {&c.SysOption, &c.GdiOption,     &c.UserOption,
                    &c.MemOption, &c.RealMemOption, &c.DisqueOption};
    return genre >= 1 && genre <= 6 ? g[genre - 1] : nullptr;
}

TOption* Unite(TValeursOptions& c, int unite) {
    TOption* u[] = {&c.PourcentOption, &c.OctetOption, &c.KiloOption, &c.MegaOption};
    return unite >= 1 && unite <= 4 ? u[unite - 1] : nullptr;
}

void ChoisirGenre(TValeursOptions& c, int genre) {
    Choisir(*Genre(c, genre), {&c.SysOption, &c.GdiOption, &c.UserOption, &c.MemOption,
                               &c.RealMemOption, &c.DisqueOption});
}

void ChoisirUnite(TValeursOptions& c, int unite) {
    if (TOption* u = Unite(c, unite))
        Choisir(*u, {&c.PourcentOption, &c.OctetOption, &c.KiloOption, &c.MegaOption});
}

int GenreChoisi(const TValeursOptions& c) {
    const TOption* g[] = {&c.SysOption, &c.GdiOption,     &c.UserOption,
                          &c.MemOption, &c.RealMemOption, &c.DisqueOption};
    for (int i = 0; i < 6; ++i)
        if (g[i]->Choisie) return i + 1;
    return 1;
}

int UniteChoisie(const TValeursOptions& c) {
    const TOption* u[] = {&c.PourcentOption, &c.OctetOption, &c.KiloOption, &c.MegaOption};
    for (int i = 0; i < 4; ++i)
        if (u[i]->Choisie) return i + 1;
    return 1;
}

// Règles du genre sur les unités, le choix d'unité et la longueur du seuil.
void ReglesDuGenre(TValeursOptions& c, int genre) {
    const bool ressource = genre <= 3;
    c.PourcentOption.Actif = ressource || c.SeuilsEtendus;
    c.OctetOption.Actif = c.KiloOption.Actif = c.MegaOption.Actif = !ressource;
    c.EspaceDisqueCombo.Actif = genre == 6;
    // Étendus : 5 chiffres, toute l'étendue du fichier (32767 Mo d'un disque).
    c.SeuilLongueur = ressource ? 2 : c.SeuilsEtendus ? 5 : 3;
}

void GenreOptionClick(TDialogueOptions& d, int genre) {
    TValeursOptions& c = d.C;
    if (!Genre(c, genre)) return;
    ChoisirGenre(c, genre);
    ReglesDuGenre(c, genre);
    ChoisirUnite(c, genre <= 3 ? 1 : 4);
    MettreAJourAvertissement(d);
}

// Ligne de la lettre dans le choix d'unité ; une lettre qu'il n'a pas
// (unité absente de cette machine) y est ajoutée à son rang, pour que
// l'alerte la garde. -1 pour un texte qui n'est pas une lettre.
int LigneDeLettre(TListe& choix, const std::string& disque) {
    if (disque.size() != 1 || !std::isalpha(static_cast<unsigned char>(disque[0]))) return -1;
    const char lettre = char(std::toupper(static_cast<unsigned char>(disque[0])));
    std::size_t i = 0;
    for (; i < choix.Lignes.size(); ++i) {
        const char l = choix.Lignes[i].empty() ? 0 : choix.Lignes[i][0];
        if (l == lettre) return int(i);
        if (l > lettre) break;
    }
    choix.Lignes.insert(choix.Lignes.begin() + std::ptrdiff_t(i), std::string(1, lettre) + ":");
    if (choix.Selection >= int(i)) ++choix.Selection;
    return int(i);
}

}   // namespace

std::string DescriptionAvertissement(int ressource, const std::string& disque, int seuil,
                                     int unite) {
    const std::string n = std::to_string(seuil);
    switch (ressource) {
    case 1: return "Système < " + n + "%";
    case 2: return "GDI < " + n + "%";
    case 3: return "USER < " + n + "%";
    case 4: return "Mémoire totale < " + n + SuffixeUnite(unite);
    case 5: return "Mémoire physique < " + n + SuffixeUnite(unite);
    case 6: return "Disque " + disque + " < " + n + SuffixeUnite(unite);
    default: return std::string();
    }
}

std::string LettreChoisie(const TListe& choix) {
    const std::string ligne = choix.Choisie();
    return ligne.empty() ? std::string() : ligne.substr(0, 1);
}

void PreparerMessages(TValeursOptions& c, bool etendus) {
    c.SeuilsEtendus = etendus;
    c.EspaceDisqueCombo.Lignes = c.DriveBox.Lignes;
    c.EspaceDisqueCombo.Selection = c.DriveBox.Selection;
    ActiverEditeurAvertissement(c, false);
}

void ActiverEditeurAvertissement(TValeursOptions& c, bool actif) {
    for (TOption* o :
         {&c.SysOption, &c.GdiOption, &c.UserOption, &c.MemOption, &c.RealMemOption,
          &c.DisqueOption, &c.PourcentOption, &c.OctetOption, &c.KiloOption, &c.MegaOption})
        o->Actif = actif;
    c.SeuilBox.Actif = actif;
    c.EspaceDisqueCombo.Actif = false;
    if (actif) ReglesDuGenre(c, GenreChoisi(c));
}

void RessourceOptionClick(TDialogueOptions& d, int genre) {
    if (genre >= 1 && genre <= 3) GenreOptionClick(d, genre);
}

void MemoireOptionClick(TDialogueOptions& d, int genre) {
    if (genre >= 4 && genre <= 6) GenreOptionClick(d, genre);
}

void UniteOptionClick(TDialogueOptions& d) { MettreAJourAvertissement(d); }

void MettreAJourAvertissement(TDialogueOptions& d) {
    TValeursOptions& c = d.C;
    if (!c.AvertirList.ASelection() || d.RemplissageAvertissement) return;
    const std::size_t i = std::size_t(c.AvertirList.Selection);
    if (i >= d.TempAvertissement.size()) return;
    if (c.SeuilBox.Texte.empty()) c.SeuilBox.Texte = "0";
    const int genre = GenreChoisi(c);
    const int unite = UniteChoisie(c);
    const std::string lettre = LettreChoisie(c.EspaceDisqueCombo);
    const std::optional<std::int32_t> n = LireNombre(c.SeuilBox.Texte);
    const std::int16_t seuil = std::int16_t(n && *n >= -32768 && *n <= 32767 ? *n : 0);

    c.AvertirList.Lignes[i] = DescriptionAvertissement(genre, lettre, seuil, unite);
    TAvertissement& a = *d.TempAvertissement[i];
    a.Ressource = std::uint8_t(genre);
    a.Seuil = seuil;
    a.Unite = std::uint8_t(unite);
    a.Disque = lettre;
    a.Compteur = 0;
}

void AvertirListClick(TDialogueOptions& d) {
    TValeursOptions& c = d.C;
    if (!c.AvertirList.ASelection()) return;
    const std::size_t i = std::size_t(c.AvertirList.Selection);
    if (i >= d.TempAvertissement.size()) return;
    const TAvertissement& a = *d.TempAvertissement[i];
    ActiverEditeurAvertissement(c, true);
    d.RemplissageAvertissement = true;
    const int genre = a.Ressource >= 1 && a.Ressource <= 6 ? a.Ressource : 1;
    GenreOptionClick(d, genre);
    c.SeuilBox.Texte = std::to_string(a.Seuil);
    if (genre == 6) {
        const int ligne = LigneDeLettre(c.EspaceDisqueCombo, a.Disque);
        if (ligne >= 0) c.EspaceDisqueCombo.Selection = ligne;
    }
    if (genre >= 4) ChoisirUnite(c, a.Unite);
    d.RemplissageAvertissement = false;
}

void AjouterAvertissementCmdClick(TDialogueOptions& d, TContexte& contexte) {
    TValeursOptions& c = d.C;
    if (d.TempAvertissement.size() >= std::size_t(MaximumAvertissements)) {
        BoiteMessage(contexte, TexteMaximumAvertissements, contexte.TitreProgramme,
                     Boite::OK | Boite::IconeExclamation, 0);
        return;
    }
    ActiverEditeurAvertissement(c, true);
    c.SeuilBox.Texte = "0";
    const int genre = GenreChoisi(c);
    const int unite = UniteChoisie(c);
    const std::string lettre = LettreChoisie(c.EspaceDisqueCombo);
    c.AvertirList.Lignes.push_back(DescriptionAvertissement(genre, lettre, 0, unite));
    c.AvertirList.Selection = int(c.AvertirList.Lignes.size()) - 1;
    auto a = std::make_unique<TAvertissement>();
    a->Ressource = std::uint8_t(genre);
    a->Unite = std::uint8_t(unite);
    a->Disque = lettre;
    d.TempAvertissement.push_back(std::move(a));
}

void EffacerAvertissementCmdClick(TDialogueOptions& d) {
    TValeursOptions& c = d.C;
    if (!c.AvertirList.ASelection()) return;
    const std::size_t i = std::size_t(c.AvertirList.Selection);
    if (i < d.TempAvertissement.size())
        d.TempAvertissement.erase(d.TempAvertissement.begin() + std::ptrdiff_t(i));
    c.AvertirList.Lignes.erase(c.AvertirList.Lignes.begin() + std::ptrdiff_t(i));
    c.AvertirList.Selection = -1;
    ActiverEditeurAvertissement(c, false);
}

std::optional<std::string> SeuilBoxExit(TDialogueOptions& d) {
    // Vide à la sortie : rien ne change ; la mise à jour suivante y mettra « 0 ».
    TZone& seuil = d.C.SeuilBox;
    if (seuil.Texte.empty()) return std::nullopt;
    // Cinq chiffres peuvent dépasser le seuil sur 16 bits du fichier :
    // refusé plutôt que gardé faux.
    const std::optional<std::int32_t> n = LireNombre(seuil.Texte);
    if (n && (*n < -32768 || *n > 32767)) {
        seuil.Texte.clear();
        return std::string(TexteSeuilInvalide);
    }
    MettreAJourAvertissement(d);
    return std::nullopt;
}

void EspaceDisqueComboChange(TDialogueOptions& d) { MettreAJourAvertissement(d); }
