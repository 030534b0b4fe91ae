#pragma once

// The runs of MText contents and the parser that produces them.
//
// The parser (KtMTextIterator) turns contents with format codes into a list of runs
// (TextProps): one per word with its trailing spaces, space group, punctuation group, Asian
// character, field, stacked fraction, tab, line break and paragraph break, each carrying the
// complete formatting in force where it starts. A stack of runs holds the formatting of the open
// "{" groups, and a vector of KtTextIndent receives one entry per paragraph. Runs refer into the
// contents they were parsed from (wordText, rawStart), which must outlive the run list.

#include "KtCmEntityColor.h"
#include "KtGePoint3d.h"
#include "KtGiTextStyle.h"
#include "KtString.h"
#include "KtTextIndent.h"
#include "KtTextIterator.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"

#include <cstdint>
#include <list>
#include <stack>

class KtDbDatabase;
class KtFont;
struct KtFontInfo;
class KtGeMatrix3d;
class KtGiWorldDraw;
class TextProps;

/// The run list: a doubly linked list with its count.
template <class T> using KtList = std::list<T>;

/// A piece of text with its own text style and position (text units of the MText, relative to
/// its box). Copying copies every style value, the position and the text.
class PVDATABASE_EXPORT KtTextFragmentData : public KtGiTextStyle
{
public:
    KtTextFragmentData() = default;
    KtTextFragmentData(const KtTextFragmentData &other) = default;
    KtTextFragmentData &operator=(const KtTextFragmentData &other) = default;
    ~KtTextFragmentData() override;

    KtGePoint3d position;
    KtString text;
};

/// A fragment as drawing and explode receive it: colour, extents and decoration lines.
class PVDATABASE_EXPORT KtMTextFragmentData : public KtTextFragmentData
{
public:
    KtMTextFragmentData();
    KtMTextFragmentData(const KtMTextFragmentData &other) = default;
    KtMTextFragmentData &operator=(const KtMTextFragmentData &other) = default;
    ~KtMTextFragmentData() override;

    /// Measures text once (extentsDone), with flag 4: extentWidth and extentHeight the box
    /// size, advance the pen's x after it. Parts of a stacked run are given, not measured. db
    /// may be null; draw null measures with the process's extents world draw.
    void calculateExtents(KtGiWorldDraw *draw, KtDbDatabase *db);
    /// Transforms position and, where present, the underline and overline end points.
    void tranformBy(const KtGeMatrix3d &matrix);
    /// The decoration line of run as geometry: sets hasUnderline (hasOverline, hasStrike) with
    /// the end points relative to run's position and clears this fragment's own flag, so the
    /// line is drawn once. Underline and overline need a loaded font.
    void makeUnderline(const TextProps &run);
    void makeOverline(const TextProps &run);
    void makeStrike(const TextProps &run);
    /// Same colour, alignment, decorations, obliquing angle, tracking, width factor and size
    /// (within 1e-10); false for a stacked part on either side. Fonts are not compared.
    bool isEqualToProperty(const KtMTextFragmentData &other) const;
    /// The MText codes that turn previous's formatting into this one's: "\A", the font
    /// (getFontPrefix), "\H..x;", "\Q", "\W..x;", "\T", "\L"/"\l", "\O"/"\o", "\K"/"\k", "\c" or
    /// "\C", in this order, numbers with five decimals.
    KtString getStylePrefix(const KtMTextFragmentData &previous) const;
    /// "\Fname;" for a shape font, "\fname|bB|iI|cC|pP;" for another; empty without a name.
    KtString getFontPrefix() const;
    /// MText that takes width of horizontal space: "\piW;", or with asBlock a group of widened
    /// spaces of this style. Empty when a space of the style has no advance.
    KtString getWSpace(double width, KtDbDatabase *db, bool asBlock) const;

    /// By colour, value 0, for a new fragment.
    KtCmEntityColor color;
    double extentWidth = 0.0;
    double extentHeight = 0.0;
    /// The pen's x after the text.
    double advance = 0.0;
    /// Upper or lower part of a stacked run (extents are given).
    bool isStackTop = false;
    bool isStackBottom = false;
    bool hasUnderline = false;
    bool hasOverline = false;
    bool hasStrike = false;
    KtGePoint3d underlineStart;
    KtGePoint3d underlineEnd;
    KtGePoint3d overlineStart;
    KtGePoint3d overlineEnd;
    KtGePoint3d strikeStart;
    KtGePoint3d strikeEnd;
    bool extentsDone = false;
    /// Special runs of the parser.
    bool isLineBreak = false;
    bool isTab = false;
    bool isParagraphEnd = false;
    bool isColumnEnd = false;
    bool isField = false;
    /// The "\A" value in force (0 bottom, 1 centre, 2 top).
    std::uint32_t alignment = 0;
    /// Shared by copies; no operation fills it.
    PvVector<KtGePoint3d> points;
};

