// The built-in pattern tables that stand in for the standard pattern files when the host finds
// neither of them.

#include "KtHatchPatternManagerImpl.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// One line family as authored: angle in degrees, base point, offset along and across the
// line, the dashes.
struct HatchPatternRow
{
    // Degrees, counterclockwise from the x axis. The binary table turns it into radians and the
    // text form writes it as it stands. It is an angle, so the inch-to-millimetre scale must not
    // touch it.
    double angle;
    // A point the first line of the family passes through, and where its dash sequence starts. It
    // is in drawing axes, not turned by the angle.
    double baseX, baseY;
    double offsetX, offsetY;
    // How many entries of dashes are in use, and the bound of the loops that write them. Zero
    // stands for an unbroken line. It is set by hand in each row and must agree with the braces
    // that follow.
    int dashCount;
    // Positive lengths are drawn, negative ones are gaps and zero is a dot. The sequence repeats
    // along the line. Entries past dashCount are zero-filled and are not written out, so a missing
    // count would not show as an error.
    double dashes[10];
};

// Ties a name to its rows. It owns nothing: both pointers refer to data with static lifetime, so a
// definition can be passed by reference freely.
struct HatchPatternDef
{
    // Compared case-sensitively to choose the scale, the metric replacement and the place of the
    // JIS patterns. The binary form stores its length in one byte, so it must stay within 255
    // characters.
    const char *name;
    const HatchPatternRow *rows;
    // Taken from the size of the row array by PV_PATTERN, so adding a row needs no second edit.
    int rowCount;
};

// Imperial patterns are in inches. The metric table takes most of them times 25.4; the line
// type patterns and SOLID are the same in both, a few have metric forms of their own with
// rounded lengths, and the JIS patterns exist in millimetres only.
const HatchPatternRow kPatAcadIso02w100[] = {
        {0, 0, 0, 0, 5, 2, {12, -3}},
};

// One period is 12 drawn and 18 open, 30 in all. As with the other ACAD_ISO rows, these numbers go
// out unscaled in both tables, so 12 stays 12 in the imperial one.
const HatchPatternRow kPatAcadIso03w100[] = {
        {0, 0, 0, 0, 5, 2, {12, -18}},
};

const HatchPatternRow kPatAcadIso04w100[] = {
        {0, 0, 0, 0, 5, 4, {24, -3, 0.5, -3}},
};

const HatchPatternRow kPatAcadIso05w100[] = {
        {0, 0, 0, 0, 5, 6, {24, -3, 0.5, -3, 0.5, -3}},
};

const HatchPatternRow kPatAcadIso06w100[] = {
        {0, 0, 0, 0, 5, 8, {24, -3, 0.5, -3, 0.5, -3, 0.5, -3}},
};

const HatchPatternRow kPatAcadIso07w100[] = {
        {0, 0, 0, 0, 5, 2, {0.5, -3}},
};

const HatchPatternRow kPatAcadIso08w100[] = {
        {0, 0, 0, 0, 5, 4, {24, -3, 6, -3}},
};

const HatchPatternRow kPatAcadIso09w100[] = {
        {0, 0, 0, 0, 5, 6, {24, -3, 6, -3, 6, -3}},
};

const HatchPatternRow kPatAcadIso10w100[] = {
        {0, 0, 0, 0, 5, 4, {12, -3, 0.5, -3}},
};

const HatchPatternRow kPatAcadIso11w100[] = {
        {0, 0, 0, 0, 5, 6, {12, -3, 12, -3, 0.5, -3}},
};

const HatchPatternRow kPatAcadIso12w100[] = {
        {0, 0, 0, 0, 5, 6, {12, -3, 0.5, -3, 0.5, -3}},
};

const HatchPatternRow kPatAcadIso13w100[] = {
        {0, 0, 0, 0, 5, 8, {12, -3, 12, -3, 0.5, -3, 0.5, -3}},
};

const HatchPatternRow kPatAcadIso14w100[] = {
        {0, 0, 0, 0, 5, 8, {12, -3, 0.5, -3, 0.5, -3, 0.5, -3}},
};

// The longest sequence here: its ten entries fill dashes completely. An eleventh would not compile
// until the array in HatchPatternRow is enlarged. One period is 12+3+12+3 plus three times 0.5+3,
// which gives 40.5.
const HatchPatternRow kPatAcadIso15w100[] = {
        {0, 0, 0, 0, 5, 10, {12, -3, 12, -3, 0.5, -3, 0.5, -3, 0.5, -3}},
};

// The dash period, 0.2 + 0.075, equals the line spacing of 0.275. That keeps the two directions in
// step as a square grid without any shift along the lines. Changing one number means changing the
// others.
const HatchPatternRow kPatAngle[] = {
        {0, 0, 0, 0, 0.275, 2, {0.2, -0.075}},
        {90, 0, 0, 0, 0.275, 2, {0.2, -0.075}},
};

// The spacing is measured square to the line, not along x. At 45 degrees a spacing of 0.125 puts
// the lines about 0.1768 apart on a horizontal cut.
const HatchPatternRow kPatAnsi31[] = {
        {45, 0, 0, 0, 0.125, 0, {}},
};

const HatchPatternRow kPatAnsi32[] = {
        {45, 0, 0, 0, 0.375, 0, {}},
        {45, 0.0883883, 0, 0, 0.375, 0, {}},
};

const HatchPatternRow kPatAnsi33[] = {
        {45, 0, 0, 0, 0.25, 0, {}},
        {45, 0.1767766, 0, 0, 0.25, 2, {0.125, -0.0625}},
};

// The bases put four lines at 0, 0.125, 0.25 and 0.375 across a spacing of 0.75, so a band of
// lines is followed by an open band of 0.375.
const HatchPatternRow kPatAnsi34[] = {
        {45, 0, 0, 0, 0.75, 0, {}},
        {45, 0.1767766, 0, 0, 0.75, 0, {}},
        {45, 0.3535532, 0, 0, 0.75, 0, {}},
        {45, 0.5303298000000001, 0, 0, 0.75, 0, {}},
};

const HatchPatternRow kPatAnsi35[] = {
        {45, 0, 0, 0, 0.25, 0, {}},
        {45, 0.1767766, 0, 0, 0.25, 4, {0.3125, -0.0625, 0, -0.0625}},
};

// The period is 0.3125 + 0.0625 + 0 + 0.0625 = 0.4375. The shift along the line, 0.21875, is half
// of that, so dashes and dots are staggered from one line to the next.
const HatchPatternRow kPatAnsi36[] = {
        {45, 0, 0, 0.21875, 0.125, 4, {0.3125, -0.0625, 0, -0.0625}},
};

const HatchPatternRow kPatAnsi37[] = {
        {45, 0, 0, 0, 0.125, 0, {}},
        {135, 0, 0, 0, 0.125, 0, {}},
};

