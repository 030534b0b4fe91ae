// Switching between the model space and the layouts of the active drawing.
#pragma once

#include "KtDbObjectId.h"

#include <QComboBox>
#include <QList>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <string>

namespace PVUI {

/// The combo box of the layouts of the active drawing: framed, 22 pixels high.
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

/// One layout as the combo lists it. Made on the C heap with its two texts and freed by
/// LayoutSwitchCtrl::clearItemsData.
struct tagtabnode
{
    /// The layout's tab order; a layout without one (-1) sorts last with the largest value.
    std::int32_t tabOrder = 0;
    /// The layout's name, the model layout's in its localised reserved form.
    wchar_t *layoutName = nullptr;
    /// What the combo shows: the name cut to 31 characters and "..." when longer than 31, every
    /// "&" doubled.
    wchar_t *displayText = nullptr;
    bool tabSelected = false;
    /// The display text was cut.
    bool shortened = false;
    KtDbObjectId layoutId;
};

/// Fills the combo box from the active drawing's layouts and switches the current layout on a
/// choice.
class LayoutSwitchCtrl : public LayoutSwitchCtrlInterface
{
    Q_OBJECT
public:
    /// Does not own combo; its index changes reach setCurrentLayoutIndex.
    LayoutSwitchCtrl(LayoutSwitchCombo *combo, QObject *parent = nullptr);
    ~LayoutSwitchCtrl() override;

    /// Lists the layouts of the active drawing, in tab order, with the current one selected.
    /// Without a document, database, current layout or layout dictionary the combo stays as it
    /// is.
    void updateContents() override;
    /// Frees every record and empties the list.
    void clearItemsData();
    /// Orders records by tab order, lowest first (an exchange sort).
    static void resortLayoutDataList(QList<tagtabnode *> &records);
    /// False while a command runs in the active document or its active view is locked.
    bool CanDoLayoutCommand();

    /// The records, in the order of the combo's entries.
    const QList<tagtabnode *> &items() const { return m_items; }

public slots:
    /// Makes the layout of entry index current, unless it is already.
    void setCurrentLayoutIndex(int index);
    void slotUpdateContents();

private:
    /// Shows the entry of the layout called name (letter case ignored) without a switch; none
    /// matching leaves the combo as it is.
    void selectEntryNamed(const std::wstring &name);

    QPointer<LayoutSwitchCombo> m_combo;
    QList<tagtabnode *> m_items;
};

} // namespace PVUI
