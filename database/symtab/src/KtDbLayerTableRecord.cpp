// KtDbLayerTableRecord: forwarding, and the implementation's switches, properties, undo
// records, plot style names, extended-data properties, drawing and audit.

#include "KtDbLayerTableRecord.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDwgFiler.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecordImp.h"
#include "KtDbLinetypeTable.h"
#include "KtDbMaterial.h"
#include "KtDbPlaceHolder.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadObject.h"
#include "KtDbXrecord.h"
#include "KtGiDrawableTraits.h"
#include "KtGiViewportDraw.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "TavoLayerStateDiffMagager.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cwchar>

namespace {
// The class registration below takes this function as its maker, which is how a layer record is
// created from its registered class alone.
KtRxObject *makeKtDbLayerTableRecord()
{
    return new KtDbLayerTableRecord;
}

// Application name under which description() and setDescription() keep the description in the
// record's extended data. Existing data is found by this exact text, so changing it would leave
// stored descriptions unread.
constexpr const wchar_t *kLayerRecordDescriptionApp = L"AcAecLayerStandard";
// Extended-data application name for the transparency value. It shares no chain with the
// description, so each property can be rewritten without touching the other.
constexpr const wchar_t *kLayerRecordTransparencyApp = L"AcCmTransparency";
// Key of the xrecord in the layer's extension dictionary that carries the reconciled switch.
// isReconciled() and setIsReconciled() must look it up under the same text.
constexpr const wchar_t *kLayerRecordReconciledKey = L"ADSK_XREC_LAYER_RECONCILED";

// Returns a new copy that the caller owns; null input is copied as an empty string. The text
// getters use it so that their result outlives the resbuf chain or dictionary it was read from.
wchar_t *layerRecordNewText(const wchar_t *text)
{
    wchar_t *copy = nullptr;
    (void)ktutNewString(text ? text : L"", copy);
    return copy;
}

/// Opens a layer record by id for read; null when it does not open as one.
KtDbLayerTableRecordImp *layerRecordOpenForRead(KtDbObjectId id, KtDbObject *&object)
{
    // The output is nulled first and again on a wrong class, so after a null result the caller has
    // nothing to close. After success the caller must close object, and the returned
    // implementation pointer is good only until then.
    object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    // The class is checked on the public object because the static_cast below checks nothing;
    // another kind of record would otherwise be read as a layer.
    if (!KtDbLayerTableRecord::cast(object)) {
        (void)object->close();
        object = nullptr;
        return nullptr;
    }
    return static_cast<KtDbLayerTableRecordImp *>(KtDbSystemInternals::getImpObject(object));
}

/// Adds a registered application called name when db's table has none; the table's open
/// status.
Tavo::ErrorStatus layerRecordRegisterApp(KtDbDatabase *db, const wchar_t *name)
{
    KtDbSymbolTable *table = nullptr;
    const Tavo::ErrorStatus es = db->getRegAppTable(table, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    // An existing entry is left alone, so calling this again for the same name adds no duplicate.
    if (!table->has(name)) {
        auto *app = new KtDbRegAppTableRecord;
        (void)app->setName(name);
        // Once add() succeeds the table holds the record and it must be closed, not deleted. After
        // a refused add it still belongs to this function, so it is deleted here. In both cases
        // the status returned at the end is eOk.
        if (table->add(app) == Tavo::eOk)
            (void)app->close();
        else
            delete app;
    }
    (void)table->close();
    return Tavo::eOk;
}

/// Whether id opens for read (erased objects do not).
bool layerRecordOpens(KtDbObjectId id)
{
    // Used by the audit to test linetype and plot style ids. A null id gives false, so a caller
    // for which null is legal has to test for null before calling.
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk)
        return false;
    (void)object->close();
    return true;
}

/// Whether id is a material that is not erased.
bool layerRecordIsLiveMaterial(KtDbObjectId id)
{
    // The material is opened even when erased, so the class test and the erased test are both made
    // here on the open object. The answer is worked out before close() because the object may not
    // be used afterwards.
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead, true) != Tavo::eOk)
        return false;
    // A material of a class this program does not read stays a proxy of its DXF name.
    const KtDbUndeadObject *proxy = KtDbUndeadObject::cast(object);
    // The name pointer belongs to the proxy object, so it is compared while that object is still
    // open.
    const wchar_t *proxyName = proxy ? proxy->originalDxfName() : nullptr;
    const bool material = KtDbMaterial::cast(object) != nullptr
                          || (proxyName && std::wcscmp(proxyName, L"MATERIAL") == 0);
    const bool live = material && !object->isErased();
    (void)object->close();
    return live;
}

/// Whether the dictionary of dictionaryId opens and holds id.
bool layerRecordDictionaryHolds(KtDbObjectId dictionaryId, KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead) != Tavo::eOk)
        return false;
    // The lookup runs backwards, from id to key: nameAt() succeeds only when some entry refers to
    // id. The key itself is thrown away. A null dictionary id has already returned false, which is
    // what the audit gets when there is no database.
    bool holds = false;
    if (KtDbDictionary *dictionary = KtDbDictionary::cast(object)) {
        KtString key;
        holds = dictionary->nameAt(id, key) == Tavo::eOk;
    }
    (void)object->close();
    return holds;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLayerTableRecord, KtDbSymbolTableRecord, L"AcDbLayerTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbLayerTableRecord, L"LAYER",
                  L"VuzoduDED Classes")

// ---- The public record ----------------------------------------------------------------------

KtDbLayerTableRecord::KtDbLayerTableRecord()
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor was given a null KtDbSystemInternals pointer, so the layer's own
    // implementation object is installed here. The forwarding methods below reach their data
    // through it.
    KtDbSystemInternals::setImpObject(this, new KtDbLayerTableRecordImp(this));
}

// Installs no implementation object. Whoever constructs a record this way must set one before
// calling a forwarding method, since layerImp() would otherwise return nothing usable.
KtDbLayerTableRecord::KtDbLayerTableRecord(KtDbSystemInternals *)
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbLayerTableRecord::~KtDbLayerTableRecord() = default;

// The cast is unchecked and relies on the constructor having installed a KtDbLayerTableRecordImp.
// The const_cast lets const getters use the same accessor as the setters.
KtDbLayerTableRecordImp *KtDbLayerTableRecord::layerImp() const
{
    return static_cast<KtDbLayerTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLayerTableRecord *>(this)));
}

