// The one receiver of the command macros that menus, ribbon, tool bars and hot keys issue: it
// handles the shell's fixed macros and types every other macro into the active document.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace WdCs {
class ActionPool;
} // namespace WdCs

namespace PVUI {

/// Executes command macros. The fixed macros ("^C^Cnew", "^C^Copen", "^C^Cquit", ...) become
/// signals to the workbench or run a dialog; any other macro is posted, character by character,
/// to the active document's input object, whose command fiber then runs it.
class ActionsManager : public QObject
{
    Q_OBJECT

public:
    /// The one actions manager of the process. The first call makes it as a child of workbench
    /// and connects the action pool's commandIssued to ExecuteAction, queued, so that a macro
    /// runs after the menu, button or key that issued it has finished; later calls answer it
    /// whatever their arguments. Deleting the workbench deletes it, and the next call makes a
    /// new one.
    static ActionsManager *instance(QObject *workbench, WdCs::ActionPool *actionPool);
    ~ActionsManager() override;

    /// The settings key, in the user's store, of the address "^C^CMoreProduct" opens.
    static const char *moreProductKey();
    /// The address "^C^CMoreProduct" opens: the stored one, else the product's page.
    static QUrl moreProductAddress();
    /// True for an address that may go to the web browser: a valid http or https address with
    /// a host. Anything else (files, scripts, other programs' schemes) is refused.
    static bool isWebAddress(const QUrl &address);

    /// Builds the About box without parent, runs it modally and destroys it; the dialog's result.
    static int execAboutDialog();

signals:
    void SigNewFile();
    void SigOpenFile();
    void SigSaveFile();
    void SigCloseFile();
    void SigCustomizedClicked();
    /// "^C^Cquit": the workbench runs its exit and the application then quits.
    void SigExitApp();
    void SigWindowMinimize();
    void SigWindowMaximum();
    void SigNewPlotDlg();
    /// The options dialog was accepted: the display is to follow the new settings.
    void SigUpdateDiaplay();
    void SigShowLayerManager();

public slots:
    /// Executes one macro: a fixed macro, compared exactly, is handled here; any other is typed
    /// into the active document (nothing without one) and the document's fiber runs at once.
    void ExecuteAction(const QString &actionStr);

    void SlotNewFile();
    void SlotOpenFile();
    void SlotSaveFile();
    void SlosCloseFile();
    void SlotCustomizedCfg();
    void SlotExitApp();
    void SlotPlotDialog();

private:
    ActionsManager(QObject *workbench, WdCs::ActionPool *actionPool);

    /// Handles the macro when it is a fixed one; false for any other.
    bool executeFixedMacro(const QString &macro);
    /// Posts the macro to the active document's input object and switches to its fiber.
    void typeMacro(const QString &macro);
    void runOptionsDialog();
    void runPageSetupManager();
    void openMoreProduct();

    static ActionsManager *m_pActionManInstance;

    QObject *m_pWorkbench;
    // Owned by the environment, which may go first at shut-down.
    QPointer<WdCs::ActionPool> m_pActionPool;

    Q_DISABLE_COPY(ActionsManager)
};

} // namespace PVUI
