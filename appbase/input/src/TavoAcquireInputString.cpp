// The requester's string, name and number requests.

#include "KtDbObjectId.h"
#include "KtDbSymbolUtilities.h"
#include "KtEdFlatFunctions.h"
#include "KtEdInputPointManager.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoCommandGlobal.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoMemory.h"
#include "TavoPromptStatus.h"
#include "TavoResourceManager.h"
#include "TavoUserInteraction.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <string>

namespace {

// The room getString (spaces, buffer) asks with.
constexpr int kStringShortRoom = 133;
// The room of a typed name before it is cleaned and cut to the caller's size.
constexpr int kStringNameRoom = 512;
// The room of a typed number.
constexpr int kStringNumberRoom = 128;
// A real within this of zero counts as zero.
constexpr double kStringZeroTolerance = 1e-10;
// The document data's macro-input flag: the last space came from a menu macro.
constexpr std::uint32_t kStringMacroSpace = 0x4;

// Message ids of the refused numbers; the first of each pair when keywords are active.
constexpr unsigned kStringPositiveOrKeyword = 2401;
constexpr unsigned kStringPositive = 2402;
constexpr unsigned kStringNonzeroOrKeyword = 2403;
constexpr unsigned kStringNonzero = 2404;
constexpr unsigned kStringIntRangeOrKeyword = 2405;
constexpr unsigned kStringIntRange = 2406;
constexpr unsigned kStringIntInvalidOrKeyword = 2407;
constexpr unsigned kStringRealRangeOrKeyword = 2409;
constexpr unsigned kStringRealRange = 2410;
constexpr unsigned kStringRealInvalidOrKeyword = 2411;
constexpr unsigned kStringRealInvalid = 2412;
constexpr unsigned kStringIntRequired = 2442;
constexpr unsigned kStringTooLong = 5123;
// The display names of the symbol tables, in the order of the table kinds.
constexpr unsigned kStringTableNameFirst = 2008;

void stringSetInputRequested(int requested)
{
    TavoCommandGlobal::getInstance()->setInputRequested(requested);
}

// Reports the text of id (nothing when it has none) and shows the prompt again.
void stringRefuse(TavoAcquireInput &input, unsigned id)
{
    const KtString text = pvGetMorvaResourceString(id);
    if (!text.isEmpty())
        input.badInput(true, text.kwszPtr());
}

// The document's manager with its notifications, or null.
KtEdImpInputPointManager *stringNotifier(KtEdInputPointManager *manager)
{
    return dynamic_cast<KtEdImpInputPointManager *>(manager);
}

bool stringIsKeywordIndex(int status)
{
    return status >= 0 && status <= Tavo::RTKWORDLAST;
}

// The record lookup of one symbol table kind.
typedef Tavo::ErrorStatus (KtDbSymbolUtilities::Services::*StringRecordLookup)(
        KtDbObjectId &, const wchar_t *, KtDbDatabase *) const;

const StringRecordLookup kStringRecordLookups[] = {
        &KtDbSymbolUtilities::Services::getKtDbBlockTableRecordId,
        &KtDbSymbolUtilities::Services::getKtDbDimStyleTableRecordId,
        &KtDbSymbolUtilities::Services::getKtDbLinetypeTableRecordId,
        &KtDbSymbolUtilities::Services::getKtDbRegAppTableRecordId,
        &KtDbSymbolUtilities::Services::getKtDbTextStyleTableRecordId,
        &KtDbSymbolUtilities::Services::getKtDbUCSTableRecordId,
        &KtDbSymbolUtilities::Services::getKtDbViewTableRecordId,
        &KtDbSymbolUtilities::Services::getKtDbViewportTableRecordId,
        &KtDbSymbolUtilities::Services::getKtDbLayerTableRecordId,
};

KtDbDatabase *stringCurrentDatabase(TavoDocContext *doc)
{
    TavoDocDataContext *data = doc ? doc->tavoDocDataContext() : nullptr;
    return data ? data->currentDatabase() : nullptr;
}

// Takes off the double quotes around a name and the blanks inside them: only when the name
// starts with a quote and its next quote is its last character.
void stringUnquoteName(std::wstring &name)
{
    if (name.empty() || name[0] != L'"')
        return;
    const std::size_t close = name.find(L'"', 1);
    if (close == std::wstring::npos || close + 1 != name.size())
        return;
    std::wstring inner = name.substr(1, close - 1);
    const std::size_t first = inner.find_first_not_of(L' ');
    if (first == std::wstring::npos) {
        name.clear();
        return;
    }
    const std::size_t last = inner.find_last_not_of(L' ');
    name = inner.substr(first, last - first + 1);
}

} // namespace

