#pragma once

// Fuzz driver of extended data: the first byte picks the reader, the rest is its input.
//   0: the DWG form of an object's extended data (a first length, then the blocks), read by a
//      file or a copy filer of a pre-2007 or later version, then converted and written back;
//   1: DXF text whose 1001 groups are read as extended data through the input filer;
//   2: a buffer of packed items in either form, read as resbufs, written back and out to DXF.

#include "KtDbDatabase.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRegAppTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbXData.h"
#include "KtDbXDataIterator.h"
#include "KtDbXDataIteratorImp.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>

namespace PvDbXDataFuzz {

using Services = PvDbFuzzServices;

class MemoryFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    MemoryFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type), m_version(version) {}

    int filerType() const override { return m_type; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

private:
    int m_type;
    KtDb::KtDbDwgVersion m_version;
};

// A DXF filer that takes every group written.
class Sink : public PvDbDxfFilerStub
{
public:
    Tavo::ErrorStatus writeString(short, const wchar_t *) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeString(short, const KtString &) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeBChunk(short, const hqs_binary &) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeKtDbHandle(short, const KtDbHandle &) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt32(short, int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt16(short, short) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeDouble(short, double, int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writePoint3d(short, const KtGePoint3d &, int) override { return Tavo::eOk; }
};

inline void startRuntime()
{
    pvDbFuzzStartRuntime();
}

// A registered-application table in db, so that unknown applications can be registered.
inline void placeRegAppTable(KtDbDatabase &db)
{
    auto *table = new KtDbRegAppTable;
    KtDbObjectId id;
    if (db.addKtDbObject(id, table) != Tavo::eOk) {
        delete table;
        return;
    }
    (void)table->close();
    KtDbSystemInternals::getImpDatabase(&db)->headerVar()._setregAppTable(id);
    (void)db.newRegApp(L"ACAD");
}

// Every item of every block as a resbuf, then the block converted and written both ways.
inline void exercise(KtDbXData &xdata, KtDbDatabase *db)
{
    int offset = 0;
    KtDbXData::Item item;
    while (xdata.nextItem(offset, item)) {
        KtDbXDataIterator *items = item.getReadIterator(false);
        while (items && !items->atEndOfApp()) {
            resbuf *rb = items->readItem(db);
            if (!rb)
                break;
            (void)ktutRelRb(rb);
        }
        delete items;
    }
    Sink sink;
    (void)xdata.dxfOut(&sink);
    MemoryFiler out(KtDb::kCopyFiler, xdata.isInR15Format() ? KtDb::kDwgAC1024 : KtDb::kDwgAC1018);
    (void)xdata.dwgOut(&out, db);
}

inline void fuzzDwg(const uint8_t *data, size_t size, KtDbDatabase &db)
{
    if (size < 1)
        return;
    // Only a file filer reads ids as handles: copy and undo filers carry addresses of this
    // process, which outside bytes must never supply.
    const KtDb::KtDbDwgVersion version = (data[0] & 2) ? KtDb::kDwgAC1024 : KtDb::kDwgAC1018;
    MemoryFiler filer(KtDb::kFileFiler, version);
    if (size > 1)
        (void)filer.writeBytes(data + 1, static_cast<unsigned>(size - 1));
    (void)filer.buffer().setPosition(0);
    short first = 0;
    if (filer.readInt16(&first) != Tavo::eOk || first == 0)
        return;
    KtDbXData xdata;
    (void)xdata.dwgIn(&filer, &db, first);
    exercise(xdata, &db);
}

inline void fuzzDxf(const uint8_t *data, size_t size, KtDbDatabase &db)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    // Bounded by the data: every pass reads at least one group or stops.
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 1001)
            continue;
        if (filer.pushBackItem() != Tavo::eOk)
            break;
        KtDbXData xdata;
        (void)xdata.dxfIn(&filer);
        exercise(xdata, &db);
        if (filer.filerStatus() != Tavo::eOk)
            break;
    }
}

inline void fuzzItems(const uint8_t *data, size_t size, KtDbDatabase &db)
{
    if (size < 1)
        return;
    const bool preR21 = (data[0] & 1) != 0;
    KtArray<unsigned char> bytes;
    for (size_t i = 1; i < size; ++i)
        bytes.append(data[i]);
    KtArray<unsigned char> copy;
    KtDbXDataIterator reader(preR21);
    reader.init(&bytes, 0, KtDbXDataIteratorImp::kNoEnd);
    KtDbXDataIterator writer(!preR21);
    writer.init(&copy, 0, KtDbXDataIteratorImp::kNoEnd);
    Sink sink;
    while (!reader.atEndOfApp()) {
        const unsigned at = reader.position();
        resbuf *rb = reader.readItem((data[0] & 2) ? &db : nullptr);
        if (!rb)
            break;
        (void)writer.writeItem(rb, nullptr);
        (void)ktutRelRb(rb);
        if (reader.position() <= at)
            break;
    }
    writer.start();
    while (!writer.atEndOfApp() && writer.dxfOutItem(&sink)) {
    }
}

} // namespace PvDbXDataFuzz

inline int pvFuzzDbXData(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    PvDbXDataFuzz::startRuntime();
    PvDbXDataFuzz::Services services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, true);
        PvDbXDataFuzz::placeRegAppTable(db);
        switch (data[0] % 3) {
        case 0:
            PvDbXDataFuzz::fuzzDwg(data + 1, size - 1, db);
            break;
        case 1:
            PvDbXDataFuzz::fuzzDxf(data + 1, size - 1, db);
            break;
        default:
            PvDbXDataFuzz::fuzzItems(data + 1, size - 1, db);
            break;
        }
    }
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
