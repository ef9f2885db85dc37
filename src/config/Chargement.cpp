#include "config/Chargement.h"

#include <string>

#include "socle/BoiteMessage.h"
#include "config/Etat.h"
#include "pont/Pont32.h"
#include "socle/Textes.h"
#include "config/ClesConfig.h"
#include "config/Profil.h"

namespace {

void ConvertirAncienneConfiguration(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    const int nombre = LireEntierBorne(p, SectionConfig, "NombreTâches", 0, 0, 255);
    if (nombre == 0) return;
    LotProfils lot(p);
    EcrireEntier(p, SectionConfig, "NombreEvenements", nombre);
    EcrireEntier(p, SectionConfig, "NombreTâches", 0);
    for (int n = 0; n < nombre; ++n) {
        const std::string tache = SectionNumerotee("Tâche_", n);
        const std::string evenement = SectionNumerotee("Evenement_", n);
        EcrireTexte(p, evenement, "Type", "Tâche");
        for (const char* cle : {"Nom", "Commande", "Paramètres", "Répertoire", "Jour", "Mois",
                                "Heure", "ModeLancement"})
            EcrireTexte(p, evenement, cle, LireTexte(p, tache, cle, ""));
        SupprimerSection(p, tache);
    }
    // Fichier non remplacé (répertoire en lecture seule) : rien n'a été
    // traduit, le fichier reste entier et le prochain démarrage réessaiera.
    if (!lot.Terminer()) return;
    // Montré après l'écriture : la conversion est faite même si l'on quitte ici.
    BoiteMessage(etat,
                 "Moniplex a détecté un ancien fichier de configuration (< V4.30). Il a été traduit.",
                 etat.TitreProgramme, Boite::OK | Boite::IconeExclamation, 0);
}

void LireFonte(IProfils& p, TFonte& f) {
    f.Nom = LireTexte(p, SectionFonte, "Nom", "MS Sans Serif");
    f.Style = static_cast<unsigned>(LireStyle(p));
    f.Taille = static_cast<std::int16_t>(LireEntierBorne(p, SectionFonte, "Taille", 8, -32768, 32767));
}

// Toute valeur 32 bits est admise : les bits passent tels quels.
TCouleur LireCouleur(IProfils& p, const CleCouleur& cle) {
    return static_cast<TCouleur>(
        LireEntier(p, SectionConfig, cle.Cle, static_cast<std::int32_t>(cle.Defaut)));
}

// Dans l'ordre du fichier : un entier fautif laisse les suivants à leur défaut.
void LireReglages(IProfils& p, TConfig& c, TFonte& f) {
    for (const CleDrapeau& d : DrapeauxConfig)
        c.*d.Champ = LireOuiNon(p, SectionConfig, d.Cle, d.Defaut);

    LireFonte(p, f);

    c.EspacementHorizontal = static_cast<std::uint8_t>(
        LireEntierBorne(p, SectionConfig, "EspacementHorizontal", 0, 0, 255));
    c.EspacementVertical = static_cast<std::uint8_t>(
        LireEntierBorne(p, SectionConfig, "EspacementVertical", 0, 0, 255));
    c.AuDessus = LireOuiNon(p, SectionConfig, "AuDessus", "Non");
    c.Rafraichissement = static_cast<std::uint16_t>(
        LireEntierBorne(p, SectionConfig, "Rafraichissement", 1000, 0, 65535));

    for (std::size_t i = 0; i < CouleursJaugeConfig.size(); ++i)
        c.CouleursJauge[i] = LireCouleur(p, CouleursJaugeConfig[i]);
    c.CouleurInferieure = LireCouleur(p, CouleurInferieureConfig);
    c.CouleurSuperieure = LireCouleur(p, CouleurSuperieureConfig);

    c.ChaineDate = CouperTexte(LireTexte(p, SectionConfig, "ChaineDate", "dd/mm/yy"), 20);
    c.ChaineHeure = CouperTexte(LireTexte(p, SectionConfig, "ChaineHeure", "hh:nn"), 20);
    c.RepeterAvertir = static_cast<std::int16_t>(
        LireEntierBorne(p, SectionConfig, "RepeterAvertir", 60, -32768, 32767));
    c.Sons = LireOuiNon(p, SectionConfig, "Sons", "Oui");

    c.ModeAffichageMemoire = static_cast<std::uint8_t>(LireModeMemoire(p));
    c.ModeRafraichissementHorloge = static_cast<std::uint8_t>(LireModeHorloge(p));
    c.ModeMoniplex = static_cast<std::uint8_t>(LireModeMoniplex(p));

    for (const CleCompresseur& a : CompresseursConfig)
        c.*a.Champ = TexteCourt(LireTexte(p, SectionCompresseurs, a.Cle, a.Defaut));
}

void LireAvertissements(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    const int nombre = LireEntierBorne(p, SectionConfig, "NombreAvertissements", 0, 0, 255);
    // Les sections invalides supprimées partent en un seul remplacement.
    LotProfils lot(p);
    for (int n = 0; n < nombre; ++n) {
        const std::string section = SectionNumerotee("Avertissement_", n);
        const int genre = LireRessource(etat, section);
        if (genre == 0) {
            SupprimerSection(p, section);
            continue;
        }
        auto a = std::make_unique<TAvertissement>();
        a->Ressource = static_cast<std::uint8_t>(genre);
        a->Seuil = static_cast<std::int16_t>(LireEntierBorne(p, section, "Seuil", 10, -32768, 32767));
        // Les ressources sont toujours en pour cent ; seul le disque a sa lettre.
        a->Unite = static_cast<std::uint8_t>(genre <= 3 ? 1 : LireUnite(p, section));
        a->Disque = genre == 6 ? CouperTexte(LireTexte(p, section, "Disque", "C"), 1)
                               : std::string("C");
        etat.Avertissement.push_back(std::move(a));
    }
}

void LireIcones(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    const int nombre = LireEntierBorne(p, SectionConfig, "NombreIcones", 0, 0, 255);
    for (int n = 0; n < nombre; ++n) {
        const std::string section = SectionNumerotee("Icone_", n);
        auto i = std::make_unique<TIcone>();
        AffecterTexte(*i, ChampTexte::Nom, LireTexte(p, section, "Nom", "Icone indéfini"));
        AffecterTexte(*i, ChampTexte::Ligne, LireTexte(p, section, "Commande", "Moniplex.exe"));
        AffecterTexte(*i, ChampTexte::Param, LireTexte(p, section, "Paramètres", ""));
        AffecterTexte(*i, ChampTexte::Rep, LireTexte(p, section, "Répertoire", ""));
        AffecterTexte(*i, ChampTexte::FichierIcone, LireTexte(p, section, "Icone", "Moniplex.exe"));
        i->X = static_cast<std::int16_t>(LireEntierBorne(p, section, "X", -1, -32768, 32767));
        i->Y = static_cast<std::int16_t>(LireEntierBorne(p, section, "Y", -1, -32768, 32767));
        etat.Icones.push_back(std::move(i));
    }
}

void LireEvenements(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    const std::string minuit = "00" + etat.P.Regional().Parametres().SeparateurHeure + "00";
    const int nombre = LireEntierBorne(p, SectionConfig, "NombreEvenements", 0, 0, 255);
    for (int n = 0; n < nombre; ++n) {
        const std::string section = SectionNumerotee("Evenement_", n);
        auto e = std::make_unique<TEvenement>();
        e->Type = static_cast<std::uint8_t>(LireTypeEvenement(p, section));
        e->Jour = static_cast<std::uint8_t>(LireJour(p, section));
        e->Mois = static_cast<std::uint8_t>(LireMois(p, section));
        AffecterHeure(*e, LireTexte(p, section, "Heure", minuit));
        switch (e->Type) {
            case 1:
                AffecterMessage(*e, LireTexte(p, section, "Message", "Message."));
                break;
            case 2:
                AffecterTexte(*e, ChampTexte::Nom, LireTexte(p, section, "Nom", "Evénement indéfini"));
                AffecterTexte(*e, ChampTexte::Ligne, LireTexte(p, section, "Commande", ""));
                AffecterTexte(*e, ChampTexte::Param, LireTexte(p, section, "Paramètres", ""));
                AffecterTexte(*e, ChampTexte::Rep, LireTexte(p, section, "Répertoire", ""));
                e->ModeLancement = static_cast<std::uint8_t>(LireModeLancement(p, section));
                break;
            case 3:
                e->Source = TexteCourt(LireTexte(p, section, "Source", ""));
                e->Destination = TexteCourt(LireTexte(p, section, "Destination", ""));
                e->Attributs = static_cast<std::uint16_t>(
                    LireEntierBorne(p, section, "Attributs", 33, 0, 65535));
                e->Totale = LireOuiNon(p, section, "Totale", "Non");
                e->Compresseur = static_cast<std::uint8_t>(LireCompresseur(p, section));
                break;
            default:
                break;   // sans genre : gardé, ne fait jamais rien
        }
        etat.Evenement.push_back(std::move(e));
    }
}

}  // namespace

