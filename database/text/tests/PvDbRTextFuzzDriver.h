// RTEXT entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of one RTEXT entity of a
// DXF file (the rest follows "0 RTEXT" in the ENTITIES section); bit 0 clear, the DWG fields of
// one RText read by the file filer in the version that bits 1-3 pick. The entity read is
// written back to DXF and DWG and its text is laid out (a file it names is looked for with no
// drawing folder and a host that finds nothing).

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpObject.h"
#include "KtDbRText.h"
#include "KtDbRTextImp.h"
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
#include <string>

namespace PvDbRTextFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 1) & 7];
}

inline void exercise(KtDbDatabase &db, RText *text)
{
    PvDbDxfSinkFiler sink(KtDb::kDwgAC1027);
    (void)text->dxfOutFields(&sink);
    PvFlatMemBuf buf;
    PvDwgFileStreamFiler out;
    (void)out.setDatabase(&db);
    (void)out.setDwgVer(KtDb::kDwgAC1027, KtDb::kMaintenanceReleaseCurrent);
    out.openW(&buf, nullptr);
    (void)text->dwgOutFields(&out);
    out.close();
    auto *imp = static_cast<RTextImp *>(KtDbSystemInternals::getImpObject(text));
    (void)imp->loadString();
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    const std::string bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n0\n"
                              "SECTION\n2\nENTITIES\n0\nRTEXT\n"
                              + std::string(reinterpret_cast<const char *>(data), size)
                              + "\n0\nENDSEC\n0\nEOF\n";
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    bool found = false;
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 0 && rb.resval.rstring && std::wcscmp(rb.resval.rstring, L"RTEXT") == 0) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    filer.haltAtClassBoundries(true);
    RText text;
    (void)text.dxfInFields(&filer);
    exercise(db, &text);
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    PvFlatMemBuf buf;
    if (size)
        buf.writeBytes(data, static_cast<std::uint32_t>(size));
    buf.rewind();
    PvDwgFileStreamFiler filer;
    (void)filer.setDatabase(&db);
    (void)filer.setDwgVer(dwgVersion(form), KtDb::kMaintenanceReleaseCurrent);
    filer.openR(&buf, nullptr);
    RText text;
    try {
        (void)text.dwgInFields(&filer);
    } catch (const PvException &) {
        // A read past the stream's end is thrown; the loader turns it into a status.
    }
    exercise(db, &text);
}

} // namespace PvDbRTextFuzz

inline int pvFuzzDbRText(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    PvDbTestHost host;
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    {
        KtDbDatabase db(false, false);
        if (data[0] & 1)
            PvDbRTextFuzz::readDxf(db, data + 1, size - 1);
        else
            PvDbRTextFuzz::readDwg(db, data[0], data + 1, size - 1);
    }
    (void)ktdbSetHostApplicationServices(formerHost);
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
