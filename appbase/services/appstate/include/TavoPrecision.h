// The process-wide tolerances of the application's geometric comparisons.
#pragma once

#include "PvAppBaseExport.h"

/// Three doubles shared by the process. Each setter stores its value and returns it; none
/// changes another member, so setting the fuzz leaves its square as it was.
class PVAPPBASE_EXPORT TavoPrecision
{
public:
    /// 1e-10 at first.
    static double dynamicFuzzy() { return s_dynamicFuzzy; }

    static double setDynamicFuzzy(double fuzz) { return s_dynamicFuzzy = fuzz; }

    /// 1e-20 at first.
    static double dynamicFuzzySqr() { return s_dynamicFuzzySqr; }

    static double setDynamicFuzzySqr(double fuzz) { return s_dynamicFuzzySqr = fuzz; }

    /// 0 at first.
    static double dynamicJoinFuzz() { return s_dynamicJoinFuzz; }

    static double setDynamicJoinFuzz(double fuzz) { return s_dynamicJoinFuzz = fuzz; }

private:
    static double s_dynamicFuzzy;
    static double s_dynamicFuzzySqr;
    static double s_dynamicJoinFuzz;
};
