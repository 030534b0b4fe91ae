// Text fragments, runs and stacked text: measuring, placing and writing back as MText codes.

#include "KtDbMText.h"
#include "KtDbTextDrawCommon.h"
#include "KtFont.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtGiWorldGeometry.h"
#include "KtMTextIterator.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

// Tolerance for comparing style values and for treating a slant as zero.
constexpr double kRunTol = 1e-10;
// A space whose advance is no wider than this cannot be used to fill a width, nor as a divisor.
constexpr double kRunSpaceTol = 1e-5;
constexpr double kRunPi = 3.14159265358979323846;
// Sine and cosine of 35 degrees: the diagonal bar of a "#" stack.
constexpr double kRunBarSin = 0.5735765089253603;
constexpr double kRunBarCos = 0.8191519934719051;

// min and max bound the measured text, while end is where the pen stops. The two differ for
// trailing spaces and for glyphs that reach beyond their advance.
struct RunBox
{
    KtGePoint3d min;
    KtGePoint3d max;
    KtGePoint3d end;
};

// Measures text with style through draw (the process's measuring draw when null), falling back
// to an extents world draw when the style cannot measure through the one given.
RunBox runMeasure(const KtGiTextStyle &style, const wchar_t *text, int length, unsigned flags,
                  KtGiWorldDraw *draw)
{
    RunBox box;
    if (text == nullptr || length == 0)
        return box;
    KtGiWorldDraw *with = draw != nullptr ? draw : getMtextExtentWorldDraw();
    Tavo::ErrorStatus es =
            style.imp()->textExtentsBox(text, length, flags, box.min, box.max, with, &box.end);
    // The second attempt is made only when the caller supplied a draw. The box is reset first so
    // that nothing from the failed measurement remains.
    if (es != Tavo::eOk && draw != nullptr) {
        KtGiWorldDrawForExtent extents;
        box = RunBox();
        es = extents.textExtentsBox(style, text, length, flags, box.min, box.max, &box.end)
                     ? Tavo::eOk
                     : Tavo::eInvalidInput;
    }
    if (es != Tavo::eOk)
        box = RunBox();
    return box;
}

bool runDiffers(double a, double b)
{
    return std::fabs(a - b) > kRunTol;
}

// The pen advance of count spaces of style.
double runSpaceAdvance(const KtGiTextStyle &style, int count)
{
    KtString spaces;
    for (int i = 0; i < count; ++i)
        spaces.append(L' ');
    KtGiWorldDrawForExtent draw;
    KtGePoint3d min;
    KtGePoint3d max;
    KtGePoint3d end;
    // A failed measurement gives 0, which getWSpace and getSpaces treat as "no usable space" and
    // answer with an empty string.
    if (!draw.textExtentsBox(style, spaces.kwszPtr(), count, KtGiImpTextStyle::kKeepDecoration, min,
                             max, &end))
        return 0.0;
    return end.x;
}

KtString runNumber(const wchar_t *format, double value)
{
    KtString out;
    out.format(format, value);
    return out;
}

// Moves a pointer from one string's buffer to the same offset in another, which must hold the same
// text. Pointers outside the first buffer are left alone, as they belong to some other storage.
void runRebase(const wchar_t *&p, const KtString &from, const KtString &to)
{
    if (p == nullptr || from.isEmpty())
        return;
    const wchar_t *base = from.kwszPtr();
    // The end is included, so a pointer to the terminating zero, that is to an empty tail, moves
    // as well.
    if (p >= base && p <= base + from.length())
        p = to.kwszPtr() + (p - base);
}

void runDrawText(KtGiWorldDraw *draw, const KtMTextFragmentData &fragment,
                 const KtGeMatrix3d &matrix)
{
    if (fragment.text.isEmpty())
        return;
    KtGePoint3d position = fragment.position;
    position.transformBy(matrix);
    // Direction and normal are vectors, so the matrix turns and scales them but its translation
    // does not apply; only the position is shifted.
    KtGeVector3d direction = KtGeVector3d::kXAxis;
    direction.transformBy(matrix);
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    normal.transformBy(matrix);
    draw->subEntityTraits().setTrueColor(fragment.color);
    (void)draw->geometry().text(position, normal, direction, fragment.text.kwszPtr(),
                                fragment.text.length(), true, fragment);
}

} // namespace

KtTextFragmentData::~KtTextFragmentData() = default;

KtMTextFragmentData::KtMTextFragmentData() = default;

KtMTextFragmentData::~KtMTextFragmentData() = default;

// Measures once and keeps the result. Halves of a stack are skipped because getStackedFragments
// has already filled in their extents from the stack's own measures.
void KtMTextFragmentData::calculateExtents(KtGiWorldDraw *draw, KtDbDatabase *)
{
    if (extentsDone || isStackTop || isStackBottom)
        return;
    const RunBox box = runMeasure(*this, text.kwszPtr(), text.length(),
                                  KtGiImpTextStyle::kKeepDecoration, draw);
    extentWidth = box.max.x - box.min.x;
    extentHeight = box.max.y - box.min.y;
    advance = box.end.x;
    extentsDone = true;
}

