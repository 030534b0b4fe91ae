// The implementation of a dimension association: its slots, reactors, posting and filing.

#include "KtDbDimAssocImp.h"

#include "KtDbBlockReference.h"
#include "KtDbDictionary.h"
#include "KtDbDimAssocUtil.h"
#include "KtDbDimension.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFullSubentPath.h"
#include "KtDbFunctions.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPointRef.h"
#include "KtDbReactorCollection.h"
#include "KtDbViewport.h"
#include "TavoResBuf.h"

#include <memory>

namespace {

// Written as group 100 by dxfOutFields and looked for by dxfInFields, so both must use the same
// text.
constexpr const wchar_t *kDimAssocSubclass = L"AcDbDimAssoc";
// The key in the dimension's extension dictionary. post stores under it and ktdbGetDimAssocId
// looks it up, so changing it would cut off associations that are already stored.
constexpr const wchar_t *kDimAssocKey = L"ACAD_DIMASSOC";

// The subentity paths of a reference; empty when it cannot list them.
KtArray<KtDbFullSubentPath> dimAssocPathsOf(const KtDbPointRef *ref)
{
    KtArray<KtDbFullSubentPath> paths;
    // A listing that fails may have filled part of the array, so it is emptied and callers do not
    // work on half a list. A null reference also gives an empty array.
    if (ref && ref->getEntities(paths, true) != Tavo::eOk)
        paths.setLogicalLength(0);
    return paths;
}

} // namespace

KtDbDimAssocImp::KtDbDimAssocImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbDimAssocImp::~KtDbDimAssocImp()
{
    // This frees the references and does not open the geometry to take reactors off it. Detaching
    // is the work of removePointRef.
    deletePointRefs();
    // The command watcher came from KtDbDimAssocUtil and is given back through it. The oops
    // watcher was allocated by startOopsWatcher and is deleted directly.
    KtDbDimAssocUtil::doDeleteDimCmdWatcher(m_cmdWatcher);
    m_cmdWatcher = nullptr;
    delete m_oopsWatcher;
    m_oopsWatcher = nullptr;
}

void KtDbDimAssocImp::deletePointRefs()
{
    // The loop variable is a reference to the array element, so the null is stored in the slot
    // itself. The flag word is left as it was, and dxfInFields relies on that: it still needs the
    // flags after this call.
    for (KtDbPointRef *&ref : m_pointRefs) {
        delete ref;
        ref = nullptr;
    }
}

// ---- Fields ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimAssocImp::setAssocFlag(int index, bool value)
{
    if (index < 0 || index >= kSlotCount)
        return Tavo::eInvalidInput;
    // Slot 2 has the bit 1 << 2 = 4. Setting it turns a word of 1 into 5, and clearing it turns 5
    // back into 1.
    if (value)
        m_assocFlag |= 1 << index;
    else
        m_assocFlag &= ~(1 << index);
    return Tavo::eOk;
}

bool KtDbDimAssocImp::assocFlag(int index) const
{
    return index >= 0 && index < kSlotCount && (m_assocFlag & (1 << index)) != 0;
}

Tavo::ErrorStatus KtDbDimAssocImp::setRotatedDimType(KtDbDimAssoc::RotatedDimType type)
{
    // The unsigned cast lets one comparison reject negative values as well, since they turn into
    // very large numbers.
    if (static_cast<unsigned>(type) > 2)
        return Tavo::eInvalidInput;
    m_rotatedDimType = type;
    return Tavo::eOk;
}

// ---- Slots ----------------------------------------------------------------------------------

KtDbPointRef *KtDbDimAssocImp::pointRef(int index) const
{
    return index >= 0 && index < kSlotCount ? m_pointRefs[index] : nullptr;
}

