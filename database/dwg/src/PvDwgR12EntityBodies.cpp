// The type-specific fields of the entity records of R12 and older files, and the entities they
// become: R12 inserts, polylines, vertices and dimensions turn into the modern classes here.
#include "KtDb2LineAngularDimension.h"
#include "KtDb2LineAngularDimensionImp.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArc.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbCircleImp.h"
#include "KtDbComplexEntBaseImp.h"
#include "KtDbDatabase.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"
#include "KtDbExtents.h"
#include "KtDbFace.h"
#include "KtDbFaceRecord.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpText.h"
#include "KtDbLine.h"
#include "KtDbMInsertBlock.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPoint.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbRadialDimension.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSequenceEnd.h"
#include "KtDbShape.h"
#include "KtDbSolid.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTrace.h"
#include "KtDbTraceImp.h"
#include "KtDbVXTableRecord.h"
#include "KtDbVertexImp.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtGeScale3d.h"
#include "PvDbR12ObjectUtil.h"
#include "PvDwgR12Loader.h"
#include "PvException.h"
#include "PvR12DwgFiler.h"
#include "PvR12FieldReader.h"

namespace {

using R12CurveChain = KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>;
using R12EntityChain = KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity>;

// A temporary reader wraps the filer for each value, so the order in which a loader makes these
// calls is the order of the fields in the record. Moving one call, or skipping it when its flag is
// set, shifts every later field of the same record.
double r12BodyDouble(PvR12DwgFiler *filer)
{
    return PvR12FieldReader{filer}.real();
}

short r12BodyInt16(PvR12DwgFiler *filer)
{
    return PvR12FieldReader{filer}.i16();
}

unsigned char r12BodyUInt8(PvR12DwgFiler *filer)
{
    return PvR12FieldReader{filer}.u8();
}

KtGeVector3d r12BodyVector(PvR12DwgFiler *filer)
{
    return PvR12FieldReader{filer}.vec3();
}

// A vector of length 1e-12 or less has no usable direction and becomes the Z axis. So (0, 0, 5)
// gives (0, 0, 1), while (0, 0, 0) gives the Z axis instead of being divided by its zero length.
KtGeVector3d r12BodyUnit(const KtGeVector3d &normal)
{
    return normal.length() > 1e-12 ? normal.normal() : KtGeVector3d::kZAxis;
}

// The polyline flags word and curve type of a complex entity, whatever its chain's base.
void r12BodyTakeChainFields(KtDbEntity *target, std::uint16_t flags, std::int16_t curveType)
{
    // The implementation pointer is untyped as to its chain, so the class of target decides the
    // cast. The 2D polyline, 3D polyline and polygon mesh sit on the curve chain and the polyface
    // mesh on the entity chain; the wrong cast would write through a foreign layout. A target of
    // some other class is left as it is.
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(target);
    if (KtDb2dPolyline::cast(target) || KtDb3dPolyline::cast(target)
        || KtDbPolygonMesh::cast(target)) {
        static_cast<R12CurveChain *>(imp)->setPolylineFlags(flags);
        static_cast<R12CurveChain *>(imp)->setCurveType(curveType);
    } else if (KtDbPolyFaceMesh::cast(target)) {
        static_cast<R12EntityChain *>(imp)->setPolylineFlags(flags);
        static_cast<R12EntityChain *>(imp)->setCurveType(curveType);
    }
}

// The insertion point (x and y, the elevation as z) and height that open the record of a text,
// an attribute definition and an attribute; the height goes to text.
KtGePoint3d r12BodyTextStart(PvR12DwgFiler *filer, KtDbText *text, double elevation)
{
    // The z is not in this part of the record. It comes from the elevation, which the callers take
    // from the context after loadEntity.
    KtGePoint3d position(0, 0, elevation);
    position.x = r12BodyDouble(filer);
    position.y = r12BodyDouble(filer);
    (void)text->setHeight(r12BodyDouble(filer));
    return position;
}

// The attribute flags byte: invisible to shown, constant, verifiable and preset to the rest (the
// definition itself, or the implementation of an attribute, which alone sets the latter three).
template <class Shown, class Rest>
void r12BodyTakeAttributeFlags(unsigned char attributeFlags, Shown *shown, Rest *rest)
{
    (void)shown->setInvisible((attributeFlags & 0x01) != 0);
    (void)rest->setConstant((attributeFlags & 0x02) != 0);
    (void)rest->setVerifiable((attributeFlags & 0x04) != 0);
    (void)rest->setPreset((attributeFlags & 0x08) != 0);
}

// The centre (x and y, the elevation as z) and the radius, 0 for a negative one, that open the
// record of a circle and an arc; the thickness goes to the curve before the radius.
template <class Curve>
KtGePoint3d r12BodyCircleStart(PvR12DwgFiler *filer, Curve *curve, double elevation,
                               double thickness)
{
    // The thickness is not a field of this part of the record. What is read here is x, y and
    // radius, in that order; an arc has its angles next, which is why the optional normal waits
    // for r12BodyCircleEnd.
    KtGePoint3d center(0, 0, elevation);
    center.x = r12BodyDouble(filer);
    center.y = r12BodyDouble(filer);
    (void)curve->setThickness(thickness);
    const double radius = r12BodyDouble(filer);
    (void)curve->setRadius(radius < 0.0 ? 0.0 : radius);
    return center;
}

// The optional normal and the centre, given in the object's coordinates, that close the record
// of a circle and an arc.
template <class Curve>
void r12BodyCircleEnd(PvR12DwgFiler *filer, Curve *curve, const KtGePoint3d &center, bool hasNormal)
{
    // The normal has to be in place before the centre is converted, because object coordinates are
    // defined by the normal. Without one the curve keeps the normal it was made with.
    if (hasNormal)
        (void)curve->setNormal(r12BodyUnit(r12BodyVector(filer)));
    auto *imp = static_cast<KtDbCircleImp *>(KtDbSystemInternals::getImpObject(curve));
    (void)imp->setOcsCenter(center);
    imp->toWcsCenter();
}

// The corners, normal and thickness of a trace or a solid, which share their implementation.
template <class Flat>
void r12BodyTakeCorners(Flat *flat, const KtGePoint3d (&corners)[4], bool hasNormal,
                        const KtGeVector3d &normal, double thickness)
{
    // The corners are handed over in the order and coordinates they were read in; loadTrace
    // converts them to world coordinates once the normal is set as well.
    for (unsigned short i = 0; i < 4; ++i)
        (void)flat->setPointAt(i, corners[i]);
    if (hasNormal)
        (void)flat->setNormal(normal);
    (void)flat->setThickness(thickness);
}

// The extension line points, dimension line point and oblique angle of a rotated or an aligned
// dimension.
template <class Linear>
void r12BodyTakeLinearPoints(Linear *linear, const KtGePoint3d (&defPoints)[3],
                             const KtGePoint3d &dimLine, double oblique)
{
    (void)linear->setXLine1Point(defPoints[0]);
    (void)linear->setXLine2Point(defPoints[1]);
    (void)linear->setDimLinePoint(dimLine);
    (void)linear->setOblique(oblique);
}

// The block table record that owns a block begin or end, open for write; null when the owner
// cannot be opened or is no block table record.
KtDbBlockTableRecord *r12BodyOpenOwnerRecord(const KtDbObjectId &ownerId)
{
    // The caller must close the record it gets. On a null result there is nothing left to close.
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, ownerId, KtDb::kForWrite) != Tavo::eOk)
        return nullptr;
    KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object);
    // An object that did open but is of another class is closed here, since the caller sees just
    // null and could not do it.
    if (!record)
        (void)object->close();
    return record;
}

