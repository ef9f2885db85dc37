#include "config/Sauvegarde.h"

#include <string>

#include "app/Etat.h"
#include "app/Pont32.h"
#include "config/Profil.h"

namespace {

const std::string Config = "Config";

std::string Numerotee(const char* prefixe, std::size_t n) { return prefixe + std::to_string(n); }

void SupprimerSection(IProfils& p, const std::string& section) { EcrireTexte(p, section, "", ""); }

// Une clé n'est écrite que si le champ tient un texte (vide compris).
void EcrireSiTexte(IProfils& p, const std::string& section, const std::string& cle,
                   const TexteOuAucun& texte) {
    if (texte) EcrireTexte(p, section, cle, *texte);
}

void EcrireReglages(IProfils& p, const TConfig& c, const TFonte& f, const std::string& disques) {
    EcrireOuiNon(p, Config, "Date", c.Date);
    EcrireOuiNon(p, Config, "Heure", c.Heure);
    EcrireOuiNon(p, Config, "Sys", c.Sys);
    EcrireOuiNon(p, Config, "Gdi", c.Gdi);
    EcrireOuiNon(p, Config, "User", c.User);
    EcrireOuiNon(p, Config, "Mem", c.Mem);
    EcrireOuiNon(p, Config, "MemPhysique", c.MemPhysique);
    EcrireOuiNon(p, Config, "TotalDisque", c.TotalDisque);
    EcrireOuiNon(p, Config, "JaugeMem", c.JaugeMem);
    EcrireOuiNon(p, Config, "JaugeMemPhysique", c.JaugeMemPhysique);
    EcrireOuiNon(p, Config, "JaugeSys", c.JaugeSys);
    EcrireOuiNon(p, Config, "JaugeGdi", c.JaugeGdi);
    EcrireOuiNon(p, Config, "JaugeUser", c.JaugeUser);
    EcrireOuiNon(p, Config, "JaugeDisque", c.JaugeDisque);

    EcrireEntier(p, Config, "EspacementHorizontal", c.EspacementHorizontal);
    EcrireEntier(p, Config, "EspacementVertical", c.EspacementVertical);
    EcrireOuiNon(p, Config, "AuDessus", c.AuDessus);
    EcrireEntier(p, Config, "Rafraichissement", c.Rafraichissement);
    EcrireEntier(p, Config, "RepeterAvertir", c.RepeterAvertir);
    EcrireOuiNon(p, Config, "Sons", c.Sons);
    EcrireTexte(p, Config, "ChaineDate", c.ChaineDate);
    EcrireTexte(p, Config, "ChaineHeure", c.ChaineHeure);

    EcrireMot(p, MotsAffichageMemoire, Config, "ModeAffichageMémoire", c.ModeAffichageMemoire);
    EcrireMot(p, MotsModeHorloge, Config, "ModeRafraichissementHorloge",
              c.ModeRafraichissementHorloge);
    EcrireMot(p, MotsModeMoniplex, Config, "ModeMoniplex", c.ModeMoniplex);

    // Les couleurs 0x00BBGGRR passent bit pour bit par un entier signé.
    EcrireEntier(p, Config, "Couleur61To100", static_cast<std::int32_t>(c.CouleursJauge[0]));
    EcrireEntier(p, Config, "Couleur41To60", static_cast<std::int32_t>(c.CouleursJauge[1]));
    EcrireEntier(p, Config, "Couleur21To40", static_cast<std::int32_t>(c.CouleursJauge[2]));
    EcrireEntier(p, Config, "Couleur0To20", static_cast<std::int32_t>(c.CouleursJauge[3]));
    EcrireEntier(p, Config, "CouleurInférieure", static_cast<std::int32_t>(c.CouleurInferieure));
    EcrireEntier(p, Config, "CouleurSupérieure", static_cast<std::int32_t>(c.CouleurSuperieure));

    EcrireTexte(p, "Compresseurs", "Lha", c.Lha);
    EcrireTexte(p, "Compresseurs", "Arj", c.Arj);
    EcrireTexte(p, "Compresseurs", "PkZip", c.PkZip);
    EcrireTexte(p, "Compresseurs", "Rar", c.Rar);

    EcrireTexte(p, "Fonte", "Nom", f.Nom);
    EcrireEntier(p, "Fonte", "Taille", f.Taille);
    EcrireMot(p, MotsStyleFonte, "Fonte", "Style", static_cast<int>(f.Style));

    EcrireTexte(p, Config, "ListeDisques", disques);
}

void EcrireAvertissements(IProfils& p, const ListeAvertissements& liste) {
    int ecrits = 0;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        SupprimerSection(p, Numerotee("Avertissement_", i));
        const TAvertissement& a = *liste[i];
        if (a.Ressource == 0) continue;   // sans genre : jamais sauvé
        // Les suivants se tassent : la section k reçoit le k-ième valide.
        const std::string section = Numerotee("Avertissement_", static_cast<std::size_t>(ecrits));
        EcrireMot(p, MotsRessource, section, "Ressource", a.Ressource);
        EcrireEntier(p, section, "Seuil", a.Seuil);
        EcrireMot(p, MotsUnite, section, "Unité", a.Unite);
        if (a.Ressource == 6) EcrireTexte(p, section, "Disque", a.Disque);
        ++ecrits;
    }
    EcrireEntier(p, Config, "NombreAvertissements", ecrits);
}

void EcrireEvenements(IProfils& p, const ListeEvenements& liste) {
    for (std::size_t n = 0; n < liste.size(); ++n) {
        const std::string section = Numerotee("Evenement_", n);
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
                EcrireMot(p, MotsModeLancement, section, "ModeLancement", e.ModeLancement);
                break;
            case 3:
                EcrireMot(p, MotsTypeEvenement, section, "Type", 3);
                EcrireTexte(p, section, "Source", e.Source);
                EcrireTexte(p, section, "Destination", e.Destination);
                EcrireEntier(p, section, "Attributs", e.Attributs);
                EcrireOuiNon(p, section, "Totale", e.Totale);
                EcrireMot(p, MotsCompresseur, section, "Compresseur", e.Compresseur);
                break;
            default:
                break;   // sans genre : ni Type ni autre clé
        }
    }
    EcrireEntier(p, Config, "NombreEvenements", static_cast<std::int32_t>(liste.size()));
}

}  // namespace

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
        const std::string section = Numerotee("Icone_", n);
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
    EcrireEntier(p, Config, "NombreIcones", static_cast<std::int32_t>(etat.Icones.size()));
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
