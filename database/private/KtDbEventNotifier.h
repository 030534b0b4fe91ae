#pragma once

// Not public: the notifiers that carry an event to the reactors of the event object.

#include "KtArray.h"
#include "KtRxEvent.h"
#include "PvNotifier.h"

#include <tuple>
#include <utility>

/// Calls one member of every reactor the event object lists, in order, on a snapshot of the list.
class PVDATABASE_EXPORT KtDbEventNotifier : public PvNotifier
{
public:
    explicit KtDbEventNotifier(KtDbEventImp *event) : m_pEvent(event) {}

    void notify() override;
    /// Calls the member on reactor with the held arguments.
    virtual void fire(KtRxEventReactor *reactor) = 0;

protected:
    ~KtDbEventNotifier() = default;

    /// A fresh copy of the event object's reactor list.
    KtArray<KtRxEventReactor *> reactors() const;

    KtDbEventImp *m_pEvent;
};

/// A notifier holding a member of the reactor and its arguments.
template <class... Args> class KtDbEventNotifierOf : public KtDbEventNotifier
{
public:
    using Member = void (KtRxEventReactor::*)(Args...);

    KtDbEventNotifierOf(KtDbEventImp *event, Member member, Args... args)
        : KtDbEventNotifier(event), m_member(member), m_args(std::forward<Args>(args)...)
    {}

    void fire(KtRxEventReactor *reactor) override
    {
        std::apply([&](auto &&...args) { (reactor->*m_member)(args...); }, m_args);
    }

private:
    Member m_member;
    std::tuple<Args...> m_args;
};

using KtDbEventNotifier1 = KtDbEventNotifierOf<KtDbDatabase *, const wchar_t *>;
using KtDbEventNotifier2 = KtDbEventNotifierOf<KtDbDatabase *>;
using KtDbEventNotifier3 = KtDbEventNotifierOf<KtDbDatabase *, const wchar_t *>;
using KtDbEventNotifier4 = KtDbEventNotifierOf<KtDbDatabase *, const wchar_t *, KtDbDatabase *>;
using KtDbEventNotifier5 =
        KtDbEventNotifierOf<KtDbDatabase *, const KtGeMatrix3d &, KtDbDatabase *>;
using KtDbEventNotifier6 = KtDbEventNotifierOf<KtDbDatabase *, KtDbIdMapping &, KtDbDatabase *>;
using KtDbEventNotifier7 =
        KtDbEventNotifierOf<KtDbDatabase *, KtDbDatabase *, const KtGePoint3d *&>;
using KtDbEventNotifier8 = KtDbEventNotifierOf<KtDbDatabase *, KtDbDatabase *, KtDbObjectId>;
using KtDbEventNotifier9 = KtDbEventNotifierOf<KtDbDatabase *, KtDbDatabase *>;
using KtDbEventNotifier10 = KtDbEventNotifierOf<KtDbDatabase *, KtDbIdMapping &>;
using KtDbEventNotifier11 = KtDbEventNotifierOf<KtDbIdMapping &, Tavo::ErrorStatus *>;
using KtDbEventNotifier12 = KtDbEventNotifierOf<KtDbIdMapping &>;

/// beginSave with its veto: the reactors told before a veto, the vetoing one included, hear
/// abortSave.
class PVDATABASE_EXPORT KtDbEventBeginSave : public KtDbEventNotifier
{
public:
    KtDbEventBeginSave(KtDbEventImp *event, KtDbDatabase *db, const wchar_t *fileName)
        : KtDbEventNotifier(event), m_pDb(db), m_fileName(fileName)
    {}

    void notify() override;
    void fire(KtRxEventReactor *reactor) override;

    Tavo::ErrorStatus result() const { return m_result; }

private:
    KtDbDatabase *m_pDb;
    const wchar_t *m_fileName;
    Tavo::ErrorStatus m_result = Tavo::eOk;
};
