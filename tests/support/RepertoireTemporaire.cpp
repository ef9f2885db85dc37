/*
 * Creates a uniquely named directory in the constructor and deletes its whole tree in the
 * destructor, where filesystem errors go to error codes instead of being thrown.
 */
#include "support/RepertoireTemporaire.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

RepertoireTemporaire::RepertoireTemporaire(const std::string& prefixe) {
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefixe + "-XXXXXX";
    // mkdtemp overwrites the X characters in place, hence a writable, null-terminated buffer.
    std::vector<char> tampon(modele.begin(), modele.end());
    tampon.push_back('\0');
    if (!::mkdtemp(tampon.data()))
        throw std::runtime_error("mkdtemp " + modele + " : " + std::strerror(errno));
    chemin_ = tampon.data();
}

RepertoireTemporaire::~RepertoireTemporaire() {
    // Un test a pu ôter des droits à un répertoire : les rendre avant
    // d'effacer, sinon un utilisateur ordinaire laisserait l'arbre derrière.
    std::error_code e;
    // The root comes first, since it must be readable to be walked.
    fs::permissions(chemin_, fs::perms::owner_all, fs::perm_options::add, e);
    for (auto i = fs::recursive_directory_iterator(chemin_, e);
         !e && i != fs::recursive_directory_iterator(); i.increment(e)) {
        std::error_code ignore;
        // symlink_status does not follow links, so directories outside the tree keep their
        // permissions.
        if (i->symlink_status(ignore).type() == fs::file_type::directory)
            fs::permissions(i->path(), fs::perms::owner_all, fs::perm_options::add, ignore);
    }
    fs::remove_all(chemin_, e);
}
