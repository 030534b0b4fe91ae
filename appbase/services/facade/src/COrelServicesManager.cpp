// The services manager of the internal interface layer.

#include "COrelServicesManager.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSInfo.h"
#include "KtEdTransientDraw.h"
#include "KtGeContext.h"
#include "KtGsView.h"
#include "PvCrtShims.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "COrelTransformer.h"
#include "CTavoDwgDoc.h"
#include "IOrelIOManager.h"
#include "IOrelSysvarManager.h"
#include "OrelAngleText.h"
#include "OrelInterfaceGetters.h"
#include "OrelManagerUtil.h"
#include "OrelRealText.h"
#include "OrelString.h"
#include "OrelUnitsFormatter.h"
#include "TgString.h"

namespace {

constexpr double kOrelTwoPi = 6.283185307179586;

// Lineweights and their suffixes are texts of the application string module.
constexpr unsigned int kOrelLwDefaultId = 20200;
constexpr unsigned int kOrelLwByLayerId = 20201;
constexpr unsigned int kOrelLwByBlockId = 20202;
constexpr unsigned int kOrelLwMillimetresId = 20232;
constexpr unsigned int kOrelLwInchesId = 20233;

struct OrelEntityTypeRow
{
    const wchar_t *name;
    short number;
};

// In order of increasing number; names sharing a number are in the order they are known by.
const OrelEntityTypeRow kOrelEntityTypes[] = {
        {L"SURFBODY", 100},
        {L"2DPOLYLINE", 101},
        {L"2DVERTEX", 102},
        {L"2LINEANGULARDIMENSION", 103},
        {L"3DPOLYLINE", 104},
        {L"3DPOLYLINEVERTEX", 105},
        {L"3DSOLID", 106},
        {L"3POINTANGULARDIMENSION", 107},
        {L"ALIGNEDDIMENSION", 108},
        {L"ARC", 109},
        {L"ARCALIGNEDTEXT", 110},
        {L"ARCDIMENSION", 111},
        {L"ATTRIB", 112},
        {L"ATTRIBUTE", 112},
        {L"ATTDEF", 113},
        {L"ATTRIBUTEDEFINITION", 113},
        {L"BLOCKBEGIN", 114},
        {L"BLOCKEND", 115},
        {L"BLOCKREFERENCE", 116},
        {L"BODY", 117},
        {L"CIRCLE", 118},
        {L"CURVE", 119},
        {L"DGNREFERENCE", 120},
        {L"DIAMETRICDIMENSION", 121},
        {L"DIMENSION", 122},
        {L"DWFREFERENCE", 123},
        {L"ELLIPSE", 124},
        {L"EXTRUDEDSURFACE", 125},
        {L"3DFACE", 126},
        {L"FACE", 126},
        {L"FACERECORD", 127},
        {L"FCF", 128},
        {L"TOLERANCE", 128},
        {L"FRAME", 129},
        {L"HATCH", 130},
        {L"IMAGE", 131},
        {L"LEADER", 132},
        {L"LIGHT", 133},
        {L"LINE", 134},
        {L"LOFTEDSURFACE", 135},
        {L"MINSERTBLOCK", 136},
        {L"MLINE", 137},
        {L"MPOLYGON", 138},
        {L"MTEXT", 139},
        {L"OLE2FRAME", 140},
        {L"ORDINATEDIMENSION", 141},
        {L"PLANESURFACE", 142},
        {L"POINT", 143},
        {L"POLYFACEMESH", 144},
        {L"POLYFACEMESHVERTEX", 145},
        {L"POLYGONMESH", 146},
        {L"POLYGONMESHVERTEX", 147},
        {L"POLYLINE", 148},
        {L"PROXYENTITY", 149},
        {L"RADIALDIMENSION", 150},
        {L"RADIALDIMENSIONLARGE", 151},
        {L"RAY", 153},
        {L"REGION", 154},
        {L"REVOLVEDSURFACE", 155},
        {L"ROTATEDDIMENSION", 156},
        {L"SECTION", 157},
        {L"SEQUENCEEND", 158},
        {L"SHAPE", 159},
        {L"SOLID", 160},
        {L"SPLINE", 161},
        {L"SURFACE", 162},
        {L"SWEPTSURFACE", 163},
        {L"TABLE", 164},
        {L"TEXT", 165},
        {L"TRACE", 166},
        {L"PDFREFERENCE", 167},
        {L"VERTEX", 168},
        {L"VIEWPORT", 169},
        {L"WIPEOUT", 170},
        {L"XLINE", 171},
        {L"RTEXT", 172},
        {L"BLOCK", 173},
        {L"ENDBLK", 174},
        {L"INSERT", 175},
        {L"SEQEND", 176},
        {L"LWPOLYLINE", 177},
        {L"CASEDLPNTABLERECORD", 180},
        {L"ABSTRACTVIEWTABLE", 181},
        {L"ABSTRACTVIEWTABLERECORD", 182},
        {L"BACKGROUND", 183},
        {L"BLOCKTABLE", 184},
        {L"BLOCKTABLERECORD", 185},
        {L"COLOR", 186},
        {L"DATATABLE", 187},
        {L"DGNDEFINITION", 188},
        {L"DICTIONARY", 189},
        {L"DICTIONARYVAR", 190},
        {L"DICTIONARYWITHDEFAULT", 191},
        {L"DIMASSOC", 192},
        {L"DIMSTYLETABLE", 193},
        {L"DIMSTYLE", 194},
        {L"DIMSTYLETABLERECORD", 194},
        {L"DWFDEFINITION", 195},
        {L"EVALCONNECTABLE", 196},
        {L"EVALEXPR", 197},
        {L"EVALGRAPH", 198},
        {L"FIELD", 199},
        {L"FILTER", 200},
        {L"GRADIENTBACKGROUND", 201},
        {L"GROUNDPLANEBACKGROUND", 202},
        {L"GROUP", 203},
        {L"IDBUFFER", 204},
        {L"IMAGEBACKGROUND", 205},
        {L"INDEX", 206},
        {L"LAYERFILTER", 207},
        {L"LAYERINDEX", 208},
        {L"LAYERTABLE", 209},
        {L"LAYER", 210},
        {L"LAYERTABLERECORD", 210},
        {L"LAYOUT", 211},
        {L"LINETYPETABLE", 212},
        {L"LTYPE", 213},
        {L"LINETYPETABLERECORD", 213},
        {L"MATERIAL", 214},
        {L"MENTALRAYRENDERSETTINGS", 215},
        {L"MLSTYLE", 216},
        {L"PLACEHOLDER", 217},
        {L"PLOTSETTINGS", 218},
        {L"PROXYOBJECT", 219},
        {L"IMAGEDEF", 220},
        {L"IMAGEDEF_REACTOR", 221},
        {L"RASTERVARIABLES", 222},
        {L"REGAPPTABLE", 223},
        {L"REGAPPTABLERECORD", 224},
        {L"RENDERENVIRONMENT", 225},
        {L"RENDERGLOBAL", 226},
        {L"RENDERSETTINGS", 227},
        {L"SECTIONMANAGER", 228},
        {L"SECTIONSETTINGS", 229},
        {L"SOLIDBACKGROUND", 230},
        {L"SORTENTSTABLE", 231},
        {L"SPATIALFILTER", 232},
        {L"SPATIALINDEX", 233},
        {L"SUN", 234},
        {L"SYMBOLTABLE", 235},
        {L"SYMBOLTABLERECORD", 236},
        {L"TABLESTYLE", 237},
        {L"TEXTSTYLETABLE", 238},
        {L"TEXTSTYLETABLERECORD", 239},
        {L"UCSTABLE", 240},
        {L"UCSTABLERECORD", 241},
        {L"UNDERLAYDEFINITION", 242},
        {L"VBAPROJECT", 243},
        {L"VISUALSTYLE", 244},
        {L"WIPEOUTVARIABLES", 245},
        {L"XRECORD", 246},
        {L"STYLE", 247},
        {L"OBJECT_PTR", 248},
        {L"VIEW", 249},
};

// The header variables of the working database, or null without one.
const KtDbHeaderVar *orelWorkingHeader()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    return imp ? &imp->headerVar() : nullptr;
}

