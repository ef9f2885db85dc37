// Une socket Unix qui écoute sans jamais accepter ni parler (un bus D-Bus
// muet) : le noyau établit les connexions, personne ne répond. « prêt » sur
// la sortie une fois en place ; vit jusqu'à SIGTERM.
//   mpx-epreuve-muet <chemin>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2 || std::strlen(argv[1]) >= sizeof(sockaddr_un{}.sun_path)) {
        std::fprintf(stderr, "usage : mpx-epreuve-muet <chemin>\n");
        return 2;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strcpy(a.sun_path, argv[1]);
    unlink(argv[1]);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(fd, 128) != 0) {
        std::perror("mpx-epreuve-muet");
        return 1;
    }
    std::puts("prêt");
    std::fflush(stdout);
    for (;;) pause();
}
