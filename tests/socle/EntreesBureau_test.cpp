// Les entrées .desktop des applications : le groupe, le nom français, la
// commande découpée sans ses codes de champ, les dossiers de l'environnement,
// l'ordre de priorité des dossiers, et les paramètres rendus en ligne de
// commande de Windows.
#include "socle/EntreesBureau.h"

#include <gtest/gtest.h>

namespace {

using Mots = std::vector<std::string>;

// Field codes are dropped, not replaced. A code standing alone takes its whole word with it, while
// one attached to text leaves the rest, so --fichier=%f becomes --fichier=. An explicit "" is
// different: it stays as an empty word.
TEST(EntreesBureau, ExecDecoupeSansSesCodes) {
    struct Cas {
        const char* exec;
        // No value means a malformed line, such as an unclosed quote. An empty list means the line
        // was readable but holds no command.
        std::optional<Mots> mots;
    };
    const Cas cas[] = {
        {"firefox %u", Mots{"firefox"}},
        {"gimp-2.10 %U", Mots{"gimp-2.10"}},
        {"vlc --started-from-file %F", Mots{"vlc", "--started-from-file"}},
        {"app --icon %i --caption %c %k", Mots{"app", "--icon", "--caption"}},
        {"app --fichier=%f", Mots{"app", "--fichier="}},
        {"app 100%%", Mots{"app", "100%"}},
        {"\"/opt/Mon Appli/bin/app\" -x", Mots{"/opt/Mon Appli/bin/app", "-x"}},
        // Guillemets : \" \` \$ \\ y sont échappés ; \\\\ dans le fichier
        // (valeur de chaîne) devient \\ avant le découpage.
        {R"(sh -c "echo \\"bonjour\\" \\$HOME")", Mots{"sh", "-c", "echo \"bonjour\" $HOME"}},
        {R"(app "")", Mots{"app", ""}},
        {"app\\sbis", Mots{"app", "bis"}},
        {"  app   -a\t-b  ", Mots{"app", "-a", "-b"}},
        {"%f", Mots{}},
        {"app \"non fermé", std::nullopt},
        {"", Mots{}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.exec);
        EXPECT_EQ(DecouperExec(k.exec), k.mots);
    }
}

TEST(EntreesBureau, GroupeNomEtEntreesCachees) {
    // Name and Exec also appear in the action groups before and after, and must not leak into the
    // entry. The \r\n endings must go as well, or each value would end with a stray \r.
    const auto e = AnalyserEntreeBureau(
        "# commentaire\n"
        "[Desktop Action Nouvelle]\nName=Pas celle-ci\nExec=autre\n"
        "[Desktop Entry]\r\n"
        "Type=Application\r\n"
        "Name=Text Editor\r\n"
        "Name[de]=Texteditor\r\n"
        "Name[fr]=Éditeur de texte\r\n"
        "Icon=org.gnome.TextEditor\r\n"
        "Exec=gnome-text-editor %U\r\n"
        "Path=/tmp\r\n"
        "[Desktop Action Fenetre]\nExec=gnome-text-editor --new-window\n");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Nom, "Éditeur de texte");
    EXPECT_EQ(e->Icone, "org.gnome.TextEditor");
    EXPECT_EQ(e->Commande, Mots{"gnome-text-editor"});
    EXPECT_EQ(e->Repertoire, "/tmp");
    EXPECT_TRUE(e->Montree);

    // The more precise fr_FR wins over fr, and the plain name serves only when there is no French
    // one.
    const auto frFr = AnalyserEntreeBureau(
        "[Desktop Entry]\nType=Application\nName=A\nName[fr]=B\n"
        "Name[fr_FR]=C\nExec=a\n");
    EXPECT_EQ(frFr->Nom, "C");
    EXPECT_EQ(AnalyserEntreeBureau("[Desktop Entry]\nType=Application\nName=A\nExec=a\n")->Nom,
              "A");

