// Icônes dont le fichier d'image est abîmé : PNG tronqué, PNG qui annonce
// une taille démesurée, image réelle de 100 Mo (fichier creux), tube
// nommé, /dev/zero, répertoire, fichier absent ou illisible, lien en
// boucle. Le tableau de bord les montre avec une image de repli, sans
// jamais attendre, et l'onglet « Icones » montre puis garde l'image.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/Etat.h"
#include "dashboard/Monifrm.h"
#include "dialogs/Options.h"
#include "icons/Icone.h"
#include "support/MachineSimulee.h"
#include "support/RepertoireTemporaire.h"
#include "support/TableauIconesEssai.h"

namespace fs = std::filesystem;

namespace {

quint32 Crc32(const QByteArray& octets) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char o : octets) {
        crc ^= quint8(o);
        for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray Png(int cote) {
    QImage image(cote, cote, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return png;
}

// Un PNG valide dont l'en-tête annonce 100 000 x 100 000 pixels (CRC juste).
QByteArray PngDemesure() {
    QByteArray png = Png(1);
    qToBigEndian<quint32>(100000, png.data() + 16);
    qToBigEndian<quint32>(100000, png.data() + 20);
    qToBigEndian<quint32>(Crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

// Une vraie image BMP de 7000 x 4700 en 24 bits : 100 Mo, sauf l'en-tête
// dans un trou du fichier (creux, presque rien sur le disque).
void BmpCreux(const std::string& chemin) {
    const int l = 7000, h = 4700;
    const quint32 donnees = quint32((l * 3 + 3) & ~3) * h;
    QByteArray t(54, '\0');
    t[0] = 'B';
    t[1] = 'M';
    qToLittleEndian<quint32>(54 + donnees, t.data() + 2);
    qToLittleEndian<quint32>(54, t.data() + 10);
    qToLittleEndian<quint32>(40, t.data() + 14);
    qToLittleEndian<qint32>(l, t.data() + 18);
    qToLittleEndian<qint32>(h, t.data() + 22);
    qToLittleEndian<quint16>(1, t.data() + 26);
    qToLittleEndian<quint16>(24, t.data() + 28);
    qToLittleEndian<quint32>(donnees, t.data() + 34);
    QFile f(QString::fromStdString(chemin));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(t);
    f.close();
    fs::resize_file(chemin, 54 + donnees);
}

// Garde-fou d'un tube nommé : si le programme s'y bloque en lecture,
// l'ouvrir en écriture au bout de 3 s le libère (il lit une fin de
// fichier) ; le test échoue alors sur sa durée au lieu de pendre.
class GardeTube {
public:
    explicit GardeTube(std::string tube)
        : fil_([this, tube = std::move(tube)] {
              std::unique_lock<std::mutex> verrou(m_);
              if (cv_.wait_for(verrou, std::chrono::seconds(3), [this] { return fini_; })) return;
              const int fd = ::open(tube.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    ~GardeTube() {
        {
            std::lock_guard<std::mutex> verrou(m_);
            fini_ = true;
        }
        cv_.notify_all();
        fil_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool fini_ = false;
    std::thread fil_;
};

class IconesAbimees : public SurMachineSimulee {
protected:
    RepertoireTemporaire rep{"icones-abimees"};
    std::vector<std::string> fichiers;   // un par icône, dans l'ordre

    void SetUp() override {
        const auto ecrire = [this](const char* nom, const QByteArray& octets) {
            QFile f(QString::fromStdString(Chemin(nom)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(octets);
        };
        QByteArray tronque = Png(32).left(40);   // signature et IHDR, puis du bruit
        tronque += QByteArray(200, '\xA5');
        ecrire("tronque.png", tronque);
        ecrire("demesure.png", PngDemesure());
        ecrire("illisible.png", Png(32));
        ASSERT_EQ(::chmod(Chemin("illisible.png").c_str(), 0), 0);
        ASSERT_EQ(::mkfifo(Chemin("tube.png").c_str(), 0600), 0);
        fs::create_directory(Chemin("dossier.ico"));
        fs::create_symlink(Chemin("boucle.png"), Chemin("boucle.png"));
        for (const char* nom : {"tronque.png", "demesure.png", "illisible.png", "tube.png",
                                "dossier.ico", "absent.png", "boucle.png"})
            fichiers.push_back(Chemin(nom));
        fichiers.push_back("/dev/zero");
    }
    void TearDown() override {
        DetruireFenetresIcones(etat);
        for (TIconeForm* w : Fenetres()) delete w;
    }
    std::string Chemin(const char* nom) const { return (rep / nom).string(); }

    // Le fichier de configuration : une icône par fichier d'image.
    std::string Configuration() const {
        std::string ini = "[Config]\nListeDisques=C\nNombreIcones=" +
                          std::to_string(fichiers.size()) + "\n";
        for (std::size_t i = 0; i < fichiers.size(); ++i)
            ini += "[Icone_" + std::to_string(i) + "]\nNom=Icone " + std::to_string(i) +
                   "\nCommande=prog\nIcone=" + fichiers[i] + "\n";
        return ini;
    }
};

// Le tableau de bord se montre avec toutes ses icônes, chacune avec une
// image de 32 pixels, et sans attendre le tube ni /dev/zero.
TEST_F(IconesAbimees, LeTableauDeBordLesMontreSansAttendre) {
    p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
    p.profilsSimules.PoserFichierUtf8("Moniplex.ini", Configuration());
    GardeTube garde(Chemin("tube.png"));
    QElapsedTimer duree;
    duree.start();
    auto tableau = std::make_unique<TMoniplexForm>(etat);
    tableau->show();
    QCoreApplication::processEvents();
    EXPECT_LT(duree.elapsed(), 1500);
    ASSERT_EQ(etat.Icones.size(), fichiers.size());
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        auto* f = dynamic_cast<TIconeForm*>(etat.Icones[i]->Fenetre);
        ASSERT_NE(f, nullptr) << fichiers[i];
        EXPECT_TRUE(f->isVisible()) << fichiers[i];
        EXPECT_EQ(f->Apercu().deviceIndependentSize().toSize(), QSize(32, 32)) << fichiers[i];
    }
    // Le fichier absent et le lien en boucle : l'image du programme.
    const QImage programme = IconeDuProgramme().pixmap(QSize(32, 32), 1.0).toImage();
    for (std::size_t i : {5u, 6u})
        EXPECT_EQ(dynamic_cast<TIconeForm*>(etat.Icones[i]->Fenetre)
                      ->Image()
                      .pixmap(QSize(32, 32), 1.0)
                      .toImage(),
                  programme)
            << fichiers[i];
    EXPECT_TRUE(iu.TextesBoites().empty());
    tableau.reset();
}

// Une vraie image de 100 Mo : lue une fois, la fenêtre n'en garde qu'une
// image à sa mesure, pas les 130 Mo de pixels.
TEST_F(IconesAbimees, UneImageDeCentMegaOctets) {
    BmpCreux(Chemin("grande.bmp"));
    ASSERT_GE(fs::file_size(Chemin("grande.bmp")), 98'000'000u);
    TableauEssai tableau;
    QElapsedTimer duree;
    duree.start();
    TIconeForm* f = CreerFenetreIcone(etat, tableau, "Grande", Chemin("grande.bmp"), 0);
    EXPECT_LT(duree.elapsed(), 3000);
    const QSize apercu = f->Apercu().deviceIndependentSize().toSize();
    EXPECT_EQ(std::max(apercu.width(), apercu.height()), 32);
    for (const QSize& taille : f->Image().availableSizes())
        EXPECT_LE(std::max(taille.width(), taille.height()), 256) << taille.width();
    delete f;
    fs::remove(Chemin("grande.bmp"));
}

// L'onglet « Icones » : chaque icône choisie montre son image (ou rien),
// et « Garder l'image de l'icone » écrit un fichier .ICO de l'image
// montrée ou répond « Image de l'icone indéfinie. », sans attendre.
TEST_F(IconesAbimees, LOngletLesMontreEtLesGarde) {
    TableauEssai tableau;
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        auto icone = std::make_unique<TIcone>();
        AffecterTexte(*icone, ChampTexte::Nom, "Icone " + std::to_string(i));
        AffecterTexte(*icone, ChampTexte::Ligne, "prog");
        AffecterTexte(*icone, ChampTexte::FichierIcone, fichiers[i]);
        etat.Icones.push_back(std::move(icone));
    }
    TCouturesOptions k;
    k.Polices = [] { return std::vector<std::string>{"DejaVu Sans"}; };
    k.DetruireFenetre = DetruireFenetreIcone;
    k.Tableau = &tableau;
    GardeTube garde(Chemin("tube.png"));
    TOptionsForm f(etat, k);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.PageControl->setCurrentIndex(5);
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        SCOPED_TRACE(fichiers[i]);
        iu.Effacer();
        QElapsedTimer duree;
        duree.start();
        QListWidget* liste = f.IconList;
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(liste->item(int(i))).center());
        QTest::mouseClick(f.GarderCmd, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_LT(duree.elapsed(), 1000);
        const std::string garde = *(*f.Dialogue().TempIcone)[i]->FichierIcone;
        if (iu.TextesBoites().empty()) {
            EXPECT_EQ(fs::path(garde).extension(), ".ICO");
            EXPECT_TRUE(p.fichiersSimules.LireFichier(garde).has_value());
        } else {
            EXPECT_EQ(iu.TextesBoites(), std::vector<std::string>{"Image de l'icone indéfinie."});
            EXPECT_EQ(garde, fichiers[i]);
        }
    }
    f.reject();
}

}   // namespace

namespace {

// Un .desktop dont l'Icon est un tube nommé, et une image sous un montage
// muet (réponse réglée de la machine) : l'image de repli, sans attendre.
TEST_F(IconesAbimees, UnTubeDerriereUnDesktopEtUnMontageMuet) {
    const std::string desktop = Chemin("tube.desktop");
    {
        QFile f(QString::fromStdString(desktop));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[Desktop Entry]\nName=T\nIcon=" + Chemin("tube.png") + "\n").c_str());
    }
    LectureBornee muet;
    muet.Issue = IssueLecture::DelaiDepasse;
    p.lecturesSimulees.Reponses["/m/x.png"] = muet;
    GardeTube garde(Chemin("tube.png"));
    TableauEssai tableau;
    const QImage programme = IconeDuProgramme().pixmap(QSize(32, 32), 1.0).toImage();
    QElapsedTimer duree;
    duree.start();
    for (const std::string& fichier : {desktop, std::string("/m/x.png")}) {
        TIconeForm* f = CreerFenetreIcone(etat, tableau, "Icone", fichier, 0);
        EXPECT_EQ(f->Image().pixmap(QSize(32, 32), 1.0).toImage(), programme) << fichier;
        delete f;
    }
    EXPECT_LT(duree.elapsed(), 1000);
    EXPECT_NE(std::find(p.lecturesSimulees.Demandes.begin(), p.lecturesSimulees.Demandes.end(),
                        Chemin("tube.png")),
              p.lecturesSimulees.Demandes.end());   // l'Icon passe aussi par la plate-forme
}

}   // namespace
