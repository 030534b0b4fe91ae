// The menu button at the end of the MDI area's tab bar.
#include "TabButton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>

namespace PVUI {

namespace {

// "&Close All", "&Restore" and the separator come before the drawings.
const int kTabButtonFixedEntries = 3;

} // namespace

TabButton::TabButton(QTabBar *tabBar) : QToolButton(tabBar), m_tabBar(tabBar)
{
    setObjectName(QStringLiteral("tabButton"));
    if (m_tabBar) {
        m_tabBar->setUsesScrollButtons(true);
        m_tabBar->setMovable(true);
    }
    setFixedSize(18, 18);
    setPopupMode(QToolButton::InstantPopup);
    setIcon(QIcon(QStringLiteral(":/MutiDocTabButton.png")));
    if (m_tabBar && !m_tabBar->layout()) {
        // The stretch pushes the button to the bar's right end.
        auto *layout = new QHBoxLayout(m_tabBar);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        layout->addWidget(this);
    }
    m_menu = new QMenu(this);
    connect(m_menu->addAction(tr("&Close All")), &QAction::triggered, this,
            &TabButton::slotCloseAll);
    connect(m_menu->addAction(tr("&Restore")), &QAction::triggered, this, &TabButton::restoreAll);
    setMenu(m_menu);
    if (m_tabBar) {
        connect(m_tabBar, &QTabBar::tabCloseRequested, this, &TabButton::slotRemoveAction);
        connect(m_tabBar, &QTabBar::currentChanged, this, &TabButton::slotActiveAction);
    }
}

TabButton::~TabButton() = default;

QList<QAction *> TabButton::drawingEntries() const
{
    return m_menu->actions().mid(kTabButtonFixedEntries);
}

void TabButton::addAction(QMdiSubWindow *window)
{
    if (!window)
        return;
    if (m_menu->actions().size() <= 2)
        m_menu->addSeparator();
    if (QAction *entry = m_entries.value(window)) {
        entry->setText(window->windowTitle());
        return;
    }
    auto *entry = new QAction(window->windowTitle(), m_menu);
    entry->setCheckable(true);
    m_entries.insert(window, entry);
    for (QAction *other : drawingEntries())
        other->setChecked(false);
    entry->setChecked(true);
    m_menu->addAction(entry);
    connect(entry, &QAction::triggered, this, &TabButton::slotSetCurrentWindow);
    // A sub-window that goes without a close of its tab must not leave its entry behind.
    connect(window, &QObject::destroyed, this, [this, window] {
        if (QAction *gone = m_entries.take(window)) {
            m_menu->removeAction(gone);
            delete gone;
        }
    });
}

void TabButton::slotSetCurrentWindow()
{
    auto *entry = qobject_cast<QAction *>(sender());
    QMdiSubWindow *window = entry ? m_entries.key(entry, nullptr) : nullptr;
    emit currentWindow(window);
    if (entry)
        entry->setChecked(true);
}

void TabButton::slotActiveAction(int index)
{
    const QList<QAction *> entries = drawingEntries();
    const int tabs = m_tabBar ? m_tabBar->count() : 0;
    if (entries.isEmpty() || entries.size() < tabs)
        return;
    // The entries keep the order the drawings came in, the tabs the order they were dragged
    // to: in an MDI area the tab stands for the sub-window the area holds at its place.
    QAction *active = nullptr;
    if (auto *area = m_tabBar ? qobject_cast<QMdiArea *>(m_tabBar->parentWidget()) : nullptr) {
        active = m_entries.value(area->subWindowList().value(index), nullptr);
        if (!active)
            return;
    } else if (index >= 0 && index < entries.size()) {
        active = entries.at(index);
    }
    for (QAction *entry : entries)
        entry->setChecked(entry == active);
}

void TabButton::slotRemoveAction(int index)
{
    if (drawingEntries().isEmpty())
        return;
    if (index == 0 && m_tabBar && m_tabBar->count() == 0)
        emit closeAll();
    // The tab's close has run by now. A drawing that stays open (its close waits for an open,
    // or its save question was cancelled) keeps its sub-window and its tab, and so its entry.
    // In an MDI area the entries that go are those of the sub-windows it no longer holds: a
    // moved tab's position names another drawing's entry.
    bool removed = false;
    if (auto *area = m_tabBar ? qobject_cast<QMdiArea *>(m_tabBar->parentWidget()) : nullptr) {
        const QList<QMdiSubWindow *> held = area->subWindowList();
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (held.contains(it.key())) {
                ++it;
                continue;
            }
            m_menu->removeAction(it.value());
            delete it.value();
            it = m_entries.erase(it);
            removed = true;
        }
    } else {
        const QList<QAction *> entries = drawingEntries();
        if (index >= 0 && index < entries.size()
            && (!m_tabBar || m_tabBar->count() < entries.size())) {
            QAction *entry = entries.at(index);
            m_menu->removeAction(entry);
            m_entries.remove(m_entries.key(entry, nullptr));
            delete entry;
            removed = true;
        }
    }
    if (!removed)
        return;
    const QList<QAction *> left = m_menu->actions();
    if (!left.isEmpty())
        left.last()->setChecked(true);
}

void TabButton::slotCloseAll()
{
    for (QAction *entry : drawingEntries()) {
        m_menu->removeAction(entry);
        delete entry;
    }
    m_entries.clear();
    emit closeAll();
}

} // namespace PVUI
