// The actions manager: fixed macros, typed macros and the About box.
#include "PVUIActionsManager.h"

#include "ITavoCoreUserIO.h"
#include "PvPageSetupMrgDlg.h"
#include "PvPreferencesdialog.h"
#include "PvSettingsPath.h"
#include "TavoDocContext.h"
#include "TavoFlatUtil.h"
#include "TavoRuntimeContext.h"

#include <QDesktopServices>
#include <QDialog>
#include <QPixmap>
#include <QSettings>
#include <QVector>

#include <memory>
#include <string>

#include "WdCsActionPool.h"
#include "ui_CAboutDlg.h"

namespace PVUI {

namespace {

// The product page of the maker, unless the settings name another.
const char *const kDefaultMoreProductAddress = "https://belnik.example/morva-viewer";

// The record a macro character becomes: typed (kind 0) at no position, without modifiers.
TavoCoreUIO::InputEvent macroKey(int32_t value)
{
    TavoCoreUIO::InputEvent record;
    record.kind = TavoCoreUIO::kTypedKey;
    // The value is a character code, so control keys go the same way as letters: 27 is Escape and
    // 32 is the blank.
    record.value = value;
    return record;
}

} // namespace

ActionsManager *ActionsManager::m_pActionManInstance = nullptr;

// The first call fixes the workbench and the pool. Later calls return the same object and ignore
// both arguments, until the destructor clears the pointer.
ActionsManager *ActionsManager::instance(QObject *workbench, WdCs::ActionPool *actionPool)
{
    if (!m_pActionManInstance)
        m_pActionManInstance = new ActionsManager(workbench, actionPool);
    return m_pActionManInstance;
}

ActionsManager::ActionsManager(QObject *workbench, WdCs::ActionPool *actionPool)
    : QObject(workbench), m_pWorkbench(workbench), m_pActionPool(actionPool)
{
    // The queued connection runs the macro from the event loop, after the code that issued the
    // command has returned. A macro may open a modal dialog or close the file, which then does not
    // happen inside the action's own trigger.
    if (m_pActionPool)
        connect(m_pActionPool.data(), &WdCs::ActionPool::commandIssued, this,
                &ActionsManager::ExecuteAction, Qt::QueuedConnection);
}

ActionsManager::~ActionsManager()
{
    // The workbench deletes its children when it goes; a later instance() makes a new one
    // rather than answering a deleted object.
    if (m_pActionManInstance == this)
        m_pActionManInstance = nullptr;
}

const char *ActionsManager::moreProductKey()
{
    return "\\2017\\en-US\\Profiles\\UI\\MoreProductAddress";
}

QUrl ActionsManager::moreProductAddress()
{
    std::unique_ptr<QSettings> settings(pvuinfo::newUserSettings());
    const QString stored =
            settings->value(pvuinfo::settingsKey(QString::fromLatin1(moreProductKey()))).toString();
    // A missing, empty or blank-only value falls back to the built-in address; any other value
    // loses its surrounding blanks.
    const QString address = stored.trimmed().isEmpty()
                                    ? QString::fromLatin1(kDefaultMoreProductAddress)
                                    : stored.trimmed();
    // In strict mode a malformed address gives an invalid URL, which isWebAddress() refuses,
    // instead of one that Qt has repaired by guessing.
    return QUrl(address, QUrl::StrictMode);
}

bool ActionsManager::isWebAddress(const QUrl &address)
{
    // QUrl answers the scheme in lower case.
    const QString scheme = address.scheme();
    // The host test matters on its own: "http:page" has the right scheme but no host, and is
    // refused.
    return address.isValid() && !address.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

int ActionsManager::execAboutDialog()
{
    // The dialog owns the widgets that setupUi() creates and the form merely points at them, so
    // the label can be reached only after that call.
    QDialog dialog;
    Ui_CAboutDlg form;
    form.setupUi(&dialog);
    form.label_3->setPixmap(QPixmap(QStringLiteral(":/AboutBanner.png")));
    return dialog.exec();
}

void ActionsManager::ExecuteAction(const QString &actionStr)
{
    if (executeFixedMacro(actionStr))
        return;
    typeMacro(actionStr);
}

// The whole string must match, case included: "^C^Cnew" is handled here, while "^C^CNew" falls
// through to typeMacro().
bool ActionsManager::executeFixedMacro(const QString &macro)
{
    enum Fixed {
        New,
        Open,
        Plot,
        PageSetup,
        Close,
        Quit,
        CusConfigure,
        QtMinimize,
        QtMaximum,
        About,
        Options,
        MoreProduct,
        Layer
    };

    // A new fixed macro needs three things: an enum value, a row in this table and a case in the
    // switch below.
    static const struct
    {
        const char *macro;
        Fixed fixed;
    } fixedMacros[] = {
            {"^C^Cnew", New},
            {"^C^Copen", Open},
            {"^C^Cplot", Plot},
            {"^C^Cpagesetup", PageSetup},
            {"^C^Cclose", Close},
            {"^C^Cquit", Quit},
            {"^C^CCusConfigure", CusConfigure},
            {"^C^CQtMinimize", QtMinimize},
            {"^C^CQtMaximum", QtMaximum},
            {"'_about", About},
            {"^C^Coptions", Options},
            {"^C^CMoreProduct", MoreProduct},
            {"^C^Clayer", Layer},
    };

    for (const auto &entry : fixedMacros) {
        if (macro != QLatin1String(entry.macro))
            continue;
        switch (entry.fixed) {
        case New:
            emit SigNewFile();
            break;
        case Open:
            emit SigOpenFile();
            break;
        case Plot:
            emit SigNewPlotDlg();
            break;
        case PageSetup:
            runPageSetupManager();
            break;
        case Close:
            emit SigCloseFile();
            break;
        case Quit:
            emit SigExitApp();
            break;
        case CusConfigure:
            emit SigCustomizedClicked();
            break;
        case QtMinimize:
            emit SigWindowMinimize();
            break;
        case QtMaximum:
            emit SigWindowMaximum();
            break;
        case About:
            (void)execAboutDialog();
            break;
        case Options:
            runOptionsDialog();
            break;
        case MoreProduct:
            openMoreProduct();
            break;
        case Layer:
            emit SigShowLayerManager();
            break;
        }
        // True means the macro was recognised, even if its dialog was cancelled or its address
        // refused; otherwise ExecuteAction() would type it as well.
        return true;
    }
    return false;
}

// Sends a macro to the command line as single key events. "^C^C_line" posts Escape twice, passes
// over "_", posts l, i, n, e and ends with a blank.
void ActionsManager::typeMacro(const QString &macro)
{
    // Past the null check below, each path must reach switchBackFromAppContext() at the end, so do
    // not return early in between.
    TavoWin32RuntimeContext *runtime = GetTavoAppCtxActiveRTContext();
    if (!runtime)
        return;
    // With UCS-4, a character that takes two QChars is still posted as one key.
    const QVector<uint> text = macro.toUcs4();
    ITavoCoreUserIO *input = GetTavoCoreUIO();

    // The prefix: each "^C" cancels, any other "^" pair and each "_" are passed over.
    int at = 0;
    while (at < text.size()) {
        if (text[at] == '^') {
            // A lone "^" at the end has no partner to skip; moving to the end makes the macro
            // count as having no text.
            if (at + 1 >= text.size()) {
                at = text.size();
                break;
            }
            if (text[at + 1] == 'C' && input) {
                const TavoCoreUIO::InputEvent cancel = macroKey(27);
                (void)input->postEvent(&cancel);
            }
            at += 2;
        } else if (text[at] == '_') {
            ++at;
        } else {
            break;
        }
    }

    // A macro made of a prefix alone, such as "^C^C", also lands here: its cancels have been
    // posted by then, and the message shows it whole.
    if (!input || at >= text.size()) {
        const std::wstring whole = macro.toStdWString();
        (void)ktutPrintf(L"\nUnsupport command: %s.\n", whole.c_str());
    } else {
        bool posted = true;
        // The loop stops at the first refusal, so what was typed is an unbroken beginning of the
        // macro.
        for (int i = at; i < text.size() && posted; ++i) {
            const TavoCoreUIO::InputEvent key = macroKey(static_cast<int32_t>(text[i]));
            posted = input->postEvent(&key);
        }
        // A full queue took only part of the macro: no blank, so the part is not run as a
        // command of its own.
        if (posted && text.last() != ' ') {
            // The blank submits the typed text; a macro that already ends in one brings its own,
            // and a second is not sent.
            const TavoCoreUIO::InputEvent blank = macroKey(32);
            (void)input->postEvent(&blank);
        }
    }
    runtime->switchBackFromAppContext();
}

void ActionsManager::runOptionsDialog()
{
    std::unique_ptr<PvPreferencesdialog> dialog(new PvPreferencesdialog(nullptr));
    // Cancelling the dialog emits nothing, so receivers refresh only after the options were
    // accepted.
    if (dialog->exec() == QDialog::Accepted)
        emit SigUpdateDiaplay();
}

void ActionsManager::runPageSetupManager()
{
    std::unique_ptr<PvPageSetupMrgDlg> dialog(new PvPageSetupMrgDlg(nullptr));
    (void)dialog->exec();
}

void ActionsManager::openMoreProduct()
{
    // The address comes from the settings store, which anyone may edit: only a web address
    // goes to the browser, never a file, a script or another program's scheme.
    const QUrl address = moreProductAddress();
    if (!isWebAddress(address)) {
        qWarning("The product page address is not an http or https address; it is not opened.");
        return;
    }
    (void)QDesktopServices::openUrl(address);
}

// Raises the same signal as the "^C^Cnew" macro, so one connection serves both ways in. The slots
// for open, close, customize, exit and plot pair up with their macros alike.
void ActionsManager::SlotNewFile()
{
    emit SigNewFile();
}

void ActionsManager::SlotOpenFile()
{
    emit SigOpenFile();
}

void ActionsManager::SlotSaveFile()
{
    // No fixed macro emits this signal.
    emit SigSaveFile();
}

void ActionsManager::SlosCloseFile()
{
    emit SigCloseFile();
}

void ActionsManager::SlotCustomizedCfg()
{
    emit SigCustomizedClicked();
}

void ActionsManager::SlotExitApp()
{
    emit SigExitApp();
}

void ActionsManager::SlotPlotDialog()
{
    emit SigNewPlotDlg();
}

} // namespace PVUI
