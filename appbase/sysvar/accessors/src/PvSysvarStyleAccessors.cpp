// Accessors of the current colour, linetype, layer, lineweight, styles and plot styles of new objects.
#include "PvSysvarStyleAccessors.h"

#include "KtCmColor.h"
#include "KtDbAppSystemVariables.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbHeaderVar.h"
#include "KtDbLayerTable.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMlineStyle.h"
#include "KtDbObjectPointer.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbTableStyle.h"
#include "PvSysvarAccess.h"
#include "PvSysvarHostServices.h"
#include "PvSysvarLink.h"
#include "PvSysvarStatics.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoMemory.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <iterator>

#include "TgStringFunctions.h"

namespace {

// The characters of a getter's text buffer, its terminator included.
constexpr std::size_t kStyleTextBufferSize = 2049;

// Copies text with its terminator into a buffer of size characters; false, copying nothing,
// when it does not fit.
bool styleCopy(wchar_t *buffer, std::size_t size, const wchar_t *text)
{
    // A null on either side is a refusal, so callers can pass a value or a name they have not
    // checked.
    if (!buffer || !text)
        return false;
    const std::size_t length = std::wcslen(text);
    // The terminator needs a place too: a buffer of 2049 characters takes a text of 2048, and one
    // of 2049 is refused whole instead of being cut.
    if (length >= size)
        return false;
    std::wmemcpy(buffer, text, length + 1);
    return true;
}

// Treats value as a text buffer of kStyleTextBufferSize characters. Nothing here can check that
// size, so a caller that passes a smaller buffer would be overrun by a long name.
bool styleCopyOut(void *value, const wchar_t *text)
{
    return styleCopy(static_cast<wchar_t *>(value), kStyleTextBufferSize, text);
}

// Copies a text from the database's heap into the getter's buffer and frees it.
bool styleCopyHeapName(void *value, wchar_t *name)
{
    // The copy comes before the free, and the free does not depend on its result: a null value or
    // a name that is too long still releases the heap text. After the call, name must not be used
    // again.
    const bool copied = name && styleCopyOut(value, name);
    void *buffer = name;
    if (buffer)
        ktutDelBuffer(buffer);
    return copied;
}

// Reads a decimal number as "%d" does (blanks before it and a sign allowed) and moves text past
// it. A number too large for an int counts as out of range: it becomes -1, which every caller
// refuses.
bool styleReadNumber(const wchar_t *&text, long &number)
{
    wchar_t *end = nullptr;
    // wcstol sets errno on overflow but does not clear it on success, so a stale ERANGE from an
    // earlier call would turn a good number into -1.
    errno = 0;
    number = std::wcstol(text, &end, 10);
    // No digits were read: text stays where it was, though number has already been overwritten
    // with 0.
    if (end == text)
        return false;
    // The explicit bounds matter where long has 64 bits: 3000000000 is then read without ERANGE
    // and would otherwise pass as a valid long. The lower bound is written as a subtraction
    // because 2147483648 does not fit a 32-bit long.
    if (errno == ERANGE || number < -2147483647L - 1 || number > 2147483647L)
        number = -1;
    text = end;
    return true;
}

// The "r,g,b" after a "rgb:" or "RGB:" prefix: true when three numbers are there (whatever
// follows them).
bool styleReadRgb(const wchar_t *text, long rgb[3])
{
    // The prefix must be wholly lower or wholly upper case. A text such as "Rgb:1,2,3" fails here,
    // and ktSetCECOLOR then tries it as a colour name or index, where it fails as well.
    if (std::wcsncmp(text, L"rgb:", 4) != 0 && std::wcsncmp(text, L"RGB:", 4) != 0)
        return false;
    text += 4;
    for (int i = 0; i < 3; ++i) {
        // The comma must follow the previous number directly, while blanks after it are skipped by
        // the number reader: "rgb:10, 20,30" is read, "rgb:10 ,20,30" is not. The increment also
        // moves text to the start of the next number.
        if (i > 0 && *text++ != L',')
            return false;
        if (!styleReadNumber(text, rgb[i]))
            return false;
    }
    return true;
}

// Colour names by entry: the local list, the global list and the colour index of the entry.
struct StyleColorName
{
    const wchar_t *local;
    const wchar_t *global;
    unsigned short index;
};

// Both spellings lead to the same index, so a name is understood whichever language the caller
// uses. BYBLOCK and BYLAYER are the same in both lists.
const StyleColorName kStyleColorNames[] = {
        {L"BYBLOCK", L"BYBLOCK", 0}, {L"红", L"RED", 1},   {L"黄", L"YELLOW", 2},
        {L"绿", L"GREEN", 3},        {L"青", L"CYAN", 4},  {L"蓝", L"BLUE", 5},
        {L"洋红", L"MAGENTA", 6},    {L"白", L"WHITE", 7}, {L"BYLAYER", L"BYLAYER", 256},
};

// The largest colour index: 256 is by layer.
constexpr long kStyleMaxColorIndex = 256;

// The colour index a text names: a colour name of either list or a bare number 0 to 256.
bool styleColorIndex(const wchar_t *text, unsigned short &index)
{
    // Names are tried before numbers, ignoring case. index is written on success alone, so a
    // refused text leaves the caller's value as it was.
    for (const StyleColorName &name : kStyleColorNames) {
        if (Tg_stricmp(text, name.local) == 0 || Tg_stricmp(text, name.global) == 0) {
            index = name.index;
            return true;
        }
    }
    long number = 0;
    const wchar_t *rest = text;
    // The number must end the text: "7" and " 7" give index 7, while "7 " and "7a" are refused. An
    // empty text fails because no digit is read.
    if (!styleReadNumber(rest, number) || *rest != L'\0')
        return false;
    // This also catches the -1 that stands for a number beyond int. Without the check, the cast
    // below would wrap: 65537 would become index 1.
    if (number < 0 || number > kStyleMaxColorIndex)
        return false;
    index = static_cast<unsigned short>(number);
    return true;
}

// Looks key up in the dictionary of dictId: false when the dictionary does not open or lacks
// the key.
bool styleDictionaryEntry(const KtDbObjectId &dictId, const wchar_t *key, KtDbObjectId &id)
{
    // The pointer object holds the dictionary open for this lookup and lets go of it on return; id
    // remains usable afterwards because it is not tied to the open object.
    KtDbObjectPointer<KtDbDictionary> dict(dictId, KtDb::kForRead);
    if (dict.openStatus() != Tavo::eOk)
        return false;
    return dict->getAt(key, id) == Tavo::eOk;
}

// The name of a style whose class gives a heap copy of it.
template <class Style> bool styleGetStyleName(const KtDbObjectId &styleId, void *value)
{
    // Style must offer getName(wchar_t *&) that hands over a heap text. Styles that return a
    // pointer to their own text, as the multiline style does, cannot use this template.
    KtDbObjectPointer<Style> style(styleId, KtDb::kForRead);
    if (style.openStatus() != Tavo::eOk)
        return false;
    wchar_t *name = nullptr;
    // A failing getName may still have set name, so it goes through the helper with a null buffer:
    // that copies nothing and just frees. A null name is skipped there.
    if (style->getName(name) != Tavo::eOk) {
        (void)styleCopyHeapName(nullptr, name);
        return false;
    }
    return styleCopyHeapName(value, name);
}

// The getter of the two default plot styles.
bool styleGetDefaultPlotStyle(void *value, const wchar_t *stored)
{
    // The two callers differ in nothing but the stored text they pass.
    if (!value)
        return false;
    // The buffer is emptied before the database is looked up, so a caller that ignores a false
    // result reads an empty text instead of old contents.
    static_cast<wchar_t *>(value)[0] = L'\0';
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return false;
    // While plotStyleMode is true the stored name is hidden behind BYCOLOR but not changed, so it
    // shows again once the mode is off.
    return styleCopyOut(value, db->plotStyleMode() ? L"BYCOLOR" : stored);
}

// The setter of the two default plot styles: the name must be an entry of the plot-style-name
// dictionary and fit the store.
bool styleSetDefaultPlotStyle(void *value, wchar_t *store, std::size_t size)
{
    // Refused while plotStyleMode is true, which matches the getter: it would report BYCOLOR and
    // not the new name.
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    const auto *name = static_cast<const wchar_t *>(value);
    if (!db || !name || db->plotStyleMode())
        return false;
    KtDbDictionaryWithDefault *dict = nullptr;
    if (db->getPlotStyleNameDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return false;
    // The dictionary is a raw pointer that this function must close itself, so the answer is kept
    // in a flag and no return stands between the open and the close.
    const bool known = dict->has(name);
    (void)dict->close();
    // styleCopy writes nothing when the name is too long for size, so a refusal leaves the earlier
    // default in place.
    return known && styleCopy(store, size, name);
}

} // namespace

// Reads the name of a symbol table record, whatever its table. The caller states the size of its
// buffer here, unlike the getters, which rely on a fixed one.
bool ktGetSymbolTableRecordName(const KtDbObjectId &id, wchar_t *name, std::size_t size)
{
    if (!name || size == 0)
        return false;
    KtDbObjectPointer<KtDbSymbolTableRecord> record(id, KtDb::kForRead);
    if (record.openStatus() != Tavo::eOk)
        return false;
    // own points to text that was not allocated for the caller: it is not freed, and it is copied
    // while the record is still open.
    const wchar_t *own = nullptr;
    if (record->getName(own) != Tavo::eOk)
        return false;
    return styleCopy(name, size, own);
}

// Writes the colour in a form that ktSetCECOLOR reads back: "RGB:r,g,b", BYLAYER, BYBLOCK or a
// bare index. Index 1 comes out as "1", not as RED.
bool ktGetCECOLOR(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    const KtCmColor color = db->cecolor();
    // Room enough for the longest true colour, "RGB:255,255,255", which takes 15 characters and
    // the terminator.
    wchar_t text[32];
    // A true colour first: its index is the nearest palette entry, which may be 0 for black.
    if (color.colorMethod() == KtCmEntityColor::kByColor) {
        std::swprintf(text, std::size(text), L"RGB:%d,%d,%d", color.red(), color.green(),
                      color.blue());
        return styleCopyOut(value, text);
    }
    const unsigned short index = color.colorIndex();
    // 256 and 0 get their names; other indexes are written as numbers below.
    if (index == 256)
        return styleCopyOut(value, L"BYLAYER");
    if (index == 0)
        return styleCopyOut(value, L"BYBLOCK");
    std::swprintf(text, std::size(text), L"%d", index);
    return styleCopyOut(value, text);
}

// Accepts a true colour or a colour name or index, and touches the database only after the whole
// text has been checked.
bool ktSetCECOLOR(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    const auto *text = static_cast<const wchar_t *>(value);
    if (!db || !text)
        return false;
    KtCmColor color;
    long rgb[3] = {};
    // Once three numbers are read, the text counts as a true colour: a part out of range ends in a
    // refusal and is not tried as a name. "rgb:256,0,0" therefore fails, where the casts below
    // would have turned 256 into 0.
    if (styleReadRgb(text, rgb)) {
        for (long part : rgb) {
            // A negative part counts as too large.
            if (part < 0 || part > 255)
                return false;
        }
        if (color.setRGB(static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                         static_cast<unsigned char>(rgb[2]))
            != Tavo::eOk)
            return false;
        return db->setCecolor(color) == Tavo::eOk;
    }
    unsigned short index = 0;
    if (!styleColorIndex(text, index) || color.setColorIndex(index) != Tavo::eOk)
        return false;
    return db->setCecolor(color) == Tavo::eOk;
}

// By block and by layer are recognised by id and not by the record's name, so their spelling
// depends on g_bXlate alone: capitals when it is set, mixed case otherwise.
bool ktGetCELTYPE(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    const KtDbObjectId id = db->celtype();
    // Without the symbol services the two special linetypes are not singled out, and the name
    // stored in the record is given.
    if (const KtDbSymbolUtilities::Services *symbols = KtDbSymbolUtilities::servicesPtr106()) {
        if (id == symbols->linetypeByBlockId(db))
            return styleCopyOut(value, g_bXlate ? L"BYBLOCK" : L"ByBlock");
        if (id == symbols->linetypeByLayerId(db))
            return styleCopyOut(value, g_bXlate ? L"BYLAYER" : L"ByLayer");
    }
    KtDbObjectPointer<KtDbLinetypeTableRecord> linetype(id, KtDb::kForRead);
    const wchar_t *name = nullptr;
    if (linetype.openStatus() != Tavo::eOk || linetype->getName(name) != Tavo::eOk) {
        // A linetype that cannot be read is reported as an empty name with success, unlike the
        // layer getter, which returns false in that case.
        static_cast<wchar_t *>(value)[0] = L'\0';
        return true;
    }
    return styleCopyOut(value, name);
}

bool ktSetCELTYPE(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    const auto *name = static_cast<const wchar_t *>(value);
    if (!db || !name)
        return false;
    KtDbObjectId id;
    {
        // The table is open for the lookup within this block alone, so it is released before the
        // database is changed.
        KtDbObjectPointer<KtDbLinetypeTable> table(db->linetypeTableId(), KtDb::kForRead);
        if (table.openStatus() != Tavo::eOk || table->getAt(name, id, false) != Tavo::eOk)
            return false;
    }
    return db->setCeltype(id) == Tavo::eOk;
}

bool ktGetCELWEIGHT(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    *static_cast<short *>(value) = static_cast<short>(db->celweight());
    return true;
}

bool ktSetCELWEIGHT(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    // The drawing's header keeps any number; new objects must get a lineweight they can keep.
    const short weight = *static_cast<const short *>(value);
    // The check comes before the cast to the enumeration, so setCelweight does not receive a
    // number outside the valid lineweights. Unlike ktSetLWDEFAULT, negative codes are not refused
    // separately here.
    if (!KtDbDatabase::isValidLineWeight(weight))
        return false;
    return db->setCelweight(static_cast<KtDb::LineWeight>(weight)) == Tavo::eOk;
}

bool ktGetCLAYER(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    return ktGetSymbolTableRecordName(db->clayer(), static_cast<wchar_t *>(value),
                                      kStyleTextBufferSize);
}

// The layer is set through the header object, but its table is reached through db. A header that
// is not null is taken as proof that db is not null either, since db has no test of its own.
bool ktSetCLAYER(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    KtDbHeaderVar *header = pvSysvarHeaderOf(db);
    const auto *name = static_cast<const wchar_t *>(value);
    if (!header || !name)
        return false;
    KtDbObjectId id;
    {
        KtDbObjectPointer<KtDbLayerTable> table(db->layerTableId(), KtDb::kForRead);
        if (table.openStatus() != Tavo::eOk || table->getAt(name, id, false) != Tavo::eOk)
            return false;
    }
    return header->setClayer(id) == Tavo::eOk;
}

bool ktGetCMLEADERSTYLE(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    return styleGetStyleName<KtDbMLeaderStyle>(db->mleaderstyle(), value);
}

bool ktSetCMLEADERSTYLE(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    KtDbHeaderVar *header = pvSysvarHeaderOf(db);
    const auto *name = static_cast<const wchar_t *>(value);
    if (!header || !name)
        return false;
    const KtDbObjectId dictId = db->mleaderStyleDictionaryId();
    KtDbObjectId id;
    // A drawing may have no such dictionary, so the null id is sorted out before an open is tried.
    // An unknown name is refused and the current style stays.
    if (dictId.isNull() || !styleDictionaryEntry(dictId, name, id))
        return false;
    return header->setMLeaderstyle(id) == Tavo::eOk;
}

bool ktGetCMLSTYLE(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    KtDbObjectPointer<KtDbMlineStyle> style(db->cmlstyleID(), KtDb::kForRead);
    if (style.openStatus() != Tavo::eOk)
        return false;
    const wchar_t *name = style->name();
    // A style without a name gives an empty text and success; false is left for a missing database
    // or buffer, a style that does not open, or a name too long for the buffer.
    return styleCopyOut(value, name ? name : L"");
}

bool ktSetCMLSTYLE(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    const auto *name = static_cast<const wchar_t *>(value);
    if (!db || !name)
        return false;
    KtDbDictionary *dict = nullptr;
    if (db->getMLStyleDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return false;
    KtDbObjectId id;
    // The dictionary is closed before the style is set and on both outcomes, found or not; id
    // stays usable after the close.
    const bool found = dict->getAt(name, id) == Tavo::eOk;
    (void)dict->close();
    return found && db->setCmlstyleID(id) == Tavo::eOk;
}

// Answers in order of precedence: BYCOLOR while plotStyleMode is true, then the by-block and
// by-layer kinds, and last the name looked up in a dictionary.
bool ktGetCPLOTSTYLE(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    const KtDbHeaderVar *header = pvSysvarHeaderOf(db);
    if (!header || !value)
        return false;
    if (db->plotStyleMode())
        return styleCopyOut(value, L"BYCOLOR");
    KtDbObjectId id;
    const KtDb::PlotStyleNameType kind = header->getCePlotStyleNameId(id);
    if (kind == KtDb::kPlotStyleNameByBlock)
        return styleCopyOut(value, L"ByBlock");
    if (kind == KtDb::kPlotStyleNameByLayer)
        return styleCopyOut(value, L"ByLayer");
    // The results of the nameAt calls below are ignored because name tells the same: if it stays
    // null, the final copy returns false.
    wchar_t *name = nullptr;
    // For the dictionary's default, id is not used: the name comes from the dictionary's own
    // defaultId.
    if (kind == KtDb::kPlotStyleNameIsDictDefault) {
        KtDbDictionaryWithDefault *dict = nullptr;
        if (db->getPlotStyleNameDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
            return false;
        (void)dict->nameAt(dict->defaultId(), name);
        (void)dict->close();
    } else {
        // A plot style does not give its own name here. Its owner is the dictionary that lists it,
        // so the name is found by asking the owner for the key of id. The inner block releases the
        // style before its owner is opened.
        KtDbObjectId ownerId;
        {
            KtDbObjectPointer<KtDbObject> style(id, KtDb::kForRead);
            if (style.openStatus() != Tavo::eOk)
                return false;
            ownerId = style->ownerId();
        }
        KtDbObjectPointer<KtDbDictionaryWithDefault> owner(ownerId, KtDb::kForRead);
        if (owner.openStatus() != Tavo::eOk)
            return false;
        (void)owner->nameAt(id, name);
    }
    // The localised name of the standard plot style is handed out in one spelling.
    if (name && g_bXlate && Tg_stricmp(name, L"普通") == 0) {
        (void)styleCopyHeapName(nullptr, name);
        return styleCopyOut(value, L"普通");
    }
    return styleCopyHeapName(value, name);
}

// The variable has a getter but cannot be changed through this accessor: a set is refused whatever
// the value.
bool ktSetCPLOTSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCTABLESTYLE(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    return styleGetStyleName<KtDbTableStyle>(db->tablestyle(), value);
}

bool ktSetCTABLESTYLE(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    KtDbHeaderVar *header = pvSysvarHeaderOf(db);
    const auto *name = static_cast<const wchar_t *>(value);
    if (!header || !name)
        return false;
    const KtDbObjectId dictId = db->tableStyleDictionaryId();
    KtDbObjectId id;
    if (dictId.isNull() || !styleDictionaryEntry(dictId, name, id))
        return false;
    return header->setTablestyle(id) == Tavo::eOk;
}

// The text lives in an application-wide store and not in the drawing, yet the getter still needs a
// working database to know the plot style mode.
bool ktGetDEFLPLSTYLE(short, const PvSysvarLink *, void *value)
{
    return styleGetDefaultPlotStyle(value, g_seDEFLPLSTYLE);
}

bool ktSetDEFLPLSTYLE(short, const PvSysvarLink *, void *value)
{
    return styleSetDefaultPlotStyle(value, g_seDEFLPLSTYLE, kSysvarDefLPlStyleSize);
}

bool ktGetDEFPLSTYLE(short, const PvSysvarLink *, void *value)
{
    return styleGetDefaultPlotStyle(value, g_seDEFPLSTYLE);
}

bool ktSetDEFPLSTYLE(short, const PvSysvarLink *, void *value)
{
    return styleSetDefaultPlotStyle(value, g_seDEFPLSTYLE, kSysvarDefPlStyleSize);
}

bool ktGetLWDEFAULT(short, const PvSysvarLink *, void *value)
{
    const KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    if (!vars || !value)
        return false;
    *static_cast<short *>(value) = static_cast<short>(vars->lwdefault);
    return true;
}

// Stores the weight and redraws, but does neither when the value is unchanged, which saves a
// needless redraw and still counts as success.
bool ktSetLWDEFAULT(short, const PvSysvarLink *, void *value)
{
    KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    if (!vars || !value)
        return false;
    const short weight = *static_cast<const short *>(value);
    // A standard lineweight only: none of the negative codes.
    if (weight < 0 || !KtDbDatabase::isValidLineWeight(weight))
        return false;
    if (vars->lwdefault == weight)
        return true;
    if (vars->setLwdefault(static_cast<KtDb::LineWeight>(weight), false) != Tavo::eOk)
        return false;
    // The setting is already stored here, so a missing context manager or missing active graphics
    // skips the redraw without making the call fail.
    if (GetTavoAppCtxManager()) {
        if (TavoGraphics *graphics = GetActiveGraphics())
            graphics->invalidate(2, false, false);
    }
    return true;
}
