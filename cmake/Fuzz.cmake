# Recherche de fautes : les cibles libFuzzer de fuzz/ (option MONIPLEX_FUZZ,
# clang seulement) et les programmes d'appoint des épreuves de
# scripts/epreuves/ (construits seulement quand on les demande).
option(MONIPLEX_FUZZ "Construire les cibles libFuzzer (clang : fuzzer, ASan, UBSan)" OFF)

if(MONIPLEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MONIPLEX_FUZZ demande clang (CC=clang CXX=clang++) : "
      "libFuzzer n'existe pas pour ${CMAKE_CXX_COMPILER_ID}.")
  endif()
  # Tout le code est instrumenté (couverture pour libFuzzer, ASan, UBSan) ;
  # seules les cibles sont liées au moteur. Un comportement indéfini est
  # une trouvaille : il arrête la cible au lieu d'un simple message.
  set(mpx_fuzz_instrumentation -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(mpx_options INTERFACE ${mpx_fuzz_instrumentation})
  target_link_options(mpx_options INTERFACE -fsanitize=address,undefined)
  add_subdirectory(fuzz)
endif()

add_subdirectory(scripts/epreuves)
