// The checksum tail that follows the header section record of R13 and later files. Its values
// are fixed: the writers put them out as they always were and the readers drop them.

#include "KtDbDwgFiler.h"
#include "KtDbImpDatabase.h"
#include "PvException.h"

namespace {

int checksumDwgVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = static_cast<KtDb::KtDbDwgVersion>(31);
    KtDb::MaintenanceReleaseVersion release = static_cast<KtDb::MaintenanceReleaseVersion>(8);
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

} // namespace

void KtDbImpDatabase::dwgInChecksum(KtDbDwgFiler *filer)
{
    if (!filer)
        return;
    const int version = checksumDwgVersion(filer);
    try {
        if (version > 19) {
            short word = 0;
            for (int i = 0; i < 4; ++i)
                (void)filer->readInt16(&word);
        }
        if (version >= 24) {
            int value = 0;
            (void)filer->readInt32(&value);
            (void)filer->readInt32(&value);
            bool flag = false;
            (void)filer->readBool(&flag);
        }
    } catch (const PvException &) {
        // The tail carries nothing the drawing needs: a short section still loads.
    }
}

Tavo::ErrorStatus KtDbImpDatabase::dwgOutChecksum(KtDbDwgFiler *filer) const
{
    if (!filer)
        return Tavo::eNullPtr;
    const int version = checksumDwgVersion(filer);
    Tavo::ErrorStatus es = Tavo::eOk;
    if (version < 20)
        return es;
    for (int i = 0; i < 4; ++i)
        es = filer->writeInt16(-1);
    if (version >= 24) {
        es = filer->writeInt32(0);
        es = filer->writeInt32(0);
        es = filer->writeBool(false);
    }
    return es;
}
