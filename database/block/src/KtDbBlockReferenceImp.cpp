// Block reference data, block transform, attributes and transforms.

#include "KtDbBlockReferenceImp.h"

#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpText.h"
#include "KtDbMInsertBlock.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtRxClass.h"

#include <cmath>
#include <memory>

namespace {
constexpr double kBlockRefTwoPi = 6.28318530717958647692;
constexpr double kBlockRefPi = 3.14159265358979323846;

/// The record opened for read and closed again on leaving scope.
class BlockRefOpenRecord
{
public:
    // The caller picks the mode: setBlockTableRecord and subClose pass kForWrite because they edit
    // the record's reference list, the transform code passes kForRead. After construction, test
    // record before use; it is non-null only when the open and the cast both succeeded, and status
    // then holds eOk.
    BlockRefOpenRecord(KtDbObjectId id, KtDb::OpenMode mode)
    {
        // A null id leaves both members at their defaults, so status reads eNullObjectId without
        // an open being tried.
        if (id.isNull())
            return;
        KtDbObject *object = nullptr;
        status = ktdbOpenKtDbObject(object, id, mode);
        if (status != Tavo::eOk)
            return;
        record = KtDbBlockTableRecord::cast(object);
        // An object of another class has to be closed right here, since the destructor closes only
        // what record points to.
        if (!record) {
            (void)object->close();
            status = Tavo::eNotThatKindOfClass;
        }
    }

    ~BlockRefOpenRecord()
    {
        if (record)
            (void)record->close();
    }

    // Copying is barred because two holders of one pointer would each close the record.
    BlockRefOpenRecord(const BlockRefOpenRecord &) = delete;
    BlockRefOpenRecord &operator=(const BlockRefOpenRecord &) = delete;

    KtDbBlockTableRecord *record = nullptr;
    Tavo::ErrorStatus status = Tavo::eNullObjectId;
};

KtGeMatrix3d blockRefScaling(const KtGeScale3d &scale)
{
    KtGeMatrix3d m;
    m(0, 0) = scale.sx;
    m(1, 1) = scale.sy;
    m(2, 2) = scale.sz;
    return m;
}

/// The per-axis scale of m, the X scale negated for a matrix that mirrors or is singular;
/// m's axes are divided by their scales.
KtGeScale3d blockRefRemoveScale(KtGeMatrix3d &m)
{
    KtGeScale3d scale;
    // The scale of an axis is the length of its matrix column, so it comes out as zero or more; a
    // mirror cannot show up here and is put into the X sign below.
    for (unsigned c = 0; c < 3; ++c)
        scale[c] = std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c));
    // The sign has to be set before the division, which then turns the X column round and leaves a
    // right-handed frame. With columns (-2,0,0), (0,2,0), (0,0,2) the determinant is -8, the scale
    // becomes (-2,2,2) and the X column ends as (1,0,0).
    if (m.det() <= 0.0)
        scale.sx = -scale.sx;
    for (unsigned c = 0; c < 3; ++c) {
        // A collapsed axis keeps its zero column, as dividing by its scale would fill the matrix
        // with NaN.
        if (scale[c] == 0.0)
            continue;
        for (unsigned r = 0; r < 3; ++r)
            m(r, c) /= scale[c];
    }
    return scale;
}

// Adds a single turn, which is enough for the results of atan2, as these never lie below -pi:
// -pi/2 becomes 3pi/2.
double blockRefPositiveAngle(double angle)
{
    return angle < 0.0 ? angle + kBlockRefTwoPi : angle;
}

// For this normal the object plane's axes are the world axes, so callers can skip the matrix work.
bool blockRefIsZAxis(const KtGeVector3d &normal)
{
    return normal == KtGeVector3d::kZAxis;
}
} // namespace

KtDbBlockReferenceImp::KtDbBlockReferenceImp(KtDbObject *facade) : Base(facade) {}

KtDbBlockReferenceImp::~KtDbBlockReferenceImp() = default;

KtDbObjectId KtDbBlockReferenceImp::blockTableRecord() const
{
    assertReadEnabled();
    return m_blockRecordId;
}

