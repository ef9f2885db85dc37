// Épreuve du copieur des sauvegardes (le vrai programme moniplex-copie).
//   mpx-epreuve-copieur <moniplex-copie> <dossier> [fois]
// - Courses : pendant chaque copie, un fil échange sans arrêt (renameat2,
//   RENAME_EXCHANGE) un fichier de la source avec un lien vers le dehors,
//   un répertoire ou un tube, et un répertoire avec un lien ; `fois` copies
//   pour chaque sorte (1000 par défaut).
// - Disque plein (un tmpfs de 64 Kio), destination en lecture seule (un
//   tmpfs remonté en lecture seule), arbre de 1000 niveaux.
// Chaque fois : rien n'est écrit hors de la destination, la source et le
// dehors restent tels quels, aucun provisoire ne reste, rien du dehors
// n'est copié, chaque échec est dit en français, jamais d'attente sans fin
// (10 s au plus par copie). Une ligne de bilan ; code 1 au moindre écart.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
// Contents of both files placed outside the source. A destination file holding exactly this text
// shows that the copier followed a link out of the tree.
const std::string Secret = "SECRET-DU-DEHORS";
std::string copieur;
// Shared by all the checks and read once by main, where any value above 0 turns into exit code 1.
int ecarts = 0;

// Printing stops after 20 lines, but counting goes on, so a fault repeated over thousands of
// copies stays readable and the final total is still exact.
void Ecart(const std::string& quoi) {
    if (ecarts < 20) std::printf("  ÉCART : %s\n", quoi.c_str());
    ++ecarts;
}

void Ecrire(const std::string& chemin, const std::string& contenu) {
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << contenu;
}

std::string Lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// Chemin relatif -> sorte et contenu (lien : sa cible), sans suivre de lien.
using Cliche = std::map<std::string, std::string>;
// Takes a comparable picture of a tree: two maps are equal when paths, kinds, file bytes and link
// targets agree. Modes and times are not recorded. An absent root gives the same empty map as an
// empty directory.
Cliche Photo(const std::string& racine) {
    Cliche c;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(racine, ec))) return c;
    for (auto it = fs::recursive_directory_iterator(racine, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(racine).string();
        // The kind is taken from the entry itself, before anything is opened: Lire would follow a
        // link, and would block on a pipe that has no writer. Such a pipe ends up as "autre".
        const auto s = it->symlink_status(ec);
        if (fs::is_symlink(s)) c[rel] = "l:" + fs::read_symlink(it->path(), ec).string();
        else if (fs::is_directory(s)) c[rel] = "d";
        else if (fs::is_regular_file(s)) c[rel] = "f:" + Lire(it->path().string());
        else c[rel] = "autre";
    }
    return c;
}

struct Issue {
    int Code = -1;   // -1 : tué après 10 s
    std::string Erreurs;
};

