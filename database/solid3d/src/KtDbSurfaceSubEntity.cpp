// The records in which the derived surfaces file the curve entities they were made from.

#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbEllipse.h"
#include "KtDbFilerController.h"
#include "KtDbHelix.h"
#include "KtDbHelixImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSpline.h"
#include "KtDbSplineImp.h"
#include "KtDbSurfaceImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "PvDwgSurfaceStream.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvSpaModelerData.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
// A code that entityFromRecord matches before any class lookup, so it works without a class map.
constexpr int kSubEntityHelix = 501;
constexpr int kSubEntityLwPolyline = 77;
// First reservation for a record's memory buffer, not a limit on the record.
constexpr std::size_t kSubEntityBufferStart = 4096;
// The most bytes one DXF 310 group carries. A record of 300 bytes goes out as chunks of 127, 127
// and 46.
constexpr int kSubEntityChunk = 127;
// Polyline values up to and including this size are treated as zero and left out of the record.
constexpr double kSubEntityZero = 1e-10;

// The polyline record's flags.
enum SubEntityPolylineFlags : short {
    // The bit values are stored in the record, so changing one makes existing records unreadable.
    // Except for the last two, which carry their whole meaning in the bit, each says that a field
    // or list follows.
    kSubEntityNormal = 0x1,
    kSubEntityThickness = 0x2,
    kSubEntityConstantWidth = 0x4,
    kSubEntityElevation = 0x8,
    kSubEntityBulges = 0x10,
    kSubEntityWidths = 0x20,
    kSubEntityPlinegen = 0x100,
    kSubEntityClosed = 0x200
};

// The entity kinds kept only by their type code: their modeler data or vertices are not kept.
bool subEntityIsEmptyKind(int type)
{
    // All four record methods ask this, and it must give the same answer on both sides: these
    // kinds are followed by a modeler data block instead of a bit count and bytes.
    return type == 15 || type == 16 || type == 37 || type == 38 || type == 39;
}

bool subEntityIsZero(double value)
{
    return std::fabs(value) <= kSubEntityZero;
}

KtDbDatabase *subEntityDatabaseOf(KtDbFilerController *controller)
{
    return controller ? controller->database() : nullptr;
}

// Writes the flags, the optional values, all the counts and then the lists. A closed polyline of 3
// vertices with bulges and nothing else special has flags 0x210, then the counts 3 and 3, then
// three points and three bulges.
void subEntityWritePolyline(PvDwgSurfaceStream &out, const KtDbPolyline *polyline)
{
    double constantWidth = 0.0;
    // A polyline whose getConstantWidth fails, or whose width is zero, gets no width field; the
    // reader then leaves the width as the new polyline has it.
    const bool hasConstantWidth = polyline->getConstantWidth(constantWidth) == Tavo::eOk
                                  && !subEntityIsZero(constantWidth);
    const KtGeVector3d normal = polyline->normal();
    short flags = 0;
    // A normal equal to the Z axis is the default and is not stored.
    if (!normal.isEqualTo(KtGeVector3d::kZAxis))
        flags |= kSubEntityNormal;
    if (!subEntityIsZero(polyline->thickness()))
        flags |= kSubEntityThickness;
    if (hasConstantWidth)
        flags |= kSubEntityConstantWidth;
    if (!subEntityIsZero(polyline->elevation()))
        flags |= kSubEntityElevation;
    if (polyline->hasBulges())
        flags |= kSubEntityBulges;
    if (polyline->hasWidth())
        flags |= kSubEntityWidths;
    if (polyline->hasPlinegen())
        flags |= kSubEntityPlinegen;
    if (polyline->isClosed())
        flags |= kSubEntityClosed;
    (void)out.writeInt16(flags);
    // The values follow in the order width, elevation, thickness, normal, which is not the order
    // of their bits. subEntityReadPolyline tests them in the same order and has to stay in step.
    if (flags & kSubEntityConstantWidth)
        (void)out.writeDouble(constantWidth);
    if (flags & kSubEntityElevation)
        (void)out.writeDouble(polyline->elevation());
    if (flags & kSubEntityThickness)
        (void)out.writeDouble(polyline->thickness());
    if (flags & kSubEntityNormal)
        (void)out.writeVector3d(normal);
    const unsigned int count = polyline->numVerts();
    (void)out.writeInt32(static_cast<int>(count));
    // The bulge and width counts repeat the vertex count, but the reader takes each as a number of
    // its own, so they must be written whenever their flag is set.
    if (flags & kSubEntityBulges)
        (void)out.writeInt32(static_cast<int>(count));
    if (flags & kSubEntityWidths)
        (void)out.writeInt32(static_cast<int>(count));
    for (unsigned int i = 0; i < count; ++i) {
        KtGePoint2d point;
        (void)polyline->getPointAt(i, point);
        (void)out.writePoint2d(point);
    }
    // The points, the bulges and the width pairs are three separate runs, not one mixed run per
    // vertex.
    if (flags & kSubEntityBulges) {
        for (unsigned int i = 0; i < count; ++i) {
            double bulge = 0.0;
            (void)polyline->getBulgeAt(i, bulge);
            (void)out.writeDouble(bulge);
        }
    }
    if (flags & kSubEntityWidths) {
        for (unsigned int i = 0; i < count; ++i) {
            double start = 0.0;
            double end = 0.0;
            (void)polyline->getWidthsAt(i, start, end);
            (void)out.writeDouble(start);
            (void)out.writeDouble(end);
        }
    }
}

