#pragma once

// Not public: how the database and object notifiers reach their reactors, written over the
// types they deliver to so that the walks do not depend on how an object or a database stores
// its reactors.

#include "KtDbObjectId.h"
#include "KtDbReactorCollection.h"
#include "KtDbStub.h"
#include "TavoErrorStatus.h"

#include <cstdint>

/// The fields of a database notification. Traits names the types and reaches a database:
///   Database, Object, Reactor, IdArray;
///   static bool notificationsEnabled(Database *);
///   static int reactorCount(Database *);
///   static Reactor *reactorAt(Database *, int index);   // null past the end
template <class Traits> struct KtDbDatabaseNotification
{
    using Database = typename Traits::Database;
    using Object = typename Traits::Object;
    using Reactor = typename Traits::Reactor;
    using IdArray = typename Traits::IdArray;
    using ObjectOp = void (Reactor::*)(const Database *, const Object *);

    enum Kind {
        kObjectOp = 0,
        kErased = 1,
        kWillChange = 2,
        kChanged = 3,
        kResurrected = 4,
        kGoodbye = 5
    };

    int kind = kObjectOp;
    Database *database = nullptr;
    const Object *object = nullptr; // kinds 0 and 1
    const wchar_t *name = nullptr;  // variable name (2, 3), application name (4)
    ObjectOp objectOp = nullptr;    // kind 0
    bool flag = false;              // erased (1), success (3)
    const IdArray *ids = nullptr;   // kind 4

    void deliver(Reactor *reactor) const
    {
        switch (kind) {
        case kObjectOp:
            if (objectOp)
                (reactor->*objectOp)(database, object);
            break;
        case kErased:
            reactor->objectErased(database, object, flag);
            break;
        case kWillChange:
            reactor->headerSysVarWillChange(database, name);
            break;
        case kChanged:
            reactor->headerSysVarChanged(database, name, flag);
            break;
        case kResurrected:
            if (ids)
                reactor->proxyResurrectionCompleted(database, name, *ids);
            break;
        case kGoodbye:
            reactor->goodbye(database);
            break;
        default:
            break;
        }
    }

    /// Calls every reactor of the database unless its notifications are off. The number of calls
    /// is fixed before the first; each entry is read just before its call, so a reactor removed
    /// by an earlier one is not called and positions past the current end count as empty.
    void send() const
    {
        if (!database || !Traits::notificationsEnabled(database))
            return;
        const int count = Traits::reactorCount(database);
        for (int i = 0; i < count; ++i) {
            if (Reactor *reactor = Traits::reactorAt(database, i))
                deliver(reactor);
        }
    }
};