// Runs the copier once as a child process, collects its stderr through a pipe and returns its exit
// code. A guard thread bounds the wait, so a stuck copier cannot hang the caller.
Issue Copier(const std::string& source, const std::string& destination,
             const char* attributs = "33") {
    int tube[2];
    // Close-on-exec keeps the two pipe ends out of the copier. The duplicate made on descriptor 2
    // does not inherit that flag, so stderr stays connected to the pipe.
    if (::pipe2(tube, O_CLOEXEC) != 0) return {};
    // During a race the swapping thread is alive at this point. Only the forking thread exists in
    // the child, and a lock held by another would stay locked there, so the child just redirects,
    // executes or exits. A failed exec gives 127, which Verifier reports as an unexpected code.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(tube[1], 2);
        ::execl(copieur.c_str(), copieur.c_str(), source.c_str(), destination.c_str(), attributs,
                "1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(tube[1]);
    Issue r;
    std::atomic<bool> fini{false};
    // 1000 sleeps of 10 ms make the 10 s limit. Sleeping in short steps lets the guard notice fini
    // quickly, so the join after a fast copy costs about 10 ms at most.
    std::thread garde([&] {
        for (int i = 0; i < 1000 && !fini; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fini) ::kill(pid, SIGKILL);
    });
    char t[4096];
    // The pipe is drained before waitpid: a child with more messages than the pipe can hold would
    // otherwise block in write while the parent waits for it to end. The read reaches end of file
    // because the parent has closed its own write end.
    for (ssize_t n; (n = ::read(tube[0], t, sizeof t)) > 0;)
        r.Erreurs.append(t, static_cast<std::size_t>(n));
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    fini = true;
    garde.join();
    // A child ended by a signal, such as the guard's SIGKILL, has no exit status and is given -1.
    r.Code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    return r;
}

// Chaque ligne d'erreur est l'un des textes français du copieur.
bool EnFrancais(const std::string& erreurs) {
    // Empty output passes, since there is no line to reject. One line matching neither form is
    // enough to fail the whole text.
    std::istringstream flux(erreurs);
    for (std::string l; std::getline(flux, l);) {
        const bool echec = l.starts_with("Échec : « ") && l.find(" » : ") != std::string::npos;
        const bool bilan = l.ends_with(" fichier(s) non sauvegardé(s).");
        if (!echec && !bilan) return false;
    }
    return true;
}

// La destination : seulement des fichiers et des répertoires, sans
// provisoire, sans rien du dehors.
void VerifierDestination(const Cliche& dest, const std::string& ou) {
    for (const auto& [rel, quoi] : dest) {
        // Photo writes links as "l:" plus their target and pipes as "autre", so both are caught
        // here.
        if (quoi != "d" && !quoi.starts_with("f:"))
            Ecart(ou + " : « " + rel + " » n'est ni fichier ni répertoire");
        if (rel.find(".moniplex-") != std::string::npos)
            Ecart(ou + " : provisoire restant « " + rel + " »");
        if (quoi == "f:" + Secret)
            Ecart(ou + " : le secret du dehors a été copié dans « " + rel + " »");
    }
}

// Codes 0 and 1 are both accepted, since a copy under race may fail as long as it says so. Callers
// that need one precise result test it themselves afterwards.
void Verifier(const Issue& i, const std::string& ou) {
    if (i.Code == -1) Ecart(ou + " : copie bloquée, tuée après 10 s");
    else if (i.Code != 0 && i.Code != 1) Ecart(ou + " : code de sortie " + std::to_string(i.Code));
    if (!EnFrancais(i.Erreurs)) Ecart(ou + " : message inattendu : " + i.Erreurs.substr(0, 200));
}

// --- Supports montés pour l'épreuve, toujours démontés.
struct Montage {
    std::string point;
    bool monte = false;
    Montage(const std::string& p, const char* options) : point(p) {
        fs::create_directories(p);
        // A refused mount is not an error here: the directory exists anyway and can be used as it
        // is. Callers that depend on the tmpfs limits must test monte first.
        monte = ::mount("tmpfs", p.c_str(), "tmpfs", 0, options) == 0;
    }
    ~Montage() {
        // MNT_DETACH removes the mount point at once even if something in it is still open, where
        // a plain unmount would fail as busy.
        if (monte) ::umount2(point.c_str(), MNT_DETACH);
    }
};

// --- Courses.
enum class Sorte { Lien, Repertoire, Tube };

// Returns the number of copies that ended with -1 and adds those that ended with 1 to echecsDits.
// The tree under dossier is erased and rebuilt first, so nothing carries over from an earlier run.
int Course(const std::string& dossier, Sorte sorte, int fois, int& echecsDits) {
    const std::string source = dossier + "/source", dehors = dossier + "/dehors";
    fs::remove_all(dossier);
    fs::create_directories(source + "/rep/sous");
    fs::create_directories(dehors + "/rep");
    Ecrire(dehors + "/secret", Secret);
    Ecrire(dehors + "/rep/secret", Secret);
    // Sizes grow by 500 bytes: f0 is empty, f1 holds 500 times 'b', and f19 holds 9500 times 't'.
    for (int k = 0; k < 20; ++k)
        Ecrire(source + "/f" + std::to_string(k), std::string(k * 500, 'a' + k % 26));
    Ecrire(source + "/cible", "le fichier original");
    Ecrire(source + "/rep/sous/g", "dans le sous-répertoire");
    // Les remplaçants, cachés (les attributs 33 ne copient pas les cachés).
    switch (sorte) {
    case Sorte::Lien: ::symlink((dehors + "/secret").c_str(), (source + "/.autre").c_str()); break;
    case Sorte::Repertoire:
        fs::create_directories(source + "/.autre");
        Ecrire(source + "/.autre/dedans", "dedans");
        break;
    case Sorte::Tube: ::mkfifo((source + "/.autre").c_str(), 0644); break;
    }
    ::symlink((dehors + "/rep").c_str(), (source + "/.autre-rep").c_str());
    // Taken before the first swap; every later comparison refers to these two pictures, so they
    // must not be refreshed inside the loop.
    const Cliche sourceAvant = Photo(source), dehorsAvant = Photo(dehors);

    // The swaps name their entries relative to this descriptor, which stays valid for all the
    // copies and is closed after the loop.
    const int s = ::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int bloquees = 0;
    for (int i = 0; i < fois; ++i) {
        // Four names are used in turn and each is emptied before use, so at most four copied trees
        // take up space at once, however large fois is.
        const std::string destination = dossier + "/destination-" + std::to_string(i % 4);
        fs::remove_all(destination);
        std::atomic<bool> arret{false};
        std::atomic<long> echanges{0};
        std::thread coureur([&] {
            while (!arret) {
                ::renameat2(s, "cible", s, ".autre", RENAME_EXCHANGE);
                ::renameat2(s, "rep", s, ".autre-rep", RENAME_EXCHANGE);
                // Counted once both pairs have been swapped, so a single parity describes both.
                // After 3 rounds each pair is reversed and one more swap restores it; after 4 they
                // are already in place.
                ++echanges;
                // Laisse passer le copieur entre deux échanges : les deux
                // fils se disputent sinon le verrou du répertoire.
                std::this_thread::yield();
            }
        });
        const Issue issue = Copier(source + "/", destination + "/");
        // The flag is tested only between rounds, so the thread finishes the pair in hand. The
        // join must come before the parity test and the pictures, which need a source that no
        // longer moves.
        arret = true;
        coureur.join();
        // Remis en place : la source doit être celle d'avant, octet pour octet.
        if (echanges % 2) {
            ::renameat2(s, "cible", s, ".autre", RENAME_EXCHANGE);
            ::renameat2(s, "rep", s, ".autre-rep", RENAME_EXCHANGE);
        }
        const std::string ou = "course " + std::to_string(i);
        Verifier(issue, ou);
        if (issue.Code == -1) ++bloquees;
        if (issue.Code == 1) ++echecsDits;
        VerifierDestination(Photo(destination), ou);
        if (Photo(source) != sourceAvant) Ecart(ou + " : la source a changé");
        if (Photo(dehors) != dehorsAvant) Ecart(ou + " : le dehors a changé");
    }
    ::close(s);
    return bloquees;
}

void DisquePlein(const std::string& dossier, std::string& bilan) {
    const std::string source = dossier + "/source";
    fs::create_directories(source);
    // 1 MiB against a 64 KiB support: this file cannot fit, whatever the order in which the files
    // are copied.
    Ecrire(source + "/gros", std::string(1 << 20, 'g'));
    for (int k = 0; k < 5; ++k) Ecrire(source + "/petit" + std::to_string(k), "petit");
    Montage plein(dossier + "/plein", "size=64k");
    if (!plein.monte) {
        bilan += "disque plein sauté (montage refusé), ";
        return;
    }
    const Cliche avant = Photo(source);
    const Issue i = Copier(source + "/", plein.point + "/");
    Verifier(i, "disque plein");
    if (i.Code != 1 || i.Erreurs.find("« gros » : écriture (disque plein)") == std::string::npos)
        Ecart("disque plein : échec non signalé : " + i.Erreurs.substr(0, 200));
    const Cliche dest = Photo(plein.point);
    VerifierDestination(dest, "disque plein");
    // The failed file must be missing altogether, not merely shorter than its source.
    if (dest.count("gros")) Ecart("disque plein : fichier partiel laissé");
    if (Photo(source) != avant) Ecart("disque plein : la source a changé");
    bilan += "disque plein signalé, ";
}

void LectureSeule(const std::string& dossier, std::string& bilan) {
    const std::string source = dossier + "/source";
    fs::create_directories(source + "/rep");
    Ecrire(source + "/a", "a");
    Ecrire(source + "/rep/b", "b");
    // Mounted writable, then remounted read-only. If the remount is refused, the test is skipped
    // and the destructor still unmounts the tmpfs.
    Montage ro(dossier + "/ro", "size=1m");
    if (!ro.monte ||
        ::mount(nullptr, ro.point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        bilan += "lecture seule sautée (montage refusé), ";
        return;
    }
    const Issue i = Copier(source + "/", ro.point + "/dest/");
    Verifier(i, "lecture seule");
    if (i.Code != 1 || i.Erreurs.find("support en lecture seule") == std::string::npos)
        Ecart("lecture seule : échec non signalé : " + i.Erreurs.substr(0, 200));
    // An empty picture also proves that the "dest" directory was not created.
    if (!Photo(ro.point).empty()) Ecart("lecture seule : quelque chose a été écrit");
    bilan += "lecture seule signalée, ";
}

void Profond(const std::string& dossier, std::string& bilan) {
    constexpr int Niveaux = 1000;
    const std::string source = dossier + "/source", destination = dossier + "/destination";
    fs::create_directories(source);
    int fd = ::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Built one level at a time from a descriptor: 1000 times "/niveau" makes 7000 bytes, beyond
    // the 4096 that Linux accepts for one path. Each parent is closed once its child is open, so
    // descriptors do not pile up.
    for (int k = 0; k < Niveaux; ++k) {
        ::mkdirat(fd, "niveau", 0755);
        const int sous = ::openat(fd, "niveau", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = sous;
    }
    const int f = ::openat(fd, "fond", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    [[maybe_unused]] ssize_t n = ::write(f, "fond", 4);
    ::close(f);
    ::close(fd);
    const auto t0 = std::chrono::steady_clock::now();
    const Issue i = Copier(source + "/", destination + "/");
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    Verifier(i, "1000 niveaux");
    if (i.Code != 0)
        Ecart("1000 niveaux : code " + std::to_string(i.Code) + " " + i.Erreurs.substr(0, 200));
    // Le fichier du fond, rejoint niveau par niveau.
    fd = ::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A missing level, or a link in its place, makes fd negative and ends the descent; the check
    // below then reports the deep file as not copied.
    for (int k = 0; k < Niveaux && fd >= 0; ++k) {
        const int sous = ::openat(fd, "niveau", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = sous;
    }
    char t[8] = {};
    const int fond = fd >= 0 ? ::openat(fd, "fond", O_RDONLY | O_CLOEXEC) : -1;
    // Up to 8 bytes are requested although 4 are expected, so a longer file is refused as well.
    if (fond < 0 || ::read(fond, t, sizeof t) != 4 || std::memcmp(t, "fond", 4) != 0)
        Ecart("1000 niveaux : le fichier du fond n'est pas copié");
    if (fond >= 0) ::close(fond);
    if (fd >= 0) ::close(fd);
    char ligne[64];
    std::snprintf(ligne, sizeof ligne, "1000 niveaux copiés en %.0f ms", ms);
    bilan += ligne;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Usage : mpx-epreuve-copieur <moniplex-copie> <dossier> [fois]\n");
        return 2;
    }
    copieur = argv[1];
    const std::string dossier = argv[2];
    const int fois = argc > 3 ? std::atoi(argv[3]) : 1000;
    const auto t0 = std::chrono::steady_clock::now();
    int dits = 0, bloquees = 0;
    {
        // En mémoire quand c'est permis : chaque copie synchronise ses
        // fichiers, ce qui coûte sur un disque sans rien éprouver de plus.
        Montage vite(dossier + "/courses", "size=64m");
        bloquees += Course(vite.point + "/lien", Sorte::Lien, fois, dits);
        bloquees += Course(vite.point + "/repertoire", Sorte::Repertoire, fois, dits);
        bloquees += Course(vite.point + "/tube", Sorte::Tube, fois, dits);
    }
    // The next three calls each append their fragment in this order: the first two end with a
    // comma and Profond closes the list.
    std::string bilan;
    DisquePlein(dossier + "/plein", bilan);
    LectureSeule(dossier + "/ro", bilan);
    Profond(dossier + "/profond", bilan);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf(
        "Épreuve du copieur : %d copies sous course (lien, répertoire, tube), %d échecs dits en "
        "français, %d blocage(s) ; %s ; %d écart(s) en %.0f s — %s\n",
        3 * fois, dits, bloquees, bilan.c_str(), ecarts, s, ecarts == 0 ? "réussie" : "ÉCHEC");
    return ecarts == 0 ? 0 : 1;
}