// The view as the services reach it: through its interface.
KtGsView *orelGsView(KtGsView *view)
{
    return view;
}

ITavoViewport *orelViewportOf(KtGsView *view)
{
    return view ? orelGsView(view)->getTavoViewport() : nullptr;
}

KtGsDCPoint orelScreenPoint(const KtGePoint3d &point)
{
    return COrelTransformer::toScreenPoint(point);
}

KtGePoint3d orelFromScreen(const KtGsDCPoint &point)
{
    return KtGePoint3d(double(point.x), double(point.y), 0.0);
}

// Everything from the first "," or ";" on.
int orelComponentLength(const TgString &text)
{
    const int at = text.findOneOf(L",;");
    return at < 0 ? text.getLength() : at;
}

TgString orelTrimmed(const TgString &text)
{
    TgString trimmed = text;
    trimmed.trimLeft();
    trimmed.trimRight();
    return trimmed;
}

// LWUNITS by name; false when it cannot be read.
bool orelLineWeightUnits(int &units)
{
    const PvSysvarLink *row = tavoFindSysvar(L"LWUNITS");
    if (!row)
        return false;
    resbuf value{};
    if (tavoGetSysvar(row, &value, false) != RTNORM)
        return false;
    if (value.restype == RTSHORT)
        units = value.resval.rint;
    else if (value.restype == RTLONG)
        units = int(value.resval.rlong);
    else
        return false;
    return true;
}

