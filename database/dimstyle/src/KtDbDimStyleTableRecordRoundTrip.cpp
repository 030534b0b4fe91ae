// Dimension style records and older file versions: the variables an older version cannot hold
// are put aside before a save and taken back after a load; the record's audit, open, close and
// erase hooks.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimensionXData.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObject.h"
#include "KtDbXrecord.h"
#include "KtDmUtil.h"
#include "KtMTextCodePage.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "KtSysVarAuditor.h"
#include "KtSysVarValidator.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cwctype>

namespace {

// These two markers are the 102 strings that open a group in the round-trip xrecord. The
// ACAD_DSTYLE_ names below them are application names for extended data instead, one application
// per variable. Save and load share the constants, so a changed spelling would leave values in
// existing files unfound.
const wchar_t kDimRoundTripR14[] = L"ACADR14ROUNDTRIP";
const wchar_t kDimRoundTripR2010[] = L"ACADR2010ROUNDTRIP";
const wchar_t kDimRtExtEnabled[] = L"ACAD_DSTYLE_DIMEXT_ENABLED";
const wchar_t kDimRtExtLength[] = L"ACAD_DSTYLE_DIMEXT_LENGTH";
const wchar_t kDimRtJogAngle[] = L"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL";
const wchar_t kDimRtArcSymbol[] = L"ACAD_DSTYLE_DIMARC_LENGTH_SYMBOL";
const wchar_t kDimRtLinetype[] = L"ACAD_DSTYLE_DIM_LINETYPE";
const wchar_t kDimRtExt1Linetype[] = L"ACAD_DSTYLE_DIM_EXT1_LINETYPE";
const wchar_t kDimRtExt2Linetype[] = L"ACAD_DSTYLE_DIM_EXT2_LINETYPE";

// 45 degrees in radians. A jog angle exactly equal to it is not put aside by setRtJogAngle.
constexpr double kDimRtQuarterPi = 0.7853981633974483;
// 5 degrees in radians; with the 90 degrees below it bounds, both ends included, the jog angle
// that getRtJogAngle accepts outside undo.
constexpr double kDimRtJogMin = 0.08726646259971647;
constexpr double kDimRtJogMax = 1.5707963267948966;

// Compares without regard to case. A null on either side gives false, even when both are null.
bool dimRtSameNoCase(const wchar_t *a, const wchar_t *b)
{
    if (a == nullptr || b == nullptr)
        return false;
    for (; *a && *b; ++a, ++b) {
        if (std::towupper(*a) != std::towupper(*b))
            return false;
    }
    // The loop ends at the first terminator, so the strings match only if both ended there:
    // "ACADR14" against "ACADR14ROUNDTRIP" compares 0 with 'R' and fails.
    return *a == *b;
}

bool dimRtIsMarker(const resbuf *rb, const wchar_t *marker)
{
    return rb != nullptr && rb->restype == 102 && dimRtSameNoCase(rb->resval.rstring, marker);
}

// The text has to be compared as well as the code, because the opening "{" of a group is a 1002
// item too.
bool dimRtIsClose(const resbuf *rb)
{
    return rb != nullptr && rb->restype == 1002 && rb->resval.rstring != nullptr
           && std::wcscmp(rb->resval.rstring, L"}") == 0;
}

/// Appends (code, value) pairs to a group under construction.
struct KtDbDimRtGroup
{
    // First item of the list. The struct owns the list until finish() hands it over.
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    // Set by the first add(). It tells a group that holds values from one with only its opening
    // items, so that decomposeForSave can leave out an empty R2010 group.
    bool any = false;

    explicit KtDbDimRtGroup(const wchar_t *marker)
    {
        // Opening layout: 102 marker, 1000 "DSTYLE", 1002 "{". dimRtReadPairs steps over exactly
        // these items in this order before it looks for pairs, so the two must change together.
        head = ktutBuildList(102, marker, 1000, L"DSTYLE", 1002, L"{", RB_NONE);
        tail = ktutLastResBuf(head);
    }

    // Takes over value, which has to be a single item, since it becomes the new tail as it is. A
    // dimfrac of 2 goes in as 1070 with 276, followed by 70 with 2.
    void add(short code, resbuf *value)
    {
        resbuf *pair = ktutNewRb(1070);
        pair->resval.rint = code;
        pair->rbnext = value;
        tail->rbnext = pair;
        tail = value;
        any = true;
    }

    void int16(short code, int value)
    {
        resbuf *rb = ktutNewRb(70);
        rb->resval.rint = static_cast<short>(value);
        add(code, rb);
    }

    void real(short code, double value)
    {
        resbuf *rb = ktutNewRb(40);
        rb->resval.rreal = value;
        add(code, rb);
    }

    void id(short code, const KtDbObjectId &value)
    {
        // The id travels as an object name in a 340 item; readR14Roundtrip turns it back with
        // ktdbGetObjectId and refuses any other item type for a block.
        resbuf *rb = ktutNewRb(340);
        (void)ktdbGetHqsName(rb->resval.rlname, value);
        add(code, rb);
    }