// --- Strings -----------------------------------------------------------------------------------

int TavoAcquireInput::_getString(wchar_t *buffer, int size, ITavoCoreUIOContext *context)
{
    if (!buffer || size < 2)
        return Tavo::RTFAILED;
    const unsigned entry = m_ctxFlags;
    m_ctxFlags |= kAcceptText | kNoDirectDistance;
    TavoUserInteraction *ui = userInteraction();
    int status = Tavo::RTFAILED;
    for (;;) {
        double scratch[3] = {0.0, 0.0, 0.0};
        status = _getPoint(scratch, context);
        if (status == Tavo::RTNORMAL || status == Tavo::RTSTRING) {
            // The keyboard text always fits the room of the requester's text; one that does not
            // fit the caller's buffer is refused whole, as the dispatcher refuses a long line,
            // rather than cut.
            wchar_t typed[kTextBufferSize + 1] = {};
            if (!ui || !ui->getInputString(typed, kTextBufferSize + 1))
                typed[0] = L'\0';
            const std::size_t length = std::wcslen(typed);
            if (length >= static_cast<std::size_t>(size)) {
                buffer[0] = L'\0';
                badInput(true, kStringTooLong, size);
                ui->clearInputBuf();
                continue;
            }
            std::wmemcpy(buffer, typed, length + 1);
            status = Tavo::RTNORMAL;
        } else if (status == Tavo::RTENAME || status == Tavo::RTPICKS) {
            if (auto *request = dynamic_cast<TavoCoreUserInteractionCtx *>(context)) {
                if (status == Tavo::RTENAME)
                    setPicked(request->pickedEntity(), request->pickedFlags(),
                              request->pickedPoint());
                else
                    setPickedSelectionSet(request->selectionSet());
            }
            stringSetInputRequested(0);
        }
        break;
    }
    const unsigned runBits = kAcceptText | kNoDirectDistance;
    m_ctxFlags = (m_ctxFlags & ~runBits) | (entry & runBits);
    return status;
}

int TavoAcquireInput::getString(wchar_t *buffer, int size)
{
    if (!buffer || size < 2)
        return Tavo::RTFAILED;
    const unsigned entry = m_ctxFlags;
    m_ctxFlags &= ~kKeywords;
    RequestFrame frame;
    frame.kind = kStringRequest;
    frame.acquireType = 2;
    frame.begin = [](KtEdInputPointManager *manager, const KtGePoint3d *, const wchar_t *prompt,
                     unsigned controls, const wchar_t *) {
        if (KtEdImpInputPointManager *imp = stringNotifier(manager))
            imp->notifyBeginGetString(prompt, int(controls));
    };
    frame.end = [buffer](KtEdInputPointManager *manager, int status, const wchar_t *) {
        if (KtEdImpInputPointManager *imp = stringNotifier(manager))
            imp->notifyEndGetString(Tavo::PromptStatus(status), buffer);
    };
    const int status = runRequestFrame(frame, [&](TavoCoreUserInteractionCtx &context) {
        return _getString(buffer, size, &context);
    });
    const bool answered =
            status == Tavo::RTNORMAL || (status == Tavo::RTNONE && (entry & kAcceptNull));
    stringSetInputRequested(answered ? 0 : 1);
    restoreCtxFlags(entry);
    return status;
}

int TavoAcquireInput::getString(bool spacesAllowed, wchar_t *buffer)
{
    const unsigned blanks = kAnyBlankEnds | kInitialBlankEnds;
    changeCtxFlags(spacesAllowed ? m_ctxFlags & ~blanks : m_ctxFlags | blanks);
    return getString(buffer, kStringShortRoom);
}

