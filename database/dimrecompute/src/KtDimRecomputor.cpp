// The recomputor base: the common flow of measuring and building a dimension's entities.

#include "KtDimRecomputor.h"

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"
#include "KtDbExtents.h"
#include "KtDbFieldHooks.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPoint.h"
#include "KtDbSolid.h"
#include "KtDbSymbolUtilities.h"
#include "KtGeMatrix3d.h"
#include "KtRxModuleGlobal.h"
#include "PvKernel32.h"
#include "TavoResBuf.h"

#include <cmath>
#include <memory>
#include <utility>

// Measures a dimension and turns it into drawable entities, leaving the steps that depend on the
// kind of dimension empty here. The public calls share one path: fill a temporary style record,
// copy the dimension's settings into members, prepare the points, measure, and then either build
// entities, return the value or format a text. All geometry between getDimParams and
// xformPlaneToWorld lies in the dimension's own plane, so the normal, elevation and text position
// read at the start are used again at the end. The getters at the bottom read the style record and
// decide which values are multiplied by the overall scale.
KTRX_DEFINE_CLASS(KtDimRecomputor, KtRxObject, L"DIMRECOMPUTOR", L"VuRuVuvuvu", 0, 0, 0,
                  makeKtDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtDimRecomputor()
{
    // An instance made this way has no dimension attached. While mDimImp is null, the measuring,
    // building and formatting calls return eNullPtr before they touch the style or the database.
    return new KtDimRecomputor;
}

namespace {

// A length or angle this close to 0 counts as 0.
constexpr double kRecomputorZeroTol = 1e-10;
// Text rotations this close to 0 are taken as unrotated text.
constexpr double kRecomputorTextRotationTol = 1e-5;

using RecomputorGetVarProc = int (*)(const wchar_t *name, resbuf *value);

// Stands in for a dimension that belongs to no database. The result can still be null when there
// are no host services, so callers test it before use.
KtDbDatabase *recomputorWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// A style id that names a dimension style record; an id that cannot be opened at the moment
// (open for write elsewhere) is left to the style copy, which falls back on its own. otherClass
// tells an id of an object that is no dimension style.
bool recomputorStyleResolves(const KtDbObjectId &id, bool &otherClass)
{
    otherClass = false;
    // These ids return false with otherClass still false, because no object was opened. The caller
    // then replaces the style without first clearing the stored id.
    if (id.isNull() || !id.isValid() || id.isErased())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return true;
    otherClass = KtDbDimStyleTableRecord::cast(object) == nullptr;
    (void)object->close();
    return !otherClass;
}

// A negative DIMLFAC applies to paper space only: in model space it measures with 1.0.
double recomputorLinearFactor(const KtDbDimension *dimension, KtDbDatabase *db, double factor)
{
    const KtDbObjectId ownerId = dimension->ownerId();
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    bool layout = false;
    bool model = false;
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, ownerId, KtDb::kForRead) == Tavo::eOk) {
        const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(owner);
        // Model space is itself a layout block, so layout covers both kinds of space and model
        // then separates them. An owner that is an ordinary block leaves both flags false and goes
        // on to the editor query below.
        layout = block != nullptr && block->isLayout();
        model = layout && ownerId == symbols->blockModelSpaceId(block->database());
        (void)owner->close();
    } else if (!ownerId.isNull() && db != nullptr) {
        // A space that its writer holds open (a dimension appended and closed before its space)
        // is still known by its id.
        model = ownerId == symbols->blockModelSpaceId(db);
        // Without the opened record there is no isLayout to ask, so only the model space id and
        // the current paper space id are recognised here.
        layout = model || ownerId == symbols->blockPaperSpaceId(db);
    }
    if (layout) {
        if (model)
            return factor < 0.0 ? 1.0 : factor;
        return std::fabs(factor);
    }
    // In an ordinary block the space is the one the user works in: ask the editor, which the
    // database library may run without.
    if (db == nullptr || db->tilemode())
        return factor;
    // The function is looked up by name in the running executable, so this library needs no link
    // dependency on the editor. RecomputorGetVarProc has to match the exported function's
    // signature, since the cast removes any compiler check.
    auto getVar = reinterpret_cast<RecomputorGetVarProc>(
            GetProcAddress(GetModuleHandle(nullptr), "ktedGetVar"));
    if (getVar == nullptr)
        return factor < 0.0 ? 1.0 : factor;
    resbuf value = {};
    // CVPORT is 1 when paper space itself is active rather than a viewport, so the factor's size
    // applies there. A failed query falls through to the factor as it stands.
    if (getVar(L"CVPORT", &value) == RS_NORMAL && value.resval.rint == 1)
        return std::fabs(factor);
    return factor;
}