// Makes entity the block begin (begin true) or end of record, owned by ownerId, and erases the
// one it takes the place of.
void r12BodyTakeBlockBracket(KtDbBlockTableRecord *record, KtDbEntity *entity,
                             const KtDbObjectId &ownerId, bool begin)
{
    // The id of the bracket now in place has to be read before it is changed. Read afterwards, it
    // would be the id of the new entity and the old one would stay unerased.
    auto *recordImp =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    const KtDbObjectId former = begin ? recordImp->blockBeginId() : recordImp->blockEndId();
    if (begin)
        (void)recordImp->changeBlockBeginId(entity->objectId());
    else
        (void)recordImp->changeBlockEndId(entity->objectId());
    entity->setOwnerId(ownerId);
    // A null id means there was no bracket before. An id equal to the new entity's own means it
    // already is the bracket, and erasing it would remove what was just set.
    if (!former.isNull() && former != entity->objectId()) {
        KtDbObject *old = nullptr;
        if (ktdbOpenKtDbObject(old, former, KtDb::kForWrite) == Tavo::eOk) {
            (void)old->erase();
            (void)old->close();
        }
    }
}

} // namespace

// The position in this table is the entity type number less one, as loadTrace uses it: type 1 is
// the line, type 9 the trace and type 11 the solid. Entries must therefore stay in place, the
// empty one for type 18 included. Types 1 and 21 share the class name of a line but differ in
// their loader, as the 3D line has its own field layout.
const PvDwgR12FileLoader::EntityMapEntry PvDwgR12FileLoader::m_theEntitiesMap[24] = {
        {L"AcDbLine", &PvDwgR12FileLoader::loadLine},
        {L"AcDbPoint", &PvDwgR12FileLoader::loadPoint},
        {L"AcDbCircle", &PvDwgR12FileLoader::loadCircle},
        {L"AcDbShape", &PvDwgR12FileLoader::loadShape},
        {L"AcDbEllipse", &PvDwgR12FileLoader::loadEntityStub},
        {L"AcDbSpline", &PvDwgR12FileLoader::loadEntityStub},
        {L"AcDbText", &PvDwgR12FileLoader::loadText},
        {L"AcDbArc", &PvDwgR12FileLoader::loadArc},
        {L"AcDbTrace", &PvDwgR12FileLoader::loadTrace},
        {L"AcDbRegion", &PvDwgR12FileLoader::loadEntityStub},
        {L"AcDbSolid", &PvDwgR12FileLoader::loadTrace},
        {L"AcDbBlockBegin", &PvDwgR12FileLoader::loadBlockBegin},
        {L"AcDbBlockEnd", &PvDwgR12FileLoader::loadBlockEnd},
        {L"AcDbMInsertBlock", &PvDwgR12FileLoader::loadInsertBlock},
        {L"AcDbAttributeDefinition", &PvDwgR12FileLoader::loadAttributeDefinition},
        {L"AcDbAttribute", &PvDwgR12FileLoader::loadAttribute},
        {L"AcDbSequenceEnd", &PvDwgR12FileLoader::loadSequenceEnd},
        {nullptr, nullptr},
        {L"AcDbPolyline", &PvDwgR12FileLoader::loadPolyline},
        {L"AcDbVertex", &PvDwgR12FileLoader::loadVertex},
        {L"AcDbLine", &PvDwgR12FileLoader::loadLine3d},
        {L"AcDbFace", &PvDwgR12FileLoader::loadFace},
        {L"AcDbDimension", &PvDwgR12FileLoader::loadDimension},
        {L"AcDbViewport", &PvDwgR12FileLoader::loadViewport}};

// For types with no body to read here: neither the filer nor the entity is touched, so the
// caller's pointer stays as it was.
void PvDwgR12FileLoader::loadEntityStub(PvR12DwgFiler *, KtDbEntity *&) {}

// Reads both kinds of line record. The line3dMode of the context, which loadLine3d sets around its
// call, chooses between the flat layout with an elevation and the 3D layout.
void PvDwgR12FileLoader::loadLine(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *line = new KtDbLine;
    entity = line;
    // The new object is stored in entity first because loadEntity takes that pointer by reference
    // and may clear it. After a null the local pointer must not be used either. The elevation,
    // thickness, flags and options in the context are used after this call. The other loaders
    // start the same way.
    loadEntity(filer, entity);
    if (!entity)
        return;
    const int version = dwgVersion();
    // This option bit drops the z values of both ends together, for records of version 12 and
    // later.
    const bool zAbsent = (m_ctx.entOption & 0x04) != 0;
    KtGePoint3d start(0, 0, 0);
    KtGePoint3d end(0, 0, 0);
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    bool hasNormal = false;
    if (!m_ctx.line3dMode) {
        // Both ends start at the elevation, and a z from the record replaces it. With elevation 5,
        // a version 11 line gets z 5 at both ends, while a version 12 line without the option bit
        // takes each z from the record.
        start.z = end.z = m_ctx.entElevation;
        start.x = r12BodyDouble(filer);
        start.y = r12BodyDouble(filer);
        // The z of the start stands between the start's y and the end's x, so it must be read here
        // and not together with the end's z.
        if (version >= 12 && !zAbsent)
            start.z = r12BodyDouble(filer);
        end.x = r12BodyDouble(filer);
        end.y = r12BodyDouble(filer);
        if (version >= 12 && !zAbsent)
            end.z = r12BodyDouble(filer);
        if (version >= 12 && (m_ctx.entFlags & 0x01)) {
            normal = r12BodyUnit(r12BodyVector(filer));
            hasNormal = true;
        }
    } else if (version >= 10) {
        // A 3D line: z values that are not read are 0, not the elevation.
        start.x = r12BodyDouble(filer);
        // The x and y of the start are common to the two layouts below, which differ in how they
        // say whether a z follows.
        start.y = r12BodyDouble(filer);
        // The same flag bits mean different things on either side of version 12. With flags 0x01,
        // a version 11 record holds a z for the start and none for the end, while a version 12
        // record holds a normal after both points and leaves the z values to the option bit.
        if (version <= 11) {
            if (m_ctx.entFlags & 0x01)
                start.z = r12BodyDouble(filer);
            end.x = r12BodyDouble(filer);
            end.y = r12BodyDouble(filer);
            if (m_ctx.entFlags & 0x02)
                end.z = r12BodyDouble(filer);
        } else {
            if (!zAbsent)
                start.z = r12BodyDouble(filer);
            end.x = r12BodyDouble(filer);
            end.y = r12BodyDouble(filer);
            if (!zAbsent)
                end.z = r12BodyDouble(filer);
            // The normal closes the record, after the end point, as in the flat layout.
            if (m_ctx.entFlags & 0x01) {
                normal = r12BodyUnit(r12BodyVector(filer));
                hasNormal = true;
            }
        }
    }
    // Without a normal in the record the line keeps the one it was created with.
    if (hasNormal)
        (void)line->setNormal(normal);
    (void)line->setStartPoint(start);
    (void)line->setEndPoint(end);
    (void)line->setThickness(m_ctx.entThickness);
}

void PvDwgR12FileLoader::loadLine3d(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    // The mode lives in the shared context, not in an argument, because the loaders in the table
    // all have the same signature.
    m_ctx.line3dMode = 1;
    try {
        loadLine(filer, entity);
    } catch (...) {
        // The mode is cleared before the exception goes on. Left set, it would make the next plain
        // line be read with the 3D layout.
        m_ctx.line3dMode = 0;
        throw;
    }
    m_ctx.line3dMode = 0;
}

void PvDwgR12FileLoader::loadPoint(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *point = new KtDbPoint;
    entity = point;
    loadEntity(filer, entity);
    if (!entity)
        return;
    // The elevation serves as z until a version 12 record without option bit 0x04 supplies its
    // own.
    KtGePoint3d position(0, 0, m_ctx.entElevation);
    position.x = r12BodyDouble(filer);
    position.y = r12BodyDouble(filer);
    // Older records end after x and y. From version 12 on the z, the normal and the rotation
    // follow in this order, each present or not on its own.
    if (dwgVersion() >= 12) {
        if (!(m_ctx.entOption & 0x04))
            position.z = r12BodyDouble(filer);
        if (m_ctx.entFlags & 0x01)
            (void)point->setNormal(r12BodyUnit(r12BodyVector(filer)));
        if (m_ctx.entFlags & 0x02)
            (void)point->setEcsRotation(r12BodyDouble(filer));
    }
    (void)point->setPosition(position);
    (void)point->setThickness(m_ctx.entThickness);
}

