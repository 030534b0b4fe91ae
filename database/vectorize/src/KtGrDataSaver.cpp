// Recording what a drawable draws as a graphics metafile.
#include "KtGrDataSaver.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGiContext.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtGiVertexData.h"
#include "KtString.h"
#include "PvDwgStreamFiler.h"
#include "PvFlatMemBuf.h"
#include "PvGrDataDrawer.h"
#include "TavoMemory.h"

#include <cmath>
#include <cstring>
#include <memory>

using PvGrData::PvGrDataEncoder;

namespace {

// The DWG stream filer of the lightweight-polyline records, shared by every writer.
PvDwgStreamFiler &writerStreamFiler()
{
    // Created on first use and not deleted, so the filer stays usable until the process ends.
    // Since there is one instance, pline opens and closes it within a single call and must not
    // leave it open for the next user.
    static PvDwgStreamFiler *filer = new PvDwgStreamFiler();
    return *filer;
}

// NaN counts as different from everything, itself included, so a NaN scale or thickness marks a
// change each time it is set and is written again before each primitive. Zero and minus zero
// compare equal.
bool doublesDiffer(double a, double b)
{
    return std::isnan(a) || std::isnan(b) || a != b;
}

// Gives the position of a record in the layer or linetype table, or -1 for a null database, a null
// id or a table that does not open. Callers test for a negative result before using it as an
// index.
int tableIndexOf(KtDbObjectId id, KtDbDatabase *db, bool layers)
{
    if (db == nullptr || id.isNull())
        return -1;
    KtDbSymbolTable *table = nullptr;
    const Tavo::ErrorStatus es = layers ? db->getLayerTable(table, KtDb::kForRead)
                                        : db->getLinetypeTable(table, KtDb::kForRead);
    if (es != Tavo::eOk || table == nullptr)
        return -1;
    // The lookup needs the open table, so the index is held in a local until the table has been
    // closed.
    const int index = KtDbSymbolUtilities::getIndexBySymbolTableRecordId(table, id);
    (void)table->close();
    return index;
}

} // namespace

// A negative result means there is no index to record: writeLayer then skips its record, while
// attributeBlock stores 0.
int layerIndexById(KtDbObjectId id, KtDbDatabase *db)
{
    return tableIndexOf(id, db, true);
}

// A null id is treated as by-layer. The by-layer and by-block linetypes are recognised by id and
// get their reserved indexes; the rest fall through to a search of the linetype table, which gives
// -1 when db is null.
int linetypeIndexById(KtDbObjectId id, KtDbDatabase *db)
{
    if (id.isNull())
        return PvGrData::kLinetypeByLayerIndex;
    if (const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc()) {
        if (db != nullptr && id == services->linetypeByLayerId(db))
            return PvGrData::kLinetypeByLayerIndex;
        if (db != nullptr && id == services->linetypeByBlockId(db))
            return PvGrData::kLinetypeByBlockIndex;
    }
    return tableIndexOf(id, db, false);
}

// Assigns just the base part, so a plain traits value can be stored in m_written. Anything the
// derived type adds keeps its present value.
KtGiSubEntityTraitsDataSaver &
KtGiSubEntityTraitsDataSaver::operator=(const KtGiSubEntityTraitsData &other)
{
    static_cast<KtGiSubEntityTraitsData &>(*this) = other;
    return *this;
}

// ---- Construction and the recording of one entity -------------------------------------------

KtGrDataSaver::KtGrDataSaver()
{
    // init casts the context back to KtGiContextBase without a check, so a context of another type
    // must not be installed before init runs.
    setContext(new KtGiContextBase());
    m_taker.setVectorizer(this);
}

KtGrDataSaver::~KtGrDataSaver() = default;

// Binds the saver to one buffer, database and save type. It has to run before save, because the
// database decides how ids become indexes and the file version decides which record forms are
// used.
void KtGrDataSaver::init(PvStreamBuf *buffer, KtDbDatabase *db, KtDb::SaveType saveType)
{
    m_pDatabase = db;
    static_cast<KtGiContextBase *>(giContextPtr())->setDatabase(db);
    setStreamBuf(buffer);
    m_saveType = saveType;
    // Text encoding, polyline normals and polyline records all depend on this version. Without a
    // database the default version is used.
    m_fileVersion = db ? db->originalFileVersion() : PvGrData::kDefaultFileVersion;
    // The traits in force now become the baseline, so they produce no records themselves. The
    // database is assigned first because resolving a material compares its id with the database's
    // own materials.
    m_written = effectiveTraits();
}

// When the database has its saveproxygraphics setting at 0, the entity goes to drawEntityBounds in
// place of having its full graphics recorded. With no database the full graphics are saved.
Tavo::ErrorStatus KtGrDataSaver::save(KtDbEntity *entity)
{
    if (m_pDatabase != nullptr && m_pDatabase->saveproxygraphics() == 0)
        return drawEntityBounds(entity, this, m_pDatabase);
    return saveGraphics(entity);
}

Tavo::ErrorStatus KtGrDataSaver::saveGraphics(KtDbEntity *entity)
{
    if (entity == nullptr)
        return Tavo::eNullEntityPointer;
    (void)setAttributes(entity);
    // The entity's own starting traits are the baseline and are not recorded; later records hold
    // just the departures from it. An entity that starts red and draws one red circle yields a
    // circle record with no colour record before it.
    m_written = effectiveTraits();
    entity->saveAs(this, m_saveType);
    return Tavo::eOk;
}

// Runs the base class first, which lets the drawable fill the traits holder, then copies the
// holder into m_current through the setters. The setters raise change bits just for values that
// differ, so an identical entity causes no new resolving through them.
std::uint32_t KtGrDataSaver::setAttributes(KtGiDrawable *drawable)
{
    const std::uint32_t flags = KtGiBaseVectorizer::setAttributes(drawable);
    // What the drawable wrote into the holder becomes the current traits.
    const KtGiSubEntityTraitsBase &holder = traitsHolder();
    setTrueColor(holder.trueColor());
    setLayer(holder.layerId());
    setLineType(holder.lineTypeId());
    setFillType(holder.fillType());
    setLineWeight(holder.lineWeight());
    setLineTypeScale(holder.lineTypeScale());
    setThickness(holder.thickness());
    KtDbObjectId plotStyle;
    const KtDb::PlotStyleNameType type = holder.getPlotStyleNameId(plotStyle);
    setPlotStyleName(type, plotStyle);
    setMaterial(holder.materialId());
    setMapper(holder.mapper());
    setVisualStyle(holder.visualStyle());
    m_current.m_transparency = holder.transparency();
    return flags;
}