    void text(short code, const KtString &value)
    {
        // The string is built as a DXF group 0 item, which is why readR2010Roundtrip tests for
        // restype 0 on the two text variables.
        add(code, ktutBuildList(RB_DXF0, value.kwszPtr(), RB_NONE));
    }

    /// The finished group; it belongs to the caller.
    resbuf *finish()
    {
        tail->rbnext = ktutBuildList(1002, L"}", RB_NONE);
        resbuf *group = head;
        // With head cleared the destructor no longer holds the list, so the caller's group is not
        // released twice. tail is null too, so nothing may be added after this.
        head = tail = nullptr;
        return group;
    }

    // Releases a group that was never finished, as happens in decomposeForSave when no R2010 value
    // differs from its default.
    ~KtDbDimRtGroup() { (void)ktutRelRb(head); }
};

bool dimRtIsLineWeight(int value)
{
    // The permitted weights are unevenly spaced, so a range test would not do: 22 lies between 20
    // and 25 and is refused.
    static constexpr int kWeights[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                       50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return std::find(std::begin(kWeights), std::end(kWeights), value) != std::end(kWeights);
}

// Turns the handle string written by dimRtHandleText back into an id of db. Without a database,
// with an item that is not a string, or with a handle that is null or unknown to db, the result is
// a null id.
KtDbObjectId dimRtIdOfHandleText(const resbuf &rb, KtDbDatabase *db)
{
    KtDbObjectId id;
    if (db != nullptr && GetResvalTypeFromDxftype(rb.restype) == RB_STRING
        && rb.resval.rstring != nullptr) {
        const KtDbHandle handle(rb.resval.rstring);
        // The id is reset explicitly so that a failed lookup cannot leave a partly filled value
        // behind.
        if (handle.isNull() || db->getKtDbObjectId(id, false, handle) != Tavo::eOk)
            id = KtDbObjectId();
    }
    return id;
}

// Writes the handle as text in a 1005 item, the extended data code for a database handle. The
// caller owns the item; setRtData takes it over.
resbuf *dimRtHandleText(const KtDbObjectId &id)
{
    resbuf *rb = ktutNewRb(1005);
    wchar_t buffer[20] = {};
    id.handle().getIntoAsciiBuffer(buffer);
    ktutBuildRbString(rb, buffer);
    return rb;
}

} // namespace

// ---- The round-trip xrecord -----------------------------------------------------------------

void KtDbDimStyleTableRecordImp::storeRoundTripGroup(const wchar_t *marker, resbuf *group)
{
    // Ownership of group passes to this method whatever happens: it is released at once if the
    // xrecord cannot be opened, otherwise it joins the chain and is released with it after the
    // xrecord is written.
    KtDbObject *dictionary = nullptr;
    KtDbXrecord *xrecord = nullptr;
    if (openRoundTrip(group != nullptr, dictionary, xrecord) != Tavo::eOk) {
        (void)ktutRelRb(group);
        return;
    }
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, database());
    // A group of an earlier save is replaced, not repeated.
    resbuf **link = &chain;
    // link points at the pointer that leads to the current item, so a group can be cut out at the
    // head or in the middle in the same way. When the loop ends it points at the end of the chain,
    // where the new group is attached.
    while (*link != nullptr) {
        resbuf *item = *link;
        if (!dimRtIsMarker(item, marker)) {
            link = &item->rbnext;
            continue;
        }
        // A group runs from its marker to the closing "}". Stopping before the next 102 item as
        // well keeps a group without a closing brace from taking the following group with it.
        resbuf *last = item;
        while (last->rbnext != nullptr && !dimRtIsClose(last) && last->rbnext->restype != 102)
            last = last->rbnext;
        *link = last->rbnext;
        // The group must be cut loose before it is released, or the release would run on into the
        // rest of the chain.
        last->rbnext = nullptr;
        (void)ktutRelRb(item);
    }
    *link = group;
    if (chain != nullptr) {
        (void)xrecord->setFromRbChain(*chain, database());
    } else {
        // setFromRbChain takes a reference, so an emptied chain is passed as one RB_NONE item.
        // This is reached when group is null and no other application's group remains.
        resbuf empty{};
        empty.restype = static_cast<short>(RB_NONE);
        (void)xrecord->setFromRbChain(empty, database());
    }
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    (void)dictionary->close();
}

// ---- Extended data of the "ACAD_DSTYLE_" applications -----------------------------------------

void KtDbDimStyleTableRecordImp::setRtData(const wchar_t *application, short code, resbuf *value,
                                           KtDbObject *target)
{
    // Extended data can be attached only under a registered application name, so the name is
    // registered before the list is set.
    if (KtDbDatabase *db = database())
        (void)db->newRegApp(application);
    // The stored list is the application name, the variable's code, then the value. For the fixed
    // extension line switch that gives 1001 with the name, 1070 with 383 and 1070 with 1.
    // takeRtData expects the same order.
    resbuf *data = ktutBuildList(1001, application, 1070, static_cast<int>(code), RB_NONE);
    if (data == nullptr) {
        (void)ktutRelRb(value);
        return;
    }
    // The value becomes the third item, so releasing data below also releases it. Callers hand
    // value over and must not release it themselves; the failure path above releases it too.
    data->rbnext->rbnext = value;
    if (target)
        (void)target->setXData(data);
    else
        (void)setXData(data, false);
    (void)ktutRelRb(data);
}

