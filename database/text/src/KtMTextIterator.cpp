// The MText format-code parser.

#include "KtMTextIterator.h"

#include "KtDbImpDatabase.h"
#include "KtFont.h"
#include "KtFontManager.h"
#include "KtFontServices.h"
#include "KtGiImpTextStyle.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtStringImp.h"
#include "PvCharMapper.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kMTextParsePi = 3.14159265358979323846;
// A height or factor nearer to zero than this counts as none, and changeHeight keeps the present
// size.
constexpr double kMTextParseTol = 1e-10;

// The leading number of a token ("2x" reads 2); 0 for none or for a number out of range.
double mtextParseNumber(const KtString &token)
{
    const wchar_t *s = token.kwszPtr();
    if (s == nullptr || *s == 0)
        return 0.0;
    wchar_t *end = nullptr;
    const double v = std::wcstod(s, &end);
    return std::isfinite(v) ? v : 0.0;
}

bool mtextParseIsRelative(const KtString &token)
{
    // Only the last character decides: "2x" is relative, "2x3" is not.
    const int n = token.length();
    if (n == 0)
        return false;
    const wchar_t last = token.kwszPtr()[n - 1];
    return last == L'x' || last == L'X';
}

// The name ends in ".SHX", ".TTF" or ".TTC" (any case).
bool mtextParseHasFontExtension(const KtString &name)
{
    const int n = name.length();
    if (n < 4)
        return false;
    const KtString ext = name.substrRev(4);
    return ext.compareNoCase(L".SHX") == 0 || ext.compareNoCase(L".TTF") == 0
           || ext.compareNoCase(L".TTC") == 0;
}

KtString mtextParseRange(const wchar_t *from, int count)
{
    KtString out;
    for (int i = 0; i < count; ++i)
        out.append(from[i]);
    return out;
}

// The run is an ordinary word that characters may join.
bool mtextParseIsWordRun(const TextProps &run)
{
    return !run.isLineBreak && !run.isTab && !run.isParagraphEnd && !run.isColumnEnd
           && !run.isStacked;
}

// Makes the run's word its own text (the characters it refers to, copied).
void mtextParseOwnWord(TextProps &run)
{
    // A word already held in run.text is left alone. Any other word points into the source, where
    // nothing can be appended, so it is copied; pointer and length are then taken anew, because
    // they must describe run.text from there on.
    if (run.wordText != nullptr && run.wordText == run.text.kwszPtr())
        return;
    int n = run.wordLength;
    if (run.wordText != nullptr && n < 0)
        n = static_cast<int>(std::wcslen(run.wordText));
    run.text = run.wordText != nullptr && n > 0 ? mtextParseRange(run.wordText, n) : KtString();
    run.wordText = run.text.kwszPtr();
    run.wordLength = run.text.length();
}

} // namespace

KtMTextIterator::KtMTextIterator(const wchar_t *text_, int length_, code_page_id codePage_,
                                 KtDbDatabase *db, KtFont *font_, KtFont *bigFont_)
    : KtTextIterator(text_, length_, false, codePage_, font_, bigFont_), database(db)
{
    lastCharPos = position;
}

KtMTextIterator::~KtMTextIterator() = default;

code_page_id KtMTextIterator::drawingCodePage(KtDbDatabase *db)
{
    if (db != nullptr) {
        if (KtDbImpDatabase *imp = KtDbImpDatabase::of(db))
            return imp->drawingCodePage();
    }
    return KtStringImp::systemCodePage();
}

bool KtMTextIterator::rawAtEnd(const wchar_t *p) const
{
    // A length of -1 stands for text that ends at its terminator. A zero character ends the text
    // even inside a given length.
    return p == nullptr || (length != -1 && p >= text + length) || *p == 0;
}

wchar_t KtMTextIterator::peekRaw() const
{
    return rawAtEnd(position) ? 0 : *position;
}

wchar_t KtMTextIterator::nextCharAsIs()
{
    // lastCharPos is the start of the character just read and position the start of the next one.
    // Word and source spans are measured up to lastCharPos. It is set at the end of the text as
    // well, so that the last character falls inside the span.
    lastCharPos = position;
    if (rawAtEnd(position)) {
        current = 0;
        atEnd = true;
        return 0;
    }
    return KtTextIterator::nextCharAsIs();
}

wchar_t KtMTextIterator::readChar()
{
    lastCharPos = position;
    return nextChar();
}

// Does nothing while a word is open, so it may be called for each character of a word and only the
// first call counts.
void KtMTextIterator::openWord(TextProps &top, const wchar_t *at)
{
    if (top.wordText == nullptr)
        top.wordText = at;
}

// Closes the open word in front of the character just read, which is at lastCharPos, and appends
// it to runs with the style of top. top then goes on as the style of the next word, and its
// rawStart moves to lastCharPos, so that the source spans of neighbouring runs touch without
// overlapping.
void KtMTextIterator::newWord(KtList<TextProps> &runs, TextProps &top, bool isLast)
{
    const bool open = top.wordText != nullptr;
    // With no word open, rawStart stays where it is and the codes read so far fall into the span
    // of the next run. In "\LAB" the codes and the word become one run with rawLength 4 and
    // wordLength 2, the difference convertMTextToDwgCodePage works from.
    if (!open && !isLast)
        return;
    if (open) {
        const bool inOwnText = !top.text.isEmpty() && top.wordText == top.text.kwszPtr();
        if (inOwnText) {
            top.wordLength = top.text.length();
        } else {
            const int n =
                    lastCharPos > top.wordText ? static_cast<int>(lastCharPos - top.wordText) : 0;
            if (top.text.isEmpty()) {
                top.wordLength = n;
            } else {
                // wordText can point to one stretch of characters only, so a word that has a part
                // in top.text and a part in the source is joined in top.text.
                const int former = top.text.length();
                top.text.append(mtextParseRange(top.wordText, n));
                top.wordText = top.text.kwszPtr();
                top.wordLength = former + n;
            }
        }
    }
    if (top.rawStart != nullptr)
        top.rawLength =
                lastCharPos > top.rawStart ? static_cast<int>(lastCharPos - top.rawStart) : 0;
    top.isLastWord = isLast;
    if (top.wordLength != 0 || runs.empty() || !runs.back().joinedByNbsp) {
        runs.push_back(top);
        // Cleared once a run has carried it, so that the next words in the same style do not
        // report a change again.
        top.formatChanged = false;
    }
    top.text.setEmpty();
    top.wordText = nullptr;
    top.wordLength = 0;
    top.rawLength = 0;
    top.rawStart = lastCharPos;
    top.isLastWord = false;
    top.isAsianWord = false;
}

// Appends a run without characters, such as a break or a tab, whose source span ends at upTo. The
// caller sets the flags on top first and must have closed any open word, because wordText is
// dropped here. The flags are cleared after the append so that the next word does not inherit
// them.
void KtMTextIterator::appendSpecial(KtList<TextProps> &runs, TextProps &top, const wchar_t *upTo)
{
    top.rawLength = top.rawStart != nullptr && upTo > top.rawStart
                            ? static_cast<int>(upTo - top.rawStart)
                            : 0;
    top.wordText = nullptr;
    top.wordLength = 0;
    top.text.setEmpty();
    runs.push_back(top);
    top.isTab = false;
    top.isLineBreak = false;
    top.isParagraphEnd = false;
    top.isColumnEnd = false;
    top.rawLength = 0;
    top.rawStart = position;
}

