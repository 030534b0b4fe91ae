// The feature control frame's data: its text, placement and style, its dimension variables,
// its DWG record and DXF groups, transformation and LIST.

#include "KtDbFcfImp.h"

#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimStyleTake.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFcf.h"
#include "KtDbFilerController.h"
#include "KtDbListOutput.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectPointer.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

namespace {

/// {CA4FC63B-83D0-4850-BA4A-9868DC153581}
constexpr _GUID kFcfClassId = {
        0xCA4FC63B, 0x83D0, 0x4850, {0xBA, 0x4A, 0x98, 0x68, 0xDC, 0x15, 0x35, 0x81}};

/// The name of the record id, empty when it does not open as a symbol table record or has none.
/// Sets status to the open's answer.
KtString fcfStyleName(const KtDbObjectId &id, Tavo::ErrorStatus &status)
{
    KtString name;
    KtDbObject *object = nullptr;
    status = ktdbOpenKtDbObject(object, id, KtDb::kForRead);
    if (status != Tavo::eOk)
        return name;
    // A record of another kind leaves the name empty while the status can still be eOk, which is
    // why the callers test both the status and the name.
    if (const KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object))
        (void)record->getName(name);
    // After a successful open the close's answer replaces the open's, so eOk at the end means that
    // both went through.
    status = object->close();
    return name;
}

} // namespace

// ---- the layouts ------------------------------------------------------------------------------

void KtDbFcfImp::Cache::clear(bool all, const KtDbFcfObjectContextData *data)
{
    // Dropping everything is for changes that affect each scale, such as style or transformation.
    // Emptying the array also discards the scale entries themselves, so references obtained from
    // find are no longer usable.
    if (all) {
        m_items.setLogicalLength(0);
        return;
    }
    // Without context data the key is 1.0, the same one currentScale uses for a frame that has
    // none, so both sides address the same entry.
    double scale = 1.0;
    if (data != nullptr)
        (void)data->getScale(scale);
    for (int i = 0; i < m_items.length(); ++i) {
        // The entry stays in the array with its scale and loses just its rows; layoutItem sees
        // that it has no layout and fills it again. Scales are compared exactly, so a key has to
        // come from the same source on both sides.
        if (m_items[i].scale == scale)
            m_items[i].clear();
    }
}

KtDbFcfImp::CacheItem &KtDbFcfImp::Cache::find(double scale)
{
    // A linear search by exact scale. An unknown scale gets an empty entry, so the call always
    // returns one; the reference points into the array and should not be held across another find
    // or clear.
    for (int i = 0; i < m_items.length(); ++i) {
        if (m_items[i].scale == scale)
            return m_items[i];
    }
    CacheItem item;
    item.scale = scale;
    m_items.append(item);
    return m_items.last();
}

// ---- data -------------------------------------------------------------------------------------

KtDbFcfImp::KtDbFcfImp(KtDbObject *facade) : KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>(facade) {}

KtDbFcfImp::~KtDbFcfImp() = default;

void KtDbFcfImp::initialize(const wchar_t *text, const KtGePoint3d &location,
                            const KtGeVector3d &normal, const KtGeVector3d &direction)
{
    // A null text is stored as an empty string. The vectors are brought to unit length unless they
    // have none, since a zero vector has no direction to normalise to.
    m_text = text ? text : L"";
    m_location = location;
    m_normal = normal;
    if (!m_normal.isZeroLength())
        m_normal.normalize();
    m_direction = direction;
    if (!m_direction.isZeroLength())
        m_direction.normalize();
}

KtDbFcfObjectContextData *KtDbFcfImp::currentFcfContextData() const
{
    // The result is null when there is no current context data or when it is of another kind;
    // callers then fall back to the frame's own fields.
    return KtDbFcfObjectContextData::cast(getCurrentContextData(facade()));
}

Tavo::ErrorStatus KtDbFcfImp::setText(const wchar_t *text)
{
    (void)assertWriteEnabled(true, true);
    m_text = text ? text : L"";
    return Tavo::eOk;
}

wchar_t *KtDbFcfImp::text(int) const
{
    assertReadEnabled();
    wchar_t *copy = nullptr;
    (void)ktutNewString(m_text.kwszPtr() ? m_text.kwszPtr() : L"", copy);
    return copy;
}