// Reads the value stored by setRtData and removes the application's data from the record. The
// result is a copy that the caller releases, or null if there was no data or its code did not
// match.
resbuf *KtDbDimStyleTableRecordImp::takeRtData(const wchar_t *application, short code)
{
    resbuf *data = xData(application);
    if (data == nullptr)
        return nullptr;
    resbuf *value = nullptr;
    const resbuf *first = data->rbnext;
    // The item after the name must be a short that equals the expected code, and a value must
    // follow it. Otherwise value stays null, though the data is still removed below.
    if (first != nullptr && GetResvalTypeFromDxftype(first->restype) == RB_SHORT
        && first->resval.rint == code && first->rbnext != nullptr)
        (void)ktutRbDupItem(first->rbnext, value);
    (void)ktutRelRb(data);
    // A list with only the application name tells setXData to delete that application's data. This
    // keeps the loaded record from carrying a second copy of a value that now lives in m_data.
    resbuf *bare = ktutBuildList(1001, application, RB_NONE);
    (void)setXData(bare, false);
    (void)ktutRelRb(bare);
    return value;
}

void KtDbDimStyleTableRecordImp::setRtBgrndTxtColor(KtDbObject *target)
{
    // Nothing is written only when both fill mode and fill color are at their defaults; a color
    // that differs is kept even while the mode is 0. Without a target the data goes on the record
    // itself.
    const KtCmColor fillColor = m_data.dimtfillclr();
    if (m_data.dimtfill() == 0 && fillColor == KtDbDimStyleInfo::defDimtfillclr)
        return;
    (void)ktdbSetDimTextBackground(target ? target : facade(), m_data.dimtfill(), &fillColor,
                                   false);
}

void KtDbDimStyleTableRecordImp::setRtExtLineFixLenEnable(KtDbObject *target)
{
    if (!m_data.dimfxlenOn())
        return;
    resbuf *on = ktutNewRb(1070);
    on->resval.rint = 1;
    setRtData(kDimRtExtEnabled, 383, on, target);
}

void KtDbDimStyleTableRecordImp::setRtExtLineFixLen(KtDbObject *target)
{
    // Uses the same condition as setRtExtLineFixLenEnable, so the switch and the length are
    // written together or not at all.
    if (!m_data.dimfxlenOn())
        return;
    resbuf *length = ktutNewRb(1040);
    length->resval.rreal = m_data.dimfxlen();
    setRtData(kDimRtExtLength, 378, length, target);
}

void KtDbDimStyleTableRecordImp::setRtJogAngle(KtDbObject *target)
{
    // An exact comparison: only the very default value is skipped. With no entry in the file,
    // getRtJogAngle leaves the loaded angle untouched.
    if (m_data.dimjogang() == kDimRtQuarterPi)
        return;
    resbuf *angle = ktutNewRb(1040);
    angle->resval.rreal = m_data.dimjogang();
    setRtData(kDimRtJogAngle, 384, angle, target);
}

void KtDbDimStyleTableRecordImp::setRtArcSymbolType(KtDbObject *target)
{
    if (m_data.dimarcsym() == 0)
        return;
    resbuf *symbol = ktutNewRb(1070);
    symbol->resval.rint = m_data.dimarcsym();
    setRtData(kDimRtArcSymbol, 379, symbol, target);
}

void KtDbDimStyleTableRecordImp::setRtDimLinetype(KtDbObject *target)
{
    if (!m_data.dimltype().isNull())
        setRtData(kDimRtLinetype, 380, dimRtHandleText(m_data.dimltype()), target);
}

void KtDbDimStyleTableRecordImp::setRtDimExt1Linetype(KtDbObject *target)
{
    if (!m_data.dimltex1().isNull())
        setRtData(kDimRtExt1Linetype, 381, dimRtHandleText(m_data.dimltex1()), target);
}

void KtDbDimStyleTableRecordImp::setRtDimExt2Linetype(KtDbObject *target)
{
    if (!m_data.dimltex2().isNull())
        setRtData(kDimRtExt2Linetype, 382, dimRtHandleText(m_data.dimltex2()), target);
}

void KtDbDimStyleTableRecordImp::getRtBgrndTxtColor()
{
    // Both variables are seeded with the current values before the call, and m_data is written
    // only if the call reports a background.
    int fillMode = m_data.dimtfill();
    KtCmColor fillColor = m_data.dimtfillclr();
    if (!ktdbGetDimTextBackground(facade(), fillMode, fillColor))
        return;
    (void)m_data.setDimtfill(static_cast<short>(fillMode));
    (void)m_data.setDimtfillclr(fillColor);
    // The application data is cleared once it is read, as takeRtData does for the other variables.
    resbuf *bare = ktutBuildList(1001, L"ACAD_DSTYLE_DIMTEXT_FILL", RB_NONE);
    (void)setXData(bare, false);
    (void)ktutRelRb(bare);
}