void KtMTextFragmentData::tranformBy(const KtGeMatrix3d &matrix)
{
    position.transformBy(matrix);
    if (hasUnderline) {
        underlineStart.transformBy(matrix);
        underlineEnd.transformBy(matrix);
    }
    if (hasOverline) {
        overlineStart.transformBy(matrix);
        overlineEnd.transformBy(matrix);
    }
}

// Turns the style's underline into a line with its own end points. The run must have been measured
// before, since underlineFrom and underlineTo come from calculateScorePos.
void KtMTextFragmentData::makeUnderline(const TextProps &run)
{
    KtFont *font = run.imp()->getFont();
    if (!run.isUnderlined() || font == nullptr)
        return;
    const KtGePoint3d &p = run.position;
    const double y = p.y + font->getUnderlinePos(run.textSize());
    underlineStart.set(p.x + run.underlineFrom, y, p.z);
    underlineEnd.set(p.x + run.underlineTo, y, p.z);
    hasUnderline = true;
    // The line is now held separately; with the style flag still set, drawing the text would
    // underline it a second time. Only this fragment's flag is cleared, the run keeps its own.
    setUnderlined(false);
}

// Works as makeUnderline does, at the font's overline height. Without a font there is no height to
// place it at, so the style flag stays on.
void KtMTextFragmentData::makeOverline(const TextProps &run)
{
    KtFont *font = run.imp()->getFont();
    if (!run.isOverlined() || font == nullptr)
        return;
    const KtGePoint3d &p = run.position;
    const double y = p.y + font->getOverlinePos(run.textSize());
    overlineStart.set(p.x + run.overlineFrom, y, p.z);
    overlineEnd.set(p.x + run.overlineTo, y, p.z);
    hasOverline = true;
    setOverlined(false);
}

void KtMTextFragmentData::makeStrike(const TextProps &run)
{
    if (!run.isStrikethrough())
        return;
    const KtGePoint3d &p = run.position;
    // The strike runs at half the text height and so needs no font, unlike the other two lines.
    const double y = p.y + run.textSize() / 2.0;
    strikeStart.set(p.x + run.strikeFrom, y, p.z);
    strikeEnd.set(p.x + run.strikeTo, y, p.z);
    hasStrike = true;
    setStrikethrough(false);
}

bool KtMTextFragmentData::isEqualToProperty(const KtMTextFragmentData &other) const
{
    // A stack half matches nothing, not even another half with the same style.
    if (isStackTop || isStackBottom || other.isStackTop || other.isStackBottom)
        return false;
    return color == other.color && alignment == other.alignment
           && isUnderlined() == other.isUnderlined() && isOverlined() == other.isOverlined()
           && isStrikethrough() == other.isStrikethrough()
           && !runDiffers(obliquingAngle(), other.obliquingAngle())
           && !runDiffers(trackingPercent(), other.trackingPercent())
           && !runDiffers(xScale(), other.xScale()) && !runDiffers(textSize(), other.textSize());
}

// Builds the MText codes that lead from the previous style to this one. Only what differs is
// written, so equal styles give an empty string, which formatWord takes as "no group needed".
KtString KtMTextFragmentData::getStylePrefix(const KtMTextFragmentData &previous) const
{
    KtString out;
    if (alignment != previous.alignment) {
        KtString code;
        code.format(L"%ls%u;", KtDbMText::alignChange(), static_cast<unsigned>(alignment));
        out.append(code);
    }
    if (imp()->getFont() != previous.imp()->getFont()
        || imp()->getBigFont() != previous.imp()->getBigFont())
        out.append(getFontPrefix());
    // The height is written as a ratio to the previous one, marked by "x": from 2.5 to 5 gives
    // \H2.00000x;.
    if (runDiffers(textSize(), previous.textSize())) {
        // A previous height of 0 has no ratio: the height is written as it is.
        if (std::fabs(previous.textSize()) > kRunTol)
            out.append(runNumber(L"\\H%.5fx;", textSize() / previous.textSize()));
        else
            out.append(runNumber(L"\\H%.5f;", textSize()));
    }
    // The angle is held in radians, the code takes degrees: 0.261799 is written as 15.00000.
    if (runDiffers(obliquingAngle(), previous.obliquingAngle()))
        out.append(runNumber(L"\\Q%.5f;", obliquingAngle() * 180.0 / kRunPi));
    if (runDiffers(xScale(), previous.xScale()))
        out.append(runNumber(L"\\W%.5fx;", xScale() / previous.xScale()));
    if (runDiffers(trackingPercent(), previous.trackingPercent()))
        out.append(runNumber(L"\\T%.5f;", trackingPercent()));
    // For these three switches the capital letter turns the line on and the small letter turns it
    // off.
    if (isUnderlined() != previous.isUnderlined())
        out.append(isUnderlined() ? L"\\L" : L"\\l");
    if (isOverlined() != previous.isOverlined())
        out.append(isOverlined() ? L"\\O" : L"\\o");
    if (isStrikethrough() != previous.isStrikethrough())
        out.append(isStrikethrough() ? L"\\K" : L"\\k");
    if (!(color == previous.color)) {
        KtString code;
        if (color.colorMethod() == KtCmEntityColor::kByColor) {
            // Red goes into the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 =
            // 33023.
            const unsigned rgb = static_cast<unsigned>(color.red())
                                 | (static_cast<unsigned>(color.green()) << 8)
                                 | (static_cast<unsigned>(color.blue()) << 16);
            code.format(L"\\c%u;", rgb);
        } else if (color.colorMethod() == KtCmEntityColor::kByACI) {
            code.format(L"\\C%d;", static_cast<int>(color.colorIndex()));
        }
        out.append(code);
    }
    return out;
}

