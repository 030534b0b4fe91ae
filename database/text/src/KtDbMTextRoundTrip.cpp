// MText in older file versions: what a version cannot hold (columns, background, defined
// height, line spacing, strike-through and newer paragraph codes) goes into round-trip records
// before the save and comes back after the load. The drawing itself is given back exactly as
// it was once a save is done.

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntityImp.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbFieldList.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtMTextCodePage.h"
#include "KtMTextIterator.h"
#include "KtTextIterator.h"
#include "PvCharMapper.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <set>
#include <string>

namespace {

const double kRoundTripTiny = 1e-10;
const wchar_t *const kRoundTrip2013 = L"ACAD_MTEXT_2013_RT";
const wchar_t *const kRoundTrip2008 = L"ACAD_MTEXT_2008_RT";
const wchar_t *const kRoundTripR15 = L"ACAD_MTEXT_RT";
const wchar_t *const kRoundTripStrike = L"ACAD_MTEXT_STRIKE_RT";
const wchar_t *const kColumnInfoBegin = L"ACAD_MTEXT_COLUMN_INFO_BEGIN";
const wchar_t *const kColumnInfoEnd = L"ACAD_MTEXT_COLUMN_INFO_END";
const wchar_t *const kColumnsBegin = L"ACAD_MTEXT_COLUMNS_BEGIN";
const wchar_t *const kColumnsEnd = L"ACAD_MTEXT_COLUMNS_END";
const wchar_t *const kSpacingBegin = L"MTEXTBEGIN";
const wchar_t *const kSpacingEnd = L"MTEXTEND";
const wchar_t *const kBackgroundBegin = L"ACAD_MTEXT_BBRT";
const wchar_t *const kBackgroundEnd = L"ACAD_MTEXT_BERT";
const wchar_t *const kHeightBegin = L"ACAD_MTEXT_DEFINED_HEIGHT_BEGIN";
const wchar_t *const kHeightEnd = L"ACAD_MTEXT_DEFINED_HEIGHT_END";
const int kRoundTripPiece = 250;
// The versions whose saves write "ACAD_MTEXT_2008_RT" and "ACAD_MTEXT_RT" lie below 2007.
const int kRoundTripLowContentsBelow = 26;

double roundTripUnicodeSum(const KtString &text)
{
    const wchar_t *wide = text.kwszPtr();
    return wide ? PvCharMapper::getCheckSumUnicode(wide, static_cast<int>(std::wcslen(wide))) : 0.0;
}

// The sum of the text in 8-bit form, where each character below 256 is one byte. The narrow
// pointer of a string depends on the code page the process is set to at the time, which a
// save and a later load need not share.
double roundTripAnsiSum(const KtString &text)
{
    const wchar_t *wide = text.kwszPtr();
    if (!wide)
        return 0.0;
    std::string bytes;
    for (const wchar_t *c = wide; *c; ++c) {
        const auto code = static_cast<std::uint32_t>(*c);
        if (code < 0x100u) {
            bytes.push_back(static_cast<char>(code));
            continue;
        }
        // No 8-bit form holds a wider character; it still weighs the same both ways.
        char spelled[16];
        const int n = std::snprintf(spelled, sizeof spelled, "\\U+%04X", code);
        if (n > 0)
            bytes.append(spelled, static_cast<std::size_t>(std::min<int>(n, sizeof spelled - 1)));
    }
    return PvCharMapper::getCheckSumAnsi(bytes.c_str(), static_cast<int>(bytes.size()));
}

bool roundTripSame(double a, double b)
{
    return std::fabs(a - b) <= kRoundTripTiny;
}

bool roundTripIsMarker(const resbuf *rb, const wchar_t *marker)
{
    return rb && rb->restype == 1000 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, marker) == 0;
}

// The last item of chain (null for an empty chain).
resbuf *roundTripTail(resbuf *chain)
{
    while (chain && chain->rbnext)
        chain = chain->rbnext;
    return chain;
}

// Appends items to the chain, started as the "ACAD" application's when empty.
void roundTripAppend(resbuf *&chain, resbuf *items)
{
    if (!items)
        return;
    if (!chain)
        chain = ktutBuildList(1001, L"ACAD", RB_NONE);
    if (resbuf *tail = roundTripTail(chain))
        tail->rbnext = items;
    else
        chain = items;
}

resbuf *roundTripCode(short code)
{
    return ktutBuildList(1070, code, RB_NONE);
}

// A 1070 code item followed by value.
void roundTripPair(resbuf *&chain, short code, resbuf *value)
{
    resbuf *pair = roundTripCode(code);
    if (pair)
        pair->rbnext = value;
    roundTripAppend(chain, pair);
}

// The contents without strike-through codes; an escaped backslash before "K" stays as it is.
std::wstring roundTripStripStrike(const std::wstring &contents)
{
    std::wstring out;
    out.reserve(contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        if (contents[i] == L'\\' && i + 1 < contents.size()) {
            const wchar_t next = contents[i + 1];
            if (next == L'\\') {
                out.append(L"\\\\");
                ++i;
                continue;
            }
            if (next == L'K' || next == L'k') {
                ++i;
                continue;
            }
        }
        out.push_back(contents[i]);
    }
    return out;
}

// The extension dictionary of object, open for write; null when it has none.
KtDbDictionary *roundTripDictionary(KtDbObject *object)
{
    const KtDbObjectId id = object->extensionDictionary();
    KtDbObject *opened = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(opened, id, KtDb::kForWrite) != Tavo::eOk)
        return nullptr;
    if (KtDbDictionary *dictionary = KtDbDictionary::cast(opened))
        return dictionary;
    (void)opened->close();
    return nullptr;
}

// The xrecord key of dictionary, open for write; null when there is none of that class.
KtDbXrecord *roundTripRecord(KtDbDictionary *dictionary, const wchar_t *key)
{
    KtDbObject *entry = nullptr;
    if (!dictionary || dictionary->getAt(key, entry, KtDb::kForWrite) != Tavo::eOk || !entry)
        return nullptr;
    if (KtDbXrecord *record = KtDbXrecord::cast(entry))
        return record;
    (void)entry->close();
    return nullptr;
}

// The contents in 8-bit form for the drawing's code page, read back as a string.
KtString roundTripAnsi(const KtString &text, KtDbDatabase *db)
{
    return convertToAnsiWithCodePage(text, KtMTextIterator::drawingCodePage(db));
}

// The offset along the direction that saving moved the location of a column text by.
double roundTripColumnShift(const KtDbMTextImp &imp)
{
    const int n = imp.m_columnCount;
    const double w = imp.m_columnWidth;
    const double total = (n - 1) * imp.m_columnGutter + n * w;
    const int a = imp.m_attachment;
    if (a == 2 || a == 5 || a == 8)
        return w / 2.0 - total / 2.0;
    if (a == 3 || a == 6 || a == 9)
        return w - total;
    return 0.0;
}

KtGeVector3d roundTripUnitDirection(const KtDbMTextImp &imp)
{
    KtGeVector3d direction = imp.m_direction;
    if (direction.length() <= kRoundTripTiny)
        return KtGeVector3d::kXAxis;
    return direction.normal();
}

