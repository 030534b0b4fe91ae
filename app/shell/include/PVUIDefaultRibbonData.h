// The ribbon as read from the user-interface description: pages, their groups and buttons.
#pragma once

#include "PVUIStRibbonAct.h"

#include <QList>
#include <QMap>

namespace WdRc {
class RibbonToolPage;
class RibbonToolGroup;
} // namespace WdRc

namespace PVUI {

/// Filled while the description is read; none of the pointers is owned by the record.
struct DefaultRibbonData
{
    QList<WdRc::RibbonToolPage *> pages;
    QMap<WdRc::RibbonToolPage *, QList<WdRc::RibbonToolGroup *>> groups;
    QMap<WdRc::RibbonToolGroup *, QList<StRibbonAct>> actions;
};

} // namespace PVUI