Tavo::ErrorStatus KtDbDimAssocImp::setPointRef(int index, KtDbPointRef *ref)
{
    if (index < 0 || index >= kSlotCount || !ref)
        return Tavo::eInvalidInput;
    KtArray<KtDbFullSubentPath> paths;
    // The reference is checked in full before the slot is touched, so a rejected one leaves the
    // old reference in place.
    if (ref->getEntities(paths, true) != Tavo::eOk || paths.isEmpty())
        return Tavo::eInvalidInput;
    for (const KtDbFullSubentPath &path : paths) {
        const KtDbObjectIdArray &ids = path.objectIds();
        // The last id in a path is the measured object itself and the ones before it are its
        // containers. A null there means there is nothing to follow.
        if (ids.isEmpty() || ids.last().isNull())
            return Tavo::eInvalidInput;
    }
    // Setting the pointer a slot already holds must not go through removePointRef, which would
    // delete the object about to be stored.
    if (m_pointRefs[index] && m_pointRefs[index] != ref)
        (void)removePointRef(index);
    // The slot is filled before the reactors are attached because setPointRefReactor finds the
    // reference through the slot. For an association that has no object id yet the attaching does
    // nothing, and post repeats it later.
    m_pointRefs[index] = ref;
    (void)setPointRefReactor(index, true);
    m_assocFlag |= 1 << index;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssocImp::removePointRef(int index)
{
    if (index < 0 || index >= kSlotCount)
        return Tavo::eInvalidInput;
    // Removing from an empty slot counts as success, so callers need not test first. For a filled
    // one the reactors come off before the delete, since the paths to the geometry are read from
    // the reference.
    if (!m_pointRefs[index])
        return Tavo::eOk;
    (void)setPointRefReactor(index, false);
    delete m_pointRefs[index];
    m_pointRefs[index] = nullptr;
    m_assocFlag &= ~(1 << index);
    return Tavo::eOk;
}

bool KtDbDimAssocImp::isAllGeomErased() const
{
    // An empty slot does not count against the result, so an association without references
    // reports true.
    for (const KtDbPointRef *ref : m_pointRefs) {
        if (ref && !ref->isGeomErased())
            return false;
    }
    return true;
}

Tavo::ErrorStatus KtDbDimAssocImp::getDimAssocGeomIds(KtArray<KtDbObjectId> &ids) const
{
    for (const KtDbPointRef *ref : m_pointRefs) {
        if (!ref)
            continue;
        KtArray<KtDbFullSubentPath> paths;
        const Tavo::ErrorStatus es = ref->getEntities(paths, true);
        // Stops at the first reference that cannot list its paths. Ids appended before that stay
        // in the array.
        if (es != Tavo::eOk)
            return es;
        for (const KtDbFullSubentPath &path : paths) {
            for (const KtDbObjectId &id : path.objectIds())
                ids.append(id);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssocImp::updateXrefSubentPath()
{
    for (KtDbPointRef *ref : m_pointRefs) {
        if (ref)
            (void)ref->updateXrefSubentPath();
    }
    return Tavo::eOk;
}

// ---- Reactors -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimAssocImp::setPointRefReactor(int index, bool add)
{
    if (index < 0 || index >= kSlotCount || !m_pointRefs[index])
        return Tavo::eInvalidInput;
    // The geometry records the association by its id, so this cannot work until the association
    // has been added to a database.
    const KtDbObjectId self = objectId();
    if (self.isNull())
        return Tavo::eNullObjectId;
    for (const KtDbFullSubentPath &path : dimAssocPathsOf(m_pointRefs[index])) {
        // From the outermost container inwards: a block reference stands for everything in it.
        for (const KtDbObjectId &id : path.objectIds()) {
            if (id.isNull())
                continue;
            KtDbObject *object = nullptr;
            // An object that cannot be opened for writing is passed over, so eOk does not promise
            // that the reactor reached the whole path.
            if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk || !object)
                continue;
            if (add)
                object->addPersistentReactor(self);
            else
                (void)object->removePersistentReactor(self);
            // Found out before the close, because the pointer must not be used after it.
            const bool isBlockReference = KtDbBlockReference::cast(object) != nullptr;
            (void)object->close();
            // For a path of block reference and line the reactor goes on the block reference
            // alone. For a path of viewport and line it goes on both.
            if (isBlockReference)
                break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssocImp::addToPointRefReactor()
{
    if (objectId().isNull())
        return Tavo::eNullObjectId;
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_pointRefs[i])
            (void)setPointRefReactor(i, true);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssocImp::addToDimensionReactor(bool add)
{
    const KtDbObjectId self = objectId();
    if (self.isNull() || m_dimObjId.isNull())
        return Tavo::eNullObjectId;
    KtDbObject *dim = nullptr;
    // Whatever kept the dimension from opening is reported as eNullObjectId.
    if (ktdbOpenKtDbObject(dim, m_dimObjId, KtDb::kForWrite) != Tavo::eOk || !dim)
        return Tavo::eNullObjectId;
    if (add)
        dim->addPersistentReactor(self);
    else
        (void)dim->removePersistentReactor(self);
    (void)dim->close();
    return Tavo::eOk;
}

// ---- The dimension's extension dictionary ---------------------------------------------------

Tavo::ErrorStatus KtDbDimAssocImp::post(KtDbObjectId dimId, KtDbObjectId &assocId,
                                        bool attachReactors)
{
    KtDbObject *dim = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObjectEx(dim, dimId, KtDb::kForWrite, false, true);
    if (es != Tavo::eOk)
        return es;
    // The dictionary is created on demand. Its id is copied out and the dimension closed before
    // going on, since addToDimensionReactor opens the dimension for writing again further down.
    if (dim->extensionDictionary().isNull())
        (void)dim->createExtensionDictionary();
    const KtDbObjectId dictId = dim->extensionDictionary();
    (void)dim->close();

    KtDbDictionary *dict = nullptr;
    es = ktdbOpenObjectAs(dictId, dict, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    // This gives the association its object id, and the reactor calls below return eNullObjectId
    // without one. dimId serves just to find the dictionary: the reactor on the dimension goes by
    // m_dimObjId, which must already name the same dimension.
    es = dict->setAt(kDimAssocKey, facade(), assocId);
    (void)dict->close();
    if (es != Tavo::eOk)
        return es;
    // The association is now stored but hears of no changes until the caller attaches its
    // reactors.
    if (!attachReactors)
        return Tavo::eOk;
    for (int i = 0; i < kSlotCount; ++i)
        (void)setPointRefReactor(i, true);
    (void)addToDimensionReactor(true);
    if (m_transSpatial)
        (void)KtDbDimAssocUtil::doStartViewWatcher();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssocImp::removeDimExtDict()
{
    KtDbObject *dim = nullptr;
    const Tavo::ErrorStatus es =
            ktdbOpenKtDbObjectEx(dim, m_dimObjId, KtDb::kForWrite, false, true);
    if (es != Tavo::eOk)
        return es;
    const KtDbObjectId self = objectId();
    KtDbDictionary *dict = nullptr;
    // A dimension whose dictionary cannot be opened still loses the reactor below.
    if (ktdbOpenObjectAs(dim->extensionDictionary(), dict, KtDb::kForWrite) == Tavo::eOk) {
        (void)dict->remove(self);
        // Other entries may share this dictionary, so it is released only when removing this one
        // left it empty. The count is taken while the dictionary is still open.
        const bool empty = dict->numEntries() == 0;
        (void)dict->close();
        if (empty)
            (void)dim->releaseExtensionDictionary();
    }
    (void)dim->removePersistentReactor(self);
    (void)dim->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssocImp::removeAssociativity(bool force)
{
    for (int i = 0; i < kSlotCount; ++i) {
        // force empties every occupied slot. Otherwise a slot goes only when its geometry is
        // erased.
        if (m_pointRefs[i] && (force || m_pointRefs[i]->isGeomErased()))
            (void)removePointRef(i);
    }
    bool occupied = false;
    for (const KtDbPointRef *ref : m_pointRefs)
        occupied = occupied || ref != nullptr;
    // Emptying a slot takes this object's reactor off its geometry, which a remaining slot may
    // also refer to, so the remaining slots attach again. With no slot left, the dictionary entry
    // and the dimension's reactor are removed first and the association is erased last.
    if (occupied) {
        for (int i = 0; i < kSlotCount; ++i)
            (void)setPointRefReactor(i, true);
        return Tavo::eOk;
    }
    (void)removeDimExtDict();
    (void)facade()->erase(true);
    return Tavo::eOk;
}

// ---- Notifications --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimAssocImp::startCmdWatcher()
{
    // The watcher is fetched once and kept. Its id and trans-spatial flag are passed again on each
    // start, so it follows changes made since the last one.
    if (!m_cmdWatcher)
        m_cmdWatcher = KtDbDimAssocUtil::getCurDimAssocReactor();
    if (!m_cmdWatcher)
        return Tavo::eOk;
    KtDbDimAssocUtil::doAddReactor(m_cmdWatcher);
    KtDbDimAssocUtil::doSetDimAssocId(m_cmdWatcher, objectId());
    KtDbDimAssocUtil::doSetTransSpatial(m_cmdWatcher, m_transSpatial);
    return Tavo::eOk;
}

void KtDbDimAssocImp::modifiedGraphics(const KtDbEntity *entity)
{
    // While m_updating is set, notices are ignored, so they cannot mark the association for
    // another update. Changes made by an undo are ignored as well.
    if (!entity || m_updating || entity->isUndoing())
        return;
    (void)startCmdWatcher();
    // Geometry is noted by id so the watcher knows which reference moved. The association's own
    // dimension, or another dimension, sets the other mark and records no id.
    if (entity->objectId() != m_dimObjId && KtDbDimension::cast(entity) == nullptr) {
        KtDbDimAssocUtil::doAddModifiedPointRefId(m_cmdWatcher, entity->objectId());
        KtDbDimAssocUtil::doSetDimAssocGeoReactorModified(m_cmdWatcher);
        return;
    }
    KtDbDimAssocUtil::doSetDimAssocReactorModified(m_cmdWatcher);
}

Tavo::ErrorStatus KtDbDimAssocImp::swapReferences(const KtDbIdMapping &mapping)
{
    (void)addToDimensionReactor(false);
    // Like the reactor on the dimension, these have to come off before the mapping is applied in
    // the base call, while the ids still name the objects that carry them.
    for (int i = 0; i < kSlotCount; ++i)
        (void)setPointRefReactor(i, false);
    (void)KtDbImpObject::swapReferences(mapping);

    KtDbObject *dim = nullptr;
    // If the dimension does not open, the association stays detached and the error is returned.
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(dim, m_dimObjId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtArray<KtDbObjectId> reactorIds;
    if (const KtDbReactorCollection *reactors = dim->reactors()) {
        for (int i = 0; i < reactors->length(); ++i) {
            const KtDbObjectReactorAdapter *entry = reactors->entry(i);
            // Transient reactors have no id to open, so they are left out.
            if (entry && entry->isPersistent())
                reactorIds.append(entry->persistentId());
        }
    }
    (void)dim->close();
    // Another association already serving the dimension keeps it; this one stays detached.
    for (const KtDbObjectId &id : reactorIds) {
        KtDbDimAssoc *other = nullptr;
        // Opening as KtDbDimAssoc serves as the type test. This object's own reactor was taken off
        // the dimension at the start, so a match here is a different association.
        if (ktdbOpenObjectAs(id, other, KtDb::kForRead) == Tavo::eOk) {
            (void)other->close();
            return Tavo::eOk;
        }
    }
    (void)addToDimensionReactor(true);
    for (int i = 0; i < kSlotCount; ++i)
        (void)setPointRefReactor(i, true);
    return Tavo::eOk;
}

// ---- The undo watcher -----------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimAssocImp::startOopsWatcher(bool all)
{
    // An earlier watcher is dropped first, so there is one at a time and its references do not mix
    // with the new ones.
    removeOopsWatcher();
    m_oopsWatcher = new KtDbDimOopsWatcher(objectId());
    for (int i = 0; i < kSlotCount; ++i) {
        // The slot number goes along with the reference, which lets the restore put it back in the
        // same place.
        if (m_pointRefs[i] && (all || m_pointRefs[i]->isGeomErased()))
            (void)m_oopsWatcher->addPointRef(m_pointRefs[i], i);
    }
    return Tavo::eOk;
}

void KtDbDimAssocImp::removeOopsWatcher()
{
    delete m_oopsWatcher;
    m_oopsWatcher = nullptr;
}

Tavo::ErrorStatus KtDbDimAssocImp::restoreAssocFromOopsWatcher()
{
    if (!m_oopsWatcher)
        return Tavo::eNotApplicable;
    bool restored = false;
    for (int i = 0; i < kSlotCount; ++i) {
        const KtDbPointRef *kept = m_oopsWatcher->getPointRefArray().refs[i];
        if (!kept)
            continue;
        int erased = 0;
        (void)KtDbDimAssocUtil::getAssocObjectsCount(kept, &erased);
        // A reference with even one object still erased cannot be followed yet, so its slot is
        // skipped.
        if (erased != 0)
            continue;
        // The slot takes ownership of what it is given and the watcher is deleted at the end, so
        // the slot gets a copy.
        KtDbPointRef *copy = KtDbPointRef::cast(kept->clone());
        if (!copy)
            return Tavo::eOutOfMemory;
        // setPointRef keeps the copy only when it succeeds, so a refused one is deleted here.
        if (setPointRef(i, copy) == Tavo::eOk)
            restored = true;
        else
            delete copy;
    }
    if (restored) {
        KtDbObjectId found;
        // removeAssociativity may have taken the association out of the dimension's dictionary. If
        // the lookup finds nothing, it is posted again with its reactors.
        if (ktdbGetDimAssocId(m_dimObjId, found) != Tavo::eOk) {
            KtDbObjectId posted;
            (void)post(m_dimObjId, posted, true);
        }
        // The same route also erases the association, and this reverses it.
        if (facade()->isErased())
            (void)facade()->erase(false);
    }
    removeOopsWatcher();
    return Tavo::eOk;
}

// ---- Filing ---------------------------------------------------------------------------------

int KtDbDimAssocImp::filedAssocFlag() const
{
    // A bit names a record that follows: a raw flag word naming an empty slot, or leaving an
    // occupied one out, would make a record no reader can take back.
    int flags = m_assocFlag & ~((1 << kSlotCount) - 1);
    // Bits above the slots are kept and the slot bits are built anew. With four slots, for
    // example, a word of 18 while slots 0 and 2 are filled keeps 16 and gains 1 and 4, so 21 is
    // filed.
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_pointRefs[i])
            flags |= 1 << i;
    }
    return flags;
}

Tavo::ErrorStatus KtDbDimAssocImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(filedAssocFlag());
    (void)filer->writeBool(m_transSpatial);
    (void)filer->writeUInt8(static_cast<unsigned char>(m_rotatedDimType));
    (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_dimObjId));
    // References follow in ascending slot order without a slot number. The reader places them by
    // the flag bits alone, so flags and loop must describe the same slots.
    for (const KtDbPointRef *ref : m_pointRefs) {
        if (!ref)
            continue;
        es = KtDbPointRef::dwgOutFields(filer, database(), ref);
        if (es != Tavo::eOk)
            return es;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDimAssocImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The fixed part is read into locals first, so a failed read leaves the fields of this class
    // as they were.
    int flags = 0;
    bool transSpatial = false;
    unsigned char type = 0;
    KtDbSoftPointerId dimension;
    (void)filer->readInt32(&flags);
    (void)filer->readBool(&transSpatial);
    (void)filer->readUInt8(&type);
    (void)filer->readSoftPointerId(&dimension);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    m_assocFlag = flags;
    m_transSpatial = transSpatial;
    m_rotatedDimType = static_cast<KtDbDimAssoc::RotatedDimType>(type);
    m_dimObjId = dimension;
    for (int i = 0; i < kSlotCount; ++i) {
        // A clear bit means no record follows for this slot. A reference left from before is freed
        // so the slot matches the flags.
        if ((flags & (1 << i)) == 0) {
            delete m_pointRefs[i];
            m_pointRefs[i] = nullptr;
            continue;
        }
        es = KtDbPointRef::dwgInFields(filer, database(), m_pointRefs[i]);
        if (es != Tavo::eOk)
            return es;
    }
    // The view watcher is not part of the record, so it has to be started again after reading.
    if (m_transSpatial)
        (void)KtDbDimAssocUtil::doStartViewWatcher();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDimAssocImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kDimAssocSubclass);
    (void)filer->writeObjectId(330, m_dimObjId);
    (void)filer->writeInt32(90, filedAssocFlag());
    (void)filer->writeInt16(70, m_transSpatial ? 1 : 0);
    (void)filer->writeInt16(71, static_cast<short>(m_rotatedDimType));
    // Group 71 must be the last one before the references. The reader ends its header loop there
    // and leaves what follows to KtDbPointRef.
    for (const KtDbPointRef *ref : m_pointRefs) {
        if (!ref)
            continue;
        es = KtDbPointRef::dxfOutFields(filer, database(), ref);
        if (es != Tavo::eOk)
            return es;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDimAssocImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker nothing is read and the fields and slots keep their values.
    if (!filer->atSubclassData(kDimAssocSubclass))
        return filer->filerStatus();
    resbuf rb{};
    // Groups 70, 90 and 330 may come in any order before 71, and unknown groups are skipped.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        bool last = false;
        switch (rb.restype) {
        case 70:
            m_transSpatial = rb.resval.rint != 0;
            break;
        case 90:
            m_assocFlag = static_cast<int>(rb.resval.rlong);
            break;
        case 330: {
            KtDbObjectId id;
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            m_dimObjId = id;
            break;
        }
        case 71:
            // Cut to one byte, the width the DWG form stores; 0x102, for instance, would become 2.
            m_rotatedDimType = static_cast<KtDbDimAssoc::RotatedDimType>(rb.resval.rint & 0xff);
            last = true;
            break;
        default:
            break;
        }
        // The break inside the switch leaves only the switch, so this flag is what ends the loop.
        if (last)
            break;
    }
    // Old references go before the flags decide which slots are filled, so none survives in a slot
    // the record leaves empty.
    deletePointRefs();
    for (int i = 0; i < kSlotCount; ++i) {
        if ((m_assocFlag & (1 << i)) == 0)
            continue;
        es = KtDbPointRef::dxfInFields(filer, database(), m_pointRefs[i]);
        if (es != Tavo::eOk)
            return es;
    }
    // Groups of the record left over (group 71 came early, or the flags name fewer references
    // than follow) mean the record was not understood: it is kept whole as a proxy.
    if (!filer->atEndOfObject() && !filer->atExtendedData())
        return Tavo::eMakeMeProxy;
    if (m_transSpatial)
        (void)KtDbDimAssocUtil::doStartViewWatcher();
    return Tavo::eOk;
}

// ---- Free functions -------------------------------------------------------------------------

Tavo::ErrorStatus ktdbPostDimAssoc(KtDbObjectId dimId, KtDbDimAssoc *assoc, KtDbObjectId &assocId,
                                   bool attachReactors)
{
    if (!assoc)
        return Tavo::eInvalidInput;
    // After this function returns the caller must not use assoc again, whatever the status: below
    // it is either closed or deleted. The status is the one from post.
    const Tavo::ErrorStatus es = assoc->post(dimId, assocId, attachReactors);
    // The caller handed the object over: one the post left outside any database has no one
    // else to delete it.
    if (assoc->objectId().isNull())
        delete assoc;
    else
        (void)assoc->close();
    return es;
}

Tavo::ErrorStatus ktdbGetDimAssocId(KtDbObjectId dimId, KtDbObjectId &assocId)
{
    KtDbEntity *dim = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbEntity(dim, dimId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbObjectId dictId = dim->extensionDictionary();
    (void)dim->close();
    KtDbDictionary *dict = nullptr;
    es = ktdbOpenObjectAs(dictId, dict, KtDb::kForRead);
    // A dimension with no extension dictionary ends here with an error status.
    // restoreAssocFromOopsWatcher takes a status other than eOk to mean that no association is
    // stored.
    if (es != Tavo::eOk)
        return es;
    es = dict->getAt(kDimAssocKey, assocId);
    (void)dict->close();
    return es;
}

bool ktdbIsTransSpatial(const KtDbFullSubentPath &path)
{
    const KtDbObjectIdArray &ids = path.objectIds();
    // A path of one id is the object itself, with no container to be seen through.
    if (ids.length() < 2)
        return false;
    KtDbViewport *viewport = nullptr;
    // The path counts as trans-spatial when its outermost container is a viewport. Viewport and
    // line give true, block reference and line give false. The object is opened just to test its
    // type and is closed at once.
    if (ktdbOpenObjectAs(ids.first(), viewport, KtDb::kForRead) != Tavo::eOk)
        return false;
    (void)viewport->close();
    return true;
}
