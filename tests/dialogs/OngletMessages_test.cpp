// Onglet « Messages » : lignes des avertissements, éditeur, ajout,
// effacement et mise à jour de l'avertissement choisi.
#include <gtest/gtest.h>

#include "MachineOptions.h"
#include "config/Profil.h"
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
    // The letter is used by Disque alone and the unit by the memory and disk kinds; the three
    // resources are shown in % whatever unit they carry. The threshold is printed unchecked, hence
    // -3%. Memory accepts Pourcent too, as the last row shows.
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

// Fixture for the warnings tab. Tests act as the user would, by setting the state of a control and
// then calling its handler, and read the result in two places that must agree: the row text in
// AvertirList and the TAvertissement at the same position in d.TempAvertissement.
class Messages : public SurOptions {
protected:
    void Choisir(int ligne) {
        c.AvertirList.Selection = ligne;
        AvertirListClick(d);
    }
    // Genre et unité choisis dans l'éditeur, comme les options les montrent.
    std::vector<bool> Genres() const {
        // Order of the six values: Système, GDI, USER, Mémoire, Mémoire physique, Disque. The
        // expected vectors in the tests rely on it.
        return {c.SysOption.Choisie, c.GdiOption.Choisie,     c.UserOption.Choisie,
                c.MemOption.Choisie, c.RealMemOption.Choisie, c.DisqueOption.Choisie};
    }
    std::vector<bool> Unites() const {
        // Same order here and in UnitesActives: %, octets, Ko, Mo. Choisie is the unit picked,
        // Actif whether it can be picked; a test has to check both, since Échange has all four
        // open and one picked.
        return {c.PourcentOption.Choisie, c.OctetOption.Choisie, c.KiloOption.Choisie,
                c.MegaOption.Choisie};
    }
    std::vector<bool> UnitesActives() const {
        return {c.PourcentOption.Actif, c.OctetOption.Actif, c.KiloOption.Actif,
                c.MegaOption.Actif};
    }
    // True only if the ten options and both boxes are off, so EXPECT_FALSE on it shows merely that
    // something has opened. The sensor options aren't looked at.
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
    // The fields are the kind, the threshold, the unit, the drive letter and the counter. The
    // letter is C even for a kind that has no drive, so a later change to Disque has a letter to
    // start from.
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
    // ReglagesRiches supplies two warnings: Système < 10% with counter 5 at row 0, Disque D < 50
    // Mo at row 1.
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
    // The counter is the witness: an update sets it back to 0, so a 5 still there shows that
    // filling the editor for row 1 wrote nothing to row 0.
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
        // The warnings in the table have a counter of 0 because SeuilBoxExit writes the warning
        // again and resets it; one that started at another value would not come back equal.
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
    // The new kind brings its own unit, Mo in place of %, while the threshold 10 stays. The
    // counter goes from 5 to 0, so counting begins again for what is now a different warning.
    EXPECT_EQ(*d.TempAvertissement[0],
              (TAvertissement{GenreAlerte::Memoire, 10, UniteAlerte::Mo, "C", 0}));
    EXPECT_EQ(c.SeuilLongueur, 3);
    EXPECT_EQ(UnitesActives(), (std::vector<bool>{false, true, true, true}));

    // Retour à une ressource : « % » seul, deux chiffres ; le texte déjà
    // là n'est pas coupé.
    c.SeuilBox.Texte = "123";
    // The length limit governs typing only: 123 has three digits and the limit falls to 2, yet the
    // text and the threshold both keep 123.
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
    // UniteOptionClick gets no unit as argument: it reads which option is chosen, so the old one
    // must be unticked and the new one ticked before the call.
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
    // An emptied box isn't a threshold of 0: leaving it writes nothing and the warning keeps its
    // 50.
    EXPECT_EQ(d.TempAvertissement[1]->Seuil, 50);
    // La mise à jour suivante (une autre unité choisie) y met « 0 ».
    for (std::size_t i = 0; i < c.EspaceDisqueCombo.Lignes.size(); ++i)
        if (c.EspaceDisqueCombo.Lignes[i][0] == 'C') c.EspaceDisqueCombo.Selection = int(i);
    // This update does need a number: the empty text counts as 0, which goes both to the warning
    // and back into the box. Starting from D and 50, the row becomes Disque C < 0 Mo.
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
    // The row is selected without AvertirListClick: erasing needs only the selection. 200 - 1 + 1
    // gives 200 again, and the number of boxes stays at 1, so the second add was accepted.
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
    // Leaving the box updates the working warning at once, but etat still has the old one: Fermer
    // alone discards the 20 and leaves even the counter at 5.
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
    // OKCmdClick is what carries the working list over to etat, and it comes before Fermer. The
    // threshold is now 20 and the counter 0, since the update reset it.
    OKCmdClick(d, etat);
    Fermer();
    EXPECT_EQ(*etat.Avertissement[0],
              (TAvertissement{GenreAlerte::Systeme, 20, UniteAlerte::Pourcent, "C", 0}));
    EXPECT_EQ(*etat.Avertissement[1],
              (TAvertissement{GenreAlerte::Disque, 50, UniteAlerte::Mo, "D", 0}));
}

