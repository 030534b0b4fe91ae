// Stand-in bodies of the layout switch: an empty combo box and a control that lists nothing.
#include "LayoutSwitch.h"

namespace PVUI {

LayoutSwitchCombo::LayoutSwitchCombo(QWidget *parent) : QComboBox(parent) {}

LayoutSwitchCombo::~LayoutSwitchCombo() = default;

LayoutSwitchCtrl::LayoutSwitchCtrl(LayoutSwitchCombo *combo, QObject *parent)
    : LayoutSwitchCtrlInterface(parent), m_combo(combo)
{}

LayoutSwitchCtrl::~LayoutSwitchCtrl() = default;

void LayoutSwitchCtrl::updateContents() {}

void LayoutSwitchCtrl::setCurrentLayoutIndex(int) {}

void LayoutSwitchCtrl::slotUpdateContents()
{
    updateContents();
}

} // namespace PVUI