// The point's own z is replaced, not added to: (1, 2, 7) with elevation 3 is transformed as (1, 2,
// 3). The point arrives by value, so the caller's copy stays as it was.
KtGePoint3d recomputorAtElevation(KtGePoint3d point, double elevation, const KtGeMatrix3d &toWorld)
{
    point.z = elevation;
    return point.transformBy(toWorld);
}

} // namespace

KtDimRecomputor::KtDimRecomputor() = default;

KtDimRecomputor::KtDimRecomputor(KtDbDimensionImp *dimension) : mDimImp(dimension) {}

KtDimRecomputor::~KtDimRecomputor() = default;

// Fills record with the variables the dimension is to be drawn with and sets mDatabase on the way.
// If the dimension's style is usable, that is all. Otherwise the database's current variables are
// used, and the dimension itself is switched to the current style, so this call can change the
// dimension even when only a value or a text was asked for.
void KtDimRecomputor::takeEffectiveStyle(KtDbDimStyleTableRecord *record)
{
    KtDbDimension *dimension = mDimImp->dimension();
    mDatabase = dimension->database();
    if (mDatabase == nullptr)
        mDatabase = recomputorWorkingDatabase();

    const KtDbObjectId styleId = mDimImp->dimStyleId();
    bool otherClass = false;
    if (recomputorStyleResolves(styleId, otherClass)
        && KtDbDimStyleTableRecordImp::setDimstyleDataImpl(styleId, dimension, record) == Tavo::eOk)
        return;
    // Without a database the record keeps the default variables it was made with.
    if (mDatabase == nullptr)
        return;
    // The database writes its current variables through this pointer into the caller's record,
    // which stays owned by the caller.
    KtDbDimStyleTableRecord *current = record;
    (void)mDatabase->getDimstyleData(current);
    // This id is read once and used twice below: the style the dimension is moved to is also the
    // one its overrides are stored against.
    const KtDbObjectId currentId = mDatabase->dimstyle();
    // An object of another class holds no reactor of the dimension to move away.
    if (otherClass)
        mDimImp->setDimStyleIdRaw(KtDbObjectId());
    (void)mDimImp->setDimensionStyle(currentId, true);
    // The current variables become overrides, so that the style the dimension shows stays what
    // the record holds.
    if (mDimImp->isWriteEnabled())
        (void)KtDbDimStyleTableRecordImp::getDimstyleDataImpl(currentId, dimension, record);
}

// Runs the whole sequence and appends the resulting entities to the caller's array. The order
// matters: getDimParams supplies the plane and the text position, preprocessDimPoints and
// updateMeasurement work from them, and buildDimension needs the measured value for its text. A
// missing dimension returns eNullPtr with the array untouched.
Tavo::ErrorStatus KtDimRecomputor::recomputeForBuildBlock(KtArray<KtDbEntity *> &entities,
                                                          bool drawDirect)
{
    if (mDimImp == nullptr)
        return Tavo::eNullPtr;
    // The record is a temporary that never joins a database. The unique_ptr frees it on return, so
    // nothing built from it may keep a pointer to it.
    std::unique_ptr<KtDbDimStyleTableRecord> record(new KtDbDimStyleTableRecord);
    takeEffectiveStyle(record.get());
    KtDbDimension *dimension = mDimImp->dimension();
    getDimParams(dimension);
    // The colour and the direct-draw flag are set before building because byBlockRuleColor and
    // appendDefPoints consult them. The two calls that only measure or format leave both members
    // alone.
    mDimColor = dimension->color();
    mDrawDirect = drawDirect;
    preprocessDimPoints(record.get());
    updateMeasurement(record.get());
    buildDimension(entities, record.get());
    // The text position may have moved while building, so it is written back to the dimension only
    // after buildDimension has finished.
    setDimParams(dimension);
    // The measured value is stored only when the dimension is open for write. On a dimension open
    // for read it stays in mMeasurement.
    if (mDimImp->isWriteEnabled())
        mDimImp->setMeasurement(mMeasurement);
    // This comes last because the builders work in plane coordinates. An entity appended after
    // this step would stay in the plane system.
    xformPlaneToWorld(entities);
    return Tavo::eOk;
}

