#include "plateforme/linux/LanceurLinux.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

extern char** environ;

namespace {

constexpr int CodeLance = 33;

// Messages de l'enfant, dans l'ordre : le pid du programme (intermédiaire),
// le début du chdir, le début de la recherche, l'échec et son code.
enum Etape : int { EtapePid = 1, EtapeRepertoire = 2, EtapeRecherche = 3, EtapeEchec = 4 };

// Attente du verdict de xdg-open quand il montre le journal à la place du
// visualiseur par défaut : il échoue en quelques millisecondes quand rien
// n'ouvre le fichier, et au-delà on le tient pour parti (en mode générique,
// il dure autant que le programme qu'il a ouvert).
constexpr long DelaiVerdictMs = 1000;
struct Rapport {
    int Etape;
    int Valeur;
};

// Tout ce que l'enfant aura à essayer, calculé ici : lui n'alloue rien.
struct Plan {
    std::string Repertoire;               // absolu ; vide : le nôtre
    std::vector<std::string> Candidats;   // le fichier, puis sa souche Windows
    std::vector<char> Executables;        // 1 : retenu seulement s'il est exécutable (PATH)
    std::string Repli;                    // document ouvert si rien n'est trouvé ; vide : aucun
    std::vector<std::string> Ouvreurs;    // xdg-open dans PATH
    std::vector<std::string> Mots;        // les paramètres
    // Vues pour l'enfant.
    std::vector<const char*> cCandidats, cOuvreurs;
    std::vector<char*> Argv;   // Argv[0] posé par l'enfant
};

std::string Minuscules(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Absolu(const std::string& chemin, const std::string& base) {
    return !chemin.empty() && chemin[0] == '/' ? chemin : base + "/" + chemin;
}

std::vector<std::string> DossiersPath() {
    const char* env = std::getenv("PATH");
    const std::string path = (env && *env) ? env : "/usr/local/bin:/usr/bin:/bin";
    std::vector<std::string> dossiers;
    std::size_t debut = 0;
    while (debut <= path.size()) {
        std::size_t fin = path.find(':', debut);
        if (fin == std::string::npos) fin = path.size();
        // Jamais le répertoire courant hérité (entrée vide ou relative).
        if (fin > debut && path[debut] == '/') dossiers.push_back(path.substr(debut, fin - debut));
        debut = fin + 1;
    }
    return dossiers;
}

// Un nom nu se cherche dans PATH, comme execvp, puis dans le répertoire de
// travail donné (un document posé là, comme sous Windows). Un chemin
// relatif se lit depuis le répertoire de travail, sinon depuis le nôtre.
void AjouterRecherche(Plan& p, const std::string& nom, const std::string& base, bool avecRepertoire,
                      const std::vector<std::string>& path) {
    if (nom.find('/') != std::string::npos) {
        p.Candidats.push_back(Absolu(nom, base));
        p.Executables.push_back(0);
        return;
    }
    for (const auto& d : path) {
        p.Candidats.push_back(d + "/" + nom);
        p.Executables.push_back(1);
    }
    if (avecRepertoire) {
        p.Candidats.push_back(base + "/" + nom);
        p.Executables.push_back(0);
    }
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

Plan Preparer(const std::string& fichier, const std::string& dossier,
              const std::string& parametres) {
    Plan p;
    std::string courant = "/";
    char tampon[4096];
    if (getcwd(tampon, sizeof tampon)) courant = tampon;
    if (!dossier.empty()) p.Repertoire = Absolu(dossier, courant);
    const std::string base = dossier.empty() ? courant : p.Repertoire;
    const std::vector<std::string> path = DossiersPath();
    p.Mots = DecouperParametres(parametres);

    AjouterRecherche(p, fichier, base, !dossier.empty(), path);
    if (auto souche = SoucheWindows(fichier))
        AjouterRecherche(p, *souche, base, !dossier.empty(), path);
    // Le visualiseur par défaut du journal, absent : le lecteur de textes du bureau.
    const std::string bas = Minuscules(fichier);
    if ((bas == "notepad.exe" || bas == "notepad") && !p.Mots.empty())
        p.Repli = Absolu(p.Mots[0], base);
    for (const auto& d : path) p.Ouvreurs.push_back(d + "/xdg-open");

    for (const auto& c : p.Candidats) p.cCandidats.push_back(c.c_str());
    for (const auto& o : p.Ouvreurs) p.cOuvreurs.push_back(o.c_str());
    p.Argv.push_back(nullptr);
    for (auto& m : p.Mots) p.Argv.push_back(m.data());
    p.Argv.push_back(nullptr);
    return p;
}

void Rapporter(int tube, int etape, int valeur) {
    Rapport r{etape, valeur};
    (void)!write(tube, &r, sizeof r);
}

// L'intermédiaire attend la fin du programme au plus DelaiVerdictMs et
// rapporte un code de sortie non nul comme un échec. Appels sûrs seulement
// (après fork).
void AttendreVerdict(int tube, pid_t programme) {
    struct timespec debut, maintenant;
    clock_gettime(CLOCK_MONOTONIC, &debut);
    const struct timespec pas = {0, 5 * 1000 * 1000};
    for (;;) {
        int statut = 0;
        const pid_t r = waitpid(programme, &statut, WNOHANG);
        if (r == programme) {
            if (WIFEXITED(statut) && WEXITSTATUS(statut) != 0)
                Rapporter(tube, EtapeEchec, CodeSortieXdgOpen(WEXITSTATUS(statut)));
            else if (WIFSIGNALED(statut))
                Rapporter(tube, EtapeEchec, CodeSortieXdgOpen(128 + WTERMSIG(statut)));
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

[[noreturn]] void Echouer(int tube, int code) {
    Rapporter(tube, EtapeEchec, code);
    _exit(127);
}

bool Retenu(const char* chemin, bool executable, struct stat& s) {
    if (stat(chemin, &s) != 0) return false;
    return !executable || (S_ISREG(s.st_mode) && access(chemin, X_OK) == 0);
}

// L'enfant qui devient le programme : indépendant de nous et de notre
// terminal, avec les dispositions et le masque de signaux d'un programme
// neuf. Issu d'un fork d'un programme à plusieurs fils : rien que des appels
// système sur le plan déjà calculé. Chaque étape qui touche un chemin de
// l'utilisateur est annoncée, pour dire laquelle n'a pas répondu.
[[noreturn]] void Executer(int tube, const Plan& p, int erreurs) {
    if (tube <= 2) {   // 0, 1 ou 2 fermés chez nous : le tube n'y reste pas
        const int t = fcntl(tube, F_DUPFD_CLOEXEC, 3);
        if (t >= 0) tube = t;
    }
    setsid();
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &defaut, nullptr);
    sigset_t vide;
    sigemptyset(&vide);
    sigprocmask(SIG_SETMASK, &vide, nullptr);
    if (erreurs >= 0 && dup2(erreurs, 2) < 0) Echouer(tube, CodeLancementErrno(errno));
    // Rien des nôtres ne passe au programme, ni ne reste tenu par un enfant
    // pris dans le noyau (le verrou d'instance, le tube d'un autre
    // programme) : seuls restent 0, 1, 2 et le tube du rapport.
    if (tube > 3) FermerDescripteurs(3, static_cast<unsigned>(tube) - 1);
    FermerDescripteurs(static_cast<unsigned>(tube) + 1, ~0U);
    if (!p.Repertoire.empty()) {
        Rapporter(tube, EtapeRepertoire, 0);
        if (chdir(p.Repertoire.c_str()) != 0) Echouer(tube, 3);
    }
    Rapporter(tube, EtapeRecherche, 0);
    const char* trouve = nullptr;
    struct stat s {};
    for (std::size_t i = 0; i < p.cCandidats.size() && !trouve; ++i)
        if (Retenu(p.cCandidats[i], p.Executables[i] != 0, s)) trouve = p.cCandidats[i];
    const char* document = nullptr;
    if (!trouve) {
        if (p.Repli.empty()) Echouer(tube, 2);
        document = p.Repli.c_str();
    } else if (S_ISDIR(s.st_mode)) {
        Echouer(tube, 5);   // execve d'un répertoire : EACCES
    } else if (access(trouve, X_OK) != 0) {
        document = trouve;
    }
    if (document) {
        // Document : l'application associée du bureau ; sans xdg-open, pas
        // d'association.
        for (const char* o : p.cOuvreurs) {
            struct stat so {};
            if (!Retenu(o, true, so)) continue;
            char* argv[] = {const_cast<char*>(o), const_cast<char*>(document), nullptr};
            execve(o, argv, environ);
            Echouer(tube, CodeLancementErrno(errno));
        }
        Echouer(tube, 31);
    }
    char** argv = const_cast<char**>(p.Argv.data());
    argv[0] = const_cast<char*>(trouve);
    execve(trouve, argv, environ);
    Echouer(tube, CodeLancementErrno(errno));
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

// Ce que l'enfant a dit avant la fermeture du tube ou la fin du délai.
struct Suivi {
    bool Ferme = false;    // tube fermé : l'enfant a exécuté ou s'est terminé
    int Code = 0;          // code d'échec rapporté ; 0 : aucun
    int Etape = 0;         // dernière étape annoncée
    pid_t Programme = 0;   // rendu par l'intermédiaire
};

Suivi Suivre(int tube, std::chrono::milliseconds delai) {
    Suivi suivi;
    const auto fin = std::chrono::steady_clock::now() + delai;
    char tampon[sizeof(Rapport) * 8];
    std::size_t plein = 0;
    for (;;) {
        const auto reste = std::chrono::ceil<std::chrono::milliseconds>(
            fin - std::chrono::steady_clock::now());
        const int attente = static_cast<int>(std::max<std::int64_t>(reste.count(), 0));
        pollfd p{tube, POLLIN, 0};
        const int r = poll(&p, 1, attente);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            if (r == 0 && attente > 0) continue;
            return suivi;   // délai passé
        }
        ssize_t n = read(tube, tampon + plein, sizeof tampon - plein);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            suivi.Ferme = true;
            return suivi;
        }
        plein += static_cast<std::size_t>(n);
        std::size_t lu = 0;
        for (; plein - lu >= sizeof(Rapport); lu += sizeof(Rapport)) {
            Rapport m;
            std::copy_n(tampon + lu, sizeof m, reinterpret_cast<char*>(&m));
            if (m.Etape == EtapePid) suivi.Programme = m.Valeur;
            else if (m.Etape == EtapeEchec) suivi.Code = m.Valeur;
            else suivi.Etape = m.Etape;
        }
        std::copy(tampon + lu, tampon + plein, tampon);
        plein -= lu;
    }
}

void Attendre(pid_t pid) {
    int statut;
    while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
}

void Fermer(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}   // namespace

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

LanceurLinux::~LanceurLinux() {
    // Rien n'est attendu : un programme surveillé vit sa vie.
    for (Surveille& s : surveilles_) Fermer(s.Erreurs);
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
    Surveille s{0, etiquette, fichier};
    const int code = Lancer(fichier, parametres, repertoire, &s);
    if (code > 32) surveilles_.push_back(std::move(s));
    return code;
}

// Ce que le programme a écrit sur sa sortie d'erreur, sans attendre : le
// début gardé jusqu'à la borne, toutes les lignes non vides comptées. Un
// appel lit au plus deux fois ce que tient le tube : un programme qui écrit
// sans cesse ne retient pas la fenêtre.
void LanceurLinux::Vider(Surveille& s) {
    char tampon[4096];
    for (int lectures = 0; s.Erreurs >= 0 && lectures < 128; ++lectures) {
        ssize_t n = read(s.Erreurs, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) Fermer(s.Erreurs);
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = tampon[i];
            if (c == '\n') {
                if (s.LigneEntamee) ++s.Lignes;
                s.LigneEntamee = false;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                s.LigneEntamee = true;
            }
            if (s.Texte.size() < ErreursGardees) s.Texte += c;
        }
    }
}

std::vector<FinSurveillee> LanceurLinux::ProgrammesTermines() {
    fossoyeur_.Ramasser();
    std::vector<FinSurveillee> fins;
    for (auto it = surveilles_.begin(); it != surveilles_.end();) {
        Vider(*it);   // un tube plein retiendrait le programme
        int statut = 0;
        pid_t r;
        do {
            r = waitpid(it->Pid, &statut, WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {   // tourne encore
            ++it;
            continue;
        }
        Vider(*it);
        Fermer(it->Erreurs);   // un petit-enfant qui le tiendrait n'est pas attendu
        if (it->LigneEntamee) ++it->Lignes;
        // Seules des lignes entières sont rendues.
        std::string& t = it->Texte;
        if (!t.empty() && t.back() != '\n') {
            const std::size_t fin = t.rfind('\n');
            if (t.size() >= ErreursGardees) t.erase(fin == std::string::npos ? 0 : fin + 1);
        }
        // r < 0 : déjà moissonné par un autre, fin inconnue : rien à rendre.
        if (r == it->Pid && (WIFEXITED(statut) || WIFSIGNALED(statut))) {
            FinSurveillee fin{std::move(it->Etiquette), std::move(it->Fichier),
                              WIFEXITED(statut) ? WEXITSTATUS(statut) : 0,
                              WIFSIGNALED(statut) ? WTERMSIG(statut) : 0};
            fin.Erreurs = std::move(t);
            fin.LignesErreurs = it->Lignes;
            fins.push_back(std::move(fin));
        }
        it = surveilles_.erase(it);
    }
    return fins;
}

int LanceurLinux::Lancer(const std::string& fichier, const std::optional<std::string>& parametres,
                         const std::optional<std::string>& repertoire, Surveille* surveille) {
    fossoyeur_.Ramasser();
    const std::string dossier = repertoire.value_or("");
    dernierEchec_ = {fichier, false};
    if (fichier.empty()) return 2;
    Plan plan = Preparer(fichier, dossier, parametres.value_or(""));
    const bool verdict = !surveille && !plan.Repli.empty();

    int tube[2];
    if (pipe2(tube, O_CLOEXEC) != 0) return CodeLancementErrno(errno);
    int erreurs[2] = {-1, -1};
    if (surveille) {
        if (pipe2(erreurs, O_CLOEXEC) != 0) {
            const int e = errno;
            close(tube[0]);
            close(tube[1]);
            return CodeLancementErrno(e);
        }
        // Notre bout seul ne bloque pas ; un tube large retient moins le programme.
        fcntl(erreurs[0], F_SETFL, O_NONBLOCK);
        fcntl(erreurs[0], F_SETPIPE_SZ, 256 * 1024);
    }

    // Signaux bloqués pendant le fork : aucun gestionnaire du programme (ceux
    // de Qt) ne doit courir dans les enfants avant l'exec.
    sigset_t tous, ancien;
    sigfillset(&tous);
    pthread_sigmask(SIG_SETMASK, &tous, &ancien);
    const pid_t enfant = Fourche();
    if (enfant == 0) {
        close(tube[0]);
        if (surveille) {
            close(erreurs[0]);
            Executer(tube[1], plan, erreurs[1]);
        }
        const pid_t programme = Fourche();
        if (programme == 0) Executer(tube[1], plan, -1);
        if (programme < 0) Rapporter(tube[1], EtapeEchec, CodeLancementErrno(errno));
        else Rapporter(tube[1], EtapePid, programme);
        // Le journal montré par xdg-open : son échec se voit, et on le dit.
        if (programme > 0 && verdict) AttendreVerdict(tube[1], programme);
        _exit(0);
    }
    const int erreurFork = errno;
    pthread_sigmask(SIG_SETMASK, &ancien, nullptr);
    close(tube[1]);
    Fermer(erreurs[1]);
    if (enfant < 0) {
        close(tube[0]);
        Fermer(erreurs[0]);
        return CodeLancementErrno(erreurFork);
    }

    const Suivi suivi = Suivre(
        tube[0], verdict ? delai_ + std::chrono::milliseconds(DelaiVerdictMs) : delai_);
    close(tube[0]);
    if (!suivi.Ferme) {
        // Pas de réponse : abandonné. Tué, jamais attendu ; ramassé plus tard.
        if (!surveille && suivi.Programme > 0) kill(suivi.Programme, SIGKILL);
        fossoyeur_.Confier(enfant, true);
        Fermer(erreurs[0]);
        dernierEchec_ = {suivi.Etape == EtapeRepertoire ? dossier : fichier, true};
        return CodeLancementSansReponse;
    }
    // Tube fermé : l'intermédiaire, ou l'enfant qui a échoué, se termine.
    if (!surveille || suivi.Code != 0) Attendre(enfant);
    if (suivi.Code != 0) {
        Fermer(erreurs[0]);
        if (suivi.Code == 3) dernierEchec_.Chemin = dossier;
        return suivi.Code;
    }
    if (surveille) {
        surveille->Pid = enfant;
        surveille->Erreurs = erreurs[0];
    }
    dernierEchec_ = {};
    return CodeLance;
}
