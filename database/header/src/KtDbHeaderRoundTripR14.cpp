// Header variables that an R14 file has no field for: before such a save they go into the
// round-trip dictionary of xrecords in the named-objects dictionary, after such a load they come
// back into the header and the entries read are erased. Also the reader of the 2007 dimension
// variables that older files keep in their own dictionary, and the R14 entry points.

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDxfCode.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbPlaceHolder.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbXrecord.h"
#include "KtDmUtil.h"
#include "KtGePoint3d.h"
#include "KtGiLineAttrUtils.h"
#include "KtString.h"
#include "PvDbCaughtStatus.h"
#include "PvDwgStream.h"
#include "PvException.h"
#include "PvFlatFiler.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <cstdint>
#include <memory>

namespace {

// Key in the named-objects dictionary under which the R14 writer creates its dictionary and the
// R14 reader looks for it; both functions must use the same text or a saved header never comes
// back.
const wchar_t *const kRtr14DictKey = L"ACDBHEADERROUNDTRIPXREC";
// Used twice in ResolveHeaderForR21: to find the dictionary of variables and, at the end, to
// remove it.
const wchar_t *const kRtr21DictKey = L"ACAD_2007HEADERVARS_RT";

// Deleter that lets a unique_ptr own a whole resbuf chain. It is handed the head, and the release
// call walks the links, so a chain must have one owner and no pointer into its middle may outlive
// that owner.
struct Rtr14ChainRelease
{
    // unique_ptr does not call its deleter for a null pointer, so an entry that yielded no chain
    // needs no test here.
    void operator()(resbuf *chain) const { (void)ktutRelRb(chain); }
};

using Rtr14Chain = std::unique_ptr<resbuf, Rtr14ChainRelease>;

// The entity name of id; the null id gives the null reference (first word 0, check word set).
void rtr14EntityName(long long name[2], KtDbObjectId id)
{
    // A failed lookup takes the same way out as a null id: name may have been touched by the
    // failed call, so both words are written afresh below.
    if (!id.isNull() && ktdbGetHqsName(name, id) == Tavo::eOk)
        return;
    // Callers pass an uninitialised array, so both words are cleared before the key call sets the
    // check word.
    name[0] = 0;
    name[1] = 0;
    ktdbInitHqsNameKey(name);
}

// A new xrecord holding chain stored under key in dict; the chain is released in every case.
void rtr14StoreEntry(KtDbDictionary *dict, const wchar_t *key, resbuf *chain, KtDbDatabase *db)
{
    // Ownership is taken before the first test, so each return below releases the chain. Callers
    // can therefore pass the result of ktutBuildList or rtr14DimStyleData directly and must not
    // touch it afterwards.
    Rtr14Chain owned(chain);
    // A null chain means no entry at all, not an empty one. The reader then gets nothing for that
    // key and leaves the setting as it is.
    if (!chain)
        return;
    // The xrecord is put into the dictionary first and filled second, so that it already belongs
    // to the database when the chain, which may hold object references, is stored in it.
    auto *xrecord = new KtDbXrecord;
    KtDbObjectId id;
    if (dict->setAt(key, xrecord, id) != Tavo::eOk) {
        // When setAt fails the dictionary has not taken the object over, so it is still ours to
        // delete. After a successful setAt the database owns it, and it must be closed, never
        // deleted.
        delete xrecord;
        return;
    }
    (void)xrecord->setFromRbChain(*chain, db);
    (void)xrecord->close();
}

// The id of the dictionary behind a getter of the database, null when it does not open.
template <class Dictionary>
KtDbObjectId rtr14DictionaryId(KtDbDatabase *db,
                               Tavo::ErrorStatus (KtDbDatabase::*getter)(Dictionary *&,
                                                                         KtDb::OpenMode) const)
{
    // The class is a template parameter because the getters differ in the dictionary type they
    // hand out; it is deduced from the member pointer that is passed.
    Dictionary *dict = nullptr;
    if ((db->*getter)(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return KtDbObjectId();
    // The id is fetched while the dictionary is open. It stays usable after the close, whereas the
    // pointer does not.
    const KtDbObjectId id = dict->objectId();
    (void)dict->close();
    return id;
}

// Packs eight header settings into one word: bits 0 to 4 lineweight index, 5 and 6 end caps, 7 and
// 8 join style, then single flags at 9, 10, 11, 13 and 14. Example: index 5, caps 2, join 1,
// display, xref editing and extnames on, the rest off gives 5 + 64 + 128 + 2048 = 2245. The
// LWETCUNION step of the R14 reader is the exact counterpart; change both together.
unsigned int rtr14PackLwEtcUnion(const KtDbHeaderVar &header)
{
    // The index is signed, and a negative one is stored as 31, the highest value of the five-bit
    // field, so that its sign bits cannot spill into the fields above.
    const signed char index = KtGiLineAttrUtils::ktgiLineWeightToIndex(header.celweight());
    unsigned int word = index < 0 ? 31u : static_cast<unsigned int>(index) & 0x1fu;
    word |= (static_cast<unsigned int>(header.endCaps()) & 3u) << 5;
    word |= (static_cast<unsigned int>(header.joinStyle()) & 3u) << 7;
    // Bits 9 and 10 are inverted: a set bit means off. The three flags after them are set for on.
    // A word of 0 thus has lineweight display and xref editing enabled.
    if (!header.lineWeightDisplay())
        word |= 1u << 9;
    if (!header.xrefEditEnabled())
        word |= 1u << 10;
    if (header.extnames())
        word |= 1u << 11;
    if (header.plotStyleMode())
        word |= 1u << 13;
    if (header.oleStartUp())
        word |= 1u << 14;
    return word;
}

// The lineweight of a 5-bit index; the unused indexes 24 to 28 stand for ByLayer.
KtDb::LineWeight rtr14IndexToLineWeight(unsigned int index)
{
    // The caller masks the index with 0x1f, so it lies between 0 and 31 and fits a signed char.
    // The gap is caught here, before the table lookup; 23 and 29, for example, still go to the
    // lookup.
    if (index >= 24 && index <= 28)
        return KtDb::kLnWtByLayer;
    return KtGiLineAttrUtils::ktgiIndexToLineWeight(static_cast<signed char>(index));
}

// The DIMSTYLEDATA chain under construction.
struct Rtr14DimChain
{
    // Starts as null and is passed to the insert call by name, so the first pair appended becomes
    // the head.
    resbuf *head = nullptr;
    // Counts pairs, not links; each pair is two resbufs. Zero tells rtr14DimStyleData that every
    // variable has its default.
    int pairs = 0;

    void append(resbuf *pair)
    {
        // ktutBuildList gives null when it cannot build the list. Such a pair is left out without
        // being counted, and the other variables still go out.
        if (!pair)
            return;
        ktutInsertResBuf(head, pair);
        ++pairs;
    }
};

// Needs no more than an equality operator from the value type. Reals are compared exactly, so a
// value that is off by the last bit counts as different and is written.
template <class Value> bool rtr14Differs(const Value &value, const Value &def)
{
    return !(value == def);
}

// Being no template, this overload is preferred for strings over the general one.
bool rtr14Differs(const KtString &value, const KtString &def)
{
    return value.compare(def) != 0;
}

// Serves flags, enumerations, characters and small integers alike. A pair is a 1070 link with the
// variable's code and a 70 link with the value. The code is mere data: DIMARCSYM has code 90, yet
// its value still goes out under 70. The value is narrowed to short, the width of a 70 group, then
// widened to int because the builder takes variable arguments.
template <class Value>
void rtr14EmitInt(Rtr14DimChain &chain, int code, const Value &value, const Value &def)
{
    if (rtr14Differs(value, def))
        chain.append(ktutBuildList(1070, code, 70, static_cast<int>(static_cast<short>(value)),
                                   RB_NONE));
}

// The value always goes under group 40, whatever the code: DIMASZ at 0.25 with another default
// becomes 1070/41 followed by 40/0.25.
void rtr14EmitReal(Rtr14DimChain &chain, int code, double value, double def)
{
    if (rtr14Differs(value, def))
        chain.append(ktutBuildList(1070, code, 40, value, RB_NONE));
}

// The comparison looks at the whole colour, while the pair carries the colour index alone. The
// reader rebuilds the colour from that index.
void rtr14EmitColor(Rtr14DimChain &chain, int code, const KtCmColor &value, const KtCmColor &def)
{
    if (rtr14Differs(value, def))
        chain.append(ktutBuildList(1070, code, 70, static_cast<int>(value.colorIndex()), RB_NONE));
}

// The string may have no buffer, so a null pointer is replaced before it reaches the
// variable-argument builder, which expects a string pointer after group 1.
void rtr14EmitText(Rtr14DimChain &chain, int code, const KtString &value, const KtString &def)
{
    if (!rtr14Differs(value, def))
        return;
    const wchar_t *text = value.kwszPtr();
    chain.append(ktutBuildList(1070, code, 1, text ? text : L"", RB_NONE));
}

// A null value that differs from its default is written too, as the null reference. Reading it
// back gives the null id, so a cleared arrowhead block or text style stays cleared.
void rtr14EmitObject(Rtr14DimChain &chain, int code, KtDbObjectId value, KtDbObjectId def)
{
    if (!rtr14Differs(value, def))
        return;
    long long name[2];
    rtr14EntityName(name, value);
    chain.append(ktutBuildList(1070, code, 340, name, RB_NONE));
}

// The dimension variables in writing order: name (after "dim"), DXF code, kind.
#define RTR14_DIM_VARIABLES(X)                                                                     \
    X(adec, 179, Int)                                                                              \
    X(alt, 170, Int)                                                                               \
    X(altd, 171, Int)                                                                              \
    X(altf, 143, Real)                                                                             \
    X(altrnd, 148, Real)                                                                           \
    X(alttd, 274, Int)                                                                             \
    X(alttz, 286, Int)                                                                             \
    X(altu, 273, Int)                                                                              \
    X(altz, 285, Int)                                                                              \
    X(apost, 4, Text)                                                                              \
    X(asz, 41, Real)                                                                               \
    X(atfit, 289, Int)                                                                             \
    X(aunit, 275, Int)                                                                             \
    X(azin, 79, Int)                                                                               \
    X(blk, 342, Object)                                                                            \
    X(blk1, 343, Object)                                                                           \
    X(blk2, 344, Object)                                                                           \
    X(cen, 141, Real)                                                                              \
    X(clrd, 176, Color)                                                                            \
    X(clre, 177, Color)                                                                            \
    X(clrt, 178, Color)                                                                            \
    X(dec, 271, Int)                                                                               \
    X(dle, 46, Real)                                                                               \
    X(dli, 43, Real)                                                                               \
    X(dsep, 278, Int)                                                                              \
    X(exe, 44, Real)                                                                               \
    X(exo, 42, Real)                                                                               \
    X(frac, 276, Int)                                                                              \
    X(gap, 147, Real)                                                                              \
    X(just, 280, Int)                                                                              \
    X(ldrblk, 341, Object)                                                                         \
    X(lfac, 144, Real)                                                                             \
    X(lim, 72, Int)                                                                                \
    X(lunit, 277, Int)                                                                             \
    X(lwd, 371, Int)                                                                               \
    X(lwe, 372, Int)                                                                               \
    X(post, 3, Text)                                                                               \
    X(rnd, 45, Real)                                                                               \
    X(sah, 173, Int)                                                                               \
    X(scale, 40, Real)                                                                             \
    X(sd1, 281, Int)                                                                               \
    X(sd2, 282, Int)                                                                               \
    X(se1, 75, Int)                                                                                \
    X(se2, 76, Int)                                                                                \
    X(soxd, 175, Int)                                                                              \
    X(tad, 77, Int)                                                                                \
    X(tdec, 272, Int)                                                                              \
    X(tfac, 146, Real)                                                                             \
    X(tih, 73, Int)                                                                                \
    X(tix, 174, Int)                                                                               \
    X(tm, 48, Real)                                                                                \
    X(tmove, 279, Int)                                                                             \
    X(tofl, 172, Int)                                                                              \
    X(toh, 74, Int)                                                                                \
    X(tol, 71, Int)                                                                                \
    X(tolj, 283, Int)                                                                              \
    X(tp, 47, Real)                                                                                \
    X(tsz, 142, Real)                                                                              \
    X(tvp, 145, Real)                                                                              \
    X(txsty, 340, Object)                                                                          \
    X(txt, 140, Real)                                                                              \
    X(tzin, 284, Int)                                                                              \
    X(upt, 288, Int)                                                                               \
    X(zin, 78, Int)                                                                                \
    X(fxlen, 49, Real)                                                                             \
    X(fxlenOn, 290, Int)                                                                           \
    X(jogang, 50, Real)                                                                            \
    X(tfill, 69, Int)                                                                              \
    X(tfillclr, 70, Color)                                                                         \
    X(arcsym, 90, Int)                                                                             \
    X(ltype, 345, Object)                                                                          \
    X(ltex1, 346, Object)                                                                          \
    X(txtdirection, 294, Int)                                                                      \
    X(mzf, 297, Real)                                                                              \
    X(mzs, 298, Text)                                                                              \
    X(altmzf, 295, Real)                                                                           \
    X(altmzs, 296, Text)                                                                           \
    X(ltex2, 347, Object)

// Turns the list into 0 +1 +1 and so on, a constant the compiler can check. Adding or dropping a
// line of the list stops the build until the number is changed, which is the moment to adapt the
// switch in rtr14ReadDimPair as well: a code without a case there is written but ignored on
// reading.
#define RTR14_COUNT(name, code, kind) +1
static_assert(0 RTR14_DIM_VARIABLES(RTR14_COUNT) == 78, "every dimension variable is listed");
#undef RTR14_COUNT

// The pairs of the dimension variables that differ from the defaults of measurement; null when
// none differs.
resbuf *rtr14DimStyleData(const KtDbDimStyleInfo &dims, KtDb::MeasurementValue measurement)
{
    Rtr14DimChain chain;
// The kind picks the emit function and the name picks getter and default: X(asz, 41, Real) becomes
// rtr14EmitReal(chain, 41, dims.dimasz(), KtDbDimStyleInfo::defValDimasz(measurement)).
#define RTR14_EMIT(name, code, kind)                                                               \
    rtr14Emit##kind(chain, code, dims.dim##name(), KtDbDimStyleInfo::defValDim##name(measurement));
    RTR14_DIM_VARIABLES(RTR14_EMIT)
#undef RTR14_EMIT
    if (chain.pairs == 0)
        return nullptr;
    resbuf *open = ktutBuildList(1000, L"DSTYLE", 1002, L"{", RB_NONE);
    resbuf *close = ktutBuildList(1002, L"}", RB_NONE);
    // Nothing owns the three partial chains yet, so each is released by hand before giving up; the
    // result is then the same as for no changed variable.
    if (!open || !close) {
        (void)ktutRelRb(open);
        (void)ktutRelRb(close);
        (void)ktutRelRb(chain.head);
        return nullptr;
    }
    // The order matters: first the pairs go behind the opening brace, then the closing brace
    // behind the pairs. The reader stops at the first 1002 it meets in a code position. From here
    // on open owns all links.
    ktutInsertResBuf(open, chain.head);
    ktutInsertResBuf(open, close);
    return open;
}

// Decides by group code whether resval holds a string pointer. resval is a union, so reading
// rstring from a link of another kind would take a number for an address; each use of rstring in
// this chain reader is preceded by this test.
bool rtr14IsTextKind(const resbuf *rb)
{
    switch (KtDbDxfCode::_getType(rb->restype)) {
    case KtDbDxfCode::kSymbolName:
    case KtDbDxfCode::kText:
    case KtDbDxfCode::kLayerName:
    case KtDbDxfCode::kHandleText:
        return true;
    default:
        return false;
    }
}

// The object a DIMSTYLEDATA value entry refers to: an entity name (330, 340) or a handle as
// hexadecimal text (1005); the null id for anything else and for unknown handles.
KtDbObjectId rtr14DimObject(const resbuf *value, KtDbDatabase *db)
{
    KtDbObjectId id;
    // An entity name identifies the object by itself, while a handle has meaning only within a
    // database, which is why db is needed for the second form.
    if (value->restype == 330 || value->restype == 340) {
        if (ktdbGetObjectId(id, value->resval.rlname) != Tavo::eOk)
            return KtDbObjectId();
    } else if (value->restype == 1005) {
        if (ktdbGetObjectIdFromResbuf(id, value, db) != Tavo::eOk)
            return KtDbObjectId();
    }
    // For any other group code id is still as constructed, that is null. The setter is called with
    // it all the same, so the variable is reset rather than skipped.
    return id;
}

// Stores one DIMSTYLEDATA pair through the database's setter of the variable of code.
void rtr14ReadDimPair(KtDbDatabase *db, int code, const resbuf *value)
{
    // The three views of the union are read up front and each case uses the one that suits its
    // variable. Results of the setters are ignored throughout: a value the database rejects leaves
    // that variable alone and the next pair is read.
    const short i = value->resval.rint;
    const bool b = i != 0;
    const double r = value->resval.rreal;
    switch (code) {
    case 179:
        (void)db->setDimadec(i);
        break;
    case 274:
        (void)db->setDimalttd(i);
        break;
    case 273:
        (void)db->setDimaltu(i);
        break;
    case 275:
        (void)db->setDimaunit(i);
        break;
    case 79:
        (void)db->setDimazin(i);
        break;
    case 289:
        (void)db->setDimatfit(i);
        break;
    case 271:
        (void)db->setDimdec(i);
        break;
    case 276:
        (void)db->setDimfrac(i);
        break;
    case 277:
        (void)db->setDimlunit(i);
        break;
    case 77:
        (void)db->setDimtad(i);
        break;
    case 272:
        (void)db->setDimtdec(i);
        break;
    case 279:
        (void)db->setDimtmove(i);
        break;
    case 69:
        (void)db->setDimtfill(i);
        break;
    case 90:
        (void)db->setDimarcsym(i);
        break;
    // The next two setters take unsigned values, so the sign is dropped explicitly.
    case 171:
        (void)db->setDimaltd(static_cast<unsigned short>(i));
        break;
    case 280:
        (void)db->setDimjust(static_cast<unsigned short>(i));
        break;
    // These five variables take one byte: the upper half of the short is masked away, so 0x0108
    // arrives as 8.
    case 78:
        (void)db->setDimzin(i & 0xff);
        break;
    case 283:
        (void)db->setDimtolj(i & 0xff);
        break;
    case 284:
        (void)db->setDimtzin(i & 0xff);
        break;
    case 285:
        (void)db->setDimaltz(i & 0xff);
        break;
    case 286:
        (void)db->setDimalttz(i & 0xff);
        break;
    // The character passes through unsigned short so that codes from 0x8000 up are not
    // sign-extended where wchar_t is wider than 16 bits. Code 0xFF0C is held in the short as -244
    // and comes out as 0xFF0C again.
    case 278:
        (void)db->setDimdsep(static_cast<wchar_t>(static_cast<unsigned short>(i)));
        break;
    // The cast starts from the signed short, so lineweights with a negative enumerator keep their
    // sign.
    case 371:
        (void)db->setDimlwd(static_cast<KtDb::LineWeight>(i));
        break;
    case 372:
        (void)db->setDimlwe(static_cast<KtDb::LineWeight>(i));
        break;
    // From here to code 294 the variables are flags: any value but zero means on.
    case 71:
        (void)db->setDimtol(b);
        break;
    case 72:
        (void)db->setDimlim(b);
        break;
    case 73:
        (void)db->setDimtih(b);
        break;
    case 74:
        (void)db->setDimtoh(b);
        break;
    case 75:
        (void)db->setDimse1(b);
        break;
    case 76:
        (void)db->setDimse2(b);
        break;
    case 170:
        (void)db->setDimalt(b);
        break;
    case 172:
        (void)db->setDimtofl(b);
        break;
    case 173:
        (void)db->setDimsah(b);
        break;
    case 174:
        (void)db->setDimtix(b);
        break;
    case 175:
        (void)db->setDimsoxd(b);
        break;
    case 281:
        (void)db->setDimsd1(b);
        break;
    case 282:
        (void)db->setDimsd2(b);
        break;
    case 288:
        (void)db->setDimupt(b);
        break;
    case 290:
        (void)db->setDimfxlenOn(b);
        break;
    case 294:
        (void)db->setDimtxtdirection(b);
        break;
    case 40:
        (void)db->setDimscale(r);
        break;
    case 41:
        (void)db->setDimasz(r);
        break;
    case 42:
        (void)db->setDimexo(r);
        break;
    case 43:
        (void)db->setDimdli(r);
        break;
    case 44:
        (void)db->setDimexe(r);
        break;
    case 45:
        (void)db->setDimrnd(r);
        break;
    case 46:
        (void)db->setDimdle(r);
        break;
    case 47:
        (void)db->setDimtp(r);
        break;
    case 48:
        (void)db->setDimtm(r);
        break;
    case 49:
        (void)db->setDimfxlen(r);
        break;
    case 50:
        (void)db->setDimjogang(r);
        break;
    case 140:
        (void)db->setDimtxt(r);
        break;
    case 141:
        (void)db->setDimcen(r);
        break;
    case 142:
        (void)db->setDimtsz(r);
        break;
    case 143:
        (void)db->setDimaltf(r);
        break;
    case 144:
        (void)db->setDimlfac(r);
        break;
    case 145:
        (void)db->setDimtvp(r);
        break;
    case 146:
        (void)db->setDimtfac(r);
        break;
    case 147:
        (void)db->setDimgap(r);
        break;
    case 148:
        (void)db->setDimaltrnd(r);
        break;
    case 295:
        (void)db->setDimaltmzf(r);
        break;
    case 297:
        (void)db->setDimmzf(r);
        break;
    // Four colours share the index-to-colour step; the inner chain of tests then picks the setter.
    // A code added to these labels also needs its own branch, because the last else takes
    // everything left over.
    case 70:
    case 176:
    case 177:
    case 178: {
        KtCmColor color;
        (void)color.setColorIndex(static_cast<unsigned short>(i));
        if (code == 70)
            (void)db->setDimtfillclr(color);
        else if (code == 176)
            (void)db->setDimclrd(color);
        else if (code == 177)
            (void)db->setDimclre(color);
        else
            (void)db->setDimclrt(color);
        break;
    }
    // Text under a link that is not of a text kind is skipped and the variable keeps its value.
    case 3:
    case 4:
    case 296:
    case 298: {
        if (!rtr14IsTextKind(value))
            break;
        // A text link may carry a null pointer; the setters get a string in every case.
        const wchar_t *text = value->resval.rstring ? value->resval.rstring : L"";
        if (code == 3)
            (void)db->setDimpost(text);
        else if (code == 4)
            (void)db->setDimapost(text);
        else if (code == 296)
            (void)db->setDimaltmzs(text);
        else
            (void)db->setDimmzs(text);
        break;
    }
    // The eight object variables differ from the other cases in that a value that does not resolve
    // is still stored, as the null id.
    case 340:
        (void)db->setDimtxsty(rtr14DimObject(value, db));
        break;
    case 341:
        (void)db->setDimldrblk(rtr14DimObject(value, db));
        break;
    case 342:
        (void)db->setDimblk(rtr14DimObject(value, db));
        break;
    case 343:
        (void)db->setDimblk1(rtr14DimObject(value, db));
        break;
    case 344:
        (void)db->setDimblk2(rtr14DimObject(value, db));
        break;
    case 345:
        (void)db->setDimltype(rtr14DimObject(value, db));
        break;
    case 346:
        (void)db->setDimltex1(rtr14DimObject(value, db));
        break;
    case 347:
        (void)db->setDimltex2(rtr14DimObject(value, db));
        break;
    // The writer never produces these three codes: it stores the arrowheads as references under
    // 342 to 344. Here the value is a block name that has to be looked up.
    case 5:
    case 6:
    case 7: {
        // The older text form of the arrowheads. A value that is no text cannot name a block:
        // the pair is skipped rather than ending the whole read.
        if (!rtr14IsTextKind(value))
            break;
        // Throws for a link that is not text, which the test above has ruled out. A name that is
        // not found gives the null id, and that is stored.
        const KtDbObjectId id = KtDbDictionaryVarImp::_getArrowIdFromResBuf(value, db);
        if (code == 5)
            (void)db->setDimblk(id);
        else if (code == 6)
            (void)db->setDimblk1(id);
        else
            (void)db->setDimblk2(id);
        break;
    }
    // Unknown codes are passed over, and since the caller steps by whole pairs the next pair is
    // still read correctly.
    default:
        break;
    }
}

// Walks the chain built by rtr14DimStyleData. Variables at their default were not written, so
// whatever is absent here keeps the value the database already has.
void rtr14ReadDimStyleData(KtDbDatabase *db, const resbuf *chain)
{
    // The first link has to be a 1000 string; its text is not compared. The second link, the
    // opening brace, is skipped without a test.
    if (!chain || chain->restype != 1000 || !chain->rbnext)
        return;
    // Each round consumes two links, the code and its value, and ends at the closing brace or at
    // the end of the chain. For 1070/41, 40/0.25, 1070/271, 70/3, 1002 it runs twice, for codes 41
    // and 271.
    for (const resbuf *code = chain->rbnext->rbnext; code && code->restype != 1002;) {
        const resbuf *value = code->rbnext;
        // A code at the very end has no value to go with it, so reading stops without touching a
        // variable.
        if (!value)
            break;
        rtr14ReadDimPair(db, code->resval.rint, value);
        code = value->rbnext;
    }
}

// Takes the entry key out of dict and, when it opens as an xrecord, its chain; the xrecord is
// erased whatever the chain holds. Null when there is nothing to read.
resbuf *rtr14TakeEntry(KtDbDictionary *dict, const wchar_t *key, KtDbDatabase *db)
{
    // Stays null when the key is absent, and the open below then fails. The removal comes first,
    // so an entry that is no xrecord leaves the dictionary too. It needs dict open for write.
    KtDbObjectId id;
    (void)dict->remove(key, id);
    KtDbObject *object = nullptr;
    // Opened for write although it is merely read, because it is erased a few lines down. The
    // class argument makes the cast below valid.
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite, KtDbXrecord::desc()) != Tavo::eOk
        || !object)
        return nullptr;
    resbuf *chain = nullptr;
    (void)KtDbXrecord::cast(object)->rbChain(&chain, db);
    (void)object->erase();
    (void)object->close();
    // The chain no longer depends on the erased xrecord and belongs to the caller, who has to
    // release it; the reader wraps it in an Rtr14Chain at once.
    return chain;
}

// The id of an entity-name entry when it names an object of cls that opens; null otherwise.
bool rtr14ReferencedId(const resbuf *rb, const KtRxClass *cls, KtDbObjectId &id)
{
    // The group test also protects the union: rlname is meaningful for an entity-name link.
    if (!rb || rb->restype != 340)
        return false;
    KtDbObjectId candidate;
    if (ktdbGetObjectId(candidate, rb->resval.rlname) != Tavo::eOk)
        return false;
    KtDbObject *object = nullptr;
    // Opening is the actual check: it fails for an erased object and for one of another class, so
    // a stale reference from the file does not get into the header. The object is closed again at
    // once, as just its id is wanted.
    if (ktdbOpenKtDbObject(object, candidate, KtDb::kForRead, cls) != Tavo::eOk || !object)
        return false;
    (void)object->close();
    // Assigned on success alone. Callers can reuse one id variable for several keys, provided they
    // look at it after a true result.
    id = candidate;
    return true;
}

// Accepts a null link, so that callers can test presence and type of an entry in one step.
bool rtr14Has(const resbuf *rb, short group)
{
    return rb && rb->restype == group;
}

} // namespace