// Les capteurs d'un bureau Linux : l'échange suit la mémoire (« % » compris),
// la température est en degrés, au-dessus du seuil.
TEST(DescriptionAvertissement, LigneDesCapteurs) {
    struct Cas {
        GenreAlerte ressource;
        int seuil;
        UniteAlerte unite;
        const char* ligne;
    };
    const Cas cas[] = {
        {GenreAlerte::Processeur, 10, UniteAlerte::Pourcent, "Processeur < 10%"},
        {GenreAlerte::Echange, 512, UniteAlerte::Mo, "Échange < 512 Mo"},
        {GenreAlerte::Echange, 5, UniteAlerte::Octet, "Échange < 5 octet(s)"},
        {GenreAlerte::Echange, 300, UniteAlerte::Ko, "Échange < 300 Ko"},
        {GenreAlerte::Echange, 20, UniteAlerte::Pourcent, "Échange < 20%"},
        {GenreAlerte::Batterie, 15, UniteAlerte::Pourcent, "Batterie < 15%"},
        {GenreAlerte::Temperature, 80, UniteAlerte::Aucune, "Température > 80 °C"},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(DescriptionAvertissement(k.ressource, "C", k.seuil, k.unite), k.ligne);
}

// Bureau Linux avec ses capteurs (tous présents, sauf ceux qu'un test ôte).
class MessagesLinux : public Messages {
protected:
    // Both settings are needed before the tab is opened: BureauLinux without BrancherCapteurs
    // leaves the four sensor kinds out, as CapteursNonOffertsAilleurs shows.
    MessagesLinux() {
        p.Usages().BureauLinux = true;
        p.BrancherCapteurs();
    }
    // Starts again from etat.Avertissement with a new TDialogueOptions and without OK, so the
    // changes of the previous pass are lost and each case sees the warnings as etat holds them.
    void Rouvrir() {
        d = TDialogueOptions{};
        Ouvrir();
    }
    // Order of the four values here and in CapteursActifs: Processeur, Échange, Température,
    // Batterie.
    std::vector<bool> Capteurs() const {
        return {c.ProcesseurOption.Choisie, c.EchangeOption.Choisie, c.TemperatureOption.Choisie,
                c.BatterieOption.Choisie};
    }
    std::vector<bool> CapteursActifs() const {
        return {c.ProcesseurOption.Actif, c.EchangeOption.Actif, c.TemperatureOption.Actif,
                c.BatterieOption.Actif};
    }
    // Stores a copy in etat, so it has to come before Ouvrir or Rouvrir for the warning to be in
    // the list.
    void Alerte(const TAvertissement& a) {
        etat.Avertissement.push_back(std::make_unique<TAvertissement>(a));
    }
};

// Chaque genre de capteur choisi depuis un disque en Ko : ses unités, son
// unité par défaut, le choix d'unité fermé, la longueur du seuil ; le seuil
// tapé reste et le compteur repart de zéro.
TEST_F(MessagesLinux, ReglesDeLEditeurPourLesCapteurs) {
    struct Cas {
        GenreAlerte genre;
        std::vector<bool> actives, choisies, capteurs;
        int longueur;
        UniteAlerte unite;
        const char* ligne;
    };
    const Cas cas[] = {
        {GenreAlerte::Processeur,
         {true, false, false, false},
         {true, false, false, false},
         {true, false, false, false},
         3,
         UniteAlerte::Pourcent,
         "Processeur < 42%"},
        {GenreAlerte::Echange,
         {true, true, true, true},
         {false, false, false, true},
         {false, true, false, false},
         5,
         UniteAlerte::Mo,
         "Échange < 42 Mo"},
        {GenreAlerte::Temperature,
         {false, false, false, false},
         {false, false, false, false},
         {false, false, true, false},
         3,
         UniteAlerte::Aucune,
         "Température > 42 °C"},
        {GenreAlerte::Batterie,
         {true, false, false, false},
         {true, false, false, false},
         {false, false, false, true},
         3,
         UniteAlerte::Pourcent,
         "Batterie < 42%"},
    };
    // The values can be traced through the test: 42 must survive each change of kind, Ko must give
    // way to the default unit, D must stay with the warning, and 7 must become 0.
    Alerte({GenreAlerte::Disque, 42, UniteAlerte::Ko, "D", 7});
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.ligne);
        Rouvrir();
        EXPECT_TRUE(c.GenresCapteurs);
        EXPECT_EQ(CapteursActifs(), (std::vector<bool>{false, false, false, false}));
        Choisir(0);
        EXPECT_EQ(CapteursActifs(), (std::vector<bool>{true, true, true, true}));
        CapteurOptionClick(d, k.genre);
        // The six other kinds and the four sensors form a single choice: ticking a sensor must
        // untick Disque, and returning to Disque must untick the sensor.
        EXPECT_EQ(Genres(), (std::vector<bool>(6, false)));
        EXPECT_EQ(Capteurs(), k.capteurs);
        EXPECT_EQ(UnitesActives(), k.actives);
        EXPECT_EQ(Unites(), k.choisies);
        EXPECT_FALSE(c.EspaceDisqueCombo.Actif);
        // Three digits leave room for 100 and for a temperature such as 999, five for the 32767
        // allowed for Échange.
        EXPECT_EQ(c.SeuilLongueur, k.longueur);
        EXPECT_EQ(c.AvertirList.Lignes[0], k.ligne);
        // The letter D stays in a sensor's warning although it isn't shown, which is why the
        // return to Disque finds D and not C. The unit doesn't come back: it was Ko and becomes
        // the default Mo.
        EXPECT_EQ(*d.TempAvertissement[0], (TAvertissement{k.genre, 42, k.unite, "D", 0}));
        // Retour au disque : ses unités, « Mo » par défaut.
        MemoireOptionClick(d, GenreAlerte::Disque);
        EXPECT_EQ(Capteurs(), (std::vector<bool>{false, false, false, false}));
        EXPECT_EQ(Unites(), (std::vector<bool>{false, false, false, true}));
        EXPECT_EQ(c.AvertirList.Lignes[0], "Disque D < 42 Mo");
    }
}

