// The text character iterator.

#include "KtTextIterator.h"

KtTextIterator::KtTextIterator(const wchar_t *text_, int length_, bool ignorePercentCodes,
                               code_page_id codePage_, KtFont *font_, KtFont *bigFont_)
    : text(text_),
      length(length_),
      codePage(codePage_),
      bigFont(bigFont_),
      font(font_),
      position(text_),
      decodePercent(!ignorePercentCodes)
{}

KtTextIterator::~KtTextIterator() = default;

wchar_t KtTextIterator::nextCharAsIs()
{
    current = *position++;
    return current;
}

wchar_t KtTextIterator::nextChar()
{
    if (position == nullptr || *position == 0 || (length != -1 && position >= text + length)) {
        atEnd = true;
        return 0;
    }
    current = *position++;
    started = true;
    atEnd = *position == 0 || (length != -1 && position >= text + length);
    return current;
}

wchar_t KtTextIterator::operator*()
{
    if (!started)
        (void)nextChar();
    return current;
}

void KtTextIterator::getTextAsDByte(PvVector<wchar_t> &) {}

int KtTextIterator::breakSafely(int, KtString &)
{
    return 0;
}

PvStringA KtTextIterator::convertToCodePage(code_page_id, code_page_id)
{
    return PvStringA();
}

wchar_t KtTextIterator::defaultNextChar()
{
    return nextChar();
}

std::uint16_t KtTextIterator::appendDigits(int, bool)
{
    return static_cast<std::uint16_t>(current);
}

int KtTextIterator::countDigits() const
{
    return 0;
}

KtTextIterator::PunctuationType KtTextIterator::punctuationTypeFromChar(wchar_t)
{
    return kNone;
}

bool KtTextIterator::isAsianChar(wchar_t)
{
    return false;
}