void KtDbDimStyleTableRecordImp::getRtExtLineFixLenEnable()
{
    // A value of the wrong type, or one the setter refuses, is dropped without an error. The
    // record is marked for recompute only after the setter has succeeded; the other getRt readers
    // built on takeRtData follow the same rule.
    resbuf *value = takeRtData(kDimRtExtEnabled, 383);
    if (value != nullptr && GetResvalTypeFromDxftype(value->restype) == RB_SHORT
        && m_data.setDimfxlenOn(value->resval.rint != 0) == Tavo::eOk)
        setModifiedForRecompute();
    (void)ktutRelRb(value);
}

void KtDbDimStyleTableRecordImp::getRtExtLineFixLen()
{
    resbuf *value = takeRtData(kDimRtExtLength, 378);
    if (value != nullptr && GetResvalTypeFromDxftype(value->restype) == RB_REAL
        && m_data.setDimfxlen(value->resval.rreal) == Tavo::eOk)
        setModifiedForRecompute();
    (void)ktutRelRb(value);
}

void KtDbDimStyleTableRecordImp::getRtJogAngle()
{
    resbuf *value = takeRtData(kDimRtJogAngle, 384);
    if (value != nullptr && GetResvalTypeFromDxftype(value->restype) == RB_REAL) {
        const double angle = value->resval.rreal;
        // The range applies only outside undo. An angle of 0.05 is below the 5 degree minimum and
        // is ignored on a normal load, but during undo it goes straight to the setter.
        if ((isUndoing() || (angle >= kDimRtJogMin && angle <= kDimRtJogMax))
            && m_data.setDimjogang(angle) == Tavo::eOk)
            setModifiedForRecompute();
    }
    (void)ktutRelRb(value);
}

void KtDbDimStyleTableRecordImp::getRtArcSymbolType()
{
    resbuf *value = takeRtData(kDimRtArcSymbol, 379);
    if (value != nullptr && GetResvalTypeFromDxftype(value->restype) == RB_SHORT) {
        const short symbol = value->resval.rint;
        // Outside undo only the symbols 0, 1 and 2 are taken; any other number leaves dimarcsym as
        // it was loaded.
        if ((isUndoing() || (symbol >= 0 && symbol <= 2))
            && m_data.setDimarcsym(symbol) == Tavo::eOk)
            setModifiedForRecompute();
    }
    (void)ktutRelRb(value);
}

namespace {

// Shared by the three linetype readers, which differ only in the setter they pass. A null value
// means no data was stored and changes nothing; the caller keeps ownership of value and releases
// it.
template <class Set>
void dimRtRestoreLinetype(KtDbDimStyleTableRecordImp &imp, resbuf *value, Set set)
{
    if (value == nullptr)
        return;
    const KtDbObjectId id = dimRtIdOfHandleText(*value, imp.database());
    // During undo the id is set without being validated. On a normal load a linetype that fails
    // validation is skipped, and the variable keeps its loaded value.
    if (!imp.isUndoing()) {
        KtSysVarValidator<KtDbHardPointerId> validator(imp.database(), L"", KtDbHardPointerId(id));
        if (validator.ValidateLinetype(true) != Tavo::eOk)
            return;
    }
    if ((imp.dimStyleDataForWrite().*set)(KtDbHardPointerId(id)) == Tavo::eOk)
        imp.setModifiedForRecompute();
}

/// Hands each code and value pair (a 1070 item, then the value) of the group whose 1000 item
/// follows cursor to apply, within the group's 1002 braces. cursor goes past the group, or to
/// where the group breaks off; false when no group opens there.
template <class Apply> bool dimRtReadPairs(resbuf *&cursor, const Apply &apply)
{
    // cursor stands on the 102 marker, so even a failed read moves it on. composeForLoad relies on
    // this: a cursor that has not moved means that the item was not a known marker.
    resbuf *rb = cursor ? cursor->rbnext : nullptr;
    if (rb == nullptr || rb->restype != 1000) {
        cursor = rb;
        return false;
    }
    rb = rb->rbnext;
    if (rb == nullptr || rb->restype != 1002) {
        cursor = rb;
        return false;
    }
    rb = rb->rbnext;
    while (rb != nullptr && rb->restype == 1070) {
        const short code = rb->resval.rint;
        const resbuf *value = rb->rbnext;
        // A code with no value after it ends the chain. The pairs before it have already been
        // applied, and cursor becomes null.
        if (value == nullptr) {
            rb = nullptr;
            break;
        }
        rb = value->rbnext;
        apply(code, value);
    }
    // Skips the closing brace. If the pairs stop at something else, cursor is left on that item,
    // and it stays in the chain.
    if (rb != nullptr && rb->restype == 1002)
        rb = rb->rbnext;
    cursor = rb;
    return true;
}
} // namespace

