// Wblock cloning of image definitions: a definition whose name the destination's image
// dictionary knows already is mapped to that entry instead of being copied.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbIdMapping.h"
#include "KtDbRasterImageDefImp.h"

namespace {
// Deep-clone contexts and the duplicate-record rule that decide what a definition does.
constexpr int kDefCloneXrefBind = 3;
// Leads to the dictionary lookup only when the duplicate rule is not 0; kDefCloneWblockObjects
// gets there under every rule.
constexpr int kDefCloneWblock = 7;
constexpr int kDefCloneXrefInsert = 9;
constexpr int kDefCloneWblockObjects = 11;
constexpr int kDefDrcIgnore = 1;

// The entry of the definition's own dictionary that names it; empty when it has none.
KtString defNameInOwnDictionary(const KtDbObjectId &ownerId, const KtDbObjectId &id)
{
    // Stays empty on each failing path, and wblockClone reads an empty name as nothing to look up
    // in the destination.
    KtString name;
    if (ownerId.isNull())
        return name;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, ownerId, KtDb::kForRead) != Tavo::eOk)
        return name;
    // An owner that is not a dictionary also leaves the name empty, and the object is closed
    // either way.
    if (const KtDbDictionary *dictionary = KtDbDictionary::cast(object))
        (void)dictionary->nameAt(id, name);
    (void)object->close();
    return name;
}
} // namespace

Tavo::ErrorStatus RasterImageDefImp::wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                                 KtDbIdMapping &idMap, bool isPrimary) const
{
    if (!owner)
        return Tavo::eInvalidOwnerObject;
    const KtDbObject *ownerObject = KtDbObject::cast(owner);
    KtDbDatabase *destDb = nullptr;
    (void)idMap.destDb(destDb);
    // The mapping's database comes first. After that an owner that is a database object supplies
    // its own database, and any other owner must itself be the database.
    if (!destDb && ownerObject)
        destDb = ownerObject->database();
    if (!destDb && !ownerObject)
        destDb = KtDbDatabase::cast(owner);
    if (!destDb)
        return Tavo::eInvalidOwnerObject;

    const int context = idMap.deepCloneContext();
    // Both xref contexts end before the mapping is touched, with a null clone and an error status.
    if (context == kDefCloneXrefBind || context == kDefCloneXrefInsert) {
        clonedObject = nullptr;
        return Tavo::eNotImplementedYet;
    }
    const int rule = idMap.duplicateRecordCloning();
    if (context == kDefCloneWblockObjects || (context == kDefCloneWblock && rule != 0)) {
        // The destination's image dictionary: the owner itself, else the one the destination's
        // named objects dictionary holds.
        const KtDbDictionary *destination = KtDbDictionary::cast(owner);
        KtDbObject *opened = nullptr;
        if (!destination) {
            // An owner that is a database object but no dictionary is refused. The search through
            // the named objects dictionary is meant for an owner that is the database itself.
            if (ownerObject)
                return Tavo::eInvalidOwnerObject;
            KtDbDictionary *named = nullptr;
            if (destDb->getNamedObjectsDictionary(named, KtDb::kForRead) == Tavo::eOk && named) {
                if (named->getAt(L"ACAD_IMAGE_DICT", opened, KtDb::kForRead) != Tavo::eOk)
                    opened = nullptr;
                (void)named->close();
            }
            destination = KtDbDictionary::cast(opened);
        }
        bool mapped = false;
        // Under any other rule nothing is mapped, and the base class clones the definition as
        // usual.
        if (destination && rule == kDefDrcIgnore) {
            // The key is this definition and the value is still null; compute fills the pair when
            // the mapping knows the key.
            KtDbIdPair pair(objectId(), KtDbObjectId(), false, isPrimary, false);
            const bool known = idMap.compute(pair);
            const KtString name = defNameInOwnDictionary(ownerId(), objectId());
            KtDbObjectId existing;
            // A definition that was already cloned or given a value keeps that mapping, even if
            // the destination has an entry of the same name.
            if (known && (pair.isCloned() || !pair.value().isNull())) {
                mapped = true;
            } else if (!name.isEmpty() && destination->getAt(name.kwszPtr(), existing) == Tavo::eOk
                       && !existing.isNull() && existing != objectId()) {
                // The value is an object that was there before, not a copy, so the cloned flag
                // stays false. The test against objectId() keeps the definition from being mapped
                // to itself when both names lead to the same entry.
                pair.setValue(existing);
                pair.setIsCloned(false);
                pair.setIsOwnerXlated(false);
                // A key that compute found is changed in place; an unknown one is assigned as a
                // new pair.
                if (known)
                    (void)idMap.change(pair);
                else
                    (void)idMap.assign(pair);
                mapped = true;
            }
        }
        // Only a dictionary opened here is closed; one passed in as owner belongs to the caller.
        // After this, destination may point to a closed object and must not be used.
        if (opened)
            (void)opened->close();
        if (mapped) {
            // Success with a null clone: the id that stands for the definition is found in the
            // mapping alone.
            clonedObject = nullptr;
            return Tavo::eOk;
        }
    }
    return KtDbImpObject::wblockClone(owner, clonedObject, idMap, isPrimary);
}
