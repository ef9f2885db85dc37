// Ce que les lecteurs d'écran (AT-SPI) voient du tableau de bord : les
// quatre panneaux sont des boutons qu'on presse, chaque jauge donne sa
// valeur (0 à 100) à côté du nom de sa ligne, « Système 8 % ».
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "dashboard/Monifrm.h"

namespace {

// Qt's accessibility layer calls the factory for a widget, and the adapter it gets back presents a
// button panel as a pressable button or a gauge as a progress bar. The adapters keep no copy of
// the state: each query reads the live widget, while presses go back through the panel's own
// signal.
class TPanneauAccessible : public QAccessibleWidget {
public:
    explicit TPanneauAccessible(TPanneauBouton* panneau)
        : QAccessibleWidget(panneau, QAccessible::Button) {
        addControllingSignal(QStringLiteral("Presse()"));
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // Emits the same signal as Space or Enter, so a screen reader's press follows the keyboard
        // path; other action names do nothing here.
        if (action == pressAction()) static_cast<TPanneauBouton*>(widget())->Presser();
    }
    QAccessible::State state() const override {
        QAccessible::State etat = QAccessibleWidget::state();
        etat.pressed = static_cast<TPanneauBouton*>(widget())->Enfonce();
        return etat;
    }
};

class TJaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TJaugeAccessible(TImageJauge* jauge)
        : QAccessibleWidget(jauge, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast selects the value-interface base; through void*, the address of another base
        // would be misread.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return Jauge()->NomLu();
        case QAccessible::Value:
            return QString::number(Jauge()->Pourcentage()) + QStringLiteral(" %");
        default: return QAccessibleWidget::text(t);
        }
    }
    QVariant currentValue() const override { return Jauge()->Pourcentage(); }
    // The gauge is read-only to assistive tools.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    TImageJauge* Jauge() const { return static_cast<TImageJauge*>(widget()); }
};

QAccessibleInterface* Fabrique(const QString&, QObject* objet) {
    if (auto* panneau = qobject_cast<TPanneauBouton*>(objet))
        return new TPanneauAccessible(panneau);
    // TImageJauge has no Q_OBJECT, so qobject_cast cannot identify it; null leaves other objects
    // to Qt's remaining factories.
    if (auto* jauge = dynamic_cast<TImageJauge*>(objet)) return new TJaugeAccessible(jauge);
    return nullptr;
}

}   // namespace

void InstallerAccessibiliteTableau() {
    // The static's initialiser runs once, so repeated calls don't register again.
    static const bool installee = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    (void)installee;
}
