#pragma once

// Not public: the line layout of multiline text. Words made of measured runs are broken into
// lines per paragraph, the lines are spaced and placed, and every span of a line becomes
// positioned fragments. All lengths are in the text's own frame: x along the direction, y up.

#include "KtMTextIterator.h"
#include "KtString.h"
#include "KtTextIndent.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"

#include <cstdint>

class KtDbDatabase;
class KtDbObjectId;
class KtGiWorldDraw;
class KtMTextRendererData;

/// A word of runs that line breaking keeps together, and also one span of a line (runs drawn
/// with one set of properties). The runs belong to the run list.
class PVDATABASE_EXPORT KtMTextComplexWord
{
public:
    void addWord(TextProps *run);
    /// Merges run's text into the last run when both are plain text of one format, else
    /// appends it.
    void addWordProp(TextProps *run, KtDbDatabase *db);
    /// Measures width, visibleWidth, height, overhangs and the alternative advance.
    void calcWidht(bool wantLeadingSpace);
    void calcWidht(bool wantLeadingSpace, bool);

    /// Appends the span's fragments at point (point is not moved).
    void getFragments(KtGePoint3d &point, PvVector<KtMTextFragmentData> &fragments,
                      bool startsParagraph, bool trimRight, KtGiWorldDraw *draw);
    /// The advance up to the first ch (0 for a line-break or stacked word).
    double getWidthToDelimiter(wchar_t ch) const;
    /// Where the word must start to meet stop.
    double getTabPosition(double x, double stop, double width, int type) const;
    int getAmountSymbols(int &, bool) const;
    /// The fragments of a justified (4) or distributed (5) span from point: a distributed
    /// span gives one fragment per character, a justified one a fragment per piece ending in
    /// blanks; each advances by its extents plus extraSpacing (for justified text, times its
    /// trailing blanks). Line-break and stacked spans as getFragments; other alignments add
    /// nothing.
    void getFragmentsAligned(KtGePoint3d point, PvVector<KtMTextFragmentData> &fragments,
                             bool startsParagraph, bool trimRight, double extraSpacing,
                             int alignment);

    bool isEmpty() const { return runs.isEmpty(); }

    bool isLast = false;
    double width = 0.0;
    double visibleWidth = 0.0;
    double altAdvance = 0.0;
    double leadingSpace = 0.0;
    double height = 0.0;
    double leftOverhang = 0.0;
    double rightOblique = 0.0;
    double leftOblique = 0.0;
    std::uint32_t valign = 0;
    PvVector<TextProps *> runs;
    bool isNew = true;
};

/// The statistics of one line (or, in vertical text, one column).
struct PVDATABASE_EXPORT LineStats
{
    /// The spacing this line contributes to the next one under factor.
    double caclulateLineSpace(double factor) const;
    double getHeightForAligned(int style) const;

    double lineSpace = 0.0;
    double width = 0.0;
    double minY = 0.0;
    double maxAscent = 0.0;
    double unused1 = 0.0;
    double unused2 = 0.0;
    double tallestSize = 0.0;
    double maxTextSize = 0.0;
    double maxStackHeight = 0.0;
    double lastTextSize = 0.0;
    double prevMaxTextSize = 0.0;
};

/// One laid-out line: its statistics and its spans.
class PVDATABASE_EXPORT KtMTextLine : public LineStats
{
public:
    void addWord(const KtMTextComplexWord &word);
    void addToLineStat(TextProps *run);
    void clear();

    /// The line pitch by the text's spacing.
    void calcLineParam(bool isFirstLine, const KtMTextRendererData &data,
                       const KtMTextLine *previous, bool adjustWidth);
    /// The line pitch by the paragraph's spacing when it has one.
    void calcLineParam(bool isFirstLine, const KtMTextRendererData &data,
                       const KtMTextLine *previous, const KtTextIndent &indent, bool adjustWidth);
    /// Appends the line's fragments and moves point down by lineSpace.
    void getFragments(KtGePoint3d &point, bool centre, bool right, bool firstOfParagraph,
                      PvVector<KtMTextFragmentData> &fragments, int mode, double referenceWidth,
                      KtGiWorldDraw *draw);
    int getAmountSymbols(int &count) const;
    /// The line as MText contents, formatted against current (the formatting in force around
    /// the line, not changed). It stops after a column break or a line break; with
    /// tabsAsSpaces a tab becomes the blanks that fill its advance.
    KtString getContentString(KtMTextFragmentData &current, KtDbDatabase *db,
                              bool tabsAsSpaces) const;

    PvVector<KtMTextComplexWord> spans;
    std::int16_t spacingStyle = 0;
    double startX = 0.0;
    double trailingBlank = 0.0;
    double carryBelow = 0.0;

private:
    void adjustWidth();
};

/// A paragraph: its properties and its lines.
class PVDATABASE_EXPORT KtMTextParagraph
{
public:
    void breakToLines(PvVector<KtMTextComplexWord> &words, KtMTextRendererData &data,
                      KtList<TextProps> &runs, KtDbDatabase *db);
    /// Sizes the tab run of tabWord; true when the tab must move to the next line.
    bool setTableCharWidth(bool allowMove, double x, double lineStart, double limit,
                           KtMTextComplexWord &tabWord, PvVector<KtMTextComplexWord> &words,
                           std::size_t at, const KtMTextRendererData &data);
    /// The width of the text governed by the tab word at index at.
    void calcLineWidth(KtMTextComplexWord &tabWord, PvVector<KtMTextComplexWord> &words,
                       std::size_t at, const KtMTextRendererData &data, double &width);
    void alignPosition(KtGePoint3d &point, bool &centre, bool &right, double referenceWidth) const;
    void getFragments(KtGePoint3d &point, bool centre, bool right, double referenceWidth,
                      PvVector<KtMTextFragmentData> &fragments, KtGiWorldDraw *draw);

    KtTextIndent indent;
    PvVector<KtMTextLine> lines;
};

/// Breaks word by characters into full lines appended to lines; the remainder word is
/// returned (empty when nothing remains). New runs go to runs.
PVDATABASE_EXPORT KtMTextComplexWord breakComplexWordToLines(KtMTextComplexWord word,
                                                             PvVector<KtMTextLine> &lines,
                                                             double limit, KtList<TextProps> &runs,
                                                             KtDbDatabase *db);

/// Groups runs into words and paragraphs and breaks each paragraph into lines.
PVDATABASE_EXPORT void getParagraphs(KtGiWorldDraw *draw, KtDbDatabase *db,
                                     KtMTextRendererData &data, KtList<TextProps> &runs,
                                     PvVector<KtTextIndent> &indents,
                                     PvVector<KtMTextParagraph> &paragraphs);

/// The "\~" codes of contents as U+00A0; an escaped backslash before "~" keeps it.
PVDATABASE_EXPORT KtString replaceNonBreakSymbol(KtString contents);

/// Fills style from the text style record and loads its fonts; the open status, or the close
/// status.
PVDATABASE_EXPORT Tavo::ErrorStatus giFromDbTextStyle(const KtDbObjectId &id, KtGiTextStyle &style);