// True when saving text could have written the contents the text has now: the text itself,
// without its strike-through codes, or lowered (with or without them), in wide or 8-bit form.
bool roundTripAgrees(const KtDbMTextImp &imp, const KtString &text, KtDbDatabase *db)
{
    const KtString stripped(roundTripStripStrike(text.kwszPtr() ? text.kwszPtr() : L"").c_str());
    const KtString current = imp.m_contents;
    const KtString unstruck(
            roundTripStripStrike(current.kwszPtr() ? current.kwszPtr() : L"").c_str());
    auto matches = [&](const KtString &candidate) {
        for (const KtString &form : {current, unstruck}) {
            const KtString formAnsi = roundTripAnsi(form, db);
            // A DWG file gives back the 8-bit form itself, which converting again would change.
            const KtString candidateAnsi = roundTripAnsi(candidate, db);
            if (candidate.compare(form) == 0 || candidateAnsi.compare(form) == 0
                || candidateAnsi.compare(formAnsi) == 0
                || convertMTextToDwgCodePage(candidate, db, imp.textStyleId()).compare(formAnsi)
                           == 0)
                return true;
        }
        return false;
    };
    if (matches(text) || matches(stripped))
        return true;
    for (const KtString &source : {text, stripped}) {
        KtMTextRendererData data = imp;
        data.m_contents = source;
        if (matches(imp.getLowVersionString(db, data, false)))
            return true;
    }
    return false;
}

// ---- Fields of a text split into columns ----------------------------------------------------

const wchar_t *const kRoundTripFieldKey = L"TEXT";
const wchar_t *const kRoundTripFieldDictionary = L"ACAD_FIELD";
const wchar_t *const kRoundTripFieldList = L"ACAD_FIELDLIST";
const wchar_t *const kRoundTripChildMarker = L"%<\\_FldIdx ";
// A text field whose code is plain text and whose children are kept as they are.
const int kRoundTripFieldCodeFlags = KtDbField::kFieldPlainText | KtDbField::kFieldKeepChildren;

KtDbFieldImp *roundTripFieldImp(KtDbField *field)
{
    return static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(field));
}

std::wstring roundTripChildPlaceholder(int index)
{
    KtString text;
    text.format(L"%%<\\_FldIdx %d>%%", index);
    return text.kwszPtr();
}

// The layout that splits the columns reads a placeholder as text of its own: each stands there
// as one character of the private use area, which no code sequence holds.
const std::uint32_t kRoundTripChildToken = 0xE000u;
const int kRoundTripChildTokens = 0x1000;

// text with the number of every child placeholder passed through renumber, in one pass so
// that a new number never meets the renumbering again; a negative answer keeps the number.
// With tokens, each placeholder becomes its token instead.
template <typename Renumber>
std::wstring roundTripRenumber(const std::wstring &text, Renumber renumber, bool tokens = false)
{
    const std::wstring marker = kRoundTripChildMarker;
    std::wstring out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(marker, from);
        if (at == std::wstring::npos) {
            out.append(text, from, std::wstring::npos);
            return out;
        }
        const std::size_t digits = at + marker.size();
        std::size_t end = digits;
        int index = 0;
        while (end < text.size() && end - digits < 9 && text[end] >= L'0' && text[end] <= L'9')
            index = index * 10 + (text[end++] - L'0');
        if (end == digits || end + 1 >= text.size() || text[end] != L'>' || text[end + 1] != L'%') {
            out.append(text, from, digits - from);
            from = digits;
            continue;
        }
        const int mapped = renumber(index);
        out.append(text, from, at - from);
        if (tokens && index < kRoundTripChildTokens)
            out.push_back(static_cast<wchar_t>(kRoundTripChildToken + index));
        else
            out += roundTripChildPlaceholder(mapped < 0 ? index : mapped);
        from = end + 2;
    }
}

std::wstring roundTripToTokens(const std::wstring &code)
{
    return roundTripRenumber(
            code, [](int index) { return index; }, true);
}

// Whether text holds a character that reads as a token.
bool roundTripHoldsTokens(const std::wstring &text)
{
    return std::any_of(text.begin(), text.end(), [](wchar_t c) {
        const auto code = static_cast<std::uint32_t>(c);
        return code >= kRoundTripChildToken && code < kRoundTripChildToken + kRoundTripChildTokens;
    });
}

std::wstring roundTripFromTokens(const std::wstring &text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        if (c >= kRoundTripChildToken && c < kRoundTripChildToken + kRoundTripChildTokens) {
            out += roundTripChildPlaceholder(static_cast<int>(c - kRoundTripChildToken));
            continue;
        }
        // The lines may spell a character beyond 8 bits as a "\U+" code.
        unsigned int spelled = 0;
        if (c == L'\\' && i + 6 < text.size() + 1 && text.compare(i, 3, L"\\U+") == 0
            && std::swscanf(text.c_str() + i + 3, L"%4x", &spelled) == 1
            && spelled >= kRoundTripChildToken
            && spelled < kRoundTripChildToken + kRoundTripChildTokens) {
            out += roundTripChildPlaceholder(static_cast<int>(spelled - kRoundTripChildToken));
            i += 6;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// The field of imp's text under "TEXT", open in mode; null when it has none.
KtDbField *roundTripTextField(const KtDbImpObject &imp, KtDb::OpenMode mode, KtDbObjectId &id)
{
    id.setNull();
    if (imp.KtDbImpObject::getField(kRoundTripFieldKey, id) != Tavo::eOk || id.isNull())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, mode, KtDbField::desc()) != Tavo::eOk || !object)
        return nullptr;
    return static_cast<KtDbField *>(object);
}

// Whether the code of field is text with child placeholders, rather than the code of one
// evaluated value.
bool roundTripIsPlainTextField(KtDbField *field)
{
    return field && roundTripFieldImp(field)->m_evaluatorId.compare(kTextFieldEvaluatorId) == 0;
}

KtString roundTripFieldValue(const KtDbField *field)
{
    wchar_t *value = field->getFieldCode(KtDbField::kFieldValueText);
    KtString text(value ? value : L"");
    void *buffer = value;
    ktutDelBuffer(buffer);
    return text;
}

