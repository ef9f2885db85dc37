/*
 * Saves settings to a simulated machine's Moniplex.ini and checks that they come back unchanged,
 * that they take the expected wording on disk, and that a refused write loses nothing. A typical
 * test fills a TEtat by hand or loads it from a prepared file, saves it, then inspects the result
 * key by key or by loading it into a second TEtat. Both states share one PlateformeSimulee, so the
 * saved settings reach the second one through the profile file. Choices about the machine, such as
 * the Windows version or the Linux sensors, are made before ChargerConfiguration runs, because
 * what it reads and the defaults it applies depend on them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/Chargement.h"
#include "config/ClesConfig.h"
#include "config/Etat.h"
#include "config/Profil.h"
#include "config/Sauvegarde.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"
#include "support/ReglagesEloignes.h"

namespace {

// Passed as the default when reading a key, so that a missing key can be told from one written
// with an empty value. TextesAbsentsEtVides relies on this: Icone_0 has no Icone key, while
// Icone_1 has an empty one.
const char* const Absente = "<absente>";

// The threshold comes in as int and is narrowed to 16 bits, so callers must stay within -32768 to
// 32767.
TAvertissement Alerte(GenreAlerte genre, int seuil, UniteAlerte unite, const char* disque) {
    TAvertissement a;
    a.Ressource = genre;
    a.Seuil = static_cast<std::int16_t>(seuil);
    a.Unite = unite;
    a.Disque = disque;
    return a;
}

class Sauvegarde : public ::testing::Test {
protected:
    PlateformeSimulee machine;
    InterfaceEnregistreuse iu;
    // Built from machine and iu, so it must stay declared after them: members are constructed in
    // declaration order and destroyed in reverse.
    TEtat etat{machine, iu};

    // Reads from the machine's profiles and not from etat, so it shows what a save really wrote.
    std::string Valeur(const std::string& section, const std::string& cle) {
        return LireTexte(machine.Profils(), section, cle, Absente);
    }
    // Gives the whole file as UTF-8, or an empty text when there is no file; useful for looking
    // for a section header rather than a key.
    std::string Fichier() const {
        return machine.profilsSimules.FichierUtf8("Moniplex.ini").value_or("");
    }
    void Ajouter(const TAvertissement& a) {
        etat.Avertissement.push_back(std::make_unique<TAvertissement>(a));
    }
    // The reference stays valid while more events are added, because the vector holds pointers and
    // growing it doesn't move the events themselves. It dangles once its event is erased.
    TEvenement& NouvelEvenement(GenreEvenement genre) {
        etat.Evenement.push_back(std::make_unique<TEvenement>());
        etat.Evenement.back()->Type = genre;
        return *etat.Evenement.back();
    }
    // Starts with no text set at all; the tests depend on this to tell an absent text from an
    // empty one.
    TIcone& NouvelleIcone() {
        etat.Icones.push_back(std::make_unique<TIcone>());
        return *etat.Icones.back();
    }
    // Recharge le fichier dans un état neuf de la même machine.
    std::unique_ptr<TEtat> Relire(InterfaceEnregistreuse& i) {
        // The caller supplies its own interface, so calls made during the reload are recorded
        // apart from those of iu.
        auto e = std::make_unique<TEtat>(machine, i);
        ChargerConfiguration(*e);
        return e;
    }
};

}   // namespace

// Tout réglage différent de son défaut, sauvé puis relu, revient à
// l'identique ; les listes aussi.
TEST_F(Sauvegarde, AllerRetourDeChaqueChamp) {
    TConfig& c = etat.Config;
    EloignerReglages(c, etat.Fonte);
    // Puis des extrêmes : bornes, 32 bits des couleurs, texte vide ou accentué.
    c.Rafraichissement = 65535;
    c.EspacementHorizontal = 255;
    // 0xFFFFFFFF and 0x80000000 have the top bit set: reading them back through a signed 32-bit
    // number would clip or reject them.
    c.CouleursJauge = {1, 0xFFFFFFFF, 0x80000000, 0x00FF00FF};
    c.CouleurInferieure = 0x00123456;
    c.ChaineDate = "dddd d mmmm yyyy";
    c.RepeterAvertir = -1;
    c.ModeAffichageMemoire = 3;
    c.Lha = "C:\\OUTILS\\LHA.EXE";
    // An empty command must come back empty and not be replaced by a default.
    c.Arj = "";
    c.PkZip = "pkzip -ex";
    c.Rar = "Rar à côté.exe";
    AppliquerListeDisques(c, etat.LignesDisques, "D,A,Z");
    // Combines two style bits and a negative size, so both the sign and the pair of words must
    // survive the file.
    etat.Fonte = TFonte{"Courier New", StyleFonte::Gras | StyleFonte::Italique, -12};

    // The first two thresholds are the two ends of the 16-bit range. Alerts on anything but a disk
    // carry "C" because their Disque key isn't written; the full comparison below therefore needs
    // the value that a fresh load leaves there.
    Ajouter(Alerte(GenreAlerte::Systeme, -32768, UniteAlerte::Pourcent, "C"));
    Ajouter(Alerte(GenreAlerte::GDI, 32767, UniteAlerte::Pourcent, "C"));
    Ajouter(Alerte(GenreAlerte::USER, 0, UniteAlerte::Pourcent, "C"));
    Ajouter(Alerte(GenreAlerte::Memoire, 12, UniteAlerte::Mo, "C"));
    Ajouter(Alerte(GenreAlerte::MemoirePhysique, 300, UniteAlerte::Ko, "C"));
    Ajouter(Alerte(GenreAlerte::Disque, 5, UniteAlerte::Octet, "Z"));

    // Every text of this icon is set on purpose: one left absent would come back as the key's
    // default and break the equality.
    TIcone& i = NouvelleIcone();
    AffecterTexte(i, ChampTexte::Nom, "Éditeur");
    AffecterTexte(i, ChampTexte::Ligne, "C:\\WINDOWS\\NOTEPAD.EXE");
    AffecterTexte(i, ChampTexte::Param, "C:\\LISEZMOI.TXT");
    AffecterTexte(i, ChampTexte::Rep, "C:\\");
    AffecterTexte(i, ChampTexte::FichierIcone, "C:\\WINDOWS\\MORICONS.DLL");
    i.X = -32768;
    i.Y = 32767;

    TEvenement& m = NouvelEvenement(GenreEvenement::Message);
    m.Jour = JourEvenement::WeekEnd;
    m.Mois = MoisEvenement::Decembre;
    m.Heure = "";
    // Semicolon and double quotes are characters that an INI reader may take for a comment or for
    // delimiters; here they must come back as plain text.
    m.Message = "Réunion à 10 h ; apporter \"le\" dossier";
    TEvenement& t = NouvelEvenement(GenreEvenement::Tache);
    AffecterTexte(t, ChampTexte::Nom, "Compta");
    AffecterTexte(t, ChampTexte::Ligne, "C:\\COMPTA.EXE");
    AffecterTexte(t, ChampTexte::Param, "/a /b");
    AffecterTexte(t, ChampTexte::Rep, "C:\\COMPTA");
    t.Jour = JourEvenement::Dimanche;
    t.Mois = MoisEvenement::Aout;
    t.Heure = "45";
    t.ModeLancement = 2;
    TEvenement& s = NouvelEvenement(GenreEvenement::Sauvegarde);
    s.Jour = JourDuMois(31);
    s.Heure = "23:59";
    s.Source = "C:\\DOCS";
    s.Destination = "A:\\";
    s.Attributs = 65535;
    s.Totale = true;
    s.Compresseur = 4;
    // An event of type Aucun is saved and counted like the others, unlike an alert whose kind is
    // Aucun, which the save drops.
    NouvelEvenement(GenreEvenement::Aucun).Heure = "12:00";
    // Tous les codes de jour et de mois : texte écrit puis relu.
    for (int code = 0; code <= DernierCodeDuMois; ++code) {
        TEvenement& e = NouvelEvenement(GenreEvenement::Aucun);
        e.Jour = GenreDuCode<JourEvenement>(code);
        // The remainder keeps the month within 0 to 12 while the day code runs on: code 12 gives
        // month 12, code 13 starts again at month 0.
        e.Mois = GenreDuCode<MoisEvenement>(code % 13);
        e.Heure = "00:00";
    }

    SauverConfiguration(etat);
    EXPECT_EQ(machine.profilsSimules.NombreEcritures, 1);   // un seul remplacement

    // A load that succeeds must not call the interface, so this recorder has to stay empty.
    InterfaceEnregistreuse i2;
    auto relu = Relire(i2);
    EXPECT_TRUE(i2.Appels.empty());
    EXPECT_EQ(relu->Config, etat.Config);
    EXPECT_EQ(relu->Fonte, etat.Fonte);
    // Slots are numbered from 1 to NombreCasesDisques inclusive; index 0 is not compared. The
    // drive letters live outside TConfig, so the comparison of Config doesn't cover them.
    for (int casier = 1; casier <= NombreCasesDisques; ++casier)
        EXPECT_EQ(relu->LignesDisques[casier].Lecteur, etat.LignesDisques[casier].Lecteur)
            << casier;
    // Stops the test if the sizes differ, since the loop below indexes both lists with the same n.
    ASSERT_EQ(relu->Avertissement.size(), etat.Avertissement.size());
    for (std::size_t n = 0; n < etat.Avertissement.size(); ++n)
        EXPECT_EQ(*relu->Avertissement[n], *etat.Avertissement[n]) << n;
    ASSERT_EQ(relu->Icones.size(), 1u);
    EXPECT_EQ(*relu->Icones[0], *etat.Icones[0]);
    ASSERT_EQ(relu->Evenement.size(), etat.Evenement.size());
    for (std::size_t n = 0; n < etat.Evenement.size(); ++n)
        EXPECT_EQ(*relu->Evenement[n], *etat.Evenement[n]) << n;
}

// Pins the exact words on disk, which a round trip can't do: a misspelt word written and read the
// same way would still come back intact. Several keys checked here, such as Date and ModeMoniplex,
// were never touched by the test, which shows that they are written even at their default.
TEST_F(Sauvegarde, MotsEtFormesEcrits) {
    etat.Config.TotalDisque = true;
    AppliquerListeDisques(etat.Config, etat.LignesDisques, "C,D");
    etat.Fonte.Style = StyleFonte::Gras | StyleFonte::Italique;
    Ajouter(Alerte(GenreAlerte::MemoirePhysique, 10, UniteAlerte::Mo, "C"));
    Ajouter(Alerte(GenreAlerte::Disque, 10, UniteAlerte::Ko, "D"));
    NouvelEvenement(GenreEvenement::Tache).Jour = JourEvenement::WeekEnd;
    NouvelEvenement(GenreEvenement::Sauvegarde).Jour = JourDuMois(15);
    SauverConfiguration(etat);
    EXPECT_EQ(Valeur("Config", "ListeDisques"), "C,D");
    EXPECT_EQ(Valeur("Config", "TotalDisque"), "Oui");
    EXPECT_EQ(Valeur("Config", "Date"), "Oui");
    EXPECT_EQ(Valeur("Config", "ModeAffichageMémoire"), "Octet");
    EXPECT_EQ(Valeur("Config", "ModeRafraichissementHorloge"), "Minute");
    EXPECT_EQ(Valeur("Config", "ModeMoniplex"), "Colonne");
    // Colours are written in decimal: 16777215 is 0xFFFFFF.
    EXPECT_EQ(Valeur("Config", "CouleurSupérieure"), "16777215");
    EXPECT_EQ(Valeur("Fonte", "Style"), "Gras Italique");
    EXPECT_EQ(Valeur("Avertissement_0", "Ressource"), "Mémoire physique");
    EXPECT_EQ(Valeur("Avertissement_0", "Unité"), "Mo");
    EXPECT_EQ(Valeur("Avertissement_0", "Disque"), Absente);   // seulement pour un disque
    EXPECT_EQ(Valeur("Avertissement_1", "Disque"), "D");
    EXPECT_EQ(Valeur("Evenement_0", "Type"), "Tâche");
    EXPECT_EQ(Valeur("Evenement_0", "Jour"), "Week-end");
    EXPECT_EQ(Valeur("Evenement_0", "Mois"), "Tous");
    EXPECT_EQ(Valeur("Evenement_0", "ModeLancement"), "Normal");
    EXPECT_EQ(Valeur("Evenement_1", "Type"), "Sauvegarde");
    EXPECT_EQ(Valeur("Evenement_1", "Jour"), "15 du mois");
    EXPECT_EQ(Valeur("Evenement_1", "Compresseur"), "Aucun");
    EXPECT_EQ(Valeur("Evenement_1", "Totale"), "Non");
    // Le fichier est écrit en Windows-1252.
    const std::string octets = *machine.profilsSimules.Fichier("Moniplex.ini");
    // In Windows-1252 é is the single byte E9. In UTF-8 it would be C3 A9, and this search would
    // fail.
    EXPECT_NE(octets.find("Ressource=M\xE9moire physique"), std::string::npos);
}

// Aucun et vide : une clé n'est écrite que pour un texte ; la relecture
// donne alors le défaut de la clé, sauf pour un fichier d'icône vide.
TEST_F(Sauvegarde, TextesAbsentsEtVides) {
    NouvelleIcone();   // tout à aucun
    // This second icon differs from the first in one point: its icon file is set but empty, so the
    // key is written and the empty value survives the reload.
    AffecterTexte(NouvelleIcone(), ChampTexte::FichierIcone, "");
    NouvelEvenement(GenreEvenement::Tache);   // tâche sans texte
    // Bold with underline has no written form here: Style comes out empty and rereads as 0, so the
    // bold is not kept either. Bold with italic, by contrast, is written as "Gras Italique".
    etat.Fonte.Style = StyleFonte::Gras | StyleFonte::Souligne;
    SauverConfiguration(etat);
    for (const char* cle : {"Nom", "Commande", "Paramètres", "Répertoire", "Icone"})
        EXPECT_EQ(Valeur("Icone_0", cle), Absente) << cle;
    // A position left alone is still written, as -1; leaving the key out applies to texts.
    EXPECT_EQ(Valeur("Icone_0", "X"), "-1");
    EXPECT_EQ(Valeur("Icone_1", "Icone"), "");
    for (const char* cle : {"Nom", "Commande", "Paramètres", "Répertoire"})
        EXPECT_EQ(Valeur("Evenement_0", cle), Absente) << cle;
    EXPECT_EQ(Valeur("Fonte", "Style"), "");

    InterfaceEnregistreuse i2;
    auto relu = Relire(i2);
    ASSERT_EQ(relu->Icones.size(), 2u);
    EXPECT_EQ(relu->Icones[0]->Nom, "Icone indéfini");
    EXPECT_EQ(relu->Icones[0]->FichierIcone, "Moniplex.exe");
    EXPECT_EQ(relu->Icones[1]->FichierIcone, "");
    ASSERT_EQ(relu->Evenement.size(), 1u);
    EXPECT_EQ(relu->Evenement[0]->Nom, "Evénement indéfini");
    // Param has no default text, so a missing key leaves it absent, whereas a missing Nom receives
    // a placeholder name.
    EXPECT_FALSE(relu->Evenement[0]->Param);
    EXPECT_EQ(relu->Fonte.Style, 0u);
}

// Sections are numbered by position in the list, so removing the first item makes each later one
// take over a section that already holds another item's keys. Keys that the new occupant doesn't
// use must disappear, or they would be read as its own.
TEST_F(Sauvegarde, SectionsNumeroteesApresUneSuppression) {
    Ajouter(Alerte(GenreAlerte::Disque, 1, UniteAlerte::Mo, "D"));
    Ajouter(Alerte(GenreAlerte::Systeme, 2, UniteAlerte::Pourcent, "C"));
    Ajouter(Alerte(GenreAlerte::Memoire, 3, UniteAlerte::Mo, "C"));
    TEvenement& b = NouvelEvenement(GenreEvenement::Sauvegarde);
    b.Source = "C:\\DOCS";
    NouvelEvenement(GenreEvenement::Message).Message = "Deux";
    SauverConfiguration(etat);

    // L'alerte du disque supprimée : tout remonte d'un cran.
    etat.Avertissement.erase(etat.Avertissement.begin());
    // Also destroys the event that b refers to, so b must not be used from here on.
    etat.Evenement.erase(etat.Evenement.begin());
    SauverConfiguration(etat);
    // Three alerts become two: Système moves from section 1 to 0 and Mémoire from 2 to 1. Section
    // 2 stays in the file, but the count of 2 keeps the reload from reaching it.
    EXPECT_EQ(Valeur("Config", "NombreAvertissements"), "2");
    EXPECT_EQ(Valeur("Avertissement_0", "Ressource"), "Système");
    EXPECT_EQ(Valeur("Avertissement_0", "Disque"), Absente);   // rien de l'ancien occupant
    EXPECT_EQ(Valeur("Avertissement_1", "Ressource"), "Mémoire");
    EXPECT_EQ(Valeur("Avertissement_2", "Seuil"), "3");   // périmée, laissée
    EXPECT_EQ(Valeur("Config", "NombreEvenements"), "1");
    EXPECT_EQ(Valeur("Evenement_0", "Message"), "Deux");
    EXPECT_EQ(Valeur("Evenement_0", "Source"), Absente);

    InterfaceEnregistreuse i2;
    auto relu = Relire(i2);
    ASSERT_EQ(relu->Avertissement.size(), 2u);
    // The old third alert, threshold 3, now comes from section 1.
    EXPECT_EQ(relu->Avertissement[1]->Seuil, 3);
    EXPECT_EQ(relu->Evenement.size(), 1u);
}

// The first save writes three sections. The middle alert then loses its kind without leaving the
// list, and the second save must skip it and close the gap, so USER goes from section 2 to section
// 1.
TEST_F(Sauvegarde, AlerteSansGenreNEstPasSauvee) {
    Ajouter(Alerte(GenreAlerte::Systeme, 1, UniteAlerte::Pourcent, "C"));
    Ajouter(Alerte(GenreAlerte::GDI, 2, UniteAlerte::Pourcent, "C"));
    Ajouter(Alerte(GenreAlerte::USER, 3, UniteAlerte::Pourcent, "C"));
    SauverConfiguration(etat);
    etat.Avertissement[1]->Ressource = GenreAlerte::Aucun;
    SauverConfiguration(etat);
    EXPECT_EQ(Valeur("Config", "NombreAvertissements"), "2");
    EXPECT_EQ(Valeur("Avertissement_0", "Ressource"), "Système");
    EXPECT_EQ(Valeur("Avertissement_1", "Ressource"), "Utilisateur");
    // The section header itself is gone here, while the list in memory still holds three alerts.
    // After a real erase, as in the previous test, the leftover section stays in the file.
    EXPECT_EQ(Fichier().find("[Avertissement_2]"), std::string::npos);
}

// An empty list is saved as a present but empty key, and must reread as no disks rather than as a
// default list. Turning TotalDisque on doesn't bring the disk display back.
TEST_F(Sauvegarde, ListeDUnitesVideRelueSansLigne) {
    etat.Config.TotalDisque = true;
    AppliquerListeDisques(etat.Config, etat.LignesDisques, "");
    SauverConfiguration(etat);
    EXPECT_EQ(Valeur("Config", "ListeDisques"), "");
    InterfaceEnregistreuse i2;
    auto relu = Relire(i2);
    EXPECT_EQ(relu->Config.NombreDisques, 0);
    EXPECT_FALSE(relu->Config.AfficherDisques);
}

TEST_F(Sauvegarde, ClesJamaisEcritesEtNouveauShell) {
    // Must come before the load: on this version the icons in the file are not loaded.
    machine.systemeSimule.Choisir(VersionSimulee::Windows95);
    // Holds keys and sections that the save must leave alone, including an icon that this machine
    // doesn't load.
    const std::string avant =
        "[Config]\nNombreTâches=0\nViewer=WRITE.EXE\nVersion=43000\nNombreIcones=1\n"
        "[MoniplexWindow]\nTop=10\nLeft=20\n"
        "[Icone_0]\nNom=Gardée\n"
        "[Unités]\nD=/home\n";
    machine.profilsSimules.PoserFichierUtf8("Moniplex.ini", avant);
    ChargerConfiguration(etat);
    // Needed for the checks below to mean anything: with no icon in memory, a save that wrote its
    // own count would replace NombreIcones=1 with 0 and orphan the icon kept in the file.
    ASSERT_TRUE(etat.Icones.empty());
    SauverConfiguration(etat);
    EXPECT_EQ(Valeur("Config", "NombreTâches"), "0");
    EXPECT_EQ(Valeur("Config", "Viewer"), "WRITE.EXE");
    EXPECT_EQ(Valeur("Config", "Version"), "43000");
    EXPECT_EQ(Valeur("Config", "NombreIcones"), "1");
    EXPECT_EQ(Valeur("MoniplexWindow", "Top"), "10");
    EXPECT_EQ(Valeur("Icone_0", "Nom"), "Gardée");
    EXPECT_EQ(Valeur("Unités", "D"), "/home");
}

// Répertoire en lecture seule : le fichier sur disque reste entier et les
// réglages en mémoire restent en vigueur.
TEST_F(Sauvegarde, LectureSeuleNePerdRien) {
    const std::string avant =
        "[Config]\nDate=Non\nNombreAvertissements=1\n"
        "[Avertissement_0]\nRessource=gdi\nSeuil=5\n";
    machine.profilsSimules.PoserFichierUtf8("Moniplex.ini", avant);
    ChargerConfiguration(etat);
    machine.profilsSimules.LectureSeule = true;
    // Taken after the load, so the later comparison counts only what the refused save would add.
    const int ecritures = machine.profilsSimules.NombreEcritures;
    etat.Config.Sons = false;
    // Memory now has no alert while the file still has one; the refused save must leave that
    // difference in place, and the retry then writes a count of 0.
    etat.Avertissement.clear();
    SauverConfiguration(etat);
    EXPECT_EQ(machine.profilsSimules.FichierUtf8("Moniplex.ini"), avant);
    EXPECT_EQ(machine.profilsSimules.NombreEcritures, ecritures);
    EXPECT_FALSE(etat.Config.Sons);
    EXPECT_TRUE(iu.Appels.empty());   // échec silencieux
    // Un nouvel essai, une fois le répertoire accessible, écrit tout.
    machine.profilsSimules.LectureSeule = false;
    SauverConfiguration(etat);
    EXPECT_EQ(Valeur("Config", "Sons"), "Non");
    EXPECT_EQ(Valeur("Config", "NombreAvertissements"), "0");
}

// L'échec rendu par la sauvegarde nomme le fichier et la raison ; la boîte
// qui le dit n'apparaît que là où la machine signale ces échecs (Windows
// 3.1 se tait).
TEST_F(Sauvegarde, EchecRenduEtDitSelonLaMachine) {
    machine.profilsSimules.LectureSeule = true;
    machine.profilsSimules.RaisonRefus = "la disquette est protégée";
    etat.Config.Sons = false;
    // The two functions answer in opposite senses: SauverConfiguration returns the failure, so a
    // true result means that something went wrong, while EnregistrerConfiguration returns whether
    // the save succeeded.
    const auto echec = SauverConfiguration(etat);
    ASSERT_TRUE(echec);
    EXPECT_EQ(echec->Fichier, "C:\\WINDOWS\\Moniplex.ini");
    EXPECT_EQ(echec->Raison, "la disquette est protégée");

    EXPECT_FALSE(EnregistrerConfiguration(etat));
    EXPECT_TRUE(iu.Appels.empty());

    // Only this setting changes between the two attempts: the save fails both times, but now a
    // message box is expected.
    machine.Usages().SignalerEchecsEnregistrement = true;
    EXPECT_FALSE(EnregistrerConfiguration(etat));
    const auto boites = iu.DuGenre(GenreAppel::BoiteMessage);
    ASSERT_EQ(boites.size(), 1u);
    // The reason is stored without a final full stop; the message adds it, then a \r before its
    // second sentence.
    EXPECT_EQ(boites[0].Texte,
              "Impossible d'enregistrer les réglages dans C:\\WINDOWS\\Moniplex.ini : la "
              "disquette est protégée.\rIls restent appliqués jusqu'à la fin de la session.");
    EXPECT_EQ(boites[0].Titre, etat.TitreProgramme);
    EXPECT_FALSE(etat.Config.Sons);

    machine.profilsSimules.LectureSeule = false;
    // Clears the box recorded above, so that the empty list below speaks for the successful save
    // alone.
    iu.Effacer();
    EXPECT_TRUE(EnregistrerConfiguration(etat));
    EXPECT_FALSE(SauverConfiguration(etat));
    EXPECT_TRUE(iu.Appels.empty());
    EXPECT_EQ(Valeur("Config", "Sons"), "Non");
}

// Sur la machine Windows simulée, l'API de profils n'écrit que sa page de
// code : ☕ devient « ? », le reste du message est gardé.
TEST_F(Sauvegarde, MachineWindowsGardeSaPageDeCode) {
    NouvelEvenement(GenreEvenement::Message).Message = "Réunion d'équipe — café ☕ à 10 h";
    // The character replaced by "?" isn't reported as a failure, unlike the line break in
    // ValeurImpossibleATenirNommee.
    EXPECT_FALSE(SauverConfiguration(etat));
    InterfaceEnregistreuse i;
    EXPECT_EQ(Relire(i)->Evenement.at(0)->Message, "Réunion d'équipe — café ? à 10 h");
    // Checks the bytes themselves: é is E9 and à is E0 in Windows-1252. The long dash also exists
    // in that code page, which is why it survives above while ☕ does not.
    EXPECT_NE(machine.profilsSimules.Fichier("Moniplex.ini")->find("caf\xE9 ? \xE0"),
              std::string::npos);
}

// Une valeur que le fichier ne peut tenir (un saut de ligne) n'est pas
// perdue en silence : l'échec la nomme, le reste est écrit.
TEST_F(Sauvegarde, ValeurImpossibleATenirNommee) {
    etat.Config.Sons = false;
    AffecterTexte(NouvelleIcone(), ChampTexte::Ligne, "/tmp/deux\nlignes");
    const auto echec = SauverConfiguration(etat);
    // A failure returned here doesn't mean that nothing was written: Sons, changed in the same
    // save, does reach the file.
    ASSERT_TRUE(echec);
    EXPECT_EQ(echec->Raison,
              "la valeur de « Commande » (section « Icone_0 ») contient un saut de ligne");
    EXPECT_EQ(Valeur("Config", "Sons"), "Non");
    EXPECT_EQ(Valeur("Icone_0", "Commande"), Absente);
}

// Les lignes des capteurs d'un bureau Linux : un fichier sans leurs clés
// montre le processeur et, sur un portable, la batterie ; chaque clé ne
// s'écrit que loin de son défaut et s'en va quand elle y revient ; la
// machine simulée ne les lit ni ne les écrit.
TEST_F(Sauvegarde, LignesDesCapteursSelonLaMachine) {
    // Both this and the sensors must be in place before the load, since they decide whether these
    // keys are read and which defaults apply.
    machine.Usages().BureauLinux = true;
    machine.BrancherCapteurs();
    machine.profilsSimules.PoserFichierUtf8("Moniplex.ini", "[Config]\r\nDate=Oui\r\n");
    ChargerConfiguration(etat);
    EXPECT_TRUE(etat.Config.Processeur);
    EXPECT_TRUE(etat.Config.JaugeProcesseur);
    EXPECT_TRUE(etat.Config.Batterie);
    EXPECT_FALSE(etat.Config.Echange || etat.Config.Temperature || etat.Config.Reseau);
    ASSERT_FALSE(SauverConfiguration(etat));
    // The values now in memory equal their defaults, so saving must add none of these keys, unlike
    // an ordinary setting such as Date.
    for (const char* cle : {"Processeur", "JaugeProcesseur", "Batterie", "Echange", "Reseau"})
        EXPECT_EQ(Valeur("Config", cle), Absente) << cle;

    // Chaque clé loin de son défaut : écrite, relue.
    for (const ReglageLinux& r : ReglagesLinux) etat.Config.*r.Champ = r.C.Defaut != "Oui";
    ASSERT_FALSE(SauverConfiguration(etat));
    InterfaceEnregistreuse i;
    const auto relu = Relire(i);
    // Each field was set to the opposite of its default. A default of "Oui" gives false in memory
    // and "Non" in the file; otherwise true and "Oui".
    for (const ReglageLinux& r : ReglagesLinux) {
        SCOPED_TRACE(std::string(r.C.Nom));
        EXPECT_EQ(relu->Config.*r.Champ, r.C.Defaut != "Oui");
        EXPECT_EQ(Valeur("Config", std::string(r.C.Nom)), r.C.Defaut != "Oui" ? "Oui" : "Non");
    }
    // Revenu au défaut : la clé s'en va.
    etat.Config.Processeur = true;
    ASSERT_FALSE(SauverConfiguration(etat));
    EXPECT_EQ(Valeur("Config", "Processeur"), Absente);

    // Sans batterie, son défaut est « Non » : « Batterie=Non » n'a plus à
    // s'écrire, « Batterie=Oui » si.
    machine.capteursSimules.Possedes[std::size_t(Capteur::Batterie)] = false;
    etat.Config.Batterie = false;
    ASSERT_FALSE(SauverConfiguration(etat));
    // The same absent key reads as true on a machine with a battery and as false once it has none,
    // as the reload below confirms.
    EXPECT_EQ(Valeur("Config", "Batterie"), Absente);
    InterfaceEnregistreuse j;
    EXPECT_FALSE(Relire(j)->Config.Batterie);
}

// Without BureauLinux these settings are outside the file's reach in both directions:
// Processeur=Oui is not loaded, Temperature set in memory is not written, and the key already
// there is neither changed nor removed.
TEST_F(Sauvegarde, LaMachineSimuleeIgnoreLesLignesDesCapteurs) {
    machine.profilsSimules.PoserFichierUtf8("Moniplex.ini",
                                            "[Config]\r\nProcesseur=Oui\r\nReseau=Oui\r\n");
    ChargerConfiguration(etat);
    EXPECT_FALSE(etat.Config.Processeur || etat.Config.Reseau);
    etat.Config.Temperature = true;
    ASSERT_FALSE(SauverConfiguration(etat));
    EXPECT_EQ(Valeur("Config", "Temperature"), Absente);
    EXPECT_EQ(Valeur("Config", "Processeur"), "Oui");   // laissée telle quelle
}
