#include "config/Sauvegarde.h"

#include <string>

#include "config/Etat.h"
#include "pont/Pont32.h"
#include "config/ClesConfig.h"
#include "config/Profil.h"

namespace {

// Une clé n'est écrite que si le champ tient un texte (vide compris).
void EcrireSiTexte(IProfils& p, const std::string& section, const std::string& cle,
                   const TexteOuAucun& texte) {
    if (texte) EcrireTexte(p, section, cle, *texte);
}

// Les couleurs 0x00BBGGRR passent bit pour bit par un entier signé.
void EcrireCouleur(IProfils& p, const CleCouleur& cle, TCouleur couleur) {
    EcrireEntier(p, SectionConfig, cle.Cle, static_cast<std::int32_t>(couleur));
}

void EcrireReglages(IProfils& p, const TConfig& c, const TFonte& f, const std::string& disques) {
    for (const CleDrapeau& d : DrapeauxConfig) EcrireOuiNon(p, SectionConfig, d.Cle, c.*d.Champ);

    EcrireEntier(p, SectionConfig, "EspacementHorizontal", c.EspacementHorizontal);
    EcrireEntier(p, SectionConfig, "EspacementVertical", c.EspacementVertical);
    EcrireOuiNon(p, SectionConfig, "AuDessus", c.AuDessus);
    EcrireEntier(p, SectionConfig, "Rafraichissement", c.Rafraichissement);
    EcrireEntier(p, SectionConfig, "RepeterAvertir", c.RepeterAvertir);
    EcrireOuiNon(p, SectionConfig, "Sons", c.Sons);
    EcrireTexte(p, SectionConfig, "ChaineDate", c.ChaineDate);
    EcrireTexte(p, SectionConfig, "ChaineHeure", c.ChaineHeure);

    EcrireModeMemoire(p, c.ModeAffichageMemoire);
    EcrireModeHorloge(p, c.ModeRafraichissementHorloge);
    EcrireModeMoniplex(p, c.ModeMoniplex);

    for (std::size_t i = 0; i < CouleursJaugeConfig.size(); ++i)
        EcrireCouleur(p, CouleursJaugeConfig[i], c.CouleursJauge[i]);
    EcrireCouleur(p, CouleurInferieureConfig, c.CouleurInferieure);
    EcrireCouleur(p, CouleurSuperieureConfig, c.CouleurSuperieure);

    for (const CleCompresseur& a : CompresseursConfig)
        EcrireTexte(p, SectionCompresseurs, a.Cle, c.*a.Champ);

    EcrireTexte(p, SectionFonte, "Nom", f.Nom);
    EcrireEntier(p, SectionFonte, "Taille", f.Taille);
    EcrireStyle(p, f.Style);

    EcrireTexte(p, SectionConfig, "ListeDisques", disques);
}

void EcrireAvertissements(IProfils& p, const ListeAvertissements& liste) {
    int ecrits = 0;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        SupprimerSection(p, SectionNumerotee("Avertissement_", i));
        const TAvertissement& a = *liste[i];
        if (a.Ressource == 0) continue;   // sans genre : jamais sauvé
        // Les suivants se tassent : la section k reçoit le k-ième valide.
        const std::string section = SectionNumerotee("Avertissement_", static_cast<std::size_t>(ecrits));
        EcrireRessource(p, section, a.Ressource);
        EcrireEntier(p, section, "Seuil", a.Seuil);
        EcrireUnite(p, section, a.Unite);
        if (a.Ressource == 6) EcrireTexte(p, section, "Disque", a.Disque);
        ++ecrits;
    }
    EcrireEntier(p, SectionConfig, "NombreAvertissements", ecrits);
}

