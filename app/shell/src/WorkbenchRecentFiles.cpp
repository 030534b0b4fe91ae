// The recent-file list of the workbench: kept in the settings store, shown in the recent-file
// submenu, and opened from there.
#include "ITavoConfigDataManager.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>

#include <string>

#include "DrawingWindow.h"
#include "MainWindow.h"
#include "MultiDocTemplate.h"
#include "OrelInterfaceGetters.h"
#include "SettingsHelper.h"
#include "Workbench.h"

namespace PVUI {

namespace {

const char *const kRecentFileKey = "recentFileList";
// The stored list never holds more paths than this.
const int kMaxRecentFiles = 9;

// The number of entries the menu shows: the registry-backed MRUFILECNT, 9 when it cannot be
// read.
int shownRecentFileCount()
{
    ITavoConfigDataManager *config = getConfigDataManager();
    resbuf value{};
    if (!config || !config->tavoGetRegVar(L"MRUFILECNT", &value) || value.restype != RTSHORT)
        return kMaxRecentFiles;
    return value.resval.rint;
}

// Takes every entry out of the menu. An entry may be the one whose trigger is being handled, so
// it is deleted only once control is back in the event loop.
void emptyMenu(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        menu->removeAction(action);
        if (action->parent() == menu)
            action->deleteLater();
    }
}

QString clearMenuText()
{
    return QObject::tr("Clear Menu");
}

} // namespace

void Workbench::updateRecentFileActions(const wchar_t *lpszPathName, bool isExists)
{
    const QString path = lpszPathName ? QString::fromWCharArray(lpszPathName) : QString();
    SettingsHelper settings(m_core);
    QStringList files = settings.value(QLatin1String(kRecentFileKey)).toStringList();
    if (!path.isEmpty()) {
        files.removeAll(path);
        if (isExists)
            files.prepend(path);
    }
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    settings.setValue(QLatin1String(kRecentFileKey), files);

    if (files.isEmpty() || !m_recentFileMenu)
        return;
    const int shown = qMin(files.size(), shownRecentFileCount());
    emptyMenu(m_recentFileMenu);
    for (int i = 0; i < shown; ++i) {
        const QString &file = files.at(i);
        QAction *action = m_recentFileMenu->addAction(file.split(QLatin1Char('/')).last());
        action->setToolTip(file);
        action->setData(file);
    }
    m_recentFileMenu->addSeparator();
    QAction *clear = m_recentFileMenu->addAction(clearMenuText());
    clear->setData(clearMenuText());
    clear->setEnabled(true);
}

void Workbench::clearRecentFileList()
{
    SettingsHelper(m_core).setValue(QLatin1String(kRecentFileKey), QStringList());
    if (!m_recentFileMenu)
        return;
    emptyMenu(m_recentFileMenu);
    QAction *clear = m_recentFileMenu->addAction(clearMenuText());
    clear->setData(clearMenuText());
    clear->setEnabled(false);
}

void Workbench::slotRecentFileOpen(QAction *action)
{
    if (!action)
        return;
    const QString path = action->data().toString();
    if (path.isEmpty())
        return;
    if (m_currentDrawingWindow && m_currentDrawingWindow->drawingFullPath() == path)
        return;
    if (path == clearMenuText()) {
        clearRecentFileList();
        return;
    }
    for (DrawingWindow *window : qAsConst(m_drawingWindows)) {
        if (window->drawingFullPath() == path) {
            window->activate(true);
            return;
        }
    }

    const std::wstring name = path.toStdWString();
    const bool exists = QFileInfo::exists(path);
    if (!exists) {
        updateRecentFileActions(name.c_str(), false);
        QMessageBox::warning(
                nullptr, QObject::tr("MORVA Message"),
                QObject::tr("Cannot find the specified drawing file.\nPlease verify that the "
                            "file exists."),
                QMessageBox::Ok);
    }
    // A failed open closes only what it made, with its document; the drawings open before stay.
    MultiDocTemplate *docTemplate = m_docTemplate;
    if (docTemplate && docTemplate->openAndCloseIfFailed([docTemplate, exists, &name] {
            return exists ? docTemplate->OpenDocumentFile(name.c_str(), true)
                          : docTemplate->OpenExistDocument(nullptr);
        }))
        attachToolWindows();
    else
        closeAllWhenNoDrawingIsLeft();
    emit upLayerCombobox();
    emit upLayerManager();
}

} // namespace PVUI
