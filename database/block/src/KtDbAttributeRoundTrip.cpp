// Attributes and attribute definitions before a save to, and after a load from, a file version
// that holds attributes as single lines only: the multiline form is cut into one attribute per
// line and kept in the extension dictionary, and joined again on loading.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbField.h"
#include "KtDbFieldHooks.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbXDataNames.h"
#include "KtDbXrecDxfFiler.h"
#include "KtDbXrecord.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

const wchar_t kAttrRtLockApp[] = L"AcDbAttr";
const wchar_t kAttrRtMultiline[] = L"ACAD_MLATT";
const wchar_t kAttrRtRoundTrip[] = L"ACAD_XREC_ROUNDTRIP";
const wchar_t kAttrRtHeightMarker[] = L"ACAD_MATT_HEIGHT";
const wchar_t kAttrRtFieldsKey[] = L"MATT_ATTR_FIELDS";
const wchar_t kAttrRtTextField[] = L"TEXT";
const wchar_t kAttrRtFieldDictionary[] = L"ACAD_FIELD";
const wchar_t kAttrRtEmbedded[] = L"Embedded Object";
/// The field code forms: read with the references of the child fields, set with children.
const int kAttrRtCodeWithReferences = 2;
const int kAttrRtCodeWithChildren = 256;

// Fragment flag bits.
const std::uint8_t kAttrRtStackTop = 1;
const std::uint8_t kAttrRtStackBottom = 2;
const std::uint8_t kAttrRtUnderline = 4;
const std::uint8_t kAttrRtOverline = 8;

KtDbAttributeImp *attrRtImp(KtDbObject *object)
{
    return static_cast<KtDbAttributeImp *>(KtDbSystemInternals::getImpObject(object));
}

KtDbMTextImp *attrRtMTextImp(KtDbMText *mtext)
{
    return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(mtext));
}

KtString attrRtContents(const KtDbMText *mtext)
{
    wchar_t *contents = mtext ? mtext->contents() : nullptr;
    KtString out(contents ? contents : L"");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return out;
}

/// What a save changes on a multiline attribute, given back once the file is written: the
/// drawing in memory stays as it was whatever the older file needs.
struct AttrRtKept
{
    KtDbMText *mtext = nullptr;
    KtString text;
    KtString tag;
    KtGePoint3d position;
    KtGePoint3d alignment;
    KtDb::TextHorzMode horizontal = KtDb::kTextLeft;
    KtDb::TextVertMode vertical = KtDb::kTextBase;
    double height = 0.0;
    std::uint8_t flags = 0;
    KtGePoint3d loadedPosition;
    std::uint8_t loadedValid = 0;
};

// By attribute: an object's id is gone by the time it is deleted.
std::map<const KtDbAttributeImp *, AttrRtKept> &attrRtKeptForSave()
{
    static std::map<const KtDbAttributeImp *, AttrRtKept> kept;
    return kept;
}

/// The object of id open for write: opened here (close it when opened is set), or the one the
/// caller up the stack holds open already (a save walks the owners open for write).
KtDbObject *attrRtOpenOwner(KtDbObjectId id, bool &opened)
{
    opened = false;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForWrite);
    if (es == Tavo::eOk && object) {
        opened = true;
        return object;
    }
    if (es == Tavo::eWasOpenForWrite) {
        KtDbStub *stub = id;
        return stub ? stub->object() : nullptr;
    }
    return nullptr;
}

/// The extension dictionary of object, open in mode; null when there is none.
KtDbDictionary *attrRtOpenExtension(const KtDbObject *object, KtDb::OpenMode mode)
{
    const KtDbObjectId id = object ? object->extensionDictionary() : KtDbObjectId();
    KtDbObject *opened = nullptr;
    if (id.isNull() || id.isErased() || ktdbOpenKtDbObject(opened, id, mode) != Tavo::eOk)
        return nullptr;
    if (auto *dict = KtDbDictionary::cast(opened))
        return dict;
    (void)opened->close();
    return nullptr;
}

/// The field dictionary of object, open in mode; null when there is none.
KtDbDictionary *attrRtOpenFields(const KtDbObject *object, KtDb::OpenMode mode)
{
    const KtDbObjectId id = object ? object->getFieldDictionary() : KtDbObjectId();
    KtDbObject *opened = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(opened, id, mode) != Tavo::eOk)
        return nullptr;
    if (auto *dict = KtDbDictionary::cast(opened))
        return dict;
    (void)opened->close();
    return nullptr;
}

/// Erases the entry key of dict (open for write) and takes it out of the dictionary.
void attrRtEraseEntry(KtDbDictionary *dict, const wchar_t *key)
{
    KtDbObjectId id;
    if (dict->remove(key, id) != Tavo::eOk || id.isNull())
        return;
    KtDbObject *entry = nullptr;
    if (ktdbOpenKtDbObject(entry, id, KtDb::kForWrite) == Tavo::eOk) {
        (void)entry->erase(true);
        (void)entry->close();
    }
}

