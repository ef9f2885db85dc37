// Le propriétaire de tout l'état du processus : réglages, fonte, listes,
// cases des disques, dernières mesures et drapeaux. Le démarrage le crée et
// le passe à qui en a besoin ; pas de globales cachées.
#pragma once

#include <string>

#include "app/InterfaceUtilisateur.h"
#include "config/Configuration.h"
#include "config/Enregistrements.h"
#include "plateforme/Plateforme.h"
#include "probes/Disques.h"
#include "probes/Mesures.h"

struct TEtat {
    TEtat(Plateforme& plateforme, IInterfaceUtilisateur& interface)
        : P(plateforme), IU(interface) {}

    Plateforme& P;
    IInterfaceUtilisateur& IU;

    TConfig Config;
    TFonte Fonte;
    ListeAvertissements Avertissement;
    ListeIcones Icones;
    ListeEvenements Evenement;
    TLignesDisques LignesDisques = LignesInitiales();
    TDernieresMesures DernieresMesures;

    bool MessageOuvert = false;
    bool IconesModifiees = false;
    bool SauvegardeEnCours = false;
    bool AnniversaireAFaire = false;
    bool Pont32Indisponible = false;

    std::string TitreProgramme = "Moniplex";
    std::string TexteAPropos;

private:
    // Avant tout chargement : une ligne, l'unité C.
    static TLignesDisques LignesInitiales() {
        TLignesDisques l{};
        l[1].Lecteur = 3;
        return l;
    }
};