Tavo::ErrorStatus KtDbFcfImp::setLocation(const KtGePoint3d &location)
{
    (void)assertWriteEnabled(true, true);
    // Placement is kept per annotation scale. With a non-default scale current, just that scale's
    // data moves and its layout is dropped, while m_location stays. With the default scale
    // current, the data and m_location are both set, so that the two agree.
    if (KtDbFcfObjectContextData *data = currentFcfContextData()) {
        data->setLocation(location);
        m_cache.clear(false, data);
        if (!data->isDefaultContextData())
            return Tavo::eOk;
    }
    // Every layout goes, because the cached text positions are absolute and were computed from a
    // location.
    m_cache.clear(true, nullptr);
    m_location = location;
    return Tavo::eOk;
}

KtGePoint3d KtDbFcfImp::location() const
{
    assertReadEnabled();
    const KtDbFcfObjectContextData *data = currentFcfContextData();
    // Default context data is bypassed on purpose of the scheme above: for it the frame's own
    // field is the value to report. A non-default scale answers with its own location.
    if (data && !data->isDefaultContextData())
        return data->location();
    return m_location;
}

Tavo::ErrorStatus KtDbFcfImp::setOrientation(const KtGeVector3d &normal,
                                             const KtGeVector3d &direction)
{
    (void)assertWriteEnabled(true, true);
    KtDbFcfObjectContextData *data = currentFcfContextData();
    if (data) {
        // The direction follows the same rule as the location: per scale in the context data, and
        // in m_direction too when the default scale is current or there is no data. The normal has
        // no per-scale copy, so it is stored in either case.
        data->setHorizontal(direction);
        m_cache.clear(false, data);
    }
    if (!data || data->isDefaultContextData()) {
        m_cache.clear(true, nullptr);
        m_direction = direction;
    }
    m_normal = normal;
    return Tavo::eOk;
}

KtGeVector3d KtDbFcfImp::direction() const
{
    assertReadEnabled();
    const KtDbFcfObjectContextData *data = currentFcfContextData();
    if (data && !data->isDefaultContextData())
        return data->horizontal();
    return m_direction;
}

KtGeVector3d KtDbFcfImp::normal() const
{
    assertReadEnabled();
    return m_normal;
}

// ---- dimension style and variables ------------------------------------------------------------

void KtDbFcfImp::setDimensionStyle(const KtDbObjectId &styleId)
{
    // An unchanged id returns before assertWriteEnabled, so setting the same style again does not
    // count as a modification.
    if (styleId == m_dimStyleId)
        return;
    // The frame registers itself as a persistent reactor on its style, so a change of style has to
    // move the registration: off the old record, onto the new. A new object skips this. A record
    // that does not open for write is passed over, and the id is stored all the same.
    if (!isNewObject()) {
        KtDbObject *record = nullptr;
        if (!m_dimStyleId.isNull()
            && ktdbOpenKtDbObject(record, m_dimStyleId, KtDb::kForWrite) == Tavo::eOk) {
            (void)record->removePersistentReactor(objectId());
            (void)record->close();
        }
        if (!styleId.isNull()
            && ktdbOpenKtDbObject(record, styleId, KtDb::kForWrite) == Tavo::eOk) {
            record->addPersistentReactor(objectId());
            (void)record->close();
        }
    }
    (void)assertWriteEnabled(true, true);
    m_cache.clear(true, nullptr);
    m_dimStyleId = styleId;
}

KtDbObjectId KtDbFcfImp::dimensionStyle() const
{
    assertReadEnabled();
    return m_dimStyleId;
}

Tavo::ErrorStatus KtDbFcfImp::getDimstyleData(KtDbDimStyleTableRecord *&record) const
{
    assertReadEnabled();
    m_cache.clear(true, nullptr);
    // The caller supplies the record to be filled; none is created here, so a null pointer is
    // refused despite the reference parameter.
    if (record == nullptr)
        return Tavo::eInvalidInput;
    return KtDbDimStyleTableRecordImp::setDimstyleDataImpl(m_dimStyleId, facade(), record);
}

