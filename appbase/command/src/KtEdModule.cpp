// Start-up and shut-down of the editor interface and its command-stack functions.
#include "KtEdModule.h"

#include "KtApDocImpManager.h"
#include "KtApDocManagerReactor.h"
#include "KtApDocument.h"
#include "KtApImpDocument.h"
#include "KtApLongTransactionManager.h"
#include "KtDbDoubleClickEdit.h"
#include "KtEdCommandStack.h"
#include "KtEdJig.h"
#include "KtEditorImp.h"
#include "KtEditorReactorSnapshot.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxModuleGlobal.h"
#include "KtTransactionManager.h"
#include "TavoActiveDocument.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoDwgUndoFiler.h"
#include "TavoUserInteraction.h"

namespace {

constexpr const wchar_t *kEdModuleStackKey = L"TAVO_REGISTERED_COMMANDS";
constexpr const wchar_t *kEdModuleEditorKey = L"KtEditor";
constexpr const wchar_t *kEdModuleEventKey = L"KtRxEvent";
constexpr const wchar_t *kEdModuleLongTransactionKey = L"KtApLongTransactionManager";

using EdClassInit = KtRxClass *(*)();
using EdClassDesc = KtRxClass *(*)();

struct EdModuleClass
{
    EdClassInit init;
    EdClassDesc desc;
};

#define PV_ED_MODULE_CLASS(CLASS)                                                                  \
    {                                                                                              \
        &CLASS::rxInit, &CLASS::desc                                                               \
    }

/// The runtime classes of the editor interface in the order of their registration; they are
/// deleted in the reverse order.
const EdModuleClass kEdModuleClasses[] = {
        PV_ED_MODULE_CLASS(KtEdCommand),
        PV_ED_MODULE_CLASS(KtEdCommandStack),
        PV_ED_MODULE_CLASS(KtEdImpCommand),
        PV_ED_MODULE_CLASS(KtEdImpCommandStack),
        PV_ED_MODULE_CLASS(KtEdImpCommandGroup),
        PV_ED_MODULE_CLASS(KtEdCommandIterator),
        PV_ED_MODULE_CLASS(KtEdImpCommandIterator),
        PV_ED_MODULE_CLASS(KtEdJig),
        PV_ED_MODULE_CLASS(KtEditor),
        PV_ED_MODULE_CLASS(KtTransactionManager),
        PV_ED_MODULE_CLASS(TavoTransactionManager),
        PV_ED_MODULE_CLASS(KtEditorImp),
        PV_ED_MODULE_CLASS(KtEditorReactor2),
        PV_ED_MODULE_CLASS(KtEditorReactorSnapshot),
        PV_ED_MODULE_CLASS(KtApDocManagerReactor),
        PV_ED_MODULE_CLASS(KtApDocument),
        PV_ED_MODULE_CLASS(KtApImpDocument),
        PV_ED_MODULE_CLASS(KtEdInputPointFilter),
        PV_ED_MODULE_CLASS(KtEdUIContext),
        PV_ED_MODULE_CLASS(KtApDocManager),
        PV_ED_MODULE_CLASS(KtApDocImpManager),
        PV_ED_MODULE_CLASS(KtApLongTransactionManager),
        PV_ED_MODULE_CLASS(KtApImpLongTransactionManager),
        PV_ED_MODULE_CLASS(KtApLongTransactionReactor),
        PV_ED_MODULE_CLASS(KtApDocumentIterator),
        PV_ED_MODULE_CLASS(KtApDocumentIteratorImp),
        PV_ED_MODULE_CLASS(KtEditorReactorDataSourceWatcher),
        PV_ED_MODULE_CLASS(TavoDwgUndoFiler),
        PV_ED_MODULE_CLASS(KtDbDoubleClickEdit),
};

#undef PV_ED_MODULE_CLASS

void edModulePut(const wchar_t *key, KtRxObject *object)
{
    if (KtRxDictionary *registry = ktrxSysRegistry()) {
        unsigned int id = 0;
        (void)registry->atPut(key, object, id);
    }
}

/// Takes key out of the registry when it still holds object; an entry someone put in its place
/// stays.
void edModuleRemove(const wchar_t *key, const KtRxObject *object)
{
    KtRxDictionary *registry = ktrxSysRegistry();
    if (registry && registry->at(key) == object)
        (void)registry->remove(key);
}

/// The editor and the long-transaction manager this module made; the process's current ones
/// may have been replaced since, and those are not this module's to delete.
KtEditorImp *g_edModuleEditor = nullptr;
KtApImpLongTransactionManager *g_edModuleLongTransactionManager = nullptr;

/// The OLE lock of the process: the handle holding it (0 when free) and its count of holds.
int g_edOleLockHandle = 0;
int g_edOleLockCount = 0;

bool edHasCurrentDocument()
{
    KtApDocManager *manager = ktDocManagerPtr();
    return manager && manager->curDocument();
}

} // namespace

