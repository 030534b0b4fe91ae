// The demand-load registry: the registered applications and the commands that load them.
#pragma once

#include "KtArray.h"
#include "KtRxObject.h"

class KtRxGenericCollection;
class KtRxIterator;
class TavoAppInfo;
class TavoRegisterKrxInfo;

/// Owns its records; the one inserted last is found first. Not a registered class: desc() and
/// isA() find nothing.
class PVRX_EXPORT TavoRegisterKrxStack : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(TavoRegisterKrxStack)

    TavoRegisterKrxStack();
    /// Deletes every record.
    ~TavoRegisterKrxStack() override;
    TavoRegisterKrxStack(const TavoRegisterKrxStack &) = delete;
    TavoRegisterKrxStack &operator=(const TavoRegisterKrxStack &) = delete;

    /// Does nothing: no application is built in.
    void initFromBuildinKrx();
    /// Adds the registered applications, merging records of one application name; none are
    /// registered on this platform.
    void initFromRegister();
    /// The first record of that application name (ignoring case); null when none, or for null.
    TavoRegisterKrxInfo *findKrxInfoWithAppName(const wchar_t *name) const;
    /// Takes ownership; null is ignored.
    void insertKrxInfo(TavoRegisterKrxInfo *info);
    unsigned short count() const;
    /// A new iterator over the records; the caller deletes it.
    KtRxIterator *newIterator() const;

private:
    KtRxGenericCollection *m_pInfos;
    unsigned short m_count;
};

/// The registry of the process; null before initDemandLoadKrxList and after
/// uninitDemandLoadKrxList.
extern PVRX_EXPORT TavoRegisterKrxStack *g_pRegKrxList;

/// Reads the registered applications into infos, which the caller then owns. Nothing is
/// registered on this platform: reads nothing and answers false.
PVRX_EXPORT bool getKrxAppInfoListFromRegister(KtArray<TavoRegisterKrxInfo *> &infos);

extern "C" {
/// Creates and fills the registry unless it exists; always true.
PVRX_EXPORT bool initDemandLoadKrxList();
/// Deletes the registry; always true.
PVRX_EXPORT bool uninitDemandLoadKrxList();
/// Lists, in registry order, the applications that define the command and whose module is not
/// loaded; with bit32Only, only those whose load reasons have bit 32. "group.command" searches
/// that group only. False for a null or empty command name or without a registry; true
/// otherwise, also when nothing is listed. The records stay the registry's.
PVRX_EXPORT bool getRegisterKrxAppInfoList(const wchar_t *commandName,
                                           KtArray<TavoAppInfo *> &infos, bool bit32Only);
/// The global name of every command of every application, in registry order; false without a
/// registry. The names belong to the commands (a command may have none: null).
PVRX_EXPORT bool getAllRegisterKrxAppCommandList(KtArray<const wchar_t *> &names);
}
