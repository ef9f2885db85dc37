# Arbre AT-SPI du tableau de bord : ses boutons et ses jauges avec leur valeur.
# À lancer pendant que moniplex tourne sous un bus d'accessibilité (voir accessibilite.sh).
import pyatspi, sys, time
bureau = pyatspi.Registry.getDesktop(0)
def parcourir(n, prof=0):
    try:
        role = n.getRoleName(); nom = n.name
    except Exception: return
    val = ''
    try:
        v = n.queryValue(); val = ' valeur=%g' % v.currentValue
    except Exception: pass
    if role in ('push button','progress bar') or prof < 2:
        print('  '*prof + '%s « %s »%s' % (role, nom, val))
    for i in range(n.childCount):
        parcourir(n.getChildAtIndex(i), prof+1)
for app in bureau:
    if app and 'oniplex' in (app.name or ''):
        parcourir(app)