// The same sequence as a full build, but without making entities. The dimension still receives its
// text position and, when open for write, its measurement, so this is more than a plain query. On
// eNullPtr, value is not assigned.
Tavo::ErrorStatus KtDimRecomputor::getDimValueWithRecompute(double &value)
{
    if (mDimImp == nullptr)
        return Tavo::eNullPtr;
    std::unique_ptr<KtDbDimStyleTableRecord> record(new KtDbDimStyleTableRecord);
    takeEffectiveStyle(record.get());
    KtDbDimension *dimension = mDimImp->dimension();
    getDimParams(dimension);
    preprocessDimPoints(record.get());
    updateMeasurement(record.get());
    if (mDimImp->isWriteEnabled())
        mDimImp->setMeasurement(mMeasurement);
    setDimParams(dimension);
    value = mMeasurement;
    return Tavo::eOk;
}

// Formats a value and a text chosen by the caller with this dimension's style, instead of its own
// measurement and text. The measuring step still runs, so that the other members formatting may
// read are filled in. Neither the measurement nor the text position is written back to the
// dimension.
Tavo::ErrorStatus KtDimRecomputor::getFormatStrWithRecompute(KtString &text, double value,
                                                             const wchar_t *format)
{
    if (format == nullptr || mDimImp == nullptr)
        return Tavo::eNullPtr;
    mMeasurement = value;
    mDimText = format;
    std::unique_ptr<KtDbDimStyleTableRecord> record(new KtDbDimStyleTableRecord);
    takeEffectiveStyle(record.get());
    getDimParams(mDimImp->dimension());
    updateMeasurement(record.get());
    // The kind's steps read the dimension's own text and measure it again; the caller asked for
    // its value and text.
    mMeasurement = value;
    mDimText = format;
    // The result is built in a local string, so the caller's text changes only once formatting has
    // returned.
    KtString formatted;
    formatMeasurement(formatted, record.get());
    text = formatted;
    return Tavo::eOk;
}

// Copies what the later steps need out of the dimension into members. Some reads depend on earlier
// ones: the normal must be known before the text position is converted, and the entity linetype
// before the linetype fallbacks. A null dimension leaves the members as they were.
void KtDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    if (dimension == nullptr)
        return;
    mLinetypeId = dimension->linetypeId();
    mLinetypeScale = dimension->linetypeScale();
    mLineWeight = static_cast<std::int16_t>(dimension->lineWeight());
    mDatabase = dimension->database();
    if (mDatabase == nullptr)
        mDatabase = recomputorWorkingDatabase();

    // The database has to be settled first, because the factor rule may look up model and paper
    // space in it. The stored factor therefore already has the sign rule applied.
    mDimLfac = recomputorLinearFactor(dimension, mDatabase, dimension->dimlfac());
    mMeasurementSystem = mDatabase ? static_cast<std::int32_t>(mDatabase->measurement()) : 0;
    mNormal = dimension->normal();
    mUserTextPosition = !dimension->isUsingDefaultTextPosition();

    // A dimension with a field takes its text from the field's code rather than from the stored
    // dimension text.
    if (dimension->hasFields()) {
        KtDbObjectId fieldId;
        KtDbObject *field = nullptr;
        if (dimension->getField(L"TEXT", fieldId) == Tavo::eOk
            && ktdbOpenKtDbObject(field, fieldId, KtDb::kForRead) == Tavo::eOk) {
            mDimText = KtDbFieldHooks::codeOf(field, 2);
            (void)field->close();
        }
    } else {
        // dimensionText hands over an array that the caller must free, so it is copied into
        // mDimText before delete[]. A null result becomes an empty text.
        wchar_t *text = dimension->dimensionText();
        mDimText = text ? text : L"";
        delete[] text;
    }
    // The pointer is kept without ownership and is used again when the text entity is created, so
    // the dimension has to stay open until building is done.
    mDimension = const_cast<KtDbDimension *>(dimension);

    mTextPosition = dimension->textPosition();
    // From here on the text position is in plane coordinates. setDimParams applies the opposite
    // transform with the same normal, so mNormal must not change between the two.
    mTextPosition.transformBy(KtGeMatrix3d::worldToPlane(mNormal));
    mHorizontalRotation = dimension->horizontalRotation();
    mTextRotation = dimension->textRotation();
    // Tiny rotations are snapped to exactly 0.0: 0.000005 radians becomes 0, while 0.001 is kept.
    if (std::fabs(mTextRotation) <= kRecomputorTextRotationTol)
        mTextRotation = 0.0;
    mTextLineSpacingStyle = static_cast<std::int32_t>(dimension->textLineSpacingStyle());
    mTextLineSpacingFactor = dimension->textLineSpacingFactor();
    mTextAttachment = dimension->textAttachment();

    mDimTfill = static_cast<std::int16_t>(dimension->dimtfill());
    mDimTfillClr = dimension->dimtfillclr();
    mDimFxlenOn = dimension->dimfxlenOn();
    // The fixed length is stored already multiplied by the overall scale: 1.5 at scale 2 is kept
    // as 3.0. buildExtLine uses it directly and must not scale it again.
    mDimFxlen = dimension->dimfxlen() * dimension->dimscale();
    mDimLtype = dimension->dimltype();
    // The linetypes fall back in a chain. An unset extension linetype takes the dimension line's,
    // and an unset dimension line linetype takes the dimension entity's own. The dimension line
    // therefore has to be resolved first.
    if (mDimLtype.isNull())
        mDimLtype = mLinetypeId;
    mDimLtex1 = dimension->dimltex1();
    if (mDimLtex1.isNull())
        mDimLtex1 = mDimLtype;
    mDimLtex2 = dimension->dimltex2();
    if (mDimLtex2.isNull())
        mDimLtex2 = mDimLtype;

    // Bit 1 marks the first arrow as flipped and bit 2 the second, so both flipped gives 3. The
    // reset keeps flags of an earlier run from staying set.
    mArrowFlip = 0;
    if (dimension->getArrowFirstIsFlipped())
        mArrowFlip |= 1;
    if (dimension->getArrowSecondIsFlipped())
        mArrowFlip |= 2;
    mInspection = dimension->inspection();
    mInspectionFrame = dimension->inspectionFrame();
    mInspectionLabel = dimension->inspectionLabel();
    mInspectionRate = dimension->inspectionRate();
    mElevation = dimension->elevation();
}

