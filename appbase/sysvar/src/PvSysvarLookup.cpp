// The name maps over the system-variable table and the header variables, and their start-up.
#include "PvSysvarAccess.h"
#include "PvSysvarHeaderPairs.h"
#include "PvSysvarProfileAccessors.h"
#include "TavoInputStringIndexer.h"
#include "TavoNameToRegVarLink.h"

#include <cstdint>

#include "CHqUiPathname.h"

bool g_bXlate = false;
CStdStr<wchar_t> g_regMORVASEARCHPATH;

std::size_t PvSysVarKeyHashOp::operator()(const TavoSysVarKey &key) const
{
    std::uint32_t h = 5361;
    for (std::size_t i = 0; i < key.length; ++i)
        h = h * 33u + static_cast<std::uint32_t>(key.text[i]);
    return h;
}

// The header accessors read and write the working database's header through its map of DXF
// names; they record no undo and send no notification. Each entry names its variable once here,
// so the header accessors proper replace these pairs in one place.
#define PV_HEADER_VAR(NAME)                                                                        \
    {                                                                                              \
        L"" #NAME, [](resbuf *rb) { pvSysvarHeaderGet(L"$" #NAME, rb); },                          \
                [](const resbuf *rb) { return pvSysvarHeaderSet(L"$" #NAME, rb); }                 \
    }

const PvHeaderVarLink headerVarStorage[] = {
        PV_HEADER_VAR(ANGBASE),
        PV_HEADER_VAR(ANGDIR),
        PV_HEADER_VAR(AUNITS),
        PV_HEADER_VAR(AUPREC),
        PV_HEADER_VAR(ATTMODE),
        PV_HEADER_VAR(CELTSCALE),
        PV_HEADER_VAR(CHAMFERA),
        PV_HEADER_VAR(CHAMFERB),
        PV_HEADER_VAR(CHAMFERC),
        PV_HEADER_VAR(CHAMFERD),
        PV_HEADER_VAR(CMLJUST),
        PV_HEADER_VAR(CMLSCALE),
        PV_HEADER_VAR(DIMALT),
        PV_HEADER_VAR(DIMALTD),
        PV_HEADER_VAR(DIMALTF),
        PV_HEADER_VAR(DIMALTRND),
        PV_HEADER_VAR(DIMALTTD),
        PV_HEADER_VAR(DIMALTTZ),
        PV_HEADER_VAR(DIMALTU),
        PV_HEADER_VAR(DIMALTZ),
        PV_HEADER_VAR(DIMAPOST),
        PV_HEADER_VAR(DIMARCSYM),
        PV_HEADER_VAR(DIMASO),
        PV_HEADER_VAR(DIMASZ),
        PV_HEADER_VAR(DIMASSOC),
        PV_HEADER_VAR(DIMATFIT),
        PV_HEADER_VAR(DIMAUNIT),
        PV_HEADER_VAR(DIMAZIN),
        PV_HEADER_VAR(DIMBLK),
        PV_HEADER_VAR(DIMBLK1),
        PV_HEADER_VAR(DIMBLK2),
        PV_HEADER_VAR(DIMCEN),
        PV_HEADER_VAR(DIMCLRD),
        PV_HEADER_VAR(DIMCLRE),
        PV_HEADER_VAR(DIMCLRT),
        PV_HEADER_VAR(DIMDEC),
        PV_HEADER_VAR(DIMDLE),
        PV_HEADER_VAR(DIMDLI),
        PV_HEADER_VAR(DIMDSEP),
        PV_HEADER_VAR(DIMEXE),
        PV_HEADER_VAR(DIMEXO),
        PV_HEADER_VAR(DIMFIT),
        PV_HEADER_VAR(DIMFRAC),
        PV_HEADER_VAR(DIMGAP),
        PV_HEADER_VAR(DIMJOGANG),
        PV_HEADER_VAR(DIMJUST),
        PV_HEADER_VAR(DIMLDRBLK),
        PV_HEADER_VAR(DIMLFAC),
        PV_HEADER_VAR(DIMLIM),
        PV_HEADER_VAR(DIMLUNIT),
        PV_HEADER_VAR(DIMLWD),
        PV_HEADER_VAR(DIMLWE),
        PV_HEADER_VAR(DIMPOST),
        PV_HEADER_VAR(DIMRND),
        PV_HEADER_VAR(DIMSAH),
        PV_HEADER_VAR(DIMSCALE),
        PV_HEADER_VAR(DIMSD1),
        PV_HEADER_VAR(DIMSD2),
        PV_HEADER_VAR(DIMSE1),
        PV_HEADER_VAR(DIMSE2),
        PV_HEADER_VAR(DIMSHO),
        PV_HEADER_VAR(DIMSOXD),
        PV_HEADER_VAR(DIMSTYLE),
        PV_HEADER_VAR(DIMTAD),
        PV_HEADER_VAR(DIMTDEC),
        PV_HEADER_VAR(DIMTFAC),
        PV_HEADER_VAR(DIMTIH),
        PV_HEADER_VAR(DIMTIX),
        PV_HEADER_VAR(DIMTM),
        PV_HEADER_VAR(DIMTMOVE),
        PV_HEADER_VAR(DIMTOFL),
        PV_HEADER_VAR(DIMTOH),
        PV_HEADER_VAR(DIMTOL),
        PV_HEADER_VAR(DIMTOLJ),
        PV_HEADER_VAR(DIMTP),
        PV_HEADER_VAR(DIMTSZ),
        PV_HEADER_VAR(DIMTVP),
        PV_HEADER_VAR(DIMTXSTY),
        PV_HEADER_VAR(DIMTXT),
        PV_HEADER_VAR(DIMTZIN),
        PV_HEADER_VAR(DIMUNIT),
        PV_HEADER_VAR(DIMUPT),
        PV_HEADER_VAR(DIMZIN),
        PV_HEADER_VAR(DIMLTYPE),
        PV_HEADER_VAR(DIMLTEX1),
        PV_HEADER_VAR(DIMLTEX2),
        PV_HEADER_VAR(DIMTFILL),
        PV_HEADER_VAR(DIMTFILLCLR),
        PV_HEADER_VAR(DIMFXLON),
        PV_HEADER_VAR(DIMFXL),
        PV_HEADER_VAR(DIMTXTDIRECTION),
        PV_HEADER_VAR(DISPSILH),
        PV_HEADER_VAR(DRAWORDERCTL),
        PV_HEADER_VAR(DWGCODEPAGE),
        PV_HEADER_VAR(ELEVATION),
        PV_HEADER_VAR(EXTMAX),
        PV_HEADER_VAR(EXTMIN),
        PV_HEADER_VAR(EXTNAMES),
        PV_HEADER_VAR(FACETRES),
        PV_HEADER_VAR(FIELDEVAL),
        PV_HEADER_VAR(FILLETRAD),
        PV_HEADER_VAR(FILLMODE),
        PV_HEADER_VAR(FRONTZ),
        PV_HEADER_VAR(GRIDMODE),
        PV_HEADER_VAR(GRIDUNIT),
        PV_HEADER_VAR(HALOGAP),
        PV_HEADER_VAR(HANDLES),
        PV_HEADER_VAR(HIDETEXT),
        PV_HEADER_VAR(HYPERLINKBASE),
        PV_HEADER_VAR(INDEXCTL),
        PV_HEADER_VAR(INSBASE),
        PV_HEADER_VAR(INSUNITS),
        PV_HEADER_VAR(INTERSECTIONCOLOR),
        PV_HEADER_VAR(INTERSECTIONDISPLAY),
        PV_HEADER_VAR(ISOLINES),
        PV_HEADER_VAR(LENSLENGTH),
        PV_HEADER_VAR(LIMCHECK),
        PV_HEADER_VAR(LIMMAX),
        PV_HEADER_VAR(LIMMIN),
        PV_HEADER_VAR(LTSCALE),
        PV_HEADER_VAR(LUNITS),
        PV_HEADER_VAR(LUPREC),
        PV_HEADER_VAR(LWDISPLAY),
        PV_HEADER_VAR(MAXACTVP),
        PV_HEADER_VAR(MEASUREMENT),
        PV_HEADER_VAR(MIRRTEXT),
        PV_HEADER_VAR(OBSCUREDCOLOR),
        PV_HEADER_VAR(OBSCUREDLTYPE),
        PV_HEADER_VAR(OLEFRAME),
        PV_HEADER_VAR(OLESTARTUP),
        PV_HEADER_VAR(ORTHOMODE),
        PV_HEADER_VAR(PDMODE),
        PV_HEADER_VAR(PDSIZE),
        PV_HEADER_VAR(PELLIPSE),
        PV_HEADER_VAR(PLINEGEN),
        PV_HEADER_VAR(PLINEWID),
        PV_HEADER_VAR(PROJECTNAME),
        PV_HEADER_VAR(PROXYGRAPHICS),
        PV_HEADER_VAR(PSLTSCALE),
        PV_HEADER_VAR(PSTYLEMODE),
        PV_HEADER_VAR(PUCSBASE),
        PV_HEADER_VAR(QTEXTMODE),
        PV_HEADER_VAR(REGENMODE),
        PV_HEADER_VAR(SHADEDGE),
        PV_HEADER_VAR(SHADEDIF),
        PV_HEADER_VAR(SKETCHINC),
        PV_HEADER_VAR(SNAPANG),
        PV_HEADER_VAR(SNAPBASE),
        PV_HEADER_VAR(SNAPISOPAIR),
        PV_HEADER_VAR(SNAPMODE),
        PV_HEADER_VAR(SNAPSTYL),
        PV_HEADER_VAR(SNAPUNIT),
        {L"SORTENTS", ktGetSortents, ktSetSortents},
        PV_HEADER_VAR(SPLFRAME),
        PV_HEADER_VAR(SPLINESEGS),
        PV_HEADER_VAR(SPLINETYPE),
        PV_HEADER_VAR(SURFTAB1),
        PV_HEADER_VAR(SURFTAB2),
        PV_HEADER_VAR(SURFTYPE),
        PV_HEADER_VAR(SURFU),
        PV_HEADER_VAR(SURFV),
        PV_HEADER_VAR(TDCREATE),
        PV_HEADER_VAR(TDINDWG),
        PV_HEADER_VAR(TDUCREATE),
        PV_HEADER_VAR(TDUPDATE),
        PV_HEADER_VAR(TDUSRTIMER),
        PV_HEADER_VAR(TDUUPDATE),
        PV_HEADER_VAR(TEXTSIZE),
        PV_HEADER_VAR(TEXTSTYLE),
        PV_HEADER_VAR(THICKNESS),
        PV_HEADER_VAR(TILEMODE),
        PV_HEADER_VAR(TRACEWID),
        PV_HEADER_VAR(TSTACKALIGN),
        PV_HEADER_VAR(TSTACKSIZE),
        PV_HEADER_VAR(UCSBASE),
        PV_HEADER_VAR(UCSFOLLOW),
        PV_HEADER_VAR(UCSICON),
        PV_HEADER_VAR(UCSNAME),
        PV_HEADER_VAR(UCSORG),
        PV_HEADER_VAR(UCSXDIR),
        PV_HEADER_VAR(UCSYDIR),
        PV_HEADER_VAR(UNITMODE),
        PV_HEADER_VAR(UPDATETHUMBNAIL),
        PV_HEADER_VAR(USERI1),
        PV_HEADER_VAR(USERI2),
        PV_HEADER_VAR(USERI3),
        PV_HEADER_VAR(USERI4),
        PV_HEADER_VAR(USERI5),
        PV_HEADER_VAR(USERR1),
        PV_HEADER_VAR(USERR2),
        PV_HEADER_VAR(USERR3),
        PV_HEADER_VAR(USERR4),
        PV_HEADER_VAR(USERR5),
        PV_HEADER_VAR(VIEWSIZE),
        PV_HEADER_VAR(VIEWTWIST),
        PV_HEADER_VAR(VISRETAIN),
        PV_HEADER_VAR(WORLDVIEW),
        PV_HEADER_VAR(XEDIT),
        {L"SKPOLY", ktGetSkpoly, ktSetSkpoly},
};

const int headerVarStorageCount =
        static_cast<int>(sizeof(headerVarStorage) / sizeof(headerVarStorage[0]));

static_assert(sizeof(headerVarStorage) / sizeof(headerVarStorage[0]) == 199, "199 header names");

namespace {

constexpr std::size_t kSysvarMapBuckets = 193;

TavoSysVarKey sysvarKeyOf(const CStdStr<wchar_t> &name)
{
    return TavoSysVarKey{name.size(), name.c_str()};
}

TavoSysVarKey sysvarKeyOf(const wchar_t *name)
{
    return TavoSysVarKey{std::wcslen(name), name};
}

} // namespace

// The system-variable map

TavoNameToSysvarLink *TavoNameToSysvarLink::m_s_pName2SysvarLink = nullptr;

TavoNameToSysvarLink::TavoNameToSysvarLink() : m_map(kSysvarMapBuckets)
{
    m_map.max_load_factor(1.0f);
    TavoInputStringIndexer *indexer = tavoGetInputStringIndexer();
    for (int i = 0; i < sysvarStorageCount; ++i) {
        PvSysvarLink *row = &sysvarStorage[i];
        m_map[sysvarKeyOf(row->name)] = row; // a later row of the same name wins
        if (indexer)
            indexer->addEntry(row->name);
    }
}

TavoNameToSysvarLink *TavoNameToSysvarLink::InitializeInstance()
{
    if (!m_s_pName2SysvarLink)
        m_s_pName2SysvarLink = new TavoNameToSysvarLink;
    return m_s_pName2SysvarLink;
}

TavoNameToSysvarLink *TavoNameToSysvarLink::GetInstance()
{
    return m_s_pName2SysvarLink;
}

void TavoNameToSysvarLink::DestroyInstance()
{
    delete m_s_pName2SysvarLink;
    m_s_pName2SysvarLink = nullptr;
}

PvSysvarLink *TavoNameToSysvarLink::findExact(const wchar_t *name, std::size_t length) const
{
    const auto it = m_map.find(TavoSysVarKey{length, name});
    return it == m_map.end() ? nullptr : it->second;
}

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
    bool unchanged = true;
    for (; name[length] != L'\0'; ++length) {
        const wchar_t c = name[length];
        if (c >= 0x80 || (c >= L'a' && c <= L'z'))
            unchanged = false;
    }
    if (unchanged)
        return findExact(name, length);
    return lookupSysvarLink(CStdStr<wchar_t>(name, length));
}

// The header-variable map

TavoNameToHdrVarFunc *TavoNameToHdrVarFunc::m_s_pName2HdrVarFunc = nullptr;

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

void TavoNameToHdrVarFunc::DestroyInstance()
{
    delete m_s_pName2HdrVarFunc;
    m_s_pName2HdrVarFunc = nullptr;
}

const PvHeaderVarLink *TavoNameToHdrVarFunc::lookupHdrVarLink(CStdStr<wchar_t> name) const
{
    if (name.empty())
        return nullptr;
    const auto it = m_map.find(sysvarKeyOf(name));
    return it == m_map.end() ? nullptr : it->second;
}

PvHeaderVarGetter TavoNameToHdrVarFunc::findHdrVarGetAdr(CStdStr<wchar_t> name) const
{
    const PvHeaderVarLink *entry = lookupHdrVarLink(std::move(name));
    return entry ? entry->getter : nullptr;
}

PvHeaderVarSetter TavoNameToHdrVarFunc::findHdrVarSetAdr(CStdStr<wchar_t> name) const
{
    const PvHeaderVarLink *entry = lookupHdrVarLink(std::move(name));
    return entry ? entry->setter : nullptr;
}

// Start-up and shut-down

bool InitializeTavoSysVars()
{
    TavoNameToSysvarLink::InitializeInstance();
    TavoNameToHdrVarFunc::InitializeInstance();
    return TavoNameToRegVarLink::InitializeInstance() != nullptr;
}

void UninitializeTavoSysVars()
{
    TavoNameToSysvarLink::DestroyInstance();
    TavoNameToHdrVarFunc::DestroyInstance();
    TavoNameToRegVarLink::DestroyInstance();
}

void RestoreRegVarsValue()
{
    TavoNameToRegVarLink::restoreRegVar();
}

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
    const TavoNameToSysvarLink *map = TavoNameToSysvarLink::GetInstance();
    if (!map || !name || name[0] == L'\0')
        return nullptr;
    return map->lookupSysvarLink(name);
}

PvSysvarLink *tavoFindSysvar(const wchar_t *name)
{
    return tavoFindSysvarData(name);
}

int tavoSysvarNum()
{
    const TavoNameToSysvarLink *map = TavoNameToSysvarLink::GetInstance();
    return map ? map->varNum() : 0;
}

PvSysvarLink *tavoGetSysvarLinkByIndex(int index)
{
    if (index < 0 || index >= sysvarStorageCount)
        return nullptr;
    return &sysvarStorage[index];
}
