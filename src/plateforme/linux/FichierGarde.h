// Fichier de /proc ou /sys gardé ouvert, relu depuis le début par pread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// S'il manque, on retente l'ouverture à la lecture suivante.
class FichierGarde {
public:
    FichierGarde() = default;
    explicit FichierGarde(std::string chemin);
    // Un répertoire (point de montage) gardé pour fstatfs, sans droit de
    // lecture sur lui ni ouverture de son contenu.
    static FichierGarde Repertoire(std::string chemin);
    ~FichierGarde();
    FichierGarde(FichierGarde&& autre) noexcept;
    FichierGarde& operator=(FichierGarde&& autre) noexcept;
    FichierGarde(const FichierGarde&) = delete;
    FichierGarde& operator=(const FichierGarde&) = delete;

    // Contenu (au plus taille octets) dans le tampon ; vide si absent.
    std::string_view Lire(char* tampon, std::size_t taille);
    bool Ouvert();
    int Descripteur() const { return fd_; }

private:
    std::string chemin_;
    int fd_ = -1;
    bool repertoire_ = false;
};
