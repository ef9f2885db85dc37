// Onglet « Icones » sur la machine simulée : icônes incomplètes ôtées,
// choix, édition, ajout (100 au plus), effacement, choix du programme et
// de l'image, image gardée, et ce qu'en font « Ok » et « Annuler ».
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "MachineOptions.h"
#include "config/Etat.h"
#include "dialogs/CheminsChoisis.h"
#include "dialogs/OngletIcones.h"
#include "icons/Icones.h"

namespace {

// Fenêtre d'icône qui garde ce qu'on lui a donné et fait.
struct FenetreNotee : IFenetreIcone {
    std::string Nom, Fichier;
    int index = -1;
    bool Active = true;
    bool Placee = false;
    int X = 0, Y = 0;
    int Gauche() override { return X; }
    int Haut() override { return Y; }
    void PlacerEtMontrer(int x, int y) override {
        Placee = true;
        X = x;
        Y = y;
    }
    void Repeindre() override {}
    void Activer(bool a) override { Active = a; }
    bool EstActive() override { return false; }
    int Index() override { return index; }
    void DefinirIndex(int i) override { index = i; }
    void DefinirLegende(const std::string& n) override { Nom = n; }
};

// La fenêtre que tient une icône : elle passe tout à sa note, qui survit
// à sa destruction, et se note détruite (sous l'adresse de sa note).
struct FenetreTenue : IFenetreIcone {
    // Both parameters are kept as references, so the note and the list must outlive the held
    // window as long as it is used; the fixture keeps each note in fenetres, where destroying an
    // icon's window leaves it readable.
    FenetreTenue(FenetreNotee& n, std::vector<IFenetreIcone*>& d) : note(n), detruites(d) {}
    // The address pushed is that of the note, not of this object, so a test can compare it with
    // fenetres[n].get() after the window is gone. The order of the vector is the order of
    // destruction.
    ~FenetreTenue() override { detruites.push_back(&note); }
    int Gauche() override { return note.Gauche(); }
    int Haut() override { return note.Haut(); }
    void PlacerEtMontrer(int x, int y) override { note.PlacerEtMontrer(x, y); }
    void Repeindre() override { note.Repeindre(); }
    void Activer(bool a) override { note.Activer(a); }
    bool EstActive() override { return note.EstActive(); }
    int Index() override { return note.Index(); }
    void DefinirIndex(int i) override { note.DefinirIndex(i); }
    void DefinirLegende(const std::string& n) override { note.DefinirLegende(n); }
    FenetreNotee& note;
    std::vector<IFenetreIcone*>& detruites;
};

// La note de la fenêtre que tient cette icône, aucune sans fenêtre.
IFenetreIcone* Note(const TIcone& icone) {
    // The cast is unchecked: it holds because the windows in these tests come from the fixture's
    // CreerFenetre, which builds a FenetreTenue. With another kind of IFenetreIcone in the icon,
    // the behaviour would be undefined.
    return icone.Fenetre ? &static_cast<FenetreTenue&>(*icone.Fenetre).note : nullptr;
}

// The least LancerIcone needs to be called: a dashboard that reports itself hidden, ignores focus
// and gives a fixed screen of 640 by 480.
struct TableauFactice : ITableauIcones {
    bool TableauVisible() override { return false; }
    void DonnerFocusTableau() override {}
    TailleEcran Ecran() override { return {640, 480}; }
};

// Fixture that joins the dialogue to recorded windows and scripted answers. The lambdas put in k
// read the fixture's fields when they are called, so a test can change fichiers or octets between
// two clicks and the next click sees the new value; filtres and fenetres collect what the calls
// asked for.
class OngletIcones : public SurOptions {
protected:
    // Each note sits behind its own pointer because FenetreTenue keeps a reference to it: the
    // vector can grow and move its elements while the notes stay at the same address. Entries are
    // in order of creation, so fenetres.back() is the newest window.
    std::vector<std::unique_ptr<FenetreNotee>> fenetres;   // les notes de toutes, même détruites
    // Answers are taken from the front, one per call. A nullopt entry stands for a cancelled
    // choice, and an empty queue gives the same result, so a test that queues nothing gets a
    // cancel.
    std::deque<std::optional<std::string>> fichiers;       // réponses de « Parcourir »
    std::vector<int> filtres;
    std::optional<std::string> octets = std::string("ICO");
    TCouturesIcones k;

