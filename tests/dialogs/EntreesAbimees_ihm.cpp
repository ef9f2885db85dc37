// Le dialogue des options et l'éditeur d'événement sous des entrées
// abîmées, collées par le menu de la zone comme le fait l'utilisateur :
// lettres à la place d'un nombre, nombres démesurés, signe, vide,
// caractères de contrôle, texte très long ; puis « Ok » ou « Sauver ».
// Chaque zone donne son message ou sa remise, et Moniplex.ini reste un
// profil bien formé, relu à l'identique.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <set>

#include "BancOptions.h"
#include "dialogs/Agenda.h"
#include "dialogs/Options.h"
#include "plateforme/commun/FichierIni.h"

namespace {

const QString Controles = QString::fromLatin1("\t1\r\n\x01\x7f", 6) + QChar(0);
const QString Injection = QStringLiteral("\r\n[Config]\r\nX=1");
const QString Demesure = QStringLiteral("99999999999999999999");
const QString TresLong = QString(100000, QLatin1Char('7'));

class EntreesAbimees : public BancOptions {
protected:
    std::string fichierChoisi;   // réponse du dialogue des fichiers de l'éditeur

    TCouturesOptions Coutures() override {
        TCouturesOptions k = BancOptions::Coutures();
        k.ChercherFichierAgenda = [this](const TDemandeFichier&, QWidget*) {
            return std::optional<std::string>(fichierChoisi);
        };
        return k;
    }

    // Tout le texte de la zone remplacé par le presse-papiers, par
    // « Coller » de son menu (Ctrl+V est une touche filtrée dans les
    // zones de chiffres, comme toute touche hors de leurs caractères).
    static void Coller(QLineEdit* zone, const QString& texte) {
        zone->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(zone->hasFocus()) << zone->objectName().toStdString();
        zone->selectAll();
        if (texte.isEmpty()) {   // rien à coller : la zone vidée au clavier
            QTest::keyClick(zone, Qt::Key_Delete);
            return;
        }
        QApplication::clipboard()->setText(texte);
        std::unique_ptr<QMenu> menu(zone->createStandardContextMenu());
        // L'action dont le raccourci est celui de « Coller ».
        const QString raccourci =
            QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction* coller = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().endsWith(QLatin1Char('\t') + raccourci)) coller = a;
        ASSERT_NE(coller, nullptr);
        ASSERT_TRUE(coller->isEnabled());
        coller->trigger();
        QCoreApplication::processEvents();
    }
    void CollerDans(const char* nom, const QString& texte) {
        auto* zone = W<QLineEdit>(nom);
        Onglet(zone);
        Coller(zone, texte);
    }
    void Ok() {
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(f->OkCmd, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_LT(t.elapsed(), 2000);
    }
};

// Les zones de nombres : ce que garde la zone du texte collé, puis le
// message de « Ok » (vide : accepté, le dialogue se ferme) et la valeur
// appliquée ou remise dans la zone.
struct CasNombre {
    const char* zone;
    QString colle;
    const char* garde;     // texte de la zone après le collage
    const char* message;   // "" : « Ok » accepte
    const char* valeur;    // réglage appliqué, ou texte remis dans la zone
};

TEST_F(EntreesAbimees, ZonesDeNombres) {
    const char* const incorrecte = "Valeur entière incorrecte.";
    const char* const etendue = "Valeur de rafraîchissement invalide (1 à 65535).";
    const char* const espacement = "Valeur invalide (1 à 99).";
    const char* const heure = "Heure incorrecte. L'heure doit être au format \"hh:mm\".";
    const char* const minutes = "Donnez un nombre de minutes compris entre 0 et 59.";
    const CasNombre cas[] = {
        {"RafraichissementBox", "abc", "", incorrecte, "1000"},
        {"RafraichissementBox", Demesure, "1000", "", "1000"},   // trop long : refusé
        {"RafraichissementBox", "99999", "99999", etendue, "1000"},
        {"RafraichissementBox", "-5", "5", "", "5"},
        {"RafraichissementBox", "$FF", "", incorrecte, "1000"},
        {"RafraichissementBox", "", "", incorrecte, "1000"},
        {"RafraichissementBox", Controles, "1", "", "1"},
        {"RafraichissementBox", TresLong, "1000", "", "1000"},
        {"NiceAvertissementBox", "abc", "", "", "-1"},   // vide : ne jamais répéter
        {"NiceAvertissementBox", "-5", "5", "", "5"},
        {"NiceAvertissementBox", Demesure, "60", "", "60"},
        {"NiceAvertissementBox", Controles, "1", "", "1"},
        {"HorizontalBox", "x", "", espacement, ""},
        {"HorizontalBox", "-1", "1", "", "1"},
        {"HorizontalBox", "0", "0", espacement, ""},
        {"HorizontalBox", Controles, "1", "", "1"},
        {"SeuilBox", "ab", "", "", "0"},
        {"SeuilBox", "-5", "5", "", "5"},
        {"SeuilBox", Controles, "1", "", "1"},
        {"EvenementHeureBox", "25:00", "25:00", heure, ""},
        {"EvenementHeureBox", "-5:00", "5:00", "", "05:00"},
        {"EvenementHeureBox", QStringLiteral("\t7:5\r\n"), "7:5", "", "07:05"},
        {"EvenementHeureBox", Demesure, "00:00", "", "00:00"},
        {"EvenementRepeterBox", "75", "75", minutes, ""},
        {"EvenementRepeterBox", "-5", "5", "", "05"},
        // Vide : au lancement, mais à la mise à jour suivante seulement.
        {"EvenementRepeterBox", "ab", "", "", "00"},
    };
    for (const CasNombre& k : cas) {
        SCOPED_TRACE(std::string(k.zone) + " <- " + k.colle.left(24).toStdString());
        etat.Config = TConfig{};
        etat.Avertissement.clear();
        etat.Evenement.clear();
        Creer();
        const std::string zone = k.zone;
        if (zone == "HorizontalBox") Cliquer("HorizontalCheck");
        if (zone == "SeuilBox") Cliquer("AjouterAvertissementCmd");
        if (zone.rfind("Evenement", 0) == 0) {
            Cliquer("AjouterEvenementCmd");
            W(k.zone)->setFocus(Qt::MouseFocusReason);   // l'entrée y met son texte
        }
        CollerDans(k.zone, k.colle);
        auto* w = W<QLineEdit>(k.zone);
        EXPECT_EQ(w->text(), QString::fromUtf8(k.garde));
        Ok();
        if (*k.message) {
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{k.message});
            EXPECT_EQ(w->text(), QString::fromUtf8(k.valeur));
            EXPECT_TRUE(w->hasFocus());
            continue;
        }
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);
        std::string applique;
        if (zone == "RafraichissementBox") applique = std::to_string(etat.Config.Rafraichissement);
        if (zone == "NiceAvertissementBox") applique = std::to_string(etat.Config.RepeterAvertir);
        if (zone == "HorizontalBox") applique = std::to_string(etat.Config.EspacementHorizontal);
        if (zone == "SeuilBox") applique = std::to_string(etat.Avertissement.at(0)->Seuil);
        if (zone.rfind("Evenement", 0) == 0) applique = etat.Evenement.at(0)->Heure;
        EXPECT_EQ(applique, k.valeur);
    }
}

