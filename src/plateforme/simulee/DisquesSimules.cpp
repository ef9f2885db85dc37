/*
 * Answers drive queries from a table of described units and records how they were probed. A test
 * fills the table through the shortcuts, then the query methods look units up by number through
 * Trouver and leave them unchanged. Size probes also note the drive and the error mode in force,
 * which SetErrorMode changes, so the order of these calls shows in the notes.
 */
#include "plateforme/simulee/DisquesSimules.h"

#include <stdexcept>

namespace {
constexpr std::uint16_t BitDistant = 0x1000;

// Le programme réel tourne des heures sur une machine décrite par un
// scénario : les notes gardent les plus récentes, sans grossir sans fin.
constexpr std::size_t NotesGardees = 4096;

template <class T>
void Noter(std::vector<T>& notes, T valeur) {
    // At 4096 notes the oldest 2048 go at once, so the costly shift happens rarely. Positions in
    // the list change when this happens.
    if (notes.size() >= NotesGardees) notes.erase(notes.begin(), notes.begin() + NotesGardees / 2);
    notes.push_back(valeur);
}

// Une géométrie plausible qui rend exactement les octets décrits.
GeometrieDisque Geometrie(std::int64_t libre, std::int64_t total) {
    GeometrieDisque g;
    // Both values must divide evenly: 50 MiB free and 200 MiB in total give 12800 and 51200
    // clusters of 8 x 512 bytes. Otherwise one-byte clusters keep the figures exact.
    if (libre % 4096 == 0 && total % 4096 == 0) {
        g.SecteursParCluster = 8;
        g.OctetsParSecteur = 512;
        g.ClustersLibres = libre / 4096;
        g.ClustersTotal = total / 4096;
    } else {
        g.SecteursParCluster = 1;
        g.OctetsParSecteur = 1;
        g.ClustersLibres = libre;
        g.ClustersTotal = total;
    }
    return g;
}
}   // namespace

DisquesSimules::DisquesSimules(PlateformeSimulee&) {
    // Machine par défaut : un lecteur de disquette vide et un disque dur.
    Disquette('A');
    DisqueDur('C', 50LL * 1024 * 1024, 200LL * 1024 * 1024);
}

UniteSimulee* DisquesSimules::Trouver(int lecteur) {
    // Slot 0 exists in the array but is not a unit, hence the lower bound of 1.
    if (lecteur < 1 || lecteur > 26) return nullptr;
    return &Unites[static_cast<std::size_t>(lecteur)];
}

UniteSimulee& DisquesSimules::Unite(char lettre) {
    // 'A' gives 1 and 'Z' gives 26. A lower-case 'c' gives 35 and throws, whereas the queries by
    // number answer with an error value.
    UniteSimulee* u = Trouver(lettre - 'A' + 1);
    if (!u) throw std::out_of_range("lettre d'unité hors de A..Z");
    return *u;
}

// The whole record is replaced, so earlier settings such as EchecGetDiskFreeSpace are reset. The
// returned reference lets the test adjust the unit afterwards.
UniteSimulee& DisquesSimules::DisqueDur(char lettre, std::int64_t libre, std::int64_t total) {
    UniteSimulee& u = Unite(lettre);
    u = UniteSimulee{1, std::uint16_t{0}, false, 2, libre, total, true, false};
    return u;
}

UniteSimulee& DisquesSimules::Disquette(char lettre) {
    UniteSimulee& u = Unite(lettre);
    // The attributes are 0 rather than absent: the drive is valid, and only its missing medium
    // makes size probes fail.
    u = UniteSimulee{0, std::uint16_t{0}, false, 2, -1, -1, false, false};
    return u;
}

UniteSimulee& DisquesSimules::DisqueReseau(char lettre, std::int64_t libre, std::int64_t total) {
    // Une unité redirigée ne sait pas répondre à 44h/08h : code d'erreur 1.
    UniteSimulee& u = Unite(lettre);
    u = UniteSimulee{1, BitDistant, false, std::nullopt, libre, total, true, false};
    return u;
}

UniteSimulee& DisquesSimules::LecteurCederom(char lettre, std::int64_t total) {
    UniteSimulee& u = Unite(lettre);
    // The CD-ROM flag is what tells this unit from a network drive, since both carry the remote
    // bit and have no FAT count.
    u = UniteSimulee{1, BitDistant, true, std::nullopt, 0, total, true, false};
    return u;
}

UniteSimulee& DisquesSimules::DisqueMemoire(char lettre, std::int64_t libre, std::int64_t total) {
    UniteSimulee& u = Unite(lettre);
    // A single FAT is the only difference from the record of a hard disk.
    u = UniteSimulee{1, std::uint16_t{0}, false, 1, libre, total, true, false};
    return u;
}

void DisquesSimules::Retirer(char lettre) { Unite(lettre) = UniteSimulee{}; }

int DisquesSimules::EstAmovible(int lecteur) {
    ++AppelsClassement;
    UniteSimulee* u = Trouver(lecteur);
    return u ? u->ReponseAmovible : 0x0F;
}

std::optional<std::uint16_t> DisquesSimules::AttributsDistant(int lecteur) {
    ++AppelsClassement;
    UniteSimulee* u = Trouver(lecteur);
    return u ? u->Attributs : std::nullopt;
}

bool DisquesSimules::EstCederom(int lecteur) {
    ++AppelsClassement;
    UniteSimulee* u = Trouver(lecteur);
    return u && u->Cederom;
}

std::optional<int> DisquesSimules::NombreFAT(int lecteur) {
    ++AppelsClassement;
    UniteSimulee* u = Trouver(lecteur);
    return u ? u->NombreFAT : std::nullopt;
}

EspaceDisque DisquesSimules::EspaceDos(int lecteur) {
    ++AppelsTaille;
    // Noted before the unit is checked, so failed probes appear too. Each probe adds one entry to
    // both lists, which keeps them in step.
    Noter(LecteursSondes, lecteur);
    Noter(ModesPendantSondes, ModeErreur);
    UniteSimulee* u = Trouver(lecteur);
    if (!u || !u->Prete) return EspaceDisque{-1, -1};
    return EspaceDisque{u->Libre, u->Total};
}

std::optional<GeometrieDisque> DisquesSimules::GetDiskFreeSpace(int lecteur) {
    ++AppelsTaille;
    Noter(LecteursSondes, lecteur);
    Noter(ModesPendantSondes, ModeErreur);
    UniteSimulee* u = Trouver(lecteur);
    // EchecGetDiskFreeSpace fails this path alone; EspaceDos still answers for the same unit.
    if (!u || !u->Prete || u->EchecGetDiskFreeSpace) return std::nullopt;
    return Geometrie(u->Libre, u->Total);
}

unsigned DisquesSimules::SetErrorMode(unsigned mode) {
    Noter(ModesDemandes, mode);
    unsigned precedent = ModeErreur;
    ModeErreur = mode;
    return precedent;
}
