// The raw setters of the header record and the accessors the DXF header section reaches it by.
#include "KtDbHandle.h"
#include "KtDbHeaderVar.h"
#include "KtDbSymbolUtilities.h"
#include "KtDmUtil.h"
#include "KtString.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

namespace {

// The highest value _setUpdateThumbnail and _setFieldEval accept, which is all five low bits set:
// 31 (binary 11111) is stored, while 32 needs a sixth bit and is refused.
constexpr unsigned char kHeaderRawMaxFlags = 31;
// The longest view category _setDefaultViewCategory takes, counted by KtString::length without the
// terminator: 255 passes and 256 gives eStringTooLong.
constexpr int kHeaderRawMaxCategory = 255;

// A copy of text, the empty text standing in for null.
Tavo::ErrorStatus headerRawCopy(const wchar_t *text, wchar_t *&out)
{
    // The getters that end here report an unset member as an empty text with the status of the
    // copy, so a caller need not tell unset from empty.
    return ktutNewString(text ? text : L"", out);
}

// The header keeps its creation and update times in universal time only; this makes the local view
// that tdlCreate and tdlUpdate return.
KtDbDate headerRawLocal(const KtDbDate &universal)
{
    // universalToLocal changes the date it is called on, so the conversion runs on a copy and the
    // stored member keeps its universal value.
    KtDbDate local(universal);
    local.universalToLocal();
    return local;
}

// The inverse of headerRawLocal, used by the setters that take local time. In a zone two hours
// ahead of universal time, 14:00 comes back as 12:00.
KtDbDate headerRawUniversal(const KtDbDate &local)
{
    KtDbDate universal(local);
    universal.localToUniversal();
    return universal;
}

// A new item of code carrying text; an empty text leaves the item's text null. Null when the
// item or the copy cannot be made.
resbuf *headerRawTextRb(int code, const wchar_t *text)
{
    resbuf *rb = ktutNewRb(code);
    // One test serves two results: a failed allocation returns null, while a null or empty text
    // returns a valid item whose text was never filled in.
    if (rb == nullptr || text == nullptr || *text == 0)
        return rb;
    // The item is already allocated when the copy fails, so it is released here; otherwise it
    // would leak, as the caller sees only null.
    if (ktutNewString(text, rb->resval.rstring) != Tavo::eOk) {
        (void)ktutRelRb(rb);
        return nullptr;
    }
    return rb;
}

// Gives the object's handle as text under 1005, the extended data code for a handle. A null id
// still yields an item, with null text, so the caller can tell "no object" from a code that is not
// known.
resbuf *headerRawHandleRb(KtDbObjectId id)
{
    if (id.isNull())
        return headerRawTextRb(1005, nullptr);
    // The sixteen hexadecimal digits of a 64-bit handle and the terminator take 17 of these 20
    // characters.
    wchar_t buffer[20] = {};
    id.handle().getIntoAsciiBuffer(buffer);
    return headerRawTextRb(1005, buffer);
}

// Code 1070 carries a 16-bit integer, so the value is narrowed to short. Flags, enumerations and
// colour indexes fit; a value outside -32768 to 32767 would not come through unchanged.
resbuf *headerRawShortRb(int value)
{
    resbuf *rb = ktutNewRb(1070);
    if (rb)
        rb->resval.rint = static_cast<short>(value);
    return rb;
}

// Code 1040 carries a plain real. The value goes out as stored, with no scaling or rounding.
resbuf *headerRawRealRb(double value)
{
    resbuf *rb = ktutNewRb(1040);
    if (rb)
        rb->resval.rreal = value;
    return rb;
}

} // namespace

// The raw setter made here only forwards to the public setter of the same name, so every check and
// side effect of that setter applies and its status is returned unchanged.
#define KTDB_HV_DEFINE_RAW(Type, Name)                                                             \
    Tavo::ErrorStatus KtDbHeaderVar::_set##Name(Type value)                                        \
    {                                                                                              \
        return set##Name(value);                                                                   \
    }
// The form for values passed by address. The pointer is dereferenced without a test, so the caller
// must pass a non-null one.
#define KTDB_HV_DEFINE_RAW_POINTER(Type, Name)                                                     \
    Tavo::ErrorStatus KtDbHeaderVar::_set##Name(const Type *value)                                 \
    {                                                                                              \
        return set##Name(*value);                                                                  \
    }
