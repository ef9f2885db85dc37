// Entrée du programme : machine (hôte Linux ou scénario simulé), instance
// unique, textes, puis la fenêtre du tableau de bord et la boucle.
#include <unistd.h>
#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alerts/InterfaceQt.h"
#include "app/Demarrage.h"
#include "app/LigneDeCommande.h"
#include "app/SignauxArretQt.h"
#include "app/TraductionsQt.h"
#include "config/ClesConfig.h"
#include "config/Etat.h"
#include "config/Profil.h"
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

// Variables posées pour Qt seul, retirées de l'environnement une fois Qt
// lancé : les programmes que lancent les icônes et l'agenda n'en héritent pas.
class VariablesPourQt {
public:
    void Poser(const char* nom, const char* valeur) {
        if (std::getenv(nom)) return;   // le choix de l'utilisateur prime
        setenv(nom, valeur, 1);
        posees_.push_back(nom);
    }
    void Retirer() {
        for (const char* nom : posees_) unsetenv(nom);
        posees_.clear();
    }

private:
    std::vector<const char*> posees_;
};

// Sous Wayland, la fenêtre se place elle-même : XWayland (xcb) quand il est
// là et que l'utilisateur n'a rien choisi ; sinon Wayland tel quel.
void ChoisirPlateformeGraphique(VariablesPourQt& variables) {
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland = std::getenv("WAYLAND_DISPLAY") ||
                         (session && std::strcmp(session, "wayland") == 0);
    if (wayland && std::getenv("DISPLAY")) variables.Poser("QT_QPA_PLATFORM", "xcb");
}

// Images poussées au serveur X : par mémoire partagée, Qt attend le serveur
// (un aller-retour, le fil des événements X réveillé) avant de repeindre une
// ligne déjà poussée ; par la socket, rien à attendre. Mesuré sous Xvfb : la
// socket coûte 21 % de moins à 1 s et 35 % à 100 ms, la mémoire partagée
// 18 % de moins à 1 ms, quand chaque ligne change. Choisi au démarrage selon
// la période lue (un changement dans les options vaut au prochain démarrage).
constexpr std::uint32_t PeriodeSansMemoirePartagee = 50;   // ms

void ChoisirTransportImages(Plateforme& machine, VariablesPourQt& variables) {
    if (!machine.AProfils()) return;
    const std::uint32_t periode = machine.Profils().GetPrivateProfileInt(
        SectionConfig, "Rafraichissement", 1000, FichierConfiguration);
    if (periode >= PeriodeSansMemoirePartagee) variables.Poser("QT_XCB_NO_MITSHM", "1");
}

// Un bus de session muet figerait Qt lui-même : son pont d'accessibilité
// s'y joint sur le fil de la fenêtre, sans délai, avant même que le tableau
// de bord ne se montre. Qt ne le voit donc pas le temps de créer ce pont ;
// les programmes lancés ensuite retrouvent l'adresse d'origine, et la
// session du bureau le sonde à chaque demande.
constexpr int DelaiBusAuDemarrage = 2000;   // ms

class BusDeSessionPourQt {
public:
    explicit BusDeSessionPourQt(const QString& adresse) {
        if (adresse.isEmpty() || BusRepond(adresse, DelaiBusAuDemarrage)) return;
        if (const char* v = std::getenv("DBUS_SESSION_BUS_ADDRESS")) origine_ = v;
        masque_ = true;
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    // Qt lancé : le pont est créé maintenant, sans bus, puis l'adresse rendue.
    void Rendre() {
        if (!masque_) return;
        masque_ = false;
        QAccessible::isActive();
        if (origine_) setenv("DBUS_SESSION_BUS_ADDRESS", origine_->c_str(), 1);
        else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    bool masque_ = false;
    std::optional<std::string> origine_;
};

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
    // La machine : l'hôte, ou la machine Windows décrite par un scénario ;
    // sans Qt, lue avant lui pour choisir le transport des images.
    std::unique_ptr<SessionLinuxQt> session;
    std::unique_ptr<Plateforme> plateforme;
    PlateformeLinux* hote = nullptr;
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
        auto machine = std::make_unique<PlateformeLinux>();
        hote = machine.get();
        plateforme = std::move(machine);
    }
    VariablesPourQt variables;
    ChoisirPlateformeGraphique(variables);
    ChoisirTransportImages(*plateforme, variables);
    // Les bus de la session du bureau, lus avant que Qt ne les touche.
    const ReglagesSessionLinux reglagesSession = ReglagesSessionLinux::DeLEnvironnement();
    BusDeSessionPourQt busPourQt(reglagesSession.AdresseSession);
    QApplication application(argc, argv);
    busPourQt.Rendre();
    variables.Retirer();
    ChargerTraductionsQt(application);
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

    // La session du bureau (gestionnaire de session ou logind, par D-Bus)
    // demande Qt.
    if (hote) {
        session = std::make_unique<SessionLinuxQt>(reglagesSession);
        hote->BrancherSession(*session);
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