// ---- Resolving the traits -------------------------------------------------------------------

const KtGiSubEntityTraitsData &KtGrDataSaver::effectiveTraits()
{
    // Resolving is put off until somebody asks, so a run of setter calls costs one pass. Any
    // change bit triggers a full pass, which clears them together.
    if (m_changed != 0)
        resolveEffectiveTraits();
    return m_effective;
}

// Loads m_taker with the traits of one layer by letting the layer record draw itself into it. A
// null id, a failed open or an object that is not a layer record leaves the taker at its defaults.
void KtGrDataSaver::takeLayer(KtDbObjectId layerId)
{
    KtDbObject *object = nullptr;
    KtDbLayerTableRecord *layer = nullptr;
    if (!layerId.isNull() && ktdbOpenKtDbObject(object, layerId, KtDb::kForRead) == Tavo::eOk)
        layer = KtDbLayerTableRecord::cast(object);
    if (layer == nullptr) {
        // An object that opened but failed the cast is still open and has to be closed here, since
        // the close at the end works through the layer pointer.
        if (object)
            (void)object->close();
        m_taker.resetToDefaults();
        m_lastLayerTaken = KtDbObjectId();
        return;
    }
    m_taker.m_flags = layer->setAttributes(&m_taker);
    m_taker.setVectorizer(this);
    // A false result from worldDraw means the drawable also has viewport-dependent work, so
    // viewportDraw gets its turn with the same taker.
    if (!layer->worldDraw(&m_taker))
        layer->viewportDraw(&m_taker);
    m_lastLayerTaken = layer->objectId();
    (void)layer->close();
}

// Reloads the taker just when the layer id differs from the one last asked for, which spares
// opening the layer record on each trait change. The id is remembered even if the layer could not
// be opened, so a failed open is not retried until the id changes.
void KtGrDataSaver::updateLayerTraits(const KtGiSubEntityTraitsData &traits)
{
    if (traits.m_layerId == m_takerLayer)
        return;
    m_takerLayer = traits.m_layerId;
    takeLayer(m_takerLayer);
}

const KtGiLayerTraitsData &KtGrDataSaver::effectiveLayerTraits() const
{
    return m_taker.layerTraitsData();
}

bool KtGrDataSaver::layerVisible(KtDbObjectId) const
{
    return true;
}

// Classifies a material: a bit of 0xC0 means it comes from the layer, 0x8000 that it comes from
// the block, and neither that it stands for itself. A null id or a material that cannot be opened
// gives 0.
std::uint32_t KtGrDataSaver::materialFlags(KtDbObjectId materialId)
{
    if (materialId.isNull())
        return 0;
    if (!m_byLayerMaterial.isNull() && materialId == m_byLayerMaterial)
        return 0xC0;
    if (!m_byBlockMaterial.isNull() && materialId == m_byBlockMaterial)
        return 0x8000;
    std::uint32_t flags = 0;
    // The database's own by-layer and by-block materials are told by their ids.
    if (m_pDatabase != nullptr && materialId == m_pDatabase->byLayerMaterial()) {
        flags = 0xC0;
    } else if (m_pDatabase != nullptr && materialId == m_pDatabase->byBlockMaterial()) {
        flags = 0x8000;
    } else {
        KtDbObject *material = nullptr;
        if (ktdbOpenKtDbObject(material, materialId, KtDb::kForRead) != Tavo::eOk || !material)
            return 0;
        // For a material that is not one of the database's two special ones, the flags are asked
        // of the object itself while it is open for reading.
        flags = material->setAttributes(nullptr);
        (void)material->close();
    }
    // The first id found in each class is remembered, so the next request for it is answered at
    // the top without opening the object.
    if ((flags & 0xC0) && m_byLayerMaterial.isNull())
        m_byLayerMaterial = materialId;
    if ((flags & 0x8000) && m_byBlockMaterial.isNull())
        m_byBlockMaterial = materialId;
    return flags;
}

// Turns the requested traits in m_current into concrete ones in m_effective. The order matters:
// the layer is settled first, then by-block values, then by-layer ones, because some by-block
// values are turned into by-layer ones and need the later step.
void KtGrDataSaver::resolveEffectiveTraits()
{
    KtGiSubEntityTraitsData &e = m_effective;
    e = m_current;
    updateLayerTraits(e);
    // The flags depend on the id alone here, so they are looked up again just when the material id
    // changes.
    if (e.m_materialId != m_lastMaterial) {
        m_lastMaterial = e.m_materialId;
        m_materialFlags = materialFlags(e.m_materialId);
    }
    // This refers to the taker's own data, not a copy. If the layer is replaced by the parent's
    // below, the by-layer steps further down read the new layer's values through the same
    // reference.
    const KtGiLayerTraitsData &block = m_taker.layerTraitsData();
    if ((block.m_flags & 0x8000) && m_pParentTraits != nullptr) {
        e.m_layerId = m_pParentTraits->m_layerId;
        updateLayerTraits(e);
    }
    // By-block values: there are no enclosing traits.
    const unsigned method = e.m_color.color() >> 24;
    // By-block is either method 0xC1 or an indexed colour with index 0. The replacement has method
    // 0xC5, which the by-layer test below does not match, so it survives to the end.
    if (method == 0xC1 || (method == 0xC3 && e.m_color.colorIndex() == 0))
        e.m_color = KtCmEntityColor(0xC5000000u);
    // A by-block weight of -2 becomes -3, which skips the by-layer test for -1 and ends as 25 at
    // the bottom of this method.
    if (e.m_lineWeight == -2)
        e.m_lineWeight = static_cast<KtDb::LineWeight>(-3);
    // Type 1 becomes type 2 with a null id, so the test for type 0 below does not replace it with
    // the layer's plot style.
    if (e.m_plotStyleNameType == 1) {
        e.m_plotStyleNameType = static_cast<KtDb::PlotStyleNameType>(2);
        e.m_plotStyleNameId = KtDbObjectId();
    }
    // By-block transparency is turned into by-layer, so it ends up as the layer's transparency a
    // few steps below.
    if (e.m_transparency.method() == 1)
        e.m_transparency.setMethod(KtCmTransparency::kByLayer);
    // By-layer values from the layer.
    const unsigned byLayer = e.m_color.color() >> 24;
    // By-layer is either method 0xC0 or an indexed colour with index 256. For example, an entity
    // colour of index 256 on a layer coloured 3 resolves to colour 3.
    if (byLayer == 0xC0 || (byLayer == 0xC3 && e.m_color.colorIndex() == 256))
        e.m_color = block.m_color;
    if (e.m_lineWeight == -1)
        e.m_lineWeight = block.m_lineWeight;
    if (e.m_plotStyleNameType == 0) {
        e.m_plotStyleNameType = block.m_plotStyleNameType;
        e.m_plotStyleNameId = block.m_plotStyleNameId;
    }
    if (m_materialFlags & 0xC0)
        e.m_materialId = block.m_materialId;
    if (e.m_transparency.method() == KtCmTransparency::kByLayer)
        e.m_transparency = block.m_transparency;
    // Catches the weights still symbolic, including one just copied from the layer. An entity
    // weight of -1 on a layer whose weight is -3 becomes -3 and then 25.
    if (e.m_lineWeight == -1 || e.m_lineWeight == -3)
        e.m_lineWeight = static_cast<KtDb::LineWeight>(25);
    // Cleared last, once m_effective is complete; until the next setter raises a bit,
    // effectiveTraits returns this result unchanged.
    m_changed = 0;
}

