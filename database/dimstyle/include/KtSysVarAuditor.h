#pragma once

// Auditors of variable values: one check of one variable during AUDIT and RECOVER, its report
// and its fix.

#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbAuditInfo.h"
#include "KtString.h"
#include "KtSysVarValidator.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <type_traits>

class KtDbObject;

/// What an auditor knows of where its variable lives and where its reports go; the same for
/// every value type.
class PVDATABASE_EXPORT KtSysVarAuditContext
{
public:
    /// Builds the two first parts of every report line: "Database header" and
    /// System Variable "<name>" without an owner, else the owner's class name with its handle
    /// in parentheses ("(0)" without id) and the name alone.
    KtSysVarAuditContext(const wchar_t *name, KtDbAuditInfo *info, const KtDbObject *object);

    /// Counts one error and prints one line of the four texts. False when the audit leaves
    /// errors unfixed.
    bool report(const KtString &error, const KtString &fix) const;
    /// Prints one line of the four texts and counts nothing.
    void print(const KtString &error, const KtString &fix) const;
    /// Whether the audit fixes what it finds.
    bool fixing() const;
    /// Opens the owner for write where it is not yet (the header needs nothing). False when that
    /// fails; then nothing may be stored.
    bool beginStore();
    /// Gives back an open that beginStore upgraded.
    void endStore();
    /// The C formatting of the arguments (at most 127 characters).
    static KtString formatted(const wchar_t *format, ...);

    const KtDbObject *owner;
    KtDbAuditInfo *auditInfo;
    KtString ownerName;
    KtString itemName;

private:
    bool m_upgraded = false;
};

/// One check of one variable: the value checks of its type, their report through the audit
/// information and, when the audit fixes errors, the store of the fix value into the variable's
/// storage (directly: no setter, undo record or notice). Every report counts one error; a fix
/// is counted only once it is stored. A check answers eOk when the value passes, else what
/// fixError answers.
template <class T>
class PVDATABASE_EXPORT KtSysVarAuditor : public KtSysVarValidator<T>, public KtSysVarAuditContext
{
public:
    /// Copies the value and the fix value and checks nothing; the owner is null for a header
    /// variable.
    KtSysVarAuditor(KtDbDatabase *db, const wchar_t *name, T &variable, const T &fixValue,
                    KtDbAuditInfo *info, const KtDbObject *object)
        : KtSysVarValidator<T>(db, name, variable),
          KtSysVarAuditContext(name, info, object),
          target(&variable),
          defaultValue(fixValue)
    {}

    /// Reports the error and the fix; stores defaultValue when the audit fixes errors.
    /// eFixedAllErrors once it is stored; eLeftErrorsUnfixed when the audit does not fix or the
    /// owner cannot be opened for write (then nothing is stored).
    Tavo::ErrorStatus fixError(const KtString &error, const KtString &fix)
    {
        if (!report(error, fix))
            return Tavo::eLeftErrorsUnfixed;
        if (!beginStore())
            return Tavo::eLeftErrorsUnfixed;
        *target = defaultValue;
        endStore();
        auditInfo->errorsFixed(1);
        return Tavo::eFixedAllErrors;
    }

    /// Bad below low or above high (both belong to the range). Integers and enumerations report
    /// "Not %d..%d" / "Set to %d", doubles "Not %g..%g" / "Set to %g"; a NaN passes. eInvalidInput
    /// in status when bad.
    template <class B> Tavo::ErrorStatus ValidateRange(B low, B high)
    {
        if constexpr (std::is_floating_point_v<T>) {
            const double number = this->value;
            if (number < static_cast<double>(low) || number > static_cast<double>(high))
                this->status = Tavo::eInvalidInput;
            return reportIfBad(
                    formatted(L"Not %g..%g", static_cast<double>(low), static_cast<double>(high)));
        } else {
            const long long number = asNumber(this->value);
            const long long lowNumber = asNumber(static_cast<T>(low));
            const long long highNumber = asNumber(static_cast<T>(high));
            if (number < lowNumber || number > highNumber)
                this->status = Tavo::eInvalidInput;
            return reportIfBad(formatted(L"Not %lld..%lld", lowNumber, highNumber));
        }
    }

    /// Bad at or below bound ("Not >0"); a NaN passes.
    Tavo::ErrorStatus ValidateGr(double bound)
    {
        if (this->value <= bound)
            this->status = Tavo::eInvalidInput;
        return reportIfBad(KtString(L"Not >0"));
    }

    /// Bad below bound ("Not >=0"); a NaN passes.
    Tavo::ErrorStatus ValidateEqGr(double bound)
    {
        if (this->value < bound)
            this->status = Tavo::eInvalidInput;
        return reportIfBad(KtString(L"Not >=0"));
    }

