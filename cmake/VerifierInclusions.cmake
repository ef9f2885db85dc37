# Refuse une inclusion qui remonte d'un dossier (« ../ ») : elle passerait
# outre la racine d'inclusion de la couche, et une couche verrait alors un
# dossier du dessus. Appelé par la construction (cmake -P) sur src/, et par
# un test sur un arbre qui en contient une.
#   cmake -DRACINE=<dossier> [-DTEMOIN=<fichier>] -P VerifierInclusions.cmake
if(NOT RACINE)
  message(FATAL_ERROR "VerifierInclusions : RACINE manque")
endif()
file(GLOB_RECURSE fichiers ${RACINE}/*.h ${RACINE}/*.cpp)
set(fautes "")
foreach(f IN LISTS fichiers)
  file(STRINGS ${f} lignes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.[/\\\\]")
  foreach(l IN LISTS lignes)
    file(RELATIVE_PATH nom ${RACINE} ${f})
    string(STRIP "${l}" l)
    string(APPEND fautes "\n  ${nom} : ${l}")
  endforeach()
endforeach()
if(fautes)
  message(FATAL_ERROR "Inclusion qui remonte d'un dossier (passe outre les couches) :${fautes}")
endif()
if(TEMOIN)
  file(TOUCH ${TEMOIN})
endif()
