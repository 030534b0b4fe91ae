// The name maps over the system-variable table and the header variables, and their start-up.
#include "PvSysvarAccess.h"
#include "PvSysvarHeaderAccessors.h"
#include "PvSysvarProfileAccessors.h"
#include "TavoInputStringIndexer.h"
#include "TavoNameToRegVarLink.h"

#include <cstdint>

#include "CHqUiPathname.h"

bool g_bXlate = false;
// A growing text instead of a fixed buffer, since a search path joins many folders and has no
// natural length limit.
CStdStr<wchar_t> g_regMORVASEARCHPATH;

// Multiplies by 33 and adds each character, starting from 5361, so the one-letter name "A" gives
// 5361 * 33 + 65 = 176978. The arithmetic stays in 32 bits and wraps, which makes the result the
// same whatever the size of size_t. Case counts, so a name must be brought to the table's spelling
// before it is hashed.
std::size_t PvSysVarKeyHashOp::operator()(const TavoSysVarKey &key) const
{
    std::uint32_t h = 5361;
    for (std::size_t i = 0; i < key.length; ++i)
        h = h * 33u + static_cast<std::uint32_t>(key.text[i]);
    return h;
}

// Each header variable with the accessors that read and write it in the drawing header of the
// working database.
const PvHeaderVarLink headerVarStorage[] = {
        {L"ANGBASE", ktGetAngbase, ktSetAngbase},
        {L"ANGDIR", ktGetAngdir, ktSetAngdir},
        {L"AUNITS", ktGetAunits, ktSetAunits},
        {L"AUPREC", ktGetAuprec, ktSetAuprec},
        {L"ATTMODE", ktGetAttmode, ktSetAttmode},
        {L"CELTSCALE", ktGetCeltscale, ktSetCeltscale},
        {L"CHAMFERA", ktGetChamfera, ktSetChamfera},
        {L"CHAMFERB", ktGetChamferb, ktSetChamferb},
        {L"CHAMFERC", ktGetChamferc, ktSetChamferc},
        {L"CHAMFERD", ktGetChamferd, ktSetChamferd},
        {L"CMLJUST", ktGetCmljust, ktSetCmljust},
        {L"CMLSCALE", ktGetCmlscale, ktSetCmlscale},
        {L"DIMALT", ktGetDimalt, ktSetDimalt},
        {L"DIMALTD", ktGetDimaltd, ktSetDimaltd},
        {L"DIMALTF", ktGetDimaltf, ktSetDimaltf},
        {L"DIMALTRND", ktGetDimaltrnd, ktSetDimaltrnd},
        {L"DIMALTTD", ktGetDimalttd, ktSetDimalttd},
        {L"DIMALTTZ", ktGetDimalttz, ktSetDimalttz},
        {L"DIMALTU", ktGetDimaltu, ktSetDimaltu},
        {L"DIMALTZ", ktGetDimaltz, ktSetDimaltz},
        {L"DIMAPOST", ktGetDimapost, ktSetDimapost},
        {L"DIMARCSYM", ktGetDimarcsym, ktSetDimarcsym},
        {L"DIMASO", ktGetDimaso, ktSetDimaso},
        {L"DIMASZ", ktGetDimasz, ktSetDimasz},
        {L"DIMASSOC", ktGetDimassoc, ktSetDimassoc},
        {L"DIMATFIT", ktGetDimatfit, ktSetDimatfit},
        {L"DIMAUNIT", ktGetDimaunit, ktSetDimaunit},
        {L"DIMAZIN", ktGetDimazin, ktSetDimazin},
        {L"DIMBLK", ktGetDimblk, ktSetDimblk},
        {L"DIMBLK1", ktGetDimblk1, ktSetDimblk1},
        {L"DIMBLK2", ktGetDimblk2, ktSetDimblk2},
        {L"DIMCEN", ktGetDimcen, ktSetDimcen},
        {L"DIMCLRD", ktGetDimclrd, ktSetDimclrd},
        {L"DIMCLRE", ktGetDimclre, ktSetDimclre},
        {L"DIMCLRT", ktGetDimclrt, ktSetDimclrt},
        {L"DIMDEC", ktGetDimdec, ktSetDimdec},
        {L"DIMDLE", ktGetDimdle, ktSetDimdle},
        {L"DIMDLI", ktGetDimdli, ktSetDimdli},
        {L"DIMDSEP", ktGetDimdsep, ktSetDimdsep},
        {L"DIMEXE", ktGetDimexe, ktSetDimexe},
        {L"DIMEXO", ktGetDimexo, ktSetDimexo},
        {L"DIMFIT", ktGetDimfit, ktSetDimfit},
        {L"DIMFRAC", ktGetDimfrac, ktSetDimfrac},
        {L"DIMGAP", ktGetDimgap, ktSetDimgap},
        {L"DIMJOGANG", ktGetDimjogang, ktSetDimjogan},
        {L"DIMJUST", ktGetDimjust, ktSetDimjust},
        {L"DIMLDRBLK", ktGetDimldrblk, ktSetDimldrblk},
        {L"DIMLFAC", ktGetDimlfac, ktSetDimlfac},
        {L"DIMLIM", ktGetDimlim, ktSetDimlim},
        {L"DIMLUNIT", ktGetDimlunit, ktSetDimlunit},
        {L"DIMLWD", ktGetDimlwd, ktSetDimlwd},
        {L"DIMLWE", ktGetDimlwe, ktSetDimlwe},
        {L"DIMPOST", ktGetDimpost, ktSetDimpost},
        {L"DIMRND", ktGetDimrnd, ktSetDimrnd},
        {L"DIMSAH", ktGetDimsah, ktSetDimsah},
        {L"DIMSCALE", ktGetDimscale, ktSetDimscale},
        {L"DIMSD1", ktGetDimsd1, ktSetDimsd1},
        {L"DIMSD2", ktGetDimsd2, ktSetDimsd2},
        {L"DIMSE1", ktGetDimse1, ktSetDimse1},
        {L"DIMSE2", ktGetDimse2, ktSetDimse2},
        {L"DIMSHO", ktGetDimsho, ktSetDimsho},
        {L"DIMSOXD", ktGetDimsoxd, ktSetDimsoxd},
        {L"DIMSTYLE", ktGetDimstyle, ktSetDimstyle},
        {L"DIMTAD", ktGetDimtad, ktSetDimtad},
        {L"DIMTDEC", ktGetDimtdec, ktSetDimtdec},
        {L"DIMTFAC", ktGetDimtfac, ktSetDimtfac},
        {L"DIMTIH", ktGetDimtih, ktSetDimtih},
        {L"DIMTIX", ktGetDimtix, ktSetDimtix},
        {L"DIMTM", ktGetDimtm, ktSetDimtm},
        {L"DIMTMOVE", ktGetDimtmove, ktSetDimtmove},
        {L"DIMTOFL", ktGetDimtofl, ktSetDimtofl},
        {L"DIMTOH", ktGetDimtoh, ktSetDimtoh},
        {L"DIMTOL", ktGetDimtol, ktSetDimtol},
        {L"DIMTOLJ", ktGetDimtolj, ktSetDimtolj},
        {L"DIMTP", ktGetDimtp, ktSetDimtp},
        {L"DIMTSZ", ktGetDimtsz, ktSetDimtsz},
        {L"DIMTVP", ktGetDimtvp, ktSetDimtvp},
        {L"DIMTXSTY", ktGetDimtxsty, ktSetDimtxsty},
        {L"DIMTXT", ktGetDimtxt, ktSetDimtxt},
        {L"DIMTZIN", ktGetDimtzin, ktSetDimtzin},
        {L"DIMUNIT", ktGetDimunit, ktSetDimunit},
        {L"DIMUPT", ktGetDimupt, ktSetDimupt},
        {L"DIMZIN", ktGetDimzin, ktSetDimzin},
        {L"DIMLTYPE", ktGetDimltype, ktSetDimltype},
        {L"DIMLTEX1", ktGetDimltex1, ktSetDimltex1},
        {L"DIMLTEX2", ktGetDimltex2, ktSetDimltex2},
        {L"DIMTFILL", ktGetDimtfill, ktSetDimtfill},
        {L"DIMTFILLCLR", ktGetDimtfillclr, ktSetDimtfillclr},
        {L"DIMFXLON", ktGetDimfxlon, ktSetDimfxlon},
        {L"DIMFXL", ktGetDimfxl, ktSetDimfxl},
        {L"DIMTXTDIRECTION", ktGetDimtxtdir, ktSetDimtxtdir},
        {L"DISPSILH", ktGetDispsilh, ktSetDispsilh},
        {L"DRAWORDERCTL", ktGetDrawOrderCtl, ktSetDrawOrderCtl},
        {L"DWGCODEPAGE", ktGetDwgcodepage, ktSetDwgcodepage},
        {L"ELEVATION", ktGetElevation, ktSetElevation},
        {L"EXTMAX", ktGetExtmax, ktSetExtmax},
        {L"EXTMIN", ktGetExtmin, ktSetExtmin},
        {L"EXTNAMES", ktGetExtnames, ktSetExtnames},
        {L"FACETRES", ktGetFacetres, ktSetFacetres},
        {L"FIELDEVAL", ktGetFieldeval, ktSetFieldeval},
        {L"FILLETRAD", ktGetFilletrad, ktSetFilletrad},
        {L"FILLMODE", ktGetFillmode, ktSetFillmode},
        {L"FRONTZ", ktGetFrontz, ktSetFrontz},
        {L"GRIDMODE", ktGetGridmode, ktSetGridmode},
        {L"GRIDUNIT", ktGetGridunit, ktSetGridunit},
        {L"HALOGAP", ktGetHalogap, ktSetHalogap},
        {L"HANDLES", ktGetHandles, ktSetHandles},
        {L"HIDETEXT", ktGetHidetext, ktSetHidetext},
        {L"HYPERLINKBASE", ktGetHyperlinkbase, ktSetHyperlinkbase},
        {L"INDEXCTL", ktGetIndexctl, ktSetIndexctl},
        {L"INSBASE", ktGetInsbase, ktSetInsbase},
        {L"INSUNITS", ktGetInsunits, ktSetInsunits},
        {L"INTERSECTIONCOLOR", ktGetIntersectioncolor, ktSetIntersectioncolor},
        {L"INTERSECTIONDISPLAY", ktGetIntersectiondisplay, ktSetIntersectiondisplay},
        {L"ISOLINES", ktGetIsolines, ktSetIsolines},
        {L"LENSLENGTH", ktGetLenslength, ktSetLenslength},
        {L"LIMCHECK", ktGetLimcheck, ktSetLimcheck},
        {L"LIMMAX", ktGetLimmax, ktSetLimmax},
        {L"LIMMIN", ktGetLimmin, ktSetLimmin},
        {L"LTSCALE", ktGetLtscale, ktSetLtscale},
        {L"LUNITS", ktGetLunits, ktSetLunits},
        {L"LUPREC", ktGetLuprec, ktSetLuprec},
        {L"LWDISPLAY", ktGetLwdisplay, ktSetLwdisplay},
        {L"MAXACTVP", ktGetMaxactvp, ktSetMaxactvp},
        {L"MEASUREMENT", ktGetMeasurement, ktSetMeasurement},
        {L"MIRRTEXT", ktGetMirrtext, ktSetMirrtext},
        {L"OBSCUREDCOLOR", ktGetObscuredcolor, ktSetObscuredcolor},
        {L"OBSCUREDLTYPE", ktGetObscuredltype, ktSetObscuredltype},
        {L"OLEFRAME", ktGetOleframe, ktSetOleframe},
        {L"OLESTARTUP", ktGetOlestartup, ktSetOlestartup},
        {L"ORTHOMODE", ktGetOrthomode, ktSetOrthomode},
        {L"PDMODE", ktGetPdmode, ktSetPdmode},
        {L"PDSIZE", ktGetPdsize, ktSetPdsize},
        {L"PELLIPSE", ktGetPellipse, ktSetPellipse},
        {L"PLINEGEN", ktGetPlinegen, ktSetPlinegen},
        {L"PLINEWID", ktGetPlinewid, ktSetPlinewid},
        {L"PROJECTNAME", ktGetProjectname, ktSetProjectname},
        {L"PROXYGRAPHICS", ktGetProxygraphics, ktSetProxygraphics},
        {L"PSLTSCALE", ktGetPsltscale, ktSetPsltscale},
        {L"PSTYLEMODE", ktGetPstylemode, ktSetPstylemode},
        {L"PUCSBASE", ktGetPucsbase, ktSetPucsbase},
        {L"QTEXTMODE", ktGetQtextmode, ktSetQtextmode},
        {L"REGENMODE", ktGetRegenmode, ktSetRegenmode},
        {L"SHADEDGE", ktGetShadedge, ktSetShadedge},
        {L"SHADEDIF", ktGetShadedif, ktSetShadedif},
        {L"SKETCHINC", ktGetSketchinc, ktSetSketchinc},
        {L"SNAPANG", ktGetSnapang, ktSetSnapang},
        {L"SNAPBASE", ktGetSnapbase, ktSetSnapbase},
        {L"SNAPISOPAIR", ktGetSnapisopair, ktSetSnapisopair},
        {L"SNAPMODE", ktGetSnapmode, ktSetSnapmode},
        {L"SNAPSTYL", ktGetSnapstyl, ktSetSnapstyl},
        {L"SNAPUNIT", ktGetSnapunit, ktSetSnapunit},
        {L"SORTENTS", ktGetSortents, ktSetSortents},
        {L"SPLFRAME", ktGetSplframe, ktSetSplframe},
        {L"SPLINESEGS", ktGetSplinesegs, ktSetSplinesegs},
        {L"SPLINETYPE", ktGetSplinetype, ktSetSplinetype},
        {L"SURFTAB1", ktGetSurftab1, ktSetSurftab1},
        {L"SURFTAB2", ktGetSurftab2, ktSetSurftab2},
        {L"SURFTYPE", ktGetSurftype, ktSetSurftype},
        {L"SURFU", ktGetSurfu, ktSetSurfu},
        {L"SURFV", ktGetSurfv, ktSetSurfv},
        {L"TDCREATE", ktGetTdcreate, ktSetTdcreate},
        {L"TDINDWG", ktGetTdindwg, ktSetTdindwg},
        {L"TDUCREATE", ktGetTducreate, ktSetTducreate},
        {L"TDUPDATE", ktGetTdupdate, ktSetTdupdate},
        {L"TDUSRTIMER", ktGetTdusrtimer, ktSetTdusrtimer},
        {L"TDUUPDATE", ktGetTduupdate, ktSetTduupdate},
        {L"TEXTSIZE", ktGetTextsize, ktSetTextsize},
        {L"TEXTSTYLE", ktGetTextstyle, ktSetTextstyle},
        {L"THICKNESS", ktGetThickness, ktSetThickness},
        {L"TILEMODE", ktGetTilemode, ktSetTilemode},
        {L"TRACEWID", ktGetTracewid, ktSetTracewid},
        {L"TSTACKALIGN", ktGetTstackalign, ktSetTstackalign},
        {L"TSTACKSIZE", ktGetTstacksize, ktSetTstacksize},
        {L"UCSBASE", ktGetUcsbase, ktSetUcsbase},
        {L"UCSFOLLOW", ktGetUcsfollow, ktSetUcsfollow},
        {L"UCSICON", ktGetUcsicon, ktSetUcsicon},
        {L"UCSNAME", ktGetUcsname, ktSetUcsname},
        {L"UCSORG", ktGetUcsorg, ktSetUcsorg},
        {L"UCSXDIR", ktGetUcsxdir, ktSetUcsxdir},
        {L"UCSYDIR", ktGetUcsydir, ktSetUcsydir},
        {L"UNITMODE", ktGetUnitmode, ktSetUnitmode},
        {L"UPDATETHUMBNAIL", ktGetUpdatethumbnail, ktSetUpdatehumbnail},
        {L"USERI1", ktGetUseri1, ktSetUseri1},
        {L"USERI2", ktGetUseri2, ktSetUseri2},
        {L"USERI3", ktGetUseri3, ktSetUseri3},
        {L"USERI4", ktGetUseri4, ktSetUseri4},
        {L"USERI5", ktGetUseri5, ktSetUseri5},
        {L"USERR1", ktGetUserr1, ktSetUserr1},
        {L"USERR2", ktGetUserr2, ktSetUserr2},
        {L"USERR3", ktGetUserr3, ktSetUserr3},
        {L"USERR4", ktGetUserr4, ktSetUserr4},
        {L"USERR5", ktGetUserr5, ktSetUserr5},
        {L"VIEWSIZE", ktGetViewsize, ktSetViewsize},
        {L"VIEWTWIST", ktGetViewtwist, ktSetViewtwist},
        {L"VISRETAIN", ktGetVisretain, ktSetVisretain},
        {L"WORLDVIEW", ktGetWorldview, ktSetWorldview},
        {L"XEDIT", ktGetXedit, ktSetXedit},
        {L"SKPOLY", ktGetSkpoly, ktSetSkpoly},
};

