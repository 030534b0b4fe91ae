// Switching between the model space and the layouts of the active drawing.
#pragma once

#include <QComboBox>
#include <QObject>

namespace PVUI {

/// The combo box of the layouts of the active drawing.
class LayoutSwitchCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit LayoutSwitchCombo(QWidget *parent = nullptr);
    ~LayoutSwitchCombo() override;
};

/// What the services object keeps of the layout switch.
class LayoutSwitchCtrlInterface : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void updateContents() = 0;
};

/// Fills the combo box from the active drawing's layouts and switches the current layout on a
/// choice.
class LayoutSwitchCtrl : public LayoutSwitchCtrlInterface
{
    Q_OBJECT
public:
    LayoutSwitchCtrl(LayoutSwitchCombo *combo, QObject *parent = nullptr);
    ~LayoutSwitchCtrl() override;

    void updateContents() override;

public slots:
    void setCurrentLayoutIndex(int index);
    void slotUpdateContents();

private:
    LayoutSwitchCombo *m_combo;
};

} // namespace PVUI