bool KtDbLayerTableRecord::isFrozen() const
{
    return layerImp()->isFrozen();
}

Tavo::ErrorStatus KtDbLayerTableRecord::setIsFrozen(bool frozen)
{
    return layerImp()->setIsFrozen(frozen);
}

bool KtDbLayerTableRecord::isOff() const
{
    return layerImp()->isOff();
}

void KtDbLayerTableRecord::setIsOff(bool off)
{
    layerImp()->setIsOff(off);
}

bool KtDbLayerTableRecord::VPDFLT() const
{
    return layerImp()->VPDFLT();
}

void KtDbLayerTableRecord::setVPDFLT(bool frozen)
{
    layerImp()->setVPDFLT(frozen);
}

bool KtDbLayerTableRecord::isLocked() const
{
    return layerImp()->isLocked();
}

void KtDbLayerTableRecord::setIsLocked(bool locked)
{
    layerImp()->setIsLocked(locked);
}

bool KtDbLayerTableRecord::isPlottable() const
{
    return layerImp()->isPlottable();
}

Tavo::ErrorStatus KtDbLayerTableRecord::setIsPlottable(bool plottable)
{
    return layerImp()->setIsPlottable(plottable);
}

bool KtDbLayerTableRecord::isInUse() const
{
    return layerImp()->isInUse();
}

bool KtDbLayerTableRecord::isHidden() const
{
    return layerImp()->isHidden();
}

// Answers for a layer known by id alone. False also covers an id that is null, does not open or is
// not a layer, so it does not prove that a visible layer exists.
bool KtDbLayerTableRecord::isHidden(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    const KtDbLayerTableRecordImp *layer = layerRecordOpenForRead(id, object);
    if (!layer)
        return false;
    // The answer is copied to a local before close(), because layer points into the object being
    // closed.
    const bool hidden = layer->isHidden();
    (void)object->close();
    return hidden;
}

Tavo::ErrorStatus KtDbLayerTableRecord::setIsHidden(bool hidden)
{
    return layerImp()->setIsHidden(hidden);
}

bool KtDbLayerTableRecord::isReconciled() const
{
    return layerImp()->isReconciled();
}

// Same pattern as isHidden(id): opens for read, asks the implementation, closes. A failed open
// reads as not reconciled.
bool KtDbLayerTableRecord::isReconciled(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    const KtDbLayerTableRecordImp *layer = layerRecordOpenForRead(id, object);
    if (!layer)
        return false;
    const bool reconciled = layer->isReconciled();
    (void)object->close();
    return reconciled;
}

Tavo::ErrorStatus KtDbLayerTableRecord::setIsReconciled(bool reconciled)
{
    return layerImp()->setIsReconciled(reconciled);
}

KtCmColor KtDbLayerTableRecord::color() const
{
    return layerImp()->color();
}

void KtDbLayerTableRecord::setColor(const KtCmColor &color)
{
    layerImp()->setColor(color);
}

KtCmEntityColor KtDbLayerTableRecord::entityColor() const
{
    return layerImp()->entityColor();
}

KtDbObjectId KtDbLayerTableRecord::linetypeObjectId() const
{
    return layerImp()->linetypeObjectId();
}

void KtDbLayerTableRecord::setLinetypeObjectId(KtDbObjectId id)
{
    layerImp()->setLinetypeObjectId(id);
}

KtDbObjectId KtDbLayerTableRecord::materialId() const
{
    return layerImp()->materialId();
}

void KtDbLayerTableRecord::setMaterialId(KtDbObjectId id)
{
    layerImp()->setMaterialId(id);
}

KtDb::LineWeight KtDbLayerTableRecord::lineWeight() const
{
    return layerImp()->lineWeight();
}

void KtDbLayerTableRecord::setLineWeight(KtDb::LineWeight weight)
{
    layerImp()->setLineWeight(weight);
}

KtDbObjectId KtDbLayerTableRecord::plotStyleNameId() const
{
    return layerImp()->plotStyleNameId();
}

wchar_t *KtDbLayerTableRecord::plotStyleName() const
{
    return layerImp()->plotStyleName();
}

Tavo::ErrorStatus KtDbLayerTableRecord::setPlotStyleName(KtDbObjectId id)
{
    return layerImp()->setPlotStyleName(id);
}

Tavo::ErrorStatus KtDbLayerTableRecord::setPlotStyleName(const wchar_t *name)
{
    return layerImp()->setPlotStyleName(name);
}

KtCmTransparency KtDbLayerTableRecord::transparency() const
{
    return layerImp()->transparency();
}

Tavo::ErrorStatus KtDbLayerTableRecord::setTransparency(const KtCmTransparency &transparency)
{
    return layerImp()->setTransparency(transparency);
}

wchar_t *KtDbLayerTableRecord::description() const
{
    return layerImp()->description();
}

Tavo::ErrorStatus KtDbLayerTableRecord::setDescription(const wchar_t *description)
{
    return layerImp()->setDescription(description);
}

std::uint32_t KtDbLayerTableRecord::setAttributes(KtGiDrawableTraits *traits)
{
    return layerImp()->setAttributes(traits);
}

bool KtDbLayerTableRecord::worldDraw(KtGiWorldDraw *worldDraw)
{
    // With per-viewport overrides the graphics system asks each viewport.
    return layerImp()->worldDraw(worldDraw) && !hasAnyOverrides();
}

// The layer's own traits are set first and this viewport's overrides are written over them, so a
// property without an override keeps the layer's value. Reversing the order would wipe out the
// overrides.
void KtDbLayerTableRecord::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    layerImp()->viewportDraw(viewportDraw);
    if (!viewportDraw)
        return;
    const KtDbObjectId viewportId = viewportDraw->viewportObjectId();
    if (viewportId.isNull() || !hasOverrides(viewportId))
        return;
    KtGiSubEntityTraits &traits = viewportDraw->subEntityTraits();
    // One flag is shared by the four queries below. Each query overwrites it, so it has to be
    // tested straight after its own call and before the next one.
    bool isOverride = false;
    const KtCmColor overrideColor = color(viewportId, isOverride);
    if (isOverride)
        traits.setTrueColor(overrideColor.entityColor());
    const KtDbObjectId plotStyleId = plotStyleNameId(viewportId, isOverride);
    if (isOverride)
        traits.setPlotStyleName(KtDb::kPlotStyleNameById, plotStyleId);
    const KtDbObjectId linetypeId = linetypeObjectId(viewportId, isOverride);
    if (isOverride)
        traits.setLineType(linetypeId);
    const KtDb::LineWeight weight = lineWeight(viewportId, isOverride);
    if (isOverride)
        traits.setLineWeight(weight);
}