Tavo::ErrorStatus KtDbFcfImp::setDimstyleData(KtDbDimStyleTableRecord *record)
{
    (void)assertWriteEnabled(true, true);
    // Null and records of another class are refused before anything is copied. The record must
    // also be open for read, which is asserted on its implementation object.
    if (record == nullptr || !KtDbDimStyleTableRecord::cast(record))
        return Tavo::eInvalidInput;
    if (KtDbImpObject *recordImp = KtDbSystemInternals::getImpObject(record))
        recordImp->assertReadEnabled();
    return KtDbDimStyleTableRecordImp::getDimstyleDataImpl(m_dimStyleId, facade(), record);
}

Tavo::ErrorStatus KtDbFcfImp::setDimstyleData(KtDbObjectId recordId)
{
    // An id of another kind of record is refused as such, not as a missing record.
    KtDbObjectPointer<KtDbDimStyleTableRecord> record(recordId, KtDb::kForRead);
    if (record.openStatus() != Tavo::eOk)
        return record.openStatus();
    // The pointer object keeps the record open while its values are taken over and closes it on
    // leaving the scope.
    return setDimstyleData(record.object());
}

double KtDbFcfImp::dimgap() const
{
    // 147 is the DXF group code of DIMGAP; 40 and 140 below are those of DIMSCALE and DIMTXT.
    // Getter and setter must use the same code, or a value set would not be the one read back. The
    // second argument is the default handed to the lookup.
    return dimVarDouble(147, 0.09);
}

double KtDbFcfImp::dimscale() const
{
    return dimVarDouble(40, 1.0);
}

double KtDbFcfImp::dimtxt() const
{
    return dimVarDouble(140, 0.18);
}