    OngletIcones() {
        k.CreerFenetre = [this](const TexteOuAucun& nom, const TexteOuAucun& fichier, int index) {
            auto f = std::make_unique<FenetreNotee>();
            // "?" marks a text that was absent and keeps it apart from an empty one: a new icon
            // has FichierIcone "" and its note shows "", whereas Ouvrir passes nullopt and its
            // notes show "?".
            f->Nom = nom.value_or("?");
            f->Fichier = fichier.value_or("?");
            f->index = index;
            fenetres.push_back(std::move(f));
            return std::unique_ptr<IFenetreIcone>(
                std::make_unique<FenetreTenue>(*fenetres.back(), detruites));
        };
        k.ChoisirFichier = [this](int filtre) {
            filtres.push_back(filtre);
            std::optional<std::string> r = fichiers.empty() ? std::nullopt : fichiers.front();
            if (!fichiers.empty()) fichiers.pop_front();
            return r;
        };
        k.OctetsIcone = [this](const TValeursOptions::TImageIcone&) { return octets; };
    }

    // Icônes vivantes, chacune avec sa fenêtre, puis le dialogue ouvert.
    void Ouvrir(std::initializer_list<const char*> noms) {
        // Each icon gets a name and a command, since an icon that lacks either counts as
        // incomplete and would be removed at the next click or add. Param, Rep and FichierIcone
        // stay absent; "Calc" gives the command c:\Calc.exe.
        for (const char* nom : noms) {
            auto i = std::make_unique<TIcone>();
            AffecterTexte(*i, ChampTexte::Nom, nom);
            AffecterTexte(*i, ChampTexte::Ligne, std::string("c:\\") + nom + ".exe");
            i->Fenetre = k.CreerFenetre(i->Nom, std::nullopt, int(etat.Icones.size()));
            etat.Icones.push_back(std::move(i));
        }
        // Opening comes last because the dialogue works on d.TempIcone, filled from etat.Icones;
        // the windows go over to that working list, as the tests see through Note.
        SurOptions::Ouvrir();
    }
    void Choisir(int ligne) {
        c.IconList.Selection = ligne;
        IconListClick(d, etat);
    }
    std::vector<std::string> Noms() const {
        std::vector<std::string> n;
        for (const auto& i : *d.TempIcone) n.push_back(i->Nom.value_or("(aucun)"));
        return n;
    }
    bool ProprietesActives() const {
        return c.NomIconeBox.Actif && c.LigneIconeBox.Actif && c.ParamIconeBox.Actif &&
               c.RepIconeBox.Actif && c.ParcourirIconeCmdActif && c.IconeCmdActif &&
               c.GarderCmdActif;
    }
};

TEST_F(OngletIcones, OuvertureListeEtProprietesInactives) {
    Ouvrir({"Editeur", "Calc"});
    EXPECT_EQ(c.IconList.Lignes, (std::vector<std::string>{"Editeur", "Calc"}));
    EXPECT_FALSE(c.NomIconeBox.Actif || c.ParcourirIconeCmdActif || c.GarderCmdActif);
    EXPECT_EQ(c.Image.Genre, TValeursOptions::TImageIcone::Aucune);
    EXPECT_FALSE(etat.IconesModifiees);
}

TEST_F(OngletIcones, AjouterPuisChoisirSansCommandeOteLaNouvelleEtSaFenetre) {
    Ouvrir({"Editeur"});
    c.Image = {TValeursOptions::TImageIcone::DuFichier, "x.ico"};
    AjouterIconeCmdClick(d, etat, k);
    EXPECT_EQ(c.IconList.Lignes, (std::vector<std::string>{"Editeur", "<Nouveau>"}));
    EXPECT_EQ(c.IconList.Selection, 1);
    EXPECT_TRUE(ProprietesActives());
    EXPECT_EQ(c.NomIconeBox.Texte, "<Nouveau>");
    EXPECT_EQ(c.Image.Fichier, "x.ico");   // l'image reste
    EXPECT_TRUE(etat.IconesModifiees);
    const TIcone& nouvelle = *d.TempIcone->back();
    // A new icon has an empty image file but no command at all. The missing Ligne is what makes it
    // incomplete, and the next click or add takes it out unless a command is given first.
    EXPECT_EQ(nouvelle.FichierIcone, std::optional<std::string>(""));
    EXPECT_FALSE(nouvelle.Ligne);
    EXPECT_EQ(nouvelle.X, -1);
    FenetreNotee* fenetre = fenetres.back().get();
    EXPECT_EQ(Note(nouvelle), fenetre);
    EXPECT_EQ(fenetre->Nom, "<Nouveau>");
    EXPECT_EQ(fenetre->Fichier, "");
    EXPECT_EQ(fenetre->index, 1);
    EXPECT_FALSE(fenetre->Active);

    // Un clic sur sa propre ligne : elle part, la sélection avec elle.
    Choisir(1);
    EXPECT_EQ(c.IconList.Lignes, (std::vector<std::string>{"Editeur"}));
    EXPECT_EQ(c.IconList.Selection, -1);
    EXPECT_EQ(detruites, (std::vector<IFenetreIcone*>{fenetre}));
    EXPECT_FALSE(ProprietesActives());
}

TEST_F(OngletIcones, CommandeVideeOteCetteIconeSeuleEtLaSelectionSuit) {
    Ouvrir({"Un", "Deux", "Trois"});
    Choisir(1);
    c.LigneIconeBox.Texte.clear();
    // Leaving the box is what copies its text to the icon; the empty text becomes an absent Ligne,
    // so Deux is now incomplete, although it stays in the list until the next click.
    LigneIconeBoxExit(d);
    EXPECT_FALSE((*d.TempIcone)[1]->Ligne);   // aucun texte, pas un texte vide
    IFenetreIcone* deux = Note(*(*d.TempIcone)[1]);
    Choisir(2);
    EXPECT_EQ(Noms(), (std::vector<std::string>{"Un", "Trois"}));
    EXPECT_EQ(c.IconList.Lignes, (std::vector<std::string>{"Un", "Trois"}));
    // The click was on row 2, but row 1 went first and Trois moved up: 2 - 1 = 1. Keeping 2 would
    // point past the end of a list of two rows.
    EXPECT_EQ(c.IconList.Selection, 1);
    EXPECT_EQ(c.NomIconeBox.Texte, "Trois");
    EXPECT_TRUE(ProprietesActives());
    EXPECT_EQ(detruites, (std::vector<IFenetreIcone*>{deux}));
    EXPECT_EQ(Note(*(*d.TempIcone)[0]), fenetres[0].get());
    EXPECT_EQ(Note(*(*d.TempIcone)[1]), fenetres[2].get());
}

TEST_F(OngletIcones, PlusieursIncompletesPartentToutes) {
    Ouvrir({"Un", "Deux", "Trois", "Quatre"});
    // A missing name is enough to be incomplete. Positions 2 and 3 are neighbours and 3 is the
    // last, so a removal loop that skipped the element sliding into a freed place would leave
    // Quatre behind.
    for (int i : {0, 2, 3}) (*d.TempIcone)[std::size_t(i)]->Nom.reset();
    AjouterIconeCmdClick(d, etat, k);
    EXPECT_EQ(Noms(), (std::vector<std::string>{"Deux", "<Nouveau>"}));
    EXPECT_EQ(detruites.size(), 3u);
    EXPECT_EQ(fenetres.back()->index, 1);
}

TEST_F(OngletIcones, LaCentUniemeEstRefusee) {
    Ouvrir({});
    for (int i = 0; i < 100; ++i) {
        AjouterIconeCmdClick(d, etat, k);
        // Without a command each new icon would be removed by the following add and the list would
        // stay at one; filling Ligne and leaving the box keeps it.
        c.LigneIconeBox.Texte = "prog";
        LigneIconeBoxExit(d);
    }
    ASSERT_EQ(d.TempIcone->size(), 100u);
    iu.Effacer();
    const std::size_t avant = fenetres.size();
    AjouterIconeCmdClick(d, etat, k);
    EXPECT_EQ(iu.TextesBoites(),
              (std::vector<std::string>{"Vous êtes arrivé au nombre maximum d'icones."}));
    EXPECT_EQ(d.TempIcone->size(), 100u);
    EXPECT_EQ(c.IconList.Lignes.size(), 100u);
    EXPECT_EQ(fenetres.size(), avant);
}

TEST_F(OngletIcones, ChoixDuProgrammeRemplitTout) {
    Ouvrir({"Vieux"});
    (*d.TempIcone)[0]->X = 100;
    (*d.TempIcone)[0]->Y = 200;
    Choisir(0);
    IFenetreIcone* ancienne = Note(*(*d.TempIcone)[0]);
    fichiers = {"C:\\OUTILS\\EDIT.EXE"};
    // Choosing a row already sets this flag, so it is lowered here to show that the program choice
    // raises it by itself.
    etat.IconesModifiees = false;
    ParcourirIconeCmdClick(d, etat, k);

    EXPECT_EQ(filtres, (std::vector<int>{0}));
    const TIcone& i = *(*d.TempIcone)[0];
    EXPECT_EQ(c.NomIconeBox.Texte, "EDIT.EXE");
    EXPECT_EQ(c.IconList.Lignes[0], "EDIT.EXE");
    EXPECT_EQ(c.LigneIconeBox.Texte, "C:\\OUTILS\\EDIT.EXE");
    EXPECT_EQ(c.RepIconeBox.Texte, "C:\\OUTILS\\");
    EXPECT_EQ(i.Nom, std::optional<std::string>("EDIT.EXE"));
    EXPECT_EQ(i.Ligne, std::optional<std::string>("C:\\OUTILS\\EDIT.EXE"));
    EXPECT_EQ(i.Rep, std::optional<std::string>("C:\\OUTILS\\"));
    EXPECT_EQ(i.FichierIcone, std::optional<std::string>("C:\\OUTILS\\EDIT.EXE"));
    EXPECT_EQ(detruites, (std::vector<IFenetreIcone*>{ancienne}));
    FenetreNotee* f = fenetres.back().get();
    EXPECT_EQ(Note(i), f);
    EXPECT_EQ(f->Nom, "EDIT.EXE");
    EXPECT_EQ(f->Fichier, "C:\\OUTILS\\EDIT.EXE");
    EXPECT_EQ(f->index, 0);
    // The program choice replaces the window, so the X and Y stored in the icon, 100 and 200, must
    // be handed to the new one; it also starts inactive, the dialogue still being open.
    EXPECT_TRUE(f->Placee);
    EXPECT_EQ(f->X, 100);
    EXPECT_EQ(f->Y, 200);
    EXPECT_FALSE(f->Active);
    EXPECT_TRUE(etat.IconesModifiees);
    EXPECT_EQ(c.Image, (TValeursOptions::TImageIcone{TValeursOptions::TImageIcone::PremiereIcone,
                                                     "C:\\OUTILS\\EDIT.EXE"}));
}

TEST_F(OngletIcones, ChoixDuProgrammeGardeLeRepertoireSaisiEtAnnulerNeChangeRien) {
    Ouvrir({"Vieux"});
    Choisir(0);
    c.RepIconeBox.Texte = "D:\\TRAVAIL\\";
    fichiers = {"C:\\OUTILS\\EDIT.EXE", std::nullopt};
    ParcourirIconeCmdClick(d, etat, k);
    EXPECT_EQ(c.RepIconeBox.Texte, "D:\\TRAVAIL\\");
    EXPECT_EQ((*d.TempIcone)[0]->Rep, std::optional<std::string>("D:\\TRAVAIL\\"));
    // Sans place enregistrée, la fenêtre reste où sa création l'a mise.
    EXPECT_FALSE(fenetres.back()->Placee);

    TIcone avant, apres;
    CopierIcone(*(*d.TempIcone)[0], avant);
    IFenetreIcone* fenetreAvant = Note(*(*d.TempIcone)[0]);
    const auto nombre = fenetres.size();
    ParcourirIconeCmdClick(d, etat, k);   // annulé
    IconeCmdClick(d, etat, k);            // plus de réponse : annulé aussi
    CopierIcone(*(*d.TempIcone)[0], apres);
    EXPECT_EQ(apres, avant);
    EXPECT_EQ(Note(*(*d.TempIcone)[0]), fenetreAvant);
    EXPECT_EQ(fenetres.size(), nombre);
}

TEST_F(OngletIcones, ChoisirMontreLesChampsDeLIconeEtVideCeuxQuiManquent) {
    Ouvrir({"Un", "Deux"});
    AffecterTexte(*(*d.TempIcone)[0], ChampTexte::Param, "-x");
    AffecterTexte(*(*d.TempIcone)[0], ChampTexte::Rep, "c:\\");
    AffecterTexte(*(*d.TempIcone)[1], ChampTexte::FichierIcone, "deux.ico");
    Choisir(0);
    EXPECT_EQ(c.ParamIconeBox.Texte, "-x");
    EXPECT_EQ(c.Image, (TValeursOptions::TImageIcone{TValeursOptions::TImageIcone::DuFichier, ""}));
    EXPECT_TRUE(etat.IconesModifiees);
    Choisir(1);
    EXPECT_EQ(c.NomIconeBox.Texte, "Deux");
    EXPECT_EQ(c.LigneIconeBox.Texte, "c:\\Deux.exe");
    EXPECT_EQ(c.ParamIconeBox.Texte, "");
    EXPECT_EQ(c.RepIconeBox.Texte, "");
    EXPECT_EQ(c.Image.Fichier, "deux.ico");
}

TEST_F(OngletIcones, LeNomSuitLaLigneEtSaSortieNommeLaFenetre) {
    Ouvrir({"Un"});
    Choisir(0);
    etat.IconesModifiees = false;
    c.NomIconeBox.Texte = "Nouvel";
    // While the user types, only the list row follows. The icon and its window take the name when
    // the box is left, so a half-typed name isn't stored.
    NomIconeBoxChange(d);
    EXPECT_EQ(c.IconList.Lignes[0], "Nouvel");
    EXPECT_EQ((*d.TempIcone)[0]->Nom, std::optional<std::string>("Un"));   // pas avant la sortie
    NomIconeBoxExit(d, etat);
    EXPECT_EQ((*d.TempIcone)[0]->Nom, std::optional<std::string>("Nouvel"));
    EXPECT_EQ(fenetres[0]->Nom, "Nouvel");
    EXPECT_TRUE(etat.IconesModifiees);
    c.NomIconeBox.Texte.clear();
    NomIconeBoxExit(d, etat);
    EXPECT_FALSE((*d.TempIcone)[0]->Nom);
    c.ParamIconeBox.Texte = "a b";
    ParamIconeBoxExit(d);
    c.RepIconeBox.Texte = "/tmp/";
    RepIconeBoxExit(d);
    EXPECT_EQ((*d.TempIcone)[0]->Param, std::optional<std::string>("a b"));
    EXPECT_EQ((*d.TempIcone)[0]->Rep, std::optional<std::string>("/tmp/"));
}

TEST_F(OngletIcones, ChangerLImageGardeLaFenetre) {
    Ouvrir({"Un"});
    Choisir(0);
    fichiers = {"C:\\IMAGES\\UN.ICO"};
    IconeCmdClick(d, etat, k);
    EXPECT_EQ(filtres, (std::vector<int>{1}));
    EXPECT_EQ((*d.TempIcone)[0]->FichierIcone, std::optional<std::string>("C:\\IMAGES\\UN.ICO"));
    EXPECT_EQ(c.Image.Fichier, "C:\\IMAGES\\UN.ICO");
    EXPECT_TRUE(detruites.empty());
    EXPECT_EQ(fenetres.size(), 1u);
}

TEST_F(OngletIcones, NomDeLIconeGardee) {
    // The name is what follows the last slash or backslash, cut at its last dot, plus .ICO. In
    // a.b/c.tar.gz the dot of the folder doesn't count and only .gz goes; a dot in first place
    // doesn't begin an extension, so .profil stays whole.
    const std::pair<const char*, const char*> cas[] = {
        {"C:\\DOS\\EDIT.EXE", "EDIT.ICO"},    {"/usr/bin/gedit", "gedit.ICO"},
        {"a.b/c.tar.gz", "c.tar.ICO"},        {"", ".ICO"},
        {"/home/moi/.profil", ".profil.ICO"},
    };
    for (const auto& [fichier, nom] : cas) {
        EXPECT_EQ(NomIconeGardee(fichier), nom) << fichier;
    }
}

TEST_F(OngletIcones, GarderEcritLIconeDansLeRepertoireDuProgramme) {
    p.fichiersSimules.PoserRepertoire("C:\\MONIPLEX");
    Ouvrir({"Un", "Deux"});
    AffecterTexte(*(*d.TempIcone)[0], ChampTexte::FichierIcone, "D:\\UTIL\\EDIT.EXE");
    Choisir(0);
    // The length is given because the bytes contain zeros: built from the literal alone, the
    // string would stop at the first one and be empty.
    octets = std::string("\0\0\1\0", 4);
    GarderCmdClick(d, etat, k);
    EXPECT_EQ(p.fichiersSimules.LireFichier("C:\\MONIPLEX\\EDIT.ICO"), octets);
    EXPECT_EQ((*d.TempIcone)[0]->FichierIcone,
              std::optional<std::string>("C:\\MONIPLEX\\EDIT.ICO"));
    EXPECT_TRUE(iu.TextesBoites().empty());

    // Sans image montrée : le message, et rien ne change.
    Choisir(1);
    AffecterTexte(*(*d.TempIcone)[1], ChampTexte::FichierIcone, "D:\\UTIL\\CALC.EXE");
    octets.reset();
    GarderCmdClick(d, etat, k);
    EXPECT_EQ(iu.TextesBoites(), (std::vector<std::string>{"Image de l'icone indéfinie."}));
    EXPECT_EQ((*d.TempIcone)[1]->FichierIcone, std::optional<std::string>("D:\\UTIL\\CALC.EXE"));
    EXPECT_FALSE(p.fichiersSimules.Existe("C:\\MONIPLEX\\CALC.ICO"));

    // Une écriture refusée : de même.
    iu.Effacer();
    // Bytes are available again, so the refused write is the only cause left for the message; the
    // icon must keep pointing to its old file, as the new one wasn't written.
    octets = std::string("ICO");
    p.fichiersSimules.EcrituresRefusees = true;
    GarderCmdClick(d, etat, k);
    EXPECT_EQ(iu.TextesBoites(), (std::vector<std::string>{"Image de l'icone indéfinie."}));
    EXPECT_EQ((*d.TempIcone)[1]->FichierIcone, std::optional<std::string>("D:\\UTIL\\CALC.EXE"));
}

TEST_F(OngletIcones, GarderSansFichierDImageNeFaitRien) {
    Ouvrir({"Un"});
    Choisir(0);
    GarderCmdClick(d, etat, k);   // FichierIcone : aucun texte
    // octets still holds ICO, so the silence comes from the absent FichierIcone and not from a
    // missing image, which would have brought the message.
    EXPECT_TRUE(iu.TextesBoites().empty());
    EXPECT_FALSE((*d.TempIcone)[0]->FichierIcone);
}

TEST_F(OngletIcones, EffacerPuisAnnulerRendLIconeEtRebatitSaFenetre) {
    Ouvrir({"Un", "Deux"});
    IFenetreIcone* un = fenetres[0].get();
    EffacerIconeCmdClick(d, etat);   // sans sélection : rien
    EXPECT_EQ(d.TempIcone->size(), 2u);
    EXPECT_FALSE(etat.IconesModifiees);
    Choisir(0);
    EffacerIconeCmdClick(d, etat);
    EXPECT_EQ(Noms(), (std::vector<std::string>{"Deux"}));
    EXPECT_EQ(c.IconList.Selection, -1);
    EXPECT_FALSE(ProprietesActives());
    EXPECT_EQ(detruites, (std::vector<IFenetreIcone*>{un}));

    Fermer();   // « Annuler »
    ASSERT_EQ(etat.Icones.size(), 2u);
    EXPECT_EQ(etat.Icones[0]->Nom, std::optional<std::string>("Un"));
    EXPECT_TRUE(etat.IconesModifiees);   // le tableau de bord rebâtira toutes les fenêtres
    // Les fenêtres de travail sont parties : aucune icône vivante n'en tient.
    EXPECT_EQ(detruites, (std::vector<IFenetreIcone*>{un, fenetres[1].get()}));
    // Cancelling keeps the live icons but not their windows, which had gone to the working list
    // and were destroyed with it: first Un's at the erase, then Deux's at the close.
    EXPECT_EQ(Note(*etat.Icones[0]), nullptr);
    EXPECT_EQ(Note(*etat.Icones[1]), nullptr);
    std::vector<int> rebaties;
    // IconesModifiees is still true, so a window is requested for each icon, with its position as
    // index; this is how the live icons get windows again after a cancel.
    MontrerFenetresIcones(etat.Icones, etat.IconesModifiees,
                          [&](const TIcone&, int index) -> std::unique_ptr<IFenetreIcone> {
                              rebaties.push_back(index);
                              return k.CreerFenetre(std::nullopt, std::nullopt, index);
                          });
    EXPECT_EQ(rebaties, (std::vector<int>{0, 1}));
}

TEST_F(OngletIcones, EffacerLaPremiereEtOkRenumeroteEtLanceLesBonsProgrammes) {
    Ouvrir({"Un", "Deux", "Trois"});
    Choisir(0);
    EffacerIconeCmdClick(d, etat);
    OKCmdClick(d, etat);
    Fermer();
    ASSERT_EQ(etat.Icones.size(), 2u);
    // After OK the kept windows are renumbered to match the shorter list: the second window goes
    // from 1 to 0, the third from 2 to 1.
    EXPECT_EQ(fenetres[1]->index, 0);
    EXPECT_EQ(fenetres[2]->index, 1);
    EXPECT_EQ(detruites.size(), 1u);   // seule la fenêtre effacée
    EXPECT_FALSE(etat.IconesModifiees);
    TableauFactice tableau;
    // LancerIcone receives the note, and an IFenetreIcone offers no way to find its icon other
    // than Index(). With the old index 1, a click on Deux would start Trois.
    LancerIcone(etat, tableau, *fenetres[1]);
    LancerIcone(etat, tableau, *fenetres[2]);
    ASSERT_EQ(p.lanceurSimule.Lancements.size(), 2u);
    EXPECT_EQ(p.lanceurSimule.Lancements[0].Fichier, "c:\\Deux.exe");
    EXPECT_EQ(p.lanceurSimule.Lancements[1].Fichier, "c:\\Trois.exe");
}

TEST_F(OngletIcones, AjoutNommeEtCommandeGardeApresOk) {
    Ouvrir({"Un"});
    AjouterIconeCmdClick(d, etat, k);
    fichiers = {"C:\\JEUX\\SOL.EXE"};
    ParcourirIconeCmdClick(d, etat, k);
    OKCmdClick(d, etat);
    Fermer();
    ASSERT_EQ(etat.Icones.size(), 2u);
    EXPECT_EQ(etat.Icones[1]->Nom, std::optional<std::string>("SOL.EXE"));
    EXPECT_EQ(Note(*etat.Icones[1]), fenetres.back().get());
    EXPECT_EQ(fenetres.back()->index, 1);
    EXPECT_FALSE(fenetres.back()->Active);   // jusqu'à la montrée du tableau de bord
    MontrerFenetresIcones(etat.Icones, etat.IconesModifiees, {});
    EXPECT_TRUE(fenetres.back()->Active);
}

}   // namespace