// Derived from the table, so the loop that fills the map follows a new row by itself; only the
// check below has to be raised by hand.
const int headerVarStorageCount =
        static_cast<int>(sizeof(headerVarStorage) / sizeof(headerVarStorage[0]));

// Stops the build when a row is added or lost by accident; a wanted change has to adjust the
// number too.
static_assert(sizeof(headerVarStorage) / sizeof(headerVarStorage[0]) == 199, "199 header names");

namespace {

// A starting size for both maps, not a limit. At a load factor of 1 the 199 header names already
// exceed 193 buckets, so the container must be free to grow while it is filled.
constexpr std::size_t kSysvarMapBuckets = 193;

// Takes the length the text object already knows, so the characters need not be counted again.
TavoSysVarKey sysvarKeyOf(const CStdStr<wchar_t> &name)
{
    return TavoSysVarKey{name.size(), name.c_str()};
}

// Counts up to the terminator, so the name must not be null, and a trailing blank becomes part of
// the key. The table rows are entered through this form.
TavoSysVarKey sysvarKeyOf(const wchar_t *name)
{
    return TavoSysVarKey{std::wcslen(name), name};
}

} // namespace

// The system-variable map

TavoNameToSysvarLink *TavoNameToSysvarLink::m_s_pName2SysvarLink = nullptr;

