#include "alerts/InterfaceQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <vector>

#include "alerts/Message.h"

QString TexteAffiche(const std::string& texte) {
    QString t = QString::fromStdString(texte);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

namespace {

QMessageBox::Icon IconeBoite(unsigned drapeaux) {
    switch (drapeaux & 0xF0) {
    case Boite::IconeArret: return QMessageBox::Critical;
    case Boite::IconeQuestion: return QMessageBox::Question;
    case Boite::IconeExclamation: return QMessageBox::Warning;
    case Boite::IconeInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Boîte au centre d'un écran choisi : la boîte ne connaît sa taille qu'une
// fois montrée, juste avant d'apparaître.
class TBoiteCentree : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    QScreen* Ecran = nullptr;

protected:
    void showEvent(QShowEvent* evenement) override {
        QMessageBox::showEvent(evenement);
        if (!Ecran) return;
        const QRect r = Ecran->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
};

struct BoutonBoite {
    QMessageBox::StandardButton Qt;
    int Rendu;
};

// Boutons des styles de Windows (0 OK, 1 OK Annuler, 2 Abandonner Réessayer
// Ignorer, 3 Oui Non Annuler, 4 Oui Non, 5 Réessayer Annuler).
std::vector<BoutonBoite> BoutonsBoite(unsigned drapeaux) {
    using B = QMessageBox;
    switch (drapeaux & 0x0F) {
    case Boite::OKAnnuler: return {{B::Ok, Bouton::OK}, {B::Cancel, Bouton::Annuler}};
    case 2: return {{B::Abort, 3}, {B::Retry, 4}, {B::Ignore, 5}};
    case 3: return {{B::Yes, Bouton::Oui}, {B::No, Bouton::Non}, {B::Cancel, Bouton::Annuler}};
    case Boite::OuiNon: return {{B::Yes, Bouton::Oui}, {B::No, Bouton::Non}};
    case 5: return {{B::Retry, 4}, {B::Cancel, Bouton::Annuler}};
    default: return {{B::Ok, Bouton::OK}};
    }
}

}   // namespace

int TInterfaceQt::BoiteMessage(const std::string& texte, const std::string& titre,
                               unsigned drapeaux) {
    // Boîte de l'application : sans parent, le curseur normal pendant qu'elle est ouverte.
    TBoiteCentree boite(IconeBoite(drapeaux), QString::fromStdString(titre), TexteAffiche(texte));
    boite.setTextFormat(Qt::PlainText);
    const auto boutons = BoutonsBoite(drapeaux);
    QMessageBox::StandardButtons ensemble;
    for (const auto& b : boutons) ensemble |= b.Qt;
    boite.setStandardButtons(ensemble);
    boite.setDefaultButton(boutons.front().Qt);
    if (principale_) {
        // Un tableau de bord toujours au-dessus cacherait sinon la boîte.
        if (principale_->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            boite.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        boite.Ecran = principale_->screen();
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int choisi = boite.exec();
    QApplication::restoreOverrideCursor();
    for (const auto& b : boutons)
        if (b.Qt == choisi) return b.Rendu;
    return boutons.size() == 1 ? boutons.front().Rendu : Bouton::Annuler;
}

void TInterfaceQt::FenetreMessage(const std::string& texte, const std::string& titre,
                                  unsigned icone) {
    TMessageForm::Montrer(texte, titre, principale_,
                          icone == Boite::IconeInformation ? QStyle::SP_MessageBoxInformation
                                                           : QStyle::SP_MessageBoxWarning);
}

// Un seul curseur à la fois, comme l'écran de Windows (pas de pile).
void TInterfaceQt::CurseurSablier() {
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::WaitCursor);
    else QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TInterfaceQt::CurseurNormal() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void TInterfaceQt::Aide(int contexte) { aide_.Ouvrir(contexte); }

void TInterfaceQt::AideSurgissante(int contexte) { aide_.Surgir(contexte); }

void TInterfaceQt::FermerAide() { aide_.Fermer(); }

void TInterfaceQt::TerminerApplication() {
    // Au tour suivant de la boucle : le battement en cours se termine d'abord.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