// Une alerte d'un capteur chargée dans l'éditeur : son genre, ses unités
// et, pour l'échange, son unité à elle ; la relire sans rien changer écrit
// les mêmes valeurs.
TEST_F(MessagesLinux, CapteurCharge) {
    struct Cas {
        TAvertissement a;
        std::vector<bool> capteurs, unites, actives;
        const char* ligne;
    };
    const Cas cas[] = {
        {{GenreAlerte::Echange, 300, UniteAlerte::Ko, "C", 0},
         {false, true, false, false},
         {false, false, true, false},
         {true, true, true, true},
         "Échange < 300 Ko"},
        {{GenreAlerte::Echange, 20, UniteAlerte::Pourcent, "C", 0},
         {false, true, false, false},
         {true, false, false, false},
         {true, true, true, true},
         "Échange < 20%"},
        {{GenreAlerte::Processeur, 10, UniteAlerte::Pourcent, "C", 0},
         {true, false, false, false},
         {true, false, false, false},
         {true, false, false, false},
         "Processeur < 10%"},
        {{GenreAlerte::Temperature, 85, UniteAlerte::Aucune, "C", 0},
         {false, false, true, false},
         {false, false, false, false},
         {false, false, false, false},
         "Température > 85 °C"},
        {{GenreAlerte::Batterie, 100, UniteAlerte::Pourcent, "C", 0},
         {false, false, false, true},
         {true, false, false, false},
         {true, false, false, false},
         "Batterie < 100%"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.ligne);
        etat.Avertissement.clear();
        Alerte(k.a);
        Rouvrir();
        EXPECT_EQ(c.AvertirList.Lignes[0], k.ligne);
        Choisir(0);
        EXPECT_EQ(Capteurs(), k.capteurs);
        EXPECT_EQ(Unites(), k.unites);
        EXPECT_EQ(UnitesActives(), k.actives);
        EXPECT_EQ(c.SeuilBox.Texte, std::to_string(k.a.Seuil));
        // nullopt means accepted. The exit has rewritten the warning from the controls, so
        // equality shows that the editor loses nothing on the way, Aucune included.
        EXPECT_EQ(SeuilBoxExit(d), std::nullopt);
        EXPECT_EQ(*d.TempAvertissement[0], k.a);
    }
}

