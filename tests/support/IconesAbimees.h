// Icônes dont le fichier d'image est abîmé : PNG tronqué, PNG qui annonce
// une taille démesurée, image réelle de 100 Mo (fichier creux), tube
// nommé, /dev/zero, répertoire, fichier absent ou illisible, lien en
// boucle ; le banc que partagent les icônes, le tableau de bord et
// l'onglet « Icones » (icônes et au-dessus).
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "icons/Icone.h"
#include "support/MachineSimulee.h"
#include "support/RepertoireTemporaire.h"
#include "support/TableauIconesEssai.h"

inline quint32 Crc32(const QByteArray& octets) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char o : octets) {
        crc ^= quint8(o);
        for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray Png(int cote) {
    QImage image(cote, cote, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return png;
}

// Un PNG valide dont l'en-tête annonce 100 000 x 100 000 pixels (CRC juste).
inline QByteArray PngDemesure() {
    QByteArray png = Png(1);
    qToBigEndian<quint32>(100000, png.data() + 16);
    qToBigEndian<quint32>(100000, png.data() + 20);
    qToBigEndian<quint32>(Crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

// Une vraie image BMP de 7000 x 4700 en 24 bits : 100 Mo, sauf l'en-tête
// dans un trou du fichier (creux, presque rien sur le disque).
inline void BmpCreux(const std::string& chemin) {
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
    std::filesystem::resize_file(chemin, 54 + donnees);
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
        std::filesystem::create_directory(Chemin("dossier.ico"));
        std::filesystem::create_symlink(Chemin("boucle.png"), Chemin("boucle.png"));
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
