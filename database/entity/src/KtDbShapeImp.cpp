// The shape entity: its data, shape lookups, filing, drawing and editing.

#include "KtDbShapeImp.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObjectPointer.h"
#include "KtDbSymbolTable.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtMTextLayout.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps a shape as a number and a text style, with its name as a cached lookup result, and files,
// draws, edits and audits it. Names and numbers are resolved through the SHX font of a style, and
// where that fails by walking the text style table of a database. The position is stored in the
// plane of the normal, so code that deals in world points converts through the plane matrices.
// Zero as a shape number means that no shape is set or found, and the setters, the DXF readers and
// the audit rely on that.
const GUID kShapeClassId = {
        0x0ACFC00B, 0x6AB5, 0x428B, {0x9B, 0x80, 0x1C, 0x1D, 0x33, 0xDB, 0xE4, 0x07}};

/// Below this a width factor counts as positive (a backwards shape has a negative one).
constexpr double kShapeSignTolerance = 1e-10;

/// The audit information the filer's controller carries while a damaged file is recovered.
template <typename Filer> KtDbAuditInfo *shapeFilerAuditInfo(const Filer *filer)
{
    // Outside a recovery, or without a filer or controller, the result is null, and checkNormal is
    // then called without audit information.
    KtDbFilerController *controller = filer ? filer->controller() : nullptr;
    return controller ? controller->getAuditInfo() : nullptr;
}

/// The SHX font of a shape-file style record, loaded into style; null for a record that does
/// not open, is no shape file or whose font is not an SHX font.
const KtShxFont *shapeFileFont(KtDbObjectId styleId, KtGiTextStyle &style)
{
    {
        // The inner block ends the use of the record before the style is loaded from the same id
        // below.
        KtDbObjectPointer<KtDbTextStyleTableRecord> record(styleId, KtDb::kForRead);
        if (record.openStatus() != Tavo::eOk || !record->isShapeFile())
            return nullptr;
    }
    if (giFromDbTextStyle(styleId, style) != Tavo::eOk)
        return nullptr;
    // The font is reached through style, which is why the caller supplies it: style has to live as
    // long as the returned pointer is used.
    KtFont *font = style.imp()->getFont();
    if (font == nullptr || !font->isShxFont())
        return nullptr;
    return dynamic_cast<const KtShxFont *>(font);
}

/// Shape names of an SHX file are 8-bit; each byte is one character.
KtString shapeWideName(const char *name)
{
    KtString wide;
    // Going through unsigned char prevents sign extension where char is signed: byte 0xE9 becomes
    // 0x00E9 and not a value near the top of the range. A null name gives an empty string.
    for (const char *p = name; p && *p; ++p)
        wide.append(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return wide;
}

} // namespace

KtDbShapeImp::KtDbShapeImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbShapeImp::~KtDbShapeImp() = default;

Tavo::ErrorStatus KtDbShapeImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kShapeClassId;
    return Tavo::eOk;
}

// ---- Properties -----------------------------------------------------------------------------

KtGePoint3d KtDbShapeImp::position() const
{
    // m_position holds plane coordinates, so the result depends on the normal as well as on the
    // stored point.
    return KtGeMatrix3d::planeToWorld(m_normal) * m_position;
}

