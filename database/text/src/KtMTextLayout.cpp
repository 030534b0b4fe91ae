// Multiline text: words, line breaking, tab stops, line spacing and placement of lines and
// spans as fragments.

#include "KtMTextLayout.h"

#include "KtDbMTextImp.h"
#include "KtDbTextDrawCommon.h"
#include "KtFont.h"
#include "KtGiContext.h"
#include "KtGiImpTextStyle.h"
#include "KtGiWorldDraw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <string>

namespace {

// Slack for treating a width, angle or advance as zero, and for letting a word end exactly on the
// limit in spite of rounding.
constexpr double kLayoutTol = 1e-10;
// Coarser slack for tabs: a stop no farther than this past the current position counts as already
// reached, and a tab interval this small counts as no interval.
constexpr double kLayoutTabTol = 1e-5;

bool layoutIsZero(double value)
{
    return std::fabs(value) <= kLayoutTol;
}

bool layoutIsTrueTypeItalic(const TextProps &run)
{
    return !ktdbTextIsShapeFont(run) && run.imp()->descriptor().isItalic();
}

// A negative wordLength means the text runs to its terminating zero. A null wordText gives 0, so
// callers may index wordText once the length is positive.
int layoutLength(const TextProps &run)
{
    if (run.wordText == nullptr)
        return 0;
    return run.wordLength < 0 ? static_cast<int>(std::wcslen(run.wordText)) : run.wordLength;
}

std::wstring layoutChars(const TextProps &run)
{
    const int n = layoutLength(run);
    return n > 0 ? std::wstring(run.wordText, static_cast<std::size_t>(n)) : std::wstring();
}

std::wstring layoutTrimRight(std::wstring text)
{
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

bool layoutBeginsWithBlank(const TextProps &run)
{
    return layoutLength(run) > 0 && run.wordText[0] == L' ';
}

bool layoutEndsWithBlank(const TextProps &run)
{
    const int n = layoutLength(run);
    return n > 0 && run.wordText[n - 1] == L' ';
}

// Looks at the first run alone. That is enough for words from getParagraphs, which puts a run
// without text into a word of its own.
bool layoutStartsWithTab(const KtMTextComplexWord &word)
{
    return !word.runs.isEmpty() && word.runs[0]->isTab;
}

bool layoutStartsWithLineBreak(const KtMTextComplexWord &word)
{
    return !word.runs.isEmpty() && word.runs[0]->isLineBreak;
}

/// Points run at its own copy of text.
void layoutSetOwnText(TextProps &run, const std::wstring &text)
{
    run.text = KtString(text.c_str());
    // wordText points into run.text, so the string has to be stored first, and a later change of
    // run.text needs this pointer set again.
    run.wordText = run.text.kwszPtr();
    run.wordLength = static_cast<int>(text.size());
}

/// How many characters of a run of n characters and the given advance fit 1.5 times into
/// limit. A run without advance (a font without its glyphs) counts as n characters, so the
/// guess never divides by zero; the answer is at least 1.
int layoutCharsPerLine(double limit, double advance, int n)
{
    if (n <= 0)
        return 1;
    // Written as a negated comparison so that NaN, as well as zero and negative advances, takes
    // this way out.
    if (!(advance > kLayoutTol))
        return n;
    // Example: limit 100 and 10 characters with advance 50 give 5 per character, so the guess is
    // 150 / 5 = 30.
    const double guess = 1.5 * limit / (advance / n);
    if (!(guess >= 1.0))
        return 1;
    // Converting a double beyond the int range is undefined in C++, so the guess is capped before
    // the cast.
    if (guess >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(guess);
}

KtDbDatabase *layoutDatabase(KtGiWorldDraw *draw)
{
    KtGiContext *context = draw ? draw->context() : nullptr;
    return context ? context->database() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Words

void KtMTextComplexWord::addWord(TextProps *run)
{
    runs.push_back(run);
}

// Adds a run, or melts it into the last one when both are plain text of one format: "foo" followed
// by "-bar" becomes the single run "foo-bar". Tabs, stacks, format changes and runs that begin
// with a blank stay separate. The words hold pointers, so a merge changes the run in the caller's
// list as well, and the added run is then left out of the word.
void KtMTextComplexWord::addWordProp(TextProps *run, KtDbDatabase *db)
{
    if (!runs.isEmpty()) {
        TextProps *last = runs.last();
        if (!run->formatChanged && run->isHasText() && !layoutBeginsWithBlank(*run)
            && last->isHasText() && !run->isTab && !last->isTab && !run->isStacked
            && !last->isStacked) {
            // layoutChars hands back copies, so the joined string is complete before the text of
            // last is replaced.
            layoutSetOwnText(*last, layoutChars(*last) + layoutChars(*run));
            isNew = true;
            // The joined text is measured anew as a whole; the widths of the two parts are not
            // added up.
            last->calculateSize(db, true);
            return;
        }
    }
    runs.push_back(run);
}

void KtMTextComplexWord::calcWidht(bool wantLeadingSpace, bool)
{
    calcWidht(wantLeadingSpace);
}

// Works out the word's measures from its runs, starting from zero. It has to run again whenever a
// run's width changes, as a tab's does during line breaking. An empty word ends with zeros; the
// two oblique values change only if a run with text is found.
void KtMTextComplexWord::calcWidht(bool wantLeadingSpace)
{
    width = 0.0;
    leftOverhang = 0.0;
    height = 0.0;
    leadingSpace = 0.0;
    altAdvance = 0.0;
    visibleWidth = 0.0;
    if (runs.isEmpty())
        return;
    const TextProps *first = runs[0];
    if (first->isStacked) {
        height = first->stacked.alignedHeight;
    } else {
        // The offset of the first ink from the origin. KtMTextLine::getFragments subtracts it, so
        // that ink rather than bearing meets the margin or the tab stop.
        if (wantLeadingSpace)
            leadingSpace = first->boxMin.x + (ktdbTextIsShapeFont(*first) ? 0.0 : first->slantLeft);
        // Kept as a positive amount: a box that starts at -2 gives an overhang of 2, and one that
        // starts at 3 gives 0.
        leftOverhang = -std::min(0.0, first->boxMin.x);
        height = first->textSize();
    }
    valign = first->alignment;

    // t gathers the blank at the end of the word, m the bearing before its first text;
    // visibleWidth is what remains of width without both.
    double t = 0.0;
    double m = 0.0;
    bool inked = false;
    for (const TextProps *run : runs) {
        if (!inked && run->isHasText()) {
            inked = true;
            m = run->boxMin.x;
            rightOblique = run->slantRight;
            leftOblique = run->slantLeft;
        }
        altAdvance += run->untrackedWidth;
        width += run->width;
        if (run->isTab)
            continue;
        // Equal trailingSpaceWidth and inkWidth mean that the run is all blank, so its width is
        // added to t. Other runs start t afresh. Example: width 10, ink width 9 and trailing space
        // 2 give t = 10 - 7 = 3; a blank run of width 2 after it makes 5.
        if (run->isStacked || run->trailingSpaceWidth != run->inkWidth)
            t = run->width - (run->inkWidth - run->trailingSpaceWidth);
        else
            t += run->width;
    }
    visibleWidth = width - t - m;
}

// Sums the runs up to the first ch. Without a ch in the word the result is the full width; a word
// that starts with a break or a stack gives 0.
double KtMTextComplexWord::getWidthToDelimiter(wchar_t ch) const
{
    if (runs.isEmpty() || runs[0]->isLineBreak || runs[0]->isStacked)
        return 0.0;
    double total = 0.0;
    for (const TextProps *run : runs) {
        const std::wstring text = layoutChars(*run);
        const std::size_t at = text.find(ch);
        if (at == 0)
            break;
        if (at != std::wstring::npos) {
            // The part before the delimiter is measured on a copy, so the run itself keeps its
            // text and width. A blank used as delimiter is counted in the width, other delimiters
            // are not.
            TextProps part(*run);
            layoutSetOwnText(part, text.substr(0, ch == L' ' ? at + 1 : at));
            part.calculateSize(nullptr, true);
            total += part.width;
            break;
        }
        total += run->width;
    }
    return total;
}

// Finds where text must start so that it sits at a tab stop: centred on it (1), ending at it by w
// (2) or by the word's own width (5), or with its point or comma on it. With stop 100 and w 30,
// type 1 gives 85 and type 2 gives 70.
double KtMTextComplexWord::getTabPosition(double x, double stop, double w, int type) const
{
    double at = 0.0;
    switch (type) {
    case 1:
        at = stop - w / 2.0;
        break;
    case 2:
        at = stop - w;
        break;
    case 5:
        at = stop - width;
        break;
    case 3:
        at = stop - getWidthToDelimiter(L'.');
        break;
    default:
        at = stop - getWidthToDelimiter(L',');
        break;
    }
    // Text cannot start before the current position: with x at 90, both 85 and 70 become 90.
    return at <= x + kLayoutTol ? x : at;
}

int KtMTextComplexWord::getAmountSymbols(int &, bool) const
{
    if (runs.isEmpty() || runs[0]->isLineBreak)
        return 0;
    // The two parts of a stack lie above each other, so the longer one counts: lengths 1 and 3
    // give 3.
    if (runs[0]->isStacked)
        return std::max(runs[0]->stacked.upperLength, runs[0]->stacked.lowerLength);
    int count = 0;
    for (const TextProps *run : runs)
        count += layoutLength(*run);
    return count;
}

// ---------------------------------------------------------------------------------------------
// Lines

void KtMTextLine::clear()
{
    // Resets what addWord gathers. Values that belong to the placing of lines, such as lineSpace
    // and carryBelow, are not reset here.
    spans = PvVector<KtMTextComplexWord>();
    width = 0.0;
    minY = 0.0;
    maxAscent = 0.0;
    tallestSize = 0.0;
    maxTextSize = 0.0;
    maxStackHeight = 0.0;
    lastTextSize = 0.0;
    startX = 0.0;
    trailingBlank = 0.0;
}

// Appends a word and splits it into spans where the format changes. Runs before the first change
// join the line's last span, the others go into new ones. For runs a, b, c with a change at b, a
// joins the existing span while b and c form the next. Later code takes the style of a span from
// its first run, so a span must not mix formats.
void KtMTextLine::addWord(const KtMTextComplexWord &word)
{
    const bool hadSpans = !spans.isEmpty();
    KtMTextComplexWord span;
    bool merge = true;
    for (TextProps *run : word.runs) {
        if (run->formatChanged) {
            if (!span.isEmpty()) {
                spans.push_back(span);
                span = KtMTextComplexWord();
            }
            merge = false;
        }
        const bool intoLast = hadSpans && merge && !run->formatChanged;
        KtMTextComplexWord &target = intoLast ? spans.last() : span;

        const bool shape = ktdbTextIsShapeFont(*run);
        // Adds the ink of an italic run that reaches past its end point. This changes the run
        // itself, so a run should pass through here once; a second pass would widen it again.
        if (layoutIsTrueTypeItalic(*run))
            run->slantRight += std::max(0.0, run->boxMax.x - run->endX);
        target.rightOblique = run->slantRight;
        target.leftOblique = run->slantLeft;
        if (shape && layoutIsZero(run->obliquingAngle()))
            target.rightOblique = 0.0;
        else if (target.rightOblique < 0.0)
            target.rightOblique = 0.0;

        // Runs with neither text nor a layout role are dropped and add nothing to the line's
        // statistics.
        if (!run->isHasText() && !run->isLineBreak && !run->isParagraphEnd && !run->isTab)
            continue;
        // When text continues a span, the gap between the previous run's end point and its advance
        // is taken back out of the line width. Example: width 12, slantRight 1, endX 9 and no left
        // slant remove 2.
        if (intoLast && !target.runs.isEmpty()) {
            const TextProps *p = target.runs.last();
            const double left = ktdbTextIsShapeFont(*p) ? 0.0 : std::min(0.0, p->slantLeft);
            width -= std::max(0.0, p->width - p->slantRight - p->endX + left);
        }
        target.runs.push_back(run);
        addToLineStat(run);
    }
    if (!span.isEmpty())
        spans.push_back(span);
}

// Folds one run into the line's totals. Runs must come in reading order, because lastTextSize and
// trailingBlank describe the end of the line so far.
void KtMTextLine::addToLineStat(TextProps *run)
{
    const double size = run->textSize();
    maxTextSize = std::max(maxTextSize, size);
    if (run->isStacked) {
        const bool upper = run->stacked.upperText != nullptr
                           && !layoutTrimRight(std::wstring(run->stacked.upperText,
                                                            std::max(0, run->stacked.upperLength)))
                                       .empty();
        const bool lower = run->stacked.lowerText != nullptr
                           && !layoutTrimRight(std::wstring(run->stacked.lowerText,
                                                            std::max(0, run->stacked.lowerLength)))
                                       .empty();
        // A stack with one blank part counts with its text size or line height. With both parts
        // filled it counts with its total height, which is also stored in the run.
        if (!upper || !lower) {
            maxStackHeight = std::max({maxStackHeight, size, run->lineHeight});
        } else {
            maxStackHeight = std::max(maxStackHeight, run->stacked.totalHeight);
            run->height = run->stacked.totalHeight;
        }
    }
    if (run->isHasText() || run->isTab) {
        lastTextSize = size;
        if (run->isStacked) {
            trailingBlank = run->width - run->boxMax.x;
            const double angle = run->obliquingAngle();
            if (!layoutIsZero(angle))
                trailingBlank -= std::fabs(std::tan(angle) * size);
        } else {
            minY = std::min(minY, run->boxMin.y);
            // The same rule as in calcWidht: a run with ink starts the trailing blank afresh, an
            // all-blank run lengthens it.
            if (run->trailingSpaceWidth != run->inkWidth)
                trailingBlank = run->trailingSpaceWidth
                                + (std::max(run->boxMax.x, run->endX) - run->boxMax.x);
            else
                trailingBlank += run->width;
            // The width of a tab at the end of a line is kept: with a trailing blank of 0,
            // adjustWidth has nothing to cut off.
            if (run->isTab)
                trailingBlank = 0.0;
        }
    }
    // Must come before maxAscent is raised, as it compares with the runs so far. tallestSize thus
    // belongs to the last run whose ink rose above everything counted before it.
    if (run->boxMax.y > maxAscent)
        tallestSize = size;
    maxAscent = std::max({maxAscent, run->boxMax.y, size});
    // The right slant is left out here; adjustWidth puts it back once for each span that ends in
    // ink.
    width += (run->width - run->slantRight)
             + (ktdbTextIsShapeFont(*run) ? 0.0 : std::min(0.0, run->slantLeft));
}

// Gives the space this line leaves below it for line spacing factor f. prevMaxTextSize holds the
// line's own largest text size once calcLineParam has run, so lines must be worked out from top to
// bottom. Plain text of size 10 with f = 1 gives 10 / 3, about 3.33.
double LineStats::caclulateLineSpace(double f) const
{
    const double a = maxAscent;
    const double b = tallestSize;
    const double c = maxStackHeight;
    const double d = prevMaxTextSize;
    const double m = std::max(a, d);
    // A stack taller than the text uses up space that would otherwise be added. Example with f 1,
    // a 10, b 12, c 12, d 10: t1 = 4 - 2 = 2 and t2 = 13.33 - 12 = 1.33, so the result is 2. If
    // either is not positive, just (f - 1) * c remains.
    if (c > m) {
        const double t1 = f * (b / 3.0 - (c - a));
        const double t2 = f * (4.0 * d / 3.0 - c);
        double result = (f - 1.0) * c;
        if (t1 > 0.0 && t2 > 0.0)
            result += std::max(t1, t2);
        return result;
    }
    if (a > d) {
        const double s = f * b / 3.0;
        if (c < d)
            return std::max((f - 1.0) * a + s, (f - 1.0) * d + f * d / 3.0 - (a - d));
        return (f - 1.0) * a + s;
    }
    return (f - 1.0) * d + f * d / 3.0;
}

// The height against which spans are aligned vertically. KtMTextLine::getFragments computes the
// same value as ref, so the two have to agree.
double LineStats::getHeightForAligned(int style) const
{
    if (style == 1)
        return std::max({prevMaxTextSize, maxStackHeight, maxAscent});
    return maxTextSize;
}

// Turns the summed advances into the width of the visible line: without trailing blank and leading
// bearing, but with the slant of spans that end in ink. Example: 50 - 4 - 1 + 2 = 47. It changes
// width in place, so it must run once per line.
void KtMTextLine::adjustWidth()
{
    double d = 0.0;
    if (!spans.isEmpty() && !spans[0].runs.isEmpty()) {
        const TextProps *first = spans[0].runs[0];
        // A shape font's bearing counts with its sign, so a negative one widens the line. For
        // other fonts it counts only when positive and when there is no left slant.
        if (ktdbTextIsShapeFont(*first))
            d = first->boxMin.x;
        else if (layoutIsZero(first->slantLeft))
            d = std::max(0.0, first->boxMin.x);
    }
    double oblique = 0.0;
    for (const KtMTextComplexWord &span : spans) {
        if (span.runs.isEmpty())
            continue;
        const TextProps *last = span.runs[span.runs.length() - 1];
        if (last->isHasText() && !layoutEndsWithBlank(*last))
            oblique += span.rightOblique;
    }
    width = width - trailingBlank - d + oblique;
}

void KtMTextLine::calcLineParam(bool isFirstLine, const KtMTextRendererData &data,
                                const KtMTextLine *previous, bool adjust)
{
    if (adjust)
        adjustWidth();
    const double h = data.m_textHeight;
    const double f = data.m_lineSpacingFactor;
    spacingStyle = data.m_lineSpacingStyle;
    const bool first = isFirstLine || previous == nullptr;
    // Style 1 takes the distance from what the two lines contain, other styles take a fixed one
    // from the nominal text height. For plain text of height 10 and factor 1 both agree: 10 + 3.33
    // + 3.33 = 16.67, and 10 * 5 / 3 = 16.67.
    if (spacingStyle == 1) {
        prevMaxTextSize = maxTextSize;
        if (first)
            lineSpace = std::max(maxAscent, maxStackHeight);
        else
            lineSpace = std::max(maxStackHeight, maxAscent) + previous->caclulateLineSpace(f)
                        + f * h / 3.0;
    } else {
        lineSpace = first ? h : h * f * (5.0 / 3.0);
    }
}

void KtMTextLine::calcLineParam(bool isFirstLine, const KtMTextRendererData &data,
                                const KtMTextLine *previous, const KtTextIndent &indent,
                                bool adjust)
{
    if (spans.isEmpty())
        return;
    const double h = data.m_textHeight;
    // Without spacing of its own the paragraph uses the text's general style and factor.
    // carryBelow is still set, because a following line with exact spacing builds on it.
    if (!indent.hasLineSpacing || indent.lineSpacingKind == KtTextIndent::kSpacingNone) {
        calcLineParam(isFirstLine, data, previous, adjust);
        carryBelow = 2.0 * h / 3.0;
        return;
    }
    if (adjust)
        adjustWidth();
    const bool first = isFirstLine || previous == nullptr;
    const double v = indent.lineSpacing;
    switch (indent.lineSpacingKind) {
    // The normal distance at factor 1 is scaled as a whole. With all sizes 10 and v = 1.5: (10 +
    // 3.33 + 3.33) * 1.5 = 25. The first line has no distance to scale and takes its tallest
    // content.
    case KtTextIndent::kSpacingMultiple:
        if (first)
            lineSpace = std::max({maxAscent, maxTextSize, maxStackHeight});
        else
            lineSpace = (std::max(maxStackHeight, maxAscent) + previous->caclulateLineSpace(1.0)
                         + h / 3.0)
                        * v;
        carryBelow = h / 3.0 + v * h;
        break;
    // s is the least size a line counts with. a is the part owed to the line above, b the part by
    // which this line falls short of s. With h 10, v 1.5 and text of size 10: a = 8.33, b = 6.67,
    // total 25. With text of size 20 on both lines s no longer matters: 20 + 13.33 + 0 = 33.33.
    case KtTextIndent::kSpacingAtLeast: {
        const double s = v * h;
        if (first) {
            if (s <= maxTextSize)
                lineSpace = maxTextSize;
            else if (maxTextSize > h)
                lineSpace = maxTextSize + 4.0 * (s - maxTextSize) / 3.0;
            else
                lineSpace = h + (v - 1.0) * 4.0 * h / 3.0;
        } else {
            const double p = previous->maxTextSize;
            const double m = maxTextSize;
            double a = 0.0;
            if (s <= p)
                a = 2.0 * p / 3.0;
            else if (p <= h)
                a = (v + 1.0) * h / 3.0;
            else
                a = 5.0 * h / 3.0 * v - p - 4.0 * (s - p) / 3.0;
            double b = 0.0;
            if (m >= s)
                b = 0.0;
            else if (m <= h)
                b = (v - 1.0) * 4.0 * h / 3.0;
            else
                b = 4.0 * (s - m) / 3.0;
            lineSpace = std::max(maxStackHeight, m) + a + b;
        }
        carryBelow = (v + 1.0) * h / 3.0;
        break;
    }
    // The heights of the contents play no part here, so tall text may overlap the line above.
    // Example: h 10 and v 1 after a like line give 10 + 6.67 = 16.67.
    default: // exactly
        lineSpace = v * h + (first ? 0.0 : previous->carryBelow);
        carryBelow = 2.0 * v * h / 3.0;
        break;
    }
    // Makes getFragments align spans against the tallest content, whatever the general style is.
    // The next line reads prevMaxTextSize through caclulateLineSpace.
    spacingStyle = 1;
    prevMaxTextSize = maxTextSize;
}

int KtMTextLine::getAmountSymbols(int &count) const
{
    int total = 0;
    for (const KtMTextComplexWord &span : spans)
        total += span.getAmountSymbols(count, false);
    return total;
}

// ---------------------------------------------------------------------------------------------
// Paragraphs: breaking

void KtMTextParagraph::calcLineWidth(KtMTextComplexWord &tabWord,
                                     PvVector<KtMTextComplexWord> &words, std::size_t at,
                                     const KtMTextRendererData &data, double &g)
{
    // Measures in g the text that the tab at index at has to position: the tab word and the words
    // after it, up to the next tab or break or the first word that would pass the right limit.
    tabWord.calcWidht(true);
    g = tabWord.width;
    const double w = data.m_width;
    const double h = data.m_textHeight;
    for (int j = static_cast<int>(at) + 1; j < words.length(); ++j) {
        KtMTextComplexWord &word = words[j];
        if (layoutStartsWithTab(word) || layoutStartsWithLineBreak(word))
            break;
        word.calcWidht(true);
        // The width test is skipped for a reference width of zero or less, or one no more than a
        // tenth of the text height. This is the condition under which breakToLines does not move
        // tabs.
        if (h < 10.0 * w && w > 0.0 && g + word.visibleWidth > w - indent.rightIndent)
            break;
        g += word.width;
    }
}

// Gives a leading tab its width from the next stop and its alignment, leaving other words alone. A
// result of true means that the tab does not fit here and has already been sized for the start of
// the next line; the caller must then close the line.
bool KtMTextParagraph::setTableCharWidth(bool allowMove, double x, double lineStart, double limit,
                                         KtMTextComplexWord &w, PvVector<KtMTextComplexWord> &words,
                                         std::size_t at, const KtMTextRendererData &data)
{
    if (!layoutStartsWithTab(w))
        return false;
    TextProps *tab = w.runs[0];
    // All widths are set alike, so the measuring code treats the tab as one blank piece and its
    // underline spans the whole gap.
    auto setWidth = [tab](double value) {
        tab->width = value;
        tab->inkWidth = value;
        tab->trailingSpaceWidth = value;
        tab->underlineTo = value;
        tab->overlineTo = value;
    };
    // Sizes the tab again as the first item of a continued line. The position equals the line
    // start in that call, which rules out the branches that lead back here, so the recursion ends
    // after one step.
    auto again = [&]() {
        const double start = std::max(0.0, indent.leftIndent);
        (void)setTableCharWidth(false, start, start, limit, w, words, at, data);
        return true;
    };

    const double p = std::max(x, lineStart);
    const double i = indent.tabInterval;
    double stop = 0.0;
    if (i <= kLayoutTabTol) {
        stop = p + kLayoutTabTol;
    } else {
        // Next multiple of the interval strictly after p: with interval 10, 23 leads to 30 and 30
        // leads to 40. A p just below 30 also goes on to 40, since the stop would otherwise be too
        // close to see.
        stop = std::floor(p / i + 1.0) * i;
        if (std::fabs(stop - p) <= kLayoutTabTol)
            stop += i;
    }
    int alignment = 1;
    const int count = indent.tabs.length();
    if (count > 0) {
        const double q = p + kLayoutTabTol;
        // Takes the first explicit stop beyond the position, which needs indent.tabs in ascending
        // order. If none lies beyond, the last one is picked here and turned down by the range
        // test below.
        int index = count - 1;
        for (int k = 0; k < count; ++k) {
            if (indent.tabs[k].position > q) {
                index = k;
                break;
            }
        }
        const double position = indent.tabs[index].position;
        // An explicit stop at or past the limit is ignored and the interval stop stays, with
        // alignment 1. A stop without an entry in tabKinds gets 1 as well.
        if (q < position && position < limit) {
            stop = position;
            alignment = index < indent.tabKinds.length() ? indent.tabKinds[index] : 1;
        }
    }
    // The old width must go before the word is measured below, or it would count as part of the
    // text being placed.
    setWidth(0.0);
    const bool atStart = std::fabs(x - lineStart) <= kLayoutTol;
    // At the start of a line a move to the next line would gain nothing, so the tab keeps zero
    // width.
    if (atStart && stop > limit)
        return false;

    switch (alignment) {
    case KtTextIndent::kTabCenter:
    case KtTextIndent::kTabDecimal: {
        w.calcWidht(true);
        if (!atStart && x + w.visibleWidth > limit)
            return again();
        double g = 0.0;
        calcLineWidth(w, words, at, data, g);
        const double before = stop - x;
        const double after = limit - stop;
        const double half = g / 2.0;
        bool keepZero = false;
        // Text of width g is centred on the stop if there is room on both sides. With x 0, stop
        // 50, limit 100 and g 20 the tab is 40 wide and the text covers 40 to 60. With stop 95 the
        // right side is too short, so the text is pushed left to end at the limit: 95 + 5 - 20 =
        // 80.
        if (after > before) {
            if (before <= half)
                keepZero = true;
            else
                stop -= half;
        } else if (after > half) {
            stop -= half;
        } else if (before + after <= g) {
            keepZero = true;
        } else {
            stop += after - g;
        }
        if (!keepZero)
            setWidth(stop - x);
        return false;
    }
    case KtTextIndent::kTabRight: {
        w.calcWidht(true);
        if (!atStart && x + w.visibleWidth > limit)
            return again();
        double g = 0.0;
        calcLineWidth(w, words, at, data, g);
        // The text ends at the stop: x 0, g 20 and stop 50 give a tab of 30. Text too long for
        // that starts right at x, with a tab of zero width.
        if (x + g <= stop)
            setWidth(stop - g - x);
        return false;
    }
    default:
        setWidth(stop - x);
        if (atStart || !allowMove)
            return false;
        w.calcWidht(true);
        if (x + w.visibleWidth > limit)
            return again();
        return false;
    }
}

// Cuts a word that is wider than a line into pieces by character. Each full piece becomes a line
// in lines; what is left is returned for the caller to go on with, and is empty if nothing
// remains. The pieces are new runs in runs, and words point at them, so that list must outlive the
// lines and keep its elements in place.
KtMTextComplexWord breakComplexWordToLines(KtMTextComplexWord word, PvVector<KtMTextLine> &lines,
                                           double limit, KtList<TextProps> &runs, KtDbDatabase *db)
{
    double avail = limit;
    KtMTextLine line;
    KtMTextComplexWord w;
    bool restEmpty = true;
    for (TextProps *run : word.runs) {
        std::wstring s = layoutChars(*run);
        const int n = static_cast<int>(s.size());
        if (n <= 0 || run->isStacked)
            continue;
        int k = layoutCharsPerLine(limit, run->width, n);
        TextProps piece(*run);
        auto measure = [&](int c) {
            layoutSetOwnText(piece, s.substr(0, static_cast<std::size_t>(c)));
            piece.calculateSize(db, true);
        };
        while (!s.empty()) {
            const int m = static_cast<int>(s.size());
            int c = std::min(k, m);
            measure(c);
            // Start length for the next piece: the present one if it filled the line, otherwise
            // all that was left.
            const int next = piece.width >= avail ? c : m;
            // The rest fits in the space available, so it becomes no line of its own here but is
            // kept for the return value.
            if (m <= k && piece.width < avail)
                break;
            // Shortens the piece until its ink fits. It stops at one character even if that is too
            // wide, so each pass uses up text and the loop ends. Example: 45 characters of width
            // 10 at limit 100 start at 15, shrink to 10, and give four lines and a rest of 5.
            while (c > 1 && piece.inkWidth > avail) {
                --c;
                measure(c);
            }
            runs.push_back(piece);
            w.addWord(&runs.back());
            w.calcWidht(false);
            line.addWord(w);
            lines.push_back(line);
            line.clear();
            w = KtMTextComplexWord();
            s.erase(0, static_cast<std::size_t>(c));
            k = std::max(1, next);
            avail = limit;
        }
        restEmpty = s.empty();
        if (!restEmpty) {
            measure(static_cast<int>(s.size()));
            runs.push_back(piece);
            w.addWord(&runs.back());
            w.calcWidht(false);
            // The next run of the word continues on the same line, behind this rest.
            avail = limit - piece.width;
        }
    }
    return restEmpty ? KtMTextComplexWord() : w;
}

// Fills lines with words from left to right. x is the position after the last word and
// data.m_lineWidth collects the widest line. The cases in the loop are tried in order: fits,
// forced break, too wide for an empty line, blanks alone, ordinary wrap. Tabs in words get their
// widths here.
void KtMTextParagraph::breakToLines(PvVector<KtMTextComplexWord> &words, KtMTextRendererData &data,
                                    KtList<TextProps> &runs, KtDbDatabase *db)
{
    const double referenceWidth = data.m_width;
    const double h = data.m_textHeight;
    const double limit = referenceWidth - indent.rightIndent;
    const double restStart = std::max(0.0, indent.leftIndent);
    // The first line indent is relative to the left indent, and the sum is held at 0: left 20 and
    // first line -30 start at 0, not at -10.
    double x = std::max(0.0, indent.firstLineIndent + indent.leftIndent);
    KtMTextLine line;
    line.startX = x;
    const bool table = data.m_tableOwner != 0;
    // Where text is too large for the width even character by character, an overlong word is left
    // whole on its own line instead of being cut.
    bool narrow = h > limit;
    if (table) {
        for (KtMTextComplexWord &word : words) {
            word.calcWidht(true);
            for (const TextProps *run : word.runs) {
                const int n = layoutLength(*run);
                if (n <= 0)
                    continue;
                // A run without advance cannot make the text narrow: it counts as at least one
                // character per line.
                if (run->width > kLayoutTol && std::floor(1.5 * limit / (run->width / n)) < 1.0)
                    narrow = true;
                if (run->height > limit)
                    narrow = true;
            }
        }
    }
    // A reference width of zero or less means no wrapping, as does one that is no more than a
    // tenth of the text height. Lines then end at forced breaks alone.
    const bool noWrap = referenceWidth * 10.0 <= h || referenceWidth <= 0.0;
    const bool allowMove = h < 10.0 * referenceWidth;

    // The widest line is noted without the word's blank parts: x is taken back by the difference
    // between width and visibleWidth.
    auto advance = [&](const KtMTextComplexWord &word) {
        x += !layoutIsZero(word.altAdvance) ? word.altAdvance : word.width;
        data.m_lineWidth = std::max(data.m_lineWidth, x - (word.width - word.visibleWidth));
    };
    // Stores the line and starts a continued one, which begins at the left indent without the
    // first line indent.
    auto close = [&]() {
        lines.push_back(line);
        line.clear();
        x = restStart;
        line.startX = x;
    };

    for (int i = 0; i < words.length(); ++i) {
        KtMTextComplexWord &w = words[i];
        // A tab's width depends on x, so it must be set before the word is measured and tested.
        if (layoutStartsWithTab(w)) {
            const double lineStart =
                    std::max(0.0, lines.isEmpty() ? indent.leftIndent + indent.firstLineIndent
                                                  : indent.leftIndent);
            if (setTableCharWidth(allowMove, x, lineStart, limit, w, words,
                                  static_cast<std::size_t>(i), data)
                && allowMove)
                x = limit + 1.0;
        }
        w.calcWidht(true);
        const bool breaks = layoutStartsWithLineBreak(w);
        // Tests the visible width, so blanks at the end of a word may hang over the right limit
        // without causing a wrap.
        const bool fits = noWrap || x + w.visibleWidth <= limit + kLayoutTol;
        if (fits && !breaks) {
            line.addWord(w);
            advance(w);
            continue;
        }
        // A forced break belongs to the line it ends, so it is added before the line is closed.
        if (breaks) {
            line.addWord(w);
            close();
            continue;
        }
        // The line is still empty, so wrapping would not help: the word gets a line to itself, or
        // in a table is cut into pieces and its rest starts the current line.
        if (!layoutIsZero(w.width) && line.spans.isEmpty()) {
            if (narrow || !table) {
                line.addWord(w);
                close();
            } else {
                const KtMTextComplexWord rest = breakComplexWordToLines(w, lines, limit, runs, db);
                line.clear();
                line.startX = 0.0;
                if (!rest.isEmpty())
                    line.addWord(rest);
                x = rest.width;
            }
            continue;
        }
        // Blanks that no longer fit stay at the end of the line instead of opening the next one.
        // They do not count toward data.m_lineWidth.
        if (layoutIsZero(w.visibleWidth) && !layoutStartsWithTab(w)) {
            line.addWord(w);
            x += w.width;
            continue;
        }
        if (line.spans.length() == 1 && line.spans[0].runs.length() == 1
            && line.spans[0].runs[0]->isHasText() && layoutBeginsWithBlank(*line.spans[0].runs[0])
            && !lines.isEmpty()) {
            line.clear();
            line.lineSpace = 0.0;
            line.addWord(w);
            lines.push_back(line);
            line.clear();
            x = 0.0;
            line.startX = 0.0;
            continue;
        }
        close();
        line.addWord(w);
        advance(w);
    }
    if (!line.spans.isEmpty())
        lines.push_back(line);
}

// ---------------------------------------------------------------------------------------------
// Words and paragraphs from runs

void getParagraphs(KtGiWorldDraw *draw, KtDbDatabase *db, KtMTextRendererData &data,
                   KtList<TextProps> &runs, PvVector<KtTextIndent> &indents,
                   PvVector<KtMTextParagraph> &paragraphs)
{
    // Collects runs into words, splitting where a line may be broken, and hands the words of a
    // paragraph to breakToLines at its end. asian tells whether the last ordinary text run was an
    // Asian word, beside which a break is allowed even without a blank.
    PvVector<KtMTextComplexWord> words;
    KtMTextComplexWord w;
    bool asian = false;
    int indentAt = 0;
    KtMTextParagraph paragraph;
    if (!indents.isEmpty())
        paragraph.indent = indents[0];

    auto closeWord = [&](bool clearAsian) {
        if (!w.isEmpty())
            words.push_back(w);
        w = KtMTextComplexWord();
        if (clearAsian)
            asian = false;
    };
    auto single = [&](TextProps *run) {
        KtMTextComplexWord one;
        one.addWord(run);
        words.push_back(one);
    };

    // Character breaking appends runs to the list: only the parsed runs are grouped.
    const std::size_t parsed = runs.size();
    // breakToLines may append to runs while this loop is under way, so the iterator and the run
    // pointers in the words rely on a list whose elements stay in place.
    auto it = runs.begin();
    for (std::size_t at = 0; at < parsed; ++at, ++it) {
        // On an abort the paragraphs finished so far remain in the output and the current one is
        // left out, so the caller may hold incomplete text.
        if (draw && draw->regenAbort())
            return;
        TextProps &r = *it;
        auto nextIt = std::next(it);
        TextProps *next = at + 1 < parsed ? &*nextIt : nullptr;
        const TextProps *previous = at > 0 ? &*std::prev(it) : nullptr;
        // Tabs, breaks and other runs without text end the current word and stand alone, on which
        // layoutStartsWithTab and layoutStartsWithLineBreak rely.
        if (!r.isHasText()) {
            closeWord(false);
            if (!r.isParagraphEnd) {
                single(&r);
                continue;
            }
            // An empty paragraph keeps its end run as its sole word, so that it still takes up a
            // line. Otherwise the end run is not stored.
            if (words.isEmpty())
                single(&r);
            paragraph.breakToLines(words, data, runs, db);
            paragraphs.push_back(paragraph);
            words = PvVector<KtMTextComplexWord>();
            paragraph = KtMTextParagraph();
            ++indentAt;
            // Paragraphs take their indents in order; when there are more paragraphs than indents,
            // the last indent serves for the rest.
            if (indentAt < indents.length())
                paragraph.indent = indents[indentAt];
            else if (!indents.isEmpty())
                paragraph.indent = indents.last();
            continue;
        }
        r.calculateSize(draw, db, true);
        if (r.isStacked) {
            // A stack stays with the text right before it, so "a" and a fraction after it are not
            // parted at a line end. After Asian text it starts a new word.
            if (!w.isEmpty() && asian)
                closeWord(true);
            w.addWordProp(&r, db);
            continue;
        }
        // Punctuation clings to the word before it, unless that word ends in a blank or it is left
        // punctuation after Asian text.
        if (r.leadPunctuation != KtTextIterator::kNone) {
            if (!w.isEmpty()) {
                const TextProps *last = w.runs.last();
                if ((asian && r.leadPunctuation == KtTextIterator::kLeft)
                    || (!last->isStacked && last->isHasText() && layoutEndsWithBlank(*last)))
                    closeWord(true);
            }
            w.addWordProp(&r, db);
            continue;
        }
        if (layoutBeginsWithBlank(r)) {
            w.addWordProp(&r, db);
            // Blanks belong to the word before them, and a row of them ends the word at its last
            // one: "foo", " ", " ", "bar" give the words "foo  " and "bar". Blanks at a line end
            // thus drop out of the visible width.
            if (!(next && !next->isStacked && next->isHasText() && layoutBeginsWithBlank(*next)))
                closeWord(true);
            continue;
        }
        // A break is allowed beside an Asian word, except after left punctuation or a quotation
        // mark, or where a non-breaking space joins the two runs.
        if (!w.isEmpty() && (asian || r.isAsianWord)
            && w.runs.last()->trailPunctuation != KtTextIterator::kLeft
            && w.runs.last()->trailPunctuation != KtTextIterator::kQuotation
            && !(previous && previous->joinedByNbsp))
            closeWord(true);
        w.addWordProp(&r, db);
        asian = r.isAsianWord;
        // The word stays open for the punctuation that comes next, so that a line cannot start
        // with it.
        if (next && next->leadPunctuation != KtTextIterator::kNone)
            continue;
        if ((!r.joinedByNbsp && layoutEndsWithBlank(r)) || r.isAsianWord
            || (next && next->isAsianWord) || r.isLineBreak)
            closeWord(true);
    }
    // The text may end without a paragraph end run; its last words would be lost without this.
    closeWord(true);
    if (!words.isEmpty()) {
        paragraph.breakToLines(words, data, runs, db);
        paragraphs.push_back(paragraph);
    }
}

// ---------------------------------------------------------------------------------------------
// Placement and fragments

void KtMTextComplexWord::getFragments(KtGePoint3d &point, PvVector<KtMTextFragmentData> &fragments,
                                      bool startsParagraph, bool trimRight, KtGiWorldDraw *draw)
{
    // Turns the span into fragments placed at point: one for a break, up to two for a stack, one
    // for text. Text fragments take the style of the first run, which holds because addWord starts
    // a new span at each format change.
    if (runs.isEmpty())
        return;
    TextProps *first = runs[0];
    // Must be set first, because the fragments below are built from the run.
    first->position = point;
    if (first->isLineBreak) {
        KtMTextFragmentData fragment(*first);
        fragment.isParagraphEnd = startsParagraph;
        fragments.push_back(fragment);
        return;
    }
    if (first->isStacked) {
        KtMTextFragmentData upper;
        KtMTextFragmentData lower;
        first->getStackedFragments(upper, lower);
        // An upper part without text is still needed when it carries an underline. The paragraph
        // flag goes to whichever part is emitted first, not to both.
        const bool withUpper = !upper.text.isEmpty() || upper.hasUnderline;
        if (withUpper) {
            upper.isParagraphEnd = startsParagraph;
            fragments.push_back(upper);
        }
        if (!lower.text.isEmpty()) {
            lower.isParagraphEnd = withUpper ? false : startsParagraph;
            fragments.push_back(lower);
        }
        return;
    }
    std::wstring joined;
    for (const TextProps *run : runs)
        joined += layoutChars(*run);
    // For decorated text the first run takes over the characters of the whole span and is measured
    // again, so that its lines reach across all runs. On the last span of a line the trailing
    // blanks are left out of that measure.
    if (first->isUnderlined() || first->isOverlined() || first->isStrikethrough()) {
        const std::wstring own = trimRight ? layoutTrimRight(joined) : joined;
        first->text = KtString(own.c_str());
        if (own.empty() && !first->isTab) {
            if (isLast) {
                first->underlineTo = visibleWidth;
                first->overlineTo = visibleWidth;
            }
        } else {
            first->wordText = first->text.kwszPtr();
            first->wordLength = static_cast<int>(own.size());
            first->calculateSize(draw, layoutDatabase(draw), true);
        }
    }
    KtMTextFragmentData fragment(*first);
    // The fragment gets the complete text, blanks included, even if the run above was measured
    // with trimmed text.
    fragment.text = KtString(joined.c_str());
    fragment.isParagraphEnd = startsParagraph;
    fragment.makeOverline(*first);
    fragment.makeUnderline(*first);
    fragments.push_back(fragment);
}

void KtMTextLine::getFragments(KtGePoint3d &point, bool centre, bool right, bool firstOfParagraph,
                               PvVector<KtMTextFragmentData> &fragments, int, double,
                               KtGiWorldDraw *draw)
{
    // Places the spans of one line. point.y goes down by lineSpace and stays there for the next
    // line, so calcLineParam must have run before; point.x is left as it was.
    double d = 0.0;
    if (!spans.isEmpty() && !spans[0].runs.isEmpty()) {
        const TextProps *first = spans[0].runs[0];
        if (ktdbTextIsShapeFont(*first) && first->boxMin.x < 0.0)
            d = first->boxMin.x;
    }
    double x = 0.0;
    if (centre)
        x = point.x - (width - d) / 2.0;
    else if (right)
        x = point.x - width;
    else
        x = point.x + d + startX;
    point.y -= lineSpace;
    const double baseline = point.y;
    // Spans shorter than the line are shifted up within it: with ref 20 and a span height of 10,
    // valign 2 adds 10 and valign 1 adds 5.
    const double ref = spacingStyle == 1 ? std::max({prevMaxTextSize, maxStackHeight, maxAscent})
                                         : maxTextSize;
    bool afterTab = false;
    for (int i = 0; i < spans.length(); ++i) {
        KtMTextComplexWord &span = spans[i];
        // The leading bearing is dropped at the start of the line and after a tab, where ink has
        // to meet an exact position. Elsewhere it is part of the spacing between spans.
        const bool leading = i == 0 || afterTab;
        span.isLast = i == spans.length() - 1;
        span.calcWidht(leading);
        span.width += span.leftOverhang;
        x -= span.leadingSpace;
        double y = baseline;
        if (span.valign == 2)
            y += ref - span.height;
        else if (span.valign == 1)
            y += (ref - span.height) / 2.0;
        KtGePoint3d at(x, y, point.z);
        span.getFragments(at, fragments, firstOfParagraph && leading, span.isLast, draw);
        x += span.width;
        afterTab = layoutStartsWithTab(span);
    }

    // Decorations stop at the last ink of the line.
    const int count = fragments.length();
    // Walks back from the end: all-blank fragments lose their decorations, and the first one with
    // ink ends the loop.
    for (int i = count - 1; i >= 0; --i) {
        KtMTextFragmentData &fragment = fragments[i];
        const std::wstring text = fragment.text.kwszPtr() ? fragment.text.kwszPtr() : L"";
        const std::wstring trimmed = layoutTrimRight(text);
        if (trimmed.empty()) {
            fragment.hasUnderline = false;
            fragment.hasOverline = false;
            continue;
        }
        // The last fragment was already measured without its blanks by the word's getFragments. An
        // earlier one becomes the end of the ink when only blanks follow it, so it is cut and its
        // decoration shortened here.
        if (i != count - 1 && trimmed.size() != text.size()
            && (fragment.hasUnderline || fragment.hasOverline)) {
            fragment.text = KtString(trimmed.c_str());
            fragment.extentsDone = false;
            fragment.calculateExtents(draw, layoutDatabase(draw));
            if (fragment.hasUnderline)
                fragment.underlineEnd.x = fragment.position.x + fragment.extentWidth;
            if (fragment.hasOverline)
                fragment.overlineEnd.x = fragment.position.x + fragment.extentWidth;
        }
        break;
    }
    if (!fragments.isEmpty())
        fragments.last().isLineBreak = true;
}

void KtMTextComplexWord::getFragmentsAligned(KtGePoint3d point,
                                             PvVector<KtMTextFragmentData> &fragments,
                                             bool startsParagraph, bool trimRight,
                                             double extraSpacing, int alignment)
{
    // Places the text of justified and distributed lines with extra space between pieces. Breaks
    // and stacks go through getFragments; for other alignments no fragment is made.
    if (runs.isEmpty())
        return;
    if (runs[0]->isLineBreak || runs[0]->isStacked) {
        getFragments(point, fragments, startsParagraph, trimRight, nullptr);
        return;
    }
    if (alignment != KtTextIndent::kAlignJustify && alignment != KtTextIndent::kAlignDistribute)
        return;
    double x = point.x;
    bool first = true;
    // Places one piece at x and moves x on by its measured width plus extra. The first piece alone
    // can carry the paragraph flag.
    auto emit = [&](const TextProps &run, const std::wstring &text, double extra) {
        KtMTextFragmentData fragment(run);
        fragment.text = KtString(text.c_str());
        fragment.position.set(x, point.y, point.z);
        fragment.isParagraphEnd = first && startsParagraph;
        fragment.extentsDone = false;
        fragment.calculateExtents(nullptr, nullptr);
        fragments.push_back(fragment);
        x += fragment.extentWidth + extra;
        first = false;
    };
    // Each character becomes a fragment of its own, with the extra space after it.
    if (alignment == KtTextIndent::kAlignDistribute) {
        for (const TextProps *run : runs)
            for (const wchar_t ch : layoutChars(*run))
                emit(*run, std::wstring(1, ch), extraSpacing);
        return;
    }
    // Justified: a piece ends after each run that ends in blanks.
    std::wstring piece;
    const TextProps *pieceRun = nullptr;
    for (const TextProps *run : runs) {
        if (pieceRun == nullptr)
            pieceRun = run;
        piece += layoutChars(*run);
        if (layoutEndsWithBlank(*run)) {
            // The extra space is meant per blank: 3 trailing blanks and an extraSpacing of 2 move
            // the next piece by 6.
            const std::size_t blanks = piece.size() - layoutTrimRight(piece).size();
            emit(*pieceRun, piece, extraSpacing * static_cast<double>(blanks));
            piece.clear();
            pieceRun = nullptr;
        }
    }
    // Text left over without a closing blank is the end of the span and gets no extra space.
    if (pieceRun != nullptr && !piece.empty())
        emit(*pieceRun, piece, 0.0);
}

// Writes the line back as text with format codes. current and openGroup are passed on from run to
// run, so spans have to be visited in order. openGroup is non-null while a brace is open, and each
// way out of the loop must lead to its closing brace.
KtString KtMTextLine::getContentString(KtMTextFragmentData &current, KtDbDatabase *db,
                                       bool tabsAsSpaces) const
{
    KtString out;
    const TextProps *openGroup = nullptr;
    bool stop = false;
    for (const KtMTextComplexWord &span : spans) {
        if (span.runs.isEmpty())
            continue;
        const TextProps *first = span.runs[0];
        // A stack is put in braces of its own together with its style prefix.
        if (first->isStacked) {
            out.append(L"{");
            out.append(first->getStylePrefix(current));
            out.append(first->stacked.getContentString());
            out.append(L"}");
            continue;
        }
        // A break ends the line's contents; one that joined the span before it (it carries
        // no change of format) is written too, so the break is not lost.
        for (const TextProps *run : span.runs) {
            if (run->isColumnEnd) {
                out.append(run->formatWord(openGroup, current));
                out.append(L"\\N");
                // Close the group the run's formatting opened.
                if (openGroup != nullptr)
                    out.append(L"}");
                openGroup = nullptr;
                stop = true;
                break;
            }
            // A run that also ends the paragraph writes no line break code here and falls through
            // to the code below.
            if (run->isLineBreak && !run->isParagraphEnd) {
                out.append(run->formatWord(openGroup, current));
                out.append(KtDbMText::lineBreak());
                stop = true;
                break;
            }
            if (run->isTab && tabsAsSpaces) {
                out.append(run->getSpaces(run->width, db));
                continue;
            }
            out.append(run->formatWord(openGroup, current));
            // A tab run holds no characters of its own: write the tab itself.
            if (run->isTab && layoutLength(*run) == 0)
                out.append(L'\t');
        }
        if (stop)
            break;
    }
    if (openGroup != nullptr)
        out.append(L"}");
    return out;
}

// Moves point from the anchor of the whole text to the one this paragraph needs, and changes
// centre and right to match. With a width of 100, a left-aligned paragraph in right-aligned text
// moves point.x by -100.
void KtMTextParagraph::alignPosition(KtGePoint3d &point, bool &centre, bool &right,
                                     double referenceWidth) const
{
    const double left = std::max(0.0, indent.leftIndent);
    const double w = referenceWidth;
    if (!indent.hasAlignment || indent.paragraphAlignment == KtTextIndent::kAlignNone) {
        // The middle between the indents shifts by half their difference: left 10 and right 20
        // move centred text 5 to the left.
        if (centre)
            point.x -= (indent.rightIndent - left) / 2.0;
        else if (right)
            point.x -= indent.rightIndent;
        return;
    }
    int alignment = indent.paragraphAlignment;
    // Justified and distributed paragraphs are anchored like left-aligned ones.
    if (alignment == KtTextIndent::kAlignJustify || alignment == KtTextIndent::kAlignDistribute)
        alignment = KtTextIndent::kAlignLeft;
    switch (alignment) {
    case KtTextIndent::kAlignRight:
        if (centre)
            point.x += w / 2.0;
        else if (!right)
            point.x += w;
        right = true;
        centre = false;
        point.x -= indent.rightIndent;
        break;
    case KtTextIndent::kAlignCenter:
        if (right)
            point.x -= w / 2.0;
        else if (!centre)
            point.x += w / 2.0;
        centre = true;
        right = false;
        point.x -= (indent.rightIndent - left) / 2.0;
        break;
    // The left indent is not applied here, since each line's startX already contains it.
    default:
        if (centre)
            point.x -= w / 2.0;
        else if (right)
            point.x -= w;
        centre = false;
        right = false;
        break;
    }
}

void KtMTextParagraph::getFragments(KtGePoint3d &point, bool centre, bool right,
                                    double referenceWidth, PvVector<KtMTextFragmentData> &fragments,
                                    KtGiWorldDraw *draw)
{
    if (indent.hasSpacing)
        point.y -= indent.spaceBefore;
    KtGePoint3d at = point;
    alignPosition(at, centre, right, referenceWidth);
    const double alignedX = at.x;
    for (int i = 0; i < lines.length(); ++i) {
        if (centre && i == 0)
            at.x += (std::max(0.0, indent.firstLineIndent + indent.leftIndent)
                     - std::max(0.0, indent.leftIndent))
                    / 2.0;
        lines[i].getFragments(at, centre, right, i == 0, fragments, 0, referenceWidth, draw);
        // Takes back the shift of the first line before the next one is placed.
        at.x = alignedX;
    }
    point.y = at.y;
    if (indent.hasSpacing)
        point.y -= indent.spaceAfter;
}

// ---------------------------------------------------------------------------------------------

KtString replaceNonBreakSymbol(KtString contents)
{
    std::wstring text = contents.kwszPtr() ? contents.kwszPtr() : L"";
    const std::wstring placeholder = {wchar_t(0xFFFE), wchar_t(0xEFFE)};
    bool escaped = false;
    for (std::size_t at = text.find(L"\\\\"); at != std::wstring::npos;
         at = text.find(L"\\\\", at + 2)) {
        text.replace(at, 2, placeholder);
        escaped = true;
    }
    // Two characters become one, U+00A0, so the search goes on just one place further.
    for (std::size_t at = text.find(L"\\~"); at != std::wstring::npos;
         at = text.find(L"\\~", at + 1))
        text.replace(at, 2, std::wstring(1, wchar_t(0x00A0)));
    if (escaped) {
        for (std::size_t at = text.find(placeholder); at != std::wstring::npos;
             at = text.find(placeholder, at + 2))
            text.replace(at, 2, L"\\\\");
    }
    return KtString(text.c_str());
}
