// The editor reactor of the command line.
#include "QKtEditorReactor.h"

#include "KtEditorImp.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"

const wchar_t *QKtEditorReactor::m_cmdName = nullptr;
bool QKtEditorReactor::isCmdExcute = false;
std::wstring QKtEditorReactor::s_cmdNameCopy;

namespace {

KtEditor *reactorRegistryEditor()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    return registry ? KtEditor::cast(registry->at(L"KtEditor")) : nullptr;
}

} // namespace

QKtEditorReactor::QKtEditorReactor()
{
    (void)attach();
}

QKtEditorReactor::~QKtEditorReactor()
{
    if (KtEditor *editor = reactorRegistryEditor())
        editor->removeReactor(this);
}

QKtEditorReactor *QKtEditorReactor::instance()
{
    // Never deleted: the editor may still list it while the process ends.
    static QKtEditorReactor *const reactor = new QKtEditorReactor;
    (void)reactor->attach();
    return reactor;
}

bool QKtEditorReactor::attach()
{
    KtEditor *editor = reactorRegistryEditor();
    if (!editor)
        return false;
    editor->addReactor(this);
    return true;
}

void QKtEditorReactor::commandWillStart(const wchar_t *cmdName)
{
    isCmdExcute = true;
    // The editor's name text may go away with its command: keep a copy.
    if (cmdName) {
        s_cmdNameCopy.assign(cmdName);
        m_cmdName = s_cmdNameCopy.c_str();
    } else {
        s_cmdNameCopy.clear();
        m_cmdName = nullptr;
    }
}

void QKtEditorReactor::stop()
{
    isCmdExcute = false;
    m_cmdName = nullptr;
    s_cmdNameCopy.clear();
}

void QKtEditorReactor::commandEnded(const wchar_t *)
{
    stop();
}

void QKtEditorReactor::commandCancelled(const wchar_t *)
{
    stop();
}

void QKtEditorReactor::commandFailed(const wchar_t *)
{
    stop();
}

const wchar_t *QKtEditorReactor::commandName()
{
    return m_cmdName;
}

bool QKtEditorReactor::getCmdState()
{
    return isCmdExcute;
}
