// The runs of MText contents and their parser.

#include "KtMTextIterator.h"

#include <cwchar>

TextProps::TextProps(const TextProps &other)
{
    *this = other;
}

TextProps &TextProps::operator=(const TextProps &other)
{
    if (this == &other)
        return *this;
    text = other.text;
    wordLength = other.wordLength;
    rawStart = other.rawStart;
    rawLength = other.rawLength;
    joinedByNbsp = other.joinedByNbsp;
    bigFontFileName = other.bigFontFileName;
    codePage = other.codePage;
    // A word held in the run's own text refers to the copy's text.
    const bool ownWord = other.wordText != nullptr && !other.text.isEmpty()
                         && other.wordText == other.text.kwszPtr();
    wordText = ownWord ? text.kwszPtr() : other.wordText;
    return *this;
}

KtMTextIterator::KtMTextIterator(const wchar_t *text_, int length_, code_page_id codePage_,
                                 KtDbDatabase *db, KtFont *font_, KtFont *bigFont_)
    : KtTextIterator(text_, length_, false, codePage_, font_, bigFont_), database(db)
{}

KtMTextIterator::~KtMTextIterator() = default;

wchar_t KtMTextIterator::nextCharAsIs()
{
    lastCharPos = position;
    return KtTextIterator::nextCharAsIs();
}

bool KtMTextIterator::process(std::list<TextProps> &runs, std::stack<TextProps> &styles, bool, bool,
                              bool)
{
    if (styles.empty())
        styles.push(TextProps());
    if (text == nullptr)
        return false;
    int count = 0;
    while ((length == -1 || count < length) && text[count] != 0)
        ++count;
    if (count == 0)
        return false;
    TextProps run = styles.top();
    run.wordText = text;
    run.wordLength = count;
    run.rawStart = text;
    run.rawLength = count;
    runs.push_back(run);
    position = text + count;
    lastCharPos = position;
    atEnd = true;
    return false;
}
