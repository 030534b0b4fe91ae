/*
 * Places values in a KtDbDimStyleInfo unchecked in two ways: through a mutable reference to one of
 * a few fields, or through store, which is told the variable by the address of its setter. The
 * setter's parameter type selects the overload, which compares that address with its list of
 * variables and assigns the matching field without calling the setter. An address outside the
 * list, or a parameter type without an overload, goes through the setter itself, and its status is
 * dropped. Since store returns nothing, a caller can't tell from it whether a value was taken.
 */
#pragma once

// Not public: direct stores into a dimension variable set, past the setters' checks.

#include "KtDbDimStyleInfo.h"

#include <cstdint>

/// The storage of the variables that readers of damaged files keep as found, so that the audit
/// sees and reports them; nothing else should write a set without its setters.
class KtDbDimStyleInfoAccess
{
public:
    // The field is 32 bits wide while its setter takes a short, so this reference can hold what
    // store can't carry: 70000 stays 70000 here but would reach store as 4464.
    static std::int32_t &dimdec(KtDbDimStyleInfo &info) { return info.m_dimdec; }

    static std::int32_t &dimadec(KtDbDimStyleInfo &info) { return info.m_dimadec; }

    // Also wider than its setter's parameter: -1 or 300 fits here, while an unsigned char would
    // turn them into 255 and 44.
    static std::int32_t &dimzin(KtDbDimStyleInfo &info) { return info.m_dimzin; }

    static KtDbHardPointerId &dimblk(KtDbDimStyleInfo &info) { return info.m_dimblk; }

    static double &dimaltf(KtDbDimStyleInfo &info) { return info.m_dimaltf; }

    static double &dimasz(KtDbDimStyleInfo &info) { return info.m_dimasz; }

    static double &dimjogang(KtDbDimStyleInfo &info) { return info.m_dimjogang; }

    static KtDb::LineWeight &dimlwd(KtDbDimStyleInfo &info) { return info.m_dimlwd; }

    /// Stores value in the variable that set writes, as found and without set's checks. The
    /// overloads cover every setter that may refuse; the others store through their setter.
    template <class V>
    static void store(KtDbDimStyleInfo &info, Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(V),
                      V value)
    {
        (void)(info.*set)(value);
    }

    // An ordinary function is preferred to the template when both match equally, so double setters
    // land here. Without this overload such calls would still compile, but would run the setter
    // and its checks.
    static void store(KtDbDimStyleInfo &info, Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(double),
                      double value);
    static void store(KtDbDimStyleInfo &info, Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(short),
                      short value);
    static void store(KtDbDimStyleInfo &info,
                      Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(unsigned short),
                      unsigned short value);
    static void store(KtDbDimStyleInfo &info,
                      Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(unsigned char),
                      unsigned char value);
    static void store(KtDbDimStyleInfo &info, Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtCmColor),
                      KtCmColor value);
    static void store(KtDbDimStyleInfo &info,
                      Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtDbHardPointerId),
                      KtDbHardPointerId value);
    static void store(KtDbDimStyleInfo &info,
                      Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtDb::LineWeight),
                      KtDb::LineWeight value);
};

// One variable of a store: when set is the variable's setter, the value goes to its field.
#define PV_DIM_ACCESS_STORE(VAR)                                                                   \
    if (set == &KtDbDimStyleInfo::setDim##VAR) {                                                   \
        info.m_dim##VAR = value;                                                                   \
        return;                                                                                    \
    }

inline void KtDbDimStyleInfoAccess::store(KtDbDimStyleInfo &info,
                                          Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(double),
                                          double value)
{
    // The tests run in order and the first match returns. With setDimasz and -1.0, the scale test
    // fails, the asz test matches, m_dimasz becomes -1.0 and the setter at the end is not reached.
    // A checked variable missing from this list would silently fall through to that setter.
    PV_DIM_ACCESS_STORE(scale)
    PV_DIM_ACCESS_STORE(asz)
    PV_DIM_ACCESS_STORE(exo)
    PV_DIM_ACCESS_STORE(dli)
    PV_DIM_ACCESS_STORE(exe)
    PV_DIM_ACCESS_STORE(rnd)
    PV_DIM_ACCESS_STORE(dle)
    PV_DIM_ACCESS_STORE(tp)
    PV_DIM_ACCESS_STORE(tm)
    PV_DIM_ACCESS_STORE(txt)
    PV_DIM_ACCESS_STORE(cen)
    PV_DIM_ACCESS_STORE(tsz)
    PV_DIM_ACCESS_STORE(altf)
    PV_DIM_ACCESS_STORE(lfac)
    PV_DIM_ACCESS_STORE(tvp)
    PV_DIM_ACCESS_STORE(tfac)
    PV_DIM_ACCESS_STORE(gap)
    PV_DIM_ACCESS_STORE(altrnd)
    PV_DIM_ACCESS_STORE(jogang)
    PV_DIM_ACCESS_STORE(altmzf)
    PV_DIM_ACCESS_STORE(fxlen)
    PV_DIM_ACCESS_STORE(mzf)
    (void)(info.*set)(value);
}