int LireStyle(IProfils& p) { return LireMot(p, MotsStyleFonte, SectionFonte, "Style", "Standard"); }

int LireUnite(IProfils& p, const std::string& section) {
    return LireMot(p, MotsUnite, section, "Unité", "Mo");
}

int LireModeMemoire(IProfils& p) {
    return LireMot(p, MotsAffichageMemoire, SectionConfig, "ModeAffichageMémoire", "1");
}

int LireModeHorloge(IProfils& p) {
    return LireMot(p, MotsModeHorloge, SectionConfig, "ModeRafraichissementHorloge", "1");
}

int LireModeMoniplex(IProfils& p) {
    return LireMot(p, MotsModeMoniplex, SectionConfig, "ModeMoniplex", "1");
}

int LireTypeEvenement(IProfils& p, const std::string& section) {
    return LireMot(p, MotsTypeEvenement, section, "Type", "0");
}

int LireJour(IProfils& p, const std::string& section) {
    return CodeJour(LireTexte(p, section, "Jour", "0"));
}

int LireMois(IProfils& p, const std::string& section) {
    return CodeMois(LireTexte(p, section, "Mois", "0"));
}

int LireModeLancement(IProfils& p, const std::string& section) {
    return LireMot(p, MotsModeLancement, section, "ModeLancement", "0");
}

