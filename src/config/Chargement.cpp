#include "config/Chargement.h"

#include <string>

#include "app/Aides.h"
#include "app/Etat.h"
#include "app/Pont32.h"
#include "app/Textes.h"
#include "config/Profil.h"
#include "config/Sauvegarde.h"

namespace {

const std::string Config = "Config";

std::string Numerotee(const char* prefixe, int n) { return prefixe + std::to_string(n); }

void ConvertirAncienneConfiguration(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    const int nombre = LireEntierBorne(p, Config, "NombreTâches", 0, 0, 255);
    if (nombre == 0) return;
    LotProfils lot(p);
    EcrireEntier(p, Config, "NombreEvenements", nombre);
    EcrireEntier(p, Config, "NombreTâches", 0);
    for (int n = 0; n < nombre; ++n) {
        const std::string tache = Numerotee("Tâche_", n);
        const std::string evenement = Numerotee("Evenement_", n);
        EcrireTexte(p, evenement, "Type", "Tâche");
        for (const char* cle : {"Nom", "Commande", "Paramètres", "Répertoire", "Jour", "Mois",
                                "Heure", "ModeLancement"})
            EcrireTexte(p, evenement, cle, LireTexte(p, tache, cle, ""));
        EcrireTexte(p, tache, "", "");
    }
    // Fichier non remplacé (répertoire en lecture seule) : rien n'a été
    // traduit, le fichier reste entier et le prochain démarrage réessaiera.
    if (!lot.Terminer()) return;
    // Montré après l'écriture : la conversion est faite même si l'on quitte ici.
    BoiteMessage(etat,
                 "Moniplex a détecté un ancien fichier de configuration (< V4.30). Il a été traduit.",
                 etat.TitreProgramme, Boite::OK | Boite::IconeExclamation, 0);
}

void LireReglages(IProfils& p, TConfig& c, TFonte& f) {
    c.Date = LireOuiNon(p, Config, "Date", "Oui");
    c.Heure = LireOuiNon(p, Config, "Heure", "Oui");
    c.Sys = LireOuiNon(p, Config, "Sys", "Oui");
    c.Gdi = LireOuiNon(p, Config, "Gdi", "Oui");
    c.User = LireOuiNon(p, Config, "User", "Oui");
    c.Mem = LireOuiNon(p, Config, "Mem", "Oui");
    c.MemPhysique = LireOuiNon(p, Config, "MemPhysique", "Oui");
    c.TotalDisque = LireOuiNon(p, Config, "TotalDisque", "Non");
    c.JaugeMem = LireOuiNon(p, Config, "JaugeMem", "Oui");
    c.JaugeMemPhysique = LireOuiNon(p, Config, "JaugeMemPhysique", "Oui");
    c.JaugeSys = LireOuiNon(p, Config, "JaugeSys", "Oui");
    c.JaugeGdi = LireOuiNon(p, Config, "JaugeGdi", "Oui");
    c.JaugeUser = LireOuiNon(p, Config, "JaugeUser", "Oui");
    c.JaugeDisque = LireOuiNon(p, Config, "JaugeDisque", "Oui");

    f.Nom = LireTexte(p, "Fonte", "Nom", "MS Sans Serif");
    f.Style = static_cast<unsigned>(LireMot(p, MotsStyleFonte, "Fonte", "Style", "Standard"));
    f.Taille = static_cast<std::int16_t>(LireEntierBorne(p, "Fonte", "Taille", 8, -32768, 32767));

    c.EspacementHorizontal =
        static_cast<std::uint8_t>(LireEntierBorne(p, Config, "EspacementHorizontal", 0, 0, 255));
    c.EspacementVertical =
        static_cast<std::uint8_t>(LireEntierBorne(p, Config, "EspacementVertical", 0, 0, 255));
    c.AuDessus = LireOuiNon(p, Config, "AuDessus", "Non");
    c.Rafraichissement =
        static_cast<std::uint16_t>(LireEntierBorne(p, Config, "Rafraichissement", 1000, 0, 65535));

    // Toute valeur 32 bits est admise : les bits passent tels quels.
    c.CouleursJauge[0] = static_cast<TCouleur>(LireEntier(p, Config, "Couleur61To100", 32768));
    c.CouleursJauge[1] = static_cast<TCouleur>(LireEntier(p, Config, "Couleur41To60", 32896));
    c.CouleursJauge[2] = static_cast<TCouleur>(LireEntier(p, Config, "Couleur21To40", 16512));
    c.CouleursJauge[3] = static_cast<TCouleur>(LireEntier(p, Config, "Couleur0To20", 128));
    c.CouleurInferieure = static_cast<TCouleur>(LireEntier(p, Config, "CouleurInférieure", 0));
    c.CouleurSuperieure =
        static_cast<TCouleur>(LireEntier(p, Config, "CouleurSupérieure", 16777215));

    c.ChaineDate = CouperTexte(LireTexte(p, Config, "ChaineDate", "dd/mm/yy"), 20);
    c.ChaineHeure = CouperTexte(LireTexte(p, Config, "ChaineHeure", "hh:nn"), 20);
    c.RepeterAvertir =
        static_cast<std::int16_t>(LireEntierBorne(p, Config, "RepeterAvertir", 60, -32768, 32767));
    c.Sons = LireOuiNon(p, Config, "Sons", "Oui");

    c.ModeAffichageMemoire = static_cast<std::uint8_t>(
        LireMot(p, MotsAffichageMemoire, Config, "ModeAffichageMémoire", "1"));
    c.ModeRafraichissementHorloge = static_cast<std::uint8_t>(
        LireMot(p, MotsModeHorloge, Config, "ModeRafraichissementHorloge", "1"));
    c.ModeMoniplex = static_cast<std::uint8_t>(LireMot(p, MotsModeMoniplex, Config, "ModeMoniplex", "1"));

    c.Lha = TexteCourt(LireTexte(p, "Compresseurs", "Lha", "lha.exe"));
    c.Arj = TexteCourt(LireTexte(p, "Compresseurs", "Arj", "arj.exe"));
    c.PkZip = TexteCourt(LireTexte(p, "Compresseurs", "PkZip", "pkzip.exe"));
    c.Rar = TexteCourt(LireTexte(p, "Compresseurs", "Rar", "rar.exe"));
}

void LireAvertissements(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    const int nombre = LireEntierBorne(p, Config, "NombreAvertissements", 0, 0, 255);
    // Les sections invalides supprimées partent en un seul remplacement.
    LotProfils lot(p);
    for (int n = 0; n < nombre; ++n) {
        const std::string section = Numerotee("Avertissement_", n);
        const int genre = LireRessource(etat, section);
        if (genre == 0) {
            EcrireTexte(p, section, "", "");
            continue;
        }
        auto a = std::make_unique<TAvertissement>();
        a->Ressource = static_cast<std::uint8_t>(genre);
        a->Seuil = static_cast<std::int16_t>(LireEntierBorne(p, section, "Seuil", 10, -32768, 32767));
        a->Disque = "C";
        if (genre <= 3) {
            a->Unite = 1;   // les ressources sont toujours en pour cent
        } else {
            a->Unite = static_cast<std::uint8_t>(LireMot(p, MotsUnite, section, "Unité", "Mo"));
            if (genre == 6) a->Disque = CouperTexte(LireTexte(p, section, "Disque", "C"), 1);
        }
        etat.Avertissement.push_back(std::move(a));
    }
}

void LireIcones(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    const int nombre = LireEntierBorne(p, Config, "NombreIcones", 0, 0, 255);
    for (int n = 0; n < nombre; ++n) {
        const std::string section = Numerotee("Icone_", n);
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
    const int nombre = LireEntierBorne(p, Config, "NombreEvenements", 0, 0, 255);
    for (int n = 0; n < nombre; ++n) {
        const std::string section = Numerotee("Evenement_", n);
        auto e = std::make_unique<TEvenement>();
        e->Type = static_cast<std::uint8_t>(LireMot(p, MotsTypeEvenement, section, "Type", "0"));
        e->Jour = static_cast<std::uint8_t>(CodeJour(MinusculesAscii(LireTexte(p, section, "Jour", "0"))));
        e->Mois = static_cast<std::uint8_t>(CodeMois(MinusculesAscii(LireTexte(p, section, "Mois", "0"))));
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
                e->ModeLancement = static_cast<std::uint8_t>(
                    LireMot(p, MotsModeLancement, section, "ModeLancement", "0"));
                break;
            case 3:
                e->Source = TexteCourt(LireTexte(p, section, "Source", ""));
                e->Destination = TexteCourt(LireTexte(p, section, "Destination", ""));
                e->Attributs = static_cast<std::uint16_t>(
                    LireEntierBorne(p, section, "Attributs", 33, 0, 65535));
                e->Totale = LireOuiNon(p, section, "Totale", "Non");
                e->Compresseur = static_cast<std::uint8_t>(
                    LireMot(p, MotsCompresseur, section, "Compresseur", "0"));
                break;
            default:
                break;   // sans genre : gardé, ne fait jamais rien
        }
        etat.Evenement.push_back(std::move(e));
    }
}

}  // namespace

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
                              LireTexte(p, Config, "ListeDisques", "C"));
        disquesLus = true;
        LireAvertissements(etat);
        if (!NouveauShell(etat)) LireIcones(etat);
        LireEvenements(etat);
    } catch (const ErreurConfiguration& e) {
        // Le programme reste utilisable : les cases des disques suivent la
        // liste par défaut si elle n'a pas été lue.
        if (!disquesLus) AppliquerListeDisques(etat.Config, etat.LignesDisques, "C");
        BoiteMessage(etat, e.what(), etat.TitreProgramme, Boite::OK | Boite::IconeArret, 0);
    }
}