// Gives the position of the id in the iteration order of the plot style name dictionary, counted
// from 0, so the third entry gives 2. A missing database, dictionary or entry also gives 0.
std::int32_t KtGrDataSaver::plotStyleIndex(KtDbObjectId id) const
{
    if (m_pDatabase == nullptr)
        return 0;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, m_pDatabase->plotStyleNameDictionaryId(), KtDb::kForRead)
                != Tavo::eOk
        || object == nullptr)
        return 0;
    std::int32_t index = 0;
    bool found = false;
    if (auto *dictionary = KtDbDictionary::cast(object)) {
        // The caller owns the iterator that newIterator returns. The unique_ptr frees it at the
        // end of this block, before the dictionary is closed.
        std::unique_ptr<KtDbDictionaryIterator> it(dictionary->newIterator());
        for (std::int32_t at = 0; it && !it->done(); it->next(), ++at) {
            if (it->objectId() == id) {
                index = at;
                found = true;
                break;
            }
        }
    }
    (void)object->close();
    return found ? index : 0;
}

// Compares the resolved traits with those last recorded and writes a record for each recordable
// trait that differs. The primitives call it before their own record, because a trait record
// applies to the geometry that follows it. Two circles in the same colour therefore need at most
// one colour record.
void KtGrDataSaver::onTraitsModified()
{
    // Taken as a copy, so the values compared and written below stay the same throughout, whatever
    // happens to m_effective.
    const KtGiSubEntityTraitsData e = effectiveTraits();
    KtGiSubEntityTraitsDataSaver &w = m_written;
    // 1. Colour: an index by its index, anything else by its word.
    if ((e.m_color.color() >> 24) == 0xC3) {
        if (e.m_color.colorIndex() != w.m_color.colorIndex()) {
            w.m_color = e.m_color;
            writeColor(static_cast<std::uint16_t>(e.m_color.colorIndex()));
        }
    } else if (e.m_color.color() != w.m_color.color()) {
        w.m_color = e.m_color;
        writeTrueColor(e.m_color);
    }
    // 2. Layer.
    if (e.m_layerId != w.m_layerId) {
        w.m_layerId = e.m_layerId;
        // A null layer is remembered as written but gets no record. Going back to the earlier
        // layer afterwards counts as a change and writes it again.
        if (!e.m_layerId.isNull())
            writeLayer(e.m_layerId);
    }
    // 3. Linetype.
    if (e.m_lineTypeId != w.m_lineTypeId) {
        w.m_lineTypeId = e.m_lineTypeId;
        writeLineType(e.m_lineTypeId);
    }
    if (e.m_fillType != w.m_fillType) {
        w.m_fillType = e.m_fillType;
        writeFillType(e.m_fillType);
    }
    if (e.m_lineWeight != w.m_lineWeight) {
        w.m_lineWeight = e.m_lineWeight;
        writeLineWeight(e.m_lineWeight);
    }
    if (doublesDiffer(e.m_lineTypeScale, w.m_lineTypeScale)) {
        w.m_lineTypeScale = e.m_lineTypeScale;
        writeLineTypeScale(e.m_lineTypeScale);
    }
    if (doublesDiffer(e.m_thickness, w.m_thickness)) {
        w.m_thickness = e.m_thickness;
        writeThickness(e.m_thickness);
    }
    // Type and id are compared together because one record carries both; a change in either writes
    // the pair.
    if (e.m_plotStyleNameType != w.m_plotStyleNameType
        || e.m_plotStyleNameId != w.m_plotStyleNameId) {
        w.m_plotStyleNameType = e.m_plotStyleNameType;
        w.m_plotStyleNameId = e.m_plotStyleNameId;
        writePlotStyleName(e.m_plotStyleNameType, e.m_plotStyleNameId);
    }
    if (e.m_materialId != w.m_materialId) {
        w.m_materialId = e.m_materialId;
        writeMaterial(e.m_materialId);
    }
    // The mapper contents count just when a mapper is present. Losing the mapper is a change too
    // and goes to writeMapper as null.
    if (e.m_hasMapper != w.m_hasMapper || (e.m_hasMapper && !(e.m_mapper == w.m_mapper))) {
        w.m_hasMapper = e.m_hasMapper;
        w.m_mapper = e.m_mapper;
        writeMapper(e.m_hasMapper ? &e.m_mapper : nullptr);
    }
    // Stored, never recorded.
    w.m_visualStyleId = e.m_visualStyleId;
    // These last fields are copied so that m_written matches the whole resolved state, though no
    // record is produced for them.
    w.m_transparency = e.m_transparency;
    w.m_drawFlags = e.m_drawFlags;
    w.m_selectionGeom = e.m_selectionGeom;
    w.m_shadowFlags = e.m_shadowFlags;
    w.m_sectionable = e.m_sectionable;
}