std::wstring attrRtTrimRight(const wchar_t *text)
{
    std::wstring out(text ? text : L"");
    while (!out.empty() && (out.back() == L' ' || out.back() == L'\t'))
        out.pop_back();
    return out;
}

/// The underline and overline a fragment carries in the single-line text. The bar of a stacked
/// fraction comes as the underline of its upper part and is no underline of the text.
std::uint8_t attrRtShownLines(std::uint8_t flags)
{
    if ((flags & kAttrRtStackTop) && (flags & kAttrRtUnderline))
        return 0;
    return static_cast<std::uint8_t>(flags & (kAttrRtUnderline | kAttrRtOverline));
}

bool attrRtIsDroppedCode(wchar_t c)
{
    switch (std::towupper(static_cast<wint_t>(c))) {
    case L'A':
    case L'C':
    case L'H':
    case L'Q':
    case L'T':
    case L'W':
        return true;
    default:
        return false;
    }
}

/// The positions of the paragraph codes of code that split it into lines: those inside a field
/// reference ("%<" to the next ">%") belong to the nested field.
std::vector<int> attrRtLineBreaks(const std::wstring &code)
{
    std::vector<int> breaks;
    for (std::size_t at = code.find(L"\\P"); at != std::wstring::npos;
         at = code.find(L"\\P", at + 2))
        breaks.push_back(static_cast<int>(at));
    for (std::size_t open = code.find(L"%<"); open != std::wstring::npos;
         open = code.find(L"%<", open + 2)) {
        const std::size_t close = code.find(L">%", open + 2);
        if (close == std::wstring::npos)
            break;
        breaks.erase(std::remove_if(breaks.begin(), breaks.end(),
                                    [&](int b) {
                                        return b > static_cast<int>(open)
                                               && b < static_cast<int>(close);
                                    }),
                     breaks.end());
    }
    return breaks;
}

KtDbAuditInfo *&attrRtAuditInfo()
{
    static KtDbAuditInfo *info = nullptr;
    return info;
}

/// Tells of the line lineId of owner's round-trip record that loading leaves alone.
void attrRtNoteSkippedLine(const KtDbObject *owner, KtDbObjectId lineId, const wchar_t *why)
{
    KtDbAuditInfo printing;
    KtDbAuditInfo *info = attrRtAuditInfo() ? attrRtAuditInfo() : &printing;
    wchar_t handle[32] = L"";
    lineId.handle().getIntoAsciiBuffer(handle);
    KtString value;
    (void)value.format(L"ACAD_MLATT line (%ls)", handle);
    info->errorsFound(1);
    info->printError(owner, value.kwszPtr(), why, L"Skipped");
}

/// Opens lineId for write when it is line number of owner's multiline form: an attribute of
/// the same reference (a definition of the same block) tagged as the save numbers the lines,
/// not erased. Else notes why it is left alone and answers false.
bool attrRtOpenLine(KtDbObjectId lineId, const KtDbObject *owner, const KtString &tag, int number,
                    KtDbObject *&line, const wchar_t *&lineText)
{
    line = nullptr;
    lineText = nullptr;
    if (lineId.isNull() || lineId == owner->objectId() || lineId.isErased()
        || ktdbOpenKtDbObject(line, lineId, KtDb::kForWrite) != Tavo::eOk) {
        line = nullptr;
        attrRtNoteSkippedLine(owner, lineId, L"Not an object of the drawing");
        return false;
    }
    const bool definition = KtDbAttributeDefinition::cast(owner) != nullptr;
    const bool sameKind = definition ? KtDbAttributeDefinition::cast(line) != nullptr
                                     : KtDbAttribute::cast(line) != nullptr;
    const wchar_t *why = nullptr;
    if (!sameKind || line->ownerId() != owner->ownerId()) {
        why = definition ? L"Not a definition of the same block"
                         : L"Not an attribute of the same reference";
    } else {
        KtString expected;
        (void)expected.format(L"%ls_%03d", tag.kwszPtr() ? tag.kwszPtr() : L"", number);
        const KtDbAttributeImp *imp = attrRtImp(line);
        if (imp->m_tag.compare(expected) != 0)
            why = L"Not tagged as the line";
        else
            lineText = imp->textStringConst();
    }
    if (why) {
        (void)line->close();
        line = nullptr;
        attrRtNoteSkippedLine(owner, lineId, why);
        return false;
    }
    return true;
}

} // namespace

KtDbAuditInfo *KtDbAttributeImp::setRoundTripAuditInfo(KtDbAuditInfo *info)
{
    KtDbAuditInfo *before = attrRtAuditInfo();
    attrRtAuditInfo() = info;
    return before;
}

// ---------------------------------------------------------------------------------------------
// The codes of the two forms.

