// The audit of the dimension overrides an object keeps in its "ACAD" extended data.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <cstring>
#include <memory>

namespace {

// The kind tells which value types a variable accepts and which value replaces a bad one. kUnknown
// means that the code isn't in the tables below, and its value is passed without a check.
enum class KtDbDimOverrideAuditKind { kUnknown, kText, kReal, kInteger, kColor, kReference };

// Maps the group code that names a variable to its kind. Single codes are matched first and
// contiguous runs afterwards, so a code listed in the switch wins over a range.
KtDbDimOverrideAuditKind dimOverrideAuditKind(int code)
{
    switch (code) {
    case 3:
    case 4:
    case 296:
    case 298:
        return KtDbDimOverrideAuditKind::kText;
    case 70:
    case 176:
    case 177:
    case 178:
        return KtDbDimOverrideAuditKind::kColor;
    case 295:
    case 297:
        return KtDbDimOverrideAuditKind::kReal;
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 76:
    case 170:
    case 172:
    case 173:
    case 174:
    case 175:
    case 281:
    case 282:
    case 288:
    case 290:
    case 294:
    case 69:
    case 77:
    case 78:
    case 79:
    case 90:
    case 171:
    case 179:
    case 283:
    case 284:
    case 285:
    case 286:
    case 289:
    case 371:
    case 372:
        return KtDbDimOverrideAuditKind::kInteger;
    default:
        break;
    }
    // Both ends are included: 40, 50, 140 and 148 are reals, while 51 falls through to kUnknown.
    if ((code >= 40 && code <= 50) || (code >= 140 && code <= 148))
        return KtDbDimOverrideAuditKind::kReal;
    if (code >= 271 && code <= 280)
        return KtDbDimOverrideAuditKind::kInteger;
    if (code >= 340 && code <= 347)
        return KtDbDimOverrideAuditKind::kReference;
    return KtDbDimOverrideAuditKind::kUnknown;
}

/// The check of one value: eOk, eInvalidResBuf for a value of the wrong kind, eNoDatabase for a
/// reference without a database.
Tavo::ErrorStatus dimOverrideAuditCheck(KtDbDimOverrideAuditKind kind, const resbuf &value,
                                        KtDbDatabase *db)
{
    // The type is taken from the value's own code, not from the variable's, because the two are
    // separate items in the chain.
    const KtDb::DwgDataType type = ktdbGroupCodeToType(value.restype);
    switch (kind) {
    case KtDbDimOverrideAuditKind::kText:
        return type == KtDb::kDataText ? Tavo::eOk : Tavo::eInvalidResBuf;
    case KtDbDimOverrideAuditKind::kReal:
        return type == KtDb::kDataReal ? Tavo::eOk : Tavo::eInvalidResBuf;
    case KtDbDimOverrideAuditKind::kInteger:
        // Wider integer types are refused; a reset writes the value back as a 1070 item.
        return type == KtDb::kDataInt16 || type == KtDb::kDataInt8 ? Tavo::eOk
                                                                   : Tavo::eInvalidResBuf;
    case KtDbDimOverrideAuditKind::kColor:
        return type == KtDb::kDataInt16 || value.restype == 5011 ? Tavo::eOk : Tavo::eInvalidResBuf;
    case KtDbDimOverrideAuditKind::kReference:
        // The code is tested before the database, so a wrong item without a database gives
        // eInvalidResBuf. The caller then resets this one value instead of dropping the whole
        // group.
        if (value.restype != 330 && value.restype != 340 && value.restype != 1005)
            return Tavo::eInvalidResBuf;
        if (db == nullptr)
            return Tavo::eNoDatabase;
        if (value.restype == 1005 && value.resval.rstring != nullptr) {
            const KtDbHandle handle(value.resval.rstring);
            KtDbObjectId id;
            if (!handle.isNull())
                (void)db->getKtDbObjectId(id, false, handle);
        }
        return Tavo::eOk;
    case KtDbDimOverrideAuditKind::kUnknown:
        break;
    }
    return Tavo::eOk;
}

/// Overwrites value with the reset value of its variable: the default of the measurement, a
/// ByBlock colour, an empty text or a null reference.
void dimOverrideAuditReset(resbuf &value, int code, KtDbDimOverrideAuditKind kind,
                           KtDb::MeasurementValue measurement)
{
    (void)ktutRelRbItemContent(value);
    // Clears the old value once its content is released, so no stale pointer stays behind. The
    // text and reference cases below rely on this: they set only the type and leave the string
    // null.
    std::memset(&value.resval, 0, sizeof value.resval);
    switch (kind) {
    case KtDbDimOverrideAuditKind::kText:
        value.restype = 1000;
        return;
    case KtDbDimOverrideAuditKind::kReference:
        value.restype = 1005;
        return;
    case KtDbDimOverrideAuditKind::kColor:
        value.restype = 1070;
        value.resval.rint = 0;
        return;
    default:
        break;
    }
    // Real and integer defaults come from a temporary record, which is destroyed on return. The
    // item fetched from it is released separately at the end.
    std::unique_ptr<KtDbDimStyleTableRecord> defaults(new KtDbDimStyleTableRecord);
    auto *imp = static_cast<KtDbDimStyleTableRecordImp *>(
            KtDbSystemInternals::getImpObject(defaults.get()));
    // Must run before the lookup, so that the default found belongs to the drawing's measurement
    // system.
    imp->dimStyleDataForWrite().setDefaultVar(measurement);
    resbuf *found = imp->getByDxfCode(code);
    // The kind picks which member of resval is read and written. A code the record doesn't supply
    // falls back to 0.
    if (kind == KtDbDimOverrideAuditKind::kReal) {
        value.restype = 1040;
        value.resval.rreal = found ? found->resval.rreal : 0.0;
    } else {
        value.restype = 1070;
        value.resval.rint = found ? found->resval.rint : 0;
    }
    (void)ktutRelRb(found);
}

bool dimOverrideAuditIs(const resbuf *rb, short code, const wchar_t *text)
{
    // The type is compared before the string is touched, because resval holds a string pointer
    // only for string items. The text must match exactly, including case.
    return rb != nullptr && rb->restype == code && rb->resval.rstring != nullptr
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

/// Cuts the DSTYLE group that open ("{") belongs to out of data: the 1000 "DSTYLE" item just
/// before it when there is one, through the first "}" after it (or the end).
void dimOverrideAuditDropGroup(resbuf *data, resbuf *open)
{
    resbuf *before = nullptr;
    // The chain is linked forward only, so the item before the brace has to be searched from the
    // head.
    for (resbuf *rb = data; rb != nullptr && rb->rbnext != nullptr; rb = rb->rbnext) {
        if (rb->rbnext == open) {
            before = rb;
            break;
        }
    }
    // With no item before the brace there is nothing to relink, and the chain is left as it is.
    if (before == nullptr)
        return;
    // Steps back once more when the item before the brace is the "DSTYLE" name. For 1001, DSTYLE,
    // {, 1070, value, }, before moves from DSTYLE to the 1001 item, and the cut leaves 1001
    // followed by whatever came after the closing brace.
    for (resbuf *rb = data; rb != nullptr && rb->rbnext != nullptr; rb = rb->rbnext) {
        if (rb->rbnext == before && dimOverrideAuditIs(before, 1000, L"DSTYLE")) {
            before = rb;
            break;
        }
    }
    resbuf *last = open;
    while (last->rbnext != nullptr && !dimOverrideAuditIs(last, 1002, L"}"))
        last = last->rbnext;
    resbuf *first = before->rbnext;
    // The rest of the chain is joined up before the group's tail is cut. Without that cut the
    // release below would run on into the items that stay.
    before->rbnext = last->rbnext;
    last->rbnext = nullptr;
    (void)ktutRelRb(first);
}

} // namespace

// Walks the code and value pairs of the override group on a fetched chain and writes it back only
// when fixing. Null arguments, absent data and a clean group give eOk; otherwise the result is
// eFixedAllErrors after a successful write, or eLeftErrorsUnfixed.
Tavo::ErrorStatus KtDbDimStyleInfo::auditDimOverrides(KtDbAuditInfo *info, KtDbObject *object)
{
    if (info == nullptr || object == nullptr)
        return Tavo::eOk;
    // This function releases the chain on each way out. Edits to it reach the object only through
    // setXData below.
    resbuf *data = object->xData(L"ACAD");
    if (data == nullptr)
        return Tavo::eOk;
    KtDbDatabase *db = object->database();
    const KtDb::MeasurementValue measurement = db ? db->measurement() : KtDb::kEnglish;
    const bool fix = info->fixErrors();

    int errors = 0;
    resbuf *open = nullptr;
    try {
        open = findDimOverrides(data);
    } catch (const PvException &) {
        // A group that can't be parsed loses everything behind the first item, even when not
        // fixing; that touches only the local chain.
        info->printError(object, L"Dimension overrides", L"Invalid", L"Removed");
        (void)ktutRelRb(data->rbnext);
        data->rbnext = nullptr;
        errors = 1;
    }
    // The errors test lets the failed parse above, which also leaves open null, go on to the
    // reporting at the end.
    if (errors == 0 && (open == nullptr || open->rbnext == nullptr)) {
        (void)ktutRelRb(data);
        return Tavo::eOk;
    }

    // Each step takes a 1070 item with the variable's code and the item after it as the value. The
    // closing 1002 item ends the walk.
    for (resbuf *pair = open ? open->rbnext : nullptr; pair != nullptr && pair->restype == 1070;) {
        const int code = pair->resval.rint;
        resbuf *value = pair->rbnext;
        const KtDbDimOverrideAuditKind kind = dimOverrideAuditKind(code);
        // A code at the very end of the chain has no value. It gets eInvalidInput, which leads to
        // the removal branch and not to a reset.
        const Tavo::ErrorStatus es =
                value == nullptr ? Tavo::eInvalidInput : dimOverrideAuditCheck(kind, *value, db);
        // Only the one value is replaced and the walk goes on. For code 40 with a 1070 value, the
        // integer type isn't a real, so a fix turns it into a 1040 item with the default.
        if (es == Tavo::eInvalidResBuf) {
            ++errors;
            info->printError(
                    object,
                    ktdbFormatErrMessage(L"Dimension overrides data with group code %d", code)
                            .kwszPtr(),
                    L"Invalid", L"Set to Default");
            if (fix)
                dimOverrideAuditReset(*value, code, kind, measurement);
        } else if (es != Tavo::eOk) {
            ++errors;
            info->printError(object, L"Dimension overrides", L"Invalid", L"Removed");
            if (fix) {
                // Only the broken group goes: other "ACAD" items stay.
                dimOverrideAuditDropGroup(data, open);
                // The drop has released pair and value, so the walk must not go on. Without fixing
                // it does continue, and each further error is counted.
                break;
            }
        }
        if (value == nullptr)
            break;
        pair = value->rbnext;
    }

    Tavo::ErrorStatus result = Tavo::eOk;
    if (errors > 0) {
        info->errorsFound(errors);
        if (!fix) {
            result = Tavo::eLeftErrorsUnfixed;
        } else {
            bool written = false;
            // An object not open for write is upgraded just for the write and then returned to its
            // former state, whether or not the write succeeded.
            if (object->isWriteEnabled()) {
                written = object->setXData(data) == Tavo::eOk;
            } else if (object->upgradeOpen() == Tavo::eOk) {
                written = object->setXData(data) == Tavo::eOk;
                (void)object->downgradeOpen();
            }
            // Errors count as fixed only once the object has accepted the chain; a failed upgrade
            // or write leaves them all unfixed.
            if (written) {
                info->errorsFixed(errors);
                result = Tavo::eFixedAllErrors;
            } else {
                result = Tavo::eLeftErrorsUnfixed;
            }
        }
    }
    (void)ktutRelRb(data);
    return result;
}
