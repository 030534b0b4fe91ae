#include "KtDbLayerViewportOverrides.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntityImp.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayerTableRecordImp.h"
#include "KtDbObject.h"
#include "KtDbPlaceHolder.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtString.h"
#include "PvDbNameCopy.h"
#include "TavoResBuf.h"

#include <cstring>
#include <cwchar>
#include <utility>

namespace {

struct LayerViewportOverrideKind
{
    const wchar_t *key;
    const wchar_t *marker;
    int group;
};

const LayerViewportOverrideKind kLayerViewportOverrideKinds[] = {
        {L"ADSK_XREC_LAYER_COLOR_OVR", L"{ADSK_LYR_COLOR_OVERRIDE", 420},
        {L"ADSK_XREC_LAYER_LINETYPE_OVR", L"{ADSK_LYR_LINETYPE_OVERRIDE", 343},
        {L"ADSK_XREC_LAYER_LINEWT_OVR", L"{ADSK_LYR_LINEWT_OVERRIDE", 91},
        {L"ADSK_XREC_LAYER_PLOTSTYLE_OVR", L"{ADSK_LYR_PLOTSTYLE_OVERRIDE", 344},
        {L"ADSK_XREC_LAYER_ALPHA_OVR", L"{ADSK_LYR_ALPHA_OVERRIDE", 0}};

const LayerViewportOverrideKind &layerViewportOverrideKind(KtDbLayerViewportOverrides::Kind kind)
{
    return kLayerViewportOverrideKinds[kind];
}

// Releases a chain on every way out.
struct LayerViewportOverrideChain
{
    resbuf *head = nullptr;

    LayerViewportOverrideChain() = default;
    LayerViewportOverrideChain(const LayerViewportOverrideChain &) = delete;
    LayerViewportOverrideChain &operator=(const LayerViewportOverrideChain &) = delete;

