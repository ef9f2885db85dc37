// Les demandes d'arrêt venues du système (SIGTERM, SIGINT, SIGHUP, fin de la
// session du bureau) rendues en un signal Qt sur le fil de l'interface,
// pour fermer le tableau de bord comme le bouton quitter.
#pragma once

#include <QObject>

class QSocketNotifier;

class TSignauxArret : public QObject {
    Q_OBJECT
public:
    explicit TSignauxArret(QObject* parent = nullptr);
    ~TSignauxArret() override;

signals:
    void ArretDemande();

private:
    QSocketNotifier* avis_ = nullptr;
};