// Each value is stored as an xrecord of its own, with a group code that the reader tests: 90 and
// 70 for integers, 40 for reals, 1 for text, 340 for references, 10 for points. If a code is
// changed on one side alone, the reader ignores the entry without an error. Single entries that
// fail are skipped; an error is returned just when the dictionary itself cannot be set up.
Tavo::ErrorStatus KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR14(KtDbHeaderVar *header)
{
    if (!header || !header->database())
        return Tavo::eInvalidInput;
    KtDbDatabase *db = header->database();

    KtDbDictionary *named = nullptr;
    // Opened for write because a new key is added to it.
    Tavo::ErrorStatus status = db->getNamedObjectsDictionary(named, KtDb::kForWrite);
    if (status != Tavo::eOk)
        return status;
    auto *dict = new KtDbDictionary;
    KtDbObjectId dictId;
    // The named-objects dictionary is needed for this one call and is closed before the result is
    // examined, so that no path leaves it open. The new dictionary stays open to receive the
    // entries.
    status = named->setAt(kRtr14DictKey, dict, dictId);
    (void)named->close();
    if (status != Tavo::eOk) {
        // The failed setAt left the object outside the database, so it is deleted, not closed.
        delete dict;
        return status;
    }

    rtr14StoreEntry(dict, L"TSTACKALIGN", ktutBuildList(90, header->tstackalign(), RB_NONE), db);
    rtr14StoreEntry(dict, L"TSTACKSIZE", ktutBuildList(90, header->tstacksize(), RB_NONE), db);
    // The text getters may return null; the builder needs a string pointer after group 1, so a
    // literal takes its place. The same holds for the style sheet and the two GUID texts.
    const wchar_t *hyperlinkBase = header->hyperlinkBase();
    rtr14StoreEntry(dict, L"HYPERLINKBASE",
                    ktutBuildList(1, hyperlinkBase ? hyperlinkBase : L"", RB_NONE), db);
    const wchar_t *styleSheet = header->styleSheet();
    rtr14StoreEntry(dict, L"STYLESHEET", ktutBuildList(1, styleSheet ? styleSheet : L"", RB_NONE),
                    db);

    long long name[2];
    // A dictionary that does not open gets no entry at all, unlike the references further down, so
    // after loading the header keeps its own dictionary id.
    const KtDbObjectId layouts = rtr14DictionaryId(db, &KtDbDatabase::getLayoutDictionary);
    if (!layouts.isNull()) {
        rtr14EntityName(name, layouts);
        rtr14StoreEntry(dict, L"LAYOUTDICT", ktutBuildList(340, name, RB_NONE), db);
    }
    const KtDbObjectId plotSettings =
            rtr14DictionaryId(db, &KtDbDatabase::getPlotSettingsDictionary);
    if (!plotSettings.isNull()) {
        rtr14EntityName(name, plotSettings);
        rtr14StoreEntry(dict, L"PLOTSETDICT", ktutBuildList(340, name, RB_NONE), db);
    }
    const KtDbObjectId plotStyleNames =
            rtr14DictionaryId(db, &KtDbDatabase::getPlotStyleNameDictionary);
    if (!plotStyleNames.isNull()) {
        rtr14EntityName(name, plotStyleNames);
        rtr14StoreEntry(dict, L"PLOTSTYLNAMDICT", ktutBuildList(340, name, RB_NONE), db);
    }

    rtr14StoreEntry(dict, L"LWETCUNION",
                    ktutBuildList(90, static_cast<int>(rtr14PackLwEtcUnion(*header)), RB_NONE), db);
    rtr14StoreEntry(dict, L"INSUNITS",
                    ktutBuildList(90, static_cast<int>(header->insunits()), RB_NONE), db);
    rtr14StoreEntry(dict, L"CEPSNTYPE",
                    ktutBuildList(90, static_cast<int>(header->cePlotStyleNameType()), RB_NONE),
                    db);
    const wchar_t *fingerprint = header->fingerprintGuid();
    rtr14StoreEntry(dict, L"FINGERPRINTGUID",
                    ktutBuildList(1, fingerprint ? fingerprint : L"", RB_NONE), db);
    const wchar_t *version = header->versionGuid();
    rtr14StoreEntry(dict, L"VERSIONGUID", ktutBuildList(1, version ? version : L"", RB_NONE), db);
    rtr14StoreEntry(dict, L"PSVPSCALE", ktutBuildList(40, header->psvpscale(), RB_NONE), db);

    // Writes a reference even when it is null, as an entry with the null name. The reader cannot
    // open an object from that and leaves the header field alone. The name buffer above is shared,
    // which works because each entry is finished before the next is begun.
    const auto storeReference = [&](const wchar_t *key, KtDbObjectId id) {
        rtr14EntityName(name, id);
        rtr14StoreEntry(dict, key, ktutBuildList(340, name, RB_NONE), db);
    };
    // Group 10 takes a pointer to three doubles, so the point is first laid out as an array.
    const auto storePoint = [&](const wchar_t *key, const KtGePoint3d &point) {
        const double xyz[3] = {point.x, point.y, point.z};
        rtr14StoreEntry(dict, key, ktutBuildList(10, xyz, RB_NONE), db);
    };
    storeReference(L"PUCSORTHOREF", header->pucsOrthoRef());
    // The view goes through int for the variable-argument call and is read back as a short from
    // the 70 group.
    rtr14StoreEntry(dict, L"PUCSORTHOVIEW",
                    ktutBuildList(70, int(header->m_pucsOrthoView), RB_NONE), db);
    storeReference(L"PUCSBASE", header->pucsBase());
    storePoint(L"PUCSORGTOP", header->worldPucsOriginTop());
    storePoint(L"PUCSORGBOTTOM", header->worldPucsOriginBottom());
    storePoint(L"PUCSORGLEFT", header->worldPucsOriginLeft());
    storePoint(L"PUCSORGRIGHT", header->worldPucsOriginRight());
    storePoint(L"PUCSORGFRONT", header->worldPucsOriginFront());
    storePoint(L"PUCSORGBACK", header->worldPucsOriginBack());
    storeReference(L"UCSORTHOREF", header->ucsOrthoRef());
    rtr14StoreEntry(dict, L"UCSORTHOVIEW", ktutBuildList(70, int(header->m_ucsOrthoView), RB_NONE),
                    db);
    storeReference(L"UCSBASE", header->ucsBase());
    storePoint(L"UCSORGTOP", header->worldUcsOriginTop());
    storePoint(L"UCSORGBOTTOM", header->worldUcsOriginBottom());
    storePoint(L"UCSORGLEFT", header->worldUcsOriginLeft());
    storePoint(L"UCSORGRIGHT", header->worldUcsOriginRight());
    storePoint(L"UCSORGFRONT", header->worldUcsOriginFront());
    storePoint(L"UCSORGBACK", header->worldUcsOriginBack());

    // Null when no dimension variable differs from its default; rtr14StoreEntry then creates no
    // entry.
    rtr14StoreEntry(dict, L"DIMSTYLEDATA",
                    rtr14DimStyleData(header->dimstyleData(), header->measurement()), db);

    (void)dict->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR14(KtDbHeaderVar *header)
{
    if (!header || !header->database())
        return Tavo::eInvalidInput;
    KtDbDatabase *db = header->database();

    KtDbDictionary *named = nullptr;
    Tavo::ErrorStatus status = db->getNamedObjectsDictionary(named, KtDb::kForRead);
    if (status != Tavo::eOk)
        return status;
    KtDbObject *object = nullptr;
    // Opened for write because the entries are taken out of it. A drawing without this dictionary
    // ends at the test below, and the caller receives the status of the lookup.
    status = named->getAt(kRtr14DictKey, object, KtDb::kForWrite);
    (void)named->close();
    if (status != Tavo::eOk)
        return status;
    KtDbDictionary *dict = KtDbDictionary::cast(object);
    // The key may hold an object of another class. It is open by now, so it has to be closed
    // before leaving.
    if (!dict) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }

    // Every other lambda goes through this one, so each chain has an owner from the start and is
    // released even when a setter throws.
    const auto take = [&](const wchar_t *key) { return Rtr14Chain(rtr14TakeEntry(dict, key, db)); };
    // The setter is passed as a member pointer, so that all text entries share the type test and
    // the handling of a null string.
    const auto takeText = [&](const wchar_t *key,
                              Tavo::ErrorStatus (KtDbDatabase::*setter)(const wchar_t *)) {
        Rtr14Chain chain = take(key);
        if (rtr14Has(chain.get(), 1))
            (void)(db->*setter)(chain->resval.rstring ? chain->resval.rstring : L"");
    };
    // The reference must open as a dictionary; otherwise the header keeps the id it has.
    const auto takeDictionary = [&](const wchar_t *key,
                                    Tavo::ErrorStatus (KtDbHeaderVar::*setter)(KtDbHardPointerId)) {
        Rtr14Chain chain = take(key);
        KtDbObjectId id;
        if (rtr14ReferencedId(chain.get(), KtDbDictionary::desc(), id))
            (void)(header->*setter)(id);
    };
    // Returns whether id was set, since the targets differ: two are header fields and two are
    // database setters.
    const auto takeUcs = [&](const wchar_t *key, KtDbObjectId &id) {
        Rtr14Chain chain = take(key);
        return rtr14ReferencedId(chain.get(), KtDbUCSTableRecord::desc(), id);
    };
    // Writes directly into the header field given by reference, and does so solely when the entry
    // is a point.
    const auto takePoint = [&](const wchar_t *key, KtGePoint3d &point) {
        Rtr14Chain chain = take(key);
        if (rtr14Has(chain.get(), 10))
            point.set(chain->resval.rpoint[0], chain->resval.rpoint[1], chain->resval.rpoint[2]);
    };
    const auto takeView = [&](const wchar_t *key, short &view) {
        Rtr14Chain chain = take(key);
        if (rtr14Has(chain.get(), 70))
            view = chain->resval.rint;
    };

    try {
        {
            Rtr14Chain chain = take(L"TSTACKALIGN");
            if (rtr14Has(chain.get(), 90))
                (void)db->setTStackAlign(chain->resval.rlong);
        }
        {
            Rtr14Chain chain = take(L"TSTACKSIZE");
            if (rtr14Has(chain.get(), 90))
                (void)db->setTStackSize(chain->resval.rlong);
        }
        takeText(L"HYPERLINKBASE", &KtDbDatabase::setHyperlinkBase);
        takeText(L"STYLESHEET", &KtDbDatabase::setStyleSheet);
        takeDictionary(L"LAYOUTDICT", &KtDbHeaderVar::setlayoutDictionary);
        takeDictionary(L"PLOTSETDICT", &KtDbHeaderVar::setplotSettingsDictionary);
        takeDictionary(L"PLOTSTYLNAMDICT", &KtDbHeaderVar::setplotStyleNameDictionary);
        {
            Rtr14Chain chain = take(L"LWETCUNION");
            if (rtr14Has(chain.get(), 90)) {
                // Taken as unsigned so that the shifts bring in zeros. The word 2245 splits into
                // index 2245 & 31 = 5, caps (2245 >> 5) & 3 = 2 and join (2245 >> 7) & 3 = 1; bits
                // 9 and 10 are clear, so display and xref editing are on, and bit 11 is set, so
                // extnames are on.
                const auto word = static_cast<std::uint32_t>(chain->resval.rlong);
                (void)db->setCelweight(rtr14IndexToLineWeight(word & 0x1fu));
                (void)db->setEndCaps(static_cast<KtDb::EndCaps>((word >> 5) & 3u));
                (void)db->setJoinStyle(static_cast<KtDb::JoinStyle>((word >> 7) & 3u));
                (void)db->setLineWeightDisplay((word & (1u << 9)) == 0);
                (void)db->setXrefEditEnabled((word & (1u << 10)) == 0);
                (void)header->setExtNames((word & (1u << 11)) != 0);
                header->m_plotStyleMode = (word & (1u << 13)) != 0;
                (void)db->setOleStartUp((word & (1u << 14)) != 0);
            }
        }
        {
            Rtr14Chain chain = take(L"INSUNITS");
            if (rtr14Has(chain.get(), 90))
                (void)db->setInsunits(static_cast<KtDb::UnitsValue>(chain->resval.rlong));
        }
        {
            Rtr14Chain chain = take(L"CEPSNTYPE");
            if (rtr14Has(chain.get(), 90))
                (void)header->setcePlotStyleNameType(
                        static_cast<KtDb::PlotStyleNameType>(chain->resval.rlong));
        }
        {
            Rtr14Chain chain = take(L"CEPSNID");
            KtDbObjectId id;
            // The referenced object has to open as a KtDbPlaceHolder before its id is accepted.
            if (rtr14ReferencedId(chain.get(), KtDbPlaceHolder::desc(), id))
                (void)header->_setCePlotStyleNameId(id);
        }
        takeText(L"FINGERPRINTGUID", &KtDbDatabase::setFingerprintGuid);
        takeText(L"VERSIONGUID", &KtDbDatabase::setVersionGuid);
        {
            Rtr14Chain chain = take(L"PSVPSCALE");
            if (rtr14Has(chain.get(), 40))
                (void)header->setpsvpscale(chain->resval.rreal);
        }
        takeView(L"PUCSORTHOVIEW", header->m_pucsOrthoView);
        // Shared by the four UCS references below; it is used after a successful take and so never
        // carries a value over from the previous key.
        KtDbObjectId id;
        if (takeUcs(L"PUCSORTHOREF", id))
            header->m_pucsOrthoRef = id;
        if (takeUcs(L"PUCSBASE", id))
            (void)db->setPucsBase(id);
        if (takeUcs(L"UCSORTHOREF", id))
            header->m_ucsOrthoRef = id;
        if (takeUcs(L"UCSBASE", id))
            (void)db->setUcsBase(id);
        takePoint(L"PUCSORGTOP", header->m_worldPucsOriginTop);
        takePoint(L"PUCSORGBOTTOM", header->m_worldPucsOriginBottom);
        takePoint(L"PUCSORGLEFT", header->m_worldPucsOriginLeft);
        takePoint(L"PUCSORGRIGHT", header->m_worldPucsOriginRight);
        takePoint(L"PUCSORGFRONT", header->m_worldPucsOriginFront);
        takePoint(L"PUCSORGBACK", header->m_worldPucsOriginBack);
        takePoint(L"UCSORGTOP", header->m_worldUcsOriginTop);
        takePoint(L"UCSORGBOTTOM", header->m_worldUcsOriginBottom);
        takePoint(L"UCSORGLEFT", header->m_worldUcsOriginLeft);
        takePoint(L"UCSORGRIGHT", header->m_worldUcsOriginRight);
        takePoint(L"UCSORGFRONT", header->m_worldUcsOriginFront);
        takeView(L"UCSORTHOVIEW", header->m_ucsOrthoView);
        takePoint(L"UCSORGBACK", header->m_worldUcsOriginBack);
        {
            // Without such an entry the chain is null and the dimension variables are left as they
            // are. The entry is erased even if some of its pairs are ignored.
            Rtr14Chain chain = take(L"DIMSTYLEDATA");
            rtr14ReadDimStyleData(db, chain.get());
        }
    } catch (const PvException &error) {
        // The settings stored before the exception stay in place and their entries are already
        // gone; nothing is rolled back. The dictionary has to be closed here because no guard
        // object does it.
        status = pvDbCaughtStatus(error, Tavo::eInvalidResBuf);
        (void)dict->close();
        return status;
    } catch (...) {
        (void)dict->close();
        // Exceptions of other types are not translated: the dictionary is closed and they travel
        // on to the caller.
        throw;
    }

    (void)dict->close();
    // The emptied dictionary stays in the named-objects dictionary; just the entries were removed.
    return Tavo::eOk;
}

