// The implementation of a dimension association: its slots, reactors, posting and filing.

#include "KtDbDimAssocImp.h"

KtDbDimAssocImp::KtDbDimAssocImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbDimAssocImp::~KtDbDimAssocImp()
{
    deletePointRefs();
}

void KtDbDimAssocImp::deletePointRefs() {}

Tavo::ErrorStatus KtDbDimAssocImp::setAssocFlag(int index, bool value)
{
    if (index < 0 || index >= kSlotCount)
        return Tavo::eInvalidInput;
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
    if (static_cast<unsigned>(type) > 2)
        return Tavo::eInvalidInput;
    m_rotatedDimType = type;
    return Tavo::eOk;
}

KtDbPointRef *KtDbDimAssocImp::pointRef(int index) const
{
    return index >= 0 && index < kSlotCount ? m_pointRefs[index] : nullptr;
}

Tavo::ErrorStatus KtDbDimAssocImp::setPointRef(int, KtDbPointRef *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::removePointRef(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::setPointRefReactor(int, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::addToPointRefReactor()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::addToDimensionReactor(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::post(KtDbObjectId, KtDbObjectId &, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::removeDimExtDict()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::removeAssociativity(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::getDimAssocGeomIds(KtArray<KtDbObjectId> &) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbDimAssocImp::isAllGeomErased() const
{
    return true;
}

Tavo::ErrorStatus KtDbDimAssocImp::startCmdWatcher()
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssocImp::startOopsWatcher(bool)
{
    return Tavo::eNotImplementedYet;
}

void KtDbDimAssocImp::removeOopsWatcher() {}

Tavo::ErrorStatus KtDbDimAssocImp::restoreAssocFromOopsWatcher()
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbDimAssocImp::updateXrefSubentPath()
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssocImp::swapReferences(const KtDbIdMapping &mapping)
{
    return KtDbImpObject::swapReferences(mapping);
}

Tavo::ErrorStatus KtDbDimAssocImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbImpObject::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbDimAssocImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbImpObject::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbDimAssocImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbImpObject::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbDimAssocImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbImpObject::dxfOutFields(filer);
}

void KtDbDimAssocImp::modifiedGraphics(const KtDbEntity *) {}

// ---- Free functions -------------------------------------------------------------------------

Tavo::ErrorStatus ktdbPostDimAssoc(KtDbObjectId, KtDbDimAssoc *assoc, KtDbObjectId &, bool)
{
    if (!assoc)
        return Tavo::eInvalidInput;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbGetDimAssocId(KtDbObjectId, KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

bool ktdbIsTransSpatial(const KtDbFullSubentPath &)
{
    return false;
}