// Enters each row of the system-variable table by name and passes the same name to the shared
// input indexer. The map holds pointers into the static table, so a row found through it is the
// live one and must not be deleted.
TavoNameToSysvarLink::TavoNameToSysvarLink() : m_map(kSysvarMapBuckets)
{
    m_map.max_load_factor(1.0f);
    TavoInputStringIndexer *indexer = tavoGetInputStringIndexer();
    for (int i = 0; i < sysvarStorageCount; ++i) {
        PvSysvarLink *row = &sysvarStorage[i];
        m_map[sysvarKeyOf(row->name)] = row; // a later row of the same name wins
        // Without an indexer the names are still entered in the map; lookup works, and just the
        // indexing is skipped.
        if (indexer)
            indexer->addEntry(row->name);
    }
}

// Builds the map on the first call and returns the same one afterwards, so repeated start-up
// neither fills it twice nor adds the names to the indexer again.
TavoNameToSysvarLink *TavoNameToSysvarLink::InitializeInstance()
{
    if (!m_s_pName2SysvarLink)
        m_s_pName2SysvarLink = new TavoNameToSysvarLink;
    return m_s_pName2SysvarLink;
}

// Null before InitializeInstance and after DestroyInstance. It does not create the map, so callers
// have to test the result.
TavoNameToSysvarLink *TavoNameToSysvarLink::GetInstance()
{
    return m_s_pName2SysvarLink;
}