void KtMTextIterator::addTab(KtList<TextProps> &runs, TextProps &top)
{
    top.isTab = true;
    top.formatChanged = true;
    // When contents are rewritten the span has to take in the tab itself, since
    // convertMTextToDwgCodePage writes the tab from it. Otherwise the span stops in front of the
    // tab, at lastCharPos.
    appendSpecial(runs, top, conversionMode ? position : lastCharPos);
}

void KtMTextIterator::addForcedBreak(KtList<TextProps> &runs, TextProps &top)
{
    top.isLineBreak = true;
    appendSpecial(runs, top, position);
}

void KtMTextIterator::addNewParagraph(KtList<TextProps> &runs, TextProps &top,
                                      PvVector<KtTextIndent> &indents)
{
    top.isLineBreak = true;
    top.isParagraphEnd = true;
    appendSpecial(runs, top, position);
    // Each new paragraph gets an entry of its own that starts as a copy of the one before. A "\p"
    // code then changes the last entry and leaves the earlier paragraphs as they are. The copy is
    // made before push_back, which may move the array.
    const KtTextIndent last = indents.isEmpty() ? KtTextIndent() : indents[indents.length() - 1];
    indents.push_back(last);
}

void KtMTextIterator::addNewColumn(KtList<TextProps> &runs, TextProps &top,
                                   PvVector<KtTextIndent> &indents)
{
    // The paragraph goes on in the next column: it keeps its indents.
    (void)indents;
    top.isLineBreak = true;
    top.isColumnEnd = true;
    appendSpecial(runs, top, position);
}