void KtDbLayerTableRecord::setGsNode(KtGsNode *node)
{
    layerImp()->setGsNode(node);
}

KtGsNode *KtDbLayerTableRecord::gsNode() const
{
    return layerImp()->gsNode();
}

KtGiDrawable *KtDbLayerTableRecord::drawable()
{
    return layerImp()->drawable();
}

Tavo::ErrorStatus KtDbLayerTableRecord::getClassID(GUID *classId) const
{
    return layerImp()->getClassID(classId);
}

// ---- The implementation: construction and switches -------------------------------------------

KtDbLayerTableRecordImp::KtDbLayerTableRecordImp(KtDbObject *facade)
    : KtDbSymbolTableRecordImp(facade)
{
    (void)m_color.setColorIndex(7);
    // A new layer starts on, in use and plottable. The frozen, locked and new-viewport switches
    // are kept in the base class's flags() and are not touched here.
    m_layerFlags = kInUse | kPlottable;
}

KtDbLayerTableRecordImp::~KtDbLayerTableRecordImp() = default;

// Without a database there is no layer table, and the null id says so.
KtDbObjectId KtDbLayerTableRecordImp::_getOwnerTableId(KtDbDatabase *db) const
{
    return db ? db->layerTableId() : KtDbObjectId();
}

// Starts a partial undo record for op, tagged with the layer class so that applyPartialUndo()
// recognises it. The caller must write the old value to the returned filer before changing the
// member. A null return means there is nothing to write to; write access is then asserted here,
// and the caller goes on with its change.
KtDbDwgFiler *KtDbLayerTableRecordImp::beginUndo(LayerUndoOp op)
{
    KtDbDwgFiler *filer = beginPartialUndoRecord(KtDbLayerTableRecord::desc(), op);
    if (!filer)
        (void)assertWriteEnabled(false, false);
    return filer;
}

std::uint8_t KtDbLayerTableRecordImp::flagByte() const
{
    // Joins two stores into one byte: the low three bits come from the base class's flags(), the
    // next three from m_layerFlags. With flags() at 0x45 and m_layerFlags at 0x30 the result is
    // 0x05 | 0x30 = 0x35.
    return static_cast<std::uint8_t>((flags() & 0x07) | (m_layerFlags & 0x38));
}

// Reverse of flagByte(): splits the byte back into its two stores. Bits of flags() outside 0x07
// and of m_layerFlags outside 0x38 survive, and the top two bits of byte are ignored. It writes no
// undo record, so callers do that first.
void KtDbLayerTableRecordImp::applyFlagByte(std::uint8_t byte)
{
    (void)setFlags(static_cast<std::uint16_t>((flags() & ~0x07) | (byte & 0x07)));
    m_layerFlags = static_cast<std::uint8_t>((m_layerFlags & ~0x38) | (byte & 0x38));
}

void KtDbLayerTableRecordImp::changeFlagByte(std::uint8_t byte)
{
    // The switches are changed and undone as one byte. Turning 0x30 into 0x38 records 0x30, and
    // undoing it restores all six bits together.
    const std::uint8_t old = flagByte();
    // An unchanged byte writes no undo record, but write access is still asserted, so setting a
    // switch to its present value is not a way round opening for write.
    if (old == byte) {
        (void)assertWriteEnabled(false, false);
        return;
    }
    if (KtDbDwgFiler *filer = beginUndo(kUndoFlags))
        (void)filer->writeUInt8(old);
    applyFlagByte(byte);
}

// Restores a recorded byte. The byte being replaced is recorded first, which allows the undo
// itself to be reversed. Unlike changeFlagByte(), it does not compare old and new, so a record is
// begun even when they are equal.
void KtDbLayerTableRecordImp::_undoFlagsModify(std::uint8_t byte)
{
    if (KtDbDwgFiler *filer = beginUndo(kUndoFlags))
        (void)filer->writeUInt8(flagByte());
    applyFlagByte(byte);
}

namespace {
// Gives byte with bit set or cleared and the rest untouched: 0x30 with bit 0x08 on gives 0x38, and
// off again gives 0x30. Setters pass flagByte() through it so that one switch changes at a time.
std::uint8_t layerRecordWithBit(std::uint8_t byte, std::uint8_t bit, bool on)
{
    return static_cast<std::uint8_t>(on ? (byte | bit) : (byte & ~bit));
}
} // namespace

bool KtDbLayerTableRecordImp::isCurrentLayer() const
{
    KtDbDatabase *db = database();
    // The null test matters for a record that is not yet in a database: its null id must not match
    // a null current-layer id.
    return db && !objectId().isNull() && db->clayer() == objectId();
}

