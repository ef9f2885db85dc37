// Ligne de commande : aide, version, erreurs, options de Qt laissées à Qt.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>

#include "app/LigneDeCommande.h"

// POSIX leaves the declaration of this variable to the program; Lancer below copies the
// environment from it.
extern char** environ;

TEST(LigneDeCommande, ActionsEtCodes) {
    struct Cas {
        const char* nom;
        std::vector<std::string> arguments;
        ActionLigne action;
        int code;
    };
    // Arguments are read from left to right and the first one that decides ends the reading, so
    // "--version --inconnue" succeeds where "--inconnue --help" fails with 2. An option of Qt that
    // takes a value uses up the next argument unread: "--inconnue" after "-title" is a title, not
    // an error.
    const std::vector<Cas> cas = {
        {"sans argument : le tableau de bord", {}, ActionLigne::Lancer, 0},
        {"aide", {"--help"}, ActionLigne::Aide, 0},
        {"aide courte", {"-h"}, ActionLigne::Aide, 0},
        {"version", {"--version"}, ActionLigne::Version, 0},
        {"options de Qt, avec leur valeur",
         {"-platform", "offscreen", "--style", "fusion", "-reverse", "-stylesheet=a.qss"},
         ActionLigne::Lancer,
         0},
        {"la valeur d'une option de Qt n'est pas lue",
         {"-title", "--inconnue"},
         ActionLigne::Lancer,
         0},
        {"après des options de Qt", {"-platform", "xcb", "--version"}, ActionLigne::Version, 0},
        {"de gauche à droite : la version d'abord",
         {"--version", "--inconnue"},
         ActionLigne::Version,
         0},
        {"de gauche à droite : l'erreur d'abord", {"--inconnue", "--help"}, ActionLigne::Erreur, 2},
        {"option inconnue", {"--aide"}, ActionLigne::Erreur, 2},
        {"option courte inconnue", {"-x"}, ActionLigne::Erreur, 2},
        {"option de Qt sans sa valeur", {"-platform"}, ActionLigne::Erreur, 2},
        {"argument qui n'est pas une option", {"Moniplex.ini"}, ActionLigne::Erreur, 2},
        {"argument après --", {"--", "--help"}, ActionLigne::Erreur, 2},
    };
    for (const auto& c : cas) {
        const ResultatLigne r = LireLigneDeCommande(c.arguments, "6.4.2");
        EXPECT_EQ(r.Action, c.action) << c.nom;
        EXPECT_EQ(r.Code, c.code) << c.nom;
        // Comparing the two booleans checks both directions: launching must give no text, and any
        // other action must give some.
        EXPECT_EQ(r.Texte.empty(), c.action == ActionLigne::Lancer) << c.nom;
    }
}

TEST(LigneDeCommande, Textes) {
    EXPECT_STREQ(VersionMoniplex(), MONIPLEX_VERSION);   // la version du projet dans CMake
    EXPECT_EQ(LireLigneDeCommande({"--version"}, "6.4.2").Texte,
              std::string("Moniplex ") + MONIPLEX_VERSION +
                  "\nQt 6.4.2\n"
                  "Logiciel libre sous licence GNU GPL, version 3 ou ultérieure "
                  "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                  "Vous êtes libre de le modifier et de le redistribuer. Il n'y a AUCUNE "
                  "GARANTIE,\ndans la mesure de ce que permet la loi.\n");
    EXPECT_EQ(LireLigneDeCommande({"--aide"}, "6.4.2").Texte,
              "moniplex : option inconnue « --aide »\n"
              "Essayez « moniplex --help » pour en savoir plus.\n");
    // The test stops at the first line, since rfind with position 0 compares the beginning of the
    // text.
    EXPECT_EQ(LireLigneDeCommande({"-platform"}, "6.4.2")
                  .Texte.rfind("moniplex : l'option « -platform » demande une valeur\n", 0),
              0u);
    const std::string aide = LireLigneDeCommande({"--help"}, "6.4.2").Texte;
    EXPECT_EQ(aide.rfind("Usage : moniplex [OPTION]...\n", 0), 0u);
    EXPECT_NE(aide.find("--version"), std::string::npos);
    EXPECT_EQ(aide.back(), '\n');
}