// ---- Writing ----------------------------------------------------------------------------------

void KtGrDataSaver::emit(PvGrDataEncoder &records) const
{
    // The draw methods are const while the filer's write is not, hence the cast. The qualified
    // call below goes straight to the PvProxyFlatFiler version without virtual dispatch.
    auto *self = const_cast<KtGrDataSaver *>(this);
    // An encoder may hold nothing, as when mesh gets no vertices; in that case no write is made.
    if (records.size() != 0)
        (void)self->PvProxyFlatFiler::writeBytes(records.data(),
                                                 static_cast<unsigned int>(records.size()));
    m_records += records.recordCount();
}

void KtGrDataSaver::writeColor(std::uint16_t colorIndex)
{
    PvGrDataEncoder out;
    out.subentColor(colorIndex);
    emit(out);
}

void KtGrDataSaver::writeTrueColor(const KtCmEntityColor &color)
{
    PvGrDataEncoder out;
    out.subentTruecolor(color.color());
    emit(out);
}

void KtGrDataSaver::writeLayer(KtDbObjectId layerId)
{
    const int index = layerIndexById(layerId, m_pDatabase);
    // A layer that is not in the table has no index to store, so the record is left out. The
    // caller has already marked the layer as written and does not try again until it changes.
    if (index < 0)
        return;
    PvGrDataEncoder out;
    out.subentLayer(index);
    emit(out);
}

void KtGrDataSaver::writeLineType(KtDbObjectId lineTypeId)
{
    const int index = linetypeIndexById(lineTypeId, m_pDatabase);
    // The reserved by-layer and by-block indexes come back from the same lookup as ordinary table
    // positions; a negative result writes no record.
    if (index < 0)
        return;
    PvGrDataEncoder out;
    out.subentLinetype(index);
    emit(out);
}

void KtGrDataSaver::writeFillType(std::int32_t fillType)
{
    PvGrDataEncoder out;
    out.subentFillon(fillType);
    emit(out);
}

void KtGrDataSaver::writeLineWeight(KtDb::LineWeight lineWeight)
{
    PvGrDataEncoder out;
    out.subentLnweight(lineWeight);
    emit(out);
}

void KtGrDataSaver::writeLineTypeScale(double scale)
{
    PvGrDataEncoder out;
    out.subentLtscale(scale);
    emit(out);
}

void KtGrDataSaver::writeThickness(double thickness)
{
    PvGrDataEncoder out;
    out.subentThickness(thickness);
    emit(out);
}

void KtGrDataSaver::writePlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id)
{
    PvGrDataEncoder out;
    // The record stores a dictionary position in place of the id, so the dictionary is opened and
    // searched on each call.
    out.subentPlstName(type, plotStyleIndex(id));
    emit(out);
}

void KtGrDataSaver::writeMaterial(KtDbObjectId materialId)
{
    PvGrDataEncoder out;
    // Materials are stored by handle value, unlike layers and linetypes, which are stored by table
    // index. A null id is stored as 0.
    out.subentMaterial(materialId.isNull() ? 0 : materialId.handle().value());
    emit(out);
}

void KtGrDataSaver::writeMapper(const KtGiMapper *mapper)
{
    // A null mapper is recorded as a default-constructed one, so that dropping a mapper still
    // leaves a record that replaces the earlier mapper.
    const KtGiMapper fallback;
    const KtGiMapper &m = mapper ? *mapper : fallback;
    PvGrData::MapperFields fields;
    fields.projection = m.projection();
    fields.tiling = m.uTiling();
    fields.autoTransform = m.autoTransform();
    fields.transform = m.transform();
    PvGrDataEncoder out;
    out.subentMapper(fields);
    emit(out);
}

void KtGrDataSaver::writeMatrix3d(const KtGeMatrix3d &matrix)
{
    PvGrDataEncoder out;
    out.writeMatrix(matrix);
    emit(out);
}

void KtGrDataSaver::writeKtString(const KtString &text)
{
    PvGrDataEncoder out;
    // The file version picks 8-bit or wide characters, and a reader has to make the same choice to
    // find the end of the string. A null pointer is written with length 0.
    if (m_fileVersion < PvGrData::kFirstVersionWithUnicodeText) {
        const char *bytes = text.kszPtr();
        out.writeText8(bytes, bytes ? std::strlen(bytes) : 0);
    } else {
        const wchar_t *units = text.kwszPtr();
        out.writeText16(units, units ? std::wcslen(units) : 0);
    }
    emit(out);
}

// ---- The draw faces ---------------------------------------------------------------------------

KtGiRegenType KtGrDataSaver::regenType() const
{
    return static_cast<KtGiRegenType>(6);
}

KtGiSubEntityTraits &KtGrDataSaver::subEntityTraits() const
{
    // The saver is its own traits object. What a drawable sets while drawing goes into m_current
    // and reaches the stream when the next primitive calls onTraitsModified.
    return const_cast<KtGrDataSaver &>(*this);
}

bool KtGrDataSaver::isValidId(std::uint64_t) const
{
    return false;
}

// ---- Geometry records -------------------------------------------------------------------------

namespace {

// The drawing interface is const, yet recording a primitive first has to update m_written and may
// resolve the traits. The saver must therefore not be an object that was itself defined const.
KtGrDataSaver &mutableSaver(const KtGrDataSaver *saver)
{
    return *const_cast<KtGrDataSaver *>(saver);
}

} // namespace

// Transforms are recorded as entries of their own and the points of later primitives are stored as
// given, not multiplied out. Pending trait changes are not written here; they wait for the next
// primitive.
bool KtGrDataSaver::pushModelTransform(const KtGeVector3d &normal)
{
    PvGrDataEncoder out;
    out.pushModelTransform2(normal);
    emit(out);
    return true;
}