// Adds id to the database's field list, or takes it out.
void roundTripFieldListed(KtDbDatabase *db, KtDbObjectId id, bool listed)
{
    KtDbDictionary *named = nullptr;
    if (!db || id.isNull() || db->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = named->getAt(kRoundTripFieldList, object, KtDb::kForWrite);
    (void)named->close();
    if (es != Tavo::eOk || !object)
        return;
    if (KtDbFieldList *list = KtDbFieldList::cast(object)) {
        if (listed)
            list->addField(id);
        else
            (void)list->removeField(id);
    }
    (void)object->close();
}

// Gives to the field to the children of from whose placeholders occur in text, in the order of
// their numbers, and answers text with the placeholders numbered as to holds them.
std::wstring roundTripTakeChildren(KtDbField *from, KtDbField *to, const std::wstring &text)
{
    std::set<int> present;
    (void)roundTripRenumber(text, [&present](int index) {
        present.insert(index);
        return -1;
    });
    const KtDbFieldImp *fromImp = roundTripFieldImp(from);
    std::map<int, int> numbers;
    for (const int index : present) {
        if (index >= fromImp->childCount())
            continue;
        KtDbObject *child = nullptr;
        if (ktdbOpenKtDbObject(child, fromImp->childFields()[index], KtDb::kForWrite,
                               KtDbField::desc())
                    != Tavo::eOk
            || !child)
            continue;
        KtDbObjectId childId;
        if (to->setField(L"", static_cast<KtDbField *>(child), childId) == Tavo::eOk) {
            const int next = static_cast<int>(numbers.size());
            numbers[index] = next;
        }
        (void)child->close();
    }
    return roundTripRenumber(text, [&numbers](int index) {
        const auto found = numbers.find(index);
        return found == numbers.end() ? -1 : found->second;
    });
}

// A new text field of text under "TEXT" holding the children of from that code names; the
// text's contents become the field's value. Null when the field cannot be placed.
KtDbField *roundTripColumnField(KtDbMText *text, KtDbMTextImp *imp, KtDbField *from,
                                const KtString &code, KtArray<KtDbObjectId> &made)
{
    auto *field = new KtDbField;
    KtDbObjectId fieldId;
    if (text->setField(kRoundTripFieldKey, field, fieldId) != Tavo::eOk) {
        if (field->objectId().isNull())
            delete field;
        else
            (void)field->close();
        return nullptr;
    }
    const std::wstring numbered =
            roundTripTakeChildren(from, field, code.kwszPtr() ? code.kwszPtr() : L"");
    (void)field->setFieldCode(numbered.c_str(), kRoundTripFieldCodeFlags);
    imp->m_contents = roundTripFieldValue(field);
    made.append(fieldId);
    return field;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Records.

void KtDbMTextImp::addRoundTripXRecord(KtDbObject *object, const wchar_t *key, const KtString &text,
                                       double checksum)
{
    KtDbXrecord *record = object ? createXrecord(object, key) : nullptr;
    if (!record)
        return;
    resbuf *chain = ktutBuildList(40, checksum, RB_NONE);
    resbuf *tail = chain;
    const wchar_t *wide = text.kwszPtr() ? text.kwszPtr() : L"";
    auto addPiece = [&tail](const KtString &piece) {
        resbuf *item = ktutBuildList(1, piece.kwszPtr() ? piece.kwszPtr() : L"", RB_NONE);
        if (tail && item) {
            tail->rbnext = item;
            tail = item;
        }
    };
    if (std::wcslen(wide) < static_cast<std::size_t>(kRoundTripPiece)) {
        addPiece(text);
    } else {
        KtTextIterator iterator(wide, -1, false,
                                KtMTextIterator::drawingCodePage(object->database()), nullptr,
                                nullptr);
        KtString piece;
        while (iterator.breakSafely(kRoundTripPiece, piece) != 0) {
            addPiece(piece);
            piece.setEmpty();
        }
    }
    if (chain)
        (void)record->setFromRbChain(*chain, object->database());
    (void)record->close();
    (void)ktutRelRb(chain);
}

Tavo::ErrorStatus KtDbMTextImp::saveColumnsInfoRoundTripXData(KtDbMTextImp *imp, resbuf *&chain)
{
    roundTripAppend(chain, ktutBuildList(1000, kColumnInfoBegin, RB_NONE));
    roundTripPair(chain, 75, ktutBuildList(1070, static_cast<short>(imp->m_columnType), RB_NONE));
    roundTripPair(
            chain, 79,
            ktutBuildList(1070, static_cast<short>(imp->m_columnAutoHeight ? 1 : 0), RB_NONE));
    roundTripPair(chain, 76, ktutBuildList(1070, static_cast<short>(imp->m_columnCount), RB_NONE));
    roundTripPair(
            chain, 78,
            ktutBuildList(1070, static_cast<short>(imp->m_columnFlowReversed ? 1 : 0), RB_NONE));
    roundTripPair(chain, 48, ktutBuildList(1040, imp->m_columnWidth, RB_NONE));
    roundTripPair(chain, 49, ktutBuildList(1040, imp->m_columnGutter, RB_NONE));
    if (imp->m_columnType != KtDbMText::kNoColumns && !imp->m_columnAutoHeight
        && !imp->m_columnHeights.isEmpty()) {
        const int n = imp->m_columnHeights.length();
        roundTripPair(chain, 50, ktutBuildList(1070, static_cast<short>(n), RB_NONE));
        for (int i = 0; i < n; ++i)
            roundTripAppend(chain, ktutBuildList(1040, imp->m_columnHeights[i], RB_NONE));
    }
    resbuf *end = ktutBuildList(1000, kColumnInfoEnd, RB_NONE);
    if (!end)
        return Tavo::eOutOfMemory;
    roundTripAppend(chain, end);
    return Tavo::eOk;
}

bool KtDbMTextImp::processRoundTripText(KtDbMTextImp *imp, resbuf *&chain,
                                        KtDb::KtDbDwgVersion version, bool &restored)
{
    restored = false;
    if (!chain)
        return false;
    const int v = static_cast<int>(version);
    KtString text;
    double stored = 0.0;
    KtDbDatabase *db = imp->database();
    for (; chain; chain = chain->rbnext) {
        const resbuf *rb = chain;
        if (rb->restype == 1 && rb->resval.rstring) {
            text.append(rb->resval.rstring);
        } else if (rb->restype == 40) {
            stored = rb->resval.rreal;
        } else if (rb->restype == 360) {
            // Only a field that this text's own extension dictionary holds becomes its field:
            // a handle to anything else is not the file's to hand over.
            KtDbObjectId id;
            (void)ktdbGetObjectId(id, rb->resval.rlname);
            KtDbObject *object = nullptr;
            if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
                continue;
            KtDbField *field = KtDbField::cast(object);
            KtDbObject *owner = nullptr;
            bool ours = false;
            if (field && field->isTextField()
                && ktdbOpenKtDbObject(owner, field->ownerId(), KtDb::kForRead) == Tavo::eOk) {
                ours = owner->ownerId() == imp->getXDictionaryId()
                       || owner->objectId() == imp->getXDictionaryId();
                (void)owner->close();
            }
            (void)object->close();
            if (!ours)
                imp->m_refusedAtLoad.append(id);
            if (ours) {
                KtDbObjectId fieldId;
                KtDbObject *again = nullptr;
                if (ktdbOpenKtDbObject(again, id, KtDb::kForWrite) == Tavo::eOk) {
                    if (KtDbField *f = KtDbField::cast(again))
                        if (f->ownerId() != imp->getFieldDictionary())
                            (void)imp->setField(L"TEXT", f, fieldId);
                    (void)again->close();
                }
            }
        }
        if (!chain->rbnext)
            break;
    }
    chain = nullptr;
    if (text.isEmpty())
        return true;
    if (v < 27) {
        const KtString current = roundTripAnsi(imp->m_contents, db);
        const double loaded = imp->m_contentsChecksum != 0.0 ? imp->m_contentsChecksum
                                                             : roundTripAnsiSum(current);
        // A DXF file keeps no 8-bit form of the text: the one that saving wrote is made again,
        // also without the strike-through codes that a later record of the save restores.
        const KtString unstruck(
                roundTripStripStrike(imp->m_contents.kwszPtr() ? imp->m_contents.kwszPtr() : L"")
                        .c_str());
        bool matched = roundTripSame(stored, loaded)
                       || roundTripSame(stored, roundTripUnicodeSum(imp->m_contents));
        for (const KtString &form : {imp->m_contents, unstruck})
            matched = matched || roundTripSame(stored, roundTripAnsiSum(roundTripAnsi(form, db)))
                      || roundTripSame(stored, roundTripAnsiSum(convertMTextToDwgCodePage(
                                                       form, db, imp->m_textStyleId)));
        if (!matched)
            return true;
        if (!roundTripAgrees(*imp, text, db))
            return true;
        imp->m_lowVersionContents = imp->m_contents;
        imp->m_contents = text;
        (void)correctTextCoding(imp->m_contents, db, imp->m_textStyleId);
        restored = true;
        return true;
    }
    // A checksum alone lets different texts pass ("ab" and "ca" weigh alike): the text in the
    // file must also be what saving makes of the record's text.
    if (roundTripSame(stored, roundTripUnicodeSum(imp->m_contents))
        && roundTripAgrees(*imp, text, db)) {
        imp->m_contents = text;
        restored = true;
    }
    return true;
}

void KtDbMTextImp::processBackgroundRoundTripXData(KtDbMTextImp *imp, resbuf *&cursor, bool apply)
{
    if (cursor)
        cursor = cursor->rbnext;
    KtString colorName;
    KtString bookName;
    for (; cursor && !roundTripIsMarker(cursor, kBackgroundEnd); cursor = cursor->rbnext) {
        if (!apply || cursor->restype != 1070 || !cursor->rbnext)
            continue;
        const int code = cursor->resval.rint;
        cursor = cursor->rbnext;
        const resbuf *value = cursor;
        switch (code) {
        case 46:
            if (value->restype == 1040)
                imp->m_backgroundScaleFactor = value->resval.rreal;
            break;
        case 64:
            if (value->restype == 1071)
                (void)imp->m_backgroundColor.setColor(
                        static_cast<std::uint32_t>(value->resval.rlong));
            break;
        case 65:
            if (value->restype == 1000 && value->resval.rstring)
                colorName = value->resval.rstring;
            break;
        case 66:
            if (value->restype == 1000 && value->resval.rstring)
                bookName = value->resval.rstring;
            break;
        case 91:
            if (value->restype == 1071)
                imp->m_backgroundFlags = static_cast<std::uint8_t>(value->resval.rlong & 0xFF);
            break;
        case 442:
            if (value->restype == 1071)
                imp->m_backgroundTransparency.serializeIn(
                        static_cast<unsigned int>(value->resval.rlong));
            break;
        default:
            break;
        }
    }
    if (apply)
        (void)imp->m_backgroundColor.setNames(colorName.kwszPtr(), bookName.kwszPtr());
    if (cursor)
        cursor = cursor->rbnext;
}

void KtDbMTextImp::processColumnsInfoRoundTripXData(KtDbMTextImp *imp, resbuf *&cursor, bool apply)
{
    if (cursor)
        cursor = cursor->rbnext;
    for (; cursor && !roundTripIsMarker(cursor, kColumnInfoEnd); cursor = cursor->rbnext) {
        if (!apply || cursor->restype != 1070 || !cursor->rbnext)
            continue;
        const int code = cursor->resval.rint;
        cursor = cursor->rbnext;
        const resbuf *value = cursor;
        const bool real = value->restype == 1040;
        const int number = value->restype == 1070   ? value->resval.rint
                           : value->restype == 1071 ? static_cast<int>(value->resval.rlong)
                                                    : 0;
        switch (code) {
        case 48:
            if (real)
                imp->m_columnWidth = value->resval.rreal;
            break;
        case 49:
            if (real)
                imp->m_columnGutter = value->resval.rreal;
            break;
        case 50:
            // The count is the file's: only as many heights as follow are taken.
            for (int i = 0; i < number && cursor->rbnext && cursor->rbnext->restype == 1040; ++i) {
                cursor = cursor->rbnext;
                imp->m_columnHeights.append(cursor->resval.rreal);
            }
            break;
        case 75:
            if (number >= KtDbMText::kNoColumns && number <= KtDbMText::kDynamicColumns)
                imp->m_columnType = number;
            break;
        case 76:
            if (number >= 0)
                imp->m_columnCount = number;
            break;
        case 78:
            imp->m_columnFlowReversed = number == 1;
            break;
        case 79:
            imp->m_columnAutoHeight = number == 1;
            break;
        default:
            break;
        }
    }
    if (cursor)
        cursor = cursor->rbnext;
}

// ---------------------------------------------------------------------------------------------
// Saving.

Tavo::ErrorStatus KtDbMTextImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                 KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                 bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId.setNull();
    const int v = static_cast<int>(version);
    KtDbMText *text = KtDbMText::cast(facade());
    if (!text)
        return Tavo::eOk;

    // An R12 file holds a reference to a block of the text's pieces: its writer makes both
    // for the file alone, so that the drawing keeps its text.
    if (v < 17)
        return Tavo::eOk;

    const Tavo::ErrorStatus es =
            KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    if (objectId().isNull())
        return Tavo::eNotInDatabase;
    if (isErased())
        return Tavo::eOk;
    // A second decompose before the drawing was given back keeps the first snapshot.
    if (!m_saveSnapshot.taken) {
        m_saveSnapshot = SaveSnapshot();
        m_saveSnapshot.contents = m_contents;
        m_saveSnapshot.lowVersionContents = m_lowVersionContents;
        m_saveSnapshot.location = m_location;
        m_saveSnapshot.contentsChecksum = m_contentsChecksum;
        m_saveSnapshot.extentsHeight = m_extentsHeight;
        m_saveSnapshot.acadXData.reset(text->xData(L"ACAD"),
                                       [](resbuf *rb) { (void)ktutRelRb(rb); });
        m_saveSnapshot.hadExtensionDictionary = !text->extensionDictionary().isNull();
    }
    m_saveSnapshot.taken = true;
    takeBackAfterSave();

    KtDbDatabase *db = database();
    KtString entry = m_contents;
    resbuf *chain = nullptr;
    auto started = [&]() {
        if (!chain) {
            chain = text->xData(L"ACAD");
            if (!chain)
                chain = ktutBuildList(1001, L"ACAD", RB_NONE);
        }
    };

    // A file of the newest version holds everything but the columns.
    if (v >= 31) {
        if (m_columnType != KtDbMText::kNoColumns) {
            started();
            (void)saveColumnsInfoRoundTripXData(this, chain);
        }
        if (chain)
            (void)text->setXData(chain);
        (void)ktutRelRb(chain);
        return Tavo::eOk;
    }

    if (m_columnType != KtDbMText::kNoColumns) {
        KtMTextRendererData data = *this;
        // A text with a field is split on its code, so that each column knows the children
        // its text shows.
        KtDbObjectId oldFieldId;
        KtDbField *oldField = roundTripTextField(*this, KtDb::kForWrite, oldFieldId);
        bool whole = false;
        // The code of a single value is no text to lay out: its value, the contents, is.
        if (oldField && roundTripIsPlainTextField(oldField)) {
            const KtString &stored = roundTripFieldImp(oldField)->m_fieldCode;
            const std::wstring code = stored.kwszPtr() ? stored.kwszPtr() : L"";
            if (roundTripHoldsTokens(code)) {
                // Such a text could not tell its own characters from the placeholders: it
                // stays whole, with its field, and only the column settings reach the file.
                (void)oldField->close();
                oldField = nullptr;
                whole = true;
            } else {
                data.m_contents = KtString(roundTripToTokens(code).c_str());
                data.m_fieldMarkers = 0;
            }
        }
        (void)decomposeMText(db, data, 31);
        if (oldField && roundTripIsPlainTextField(oldField))
            for (KtString &column : m_columnContents)
                column = KtString(
                        roundTripFromTokens(column.kwszPtr() ? column.kwszPtr() : L"").c_str());
        m_extentsHeight = data.m_extentsHeight;
        started();
        (void)saveColumnsInfoRoundTripXData(this, chain);
        if (oldField && (m_columnCount <= 1 || m_columnContents.empty())) {
            (void)oldField->close();
            oldField = nullptr;
        }
        if (oldField) {
            // The field leaves the text; it stays open and hands its children to the fields of
            // the columns. The extension dictionary stays: the first column's field goes there.
            KtDbObjectId fieldDictionary;
            KtDbDictionary *extension = roundTripDictionary(text);
            if (extension) {
                (void)extension->getAt(kRoundTripFieldDictionary, fieldDictionary);
                (void)extension->close();
            }
            if (KtDbImpObject::removeField(oldFieldId) == Tavo::eOk
                && m_saveSnapshot.movedField.isNull()) {
                m_saveSnapshot.movedField = oldFieldId;
                m_saveSnapshot.movedFieldDictionary = fieldDictionary;
            }
        }
        if (!whole && m_columnCount > 1 && !m_columnContents.empty()) {
            const KtGeVector3d d = roundTripUnitDirection(*this);
            m_location += d * roundTripColumnShift(*this);
            KtGePoint3d at = m_location;
            // A save walks the blocks open for write: the owner is then the one it holds.
            KtDbObject *owner = nullptr;
            KtDbBlockTableRecord *record = nullptr;
            const Tavo::ErrorStatus ownerOpen =
                    ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForWrite);
            if (ownerOpen == Tavo::eOk) {
                record = KtDbBlockTableRecord::cast(owner);
            } else if (ownerOpen == Tavo::eWasOpenForWrite) {
                KtDbStub *stub = ownerId();
                record = stub ? KtDbBlockTableRecord::cast(stub->object()) : nullptr;
                owner = nullptr;
            }
            auto column = m_columnContents.begin();
            const KtString firstColumn = *column;
            for (++column; column != m_columnContents.end() && record; ++column) {
                at += d * (m_columnWidth + m_columnGutter);
                auto *extra = new KtDbMText();
                (void)extra->copyFrom(text);
                auto *extraImp =
                        static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(extra));
                extraImp->m_columnType = KtDbMText::kNoColumns;
                extraImp->m_location = at;
                extraImp->m_contents = *column;
                extraImp->m_saveSnapshot = SaveSnapshot();
                KtDbObjectId extraId;
                if (record->appendKtDbEntity(extraId, extra) != Tavo::eOk) {
                    delete extra;
                    continue;
                }
                if (oldField)
                    if (KtDbField *columnField =
                                roundTripColumnField(extra, extraImp, oldField, *column,
                                                     m_saveSnapshot.fieldsMadeForSave))
                        (void)columnField->close();
                (void)extra->close();
                m_extraColumnTexts.append(extraId);
                m_saveSnapshot.madeForSave.append(extraId);
            }
            if (owner)
                (void)owner->close();
            m_contents = firstColumn;
            if (oldField) {
                if (KtDbField *field = roundTripColumnField(text, this, oldField, firstColumn,
                                                            m_saveSnapshot.fieldsMadeForSave))
                    (void)field->close();
                // Each child has one owner in the file: the field that left the text lets go
                // of them until the save is done.
                KtDbFieldImp *oldImp = roundTripFieldImp(oldField);
                if (m_saveSnapshot.movedField == oldFieldId)
                    m_saveSnapshot.movedChildren = oldImp->childFields();
                oldImp->childFields().removeAll();
                (void)oldField->close();
            }
            // The steps below start again from the text as it enters them: once split, that is
            // the first column, or the file would hold the other columns twice.
            if (!m_extraColumnTexts.isEmpty())
                entry = m_contents;
            if (!m_extraColumnTexts.isEmpty()) {
                roundTripAppend(chain, ktutBuildList(1000, kColumnsBegin, RB_NONE));
                roundTripPair(chain, 47,
                              ktutBuildList(1070,
                                            static_cast<short>(m_extraColumnTexts.length() + 1),
                                            RB_NONE));
                for (int i = 0; i < m_extraColumnTexts.length(); ++i) {
                    resbuf *handle = ktutNewRb(1005);
                    if (handle
                        && ktdbSetObjectIdToResbuf(m_extraColumnTexts[i], handle) != Tavo::eOk) {
                        (void)ktutRelRb(handle);
                        continue;
                    }
                    roundTripAppend(chain, handle);
                }
                roundTripAppend(chain, ktutBuildList(1000, kColumnsEnd, RB_NONE));
                m_extraColumnTexts.removeAll();
            }
        }
    }

    if (v < 22
        && (std::fabs(m_lineSpacingFactor - 1.0) > kRoundTripTiny || m_lineSpacingStyle != 1)) {
        started();
        roundTripAppend(chain, ktutBuildList(1000, kSpacingBegin, RB_NONE));
        if (m_lineSpacingStyle != 1)
            roundTripPair(chain, 73, ktutBuildList(1070, m_lineSpacingStyle, RB_NONE));
        if (std::fabs(m_lineSpacingFactor - 1.0) > kRoundTripTiny)
            roundTripPair(chain, 44, ktutBuildList(1040, m_lineSpacingFactor, RB_NONE));
        roundTripAppend(chain, ktutBuildList(1000, kSpacingEnd, RB_NONE));
    }

    bool changed = false;
    if (v < 30 && m_contents.find(L"\\K") >= 0) {
        const std::wstring stripped = roundTripStripStrike(m_contents.kwszPtr());
        if (stripped != m_contents.kwszPtr()) {
            const KtString copy(stripped.c_str());
            addRoundTripXRecord(text, kRoundTrip2013, m_contents, roundTripUnicodeSum(copy));
            m_saveSnapshot.recordKeys.push_back(kRoundTrip2013);
            m_contents = copy;
            changed = true;
        }
    }

    if (v < 26 && (changed || m_contents.find(L"\\px") >= 0)) {
        KtMTextRendererData data = *this;
        m_lowVersionContents = getLowVersionString(db, data, false);
        changed = false;
        if (m_lowVersionContents.compare(m_contents) != 0) {
            const KtString ansi = roundTripAnsi(m_lowVersionContents, db);
            addRoundTripXRecord(text, kRoundTrip2008, m_contents, roundTripAnsiSum(ansi));
            m_saveSnapshot.recordKeys.push_back(kRoundTrip2008);
            m_contents = ansi;
            changed = true;
        }
    }

    if (v < 24) {
        if (m_backgroundFlags & kBackgroundFill) {
            started();
            roundTripAppend(chain, ktutBuildList(1000, kBackgroundBegin, RB_NONE));
            roundTripPair(
                    chain, 91,
                    ktutBuildList(1071, static_cast<std::int32_t>(m_backgroundFlags), RB_NONE));
            roundTripPair(chain, 46, ktutBuildList(1040, m_backgroundScaleFactor, RB_NONE));
            roundTripPair(chain, 64,
                          ktutBuildList(1071, static_cast<std::int32_t>(m_backgroundColor.color()),
                                        RB_NONE));
            const wchar_t *name = m_backgroundColor.colorName();
            const wchar_t *book = m_backgroundColor.bookName();
            roundTripPair(chain, 65, ktutBuildList(1000, name ? name : L"", RB_NONE));
            roundTripPair(chain, 66, ktutBuildList(1000, book ? book : L"", RB_NONE));
            roundTripPair(chain, 442,
                          ktutBuildList(1071,
                                        static_cast<std::int32_t>(
                                                m_backgroundTransparency.serializeOut()),
                                        RB_NONE));
            roundTripAppend(chain, ktutBuildList(1000, kBackgroundEnd, RB_NONE));
        }
        // The entry contents without strike-through codes, which no file below 2013 holds:
        // the records then restore one step each.
        m_contents =
                KtString(roundTripStripStrike(entry.kwszPtr() ? entry.kwszPtr() : L"").c_str());
        if (changed || m_contents.find(L"\\p") >= 0 || m_contents.find(L'\t') >= 0) {
            KtMTextRendererData data = *this;
            const KtString lowered = getLowVersionString(db, data, false);
            if (lowered.compare(m_contents) != 0) {
                // The record carries the lowered contents as they stand now, so that it
                // restores what this save lowered.
                m_lowVersionContents = lowered;
                const KtString converted = convertMTextToDwgCodePage(lowered, db, m_textStyleId);
                addRoundTripXRecord(text, kRoundTripR15, m_lowVersionContents,
                                    roundTripAnsiSum(converted));
                m_saveSnapshot.recordKeys.push_back(kRoundTripR15);
                m_contents = converted;
            }
        }
    }

    if (std::fabs(m_height) > kRoundTripTiny) {
        started();
        roundTripAppend(chain, ktutBuildList(1000, kHeightBegin, RB_NONE));
        roundTripPair(chain, 46, ktutBuildList(1040, m_height, RB_NONE));
        roundTripAppend(chain, ktutBuildList(1000, kHeightEnd, RB_NONE));
    }

    if (chain) {
        (void)text->setXData(chain);
        (void)ktutRelRb(chain);
    }
    dropFragments();
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// Loading, and giving the drawing back after a save.

