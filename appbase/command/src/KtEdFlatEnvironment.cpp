// Settings by name, file search and file dialogs, plug-in modules, object snap by mode names and
// the small functions of the function interface that only answer.

#include "KtArray.h"
#include "KtDbHostApplicationServices.h"
#include "KtEdFlatFunctions.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtRxDictionary.h"
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvCrtShims.h"
#include "PvSysvarProfileAccessors.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoAutoSnapManager.h"
#include "TavoDSLUtil.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFileSelectContext.h"
#include "TavoFindPathNameUtil.h"
#include "TavoGraphics.h"
#include "TavoInternalServices.h"
#include "TavoOSnapManager.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "CStdStr.h"

namespace {

// Case is ignored one character at a time. The loop stops at the shorter text's end, so the final
// comparison accepts only when both texts end together: "end" equals "END", but "END" against
// "ENDP" compares the terminator with P and fails. Neither pointer may be null.
bool sameName(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::towupper(static_cast<wint_t>(*a)) != std::towupper(static_cast<wint_t>(*b)))
            return false;
    }
    return *a == *b;
}

bool isOneOf(const wchar_t *name, std::initializer_list<const wchar_t *> names)
{
    for (const wchar_t *candidate : names) {
        if (sameName(name, candidate))
            return true;
    }
    return false;
}

// These spellings address one setting. ktedGetEnvB and ktedSetEnv both ask here, so a spelling
// added to the list is read and written alike.
bool isSearchPathName(const wchar_t *name)
{
    return isOneOf(name, {L"MORVA", L"MORVASEARCHPATH", L"ACAD"});
}

bool isHelpName(const wchar_t *name)
{
    return isOneOf(name, {L"MORVAHELPPATH", L"MORVAHELP"});
}

// Asked only by ktedSetEnv, which accepts such a name and stores nothing.
bool isLogFileName(const wchar_t *name)
{
    return isOneOf(name, {L"LOGFILENAME", L"MORVALOGFILE"});
}

// Copies text with its terminator when it fits in size places; otherwise out is left empty.
bool copyWhole(const wchar_t *text, wchar_t *out, int size)
{
    const std::size_t length = std::wcslen(text ? text : L"");
    // The comparison is >= because the terminator needs a place too: with size 4, "abc" fits and
    // "abcd" does not. A null text counts as empty. The size must be at least 1, since a refusal
    // still writes out[0].
    if (length >= static_cast<std::size_t>(size)) {
        out[0] = L'\0';
        return false;
    }
    std::wmemcpy(out, text ? text : L"", length + 1);
    return true;
}

// A whole decimal number within [low, high].
bool parseInteger(const wchar_t *text, long low, long high, long &value)
{
    if (!text || !*text)
        return false;
    wchar_t *end = nullptr;
    // wcstol reports overflow through errno and leaves an old value there on success, so errno
    // must be cleared first.
    errno = 0;
    value = std::wcstol(text, &end, 10);
    // The end pointer must reach the terminator, which refuses "12mm" and "12 " while leading
    // blanks pass. The parameter value is written even when the answer is false, so callers use it
    // only after true.
    return errno == 0 && end && *end == L'\0' && value >= low && value <= high;
}

// The registry-backed variable name set from text by the variable's type: 1 set, 0 refused, -1
// when there is no such variable.
int setRegistryVariable(const wchar_t *name, const wchar_t *text)
{
    // The current value is read only to learn the variable's type. The type is copied out before
    // the content is released, and the new value is then built in a fresh item.
    resbuf current{};
    if (!tavoGetRegVarValue(name, &current))
        return -1;
    const short type = current.restype;
    (void)ktutRelRbItemContent(current);
    resbuf value{};
    long number = 0;
    switch (type) {
    case RTLONG:
        // The range is tested before the cast because long can be wider than 32 bits; without the
        // test a large number would be cut silently. The short case works the same way: 40000 is
        // refused there, since it is above 32767.
        if (!parseInteger(text, INT32_MIN, INT32_MAX, number))
            return 0;
        value.restype = RTLONG;
        value.resval.rlong = static_cast<std::int32_t>(number);
        return tavoSetRegVarValue(name, &value) ? 1 : 0;
    case RTSHORT:
        if (!parseInteger(text, SHRT_MIN, SHRT_MAX, number))
            return 0;
        value.restype = RTSHORT;
        value.resval.rint = static_cast<short>(number);
        return tavoSetRegVarValue(name, &value) ? 1 : 0;
    case RTSTR:
        value.restype = RTSTR;
        // The text is lent for the call. The cast only satisfies the field's type, and value is
        // not released here, so the characters stay the caller's.
        value.resval.rstring = const_cast<wchar_t *>(text);
        return tavoSetRegVarValue(name, &value) ? 1 : 0;
    default:
        // A variable of another type exists but cannot be set from text. Answering 0 and not -1
        // keeps ktedSetEnv from writing the name to the process environment instead.
        return 0;
    }
}