bool KtDbLayerTableRecordImp::isFrozen() const
{
    assertReadEnabled();
    return (flags() & kFrozen) != 0;
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::setIsFrozen(bool frozen)
{
    // The current layer is refused whichever value is asked for, so thawing it through this call
    // fails as well. The test comes first, so a refusal leaves the diff manager, the undo data and
    // the flags untouched.
    if (isCurrentLayer())
        return Tavo::eInvalidLayer;
    // The diff manager is told before the flag byte changes, so during this call the record still
    // holds its old state. The other setters that report to it keep the same order.
    if (TavoLayerStateDiffMagager *diff = layerDiffManager())
        diff->setLayerState(KtDbLayerTableRecord::cast(facade()),
                            ITavoLayerStateDiffManager::kFrozen, frozen);
    changeFlagByte(layerRecordWithBit(flagByte(), kFrozen, frozen));
    return Tavo::eOk;
}

bool KtDbLayerTableRecordImp::isOff() const
{
    assertReadEnabled();
    return (m_layerFlags & kOff) != 0;
}

void KtDbLayerTableRecordImp::setIsOff(bool off)
{
    // Unlike freezing, switching off is allowed for the current layer. The diff manager is told
    // even when the layer already has the requested state, since that comparison is made later, in
    // changeFlagByte().
    if (TavoLayerStateDiffMagager *diff = layerDiffManager())
        diff->setLayerState(KtDbLayerTableRecord::cast(facade()), ITavoLayerStateDiffManager::kOff,
                            off);
    changeFlagByte(layerRecordWithBit(flagByte(), kOff, off));
}

bool KtDbLayerTableRecordImp::VPDFLT() const
{
    assertReadEnabled();
    return (flags() & kFrozenInNewViewports) != 0;
}

void KtDbLayerTableRecordImp::setVPDFLT(bool frozen)
{
    // This switch is not reported to the diff manager; it just goes through the shared flag byte
    // and its undo record.
    changeFlagByte(layerRecordWithBit(flagByte(), kFrozenInNewViewports, frozen));
}

bool KtDbLayerTableRecordImp::isLocked() const
{
    assertReadEnabled();
    return (flags() & kLocked) != 0;
}

void KtDbLayerTableRecordImp::setIsLocked(bool locked)
{
    if (TavoLayerStateDiffMagager *diff = layerDiffManager())
        diff->setLayerState(KtDbLayerTableRecord::cast(facade()),
                            ITavoLayerStateDiffManager::kLocked, locked);
    changeFlagByte(layerRecordWithBit(flagByte(), kLocked, locked));
}

bool KtDbLayerTableRecordImp::isPlottable() const
{
    assertReadEnabled();
    KtString name;
    (void)getName(name);
    // The layer whose name matches layerDefpointsName() is reported as not plottable whatever its
    // stored bit says. If the symbol services are missing, the stored bit decides.
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    if (services
        && services->compareSymbolName(name.kwszPtr(), services->layerDefpointsName()) == 0)
        return false;
    return (m_layerFlags & kPlottable) != 0;
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::setIsPlottable(bool plottable)
{
    (void)assertWriteEnabled(true, true);
    setIsPlottableBit(plottable);
    return Tavo::eOk;
}

// The stored bit without the name rule of isPlottable(), and without a read assertion. On the
// Defpoints layer the two can differ: this one may be true while isPlottable() is false.
bool KtDbLayerTableRecordImp::isPlottableBit() const
{
    return (m_layerFlags & kPlottable) != 0;
}

void KtDbLayerTableRecordImp::setIsPlottableBit(bool plottable)
{
    changeFlagByte(layerRecordWithBit(flagByte(), kPlottable, plottable));
}

// The stored bit alone; isInUse() also counts the current layer.
bool KtDbLayerTableRecordImp::isInUseBit() const
{
    return (m_layerFlags & kInUse) != 0;
}

void KtDbLayerTableRecordImp::setIsInUseBit(bool inUse)
{
    changeFlagByte(layerRecordWithBit(flagByte(), kInUse, inUse));
}

bool KtDbLayerTableRecordImp::isInUse() const
{
    assertReadEnabled();
    // The current layer counts as in use even when its stored bit is clear, so the two answers can
    // differ until another layer is made current.
    return (m_layerFlags & kInUse) != 0 || isCurrentLayer();
}

// There is no hidden flag: a layer is hidden when its name begins with an asterisk. Renaming a
// layer can therefore hide it or show it.
bool KtDbLayerTableRecordImp::isHidden() const
{
    const wchar_t *name = nullptr;
    (void)getName(name);
    return name && name[0] == L'*';
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::setIsHidden(bool hidden)
{
    KtString name;
    (void)getName(name);
    const bool isHiddenNow = !name.isEmpty() && name.kwszPtr()[0] == L'*';
    // Asking for the present state returns before any rename. This also keeps a second asterisk
    // from being added to a layer that is hidden already.
    if (hidden == isHiddenNow)
        return Tavo::eOk;
    KtString newName;
    // Hiding turns "Walls" into "*Walls"; showing skips the first character and gives "Walls"
    // back. The second branch is reached only for a name that starts with the asterisk, so the
    // pointer step stays inside the string.
    if (hidden) {
        newName = L"*";
        newName.append(name);
    } else {
        newName = name.kwszPtr() + 1;
    }
    // The rename's answer is the caller's: a refused name leaves the layer as it was.
    return setName(newName.kwszPtr());
}

// ---- Properties -----------------------------------------------------------------------------

KtCmColor KtDbLayerTableRecordImp::color() const
{
    assertReadEnabled();
    return m_color;
}

KtCmEntityColor KtDbLayerTableRecordImp::entityColor() const
{
    assertReadEnabled();
    return m_color.entityColor();
}

short KtDbLayerTableRecordImp::colorIndex() const
{
    return static_cast<short>(m_color.colorIndex());
}

// Puts the off state into the sign when asked: a layer of colour 7 that is off gives -7, and 7
// when it is on or when negateWhenOff is false.
short KtDbLayerTableRecordImp::getLayerColorIndex(bool negateWhenOff) const
{
    const short index = colorIndex();
    return negateWhenOff && (m_layerFlags & kOff) ? static_cast<short>(-index) : index;
}

void KtDbLayerTableRecordImp::setColor(const KtCmColor &color)
{
    // An equal colour returns at once, with no undo record and no report to the diff manager. The
    // linetype, material, line weight and plot style id setters begin the same way.
    if (color == m_color)
        return;
    // The old colour must reach the filer before m_color is overwritten. applyPartialUndo() reads
    // it back with dwgIn(), so the two formats have to stay paired.
    if (KtDbDwgFiler *filer = beginUndo(kUndoColor))
        (void)m_color.dwgOut(filer);
    if (TavoLayerStateDiffMagager *diff = layerDiffManager())
        diff->setLayerColor(KtDbLayerTableRecord::cast(facade()), color);
    m_color = color;
}

KtDbObjectId KtDbLayerTableRecordImp::linetypeObjectId() const
{
    assertReadEnabled();
    return m_linetypeId;
}

void KtDbLayerTableRecordImp::setLinetypeObjectId(KtDbObjectId id)
{
    if (id == m_linetypeId)
        return;
    // Linetype, material and plot style all record their old id as a hard pointer, which lets
    // applyPartialUndo() read the three in one shared case.
    if (KtDbDwgFiler *filer = beginUndo(kUndoLinetype))
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_linetypeId));
    if (TavoLayerStateDiffMagager *diff = layerDiffManager())
        diff->setLayerLinetype(KtDbLayerTableRecord::cast(facade()), id);
    m_linetypeId = id;
}

KtDbObjectId KtDbLayerTableRecordImp::materialId() const
{
    assertReadEnabled();
    return m_materialId;
}

void KtDbLayerTableRecordImp::setMaterialId(KtDbObjectId id)
{
    if (id == m_materialId)
        return;
    if (KtDbDwgFiler *filer = beginUndo(kUndoMaterial))
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_materialId));
    // A material change is recorded for undo but not reported to the diff manager.
    m_materialId = id;
}