bool KtGrDataSaver::pushModelTransform(const KtGeMatrix3d &transform)
{
    PvGrDataEncoder out;
    out.pushModelTransform(transform);
    emit(out);
    return true;
}

bool KtGrDataSaver::popModelTransform()
{
    PvGrDataEncoder out;
    out.popModelTransform();
    emit(out);
    return true;
}

// The pattern shared by the primitives: bring the recorded traits up to date, encode the geometry
// in a local encoder, then emit it. Emitting the geometry first would leave it with the previous
// traits.
bool KtGrDataSaver::circle(const KtGePoint3d &center, double radius,
                           const KtGeVector3d &normal) const
{
    mutableSaver(this).onTraitsModified();
    PvGrDataEncoder out;
    out.circle(center, radius, normal);
    emit(out);
    return true;
}

bool KtGrDataSaver::circle(const KtGePoint3d &first, const KtGePoint3d &second,
                           const KtGePoint3d &third) const
{
    mutableSaver(this).onTraitsModified();
    PvGrDataEncoder out;
    out.circle3pt(first, second, third);
    emit(out);
    return true;
}

bool KtGrDataSaver::circularArc(const KtGePoint3d &center, double radius,
                                const KtGeVector3d &normal, const KtGeVector3d &startVector,
                                double sweepAngle, KtGiArcType arcType) const
{
    mutableSaver(this).onTraitsModified();
    PvGrDataEncoder out;
    out.circArc(center, radius, normal, startVector, sweepAngle, arcType);
    emit(out);
    return true;
}

bool KtGrDataSaver::circularArc(const KtGePoint3d &start, const KtGePoint3d &point,
                                const KtGePoint3d &end, KtGiArcType arcType) const
{
    mutableSaver(this).onTraitsModified();
    PvGrDataEncoder out;
    out.circArc3pt(start, point, end, arcType);
    emit(out);
    return true;
}

bool KtGrDataSaver::polyline(std::uint32_t count, const KtGePoint3d *points,
                             const KtGeVector3d *normal, std::int64_t) const
{
    mutableSaver(this).onTraitsModified();
    // Files before this version have no place for the normal, so it is dropped for them. The
    // selection marker argument is not recorded for either kind.
    const bool withNormal =
            normal != nullptr && m_fileVersion >= PvGrData::kFirstVersionWithPolylineNormal;
    PvGrDataEncoder out;
    (void)out.polyline(points ? count : 0, points, withNormal ? normal : nullptr);
    emit(out);
    return true;
}

// A null point array is recorded with a count of 0, so the encoder is not asked to read points
// that do not exist.
bool KtGrDataSaver::polygon(std::uint32_t count, const KtGePoint3d *points) const
{
    mutableSaver(this).onTraitsModified();
    PvGrDataEncoder out;
    (void)out.polygon(points ? count : 0, points);
    emit(out);
    return true;
}

// Collects the optional per-element attributes of a mesh or shell into one block. The kind decides
// which type data is cast to, so the two must agree, and each array supplied must hold at least
// count elements. Null data or a zero count leaves an empty block with no flags.
void KtGrDataSaver::attributeBlock(PvGrData::BlockKind kind, const void *data, std::uint64_t count,
                                   PvGrData::AttributeBlock &block) const
{
    block = PvGrData::AttributeBlock();
    if (data == nullptr || count == 0)
        return;
    auto assign = [count](auto *values, auto &into) { into.assign(values, values + count); };
    auto layerIndexes = [&](const KtDbObjectId *ids, std::vector<std::uint16_t> &into,
                            bool layers) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const int index = layers ? layerIndexById(ids[i], m_pDatabase)
                                     : linetypeIndexById(ids[i], m_pDatabase);
            // An id without an index is stored as 0 and not skipped, so entry i still belongs to
            // element i. With indexes 5, unknown and 7 the list becomes 5, 0, 7.
            into.push_back(static_cast<std::uint16_t>(index < 0 ? 0 : index));
        }
    };
    if (kind == PvGrData::kEdgeBlock) {
        const auto *edges = static_cast<const KtGiEdgeData *>(data);
        // A flag is set together with its list, and a missing array sets neither, so the flags
        // tell which lists the block holds.
        if (const short *colors = edges->colors()) {
            block.flags |= PvGrData::kColors;
            assign(colors, block.colors);
        }
        if (const KtDbObjectId *layers = edges->layerIds()) {
            block.flags |= PvGrData::kLayers;
            layerIndexes(layers, block.layers, true);
        }
        if (const KtDbObjectId *linetypes = edges->linetypeIds()) {
            block.flags |= PvGrData::kLinetypes;
            layerIndexes(linetypes, block.linetypes, false);
        }
        if (const std::int64_t *markers = edges->selectionMarkers()) {
            block.flags |= PvGrData::kMarkers;
            assign(markers, block.markers);
        }
        if (const std::uint8_t *visibility = edges->visibility()) {
            block.flags |= PvGrData::kVisibility;
            assign(visibility, block.visibility);
        }
    } else if (kind == PvGrData::kFaceBlock) {
        const auto *faces = static_cast<const KtGiFaceData *>(data);
        if (const short *colors = faces->colors()) {
            block.flags |= PvGrData::kColors;
            assign(colors, block.colors);
        }
        if (const KtDbObjectId *layers = faces->layerIds()) {
            block.flags |= PvGrData::kLayers;
            layerIndexes(layers, block.layers, true);
        }
        if (const std::int64_t *markers = faces->selectionMarkers()) {
            block.flags |= PvGrData::kMarkers;
            assign(markers, block.markers);
        }
        if (const KtGeVector3d *normals = faces->normals()) {
            block.flags |= PvGrData::kNormals;
            assign(normals, block.normals);
        }
        if (const std::uint8_t *visibility = faces->visibility()) {
            block.flags |= PvGrData::kVisibility;
            assign(visibility, block.visibility);
        }
    } else {
        const auto *vertices = static_cast<const KtGiVertexData *>(data);
        if (const KtGeVector3d *normals = vertices->normals()) {
            block.flags |= PvGrData::kNormals;
            assign(normals, block.normals);
        }
        // Orientation is one value for the whole vertex set, not a list, and is included just when
        // it is not 0.
        if (vertices->orientationFlag() != 0) {
            block.flags |= PvGrData::kOrientation;
            block.orientation = static_cast<std::int32_t>(vertices->orientationFlag());
        }
    }
}

