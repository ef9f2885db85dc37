// L'aide par numéro de contexte : chaque numéro du tableau de bord ouvre une
// rubrique qui existe ; les rubriques surgissantes se ferment au clic, à la
// touche, quand le clavier part ailleurs ; la fenêtre d'aide suit les liens,
// revient et avance, reste utilisable sous une boîte modale ; FermerAide
// ferme tout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QToolButton>
#include <set>
#include <vector>

#include "alerts/AideQt.h"
#include "alerts/InterfaceQt.h"
#include "socle/Format.h"

// Les QTRY_ de Qt Test ne font pas échouer un test GoogleTest : les attentes
// passent par QTest::qWaitFor, dont le résultat est vérifié.

namespace {

// Les numéros que le tableau de bord et la configuration demandent.
const int Surgissantes[] = {101, 102, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212};
const int Completes[] = {6, 9, 10, 11, 12, 13};

template <class T>
std::vector<T*> Visibles(const char* nom) {
    std::vector<T*> trouvees;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(nom) && w->isVisible())
            if (auto* t = qobject_cast<T*>(w)) trouvees.push_back(t);
    return trouvees;
}

template <class T>
T* Visible(const char* nom) {
    const auto v = Visibles<T>(nom);
    return v.size() == 1 ? v.front() : nullptr;
}

TAideSurgissante* Surgissante() { return Visible<TAideSurgissante>("AideSurgissante"); }
TAideForm* Fenetre() { return Visible<TAideForm>("AideForm"); }

QString TexteRubrique(int contexte) {
    QFile f(QStringLiteral(":/aide/") + AdresseRubrique(contexte).fileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Liens d'un document, dans l'ordre.
QStringList Liens(const QTextDocument& document) {
    QStringList liens;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QString href = it.fragment().charFormat().anchorHref(); !href.isEmpty())
                liens << href;
    return liens;
}

// Milieu d'un lien, en coordonnées de la zone du texte (rendu visible d'abord).
QPoint PositionLien(QTextBrowser* b, const QString& href) {
    for (QTextBlock bloc = b->document()->begin(); bloc.isValid(); bloc = bloc.next())
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().anchorHref() != href) continue;
            QTextCursor c(b->document());
            c.setPosition(f.position() + f.length() / 2);
            b->setTextCursor(c);
            b->ensureCursorVisible();
            return b->cursorRect(c).center();
        }
    ADD_FAILURE() << "pas de lien " << href.toStdString();
    return {};
}

void Detruire() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(Rubriques, ChaqueNumeroDemandeExisteAvecUnTitreEtDuTexte) {
    std::vector<int> numeros(std::begin(Surgissantes), std::end(Surgissantes));
    numeros.insert(numeros.end(), std::begin(Completes), std::end(Completes));
    for (int n : numeros) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(RubriqueExiste(n));
        EXPECT_EQ(ContexteDe(AdresseRubrique(n)), n);
        const QString titre = TitreRubrique(n);
        EXPECT_FALSE(titre.trimmed().isEmpty());
        QTextDocument d;
        d.setHtml(TexteRubrique(n));
        // Plus que le titre : au moins une phrase.
        EXPECT_GT(d.toPlainText().simplified().size(), titre.size() + 40);
        EXPECT_TRUE(TexteRubrique(n).contains(QLatin1String("href=\"aide.css\"")));
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/aide/aide.css")));
    EXPECT_FALSE(RubriqueExiste(42));
    EXPECT_FALSE(RubriqueExiste(-1));
    EXPECT_EQ(ContexteDe(QUrl(QStringLiteral("qrc:/aide/aide.css"))), -1);
}

TEST(Rubriques, LiensVersDesRubriquesExistantesEtSommaireComplet) {
    std::set<int> duSommaire;
    for (int n : RubriquesAide()) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(RubriqueExiste(n));
        QTextDocument d;
        d.setHtml(TexteRubrique(n));
        for (const QString& lien : Liens(d)) {
            SCOPED_TRACE(lien.toStdString());
            const int cible = ContexteDe(AdresseRubrique(n).resolved(QUrl(lien)));
            EXPECT_TRUE(RubriqueExiste(cible));
            if (n == RubriqueSommaire) duSommaire.insert(cible);
        }
    }
    // La page de sommaire mène à toutes les autres rubriques de la liste.
    std::set<int> attendues(RubriquesAide().begin() + 1, RubriquesAide().end());
    EXPECT_EQ(duSommaire, attendues);
}