void EcrireEvenements(IProfils& p, const ListeEvenements& liste) {
    for (std::size_t n = 0; n < liste.size(); ++n) {
        const std::string section = SectionNumerotee("Evenement_", n);
        const TEvenement& e = *liste[n];
        SupprimerSection(p, section);
        EcrireTexte(p, section, "Jour", TexteJour(e.Jour));
        EcrireTexte(p, section, "Mois", TexteMois(e.Mois));
        EcrireTexte(p, section, "Heure", e.Heure);
        switch (e.Type) {
            case 1:
                EcrireMot(p, MotsTypeEvenement, section, "Type", 1);
                EcrireTexte(p, section, "Message", e.Message);
                break;
            case 2:
                EcrireMot(p, MotsTypeEvenement, section, "Type", 2);
                EcrireSiTexte(p, section, "Nom", e.Nom);
                EcrireSiTexte(p, section, "Commande", e.Ligne);
                EcrireSiTexte(p, section, "Paramètres", e.Param);
                EcrireSiTexte(p, section, "Répertoire", e.Rep);
                EcrireModeLancement(p, section, e.ModeLancement);
                break;
            case 3:
                EcrireMot(p, MotsTypeEvenement, section, "Type", 3);
                EcrireTexte(p, section, "Source", e.Source);
                EcrireTexte(p, section, "Destination", e.Destination);
                EcrireEntier(p, section, "Attributs", e.Attributs);
                EcrireOuiNon(p, section, "Totale", e.Totale);
                EcrireCompresseur(p, section, e.Compresseur);
                break;
            default:
                break;   // sans genre : ni Type ni autre clé
        }
    }
    EcrireEntier(p, SectionConfig, "NombreEvenements", static_cast<std::int32_t>(liste.size()));
}

}  // namespace

void EcrireStyle(IProfils& p, unsigned style) {
    EcrireMot(p, MotsStyleFonte, SectionFonte, "Style", static_cast<int>(style));
}

void EcrireRessource(IProfils& p, const std::string& section, int code) {
    EcrireMot(p, MotsRessource, section, "Ressource", code);
}

void EcrireUnite(IProfils& p, const std::string& section, int code) {
    EcrireMot(p, MotsUnite, section, "Unité", code);
}

void EcrireModeMemoire(IProfils& p, int code) {
    EcrireMot(p, MotsAffichageMemoire, SectionConfig, "ModeAffichageMémoire", code);
}

void EcrireModeHorloge(IProfils& p, int code) {
    EcrireMot(p, MotsModeHorloge, SectionConfig, "ModeRafraichissementHorloge", code);
}

void EcrireModeMoniplex(IProfils& p, int code) {
    EcrireMot(p, MotsModeMoniplex, SectionConfig, "ModeMoniplex", code);
}

void EcrireModeLancement(IProfils& p, const std::string& section, int code) {
    EcrireMot(p, MotsModeLancement, section, "ModeLancement", code);
}

void EcrireCompresseur(IProfils& p, const std::string& section, int code) {
    EcrireMot(p, MotsCompresseur, section, "Compresseur", code);
}

std::string TexteListeDisques(const TConfig& config, const TLignesDisques& lignes) {
    std::string texte;
    for (int casier = 1; casier <= config.NombreDisques && casier <= NombreCasesDisques; ++casier) {
        const int lecteur = lignes[static_cast<std::size_t>(casier)].Lecteur;
        if (lecteur <= 0 || lecteur > 26) continue;   // ligne du total ou case vide
        if (!texte.empty()) texte += ',';
        texte += static_cast<char>('A' + lecteur - 1);
    }
    return texte;
}

void EcrireIcones(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    LotProfils lot(p);
    for (std::size_t n = 0; n < etat.Icones.size(); ++n) {
        const std::string section = SectionNumerotee("Icone_", n);
        const TIcone& i = *etat.Icones[n];
        SupprimerSection(p, section);
        EcrireSiTexte(p, section, "Nom", i.Nom);
        EcrireSiTexte(p, section, "Commande", i.Ligne);
        EcrireSiTexte(p, section, "Paramètres", i.Param);
        EcrireSiTexte(p, section, "Répertoire", i.Rep);
        EcrireSiTexte(p, section, "Icone", i.FichierIcone);
        EcrireEntier(p, section, "X", i.X);
        EcrireEntier(p, section, "Y", i.Y);
    }
    EcrireEntier(p, SectionConfig, "NombreIcones", static_cast<std::int32_t>(etat.Icones.size()));
}

void SauverConfiguration(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    LotProfils lot(p);
    EcrireReglages(p, etat.Config, etat.Fonte, TexteListeDisques(etat.Config, etat.LignesDisques));
    EcrireAvertissements(p, etat.Avertissement);
    // Sous le nouveau shell, les sections d'icônes du fichier restent intactes.
    if (!NouveauShell(etat)) EcrireIcones(etat);
    EcrireEvenements(p, etat.Evenement);
    // Un échec d'écriture n'est pas signalé : le fichier reste tel qu'il était.
    lot.Terminer();
}