Tavo::ErrorStatus KtDbFcfImp::setDimgap(double value)
{
    (void)setDimVarDouble(147, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFcfImp::setDimscale(double value)
{
    (void)setDimVarDouble(40, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFcfImp::setDimtxt(double value)
{
    (void)setDimVarDouble(140, value);
    return Tavo::eOk;
}

// ---- entity protocol --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFcfImp::getClassID(_GUID *classId) const
{
    // A null pointer is tolerated: nothing is written and the answer is still eOk.
    if (classId)
        *classId = kFcfClassId;
    return Tavo::eOk;
}

void KtDbFcfImp::list() const
{
    assertReadEnabled();
    KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::list();
    list_printfPoint3d(location(), 11636);
    // text allocates a copy, so it is released right after printing. The void pointer is there
    // because ktutDelBuffer takes its argument in that form.
    wchar_t *copy = text(-1);
    list_printfStr(copy ? copy : L"", 11637);
    void *buffer = copy;
    ktutDelBuffer(buffer);
    Tavo::ErrorStatus status = Tavo::eOk;
    const KtString name = fcfStyleName(m_dimStyleId, status);
    // The style line is left out when the record does not open or has no name, rather than printed
    // empty.
    if (status == Tavo::eOk && !name.isEmpty())
        list_printfStr(name.kwszPtr(), 11638);
}

Tavo::ErrorStatus KtDbFcfImp::transformBy(const KtGeMatrix3d &xform)
{
    // The test comes before the write check, so a refused matrix leaves the frame untouched. A
    // non-uniform scale would skew the rectangular cells, which the fields here cannot express.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    m_cache.clear(true, nullptr);
    m_location.transformBy(xform);
    // A scaling matrix stretches the vectors as well, so they are normalised again afterwards; the
    // layout steps along them and expects unit length.
    m_direction.transformBy(xform);
    if (!m_direction.isZeroLength())
        m_direction.normalize();
    m_normal.transformBy(xform);
    if (!m_normal.isZeroLength())
        m_normal.normalize();
    // The size change goes into text height and gap, not into DIMSCALE: at a factor of 2, a height
    // of 0.18 becomes 0.36 and a gap of 0.09 becomes 0.18. Scaling DIMSCALE as well would apply
    // the factor to the text twice.
    const double factor = xform.scale();
    (void)setDimgap(dimgap() * factor);
    (void)setDimtxt(dimtxt() * factor);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFcfImp::moveGripPointsAt(const KtArray<int> &, const KtGeVector3d &offset)
{
    // The indices are ignored: whichever grip is dragged, the whole frame moves. A translation has
    // scale 1, so text height and gap keep their values.
    return transformBy(KtGeMatrix3d::translation(offset));
}

// ---- DWG --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFcfImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::dwgInFields(filer);
    // The filer's own status takes precedence over the base class's answer, as it describes the
    // read error more directly.
    if (es != Tavo::eOk)
        return filer->filerStatus() != Tavo::eOk ? filer->filerStatus() : es;
    const int version = filerVersion(filer);
    m_cache.clear(true, nullptr);
    // Up to version 21 the record holds three more values ahead of the location. They must be
    // consumed even though just the height is kept, or each later field would be read from the
    // wrong place. The sequence from here on mirrors dwgOutFields.
    if (version <= 21) {
        short ignored = 0;
        double zero = 0.0;
        (void)filer->readInt16(&ignored);
        (void)filer->readDouble(&m_height);
        (void)filer->readDouble(&zero);
    }
    (void)filer->readPoint3d(&m_location);
    (void)filer->readVector3d(&m_direction);
    (void)PvDbDwgFilerHelper::readR13Extrusion(filer, m_normal);
    (void)filer->readString(m_text);
    // Read through a hard pointer id because the filer call takes that type, while the member is a
    // plain object id.
    KtDbHardPointerId style;
    (void)filer->readHardPointerId(&style);
    m_dimStyleId = style;
    return filer->filerStatus() != Tavo::eOk ? filer->filerStatus() : Tavo::eOk;
}

Tavo::ErrorStatus KtDbFcfImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus() != Tavo::eOk ? filer->filerStatus() : es;
    // The height read from such a record is written back; the other two values go out as zero. Any
    // change to this order or to the version limit has to be made in dwgInFields too.
    if (filerVersion(filer) <= 21) {
        (void)filer->writeInt16(0);
        (void)filer->writeDouble(m_height);
        (void)filer->writeDouble(0.0);
    }
    (void)filer->writePoint3d(m_location);
    (void)filer->writeVector3d(m_direction);
    (void)PvDbDwgFilerHelper::writeR13Extrusion(filer, m_normal);
    (void)filer->writeString(m_text);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_dimStyleId));
    return Tavo::eOk;
}

// ---- DXF --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFcfImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data without this class's marker is not an error: the frame keeps the values it has and the
    // read ends with eOk.
    if (!filer->atSubclassData(KtDbFcf::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    // Groups may arrive in any order, and those with other codes are skipped. The loop ends when
    // the filer has no further group to give; whether that was an error is told by the filer's
    // status at the end.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 1:
            m_text = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 3:
            // DXF names the style instead of giving an id, so the name is looked up in the filer's
            // database and the result goes to m_dimStyleId.
            ktdbTakeDimStyleNamed(filer->database(), rb.resval.rstring, m_dimStyleId);
            break;
        case 10:
            m_location.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
            m_direction.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 210: {
            // A filer without a controller has no audit, so checkNormal may receive a null audit
            // pointer.
            KtDbAuditInfo *audit =
                    filer->controller() ? filer->controller()->getAuditInfo() : nullptr;
            m_normal = checkNormal(
                    KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                    audit, objectId());
            break;
        }
        default:
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFcfImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // Release 12 has no tolerance entity: the save breaks the frame into a block before.
    if (filerVersion(filer) <= 16)
        return Tavo::eOk;
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbFcf::desc()->name());
    // The style group is optional: a null id, a record that does not open or an empty name just
    // leaves group 3 out.
    if (!m_dimStyleId.isNull()) {
        Tavo::ErrorStatus status = Tavo::eOk;
        const KtString name = fcfStyleName(m_dimStyleId, status);
        if (status == Tavo::eOk && !name.isEmpty())
            (void)filer->writeString(3, name.kwszPtr());
    }
    (void)filer->writePoint3d(10, m_location);
    (void)filer->writeString(1, m_text.kwszPtr() ? m_text.kwszPtr() : L"");
    (void)filer->writeVector3d(210, m_normal);
    (void)filer->writeVector3d(11, m_direction);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFcfImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                               KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                               bool &exchangeXData)
{
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::decomposeForSave(
            version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    // Same limit as in dxfOutFields, which writes nothing for these versions. The two have to stay
    // in step, or a frame would be neither broken into a block nor written.
    if (static_cast<int>(version) <= 16) {
        if (KtDbEntity *entity = KtDbEntity::cast(facade()))
            (void)KtDbEntityImp::BreakToBlock(entity, version, true);
    }
    return Tavo::eOk;
}
