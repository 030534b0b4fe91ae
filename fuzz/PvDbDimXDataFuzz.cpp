// The per-dimension settings and the inspection data read from extended data of any shape, as a
// file could bring it: the first byte picks the application, the rest builds its items.
#include "KtCmColor.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimensionXData.h"
#include "KtDbFilesUtil.h"
#include "KtDbImpObject.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRotatedDimension.h"
#include "PvDbFuzzRuntime.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Turns one run's bytes into an extended-data list, attaches it to a rotated dimension and to the
// current dimension style of a fresh database, and calls the settings readers on both. The first
// byte selects an application name by remainder over these eleven entries, so 13 gives index 2,
// the DIMEXT_ENABLED name. The remaining bytes become the list's items, and one list serves both
// objects. Reader results are ignored, so a run looks for crashes rather than wrong values. The
// order of the names decides what a saved input means.
const wchar_t *const kDimXdFuzzApps[] = {
        L"ACAD_DSTYLE_DIMTEXT_FILL",        L"ACAD_DSTYLE_DIMEXT_LENGTH",
        L"ACAD_DSTYLE_DIMEXT_ENABLED",      L"ACAD_DSTYLE_DIMARC_LENGTH_SYMBOL",
        L"ACAD_DSTYLE_DIM_LINETYPE",        L"ACAD_DSTYLE_DIM_EXT1_LINETYPE",
        L"ACAD_DSTYLE_DIM_EXT2_LINETYPE",   L"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL",
        L"ACAD_DSTYLE_DIMFLIPARROW_SYMBOL", L"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL",
        L"ACAD_DSTYLE_DIMINSPECT"};

/// The items the bytes describe after the application item; each item takes a kind byte and
/// what that kind needs.
resbuf *dimXdFuzzItems(const wchar_t *app, const std::uint8_t *data, std::size_t size)
{
    // The application item heads the list. If it cannot be made, the loop is skipped and null is
    // returned. For the bytes 12, 3, 2, 'A', 'B' the result is the head, a 1070 item holding 378
    // and a 1000 item holding "AB".
    resbuf *head = ktutBuildList(1001, app, RB_NONE);
    resbuf *last = head;
    std::size_t at = 0;
    while (head != nullptr && at < size) {
        const std::uint8_t kind = data[at++];
        resbuf *item = nullptr;
        switch (kind % 6) {
        case 0: // a marker of the settings
            // The quotient picks the marker, since the remainder is already spent on the kind.
            // Values run from 376 to 396.
            item = ktutBuildList(1070, 376 + static_cast<int>(kind / 6) % 21, RB_NONE);
            break;
        case 1: {
            short value = 0;
            // Copies only the bytes left. The rest of the value keeps its zero start, so a
            // truncated input still yields an item.
            const std::size_t n = size - at < 2 ? size - at : 2;
            std::memcpy(&value, data + at, n);
            at += n;
            item = ktutBuildList(1070, static_cast<int>(value), RB_NONE);
            break;
        }
        case 2: {
            double value = 0.0;
            const std::size_t n = size - at < 8 ? size - at : 8;
            // Any bit pattern gets through, including NaN and infinities.
            std::memcpy(&value, data + at, n);
            at += n;
            item = ktutBuildList(1040, value, RB_NONE);
            break;
        }
        case 3:
        case 4: { // a text, or a handle given as text
            // At most 23 characters, one per byte. A zero byte ends the text early, because the
            // list builder receives a plain C string.
            const std::size_t length = at < size ? data[at++] % 24 : 0;
            std::wstring text;
            for (std::size_t i = 0; i < length && at < size; ++i)
                text.push_back(static_cast<wchar_t>(data[at++]));
            item = ktutBuildList(kind % 6 == 3 ? 1000 : 1005, text.c_str(), RB_NONE);
            break;
        }
        default: {
            const int length = at < size ? data[at++] % 32 : 0;
            // Clamped to the bytes left: a length byte of 40 asks for 8, but with three bytes
            // remaining n is 3, which keeps the read inside the input.
            const int n =
                    static_cast<int>(size - at) < length ? static_cast<int>(size - at) : length;
            item = ktutNewRb(1004);
            if (item != nullptr)
                ktutBuildRbBin(item, n, reinterpret_cast<const char *>(data + at));
            at += static_cast<std::size_t>(n);
            break;
        }
        }
        // Leaves the loop, not just the switch; the items linked so far are still returned.
        if (item == nullptr)
            break;
        last->rbnext = item;
        last = item;
    }
    return head;
}

