// A registered application with the command groups it defines, for demand loading.
#pragma once

#include "TavoAppInfo.h"

class KtRxGenericCollection;
class KtRxIterator;
class TavoKrxRegCmdGroup;
class TavoKrxRegCommand;

/// Owns its groups; the one inserted last is found first. Not a registered class: desc() and
/// isA() find nothing.
class PVRX_EXPORT TavoRegisterKrxInfo : public TavoAppInfo
{
public:
    KTRX_DECLARE_CLASS(TavoRegisterKrxInfo)

    /// Sets the record's names, description and load reason as its setters do and takes
    /// ownership of group when it is not null.
    TavoRegisterKrxInfo(const wchar_t *appName, const wchar_t *moduleName,
                        const wchar_t *description, TavoApp::LoadReasons loadReason,
                        TavoKrxRegCmdGroup *group);
    /// Deletes every group.
    ~TavoRegisterKrxInfo() override;

    /// Null for a null or empty name, else the first group of that name (ignoring case).
    virtual TavoKrxRegCmdGroup *findGroupByName(const wchar_t *name) const;
    /// Searches the group of that name, or every group when groupName is null; in each, global
    /// names before local names. Null when nothing matches.
    virtual TavoKrxRegCommand *findCommandByName(const wchar_t *groupName,
                                                 const wchar_t *commandName) const;

    /// Takes ownership; null is ignored.
    void insertGroup(TavoKrxRegCmdGroup *group);
    void removeAllGroups();
    /// Takes the first group out and hands it to the caller.
    TavoKrxRegCmdGroup *removeFrontGroup();
    /// A new iterator over the groups; the caller deletes it.
    KtRxIterator *newIterator() const;
    /// Moves every group of other here: a group of a known name is combined into that group and
    /// deleted. Null or this record itself does nothing.
    void combineKrxInfo(TavoRegisterKrxInfo *other);

private:
    KtRxGenericCollection *m_pGroups;
};