void KtDbDimStyleTableRecordImp::getRtDimLinetype()
{
    resbuf *value = takeRtData(kDimRtLinetype, 380);
    dimRtRestoreLinetype(*this, value, &KtDbDimStyleInfo::setDimltype);
    (void)ktutRelRb(value);
}

void KtDbDimStyleTableRecordImp::getRtDimExt1Linetype()
{
    resbuf *value = takeRtData(kDimRtExt1Linetype, 381);
    dimRtRestoreLinetype(*this, value, &KtDbDimStyleInfo::setDimltex1);
    (void)ktutRelRb(value);
}

void KtDbDimStyleTableRecordImp::getRtDimExt2Linetype()
{
    resbuf *value = takeRtData(kDimRtExt2Linetype, 382);
    dimRtRestoreLinetype(*this, value, &KtDbDimStyleInfo::setDimltex2);
    (void)ktutRelRb(value);
}

// ---- The xrecord groups ---------------------------------------------------------------------

bool KtDbDimStyleTableRecordImp::readR14Roundtrip(resbuf *&cursor)
{
    KtDbDatabase *db = database();
    const bool check = !isUndoing();
    // Returns true as soon as the group opens properly, even if it holds no pairs or every value
    // is refused. composeForLoad needs only to know that the group was there.
    return dimRtReadPairs(cursor, [&](short code, const resbuf *value) {
        Tavo::ErrorStatus es = Tavo::eNotApplicable;
        // resval is a union, so this number means something only for a 70 item. Every case that
        // uses it tests isShort first.
        const short number = value->resval.rint;
        auto block = [&](Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtDbHardPointerId),
                         const wchar_t *name) {
            if (value->restype != 340)
                return Tavo::eNotApplicable;
            KtDbObjectId id;
            (void)ktdbGetObjectId(id, value->resval.rlname);
            // Outside undo the block must pass validation before it is set. A refused block
            // reports eNotApplicable, so the variable stays as loaded and the record is not
            // marked.
            if (check
                && KtSysVarValidator<KtDbHardPointerId>(db, name, KtDbHardPointerId(id))
                                   .ValidateDimBlock()
                           != Tavo::eOk)
                return Tavo::eNotApplicable;
            return (m_data.*set)(KtDbHardPointerId(id));
        };
        const bool isShort = value->restype == 70;
        switch (code) {
        case 79:
            if (isShort && (!check || (number >= 0 && number <= 3)))
                es = m_data.setDimazin(number);
            break;
        case 148:
            if (value->restype == 40 && (!check || value->resval.rreal >= 0.0))
                es = m_data.setDimaltrnd(value->resval.rreal);
            break;
        case 179:
            if (isShort && (!check || (number >= -1 && number <= 8)))
                es = m_data.setDimadec(number);
            break;
        case 276:
            if (isShort && (!check || (number >= 0 && number <= 2)))
                es = m_data.setDimfrac(number);
            break;
        case 277:
            if (isShort && (!check || (number >= 1 && number <= 6)))
                es = m_data.setDimlunit(number);
            break;
        case 278:
            if (isShort)
                es = m_data.setDimdsep(static_cast<short>(number & 0xFF));
            break;
        case 279:
            if (isShort && (!check || (number >= 0 && number <= 2)))
                es = m_data.setDimtmove(number);
            break;
        case 289:
            if (isShort && (!check || (number >= 0 && number <= 3)))
                es = m_data.setDimatfit(number);
            break;
        case 371:
        case 372:
            // Both line weights share one test against the fixed list; the code then picks the
            // setter, 371 for dimlwd and 372 for dimlwe.
            if (isShort && (!check || dimRtIsLineWeight(number)))
                es = code == 371 ? m_data.setDimlwd(static_cast<KtDb::LineWeight>(number))
                                 : m_data.setDimlwe(static_cast<KtDb::LineWeight>(number));
            break;
        case 341:
            es = block(&KtDbDimStyleInfo::setDimldrblk, L"Dim\"ldrblk\"");
            break;
        case 342:
            es = block(&KtDbDimStyleInfo::setDimblk, L"Dim\"blk\"");
            break;
        case 343:
            es = block(&KtDbDimStyleInfo::setDimblk1, L"Dim\"blk1\"");
            break;
        case 344:
            es = block(&KtDbDimStyleInfo::setDimblk2, L"Dim\"blk2\"");
            break;
        default:
            break;
        }
        // es starts as eNotApplicable, so an unknown code, a wrong type or an out-of-range number
        // does not mark the record.
        if (es == Tavo::eOk)
            setModifiedForRecompute();
    });
}