// Each count is bounded by the values left in the record: a damaged count reads nothing.
bool subEntityCountFits(PvDwgSurfaceStream &in, int count, long long perItem)
{
    // Unlike the mesh reader's check, this one sets no status on the stream; the caller just stops
    // reading.
    if (count < 0)
        return false;
    const long long left = KtDbDwgFilerUtil::valuesLeft(&in);
    // A negative number of values left means the bound is not known and lets the count pass. With
    // 7 values left, 4 vertices need 8 and are refused.
    return left < 0 || static_cast<long long>(count) * perItem <= left;
}

// Reads what subEntityWritePolyline writes, in the same order. When a count does not fit, the
// polyline keeps the properties set so far and gets no vertices.
void subEntityReadPolyline(PvDwgSurfaceStream &in, KtDbPolyline *polyline)
{
    short flags = 0;
    (void)in.readInt16(&flags);
    double value = 0.0;
    // A field whose flag is clear takes no space in the record, so it must not be read; a read
    // here would shift all that follows.
    if (flags & kSubEntityConstantWidth) {
        (void)in.readDouble(&value);
        (void)polyline->setConstantWidth(value);
    }
    if (flags & kSubEntityElevation) {
        (void)in.readDouble(&value);
        polyline->setElevation(value);
    }
    if (flags & kSubEntityThickness) {
        (void)in.readDouble(&value);
        (void)polyline->setThickness(value);
    }
    if (flags & kSubEntityNormal) {
        KtGeVector3d normal;
        (void)in.readVector3d(&normal);
        (void)polyline->setNormal(normal);
    }
    // These two are set in both cases, so a clear bit turns the property off and does not leave it
    // as it was.
    polyline->setClosed((flags & kSubEntityClosed) != 0);
    polyline->setPlinegen((flags & kSubEntityPlinegen) != 0);
    int count = 0;
    // Both stay zero when their flag is clear, so the loops further down do not run.
    int bulges = 0;
    int widths = 0;
    (void)in.readInt32(&count);
    if (flags & kSubEntityBulges)
        (void)in.readInt32(&bulges);
    if (flags & kSubEntityWidths)
        (void)in.readInt32(&widths);
    // A vertex is two doubles, a width pair two.
    if (!subEntityCountFits(in, count, 2) || !subEntityCountFits(in, bulges, 1)
        || !subEntityCountFits(in, widths, 2))
        return;
    // The vertices have to be in place before the next two loops, which set bulges and widths by
    // vertex index.
    for (int i = 0; i < count; ++i) {
        KtGePoint2d point;
        (void)in.readPoint2d(&point);
        (void)polyline->addVertexAt(static_cast<unsigned int>(i), point, 0.0, -1.0, -1.0);
    }
    for (int i = 0; i < bulges; ++i) {
        (void)in.readDouble(&value);
        (void)polyline->setBulgeAt(static_cast<unsigned int>(i), value);
    }
    for (int i = 0; i < widths; ++i) {
        double start = 0.0;
        double end = 0.0;
        (void)in.readDouble(&start);
        (void)in.readDouble(&end);
        (void)polyline->setWidthsAt(static_cast<unsigned int>(i), start, end);
    }
}

