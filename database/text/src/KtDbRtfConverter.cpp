// RTF text converted into MText contents.
#include "KtDbRtfConverter.h"

#include "KtCmEntityColor.h"
#include "PvRealText.h"

#include <cmath>
#include <cstring>

namespace {

// 240 twips (12 points) are one MText unit; a multiple line spacing counts 240ths of a line.
constexpr double kRtfConvTwipsToUnits = 0.004166666666666667;
// Half-points are counted in whole points and 12 points are a height of 1.0.
constexpr double kRtfConvPointsToHeight = 0.08333333333333333;

// Five fixed decimals, the form MText codes carry their numbers in.
KtString rtfConvFixed5(double value)
{
    // The widest double in fixed notation is well under 400 characters.
    char text[400];
    // A negative return means the number could not be written into the buffer; "0" stands in for
    // it, so a switch still carries a valid number.
    if (pvFltToF(text, sizeof(text), value, 5) < 0)
        return KtString(L"0");
    return KtString(text);
}

// Paragraph numbers: twips as units, an exact zero as "0".
KtString rtfConvParaNumber(int twips)
{
    // 240 twips give "1.00000" and -360 give "-1.50000"; zero takes the short form instead of
    // "0.00000".
    if (twips == 0)
        return KtString(L"0");
    return rtfConvFixed5(double(twips) * kRtfConvTwipsToUnits);
}

// The caller owns the first flag and passes it to each call in turn, so commas fall only between
// items: an "i" item and then an "l" item make "i-1.00000,l2.00000".
void rtfConvAddItem(KtString &text, bool &first, const wchar_t *item, const KtString &value)
{
    if (!first)
        text.append(L',');
    first = false;
    text.append(item);
    text.append(value);
}

// Decides in switchConverterState whether a \p switch is needed. It has to cover the same fields
// as fillParaGroupSwitch: a field missing here would not start a switch, and one missing there
// could give a switch with no items.
bool rtfConvSameParaProps(const KtDbRtfDecoder::DcsParaProps &a,
                          const KtDbRtfDecoder::DcsParaProps &b)
{
    return a.m_nIdentLeft == b.m_nIdentLeft && a.m_nIdentRight == b.m_nIdentRight
           && a.m_nIdentFirst == b.m_nIdentFirst && int(a.m_paraJust) == int(b.m_paraJust);
}

// The counterpart for \px. The multiple flag counts as a difference by itself, because the same
// number means another spacing once the flag changes.
bool rtfConvSameParaExProps(const KtDbRtfDecoder::DcsParaExProps &a,
                            const KtDbRtfDecoder::DcsParaExProps &b)
{
    return a.m_nSpcBefore == b.m_nSpcBefore && a.m_nSpcAfter == b.m_nSpcAfter
           && a.m_nSpcBetween == b.m_nSpcBetween && a.m_bSpcMult == b.m_bSpcMult;
}

bool rtfConvIsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool rtfConvIsSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

void KtDbRtfWriter::writeString(const wchar_t *text, int count)
{
    if (!text || count <= 0)
        return;
    m_buffer.append(text, count);
}

// Inserts instead of appending, which lets a paragraph switch go in ahead of text already written.
// A position outside the buffer is moved to its nearer end.
void KtDbRtfWriter::writeString(int position, const wchar_t *text, int count)
{
    if (!text || count <= 0)
        return;
    if (position < 0)
        position = 0;
    if (position > m_buffer.length())
        position = m_buffer.length();
    m_buffer.insertAt(position, text, count);
}

// The length given back leaves out one trailing NUL, whether it was there before or is added here.
// A second call with terminate set finds the NUL and adds no other. The pointer leads into
// m_buffer, so later writes may make it stale.
const wchar_t *KtDbRtfWriter::getBuffer(int *length, bool terminate)
{
    int units = m_buffer.length();
    if (units > 0 && m_buffer[units - 1] == L'\0')
        --units;
    else if (terminate)
        m_buffer.push_back(L'\0');
    if (length)
        *length = units;
    return m_buffer.asArrayPtr();
}

KtDbRtfConverter::KtDbRtfConverter()
{
    // One level exists from the start, so currentLevel() has an element to return even before
    // doParseBegin runs.
    m_stateStack.push_back(CtsState());
}

KtDbRtfConverter::~KtDbRtfConverter() = default;

// The reference points into the stack itself. Fetch it again after a push or a removal instead of
// holding on to it.
KtDbRtfConverter::CtsState &KtDbRtfConverter::currentLevel()
{
    return m_stateStack.last();
}

void KtDbRtfConverter::writeText(const KtString &text)
{
    // Wide units, not characters as the string counts them.
    writeText(text.kwszPtr());
}

void KtDbRtfConverter::writeText(const wchar_t *text)
{
    // wcslen needs a terminated, non-null text, and anything behind an embedded NUL is left out.
    m_writer.writeString(text, int(wcslen(text)));
}

// Puts writer, state and level stack into step with a fresh MText group. The remembered "last"
// values have to match what MText assumes at that point, because switchConverterState leaves out
// every switch that equals them.
void KtDbRtfConverter::doParseBegin()
{
    KtDbRtfDecoder::doParseBegin();
    writeText(L"{");
    m_state = kCteText;
    // Levels left over from an earlier parse go, and exactly one fresh level takes their place.
    m_stateStack.setLogicalLength(0);
    m_stateStack.push_back(CtsState());
    CtsState &level = currentLevel();
    // No font is known to be in force, so the empty string makes the first font switch differ and
    // be written.
    level.m_lastFontSwitch.setEmpty();
    // Underline and strike-through off and colour ByLayer are what MText starts with.
    level.m_lastUnderlineSwitch = L"\\l";
    level.m_lastStrikeSwitch = L"\\k";
    level.m_lastColorSwitch = L"\\C256;";
    level.m_dHeight = 1.0;
    level.m_dHeightFactor = 1.0;
    level.m_lastParaExProps = DcsParaExProps{};
    level.m_lastParaProps = DcsParaProps{};
    m_charRun.setEmpty();
    m_bParaStart = true;
    // Taken after the opening brace is written, so a \p switch inserted here lands inside the
    // braces.
    m_nParaStartPos = m_writer.m_buffer.length();
}

void KtDbRtfConverter::doParseEnd()
{
    // The decoder may still hand over a character it held back.
    KtDbRtfDecoder::doParseEnd();
    // Switches still pending apply to no text and are dropped; a character run is not.
    switchConverterState(kCteSwitchesPending);
    writeText(L"}");
}

// Notes formatting changes without writing them. Each case first moves to the pending state, which
// writes out any character run still under the old formatting, and then stores its switch in the
// current level. A later change of the same kind overwrites the stored switch, so only the last
// one before the next text counts.
void KtDbRtfConverter::doPropertyChanged(DceProperty property)
{
    const DcsStateGroup *group = m_pCurGroup;
    if (!group)
        return;
    switch (int(property)) {
    case 0: // bold
    case 1: // italic
    case 5: // font
        appendFontSwitch();
        break;
    case 2: // underline
        switchConverterState(kCteSwitchesPending);
        currentLevel().m_underlineSwitch = group->m_charProps.m_bUnderline ? L"\\L" : L"\\l";
        break;
    case 3: // strike-through
        switchConverterState(kCteSwitchesPending);
        currentLevel().m_strikeSwitch = group->m_charProps.m_bStrike ? L"\\K" : L"\\k";
        break;
    case 4: // colour
        appendColorSwitch();
        break;
    case 6: { // font size
        switchConverterState(kCteSwitchesPending);
        CtsState &level = currentLevel();
        // Whole points only: 21 half-points are 10 points.
        const int points = int(group->m_charProps.m_nFontSize) / 2;
        // \H with an x is relative to the height already written. From height 1.0 a size of 48
        // half-points is 24 points, height 2.0 and factor 2.0; going back to 24 half-points then
        // gives 1.0 / 2.0 = 0.5. m_dHeight moves only when the switch is really written.
        level.m_dHeightFactor = double(points) * kRtfConvPointsToHeight / level.m_dHeight;
        level.m_heightSwitch.format(L"\\H%lsx;", rtfConvFixed5(level.m_dHeightFactor).kwszPtr());
        break;
    }
    case 7:
    case 8:
    case 9:
    case 10: // indents, justification
        switchConverterState(kCteSwitchesPending);
        // Only the prefix is stored, as a mark that something changed. The items are filled in
        // from the group's values when the switch is written, so several indent keywords in a row
        // share one switch.
        currentLevel().m_paraSwitch = L"\\p";
        break;
    case 11:
    case 12:
    case 13:
    case 14: // spacing
        switchConverterState(kCteSwitchesPending);
        currentLevel().m_paraExSwitch = L"\\px";
        break;
    case 15: // list text
        if (group->m_listText.m_bListState) {
            // The level is copied to a local first, so push_back is not handed a reference into
            // the storage it may move.
            const CtsState copy = currentLevel();
            m_stateStack.push_back(copy);
            switchConverterState(kCteText);
            writeText(L"{");
        } else {
            // Writes out a character run but no switches. Setting m_state directly afterwards
            // passes over the pending ones, which disappear with the level removed below.
            switchConverterState(kCteSwitchesPending);
            m_state = kCteText;
            // The outermost level stays: a list-text end that opened nothing has nothing to close.
            if (m_stateStack.length() > 1) {
                // The closing brace ends the formatting of the MText group, and removing the level
                // brings back the remembered switches that were in force outside it. The two have
                // to stay together.
                writeText(L"}");
                m_stateStack.removeAt(m_stateStack.length() - 1);
            }
        }
        break;
    default:
        break;
    }
}

// Sends a character one of three ways: a line feed, backslash or brace is written as an MText
// code, other characters below 0x100 collect in m_charRun, and the rest go straight to the writer.
// Each way sets the state first, so pending switches come out ahead of the character they apply
// to.
void KtDbRtfConverter::doDecodedCharOutput(wchar_t c, const wchar_t *second)
{
    wchar_t unit2 = second ? *second : L'\0';
    // wchar_t holds any code point here: a surrogate pair becomes the one character it
    // encodes, and half a pair is no character at all.
    if (rtfConvIsSurrogate(c)) {
        // 0xD83D with 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The second unit is cleared
        // in either case, so it is not written again below.
        if (rtfConvIsHighSurrogate(c) && unit2 >= 0xDC00 && unit2 <= 0xDFFF)
            c = wchar_t(0x10000 + ((unsigned(c) - 0xD800) << 10) + (unsigned(unit2) - 0xDC00));
        else
            c = wchar_t(0xFFFD);
        unit2 = L'\0';
    }
    switch (c) {
    case L'\n':
        // The state change comes before \P, so text and switches of the old paragraph stay in it;
        // the new paragraph start is recorded only after \P is in the buffer.
        switchConverterState(kCteText);
        writeText(L"\\P");
        m_bParaStart = true;
        m_nParaStartPos = m_writer.m_buffer.length();
        return;
    case L'\\':
        switchConverterState(kCteText);
        writeText(L"\\\\");
        return;
    case L'{':
        switchConverterState(kCteText);
        writeText(L"\\{");
        return;
    case L'}':
        switchConverterState(kCteText);
        writeText(L"\\}");
        return;
    default:
        break;
    }
    // The cast to unsigned keeps a negative value, possible where wchar_t is signed, out of this
    // branch.
    if (unsigned(c) < 0x100) {
        switchConverterState(kCteCharRun);
        if (c != L'\0')
            m_charRun.append(c);
        if (unit2 != L'\0')
            m_charRun.append(unit2);
        return;
    }
    switchConverterState(kCteText);
    m_writer.writeString(&c, 1);
    if (unit2 != L'\0')
        m_writer.writeString(&unit2, 1);
}

// The work is done on leaving a state: a character run is written out, pending switches are
// written or dropped, and plain text needs nothing. Staying in the same state returns at once,
// which is how characters build up into one run and switches replace one another.
void KtDbRtfConverter::switchConverterState(CteState state)
{
    if (m_state == state)
        return;
    if (m_state == kCteCharRun) {
        if (!m_charRun.isEmpty()) {
            writeText(m_charRun);
            m_charRun.setEmpty();
        }
    } else if (m_state == kCteSwitchesPending && m_pCurGroup) {
        CtsState &level = currentLevel();
        const DcsStateGroup &group = *m_pCurGroup;
        const bool listText = group.m_listText.m_bListState;

        if (!level.m_paraExSwitch.isEmpty()) {
            // Inside list text the paragraph switch is dropped and the remembered values stay, so
            // they still describe only what was written.
            if (!listText
                && !rtfConvSameParaExProps(group.m_paraExProps, level.m_lastParaExProps)) {
                KtString text = level.m_paraExSwitch;
                // Has to run before m_lastParaExProps is updated, since it lists the fields that
                // differ from those remembered values.
                fillParaExGroupSwitch(text);
                writeText(text);
                level.m_lastParaExProps = group.m_paraExProps;
            }
            level.m_paraExSwitch.setEmpty();
        }
        if (!level.m_paraSwitch.isEmpty()) {
            if (!listText && !rtfConvSameParaProps(group.m_paraProps, level.m_lastParaProps)) {
                KtString text = level.m_paraSwitch;
                fillParaGroupSwitch(text);
                // The switch holds for the whole paragraph, even when the RTF changes it late.
                if (m_bParaStart) {
                    // The first \p of a paragraph goes to the paragraph's start, ahead of text
                    // already there. Clearing the flag makes a further change in the same
                    // paragraph go to the current position instead.
                    m_writer.writeString(m_nParaStartPos, text.kwszPtr(),
                                         int(wcslen(text.kwszPtr())));
                    m_bParaStart = false;
                } else {
                    writeText(text);
                }
                level.m_lastParaProps = group.m_paraProps;
            }
            level.m_paraSwitch.setEmpty();
        }

        struct
        {
            KtString *pending;
            KtString *last;
        } const kinds[] = {
                {&level.m_fontSwitch, &level.m_lastFontSwitch},
                {&level.m_underlineSwitch, &level.m_lastUnderlineSwitch},
                {&level.m_strikeSwitch, &level.m_lastStrikeSwitch},
                {&level.m_colorSwitch, &level.m_lastColorSwitch},
        };

        // One rule for all four kinds: a switch equal to the last one written is dropped.
        // Underline turned on and off again before any text leaves a pending \l against a last \l,
        // and nothing is written.
        for (const auto &kind : kinds) {
            if (kind.pending->isEmpty())
                continue;
            if (kind.pending->compare(*kind.last) != 0) {
                writeText(*kind.pending);
                *kind.last = *kind.pending;
            }
            kind.pending->setEmpty();
        }
        if (!level.m_heightSwitch.isEmpty()) {
            // A factor of 0 or beyond the doubles (a size of 0 before or after) sets no height
            // MText could use, and would leave every later factor infinite or undefined.
            const double factor = level.m_dHeightFactor;
            // The tolerance takes a factor that differs from 1 only by rounding as no change, as
            // when the size is changed and set back before any text.
            if (std::fabs(factor - 1.0) > 1e-10 && std::isfinite(factor) && factor > 0.0
                && std::isfinite(level.m_dHeight * factor) && level.m_dHeight * factor > 0.0) {
                writeText(level.m_heightSwitch);
                level.m_dHeight *= factor;
            }
            level.m_heightSwitch.setEmpty();
        }
    }
    m_state = state;
}

// Font name, bold and italic share one MText switch, so a change to any of them rebuilds the whole
// of it. Without a font number (-1) there is no name to write and no switch is made, for bold and
// italic either.
void KtDbRtfConverter::appendFontSwitch()
{
    const DcsStateGroup *group = m_pCurGroup;
    if (!group || group->m_charProps.m_nFont == -1)
        return;
    switchConverterState(kCteSwitchesPending);
    const DcsFont font = searchFontInTable(group->m_charProps.m_nFont);
    unsigned family = 0;
    // The family fills the high four bits and the pitch the low ones, as in the Windows
    // pitch-and-family byte: swiss with pitch 2 gives 0x20 | 2 = 34, written as p34.
    switch (int(font.m_fontFamily)) {
    case 1:
        family = 0x10;
        break; // roman
    case 2:
        family = 0x20;
        break; // swiss
    case 3:
        family = 0x30;
        break; // modern
    case 4:
        family = 0x40;
        break; // script
    case 5:
        family = 0x50;
        break; // decor
    default:
        break; // nil, tech and bidi have no family bits
    }
    currentLevel().m_fontSwitch.format(L"\\f%ls|b%u|i%u|c%u|p%u;", font.m_fontName.kwszPtr(),
                                       unsigned(group->m_charProps.m_bBold ? 1 : 0),
                                       unsigned(group->m_charProps.m_bItalic ? 1 : 0),
                                       unsigned(font.m_nCharset), unsigned(font.m_nPitch) | family);
}

// Picks one of three forms: \C256 for ByLayer, \C with an index when the index table holds exactly
// this colour, and \c with the full value otherwise.
void KtDbRtfConverter::appendColorSwitch()
{
    switchConverterState(kCteSwitchesPending);
    const DcsStateGroup *group = m_pCurGroup;
    CtsState &level = currentLevel();
    const int index = group ? int(group->m_charProps.m_nColor) : -1;
    // A colour number outside the table names no colour: ByLayer, as for black.
    if (index < 0 || index >= m_colorTable.length()) {
        level.m_colorSwitch = L"\\C256;";
        return;
    }
    const DcsColor &entry = m_colorTable[index];
    const unsigned red = entry.m_redComponent;
    const unsigned green = entry.m_greenComponent;
    const unsigned blue = entry.m_blueComponent;
    // Black, the automatic colour 0 included, is ByLayer rather than a true colour.
    if (red == 0 && green == 0 && blue == 0) {
        level.m_colorSwitch = L"\\C256;";
        return;
    }
    KtCmEntityColor color;
    (void)color.setRGB(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                       static_cast<unsigned char>(blue));
    const short aci = color.colorIndex();
    // Red is in the high byte here, to compare with lookUpRGB. The \c switch below has red in the
    // low byte: 255, 128, 0 becomes 255 + 32768 = 33023.
    const unsigned rgb = (red << 16) | (green << 8) | blue;
    if (aci >= 0 && aci <= 255
        && KtCmEntityColor::lookUpRGB(static_cast<unsigned char>(aci)) == rgb) {
        level.m_colorSwitch.format(L"\\C%u;", unsigned(aci));
        return;
    }
    level.m_colorSwitch.format(L"\\c%u;", red + 256u * green + 65536u * blue);
}

// The first entry with the number wins when a number occurs twice. An unknown number falls back to
// the first font of the table, and an empty table to a default-constructed entry.
KtDbRtfDecoder::DcsFont KtDbRtfConverter::searchFontInTable(int fontNum) const
{
    for (const DcsFont &font : m_fontTable) {
        if (font.m_nFontNum == fontNum)
            return font;
    }
    if (!m_fontTable.isEmpty())
        return m_fontTable.first();
    return DcsFont();
}

// Lists only the values that differ from those last written. A first-line indent of -240 and a
// left indent of 480 against zeros give "\pi-1.00000,l2.00000;". It reads m_pCurGroup unchecked,
// so the caller has to make sure there is a group.
void KtDbRtfConverter::fillParaGroupSwitch(KtString &text) const
{
    const DcsParaProps &now = m_pCurGroup->m_paraProps;
    const DcsParaProps &last = m_stateStack[m_stateStack.length() - 1].m_lastParaProps;
    bool first = true;
    if (now.m_nIdentFirst != last.m_nIdentFirst)
        rtfConvAddItem(text, first, L"i", rtfConvParaNumber(now.m_nIdentFirst));
    if (now.m_nIdentLeft != last.m_nIdentLeft)
        rtfConvAddItem(text, first, L"l", rtfConvParaNumber(now.m_nIdentLeft));
    if (now.m_nIdentRight != last.m_nIdentRight)
        rtfConvAddItem(text, first, L"r", rtfConvParaNumber(now.m_nIdentRight));
    if (int(now.m_paraJust) != int(last.m_paraJust)) {
        static const wchar_t *const kJust[] = {L"l", L"r", L"c", L"j"};
        const int just = int(now.m_paraJust);
        // A justification outside the four known values is written as left.
        rtfConvAddItem(text, first, L"q", KtString(just >= 0 && just < 4 ? kJust[just] : L"l"));
    }
    text.append(L';');
}

void KtDbRtfConverter::fillParaExGroupSwitch(KtString &text) const
{
    const DcsParaExProps &now = m_pCurGroup->m_paraExProps;
    const DcsParaExProps &last = m_stateStack[m_stateStack.length() - 1].m_lastParaExProps;
    bool first = true;
    if (now.m_nSpcBefore != last.m_nSpcBefore)
        rtfConvAddItem(text, first, L"b", rtfConvParaNumber(now.m_nSpcBefore));
    if (now.m_nSpcAfter != last.m_nSpcAfter)
        rtfConvAddItem(text, first, L"a", rtfConvParaNumber(now.m_nSpcAfter));
    // A change of value or of flag writes the item again, because the flag picks the code: 360 as
    // a multiple is "sm1.50000", otherwise "sa1.50000".
    if (now.m_nSpcBetween != last.m_nSpcBetween || now.m_bSpcMult != last.m_bSpcMult)
        rtfConvAddItem(text, first, now.m_bSpcMult ? L"sm" : L"sa",
                       rtfConvParaNumber(now.m_nSpcBetween));
    text.append(L';');
}

// Runs a whole conversion on a converter of its own. When parsing fails, result keeps its old
// value and the partial text is lost with the converter. A null rtf reads as empty input and gives
// "{}".
Tavo::ErrorStatus ktDbConvertRtfToMText(KtString &result, const wchar_t *rtf)
{
    KtDbRtfConverter converter;
    converter.m_writer.m_buffer.setLogicalLength(0);
    const Tavo::ErrorStatus status = converter.parse(rtf);
    if (status != Tavo::eOk)
        return status;
    result = converter.m_writer.getBuffer(nullptr, true);
    return Tavo::eOk;
}
