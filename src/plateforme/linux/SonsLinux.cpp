#include "plateforme/linux/SonsLinux.h"

#include <cctype>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "plateforme/linux/PlateformeLinux.h"

#if MPX_CANBERRA
#include <canberra.h>
#include <dlfcn.h>
#endif

namespace {

// Au-delà, une rafale de sons n'apprend plus rien : les suivants sont perdus.
constexpr std::size_t AttenteMaximale = 4;

#if MPX_CANBERRA
// Une carte ALSA est-elle déclarée ? Sans elle, la voie ALSA ne ferait
// qu'écrire ses plaintes sur la sortie d'erreur.
bool CarteAlsa(const std::string& racine) {
    std::ifstream f(racine + "/proc/asound/cards");
    std::string ligne;
    while (std::getline(f, ligne)) {
        std::size_t i = ligne.find_first_not_of(' ');
        if (i != std::string::npos && std::isdigit(static_cast<unsigned char>(ligne[i])))
            return true;
    }
    return false;
}

// libcanberra n'est chargée qu'au premier son : un programme muet ne paie ni
// sa mémoire ni celle de ses pilotes (PulseAudio, ALSA, Vorbis).
class BibliothequeCanberra {
public:
    BibliothequeCanberra() {
        poignee_ = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!poignee_) return;
        bool tout = Lier(creer, "ca_context_create") && Lier(detruire, "ca_context_destroy") &&
                    Lier(proprietes, "ca_context_change_props") &&
                    Lier(pilote, "ca_context_set_driver") && Lier(ouvrir, "ca_context_open") &&
                    Lier(jouer, "ca_context_play");
        if (!tout) {
            ::dlclose(poignee_);
            poignee_ = nullptr;
        }
    }
    // Gardée jusqu'à la fin : ses fils (PulseAudio) peuvent lui survivre.
    bool Chargee() const { return poignee_ != nullptr; }

    decltype(&ca_context_create) creer = nullptr;
    decltype(&ca_context_destroy) detruire = nullptr;
    decltype(&ca_context_change_props) proprietes = nullptr;
    decltype(&ca_context_set_driver) pilote = nullptr;
    decltype(&ca_context_open) ouvrir = nullptr;
    decltype(&ca_context_play) jouer = nullptr;

private:
    template <class F>
    bool Lier(F& f, const char* nom) {
        f = reinterpret_cast<F>(::dlsym(poignee_, nom));
        return f != nullptr;
    }
    void* poignee_ = nullptr;
};

// Contexte libcanberra, ouvert et utilisé sur le seul fil des sons.
class Canberra {
public:
    explicit Canberra(std::string racine) : racine_(std::move(racine)) {}
    ~Canberra() {
        if (contexte_) ca_.detruire(contexte_);
    }
    void Jouer(const std::string& evenement) {
        if (!Ouvrir()) return;
        ca_.jouer(contexte_, 0, CA_PROP_EVENT_ID, evenement.c_str(), CA_PROP_MEDIA_ROLE, "event",
                  nullptr);
    }

private:
    // Un échec laisse le contexte fermé : on réessaie au son suivant, le
    // service de son a pu démarrer entre-temps.
    // Le serveur de son du bureau d'abord (PulseAudio ou PipeWire), puis la
    // carte ALSA s'il y en a une.
    bool Ouvrir() {
        if (contexte_) return true;
        if (!ca_.Chargee()) return false;
        return Essayer("pulse") || (CarteAlsa(racine_) && Essayer("alsa"));
    }
    bool Essayer(const char* pilote) {
        ca_context* c = nullptr;
        if (ca_.creer(&c) != CA_SUCCESS) return false;
        ca_.proprietes(c, CA_PROP_APPLICATION_NAME, "Moniplex", CA_PROP_APPLICATION_ID, "moniplex",
                       nullptr);
        if (ca_.pilote(c, pilote) != CA_SUCCESS || ca_.ouvrir(c) != CA_SUCCESS) {
            ca_.detruire(c);
            return false;
        }
        contexte_ = c;
        return true;
    }
    std::string racine_;
    BibliothequeCanberra ca_;
    ca_context* contexte_ = nullptr;
};
#endif

}   // namespace

struct SonsLinux::Fil {
    std::mutex verrou;
    std::condition_variable signal;
    std::deque<std::string> file;
    bool arret = false;
    Joueur joueur;
    std::string racine;   // préfixe de /proc (tests)
    std::thread fil;

    void Boucle() {
#if MPX_CANBERRA
        Canberra canberra(racine);
#endif
        std::unique_lock<std::mutex> l(verrou);
        for (;;) {
            signal.wait(l, [&] { return arret || !file.empty(); });
            if (arret) return;
            std::string evenement = std::move(file.front());
            file.pop_front();
            l.unlock();
            if (joueur) joueur(evenement);
#if MPX_CANBERRA
            else canberra.Jouer(evenement);
#endif
            l.lock();
        }
    }
};

SonsLinux::SonsLinux(PlateformeLinux& plateforme) : fil_(std::make_unique<Fil>()) {
    fil_->racine = plateforme.chemins.Racine;
}

SonsLinux::~SonsLinux() {
    {
        std::lock_guard<std::mutex> l(fil_->verrou);
        fil_->arret = true;
    }
    fil_->signal.notify_one();
    if (fil_->fil.joinable()) fil_->fil.join();
}

const char* SonsLinux::EvenementSon(unsigned son) {
    switch (son) {
    case 0x10: return "dialog-error";
    case 0x20: return "dialog-question";
    case 0x30: return "dialog-warning";
    case 0x40: return "dialog-information";
    default: return "bell";
    }
}

void SonsLinux::RemplacerJoueur(Joueur joueur) {
    std::lock_guard<std::mutex> l(fil_->verrou);
    fil_->joueur = std::move(joueur);
}

void SonsLinux::MessageBeep(unsigned son) {
    {
        std::lock_guard<std::mutex> l(fil_->verrou);
        if (fil_->file.size() >= AttenteMaximale) return;
        fil_->file.emplace_back(EvenementSon(son));
        // Le fil ne naît qu'au premier son : un programme muet n'en a pas.
        if (!fil_->fil.joinable()) fil_->fil = std::thread([f = fil_.get()] { f->Boucle(); });
    }
    fil_->signal.notify_one();
}