// The UCS description a change starts from: the viewport's current origin and axes, with no
// orthographic view and no named UCS.
KtDbUCSInfo orelViewportUcs(const TavoViewport &viewport)
{
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    KtGeVector3d zAxis;
    viewport.getUCS(origin, xAxis, yAxis, zAxis);
    KtDbUCSInfo ucs;
    (void)ucs.interanlApplyUcs(origin, xAxis, yAxis);
    return ucs;
}

// Records the orthographic view and the named UCS in the current drawing's header, in the
// variables of the space the viewport's view shows; the status of the last write.
Tavo::ErrorStatus orelRecordUcs(const TavoViewport &viewport, KtDb::OrthographicView view,
                                const KtDbObjectId &name)
{
    KtDbHeaderVar *header = tavoGetCurrentHeaderVar();
    if (!header)
        return Tavo::eNoDatabase;
    const auto *gsView = ktgsViewOf(viewport.gsView());
    if (gsView && gsView->viewingSpace() != 0) {
        (void)header->_setPucsOrthoView(view);
        return header->_setPucsname(name);
    }
    (void)header->_setUcsOrthoView(view);
    return header->_setUcsname(name);
}

} // namespace

IOrelServicesManager::~IOrelServicesManager() = default;

bool COrelServicesManager::NameLess::operator()(const OrelString &a, const OrelString &b) const
{
    return std::wcscmp(a.WChar_str(), b.WChar_str()) < 0;
}

COrelServicesManager::COrelServicesManager() = default;

COrelServicesManager::~COrelServicesManager() = default;

bool COrelServicesManager::isOnUIThread()
{
    return false;
}

short COrelServicesManager::getObjectTypeAsShort(OrelString name)
{
    if (m_entityTypes.empty()) {
        // emplace keeps the first number of a name given twice.
        for (const OrelEntityTypeRow &row : kOrelEntityTypes)
            m_entityTypes.emplace(OrelString(row.name), row.number);
    }
    const auto found = m_entityTypes.find(name);
    return found == m_entityTypes.end() ? short(-1) : found->second;
}

HWND COrelServicesManager::orelHWND()
{
    CTavoApp *app = GetTavoAppInternal();
    return app ? app->GetMainWnd() : nullptr;
}

void COrelServicesManager::showTextScreen() {}

void COrelServicesManager::removeTextScreen() {}

int COrelServicesManager::getTextScrollMax(int)
{
    return 0;
}

int COrelServicesManager::stringToDistance(const OrelString &text, int unit, double &distance)
{
    const KtDbHeaderVar *vars = orelWorkingHeader();
    if (!vars)
        return RTERROR;
    return OrelConvertStringToDistance(vars, text.WChar_str(), unit, distance, false);
}

int COrelServicesManager::stringTo3dPoint(const TgString &text, int unit, KtGePoint3d &point)
{
    point = KtGePoint3d::kOrigin;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    const TgString trimmed = orelTrimmed(text);
    const int length = trimmed.getLength();

    if (!orelWorkingHeader())
        return RTERROR;
    const int first = orelComponentLength(trimmed);
    int status = stringToDistance(OrelString(orelTrimmed(trimmed.left(first))), unit, x);
    if (status != RTNORM)
        return status;

    // A text without a separator has no second component, which the conversion refuses.
    TgString rest = trimmed.right(std::max(0, length - first - 1));
    if (!orelWorkingHeader())
        return RTERROR;
    const int second = orelComponentLength(rest);
    status = stringToDistance(OrelString(orelTrimmed(rest.left(second))), unit, y);
    if (status != RTNORM)
        return status;

    rest = trimmed.right(std::max(0, length - (first + second + 2)));
    if (rest.isEmpty()) {
        point = KtGePoint3d(x, y, 0.0);
        return RTNORM;
    }
    if (!orelWorkingHeader())
        return RTERROR;
    const int third = orelComponentLength(rest);
    status = stringToDistance(OrelString(orelTrimmed(rest.left(third))), unit, z);
    if (status != RTNORM)
        return status;
    const TgString after =
            orelTrimmed(trimmed.right(std::max(0, length - 1 - (first + second + 2) - third)));
    if (!after.isEmpty())
        return RTERROR;
    point = KtGePoint3d(x, y, z);
    return RTNORM;
}