KtDb::LineWeight KtDbLayerTableRecordImp::lineWeight() const
{
    assertReadEnabled();
    return static_cast<KtDb::LineWeight>(m_lineWeight);
}

void KtDbLayerTableRecordImp::setLineWeight(KtDb::LineWeight weight)
{
    if (static_cast<std::int32_t>(weight) == m_lineWeight)
        return;
    // The weight is held in 32 bits but recorded in 16, so it has to fit a short. The undo case
    // reads the same width.
    if (KtDbDwgFiler *filer = beginUndo(kUndoLineWeight))
        (void)filer->writeInt16(static_cast<short>(m_lineWeight));
    if (TavoLayerStateDiffMagager *diff = layerDiffManager())
        diff->setLayerLineweight(KtDbLayerTableRecord::cast(facade()), weight);
    m_lineWeight = static_cast<std::int32_t>(weight);
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::setPlotStyleName(KtDbObjectId id)
{
    // A null id is accepted and means that the layer has no style of its own; plotStyleNameId()
    // then answers with the dictionary's default.
    if (id == m_plotStyleId)
        return Tavo::eOk;
    if (KtDbDwgFiler *filer = beginUndo(kUndoPlotStyle))
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_plotStyleId));
    m_plotStyleId = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::setPlotStyleName(const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    KtDbObjectId id;
    // The lookup can also add the name to the plot style dictionary, so setting an unknown name
    // may change the drawing beyond this record. A null name is looked up as an empty string.
    const Tavo::ErrorStatus es = ktdbPlotStyleNameId(database(), KtString(name ? name : L""), id);
    m_plotStyleId = id;
    return es;
}

KtDbObjectId KtDbLayerTableRecordImp::plotStyleNameId() const
{
    assertReadEnabled();
    // A stored id is returned without opening the dictionary. The default is looked up only while
    // the member is null.
    if (!m_plotStyleId.isNull())
        return m_plotStyleId;
    KtDbDatabase *db = database();
    if (!db)
        return KtDbObjectId();
    KtDbDictionaryWithDefault *styles = nullptr;
    if (db->getPlotStyleNameDictionary(styles) != Tavo::eOk || !styles)
        return KtDbObjectId();
    const KtDbObjectId defaultId = styles->defaultId();
    (void)styles->close();
    // The default is remembered in the member even though the method is const, so later calls skip
    // the dictionary and the layer keeps this id if the default changes afterwards. An id from
    // another database is returned but not stored.
    if (!defaultId.isNull() && defaultId.database() == db)
        m_plotStyleId = defaultId;
    return defaultId;
}

wchar_t *KtDbLayerTableRecordImp::plotStyleName() const
{
    assertReadEnabled();
    KtDbDatabase *db = database();
    if (!db)
        return nullptr;
    // In this mode the name follows from the colour and the stored id is not consulted: index 256
    // or above gives "ByLayer", 0 gives "ByBlock", and 7 gives "Color_7". The caller owns the
    // returned string.
    if (KtDbSystemInternals::getImpDatabase(db)->headerVar().plotStyleMode()) {
        const int index = m_color.colorIndex();
        if (index >= 256)
            return layerRecordNewText(L"ByLayer");
        if (index == 0)
            return layerRecordNewText(L"ByBlock");
        const KtString text = ktdbFormatErrMessage(L"Color_%d", index);
        return layerRecordNewText(text.kwszPtr());
    }
    KtDbDictionaryWithDefault *styles = nullptr;
    if (db->getPlotStyleNameDictionary(styles) != Tavo::eOk || !styles)
        return nullptr;
    // Stays null when the id has no entry in the dictionary, so callers must expect null here as
    // well as when there is no database.
    wchar_t *result = nullptr;
    if (styles->numEntries() == 0) {
        result = layerRecordNewText(L"Normal");
    } else {
        // The default is taken from the dictionary that is already open; calling plotStyleNameId()
        // here would try to open the same one a second time.
        const KtDbObjectId id = m_plotStyleId.isNull() ? styles->defaultId() : m_plotStyleId;
        KtString key;
        if (styles->nameAt(id, key) == Tavo::eOk)
            result = layerRecordNewText(key.kwszPtr());
    }
    (void)styles->close();
    return result;
}

Tavo::ErrorStatus ktdbPlotStyleNameId(KtDbDatabase *db, const KtString &name, KtDbObjectId &id)
{
    if (!db)
        return Tavo::eNoDatabase;
    // Named styles do not apply while the drawing is in colour-dependent mode, so the lookup stops
    // before the dictionary is opened and nothing is added to it.
    if (KtDbSystemInternals::getImpDatabase(db)->headerVar().plotStyleMode())
        return Tavo::ePlotStyleInColorDependentMode;
    KtDbDictionaryWithDefault *styles = nullptr;
    if (db->getPlotStyleNameDictionary(styles) != Tavo::eOk || !styles)
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus es = styles->getAt(name.kwszPtr(), id);
    // A missing name is created with a placeholder object as its entry. The dictionary is upgraded
    // to write only at this point, so finding an existing name needs read access alone. If the
    // upgrade fails, eKeyNotFound is what the caller gets.
    if (es == Tavo::eKeyNotFound && styles->upgradeOpen() == Tavo::eOk) {
        auto *holder = new KtDbPlaceHolder;
        es = styles->setAt(name.kwszPtr(), holder, id);
        // After a successful setAt() the dictionary holds the placeholder, which only needs
        // closing. After a failure it is still owned here and is deleted.
        if (es == Tavo::eOk)
            (void)holder->close();
        else
            delete holder;
    }
    (void)styles->close();
    return es;
}

// ---- Extended-data properties ----------------------------------------------------------------