// Each list macro applies the macro it is given to its entries, producing one setter per entry.
// The setters made by KTDB_HV_DEFINE_STORE further down differ: they assign the member directly
// and return eOk without a range check or a call to the public setter, and their pointer forms
// also need a non-null argument.
KTDB_HEADER_RAW_FORWARDS(KTDB_HV_DEFINE_RAW)
KTDB_HEADER_RAW_POINTER_FORWARDS(KTDB_HV_DEFINE_RAW_POINTER)
#undef KTDB_HV_DEFINE_RAW
#undef KTDB_HV_DEFINE_RAW_POINTER

#define KTDB_HV_DEFINE_STORE(Signature, Field, Value)                                              \
    Tavo::ErrorStatus KtDbHeaderVar::Signature                                                     \
    {                                                                                              \
        Field = Value;                                                                             \
        return Tavo::eOk;                                                                          \
    }
KTDB_HV_DEFINE_STORE(_setUcsname(KtDbObjectId id), m_ucsname, id)
KTDB_HV_DEFINE_STORE(_setUcsOrthoRef(KtDbObjectId id), m_ucsOrthoRef, id)
KTDB_HV_DEFINE_STORE(_setUcsOrthoView(KtDb::OrthographicView view), m_ucsOrthoView,
                     static_cast<short>(view))
KTDB_HV_DEFINE_STORE(_setUcsorg(const KtGePoint3d *origin), m_ucsorg, *origin)
KTDB_HV_DEFINE_STORE(_setUcsxdir(const KtGeVector3d *xDir), m_ucsxdir, *xDir)
KTDB_HV_DEFINE_STORE(_setUcsydir(const KtGeVector3d *yDir), m_ucsydir, *yDir)
KTDB_HV_DEFINE_STORE(_setWorldUcsOriginTop(const KtGePoint3d *p), m_worldUcsOriginTop, *p)
KTDB_HV_DEFINE_STORE(_setWorldUcsOriginBottom(const KtGePoint3d *p), m_worldUcsOriginBottom, *p)
KTDB_HV_DEFINE_STORE(_setWorldUcsOriginLeft(const KtGePoint3d *p), m_worldUcsOriginLeft, *p)
KTDB_HV_DEFINE_STORE(_setWorldUcsOriginRight(const KtGePoint3d *p), m_worldUcsOriginRight, *p)
KTDB_HV_DEFINE_STORE(_setWorldUcsOriginFront(const KtGePoint3d *p), m_worldUcsOriginFront, *p)
KTDB_HV_DEFINE_STORE(_setWorldUcsOriginBack(const KtGePoint3d *p), m_worldUcsOriginBack, *p)
KTDB_HV_DEFINE_STORE(_setPucsname(KtDbObjectId id), m_pucsname, id)
KTDB_HV_DEFINE_STORE(_setPucsOrthoRef(KtDbObjectId id), m_pucsOrthoRef, id)
KTDB_HV_DEFINE_STORE(_setPucsOrthoView(KtDb::OrthographicView view), m_pucsOrthoView,
                     static_cast<short>(view))
KTDB_HV_DEFINE_STORE(_setPucsorg(const KtGePoint3d *origin), m_pucsorg, *origin)
KTDB_HV_DEFINE_STORE(_setPucsxdir(const KtGeVector3d *xDir), m_pucsxdir, *xDir)
KTDB_HV_DEFINE_STORE(_setPucsydir(const KtGeVector3d *yDir), m_pucsydir, *yDir)
KTDB_HV_DEFINE_STORE(_setWorldPucsOriginTop(const KtGePoint3d *p), m_worldPucsOriginTop, *p)
KTDB_HV_DEFINE_STORE(_setWorldPucsOriginBottom(const KtGePoint3d *p), m_worldPucsOriginBottom, *p)
KTDB_HV_DEFINE_STORE(_setWorldPucsOriginLeft(const KtGePoint3d *p), m_worldPucsOriginLeft, *p)
KTDB_HV_DEFINE_STORE(_setWorldPucsOriginRight(const KtGePoint3d *p), m_worldPucsOriginRight, *p)
KTDB_HV_DEFINE_STORE(_setWorldPucsOriginFront(const KtGePoint3d *p), m_worldPucsOriginFront, *p)
KTDB_HV_DEFINE_STORE(_setWorldPucsOriginBack(const KtGePoint3d *p), m_worldPucsOriginBack, *p)
KTDB_HV_DEFINE_STORE(_setCyclekeep(unsigned short value), m_cyclekeep, value)
KTDB_HV_DEFINE_STORE(_setCyclecurr(unsigned short value), m_cyclecurr, value)
KTDB_HV_DEFINE_STORE(_setIndexctl(unsigned char value), m_indexCtl, value)
KTDB_HV_DEFINE_STORE(_setUxdwg(double value), m_uxdwg, value)
KTDB_HV_DEFINE_STORE(_setUxleni(double value), m_uxleni, value)
KTDB_HV_DEFINE_STORE(_setUxleno(double value), m_uxleno, value)
KTDB_HV_DEFINE_STORE(_setUxarea(double value), m_uxarea, value)
KTDB_HV_DEFINE_STORE(_setTextQuality(short value), m_textQuality, value)
KTDB_HV_DEFINE_STORE(_setCePlotStyleNameType(KtDb::PlotStyleNameType value), m_cePlotStyleNameType,
                     value)