// Les exemples de la rubrique des formats sont ceux que donne l'horloge du
// tableau de bord (réglages régionaux français, mardi 5 mars 2024 9:07:05).
TEST(Rubriques, ExemplesDesFormatsDeDateConformesAuFormatage) {
    DateHeure moment;
    moment.Annee = 2024;
    moment.Mois = 3;
    moment.Jour = 5;
    moment.JourSemaine = 3;
    moment.Heure = 9;
    moment.Minute = 7;
    moment.Seconde = 5;
    const ParametresRegionaux francais;
    const QRegularExpression ligne(
        QStringLiteral(
            "<td class=\"format\">(.*?)</td>\\s*<td>.*?</td>\\s*<td class=\"exemple\">(.*?)</td>"),
        QRegularExpression::DotMatchesEverythingOption);
    int exemples = 0;
    std::set<QChar> lettres;
    for (auto it = ligne.globalMatch(TexteRubrique(10)); it.hasNext(); ++exemples) {
        const auto m = it.next();
        const QString format = QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText();
        const QString exemple = QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText();
        SCOPED_TRACE(format.toStdString());
        EXPECT_EQ(FormaterDateHeure(format.toStdString(), moment, francais), exemple.toStdString());
        for (QChar c : format) lettres.insert(c.toLower());
    }
    EXPECT_GE(exemples, 30);
    // Chaque lettre de format a au moins un exemple (ampm n'en a pas : vide en français).
    for (char c : {'d', 'm', 'y', 'h', 'n', 's', 't', 'c', 'a', 'p', '/', ':', '"', '\''})
        EXPECT_TRUE(lettres.count(QChar::fromLatin1(c))) << c;
}

TEST(AideSurgissante, ChaqueNumeroMontreSaRubrique) {
    TInterfaceQt iu;
    for (int n : Surgissantes) {
        SCOPED_TRACE(n);
        iu.AideSurgissante(n);
        TAideSurgissante* s = Surgissante();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->windowFlags().testFlag(Qt::Popup));
        EXPECT_EQ(ContexteDe(s->RubriqueTexte->source()), n);
        EXPECT_TRUE(s->RubriqueTexte->toPlainText().contains(TitreRubrique(n)));
        // Tout le texte tient dans la fenêtre, sans défilement ni blanc dessous.
        EXPECT_EQ(s->RubriqueTexte->verticalScrollBar()->maximum(), 0);
        EXPECT_LE(s->RubriqueTexte->viewport()->height(),
                  s->RubriqueTexte->document()->size().height() + 2);
        EXPECT_EQ(Fenetre(), nullptr);
    }
    // Une seule à la fois : la dernière demandée.
    Detruire();
    EXPECT_EQ(Visibles<TAideSurgissante>("AideSurgissante").size(), 1u);
    // Un numéro sans rubrique ne montre rien.
    iu.AideSurgissante(42);
    Detruire();
    EXPECT_TRUE(Visibles<TAideSurgissante>("AideSurgissante").empty());
}

enum class Fermeture {
    Clic,
    ClicSurLeTexte,
    Touche,
    ToucheSurLeTexte,
    AutreFenetre,
    ApplicationInactive
};

class FermetureSurgissante : public ::testing::TestWithParam<Fermeture> {};