// Builds \F for an SHX font and \f with bold, italic, charset and pitch for others. The typeface
// names the font where there is one, else the file name; with neither, the result is empty.
KtString KtMTextFragmentData::getFontPrefix() const
{
    wchar_t *typeface = nullptr;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitch = 0;
    (void)font(typeface, bold, italic, charset, pitch);
    KtString name =
            typeface != nullptr && typeface[0] != 0 ? KtString(typeface) : KtString(fileName());
    void *buffer = typeface;
    // The typeface buffer returned by font() is released here, after its text has been copied into
    // name; it must not be used below this point.
    ktutDelBuffer(buffer);
    if (name.isEmpty())
        return KtString();
    KtString out;
    // The style's own kind: set by the font it names and by the font loaded for it.
    if (imp()->isShxFont())
        out.format(L"\\F%ls;", name.kwszPtr());
    else
        out.format(L"\\f%ls|b%d|i%d|c%d|p%d;", name.kwszPtr(), bold ? 1 : 0, italic ? 1 : 0,
                   charset, pitch);
    return out;
}

// Writes codes that produce a gap of the given width: a first-line indent, or for asBlock a group
// of widened spaces. The result is empty when the style's space has no usable advance.
KtString KtMTextFragmentData::getWSpace(double width, KtDbDatabase *, bool asBlock) const
{
    const double a = runSpaceAdvance(*this, 1);
    if (a <= kRunSpaceTol)
        return KtString();
    if (!asBlock)
        return runNumber(L"\\pi%.5f;", width);
    const double r = width / a;
    // Rejects a quotient that is not finite, which the conversion to int below could not take, and
    // gaps narrower than a tenth of a space.
    if (!std::isfinite(r) || r < 0.1)
        return KtString();
    KtString out(L"{");
    out.append(getFontPrefix());
    out.append(L"\\W");
    // One space is enough while its width factor stays below 10: width 2 with a space of 0.5 gives
    // \W4.00000; and a single space.
    if (r < 10.0) {
        out.append(runNumber(L"%.5f; }", r));
        return out;
    }
    // Enough spaces are used to bring the factor under 10 again. Width 30 with a space of 0.5
    // gives r = 60 and n = 7; seven spaces measure 3.5, so the factor is 30 / 3.5 = 8.57143.
    const int n = static_cast<int>(r / 10.0) + 1;
    const double spaces = runSpaceAdvance(*this, n);
    if (spaces <= kRunSpaceTol)
        return KtString();
    out.append(runNumber(L"%.5f;", width / spaces));
    for (int i = 0; i < n; ++i)
        out.append(L' ');
    out.append(L"}");
    return out;
}

TextProps::TextProps(const TextProps &other) : KtMTextFragmentData(other)
{
    copyRunFrom(other);
}

TextProps &TextProps::operator=(const TextProps &other)
{
    if (this == &other)
        return *this;
    // The base part goes first: copyRunFrom moves pointers into this run's text, which must
    // already be the copy by then.
    KtMTextFragmentData::operator=(other);
    copyRunFrom(other);
    return *this;
}

TextProps::~TextProps() = default;

// Copies the fields that TextProps adds to its base. Both the copy constructor and the assignment
// rely on this list, so a new field has to be added here or copies will lack it.
void TextProps::copyRunFrom(const TextProps &other)
{
    width = other.width;
    height = other.height;
    inkWidth = other.inkWidth;
    lineHeight = other.lineHeight;
    trailingSpaceWidth = other.trailingSpaceWidth;
    untrackedWidth = other.untrackedWidth;
    boxMin = other.boxMin;
    boxMax = other.boxMax;
    leftBearing = other.leftBearing;
    endX = other.endX;
    stacked = other.stacked;
    isLastWord = other.isLastWord;
    isStacked = other.isStacked;
    joinedByNbsp = other.joinedByNbsp;
    formatChanged = other.formatChanged;
    isAsianWord = other.isAsianWord;
    inParenField = other.inParenField;
    wordText = other.wordText;
    wordLength = other.wordLength;
    rawStart = other.rawStart;
    rawLength = other.rawLength;
    slantLeft = other.slantLeft;
    slantRight = other.slantRight;
    underlineFrom = other.underlineFrom;
    underlineTo = other.underlineTo;
    overlineFrom = other.overlineFrom;
    overlineTo = other.overlineTo;
    strikeFrom = other.strikeFrom;
    strikeTo = other.strikeTo;
    leadPunctuation = other.leadPunctuation;
    trailPunctuation = other.trailPunctuation;
    // What lay in the other run's text lies in this run's copy of it.
    runRebase(wordText, other.text, text);
    runRebase(stacked.upperText, other.text, text);
    runRebase(stacked.lowerText, other.text, text);
}

