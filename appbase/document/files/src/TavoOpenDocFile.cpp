// The open-file contexts and the process-wide object that asks for drawing files.

#include "TavoOpenDocFile.h"

#include "KtDbDatabase.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoDocContext.h"
#include "TavoRtCodes.h"

#include <QApplication>
#include <QFileDialog>

#include <cwchar>
#include <cwctype>
#include <memory>

#include "QPvMessageCenter.h"

namespace {

// The open default sets bits 0x1, 0x2, 0x8 and 0x20 and leaves 0x10 clear; the save default sets
// 0x1, 0x4 and 0x20. The constructors below that take separate switches overwrite these same bits.
constexpr unsigned int kOpenDefaultFlags = 0x2B;
constexpr unsigned int kSaveDefaultFlags = 0x25;
constexpr const wchar_t *kOpenDefaultFilter =
        L"2013 Drawing (*.dwg)|*.dwg|2010 Drawing (*.dwg)|*.dwg|2007 Drawing (*.dwg)|*.dwg|"
        L"2004 Drawing (*.dwg)|*.dwg||";
constexpr const wchar_t *kSaveDefaultFilter =
        L"2013 Drawing (*.dwg)|*.dwg|2010 Drawing (*.dwg)|*.dwg||";

// Share modes of the direct read: everyone may share the file, or no one.
constexpr int kShareAll = 64;
constexpr int kShareExclusive = 16;
constexpr int kOutputDwgVersion = 31;

// Texts of the main string module: a name refused when opening, and when saving.
constexpr unsigned int kTextOpenNameRefused = 1204;
constexpr unsigned int kTextSaveNameRefused = 1063;

// While this is null, the platform's dialog is asked; once set, it answers both open and save
// requests.
TavoDocFileDialogAnswerHook g_dialogAnswerHook = nullptr;

// The name buffers handed out by the name requests; each stays valid until the next call of
// the same request.
wchar_t s_cmdLineInputName[TavoOpenDocFile::kNameBufferSize];
wchar_t s_dialogInputName[TavoOpenDocFile::kNameBufferSize];
wchar_t s_dialogOutputName[TavoOpenDocFile::kNameBufferSize];

void setContextBit(unsigned int &flags, unsigned int bit, bool on)
{
    if (on)
        flags |= bit;
    else
        flags &= ~bit;
}

// The platform's open or save dialog with no parent, caption or start folder; an empty answer
// when cancelled, or when no widget application exists to show it.
std::wstring askDocFileDialog(bool saveDialog, const std::wstring &filter)
{
    // Asked before the application check, so a hook can answer even in a process without widgets.
    if (g_dialogAnswerHook)
        return g_dialogAnswerHook(saveDialog, filter);
    // The cast also gives null when there is no application object at all, so both cases end as a
    // cancelled dialog.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return std::wstring();
    // Only the save dialog receives the filter; the open dialog is given none.
    const QString answer =
            saveDialog ? QFileDialog::getSaveFileName(nullptr, QString(), QString(),
                                                      QString::fromStdWString(filter))
                       : QFileDialog::getOpenFileName(nullptr, QString(), QString(), QString());
    return answer.toStdWString();
}

// Copies name with its terminator into a name buffer; a name that does not fit is refused
// with a message rather than cut, so that no other file is opened or overwritten.
const wchar_t *keepDocFileName(wchar_t *buffer, const std::wstring &name, bool saving)
{
    // The comparison includes equality because the terminator needs a place too: the longest name
    // kept has kNameBufferSize - 1 characters.
    if (name.size() >= std::size_t(TavoOpenDocFile::kNameBufferSize)) {
        const KtString text =
                pvGetMorvaResourceString(saving ? kTextSaveNameRefused : kTextOpenNameRefused);
        (void)AfxMessageBox(text.kwszPtr(), MB_OK | MB_ICONEXCLAMATION);
        // The buffer is left untouched on a refusal, so a name handed out earlier still reads the
        // same.
        return nullptr;
    }
    std::wmemcpy(buffer, name.c_str(), name.size() + 1);
    return buffer;
}

bool endsWithNoCaseDoc(const std::wstring &text, const wchar_t *tail)
{
    const std::size_t length = std::wcslen(tail);
    // The length test must come first: it keeps the start of the comparison inside the text. For
    // "a.DWG" and ".dwg" the sizes are 5 and 4, so the comparison starts at index 1 and matches
    // despite the case.
    return text.size() >= length && wcscasecmp(text.c_str() + text.size() - length, tail) == 0;
}

} // namespace

