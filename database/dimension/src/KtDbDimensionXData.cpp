// Dimension settings kept as extended data on a dimension or a dimension style record.

#include "KtDbDimensionXData.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimension.h"
#include "KtDbHandle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObject.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRadialDimension.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtGePoint3d.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Each setting is held as an xdata block under its own application name: the name, then code items
// of type 1070, each followed by the item holding its value. Readers fetch the block, look for the
// code and return false when no usable value follows it. Setters first choose between clearing the
// block and writing it. With compareWithStyle, a dimension drops a value its style already
// supplies, so the style is opened for read, read and closed before the dimension is changed.
// Every write or clear ends in dimXdSet, which registers the application first.
const wchar_t kDimXdTextFill[] = L"ACAD_DSTYLE_DIMTEXT_FILL";
// These codes are stored as the values of 1070 items inside the block; they are not restype values
// themselves.
constexpr short kDimXdFillModeCode = 376;
constexpr short kDimXdFillColorCode = 377;

bool dimXdTakesSettings(const KtDbObject *object)
{
    // The cast functions take a non-const pointer, hence the const_cast; the object is only tested
    // here, never changed.
    KtDbObject *kind = const_cast<KtDbObject *>(object);
    return KtDbDimension::cast(kind) != nullptr || KtDbDimStyleTableRecord::cast(kind) != nullptr;
}

// Tells whether an item is the marker for code. An item of type 1070 with value 376 matches
// kDimXdFillModeCode; a 1040 real never matches, whatever it holds, because the type is tested
// before rint is read.
bool dimXdIsCode(const resbuf *rb, short code)
{
    return rb != nullptr && GetResvalTypeFromDxftype(rb->restype) == RB_SHORT
           && rb->resval.rint == code;
}

/// Registers application in the object's database, or the working one when it has none.
void dimXdRegister(const KtDbObject *object, const wchar_t *application)
{
    // An object not yet added to a database has none of its own, so the name goes to the working
    // database. The result of newRegApp is ignored, so a name that is already registered does not
    // stop the write.
    KtDbDatabase *db = object->database();
    if (db == nullptr && s_pServices != nullptr)
        db = s_pServices->workingDatabase();
    if (db != nullptr)
        (void)db->newRegApp(application);
}

/// Sets the application's block: the name followed by items (taken over; null clears).
bool dimXdSet(KtDbObject *object, const wchar_t *application, resbuf *items)
{
    // Registration has to come first, because setXData refuses an application name that the
    // database does not know.
    dimXdRegister(object, application);
    resbuf *data = ktutBuildList(1001, application, RB_NONE);
    // The items belong to this function from the call on, so they are released on this path too;
    // callers must not touch them after the call, whatever it returns.
    if (data == nullptr) {
        (void)ktutRelRb(items);
        return false;
    }
    // The name list is a single node, so the items hang directly behind it. With null items the
    // block is the bare name, which removes the application's data. From here one release of data
    // frees both parts.
    data->rbnext = items;
    const bool set = object->setXData(data) == Tavo::eOk;
    (void)ktutRelRb(data);
    return set;
}

/// The colour as the 1004 chunk of the text-fill data; null when it cannot be serialised.
resbuf *dimXdColorChunk(const KtCmColor &color)
{
    // Serialises in two passes: the call with a null buffer only yields the size, the second fills
    // a buffer of that size.
    int size = 0;
    (void)color.serializeOut(nullptr, &size, KtDb::kDwgAC1027);
    // clen is a short, so a size above 0x7fff (32767) could not be recorded in the chunk.
    if (size <= 0 || size > 0x7fff)
        return nullptr;
    std::vector<char> bytes(static_cast<size_t>(size));
    if (color.serializeOut(bytes.data(), &size, KtDb::kDwgAC1027) != Tavo::eOk)
        return nullptr;
    resbuf *chunk = ktutNewRb(1004);
    if (chunk == nullptr)
        return nullptr;
    // The bytes are copied to a heap block held by the chunk, since the vector is gone when the
    // function returns.
    chunk->resval.rbinary.buf = static_cast<char *>(std::malloc(static_cast<size_t>(size)));
    if (chunk->resval.rbinary.buf == nullptr) {
        (void)ktutRelRb(chunk);
        return nullptr;
    }
    std::memcpy(chunk->resval.rbinary.buf, bytes.data(), static_cast<size_t>(size));
    chunk->resval.rbinary.clen = static_cast<short>(size);
    return chunk;
}

} // namespace