void TextProps::calculateSize(KtDbDatabase *db, bool raw)
{
    calculateSize(nullptr, db, raw);
}

// Measures the run's word and fills in its box, widths and heights. Each word is measured twice,
// with kMeasure for the cell box and without it for the glyphs. With raw set, kKeepDecoration is
// added to both.
void TextProps::calculateSize(KtGiWorldDraw *draw, KtDbDatabase *db, bool raw)
{
    const double size = textSize();
    if (isStacked) {
        const bool vertical = isVertical();
        // The halves of a stack are measured across the line even in a vertical run; the results
        // are then turned for the column.
        setVertical(false);
        stacked.calculateSize(*this, db, draw);
        setVertical(vertical);
        if (vertical) {
            // For a stack with a size / 3 gap this comes to half the difference of the halves'
            // heights. With size 3, upper 5 and lower 3 the total is 9, so d = 4.5 - 3.5 = 1 and
            // the width becomes 10.
            const double d = stacked.totalHeight / 2.0 - (size / 6.0 + stacked.lowerHeight);
            height = std::max(stacked.upperWidth, stacked.lowerWidth);
            lineHeight = stacked.stackWidth;
            width = stacked.totalHeight + d;
            boxMax.x = height;
            endX = d - size / 2.0;
            inkWidth = width;
            trailingSpaceWidth = 0.0;
        }
        return;
    }
    // A run without text returns here and keeps whatever measures it had.
    if (wordText == nullptr || wordLength == 0)
        return;
    // A negative length means the word runs to its terminating zero.
    const int n = wordLength < 0 ? static_cast<int>(std::wcslen(wordText)) : wordLength;
    if (n == 0)
        return;
    const bool shape = ktdbTextIsShapeFont(*this);
    const bool vertical = isVertical();
    const double oblique = obliquingAngle();
    // Fonts that are not shape fonts are measured upright and calculateScorePos adds the slant
    // afterwards. For shape fonts the slant stays in the measured box.
    if (!shape && !vertical)
        setObliquingAngle(0.0);
    const unsigned extra = raw ? KtGiImpTextStyle::kKeepDecoration : 0u;
    const unsigned cell = extra | KtGiImpTextStyle::kMeasure;
    const bool underlined = isUnderlined();
    const bool overlined = isOverlined();
    // Switched off so that the lines do not enter the measured boxes; a horizontal run makes room
    // for them itself further down.
    setUnderlined(false);
    setOverlined(false);
    KtFont *font = imp()->getFont();

    if (vertical) {
        // Down a column the roles change: width is the extent along y, height the breadth along x,
        // and endX holds the pen's y.
        const RunBox box = runMeasure(*this, wordText, n, cell, draw);
        boxMin = box.min;
        boxMax = box.max;
        endX = box.end.y;
        width = boxMax.y - boxMin.y;
        height = boxMax.x - boxMin.x;
        // Down the column the ink's length is the run's extent and its breadth the line's.
        const RunBox glyphs = runMeasure(*this, wordText, n, extra, draw);
        leftBearing = glyphs.min.x;
        inkWidth = glyphs.max.y - glyphs.min.y;
        lineHeight = glyphs.max.x - glyphs.min.x;
    } else {
        const RunBox box = runMeasure(*this, wordText, n, cell, draw);
        boxMin = box.min;
        boxMax = box.max;
        endX = box.end.x;
        // Takes the greater of pen advance and right edge: trailing spaces move the pen beyond the
        // box, while a wide glyph may reach beyond the pen.
        width = std::max(endX, boxMax.x);
        if (overlined)
            boxMax.y = std::max(boxMax.y, 1.2 * size);
        if (underlined && font != nullptr) {
            // The underline lowers the box only where it lies below what was measured; descending
            // letters may already reach further down.
            const double u = font->getUnderlinePos(size);
            if (u < boxMin.y)
                boxMin.y = u;
        }
        height = boxMax.y - boxMin.y;
        lineHeight = height;
        const RunBox glyphs = runMeasure(*this, wordText, n, extra, draw);
        leftBearing = glyphs.min.x;
        // A shape font's glyphs set the right edge, and neither the advance nor the width may fall
        // short of it. A leading space keeps the cell's left edge, otherwise its room would drop
        // out of inkWidth.
        if (shape) {
            boxMax.x = glyphs.max.x;
            endX = std::max(endX, boxMax.x);
            width = std::max(width, boxMax.x);
            if (wordText[0] != L' ')
                boxMin.x = glyphs.min.x;
        }
        inkWidth = boxMax.x - boxMin.x;
    }

    int kept = n;
    while (kept > 0 && wordText[kept - 1] == L' ')
        --kept;
    // A run of nothing but spaces is trailing space over its whole ink width.
    if (kept == 0) {
        trailingSpaceWidth = inkWidth;
    } else if (kept < n) {
        // For "ab  " the first two characters are measured alone. In a horizontal run boxMax.x
        // then ends at the "b", while endX and inkWidth still include the spaces; endingSpace
        // relies on that difference.
        const RunBox shortened = runMeasure(*this, wordText, kept, cell, draw);
        if (vertical) {
            trailingSpaceWidth = width - (shortened.max.y - shortened.min.y);
        } else {
            boxMax.x = shortened.max.x;
            trailingSpaceWidth = inkWidth - (shortened.max.x - shortened.min.x);
        }
    }

    untrackedWidth = 0.0;
    // Tracking is taken out for one more measurement, giving the width the word would have at its
    // natural spacing. The run's own tracking is put back right after.
    if (isAsianWord && shape && imp()->getBigFont() != nullptr
        && runDiffers(trackingPercent(), 1.0)) {
        const double tracking = trackingPercent();
        setTrackingPercent(1.0);
        const RunBox untracked = runMeasure(*this, wordText, n, cell, draw);
        untrackedWidth = std::max(untracked.end.x, untracked.max.x);
        setTrackingPercent(tracking);
    }

    if (!vertical) {
        // calculateScorePos reads these flags and, further down, the angle, so they have to be
        // restored before it is called.
        setUnderlined(underlined);
        setOverlined(overlined);
    }
    if (!shape && !vertical)
        setObliquingAngle(oblique);
    calculateScorePos();
}