KtString KtDbAttributeImp::convertToMText(const KtString &text)
{
    // Underline and overline toggle on their own, as the single-line text shows them. A code is
    // closed with the brace that opened it; codes opened after it are closed with it and opened
    // again, so that the braces nest.
    std::wstring out;
    std::vector<wchar_t> open;
    auto opening = [](wchar_t code) { return code == L'U' ? L"{\\L" : L"{\\O"; };
    for (const wchar_t *p = text.kwszPtr() ? text.kwszPtr() : L""; *p != L'\0'; ++p) {
        if (p[0] != L'%' || p[1] != L'%' || p[2] == L'\0') {
            out += *p;
            continue;
        }
        const auto code = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(p[2])));
        if (code == L'%') {
            // A percent sign of its own.
            out += L'%';
            p += 2;
            continue;
        }
        if (code != L'U' && code != L'O') {
            out += *p;
            continue;
        }
        p += 2;
        const auto at = std::find(open.begin(), open.end(), code);
        if (at == open.end()) {
            out += opening(code);
            open.push_back(code);
            continue;
        }
        const std::vector<wchar_t> reopen(at + 1, open.end());
        out.append(reopen.size() + 1, L'}');
        open.erase(at, open.end());
        for (wchar_t again : reopen) {
            out += opening(again);
            open.push_back(again);
        }
    }
    return KtString(out.c_str());
}

KtString KtDbAttributeImp::convertToText(const KtString &contents)
{
    // The parts of a stacked fraction become lines of their own, as the fragment walk makes
    // them; underline and overline are toggled where the MText switches them, a closing brace
    // giving back what was on at its opening one.
    struct Lines
    {
        bool under = false;
        bool over = false;
    };

    std::wstring out;
    Lines shown;
    std::vector<Lines> saved;
    auto show = [&](Lines to) {
        if (to.under != shown.under)
            out += L"%%U";
        if (to.over != shown.over)
            out += L"%%O";
        shown = to;
    };
    bool inFraction = false;
    for (const wchar_t *p = contents.kwszPtr() ? contents.kwszPtr() : L""; *p != L'\0'; ++p) {
        bool closesFraction = false;
        if (inFraction) {
            if (p[0] == L';' && p[1] == L'}')
                ++p;
            if (*p != L'}') {
                if (*p == L'^' || *p == L'#' || *p == L'/' || *p == L'~')
                    out += L"\\P";
                else
                    out += *p;
                continue;
            }
            inFraction = false;
            closesFraction = true;
        }
        const wchar_t c = *p;
        if (c == L'{') {
            saved.push_back(shown);
            continue;
        }
        if (c == L'}') {
            Lines back;
            if (!saved.empty()) {
                back = saved.back();
                saved.pop_back();
            }
            show(back);
            if (closesFraction && p[1] != L'\0')
                out += L"\\P";
            continue;
        }
        if (c == L'%') {
            out += L"%%%";
            continue;
        }
        if (c != L'\\' || p[1] == L'\0') {
            out += c;
            continue;
        }
        const wchar_t code = p[1];
        if (code == L'P') {
            out += L"\\P";
            ++p;
        } else if (code == L'S') {
            out += L"\\P";
            inFraction = true;
            ++p;
        } else if (attrRtIsDroppedCode(code)) {
            // The argument runs to its semicolon, or stops before a closing brace.
            p += 2;
            while (*p != L'\0' && *p != L';' && *p != L'}')
                ++p;
            if (*p != L';')
                --p;
        } else if (code == L'L' || code == L'l') {
            show({code == L'L', shown.over});
            ++p;
        } else if (code == L'O' || code == L'o') {
            show({shown.under, code == L'O'});
            ++p;
        } else if (code == L'\\' || code == L'{' || code == L'}') {
            // An escaped character stands for itself.
            out += code;
            ++p;
        } else {
            out += c;
        }
    }
    return KtString(out.c_str());
}

// ---------------------------------------------------------------------------------------------
// The walk over the fragments of the multiline form.

KtDbAttributeImp::MTextEnumParams::MTextEnumParams(const KtString &tag, KtDbObject *entity,
                                                   bool createEntities)
    : m_baseTag(tag), m_createEntities(createEntities), m_entity(entity)
{
    m_lineEntities.setLogicalLength(0);
    m_lineStrings.setLogicalLength(0);
    if (m_createEntities)
        appendAttribute(KtDbEntity::cast(entity));
}

void KtDbAttributeImp::MTextEnumParams::appendAttribute(KtDbEntity *entity)
{
    KtDbAttributeImp *imp = entity ? attrRtImp(entity) : nullptr;
    if (!imp)
        return;
    m_lineEntities.append(entity);
    // A line is single-line text; the form of line 1 went before the walk.
    if (imp->m_mtext) {
        delete imp->m_mtext;
        imp->m_mtext = nullptr;
    }
    KtString tag;
    (void)tag.format(L"%ls_%03d", m_baseTag.kwszPtr() ? m_baseTag.kwszPtr() : L"",
                     m_lineEntities.length());
    imp->m_tag = tag;
    imp->m_text = KtString(L"");
    if (m_lineEntities.length() < 2)
        return;
    imp->m_attFlags |= kLockPosition;
    // A save walks the owner open for write already: the line joins it all the same.
    bool opened = false;
    KtDbObject *owner = m_entity ? attrRtOpenOwner(m_entity->ownerId(), opened) : nullptr;
    Tavo::ErrorStatus es = Tavo::eInvalidOwnerObject;
    if (KtDbAttributeDefinition::cast(m_entity)) {
        if (auto *record = KtDbBlockTableRecord::cast(owner))
            es = record->appendKtDbEntity(entity);
    } else if (auto *reference = KtDbBlockReference::cast(owner)) {
        if (auto *attribute = KtDbAttribute::cast(entity)) {
            KtDbObjectId id;
            es = reference->appendAttribute(id, attribute);
        }
    }
    if (opened)
        (void)owner->close();
    if (es != Tavo::eOk || entity->objectId().isNull()) {
        // Without an owner the line has no place in the file: its text goes with the line
        // before it.
        m_lineEntities.removeLast();
        delete entity;
    }
}

