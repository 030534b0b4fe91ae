// The audit of a dimension variable set.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbObject.h"
#include "KtSysVarAuditor.h"

#include <cstdint>

namespace {

// DIMJOGANG bounds of the audit, 5 and 90 degrees.
constexpr double kDimStyleAuditJogMin = 0.08726646259971647;
// Both bounds are in radians, the unit the stored angle is compared in: 5 * pi / 180 gives
// 0.0872665 and pi / 2 gives 1.5707963.
constexpr double kDimStyleAuditJogMax = 1.5707963267948966;

// One audit run over a set: what every check needs and the status of the last bad variable.
struct KtDbDimStyleInfoAuditRun
{
    KtDbAuditInfo *info;
    // May be null. auditDimInfo then takes the English defaults and still hands the null pointer
    // on to each auditor.
    KtDbDatabase *db;
    const KtDbObject *owner;
    Tavo::ErrorStatus result = Tavo::eOk;

    // Keeps the last status that isn't eOk. A later good variable can't wipe out an earlier
    // failure: the sequence eOk, A, eOk, B, eOk ends as B.
    void note(Tavo::ErrorStatus es)
    {
        if (es != Tavo::eOk)
            result = es;
    }

    // A whole number that its setter refuses (code) is reported with its range and reset to
    // fixValue.
    void integer(const wchar_t *name, Tavo::ErrorStatus code, std::int32_t &field, int low,
                 int high, int fixValue)
    {
        // The verdict comes from the setter alone. low and high only feed the message, so a
        // changed setter range must be repeated in the calls below or the report will name the
        // wrong bounds.
        if (code == Tavo::eOk)
            return;
        // The field goes in by reference next to its replacement, so a repair lands in the audited
        // set and not in the scratch one.
        KtSysVarAuditor<std::int32_t> auditor(db, name, field, fixValue, info, owner);
        // No Validate method runs on this path, so the setter's status is handed over by hand
        // before fixError is called.
        auditor.status = code;
        note(auditor.fixError(KtSysVarAuditContext::formatted(L"Not %d..%d", low, high),
                              KtSysVarAuditContext::formatted(L"Set to %d", fixValue)));
    }

    // A real that its setter refuses: eMustBePositive or eMustBeNonNegative.
    void real(const wchar_t *name, Tavo::ErrorStatus code, double &field, double fixValue)
    {
        if (code == Tavo::eOk)
            return;
        KtSysVarAuditor<double> auditor(db, name, field, fixValue, info, owner);
        auditor.status = code;
        // Any refusal other than eMustBePositive is worded as "Not >=0", so a setter that gains
        // another error code needs its own text here.
        note(auditor.fixError(KtString(code == Tavo::eMustBePositive ? L"Not >0" : L"Not >=0"),
                              KtSysVarAuditContext::formatted(L"Set to %g", fixValue)));
    }

    // Block references skip the scratch setters; the auditor's own check decides, and its status
    // feeds the shared result.
    void block(const wchar_t *name, KtDbHardPointerId &field, const KtDbHardPointerId &fixValue)
    {
        note(KtSysVarAuditor<KtDbHardPointerId>(db, name, field, fixValue, info, owner)
                     .ValidateDimBlock());
    }

    void linetype(const wchar_t *name, KtDbHardPointerId &field, const KtDbHardPointerId &fixValue)
    {
        note(KtSysVarAuditor<KtDbHardPointerId>(db, name, field, fixValue, info, owner)
                     .ValidateLinetype(true));
    }

    void color(const wchar_t *name, KtCmColor &field, const KtCmColor &fixValue)
    {
        note(KtSysVarAuditor<KtCmColor>(db, name, field, fixValue, info, owner).ValidateColor());
    }

    void lineWeight(const wchar_t *name, KtDb::LineWeight &field, KtDb::LineWeight fixValue)
    {
        note(KtSysVarAuditor<KtDb::LineWeight>(db, name, field, fixValue, info, owner)
                     .ValidateLineWeight());
    }

    void flag(const wchar_t *name, bool &field, bool fixValue)
    {
        note(KtSysVarAuditor<bool>(db, name, field, fixValue, info, owner).ValidateBOOL());
    }
};

} // namespace

