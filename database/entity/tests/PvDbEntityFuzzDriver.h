#pragma once

// Fuzz driver of entity input. The first byte picks the form of the rest: bit 0 set, a DXF file
// (text or binary) whose objects are each read through the input filer (R12 files in their own
// form) by the entity of their name (LINE, CIRCLE, ARC, ELLIPSE, SPLINE, RAY, XLINE, POINT, TRACE,
// SOLID, TEXT, SEQEND, BLOCK, ENDBLK, BLOCK_RECORD, VERTEX, INSERT, LWPOLYLINE, POLYLINE, LEADER,
// DIMENSION (of the kind its group 70 says), ARC_DIMENSION, LARGE_RADIAL_DIMENSION; MLINESTYLE by
// a multiline style,
// BREAKDATA and BREAKPOINTREF by their objects), every other object by a plain entity; bit 0
// clear, the DWG fields of one object read by the file filer in the version that bits 1-3 pick,
// the kind picked by bits 4-7 (bit 4 set: spline, line, circle, arc, ellipse, ray, construction
// line, point by bits 5-7; bit 4 clear and bit 7 clear: plain entity, trace, 2D solid, multiline
// style by bits 5-6; bit 4 clear and bit 7 set: single-line text, leader, dimension, break data
// by bits 5-6, the dimension's kind by the next byte, which the fields then follow). Every object
// read is audited, listed (entities, into a host that drops the text), written back to DXF (both
// forms) and DWG, and closed.

#include "KtDb2LineAngularDimension.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArc.h"
#include "KtDbArcDimension.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbBreakData.h"
#include "KtDbBreakPointRef.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLeader.h"
#include "KtDbLine.h"
#include "KtDbMlineStyle.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbRadialDimension.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtDbRay.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTrace.h"
#include "KtDbXline.h"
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

namespace PvDbEntityFuzz {

using Services = PvDbFuzzServices;

// DXF entities read from one input at most.
constexpr int kMaxEntities = 64;

inline void startRuntime()
{
    pvDbFuzzStartRuntime();
}

/// A concrete entity: the base class is abstract only by its missing factory.
class Entity : public KtDbEntity
{};

using Sink = PvDbDxfSinkFiler;

// An audit that shows nothing.
class SilentAudit : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    void printError(const wchar_t *, const wchar_t *, const wchar_t *, const wchar_t *) override {}
};

// A host that takes the LIST text and drops it.
class ListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *, int) override { return Tavo::eOk; }
};

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 1) & 7];
}

template <class T> KtDbObject *make()
{
    return new T;
}

// The dimension of a kind number: that of the low bits of a DIMENSION record's group 70, 7 the
// arc length and 8 the jogged radius kind; any other a rotated one.
inline KtDbObject *newDimension(int kind)
{
    static KtDbObject *(*const kinds[])() = {
            make<KtDbRotatedDimension>,      make<KtDbAlignedDimension>,
            make<KtDb2LineAngularDimension>, make<KtDbDiametricDimension>,
            make<KtDbRadialDimension>,       make<KtDb3PointAngularDimension>,
            make<KtDbOrdinateDimension>,     make<KtDbArcDimension>,
            make<KtDbRadialDimensionLarge>};
    const int count = static_cast<int>(sizeof(kinds) / sizeof(kinds[0]));
    return kinds[kind >= 0 && kind < count ? kind : 0]();
}

// The dimension that reads a DIMENSION record: its kind from the low bits of group 70, read
// ahead.
inline KtDbObject *newDimensionForDxf(KtDbDxfInFiler &filer)
{
    resbuf rb{};
    const int kind = filer.parseStreamToResbuf(70, rb) ? rb.resval.rint & 0xF : 0;
    return newDimension(kind <= 6 ? kind : 0);
}

