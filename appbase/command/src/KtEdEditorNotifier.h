// Not public: the notifiers that carry an editor event to the editor's reactors.
#pragma once

#include "KtEditorImp.h"
#include "PvNotifier.h"

#include <tuple>
#include <type_traits>
#include <utility>

/// Whether reactor is an editor reactor (a KtEditorReactor2 when second is set): by runtime
/// class when the class system knows both classes, else by the C++ type.
bool ktedIsEditorReactor(const KtRxEventReactor *reactor, bool second = false);

/// Walks the editor's reactor slots from the first while the index is below the current length,
/// so that reactors added on the way are reached and removed ones (null slots) skipped, and calls
/// fire on each reactor the event is for. A reactor's exception is dropped and the walk goes on.
class KtEdEditorNotifier : public PvNotifier
{
public:
    /// A null editor means the editor of the process.
    explicit KtEdEditorNotifier(KtEditorImp *editor) : m_pEditor(editor) {}

    void notify() override;
    /// Calls the notification on reactor with the held arguments.
    virtual void fire(KtRxEventReactor *reactor) = 0;
    /// Editor reactors here; KtEditorReactor2 reactors for the events only they hear.
    virtual bool accepts(const KtRxEventReactor *reactor) const;

    KtEditorImp *editor() const { return m_pEditor ? m_pEditor : KtEditorImp::getKtEditorObj(); }

    Tavo::ErrorStatus result() const { return m_result; }

protected:
    ~KtEdEditorNotifier() = default;

    /// fire with the reactor's exception dropped.
    void fireSafely(KtRxEventReactor *reactor);
    /// The walk of notify with the veto allowed or not for each call: the veto byte is armed
    /// (or cleared) before the call, read and set to 0 after it. Answers the slot of the first
    /// reactor that vetoed, where the walk stopped, or -1.
    int notifyWithVeto(bool allowVeto);
    /// Calls abort (with the exception dropped) on each accepted reactor in the slots below
    /// end.
    template <class Abort> void abortBelow(int end, Abort abort);

    KtEditorImp *m_pEditor;
    Tavo::ErrorStatus m_result = Tavo::eOk;
};

template <class Abort> void KtEdEditorNotifier::abortBelow(int end, Abort abort)
{
    KtEditorImp *ed = editor();
    if (!ed)
        return;
    const KtArray<KtRxEventReactor *> &reactorList = ed->reactorSlots();
    for (int i = 0; i < end && i < reactorList.length(); ++i) {
        KtRxEventReactor *reactor = reactorList[i];
        if (!reactor || !accepts(reactor))
            continue;
        try {
            abort(static_cast<KtEditorReactor *>(reactor));
        } catch (...) {
            // A reactor's failure is its own; the others still hear the event.
        }
    }
}

/// A notifier holding one notification of Reactor and its arguments.
template <class Reactor, class... Args> class KtEdEditorNotifierOf : public KtEdEditorNotifier
{
public:
    using Member = void (Reactor::*)(Args...);

    KtEdEditorNotifierOf(KtEditorImp *editor, Member member, Args... args)
        : KtEdEditorNotifier(editor), m_member(member), m_args(std::forward<Args>(args)...)
    {}

    void fire(KtRxEventReactor *reactor) override
    {
        // accepts() made sure of the reactor's class.
        Reactor *target = static_cast<Reactor *>(static_cast<KtEditorReactor *>(reactor));
        std::apply([&](auto &&...args) { (target->*m_member)(args...); }, m_args);
    }

    bool accepts(const KtRxEventReactor *reactor) const override
    {
        return ktedIsEditorReactor(reactor, !std::is_same<Reactor, KtEditorReactor>::value);
    }

protected:
    ~KtEdEditorNotifierOf() = default;

    Member m_member;
    std::tuple<Args...> m_args;
};

#define KTED_EDITOR_NOTIFIER(NAME, ...)                                                            \
    class NAME final : public KtEdEditorNotifierOf<KtEditorReactor, __VA_ARGS__>                   \
    {                                                                                              \
    public:                                                                                        \
        using KtEdEditorNotifierOf::KtEdEditorNotifierOf;                                          \
    };

KTED_EDITOR_NOTIFIER(KtEdEditorNotifier1, KtDbDatabase *, const wchar_t *)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier2, KtDbDatabase *)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier4, KtDbDatabase *, const wchar_t *, KtDbDatabase *)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier6, KtDbDatabase *, KtDbIdMapping &, KtDbDatabase *)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier7, KtDbDatabase *, KtDbDatabase *, const KtGePoint3d *&)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier8, KtDbDatabase *, KtDbDatabase *, KtDbObjectId)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier9, KtDbDatabase *, KtDbDatabase *)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier10, KtDbDatabase *, KtDbIdMapping &)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier11, KtDbIdMapping &, Tavo::ErrorStatus *)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier12, KtDbIdMapping &)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier13, const wchar_t *)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier14, const wchar_t *)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier16, const wchar_t *, bool)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier18, KtDbObjectId, KtDbObjectId)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier19, KtDbDatabase *, KtDbObjectId, KtDbDatabase *)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier27, const KtGePoint3d &)
KTED_EDITOR_NOTIFIER(KtEdEditorNotifier30, const wchar_t *, KtDbDatabase *)

