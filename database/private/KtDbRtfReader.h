#pragma once
// Rich Text Format reading: a tokeniser over wide text (KtDbRtfParser) and a decoder that keeps
// the formatting of every group and the colour and font tables, and reports body characters and
// formatting changes to a subclass (KtDbRtfDecoder). The MText converter is that subclass.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

#include <cstdint>

/// Root of the RTF reading chain; it only makes the destructor virtual.
class PVDATABASE_EXPORT KtDbRtfVBase
{
public:
    virtual ~KtDbRtfVBase();
};

/// The callbacks that the tokeniser invokes while it reads.
class PVDATABASE_EXPORT KtDbRtfReader : protected KtDbRtfVBase
{
public:
    ~KtDbRtfReader() override;

protected:
    virtual void doParseBegin() = 0;
    virtual void doParseEnd() = 0;
    virtual void doGroupBegin() = 0;
    virtual void doGroupEnd() = 0;
    /// A control word or control symbol; param is 0 when hasParam is false.
    virtual void doOutputTag(const KtString &keyword, bool hasParam, int param) = 0;
    /// One character; second is the second unit of a surrogate pair or null. The tokeniser
    /// joins pairs itself (wchar_t holds any code point here), so it always passes null.
    virtual void doOutputChar(wchar_t c, const wchar_t *second) = 0;
};

/// Splits RTF text into groups, control words and characters.
class PVDATABASE_EXPORT KtDbRtfParser : public KtDbRtfReader
{
public:
    enum DceInternalState { kInternalNormal = 0, kInternalBinary = 1, kInternalHex = 2 };

    enum DceDestState { kDestNormal = 0, kDestSkip = 1, kDestColorTable = 2, kDestFontTable = 3 };

    KtDbRtfParser();
    ~KtDbRtfParser() override;

    /// Reads text up to its NUL (null reads as empty). eOk; eInvalidIndex for a character that
    /// is not a hex digit inside a hex escape; eEndOfFile when the text ends directly after a
    /// backslash or after the "-" of a control word (both stop at once, without doParseEnd);
    /// eOutOfRange when the braces do not balance at the end.
    Tavo::ErrorStatus parse(const wchar_t *text);

protected:
    /// One control word or symbol after a backslash. eOk or eEndOfFile. Parameters beyond the
    /// signed 32-bit range clamp to its ends.
    Tavo::ErrorStatus parseKeyword();

    const wchar_t *m_pszText = nullptr;
    std::int32_t m_nPos = 0;
    std::int32_t m_nGroupDepth = 0;
    std::int32_t m_nInternalState = kInternalNormal; // DceInternalState
    std::int32_t m_nDestState = kDestNormal;         // DceDestState
    std::int32_t m_nBinBytes = 0;
    std::int32_t m_nParam = 0;

private:
    /// The code point at m_nPos, a surrogate pair joined into one, a lone surrogate as U+FFFD;
    /// 0 at the terminating NUL, which is never passed.
    wchar_t readRtfUnit();
};

/// Keeps the formatting state of RTF groups and the document's colour and font tables, and
/// hands body characters and property changes to doDecodedCharOutput and doPropertyChanged.
/// One object serves one parse.
class PVDATABASE_EXPORT KtDbRtfDecoder : public KtDbRtfParser
{
public:
    enum DceProperty {
        kPropBold = 0,
        kPropItalic = 1,
        kPropUnderline = 2,
        kPropStrike = 3,
        kPropColor = 4,
        kPropFont = 5,
        kPropFontSize = 6,
        kPropIndentLeft = 7,
        kPropIndentRight = 8,
        kPropIndentFirst = 9,
        kPropJustification = 10,
        kPropSpaceBefore = 11,
        kPropSpaceAfter = 12,
        kPropSpaceBetween = 13,
        kPropSpaceMultiple = 14,
        kPropListText = 15,
        kPropRed = 16,
        kPropGreen = 17,
        kPropBlue = 18,
        kPropCharset = 19,
        kPropFontFamily = 20,
        kPropPitch = 21,
        kPropCount = 22
    };

    enum DcePropType {
        kPropTypeSpecial = 0,
        kPropTypeBool = 1,
        kPropTypeByte = 2,
        kPropTypeInt = 3,
        kPropTypeEnum = 4
    };

    enum DceKwdKind { kKwdChar = 0, kKwdDest = 1, kKwdProp = 2, kKwdSpecial = 3 };

    enum DceKwdFunc {
        kFuncBin = 0,
        kFuncHex = 1,
        kFuncSkipDest = 2,
        kFuncPlain = 3,
        kFuncPard = 4,
        kFuncDefFont = 5,
        kFuncAnsiCodePage = 6
    };

    enum DceParaJust { kJustLeft = 0, kJustRight = 1, kJustCenter = 2, kJustJustified = 3 };

    enum DceFontFamily {
        kFamilyNil = 0,
        kFamilyRoman = 1,
        kFamilySwiss = 2,
        kFamilyModern = 3,
        kFamilyScript = 4,
        kFamilyDecor = 5,
        kFamilyTech = 6,
        kFamilyBidi = 7
    };

    struct DcsCharProps
    {
        bool m_bBold = false;
        bool m_bUnderline = false;
        bool m_bItalic = false;
        bool m_bStrike = false;
        std::int32_t m_nColor = 0;
        std::int32_t m_nFont = -1;
        std::int32_t m_nFontSize = 12;
    };

