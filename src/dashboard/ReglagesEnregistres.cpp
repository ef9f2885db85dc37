/*
 * Tells whether the session's settings would read back differently from what the profiles hold
 * now. One trial state is loaded through an untouched overlay; another receives a copy of the
 * session's settings, saves them into a second overlay, and a third state is loaded from that same
 * overlay. The two loaded states are then compared. Saves made on a trial state stay in the
 * overlay's memory, so asking the question leaves the real profiles as they were.
 */
#include "dashboard/ReglagesEnregistres.h"

#include <map>
#include <optional>
#include <string>

#include "config/Chargement.h"
#include "config/Etat.h"
#include "config/Sauvegarde.h"
#include "plateforme/commun/Cp1252.h"
#include "plateforme/commun/FichierIni.h"

namespace {

// Folds only A to Z; other bytes, accented letters included, pass unchanged. File, section and key
// names therefore match whatever their ASCII case.
std::string Plie(const std::string& nom) {
    std::string s = nom;
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Profils posés sur les vrais : les lectures traversent jusqu'au fichier
// tant que rien ne les a couvertes ; les écritures restent ici.
class ProfilsSuperposes : public IProfils {
public:
    explicit ProfilsSuperposes(IProfils& dessous) : dessous_(dessous) {}

    std::string GetPrivateProfileString(const std::string& section, const std::string& cle,
                                        const std::string& defaut, std::size_t taille,
                                        const std::string& fichier) override {
        if (taille == 0) return {};
        // A covered key never falls through to the real profiles: an erased one gives the default.
        // The limit is taille - 1 because the size counts a terminating null, so "abcdef" read
        // with a size of 4 comes back as "abc".
        if (const auto* v = Couverte(fichier, section, cle))
            return TronquerUtf8(v->value_or(defaut), taille - 1);
        return dessous_.GetPrivateProfileString(section, cle, defaut, taille, fichier);
    }

    bool WritePrivateProfileString(const std::string& section,
                                   const std::optional<std::string>& cle,
                                   const std::optional<std::string>& valeur,
                                   const std::string& fichier) override {
        // Les refus des vrais profils, pour la même image.
        if (!FichierIni::SectionValide(section)) return false;
        if (cle && !FichierIni::CleValide(*cle)) return false;
        if (cle && valeur && !FichierIni::ValeurValide(*valeur)) return false;
        // The line break keeps the two names apart: without it, "ab" + "c" and "a" + "bc" would
        // share one entry.
        Section& s = sections_[Plie(fichier) + "\n" + Plie(section)];
        // No key means the whole section goes. Earlier writes to it are dropped, while later ones
        // are added to Cles and win over the erasure.
        if (!cle) {
            s.Effacee = true;
            s.Cles.clear();
        } else {
            s.Cles[Plie(*cle)] = valeur;
        }
        return true;
    }

    std::uint32_t GetPrivateProfileInt(const std::string& section, const std::string& cle,
                                       std::int32_t defaut, const std::string& fichier) override {
        if (const auto* v = Couverte(fichier, section, cle)) {
            // An erased or empty value gives the default, converted to unsigned: -1 becomes
            // 4294967295.
            if (!*v || (*v)->empty()) return static_cast<std::uint32_t>(defaut);
            return EntierDeProfil(**v);
        }
        return dessous_.GetPrivateProfileInt(section, cle, defaut, fichier);
    }

    std::uint32_t GetProfileInt(const std::string& section, const std::string& cle,
                                std::int32_t defaut) override {
        return dessous_.GetProfileInt(section, cle, defaut);
    }
    // Writes are visible in sections_ at once, so a batch has nothing to hold back or flush.
    void DebuterLot() override {}
    bool TerminerLot() override { return true; }
    std::optional<EchecProfil> DerniereErreur() const override { return std::nullopt; }

private:
    struct Section {
        bool Effacee = false;
        std::map<std::string, std::optional<std::string>> Cles;   // absente : effacée
    };
    using Valeur = std::optional<std::string>;
    // Valeur couverte par une écriture d'ici (absente : effacée), ou nul.
    const Valeur* Couverte(const std::string& fichier, const std::string& section,
                           const std::string& cle) const {
        // Static because its address is returned and must outlive the call. Null sends the reader
        // to the real profiles; a pointer to an empty optional means erased and stops it here.
        static const Valeur Aucune;
        auto s = sections_.find(Plie(fichier) + "\n" + Plie(section));
        if (s == sections_.end()) return nullptr;
        auto c = s->second.Cles.find(Plie(cle));
        if (c != s->second.Cles.end()) return &c->second;
        return s->second.Effacee ? &Aucune : nullptr;
    }

    // Not owned: the underlying profiles must outlive the overlay.
    IProfils& dessous_;
    std::map<std::string, Section> sections_;
};

// Boîtes d'une lecture d'essai : personne ne les voit.
class InterfaceMuette : public IInterfaceUtilisateur {
public:
    // Answers OK at once, so a trial load or save never waits for the user.
    int BoiteMessage(const std::string&, const std::string&, unsigned) override {
        return Bouton::OK;
    }
    void FenetreMessage(const std::string&, const std::string&, unsigned) override {}
    void CurseurSablier() override {}
    void CurseurNormal() override {}
    void Aide(int) override {}
    void AideSurgissante(int) override {}
    void FermerAide() override {}
    void TerminerApplication() override {}
};

// La machine réelle, sauf ses profils : ceux d'essai.
class PlateformeEssai : public Plateforme {
public:
    PlateformeEssai(Plateforme& reelle, IProfils& profils) {
        // Only the address is kept, so the overlay must live as long as this platform.
        profils_ = &profils;
        regional_ = &reelle.Regional();
        systeme_ = &reelle.Systeme();
        usages_ = reelle.Usages();
    }
};

// Un état d'essai sur ces profils, avec la décision du pont de l'état réel.
struct EtatEssai {
    EtatEssai(TEtat& reel, IProfils& profils) : plateforme(reel.P, profils), etat(plateforme, iu) {
        etat.Pont32Indisponible = reel.Pont32Indisponible;
        etat.Pont32 = reel.Pont32;
        etat.TitreProgramme = reel.TitreProgramme;
    }
    // Declaration order matters: etat is built on plateforme and iu, so it must come after them
    // and be destroyed first.
    PlateformeEssai plateforme;
    InterfaceMuette iu;
    TEtat etat;
};

// Compares the pointed-to items, not the pointers, and position counts: A, B differs from B, A.
template <class Liste>
bool MemesListes(const Liste& a, const Liste& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(*a[i] == *b[i])) return false;
    return true;
}

// Ce que donne une lecture : tout ce que la sauvegarde écrit.
bool MemesReglages(const TEtat& a, const TEtat& b) {
    if (!(a.Config == b.Config) || !(a.Fonte == b.Fonte)) return false;
    // Only Lecteur counts for a disk line. The index runs over a's size, so b must have at least
    // as many lines.
    for (std::size_t i = 0; i < a.LignesDisques.size(); ++i)
        if (a.LignesDisques[i].Lecteur != b.LignesDisques[i].Lecteur) return false;
    return MemesListes(a.Avertissement, b.Avertissement) && MemesListes(a.Icones, b.Icones) &&
           MemesListes(a.Evenement, b.Evenement);
}

}   // namespace