int COrelServicesManager::stringToAngle(int flags, const TgString &text, int unit, double &angle)
{
    const KtDbHeaderVar *vars = orelWorkingHeader();
    if (!vars)
        return RTERROR;
    return OrelConvertAngleToFloat(vars, flags, text.c_str(), unit, angle);
}

int COrelServicesManager::angleToFloat(int flags, const OrelString &text, int unit, double &angle)
{
    return stringToAngle(flags, TgString(text.WChar_str()), unit, angle);
}

int COrelServicesManager::angleToString(int flags, double angle, int unit, int precision,
                                        OrelString &text)
{
    const KtDbHeaderVar *vars = orelWorkingHeader();
    if (!vars)
        return RTERROR;
    wchar_t buffer[kOrelRealTextSize] = {};
    const int status = OrelAngleToStringConvert(vars, flags, angle, unit, precision, buffer);
    text = buffer;
    return status;
}

int COrelServicesManager::angleToString(double angle, int unit, int precision, OrelString &text)
{
    return angleToString(kOrelAngleDegreeSymbol, angle, unit, precision, text);
}

int COrelServicesManager::angleToStringEnd(double angle, int unit, int precision, OrelString &text)
{
    const KtDbHeaderVar *vars = orelWorkingHeader();
    if (!vars)
        return RTERROR;
    wchar_t buffer[kOrelRealTextSize] = {};
    const int status = OrelConvertAngleToString(vars, kOrelAngleWholeTurns, angle, unit, precision,
                                                buffer, false, -1, 0);
    text = buffer;
    return status;
}

int COrelServicesManager::angleToStringAbsolute(double angle, int unit, int precision,
                                                OrelString &text)
{
    return angleToString(kOrelAngleAbsolute | kOrelAngleDegreeSymbol, angle, unit, precision, text);
}

int COrelServicesManager::realToString(double value, int unit, int precision, OrelString &text)
{
    const KtDbHeaderVar *vars = orelWorkingHeader();
    if (!vars)
        return RTERROR;
    wchar_t buffer[kOrelRealTextSize] = {};
    const int status = OrelConvertRealToString(vars, value, unit, precision, buffer, -1);
    text = buffer;
    return status;
}

int COrelServicesManager::realAreaToString(double value, int unit, int precision, OrelString &text)
{
    const KtDbHeaderVar *vars = orelWorkingHeader();
    if (!vars)
        return RTERROR;
    wchar_t buffer[kOrelRealTextSize] = {};
    const int status = OrelConvertRealToString_Area(vars, value, unit, precision, buffer, -1);
    text = buffer;
    return status;
}

int COrelServicesManager::point3dToString(const KtGePoint3d &point, const KtDbDatabase *database,
                                          int unit, int precision, OrelString &text)
{
    if (!database) {
        text = L"";
        return RTERROR;
    }
    const KtGeVector3d xAxis = database->ucsxdir();
    const KtGeVector3d yAxis = database->ucsydir();
    KtGeMatrix3d ucsToWcs;
    ucsToWcs.setCoordSystem(database->ucsorg(), xAxis, yAxis, xAxis.crossProduct(yAxis));
    return point3dToString(ucsToWcs.inverse() * point, unit, precision, text);
}

int COrelServicesManager::point3dToString(const KtGePoint3d &point, int unit, int precision,
                                          OrelString &text)
{
    text = L"";
    OrelString x;
    OrelString y;
    OrelString z;
    // Through the interface, so that a manager that formats reals its own way is honoured.
    if (realToString(point.x, unit, precision, x) == RTERROR
        || realToString(point.y, unit, precision, y) == RTERROR
        || realToString(point.z, unit, precision, z) == RTERROR)
        return RTERROR;
    TgString joined;
    joined.format(L"%ls,%ls,%ls", x.WChar_str(), y.WChar_str(), z.WChar_str());
    text = joined;
    return RTNORM;
}

void COrelServicesManager::flushScreen() {}

int COrelServicesManager::cmdEchoPrintf(int)
{
    return 0;
}

OrelBuildResbufListProc COrelServicesManager::orelBuildResbufList()
{
    return &ktutBuildList;
}

int COrelServicesManager::releaseResbuf(resbuf *chain)
{
    return ktutRelRb(chain);
}