// Writes the text position back in world coordinates. It works on a copy, so mTextPosition stays
// in the plane for whatever runs afterwards. The parameter is unused; the target is the dimension
// held by mDimImp.
void KtDimRecomputor::setDimParams(KtDbDimension *) const
{
    if (mDimImp == nullptr)
        return;
    KtGePoint3d position = mTextPosition;
    position.transformBy(KtGeMatrix3d::planeToWorld(mNormal));
    (void)mDimImp->setTextPosition(position, false);
}

// Adds nothing at this level, so a plain base instance completes a recompute successfully with an
// unchanged array.
void KtDimRecomputor::buildDimension(KtArray<KtDbEntity *> &, KtDbDimStyleTableRecord *) {}

// Leaves the points alone. A kind that derives points from one another does so here, before
// anything is measured.
void KtDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *) {}

// Leaves mMeasurement as it is, so a kind that measures has to assign it here. The callers read
// that member straight afterwards.
void KtDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *) {}

int KtDimRecomputor::getDimTypeFlag() const
{
    return 100;
}

// Moves each finished entity from the dimension's plane to world coordinates and gives it the
// dimension's normal. Only the classes tested below are handled; an entity of another class is
// passed over, so a builder that adds a new class needs a branch here. Null entries are skipped.
void KtDimRecomputor::xformPlaneToWorld(KtArray<KtDbEntity *> &entities) const
{
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(mNormal);
    for (int i = 0; i < entities.length(); ++i) {
        KtDbEntity *entity = entities[i];
        if (entity == nullptr)
            continue;
        if (KtDbPoint *point = KtDbPoint::cast(entity)) {
            (void)point->setPosition(recomputorAtElevation(point->position(), mElevation, toWorld));
            (void)point->setNormal(mNormal);
        } else if (KtDbLine *line = KtDbLine::cast(entity)) {
            // Both ends are computed before either is set, so the new line is derived entirely
            // from plane coordinates.
            const KtGePoint3d start =
                    recomputorAtElevation(line->startPoint(), mElevation, toWorld);
            const KtGePoint3d end = recomputorAtElevation(line->endPoint(), mElevation, toWorld);
            (void)line->setStartPoint(start);
            (void)line->setEndPoint(end);
            (void)line->setNormal(mNormal);
        } else if (KtDbBlockReference *reference = KtDbBlockReference::cast(entity)) {
            // The normal first, as it re-expresses the stored position; the plane position is
            // taken before and set afterwards.
            const KtGePoint3d position = reference->position();
            (void)reference->setNormal(mNormal);
            (void)reference->setPosition(recomputorAtElevation(position, mElevation, toWorld));
        } else if (KtDbArc *arc = KtDbArc::cast(entity)) {
            (void)arc->setCenter(recomputorAtElevation(arc->center(), mElevation, toWorld));
            (void)arc->setNormal(mNormal);
        } else if (KtDbMText *text = KtDbMText::cast(entity)) {
            // The direction is taken before the normal is changed, while it is still expressed in
            // the plane, and is then turned into world terms once.
            const KtGeVector3d direction = text->direction();
            (void)text->setNormal(mNormal);
            (void)text->setLocation(recomputorAtElevation(text->location(), mElevation, toWorld));
            (void)text->setDirection(KtGeVector3d(direction).transformBy(toWorld));
        } else if (KtDbSolid *solid = KtDbSolid::cast(entity)) {
            // Only three corners are read, because the arrowhead solid repeats its tip as the
            // fourth. Writing the third corner to index 3 as well keeps the shape a closed
            // triangle. All corners are read before the normal changes.
            KtGePoint3d corners[3];
            for (unsigned short c = 0; c < 3; ++c)
                (void)solid->getPointAt(c, corners[c]);
            (void)solid->setNormal(mNormal);
            for (unsigned short c = 0; c < 3; ++c)
                (void)solid->setPointAt(c, recomputorAtElevation(corners[c], mElevation, toWorld));
            (void)solid->setPointAt(3, recomputorAtElevation(corners[2], mElevation, toWorld));
        }
    }
}

