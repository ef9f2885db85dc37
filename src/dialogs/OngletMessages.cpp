#include "dialogs/OngletMessages.h"

#include <array>
#include <cctype>
#include <iterator>
#include <utility>

#include "dialogs/OngletGeneral.h"
#include "plateforme/Plateforme.h"
#include "socle/BoiteMessage.h"
#include "socle/Contexte.h"
#include "socle/InterfaceUtilisateur.h"

namespace {

std::string SuffixeUnite(UniteAlerte unite) {
    switch (unite) {
    case UniteAlerte::Octet: return " octet(s)";
    case UniteAlerte::Ko: return " Ko";
    case UniteAlerte::Mo: return " Mo";
    // Unité % sur une mémoire ou un disque (fichier retouché à la main) :
    // le pourcentage, comme elle le dit.
    default: return "%";
    }
}

// Les genres et les unités dans l'ordre de leurs options ; les capteurs
// après les six autres.
constexpr GenreAlerte Genres[] = {GenreAlerte::Systeme,
                                  GenreAlerte::GDI,
                                  GenreAlerte::USER,
                                  GenreAlerte::Memoire,
                                  GenreAlerte::MemoirePhysique,
                                  GenreAlerte::Disque,
                                  GenreAlerte::Processeur,
                                  GenreAlerte::Echange,
                                  GenreAlerte::Temperature,
                                  GenreAlerte::Batterie};
constexpr int NombreGenres = int(std::size(Genres));
constexpr int PremierCapteur = 6;
constexpr UniteAlerte Unites[] = {UniteAlerte::Pourcent, UniteAlerte::Octet, UniteAlerte::Ko,
                                  UniteAlerte::Mo};

// Rang d'une valeur dans son ordre ; -1 hors des codes.
template <class G, std::size_t N>
int Rang(const G (&valeurs)[N], G valeur) {
    for (std::size_t i = 0; i < N; ++i)
        if (valeurs[i] == valeur) return int(i);
    return -1;
}

// Les options des genres, dans l'ordre de Genres (valeurs constantes ou non).
template <class V>
auto OptionsGenres(V& c) {
    return std::array{&c.SysOption,         &c.GdiOption,     &c.UserOption,       &c.MemOption,
                      &c.RealMemOption,     &c.DisqueOption,  &c.ProcesseurOption, &c.EchangeOption,
                      &c.TemperatureOption, &c.BatterieOption};
}
static_assert(std::size(Genres) ==
              std::tuple_size_v<decltype(OptionsGenres(std::declval<TValeursOptions&>()))>);

// L'option d'un genre ; aucune hors des codes, ni pour un capteur que
// cette machine n'offre pas.
TOption* Genre(TValeursOptions& c, GenreAlerte genre) {
    const int i = Rang(Genres, genre);
    if (i < 0 || (i >= PremierCapteur && !c.GenresCapteurs)) return nullptr;
    return OptionsGenres(c)[std::size_t(i)];
}

TOption* Unite(TValeursOptions& c, UniteAlerte unite) {
    TOption* u[] = {&c.PourcentOption, &c.OctetOption, &c.KiloOption, &c.MegaOption};
    const int i = Rang(Unites, unite);
    return i < 0 ? nullptr : u[i];
}

void ChoisirGenre(TValeursOptions& c, GenreAlerte genre) {
    TOption* choisie = Genre(c, genre);
    for (TOption* o : OptionsGenres(c)) o->Choisie = false;
    choisie->Choisie = true;
}

void ChoisirUnite(TValeursOptions& c, UniteAlerte unite) {
    if (TOption* u = Unite(c, unite))
        Choisir(*u, {&c.PourcentOption, &c.OctetOption, &c.KiloOption, &c.MegaOption});
}

GenreAlerte GenreChoisi(const TValeursOptions& c) {
    const auto g = OptionsGenres(c);
    const int n = c.GenresCapteurs ? NombreGenres : PremierCapteur;
    for (int i = 0; i < n; ++i)
        if (g[std::size_t(i)]->Choisie) return Genres[i];
    return GenreAlerte::Systeme;
}

// Unité gardée pour ce genre : « % » pour un genre toujours en pour cent,
// aucune pour une température (en degrés), sinon celle choisie.
UniteAlerte UniteDuGenre(const TValeursOptions& c, GenreAlerte genre) {
    if (EnPourCent(genre)) return UniteAlerte::Pourcent;
    if (genre == GenreAlerte::Temperature) return UniteAlerte::Aucune;
    const TOption* u[] = {&c.PourcentOption, &c.OctetOption, &c.KiloOption, &c.MegaOption};
    for (int i = 0; i < 4; ++i)
        if (u[i]->Choisie) return Unites[i];
    return UniteAlerte::Pourcent;
}

// Règles du genre sur les unités, le choix d'unité et la longueur du seuil.
void ReglesDuGenre(TValeursOptions& c, GenreAlerte genre) {
    const bool pourcent = EnPourCent(genre);
    const bool degres = genre == GenreAlerte::Temperature;
    c.PourcentOption.Actif = pourcent || (c.SeuilsEtendus && !degres);
    c.OctetOption.Actif = c.KiloOption.Actif = c.MegaOption.Actif = !pourcent && !degres;
    c.EspaceDisqueCombo.Actif = genre == GenreAlerte::Disque;
    // Étendus : 5 chiffres, toute l'étendue du fichier (32767 Mo d'un disque) ;
    // le pour cent d'un capteur et les degrés en ont 3.
    c.SeuilLongueur = EstRessource(genre) ? 2 : pourcent || degres || !c.SeuilsEtendus ? 3 : 5;
}

// Plus grand seuil accepté : 100 pour le pour cent d'un capteur, sinon ce
// que tient le fichier.
int SeuilMaximum(GenreAlerte genre) {
    return EnPourCent(genre) && !EstRessource(genre) ? 100 : 32767;
}

void GenreOptionClick(TDialogueOptions& d, GenreAlerte genre) {
    TValeursOptions& c = d.C;
    if (!Genre(c, genre)) return;
    ChoisirGenre(c, genre);
    ReglesDuGenre(c, genre);
    // Une température n'a pas d'unité : aucune n'est montrée choisie.
    if (genre == GenreAlerte::Temperature)
        for (TOption* u : {&c.PourcentOption, &c.OctetOption, &c.KiloOption, &c.MegaOption})
            u->Choisie = false;
    else ChoisirUnite(c, EnPourCent(genre) ? UniteAlerte::Pourcent : UniteAlerte::Mo);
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

std::string DescriptionAvertissement(GenreAlerte ressource, const std::string& disque, int seuil,
                                     UniteAlerte unite) {
    const std::string n = std::to_string(seuil);
    switch (ressource) {
    case GenreAlerte::Systeme: return "Système < " + n + "%";
    case GenreAlerte::GDI: return "GDI < " + n + "%";
    case GenreAlerte::USER: return "USER < " + n + "%";
    case GenreAlerte::Memoire: return "Mémoire totale < " + n + SuffixeUnite(unite);
    case GenreAlerte::MemoirePhysique: return "Mémoire physique < " + n + SuffixeUnite(unite);
    case GenreAlerte::Disque: return "Disque " + disque + " < " + n + SuffixeUnite(unite);
    case GenreAlerte::Processeur: return "Processeur < " + n + "%";
    case GenreAlerte::Echange: return "Échange < " + n + SuffixeUnite(unite);
    case GenreAlerte::Batterie: return "Batterie < " + n + "%";
    case GenreAlerte::Temperature: return "Température > " + n + " °C";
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

bool OffreCapteurs(const Plateforme& p) { return p.Usages().BureauLinux && p.ACapteurs(); }

void PreparerMessages(TValeursOptions& c, Plateforme& p) {
    c.GenresCapteurs = OffreCapteurs(p);
    c.CapteursPresents = {};
    if (c.GenresCapteurs) {
        const Capteur capteurs[] = {Capteur::Processeur, Capteur::Echange, Capteur::Temperature,
                                    Capteur::Batterie};
        for (std::size_t i = 0; i < c.CapteursPresents.size(); ++i)
            c.CapteursPresents[i] = p.Capteurs().Possede(capteurs[i]);
    }
    PreparerMessages(c, p.Usages().BureauLinux);
}

void ActiverEditeurAvertissement(TValeursOptions& c, bool actif) {
    for (TOption* o :
         {&c.SysOption, &c.GdiOption, &c.UserOption, &c.MemOption, &c.RealMemOption,
          &c.DisqueOption, &c.PourcentOption, &c.OctetOption, &c.KiloOption, &c.MegaOption})
        o->Actif = actif;
    // Un capteur que la machine n'a pas reste fermé : son alerte se
    // choisit et s'efface quand même depuis la liste.
    TOption* capteurs[] = {&c.ProcesseurOption, &c.EchangeOption, &c.TemperatureOption,
                           &c.BatterieOption};
    for (std::size_t i = 0; i < c.CapteursPresents.size(); ++i)
        capteurs[i]->Actif = actif && c.GenresCapteurs && c.CapteursPresents[i];
    c.SeuilBox.Actif = actif;
    c.EspaceDisqueCombo.Actif = false;
    if (actif) ReglesDuGenre(c, GenreChoisi(c));
}

void RessourceOptionClick(TDialogueOptions& d, GenreAlerte genre) {
    if (EstRessource(genre)) GenreOptionClick(d, genre);
}

void MemoireOptionClick(TDialogueOptions& d, GenreAlerte genre) {
    if (!EstRessource(genre)) GenreOptionClick(d, genre);
}

void CapteurOptionClick(TDialogueOptions& d, GenreAlerte genre) {
    const TOption* o = EstCapteur(genre) ? Genre(d.C, genre) : nullptr;
    if (o && o->Actif) GenreOptionClick(d, genre);
}

void UniteOptionClick(TDialogueOptions& d) { MettreAJourAvertissement(d); }

void MettreAJourAvertissement(TDialogueOptions& d) {
    TValeursOptions& c = d.C;
    if (!c.AvertirList.ASelection() || d.RemplissageAvertissement) return;
    const std::size_t i = std::size_t(c.AvertirList.Selection);
    if (i >= d.TempAvertissement.size()) return;
    if (c.SeuilBox.Texte.empty()) c.SeuilBox.Texte = "0";
    const GenreAlerte genre = GenreChoisi(c);
    const UniteAlerte unite = UniteDuGenre(c, genre);
    const std::string lettre = LettreChoisie(c.EspaceDisqueCombo);
    const std::optional<std::int32_t> n = LireNombre(c.SeuilBox.Texte);
    const std::int16_t seuil = std::int16_t(n && *n >= -32768 && *n <= 32767 ? *n : 0);

    c.AvertirList.Lignes[i] = DescriptionAvertissement(genre, lettre, seuil, unite);
    TAvertissement& a = *d.TempAvertissement[i];
    a.Ressource = genre;
    a.Seuil = seuil;
    a.Unite = unite;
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
    const GenreAlerte genre = Genre(c, a.Ressource) ? a.Ressource : GenreAlerte::Systeme;
    GenreOptionClick(d, genre);
    c.SeuilBox.Texte = std::to_string(a.Seuil);
    if (genre == GenreAlerte::Disque) {
        const int ligne = LigneDeLettre(c.EspaceDisqueCombo, a.Disque);
        if (ligne >= 0) c.EspaceDisqueCombo.Selection = ligne;
    }
    if (!EnPourCent(genre)) ChoisirUnite(c, a.Unite);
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
    // Le genre resté d'une alerte d'un capteur absent : l'ajout repart
    // d'un genre ouvert.
    if (!Genre(c, GenreChoisi(c))->Actif) {
        ChoisirGenre(c, GenreAlerte::Systeme);
        ReglesDuGenre(c, GenreAlerte::Systeme);
        ChoisirUnite(c, UniteAlerte::Pourcent);
    }
    const GenreAlerte genre = GenreChoisi(c);
    const UniteAlerte unite = UniteDuGenre(c, genre);
    const std::string lettre = LettreChoisie(c.EspaceDisqueCombo);
    c.AvertirList.Lignes.push_back(DescriptionAvertissement(genre, lettre, 0, unite));
    c.AvertirList.Selection = int(c.AvertirList.Lignes.size()) - 1;
    auto a = std::make_unique<TAvertissement>();
    a->Ressource = genre;
    a->Unite = unite;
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
    // The selection is cleared and the editor closed, so a later change in the controls cannot
    // reach the warning that moved up into this position.
    c.AvertirList.Selection = -1;
    ActiverEditeurAvertissement(c, false);
}

std::optional<std::string> SeuilBoxExit(TDialogueOptions& d) {
    // Vide à la sortie : rien ne change ; la mise à jour suivante y mettra « 0 ».
    TZone& seuil = d.C.SeuilBox;
    if (seuil.Texte.empty()) return std::nullopt;
    // Cinq chiffres peuvent dépasser le seuil sur 16 bits du fichier, trois
    // le pour cent d'un capteur : refusé plutôt que gardé faux.
    if (SeuilTropGrand(d.C)) {
        const bool pourcent = SeuilMaximum(GenreChoisi(d.C)) == 100;
        seuil.Texte.clear();
        return std::string(pourcent ? TexteSeuilPourcentInvalide : TexteSeuilInvalide);
    }
    MettreAJourAvertissement(d);
    return std::nullopt;
}

bool SeuilTropGrand(const TValeursOptions& c) {
    const std::optional<std::int32_t> n = LireNombre(c.SeuilBox.Texte);
    return n && (*n < -32768 || *n > SeuilMaximum(GenreChoisi(c)));
}

void EspaceDisqueComboChange(TDialogueOptions& d) { MettreAJourAvertissement(d); }