int COrelServicesManager::colorIndex(const OrelString &text)
{
    return UdColor2Number(text.WChar_str());
}

bool COrelServicesManager::stringToColor(const OrelString &text, KtCmColor &color)
{
    const wchar_t *chars = text.WChar_str();
    if (!*chars)
        return false;
    if (color.setNamesFromDictionaryKey(chars) == Tavo::eOk)
        return true;

    const OrelUnitsFormatter formatter;
    const TgString whole(chars);
    const int firstComma = whole.find(L',');
    const int secondComma = firstComma < 0 ? -1 : whole.find(L',', firstComma + 1);
    if (secondComma >= 0) {
        const TgString parts[3] = {whole.left(firstComma),
                                   whole.mid(firstComma + 1, secondComma - firstComma - 1),
                                   whole.mid(secondComma + 1)};
        int components[3] = {};
        for (int i = 0; i < 3; ++i) {
            if (!formatter.isNumber(parts[i]))
                return false;
            components[i] = _wtoi(parts[i].c_str());
            if (components[i] < 0 || components[i] > 255)
                return false;
        }
        (void)color.setRGB(std::uint8_t(components[0]), std::uint8_t(components[1]),
                           std::uint8_t(components[2]));
        return true;
    }
    if (formatter.isNumber(whole)) {
        (void)color.setColorIndex(static_cast<unsigned short>(_wtoi(chars)));
        return true;
    }
    const int index = standardColorIndex(chars);
    if (index == -1)
        return false;
    (void)color.setColorIndex(static_cast<unsigned short>(index));
    return true;
}

KtGeMatrix3d COrelServicesManager::ucsToWcsTransf()
{
    TavoGraphics *graphics = GetActiveGraphics();
    TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    return viewport ? viewport->ucs2wcsMtx() : KtGeMatrix3d::kIdentity;
}

KtGePoint3d COrelServicesManager::screenToVcsTransf(const KtGsDCPoint &point, KtGsView *view)
{
    if (!view)
        return orelFromScreen(point);
    const KtGsView *gsView = orelGsView(view);
    return (gsView->screenMatrix() * gsView->projectionMatrix()).inverse() * orelFromScreen(point);
}

KtGsDCPoint COrelServicesManager::vcsToScreenTransf(const KtGePoint3d &point, KtGsView *view)
{
    if (!view)
        return KtGsDCPoint();
    const KtGsView *gsView = orelGsView(view);
    return orelScreenPoint(gsView->screenMatrix() * gsView->projectionMatrix() * point);
}

KtGePoint3d COrelServicesManager::ucsToVcsTransf(const KtGePoint3d &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    return viewport ? viewport->ucs2rpp(point) : point;
}

KtGePoint3d COrelServicesManager::vcsToUcsTransf(const KtGePoint3d &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    return viewport ? viewport->vcs2ucs(point) : point;
}

KtGePoint3d COrelServicesManager::wcsToVcsTransf(const KtGePoint3d &point, KtGsView *view)
{
    if (!view)
        return KtGePoint3d::kOrigin;
    return orelGsView(view)->viewingMatrix() * point;
}

KtGePoint3d COrelServicesManager::vcsToWcsTransf(const KtGePoint3d &point, KtGsView *view)
{
    if (!view)
        return point;
    return orelGsView(view)->viewingMatrix().inverse() * point;
}

KtGsDCPoint COrelServicesManager::dcsToScreenTransf(const KtGePoint2d &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    if (!viewport)
        return KtGsDCPoint();
    return orelScreenPoint(
            viewport->dcs2scs(KtGePoint3d(point.x, point.y, viewport->arbitraryElevation())));
}

KtGePoint2d COrelServicesManager::screenToDcsTransf(const KtGsDCPoint &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    if (!viewport)
        return KtGePoint2d::kOrigin;
    const KtGePoint3d display = viewport->scs2dcs(orelFromScreen(point));
    return KtGePoint2d(display.x, display.y);
}

KtGePoint3d COrelServicesManager::dcsToUcsTransf(const KtGePoint2d &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    if (!viewport)
        return KtGePoint3d::kOrigin;
    KtGePoint3d out(point.x, point.y, viewport->arbitraryElevation());
    viewport->dcs2ucsp(point, out);
    return out;
}

KtGePoint2d COrelServicesManager::ucsToDcsTransf(const KtGePoint3d &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    if (!viewport)
        return KtGePoint2d::kOrigin;
    // wcs2ucs after dcs2wcs takes display points to user ones; its inverse goes back.
    const KtGePoint3d display = (viewport->wcs2ucsMtx() * viewport->dcs2wcsMtx()).inverse() * point;
    return KtGePoint2d(display.x, display.y);
}