KtCmTransparency KtDbLayerTableRecordImp::transparency() const
{
    assertReadEnabled();
    KtCmTransparency result;
    // This starting value is the answer for a layer without stored transparency.
    result.serializeIn(0xFFu); // method 0, alpha 255
    resbuf *chain = xData(kLayerRecordTransparencyApp);
    // The first item of the chain is the application name, so the search starts at the second. The
    // first 1071 item found is used and later ones are ignored.
    for (resbuf *rb = chain ? chain->rbnext : nullptr; rb; rb = rb->rbnext) {
        if (rb->restype == 1071) {
            result.serializeIn(static_cast<unsigned int>(rb->resval.rlong));
            break;
        }
    }
    (void)ktutRelRb(chain);
    // The alpha is set to 255 whenever the method is not by-alpha, so callers that read the alpha
    // without checking the method see an opaque layer.
    if (result.method() != KtCmTransparency::kByAlpha)
        result.setAlpha(255);
    return result;
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::setTransparency(const KtCmTransparency &transparency)
{
    // A layer accepts a transparency given by alpha alone; other methods are refused before the
    // record or its database is touched.
    if (transparency.method() != KtCmTransparency::kByAlpha)
        return Tavo::eInvalidInput;
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNoDatabase;
    (void)assertWriteEnabled(true, true);
    resbuf *chain = xData(kLayerRecordTransparencyApp);
    // Without existing data, a chain holding just the application name is started, and the 1071
    // search below then finds nothing and appends the value. The application is registered first
    // because extended data must name a registered one.
    if (!chain) {
        (void)layerRecordRegisterApp(db, kLayerRecordTransparencyApp);
        chain = ktutBuildList(1001, kLayerRecordTransparencyApp, RB_NONE);
    }
    // An existing chain is edited in place, so its other items are written back unchanged.
    resbuf *item = chain->rbnext;
    while (item && item->restype != 1071)
        item = item->rbnext;
    if (!item) {
        item = ktutNewRb(1071);
        ktutLastResBuf(chain)->rbnext = item;
    }
    // The packed value is stored as a signed 32-bit number, and transparency() casts it back to
    // unsigned before unpacking, so the bits survive the round trip.
    item->resval.rlong = static_cast<std::int32_t>(transparency.serializeOut());
    (void)setXData(chain, false);
    (void)ktutRelRb(chain);
    return Tavo::eOk;
}

wchar_t *KtDbLayerTableRecordImp::description() const
{
    assertReadEnabled();
    resbuf *chain = xData(kLayerRecordDescriptionApp);
    // The description is the second string item, not the first. For the chain 1001, 1000 "", 1000
    // "Outer walls" the count reaches 2 at "Outer walls", which is returned as a copy the caller
    // owns. With fewer than two strings the result is null.
    int seen = 0;
    wchar_t *result = nullptr;
    for (resbuf *rb = chain ? chain->rbnext : nullptr; rb; rb = rb->rbnext) {
        if (rb->restype == 1000 && ++seen == 2) {
            result = layerRecordNewText(rb->resval.rstring);
            break;
        }
    }
    (void)ktutRelRb(chain);
    return result;
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::setDescription(const wchar_t *text)
{
    if (!text)
        text = L"";
    (void)assertWriteEnabled(true, true);
    resbuf *chain = xData(kLayerRecordDescriptionApp);
    if (chain) {
        resbuf *first = nullptr;
        resbuf *second = nullptr;
        // Finds the first two string items and stops as soon as the second is known. The three
        // cases that follow all end with the text as the second string, which is where
        // description() looks for it.
        for (resbuf *rb = chain->rbnext; rb && !second; rb = rb->rbnext) {
            if (rb->restype == 1000)
                (first ? second : first) = rb;
        }
        if (second) {
            // The old string is released before the new one is built in the same item, so the item
            // keeps its place in the chain and the old text does not leak.
            ktutFreeRbString(second);
            ktutBuildRbString(second, text);
        } else if (first) {
            // With one string present, the new item goes directly behind it and takes over the
            // rest of the chain. Appending at the end would also work for reading, but this keeps
            // the two strings together.
            resbuf *added = ktutBuildList(1000, text, RB_NONE);
            added->rbnext = first->rbnext;
            first->rbnext = added;
        } else {
            // With no strings at all, an empty one is added in front of the text; otherwise the
            // text would be the first string and description() would not find it.
            ktutLastResBuf(chain)->rbnext = ktutBuildList(1000, L"", 1000, text, RB_NONE);
        }
    } else {
        KtDbDatabase *db = database();
        if (!db)
            return Tavo::eNoDatabase;
        // The application has to be registered before data can be attached under its name. If its
        // table does not open, the layer is left without a description and that status is
        // returned.
        const Tavo::ErrorStatus es = layerRecordRegisterApp(db, kLayerRecordDescriptionApp);
        if (es != Tavo::eOk)
            return es;
        chain = ktutBuildList(1001, kLayerRecordDescriptionApp, 1000, L"", 1000, text, RB_NONE);
    }
    (void)setXData(chain, false);
    (void)ktutRelRb(chain);
    return Tavo::eOk;
}

// Reads the switch from an xrecord in the extension dictionary. A missing dictionary, missing key,
// entry of another class or empty chain all read as not reconciled.
bool KtDbLayerTableRecordImp::isReconciled() const
{
    assertReadEnabled();
    const KtDbObjectId dictionaryId = getXDictionaryId();
    KtDbObject *object = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead) != Tavo::eOk)
        return false;
    bool reconciled = false;
    KtDbObject *entry = nullptr;
    KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    if (dictionary
        && dictionary->getAt(kLayerRecordReconciledKey, entry, KtDb::kForRead) == Tavo::eOk) {
        resbuf *chain = nullptr;
        if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry))
            (void)xrecord->rbChain(&chain, database());
        // Just the first item of the chain is examined, and a non-zero value means true. The
        // answer is taken before the chain is released on the next line.
        reconciled = chain && chain->resval.rint != 0;
        (void)ktutRelRb(chain);
        (void)entry->close();
    }
    (void)object->close();
    return reconciled;
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::setIsReconciled(bool reconciled)
{
    (void)assertWriteEnabled(true, true);
    // The extension dictionary is created on demand. Its own status is not looked at; if there is
    // still no dictionary, the open that follows reports the failure.
    if (getXDictionaryId().isNull())
        (void)createExtensionDictionary();
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, getXDictionaryId(), KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    if (!dictionary) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    KtDbObject *entry = nullptr;
    KtDbXrecord *xrecord = nullptr;
    // An existing entry is opened for write and reused, so setting the switch again adds no second
    // xrecord.
    if (dictionary->getAt(kLayerRecordReconciledKey, entry, KtDb::kForWrite) == Tavo::eOk) {
        xrecord = KtDbXrecord::cast(entry);
    } else {
        xrecord = new KtDbXrecord;
        KtDbObjectId id;
        es = dictionary->setAt(kLayerRecordReconciledKey, xrecord, id);
        // A refused xrecord was never taken by the dictionary, so it is deleted here, and the
        // dictionary must still be closed before returning.
        if (es != Tavo::eOk) {
            delete xrecord;
            (void)object->close();
            return es;
        }
        // From here on the new and the existing entry are handled alike, and the single close at
        // the end serves both.
        entry = xrecord;
    }
    if (xrecord) {
        resbuf *chain = nullptr;
        (void)xrecord->rbChain(&chain, database());
        // A chain that is empty or starts with another type is replaced by a single 290 item. One
        // that already starts with 290 has that value changed and keeps whatever follows it.
        if (!chain || chain->restype != 290) {
            (void)ktutRelRb(chain);
            chain = ktutNewRb(290);
            chain->resval.rint = reconciled ? 1 : 0;
        } else {
            chain->resval.rint = reconciled ? 1 : 0;
        }
        (void)xrecord->setFromRbChain(*chain, database());
        (void)ktutRelRb(chain);
    }
    (void)entry->close();
    (void)object->close();
    return Tavo::eOk;
}