// Writes the curve's bare definition and none of its entity properties, such as layer or colour.
// When the entity is not of the class its type code names, the switch writes nothing and the
// record is empty.
void subEntityWriteFields(PvDwgSurfaceStream &out, const KtDbEntity *entity, int type)
{
    if (type == kSubEntityHelix) {
        // The cast is not checked: this code must come together with a helix entity.
        auto *imp = static_cast<const KtDbHelixImp *>(KtDbSystemInternals::getImpObject(entity));
        (void)imp->dwgOutFieldsForImpHelix(&out);
        return;
    }
    // The field order within each case is the one subEntityReadFields expects; nothing in the
    // record marks the single fields.
    switch (type) {
    case 17:
        if (const KtDbArc *arc = KtDbArc::cast(entity)) {
            (void)out.writePoint3d(arc->center());
            (void)out.writeDouble(arc->radius());
            (void)out.writeVector3d(arc->normal());
            (void)out.writeDouble(arc->startAngle());
            (void)out.writeDouble(arc->endAngle());
        }
        break;
    case 18:
        if (const KtDbCircle *circle = KtDbCircle::cast(entity)) {
            (void)out.writePoint3d(circle->center());
            (void)out.writeDouble(circle->radius());
            (void)out.writeVector3d(circle->normal());
        }
        break;
    case 19:
        if (const KtDbLine *line = KtDbLine::cast(entity)) {
            (void)out.writePoint3d(line->startPoint());
            (void)out.writePoint3d(line->endPoint());
            (void)out.writeVector3d(line->normal());
        }
        break;
    case 35:
        if (const KtDbEllipse *ellipse = KtDbEllipse::cast(entity)) {
            KtGePoint3d center;
            KtGeVector3d normal;
            KtGeVector3d major;
            double ratio = 1.0;
            double start = 0.0;
            double end = 0.0;
            (void)ellipse->get(center, normal, major, ratio, start, end);
            (void)out.writePoint3d(center);
            (void)out.writeVector3d(normal);
            (void)out.writeVector3d(major);
            (void)out.writeDouble(ratio);
            (void)out.writeDouble(start);
            (void)out.writeDouble(end);
        }
        break;
    case 36:
        // The cast serves as a type test; the data is written by the spline's implementation.
        if (KtDbSpline::cast(entity)) {
            auto *imp =
                    static_cast<const KtDbSplineImp *>(KtDbSystemInternals::getImpObject(entity));
            (void)imp->dwgOutFieldsForImpSpline(&out);
        }
        break;
    case kSubEntityLwPolyline:
        if (const KtDbPolyline *polyline = KtDbPolyline::cast(entity))
            subEntityWritePolyline(out, polyline);
        break;
    // Other types get an empty record, so on reading an entity of that class comes back with its
    // defaults.
    default:
        break;
    }
}