// Works out the slant's overhang and where the underline, overline and strike start and end, all
// from the box that calculateSize has just filled.
void TextProps::calculateScorePos()
{
    if (isVertical())
        return;
    const double size = textSize();
    const double angle = obliquingAngle();
    const bool shape = ktdbTextIsShapeFont(*this);
    const double t = std::tan(angle);
    if (runDiffers(angle, 0.0)) {
        const double s = t * size;
        // A shape font was measured with its slant, so only what reaches beyond the pen counts on
        // the right. For other fonts the full shift is taken: 15 degrees at size 10 gives 2.679.
        if (shape) {
            if (s < 0.0)
                slantLeft = s;
            else if (s > 0.0)
                slantRight = std::max(0.0, boxMax.x - endX);
        } else {
            if (s < 0.0)
                slantLeft = s;
            else
                slantRight = s;
            // Adds to the width in place, so this method must run only once after each
            // measurement; a second call would count the slant twice.
            width += std::fabs(s);
        }
    }
    KtFont *font = imp()->getFont();
    if (font == nullptr)
        return;
    const double right = std::max(endX, boxMax.x);
    // In a shape font the line starts at the pen's origin, or further left if the box does. In
    // other fonts it shifts with the slant at its own height: 2 below the baseline at 15 degrees
    // is a shift of 0.536 to the left.
    const auto range = [&](double linePos, double &from, double &to) {
        if (shape) {
            from = boxMin.x < 0.0 ? boxMin.x : 0.0;
            to = right;
        } else {
            from = t * linePos;
            to = right + t * linePos;
        }
    };
    if (isUnderlined())
        range(font->getUnderlinePos(size), underlineFrom, underlineTo);
    if (isOverlined())
        range(font->getOverlinePos(size), overlineFrom, overlineTo);
    if (isStrikethrough())
        range(font->getStrikelinePos(size), strikeFrom, strikeTo);
}

double TextProps::leadingSpace() const
{
    // A shape font's box already contains its slant, so slantLeft is added only for other fonts. A
    // negative result means the text reaches left of its origin.
    return boxMin.x + (ktdbTextIsShapeFont(*this) ? 0.0 : slantLeft);
}

double TextProps::endingSpace() const
{
    if (isVertical())
        return 0.0;
    // Room between the last visible glyph and the pen, mostly from trailing spaces; text that
    // overhangs the pen gives 0 rather than a negative gap.
    const double space = endX - boxMax.x;
    return space > 0.0 ? space : 0.0;
}

// The measured height is lineHeight as it stands. Otherwise a plain run counts for at least its
// text size, so that a word of small letters does not make the line lower.
double TextProps::getActualHeight(bool measured) const
{
    if (measured)
        return lineHeight;
    if (isStacked)
        return stacked.totalHeight;
    return std::max(textSize(), lineHeight);
}

double TextProps::getHeightForAligned(bool measured) const
{
    if (measured)
        return lineHeight;
    // alignedHeight includes the gap between the halves for each kind of stack, whereas
    // totalHeight leaves it out for "#".
    if (isStacked)
        return stacked.alignedHeight;
    return textSize();
}

bool TextProps::isHasText() const
{
    if (isStacked)
        return stacked.upperLength > 0 || stacked.lowerLength > 0;
    // A negative length says only that the word is zero-terminated, so its first character has to
    // be looked at.
    return wordLength > 0 || (wordLength < 0 && wordText != nullptr && wordText[0] != 0);
}