/// The stacked text of a "\S" run. upperText and lowerText point into the run's text; the
/// sizes are filled by calculateSize.
class PVDATABASE_EXPORT StackedText
{
public:
    /// Measures the parts of run (each measured as a run of its own, "%%" toggles not applied)
    /// and sets run's width, inkWidth (the stack width), boxMin x (boxMax x too for "/" and
    /// "^"), height and lineHeight (the total height), isStacked, and clears its slant. "/" and
    /// "^" stacks have a gap of a third of the size between the parts, counted in totalHeight;
    /// alignedHeight is both part heights and that gap. draw null measures with the process's
    /// measuring world draw.
    void calculateSize(TextProps &run, KtDbDatabase *db);
    void calculateSize(TextProps &run, KtDbDatabase *db, KtGiWorldDraw *draw);
    /// "\S" + upper + the stack type + lower + ";".
    KtString getContentString() const;

    const wchar_t *upperText = nullptr;
    int upperLength = 0;
    const wchar_t *lowerText = nullptr;
    int lowerLength = 0;
    /// '/', '#' or '^' (0 before the parser sets it).
    std::uint32_t stackType = 0;
    double upperInkWidth = 0.0;
    double lowerInkWidth = 0.0;
    /// The character after "~" in the stack code.
    std::uint32_t alignChar = 0;
    double upperWidth = 0.0;
    double lowerWidth = 0.0;
    double stackWidth = 0.0;
    /// Both parts and the gap between them.
    double totalHeight = 0.0;
    double lowerHeight = 0.0;
    double upperHeight = 0.0;
    double upperBoxMinX = 0.0;
    double lowerBoxMinX = 0.0;
    double upperBoxMaxX = 0.0;
    /// Height used for vertical alignment.
    double alignedHeight = 0.0;
};

/// One run of uniform formatting with its measured sizes.
///
/// The style (fonts, size, width factor, obliquing, tracking, decorations, code page in the
/// implementation) is the formatting in force; colour and alignment are the fragment's. The
/// run's characters are wordText/wordLength (into the contents, or into text after the parser
/// had to join characters); rawStart/rawLength is its source span, codes included. After
/// calculateSize: width is the advance (the larger of the pen end and the box's right edge),
/// height the box height, boxMin/boxMax the box relative to position, endX the pen end,
/// inkWidth the box width, trailingSpaceWidth the width of the spaces that end the run. Copying a
/// run whose word (or stack parts) lie in its own text makes the copy refer to its own text.
class PVDATABASE_EXPORT TextProps : public KtMTextFragmentData
{
public:
    TextProps() = default;
    TextProps(const TextProps &other);
    TextProps &operator=(const TextProps &other);
    ~TextProps() override;

    /// Measures the run (raw: the "%%u"/"%%o" toggles are not applied). A stacked run is
    /// measured by its stacked text; a run without characters is not measured. The second form
    /// measures through draw and falls back to an extents world draw.
    void calculateSize(KtDbDatabase *db, bool raw);
    void calculateSize(KtGiWorldDraw *draw, KtDbDatabase *db, bool raw);
    /// The x ranges of the decoration lines and the slant overhangs (horizontal runs).
    void calculateScorePos();
    /// boxMin x, plus slantLeft for fonts that are not shape fonts.
    double leadingSpace() const;
    /// endX - boxMax x when positive (horizontal runs), else 0.
    double endingSpace() const;

    void setAsLineBreak() { isLineBreak = true; }

