// What a clone session tells about every entity it has cloned.
#pragma once

#include "PvAppBaseExport.h"

class KtDbObjectId;

/// Receives each clone of a clone run, to post-process it.
class PVAPPBASE_EXPORT SmartCloneReactorInterface
{
public:
    virtual ~SmartCloneReactorInterface();
    /// source was cloned as clone; flag is false for a clone of the run itself.
    virtual void entityWasCloned(const KtDbObjectId &source, const KtDbObjectId &clone,
                                 bool flag) = 0;
};
