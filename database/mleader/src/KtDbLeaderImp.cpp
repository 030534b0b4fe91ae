// The leader: its fields, vertices, annotation association, reactions and dimension variables.

#include "KtDbLeaderImp.h"

#include "KtDbBlockReference.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimStyleTake.h"
#include "KtDbFcf.h"
#include "KtDbLeader.h"
#include "KtDbMText.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

#include <cmath>

namespace {

// Half a turn in radians; updateHookLine() cuts it into twelfths, so the limits there are 15 and
// 165 degrees.
constexpr double kLeaderPi = 3.14159265358979323846;

/// The leader's plane normal at (0,0,0)-relative origin: points are projected along it.
KtGePoint3d leaderProject(const KtGePoint3d &point, const KtGePoint3d &origin,
                          const KtGeVector3d &normal)
{
    // With origin (0,0,2) and normal (0,0,1), the point (3,4,9) lands on (3,4,2): only the
    // distance along the normal is lost.
    return point.orthoProject(KtGePlane(origin, normal));
}

} // namespace

// ---- the per-scale data -----------------------------------------------------------------------

KtDbLeaderObjectContextDataImp::KtDbLeaderObjectContextDataImp(KtDbObject *facade)
    : KtDbAnnotScaleObjectContextDataImp(facade)
{}

KtDbLeaderObjectContextDataImp::~KtDbLeaderObjectContextDataImp() = default;

// Takes the offsets and directions but not the vertices. copyFrom() copies those itself, because
// they need a check against copying an array onto itself.
void KtDbLeaderObjectContextDataImp::copyValuesFrom(const KtDbLeaderObjectContextDataImp &other)
{
    m_annotationOffset = other.m_annotationOffset;
    m_blockOffset = other.m_blockOffset;
    m_horizontalDirection = other.m_horizontalDirection;
    m_hookDirection = other.m_hookDirection;
}

// Accepts two kinds of source: a whole leader, whose embedded context is read, or a plain record
// of the base context class, which the base implementation handles. Anything else changes nothing
// and still returns eOk, so the result does not tell whether values were taken.
Tavo::ErrorStatus KtDbLeaderObjectContextDataImp::copyFrom(const KtRxObject *other)
{
    if (const KtDbLeader *leader = KtDbLeader::cast(other)) {
        const auto *imp =
                static_cast<const KtDbLeaderImp *>(KtDbSystemInternals::getImpObject(leader));
        const KtDbLeaderObjectContextDataImp &source = imp->context();
        // The context being filled may be the very one held inside the leader passed in, and then
        // the vertices are already in place.
        if (&source != this)
            m_vertices = source.m_vertices;
        copyValuesFrom(source);
        return Tavo::eOk;
    }
    // The leader's data registers no class of its own: a record of the base class is ours.
    const KtDbObject *object = KtDbObject::cast(other);
    // isA() is compared for the exact class, so a record of a class derived from the base one does
    // not take this path.
    if (object && other->isA() == KtDbAnnotScaleObjectContextData::desc())
        return KtDbAnnotScaleObjectContextDataImp::copyFrom(other);
    return Tavo::eOk;
}

// ---- construction and geometry ----------------------------------------------------------------

KtDbLeaderImp::KtDbLeaderImp(KtDbObject *facade)
    : KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>(facade), m_context(nullptr)
{}

KtDbLeaderImp::~KtDbLeaderImp() = default;

KtGeVector3d KtDbLeaderImp::normal() const
{
    assertReadEnabled();
    return m_normal;
}

// The plane comes from the stored origin and normal, not from the vertices. The answer is
// therefore kPlanar even for a leader that is empty or runs in a straight line.
Tavo::ErrorStatus KtDbLeaderImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    plane.set(m_planeOrigin, m_normal);
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