bool ReglagesNonEnregistres(TEtat& etat) {
    try {
        // Le fichier tel qu'il est.
        ProfilsSuperposes tel(etat.P.Profils());
        EtatEssai lu(etat, tel);
        ChargerConfiguration(lu.etat);

        // Le fichier après « Sauver » des réglages de la session.
        ProfilsSuperposes apres(etat.P.Profils());
        EtatEssai sauve(etat, apres);
        sauve.etat.Config = etat.Config;
        sauve.etat.Fonte = etat.Fonte;
        sauve.etat.LignesDisques = etat.LignesDisques;
        // The items are held by pointer, so each gets a new object and a copy; the trial state
        // shares none with the session.
        for (const auto& a : etat.Avertissement) {
            sauve.etat.Avertissement.push_back(std::make_unique<TAvertissement>());
            CopierAvertissement(*a, *sauve.etat.Avertissement.back());
        }
        for (const auto& i : etat.Icones) {
            sauve.etat.Icones.push_back(std::make_unique<TIcone>());
            CopierIcone(*i, *sauve.etat.Icones.back());
        }
        for (const auto& e : etat.Evenement) {
            sauve.etat.Evenement.push_back(std::make_unique<TEvenement>());
            CopierEvenement(*e, *sauve.etat.Evenement.back());
        }
        SauverConfiguration(sauve.etat);
        // Reads from the overlay just saved into, in a fresh state. Comparing the session directly
        // would count as a change whatever saving and loading alter by themselves, such as a
        // truncated string.
        EtatEssai relu(etat, apres);
        ChargerConfiguration(relu.etat);

        return !MemesReglages(lu.etat, relu.etat);
    } catch (...) {
        // If a load, copy or save throws, the comparison is impossible and the settings count as
        // unsaved.
        return true;
    }
}