KtGePoint2d COrelServicesManager::wcsToDcsTransf(const KtGePoint3d &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    if (!viewport)
        return KtGePoint2d::kOrigin;
    const KtGePoint3d display = viewport->wcs2dcsMtx() * point;
    return KtGePoint2d(display.x, display.y);
}

KtGePoint3d COrelServicesManager::screenToUcsTransf(const KtGsDCPoint &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    return viewport ? viewport->scs2ucs(orelFromScreen(point)) : KtGePoint3d::kOrigin;
}

KtGsDCPoint COrelServicesManager::ucsToScreenTransf(const KtGePoint3d &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    return viewport ? orelScreenPoint(viewport->ucs2scs(point)) : KtGsDCPoint();
}

KtGsDCPoint COrelServicesManager::wcsToScreenTransf(const KtGePoint3d &point, KtGsView *view)
{
    if (!view)
        return KtGsDCPoint();
    return orelScreenPoint(orelGsView(view)->worldToDeviceMatrix() * point);
}

KtGePoint3d COrelServicesManager::screenToWcsTransf(const KtGsDCPoint &point, KtGsView *view)
{
    if (!view)
        return KtGePoint3d::kOrigin;
    return orelGsView(view)->worldToDeviceMatrix().inverse() * orelFromScreen(point);
}

KtGeVector3d COrelServicesManager::dcsToUcsTransf(const KtGeVector2d &vector, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    if (!viewport)
        return KtGeVector3d::kIdentity;
    const KtGeVector3d display(vector.x, vector.y, viewport->arbitraryElevation());
    return viewport->acs2ucs(viewport->wcs2acs(viewport->dcs2wcs(display)));
}

KtGeVector2d COrelServicesManager::ucsToDcsTransf(const KtGeVector3d &vector, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    if (!viewport)
        return KtGeVector2d::kIdentity;
    const KtGeVector3d display = viewport->wcs2dcs(viewport->acs2wcs(viewport->ucs2acs(vector)));
    return KtGeVector2d(display.x, display.y);
}

KtGeVector3d COrelServicesManager::wcsToVcsTransf(const KtGeVector3d &vector, KtGsView *view)
{
    if (!view)
        return KtGeVector3d::kIdentity;
    return orelGsView(view)->viewingMatrix() * vector;
}

KtGeVector3d COrelServicesManager::vcsToWcsTransf(const KtGeVector3d &vector, KtGsView *view)
{
    if (!view)
        return KtGeVector3d::kIdentity;
    return orelGsView(view)->viewingMatrix().inverse() * vector;
}

int COrelServicesManager::setCurrentUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                        const KtGeVector3d &yAxis, KtDbDatabase *)
{
    TavoViewport *viewport = tavoActiveViewport();
    if (!viewport)
        return 0;
    KtDbUCSInfo ucs = orelViewportUcs(*viewport);
    (void)ucs.applyUcs(origin, xAxis, yAxis);
    (void)orelRecordUcs(*viewport, KtDb::kNonOrthoView, KtDbObjectId::kNull);
    return int(viewport->changeUcs(ucs));
}

int COrelServicesManager::setCurrentUcs(const KtDbObjectId &ucsId, KtDbDatabase *)
{
    TavoViewport *viewport = tavoActiveViewport();
    if (!viewport)
        return 0;
    KtDbUCSInfo ucs = orelViewportUcs(*viewport);
    ucs.m_namedUcsId = ucsId;
    ucs.m_orthoType = short(KtDb::kNonOrthoView);
    (void)orelRecordUcs(*viewport, KtDb::kNonOrthoView, ucsId);
    return int(viewport->changeUcs(ucs));
}

int COrelServicesManager::setCurrentUcs(KtDb::OrthographicView view, KtDbDatabase *)
{
    TavoViewport *viewport = tavoActiveViewport();
    if (!viewport)
        return 0;
    KtDbUCSInfo ucs = orelViewportUcs(*viewport);
    ucs.m_orthoType = short(view);
    (void)viewport->changeUcs(ucs);
    return int(orelRecordUcs(*viewport, view, KtDbObjectId::kNull));
}

resbuf *COrelServicesManager::zidResbufFromNrsResbuf(resbuf *)
{
    return nullptr;
}

resbuf *COrelServicesManager::nrsResbufFromZidResbuf(resbuf *)
{
    return nullptr;
}

