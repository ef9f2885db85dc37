/*
 * Carries a log-out or reboot request to the desktop over D-Bus and hands one result to the
 * caller's callback. ExitWindows records the request, arms a guard timer and starts a detached
 * thread, which asks a known session manager on the session bus first and turns to logind when
 * there is nobody there to ask. Each bus is probed through a plain socket before Qt connects to
 * it, so that an absent or silent bus is recognised early. The result is queued back to the
 * application's thread, where it and the timer compete for the same callback, and the first to
 * arrive empties it.
 */
#include "plateforme/linux/SessionLinuxQt.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include <QMetaObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace {

using Horloge = std::chrono::steady_clock;

QString Texte(const char* s) { return QString::fromUtf8(s); }

// ---------------------------------------------------------------------------
// Première question à un bus, hors du module D-Bus de Qt : se connecter et
// demander les mécanismes d'authentification ; un bus vivant répond d'une
// ligne. Rien n'attend au-delà de l'échéance.

enum class Sondage { Repond, Absent, Muet, Erreur };

// Issue starts as Erreur, so an early return that sets nothing but Raison is already a failure.
struct ResultatSondage {
    Sondage Issue = Sondage::Erreur;
    QString Adresse;   // l'entrée qui a répondu, à confier à Qt
    QString Raison;
};

// Valeur d'une adresse D-Bus : les octets hors de l'ensemble sûr s'écrivent %xx.
QByteArray Desechapper(const QString& valeur) {
    // Turns "%2F" back into "/", for example. It is applied to one value at a time, after the
    // entry has been cut at its commas.
    return QByteArray::fromPercentEncoding(valeur.toUtf8());
}

// Milliseconds left, as an int that poll accepts. A past deadline gives 0 rather than a negative
// number, which poll would take as "wait for ever". The upper bound keeps the cast in range, and
// less than 1 ms left is truncated to 0.
int MsRestantes(Horloge::time_point echeance) {
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(echeance - Horloge::now()).count();
    return reste > 0 ? static_cast<int>(std::min<long long>(reste, 1 << 30)) : 0;
}

// Attend l'événement sur le descripteur jusqu'à l'échéance ; faux au-delà.
bool Attendre(int fd, short evenement, Horloge::time_point echeance) {
    // The remaining time is computed again on each turn, so a signal that interrupts poll does not
    // restart the full delay.
    for (;;) {
        const int ms = MsRestantes(echeance);
        // Past the deadline the descriptor is not even polled: data that is already waiting still
        // counts as too late.
        if (ms == 0) return false;
        pollfd p{fd, evenement, 0};
        const int n = ::poll(&p, 1, ms);
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return true;   // l'erreur se lira à l'appel suivant
    }
}

// The two first codes are the ones Questionner classes as Absent: no socket at that path, or a
// socket without a listener.
QString RaisonErrno(int e) {
    switch (e) {
    case ENOENT:
    case ECONNREFUSED: return Texte("personne n'y écoute");
    case EACCES:
    case EPERM: return Texte("accès refusé");
    default: return Texte("connexion impossible (erreur %1)").arg(e);
    }
}