// Succeeds only when a colour was read and the mode is not 0. The arguments are not reset first
// and may be changed even when the result is false, so callers should initialise them, as
// ktdbSetDimTextBackground does.
bool ktdbGetDimTextBackground(const KtDbObject *object, int &fillMode, KtCmColor &color)
{
    if (!dimXdTakesSettings(object))
        return false;
    resbuf *data = object->xData(kDimXdTextFill);
    if (data == nullptr)
        return false;
    bool found = false;
    bool colorRead = false;
    // Starts behind the application name. For 376, 2, 377, chunk the first pass takes mode 2 and
    // moves rb onto it, the second takes the colour and moves rb onto the chunk, and the loop then
    // runs out of items.
    for (const resbuf *rb = data->rbnext; rb != nullptr; rb = rb->rbnext) {
        if (colorRead && fillMode != 0) {
            found = true;
            break;
        }
        // A code item at the very end has no value behind it, so there is nothing more to read.
        const resbuf *value = rb->rbnext;
        if (value == nullptr)
            break;
        if (dimXdIsCode(rb, kDimXdFillModeCode)) {
            // A value of another type counts as mode 0, which makes the whole read fail unless a
            // later mode item replaces it.
            fillMode =
                    GetResvalTypeFromDxftype(value->restype) == RB_SHORT ? value->resval.rint : 0;
            // Stepping onto the value keeps the loop increment from examining it as a code item of
            // its own.
            rb = value;
        } else if (dimXdIsCode(rb, kDimXdFillColorCode)) {
            // The colour word takes bytes 8 to 11 of the chunk, so at least 12 bytes are needed; a
            // shorter or empty chunk ends the search.
            if (value->restype != 1004 || value->resval.rbinary.clen < 12
                || value->resval.rbinary.buf == nullptr)
                break;
            const unsigned char *bytes =
                    reinterpret_cast<const unsigned char *>(value->resval.rbinary.buf) + 8;
            // Builds the word with the lowest byte first, independent of the machine's byte order:
            // 01 02 00 C3 gives 0xC3000201. The unsigned bytes prevent sign extension of values
            // above 0x7F.
            const unsigned int word = static_cast<unsigned int>(bytes[0])
                                      | static_cast<unsigned int>(bytes[1]) << 8
                                      | static_cast<unsigned int>(bytes[2]) << 16
                                      | static_cast<unsigned int>(bytes[3]) << 24;
            (void)color.setColor(word);
            colorRead = true;
            rb = value;
        }
    }
    // The test at the top of the loop only runs when another item follows. In a block that ends
    // with the colour chunk, success is established here.
    if (!found && colorRead && fillMode != 0)
        found = true;
    (void)ktutRelRb(data);
    return found;
}

