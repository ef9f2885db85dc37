#include "app/SignauxArretQt.h"

#include <fcntl.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

// Tube du gestionnaire de signaux vers la boucle : write() est le seul
// appel sûr dans un gestionnaire.
int tube[2] = {-1, -1};

void Gestionnaire(int) {
    const int sauve = errno;
    const char octet = 1;
    [[maybe_unused]] ssize_t n = write(tube[1], &octet, 1);
    errno = sauve;
}

}   // namespace

TSignauxArret::TSignauxArret(QObject* parent) : QObject(parent) {
    if (tube[0] < 0 && pipe2(tube, O_CLOEXEC | O_NONBLOCK) != 0) tube[0] = tube[1] = -1;
    if (tube[0] >= 0) {
        avis_ = new QSocketNotifier(tube[0], QSocketNotifier::Read, this);
        connect(avis_, &QSocketNotifier::activated, this, [this] {
            char tampon[64];
            while (read(tube[0], tampon, sizeof tampon) > 0) {
            }
            emit ArretDemande();
        });
        struct sigaction action {};
        action.sa_handler = Gestionnaire;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
    }
    // Fin de la session du bureau (XSMP) : la position doit être gardée
    // avant que le serveur graphique ne disparaisse.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { emit ArretDemande(); });
}

TSignauxArret::~TSignauxArret() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}