void KtDbAttributeImp::MTextEnumParams::appendFragment(KtString &runningText,
                                                       const KtDbMTextFragment *fragment)
{
    // The single-line codes toggle: each line is switched where it differs from the fragment
    // before it on the line (from plain text at the start of a line).
    const std::uint8_t now = attrRtShownLines(fragment->flags);
    const std::uint8_t before = m_havePrevFragment ? attrRtShownLines(m_prevFlags) : 0;
    const std::uint8_t changed = static_cast<std::uint8_t>(now ^ before);
    if ((changed & kAttrRtOverline) && !(now & kAttrRtOverline))
        runningText.append(L"%%o");
    if ((changed & kAttrRtUnderline) && !(now & kAttrRtUnderline))
        runningText.append(L"%%u");
    if ((changed & kAttrRtUnderline) && (now & kAttrRtUnderline))
        runningText.append(L"%%U");
    if ((changed & kAttrRtOverline) && (now & kAttrRtOverline))
        runningText.append(L"%%O");
    runningText.append(fragment->text ? fragment->text : L"");
    m_lineStrings.append(runningText);
}

int KtDbAttributeImp::MTextEnum(KtDbMTextFragment *fragment, void *param)
{
    auto *walk = static_cast<MTextEnumParams *>(param);
    if (!fragment || !walk)
        return 1;
    auto currentLine = [walk]() -> KtDbEntity * {
        return walk->m_createEntities && !walk->m_lineEntities.isEmpty()
                       ? walk->m_lineEntities.last()
                       : nullptr;
    };
    auto newLine = [walk]() {
        if (walk->m_createEntities && walk->m_entity)
            walk->appendAttribute(KtDbEntity::cast(walk->m_entity->clone()));
        walk->m_havePrevFragment = false;
    };
    const std::uint8_t flags = fragment->flags;
    if ((flags & (kAttrRtStackTop | kAttrRtStackBottom))
        || (walk->m_havePrevFragment && (walk->m_prevFlags & kAttrRtStackBottom)))
        newLine();
    KtDbEntity *line = currentLine();
    KtDbAttributeImp *lineImp = line ? attrRtImp(line) : nullptr;
    KtString running = lineImp ? lineImp->m_text : KtString(L"");
    if (lineImp && running.isEmpty())
        (void)lineImp->setPosition(fragment->location);
    walk->appendFragment(running, fragment);
    if (lineImp)
        (void)lineImp->setTextString(running.kwszPtr());
    if (fragment->lineBreak) {
        newLine();
    } else {
        walk->m_prevFragment = *fragment;
        walk->m_prevFragment.text = nullptr;
        walk->m_prevFragment.font = nullptr;
        walk->m_prevFragment.bigfont = nullptr;
        walk->m_prevFragment.fontname = nullptr;
        walk->m_prevFlags = flags;
        walk->m_havePrevFragment = true;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Save to an older version.

Tavo::ErrorStatus KtDbAttributeImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                     KtDbObject *&replaceObj,
                                                     KtDbObjectId &replaceId, bool &exchangeXData)
{
    // What the drawing gets back after the save, taken before the text puts its own aside.
    AttrRtKept kept;
    kept.text = m_text;
    const Tavo::ErrorStatus es =
            KtDbImpText::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    if (objectId().isNull())
        return Tavo::eNoDatabase;
    if (isErased())
        return Tavo::eOk;
    KtDbObject *self = facade();
    KtDbDatabase *db = database();
    bool lent = false;
    if (static_cast<int>(version) <= KtDb::kDwgAC1018 && (m_attFlags & kLockPosition)) {
        KtDbObjectId appId;
        if (db && KtDbXDataNames::current().addRegApp)
            (void)KtDbXDataNames::current().addRegApp(db, kAttrRtLockApp, appId);
        resbuf *lock = ktutBuildList(1001, kAttrRtLockApp, 1070, 0, 1070, 1, RB_NONE);
        lent = lock && KtDbImpObject::setXData(lock, false) == Tavo::eOk;
        (void)ktutRelRb(lock);
    }
    if (!m_mtext) {
        if (lent)
            takeBackAfterSave();
        return Tavo::eOk;
    }

    kept.tag = m_tag;
    kept.position = position();
    kept.alignment = alignmentPoint();
    kept.horizontal = horizontalMode();
    kept.vertical = verticalMode();
    kept.height = m_height;
    kept.flags = m_attFlags;
    kept.loadedPosition = m_loadedPosition;
    kept.loadedValid = m_loadedPositionValid;

    // The field of the form waits under a key of its own while the lines take theirs.
    if (KtDbDictionary *fields = attrRtOpenFields(self, KtDb::kForWrite)) {
        if (fields->has(kAttrRtTextField) && !fields->has(kAttrRtFieldsKey))
            (void)fields->setName(kAttrRtTextField, kAttrRtFieldsKey);
        (void)fields->close();
    }
    m_horizontalMode = 0;
    m_verticalMode = 0;
    auto *copy = static_cast<KtDbMText *>(m_mtext->clone());
    if (copy)
        (void)cloneMTextField(m_mtext, copy);
    // The form itself comes back once the file is written.
    kept.mtext = m_mtext;
    m_mtext = nullptr;
    // A save that found state still put aside keeps the older one, which is the drawing's.
    const auto put = attrRtKeptForSave().emplace(this, kept);
    if (!put.second)
        delete kept.mtext;
    takeBackAfterSave();
    if (!copy)
        return Tavo::eOk;

    MTextEnumParams walk(m_tag, self, true);
    copy->explodeFragments(&KtDbAttributeImp::MTextEnum, &walk);
    if (m_loadedPositionValid)
        (void)setPosition(m_loadedPosition);

    // A last line of no text counts for nothing; it has no place in the file either.
    int lines = walk.m_lineEntities.length();
    KtDbEntity *emptyLast = nullptr;
    if (lines > 1) {
        KtDbAttributeImp *last = attrRtImp(walk.m_lineEntities.last());
        if (last && last->m_text.isEmpty()) {
            emptyLast = walk.m_lineEntities.last();
            --lines;
        }
    }
    if (KtDbXrecord *xrecord = createXrecord(self, kAttrRtMultiline)) {
        resbuf empty{};
        empty.restype = RB_NONE;
        (void)xrecord->setFromRbChain(empty, db);
        {
            KtDbXrecDxfFiler filer(xrecord, db);
            (void)filer.writeInt16(70, static_cast<short>(isDefinition() ? 4 : 2));
            (void)filer.writeInt16(70, 0);
            (void)filer.writeInt16(70, static_cast<short>(lines - 1));
            for (int i = 1; i < lines; ++i)
                (void)filer.writeObjectId(340, walk.m_lineEntities[i]->objectId());
            (void)filer.writeDouble(40, 1.0);
            (void)filer.writeString(2, walk.m_baseTag);
            (void)filer.writeString(1, kAttrRtEmbedded);
            (void)attrRtMTextImp(copy)->dxfOutMTextFields(&filer);
        }
        decomposeFields(KtDbEntity::cast(self), walk);
        (void)xrecord->close();
    }
    // The lines after the first are the file's alone: the save erases them once it is written.
    KtDbImpDatabase *saving = KtDbImpDatabase::of(db);
    for (int i = 1; i < walk.m_lineEntities.length(); ++i) {
        KtDbEntity *line = walk.m_lineEntities[i];
        if (saving)
            saving->noteMadeForTurnedSave(objectId(), line->objectId());
        if (line == emptyLast)
            (void)line->erase(true);
        (void)line->close();
    }
    const double height = copy->textHeight();
    delete copy;
    if (KtDbXrecord *xrecord = createXrecord(self, kAttrRtRoundTrip)) {
        resbuf *chain = ktutBuildList(102, kAttrRtHeightMarker, 140, height, RB_NONE);
        if (chain)
            (void)xrecord->setFromRbChain(*chain, db);
        (void)ktutRelRb(chain);
        (void)xrecord->close();
    }
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// The field of the form, split over the lines.

void KtDbAttributeImp::decomposeFields(KtDbEntity *entity, MTextEnumParams &params)
{
    KtDbDictionary *fields = attrRtOpenFields(entity, KtDb::kForWrite);
    if (!fields)
        return;
    KtDbObject *field = nullptr;
    if (fields->getAt(kAttrRtFieldsKey, field, KtDb::kForWrite) != Tavo::eOk)
        field = nullptr;
    (void)fields->close();
    if (!field)
        return;
    // The code as stored: its child placeholders are what the lines share out.
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    KtString code;
    if (hooks.storedCode) {
        wchar_t *stored = hooks.storedCode(field);
        code = stored ? stored : L"";
        void *buffer = stored;
        ktutDelBuffer(buffer);
    } else {
        code = KtDbFieldHooks::codeOf(field, kAttrRtCodeWithReferences);
    }
    const std::wstring text(code.kwszPtr() ? code.kwszPtr() : L"");
    const std::vector<int> breaks = attrRtLineBreaks(text);
    // Lines and paragraphs that do not agree leave every line without a field.
    if (params.m_lineEntities.length() == static_cast<int>(breaks.size()) + 1) {
        int start = 0;
        int child = 0;
        for (std::size_t i = 0; i < breaks.size(); ++i)
            addSubField(start, breaks[i], child, params.m_lineEntities[static_cast<int>(i)], code,
                        field);
        addSubField(start, static_cast<int>(text.size()), child, params.m_lineEntities.last(), code,
                    field);
    }
    (void)field->close();
}

void KtDbAttributeImp::addSubField(int &start, int end, int &childIndex, KtDbEntity *lineEntity,
                                   const KtString &code, KtDbObject *field)
{
    const std::wstring all(code.kwszPtr() ? code.kwszPtr() : L"");
    const int from = std::max(0, std::min(start, static_cast<int>(all.size())));
    const int to = std::max(from, std::min(end, static_cast<int>(all.size())));
    std::wstring line = all.substr(from, to - from);
    start = end + 2;
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    if (!lineEntity || !hooks.newField || !hooks.setFieldCode || !hooks.childAt
        || !hooks.childCount)
        return;
    // The references of the line count its children from 0.
    std::vector<KtDbObject *> children;
    int taken = 0;
    for (std::size_t at = all.find(L"%<", from); at != std::wstring::npos && at < std::size_t(to);
         at = all.find(L"%<", at + 2)) {
        if (childIndex >= hooks.childCount(field))
            break;
        if (taken != childIndex) {
            KtString was;
            KtString now;
            (void)was.format(L"%%<\\_FldIdx %d>%%", childIndex);
            (void)now.format(L"%%<\\_FldIdx %d>%%", taken);
            const std::size_t found = line.find(was.kwszPtr());
            if (found != std::wstring::npos)
                line.replace(found, std::wcslen(was.kwszPtr()), now.kwszPtr());
        }
        KtDbObject *source = nullptr;
        if (ktdbOpenKtDbObject(source, hooks.childAt(field, childIndex), KtDb::kForRead)
            == Tavo::eOk) {
            if (KtDbObject *copy = KtDbObject::cast(source->clone()))
                children.push_back(copy);
            (void)source->close();
        }
        ++childIndex;
        ++taken;
    }
    KtDbObject *sub = hooks.newField();
    if (!sub) {
        for (KtDbObject *copy : children)
            delete copy;
        return;
    }
    // A text field gives the text its value when set; the line keeps the text the walk gave it.
    KtDbAttributeImp *lineImp = attrRtImp(lineEntity);
    const KtString lineText = lineImp ? lineImp->m_text : KtString();
    KtDbObjectId subId;
    const Tavo::ErrorStatus set =
            lineEntity->setField(kAttrRtTextField, KtDbField::cast(sub), subId);
    if (lineImp)
        lineImp->m_text = lineText;
    if (set != Tavo::eOk) {
        for (KtDbObject *copy : children)
            delete copy;
        delete sub;
        return;
    }
    (void)hooks.setFieldCode(sub, line.c_str(), kAttrRtCodeWithChildren, children.data(),
                             static_cast<int>(children.size()));
    // The copies close before the field, which reads their values as it closes; a copy the
    // field did not take into the database is nobody's.
    for (KtDbObject *copy : children) {
        if (copy->objectId().isNull())
            delete copy;
        else
            (void)copy->close();
    }
    (void)sub->close();
}

void KtDbAttributeImp::setEvaluationOptionRecursive(KtDbObject *field, int option)
{
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    if (!field || !hooks.childCount || !hooks.childAt)
        return;
    if (hooks.setEvaluationOption)
        (void)hooks.setEvaluationOption(field, option);
    for (int i = 0, n = hooks.childCount(field); i < n; ++i) {
        KtDbObject *child = nullptr;
        if (ktdbOpenKtDbObject(child, hooks.childAt(field, i), KtDb::kForWrite) != Tavo::eOk)
            continue;
        setEvaluationOptionRecursive(child, option);
        (void)child->close();
    }
}

// ---------------------------------------------------------------------------------------------
// Load from an older version, and the drawing's own state back after a save.

Tavo::ErrorStatus KtDbAttributeImp::composeForLoad(KtDbObject *object, int fileType,
                                                   KtDb::KtDbDwgVersion version)
{
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    // Only the composing of the read that placed the attribute finds it so.
    if (db && db->isTakingBackSave())
        m_placedAsRead = 0;
    // The single-line pieces a file holds, joined again; the text places the attribute again
    // where its per-scale data brought other points.
    auto fromRecords = [&]() -> Tavo::ErrorStatus {
        const Tavo::ErrorStatus es = KtDbImpText::composeForLoad(object, fileType, version);
        if (es != Tavo::eOk)
            return es;
        if (resbuf *lock = xData(kAttrRtLockApp)) {
            const resbuf *third = lock->rbnext ? lock->rbnext->rbnext : nullptr;
            if (!third) {
                (void)ktutRelRb(lock);
                return Tavo::eInvalidResBuf;
            }
            if (third->restype == 1070 && third->resval.rint != 0)
                m_attFlags |= kLockPosition;
            (void)ktutRelRb(lock);
            resbuf *none = ktutBuildList(1001, kAttrRtLockApp, RB_NONE);
            if (none)
                (void)KtDbImpObject::setXData(none, false);
            (void)ktutRelRb(none);
        }
        if (!extensionDictionary().isNull() && !extensionDictionary().isErased()) {
            const Tavo::ErrorStatus processed = processObjExtDict(object);
            if (processed != Tavo::eOk)
                return processed;
            bool empty = false;
            if (KtDbDictionary *dict = attrRtOpenExtension(facade(), KtDb::kForRead)) {
                empty = dict->numEntries() == 0;
                (void)dict->close();
            }
            if (empty)
                (void)releaseExtensionDictionary();
        }
        return Tavo::eOk;
    };
    const Tavo::ErrorStatus es = fromRecords();
    m_placedAsRead = 0;

    // After a save the drawing takes back what it was before, not what a file would give,
    // whatever the records said.
    auto &keptForSave = attrRtKeptForSave();
    const auto kept = keptForSave.find(this);
    if (kept == keptForSave.end() || !db || !db->isTakingBackSave())
        return es;
    AttrRtKept before = kept->second;
    keptForSave.erase(kept);
    delete m_mtext;
    m_mtext = before.mtext;
    m_text = before.text;
    m_tag = before.tag;
    m_horizontalMode = static_cast<std::uint8_t>(before.horizontal);
    m_verticalMode = static_cast<std::uint8_t>(before.vertical);
    m_height = before.height;
    m_attFlags = before.flags;
    (void)setPosition(before.position);
    (void)setAlignmentPoint(before.alignment);
    m_loadedPosition = before.loadedPosition;
    m_loadedPositionValid = before.loadedValid;
    return es;
}

void KtDbAttributeImp::forgetKeptForSave()
{
    auto &keptForSave = attrRtKeptForSave();
    const auto kept = keptForSave.find(this);
    if (kept == keptForSave.end())
        return;
    delete kept->second.mtext;
    keptForSave.erase(kept);
}

Tavo::ErrorStatus KtDbAttributeImp::processObjExtDict(KtDbObject *owner)
{
    KtDbObject *opened = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(opened, extensionDictionary(), KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *dict = KtDbDictionary::cast(opened);
    if (!dict) {
        (void)opened->close();
        return Tavo::eNotThatKindOfClass;
    }
    KtDbDatabase *db = database();
    KtDbObjectId multilineId;
    if (dict->getAt(kAttrRtMultiline, multilineId) == Tavo::eOk && !multilineId.isNull()) {
        KtDbObject *record = nullptr;
        es = ktdbOpenKtDbObject(record, multilineId, KtDb::kForRead);
        KtDbXrecord *xrecord = es == Tavo::eOk ? KtDbXrecord::cast(record) : nullptr;
        if (!xrecord) {
            if (record)
                (void)record->close();
            (void)dict->close();
            return es != Tavo::eOk ? es : Tavo::eNotThatKindOfClass;
        }
        try {
            (void)updateMTextAttribute(nullptr);
            KtDbXrecDxfFiler filer(xrecord, db);
            (void)xrecord->close();
            std::vector<std::wstring> lines{
                    std::wstring(m_text.kwszPtr() ? m_text.kwszPtr() : L"")};
            resbuf rb{};
            bool ok = true;
            short further = 0;
            for (int i = 0; i < 3 && ok; ++i) {
                ok = filer.readResBuf(&rb) == Tavo::eOk;
                if (ok && i == 2)
                    further = rb.restype == 70 ? rb.resval.rint : 0;
            }
            // Lines 2 on are named before the true tag comes: they are joined once it is known.
            std::vector<KtDbObjectId> lineIds;
            if (ok && further != 0) {
                bool pushBack = false;
                while (filer.readResBuf(&rb) == Tavo::eOk) {
                    if (rb.restype != 340) {
                        pushBack = true;
                        break;
                    }
                    KtDbObjectId lineId;
                    if (ktdbGetObjectId(lineId, rb.resval.rlname) != Tavo::eOk)
                        lineId = KtDbObjectId();
                    lineIds.push_back(lineId);
                }
                if (pushBack)
                    (void)filer.pushBackItem();
            }
            ok = ok && filer.readResBuf(&rb) == Tavo::eOk && filer.readResBuf(&rb) == Tavo::eOk;
            if (ok && rb.restype == 2 && rb.resval.rstring)
                m_tag = KtString(rb.resval.rstring);
            for (std::size_t i = 0; i < lineIds.size(); ++i) {
                const wchar_t *lineText = nullptr;
                KtDbObject *line = nullptr;
                if (attrRtOpenLine(lineIds[i], facade(), m_tag, static_cast<int>(i) + 2, line,
                                   lineText)) {
                    m_text.append(KtDbMText::paragraphBreak());
                    m_text.append(lineText ? lineText : L"");
                    lines.emplace_back(lineText ? lineText : L"");
                    (void)line->erase(true);
                    (void)line->close();
                }
            }
            ok = ok && filer.readResBuf(&rb) == Tavo::eOk;
            if (ok && m_mtext) {
                if (auto *ownerEntity = KtDbEntity::cast(owner))
                    (void)m_mtext->setPropertiesFrom(ownerEntity, false);
                (void)attrRtMTextImp(m_mtext)->dxfInMTextFields(&filer);
            }
            if (m_mtext) {
                KtDbObject *heightEntry = nullptr;
                if (dict->getAt(kAttrRtRoundTrip, heightEntry, KtDb::kForWrite) == Tavo::eOk
                    && heightEntry) {
                    bool marked = false;
                    resbuf *chain = nullptr;
                    if (auto *roundTrip = KtDbXrecord::cast(heightEntry))
                        (void)roundTrip->rbChain(&chain, db);
                    for (const resbuf *item = chain; item && !marked; item = item->rbnext)
                        marked = item->restype == 102 && item->resval.rstring
                                 && std::wcscmp(item->resval.rstring, kAttrRtHeightMarker) == 0;
                    (void)ktutRelRb(chain);
                    if (marked)
                        (void)m_mtext->setTextHeight(m_height);
                    (void)heightEntry->erase(true);
                    (void)heightEntry->close();
                }
                m_height = m_mtext->textHeight();

                const KtString contents = attrRtContents(m_mtext);
                if (!m_text.isEmpty() && !contents.isEmpty()) {
                    MTextEnumParams walk(m_tag, owner, false);
                    m_mtext->explodeFragments(&KtDbAttributeImp::MTextEnum, &walk);
                    bool same = walk.m_lineStrings.length() == static_cast<int>(lines.size());
                    for (int i = 0; same && i < walk.m_lineStrings.length(); ++i)
                        same = attrRtTrimRight(walk.m_lineStrings[i].kwszPtr())
                               == attrRtTrimRight(lines[static_cast<std::size_t>(i)].c_str());
                    if (!same && convertToText(contents).compare(m_text) != 0)
                        (void)m_mtext->setContents(convertToMText(m_text).kwszPtr());
                } else if (!m_text.isEmpty()) {
                    (void)m_mtext->setContents(convertToMText(m_text).kwszPtr());
                }

                const int attachment = std::max(1, std::min(9, int(m_mtext->attachment())));
                m_horizontalMode = static_cast<std::uint8_t>((attachment - 1) % 3);
                m_verticalMode = static_cast<std::uint8_t>(3 - (attachment - 1) / 3);
                // The single-line point is written back as the file gave it, not as the read
                // placed it.
                m_loadedPosition = m_placedAsRead ? m_positionAsRead : position();
                m_loadedPositionValid = 1;
                if (m_horizontalMode != 0 || m_verticalMode != 0) {
                    const KtGePoint3d location = m_mtext->location();
                    const KtDbMText::AttachmentPoint kept = m_mtext->attachment();
                    (void)setAlignmentPoint(location);
                    (void)adjustAlignment(nullptr);
                    (void)m_mtext->setLocation(location);
                    (void)m_mtext->setAttachment(kept);
                }
                // The value follows the form, as when a form is set: the next rebuild from the
                // value (after an edit) then keeps the form's codes.
                m_text = attrRtContents(m_mtext);
            }
        } catch (...) {
            // A record that does not read leaves the attribute as far as it came; the record
            // goes all the same.
        }
        attrRtEraseEntry(dict, kAttrRtMultiline);
    }

    // The field of the form takes the place of the field of line 1.
    KtDbObjectId fieldsId;
    KtDbObject *fieldsObject = nullptr;
    if (dict->getAt(kAttrRtFieldDictionary, fieldsId) == Tavo::eOk
        && ktdbOpenKtDbObject(fieldsObject, fieldsId, KtDb::kForWrite) == Tavo::eOk) {
        auto *fields = KtDbDictionary::cast(fieldsObject);
        if (fields && fields->has(kAttrRtFieldsKey) && fields->has(kAttrRtTextField)) {
            // The option of line 1's field passes to the form's field; 63 when it cannot be read.
            int option = 63;
            const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
            KtDbObject *lineField = nullptr;
            if (hooks.evaluationOption
                && fields->getAt(kAttrRtTextField, lineField, KtDb::kForRead) == Tavo::eOk
                && lineField) {
                option = hooks.evaluationOption(lineField);
                (void)lineField->close();
            }
            attrRtEraseEntry(fields, kAttrRtTextField);
            KtDbObject *field = nullptr;
            if (fields->getAt(kAttrRtFieldsKey, field, KtDb::kForWrite) == Tavo::eOk && field) {
                setEvaluationOptionRecursive(field, option);
                (void)field->close();
            }
            (void)fields->setName(kAttrRtFieldsKey, kAttrRtTextField);
            if (m_mtext)
                (void)attrRtMTextImp(m_mtext)->CopyFieldFrom(this);
        } else if (fields && fields->has(kAttrRtFieldsKey)) {
            // Saved without a field of line 1: the form's field is the field again.
            (void)fields->setName(kAttrRtFieldsKey, kAttrRtTextField);
        }
        (void)fieldsObject->close();
    }
    (void)dict->close();
    return Tavo::eOk;
}
