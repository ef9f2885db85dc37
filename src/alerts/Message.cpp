#include "alerts/Message.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "config/ApparenceQt.h"

namespace {

constexpr int LargeurMinimale = 133;
constexpr int LargeurMaximale = 301;
constexpr int HauteurLigne = 13;

// Un retour chariot seul (ou suivi d'un saut de ligne) coupe la ligne.
QString LignesQt(const QString& texte) {
    QString s = texte;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Le curseur de l'écran est gardé et la flèche imposée tant que la fenêtre
// est ouverte, même si elle se ferme sur une exception.
class FlecheNormale {
public:
    FlecheNormale() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~FlecheNormale() { QApplication::restoreOverrideCursor(); }
    FlecheNormale(const FlecheNormale&) = delete;
    FlecheNormale& operator=(const FlecheNormale&) = delete;
};

}   // namespace

TGeometrieMessage GeometrieMessage(int w0, int lignesRequises) {
    TGeometrieMessage g;
    if (w0 < 0) w0 = 0;
    // Arrondi au plus proche de w0 / 301 (jamais à mi-chemin : 301 est impair).
    g.Lignes = std::max((2 * w0 + LargeurMaximale) / (2 * LargeurMaximale) + 1, lignesRequises);
    g.LargeurLibelle = std::clamp(w0, LargeurMinimale, LargeurMaximale);
    g.HauteurLibelle = HauteurLigne * g.Lignes;
    g.LargeurFenetre = g.LargeurLibelle + 80;
    g.HautBouton = g.HauteurLibelle + 31;
    g.GaucheBouton = (g.LargeurFenetre - g.LargeurBouton) / 2;
    g.HauteurFenetre = g.HautBouton + 60;
    return g;
}

TMessageForm::TMessageForm(const QString& texte, const QString& titre, QWidget* parent,
                           QStyle::StandardPixmap icone)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MessageForm"));
    setWindowTitle(titre.isEmpty() ? QStringLiteral("Moniplex") : titre);

    // « MS Sans Serif » 8 points, choisie comme pour le tableau de bord :
    // la fonte que le système substituerait est plus large, et une alerte
    // d'une ligne passerait sur deux.
    setFont(FonteQt(TFonte()));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(icone, nullptr, this).pixmap(32, 32));
    Image1->setGeometry(12, 12, 32, 32);

    const QString lignes = LignesQt(texte);
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setTextFormat(Qt::PlainText);
    MessageLabel->setWordWrap(true);
    MessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MessageLabel->setText(lignes);

    QString uneLigne = lignes;
    uneLigne.remove(QLatin1Char('\n'));
    // Largeur fractionnaire arrondie au pixel supérieur : à la largeur
    // tronquée, le libellé renverrait le dernier mot à la ligne.
    largeurTexte_ = static_cast<int>(
        std::ceil(QFontMetricsF(MessageLabel->font()).horizontalAdvance(uneLigne)));
    // Les lignes imposées par le texte (retours chariot, mots trop longs pour
    // la règle) ne doivent pas être coupées par le bas.
    const int largeur = GeometrieMessage(largeurTexte_).LargeurLibelle;
    const int requises = (MessageLabel->heightForWidth(largeur) + HauteurLigne - 1) / HauteurLigne;
    geometrie_ = GeometrieMessage(largeurTexte_, requises);
    const TGeometrieMessage& g = geometrie_;
    MessageLabel->setGeometry(60, 16, g.LargeurLibelle, g.HauteurLibelle);

    OkCmd = new QPushButton(QStringLiteral("&Continuer"), this);
    OkCmd->setObjectName(QStringLiteral("OkCmd"));
    OkCmd->setDefault(true);
    OkCmd->setAutoDefault(true);
    OkCmd->setGeometry(g.GaucheBouton, g.HautBouton, g.LargeurBouton, g.HauteurBouton);
    connect(OkCmd, &QPushButton::clicked, this, &QDialog::accept);
    OkCmd->setFocus();

    setFixedSize(g.LargeurFenetre - CadreLargeur, g.HauteurFenetre - CadreHauteur);
    setSizeGripEnabled(false);
}

void TMessageForm::Centrer(QScreen* ecran) {
    if (!ecran) ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    const QRect r = ecran->geometry();
    move(r.x() + (r.width() - geometrie_.LargeurFenetre) / 2,
         r.y() + (r.height() - geometrie_.HauteurFenetre) / 2);
}

void TMessageForm::Montrer(const std::string& texte, const std::string& titre,
                           const QWidget* principale, QStyle::StandardPixmap icone) {
    TMessageForm fenetre(QString::fromStdString(texte), QString::fromStdString(titre), nullptr,
                         icone);
    // Un tableau de bord toujours au-dessus cacherait sinon sa propre alarme.
    if (principale && principale->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        fenetre.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QScreen* ecran = principale ? principale->screen() : nullptr;
    if (ecran) fenetre.setScreen(ecran);
    fenetre.Centrer(ecran);
    FlecheNormale fleche;
    fenetre.exec();
}
