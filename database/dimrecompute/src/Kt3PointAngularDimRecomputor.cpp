// The recomputor of three-point angular dimensions, and the angle text of both angular kinds.

#include "Kt3PointAngularDimRecomputor.h"

#include "KtDb3PointAngularDimension.h"
#include "KtDb3PointAngularDimensionImp.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

#include <cmath>
#include <string>

#include "Ac3PointAngularRecomputorEngine.h"

// Reads a three-point angular dimension into members, measures it, builds its block and writes
// angles as text. getDimParams fills the points; buildDimension and updateMeasurement each load
// them into an engine of their own and turn it into the plane of mNormal. buildDimension may move
// mDefPoint, so setDimParams has to run after it to store the result. formatMeasurement reads
// mMeasurement, which updateMeasurement sets, and relies on angles being in radians until
// formatDimStr converts them.
KTRX_DEFINE_CLASS(Kt3PointAngularDimRecomputor, KtDimRecomputor, L"Kt3PointAngularDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKt3PointAngularDimRecomputor, nullptr, nullptr)

namespace {

constexpr double kAngularTextPi = 3.14159265358979323846;
constexpr double kAngularTextDegrees = 57.29577951308232;
// Degrees beyond this are no angle of a drawing.
constexpr double kAngularTextMaxDegrees = 1e15;

// Half a unit of the last place a degrees-minutes-seconds text shows, so that flooring the
// parts rounds the whole.
double angularTextHalfUnit(std::int16_t precision)
{
    // Each value is in degrees: 0.5/60 for whole minutes, 0.5/3600 for whole seconds, then ten
    // times less for each decimal of a second. The groups must match the precision thresholds in
    // formatDimStr, where minutes start at 1, seconds at 3 and decimals at 5.
    switch (precision) {
    case 0:
        return 0.5;
    case 1:
    case 2:
        return 0.008333333333333333;
    case 3:
    case 4:
        return 0.0001388888888888889;
    case 5:
        return 1.388888888888889e-05;
    case 6:
        return 1.388888888888889e-06;
    case 7:
        return 1.3888888888888888e-07;
    case 8:
        return 1.3888888888888889e-08;
    default:
        return 0.0;
    }
}

// Digits written by hand: the text goes into drawings whatever the process locale says.
void angularTextAppendInt(std::wstring &out, long long value)
{
    out += std::to_wstring(value);
}

// floor(scale x) / scale with as many decimals as scale has zeros.
void angularTextAppendSeconds(std::wstring &out, double seconds, int decimals)
{
    // With two decimals, 7.0625 seconds scale to 706.25 and floor to 706, which is written as
    // 7.06. Nothing is rounded up here, because the caller has already added the half unit.
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const long long scaled =
            static_cast<long long>(std::floor(seconds * static_cast<double>(scale)));
    // The sign is written by hand before the parts are split. Otherwise -0.5 would lose it, since
    // its whole part is 0, and the remainder would carry a sign of its own.
    const bool negative = scaled < 0;
    const long long magnitude = negative ? -scaled : scaled;
    if (negative)
        out.push_back(L'-');
    angularTextAppendInt(out, magnitude / scale);
    if (decimals > 0) {
        std::wstring fraction = std::to_wstring(magnitude % scale);
        out.push_back(L'.');
        // The remainder loses its leading zeros as an integer, so 706 % 100 gives "6" and one zero
        // is put in front of it.
        out.append(static_cast<std::size_t>(decimals) - fraction.size(), L'0');
        out += fraction;
    }
}

std::wstring angularTextOf(const KtString &text)
{
    // A std::wstring must not be built from a null pointer, so a string without a buffer counts as
    // empty.
    const wchar_t *p = text.kwszPtr();
    return p != nullptr ? std::wstring(p) : std::wstring();
}

bool angularTextReplaceFirst(std::wstring &text, const wchar_t *what, const wchar_t *with)
{
    const std::size_t at = text.find(what);
    if (at == std::wstring::npos)
        return false;
    // Later occurrences stay as they are. The result tells formatMeasurement whether to try
    // another spelling or to record the split.
    text.replace(at, std::char_traits<wchar_t>::length(what), with);
    return true;
}

} // namespace

KtRxObject *makeKt3PointAngularDimRecomputor()
{
    return new Kt3PointAngularDimRecomputor;
}

Kt3PointAngularDimRecomputor::Kt3PointAngularDimRecomputor() = default;

Kt3PointAngularDimRecomputor::Kt3PointAngularDimRecomputor(KtDbDimensionImp *dimension)
    : KtDimRecomputor(dimension)
{}

Kt3PointAngularDimRecomputor::~Kt3PointAngularDimRecomputor() = default;

void Kt3PointAngularDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    // The common parameters are read before the class check, so a dimension of another class still
    // gets them and leaves the points here unchanged.
    KtDimRecomputor::getDimParams(dimension);
    const KtDb3PointAngularDimension *angular = KtDb3PointAngularDimension::cast(dimension);
    if (angular == nullptr)
        return;
    mXLine1Point = angular->xLine1Point();
    mXLine2Point = angular->xLine2Point();
    mCenterPoint = angular->centerPoint();
    mDefPoint = angular->arcPoint();
    mExtArcOn = angular->extArcOn();
}

