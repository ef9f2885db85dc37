// TOptionsForm : le dialogue des options en Qt. Il montre les valeurs des
// contrôles du cœur (ValeursOptions.h) et y porte ce que fait
// l'utilisateur ; toute règle est dans le cœur.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/CadreOptions.h"
#include "dialogs/EditeurEvenement.h"
#include "dialogs/OngletIcones.h"
#include "dialogs/ValeursOptions.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TExempleJauge;
class TPastille;
class TDefilement;
class TZoneSaisie;
struct TEtat;
class ITableauIcones;
class TAgendaForm;

// Ce que le dialogue demande au bureau ; les tests le remplacent.
struct TCouturesOptions {
    // Dialogue des couleurs : la couleur choisie, ou l'initiale si l'on annule.
    std::function<TCouleur(TCouleur initiale, QWidget* parent)> ChoisirCouleur;
    // Noms des polices installées pour l'écran.
    std::function<std::vector<std::string>()> Polices;
    // Onglet « Icones » : le tableau de bord qui range les fenêtres créées
    // (absent : la fenêtre de premier niveau qui en est un), et le dialogue
    // « Parcourir » ouvert sur ce filtre (absent : celui de Qt).
    ITableauIcones* Tableau = nullptr;
    std::function<std::optional<std::string>(int filtre, QWidget* parent)> ChoisirFichier;
    // Éditeur d'événement : le dialogue des fichiers de ses boutons
    // (absent : celui de Qt), et son exécution modale (absente : exec).
    std::function<std::optional<std::string>(const TDemandeFichier&, QWidget* parent)>
        ChercherFichierAgenda;
    std::function<int(TAgendaForm& editeur)> ExecuterEditeur;
};
// Le dialogue des couleurs de Qt, les polices de la base de Qt, la
// destruction par le destructeur virtuel de la fenêtre.
TCouturesOptions CouturesBureau();

// Bouton qui a fermé le dialogue.
enum ResultatOptions {
    OptionsAnnuler = QDialog::Rejected,
    OptionsOk = QDialog::Accepted,
    OptionsSauver = 2
};

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(TEtat& etat, TCouturesOptions coutures = CouturesBureau(),
                          QWidget* parent = nullptr);
    ~TOptionsForm() override;

    TDialogueOptions& Dialogue() { return d_; }

    // Cadre.
    QTabWidget* PageControl = nullptr;
    QPushButton* OkCmd = nullptr;
    QPushButton* SauverCmd = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* AideCmd = nullptr;
    QPushButton* AProposCmd = nullptr;

    // « Afficher » (les cases des lignes fixes se trouvent par leur nom).
    QCheckBox *DisqueJaugeCheck = nullptr, *TotalCheck = nullptr;
    QComboBox* DriveBox = nullptr;
    QPushButton *AjouterDisqueCmd = nullptr, *SupprimerDisqueCmd = nullptr;
    TZoneSaisie* DisqueBox = nullptr;

    // « Général ».
    QCheckBox *HorizontalCheck = nullptr, *VerticalCheck = nullptr;
    TZoneSaisie *HorizontalBox = nullptr, *VerticalBox = nullptr;
    QRadioButton *ModeColonneOption = nullptr, *ModeLigneOption = nullptr;
    QRadioButton *AuDessusOption = nullptr, *NormaleOption = nullptr;
    TZoneSaisie *ChaineDateBox = nullptr, *ChaineHeureBox = nullptr;
    QRadioButton *MemOctetOption = nullptr, *MemKiloOption = nullptr, *MemMegaOption = nullptr;
    TPastille *Shape1 = nullptr, *Shape2 = nullptr, *Shape3 = nullptr, *Shape4 = nullptr;
    TZoneSaisie* RafraichissementBox = nullptr;
    QRadioButton *HorlogeMinuteOption = nullptr, *HorlogeSecondeOption = nullptr;
    QRadioButton *JamaisRepeterOption = nullptr, *RepeterOption = nullptr;
    TZoneSaisie* NiceAvertissementBox = nullptr;
    QCheckBox* SonoreCheck = nullptr;

    // « Fontes ».
    QListWidget *FontList = nullptr, *TailleList = nullptr, *StyleList = nullptr;
    QLabel* FontPanel = nullptr;
    TExempleJauge *Jauge49Label = nullptr, *Jauge51Label = nullptr;

    // Listes des autres onglets.
    // « Messages ».
    QListWidget* AvertirList = nullptr;
    QPushButton *AjouterAvertissementCmd = nullptr, *EffacerAvertissementCmd = nullptr;
    QRadioButton *SysOption = nullptr, *GdiOption = nullptr, *UserOption = nullptr;
    QRadioButton *MemOption = nullptr, *RealMemOption = nullptr, *DisqueOption = nullptr;
    QComboBox* EspaceDisqueCombo = nullptr;
    // Bureau Linux qui a ses capteurs seulement.
    QRadioButton *ProcesseurOption = nullptr, *EchangeOption = nullptr;
    QRadioButton *TemperatureOption = nullptr, *BatterieOption = nullptr;
    QRadioButton *PourcentOption = nullptr, *OctetOption = nullptr;
    QRadioButton *KiloOption = nullptr, *MegaOption = nullptr;
    TZoneSaisie* SeuilBox = nullptr;

    // « Agenda ».
    QListWidget *EvenementList = nullptr, *JourList = nullptr, *MoisList = nullptr;
    QPushButton *AjouterEvenementCmd = nullptr, *ProprietesEvenementCmd = nullptr;
    QPushButton* EffacerEvenementCmd = nullptr;
    QRadioButton *LancementOption = nullptr, *HeureOption = nullptr;
    QRadioButton* RepeterHeureOption = nullptr;
    TZoneSaisie *EvenementHeureBox = nullptr, *EvenementRepeterBox = nullptr;

    QListWidget* IconList = nullptr;
    QPushButton *AjouterIconeCmd = nullptr, *EffacerIconeCmd = nullptr;
    QLabel* Image = nullptr;
    QPushButton *ParcourirIconeCmd = nullptr, *IconeCmd = nullptr, *GarderCmd = nullptr;
    QPushButton* ApplicationsIconeCmd = nullptr;   // bureau Linux seulement
    TZoneSaisie *NomIconeBox = nullptr, *LigneIconeBox = nullptr;
    TZoneSaisie *ParamIconeBox = nullptr, *RepIconeBox = nullptr;