bool KtGrDataSaver::mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
                         const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                         const KtGiVertexData *vertexData, bool) const
{
    mutableSaver(this).onTraitsModified();
    // The edge, face and vertex counts follow from the grid size. They tell attributeBlock how far
    // to read the caller's arrays, which carry no length themselves.
    const PvGrData::ElementCounts counts = PvGrData::meshCounts(rows, columns);
    PvGrData::AttributeBlocks blocks;
    attributeBlock(PvGrData::kEdgeBlock, edgeData, counts.edges, blocks.edges);
    attributeBlock(PvGrData::kFaceBlock, faceData, counts.faces, blocks.faces);
    attributeBlock(PvGrData::kVertexBlock, vertexData, counts.vertices, blocks.vertices);
    PvGrDataEncoder out;
    // A grid that has vertices but no vertex array is not encoded. The encoder then stays empty,
    // though trait records written above remain in the stream.
    if (vertices != nullptr || counts.vertices == 0)
        (void)out.mesh(rows, columns, vertices, blocks);
    emit(out);
    return true;
}

bool KtGrDataSaver::shell(std::uint32_t vertexCount, const KtGePoint3d *vertices,
                          std::uint32_t faceListSize, const int *faceList,
                          const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                          const KtGiVertexData *vertexData, const resbuf *, bool) const
{
    mutableSaver(this).onTraitsModified();
    PvGrData::ElementCounts counts;
    // Walking the face list yields the edge and face counts that bound the attribute arrays. It
    // has to succeed before those arrays are read; a null list is passed with size 0.
    if (!PvGrData::shellCounts(vertexCount, faceList, faceList ? faceListSize : 0, counts))
        return true; // a face list that cannot be walked is not recorded
    PvGrData::AttributeBlocks blocks;
    attributeBlock(PvGrData::kEdgeBlock, edgeData, counts.edges, blocks.edges);
    attributeBlock(PvGrData::kFaceBlock, faceData, counts.faces, blocks.faces);
    attributeBlock(PvGrData::kVertexBlock, vertexData, counts.vertices, blocks.vertices);
    PvGrDataEncoder out;
    (void)out.shell(vertexCount, vertices, faceList ? faceListSize : 0, faceList, blocks);
    emit(out);
    return true;
}

bool KtGrDataSaver::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                         const KtGeVector3d &direction, double height, double width, double oblique,
                         const wchar_t *message) const
{
    mutableSaver(this).onTraitsModified();
    PvGrData::PlainText text;
    text.position = position;
    text.normal = normal;
    text.direction = direction;
    text.height = height;
    text.width = width;
    text.oblique = oblique;
    const bool wide = m_fileVersion >= PvGrData::kFirstVersionWithUnicodeText;
    // The KtString converts between wide and 8-bit characters as the file version needs. A null
    // message is treated as an empty string.
    const KtString string(message ? message : L"");
    if (wide)
        text.text16 = string.kwszPtr();
    else
        text.text8 = string.kszPtr() ? string.kszPtr() : "";
    PvGrDataEncoder out;
    out.text(text, wide);
    emit(out);
    return true;
}

bool KtGrDataSaver::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                         const KtGeVector3d &direction, const wchar_t *message, int length,
                         bool raw, const KtGiTextStyle &style) const
{
    mutableSaver(this).onTraitsModified();
    const bool wide = m_fileVersion > 25;
    std::wstring whole(message ? message : L"");
    // Shortens the message to the requested length; a negative length keeps it whole. For example,
    // Hello with length 3 becomes Hel, and with length -1 stays Hello. A length beyond the end
    // changes nothing.
    if (length >= 0 && static_cast<std::size_t>(length) < whole.size())
        whole.resize(static_cast<std::size_t>(length));
    PvGrData::StyledText text;
    text.position = position;
    text.normal = normal;
    text.direction = direction;
    text.length = length;
    text.raw = raw ? 1 : 0;
    text.style.textSize = style.textSize();
    text.style.xScale = style.xScale();
    text.style.obliquingAngle = style.obliquingAngle();
    text.style.trackingPercent = style.trackingPercent();
    text.style.backward = style.isBackward();
    text.style.upsideDown = style.isUpsideDown();
    text.style.vertical = style.isVertical();
    text.style.underlined = style.isUnderlined();
    text.style.overlined = style.isOverlined();
    wchar_t *typeface = nullptr;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitchAndFamily = 0;
    (void)style.font(typeface, bold, italic, charset, pitchAndFamily);
    // The name is copied before the buffer is released, because font hands over an allocated
    // string that this method has to free.
    const std::wstring face = typeface ? typeface : L"";
    if (typeface) {
        // ktutDelBuffer is given a separate void pointer variable, so typeface itself still holds
        // the old address afterwards and must not be read again.
        void *buffer = typeface;
        ktutDelBuffer(buffer);
    }
    const std::wstring fontFile = style.fileName() ? style.fileName() : L"";
    const std::wstring bigFontFile = style.bigFontFileName() ? style.bigFontFileName() : L"";
    if (wide) {
        text.text16 = whole;
        text.trueType.bold = bold;
        text.trueType.italic = italic;
        text.trueType.charset = charset;
        text.trueType.pitchAndFamily = pitchAndFamily;
        text.typeface16 = face;
        text.fontFile16 = fontFile;
        text.bigFontFile16 = bigFontFile;
    } else {
        // Converts through KtString to 8-bit text. The null check matters because building a
        // std::string from a null pointer is not allowed.
        auto narrow = [](const std::wstring &s) {
            const KtString k(s.c_str());
            return std::string(k.kszPtr() ? k.kszPtr() : "");
        };
        text.text8 = narrow(whole);
        const bool shx = style.imp() != nullptr && style.imp()->isShxFont();
        // This form fills in no typeface field, so a non-SHX font with a typeface puts that name
        // in the font file's place. Typeface Sans with file sans.ttf stores Sans; an SHX font, or
        // one without a typeface, keeps its file name.
        text.fontFile8 = narrow(!shx && !face.empty() ? face : fontFile);
        text.bigFontFile8 = narrow(bigFontFile);
    }
    PvGrDataEncoder out;
    out.text2(text, wide);
    emit(out);
    return true;
}