// The registry is asked for only when the module global exists. The answer is also null when the
// registry has no entry under this key or the entry is of another class, so callers must test it
// before use.
KtRxDynamicLinkerImp *dynamicLinker()
{
    KtRxDictionary *registry = KtRxModuleGlobal::GetInstance() ? ktrxSysRegistry() : nullptr;
    return registry ? KtRxDynamicLinkerImp::cast(registry->at(L"DynamicLinker")) : nullptr;
}

// The name with ".krx" added when its file part has no extension.
std::wstring moduleFileName(const wchar_t *name)
{
    std::wstring text(name);
    const std::size_t slash = text.find_last_of(L"/\\");
    const std::size_t dot = text.rfind(L'.');
    // A dot before the last slash belongs to a folder name. So "tools" becomes "tools.krx" and
    // "dir.v2/tools" becomes "dir.v2/tools.krx", while "tools.krx" and "tools.dat" stay as they
    // are.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        text += L".krx";
    return text;
}

bool isAbsolutePath(const wchar_t *name)
{
    // Only a leading slash or backslash counts. A name that starts with a drive letter is not
    // absolute here, so ktedKrxLoad holds it to the allowed module folders. An empty name gives
    // false.
    return name[0] == L'/' || name[0] == L'\\';
}

// Whether ".exe" appears anywhere after the first character, case ignored.
bool namesProgram(const wchar_t *name)
{
    std::wstring lower(name);
    for (wchar_t &c : lower)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    // The search starts at the second character, so ".exe" alone does not match but "a.exe" does.
    // A match need not be at the end: "tool.exe.krx" is also taken for a program.
    return lower.size() > 1 && lower.find(L".exe", 1) != std::wstring::npos;
}

// The dialog flags of the function interface's option bits.
int fileDialogFlags(int options, bool withDefault)
{
    // Each pair holds an option bit and the dialog flag it turns on. Option bits without a pair,
    // such as 0x2 and 0x8, are ignored. Options 0x5 with a default name give 0xC0000 | 0x1 |
    // 0x20000 | 0x100 = 0xE0101.
    static const int kMap[][2] = {{0x1, 0x1},         {0x4, 0x20000},     {0x10, 0x4000},
                                  {0x20, 0x8000},     {0x40, 0x100000},   {0x80, 0x400000},
                                  {0x100, 0x1000000}, {0x200, 0x4000000}, {0x400, 0x80},
                                  {0x800, 0x2000},    {0x1000, 0x40}};
    int flags = 0xC0000;
    for (const auto &entry : kMap) {
        if (options & entry[0])
            flags |= entry[1];
    }
    if (withDefault)
        flags |= 0x100;
    return flags;
}

// The answer of the file dialog that asks the user to type the name instead.
constexpr int kFileDialogTypeName = -10;

} // namespace

// Looks a name up in a fixed order: the built-in search and help paths, the registry-backed
// variables, then the process environment. The first source that has the name answers, except that
// an empty built-in path passes the search on. The size counts characters including the
// terminator, and a value that does not fit gives RTERROR and an empty string, never a shortened
// one.
int ktedGetEnvB(const wchar_t *name, wchar_t *value, int size)
{
    if (!value || size < 1)
        return RTERROR;
    // Cleared before the name is tested, so a caller that ignores the return code still finds a
    // terminated string.
    value[0] = L'\0';
    if (!name)
        return RTERROR;
    const TavoAppResourceScope resource;
    if (isSearchPathName(name)) {
        CStdStr<wchar_t> path;
        (void)ktGetMorvasearchpath(&path);
        if (!copyWhole(path.c_str(), value, size))
            return RTERROR;
    } else if (isHelpName(name)) {
        if (!copyWhole(g_regMORVAHELPPATH, value, size))
            return RTERROR;
    }
    // The log-file slot holds nothing; like an empty path it is looked up further.
    if (value[0])
        return RTNORM;

    resbuf variable{};
    // A variable that exists ends the search even when its text is empty. One that is neither a
    // number nor a string leaves value empty and still counts as found, because fits starts as
    // true.
    if (tavoGetRegVarValue(name, &variable)) {
        bool fits = true;
        if (variable.restype == RTLONG)
            fits = copyWhole(std::to_wstring(variable.resval.rlong).c_str(), value, size);
        else if (variable.restype == RTSHORT)
            fits = copyWhole(std::to_wstring(variable.resval.rint).c_str(), value, size);
        else if (variable.restype == RTSTR)
            fits = copyWhole(variable.resval.rstring, value, size);
        (void)ktutRelRbItemContent(variable);
        return fits ? RTNORM : RTERROR;
    }
    // The environment holds UTF-8 here, so the name is converted on the way in and the value on
    // the way out. The pointer belongs to the environment and is converted at once rather than
    // kept.
    const char *found = std::getenv(pvWideToUtf8(name).c_str());
    if (!found)
        return RTERROR;
    return copyWhole(pvUtf8ToWide(found).c_str(), value, size) ? RTNORM : RTERROR;
}

