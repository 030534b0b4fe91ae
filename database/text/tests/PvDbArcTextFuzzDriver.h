// ARCALIGNEDTEXT entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, a DXF file (text or binary) whose
// ARCALIGNEDTEXT entities are each read through the input filer; bit 0 clear, the DWG fields of
// one arc-aligned text read by the file filer in the version bits 1-3 pick. Every text read is
// listed (into a host that drops the text), written back to DXF of two versions and to DWG of
// three, and closed.

#include "KtDbArcAlignedText.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpObject.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbTestHost.h"
#include "PvDwgFileStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbArcTextFuzz {

// Entities read from one input at most.
constexpr int kMaxEntities = 64;

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 1) & 7];
}

// A host that takes the LIST text and drops it.
class ListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *, int) override { return Tavo::eOk; }
};

// The text (open for write, in db) is listed, written back and closed.
inline void exercise(KtDbDatabase &db, KtDbArcAlignedText *text)
{
    text->list();
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(text);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        PvDbDxfSinkFiler sink(version);
        (void)imp->dxfOut(&sink, true, nullptr);
    }
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(&db);
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        (void)text->dwgOutFields(&out);
        out.close();
    }
    (void)text->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    auto *text = new KtDbArcAlignedText;
    if (db.addKtDbObject(text) != Tavo::eOk) {
        delete text;
        return;
    }
    PvFlatMemBuf buf;
    if (size)
        buf.writeBytes(data, static_cast<std::uint32_t>(size));
    buf.rewind();
    PvDwgFileStreamFiler filer;
    (void)filer.setDatabase(&db);
    (void)filer.setDwgVer(dwgVersion(form), KtDb::kMaintenanceReleaseCurrent);
    filer.openR(&buf, nullptr);
    try {
        (void)text->dwgInFields(&filer);
    } catch (const PvException &) {
        // A read past the stream's end is thrown; the loader turns it into a status.
    }
    exercise(db, text);
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    int entities = 0;
    // Bounded by the data: every pass reads at least one group or stops.
    while (entities < kMaxEntities && filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
            break;
        if (std::wcscmp(rb.resval.rstring, L"ARCALIGNEDTEXT") != 0)
            continue;
        ++entities;
        auto *text = new KtDbArcAlignedText;
        if (db.addKtDbObject(text) != Tavo::eOk) {
            delete text;
            break;
        }
        (void)text->dxfIn(&filer);
        exercise(db, text);
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

} // namespace PvDbArcTextFuzz

inline int pvFuzzDbArcText(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    PvDbArcTextFuzz::ListHost host;
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    {
        KtDbDatabase db(false, false);
        if (data[0] & 1)
            PvDbArcTextFuzz::readDxf(db, data + 1, size - 1);
        else
            PvDbArcTextFuzz::readDwg(db, data[0], data + 1, size - 1);
    }
    (void)ktdbSetHostApplicationServices(formerHost);
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