// Les zones de texte de chaque onglet, collées puis sauvées : aucune
// fin de ligne ni caractère de contrôle n'entre, le texte trop long est
// refusé, et le fichier écrit relit chaque valeur telle que montrée.
TEST_F(EntreesAbimees, ZonesDeTexteSauvees) {
    ReglagesRiches();
    Creer();
    struct Cas {
        const char* zone;
        QString colle;
        const char* garde;
    };
    const Cas cas[] = {
        {"ChaineDateBox", Injection, "[Config]X=1"},
        {"ChaineHeureBox", TresLong, "hh:nn:ss"},
        {"DisqueBox", QStringLiteral("c\r\nd\x01"), "cd"},
        {"NomIconeBox", QStringLiteral("a\tb") + QChar(0) + QStringLiteral("c\x7f"), "abc"},
        {"LigneIconeBox", QStringLiteral("/bin/x\n; rm -rf ~\r\n"), "/bin/x; rm -rf ~"},
        {"ParamIconeBox", Injection, "[Config]X=1"},
        {"RepIconeBox", TresLong, ""},
    };
    f->IconList->setCurrentRow(0);
    QCoreApplication::processEvents();
    for (const Cas& k : cas) {
        CollerDans(k.zone, k.colle);
        EXPECT_EQ(W<QLineEdit>(k.zone)->text(), QString::fromUtf8(k.garde)) << k.zone;
    }
    QTest::mouseClick(f->SauverCmd, Qt::LeftButton);
    ASSERT_FALSE(f->isVisible());
    EXPECT_EQ(iu.Nombre(GenreAppel::BoiteMessage), 0);

    const std::string octets = p.profilsSimules.Fichier("Moniplex.ini").value_or("");
    // Chaque ligne finit par CR LF, sans autre caractère de contrôle.
    for (std::size_t i = 0; i < octets.size(); ++i) {
        const unsigned char o = static_cast<unsigned char>(octets[i]);
        if (o == '\r') {
            EXPECT_EQ(octets[i + 1], '\n') << i;
        } else if (o == '\n') EXPECT_EQ(octets[i - 1], '\r') << i;
        else EXPECT_TRUE(o >= 0x20 && o != 0x7f) << "octet " << int(o) << " en " << i;
    }
    std::multiset<std::string> sections;
    for (std::size_t debut = 0; debut < octets.size();) {
        const std::size_t fin = octets.find("\r\n", debut);
        const std::string ligne = octets.substr(debut, fin - debut);
        if (!ligne.empty() && ligne[0] == '[') sections.insert(ligne);
        EXPECT_NE(ligne, "X=1");
        debut = fin + 2;
    }
    EXPECT_EQ(sections.count("[Config]"), 1u);
    const FichierIni ini = FichierIni::Analyser(
        p.profilsSimules.FichierUtf8("Moniplex.ini").value_or(""));
    EXPECT_EQ(ini.Lire("Config", "X"), std::nullopt);
    EXPECT_EQ(ini.Lire("Config", "ChaineDate"), "[Config]X=1");
    EXPECT_EQ(ini.Lire("Config", "ChaineHeure"), "hh:nn:ss");
    EXPECT_EQ(ini.Lire("Icone_0", "Nom"), "abc");
    EXPECT_EQ(ini.Lire("Icone_0", "Commande"), "/bin/x; rm -rf ~");
    EXPECT_EQ(ini.Lire("Icone_0", "Paramètres"), "[Config]X=1");
    EXPECT_EQ(ini.Lire("Icone_0", "Répertoire"), std::nullopt);
    EXPECT_EQ(Lecteurs(), (std::vector<int>{0, 3, 4}));   // total, C, D
}

