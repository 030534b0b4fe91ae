// The demand-load registry: commands, command groups, application records and the stack of them.
#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxGenericCollection.h"
#include "KtRxLinkedList.h"
#include "KtRxModuleGlobal.h"
#include "KtRxService.h"
#include "PvRxText.h"
#include "TavoKrxRegCmdGroup.h"
#include "TavoKrxRegCommand.h"
#include "TavoRegisterKrxInfo.h"
#include "TavoRegisterKrxStack.h"

#include <cwchar>
#include <memory>
#include <string>

// None of these names is ever registered, so desc() and isA() find no class.
KTRX_DEFINE_CLASS(TavoKrxRegCommand, KtRxObject, L"TavoKrxRegCommand", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoKrxRegCmdGroup, KtRxObject, L"TavoKrxRegCmdGroup", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoRegisterKrxInfo, TavoAppInfo, L"TavoRegisterKrxInfo", L"AcadAppInfo", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoRegisterKrxStack, KtRxObject, L"TavoRegisterKrxStack", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

TavoRegisterKrxStack *g_pRegKrxList = nullptr;

namespace {

/// Deletes every object of an owning collection and leaves it empty.
void deleteAll(KtRxGenericCollection *collection)
{
    while (!collection->isEmpty())
        delete collection->removeFront();
}

struct IteratorDeleter
{
    void operator()(KtRxIterator *it) const { delete it; }
};

using IteratorPtr = std::unique_ptr<KtRxIterator, IteratorDeleter>;

KtRxDynamicLinkerImp *dynamicLinker()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    return registry ? KtRxDynamicLinkerImp::cast(registry->at(L"DynamicLinker")) : nullptr;
}

} // namespace

// ---- commands -----------------------------------------------------------------------------------

TavoKrxRegCommand::TavoKrxRegCommand(const wchar_t *globalName, const wchar_t *localName)
    : m_pGlobalName(pvRxCloneText(globalName)), m_pLocalName(pvRxCloneText(localName))
{}

TavoKrxRegCommand::~TavoKrxRegCommand()
{
    pvRxFreeText(m_pGlobalName);
    pvRxFreeText(m_pLocalName);
}

const wchar_t *TavoKrxRegCommand::globalName() const
{
    return m_pGlobalName;
}

const wchar_t *TavoKrxRegCommand::localName() const
{
    return m_pLocalName;
}

// ---- command groups -----------------------------------------------------------------------------

TavoKrxRegCmdGroup::TavoKrxRegCmdGroup(const wchar_t *name)
    : m_pName(pvRxCloneText(name)), m_pCommands(ktrxNewGenericCollection()), m_count(0)
{}

TavoKrxRegCmdGroup::~TavoKrxRegCmdGroup()
{
    deleteAll(m_pCommands);
    delete m_pCommands;
    pvRxFreeText(m_pName);
}

const wchar_t *TavoKrxRegCmdGroup::name() const
{
    return m_pName;
}

unsigned short TavoKrxRegCmdGroup::count() const
{
    return m_count;
}

void TavoKrxRegCmdGroup::insertCommand(TavoKrxRegCommand *command)
{
    if (!command)
        return;
    m_pCommands->addFront(command);
    ++m_count;
}

bool TavoKrxRegCmdGroup::lookupCmd(const wchar_t *name, bool byGlobalName, int,
                                   TavoKrxRegCommand *&out) const
{
    out = nullptr;
    if (!name)
        return false;
    for (IteratorPtr it(m_pCommands->newIterator()); !it->done(); it->next()) {
        auto *command = static_cast<TavoKrxRegCommand *>(it->object());
        const wchar_t *compared = byGlobalName ? command->globalName() : command->localName();
        if (compared && pvRxSameText(compared, name)) {
            out = command;
            return true;
        }
    }
    return false;
}

void TavoKrxRegCmdGroup::removeCommand(const wchar_t *name)
{
    if (!name)
        return;
    for (IteratorPtr it(m_pCommands->newIterator()); !it->done(); it->next()) {
        auto *command = static_cast<TavoKrxRegCommand *>(it->object());
        if (command->globalName() && pvRxSameText(command->globalName(), name)) {
            m_pCommands->removeAt(it.get());
            delete command;
            --m_count;
            return;
        }
    }
}

