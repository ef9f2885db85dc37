#include "plateforme/linux/LanceurLinux.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

extern char** environ;

namespace {

constexpr int CodeLance = 33;

enum Etape : int { EtapeFork = 1, EtapeRepertoire = 2, EtapeExec = 3, EtapeVerdict = 4 };

// Attente du verdict de xdg-open : il échoue en quelques millisecondes
// quand rien n'ouvre le fichier, et au-delà on le tient pour parti (en mode
// générique, il dure autant que le programme qu'il a ouvert).
constexpr long DelaiVerdictMs = 1000;
struct Rapport {
    int Etape;
    int Erreur;
};

bool EstRepertoire(const std::string& chemin) {
    struct stat s;
    return stat(chemin.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// Fichier présent (quel que soit son genre).
bool Present(const std::string& chemin) {
    struct stat s;
    return stat(chemin.c_str(), &s) == 0;
}

bool Executable(const std::string& chemin) {
    struct stat s;
    return stat(chemin.c_str(), &s) == 0 && S_ISREG(s.st_mode) && access(chemin.c_str(), X_OK) == 0;
}

std::string Minuscules(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Un nom nu se cherche dans PATH, comme execvp, puis dans le répertoire de
// travail donné (un document posé là, comme sous Windows) ; jamais dans le
// répertoire courant hérité. Un chemin relatif se lit depuis le répertoire de
// travail, comme execve après chdir.
std::optional<std::string> Trouver(const std::string& fichier, const std::string& repertoire) {
    if (fichier.find('/') != std::string::npos) {
        std::string chemin = (fichier[0] != '/' && !repertoire.empty()) ? repertoire + "/" + fichier
                                                                        : fichier;
        if (Present(chemin)) return chemin;
        return std::nullopt;
    }
    const char* env = std::getenv("PATH");
    std::string path = (env && *env) ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t debut = 0;
    while (debut <= path.size()) {
        std::size_t fin = path.find(':', debut);
        if (fin == std::string::npos) fin = path.size();
        std::string dossier = path.substr(debut, fin - debut);
        if (!dossier.empty() && dossier[0] == '/') {
            std::string chemin = dossier + "/" + fichier;
            if (Executable(chemin)) return chemin;
        }
        debut = fin + 1;
    }
    if (!repertoire.empty() && Present(repertoire + "/" + fichier))
        return repertoire + "/" + fichier;
    return std::nullopt;
}

// Nom Windows (« lha.exe », « ARJ.EXE ») : la souche en minuscules (« lha »).
std::optional<std::string> SoucheWindows(const std::string& fichier) {
    auto barre = fichier.rfind('/');
    std::string nom = barre == std::string::npos ? fichier : fichier.substr(barre + 1);
    std::string bas = Minuscules(nom);
    for (const char* ext : {".exe", ".com", ".bat"}) {
        std::size_t n = std::char_traits<char>::length(ext);
        if (bas.size() > n && bas.compare(bas.size() - n, n, ext) == 0) {
            std::string prefixe = barre == std::string::npos ? "" : fichier.substr(0, barre + 1);
            return prefixe + bas.substr(0, bas.size() - n);
        }
    }
    return std::nullopt;
}

void Rapporter(int tube, int etape, int erreur) {
    Rapport r{etape, erreur};
    (void)!write(tube, &r, sizeof r);
}

// Petit-enfant : programme indépendant de nous et de notre terminal, avec
// les dispositions et le masque de signaux d'un programme neuf. Seuls des
// appels sûrs en contexte de signal (nous sommes issus d'un fork).
[[noreturn]] void Executer(int tube, const char* chemin, char* const* argv, const char* dossier) {
    setsid();
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &defaut, nullptr);
    sigset_t vide;
    sigemptyset(&vide);
    sigprocmask(SIG_SETMASK, &vide, nullptr);
#ifdef CLOSE_RANGE_CLOEXEC
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);   // pas de fuite de descripteurs
#endif
    if (dossier && chdir(dossier) != 0) {
        Rapporter(tube, EtapeRepertoire, errno);
        _exit(127);
    }
    execve(chemin, argv, environ);
    Rapporter(tube, EtapeExec, errno);
    _exit(127);
}

// Rapport du petit-enfant : rien (tube fermé par l'exec) si le programme est parti.
int LireRapport(int tube) {
    Rapport r{0, 0};
    std::size_t lus = 0;
    while (lus < sizeof r) {
        ssize_t n = read(tube, reinterpret_cast<char*>(&r) + lus, sizeof r - lus);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lus += static_cast<std::size_t>(n);
    }
    if (lus < sizeof r) return CodeLance;
    if (r.Etape == EtapeRepertoire) return 3;
    if (r.Etape == EtapeVerdict) return CodeSortieXdgOpen(r.Erreur);
    return CodeLancementErrno(r.Erreur);
}

// L'intermédiaire attend la fin du petit-enfant au plus DelaiVerdictMs et
// rapporte un code de sortie non nul. Appels sûrs seulement (après fork).
void AttendreVerdict(int tube, pid_t programme) {
    struct timespec debut, maintenant;
    clock_gettime(CLOCK_MONOTONIC, &debut);
    const struct timespec pas = {0, 5 * 1000 * 1000};
    for (;;) {
        int statut = 0;
        const pid_t r = waitpid(programme, &statut, WNOHANG);
        if (r == programme) {
            if (WIFEXITED(statut) && WEXITSTATUS(statut) != 0)
                Rapporter(tube, EtapeVerdict, WEXITSTATUS(statut));
            else if (WIFSIGNALED(statut)) Rapporter(tube, EtapeVerdict, 128 + WTERMSIG(statut));
            return;
        }
        if (r < 0 && errno != EINTR) return;
        clock_gettime(CLOCK_MONOTONIC, &maintenant);
        const long ecoule = (maintenant.tv_sec - debut.tv_sec) * 1000 +
                            (maintenant.tv_nsec - debut.tv_nsec) / 1000000;
        if (ecoule >= DelaiVerdictMs) return;   // parti : init le recueillera
        nanosleep(&pas, nullptr);
    }
}

// Fork sans les gestionnaires atfork quand la libc le permet : l'enfant
// n'appelle ensuite que des fonctions sûres.
pid_t Fourche() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return _Fork();
#else
    return fork();
#endif
}

// Sans `pid` : double fork, l'intermédiaire se termine aussitôt (attendu
// ici), le petit-enfant fait chdir et execve et ne parle que par le tube
// (écrit seulement en cas d'échec ; fermé par l'exec sinon). Avec `pid` :
// un seul fork, l'enfant reste le nôtre pour que sa fin soit connue.
int Demarrer(const std::string& programme, const std::vector<std::string>& arguments,
             const std::string& repertoire, int* pid, bool verdict = false) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* dossier = repertoire.empty() ? nullptr : repertoire.c_str();

