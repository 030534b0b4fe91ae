// KtDbRtfConverter.h: not public. RTF text turned into MText contents.
#pragma once

#include "KtDbRtfReader.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

/// The growing MText output of one conversion.
class PVDATABASE_EXPORT KtDbRtfWriter
{
public:
    /// Appends count units of text; nothing for a null text or a count of 0 or less.
    void writeString(const wchar_t *text, int count);
    /// Inserts count units of text at position (clamped to the buffer), unit i at position + i.
    void writeString(int position, const wchar_t *text, int count);
    /// The buffer; with terminate set a NUL is appended unless it ends with one. The number of
    /// units before that NUL goes through length when it is given.
    const wchar_t *getBuffer(int *length, bool terminate);

    PvVector<wchar_t> m_buffer;
};

/// The last class of the RTF chain: writes MText format codes for the decoded RTF. A burst of
/// property changes becomes at most one switch of each kind, written just before the next text.
class PVDATABASE_EXPORT KtDbRtfConverter : public KtDbRtfDecoder
{
public:
    enum CteState {
        kCteText = 0,
        kCteSwitchesPending = 1,
        kCteCharRun = 2,
    };

    /// One level of switch bookkeeping; list text adds a level.
    struct CtsState
    {
        // Pending switches, in the order they are written; empty when nothing is pending.
        KtString m_paraExSwitch;
        KtString m_paraSwitch;
        KtString m_fontSwitch;
        KtString m_underlineSwitch;
        KtString m_strikeSwitch;
        KtString m_colorSwitch;
        KtString m_heightSwitch;
        // The switches last written.
        KtString m_lastFontSwitch;
        KtString m_lastUnderlineSwitch;
        KtString m_lastStrikeSwitch;
        KtString m_lastColorSwitch;
        double m_dHeight = 1.0;       ///< the height in effect, 12 points = 1.0
        double m_dHeightFactor = 1.0; ///< the factor of the pending height switch
        DcsParaExProps m_lastParaExProps{};
        DcsParaProps m_lastParaProps{};
    };

    KtDbRtfConverter();
    ~KtDbRtfConverter() override;

    void doParseBegin() override;
    void doParseEnd() override;
    void doPropertyChanged(DceProperty property) override;
    void doDecodedCharOutput(wchar_t c, const wchar_t *second) override;

    void switchConverterState(CteState state);
    void appendFontSwitch();
    void appendColorSwitch();
    /// The first entry of the font number, else the first entry, else a new entry's values.
    DcsFont searchFontInTable(int fontNum) const;
    /// Completes "\p" with the indents and justification that differ from the last written.
    void fillParaGroupSwitch(KtString &text) const;
    /// Completes "\px" with the spacing values that differ from the last written.
    void fillParaExGroupSwitch(KtString &text) const;

    KtDbRtfWriter m_writer;
    CteState m_state = kCteText;
    PvVector<CtsState> m_stateStack; ///< never empty; the last element is the current level
    KtString m_charRun;              ///< characters below U+0100 not yet written
    bool m_bParaStart = true;        ///< no paragraph switch written in this paragraph yet
    int m_nParaStartPos = 0;         ///< the output position where the paragraph began

private:
    CtsState &currentLevel();
    void writeText(const KtString &text);
    void writeText(const wchar_t *text);
};

/// Converts RTF text into MText contents. eOk and the result, or the reader's status
/// (eInvalidIndex, eEndOfFile, eOutOfRange) with result unchanged. Null or empty RTF gives "{}".
PVDATABASE_EXPORT Tavo::ErrorStatus ktDbConvertRtfToMText(KtString &result, const wchar_t *rtf);