KtEdImpCommandStack *KtEdModule::m_pCommandStack = nullptr;

void KtEdModule::initialize()
{
    for (const EdModuleClass &cls : kEdModuleClasses)
        (void)cls.init();
    ktrxBuildClassHierarchy();
    // A second start-up without a shut-down keeps the objects the first one published.
    if (m_pCommandStack)
        return;

    m_pCommandStack = new KtEdImpCommandStack;
    edModulePut(kEdModuleStackKey, m_pCommandStack);

    auto *editor = new KtEditorImp;
    g_edModuleEditor = editor;
    KtEditorImp::setKtEditorObj(editor);
    edModulePut(kEdModuleEditorKey, editor);
    edModulePut(kEdModuleEventKey, editor);

    auto *manager = new KtApImpLongTransactionManager;
    g_edModuleLongTransactionManager = manager;
    KtApImpLongTransactionManager::setLTMObj(manager);
    edModulePut(kEdModuleLongTransactionKey, manager);
}

void KtEdModule::unInitialize()
{
    // Each destructor clears the process's pointer when it is still this object.
    if (KtApImpLongTransactionManager *manager = g_edModuleLongTransactionManager) {
        g_edModuleLongTransactionManager = nullptr;
        edModuleRemove(kEdModuleLongTransactionKey, manager);
        delete manager;
    }
    if (KtEditorImp *editor = g_edModuleEditor) {
        g_edModuleEditor = nullptr;
        edModuleRemove(kEdModuleEditorKey, editor);
        edModuleRemove(kEdModuleEventKey, editor);
        delete editor;
    }
    if (m_pCommandStack) {
        edModuleRemove(kEdModuleStackKey, m_pCommandStack);
        delete m_pCommandStack;
        m_pCommandStack = nullptr;
    }
    for (auto it = std::rbegin(kEdModuleClasses); it != std::rend(kEdModuleClasses); ++it)
        deleteKtRxClass(it->desc());
}

int ktedCmdLookup(const wchar_t *name, bool global, KtEdCmdLookupRecord *record, bool skipUndefined)
{
    return ktedCmdLookup2(name, global, record,
                          skipUndefined ? kEdCmdFlagUndefined | kEdCmdFlagLispDefined
                                        : kEdCmdFlagLispDefined);
}

int ktedCmdLookup2(const wchar_t *name, bool global, KtEdCmdLookupRecord *record, int skipMask)
{
    if (record)
        record->functionAddress = nullptr;
    KtEdCommandStack *stack = ktedRegisteredCommandStack();
    KtEdCommand *command =
            stack && name ? stack->lookupCmd2(name, global, true, skipMask, false) : nullptr;
    if (!command)
        return 0;
    if (record) {
        KtRxDynLoadModuleProxy *module = command->commandApp();
        record->functionAddress = command->functionAddr();
        record->flags = static_cast<std::int64_t>(command->commandFlags());
        record->appData = module ? module->hqsAppData() : nullptr;
        record->resourceHandle = command->resourceHandle();
        record->command = command;
    }
    return 1;
}

int ktedCmdUndefine(const wchar_t *name, int undefine)
{
    KtEdCommandStack *stack = ktedRegisteredCommandStack();
    if (!stack || !name)
        return 0;
    KtEdCommand *command = stack->lookupCmd2(name, true, true, 0, false);
    if (!command)
        command = stack->lookupCmd2(name, false, true, 0, false);
    if (!command)
        return 0;
    (void)command->commandUndef(undefine != 0);
    return 1;
}

int ktedPopCommandDirectory(const wchar_t *groupName)
{
    KtEdCommandStack *stack = ktedRegisteredCommandStack();
    return stack && stack->popGroupToTop(groupName) == Tavo::eOk ? 1 : 0;
}

int ktedGetCommandForDocument()
{
    return 1;
}

bool ktedSetOLELock(int handle)
{
    if (!edHasCurrentDocument())
        return false;
    if (g_edOleLockHandle == 0 ? handle == 0 : handle != g_edOleLockHandle)
        return false;
    g_edOleLockHandle = handle;
    ++g_edOleLockCount;
    return true;
}

bool ktedClearOLELock(int handle)
{
    if (!edHasCurrentDocument() || handle == 0 || handle != g_edOleLockHandle)
        return false;
    if (--g_edOleLockCount <= 0) {
        g_edOleLockCount = 0;
        g_edOleLockHandle = 0;
    }
    return true;
}

void ktedPostCommandPrompt()
{
    // The prompt value 1 stands for the command line's current prompt text.
    if (TavoUserInteraction *interaction = ktedGetActiveUserInteraction())
        interaction->prompt(reinterpret_cast<const wchar_t *>(1));
}