protected:
    void done(int resultat) override;
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // Onglets (un fichier chacun).
    QWidget* CreerAfficher();
    QWidget* CreerGeneral();
    QWidget* CreerFontes();
    QWidget* CreerMessages();
    QWidget* CreerAgenda();
    QWidget* CreerIcones();
    void CreerCadre();

    // Contrôles enregistrés : leur valeur dans le cœur.
    QCheckBox* Case(const char* nom, const QString& texte, TCase TValeursOptions::*valeur,
                    QWidget* parent);
    // Une case d'un tableau des valeurs (d_.C vit autant que le dialogue).
    QCheckBox* Case(const char* nom, const QString& texte, TCase& valeur, QWidget* parent);
    QRadioButton* Option(const char* nom, const QString& texte, TOption TValeursOptions::*valeur,
                         QWidget* parent);
    TZoneSaisie* Zone(const char* nom, int limite, const std::string& autorises,
                      TZone TValeursOptions::*valeur, QWidget* parent);
    QListWidget* Liste(const char* nom, TListe TValeursOptions::*valeur, QWidget* parent);

    // Des contrôles vers les valeurs, et retour.
    void Lire();
    void Montrer();
    // Un gestionnaire du cœur entre lecture et montrée.
    void Agir(const std::function<void()>& gestionnaire);

    // Sortie d'une zone : sa vérification, faux si elle garde le focus.
    // Quittée par un changement de focus, la boîte de message s'ouvre au
    // tour suivant de la boucle, pas au milieu du changement ; le focus y
    // revient aussitôt, ou au tour suivant quand le focus n'est allé nulle
    // part (page d'onglet qu'on quitte, zone qu'on cache).
    enum class Sortie { Bouton, Focus, FocusPerdu };
    bool Completer(QWidget* zone, Sortie sortie);
    void Refocaliser(QWidget* zone);
    void Valider(int resultat);

    // Onglets « Messages » et « Agenda » (OptionsMessages.cpp,
    // OptionsAgenda.cpp) : montrée de leurs contrôles propres, sortie et
    // entrée de leurs zones (message du refus, vide si acceptée).
    void MontrerMessagesAgenda();
    std::string CompleterMessagesAgenda(QWidget* zone);
    void EntrerMessagesAgenda(QWidget* controle, Qt::FocusReason raison);
    void ProprietesEvenement();

    // Onglet « Icones » (OptionsIcones.cpp).
    TCouturesIcones CouturesIcones();
    void MontrerOngletIcones();
    void CompleterIcone(QWidget* zone);
    void OterOngletIcones();
    TValeursOptions::TImageIcone imageMontree_;

    TEtat& etat_;
    TCouturesOptions coutures_;
    // Bureau Linux : dialogue redimensionnable, à la taille de ses onglets.
    bool souple_ = false;
    TDefilement* defilement_ = nullptr;
    TDialogueOptions d_;
    bool fermeture_ = false;
    bool refocalisation_ = false;
    // Zone d'heure entrée par un clic : son texte choisi au relâchement.
    std::pair<TZoneSaisie*, int> choixAuRelachement_{nullptr, 0};
    // Zones modifiées depuis leur dernière vérification : « Ok » les
    // vérifie aussi, même quittées sans que le dialogue ait le clavier.
    std::vector<QWidget*> aVerifier_;

    struct LienCase {
        QCheckBox* W;
        TCase* V;
    };
    struct LienOption {
        QRadioButton* W;
        TOption TValeursOptions::*V;
    };
    struct LienZone {
        TZoneSaisie* W;
        TZone TValeursOptions::*V;
    };
    struct LienListe {
        QListWidget* W;
        TListe TValeursOptions::*V;
    };
    std::vector<LienCase> cases_;
    std::vector<LienOption> options_;
    std::vector<LienZone> zones_;
    std::vector<LienListe> listes_;
};