// Returns the hook that was in place, so a caller can put it back afterwards; passing null brings
// back the platform's dialog.
TavoDocFileDialogAnswerHook tavoSetDocFileDialogAnswerHook(TavoDocFileDialogAnswerHook hook)
{
    TavoDocFileDialogAnswerHook previous = g_dialogAnswerHook;
    g_dialogAnswerHook = hook;
    return previous;
}

TavoOpenFileContext::TavoOpenFileContext(bool open)
{
    if (open)
        SetAsOpenDefault();
    else
        SetAsSaveDefault();
}

// Starts from the open defaults, then overwrites each bit those defaults set, and 0x10 as well, so
// the flags depend on the arguments alone. With b3 false and the others true the result is 0x2B
// again, the open default. A null filter becomes an empty one, not the default list.
TavoOpenFileContext::TavoOpenFileContext(bool b1, bool b2, bool b3, bool b4, bool b5,
                                         const wchar_t *filter)
{
    SetAsOpenDefault();
    setContextBit(m_flags, 0x1, b1);
    setContextBit(m_flags, 0x8, b2);
    setContextBit(m_flags, 0x10, b3);
    setContextBit(m_flags, 0x20, b4);
    setContextBit(m_flags, 0x2, b5);
    m_extFilter = filter ? filter : L"";
}

// The save counterpart: its three switches cover all the bits of the save default, so three times
// true gives 0x25 and three times false gives 0.
TavoOpenFileContext::TavoOpenFileContext(bool b1, bool b2, bool b3, const wchar_t *filter)
{
    SetAsSaveDefault();
    setContextBit(m_flags, 0x1, b1);
    setContextBit(m_flags, 0x4, b2);
    setContextBit(m_flags, 0x20, b3);
    m_extFilter = filter ? filter : L"";
}

TavoOpenFileContext::TavoOpenFileContext(const TavoOpenFileContext &other)
    : m_flags(other.m_flags), m_extFilter(other.m_extFilter)
{}

TavoOpenFileContext &TavoOpenFileContext::operator=(const TavoOpenFileContext &other)
{
    m_flags = other.m_flags;
    m_extFilter = other.m_extFilter;
    return *this;
}

void TavoOpenFileContext::SetAsOpenDefault()
{
    m_flags = kOpenDefaultFlags;
    m_extFilter = kOpenDefaultFilter;
}

void TavoOpenFileContext::SetAsSaveDefault()
{
    m_flags = kSaveDefaultFlags;
    m_extFilter = kSaveDefaultFilter;
}

const wchar_t *TavoOpenFileContext::NextExtFilter(const wchar_t *) const
{
    return nullptr;
}

TavoOpenDocFile *TavoOpenDocFile::s_pInstance = nullptr;

TavoOpenDocFile::TavoOpenDocFile() = default;

TavoOpenDocFile::~TavoOpenDocFile() = default;

// Builds the object on the first call and hands out the same one until ReleaseInstance; a pointer
// kept beyond that dangles.
TavoOpenDocFile *TavoOpenDocFile::GetInstance()
{
    if (!s_pInstance)
        s_pInstance = new TavoOpenDocFile;
    return s_pInstance;
}

void TavoOpenDocFile::ReleaseInstance()
{
    delete s_pInstance;
    // Cleared so that a later GetInstance builds a new object, and a second release deletes null,
    // which does nothing.
    s_pInstance = nullptr;
}

bool TavoOpenDocFile::requireInputFileName(TavoOpenFileContext *)
{
    m_namePending = false;
    return false;
}