bool ktdbSetDimTextBackground(KtDbObject *object, int fillMode, const KtCmColor *color,
                              bool compareWithStyle)
{
    if (!dimXdTakesSettings(object))
        return false;
    // Mode 2 is the one that uses the given colour, both in the block and in the comparison with
    // the style.
    if (fillMode == 2 && color == nullptr)
        return false;
    bool clear = false;
    if (KtDbDimStyleTableRecord::cast(object) != nullptr) {
        // A style record has nothing to fall back on, so mode 0 is expressed by having no block at
        // all.
        clear = fillMode == 0;
    } else if (compareWithStyle) {
        // A setting that only repeats the style's is cleared; a style that cannot be opened
        // leaves the setting to be written.
        const KtDbObjectId styleId = KtDbDimension::cast(object)->dimensionStyle();
        KtDbObject *opened = nullptr;
        if (ktdbOpenKtDbObject(opened, styleId, KtDb::kForRead) == Tavo::eOk) {
            if (KtDbDimStyleTableRecord *style = KtDbDimStyleTableRecord::cast(opened)) {
                int styleMode = 0;
                KtCmColor styleColor;
                // A successful read means the style's mode is not 0. With style mode 1, a
                // dimension mode of 1 is cleared whatever the colour, while mode 0 is not, since
                // it has to override the style. Mode 2 also needs equal colours. If the style
                // holds no fill, only mode 0 repeats it.
                if (ktdbGetDimTextBackground(style, styleMode, styleColor))
                    clear = styleMode == fillMode
                            && (fillMode == 0 || fillMode == 1
                                || (fillMode == 2 && color != nullptr && styleColor == *color));
                else
                    clear = fillMode == 0;
            }
            (void)opened->close();
        }
    }
    // Clearing comes before the colour check because it needs no colour.
    if (clear)
        return dimXdSet(object, kDimXdTextFill, nullptr);
    // A written block contains a colour chunk for every mode, so from here on a colour is
    // required.
    if (color == nullptr)
        return false;
    resbuf *chunk = dimXdColorChunk(*color);
    if (chunk == nullptr)
        return false;
    resbuf *items = ktutBuildList(1070, static_cast<int>(kDimXdFillModeCode), 1070, fillMode, 1070,
                                  static_cast<int>(kDimXdFillColorCode), RB_NONE);
    // The chunk is not linked to any list yet, so it must be released separately.
    if (items == nullptr) {
        (void)ktutRelRb(chunk);
        return false;
    }
    // The list has exactly three nodes: the mode code, the mode and the colour code. The chunk
    // goes behind the third, giving the order that ktdbGetDimTextBackground reads.
    items->rbnext->rbnext->rbnext = chunk;
    return dimXdSet(object, kDimXdTextFill, items);
}

