/*
 * Passes the arguments after the program name to ExecuterCopieur, whose result becomes the exit
 * code.
 */
#include <iostream>

#include "copieur/Copieur.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return ExecuterCopieur(arguments, std::cerr);
}
