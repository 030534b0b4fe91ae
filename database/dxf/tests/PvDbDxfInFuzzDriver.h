#pragma once

// Fuzz driver of the DXF input controller: the bytes, as a file, read into a fresh database
// that holds the block table with the two layout blocks, the layer "0" and a text style table;
// then recovered into an empty database, read with the audit information, mended and audited.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInController.h"
#include "KtDbFilesUtil.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtRxClass.h"
#include "PvDbFuzzRuntime.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace PvDbDxfInFuzz {

inline void startRuntime()
{
    static bool started = false;
    if (started)
        return;
    pvDbFuzzStartRuntime();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
    started = true;
}

inline KtDbObjectId addRecord(KtDbDatabase *db, const wchar_t *name)
{
    KtDbBlockTable *table = nullptr;
    KtDbObjectId id;
    if (db->getBlockTable(table, KtDb::kForWrite) != Tavo::eOk)
        return id;
    auto *record = new KtDbBlockTableRecord;
    (void)record->setName(name);
    if (table->add(id, record) == Tavo::eOk)
        (void)record->close();
    else
        delete record;
    (void)table->close();
    return id;
}

/// The skeleton a DXF file without TABLES and BLOCKS needs.
inline void buildSkeleton(KtDbDatabase *db)
{
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
    KtDbObjectId id;
    auto *blocks = new KtDbBlockTable;
    if (db->addKtDbObject(id, blocks) == Tavo::eOk) {
        (void)blocks->close();
        header._setblockTable(id);
    } else {
        delete blocks;
    }
    auto *styles = new KtDbTextStyleTable;
    if (db->addKtDbObject(id, styles) == Tavo::eOk) {
        (void)styles->close();
        header._settextStyleTable(id);
    } else {
        delete styles;
    }
    auto *layers = new KtDbLayerTable;
    if (db->addKtDbObject(id, layers) == Tavo::eOk) {
        header._setlayerTable(id);
        auto *layer0 = new KtDbLayerTableRecord;
        (void)layer0->setName(L"0");
        KtDbObjectId layerId;
        if (layers->add(layerId, layer0) == Tavo::eOk)
            (void)layer0->close();
        else
            delete layer0;
        (void)layers->close();
    } else {
        delete layers;
    }
    header._setmodelSpace(addRecord(db, L"*Model_Space"));
    header._setpaperSpace(addRecord(db, L"*Paper_Space"));
}

/// Writes the bytes to a new file "<prefix>XXXXXX.dxf" in $TMPDIR (else /tmp) and sets path to
/// its name; false when the file cannot be made. A short write leaves the bytes written so far.
inline bool writeTempFile(const std::uint8_t *data, std::size_t size, const char *prefix,
                          std::string &path)
{
    const char *dir = std::getenv("TMPDIR");
    path = std::string(dir && *dir ? dir : "/tmp") + "/" + prefix + "XXXXXX.dxf";
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    close(fd);
    return true;
}

/// Reads bytes as a DXF file; the controller's status.
inline Tavo::ErrorStatus readAll(const std::uint8_t *data, std::size_t size)
{
    startRuntime();
    std::string path;
    if (!writeTempFile(data, size, "pvdxfin", path))
        return Tavo::eFileAccessErr;
    const std::wstring wide(path.begin(), path.end());

    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    Tavo::ErrorStatus es = Tavo::eOk;
    {
        KtDbDatabase db(false, true);
        buildSkeleton(&db);
        KtDbDxfInController controller(wide.c_str(), &db);
        es = controller.dxfInStream(false, nullptr, nullptr, false);
    }
    {
        // The recover of the same file: nothing printed, every finding fixed, then audited.
        KtDbDatabase recovered(false, true);
        (void)ktdbAuditDxfFile(&recovered, wide.c_str(), 0, true, true, nullptr);
    }
    KtDbImpObject::setDatabaseServices(former);
    std::remove(path.c_str());
    return es;
}

} // namespace PvDbDxfInFuzz

inline int pvFuzzDxfIn(const std::uint8_t *data, std::size_t size)
{
    (void)PvDbDxfInFuzz::readAll(data, size);
    return 0;
}