void COrelServicesManager::wcsncpy_RecycleBuffer(wchar_t **buffer, const wchar_t *text,
                                                 int maxLength)
{
    if (!buffer)
        return;
    delete[] * buffer;
    *buffer = nullptr;
    if (!text)
        return;
    std::size_t count = std::wcslen(text);
    if (maxLength >= 0 && std::size_t(maxLength) < count)
        count = std::size_t(maxLength);
    wchar_t *copy = new wchar_t[count + 1];
    std::wmemcpy(copy, text, count);
    copy[count] = L'\0';
    *buffer = copy;
}

bool COrelServicesManager::getArbitraryAxis(const KtGeVector3d &normal, KtGeVector3d &xAxis,
                                            KtGeVector3d &yAxis, KtGeVector3d &zAxis)
{
    const KtGeTol &tol = KtGeContext::gTol;
    KtGeVector3d z = normal;
    if (z.isZeroLength(tol))
        return false;
    z.normalize(tol);
    if (z.isEqualTo(KtGeVector3d::kZAxis, tol)) {
        xAxis = KtGeVector3d::kXAxis;
        yAxis = KtGeVector3d::kYAxis;
        zAxis = KtGeVector3d::kZAxis;
        return true;
    }
    // The DXF format's arbitrary-axis rule: the world Y axis is crossed with a normal near the
    // world Z axis, the world Z axis with any other.
    const double limit = 1.0 / 64.0;
    KtGeVector3d x = std::fabs(z.x) < limit && std::fabs(z.y) < limit
                             ? KtGeVector3d(z.z, 0.0, -z.x)
                             : KtGeVector3d(-z.y, z.x, 0.0);
    if (x.isZeroLength(tol))
        return false;
    x.normalize(tol);
    xAxis = x;
    yAxis = z.crossProduct(x);
    zAxis = z;
    return true;
}

int COrelServicesManager::lineWeightToString(KtDb::LineWeight weight, TgString &text)
{
    const TavoAppResourceScope resources;
    const int value = int(weight);
    if (value < 0) {
        switch (value) {
        case -3:
            text = orelManagerResourceString(kOrelLwDefaultId, L"Default").WChar_str();
            return RTNORM;
        case -2:
            text = orelManagerResourceString(kOrelLwByBlockId, L"BYBLOCK").WChar_str();
            return RTNORM;
        case -1:
            text = orelManagerResourceString(kOrelLwByLayerId, L"BYLAYER").WChar_str();
            return RTNORM;
        default:
            return RTERROR;
        }
    }
    if (!ktdbWorkingDatabase())
        return RTERROR;
    int units = 0;
    if (!orelLineWeightUnits(units))
        return RTERROR;
    if (units != 0) {
        const OrelString suffix = orelManagerResourceString(kOrelLwMillimetresId, L" mm");
        text.format(L"%.2f%ls", value * 0.01, suffix.WChar_str());
    } else {
        const OrelString suffix = orelManagerResourceString(kOrelLwInchesId, L" \"\"");
        text.format(L"%.3f%ls", value * 0.01 / 25.4, suffix.WChar_str());
    }
    return RTNORM;
}

double COrelServicesManager::normalizeAngle(double angle)
{
    if (angle < 0.0)
        return std::fmod(angle, kOrelTwoPi) + kOrelTwoPi;
    if (angle >= kOrelTwoPi)
        return std::fmod(angle, kOrelTwoPi);
    return angle;
}

int COrelServicesManager::getCfg(const wchar_t *key, wchar_t *buffer, int length)
{
    wchar_t value[kOrelRealTextSize] = {};
    const int status = OrelGetRegistryValue(key ? key : L"", value);
    if (status != RTNORM || !buffer || length < 1)
        return status;
    value[kOrelRealTextSize - 1] = L'\0';
    (void)wcsncpy_s(buffer, std::size_t(length), value, _TRUNCATE);
    return status;
}

int COrelServicesManager::setCfg(const wchar_t *key, const wchar_t *value)
{
    return OrelSetRegistryValue(key ? key : L"", value ? value : L"");
}

int COrelServicesManager::getEnv(const wchar_t *name, wchar_t *buffer, int length)
{
    return OrelGetEnvironment(name, buffer, length);
}

int COrelServicesManager::setEnv(const wchar_t *name, const wchar_t *value)
{
    return OrelSetEnvironment(name, value);
}

void COrelServicesManager::setPathForVRXApps(const wchar_t *folder)
{
    SetPathForVRXApps(folder);
}

void COrelServicesManager::delPathForVRXApps(const wchar_t *folder)
{
    DelPathForVRXApps(folder);
}