// Moves the leader rigidly into the new plane: each vertex keeps its coordinates relative to the
// plane's axes while the axes themselves change. Afterwards the vertices lie in the new plane, as
// appendVertex() and setVertexAt() expect.
Tavo::ErrorStatus KtDbLeaderImp::setPlane(const KtGePlane &plane)
{
    // The old frame is built from the normal alone, since no x axis is stored. It has to be
    // computed before m_normal and m_planeOrigin are overwritten below, or the matrix would map
    // the new plane onto itself.
    const KtGeVector3d xAxis = m_normal.perpVector();
    const KtGeVector3d yAxis = m_normal.crossProduct(xAxis);
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    plane.getCoordSystem(origin, u, v);
    const KtGeVector3d planeNormal = plane.normal();
    const KtGeMatrix3d xform = KtGeMatrix3d::alignCoordSys(m_planeOrigin, xAxis, yAxis, m_normal,
                                                           origin, u, v, planeNormal);
    for (int i = 0; i < m_context.m_vertices.length(); ++i)
        m_context.m_vertices[i].transformBy(xform);
    m_planeOrigin = origin;
    m_normal = planeNormal;
    return Tavo::eOk;
}

int KtDbLeaderImp::numVertices() const
{
    assertReadEnabled();
    return m_context.m_vertices.length();
}

// Keeps two rules for the vertex list: every added point lies in the leader's plane, and it
// differs from the one before it. The comparison uses the projected point, so in the plane z = 0
// adding (1,1,5) after (1,1,0) is refused and returns false.
bool KtDbLeaderImp::appendVertex(const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    const KtGePoint3d projected = leaderProject(point, m_planeOrigin, m_normal);
    KtArray<KtGePoint3d> &vertices = m_context.m_vertices;
    if (!vertices.isEmpty() && projected.isEqualTo(vertices.last()))
        return false;
    vertices.append(projected);
    markGraphicsModified();
    return true;
}

// Returns the number of vertices left. On an empty list it returns 0 and does not mark the
// graphics as changed.
int KtDbLeaderImp::removeLastVertex()
{
    KtArray<KtGePoint3d> &vertices = m_context.m_vertices;
    if (!vertices.isEmpty()) {
        vertices.removeLast();
        markGraphicsModified();
    }
    return vertices.length();
}

// An empty leader gives the origin, which can also be a real vertex; numVertices() tells the two
// cases apart.
KtGePoint3d KtDbLeaderImp::firstVertex() const
{
    assertReadEnabled();
    return m_context.m_vertices.isEmpty() ? KtGePoint3d::kOrigin : m_context.m_vertices.first();
}

KtGePoint3d KtDbLeaderImp::lastVertex() const
{
    assertReadEnabled();
    return m_context.m_vertices.isEmpty() ? KtGePoint3d::kOrigin : m_context.m_vertices.last();
}

Tavo::ErrorStatus KtDbLeaderImp::vertexAt(int index, KtGePoint3d &point) const
{
    assertReadEnabled();
    // On a bad index the caller's point is left untouched.
    if (index < 0 || index >= m_context.m_vertices.length())
        return Tavo::eInvalidIndex;
    point = m_context.m_vertices[index];
    return Tavo::eOk;
}

// Replaces one vertex under the same rules as appendVertex(). Only the direct neighbours are
// compared, so a leader may return to a point it passed earlier, but it never gets a segment of
// zero length this way.
bool KtDbLeaderImp::setVertexAt(int index, const KtGePoint3d &point)
{
    KtArray<KtGePoint3d> &vertices = m_context.m_vertices;
    if (index < 0 || index >= vertices.length())
        return false;
    (void)assertWriteEnabled(true, true);
    const KtGePoint3d projected = leaderProject(point, m_planeOrigin, m_normal);
    if (index > 0 && projected.isEqualTo(vertices[index - 1]))
        return false;
    if (index < vertices.length() - 1 && projected.isEqualTo(vertices[index + 1]))
        return false;
    vertices[index] = projected;
    markGraphicsModified();
    return true;
}

// The flag alone is not enough: an arrow size of practically zero also means no arrowhead,
// whatever setArrowHead() stored.
bool KtDbLeaderImp::hasArrowHead() const
{
    assertReadEnabled();
    return m_arrowHead && std::fabs(dimasz()) > 1e-10;
}

void KtDbLeaderImp::setArrowHead(bool on)
{
    (void)assertWriteEnabled(true, true);
    m_arrowHead = on;
    markGraphicsModified();
}

void KtDbLeaderImp::setSplined(bool on)
{
    (void)assertWriteEnabled(true, true);
    m_splined = on;
    markGraphicsModified();
}