KtString TextProps::getSpaces(double width_, KtDbDatabase *) const
{
    const double a = runSpaceAdvance(*this, 1);
    // Taking off half a space before rounding up picks the nearest count. With a space of 0.5,
    // width 2.3 leaves 1.8 + 0.25 = 2.05, which is 4.1 spaces and so 5; width 2.2 gives 3.9 and so
    // 4.
    const double target = width_ - a / 2.0;
    if (a <= kRunSpaceTol || target <= kRunSpaceTol || !std::isfinite(target / a))
        return KtString();
    // The small tolerance keeps a quotient that rounding has pushed just above a whole number from
    // costing one more space.
    const double count = std::ceil(target / a - kRunTol);
    KtString out;
    for (int i = 0; i < static_cast<int>(count); ++i)
        out.append(L' ');
    return out;
}

// Writes one word with the codes it needs relative to base. openGroup carries the run whose "{" is
// still open from word to word, so that run must stay alive, and the caller has to close the group
// left open after the last word.
KtString TextProps::formatWord(const TextProps *&openGroup, const KtMTextFragmentData &base) const
{
    KtString word;
    if (wordText != nullptr) {
        const int n = wordLength < 0 ? static_cast<int>(std::wcslen(wordText)) : wordLength;
        for (int i = 0; i < n; ++i) {
            word.append(wordText[i]);
            // A backslash in the word is doubled, otherwise it would be read back as the start of
            // a code.
            if (wordText[i] == L'\\')
                word.append(L'\\');
        }
    }
    KtString out;
    if (openGroup != nullptr) {
        // The word has the style of the open group, so it joins that group without codes of its
        // own.
        if (isEqualToProperty(*openGroup)) {
            out.append(word);
            return out;
        }
        // Closing the group brings the style back to base, which is why the next prefix is worked
        // out against base and not against the group just left.
        out.append(L"}");
        openGroup = nullptr;
    }
    const KtString prefix = getStylePrefix(base);
    if (!prefix.isEmpty()) {
        out.append(L"{");
        out.append(prefix);
        openGroup = this;
    }
    out.append(word);
    return out;
}

// Splits a measured stack into two placed fragments, with the bar attached to one of them as an
// underline or overline. stacked.calculateSize must have run before, as all positions come from
// its results.
void TextProps::getStackedFragments(KtMTextFragmentData &upper, KtMTextFragmentData &lower) const
{
    const double x = position.x;
    const double y = position.y;
    const double z = position.z;
    const double h = textSize();
    const double c = stacked.totalHeight / 2.0 + y;
    upper = *this;
    lower = *this;
    // substr with one argument gives the first characters up to that count. The half's text may be
    // followed by the rest of the stack, so it has to be cut to its length.
    upper.text = stacked.upperText != nullptr && stacked.upperLength > 0
                         ? KtString(stacked.upperText).substr(stacked.upperLength)
                         : KtString();
    lower.text = stacked.lowerText != nullptr && stacked.lowerLength > 0
                         ? KtString(stacked.lowerText).substr(stacked.lowerLength)
                         : KtString();
    for (KtMTextFragmentData *part : {&upper, &lower}) {
        // The halves start as copies of the run, so its column direction and score lines must be
        // cleared. Their extents come from the stack, hence extentsDone.
        part->setVertical(false);
        part->extentsDone = true;
        part->hasUnderline = false;
        part->hasOverline = false;
        part->hasStrike = false;
    }
    upper.isStackTop = true;
    lower.isStackBottom = true;
    upper.extentWidth = stacked.upperWidth;
    upper.extentHeight = stacked.upperHeight;
    lower.extentWidth = stacked.lowerWidth;
    lower.extentHeight = stacked.lowerHeight;

    KtGePoint3d barFrom;
    KtGePoint3d barTo;
    bool bar = false;
    // The lower half stands to the right of the upper one, h / 3 beyond its ink, and the bar
    // crosses the middle of that gap. Subtracting each box's left edge makes the ink itself start
    // at the intended place.
    if (stacked.stackType == L'#') {
        upper.position.set(
                x - stacked.upperBoxMinX,
                y + stacked.totalHeight / 2.0 + (stacked.lowerLength == 0 ? h / 6.0 : 0.0), z);
        lower.position.set(x + (stacked.upperBoxMaxX - stacked.upperBoxMinX) + h / 3.0
                                   - stacked.lowerBoxMinX,
                           y - (stacked.upperLength == 0 ? h / 6.0 : 0.0), z);
        const bool oneEmpty = stacked.upperLength == 0 || stacked.lowerLength == 0;
        const KtGePoint3d centre(x + stacked.upperBoxMaxX - stacked.upperBoxMinX + h / 6.0,
                                 y + stacked.totalHeight / 2.0 + (oneEmpty ? h / 6.0 : 0.0), z);
        // The bar leans 35 degrees from the vertical and is 2h long: for h = 3 it reaches 1.72
        // sideways and 2.46 up and down from the centre.
        barFrom.set(centre.x - kRunBarSin * h, centre.y - kRunBarCos * h, z);
        barTo.set(centre.x + kRunBarSin * h, centre.y + kRunBarCos * h, z);
        bar = true;
    } else {
        const bool fraction = stacked.stackType == L'/';
        // In a "/" stack each half is centred on the bar: with a stack 6 wide and ink 4 wide it
        // moves in by 1. Other stacks align the ink of both halves at x.
        const double lowerX =
                x + (fraction ? stacked.stackWidth / 2.0 - stacked.lowerInkWidth / 2.0 : 0.0)
                - stacked.lowerBoxMinX;
        const double upperX =
                x + (fraction ? stacked.stackWidth / 2.0 - stacked.upperInkWidth / 2.0 : 0.0)
                - stacked.upperBoxMinX;
        const double upperY = stacked.lowerLength == 0 && alignment != 1
                                      ? y + h / 3.0
                                      : y + stacked.totalHeight / 2.0 + h / 6.0;
        // Leaves h / 6 free on each side of c. With y = 0, h = 3 and both halves 3 high the total
        // is 7 and c = 3.5: the lower half covers 0 to 3 and the upper one starts at 4.
        lower.position.set(lowerX, c - h / 6.0 - stacked.lowerHeight, z);
        upper.position.set(upperX, upperY, z);
        if (fraction) {
            barFrom.set(x, c, z);
            barTo.set(x + stacked.stackWidth, c, z);
            bar = true;
        }
    }
    if (!bar)
        return;
    // The bar goes with the upper half, or with the lower one when the upper is empty, so that it
    // hangs on a half that has text.
    if (stacked.upperLength > 0) {
        upper.hasUnderline = true;
        upper.underlineStart = barFrom;
        upper.underlineEnd = barTo;
    } else {
        lower.hasOverline = true;
        lower.overlineStart = barFrom;
        lower.overlineEnd = barTo;
    }
}