// Questionne une adresse déjà résolue. Absent : personne n'écoute là.
ResultatSondage Questionner(const sockaddr* a, socklen_t longueur, int famille,
                            Horloge::time_point echeance, int delaiMs) {
    // The socket is non-blocking, so connect, send and recv return at once and the waiting happens
    // in Attendre, under the caller's deadline.
    ResultatSondage r;
    const int fd = ::socket(famille, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        r.Raison = RaisonErrno(errno);
        return r;
    }
    // Closes the socket on each of the many returns below.
    struct Fermer {
        int fd;
        ~Fermer() { ::close(fd); }
    } fermer{fd};
    // delaiMs serves only this text (1500 reads as "1.5 s"); the real limit is echeance.
    const QString muet = Texte("le bus ne répond pas (plus de %1 s)").arg(delaiMs / 1000.0);
    if (::connect(fd, a, longueur) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN) {
            const int e = errno;
            r.Issue = (e == ENOENT || e == ECONNREFUSED) ? Sondage::Absent : Sondage::Erreur;
            r.Raison = RaisonErrno(e);
            return r;
        }
        if (!Attendre(fd, POLLOUT, echeance)) {
            r.Issue = Sondage::Muet;
            r.Raison = muet;
            return r;
        }
        // A writable socket says that the attempt has ended, not that it succeeded; SO_ERROR holds
        // the outcome and is sorted like an immediate failure above.
        int e = 0;
        socklen_t l = sizeof e;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &l);
        if (e != 0) {
            r.Issue = (e == ENOENT || e == ECONNREFUSED) ? Sondage::Absent : Sondage::Erreur;
            r.Raison = RaisonErrno(e);
            return r;
        }
    }
    // The D-Bus handshake opens with a zero byte, then AUTH without a mechanism, to which a server
    // replies with the list it accepts. The literal holds 8 bytes with its own terminator, hence
    // the "- 1" below: 7 bytes are sent.
    static const char question[] = "\0AUTH\r\n";
    // MSG_NOSIGNAL turns a closed peer into an error code; otherwise SIGPIPE would end the process
    // by default. A partial send is treated as a failure too.
    if (::send(fd, question, sizeof question - 1, MSG_NOSIGNAL) != sizeof question - 1) {
        r.Raison = Texte("le bus a fermé la connexion");
        return r;
    }
    char tampon[256];
    for (;;) {
        if (!Attendre(fd, POLLIN, echeance)) {
            r.Issue = Sondage::Muet;
            r.Raison = muet;
            return r;
        }
        const ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
        // The content is not examined: one byte is enough to show that somebody is serving this
        // socket.
        if (n > 0) {
            r.Issue = Sondage::Repond;
            return r;
        }
        // Zero is an orderly close by the peer. EINTR and EAGAIN go back to Attendre, so the
        // retries remain bounded by the deadline.
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            r.Raison = Texte("le bus a fermé la connexion");
            return r;
        }
    }
}

// Une entrée « transport:clé=valeur,... ». Faux pour un transport qui ne se
// sonde pas ici (autolaunch, launchd...) : il est confié à Qt tel quel.
bool SonderEntree(const QString& entree, Horloge::time_point echeance, int delaiMs,
                  ResultatSondage& r) {
    // True means that r has been filled, even with a failure; false leaves r untouched.
    // "unix:path=/run/x" gives the transport "unix" and the key "path" with the value "/run/x".
    const int deuxPoints = entree.indexOf(u':');
    if (deuxPoints < 0) {
        r = {Sondage::Erreur, {}, Texte("adresse du bus illisible")};
        return true;
    }
    const QString transport = entree.left(deuxPoints);
    QMap<QString, QByteArray> cles;
    // The entry is split before its values are decoded, so a comma written %2C stays inside its
    // value.
    for (const QString& paire : entree.mid(deuxPoints + 1).split(u',', Qt::SkipEmptyParts)) {
        const int egal = paire.indexOf(u'=');
        // Pairs without "=" or with an empty key are skipped; a repeated key keeps its last value.
        if (egal > 0) cles.insert(paire.left(egal), Desechapper(paire.mid(egal + 1)));
    }
    if (transport == QLatin1String("unix")) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        QByteArray chemin;
        bool abstrait = false;
        if (cles.contains(QStringLiteral("path"))) {
            chemin = cles.value(QStringLiteral("path"));
        } else if (cles.contains(QStringLiteral("abstract"))) {
            chemin = cles.value(QStringLiteral("abstract"));
            abstrait = true;
        } else if (cles.value(QStringLiteral("runtime")) == "yes") {
            chemin = qgetenv("XDG_RUNTIME_DIR") + "/bus";
        } else {
            // A unix address in another form has no path that can be worked out here, so Qt
            // receives it as it stands.
            return false;
        }
        // One byte of sun_path is kept for the zero; a longer name is rejected here, before the
        // copy below could overrun the field.
        const std::size_t place = sizeof a.sun_path - 1;   // le zéro, final ou initial
        if (chemin.isEmpty() || static_cast<std::size_t>(chemin.size()) > place) {
            r = {Sondage::Erreur, {}, Texte("adresse du bus illisible")};
            return true;
        }
        // The structure was zeroed at its declaration, so the copy leaves the final zero after a
        // path, or the initial zero that marks an abstract name.
        std::memcpy(a.sun_path + (abstrait ? 1 : 0), chemin.constData(), chemin.size());
        // An abstract name is delimited by this length, so counting the whole of sun_path would
        // designate another name. With sun_path at offset 2, the path "/run/x" gives 2 + 6 = 8,
        // and the abstract name "bus" gives 2 + 3 + 1 = 6.
        const socklen_t longueur = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) +
                                                          chemin.size() + (abstrait ? 1 : 0));
        r = Questionner(reinterpret_cast<const sockaddr*>(&a), longueur, AF_UNIX, echeance,
                        delaiMs);
        return true;
    }
    if (transport == QLatin1String("tcp")) {
        addrinfo indices{};
        indices.ai_socktype = SOCK_STREAM;
        const QByteArray famille = cles.value(QStringLiteral("family"));
        indices.ai_family = famille == "ipv4" ? AF_INET : famille == "ipv6" ? AF_INET6 : AF_UNSPEC;
        QByteArray hote = cles.value(QStringLiteral("host"), "localhost");
        addrinfo* liste = nullptr;
        if (::getaddrinfo(hote.constData(), cles.value(QStringLiteral("port")).constData(),
                          &indices, &liste) != 0 ||
            !liste) {
            r = {Sondage::Erreur, {}, Texte("hôte du bus introuvable")};
            return true;
        }
        // Just the first resolved address is tried. The list is freed after the call because
        // ai_addr points into it.
        r = Questionner(liste->ai_addr, liste->ai_addrlen, liste->ai_family, echeance, delaiMs);
        ::freeaddrinfo(liste);
        return true;
    }
    return false;
}