    struct Cas {
        const char* texte;
        bool montree;
    };
    // All of these have the right group, so they are analysed and returned, merely marked as not
    // shown. Returning nothing would lose the entry, and a hidden entry is needed later to mask
    // others with the same identifier.
    const Cas cas[] = {
        {"[Desktop Entry]\nType=Application\nName=A\nExec=a\nNoDisplay=true\n", false},
        {"[Desktop Entry]\nType=Application\nName=A\nExec=a\nHidden=true\n", false},
        {"[Desktop Entry]\nType=Application\nName=A\nExec=a\nNoDisplay=false\n", true},
        {"[Desktop Entry]\nType=Link\nName=A\nURL=https://exemple.fr\n", false},
        {"[Desktop Entry]\nType=Application\nName=A\n", false},   // sans commande
        {"[Desktop Entry]\nType=Application\nExec=a\n", false},   // sans nom
        {"[Desktop Entry]\nType=Application\nName=A\nExec=\"a\n", false},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.texte);
        const auto x = AnalyserEntreeBureau(k.texte);
        ASSERT_TRUE(x);
        EXPECT_EQ(x->Montree, k.montree);
    }
    // Without the [Desktop Entry] group there is no entry at all, hence no value.
    EXPECT_FALSE(AnalyserEntreeBureau("[Autre]\nName=A\nExec=a\n"));
    EXPECT_FALSE(AnalyserEntreeBureau(""));
}

TEST(EntreesBureau, DossiersDeLEnvironnement) {
    EXPECT_EQ(DossiersApplications(nullptr, "/home/moi", nullptr),
              (Mots{"/home/moi/.local/share/applications", "/usr/local/share/applications",
                    "/usr/share/applications"}));
    // The first argument replaces the folder under the home directory, and the third replaces both
    // system folders. The trailing slash of /opt/a/ is not doubled, and the empty element between
    // the two colons is skipped.
    EXPECT_EQ(DossiersApplications("/x/donnees", "/home/moi", "/opt/a/:/opt/b::/usr/share"),
              (Mots{"/x/donnees/applications", "/opt/a/applications", "/opt/b/applications",
                    "/usr/share/applications"}));
    // An empty variable counts as an unset one: the result is the same as with null pointers.
    EXPECT_EQ(DossiersApplications("", "/home/moi", ""),
              (Mots{"/home/moi/.local/share/applications", "/usr/local/share/applications",
                    "/usr/share/applications"}));
}

TEST(EntreesBureau, LePremierDossierGagneEtUneEntreeCacheeMasque) {
    const auto entree = [](const char* id, const char* nom, bool montree) {
        TEntreeBureau e;
        e.Id = id;
        e.Nom = nom;
        e.Commande = {"x"};
        e.Montree = montree;
        return e;
    };
    // The list must arrive in folder priority order, as the first entry with a given identifier
    // decides. The hidden cache.desktop therefore removes the visible one after it, and the
    // personal zeta.desktop beats the system one. Sorting by name comes on top: Alpha is given
    // last and comes out first.
    const std::vector<TEntreeBureau> montrees = EntreesMontrees({
        entree("zeta.desktop", "Zêta perso", true),
        entree("cache.desktop", "Caché", false),
        entree("zeta.desktop", "Zêta système", true),
        entree("cache.desktop", "Caché système", true),
        entree("alpha.desktop", "Alpha", true),
    });
    ASSERT_EQ(montrees.size(), 2u);
    EXPECT_EQ(montrees[0].Nom, "Alpha");
    EXPECT_EQ(montrees[1].Nom, "Zêta perso");
}

// The second argument is the index of the first word kept, so 1 skips the program name. Only words
// that are empty or contain a space need quotes here; the apostrophe does not.
TEST(EntreesBureau, ParametresEnLigneDeCommandeDeWindows) {
    EXPECT_EQ(LigneDeMots({"prog", "-a", "deux mots", "", "l'icône"}, 1),
              "-a \"deux mots\" \"\" l'icône");
    EXPECT_EQ(LigneDeMots({"dit \"oui\""}), R"("dit \"oui\"")");
    // The last backslash is doubled because Windows would otherwise read it as escaping the
    // closing quote. The one after C: precedes an ordinary letter and stays single.
    EXPECT_EQ(LigneDeMots({"C:\\a b\\"}), R"("C:\a b\\")");
    EXPECT_EQ(LigneDeMots({"seul"}, 1), "");
}

}   // namespace