// Clearing the pointer lets GetInstance report that there is no map and lets a later
// InitializeInstance build a new one. A call without a map is harmless, because deleting null does
// nothing. The table rows and their values stay, as the map merely points to them.
void TavoNameToSysvarLink::DestroyInstance()
{
    delete m_s_pName2SysvarLink;
    m_s_pName2SysvarLink = nullptr;
}

// Compares exactly the given number of characters in the given case; bringing the name to capitals
// is the work of the two lookup functions that call it.
PvSysvarLink *TavoNameToSysvarLink::findExact(const wchar_t *name, std::size_t length) const
{
    const auto it = m_map.find(TavoSysVarKey{length, name});
    return it == m_map.end() ? nullptr : it->second;
}

// Takes its own copy of the name, because the text is changed to capitals in place and the
// caller's must stay as it is. An empty name finds nothing.
PvSysvarLink *TavoNameToSysvarLink::lookupSysvarLink(CStdStr<wchar_t> name) const
{
    if (name.empty())
        return nullptr;
    (void)PvErrorEat::strMakeUpper(name); // on a failed conversion the text stays as given
    return findExact(name.c_str(), name.size());
}

PvSysvarLink *TavoNameToSysvarLink::lookupSysvarLink(const wchar_t *name) const
{
    if (!name || name[0] == L'\0')
        return nullptr;
    // Upper-casing leaves ASCII text without small letters as it is in every locale; such a
    // name, the usual one, is looked up without the copy.
    std::size_t length = 0;
    // Stays true only if upper-casing could not alter the name. Digits, capitals and underscores
    // pass; "OSMODE" is thus looked up directly, while "osmode" goes through the copying overload
    // and finds the same row.
    bool unchanged = true;
    for (; name[length] != L'\0'; ++length) {
        const wchar_t c = name[length];
        // Characters from 0x80 up count as changeable although many are not, because their capital
        // form can depend on the locale. The loop runs on after such a character, since the full
        // length is still needed for the copy below.
        if (c >= 0x80 || (c >= L'a' && c <= L'z'))
            unchanged = false;
    }
    if (unchanged)
        return findExact(name, length);
    return lookupSysvarLink(CStdStr<wchar_t>(name, length));
}