void PvDwgR12FileLoader::loadCircle(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *circle = new KtDbCircle;
    entity = circle;
    loadEntity(filer, entity);
    if (!entity)
        return;
    const KtGePoint3d center =
            r12BodyCircleStart(filer, circle, m_ctx.entElevation, m_ctx.entThickness);
    // Flag 0x01 announces a normal from version 12 on; in an older record the bit is not acted on,
    // and nothing more is read.
    r12BodyCircleEnd(filer, circle, center, dwgVersion() >= 12 && (m_ctx.entFlags & 0x01));
}

void PvDwgR12FileLoader::loadArc(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *arc = new KtDbArc;
    entity = arc;
    loadEntity(filer, entity);
    if (!entity)
        return;
    const KtGePoint3d center =
            r12BodyCircleStart(filer, arc, m_ctx.entElevation, m_ctx.entThickness);
    (void)arc->setStartAngle(r12BodyDouble(filer));
    (void)arc->setEndAngle(r12BodyDouble(filer));
    // The two angles lie between the radius and the normal, so this call has to come after both
    // have been read.
    r12BodyCircleEnd(filer, arc, center, dwgVersion() >= 12 && (m_ctx.entFlags & 0x01));
}

void PvDwgR12FileLoader::loadShape(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *shape = new KtDbShape;
    entity = shape;
    loadEntity(filer, entity);
    if (!entity)
        return;
    // x, y and size, the shape number, then the fields the entity flags name. (The fields are
    // laid out so in the files: the size is always there, the rotation only with 0x01.)
    const double x = r12BodyDouble(filer);
    // Each value gets its own statement because C++ leaves the order in which function arguments
    // are evaluated open. Reading inside the KtGePoint3d call could swap x and y.
    const double y = r12BodyDouble(filer);
    const double size = r12BodyDouble(filer);
    const unsigned char number = r12BodyUInt8(filer);
    (void)shape->setPosition(KtGePoint3d(x, y, m_ctx.entElevation));
    (void)shape->setSize(size);
    (void)shape->setShapeNumber(number);
    if (m_ctx.entFlags & 0x01)
        (void)shape->setRotation(r12BodyDouble(filer));
    // The style is a one-byte index into the text style table. An index that leads to no record
    // changes nothing, but its byte has been read, so the fields after it stay in step.
    if (m_ctx.entFlags & 0x02) {
        KtDbObjectId styleId;
        getRecordId(kR12TextStyleTableRecord, r12BodyUInt8(filer), styleId);
        if (!styleId.isNull())
            (void)shape->setStyleId(styleId);
    }
    if (m_ctx.entFlags & 0x04)
        (void)shape->setWidthFactor(r12BodyDouble(filer));
    if (m_ctx.entFlags & 0x08)
        (void)shape->setOblique(r12BodyDouble(filer));
    // The normal is checked with the audit information and the shape's id at hand, unlike in the
    // line and circle loaders, which use r12BodyUnit.
    if (dwgVersion() >= 12 && (m_ctx.entFlags & 0x10))
        (void)shape->setNormal(
                checkNormal(r12BodyVector(filer), filer->getAuditInfo(), shape->objectId()));
    (void)shape->setThickness(m_ctx.entThickness);
}

// Reads the optional fields that texts, attribute definitions and attributes have in common. The
// bits are consecutive, so just the first differs. From 0x0001 the order is rotation 0x01, width
// factor 0x02, oblique angle 0x04, style 0x08, generation flags 0x10, horizontal mode 0x20,
// alignment point 0x40, normal 0x80 and vertical mode 0x0100; from 0x0002 each is one bit higher.
// The result tells whether an alignment point was in the record.
bool PvDwgR12FileLoader::loadTextData(PvR12DwgFiler *filer, KtDbText *text, unsigned firstBit)
{
    const unsigned flags = m_ctx.entFlags;
    unsigned bit = firstBit;
    if (flags & bit)
        (void)text->setRotation(r12BodyDouble(filer));
    // The bit moves on whether or not the field was present, since each field owns a fixed place
    // in the flags.
    bit <<= 1;
    if (flags & bit)
        (void)text->setWidthFactor(r12BodyDouble(filer));
    bit <<= 1;
    if (flags & bit)
        (void)text->setOblique(r12BodyDouble(filer));
    bit <<= 1;
    if (flags & bit) {
        KtDbObjectId styleId;
        getRecordId(kR12TextStyleTableRecord, r12BodyUInt8(filer), styleId);
        if (!styleId.isNull())
            (void)text->setTextStyle(styleId);
    }
    bit <<= 1;
    if (flags & bit) {
        auto *imp = static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(text));
        // Just the bits 0x02 and 0x04 are kept, so a byte of 0x07 is stored as 0x06.
        imp->setGenerationFlags(static_cast<std::uint8_t>(r12BodyUInt8(filer) & 0x06));
    }
    bit <<= 1;
    if (flags & bit)
        (void)text->setHorizontalMode(static_cast<KtDb::TextHorzMode>(r12BodyUInt8(filer)));
    bit <<= 1;
    // A record without an alignment point still sets one, at the origin. That point alone does not
    // show whether it was given, which is why the callers pass the returned value on to
    // justifyAsRead.
    KtGePoint3d alignment(0, 0, 0);
    const bool alignmentGiven = (flags & bit) != 0;
    if (alignmentGiven) {
        alignment.x = r12BodyDouble(filer);
        alignment.y = r12BodyDouble(filer);
        alignment.z = m_ctx.entElevation;
    }
    bit <<= 1;
    // The place for the normal is counted from version 12 on. For older files the bit stays put,
    // which has no effect, as the vertical mode after it needs version 14.
    if (dwgVersion() >= 12) {
        if (flags & bit)
            (void)text->setNormal(
                    checkNormal(r12BodyVector(filer), filer->getAuditInfo(), text->objectId()));
        bit <<= 1;
    }
    (void)text->setAlignmentPoint(alignment);
    // This comes last in the record, after the normal, so the two must not change places.
    if (dwgVersion() >= 14 && (flags & bit))
        (void)text->setVerticalMode(static_cast<KtDb::TextVertMode>(r12BodyUInt8(filer)));
    return alignmentGiven;
}

void PvDwgR12FileLoader::loadText(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *text = new KtDbText;
    entity = text;
    loadEntity(filer, entity);
    if (!entity)
        return;
    // The position is read here but set later, after the string, the justification fields and the
    // alignment point, and right before the text is justified.
    const KtGePoint3d position = r12BodyTextStart(filer, text, m_ctx.entElevation);
    KtString value;
    (void)filer->readString(value);
    (void)text->setTextString(value.kwszPtr());
    // A plain text has no field of its own in the flags, so the common fields start at the lowest
    // bit.
    const bool alignmentGiven = loadTextData(filer, text, 0x0001);
    (void)text->setThickness(m_ctx.entThickness);
    (void)text->setPosition(position);
    // Placed about its alignment point as the DWG and DXF readers place it, so that the text
    // stands where it stood once the drawing is saved and read again.
    static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(text))
            ->justifyAsRead(alignmentGiven);
}

