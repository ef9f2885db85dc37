# Fonctions communes de construction.

add_library(mpx_options INTERFACE)
target_include_directories(mpx_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(mpx_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

set_property(GLOBAL PROPERTY MPX_COEUR "")

# Bibliothèque du cœur : aucune dépendance à Qt (vérifiée en fin de configuration,
# et les en-têtes Qt n'y sont pas visibles).
function(mpx_coeur NOM)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDANCES" ${ARGN})
  add_library(${NOM} STATIC ${A_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/Vide.cpp)
  target_link_libraries(${NOM} PUBLIC mpx_options ${A_DEPENDANCES})
  set_property(GLOBAL APPEND PROPERTY MPX_COEUR ${NOM})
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
