# Les fenêtres (Qt 6 Widgets), une bibliothèque par dossier au-dessus du cœur
# du même dossier, et le programme moniplex.
find_package(Qt6 REQUIRED COMPONENTS Widgets DBus)
set(CMAKE_AUTOMOC ON)

set(racine ${PROJECT_SOURCE_DIR}/src)
# La session de l'hôte Linux (logind) passe par le module D-Bus de Qt.
mpx_fenetres(mpx_ihm_plateforme DOSSIER plateforme
  SOURCES ${racine}/plateforme/linux/SessionLinuxQt.cpp ${racine}/plateforme/linux/SessionLinuxQt.h
  DEPENDANCES mpx_plateforme)
target_link_libraries(mpx_ihm_plateforme PUBLIC Qt6::DBus)
# Couleurs et fonte des réglages en Qt, partagées par les fenêtres.
mpx_fenetres(mpx_ihm_config DOSSIER config
  SOURCES ${racine}/config/ApparenceQt.cpp ${racine}/config/ApparenceQt.h
  DEPENDANCES mpx_config)
# La fenêtre de message, et l'interface utilisateur en Qt qui la montre avec
# les boîtes et l'aide (rubriques compilées) : sous le tableau de bord et
# ses tests.
mpx_fenetres(mpx_ihm_alerts DOSSIER alerts
  SOURCES ${racine}/alerts/Message.cpp ${racine}/alerts/Message.h
  ${racine}/alerts/InterfaceQt.cpp ${racine}/alerts/InterfaceQt.h
  ${racine}/alerts/AideQt.cpp ${racine}/alerts/AideQt.h
  DEPENDANCES mpx_alerts mpx_ihm_config)
file(GLOB ressources_ihm CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/aide/*.qrc ${racine}/*/*.qrc)
if(ressources_ihm)
  qt_add_resources(ressources_compilees ${ressources_ihm})
  target_sources(mpx_ihm_alerts PRIVATE ${ressources_compilees})
endif()
# Fenêtres des icônes de lancement, sous le tableau de bord qui les montre.
mpx_fenetres(mpx_ihm_icones DOSSIER icons
  SOURCES ${racine}/icons/Icone.cpp ${racine}/icons/Icone.h
  DEPENDANCES mpx_icones mpx_ihm_config)
# Dialogue des options, sous le tableau de bord qui l'ouvre.
file(GLOB sources_dialogues CONFIGURE_DEPENDS ${racine}/dialogs/Options*.cpp ${racine}/dialogs/Options*.h
  ${racine}/dialogs/Agenda.cpp ${racine}/dialogs/Agenda.h)
mpx_fenetres(mpx_ihm_dialogs DOSSIER dialogs SOURCES ${sources_dialogues}
  DEPENDANCES mpx_dialogues mpx_ihm_config mpx_ihm_icones)
file(GLOB sources_tableau CONFIGURE_DEPENDS ${racine}/dashboard/Monifrm*.cpp ${racine}/dashboard/Monifrm*.h)
mpx_fenetres(mpx_ihm_tableau DOSSIER dashboard SOURCES ${sources_tableau}
  DEPENDANCES mpx_tableau mpx_ihm_config mpx_ihm_icones mpx_ihm_dialogs)
file(GLOB sources_app CONFIGURE_DEPENDS ${racine}/app/*Qt.cpp ${racine}/app/*Qt.h)
mpx_fenetres(mpx_ihm DOSSIER app SOURCES ${sources_app}
  DEPENDANCES mpx_app mpx_ihm_plateforme mpx_ihm_alerts mpx_ihm_tableau)

add_executable(moniplex ${racine}/app/main.cpp)
target_link_libraries(moniplex PRIVATE mpx_ihm)
set_target_properties(moniplex PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
