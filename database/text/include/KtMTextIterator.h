#pragma once

// The runs of MText contents and the parser that produces them.

#include "KtString.h"
#include "KtTextIterator.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"

#include <list>
#include <stack>

class KtDbDatabase;
class KtFont;

/// One run of MText contents with the formatting in force where it starts.
///
/// Only what the code-page conversion reads is here so far: the run's characters, its source
/// span in the contents (format codes included), the non-breaking-space marker and the big-font
/// file name and code page of its style.
class PVDATABASE_EXPORT TextProps
{
public:
    TextProps() = default;
    TextProps(const TextProps &other);
    TextProps &operator=(const TextProps &other);

    /// The run's own characters, used when wordText refers to them.
    KtString text;
    /// The run's characters: into the contents or into text; wordLength -1: up to the NUL.
    const wchar_t *wordText = nullptr;
    int wordLength = 0;
    /// Start and length of the run's source span in the contents.
    const wchar_t *rawStart = nullptr;
    int rawLength = 0;
    bool joinedByNbsp = false;
    /// The style's big-font file name (empty: none) and code page.
    KtString bigFontFileName;
    code_page_id codePage = CPID_UNDEFINED;
};

/// Parses MText contents into runs.
///
/// So far no format code is parsed: process yields one run holding the whole text.
class PVDATABASE_EXPORT KtMTextIterator : public KtTextIterator
{
public:
    KtMTextIterator(const wchar_t *text, int length, code_page_id codePage, KtDbDatabase *db,
                    KtFont *font, KtFont *bigFont);
    ~KtMTextIterator() override;

    /// Remembers where the character stood in lastCharPos.
    wchar_t nextCharAsIs() override;

    /// Appends the runs of the whole text to runs, each with the formatting on top of styles
    /// (the caller pushes the base style). true when a "%%v" separator was met.
    bool process(std::list<TextProps> &runs, std::stack<TextProps> &styles, bool plainText,
                 bool substituteFonts, bool parenFields);

    KtDbDatabase *database = nullptr;
    const wchar_t *lastCharPos = nullptr;
    /// Contents are parsed only to be rewritten: fonts are not loaded.
    bool conversionMode = false;
    /// "%<" ... ">%" sequences are fields.
    bool fieldsEnabled = false;
};