#ifdef MPX_MONIPLEX
namespace {
// The code stays at -1 when the pipes or the launch fail. A normal end gives the exit code, and
// death by a signal gives 128 plus its number, as shells do: 15 becomes 143.
struct Issue {
    int code = -1;
    std::string sortie, erreurs;
};

// Lance le vrai programme sans écran : ni DISPLAY, ni Wayland, ni plate-forme Qt.
Issue Lancer(const std::vector<std::string>& arguments) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // rfind(prefix, 0) returns 0 when the variable starts with the prefix, which makes the
        // condition false and drops it. "DISPLAY=:0" is left out, while "HOME=/x" gives npos and
        // is copied.
        if (v.rfind("DISPLAY=", 0) && v.rfind("WAYLAND_DISPLAY=", 0) &&
            v.rfind("QT_QPA_PLATFORM=", 0))
            env.push_back(v);
    }
    std::vector<std::string> args{MPX_MONIPLEX};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // posix_spawn wants arrays of char* ended by a null pointer. These pointers lead into the
    // strings of the vector, which must therefore neither change nor disappear before the launch.
    auto pointeurs = [](std::vector<std::string>& v) {
        std::vector<char*> p;
        for (auto& s : v) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    auto pa = pointeurs(args), pe = pointeurs(env);
    int sortie[2], erreurs[2];
    Issue issue;
    // O_CLOEXEC closes the original descriptors in the child at exec. The copies made by adddup2
    // on 1 and 2 do not carry the flag, so they are what the child writes to.
    if (pipe2(sortie, O_CLOEXEC) || pipe2(erreurs, O_CLOEXEC)) return issue;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sortie[1], 1);
    posix_spawn_file_actions_adddup2(&actions, erreurs[1], 2);
    pid_t pid;
    const int rc = posix_spawn(&pid, MPX_MONIPLEX, &actions, nullptr, pa.data(), pe.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write ends before reading: while it held them, read would
    // never report the end of the output.
    close(sortie[1]);
    close(erreurs[1]);
    if (rc == 0) {
        // Both pipes are watched together. Reading one to its end first could block for ever, with
        // the child stuck writing to the other once that pipe is full.
        pollfd fds[2] = {{sortie[0], POLLIN, 0}, {erreurs[0], POLLIN, 0}};
        std::string* tampons[2] = {&issue.sortie, &issue.erreurs};
        for (int ouverts = 2; ouverts > 0;) {
            if (poll(fds, 2, -1) < 0) break;
            for (int i = 0; i < 2; ++i) {
                // poll ignores a negative descriptor, which is how a finished pipe is put aside.
                // Any event leads to a read, because the closing of the other side may be reported
                // without POLLIN; read then returns 0 and the pipe is counted as closed.
                if (fds[i].fd < 0 || !fds[i].revents) continue;
                char t[4096];
                const ssize_t n = read(fds[i].fd, t, sizeof t);
                if (n > 0) {
                    tampons[i]->append(t, static_cast<std::size_t>(n));
                } else {
                    fds[i].fd = -1;
                    --ouverts;
                }
            }
        }
        int statut = 0;
        // Waiting comes after the reading, when the child can no longer be held up by a full pipe;
        // it also collects the status that becomes the code.
        waitpid(pid, &statut, 0);
        issue.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
    }
    close(sortie[0]);
    close(erreurs[0]);
    return issue;
}
}   // namespace

// Aide, version et erreur répondent avant Qt : sans écran, rien n'échoue.
TEST(LigneDeCommande, LeProgrammeRepondSansEcran) {
    const Issue aide = Lancer({"--help"});
    EXPECT_EQ(aide.code, 0);
    // The expected text is composed with an empty Qt version, so this also requires that the help
    // does not depend on it.
    EXPECT_EQ(aide.sortie, LireLigneDeCommande({"--help"}, "").Texte);
    EXPECT_EQ(aide.erreurs, "");

    const Issue version = Lancer({"--version"});
    EXPECT_EQ(version.code, 0);
    // The comparison stops after "Qt 6." because the rest of the number depends on the installed
    // library.
    EXPECT_EQ(version.sortie.rfind(std::string("Moniplex ") + MONIPLEX_VERSION + "\nQt 6.", 0), 0u)
        << version.sortie;

    const Issue erreur = Lancer({"--aide"});
    EXPECT_EQ(erreur.code, 2);
    EXPECT_EQ(erreur.sortie, "");
    EXPECT_EQ(erreur.erreurs, LireLigneDeCommande({"--aide"}, "").Texte);
}
#endif
