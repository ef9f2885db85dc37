// Banc commun des tests de l'agenda : machine simulée, interface
// enregistreuse, état du processus et raccourcis pour poser des événements.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "agenda/Planificateur.h"
#include "alerts/AfficherMessage.h"
#include "config/Etat.h"
#include "plateforme/commun/Cp1252.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

class MachineAgenda : public ::testing::Test {
protected:
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    TEtat etat{p, iu};

    TEvenement& Ajouter(GenreEvenement type, JourEvenement jour, MoisEvenement mois,
                        const std::string& heure, const std::string& message = "") {
        auto e = std::make_unique<TEvenement>();
        e->Type = type;
        e->Jour = jour;
        e->Mois = mois;
        e->Heure = heure;
        e->Message = message;
        etat.Evenement.push_back(std::move(e));
        return *etat.Evenement.back();
    }
    void A(int annee, int mois, int jour, int heure, int minute, int seconde = 0) {
        p.horlogeSimulee.Regler(annee, mois, jour, heure, minute, seconde);
    }
    // Une passe, puis ce qu'elle rend, comme la fenêtre : montré une fois la
    // passe finie, et une passe de plus à la fermeture si elle le demande.
    void Passe() {
        TAAfficher a;
        do {
            a = TAAfficher();
            ExecuterAgenda(etat, a);
            Montrer(etat, a);
        } while (a.Reprendre);
    }
    // Le journal, relu en UTF-8 (vide s'il n'existe pas).
    std::string Journal() {
        auto octets = p.fichiersSimules.LireFichier("C:\\MONIPLEX\\Taches.err");
        return octets ? Cp1252VersUtf8(*octets) : std::string();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> r;
        for (const auto& a : iu.DuGenre(GenreAppel::FenetreMessage)) r.push_back(a.Texte);
        return r;
    }
};
