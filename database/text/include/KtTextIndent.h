#pragma once

// Paragraph properties of MText: indents, spacing, alignment, line spacing and tab stops.

#include "KtArray.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"

/// One explicit tab stop.
struct PVDATABASE_EXPORT KtTabulation
{
    /// Drawing units from the start of the line.
    double position = 0.0;
    /// 0 for every stop read from codes or made as a default stop.
    int flags = 0;
};

/// The properties of one paragraph, as the "\p" and "\px" codes set them.
///
/// The parser makes one entry at the start of the text and one per paragraph break; a new
/// paragraph starts as a copy of the previous one. Every length is in drawing units ("\px"
/// values are multiplied by the text height when parsed). Copying copies the values and the
/// tab stops and shares tabKinds until one side changes it.
class PVDATABASE_EXPORT KtTextIndent
{
public:
    /// Stop kinds, one per entry of tabs.
    enum TabKind : int { kTabLeft = 1, kTabCenter = 2, kTabRight = 3, kTabDecimal = 4 };

    /// Paragraph alignments ("\pxq").
    enum Alignment : int {
        kAlignNone = 0,
        kAlignLeft = 1,
        kAlignCenter = 2,
        kAlignRight = 3,
        kAlignJustify = 4,
        kAlignDistribute = 5
    };

    /// Line-spacing kinds ("\pxs").
    enum LineSpacingKind : int {
        kSpacingNone = 0,
        kSpacingExact = 1,
        kSpacingAtLeast = 2,
        kSpacingMultiple = 3
    };

    KtTextIndent();

    /// The stop a tab at x reaches on a line that starts at lineStart: the first explicit stop
    /// beyond x + 1e-5, else the first multiple of tabInterval beyond lineStart (one step
    /// further when x lies beyond it); x + 1e-5 when the interval is at most 1e-5.
    void getTabulation(double x, double lineStart, KtTabulation &tab) const;
    /// The position a tab at x reaches: the first explicit stop beyond x + 1e-5, else the next
    /// multiple of tabInterval after x (x + 1e-5 when the interval is at most 1e-5).
    double getTabPosition(double x) const;
    /// As above, with x raised to minimum first, only explicit stops before limit taken, and the
    /// default stop one step further when x lies on a multiple; index is the explicit stop's
    /// index, -1 for a default stop.
    double getTabPosition(double x, double limit, double minimum, int &index) const;
    /// The number of spaces a tab stands for: always 1.
    int getTabSpaces(double width) const;
    /// The properties as a "\px" code (or the short "\p" code), lengths in multiples of the text
    /// height (tabInterval / 4) where the code reads them so; empty when nothing is set.
    KtString getParamAsString(bool shortForm) const;
    /// A number printed with "%f" and a letter: trailing zeros (and a bare ".") dropped and ","
    /// appended; a text without "." is returned unchanged.
    static KtString trimZero(const KtString &text);

    double firstLineIndent = 0.0;
    double leftIndent = 0.0;
    /// "\px" only.
    double rightIndent = 0.0;
    /// Distance of the default stops: 4 x the text height for the first paragraph, inherited
    /// by the later ones.
    double tabInterval = 0.0;
    /// Explicit stops in the order written.
    KtArray<KtTabulation> tabs;
    /// Kind of each stop (TabKind).
    PvVector<int> tabKinds;
    /// Given with "\px": later "\p" codes of the paragraph read the extended syntax.
    bool extendedForm = false;
    int paragraphAlignment = kAlignNone;
    double spaceBefore = 0.0;
    double spaceAfter = 0.0;
    int lineSpacingKind = kSpacingNone;
    double lineSpacing = 0.0;
    bool hasAlignment = false;
    bool hasSpacing = false;
    bool hasLineSpacing = false;
};