// Les entrées d'une adresse, dans l'ordre, comme libdbus : la première qui
// répond est gardée.
ResultatSondage SonderBus(const QString& adresses, int delaiMs) {
    // The deadline covers the whole list, not each entry: time spent on a silent entry is lost to
    // those that follow.
    const Horloge::time_point echeance = Horloge::now() + std::chrono::milliseconds(delaiMs);
    // This is what an empty address list returns; being Absent, it lets the session request move
    // on to logind.
    ResultatSondage dernier{Sondage::Absent, {}, Texte("aucune adresse")};
    for (const QString& entree : adresses.split(u';', Qt::SkipEmptyParts)) {
        ResultatSondage r;
        // An entry that cannot be probed is reported as answering and ends the search; Qt's own
        // connection will then tell whether it works.
        if (!SonderEntree(entree, echeance, delaiMs, r)) return {Sondage::Repond, entree, {}};
        if (r.Issue == Sondage::Repond) {
            r.Adresse = entree;
            return r;
        }
        // Un bus muet l'emporte sur un bus absent dans le message.
        if (dernier.Issue == Sondage::Absent || r.Issue == Sondage::Muet) dernier = r;
    }
    return dernier;
}

// ---------------------------------------------------------------------------
// Les gestionnaires de session connus, et la conversation.

struct Methode {
    QString Nom;
    // The type in each QVariant fixes the D-Bus signature: 1u travels as an unsigned 32-bit
    // integer and false as a boolean. A plain int would make a different signature.
    QVariantList Arguments;
};

// One row of the table below. A service must hold its name on the bus to be chosen; Bureaux only
// gives priority among those that do.
struct Gestionnaire {
    QString Nom;           // pour les messages
    QStringList Bureaux;   // jetons de XDG_CURRENT_DESKTOP
    QString Service, Chemin, Interface;
    Methode Deconnexion, Redemarrage;
    bool SansReponse = false;   // méthodes déclarées sans réponse
};