void TavoKrxRegCmdGroup::removeAllCommands()
{
    deleteAll(m_pCommands);
    m_count = 0;
}

TavoKrxRegCommand *TavoKrxRegCmdGroup::removeFrontCommand()
{
    return static_cast<TavoKrxRegCommand *>(m_pCommands->removeFront());
}

void TavoKrxRegCmdGroup::combineGroup(TavoKrxRegCmdGroup *other)
{
    // Combining a group with itself would take and put back the same command forever.
    if (!other || other == this)
        return;
    while (TavoKrxRegCommand *command = other->removeFrontCommand()) {
        TavoKrxRegCommand *known = nullptr;
        if (lookupCmd(command->globalName(), true, 0, known)) {
            delete command;
            continue;
        }
        insertCommand(command);
    }
}

KtRxIterator *TavoKrxRegCmdGroup::newIterator() const
{
    return m_pCommands->newIterator();
}

// ---- application records ------------------------------------------------------------------------

TavoRegisterKrxInfo::TavoRegisterKrxInfo(const wchar_t *appName, const wchar_t *moduleName,
                                         const wchar_t *description,
                                         TavoApp::LoadReasons loadReason, TavoKrxRegCmdGroup *group)
    : m_pGroups(ktrxNewGenericCollection())
{
    setAppName(appName);
    setModuleName(moduleName);
    setAppDesc(description);
    setLoadReason(loadReason);
    insertGroup(group);
}

TavoRegisterKrxInfo::~TavoRegisterKrxInfo()
{
    deleteAll(m_pGroups);
    delete m_pGroups;
}

TavoKrxRegCmdGroup *TavoRegisterKrxInfo::findGroupByName(const wchar_t *name) const
{
    if (!name || !*name)
        return nullptr;
    for (IteratorPtr it(m_pGroups->newIterator()); !it->done(); it->next()) {
        auto *group = static_cast<TavoKrxRegCmdGroup *>(it->object());
        if (group->name() && pvRxSameText(group->name(), name))
            return group;
    }
    return nullptr;
}

TavoKrxRegCommand *TavoRegisterKrxInfo::findCommandByName(const wchar_t *groupName,
                                                          const wchar_t *commandName) const
{
    for (IteratorPtr it(m_pGroups->newIterator()); !it->done(); it->next()) {
        auto *group = static_cast<TavoKrxRegCmdGroup *>(it->object());
        if (groupName && !(group->name() && pvRxSameText(group->name(), groupName)))
            continue;
        TavoKrxRegCommand *command = nullptr;
        if (group->lookupCmd(commandName, true, 0, command)
            || group->lookupCmd(commandName, false, 0, command))
            return command;
    }
    return nullptr;
}

void TavoRegisterKrxInfo::insertGroup(TavoKrxRegCmdGroup *group)
{
    if (group)
        m_pGroups->addFront(group);
}

void TavoRegisterKrxInfo::removeAllGroups()
{
    deleteAll(m_pGroups);
}

TavoKrxRegCmdGroup *TavoRegisterKrxInfo::removeFrontGroup()
{
    return static_cast<TavoKrxRegCmdGroup *>(m_pGroups->removeFront());
}

KtRxIterator *TavoRegisterKrxInfo::newIterator() const
{
    return m_pGroups->newIterator();
}

void TavoRegisterKrxInfo::combineKrxInfo(TavoRegisterKrxInfo *other)
{
    // Combining a record with itself would take and put back the same group forever.
    if (!other || other == this)
        return;
    while (TavoKrxRegCmdGroup *group = other->removeFrontGroup()) {
        if (TavoKrxRegCmdGroup *known = findGroupByName(group->name())) {
            known->combineGroup(group);
            delete group;
            continue;
        }
        insertGroup(group);
    }
}

// ---- the stack ----------------------------------------------------------------------------------

TavoRegisterKrxStack::TavoRegisterKrxStack() : m_pInfos(ktrxNewGenericCollection()), m_count(0) {}

TavoRegisterKrxStack::~TavoRegisterKrxStack()
{
    deleteAll(m_pInfos);
    delete m_pInfos;
}

