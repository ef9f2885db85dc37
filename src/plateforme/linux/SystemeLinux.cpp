#include "plateforme/linux/SystemeLinux.h"

#include <sys/utsname.h>

std::optional<std::string> SystemeLinux::NomSystemeHote() {
    utsname u{};
    if (uname(&u) != 0) return std::string("Linux");
    return std::string("Linux ") + u.release;
}
