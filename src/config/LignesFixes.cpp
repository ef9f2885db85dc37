#include "config/LignesFixes.h"

#include "config/Etat.h"
#include "probes/Mesures.h"

namespace {

// La lecture rangée ; vrai si elle diffère de la précédente. Comparée avant
// de bâtir le moindre texte : un rafraîchissement sans changement n'alloue rien.
template <class T>
bool Ranger(T& derniere, T lecture) {
    const T precedente = derniere;
    derniere = lecture;
    return lecture != precedente;
}

template <TasRessources Tas, std::uint8_t TDernieresMesures::*Derniere>
bool LireRessource(TEtat& etat) {
    return Ranger(etat.DernieresMesures.*Derniere, LireRessources(etat.P.Memoire(), Tas));
}

template <std::uint8_t TDernieresMesures::*Derniere>
std::string TexteRessource(TEtat& etat) {
    return std::to_string(etat.DernieresMesures.*Derniere) + "%";
}

template <std::uint8_t TDernieresMesures::*Derniere>
int PourcentageRessource(TEtat& etat) {
    return etat.DernieresMesures.*Derniere;
}

}   // namespace

namespace LecturesLignes {

bool LireMem(TEtat& etat) {
    return Ranger(etat.DernieresMesures.MemoireLibre, LireMemoireLibre(etat.P.Memoire()));
}
std::string TexteMem(TEtat& etat) {
    return TexteMemoire(etat.DernieresMesures.MemoireLibre, etat.Config.ModeAffichageMemoire,
                        etat.P.Regional().Parametres(), etat.P.Usages().ChiffresSignificatifs);
}
int PourcentageMem(TEtat& etat) { return PourcentageMemoire(etat.P, etat.DernieresMesures); }

bool LireMemPhysique(TEtat& etat) {
    return Ranger(etat.DernieresMesures.MemoirePhysiqueLibre,
                  LireMemoirePhysiqueLibre(etat.P.Memoire()));
}
std::string TexteMemPhysique(TEtat& etat) {
    return TexteMemoirePhysiqueLue(etat.DernieresMesures.MemoirePhysiqueLibre,
                                   etat.Config.ModeAffichageMemoire, etat.P.Regional().Parametres(),
                                   etat.P.Usages().ChiffresSignificatifs);
}
int PourcentageMemPhysique(TEtat& etat) {
    return PourcentageMemoirePhysique(etat.P, etat.DernieresMesures);
}

bool LireSys(TEtat& etat) {
    return LireRessource<TasRessources::Systeme, &TDernieresMesures::RessourcesSysteme>(etat);
}
bool LireGdi(TEtat& etat) {
    return LireRessource<TasRessources::GDI, &TDernieresMesures::RessourcesGDI>(etat);
}
bool LireUser(TEtat& etat) {
    return LireRessource<TasRessources::USER, &TDernieresMesures::RessourcesUSER>(etat);
}
std::string TexteSys(TEtat& etat) {
    return TexteRessource<&TDernieresMesures::RessourcesSysteme>(etat);
}
std::string TexteGdi(TEtat& etat) {
    return TexteRessource<&TDernieresMesures::RessourcesGDI>(etat);
}
std::string TexteUser(TEtat& etat) {
    return TexteRessource<&TDernieresMesures::RessourcesUSER>(etat);
}
int PourcentageSys(TEtat& etat) {
    return PourcentageRessource<&TDernieresMesures::RessourcesSysteme>(etat);
}
int PourcentageGdi(TEtat& etat) {
    return PourcentageRessource<&TDernieresMesures::RessourcesGDI>(etat);
}
int PourcentageUser(TEtat& etat) {
    return PourcentageRessource<&TDernieresMesures::RessourcesUSER>(etat);
}

}   // namespace LecturesLignes

bool LigneMontree(const TDescriptionLigne& d, const TConfig& c) {
    for (const TReglageMontre& r : d.Montree)
        if (r.Reglage && c.*r.Reglage) return true;
    return false;
}

bool LigneEntiere(const TDescriptionLigne& d, const TConfig& c) {
    for (const TReglageMontre& r : d.Montree)
        if (r.Reglage && !(c.*r.Reglage)) return false;
    return true;
}

bool LigneDisponible(const TDescriptionLigne& d, Plateforme& p) {
    return !d.Disponible || d.Disponible(p);
}