namespace {

// Puts the text back as it was before the save that rewrote it, and takes away what the save
// made for the file alone.
// The fields made for the columns give their children back to the field that the split took
// away, which returns to its own dictionary under "TEXT".
void roundTripGiveBackField(KtDbMTextImp &imp, KtDbMText *text)
{
    KtDbMTextImp::SaveSnapshot &kept = imp.m_saveSnapshot;
    KtDbDatabase *db = imp.database();
    for (int i = 0; i < kept.fieldsMadeForSave.length(); ++i) {
        const KtDbObjectId id = kept.fieldsMadeForSave[i];
        KtDbObject *made = nullptr;
        if (ktdbOpenKtDbObject(made, id, KtDb::kForWrite, KtDbField::desc()) == Tavo::eOk && made) {
            // The children are not the made field's to take along when it goes.
            roundTripFieldImp(static_cast<KtDbField *>(made))->childFields().removeAll();
            (void)made->erase();
            (void)made->close();
        }
        roundTripFieldListed(db, id, false);
    }
    if (kept.movedField.isNull())
        return;
    KtDbObject *moved = nullptr;
    if (ktdbOpenKtDbObject(moved, kept.movedField, KtDb::kForWrite, KtDbField::desc()) != Tavo::eOk
        || !moved)
        return;
    if (KtDbDictionary *extension = roundTripDictionary(text)) {
        KtDbObjectId current;
        if (extension->getAt(kRoundTripFieldDictionary, current) == Tavo::eOk
            && current != kept.movedFieldDictionary) {
            (void)extension->remove(kRoundTripFieldDictionary);
            KtDbObject *made = nullptr;
            if (ktdbOpenKtDbObject(made, current, KtDb::kForWrite) == Tavo::eOk) {
                (void)made->erase();
                (void)made->close();
            }
        }
        KtDbObject *fields = nullptr;
        if (!kept.movedFieldDictionary.isNull()
            && ktdbOpenKtDbObject(fields, kept.movedFieldDictionary, KtDb::kForWrite)
                       == Tavo::eOk) {
            KtDbObjectId id;
            if (!extension->has(kRoundTripFieldDictionary))
                (void)extension->setAt(kRoundTripFieldDictionary, fields, id);
            if (KtDbDictionary *dictionary = KtDbDictionary::cast(fields))
                (void)dictionary->setAt(kRoundTripFieldKey, moved, id);
            (void)fields->close();
        }
        (void)extension->close();
    }
    KtDbFieldImp *movedImp = roundTripFieldImp(static_cast<KtDbField *>(moved));
    movedImp->childFields() = kept.movedChildren;
    for (int i = 0; i < movedImp->childCount(); ++i) {
        KtDbObject *child = nullptr;
        if (ktdbOpenKtDbObject(child, movedImp->childFields()[i], KtDb::kForWrite) == Tavo::eOk) {
            child->setOwnerId(kept.movedField);
            (void)child->close();
        }
    }
    (void)moved->close();
    roundTripFieldListed(db, kept.movedField, true);
}

void roundTripGiveBack(KtDbMTextImp &imp, KtDbMText *text)
{
    KtDbMTextImp::SaveSnapshot &kept = imp.m_saveSnapshot;
    roundTripGiveBackField(imp, text);
    for (int i = 0; i < kept.madeForSave.length(); ++i) {
        KtDbObject *made = nullptr;
        if (ktdbOpenKtDbObject(made, kept.madeForSave[i], KtDb::kForWrite) == Tavo::eOk) {
            (void)made->erase();
            (void)made->close();
        }
    }
    if (KtDbDictionary *dictionary = roundTripDictionary(text)) {
        for (const KtString &key : kept.recordKeys) {
            KtDbObjectId id;
            if (dictionary->remove(key.kwszPtr(), id) == Tavo::eOk) {
                KtDbObject *record = nullptr;
                if (ktdbOpenKtDbObject(record, id, KtDb::kForWrite) == Tavo::eOk) {
                    (void)record->erase();
                    (void)record->close();
                }
            }
        }
        (void)dictionary->close();
    }
    if (!kept.hadExtensionDictionary)
        (void)text->releaseExtensionDictionary();
    imp.m_contents = kept.contents;
    imp.m_lowVersionContents = kept.lowVersionContents;
    imp.m_location = kept.location;
    imp.m_contentsChecksum = kept.contentsChecksum;
    imp.m_extentsHeight = kept.extentsHeight;
    if (kept.acadXData) {
        (void)text->setXData(kept.acadXData.get());
    } else if (resbuf *none = ktutBuildList(1001, L"ACAD", RB_NONE)) {
        (void)text->setXData(none);
        (void)ktutRelRb(none);
    }
    imp.m_extraColumnTexts.removeAll();
    kept = KtDbMTextImp::SaveSnapshot();
    imp.dropFragments();
}

} // namespace