void KtDbDimStyleTableRecordImp::readR2010Roundtrip(resbuf *&cursor)
{
    (void)dimRtReadPairs(cursor, [&](short code, const resbuf *value) {
        Tavo::ErrorStatus es = Tavo::eNotApplicable;
        // Built before the switch for the two string variables. It is empty for other item types,
        // and those cases test for restype 0 before they use it.
        const KtString text(value->restype == 0 && value->resval.rstring ? value->resval.rstring
                                                                         : L"");
        switch (code) {
        case 294:
            if (value->restype == 70)
                es = m_data.setDimtxtdirection(value->resval.rint == 1);
            break;
        case 295:
            if (value->restype == 40)
                es = m_data.setDimaltmzf(value->resval.rreal);
            break;
        case 297:
            if (value->restype == 40)
                es = m_data.setDimmzf(value->resval.rreal);
            break;
        case 296:
            if (value->restype == 0)
                es = m_data.setDimaltmzs(text);
            break;
        case 298:
            if (value->restype == 0)
                es = m_data.setDimmzs(text);
            break;
        default:
            break;
        }
        if (es == Tavo::eOk)
            setModifiedForRecompute();
    });
}

// ---- Save and load --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimStyleTableRecordImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                               KtDbObject *&replaceObj,
                                                               KtDbObjectId &replaceId,
                                                               bool &exchangeXData)
{
    (void)KtDbSymbolTableRecordImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // Whatever the base class put here is cleared: no substitute object is offered, and the record
    // itself is saved with the extra data attached to it.
    replaceObj = nullptr;
    replaceId = KtDbObjectId();
    const int target = static_cast<int>(version);
    if (target > 27)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    const KtDbDimStyleInfo &d = m_data;
    // Three ranges are handled here. Versions 22 to 25 get extended data, 21 and below get the R14
    // group, and 26 and 27 get neither. The R2010 group further down applies to all versions up to
    // 27.
    if (target >= 22 && target <= 25) {
        setRtBgrndTxtColor();
        setRtExtLineFixLenEnable();
        setRtExtLineFixLen();
        setRtJogAngle();
        setRtArcSymbolType();
        setRtDimLinetype();
        setRtDimExt1Linetype();
        setRtDimExt2Linetype();
    } else if (target <= 21) {
        // A pair is written only when the value differs from the constant tested here. On load a
        // missing pair leaves the variable alone, so these constants must agree with the values a
        // record has when the file says nothing.
        KtDbDimRtGroup group(kDimRoundTripR14);
        if (d.dimazin() != 0)
            group.int16(79, d.dimazin());
        if (d.dimaltrnd() != 0.0)
            group.real(148, d.dimaltrnd());
        if (d.dimadec() != 0)
            group.int16(179, d.dimadec());
        if (d.dimfrac() != 0)
            group.int16(276, d.dimfrac());
        if (d.dimlunit() != 2)
            group.int16(277, d.dimlunit());
        if (d.dimdsep() != L'.')
            group.int16(278, d.dimdsep());
        if (d.dimtmove() != 0)
            group.int16(279, d.dimtmove());
        if (d.dimatfit() != 3)
            group.int16(289, d.dimatfit());
        if (!d.dimldrblk().isNull())
            group.id(341, d.dimldrblk());
        if (!d.dimblk().isNull())
            group.id(342, d.dimblk());
        if (!d.dimblk1().isNull())
            group.id(343, d.dimblk1());
        if (!d.dimblk2().isNull())
            group.id(344, d.dimblk2());
        if (d.dimlwd() != -2)
            group.int16(371, d.dimlwd());
        if (d.dimlwe() != -2)
            group.int16(372, d.dimlwe());
        // Stored even when it has no pairs, unlike the R2010 group. Its presence alone sets
        // foundR14 on load, which stops composeForLoad from deriving the leader arrow and the
        // units from other variables.
        storeRoundTripGroup(kDimRoundTripR14, group.finish());
    }

    KtDbDimRtGroup later(kDimRoundTripR2010);
    if (d.dimtxtdirection())
        later.int16(294, 1);
    // 100.0 is the value that needs no pair, here and for dimmzf below.
    if (d.dimaltmzf() != 100.0)
        later.real(295, d.dimaltmzf());
    if (!d.dimaltmzs().isEmpty())
        later.text(296, d.dimaltmzs());
    if (d.dimmzf() != 100.0)
        later.real(297, d.dimmzf());
    if (!d.dimmzs().isEmpty())
        later.text(298, d.dimmzs());
    if (later.any)
        storeRoundTripGroup(kDimRoundTripR2010, later.finish());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimStyleTableRecordImp::composeForLoad(KtDbObject *object, int fileType,
                                                             KtDb::KtDbDwgVersion version)
{
    (void)KtDbSymbolTableRecordImp::composeForLoad(object, fileType, version);
    const int loaded = static_cast<int>(version);
    (void)assertWriteEnabled(true, true);
    // After a save in an older version the record takes back the very values it lent the file:
    // that is no change its dimensions must rebuild for, so the mark stays as it was then.
    const KtDbDimStyleInfo before(m_data);
    const bool wasModified = m_modifiedForRecompute;
    const std::int32_t changes = m_changeCount;

    // The two texts of an 8-bit drawing file are decoded for the drawing's code page and the
    // fonts of the dimension text style (a text the filer already decoded stays as it is).
    if (fileType == 0 && loaded <= 26) {
        auto *record = static_cast<KtDbDimStyleTableRecord *>(facade());
        KtString post = m_data.dimpost();
        if (correctTextCoding(post, database(), m_data.dimtxsty()))
            (void)record->setDimpost(post.kwszPtr());
        KtString apost = m_data.dimapost();
        if (correctTextCoding(apost, database(), m_data.dimtxsty()))
            (void)record->setDimapost(apost.kwszPtr());
    }

    bool foundR14 = false;
    KtDbObject *dictionary = nullptr;
    KtDbXrecord *xrecord = nullptr;
    // The extension dictionary is tested first, so a record without one skips the xrecord
    // altogether. The false matches storeRoundTripGroup's argument when it has no group to add.
    if (!getXDictionaryId().isNull() && openRoundTrip(false, dictionary, xrecord) == Tavo::eOk) {
        resbuf *chain = nullptr;
        (void)xrecord->rbChain(&chain, database());
        resbuf **link = &chain;
        while (*link != nullptr) {
            resbuf *item = *link;
            resbuf *cursor = item;
            // The reader is called before the || is evaluated, so a second R14 group is still read
            // and consumed even when foundR14 is already true.
            if (dimRtIsMarker(item, kDimRoundTripR14))
                foundR14 = readR14Roundtrip(cursor) || foundR14;
            else if (dimRtIsMarker(item, kDimRoundTripR2010))
                readR2010Roundtrip(cursor);
            if (cursor == item) {
                link = &item->rbnext; // another application's group stays
                continue;
            }
            // Take the items the reader consumed out of the chain.
            resbuf *last = item;
            // Finds the last consumed item, the one just before cursor. If the group broke off at
            // the end of the chain, cursor is null and everything from item onward is taken.
            while (last->rbnext != cursor)
                last = last->rbnext;
            last->rbnext = nullptr;
            *link = cursor;
            (void)ktutRelRb(item);
        }
        // The groups of other applications are written back without the consumed ones. If nothing
        // is left, the xrecord is dropped rather than kept empty.
        if (chain != nullptr) {
            (void)xrecord->setFromRbChain(*chain, database());
            (void)ktutRelRb(chain);
            (void)xrecord->close();
        } else {
            dropRoundTrip(dictionary, xrecord);
        }
        (void)dictionary->close();
        (void)releaseExtensionDictionary();
    }

    // With no R14 group the leader arrow follows the dimension arrow: the name of dimblk, or that
    // of dimblk1 if the first is empty. If both are empty, dimldrblk is not touched. This must
    // come after the xrecord is read, since foundR14 decides it.
    if (loaded <= 21 && !foundR14) {
        KtString name = KtDmUtil::arrowName(m_data.dimblk());
        if (name.isEmpty())
            name = KtDmUtil::arrowName(m_data.dimblk1());
        if (!name.isEmpty())
            (void)setArrowByName(&KtDbDimStyleInfo::setDimldrblk, name.kwszPtr());
    }
    if (loaded <= 16 && !foundR14) {
        KtDbDatabase *db = database();
        // The database's linear unit and fraction format are combined into one unit number, then
        // split again into the record's two variables. Without a database the number is 0.
        const int units = db ? KtDmUtil::dimunit(db->dimlunit(), db->dimfrac()) : 0;
        (void)m_data.setDimlunit(static_cast<short>(KtDmUtil::dimlunit(units)));
        (void)m_data.setDimfrac(static_cast<short>(KtDmUtil::dimfrac(units)));
    }
    // This also runs for versions below 22, for which decomposeForSave writes no such data; the
    // readers then find nothing and change nothing.
    if (loaded <= 25) {
        getRtBgrndTxtColor();
        getRtExtLineFixLenEnable();
        getRtExtLineFixLen();
        getRtJogAngle();
        getRtArcSymbolType();
        getRtDimLinetype();
        getRtDimExt1Linetype();
        getRtDimExt2Linetype();
    }
    if (!m_data.dimtxsty().isNull()) {
        KtDbObject *style = nullptr;
        if (ktdbOpenKtDbObject(style, m_data.dimtxsty(), KtDb::kForRead) == Tavo::eOk)
            (void)style->close();
    }
    // Has to come after every restore. If the record was unmarked on entry and the variables end
    // up equal to the copy taken then, both the mark and the change count go back. A mark that was
    // already set is never cleared here.
    if (m_modifiedForRecompute && !wasModified && !dimVarsDiffer(before)) {
        m_modifiedForRecompute = false;
        m_changeCount = changes;
    }
    return Tavo::eOk;
}

// ---- Audit, open, close, erase --------------------------------------------------------------

Tavo::ErrorStatus KtDbDimStyleTableRecordImp::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus result = KtDbSymbolTableRecordImp::audit(auditInfo);
    // The base class result is final if it is unrecoverable, or if there is no audit object to
    // report to.
    if (result == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return result;
    KtDbDatabase *db = database();
    const Tavo::ErrorStatus own = m_data.auditDimInfo(auditInfo, db, facade());
    if (own == Tavo::eUnrecoverableErrors)
        return own;
    result = std::max(result, own);
    // This tests the database's own dimlfac, not the record's; the record's variables were handled
    // by auditDimInfo above.
    if (db == nullptr || db->dimlfac() != 0.0)
        return result;

    // The replacement depends on whether the drawing uses English or metric measurement.
    const double fixValue = KtDbDimStyleInfo::defValDimlfac(db->measurement());
    auditInfo->errorsFound(1);
    auditInfo->printError(facade(), L"Dimlfac", L"Not >0",
                          KtSysVarAuditContext::formatted(L"Set to %g", fixValue).kwszPtr());
    if (!auditInfo->fixErrors())
        return std::max(result, Tavo::eLeftErrorsUnfixed);
    bool stored = false;
    KtDbObject *self = facade();
    // The new value is set only while this record is open for write. If it was not, it is upgraded
    // for the one call and then downgraded again, so the caller finds it in its earlier open mode.
    if (self->isWriteEnabled()) {
        stored = db->setDimlfac(fixValue) == Tavo::eOk;
    } else if (self->upgradeOpen() == Tavo::eOk) {
        stored = db->setDimlfac(fixValue) == Tavo::eOk;
        (void)self->downgradeOpen();
    }
    // The error was counted as found earlier, but it counts as fixed only once the database has
    // accepted the value.
    if (!stored)
        return std::max(result, Tavo::eLeftErrorsUnfixed);
    auditInfo->errorsFixed(1);
    return std::max(result, Tavo::eFixedAllErrors);
}

Tavo::ErrorStatus KtDbDimStyleTableRecordImp::subOpen(KtDb::OpenMode mode)
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::subOpen(mode);
    // Each successful open for write starts with a clear mark, so the mark reflects changes made
    // since that open. Opening for read or a failed open leaves it alone.
    if (es == Tavo::eOk && mode == KtDb::kForWrite)
        m_modifiedForRecompute = false;
    return es;
}

