#include "KtDbDwgFiler.h"
#include "PvSysvarValue.h"
#include "TavoDwgUndoFiler.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"

#include <cstdlib>
#include <cwchar>

namespace {

static_assert(sizeof(wchar_t) == 4, "undo records keep characters of 4 bytes");

// A text longer than this does not fit the record's 16-bit count.
constexpr size_t kUndoTextLimit = 32767;

// Frees the text a read may have left in value.
void undoReleaseValue(resbuf &value)
{
    if (value.restype == RTSTR)
        ktutFreeRbString(&value);
}

// Whether row is one of the table's rows: a record names its row by address, and only a row of
// the table may be written back.
bool undoIsTableRow(const void *row)
{
    for (int i = 0; i < sysvarStorageCount; ++i) {
        if (row == &sysvarStorage[i])
            return true;
    }
    return false;
}

} // namespace

Tavo::ErrorStatus undoRecordSysVar(TavoUndoController *controller, const PvSysvarLink *row)
{
    if (!controller || !row)
        return Tavo::eNoDocument;
    resbuf value{};
    if (!tavoGetSysvarValue(row, &value)) {
        undoReleaseValue(value);
        return Tavo::eNotApplicable;
    }
    const Tavo::ErrorStatus es = undoRecordSysVarValue(controller, row, &value);
    undoReleaseValue(value);
    return es;
}

Tavo::ErrorStatus undoRecordSysVarValue(TavoUndoController *controller, const PvSysvarLink *row,
                                        const resbuf *value)
{
    if (!controller || !row)
        return Tavo::eNoDocument;
    if (!value || row->saveLocation > kSysvarNotSaved)
        return Tavo::eNotApplicable;
    TavoDwgUndoFiler *filer = controller->createTavoUndoFiler(
            short(TavoUndoController::kSysvarRecordDrawing + row->saveLocation));
    if (!filer) {
        // Undo is off: nothing to record.
        return Tavo::eOk;
    }
    Tavo::ErrorStatus es = filer->writeAddress(row);
    if (es == Tavo::eOk)
        es = undoRecordResbuf(filer, value);
    if (es != Tavo::eOk) {
        controller->releaseTavoUndoFiler(filer);
        return es;
    }
    return controller->commitAndReleaseTavoUndoFiler(filer);
}

Tavo::ErrorStatus undoRecordResbuf(KtDbDwgFiler *filer, const resbuf *value)
{
    if (!filer || !value)
        return Tavo::eNotApplicable;
    const short type = short(value->restype == RTANG ? RTREAL : value->restype);
    Tavo::ErrorStatus es = filer->writeInt16(type);
    if (es != Tavo::eOk)
        return es;
    switch (type) {
    case RTREAL:
        return filer->writeDouble(value->resval.rreal);
    case RTPOINT:
    case RT3DPOINT:
        for (int i = 0; i < (type == RTPOINT ? 2 : 3); ++i) {
            es = filer->writeDouble(value->resval.rpoint[i]);
            if (es != Tavo::eOk)
                return es;
        }
        return Tavo::eOk;
    case RTSHORT:
        return filer->writeInt16(value->resval.rint);
    case RTLONG:
        return filer->writeInt32(value->resval.rlong);
    case RTSTR: {
        const wchar_t *text = value->resval.rstring;
        const size_t count = text ? std::wcslen(text) : 0;
        if (count > kUndoTextLimit)
            return Tavo::eNotApplicable;
        es = filer->writeInt16(short(count));
        if (es != Tavo::eOk || count == 0)
            return es;
        return filer->writeBytes(text, unsigned(count * sizeof(wchar_t)));
    }
    default:
        return Tavo::eNotApplicable;
    }
}

Tavo::ErrorStatus undoRestoreResbuf(KtDbDwgFiler *filer, resbuf *value)
{
    if (!filer || !value)
        return Tavo::eNotApplicable;
    short type = 0;
    Tavo::ErrorStatus es = filer->readInt16(&type);
    if (es != Tavo::eOk)
        return es;
    value->restype = type;
    switch (type) {
    case RTREAL:
    case RTANG:
        return filer->readDouble(&value->resval.rreal);
    case RTPOINT:
    case RT3DPOINT:
        value->resval.rpoint[2] = 0.0;
        for (int i = 0; i < (type == RTPOINT ? 2 : 3); ++i) {
            es = filer->readDouble(&value->resval.rpoint[i]);
            if (es != Tavo::eOk)
                return es;
        }
        return Tavo::eOk;
    case RTSHORT:
        return filer->readInt16(&value->resval.rint);
    case RTLONG: {
        int number = 0;
        es = filer->readInt32(&number);
        value->resval.rlong = number;
        return es;
    }
    case RTSTR: {
        value->resval.rstring = nullptr;
        short count = 0;
        es = filer->readInt16(&count);
        if (es != Tavo::eOk)
            return es;
        const size_t n = count > 0 ? size_t(count) : 0;
        auto *text = static_cast<wchar_t *>(std::malloc((n + 1) * sizeof(wchar_t)));
        if (!text)
            return Tavo::eOutOfMemory;
        if (n > 0) {
            es = filer->readBytes(text, unsigned(n * sizeof(wchar_t)));
            if (es != Tavo::eOk) {
                std::free(text);
                return es;
            }
        }
        text[n] = L'\0';
        value->resval.rstring = text;
        return Tavo::eOk;
    }
    default:
        return Tavo::eNotApplicable;
    }
}

Tavo::ErrorStatus rollbackSysvar(TavoUndoController *controller, KtDbDwgFiler *filer)
{
    if (!controller || !filer)
        return Tavo::eNullPtr;
    void *address = nullptr;
    Tavo::ErrorStatus es = filer->readAddress(&address);
    if (es != Tavo::eOk)
        return es;
    if (!address || !undoIsTableRow(address))
        return Tavo::eFilerError;
    const auto *row = static_cast<const PvSysvarLink *>(address);
    resbuf value{};
    es = undoRestoreResbuf(filer, &value);
    if (es != Tavo::eOk) {
        undoReleaseValue(value);
        return es;
    }
    // The replay writes like any other write: range check, a record of the value it replaces,
    // notifications. Its refusal leaves nothing more to do. A header variable has no storage
    // of its own here: it goes back through the header, whose keeper records the redo.
    if (tavoIsDwgHeaderSysvar(row))
        (void)tavoSetDwgHeaderVar(row, &value);
    else
        (void)tavoSetSysvarValue(row, &value);
    undoReleaseValue(value);
    return Tavo::eOk;
}