const HatchPatternRow kPatAnsi38[] = {
        {45, 0, 0, 0, 0.125, 0, {}},
        {135, 0, 0, 0.25, 0.125, 2, {0.3125, -0.1875}},
};

const HatchPatternRow kPatArB816[] = {
        {0, 0, 0, 0, 8, 0, {}},
        {90, 0, 0, 8, -8, 2, {8, -8}},
};

// Mortar is shown as a clear strip 0.375 wide, so each edge needs its own row. The gaps complete
// the block size: 15.625 + 0.375 = 16 along the course and 7.625 + 8.375 = 16, two courses,
// upwards.
const HatchPatternRow kPatArB816c[] = {
        {0, 0, 0, 8, 8, 2, {15.625, -0.375}},
        {0, 0, 0.375, 8, 8, 2, {15.625, -0.375}},
        {90, 0, 0.375, 8, -8, 2, {7.625, -8.375}},
        {90, -0.375, 0.375, 8, -8, 2, {7.625, -8.375}},
};

// Each joint line is 8 up and 4 to the right of the one before. Two steps rise by 16, a full dash
// period, so joints within one course are 8 apart.
const HatchPatternRow kPatArB88[] = {
        {0, 0, 0, 0, 8, 0, {}},
        {90, 0, 0, 8, -4, 2, {8, -8}},
};

// The four level rows bound two brick courses: 0 to 2.167 and 2.667 to 4.834, with 0.5 of mortar
// between. The repeat of 5.334 also equals the upright dash period, 2.167 + 3.167, which holds the
// joints inside their courses.
const HatchPatternRow kPatArBrelm[] = {
        {0, 0, 0, 0, 5.334, 0, {}},
        {0, 0, 2.167, 0, 5.334, 0, {}},
        {0, 0, 2.667, 0, 5.334, 0, {}},
        {0, 0, 4.834, 0, 5.334, 0, {}},
        {90, 0, 0, 0, -8, 2, {2.167, -3.167}},
        {90, 7.5, 0, 0, -8, 2, {2.167, -3.167}},
        {90, 2, 2.667, 0, -4, 2, {2.167, -3.167}},
        {90, 3.5, 2.667, 0, -4, 2, {2.167, -3.167}},
};

const HatchPatternRow kPatArBrstd[] = {
        {0, 0, 0, 0, 2.667, 0, {}},
        {90, 0, 0, 2.667, -4, 2, {2.667, -2.667}},
};