    struct DcsParaProps
    {
        std::int32_t m_nIdentLeft = 0;
        std::int32_t m_nIdentRight = 0;
        std::int32_t m_nIdentFirst = 0;
        std::int32_t m_paraJust = kJustLeft; // DceParaJust
    };

    struct DcsParaExProps
    {
        std::int32_t m_nSpcBefore = 0;
        std::int32_t m_nSpcAfter = 0;
        std::int32_t m_nSpcBetween = 0; // 240ths of a line when m_bSpcMult is set, else twips
        bool m_bSpcMult = false;
    };

    struct DcsListText
    {
        bool m_bListState = false;
    };

    /// The formatting of one group. Each group owns the groups chained after it.
    struct PVDATABASE_EXPORT DcsStateGroup
    {
        DcsStateGroup() = default;
        /// The values of other, with no groups chained after it.
        DcsStateGroup(const DcsStateGroup &other);
        DcsStateGroup &operator=(const DcsStateGroup &) = delete;
        /// Deletes the chain one group at a time, so that deep nesting needs no deep stack.
        ~DcsStateGroup();

        DcsCharProps m_charProps;
        DcsParaProps m_paraProps;
        DcsParaExProps m_paraExProps;
        DcsListText m_listText;
        std::int32_t m_nSavedDest = kDestNormal;
        std::int32_t m_nSavedInternal = kInternalNormal;
        DcsStateGroup *m_pNext = nullptr;
        // The group this one is chained after, so that closing a group costs no walk of the chain.
        DcsStateGroup *m_pPrev = nullptr;
    };

    struct DcsColor
    {
        std::uint8_t m_redComponent = 0;
        std::uint8_t m_greenComponent = 0;
        std::uint8_t m_blueComponent = 0;
    };

    struct DcsFont
    {
        std::int32_t m_nFontNum = -1;
        std::int32_t m_nCharset = 1;
        std::int32_t m_fontFamily = kFamilyNil; // DceFontFamily
        std::int32_t m_nPitch = 0;
        KtString m_fontName;
    };

    struct DcsKwdAction
    {
        const wchar_t *m_szKeyword;
        std::int32_t m_nDefault;
        bool m_bUseDefault;
        std::int32_t m_kind; // DceKwdKind
        std::int32_t
                m_nTarget; // character, destination (0 skip, 1 colours, 2 fonts), property or function
    };

    struct DcsKwdActionOpt
    {
        std::int32_t m_nIndex = 0;
        const DcsKwdAction *m_pAction = nullptr;
    };

    /// A field accessor: the address of its field inside the structure at base.
    using PfnGetField = void *(*)(void *base);
    /// A part accessor: the address of its part inside base, handed to next when one is given.
    using PfnGetPart = void *(*)(void *base, PfnGetField next);

    struct DcsPropAction
    {
        std::int32_t m_kind;       // DcePropType
        PfnGetPart m_pfnGetPart;   // null when the field lies directly in its holder
        PfnGetField m_pfnGetField; // null for the font, which execFont handles
    };

    static const DcsKwdAction s_KwdActionsTable[];
    static const std::int32_t s_nKwdActions;
    static const DcsPropAction s_PropActionsTable[kPropCount];

    KtDbRtfDecoder();
    ~KtDbRtfDecoder() override;
    KtDbRtfDecoder(const KtDbRtfDecoder &) = delete;
    KtDbRtfDecoder &operator=(const KtDbRtfDecoder &) = delete;

    /// The index of keyword in s_KwdActionsTable, or s_nKwdActions when unknown.
    std::int32_t searchTag(const KtString &keyword);

protected:
    void doParseBegin() override;
    /// A subclass that overrides it calls this version first, so that a Unicode escape left
    /// half-open at the end still reaches it (as U+FFFD).
    void doParseEnd() override;
    void doGroupBegin() override;
    void doGroupEnd() override;
    void doOutputTag(const KtString &keyword, bool hasParam, int param) override;
    void doOutputChar(wchar_t c, const wchar_t *second) override;
    /// Called after the new value of property is stored in its holder (m_pCurGroup for 0-15).
    virtual void doPropertyChanged(DceProperty property) = 0;
    /// One body character; second is the second unit of a surrogate pair or null.
    virtual void doDecodedCharOutput(wchar_t c, const wchar_t *second) = 0;

    void computeOptimizedTagsTable();
    void applyPropChange(DceProperty property, int value);
    void applySpecialKeyword(DceKwdFunc func, int param);
    /// True when nothing changed.
    bool execFont(int fontNumber);
    void checkPropertyChanges(DcsStateGroup *left, DcsStateGroup *restored);

    PvVector<DcsKwdActionOpt> m_optTags;
    DcsStateGroup m_baseGroup;
    DcsStateGroup *m_pCurGroup = nullptr;
    bool m_bSkipDestIfUnknown = false;
    bool m_bSkipNextChar = false;
    PvVector<DcsColor> m_colorTable;
    PvVector<DcsFont> m_fontTable;
    std::int32_t m_nDefaultFont = -1;

    // Unicode escapes of UTF-16 writers: the first half of a pair waits here for the second.
    std::int32_t m_nPendingHighSurrogate = 0;

private:
    void outputCharToDest(wchar_t c, const wchar_t *second);
    void flushPendingSurrogate();
    void outputUnicodeEscape(int param);
    void setFontFromBaseGroup(int fontNumber);
};
