// Per-object dimension overrides: the DSTYLE group in an object's "ACAD" extended data, the
// effective style of an object, and the record's access to single variables by DXF code.

#include "KtDbDatabase.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtString.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <cstdint>
#include <cstring>
#include <vector>

// The two tables run in parallel: a position gives the extended-data code in this one and the
// plain DXF code for the same kind of value in the next. Position 1, for instance, pairs 1005 with
// 340, and position 2 pairs 1040 with 40. An entry inserted, removed or moved in one table needs
// the same change in the other.
const std::int32_t KtDimResBufUtil::xdata_codes[5] = {1000, 1005, 1040, 1070, 1090};
const std::int32_t KtDimResBufUtil::dxf_codes[5] = {1, 340, 40, 70, 90};

namespace {

/// The DXF codes of all variables, in the order the DSTYLE group lists them.
constexpr short kDimOverrideCodes[78] = {
        179, 170, 171, 143, 148, 274, 286, 273, 285, 4,   41,  289, 275, 79,  342, 343,
        344, 141, 176, 177, 178, 271, 46,  43,  278, 44,  42,  276, 147, 280, 341, 144,
        72,  277, 371, 372, 3,   45,  173, 40,  281, 282, 75,  76,  175, 77,  272, 146,
        73,  174, 48,  279, 172, 74,  71,  283, 47,  142, 145, 340, 140, 284, 288, 78,
        49,  290, 50,  69,  70,  90,  345, 346, 294, 297, 298, 295, 296, 347};

// These are the codes for which setDimVarToAddrByCode assigns a KtCmColor. The callers pass it the
// address of a KtCmColor once this returns true, so the list and that switch have to agree. A
// wrong code here would let the bytes of a number be copied over a colour object.
bool dimOverrideIsColor(int code)
{
    return code == 70 || code == 176 || code == 177 || code == 178;
}

// The downcast is unchecked. The callers in this file pass a record that has been tested for null
// or that came out of a successful cast().
KtDbDimStyleTableRecordImp *dimOverrideImp(KtDbDimStyleTableRecord *record)
{
    return static_cast<KtDbDimStyleTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

// Reads rstring without looking at restype, so the caller checks the type first. In an item of
// another type the same storage holds a number or a reference, not a text pointer.
bool dimOverrideSameText(const resbuf *rb, const wchar_t *text)
{
    return rb->resval.rstring != nullptr && std::wcscmp(rb->resval.rstring, text) == 0;
}

/// Whether two values of getByDxfCode differ: reals exactly (NaN always differs), texts by
/// comparison, references by stub, the rest by their 16-bit value.
bool dimOverrideDiffers(const resbuf &a, const resbuf &b)
{
    // The type of a alone picks the comparison. Both values therefore have to come from the same
    // DXF code, as they do in getDimstyleDataImpl and dimVarsDiffer.
    switch (a.restype) {
    case 1:
        return KtString(a.resval.rstring ? a.resval.rstring : L"")
                       .compare(b.resval.rstring ? b.resval.rstring : L"")
               != 0;
    case 340:
        return a.resval.rlname[0] != b.resval.rlname[0];
    case 40:
        // The negated equality is deliberate: with NaN on both sides a plain != and this form both
        // give true, whereas a tolerance test would not. A NaN variable is therefore reported as
        // changed even against an identical style.
        return !(a.resval.rreal == b.resval.rreal);
    default:
        return a.resval.rint != b.resval.rint;
    }
}

/// The extended-data item of a value of getByDxfCode (which is consumed).
resbuf *dimOverrideXDataItem(resbuf *value)
{
    // Maps the value in place and hands back the same item, so the caller must give up its own
    // pointer to it. Texts become 1000, references 1005, reals 1040 and everything else 1070.
    switch (value->restype) {
    case 1:
        value->restype = 1000;
        return value;
    case 340: {
        // The reference has to be read before rstring is set below, because rlname and rstring
        // share the storage of resval. The 1005 form carries the object's handle as text rather
        // than the reference itself.
        KtDbObjectId id;
        (void)ktdbGetObjectId(id, value->resval.rlname);
        value->restype = 1005;
        value->resval.rstring = nullptr;
        // A null reference, or one without a handle, still yields a 1005 item, but with a null
        // string. The code and value pair in the group thus stays complete.
        if (!id.isNull() && !id.handle().isNull()) {
            wchar_t buffer[20] = {};
            id.handle().getIntoAsciiBuffer(buffer);
            ktutBuildRbString(value, buffer);
        }
        return value;
    }
    case 40:
        value->restype = 1040;
        return value;
    default:
        // The number stays in resval.rint and the type alone changes, so variables that are flags,
        // counts or modes on other DXF codes travel as 16-bit items as well.
        value->restype = 1070;
        return value;
    }
}

} // namespace

// Rewrites the override group on entity so that it lists the variables in which record differs
// from the style styleId. The old group is cut out of the "ACAD" chain first, then a new one is
// built by comparing both records code by code and spliced in at the same place. If a real
// variable with code 41 is 2.5 in the style and 3.0 in record, the group becomes 1000 "DSTYLE",
// 1002 "{", 1070 41, 1040 3.0, 1002 "}".
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::getDimstyleDataImpl(KtDbObjectId styleId,
                                                                  KtDbObject *entity,
                                                                  KtDbDimStyleTableRecord *record)
{
    // A null entity or record gives the same status as a null style id, so the caller cannot tell
    // from the result which argument was missing.
    if (styleId.isNull() || entity == nullptr || record == nullptr)
        return Tavo::eNullObjectId;
    KtDbObject *opened = nullptr;
    if (ktdbOpenKtDbObject(opened, styleId, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eNullObjectId;
    // The id may open an object of another class. It is then closed again through opened, because
    // style is null and cannot be used for that.
    KtDbDimStyleTableRecord *style = KtDbDimStyleTableRecord::cast(opened);
    if (style == nullptr) {
        (void)opened->close();
        return Tavo::eNullObjectId;
    }

    // The "ACAD" data without an old group: before holds what precedes it, after what follows.
    resbuf *data = entity->xData(L"ACAD");
    // Starts at the head of the chain and stays there. The chain is cut behind the item that
    // precedes an old group, so ktutLastResBuf(before) later finds the splice point.
    resbuf *before = data;
    resbuf *after = nullptr;
    bool hadGroup = false;
    // The search looks one item ahead, because cutting the group out needs the item in front of
    // it. The first item is not tested as a group start; in extended data it is the application
    // name.
    for (resbuf *prev = data; prev != nullptr && prev->rbnext != nullptr; prev = prev->rbnext) {
        resbuf *item = prev->rbnext;
        if (item->restype != 1000 || !dimOverrideSameText(item, L"DSTYLE"))
            continue;
        // Runs to the "}" that closes the group, or to the end of the chain when there is none. In
        // the second case the whole remainder counts as the old group and after stays null.
        resbuf *last = item;
        while (last->rbnext != nullptr
               && !(last->restype == 1002 && dimOverrideSameText(last, L"}")))
            last = last->rbnext;
        // The remainder is remembered before the links are cut. Both cuts are needed: the first
        // keeps ktutRelRb from freeing the items behind the group, the second keeps data from
        // pointing at freed items.
        after = last->rbnext;
        last->rbnext = nullptr;
        prev->rbnext = nullptr;
        (void)ktutRelRb(item);
        hadGroup = true;
        break;
    }

    // Both implementations are read through the same two accessors, so a difference can come from
    // the stored variables but not from the way they are fetched.
    const KtDbDimStyleTableRecordImp *styleImp = dimOverrideImp(style);
    const KtDbDimStyleTableRecordImp *wanted = dimOverrideImp(record);
    resbuf *group = ktutBuildList(1000, L"DSTYLE", 1002, L"{", RB_NONE);
    // Points at the "{" item, the last one of the list so far. New pairs are linked behind tail,
    // which keeps them in the order of kDimOverrideCodes.
    resbuf *tail = group->rbnext;
    bool any = false;
    for (const short code : kDimOverrideCodes) {
        bool differs = false;
        // Colours are compared as whole KtCmColor objects in addition to the group value tested
        // below. Two colours that share the same 16-bit number but differ elsewhere are thereby
        // still recognised as different.
        if (dimOverrideIsColor(code)) {
            KtCmColor a;
            KtCmColor b;
            (void)styleImp->setDimVarToAddrByCode(code, &a);
            (void)wanted->setDimVarToAddrByCode(code, &b);
            differs = a != b;
        }
        // These are separate items obtained for this code. Whatever has not been moved into the
        // group is released at the end of the pass.
        resbuf *a = styleImp->getByDxfCode(code);
        resbuf *b = wanted->getByDxfCode(code);
        // A code for which either side has no value is skipped, which also protects the
        // dereferences in dimOverrideDiffers. A colour difference found above is enough without
        // comparing the group values.
        if (a != nullptr && b != nullptr && (differs || dimOverrideDiffers(*a, *b))) {
            // The variable's DXF code goes in front of its value as a 1070 item.
            // setDimstyleDataImpl relies on this strict alternation of code and value when it
            // steps through the group.
            resbuf *pair = ktutNewRb(1070);
            pair->resval.rint = code;
            pair->rbnext = dimOverrideXDataItem(b);
            // The item now belongs to the group. Clearing b stops the release below from freeing
            // it while the group still links to it.
            b = nullptr;
            tail->rbnext = pair;
            // Moves on to the value item, the end of the pair just added, so that the next pair or
            // the closing brace follows it.
            tail = pair->rbnext;
            any = true;
        }
        (void)ktutRelRb(a);
        (void)ktutRelRb(b);
    }
    (void)style->close();

    Tavo::ErrorStatus es = Tavo::eOk;
    // The closing brace is added once at least one pair exists. Without a pair the opening items
    // in group are released and no empty group is written.
    if (any) {
        tail->rbnext = ktutBuildList(1002, L"}", RB_NONE);
        tail = tail->rbnext;
        // With no "ACAD" data on the object a chain is started with the 1001 application name,
        // which has to lead the items of an application.
        if (data == nullptr) {
            data = ktutBuildList(1001, L"ACAD", RB_NONE);
            before = data;
        }
        // Joins three pieces: what preceded the old group, the new group, and what followed the
        // old one. From here on the new items hang on data, so the single release at the end
        // covers them.
        ktutLastResBuf(before)->rbnext = group;
        tail->rbnext = after;
        es = entity->setXData(data);
    } else {
        (void)ktutRelRb(group);
        // Nothing differs any more, but the object still carries an old group. Joining the two
        // remaining pieces and storing them removes it. Without an old group the object is not
        // written to at all.
        if (hadGroup) {
            ktutLastResBuf(before)->rbnext = after;
            es = entity->setXData(data);
        } else {
            (void)ktutRelRb(after);
        }
    }
    (void)ktutRelRb(data);
    return es;
}

// Fills record with the effective variables of entity: first a copy of the base style, then the
// pairs of the override group on top. The base is styleId when that opens as a dimension style,
// otherwise the current style of entity's database. It is the reading counterpart of
// getDimstyleDataImpl.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::setDimstyleDataImpl(KtDbObjectId styleId,
                                                                  const KtDbObject *entity,
                                                                  KtDbDimStyleTableRecord *record)
{
    if (record == nullptr)
        return Tavo::eInvalidInput;
    // When the base style is the very record to be filled, the call ends before anything is opened
    // or changed, and the overrides of entity are not applied to it.
    if (!styleId.isNull() && styleId == record->objectId())
        return Tavo::eOk;
    KtDbObject *opened = nullptr;
    KtDbDimStyleTableRecord *style = nullptr;
    // Failure to open styleId, or an object of another class behind it, is not an error here.
    // Either one leaves style null and leads to the fallback below.
    if (!styleId.isNull() && ktdbOpenKtDbObject(opened, styleId, KtDb::kForRead) == Tavo::eOk) {
        style = KtDbDimStyleTableRecord::cast(opened);
        if (style == nullptr)
            (void)opened->close();
    }
    KtDbDatabase *db = style ? style->database() : nullptr;
    // The fallback needs a database to ask for its current style, and without a style entity is
    // the one source for it. A null entity therefore ends in eNoDatabase.
    if (style == nullptr) {
        db = entity ? entity->database() : nullptr;
        if (db == nullptr)
            return Tavo::eNoDatabase;
        const Tavo::ErrorStatus es = ktdbOpenKtDbObject(opened, db->dimstyle(), KtDb::kForRead);
        if (es != Tavo::eOk)
            return es;
        style = KtDbDimStyleTableRecord::cast(opened);
        if (style == nullptr) {
            (void)opened->close();
            return Tavo::eWrongObjectType;
        }
    }

    KtDbDimStyleTableRecordImp *target = dimOverrideImp(record);
    // The whole set is replaced before any override is applied, so variables the group does not
    // mention take the base style's values and not what record held before.
    target->m_data = dimOverrideImp(style)->m_data;

    Tavo::ErrorStatus result = Tavo::eOk;
    // entity may be null when styleId is usable; record then ends up as a plain copy of the style.
    resbuf *data = entity ? entity->xData(L"ACAD") : nullptr;
    const resbuf *open = findDimOverrides(data);
    if (open != nullptr) {
        bool sahOn = false;
        try {
            // Steps two items at a time, from code to code. The walk ends at the first item in
            // code position that is not a 1070, which is the closing "}" in a group written by
            // getDimstyleDataImpl.
            for (const resbuf *pair = open->rbnext; pair != nullptr && pair->restype == 1070;) {
                const resbuf *value = pair->rbnext;
                // A code at the very end of the chain has no value to apply, so the walk stops and
                // keeps the pairs already taken over.
                if (value == nullptr)
                    break;
                (void)target->setDimDxfCode(pair->resval.rint, value, db);
                // The setter switches it on for any value but 0.
                if (pair->resval.rint == 173)
                    sahOn = target->m_data.dimsah();
                pair = value->rbnext;
            }
        } catch (const PvException &) {
            // The overrides applied before the exception stay in record. The buffers and the style
            // are still released below, since the function carries on after the catch.
            result = Tavo::eInvalidResBuf;
        }
        if (result == Tavo::eOk && sahOn) {
            // Separate arrows stay on only when the overrides also name an arrow block.
            bool arrow = false;
            // Second pass over the same pairs, needed because an arrow code may stand before or
            // after 173. With 173 set to 1 and no code from 5 to 7 or 342 to 344 in the group,
            // dimsah is switched off again; a 343 anywhere in the group keeps it on.
            for (const resbuf *pair = open->rbnext;
                 pair != nullptr && pair->restype == 1070 && pair->rbnext != nullptr;
                 pair = pair->rbnext->rbnext) {
                const short code = pair->resval.rint;
                if ((code >= 5 && code <= 7) || (code >= 342 && code <= 344))
                    arrow = true;
            }
            if (!arrow)
                (void)target->m_data.setDimsah(false);
        }
    }
    (void)ktutRelRb(data);
    (void)style->close();
    return result;
}

// Copies one variable, chosen by DXF code, into caller storage. The code decides the type written,
// so destination has to match it: KtString for 3, KtCmColor for 70, KtDbObjectId for 340, double
// for 40, a 32-bit integer for 371, one byte for 71 and a short for 271. The address is untyped
// and nothing here can check it.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::setDimVarToAddrByCode(int code,
                                                                    void *destination) const
{
    if (destination == nullptr)
        return Tavo::eInvalidInput;
    const KtDbDimStyleInfo &d = m_data;
    // Copies exactly as many bytes as the type of value has, so the argument's type fixes the size
    // of the write. memcpy also works when destination is not aligned for that type.
    auto put = [destination](auto value) {
        std::memcpy(destination, &value, sizeof value);
        return Tavo::eOk;
    };
    // Texts, colours and ids are assigned, not copied as bytes. destination must therefore point
    // at an already constructed object of that class.
    auto text = [destination](const KtString &value) {
        *static_cast<KtString *>(destination) = value;
        return Tavo::eOk;
    };
    auto color = [destination](const KtCmColor &value) {
        *static_cast<KtCmColor *>(destination) = value;
        return Tavo::eOk;
    };
    auto id = [destination](const KtDbObjectId &value) {
        *static_cast<KtDbObjectId *>(destination) = value;
        return Tavo::eOk;
    };
    // Flags take one byte, written as 1 or 0 whatever the size of bool is.
    auto byte = [&](bool value) { return put(static_cast<unsigned char>(value ? 1 : 0)); };
    // Fixes the width at 16 bits whichever integer type the accessor returns, so that
    // setDimVarByCode can read the same storage back as a short.
    auto int16 = [&](int value) { return put(static_cast<short>(value)); };
    switch (code) {
    case 3:
        return text(d.dimpost());
    case 4:
        return text(d.dimapost());
    case 296:
        return text(d.dimaltmzs());
    case 298:
        return text(d.dimmzs());
    case 70:
        return color(d.dimtfillclr());
    case 176:
        return color(d.dimclrd());
    case 177:
        return color(d.dimclre());
    case 178:
        return color(d.dimclrt());
    case 5:
    // The arrow blocks answer to two codes each: 5 and 342, 6 and 343, 7 and 344.
    // kDimOverrideCodes lists the higher one of each couple, so an arrow is compared once.
    case 342:
        return id(d.dimblk());
    case 6:
    case 343:
        return id(d.dimblk1());
    case 7:
    case 344:
        return id(d.dimblk2());
    case 340:
        return id(d.dimtxsty());
    case 341:
        return id(d.dimldrblk());
    case 345:
        return id(d.dimltype());
    case 346:
        return id(d.dimltex1());
    case 347:
        return id(d.dimltex2());
    case 40:
        return put(d.dimscale());
    case 41:
        return put(d.dimasz());
    case 42:
        return put(d.dimexo());
    case 43:
        return put(d.dimdli());
    case 44:
        return put(d.dimexe());
    case 45:
        return put(d.dimrnd());
    case 46:
        return put(d.dimdle());
    case 47:
        return put(d.dimtp());
    case 48:
        return put(d.dimtm());
    case 49:
        return put(d.dimfxlen());
    case 50:
        return put(d.dimjogang());
    case 140:
        return put(d.dimtxt());
    case 141:
        return put(d.dimcen());
    case 142:
        return put(d.dimtsz());
    case 143:
        return put(d.dimaltf());
    case 144:
        return put(d.dimlfac());
    case 145:
        return put(d.dimtvp());
    case 146:
        return put(d.dimtfac());
    case 147:
        return put(d.dimgap());
    case 148:
        return put(d.dimaltrnd());
    case 295:
        return put(d.dimaltmzf());
    case 297:
        return put(d.dimmzf());
    case 371:
        // Line weights are widened to 32 bits, the size setDimVarByCode reads for 371 and 372. A
        // caller that supplied a short would have the bytes behind it overwritten.
        return put(static_cast<std::int32_t>(d.dimlwd()));
    case 372:
        return put(static_cast<std::int32_t>(d.dimlwe()));
    case 71:
        return byte(d.dimtol());
    case 72:
        return byte(d.dimlim());
    case 73:
        return byte(d.dimtih());
    case 74:
        return byte(d.dimtoh());
    case 75:
        return byte(d.dimse1());
    case 76:
        return byte(d.dimse2());
    case 170:
        return byte(d.dimalt());
    case 172:
        return byte(d.dimtofl());
    case 173:
        return byte(d.dimsah());
    case 174:
        return byte(d.dimtix());
    case 175:
        return byte(d.dimsoxd());
    case 281:
        return byte(d.dimsd1());
    case 282:
        return byte(d.dimsd2());
    case 288:
        return byte(d.dimupt());
    case 290:
        return byte(d.dimfxlenOn());
    case 294:
        return byte(d.dimtxtdirection());
    case 78:
        // This variable and the next four go out with the type of their accessor, without the
        // conversion to 0 or 1 that byte would apply, because they hold more than on and off.
        return put(d.dimzin());
    case 283:
        return put(d.dimtolj());
    case 284:
        return put(d.dimtzin());
    case 285:
        return put(d.dimaltz());
    case 286:
        return put(d.dimalttz());
    case 69:
        return int16(d.dimtfill());
    case 77:
        return int16(d.dimtad());
    case 79:
        return int16(d.dimazin());
    case 90:
        // Code 90 is handled as a short here, in step with the 16-bit read in setDimVarByCode.
        return int16(d.dimarcsym());
    case 171:
        return int16(d.dimaltd());
    case 179:
        return int16(d.dimadec());
    case 271:
        return int16(d.dimdec());
    case 272:
        return int16(d.dimtdec());
    case 273:
        return int16(d.dimaltu());
    case 274:
        return int16(d.dimalttd());
    case 275:
        return int16(d.dimaunit());
    case 276:
        return int16(d.dimfrac());
    case 277:
        return int16(d.dimlunit());
    case 278:
        return int16(d.dimdsep());
    case 279:
        return int16(d.dimtmove());
    case 280:
        return int16(d.dimjust());
    case 289:
        return int16(d.dimatfit());
    default:
        // An unknown code leaves destination untouched.
        return Tavo::eInvalidDxfCode;
    }
}

// The counterpart of setDimVarToAddrByCode: source has to point at the type that function writes
// for the same code. The value goes straight into m_data, without the database validation that
// setIdVar does. A code the switch does not know changes nothing and still gives eOk.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::setDimVarByCode(int code, const void *source)
{
    if (source == nullptr)
        return Tavo::eInvalidInput;
    KtDbDimStyleInfo &d = m_data;
    // The argument supplies just the type and with it the number of bytes read; its value is
    // overwritten. get(0.0), for example, reads a double.
    auto get = [source](auto value) {
        std::memcpy(&value, source, sizeof value);
        return value;
    };
    const auto real = [&] { return get(0.0); };
    // Any non-zero byte counts as true, so a stored 2 switches the flag on and is read back as 1.
    const auto byte = [&] { return get(static_cast<unsigned char>(0)) != 0; };
    const auto int16 = [&] { return get(static_cast<short>(0)); };
    // Callers hold plain object ids, while the variables are set through hard pointer ids, so the
    // conversion happens here.
    const auto id = [source] {
        return KtDbHardPointerId(*static_cast<const KtDbObjectId *>(source));
    };
    const auto text = [source] { return *static_cast<const KtString *>(source); };
    const auto color = [source] { return *static_cast<const KtCmColor *>(source); };
    // Values are stored as given; a value a setter refuses leaves the variable as it was.
    switch (code) {
    case 3:
        (void)d.setDimpost(text());
        break;
    case 4:
        (void)d.setDimapost(text());
        break;
    case 296:
        (void)d.setDimaltmzs(text());
        break;
    case 298:
        (void)d.setDimmzs(text());
        break;
    case 70:
        (void)d.setDimtfillclr(color());
        break;
    case 176:
        (void)d.setDimclrd(color());
        break;
    case 177:
        (void)d.setDimclre(color());
        break;
    case 178:
        (void)d.setDimclrt(color());
        break;
    case 5:
    case 342:
        (void)d.setDimblk(id());
        break;
    case 6:
    case 343:
        (void)d.setDimblk1(id());
        break;
    case 7:
    case 344:
        (void)d.setDimblk2(id());
        break;
    case 340:
        (void)d.setDimtxsty(id());
        break;
    case 341:
        (void)d.setDimldrblk(id());
        break;
    case 345:
        (void)d.setDimltype(id());
        break;
    case 346:
        (void)d.setDimltex1(id());
        break;
    case 347:
        (void)d.setDimltex2(id());
        break;
    case 40:
        (void)d.setDimscale(real());
        break;
    case 41:
        (void)d.setDimasz(real());
        break;
    case 42:
        (void)d.setDimexo(real());
        break;
    case 43:
        (void)d.setDimdli(real());
        break;
    case 44:
        (void)d.setDimexe(real());
        break;
    case 45:
        (void)d.setDimrnd(real());
        break;
    case 46:
        (void)d.setDimdle(real());
        break;
    case 47:
        (void)d.setDimtp(real());
        break;
    case 48:
        (void)d.setDimtm(real());
        break;
    case 49:
        (void)d.setDimfxlen(real());
        break;
    case 50:
        (void)d.setDimjogang(real());
        break;
    case 140:
        (void)d.setDimtxt(real());
        break;
    case 141:
        (void)d.setDimcen(real());
        break;
    case 142:
        (void)d.setDimtsz(real());
        break;
    case 143:
        (void)d.setDimaltf(real());
        break;
    case 144:
        (void)d.setDimlfac(real());
        break;
    case 145:
        (void)d.setDimtvp(real());
        break;
    case 146:
        (void)d.setDimtfac(real());
        break;
    case 147:
        (void)d.setDimgap(real());
        break;
    case 148:
        (void)d.setDimaltrnd(real());
        break;
    case 295:
        (void)d.setDimaltmzf(real());
        break;
    case 297:
        (void)d.setDimmzf(real());
        break;
    // Read as 32 bits to match the write for 371 and then converted to the enumeration; whether
    // the number is a usable line weight is left to the setter.
    case 371:
        (void)d.setDimlwd(static_cast<KtDb::LineWeight>(get(std::int32_t(0))));
        break;
    case 372:
        (void)d.setDimlwe(static_cast<KtDb::LineWeight>(get(std::int32_t(0))));
        break;
    case 71:
        (void)d.setDimtol(byte());
        break;
    case 72:
        (void)d.setDimlim(byte());
        break;
    case 73:
        (void)d.setDimtih(byte());
        break;
    case 74:
        (void)d.setDimtoh(byte());
        break;
    case 75:
        (void)d.setDimse1(byte());
        break;
    case 76:
        (void)d.setDimse2(byte());
        break;
    case 170:
        (void)d.setDimalt(byte());
        break;
    case 172:
        (void)d.setDimtofl(byte());
        break;
    case 173:
        (void)d.setDimsah(byte());
        break;
    case 174:
        (void)d.setDimtix(byte());
        break;
    case 175:
        (void)d.setDimsoxd(byte());
        break;
    case 281:
        (void)d.setDimsd1(byte());
        break;
    case 282:
        (void)d.setDimsd2(byte());
        break;
    case 288:
        (void)d.setDimupt(byte());
        break;
    case 290:
        (void)d.setDimfxlenOn(byte());
        break;
    case 294:
        (void)d.setDimtxtdirection(byte());
        break;
    case 78:
        (void)d.setDimzin(get(static_cast<unsigned char>(0)));
        break;
    case 283:
        (void)d.setDimtolj(get(static_cast<unsigned char>(0)));
        break;
    case 284:
        (void)d.setDimtzin(get(static_cast<unsigned char>(0)));
        break;
    case 285:
        (void)d.setDimaltz(get(static_cast<unsigned char>(0)));
        break;
    case 286:
        (void)d.setDimalttz(get(static_cast<unsigned char>(0)));
        break;
    case 69:
        (void)d.setDimtfill(int16());
        break;
    case 77:
        (void)d.setDimtad(int16());
        break;
    case 79:
        (void)d.setDimazin(int16());
        break;
    case 90:
        (void)d.setDimarcsym(int16());
        break;
    // The short is reinterpreted as unsigned for this setter; a number from 0 to 32767 passes
    // through unchanged.
    case 171:
        (void)d.setDimaltd(static_cast<unsigned short>(int16()));
        break;
    case 179:
        (void)d.setDimadec(int16());
        break;
    case 271:
        (void)d.setDimdec(int16());
        break;
    case 272:
        (void)d.setDimtdec(int16());
        break;
    case 273:
        (void)d.setDimaltu(int16());
        break;
    case 274:
        (void)d.setDimalttd(int16());
        break;
    case 275:
        (void)d.setDimaunit(int16());
        break;
    case 276:
        (void)d.setDimfrac(int16());
        break;
    case 277:
        (void)d.setDimlunit(int16());
        break;
    case 278:
        (void)d.setDimdsep(int16());
        break;
    case 279:
        (void)d.setDimtmove(int16());
        break;
    case 280:
        (void)d.setDimjust(static_cast<unsigned short>(int16()));
        break;
    case 289:
        (void)d.setDimatfit(int16());
        break;
    default:
        break;
    }
    return Tavo::eOk;
}

// Compares the record's variables with other and returns true at the first kind of difference:
// colour, presence of a value, or the value itself. It is not const because the record holds the
// other set for a while. During that time anything that reads m_data sees the values of other.
bool KtDbDimStyleTableRecordImp::dimVarsDiffer(const KtDbDimStyleInfo &other)
{
    // The values of other are read through the same accessors, so that both sides are
    // compared alike; the record's own set is back in place before the answer.
    const KtDbDimStyleInfo own(m_data);
    std::vector<resbuf *> theirs;
    std::vector<KtCmColor> theirColors;
    // Plain assignment of the data: the exchange is temporary and is not meant to count as a
    // change of the record.
    m_data = other;
    for (const short code : kDimOverrideCodes) {
        theirs.push_back(getByDxfCode(code));
        KtCmColor color;
        if (dimOverrideIsColor(code))
            (void)setDimVarToAddrByCode(code, &color);
        // A colour is pushed for every code, a default one where the code is no colour, so that
        // one index fits theirs, theirColors and kDimOverrideCodes.
        theirColors.push_back(color);
    }
    // From this point the accessors deliver the record's own values again, which the second loop
    // compares with the collected ones.
    m_data = own;
    bool differs = false;
    // The loop does not stop at a difference, because each remaining item in theirs still has to
    // be released. The differs tests merely skip further comparing.
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const short code = kDimOverrideCodes[i];
        if (!differs && dimOverrideIsColor(code)) {
            KtCmColor color;
            (void)setDimVarToAddrByCode(code, &color);
            differs = color != theirColors[i];
        }
        resbuf *mine = getByDxfCode(code);
        // One side with a value and the other without counts as a difference. Past this test both
        // pointers are null or both are set, so dereferencing theirs[i] needs no check of its own.
        if (!differs && (mine == nullptr) != (theirs[i] == nullptr))
            differs = true;
        else if (!differs && mine != nullptr && dimOverrideDiffers(*mine, *theirs[i]))
            differs = true;
        (void)ktutRelRb(mine);
        (void)ktutRelRb(theirs[i]);
    }
    return differs;
}