bool KtGrDataSaver::xline(const KtGePoint3d &first, const KtGePoint3d &second) const
{
    mutableSaver(this).onTraitsModified();
    PvGrDataEncoder out;
    out.xline(first, second);
    emit(out);
    return true;
}

bool KtGrDataSaver::ray(const KtGePoint3d &base, const KtGePoint3d &second) const
{
    mutableSaver(this).onTraitsModified();
    PvGrDataEncoder out;
    out.ray(base, second);
    emit(out);
    return true;
}

// Records a lightweight polyline as the bytes of its DWG form. Older file versions, and objects
// that are not a KtDbPolyline, go to the base class and get no such record here.
bool KtGrDataSaver::pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
                          std::uint32_t segmentCount) const
{
    mutableSaver(this).onTraitsModified();
    if (m_fileVersion < PvGrData::kFirstVersionWithPline
        || !ktrxIsKindOf(&polyline, KtDbPolyline::desc())) {
        (void)KtGiBaseVectorizer::pline(polyline, fromIndex, segmentCount);
        return true;
    }
    // The cast is valid because the class test above has let through just KtDbPolyline objects.
    const auto *imp =
            static_cast<const KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(&polyline));
    PvFlatMemBuf buffer;
    (void)buffer.reserve(4096);
    PvDwgStreamFiler &filer = writerStreamFiler();
    filer.openW(&buffer);
    (void)imp->dwgOutPolyline(&filer);
    // The length is counted in bits and is read before the filer is closed.
    const std::uint64_t bits = filer.length();
    filer.close();
    // Rounds up to whole bytes: 13 bits give 20 / 8 = 2 bytes, and 16 bits give 23 / 8 = 2 as
    // well.
    const std::uint64_t count = (bits + 7) / 8;
    std::vector<unsigned char> data(static_cast<std::size_t>(count));
    // Copies just when the buffer really holds that many bytes, so the read cannot run past its
    // end. The vector starts out filled with zeros.
    if (count != 0 && buffer.length() >= count)
        std::memcpy(data.data(), buffer.buffer(), static_cast<std::size_t>(count));
    PvGrDataEncoder out;
    (void)out.pline(data.data(), data.size());
    emit(out);
    return true;
}

bool KtGrDataSaver::pushClipBoundary(KtGiClipBoundary *boundary)
{
    // A null boundary is accepted and produces no record.
    if (boundary == nullptr)
        return true;
    PvGrDataEncoder out;
    (void)out.pushClip(*boundary);
    emit(out);
    return true;
}

void KtGrDataSaver::popClipBoundary()
{
    PvGrDataEncoder out;
    out.popClip();
    emit(out);
}

// Expects a pair of points and reads both, so a non-null pointer must lead to at least two.
// Extents are not affected by traits, so pending trait changes are left alone.
void KtGrDataSaver::setExtents(const KtGePoint3d *extents) const
{
    if (extents == nullptr)
        return;
    PvGrDataEncoder out;
    out.extents(extents[0], extents[1]);
    emit(out);
}

// A negative count becomes 0 before the conversion to unsigned; -1 would otherwise turn into
// 4294967295 points. The normal is not passed on.
void KtGrDataSaver::polygonOut(int count, const KtGePoint3d *points, const KtGeVector3d *)
{
    (void)polygon(count > 0 ? static_cast<std::uint32_t>(count) : 0, points);
}

// Clamps a negative count to 0 as polygonOut does, and records without a normal.
void KtGrDataSaver::polylineOut(int count, const KtGePoint3d *points)
{
    (void)polyline(count > 0 ? static_cast<std::uint32_t>(count) : 0, points, nullptr, 0);
}

// ---- The traits face --------------------------------------------------------------------------

void KtGrDataSaver::setColor(std::uint16_t colorIndex)
{
    // The setters share this rule: an unchanged value returns early and raises no bit, so the
    // traits are not resolved again. A colour of method 0xC2 is replaced even if its index happens
    // to match, because the comparison by index is not relied on for it.
    if ((m_current.m_color.color() >> 24) != 0xC2
        && m_current.m_color.colorIndex() == static_cast<short>(colorIndex))
        return;
    (void)m_current.m_color.setColorIndex(static_cast<short>(colorIndex));
    m_changed |= kColorChanged;
}

void KtGrDataSaver::setTrueColor(const KtCmEntityColor &color)
{
    // Compares the whole colour word, method byte included, so the same index under a different
    // method counts as a change.
    if (color.color() == m_current.m_color.color())
        return;
    m_current.m_color = color;
    m_changed |= kColorChanged;
}

void KtGrDataSaver::setLayer(KtDbObjectId layerId)
{
    if (layerId == m_current.m_layerId)
        return;
    m_current.m_layerId = layerId;
    m_changed |= kLayerChanged;
}

void KtGrDataSaver::setLineType(KtDbObjectId lineTypeId)
{
    if (lineTypeId == m_current.m_lineTypeId)
        return;
    m_current.m_lineTypeId = lineTypeId;
    m_changed |= kLineTypeChanged;
}

// Markers are ignored: nothing is stored and no change bit is raised.
void KtGrDataSaver::setSelectionMarker(std::int64_t) {}

void KtGrDataSaver::setFillType(KtGiFillType fillType)
{
    if (fillType == m_current.m_fillType)
        return;
    m_current.m_fillType = fillType;
    m_changed |= kFillTypeChanged;
}

void KtGrDataSaver::setLineWeight(KtDb::LineWeight lineWeight)
{
    if (lineWeight == m_current.m_lineWeight)
        return;
    m_current.m_lineWeight = lineWeight;
    m_changed |= kLineWeightChanged;
}

void KtGrDataSaver::setLineTypeScale(double scale)
{
    // Uses the NaN-aware comparison, the same one onTraitsModified applies when it decides whether
    // to write the scale.
    if (!doublesDiffer(scale, m_current.m_lineTypeScale))
        return;
    m_current.m_lineTypeScale = scale;
    m_changed |= kLineTypeScaleChanged;
}

