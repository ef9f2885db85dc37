// Les applications installées du bureau (entrées .desktop), à choisir
// dans une liste à leurs noms et icônes, avec une zone qui filtre.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "socle/EntreesBureau.h"

class QLineEdit;
class QListWidget;
class QPushButton;

// Les entrées montrées des dossiers applications/ de l'environnement.
std::vector<TEntreeBureau> ApplicationsInstallees();

// L'application choisie, de quoi remplir une icône ou une tâche.
struct TApplicationChoisie {
    std::string Nom;
    std::string Programme;    // le premier mot d'Exec, cherché dans PATH s'il est nu
    std::string Parametres;   // les autres, en ligne de commande de Windows
    std::string Repertoire;   // Path, sinon le répertoire du programme, « / » final
    std::string Image;        // le fichier .desktop : son Icon cherchée dans le thème
};
TApplicationChoisie ApplicationChoisie(const TEntreeBureau& e);

class TApplicationsForm : public QDialog {
    Q_OBJECT
public:
    explicit TApplicationsForm(std::vector<TEntreeBureau> entrees, QWidget* parent = nullptr);
    // L'entrée de la ligne choisie, rien sans ligne.
    std::optional<TEntreeBureau> Choisie() const;

    QLineEdit* FiltreBox = nullptr;
    QListWidget* ApplicationsList = nullptr;
    QPushButton *OkCmd = nullptr, *CancelBtn = nullptr;

private:
    void Filtrer();
    std::vector<TEntreeBureau> entrees_;
};

// Le choix ouvert, modal : rien si l'on annule.
std::optional<TApplicationChoisie> ChoisirApplication(QWidget* parent);
