// TAgendaForm : l'éditeur d'événement en Qt. Il montre les valeurs de
// EditeurEvenement et y porte ce que fait l'utilisateur.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "dialogs/EditeurEvenement.h"
#include "dialogs/OptionsFichiers.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
struct TEtat;

struct TCouturesAgenda {
    // Dialogue des fichiers : le fichier choisi, rien si l'on annule
    // (absent : celui de Qt).
    std::function<std::optional<std::string>(const TDemandeFichier&, QWidget* parent)>
        ChercherFichier;
};

class TAgendaForm : public QDialog {
    Q_OBJECT
public:
    // FormCreate puis les valeurs données (remplies depuis l'événement).
    TAgendaForm(TEtat& etat, const TValeursEditeur& valeurs, TCouturesAgenda coutures = {},
                QWidget* parent = nullptr);

    // Les valeurs des contrôles, lues à l'instant.
    const TValeursEditeur& Valeurs();

    QTabWidget* PageControl = nullptr;
    QPushButton *OkCmd = nullptr, *CancelBtn = nullptr;
    QLineEdit* AvertissementBox = nullptr;
    QLineEdit *NomTacheBox = nullptr, *LigneTacheBox = nullptr;
    QLineEdit *ParamTacheBox = nullptr, *RepTacheBox = nullptr;
    QComboBox* LancementCombo = nullptr;
    QPushButton* ParcourirTacheCmd = nullptr;
    QPushButton* ApplicationsTacheCmd = nullptr;   // bureau Linux seulement
    QLineEdit *SourceBox = nullptr, *DestBox = nullptr;
    QCheckBox *LectureCheck = nullptr, *ArchiveCheck = nullptr;
    QCheckBox *CacherCheck = nullptr, *SystemeCheck = nullptr;
    QRadioButton *ModifOption = nullptr, *TotalOption = nullptr;
    QRadioButton *AucunOption = nullptr, *LhaOption = nullptr, *ArjOption = nullptr;
    QRadioButton *ZipOption = nullptr, *RarOption = nullptr;
    QPushButton *LhaCmd = nullptr, *ArjCmd = nullptr, *ZipCmd = nullptr, *RarCmd = nullptr;

protected:
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QWidget* CreerMessages();
    QWidget* CreerTaches();
    QWidget* CreerBackup();
    QLineEdit* Zone(const char* nom, int limite, bool majuscules, QWidget* parent);
    void Lire();
    void Montrer();
    void OkCmdClick();
    void ParcourirTacheCmdClick();
    void ApplicationsTacheCmdClick();
    void ArchiveurCmdClick(int archiveur);
    ChoixFichier Choix();
    char Separateur();

    TEtat& etat_;
    TCouturesAgenda coutures_;
    TValeursEditeur v_;
};