KtGeVector3d KtDbLeaderImp::annotationOffset() const
{
    assertReadEnabled();
    return m_context.m_annotationOffset;
}

Tavo::ErrorStatus KtDbLeaderImp::setAnnotationOffset(const KtGeVector3d &offset)
{
    (void)assertWriteEnabled(true, true);
    m_context.m_annotationOffset = offset;
    return Tavo::eOk;
}

// Decides afresh whether the leader has a hook line. It needs a text or tolerance frame
// annotation, straight segments and at least two vertices; the flag is cleared first so that each
// early return means no hook.
void KtDbLeaderImp::updateHookLine()
{
    const KtArray<KtGePoint3d> &vertices = m_context.m_vertices;
    m_hookLine = false;
    if (m_annotationType != kMText && m_annotationType != kToleranceFrame)
        return;
    if (m_splined || vertices.length() < 2)
        return;
    // This vector points back from the last vertex to the one before it. For (0,0), (1,1) and a
    // horizontal direction of (1,0) it is (-1,-1), at 135 degrees, so there is a hook. For (0,0),
    // (10,1) the angle is about 174 degrees: the segment is nearly level and gets none. Testing
    // both ends of the range covers leaders arriving from either side.
    const KtGeVector3d last = vertices[vertices.length() - 2] - vertices.last();
    const double angle = last.angleTo(m_context.m_horizontalDirection);
    m_hookLine = angle > kLeaderPi / 12.0 && angle < 11.0 * kLeaderPi / 12.0;
}

// ---- the annotation ---------------------------------------------------------------------------

std::uint8_t KtDbLeaderImp::annotationTypeOf(const KtDbObject *object)
{
    if (KtDbMText::cast(object))
        return kMText;
    if (KtDbFcf::cast(object))
        return kToleranceFrame;
    if (KtDbBlockReference::cast(object))
        return kBlockReference;
    return kNoAnnotation;
}

// Works on m_annotationId, so callers must run it before they clear that id. An annotation that
// cannot be opened is passed over silently.
void KtDbLeaderImp::removeAnnotationReactor()
{
    KtDbObject *annotation = nullptr;
    if (ktdbOpenKtDbObject(annotation, m_annotationId, KtDb::kForWrite) != Tavo::eOk)
        return;
    (void)annotation->removePersistentReactor(objectId());
    (void)annotation->close();
}

// Replaces the annotation and links both ways: the leader stores the id, and the annotation lists
// the leader as a persistent reactor, which is how modified() and erased() get called. The old
// link goes first, so a null id, an object that won't open or an unsupported type leaves the
// leader with no annotation rather than the former one.
void KtDbLeaderImp::setAnnotation(KtDbLeaderObjectContextDataImp &context, const KtDbObjectId &id)
{
    if (!m_annotationId.isNull())
        removeAnnotationReactor();
    m_annotationType = kNoAnnotation;
    m_annotationId = KtDbObjectId::kNull;
    if (id.isNull())
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return;
    const std::uint8_t type = annotationTypeOf(object);
    // The insertion point is copied while the object is open, because it is closed before the
    // offset is worked out.
    KtGePoint3d insertion;
    if (const KtDbBlockReference *reference = KtDbBlockReference::cast(object))
        insertion = reference->position();
    (void)object->close();
    if (type == kNoAnnotation)
        return;
    m_annotationType = type;
    m_annotationId = id;
    // The first opening, for read, only classifies the object. Write access is asked for once the
    // type is known to be supported, so unsuitable objects are never opened for write.
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) == Tavo::eOk) {
        object->addPersistentReactor(objectId());
        (void)object->close();
    }
    if (type == kBlockReference) {
        const KtGePoint3d last =
                context.m_vertices.isEmpty() ? KtGePoint3d::kOrigin : context.m_vertices.last();
        // A last vertex at (5,2,0) and a block inserted at (3,2,0) give the offset (2,0,0),
        // pointing from the block to the leader's end.
        context.m_blockOffset = last - insertion;
    }
}