// Keeps two failures apart: a link that is not text is malformed data and throws, while a text
// that names no known arrowhead gives the null id.
KtDbObjectId KtDbDictionaryVarImp::_getArrowIdFromResBuf(const resbuf *rb, KtDbDatabase *db)
{
    if (!rb || !rtr14IsTextKind(rb))
        throw PvErrorStatus(Tavo::eInvalidResBuf);
    KtDbObjectId id;
    // On failure a fresh null id is returned instead of id, so whatever the lookup left in it is
    // not passed on.
    if (KtDmUtil::getArrowId(rb->resval.rstring ? rb->resval.rstring : L"", id, db) != Tavo::eOk)
        return KtDbObjectId();
    return id;
}

// Runs the writer on the header held by the implementation object. Without such an object there is
// no header to save, and that counts as success.
Tavo::ErrorStatus HeaderRoundTripForR14(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!imp)
        return Tavo::eOk;
    return KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR14(&imp->headerVar());
}

// Counterpart for loading. The status of a missing round-trip dictionary is passed on from the
// reader, so a result other than eOk need not mean a damaged drawing.
Tavo::ErrorStatus ResolveHeaderRoundTripForR14(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!imp)
        return Tavo::eOk;
    return KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR14(&imp->headerVar());
}

namespace {

// The packed colour in a DIMTFILLCLR chunk: the third of three little-endian 32-bit integers.
// False for a chunk too short to hold them.
bool rtr21FillColor(const resbuf *rb, KtCmColor &color)
{
    // The caller has checked that the link is of group 1004, which makes rbinary the valid member
    // of the union.
    const hqs_binary &chunk = rb->resval.rbinary;
    // Three integers of four bytes each need 12 bytes; the colour occupies bytes 8 to 11. A longer
    // chunk is accepted and its tail ignored.
    if (!chunk.buf || chunk.clen < 12)
        return false;
    // Buffer, stream and filer are chained by pointers. Declared in this order they are destroyed
    // in reverse, so the filer goes before the stream and the stream before the buffer.
    PvFlatMemBuf buffer;
    buffer.open(chunk.buf, static_cast<std::uint32_t>(chunk.clen), 0);
    PvDwgStream stream(&buffer);
    PvFlatFiler filer;
    filer.setStream(&stream);
    (void)filer.setDwgVer(KtDb::kDwgAC1027, KtDb::kMaintenanceReleaseCurrent);
    // All three start at zero so that none is ever uninitialised. The first two are read to move
    // the filer on to the third.
    int values[3] = {0, 0, 0};
    for (int &value : values)
        (void)filer.readInt32(&value);
    return color.setColor(static_cast<unsigned int>(values[2])) == Tavo::eOk;
}

} // namespace

