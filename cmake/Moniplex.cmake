# Fonctions communes de construction.

add_library(mpx_options INTERFACE)
target_compile_options(mpx_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# Les en-têtes de Qt, de GoogleTest et de la bibliothèque standard sont des
# inclusions du système : seul notre code peut faire échouer la construction.
if(MONIPLEX_AVERTISSEMENTS_FATALS)
  target_compile_options(mpx_options INTERFACE -Werror)
endif()

# Passe de vérification : chaque cible se lie à mpx_options (directement ou par
# ses bibliothèques), donc bibliothèques, tests et programmes sont tous
# instrumentés. Un comportement indéfini arrête le programme : un simple
# message ne ferait pas échouer le test.
if(MONIPLEX_SANITISEURS)
  set(mpx_sanitiseurs -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_compile_options(mpx_options INTERFACE ${mpx_sanitiseurs})
  target_link_options(mpx_options INTERFACE ${mpx_sanitiseurs})
endif()

set_property(GLOBAL PROPERTY MPX_COEUR "")

# Les couches. Une bibliothèque ne voit pas src/ entier : seulement la racine
# d'inclusion de son dossier (build/inclusions/<dossier>/<dossier>, un lien
# vers src/<dossier>) et celles des bibliothèques dont elle dépend. Inclure
# un dossier du dessus ne trouve donc pas le fichier, et la construction
# échoue. Une dépendance doit être déclarée avant : pas de cercle possible.
function(mpx_racine_inclusion CIBLE DOSSIER)
  set(racine ${PROJECT_BINARY_DIR}/inclusions/${DOSSIER})
  if(NOT IS_SYMLINK ${racine}/${DOSSIER})
    file(MAKE_DIRECTORY ${racine})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${DOSSIER} ${racine}/${DOSSIER} SYMBOLIC)
  endif()
  target_include_directories(${CIBLE} PUBLIC ${racine})
endfunction()

function(mpx_verifier_dessous NOM)
  foreach(dependance IN LISTS ARGN)
    if(NOT TARGET ${dependance})
      message(FATAL_ERROR "${NOM} dépend de ${dependance}, qui n'est pas une couche du dessous.")
    endif()
  endforeach()
endfunction()

# Bibliothèque du cœur d'un dossier : aucune dépendance à Qt (vérifiée en fin
# de configuration, et les en-têtes Qt n'y sont pas visibles).
function(mpx_coeur NOM)
  cmake_parse_arguments(A "" "DOSSIER" "SOURCES;DEPENDANCES" ${ARGN})
  mpx_verifier_dessous(${NOM} ${A_DEPENDANCES})
  add_library(${NOM} STATIC ${A_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/Vide.cpp)
  if(A_DOSSIER)
    mpx_racine_inclusion(${NOM} ${A_DOSSIER})
  endif()
  target_link_libraries(${NOM} PUBLIC mpx_options ${A_DEPENDANCES})
  set_property(GLOBAL APPEND PROPERTY MPX_COEUR ${NOM})
endfunction()

# Fenêtres Qt d'un dossier, au-dessus du cœur du même dossier.
function(mpx_fenetres NOM)
  cmake_parse_arguments(A "" "DOSSIER" "SOURCES;DEPENDANCES" ${ARGN})
  mpx_verifier_dessous(${NOM} ${A_DEPENDANCES})
  add_library(${NOM} STATIC ${A_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/Vide.cpp)
  mpx_racine_inclusion(${NOM} ${A_DOSSIER})
  target_link_libraries(${NOM} PUBLIC mpx_options ${A_DEPENDANCES} Qt6::Widgets)
endfunction()

function(mpx_verifier_coeur_sans_qt)
  get_property(cibles GLOBAL PROPERTY MPX_COEUR)
  foreach(cible IN LISTS cibles)
    get_target_property(liens ${cible} LINK_LIBRARIES)
    foreach(lien IN LISTS liens)
      if(lien MATCHES "Qt")
        message(FATAL_ERROR "La bibliothèque du cœur ${cible} ne doit pas dépendre de Qt (${lien}).")
      endif()
    endforeach()
  endforeach()
endfunction()

# Exécutable de tests GoogleTest, découvert par CTest avec son étiquette
# (core, ihm ou linux). QT : main qui crée une QApplication hors écran.
function(mpx_tests NOM)
  cmake_parse_arguments(A "QT" "ETIQUETTE" "SOURCES;BIBLIOTHEQUES" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${NOM} ${A_SOURCES})
  if(A_QT)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    target_sources(${NOM} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/MainQt.cpp)
    target_link_libraries(${NOM} PRIVATE ${A_BIBLIOTHEQUES} Qt6::Test GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${NOM} PRIVATE ${A_BIBLIOTHEQUES} GTest::gtest_main GTest::gmock)
  endif()
  target_include_directories(${NOM} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${NOM} PRIVATE
    MPX_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${NOM}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${A_ETIQUETTE} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 120)
endfunction()

# Sources du cœur d'un dossier : tous ses .cpp sauf ceux des fenêtres et de
# l'interface Qt (main.cpp, *Qt.cpp, et les noms donnés dans EXCLURE).
function(mpx_sources_coeur VARIABLE DOSSIER)
  cmake_parse_arguments(A "" "" "EXCLURE" ${ARGN})
  file(GLOB_RECURSE fichiers CONFIGURE_DEPENDS ${DOSSIER}/*.cpp)
  list(FILTER fichiers EXCLUDE REGEX "/(main|[A-Za-z]*Qt)\\.cpp$")
  foreach(nom IN LISTS A_EXCLURE)
    list(FILTER fichiers EXCLUDE REGEX "/${nom}$")
  endforeach()
  set(${VARIABLE} ${fichiers} PARENT_SCOPE)
endfunction()
