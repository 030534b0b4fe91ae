// The alias table and the reading of the alias file.

#include "KtCmdAliasManager.h"

#include "KtApDocImpManager.h"
#include "KtDbBlockTable.h"
#include "KtDbDatabase.h"
#include "KtDbSymbolUtilities.h"
#include "KtEdPrompt.h"
#include "KtEdSymbolUtilities.h"
#include "PvSysvarStatics.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoAppHelpContext.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoFindPathNameUtil.h"
#include "TavoInputStringIndexer.h"
#include "TavoRtCodes.h"
#include "TavoScriptInput.h"

#include <climits>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "IPvFileFactory.h"
#include "TgStringFunctions.h"

namespace {

KtCmdAliasManager *s_aliasManager = nullptr;

// Every live table, so that the completion index keeps a name while any of them bears it.
std::set<const KtCmdAliasManager *> &aliasLiveTables()
{
    static std::set<const KtCmdAliasManager *> tables;
    return tables;
}

void aliasRegisterNameHolder()
{
    static const int s_holder = tavoGetInputStringIndexer()->addNameHolder([](const wchar_t *name) {
        for (const KtCmdAliasManager *table : aliasLiveTables())
            if (table->hasAliasName(name))
                return true;
        return false;
    });
    (void)s_holder;
}

// Create mode, access mode, share mode and usage hint of the alias file.
constexpr int kAliasFileCreateMode = 3;
constexpr std::uint32_t kAliasFileAccessMode = 1;
constexpr std::uint32_t kAliasFileShareMode = 1;
constexpr int kAliasFileUsage = 0;
// The acquire-input flag an external alias's symbol answer sets.
constexpr unsigned kAliasSymbolInputFlag = 0x20;
// Characters an external alias's plain answer and its symbol answer hold at most.
constexpr int kAliasAnswerLength = 256;
constexpr int kAliasSymbolAnswerLength = 512;
// The bit of the script and command-line state word that keeps a script's text unevaluated.
constexpr std::uint32_t kAliasScriptStateBit = 0x10;

bool aliasIsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == L'\r' || c == L'\n';
}

std::wstring aliasTrimEnd(std::wstring text)
{
    while (!text.empty() && aliasIsSpace(text.back()))
        text.pop_back();
    return text;
}

std::wstring aliasUpper(std::wstring text)
{
    if (!text.empty())
        Tg_strupr(&text[0]);
    return text;
}

