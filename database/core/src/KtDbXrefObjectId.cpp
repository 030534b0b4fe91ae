// Ids of objects that come from xref drawings: the operations beyond the value itself.

#include "KtDbXrefObjectId.h"

// Resolving an object through the xref drawing it comes from is not available: each
// operation leaves the value and its arguments alone.

Tavo::ErrorStatus KtDbXrefObjectId::resolveObjectId(KtDbObjectId &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbXrefObjectId::setXrefId(KtDbObjectId, const KtDbHandle &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbXrefObjectId::getXrefId(KtDbObjectId &, KtDbHandle &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbXrefObjectId::setLocalId(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbXrefObjectId::getLocalId(KtDbObjectId &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbXrefObjectId::serializeToResbuf(resbuf *&, resbuf *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbXrefObjectId::serializeFromResbuf(const resbuf *, resbuf *&)
{
    return Tavo::eNotImplementedYet;
}
