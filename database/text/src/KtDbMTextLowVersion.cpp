// MText contents for older readers: the contents rebuilt from the laid-out lines, and the
// split of a column text into one contents string per column.

#include "KtDbDatabase.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "KtMTextIterator.h"
#include "KtMTextLayout.h"
#include "KtTextIndent.h"
#include "PvCharMapper.h"

#include <algorithm>
#include <cmath>
#include <stack>
#include <string>

namespace {

// Turns MText contents into plainer strings by laying the text out first and then writing the
// laid-out lines back as contents. lowVersionLayOut parses the contents into runs and groups them
// into paragraphs of lines, and both KtDbMTextImp entry points work on that result.
// getLowVersionString measures the lines, then writes them with their horizontal offsets as white
// space where a paragraph has no codes. decomposeMText instead adds up line heights and starts a
// new string in m_columnContents when a line passes the column's limit. Both write measurements
// into the caller's data, so a caller that needs its own values passes a copy.
const double kLowVersionTiny = 1e-10;

// A layout of contents as drawing makes it, for the lowered contents and the column split.
struct LowVersionLayout
{
    // Owns the characters the parser reads, and so stays beside the runs parsed from them.
    std::wstring contents;
    TextProps base;
    KtList<TextProps> runs;
    std::stack<TextProps> styles;
    PvVector<KtTextIndent> indents;
    PvVector<KtMTextParagraph> paragraphs;
};

// Fills out from contents. A null db falls back to the text's own database for loading the style,
// while the parser and getParagraphs still receive db as passed.
void lowVersionLayOut(const KtDbMTextImp &imp, KtDbDatabase *db, KtMTextRendererData &data,
                      const KtString &contents, LowVersionLayout &out)
{
    (void)fromKtDbTextStyle(out.base, imp.textStyleId());
    (void)out.base.imp()->loadStyleRec(db ? db : imp.database());
    out.base.setUpsideDown(false);
    out.base.setBackward(false);
    out.base.color = imp.color().entityColor();
    out.base.setTextSize(data.m_textHeight);
    out.base.wordText = nullptr;
    out.base.wordLength = 0;
    // The stack takes a copy, so base has to be complete here; a later change to it would not
    // reach the parser.
    out.styles.push(out.base);
    out.contents = contents.kwszPtr() ? contents.kwszPtr() : L"";
    KtMTextIterator parser(out.contents.c_str(), -1, KtMTextIterator::drawingCodePage(db), db,
                           out.base.imp()->getFont(), out.base.imp()->getBigFont());
    parser.database = db;
    parser.fieldsEnabled = data.m_fieldMarkers != 0;
    parser.baseHeight = data.m_textHeight;
    (void)parser.process(out.runs, out.styles, out.indents, false, true, false);
    getParagraphs(getMtextExtentWorldDraw(), db, data, out.runs, out.indents, out.paragraphs);
}

bool lowVersionCentreColumn(int attachment)
{
    return attachment == 2 || attachment == 5 || attachment == 8;
}

bool lowVersionRightColumn(int attachment)
{
    return attachment == 3 || attachment == 6 || attachment == 9;
}

} // namespace

