// The conversion functions of the flat interface: numbers and angles as text in the drawing's
// units and back, points between the editor's coordinate systems, and the meeting point of two
// lines.

#include "ITavoGsDevice.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtEdFlatFunctions.h"
#include "KtEdFlatResultCodes.h"
#include "KtGeContext.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDistanceScan.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoImpInternalServices.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "OrelAngleText.h"
#include "OrelRealText.h"

using namespace KtEdFlatResult;

namespace {

// The characters a typed text may hold; the rest of a longer text is refused, never cut.
constexpr std::size_t kTypedTextLength = 132;

// The trailing zeros of a full-precision text are dropped.
constexpr int kRealTrailingZeros = 8;
constexpr int kAngleTrailingZeros = 2;

// The header variables of the working database, or null without one.
const KtDbHeaderVar *workingHeader()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    return imp ? &imp->headerVar() : nullptr;
}

bool linearModeValid(int mode)
{
    return mode == -1 || (mode >= 1 && mode <= 5);
}

bool angularModeValid(int mode)
{
    return mode >= -1 && mode <= 4;
}

// Copies the formatted text into the caller's buffer when it fits; RTNORMAL or RTFAILED.
int handOut(int status, const wchar_t *formatted, wchar_t *text)
{
    const std::size_t length = std::wcslen(formatted);
    if (status != RTNORM || length >= std::size_t(kKtdbUnitTextSize)) {
        text[0] = L'\0';
        return kRtFailed;
    }
    std::wmemcpy(text, formatted, length + 1);
    return kRtNormal;
}

int formatReal(double value, int unitMode, int precision, int zeroCode, wchar_t *text)
{
    if (!text)
        return kRtFailed;
    const KtDbHeaderVar *vars = workingHeader();
    if (!vars) {
        text[0] = L'\0';
        return kRtFailed;
    }
    wchar_t formatted[kOrelRealTextSize] = {};
    const int status =
            OrelConvertRealToString(vars, value, unitMode, precision, formatted, zeroCode);
    return handOut(status, formatted, text);
}

int formatAngle(double angle, int unitMode, int precision, bool dropZeros, wchar_t *text)
{
    if (!text)
        return kRtFailed;
    const KtDbHeaderVar *vars = workingHeader();
    if (!vars) {
        text[0] = L'\0';
        return kRtFailed;
    }
    short degreeSign = 0;
    const int flags = tavoGetShortSysvar(L"USEDEGREESYM", degreeSign) && degreeSign != 0
                              ? int(kOrelAngleDegreeSymbol)
                              : 0;
    wchar_t formatted[kOrelRealTextSize] = {};
    const int status =
            OrelConvertAngleToString(vars, flags, angle, unitMode, precision, formatted, dropZeros,
                                     dropZeros ? kAngleTrailingZeros : -1, L'\0');
    return handOut(status, formatted, text);
}

// The typed text without its trailing white space, in local; false when it is too long.
bool typedText(const wchar_t *text, wchar_t (&local)[kTypedTextLength + 1])
{
    std::size_t length = std::wcslen(text);
    while (length > 0 && std::iswspace(text[length - 1]))
        --length;
    if (length > kTypedTextLength)
        return false;
    std::wmemcpy(local, text, length);
    local[length] = L'\0';
    return true;
}

// LUNITS set to a mode for the span of a reading, undo recording suspended meanwhile.
class LinearUnitsScope
{
public:
    LinearUnitsScope(int mode) : m_db(ktdbWorkingDatabase()), m_vars(tavoGetCurrentHeaderVar())
    {
        if (mode == -1 || !m_vars)
            return;
        m_saved = m_vars->lunits();
        if (m_saved == mode)
            return;
        if (m_db) {
            m_undo = m_db->undoRecording();
            m_db->disableUndoRecording(true);
        }
        m_set = m_vars->setLunits(short(mode)) == Tavo::eOk;
    }

    ~LinearUnitsScope()
    {
        if (m_set)
            (void)m_vars->setLunits(m_saved);
        if (m_db && m_undo)
            m_db->disableUndoRecording(false);
    }

