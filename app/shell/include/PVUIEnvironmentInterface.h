// The loaded user-interface description and what it hands out.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QMenu;
class QMenuBar;

namespace WdCs {
class ActionPool;
} // namespace WdCs

namespace WdRc {
class RibbonToolPage;
} // namespace WdRc

namespace PVUI {

struct DefaultRibbonData;
class ToolBar;

/// Reads the description files of one environment folder and builds the menus, ribbon pages
/// and quick-access items they describe.
class EnvironmentInterface : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Reads the settings file (unless controlsOnly) and the controls files of the folder.
    virtual bool load(const QString &folder, bool controlsOnly) = 0;
    virtual bool save(const QString &folder) = 0;
    /// Reads the environment folder of the index; true when everything read was accepted.
    virtual bool loadEnvironments(int index, bool controlsOnly) = 0;
    virtual bool loadControls(const QString &path) = 0;
    virtual bool loadSettings(const QString &path) = 0;
    virtual QList<WdRc::RibbonToolPage *> ribbonToolPages() = 0;
    /// Null until the menus were assembled; the caller that takes it owns it.
    virtual QMenuBar *globalMenuBar() = 0;
    virtual WdCs::ActionPool *globalActionPool() = 0;
    virtual QList<QMenu *> globalMenu() = 0;
    virtual DefaultRibbonData *globalDefaultRibbonData() = 0;
    virtual ToolBar *quickAcessBar() = 0;
    /// The submenu of recently opened drawings, or null when the description has none.
    virtual QMenu *recentFileMenu() = 0;
};

} // namespace PVUI
