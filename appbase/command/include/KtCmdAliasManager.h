// The command aliases of the application, read once at start-up from "MORVA.pgp".
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"

#include <cstdint>
#include <map>
#include <string>

class TavoAcquireInput;

/// One alias.
struct PVAPPBASE_EXPORT AliasData
{
    /// The kind number of a command alias.
    static constexpr std::int64_t kCommandAlias = -8888;
    /// The flags bit of an external alias whose answer is a symbol name; it needs a prompt.
    static constexpr std::uint32_t kSymbolAnswer = 2;

    /// The alias name, upper case.
    KtString name;
    /// A command alias's command, upper case; an external alias's command text.
    KtString target;
    /// An external alias's prompt, possibly empty.
    KtString prompt;
    /// kCommandAlias, or an external alias's number (third field).
    std::int64_t kind = kCommandAlias;
    /// An external alias's flags (fifth field), 0 otherwise.
    std::uint32_t flags = 0;

    bool isCommandAlias() const { return kind == kCommandAlias; }
};

/// The alias table: upper-case alias names to their aliases (owned). One instance exists, made
/// on first use by ktCmdAliasManagerPtr and destroyed by deleteCmdAliasManager.
class PVAPPBASE_EXPORT KtCmdAliasManager
{
public:
    /// The file the table is read from, searched along the support paths.
    static constexpr const wchar_t *kAliasFileName = L"MORVA.pgp";
    /// Characters a line holds at most.
    static constexpr int kMaxLineLength = 255;

    /// Every table offers its names to completion and keeps them there while it bears them.
    KtCmdAliasManager();
    ~KtCmdAliasManager();
    KtCmdAliasManager(const KtCmdAliasManager &) = delete;
    KtCmdAliasManager &operator=(const KtCmdAliasManager &) = delete;

    /// Reads the alias file; true when it was found and opened.
    bool initAliasNameList();
    /// Frees every entry and empties the table; the names leave completion unless something
    /// else bears them.
    void uninitAliasNameList();
    /// The alias of name (copied, upper-cased, leading "'", "_" and "." stripped) when its kind
    /// matches the request: a command alias for commandAlias true, an external one for false.
    AliasData *findAliasName(const wchar_t *name, bool commandAlias) const;
    /// Runs an external alias: asks its question, starts nothing. False for a null alias, no
    /// active document context or a refused lock.
    bool excuteAsExType(AliasData *alias);
    /// Starts the external command; nothing on this platform.
    void executeAsShellType(AliasData *alias, const wchar_t *text);
    /// Reads the answer of an external alias whose flags have kSymbolAnswer: 5100 with the
    /// answer, 5000 for an empty one, -5002 when cancelled, -5001 without a document.
    int aliasSymbolString(TavoAcquireInput *input, bool flag, bool compatibilityMode,
                          KtString &answer);

    /// Copies text into out; a text longer than one character that begins with a double quote
    /// followed later by a second one gives the text between the two.
    static void getNewValue(KtString &out, const wchar_t *text);
    static int getVarTexteval();
    static void setVarTexteval(int value);

    /// True for an empty text or one that begins with ";".
    static bool isAnnotation(const wchar_t *text);
    /// True when text begins with "*".
    static bool isBasciAlias(const wchar_t *text);
    /// Skips white space, cuts the next field at a comma or the end and moves text behind it;
    /// the field's length. separator becomes ',' when a comma ended the field, 0 otherwise.
    static int splitStringByComma(const wchar_t *&text, KtString &field, wchar_t &separator);
    /// True when text is not empty and separator is not 0.
    static bool checkValid(const wchar_t *text, wchar_t separator);

    /// Parses one line of the alias file (at most kMaxLineLength characters, no line end) and
    /// enters its alias; whether the line defined one.
    bool parseLine(const wchar_t *line);
    /// Parses the bytes of an alias file as the file is read: every byte one character.
    void parseText(const char *bytes, std::size_t count);
    /// The command-alias parser: name and the text after the comma.
    bool parseCommandAlias(const KtString &name, const wchar_t *rest);
    /// The external-alias parser: name and the text after the comma.
    bool parseExternalAlias(const KtString &name, const wchar_t *rest);

    /// The number of aliases.
    std::size_t count() const { return m_aliases.size(); }

    /// Whether the table holds an alias of that name (either kind), ignoring case.
    bool hasAliasName(const wchar_t *name) const;

    const std::map<std::wstring, AliasData *> &aliases() const { return m_aliases; }

private:
    AliasData *enter(const KtString &name);

    std::map<std::wstring, AliasData *> m_aliases;
};

/// The alias table, made on first use.
PVAPPBASE_EXPORT KtCmdAliasManager *ktCmdAliasManagerPtr();
/// Destroys the alias table.
PVAPPBASE_EXPORT void deleteCmdAliasManager();