// A ";" or "|" behind the number is consumed; any other character stays unread. m_intEnd keeps the
// character that ended the number, or 0 at the end of the text, and changeFont uses it to tell
// whether another option follows.
int KtMTextIterator::readInt()
{
    long long value = 0;
    for (;;) {
        const wchar_t ch = peekRaw();
        if (ch >= L'0' && ch <= L'9') {
            (void)nextCharAsIs();
            // Once the value has reached INT_MAX further digits are consumed but not added. It can
            // therefore grow to about ten times INT_MAX at most, which a long long holds, and is
            // cut to INT_MAX on return.
            if (value < INT_MAX)
                value = value * 10 + (ch - L'0');
            continue;
        }
        if (ch == L';' || ch == L'|')
            (void)nextCharAsIs();
        m_intEnd = ch;
        break;
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Collects a sign, digits, one dot and one "x", leaving out spaces, up to and including the ";". A
// character that does not fit ends the token and stays unread, so it becomes text: "2.5x;" gives
// "2.5x", while "1.2.3;" gives "1.2" and leaves ".3;".
KtString KtMTextIterator::tokenSemicolon()
{
    KtString token;
    bool dot = false;
    bool times = false;
    for (;;) {
        const wchar_t ch = peekRaw();
        if (ch == 0)
            break;
        if (ch == L';') {
            (void)nextCharAsIs();
            break;
        }
        if (ch == L' ') {
            (void)nextCharAsIs();
            continue;
        }
        if ((ch == L'+' || ch == L'-') && token.isEmpty()) {
            token.append(nextCharAsIs());
            continue;
        }
        if (ch >= L'0' && ch <= L'9') {
            token.append(nextCharAsIs());
            continue;
        }
        if (ch == L'.') {
            if (dot || times)
                break;
            dot = true;
            token.append(nextCharAsIs());
            continue;
        }
        if (ch == L'x' || ch == L'X') {
            if (times)
                break;
            times = true;
            token.append(nextCharAsIs());
            continue;
        }
        break;
    }
    return token;
}

// Unlike tokenSemicolon, this leaves the character that ends the number unread, a ";" or ","
// included, because the readers of indents and tab stops have to see it themselves.
KtString KtMTextIterator::tokenSeparator()
{
    KtString token;
    bool dot = false;
    for (;;) {
        const wchar_t ch = peekRaw();
        if (ch == L'-' || (ch >= L'0' && ch <= L'9')) {
            token.append(nextCharAsIs());
        } else if (ch == L'.' && !dot) {
            dot = true;
            token.append(nextCharAsIs());
        } else {
            break;
        }
    }
    return token;
}

double KtMTextIterator::readNumber()
{
    return mtextParseNumber(tokenSeparator());
}

void KtMTextIterator::changeXScale(TextProps &style)
{
    const KtString token = tokenSemicolon();
    const double v = mtextParseNumber(token);
    const double factor = mtextParseIsRelative(token) ? style.xScale() * v : v;
    // With a present scale of 0.8, "\W2x;" gives 1.6 and "\W2;" gives 2. A factor outside 0.1 to
    // 10 is not cut to the nearer limit but replaced by 1, so "\W20;" sets 1.
    style.setXScale(factor >= 0.1 && factor <= 10.0 ? factor : 1.0);
}

void KtMTextIterator::changeHeight(TextProps &style)
{
    const KtString token = tokenSemicolon();
    const double v = mtextParseNumber(token);
    if (std::fabs(v) <= kMTextParseTol)
        return;
    // At a text size of 2.5, "\H2x;" gives 5 and "\H2;" gives 2. A product too large for a double
    // is dropped, and the size stays.
    const double h = mtextParseIsRelative(token) ? style.textSize() * v : v;
    if (std::isfinite(h))
        style.imp()->setTextsizeData(h);
}

void KtMTextIterator::changeAlignment(TextProps &run)
{
    long long value = 0;
    bool negative = false;
    for (;;) {
        const wchar_t ch = peekRaw();
        if (ch == L'-') {
            negative = true;
            (void)nextCharAsIs();
        } else if (ch >= L'0' && ch <= L'9') {
            (void)nextCharAsIs();
            if (value < INT_MAX)
                value = value * 10 + (ch - L'0');
        } else {
            if (ch == L';' || ch == L'|')
                (void)nextCharAsIs();
            break;
        }
    }
    // alignment is unsigned, so a minus sign in the number gives 0 and not a huge value.
    run.alignment = negative ? 0u : static_cast<std::uint32_t>(value > INT_MAX ? INT_MAX : value);
}

// Reads the names and the options, applies them to style and returns the character that ended the
// code. 0 means that the text ran out inside the code, and formatCode then stops the parsing.
// "\fArial|b1|i0|c0|p34;" reaches setFont as "Arial", bold, not italic, charset 0 and pitch 34.
wchar_t KtMTextIterator::changeFont(TextProps &style)
{
    bigFont = nullptr;
    KtString name;
    wchar_t ch = 0;
    for (;;) {
        ch = readChar();
        if (ch == 0 || ch == L'|' || ch == L',' || ch == L';')
            break;
        if (ch != L'\n' && ch != L'\r')
            name.append(ch);
    }
    KtString bigName;
    if (ch == L',') {
        for (;;) {
            ch = readChar();
            if (ch == 0 || ch == L';' || ch == L'|')
                break;
            if (ch != L'\n' && ch != L'\r')
                bigName.append(ch);
        }
    }
    bool charsetGiven = false;
    int charset = 1;
    if (ch == L'|') {
        bool bold = false;
        bool italic = false;
        int pitch = 0;
        bool byTypeface = false;
        for (;;) {
            const wchar_t letter = nextCharAsIs();
            if (letter == 0)
                return 0;
            if (letter == L';') {
                ch = L';';
                break;
            }
            // readInt also consumes the "|" behind the number, so the next turn starts at the next
            // option letter. The number of an unknown option is read as well, to get past it, and
            // has no effect.
            const int value = readInt();
            switch (letter) {
            case L'b':
                bold = value != 0;
                byTypeface = true;
                break;
            case L'i':
                italic = value != 0;
                byTypeface = true;
                break;
            case L'c':
                charset = value;
                charsetGiven = true;
                break;
            case L'p':
                pitch = value;
                byTypeface = true;
                break;
            default:
                break;
            }
            if (m_intEnd == L';') {
                ch = L';';
                break;
            }
            if (m_intEnd == 0)
                return 0;
        }
        if (charsetGiven)
            style.imp()->setCodePage(PvCharMapper::getCodepageByCharset(charset));
        // The name is taken as a typeface when b, i or p was given and it has no font file
        // extension; c alone does not make it one. Otherwise it is a file name: "\Ftxt|c0;"
        // selects "txt.SHX".
        if (!mtextParseHasFontExtension(name) && byTypeface) {
            (void)style.setFont(name.kwszPtr(), bold, italic, charset, pitch);
        } else {
            KtString file = name;
            if (!byTypeface && name.find(L'.') < 0)
                file.append(L".SHX");
            style.setFileName(file.kwszPtr());
            PvTtfDescriptor &descriptor = style.imp()->descriptor();
            descriptor.setCharSet(charset);
            descriptor.setBold(bold);
            descriptor.setItalic(italic);
            descriptor.setPitchAndFamily(pitch);
        }
    } else {
        style.setFileName(name.kwszPtr());
    }
    style.imp()->setShape(false);
    if (!bigName.isEmpty()) {
        style.setBigFontFileName(bigName.kwszPtr());
        const KtString file = style.fileName();
        // A big font goes with an SHX main font, so a main name without a dot gets that extension:
        // "\Ftxt,big;" sets "txt.shx".
        if (!file.isEmpty() && file.find(L'.') < 0)
            style.setFileName(file.concat(L".shx").kwszPtr());
    }
    // Rewriting contents needs only the names and the code page of the run, so no font is loaded.
    if (conversionMode)
        return ch;
    (void)style.setStyleName(L"");
    (void)style.imp()->loadStyleRec(database);
    // Set once more after loadStyleRec, so that the charset given in the code has the last word.
    if (charsetGiven)
        style.imp()->setCodePage(PvCharMapper::getCodepageByCharset(charset));
    font = style.imp()->getFont();
    // When the code names no big font and the main font is an SHX font or did not load, the big
    // font the style had before is dropped, both its name and its pointer. bigFont below is then
    // read from the changed style.
    if (bigName.isEmpty() && (font == nullptr || font->isShxFont())) {
        style.setBigFontFileName(L" ");
        style.imp()->setBigFontPtr(nullptr);
    }
    bigFont = style.imp()->getBigFont();
    return ch;
}

void KtMTextIterator::processSpecialChar(KtString &text)
{
    const wchar_t *s = text.kwszPtr();
    const int n = text.length();
    KtString out;
    for (int i = 0; i < n; ++i) {
        // "%%c", "%%d" and "%%p", in either case, become U+00D8, U+00B0 and U+00B1. "%%c20" thus
        // shrinks from five characters to three. Other "%%" pairs, and a pair at the very end,
        // stay as written.
        if (s[i] == L'%' && i + 2 < n && s[i + 1] == L'%') {
            const wchar_t x = s[i + 2];
            wchar_t symbol = 0;
            if (x == L'c' || x == L'C')
                symbol = 0x00D8;
            else if (x == L'd' || x == L'D')
                symbol = 0x00B0;
            else if (x == L'p' || x == L'P')
                symbol = 0x00B1;
            if (symbol != 0) {
                out.append(symbol);
                i += 2;
                continue;
            }
        }
        out.append(s[i]);
    }
    text = out;
}

// "\S1/2;" gives the upper part "1", the lower part "2" and the stack type '/'. Without a
// separator the whole text is the upper part and the type is '/' too. The work is done on a copy
// of top, so that the text behind the stack is not marked as stacked. Returns ";" or, when the
// text ran out first, 0.
wchar_t KtMTextIterator::createStackedText(KtList<TextProps> &runs, TextProps &top)
{
    TextProps run = top;
    run.isStacked = true;
    run.stacked = StackedText();
    KtString buffer;
    int split = -1;
    wchar_t type = 0;
    wchar_t ended = 0;
    for (;;) {
        const wchar_t ch = readChar();
        if (ch == 0)
            break;
        if (ch == L';') {
            ended = L';';
            break;
        }
        if (ch == L'\\') {
            // The character behind a backslash is taken literally: in "\S1\/2;" the slash is text
            // and does not split, and "\;" does not end the stack.
            const wchar_t literal = readChar();
            if (literal == 0)
                break;
            buffer.append(literal);
            continue;
        }
        if (ch == L'^' || ch == L'/' || ch == L'#') {
            split = buffer.length();
            type = ch;
            continue;
        }
        if (ch == L'~') {
            const wchar_t align = readChar();
            if (align == 0)
                break;
            // "~" is followed by the alignment character and otherwise splits as "^" does.
            // "\S10.5~.2;" gives the upper part "10.5", alignChar '.' and the lower part "2".
            split = buffer.length();
            type = L'^';
            run.stacked.alignChar = align;
            continue;
        }
        buffer.append(ch);
    }
    KtString upper = split >= 0 ? buffer.substr(split) : buffer;
    KtString lower = split >= 0 ? buffer.substr(split, -1) : KtString();
    // The symbols are put in after the split. Each one shortens its part by two characters, so
    // split would no longer fit a buffer in which they had been replaced first.
    processSpecialChar(upper);
    processSpecialChar(lower);
    run.stacked.stackType = split >= 0 ? static_cast<std::uint32_t>(type) : L'/';
    run.text = upper.concat(lower);
    // Both parts are pointers into run.text, so the text is set before they are taken and must not
    // be changed afterwards.
    run.stacked.upperText = run.text.kwszPtr();
    run.stacked.upperLength = upper.length();
    run.stacked.lowerText = run.text.kwszPtr() + upper.length();
    run.stacked.lowerLength = lower.length();
    // The stack's characters are its parts; its source span covers the whole code.
    run.wordText = nullptr;
    run.wordLength = 0;
    run.rawLength = top.rawStart != nullptr && position > top.rawStart
                            ? static_cast<int>(position - top.rawStart)
                            : 0;
    runs.push_back(run);
    top.formatChanged = false;
    top.rawStart = position;
    top.rawLength = 0;
    return ended;
}

// Replaces the former stops. tabs and tabKinds run in parallel, entry i of both describing the
// same stop, so they must be extended together. "3,r10,c15" with a scale of 2.5 gives a left stop
// at 7.5, a right stop at 25 and a centred stop at 37.5.
void KtMTextIterator::readTabStops(KtTextIndent &indent, double scale)
{
    indent.tabs.removeAll();
    indent.tabKinds.setLogicalLength(0);
    for (;;) {
        int kind = KtTextIndent::kTabLeft;
        const wchar_t k = peekRaw();
        if (k == L'r') {
            kind = KtTextIndent::kTabRight;
            (void)nextCharAsIs();
        } else if (k == L'c') {
            kind = KtTextIndent::kTabCenter;
            (void)nextCharAsIs();
        } else if (k == L'D') {
            // One more character follows the D and is no part of the number, so both are consumed
            // here. Left in place, a dot would be read as the decimal point: "D.12" would give
            // 0.12 and not 12.
            kind = KtTextIndent::kTabDecimal;
            (void)nextCharAsIs();
            (void)nextCharAsIs();
        }
        const KtString number = tokenSeparator();
        if (!number.isEmpty()) {
            KtTabulation tab;
            tab.position = mtextParseNumber(number) * scale;
            indent.tabs.append(tab);
            indent.tabKinds.push_back(kind);
        }
        if (peekRaw() != L',')
            break;
        (void)nextCharAsIs();
    }
}

// Lengths are multiples of baseHeight. At a base height of 2.5, "i-3,l3;" sets firstLineIndent to
// -7.5 and leftIndent to 7.5. Returns the ";" that ended the code, or 0 at the end of the text.
wchar_t KtMTextIterator::changeIndentationX(TextProps &, KtTextIndent &indent)
{
    for (;;) {
        const wchar_t ch = readChar();
        if (ch == 0 || ch == L';')
            return ch;
        switch (ch) {
        case L'i':
            indent.firstLineIndent = readNumber() * baseHeight;
            break;
        case L'l':
            indent.leftIndent = readNumber() * baseHeight;
            break;
        case L'r':
            indent.rightIndent = readNumber() * baseHeight;
            break;
        case L'b':
            indent.spaceBefore = readNumber() * baseHeight;
            indent.hasSpacing = true;
            break;
        case L'a':
            indent.spaceAfter = readNumber() * baseHeight;
            indent.hasSpacing = true;
            break;
        case L'q': {
            const wchar_t a = nextCharAsIs();
            static const wchar_t kLetters[] = L"lcrjd";
            // The test for 0 is needed because wcschr finds the terminator of kLetters too, which
            // would give an alignment of 6 at the end of the text. The letters give 1 to 5 by
            // their place: "qc" gives 2. Any other letter takes the alignment away.
            const wchar_t *found = a != 0 ? std::wcschr(kLetters, a) : nullptr;
            if (found != nullptr) {
                indent.paragraphAlignment = static_cast<int>(found - kLetters) + 1;
                indent.hasAlignment = true;
            } else {
                indent.hasAlignment = false;
            }
            break;
        }
        case L's': {
            const wchar_t s = nextCharAsIs();
            static const wchar_t kKinds[] = L"eam";
            // "e", "a" and "m" give the kinds 1, 2 and 3, followed by the spacing: "sm1.5" stores
            // kind 3 and 1.5. Any other letter turns the line spacing off, and no number is read
            // for it.
            const wchar_t *found = s != 0 ? std::wcschr(kKinds, s) : nullptr;
            if (found != nullptr) {
                indent.lineSpacingKind = static_cast<int>(found - kKinds) + 1;
                indent.lineSpacing = readNumber();
                indent.hasLineSpacing = true;
            } else {
                indent.hasLineSpacing = false;
            }
            break;
        }
        case L't': {
            readTabStops(indent, baseHeight);
            // The stop list ends the code.
            for (;;) {
                const wchar_t rest = nextCharAsIs();
                if (rest == 0 || rest == L';')
                    return rest;
            }
        }
        // The commas between parameters land here, as does the "x" of a paragraph whose
        // extendedForm is already set.
        default:
            break;
        }
    }
}

wchar_t KtMTextIterator::changeIndentation(KtList<TextProps> &runs, TextProps &top,
                                           KtTextIndent &indent)
{
    wchar_t ended = 0;
    // The flag goes with the entry into the following paragraphs, since addNewParagraph copies it.
    // Their codes are then read in the extended form even without an "x".
    if (indent.extendedForm) {
        ended = changeIndentationX(top, indent);
    } else {
        for (;;) {
            const wchar_t ch = readChar();
            if (ch == 0 || ch == L';') {
                ended = ch;
                break;
            }
            if (ch == L',')
                continue;
            if (ch == L'i') {
                // In this form the numbers are stored as written and not multiplied by baseHeight;
                // the tab stops get the scale 1 for the same reason.
                indent.firstLineIndent = readNumber();
            } else if (ch == L'l') {
                indent.leftIndent = readNumber();
            } else if (ch == L't') {
                readTabStops(indent, 1.0);
            } else if (ch == L'x') {
                indent.extendedForm = true;
                ended = changeIndentationX(top, indent);
                break;
            } else {
                // Steps back so that changeIndentationX reads the same letter again: "\pqc;"
                // reaches its case for "q". extendedForm stays unset, so this holds for the one
                // code only.
                position = lastCharPos;
                ended = changeIndentationX(top, indent);
                break;
            }
        }
    }
    // When contents are rewritten the code gets an empty run of its own, from whose source span it
    // is written back unchanged.
    if (conversionMode) {
        top.wordText = nullptr;
        top.wordLength = 0;
        top.isLineBreak = false;
        top.isParagraphEnd = false;
        appendSpecial(runs, top, position);
    }
    return ended;
}

// Looks ahead without consuming anything. A second "%<" in front of the ">%" refuses the first, so
// in "%< a %< b >%" the first mark stays text and the second one opens the field.
bool KtMTextIterator::fieldCloses(const wchar_t *from) const
{
    for (const wchar_t *p = from; !rawAtEnd(p); ++p) {
        if (p[0] == L'>' && !rawAtEnd(p + 1) && p[1] == L'%')
            return true;
        if (p[0] == L'%' && !rawAtEnd(p + 1) && p[1] == L'<')
            return false;
    }
    return false;
}

bool KtMTextIterator::parenFieldCloses(const wchar_t *from) const
{
    for (const wchar_t *p = from; !rawAtEnd(p); ++p) {
        if (p[0] == L')' && !rawAtEnd(p + 1) && p[1] == L'%')
            return true;
    }
    return false;
}

void KtMTextIterator::markField(KtList<TextProps> &runs, TextProps &top, bool opening)
{
    // The text in front of the mark is closed while top still has its former isField, so the flag
    // changes between two runs and not inside one. The first character of the mark has been read
    // by the caller, the second is consumed below.
    newWord(runs, top, false);
    (void)nextCharAsIs();
    top.isField = opening;
    top.formatChanged = true;
    m_inField = opening;
}

// parenFieldCloses must have found the ")%" before this is called. The loop below has no test for
// the end of the text, where nextCharAsIs no longer moves, so it would not end without the mark.
void KtMTextIterator::parenFieldRun(KtList<TextProps> &runs, TextProps &top)
{
    newWord(runs, top, false);
    (void)nextCharAsIs();
    top.inParenField = true;
    top.formatChanged = true;
    openWord(top, position);
    while (!(peekRaw() == L')' && !rawAtEnd(position + 1) && position[1] == L'%'))
        (void)nextCharAsIs();
    // nextCharAsIs left lastCharPos on the last character of the field, and newWord measures up to
    // lastCharPos. Without this line "%(ab)%" would give the word "a" and not "ab".
    lastCharPos = position;
    newWord(runs, top, false);
    position += 2;
    top.inParenField = false;
    top.formatChanged = true;
}

void KtMTextIterator::literalBackslash(KtList<TextProps> &runs, TextProps &top,
                                       const wchar_t *second, bool substituteFonts)
{
    // A backslash that cannot join a word of its own kind (or that must keep its two source
    // characters, as when contents are rewritten) is a run of its own.
    if (conversionMode || !substituteFonts || runs.empty() || top.formatChanged
        || !mtextParseIsWordRun(runs.back())) {
        // The word is the second backslash alone, and the first stays in the source span as a
        // code. On rewriting, a span of 2 and a word of 1 leave one code character, so both
        // backslashes come back.
        openWord(top, second);
        lastCharPos = second + 1;
        newWord(runs, top, false);
        return;
    }
    TextProps &last = runs.back();
    // In "a\\b" the run "a" takes the backslash as its second character, and "b" starts the next
    // run. The source has two backslashes in that place, so the word cannot go on pointing into it
    // and needs its own text first.
    mtextParseOwnWord(last);
    last.text.append(L'\\');
    last.wordText = last.text.kwszPtr();
    last.wordLength = last.text.length();
}

// formatCode has closed the word before the code, so the space is added to the last run of the
// list and not to top. "A\~B" gives the run "A " with a source span of 3, marked joinedByNbsp, and
// then "B".
void KtMTextIterator::nonBreakingSpace(KtList<TextProps> &runs, TextProps &top, const wchar_t *)
{
    // The code is consumed: what follows it starts the next span.
    const wchar_t *after = position;
    lastCharPos = after;
    // With no run yet, or with a break, tab or stack at the end of the list, an empty run is
    // appended to receive the space.
    if (runs.empty() || !mtextParseIsWordRun(runs.back())) {
        openWord(top, after);
        newWord(runs, top, false);
    } else if (runs.back().isAsianWord) {
        openWord(top, after);
        newWord(runs, top, false);
    }
    if (runs.empty())
        return;
    TextProps &last = runs.back();
    mtextParseOwnWord(last);
    last.text.append(L' ');
    last.wordText = last.text.kwszPtr();
    last.wordLength = last.text.length();
    last.joinedByNbsp = true;
    // The span measured by newWord ended before the code, so it is extended past it.
    // convertMTextToDwgCodePage counts two source characters for such a space and would otherwise
    // take too few characters for codes.
    if (last.rawStart != nullptr && after > last.rawStart)
        last.rawLength = static_cast<int>(after - last.rawStart);
    top.rawStart = after;
}

// Adds the character just read to the words. advanced tells the caller how to go on: true means
// that it must read the next character, false that ch already holds one not yet handled, because
// the punctuation loop has to read one character too far to find its end.
void KtMTextIterator::processDefaultCase(bool &advanced, wchar_t &ch, KtList<TextProps> &runs,
                                         std::stack<TextProps> &styles)
{
    TextProps &top = styles.top();
    const std::uint32_t t = punctuationType;
    if (t == kNone || ch == 0) {
        // An Asian character closes whatever word is open, another Asian one included, and starts
        // its own. Other characters join the open word unless it is an Asian one.
        if (asianChar) {
            if (top.wordText != nullptr)
                newWord(runs, top, false);
            openWord(top, lastCharPos);
            top.isAsianWord = true;
        } else if (top.wordText == nullptr) {
            openWord(top, lastCharPos);
        } else if (top.isAsianWord) {
            newWord(runs, top, false);
            openWord(top, lastCharPos);
        }
        advanced = true;
        return;
    }
    // A kLeft mark does not join the word in front of it, and no punctuation joins an Asian word.
    // In both cases the open word is closed first and the punctuation starts a new one.
    if (t == kLeft || (top.wordText != nullptr && top.isAsianWord))
        newWord(runs, top, false);
    if (top.wordText == nullptr) {
        openWord(top, lastCharPos);
        top.leadPunctuation = t;
    }
    const bool leftGroup = t == kLeft;
    std::uint32_t last = t;
    for (;;) {
        const wchar_t next = readChar();
        const std::uint32_t nt = punctuationType;
        // The characters "%", ">", "{", "}" and "\" end the group whatever their class, because
        // mainLoop has to examine them as possible codes. A group begun by kLeft takes any other
        // punctuation. A group of another kind takes kRight, kNormal and kQuotation, so a kLeft
        // mark behind it goes to the next word.
        if (next == 0 || next == L'%' || next == L'>' || next == L'{' || next == L'}'
            || next == L'\\' || nt == kNone
            || (!leftGroup && nt != kRight && nt != kNormal && nt != kQuotation)) {
            ch = next;
            break;
        }
        last = nt;
    }
    // Set before newWord so that the appended run carries it. Both marks are cleared afterwards,
    // since top lives on as the style of the next word.
    top.trailPunctuation = last;
    newWord(runs, top, false);
    top.leadPunctuation = 0;
    top.trailPunctuation = 0;
    advanced = false;
}

void KtMTextIterator::mainLoop(wchar_t c, KtList<TextProps> &runs, std::stack<TextProps> &styles,
                               PvVector<KtTextIndent> &indents, bool substituteFonts,
                               bool parenFields)
{
    for (;;) {
        // Taken anew on each turn, because "{" and "}" change which style is on top.
        TextProps &top = styles.top();
        if (c == 0) {
            // A 0 with stoppedAtV set is a separator inside the text and not its end. The open
            // word is closed, newWord is called again to mark the end of the part, and reading
            // goes on. process() reports through m_sawSeparator that this happened.
            if (!stoppedAtV)
                return;
            newWord(runs, top, false);
            newWord(runs, top, true);
            m_sawSeparator = true;
            c = readChar();
            continue;
        }
        switch (c) {
        case L'\t':
            newWord(runs, top, false);
            addTab(runs, top);
            top.rawStart = position;
            c = readChar();
            continue;
        case L'\n':
            newWord(runs, top, false);
            top.isLineBreak = true;
            appendSpecial(runs, top, position);
            c = readChar();
            continue;
        case L'\r':
            // A carriage return only ends the word here; the line break comes from "\n". plainLoop
            // treats the two the other way round.
            newWord(runs, top, false);
            c = readChar();
            continue;
        case L' ':
            openWord(top, lastCharPos);
            // The whole row of spaces stays at the end of the word in front of it: "ab  cd" gives
            // "ab  " and "cd". When no word is open the spaces form a word themselves.
            do {
                c = readChar();
            } while (c == L' ');
            newWord(runs, top, false);
            continue;
        case L'%':
            // The mark counts only when the field also closes. Otherwise the "%" falls through to
            // the plain text below.
            if (fieldsEnabled && !m_inField && peekRaw() == L'<' && fieldCloses(position + 1)) {
                markField(runs, top, true);
                c = readChar();
                continue;
            }
            if (parenFields && peekRaw() == L'(' && parenFieldCloses(position + 1)) {
                parenFieldRun(runs, top);
                c = readChar();
                continue;
            }
            openWord(top, lastCharPos);
            c = readChar();
            continue;
        case L'>':
            if (m_inField && peekRaw() == L'%') {
                markField(runs, top, false);
                c = readChar();
                continue;
            }
            break;
        case L'{': {
            newWord(runs, top, false);
            // The group starts with a copy of the present style. Codes inside the braces change
            // the copy, and "}" brings the former style back by dropping it.
            TextProps group = top;
            styles.push(group);
            styles.top().formatChanged = true;
            c = readChar();
            continue;
        }
        case L'}': {
            newWord(runs, top, false);
            // The base style is not popped, so a "}" without its "{" ends the word and has no
            // further effect on the style, and styles.top() stays valid.
            if (styles.size() >= 2) {
                // The source span runs on across the brace, so its start is handed to the outer
                // style. That style still has the rawStart from before the group, and with it the
                // next run would cover the group's source a second time.
                const wchar_t *rawStart = top.rawStart;
                styles.pop();
                styles.top().rawStart = rawStart;
            }
            TextProps &now = styles.top();
            now.formatChanged = true;
            // changeFont may have set the iterator's fonts to those of the group, so they go back
            // together with the style.
            font = now.imp()->getFont();
            bigFont = now.imp()->getBigFont();
            c = readChar();
            continue;
        }
        case L'\\':
            // Inside a "%<" field a backslash is an ordinary character, unless parenFields is set.
            if (m_inField && !parenFields)
                break;
            c = formatCode(runs, styles, indents, substituteFonts);
            if (m_stop)
                return;
            continue;
        default:
            break;
        }
        bool advanced = false;
        processDefaultCase(advanced, c, runs, styles);
        if (advanced)
            c = readChar();
    }
}

wchar_t KtMTextIterator::formatCode(KtList<TextProps> &runs, std::stack<TextProps> &styles,
                                    PvVector<KtTextIndent> &indents, bool substituteFonts)
{
    TextProps &top = styles.top();
    // The word has to be closed before the code changes top, or it would be appended with the
    // format that follows it.
    newWord(runs, top, false);
    // Must be taken now: reading the code letter moves lastCharPos on.
    const wchar_t *backslash = lastCharPos;
    // The code letter is read as written: "\\U+0041" is a backslash and "U+0041".
    const wchar_t x = nextCharAsIs();
    if (x != L'P' && x != L'\\' && x != L'{' && x != L'}' && x != L'~' && x != 0)
        top.formatChanged = true;
    switch (x) {
    case L'A':
    case L'a': {
        const std::uint32_t before = top.alignment;
        top.alignment = static_cast<std::uint32_t>(readInt());
        if (top.alignment == before)
            top.formatChanged = false;
        break;
    }
    case L'C':
    case L'c': {
        const unsigned int before = top.color.color();
        const int n = readInt();
        // The index is cut to 32767, as a larger number would not fit the short. For "\c" the
        // number holds three bytes with the lowest first: 16711680, which is 0xFF0000, calls
        // setRGB with 0, 0 and 255.
        if (x == L'C') {
            (void)top.color.setColorIndex(static_cast<short>(n > 32767 ? 32767 : n));
        } else {
            (void)top.color.setRGB(static_cast<unsigned char>(n & 0xFF),
                                   static_cast<unsigned char>((n >> 8) & 0xFF),
                                   static_cast<unsigned char>((n >> 16) & 0xFF));
        }
        if (top.color.color() == before)
            top.formatChanged = false;
        break;
    }
    case L'F':
    case L'f':
        if (changeFont(top) == 0) {
            // Returning 0 is not enough by itself, because mainLoop goes on reading after a 0 when
            // stoppedAtV is set.
            m_stop = true;
            return 0;
        }
        break;
    case L'H':
    case L'h':
        changeHeight(top);
        break;
    case L'K':
    case L'k':
        // The upper-case letter turns the line on and the lower-case one turns it off; "L" and "O"
        // below work alike.
        top.setStrikethrough(x == L'K');
        break;
    case L'L':
    case L'l':
        top.setUnderlined(x == L'L');
        break;
    case L'O':
    case L'o':
        top.setOverlined(x == L'O');
        break;
    case L'P':
        addNewParagraph(runs, top, indents);
        top.rawStart = position;
        break;
    case L'N':
        addNewColumn(runs, top, indents);
        top.rawStart = position;
        break;
    case L'p': {
        if (indents.isEmpty())
            indents.push_back(KtTextIndent());
        (void)changeIndentation(runs, top, indents[indents.length() - 1]);
        // In conversion mode appendSpecial has moved rawStart already, after giving the code its
        // own run. Otherwise it is moved here, which keeps the code out of the next run's source
        // span.
        if (!conversionMode)
            top.rawStart = position;
        break;
    }
    case L'Q':
    case L'q':
        // The code gives degrees and the style takes radians: "\Q15;" sets about 0.2618.
        top.setObliquingAngle(mtextParseNumber(tokenSemicolon()) * kMTextParsePi / 180.0);
        break;
    case L'S':
    case L's':
        (void)createStackedText(runs, top);
        break;
    case L'T':
    case L't':
        top.setTrackingPercent(mtextParseNumber(tokenSemicolon()));
        break;
    case L'W':
    case L'w':
        changeXScale(top);
        break;
    case L'\\':
        literalBackslash(runs, top, backslash + 1, substituteFonts);
        break;
    case L'{':
    case L'}': {
        // A literal brace is an ordinary (punctuation) character.
        punctuationType = punctuationTypeFromChar(x);
        asianChar = false;
        wchar_t ch = x;
        bool advanced = false;
        processDefaultCase(advanced, ch, runs, styles);
        // When processDefaultCase has read the next character already, that one is returned;
        // another readChar would lose it.
        return advanced ? readChar() : ch;
    }
    case L'~':
        nonBreakingSpace(runs, top, backslash);
        break;
    default:
        // Not a code: the backslash and the letter stay text.
        openWord(top, backslash);
        break;
    }
    return readChar();
}

void KtMTextIterator::plainLoop(wchar_t c, KtList<TextProps> &runs, std::stack<TextProps> &styles,
                                bool parenFields)
{
    for (;;) {
        TextProps &top = styles.top();
        if (c == 0) {
            if (!stoppedAtV)
                return;
            newWord(runs, top, false);
            newWord(runs, top, true);
            m_sawSeparator = true;
            m_sawV = true;
            c = readChar();
            continue;
        }
        if (c == L'\r') {
            newWord(runs, top, false);
            addForcedBreak(runs, top);
        } else if (c == L'\n') {
            newWord(runs, top, false);
            // A line feed ends the word but makes a break only after a separator has been seen.
            // Until then "\r" makes the break, so the pair "\r\n" gives one break and not two.
            if (m_sawV)
                addForcedBreak(runs, top);
        } else if (c == L' ') {
            openWord(top, lastCharPos);
            // The next character is read before the word is closed, so that the space falls inside
            // the word. Each space ends a word here: "ab  cd" gives "ab ", " " and "cd", whereas
            // mainLoop keeps both spaces in the first word.
            c = readChar();
            newWord(runs, top, false);
            continue;
        } else if (c == L'%' && fieldsEnabled && !m_inField && peekRaw() == L'<'
                   && fieldCloses(position + 1)) {
            markField(runs, top, true);
        } else if (c == L'>' && m_inField && peekRaw() == L'%') {
            markField(runs, top, false);
        } else if (c == L'%' && parenFields && peekRaw() == L'('
                   && parenFieldCloses(position + 1)) {
            parenFieldRun(runs, top);
        } else {
            openWord(top, lastCharPos);
        }
        c = readChar();
    }
}

bool KtMTextIterator::process(KtList<TextProps> &runs, std::stack<TextProps> &styles,
                              bool plainText, bool substituteFonts, bool parenFields)
{
    // The indents are still needed while parsing, since "\p" codes write into them, and are
    // dropped on return.
    PvVector<KtTextIndent> indents;
    return process(runs, styles, indents, plainText, substituteFonts, parenFields);
}

bool KtMTextIterator::process(KtList<TextProps> &runs, std::stack<TextProps> &styles,
                              PvVector<KtTextIndent> &indents, bool plainText, bool substituteFonts,
                              bool parenFields)
{
    if (styles.empty())
        styles.push(TextProps());
    m_sawSeparator = false;
    m_sawV = false;
    m_inField = false;
    m_stop = false;
    // Taken before a code can change the height, because the extended "\p" lengths are multiples
    // of the initial text size. At a size of 2.5 the default tab interval below is 10.
    baseHeight = styles.top().textSize();
    KtTextIndent first;
    first.tabInterval = 4.0 * baseHeight;
    // The entry of the first paragraph. addNewParagraph adds one more at each paragraph end, so
    // the entries follow the order of the paragraphs.
    indents.push_back(first);
    if (text == nullptr)
        return false;
    // The first character is read with nextChar and not readChar, so lastCharPos is set by hand.
    // rawStart then lies at the very first character, and codes at the beginning belong to the
    // first run's span.
    lastCharPos = position;
    const wchar_t firstChar = nextChar();
    styles.top().rawStart = lastCharPos;
    if (plainText)
        plainLoop(firstChar, runs, styles, parenFields);
    else
        mainLoop(firstChar, runs, styles, indents, substituteFonts, parenFields);
    TextProps &top = styles.top();
    // Closes the last word. With none open it makes an empty one, whose run carries the codes
    // behind the last word: for "A\L" the list ends with a run that has no characters and a source
    // span of 2.
    openWord(top, lastCharPos);
    newWord(runs, top, false);
    // Done last, since it splits finished runs and asks the styles of the runs in front of them.
    if (substituteFonts)
        processFontSubstitute(runs);
    return m_sawSeparator;
}

bool KtMTextIterator::isR15String() const
{
    for (const wchar_t *p = text; !rawAtEnd(p); ++p) {
        if (*p == L'\t')
            return false;
        if (p[0] == L'\\' && !rawAtEnd(p + 1)) {
            if (p[1] == L'\\') {
                // Skips the escaped backslash, so that the "p" of "\\pi3;" is not taken for a
                // paragraph code.
                ++p;
                continue;
            }
            if (p[1] != L'p')
                continue;
            // A parameter list counts only when it reaches its ";" untouched by codes.
            bool empty = true;
            const wchar_t *q = p + 2;
            for (; !rawAtEnd(q) && *q != L';'; ++q) {
                if (*q == L'\\' || *q == L'{') {
                    empty = true;
                    break;
                }
                empty = false;
            }
            // "\pi3;" makes the answer false, while "\p;" has no parameters and is passed over.
            if (!empty)
                return false;
        }
    }
    return true;
}

bool KtMTextIterator::isR27String() const
{
    for (const wchar_t *p = text; !rawAtEnd(p); ++p) {
        if (p[0] == L'\\' && !rawAtEnd(p + 1)) {
            if (p[1] == L'K' || p[1] == L'k')
                return true;
            // Steps over the character behind the backslash, so that the "K" of "\\K", an escaped
            // backslash and a letter, is not taken for the code.
            ++p;
        }
    }
    return false;
}

namespace {

// The reference fonts of font substitution and the code page they are asked in.
struct MTextParseRefFonts
{
    KtFont *font = nullptr;
    KtFont *bigFont = nullptr;
    code_page_id codePage = CPID_UNDEFINED;
};

bool mtextParseFontHas(KtFont *font, wchar_t ch, bool escaped, code_page_id cp)
{
    if (font == nullptr)
        return false;
    KtFontManager &manager = KtFontManager::m_sEditFontManager;
    if (escaped)
        return manager.hasCharacter(
                font, ch, static_cast<int>(PvCodePageMapper::ansiCpToTavoCp(static_cast<int>(cp))));
    return manager.hasCharacter(font, ch);
}

bool mtextParsePresent(const MTextParseRefFonts &ref, wchar_t ch, bool escaped)
{
    // Outside the multi-byte code pages U+2205, the empty set sign, is looked up as U+00D8. A font
    // that has only the latter then counts as having the character.
    if (ch == 0x2205 && !IsMultiByteCodePage(ref.codePage))
        ch = 0x00D8;
    if (mtextParseFontHas(ref.font, ch, escaped, ref.codePage)
        || mtextParseFontHas(ref.bigFont, ch, escaped, ref.codePage))
        return true;
    // Certain SHX fonts may hold Hebrew letters under their numbers in code page 1255, so these
    // are tried before a letter counts as missing: U+05D0 is looked up as 0xE0.
    if (ch >= 0x0590 && ch <= 0x05FF && ref.font != nullptr && ref.font->isShxFont()
        && (ref.font->flags() & (KtFont::kShx10 | KtFont::kShx11)) != 0) {
        unsigned short code = 0;
        if (PvCharMapper::unicodeToCodepage(ch, CPID_ANSI_1255, code))
            return ref.font->hasCharacter(static_cast<wchar_t>(code));
    }
    return false;
}

// Gives the run the characters [from, from + count) of its present word; a word held in the
// run's own text is copied, so that no run refers into another's text.
void mtextParseSetWord(TextProps &run, const wchar_t *from, int count, bool ownText)
{
    if (ownText) {
        // from may point into run.text itself. The new string is complete before it replaces the
        // old one, so this order works for such a run too.
        run.text = mtextParseRange(from, count);
        run.wordText = run.text.kwszPtr();
    } else {
        run.text.setEmpty();
        run.wordText = from;
    }
    run.wordLength = count;
}

// The styles of the runs passed so far, as font substitution asks them: each once, in the order
// it first came. Runs of alike fonts answer every character alike, so a long text of one style
// asks one style for each missing character and not every run before it. What a character found
// is kept, so that one asked again asks only the styles added since.
class MTextParseAskedStyles
{
public:
    void add(const TextProps &run)
    {
        // emplace fails for a style alike to one already held, and the run is then not added. The
        // address of the run is kept, so the runs must stay in the list and keep their fonts while
        // this object is in use.
        if (m_keys.emplace(keyOf(run), m_styles.size()).second)
            m_styles.push_back(&run);
    }

    /// Asks the held styles, then current when it is unlike all of them; info as the first that
    /// has ch.
    bool find(wchar_t ch, const TextProps &current, KtFontInfo &info)
    {
        KtFontManager &manager = KtFontManager::m_sEditFontManager;
        Asked &asked = m_asked[ch];
        // Only the index of the style is kept, not its font information, so the style is asked
        // again to fill info.
        if (asked.found >= 0)
            return manager.getSubstituteFontInfo(info, ch, *m_styles[asked.found]);
        for (; asked.tested < m_styles.size(); ++asked.tested) {
            if (manager.getSubstituteFontInfo(info, ch, *m_styles[asked.tested])) {
                asked.found = static_cast<long>(asked.tested);
                return true;
            }
        }
        // A style alike to a held one has failed for this character above and is not asked twice.
        // A hit in current is not kept, because found is an index into m_styles and current is not
        // in there yet.
        return m_keys.count(keyOf(current)) == 0
               && manager.getSubstituteFontInfo(info, ch, current);
    }

private:
    // What the substitute font information of a style is made of.
    using Key = std::tuple<KtFont *, KtFont *, std::wstring, std::wstring, std::wstring, int, int>;

    static Key keyOf(const TextProps &run)
    {
        const KtGiImpTextStyle *imp = run.imp();
        const PvTtfDescriptor &d = imp->descriptor();
        const wchar_t *big = run.bigFontFileName();
        const wchar_t *face = d.typeface().kwszPtr();
        const wchar_t *file = d.fileName().kwszPtr();
        // A null pointer becomes an empty string, since a std::wstring cannot be built from null.
        return Key(imp->getFont(), imp->getBigFont(), big ? big : L"", face ? face : L"",
                   file ? file : L"", d.charSet(), d.pitchAndFamily());
    }

    struct Asked
    {
        long found = -1;
        std::size_t tested = 0;
    };

    std::map<Key, std::size_t> m_keys;
    std::vector<const TextProps *> m_styles;
    std::unordered_map<wchar_t, Asked> m_asked;
};

} // namespace

bool KtMTextIterator::getSubstituteFont(TextProps &, KtList<TextProps>::iterator from,
                                        KtList<TextProps>::iterator end, wchar_t ch, int charset,
                                        code_page_id, KtFontInfo &fontInfo)
{
    KtFontManager &manager = KtFontManager::m_sEditFontManager;
    // Earlier styles go first, then the default style, then the manager's default font.
    // processFontSubstitute has asked the styles already and passes an empty range, so for it the
    // search starts at the default style.
    for (auto it = from; it != end; ++it) {
        if (manager.getSubstituteFontInfo(fontInfo, ch, *it))
            return true;
    }
    KtFontServices *services = KtFontServices::registered();
    if (services != nullptr && !IsDrawingSymbol(ch)) {
        const KtGiTextStyle *style = services->getDefaultTextStyle();
        if (style != nullptr && manager.getSubstituteFontInfo(fontInfo, ch, *style))
            return true;
    }
    return manager.getDefaultFont(ch, static_cast<unsigned int>(charset), fontInfo);
}

void KtMTextIterator::processFontSubstitute(KtList<TextProps> &runs)
{
    if (runs.empty())
        return;
    MTextParseRefFonts ref;
    // The fonts of the first run are the reference for the whole list: a character counts as
    // missing when these two do not have it, whatever font its own run names.
    ref.font = runs.front().imp()->getFont();
    ref.bigFont = runs.front().imp()->getBigFont();
    ref.codePage = runs.front().imp()->codePage();
    // Nothing to test the characters against (fonts not loaded, as when rewriting contents).
    if (ref.font == nullptr && ref.bigFont == nullptr)
        return;
    const int systemCharset = 1;
    // Runs before the one examined no longer change: their styles are held once passed.
    MTextParseAskedStyles asked;
    auto passed = runs.begin();
    for (auto it = runs.begin(); it != runs.end(); ++it) {
        TextProps &run = *it;
        if (run.isParagraphEnd || run.isLineBreak || run.isTab || run.isStacked || run.isField
            || run.inParenField || run.wordText == nullptr || run.wordLength <= 0)
            continue;
        // Asked before the run is changed. It decides below whether an offset in the word is also
        // an offset in the source.
        const bool ownText = run.wordText == run.text.kwszPtr();
        const wchar_t *word = run.wordText;
        const int n = run.wordLength;
        KtTextIterator chars(word, n, false, ref.codePage, ref.font, ref.bigFont);
        int missingAt = -1;
        wchar_t missing = 0;
        for (;;) {
            // Noted before the read, because a character spelled "\U+2205" takes seven source
            // characters and the cut has to fall in front of its backslash.
            const wchar_t *at = chars.position;
            const wchar_t ch = chars.nextChar();
            if (ch == 0)
                break;
            const bool escaped = at[0] == L'\\' && (at[1] == L'U' || at[1] == L'u');
            if (!mtextParsePresent(ref, ch, escaped)) {
                missingAt = static_cast<int>(at - word);
                missing = ch;
                break;
            }
        }
        if (missingAt < 0)
            continue;
        // Stops short of the run examined. That run may still get another font below, so its
        // present style is handed to find() separately and the final one is added on a later turn.
        for (; passed != it; ++passed)
            asked.add(*passed);
        // The runs' styles are asked above; the call adds the default style and the default
        // font.
        KtFontInfo info;
        if (!asked.find(missing, run, info)
            && !getSubstituteFont(run, runs.end(), runs.end(), missing, systemCharset, ref.codePage,
                                  info))
            continue;
        // The rest of the run in the substitute font, as far as it needs that font.
        TextProps rest = run;
        // The word falls into up to three pieces. In "abXYc", with X and Y missing and c present,
        // missingAt is 2, restEnd becomes 2 and remainderCount 1: run keeps "ab", rest takes "XY"
        // in the substitute font, and remainder holds "c" in the former style.
        mtextParseSetWord(rest, word + missingAt, n - missingAt, ownText);
        rest.formatChanged = true;
        if (!info.faceName.isEmpty()) {
            const PvTtfDescriptor &d = rest.imp()->descriptor();
            (void)rest.setFont(info.faceName.kwszPtr(), d.isBold() && !info.noTypeface,
                               d.isItalic() && !info.noTypeface, info.charset, info.pitchAndFamily);
        } else if (!info.fileName.isEmpty()) {
            rest.setFileName(info.fileName.kwszPtr());
        }
        rest.setBigFontFileName(info.hasBigFont ? info.bigFontFileName.kwszPtr() : L"");
        if (!info.hasBigFont)
            rest.imp()->setBigFontPtr(nullptr);
        rest.setPreLoaded(false);
        (void)rest.imp()->loadStyleRec(database);
        // Read after loadStyleRec, as in changeFont, so that they belong to the names just set.
        KtFont *sub = rest.imp()->getFont();
        KtFont *subBig = rest.imp()->getBigFont();
        int restEnd = n - missingAt;
        {
            KtTextIterator tail(word + missingAt, n - missingAt, false, ref.codePage, sub, subBig);
            for (;;) {
                const wchar_t *at = tail.position;
                const wchar_t ch = tail.nextChar();
                if (ch == 0)
                    break;
                const bool escaped = at[0] == L'\\' && (at[1] == L'U' || at[1] == L'u');
                const bool inSub = (sub != nullptr && sub->hasCharacter(ch))
                                   || (subBig != nullptr && subBig->hasCharacter(ch));
                // The first character stays in rest even when the substitute font lacks it, so
                // restEnd is at least 1. With 0 the remainder would be the same text again, and
                // the loop over the runs would not end. Later characters stay as long as the
                // reference fonts lack them and the substitute has them.
                if (at != word + missingAt && (!inSub || mtextParsePresent(ref, ch, escaped))) {
                    restEnd = static_cast<int>(at - (word + missingAt));
                    break;
                }
            }
        }
        // A word in the source can be cut together with its span. A word in its own text has no
        // matching places in the source, so the first piece keeps the whole span and the others
        // get empty spans at its end.
        const bool splitRaw = !ownText && run.rawStart != nullptr;
        const wchar_t *rawEnd = run.rawStart != nullptr ? run.rawStart + run.rawLength : nullptr;
        TextProps remainder = run;
        const int remainderCount = n - missingAt - restEnd;
        if (remainderCount > 0) {
            mtextParseSetWord(remainder, word + missingAt + restEnd, remainderCount, ownText);
            remainder.formatChanged = true;
        }
        mtextParseSetWord(rest, rest.wordText, restEnd, ownText);
        if (splitRaw) {
            rest.rawStart = word + missingAt;
            rest.rawLength = static_cast<int>(word + missingAt + restEnd - rest.rawStart);
            remainder.rawStart = rest.rawStart + rest.rawLength;
            // The last piece takes everything up to the end of the former span, so the spans
            // together still cover the same source.
            remainder.rawLength = static_cast<int>(rawEnd - remainder.rawStart);
        } else {
            rest.rawStart = rawEnd;
            rest.rawLength = 0;
            remainder.rawStart = rawEnd;
            remainder.rawLength = 0;
        }
        rest.isLastWord = false;
        if (missingAt > 0) {
            // Comes after rest and remainder have been filled, because for a word in its own text
            // this call replaces the characters that word points to.
            mtextParseSetWord(run, word, missingAt, ownText);
            if (splitRaw)
                run.rawLength = static_cast<int>(word + missingAt - run.rawStart);
            // it moves on to the piece just inserted, so the next turn goes to the run behind it
            // and does not test the substituted text again.
            it = runs.insert(std::next(it), rest);
        } else {
            rest.rawStart = run.rawStart;
            // As the first piece, rest takes over the codes in front of the word, so its span
            // starts at run.rawStart and not at the word.
            rest.rawLength =
                    splitRaw ? static_cast<int>(word + restEnd - run.rawStart) : run.rawLength;
            *it = rest;
        }
        if (remainderCount > 0) {
            remainder.isLastWord = run.isLastWord;
            if (missingAt > 0)
                run.isLastWord = false;
            // The remainder is examined in turn as the next run.
            (void)runs.insert(std::next(it), remainder);
        }
    }
}