void Kt3PointAngularDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    // Of the four points only the arc point is written back, because it is the only one
    // buildDimension changes.
    KtDimRecomputor::setDimParams(dimension);
    if (KtDb3PointAngularDimension::cast(dimension) == nullptr)
        return;
    // The build moves the arc point through text dragged with DIMTMOVE 0.
    if (KtDb3PointAngularDimensionImp *imp = KtDb3PointAngularDimensionImp::of(dimension))
        (void)imp->setArcPoint(mDefPoint);
}

void Kt3PointAngularDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                                  KtDbDimStyleTableRecord *style)
{
    if (style == nullptr)
        return;
    Ac3PointAngularRecomputorEngine engine;
    engine.mCenter = mCenterPoint;
    engine.mArcPoint = mDefPoint;
    engine.mDefPoint1 = mXLine1Point;
    engine.mDefPoint2 = mXLine2Point;
    // From here on the engine works in plane coordinates, while the members keep world
    // coordinates. Points that leave the engine for a member must go through toWorld.
    engine.tranformBy(KtGeMatrix3d::worldToPlane(mNormal));
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(mNormal);

    KtDbMText *text = nullptr;
    KtDbMText *label = nullptr;
    KtDbMText *rate = nullptr;
    buildAngularText(engine, style, text, label, rate);

    // Text dragged with DIMTMOVE 0 takes the arc along: the arc point follows it.
    if (mUserTextPosition && getDimtmove(style) == 0) {
        // mTextPosition is already in plane coordinates, so it is not transformed. The engine gets
        // it flattened to z 0, and its z serves again as the elevation when mDefPoint is formed.
        engine.mTextPosition = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);
        engine.calcDimArcPoint();
        mDefPoint = KtGePoint3d(engine.mArcPoint.x, engine.mArcPoint.y, mTextPosition.z)
                            .transformBy(toWorld);
    }
    // These follow the possible move of the arc point, so that the extension lines meet the arc
    // where it finally lies.
    engine.calcExtLinePoints();
    engine.calcExtLineAngles();

    buildAngularPieces(engine, entities, style, text, label, rate, mExtArcOn);

    // The definition points are the engine's, so they lie in the plane and include the moved arc
    // point.
    const KtGePoint3d points[4] = {engine.mCenter, engine.mDefPoint1, engine.mDefPoint2,
                                   engine.mArcPoint};
    appendDefPoints(entities, points, 4);
}

void Kt3PointAngularDimRecomputor::buildAngularExtLines(KtAngularRecomputorEngine &engine,
                                                        KtArray<KtDbEntity *> &entities,
                                                        KtDbDimStyleTableRecord *style)
{
    // The dimension line ends must be known to the engine before this runs, since each extension
    // line goes from its definition point to one of them.
    buildExtLine1(engine.mDefPoint1, engine.mDimLineStart, entities, style, 0.0);
    buildExtLine2(engine.mDefPoint2, engine.mDimLineEnd, entities, style, 0.0);
}

void Kt3PointAngularDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *style)
{
    (void)style;
}

void Kt3PointAngularDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *style)
{
    (void)style;
    // A separate engine keeps the measuring independent of a build. The result stays in radians
    // and takes no linear scale factor.
    Ac3PointAngularRecomputorEngine engine;
    engine.mCenter = mCenterPoint;
    engine.mArcPoint = mDefPoint;
    engine.mDefPoint1 = mXLine1Point;
    engine.mDefPoint2 = mXLine2Point;
    engine.tranformBy(KtGeMatrix3d::worldToPlane(mNormal));
    mMeasurement = engine.measurement();
}

