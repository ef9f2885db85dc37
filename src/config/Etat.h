// Tout l'état du processus : le contexte, les réglages et les listes que
// charge Moniplex.ini, les cases des disques, les dernières mesures et les
// drapeaux. Le démarrage (app) le crée et le passe aux couches du dessus de
// la configuration ; pas de globales cachées.
#pragma once

#include "config/Configuration.h"
#include "config/Enregistrements.h"
#include "pont/Pont32.h"
#include "probes/Capteurs.h"
#include "probes/Disques.h"
#include "probes/Mesures.h"

struct TEtat : TContextePont {
    using TContextePont::TContextePont;

    TConfig Config;
    TFonte Fonte;
    ListeAvertissements Avertissement;
    ListeIcones Icones;
    ListeEvenements Evenement;
    TLignesDisques LignesDisques = LignesInitiales();
    TDernieresMesures DernieresMesures;
    // Relevés des capteurs, gardés d'un rafraîchissement à l'autre.
    TRelevesCapteurs Releves;

    bool MessageOuvert = false;
    bool IconesModifiees = false;
    bool SauvegardeEnCours = false;
    bool AnniversaireAFaire = false;

private:
    // Avant tout chargement : une ligne, l'unité C.
    static TLignesDisques LignesInitiales() {
        TLignesDisques l{};
        l[1].Lecteur = 3;
        return l;
    }
};