// Every stroke repeats on a one inch square, though each runs at a slant. In the first row
// 0.139754 + 2.096314 is the square root of 5, and the offset (-0.894427, 0.447214) turned by
// 296.565051 degrees comes to (0, 1) in drawing axes. Angle, offset and dashes depend on each
// other, so change them together.
const HatchPatternRow kPatArConc[] = {
        {296.565051, 0.1875, 0.5, -0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {63.434949, 0.1875, 0.8125, -1.341641, 0.447214, 2, {0.139754, -2.096314}},
        {333.434949, 0.6875, 0.8125, 0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {333.434949, 0.625, 0.25, 0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {315, 0.875, 0.6875, 0.707107, 0.707107, 2, {0.176777, -1.237437}},
        {296.565051, 0.8125, 0.5, -0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {18.434949, 0.9375, 0.9375, -0.948683, 0.316228, 2, {0.197642, -2.964635}},
        {63.434949, 0.4375, 0.875, -1.341641, 0.447214, 2, {0.139754, -2.096314}},
        {315, 0.4375, 0.5625, 0.707107, 0.707107, 2, {0.176777, -1.237437}},
        {315, 0.75, 0.5625, 0.707107, 0.707107, 2, {0.088388, -1.325825}},
};

// The second base, (2.828427, 2.828427), lies 4 along the 45 degree line from the origin. Both
// rows draw 12 and skip 4, and their offsets mirror each other across the line.
const HatchPatternRow kPatArHbone[] = {
        {45, 0, 0, 4, 4, 2, {12, -4}},
        {135, 2.828427, 2.828427, 4, -4, 2, {12, -4}},
};

const HatchPatternRow kPatArParq1[] = {
        {90, 0, 0, 12, -12, 2, {12, -12}},  {90, 2, 0, 12, -12, 2, {12, -12}},
        {90, 4, 0, 12, -12, 2, {12, -12}},  {90, 6, 0, 12, -12, 2, {12, -12}},
        {90, 8, 0, 12, -12, 2, {12, -12}},  {90, 10, 0, 12, -12, 2, {12, -12}},
        {90, 12, 0, 12, -12, 2, {12, -12}}, {0, 0, 12, 12, -12, 2, {12, -12}},
        {0, 0, 14, 12, -12, 2, {12, -12}},  {0, 0, 16, 12, -12, 2, {12, -12}},
        {0, 0, 18, 12, -12, 2, {12, -12}},  {0, 0, 20, 12, -12, 2, {12, -12}},
        {0, 0, 22, 12, -12, 2, {12, -12}},  {0, 0, 24, 12, -12, 2, {12, -12}},
};

const HatchPatternRow kPatArRroof[] = {
        {0, 0, 0, 2.2, 1, 4, {15, -2, 5, -1}},
        {0, 1.33, 0.5, -1, 1.33, 4, {3, -0.33, 6, -0.75}},
        {0, 0.5, 0.85, 5.2, 0.67, 4, {8, -1.4, 4, -1}},
};

// The level rows share a period of 34, for example 6+5+7+4+9+3, 5+29 and 4+30. The upright rows
// share 36, three courses of 12. Altering one length breaks the alignment unless its gap takes up
// the difference.
const HatchPatternRow kPatArRshke[] = {
        {0, 0, 0, 25.5, 12, 6, {6, -5, 7, -4, 9, -3}}, {0, 6, 0.5, 25.5, 12, 2, {5, -29}},
        {0, 18, -0.75, 25.5, 12, 2, {4, -30}},         {90, 0, 0, 12, -25.5, 2, {11.5, -24.5}},
        {90, 11, 0, 12, -25.5, 2, {11.25, -24.75}},
};

// All drawn lengths are zero, so only dots appear. The periods, 0.59, 0.54 and 0.8, and the three
// angles differ, which spreads the dots irregularly.
const HatchPatternRow kPatArSand[] = {
        {0, 0, 0, 0.1, 0.13, 6, {0, -0.19, 0, -0.29, 0, -0.11}},
        {45, 0.04, 0.02, 0.2, 0.17, 4, {0, -0.33, 0, -0.21}},
        {112.5, 0.07, 0.05, 0.15, 0.23, 6, {0, -0.27, 0, -0.18, 0, -0.35}},
};

const HatchPatternRow kPatBox[] = {
        {90, 0, 0, 0, -1, 0, {}},
        {90, 0.25, 0, 0, -1, 2, {0.25, -0.75}},
        {0, 0, 0, 0, 1, 0, {}},
        {0, 0, 0.25, 0, 1, 2, {0.25, -0.75}},
};

const HatchPatternRow kPatBrass[] = {
        {0, 0, 0, 0, 0.25, 0, {}},
        {0, 0, 0.125, 0, 0.25, 2, {0.125, -0.0625}},
};

// The third row begins with a gap, so its strokes start 0.25 above its base. At x = 0 the joints
// run from y = 0 to 0.25, and at x = 0.25 from 0.25 to 0.5. The sign of an entry, not its
// position, tells dash from gap.
const HatchPatternRow kPatBrick[] = {
        {0, 0, 0, 0, 0.25, 0, {}},
        {90, 0, 0, 0, -0.5, 2, {0.25, -0.25}},
        {90, 0.25, 0, 0, -0.5, 2, {-0.25, 0.25}},
};

// The last two rows skip 0.9 and draw 0.1. From a base at x = 0.9 a stroke runs from 1.8 to 1.9,
// and with a period of 1 also from 0.8 to 0.9, which is the strip between the two upright joints.
const HatchPatternRow kPatBrstone[] = {
        {0, 0, 0, 0, 0.33, 0, {}},
        {90, 0.9, 0, 0.33, -0.5, 2, {0.33, -0.33}},
        {90, 0.8, 0, 0.33, -0.5, 2, {0.33, -0.33}},
        {0, 0.9, 0.055, 0.5, 0.33, 2, {-0.9, 0.1}},
        {0, 0.9, 0.11, 0.5, 0.33, 2, {-0.9, 0.1}},
};

const HatchPatternRow kPatClay[] = {
        {0, 0, 0, 0, 0.1875, 0, {}},
        {0, 0, 0.03125, 0, 0.1875, 0, {}},
        {0, 0, 0.0625, 0, 0.1875, 0, {}},
        {0, 0, 0.125, 0, 0.1875, 2, {0.1875, -0.125}},
};

const HatchPatternRow kPatCork[] = {
        {0, 0, 0, 0, 0.125, 0, {}},
        {135, 0.0625, -0.0625, 0, 0.353553, 2, {0.176777, -0.176777}},
        {135, 0.09375, -0.0625, 0, 0.353553, 2, {0.176777, -0.176777}},
        {135, 0.125, -0.0625, 0, 0.353553, 2, {0.176777, -0.176777}},
};

// The upright stroke starts 0.0625 below the level one and at its middle, so the two strokes of
// length 0.125 cross at their centres, the first time at (0.0625, 0).
const HatchPatternRow kPatCross[] = {
        {0, 0, 0, 0, 0.25, 2, {0.125, -0.125}},
        {90, 0.0625, -0.0625, 0, 0.25, 2, {0.125, -0.125}},
};

const HatchPatternRow kPatDash[] = {
        {0, 0, 0, 0.125, 0.125, 2, {0.125, -0.125}},
};

// The slanted dash of 0.353553 rises 0.25, exactly one course. The gap of 0.707107 rises 0.5 and
// so passes over the next two courses.
const HatchPatternRow kPatDolmit[] = {
        {0, 0, 0, 0, 0.25, 0, {}},
        {45, 0, 0, 0, 0.707107, 2, {0.353553, -0.707107}},
};

const HatchPatternRow kPatDots[] = {
        {0, 0, 0, 0.03125, 0.0625, 2, {0, -0.0625}},
};

const HatchPatternRow kPatEarth[] = {
        {0, 0, 0, 0.25, 0.25, 2, {0.25, -0.25}},
        {0, 0, 0.09375, 0.25, 0.25, 2, {0.25, -0.25}},
        {0, 0, 0.1875, 0.25, 0.25, 2, {0.25, -0.25}},
        {90, 0.28125, 0, 0.25, -0.25, 2, {0.25, -0.25}},
        {90, 0.375, 0, 0.25, -0.25, 2, {0.25, -0.25}},
        {90, 0.46875, 0, 0.25, -0.25, 2, {0.25, -0.25}},
};

// Long strokes of 1.1 and short ones of 0.2 have the same period, 1.2, in three directions 120
// degrees apart. The shift of 0.6 along the line is half that period.
const HatchPatternRow kPatEscher[] = {
        {60, 0, 0, 0.6, -1.03923, 2, {1.1, -0.1}},
        {180, 0, 0, -0.6, -1.03923, 2, {1.1, -0.1}},
        {300, 0, 0, 0.6, 1.03923, 2, {1.1, -0.1}},
        {60, 0.6, 0, 0.6, -1.03923, 2, {0.2, -1}},
        {180, 0.9, 0.519615, -0.6, -1.03923, 2, {0.2, -1}},
        {300, 0.3, 0.519615, 0.6, 1.03923, 2, {0.2, -1}},
};

// The strokes join end to end. The level one ends at (0.25, 0), the 45 degree one rises from there
// to (0.375, 0.125), and the last falls to (0.5, 0), where the level one begins its next period.
const HatchPatternRow kPatFlex[] = {
        {0, 0, 0, 0, 0.25, 2, {0.25, -0.25}},
        {45, 0.25, 0, -0.53033, 0.176777, 2, {0.176777, -0.53033}},
        {315, 0.375, 0.125, -0.176777, 0.176777, 2, {0.176777, -0.53033}},
};

const HatchPatternRow kPatGrass[] = {
        {90, 0, 0, 0, 0.5, 2, {0.1875, -0.3125}},
        {45, 0, 0, -0.353553, 0.353553, 2, {0.125, -0.582107}},
        {135, 0, 0, 0.353553, 0.353553, 2, {0.125, -0.582107}},
};

const HatchPatternRow kPatGrate[] = {
        {0, 0, 0, 0, 0.03125, 0, {}},
        {90, 0, 0, 0, -0.125, 0, {}},
};

// Outlines of stones, one stroke per row, on a one inch square. The first stroke leaves (0.3125,
// 0.1875) at 135 degrees with length 0.088388 and ends at (0.25, 0.25), the base of the second.
// Moving one base point opens an outline.
const HatchPatternRow kPatGravel[] = {
        {135, 0.3125, 0.1875, 0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {180, 0.25, 0.25, 0, 1, 2, {0.125, -0.875}},
        {225, 0.125, 0.25, -0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {315, 0.0625, 0.1875, 0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {0, 0.125, 0.125, 0, 1, 2, {0.125, -0.875}},
        {45, 0.25, 0.125, -0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {116.565051, 0.6875, 0.125, -0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {206.565051, 0.625, 0.25, -0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {270, 0.5, 0.1875, 0, 1, 2, {0.0625, -0.9375}},
        {333.434949, 0.5, 0.125, 0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {45, 0.625, 0.0625, -0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {135, 0.9375, 0.5, 0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {180, 0.875, 0.5625, 0, 1, 2, {0.125, -0.875}},
        {270, 0.75, 0.5625, 0, 1, 2, {0.125, -0.875}},
        {0, 0.75, 0.4375, 0, 1, 2, {0.125, -0.875}},
        {45, 0.875, 0.4375, -0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {135, 0.5625, 0.5, 0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {180, 0.5, 0.5625, 0, 1, 2, {0.125, -0.875}},
        {270, 0.375, 0.5625, 0, 1, 2, {0.0625, -0.9375}},
        {270, 0.375, 0.5, 0, 1, 2, {0.0625, -0.9375}},
        {0, 0.375, 0.4375, 0, 1, 2, {0.125, -0.875}},
        {45, 0.5, 0.4375, -0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {135, 0.25, 0.6875, 0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {206.565051, 0.1875, 0.75, -0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {270, 0.0625, 0.6875, 0, 1, 2, {0.125, -0.875}},
        {0, 0.0625, 0.5625, 0, 1, 2, {0.125, -0.875}},
        {63.434949, 0.1875, 0.5625, -1.341641, 0.447214, 2, {0.139754, -2.096314}},
        {153.434949, 0.6875, 0.875, 0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {243.434949, 0.5625, 0.9375, -1.341641, 0.447214, 2, {0.139754, -2.096314}},
        {333.434949, 0.5, 0.8125, 0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {63.434949, 0.625, 0.75, -1.341641, 0.447214, 2, {0.139754, -2.096314}},
        {90, 0.375, 0.875, 0, 1, 2, {0.125, -0.875}},
        {206.565051, 0.375, 1, -0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {225, 0.25, 0.9375, -0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {333.434949, 0.1875, 0.875, 0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {45, 0.3125, 0.8125, -0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {135, 1, 0.9375, 0.707107, 0.707107, 2, {0.088388, -1.325825}},
        {206.565051, 0.9375, 1, -0.894427, 0.447214, 2, {0.139754, -2.096314}},
        {270, 0.8125, 0.9375, 0, 1, 2, {0.125, -0.875}},
        {0, 0.8125, 0.8125, 0, 1, 2, {0.125, -0.875}},
        {63.434949, 0.9375, 0.8125, -1.341641, 0.447214, 2, {0.139754, -2.096314}},
};

// The first three rows trace joined sides of 0.125: from (-0.0625, 0.108253) to (0.0625,
// 0.108253), then at 300 degrees to (0.125, 0), where the third row starts. The next three repeat
// them 0.1875 to the right and 0.108253 higher.
const HatchPatternRow kPatHex[] = {
        {0, -0.0625, 0.108253, 0, 0.216506, 2, {0.125, -0.25}},
        {300, 0.0625, 0.108253, -0.1875, 0.108253, 2, {0.125, -0.625}},
        {240, 0.125, 0, 0.1875, 0.108253, 2, {0.125, -0.625}},
        {0, 0.125, 0.216506, 0, 0.216506, 2, {0.125, -0.25}},
        {300, 0.25, 0.216506, -0.1875, 0.108253, 2, {0.125, -0.625}},
        {240, 0.3125, 0.108253, 0.1875, 0.108253, 2, {0.125, -0.625}},
};

const HatchPatternRow kPatHoney[] = {
        {90, 0.16238, -0.09375, 0, 0.32476, 2, {0.1875, -0.375}},
        {150, 0.16238, 0.09375, 0.28125, 0.16238, 2, {0.1875, -0.9375}},
        {210, 0, 0.1875, -0.28125, 0.16238, 2, {0.1875, -0.9375}},
        {90, 0.32476, 0.1875, 0, 0.32476, 2, {0.1875, -0.375}},
        {150, 0.32476, 0.375, 0.28125, 0.16238, 2, {0.1875, -0.9375}},
        {210, 0.16238, 0.46875, -0.28125, 0.16238, 2, {0.1875, -0.9375}},
};

// Each line is shifted by 0.25 against a period of 1.5, so the arrangement repeats after six
// lines.
const HatchPatternRow kPatHound[] = {
        {0, 0, 0, 0.25, 0.0625, 2, {1, -0.5}},
        {90, 0, 0, -0.25, 0.0625, 2, {1, -0.5}},
};

// In the metric table the JIS patterns are placed straight after this one, found by its name. See
// forEachHatchPattern before renaming or removing it.
const HatchPatternRow kPatInsul[] = {
        {0, 0, 0, 0, 0.375, 0, {}},
        {0, 0, 0.125, 0, 0.375, 2, {0.125, -0.125}},
        {0, 0, 0.25, 0, 0.375, 2, {0.125, -0.125}},
};

const HatchPatternRow kPatLine[] = {
        {0, 0, 0, 0, 0.125, 0, {}},
};

const HatchPatternRow kPatMudst[] = {
        {0, 0, 0, 0.5, 0.25, 6, {0.25, -0.25, 0, -0.25, 0, -0.25}},
};

const HatchPatternRow kPatNet[] = {
        {0, 0, 0, 0, 0.125, 0, {}},
        {90, 0, 0, 0, 0.125, 0, {}},
};

const HatchPatternRow kPatNet3[] = {
        {0, 0, 0, 0, 0.125, 0, {}},
        {60, 0, 0, 0, 0.125, 0, {}},
        {120, 0, 0, 0, 0.125, 0, {}},
};

const HatchPatternRow kPatPlast[] = {
        {0, 0, 0, 0, 0.25, 0, {}},
        {0, 0, 0.03125, 0, 0.25, 0, {}},
        {0, 0, 0.0625, 0, 0.25, 0, {}},
};

const HatchPatternRow kPatPlasti[] = {
        {0, 0, 0, 0, 0.25, 0, {}},
        {0, 0, 0.03125, 0, 0.25, 0, {}},
        {0, 0, 0.0625, 0, 0.25, 0, {}},
        {0, 0, 0.15625, 0, 0.25, 0, {}},
};

// The dotted lines fall midway between the solid ones: 0.066291 * sin 45 = 0.046875, half of the
// spacing 0.09375.
const HatchPatternRow kPatSacncr[] = {
        {45, 0, 0, 0, 0.09375, 0, {}},
        {45, 0.066291, 0, 0, 0.09375, 2, {0, -0.09375}},
};

// The row is the same as that of ANSI31, so in the imperial table the name alone tells them apart.
// In the metric table this one keeps a spacing of 0.125 while ANSI31 becomes 3.175.
const HatchPatternRow kPatSolid[] = {
        {45, 0, 0, 0, 0.125, 0, {}},
};

const HatchPatternRow kPatSquare[] = {
        {0, 0, 0, 0, 0.125, 2, {0.125, -0.125}},
        {90, 0, 0, 0, 0.125, 2, {0.125, -0.125}},
};

const HatchPatternRow kPatStars[] = {
        {0, 0, 0, 0, 0.216506, 2, {0.125, -0.125}},
        {60, 0, 0, 0, 0.216506, 2, {0.125, -0.125}},
        {120, 0.0625, 0.108253, 0, 0.216506, 2, {0.125, -0.125}},
};

const HatchPatternRow kPatSteel[] = {
        {45, 0, 0, 0, 0.125, 0, {}},
        {45, 0, 0.0625, 0, 0.125, 0, {}},
};

const HatchPatternRow kPatSwamp[] = {
        {0, 0, 0, 0.5, 0.866025, 2, {0.125, -0.875}},
        {90, 0.0625, 0, 0.866025, -0.5, 2, {0.0625, -1.669}},
        {90, 0.078125, 0, 0.866025, -0.5, 2, {0.05, -1.682}},
        {90, 0.046875, 0, 0.866025, -0.5, 2, {0.05, -1.682}},
        {60, 0.09375, 0, 0.5, 0.866025, 2, {0.04, -0.96}},
        {120, 0.03125, 0, 0.5, 0.866025, 2, {0.04, -0.96}},
};

const HatchPatternRow kPatTrans[] = {
        {0, 0, 0, 0, 0.25, 0, {}},
        {0, 0, 0.125, 0, 0.25, 2, {0.125, -0.125}},
};

// The strokes close a triangle with sides of 0.1875: from (0, 0) to (0.1875, 0), at 120 degrees to
// (0.09375, 0.16238), and at 240 degrees back to the origin.
const HatchPatternRow kPatTriang[] = {
        {0, 0, 0, 0, 0.32476, 2, {0.1875, -0.1875}},
        {120, 0.1875, 0, -0.28125, 0.16238, 2, {0.1875, -0.5625}},
        {240, 0.09375, 0.16238, -0.46875, 0.16238, 2, {0.1875, -0.5625}},
};

// A staircase: the level stroke ends at (0.125, 0), the upright one climbs to (0.125, 0.125), and
// the offset starts the next level stroke there.
const HatchPatternRow kPatZigzag[] = {
        {0, 0, 0, 0.125, 0.125, 2, {0.125, -0.125}},
        {90, 0.125, 0, 0.125, 0.125, 2, {0.125, -0.125}},
};

// Already in millimetres, as are the other arrays ending in Mm, and written with scale 1. The
// bases are the inch values converted and rounded: 0.1767766 * 25.4 = 4.4901 became 4.49.
const HatchPatternRow kPatAnsi34Mm[] = {
        {45, 0, 0, 0, 19.05, 0, {}},
        {45, 4.49, 0, 0, 19.05, 0, {}},
        {45, 8.98, 0, 0, 19.05, 0, {}},
        {45, 13.47, 0, 0, 19.05, 0, {}},
};

const HatchPatternRow kPatArBrelmMm[] = {
        {0, 0, 0, 0, 135.48, 0, {}},
        {0, 0, 55.04, 0, 135.48, 0, {}},
        {0, 0, 67.74, 0, 135.48, 0, {}},
        {0, 0, 122.78, 0, 135.48, 0, {}},
        {90, 0, 0, 0, -203.2, 2, {55.04, -80.44}},
        {90, 190.5, 0, 0, -203.2, 2, {55.04, -80.44}},
        {90, 50.8, 67.74, 0, -101.6, 2, {55.04, -80.44}},
        {90, 88.9, 67.74, 0, -101.6, 2, {55.04, -80.44}},
};

const HatchPatternRow kPatArConcMm[] = {
        {296.565051, 4.76, 12.7, -22.72, 11.36, 2, {3.55, -53.25}},
        {63.434949, 4.76, 20.64, -34.08, 11.36, 2, {3.55, -53.25}},
        {333.434949, 17.46, 20.64, 22.72, 11.36, 2, {3.55, -53.25}},
        {333.434949, 15.88, 6.35, 22.72, 11.36, 2, {3.55, -53.25}},
        {315, 22.22, 17.46, 17.96, 17.96, 2, {4.49, -31.43}},
        {296.565051, 20.64, 12.7, -22.72, 11.36, 2, {3.55, -53.25}},
        {18.434949, 23.81, 23.81, -24.1, 8.03, 2, {5.02, -75.3}},
        {63.434949, 11.11, 22.22, -34.08, 11.36, 2, {3.55, -53.25}},
        {315, 11.11, 14.29, 17.96, 17.96, 2, {4.49, -31.43}},
        {315, 19.05, 14.29, 17.96, 17.96, 2, {2.25, -33.68}},
};

const HatchPatternRow kPatDolmitMm[] = {
        {0, 0, 0, 0, 6.35, 0, {}},
        {45, 0, 0, 0, 17.96, 2, {8.98, -17.96}},
};

const HatchPatternRow kPatEscherMm[] = {
        {60, 0, 0, 15.24, -26.4, 2, {27.94, -2.54}},
        {180, 0, 0, -15.24, -26.4, 2, {27.94, -2.54}},
        {300, 0, 0, 15.24, 26.4, 2, {27.94, -2.54}},
        {60, 15.24, 0, 15.24, -26.4, 2, {5.08, -25.4}},
        {180, 22.86, 13.2, -15.24, -26.4, 2, {5.08, -25.4}},
        {300, 7.62, 13.2, 15.24, 26.4, 2, {5.08, -25.4}},
};

const HatchPatternRow kPatSacncrMm[] = {
        {45, 0, 0, 0, 2.38, 0, {}},
        {45, 1.68, 0, 0, 2.38, 2, {0, -2.38}},
};

const HatchPatternRow kPatSwampMm[] = {
        {0, 0, 0, 12.7, 22, 2, {3.17, -22.22}},      {90, 1.59, 0, 22, -12.7, 2, {1.59, -42.39}},
        {90, 1.98, 0, 22, -12.7, 2, {1.27, -42.72}}, {90, 1.19, 0, 22, -12.7, 2, {1.27, -42.72}},
        {60, 2.38, 0, 12.7, 22, 2, {1.02, -24.38}},  {120, 0.79, 0, 12.7, 22, 2, {1.02, -24.38}},
};

// The rows follow the imperial ones times 25.4, for example 0.088388 * 25.4 = 2.2450552. The last
// row, at 45 degrees from (12.7, 3.175), has no imperial counterpart, so this array has 42 rows
// against 41 and cannot be replaced by scaling.
const HatchPatternRow kPatGravelMm[] = {
        {135, 7.9375, 4.7625, 17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {180, 6.35, 6.35, 0, 25.4, 2, {3.175, -22.225}},
        {225, 3.175, 6.35, -17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {315, 1.5875, 4.7625, 17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {0, 3.175, 3.175, 0, 25.4, 2, {3.175, -22.225}},
        {45, 6.35, 3.175, -17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {116.565051, 17.4625, 3.175, -22.7184458, 11.3592356, 2, {3.5497516, -53.2463756}},
        {206.565051, 15.875, 6.35, -22.7184458, 11.3592356, 2, {3.5497516, -53.2463756}},
        {270, 12.7, 4.7625, 0, 25.4, 2, {1.5875, -23.8125}},
        {333.434949, 12.7, 3.175, 22.7184458, 11.3592356, 2, {3.5497516, -53.2463756}},
        {45, 15.875, 1.5875, -17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {135, 23.8125, 12.7, 17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {180, 22.225, 14.2875, 0, 25.4, 2, {3.175, -22.225}},
        {270, 19.05, 14.2875, 0, 25.4, 2, {3.175, -22.225}},
        {0, 19.05, 11.1125, 0, 25.4, 2, {3.175, -22.225}},
        {45, 22.225, 11.1125, -17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {135, 14.2875, 12.7, 17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {180, 12.7, 14.2875, 0, 25.4, 2, {3.175, -22.225}},
        {270, 9.525, 14.2875, 0, 25.4, 2, {1.5875, -23.8125}},
        {270, 9.525, 12.7, 0, 25.4, 2, {1.5875, -23.8125}},
        {0, 9.525, 11.1125, 0, 25.4, 2, {3.175, -22.225}},
        {45, 12.7, 11.1125, -17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {135, 6.35, 17.4625, 17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {206.565051, 4.7625, 19.05, -22.7184458, 11.3592356, 2, {3.5497516, -53.2463756}},
        {270, 1.5875, 17.4625, 0, 25.4, 2, {3.175, -22.225}},
        {0, 1.5875, 14.2875, 0, 25.4, 2, {3.175, -22.225}},
        {63.434949, 4.7625, 14.2875, -34.0776814, 11.3592356, 2, {3.5497516, -53.2463756}},
        {153.434949, 17.4625, 22.225, 22.7184458, 11.3592356, 2, {3.5497516, -53.2463756}},
        {243.434949, 14.2875, 23.8125, -34.0776814, 11.3592356, 2, {3.5497516, -53.2463756}},
        {333.434949, 12.7, 20.6375, 22.7184458, 11.3592356, 2, {3.5497516, -53.2463756}},
        {63.434949, 15.875, 19.05, -34.0776814, 11.3592356, 2, {3.5497516, -53.2463756}},
        {90, 9.525, 22.225, 0, 25.4, 2, {3.175, -22.225}},
        {206.565051, 9.525, 25.4, -22.7184458, 11.3592356, 2, {3.5497516, -53.2463756}},
        {225, 6.35, 23.8125, -17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {333.434949, 4.7625, 22.225, 22.7184458, 11.3592356, 2, {3.5497516, -53.2463756}},
        {45, 7.9375, 20.6375, -17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {135, 25.4, 23.8125, 17.9605178, 17.9605178, 2, {2.2450552, -33.675955}},
        {206.565051, 23.8125, 25.4, -22.7184458, 11.3592356, 2, {3.5497516, -53.2463756}},
        {270, 20.6375, 23.8125, 0, 25.4, 2, {3.175, -22.225}},
        {0, 20.6375, 20.6375, 0, 25.4, 2, {3.175, -22.225}},
        {63.434949, 23.8125, 20.6375, -34.0776814, 11.3592356, 2, {3.5497516, -53.2463756}},
        {45, 12.7, 3.175, 17.960512, 17.960512, 2, {3.175, -22.745}},
};

// A close pair of lines repeated every 20 mm. The base moves 0.4 along x, which is 0.4 * sin 45,
// about 0.28, between the lines. The other JIS_LC patterns differ in these two numbers only.
const HatchPatternRow kPatJisLc20[] = {
        {45, 0, 0, 0, 20, 0, {}},
        {45, 0.4, 0, 0, 20, 0, {}},
};

const HatchPatternRow kPatJisLc20a[] = {
        {45, 0, 0, 0, 20, 0, {}},
        {45, 1, 0, 0, 20, 0, {}},
};

const HatchPatternRow kPatJisLc8[] = {
        {45, 0, 0, 0, 7.8, 0, {}},
        {45, 0.4, 0, 0, 7.8, 0, {}},
};

const HatchPatternRow kPatJisLc8a[] = {
        {45, 0, 0, 0, 7.8, 0, {}},
        {45, 1, 0, 0, 7.8, 0, {}},
};

const HatchPatternRow kPatJisRc10[] = {
        {45, 0, 0, 0, 10, 0, {}},
        {45, 0.725, 0, 0, 10, 0, {}},
        {45, 1.45, 0, 0, 10, 0, {}},
};

const HatchPatternRow kPatJisRc15[] = {
        {45, 0, 0, 0, 15, 0, {}},
        {45, 0.725, 0, 0, 15, 0, {}},
        {45, 1.45, 0, 0, 15, 0, {}},
};

const HatchPatternRow kPatJisRc18[] = {
        {45, 0, 0, 0, 18, 0, {}},
        {45, 1, 0, 0, 18, 0, {}},
        {45, 2, 0, 0, 18, 0, {}},
};

const HatchPatternRow kPatJisRc30[] = {
        {45, 0, 0, 0, 30, 0, {}},
        {45, 1, 0, 0, 30, 0, {}},
        {45, 2, 0, 0, 30, 0, {}},
};

// The dashed line runs close to midway between the solid ones: 0.705 * sin 45 is about 0.4985 of a
// spacing of 1.
const HatchPatternRow kPatJisStn1e[] = {
        {45, 0, 0, 0, 1, 0, {}},
        {45, 0.705, 0, 0, 1, 2, {1, -0.5}},
};

const HatchPatternRow kPatJisStn25[] = {
        {45, 0, 0, 0, 2.5, 0, {}},
        {45, 1.765, 0, 0, 2.5, 2, {1.2, -0.5}},
};

// Both rows have a period of 1.01, as 0.72 + 0.29 and 0.4 + 0.61, so the short dashes keep their
// place against the long ones. The second row lies at 0.35, half the spacing.
const HatchPatternRow kPatJisWood[] = {
        {0, 0, 0, 0, 0.7, 2, {0.72, -0.29}},
        {0, 0.3, 0.35, 0, 0.7, 2, {0.4, -0.61}},
};

// The argument must be the array itself. A pointer would still compile, but sizeof would then
// measure the pointer and the row count would be wrong.
#define PV_PATTERN(name, rows)                                                                     \
    {                                                                                              \
        name, rows, int(sizeof(rows) / sizeof(rows[0]))                                            \
    }
// The order here is the order of both outputs, and metric replacements appear in the place of the
// entry they replace. A name beginning with ACAD_ISO also opts a pattern out of scaling, so a new
// entry in inches must not use that prefix.
const HatchPatternDef kHatchImperialPatterns[] = {
        PV_PATTERN("ACAD_ISO02W100", kPatAcadIso02w100),
        PV_PATTERN("ACAD_ISO03W100", kPatAcadIso03w100),
        PV_PATTERN("ACAD_ISO04W100", kPatAcadIso04w100),
        PV_PATTERN("ACAD_ISO05W100", kPatAcadIso05w100),
        PV_PATTERN("ACAD_ISO06W100", kPatAcadIso06w100),
        PV_PATTERN("ACAD_ISO07W100", kPatAcadIso07w100),
        PV_PATTERN("ACAD_ISO08W100", kPatAcadIso08w100),
        PV_PATTERN("ACAD_ISO09W100", kPatAcadIso09w100),
        PV_PATTERN("ACAD_ISO10W100", kPatAcadIso10w100),
        PV_PATTERN("ACAD_ISO11W100", kPatAcadIso11w100),
        PV_PATTERN("ACAD_ISO12W100", kPatAcadIso12w100),
        PV_PATTERN("ACAD_ISO13W100", kPatAcadIso13w100),
        PV_PATTERN("ACAD_ISO14W100", kPatAcadIso14w100),
        PV_PATTERN("ACAD_ISO15W100", kPatAcadIso15w100),
        PV_PATTERN("ANGLE", kPatAngle),
        PV_PATTERN("ANSI31", kPatAnsi31),
        PV_PATTERN("ANSI32", kPatAnsi32),
        PV_PATTERN("ANSI33", kPatAnsi33),
        PV_PATTERN("ANSI34", kPatAnsi34),
        PV_PATTERN("ANSI35", kPatAnsi35),
        PV_PATTERN("ANSI36", kPatAnsi36),
        PV_PATTERN("ANSI37", kPatAnsi37),
        PV_PATTERN("ANSI38", kPatAnsi38),
        PV_PATTERN("AR-B816", kPatArB816),
        PV_PATTERN("AR-B816C", kPatArB816c),
        PV_PATTERN("AR-B88", kPatArB88),
        PV_PATTERN("AR-BRELM", kPatArBrelm),
        PV_PATTERN("AR-BRSTD", kPatArBrstd),
        PV_PATTERN("AR-CONC", kPatArConc),
        PV_PATTERN("AR-HBONE", kPatArHbone),
        PV_PATTERN("AR-PARQ1", kPatArParq1),
        PV_PATTERN("AR-RROOF", kPatArRroof),
        PV_PATTERN("AR-RSHKE", kPatArRshke),
        PV_PATTERN("AR-SAND", kPatArSand),
        PV_PATTERN("BOX", kPatBox),
        PV_PATTERN("BRASS", kPatBrass),
        PV_PATTERN("BRICK", kPatBrick),
        PV_PATTERN("BRSTONE", kPatBrstone),
        PV_PATTERN("CLAY", kPatClay),
        PV_PATTERN("CORK", kPatCork),
        PV_PATTERN("CROSS", kPatCross),
        PV_PATTERN("DASH", kPatDash),
        PV_PATTERN("DOLMIT", kPatDolmit),
        PV_PATTERN("DOTS", kPatDots),
        PV_PATTERN("EARTH", kPatEarth),
        PV_PATTERN("ESCHER", kPatEscher),
        PV_PATTERN("FLEX", kPatFlex),
        PV_PATTERN("GRASS", kPatGrass),
        PV_PATTERN("GRATE", kPatGrate),
        PV_PATTERN("GRAVEL", kPatGravel),
        PV_PATTERN("HEX", kPatHex),
        PV_PATTERN("HONEY", kPatHoney),
        PV_PATTERN("HOUND", kPatHound),
        PV_PATTERN("INSUL", kPatInsul),
        PV_PATTERN("LINE", kPatLine),
        PV_PATTERN("MUDST", kPatMudst),
        PV_PATTERN("NET", kPatNet),
        PV_PATTERN("NET3", kPatNet3),
        PV_PATTERN("PLAST", kPatPlast),
        PV_PATTERN("PLASTI", kPatPlasti),
        PV_PATTERN("SACNCR", kPatSacncr),
        PV_PATTERN("SOLID", kPatSolid),
        PV_PATTERN("SQUARE", kPatSquare),
        PV_PATTERN("STARS", kPatStars),
        PV_PATTERN("STEEL", kPatSteel),
        PV_PATTERN("SWAMP", kPatSwamp),
        PV_PATTERN("TRANS", kPatTrans),
        PV_PATTERN("TRIANG", kPatTriang),
        PV_PATTERN("ZIGZAG", kPatZigzag),
};

// Written in the metric table only, all together and unscaled. With these eleven the metric table
// has 80 patterns against 69 in the imperial one.
const HatchPatternDef kHatchMetricOnlyPatterns[] = {
        PV_PATTERN("JIS_LC_20", kPatJisLc20),   PV_PATTERN("JIS_LC_20A", kPatJisLc20a),
        PV_PATTERN("JIS_LC_8", kPatJisLc8),     PV_PATTERN("JIS_LC_8A", kPatJisLc8a),
        PV_PATTERN("JIS_RC_10", kPatJisRc10),   PV_PATTERN("JIS_RC_15", kPatJisRc15),
        PV_PATTERN("JIS_RC_18", kPatJisRc18),   PV_PATTERN("JIS_RC_30", kPatJisRc30),
        PV_PATTERN("JIS_STN_1E", kPatJisStn1e), PV_PATTERN("JIS_STN_2.5", kPatJisStn25),
        PV_PATTERN("JIS_WOOD", kPatJisWood),
};

// Each name must match an entry of kHatchImperialPatterns exactly. This list is only searched, not
// written out by itself, so a name without a match would drop out silently.
const HatchPatternDef kHatchMetricRoundedPatterns[] = {
        PV_PATTERN("ANSI34", kPatAnsi34Mm),  PV_PATTERN("AR-BRELM", kPatArBrelmMm),
        PV_PATTERN("AR-CONC", kPatArConcMm), PV_PATTERN("DOLMIT", kPatDolmitMm),
        PV_PATTERN("ESCHER", kPatEscherMm),  PV_PATTERN("SACNCR", kPatSacncrMm),
        PV_PATTERN("SWAMP", kPatSwampMm),    PV_PATTERN("GRAVEL", kPatGravelMm),
};
#undef PV_PATTERN

// Applied to lengths only, and only to metric patterns that have no rows in millimetres and are
// not the same in both tables.
constexpr double kHatchMmPerInch = 25.4;

// Appends the lowest byte first by shifting, so the result does not depend on the machine's byte
// order. The value 258 gives the bytes 2, 1, 0, 0.
void hatchPutU32(std::vector<unsigned char> &out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void hatchPutDouble(std::vector<unsigned char> &out, double value)
{
    // Shifts need an integer, and memcpy is the well-defined way to get at the bits of a double.
    // The value is kept exactly, without rounding, unlike in the text form.
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

// Appends one record: a length byte, the name without a terminator, the row count, then the rows.
// A row takes five doubles, a dash count and the dashes, 44 + 8 * dashCount bytes. ANSI31
// therefore needs 1 + 6 + 4 + 44 = 55 bytes. Records vary in size, so a reader has to walk them in
// order.
void hatchPutPattern(std::vector<unsigned char> &out, const HatchPatternDef &def, double scale)
{
    const std::size_t length = std::strlen(def.name);
    // The cast keeps the low eight bits, while the next line inserts the whole name. A name over
    // 255 characters would make the two disagree and shift everything after it.
    out.push_back(static_cast<unsigned char>(length));
    out.insert(out.end(), def.name, def.name + length);
    hatchPutU32(out, static_cast<std::uint32_t>(def.rowCount));
    for (int i = 0; i < def.rowCount; ++i) {
        const HatchPatternRow &row = def.rows[i];
        // The one value converted to another unit here instead of being scaled: 45 becomes about
        // 0.785398.
        hatchPutDouble(out, row.angle * M_PI / 180.0);
        hatchPutDouble(out, row.baseX * scale);
        hatchPutDouble(out, row.baseY * scale);
        hatchPutDouble(out, row.offsetX * scale);
        hatchPutDouble(out, row.offsetY * scale);
        // The count goes before the dashes, since a reader needs it to find the next row. For an
        // unbroken line it is 0 and no dashes follow.
        hatchPutU32(out, static_cast<std::uint32_t>(row.dashCount));
        for (int d = 0; d < row.dashCount; ++d)
            hatchPutDouble(out, row.dashes[d] * scale);
    }
}

// Calls put(pattern, scale) for each pattern of the imperial or metric table, in table order.
template <class Put> void forEachHatchPattern(bool metric, Put put)
{
    for (const HatchPatternDef &def : kHatchImperialPatterns) {
        // The prefix test covers the whole ACAD_ISO group with its first eight characters. Scaling
        // these would turn a dash of 12 into 304.8.
        const bool sameInBoth =
                std::strncmp(def.name, "ACAD_ISO", 8) == 0 || std::strcmp(def.name, "SOLID") == 0;
        // Stays null for the imperial table, so the rounded rows cannot get into it.
        const HatchPatternDef *own = nullptr;
        if (metric)
            for (const HatchPatternDef &rounded : kHatchMetricRoundedPatterns)
                if (std::strcmp(rounded.name, def.name) == 0)
                    own = &rounded;
        // Rows of their own are in millimetres already and must go out with scale 1, or they would
        // be converted twice. Otherwise 25.4 applies to metric patterns, except those that are the
        // same in both tables.
        if (own)
            put(*own, 1.0);
        else
            put(def, metric && !sameInBoth ? kHatchMmPerInch : 1.0);
        // Puts the JIS group between INSUL and LINE, which keeps the metric table in name order.
        // This depends on INSUL being in the imperial list exactly once: without it the group
        // would be missing, and a second one would repeat it.
        if (metric && std::strcmp(def.name, "INSUL") == 0)
            for (const HatchPatternDef &jis : kHatchMetricOnlyPatterns)
                put(jis, 1.0);
    }
}

// Size word and count first, then the patterns; the size word is filled in at the end.
std::vector<unsigned char> buildHatchTable(bool metric)
{
    std::vector<unsigned char> out;
    // Two placeholders, size and then count. Neither is known before the patterns are written, and
    // reserving the eight bytes now avoids moving the data later.
    hatchPutU32(out, 0);
    hatchPutU32(out, 0);
    std::uint32_t count = 0;
    // The lambda captures by reference, so the bytes and the count collect in the locals of this
    // function. Counting the calls keeps the header right for both tables, whichever patterns are
    // chosen.
    forEachHatchPattern(metric, [&](const HatchPatternDef &def, double scale) {
        hatchPutPattern(out, def, scale);
        ++count;
    });
    // Taken after the last pattern and before patching, and it includes the eight header bytes
    // themselves.
    const std::uint32_t total = static_cast<std::uint32_t>(out.size());
    // Overwrites the placeholders in place, lowest byte first as in hatchPutU32. The indexes 0 to
    // 7 exist because of the two words written at the start, even if no pattern followed.
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>(total >> (8 * i));
        out[4 + i] = static_cast<unsigned char>(count >> (8 * i));
    }
    return out;
}

// A number of a pattern file: 15 significant digits hold what the tables hold, in the C form
// whatever the process's locale.
void hatchPutText(std::string &out, double value)
{
    // Wide enough for 15 digits with sign, decimal point, leading zeros and exponent, so the
    // conversion cannot run out of room and its error code is not looked at.
    char buffer[32];
    // Adding zero turns a negative zero into a plain one.
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0,
                                                       std::chars_format::general, 15);
    // to_chars writes no terminator, so the end has to come from the pointer it returns. Fifteen
    // digits also trim binary noise: 0.5303298000000001 comes out as 0.5303298.
    out.append(buffer, written.ptr);
}

} // namespace

// Goes through forEachHatchPattern like the binary tables, so patterns, order and scales agree
// with them. The differences are that angles stay in degrees and numbers are rounded to 15 digits.
// The text is built anew on each call and belongs to the caller.
std::string morvaPatternFileText(bool metric)
{
    std::string text = metric ? ";; morvaiso.pat: the standard hatch patterns of metric drawings, "
                                "lengths in millimetres.\n"
                              : ";; morva.pat: the standard hatch patterns of imperial drawings, "
                                "lengths in inches.\n";
    text += ";; Each pattern: *NAME, then one line per family of lines: angle in degrees, base "
            "point x, y, offset along and across the line, dashes (negative: gaps).\n";
    forEachHatchPattern(metric, [&](const HatchPatternDef &def, double scale) {
        text += '*';
        text += def.name;
        // The comma ends the name. Nothing is written after it, since the tables hold no
        // descriptions.
        text += ",\n";
        for (int i = 0; i < def.rowCount; ++i) {
            const HatchPatternRow &row = def.rows[i];
            // Written without scale, as the angle is no length. An imperial ANSI31 row reads "45,
            // 0, 0, 0, 0.125", and its metric form ends in 3.175.
            hatchPutText(text, row.angle);
            // The order is part of the format and matches the heading written above: base point
            // first, then the offset along and across.
            for (const double value : {row.baseX, row.baseY, row.offsetX, row.offsetY}) {
                text += ", ";
                hatchPutText(text, value * scale);
            }
            // An unbroken line adds nothing here, so its text ends after five numbers. There is no
            // dash count in the text: the number of values on the line implies it.
            for (int d = 0; d < row.dashCount; ++d) {
                text += ", ";
                hatchPutText(text, row.dashes[d] * scale);
            }
            text += '\n';
        }
    });
    return text;
}

// Returns the imperial table in the binary form of buildHatchTable. The reference stays valid
// until static objects are destroyed at exit, so callers need no copy of their own.
const std::vector<unsigned char> &morvapat()
{
    // Built on the first call and reused after that. The language guarantees that concurrent first
    // calls build it once. If building throws, the next call tries again.
    static const std::vector<unsigned char> table = buildHatchTable(false);
    return table;
}

// The metric counterpart, with its own static table. Asking for one table does not build the
// other.
const std::vector<unsigned char> &morvaisopat()
{
    static const std::vector<unsigned char> table = buildHatchTable(true);
    return table;
}