// Copies the complete variable set into record but nothing else of it, such as its name. A null
// record is ignored.
void KtDbDimStyleTableRecordImp::setDimVarToDimStyleRecord(KtDbDimStyleTableRecord *record) const
{
    if (record == nullptr)
        return;
    KtDbDimStyleTableRecordImp *target = dimOverrideImp(record);
    (void)target->assertWriteEnabled(true, true);
    // The assignment follows the assertWriteEnabled call on target, since it writes to m_data
    // directly and does not go through a setter that could announce the change.
    target->m_data = m_data;
}

// Looks in the object's extended data for the 16-bit number 388 and returns the real that follows
// it. The items 1070 388, 1040 2.5 give 2.5. Without such data, or without a real behind the
// number, the result is 1.5.
double KtDbDimStyleTableRecordImp::jogSymbolHeight() const
{
    double height = 1.5;
    resbuf *data = xData(L"ACAD_DSTYLE_DIMJAG_POSITION");
    // Starts behind the first item, the application name. Null data skips the loop and leaves the
    // default.
    for (const resbuf *rb = data ? data->rbnext : nullptr; rb != nullptr; rb = rb->rbnext) {
        // The group code is turned into a value type first, so rint is read from items that really
        // hold a 16-bit number.
        if (GetResvalTypeFromDxftype(rb->restype) == RB_SHORT && rb->resval.rint == 388) {
            if (rb->rbnext != nullptr && GetResvalTypeFromDxftype(rb->rbnext->restype) == RB_REAL)
                height = rb->rbnext->resval.rreal;
            // The first 388 settles the answer, even when no real follows it and the default
            // stands.
            break;
        }
    }
    (void)ktutRelRb(data);
    return height;
}