TEST_P(FermetureSurgissante, SeFerme) {
    TInterfaceQt iu;
    // Une autre fenêtre déjà là, loin de la souris (donc pas celle cliquée).
    QWidget autre;
    autre.setGeometry(600, 400, 100, 100);
    autre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&autre));
    QCursor::setPos(10, 10);
    iu.AideSurgissante(204);
    QPointer<TAideSurgissante> s = Surgissante();
    ASSERT_TRUE(s);
    // Une touche de modification seule ne la ferme pas.
    QTest::keyClick(s, Qt::Key_Shift);
    ASSERT_TRUE(s && s->isVisible());
    switch (GetParam()) {
    case Fermeture::Clic: QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(2, 2)); break;
    case Fermeture::ClicSurLeTexte:
        QTest::mouseClick(s->RubriqueTexte->viewport(), Qt::RightButton, {}, QPoint(20, 10));
        break;
    case Fermeture::Touche: QTest::keyClick(s, Qt::Key_A); break;
    case Fermeture::ToucheSurLeTexte: QTest::keyClick(s->RubriqueTexte, Qt::Key_Escape); break;
    case Fermeture::AutreFenetre: autre.activateWindow(); break;
    case Fermeture::ApplicationInactive:
        // Ce que fait la plate-forme quand le clavier quitte le programme.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        break;
    }
    EXPECT_TRUE(QTest::qWaitFor([&s] { return !s || !s->isVisible(); }));
    Detruire();
    EXPECT_FALSE(s);
    // Rien d'autre ne s'est ouvert.
    EXPECT_EQ(Fenetre(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Aide, FermetureSurgissante,
                         ::testing::Values(Fermeture::Clic, Fermeture::ClicSurLeTexte,
                                           Fermeture::Touche, Fermeture::ToucheSurLeTexte,
                                           Fermeture::AutreFenetre,
                                           Fermeture::ApplicationInactive));

// Comme le tableau de bord : ouverte à l'appui du bouton droit, elle reste
// ouverte quand ce même bouton est relâché, puis se ferme au clic suivant.
class LigneCliquable : public QWidget {
public:
    explicit LigneCliquable(TInterfaceQt& iu) : iu_(iu) {}

protected:
    void mousePressEvent(QMouseEvent*) override { iu_.AideSurgissante(204); }

private:
    TInterfaceQt& iu_;
};

TEST(AideSurgissante, ResteOuverteAuRelachementDuClicQuiLOuvre) {
    TInterfaceQt iu;
    LigneCliquable ligne(iu);
    ligne.setGeometry(100, 100, 165, 145);
    ligne.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ligne));
    const QPoint point(40, 30);
    QCursor::setPos(ligne.mapToGlobal(point));
    QTest::mousePress(ligne.windowHandle(), Qt::RightButton, {}, point);
    QPointer<TAideSurgissante> s = Surgissante();
    ASSERT_TRUE(s);
    QTest::mouseRelease(ligne.windowHandle(), Qt::RightButton, {}, point);
    QTest::qWait(50);
    ASSERT_TRUE(s && s->isVisible());
    QTest::mouseClick(s->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&s] { return !s || !s->isVisible(); }));
}

// Le gestionnaire de fenêtres active parfois la fenêtre cliquée juste après
// le clic qui a ouvert la rubrique : elle reste ouverte.
TEST(AideSurgissante, LaFenetreCliqueePeutPrendreLeClavier) {
    TInterfaceQt iu;
    QWidget cliquee;
    cliquee.setGeometry(100, 100, 165, 145);
    cliquee.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cliquee));
    QCursor::setPos(150, 120);
    iu.AideSurgissante(206);
    QPointer<TAideSurgissante> s = Surgissante();
    ASSERT_TRUE(s);
    cliquee.activateWindow();
    QTest::qWait(50);
    EXPECT_TRUE(s && s->isVisible());
}

TEST(AideSurgissante, PlaceeSousLaSourisDansLEcran) {
    TInterfaceQt iu;
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    QCursor::setPos(zone.topLeft() + QPoint(30, 40));
    iu.AideSurgissante(205);
    TAideSurgissante* s = Surgissante();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pos(), zone.topLeft() + QPoint(30, 40));
    // Près du coin bas droit : ramenée contre les bords, entière.
    QCursor::setPos(zone.bottomRight() - QPoint(3, 3));
    iu.AideSurgissante(205);
    s = Surgissante();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frameGeometry().bottomRight(), zone.bottomRight());
    EXPECT_TRUE(zone.contains(s->frameGeometry()));
}

