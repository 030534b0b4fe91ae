// Lists of object ids in DWG filers: files keep the live ids only, other filers every id.

#include "KtDbIdArrayFiling.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"

#include <algorithm>

namespace {
// The most ids a file read takes into the array at a time.
constexpr unsigned int kIdArrayBatch = 65535;
} // namespace

Tavo::ErrorStatus KtDbId::readArray(KtDbDwgFiler *filer, KtArray<KtDbObjectId> &ids)
{
    ids.removeAll();
    if (!filer)
        return Tavo::eNullPtr;
    unsigned int count = 0;
    if (filer->readUInt32(&count) != Tavo::eOk)
        return filer->filerStatus();
    // The count comes from the record: the ids must fit in what is left of it.
    const bool file = filer->filerType() == KtDb::kFileFiler;
    // A file keeps the ids in a stream of their own; other filers keep them with the values.
    const long long left = file ? -1 : KtDbDwgFilerUtil::valuesLeft(filer);
    if (count > 0x7FFFFFFFu || !KtDbDwgFilerUtil::idsMayFollow(filer, static_cast<int>(count))
        || (left >= 0 && static_cast<long long>(count) > left))
        return Tavo::eDwgObjectImproperlyRead;
    unsigned int done = 0;
    while (done < count) {
        const unsigned int batch = std::min(count - done, kIdArrayBatch);
        ids.setPhysicalLength(ids.length() + static_cast<int>(batch));
        for (unsigned int i = 0; i < batch; ++i, ++done) {
            KtDbSoftPointerId id;
            if (filer->readSoftPointerId(&id) != Tavo::eOk)
                return filer->filerStatus();
            if (!file || !id.isNull())
                ids.append(id);
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbId::writeArray(KtDbDwgFiler *filer, const KtArray<KtDbObjectId> &ids)
{
    if (!filer)
        return Tavo::eNullPtr;
    if (filer->filerType() == KtDb::kFileFiler) {
        unsigned int written = 0;
        for (int i = 0; i < ids.length(); ++i) {
            if (ids[i].isErased())
                continue;
            (void)filer->writeSoftPointerId(KtDbSoftPointerId(ids[i]));
            ++written;
        }
        (void)filer->writeUInt32(written);
        return filer->filerStatus();
    }
    (void)filer->writeInt32(ids.length());
    for (int i = 0; i < ids.length(); ++i)
        if (filer->writeSoftPointerId(KtDbSoftPointerId(ids[i])) != Tavo::eOk)
            break;
    return filer->filerStatus();
}