#undef KTED_EDITOR_NOTIFIER

/// saveComplete; the base of the begin-save notifier.
class KtEdEditorNotifier3
    : public KtEdEditorNotifierOf<KtEditorReactor, KtDbDatabase *, const wchar_t *>
{
public:
    using KtEdEditorNotifierOf::KtEdEditorNotifierOf;
};

/// A notification without arguments; the base of the begin-quit notifier.
class KtEdEditorNotifier17 : public KtEdEditorNotifierOf<KtEditorReactor>
{
public:
    using KtEdEditorNotifierOf::KtEdEditorNotifierOf;
};

/// beginSave with its veto: allowed when there is no active document data or the active
/// document's data allows it. After a veto the plain event reactors, then the editor reactors up
/// to the vetoing one, hear abortSave; the result is eVetoed.
class KtEdEditorBeginSave final : public KtEdEditorNotifier3
{
public:
    KtEdEditorBeginSave(KtEditorImp *editor, KtDbDatabase *db, const wchar_t *fileName);

    void notify() override;
};

/// beginQuit with its veto: the reactors before the vetoing one hear quitAborted.
class KtEdEditorBeginQuit final : public KtEdEditorNotifier17
{
public:
    explicit KtEdEditorBeginQuit(KtEditorImp *editor);

    void notify() override;
};

/// beginClose, followed by docCloseWillStart for KtEditorReactor2 reactors.
class KtEdEditorBeginClose final : public KtEdEditorNotifier
{
public:
    KtEdEditorBeginClose(KtEditorImp *editor, KtDbDatabase *db)
        : KtEdEditorNotifier(editor), m_pDb(db)
    {}

    void fire(KtRxEventReactor *reactor) override;

private:
    KtDbDatabase *m_pDb;
};

/// beginDocClose with its veto, to KtEditorReactor2 reactors only: the ones before the vetoing
/// one hear docCloseAborted.
class KtEdEditorBeginDocClose final : public KtEdEditorNotifierOf<KtEditorReactor2, KtDbDatabase *>
{
public:
    KtEdEditorBeginDocClose(KtEditorImp *editor, KtDbDatabase *db);

    void notify() override;

private:
    KtDbDatabase *m_pDb;
};

/// layoutToBeSwitched, to KtEditorReactor2 reactors only.
class KtEdEditorLayoutToBeSwitched final
    : public KtEdEditorNotifierOf<KtEditorReactor2, const wchar_t *, const wchar_t *>
{
public:
    using KtEdEditorNotifierOf::KtEdEditorNotifierOf;
};

/// The xref item events: the veto is allowed only for the activity codes 0 and 2; a veto stops
/// the walk with eVetoed and no abort notification.
class KtEdEditorXrefSubcommand : public KtEdEditorNotifier
{
public:
    KtEdEditorXrefSubcommand(KtEditorImp *editor, int activity)
        : KtEdEditorNotifier(editor), m_activity(activity)
    {}

    void notify() override;

protected:
    ~KtEdEditorXrefSubcommand() = default;

    int m_activity;
};

/// The detach, bind, reload and unload items.
class KtEdEditorNotifier20 final : public KtEdEditorXrefSubcommand
{
public:
    using Member = void (KtEditorReactor::*)(KtDbDatabase *, int, KtDbObjectId);

    KtEdEditorNotifier20(KtEditorImp *editor, Member member, KtDbDatabase *db, int activity,
                         KtDbObjectId id)
        : KtEdEditorXrefSubcommand(editor, activity), m_member(member), m_pDb(db), m_id(id)
    {}

    void fire(KtRxEventReactor *reactor) override;

private:
    Member m_member;
    KtDbDatabase *m_pDb;
    KtDbObjectId m_id;
};

/// The attach and overlay items.
class KtEdEditorNotifier21 final : public KtEdEditorXrefSubcommand
{
public:
    using Member = void (KtEditorReactor::*)(KtDbDatabase *, int, const wchar_t *);

    KtEdEditorNotifier21(KtEditorImp *editor, Member member, KtDbDatabase *db, int activity,
                         const wchar_t *path)
        : KtEdEditorXrefSubcommand(editor, activity), m_member(member), m_pDb(db), m_path(path)
    {}

    void fire(KtRxEventReactor *reactor) override;

private:
    Member m_member;
    KtDbDatabase *m_pDb;
    const wchar_t *m_path;
};

/// The path item.
class KtEdEditorNotifier22 final : public KtEdEditorXrefSubcommand
{
public:
    KtEdEditorNotifier22(KtEditorImp *editor, int activity, KtDbObjectId id, const wchar_t *path)
        : KtEdEditorXrefSubcommand(editor, activity), m_id(id), m_path(path)
    {}

    void fire(KtRxEventReactor *reactor) override;

private:
    KtDbObjectId m_id;
    const wchar_t *m_path;
};
