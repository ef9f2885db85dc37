// La machine Windows simulée : déterministe, réglée par les tests (ou par
// un fichier de scénario), chaque service avec son état public.
#pragma once

#include "plateforme/Plateforme.h"
#include "plateforme/simulee/CapteursSimules.h"
#include "plateforme/simulee/DisquesSimules.h"
#include "plateforme/simulee/EcranSimule.h"
#include "plateforme/simulee/FichiersSimules.h"
#include "plateforme/simulee/HorlogeSimulee.h"
#include "plateforme/simulee/InstanceSimulee.h"
#include "plateforme/simulee/LanceurSimule.h"
#include "plateforme/simulee/LecturesSimulees.h"
#include "plateforme/simulee/MemoireSimulee.h"
#include "plateforme/simulee/ProfilsSimules.h"
#include "plateforme/simulee/RegionalSimule.h"
#include "plateforme/simulee/SessionSimulee.h"
#include "plateforme/simulee/SonsSimules.h"
#include "plateforme/simulee/SystemeSimule.h"

class PlateformeSimulee : public Plateforme {
public:
    PlateformeSimulee() {
        Brancher(profils_, profilsSimules);
        Brancher(horloge_, horlogeSimulee);
        Brancher(regional_, regionalSimule);
        Brancher(memoire_, memoireSimulee);
        Brancher(disques_, disquesSimules);
        Brancher(systeme_, systemeSimule);
        Brancher(lanceur_, lanceurSimule);
        Brancher(fichiers_, fichiersSimules);
        Brancher(sons_, sonsSimules);
        Brancher(instance_, instanceSimulee);
        Brancher(session_, sessionSimulee);
        Brancher(ecran_, ecranSimule);
        Brancher(lectures_, lecturesSimulees);
    }
    PlateformeSimulee(const PlateformeSimulee&) = delete;
    // Windows 3.1 n'a pas de capteurs : un test du bureau Linux les branche.
    void BrancherCapteurs() { capteurs_ = &capteursSimules; }
    PlateformeSimulee& operator=(const PlateformeSimulee&) = delete;

    // Services de la machine, dans l'ordre de construction (les suivants
    // peuvent s'appuyer sur les précédents).
    ProfilsSimules profilsSimules{*this};
    HorlogeSimulee horlogeSimulee{*this};
    RegionalSimule regionalSimule{*this};
    MemoireSimulee memoireSimulee{*this};
    DisquesSimules disquesSimules{*this};
    SystemeSimule systemeSimule{*this};
    LanceurSimule lanceurSimule{*this};
    FichiersSimules fichiersSimules{*this};
    SonsSimules sonsSimules{*this};
    InstanceSimulee instanceSimulee{*this};
    SessionSimulee sessionSimulee{*this};
    EcranSimule ecranSimule{*this};
    LecturesSimulees lecturesSimulees{*this};
    CapteursSimules capteursSimules{*this};
};
