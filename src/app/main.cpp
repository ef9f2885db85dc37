// Entrée du programme : machine (hôte Linux ou scénario simulé), instance
// unique, textes, puis la fenêtre du tableau de bord et la boucle.
#include <unistd.h>
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Demarrage.h"
#include "app/InterfaceQt.h"
#include "app/LigneDeCommande.h"
#include "app/SignauxArretQt.h"
#include "config/Etat.h"
#include "dashboard/Monifrm.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/linux/SessionLinuxQt.h"
#include "plateforme/simulee/Scenario.h"
#include "pont/Pont32.h"

namespace {

constexpr int PauseBulles = 1000;   // ms avant l'apparition d'une bulle d'aide

// Délai des bulles d'aide de toute l'application.
class StyleMoniplex : public QProxyStyle {
public:
    int styleHint(StyleHint indice, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retour) const override {
        if (indice == QStyle::SH_ToolTip_WakeUpDelay) return PauseBulles;
        return QProxyStyle::styleHint(indice, option, widget, retour);
    }
};

// Sous Wayland, la fenêtre se place elle-même : XWayland (xcb) quand il est
// là et que l'utilisateur n'a rien choisi ; sinon Wayland tel quel.
void ChoisirPlateformeGraphique() {
    if (std::getenv("QT_QPA_PLATFORM")) return;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland = std::getenv("WAYLAND_DISPLAY") ||
                         (session && std::strcmp(session, "wayland") == 0);
    if (wayland && std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "xcb", 1);
}

}   // namespace

int main(int argc, char** argv) {
    // Avant QApplication : l'aide et la version n'ont pas besoin d'écran.
    {
        const std::vector<std::string> arguments(argv + (argc > 0), argv + argc);
        const ResultatLigne ligne = LireLigneDeCommande(arguments, qVersion());
        if (ligne.Action != ActionLigne::Lancer) {
            std::fputs(ligne.Texte.c_str(), ligne.Action == ActionLigne::Erreur ? stderr : stdout);
            return ligne.Code;
        }
    }
    ChoisirPlateformeGraphique();
    QApplication application(argc, argv);
    // L'icône du programme, sur la fenêtre et sur chaque boîte de message.
    // Lue comme PNG, sans sonder ni charger les modules d'images (SVG, JPEG...),
    // dans les tailles que montrent barres et sélecteurs de fenêtres : chaque
    // taille reste en mémoire tant que le programme tourne (256 pixels : 256 Kio).
    {
        QIcon icone;
        for (int taille : {16, 24, 32, 48, 64}) {
            QImageReader lecteur(QStringLiteral(":/moniplex/%1x%1/moniplex.png").arg(taille),
                                 "png");
            lecteur.setAutoDetectImageFormat(false);
            icone.addPixmap(QPixmap::fromImage(lecteur.read()));
        }
        QApplication::setWindowIcon(icone);
    }
    // Sous Wayland, la fenêtre se rattache à son entrée du menu.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.moniplex.Moniplex"));
    QApplication::setApplicationName(QStringLiteral("Moniplex"));
    QApplication::setStyle(new StyleMoniplex);
    // Dès maintenant : un arrêt demandé pendant le démarrage ferme le tableau
    // de bord dès qu'il est montré, au lieu de tuer le programme.
    TSignauxArret arret;

    // La machine : l'hôte, ou la machine Windows décrite par un scénario.
    SessionLinuxQt session;
    std::unique_ptr<Plateforme> plateforme;
    const char* scenario = std::getenv("MONIPLEX_SIMULATION");
    if (scenario && *scenario) {
        std::string erreur;
        plateforme = ChargerScenario(scenario, erreur);
        if (!plateforme) {
            // Scénario mal formé : message en français et code 2.
            std::fprintf(stderr, "%s\n", erreur.c_str());
            return 2;
        }
    } else {
        auto hote = std::make_unique<PlateformeLinux>();
        hote->BrancherSession(session);
        plateforme = std::move(hote);
    }

    TInterfaceQt interface;
    TEtat etat(*plateforme, interface);
    // Un arrêt demandé pendant une boîte du démarrage (« déjà lancé », une
    // erreur du chargement) la ferme et le programme s'arrête, au lieu
    // d'attendre qu'on y réponde.
    bool arretAuDemarrage = false;
    const QMetaObject::Connection arretAvantTableau = QObject::connect(
        &arret, &TSignauxArret::ArretDemande, &application, [&] {
            arretAuDemarrage = true;
            // exit, pas quit : la boucle principale ne tourne pas encore ;
            // exit fait sortir la boucle de la boîte ouverte.
            QCoreApplication::exit(0);
        });
    // Pont 32 bits, instance unique (message et fin sans lire la
    // configuration), crédits ; crédits altérés : fin sans message.
    const IssueDemarrage issue = Demarrer(etat);
    if (issue != IssueDemarrage::Continuer) {
        LibererPont32(etat);
        return CodeSortie(issue);
    }

    // Aide : rubriques de aide/, compilées dans le programme (InterfaceQt).
    {
        TMoniplexForm MoniplexForm(etat);
        interface.DefinirFenetrePrincipale(&MoniplexForm);
        // SIGTERM, SIGINT, SIGHUP et la fin de session ferment comme le
        // bouton quitter : position gardée.
        QObject::disconnect(arretAvantTableau);
        QObject::connect(&arret, &TSignauxArret::ArretDemande, &MoniplexForm,
                         [&MoniplexForm] { MoniplexForm.close(); });
        if (!arretAuDemarrage) {
            MoniplexForm.show();
            application.exec();
        }
    }
    // Fin de la boucle : le texte d'à propos est libéré, le code est toujours 0.
    etat.TexteAPropos.clear();
    // Puis la libération du pont préparée au démarrage, avant la fin sans retour.
    LibererPont32(etat);
    // Tout ce qui compte est écrit (position, configuration, journal) : le
    // processus s'arrête sans attendre ses fils (un son en cours, une sonde
    // de disque) ni le démontage de Qt, et la fenêtre part aussitôt.
    std::fflush(nullptr);
    _exit(0);
}
