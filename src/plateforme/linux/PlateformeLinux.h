// La machine hôte Linux. Les chemins viennent des répertoires XDG ; une
// racine de système de fichiers peut être donnée pour les tests (/proc,
// /sys lus sous cette racine).
#pragma once

#include <string>

#include "plateforme/Plateforme.h"

struct CheminsLinux {
    std::string Racine = "";            // préfixe de /proc, /sys, /etc (tests)
    std::string RepertoireWindows;      // Moniplex.ini, win.ini : $XDG_CONFIG_HOME/moniplex
    std::string RepertoireEtat;         // Taches.err : $XDG_STATE_HOME/moniplex
    std::string RepertoireDonnees;      // images d'icônes : $XDG_DATA_HOME/moniplex
    std::string RepertoireExecution;    // verrou d'instance : $XDG_RUNTIME_DIR
    std::string RepertoireExecutable;   // le copieur est à côté de moniplex

    // Chemins XDG de l'utilisateur (valeurs par défaut des règles XDG).
    static CheminsLinux DepuisEnvironnement();
};
#include "plateforme/linux/CapteursLinux.h"
#include "plateforme/linux/DisquesLinux.h"
#include "plateforme/linux/EcranLinux.h"
#include "plateforme/linux/FichiersLinux.h"
#include "plateforme/linux/HorlogeLinux.h"
#include "plateforme/linux/InstanceLinux.h"
#include "plateforme/linux/LanceurLinux.h"
#include "plateforme/linux/LecturesLinux.h"
#include "plateforme/linux/MemoireLinux.h"
#include "plateforme/linux/ProfilsLinux.h"
#include "plateforme/linux/RegionalLinux.h"
#include "plateforme/linux/SonsLinux.h"
#include "plateforme/linux/SystemeLinux.h"

class PlateformeLinux : public Plateforme {
public:
    explicit PlateformeLinux(CheminsLinux chemins = CheminsLinux::DepuisEnvironnement())
        : chemins(std::move(chemins)) {
        usages_ = ::Usages::Linux();
        Brancher(profils_, profilsLinux);
        Brancher(horloge_, horlogeLinux);
        Brancher(regional_, regionalLinux);
        Brancher(memoire_, memoireLinux);
        Brancher(disques_, disquesLinux);
        Brancher(systeme_, systemeLinux);
        Brancher(lanceur_, lanceurLinux);
        Brancher(fichiers_, fichiersLinux);
        Brancher(sons_, sonsLinux);
        Brancher(instance_, instanceLinux);
        Brancher(ecran_, ecranLinux);
        Brancher(lectures_, lecturesLinux);
        Brancher(capteurs_, capteursLinux);
    }
    PlateformeLinux(const PlateformeLinux&) = delete;
    PlateformeLinux& operator=(const PlateformeLinux&) = delete;

    // La session (logind par D-Bus) passe par le module D-Bus de Qt : elle
    // est réalisée au-dessus du cœur (SessionLinuxQt) et branchée par main.
    void BrancherSession(ISession& session) { session_ = &session; }
    // D'autres capteurs que ceux de l'hôte (un arbre /sys de portable, pour
    // les bancs sur un serveur qui n'a ni batterie ni capteur).
    void BrancherCapteurs(ICapteurs& capteurs) { capteurs_ = &capteurs; }

    const CheminsLinux chemins;

    ProfilsLinux profilsLinux{*this};
    HorlogeLinux horlogeLinux{*this};
    RegionalLinux regionalLinux{*this};
    MemoireLinux memoireLinux{*this};
    DisquesLinux disquesLinux{*this};
    SystemeLinux systemeLinux{*this};
    LanceurLinux lanceurLinux{*this};
    FichiersLinux fichiersLinux{*this};
    SonsLinux sonsLinux{*this};
    InstanceLinux instanceLinux{*this};
    EcranLinux ecranLinux{*this};
    LecturesLinux lecturesLinux{*this};
    CapteursLinux capteursLinux{chemins.Racine, &memoireLinux};
};