// The order of the rows matters: Choisir takes the first match, so org.kde.Shutdown goes before
// org.kde.LogoutPrompt when both are held. The list is static, which keeps the pointers returned
// by Choisir valid.
const std::vector<Gestionnaire>& Gestionnaires() {
    // Logout(1) : sans nouvelle confirmation (la nôtre est faite), mais les
    // programmes gardent le droit de s'y opposer.
    static const std::vector<Gestionnaire> liste = {
        {Texte("GNOME"),
         {Texte("GNOME"), Texte("Unity"), Texte("Budgie"), Texte("Pantheon")},
         Texte("org.gnome.SessionManager"),
         Texte("/org/gnome/SessionManager"),
         Texte("org.gnome.SessionManager"),
         {Texte("Logout"), {QVariant::fromValue(1u)}},
         {Texte("Reboot"), {}}},
        {Texte("KDE Plasma"),
         {Texte("KDE")},
         Texte("org.kde.Shutdown"),
         Texte("/Shutdown"),
         Texte("org.kde.Shutdown"),
         {Texte("logout"), {}},
         {Texte("logoutAndReboot"), {}}},
        {Texte("KDE Plasma"),
         {Texte("KDE")},
         Texte("org.kde.LogoutPrompt"),
         Texte("/LogoutPrompt"),
         QString(),
         {Texte("promptLogout"), {}},
         {Texte("promptReboot"), {}}},
        {Texte("Xfce"),
         {Texte("XFCE")},
         Texte("org.xfce.SessionManager"),
         Texte("/org/xfce/SessionManager"),
         Texte("org.xfce.Session.Manager"),
         {Texte("Logout"), {QVariant(false), QVariant(true)}},
         {Texte("Restart"), {QVariant(true)}}},
        {Texte("LXQt"),
         {Texte("LXQt")},
         Texte("org.lxqt.session"),
         Texte("/LXQtSession"),
         Texte("org.lxqt.session"),
         {Texte("logout"), {}},
         {Texte("reboot"), {}},
         true},
        {Texte("MATE"),
         {Texte("MATE")},
         Texte("org.mate.SessionManager"),
         Texte("/org/mate/SessionManager"),
         Texte("org.mate.SessionManager"),
         {Texte("Logout"), {QVariant::fromValue(1u)}},
         {Texte("RequestReboot"), {}}},
    };
    return liste;
}

// Les noms tenus sur le bus ; le gestionnaire du bureau courant d'abord,
// puis l'ordre de la table.
const Gestionnaire* Choisir(const QStringList& noms, const QString& bureau) {
    // XDG_CURRENT_DESKTOP may hold several names: "Budgie:GNOME" gives two tokens, and either one
    // matches the GNOME row, whatever the case.
    const QStringList jetons = bureau.split(u':', Qt::SkipEmptyParts);
    const Gestionnaire* premier = nullptr;
    for (const Gestionnaire& g : Gestionnaires()) {
        if (!noms.contains(g.Service)) continue;
        for (const QString& j : jetons)
            if (g.Bureaux.contains(j, Qt::CaseInsensitive)) return &g;
        // Kept in case no row matches the desktop: a known manager that is present is still
        // preferred to none. Null is returned if no known name is held.
        if (!premier) premier = &g;
    }
    return premier;
}

bool EstRefus(const QString& erreur) {
    return erreur == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ||
           erreur == QLatin1String("org.freedesktop.DBus.Error.AuthFailed") ||
           erreur == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired");
}

// The two callers read this differently: silence is a failure for a session manager, but an
// accepted request for logind.
bool EstSansReponse(const QString& erreur) {
    return erreur == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
           erreur == QLatin1String("org.freedesktop.DBus.Error.Timeout");
}

QString DecrireErreur(const QDBusMessage& m) {
    QString t = m.errorName();
    if (!m.errorMessage().isEmpty()) t += Texte(" : ") + m.errorMessage();
    return t.left(120);
}

// Atomic because each request talks from its own thread. Qt identifies connections by name and
// would hand back the existing one if a name were reused.
std::atomic<int> numeroConnexion{0};

// Une connexion de Qt à une adresse qui a répondu ; fermée en fin de portée.
class Connexion {
public:
    Connexion(const QString& adresse, const char* prefixe)
        : nom_(Texte(prefixe) + QString::number(++numeroConnexion)),
          bus_(QDBusConnection::connectToBus(adresse, nom_)) {}
    ~Connexion() { QDBusConnection::disconnectFromBus(nom_); }
    QDBusConnection& Bus() { return bus_; }

private:
    // Must stay declared before bus_: members are initialised in this order, and bus_ is opened
    // under this name.
    QString nom_;
    QDBusConnection bus_;
};

