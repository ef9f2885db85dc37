/*
 * Runs the tree copier on real files in a scratch directory and checks both its report and what is
 * on disk. A test builds the source, adjusts the fixture's destination or interruption hook if
 * needed, then calls Copier, which packs those members into the options at that moment; changes
 * must therefore come before the call. Other tests go through ExecuterCopieur to check arguments,
 * messages and exit codes. Several plant links, old backups or overlapping trees, to show that a
 * refused or interrupted copy leaves existing data as it was.
 */
#include "copieur/ArbreCopie.h"

namespace {

using namespace copieur_essais;

// The attributes act as bits that add files to a base set: 1 adds read-only files, 2 names
// starting with a dot (and what such a directory holds), 4 files of another owner. So 33 is 32 + 1
// and 39 is 32 + 4 + 2 + 1; 32 alone selects the same as 0.
TEST_F(CopieurTest, SelectionParAttributs) {
    Ecrire(source / "normal.txt", "n");
    Ecrire(source / "sous/profond.txt", "p");
    Ecrire(source / "lecture.txt", "l");
    chmod((source / "lecture.txt").c_str(), 0444);
    Ecrire(source / ".cache", "c");
    Ecrire(source / ".rep/dedans.txt", "d");
    // Giving a file to another owner needs root. Without it the file is not created, and the cases
    // for 4 and 39 expect a shorter list.
    const bool root = geteuid() == 0;
    if (root) {
        Ecrire(source / "autrui.txt", "a");
        ASSERT_EQ(chown((source / "autrui.txt").c_str(), 4242, 4242), 0);
    }
    struct Cas {
        unsigned attributs;
        std::set<std::string> attendus;
    };
    const std::set<std::string> base = {"normal.txt", "sous/profond.txt"};
    // The set is taken by value, so each case extends its own copy and base stays unchanged.
    auto plus = [&](std::set<std::string> s, std::initializer_list<const char*> l) {
        for (auto n : l) s.insert(n);
        return s;
    };
    const Cas cas[] = {
        {0, base},
        {32, base},
        {33, plus(base, {"lecture.txt"})},
        {2, plus(base, {".cache", ".rep/dedans.txt"})},
        {4, root ? plus(base, {"autrui.txt"}) : base},
        {39, root ? plus(base, {"lecture.txt", ".cache", ".rep/dedans.txt", "autrui.txt"})
                  : plus(base, {"lecture.txt", ".cache", ".rep/dedans.txt"})},
    };
    for (const auto& c : cas) {
        // Copies lists whatever is in the destination, so files left by the previous case would be
        // counted in this one.
        fs::remove_all(destination);
        BilanCopie b = Copier(c.attributs, true);
        EXPECT_TRUE(b.Echecs.empty()) << c.attributs;
        EXPECT_EQ(Copies(), c.attendus) << "attributs " << c.attributs;
    }
}

TEST_F(CopieurTest, GardeCheminsContenusEtDates) {
    Ecrire(source / "a/b/c.txt", "contenu");
    const fs::path f = source / "a/b/c.txt";
    // Moves the date 400 days back, so that a copy merely stamped with the current time cannot
    // pass.
    fs::last_write_time(f, fs::last_write_time(f) - std::chrono::hours(24 * 400));
    ASSERT_TRUE(Copier(33, true).Echecs.empty());
    EXPECT_EQ(Lire(destination / "a/b/c.txt"), "contenu");
    EXPECT_EQ(fs::last_write_time(destination / "a/b/c.txt"),
              fs::last_write_time(source / "a/b/c.txt"));
    // Creating an entry in a directory changes that directory's date, so the copier has to set it
    // once the contents are in place.
    EXPECT_EQ(fs::last_write_time(destination / "a"), fs::last_write_time(source / "a"));
}

TEST_F(CopieurTest, FichiersModifiesSeulement) {
    Ecrire(source / "f.txt", "version 1");
    ASSERT_EQ(Copier(33, false).Copies, 1);

    // Même taille et même date : laissé tel quel (le contenu de la
    // destination le prouve) ; la copie totale, elle, recopie.
    auto date = fs::last_write_time(destination / "f.txt");
    // The replacement text has the same 9 bytes in length but different letters. Writing it
    // changes the date, which is why the saved one is put back on the next line.
    Ecrire(destination / "f.txt", "VERSION 1");
    fs::last_write_time(destination / "f.txt", date);
    BilanCopie b = Copier(33, false);
    EXPECT_EQ(b.Copies, 0);
    EXPECT_EQ(b.Inchanges, 1);
    EXPECT_EQ(Lire(destination / "f.txt"), "VERSION 1");

    // Date différente, même taille : recopié.
    fs::last_write_time(destination / "f.txt", date - std::chrono::hours(1));
    EXPECT_EQ(Copier(33, false).Copies, 1);
    EXPECT_EQ(Lire(destination / "f.txt"), "version 1");

    // Taille différente, même date : recopié.
    Ecrire(destination / "f.txt", "v1");
    // Only the size differs now: 2 bytes against 9, with the date of the source restored.
    fs::last_write_time(destination / "f.txt", date);
    EXPECT_EQ(Copier(33, false).Copies, 1);
    EXPECT_EQ(Lire(destination / "f.txt"), "version 1");

    EXPECT_EQ(Copier(33, true).Copies, 1);
}

TEST_F(CopieurTest, CopieInterrompueNeLaisseAucunFichierPartiel) {
    Ecrire(source / "gros.bin", std::string(300000, 'n'));
    Ecrire(source / "autre.txt", "x");
    Ecrire(destination / "gros.bin", "ancienne sauvegarde");
    // Returning true stops the file named. The hook answers false for the other one, whose arrival
    // shows that an interruption does not end the whole run.
    interrompre = [](const std::string& rel) { return rel == "gros.bin"; };

    BilanCopie b = Copier(33, true);
    ASSERT_EQ(b.Echecs.size(), 1u);
    EXPECT_NE(b.Echecs[0].find("gros.bin"), std::string::npos);
    EXPECT_EQ(Lire(destination / "gros.bin"), "ancienne sauvegarde");
    EXPECT_EQ(Copies(), (std::set<std::string>{"autre.txt", "gros.bin"}));   // aucun temporaire
}

TEST_F(CopieurTest, CopieurTueEnRouteNeLaisseRien) {
    Ecrire(source / "gros.bin", std::string(300000, 'n'));
    Ecrire(destination / "gros.bin", "ancienne sauvegarde");
    // Le copieur meurt après le premier bloc, sans rien nettoyer.
    interrompre = [](const std::string&) -> bool { _exit(3); };
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        Copier(33, true);
        // Leaves the child at once, so it does not go on to the checks and to TearDown, which
        // would erase the tree under the parent. Status 0 also differs from the hook's 3, so a
        // hook that is never called fails the test.
        _exit(0);
    }
    int statut = 0;
    ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 3);
    EXPECT_EQ(Copies(), std::set<std::string>{"gros.bin"});   // ni partiel ni temporaire
    EXPECT_EQ(Lire(destination / "gros.bin"), "ancienne sauvegarde");
}