    /// lineHeight when measured; a stacked run's totalHeight; else max(size, lineHeight).
    double getActualHeight(bool measured) const;
    /// lineHeight when measured; a stacked run's alignedHeight; else the size.
    double getHeightForAligned(bool measured) const;
    /// A stacked run with a non-empty part, or any run with characters.
    bool isHasText() const;
    /// Spaces of this style whose advance reaches width - half a space.
    KtString getSpaces(double width, KtDbDatabase *db) const;
    /// The run as contents, word by word: closes the open group when the formatting differs
    /// ("}"), opens one ("{" + prefix from base) when needed; backslashes doubled. openGroup is
    /// the run whose group is open, or null.
    KtString formatWord(const TextProps *&openGroup, const KtMTextFragmentData &base) const;
    /// The two parts of a stacked run placed at the run's position; the bar is the upper part's
    /// underline (or the lower part's overline when the upper part is empty).
    void getStackedFragments(KtMTextFragmentData &upper, KtMTextFragmentData &lower) const;
    /// Draws both parts and the bar through draw's geometry, transformed by matrix.
    void drawAsStacked(KtGiWorldDraw *draw, const KtGiTextStyle &style,
                       const KtGeMatrix3d &matrix) const;
    /// A run whose text holds MText codes (a field value) parsed again and measured, one
    /// fragment per resulting run.
    void getNonBreakingFragments(KtDbDatabase *db, PvVector<KtMTextFragmentData> &out,
                                 bool plain) const;
    void drawAsNonBreaking(KtGiWorldDraw *draw, KtDbDatabase *db, const KtGiTextStyle &style,
                           const KtGeMatrix3d &matrix, bool plain) const;

    double width = 0.0;
    double height = 0.0;
    double inkWidth = 0.0;
    /// Height used for the line (height after measuring).
    double lineHeight = 0.0;
    double trailingSpaceWidth = 0.0;
    /// An Asian word of a shape font with a big font at a tracking other than 1: its width at
    /// tracking 1; else 0.
    double untrackedWidth = 0.0;
    KtGePoint3d boxMin;
    KtGePoint3d boxMax;
    /// Left edge of the glyph box measured without the cell box.
    double leftBearing = 0.0;
    /// The pen's x after the text.
    double endX = 0.0;
    StackedText stacked;
    /// The end of a "%%v" cell.
    bool isLastWord = false;
    bool isStacked = false;
    /// A "\~" joined the next run to this one (this run ends with the space it stands for).
    bool joinedByNbsp = false;
    /// The run begins after a change of format.
    bool formatChanged = false;
    bool isAsianWord = false;
    bool inParenField = false;
    /// The characters; 0 characters: no word (wordLength -1: up to the NUL).
    const wchar_t *wordText = nullptr;
    int wordLength = 0;
    /// The source span in the contents, codes included.
    const wchar_t *rawStart = nullptr;
    int rawLength = 0;
    /// Overhang of an oblique run to the left (negative) and right.
    double slantLeft = 0.0;
    double slantRight = 0.0;
    /// x ranges of the decoration lines relative to the run's position.
    double underlineFrom = 0.0;
    double underlineTo = 0.0;
    double overlineFrom = 0.0;
    double overlineTo = 0.0;
    double strikeFrom = 0.0;
    double strikeTo = 0.0;
    /// KtTextIterator::PunctuationType of the first and last character.
    std::uint32_t leadPunctuation = 0;
    std::uint32_t trailPunctuation = 0;

private:
    void copyRunFrom(const TextProps &other);
};

/// Parses MText contents into runs.
///
/// The caller creates the parser with the drawing's code page (drawingCodePage), sets
/// fieldsEnabled and conversionMode, may set stopAtV, pushes the base style onto styles and
/// calls process once. Malformed codes never fail: unknown codes stay text, numbers without
/// digits read 0, an unmatched "}" is ignored, the end of the text inside a code ends the parse.
class PVDATABASE_EXPORT KtMTextIterator : public KtTextIterator
{
public:
    KtMTextIterator(const wchar_t *text, int length, code_page_id codePage, KtDbDatabase *db,
                    KtFont *font, KtFont *bigFont);
    ~KtMTextIterator() override;

    /// The code page MText of db is parsed with, the same on every machine: the drawing's code
    /// page, the system's without a database.
    static code_page_id drawingCodePage(KtDbDatabase *db);

    /// Remembers where the character stood in lastCharPos; never moves past the end (0 there).
    wchar_t nextCharAsIs() override;

    /// Appends the runs of the whole text to runs and the paragraph entries to indents, each
    /// run with the formatting on top of styles (the caller pushes the base style). plainText:
    /// only spaces, line ends and fields are recognised; substituteFonts: an escaped backslash
    /// joins the previous run and missing characters get substitute fonts; parenFields: "%("
    /// ... ")%" are fields. true when a "%%v" separator was met (stopAtV).
    bool process(KtList<TextProps> &runs, std::stack<TextProps> &styles,
                 PvVector<KtTextIndent> &indents, bool plainText, bool substituteFonts,
                 bool parenFields);
    /// As above with the paragraph entries dropped.
    bool process(KtList<TextProps> &runs, std::stack<TextProps> &styles, bool plainText,
                 bool substituteFonts, bool parenFields);