int TavoAcquireInput::_getString(wchar_t *buffer, int size)
{
    if (!buffer || size < 2)
        return Tavo::RTFAILED;
    const unsigned entry = m_ctxFlags;
    RequestFrame frame;
    frame.kind = kStringRequest;
    const int status = runRequestFrame(frame, [&](TavoCoreUserInteractionCtx &context) {
        // The string settings without the request's own LISP choice: the context's default.
        context.setTextEvalAsLisp(true);
        return _getString(buffer, size, &context);
    });
    const bool answered =
            status == Tavo::RTNORMAL || (status == Tavo::RTNONE && (entry & kAcceptNull));
    stringSetInputRequested(answered ? 0 : 1);
    return status;
}

// --- Names -------------------------------------------------------------------------------------

int TavoAcquireInput::getSymbol(wchar_t *buffer, int size)
{
    if (!buffer || size <= 0) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    const TavoDocData *docData = data ? data->docData() : nullptr;
    // A name typed by a script or a menu macro ends at its space.
    if (ktedScriptRunning() || (docData && (docData->_scriptCmdLineState & kStringMacroSpace)))
        m_ctxFlags |= kAnyBlankEnds;
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    const bool keepCase =
            symbols && symbols->compatibilityMode(stringCurrentDatabase(m_docContext));
    return getSymbolCustomCase(buffer, size, keepCase);
}

int TavoAcquireInput::getSymbolCustomCase(wchar_t *buffer, int size, bool keepCase)
{
    if (!buffer || size <= 0)
        return Tavo::RTFAILED;
    stringSetInputRequested(1);
    m_status = Tavo::RTNORMAL;
    wchar_t typed[kStringNameRoom] = {};
    m_status = Tavo::PromptStatus(_getString(typed, kStringNameRoom));
    if (m_status != Tavo::RTNORMAL)
        return m_status;
    stringSetInputRequested(0);
    wchar_t *text = nullptr;
    if (ktutNewString(typed, text) != Tavo::eOk || !text) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    if (const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc())
        (void)symbols->preValidateSymbolName(text, keepCase);
    std::wstring name = text ? text : L"";
    void *owned = text;
    ktutDelBuffer(owned);
    stringUnquoteName(name);
    if (name.size() >= static_cast<std::size_t>(size))
        name.resize(static_cast<std::size_t>(size) - 1);
    std::wmemcpy(buffer, name.c_str(), name.size() + 1);
    return m_status;
}

namespace {

// The record name requests share one loop; table is the kind of symbol table.
int stringTableRecordRequest(TavoAcquireInput &input, int table, KtDbObjectId &id, wchar_t *buffer,
                             int size, unsigned options)
{
    id = KtDbObjectId::kNull;
    if (!buffer || size < 1)
        return Tavo::RTFAILED;
    const bool mustExist = (options & 0x1) != 0;
    const bool allowVerticalBar = (options & 0x2) != 0;
    TavoAppResourceScope resources;
    // The table's display name is loaded for the reports, which show no text of their own: a
    // refused name only asks again.
    (void)pvGetMorvaResourceString(kStringTableNameFirst + unsigned(table));
    input.setStatus(Tavo::RTNORMAL);
    KtDbDatabase *db = stringCurrentDatabase(input.docContext());
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    const bool extendedNames = symbols && symbols->compatibilityMode(db);
    for (;;) {
        const int status = input.getSymbol(buffer, size);
        input.setStatus(Tavo::PromptStatus(status));
        if (status != Tavo::RTNORMAL) {
            buffer[0] = L'\0';
            return status;
        }
        if (!symbols
            || symbols->validateCompatibleSymbolName(buffer, !mustExist, allowVerticalBar,
                                                     extendedNames)
                       != Tavo::eOk) {
            input.badInput(true, L"");
            continue;
        }
        const bool found = (symbols->*kStringRecordLookups[table])(id, buffer, db) == Tavo::eOk;
        if (!found && mustExist) {
            id = KtDbObjectId::kNull;
            input.badInput(true, L"");
            continue;
        }
        if (!found)
            id = KtDbObjectId::kNull;
        return Tavo::RTNORMAL;
    }
}

} // namespace