void PvDwgR12FileLoader::loadAttributeDefinition(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *definition = new KtDbAttributeDefinition;
    entity = definition;
    loadEntity(filer, entity);
    if (!entity)
        return;
    const KtGePoint3d position = r12BodyTextStart(filer, definition, m_ctx.entElevation);
    // The three strings follow each other as value, prompt and tag. They are not optional: no flag
    // is tested, so an empty one still has to be read.
    KtString value;
    KtString prompt;
    KtString tag;
    (void)filer->readString(value);
    (void)filer->readString(prompt);
    (void)filer->readString(tag);
    (void)definition->setTextString(value.kwszPtr());
    (void)definition->setPrompt(prompt.kwszPtr());
    (void)definition->setTag(tag.kwszPtr());
    // The definition is passed twice because it takes all four settings itself. The flags byte is
    // part of every such record.
    r12BodyTakeAttributeFlags(r12BodyUInt8(filer), definition, definition);
    // The field length owns the lowest flag bit. That moves the common text fields up by one, and
    // so loadTextData starts at 0x0002: rotation is 0x02 here, where a plain text has it at 0x01.
    if (m_ctx.entFlags & 0x0001)
        (void)definition->setFieldLength(r12BodyUInt8(filer));
    const bool alignmentGiven = loadTextData(filer, definition, 0x0002);
    (void)definition->setThickness(m_ctx.entThickness);
    (void)definition->setPosition(position);
    // Placed for its tag as the DWG and DXF readers place it.
    static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(definition))
            ->justifyAsRead(alignmentGiven);
}

void PvDwgR12FileLoader::loadAttribute(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *attribute = new KtDbAttribute;
    entity = attribute;
    loadEntity(filer, entity);
    if (!entity)
        return;
    const KtGePoint3d position = r12BodyTextStart(filer, attribute, m_ctx.entElevation);
    // An attribute has a value and a tag but no prompt between them, as a definition has.
    KtString value;
    KtString tag;
    (void)filer->readString(value);
    (void)filer->readString(tag);
    (void)attribute->setTextString(value.kwszPtr());
    (void)attribute->setTag(tag.kwszPtr());
    r12BodyTakeAttributeFlags(
            r12BodyUInt8(filer), attribute,
            static_cast<KtDbAttributeImp *>(KtDbSystemInternals::getImpObject(attribute)));
    if (m_ctx.entFlags & 0x0001)
        (void)attribute->setFieldLength(r12BodyUInt8(filer));
    // The lowest bit is taken by the field length here too, so the common fields start one bit
    // higher.
    const bool alignmentGiven = loadTextData(filer, attribute, 0x0002);
    (void)attribute->setThickness(m_ctx.entThickness);
    (void)attribute->setPosition(position);
    // This has to follow the position, the alignment point and the modes, since it places the text
    // from what has been set.
    static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(attribute))
            ->justifyAsRead(alignmentGiven);
}

// Serves traces and solids, whose records have the same layout. The type number of the record
// picks the class, so one loader can stand in the table twice.
void PvDwgR12FileLoader::loadTrace(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    // The type number counts from 1 and the table from 0: type 9 finds the trace at index 8, and
    // type 11 the solid at index 10.
    const wchar_t *className = m_theEntitiesMap[m_ctx.entType - 1].className;
    KtRxObject *made = ktrxCreateObject(className);
    auto *trace = made ? KtDbEntity::cast(made) : nullptr;
    // Without an object of the right class the loader gives up before reading anything. An object
    // that is no entity is deleted here, as nobody else holds it; for a null the delete does
    // nothing.
    if (!trace) {
        delete made;
        entity = nullptr;
        return;
    }
    entity = trace;
    loadEntity(filer, entity);
    if (!entity)
        return;
    KtGePoint3d corners[4];
    // A corner has just x and y in the record. All four share the elevation as z, which keeps the
    // figure flat in its own plane.
    for (KtGePoint3d &corner : corners) {
        corner.x = r12BodyDouble(filer);
        corner.y = r12BodyDouble(filer);
        corner.z = m_ctx.entElevation;
    }
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    // The normal is read after the corners but set together with them in r12BodyTakeCorners, so
    // its presence is remembered.
    const bool hasNormal = dwgVersion() >= 12 && (m_ctx.entFlags & 0x01);
    if (hasNormal)
        normal = r12BodyUnit(r12BodyVector(filer));
    // Trace and solid share their implementation.
    if (auto *asTrace = KtDbTrace::cast(trace))
        r12BodyTakeCorners(asTrace, corners, hasNormal, normal, m_ctx.entThickness);
    else if (auto *asSolid = KtDbSolid::cast(trace))
        r12BodyTakeCorners(asSolid, corners, hasNormal, normal, m_ctx.entThickness);
    // Converts the corners from object to world coordinates. It must stay last, because the
    // conversion depends on the normal as well as on the corners.
    static_cast<KtDbTraceImp *>(KtDbSystemInternals::getImpObject(trace))->toWcsPoints();
}

void PvDwgR12FileLoader::loadFace(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *face = new KtDbFace;
    entity = face;
    loadEntity(filer, entity);
    if (!entity)
        return;
    const int version = dwgVersion();
    // For these versions no corner is read, and the face keeps the vertices it was created with.
    if (version < 10)
        return;
    KtGePoint3d corners[4];
    const bool zAbsent = (m_ctx.entOption & 0x04) != 0;
    for (int i = 0; i < 4; ++i) {
        corners[i].x = r12BodyDouble(filer);
        corners[i].y = r12BodyDouble(filer);
        // Up to version 12 each corner has its own flag for a z: flags 0x05 mean that corners 0
        // and 2 have one and corners 1 and 3 do not. From version 13 on the option bit decides for
        // all four at once.
        const bool readZ = version <= 12 ? (m_ctx.entFlags & (1u << i)) != 0 : !zAbsent;
        if (readZ)
            corners[i].z = r12BodyDouble(filer);
    }
    for (unsigned short i = 0; i < 4; ++i)
        (void)face->setVertexAt(i, corners[i]);
    // From version 13 on the lowest flag no longer stands for the z of corner 0 but for a word of
    // edge settings after the corners.
    if (version >= 13 && (m_ctx.entFlags & 0x01)) {
        // Bit i hides the edge that starts at index i, and the bits above the fourth are not used.
        // A word of 0x0005 hides edges 0 and 2. Edges whose bit is clear are left alone, so they
        // keep the state of a new face.
        const unsigned invisible = static_cast<unsigned>(r12BodyInt16(filer)) & 0xFF;
        for (unsigned short i = 0; i < 4; ++i) {
            if (invisible & (1u << i))
                (void)face->makeEdgeInvisibleAt(i);
        }
    }
}

void PvDwgR12FileLoader::loadSequenceEnd(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *seqEnd = new KtDbSequenceEnd;
    entity = seqEnd;
    loadEntity(filer, entity);
    // An insert with attributes or a polyline has set this mark earlier, and the sequence end that
    // closes it has one more 32-bit value. It is read to stay in step and then dropped. This
    // happens even when loadEntity has cleared the entity.
    if (m_ctx.attributesFollow) {
        int unused = 0;
        (void)filer->readInt32(&unused);
        // The mark is cleared so that a later sequence end does not read the extra value unless a
        // new insert or polyline asks for it.
        m_ctx.attributesFollow = 0;
    }
}

void PvDwgR12FileLoader::loadBlockBegin(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *begin = new KtDbBlockBegin;
    entity = begin;
    loadEntity(filer, entity);
    if (!entity)
        return;
    // The context holds the owners of the block being read, and the record's own space mark
    // chooses between them. loadBlockEnd chooses in the same way, so both brackets of a block
    // reach the same record.
    const KtDbObjectId ownerId =
            m_ctx.entPaperSpace ? m_ctx.paperSpaceOwner : m_ctx.modelSpaceOwner;
    KtDbBlockTableRecord *record = r12BodyOpenOwnerRecord(ownerId);
    // A bracket without a block record has no place to go. The new entity is erased and released,
    // and the loader returns without reading the rest of the body.
    if (!record) {
        (void)entity->erase();
        closeOrDel(entity);
        return;
    }
    const double x = r12BodyDouble(filer);
    // The base point belongs to the block record, not to the entity: x and y come from the file
    // and z from the elevation.
    const double y = r12BodyDouble(filer);
    (void)record->setOrigin(KtGePoint3d(x, y, m_ctx.entElevation));
    r12BodyTakeBlockBracket(record, entity, ownerId, true);
    // This number is read to keep the place in the record and is not stored. From version 14 on,
    // strings may follow it.
    if (dwgVersion() >= 12 && (m_ctx.entFlags & 0x01))
        (void)r12BodyDouble(filer);
    if (dwgVersion() >= 14) {
        // The path name goes to the block record. It comes before the other optional string, which
        // is read and dropped.
        if (m_ctx.entFlags & 0x02) {
            KtString path;
            (void)filer->readString(path);
            (void)record->setPathName(path.kwszPtr());
        }
        if (m_ctx.entFlags & 0x04) {
            KtString unused;
            (void)filer->readString(unused);
        }
    }
    (void)record->close();
}

