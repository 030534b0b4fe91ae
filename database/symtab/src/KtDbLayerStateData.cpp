// One layer state in memory: capture from the layers, application to them, the group streams
// of its xrecord and of layer-state files.

#include "KtDbLayerStateData.h"

#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbSymbolTable.h"
#include "KtDbViewport.h"
#include "KtDbXrecord.h"
#include "KtStringBuf.h"
#include "PvStreamBuf.h"
#include "TavoMemory.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>

namespace {

// Passed to LayerStateData::to as the mask, this value selects the mask stored with the state. It
// therefore does not mean "apply all properties", although all its bits are set.
constexpr std::uint32_t kStoredMask = 0xFFFFFFFFu;

// Gives an empty name for a null id, an object that does not open or one that is no symbol table
// record. The text is taken over before close because the pointer comes from the open record.
KtString layerStateRecordName(KtDbObjectId id)
{
    KtString name;
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return name;
    if (auto *record = KtDbSymbolTableRecord::cast(object)) {
        const wchar_t *text = nullptr;
        if (record->getName(text) == Tavo::eOk && text)
            name = text;
    }
    (void)object->close();
    return name;
}

/// The id of name in the layer table of db, or in its linetype table; null when absent or
/// erased.
KtDbObjectId layerStateLookUp(KtDbDatabase *db, const KtString &name, bool linetype)
{
    KtDbObjectId id;
    KtDbSymbolTable *table = nullptr;
    // An empty name never reaches the table, so a layer without a linetype name simply yields a
    // null id.
    if (!db || name.isEmpty())
        return id;
    const Tavo::ErrorStatus es = linetype ? db->getLinetypeTable(table, KtDb::kForRead)
                                          : db->getLayerTable(table, KtDb::kForRead);
    if (es != Tavo::eOk || !table)
        return id;
    // The id is reset on failure so that callers can rely on isNull alone, whatever getAt left in
    // it.
    if (table->getAt(name.kwszPtr(), id, false) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

KtDbObjectId layerStateLayerId(KtDbDatabase *db, const KtString &name)
{
    return layerStateLookUp(db, name, false);
}

KtDbObjectId layerStateLinetypeId(KtDbDatabase *db, const KtString &name)
{
    return layerStateLookUp(db, name, true);
}

KtString layerStateText(const resbuf &rb)
{
    return KtString(rb.resval.rstring ? rb.resval.rstring : L"");
}

// A handle that does not resolve gives a null id, which layerStateRecordName then turns into an
// empty name.
KtDbObjectId layerStateId(const resbuf &rb)
{
    KtDbObjectId id;
    if (ktdbGetObjectId(id, rb.resval.rlname) != Tavo::eOk)
        id = KtDbObjectId();
    return id;
}

} // namespace

// ---- One layer -------------------------------------------------------------------------------

bool LayerStateData::LayerState::operator==(const LayerState &other) const
{
    // The flags are compared as a whole, so two captures of one layer differ if just one saw it
    // frozen in a viewport (0x200).
    return name.compare(other.name) == 0 && flags == other.flags && color == other.color
           && lineWeight == other.lineWeight && linetype.compare(other.linetype) == 0
           && plotStyle.compare(other.plotStyle) == 0;
}

// Packs the on/off properties into flags, one bit each: a layer that is off, locked and plottable
// gives 0x1 + 0x4 + 0x8 = 0xD. The other properties get their own fields.
void LayerStateData::LayerState::from(const KtDbLayerTableRecord *layer,
                                      const KtDbViewport *viewport)
{
    const wchar_t *text = nullptr;
    name = layer->getName(text) == Tavo::eOk && text ? KtString(text) : KtString();
    flags = 0;
    if (layer->isOff())
        flags |= 0x1;
    if (layer->isFrozen())
        flags |= 0x2;
    if (layer->isLocked())
        flags |= 0x4;
    if (layer->isPlottable())
        flags |= 0x8;
    if (layer->VPDFLT())
        flags |= 0x10;
    // Without a viewport this bit stays clear, so it cannot tell "not frozen there" from "not
    // captured"; LayerStateData::viewport records the difference.
    if (viewport && viewport->isLayerFrozenInViewport(layer->objectId()))
        flags |= 0x200;
    color = layer->color();
    lineWeight = layer->lineWeight();
    // Linetypes are kept by name rather than id, so the state can be applied to a database that
    // has other ids.
    linetype = layerStateRecordName(layer->linetypeObjectId());
    // The style name arrives in a buffer this method has to release, which is done once plotStyle
    // has been built from it.
    wchar_t *style = layer->plotStyleName();
    plotStyle = style ? KtString(style) : KtString();
    void *buffer = style;
    ktutDelBuffer(buffer);
}

// The mask selects which properties are touched. For 0x1 to 0x10 and 0x200 the same bit of flags
// holds the value; 0x20, 0x40, 0x80 and 0x100 select colour, linetype, lineweight and plot style,
// whose values are in their own fields. With a viewport, the off and frozen bits of the mask have
// no effect by themselves.
void LayerStateData::LayerState::to(KtDbLayerTableRecord *layer, std::uint32_t mask,
                                    KtDbViewport *viewport) const
{
    // Setters that refuse (freezing the current layer) leave their property as it was.
    if ((mask & 0x1) && !viewport)
        layer->setIsOff((flags & 0x1) != 0);
    if ((mask & 0x2) && !viewport)
        (void)layer->setIsFrozen((flags & 0x2) != 0);
    if (mask & 0x4)
        layer->setIsLocked((flags & 0x4) != 0);
    if (mask & 0x8)
        (void)layer->setIsPlottable((flags & 0x8) != 0);
    if (mask & 0x10)
        layer->setVPDFLT((flags & 0x10) != 0);
    // With a viewport, visibility is carried by this bit alone. Without one, a layer that was
    // frozen in its viewport is frozen globally, even if the 0x2 step above has just thawed it.
    if (mask & 0x200) {
        if (viewport) {
            KtArray<KtDbObjectId> ids;
            ids.append(layer->objectId());
            // Off, frozen and frozen in the viewport all become a freeze in this viewport, which
            // leaves the layer's global state as it is. For example, flags 0x1 hides the layer
            // here without turning it off elsewhere.
            if (flags & (0x1 | 0x2 | 0x200)) {
                (void)viewport->freezeLayersInViewport(ids);
            } else {
                (void)viewport->thawLayersInViewport(ids);
                // Thawing in the viewport is not enough to show a layer that is globally off or
                // frozen, so both are cleared as well.
                layer->setIsOff(false);
                (void)layer->setIsFrozen(false);
            }
        } else if (flags & 0x200) {
            (void)layer->setIsFrozen(true);
        }
    }
    if (mask & 0x20)
        layer->setColor(color);
    if (mask & 0x80)
        layer->setLineWeight(lineWeight);
    if (mask & 0x40) {
        KtDbDatabase *db = layer->database();
        KtDbObjectId linetypeId = layerStateLinetypeId(db, linetype);
        // A linetype missing from this database falls back to the continuous one.
        if (linetypeId.isNull() && db)
            linetypeId = db->continuousLinetype();
        layer->setLinetypeObjectId(linetypeId);
    }
    if (mask & 0x100)
        (void)layer->setPlotStyleName(plotStyle.kwszPtr());
}

// Reads one layer, which must open with group 8 (name) or 330 (id). Anything else throws an
// ErrorStatus, which LayerStateData::readFrom turns into a return value.
void LayerStateData::LayerState::dxfIn(KtDbDxfFiler *filer)
{
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk || (rb.restype != 8 && rb.restype != 330))
        throw Tavo::eInvalidDxfCode;
    // An id that no longer resolves leaves the name empty. The layer's groups are still consumed,
    // and the caller then drops the entry.
    name = rb.restype == 8 ? layerStateText(rb) : layerStateRecordName(layerStateId(rb));
    while (!filer->atEOF()) {
        if (filer->readResBuf(&rb) != Tavo::eOk)
            break;
        switch (rb.restype) {
        // Either code opens the next layer, so it is pushed back for the caller's loop. In the
        // sequence 8, 90, 62, 8 the first entry takes three groups and the second 8 is read again.
        case 8:
        case 330:
            (void)filer->pushBackItem();
            return;
        // Plot style has two codes because dxfOut writes 2 beside names and 1 beside ids.
        case 1:
        case 2:
            plotStyle = layerStateText(rb);
            break;
        case 6:
            linetype = layerStateText(rb);
            break;
        case 331:
            linetype = layerStateRecordName(layerStateId(rb));
            break;
        // The index comes first in the stream; a 92 that follows replaces it with a true colour,
        // and a 300 after that adds the colour's names. Groups in another order would give another
        // colour.
        case 62:
            (void)color.setColorMethod(KtCmEntityColor::kByACI);
            (void)color.setColorIndex(static_cast<unsigned short>(rb.resval.rint));
            break;
        case 92:
            (void)color.setColorMethod(KtCmEntityColor::kByColor);
            (void)color.setColor(static_cast<unsigned int>(rb.resval.rlong));
            break;
        case 300:
            (void)color.setNamesFromDictionaryKey(rb.resval.rstring ? rb.resval.rstring : L"");
            break;
        case 90:
            flags = static_cast<std::uint32_t>(rb.resval.rlong);
            break;
        case 370:
            lineWeight = static_cast<KtDb::LineWeight>(rb.resval.rint);
            break;
        default:
            break;
        }
    }
}

void LayerStateData::LayerState::dxfOut(KtDbDxfFiler *filer, KtDbDatabase *db) const
{
    // A filer of type -1 gets names in groups 8, 6 and 2; others get object ids in 330 and 331,
    // and the plot style in 1. The ids are looked up in db, so a layer or linetype absent there is
    // written as null.
    const bool names = filer->filerType() == -1;
    if (names)
        (void)filer->writeString(8, name);
    else
        (void)filer->writeObjectId(330, layerStateLayerId(db, name));
    (void)filer->writeUInt32(90, flags);
    (void)filer->writeInt16(62, static_cast<short>(color.colorIndex()));
    (void)filer->writeInt16(370, static_cast<short>(lineWeight));
    if (names)
        (void)filer->writeString(6, linetype);
    else
        (void)filer->writeObjectId(331, layerStateLinetypeId(db, linetype));
    (void)filer->writeString(names ? 2 : 1, plotStyle);
    // Group 62 has already been written, so a reader that knows only the index still gets a
    // colour. Groups 92 and 300 must stay behind it because dxfIn lets the last one win.
    if (color.colorMethod() == KtCmEntityColor::kByColor) {
        (void)filer->writeUInt32(92, color.color());
        // The extra character leaves room for the terminator that getDictionaryKey writes.
        std::wstring key(static_cast<std::size_t>(color.dictionaryKeyLength()) + 1, L'\0');
        color.getDictionaryKey(&key[0]);
        (void)filer->writeString(300, key.c_str());
    }
}

// ---- The whole state -------------------------------------------------------------------------

void LayerStateData::from(KtDbDatabase *db, std::uint32_t stateMask, const KtString &text,
                          const KtDbViewport *from)
{
    mask = stateMask;
    description = text;
    // Just the fact that a viewport was used is kept, not which one.
    viewport = from != nullptr;
    currentLayer = layerStateRecordName(db->clayer());
    // Clearing first makes a repeated capture replace the old layers. If the table then fails to
    // open, the state keeps its new mask and description but has no layers.
    layers.clear();
    KtDbSymbolTable *table = nullptr;
    if (db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    KtDbSymbolTableIterator *it = nullptr;
    if (table->newIterator(it, true, true) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbSymbolTableRecord *record = nullptr;
            // A record that does not open is left out of the state; continue still runs the
            // iterator's step, so the loop moves on.
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            if (auto *layer = KtDbLayerTableRecord::cast(record)) {
                LayerState entry;
                entry.from(layer, from);
                layers.push_back(entry);
            }
            (void)record->close();
        }
    }
    // The caller owns the iterator. It is deleted before the table closes, and deleting null is
    // harmless if none was made.
    delete it;
    (void)table->close();
}

void LayerStateData::to(KtDbDatabase *db, std::uint32_t applied, KtDbViewport *into) const
{
    if (applied == kStoredMask)
        applied = mask;
    // The saved current layer comes back whatever the mask.
    const KtDbObjectId current = layerStateLayerId(db, currentLayer);
    // This has to precede the loop: freezing the current layer is refused, so a state that freezes
    // the present current layer works only once another has taken over.
    if (!current.isNull())
        (void)db->setClayer(current);
    KtDbSymbolTable *table = nullptr;
    if (db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    for (const LayerState &entry : layers) {
        KtDbSymbolTableRecord *record = nullptr;
        // Layers that are absent or erased are skipped, not created; createMissingLayersIn has to
        // run first if they are wanted.
        if (entry.name.isEmpty()
            || table->getAt(entry.name.kwszPtr(), record, KtDb::kForWrite, false) != Tavo::eOk
            || !record)
            continue;
        if (auto *layer = KtDbLayerTableRecord::cast(record))
            entry.to(layer, applied, into);
        (void)record->close();
    }
    (void)table->close();
}

// Reads the state's own groups until a layer begins, then hands over to LayerState::dxfIn. Unknown
// codes are ignored, and a missing header group leaves its field at its former value.
void LayerStateData::dxfIn(KtDbDxfFiler *filer)
{
    layers.clear();
    resbuf rb{};
    while (!filer->atEOF()) {
        if (filer->readResBuf(&rb) != Tavo::eOk)
            break;
        switch (rb.restype) {
        case 91:
            mask = static_cast<std::uint32_t>(rb.resval.rlong);
            break;
        case 290:
            viewport = rb.resval.rint != 0;
            break;
        case 301:
            description = layerStateText(rb);
            break;
        case 302:
            currentLayer = layerStateText(rb);
            break;
        case 8:
        case 330: {
            (void)filer->pushBackItem();
            // A fresh entry per layer keeps values of the previous layer from showing through
            // where a group is missing.
            LayerState entry;
            entry.dxfIn(filer);
            if (!entry.name.isEmpty())
                layers.push_back(entry);
            break;
        }
        default:
            break;
        }
    }
}

// The header groups have to come before the layers. LayerState::dxfIn takes everything up to the
// next 8 or 330, so a 302 written after a layer would be swallowed as one of its unknown groups.
void LayerStateData::dxfOut(KtDbDxfFiler *filer, KtDbDatabase *db) const
{
    (void)filer->writeInt32(91, static_cast<int>(mask));
    (void)filer->writeString(301, description);
    (void)filer->writeBoolean(290, viewport);
    (void)filer->writeString(302, currentLayer);
    for (const LayerState &entry : layers)
        entry.dxfOut(filer, db);
}

Tavo::ErrorStatus LayerStateData::readFrom(const KtDbXrecord *xrecord, KtDbDatabase *db)
{
    // The groups are read into a separate state and assigned at the end, so a malformed xrecord
    // leaves this one unchanged.
    LayerStateData read;
    try {
        // The filer takes a non-const xrecord, but here it is used for reading alone.
        KtDbXrecDxfFiler filer(const_cast<KtDbXrecord *>(xrecord), db);
        read.dxfIn(&filer);
    } catch (Tavo::ErrorStatus) {
        return Tavo::eInvalidDxfCode;
    }
    *this = read;
    return Tavo::eOk;
}

void LayerStateData::writeTo(KtDbXrecord *xrecord, KtDbDatabase *db) const
{
    // The xrecord is emptied first, so the groups written below do not mix with those of an
    // earlier state.
    resbuf empty{};
    empty.restype = RB_NONE;
    (void)xrecord->setFromRbChain(empty, db);
    KtDbXrecDxfFiler filer(xrecord, db);
    dxfOut(&filer, db);
}

void LayerStateData::createMissingLayersIn(KtDbDatabase *db) const
{
    KtDbSymbolTable *table = nullptr;
    if (db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    bool upgraded = false;
    for (const LayerState &entry : layers) {
        // The test runs per entry, so a name listed twice creates one layer: by the second time
        // the table has it.
        if (table->has(entry.name.kwszPtr()))
            continue;
        // The table is upgraded at the first missing layer, so it stays open for read when nothing
        // has to be created.
        if (!upgraded) {
            if (table->upgradeOpen() != Tavo::eOk)
                break;
            upgraded = true;
        }
        auto *layer = new KtDbLayerTableRecord;
        // Until add succeeds the new layer belongs to this method and must be deleted. Afterwards
        // it belongs to the database and is closed instead. A refused name skips that layer, not
        // the rest.
        if (layer->setName(entry.name.kwszPtr()) != Tavo::eOk || table->add(layer) != Tavo::eOk) {
            delete layer;
            continue;
        }
        (void)layer->close();
    }
    (void)table->close();
}

// ---- Layer-state files -----------------------------------------------------------------------

KtDbLayerStateFileFiler::~KtDbLayerStateFileFiler()
{
    // The filer owns its groups, and each was stored as a separate resbuf, so each is released
    // individually.
    for (resbuf *rb : m_groups)
        ktutRelRb(rb);
}

// m_next is the index after the last group delivered, so m_next - 1 is the current one. After two
// reads it is 2; a push-back and another read deliver index 1 again and leave it at 2. A null rb
// skips a group.
Tavo::ErrorStatus KtDbLayerStateFileFiler::readResBuf(resbuf *rb)
{
    if (m_backed) {
        m_backed = false;
    } else if (m_next < m_groups.size()) {
        ++m_next;
    } else {
        if (rb)
            rb->restype = RB_NO_CODE;
        return Tavo::eEndOfFile;
    }
    if (rb) {
        // The text stays the filer's.
        rb->restype = m_groups[m_next - 1]->restype;
        rb->resval = m_groups[m_next - 1]->resval;
    }
    return Tavo::eOk;
}

// One group can be held back at a time. A second push-back without a read between, or one before
// the first read, is refused.
Tavo::ErrorStatus KtDbLayerStateFileFiler::pushBackItem()
{
    if (m_backed || m_next == 0)
        return Tavo::eNotApplicable;
    m_backed = true;
    return Tavo::eOk;
}

bool KtDbLayerStateFileFiler::atEOF()
{
    // A pushed-back last group still counts as unread; without this test the reading loops would
    // stop and lose it.
    return !m_backed && m_next >= m_groups.size();
}

namespace {

/// The next line of reader; false at the end of stream. An empty line is not the end.
bool layerStateLine(KtStringBuf &reader, PvStreamBuf &stream, std::wstring &line)
{
    // The stream position tells an empty line from the end, since getString gives empty text for
    // both.
    const auto before = stream.tell();
    const KtString text = reader.getString();
    // An empty value line at the very end still consumed its line end.
    if (text.isEmpty() && stream.tell() == before)
        return false;
    line = text.kwszPtr() ? text.kwszPtr() : L"";
    return true;
}

std::wstring layerStateTrim(const std::wstring &text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

/// The whole of text as an integer in [low, high]; false otherwise.
bool layerStateInteger(const std::wstring &text, long long low, long long high, long long &value)
{
    // The number must fill the whole line: "12a" stops at the "a" and fails. Trailing blanks have
    // to be trimmed first, because the conversion skips leading ones only.
    const std::wstring number = layerStateTrim(text);
    if (number.empty())
        return false;
    // The conversion sets errno on overflow but does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    wchar_t *end = nullptr;
    value = std::wcstoll(number.c_str(), &end, 10);
    return errno == 0 && end && *end == L'\0' && value >= low && value <= high;
}

bool layerStateReal(const std::wstring &text, double &value)
{
    const std::wstring number = layerStateTrim(text);
    if (number.empty())
        return false;
    errno = 0;
    wchar_t *end = nullptr;
    value = std::wcstod(number.c_str(), &end);
    return errno == 0 && end && *end == L'\0';
}

/// A text value as its line, in the form of DXF files: a control character (line breaks
/// among them, which would split the value) as "^" and the character 64 places on, so a line
/// feed is "^J", and a caret as "^ ".
std::wstring layerStateEscape(const std::wstring &text)
{
    std::wstring line;
    line.reserve(text.size());
    for (const wchar_t c : text) {
        if (c >= 1 && c <= 31) {
            line += L'^';
            line += static_cast<wchar_t>(c + 64);
        } else if (c == L'^') {
            line += L"^ ";
        } else {
            line += c;
        }
    }
    return line;
}

/// The text of a value line: "^ " is a caret and "^A" to "^_" the control characters; any
/// other caret stands for itself.
std::wstring layerStateUnescape(const std::wstring &line)
{
    std::wstring text;
    text.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        wchar_t c = line[i];
        if (c == L'^' && i + 1 < line.size()) {
            const wchar_t next = line[i + 1];
            // c already holds the caret, so it is enough to step over the blank.
            if (next == L' ') {
                ++i;
            } else if (next > L'@' && next <= L'_') {
                // For "^J" this is 74 - 64 = 10, a line feed. In "^x" the letter lies outside the
                // range, so both characters are kept.
                c = static_cast<wchar_t>(next - 64);
                ++i;
            }
        }
        text += c;
    }
    return text;
}

/// Fills rb (its code set) from the value text; false when the text does not fit the kind.
bool layerStateValue(resbuf &rb, const std::wstring &text)
{
    long long integer = 0;
    switch (ktdbGroupCodeToType(rb.restype)) {
    case KtDb::kDataText:
        // The text is allocated for rb and released with it, so a caller that rejects the group
        // must still free it.
        ktutBuildRbString(&rb, layerStateUnescape(text).c_str());
        return rb.resval.rstring != nullptr;
    case KtDb::kDataInt8:
    case KtDb::kDataInt16:
        // Signed and unsigned spellings are both accepted: 65535 and -1 end up as the same 16
        // bits.
        if (!layerStateInteger(text, SHRT_MIN, USHRT_MAX, integer))
            return false;
        rb.resval.rint = static_cast<short>(integer);
        return true;
    case KtDb::kDataInt32:
        // Masks and flags are unsigned but stored in a signed field: 4294967295 becomes -1 here,
        // and dxfIn casts it back to 0xFFFFFFFF.
        if (!layerStateInteger(text, INT_MIN, UINT_MAX, integer))
            return false;
        rb.resval.rlong = static_cast<std::int32_t>(static_cast<std::uint32_t>(integer));
        return true;
    case KtDb::kDataInt64:
        if (!layerStateInteger(text, LLONG_MIN, LLONG_MAX, integer))
            return false;
        rb.resval.rint64 = integer;
        return true;
    // A group has a single value line, so a point code also yields one real here, not three
    // coordinates.
    case KtDb::kDataReal:
    case KtDb::kData3Real:
        return layerStateReal(text, rb.resval.rreal);
    case KtDb::kDataHardOwnershipId:
    case KtDb::kDataSoftOwnershipId:
    case KtDb::kDataHardPointerId:
    case KtDb::kDataSoftPointerId:
    case KtDb::kDataHandle:
        // A file names no object of the drawing: the reference stays null.
        return true;
    // A kind not listed makes readGroups reject the whole file, not just this group.
    default:
        return false;
    }
}

// The counterpart of layerStateValue: what is written here has to be readable there. Integers are
// written signed, so a mask with its top bit set appears as a negative number.
std::wstring layerStateValueText(const resbuf &rb)
{
    // The buffer starts zeroed, so object references and other kinds without a case give an empty
    // line, and the code and value lines stay paired.
    wchar_t buffer[64] = {};
    switch (ktdbGroupCodeToType(rb.restype)) {
    case KtDb::kDataText:
        return layerStateEscape(rb.resval.rstring ? rb.resval.rstring : L"");
    case KtDb::kDataInt8:
    case KtDb::kDataInt16:
        std::swprintf(buffer, 64, L"%d", static_cast<int>(rb.resval.rint));
        break;
    case KtDb::kDataInt32:
        std::swprintf(buffer, 64, L"%d", static_cast<int>(rb.resval.rlong));
        break;
    case KtDb::kDataInt64:
        std::swprintf(buffer, 64, L"%lld", static_cast<long long>(rb.resval.rint64));
        break;
    case KtDb::kDataReal:
    case KtDb::kData3Real:
        // Seventeen significant digits are enough for a double to be read back unchanged.
        std::swprintf(buffer, 64, L"%.17g", rb.resval.rreal);
        break;
    default:
        break;
    }
    return buffer;
}

} // namespace

// Reads pairs of lines, a code and then its value, into m_groups. The groups can then be delivered
// by readResBuf.
Tavo::ErrorStatus KtDbLayerStateFileFiler::readGroups(PvStreamBuf *stream)
{
    if (!stream)
        return Tavo::eFileNotFound;
    KtStringBuf reader;
    (void)reader.init(stream);
    std::wstring codeLine, valueLine;
    while (layerStateLine(reader, *stream, codeLine)) {
        // Blank lines are skipped where a code is expected. In the value position a blank line
        // counts, as an empty text for example.
        if (layerStateTrim(codeLine).empty())
            continue;
        long long code = 0;
        // The value line is read only after the code has parsed. A file that ends after a code is
        // invalid.
        if (!layerStateInteger(codeLine, SHRT_MIN, SHRT_MAX, code)
            || !layerStateLine(reader, *stream, valueLine))
            return Tavo::eInvalidDxfCode;
        resbuf *rb = ktutNewRb(static_cast<int>(code));
        if (!rb)
            return Tavo::eOutOfMemory;
        // This group is not in m_groups yet, so it is released here; those stored earlier are left
        // to the destructor.
        if (code < 0 || code == RB_NO_CODE || !layerStateValue(*rb, valueLine)) {
            ktutRelRb(rb);
            return Tavo::eInvalidDxfCode;
        }
        m_groups.push_back(rb);
    }
    // Rewinding makes the next read start at the first group.
    m_next = 0;
    m_backed = false;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerStateFileFiler::writeGroups(PvStreamBuf *stream)
{
    if (!stream)
        return Tavo::eFileAccessErr;
    KtStringBuf::WriteUnicodeHeader(KtStringBuf::kUtf8, stream);
    // The chain is this method's to release, once every group has been written.
    resbuf *chain = getRbChain();
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        wchar_t code[16] = {};
        std::swprintf(code, 16, L"%d", static_cast<int>(rb->restype));
        KtStringBuf::WriteString(KtStringBuf::kUtf8, stream, code);
        KtStringBuf::WriteNL(KtStringBuf::kUtf8, stream, true);
        // Escaping keeps a text with line breaks on one line; a raw break would shift all later
        // code and value pairs.
        KtStringBuf::WriteString(KtStringBuf::kUtf8, stream, layerStateValueText(*rb).c_str());
        KtStringBuf::WriteNL(KtStringBuf::kUtf8, stream, true);
    }
    ktutRelRb(chain);
    return Tavo::eOk;
}