    ~LayerViewportOverrideChain() { ktutRelRb(head); }
};

bool layerViewportIsText(const resbuf *rb, const wchar_t *text)
{
    return rb && rb->restype == 102 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

bool layerViewportIsReference(const resbuf *rb)
{
    return rb
           && (rb->restype == -1 || rb->restype == -2 || rb->restype == RB_ENAME
               || GetResvalTypeFromDxftype(rb->restype) == RB_ENAME);
}

// Whether rb is a reference item naming the viewport. References come as entity names of the
// database the chain was read with; a handle unknown there names nothing.
bool layerViewportNamesViewport(const resbuf *rb, const KtDbObjectId &viewportId)
{
    if (!rb || rb->restype != 335 || !layerViewportIsReference(rb))
        return false;
    KtDbObjectId id;
    if (ktdbGetObjectId(id, rb->resval.rlname) != Tavo::eOk || id.isNull())
        return false;
    return id.handle() == viewportId.handle();
}

// The marker item of the viewport's entry in chain, and through before the item ahead of it
// (null for the first item); null without entry.
resbuf *layerViewportFindEntry(resbuf *chain, const KtDbObjectId &viewportId, const wchar_t *marker,
                               resbuf **before = nullptr)
{
    resbuf *previous = nullptr;
    for (resbuf *rb = chain; rb; previous = rb, rb = rb->rbnext) {
        if (layerViewportIsText(rb, marker) && layerViewportNamesViewport(rb->rbnext, viewportId)
            && rb->rbnext->rbnext) {
            if (before)
                *before = previous;
            return rb;
        }
    }
    return nullptr;
}

// The xrecord of the kind in the object's extension dictionary, opened as asked, or null.
KtDbXrecord *layerViewportOpenXrecord(const KtDbObject *object, const wchar_t *key,
                                      KtDb::OpenMode mode)
{
    const KtDbObjectId dictId = object->extensionDictionary();
    if (dictId.isNull() || dictId.isErased())
        return nullptr;
    KtDbObject *opened = nullptr;
    if (ktdbOpenKtDbObject(opened, dictId, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbObject *entry = nullptr;
    if (KtDbDictionary *dict = KtDbDictionary::cast(opened))
        (void)dict->getAt(key, entry, mode);
    (void)opened->close();
    if (!entry)
        return nullptr;
    if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry))
        return xrecord;
    (void)entry->close();
    return nullptr;
}

// The value item of the viewport's entry of the kind, copied into value (the caller releases
// its content).
bool layerViewportFindValue(const KtDbObject *layer, const KtDbObjectId &viewportId,
                            KtDbLayerViewportOverrides::Kind kind, resbuf &value)
{
    if (!layer || viewportId.isNull() || viewportId.isErased())
        return false;
    const LayerViewportOverrideKind &info = layerViewportOverrideKind(kind);
    KtDbXrecord *xrecord = layerViewportOpenXrecord(layer, info.key, KtDb::kForRead);
    if (!xrecord)
        return false;
    LayerViewportOverrideChain chain;
    const Tavo::ErrorStatus es = xrecord->rbChain(&chain.head, layer->database());
    (void)xrecord->close();
    if (es != Tavo::eOk)
        return false;
    const resbuf *marker = layerViewportFindEntry(chain.head, viewportId, info.marker);
    if (!marker)
        return false;
    std::memset(&value, 0, sizeof value);
    value.restype = RB_NONE;
    return ktutCopyResBuf(*marker->rbnext->rbnext, value);
}

// A new chain of one item with the code and value of item; null when memory is exhausted.
resbuf *layerViewportCopyItem(const resbuf &item)
{
    resbuf *copy = nullptr;
    if (ktutRbDupItem(&item, copy) != RS_NORMAL)
        return nullptr;
    return copy;
}

// A new entry: the marker, the viewport's handle, a copy of the value item, "}"; null when
// memory is exhausted.
resbuf *layerViewportNewEntry(const wchar_t *marker, const KtDbObjectId &viewportId,
                              const resbuf &value)
{
    LayerViewportOverrideChain entry;
    resbuf **tail = &entry.head;
    auto append = [&tail](resbuf *rb) {
        if (!rb)
            return false;
        *tail = rb;
        tail = &rb->rbnext;
        return true;
    };
    resbuf *open = ktutNewRb(102);
    if (!append(open) || !ktutBuildRbStringImp(open, marker))
        return nullptr;
    resbuf *handle = ktutNewRb(335);
    if (!append(handle) || ktdbGetHqsName(handle->resval.rlname, viewportId) != Tavo::eOk)
        return nullptr;
    if (!append(layerViewportCopyItem(value)))
        return nullptr;
    resbuf *close = ktutNewRb(102);
    if (!append(close) || !ktutBuildRbStringImp(close, L"}"))
        return nullptr;
    return std::exchange(entry.head, nullptr);
}

} // namespace

const wchar_t *KtDbLayerViewportOverrides::xrecordKey(Kind kind)
{
    return layerViewportOverrideKind(kind).key;
}

const wchar_t *KtDbLayerViewportOverrides::entryMarker(Kind kind)
{
    return layerViewportOverrideKind(kind).marker;
}

int KtDbLayerViewportOverrides::valueGroup(Kind kind)
{
    return layerViewportOverrideKind(kind).group;
}

bool KtDbLayerViewportOverrides::findInt32(const KtDbObject *layer, const KtDbObjectId &viewportId,
                                           Kind kind, int &value)
{
    resbuf item;
    if (!layerViewportFindValue(layer, viewportId, kind, item))
        return false;
    const bool isInt32 = GetResvalTypeFromDxftype(item.restype) == RB_LONG;
    if (isInt32)
        value = item.resval.rlong;
    ktutRelRbItemContent(item);
    return isInt32;
}

bool KtDbLayerViewportOverrides::findId(const KtDbObject *layer, const KtDbObjectId &viewportId,
                                        Kind kind, KtDbObjectId &id)
{
    if (!layer || !layer->database())
        return false;
    resbuf item;
    if (!layerViewportFindValue(layer, viewportId, kind, item))
        return false;
    bool found = false;
    if (layerViewportIsReference(&item)) {
        KtDbObjectId value;
        if (ktdbGetObjectId(value, item.resval.rlname) == Tavo::eOk) {
            id = value;
            found = true;
        }
    }
    ktutRelRbItemContent(item);
    return found;
}

Tavo::ErrorStatus KtDbLayerViewportOverrides::setOverride(KtDbObject *layer,
                                                          const KtDbObjectId &viewportId, Kind kind,
                                                          const resbuf &value)
{
    // A null viewport would be written as handle 0, an entry no viewport can ever find.
    if (!layer || viewportId.isNull())
        return Tavo::eInvalidInput;
    KtDbDatabase *db = layer->database();
    if (!db)
        return Tavo::eNoDatabase;
    const LayerViewportOverrideKind &info = layerViewportOverrideKind(kind);
    KtDbXrecord *xrecord = createXrecord(layer, info.key);
    if (!xrecord)
        return Tavo::eNullObjectPointer;
    LayerViewportOverrideChain chain;
    Tavo::ErrorStatus es = xrecord->rbChain(&chain.head, db);
    if (es == Tavo::eOk) {
        if (resbuf *marker = layerViewportFindEntry(chain.head, viewportId, info.marker)) {
            layer->assertWriteEnabled();
            resbuf *item = marker->rbnext->rbnext;
            (void)ktutCopyResBuf(value, *item);
        } else if (resbuf *entry = layerViewportNewEntry(info.marker, viewportId, value)) {
            if (resbuf *last = ktutLastResBuf(chain.head))
                last->rbnext = entry;
            else
                chain.head = entry;
        } else {
            es = Tavo::eOutOfMemory;
        }
    }
    if (es == Tavo::eOk)
        es = xrecord->setFromRbChain(*chain.head, db);
    (void)xrecord->close();
    return es;
}

Tavo::ErrorStatus KtDbLayerViewportOverrides::removeOverride(KtDbObject *layer,
                                                             const KtDbObjectId &viewportId,
                                                             Kind kind)
{
    if (!layer || viewportId.isNull() || viewportId.isErased())
        return Tavo::eOk;
    const LayerViewportOverrideKind &info = layerViewportOverrideKind(kind);
    KtDbXrecord *xrecord = layerViewportOpenXrecord(layer, info.key, KtDb::kForRead);
    if (!xrecord)
        return Tavo::eOk;
    KtDbDatabase *db = layer->database();
    LayerViewportOverrideChain chain;
    resbuf *before = nullptr;
    resbuf *marker = nullptr;
    if (xrecord->rbChain(&chain.head, db) == Tavo::eOk)
        marker = layerViewportFindEntry(chain.head, viewportId, info.marker, &before);
    if (!marker) {
        (void)xrecord->close();
        return Tavo::eOk;
    }
    // The entry runs to its closing item, or to the end when it has none.
    resbuf *last = marker->rbnext->rbnext;
    while (last->rbnext && !layerViewportIsText(last, L"}"))
        last = last->rbnext;
    resbuf *after = std::exchange(last->rbnext, nullptr);
    if (before)
        before->rbnext = after;
    else
        chain.head = after;
    ktutRelRb(marker);

    Tavo::ErrorStatus es = xrecord->upgradeOpen();
    if (es == Tavo::eOk) {
        if (!chain.head) {
            es = xrecord->erase();
        } else {
            layer->assertWriteEnabled();
            es = xrecord->setFromRbChain(*chain.head, db);
        }
    }
    (void)xrecord->close();
    return es;
}

Tavo::ErrorStatus KtDbLayerViewportOverrides::removeViewport(KtDbObject *layer,
                                                             const KtDbObjectId &viewportId)
{
    for (int kind = 0; kind < kKindCount; ++kind)
        (void)removeOverride(layer, viewportId, static_cast<Kind>(kind));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerViewportOverrides::removeAll(KtDbObject *layer)
{
    if (!layer)
        return Tavo::eInvalidInput;
    KtDbObject *opened = nullptr;
    Tavo::ErrorStatus es =
            ktdbOpenKtDbObject(opened, layer->extensionDictionary(), KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *dict = KtDbDictionary::cast(opened);
    if (!dict) {
        (void)opened->close();
        return Tavo::eWrongObjectType;
    }
    for (const LayerViewportOverrideKind &info : kLayerViewportOverrideKinds) {
        KtDbObjectId id;
        if (dict->remove(info.key, id) != Tavo::eOk || id.isNull())
            continue;
        // Taken out of the dictionary the xrecord would stay behind without owner.
        KtDbObject *xrecord = nullptr;
        if (ktdbOpenKtDbObject(xrecord, id, KtDb::kForWrite) == Tavo::eOk) {
            (void)xrecord->erase();
            (void)xrecord->close();
        }
    }
    (void)dict->close();
    return Tavo::eOk;
}

bool KtDbLayerViewportOverrides::has(const KtDbObject *layer, const KtDbObjectId &viewportId)
{
    for (int kind = 0; kind < kKindCount; ++kind) {
        resbuf item;
        if (layerViewportFindValue(layer, viewportId, static_cast<Kind>(kind), item)) {
            ktutRelRbItemContent(item);
            return true;
        }
    }
    return false;
}

bool KtDbLayerViewportOverrides::hasAny(const KtDbObject *layer)
{
    if (!layer)
        return false;
    KtDbObject *opened = nullptr;
    if (ktdbOpenKtDbObject(opened, layer->extensionDictionary(), KtDb::kForRead) != Tavo::eOk)
        return false;
    bool found = false;
    if (const KtDbDictionary *dict = KtDbDictionary::cast(opened)) {
        for (const LayerViewportOverrideKind &info : kLayerViewportOverrideKinds) {
            KtDbObjectId id;
            if (dict->getAt(info.key, id) == Tavo::eOk && !id.isNull() && !id.isErased()) {
                found = true;
                break;
            }
        }
    }
    (void)opened->close();
    return found;
}

// ---- the layer record's per-viewport accessors ----------------------------------------------

namespace {

resbuf layerViewportInt32Item(int code, int value)
{
    resbuf item;
    std::memset(&item, 0, sizeof item);
    item.restype = static_cast<short>(code);
    item.resval.rlong = value;
    return item;
}

resbuf layerViewportIdItem(int code, const KtDbObjectId &id)
{
    resbuf item;
    std::memset(&item, 0, sizeof item);
    item.restype = static_cast<short>(code);
    if (!id.isNull())
        (void)ktdbGetHqsName(item.resval.rlname, id);
    return item;
}

} // namespace

KtCmColor KtDbLayerTableRecord::color(const KtDbObjectId &viewportId, bool &isOverride) const
{
    assertReadEnabled();
    int word = 0;
    isOverride = KtDbLayerViewportOverrides::findInt32(this, viewportId,
                                                       KtDbLayerViewportOverrides::kColor, word);
    if (!isOverride)
        return color();
    KtCmColor color;
    (void)color.setColor(static_cast<unsigned int>(word));
    return color;
}

Tavo::ErrorStatus KtDbLayerTableRecord::setColor(const KtCmColor &color,
                                                 const KtDbObjectId &viewportId)
{
    assertWriteEnabled();
    switch (color.colorMethod()) {
    case KtCmEntityColor::kByLayer:
    case KtCmEntityColor::kByBlock:
    case KtCmEntityColor::kByPen:
        return Tavo::eInvalidInput;
    case KtCmEntityColor::kByACI:
        if (color.colorIndex() < 1 || color.colorIndex() > 255)
            return Tavo::eInvalidInput;
        break;
    default:
        break;
    }
    return KtDbLayerViewportOverrides::setOverride(
            this, viewportId, KtDbLayerViewportOverrides::kColor,
            layerViewportInt32Item(420, static_cast<int>(color.color())));
}

KtDbObjectId KtDbLayerTableRecord::linetypeObjectId(const KtDbObjectId &viewportId,
                                                    bool &isOverride) const
{
    assertReadEnabled();
    KtDbObjectId id;
    isOverride = KtDbLayerViewportOverrides::findId(this, viewportId,
                                                    KtDbLayerViewportOverrides::kLinetype, id);
    return isOverride ? id : linetypeObjectId();
}

Tavo::ErrorStatus KtDbLayerTableRecord::setLinetypeObjectId(const KtDbObjectId &linetypeId,
                                                            const KtDbObjectId &viewportId)
{
    assertWriteEnabled();
    return KtDbLayerViewportOverrides::setOverride(this, viewportId,
                                                   KtDbLayerViewportOverrides::kLinetype,
                                                   layerViewportIdItem(343, linetypeId));
}

KtDb::LineWeight KtDbLayerTableRecord::lineWeight(const KtDbObjectId &viewportId,
                                                  bool &isOverride) const
{
    assertReadEnabled();
    int value = 0;
    isOverride = KtDbLayerViewportOverrides::findInt32(
            this, viewportId, KtDbLayerViewportOverrides::kLineWeight, value);
    return isOverride ? static_cast<KtDb::LineWeight>(value) : lineWeight();
}

Tavo::ErrorStatus KtDbLayerTableRecord::setLineWeight(KtDb::LineWeight lineWeight,
                                                      const KtDbObjectId &viewportId)
{
    // A first entry leaves the layer itself unmodified.
    assertReadEnabled();
    return KtDbLayerViewportOverrides::setOverride(this, viewportId,
                                                   KtDbLayerViewportOverrides::kLineWeight,
                                                   layerViewportInt32Item(91, lineWeight));
}

KtDbObjectId KtDbLayerTableRecord::plotStyleNameId(const KtDbObjectId &viewportId,
                                                   bool &isOverride) const
{
    assertReadEnabled();
    KtDbObjectId id;
    isOverride = KtDbLayerViewportOverrides::findId(this, viewportId,
                                                    KtDbLayerViewportOverrides::kPlotStyle, id);
    return isOverride ? id : plotStyleNameId();
}

wchar_t *KtDbLayerTableRecord::plotStyleName(const KtDbObjectId &viewportId, bool &isOverride) const
{
    const KtDbObjectId id = plotStyleNameId(viewportId, isOverride);
    KtDbDatabase *db = database();
    if (!db)
        return nullptr;
    const short index = static_cast<short>(color().colorIndex());
    return pvDbTextCopy(KtDbEntityImp::plotStyleNameOf(db, id, index).kwszPtr());
}

Tavo::ErrorStatus KtDbLayerTableRecord::setPlotStyleName(const wchar_t *name,
                                                         const KtDbObjectId &viewportId)
{
    assertWriteEnabled();
    if (viewportId.isNull() || viewportId.isErased())
        return setPlotStyleName(name);
    if (!name)
        return Tavo::eInvalidInput;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = ktdbPlotStyleNameId(database(), KtString(name), id);
    if (es != Tavo::eOk)
        return es;
    return KtDbLayerViewportOverrides::setOverride(
            this, viewportId, KtDbLayerViewportOverrides::kPlotStyle, layerViewportIdItem(344, id));
}

Tavo::ErrorStatus KtDbLayerTableRecord::setPlotStyleName(const KtDbObjectId &plotStyleId,
                                                         const KtDbObjectId &viewportId)
{
    assertWriteEnabled();
    return KtDbLayerViewportOverrides::setOverride(this, viewportId,
                                                   KtDbLayerViewportOverrides::kPlotStyle,
                                                   layerViewportIdItem(344, plotStyleId));
}

Tavo::ErrorStatus KtDbLayerTableRecord::removeColorOverride(const KtDbObjectId &viewportId)
{
    assertWriteEnabled();
    (void)KtDbLayerViewportOverrides::removeOverride(this, viewportId,
                                                     KtDbLayerViewportOverrides::kColor);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerTableRecord::removeLinetypeOverride(const KtDbObjectId &viewportId)
{
    assertWriteEnabled();
    (void)KtDbLayerViewportOverrides::removeOverride(this, viewportId,
                                                     KtDbLayerViewportOverrides::kLinetype);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerTableRecord::removeLineWeightOverride(const KtDbObjectId &viewportId)
{
    assertWriteEnabled();
    (void)KtDbLayerViewportOverrides::removeOverride(this, viewportId,
                                                     KtDbLayerViewportOverrides::kLineWeight);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerTableRecord::removePlotStyleOverride(const KtDbObjectId &viewportId)
{
    assertWriteEnabled();
    (void)KtDbLayerViewportOverrides::removeOverride(this, viewportId,
                                                     KtDbLayerViewportOverrides::kPlotStyle);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerTableRecord::removeViewportOverrides(const KtDbObjectId &viewportId)
{
    assertWriteEnabled();
    return KtDbLayerViewportOverrides::removeViewport(this, viewportId);
}

Tavo::ErrorStatus KtDbLayerTableRecord::removeAllOverrides()
{
    assertWriteEnabled();
    return KtDbLayerViewportOverrides::removeAll(this);
}

bool KtDbLayerTableRecord::hasOverrides(const KtDbObjectId &viewportId) const
{
    assertReadEnabled();
    return KtDbLayerViewportOverrides::has(this, viewportId);
}

bool KtDbLayerTableRecord::hasAnyOverrides() const
{
    assertReadEnabled();
    return KtDbLayerViewportOverrides::hasAny(this);
}

KtCmTransparency KtDbLayerTableRecordImp::transparency(const KtDbObjectId &viewportId,
                                                       bool &isOverride) const
{
    assertReadEnabled();
    int word = 0;
    isOverride = KtDbLayerViewportOverrides::findInt32(
            facade(), viewportId, KtDbLayerViewportOverrides::kTransparency, word);
    if (!isOverride)
        return transparency();
    KtCmTransparency value;
    value.serializeIn(static_cast<unsigned int>(word));
    return value;
}

Tavo::ErrorStatus
KtDbLayerTableRecordImp::removeTransparencyOverride(const KtDbObjectId &viewportId)
{
    (void)assertWriteEnabled(true, true);
    (void)KtDbLayerViewportOverrides::removeOverride(facade(), viewportId,
                                                     KtDbLayerViewportOverrides::kTransparency);
    return Tavo::eOk;
}