// Au-delà de 100 pour le pour cent d'un capteur (de 32767 pour l'échange),
// la sortie de la zone refuse et vide le seuil ; l'alerte garde le sien.
TEST_F(MessagesLinux, SeuilTropGrandRefuse) {
    struct Cas {
        GenreAlerte genre;
        const char* texte;
        const char* refus;   // nul : accepté
    };
    // 101 is just past the limit of a percentage and 32767 exactly at that of Échange. 999 shows
    // that the limit of 100 doesn't hold for a temperature, although both take three digits.
    const Cas cas[] = {
        {GenreAlerte::Processeur, "100", nullptr},
        {GenreAlerte::Processeur, "101", "Seuil invalide (0 à 100)."},
        {GenreAlerte::Batterie, "101", "Seuil invalide (0 à 100)."},
        {GenreAlerte::Temperature, "999", nullptr},
        {GenreAlerte::Echange, "32767", nullptr},
        {GenreAlerte::Echange, "40000", "Seuil invalide (0 à 32767)."},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.texte);
        Rouvrir();
        AjouterAvertissementCmdClick(d, etat);
        CapteurOptionClick(d, k.genre);
        c.SeuilBox.Texte = k.texte;
        // Asked before the exit, because a refusal empties the box and the text would no longer be
        // there to judge.
        EXPECT_EQ(SeuilTropGrand(c), k.refus != nullptr);
        const std::optional<std::string> refus = SeuilBoxExit(d);
        if (k.refus) {
            EXPECT_EQ(refus, k.refus);
            EXPECT_EQ(c.SeuilBox.Texte, "");
            // The refused number isn't written: 0 is the threshold the warning got when it was
            // added, not a value read from the emptied box.
            EXPECT_EQ(d.TempAvertissement[0]->Seuil, 0);
        } else {
            EXPECT_EQ(refus, std::nullopt);
            EXPECT_EQ(d.TempAvertissement[0]->Seuil, std::stoi(k.texte));
        }
    }
    // Un genre choisi après coup garde le texte, que sa sortie refusera.
    c.SeuilBox.Texte = "250";
    // The last case left the kind at Échange, so 250 is within 32767. Changing to Processeur
    // lowers the limit to 100 with the same text, and the refusal comes only when the box is left.
    EXPECT_FALSE(SeuilTropGrand(c));
    CapteurOptionClick(d, GenreAlerte::Processeur);
    EXPECT_TRUE(SeuilTropGrand(c));
    EXPECT_EQ(SeuilBoxExit(d), "Seuil invalide (0 à 100).");
}