// Gives the horizontal and vertical directions of the text within the plane by turning the
// standard axes back by the horizontal rotation. With a rotation of 90 degrees, xAxis becomes (0,
// -1, 0) and yAxis becomes (1, 0, 0).
void KtDimRecomputor::getUCS(KtGeVector3d &xAxis, KtGeVector3d &yAxis) const
{
    xAxis = KtGeVector3d::kXAxis;
    yAxis = KtGeVector3d::kYAxis;
    xAxis.rotateBy(-mHorizontalRotation, KtGeVector3d::kZAxis);
    yAxis.rotateBy(-mHorizontalRotation, KtGeVector3d::kZAxis);
}

// Uses the layer helper with mDatabase, which getDimParams has to have set. A failure is reported
// as a null id.
KtDbObjectId KtDimRecomputor::getLayerDefpointsId() const
{
    KtDbObjectId id;
    if (KtDbSymbolUtilities::makeDefpointsLayer(id, mDatabase) != Tavo::eOk)
        id.setNull();
    return id;
}

// Adds a point entity for each definition point. Nothing is added when drawing directly, so code
// after it cannot count on these entries being in the array. The points are expected in plane
// coordinates, as xformPlaneToWorld later places them in the world.
void KtDimRecomputor::appendDefPoints(KtArray<KtDbEntity *> &entities, const KtGePoint3d *points,
                                      int count) const
{
    if (mDrawDirect)
        return;
    const KtDbObjectId layer = getLayerDefpointsId();
    for (int i = 0; i < count; ++i) {
        auto *point = new KtDbPoint;
        point->setDatabaseDefaults(mDatabase);
        (void)point->setPosition(points[i]);
        (void)point->setColorIndex(0, true);
        (void)point->setLayer(layer, true);
        entities.append(point);
    }
}

// Intersects the line through p1 along d1 with the line through p2 along d2, using x and y only.
// Parallel lines leave result untouched, so the caller should give it a usable value beforehand.
void KtDimRecomputor::intersectLines(KtGePoint3d &result, const KtGePoint3d &p1,
                                     const KtGePoint3d &p2, const KtGeVector3d &d1,
                                     const KtGeVector3d &d2)
{
    const double c = d1.y * d2.x - d2.y * d1.x;
    if (std::fabs(c) <= kRecomputorZeroTol)
        return;
    // t counts in lengths of d1, which need not be a unit vector. For p1 (0, 0), d1 (1, 0), p2 (3,
    // -2) and d2 (0, 1), c is -1 and t is -3 / -1 = 3, which gives (3, 0).
    const double t = (d2.x * (p2.y - p1.y) - d2.y * (p2.x - p1.x)) / c;
    result = p1 + t * d1;
}

