// The layer table's column menu: one checkable entry per column, kept in the user's settings.
#include "PvCcLayerTableWidget.h"

#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>

namespace PvCc {

namespace {

// Columns before this one get no menu entry, and the viewport freeze column is skipped as well, so
// neither can be switched from the menu.
const int kNameColumn = 1;
const int kViewportFreezeColumn = 11;

// creatActions reads these keys and writeSettings writes them, within a group named after the
// column's header text.
const QLatin1String kCheckableKey("isCheckable");
const QLatin1String kCheckedKey("isChecked");
const QLatin1String kEnabledKey("isEnabled");

// Reading and writing must use the same pair of names, or stored choices are no longer found.
const QLatin1String kOrganisation("BELnik");
const QLatin1String kApplication("MorvaViewer");

} // namespace

LayerAction::LayerAction(const QString &text, QObject *parent) : QAction(text, parent)
{
    connect(this, &QAction::triggered, this, &LayerAction::actionProcess);
}

void LayerAction::actionProcess(bool checked)
{
    // The object name carries the header text that creatActions gave the action; a name that is
    // not in the list yields -1 and no signal.
    const int column = headerList.indexOf(objectName());
    if (column >= 0)
        emit layerTriggered(column, checked);
}

void LayerTableWidget::creatActions()
{
    // The menu is built once; a second run would add every entry again.
    if (contextMenu)
        return;
    contextMenu = new QMenu(tr("layerManager"), horizontalHeader());
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    for (int column = kNameColumn; column < headerList.size(); ++column) {
        if (column == kViewportFreezeColumn)
            continue;
        const QString &text = headerList.at(column);
        // Each beginGroup needs its endGroup, otherwise the next column's group would be nested
        // inside this one.
        settings.beginGroup(text);
        auto *action = new LayerAction(text, this);
        action->setObjectName(text);
        // Checkable has to come before checked: an action that is not checkable does not read as
        // checked, and its column is then hidden below.
        action->setCheckable(settings.value(kCheckableKey, true).toBool());
        action->setChecked(settings.value(kCheckedKey, true).toBool());
        contextMenu->addAction(action);
        // The name column must always show: only a stored choice enables its entry.
        if (column == kNameColumn)
            action->setEnabled(settings.value(kEnabledKey, false).toBool());
        settings.endGroup();
        // setChecked does not emit triggered, so the stored state is applied to the column here;
        // later clicks arrive through layerTriggered.
        setColumnHidden(column, !action->isChecked());
        connect(action, &LayerAction::layerTriggered, this, &LayerTableWidget::layerColumnVisiable);
    }
}

void LayerTableWidget::writeSettings()
{
    // Without a menu there is nothing to save, and the stored choices stay untouched.
    if (!contextMenu)
        return;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    for (QAction *action : contextMenu->actions()) {
        settings.beginGroup(action->objectName());
        settings.setValue(kCheckedKey, action->isChecked());
        settings.setValue(kCheckableKey, action->isCheckable());
        // Written for each entry, but creatActions reads it back for the name column only.
        settings.setValue(kEnabledKey, action->isEnabled());
        settings.endGroup();
    }
}

void LayerTableWidget::show_contextMenu(const QPoint &)
{
    // The menu opens at the mouse pointer and not at the point passed in; exec returns once it is
    // closed.
    if (contextMenu)
        contextMenu->exec(QCursor::pos());
}

void LayerTableWidget::layerColumnVisiable(int column, bool visible)
{
    if (column < 0 || column >= model()->columnCount())
        return;
    setColumnHidden(column, !visible);
}

} // namespace PvCc