// Takes a queued name first and turns to the dialog only when none is queued or reading it does
// not return RTNORM. The result points into one of two static buffers, one for each road, so the
// caller must copy a name it wants to keep. Null means cancelled or refused.
const wchar_t *TavoOpenDocFile::selectInputFileName(TavoOpenFileContext *,
                                                    TavoDocContext *docContext)
{
    TavoDocContext *context = docContext ? docContext : GetTavoAppCtxActiveDocContext();
    // A script, a data exchange or a menu command has the name queued: read it as typed.
    if (context && context->hasUnhandledMiscInput()) {
        std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
        // One character more than the buffer holds shows a name that does not fit.
        wchar_t typed[kNameBufferSize + 1] = {};
        // The length is capped at kNameBufferSize, which keepDocFileName already refuses. A queued
        // name that is refused returns null at once, without falling back to the dialog, and an
        // empty one returns an empty string rather than null.
        if (input->getString(typed, kNameBufferSize + 1) == RTNORM)
            return keepDocFileName(s_cmdLineInputName,
                                   std::wstring(typed, wcsnlen(typed, kNameBufferSize)), false);
    }
    const std::wstring answer = askDocFileDialog(false, std::wstring());
    if (answer.empty())
        return nullptr;
    const wchar_t *name = keepDocFileName(s_dialogInputName, answer, false);
    // A cancelled or refused dialog leaves the pending mark as it was.
    if (name)
        m_namePending = false;
    return name;
}

bool TavoOpenDocFile::requireOutputFileName(TavoOpenFileContext *)
{
    return false;
}

const wchar_t *TavoOpenDocFile::selectOutputFileName(TavoOpenFileContext *context)
{
    // Without a context from the caller, the object's own one supplies the filter.
    const TavoOpenFileContext &use = context ? *context : m_openFileContext;
    const wchar_t *filter = use.ExtFilter();
    std::wstring answer = askDocFileDialog(true, filter ? filter : L"");
    if (answer.empty())
        return nullptr;
    // Any other ending is kept and extended: "plan.dxf" becomes "plan.dxf.dwg", while "plan.DWT"
    // stays as it is. This comes before the length check in keepDocFileName, so the added four
    // characters count towards the limit.
    if (!endsWithNoCaseDoc(answer, L".dwg") && !endsWithNoCaseDoc(answer, L".dwt"))
        answer += L".dwg";
    return keepDocFileName(s_dialogOutputName, answer, true);
}

int TavoOpenDocFile::requireOutputDwgVersion(TavoOpenFileContext *)
{
    return kOutputDwgVersion;
}

int TavoOpenDocFile::selectOutputDwgVersion(TavoOpenFileContext *)
{
    return m_outputDwgVersion;
}

// Leaves the database untouched: a null one is reported first, and otherwise the pending mark is
// cleared and the answer is a cancelled open.
Tavo::ErrorStatus TavoOpenDocFile::openFileDirectlyOnConsol(KtDbDatabase *database,
                                                            TavoOpenFileContext *)
{
    if (!database)
        return Tavo::eNoDatabase;
    m_namePending = false;
    return Tavo::eOpenFileCancelled;
}

Tavo::ErrorStatus TavoOpenDocFile::openFileDirectlyOnGUI(KtDbDatabase *database,
                                                         TavoOpenFileContext *context)
{
    if (!database)
        return Tavo::eNoDatabase;
    // The null document context makes the selection look at the active document for a queued name.
    const wchar_t *name = selectInputFileName(context, nullptr);
    // A null name covers both a cancelled dialog and a name too long for the buffer, and a queued
    // name may be empty; all three are reported as a cancelled open.
    if (!name || !*name)
        return Tavo::eOpenFileCancelled;
    const TavoOpenFileContext &use = context ? *context : m_openFileContext;
    const bool convertCodePages =
            (use.flags() & TavoOpenFileContext::kAllowCodePageConversion) != 0;
    // An empty password is passed on as null, so the reader is told there is none.
    const wchar_t *password = use.password().isEmpty() ? nullptr : use.password().kwszPtr();
    return database->readDwgFile(name, m_shared ? kShareAll : kShareExclusive, convertCodePages,
                                 password);
}

// Expects a bare extension in a writable, terminated buffer, which it lowers in place, so the
// caller sees the changed text. "DXF" becomes "dxf" and selects kDxf; ".dxf" with its period
// matches nothing, and then the last type stays as it was.
void TavoOpenDocFile::UpdateLastType(wchar_t *text)
{
    if (!text)
        return;
    for (wchar_t *c = text; *c; ++c)
        *c = wchar_t(std::towlower(wint_t(*c)));
    if (std::wcscmp(text, L"dwg") == 0)
        m_lastType = kDwg;
    else if (std::wcscmp(text, L"dxf") == 0)
        m_lastType = kDxf;
    else if (std::wcscmp(text, L"dwf") == 0)
        m_lastType = kDwf;
}