// Places the halves in the run's own coordinates and applies the matrix last, to the text and the
// bar alike. The bar is drawn right after its half's text and so takes the colour set for it.
void TextProps::drawAsStacked(KtGiWorldDraw *draw, const KtGiTextStyle &,
                              const KtGeMatrix3d &matrix) const
{
    if (draw == nullptr)
        return;
    KtMTextFragmentData upper;
    KtMTextFragmentData lower;
    getStackedFragments(upper, lower);
    for (const KtMTextFragmentData *part : {&upper, &lower}) {
        runDrawText(draw, *part, matrix);
        const bool underline = part->hasUnderline;
        if (underline || part->hasOverline) {
            KtGePoint3d points[2] = {underline ? part->underlineStart : part->overlineStart,
                                     underline ? part->underlineEnd : part->overlineEnd};
            points[0].transformBy(matrix);
            points[1].transformBy(matrix);
            (void)draw->geometry().polyline(2, points, nullptr, -1);
        }
    }
}

// Parses the run's text again for codes inside it and returns one placed fragment for each piece
// that has text. The run itself must be measured first, because its leftBearing is used for the
// placing.
void TextProps::getNonBreakingFragments(KtDbDatabase *db, PvVector<KtMTextFragmentData> &out,
                                        bool plain) const
{
    if (text.isEmpty())
        return;
    const KtString contents = text;
    KtMTextIterator parser(contents.kwszPtr(), -1, KtMTextIterator::drawingCodePage(db), db,
                           imp()->getFont(), imp()->getBigFont());
    // The parser starts from this run's style but without its words, stack or field mark;
    // otherwise each parsed run would inherit them.
    TextProps base = *this;
    base.text.setEmpty();
    base.wordText = nullptr;
    base.wordLength = 0;
    base.rawStart = nullptr;
    base.rawLength = 0;
    base.isStacked = false;
    base.isField = false;
    std::stack<TextProps> styles;
    styles.push(base);
    KtList<TextProps> runs;
    (void)parser.process(runs, styles, plain, true, false);
    bool first = true;
    double endSum = 0.0;
    for (TextProps &run : runs) {
        if (!run.isHasText() || run.wordText == nullptr)
            continue;
        run.calculateSize(db, true);
        // Copies only the fragment part of the run, after measuring. The words are then copied
        // into the fragment's own text, so it does not depend on the parser's buffers.
        KtMTextFragmentData fragment = run;
        const int n =
                run.wordLength < 0 ? static_cast<int>(std::wcslen(run.wordText)) : run.wordLength;
        fragment.text = KtString(run.wordText).substr(n);
        // The first piece takes the run's position. Each later one is moved along y by the summed
        // endX, which for a vertical run is the pen's y, and sideways so that its left bearing
        // lines up with the run's.
        if (first)
            fragment.position = position;
        else
            fragment.position.set(position.x + leftBearing - run.leftBearing, position.y + endSum,
                                  position.z);
        first = false;
        endSum += run.endX;
        out.push_back(fragment);
    }
}

void TextProps::drawAsNonBreaking(KtGiWorldDraw *draw, KtDbDatabase *db, const KtGiTextStyle &,
                                  const KtGeMatrix3d &matrix, bool plain) const
{
    if (draw == nullptr)
        return;
    PvVector<KtMTextFragmentData> fragments;
    getNonBreakingFragments(db, fragments, plain);
    for (int i = 0; i < fragments.length(); ++i)
        runDrawText(draw, fragments[i], matrix);
}