void PvDwgR12FileLoader::loadBlockEnd(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *end = new KtDbBlockEnd;
    entity = end;
    loadEntity(filer, entity);
    if (!entity)
        return;
    const KtDbObjectId ownerId =
            m_ctx.entPaperSpace ? m_ctx.paperSpaceOwner : m_ctx.modelSpaceOwner;
    KtDbBlockTableRecord *record = r12BodyOpenOwnerRecord(ownerId);
    if (!record) {
        (void)entity->erase();
        closeOrDel(entity);
        return;
    }
    // A block end has no fields of its own, so it is just put in place of the former one. The
    // record was opened for write by the helper and is closed here.
    r12BodyTakeBlockBracket(record, entity, ownerId, false);
    (void)record->close();
}

// Reads the fields every insert begins with. The array fields of a multiple insert come between
// this part and the normal, which is left to loadBlockReferenceEnd.
void PvDwgR12FileLoader::loadBlockReferenceStart(PvR12DwgFiler *filer,
                                                 KtDbBlockReference *reference)
{
    KtDbObjectId blockId;
    getRecordId(kR12BlockTableRecord, r12BodyInt16(filer), blockId);
    // An index that leads to no block record leaves the reference without a new block, and reading
    // goes on, as the fields that follow are there regardless.
    if (!blockId.isNull())
        (void)reference->setBlockTableRecord(blockId);
    KtGePoint3d position(0, 0, m_ctx.entElevation);
    position.x = r12BodyDouble(filer);
    position.y = r12BodyDouble(filer);
    (void)reference->setPosition(position);
    // Tells loadSequenceEnd that the sequence end closing this insert's attributes has an extra
    // value to read.
    if (m_ctx.entOption & 0x80)
        m_ctx.attributesFollow = 1;
    // The scale starts from the reference's own factors, so a factor the record leaves out keeps
    // its present value.
    KtGeScale3d scale = reference->scaleFactors();
    if (m_ctx.entFlags & 0x01)
        scale.sx = r12BodyDouble(filer);
    if (m_ctx.entFlags & 0x02)
        scale.sy = r12BodyDouble(filer);
    // The rotation stands between the y and z factors in the record. With flags 0x0D the order of
    // reading is x factor, rotation, z factor.
    if (m_ctx.entFlags & 0x04)
        (void)reference->setRotation(r12BodyDouble(filer));
    if (m_ctx.entFlags & 0x08)
        scale.sz = r12BodyDouble(filer);
    // The factors are set together once all have been read, and fixScale then goes over the result
    // with the audit information.
    auto *imp = static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(reference));
    (void)imp->setScaleFactors(scale);
    (void)imp->fixScale(filer->getAuditInfo());
}

void PvDwgR12FileLoader::loadBlockReferenceEnd(PvR12DwgFiler *filer, KtDbBlockReference *reference)
{
    // The position was set as read, in object coordinates. Once a normal is known it is converted,
    // and so this must follow loadBlockReferenceStart. An insert without a normal needs no
    // conversion, since its object coordinates are the world's.
    if (dwgVersion() >= 12 && (m_ctx.entFlags & 0x0100)) {
        (void)reference->setNormal(r12BodyVector(filer));
        static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(reference))
                ->toWcsPosition();
    }
}

void PvDwgR12FileLoader::loadInsertBlock(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    // The record type does not tell a single insert from an array. The flags do, but they are
    // known only after loadEntity, so the object starts as the multiple kind.
    auto *multiple = new KtDbMInsertBlock;
    entity = multiple;
    loadEntity(filer, entity);
    if (!entity)
        return;
    // These four bits announce column count, row count, column spacing and row spacing. If none is
    // set, the record is a single insert and becomes a plain block reference.
    if ((m_ctx.entFlags & 0xF0) == 0) {
        replaceDbEntity(new KtDbBlockReference, entity);
        // A successful replacement deletes the old object, so the pointer to it must go. The null
        // also makes the code below pass over the array fields, none of which are in such a
        // record.
        multiple = nullptr;
    }
    auto *reference = KtDbBlockReference::cast(entity);
    if (!reference)
        return;
    loadBlockReferenceStart(filer, reference);
    if (multiple) {
        // A count that is missing counts as 1. With flags 0x10 and a stored value of 3, the array
        // gets 3 columns and 1 row.
        short columns = 1;
        short rows = 1;
        if (m_ctx.entFlags & 0x10)
            columns = r12BodyInt16(filer);
        if (m_ctx.entFlags & 0x20)
            rows = r12BodyInt16(filer);
        // No count, or a negative one, is one column or row.
        (void)multiple->setColumns(columns < 1 ? 1 : static_cast<std::uint16_t>(columns));
        (void)multiple->setRows(rows < 1 ? 1 : static_cast<std::uint16_t>(rows));
        // The spacings follow after both counts, so the record runs columns, rows, column spacing,
        // row spacing.
        if (m_ctx.entFlags & 0x40)
            (void)multiple->setColumnSpacing(r12BodyDouble(filer));
        if (m_ctx.entFlags & 0x80)
            (void)multiple->setRowSpacing(r12BodyDouble(filer));
    }
    loadBlockReferenceEnd(filer, reference);
}

void PvDwgR12FileLoader::loadPolyline(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    // What the record really describes is known once the polyline flags have been read. Until then
    // a 2D polyline stands in, holds the common entity data and is exchanged at the end if needed.
    auto *polyline = new KtDb2dPolyline;
    entity = polyline;
    loadEntity(filer, entity);
    if (!entity)
        return;
    // Every polyline is closed by a sequence end with the extra value, so the mark is set without
    // looking at an option bit.
    m_ctx.attributesFollow = 1;
    const unsigned flags = m_ctx.entFlags;
    std::uint16_t polylineFlags = 0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    short mSize = 0;
    short nSize = 0;
    short mDensity = 0;
    short nDensity = 0;
    short curveType = 0;
    if (flags & 0x01)
        polylineFlags = r12BodyUInt8(filer);
    if (flags & 0x02)
        startWidth = r12BodyDouble(filer);
    if (flags & 0x04)
        endWidth = r12BodyDouble(filer);
    const bool hasNormal = dwgVersion() >= 12 && (flags & 0x08);
    // All the fields in this block need version 12. In older files their flag bits are passed
    // over, and sizes, densities and curve type stay 0.
    if (dwgVersion() >= 12) {
        if (flags & 0x08)
            normal = r12BodyUnit(r12BodyVector(filer));
        if (flags & 0x10)
            mSize = r12BodyInt16(filer);
        if (flags & 0x20)
            nSize = r12BodyInt16(filer);
        if (flags & 0x40)
            mDensity = r12BodyInt16(filer);
        if (flags & 0x80)
            nDensity = r12BodyInt16(filer);
        if (flags & 0x0100)
            curveType = r12BodyInt16(filer);
    }
    (void)polyline->setThickness(m_ctx.entThickness);
    (void)polyline->setElevation(m_ctx.entElevation);
    (void)polyline->setDefaultStartWidth(startWidth);
    (void)polyline->setDefaultEndWidth(endWidth);
    if (hasNormal)
        (void)polyline->setNormal(normal);
    // Needed for records that stay 2D polylines. If the object is exchanged, the replacement is
    // given the same two values below.
    r12BodyTakeChainFields(polyline, polylineFlags, curveType);

    KtDbEntity *replacement = nullptr;
    // The tests go from the most specific kind down, and the first match wins: flags of 0x50 give
    // a polyface mesh, 0x18 a polygon mesh and 0x08 a 3D polyline. With none of these bits the 2D
    // polyline stays.
    if (polylineFlags & 0x40) {
        replacement = new KtDbPolyFaceMesh;
    } else if (polylineFlags & 0x10) {
        // The sizes and densities are stored for a polygon mesh and for no other kind, although
        // they are read whenever their flags are set.
        auto *mesh = new KtDbPolygonMesh;
        (void)mesh->setMSize(mSize);
        (void)mesh->setNSize(nSize);
        (void)mesh->setMSurfaceDensity(mDensity);
        (void)mesh->setNSurfaceDensity(nDensity);
        replacement = mesh;
    } else if (polylineFlags & 0x08) {
        replacement = new KtDb3dPolyline;
    }
    if (replacement) {
        // The replacement gets the flags and curve type directly, because copyDbEntity deals with
        // the general entity properties and not with these.
        r12BodyTakeChainFields(replacement, polylineFlags, curveType);
        replaceDbEntity(replacement, entity);
    }
}