void Kt3PointAngularDimRecomputor::formatDimStr(KtString &text, double value, std::int16_t unit,
                                                std::int16_t precision, double roundOff,
                                                std::int16_t zin, wchar_t separator,
                                                std::int16_t fracFormat, bool inStack,
                                                bool plainFraction, double fracHeight)
{
    // Angles are never rounded to a step and have no fractions.
    (void)roundOff;
    (void)fracFormat;
    (void)inStack;
    (void)plainFraction;
    (void)fracHeight;
    // The two low bits are independent, as DIMAZIN codes them: 1 is for leading zeros, 2 for
    // trailing zeros, and 3 sets both.
    const bool leading = (zin & 1) != 0;
    const bool trailing = (zin & 2) != 0;
    switch (unit) {
    case 0:
    case 4:
        formatDimDecStr(text, leading, trailing, precision, value * kAngularTextDegrees, 0.0,
                        separator);
        // The number is read back from the output and the unit is put behind it. "%%d" is the
        // control code for the degree sign.
        text = (angularTextOf(text) + L"%%d").c_str();
        return;
    case 2:
        // A half turn is 200 grads, so a right angle of pi/2 gives 100g.
        formatDimDecStr(text, leading, trailing, precision, value * 200.0 / kAngularTextPi, 0.0,
                        separator);
        text = (angularTextOf(text) + L"g").c_str();
        return;
    case 3:
        formatDimDecStr(text, leading, trailing, precision, value, 0.0, separator);
        text = (angularTextOf(text) + L"r").c_str();
        return;
    // Degrees, minutes and seconds are put together below the switch.
    case 1:
        break;
    default:
        text = L"";
        return;
    }

    // Adding the half unit first lets a carry reach the degrees. At precision 2, 45.9999 degrees
    // become 46.00823, which gives 46 degrees and 0 minutes; flooring without it would give 45
    // degrees and 59 minutes.
    double d = value * kAngularTextDegrees + angularTextHalfUnit(precision);
    // A limit from a damaged tolerance must still give whole degrees an integer can hold.
    if (!std::isfinite(d))
        d = 0.0;
    else if (std::fabs(d) > kAngularTextMaxDegrees)
        d = std::copysign(kAngularTextMaxDegrees, d);
    const double wholeDegrees = std::floor(d);
    const double m = (d - wholeDegrees) * 60.0;
    const double wholeMinutes = std::floor(m);
    std::wstring out;
    angularTextAppendInt(out, static_cast<long long>(wholeDegrees));
    out += L"%%d";
    if (precision > 0) {
        angularTextAppendInt(out, static_cast<long long>(wholeMinutes));
        out.push_back(L'\'');
    }
    if (precision >= 3) {
        const double s = (m - wholeMinutes) * 60.0;
        // Precisions 3 and 4 show whole seconds, and 5 to 8 show one to four decimals.
        if (precision <= 8)
            angularTextAppendSeconds(out, s, precision <= 4 ? 0 : precision - 4);
        out.push_back(L'"');
    }
    text = out.c_str();
}

void Kt3PointAngularDimRecomputor::formatMeasurement(KtString &text,
                                                     const KtDbDimStyleTableRecord *style)
{
    if (style == nullptr)
        return;
    const short azin = getDimazin(style);
    // A DIMADEC of -1 means that angles use the precision of DIMDEC.
    short adec = getDimadec(style);
    if (adec == -1)
        adec = getDimdec(style);
    const wchar_t separator = getDimdsep(style);
    const short aunit = getDimaunit(style);
    double minusTol = getDimtm(style);
    double plusTol = getDimtp(style);
    std::wstring post = angularTextOf(getDimpost(style));
    // A split code at the end of the suffix is dropped, so "<>\X" becomes "<>" before the value is
    // formatted.
    while (!post.empty() && (post.back() == L'\\' || post.back() == L'X'))
        post.pop_back();

    // The tolerances are given in the angular unit.
    if (aunit == 0 || aunit == 1) {
        // The factor is pi/180. mMeasurement is in radians, so the tolerances must be as well
        // before they are combined with it; for unit 3 they already are.
        minusTol *= 0.017453292519943295;
        plusTol *= 0.017453292519943295;
    } else if (aunit == 2) {
        minusTol *= kAngularTextPi / 200.0;
        plusTol *= kAngularTextPi / 200.0;
    }

    const std::wstring userText = angularTextOf(mDimText);
    std::wstring out;
    // Text of the user without "<>" replaces the measurement, so no value is formatted for it.
    if (userText.empty() || userText.find(L"<>") != std::wstring::npos) {
        KtString value;
        formatDimStrWithLimsAndTols(value, getDimlim(style), getDimtol(style), mMeasurement, aunit,
                                    minusTol, plusTol, azin, getDimtfac(style), adec, 0.0,
                                    separator, 0, getDimtxt(style), azin, adec,
                                    KtString(post.c_str()));
        out = angularTextOf(value);
        const unsigned char tolj = getDimtolj(style);
        // An alignment of 1 puts "\A1;" in front of the value. It is left out when the user text
        // already holds the same code, and 0 adds nothing.
        if (tolj != 0) {
            std::wstring code = L"\\A";
            code += std::to_wstring(static_cast<int>(tolj));
            code.push_back(L';');
            if (userText.find(code) == std::wstring::npos)
                out.insert(0, code);
        }
        // For "<> TYP" the value takes the place of the two characters and the rest is kept. An
        // empty user text has no marker, so the value stands alone.
        const std::size_t at = userText.find(L"<>");
        if (at != std::wstring::npos) {
            std::wstring whole = userText;
            whole.replace(at, 2, out);
            out.swap(whole);
        }
    } else {
        out = userText;
    }
    // The split becomes a paragraph break, and mTextSplitX keeps the fact that there was one,
    // since the finished text no longer shows it.
    if (angularTextReplaceFirst(out, L"\\X", L"\\P"))
        mTextSplitX = true;
    // "\L" starts underlining in multiline text. The capital spelling is tried only when the small
    // one is not found, so at most one code is replaced.
    if (!angularTextReplaceFirst(out, L"%%u", L"\\L"))
        (void)angularTextReplaceFirst(out, L"%%U", L"\\L");
    text = out.c_str();
}
