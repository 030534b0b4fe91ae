// Stand-in for what a later part of the shell completes: the ribbon page reader.
#include "PVUIToolEnvironment.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QPair>
#include <QVector>

namespace PVUI {

int ToolEnvironment::loadRibbonPage(QDomElement &, WdRc::RibbonToolPage *)
{
    return 0;
}

} // namespace PVUI