// Works in two passes: the first measures the lines and gives the block's width and height, from
// which the left edge and the starting point follow; the second needs both to place fragments and
// write the text.
KtString KtDbMTextImp::getLowVersionString(KtDbDatabase *db, KtMTextRendererData &data, bool) const
{
    LowVersionLayout layout;
    lowVersionLayOut(*this, db, data, replaceNonBreakSymbol(data.m_contents), layout);
    PvVector<KtMTextParagraph> &paragraphs = layout.paragraphs;

    // Measure, as drawing does, for the start point of the lines.
    const double h = data.m_textHeight;
    double widest = 0.0;
    double sum = 0.0;
    double lowest = 0.0;
    const KtMTextLine *previous = nullptr;
    // Every line records a part below it, but only one under its paragraph's own spacing
    // carries a spacing of its own; the others end by the text's spacing style.
    bool lastCarries = false;
    bool first = true;
    for (int i = 0; i < paragraphs.length(); ++i)
        for (int j = 0; j < paragraphs[i].lines.length(); ++j) {
            KtMTextLine &line = paragraphs[i].lines[j];
            const KtTextIndent &indent = paragraphs[i].indent;
            line.calcLineParam(first, data, previous, indent, true);
            if (first)
                data.m_ascent = line.maxAscent;
            first = false;
            widest = std::max(widest, line.width);
            sum += line.lineSpace;
            // Overwritten for each line, so after the loop it is the minY of the last line, not
            // the minimum of them all.
            lowest = line.minY;
            previous = &line;
            lastCarries =
                    indent.hasLineSpacing && indent.lineSpacingKind != KtTextIndent::kSpacingNone;
        }
    data.m_descent = std::fabs(lowest);
    // The sum ends at the last line's spacing, so the part below it is added. With sum 10 and
    // lowest -0.5, the last branch gives 10.5; a positive lowest adds nothing.
    double height = sum;
    if (previous && lastCarries)
        height += previous->carryBelow;
    else if (data.m_lineSpacingStyle == 2)
        height += h / 3.0;
    else
        height -= std::min(lowest, 0.0);
    data.m_extentsWidth = widest;
    data.m_extentsHeight = height;

    int a = data.m_attachment;
    // An attachment outside 1 to 9 is handled as 1, top left.
    if (a < 1 || a > 9)
        a = 1;
    const bool centreColumn = lowVersionCentreColumn(a);
    const bool rightColumn = lowVersionRightColumn(a);
    // Left edge of the whole block, against which line offsets are measured. A centred block 8
    // wide at x = 10 has its edge at 6.
    double x0 = data.m_location.x;
    if (centreColumn)
        x0 -= widest / 2.0;
    else if (rightColumn)
        x0 -= widest;
    KtGePoint3d start = data.m_location;
    if (a >= 4 && a <= 6)
        start.y += height / 2.0;
    else if (a >= 7)
        start.y += height;

    KtString result;
    // Holds the paragraph break until another paragraph follows, so the result never ends with a
    // break after the last one.
    KtString pending;
    bool previousHadCode = false;
    for (int i = 0; i < paragraphs.length(); ++i) {
        KtMTextParagraph &paragraph = paragraphs[i];
        const KtString code = paragraph.indent.getParamAsString(true);
        pending.append(code);
        const bool hasCode = !code.isEmpty();
        result.append(pending);
        pending.setEmpty();
        start.x = data.m_location.x;
        // Set afresh for each paragraph, since alignPosition receives these flags along with the
        // start point.
        bool centre = centreColumn;
        bool right = rightColumn;
        paragraph.alignPosition(start, centre, right, data.m_width);
        const double alignedX = start.x;
        for (int j = 0; j < paragraph.lines.length(); ++j) {
            KtMTextLine &line = paragraph.lines[j];
            PvVector<KtMTextFragmentData> fragments;
            start.x = alignedX;
            line.getFragments(start, centre, right, j == 0, fragments, 0, data.m_width,
                              getMtextExtentWorldDraw());
            if (!hasCode) {
                // An offset of up to a tenth of the text height counts as none: with h = 2.5,
                // anything up to 0.25 gets no white space. Such a line gets "\pi0;" if the
                // paragraph before had codes, so that its indent does not carry on.
                if (fragments.isEmpty() || fragments[0].position.x - x0 <= h / 10.0) {
                    if (previousHadCode && i > 0)
                        result.append(L"\\pi0;");
                } else {
                    result.append(fragments[0].getWSpace(fragments[0].position.x - x0, db, false));
                }
            }
            // Each line is written starting from the base properties, not from the state the line
            // before ended in.
            KtMTextFragmentData current = layout.base;
            result.append(line.getContentString(current, db, false));
        }
        previousHadCode = hasCode;
        pending = KtDbMText::paragraphBreak();
    }
    return result;
}

KtString KtDbMTextImp::getR15String(KtDbDatabase *db, KtMTextRendererData &data) const
{
    return getLowVersionString(db, data, false);
}

KtString KtDbMTextImp::getR18String(KtDbDatabase *db, KtMTextRendererData &data) const
{
    return getLowVersionString(db, data, false);
}