// The counterpart of subEntityWriteFields. It fills an entity already made for the type, so values
// that the record does not hold stay as the constructor left them.
void subEntityReadFields(PvDwgSurfaceStream &in, KtDbEntity *entity, int type)
{
    if (type == kSubEntityHelix) {
        auto *imp = static_cast<KtDbHelixImp *>(KtDbSystemInternals::getImpObject(entity));
        (void)imp->dwgInFieldsForImpHelix(&in);
        return;
    }
    KtGePoint3d point;
    KtGePoint3d other;
    KtGeVector3d normal;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    switch (type) {
    case 17:
        // Each value is set as soon as it is read, so if the stream throws halfway the arc keeps
        // the values before that point.
        if (KtDbArc *arc = KtDbArc::cast(entity)) {
            (void)in.readPoint3d(&point);
            (void)arc->setCenter(point);
            (void)in.readDouble(&radius);
            (void)arc->setRadius(radius);
            (void)in.readVector3d(&normal);
            (void)arc->setNormal(normal);
            (void)in.readDouble(&start);
            (void)arc->setStartAngle(start);
            (void)in.readDouble(&end);
            (void)arc->setEndAngle(end);
        }
        break;
    case 18:
        if (KtDbCircle *circle = KtDbCircle::cast(entity)) {
            (void)in.readPoint3d(&point);
            (void)circle->setCenter(point);
            (void)in.readDouble(&radius);
            (void)circle->setRadius(radius);
            (void)in.readVector3d(&normal);
            (void)circle->setNormal(normal);
        }
        break;
    case 19:
        if (KtDbLine *line = KtDbLine::cast(entity)) {
            (void)in.readPoint3d(&point);
            (void)line->setStartPoint(point);
            (void)in.readPoint3d(&other);
            (void)line->setEndPoint(other);
            (void)in.readVector3d(&normal);
            (void)line->setNormal(normal);
        }
        break;
    case 35:
        // The ellipse is different: all six values are read first and set together, so an
        // exception in between leaves it as it was made.
        if (KtDbEllipse *ellipse = KtDbEllipse::cast(entity)) {
            KtGeVector3d major;
            double ratio = 1.0;
            (void)in.readPoint3d(&point);
            (void)in.readVector3d(&normal);
            (void)in.readVector3d(&major);
            (void)in.readDouble(&ratio);
            (void)in.readDouble(&start);
            (void)in.readDouble(&end);
            (void)ellipse->set(point, normal, major, ratio, start, end);
        }
        break;
    case 36:
        if (KtDbSpline::cast(entity)) {
            auto *imp = static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(entity));
            (void)imp->dwgInFieldsForImpSpline(&in);
        }
        break;
    case kSubEntityLwPolyline:
        if (KtDbPolyline *polyline = KtDbPolyline::cast(entity))
            subEntityReadPolyline(in, polyline);
        break;
    default:
        break;
    }
}

} // namespace

// Finds the code in steps: helix, the table of fixed classes, the class a placeholder stands for,
// then the database's class dictionary. A null entity gives 0.
int KtDbSurfaceImp::getDwgTypeByEntity(const KtDbEntity *entity, KtDb::KtDbDwgVersion version,
                                       KtDb::MaintenanceReleaseVersion, KtDbDatabase *database)
{
    if (!entity)
        return 0;
    // Asked before the table and the dictionary, so a helix gets this fixed code and not a number
    // that depends on the drawing.
    if (KtDbHelix::cast(entity))
        return kSubEntityHelix;
    // The exact class is compared, so an entity of a derived class does not take the number of its
    // base.
    const KtRxClass *cls = entity->isA();
    std::size_t count = 0;
    const KtDbPredefinedClass *fixed = ktdbPredefinedClasses(count);
    // Stopping at the first number of 200 or more relies on the table listing the entries below
    // 200 first.
    for (std::size_t i = 0; i < count; ++i) {
        // Placeholders report the class they stand for, not their own fixed number.
        if (fixed[i].number >= 200)
            break;
        if (fixed[i].desc() == cls)
            return fixed[i].number;
    }
    if (const KtDbUndeadEntity *undead = KtDbUndeadEntity::cast(entity))
        return undead->classId4DwgOut(version);
    // Class numbers outside the fixed table belong to one drawing, which is why the caller has to
    // pass the database being filed.
    KtDbImpDatabase *imp = KtDbImpDatabase::of(database);
    KtDbClassDictionary *classes = imp ? imp->classDictionary() : nullptr;
    return classes ? classes->getClassIdByRxClass(cls) : 0;
}

// Writes the fields into a memory buffer first, because the record's length is filed ahead of its
// bytes and is not known until they are written. The DWG and the DXF writer both use the result,
// so the two formats carry the same bytes.
std::vector<unsigned char> KtDbSurfaceImp::entityRecord(const KtDbEntity *entity, int type,
                                                        KtDb::KtDbDwgVersion version)
{
    PvFlatMemBuf buffer;
    (void)buffer.reserve(kSubEntityBufferStart);
    PvDwgSurfaceStream out;
    out.setVersion(version);
    out.openW(&buffer);
    subEntityWriteFields(out, entity, type);
    // The length is taken in bits before the stream is closed, as fields need not end on a byte.
    // It is rounded up to whole bytes: 13 bits take (13 + 7) / 8 = 2.
    const long long bits = out.tellBit();
    out.close();
    std::vector<unsigned char> bytes(static_cast<std::size_t>((bits + 7) / 8));
    // Keeps the copy within both the vector and the buffer. Should the buffer hold fewer bytes,
    // the rest stay zero from the vector's construction.
    const std::size_t have = std::min<std::size_t>(bytes.size(), buffer.length());
    if (have)
        std::memcpy(bytes.data(), buffer.buffer(), have);
    return bytes;
}