    LinearUnitsScope(const LinearUnitsScope &) = delete;
    LinearUnitsScope &operator=(const LinearUnitsScope &) = delete;

private:
    KtDbDatabase *m_db;
    KtDbHeaderVar *m_vars;
    short m_saved = 0;
    bool m_undo = false;
    bool m_set = false;
};

short sysvarOr(const wchar_t *name, short fallback)
{
    short value = 0;
    return tavoGetShortSysvar(name, value) ? value : fallback;
}

} // namespace

int ktdbRToS(double value, int unitMode, int precision, wchar_t *text)
{
    return formatReal(value, unitMode, precision, -1, text);
}

int ktdbAngToS(double angle, int unitMode, int precision, wchar_t *text)
{
    return formatAngle(angle, unitMode, precision, false, text);
}

namespace {

// Formats value in a linear unit mode at the default precision into text and reads the text
// back: false where the mode is off or either step fails.
bool linearReadsBack(double value, int unitMode, wchar_t *text)
{
    if (!text || !linearModeValid(unitMode))
        return false;
    if (ktdbRToS(value, unitMode, -1, text) != kRtNormal)
        return false;
    double parsed = 0.0;
    return ktdbDisToFImpl(text, unitMode, &parsed) == kRtNormal;
}

} // namespace

int ktdbRToSEx(double value, int unitMode, wchar_t *text)
{
    if (!linearReadsBack(value, unitMode, text))
        return kRtFailed;
    if (std::fabs(value) < 1e-15)
        return kRtNormal;
    const int units = unitMode == -1 ? sysvarOr(L"LUNITS", 0) : unitMode;
    const int precision = units == 4 || units == 5 ? std::min(sysvarOr(L"LUPREC", 10) + 2, 8) : 15;
    return formatReal(value, unitMode, precision, kRealTrailingZeros, text);
}

int ktdbAngToSEx(double angle, int unitMode, wchar_t *text)
{
    if (!text || !angularModeValid(unitMode))
        return kRtFailed;
    if (ktdbAngToS(angle, unitMode, -1, text) != kRtNormal)
        return kRtFailed;
    double parsed = 0.0;
    if (ktdbAngToFImpl(text, unitMode, &parsed) != kRtNormal)
        return kRtFailed;
    if (std::fabs(parsed - angle) < 1e-15)
        return kRtNormal;
    return formatAngle(angle, unitMode, 15, true, text);
}

int ktdbRealToFloat(double value, int unitMode, wchar_t *text, double *)
{
    return linearReadsBack(value, unitMode, text) ? kRtNormal : kRtFailed;
}

int ktdbDisToF(const wchar_t *text, int unitMode, double *value)
{
    if (!text || !value || !linearModeValid(unitMode))
        return kRtFailed;
    return ktdbDisToFImpl(text, unitMode, value);
}

int ktdbDisToFImpl(const wchar_t *text, int unitMode, double *value)
{
    wchar_t local[kTypedTextLength + 1];
    if (!text || !value || !typedText(text, local) || !workingHeader())
        return kRtFailed;
    LinearUnitsScope units(unitMode);
    double read = 0.0;
    if (!tavoConvertStringToDist(local, read))
        return kRtFailed;
    *value = read;
    return kRtNormal;
}

int ktdbAngToF(const wchar_t *text, int unitMode, double *value)
{
    if (!text || !value || !angularModeValid(unitMode))
        return kRtFailed;
    return ktdbAngToFImpl(text, unitMode, value);
}

int ktdbAngToFImpl(const wchar_t *text, int unitMode, double *value)
{
    wchar_t local[kTypedTextLength + 1];
    const KtDbHeaderVar *vars = workingHeader();
    if (!text || !value || !vars || !typedText(text, local))
        return kRtFailed;
    double read = 0.0;
    if (OrelConvertAngleToFloat(vars, 0, local, unitMode, read) != RTNORM)
        return kRtFailed;
    *value = read;
    return kRtNormal;
}

// Coordinate systems -----------------------------------------------------------------------

double tavoArbaxis(double xAxis[3], const double normal[3])
{
    const KtGeVector3d n(normal[0], normal[1], normal[2]);
    const double limit = 1.0 / 64.0;
    const KtGeVector3d axis = std::fabs(n.x) < limit && std::fabs(n.y) < limit
                                      ? KtGeVector3d::kYAxis.crossProduct(n)
                                      : KtGeVector3d::kZAxis.crossProduct(n);
    const double length = axis.length();
    const KtGeVector3d unit = length > 0.0 ? axis / length : axis;
    xAxis[0] = unit.x;
    xAxis[1] = unit.y;
    xAxis[2] = unit.z;
    return length;
}