// Splits the contents into m_columnContents. A column's height limit and the index of the last
// column permitted are settled first, then lines are added up against them.
KtString KtDbMTextImp::decomposeMText(KtDbDatabase *db, KtMTextRendererData &data, int version)
{
    std::wstring text = data.m_contents.kwszPtr() ? data.m_contents.kwszPtr() : L"";
    for (std::size_t at = text.find(L"\\~"); at != std::wstring::npos; at = text.find(L"\\~", at))
        text.replace(at, 2, 1, L'\u00A0');

    const bool dynamic = m_columnType == KtDbMText::kDynamicColumns;
    // Has to come before the layout, which takes its width from data.
    if (dynamic && !m_columnAutoHeight && std::fabs(m_columnWidth) <= kLowVersionTiny)
        data.m_width = data.m_textHeight;

    LowVersionLayout layout;
    lowVersionLayOut(*this, db, data, KtString(text.c_str()), layout);
    PvVector<KtMTextParagraph> &paragraphs = layout.paragraphs;

    double limit = data.m_height;
    int last = m_columnCount - 1;
    if (dynamic && m_columnAutoHeight) {
        // Automatic height sets no practical bound on the number of columns.
        last = 65535;
    } else if (dynamic) {
        if (m_columnHeights.isEmpty()) {
            // Without heights column 0 is also the last one, so nothing is split.
            last = 0;
        } else {
            limit = m_columnHeights[0];
            last = m_columnCount - 1;
            // A first height under a fifth of the text height turns splitting off, because the
            // break test needs a limit that is not negative. With text height 2.5, a height of 0.4
            // keeps the text in one column.
            if (limit < data.m_textHeight / 5.0)
                limit = -1.0;
        }
    }
    data.m_extentsHeight = limit;

    // Columns from an earlier split are reused while the checksum of the contents still matches
    // the stored one.
    if (!m_columnContents.empty()
        && std::fabs(PvCharMapper::getCheckSumUnicode(data.m_contents.kwszPtr(),
                                                      data.m_contents.length())
                     - data.m_contentsChecksum)
                   <= kLowVersionTiny)
        return m_columnContents.front();

    m_columnContents.clear();
    KtString pending;
    KtString column;
    double y = 0.0;
    int c = 0;
    bool first = true;
    const KtMTextLine *previous = nullptr;
    for (int i = 0; i < paragraphs.length(); ++i) {
        KtMTextParagraph &paragraph = paragraphs[i];
        const KtTextIndent &indent = paragraph.indent;
        // Paragraph codes are written from version 24 on; versions 24 to 27 ask for them with
        // true, later ones with false.
        if (version > 23)
            pending.append(indent.getParamAsString(version < 28));
        column.append(pending);
        pending.setEmpty();
        if (indent.hasSpacing)
            y += indent.spaceBefore;
        for (int j = 0; j < paragraph.lines.length(); ++j) {
            KtMTextLine &line = paragraph.lines[j];
            line.calcLineParam(first, data, previous, indent, true);
            KtMTextFragmentData current = layout.base;
            // The line's depth below its baseline counts too. With limit 10, y 8, lineSpace 1.5
            // and minY -0.6 the bottom is at 10.1, so the line moves on, though 9.5 alone would
            // fit. The text's first line never breaks, so no empty column comes first.
            const bool breaks = m_columnType != KtDbMText::kNoColumns && limit >= -kLowVersionTiny
                                && !first && c < last && y + line.lineSpace - line.minY > limit;
            if (!breaks) {
                y += line.lineSpace;
                column.append(line.getContentString(current, db, false));
            } else {
                m_columnContents.push_back(column);
                // Measured again as the first line of a column, and y restarts from it, which
                // drops the space before its paragraph. The line is placed without a limit test,
                // so one taller than the column still goes in.
                line.calcLineParam(true, data, &line, indent, false);
                y = line.lineSpace;
                // The paragraph's codes are repeated because each column string has to stand on
                // its own; the break before a new paragraph already ended the previous column.
                column = version < 24 ? KtString() : indent.getParamAsString(false);
                column.append(line.getContentString(current, db, false));
                ++c;
                if (dynamic && !m_columnAutoHeight) {
                    // c is already the new column's index. With fewer heights than columns, the
                    // last limit stays in force. Heights 10 and 14 leave m_extentsHeight at 14
                    // once the second column starts.
                    if (c < m_columnHeights.length())
                        limit = m_columnHeights[c];
                    data.m_extentsHeight = std::max(data.m_extentsHeight, limit);
                }
            }
            first = false;
            previous = &line;
        }
        pending = KtDbMText::paragraphBreak();
        if (indent.hasSpacing)
            y += indent.spaceAfter;
    }
    // The last column has no break to store it, so it is added here. Without columns the list
    // stays empty and the whole text is only returned.
    if (!column.isEmpty() && m_columnType != KtDbMText::kNoColumns)
        m_columnContents.push_back(column);
    return column;
}