Tavo::ErrorStatus KtDbMTextImp::composeForLoad(KtDbObject *object, int fileType,
                                               KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = KtDbEntityImp::composeForLoad(object, fileType, version);
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    KtDbMText *text = KtDbMText::cast(object ? object : facade());
    if (!text)
        return Tavo::eOk;
    KtDbDatabase *db = database();
    KtDbImpDatabase *dbImp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    if (dbImp && dbImp->isTakingBackSave()) {
        if (m_saveSnapshot.taken)
            roundTripGiveBack(*this, text);
        return Tavo::eOk;
    }
    const int v = static_cast<int>(version);

    if (fileType == 0 && v < 27) {
        m_contentsChecksum = roundTripAnsiSum(m_contents);
        (void)correctTextCoding(m_contents, db, m_textStyleId);
    }

    // No save of the newest version writes a record: its load, which may run while the file is
    // still being read, leaves the extension dictionary alone.
    if (KtDbDictionary *dictionary = v < 31 ? roundTripDictionary(text) : nullptr) {
        // No save of 2007 or later writes the records of the older contents: one that a file of
        // such a version holds was carried over from an older file by a program that did not
        // take it, and unless it gives the text back it stays the file's, as it is where the
        // newest version is read.
        const bool carried = v >= kRoundTripLowContentsBelow;
        auto process = [&](const wchar_t *key, bool removeKey) {
            KtDbXrecord *record = roundTripRecord(dictionary, key);
            if (!record)
                return;
            resbuf *data = nullptr;
            (void)record->rbChain(&data, db);
            resbuf *cursor = data;
            bool restored = false;
            const bool any = processRoundTripText(this, cursor, version, restored);
            (void)ktutRelRb(data);
            const bool lowContents = std::wcscmp(key, kRoundTrip2013) != 0;
            if (any && (restored || !carried || !lowContents)) {
                (void)record->erase();
                if (removeKey)
                    (void)dictionary->remove(key);
            }
            (void)record->close();
        };
        // The records are taken back in the reverse order of the save that wrote them: the
        // lowered contents first, the strike-through codes last.
        if (v < 26) {
            process(kRoundTripR15, true);
            process(kRoundTrip2008, false);
        }
        KtDbObjectId strikeOrNew;
        if (dictionary->getAt(kRoundTrip2013, strikeOrNew) == Tavo::eOk) {
            process(kRoundTrip2013, false);
            if (KtDbXrecord *strike = roundTripRecord(dictionary, kRoundTripStrike)) {
                resbuf *data = nullptr;
                (void)strike->rbChain(&data, db);
                for (const resbuf *rb = data; rb; rb = rb->rbnext) {
                    if (rb->restype != 340)
                        continue;
                    // Only an entity of this text's own block goes; the file may name any.
                    KtDbObjectId id;
                    (void)ktdbGetObjectId(id, rb->resval.rlname);
                    KtDbObject *named = nullptr;
                    if (id == objectId())
                        m_refusedAtLoad.append(id);
                    if (id.isNull() || id == objectId()
                        || ktdbOpenKtDbObject(named, id, KtDb::kForWrite) != Tavo::eOk)
                        continue;
                    if (KtDbEntity::cast(named) && named->ownerId() == ownerId())
                        (void)named->erase();
                    else
                        m_refusedAtLoad.append(id);
                    (void)named->close();
                }
                (void)ktutRelRb(data);
                (void)strike->erase();
                (void)strike->close();
            }
        } else if (v >= 26) {
            process(kRoundTripR15, true);
            process(kRoundTrip2008, false);
        }
        (void)dictionary->close();
        (void)text->releaseExtensionDictionary();
    }

    m_contentsChecksum = 0.0;

    // The "ACAD" extended data: every block of this text is taken out of it.
    resbuf *xdata = text->xData(L"ACAD");
    bool changed = false;
    bool spacingSeen = false;
    bool backgroundSeen = false;
    m_extraColumnTexts.removeAll();
    resbuf *kept = nullptr;
    resbuf *keptTail = nullptr;
    auto keep = [&](resbuf *from, resbuf *to) {
        // Copies the items from up to (not including) to.
        for (resbuf *rb = from; rb && rb != to; rb = rb->rbnext) {
            resbuf *copy = nullptr;
            if (ktutRbDupItem(rb, copy) == RS_ERROR || !copy)
                continue;
            if (keptTail)
                keptTail->rbnext = copy;
            else
                kept = copy;
            keptTail = copy;
        }
    };
    auto skipTo = [](resbuf *rb, const wchar_t *end) {
        while (rb && !roundTripIsMarker(rb, end))
            rb = rb->rbnext;
        return rb ? rb->rbnext : nullptr;
    };
    for (resbuf *rb = xdata; rb;) {
        if (roundTripIsMarker(rb, kSpacingBegin)) {
            changed = true;
            if (spacingSeen) {
                rb = skipTo(rb, kSpacingEnd);
                continue;
            }
            spacingSeen = true;
            const double factor = m_lineSpacingFactor;
            const std::int16_t style = m_lineSpacingStyle;
            for (rb = rb->rbnext; rb && !roundTripIsMarker(rb, kSpacingEnd); rb = rb->rbnext) {
                if (rb->restype != 1070 || !rb->rbnext)
                    continue;
                const int code = rb->resval.rint;
                rb = rb->rbnext;
                if (code == 44 && rb->restype == 1040)
                    m_lineSpacingFactor = rb->resval.rreal;
                else if (code == 73 && rb->restype == 1070 && rb->resval.rint >= 1
                         && rb->resval.rint <= 2)
                    m_lineSpacingStyle = rb->resval.rint;
            }
            if (fileType != 0 || v >= 22) {
                m_lineSpacingFactor = factor;
                m_lineSpacingStyle = style;
            }
            rb = rb ? rb->rbnext : nullptr;
        } else if (roundTripIsMarker(rb, kBackgroundBegin)) {
            changed = true;
            processBackgroundRoundTripXData(this, rb, !backgroundSeen && v < 24);
            backgroundSeen = true;
        } else if (roundTripIsMarker(rb, kColumnInfoBegin)) {
            changed = true;
            m_columnHeights.removeAll();
            processColumnsInfoRoundTripXData(this, rb, true);
        } else if (roundTripIsMarker(rb, kColumnsBegin)) {
            changed = true;
            for (rb = rb->rbnext; rb && !roundTripIsMarker(rb, kColumnsEnd); rb = rb->rbnext) {
                if (rb->restype == 1070) {
                    if (!rb->rbnext)
                        break;
                    rb = rb->rbnext;
                    continue;
                }
                KtDbObjectId id;
                if (rb->restype == 1005 && ktdbGetObjectIdFromResbuf(id, rb, db) == Tavo::eOk
                    && !id.isNull())
                    m_extraColumnTexts.append(id);
            }
            rb = rb ? rb->rbnext : nullptr;
        } else if (roundTripIsMarker(rb, kHeightBegin)) {
            changed = true;
            for (rb = rb->rbnext; rb && !roundTripIsMarker(rb, kHeightEnd); rb = rb->rbnext) {
                if (v < 26 && rb->restype == 1070 && rb->resval.rint == 46 && rb->rbnext
                    && rb->rbnext->restype == 1040) {
                    rb = rb->rbnext;
                    m_height = rb->resval.rreal;
                }
            }
            rb = rb ? rb->rbnext : nullptr;
        } else {
            keep(rb, rb->rbnext);
            rb = rb->rbnext;
        }
    }

    if (m_columnType != KtDbMText::kNoColumns) {
        const bool dropDynamic =
                m_columnType == KtDbMText::kDynamicColumns && v < 24 && m_extraColumnTexts.isEmpty()
                && !m_columnAutoHeight
                && (m_columnHeights.isEmpty() || m_columnHeights[0] < m_textHeight / 2.0);
        if (dropDynamic) {
            m_columnType = KtDbMText::kNoColumns;
        } else if (!m_extraColumnTexts.isEmpty()) {
            m_columnContents.clear();
            // The code of the text's field is built up with the columns: each column's
            // children join the field, numbered after those it has.
            KtDbObjectId fieldId;
            KtDbField *field = roundTripTextField(*this, KtDb::kForWrite, fieldId);
            if (field && !roundTripIsPlainTextField(field)) {
                // A field of one value takes no columns into its code.
                (void)field->close();
                field = nullptr;
            }
            std::wstring code;
            int taken = 0;
            if (field) {
                const KtString &stored = roundTripFieldImp(field)->m_fieldCode;
                code = stored.kwszPtr() ? stored.kwszPtr() : L"";
                taken = field->childCount();
                m_columnContents.push_back(KtString(code.c_str()));
            } else {
                m_columnContents.push_back(m_contents);
            }
            KtString merged = m_contents;
            for (int i = 0; i < m_extraColumnTexts.length(); ++i) {
                const KtDbObjectId id = m_extraColumnTexts[i];
                KtDbObject *opened = nullptr;
                if (id == objectId()) {
                    m_refusedAtLoad.append(id);
                    continue;
                }
                if (ktdbOpenKtDbObject(opened, id, KtDb::kForWrite) != Tavo::eOk)
                    continue;
                KtDbMText *column = KtDbMText::cast(opened);
                // Only a text of this text's own block is merged and erased: the file may name
                // any object.
                if (!column || column->isErased() || opened->ownerId() != ownerId()) {
                    if (!column || !column->isErased())
                        m_refusedAtLoad.append(id);
                    (void)opened->close();
                    continue;
                }
                auto *columnImp =
                        static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(column));
                (void)columnImp->composeForLoad(column, fileType, version);
                const KtString contents = columnImp->m_contents;
                KtDbObjectId columnFieldId;
                KtDbField *columnField =
                        field ? roundTripTextField(*columnImp, KtDb::kForWrite, columnFieldId)
                              : nullptr;
                if (columnField && !roundTripIsPlainTextField(columnField)) {
                    (void)columnField->close();
                    columnField = nullptr;
                }
                if (columnField) {
                    const KtString &stored = roundTripFieldImp(columnField)->m_fieldCode;
                    const int count = columnField->childCount();
                    const std::wstring numbered = roundTripRenumber(
                            stored.kwszPtr() ? stored.kwszPtr() : L"", [taken, count](int index) {
                                return index < count ? taken + index : -1;
                            });
                    for (int n = 0; n < count; ++n) {
                        // Always the first: taking a child out moves the others up.
                        const KtDbObjectId childId =
                                roundTripFieldImp(columnField)->childFields()[0];
                        if (columnField->removeField(childId) != Tavo::eOk) {
                            roundTripFieldImp(columnField)->childFields().removeAt(0);
                            continue;
                        }
                        KtDbObject *child = nullptr;
                        if (ktdbOpenKtDbObject(child, childId, KtDb::kForWrite, KtDbField::desc())
                                    != Tavo::eOk
                            || !child)
                            continue;
                        KtDbObjectId movedId;
                        (void)field->setField(L"", static_cast<KtDbField *>(child), movedId);
                        (void)child->close();
                    }
                    taken += count;
                    code += numbered;
                    m_columnContents.push_back(KtString(numbered.c_str()));
                    (void)columnField->close();
                } else {
                    // A column without a field adds its text as it is to the field's code.
                    if (field)
                        code += contents.kwszPtr() ? contents.kwszPtr() : L"";
                    m_columnContents.push_back(contents);
                }
                merged.append(contents);
                (void)column->erase();
                (void)column->close();
            }
            if (field) {
                (void)field->setFieldCode(code.c_str(), kRoundTripFieldCodeFlags);
                (void)field->close();
            }
            m_contents = merged;
            m_extraColumnTexts.removeAll();
            const KtGeVector3d d = roundTripUnitDirection(*this);
            m_location -= d * roundTripColumnShift(*this);
        }
    }

    m_contentsChecksum = roundTripUnicodeSum(m_contents);

    if (changed) {
        if (!kept)
            kept = ktutBuildList(1001, L"ACAD", RB_NONE);
        (void)text->setXData(kept);
    }
    (void)ktutRelRb(kept);
    (void)ktutRelRb(xdata);

    // Dynamic columns measure from the column width: a text anchored in its centre or right
    // column moves by what the wider reference width added on that side.
    if (m_columnType == KtDbMText::kDynamicColumns
        && std::fabs(m_width - m_columnWidth) > kRoundTripTiny) {
        const int a = m_attachment;
        const bool centre = a == 2 || a == 5 || a == 8;
        const bool right = a == 3 || a == 6 || a == 9;
        if (centre || right) {
            const double d = centre ? (m_width - m_columnWidth) / 2.0 : m_width - m_columnWidth;
            m_width = m_columnWidth;
            m_location -= m_direction * d;
        }
    }
    (void)correctUnicodeWithCIF(m_contents);
    dropFragments();
    return Tavo::eOk;
}