inline void KtDbDimStyleInfoAccess::store(KtDbDimStyleInfo &info,
                                          Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(short),
                                          short value)
{
    // For dec and adec the short widens into a 32-bit field, so negative values keep their sign.
    PV_DIM_ACCESS_STORE(adec)
    PV_DIM_ACCESS_STORE(alttd)
    PV_DIM_ACCESS_STORE(altu)
    PV_DIM_ACCESS_STORE(atfit)
    PV_DIM_ACCESS_STORE(aunit)
    PV_DIM_ACCESS_STORE(azin)
    PV_DIM_ACCESS_STORE(dec)
    PV_DIM_ACCESS_STORE(dsep)
    PV_DIM_ACCESS_STORE(frac)
    PV_DIM_ACCESS_STORE(lunit)
    PV_DIM_ACCESS_STORE(tad)
    PV_DIM_ACCESS_STORE(tdec)
    PV_DIM_ACCESS_STORE(tmove)
    PV_DIM_ACCESS_STORE(tfill)
    PV_DIM_ACCESS_STORE(arcsym)
    (void)(info.*set)(value);
}

inline void
KtDbDimStyleInfoAccess::store(KtDbDimStyleInfo &info,
                              Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(unsigned short),
                              unsigned short value)
{
    // A variable must be listed in the overload of its setter's parameter type; pointers to
    // members of different types can't be compared, so a misplaced name fails to compile.
    PV_DIM_ACCESS_STORE(altd)
    PV_DIM_ACCESS_STORE(just)
    (void)(info.*set)(value);
}

inline void KtDbDimStyleInfoAccess::store(KtDbDimStyleInfo &info,
                                          Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(unsigned char),
                                          unsigned char value)
{
    // Only 0 to 255 can arrive here; a caller with a wider raw value for zin needs the dimzin
    // reference.
    PV_DIM_ACCESS_STORE(alttz)
    PV_DIM_ACCESS_STORE(altz)
    PV_DIM_ACCESS_STORE(tolj)
    PV_DIM_ACCESS_STORE(tzin)
    PV_DIM_ACCESS_STORE(zin)
    (void)(info.*set)(value);
}

inline void KtDbDimStyleInfoAccess::store(KtDbDimStyleInfo &info,
                                          Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtCmColor),
                                          KtCmColor value)
{
    PV_DIM_ACCESS_STORE(clrd)
    PV_DIM_ACCESS_STORE(clre)
    PV_DIM_ACCESS_STORE(clrt)
    PV_DIM_ACCESS_STORE(tfillclr)
    (void)(info.*set)(value);
}

inline void
KtDbDimStyleInfoAccess::store(KtDbDimStyleInfo &info,
                              Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtDbHardPointerId),
                              KtDbHardPointerId value)
{
    // The id is assigned without opening it or testing what kind of record it names, so a dangling
    // or mismatched reference stays in the field.
    PV_DIM_ACCESS_STORE(blk)
    PV_DIM_ACCESS_STORE(blk1)
    PV_DIM_ACCESS_STORE(blk2)
    PV_DIM_ACCESS_STORE(ldrblk)
    PV_DIM_ACCESS_STORE(txsty)
    PV_DIM_ACCESS_STORE(ltype)
    PV_DIM_ACCESS_STORE(ltex1)
    PV_DIM_ACCESS_STORE(ltex2)
    (void)(info.*set)(value);
}

inline void
KtDbDimStyleInfoAccess::store(KtDbDimStyleInfo &info,
                              Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtDb::LineWeight),
                              KtDb::LineWeight value)
{
    // The parameter is already the enumeration, so a raw number has to be converted by the caller;
    // no test for a listed weight happens on this path.
    PV_DIM_ACCESS_STORE(lwd)
    PV_DIM_ACCESS_STORE(lwe)
    (void)(info.*set)(value);
}

#undef PV_DIM_ACCESS_STORE
