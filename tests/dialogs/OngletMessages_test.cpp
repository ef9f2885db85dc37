// Onglet « Messages » : lignes des avertissements, éditeur, ajout,
// effacement et mise à jour de l'avertissement choisi.
#include <gtest/gtest.h>

#include "MachineOptions.h"
#include "dialogs/OngletMessages.h"

namespace {

TEST(DescriptionAvertissement, LigneDeChaqueGenre) {
    struct Cas {
        GenreAlerte ressource;
        const char* disque;
        int seuil;
        UniteAlerte unite;
        const char* ligne;
    };
    const Cas cas[] = {
        {GenreAlerte::Systeme, "C", 0, UniteAlerte::Pourcent, "Système < 0%"},
        {GenreAlerte::GDI, "C", 15, UniteAlerte::Mo,
         "GDI < 15%"},   // unité ignorée pour les ressources
        {GenreAlerte::USER, "C", -3, UniteAlerte::Pourcent, "USER < -3%"},
        {GenreAlerte::Memoire, "C", 5, UniteAlerte::Octet, "Mémoire totale < 5 octet(s)"},
        {GenreAlerte::MemoirePhysique, "C", 5, UniteAlerte::Ko, "Mémoire physique < 5 Ko"},
        {GenreAlerte::Disque, "D", 50, UniteAlerte::Mo, "Disque D < 50 Mo"},
        {GenreAlerte::Memoire, "C", 10, UniteAlerte::Pourcent, "Mémoire totale < 10%"},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(DescriptionAvertissement(k.ressource, k.disque, k.seuil, k.unite), k.ligne);
}

class Messages : public SurOptions {
protected:
    void Choisir(int ligne) {
        c.AvertirList.Selection = ligne;
        AvertirListClick(d);
    }
    // Genre et unité choisis dans l'éditeur, comme les options les montrent.
    std::vector<bool> Genres() const {
        return {c.SysOption.Choisie, c.GdiOption.Choisie,     c.UserOption.Choisie,
                c.MemOption.Choisie, c.RealMemOption.Choisie, c.DisqueOption.Choisie};
    }
    std::vector<bool> Unites() const {
        return {c.PourcentOption.Choisie, c.OctetOption.Choisie, c.KiloOption.Choisie,
                c.MegaOption.Choisie};
    }
    std::vector<bool> UnitesActives() const {
        return {c.PourcentOption.Actif, c.OctetOption.Actif, c.KiloOption.Actif,
                c.MegaOption.Actif};
    }
    bool EditeurFerme() const {
        for (const TOption* o :
             {&c.SysOption, &c.GdiOption, &c.UserOption, &c.MemOption, &c.RealMemOption,
              &c.DisqueOption, &c.PourcentOption, &c.OctetOption, &c.KiloOption, &c.MegaOption})
            if (o->Actif) return false;
        return !c.SeuilBox.Actif && !c.EspaceDisqueCombo.Actif;
    }
};

TEST_F(Messages, AjoutALOuvertureDonneUnAvertissementSysteme) {
    Ouvrir();
    EXPECT_TRUE(EditeurFerme());
    EXPECT_EQ(c.SeuilBox.Texte, "0");
    AjouterAvertissementCmdClick(d, etat);
    EXPECT_EQ(c.AvertirList.Lignes, std::vector<std::string>{"Système < 0%"});
    EXPECT_EQ(c.AvertirList.Selection, 0);
    ASSERT_EQ(d.TempAvertissement.size(), 1u);
    EXPECT_EQ(*d.TempAvertissement[0],
              (TAvertissement{GenreAlerte::Systeme, 0, UniteAlerte::Pourcent, "C", 0}));
    // Éditeur ouvert, règles du genre « ressource ».
    EXPECT_TRUE(c.SysOption.Actif && c.DisqueOption.Actif && c.SeuilBox.Actif);
    EXPECT_EQ(UnitesActives(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(c.EspaceDisqueCombo.Actif);
    EXPECT_EQ(c.SeuilLongueur, 2);
}

TEST_F(Messages, ChoisirUnAvertissementDisqueChargeLEditeur) {
    ReglagesRiches();
    Ouvrir();
    Choisir(1);
    EXPECT_EQ(Genres(), (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(LettreChoisie(c.EspaceDisqueCombo), "D");
    EXPECT_TRUE(c.EspaceDisqueCombo.Actif);
    EXPECT_EQ(c.SeuilBox.Texte, "50");
    EXPECT_EQ(Unites(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(UnitesActives(), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(c.AvertirList.Lignes[1], "Disque D < 50 Mo");
    // Le chargement ne touche pas l'avertissement (drapeau de remplissage).
    EXPECT_FALSE(d.RemplissageAvertissement);
    EXPECT_EQ(*d.TempAvertissement[0],
              (TAvertissement{GenreAlerte::Systeme, 10, UniteAlerte::Pourcent, "C", 5}));

    // Une ligne vide de sélection ne fait rien.
    c.AvertirList.Selection = -1;
    AvertirListClick(d);
    EXPECT_EQ(c.SeuilBox.Texte, "50");
}

// Une mémoire garde son unité au chargement, pas le « Mo » du genre.
TEST_F(Messages, UniteDUneMemoireChargee) {
    struct Cas {
        TAvertissement a;
        std::vector<bool> unites;
        const char* ligne;
    };
    const Cas cas[] = {
        {{GenreAlerte::Memoire, 5, UniteAlerte::Octet, "C", 0},
         {false, true, false, false},
         "Mémoire totale < 5 octet(s)"},
        {{GenreAlerte::MemoirePhysique, 5, UniteAlerte::Ko, "C", 0},
         {false, false, true, false},
         "Mémoire physique < 5 Ko"},
        {{GenreAlerte::MemoirePhysique, 7, UniteAlerte::Mo, "C", 0},
         {false, false, false, true},
         "Mémoire physique < 7 Mo"},
    };
    for (const Cas& k : cas) {
        etat.Avertissement.clear();
        etat.Avertissement.push_back(std::make_unique<TAvertissement>(k.a));
        d = TDialogueOptions{};
        Ouvrir();
        Choisir(0);
        EXPECT_EQ(Unites(), k.unites) << k.ligne;
        EXPECT_FALSE(c.EspaceDisqueCombo.Actif) << k.ligne;
        EXPECT_EQ(c.AvertirList.Lignes[0], k.ligne);
        // Une mise à jour sans changement écrit les mêmes valeurs.
        SeuilBoxExit(d);
        EXPECT_EQ(*d.TempAvertissement[0], k.a) << k.ligne;
    }
}

TEST_F(Messages, ChangerDeGenreChangeLAvertissementAussitot) {
    ReglagesRiches();
    Ouvrir();
    Choisir(0);   // Système < 10%, compteur 5
    c.MemOption.Choisie = true;
    c.SysOption.Choisie = false;
    MemoireOptionClick(d, GenreAlerte::Memoire);
    EXPECT_EQ(c.AvertirList.Lignes[0], "Mémoire totale < 10 Mo");
    EXPECT_EQ(*d.TempAvertissement[0],
              (TAvertissement{GenreAlerte::Memoire, 10, UniteAlerte::Mo, "C", 0}));
    EXPECT_EQ(c.SeuilLongueur, 3);
    EXPECT_EQ(UnitesActives(), (std::vector<bool>{false, true, true, true}));

    // Retour à une ressource : « % » seul, deux chiffres ; le texte déjà
    // là n'est pas coupé.
    c.SeuilBox.Texte = "123";
    RessourceOptionClick(d, GenreAlerte::GDI);
    EXPECT_EQ(UnitesActives(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(c.SeuilLongueur, 2);
    EXPECT_EQ(c.AvertirList.Lignes[0], "GDI < 123%");
    EXPECT_EQ(*d.TempAvertissement[0],
              (TAvertissement{GenreAlerte::GDI, 123, UniteAlerte::Pourcent, "C", 0}));

    // Le disque prend la lettre du choix d'unité, qui s'ouvre.
    MemoireOptionClick(d, GenreAlerte::Disque);
    EXPECT_TRUE(c.EspaceDisqueCombo.Actif);
    EXPECT_EQ(c.AvertirList.Lignes[0], "Disque C < 123 Mo");
}

// Unité choisie : l'avertissement suit aussitôt (choix laissé ouvert).
TEST_F(Messages, UniteChoisieMetAJourAussitot) {
    ReglagesRiches();
    Ouvrir();
    Choisir(1);
    c.MegaOption.Choisie = false;
    c.KiloOption.Choisie = true;
    UniteOptionClick(d);
    EXPECT_EQ(c.AvertirList.Lignes[1], "Disque D < 50 Ko");
    EXPECT_EQ(d.TempAvertissement[1]->Unite, UniteAlerte::Ko);
}

TEST_F(Messages, SeuilVideJamaisGarde) {
    ReglagesRiches();
    Ouvrir();
    Choisir(1);
    c.SeuilBox.Texte.clear();
    SeuilBoxExit(d);
    EXPECT_EQ(c.SeuilBox.Texte, "");
    EXPECT_EQ(d.TempAvertissement[1]->Seuil, 50);
    // La mise à jour suivante (une autre unité choisie) y met « 0 ».
    for (std::size_t i = 0; i < c.EspaceDisqueCombo.Lignes.size(); ++i)
        if (c.EspaceDisqueCombo.Lignes[i][0] == 'C') c.EspaceDisqueCombo.Selection = int(i);
    EspaceDisqueComboChange(d);
    EXPECT_EQ(c.SeuilBox.Texte, "0");
    EXPECT_EQ(*d.TempAvertissement[1],
              (TAvertissement{GenreAlerte::Disque, 0, UniteAlerte::Mo, "C", 0}));
    EXPECT_EQ(c.AvertirList.Lignes[1], "Disque C < 0 Mo");
}

TEST_F(Messages, DeuxCentUniemeAvertissementRefuse) {
    for (int i = 0; i < MaximumAvertissements; ++i)
        etat.Avertissement.push_back(std::make_unique<TAvertissement>(
            TAvertissement{GenreAlerte::Systeme, 5, UniteAlerte::Pourcent, "C", 0}));
    Ouvrir();
    AjouterAvertissementCmdClick(d, etat);
    EXPECT_EQ(iu.TextesBoites(),
              std::vector<std::string>{"Vous êtes arrivé au nombre maximum d'avertissements."});
    const auto boite = iu.DuGenre(GenreAppel::BoiteMessage).at(0);
    EXPECT_EQ(boite.Drapeaux, Boite::OK | Boite::IconeExclamation);
    EXPECT_EQ(boite.Titre, "Moniplex");
    EXPECT_EQ(d.TempAvertissement.size(), 200u);
    EXPECT_EQ(c.AvertirList.Lignes.size(), 200u);
    EXPECT_TRUE(EditeurFerme());

    // Un de moins : l'ajout passe.
    EffacerAvertissementCmdClick(d);   // sans sélection : rien
    EXPECT_EQ(d.TempAvertissement.size(), 200u);
    c.AvertirList.Selection = 3;
    EffacerAvertissementCmdClick(d);
    AjouterAvertissementCmdClick(d, etat);
    EXPECT_EQ(d.TempAvertissement.size(), 200u);
    EXPECT_EQ(iu.TextesBoites().size(), 1u);
}

TEST_F(Messages, EffacerFermeLEditeurJusquALaProchaineSelection) {
    ReglagesRiches();
    Ouvrir();
    Choisir(1);
    ASSERT_TRUE(c.EspaceDisqueCombo.Actif);
    EffacerAvertissementCmdClick(d);
    EXPECT_TRUE(EditeurFerme());
    EXPECT_EQ(c.AvertirList.Lignes, std::vector<std::string>{"Système < 10%"});
    ASSERT_EQ(d.TempAvertissement.size(), 1u);
    EXPECT_EQ(d.TempAvertissement[0]->Ressource, GenreAlerte::Systeme);
    EXPECT_FALSE(c.AvertirList.ASelection());
    Choisir(0);
    EXPECT_FALSE(EditeurFerme());
}

TEST_F(Messages, OkPorteLAvertissementModifieAnnulerNon) {
    ReglagesRiches();
    Ouvrir();
    Choisir(0);
    c.SeuilBox.Texte = "20";
    SeuilBoxExit(d);
    // Annuler : la fermeture seule.
    Fermer();
    EXPECT_EQ(*etat.Avertissement[0],
              (TAvertissement{GenreAlerte::Systeme, 10, UniteAlerte::Pourcent, "C", 5}));

    d = TDialogueOptions{};
    Ouvrir();
    Choisir(0);
    c.SeuilBox.Texte = "20";
    SeuilBoxExit(d);
    OKCmdClick(d, etat);
    Fermer();
    EXPECT_EQ(*etat.Avertissement[0],
              (TAvertissement{GenreAlerte::Systeme, 20, UniteAlerte::Pourcent, "C", 0}));
    EXPECT_EQ(*etat.Avertissement[1],
              (TAvertissement{GenreAlerte::Disque, 50, UniteAlerte::Mo, "D", 0}));
}

}   // namespace