Tavo::ErrorStatus KtDbDimStyleTableRecordImp::subClose()
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::subClose();
    if (es != Tavo::eOk)
        return es;
    (void)updateDimDataForClose();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimStyleTableRecordImp::subErase(bool erasing)
{
    return KtDbSymbolTableRecordImp::subErase(erasing);
}

void KtDbDimStyleTableRecordImp::setDefVar(KtDb::MeasurementValue measurement)
{
    m_data.setDefaultVar(measurement);
}

Tavo::ErrorStatus KtDbDimStyleTableRecordImp::updateDimDataForClose()
{
    // Only a record that is write enabled and not notify enabled may have its references changed
    // here.
    if (isNotifyEnabled() || !isWriteEnabled())
        return Tavo::eOk;
    KtDbDatabase *db = database();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    // For the working database the references are left as they are; the checks below run only for
    // other databases.
    if (s_pServices != nullptr && s_pServices->workingDatabase() == db)
        return Tavo::eOk;
    updateDimblkDataForClose(db);
    updateDimblk1DataForClose(db);
    updateDimblk2DataForClose(db);
    updateDimldrblkDataForClose(db);
    updateDimtxstyDataForClose(db);
    return Tavo::eOk;
}

namespace {

template <class Get, class Set>
void dimRtDropForeign(KtDbDimStyleInfo &data, KtDbDatabase *db, Get get, Set set)
{
    // Replaces a reference into another database with a null id, so the style does not keep
    // pointing outside db. An id that is already null, or that belongs to db, is not set again.
    const KtDbObjectId id = (data.*get)();
    if (!id.isNull() && id.database() != db)
        (void)(data.*set)(KtDbHardPointerId());
}

} // namespace