    void newWord(KtList<TextProps> &runs, TextProps &top, bool isLast);
    void addForcedBreak(KtList<TextProps> &runs, TextProps &top);
    /// An ordinary character: the Asian and punctuation rules. advanced false: ch is the next
    /// character, already read.
    void processDefaultCase(bool &advanced, wchar_t &ch, KtList<TextProps> &runs,
                            std::stack<TextProps> &styles);
    /// The character that ended the code; 0 ends the parse.
    wchar_t changeFont(TextProps &style);
    int readInt();
    KtString tokenSemicolon();
    KtString tokenSeparator();
    void changeXScale(TextProps &style);
    void changeHeight(TextProps &style);
    void changeAlignment(TextProps &run);
    wchar_t changeIndentation(KtList<TextProps> &runs, TextProps &top, KtTextIndent &indent);
    wchar_t changeIndentationX(TextProps &top, KtTextIndent &indent);
    void addNewParagraph(KtList<TextProps> &runs, TextProps &top, PvVector<KtTextIndent> &indents);
    /// Nothing calls it: "\N" stays text.
    void addNewColumn(KtList<TextProps> &runs, TextProps &top, PvVector<KtTextIndent> &indents);
    void addTab(KtList<TextProps> &runs, TextProps &top);
    wchar_t createStackedText(KtList<TextProps> &runs, TextProps &top);
    /// "%%c", "%%d", "%%p" inside stacked text become the diameter, degree and plus-minus signs.
    static void processSpecialChar(KtString &text);
    void processFontSubstitute(KtList<TextProps> &runs);
    bool getSubstituteFont(TextProps &run, KtList<TextProps>::iterator from,
                           KtList<TextProps>::iterator end, wchar_t ch, int charset,
                           code_page_id codePage, KtFontInfo &fontInfo);
    /// false when the text holds a tab or a "\p" code with parameters.
    bool isR15String() const;
    /// The text holds a strike-through code.
    bool isR27String() const;

    KtDbDatabase *database = nullptr;
    /// Parsed only to be rewritten: fonts are not loaded, each "\p" is a run of its own.
    bool conversionMode = false;
    /// "%<" ... ">%" sequences are fields.
    bool fieldsEnabled = false;
    /// Text height of the base style; "\px" values are multiples of it.
    double baseHeight = 0.0;
    /// Where the character read last began.
    const wchar_t *lastCharPos = nullptr;

private:
    bool rawAtEnd(const wchar_t *p) const;
    wchar_t peekRaw() const;
    wchar_t readChar();
    double readNumber();
    void readTabStops(KtTextIndent &indent, double scale);
    void openWord(TextProps &top, const wchar_t *at);
    void appendSpecial(KtList<TextProps> &runs, TextProps &top, const wchar_t *upTo);
    bool fieldCloses(const wchar_t *from) const;
    bool parenFieldCloses(const wchar_t *from) const;
    /// Ends the word before a "%<" (opening) or ">%" mark, steps over the mark and enters or
    /// leaves the field.
    void markField(KtList<TextProps> &runs, TextProps &top, bool opening);
    /// A "%(" ... ")%" field (its close already found) as a run of its own.
    void parenFieldRun(KtList<TextProps> &runs, TextProps &top);
    void literalBackslash(KtList<TextProps> &runs, TextProps &top, const wchar_t *second,
                          bool substituteFonts);
    void nonBreakingSpace(KtList<TextProps> &runs, TextProps &top, const wchar_t *code);
    void mainLoop(wchar_t first, KtList<TextProps> &runs, std::stack<TextProps> &styles,
                  PvVector<KtTextIndent> &indents, bool substituteFonts, bool parenFields);
    void plainLoop(wchar_t first, KtList<TextProps> &runs, std::stack<TextProps> &styles,
                   bool parenFields);
    wchar_t formatCode(KtList<TextProps> &runs, std::stack<TextProps> &styles,
                       PvVector<KtTextIndent> &indents, bool substituteFonts);

    bool m_sawSeparator = false;
    bool m_inField = false;
    bool m_sawV = false;
    bool m_stop = false;
    /// What ended the last readInt (0 at the end of the text).
    wchar_t m_intEnd = 0;
};