// Takes six dimension variables from their dictionary into the database and then removes that
// dictionary's key, so the values are applied once and do not override later changes. Unlike in
// the R14 reader, the single entries are opened for read and left alone.
Tavo::ErrorStatus ResolveHeaderForR21(KtDbDatabase *db)
{
    if (!db)
        return Tavo::eOk;
    KtDbDictionary *named = nullptr;
    Tavo::ErrorStatus status = db->getNamedObjectsDictionary(named, KtDb::kForRead);
    // A drawing without a named-objects dictionary has nothing to take back.
    if (status == Tavo::eNullObjectId || (status == Tavo::eOk && !named))
        return Tavo::eOk;
    // Any other error is passed on; the dictionary was not opened, so there is nothing to close.
    if (status != Tavo::eOk)
        return status;

    KtDbObject *object = nullptr;
    KtDbObjectId varsId;
    // Opening by id with a class argument means that an object of another class under this key is
    // not read. The key is still removed further down.
    if (named->getAt(kRtr21DictKey, varsId) == Tavo::eOk
        && ktdbOpenKtDbObject(object, varsId, KtDb::kForRead, KtDbDictionary::desc()) == Tavo::eOk
        && object) {
        auto *vars = KtDbDictionary::cast(object);
        // Hands the first link of an entry to use when it has the expected group code; further
        // links are ignored. An absent entry, one that is no xrecord or one of another type leaves
        // the variable alone.
        const auto first = [&](const wchar_t *key, short group, const auto &use) {
            KtDbObjectId id;
            KtDbObject *entry = nullptr;
            if (vars->getAt(key, id) != Tavo::eOk
                || ktdbOpenKtDbObject(entry, id, KtDb::kForRead, KtDbXrecord::desc()) != Tavo::eOk
                || !entry)
                return;
            resbuf *chain = nullptr;
            (void)KtDbXrecord::cast(entry)->rbChain(&chain, entry->database());
            // Declared after the chain is filled, so it takes the final pointer. It releases the
            // chain when the lambda returns, after use has finished with the link.
            Rtr14Chain owned(chain);
            if (chain && chain->restype == group)
                use(*chain);
            (void)entry->close();
        };
        first(L"DIMFXL", 40, [&](const resbuf &rb) { (void)db->setDimfxlen(rb.resval.rreal); });
        // The flag is tested under group 290 here, whereas DIMSTYLEDATA uses 290 as the code of
        // this variable and 70 for its value.
        first(L"DIMFXLON", 290,
              [&](const resbuf &rb) { (void)db->setDimfxlenOn(rb.resval.rint != 0); });
        first(L"DIMARCSYM", 70, [&](const resbuf &rb) { (void)db->setDimarcsym(rb.resval.rint); });
        first(L"DIMJOGANG", 40, [&](const resbuf &rb) { (void)db->setDimjogang(rb.resval.rreal); });
        first(L"DIMTFILL", 70, [&](const resbuf &rb) { (void)db->setDimtfill(rb.resval.rint); });
        // The fill colour comes as a binary chunk holding a packed colour, not as an index. When
        // the chunk is too short or the colour is refused, the database keeps its present fill
        // colour.
        first(L"DIMTFILLCLR", 1004, [&](const resbuf &rb) {
            KtCmColor color;
            if (rtr21FillColor(&rb, color))
                (void)db->setDimtfillclr(color);
        });
        (void)object->close();
    }

    // The dictionary was opened for read, and removing a key needs write access. The upgrade comes
    // last, after all values are read; if it is refused, the key stays and the values already
    // applied remain valid.
    if (named->upgradeOpen() == Tavo::eOk)
        (void)named->remove(kRtr21DictKey);
    // The result is that of the close alone; a failed upgrade or a rejected variable does not show
    // in it.
    return named->close();
}