KTDB_HV_DEFINE_STORE(_setPlotStyleMode(bool value), m_plotStyleMode, value)
KTDB_HV_DEFINE_STORE(_setExtnames(bool value), m_extNames, value)
KTDB_HV_DEFINE_STORE(_setViewportScaleDefault(double value), m_psvpscale, value)
KTDB_HV_DEFINE_STORE(_setOleFrame(unsigned char value), m_oleFrame, value)
KTDB_HV_DEFINE_STORE(_setMsOleScale(double value), m_msOleScale, value)
KTDB_HV_DEFINE_STORE(_setRealWorldScale(bool value), m_realWorldScale, value)
KTDB_HV_DEFINE_STORE(_setInterfereObjVisStyle(KtDbObjectId id), m_interfereobjvs, id)
KTDB_HV_DEFINE_STORE(_setInterfereVpVisStyle(KtDbObjectId id), m_interferevpvs, id)
KTDB_HV_DEFINE_STORE(_set3dDwfPrec(double value), m_dwfprecNames, value)
KTDB_HV_DEFINE_STORE(_setExtmin(const KtGePoint3d *point), m_extmin, *point)
KTDB_HV_DEFINE_STORE(_setExtmax(const KtGePoint3d *point), m_extmax, *point)
KTDB_HV_DEFINE_STORE(setContinuousLinetypeId(KtDbObjectId id), m_continuousLinetypeId, id)
KTDB_HV_DEFINE_STORE(setByLayerLinetypeId(KtDbObjectId id), m_byLayerLinetypeId, id)
#undef KTDB_HV_DEFINE_STORE

Tavo::ErrorStatus KtDbHeaderVar::_setDimpost(const wchar_t *text)
{
    return setDimpost(KtString(text));
}

Tavo::ErrorStatus KtDbHeaderVar::_setDimapost(const wchar_t *text)
{
    return setDimapost(KtString(text));
}

Tavo::ErrorStatus KtDbHeaderVar::_setMenu(const wchar_t *text)
{
    // The copy is made before the old buffer is released, so text may point into the present
    // m_menu. Releasing first would leave ktutNewString reading freed memory.
    wchar_t *copy = nullptr;
    const Tavo::ErrorStatus es = ktutNewString(text, copy);
    // The buffer is released through a separate void pointer, so the call cannot reset m_menu
    // itself; the assignment after it is what stops the member from pointing at the freed buffer.
    void *old = m_menu;
    ktutDelBuffer(old);
    m_menu = copy;
    return es;
}

Tavo::ErrorStatus KtDbHeaderVar::_setTduCreate(const KtDbDate *date)
{
    // The date is taken as universal time and passed on as it is. _setTdlCreate is the counterpart
    // for local time.
    return setTduCreate(*date);
}

Tavo::ErrorStatus KtDbHeaderVar::_setTduUpdate(const KtDbDate *date)
{
    return setTduUpdate(*date);
}

// A duration has no time zone, so unlike the local dates it is forwarded without conversion. The
// same holds for _setTddUsrTimer.
Tavo::ErrorStatus KtDbHeaderVar::_setTddInDwg(const KtDbDate *duration)
{
    return setTdInDwg(*duration);
}