// No size is passed, so the caller's buffer must have room for kKtEdEnvBufferSize characters.
int ktedGetEnv(const wchar_t *name, wchar_t *value)
{
    return ktedGetEnvB(name, value, kKtEdEnvBufferSize);
}

// Tries the targets in the same order in which ktedGetEnvB reads them, so that a value set here is
// found again under the same name. A null value is stored as empty text.
int ktedSetEnv(const wchar_t *name, const wchar_t *value)
{
    if (!name)
        return RTERROR;
    const TavoAppResourceScope resource;
    const wchar_t *text = value ? value : L"";
    if (isSearchPathName(name)) {
        CStdStr<wchar_t> path(text);
        (void)ktSetMorvasearchpath(&path);
        // The application's search follows the new folders at once.
        TavoFindPathNameUtil::appendPathList(text);
        return RTNORM;
    }
    if (isHelpName(name)) {
        (void)ktSetMorvahelpfile(const_cast<wchar_t *>(text));
        return RTNORM;
    }
    if (isLogFileName(name))
        return RTNORM;
    // Only -1, no such variable, goes on to the process environment. A refused text ends here with
    // RTERROR; written to the environment it would stay hidden, because ktedGetEnvB finds the
    // registry variable first.
    const int registry = setRegistryVariable(name, text);
    if (registry >= 0)
        return registry == 1 ? RTNORM : RTERROR;
    // The environment keeps entries as name=value, so an empty name or one containing an equals
    // sign cannot be stored. The last argument of setenv below, 1, replaces an existing value.
    if (!*name || std::wcschr(name, L'='))
        return RTERROR;
    return ::setenv(pvWideToUtf8(name).c_str(), pvWideToUtf8(text).c_str(), 1) == 0 ? RTNORM
                                                                                    : RTERROR;
}

// A path that was found but does not fit in size characters is also RTERROR with an empty result,
// so a caller cannot tell it from a file that is missing.
int ktedFindFileB(const wchar_t *name, wchar_t *result, int size)
{
    if (!result || size < 1)
        return RTERROR;
    result[0] = L'\0';
    if (!name || !*name)
        return RTERROR;
    // The name as given (a relative one in the current folder) comes first, then each folder of
    // the search list in order.
    CStdStr<wchar_t> found;
    if (!TavoFindPathNameUtil::FindExactFileName(name, &found, 0))
        return RTERROR;
    return copyWhole(found.c_str(), result, size) ? RTNORM : RTERROR;
}

int ktedFindFile(const wchar_t *name, wchar_t *result)
{
    return ktedFindFileB(name, result, kKtEdEnvBufferSize);
}

// With RTNORM the result holds either RTSTR with the chosen path or RTSHORT 1, which means the
// user wants to type the name; callers must look at restype. When the dialog ends in another way,
// result is left untouched.
int ktedGetFileD(const wchar_t *title, const wchar_t *defaultName, const wchar_t *extension,
                 int options, resbuf *result)
{
    const TavoAppResourceScope resource;
    if (!result)
        return RTERROR;
    KtString name;
    const int answer = getFileNameByFileDialog(
            title, defaultName, extension, fileDialogFlags(options, defaultName && *defaultName),
            name, nullptr, nullptr, nullptr, nullptr);
    if (answer == 0) {
        result->restype = RTSTR;
        if (!ktutBuildRbStringImp(result, name.kwszPtr() ? name.kwszPtr() : L""))
            return RTERROR;
        return RTNORM;
    }
    if (answer == kFileDialogTypeName) {
        result->restype = RTSHORT;
        result->resval.rint = 1;
        return RTNORM;
    }
    return RTERROR;
}