namespace {

// Le dialogue de Windows passe 79 caractères : un chemin plus long est
// ignoré ; sur un bureau Linux, jusqu'à la longueur du système. Un nom à
// saut de ligne est refusé, dit, partout.
TEST_F(OngletIcones, LongueurDesCheminsChoisisSelonLaMachine) {
    struct Cas {
        bool linux;
        std::size_t longueur;
        bool garde;
    };
    // Each limit is tried on both sides: 79 kept and 80 ignored, 4095 kept and 4096 ignored. The
    // 200 on Linux shows that the lower limit isn't applied there.
    const Cas cas[] = {{false, 79, true},
                       {false, 80, false},
                       {true, 200, true},
                       {true, 4095, true},
                       {true, 4096, false}};
    for (const Cas& x : cas) {
        SCOPED_TRACE(x.longueur);
        p.Usages() = x.linux ? Usages::Linux() : Usages::Windows();
        etat.Icones.clear();
        Ouvrir({"Vieux"});
        Choisir(0);
        // One slash, longueur - 5 letters and the four characters of /prg add up to longueur: for
        // 79, 1 + 74 + 4.
        const std::string chemin = "/" + std::string(x.longueur - 5, 'a') + "/prg";
        fichiers = {chemin, chemin};
        ParcourirIconeCmdClick(d, etat, k);
        IconeCmdClick(d, etat, k);
        const TIcone& i = *(*d.TempIcone)[0];
        EXPECT_EQ(i.Ligne == chemin, x.garde);
        EXPECT_EQ(i.FichierIcone == chemin, x.garde);
        EXPECT_TRUE(iu.TextesBoites().empty());
        Fermer();
    }
    for (const char* nom : {"/opt/a\nb", "/opt/a\rb"}) {
        etat.Icones.clear();
        Ouvrir({"Vieux"});
        Choisir(0);
        fichiers = {nom, nom};
        ParcourirIconeCmdClick(d, etat, k);
        IconeCmdClick(d, etat, k);
        EXPECT_EQ(iu.TextesBoites(), (std::vector<std::string>(2, TexteNomAvecSautDeLigne)));
        EXPECT_NE((*d.TempIcone)[0]->Ligne, nom);
        EXPECT_NE((*d.TempIcone)[0]->FichierIcone, nom);
        iu.Effacer();
        Fermer();
    }
}

}   // namespace