void *COrelServicesManager::getOrelAppServices()
{
    return nullptr;
}

int COrelServicesManager::grDrawVectors(const resbuf *vectors, const double matrix[4][4])
{
    return ktedGrVecs(vectors, matrix);
}

int COrelServicesManager::grText(int box, const wchar_t *text, int highlight)
{
    return ktedGrText(box, text, highlight);
}

int COrelServicesManager::grDraw(const KtGePoint3d &from, const KtGePoint3d &to, int color,
                                 int highlight)
{
    const double start[3] = {from.x, from.y, from.z};
    const double end[3] = {to.x, to.y, to.z};
    return ktedGrDraw(start, end, color, highlight);
}

int COrelServicesManager::grFill(const KtArray<KtGePoint3d> &points, int, int color, int highlight)
{
    if (points.length() < 2)
        return 0;
    for (int i = 0; i + 1 < points.length(); ++i) {
        const double start[3] = {points[i].x, points[i].y, points[i].z};
        const double end[3] = {points[i + 1].x, points[i + 1].y, points[i + 1].z};
        const int status = ktedGrDraw(start, end, color, highlight);
        if (status != RTNORM)
            return status;
    }
    return RTNORM;
}

int COrelServicesManager::grDrawArc(const KtGePoint3d &, double, double, double, int, int)
{
    return 0;
}

int COrelServicesManager::grRead(int track, int *type, resbuf *result)
{
    IOrelIOManager *io = getIOManagerInterface();
    return io ? io->grRead(track, type, result) : RTERROR;
}

int COrelServicesManager::grClear()
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return RTERROR;
    graphics->repairScreenRect(nullptr);
    return RTNORM;
}

KtGePoint3d COrelServicesManager::getOrthoPoint(const KtGePoint3d &from, const KtGePoint3d &to)
{
    // Orthogonal in the current UCS: both points taken there, the second moved onto the line
    // through the first along the UCS axis it lies nearer to, and the result taken back.
    const KtGeMatrix3d ucsToWcs = ucsToWcsTransf();
    const KtGeMatrix3d wcsToUcs = ucsToWcs.inverse();
    const KtGePoint3d base = wcsToUcs * from;
    const KtGePoint3d moved = wcsToUcs * to;
    const double dx = std::fabs(moved.x - base.x);
    const double dy = std::fabs(moved.y - base.y);
    const KtGePoint3d ortho =
            dx >= dy ? KtGePoint3d(moved.x, base.y, base.z) : KtGePoint3d(base.x, moved.y, base.z);
    return ucsToWcs * ortho;
}

void COrelServicesManager::showToolTip(const OrelString &) {}

void COrelServicesManager::hideToolTip() {}

void COrelServicesManager::dumpOrelVars(void *) {}

bool COrelServicesManager::isValidSymbolName(const wchar_t *name, int flags)
{
    if (!name)
        return false;
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    return symbols && symbols->validateSymbolName(name, flags != 0) == Tavo::eOk;
}

KtGePoint3d COrelServicesManager::ucsToWcsTransf(const KtGePoint3d &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    return viewport ? viewport->ucs2wcs(point) : point;
}

KtGePoint3d COrelServicesManager::wcsToUcsTransf(const KtGePoint3d &point, KtGsView *view)
{
    ITavoViewport *viewport = orelViewportOf(view);
    return viewport ? viewport->wcs2ucs(point) : point;
}

int COrelServicesManager::grDrawBlip(const KtGePoint3d &point, int color)
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return RTERROR;
    KtDbLine across(KtGePoint3d(point.x - 1.0, point.y, 0.0),
                    KtGePoint3d(point.x + 1.0, point.y, 0.0));
    KtDbLine upright(KtGePoint3d(point.x, point.y - 1.0, 0.0),
                     KtGePoint3d(point.x, point.y + 1.0, 0.0));
    KtCmColor blipColor;
    if (color != -1) {
        (void)blipColor.setColorIndex(static_cast<unsigned short>(std::abs(color)));
    } else if (IOrelSysvarManager *sysvars = getSysvarManager()) {
        // CECOLOR is a text variable, which the colour read refuses: the colour stays BYLAYER.
        (void)sysvars->getVar(L"CECOLOR", blipColor, nullptr);
    } else {
        (void)blipColor.setColorIndex(7);
    }
    (void)across.setColor(blipColor, true);
    (void)upright.setColor(blipColor, true);
    graphics->directGenerateInAllView({&across, &upright}, nullptr, nullptr);
    return RTNORM;
}
