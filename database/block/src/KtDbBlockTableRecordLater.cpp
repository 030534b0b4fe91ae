// Block table record operations whose bodies come later: the class identifier and the generic
// object iterator over the entity list (the record's own iterator serves until then).

#include "KtDbImpBlockTableRecord.h"

Tavo::ErrorStatus KtDbImpBlockTableRecord::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::newIterator(KtDbObjectIterator *&iterator, bool, bool,
                                                       bool) const
{
    iterator = nullptr;
    return Tavo::eNotImplementedYet;
}
