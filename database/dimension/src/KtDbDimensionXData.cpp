// Dimension settings kept as extended data on a dimension or a dimension style record.

#include "KtDbDimensionXData.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimension.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObject.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const wchar_t kDimXdTextFill[] = L"ACAD_DSTYLE_DIMTEXT_FILL";
constexpr short kDimXdFillModeCode = 376;
constexpr short kDimXdFillColorCode = 377;

bool dimXdTakesSettings(const KtDbObject *object)
{
    KtDbObject *kind = const_cast<KtDbObject *>(object);
    return KtDbDimension::cast(kind) != nullptr || KtDbDimStyleTableRecord::cast(kind) != nullptr;
}

bool dimXdIsCode(const resbuf *rb, short code)
{
    return rb != nullptr && GetResvalTypeFromDxftype(rb->restype) == RB_SHORT
           && rb->resval.rint == code;
}

/// Registers application in the object's database, or the working one when it has none.
void dimXdRegister(const KtDbObject *object, const wchar_t *application)
{
    KtDbDatabase *db = object->database();
    if (db == nullptr && s_pServices != nullptr)
        db = s_pServices->workingDatabase();
    if (db != nullptr)
        (void)db->newRegApp(application);
}

/// Sets the application's block: the name followed by items (taken over; null clears).
bool dimXdSet(KtDbObject *object, const wchar_t *application, resbuf *items)
{
    dimXdRegister(object, application);
    resbuf *data = ktutBuildList(1001, application, RB_NONE);
    if (data == nullptr) {
        (void)ktutRelRb(items);
        return false;
    }
    data->rbnext = items;
    const bool set = object->setXData(data) == Tavo::eOk;
    (void)ktutRelRb(data);
    return set;
}

/// The colour as the 1004 chunk of the text-fill data; null when it cannot be serialised.
resbuf *dimXdColorChunk(const KtCmColor &color)
{
    int size = 0;
    (void)color.serializeOut(nullptr, &size, KtDb::kDwgAC1027);
    if (size <= 0 || size > 0x7fff)
        return nullptr;
    std::vector<char> bytes(static_cast<size_t>(size));
    if (color.serializeOut(bytes.data(), &size, KtDb::kDwgAC1027) != Tavo::eOk)
        return nullptr;
    resbuf *chunk = ktutNewRb(1004);
    if (chunk == nullptr)
        return nullptr;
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

bool ktdbGetDimTextBackground(const KtDbObject *object, int &fillMode, KtCmColor &color)
{
    if (!dimXdTakesSettings(object))
        return false;
    resbuf *data = object->xData(kDimXdTextFill);
    if (data == nullptr)
        return false;
    bool found = false;
    bool colorRead = false;
    for (const resbuf *rb = data->rbnext; rb != nullptr; rb = rb->rbnext) {
        if (colorRead && fillMode != 0) {
            found = true;
            break;
        }
        const resbuf *value = rb->rbnext;
        if (value == nullptr)
            break;
        if (dimXdIsCode(rb, kDimXdFillModeCode)) {
            fillMode =
                    GetResvalTypeFromDxftype(value->restype) == RB_SHORT ? value->resval.rint : 0;
            rb = value;
        } else if (dimXdIsCode(rb, kDimXdFillColorCode)) {
            if (value->restype != 1004 || value->resval.rbinary.clen < 12
                || value->resval.rbinary.buf == nullptr)
                break;
            const unsigned char *bytes =
                    reinterpret_cast<const unsigned char *>(value->resval.rbinary.buf) + 8;
            const unsigned int word = static_cast<unsigned int>(bytes[0])
                                      | static_cast<unsigned int>(bytes[1]) << 8
                                      | static_cast<unsigned int>(bytes[2]) << 16
                                      | static_cast<unsigned int>(bytes[3]) << 24;
            (void)color.setColor(word);
            colorRead = true;
            rb = value;
        }
    }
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
    if (fillMode == 2 && color == nullptr)
        return false;
    bool clear = false;
    if (KtDbDimStyleTableRecord::cast(object) != nullptr) {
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
    if (clear)
        return dimXdSet(object, kDimXdTextFill, nullptr);
    if (color == nullptr)
        return false;
    resbuf *chunk = dimXdColorChunk(*color);
    if (chunk == nullptr)
        return false;
    resbuf *items = ktutBuildList(1070, static_cast<int>(kDimXdFillModeCode), 1070, fillMode, 1070,
                                  static_cast<int>(kDimXdFillColorCode), RB_NONE);
    if (items == nullptr) {
        (void)ktutRelRb(chunk);
        return false;
    }
    items->rbnext->rbnext->rbnext = chunk;
    return dimXdSet(object, kDimXdTextFill, items);
}
