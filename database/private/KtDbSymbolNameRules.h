#pragma once

// Not public: the two rule sets of symbol names, their repairing scan, the reserved names and
// the name iterator that converts names for older files.

#include "KtDb.h"
#include "KtString.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <string>

/// What a repairing scan collects: the name with every invalid character replaced by "_".
class PVDATABASE_EXPORT KtDbSymbolFixInfo
{
public:
    /// Appends the first count characters of text.
    void appendValidString(const wchar_t *text, int count);
    /// Appends "_" for one invalid character and counts it.
    void fixInvalidString();

    const std::wstring &fixedString() const { return m_fixed; }

    int replacedCount() const { return m_replaced; }

private:
    std::wstring m_fixed;
    int m_replaced = 0;
};

/// A rule set of symbol names: which characters a name may hold and how long it may be. The
/// scan checks characters only; callers test the length against symbolMaxLength.
class PVDATABASE_EXPORT KtDbSymbolValidateRules
{
public:
    /// The argument has no effect: vertical bars are always allowed inside a name.
    explicit KtDbSymbolValidateRules(bool allowVerticalBar = true);
    virtual ~KtDbSymbolValidateRules();

    virtual int symbolMaxLength() const = 0;
    virtual int maxBytesLength() const = 0;
    /// Scans the name: eInvalidInput for a null or empty name (position 0) or, without fix
    /// information, at the first invalid character (position = its index + 1); else eOk with
    /// position = the number of characters. With fix information every character is recorded
    /// and the scan runs to the end.
    virtual Tavo::ErrorStatus auditSymbolName(const wchar_t *name, int *position = nullptr);
    /// Records one checked character; false when the scan must stop (invalid, no fix info).
    virtual bool recordFixedInfo(bool &seenNonSpace, bool valid, const wchar_t *character,
                                 int count);
    /// The per-character scan over the classes of the name's count characters.
    virtual Tavo::ErrorStatus fixCharacterType(const wchar_t *name, unsigned short *classes,
                                               int count, int *position);
    virtual bool auditCharacter(wchar_t character, unsigned short charClass) const = 0;
    virtual bool auditType(unsigned short charClass) const = 0;
    virtual bool isSpecialChar(wchar_t character) const = 0;

    /// With fix information the scan repairs instead of stopping; null turns repair off. The
    /// rules do not own it.
    void setFixInfo(KtDbSymbolFixInfo *fixInfo) { m_pFixInfo = fixInfo; }

    KtDbSymbolFixInfo *fixInfo() const { return m_pFixInfo; }

    /// The character class word of the first Windows type class (0x100 letter, 0x04 digit,
    /// 0x20 control, 0x08 space) from the Unicode tables, whatever the process locale.
    static unsigned short characterClass(wchar_t character);

protected:
    bool m_allowVerticalBar = true;
    KtDbSymbolFixInfo *m_pFixInfo = nullptr;
};

/// The pre-extended rules: at most 31 letters, digits and "$-_|()" (a bar only inside).
class PVDATABASE_EXPORT KtDbValidateShortSymbolRules : public KtDbSymbolValidateRules
{
public:
    explicit KtDbValidateShortSymbolRules(bool allowVerticalBar = true);

    int symbolMaxLength() const override { return 31; }

    int maxBytesLength() const override { return 249; }

    bool auditCharacter(wchar_t character, unsigned short charClass) const override;
    bool auditType(unsigned short charClass) const override;
    bool isSpecialChar(wchar_t character) const override;
};

/// The extended rules: at most 255 characters, none a control character or one of
/// "*\;><?\"/:,=`", no leading space (a bar only inside).
class PVDATABASE_EXPORT KtDbValidateExtentSymbolRules : public KtDbSymbolValidateRules
{
public:
    explicit KtDbValidateExtentSymbolRules(bool allowVerticalBar = true);

    int symbolMaxLength() const override { return 255; }

    int maxBytesLength() const override { return 2041; }

    bool auditCharacter(wchar_t character, unsigned short charClass) const override;
    bool auditType(unsigned short charClass) const override;
    bool isSpecialChar(wchar_t character) const override;
};

/// The 20 reserved names (ByLayer, ByBlock, Continuous, Standard ...) in their global and
/// localised forms, indexed by KtDb::reservedStringEnumType.
class PVDATABASE_EXPORT KtDbReservedString
{
public:
    /// Fills both tables when the first global entry is null.
    static void initRservedString();
    /// Sets all entries null; with freeBuffers also frees the two split lists.
    static void clear(bool freeBuffers);
    /// The localised or global entry; null for an index outside 0 to 19.
    static const wchar_t *resvervedString(KtDb::reservedStringEnumType index, bool localised);
    /// Whether text equals (case-sensitively) the global or the localised entry of index.
    static bool isReservedString(const wchar_t *text, KtDb::reservedStringEnumType index);

    /// The database module's start-up: clears the tables without freeing, fills them and
    /// makes them the reserved names the database functions look up.
    static void startUp();
    /// The module's shut-down: withdraws the lookup and frees the tables.
    static void shutDown();
};

/// Splits text in place at semicolons into at most count pieces stored in array; true when
/// count pieces were found.
PVDATABASE_EXPORT bool ktdbLoadStringArrayBySemicolonDelimiter(wchar_t *text, const wchar_t **array,
                                                               int count);

/// Walks the characters of a name (which must outlive the iterator) and derives names from
/// it: cut, replaced, upper-cased or converted to the short form of older files.
class PVDATABASE_EXPORT PvNameIterator
{
public:
    PvNameIterator(const KtString &name, code_page_id codePage);

    void init(const KtString &name, code_page_id codePage);
    /// Back to the first character.
    void start();
    /// The current character, read on first use; 0 at the end.
    wchar_t operator*();
    /// Reads the next character and makes it current; 0 at the end.
    wchar_t nextChar();
    /// As nextChar, and whether the character has a form in the iterator's code page (always
    /// below 128); representable is left alone at the end.
    wchar_t nextCPChar(bool &representable);

    int length() const { return m_length; }

    /// Zero-based position of the first c in the name; -1 when none.
    int find(wchar_t c) const;
    /// Position of the first character that is in set; -1 when none.
    int findOneOf(const wchar_t *set) const;
    KtString left(int count) const;
    KtString right(int count) const;
    KtString makeUpper() const;
    KtString replace(wchar_t from, wchar_t to) const;
    KtString add(const wchar_t *text) const;
    /// The name's last characters replaced by text; text alone when it is not shorter.
    KtString replaceLastChars(const wchar_t *text) const;
    /// The short form for R14 and older files: characters those files cannot hold become "_",
    /// then everything is upper-cased; a leading "*" stays.
    KtString convertToR14Name();

private:
    wchar_t readNext();
    bool representable(wchar_t c) const;

    const wchar_t *m_pFirst = nullptr;
    const wchar_t *m_pNext = nullptr;
    std::uint16_t m_length = 0;
    code_page_id m_codePage;
    std::uint32_t m_current = 0;
    bool m_currentRead = false;
};
