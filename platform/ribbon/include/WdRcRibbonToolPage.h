// A ribbon tool page: its groups, one under the other.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "RibbonControlsExport.h"

class QVBoxLayout;

namespace WdRc {

class RibbonToolGroup;

/// A titled page of ribbon groups, placed one under the other in the order they are added.
class RIBBONCONTROLS_EXPORT RibbonToolPage : public QWidget
{
    Q_OBJECT

public:
    explicit RibbonToolPage(QWidget *parent = nullptr);
    ~RibbonToolPage() override;

    void setTitle(const QString &title);
    QString title() const;

    /// A new group with title after the groups added before; the page owns it. Never null.
    RibbonToolGroup *addGroup(const QString &title);
    /// Takes group out of the page: it is hidden and no longer counted, but the page still
    /// releases it, so a pointer kept elsewhere stays valid while the page lives. A group the
    /// page does not hold is ignored.
    void removeGroup(RibbonToolGroup *group);
    int groupCount() const;
    /// The group at index, or null when index is out of range.
    RibbonToolGroup *group(int index) const;

private:
    QList<QPointer<RibbonToolGroup>> liveGroups() const;

    QString m_title;
    QList<QPointer<RibbonToolGroup>> m_groups;
    QVBoxLayout *m_layout;
};

} // namespace WdRc