namespace {

// The object system of a normal: its axes as the columns of toWorld.
struct ObjectSystem
{
    KtGeVector3d x = KtGeVector3d::kXAxis;
    KtGeVector3d y = KtGeVector3d::kYAxis;
    KtGeVector3d z = KtGeVector3d::kZAxis;
    bool world = true;

    explicit ObjectSystem(KtGeVector3d normal)
    {
        const double length = normal.length();
        if (length <= 0.0)
            return;
        normal /= length;
        if (std::fabs(normal.x) <= 1e-10 && std::fabs(normal.y) <= 1e-10 && normal.z > 0.0)
            return;
        world = false;
        z = normal;
        const double n[3] = {normal.x, normal.y, normal.z};
        double axis[3];
        (void)tavoArbaxis(axis, n);
        x = KtGeVector3d(axis[0], axis[1], axis[2]);
        y = z.crossProduct(x).normal();
    }

    KtGePoint3d toWorld(const KtGePoint3d &p) const
    {
        if (world)
            return p;
        const KtGeVector3d v = x * p.x + y * p.y + z * p.z;
        return KtGePoint3d(v.x, v.y, v.z);
    }

    KtGePoint3d fromWorld(const KtGePoint3d &p) const
    {
        if (world)
            return p;
        const KtGeVector3d v(p.x, p.y, p.z);
        return KtGePoint3d(x.dotProduct(v), y.dotProduct(v), z.dotProduct(v));
    }
};

constexpr short kWorld = 0;
constexpr short kUser = 1;
constexpr short kDisplay = 2;
constexpr short kPaperDisplay = 3;

bool isCode(const resbuf *system, short code)
{
    return system->restype == RTSHORT && system->resval.rint == code;
}

bool sameSystem(const resbuf *a, const resbuf *b)
{
    if (a->restype != b->restype)
        return false;
    switch (a->restype) {
    case RTSHORT:
        return a->resval.rint == b->resval.rint;
    case RB_ENAME:
        return a->resval.rlname[0] == b->resval.rlname[0];
    case RT3DPOINT:
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(a->resval.rpoint[i] - b->resval.rpoint[i]) > 1e-10)
                return false;
        }
        return true;
    default:
        return false;
    }
}

// The extrusion direction of the named entity; false when it does not open.
bool entityNormal(const long long *name, KtGeVector3d &normal)
{
    KtDbObjectId id;
    if (ktdbValKey(name) != Tavo::eOk || ktdbGetObjectId(id, name) != Tavo::eOk || id.isNull())
        return false;
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk || !entity)
        return false;
    KtGeMatrix3d ecs;
    entity->getEcs(ecs);
    (void)entity->close();
    normal = KtGeVector3d(ecs(0, 2), ecs(1, 2), ecs(2, 2));
    return true;
}

// One pass of ktedTrans: value from system to the world (toWorld) or from the world to it.
int transPass(const resbuf *system, bool toWorld, bool vector, const TavoViewport &viewport,
              KtGePoint3d &value)
{
    KtGePoint3d out = value;
    bool done = true;
    switch (system->restype) {
    case RTSHORT: {
        const short code = system->resval.rint;
        if (code == kWorld)
            return kRtNormal;
        if (code == kUser) {
            if (vector) {
                KtGeVector3d v(value.x, value.y, value.z);
                KtGeVector3d w;
                done = toWorld ? viewport.ucs2wcs(v, w) : viewport.wcs2ucs(v, w);
                out.set(w.x, w.y, w.z);
            } else {
                done = toWorld ? viewport.ucs2wcs(value, out) : viewport.wcs2ucs(value, out);
            }
        } else if (code == kDisplay || code == kPaperDisplay) {
            if (vector) {
                KtGeVector3d v(value.x, value.y, value.z);
                KtGeVector3d w;
                done = toWorld ? viewport.dcs2wcs(v, w) : viewport.wcs2dcs(v, w);
                out.set(w.x, w.y, w.z);
            } else {
                done = toWorld ? viewport.dcs2wcs(value, out) : viewport.wcs2dcs(value, out);
            }
        } else {
            return kRtFailed;
        }
        break;
    }
    case RB_ENAME:
    case RT3DPOINT: {
        KtGeVector3d normal;
        if (system->restype == RB_ENAME) {
            if (!entityNormal(system->resval.rlname, normal))
                return kRtFailed;
        } else {
            normal.set(system->resval.rpoint[0], system->resval.rpoint[1],
                       system->resval.rpoint[2]);
        }
        // The axes go through the origin: a vector and a point transform alike.
        const ObjectSystem ocs(normal);
        out = toWorld ? ocs.toWorld(value) : ocs.fromWorld(value);
        break;
    }
    default:
        return kRtFailed;
    }
    if (!done)
        return kRtFailed;
    value = out;
    return kRtNormal;
}