// Makes an entity for the code and fills it from the bytes. The caller owns the result, which is
// null when the code leads to no class or to one that is not an entity.
KtDbEntity *KtDbSurfaceImp::entityFromRecord(int type, const unsigned char *bytes,
                                             std::size_t count, KtDb::KtDbDwgVersion version,
                                             KtDbFilerController *classMap)
{
    KtRxClass *cls = nullptr;
    if (type == kSubEntityHelix) {
        cls = KtDbHelix::desc();
    } else if (type > 0 && type <= 0xFFFF) {
        if (classMap) {
            // The controller knows the classes of the file being read, so it is asked for the
            // whole range. Without one, just the codes below 500 can be resolved, through the
            // fixed map.
            cls = classMap->getObjectClass(static_cast<unsigned short>(type));
        } else if (type < 500) {
            KtDbClassDictionary *fixed = nullptr;
            try {
                fixed = KtDbDwgClassMap::ktdbDwgClassMap();
            } catch (...) {
                // A map that cannot be had is treated like a code without a class: the result is
                // null and no exception goes out.
                fixed = nullptr;
            }
            cls = fixed ? fixed->getRxClassAtClassId(static_cast<unsigned short>(type)) : nullptr;
        }
    }
    KtRxObject *made = cls ? cls->create() : nullptr;
    KtDbEntity *entity = made ? KtDbEntity::cast(made) : nullptr;
    if (!entity) {
        // The class may have made an object that is no entity; it is freed here since nobody else
        // knows of it. When nothing was made, deleting null does nothing.
        delete made;
        return nullptr;
    }
    PvFlatMemBuf buffer;
    // An empty record may come with a null pointer, so the write is skipped for it.
    if (count)
        buffer.writeBytes(bytes, static_cast<std::uint32_t>(count));
    // Writing has moved the buffer's position to its end; the stream has to start at the first
    // byte.
    buffer.rewind();
    PvDwgSurfaceStream in;
    // The version must be the one the record was written for, as both sides hand it to the stream
    // that lays out the fields.
    in.setVersion(version);
    in.openR(&buffer);
    try {
        subEntityReadFields(in, entity, type);
    } catch (...) {
        // A damaged record leaves the entity as far as it was read.
    }
    return entity;
}

Tavo::ErrorStatus KtDbSurfaceImp::writeSubEntity(KtDbDwgFiler *filer, const KtDbEntity *entity)
{
    // A missing entity is the single value 0 with nothing after it, and the reader stops at that
    // 0.
    if (!entity)
        return filer->writeInt32(0);
    // Start values for the call below, which asks the filer for the version being written.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    const int type =
            getDwgTypeByEntity(entity, version, release, subEntityDatabaseOf(filer->controller()));
    (void)filer->writeInt32(type);
    if (subEntityIsEmptyKind(type))
        return SpaOnlyWriteAcisData(filer, nullptr, false);
    // The length goes out in bits but is always a multiple of 8, because entityRecord has rounded
    // up: a 13-bit record is filed as 16.
    const std::vector<unsigned char> bytes = entityRecord(entity, type, version);
    (void)filer->writeInt32(static_cast<int>(bytes.size() * 8));
    if (!bytes.empty())
        (void)filer->writeBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return filer->filerStatus();
}