// The header-variable map

TavoNameToHdrVarFunc *TavoNameToHdrVarFunc::m_s_pName2HdrVarFunc = nullptr;

// Filled like the system-variable map, but from the header table, whose rows are constant: a
// caller gets accessors to call and not a place to write to. Both maps feed the one indexer, so
// typed input can be matched against either kind of name.
TavoNameToHdrVarFunc::TavoNameToHdrVarFunc() : m_map(kSysvarMapBuckets)
{
    m_map.max_load_factor(1.0f);
    TavoInputStringIndexer *indexer = tavoGetInputStringIndexer();
    for (int i = 0; i < headerVarStorageCount; ++i) {
        const PvHeaderVarLink *entry = &headerVarStorage[i];
        m_map[sysvarKeyOf(entry->name)] = entry;
        if (indexer)
            indexer->addEntry(entry->name);
    }
}

// Follows the same life cycle as the system-variable map, with its own pointer, so either map can
// exist without the other.
TavoNameToHdrVarFunc *TavoNameToHdrVarFunc::InitializeInstance()
{
    if (!m_s_pName2HdrVarFunc)
        m_s_pName2HdrVarFunc = new TavoNameToHdrVarFunc;
    return m_s_pName2HdrVarFunc;
}

TavoNameToHdrVarFunc *TavoNameToHdrVarFunc::GetInstance()
{
    return m_s_pName2HdrVarFunc;
}