// Checks the variables one after another and returns the status of the last bad one, or eOk when
// none was reported. A null info gives eInvalidInput before anything is looked at; a null db is
// accepted and selects the English defaults.
Tavo::ErrorStatus KtDbDimStyleInfo::auditDimInfo(KtDbAuditInfo *info, KtDbDatabase *db,
                                                 KtDbObject *owner)
{
    if (!info)
        return Tavo::eInvalidInput;
    const KtDb::MeasurementValue m = db ? db->measurement() : KtDb::kEnglish;
    // The braces fill info, db and owner in declaration order, and result keeps its eOk
    // initializer. Reordering the fields would break this line.
    KtDbDimStyleInfoAuditRun run{info, db, owner};
    // The setters of a scratch set decide what is out of range, so the audit and the setters
    // never disagree.
    KtDbDimStyleInfo scratch;

// VAR is pasted into four names: adec becomes scratch.setDimadec(dimadec()), m_dimadec and
// defValDimadec(m). The current value is tried on the scratch set first, and the member itself is
// passed on for repair. The adjacent literals join into the name Dim"adec". The macro relies on
// the local names run, scratch and m.
#define PV_DIM_AUDIT_INTEGER(NAME, VAR, LOW, HIGH)                                                 \
    run.integer(L"Dim\"" NAME L"\"", scratch.setDim##VAR(dim##VAR()), m_dim##VAR, LOW, HIGH,       \
                defValDim##VAR(m))
#define PV_DIM_AUDIT_REAL(NAME, VAR)                                                               \
    run.real(L"Dim\"" NAME L"\"", scratch.setDim##VAR(dim##VAR()), m_dim##VAR, defValDim##VAR(m))

    // The lower bound is -1 here, unlike the other decimal counts, which start at 0. A refused
    // value is reported as "Not -1..8".
    PV_DIM_AUDIT_INTEGER(L"adec", adec, -1, 8);
    PV_DIM_AUDIT_INTEGER(L"altd", altd, 0, 8);
    PV_DIM_AUDIT_REAL(L"altf", altf);
    PV_DIM_AUDIT_REAL(L"altrnd", altrnd);
    PV_DIM_AUDIT_INTEGER(L"alttd", alttd, 0, 8);
    PV_DIM_AUDIT_INTEGER(L"alttz", alttz, 0, 15);
    PV_DIM_AUDIT_INTEGER(L"altu", altu, 1, 8);
    PV_DIM_AUDIT_INTEGER(L"altz", altz, 0, 15);
    PV_DIM_AUDIT_REAL(L"asz", asz);
    PV_DIM_AUDIT_INTEGER(L"atfit", atfit, 0, 3);
    PV_DIM_AUDIT_INTEGER(L"aunit", aunit, 0, 4);
    PV_DIM_AUDIT_INTEGER(L"azin", azin, 0, 3);
    run.block(L"Dim\"blk\"", m_dimblk, defValDimblk(m));
    run.block(L"Dim\"blk1\"", m_dimblk1, defValDimblk1(m));
    run.block(L"Dim\"blk2\"", m_dimblk2, defValDimblk2(m));
    run.color(L"Dim\"clrd\"", m_dimclrd, defValDimclrd(m));
    run.color(L"Dim\"clre\"", m_dimclre, defValDimclre(m));
    run.color(L"Dim\"clrt\"", m_dimclrt, defValDimclrt(m));
    PV_DIM_AUDIT_INTEGER(L"dec", dec, 0, 8);
    PV_DIM_AUDIT_REAL(L"dle", dle);
    PV_DIM_AUDIT_REAL(L"dli", dli);
    PV_DIM_AUDIT_REAL(L"exe", exe);
    PV_DIM_AUDIT_REAL(L"exo", exo);
    PV_DIM_AUDIT_INTEGER(L"frac", frac, 0, 2);
    PV_DIM_AUDIT_INTEGER(L"just", just, 0, 4);
    run.block(L"Dim\"ldrblk\"", m_dimldrblk, defValDimldrblk(m));
    PV_DIM_AUDIT_INTEGER(L"lunit", lunit, 1, 6);
    run.lineWeight(L"Dim\"lwd\"", m_dimlwd, defValDimlwd(m));
    run.lineWeight(L"Dim\"lwe\"", m_dimlwe, defValDimlwe(m));
    PV_DIM_AUDIT_REAL(L"rnd", rnd);
    PV_DIM_AUDIT_REAL(L"scale", scale);
    PV_DIM_AUDIT_INTEGER(L"tad", tad, 0, 4);
    PV_DIM_AUDIT_INTEGER(L"tdec", tdec, 0, 8);
    PV_DIM_AUDIT_INTEGER(L"tmove", tmove, 0, 2);
    PV_DIM_AUDIT_INTEGER(L"tolj", tolj, 0, 2);
    PV_DIM_AUDIT_REAL(L"tsz", tsz);
    // The text style is the one reference checked by ValidateTextStyle, so it calls the auditor
    // directly and passes the status to note itself.
    run.note(KtSysVarAuditor<KtDbHardPointerId>(db, L"Dim\"txsty\"", m_dimtxsty, defValDimtxsty(m),
                                                info, owner)
                     .ValidateTextStyle());
    PV_DIM_AUDIT_INTEGER(L"tzin", tzin, 0, 15);
    PV_DIM_AUDIT_INTEGER(L"zin", zin, 0, 15);
    run.flag(L"Dim\"fxlenOn\"", m_dimfxlenOn, defValDimfxlenOn(m));
    // The angle is tested against an explicit range and not through a scratch setter. A stored
    // 2.0, about 114.6 degrees, lies above the upper bound and is out of range.
    run.note(KtSysVarAuditor<double>(db, L"Dim\"jogang\"", m_dimjogang, defValDimjogang(m), info,
                                     owner)
                     .ValidateRange(kDimStyleAuditJogMin, kDimStyleAuditJogMax));
    PV_DIM_AUDIT_INTEGER(L"tfill", tfill, 0, 2);
    PV_DIM_AUDIT_INTEGER(L"arcsym", arcsym, 0, 2);
    run.linetype(L"Dim\"ltype\"", m_dimltype, defValDimltype(m));
    run.linetype(L"Dim\"ltex1\"", m_dimltex1, defValDimltex1(m));
    run.flag(L"Dim\"txtdirection\"", m_dimtxtdirection, defValDimtxtdirection(m));
    run.linetype(L"Dim\"ltex2\"", m_dimltex2, defValDimltex2(m));

#undef PV_DIM_AUDIT_INTEGER
#undef PV_DIM_AUDIT_REAL
    // Since note keeps the last failure, the order of the checks above decides which status the
    // caller sees when several variables are bad.
    return run.result;
}
