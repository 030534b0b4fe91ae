#pragma once

// Not public: the count and soft-pointer ids of an id list, as the objects that keep such lists
// file them.

#include "KtArray.h"
#include "KtDbDwgFiler.h"
#include "KtDbObjectId.h"

/// Writes the count and then the ids as soft pointers. A file holds only the ids that still
/// stand for an object; every other filer (undo, copy) gets them all.
inline void ktdbWriteSoftIdList(KtDbDwgFiler *filer, const KtArray<KtDbObjectId> &ids)
{
    const bool toFile = filer->filerType() == KtDb::kFileFiler;
    int count = 0;
    for (int i = 0; i < ids.length(); ++i) {
        if (!toFile || !ids[i].isErased())
            ++count;
    }
    (void)filer->writeInt32(count);
    for (int i = 0; i < ids.length(); ++i) {
        if (!toFile || !ids[i].isErased())
            (void)filer->writeSoftPointerId(KtDbSoftPointerId(ids[i]));
    }
}
