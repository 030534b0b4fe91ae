#pragma once

// Wildcard patterns for the names of layers, linetypes, blocks, styles and applications, and for
// the texts of selection filters.
//
// Each comma-separated alternative of a pattern is matched on its own, against the whole text:
//   ~ first     negates the alternative          *   any run of characters, none included
//   ?           any one character                #   a decimal digit (never above code 255)
//   @           an alphabetic character          .   a character that is neither of those
//   blank       a run of at least as many blanks [set], [~set]  a character in (not in) the set
//   `c          c itself                         ,   separates alternatives
// A set holds characters and ranges lo-hi; "]" or "-" first and "-" last are members.

#include "KtArray.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

/// A pattern split into its alternatives, each kept with its escapes and negation mark.
class PVDATABASE_EXPORT KtWildcardExpr
{
public:
    /// Splits at every comma not preceded by a backquote. A trailing comma adds no alternative;
    /// a leading comma or two in a row add an empty one, which matches only the empty text.
    explicit KtWildcardExpr(const KtString &pattern);

    /// True when text matches any alternative; false for a pattern without any.
    bool match(const KtString &text) const;

    const KtArray<KtString> &elements() const { return m_elements; }

private:
    KtArray<KtString> m_elements;
};

/// The text under test, applied to one alternative at a time. The steps work on two cursors,
/// one into the alternative and one into the text, and move both past what they consumed.
class PVDATABASE_EXPORT KtWatchMatch : public KtString
{
public:
    explicit KtWatchMatch(const KtString &text);

    /// True when the whole text matches element (negation mark included).
    bool operator()(const KtString &element) const;

    /// One step; both cursors point at a character. -1: matched, go on; 0: failed; 1: a "*"
    /// matched all that was left.
    int compare_step(const wchar_t *&pattern, const wchar_t *&text) const;
    /// The bracket set with pattern just after "[": true with pattern past "]" and text past
    /// the character when the character is (or, for "[~", is not) in the set.
    bool compare_interval(const wchar_t *&pattern, const wchar_t *&text) const;
    /// A run of blanks in pattern against a run of at least as many in text; moves both past
    /// the runs when text starts with a blank.
    void compare_blankspace(const wchar_t *&pattern, const wchar_t *&text) const;
    /// Matches the rest of text against the rest of an alternative without its negation mark.
    bool compare(const wchar_t *&pattern, const wchar_t *&text) const;
};

/// Case-sensitive match of text against pattern; two empty strings match.
PVDATABASE_EXPORT bool watchMatch(const KtString &text, const KtString &pattern);
/// watchMatch of upper-cased copies of both (the C library's wide upper-case mapping), so
/// letters in sets and ranges compare without case too.
PVDATABASE_EXPORT bool watchMatchNoCase(const KtString &text, const KtString &pattern);
