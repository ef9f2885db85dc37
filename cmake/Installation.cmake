# Moniplex dans le bureau Linux : version du programme, icône de la fenêtre,
# installation (programmes, entrée du menu, icônes, métadonnées AppStream,
# pages de manuel, entrée de démarrage) et paquet Debian par CPack.
#
# Lancé en script (cmake -DMPX_VERIFIER_VERSION=x.y -P Installation.cmake),
# il vérifie que les fichiers de data/ et man/ nomment la version du projet.

set(mpx_donnees_versionnees
  data/fr.moniplex.Moniplex.metainfo.xml man/moniplex.1 man/moniplex-copie.1)

if(DEFINED MPX_VERIFIER_VERSION)
  get_filename_component(racine "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  set(en_retard "")
  foreach(f IN LISTS mpx_donnees_versionnees)
    file(READ "${racine}/${f}" texte)
    string(FIND "${texte}" "release version=\"${MPX_VERIFIER_VERSION}\"" a)
    string(FIND "${texte}" "\"Moniplex ${MPX_VERIFIER_VERSION}\"" b)
    if(a EQUAL -1 AND b EQUAL -1)
      list(APPEND en_retard ${f})
    endif()
  endforeach()
  if(en_retard)
    message(FATAL_ERROR "Ne nomment pas la version ${MPX_VERIFIER_VERSION} : ${en_retard}")
  endif()
  return()
endif()

include(GNUInstallDirs)
set(mpx_id fr.moniplex.Moniplex)   # identifiant du bureau et d'AppStream
set(mpx_doc ${CMAKE_INSTALL_DATADIR}/doc/moniplex)
set(mpx_tailles_icone 16 22 24 32 48 64 128 256)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# « moniplex --version » nomme la version du projet.
target_compile_definitions(mpx_app PRIVATE MONIPLEX_VERSION="${PROJECT_VERSION}")
if(TARGET tests_app)
  target_compile_definitions(tests_app PRIVATE MONIPLEX_VERSION="${PROJECT_VERSION}")
  # L'aide et la version s'éprouvent sur le vrai programme, sans écran.
  if(TARGET moniplex)
    add_dependencies(tests_app moniplex)
    target_compile_definitions(tests_app PRIVATE MPX_MONIPLEX="$<TARGET_FILE:moniplex>")
  endif()
endif()

# L'icône de la fenêtre et des boîtes, rangée dans le programme (PNG : aucun
# greffon SVG n'est nécessaire).
set(mpx_png_icone "")
foreach(t IN LISTS mpx_tailles_icone)
  list(APPEND mpx_png_icone ${PROJECT_SOURCE_DIR}/data/icones/${t}x${t}/moniplex.png)
endforeach()
if(TARGET moniplex)
  qt_add_resources(moniplex icone_moniplex PREFIX /moniplex
    BASE ${PROJECT_SOURCE_DIR}/data/icones FILES ${mpx_png_icone})
endif()

# Les PNG rangés dans data/icones sont tirés du SVG ; après une retouche du
# dessin : cmake --build <construction> --target icones_png.
find_program(MPX_RSVG rsvg-convert)
if(MPX_RSVG)
  set(commandes "")
  foreach(t IN LISTS mpx_tailles_icone)
    list(APPEND commandes COMMAND ${MPX_RSVG} -w ${t} -h ${t}
      -o ${PROJECT_SOURCE_DIR}/data/icones/${t}x${t}/moniplex.png
      ${PROJECT_SOURCE_DIR}/data/icones/moniplex.svg)
  endforeach()
  add_custom_target(icones_png ${commandes} VERBATIM)
endif()

# Pages de manuel et journal Debian compressés sans date (gzip -n).
find_program(MPX_GZIP gzip REQUIRED)
set(mpx_comprimes ${PROJECT_BINARY_DIR}/bureau)
# Une adresse joignable : lintian refuse un domaine local.
set(MONIPLEX_MAINTENEUR "L'équipe Moniplex <dev@moniplex.example.org>" CACHE STRING
  "Mainteneur du paquet Debian (nom <adresse>)")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MONIPLEX_MAINTENEUR}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(MPX_VERSION_DEBIAN ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in
  ${mpx_comprimes}/source/changelog.Debian @ONLY)
