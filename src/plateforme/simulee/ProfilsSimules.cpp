/*
 * Keeps the simulated Windows directory in a map from folded file name to bytes and a generation
 * number. Test helpers and the storage overrides work on the same map, so a file put there by a
 * test is what Charger returns next. Signature exposes the generation, which lets a change be
 * noticed without comparing contents.
 */
#include "plateforme/simulee/ProfilsSimules.h"

#include "plateforme/commun/Cp1252.h"

std::string ProfilsSimules::Cle(const std::string& nom) { return NomPlie(nom); }

std::optional<std::string> ProfilsSimules::Fichier(const std::string& nom) const {
    auto it = disque_.find(Cle(nom));
    if (it == disque_.end()) return std::nullopt;
    return it->second.Octets;
}

void ProfilsSimules::PoserFichier(const std::string& nom, const std::string& octets) {
    // The counter is shared by all files and only grows, so a file that is rewritten with the same
    // bytes, or deleted and put back, still gets a new signature.
    disque_[Cle(nom)] = Entree{octets, ++generation_};
}

std::optional<std::string> ProfilsSimules::FichierUtf8(const std::string& nom) const {
    auto f = Fichier(nom);
    if (!f) return std::nullopt;
    // Un fichier déjà en UTF-8 est rendu tel quel, comme le lit le moteur.
    return EstUtf8Etendu(*f) ? *f : Cp1252VersUtf8(*f);
}

void ProfilsSimules::PoserFichierUtf8(const std::string& nom, const std::string& texte) {
    PoserFichier(nom, Utf8VersCp1252(texte));
}

void ProfilsSimules::SupprimerFichier(const std::string& nom) { disque_.erase(Cle(nom)); }

SignatureFichier ProfilsSimules::Signature(const std::string& fichier) {
    auto it = disque_.find(Cle(fichier));
    if (it == disque_.end()) return {};
    SignatureFichier s;
    s.Existe = true;
    s.Taille = it->second.Octets.size();
    s.Noeud = it->second.Generation;
    return s;
}

std::string ProfilsSimules::CheminMontre(const std::string& fichier) const {
    return "C:\\WINDOWS\\" + fichier;
}

std::optional<std::string> ProfilsSimules::Charger(const std::string& fichier,
                                                   SignatureFichier& signature, std::string&) {
    signature = Signature(fichier);
    return Fichier(fichier);
}

bool ProfilsSimules::Remplacer(const std::string& fichier, const std::string& octets,
                               SignatureFichier& signature, std::string& raison) {
    // Refusing first leaves the file, the counter and the caller's signature untouched.
    if (LectureSeule) {
        raison = RaisonRefus;
        return false;
    }
    // LectureSeule and NombreEcritures concern Remplacer only: a test calling PoserFichier
    // directly is neither refused nor counted.
    PoserFichier(fichier, octets);
    ++NombreEcritures;
    signature = Signature(fichier);
    return true;
}
