// Pilote du vrai programme, chargé par LD_PRELOAD (tests et épreuves) :
// MPX_PILOTE=<article du menu d'outils> le déclenche une fois le tableau de
// bord montré, et accepte la confirmation qui suit ; MPX_PILOTE_JOURNAL=<fichier>
// reçoit une ligne « ms genre texte » par boîte de message ouverte (genre
// « boite ») et par texte nouveau de l'horloge (genre « horloge »).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

int journal = -1;
QString article;
QString derniereHeure;
QPointer<QMessageBox> derniereBoite;
bool declenche = false;
bool confirme = false;
int montre = 0;   // tops depuis que le tableau de bord est visible

void Noter(const char* genre, const QString& texte) {
    if (journal < 0) return;
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    const std::string ligne = std::to_string(t.tv_sec * 1000LL + t.tv_nsec / 1000000) + " " +
                              genre + " " + QString(texte).replace(u'\n', u' ').toStdString() +
                              "\n";
    [[maybe_unused]] ssize_t n = ::write(journal, ligne.data(), ligne.size());
}

void Top() {
    QWidget* tableau = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QLabel*>(QStringLiteral("DateHeureLabel"))) tableau = w;
    if (!tableau) return;
    if (auto* heure = tableau->findChild<QLabel*>(QStringLiteral("DateHeureLabel"));
        heure && heure->text() != derniereHeure) {
        derniereHeure = heure->text();
        Noter("horloge", derniereHeure);
    }
    if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        boite && boite != derniereBoite) {
        derniereBoite = boite;
        Noter("boite", boite->text());
        // La première boîte après la commande est sa confirmation.
        if (declenche && !confirme) {
            confirme = true;
            if (QAbstractButton* ok = boite->button(QMessageBox::Ok))
                QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
        }
    }
    if (!declenche && !article.isEmpty() && ++montre >= 10) {
        if (auto* a = tableau->findChild<QAction*>(article)) {
            declenche = true;
            Noter("commande", article);
            // Hors de ce top : la confirmation ouvre une boucle imbriquée.
            QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
        }
    }
}

void Demarrer() {
    auto* minuterie = new QTimer(QCoreApplication::instance());
    QObject::connect(minuterie, &QTimer::timeout, &Top);
    minuterie->start(50);
}

__attribute__((constructor)) void Charger() {
    if (std::strcmp(program_invocation_short_name, "moniplex") != 0) return;
    article = QString::fromLocal8Bit(std::getenv("MPX_PILOTE"));
    if (const char* f = std::getenv("MPX_PILOTE_JOURNAL"))
        journal = ::open(f, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    qAddPreRoutine(&Demarrer);
}

}   // namespace
