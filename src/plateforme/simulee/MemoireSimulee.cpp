/*
 * Answers memory queries from public fields that a test sets; each read also bumps its own counter
 * and changes nothing else.
 */
#include "plateforme/simulee/MemoireSimulee.h"

std::int64_t MemoireSimulee::GetFreeSpace() {
    ++AppelsGetFreeSpace;
    return MemoireLibre;
}

InfoMemoire MemoireSimulee::MemManInfo() {
    ++AppelsMemManInfo;
    return Info;
}

int MemoireSimulee::GetFreeSystemResources(TasRessources tas) {
    ++AppelsRessources;
    auto i = static_cast<std::size_t>(tas);
    return i < Ressources.size() ? Ressources[i] : 0;
}