// The object that reads a DXF object of that name.
inline KtDbObject *newForDxf(const wchar_t *name, KtDbDxfInFiler &filer)
{
    if (std::wcscmp(name, L"DIMENSION") == 0)
        return newDimensionForDxf(filer);
    if (std::wcscmp(name, L"ARC_DIMENSION") == 0)
        return newDimension(7);
    if (std::wcscmp(name, L"LARGE_RADIAL_DIMENSION") == 0)
        return newDimension(8);

    static const struct
    {
        const wchar_t *name;
        KtDbObject *(*make)();
    } kinds[] = {{L"LINE", make<KtDbLine>},
                 {L"CIRCLE", make<KtDbCircle>},
                 {L"ARC", make<KtDbArc>},
                 {L"ELLIPSE", make<KtDbEllipse>},
                 {L"SPLINE", make<KtDbSpline>},
                 {L"RAY", make<KtDbRay>},
                 {L"XLINE", make<KtDbXline>},
                 {L"POINT", make<KtDbPoint>},
                 {L"POLYLINE", make<KtDb2dPolyline>},
                 {L"TRACE", make<KtDbTrace>},
                 {L"SOLID", make<KtDbSolid>},
                 {L"TEXT", make<KtDbText>},
                 {L"MLINESTYLE", make<KtDbMlineStyle>},
                 {L"SEQEND", make<KtDbSequenceEnd>},
                 {L"BLOCK", make<KtDbBlockBegin>},
                 {L"ENDBLK", make<KtDbBlockEnd>},
                 {L"BLOCK_RECORD", make<KtDbBlockTableRecord>},
                 {L"VERTEX", make<KtDb2dVertex>},
                 {L"INSERT", make<KtDbBlockReference>},
                 {L"LWPOLYLINE", make<KtDbPolyline>},
                 {L"LEADER", make<KtDbLeader>},
                 {L"BREAKDATA", make<KtDbBreakData>},
                 {L"BREAKPOINTREF", make<KtDbBreakPointRef>}};

    for (const auto &kind : kinds) {
        if (std::wcscmp(name, kind.name) == 0)
            return kind.make();
    }
    return new Entity;
}

// The object that reads the DWG fields of a form byte; a dimension takes its kind from the
// first byte of data, which is then passed over.
inline KtDbObject *newForDwg(std::uint8_t form, const std::uint8_t *&data, std::size_t &size)
{
    static KtDbObject *(*const curves[])() = {make<KtDbSpline>, make<KtDbLine>,    make<KtDbCircle>,
                                              make<KtDbArc>,    make<KtDbEllipse>, make<KtDbRay>,
                                              make<KtDbXline>,  make<KtDbPoint>};
    static KtDbObject *(*const others[])() = {make<Entity>, make<KtDbTrace>, make<KtDbSolid>,
                                              make<KtDbMlineStyle>};
    static KtDbObject *(*const annotations[])() = {make<KtDbText>, make<KtDbLeader>,
                                                   make<KtDbAlignedDimension>, make<KtDbBreakData>};
    if ((form & 0x90) == 0x80) {
        const int annotation = (form >> 5) & 3;
        if (annotation == 2 && size > 0) {
            const int kind = data[0] % 9;
            ++data;
            --size;
            return newDimension(kind);
        }
        return annotations[annotation]();
    }
    return (form & 0x10) ? curves[(form >> 5) & 7]() : others[(form >> 5) & 3]();
}

// The object (open for write, in db) is audited, listed, written back and closed.
inline void exercise(KtDbDatabase &db, KtDbObject *entity)
{
    SilentAudit audit;
    audit.setFixErrors(true);
    (void)entity->audit(&audit);
    if (KtDbEntity *drawable = KtDbEntity::cast(entity))
        drawable->list();

    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(entity);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1009, KtDb::kDwgAC1027}) {
        Sink sink(version);
        (void)imp->dxfOut(&sink, true, nullptr);
    }
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(&db);
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        (void)entity->dwgOutFields(&out);
        out.close();
    }
    (void)entity->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    KtDbObject *entity = newForDwg(form, data, size);
    if (db.addKtDbObject(entity) != Tavo::eOk) {
        delete entity;
        return;
    }
    PvFlatMemBuf buf;
    if (size)
        buf.writeBytes(data, static_cast<std::uint32_t>(size));
    buf.rewind();
    // Only the file filer reads references as handles; the copy form holds addresses.
    PvDwgFileStreamFiler filer;
    (void)filer.setDatabase(&db);
    (void)filer.setDwgVer(dwgVersion(form), KtDb::kMaintenanceReleaseCurrent);
    filer.openR(&buf, nullptr);
    try {
        (void)entity->dwgInFields(&filer);
    } catch (const PvException &) {
        // A read past the stream's end is thrown; the loader turns it into a status.
    }
    exercise(db, entity);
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
        if (std::wcscmp(rb.resval.rstring, L"SECTION") == 0
            || std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)
            continue;
        ++entities;
        KtDbObject *entity = newForDxf(rb.resval.rstring, filer);
        if (db.addKtDbObject(entity) != Tavo::eOk) {
            delete entity;
            break;
        }
        (void)entity->dxfIn(&filer);
        exercise(db, entity);
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

} // namespace PvDbEntityFuzz

inline int pvFuzzDbEntity(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    PvDbEntityFuzz::startRuntime();
    PvDbEntityFuzz::Services services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    PvDbEntityFuzz::ListHost host;
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    {
        KtDbDatabase db(false, false);
        if (data[0] & 1)
            PvDbEntityFuzz::readDxf(db, data + 1, size - 1);
        else
            PvDbEntityFuzz::readDwg(db, data[0], data + 1, size - 1);
    }
    (void)ktdbSetHostApplicationServices(formerHost);
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
