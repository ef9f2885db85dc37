// « Sauver » de bout en bout : le vrai dialogue, son bouton cliqué, puis le
// fichier relu par un nouveau démarrage. Sur l'hôte Linux (un vrai
// Moniplex.ini dans un répertoire temporaire) : chaque caractère tapé est
// gardé, et un fichier qui ne peut être écrit est dit dans une boîte. Sur
// la machine Windows simulée : la même boîte quand la machine signale ces
// échecs, le silence de Windows 3.1 sinon.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BancOptions.h"
#include "config/Chargement.h"
#include "config/Etat.h"
#include "dialogs/Options.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "support/Fichiers.h"
#include "support/InterfaceEnregistreuse.h"
#include "support/RepertoireTemporaire.h"

namespace fs = std::filesystem;

namespace {

const std::string Message = "Réunion d'équipe — café ☕ à 10 h";
const std::string Suite = ".\rIls restent appliqués jusqu'à la fin de la session.";

// Un démarrage sur l'hôte Linux : Moniplex.ini sous un répertoire temporaire.
struct Demarrage {
    explicit Demarrage(const fs::path& repertoire) : p(Chemins(repertoire)) {
        ChargerConfiguration(etat);
    }
    static CheminsLinux Chemins(const fs::path& repertoire) {
        CheminsLinux c;
        c.RepertoireWindows = repertoire.string();
        c.RepertoireEtat = (repertoire / "etat").string();
        c.RepertoireDonnees = (repertoire / "donnees").string();
        c.RepertoireExecution = repertoire.string();
        c.RepertoireExecutable = repertoire.string();
        return c;
    }
    PlateformeLinux p;
    InterfaceEnregistreuse iu;
    TEtat etat{p, iu};
};

class SauverSurLinux : public ::testing::Test {
protected:
    RepertoireTemporaire temporaire{"sauver"};
    const fs::path repertoire = temporaire / "moniplex";
    const fs::path ini = repertoire / "Moniplex.ini";

    void SetUp() override {
        fs::create_directories(repertoire);
        fs::copy_file(fs::path(MPX_FIXTURES) / "profils" / "Moniplex.ini", ini);
    }

    // Ouvre le dialogue, tape le rafraîchissement, clique « Sauver ».
    void Sauver(Demarrage& d) {
        TOptionsForm f(d.etat, CouturesBureau());
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        auto* zone = f.findChild<QLineEdit*>("RafraichissementBox");
        ASSERT_NE(zone, nullptr);
        zone->setFocus();
        zone->selectAll();
        QTest::keyClicks(zone, "250");
        QTest::mouseClick(f.SauverCmd, Qt::LeftButton);
        EXPECT_EQ(f.result(), OptionsSauver);
    }
    void AjouterMessage(Demarrage& d, const std::string& texte) {
        auto e = std::make_unique<TEvenement>();
        e->Type = GenreEvenement::Message;
        e->Heure = "10:00";
        e->Message = texte;
        d.etat.Evenement.push_back(std::move(e));
    }
};

TEST_F(SauverSurLinux, ChaqueCaractereTapeEstGarde) {
    {
        Demarrage d(repertoire);
        AjouterMessage(d, Message);
        Sauver(d);
        EXPECT_EQ(d.iu.Nombre(GenreAppel::BoiteMessage), 0);
    }
    Demarrage relu(repertoire);
    ASSERT_EQ(relu.etat.Evenement.size(), 1u);
    EXPECT_EQ(relu.etat.Evenement[0]->Message, Message);
    EXPECT_EQ(relu.etat.Config.Rafraichissement, 250);
    EXPECT_EQ(LireTexte(relu.p.Profils(), "Inconnue", "Clé", ""), "garde œuvre €");
    EXPECT_NE(LireOctets(ini).find("Message=" + Message + "\r\n"), std::string::npos);
}

// Des lettres que le 1252 tient : le fichier reste en 1252.
TEST_F(SauverSurLinux, FichierWindows1252ResteEn1252) {
    {
        Demarrage d(repertoire);
        AjouterMessage(d, "Réunion d'équipe — café à 10 h");
        Sauver(d);
    }
    const std::string octets = LireOctets(ini);
    EXPECT_NE(octets.find("Message=R\xE9union d'\xE9quipe \x97 caf\xE9 \xE0 10 h\r\n"),
              std::string::npos);
    EXPECT_NE(octets.find("Cl\xE9=garde \x9Cuvre \x80\r\n"), std::string::npos);
    Demarrage relu(repertoire);
    EXPECT_EQ(relu.etat.Evenement.at(0)->Message, "Réunion d'équipe — café à 10 h");
}

// Un Moniplex.ini qui ne peut être écrit : la boîte nomme le fichier et la
// raison, le fichier reste tel qu'il était, les réglages restent appliqués.
TEST_F(SauverSurLinux, FichierImpossibleAEcrireDitPourquoi) {
    struct Cas {
        const char* nom;
        std::function<void()> preparer;
        std::string raison;
    };
    const std::vector<Cas> cas = {
        {"fichier en lecture seule", [&] { fs::permissions(ini, fs::perms::owner_read); },
         "permission refusée"},
        {"un répertoire à sa place",
         [&] {
             fs::remove(ini);
             fs::create_directory(ini);
         },
         "un répertoire porte ce nom"},
    };
    for (const auto& c : cas) {
        c.preparer();
        const std::string avant = fs::is_regular_file(ini) ? LireOctets(ini) : "";
        Demarrage d(repertoire);
        Sauver(d);
        EXPECT_EQ(d.iu.TextesBoites(),
                  std::vector<std::string>{"Impossible d'enregistrer les réglages dans " +
                                           ini.string() + " : " + c.raison + Suite})
            << c.nom;
        EXPECT_EQ(d.etat.Config.Rafraichissement, 250) << c.nom;
        if (fs::is_regular_file(ini)) {
            EXPECT_EQ(LireOctets(ini), avant) << c.nom;
        }
    }
}

// La machine Windows simulée : silencieuse comme Windows 3.1, ou la même
// boîte quand la machine signale ces échecs.
class SauverSimule : public BancOptions {};

TEST_F(SauverSimule, RefusDitSelonLaMachine) {
    p.profilsSimules.LectureSeule = true;
    p.profilsSimules.RaisonRefus = "la disquette est protégée";
    for (bool signaler : {false, true}) {
        p.Usages().SignalerEchecsEnregistrement = signaler;
        Creer();
        QTest::mouseClick(f->SauverCmd, Qt::LeftButton);
        EXPECT_EQ(f->result(), OptionsSauver);
        const std::vector<std::string> attendues =
            signaler ? std::vector<std::string>{"Impossible d'enregistrer les réglages dans "
                                                "C:\\WINDOWS\\Moniplex.ini : la disquette est "
                                                "protégée" +
                                                Suite}
                     : std::vector<std::string>{};
        EXPECT_EQ(iu.TextesBoites(), attendues) << signaler;
        EXPECT_FALSE(p.profilsSimules.Fichier("Moniplex.ini"));
    }
}

}   // namespace