int TavoAcquireInput::getKtDbBlockTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size,
                                                unsigned options)
{
    return stringTableRecordRequest(*this, KtDbSymbolUtilities::kBlockTable, id, buffer, size,
                                    options);
}

int TavoAcquireInput::getKtDbDimStyleTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size,
                                                   unsigned options)
{
    return stringTableRecordRequest(*this, KtDbSymbolUtilities::kDimStyleTable, id, buffer, size,
                                    options);
}

int TavoAcquireInput::getKtDbLinetypeTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size,
                                                   unsigned options)
{
    return stringTableRecordRequest(*this, KtDbSymbolUtilities::kLinetypeTable, id, buffer, size,
                                    options);
}

int TavoAcquireInput::getKtDbRegAppTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size,
                                                 unsigned options)
{
    return stringTableRecordRequest(*this, KtDbSymbolUtilities::kRegAppTable, id, buffer, size,
                                    options);
}

int TavoAcquireInput::getKtDbTextStyleTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size,
                                                    unsigned options)
{
    return stringTableRecordRequest(*this, KtDbSymbolUtilities::kTextStyleTable, id, buffer, size,
                                    options);
}

int TavoAcquireInput::getKtDbUCSTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size,
                                              unsigned options)
{
    return stringTableRecordRequest(*this, KtDbSymbolUtilities::kUCSTable, id, buffer, size,
                                    options);
}

int TavoAcquireInput::getKtDbViewTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size,
                                               unsigned options)
{
    return stringTableRecordRequest(*this, KtDbSymbolUtilities::kViewTable, id, buffer, size,
                                    options);
}

int TavoAcquireInput::getKtDbViewportTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size,
                                                   unsigned options)
{
    return stringTableRecordRequest(*this, KtDbSymbolUtilities::kViewportTable, id, buffer, size,
                                    options);
}

int TavoAcquireInput::getKtDbLayerTableRecordId(KtDbObjectId &id, wchar_t *buffer, int size,
                                                unsigned options)
{
    return stringTableRecordRequest(*this, KtDbSymbolUtilities::kLayerTable, id, buffer, size,
                                    options);
}

// --- Numbers -----------------------------------------------------------------------------------

int TavoAcquireInput::_getReal(double &value, ITavoCoreUIOContext *context)
{
    const unsigned entry = m_ctxFlags;
    const unsigned blanks = kAnyBlankEnds | kInitialBlankEnds;
    if ((m_ctxFlags & blanks) != blanks)
        m_ctxFlags |= blanks;
    const bool acceptText = (entry & kAcceptText) != 0;
    const bool keywords = (entry & kKeywords) != 0;
    wchar_t text[kStringNumberRoom] = {};
    int status = Tavo::RTFAILED;
    for (;;) {
        status = _getString(text, kStringNumberRoom, context);
        if (status != Tavo::RTNORMAL)
            break;
        double number = 0.0;
        if (TavoUserInteraction::string2Real(text, int(std::wcslen(text)), number)) {
            if (number < 0.0 && (entry & kNoNegative)) {
                stringRefuse(*this, keywords ? kStringPositiveOrKeyword : kStringPositive);
                continue;
            }
            if (std::fabs(number) <= kStringZeroTolerance && (entry & kNoZero)) {
                stringRefuse(*this, keywords ? kStringNonzeroOrKeyword : kStringNonzero);
                continue;
            }
            if (number < m_realMin || number > m_realMax) {
                badInput(true, keywords ? kStringRealRangeOrKeyword : kStringRealRange, m_realMin,
                         m_realMax);
                continue;
            }
            value = number;
            status = Tavo::RTNORMAL;
            break;
        }
        if (acceptText) {
            status = Tavo::RTSTRING;
            break;
        }
        stringRefuse(*this, keywords ? kStringRealInvalidOrKeyword : kStringRealInvalid);
    }
    restoreCtxFlags(entry);
    return status;
}