namespace {

/// One setting: its application and the code item before its value.
struct DimXdSetting
{
    // Each setting has a block of its own, so writing or clearing one leaves the others as they
    // are.
    const wchar_t *application;
    // Stored as the value of a 1070 item; the item right behind it holds the setting, as a 1070
    // integer, a 1040 real or a 1005 handle.
    short code;
};

const DimXdSetting kDimXdExtLength = {L"ACAD_DSTYLE_DIMEXT_LENGTH", 378};
const DimXdSetting kDimXdExtEnabled = {L"ACAD_DSTYLE_DIMEXT_ENABLED", 383};
const DimXdSetting kDimXdArcSymbol = {L"ACAD_DSTYLE_DIMARC_LENGTH_SYMBOL", 379};
const DimXdSetting kDimXdLineLinetype = {L"ACAD_DSTYLE_DIM_LINETYPE", 380};
const DimXdSetting kDimXdExt1Linetype = {L"ACAD_DSTYLE_DIM_EXT1_LINETYPE", 381};
const DimXdSetting kDimXdExt2Linetype = {L"ACAD_DSTYLE_DIM_EXT2_LINETYPE", 382};
const DimXdSetting kDimXdJogAngle = {L"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL", 384};
const DimXdSetting kDimXdFlipArrow = {L"ACAD_DSTYLE_DIMFLIPARROW_SYMBOL", 385};
const DimXdSetting kDimXdFlipWhich = {L"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL", 386};

// This block holds up to three code and value pairs under one name, so it does not fit
// DimXdSetting.
const wchar_t kDimXdRadialExtension[] = L"ACAD_DSTYLE_DIMRADIAL_EXTENSION";
constexpr short kDimXdRadialOnCode = 387;
constexpr short kDimXdRadialStartCode = 388;
constexpr short kDimXdRadialEndCode = 390;

// A fixed extension line of this length is what an object without the setting draws.
constexpr double kDimXdUnsetExtLength = 1.0;
// Applies only to the comparison with the unset length: 1.00000000005 counts as unset, 1.001 does
// not. Lengths are compared with the style's exactly.
constexpr double kDimXdExtLengthTol = 1e-10;

/// The value after the first code item of setting, as a real (real) or a 16-bit integer; false
/// without data, without a code item, or with no value of that kind behind it.
bool dimXdReadNumber(const KtDbObject *object, const DimXdSetting &setting, bool real,
                     double &value)
{
    if (!dimXdTakesSettings(object))
        return false;
    resbuf *data = object->xData(setting.application);
    if (data == nullptr)
        return false;
    bool found = false;
    // For items 378 and 2.5 behind the name, the code matches on the first pass and the 1040 item
    // behind it yields 2.5.
    for (const resbuf *rb = data->rbnext; rb != nullptr; rb = rb->rbnext) {
        if (!dimXdIsCode(rb, setting.code))
            continue;
        if (const resbuf *item = rb->rbnext) {
            const int kind = GetResvalTypeFromDxftype(item->restype);
            if (real && kind == RB_REAL) {
                value = item->resval.rreal;
                found = true;
            } else if (!real && kind == RB_SHORT) {
                value = item->resval.rint;
                found = true;
            }
        }
        // Only the first matching code item counts; if its value is missing or of the wrong kind,
        // the search does not go on.
        break;
    }
    (void)ktutRelRb(data);
    return found;
}

bool dimXdReadInt(const KtDbObject *object, const DimXdSetting &setting, int &value)
{
    // The result is 0 whenever the read fails, so a caller that ignores the return value still
    // gets a defined number.
    value = 0;
    double number = 0.0;
    if (!dimXdReadNumber(object, setting, false, number))
        return false;
    // The number came from a 16-bit integer, which a double holds exactly, so the conversion loses
    // nothing.
    value = static_cast<int>(number);
    return true;
}

bool dimXdReadReal(const KtDbObject *object, const DimXdSetting &setting, double &value)
{
    value = 0.0;
    return dimXdReadNumber(object, setting, true, value);
}

/// The record named by the 1005 handle text after the code item; the object must be in a
/// database that knows the handle.
bool dimXdReadLinetype(const KtDbObject *object, const DimXdSetting &setting, KtDbObjectId &id)
{
    // The id is null on every failing path, so a stale id from the caller never survives.
    id = KtDbObjectId();
    if (!dimXdTakesSettings(object) || object->objectId().isNull())
        return false;
    resbuf *data = object->xData(setting.application);
    if (data == nullptr)
        return false;
    const resbuf *handleItem = nullptr;
    for (const resbuf *rb = data->rbnext; rb != nullptr; rb = rb->rbnext) {
        // Code and handle must be adjacent. Unlike dimXdReadNumber, a matching code with some
        // other item behind it does not end the search.
        if (dimXdIsCode(rb, setting.code) && rb->rbnext != nullptr && rb->rbnext->restype == 1005) {
            handleItem = rb->rbnext;
            break;
        }
    }
    bool found = false;
    KtDbDatabase *db = object->database();
    if (handleItem != nullptr && handleItem->resval.rstring != nullptr
        && handleItem->resval.rstring[0] != L'\0' && db != nullptr) {
        // handleItem points into data, so the text has to be used before the list is released.
        const KtDbHandle handle(handleItem->resval.rstring);
        KtDbObjectId resolved;
        if (!handle.isNull() && db->getKtDbObjectId(resolved, false, handle) == Tavo::eOk
            && !resolved.isNull()) {
            id = resolved;
            found = true;
        }
    }
    (void)ktutRelRb(data);
    return found;
}

/// What the dimension style of a dimension holds for a setting: whether the style opened and
/// whether its reader found the setting, with the value found.
template <class Value> struct DimXdStyleValue
{
    // False when the object is not a dimension or its style could not be opened. Setters treat
    // this differently from a style that opened without holding the setting.
    bool opened = false;
    bool found = false;
    // Meaningful only when found is true.
    Value value{};
};

/// The dimension's style opened for read, read and closed again.
template <class Value, class Read>
DimXdStyleValue<Value> dimXdStyleValue(const KtDbObject *object, Read read)
{
    DimXdStyleValue<Value> style;
    // A style record gives null here and returns with opened false, as it has no style of its own
    // to compare with.
    const KtDbDimension *dimension = KtDbDimension::cast(const_cast<KtDbObject *>(object));
    if (dimension == nullptr)
        return style;
    KtDbDimStyleTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(dimension->dimensionStyle(), record, KtDb::kForRead) != Tavo::eOk)
        return style;
    style.opened = true;
    // The reader runs while the record is open and stores into style.value, which stays usable
    // after the close. Style records pass dimXdTakesSettings, so the ordinary getters can serve as
    // readers.
    style.found = read(record, style.value);
    (void)record->close();
    return style;
}