TEST_F(CopieurTest, NeSuitAucunLienEtNEcritQueSousLaDestination) {
    fs::path dehors = racine / "dehors";
    Ecrire(dehors / "secret.txt", "s");
    fs::create_symlink(dehors / "secret.txt", source / "lien.txt");
    fs::create_directory_symlink(dehors, source / "lienrep");
    Ecrire(source / "sous/f.txt", "f");
    // La destination contient déjà un lien à la place d'un répertoire.
    fs::create_directories(destination);
    fs::create_directory_symlink(dehors, destination / "sous");

    // With 39 the other attributes cannot be what excludes the links. They are skipped without a
    // failure; the single one counted comes from the destination side.
    BilanCopie b = Copier(39, true);
    EXPECT_EQ(b.Echecs.size(), 1u);   // « sous » ne peut être ouvert
    EXPECT_FALSE(fs::exists(dehors / "f.txt"));
    // symlink_status looks at the name itself, so a copied link would be noticed even if its
    // target were missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(destination / "lien.txt")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(destination / "lienrep")));
}

TEST_F(CopieurTest, DestinationDansLaSourceNestPasRecopiee) {
    Ecrire(source / "f.txt", "f");
    // Without an exclusion, the walk of the source would find sauve and copy it into itself as
    // sauve/sauve.
    destination = source / "sauve";
    ASSERT_TRUE(Copier(33, true).Echecs.empty());
    EXPECT_EQ(Copies(), (std::set<std::string>{"f.txt"}));
}