// Appends the points where the segment p1-p2 crosses the sides of the box, seen in x and y. The
// array is not cleared first. A segment wholly inside the box adds nothing. The segment (-5, 5) to
// (5, 5) against a box from (0, 0) to (10, 10) adds only (0, 5).
void KtDimRecomputor::intersectLineAndExts(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                           const KtDbExtents &box, KtArray<KtGePoint3d> &points)
{
    const KtGePoint3d low = box.minPoint();
    const KtGePoint3d high = box.maxPoint();

    // The left and the right side.
    KtGePoint3d a = p1;
    KtGePoint3d b = p2;
    if (a.x > b.x)
        std::swap(a, b);
    // A vertical segment is skipped here, since the division below would have no usable width. The
    // bottom and top pass still handles it.
    if (std::fabs(b.x - a.x) > kRecomputorZeroTol) {
        for (const double x : {low.x, high.x}) {
            if (x < a.x || x > b.x)
                continue;
            // t is the fraction of the way from a to b and also interpolates z, so a sloping
            // segment keeps its height at the crossing.
            const double t = (x - a.x) / (b.x - a.x);
            const double y = a.y + t * (b.y - a.y);
            if (y >= low.y && y <= high.y)
                points.append(KtGePoint3d(x, y, a.z + t * (b.z - a.z)));
        }
    }

    // The bottom and the top side; a corner met before is not listed twice.
    a = p1;
    b = p2;
    if (a.y > b.y)
        std::swap(a, b);
    // A horizontal segment can only meet the left and right sides, which are already done.
    if (std::fabs(b.y - a.y) <= kRecomputorZeroTol)
        return;
    for (const double y : {low.y, high.y}) {
        if (y < a.y || y > b.y)
            continue;
        const double t = (y - a.y) / (b.y - a.y);
        const double x = a.x + t * (b.x - a.x);
        if (x < low.x || x > high.x)
            continue;
        const KtGePoint3d crossing(x, y, a.z + t * (b.z - a.z));
        bool known = false;
        // A diagonal through the corner (0, 0) is found once on the left side and again on the
        // bottom side; this search drops the second. It also compares with points the caller had
        // in the array beforehand.
        for (int i = 0; i < points.length() && !known; ++i)
            known = points[i].isEqualTo(crossing);
        if (!known)
            points.append(crossing);
    }
}

// The effective dimension variables.

short KtDimRecomputor::getDimadec(const KtDbDimStyleTableRecord *style) const
{
    return style->dimadec();
}

bool KtDimRecomputor::getDimalt(const KtDbDimStyleTableRecord *style) const
{
    return style->dimalt();
}

unsigned short KtDimRecomputor::getDimaltd(const KtDbDimStyleTableRecord *style) const
{
    return style->dimaltd();
}

double KtDimRecomputor::getDimaltf(const KtDbDimStyleTableRecord *style) const
{
    return style->dimaltf();
}

double KtDimRecomputor::getDimaltrnd(const KtDbDimStyleTableRecord *style) const
{
    return style->dimaltrnd();
}

short KtDimRecomputor::getDimalttd(const KtDbDimStyleTableRecord *style) const
{
    return style->dimalttd();
}

unsigned char KtDimRecomputor::getDimalttz(const KtDbDimStyleTableRecord *style) const
{
    return style->dimalttz();
}

short KtDimRecomputor::getDimaltu(const KtDbDimStyleTableRecord *style) const
{
    return style->dimaltu();
}

unsigned char KtDimRecomputor::getDimaltz(const KtDbDimStyleTableRecord *style) const
{
    return style->dimaltz();
}

KtString KtDimRecomputor::getDimapost(const KtDbDimStyleTableRecord *style) const
{
    return style->dimapost();
}

// With a stored size of 0.18 and a scale of 2 the result is 0.36. buildArrow starts from the
// unscaled record value and applies the scale itself.
double KtDimRecomputor::getDimasz(const KtDbDimStyleTableRecord *style) const
{
    return style->dimasz() * style->dimscale();
}

short KtDimRecomputor::getDimatfit(const KtDbDimStyleTableRecord *style) const
{
    return style->dimatfit();
}

short KtDimRecomputor::getDimaunit(const KtDbDimStyleTableRecord *style) const
{
    return style->dimaunit();
}

