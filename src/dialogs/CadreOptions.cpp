#include "dialogs/CadreOptions.h"

#include "dialogs/CheminsChoisis.h"

#include "agenda/Planificateur.h"
#include "config/Etat.h"
#include "config/Sauvegarde.h"
#include "dialogs/OngletAfficher.h"
#include "dialogs/OngletAgenda.h"
#include "dialogs/OngletFontes.h"
#include "dialogs/OngletGeneral.h"
#include "dialogs/OngletMessages.h"
#include "pont/Pont32.h"
#include "socle/BoiteMessage.h"
#include "socle/InterfaceUtilisateur.h"
#include "socle/Vues.h"

void CreerOptions(TDialogueOptions& d, TEtat& etat, const std::vector<std::string>& polices) {
    TValeursOptions& c = d.C;
    c.Titre = DebutTitreOptions + etat.TitreProgramme;
    d.LongueurChemins = std::size_t(LimiteChemin(255, etat.P.Usages()));
    RemplirJoursMois(c);
    c.FontList.Lignes = TrierPolices(polices);
    c.TailleList.Lignes = LignesTailles();
    c.StyleList.Lignes.assign(std::begin(LignesStyles), std::end(LignesStyles));
    // Le choix des unités se remplit seul à sa création.
    c.DriveBox.Lignes = LignesLecteurs(etat.P.Disques());
    c.DriveBox.Selection = LigneLecteurInitiale(c.DriveBox.Lignes);
    PreparerMessages(c, etat.P);

    const bool nouveauShell = NouveauShell(etat);
    for (const auto& a : etat.Avertissement) {
        d.TempAvertissement.push_back(std::make_unique<TAvertissement>());
        CopierAvertissement(*a, *d.TempAvertissement.back());
    }
    if (!nouveauShell) {
        // Les copies de travail tiennent les fenêtres tant que le dialogue est ouvert.
        d.TempIcone.emplace();
        for (const auto& i : etat.Icones) {
            d.TempIcone->push_back(std::make_unique<TIcone>());
            CopierIcone(*i, *d.TempIcone->back());
            d.TempIcone->back()->Fenetre = std::move(i->Fenetre);
        }
    }
    for (const auto& e : etat.Evenement) {
        d.TempEvenement.push_back(std::make_unique<TEvenement>());
        CopierEvenement(*e, *d.TempEvenement.back());
    }

    etat.IconesModifiees = false;
    d.RemplissageAvertissement = false;
    RemplirOptions(d, etat);

    if (nouveauShell) {
        c.OngletIcones = false;
        for (TCase* caseEspacement : {&c.HorizontalCheck, &c.VerticalCheck}) {
            caseEspacement->Coche = false;
            caseEspacement->Actif = false;
        }
        HorizontalCheckClick(c, etat);
        VerticalCheckClick(c, etat);
    }
    etat.IU.CurseurNormal();
}

void RemplirOptions(TDialogueOptions& d, TEtat& etat) {
    RemplirAfficher(d.C, etat);
    RemplirGeneral(d.C, etat);
    RemplirFontes(d.C, etat);
    RemplirListes(d);
}

// Rows are rebuilt in the order of the working lists, so a row number is also an index into its
// list. An icon without a name still gets an empty row, which keeps the numbers aligned.
void RemplirListes(TDialogueOptions& d) {
    TValeursOptions& c = d.C;
    c.AvertirList.Lignes.clear();
    for (const auto& a : d.TempAvertissement)
        c.AvertirList.Lignes.push_back(
            DescriptionAvertissement(a->Ressource, a->Disque, a->Seuil, a->Unite));
    c.IconList.Lignes.clear();
    if (d.TempIcone)
        for (const auto& i : *d.TempIcone) c.IconList.Lignes.push_back(i->Nom.value_or(""));
    c.EvenementList.Lignes.clear();
    for (const auto& e : d.TempEvenement)
        c.EvenementList.Lignes.push_back(
            DescriptionEvenement(e->Type, e->Jour, e->Mois, e->Nom, e->Heure));
}

void AppliquerOptions(TDialogueOptions& d, TEtat& etat) {
    AppliquerAfficher(d.C, etat);
    AppliquerGeneral(d.C, etat.Config);
    AppliquerFontes(d.C, etat);
    AppliquerListes(d, etat);
}

void AppliquerListes(TDialogueOptions& d, TEtat& etat) {
    ListeAvertissements avertissements;
    for (const auto& a : d.TempAvertissement) {
        avertissements.push_back(std::make_unique<TAvertissement>());
        CopierAvertissement(*a, *avertissements.back());
    }
    etat.Avertissement = std::move(avertissements);

    // La copie efface le loquet Declenche : un événement de la minute
    // courante peut partir à nouveau.
    ListeEvenements evenements;
    for (const auto& e : d.TempEvenement) {
        evenements.push_back(std::make_unique<TEvenement>());
        CopierEvenement(*e, *evenements.back());
    }
    etat.Evenement = std::move(evenements);

    if (etat.IconesModifiees && d.TempIcone) {
        // Échange : l'ancienne liste vivante, sans fenêtres, sera détruite à
        // la fermeture ; les nouvelles icônes gardent les leurs.
        std::swap(etat.Icones, *d.TempIcone);
        for (std::size_t i = 0; i < etat.Icones.size(); ++i)
            if (IFenetreIcone* f = etat.Icones[i]->Fenetre.get()) f->DefinirIndex(int(i));
        etat.IconesModifiees = false;
    }
}

void OKCmdClick(TDialogueOptions& d, TEtat& etat) {
    etat.IU.CurseurSablier();
    AppliquerOptions(d, etat);
}

void SauverCmdClick(TDialogueOptions& d, TEtat& etat) {
    etat.IU.CurseurSablier();
    AppliquerOptions(d, etat);
    // Un échec d'écriture est dit dans une boîte là où la machine le signale.
    EnregistrerConfiguration(etat);
}

void FermerOptions(TDialogueOptions& d, TEtat& etat) {
    etat.IU.CurseurSablier();
    d.TempAvertissement.clear();
    if (d.TempIcone) {
        // Onglet touché : les fenêtres partent avec les copies, et le tableau
        // de bord en refera une pour chaque icône vivante. Sinon les listes
        // vont de pair, et chaque fenêtre revient à son icône ; après
        // l'échange de « Ok », les copies n'en tiennent plus aucune.
        if (!etat.IconesModifiees)
            for (std::size_t i = 0; i < d.TempIcone->size() && i < etat.Icones.size(); ++i)
                if ((*d.TempIcone)[i]->Fenetre)
                    etat.Icones[i]->Fenetre = std::move((*d.TempIcone)[i]->Fenetre);
        d.TempIcone.reset();
    }
    d.TempEvenement.clear();
}

void AideCmdClick(TEtat& etat, int onglet) {
    // Sur un bureau Linux, les onglets Messages, Agenda et Icones ont leur
    // rubrique ; la machine Windows garde celle des réglages pour tous.
    int rubrique = RubriqueOptions;
    if (etat.P.Usages().BureauLinux)
        rubrique = onglet == OngletMessages ? RubriqueMessages
                   : onglet == OngletAgenda ? RubriqueAgenda
                   : onglet == OngletIcones ? RubriqueIcones
                                            : RubriqueOptions;
    etat.IU.Aide(rubrique);
}

void AProposCmdClick(TEtat& etat) {
    // La boîte du menu d'outils : information, bouton OK, aucun son.
    BoiteMessage(etat, etat.TexteAPropos, etat.TitreProgramme, Boite::OK | Boite::IconeInformation,
                 0);
}