void KtGrDataSaver::setThickness(double thickness)
{
    if (!doublesDiffer(thickness, m_current.m_thickness))
        return;
    m_current.m_thickness = thickness;
    m_changed |= kThicknessChanged;
}

// A new visual style makes the traits resolve again, but onTraitsModified copies it without
// writing a record.
void KtGrDataSaver::setVisualStyle(KtDbObjectId visualStyleId)
{
    if (visualStyleId == m_current.m_visualStyleId)
        return;
    m_current.m_visualStyleId = visualStyleId;
    m_changed |= kVisualStyleChanged;
}

// Edge style overrides are not kept; the arguments are ignored and a status other than eOk tells
// the caller so.
Tavo::ErrorStatus KtGrDataSaver::setEdgeStyleOverride(std::uint32_t, const KtGiEdgeStyle &)
{
    return static_cast<Tavo::ErrorStatus>(1);
}

void KtGrDataSaver::setPlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId plotStyleNameId)
{
    // Type and id form one value, so either of them differing is enough to store both and raise
    // the bit.
    if (type == m_current.m_plotStyleNameType && plotStyleNameId == m_current.m_plotStyleNameId)
        return;
    m_current.m_plotStyleNameType = type;
    m_current.m_plotStyleNameId = plotStyleNameId;
    m_changed |= kPlotStyleChanged;
}

void KtGrDataSaver::setMaterial(KtDbObjectId materialId)
{
    if (materialId == m_current.m_materialId)
        return;
    m_current.m_materialId = materialId;
    m_changed |= kMaterialChanged;
}

void KtGrDataSaver::setMapper(const KtGiMapper *mapper)
{
    if (mapper == nullptr) {
        if (!m_current.m_hasMapper)
            return;
        // Just the flag is cleared; the old mapper contents stay in place but are not used while
        // m_hasMapper is false.
        m_current.m_hasMapper = false;
    } else {
        if (m_current.m_hasMapper && m_current.m_mapper == *mapper)
            return;
        m_current.m_hasMapper = true;
        // The mapper is stored by value, so the caller's object need not outlive this call.
        m_current.m_mapper = *mapper;
    }
    m_changed |= kMapperChanged;
}

void KtGrDataSaver::setSectionable(bool sectionable)
{
    if (sectionable == m_current.m_sectionable)
        return;
    m_current.m_sectionable = sectionable;
    m_changed |= kSectionableChanged;
}

// Reports eOk whether or not the flags changed. Like the shadow flags, they are part of the
// resolved traits but are not written to the stream.
Tavo::ErrorStatus KtGrDataSaver::setDrawFlags(std::uint32_t flags)
{
    if (flags != m_current.m_drawFlags) {
        m_current.m_drawFlags = flags;
        m_changed |= kDrawFlagsChanged;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGrDataSaver::setShadowFlags(ShadowFlags flags)
{
    if (static_cast<std::uint32_t>(flags) != m_current.m_shadowFlags) {
        m_current.m_shadowFlags = static_cast<std::uint32_t>(flags);
        m_changed |= kShadowFlagsChanged;
    }
    return Tavo::eOk;
}

void KtGrDataSaver::setSelectionGeom(bool selectionGeom)
{
    if (selectionGeom == m_current.m_selectionGeom)
        return;
    m_current.m_selectionGeom = selectionGeom;
    m_changed |= kSelectionGeomChanged;
}

// The getters from here on answer from m_current, which holds the traits as they were set.
// By-layer and by-block values come back unresolved; the concrete ones are in effectiveTraits.
std::uint16_t KtGrDataSaver::color() const
{
    return static_cast<std::uint16_t>(m_current.m_color.colorIndex());
}

KtCmEntityColor KtGrDataSaver::trueColor() const
{
    return m_current.m_color;
}

KtDbObjectId KtGrDataSaver::layerId() const
{
    return m_current.m_layerId;
}

KtDbObjectId KtGrDataSaver::lineTypeId() const
{
    return m_current.m_lineTypeId;
}

KtGiFillType KtGrDataSaver::fillType() const
{
    return static_cast<KtGiFillType>(m_current.m_fillType);
}

KtDb::LineWeight KtGrDataSaver::lineWeight() const
{
    return m_current.m_lineWeight;
}

double KtGrDataSaver::lineTypeScale() const
{
    return m_current.m_lineTypeScale;
}

double KtGrDataSaver::thickness() const
{
    return m_current.m_thickness;
}

KtDbObjectId KtGrDataSaver::visualStyle() const
{
    return m_current.m_visualStyleId;
}

// The counterpart of setEdgeStyleOverride: it returns the same status and leaves both output
// arguments untouched.
Tavo::ErrorStatus KtGrDataSaver::edgeStyleOverride(std::uint32_t &, KtGiEdgeStyle &) const
{
    return static_cast<Tavo::ErrorStatus>(1);
}

// Returns the two halves of the plot style, the type as the result and the id through the
// argument. The id is assigned whatever the type is.
KtDb::PlotStyleNameType KtGrDataSaver::getPlotStyleNameId(KtDbObjectId &plotStyleNameId) const
{
    plotStyleNameId = m_current.m_plotStyleNameId;
    return m_current.m_plotStyleNameType;
}

KtDbObjectId KtGrDataSaver::materialId() const
{
    return m_current.m_materialId;
}

// Null means no mapper is set. Otherwise the pointer leads into m_current, so a later setMapper
// changes what it shows and it must not outlive the saver.
const KtGiMapper *KtGrDataSaver::mapper() const
{
    return m_current.m_hasMapper ? &m_current.m_mapper : nullptr;
}

bool KtGrDataSaver::sectionable() const
{
    return m_current.m_sectionable;
}

std::uint32_t KtGrDataSaver::drawFlags() const
{
    return m_current.m_drawFlags;
}

KtGiSubEntityTraits::ShadowFlags KtGrDataSaver::shadowFlags() const
{
    return static_cast<ShadowFlags>(m_current.m_shadowFlags);
}

bool KtGrDataSaver::selectionGeom() const
{
    return m_current.m_selectionGeom;
}