// Builds a call to the bus daemon itself, not to a service connected to it.
QDBusMessage AppelBus(const QString& methode) {
    return QDBusMessage::createMethodCall(Texte("org.freedesktop.DBus"),
                                          Texte("/org/freedesktop/DBus"),
                                          Texte("org.freedesktop.DBus"), methode);
}

// Sans réponse : le gestionnaire a pris la demande, ou le bus l'a dit.
std::optional<ResultatSession> DemanderAuGestionnaire(const ReglagesSessionLinux& r, unsigned code,
                                                      QString& raison) {
    // An empty result with raison filled means that there was nobody to ask, and Converser goes on
    // to logind. Any value returned, failure included, ends the conversation.
    if (r.AdresseSession.isEmpty()) {
        raison = Texte("aucun bus de session");
        return std::nullopt;
    }
    const ResultatSondage s = SonderBus(r.AdresseSession, r.DelaiMs);
    if (s.Issue == Sondage::Absent) {
        raison = Texte("pas de bus de session : ") + s.Raison;
        return std::nullopt;
    }
    // Un bus de session là mais muet : un gestionnaire y est peut-être, et
    // logind fermerait tout sans laisser enregistrer.
    if (s.Issue != Sondage::Repond)
        return ResultatSession{IssueSession::Echec,
                               Texte("Bus de session : %1.").arg(s.Raison).toStdString()};
    // Qt gets the single entry that answered the probe, not the whole address list.
    Connexion c(s.Adresse, "moniplex-session-");
    if (!c.Bus().isConnected())
        return ResultatSession{IssueSession::Echec,
                               Texte("Bus de session : connexion refusée (%1).")
                                   .arg(c.Bus().lastError().message())
                                   .left(200)
                                   .toStdString()};
    // ListNames gives the names held at this moment, so a manager that is merely installed is not
    // selected.
    const QDBusMessage noms = c.Bus().call(AppelBus(Texte("ListNames")), QDBus::Block, r.DelaiMs);
    if (noms.type() != QDBusMessage::ReplyMessage || noms.arguments().isEmpty())
        return ResultatSession{IssueSession::Echec, Texte("Bus de session : il ne répond pas (%1).")
                                                        .arg(DecrireErreur(noms))
                                                        .toStdString()};
    const Gestionnaire* g = Choisir(noms.arguments().at(0).toStringList(), r.Bureau);
    if (!g) {
        raison = Texte("aucun gestionnaire de session connu sur le bus de session");
        return std::nullopt;
    }
    // ExitWindows lets through 0x42 and 0x43 alone, so the other case here is 0x42.
    const Methode& m = code == 0x43 ? g->Redemarrage : g->Deconnexion;
    QDBusMessage appel = QDBusMessage::createMethodCall(g->Service, g->Chemin, g->Interface, m.Nom);
    appel.setArguments(m.Arguments);
    if (g->SansReponse) {
        // Envoyé sans attendre de réponse ; la question suivante au bus,
        // servie dans l'ordre, dit qu'il l'a remise et que le nom est tenu.
        QDBusMessage tenu = AppelBus(Texte("NameHasOwner"));
        tenu << g->Service;
        // If the send fails, an error message is built from lastError so that the same failure
        // branch handles both cases.
        const QDBusMessage rep = c.Bus().send(appel)
                                     ? c.Bus().call(tenu, QDBus::Block, r.DelaiMs)
                                     : QDBusMessage::createError(c.Bus().lastError());
        if (rep.type() == QDBusMessage::ReplyMessage && !rep.arguments().isEmpty() &&
            rep.arguments().at(0).toBool())
            return ResultatSession{};
        return ResultatSession{IssueSession::Echec, Texte("%1 n'a pas reçu la demande (%2).")
                                                        .arg(g->Nom, DecrireErreur(rep))
                                                        .toStdString()};
    }
    const QDBusMessage rep = c.Bus().call(appel, QDBus::Block, r.DelaiMs);
    // Any normal reply counts as acceptance; its arguments are not read.
    if (rep.type() == QDBusMessage::ReplyMessage) return ResultatSession{};
    if (EstRefus(rep.errorName())) return ResultatSession{IssueSession::Refusee, {}};
    if (EstSansReponse(rep.errorName()))
        return ResultatSession{
            IssueSession::Echec,
            Texte("Le gestionnaire de session de %1 ne répond pas.").arg(g->Nom).toStdString()};
    return ResultatSession{IssueSession::Echec,
                           Texte("Le gestionnaire de session de %1 a répondu par une erreur (%2).")
                               .arg(g->Nom, DecrireErreur(rep))
                               .toStdString()};
}