int TavoAcquireInput::getReal(double &value)
{
    RequestFrame frame;
    frame.kind = kNumberRequest;
    frame.realRange = true;
    frame.begin = [](KtEdInputPointManager *manager, const KtGePoint3d *, const wchar_t *prompt,
                     unsigned controls, const wchar_t *keywords) {
        if (KtEdImpInputPointManager *imp = stringNotifier(manager))
            imp->notifyBeginGetReal(nullptr, prompt, int(controls), keywords);
    };
    frame.end = [&value](KtEdInputPointManager *manager, int status, const wchar_t *keyword) {
        if (KtEdImpInputPointManager *imp = stringNotifier(manager))
            imp->notifyEndGetReal(Tavo::PromptStatus(status), value, keyword);
    };
    return runRequestFrame(
            frame, [&](TavoCoreUserInteractionCtx &context) { return _getReal(value, &context); });
}

int TavoAcquireInput::_getInt32(int &value, ITavoCoreUIOContext *context)
{
    const unsigned entry = m_ctxFlags;
    m_ctxFlags |= kAnyBlankEnds | kInitialBlankEnds;
    const bool acceptText = (entry & kAcceptText) != 0;
    const bool keywords = (entry & kKeywords) != 0;
    wchar_t text[kStringNumberRoom] = {};
    int status = Tavo::RTFAILED;
    for (;;) {
        status = _getString(text, kStringNumberRoom, context);
        if (stringIsKeywordIndex(status)) {
            // A number wins over a keyword it also matches: read the typed text again.
            TavoUserInteraction *ui = userInteraction();
            if (!ui || !ui->getInputString(text, kStringNumberRoom))
                text[0] = L'\0';
        } else if (status != Tavo::RTNORMAL) {
            break;
        }
        int number = 0;
        if (TavoUserInteraction::string2Int(text, int(std::wcslen(text)), number)) {
            if (number < 0 && (entry & kNoNegative)) {
                stringRefuse(*this, keywords ? kStringPositiveOrKeyword : kStringPositive);
                continue;
            }
            if (number == 0 && (entry & kNoZero)) {
                stringRefuse(*this, keywords ? kStringNonzeroOrKeyword : kStringNonzero);
                continue;
            }
            if (number < m_intMin || number > m_intMax) {
                badInput(true, keywords ? kStringIntRangeOrKeyword : kStringIntRange,
                         std::int64_t(m_intMin), std::int64_t(m_intMax));
                continue;
            }
            value = number;
            status = Tavo::RTNORMAL;
            break;
        }
        if (stringIsKeywordIndex(status) && keywords)
            break;
        if (acceptText) {
            status = Tavo::RTSTRING;
            break;
        }
        stringRefuse(*this, keywords ? kStringIntInvalidOrKeyword : kStringIntRequired);
    }
    restoreCtxFlags(entry);
    return status;
}

int TavoAcquireInput::getInt32(int &value)
{
    RequestFrame frame;
    frame.kind = kNumberRequest;
    frame.intRange = true;
    frame.begin = [](KtEdInputPointManager *manager, const KtGePoint3d *, const wchar_t *prompt,
                     unsigned controls, const wchar_t *keywords) {
        const int noDefault = 0;
        if (KtEdImpInputPointManager *imp = stringNotifier(manager))
            imp->notifyBeginGetInteger(&noDefault, prompt, int(controls), keywords);
    };
    frame.end = [&value](KtEdInputPointManager *manager, int status, const wchar_t *keyword) {
        if (KtEdImpInputPointManager *imp = stringNotifier(manager))
            imp->notifyEndGetInteger(Tavo::PromptStatus(status), value, keyword);
    };
    return runRequestFrame(
            frame, [&](TavoCoreUserInteractionCtx &context) { return _getInt32(value, &context); });
}

int TavoAcquireInput::getInt16(short &value)
{
    // The range is brought into 16 bits for good: later requests keep it.
    if (m_intMin < -32768)
        m_intMin = -32768;
    else if (m_intMin >= 32767)
        m_intMin = 32766;
    if (m_intMax >= 32768)
        m_intMax = 32767;
    else if (m_intMax <= -32768)
        m_intMax = -32767;
    if (m_intMax <= m_intMin)
        m_intMax = m_intMin + 1;
    int wide = 0;
    const int status = getInt32(wide);
    if (status == Tavo::RTNORMAL)
        value = static_cast<short>(static_cast<std::uint16_t>(wide & 0xFFFF));
    m_status = Tavo::PromptStatus(status);
    return status;
}