Tavo::ErrorStatus KtDbShapeImp::setPosition(const KtGePoint3d &position)
{
    (void)assertWriteEnabled(true, true);
    // The inverse of position(). With a normal of (0, 0, -1), a world z of 3 is stored as -3.
    m_position = KtGeMatrix3d::worldToPlane(m_normal) * position;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::setSize(double size)
{
    (void)assertWriteEnabled(true, true);
    m_size = size;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::setRotation(double rotation)
{
    (void)assertWriteEnabled(true, true);
    m_rotation = rotation;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::setWidthFactor(double widthFactor)
{
    (void)assertWriteEnabled(true, true);
    m_widthFactor = widthFactor;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::setOblique(double oblique)
{
    (void)assertWriteEnabled(true, true);
    m_oblique = oblique;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::setThickness(double thickness)
{
    (void)assertWriteEnabled(true, true);
    m_thickness = thickness;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::setNormal(const KtGeVector3d &normal)
{
    (void)assertWriteEnabled(true, true);
    // The stored plane coordinates stay as they are, so a new normal moves the shape in world
    // space. To place a shape, set the normal first and the position after it.
    m_normal = normal;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::setShapeNumber(std::int16_t shapeNumber)
{
    (void)assertWriteEnabled(true, true);
    m_shapeNumber = shapeNumber;
    // The cached name belonged to the old number. Left in place, name() would go on returning it,
    // and dxfOutFields would write it instead of the new number.
    m_name.setEmpty();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::setStyleId(KtDbObjectId styleId)
{
    (void)assertWriteEnabled(true, true);
    m_styleId = styleId;
    // The same number can have another name in the new style's font, so the name is looked up
    // afresh on the next request.
    m_name.setEmpty();
    return Tavo::eOk;
}

wchar_t *KtDbShapeImp::name() const
{
    // The lookup runs on first use and its result is kept in the object, although the method is
    // const. A failed lookup leaves the cache empty, so the next call tries again.
    if (m_name.isEmpty())
        m_name = shapeNameByIndex(m_styleId, static_cast<std::uint16_t>(m_shapeNumber));
    if (m_name.isEmpty())
        return nullptr;
    // Callers get their own copy, so later changes to the cache do not touch it, and each caller
    // has to free what it received.
    wchar_t *copy = nullptr;
    (void)ktutNewString(m_name.kwszPtr(), copy);
    return copy;
}

Tavo::ErrorStatus KtDbShapeImp::setName(const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    // The number has to be cleared first: with a null style the search would take an old nonzero
    // number for a hit and return at once.
    m_shapeNumber = 0;
    m_name = KtString(name ? name : L"");
    if (iterShapeNumberByName(m_name.kwszPtr()) == Tavo::eNoDatabase)
        return Tavo::eNoDatabase;
    // The search also answers eOk when it finds nothing, so the number decides here. The unmatched
    // name stays in m_name.
    return m_shapeNumber == 0 ? Tavo::eRecordNotInTable : Tavo::eOk;
}

// ---- Shape lookups --------------------------------------------------------------------------

std::uint16_t KtDbShapeImp::shapeIndexByName(KtDbObjectId styleId, const wchar_t *name)
{
    if (name == nullptr)
        return 0;
    // The style is a local here because the font is used only within this call.
    KtGiTextStyle style;
    const KtShxFont *font = shapeFileFont(styleId, style);
    return font ? font->shapeIndexByName(name) : 0;
}

KtString KtDbShapeImp::shapeNameByIndex(KtDbObjectId styleId, std::uint16_t) const
{
    KtGiTextStyle style;
    const KtShxFont *font = shapeFileFont(styleId, style);
    if (font == nullptr)
        return KtString();
    // The lookup reads m_shapeNumber and not the index argument, so callers store the number in
    // the member before they call.
    return shapeWideName(font->shapeNameByIndex(static_cast<unsigned short>(m_shapeNumber)));
}

// Picks the database to search in a fixed order: the one passed in, then the shape's own, then the
// host's working database. Null means that none of them exists.
KtDbDatabase *KtDbShapeImp::lookupDatabase(KtDbDatabase *db) const
{
    if (db)
        return db;
    if (KtDbDatabase *own = database())
        return own;
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

Tavo::ErrorStatus KtDbShapeImp::iterShapeNumberByName(const wchar_t *name, KtDbDatabase *db)
{
    // The shape's own style is tried first, so a name found there keeps the style even if an
    // earlier table entry has a shape of that name.
    if (!m_styleId.isNull())
        m_shapeNumber = static_cast<std::int16_t>(shapeIndexByName(m_styleId, name));
    if (m_shapeNumber != 0)
        return Tavo::eOk;
    db = lookupDatabase(db);
    if (db == nullptr)
        return Tavo::eNoDatabase;
    KtDbTextStyleTable *table = nullptr;
    if (db->getTextStyleTable(table, KtDb::kForRead) != Tavo::eOk || table == nullptr)
        return Tavo::eNullIterator;
    KtDbTextStyleTableIterator *iterator = nullptr;
    // The table is open by now, so this exit has to close it as well.
    if (table->newIterator(iterator, true, true) != Tavo::eOk || iterator == nullptr) {
        (void)table->close();
        return Tavo::eNullIterator;
    }
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbObjectId id;
        if (iterator->getRecordId(id) != Tavo::eOk)
            continue;
        // Each attempt overwrites the number, so a walk without a hit ends with 0. The method
        // still returns eOk then, and callers test m_shapeNumber.
        m_shapeNumber = static_cast<std::int16_t>(shapeIndexByName(id, name));
        if (m_shapeNumber != 0) {
            // The first style that knows the name becomes the shape's style, because a number has
            // meaning only within one font. The name is then read back from that font.
            m_styleId = id;
            m_name = shapeNameByIndex(id, static_cast<std::uint16_t>(m_shapeNumber));
            break;
        }
    }
    // The iterator works on the open table, so it goes before the table is closed.
    delete iterator;
    (void)table->close();
    return Tavo::eOk;
}

// Fills the cached name from the first style whose font names m_shapeNumber; the number argument
// is not used. The shape's own style is neither tried first nor changed.
Tavo::ErrorStatus KtDbShapeImp::iterShapeNameByNumber(std::int16_t, KtDbDatabase *db) const
{
    db = lookupDatabase(db);
    if (db == nullptr)
        return Tavo::eNoDatabase;
    KtDbTextStyleTable *table = nullptr;
    if (db->getTextStyleTable(table, KtDb::kForRead) != Tavo::eOk || table == nullptr)
        return Tavo::eNullIterator;
    KtDbTextStyleTableIterator *iterator = nullptr;
    if (table->newIterator(iterator, true, true) != Tavo::eOk || iterator == nullptr) {
        (void)table->close();
        return Tavo::eNullIterator;
    }
    // A name that is already cached ends the walk before it starts, so callers empty m_name when
    // they want a new lookup.
    for (; m_name.isEmpty() && !iterator->done(); iterator->step(true, true)) {
        KtDbObjectId id;
        if (iterator->getRecordId(id) == Tavo::eOk)
            m_name = shapeNameByIndex(id, static_cast<std::uint16_t>(m_shapeNumber));
    }
    delete iterator;
    (void)table->close();
    return Tavo::eOk;
}

// ---- DWG filing -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbShapeImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The fields carry no tags, so the reads below have to match the writes in dwgOutFields one
    // for one, in type and order. The base entity's fields come first.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&m_position);
    (void)filer->readDouble(&m_size);
    (void)filer->readDouble(&m_rotation);
    (void)filer->readDouble(&m_widthFactor);
    (void)filer->readDouble(&m_oblique);
    (void)filer->readDouble(&m_thickness);
    unsigned short number = 0;
    (void)filer->readUInt16(&number);
    // The number is filed unsigned but held signed. 40000 is held as -25536, and the cast back to
    // 16 bits unsigned gives 40000 again for lookups and writing.
    m_shapeNumber = static_cast<std::int16_t>(number);
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    (void)PvDbDwgFilerHelper::readR13Extrusion(filer, normal);
    // The normal passes through checkNormal before it is stored, with the audit information of a
    // recovery if there is one.
    m_normal = checkNormal(normal, shapeFilerAuditInfo(filer), objectId());
    KtDbHardPointerId style;
    (void)filer->readHardPointerId(&style);
    m_styleId = style;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbShapeImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The base has to write first, since dwgInFields reads its part first.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_position);
    (void)filer->writeDouble(m_size);
    (void)filer->writeDouble(m_rotation);
    (void)filer->writeDouble(m_widthFactor);
    (void)filer->writeDouble(m_oblique);
    (void)filer->writeDouble(m_thickness);
    (void)filer->writeUInt16(static_cast<unsigned short>(m_shapeNumber));
    (void)PvDbDwgFilerHelper::writeR13Extrusion(filer, m_normal);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_styleId));
    return filer->filerStatus();
}

// ---- DXF filing -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbShapeImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A bag receives the optional values even at their defaults, while other filers get them only
    // when they differ. A thickness of 0 is thus written to a bag and left out elsewhere.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    (void)filer->writeString(100, L"AcDbShape");
    if (m_thickness != 0.0 || bag)
        (void)filer->writeDouble(39, m_thickness);
    (void)filer->writePoint3d(10, m_position);
    (void)filer->writeDouble(40, m_size);
    // The name is preferred to the number; group 70 is written only when no name can be found.
    // dxfInFields accepts either group.
    wchar_t *shapeName = name();
    if (shapeName)
        (void)filer->writeString(2, shapeName);
    else
        (void)filer->writeInt16(70, m_shapeNumber);
    // name() handed over a copy, which is released once it has been written.
    void *buffer = shapeName;
    ktutDelBuffer(buffer);
    if (bag || m_rotation != 0.0)
        (void)filer->writeDouble(50, m_rotation);
    if (bag || m_widthFactor != 1.0)
        (void)filer->writeDouble(41, m_widthFactor);
    if (bag || m_oblique != 0.0)
        (void)filer->writeDouble(51, m_oblique);
    if (bag || !m_normal.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, m_normal);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbShapeImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker the shape's own data stays untouched, and the read still counts
    // as successful.
    if (!filer->atSubclassData(L"AcDbShape"))
        return Tavo::eOk;
    // The shape may not belong to a database yet while it is being read, in which case the filer's
    // database serves for the lookups.
    KtDbDatabase *fallback = database() ? database() : filer->database();
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 2:
            // Clearing the number keeps an earlier value from passing as a hit in the search.
            m_shapeNumber = 0;
            m_name = KtString(rb.resval.rstring ? rb.resval.rstring : L"");
            // The second search runs only if the first had no database at all, not if it simply
            // failed to find the name.
            if (iterShapeNumberByName(m_name.kwszPtr()) == Tavo::eNoDatabase)
                (void)iterShapeNumberByName(m_name.kwszPtr(), fallback);
            break;
        case 10:
            m_position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 39:
            m_thickness = rb.resval.rreal;
            break;
        case 40:
            m_size = rb.resval.rreal;
            break;
        case 41:
            m_widthFactor = rb.resval.rreal;
            break;
        case 50:
            m_rotation = rb.resval.rreal;
            break;
        case 51:
            m_oblique = rb.resval.rreal;
            break;
        case 70:
            m_shapeNumber = rb.resval.rint;
            // The number alone may not tell which font is meant, so the table is searched for a
            // name. The name is emptied first because the search stops at a filled one.
            m_name.setEmpty();
            (void)iterShapeNameByNumber(m_shapeNumber, fallback);
            break;
        case 210:
            m_normal = checkNormal(
                    KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                    shapeFilerAuditInfo(filer), objectId());
            break;
        // Groups that the shape does not know go to dxfReadData, so that they are not simply lost
        // here.
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    if (m_thickness != 0.0)
        (void)filer->writeDouble(39, m_thickness);
    // Below version 12 the point goes out without its z, and the extrusion further down is left
    // out too.
    if (version >= 12)
        (void)filer->writePoint3d(10, m_position);
    else
        (void)filer->writePoint2d(10, KtGePoint2d(m_position.x, m_position.y));
    (void)filer->writeDouble(40, m_size);
    // This format gets the name in group 2 in every case, as an empty string when there is none;
    // the number is not written in its place.
    wchar_t *shapeName = name();
    (void)filer->writeString(2, shapeName ? shapeName : L"");
    void *buffer = shapeName;
    ktutDelBuffer(buffer);
    if (m_rotation != 0.0)
        (void)filer->writeDouble(50, m_rotation);
    if (m_widthFactor != 1.0)
        (void)filer->writeDouble(41, m_widthFactor);
    if (m_oblique != 0.0)
        (void)filer->writeDouble(51, m_oblique);
    if (version >= 12 && !m_normal.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, m_normal);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbShapeImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The zero vector marks that no normal was read, since it can be no valid direction. The
    // current normal then stays.
    KtGeVector3d normal(0.0, 0.0, 0.0);
    double elevation = 0.0;
    // Tells whether the point brought its own z. If it did, an elevation from group 38 is ignored;
    // the decision waits until the loop ends because the groups may come in either order.
    bool zGiven = false;
    resbuf rb{};
    // A release-12 reader does not stop before the extended data by itself.
    while (!filer->atEndOfObject() && !filer->atExtendedData()
           && filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 2:
            m_shapeNumber = 0;
            m_name = KtString(rb.resval.rstring ? rb.resval.rstring : L"");
            (void)iterShapeNumberByName(m_name.kwszPtr());
            break;
        // The file reader hands 10 and 210 over whole, as a bag does; a filer that hands the
        // coordinates one by one follows with 20, 30 and 220, 230. A point read whole cannot
        // tell a missing z from 0.
        case 10:
            m_position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            zGiven = zGiven || rb.resval.rpoint[2] != 0.0;
            break;
        case 20:
            m_position.y = rb.resval.rreal;
            break;
        case 30:
            m_position.z = rb.resval.rreal;
            // An explicit group 30 counts even when its value is 0, unlike a zero z inside a whole
            // point.
            zGiven = true;
            break;
        case 38:
            elevation = rb.resval.rreal;
            break;
        case 40:
            m_size = rb.resval.rreal;
            break;
        case 41:
            m_widthFactor = rb.resval.rreal;
            break;
        case 50:
            m_rotation = rb.resval.rreal;
            break;
        case 51:
            m_oblique = rb.resval.rreal;
            break;
        case 210:
            normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 220:
            normal.y = rb.resval.rreal;
            break;
        case 230:
            normal.z = rb.resval.rreal;
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    if (!normal.isEqualTo(KtGeVector3d::kIdentity))
        m_normal = checkNormal(normal, shapeFilerAuditInfo(filer), objectId());
    // A point (4, 5, 0) with an elevation of 2.5 becomes (4, 5, 2.5). If group 30 was present, or
    // the point's z was not 0, the elevation has no effect.
    if (!zGiven && std::fabs(elevation) > 1e-10)
        m_position.z = elevation;
    return filer->filerStatus();
}

// ---- Drawing --------------------------------------------------------------------------------

bool KtDbShapeImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    // Having nothing to draw counts as success, so a shape without a style returns true.
    if (worldDraw == nullptr || m_styleId.isNull())
        return true;
    KtGiTextStyle style;
    if (fromKtDbTextStyle(style, m_styleId) != Tavo::eOk)
        return false;
    // A text style, or a shape file whose file was not found, has no shapes to draw.
    if (!style.imp()->isShapeLoaded())
        return true;
    // The flags loaded from the style record are cleared so that the shape's own values decide.
    // Upside down stays off; backward is set again below from the sign of the width factor.
    style.setBackward(false);
    style.setUpsideDown(false);
    style.setTextSize(m_size);
    // Size and sign are passed separately: a width factor of -0.8 gives a scale of 0.8 and a
    // backward style.
    style.setXScale(std::fabs(m_widthFactor));
    style.setBackward(m_widthFactor < -kShapeSignTolerance);
    style.setObliquingAngle(m_oblique);

    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    // The extents pass draws the shape as well: its box is what zooming and the entity's
    // extents need, and a pass that draws nothing would leave the shape out of both.
    KtGeVector3d direction = KtGeVector3d::kXAxis;
    // A rotation of 1e10 or more in either direction, or one that is not a number, is skipped, and
    // the shape is drawn along the plane's x axis.
    if (std::fabs(m_rotation) < 1e10)
        direction.rotateBy(m_rotation, KtGeVector3d::kZAxis);
    // The rotation is an angle within the plane, so it has to be applied before the direction is
    // taken to world space.
    direction.transformBy(toWorld);
    const KtGePoint3d at = toWorld * m_position;
    // The shape number itself is the character code of a one-character string. The unsigned cast
    // keeps numbers above 32767 from turning into negative codes.
    const wchar_t code[2] = {static_cast<wchar_t>(static_cast<std::uint16_t>(m_shapeNumber)),
                             L'\0'};
    (void)worldDraw->geometry().text(at, m_normal, direction, code, 1, true, style);
    return true;
}

// ---- Editing --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbShapeImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    // The plane passes through the world position, since the stored point is in plane coordinates.
    plane.set(position(), m_normal);
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    gripPoints.append(position());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbShapeImp::moveGripPointsAt(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    (void)assertWriteEnabled(true, true);
    // No indices or a zero offset is refused with eInvalidInput. The index values are not looked
    // at, because there is a single grip and moving it moves the whole shape.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    return transformBy(KtGeMatrix3d::translation(offset));
}

Tavo::ErrorStatus KtDbShapeImp::getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t,
                                               const KtGePoint3d &, const KtGePoint3d &,
                                               const KtGeMatrix3d &,
                                               KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    // The insertion point is the one snap point; other modes add nothing and still return eOk.
    if (mode == KtDb::kOsModeIns)
        snapPoints.append(position());
    return Tavo::eOk;
}

// Intersections are taken against the shape's bounding box and not its strokes. This form passes
// no projection plane, while the one below passes the caller's.
Tavo::ErrorStatus KtDbShapeImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              KtArray<KtGePoint3d> &points, std::intptr_t,
                                              std::intptr_t otherGsMarker) const
{
    return boundingBoxIntersectWith(other, intType, nullptr, points, otherGsMarker);
}

Tavo::ErrorStatus KtDbShapeImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              const KtGePlane &projPlane,
                                              KtArray<KtGePoint3d> &points, std::intptr_t,
                                              std::intptr_t otherGsMarker, bool) const
{
    return boundingBoxIntersectWith(other, intType, &projPlane, points, otherGsMarker);
}

void KtDbShapeImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
}

Tavo::ErrorStatus KtDbShapeImp::transformBy(const KtGeMatrix3d &xform)
{
    // The test comes before the write check, so a refused matrix changes nothing. One size, one
    // width factor and one slant could not hold an arbitrary uneven scaling.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    // Has to be taken before m_normal changes, because the stored position and angles refer to the
    // old plane.
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    // For a unit normal the transformed length is the scale. A scale of 2 doubles the thickness,
    // and the division brings the normal back to unit length.
    const KtGeVector3d moved = xform * m_normal;
    const double length = moved.length();
    m_thickness *= length;
    if (std::fabs(length) > 1e-10)
        m_normal = moved / length;
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);

    // The shape's own axes in its plane: x along the baseline over the drawn width, y up the
    // slanted height.
    KtGeVector3d x = KtGeVector3d::kXAxis;
    x.rotateBy(m_rotation, KtGeVector3d::kZAxis);
    x *= std::fabs(m_widthFactor) * m_size;
    KtGeVector3d y = KtGeVector3d::kYAxis;
    // A positive oblique leans the height clockwise, towards the baseline: with rotation 0 and an
    // oblique of 30 degrees it points 60 degrees above the baseline.
    y.rotateBy(m_rotation - m_oblique, KtGeVector3d::kZAxis);
    y *= m_size;
    // Applied from right to left: old plane to world, the transformation, then world to the new
    // plane.
    const KtGeMatrix3d inPlane = toPlane * xform * toWorld;
    // The two cross products compare the turn from baseline to height before and after. Opposite
    // directions, and so a negative dot product, mean that the matrix mirrors the shape within its
    // plane.
    const KtGeVector3d before = x.crossProduct(y);
    x.transformBy(inPlane);
    y.transformBy(inPlane);
    m_position.transformBy(inPlane);
    // Computed before x may be reversed below, so that both later tests see the same answer.
    const KtGeVector3d after = x.crossProduct(y);

    // The sign is noted now because the new width factor is computed from a length, which loses
    // it.
    const bool backwards = m_widthFactor < -kShapeSignTolerance;
    if (before.dotProduct(after) < 0.0) {
        // A mirror flips the drawing direction, so the baseline runs the other way: reversed
        // for a backwards shape too, or mirroring it back would turn it upside down.
        m_widthFactor = -m_widthFactor;
        // Take size 2, width factor 1 and rotation 0, mirrored in x: the baseline (2, 0, 0)
        // becomes (-2, 0, 0) and the height stays (0, 2, 0). Reversing the baseline keeps the
        // rotation at 0, and the width factor of -1 carries the mirror.
        x = -x;
    }
    m_rotation = KtGeVector3d::kXAxis.angleTo(x, KtGeVector3d::kZAxis);
    // Undoes the rotation minus oblique used above: with a baseline at 90 degrees and a height
    // turned by 60, the oblique is 30.
    m_oblique = m_rotation - KtGeVector3d::kYAxis.angleTo(y, KtGeVector3d::kZAxis);
    m_size = y.length();
    // Only the unmirrored case recomputes the width factor, as the mirrored one has just had its
    // sign flipped and a uniform scale keeps the ratio. A size of 0 leaves the factor alone and
    // avoids dividing by zero.
    if (before.dotProduct(after) >= 0.0 && m_size > 0.0) {
        m_widthFactor = x.length() / m_size;
        if (backwards)
            m_widthFactor = -m_widthFactor;
    }
    return Tavo::eOk;
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbShapeImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus baseStatus = KtDbEntityImp::audit(auditInfo);
    // Without audit information there is nowhere to report to, and after unrecoverable errors
    // nothing further is checked.
    if (baseStatus == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return baseStatus;
    const bool fixing = auditInfo->fixErrors();
    Tavo::ErrorStatus planar = Tavo::eOk;
    // Write access is raised only when errors are to be fixed and the shape is not already open
    // for writing, and it is lowered again afterwards. In the other cases the check runs with the
    // access at hand.
    if (fixing && !isWriteEnabled() && upgradeOpen(false) == Tavo::eOk) {
        planar = KtDb2dEntityImpl::audit(auditInfo, facade());
        (void)downgradeOpen();
    } else {
        planar = KtDb2dEntityImpl::audit(auditInfo, facade());
    }
    // An error of the normal or thickness shows in the result as well: an audit that found
    // errors never answers eOk.
    const Tavo::ErrorStatus kept = std::max(baseStatus, planar);
    if (!m_styleId.isNull() && m_shapeNumber != 0)
        return kept;
    // Counts each missing item as one error, so a shape with neither style nor number adds two.
    // They count as fixed only in a fixing run.
    const auto report = [&](const wchar_t *item) {
        auditInfo->errorsFound(1);
        auditInfo->printError(facade(), item, L"Invalid", L"Removed");
        if (fixing)
            auditInfo->errorsFixed(1);
    };
    if (m_styleId.isNull())
        report(L"Shape style (font file) is not set");
    if (m_shapeNumber == 0)
        report(L"Shape number is not set");
    // A run that only reports leaves the shape in place and says that errors remain.
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    // A shape without a style or number cannot be completed, so the fix is to erase it, with write
    // access raised first if needed.
    if (isWriteEnabled()) {
        (void)facade()->erase();
    } else if (upgradeOpen(false) == Tavo::eOk) {
        (void)facade()->erase();
        (void)downgradeOpen();
    }
    // Returned in a fixing run as well, because the shape was not repaired but given up.
    return Tavo::eUnrecoverableErrors;
}