// Reads a vertex of any kind of polyline. The fields go into locals first, as the class of the
// vertex follows from the class of its owner. Unlike the other loaders, this one also adds the
// finished vertex to the database itself.
void PvDwgR12FileLoader::loadVertex(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *vertex = new KtDb2dVertex;
    entity = vertex;
    loadEntity(filer, entity);
    if (!entity)
        return;
    const int version = dwgVersion();
    const unsigned flags = m_ctx.entFlags;
    // Marks a record that describes a face of a polyface mesh by vertex numbers. In such a record
    // the bits from 0x20 to 0x0100 announce the numbers.
    const bool faceRecord = (flags & 0x4000) != 0;
    KtGePoint3d position(0, 0, m_ctx.entElevation);
    // In version 16 a face record has no coordinates at all. In the versions before, x and y are
    // there even for a face and have to be read.
    if (!(version == 16 && faceRecord)) {
        position.x = r12BodyDouble(filer);
        position.y = r12BodyDouble(filer);
    }
    const bool hasStartWidth = (flags & 0x01) != 0;
    const bool hasEndWidth = (flags & 0x02) != 0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    double bulge = 0.0;
    std::uint8_t vertexFlags = 0;
    if (hasStartWidth)
        startWidth = r12BodyDouble(filer);
    if (hasEndWidth)
        endWidth = r12BodyDouble(filer);
    if (flags & 0x04)
        bulge = r12BodyDouble(filer);
    // The upper three bits name the kind of vertex and are dropped here, to be set again from the
    // owner's class. A stored 0xC1 becomes 0x01, and in a polyface mesh 0xC1 again.
    if (flags & 0x08)
        vertexFlags = static_cast<std::uint8_t>(r12BodyUInt8(filer) & 0x1F);
    const bool hasTangent = (flags & 0x10) != 0;
    const double tangent = hasTangent ? r12BodyDouble(filer) : 0.0;
    short indexes[4] = {0, 0, 0, 0};
    // The vector is read to keep the place in the record; nothing here stores it.
    if (version == 12 || version == 13) {
        if (flags & 0x20)
            (void)r12BodyVector(filer);
    } else if (version >= 14) {
        // Bit 0x20 has two meanings from version 14 on: an extra vector for an ordinary vertex,
        // and the first vertex number for a face record.
        if (!faceRecord) {
            if (flags & 0x20)
                (void)r12BodyVector(filer);
        } else {
            // A number whose bit is not set stays 0. Flags of 0x40E0 make a face record with the
            // first three numbers read and the fourth 0, as for a triangle.
            const unsigned bits[4] = {0x20, 0x40, 0x80, 0x0100};
            for (int i = 0; i < 4; ++i) {
                if (flags & bits[i])
                    indexes[i] = r12BodyInt16(filer);
            }
        }
    }
    (void)vertex->setPosition(position);
    (void)vertex->setBulge(bulge);
    if (hasTangent)
        (void)vertex->setTangent(tangent);

    // The polyline this vertex belongs to.
    KtDbEntity *owner = nullptr;
    bool ownerOpened = false;
    // The polyline being loaded is normally at hand and is used as it is, without opening or
    // closing it. Just when the ids differ is the owner opened from the database.
    if (m_pComplexEntity && m_pComplexEntity->objectId() == m_ctx.complexOwner) {
        owner = m_pComplexEntity;
    } else if (!m_ctx.complexOwner.isNull()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_ctx.complexOwner, KtDb::kForRead) == Tavo::eOk) {
            owner = KtDbEntity::cast(object);
            // Remembers that the owner was opened here and so has to be closed here. The complex
            // entity of the loader must stay open for its next vertices.
            ownerOpened = owner != nullptr;
            if (!owner)
                (void)object->close();
        }
    }
    // Without an owner the class of the vertex cannot be known. It is counted as one error found
    // and fixed, if an audit runs, and the vertex is released without joining the database.
    if (!owner) {
        if (KtDbAuditInfo *info = getAuditInfo()) {
            info->errorsFound(1);
            info->errorsFixed(1);
            info->printError(vertex, L"Should match to owner", L"Ignored", L"");
        }
        closeOrDel(entity);
        return;
    }

    KtDbEntity *replacement = nullptr;
    if (KtDbPolyFaceMesh::cast(owner)) {
        if (faceRecord) {
            auto *face = new KtDbFaceRecord;
            // Numbers that were not in the record are passed on as 0.
            for (unsigned short i = 0; i < 4; ++i)
                (void)face->setVertexAt(i, indexes[i]);
            replacement = face;
        } else {
            replacement = new KtDbPolyFaceMeshVertex;
            // Both bits belong to a vertex of a polyface mesh: 0x80 for the polyface mesh and 0x40
            // for the mesh position. A polygon mesh vertex has just 0x40, and a 3D polyline vertex
            // 0x20.
            vertexFlags |= 0xC0;
        }
    } else if (KtDbPolygonMesh::cast(owner)) {
        replacement = new KtDbPolygonMeshVertex;
        vertexFlags |= 0x40;
    } else if (KtDb3dPolyline::cast(owner)) {
        replacement = new KtDb3dPolylineVertex;
        vertexFlags |= 0x20;
    } else if (auto *polyline = KtDb2dPolyline::cast(owner)) {
        (void)vertex->setStartWidth(hasStartWidth ? startWidth : polyline->defaultStartWidth());
        (void)vertex->setEndWidth(hasEndWidth ? endWidth : polyline->defaultEndWidth());
        // A 2D vertex keeps its class, so its flags go straight to the object already made. Widths
        // missing from the record were taken from the polyline's defaults just above, which is why
        // the owner must still be open at this point.
        static_cast<KtDbVertexImp *>(KtDbSystemInternals::getImpObject(vertex))
                ->setVertexFlags(vertexFlags);
    }
    if (ownerOpened)
        (void)owner->close();
    // No change of class was needed. The vertex joins the database under the handle from its
    // record, and is released if that fails.
    if (!replacement) {
        if (addDbEntity(entity, m_ctx.entHandle) != Tavo::eOk)
            closeOrDel(entity);
        return;
    }
    // A face record holds vertex numbers, set above, and takes neither position nor vertex flags.
    if (!faceRecord) {
        static_cast<KtDbVertexImp *>(KtDbSystemInternals::getImpObject(replacement))
                ->setVertexFlags(vertexFlags);
        if (auto *meshVertex = KtDbPolyFaceMeshVertex::cast(replacement))
            (void)meshVertex->setPosition(position);
        else if (auto *gridVertex = KtDbPolygonMeshVertex::cast(replacement))
            (void)gridVertex->setPosition(position);
        else if (auto *vertex3d = KtDb3dPolylineVertex::cast(replacement))
            (void)vertex3d->setPosition(position);
    }
    // The vertex is not in the database yet: its class changes before it joins.
    copyDbEntity(replacement, entity);
    // The old vertex is released after its properties have been copied, and entity then points to
    // the new one. The handle from the record is used once, for the object that joins.
    closeOrDel(entity);
    entity = replacement;
    if (addDbEntity(entity, m_ctx.entHandle) != Tavo::eOk)
        closeOrDel(entity);
}

