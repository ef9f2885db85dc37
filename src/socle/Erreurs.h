// Erreurs d'exécution levées dans un battement de minuterie, et arithmétique
// contrôlée : un débordement est une erreur, jamais un résultat faux.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class ErreurExecution : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* TexteDebordement = "Débordement de capacité d'un entier";
inline constexpr const char* TexteDivisionParZero = "Division par zéro";

inline std::int64_t Additionner(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) throw ErreurExecution(TexteDebordement);
    return r;
}

inline std::int64_t Multiplier(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw ErreurExecution(TexteDebordement);
    return r;
}
