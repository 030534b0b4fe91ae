// A named group of the commands of a registered application.
#pragma once

#include "KtRxObject.h"

class KtRxGenericCollection;
class KtRxIterator;
class TavoKrxRegCommand;

/// Owns its commands; the one inserted last is found first. Names compare without regard to
/// case. Not a registered class: desc() and isA() find nothing.
class PVRX_EXPORT TavoKrxRegCmdGroup : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(TavoKrxRegCmdGroup)

    /// Copies the name (null stays null).
    explicit TavoKrxRegCmdGroup(const wchar_t *name);
    /// Deletes every command.
    ~TavoKrxRegCmdGroup() override;
    TavoKrxRegCmdGroup(const TavoKrxRegCmdGroup &) = delete;
    TavoKrxRegCmdGroup &operator=(const TavoKrxRegCmdGroup &) = delete;

    const wchar_t *name() const;
    unsigned short count() const;
    /// Takes ownership; null is ignored.
    void insertCommand(TavoKrxRegCommand *command);
    /// The first command whose global name (byGlobalName) or local name equals name; out is
    /// null and the result false when none does. A command without that name never matches.
    bool lookupCmd(const wchar_t *name, bool byGlobalName, int, TavoKrxRegCommand *&out) const;
    /// Deletes the first command of that global name; nothing when none matches.
    void removeCommand(const wchar_t *name);
    void removeAllCommands();
    /// Takes the first command out and hands it to the caller; the count stays as it was.
    TavoKrxRegCommand *removeFrontCommand();
    /// Moves every command of other here; a command whose global name this group already has is
    /// deleted instead. other keeps its count. Null or this group itself does nothing.
    void combineGroup(TavoKrxRegCmdGroup *other);
    /// A new iterator over the commands; the caller deletes it.
    KtRxIterator *newIterator() const;

private:
    wchar_t *m_pName;
    KtRxGenericCollection *m_pCommands;
    unsigned short m_count;
};