// Follows the same convention as DemanderAuGestionnaire, but a silent or refused bus also gives an
// empty result here: there is no further service to protect, and Converser then joins both reasons
// in one message.
std::optional<ResultatSession> DemanderALogind(const ReglagesSessionLinux& r, unsigned code,
                                               QString& raison) {
    const ResultatSondage s = SonderBus(r.AdresseSysteme, r.DelaiMs);
    if (s.Issue != Sondage::Repond) {
        raison = Texte("bus système : ") + s.Raison;
        return std::nullopt;
    }
    Connexion c(s.Adresse, "moniplex-systeme-");
    if (!c.Bus().isConnected()) {
        raison = Texte("bus système : connexion refusée (%1)").arg(c.Bus().lastError().message());
        return std::nullopt;
    }
    const QString service = Texte("org.freedesktop.login1");
    const QString gestionnaire = Texte("org.freedesktop.login1.Manager");
    const QString chemin = Texte("/org/freedesktop/login1");
    QDBusMessage appel;
    if (code == 0x43) {
        appel = QDBusMessage::createMethodCall(service, chemin, gestionnaire, Texte("Reboot"));
        appel << QVariant(true);   // interactif : polkit peut demander
    } else if (!r.IdSession.isEmpty()) {
        appel = QDBusMessage::createMethodCall(service, chemin, gestionnaire,
                                               Texte("TerminateSession"));
        // Names the session explicitly, as the calling process may not itself belong to it.
        appel << r.IdSession;
    } else {
        // Sans identifiant connu, la session de l'appelant.
        appel = QDBusMessage::createMethodCall(
            service, Texte("/org/freedesktop/login1/session/auto"),
            Texte("org.freedesktop.login1.Session"), Texte("Terminate"));
    }
    // Sets the message flag that allows the service to start an interactive authorisation; without
    // it, a service may answer InteractiveAuthorizationRequired, which EstRefus counts as a
    // refusal.
    appel.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage rep = c.Bus().call(appel, QDBus::Block, r.DelaiMs);
    if (rep.type() == QDBusMessage::ReplyMessage) return ResultatSession{};
    const QString e = rep.errorName();
    if (EstRefus(e)) return ResultatSession{IssueSession::Refusee, {}};
    // polkit peut laisser la question ouverte longtemps : la demande est
    // entre ses mains, la réponse n'est plus attendue.
    if (EstSansReponse(e)) return ResultatSession{};
    // The bus works but nobody holds logind's name: this is an absence, not an error from logind.
    if (e == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        e == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        raison = Texte("logind n'est pas sur le bus système");
        return std::nullopt;
    }
    return ResultatSession{
        IssueSession::Echec,
        Texte("logind a répondu par une erreur (%1).").arg(DecrireErreur(rep)).toStdString()};
}

// Runs on the detached thread with its own copy of the settings and touches no member of
// SessionLinuxQt, which may be destroyed meanwhile.
ResultatSession Converser(const ReglagesSessionLinux& r, unsigned code) {
    QString raisonSession, raisonSysteme;
    if (auto issue = DemanderAuGestionnaire(r, code, raisonSession)) return *issue;
    if (auto issue = DemanderALogind(r, code, raisonSysteme)) return *issue;
    return {IssueSession::Echec, Texte("Personne n'a pu être prié : %1 ; %2.")
                                     .arg(raisonSession, raisonSysteme)
                                     .left(240)
                                     .toStdString()};
}

}   // namespace

// ---------------------------------------------------------------------------

bool BusRepond(const QString& adresses, int delaiMs) {
    // An address that SonderEntree cannot probe also counts as answering.
    return SonderBus(adresses, delaiMs).Issue == Sondage::Repond;
}

