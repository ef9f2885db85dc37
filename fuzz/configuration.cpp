// La configuration sous des Moniplex.ini quelconques : chargement, puis
// sauvegarde, puis rechargement sur une machine neuve. Un fichier qui
// commence par « #95 » est lu par une machine Windows 95 (nouveau shell :
// les icônes ne sont ni lues ni écrites).
//
// Vérifié : le chargement ne laisse échapper aucune exception et ne montre
// que les boîtes prévues (conversion, alertes inconnues, une erreur
// d'entier en dernier) ; chaque réglage reste dans ses bornes ; le fichier
// rechargé rend les mêmes réglages, sans boîte ; après une seconde
// sauvegarde (qui écrit les défauts relus des textes absents), une
// troisième ne change plus un octet.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Commun.h"
#include "config/Chargement.h"
#include "config/ClesConfig.h"
#include "config/Etat.h"
#include "config/Sauvegarde.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/ControlesConfiguration.h"
#include "support/InterfaceEnregistreuse.h"

namespace {

struct Essai {
    PlateformeSimulee machine;
    InterfaceEnregistreuse iu;
    TEtat etat{machine, iu};

    Essai(const std::string& octets, bool windows95) {
        if (windows95) machine.systemeSimule.Choisir(VersionSimulee::Windows95);
        machine.profilsSimules.PoserFichier("Moniplex.ini", octets);
        ChargerConfiguration(etat);
    }
    std::string Fichier() const {
        return machine.profilsSimules.Fichier("Moniplex.ini").value_or("");
    }
    std::string Sauver() {
        SauverConfiguration(etat);
        return Fichier();
    }
};

// NombreTâches n'est pas réécrit par la sauvegarde : une valeur fautive
// (illisible, ou hors de ses bornes) y reste et fait encore sa boîte au
// rechargement. Lue comme le chargement la lit, par la table des clés.
bool TachesLisibles(const std::string& octets) {
    PlateformeSimulee m;
    m.profilsSimules.PoserFichier("Moniplex.ini", octets);
    try {
        LireNombre(m.Profils(), ClesConfig::NombreTaches);
        return true;
    } catch (const ErreurConfiguration&) {
        return false;
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string octets(reinterpret_cast<const char*>(donnees), taille);
    const bool windows95 = octets.starts_with("#95");
    auto charge = std::make_unique<Essai>(octets, windows95);
    const auto boites = charge->iu.TextesBoites();
    for (std::size_t k = 0; k < boites.size(); ++k)
        if (!BoitePrevue(boites[k], k == 0, k + 1 == boites.size()))
            fuzz::Faute("boîte imprévue : " + boites[k]);
    if (const std::string h = HorsBornes(charge->etat); !h.empty())
        fuzz::Faute("hors bornes : " + h);

    const std::string sauve = charge->Sauver();
    auto relu = std::make_unique<Essai>(sauve, windows95);
    if (TachesLisibles(octets)) EXIGER(relu->iu.TextesBoites().empty());
    TEtat& a = charge->etat;
    TEtat& b = relu->etat;
    AvecDefautsRelus(a);
    // Sans unité, la case du total comptée au chargement n'est pas sauvée.
    if (!a.Config.AfficherDisques) a.Config.NombreDisques = b.Config.NombreDisques;
    EXIGER(a.Config == b.Config);
    EXIGER(a.Fonte == b.Fonte);
    EXIGER(MemesListes(a.Avertissement, b.Avertissement));
    EXIGER(MemesListes(a.Icones, b.Icones));
    EXIGER(MemesListes(a.Evenement, b.Evenement));
    for (int k = 1; k <= 27; ++k) EXIGER(a.LignesDisques[k].Lecteur == b.LignesDisques[k].Lecteur);
    // Point fixe : une fois les défauts relus écrits (seconde sauvegarde),
    // ce qui est relu se sauve à l'identique.
    if (TachesLisibles(octets)) {
        const std::string second = relu->Sauver();
        Essai encore(second, windows95);
        const std::string troisieme = encore.Sauver();
        EXIGER_VU(troisieme == second, "--- sauvé deux fois ---\n" + fuzz::Montrer(second) +
                                           "\n--- trois fois ---\n" + fuzz::Montrer(troisieme));
    }
    return 0;
}