// ---- Undo -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayerTableRecordImp::applyPartialUndo(KtDbDwgFiler *undoFiler,
                                                            KtRxClass *classObj)
{
    // Records are tagged with the class that wrote them. Those not written by the layer class go
    // to the base class before anything is read, since reading here would use up data meant for
    // it.
    if (classObj != KtDbLayerTableRecord::desc())
        return KtDbSymbolTableRecordImp::applyPartialUndo(undoFiler, classObj);
    if (!undoFiler)
        return Tavo::eInvalidInput;
    short op = 0;
    // The operation code comes first and decides how the rest is read. Each case must read exactly
    // the type its setter wrote, so a change to one side needs the same change on the other.
    Tavo::ErrorStatus es = undoFiler->readInt16(&op);
    if (es != Tavo::eOk)
        return es;
    switch (op) {
    case kUndoFlags: {
        unsigned char byte = 0;
        if ((es = undoFiler->readUInt8(&byte)) != Tavo::eOk)
            return es;
        _undoFlagsModify(byte);
        return Tavo::eOk;
    }
    case kUndoColor: {
        KtCmColor color;
        if ((es = color.dwgIn(undoFiler)) != Tavo::eOk)
            return es;
        // Restoring goes through the normal setter, which records the value it replaces and tells
        // the diff manager. The id and line weight cases rely on their setters in the same way.
        setColor(color);
        return Tavo::eOk;
    }
    case kUndoLinetype:
    case kUndoMaterial:
    case kUndoPlotStyle: {
        KtDbHardPointerId id;
        if ((es = undoFiler->readHardPointerId(&id)) != Tavo::eOk)
            return es;
        // The three operations share one layout, a single hard pointer id, and differ only in the
        // setter that receives it.
        if (op == kUndoLinetype)
            setLinetypeObjectId(id);
        else if (op == kUndoMaterial)
            setMaterialId(id);
        else
            (void)setPlotStyleName(KtDbObjectId(id));
        return Tavo::eOk;
    }
    case kUndoLineWeight: {
        short weight = 0;
        if ((es = undoFiler->readInt16(&weight)) != Tavo::eOk)
            return es;
        setLineWeight(static_cast<KtDb::LineWeight>(weight));
        return Tavo::eOk;
    }
    default:
        return Tavo::eOk;
    }
}

// Null for a record without a database or one that is still new, so setting up a new layer is not
// reported as a change. Setters treat null as nothing to tell.
TavoLayerStateDiffMagager *KtDbLayerTableRecordImp::layerDiffManager() const
{
    KtDbDatabase *db = database();
    return db && !isNewObject() ? ktdbGetLayerStateDiffManager(db) : nullptr;
}

// ---- Closing, drawing -----------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayerTableRecordImp::subClose()
{
    KtDbDatabase *db = database();
    // A layer does not close with a null linetype while it has a database: it gets the continuous
    // linetype, or the database's current one if that is not found. The member is assigned
    // directly, so no undo record is written.
    if (db && m_linetypeId.isNull()) {
        KtDbObjectId continuous;
        KtDbSymbolTable *linetypes = nullptr;
        if (db->getLinetypeTable(linetypes) == Tavo::eOk) {
            (void)linetypes->getAt(ktdbGetSymbolSvc()->linetypeContinuousName(), continuous);
            (void)linetypes->close();
        }
        m_linetypeId = continuous.isNull() ? db->celtype() : continuous;
    }
    // The layer is flagged for update only if it was open for write and is not new, so closing
    // after a plain read raises no update. This is asked before the base class finishes the close.
    if (db && isWriteEnabled() && !isNewObject())
        if (TavoLayerStateDiffMagager *diff = ktdbGetLayerStateDiffManager(db))
            diff->setNeedUpdateLayer(true);
    return KtDbSymbolTableRecordImp::subClose();
}

KtGiDrawable *KtDbLayerTableRecordImp::drawable()
{
    return facade();
}

std::uint32_t KtDbLayerTableRecordImp::setAttributes(KtGiDrawableTraits *traits)
{
    if (!traits)
        return 16;
    const wchar_t *name = nullptr;
    (void)getName(name);
    std::uint8_t layerFlags = 0;
    if ((m_layerFlags & kOff) || !name || std::wcscmp(name, L"0") != 0)
        layerFlags |= 0x01;
    if (flags() & kFrozen)
        layerFlags |= 0x02;
    traits->setLayerFlags(layerFlags);
    traits->setTrueColor(m_color.entityColor());
    // Calls the getter rather than reading the member, so a layer without its own plot style
    // passes the dictionary's default.
    traits->setPlotStyleName(KtDb::kPlotStyleNameById, plotStyleNameId());
    traits->setLineType(m_linetypeId);
    traits->setLineWeight(static_cast<KtDb::LineWeight>(m_lineWeight));
    traits->setMaterial(m_materialId);
    return 16;
}

bool KtDbLayerTableRecordImp::worldDraw(KtGiWorldDraw *)
{
    return true;
}

