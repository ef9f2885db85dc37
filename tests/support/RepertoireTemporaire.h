// Répertoire propre à un test, sous TMPDIR (sinon /tmp), créé en 0700 et
// effacé avec tout ce qu'il contient à la fin.
#pragma once

#include <filesystem>
#include <string>

class RepertoireTemporaire {
public:
    // Nom « <prefixe>-XXXXXX » ; lève std::runtime_error si la création échoue.
    explicit RepertoireTemporaire(const std::string& prefixe = "moniplex");
    ~RepertoireTemporaire();
    RepertoireTemporaire(const RepertoireTemporaire&) = delete;
    RepertoireTemporaire& operator=(const RepertoireTemporaire&) = delete;

    const std::filesystem::path& Chemin() const { return chemin_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return chemin_ / p; }

private:
    std::filesystem::path chemin_;
};
