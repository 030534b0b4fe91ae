// Not public: for the libraries of this tree and tests that link PvDatabasePrivate.
// Conversion of a value between two unit expressions such as "kg*m/s^2".
#pragma once

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

/// One named unit of the process-wide unit list.
struct PVDATABASE_EXPORT PV_CvFundamental
{
    /// The unit's names and aliases (each from new[], owned).
    wchar_t **names = nullptr;
    /// An expression defining the unit (new[], owned), or null. A definition starting with "^"
    /// makes the unit a power word: "square in" reads as "in^2".
    wchar_t *definition = nullptr;
    std::int32_t nameCount = 0;
    /// Exponents of the five base dimensions.
    double dimension[5] = {};
    /// The unit's value in base units; used when there is no definition.
    double factor = 0;
    /// Carried with the dimension vector; conversion does not use it.
    double spare = 0;
    PV_CvFundamental *next = nullptr;

    PV_CvFundamental() = default;
    PV_CvFundamental(const PV_CvFundamental &) = delete;
    PV_CvFundamental &operator=(const PV_CvFundamental &) = delete;
    /// Frees the names and the definition, not the next record.
    ~PV_CvFundamental();
};

/// Converts a value from one unit expression to another. Named units come from the unit list;
/// products ("*" or spaces), quotients ("/") and integer powers ("^2") combine them, and numbers
/// stand for themselves. Nothing fills the list here, so every conversion fails until a caller
/// adds units with pv_CVunitMakeLink. The list and the accumulators are process-wide and
/// unguarded: one thread at a time.
class PVDATABASE_EXPORT KtConvertUnitUtil
{
public:
    /// Operation codes of pv_getactiontype, pv_eval and pv_CVCalculateValue.
    enum Operation { kBadOperation = -1, kMultiply = 1, kDivide = 2, kPower = 3 };

    KtConvertUnitUtil(double value, const KtString &fromUnits, const KtString &toUnits);

    /// True with result() set when both expressions evaluate and have the same dimension;
    /// false (result() untouched) for an empty list, an unknown unit, a bad operator run or
    /// different dimensions.
    bool doConvertUnit();

    /// The converted value; 0 until a conversion succeeds.
    double result() const { return m_result; }

    /// Reads the unit file: there is none, so it reads nothing and answers eOk.
    static Tavo::ErrorStatus readUntFileData();

    /// The expression with unknown names dropped and power words moved behind the unit they
    /// qualify. Null for null; otherwise a new[] text the caller deletes with delete[].
    static wchar_t *pv_CVParseString(const wchar_t *expression);

    /// Evaluates `expression` up to `rest` (its end when rest is null) and joins the result to
    /// `value` by `operation` (kMultiply or kDivide; any other code stores the result). The
    /// dimension of what was evaluated is left in m_sFundamentalCompA. False, `value` untouched,
    /// for an unknown unit, a bad operator run or a definition nested too deep.
    static bool pv_CVCalculateValue(int operation, const wchar_t *expression, const wchar_t *rest,
                                    double &value);

    /// Reads the run of separators (space, "*", "/") at `pos` and leaves `pos` on its last
    /// character: kMultiply for a "*" or spaces only, kDivide for a "/", kBadOperation for an
    /// empty run or a second operator.
    static int pv_getactiontype(const wchar_t *expression, int &pos);

    /// kMultiply base * operand, kDivide base / operand, kPower base^power / operand; any other
    /// operation gives base.
    static double pv_eval(double base, double operand, int operation, int power);

    /// Appends a record with every field zero or null to the end of the list; always true.
    static bool pv_CVunitMakeLink(PV_CvFundamental *&record);

    /// The record that has `name` among its names (record) and the index of that name. No
    /// record has it: null, and the name count of the last record (-1 for an empty list).
    static int pv_CVSearchLink(PV_CvFundamental *&record, const wchar_t *name);

    /// Copies dimension, factor and spare value; a null source zeroes them in the target.
    static void pv_copyfund(const PV_CvFundamental *source, PV_CvFundamental *target);

    /// Difference of the first differing characters with A-Z folded to lower case; 0 when
    /// equal, -1 when either text is null.
    static int strings_i_compare(const wchar_t *a, const wchar_t *b);

    /// Trims spaces in place: B/b leading, E/e trailing, M/m between the first and last
    /// non-space character, in the order of `letters`. A text of spaces only becomes empty.
    static void pv_trim(wchar_t *text, const wchar_t *letters);

    /// Deletes every record of the list.
    static void freeUnitList();

    static PV_CvFundamental *m_sBeginFundamental;
    static PV_CvFundamental m_sFundamentalCompA;
    static PV_CvFundamental m_sFundamentalCompB;

private:
    KtString m_fromUnits;
    KtString m_toUnits;
    double m_value;
    double m_result = 0;
};