set(mpx_sorties "")
foreach(source man/moniplex.1 man/moniplex-copie.1 ${mpx_comprimes}/source/changelog.Debian)
  get_filename_component(nom ${source} NAME)
  get_filename_component(chemin ${source} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
  add_custom_command(OUTPUT ${mpx_comprimes}/${nom}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${chemin} ${mpx_comprimes}/${nom}
    COMMAND ${MPX_GZIP} -9nf ${mpx_comprimes}/${nom}
    DEPENDS ${chemin} VERBATIM)
  list(APPEND mpx_sorties ${mpx_comprimes}/${nom}.gz)
endforeach()
add_custom_target(bureau_comprimes ALL DEPENDS ${mpx_sorties})

# --- Installation ------------------------------------------------------------
# Le copieur va à côté du programme : c'est là que le tableau de bord le cherche.
if(TARGET moniplex)
  install(TARGETS moniplex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS moniplex-copie RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${mpx_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${mpx_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(t IN LISTS mpx_tailles_icone)
  install(FILES data/icones/${t}x${t}/moniplex.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${t}x${t}/apps)
endforeach()
install(FILES data/icones/moniplex.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# L'entrée de démarrage n'est pas active : l'utilisateur la copie dans
# ~/.config/autostart (voir moniplex(1)).
install(FILES data/moniplex-demarrage.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/moniplex)
install(FILES ${mpx_comprimes}/moniplex.1.gz ${mpx_comprimes}/moniplex-copie.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/configuration.md data/debian/copyright ${mpx_comprimes}/changelog.Debian.gz
  DESTINATION ${mpx_doc})
# Ce paquet n'est pas fait pour l'archive Debian : pas de bogue ITP à fermer.
install(FILES data/debian/lintian-overrides RENAME moniplex
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

# --- Vérifications -------------------------------------------------------------
if(MONIPLEX_TESTS)
  add_test(NAME bureau_version COMMAND ${CMAKE_COMMAND}
    -DMPX_VERIFIER_VERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_FILE})
  set(mpx_tests_bureau bureau_version)
  find_program(MPX_DESKTOP_VALIDATE desktop-file-validate)
  if(MPX_DESKTOP_VALIDATE)
    add_test(NAME bureau_desktop COMMAND ${MPX_DESKTOP_VALIDATE}
      ${PROJECT_SOURCE_DIR}/data/${mpx_id}.desktop
      ${PROJECT_SOURCE_DIR}/data/moniplex-demarrage.desktop)
    list(APPEND mpx_tests_bureau bureau_desktop)
  endif()
  find_program(MPX_APPSTREAMCLI appstreamcli)
  if(MPX_APPSTREAMCLI)
    add_test(NAME bureau_metainfo COMMAND ${MPX_APPSTREAMCLI} validate --no-net
      ${PROJECT_SOURCE_DIR}/data/${mpx_id}.metainfo.xml)
    list(APPEND mpx_tests_bureau bureau_metainfo)
  endif()
  set_tests_properties(${mpx_tests_bureau} PROPERTIES LABELS linux)
endif()

# --- Paquet Debian (cpack -G DEB) ----------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME moniplex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "L'équipe Moniplex")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "petit tableau de bord des ressources du système")
# La description longue, sans la ligne du résumé que CPack met devant.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Moniplex garde sur le bureau une fenêtre étroite et sans bord qui montre la
date et l'heure, la mémoire libre, trois pourcentages de ressources et
l'espace libre des disques sous des jauges colorées. Il signale une
ressource qui baisse, tient un agenda de messages, de lancements de
programmes et de sauvegardes, et garde ses réglages dans Moniplex.ini.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chargés à l'exécution, invisibles de dpkg-shlibdeps : la plate-forme xcb de
# Qt et ses traductions françaises ; les sons du thème et xdg-open
# (documents, journal) sont conseillés.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, sound-theme-freedesktop, libcanberra-pulse")
include(CPack)