    int tube[2];
    if (pipe2(tube, O_CLOEXEC) != 0) return CodeLancementErrno(errno);

    // Signaux bloqués pendant le fork : aucun gestionnaire du programme (ceux
    // de Qt) ne doit courir dans les enfants avant l'exec.
    sigset_t tous, ancien;
    sigfillset(&tous);
    pthread_sigmask(SIG_SETMASK, &tous, &ancien);
    pid_t enfant = pid ? Fourche() : fork();
    if (enfant != 0) pthread_sigmask(SIG_SETMASK, &ancien, nullptr);
    if (enfant < 0) {
        int e = errno;
        close(tube[0]);
        close(tube[1]);
        return CodeLancementErrno(e);
    }
    if (enfant == 0) {
        close(tube[0]);
        if (pid) Executer(tube[1], programme.c_str(), argv.data(), dossier);
        pid_t p = Fourche();
        if (p == 0) Executer(tube[1], programme.c_str(), argv.data(), dossier);
        if (p < 0) Rapporter(tube[1], EtapeFork, errno);
        else if (verdict) AttendreVerdict(tube[1], p);
        _exit(0);
    }
    close(tube[1]);
    int statut;
    if (!pid) {
        while (waitpid(enfant, &statut, 0) < 0 && errno == EINTR) {
        }
    }
    const int code = LireRapport(tube[0]);
    close(tube[0]);
    if (!pid) return code;
    // Un enfant surveillé qui n'a pas pu partir se termine aussitôt.
    if (code <= 32) {
        while (waitpid(enfant, &statut, 0) < 0 && errno == EINTR) {
        }
    } else {
        *pid = enfant;
    }
    return code;
}

// Document : l'application associée du bureau ; sans xdg-open, pas
// d'association. verdict : attendre que xdg-open dise s'il a pu l'ouvrir
// (jamais pour un programme surveillé).
int Ouvrir(const std::string& document, const std::string& repertoire, int* pid,
           bool verdict = false) {
    auto xdg = Trouver("xdg-open", "");
    if (!xdg) return 31;
    std::string absolu = document;
    if (absolu.empty() || absolu[0] != '/') {
        std::string base = repertoire;
        if (base.empty()) {
            char courant[4096];
            if (getcwd(courant, sizeof courant)) base = courant;
        }
        absolu = base + "/" + document;
    }
    return Demarrer(*xdg, {*xdg, absolu}, repertoire, pid, verdict && !pid);
}

}   // namespace