// The view of a floating viewport of the display device: the active view when it is one, else
// the first one; null when there is none.
const KtGsView *floatingView(TavoGraphics &graphics)
{
    const ITavoGsView *activeView = graphics.activeTavoGsView();
    if (const KtGsView *active = activeView ? activeView->asViewImpl() : nullptr) {
        if (graphics.isFloatingVp(active))
            return active;
    }
    const ITavoGsDevice *device = graphics.getDisplayDevice();
    const int count = device ? device->numViews() : 0;
    for (int i = 0; i < count; ++i) {
        KtGsView *view = device->viewAt(i);
        if (view && graphics.isFloatingVp(view))
            return view;
    }
    return nullptr;
}

// Display coordinates of a floating viewport to paper-space display coordinates (toPaper) or
// back: the viewport's view field is mapped onto its rectangle on paper, centre onto centre.
int transBetweenDCSWithPSDCS(TavoGraphics &graphics, bool toPaper, bool vector, KtGePoint3d &value)
{
    short tilemode = 1;
    if (!tavoGetShortSysvar(L"TILEMODE", tilemode) || tilemode == 1)
        return kRtNoInput;
    short cvport = 1;
    (void)tavoGetShortSysvar(L"CVPORT", cvport);
    const ITavoGsDevice *device = graphics.getDisplayDevice();
    if (cvport == 1 && (!device || device->numViews() < 2))
        return kRtNoInput;
    const KtGsView *view = floatingView(graphics);
    if (!view)
        return kRtNoInput;
    KtGePoint3d lowerLeft, upperRight;
    view->getViewportWcsCorners(lowerLeft, upperRight);
    const double paperWidth = upperRight.x - lowerLeft.x;
    const double paperHeight = upperRight.y - lowerLeft.y;
    const double fieldWidth = view->fieldWidth();
    const double fieldHeight = view->fieldHeight();
    if (paperWidth <= 0.0 || paperHeight <= 0.0 || fieldWidth <= 0.0 || fieldHeight <= 0.0)
        return kRtNoInput;
    // The field's longer side decides, so that the whole field lies on the rectangle.
    const double scale = fieldWidth / fieldHeight > paperWidth / paperHeight
                                 ? paperWidth / fieldWidth
                                 : paperHeight / fieldHeight;
    const KtGePoint3d centre = view->viewCenter();
    const KtGePoint3d paperCentre((lowerLeft.x + upperRight.x) / 2.0,
                                  (lowerLeft.y + upperRight.y) / 2.0, 0.0);
    if (toPaper) {
        value.set(value.x * scale, value.y * scale, value.z * scale);
        if (!vector)
            value += paperCentre - KtGePoint3d(centre.x * scale, centre.y * scale, 0.0);
    } else {
        if (!vector)
            value -= paperCentre - KtGePoint3d(centre.x * scale, centre.y * scale, 0.0);
        value.set(value.x / scale, value.y / scale, value.z / scale);
    }
    return kRtNormal;
}

} // namespace