void StackedText::calculateSize(TextProps &run, KtDbDatabase *db)
{
    calculateSize(run, db, nullptr);
}

// Measures both halves as separate runs in the style of the stack, then writes the stack's size
// back into run. TextProps::calculateSize turns the vertical flag off before calling this.
void StackedText::calculateSize(TextProps &run, KtDbDatabase *db, KtGiWorldDraw *draw)
{
    const double size = run.textSize();
    const bool shape = ktdbTextIsShapeFont(run);
    const auto measurePart = [&](const wchar_t *partText, int partLength, bool noSlant) {
        TextProps part;
        // Only the text style is taken over; the run's word and its earlier measures stay out of
        // the half.
        static_cast<KtGiTextStyle &>(part) = run;
        if (noSlant)
            part.setObliquingAngle(0.0);
        // Here a length of zero or less means an empty half, whereas in a TextProps a negative
        // length would mean zero-terminated text.
        part.wordText = partLength > 0 ? partText : nullptr;
        part.wordLength = partLength > 0 ? partLength : 0;
        part.calculateSize(draw, db, true);
        return part;
    };
    const TextProps upper = measurePart(upperText, upperLength, false);
    upperInkWidth = upper.inkWidth;
    upperWidth = upper.width;
    upperHeight = upper.height;
    upperBoxMinX = upper.boxMin.x;
    upperBoxMaxX = upper.boxMax.x;
    const TextProps lower = measurePart(lowerText, lowerLength, false);
    lowerInkWidth = lower.inkWidth;
    lowerWidth = lower.width;
    lowerHeight = lower.height;
    lowerBoxMinX = lower.boxMin.x;
    totalHeight = upperHeight + lowerHeight;

    const double angle = run.obliquingAngle();
    const double s = std::fabs(angle) > kRunTol ? std::tan(angle) * size : 0.0;
    if (stackType == L'#') {
        stackWidth = lowerInkWidth + upperWidth;
        run.inkWidth = stackWidth;
        run.width = lowerWidth + upperWidth;
        if (s != 0.0) {
            // Follows the layout in getStackedFragments: the upper half's ink, a gap of size / 3,
            // then the lower half from its ink edge, plus any overhang of a slant to the right.
            if (shape) {
                run.width = upperBoxMaxX - upperBoxMinX + size / 3.0
                            + (lowerWidth - lowerBoxMinX + std::max(0.0, s));
            } else {
                const double parts = upperWidth + lowerWidth + std::fabs(s);
                run.width = (s < 0.0 ? size * 1.4 / 3.0 : size * 1.4 / 12.0) + parts;
            }
        }
    } else {
        const bool upperWider = upperWidth >= lowerWidth;
        stackWidth = std::max(upperInkWidth, lowerInkWidth);
        run.inkWidth = stackWidth;
        // The wider half sets the width, less half of its left edge offset: a width of 6 with an
        // offset of 0.4 gives 5.8.
        run.width =
                std::max(upperWidth, lowerWidth) - 0.5 * (upperWider ? upperBoxMinX : lowerBoxMinX);
        run.boxMax.x = std::max(upper.boxMax.x, lower.boxMax.x);
        if (s != 0.0) {
            if (shape) {
                // The wider part without slant; the slant's overhang is added once.
                const TextProps flat = upperWider ? measurePart(upperText, upperLength, true)
                                                  : measurePart(lowerText, lowerLength, true);
                run.width = flat.width - 0.5 * flat.boxMin.x + std::fabs(s);
            } else {
                upperWidth += std::fabs(s);
                lowerWidth += std::fabs(s);
                run.width = std::fabs(s) + std::max(upper.width, lower.width);
            }
        }
        // Halves set one above the other have a gap of size / 3 between them, h / 6 on each side
        // of the bar. A "#" stack has no such gap.
        totalHeight += size / 3.0;
    }
    run.boxMin.x = std::min(upperBoxMinX, lowerBoxMinX);
    // The width above already contains the slant; leadingSpace would otherwise count slantLeft
    // again.
    run.slantLeft = 0.0;
    run.slantRight = 0.0;
    run.isStacked = true;
    // The run's own heights are the stack's.
    run.height = totalHeight;
    run.lineHeight = totalHeight;
    // With size 3 and halves 3 high this is 7 for each stack type, while a "#" stack's totalHeight
    // is 6.
    alignedHeight = upperHeight + lowerHeight + size / 3.0;
}

// Writes the stack back as its MText code: the start code, the upper text, the type character, the
// lower text and ";". A type of 0 is written as "/", so the two halves stay separated.
KtString StackedText::getContentString() const
{
    KtString out(KtDbMText::stackStart());
    if (upperText != nullptr)
        out.append(KtString(upperText).substr(upperLength));
    out.append(static_cast<wchar_t>(stackType != 0 ? stackType : L'/'));
    if (lowerText != nullptr)
        out.append(KtString(lowerText).substr(lowerLength));
    out.append(L";");
    return out;
}