short KtDimRecomputor::getDimazin(const KtDbDimStyleTableRecord *style) const
{
    return style->dimazin();
}

KtDbObjectId KtDimRecomputor::getDimblk(const KtDbDimStyleTableRecord *style) const
{
    return style->dimblk();
}

KtDbObjectId KtDimRecomputor::getDimblk1(const KtDbDimStyleTableRecord *style) const
{
    return style->dimblk1();
}

KtDbObjectId KtDimRecomputor::getDimblk2(const KtDbDimStyleTableRecord *style) const
{
    return style->dimblk2();
}

// Only the size is scaled; with a positive scale the sign of the stored value survives, so a
// caller can still tell negative, zero and positive apart.
double KtDimRecomputor::getDimcen(const KtDbDimStyleTableRecord *style) const
{
    return style->dimcen() * style->dimscale();
}

KtCmColor KtDimRecomputor::getDimclrd(const KtDbDimStyleTableRecord *style) const
{
    return style->dimclrd();
}

KtCmColor KtDimRecomputor::getDimclre(const KtDbDimStyleTableRecord *style) const
{
    return style->dimclre();
}

KtCmColor KtDimRecomputor::getDimclrt(const KtDbDimStyleTableRecord *style) const
{
    return style->dimclrt();
}

short KtDimRecomputor::getDimdec(const KtDbDimStyleTableRecord *style) const
{
    return style->dimdec();
}

double KtDimRecomputor::getDimdle(const KtDbDimStyleTableRecord *style) const
{
    return style->dimdle() * style->dimscale();
}

// Returned without the overall scale, unlike the extension line offsets, so a caller that needs a
// drawn distance has to apply getDimscale itself.
double KtDimRecomputor::getDimdli(const KtDbDimStyleTableRecord *style) const
{
    return style->dimdli();
}

wchar_t KtDimRecomputor::getDimdsep(const KtDbDimStyleTableRecord *style) const
{
    return style->dimdsep();
}

double KtDimRecomputor::getDimexe(const KtDbDimStyleTableRecord *style) const
{
    return style->dimexe() * style->dimscale();
}

double KtDimRecomputor::getDimexo(const KtDbDimStyleTableRecord *style) const
{
    return style->dimexo() * style->dimscale();
}

short KtDimRecomputor::getDimfrac(const KtDbDimStyleTableRecord *style) const
{
    return style->dimfrac();
}

double KtDimRecomputor::getDimgap(const KtDbDimStyleTableRecord *style) const
{
    return style->dimgap() * style->dimscale();
}

unsigned short KtDimRecomputor::getDimjust(const KtDbDimStyleTableRecord *style) const
{
    return style->dimjust();
}

KtDbObjectId KtDimRecomputor::getDimldrblk(const KtDbDimStyleTableRecord *style) const
{
    return style->dimldrblk();
}

// The factor as the style stores it, sign included. mDimLfac holds the dimension's own factor
// after the model and paper space rule, so the two can differ.
double KtDimRecomputor::getDimlfac(const KtDbDimStyleTableRecord *style) const
{
    return style->dimlfac();
}

bool KtDimRecomputor::getDimlim(const KtDbDimStyleTableRecord *style) const
{
    return style->dimlim();
}

short KtDimRecomputor::getDimlunit(const KtDbDimStyleTableRecord *style) const
{
    return style->dimlunit();
}

KtDb::LineWeight KtDimRecomputor::getDimlwd(const KtDbDimStyleTableRecord *style) const
{
    return style->dimlwd();
}

KtDb::LineWeight KtDimRecomputor::getDimlwe(const KtDbDimStyleTableRecord *style) const
{
    return style->dimlwe();
}

KtString KtDimRecomputor::getDimpost(const KtDbDimStyleTableRecord *style) const
{
    return style->dimpost();
}

double KtDimRecomputor::getDimrnd(const KtDbDimStyleTableRecord *style) const
{
    return style->dimrnd();
}

bool KtDimRecomputor::getDimsah(const KtDbDimStyleTableRecord *style) const
{
    return style->dimsah();
}

double KtDimRecomputor::getDimscale(const KtDbDimStyleTableRecord *style) const
{
    return style->dimscale();
}

bool KtDimRecomputor::getDimsd1(const KtDbDimStyleTableRecord *style) const
{
    return style->dimsd1();
}