// eOk does not promise an entity: it stays null for code 0, for the kinds kept by code alone and
// for a code without a class. The caller owns an entity that does come back.
Tavo::ErrorStatus KtDbSurfaceImp::readSubEntity(KtDbDwgFiler *filer, KtDbEntity *&entity)
{
    entity = nullptr;
    int type = 0;
    (void)filer->readInt32(&type);
    // Tested before type is used, so a failed read is not mistaken for code 0.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (type == 0)
        return Tavo::eOk;
    // The modeler data is read to bring the filer to the end of the record; no entity is made from
    // it.
    if (subEntityIsEmptyKind(type))
        return SpaOnlyReadAcisData(filer);
    int bits = 0;
    (void)filer->readInt32(&bits);
    // A byte takes at least one value of the outer filer: a count beyond what is left is damage.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // The bound is checked before the vector is made, so a damaged length cannot ask for a huge
    // block. With 9 values left, 80 bits need 10 bytes and are refused.
    if (bits < 0 || (left >= 0 && bits / 8 > left)) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    // The writer files whole bytes, so the division loses nothing of its records.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(bits / 8));
    if (!bytes.empty())
        (void)filer->readBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
    // No entity is made from bytes that did not arrive in full.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    entity = entityFromRecord(type, bytes.data(), bytes.size(), version, filer->controller());
    return Tavo::eOk;
}

// Same record as in DWG, laid out in groups: the type under the caller's code, the bit count under
// 90 and the bytes in 310 chunks.
Tavo::ErrorStatus KtDbSurfaceImp::writeSubEntity(KtDbDxfFiler *filer, int groupCode,
                                                 const KtDbEntity *entity)
{
    const short code = static_cast<short>(groupCode);
    if (!entity)
        return filer->writeInt32(code, 0);
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    // The filer's own database comes first and the controller's is the fallback. It may still be
    // null, in which case getDwgTypeByEntity has no database to look for a class dictionary in.
    KtDbDatabase *database = filer->database();
    if (!database)
        database = subEntityDatabaseOf(filer->controller());
    const int type = getDwgTypeByEntity(entity, version, release, database);
    (void)filer->writeInt32(code, type);
    if (subEntityIsEmptyKind(type))
        return SpaOnlyWriteAcisData(filer, nullptr);
    const std::vector<unsigned char> bytes = entityRecord(entity, type, version);
    (void)filer->writeInt32(90, static_cast<int>(bytes.size() * 8));
    for (std::size_t at = 0; at < bytes.size(); at += kSubEntityChunk) {
        hqs_binary chunk{};
        // The last chunk takes what remains, and an empty record writes no 310 group at all.
        chunk.clen = static_cast<short>(std::min<std::size_t>(kSubEntityChunk, bytes.size() - at));
        // The chunk points into bytes and owns nothing, so the vector has to outlive the call. The
        // const_cast is needed because the structure's pointer is not const.
        chunk.buf = reinterpret_cast<char *>(const_cast<unsigned char *>(bytes.data() + at));
        // Stops at the first failed chunk; the status returned below is the filer's.
        if (filer->writeBChunk(310, chunk) != Tavo::eOk)
            break;
    }
    return filer->filerStatus();
}

// The type code comes as an argument because the group it stands in varies with the caller, who
// has already read it. What is left here starts at the 90 group.
Tavo::ErrorStatus KtDbSurfaceImp::readSubEntity(KtDbDxfFiler *filer, KtDbEntity *&entity,
                                                int typeCode)
{
    entity = nullptr;
    if (typeCode == 0)
        return Tavo::eOk;
    if (subEntityIsEmptyKind(typeCode))
        return SpaOnlyReadAcisData(filer);
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return Tavo::eBadDxfSequence;
    // The group has to be there, but its value is not used: the 310 chunks themselves give the
    // length.
    if (rb.restype != 90) {
        // The group is not this record's: whoever reads on takes it.
        (void)filer->pushBackItem();
        return Tavo::eBadDxfSequence;
    }
    std::vector<unsigned char> bytes;
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // The first other group ends the record and goes back, so the caller's loop sees it next.
        // Running out of groups ends the record as well and is no error.
        if (rb.restype != 310) {
            (void)filer->pushBackItem();
            break;
        }
        // Chunks are joined in the order they come, and one without data adds nothing.
        if (rb.resval.rbinary.clen > 0 && rb.resval.rbinary.buf)
            bytes.insert(bytes.end(), rb.resval.rbinary.buf,
                         rb.resval.rbinary.buf + rb.resval.rbinary.clen);
    }
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    // As in the DWG reader, the entity can be null here while the status is eOk.
    entity = entityFromRecord(typeCode, bytes.data(), bytes.size(), version, filer->controller());
    return Tavo::eOk;
}
