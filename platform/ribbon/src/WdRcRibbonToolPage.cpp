/*
 * Stacks tool groups from top to bottom, with a closing stretch that keeps them at the top. Groups
 * are children of the page but may be deleted elsewhere, so lookups go through a freshly filtered
 * list.
 */
#include "WdRcRibbonToolPage.h"

#include <QVBoxLayout>

#include "WdRcRibbonToolGroup.h"

namespace WdRc {

RibbonToolPage::RibbonToolPage(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    m_layout->addStretch();
}

RibbonToolPage::~RibbonToolPage() = default;

void RibbonToolPage::setTitle(const QString &title)
{
    m_title = title;
}

QString RibbonToolPage::title() const
{
    return m_title;
}

RibbonToolGroup *RibbonToolPage::addGroup(const QString &title)
{
    auto *group = new RibbonToolGroup(title, this);
    // Groups go before the closing stretch.
    m_layout->insertWidget(m_layout->count() - 1, group);
    m_groups.append(group);
    return group;
}

void RibbonToolPage::removeGroup(RibbonToolGroup *group)
{
    // Null is ruled out first because it would match the cleared pointer of a deleted group.
    const int index = group ? m_groups.indexOf(group) : -1;
    if (index < 0)
        return;
    m_groups.removeAt(index);
    m_layout->removeWidget(group);
    // Leaving the layout does not hide a widget. The group remains the page's child and is
    // destroyed with it unless deleted earlier.
    group->hide();
}

int RibbonToolPage::groupCount() const
{
    return liveGroups().size();
}

// Indices count live groups only: once the first is deleted, index 0 gives the second.
RibbonToolGroup *RibbonToolPage::group(int index) const
{
    const QList<QPointer<RibbonToolGroup>> groups = liveGroups();
    return index >= 0 && index < groups.size() ? groups.at(index).data() : nullptr;
}

QList<QPointer<RibbonToolGroup>> RibbonToolPage::liveGroups() const
{
    // A group deleted by someone else has left the list through its guarded pointer.
    QList<QPointer<RibbonToolGroup>> groups;
    for (const QPointer<RibbonToolGroup> &group : m_groups)
        if (group)
            groups.append(group);
    return groups;
}

} // namespace WdRc
