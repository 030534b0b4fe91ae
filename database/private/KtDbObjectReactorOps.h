#pragma once

// Not public: the reactor operations of an object implementation, written over the few members
// of the implementation they need.

#include "KtDbObjectId.h"
#include "KtDbReactorCollection.h"
#include "KtDbStub.h"
#include "TavoErrorStatus.h"

#include <cstdint>

/// Imp provides:
///   KtDbReactorCollection *ownReactors();      // the object's own list; null for the default
///   KtDbReactorCollection &makeOwnReactors();  // gives the object an empty list of its own
///   void resetReactors();                      // back to the default value (no list)
///   KtDbStub *stub() const;                    // null when the object has no id
///   bool isNotifying() const;
///   assertWriteEnabled(bool autoUndo, bool recordModified);  // a returned status is ignored
///   bool recordsReactorUndo() const;  // not new, undo on, not cancelling, the database records
///                                     // undo and no rollback runs
///   void writeReactorUndo(std::int16_t code, KtDbObjectId id);
///   bool isModifiedGraphics() const;  void setModifiedGraphics(bool);
///   void sendGoodbye();               void clearNewBit();
template <class Imp> struct KtDbObjectReactorOps
{
    // Codes of the partial undo records written for persistent reactors.
    static constexpr std::int16_t kUndoRemovePersistent = 1;
    static constexpr std::int16_t kUndoAddPersistent = 2;

    static void markChanged(Imp &imp, bool hasReactors)
    {
        KtDbStub *stub = imp.stub();
        if (!stub)
            return;
        if (hasReactors)
            stub->setBits(KtDbStub::kHasReactors);
        if (KtDbStub *end = stub->resolved())
            end->setBits(KtDbStub::kModified);
    }

    /// The object's own list, made empty first when it has none.
    static KtDbReactorCollection &ownList(Imp &imp)
    {
        KtDbReactorCollection *list = imp.ownReactors();
        return list ? *list : imp.makeOwnReactors();
    }

    /// Adds a transient reactor once; no write access is needed.
    static void addReactor(Imp &imp, KtDbObjectReactor *reactor)
    {
        if (!reactor)
            return;
        if (!ownList(imp).append(reactor, true))
            return;
        markChanged(imp, true);
    }

    static void removeReactor(Imp &imp, KtDbObjectReactor *reactor)
    {
        KtDbReactorCollection *list = imp.ownReactors();
        if (!list || list->isEmpty() || !list->erase(reactor))
            return;
        KtDbStub *stub = imp.stub();
        if (!stub)
            return;
        if (list->isEmpty()) {
            stub->clearBits(KtDbStub::kHasReactors);
            imp.resetReactors();
        }
        markChanged(imp, false);
    }

    static void addPersistentReactor(Imp &imp, KtDbObjectId id)
    {
        if (id.isNull())
            return;
        if (!ownList(imp).append(id, true))
            return;
        // Adding a reactor is no change of the graphics.
        const bool graphics = imp.isModifiedGraphics();
        if (imp.recordsReactorUndo()) {
            (void)imp.assertWriteEnabled(false, true);
            imp.writeReactorUndo(kUndoAddPersistent, id);
        } else {
            (void)imp.assertWriteEnabled(false, false);
        }
        imp.setModifiedGraphics(graphics);
        markChanged(imp, true);
    }

    /// eOk also when id is not in the list; eWasNotifying while notifying; eNullIterator when the
    /// object has no list.
    static Tavo::ErrorStatus removePersistentReactor(Imp &imp, KtDbObjectId id)
    {
        if (id.isNull())
            return Tavo::eOk;
        if (imp.isNotifying())
            return Tavo::eWasNotifying;
        const bool graphics = imp.isModifiedGraphics();
        (void)imp.assertWriteEnabled(false, false);
        KtDbReactorCollection *list = imp.ownReactors();
        if (!list)
            return Tavo::eNullIterator;
        if (!list->erase(id))
            return Tavo::eOk;
        if (imp.recordsReactorUndo())
            imp.writeReactorUndo(kUndoRemovePersistent, id);
        imp.setModifiedGraphics(graphics);
        // The stub's reactor bit stays: only transient removals clear it.
        markChanged(imp, false);
        return Tavo::eOk;
    }

    /// Removes id without write access or undo; eNullIterator without a non-empty list.
    static Tavo::ErrorStatus forceRemovePersistentReactor(Imp &imp, KtDbObjectId id)
    {
        KtDbReactorCollection *list = imp.ownReactors();
        if (!list || list->isEmpty())
            return Tavo::eNullIterator;
        (void)list->erase(id);
        return Tavo::eOk;
    }

    static bool hasPersistentReactor(Imp &imp, KtDbObjectId id)
    {
        const KtDbReactorCollection *list = imp.ownReactors();
        return list && list->contains(id);
    }

    /// The object's own list when it has entries, else null.
    static KtDbReactorCollection *reactors(Imp &imp)
    {
        KtDbReactorCollection *list = imp.ownReactors();
        return list && !list->isEmpty() ? list : nullptr;
    }

    static bool hasReactorList(Imp &imp) { return reactors(imp) != nullptr; }

    static void clearPersisentReactor(Imp &imp)
    {
        if (KtDbReactorCollection *list = imp.ownReactors())
            list->eraseAllPersisentReactor();
    }

    static void sayGoodbye(Imp &imp)
    {
        if (hasReactorList(imp)) {
            imp.sendGoodbye();
            imp.resetReactors();
        }
        imp.clearNewBit();
    }
};