bool dimXdIsStyleRecord(const KtDbObject *object)
{
    return KtDbDimStyleTableRecord::cast(const_cast<KtDbObject *>(object)) != nullptr;
}

/// Sets the application's block to items; a list that could not be built writes nothing, so
/// that it never clears the setting in its place.
bool dimXdSetBuilt(KtDbObject *object, const wchar_t *application, resbuf *items)
{
    // dimXdSet takes null items as a request to clear, so a failed ktutBuildList must be stopped
    // before it gets there.
    return items != nullptr && dimXdSet(object, application, items);
}

bool dimXdWriteInt(KtDbObject *object, const DimXdSetting &setting, int value)
{
    return dimXdSetBuilt(object, setting.application,
                         ktutBuildList(1070, static_cast<int>(setting.code), 1070, value, RB_NONE));
}

bool dimXdWriteReal(KtDbObject *object, const DimXdSetting &setting, double value)
{
    return dimXdSetBuilt(object, setting.application,
                         ktutBuildList(1070, static_cast<int>(setting.code), 1040, value, RB_NONE));
}

bool dimXdWriteHandle(KtDbObject *object, const DimXdSetting &setting, const KtDbObjectId &id)
{
    // A null id is written as handle text "0". dimXdReadLinetype reports such a block as not
    // found, with a null id.
    wchar_t text[32] = L"0";
    if (!id.isNull())
        id.handle().getIntoAsciiBuffer(text);
    return dimXdSetBuilt(object, setting.application,
                         ktutBuildList(1070, static_cast<int>(setting.code), 1005, text, RB_NONE));
}

/// The writers of the arc-length symbol, the flipped arrow and which arrow it flips: 0 is what
/// an object without the setting gets.
bool dimXdSetPlainInt(KtDbObject *object, const DimXdSetting &setting, int value,
                      bool compareWithStyle)
{
    if (!dimXdTakesSettings(object))
        return false;
    bool clear = false;
    if (dimXdIsStyleRecord(object)) {
        clear = value == 0;
    } else if (compareWithStyle) {
        const auto style = dimXdStyleValue<int>(object, [&](const KtDbObject *record, int &found) {
            return dimXdReadInt(record, setting, found);
        });
        // With 1 in the style, 1 is cleared and 0 is written as an override. With nothing in the
        // style, 0 is cleared. If the style did not open, clear stays false and the value is
        // written.
        if (style.opened)
            clear = style.found ? style.value == value : value == 0;
    }
    return clear ? dimXdSet(object, setting.application, nullptr)
                 : dimXdWriteInt(object, setting, value);
}

bool dimXdSetLinetype(KtDbObject *object, const DimXdSetting &setting, const KtDbObjectId &id,
                      bool compareWithStyle)
{
    if (!dimXdTakesSettings(object))
        return false;
    bool clear = false;
    if (dimXdIsStyleRecord(object)) {
        clear = id.isNull();
    } else if (compareWithStyle) {
        const auto style = dimXdStyleValue<KtDbObjectId>(
                object, [&](const KtDbObject *record, KtDbObjectId &found) {
                    return dimXdReadLinetype(record, setting, found);
                });
        // A style that stores handle "0" reads as not found, so it is treated like one without the
        // setting and a null id is cleared.
        if (style.opened)
            clear = style.found ? style.value == id : id.isNull();
    }
    return clear ? dimXdSet(object, setting.application, nullptr)
                 : dimXdWriteHandle(object, setting, id);
}

} // namespace

bool ktdbGetDimExtensionLength(const KtDbObject *object, double &length)
{
    return dimXdReadReal(object, kDimXdExtLength, length);
}

