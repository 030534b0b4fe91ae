// AUDIT of the header values: one auditor per checked variable, the current plot style, the
// orthographic UCS references and the drawing's dimension variables.

#include "KtDb.h"
#include "KtDbAuditInfo.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbHeaderVar.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "KtSysVarAuditor.h"
#include "TavoErrorStatus.h"

#include <limits>

namespace {

// Runs one check on a fresh auditor of the header variable name over field; a fix stores
// fixValue (or what the check finds) straight into field.
template <class T, class Check>
void hdrAuditRow(KtDbDatabase *db, KtDbAuditInfo *info, const wchar_t *name, T &field,
                 const T &fixValue, Check check)
{
    KtSysVarAuditor<T> auditor(db, name, field, fixValue, info, nullptr);
    (void)check(auditor);
}

template <class T, class B>
void hdrAuditRange(KtDbDatabase *db, KtDbAuditInfo *info, const wchar_t *name, T &field,
                   const T &fixValue, B low, B high)
{
    hdrAuditRow(db, info, name, field, fixValue,
                [low, high](KtSysVarAuditor<T> &a) { return a.ValidateRange(low, high); });
}

void hdrAuditGr(KtDbDatabase *db, KtDbAuditInfo *info, const wchar_t *name, double &field,
                double fixValue)
{
    hdrAuditRow(db, info, name, field, fixValue,
                [](KtSysVarAuditor<double> &a) { return a.ValidateGr(0.0); });
}

void hdrAuditEqGr(KtDbDatabase *db, KtDbAuditInfo *info, const wchar_t *name, double &field,
                  double fixValue)
{
    hdrAuditRow(db, info, name, field, fixValue,
                [](KtSysVarAuditor<double> &a) { return a.ValidateEqGr(0.0); });
}

// The checks of a soft reference run on a copy of the hard pointer held in the header; the
// result goes back into the field.
template <class Check>
void hdrAuditSoftId(KtDbDatabase *db, KtDbAuditInfo *info, const wchar_t *name,
                    KtDbHardPointerId &field, Check check)
{
    KtDbObjectId id = field;
    hdrAuditRow(db, info, name, id, KtDbObjectId(), check);
    field = id;
}

// Whether CEPSNID names an object that the plot-style-name dictionary holds.
bool hdrPlotStyleIdHeld(KtDbObjectId dictionaryId, KtDbObjectId styleId)
{
    KtDbObject *style = nullptr;
    const bool styleOpened = ktdbOpenKtDbObject(style, styleId, KtDb::kForRead) == Tavo::eOk;
    if (styleOpened)
        (void)style->close();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead) != Tavo::eOk)
        return false;
    const KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    const bool held = dictionary && dictionary->has(styleId);
    (void)object->close();
    return styleOpened && held;
}

} // namespace

