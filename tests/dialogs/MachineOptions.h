// Banc des tests du dialogue des options : machine simulée avec deux
// unités, réglages qui s'écartent tous des valeurs par défaut, et listes
// d'alertes, d'icônes et d'événements.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/Chargement.h"
#include "dialogs/CadreOptions.h"
#include "socle/Vues.h"
#include "support/FenetreIconeMuette.h"
#include "support/MachineSimulee.h"
#include "support/ReglagesEloignes.h"

// Fenêtre d'icône tenue par son icône : elle note son index et sa
// destruction (dans `detruites`).
class FenetreFactice : public FenetreIconeMuette {
public:
    explicit FenetreFactice(std::vector<IFenetreIcone*>& detruites) : detruites_(detruites) {}
    ~FenetreFactice() override { detruites_.push_back(this); }
    int Index() override { return index; }
    void DefinirIndex(int i) override { index = i; }
    int index = -1;

private:
    std::vector<IFenetreIcone*>& detruites_;
};

class SurOptions : public SurMachineSimulee {
protected:
    std::vector<IFenetreIcone*> detruites;   // avant tout ce qui tient une fenêtre
    TDialogueOptions d;
    TValeursOptions& c = d.C;
    std::vector<std::string> polices{"DejaVu Sans", "arial", "Courier New", "Arial"};
    FenetreFactice *fenetre1 = nullptr, *fenetre2 = nullptr;   // tenues par leurs icônes

    ~SurOptions() override {
        // Les fenêtres partent pendant que `detruites` est encore là.
        d.TempIcone.reset();
        etat.Icones.clear();
    }
    std::unique_ptr<FenetreFactice> Factice() {
        return std::make_unique<FenetreFactice>(detruites);
    }

    SurOptions() {
        p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
        p.disquesSimules.DisqueReseau('D', 100 * 1024 * 1024, 200 * 1024 * 1024);
    }

    void Ouvrir() { CreerOptions(d, etat, polices); }
    void Fermer() { FermerOptions(d, etat); }
    void Disques(const std::string& liste) {
        AppliquerListeDisques(etat.Config, etat.LignesDisques, liste);
    }
    // Choisit l'unité de cette lettre dans DriveBox.
    void ChoisirLecteur(char lettre) {
        c.DriveBox.Selection = -1;
        for (std::size_t i = 0; i < c.DriveBox.Lignes.size(); ++i)
            if (c.DriveBox.Lignes[i][0] == lettre) c.DriveBox.Selection = int(i);
        ASSERT_GE(c.DriveBox.Selection, 0) << lettre;
    }
    std::vector<int> Lecteurs() const {
        std::vector<int> l;
        for (int i = 1; i <= etat.Config.NombreDisques; ++i)
            l.push_back(etat.LignesDisques[i].Lecteur);
        return l;
    }

    // Chaque réglage loin de sa valeur par défaut, et des listes garnies.
    void ReglagesRiches() {
        TConfig& k = etat.Config;
        EloignerReglages(k, etat.Fonte);
        // Puis ce que les onglets demandent : une jauge inactive qui reste
        // cochée, un espacement que la case garde, des formats et une fonte
        // que les listes connaissent.
        k.JaugeSys = true;   // Sys loin de son défaut : sa jauge est inactive
        k.EspacementHorizontal = 40;
        k.Rafraichissement = 250;
        k.CouleursJauge = {255, 65280, 16711680, 8421504};
        k.CouleurInferieure = 123456;
        k.CouleurSuperieure = 654321;
        k.ChaineDate = "dddd d mmmm yyyy";
        k.ChaineHeure = "hh:nn:ss";
        k.RepeterAvertir = -1;
        k.ModeAffichageMemoire = 3;
        k.Lha = "c:\\outils\\lha.exe";
        Disques("C,D");
        etat.Fonte = {"Courier New", StyleFonte::Gras | StyleFonte::Italique, 12};

        etat.Avertissement.push_back(std::make_unique<TAvertissement>(
            TAvertissement{GenreAlerte::Systeme, 10, UniteAlerte::Pourcent, "C", 5}));
        etat.Avertissement.push_back(std::make_unique<TAvertissement>(
            TAvertissement{GenreAlerte::Disque, 50, UniteAlerte::Mo, "D", 0}));
        for (FenetreFactice** tenue : {&fenetre1, &fenetre2}) {
            auto i = std::make_unique<TIcone>();
            auto fenetre = Factice();
            FenetreFactice* f = *tenue = fenetre.get();
            i->Fenetre = std::move(fenetre);
            AffecterTexte(*i, ChampTexte::Nom, tenue == &fenetre1 ? "Editeur" : "Calculette");
            AffecterTexte(*i, ChampTexte::Ligne, "prog.exe");
            f->index = int(etat.Icones.size());
            etat.Icones.push_back(std::move(i));
        }
        auto e = std::make_unique<TEvenement>();
        e->Type = GenreEvenement::Message;
        e->Jour = JourEvenement::Lundi;
        e->Heure = "12:00";
        e->Message = "Réunion";
        e->Declenche = true;
        etat.Evenement.push_back(std::move(e));
        auto t = std::make_unique<TEvenement>();
        t->Type = GenreEvenement::Tache;
        AffecterTexte(*t, ChampTexte::Nom, "Rapport");
        t->Heure = "30";
        etat.Evenement.push_back(std::move(t));
    }
};