// RTNORM with *names null means that the user wants to type the name. Otherwise *names receives
// one RTSTR item per chosen file, in the order of the dialog, and the chain passes to the caller.
// The default-name flag is set for any non-null defaultName, while ktedGetFileD also requires it
// to be non-empty.
int ktedGetFileNavDialog(const wchar_t *title, const wchar_t *defaultName, const wchar_t *extension,
                         const wchar_t *dialogName, int options, resbuf **names)
{
    const TavoAppResourceScope resource;
    if (!names)
        return RTERROR;
    *names = nullptr;
    KtArray<KtString> chosen(0, 8);
    const int answer = getFileNameByFileDialog(title, defaultName, extension,
                                               fileDialogFlags(options, defaultName != nullptr),
                                               &chosen, nullptr, nullptr, nullptr, dialogName);
    if (answer == kFileDialogTypeName)
        return RTNORM;
    if (answer != 0)
        return RTERROR;
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (int i = 0; i < chosen.logicalLength(); ++i) {
        resbuf *item = ktutNewRb(RTSTR);
        const wchar_t *text = chosen[i].kwszPtr();
        // An item that could not be filled is not linked yet, so it is released apart from the
        // chain. *names is assigned only after the loop, so the caller never receives a partial
        // list.
        if (!item || !ktutBuildRbStringImp(item, text ? text : L"")) {
            if (item)
                (void)ktutRelRb(item);
            (void)ktutRelRb(head);
            return RTERROR;
        }
        (tail ? tail->rbnext : head) = item;
        tail = item;
    }
    *names = head;
    return RTNORM;
}

int ktedKrxLoad(const wchar_t *name)
{
    if (ktedIsDragging())
        return RTREJ;
    if (!name || !*name || namesProgram(name))
        return RTERROR;
    KtRxDynamicLinkerImp *linker = dynamicLinker();
    if (!linker)
        return RTERROR;
    // Only the program's plug-in folders supply a module for a name; an absolute path names
    // the file itself. The working folder and a drawing's folder never do.
    CStdStr<wchar_t> found;
    if (!TavoFindPathNameUtil::FindModuleFile(name, &found, L"krx"))
        return RTERROR;
    // The test is made on the path that was found, because a bare name does not tell which folder
    // supplied it.
    if (!isAbsolutePath(name) && !linker->isAllowedModulePath(found.c_str()))
        return RTERROR;
    return linker->loadModule(found.c_str(), false, true) ? RTNORM : RTERROR;
}

int ktedKrxUnload(const wchar_t *name)
{
    if (ktedIsDragging())
        return RTREJ;
    if (!name || !*name)
        return RTERROR;
    KtRxDynamicLinkerImp *linker = dynamicLinker();
    if (!linker)
        return RTERROR;
    // No search is made here: the linker gets the name as given, with the extension completed.
    // "tools" and "tools.krx" therefore ask for the same module.
    return linker->unloadModule(moduleFileName(name).c_str(), true) ? RTNORM : RTERROR;
}

// Returns the linker's keys in lower case as a chain that the caller must release. Null stands
// both for no modules and for a failure.
resbuf *ktedKrxLoaded()
{
    KtRxDynamicLinkerImp *linker = dynamicLinker();
    KtRxDictionaryIterator *it = nullptr;
    if (!linker || linker->newIterator(it) != Tavo::eOk || !it)
        return nullptr;
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (; !it->done(); it->next()) {
        std::wstring lower(it->key() ? it->key() : L"");
        for (wchar_t &c : lower)
            c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        resbuf *item = ktutNewRb(RTSTR);
        if (!item || !ktutBuildRbStringImp(item, lower.c_str())) {
            if (item)
                (void)ktutRelRb(item);
            (void)ktutRelRb(head);
            head = nullptr;
            // Leaving the loop and not the function lets the iterator, which is owned here, be
            // deleted on this path too.
            break;
        }
        (tail ? tail->rbnext : head) = item;
        tail = item;
    }
    delete it;
    return head;
}

int ktedHelp(const wchar_t *, int)
{
    return RTNORM;
}

// Answers RTNORM even when the text is null or no message service exists, so the return value does
// not tell whether the user saw anything.
int ktedAlert(const wchar_t *text)
{
    // An alert nobody sees is lost: the host's message box shows it, with OK and the exclamation
    // mark.
    constexpr unsigned int kOkExclamation = 0x30;
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (internal && text)
        (void)internal->pvMessageBox(text, kOkExclamation);
    return RTNORM;
}