Tavo::ErrorStatus KtDbHeaderVar::auditHeaderVar(KtDbAuditInfo *auditInfo, bool fix,
                                                unsigned int &errorCount)
{
    if (!auditInfo)
        return Tavo::eInvalidInput;
    KtDbDatabase *db = m_pDatabase;
    KtDbAuditInfo *info = auditInfo;
    // The fix values follow the measurement the audit starts with; MEASUREMENT itself is
    // checked further down.
    const bool metric = m_measurement != KtDb::kEnglish;
    const auto pick = [metric](double metricValue, double imperialValue) {
        return metric ? metricValue : imperialValue;
    };
    using HardId = KtDbHardPointerId;
    const HardId noId;

    hdrAuditGr(db, info, L"LTSCALE", m_ltscale, 1.0);
    hdrAuditRange(db, info, L"ATTMODE", m_attmode, short(1), 0, 2);
    hdrAuditEqGr(db, info, L"TRACEWID", m_tracewid, pick(1.0, 0.05));
    hdrAuditRow(db, info, L"TEXTSTYLE", m_textstyle, noId,
                [](KtSysVarAuditor<HardId> &a) { return a.ValidateTextStyle(); });
    hdrAuditRow(db, info, L"CLAYER", m_clayer, noId,
                [](KtSysVarAuditor<HardId> &a) { return a.ValidateLayer(); });
    hdrAuditRow(db, info, L"CELTYPE", m_celtype, noId,
                [](KtSysVarAuditor<HardId> &a) { return a.ValidateLinetype(false); });
    hdrAuditGr(db, info, L"CELTSCALE", m_celtscale, 1.0);
    hdrAuditEqGr(db, info, L"CHAMFERA", m_chamfera, pick(10.0, 0.5));
    hdrAuditEqGr(db, info, L"CHAMFERB", m_chamferb, pick(10.0, 0.5));
    hdrAuditEqGr(db, info, L"CHAMFERC", m_chamferc, pick(20.0, 1.0));
    hdrAuditRow(db, info, L"DIMSTYLE", m_dimstyle, noId,
                [](KtSysVarAuditor<HardId> &a) { return a.ValidateDimStyle(); });
    hdrAuditRange(db, info, L"LUNITS", m_lunits, short(2), 1, 5);
    hdrAuditRange(db, info, L"LUPREC", m_luprec, short(4), 0, 8);
    hdrAuditEqGr(db, info, L"FILLETRAD", m_filletrad, pick(10.0, 0.5));
    hdrAuditRange(db, info, L"AUNITS", m_aunits, short(0), 0, 4);
    hdrAuditRange(db, info, L"AUPREC", m_auprec, short(0), 0, 8);
    hdrAuditRow(db, info, L"PDMODE", m_pdmode, short(0),
                [](KtSysVarAuditor<short> &a) { return a.ValidatePDMODE(); });
    hdrAuditRange(db, info, L"SPLINETYPE", m_splinetype, short(6), 5, 6);
    hdrAuditRange(db, info, L"SURFTYPE", m_surftype, short(6), 5, 8);
    hdrAuditRange(db, info, L"SURFU", m_surfu, short(6), 0, 200);
    hdrAuditRange(db, info, L"SURFV", m_surfv, short(6), 0, 200);
    hdrAuditRange(db, info, L"SHADEDGE", m_shadedge, short(3), 0, 3);
    hdrAuditRange(db, info, L"SHADEDIF", m_shadedif, short(70), 0, 100);
    hdrAuditRange(db, info, L"MAXACTVP", m_maxactvp, short(64), 2, 64);
    hdrAuditRow(db, info, L"UCSNAME", m_ucsname, noId,
                [](KtSysVarAuditor<HardId> &a) { return a.ValidateUcsRec(); });
    hdrAuditRow(db, info, L"PUCSNAME", m_pucsname, noId,
                [](KtSysVarAuditor<HardId> &a) { return a.ValidateUcsRec(); });
    hdrAuditRange(db, info, L"UNITMODE", m_unitmode, short(0), 0, 1);
    hdrAuditRow(db, info, L"CMLSTYLE", m_cmlstyle, noId,
                [](KtSysVarAuditor<HardId> &a) { return a.ValidateMLStyle(); });
    hdrAuditRange(db, info, L"CMLJUST", m_cmljust, short(0), 0, 2);
    hdrAuditRange(db, info, L"PROXYGRAPHICS", m_saveproxygraphics, short(1), 0, 1);
    hdrAuditRange(db, info, L"MEASUREMENT", m_measurement, metric ? KtDb::kMetric : KtDb::kEnglish,
                  0, 1);
    hdrAuditRow(db, info, L"CELWEIGHT", m_celweight, KtDb::kLnWtByLayer,
                [](KtSysVarAuditor<KtDb::LineWeight> &a) { return a.ValidateLineWeight(); });
    hdrAuditRange(db, info, L"ENDCAPS", m_endCaps, KtDb::kEndCapNone, 0, 3);
    hdrAuditRange(db, info, L"JOINSTYLE", m_joinStyle, KtDb::kJnStylNone, 0, 3);
    hdrAuditRange(db, info, L"INSUNITS", m_insunits,
                  metric ? KtDb::kUnitsMillimeters : KtDb::kUnitsInches, 0, 20);
    hdrAuditRange(db, info, L"TSTACKALIGN", m_tstackalign, 1, 0, 2);
    hdrAuditRange(db, info, L"TSTACKSIZE", m_tstacksize, 70, 25, 125);
    hdrAuditEqGr(db, info, L"PSVPSCALE", m_psvpscale, 0.0);
    hdrAuditRange(db, info, L"ISOLINES", m_isolines, short(4), 0, 2047);
    hdrAuditRange(db, info, L"TEXTQLTY", m_textQuality, short(50), 0, 100);
    hdrAuditRange(db, info, L"FACETRES", m_facetres, 0.5, 0.01, 10.0);
    hdrAuditRow(db, info, L"PUCSBASE", m_pucsBase, noId,
                [](KtSysVarAuditor<HardId> &a) { return a.ValidateUcsRec(); });
    hdrAuditRow(db, info, L"UCSBASE", m_ucsBase, noId,
                [](KtSysVarAuditor<HardId> &a) { return a.ValidateUcsRec(); });
    hdrAuditSoftId(db, info, L"CTABLESTYLE", m_tablestyle,
                   [](KtSysVarAuditor<KtDbObjectId> &a) { return a.ValidateTableStyle(); });
    hdrAuditSoftId(db, info, L"CMLEADERSTYLE", m_mleaderstyle,
                   [](KtSysVarAuditor<KtDbObjectId> &a) { return a.ValidateMLeaderStyle(); });
    using UShort = unsigned short;
    using UChar = unsigned char;
    hdrAuditRange(db, info, L"INTERSECTIONCOLOR", m_intersectColor, UShort(257), 0, 257);
    hdrAuditRange(db, info, L"OBSCUREDCOLOR", m_obscuredColor, UShort(257), 0, 257);
    hdrAuditRange(db, info, L"INDEXCTL", m_indexCtl, UChar(0), 0, 3);
    hdrAuditRange(db, info, L"SORTENTS", m_sortEnts, UChar(127), 0, 127);
    hdrAuditRange(db, info, L"DIMASSOC", m_dimAssoc, UChar(2), 0, 2);
    hdrAuditRange(db, info, L"DRAWORDERCTL", m_drawOrderCtl, UChar(3), 0, 3);
    hdrAuditRange(db, info, L"FIELDEVAL", m_fieldEval, UChar(31), 0, 31);
    hdrAuditRange(db, info, L"SOLIDHIST", m_solidhist, UChar(1), 0, 1);
    hdrAuditRange(db, info, L"SHOWHIST", m_showhist, UChar(1), 0, 2);
    hdrAuditRange(db, info, L"PSOLWIDTH", m_psolwidth, pick(5.0, 0.25),
                  std::numeric_limits<double>::min(), std::numeric_limits<double>::max());
    hdrAuditRange(db, info, L"LOFTPARAM", m_loftparam, UShort(7), 0, 15);
    hdrAuditRange(db, info, L"LOFTNORMALS", m_loftnormals, UChar(1), 0, 6);
    const double halfPi = 1.5707963267948966;
    const double twoPi = 6.283185307179586;
    hdrAuditRange(db, info, L"LOFTANG1", m_loftang1, halfPi, 0.0, twoPi);
    hdrAuditRange(db, info, L"LOFTANG2", m_loftang2, halfPi, 0.0, twoPi);
    hdrAuditRange(db, info, L"LOFTMAG1", m_loftmag1, 0.0, 0.0, 1e100);
    hdrAuditRange(db, info, L"LOFTMAG2", m_loftmag2, 0.0, 0.0, 1e100);
    hdrAuditRange(db, info, L"LATITUDE", m_latitude, 37.795, -90.0, 90.0);
    hdrAuditRange(db, info, L"LONGITUDE", m_longitude, -122.394, -180.0, 180.0);
    hdrAuditRange(db, info, L"TIMEZONE", m_timezone, -8000, -12000, 13000);
    using SChar = signed char;
    hdrAuditRange(db, info, L"LIGHTGLYPHDISPLAY", m_lightglyphdisplay, SChar(1), 0, 1);
    hdrAuditRange(db, info, L"TILEMODELIGHTSYNCH", m_tilemodelightsynch, SChar(1), 0, 1);
    hdrAuditRange(db, info, L"CSHADOW", m_cshadow, UChar(0), 0, 3);
    hdrAuditRange(db, info, L"STEPSPERSEC", m_stepspersec, 2.0, 1.0, 30.0);
    hdrAuditRange(db, info, L"STEPSIZE", m_stepsize, 6.0, 1e-06, 1000000.0);
    hdrAuditRange(db, info, L"3DDWFPREC", m_dwfprec, 2.0, 1.0, 6.0);
    hdrAuditRow(db, info, L"CMATERIAL", m_cmaterial, noId,
                [](KtSysVarAuditor<HardId> &a) { return a.ValidateMaterial(); });
    hdrAuditRange(db, info, L"DWFFRAME", m_dwfframe, SChar(2), 0, 2);
    hdrAuditRange(db, info, L"DGNFRAME", m_dgnframe, SChar(2), 0, 2);
    hdrAuditRange(db, info, L"XCLIPFRAME", m_xclipFrame, UChar(2), 0, 2);

    // The visual-style references are checked as the table and multileader styles are: a
    // reference to anything but a visual style of the drawing is reported and set to null.
    const auto visualStyle = [](KtSysVarAuditor<KtDbObjectId> &a) {
        return a.ValidateVisualStyle();
    };
    hdrAuditSoftId(db, info, L"INTERFEREOBJVS", m_interfereobjvs, visualStyle);
    hdrAuditSoftId(db, info, L"INTERFEREVPVS", m_interferevpvs, visualStyle);
    hdrAuditSoftId(db, info, L"DRAGVS", m_dragvs, visualStyle);

    // The current plot style given by id must be an entry of the plot-style-name dictionary.
    // This check counts into errorCount alone and fixes through the undoable setters.
    if (m_cePlotStyleNameType == KtDb::kPlotStyleNameById
        && !hdrPlotStyleIdHeld(m_plotStyleNameDictionary, m_cePlotStyleName)) {
        ++errorCount;
        auditInfo->printError(L"Database header", L"System Variable \"PlotStyleNameId\"",
                              L"Invalid", L"ByLayer");
        if (fix) {
            // A locked document refuses both; the audit goes on with the values it has.
            (void)setcePlotStyleNameType(KtDb::kPlotStyleNameByLayer);
            (void)setcePlotStyleName(KtDbHardPointerId());
        }
    }

    const auto ucsRecord = [](KtSysVarAuditor<KtDbObjectId> &a) { return a.ValidateUcsRec(); };
    hdrAuditSoftId(db, info, L"$UCSORTHOREF", m_ucsOrthoRef, ucsRecord);
    hdrAuditSoftId(db, info, L"$PUCSORTHOREF", m_pucsOrthoRef, ucsRecord);

    return m_dimstyleData.auditDimInfo(auditInfo, db, nullptr);
}
