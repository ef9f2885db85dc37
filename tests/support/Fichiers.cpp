/*
 * Reads and writes whole files in binary mode, so line endings pass through unchanged; neither
 * function reports a failure to its caller.
 */
#include "support/Fichiers.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string LireOctets(const fs::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

void EcrireOctets(const fs::path& chemin, const std::string& octets) {
    std::error_code e;
    fs::create_directories(chemin.parent_path(), e);
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;
}