// Function pointers already fetched remain usable after this, because they come from the constant
// table and not from the map.
void TavoNameToHdrVarFunc::DestroyInstance()
{
    delete m_s_pName2HdrVarFunc;
    m_s_pName2HdrVarFunc = nullptr;
}

// Compares the name as given, without the change to capitals that lookupSysvarLink makes. The
// header names are all in capitals, so "LTSCALE" is found and "ltscale" is not; callers have to
// convert first.
const PvHeaderVarLink *TavoNameToHdrVarFunc::lookupHdrVarLink(CStdStr<wchar_t> name) const
{
    if (name.empty())
        return nullptr;
    const auto it = m_map.find(sysvarKeyOf(name));
    return it == m_map.end() ? nullptr : it->second;
}

// Null for an unknown name, so the result must be tested before it is called. The name was already
// copied for this call and is moved on to avoid a second copy.
PvHeaderVarGetter TavoNameToHdrVarFunc::findHdrVarGetAdr(CStdStr<wchar_t> name) const
{
    const PvHeaderVarLink *entry = lookupHdrVarLink(std::move(name));
    return entry ? entry->getter : nullptr;
}

// Finds the row anew, independently of findHdrVarGetAdr. Code that needs both accessors can save a
// search by calling lookupHdrVarLink once.
PvHeaderVarSetter TavoNameToHdrVarFunc::findHdrVarSetAdr(CStdStr<wchar_t> name) const
{
    const PvHeaderVarLink *entry = lookupHdrVarLink(std::move(name));
    return entry ? entry->setter : nullptr;
}