bool ktdbSetDimExtensionLength(KtDbObject *object, double length, bool compareWithStyle)
{
    if (!dimXdTakesSettings(object))
        return false;
    const bool unset = std::fabs(length - kDimXdUnsetExtLength) <= kDimXdExtLengthTol;
    bool clear = false;
    if (dimXdIsStyleRecord(object)) {
        clear = unset;
    } else if (compareWithStyle) {
        const auto style =
                dimXdStyleValue<double>(object, [](const KtDbObject *record, double &found) {
                    return ktdbGetDimExtensionLength(record, found);
                });
        // Here a style that cannot be opened makes the call fail with nothing written, whereas the
        // other setters carry on.
        if (!style.opened)
            return false;
        // With 2.5 in the style, a length of 2.5 is cleared and 1.0 is written. Without a style
        // value, 1.0 is cleared.
        clear = style.found ? style.value == length : unset;
    }
    return clear ? dimXdSet(object, kDimXdExtLength.application, nullptr)
                 : dimXdWriteReal(object, kDimXdExtLength, length);
}

bool ktdbGetFixedLengthExtLineEnabled(const KtDbObject *object, int &enabled)
{
    return dimXdReadInt(object, kDimXdExtEnabled, enabled);
}

bool ktdbSetFixedLengthExtLineEnabled(KtDbObject *object, int enabled, bool compareWithStyle)
{
    if (!dimXdTakesSettings(object))
        return false;
    bool clear = false;
    if (dimXdIsStyleRecord(object)) {
        clear = enabled == 0;
    } else if (compareWithStyle) {
        const auto style = dimXdStyleValue<int>(object, [](const KtDbObject *record, int &found) {
            return ktdbGetFixedLengthExtLineEnabled(record, found);
        });
        // This rule differs from dimXdSetPlainInt, so the two are not interchangeable. An opened
        // style clears the block only if it holds the same value; if it lacks the setting, even 0
        // is written. When the style does not open, 0 is cleared.
        clear = style.opened ? style.found && style.value == enabled : enabled == 0;
    }
    return clear ? dimXdSet(object, kDimXdExtEnabled.application, nullptr)
                 : dimXdWriteInt(object, kDimXdExtEnabled, enabled);
}

bool ktdbGetArcLengthSymbolPlacement(const KtDbObject *object, int &placement)
{
    return dimXdReadInt(object, kDimXdArcSymbol, placement);
}

bool ktdbSetArcLengthSymbolPlacement(KtDbObject *object, int placement, bool compareWithStyle)
{
    return dimXdSetPlainInt(object, kDimXdArcSymbol, placement, compareWithStyle);
}

bool ktdbGetDimLineLinetype(const KtDbObject *object, KtDbObjectId &linetype)
{
    return dimXdReadLinetype(object, kDimXdLineLinetype, linetype);
}

bool ktdbSetDimLineLinetype(KtDbObject *object, KtDbObjectId linetype, bool compareWithStyle)
{
    return dimXdSetLinetype(object, kDimXdLineLinetype, linetype, compareWithStyle);
}

bool ktdbGetDimExt1Linetype(const KtDbObject *object, KtDbObjectId &linetype)
{
    return dimXdReadLinetype(object, kDimXdExt1Linetype, linetype);
}

bool ktdbSetDimExt1Linetype(KtDbObject *object, KtDbObjectId linetype, bool compareWithStyle)
{
    return dimXdSetLinetype(object, kDimXdExt1Linetype, linetype, compareWithStyle);
}

bool ktdbGetDimExt2Linetype(const KtDbObject *object, KtDbObjectId &linetype)
{
    return dimXdReadLinetype(object, kDimXdExt2Linetype, linetype);
}

bool ktdbSetDimExt2Linetype(KtDbObject *object, KtDbObjectId linetype, bool compareWithStyle)
{
    return dimXdSetLinetype(object, kDimXdExt2Linetype, linetype, compareWithStyle);
}

bool ktdbGetLargeRadDimJogAngle(const KtDbObject *object, double &angle)
{
    return dimXdReadReal(object, kDimXdJogAngle, angle);
}

