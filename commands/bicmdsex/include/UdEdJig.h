// The jig interface of the extended commands. Only its input-control vocabulary is here so far.
#pragma once

/// The jig interface. Its members follow with the jigs; the input controls are needed already
/// by their conversion to the application's drag controls.
class UdEdJig
{
public:
    /// A set of bits, 32 wide. The bits without a name are still converted for the drag object.
    enum UserInputControls : int {
        kRejectZero = 0x000002,         ///< zero not accepted
        kRejectNegative = 0x000004,     ///< negative values not accepted
        kSkipLimitsCheck = 0x000008,    ///< points outside the drawing limits accepted
        kPlanarPointsOnly = 0x000040,   ///< 2D points only
        kAcceptOtherText = 0x000080,    ///< arbitrary text accepted
        kRejectEmpty = 0x000100,        ///< empty input not accepted
        kBasePointElevation = 0x010000, ///< points take the elevation of the base point
        kNoBaseOrtho = 0x200000,        ///< no ortho correction against a base point
        kNoOrtho = 0x400000             ///< no ortho correction at all
    };
};