// Takes either object kind. The readers run before the writers, so they meet the list as built
// from the input.
void dimXdFuzzRead(KtDbObject *object)
{
    int value = 0;
    double real = 0.0;
    KtDbObjectId id;
    KtCmColor color;
    (void)ktdbGetDimTextBackground(object, value, color);
    (void)ktdbGetDimExtensionLength(object, real);
    (void)ktdbGetFixedLengthExtLineEnabled(object, value);
    (void)ktdbGetArcLengthSymbolPlacement(object, value);
    (void)ktdbGetDimLineLinetype(object, id);
    (void)ktdbGetDimExt1Linetype(object, id);
    (void)ktdbGetDimExt2Linetype(object, id);
    (void)ktdbGetLargeRadDimJogAngle(object, real);
    (void)ktdbGetDimFlipArrow(object, value);
    (void)ktdbGetDimFlipArrowWhich(object, value);
    // The cast gives null for a dimension style, which therefore gets only the general readers
    // above.
    if (KtDbDimension *dimension = KtDbDimension::cast(object)) {
        (void)dimension->inspection();
        (void)dimension->inspectionFrame();
        (void)dimension->inspectionLabel();
        (void)dimension->inspectionRate();
        // The writers work on what they find.
        (void)dimension->setInspectionLabel(L"A");
        (void)dimension->setInspection(true);
        (void)ktdbSetDimExtensionLength(dimension, 2.0, true);
        (void)ktdbSetDimTextBackground(dimension, 2, &color, true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte is read unconditionally below. An input of one byte is valid and gives a list
    // with the application item alone.
    if (size < 1)
        return 0;
    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    // The services object is local to this run, so the former one is put back before returning.
    // The inner block destroys the database while these services are still installed.
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(true, true);
        const wchar_t *app =
                kDimXdFuzzApps[data[0] % (sizeof kDimXdFuzzApps / sizeof kDimXdFuzzApps[0])];
        (void)addRecToRegAppTable(app, &db);
        auto *dimension = new KtDbRotatedDimension;
        KtDbBlockTableRecord *space = nullptr;
        KtDbObjectId id;
        if (ktdbOpenObjectAs(db.currentSpaceId(), space, KtDb::kForWrite) == Tavo::eOk) {
            // Until the append succeeds the dimension belongs to this function and must be deleted
            // here. Afterwards the database owns it and it is only closed. Null marks failure and
            // skips the reading below.
            if (space->appendKtDbEntity(id, dimension) != Tavo::eOk) {
                delete dimension;
                dimension = nullptr;
            }
            (void)space->close();
        } else {
            delete dimension;
            dimension = nullptr;
        }
        if (dimension != nullptr) {
            // The list stays owned here: both objects are given the same one, and it is released
            // once after the last use.
            resbuf *items = dimXdFuzzItems(app, data + 1, size - 1);
            (void)dimension->setXData(items);
            dimXdFuzzRead(dimension);
            KtDbDimStyleTableRecord *style = nullptr;
            if (ktdbOpenObjectAs(db.dimstyle(), style, KtDb::kForWrite) == Tavo::eOk) {
                (void)style->setXData(items);
                dimXdFuzzRead(style);
                (void)style->close();
            }
            (void)ktutRelRb(items);
            (void)dimension->close();
        }
    }
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