// Moves the reference from the old record's reference list to the new one's. Both lists hold
// object ids, so a reference that has no id yet just stores the record id, and subClose does the
// registration later.
Tavo::ErrorStatus KtDbBlockReferenceImp::setBlockTableRecord(KtDbObjectId id)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (id != m_blockRecordId) {
        const KtDbObjectId self = objectId();
        // Runs while m_blockRecordId still names the old record; the member is overwritten only at
        // the end.
        if (!m_blockRecordId.isNull() && !self.isNull())
            KtDbImpBlockTableRecord::removeReferenceId(m_blockRecordId, self);
        BlockRefOpenRecord next(id, KtDb::kForWrite);
        if (next.record && !self.isNull())
            m_inRecordList = KtDbImpBlockTableRecord::addReferenceId(next.record, self);
    }
    m_blockRecordId = id;
    return Tavo::eOk;
}

KtGePoint3d KtDbBlockReferenceImp::position() const
{
    assertReadEnabled();
    return m_position;
}

Tavo::ErrorStatus KtDbBlockReferenceImp::setPosition(const KtGePoint3d &position)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    m_position = position;
    return Tavo::eOk;
}

KtGeScale3d KtDbBlockReferenceImp::scaleFactors() const
{
    assertReadEnabled();
    return m_scale;
}

Tavo::ErrorStatus KtDbBlockReferenceImp::setScaleFactors(const KtGeScale3d &scale)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_scale = scale;
    return Tavo::eOk;
}

double KtDbBlockReferenceImp::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

// The angle is stored exactly as given, so -1.0 reads back as -1.0. By contrast, setBlockTransform
// and transformBy bring theirs up from negative values.
Tavo::ErrorStatus KtDbBlockReferenceImp::setRotation(double angle)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    m_rotation = angle;
    return Tavo::eOk;
}

KtGeVector3d KtDbBlockReferenceImp::normal() const
{
    assertReadEnabled();
    return m_normal;
}

// Keeps the coordinates relative to the object plane and lets the world position follow the new
// normal. Turning the normal from +Z to -Z takes a position of (0,0,5) to (0,0,-5).
Tavo::ErrorStatus KtDbBlockReferenceImp::setNormal(const KtGeVector3d &normal)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The order matters: ocsPosition reads the old m_normal and toWcsPosition the new one, so the
    // assignment must stand between them. Until toWcsPosition has run, m_position holds plane
    // coordinates instead of world ones.
    m_position = ocsPosition();
    m_normal = normal.normal();
    toWcsPosition();
    return Tavo::eOk;
}

// m_position is kept in world coordinates; this converts a copy, leaving the member alone.
KtGePoint3d KtDbBlockReferenceImp::ocsPosition() const
{
    if (blockRefIsZAxis(m_normal))
        return m_position;
    return KtGePoint3d(m_position).transformBy(KtGeMatrix3d::worldToPlane(m_normal));
}

void KtDbBlockReferenceImp::toWcsPosition()
{
    if (!blockRefIsZAxis(m_normal))
        m_position.transformBy(KtGeMatrix3d::planeToWorld(m_normal));
}

// Builds the block-to-world matrix. Read from right to left, a point is shifted by the negated
// base point, scaled, laid into the plane of m_normal, turned about that normal and moved to
// position. With base (1,0,0), scale 2, no rotation, normal Z and position (10,0,0), the block
// point (2,0,0) lands at (12,0,0), and the base point itself lands on position.
KtGeMatrix3d KtDbBlockReferenceImp::composeTransform(const KtGePoint3d &position,
                                                     const KtGeScale3d &scale,
                                                     double rotation) const
{
    KtGeMatrix3d planeToWorld = KtGeMatrix3d::planeToWorld(m_normal);
    planeToWorld.setTranslation(KtGeVector3d(0, 0, 0));
    KtGeMatrix3d m =
            KtGeMatrix3d::rotation(rotation, m_normal) * (planeToWorld * blockRefScaling(scale));
    // Set before the base shift is multiplied in, because setTranslation would overwrite the
    // shift's contribution.
    m.setTranslation(position.asVector());
    const BlockRefOpenRecord block(m_blockRecordId, KtDb::kForRead);
    // If the record cannot be opened, the matrix is still returned, just without a base point
    // shift.
    if (block.record) {
        const KtGePoint3d base = block.record->origin();
        if (!base.isEqualTo(KtGePoint3d::kOrigin))
            m = m * KtGeMatrix3d::translation(-base.asVector());
    }
    return m;
}