// Sends the layer's own values with no knowledge of viewport overrides; the public record calls
// this first and then applies them. Unlike setAttributes(), it sets neither layer flags nor
// material.
void KtDbLayerTableRecordImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    if (!viewportDraw)
        return;
    KtGiSubEntityTraits &traits = viewportDraw->subEntityTraits();
    traits.setTrueColor(m_color.entityColor());
    traits.setPlotStyleName(KtDb::kPlotStyleNameById, plotStyleNameId());
    traits.setLineType(m_linetypeId);
    traits.setLineWeight(static_cast<KtDb::LineWeight>(m_lineWeight));
}

void KtDbLayerTableRecordImp::setGsNode(KtGsNode *node)
{
    m_pGsNode = node;
}

KtGsNode *KtDbLayerTableRecordImp::gsNode() const
{
    return m_pGsNode;
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayerTableRecordImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbSymbolTableRecordImp::audit(auditInfo);
    // The base class audits first. After unrecoverable errors, or without an audit object to
    // report to, the layer's own checks are skipped and the base status is passed on.
    if (base == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return base;
    const bool fixing = auditInfo->fixErrors();
    KtDbDatabase *db = database();
    int errors = 0;

    // Runs repair with write access; a record open for read is upgraded for it.
    auto repair = [&](auto &&change) {
        // When the audit is only looking, problems are printed and counted but the record stays as
        // it is.
        if (!fixing)
            return;
        // The original open mode is remembered so that the record is handed back as it came. If
        // the upgrade fails, the change is not attempted.
        const bool wasReadOnly = !isWriteEnabled();
        if (wasReadOnly && upgradeOpen(false) != Tavo::eOk)
            return;
        change();
        if (wasReadOnly)
            (void)downgradeOpen();
    };
    auto report = [&](const KtString &value, const wchar_t *validation, const KtString &proposal) {
        auditInfo->printError(facade(), value.kwszPtr(), validation, proposal.kwszPtr());
        // The count decides the final status and what the audit object is told, so problems have
        // to go through this helper rather than straight to printError().
        ++errors;
    };
    auto toSeven = [&] {
        KtCmColor seven;
        (void)seven.setColorIndex(7);
        setColor(seven);
    };

    // Method and index are read once, before any repair, and the three tests below exclude one
    // another, so a colour is reported at most once.
    const KtCmEntityColor::ColorMethod method = m_color.colorMethod();
    const int index = m_color.colorIndex();
    // A foreground colour must have index 7, and an indexed one must lie in 1 to 255, so a
    // by-index colour of 0 or 256 is reported. Beyond these two methods only ByColor passes. Every
    // failure is repaired to index 7.
    if (method == KtCmEntityColor::kForeground && index != 7) {
        report(ktdbFormatErrMessage(L"Color index %d", index), L"kACIforeground",
               ktdbFormatErrMessage(L"Set to %d", 7));
        repair(toSeven);
    } else if (method == KtCmEntityColor::kByACI && (index < 1 || index > 255)) {
        report(ktdbFormatErrMessage(L"Color index %d", index), L"Not 1..255",
               ktdbFormatErrMessage(L"Set to %d", 7));
        repair(toSeven);
    } else if (method != KtCmEntityColor::kByColor && method != KtCmEntityColor::kByACI
               && method != KtCmEntityColor::kForeground) {
        report(ktdbFormatErrMessage(L"Color method %d", static_cast<int>(method)),
               L"Not ByLayer, ByBlock, ByPen, Foreground, LayerOff, LayerFrozen, None, ByColor, "
               L"or ByACI",
               KtString(L"Set to ByACI"));
        repair(toSeven);
    }

    // A null linetype is an error too, since a null id does not open. The repair uses the
    // database's continuous linetype, or null when there is no database.
    if (!layerRecordOpens(m_linetypeId)) {
        const wchar_t *continuous = ktdbGetSymbolSvc()->linetypeContinuousName();
        report(ktdbFormatErrMessage(L"LinetypeId %ls", ktdbGetObjectHNameI(m_linetypeId).kwszPtr()),
               L"Invalid", ktdbFormatErrMessage(L"Set to default linetype \"%ls\"", continuous));
        repair([&] { setLinetypeObjectId(db ? db->continuousLinetype() : KtDbObjectId()); });
    }

    // The getter puts the default in place of a null id, so the default is checked as well. A
    // style must both open and be listed in the plot style dictionary; a null result is accepted.
    const KtDbObjectId plotStyle = plotStyleNameId();
    if (!plotStyle.isNull()
        && (!layerRecordOpens(plotStyle)
            || !layerRecordDictionaryHolds(db ? db->plotStyleNameDictionaryId() : KtDbObjectId(),
                                           plotStyle))) {
        report(ktdbFormatErrMessage(L"PlotStyleNameId %ls",
                                    ktdbGetObjectHNameI(plotStyle).kwszPtr()),
               L"Invalid", KtString(L"Set to Null"));
        // Clearing the id makes the next plotStyleNameId() call look up the dictionary's default
        // again.
        repair([&] { (void)setPlotStyleName(KtDbObjectId()); });
    }

    // A null material is legal and skips the check. Otherwise the id must be an unerased material
    // that is also listed in the material dictionary.
    if (!m_materialId.isNull()
        && (!layerRecordIsLiveMaterial(m_materialId)
            || !layerRecordDictionaryHolds(db ? db->materialDictionaryId() : KtDbObjectId(),
                                           m_materialId))) {
        // The layer falls back to the drawing's global material while that one lives.
        const KtDbObjectId global = db ? db->globalMaterial() : KtDbObjectId();
        // The global material is no use as a replacement if it is the very id that just failed,
        // because the repair would then change nothing. In that case, or when it is missing or
        // erased, the layer gets a null material.
        const bool globalGone = global.isNull() || global.isErased() || global == m_materialId
                                || !layerRecordIsLiveMaterial(global);
        report(ktdbFormatErrMessage(L"MaterialId %ls", ktdbGetObjectHNameI(m_materialId).kwszPtr()),
               L"Invalid", KtString(globalGone ? L"Set to Null" : L"Set to Global"));
        repair([&] { setMaterialId(globalGone ? KtDbObjectId() : global); });
    }

    // With nothing found in the layer's own data, the base class's result stands unchanged.
    if (errors == 0)
        return base;
    auditInfo->errorsFound(errors);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    // The statuses are compared by their numeric order: a base result at or above eFixedAllErrors
    // is kept, and a lower one, such as eOk, is raised to it.
    return base >= Tavo::eFixedAllErrors ? base : Tavo::eFixedAllErrors;
}