int LireCompresseur(IProfils& p, const std::string& section) {
    return LireMot(p, MotsCompresseur, section, "Compresseur", "0");
}

int LireRessource(TEtat& etat, const std::string& section) {
    const std::string valeur =
        MinusculesAscii(LireTexte(etat.P.Profils(), section, "Ressource", RessourceNonTrouvee));
    if (RessourceASignaler(valeur)) {
        BoiteMessage(etat,
                     "L'avertissement \"" + valeur + "\" n'est pas reconnu par " +
                         etat.TitreProgramme + ".",
                     etat.TitreProgramme, Boite::OK | Boite::IconeInformation, 0);
        return 0;
    }
    return CodeDuMot(MotsRessource, valeur);
}

void AppliquerListeDisques(TConfig& config, TLignesDisques& lignes, const std::string& liste) {
    config.NombreDisques = 0;
    config.AfficherDisques = false;
    int suivante = 1;
    if (config.TotalDisque) {
        InitialiserLigneDisque(lignes, 1, 0);
        config.NombreDisques = 1;
        suivante = 2;
    }
    for (char lettre : LireListeDisques(liste)) {
        if (suivante > NombreCasesDisques) break;
        config.AfficherDisques = true;
        InitialiserLigneDisque(lignes, suivante, lettre - 'A' + 1);
        ++suivante;
        ++config.NombreDisques;
    }
    for (; suivante <= NombreCasesDisques; ++suivante) InitialiserLigneDisque(lignes, suivante, 0);
    // Sans unité, pas de total (le fichier garde sa valeur jusqu'à la sauvegarde).
    if (!config.AfficherDisques) config.TotalDisque = false;
}

void ChargerConfiguration(TEtat& etat) {
    etat.Config = TConfig{};
    etat.Fonte = TFonte{};
    etat.Avertissement.clear();
    etat.Icones.clear();
    etat.Evenement.clear();

    IProfils& p = etat.P.Profils();
    bool disquesLus = false;
    try {
        ConvertirAncienneConfiguration(etat);
        LireReglages(p, etat.Config, etat.Fonte);
        AppliquerListeDisques(etat.Config, etat.LignesDisques,
                              LireTexte(p, SectionConfig, "ListeDisques", "C"));
        disquesLus = true;
        LireAvertissements(etat);
        if (!NouveauShell(etat)) LireIcones(etat);
        LireEvenements(etat);
    } catch (const ErreurConfiguration& e) {
        // Le programme reste utilisable : les cases des disques suivent la
        // liste par défaut si elle n'a pas été lue.
        if (!disquesLus) AppliquerListeDisques(etat.Config, etat.LignesDisques, "C");
        BoiteMessage(etat, e.Texte(), etat.TitreProgramme, Boite::OK | Boite::IconeArret, 0);
    }
}