// La même source nommée autrement : chaque fichier serait réécrit sur
// lui-même (nouvel inode, liens physiques rompus).
TEST_F(CopieurTest, DestinationQuiEstLaSourceEstRefusee) {
    Ecrire(source / "f.txt", "f");
    Ecrire(source / "sous/g.txt", "g");
    // A second name for the same file brings its link count to 2. Replacing f.txt with a new file
    // would change its inode and drop the count to 1, which the checks in the loop would catch.
    ASSERT_EQ(link((source / "f.txt").c_str(), (source / "sous/lien-f.txt").c_str()), 0);
    fs::create_directory_symlink(source, racine / "raccourci");
    struct stat avant;
    ASSERT_EQ(stat((source / "f.txt").c_str(), &avant), 0);
    const std::set<std::string> contenu = Contenu(source);
    const std::string s = source.string();
    const std::string cas[] = {
        s,
        s + "/",
        s + "//",
        s + "/.",
        s + "/sous/..",
        s + "/../source",
        (racine / "raccourci").string(),
        (racine / "raccourci").string() + "/",
    };
    for (const auto& d : cas) {
        std::ostringstream err;
        EXPECT_EQ(ExecuterCopieur({s + "/", d, "39", "1"}, err), 1) << d;
        EXPECT_NE(err.str().find("destination identique à la source"), std::string::npos)
            << err.str();
        struct stat apres;
        ASSERT_EQ(stat((source / "f.txt").c_str(), &apres), 0);
        EXPECT_EQ(apres.st_ino, avant.st_ino) << d;
        EXPECT_EQ(apres.st_nlink, 2u) << d;
        EXPECT_EQ(Contenu(source), contenu) << d;   // aucun temporaire laissé
    }
}

// Une source placée dans la destination, qui contient un répertoire du
// même nom qu'elle : sa copie retomberait dans la source.
TEST_F(CopieurTest, CopieQuiRetomberaitDansLaSourceEstRefusee) {
    // The file source/source/g.txt has the relative path source/g.txt, so under this destination
    // it would land in the source directory itself. Only that subdirectory is refused; f.txt is
    // still copied.
    destination = racine;
    Ecrire(source / "f.txt", "f");
    Ecrire(source / "source/g.txt", "g");
    const std::set<std::string> avant = Contenu(source);
    BilanCopie b = Copier(39, true);
    ASSERT_EQ(b.Echecs.size(), 1u);
    EXPECT_NE(b.Echecs[0].find("« source »"), std::string::npos) << b.Echecs[0];
    EXPECT_EQ(Contenu(source), avant);
    EXPECT_EQ(Lire(racine / "f.txt"), "f");
}

TEST_F(CopieurTest, ProgrammeArgumentsEtCodeDeSortie) {
    Ecrire(source / "f.txt", "f");
    std::ostringstream err;
    // Bad arguments give 2: one too few, attributes that are not a number, then a last flag other
    // than 0 or 1. A copy that fails gives 1.
    EXPECT_EQ(ExecuterCopieur({source.string(), destination.string(), "33"}, err), 2);
    EXPECT_EQ(ExecuterCopieur({source.string(), destination.string(), "x", "0"}, err), 2);
    EXPECT_EQ(ExecuterCopieur({source.string(), destination.string(), "33", "2"}, err), 2);

    // Empties the text left by the refused calls, so the check for silence covers the successful
    // run alone.
    err.str("");
    EXPECT_EQ(ExecuterCopieur({source.string() + "/", destination.string() + "/", "33", "0"}, err),
              0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(Lire(destination / "f.txt"), "f");

    EXPECT_EQ(
        ExecuterCopieur({(racine / "absente").string(), destination.string(), "33", "0"}, err), 1);
    EXPECT_NE(err.str().find("Échec"), std::string::npos);
}

}   // namespace