TEST(AideSurgissante, UnLienOuvreLaFenetreDAideALaRubrique) {
    TInterfaceQt iu;
    iu.AideSurgissante(201);
    QPointer<TAideSurgissante> s = Surgissante();
    ASSERT_TRUE(s);
    const QPoint lien = PositionLien(s->RubriqueTexte, QStringLiteral("10.html"));
    QTest::mouseClick(s->RubriqueTexte->viewport(), Qt::LeftButton, {}, lien);
    Detruire();
    EXPECT_FALSE(s);
    TAideForm* f = Fenetre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ContexteDe(f->RubriqueTexte->source()), 10);
}

TEST(FenetreAide, LiensPrecedentSuivantSommaireEtReutilisation) {
    TInterfaceQt iu;
    iu.Aide(6);
    TAideForm* f = Fenetre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Aide de Moniplex"));
    EXPECT_EQ(ContexteDe(f->RubriqueTexte->source()), 6);
    EXPECT_FALSE(f->PrecedentBouton->isEnabled());
    EXPECT_FALSE(f->SuivantBouton->isEnabled());
    // La liste du sommaire : un titre par rubrique, la rubrique montrée choisie.
    ASSERT_EQ(f->SommaireListe->count(), static_cast<int>(RubriquesAide().size()));
    EXPECT_EQ(f->SommaireListe->currentItem()->text(), TitreRubrique(6));

    // Un lien de la rubrique mène à la rubrique liée.
    QTest::mouseClick(f->RubriqueTexte->viewport(), Qt::LeftButton, {},
                      PositionLien(f->RubriqueTexte, QStringLiteral("10.html")));
    EXPECT_EQ(ContexteDe(f->RubriqueTexte->source()), 10);
    EXPECT_EQ(f->SommaireListe->currentItem()->text(), TitreRubrique(10));
    ASSERT_TRUE(f->PrecedentBouton->isEnabled());
    QTest::mouseClick(f->PrecedentBouton, Qt::LeftButton);
    EXPECT_EQ(ContexteDe(f->RubriqueTexte->source()), 6);
    ASSERT_TRUE(f->SuivantBouton->isEnabled());
    QTest::mouseClick(f->SuivantBouton, Qt::LeftButton);
    EXPECT_EQ(ContexteDe(f->RubriqueTexte->source()), 10);
    EXPECT_FALSE(f->SuivantBouton->isEnabled());

    // Une ligne de la liste, puis le bouton du sommaire.
    f->SommaireListe->setCurrentRow(1);
    EXPECT_EQ(ContexteDe(f->RubriqueTexte->source()), RubriquesAide()[1]);
    QTest::mouseClick(f->SommaireBouton, Qt::LeftButton);
    EXPECT_EQ(ContexteDe(f->RubriqueTexte->source()), RubriqueSommaire);

    // Une deuxième demande reprend la même fenêtre, même fermée entre-temps.
    f->close();
    iu.Aide(9);
    EXPECT_EQ(Fenetre(), f);
    EXPECT_EQ(ContexteDe(f->RubriqueTexte->source()), 9);
    QTest::mouseClick(f->PrecedentBouton, Qt::LeftButton);
    EXPECT_EQ(ContexteDe(f->RubriqueTexte->source()), RubriqueSommaire);
    // Un numéro inconnu montre le sommaire.
    iu.Aide(42);
    EXPECT_EQ(ContexteDe(f->RubriqueTexte->source()), RubriqueSommaire);
    EXPECT_EQ(Visibles<TAideForm>("AideForm").size(), 1u);
}

// Demandée depuis une boîte modale (F1 dans la configuration), l'aide
// répond aux clics qui passent par le système de fenêtres.
TEST(FenetreAide, UtilisableSousUneBoiteModale) {
    TInterfaceQt iu;
    iu.Aide(6);   // déjà ouverte avant la boîte : rattachée à la demande suivante
    QDialog boite;
    boite.setWindowModality(Qt::ApplicationModal);
    boite.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &boite);
    iu.Aide(10);
    TAideForm* f = Fenetre();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    ASSERT_TRUE(f->PrecedentBouton->isEnabled());
    const QPoint centre = f->PrecedentBouton->mapTo(f, f->PrecedentBouton->rect().center());
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(QTest::qWaitFor([f] { return ContexteDe(f->RubriqueTexte->source()) == 6; }));
}