// This setter and the four text setters after it, down to _setHyperlinkBase, pass the pointer on
// untested, so the treatment of null and of unsuitable text is that of the public setters.
Tavo::ErrorStatus KtDbHeaderVar::_setProjectName(const wchar_t *text)
{
    return setProjectName(text);
}

Tavo::ErrorStatus KtDbHeaderVar::_setStyleSheet(const wchar_t *text)
{
    return setStyleSheet(text);
}

Tavo::ErrorStatus KtDbHeaderVar::_setVersionGuid(const wchar_t *text)
{
    return setVersionGuid(text);
}

Tavo::ErrorStatus KtDbHeaderVar::_setFingerprintGuid(const wchar_t *text)
{
    return setFingerprintGuid(text);
}

Tavo::ErrorStatus KtDbHeaderVar::_setHyperlinkBase(const wchar_t *text)
{
    return setHyperlinkBase(text);
}

Tavo::ErrorStatus KtDbHeaderVar::_setUpdateThumbnail(unsigned char value)
{
    // The value is unsigned, so only the upper end needs a test. A refused value leaves the member
    // as it was.
    if (value > kHeaderRawMaxFlags)
        return Tavo::eInvalidInput;
    m_updateThumbnail = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::_setFieldEval(unsigned char value)
{
    // The same range of 0 to 31 as for the thumbnail setting, again tested before the member is
    // touched.
    if (value > kHeaderRawMaxFlags)
        return Tavo::eInvalidInput;
    m_fieldEval = value;
    return Tavo::eOk;
}

// Writes the same member that tdlCreate reads, after turning local into universal time. There is
// no separate local field, so storing a local date replaces the universal one too.
Tavo::ErrorStatus KtDbHeaderVar::_setTdlCreate(const KtDbDate *date)
{
    m_tducreate = headerRawUniversal(*date);
    return Tavo::eOk;
}

// Works like _setTdlCreate on the update time. Storing the date unconverted would shift what
// tdlUpdate returns by the zone offset.
Tavo::ErrorStatus KtDbHeaderVar::_setTdlUpdate(const KtDbDate *date)
{
    m_tduupdate = headerRawUniversal(*date);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::_setTddUsrTimer(const KtDbDate *duration)
{
    return setTdUsrTimer(*duration);
}

// The tests run from null to length to name, and the member is changed only after all of them
// pass, so a refused text leaves the previous category in place.
Tavo::ErrorStatus KtDbHeaderVar::_setDefaultViewCategory(const wchar_t *text)
{
    if (text == nullptr)
        return Tavo::eNullPtr;
    if (KtString(text).length() > kHeaderRawMaxCategory)
        return Tavo::eStringTooLong;
    // An empty text skips the name check and is stored, which is how a caller clears the category;
    // any other text has to pass as a symbol name.
    if (*text != 0) {
        const Tavo::ErrorStatus es =
                ktdbGetSymbolSvc()->validateCompatibleSymbolName(text, true, false, true);
        if (es != Tavo::eOk)
            return es;
    }
    // Replaces the old text with a copy of the new one, and its status is the result of the whole
    // call.
    return ktutUpdString(text, m_defaultViewCategory);
}

// Splits the single DIMUNIT value into the two settings the dimension data holds, DIMLUNIT and
// DIMFRAC. dimunit() joins them again on reading.
Tavo::ErrorStatus KtDbHeaderVar::_setDimunit(int value)
{
    const int lunit = KtDmUtil::dimlunit(value);
    (void)m_dimstyleData.setDimlunit(static_cast<short>(lunit));
    // Linear units 4 (architectural) and 5 (fractional) are the ones that show fractions. For
    // another unit, such as 2 (decimal), the present DIMFRAC is kept and not overwritten.
    if (lunit == 4 || lunit == 5)
        (void)m_dimstyleData.setDimfrac(static_cast<short>(KtDmUtil::dimfrac(value)));
    return Tavo::eOk;
}

// Splits the single DIMFIT value into DIMATFIT and DIMTMOVE. Unlike _setDimunit it writes both
// parts for every value, and dimfit() recombines them.
Tavo::ErrorStatus KtDbHeaderVar::_setDimfit(int value)
{
    (void)m_dimstyleData.setDimatfit(static_cast<short>(KtDmUtil::dimatfit(value)));
    (void)m_dimstyleData.setDimtmove(static_cast<short>(KtDmUtil::dimtmove(value)));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::_setDimstyleData(KtDbDimStyleTableRecord *record)
{
    return setDimstyleData(record);
}

Tavo::ErrorStatus KtDbHeaderVar::_setWorldUcsBaseOrigin(const KtGePoint3d *, KtDb::OrthographicView)
{
    return Tavo::eNotImplementedYet;
}

// Converts on each call, so the result is a separate date and changing it does not affect the
// header.
KtDbDate KtDbHeaderVar::tdlCreate() const
{
    return headerRawLocal(m_tducreate);
}

KtDbDate KtDbHeaderVar::tdlUpdate() const
{
    return headerRawLocal(m_tduupdate);
}

Tavo::ErrorStatus KtDbHeaderVar::menu(wchar_t *&text) const
{
    return getMenu(text);
}

// A category that was never set is a null member; the helper turns it into an empty text.
Tavo::ErrorStatus KtDbHeaderVar::defaultViewCategory(wchar_t *&text) const
{
    return headerRawCopy(m_defaultViewCategory, text);
}

// The text lives in the dimension data as a string object, so the caller is given a copy and not a
// pointer into it.
Tavo::ErrorStatus KtDbHeaderVar::getDimpost(wchar_t *&text) const
{
    return headerRawCopy(m_dimstyleData.dimpost().kwszPtr(), text);
}

Tavo::ErrorStatus KtDbHeaderVar::getDimapost(wchar_t *&text) const
{
    return headerRawCopy(m_dimstyleData.dimapost().kwszPtr(), text);
}

// No combined value is stored: it is worked out from the two present settings, so it also reflects
// a change made to either of them alone.
int KtDbHeaderVar::dimfit() const
{
    return KtDmUtil::dimfit(m_dimstyleData.dimatfit(), m_dimstyleData.dimtmove());
}

// Joins DIMLUNIT and DIMFRAC in the same way, the reverse of the split in _setDimunit.
int KtDbHeaderVar::dimunit() const
{
    return KtDmUtil::dimunit(m_dimstyleData.dimlunit(), m_dimstyleData.dimfrac());
}

// Looks up a dimension variable by its DXF group code in a dimension style and returns a new item,
// which the caller must release. The item bears an extended data code chosen by kind of value, not
// the code asked for: asking for 140 gives an item of code 1040 holding DIMTXT. Null means an
// unknown code or a failed allocation.
resbuf *KtDbHeaderVar::getDimRbByDxfCode(int code) const
{
    const KtDbDimStyleInfo &d = m_dimstyleData;
    switch (code) {
    case 3:
        // An empty prefix or suffix comes back as a 1000 item with null text, so a caller has to
        // test rstring before reading it.
        return headerRawTextRb(1000, d.dimpost().kwszPtr());
    case 4:
        return headerRawTextRb(1000, d.dimapost().kwszPtr());
    case 296:
        return headerRawTextRb(1000, d.dimaltmzs().kwszPtr());
    case 298:
        return headerRawTextRb(1000, d.dimmzs().kwszPtr());
    case 40:
        return headerRawRealRb(d.dimscale());
    case 41:
        return headerRawRealRb(d.dimasz());
    case 42:
        return headerRawRealRb(d.dimexo());
    case 43:
        return headerRawRealRb(d.dimdli());
    case 44:
        return headerRawRealRb(d.dimexe());
    case 45:
        return headerRawRealRb(d.dimrnd());
    case 46:
        return headerRawRealRb(d.dimdle());
    case 47:
        return headerRawRealRb(d.dimtp());
    case 48:
        return headerRawRealRb(d.dimtm());
    case 49:
        return headerRawRealRb(d.dimfxlen());
    case 50:
        return headerRawRealRb(d.dimjogang());
    case 140:
        return headerRawRealRb(d.dimtxt());
    case 141:
        return headerRawRealRb(d.dimcen());
    case 142:
        return headerRawRealRb(d.dimtsz());
    case 143:
        return headerRawRealRb(d.dimaltf());
    case 144:
        return headerRawRealRb(d.dimlfac());
    case 145:
        return headerRawRealRb(d.dimtvp());
    case 146:
        return headerRawRealRb(d.dimtfac());
    case 147:
        return headerRawRealRb(d.dimgap());
    case 148:
        return headerRawRealRb(d.dimaltrnd());
    case 295:
        return headerRawRealRb(d.dimaltmzf());
    case 297:
        return headerRawRealRb(d.dimmzf());
    case 69:
        return headerRawShortRb(d.dimtfill());
    case 77:
        return headerRawShortRb(d.dimtad());
    case 78:
        return headerRawShortRb(d.dimzin());
    case 79:
        return headerRawShortRb(d.dimazin());
    case 90:
        return headerRawShortRb(d.dimarcsym());
    case 171:
        return headerRawShortRb(d.dimaltd());
    case 179:
        return headerRawShortRb(d.dimadec());
    case 271:
        return headerRawShortRb(d.dimdec());
    case 272:
        return headerRawShortRb(d.dimtdec());
    case 273:
        return headerRawShortRb(d.dimaltu());
    case 274:
        return headerRawShortRb(d.dimalttd());
    case 275:
        return headerRawShortRb(d.dimaunit());
    case 276:
        return headerRawShortRb(d.dimfrac());
    case 277:
        return headerRawShortRb(d.dimlunit());
    case 278:
        // The decimal separator is a character and goes out as its character code, so a full stop
        // gives 46.
        return headerRawShortRb(d.dimdsep());
    case 279:
        return headerRawShortRb(d.dimtmove());
    case 280:
        return headerRawShortRb(d.dimjust());
    case 283:
        return headerRawShortRb(d.dimtolj());
    case 284:
        return headerRawShortRb(d.dimtzin());
    case 285:
        return headerRawShortRb(d.dimaltz());
    case 286:
        return headerRawShortRb(d.dimalttz());
    case 289:
        return headerRawShortRb(d.dimatfit());
    case 371:
        return headerRawShortRb(d.dimlwd());
    case 372:
        return headerRawShortRb(d.dimlwe());
    case 71:
        // From here to code 294 the settings are switches, written as exactly 1 or 0.
        return headerRawShortRb(d.dimtol() ? 1 : 0);
    case 72:
        return headerRawShortRb(d.dimlim() ? 1 : 0);
    case 73:
        return headerRawShortRb(d.dimtih() ? 1 : 0);
    case 74:
        return headerRawShortRb(d.dimtoh() ? 1 : 0);
    case 75:
        return headerRawShortRb(d.dimse1() ? 1 : 0);
    case 76:
        return headerRawShortRb(d.dimse2() ? 1 : 0);
    case 170:
        return headerRawShortRb(d.dimalt() ? 1 : 0);
    case 172:
        return headerRawShortRb(d.dimtofl() ? 1 : 0);
    case 173:
        return headerRawShortRb(d.dimsah() ? 1 : 0);
    case 174:
        return headerRawShortRb(d.dimtix() ? 1 : 0);
    case 175:
        return headerRawShortRb(d.dimsoxd() ? 1 : 0);
    case 281:
        return headerRawShortRb(d.dimsd1() ? 1 : 0);
    case 282:
        return headerRawShortRb(d.dimsd2() ? 1 : 0);
    case 288:
        return headerRawShortRb(d.dimupt() ? 1 : 0);
    case 290:
        return headerRawShortRb(d.dimfxlenOn() ? 1 : 0);
    case 294:
        return headerRawShortRb(d.dimtxtdirection() ? 1 : 0);
    case 70:
        // The four colours go out as their colour index alone, so the full RGB value of a true
        // colour is not carried by the item.
        return headerRawShortRb(d.dimtfillclr().colorIndex());
    case 176:
        return headerRawShortRb(d.dimclrd().colorIndex());
    case 177:
        return headerRawShortRb(d.dimclre().colorIndex());
    case 178:
        return headerRawShortRb(d.dimclrt().colorIndex());
    case 340:
        // References go out as handle text, not as object ids. A style or block that is not set
        // gives a 1005 item with null text.
        return headerRawHandleRb(d.dimtxsty());
    case 341:
        return headerRawHandleRb(d.dimldrblk());
    case 342:
        return headerRawHandleRb(d.dimblk());
    case 343:
        return headerRawHandleRb(d.dimblk1());
    case 344:
        return headerRawHandleRb(d.dimblk2());
    case 345:
        return headerRawHandleRb(d.dimltype());
    case 346:
        return headerRawHandleRb(d.dimltex1());
    case 347:
        return headerRawHandleRb(d.dimltex2());
    default:
        // A code with no dimension variable allocates nothing, so there is nothing to release.
        return nullptr;
    }
}
