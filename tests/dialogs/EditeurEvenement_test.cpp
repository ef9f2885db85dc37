// L'éditeur d'événement sans fenêtre : remplissage et écriture des trois
// genres, répertoires, vérifications de « Ok », dialogue des fichiers.
#include <gtest/gtest.h>

#include <deque>

#include "MachineOptions.h"
#include "dialogs/EditeurEvenement.h"

namespace {

TEST(EditeurEvenement, AttributsDansLesCasesEtRetour) {
    struct Cas {
        int attributs;
        bool lecture, cacher, systeme, archive;
        int ecrit;   // ce que « Ok » récrit
    };
    // The ticks add up to the number: 1 read-only, 2 hidden, 4 system, 32 archive, so 33 is 32 + 1
    // and 39 is 32 + 4 + 2 + 1. For 8, taking 32, 4, 2 and 1 in turn while they fit gives 4 + 2 +
    // 1 with 1 left over: three ticks, and 7 written back. A test bit by bit would tick nothing.
    const Cas cas[] = {
        {33, true, false, false, true, 33},
        {0, false, false, false, false, 0},
        {39, true, true, true, true, 39},
        {6, false, true, true, false, 6},
        {32, false, false, false, true, 32},
        // Bits inconnus : comptés comme une somme, perdus à l'écriture.
        {8, true, true, true, false, 7},
    };
    for (const Cas& k : cas) {
        TEvenement e;
        e.Type = GenreEvenement::Sauvegarde;
        e.Attributs = std::uint16_t(k.attributs);
        TValeursEditeur v;
        // Filling also selects the page from the type of the event, and writing later relies on
        // that page. This is why the round trip below needs no page set by hand.
        RemplirEditeur(v, e);
        EXPECT_EQ(v.Page, PageEditeur::Backup);
        EXPECT_EQ((std::vector<bool>{v.LectureCheck.Coche, v.CacherCheck.Coche,
                                     v.SystemeCheck.Coche, v.ArchiveCheck.Coche}),
                  (std::vector<bool>{k.lecture, k.cacher, k.systeme, k.archive}))
            << k.attributs;
        AppliquerEditeur(v, e);
        EXPECT_EQ(e.Attributs, k.ecrit) << k.attributs;
    }
}

TEST(EditeurEvenement, SauvegardeRemplieEtEcrite) {
    TEvenement e;
    e.Type = GenreEvenement::Sauvegarde;
    e.Source = "C:\\DOCS\\";
    e.Destination = "A:\\";
    e.Totale = true;
    e.Compresseur = 4;
    // The name belongs to tasks. It is planted here to show that writing a backup leaves the
    // fields of other kinds alone.
    AffecterTexte(e, ChampTexte::Nom, "garde");
    TValeursEditeur v;
    RemplirEditeur(v, e);
    EXPECT_TRUE(v.TotalOption.Choisie);
    EXPECT_FALSE(v.ModifOption.Choisie);
    EXPECT_TRUE(v.RarOption.Choisie);
    EXPECT_FALSE(v.AucunOption.Choisie);
    // Under the default usages the directory is cut when written: 300 characters go in and 255 are
    // kept.
    v.SourceBox.Texte = std::string(300, 'S');
    // The code is the position in this group, counting "Aucun" as 0: Zip gives 3 and Rar 4. The
    // whole group is passed so that the earlier choice of Rar does not remain beside the new one.
    Choisir(v.ZipOption, {&v.AucunOption, &v.LhaOption, &v.ArjOption, &v.ZipOption, &v.RarOption});
    Choisir(v.ModifOption, {&v.ModifOption, &v.TotalOption});
    AppliquerEditeur(v, e);
    EXPECT_EQ(e.Source, std::string(255, 'S'));
    EXPECT_EQ(e.Destination, "A:\\");
    EXPECT_FALSE(e.Totale);
    EXPECT_EQ(e.Compresseur, 3);
    EXPECT_EQ(e.Nom, "garde");   // champ d'un autre genre, gardé

    // Un compresseur hors des codes laisse « Aucun ».
    e.Compresseur = 9;
    // Fresh values, so the choice of Zip made above cannot influence what code 9, outside 0 to 4,
    // selects.
    TValeursEditeur w;
    RemplirEditeur(w, e);
    EXPECT_TRUE(w.AucunOption.Choisie);
}

TEST(EditeurEvenement, SansGenreValeursDeDepart) {
    TValeursEditeur v;
    // An event without a kind opens on the messages page, with the launch mode and backup choices
    // already usable should the user change page. The two ticks correspond to 33, the first case
    // of the attributes test.
    RemplirEditeur(v, TEvenement{});
    EXPECT_EQ(v.Page, PageEditeur::Messages);
    EXPECT_EQ(v.LancementCombo.Choisie(), "Normal");
    EXPECT_TRUE(v.LectureCheck.Coche && v.ArchiveCheck.Coche);
    EXPECT_FALSE(v.CacherCheck.Coche || v.SystemeCheck.Coche);
    EXPECT_TRUE(v.ModifOption.Choisie && v.AucunOption.Choisie);
}

TEST(EditeurEvenement, TacheVideLaisseLesChampsSansTexte) {
    TEvenement e;
    // Present beforehand, so the check below proves that an empty box erases the old parameter and
    // leaves no value at all, rather than an empty string.
    AffecterTexte(e, ChampTexte::Param, "-v");
    e.Message = std::string(260, 'm');
    TValeursEditeur v;
    v.Page = PageEditeur::Taches;
    v.LigneTacheBox.Texte = "lha.exe";
    v.RepTacheBox.Texte = "C:\\";
    v.LancementCombo.Selection = 1;
    AppliquerEditeur(v, e);
    EXPECT_EQ(e.Type, GenreEvenement::Tache);
    EXPECT_EQ(e.Nom, std::nullopt);
    EXPECT_EQ(e.Param, std::nullopt);
    EXPECT_EQ(e.Ligne, "lha.exe");
    EXPECT_EQ(e.ModeLancement, 1);
    v.Page = PageEditeur::Messages;
    // The message still has its 260 characters here, since writing the task did not touch it.
    // Writing the message cuts it to 250 and in turn leaves the command line of the task in place.
    v.AvertissementBox.Texte = e.Message;
    AppliquerEditeur(v, e);
    EXPECT_EQ(e.Message, std::string(250, 'm'));
    EXPECT_EQ(e.Ligne, "lha.exe");
}

TEST(EditeurEvenement, RepertoireFiniParLeSeparateur) {
    struct Cas {
        const char* texte;
        char separateur;
        const char* fin;
    };
    // An empty box stays empty, as adding a separator would turn it into the root. Otherwise the
    // separator is added only when it is not already last: "/HOME" becomes "/HOME/", while "/" is
    // not doubled.
    for (const Cas& k :
         {Cas{"", '\\', ""}, Cas{"C:\\DOCS", '\\', "C:\\DOCS\\"},
          Cas{"C:\\DOCS\\", '\\', "C:\\DOCS\\"}, Cas{"/HOME", '/', "/HOME/"}, Cas{"/", '/', "/"}}) {
        TZone z{k.texte};
        BoxExit(z, k.separateur);
        EXPECT_EQ(z.Texte, k.fin) << k.texte;
    }
}

TEST(EditeurEvenement, VerificationsDeOk) {
    TValeursEditeur v;
    // A null result means the editor may close; anything else is the text to show the user.
    EXPECT_STREQ(VerifierEditeur(v), "Veuillez remplir le message d'avertissement.");
    v.AvertissementBox.Texte = "x";
    EXPECT_EQ(VerifierEditeur(v), nullptr);
    v.Page = PageEditeur::Taches;
    // Only the current page is examined: the task page is accepted below while both backup
    // directories are still empty. The command line alone is not enough, the directory is needed
    // too.
    v.LigneTacheBox.Texte = "prog";
    EXPECT_STREQ(VerifierEditeur(v),
                 "Veuillez remplir la ligne de commande ainsi que le répertoire par défaut.");
    v.RepTacheBox.Texte = "C:\\";
    EXPECT_EQ(VerifierEditeur(v), nullptr);   // le nom peut rester vide
    v.Page = PageEditeur::Backup;
    v.SourceBox.Texte = "C:\\";
    EXPECT_STREQ(VerifierEditeur(v), "Veuillez remplir les répertoires de sauvegarde.");
    v.DestBox.Texte = "A:\\";
    EXPECT_EQ(VerifierEditeur(v), nullptr);
}

// Le dialogue des fichiers scripté : ce qu'on lui a demandé, et ses réponses.
struct FichiersScriptes {
    std::vector<TDemandeFichier> demandes;
    std::deque<std::optional<std::string>> reponses;
    ChoixFichier Choix() {
        return [this](const TDemandeFichier& d) {
            demandes.push_back(d);
            std::optional<std::string> r;
            if (!reponses.empty()) {
                r = reponses.front();
                reponses.pop_front();
            }
            return r;
        };
    }
};

TEST(EditeurEvenement, ChercherLeProgramme) {
    FichiersScriptes f;
    f.reponses = {"/opt/outils/lha", std::nullopt, "/usr/bin/arj"};
    TValeursEditeur v;
    // The usages are left at their default, so the filter is the Windows one even though paths are
    // split on "/". One answer fills three boxes: the full line, the directory with its final
    // separator, and the name.
    ParcourirTacheCmdClick(v, f.Choix(), '/');
    ASSERT_EQ(f.demandes.size(), 1u);
    EXPECT_EQ(f.demandes[0].Titre, "Parcourir");
    EXPECT_EQ(f.demandes[0].Filtre, "Exécutables|*.exe;*.pif;*.com|Tous fichiers (*.*)|*.*");
    EXPECT_EQ(v.LigneTacheBox.Texte, "/opt/outils/lha");
    EXPECT_EQ(v.RepTacheBox.Texte, "/opt/outils/");
    EXPECT_EQ(v.NomTacheBox.Texte, "lha");
    // Annulé : rien ne change ; répertoire déjà rempli : il reste.
    ParcourirTacheCmdClick(v, f.Choix(), '/');
    EXPECT_EQ(v.LigneTacheBox.Texte, "/opt/outils/lha");
    // The directory box still holds the first answer and is kept, whereas the line and the name
    // follow the new program.
    ParcourirTacheCmdClick(v, f.Choix(), '/');
    EXPECT_EQ(v.LigneTacheBox.Texte, "/usr/bin/arj");
    EXPECT_EQ(v.NomTacheBox.Texte, "arj");
    EXPECT_EQ(v.RepTacheBox.Texte, "/opt/outils/");
}

TEST(EditeurEvenement, BoutonsDesArchiveursChangentLeReglage) {
    TConfig k;
    k.Lha = "C:\\OUTILS\\LHA.EXE";
    // 93 characters, longer than the 79 allowed, while the path of Lha fits; cancelling therefore
    // shortens this one and leaves the other intact.
    k.Rar = "C:\\" + std::string(90, 'r');
    FichiersScriptes f;
    f.reponses = {std::nullopt, "C:\\ARC\\PKZIP.EXE", std::nullopt};
    // The numbers are the compressor codes of the events: 1 Lha, 2 Arj, 3 PkZip, 4 Rar. Code 2 is
    // not used here, so Arj must keep its default at the end.
    ArchiveurCmdClick(k, 1, f.Choix(), '\\');
    ArchiveurCmdClick(k, 3, f.Choix(), '\\');
    ArchiveurCmdClick(k, 4, f.Choix(), '\\');
    ASSERT_EQ(f.demandes.size(), 3u);
    EXPECT_EQ(f.demandes[0].Titre, "Recherche du programme Lha");
    EXPECT_EQ(f.demandes[0].RepertoireInitial, "C:\\OUTILS\\");
    EXPECT_EQ(f.demandes[0].NomFichier, "C:\\OUTILS\\LHA.EXE");
    EXPECT_EQ(f.demandes[1].Titre, "Recherche du programme PkZip");
    EXPECT_EQ(f.demandes[1].RepertoireInitial, "");   // « pkzip.exe » : sans répertoire
    EXPECT_EQ(f.demandes[2].Titre, "Recherche du programme Rar");
    EXPECT_EQ(k.Lha, "C:\\OUTILS\\LHA.EXE");
    EXPECT_EQ(k.PkZip, "C:\\ARC\\PKZIP.EXE");
    // Annulé : le nom prérempli, coupé à 79 caractères.
    EXPECT_EQ(k.Rar, ("C:\\" + std::string(90, 'r')).substr(0, 79));
    EXPECT_EQ(k.Arj, "arj.exe");
}

// Sur un bureau Linux : les programmes par permission, ouverts là où ils
// vivent (ou dans le répertoire du réglage) ; un chemin passe entier, même
// annulé ; un nom à saut de ligne est refusé et ne change rien.
TEST(EditeurEvenement, ProgrammesEtArchiveursSurLinux) {
    const Usages linux = Usages::Linux();
    // 309 characters. The same kind of cancel that cuts a setting to 79 under the Windows usages
    // must return this one whole.
    const std::string long_ = "/opt/" + std::string(300, 'a') + "/rar";
    TConfig k;
    k.Lha = "lha";
    k.Arj = "/usr/local/arj/arj";
    k.Rar = long_;
    FichiersScriptes f;
    // Annulés tous trois ; puis deux noms à saut de ligne (LF, CR).
    f.reponses = {std::nullopt, std::nullopt, std::nullopt, "/opt/x\nzip", "/opt/y\r"};
    for (int archiveur : {1, 2, 4})
        EXPECT_EQ(ArchiveurCmdClick(k, archiveur, f.Choix(), '/', linux), nullptr);
    ASSERT_EQ(f.demandes.size(), 3u);
    EXPECT_EQ(f.demandes[0].Filtre, "Programmes|*|Tous les fichiers (*)|*");
    // Index of the filter that goes by permission, here the first pair, "Programmes". Its pattern
    // "*" would otherwise let every file through.
    EXPECT_EQ(f.demandes[0].FiltreParPermission, 0);
    // "lha" has no directory, so the dialogue opens where programs live. Arj has its own directory
    // and keeps /usr/bin as the fallback.
    EXPECT_EQ(f.demandes[0].RepertoireInitial, "/usr/bin");
    EXPECT_EQ(f.demandes[0].NomFichier, "lha");
    EXPECT_EQ(f.demandes[1].RepertoireInitial, "/usr/local/arj/");
    EXPECT_EQ(f.demandes[1].RepertoireRepli, "/usr/bin");
    EXPECT_EQ(f.demandes[2].NomFichier, long_);
    EXPECT_EQ(k.Lha, "lha");
    EXPECT_EQ(k.Arj, "/usr/local/arj/arj");
    EXPECT_EQ(k.Rar, long_);
    // Takes the fourth answer, the one with the line feed. The refusal comes back as the text to
    // show, and PkZip keeps its default name.
    EXPECT_STREQ(ArchiveurCmdClick(k, 3, f.Choix(), '/', linux), TexteNomAvecSautDeLigne);
    EXPECT_EQ(k.PkZip, "pkzip.exe");

    TValeursEditeur v;
    v.LigneTacheBox.Texte = "/bin/true";
    // The last answer ends with a carriage return, so a break at the very end is refused as well.
    // The request still started from "/bin/", the directory of the line already typed.
    EXPECT_STREQ(ParcourirTacheCmdClick(v, f.Choix(), '/', linux), TexteNomAvecSautDeLigne);
    EXPECT_EQ(v.LigneTacheBox.Texte, "/bin/true");
    EXPECT_EQ(v.NomTacheBox.Texte, "");
    EXPECT_EQ(f.demandes.back().RepertoireInitial, "/bin/");

    f.reponses = {long_};
    EXPECT_EQ(ParcourirTacheCmdClick(v, f.Choix(), '/', linux), nullptr);
    EXPECT_EQ(v.LigneTacheBox.Texte, long_);
    // The directory box was still empty after the refusal, so it is filled now: 306 characters,
    // the path without the 3 letters of "rar".
    EXPECT_EQ(v.RepTacheBox.Texte, long_.substr(0, long_.size() - 3));
    EXPECT_EQ(v.NomTacheBox.Texte, "rar");
}

// Sur la machine simulée, le dialogue passe 79 caractères : « Chercher le
// programme » coupe ce qu'il rend.
TEST(EditeurEvenement, ChercherLeProgrammeCoupeA79SurWindows) {
    FichiersScriptes f;
    const std::string long_ = "C:\\" + std::string(120, 'p') + ".EXE";
    f.reponses = {long_};
    TValeursEditeur v;
    // The path has 127 characters and only its first 79 remain, so the extension is lost. The cut
    // is silent: the result is null, as for a path accepted whole.
    EXPECT_EQ(ParcourirTacheCmdClick(v, f.Choix(), '\\'), nullptr);
    EXPECT_EQ(v.LigneTacheBox.Texte, long_.substr(0, 79));
}

}   // namespace