void KtDbDimStyleTableRecordImp::updateDimblkDataForClose(KtDbDatabase *db)
{
    dimRtDropForeign(m_data, db, &KtDbDimStyleInfo::dimblk, &KtDbDimStyleInfo::setDimblk);
}

void KtDbDimStyleTableRecordImp::updateDimblk1DataForClose(KtDbDatabase *db)
{
    dimRtDropForeign(m_data, db, &KtDbDimStyleInfo::dimblk1, &KtDbDimStyleInfo::setDimblk1);
}

void KtDbDimStyleTableRecordImp::updateDimblk2DataForClose(KtDbDatabase *db)
{
    dimRtDropForeign(m_data, db, &KtDbDimStyleInfo::dimblk2, &KtDbDimStyleInfo::setDimblk2);
}

void KtDbDimStyleTableRecordImp::updateDimldrblkDataForClose(KtDbDatabase *db)
{
    dimRtDropForeign(m_data, db, &KtDbDimStyleInfo::dimldrblk, &KtDbDimStyleInfo::setDimldrblk);
}

void KtDbDimStyleTableRecordImp::updateDimtxstyDataForClose(KtDbDatabase *db)
{
    dimRtDropForeign(m_data, db, &KtDbDimStyleInfo::dimtxsty, &KtDbDimStyleInfo::setDimtxsty);
}