KtGeMatrix3d KtDbBlockReferenceImp::blockTransform() const
{
    assertReadEnabled();
    return composeTransform(m_position, m_scale, m_rotation);
}

// The inverse of composeTransform: splits xform into position, scale, rotation and normal. The
// checks come before the first member is written, so a refused matrix leaves the stored placement
// as it was.
Tavo::ErrorStatus KtDbBlockReferenceImp::setBlockTransform(const KtGeMatrix3d &xform)
{
    if (!xform.isScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    std::unique_ptr<BlockRefOpenRecord> block;
    // A reference without a record accepts the matrix with no base point and no uniform-scaling
    // check; a record id that does not open is an error.
    if (!m_blockRecordId.isNull()) {
        block = std::make_unique<BlockRefOpenRecord>(m_blockRecordId, KtDb::kForRead);
        if (!block->record)
            return Tavo::eInvalidInput;
        // A block marked kUniform refuses matrices such as scale (2,1,1), even though they passed
        // the isScaledOrtho test above.
        if (block->record->blockScaling() == KtDbBlockTableRecord::kUniform
            && !xform.isUniScaledOrtho())
            return Tavo::eCannotScaleNonUniformly;
    }
    KtGeMatrix3d m = xform;
    if (block) {
        const KtGePoint3d base = block->record->origin();
        // Cancels the negated base shift that composeTransform multiplies in, so the translation
        // left in m is the insertion point itself.
        if (!base.isEqualTo(KtGePoint3d::kOrigin))
            m = m * KtGeMatrix3d::translation(base.asVector());
    }
    // Must precede getCoordSystem: afterwards the axes have unit length and any mirroring sits in
    // the X scale, so z can serve directly as the normal.
    m_scale = blockRefRemoveScale(m);
    KtGePoint3d origin;
    KtGeVector3d x, y, z;
    m.getCoordSystem(origin, x, y, z);
    m_position = origin;
    m_normal = z;
    // Expressed in the plane of the new normal, the X axis has only x and y parts, and their angle
    // is the rotation.
    x.transformBy(KtGeMatrix3d::worldToPlane(m_normal));
    m_rotation = blockRefPositiveAngle(std::atan2(x.y, x.x));
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// Works on its arguments alone and reads no member. Unlike setBlockTransform it knows no block
// record, so position is the plain translation of xform with no base point taken into account.
void KtDbBlockReferenceImp::decompTransform(const KtGeMatrix3d &xform, KtGePoint3d &position,
                                            KtGeScale3d &scale, double &rotation,
                                            KtGeVector3d &normal)
{
    KtGeVector3d x, y, z;
    xform.getCoordSystem(position, x, y, z);
    // A matrix that flattens Z gives no direction to normalize, so the world Z axis stands in.
    normal = z.length() > 0.0 ? z / z.length() : KtGeVector3d::kZAxis;
    KtGeMatrix3d m = KtGeMatrix3d::worldToPlane(normal) * xform;
    scale = blockRefRemoveScale(m);
    rotation = blockRefPositiveAngle(std::atan2(m(1, 0), m(0, 0)));
}

// Takes only uniformly scaled orthogonal matrices, so the axes stay perpendicular and the new
// placement can be derived from the three transformed axis vectors without composing the block
// matrix or opening the record.
Tavo::ErrorStatus KtDbBlockReferenceImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    const KtGeScale3d old = m_scale;
    KtGeVector3d x(old.sx, 0, 0);
    if (std::fabs(m_rotation) > 1e-10)
        x = KtGeVector3d(old.sx * std::cos(m_rotation), old.sx * std::sin(m_rotation), 0);
    // Not turned by the rotation, unlike x: y and z are used for their lengths only, while the
    // direction of x also yields the new rotation.
    KtGeVector3d y(0, old.sy, 0);
    KtGeVector3d z(0, 0, old.sz);
    // Needs the normal from before the change, so it has to be built ahead of the m_normal update
    // below.
    const KtGeMatrix3d m2 = xform * KtGeMatrix3d::planeToWorld(m_normal);
    // Lengths within 1e-8 of 1 become exactly 1.0, so repeated moves and rotations do not let a
    // unit scale drift.
    auto snapped = [](const KtGeVector3d &v) {
        const double length = v.length();
        return std::fabs(length - 1.0) <= 1e-8 ? 1.0 : length;
    };
    x.transformBy(m2);
    y.transformBy(m2);
    z.transformBy(m2);
    KtGeScale3d next(snapped(x), snapped(y), snapped(z));
    // Lengths carry no sign, so the old signs of Y and Z are put back here; the X sign is settled
    // below from the determinant.
    if (!(old.sy > 0.0))
        next.sy = -next.sy;
    if (!(old.sz > 0.0))
        next.sz = -next.sz;
    m_position.transformBy(xform);
    m_normal.transformBy(xform);
    m_normal.normalize();
    x.transformBy(KtGeMatrix3d::worldToPlane(m_normal));
    m_rotation = std::atan2(x.y, x.x);
    const double det = xform.det();
    // X must end up negative when exactly one of old scale and matrix mirrors. Since x then points
    // backwards, half a turn is added to make up for the negated scale. With old.sx = -2, rotation
    // 0 and the identity matrix, atan2 gives pi, adding pi gives a full turn, which wraps to 0,
    // and sx stays -2.
    if ((old.sx > 0.0 && det < 0.0) || (old.sx <= 0.0 && det >= 0.0)) {
        m_rotation += kBlockRefPi;
        next.sx = -next.sx;
    }
    if (m_rotation < 0.0)
        m_rotation += kBlockRefTwoPi;
    else if (m_rotation >= kBlockRefTwoPi)
        m_rotation -= kBlockRefTwoPi;
    m_scale = next;
    // The reference itself has its new placement by now, so an error returned from here concerns
    // the attributes.
    const Tavo::ErrorStatus attributes = transformAttributes(xform);
    (void)xDataTransformBy(xform);
    return attributes;
}

// Stops at the first failure; attributes handled before it stay transformed.
Tavo::ErrorStatus KtDbBlockReferenceImp::transformAttributes(const KtGeMatrix3d &xform)
{
    std::unique_ptr<KtDbObjectIterator> it(chain().newIterator(true, true));
    if (!it)
        return Tavo::eOk;
    const bool resident = !objectId().isNull();
    for (; !it->done(); it->step()) {
        // Without a database id the chain's members are reached by pointer instead of by opening
        // ids. Entries that are not attributes are passed over.
        if (!resident) {
            KtDbEntity *entity = it->entity();
            if (!KtDbAttribute::cast(entity))
                continue;
            const Tavo::ErrorStatus es = entity->transformBy(xform);
            if (es != Tavo::eOk)
                return es;
            continue;
        }
        KtDbObject *object = nullptr;
        // Attributes have to follow their reference even when their own layer is locked.
        Tavo::ErrorStatus es =
                ktdbForceOpenObjectOnLockedLayer(object, it->objectId(), KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        KtDbEntity *entity = KtDbEntity::cast(object);
        es = entity ? entity->transformBy(xform) : Tavo::eNotThatKindOfClass;
        (void)object->close();
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

// Compares the exact class with isA, so a class derived from either of these two does not qualify.
bool KtDbBlockReferenceImp::takesAttributes() const
{
    const KtRxClass *cls = facade()->isA();
    return cls == KtDbBlockReference::desc() || cls == KtDbMInsertBlock::desc();
}

void KtDbBlockReferenceImp::copyReferenceDataTo(KtDbBlockReferenceImp *copy) const
{
    // Attributes are not copied here; getTransformedCopy sets the flag again once it has appended
    // one.
    copy->m_hasAttributes = false;
    copy->m_rotation = m_rotation;
    copy->m_position = m_position;
    copy->m_scale = m_scale;
    copy->m_normal = m_normal;
    // The copy is not registered with the record: it has no id yet, and its first close
    // registers it.
    copy->m_blockRecordId = m_blockRecordId;
    copy->m_inRecordList = false;
}

// On eCopyFailed from creation, or when the matrix is refused, copy stays null and the new object
// is deleted; otherwise the caller receives the clone.
Tavo::ErrorStatus KtDbBlockReferenceImp::getTransformedCopy(const KtGeMatrix3d &xform,
                                                            KtDbEntity *&copy) const
{
    assertReadEnabled();
    copy = nullptr;
    KtRxClass *cls = facade()->isA();
    KtRxObject *created = cls ? cls->create() : nullptr;
    auto *clone = KtDbBlockReference::cast(created);
    if (!clone) {
        delete created;
        return Tavo::eCopyFailed;
    }
    auto *cloneImp = static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(clone));
    // Both copies must come before setBlockTransform, which works from the clone's own placement
    // and block record id.
    copyCommonDataTo(clone);
    copyReferenceDataTo(cloneImp);
    Tavo::ErrorStatus es = clone->setBlockTransform(xform * clone->blockTransform());
    if (es != Tavo::eOk) {
        delete clone;
        return es;
    }
    (void)cloneImp->xDataTransformBy(xform);
    cloneImp->transformAnnotationData(xform);
    // Only the reference and the multiple insert own attributes; further derived classes
    // have none to carry over.
    std::unique_ptr<KtDbObjectIterator> it(attributeIterator());
    const bool resident = !objectId().isNull();
    for (; it && !it->done(); it->step()) {
        KtDbObject *source = nullptr;
        if (resident) {
            es = ktdbOpenKtDbObject(source, it->objectId(), KtDb::kForRead);
            if (es != Tavo::eOk)
                continue;
        } else {
            // This pointer comes straight from the chain and was not opened here, so it is not
            // closed below either.
            source = it->entity();
        }
        auto *attribute = KtDbAttribute::cast(source);
        KtDbEntity *duplicate = attribute ? KtDbEntity::cast(attribute->clone()) : nullptr;
        // Closed after cloning and before the checks, so that entries which are not attributes are
        // closed as well. From here on, attribute serves only as a null test.
        if (resident)
            (void)source->close();
        if (!attribute)
            continue;
        if (!duplicate) {
            es = Tavo::eCopyFailed;
            continue;
        }
        // The per-scale placements of the attribute move with it, mirrored like its text.
        static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(duplicate))
                ->transformAnnotations(KtDbText::cast(duplicate), xform, true, false);
        es = duplicate->transformBy(xform);
        (void)cloneImp->append(duplicate);
        cloneImp->m_hasAttributes = true;
    }
    if (cloneImp->m_hasAttributes)
        cloneImp->chain().addSeqEndIfNotPresent();
    copy = clone;
    return es;
}

// With a database id the work goes to the other overload. Without one the attribute is only
// chained and flagged, and subClose adds the sequence end.
Tavo::ErrorStatus KtDbBlockReferenceImp::appendAttribute(KtDbEntity *attribute)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!objectId().isNull()) {
        KtDbObjectId scratch;
        return appendAttribute(scratch, attribute);
    }
    if (!attribute)
        return Tavo::eNullEntityPointer;
    if (!takesAttributes())
        return Tavo::eIllegalEntityType;
    (void)append(attribute);
    m_hasAttributes = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockReferenceImp::appendAttribute(KtDbObjectId &id, KtDbEntity *attribute)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!takesAttributes())
        return Tavo::eIllegalEntityType;
    if (objectId().isNull())
        return Tavo::eNoDatabase;
    if (!attribute)
        return Tavo::eNullEntityPointer;
    id = append(attribute);
    // The flag limits the sequence end call to the first attribute added.
    if (!id.isNull() && !m_hasAttributes) {
        chain().addSeqEndIfNotPresent();
        m_hasAttributes = true;
    }
    return Tavo::eOk;
}

// Null for classes that take no attributes, so callers test the result; the iterator is theirs to
// delete.
KtDbObjectIterator *KtDbBlockReferenceImp::attributeIterator() const
{
    if (!takesAttributes())
        return nullptr;
    return chain().newIterator(true, false);
}

Tavo::ErrorStatus KtDbBlockReferenceImp::subClose()
{
    const Tavo::ErrorStatus es = Base::subClose();
    if (m_hasAttributes)
        chain().addSeqEndIfNotPresent();
    if (es != Tavo::eOk)
        return es;
    // Registers a new reference that had no id when its record was set. m_inRecordList keeps one
    // already listed by setBlockTableRecord from being added twice.
    if (isNewObject() && !m_blockRecordId.isNull() && !m_inRecordList) {
        BlockRefOpenRecord block(m_blockRecordId, KtDb::kForWrite);
        if (!block.record)
            return block.status;
        if (!objectId().isNull())
            m_inRecordList = KtDbImpBlockTableRecord::addReferenceId(block.record, objectId());
    }
    return Tavo::eOk;
}