// Every kind of dimension has the same record layout, with the kind in the low bits of one byte.
// The common fields are set on a rotated dimension while reading; copyDbDimension carries them
// over if another kind is needed, and the points kept in locals are given out at the end according
// to the final class.
void PvDwgR12FileLoader::loadDimension(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *rotated = new KtDbRotatedDimension;
    entity = rotated;
    loadEntity(filer, entity);
    if (!entity)
        return;
    const int version = dwgVersion();
    const unsigned flags = m_ctx.entFlags;
    auto *dimImp = static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(rotated));

    const short blockIndex = r12BodyInt16(filer);
    // A negative index means the dimension has no block. The index is part of the record in any
    // case.
    if (blockIndex >= 0) {
        KtDbObjectId blockId;
        getRecordId(kR12BlockTableRecord, blockIndex, blockId);
        if (!blockId.isNull())
            (void)rotated->setDimBlockId(blockId);
    }
    // This point has its own z from version 12 on, while the text position below always takes the
    // elevation. Its role depends on the kind: dimension line point, end of the second line, arc
    // point, far chord point, centre or origin.
    KtGePoint3d dimLine(0, 0, 0);
    dimLine.x = r12BodyDouble(filer);
    dimLine.y = r12BodyDouble(filer);
    if (version >= 12)
        dimLine.z = r12BodyDouble(filer);
    KtGePoint3d textPosition(0, 0, m_ctx.entElevation);
    textPosition.x = r12BodyDouble(filer);
    textPosition.y = r12BodyDouble(filer);
    (void)rotated->setTextPosition(textPosition);
    if (flags & 0x01) {
        KtGePoint3d blockPosition(0, 0, 0);
        blockPosition.x = r12BodyDouble(filer);
        blockPosition.y = r12BodyDouble(filer);
        (void)rotated->setDimBlockPosition(blockPosition);
    }
    // Besides the kind, this byte has 0x20 for a block used by this dimension alone, 0x40 for the
    // axis of an ordinate dimension and 0x80 for text placed by the user. A byte of 0xA1 is an
    // aligned dimension with its own block and placed text. A missing byte counts as 0, a rotated
    // dimension.
    const unsigned dimType = (flags & 0x02) ? r12BodyUInt8(filer) : 0u;
    dimImp->setSingleReferencedBlock((dimType & 0x20) != 0);
    if (dimType & 0x80)
        rotated->useSetTextPosition();
    else
        rotated->useDefaultTextPosition();
    if (flags & 0x04) {
        KtString text;
        (void)filer->readString(text);
        (void)rotated->setDimensionText(text.kwszPtr());
    }
    KtGePoint3d defPoints[3];
    for (int i = 0; i < 3; ++i) {
        // The three points have the bits 0x08, 0x10 and 0x20. With flags 0x18 the first two are
        // read and the third is passed over.
        if (flags & (0x08u << i)) {
            defPoints[i].x = r12BodyDouble(filer);
            defPoints[i].y = r12BodyDouble(filer);
            if (version >= 12)
                defPoints[i].z = r12BodyDouble(filer);
        }
    }
    KtGePoint3d arcPoint(0, 0, 0);
    if (flags & 0x40) {
        arcPoint.x = r12BodyDouble(filer);
        arcPoint.y = r12BodyDouble(filer);
        if (version >= 12)
            arcPoint.z = m_ctx.entElevation;
    }
    // The leader length and the rotation belong to certain kinds only, so they wait in locals
    // until the final object exists.
    const double leaderLength = (flags & 0x80) ? r12BodyDouble(filer) : 0.0;
    const double rotation = (flags & 0x0100) ? r12BodyDouble(filer) : 0.0;
    double oblique = 0.0;
    if (version >= 14) {
        if (flags & 0x0200)
            oblique = r12BodyDouble(filer);
        if (flags & 0x0400)
            (void)rotated->setTextRotation(r12BodyDouble(filer));
        // Read to stay in step with the record and not stored.
        if (flags & 0x0800)
            (void)r12BodyDouble(filer);
        if (flags & 0x1000)
            dimImp->setOverallRotation(r12BodyDouble(filer));
    }
    // From version 12 on, after the fields above.
    if (version >= 12) {
        // These two fields stand after the version 14 fields in the record but exist from version
        // 12 on. A version 12 file therefore goes from the rotation straight to this one.
        if (flags & 0x2000)
            (void)rotated->setHorizontalRotation(r12BodyDouble(filer));
        if (flags & 0x4000)
            (void)rotated->setNormal(r12BodyUnit(r12BodyVector(filer)));
    }
    if (version >= 14 && (flags & 0x8000)) {
        const short styleIndex = r12BodyInt16(filer);
        if (styleIndex >= 0) {
            KtDbObjectId styleId;
            getRecordId(kR12DimStyleTableRecord, styleIndex, styleId);
            if (!styleId.isNull())
                (void)rotated->setDimensionStyle(styleId);
        }
    }

    static const wchar_t *const kinds[7] = {
            L"AcDbRotatedDimension",   L"AcDbAlignedDimension", L"AcDb2LineAngularDimension",
            L"AcDbDiametricDimension", L"AcDbRadialDimension",  L"AcDb3PointAngularDimension",
            L"AcDbOrdinateDimension"};
    const unsigned kind = dimType & 0x1F;
    // Stops before a number beyond the table is used as an index.
    if (kind > 6)
        throw PvErrorStatus(Tavo::eInvalidIndex);
    // Kind 0 is the rotated dimension that is already there.
    if (kind != 0) {
        KtRxObject *made = ktrxCreateObject(kinds[kind]);
        auto *dimension = made ? KtDbDimension::cast(made) : nullptr;
        if (!dimension) {
            delete made;
            return;
        }
        // A successful replacement deletes the rotated dimension, so neither rotated nor dimImp
        // may be used from here on. Everything below goes through entity.
        replaceDbEntity(dimension, entity);
    }

    // The class of the object decides, not the kind number. Should the replacement not have taken
    // place, entity is still the rotated dimension and is filled as one.
    if (auto *linear = KtDbRotatedDimension::cast(entity)) {
        r12BodyTakeLinearPoints(linear, defPoints, dimLine, oblique);
        (void)linear->setRotation(rotation);
    } else if (auto *aligned = KtDbAlignedDimension::cast(entity)) {
        r12BodyTakeLinearPoints(aligned, defPoints, dimLine, oblique);
    } else if (auto *twoLine = KtDb2LineAngularDimension::cast(entity)) {
        (void)twoLine->setArcPoint(arcPoint);
        // The arc point was read with the elevation as z, in object coordinates, and is converted
        // right after it is set. The other points are set as read.
        static_cast<KtDb2LineAngularDimensionImp *>(KtDbSystemInternals::getImpObject(twoLine))
                ->toWcsArcDefPt();
        (void)twoLine->setXLine1Start(defPoints[0]);
        (void)twoLine->setXLine1End(defPoints[1]);
        (void)twoLine->setXLine2Start(defPoints[2]);
        (void)twoLine->setXLine2End(dimLine);
    } else if (auto *threePoint = KtDb3PointAngularDimension::cast(entity)) {
        (void)threePoint->setXLine1Point(defPoints[0]);
        (void)threePoint->setXLine2Point(defPoints[1]);
        (void)threePoint->setCenterPoint(defPoints[2]);
        (void)threePoint->setArcPoint(dimLine);
    } else if (auto *diametric = KtDbDiametricDimension::cast(entity)) {
        (void)diametric->setLeaderLength(leaderLength);
        (void)diametric->setChordPoint(defPoints[2]);
        (void)diametric->setFarChordPoint(dimLine);
    } else if (auto *radial = KtDbRadialDimension::cast(entity)) {
        (void)radial->setLeaderLength(leaderLength);
        (void)radial->setChordPoint(defPoints[2]);
        (void)radial->setCenter(dimLine);
    } else if (auto *ordinate = KtDbOrdinateDimension::cast(entity)) {
        (void)ordinate->setDefiningPoint(defPoints[0]);
        (void)ordinate->setLeaderEndPoint(defPoints[1]);
        (void)ordinate->setOrigin(dimLine);
        // Bit 0x40 tells an X ordinate from a Y ordinate: a byte of 0x46 is an ordinate dimension
        // along X, and 0x06 one along Y.
        if (dimType & 0x40)
            (void)ordinate->useXAxis();
        else
            (void)ordinate->useYAxis();
    }
    // The block the file holds is the dimension's picture: the fields set above leave it as
    // read, and only a dimension without a block is built anew.
    if (auto *dimension = KtDbDimension::cast(entity)) {
        if (!dimension->dimBlockId().isNull())
            KtDbDimensionImp::of(dimension)->setRecomputeFlag(false);
    }
}