void TavoRegisterKrxStack::initFromBuildinKrx() {}

void TavoRegisterKrxStack::initFromRegister()
{
    KtArray<TavoRegisterKrxInfo *> infos(0, 8);
    if (getKrxAppInfoListFromRegister(infos) && infos.logicalLength() > 0 && infos[0]) {
        while (infos.logicalLength() > 0 && infos[0]) {
            TavoRegisterKrxInfo *info = infos[0];
            infos.removeAt(0);
            if (TavoRegisterKrxInfo *known = findKrxInfoWithAppName(info->appName())) {
                known->combineKrxInfo(info);
                delete info;
                continue;
            }
            insertKrxInfo(info);
        }
    }
    // The reader hands over every record it made; those not taken above would otherwise leak.
    for (TavoRegisterKrxInfo *left : infos)
        delete left;
}

TavoRegisterKrxInfo *TavoRegisterKrxStack::findKrxInfoWithAppName(const wchar_t *name) const
{
    if (!name)
        return nullptr;
    for (IteratorPtr it(m_pInfos->newIterator()); !it->done(); it->next()) {
        auto *info = static_cast<TavoRegisterKrxInfo *>(it->object());
        if (info->appName() && pvRxSameText(info->appName(), name))
            return info;
    }
    return nullptr;
}

void TavoRegisterKrxStack::insertKrxInfo(TavoRegisterKrxInfo *info)
{
    if (!info)
        return;
    m_pInfos->addFront(info);
    ++m_count;
}

unsigned short TavoRegisterKrxStack::count() const
{
    return m_count;
}

KtRxIterator *TavoRegisterKrxStack::newIterator() const
{
    return m_pInfos->newIterator();
}

// ---- registry functions -------------------------------------------------------------------------

bool getKrxAppInfoListFromRegister(KtArray<TavoRegisterKrxInfo *> &)
{
    // No application registers its commands on this platform.
    return false;
}

bool initDemandLoadKrxList()
{
    if (!g_pRegKrxList) {
        g_pRegKrxList = new TavoRegisterKrxStack;
        g_pRegKrxList->initFromRegister();
    }
    return true;
}

bool uninitDemandLoadKrxList()
{
    delete g_pRegKrxList;
    g_pRegKrxList = nullptr;
    return true;
}

bool getRegisterKrxAppInfoList(const wchar_t *commandName, KtArray<TavoAppInfo *> &infos,
                               bool bit32Only)
{
    infos.setLogicalLength(0);
    if (!commandName || !g_pRegKrxList)
        return false;
    std::wstring groupName;
    const wchar_t *command = commandName;
    if (const wchar_t *dot = std::wcschr(commandName, L'.')) {
        groupName.assign(commandName, dot);
        command = dot + 1;
    }
    if (!*command)
        return false;
    const wchar_t *group = groupName.empty() ? nullptr : groupName.c_str();
    KtRxDynamicLinkerImp *linker = dynamicLinker();
    for (IteratorPtr it(g_pRegKrxList->newIterator()); !it->done(); it->next()) {
        auto *info = static_cast<TavoRegisterKrxInfo *>(it->object());
        if (!info->findCommandByName(group, command))
            continue;
        if (linker && linker->findRxModuleProxyByModuleName(info->moduleName(), false))
            continue;
        if (bit32Only && (info->loadReason() & TavoApp::kTransparentlyLoadable) == 0)
            continue;
        infos.append(info);
    }
    return true;
}

bool getAllRegisterKrxAppCommandList(KtArray<const wchar_t *> &names)
{
    names.setLogicalLength(0);
    if (!g_pRegKrxList)
        return false;
    for (IteratorPtr info(g_pRegKrxList->newIterator()); !info->done(); info->next()) {
        IteratorPtr group(static_cast<TavoRegisterKrxInfo *>(info->object())->newIterator());
        for (; !group->done(); group->next()) {
            IteratorPtr command(static_cast<TavoKrxRegCmdGroup *>(group->object())->newIterator());
            for (; !command->done(); command->next())
                names.append(static_cast<TavoKrxRegCommand *>(command->object())->globalName());
        }
    }
    return true;
}