// Start-up and shut-down

bool InitializeTavoSysVars()
{
    // The three maps must exist before any lookup by name, since the find functions here do not
    // create them. Calling this again is harmless, because each InitializeInstance returns the map
    // it already has.
    TavoNameToSysvarLink::InitializeInstance();
    TavoNameToHdrVarFunc::InitializeInstance();
    // The answer tells that the registry map exists, not that stored values were found; a first
    // start with an empty store also succeeds.
    return TavoNameToRegVarLink::InitializeInstance() != nullptr;
}

// After this, lookup by name finds nothing and tavoSysvarNum gives 0 until the next start-up.
// Values held in the variables themselves are not reset here.
void UninitializeTavoSysVars()
{
    TavoNameToSysvarLink::DestroyInstance();
    TavoNameToHdrVarFunc::DestroyInstance();
    TavoNameToRegVarLink::DestroyInstance();
}

// Goes through a static function and so needs no instance at this point, unlike SetSysVarsFromReg.
void RestoreRegVarsValue()
{
    TavoNameToRegVarLink::restoreRegVar();
}

// Loads the stored values into the running variables again, overwriting changes that were not
// saved. Without the registry map it does nothing and says nothing.
void SetSysVarsFromReg()
{
    if (TavoNameToRegVarLink *map = TavoNameToRegVarLink::GetInstance())
        map->initialize();
}

void initRegisterSysvar(const wchar_t *, const resbuf *) {}

void updateRegisterSysvar(const wchar_t *, const resbuf *) {}

// Lookup

PvSysvarLink *tavoFindSysvarData(const wchar_t *name)
{
    // Tests the map on every call, so a query made before start-up or after shut-down returns null
    // instead of failing. The row returned is the writable table row itself.
    const TavoNameToSysvarLink *map = TavoNameToSysvarLink::GetInstance();
    if (!map || !name || name[0] == L'\0')
        return nullptr;
    return map->lookupSysvarLink(name);
}

PvSysvarLink *tavoFindSysvar(const wchar_t *name)
{
    return tavoFindSysvarData(name);
}

// Gives 0 while there is no map, so a loop bounded by it simply does not run before start-up.
int tavoSysvarNum()
{
    const TavoNameToSysvarLink *map = TavoNameToSysvarLink::GetInstance();
    return map ? map->varNum() : 0;
}

// Reads the static table and not the map, so it works without start-up. The index is the position
// in that table, from 0 up to sysvarStorageCount - 1; any other value gives null.
PvSysvarLink *tavoGetSysvarLinkByIndex(int index)
{
    if (index < 0 || index >= sysvarStorageCount)
        return nullptr;
    return &sysvarStorage[index];
}