// A number field of an external alias: empty is 0; digits and the letters A to F (as 10 to 15)
// in a decimal number; any other character or an overflow is invalid.
bool aliasParseNumber(const std::wstring &field, std::int64_t &value)
{
    value = 0;
    for (wchar_t c : field) {
        int digit = -1;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        if (digit < 0)
            return false;
        if (value > (INT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

// The fields after the name: each cut by splitStringByComma; whether the last ended the text.
std::vector<std::wstring> aliasSplitFields(const wchar_t *text)
{
    std::vector<std::wstring> fields;
    const wchar_t *at = text;
    for (;;) {
        KtString field;
        wchar_t separator = 0;
        KtCmdAliasManager::splitStringByComma(at, field, separator);
        fields.emplace_back(field.kwszPtr());
        if (separator == 0)
            break;
    }
    return fields;
}

} // namespace

KtCmdAliasManager::KtCmdAliasManager()
{
    aliasRegisterNameHolder();
    aliasLiveTables().insert(this);
}

KtCmdAliasManager::~KtCmdAliasManager()
{
    uninitAliasNameList();
    aliasLiveTables().erase(this);
}

void KtCmdAliasManager::uninitAliasNameList()
{
    std::vector<std::wstring> names;
    names.reserve(m_aliases.size());
    for (auto &entry : m_aliases) {
        names.push_back(entry.first);
        delete entry.second;
    }
    m_aliases.clear();
    // The names leave completion unless a command, a variable or another table still bears them.
    TavoInputStringIndexer *indexer = tavoGetInputStringIndexer();
    for (const std::wstring &name : names)
        (void)indexer->releaseEntry(name.c_str());
}

bool KtCmdAliasManager::isAnnotation(const wchar_t *text)
{
    return !text || *text == L'\0' || *text == L';';
}

bool KtCmdAliasManager::isBasciAlias(const wchar_t *text)
{
    return text && *text == L'*';
}

int KtCmdAliasManager::splitStringByComma(const wchar_t *&text, KtString &field, wchar_t &separator)
{
    separator = 0;
    field = KtString();
    if (!text)
        return 0;
    while (aliasIsSpace(*text))
        ++text;
    const wchar_t *start = text;
    while (*text && *text != L',')
        ++text;
    const std::wstring cut(start, static_cast<std::size_t>(text - start));
    field = KtString(cut.c_str());
    if (*text == L',') {
        separator = L',';
        ++text;
    }
    return static_cast<int>(cut.size());
}

bool KtCmdAliasManager::checkValid(const wchar_t *text, wchar_t separator)
{
    return text && *text != L'\0' && separator != 0;
}

void KtCmdAliasManager::getNewValue(KtString &out, const wchar_t *text)
{
    out = KtString(text ? text : L"");
    if (!text || std::wcslen(text) <= 1 || text[0] != L'"')
        return;
    const wchar_t *close = std::wcschr(text + 1, L'"');
    if (!close)
        return;
    const std::wstring inner(text + 1, static_cast<std::size_t>(close - text - 1));
    out = KtString(inner.c_str());
}

int KtCmdAliasManager::getVarTexteval()
{
    return g_seTEXTEVAL;
}

void KtCmdAliasManager::setVarTexteval(int value)
{
    g_seTEXTEVAL = static_cast<short>(value);
}

AliasData *KtCmdAliasManager::enter(const KtString &name)
{
    const std::wstring key = name.kwszPtr();
    auto found = m_aliases.find(key);
    if (found != m_aliases.end())
        return found->second;
    AliasData *alias = new AliasData;
    alias->name = name;
    m_aliases.emplace(key, alias);
    // Completion offers every alias name.
    if (TavoInputStringIndexer *indexer = tavoGetInputStringIndexer())
        indexer->addEntry(key.c_str());
    return alias;
}

bool KtCmdAliasManager::parseCommandAlias(const KtString &name, const wchar_t *rest)
{
    if (!isBasciAlias(rest))
        return false;
    // Exactly two fields: no further comma.
    if (std::wcschr(rest, L','))
        return false;
    const std::wstring command = rest + 1;
    if (command.empty())
        return false;
    for (wchar_t c : command)
        if (aliasIsSpace(c) || c == L';')
            return false;
    AliasData *alias = enter(name);
    alias->kind = AliasData::kCommandAlias;
    alias->target = KtString(aliasUpper(command).c_str());
    return true;
}

bool KtCmdAliasManager::parseExternalAlias(const KtString &name, const wchar_t *rest)
{
    if (!rest || isBasciAlias(rest))
        return false;
    const std::vector<std::wstring> fields = aliasSplitFields(rest);
    // The command text, the number, the prompt and the flags: at least two of them.
    if (fields.size() < 2 || fields.size() > 4)
        return false;
    std::int64_t number = 0;
    if (!aliasParseNumber(fields[1], number))
        return false;
    const std::wstring prompt = fields.size() > 2 ? fields[2] : std::wstring();
    std::int64_t flags = 0;
    if (fields.size() > 3 && !aliasParseNumber(fields[3], flags))
        return false;
    if (flags > UINT32_MAX)
        return false;
    if ((flags & AliasData::kSymbolAnswer) && prompt.empty())
        return false;
    AliasData *alias = enter(name);
    alias->kind = number;
    alias->target = KtString(aliasTrimEnd(fields[0]).c_str());
    alias->flags = static_cast<std::uint32_t>(flags);
    if (!prompt.empty())
        alias->prompt = KtString(prompt.c_str());
    return true;
}

bool KtCmdAliasManager::parseLine(const wchar_t *line)
{
    if (!line)
        return false;
    std::wstring text = line;
    std::size_t begin = 0;
    while (begin < text.size() && aliasIsSpace(text[begin]))
        ++begin;
    text = aliasTrimEnd(text.substr(begin));
    if (isAnnotation(text.c_str()))
        return false;
    const wchar_t *at = text.c_str();
    KtString field;
    wchar_t separator = 0;
    splitStringByComma(at, field, separator);
    const std::wstring nameText = aliasUpper(aliasTrimEnd(field.kwszPtr()));
    if (!checkValid(nameText.c_str(), separator))
        return false;
    const KtString name(nameText.c_str());
    while (aliasIsSpace(*at))
        ++at;
    return isBasciAlias(at) ? parseCommandAlias(name, at) : parseExternalAlias(name, at);
}

void KtCmdAliasManager::parseText(const char *bytes, std::size_t count)
{
    // Every byte is one character. A line longer than kMaxLineLength is skipped whole and the
    // lines after it are still read, as is a last line without a line end.
    std::wstring line;
    bool tooLong = false;
    const auto finish = [&]() {
        if (!tooLong && !line.empty())
            parseLine(line.c_str());
        line.clear();
        tooLong = false;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n' || byte == '\r') {
            finish();
            continue;
        }
        if (tooLong)
            continue;
        if (line.size() >= static_cast<std::size_t>(kMaxLineLength)) {
            tooLong = true;
            line.clear();
            continue;
        }
        line.push_back(static_cast<wchar_t>(byte));
    }
    finish();
}

bool KtCmdAliasManager::initAliasNameList()
{
    KtString path;
    if (!TavoFindPathNameUtil::SearchFile(1, kAliasFileName, nullptr, path))
        return false;
    IPvFileFactory *factory = pvFileFactory();
    if (!factory)
        return false;
    IPvFile *file = nullptr;
    if (factory->create(file, path.kwszPtr(), kAliasFileCreateMode, kAliasFileAccessMode,
                        kAliasFileShareMode, kAliasFileUsage)
                != 0
        || !file)
        return false;
    std::vector<char> bytes;
    char byte = 0;
    while (file->read(&byte, 1) == 1)
        bytes.push_back(byte);
    file->close(false);
    factory->destory(file);
    parseText(bytes.data(), bytes.size());
    return true;
}

AliasData *KtCmdAliasManager::findAliasName(const wchar_t *name, bool commandAlias) const
{
    if (!name)
        return nullptr;
    std::wstring key = aliasUpper(name);
    std::size_t skip = 0;
    while (skip < key.size() && (key[skip] == L'\'' || key[skip] == L'_' || key[skip] == L'.'))
        ++skip;
    key.erase(0, skip);
    auto found = m_aliases.find(key);
    if (found == m_aliases.end())
        return nullptr;
    return found->second->isCommandAlias() == commandAlias ? found->second : nullptr;
}

bool KtCmdAliasManager::hasAliasName(const wchar_t *name) const
{
    return name && m_aliases.count(aliasUpper(name)) != 0;
}

void KtCmdAliasManager::executeAsShellType(AliasData *, const wchar_t *) {}

int KtCmdAliasManager::aliasSymbolString(TavoAcquireInput *input, bool, bool compatibilityMode,
                                         KtString &answer)
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoDocData *data = context ? GetTavoAppCtxActiveDocData() : nullptr;
    if (!data || !input)
        return RTERROR;
    const int savedTexteval = getVarTexteval();
    TavoScriptInput *script = tavoGetScriptInput(context);
    const bool scriptSupplies = script && script->scriptWorking() && !data->_programInput
                                && (data->_scriptCmdLineState & kAliasScriptStateBit) == 0;
    if (scriptSupplies && data->_evalTextUnderScript)
        setVarTexteval(1);
    wchar_t buffer[kAliasSymbolAnswerLength + 1] = {};
    const int result = input->getString(buffer, kAliasSymbolAnswerLength);
    setVarTexteval(savedTexteval);
    if (result != RTNORM)
        return result;
    buffer[kAliasSymbolAnswerLength] = L'\0';
    KtString text(buffer);
    (void)KtEdSymbolUtilities::preValidateSymbolName(text, compatibilityMode);
    getNewValue(answer, text.kwszPtr());
    if (input->wasNullInput())
        return RTNONE;
    if (input->wasCanceled())
        return RTCAN;
    return RTNORM;
}

bool KtCmdAliasManager::excuteAsExType(AliasData *alias)
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    KtApDocImpManager *manager = getKtApDocImpManager();
    if (!alias || !context || !manager)
        return false;
    if (manager->lockCurDocument(alias->target.kwszPtr(), KtAp::kLockNotLocked, true, false)
        != Tavo::eOk)
        return false;
    if (!alias->prompt.isEmpty()) {
        PushHelpContext(nullptr, alias->name.kwszPtr(), 0);
        const wchar_t *prompt = alias->prompt.kwszPtr();
        if (*prompt == L'*')
            ++prompt;
        ktedPrompt((std::wstring(L"\n") + prompt).c_str());
        KtDbDatabase *db = tavoGetCurrentDatabase(context);
        const KtDbSymbolUtilities::Services *services = KtDbSymbolUtilities::servicesPtr106();
        const bool compatibility = services ? services->compatibilityMode(db) : true;
        TavoAcquireInput *input = GetActiveAI();
        if (input && (alias->flags & AliasData::kSymbolAnswer)) {
            const unsigned oldFlags = input->ctxFlags();
            input->setCtxFlags(oldFlags | kAliasSymbolInputFlag);
            input->onCtxFlagChange(oldFlags);
            KtString answer;
            if (aliasSymbolString(input, false, compatibility, answer) == RTNORM && services
                && services->validateCompatibleSymbolName(answer.kwszPtr(), true, false,
                                                          compatibility)
                           == Tavo::eOk) {
                if (TavoDocData *data = GetTavoAppCtxActiveDocData())
                    data->setInsName(answer.kwszPtr());
                KtDbBlockTable *table = nullptr;
                if (db && db->getSymbolTable(table, KtDb::kForRead) == Tavo::eOk && table) {
                    (void)table->has(answer.kwszPtr());
                    (void)table->close();
                }
            }
        } else if (input) {
            wchar_t buffer[kAliasAnswerLength + 1] = {};
            (void)input->getString(buffer, kAliasAnswerLength);
        }
        PopHelpContext();
    }
    (void)manager->unlockCurDocument();
    return true;
}

KtCmdAliasManager *ktCmdAliasManagerPtr()
{
    if (!s_aliasManager)
        s_aliasManager = new KtCmdAliasManager;
    return s_aliasManager;
}

void deleteCmdAliasManager()
{
    delete s_aliasManager;
    s_aliasManager = nullptr;
}