Tavo::ErrorStatus KtDbLeaderImp::attachAnnotation(const KtDbObjectId &id)
{
    (void)assertWriteEnabled(true, true);
    setAnnotation(m_context, id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::detachAnnotation()
{
    if (m_annotationId.isNull())
        return Tavo::eNotApplicable;
    (void)assertWriteEnabled(true, true);
    // The reactor must go while m_annotationId is still set; clearing the id first would leave the
    // annotation notifying a leader that no longer refers to it.
    removeAnnotationReactor();
    m_annotationType = kNoAnnotation;
    m_annotationId = KtDbObjectId::kNull;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::evaluateLeader()
{
    (void)assertWriteEnabled(true, true);
    if (m_annotationType == kNoAnnotation || m_annotationId.isNull())
        return Tavo::eNotApplicable;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, m_annotationId, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eNullObjectId;
    // The annotation is open for write here and lists this leader as a reactor, so a change to it
    // can come back as modified(). The flag makes that call return at once, and it stays up until
    // after the close so that notifications sent on closing are ignored too.
    m_inLayout = true;
    const Tavo::ErrorStatus es = evaluateLeader(m_context, KtDbEntity::cast(object));
    (void)object->close();
    m_inLayout = false;
    markGraphicsModified();
    return es;
}

// ---- reactions --------------------------------------------------------------------------------

void KtDbLeaderImp::modified(const KtDbObject *object)
{

    // Skips notifications caused by the leader's own layout, and those that arrive when nothing is
    // attached.
    if (m_inLayout || m_annotationType == kNoAnnotation || m_annotationId.isNull())
        return;
    // The annotation telling of its change is open already; one opened anew is closed again.
    KtDbObject *annotation = nullptr;
    // Records who opened the annotation, so that an object belonging to the notifier is not closed
    // here.
    bool opened = false;
    if (object && object->objectId() == m_annotationId) {
        annotation = const_cast<KtDbObject *>(object);
    } else {
        if (ktdbOpenKtDbObject(annotation, m_annotationId, KtDb::kForRead) != Tavo::eOk)
            return;
        opened = true;
    }
    bool wasWritable = false;
    // A leader told while it is open for write (it changed the annotation itself) stays so.
    const bool upgrade = !isWriteEnabled();
    // Layout writes to the leader's fields, so a leader that is only open for notification has to
    // be upgraded first. If that fails, the layout is skipped but the annotation opened above is
    // still closed.
    if (!upgrade || upgradeFromNotify(wasWritable) == Tavo::eOk) {
        (void)evaluateLeader(m_context, KtDbEntity::cast(annotation));
        markGraphicsModified();
        if (upgrade)
            (void)downgradeToNotify(wasWritable);
    }
    if (opened)
        (void)annotation->close();
}

// Handles both directions: erasing the annotation drops the link, and unerasing it restores the
// link.
void KtDbLeaderImp::erased(const KtDbObject *object, bool erasing)
{
    assertNotifyEnabled();
    if (!object)
        return;
    KtDbDatabase *db = database();
    // While the database is loading or an undo is running, the link is left exactly as it is.
    if ((db && db->isDatabaseLoading()) || isUndoing())
        return;
    bool wasWritable = false;
    const bool upgrade = !isWriteEnabled();
    if (upgrade && upgradeFromNotify(wasWritable) != Tavo::eOk)
        return;
    if (erasing) {
        // Only the leader's side is cleared. The reactor entry on the erased object stays, and the
        // unerase branch below relies on it to recognise its former annotation.
        if (object->objectId() == m_annotationId) {
            m_annotationType = kNoAnnotation;
            m_annotationId = KtDbObjectId::kNull;
        }
    } else if (m_annotationId.isNull() && m_annotationType == kNoAnnotation
               && object->hasPersistentReactor(objectId())) {
        // Reached only when the leader has taken no other annotation meanwhile. The type is
        // derived again from the object, and the block offset is recomputed because the last
        // vertex may have moved since the erase.
        m_annotationType = annotationTypeOf(object);
        if (const KtDbBlockReference *reference = KtDbBlockReference::cast(object)) {
            const KtGePoint3d last = m_context.m_vertices.isEmpty() ? KtGePoint3d::kOrigin
                                                                    : m_context.m_vertices.last();
            m_context.m_blockOffset = last - reference->position();
        }
        if (m_annotationType != kNoAnnotation)
            m_annotationId = object->objectId();
    }
    if (upgrade)
        (void)downgradeToNotify(wasWritable);
}

void KtDbLeaderImp::goodbye(const KtDbObject *)
{
    m_annotationId = KtDbObjectId::kNull;
}

// Strikes this leader from the reactor list of a copy of its annotation; otherwise changes to the
// copy would go on notifying a leader that points at the original.
void KtDbLeaderImp::copied(const KtDbObject *, const KtDbObject *newObject)
{
    auto *copy = const_cast<KtDbObject *>(newObject);
    if (!copy)
        return;
    // A copy already open for write is left that way for whoever opened it; only an upgrade made
    // here is undone.
    if (copy->isWriteEnabled()) {
        (void)copy->removePersistentReactor(objectId());
        return;
    }
    if (copy->upgradeOpen() != Tavo::eOk)
        return;
    (void)copy->removePersistentReactor(objectId());
    (void)copy->downgradeOpen();
}

// ---- dimension variables ----------------------------------------------------------------------

double KtDbLeaderImp::dimasz() const
{
    return dimVarDouble(41, 0.18);
}

double KtDbLeaderImp::dimgap() const
{
    return dimVarDouble(147, 0.09);
}

double KtDbLeaderImp::dimscale() const
{
    return dimVarDouble(40, 1.0);
}

double KtDbLeaderImp::dimtxt() const
{
    return dimVarDouble(140, 0.18);
}

int KtDbLeaderImp::dimlwd() const
{
    return dimVarInt(371, -2);
}

bool KtDbLeaderImp::dimsah() const
{
    return dimVarBool(173, false);
}

int KtDbLeaderImp::dimtad() const
{
    return dimVarInt(77, 0);
}

// A DIMSCALE of zero counts as 1, so sizes multiplied by it do not vanish.
double KtDbLeaderImp::actualScale() const
{
    const double scale = dimscale();
    return std::fabs(scale) <= 1e-10 ? 1.0 : scale;
}

// With an arrow size of 0.18, a scale of 2 gives 0.36 and a scale of 0 gives 0.18. The sign is
// dropped, so the result can be used as a length.
double KtDbLeaderImp::arrowSize() const
{
    return std::fabs(dimasz() * actualScale());
}

// The counterpart of arrowSize() for a given style record instead of the leader's own variables.
// It treats a zero scale the same way but keeps the sign of the product.
double KtDbLeaderImp::dimSize(const KtDbDimStyleTableRecord &record)
{
    double scale = record.dimscale();
    if (scale <= 1e-10 && scale >= -1e-10)
        scale = 1.0;
    return scale * record.dimasz();
}

void KtDbLeaderImp::getDimstyleData(KtDbDimStyleTableRecord *record) const
{
    if (!record)
        return;
    (void)KtDbDimStyleTableRecordImp::setDimstyleDataImpl(dimStyleId(), facade(), record);
}

Tavo::ErrorStatus KtDbLeaderImp::setDimstyleData(KtDbDimStyleTableRecord *record)
{
    if (!record || !KtDbDimStyleTableRecord::cast(record))
        return Tavo::eInvalidInput;
    return KtDbDimStyleTableRecordImp::getDimstyleDataImpl(dimStyleId(), facade(), record);
}

Tavo::ErrorStatus KtDbLeaderImp::setDimstyleData(KtDbObjectId recordId)
{
    // Both overloads end in the pointer version, so its check for a null or foreign record applies
    // here as well.
    return ktdbTakeDimStyleRecord(
            recordId, [this](KtDbDimStyleTableRecord *record) { return setDimstyleData(record); });
}

// ---- after a load -----------------------------------------------------------------------------

void syncDefaultAnnotationContextData(KtDbObject *object, int fileType)
{
    // Acts only on file type 0; for any other value, or without a database, context manager or
    // scale collection, the object is left alone.
    if (!object || fileType != 0)
        return;
    KtDbDatabase *db = object->database();
    if (!db)
        return;
    KtDbObjectContextManager *manager = db->objectContextManager();
    KtDbObjectContextCollection *collection =
            manager ? manager->contextCollection(L"ACDB_ANNOTATIONSCALES") : nullptr;
    if (!collection)
        return;
    KtDbObjectContext *current = collection->currentContext(object);
    // A context takes over only what scale objects give; a leader leaves it as it is.
    if (current)
        (void)current->copyFrom(object);
}