/// The fields of an object notification. Traits names the types and reaches an object:
///   Object, Reactor (the transient reactor base);
///   static KtDbReactorCollection *reactors(Object *);      // null without a list
///   static bool readsFromFile(Object *);     // its database has an input filer; true without one
///   static bool notReadingDxf(Object *);     // true without a database
///   static void setIsNotifying(Object *, bool);
///   static Tavo::ErrorStatus openForNotify(Object *&reactor, KtDbObjectId id); // erased allowed
///   static void close(Object *reactor);
///   static void forceRemovePersistentReactor(Object *, KtDbObjectId id);
///   static bool isEntityReactor(Reactor *);
///   static std::uint32_t state(const Object *);             // the object's state word
///   static bool isErased(const Object *);
template <class Traits> struct KtDbObjectNotification
{
    using Object = typename Traits::Object;
    using Reactor = typename Traits::Reactor;
    using PersistentOp = void (Object::*)(const Object *);
    using TransientOp = void (Reactor::*)(const Object *);
    using PersistentOp2 = void (Object::*)(const Object *, const Object *);
    using TransientOp2 = void (Reactor::*)(const Object *, const Object *);

    enum Kind {
        kMember = 0,
        kClosed = 1,
        kCopied = 2,
        kEntityMember = 3,
        kCloseBatch = 4,
        kMember2 = 5
    };

    // State bits of the object that the close batch reads.
    static constexpr std::uint32_t kEraseChanged = 0x2;
    static constexpr std::uint32_t kXDataChanged = 0x4;
    static constexpr std::uint32_t kOpenedForModifySent = 0x8000;

    Object *object = nullptr;
    PersistentOp persistentOp = nullptr;   // kinds 0, 3
    TransientOp transientOp = nullptr;     // kinds 0, 3
    PersistentOp2 persistentOp2 = nullptr; // kind 5
    TransientOp2 transientOp2 = nullptr;   // kind 5
    int kind = kMember;
    const Object *extra = nullptr; // the copy (2), the second argument (5)

    template <class Target>
    void deliverTo(Target *target, void (Target::*op)(const Object *),
                   void (Target::*op2)(const Object *, const Object *), KtDbObjectId id) const
    {
        switch (kind) {
        case kMember:
        case kEntityMember:
            if (op)
                (target->*op)(object);
            break;
        case kClosed:
            target->objectClosed(id);
            break;
        case kCopied:
            target->copied(object, extra);
            if (Traits::isErased(object))
                target->erased(object, true);
            break;
        case kCloseBatch: {
            const std::uint32_t state = Traits::state(object);
            if (state & kOpenedForModifySent)
                target->modified(object);
            if (state & kEraseChanged)
                target->erased(object, Traits::isErased(object));
            if (state & kXDataChanged)
                target->modifiedXData(object);
            break;
        }
        case kMember2:
            if (op2)
                (target->*op2)(object, extra);
            break;
        default:
            break;
        }
    }

    void deliver(Reactor *reactor, KtDbObjectId id) const
    {
        if (kind == kEntityMember && !Traits::isEntityReactor(reactor))
            return;
        deliverTo<Reactor>(reactor, transientOp, transientOp2, id);
    }

    void deliver(Object *reactorObject, KtDbObjectId id) const
    {
        deliverTo<Object>(reactorObject, persistentOp, persistentOp2, id);
    }

    bool isGoodbye() const { return transientOp == static_cast<TransientOp>(&Reactor::goodbye); }

    /// Calls every reactor of the object in order, persistent reactor objects opened for notify
    /// around their call. Entries appended during the walk are reached; an entry that removes
    /// itself does not make the walk skip the next one.
    void send(KtDbObjectId objectId) const
    {
        if (!object || !objectId.isValid())
            return;
        KtDbReactorCollection *reactors = Traits::reactors(object);
        if (!reactors || reactors->isEmpty())
            return;
        const bool readsFromFile = Traits::readsFromFile(object);
        const bool notReadingDxf = Traits::notReadingDxf(object);
        const bool goodbye = isGoodbye();

        Traits::setIsNotifying(object, true);
        for (KtDbReactorCollectionIterator it(reactors); !it.done();) {
            const KtDbObjectReactorAdapter *entry = it.entry();
            if (entry->isTransient()) {
                // The collection keeps transient reactors untyped; Reactor is their class.
                deliver(static_cast<Reactor *>(entry->pointer()), objectId);
            } else {
                const KtDbObjectId reactorId = entry->persistentId();
                // An object still on disk is left there for a goodbye, and once the file is no
                // longer being read; while it is, the reactor object is read in to hear this.
                const bool skip =
                        (!readsFromFile || goodbye)
                        && (!reactorId.isValid()
                            || static_cast<KtDbStub *>(reactorId)->isSet(KtDbStub::kStillInFile));
                if (!skip) {
                    Object *reactorObject = nullptr;
                    const Tavo::ErrorStatus es = Traits::openForNotify(reactorObject, reactorId);
                    if (es == Tavo::eOk && reactorObject) {
                        deliver(reactorObject, objectId);
                        Traits::close(reactorObject);
                    } else if (es == Tavo::ePermanentlyErased && notReadingDxf) {
                        Traits::forceRemovePersistentReactor(object, reactorId);
                    }
                }
            }
            // A removed entry leaves the iterator on the one that followed it.
            if (it.entry() == entry)
                it.step();
        }
        Traits::setIsNotifying(object, false);
    }
};