bool ktdbSetLargeRadDimJogAngle(KtDbObject *object, double angle, bool compareWithStyle)
{
    if (!dimXdTakesSettings(object))
        return false;
    bool clear = false;
    // No angle stands for an unset one, so a style record always gets the value written. A
    // dimension's block is cleared only when its style holds exactly the same angle.
    if (!dimXdIsStyleRecord(object) && compareWithStyle) {
        const auto style =
                dimXdStyleValue<double>(object, [](const KtDbObject *record, double &found) {
                    return ktdbGetLargeRadDimJogAngle(record, found);
                });
        clear = style.opened && style.found && style.value == angle;
    }
    return clear ? dimXdSet(object, kDimXdJogAngle.application, nullptr)
                 : dimXdWriteReal(object, kDimXdJogAngle, angle);
}

bool ktdbGetDimFlipArrow(const KtDbObject *object, int &flip)
{
    return dimXdReadInt(object, kDimXdFlipArrow, flip);
}

bool ktdbSetDimFlipArrow(KtDbObject *object, int flip, bool compareWithStyle)
{
    return dimXdSetPlainInt(object, kDimXdFlipArrow, flip, compareWithStyle);
}

bool ktdbGetDimFlipArrowWhich(const KtDbObject *object, int &which)
{
    return dimXdReadInt(object, kDimXdFlipWhich, which);
}

bool ktdbSetDimFlipArrowWhich(KtDbObject *object, int which, bool compareWithStyle)
{
    return dimXdSetPlainInt(object, kDimXdFlipWhich, which, compareWithStyle);
}

bool ktdbGetRadialExtensionAngles(const KtDbObject *, int &, double &, double &)
{
    return false;
}

bool ktdbSetRadialExtensionAngles(KtDbObject *object, int on, double startAngle, double endAngle)
{
    // Only these three dimension classes are accepted; style records are refused, and no
    // comparison with the style is made.
    if (KtDbRadialDimensionLarge::cast(object) == nullptr
        && KtDbDiametricDimension::cast(object) == nullptr
        && KtDbRadialDimension::cast(object) == nullptr)
        return false;
    // Switched off, the block is just 387 and 0, and both angles are dropped. Otherwise on is
    // stored as given, followed by 388 with the start angle and 390 with the end angle, both as
    // 1040 reals.
    resbuf *items =
            on == 0 ? ktutBuildList(1070, static_cast<int>(kDimXdRadialOnCode), 1070, 0, RB_NONE)
                    : ktutBuildList(1070, static_cast<int>(kDimXdRadialOnCode), 1070, on, 1070,
                                    static_cast<int>(kDimXdRadialStartCode), 1040, startAngle, 1070,
                                    static_cast<int>(kDimXdRadialEndCode), 1040, endAngle, RB_NONE);
    return dimXdSetBuilt(object, kDimXdRadialExtension, items);
}

bool ktdbGetExemptCheckFlag(const KtDbObject *, int &)
{
    return false;
}

bool ktdbSetExemptCheckFlag(KtDbObject *, int)
{
    return false;
}

bool ktdbGetDimJogSymbolSize(const KtDbObject *, int &, double &)
{
    return false;
}

bool ktdbSetDimJogSymbolSize(KtDbObject *, int, double, bool)
{
    return false;
}

bool ktdbGetDimJogSymbolPosition(const KtDbObject *, int &, KtGePoint3d &)
{
    return false;
}

bool ktdbSetDimJogSymbolPosition(KtDbObject *, int &, const KtGePoint3d &, bool)
{
    return false;
}

bool ktdbGetDimAngExtOn(const KtDbObject *, int &)
{
    return false;
}

bool ktdbSetDimAngExtOn(KtDbObject *, int)
{
    return false;
}

bool ktdbGetDimTolAlign(const KtDbObject *, int &)
{
    return false;
}

bool ktdbSetDimTolAlign(KtDbObject *, int, bool)
{
    return false;
}

bool ktdbGetDimBreakSize(const KtDbObject *, double &)
{
    return false;
}

bool ktdbSetDimBreakSize(KtDbObject *, double, bool)
{
    return false;
}