int ktedTrans(const double point[3], const resbuf *from, const resbuf *to, int displacement,
              double result[3])
{
    TavoGraphics *graphics = GetActiveGraphics();
    TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    if (!point || !result || !from || !to || !viewport)
        return kRtFailed;
    KtGePoint3d value(point[0], point[1], point[2]);
    const bool vector = displacement != 0;
    auto write = [&] {
        result[0] = value.x;
        result[1] = value.y;
        result[2] = value.z;
        return kRtNormal;
    };
    if (sameSystem(from, to))
        return write();

    int status = kRtNormal;
    if (isCode(from, kPaperDisplay)) {
        if (!isCode(to, kDisplay))
            return kRtNoInput;
        status = transBetweenDCSWithPSDCS(*graphics, false, vector, value);
    } else if (isCode(from, kDisplay) && isCode(to, kPaperDisplay)) {
        status = transBetweenDCSWithPSDCS(*graphics, true, vector, value);
    } else {
        status = transPass(from, true, vector, *viewport, value);
        if (status == kRtNormal)
            status = transPass(to, false, vector, *viewport, value);
    }
    return status == kRtNormal ? write() : status;
}

// Intersections ----------------------------------------------------------------------------

void ktdbInitIntersGeTol(KtGeTol &tolerance, double fallback)
{
    short precision = 0;
    double value = fallback;
    if (tavoGetShortSysvar(L"LUPREC", precision))
        value = std::pow(10.0, -double(std::min<short>(std::max<short>(precision, 0), 11)));
    tolerance.setPointTol(value);
    tolerance.setVectorTol(value);
}

int ktdbInters(const double from1[3], const double to1[3], const double from2[3],
               const double to2[3], int segmentsOnly, double result[3])
{
    if (!from1 || !to1 || !from2 || !to2 || !result)
        return kRtFailed;
    const KtGePoint3d a(from1[0], from1[1], from1[2]);
    const KtGePoint3d b(to1[0], to1[1], to1[2]);
    const KtGePoint3d c(from2[0], from2[1], from2[2]);
    const KtGePoint3d d(to2[0], to2[1], to2[2]);
    const bool spatial = std::fabs(a.z) > 1e-10 || b.z != 0.0 || std::fabs(c.z) > 1e-10
                         || std::fabs(d.z) > 1e-10;
    KtGeTol tolerance;
    ktdbInitIntersGeTol(tolerance);
    if ((b - a).lengthSqrd() < 1e-22 || (d - c).lengthSqrd() < 1e-22)
        return kRtFailed;

    KtGePoint3d meet;
    bool found = false;
    if (spatial) {
        if (segmentsOnly)
            found = KtGeLineSeg3d(a, b).intersectWith(KtGeLineSeg3d(c, d), meet, tolerance);
        else
            found = KtGeLine3d(a, b).intersectWith(KtGeLine3d(c, d), meet, tolerance);
    } else {
        const KtGePoint2d a2(a.x, a.y), b2(b.x, b.y), c2(c.x, c.y), d2(d.x, d.y);
        KtGePoint2d meet2;
        if (segmentsOnly)
            found = KtGeLineSeg2d(a2, b2).intersectWith(KtGeLineSeg2d(c2, d2), meet2, tolerance);
        else
            found = KtGeLine2d(a2, b2).intersectWith(KtGeLine2d(c2, d2), meet2, tolerance);
        meet.set(meet2.x, meet2.y, 0.0);
    }
    if (!found)
        return kRtFailed;
    result[0] = meet.x;
    result[1] = meet.y;
    result[2] = meet.z;
    return kRtNormal;
}

// The internal services' unit text ----------------------------------------------------------

int TavoImpInternalServices::pvdbDisToF(const wchar_t *text, int unitMode, double *value)
{
    return ktdbDisToF(text, unitMode, value);
}

int TavoImpInternalServices::pvdbAngToF(const wchar_t *text, int unitMode, double *value)
{
    return ktdbAngToF(text, unitMode, value);
}

int TavoImpInternalServices::pvdbRToSHighPrecision(double value, int unitMode, KtString &text)
{
    wchar_t buffer[kKtdbUnitTextSize] = {};
    const int status = ktdbRToSEx(value, unitMode, buffer);
    text = KtString(buffer);
    return status;
}

int TavoImpInternalServices::pvdbAngToSHighPrecision(double value, int unitMode, KtString &text)
{
    wchar_t buffer[kKtdbUnitTextSize] = {};
    const int status = ktdbAngToSEx(value, unitMode, buffer);
    text = KtString(buffer);
    return status;
}