    /// A point display mode: 0..4 with any of the bits 32 and 64 added ("Invalid").
    Tavo::ErrorStatus ValidatePDMODE()
    {
        const int mode = static_cast<int>(this->value) & ~0x60;
        if (mode < 0 || mode > 4)
            this->status = Tavo::eInvalidInput;
        return reportIfBad(KtString(L"Invalid"));
    }

    /// Reports only when an earlier check of this auditor left an error in status.
    Tavo::ErrorStatus ValidateBOOL()
    {
        if (this->status == Tavo::eOk)
            return Tavo::eOk;
        return fixError(KtString(L"Invalid"),
                        KtString(defaultValue ? L"Set to True" : L"Set to False"));
    }

    /// One of the standard lineweights or ByLayer, ByBlock, Default; eBadLineWeightValue.
    Tavo::ErrorStatus ValidateLineWeight()
    {
        if (isStandardLineWeight(static_cast<int>(this->value)))
            return Tavo::eOk;
        this->status = Tavo::eBadLineWeightValue;
        return fixError(KtString(L"Invalid"), fixText());
    }

    /// The colour audit of the variable; when that fails, one line with empty error and fix
    /// texts. eFixedAllErrors or eLeftErrorsUnfixed by the audit's mode; counts nothing itself.
    Tavo::ErrorStatus ValidateColor();

    // Reference checks. A bad reference is reported through fixError; when the audit fixes
    // errors the fix value is first replaced by the record named.

    /// Must be in the layer table and open as a layer; fixed to layer "0".
    Tavo::ErrorStatus ValidateLayer();
    /// Must be in the dimension style table and open as a dimension style; fixed to "Standard".
    Tavo::ErrorStatus ValidateDimStyle();
    /// Must open as a text style ("Is Shape file", "Is not in table" or the status's text);
    /// fixed to the standard text style.
    Tavo::ErrorStatus ValidateTextStyle();
    /// Must be in the linetype table and open as a linetype; null passes with allowNull. Fixed
    /// to ByLayer.
    Tavo::ErrorStatus ValidateLinetype(bool allowNull);
    /// Null, or in the UCS table and open as a UCS; "Set to Null" keeps the fix value.
    Tavo::ErrorStatus ValidateUcsRec();
    /// Null, or in the block table and open as a block; "Set to Null" keeps the fix value.
    Tavo::ErrorStatus ValidateDimBlock();
    /// Must be in the multiline style dictionary and open as a multiline style; fixed to
    /// "Standard", which is made when missing.
    Tavo::ErrorStatus ValidateMLStyle();
    /// Null, or in the material dictionary and open as a material.
    Tavo::ErrorStatus ValidateMaterial();
    /// Null, or in the table style dictionary and open as a table style.
    Tavo::ErrorStatus ValidateTableStyle();
    /// Null, or in the multileader style dictionary and open as a multileader style.
    Tavo::ErrorStatus ValidateMLeaderStyle();
    /// Null, or in the visual style dictionary and open as a visual style; reported and fixed as
    /// ValidateTableStyle.
    Tavo::ErrorStatus ValidateVisualStyle();

    T *target;
    T defaultValue;

private:
    static long long asNumber(T number)
    {
        if constexpr (std::is_enum_v<T>)
            return static_cast<long long>(static_cast<int>(number));
        else if constexpr (std::is_same_v<T, char>)
            return static_cast<long long>(static_cast<signed char>(number));
        else
            return static_cast<long long>(number);
    }

    KtString fixText() const
    {
        if constexpr (std::is_floating_point_v<T>)
            return formatted(L"Set to %g", static_cast<double>(defaultValue));
        else
            return formatted(L"Set to %lld", asNumber(defaultValue));
    }

    // The checks with an error from an earlier check of the same auditor report again.
    Tavo::ErrorStatus reportIfBad(const KtString &error)
    {
        if (this->status == Tavo::eOk)
            return Tavo::eOk;
        return fixError(error, fixText());
    }

    static bool isStandardLineWeight(int weight)
    {
        static const int kWeights[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                       50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
        for (int w : kWeights)
            if (w == weight)
                return true;
        return false;
    }
};

template <> PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtCmColor>::ValidateColor();
template <> PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateLayer();
template <>
PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateDimStyle();
template <>
PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateTextStyle();
template <>
PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateLinetype(bool);
template <>
PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateUcsRec();
template <>
PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateDimBlock();
template <>
PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateMLStyle();
template <>
PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbHardPointerId>::ValidateMaterial();
template <> PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbObjectId>::ValidateUcsRec();
template <> PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbObjectId>::ValidateTableStyle();
template <>
PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbObjectId>::ValidateMLeaderStyle();
template <>
PVDATABASE_EXPORT Tavo::ErrorStatus KtSysVarAuditor<KtDbObjectId>::ValidateVisualStyle();
