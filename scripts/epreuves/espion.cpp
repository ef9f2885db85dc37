// L'espion des épreuves, chargé dans le vrai programme par LD_PRELOAD
// (MPX_ESPION=<préfixe>) : il compte du dehors, sans rien changer au
// programme.
//
// - Un rafraîchissement est une lecture de /proc/meminfo (le programme en
//   garde le descripteur et le relit par pread à chaque rafraîchissement).
// - Une fenêtre modale est une boucle d'événements imbriquée dans celle du
//   programme (QEventLoop::exec sur le fil qui la fait tourner déjà :
//   dialogues, boîtes, fenêtres de message).
// - Chaque texte posé dans une étiquette (QLabel::setText) est noté.
//
// <préfixe>.compteurs : huit entiers de 64 bits, lus par `od -t u8` :
//   0 rafraîchissements          1 plus long écart entre deux (µs)
//   2 remise à zéro de l'écart demandée (le script y écrit 1)
//   3 modales ouvertes en ce moment   4 modales refermées
//   5 modales refermées sans rafraîchissement alors qu'elles ont duré plus
//     de 100 ms                  6 rafraîchissements sous une modale
//   7 instant du dernier rafraîchissement (µs, horloge monotone)
// <préfixe>.textes : une ligne par texte posé, « ms nom-d'objet texte »
//   (ms depuis 1970, comparables à date +%s%N).
#include <QEventLoop>
#include <QLabel>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

std::atomic<std::uint64_t>* compteurs = nullptr;
int journal = -1;
std::atomic<int> descripteurMeminfo{-1};
thread_local int profondeurModale = 0;

std::uint64_t MaintenantUs(clockid_t horloge = CLOCK_MONOTONIC) {
    timespec t{};
    clock_gettime(horloge, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000u +
           static_cast<std::uint64_t>(t.tv_nsec) / 1000u;
}

__attribute__((constructor)) void Ouvrir() {
    const char* prefixe = std::getenv("MPX_ESPION");
    if (!prefixe || !*prefixe) return;
    // Les enfants (sondes, tâches lancées) ne comptent pas : seul le
    // programme nommé moniplex est suivi.
    if (std::strcmp(program_invocation_short_name, "moniplex") != 0) return;
    const std::string base = prefixe;
    int fd = ::open((base + ".compteurs").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::ftruncate(fd, 4096) == 0) {
        void* p = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) compteurs = static_cast<std::atomic<std::uint64_t>*>(p);
    }
    ::close(fd);
    journal = ::open((base + ".textes").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void Rafraichissement() {
    if (!compteurs) return;
    const std::uint64_t t = MaintenantUs();
    const std::uint64_t avant = compteurs[7].exchange(t);
    compteurs[0].fetch_add(1);
    if (profondeurModale > 1) compteurs[6].fetch_add(1);
    if (compteurs[2].exchange(0) != 0) {
        compteurs[1].store(0);
    } else if (avant != 0 && t - avant > compteurs[1].load()) {
        compteurs[1].store(t - avant);
    }
}

template <typename F>
F Suivante(const char* nom) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nom));
}

void NoterOuverture(const char* chemin, int fd) {
    if (compteurs && fd >= 0 && chemin && std::strcmp(chemin, "/proc/meminfo") == 0)
        descripteurMeminfo.store(fd);
}

}   // namespace

extern "C" {

int open(const char* chemin, int drapeaux, ...) {
    static auto suivante = Suivante<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if (drapeaux & (O_CREAT | O_TMPFILE)) {
        va_list a;
        va_start(a, drapeaux);
        mode = va_arg(a, mode_t);
        va_end(a);
    }
    const int fd = suivante(chemin, drapeaux, mode);
    NoterOuverture(chemin, fd);
    return fd;
}

int open64(const char* chemin, int drapeaux, ...) {
    static auto suivante = Suivante<int (*)(const char*, int, ...)>("open64");
    mode_t mode = 0;
    if (drapeaux & (O_CREAT | O_TMPFILE)) {
        va_list a;
        va_start(a, drapeaux);
        mode = va_arg(a, mode_t);
        va_end(a);
    }
    const int fd = suivante(chemin, drapeaux, mode);
    NoterOuverture(chemin, fd);
    return fd;
}

ssize_t pread(int fd, void* tampon, size_t n, off_t decalage) {
    static auto suivante = Suivante<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    if (fd >= 0 && fd == descripteurMeminfo.load()) Rafraichissement();
    return suivante(fd, tampon, n, decalage);
}

ssize_t pread64(int fd, void* tampon, size_t n, off_t decalage) {
    static auto suivante = Suivante<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    if (fd >= 0 && fd == descripteurMeminfo.load()) Rafraichissement();
    return suivante(fd, tampon, n, decalage);
}

int close(int fd) {
    static auto suivante = Suivante<int (*)(int)>("close");
    int attendu = fd;
    descripteurMeminfo.compare_exchange_strong(attendu, -1);
    return suivante(fd);
}

}   // extern "C"

// Boucle imbriquée : une fenêtre modale ouverte pendant qu'elle tourne.
int QEventLoop::exec(QEventLoop::ProcessEventsFlags drapeaux) {
    using Fn = int (*)(QEventLoop*, QEventLoop::ProcessEventsFlags);
    static auto suivante = Suivante<Fn>("_ZN10QEventLoop4execE6QFlagsINS_17ProcessEventsFlagEE");
    // La première boucle d'un fil est la sienne (celle du programme, ou
    // d'un fil de Qt) : seules les suivantes sont des fenêtres modales.
    const bool modale = compteurs && profondeurModale > 0;
    const std::uint64_t debut = MaintenantUs();
    const std::uint64_t avantDebut = modale ? compteurs[6].load() : 0;
    if (modale) compteurs[3].fetch_add(1);
    ++profondeurModale;
    const int r = suivante(this, drapeaux);
    --profondeurModale;
    if (modale) {
        compteurs[3].fetch_sub(1);
        compteurs[4].fetch_add(1);
        if (MaintenantUs() - debut > 100000 && compteurs[6].load() == avantDebut)
            compteurs[5].fetch_add(1);
    }
    return r;
}

void QLabel::setText(const QString& texte) {
    using Fn = void (*)(QLabel*, const QString&);
    static auto suivante = Suivante<Fn>("_ZN6QLabel7setTextERK7QString");
    if (journal >= 0) {
        const std::string ligne = std::to_string(MaintenantUs(CLOCK_REALTIME) / 1000) + " " +
                                  objectName().toStdString() + " " +
                                  QString(texte).replace('\n', ' ').toStdString() + "\n";
        [[maybe_unused]] ssize_t n = ::write(journal, ligne.data(), ligne.size());
    }
    suivante(this, texte);
}