bool KtDimRecomputor::getDimsd2(const KtDbDimStyleTableRecord *style) const
{
    return style->dimsd2();
}

bool KtDimRecomputor::getDimse1(const KtDbDimStyleTableRecord *style) const
{
    return style->dimse1();
}

bool KtDimRecomputor::getDimse2(const KtDbDimStyleTableRecord *style) const
{
    return style->dimse2();
}

bool KtDimRecomputor::getDimsoxd(const KtDbDimStyleTableRecord *style) const
{
    return style->dimsoxd();
}

short KtDimRecomputor::getDimtad(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtad();
}

short KtDimRecomputor::getDimtdec(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtdec();
}

double KtDimRecomputor::getDimtfac(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtfac();
}

bool KtDimRecomputor::getDimtih(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtih();
}

bool KtDimRecomputor::getDimtix(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtix();
}

double KtDimRecomputor::getDimtm(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtm();
}

short KtDimRecomputor::getDimtmove(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtmove();
}

bool KtDimRecomputor::getDimtofl(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtofl();
}

bool KtDimRecomputor::getDimtoh(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtoh();
}

bool KtDimRecomputor::getDimtol(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtol();
}

unsigned char KtDimRecomputor::getDimtolj(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtolj();
}

double KtDimRecomputor::getDimtp(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtp();
}

double KtDimRecomputor::getDimtsz(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtsz() * style->dimscale();
}

// Not scaled, because this is a proportion of the text height rather than a length. Multiplied by
// the scaled result of getDimtxt, it gives a drawn offset.
double KtDimRecomputor::getDimtvp(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtvp();
}

KtDbObjectId KtDimRecomputor::getDimtxsty(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtxsty();
}

// The height the style asks for. setTextProperty prefers the text style's fixed height when that
// is not zero, so the drawn text can differ from this value.
double KtDimRecomputor::getDimtxt(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtxt() * style->dimscale();
}

unsigned char KtDimRecomputor::getDimtzin(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtzin();
}

bool KtDimRecomputor::getDimupt(const KtDbDimStyleTableRecord *style) const
{
    return style->dimupt();
}

unsigned char KtDimRecomputor::getDimzin(const KtDbDimStyleTableRecord *style) const
{
    return style->dimzin();
}

// Scaled like mDimFxlen, but read from the style record instead of the dimension. buildExtLine
// uses the member.
double KtDimRecomputor::getDimfxlen(const KtDbDimStyleTableRecord *style) const
{
    return style->dimfxlen() * style->dimscale();
}

bool KtDimRecomputor::getDimfxlenOn(const KtDbDimStyleTableRecord *style) const
{
    return style->dimfxlenOn();
}

double KtDimRecomputor::getDimjogang(const KtDbDimStyleTableRecord *style) const
{
    return style->dimjogang();
}

short KtDimRecomputor::getDimtfill(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtfill();
}

KtCmColor KtDimRecomputor::getDimtfillclr(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtfillclr();
}

short KtDimRecomputor::getDimarcsym(const KtDbDimStyleTableRecord *style) const
{
    return style->dimarcsym();
}

// May be a null id when no linetype is set. The fallback to the dimension's own linetype exists
// only in mDimLtype, which the line builders use.
KtDbObjectId KtDimRecomputor::getDimltype(const KtDbDimStyleTableRecord *style) const
{
    return style->dimltype();
}

KtDbObjectId KtDimRecomputor::getDimltex1(const KtDbDimStyleTableRecord *style) const
{
    return style->dimltex1();
}

bool KtDimRecomputor::getDimtxtdirection(const KtDbDimStyleTableRecord *style) const
{
    return style->dimtxtdirection();
}

double KtDimRecomputor::getDimmzf(const KtDbDimStyleTableRecord *style) const
{
    return style->dimmzf();
}

KtString KtDimRecomputor::getDimmzs(const KtDbDimStyleTableRecord *style) const
{
    return KtString(style->dimmzs());
}

double KtDimRecomputor::getDimaltmzf(const KtDbDimStyleTableRecord *style) const
{
    return style->dimaltmzf();
}

KtString KtDimRecomputor::getDimaltmzs(const KtDbDimStyleTableRecord *style) const
{
    return KtString(style->dimaltmzs());
}

KtDbObjectId KtDimRecomputor::getDimltex2(const KtDbDimStyleTableRecord *style) const
{
    return style->dimltex2();
}