void PvDwgR12FileLoader::loadViewport(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    auto *viewport = new KtDbViewport;
    // A viewport of these files has no UCS of its own.
    (void)viewport->setUcsPerViewport(false);
    entity = viewport;
    loadEntity(filer, entity);
    if (!entity)
        return;
    KtGePoint3d center(0, 0, 0);
    (void)filer->readPoint3d(&center);
    (void)viewport->setCenterPoint(center);
    (void)viewport->setWidth(r12BodyDouble(filer));
    (void)viewport->setHeight(r12BodyDouble(filer));
    // Used below just to name the VX record; the viewport itself does not receive it.
    const short number = r12BodyInt16(filer);

    for (const PvDwgR12IOContext::ViewportsInfo &info : m_ctx.viewports) {
        // The viewport is matched to its VX record by the file address of its own record, noted in
        // the list before. If no entry fits, the viewport stays without a VX record.
        if (info.address != m_ctx.recordStart)
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, info.vxId, KtDb::kForWrite, true) != Tavo::eOk)
            break;
        auto *vx = KtDbVXTableRecord::cast(object);
        if (!vx) {
            (void)object->close();
            // The address has been matched, so a VX record that cannot be used ends the search; no
            // other entry is tried.
            break;
        }
        auto *imp = static_cast<KtDbViewportImp *>(KtDbSystemInternals::getImpObject(viewport));
        (void)imp->setVxTableRecordId(info.vxId);
        // Names of VX records are the loader's to give: empty, or "1" for viewport 1.
        (void)static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(vx))
                ->_rawSetName(number == 1 ? L"1" : L"");
        // The link goes both ways: the viewport was given the record's id above, and the record
        // now gets the viewport's.
        vx->setViewportEntityId(viewport->objectId());
        // The header's VX id names the VX table, which owns every VX record and goes into each
        // save: the current viewport's record is not put in its place.
        if (vx->isViewportOn())
            (void)viewport->setOn();
        else
            (void)viewport->setOff();
        (void)vx->close();
        break;
    }
}

// Puts replacement in the place of entity. It owns replacement from the call on: either entity
// points to it afterwards, or it has been deleted. On success the old object is deleted, so other
// pointers the caller holds to it are no longer valid.
void PvDwgR12FileLoader::replaceDbEntity(KtDbEntity *replacement, KtDbEntity *&entity)
{
    if (!replacement)
        return;
    if (!entity) {
        delete replacement;
        return;
    }
    // This status is the success case: the new object has taken over, and the old one is left for
    // the caller to delete. With another status entity is unchanged.
    if (entity->handOverTo(replacement, false, true) != Tavo::eObjectToBeDeleted) {
        // The old object stays where it is.
        delete replacement;
        return;
    }
    // The hand-over gives the new object the database's defaults: the old one's properties and
    // extended data come after it.
    auto *newDimension = KtDbDimension::cast(replacement);
    auto *oldDimension = KtDbDimension::cast(entity);
    // Dimensions have many fields that the general copy does not know. copyDbDimension carries
    // them over and calls copyDbEntity itself at its end.
    if (newDimension && oldDimension)
        copyDbDimension(newDimension, oldDimension);
    else
        copyDbEntity(replacement, entity);
    delete entity;
    entity = replacement;
}

void PvDwgR12FileLoader::copyDbEntity(KtDbEntity *newEntity, KtDbEntity *oldEntity)
{
    if (!newEntity || !oldEntity)
        return;
    (void)newEntity->setPropertiesFrom(oldEntity, true);
    // The extended data and whatever else belongs to every object follow after the entity
    // properties. Either pointer being null makes the whole copy do nothing.
    copyDbObject(newEntity, oldEntity);
}

// Copies what all kinds of dimension share. The defining points are not among it, as their meaning
// differs between the kinds; loadDimension sets them after the exchange.
void PvDwgR12FileLoader::copyDbDimension(KtDbDimension *newDimension, KtDbDimension *oldDimension)
{
    if (!newDimension || !oldDimension)
        return;
    auto *newImp = static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(newDimension));
    auto *oldImp = static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(oldDimension));
    // A missing style is not passed on, so the new dimension keeps the one it has.
    if (!oldDimension->dimensionStyle().isNull())
        (void)newDimension->setDimensionStyle(oldDimension->dimensionStyle());
    (void)newDimension->setDimBlockId(oldDimension->dimBlockId());
    (void)newDimension->setElevation(oldDimension->elevation());
    (void)newDimension->setTextPosition(oldDimension->textPosition());
    // Whether the text stands at its default place is read once and applied twice: here, after the
    // text position has been set, and again after the text settings below, so that the old choice
    // holds at the end.
    const bool defaultPosition = oldDimension->isUsingDefaultTextPosition();
    if (defaultPosition)
        newDimension->useDefaultTextPosition();
    else
        newDimension->useSetTextPosition();
    (void)newDimension->setDimBlockPosition(oldDimension->dimBlockPosition());
    wchar_t *text = oldDimension->dimensionText();
    (void)newDimension->setDimensionText(text ? text : L"");
    // The text is a buffer that the caller of dimensionText owns. It is freed after the new
    // dimension has been given it; a null text is passed on as an empty string.
    delete[] text;
    (void)newDimension->setHorizontalRotation(oldDimension->horizontalRotation());
    (void)newDimension->setTextRotation(oldDimension->textRotation());
    (void)newDimension->setNormal(oldDimension->normal());
    // The block transform: block scale and overall rotation.
    newImp->setBlockScale(oldImp->blockScale());
    newImp->setOverallRotation(oldImp->overallRotation());
    newImp->setMeasurement(oldImp->storedMeasurement());
    (void)newDimension->setTextLineSpacingStyle(oldDimension->textLineSpacingStyle());
    (void)newDimension->setTextLineSpacingFactor(oldDimension->textLineSpacingFactor());
    (void)newDimension->setTextAttachment(oldDimension->textAttachment());
    if (defaultPosition)
        newDimension->useDefaultTextPosition();
    else
        newDimension->useSetTextPosition();
    newImp->setSingleReferencedBlock(oldImp->singleReferencedBlock());
    auto *newOrdinate = KtDbOrdinateDimension::cast(newDimension);
    auto *oldOrdinate = KtDbOrdinateDimension::cast(oldDimension);
    // The axis means something just between two ordinate dimensions. When loadDimension exchanges
    // its rotated dimension, this is passed over and the axis is set there.
    if (newOrdinate && oldOrdinate) {
        if (oldOrdinate->isUsingXAxis())
            (void)newOrdinate->useXAxis();
        else
            (void)newOrdinate->useYAxis();
    }
    copyDbEntity(newDimension, oldDimension);
}
