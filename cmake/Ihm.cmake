# Les fenêtres (Qt 6 Widgets) : bibliothèque mpx_ihm et programme moniplex.
# Sources Qt : src/app/*Qt.cpp, src/dashboard/Monifrm*.cpp et *Qt.cpp,
# src/alerts/Message.cpp et *Qt.cpp, src/icons/*.cpp, src/dialogs/*.cpp.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(CMAKE_AUTOMOC ON)

set(racine ${PROJECT_SOURCE_DIR}/src)
file(GLOB sources_ihm CONFIGURE_DEPENDS
  ${racine}/app/*Qt.cpp
  ${racine}/dashboard/Monifrm*.cpp ${racine}/dashboard/*Qt.cpp
  ${racine}/alerts/Message.cpp ${racine}/alerts/*Qt.cpp
  ${racine}/icons/*.cpp ${racine}/dialogs/*.cpp)
file(GLOB entetes_ihm CONFIGURE_DEPENDS
  ${racine}/app/*Qt.h
  ${racine}/dashboard/Monifrm*.h ${racine}/dashboard/*Qt.h
  ${racine}/alerts/Message.h ${racine}/alerts/*Qt.h
  ${racine}/icons/*.h ${racine}/dialogs/*.h)

add_library(mpx_ihm STATIC ${sources_ihm} ${entetes_ihm} ${PROJECT_SOURCE_DIR}/cmake/Vide.cpp)
target_link_libraries(mpx_ihm PUBLIC mpx_tableau Qt6::Widgets)
file(GLOB ressources_ihm CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/aide/*.qrc ${racine}/*/*.qrc)
if(ressources_ihm)
  qt_add_resources(ressources_compilees ${ressources_ihm})
  target_sources(mpx_ihm PRIVATE ${ressources_compilees})
endif()

if(EXISTS ${racine}/app/main.cpp)
  add_executable(moniplex ${racine}/app/main.cpp)
  target_link_libraries(moniplex PRIVATE mpx_ihm)
  set_target_properties(moniplex PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endif()
