// Les genres des enregistrements : ce que surveille une alerte et son unité,
// ce que fait un événement, ses jours et ses mois. Leurs valeurs sont les
// codes du fichier de configuration (les tables de mots de Mots.cpp) ; on ne
// passe au nombre qu'à la frontière du fichier (CodeFichier, GenreDuCode).
#pragma once

#include <cstdint>
#include <type_traits>

// Frontière du fichier (et des lignes des listes, qui suivent les codes).
template <class G>
concept GenreCode = std::is_enum_v<G> && std::is_same_v<std::underlying_type_t<G>, std::uint8_t>;

template <GenreCode G>
constexpr int CodeFichier(G g) {
    return static_cast<int>(g);
}
// Le genre d'un code lu (les codes des tables tiennent sur 8 bits).
template <GenreCode G>
constexpr G GenreDuCode(int code) {
    return static_cast<G>(code);
}

// ---------------------------------------------------------------------------
// Ce que surveille une alerte (clé Ressource).
enum class GenreAlerte : std::uint8_t {
    Aucun = 0,   // enregistrement sans genre, jamais sauvé
    Systeme = 1,
    GDI = 2,
    USER = 3,
    Memoire = 4,           // mémoire totale libre
    MemoirePhysique = 5,   // mémoire physique libre
    Disque = 6,            // espace libre d'une unité
    // Capteurs d'un bureau Linux (la machine simulée n'en a pas) :
    Processeur = 7,     // part libre du processeur
    Echange = 8,        // mémoire d'échange libre
    Batterie = 9,       // charge restante, hors charge
    Temperature = 10,   // capteur le plus chaud, en °C
};

// Les trois tas de ressources, toujours en pour cent.
constexpr bool EstRessource(GenreAlerte g) {
    return g == GenreAlerte::Systeme || g == GenreAlerte::GDI || g == GenreAlerte::USER;
}
// Seuil toujours en pour cent : les tas, le processeur et la batterie.
constexpr bool EnPourCent(GenreAlerte g) {
    return EstRessource(g) || g == GenreAlerte::Processeur || g == GenreAlerte::Batterie;
}
// Genres des capteurs d'un bureau Linux : lus et écrits là seulement.
constexpr bool EstCapteur(GenreAlerte g) {
    return g >= GenreAlerte::Processeur && g <= GenreAlerte::Temperature;
}

// Unité du seuil d'une alerte (clé Unité).
enum class UniteAlerte : std::uint8_t {
    Aucune = 0,
    Pourcent = 1,
    Octet = 2,
    Ko = 3,
    Mo = 4,
};

// Ce que fait un événement (clé Type).
enum class GenreEvenement : std::uint8_t {
    Aucun = 0,   // gardé, ne fait jamais rien
    Message = 1,
    Tache = 2,
    Sauvegarde = 3,
};

// Jours d'un événement (clé Jour) : 1 à 7 comme DateHeure::JourSemaine ;
// les codes 10 à 40 sont « N du mois » (JourDuMois, Quantieme).
enum class JourEvenement : std::uint8_t {
    Tous = 0,
    Dimanche = 1,
    Lundi = 2,
    Mardi = 3,
    Mercredi = 4,
    Jeudi = 5,
    Vendredi = 6,
    Samedi = 7,
    Semaine = 8,   // lundi à vendredi
    WeekEnd = 9,   // samedi et dimanche
};

inline constexpr int PremierCodeDuMois = 10;
inline constexpr int DernierCodeDuMois = 40;

// Le « N du mois » (1 à 31).
constexpr JourEvenement JourDuMois(int quantieme) {
    return GenreDuCode<JourEvenement>(PremierCodeDuMois - 1 + quantieme);
}
// Le N d'un jour « N du mois » (code - 9) ; 0 pour les jours nommés.
constexpr int Quantieme(JourEvenement j) {
    const int code = CodeFichier(j);
    return code >= PremierCodeDuMois ? code - (PremierCodeDuMois - 1) : 0;
}
// Numéro du jour de la semaine (1 dimanche .. 7 samedi) ; 0 pour les autres.
constexpr int JourDeLaSemaine(JourEvenement j) {
    const int code = CodeFichier(j);
    return code >= 1 && code <= 7 ? code : 0;
}

// Mois d'un événement (clé Mois) : 1 à 12 comme DateHeure::Mois.
enum class MoisEvenement : std::uint8_t {
    Tous = 0,
    Janvier = 1,
    Fevrier = 2,
    Mars = 3,
    Avril = 4,
    Mai = 5,
    Juin = 6,
    Juillet = 7,
    Aout = 8,
    Septembre = 9,
    Octobre = 10,
    Novembre = 11,
    Decembre = 12,
};

// Numéro du mois (1 à 12), 0 pour « Tous ».
constexpr int NumeroMois(MoisEvenement m) { return CodeFichier(m); }