// Combines the bits of a comma-separated list, ignoring case and skipping unknown words. "END,MID"
// gives 0x1 | 0x2 = 0x3. Blanks are not trimmed, so "END, MID" gives only 0x1. NON adds nothing
// and does not clear the others: "END,NON" is still 0x1.
unsigned getOSnapModeFromStr(const wchar_t *modes)
{
    struct Mode
    {
        const wchar_t *name;
        unsigned bits;
    };

    static const Mode kModes[] = {
            {L"NON", 0},     {L"END", 0x1},      {L"ENDP", 0x1},   {L"MID", 0x2},
            {L"CEN", 0x4},   {L"NOD", 0x8},      {L"QUE", 0x10},   {L"INT", 0x20},
            {L"INS", 0x40},  {L"PER", 0x80},     {L"TAN", 0x100},  {L"NEA", 0x200},
            {L"APP", 0x800}, {L"APPINT", 0x800}, {L"EXT", 0x1000}, {L"PAR", 0x2000}};
    if (!modes)
        return 0;
    unsigned bits = 0;
    std::wstring word;
    // The loop has no end condition because the terminator must be handled like a comma first;
    // otherwise the last word would never be matched.
    for (const wchar_t *c = modes;; ++c) {
        if (*c && *c != L',') {
            word.push_back(*c);
            continue;
        }
        for (const Mode &mode : kModes) {
            if (sameName(word.c_str(), mode.name))
                bits |= mode.bits;
        }
        word.clear();
        if (!*c)
            break;
    }
    return bits;
}

// Runs one snap with the caller's modes on the shared snap manager and then puts the manager's
// context and interrupter back, whether or not the snap succeeded. The result is written only on
// success.
int ktedOsnap(const double *point, const wchar_t *modes, double *result)
{
    if (!point || !result)
        return RTERROR;
    TavoGraphics *graphics = tavoGetActiveGraphics();
    TavoOSnapManager *snap = graphics ? graphics->osnapManager() : nullptr;
    TavoAutoSnapManager *autoSnap = tavoGetAutoOSnapManager();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    if (!snap || !autoSnap || !view)
        return RTERROR;

    TavoOSnapContext kept;
    snap->copyContextTo(kept);
    TavoOSnapContext asked = kept;
    // The request differs from the kept context only in its mode word, so the other input settings
    // remain in force for this snap.
    asked.input.modeWord = getOSnapModeFromStr(modes);
    snap->applyContext(asked);
    // Clears the output of an earlier snap, which could otherwise be taken for the answer to this
    // one.
    snap->clearLastOSnapOutput();
    snap->setInterrupted(false);
    ITavoProcInterrupter *interrupter = snap->setInterrupter(nullptr);

    const KtGePoint3d world(point[0], point[1], point[2]);
    // The snap works from a cursor position on the screen, so the world point goes through the
    // view's matrix and its depth is then set to 0.
    const KtGePoint3d cursor = graphics->viewScreenMatrix(view) * world;
    const bool snapped = snap->doObjectSnap(view, KtGePoint3d(cursor.x, cursor.y, 0.0))
                         && !snap->outputContext().entityId.isNull();
    // The point is taken before the kept context is put back, so that it belongs to this snap.
    const KtGePoint3d found = snap->outputContext().point;

    (void)snap->setInterrupter(interrupter);
    snap->applyContext(kept);
    if (!snapped)
        return RTERROR;
    result[0] = found.x;
    result[1] = found.y;
    result[2] = found.z;
    autoSnap->resetAutoSnapContex();
    return RTNORM;
}

// The returned text belongs to the table entry and must not be freed. It is null when no
// application is current.
const wchar_t *ktedGetAppName()
{
    const RxHQSAppTableEntryType *running = KtRxDynamicLinkerImp::getCurHqsData();
    return running ? running->fileName : nullptr;
}

bool ktedEvaluateDiesel(const wchar_t *expression, KtString &result)
{
    return TavoDSLUtil::EvaluteDSLsInString(KtString(expression ? expression : L""), result);
}

bool ktedGetInvertLayerFilterFlag()
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    return data && data->_invertLayerFilter != 0;
}

// The flag lives in the active document's data. Without an active document the call changes
// nothing, and the getter then answers false.
void ktedSetInvertLayerFilterFlag(bool invert)
{
    if (TavoDocData *data = GetTavoAppCtxActiveDocData())
        data->_invertLayerFilter = invert ? 1 : 0;
}

void ktedSetUseCurrentFilterFlag(bool useCurrent)
{
    if (TavoDocData *data = GetTavoAppCtxActiveDocData())
        data->_useCurrentFilter = useCurrent ? 0xFF : 0;
}

bool ktedLinetypeDialog(const wchar_t *, bool, wchar_t *)
{
    return false;
}

bool tavoTestFocusWndHwnd(HWND)
{
    return false;
}

int ktreEntityToFaces(void *, void *)
{
    return 1;
}