TEST(FermerAide, FermeLaFenetreEtLaRubriqueSurgissante) {
    TInterfaceQt iu;
    iu.Aide(9);
    iu.AideSurgissante(202);
    QPointer<TAideSurgissante> s = Surgissante();
    ASSERT_TRUE(s);
    ASSERT_NE(Fenetre(), nullptr);
    iu.FermerAide();
    Detruire();
    EXPECT_FALSE(s);
    EXPECT_EQ(Fenetre(), nullptr);
    // Sans rien d'ouvert : rien à faire.
    iu.FermerAide();
}

}   // namespace

namespace {

// Sous une palette claire et une sombre (celle que donnent les thèmes
// sombres : liens bleu foncé), texte et liens de chaque rubrique se lisent à
// 4,5:1 au moins sur leur fond, dans la fenêtre et dans la bulle (les
// rubriques n'ont plus de couleur à elles) ; le sommaire n'est pas coupé.
QPalette PaletteSombre() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
    return p;
}

// Le pire contraste des couleurs du texte d'une rubrique (titres, liens,
// cellules) sur son fond : celle de chaque morceau, ou le texte de la palette.
double PireContraste(QTextBrowser* t) {
    const QPalette& p = t->palette();
    double pire = 21;
    for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (it.fragment().text().trimmed().isEmpty()) continue;
            const QColor encre = f.foreground().style() != Qt::NoBrush ? f.foreground().color()
                                                                       : p.color(QPalette::Text);
            const QColor fond = f.background().style() != Qt::NoBrush ? f.background().color()
                                                                      : p.color(QPalette::Base);
            pire = std::min(pire, Contraste(encre, fond));
        }
        // Une cellule de tableau peut avoir son propre fond.
        if (QTextTable* table = qobject_cast<QTextTable*>(QTextCursor(b).currentTable())) {
            const QTextTableCell c = table->cellAt(QTextCursor(b));
            const QBrush fond = c.format().background();
            if (fond.style() != Qt::NoBrush)
                pire = std::min(pire, Contraste(p.color(QPalette::Text), fond.color()));
        }
    }
    return pire;
}

TEST(Lisibilite, RubriquesLisiblesSousPalettesClaireEtSombre) {
    const QPalette avant = QApplication::palette();
    // MPX_CAPTURES=<dossier> : les fenêtres rendues y sont gardées, pour les regarder.
    const QString captures = qEnvironmentVariable("MPX_CAPTURES");
    int numero = 0;
    for (const QPalette& palette : {QPalette(QColor(239, 239, 239)), PaletteSombre()}) {
        QApplication::setPalette(palette);
        ++numero;
        TAideForm f;
        f.resize(900, 700);
        for (int contexte : RubriquesAide()) {
            SCOPED_TRACE(contexte);
            f.Montrer(contexte);
            QCoreApplication::processEvents();
            const QPalette& p = f.RubriqueTexte->palette();
            EXPECT_GE(Contraste(p.color(QPalette::Text), p.color(QPalette::Base)), ContrasteMin);
            EXPECT_GE(Contraste(p.color(QPalette::Link), p.color(QPalette::Base)), ContrasteMin);
            if (!captures.isEmpty())
                f.grab().save(
                    QStringLiteral("%1/aide-%2-%3.png").arg(captures).arg(numero).arg(contexte));
            EXPECT_GE(PireContraste(f.RubriqueTexte), ContrasteMin);
        }
        // Le sommaire tient sa plus longue ligne.
        QListWidget* l = f.SommaireListe;
        EXPECT_GE(l->viewport()->width(), l->sizeHintForColumn(0));
        TAideSurgissante s(9);
        const QPalette& q = s.RubriqueTexte->palette();
        EXPECT_GE(Contraste(q.color(QPalette::Link), q.color(QPalette::Base)), ContrasteMin);
        EXPECT_GE(PireContraste(s.RubriqueTexte), ContrasteMin);
    }
    QApplication::setPalette(avant);
}

}   // namespace