ReglagesSessionLinux ReglagesSessionLinux::DeLEnvironnement() {
    ReglagesSessionLinux r;
    r.AdresseSession = QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    // If no socket is found, the address stays empty and DemanderAuGestionnaire gives way to
    // logind without probing. Percent-encoding keeps a comma or semicolon in the directory from
    // splitting the address: "/run/a,b" becomes "unix:path=/run/a%2Cb/bus".
    if (r.AdresseSession.isEmpty()) {
        // Le bus de l'utilisateur, là où libdbus le cherche sans adresse.
        const QByteArray execution = qgetenv("XDG_RUNTIME_DIR");
        struct stat st {};
        if (!execution.isEmpty() && ::stat((execution + "/bus").constData(), &st) == 0 &&
            S_ISSOCK(st.st_mode))
            r.AdresseSession = Texte("unix:path=") +
                               QString::fromLatin1((execution + "/bus").toPercentEncoding("/-_."));
    }
    r.AdresseSysteme = QString::fromLocal8Bit(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"));
    if (r.AdresseSysteme.isEmpty())
        r.AdresseSysteme = Texte("unix:path=/var/run/dbus/system_bus_socket");
    r.IdSession = QString::fromLocal8Bit(qgetenv("XDG_SESSION_ID"));
    r.Bureau = QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"));
    return r;
}

// An empty Fin marks a request already answered or abandoned; Conclure, the purge in ExitWindows
// and the destructor all rely on it.
struct SessionLinuxQt::Demande {
    std::function<void(ResultatSession)> Fin;
};

namespace {

// Une seule réponse par demande, la première venue (la conversation ou la
// minuterie de garde).
void Conclure(SessionLinuxQt::Demande& d, ResultatSession r) {
    // There is no lock: the timer and the queued result are expected on the same thread, so
    // ExitWindows must be called from the application's thread.
    if (!d.Fin) return;
    // The callback is taken out before it runs, so a nested or later call finds Fin empty. Nothing
    // touches d after fin, which may start a new request.
    auto fin = std::move(d.Fin);
    d.Fin = nullptr;
    fin(std::move(r));
}

}   // namespace

SessionLinuxQt::SessionLinuxQt(ReglagesSessionLinux reglages) : reglages_(std::move(reglages)) {}

SessionLinuxQt::~SessionLinuxQt() {
    // Drops the callbacks without calling them. A thread still talking to a bus is left alone: its
    // result will find the request gone or its Fin empty.
    for (auto& d : enCours_) d->Fin = nullptr;
}

// Returns without waiting for the buses; fin is called later, except for an unknown code, where it
// is called before the return.
void SessionLinuxQt::ExitWindows(unsigned code, std::function<void(ResultatSession)> fin) {
    if (code != 0x42 && code != 0x43) {
        fin({IssueSession::Echec, "Demande inconnue."});
        return;
    }
    // Answered requests are removed here, at the next call, and not by Conclure, which runs while
    // the request is in use.
    std::erase_if(enCours_, [](const auto& d) { return !d->Fin; });
    auto demande = std::make_shared<Demande>();
    demande->Fin = std::move(fin);
    enCours_.push_back(demande);
    // Au pire : deux sondages, deux appels. Au-delà, la conversation est
    // tenue pour perdue (Qt retenu par un bus qui a répondu puis s'est tu).
    QTimer::singleShot(4 * reglages_.DelaiMs + 1000, &contexte_, [demande] {
        // With DelaiMs at 3000 this fires after 4 × 3000 + 1000 = 13000 ms. If the answer came
        // first, Conclure does nothing.
        Conclure(*demande, {IssueSession::Echec, "Le bus D-Bus ne répond pas (délai dépassé)."});
    });
    // The thread holds a weak reference, so a long conversation does not keep the request alive.
    std::weak_ptr<Demande> faible = demande;
    // Jamais attendu : un fil retenu par un bus ne retient pas le programme.
    std::thread([reglages = reglages_, code, faible] {
        ResultatSession r = Converser(reglages, code);
        // The conversation may outlast the application object; the result is then dropped.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [faible, r = std::move(r)] {
                    // The lock is taken on the application's thread, at delivery, and fails if the
                    // request has been purged or destroyed since.
                    if (auto d = faible.lock()) Conclure(*d, r);
                },
                Qt::QueuedConnection);
    }).detach();
}