// Un nom de fichier peut tenir une fin de ligne (Linux le permet) : choisi
// par « ... » de l'éditeur, il est refusé aussitôt, dit, et le réglage de
// l'archiveur reste ; aucune ligne, clé ou section n'est fabriquée.
TEST_F(EntreesAbimees, FinDeLigneDUnNomDeFichierNOuvrePasDeSection) {
    p.profilsSimules.PoserFichier("Moniplex.ini", "[Config]\r\nLha=lha.exe\r\n");
    Creer();
    Cliquer("AjouterEvenementCmd");
    fichierChoisi = "/opt/a" + Injection.toStdString() + "/lha";
    dansEditeur = [](TAgendaForm& e) {
        e.PageControl->setCurrentIndex(2);
        QTest::mouseClick(e.LhaCmd, Qt::LeftButton);
    };
    Cliquer("ProprietesEvenementCmd");
    EXPECT_EQ(etat.Config.Lha, "lha.exe");
    ASSERT_FALSE(iu.TextesBoites().empty());
    EXPECT_EQ(iu.TextesBoites().back(), TexteNomAvecSautDeLigne);
    QTest::mouseClick(f->SauverCmd, Qt::LeftButton);
    const std::string octets = p.profilsSimules.Fichier("Moniplex.ini").value_or("");
    EXPECT_EQ(octets.find("[Config]"), octets.rfind("[Config]"));
    EXPECT_EQ(octets.find("\r\nX=1"), std::string::npos);
    const FichierIni ini = FichierIni::Analyser(octets);
    EXPECT_EQ(ini.Lire("Config", "Rafraichissement"), "1000");   // la sauvegarde a eu lieu
    EXPECT_EQ(ini.Lire("Config", "Lha"), "lha.exe");
    EXPECT_EQ(ini.Lire("Config", "X"), std::nullopt);
}

// L'éditeur d'événement : un message fait seulement de fins de ligne est
// vide, et refusé par « Ok » ; les autres zones gardent le texte propre.
TEST_F(EntreesAbimees, EditeurDEvenement) {
    Creer();
    Cliquer("AjouterEvenementCmd");
    std::vector<std::string> boites;
    int essai = 0;
    dansEditeur = [&](TAgendaForm& e) {
        auto* message = e.findChild<QLineEdit*>(QStringLiteral("AvertissementBox"));
        Coller(message, QStringLiteral("\r\n\t\x01"));
        EXPECT_EQ(message->text(), QString());
        QTest::mouseClick(e.OkCmd, Qt::LeftButton);
        EXPECT_TRUE(e.isVisible());
        boites = iu.TextesBoites();
        Coller(message, TresLong);
        EXPECT_EQ(message->text(), QString());
        Coller(message, QStringLiteral("Réunion\r\n[Config]") + QChar(0));
        EXPECT_EQ(message->text(), QStringLiteral("Réunion[Config]"));
        e.PageControl->setCurrentIndex(1);
        for (const char* nom : {"LigneTacheBox", "RepTacheBox"}) {
            auto* z = e.findChild<QLineEdit*>(QLatin1String(nom));
            Coller(z, QStringLiteral("/tmp/a b\r\n;c"));
            EXPECT_EQ(z->text(), QStringLiteral("/tmp/a b;c")) << nom;
        }
        e.PageControl->setCurrentIndex(0);
        QTest::mouseClick(e.OkCmd, Qt::LeftButton);
        ++essai;
    };
    Cliquer("ProprietesEvenementCmd");
    EXPECT_EQ(essai, 1);
    EXPECT_EQ(boites, std::vector<std::string>{"Veuillez remplir le message d'avertissement."});
    QTest::mouseClick(f->SauverCmd, Qt::LeftButton);
    ASSERT_EQ(etat.Evenement.size(), 1u);
    EXPECT_EQ(etat.Evenement[0]->Message, "Réunion[Config]");
    const FichierIni ini = FichierIni::Analyser(
        p.profilsSimules.FichierUtf8("Moniplex.ini").value_or(""));
    EXPECT_EQ(ini.Lire("Evenement_0", "Message"), "Réunion[Config]");
}

}   // namespace