// Un capteur que la machine n'a pas : son option reste fermée, mais son
// alerte se montre, se choisit et s'efface ; un ajout depuis elle repart
// d'une alerte « Système ».
TEST_F(MessagesLinux, CapteurAbsent) {
    p.capteursSimules.Possedes[std::size_t(Capteur::Batterie)] = false;
    Alerte({GenreAlerte::Batterie, 15, UniteAlerte::Pourcent, "C", 3});
    Alerte({GenreAlerte::Echange, 64, UniteAlerte::Mo, "C", 0});
    Ouvrir();
    EXPECT_EQ(c.AvertirList.Lignes,
              (std::vector<std::string>{"Batterie < 15%", "Échange < 64 Mo"}));
    Choisir(1);
    EXPECT_EQ(CapteursActifs(), (std::vector<bool>{true, true, true, false}));
    CapteurOptionClick(d, GenreAlerte::Batterie);   // fermée : rien
    // A call for an unavailable sensor returns without touching the chosen warning; otherwise
    // Échange would have become a kind this machine can't measure.
    EXPECT_EQ(d.TempAvertissement[1]->Ressource, GenreAlerte::Echange);

    Choisir(0);
    // Loading ticks Batterie even though the option is closed to clicks, so the editor shows the
    // true kind and an update writes Batterie back instead of losing it.
    EXPECT_EQ(Capteurs(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(c.SeuilBox.Texte, "15");
    c.SeuilBox.Texte = "20";
    SeuilBoxExit(d);
    EXPECT_EQ(*d.TempAvertissement[0],
              (TAvertissement{GenreAlerte::Batterie, 20, UniteAlerte::Pourcent, "C", 0}));
    // The new warning doesn't take the kind ticked at that moment, Batterie, since that kind could
    // not be chosen by hand here.
    AjouterAvertissementCmdClick(d, etat);
    EXPECT_EQ(c.AvertirList.Lignes[2], "Système < 0%");
    EXPECT_TRUE(c.SysOption.Choisie);
    EXPECT_EQ(d.TempAvertissement[2]->Ressource, GenreAlerte::Systeme);

    Choisir(0);
    EffacerAvertissementCmdClick(d);
    EXPECT_EQ(c.AvertirList.Lignes, (std::vector<std::string>{"Échange < 64 Mo", "Système < 0%"}));
    ASSERT_EQ(d.TempAvertissement.size(), 2u);
    EXPECT_EQ(d.TempAvertissement[0]->Ressource, GenreAlerte::Echange);
}

// Sans bureau Linux, ou sans capteurs branchés, les quatre genres ne sont
// pas offerts : leurs options restent fermées et sans effet.
TEST_F(Messages, CapteursNonOffertsAilleurs) {
    // Two reasons for the same absence: no Linux desktop on the first pass, a Linux desktop
    // without sensors on the second.
    for (const bool linux : {false, true}) {
        SCOPED_TRACE(linux ? "Linux sans capteurs" : "simulée");
        p.Usages().BureauLinux = linux;
        d = TDialogueOptions{};
        Ouvrir();
        EXPECT_FALSE(c.GenresCapteurs);
        AjouterAvertissementCmdClick(d, etat);
        for (const TOption* o :
             {&c.ProcesseurOption, &c.EchangeOption, &c.TemperatureOption, &c.BatterieOption})
            EXPECT_FALSE(o->Actif || o->Choisie);
        CapteurOptionClick(d, GenreAlerte::Temperature);
        EXPECT_EQ(*d.TempAvertissement[0],
                  (TAvertissement{GenreAlerte::Systeme, 0, UniteAlerte::Pourcent, "C", 0}));
    }
}

// Une alerte de chaque capteur faite dans l'onglet, « Sauver », puis relue :
// les mots du fichier, pas d'« Unité » pour une température.
TEST_F(MessagesLinux, CapteursSauvesPuisRelus) {
    Ouvrir();
    const std::pair<GenreAlerte, const char*> faites[] = {{GenreAlerte::Processeur, "15"},
                                                          {GenreAlerte::Echange, "256"},
                                                          {GenreAlerte::Batterie, "10"},
                                                          {GenreAlerte::Temperature, "90"}};
    // The order matters: the add creates and selects the row, the kind sets its unit and limit,
    // and the exit then checks and stores the threshold.
    for (const auto& [genre, seuil] : faites) {
        AjouterAvertissementCmdClick(d, etat);
        CapteurOptionClick(d, genre);
        c.SeuilBox.Texte = seuil;
        EXPECT_EQ(SeuilBoxExit(d), std::nullopt);
    }
    Choisir(1);   // l'échange, en Ko
    c.MegaOption.Choisie = false;
    c.KiloOption.Choisie = true;
    UniteOptionClick(d);
    SauverCmdClick(d, etat);
    Fermer();
    // SauverCmdClick also carries the working list over to etat, so OKCmdClick isn't called before
    // closing.
    ASSERT_EQ(etat.Avertissement.size(), 4u);

    IProfils& f = p.Profils();
    // The default <absente> tells a missing key from one with an empty value. Sections are
    // numbered from 0, so the exchange is in Avertissement_1.
    const auto valeur = [&f](int n, const char* cle) {
        return LireTexte(f, "Avertissement_" + std::to_string(n), cle, "<absente>");
    };
    EXPECT_EQ(valeur(0, "Ressource"), "Processeur");
    EXPECT_EQ(valeur(1, "Ressource"), "Échange");
    EXPECT_EQ(valeur(1, "Unité"), "Ko");
    EXPECT_EQ(valeur(2, "Ressource"), "Batterie");
    EXPECT_EQ(valeur(3, "Ressource"), "Température");
    EXPECT_EQ(valeur(3, "Seuil"), "90");
    EXPECT_EQ(valeur(3, "Unité"), "<absente>");

    InterfaceEnregistreuse iu2;
    // A second TEtat on the same profiles, with its own recorder: the warnings it holds can only
    // come from what was saved, and an empty iu2.Appels shows that loading them raised no message.
    TEtat relu{p, iu2};
    ChargerConfiguration(relu);
    EXPECT_TRUE(iu2.Appels.empty());
    const TAvertissement attendues[] = {
        {GenreAlerte::Processeur, 15, UniteAlerte::Pourcent, "C", 0},
        {GenreAlerte::Echange, 256, UniteAlerte::Ko, "C", 0},
        {GenreAlerte::Batterie, 10, UniteAlerte::Pourcent, "C", 0},
        {GenreAlerte::Temperature, 90, UniteAlerte::Aucune, "C", 0}};
    ASSERT_EQ(relu.Avertissement.size(), 4u);
    // Both sides are compared with the same table: the values read back, where the absent Unité
    // has become Aucune again, and those the save left in etat.
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(*relu.Avertissement[n], attendues[n]) << n;
        EXPECT_EQ(*etat.Avertissement[n], attendues[n]) << n;
    }
}

}   // namespace
