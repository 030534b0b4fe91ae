// Status out-parameter of the geometry operations that report degenerate input.
#pragma once

namespace KtGe {

/// What a geometry operation with an error-condition out-parameter found wrong with its input.
enum ErrorCondition {
    kOk = 0,                           ///< nothing wrong
    kThisZero = 1,                     ///< the object itself is degenerate (zero length, ...)
    kArg1Zero = 2,                     ///< the first argument is degenerate
    kArg2Zero = 3,                     ///< the second argument is degenerate
    kArgsPerpendicular = 4,            ///< the two arguments are perpendicular
    kEqualArg1Arg2 = 5,                ///< first and second point are equal
    kEqualArg1Arg3 = 6,                ///< third and first point are equal
    kEqualArg2Arg3 = 7,                ///< second and third point are equal
    kLinearlyDependentArg1Arg2Arg3 = 8 ///< the three points are collinear
};

} // namespace KtGe