std::vector<std::string> DecouperParametres(const std::string& texte) {
    std::vector<std::string> mots;
    std::string mot;
    bool dansMot = false;
    std::size_t i = 0;
    const std::size_t n = texte.size();
    while (i < n) {
        char c = texte[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (dansMot) mots.push_back(std::move(mot));
            mot.clear();
            dansMot = false;
            ++i;
        } else if (c == '\'') {
            dansMot = true;
            for (++i; i < n && texte[i] != '\''; ++i) mot += texte[i];
            ++i;
        } else if (c == '"') {
            dansMot = true;
            for (++i; i < n && texte[i] != '"'; ++i) {
                if (texte[i] == '\\' && i + 1 < n &&
                    (texte[i + 1] == '"' || texte[i + 1] == '\\' || texte[i + 1] == '$' ||
                     texte[i + 1] == '`'))
                    ++i;
                mot += texte[i];
            }
            ++i;
        } else if (c == '\\') {
            dansMot = true;
            if (i + 1 < n) mot += texte[i + 1];
            i += 2;
        } else {
            dansMot = true;
            mot += c;
            ++i;
        }
    }
    if (dansMot) mots.push_back(std::move(mot));
    return mots;
}

int CodeSortieXdgOpen(int code) {
    switch (code) {
    case 2: return 2;    // fichier absent
    case 3: return 31;   // aucun programme pour ce genre de fichier
    default: return 1;   // « Impossible de lancer ce programme. »
    }
}

int CodeLancementErrno(int erreur) {
    switch (erreur) {
    case ENOENT:
    case ENAMETOOLONG:
    case ELOOP: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return 5;
    case ENOMEM:
    case E2BIG:
    case EAGAIN: return 8;
    case ENOEXEC:
    case ELIBBAD: return 11;
    default: return 1;   // « Impossible de lancer ce programme. »
    }
}

int LanceurLinux::ShellExecute(const std::string& fichier,
                               const std::optional<std::string>& parametres,
                               const std::optional<std::string>& repertoire, ModeFenetre) {
    return Lancer(fichier, parametres, repertoire, nullptr);
}

int LanceurLinux::LancerSurveille(const std::string& fichier,
                                  const std::optional<std::string>& parametres,
                                  const std::optional<std::string>& repertoire, ModeFenetre,
                                  const std::string& etiquette) {
    int pid = 0;
    const int code = Lancer(fichier, parametres, repertoire, &pid);
    if (code > 32) surveilles_.push_back({pid, etiquette, fichier});
    return code;
}

std::vector<FinSurveillee> LanceurLinux::ProgrammesTermines() {
    std::vector<FinSurveillee> fins;
    for (auto it = surveilles_.begin(); it != surveilles_.end();) {
        int statut = 0;
        pid_t r;
        do {
            r = waitpid(it->Pid, &statut, WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {   // tourne encore
            ++it;
            continue;
        }
        // r < 0 : déjà moissonné par un autre, fin inconnue : rien à rendre.
        if (r == it->Pid && (WIFEXITED(statut) || WIFSIGNALED(statut)))
            fins.push_back({std::move(it->Etiquette), std::move(it->Fichier),
                            WIFEXITED(statut) ? WEXITSTATUS(statut) : 0,
                            WIFSIGNALED(statut) ? WTERMSIG(statut) : 0});
        it = surveilles_.erase(it);
    }
    return fins;
}

int LanceurLinux::Lancer(const std::string& fichier, const std::optional<std::string>& parametres,
                         const std::optional<std::string>& repertoire, int* pid) {
    if (fichier.empty()) return 2;
    std::string dossier = repertoire.value_or("");
    if (!dossier.empty() && !EstRepertoire(dossier)) return 3;
    std::vector<std::string> mots = DecouperParametres(parametres.value_or(""));

    std::optional<std::string> chemin = Trouver(fichier, dossier);
    if (!chemin) {
        if (auto souche = SoucheWindows(fichier)) chemin = Trouver(*souche, dossier);
    }
    if (!chemin) {
        // Le visualiseur par défaut du journal : le lecteur de textes du bureau.
        std::string bas = Minuscules(fichier);
        // Son échec se voit : le journal ne s'affiche pas, et on le dit.
        if ((bas == "notepad.exe" || bas == "notepad") && !mots.empty())
            return Ouvrir(mots[0], dossier, pid, true);
        return 2;
    }
    if (EstRepertoire(*chemin)) return 5;   // execve d'un répertoire : EACCES
    if (access(chemin->c_str(), X_OK) != 0) return Ouvrir(*chemin, dossier, pid);

    std::vector<std::string> arguments;
    arguments.reserve(mots.size() + 1);
    arguments.push_back(*chemin);
    for (auto& m : mots) arguments.push_back(std::move(m));
    return Demarrer(*chemin, arguments, dossier, pid);
}
