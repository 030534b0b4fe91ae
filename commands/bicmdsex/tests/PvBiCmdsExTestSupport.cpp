// Test support of the extended commands.
#include "PvBiCmdsExTestSupport.h"

#include "KtCmColor.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "PvTestFibers.h"
#include "TavoCmdKeywordList.h"
#include "TavoDynModuleManager.h"
#include "TavoFlatUtil.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <exception>
#include <iomanip>
#include <sstream>

namespace {

// The fake that the function of orelPrintf writes to.
PvBiCmdsExScriptedIO *s_pvBiCmdsExCurrentIO = nullptr;

// The command line's printer formats into this many characters.
constexpr int kPvBiCmdsExPrintRoom = 2048;

// One full turn in radians, used by getAngle to fold its answers.
constexpr double kPvBiCmdsExTwoPi = 6.283185307179586476925286766559;

// Formats as the command line's printer does, cut to its room; false when formatting fails.
bool pvBiCmdsExFormat(const wchar_t *format, va_list *args, std::wstring &text)
{
    // The formatter gets the address of cursor and may move it, so the result is read from the
    // array itself.
    wchar_t buffer[kPvBiCmdsExPrintRoom] = {};
    wchar_t *cursor = buffer;
    if (ktdbStringFormatVS(&cursor, kPvBiCmdsExPrintRoom, format, args) < 0)
        return false;
    // The last place is always a terminator, so at most 2,047 characters survive: a page of 6,020
    // passed in one call would lose the rest.
    buffer[kPvBiCmdsExPrintRoom - 1] = L'\0';
    text = buffer;
    return true;
}

// The printer is handed out as a plain function pointer that carries no object, which is why it
// finds its fake through s_pvBiCmdsExCurrentIO.
int pvBiCmdsExScriptedPrintf(const wchar_t *format, ...)
{
    if (!s_pvBiCmdsExCurrentIO || !format)
        return RTERROR;
    std::wstring text;
    va_list args;
    va_start(args, format);
    // The outcome is kept in a variable so that va_end runs on the failing path too.
    const bool formatted = pvBiCmdsExFormat(format, &args, text);
    va_end(args);
    if (!formatted)
        return RTERROR;
    s_pvBiCmdsExCurrentIO->appendPrinted(text);
    return RTNORM;
}

// Turns null into an empty string; a std::wstring must not be built from a null pointer.
std::wstring pvBiCmdsExText(const wchar_t *text)
{
    return text ? std::wstring(text) : std::wstring();
}

// Makes the key of the variable map, so "cmdactive" and "CMDACTIVE" reach the same entry. Null
// gives the empty key.
std::wstring pvBiCmdsExUpper(const wchar_t *name)
{
    std::wstring upper = pvBiCmdsExText(name);
    for (wchar_t &c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

std::wstring pvBiCmdsExRealText(double value)
{
    std::wostringstream out;
    // Seventeen significant digits are enough to read a double back unchanged, at the price of
    // long texts: 0.1 becomes 0.10000000000000001.
    out << std::setprecision(17) << value;
    return out.str();
}

// The keyword of list at index as the system's keyword lookups answer it: the global token for
// an input starting with "_", the local one otherwise.
std::wstring pvBiCmdsExKeywordAt(const TavoCmdKeywordList &keywords, int index,
                                 const wchar_t *input)
{
    wchar_t text[TavoCmdKeywordList::kFullSize] = {};
    keywords.GetKeyWordFromIndex(text, index,
                                 input && *input == L'_' ? kKwListGlobal : kKwListLocal);
    return text;
}

// Shared by all keyword lookups of the fake. Returns the index in list, or -1 for null or empty
// input, a list that cannot be set, or no match; keyword is written only on a match.
int pvBiCmdsExFindIn(const std::wstring &list, const wchar_t *input, OrelString &keyword)
{
    if (!input || !*input)
        return -1;
    TavoCmdKeywordList keywords;
    if (!keywords.SetKeyWordList(list.c_str()))
        return -1;
    const int index = keywords.GetKeyWordIndex(input);
    if (index >= 0)
        keyword = pvBiCmdsExKeywordAt(keywords, index, input).c_str();
    return index;
}

} // namespace

// --- The scripted input and output ------------------------------------------------------------

PvBiCmdsExScriptedIO::PvBiCmdsExScriptedIO() : m_previous(s_pvBiCmdsExCurrentIO)
{
    // The newest fake receives the printer's output, while m_previous remembers the one it
    // displaced. Two contexts can therefore be alive in one test, each collecting its own prints
    // in turn.
    s_pvBiCmdsExCurrentIO = this;
}

PvBiCmdsExScriptedIO::~PvBiCmdsExScriptedIO()
{
    // Only the fake that is current hands back to its predecessor; one destroyed out of turn
    // leaves the newer fake in place.
    if (s_pvBiCmdsExCurrentIO == this)
        s_pvBiCmdsExCurrentIO = m_previous;
}

// Appends an answer of the given kind and returns it, so the caller can fill in the one field that
// belongs to that kind.
PvBiCmdsExScriptedIO::Answer &PvBiCmdsExScriptedIO::queue(Answer::Kind kind)
{
    m_script.emplace_back();
    m_script.back().kind = kind;
    return m_script.back();
}

// Returning the object lets a test chain its script, as in enter().enter(); the answers are used
// in the order they were queued.
PvBiCmdsExScriptedIO &PvBiCmdsExScriptedIO::point(const KtGePoint3d &p)
{
    queue(Answer::kPoint).point = p;
    return *this;
}

// The same answer serves as a typed string or as a keyword, depending on the request that takes
// it: getString reports RTNORM, pointAnswer reports RTKWORD.
PvBiCmdsExScriptedIO &PvBiCmdsExScriptedIO::text(const std::wstring &typed)
{
    queue(Answer::kText).text = typed;
    return *this;
}

PvBiCmdsExScriptedIO &PvBiCmdsExScriptedIO::integer(int value)
{
    queue(Answer::kInteger).integer = value;
    return *this;
}

PvBiCmdsExScriptedIO &PvBiCmdsExScriptedIO::real(double value)
{
    queue(Answer::kReal).real = value;
    return *this;
}

PvBiCmdsExScriptedIO &PvBiCmdsExScriptedIO::enter()
{
    (void)queue(Answer::kEnter);
    return *this;
}

PvBiCmdsExScriptedIO &PvBiCmdsExScriptedIO::esc()
{
    (void)queue(Answer::kEsc);
    return *this;
}

// Only the output is forgotten; recorded prompts, keywords and answers still queued stay.
void PvBiCmdsExScriptedIO::clearPrinted()
{
    m_printed.clear();
    m_prints.clear();
}

// Keeps the output twice: joined, for checks of the content, and print by print, for checks of how
// it was cut.
void PvBiCmdsExScriptedIO::appendPrinted(const std::wstring &text)
{
    m_printed += text;
    m_prints.push_back(text);
}

void PvBiCmdsExScriptedIO::beginRequest(const wchar_t *prompt)
{
    m_prompts.push_back(pvBiCmdsExText(prompt));
    // A keyword list is good for one request. It moves to m_lastKeywords, where lookups during and
    // after the request find it, and a following request without a new initGet starts with none.
    m_lastKeywords = m_keywords;
    m_keywords.clear();
    // A keyword left over from an earlier request must not be read as the answer to this one.
    m_keywordAfterInput.clear();
}

bool PvBiCmdsExScriptedIO::ask(const wchar_t *prompt, Answer &answer)
{
    // The prompt is recorded before an answer is looked for, so prompts() also shows a question
    // the script had no answer to.
    beginRequest(prompt);
    return next(answer);
}

bool PvBiCmdsExScriptedIO::next(Answer &answer)
{
    // The requests turn this false into RTCAN, so a command that asks more often than the test
    // planned is cancelled instead of waiting.
    if (m_script.empty()) {
        m_lastInput.clear();
        return false;
    }
    answer = m_script.front();
    m_script.pop_front();
    // Only typed text counts as last input; after a point, a number, Enter or Esc it is empty.
    m_lastInput = answer.kind == Answer::kText ? answer.text : std::wstring();
    return true;
}

// Translates a scripted answer into the status a point request returns. The point is written only
// for a point answer, and numbers end in RTERROR.
int PvBiCmdsExScriptedIO::pointAnswer(const Answer &answer, KtGePoint3d &point)
{
    switch (answer.kind) {
    case Answer::kPoint:
        point = answer.point;
        return RTNORM;
    case Answer::kText:
        // The text is kept as typed and not checked against the keyword list, so even an unknown
        // word is reported as RTKWORD and left for getKeyword to fetch.
        m_keywordAfterInput = answer.text;
        return RTKWORD;
    case Answer::kEnter:
        return RTNONE;
    case Answer::kEsc:
        return RTCAN;
    default:
        return RTERROR;
    }
}

// Takes a number as it is and measures a point from base. With base at (0, 0) and an answer at (0,
// 2), the distance is 2 and the angle is half of pi; the angle looks only at x and y.
int PvBiCmdsExScriptedIO::measureAnswer(const Answer &answer, const KtGePoint3d *base, bool angle,
                                        double &value)
{
    switch (answer.kind) {
    case Answer::kInteger:
        value = answer.integer;
        return RTNORM;
    case Answer::kReal:
        value = answer.real;
        return RTNORM;
    case Answer::kPoint:
        // A point alone has no length or direction, so without a base only numbers can answer.
        if (!base)
            return RTERROR;
        value = angle ? std::atan2(answer.point.y - base->y, answer.point.x - base->x)
                      : base->distanceTo(answer.point);
        return RTNORM;
    default: {
        // Points and numbers are dealt with above, so only text, Enter and Esc get their status
        // here and the point is never filled.
        KtGePoint3d unused;
        return pointAnswer(answer, unused);
    }
    }
}

// Replaces the list for the next request; null clears it. The controls are only stored: no request
// below reads them, so Enter gives its usual answer whatever they say.
int PvBiCmdsExScriptedIO::initGet(int controls, const wchar_t *keywords)
{
    m_initControls = controls;
    m_keywords = pvBiCmdsExText(keywords);
    return RTNORM;
}

int PvBiCmdsExScriptedIO::getDistance(const KtGePoint3d *base, const wchar_t *prompt, double &value)
{
    Answer answer;
    if (!ask(prompt, answer))
        return RTCAN;
    return measureAnswer(answer, base, false, value);
}

int PvBiCmdsExScriptedIO::getOrientation(const KtGePoint3d *base, const wchar_t *prompt,
                                         double &value)
{
    return getAngle(base, prompt, value, true);
}

int PvBiCmdsExScriptedIO::getAngle(const KtGePoint3d *base, const wchar_t *prompt, double &value,
                                   bool baseOptional)
{
    const int status = getAngleNoFix(base, prompt, value, baseOptional);
    // Folded only on RTNORM, because with any other status no value was given.
    if (status == RTNORM) {
        // fmod keeps the sign, so a negative rest needs one more turn: minus half of pi becomes
        // one and a half pi, and five pi becomes pi.
        value = std::fmod(value, kPvBiCmdsExTwoPi);
        if (value < 0.0)
            value += kPvBiCmdsExTwoPi;
    }
    return status;
}

int PvBiCmdsExScriptedIO::getAngleNoFix(const KtGePoint3d *base, const wchar_t *prompt,
                                        double &value, bool baseOptional)
{
    // Refused before asking, so no prompt is recorded and the script keeps its answer.
    if (!base && !baseOptional)
        return RTERROR;
    Answer answer;
    if (!ask(prompt, answer))
        return RTCAN;
    return measureAnswer(answer, base, true, value);
}

// The base point and the flag do not affect the answer; the scripted point is returned unchanged.
int PvBiCmdsExScriptedIO::getPoint(const KtGePoint3d *, const wchar_t *prompt, KtGePoint3d &point,
                                   bool)
{
    Answer answer;
    if (!ask(prompt, answer))
        return RTCAN;
    return pointAnswer(answer, point);
}

int PvBiCmdsExScriptedIO::getReal(const wchar_t *prompt, double &value)
{
    Answer answer;
    if (!ask(prompt, answer))
        return RTCAN;
    // A point is refused but has already been taken from the script. An integer answer is accepted
    // and widened.
    if (answer.kind == Answer::kPoint)
        return RTERROR;
    return measureAnswer(answer, nullptr, false, value);
}

int PvBiCmdsExScriptedIO::getInt(const wchar_t *prompt, int &value)
{
    Answer answer;
    if (!ask(prompt, answer))
        return RTCAN;
    // Only an integer fits. A real is not rounded; it falls through to pointAnswer and ends in
    // RTERROR.
    if (answer.kind == Answer::kInteger) {
        value = answer.integer;
        return RTNORM;
    }
    // Without this check pointAnswer would report success for a point while value was never set.
    if (answer.kind == Answer::kPoint)
        return RTERROR;
    KtGePoint3d unused;
    return pointAnswer(answer, unused);
}

int PvBiCmdsExScriptedIO::getString(int, const wchar_t *prompt, OrelString &text)
{
    Answer answer;
    if (!ask(prompt, answer))
        return RTCAN;
    switch (answer.kind) {
    case Answer::kText:
        text = answer.text.c_str();
        // Kept for getKeyword as well, so a caller can read the same text either way.
        m_keywordAfterInput = answer.text;
        return RTNORM;
    // Enter is a valid empty string here and gives RTNORM, where the other requests answer RTNONE.
    case Answer::kEnter:
        text = L"";
        return RTNORM;
    case Answer::kEsc:
        return RTCAN;
    default:
        return RTERROR;
    }
}

int PvBiCmdsExScriptedIO::getCorner(const KtGePoint3d *base, const wchar_t *prompt,
                                    KtGePoint3d &point, bool flag)
{
    return getPoint(base, prompt, point, flag);
}

// The int passed by reference is left as the caller set it.
int PvBiCmdsExScriptedIO::askForPoint(const KtGePoint3d *base, const wchar_t *prompt,
                                      KtGePoint3d &point, int &, bool flag)
{
    return getPoint(base, prompt, point, flag);
}

int PvBiCmdsExScriptedIO::initialAskForPoint(const wchar_t *prompt, KtGePoint3d &point,
                                             ITavoBuildInCommandContext &)
{
    return getPoint(nullptr, prompt, point, false);
}

int PvBiCmdsExScriptedIO::jigAskForPoint(const wchar_t *prompt, KtGePoint3d &point, int &source,
                                         OrelString &text, ITavoBuildInCommandContext *)
{
    beginRequest(prompt);
    Answer answer;
    // Set before the script is read, so it is 0 for Enter, Esc and an empty script too. A point
    // makes it 1 and a text 4.
    source = 0;
    if (!next(answer))
        return RTCAN;
    const int status = pointAnswer(answer, point);
    if (answer.kind == Answer::kPoint)
        source = 1;
    // A text reaches the caller twice: in text, and through getKeyword because the status is
    // RTKWORD.
    if (answer.kind == Answer::kText) {
        source = 4;
        text = answer.text.c_str();
    }
    return status;
}

int PvBiCmdsExScriptedIO::getString(int blanksAllowed, const wchar_t *prompt, wchar_t *buffer,
                                    int size, bool, ITavoBuildInCommandContext *)
{
    // A buffer without room for the terminator is refused before the question, which leaves the
    // script untouched.
    if (!buffer || size <= 0)
        return RTERROR;
    OrelString text;
    const int status = getString(blanksAllowed, prompt, text);
    if (status == RTNORM) {
        const std::wstring all = pvBiCmdsExText(text.WChar_str());
        // One place is reserved for the terminator: with size 4, "scroll" is cut to "scr". The
        // buffer changes only when the answer was taken.
        const std::size_t n = std::min(all.size(), static_cast<std::size_t>(size - 1));
        all.copy(buffer, n);
        buffer[n] = L'\0';
    }
    return status;
}

int PvBiCmdsExScriptedIO::getDistanceKWord(int controls, const wchar_t *keywords,
                                           const KtGePoint3d *base, const wchar_t *prompt,
                                           double &value, OrelString &keyword)
{
    (void)initGet(controls, keywords);
    // initGet has to run first, because this request moves its list to m_lastKeywords, where the
    // lookup below searches.
    const int status = getDistance(base, prompt, value);
    if (status == RTKWORD) {
        OrelString found;
        // A match returns the spelling of the list and anything else the text as typed: with
        // "Scroll _Scroll", "s" gives "Scroll" and "more" stays "more".
        keyword = pvBiCmdsExFindIn(m_lastKeywords, m_keywordAfterInput.c_str(), found) >= 0
                          ? found
                          : OrelString(m_keywordAfterInput.c_str());
    }
    return status;
}

int PvBiCmdsExScriptedIO::grRead(int, int *, resbuf *)
{
    return RTERROR;
}

int PvBiCmdsExScriptedIO::setKeywords(int controls, const wchar_t *keywords)
{
    return initGet(controls, keywords);
}

// The list waiting for the next request; it is empty once that request has begun, and
// getLastKeywords has it then.
OrelString PvBiCmdsExScriptedIO::getKeywords()
{
    return OrelString(m_keywords.c_str());
}

OrelString PvBiCmdsExScriptedIO::getLastKeywords()
{
    return OrelString(m_lastKeywords.c_str());
}

OrelString PvBiCmdsExScriptedIO::getKeyword()
{
    // A stored keyword is handed out once and cleared. A second call falls back to the last typed
    // input, which after a text answer is the same text.
    if (!m_keywordAfterInput.empty()) {
        OrelString keyword(m_keywordAfterInput.c_str());
        m_keywordAfterInput.clear();
        return keyword;
    }
    return OrelString(m_lastInput.c_str());
}

int PvBiCmdsExScriptedIO::getKeyword(OrelString &keyword)
{
    keyword = getKeyword();
    // No keyword and no typed input is an error here, though the argument has by then been
    // emptied.
    return keyword.isEmpty() ? RTERROR : RTNORM;
}

int PvBiCmdsExScriptedIO::getKeyword(const wchar_t *prompt, OrelString &answer)
{
    beginRequest(prompt);
    Answer given;
    if (!next(given))
        return RTCAN;
    switch (given.kind) {
    case Answer::kText: {
        OrelString found;
        // Unlike pointAnswer, this resolves the text against the request's list at once and
        // reports RTNORM. An unknown word is passed on as typed, leaving it to the caller to
        // refuse it.
        answer = pvBiCmdsExFindIn(m_lastKeywords, given.text.c_str(), found) >= 0
                         ? found
                         : OrelString(given.text.c_str());
        return RTNORM;
    }
    case Answer::kEnter:
        return RTNONE;
    case Answer::kEsc:
        return RTCAN;
    default:
        return RTERROR;
    }
}

// Searches the list set for the coming request; findKeywordAfterInput searches the one of the
// request already made.
int PvBiCmdsExScriptedIO::findKeyword(const wchar_t *input, OrelString &keyword)
{
    return pvBiCmdsExFindIn(m_keywords, input, keyword);
}

int PvBiCmdsExScriptedIO::findKeywordAfterInput(const wchar_t *input, OrelString &keyword)
{
    return pvBiCmdsExFindIn(m_lastKeywords, input, keyword);
}

int PvBiCmdsExScriptedIO::getKeywordIndex(const wchar_t *list, const wchar_t *input)
{
    OrelString scratch;
    return getKeywordIndexEx(list, input, scratch);
}

int PvBiCmdsExScriptedIO::getKeywordIndexEx(const wchar_t *list, const wchar_t *input,
                                            OrelString &keyword)
{
    return pvBiCmdsExFindIn(pvBiCmdsExText(list), input, keyword);
}

void PvBiCmdsExScriptedIO::setSnappingByKeywordsMode(bool) {}

void PvBiCmdsExScriptedIO::setUserInputControls(int controls)
{
    m_userInputControls = controls;
}

int PvBiCmdsExScriptedIO::getUserInputControls()
{
    return m_userInputControls;
}

bool PvBiCmdsExScriptedIO::validateUserInputControlBits(int)
{
    return false;
}

void PvBiCmdsExScriptedIO::errorPrompt(unsigned int id, short mode, const wchar_t *,
                                       const wchar_t *, const wchar_t *)
{
    OrelString loaded;
    // A load that throws counts as an empty text, so an error message without its string does not
    // end the test.
    try {
        loaded.loadString(id);
    } catch (const std::exception &) {
        loaded = L"";
    }
    const std::wstring text = pvBiCmdsExText(loaded.WChar_str());
    // Other modes print nothing, but the text becomes the last prompt in every mode.
    if (mode == -1 || mode == 0)
        appendPrinted(L"\n" + text);
    m_lastPrompt = text;
}

OrelPrintfProc PvBiCmdsExScriptedIO::orelPrintf()
{
    return &pvBiCmdsExScriptedPrintf;
}

int PvBiCmdsExScriptedIO::orelDisplayAlert(const wchar_t *, const wchar_t *, unsigned int)
{
    return RTNORM;
}

int PvBiCmdsExScriptedIO::orelPrintPrompt(const wchar_t *text)
{
    // Taken literally, with no formatting and no cut to the printer's room, so percent signs and
    // long texts come through whole.
    appendPrinted(pvBiCmdsExText(text));
    return RTNORM;
}

int PvBiCmdsExScriptedIO::orelPrintFunc(va_list args, const wchar_t *format)
{
    if (!format)
        return RTERROR;
    std::wstring text;
    va_list copy;
    // Formatting uses up an argument list, so it works on a copy and the caller's list stays
    // usable.
    va_copy(copy, args);
    const bool formatted = pvBiCmdsExFormat(format, &copy, text);
    va_end(copy);
    if (!formatted)
        return RTERROR;
    appendPrinted(text);
    return RTNORM;
}

int PvBiCmdsExScriptedIO::setLastPrompt(const wchar_t *text)
{
    m_lastPrompt = pvBiCmdsExText(text);
    return RTNORM;
}

int PvBiCmdsExScriptedIO::printOnStatus(int, const wchar_t *)
{
    return 0;
}

int PvBiCmdsExScriptedIO::startPaginalPrintSession(ITavoBuildInCommandContext *)
{
    // Sessions do not nest: a second start is refused and leaves the text collected so far alone.
    if (m_sessionOpen)
        return RTERROR;
    m_sessionOpen = true;
    m_session.clear();
    return RTNORM;
}

int PvBiCmdsExScriptedIO::getPaginalPrintSessionStatus()
{
    return m_sessionStatus;
}

int PvBiCmdsExScriptedIO::orelPaginalPrint(const wchar_t *text)
{
    // Outside a session the text is printed at once; inside one it waits for the end of the
    // session.
    if (!m_sessionOpen)
        return orelPrintPrompt(text);
    m_session += pvBiCmdsExText(text);
    return RTNORM;
}

int PvBiCmdsExScriptedIO::endPaginalPrintSession(ITavoBuildInCommandContext *)
{
    if (!m_sessionOpen)
        return RTERROR;
    m_sessionOpen = false;
    // A session that collected nothing ends with RTNONE and adds no print. The status stays
    // readable through getPaginalPrintSessionStatus.
    m_sessionStatus = m_session.empty() ? RTNONE : RTNORM;
    if (!m_session.empty())
        appendPrinted(m_session);
    m_session.clear();
    return m_sessionStatus;
}

int PvBiCmdsExScriptedIO::setInputEventMask(int)
{
    return 0;
}

std::intptr_t PvBiCmdsExScriptedIO::sendMessage(UINT, std::uintptr_t, LPARAM)
{
    return 0;
}

int PvBiCmdsExScriptedIO::setCursorTypeForced(int)
{
    return -1;
}

int PvBiCmdsExScriptedIO::setCursorTypeDelayed(int)
{
    return -1;
}

void PvBiCmdsExScriptedIO::setOsnapCursorDelayed(bool) {}

void PvBiCmdsExScriptedIO::setOsnapCursorForced(bool) {}

int PvBiCmdsExScriptedIO::callUserCallBackFunc(void *, void *)
{
    return 0;
}

// Runs the function at once on the calling thread and drops its result; the executeUIAction
// overloads do the same.
int PvBiCmdsExScriptedIO::executeUIDialog(OrelUIDialogProc function, void *parameters)
{
    if (function)
        function(parameters);
    return 0;
}

int PvBiCmdsExScriptedIO::executeUIAction(OrelUIActionProc function, std::int64_t first,
                                          std::int32_t second)
{
    if (function)
        function(first, second);
    return 0;
}

int PvBiCmdsExScriptedIO::executeUIAction(OrelUIDataActionProc function, void *data,
                                          std::int32_t value)
{
    if (function)
        function(data, value);
    return 0;
}

int PvBiCmdsExScriptedIO::executeUIAction(OrelUITextActionProc function, const wchar_t *text,
                                          std::int32_t value)
{
    if (function)
        function(text, value);
    return 0;
}

// Nothing is queued: the function has already run when this returns.
int PvBiCmdsExScriptedIO::postUIAction(OrelUIDialogProc function, void *parameters)
{
    return executeUIDialog(function, parameters);
}

// The function is not called here, nor in postToUIContext, so a test cannot count on its effects.
int PvBiCmdsExScriptedIO::executeInUIContext(OrelUIDialogProc, void *)
{
    return 0;
}

int PvBiCmdsExScriptedIO::postToUIContext(OrelUIDialogProc, void *)
{
    return 0;
}

// No command is ever started from the fake; callers have to cope with RTERROR.
int PvBiCmdsExScriptedIO::executeCommand(const wchar_t *, bool, ITavoBuildInCommandContext *, bool)
{
    return RTERROR;
}

bool PvBiCmdsExScriptedIO::invokeOrelHelp(const wchar_t *, int, void *)
{
    return true;
}

void PvBiCmdsExScriptedIO::cancelAllPending() {}

bool PvBiCmdsExScriptedIO::terminateAll()
{
    return false;
}

int PvBiCmdsExScriptedIO::runCommandAsync(const wchar_t *, int, int, ITavoBuildInCommandContext *)
{
    return RTERROR;
}

void PvBiCmdsExScriptedIO::executeInCommandContextAsync(OrelUIDialogProc, void *) {}

void PvBiCmdsExScriptedIO::autoLoad(const wchar_t *) {}

int PvBiCmdsExScriptedIO::ssGet(const wchar_t *, const resbuf *, std::int64_t *)
{
    return RTERROR;
}

int PvBiCmdsExScriptedIO::runScript(const wchar_t *)
{
    return RTERROR;
}

int PvBiCmdsExScriptedIO::runCommandQueue()
{
    return RTERROR;
}

int PvBiCmdsExScriptedIO::runScriptBuffer(const wchar_t *)
{
    return RTERROR;
}

bool PvBiCmdsExScriptedIO::isPointRequested()
{
    return false;
}

bool PvBiCmdsExScriptedIO::isInXYZMode()
{
    return false;
}

void PvBiCmdsExScriptedIO::setRecursiveCommandMode(bool) {}

void PvBiCmdsExScriptedIO::setCoordsDisplayMode(int, const KtGePoint3d *) {}

int PvBiCmdsExScriptedIO::getCoordsDisplayMode(KtGePoint3d *)
{
    return kCoordsDefault;
}

// File dialogs behave as if the user had cancelled them.
int PvBiCmdsExScriptedIO::getFileDialog(const wchar_t *, const wchar_t *, const wchar_t *, int,
                                        resbuf *, void *, void *, int, bool)
{
    return RTCAN;
}

int PvBiCmdsExScriptedIO::getFileDialog(const wchar_t *, const wchar_t *, const wchar_t *, int,
                                        resbuf *, void *, void *, int, bool, const wchar_t *, int &)
{
    return RTCAN;
}

// Plants the keyword that the next getKeyword returns. Beginning another request discards it.
void PvBiCmdsExScriptedIO::setKeywordAfterSelectSetRequest(const wchar_t *keyword)
{
    m_keywordAfterInput = pvBiCmdsExText(keyword);
}

int PvBiCmdsExScriptedIO::findFile(const wchar_t *, OrelString &)
{
    return RTERROR;
}

int PvBiCmdsExScriptedIO::readFile(OrelString &, KtDbDatabase *&database)
{
    // The caller's pointer is cleared, so a failed read cannot leave an old database in it.
    database = nullptr;
    return RTERROR;
}

bool PvBiCmdsExScriptedIO::isAllowShowFileDialog(int)
{
    return false;
}

bool PvBiCmdsExScriptedIO::convertFileXrefs(KtDbDatabase *)
{
    return false;
}

int PvBiCmdsExScriptedIO::getColor(const wchar_t *prompt, KtCmColor &color)
{
    int index = 7;
    // The script gives a colour as its integer index. With Enter, Esc or a wrong kind of answer
    // the caller's colour stays as it was.
    const int status = getInt(prompt, index);
    if (status == RTNORM)
        (void)color.setColorIndex(static_cast<unsigned short>(index));
    return status;
}

int PvBiCmdsExScriptedIO::getColor(int, const KtCmColor &initial, HWND, KtCmColor &color)
{
    // The colour is set to the initial one even though the dialog counts as cancelled.
    color = initial;
    return RTCAN;
}

int PvBiCmdsExScriptedIO::getColorAsRGB(int, std::uint32_t, HWND, std::uint32_t &)
{
    return RTERROR;
}

int PvBiCmdsExScriptedIO::getLinetype(KtDbDatabase *, const KtDbObjectId &, HWND, KtDbObjectId &,
                                      int)
{
    return 0;
}

int PvBiCmdsExScriptedIO::getLineWeight(KtDbDatabase *, KtDb::LineWeight, HWND, KtDb::LineWeight &,
                                        int)
{
    return RTCAN;
}

int PvBiCmdsExScriptedIO::getPrintStyle(KtDbDatabase *, const wchar_t *, HWND, OrelString &, int)
{
    return RTCAN;
}

// --- The in-memory variables ------------------------------------------------------------------

void PvBiCmdsExTestSysvars::defineInt(const std::wstring &name, int value, bool readOnly)
{
    Variable &variable = m_variables[pvBiCmdsExUpper(name.c_str())];
    // Defining a name again resets every field, so it may change its kind without keeping the old
    // value. Only setVar respects readOnly; defining replaces a read-only variable too.
    variable = Variable();
    variable.kind = Variable::kInt;
    variable.integer = value;
    variable.readOnly = readOnly;
}

void PvBiCmdsExTestSysvars::defineReal(const std::wstring &name, double value, bool readOnly)
{
    Variable &variable = m_variables[pvBiCmdsExUpper(name.c_str())];
    variable = Variable();
    variable.kind = Variable::kReal;
    variable.real = value;
    variable.readOnly = readOnly;
}

void PvBiCmdsExTestSysvars::defineString(const std::wstring &name, const std::wstring &value,
                                         bool readOnly)
{
    Variable &variable = m_variables[pvBiCmdsExUpper(name.c_str())];
    variable = Variable();
    variable.kind = Variable::kString;
    variable.text = value;
    variable.readOnly = readOnly;
}

// Lets a test look at a variable directly; an unknown name or one of another kind gives the
// fallback, with no conversion.
int PvBiCmdsExTestSysvars::intOf(const std::wstring &name, int fallback) const
{
    const auto found = m_variables.find(pvBiCmdsExUpper(name.c_str()));
    if (found == m_variables.end() || found->second.kind != Variable::kInt)
        return fallback;
    return found->second.integer;
}

PvBiCmdsExTestSysvars::Variable *PvBiCmdsExTestSysvars::find(const wchar_t *name)
{
    const auto found = m_variables.find(pvBiCmdsExUpper(name));
    return found == m_variables.end() ? nullptr : &found->second;
}

// The gate for every write: the name must be defined, hold the same kind and not be read-only.
// Writing therefore never creates a variable.
PvBiCmdsExTestSysvars::Variable *PvBiCmdsExTestSysvars::writable(const wchar_t *name,
                                                                 Variable::Kind kind)
{
    Variable *variable = find(name);
    if (!variable || variable->kind != kind || variable->readOnly)
        return nullptr;
    return variable;
}

int PvBiCmdsExTestSysvars::getVar(const OrelString &name, int &value, const KtDbDatabase *database)
{
    return getVar(name.WChar_str(), value, database);
}

int PvBiCmdsExTestSysvars::getVar(const OrelString &name, bool &value, const KtDbDatabase *database)
{
    return getVar(name.WChar_str(), value, database);
}

int PvBiCmdsExTestSysvars::getVar(const OrelString &name, double &value,
                                  const KtDbDatabase *database)
{
    return getVar(name.WChar_str(), value, database);
}

int PvBiCmdsExTestSysvars::getVar(const OrelString &name, OrelString &value,
                                  const KtDbDatabase *database)
{
    return getVar(name.WChar_str(), value, database);
}

// Points and vectors are not among the kinds stored, so these overloads refuse and leave the value
// untouched.
int PvBiCmdsExTestSysvars::getVar(const OrelString &, KtGePoint3d &, const KtDbDatabase *)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::getVar(const OrelString &, KtGePoint2d &, const KtDbDatabase *)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::getVar(const OrelString &, KtGeVector3d &, const KtDbDatabase *)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::getVar(const OrelString &, KtGeVector2d &, const KtDbDatabase *)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::getVar(const OrelString &name, KtCmColor &value,
                                  const KtDbDatabase *database)
{
    return getVar(name.WChar_str(), value, database);
}

// Angles are stored as plain reals and come back without conversion or folding.
int PvBiCmdsExTestSysvars::getAngVar(const OrelString &name, double &value,
                                     const KtDbDatabase *database)
{
    return getVar(name.WChar_str(), value, database);
}

int PvBiCmdsExTestSysvars::getVar(const wchar_t *name, int &value, const KtDbDatabase *)
{
    const Variable *variable = find(name);
    // Kinds must match exactly: a real asked for as an integer is an error, not a rounded number.
    if (!variable || variable->kind != Variable::kInt)
        return RTERROR;
    value = variable->integer;
    return RTNORM;
}

int PvBiCmdsExTestSysvars::getVar(const wchar_t *name, bool &value, const KtDbDatabase *database)
{
    int integer = 0;
    const int status = getVar(name, integer, database);
    // Flags are stored as integers and any value but 0 is true; on failure the caller's value
    // stays.
    if (status == RTNORM)
        value = integer != 0;
    return status;
}

int PvBiCmdsExTestSysvars::getVar(const wchar_t *name, double &value, const KtDbDatabase *)
{
    const Variable *variable = find(name);
    if (!variable || variable->kind != Variable::kReal)
        return RTERROR;
    value = variable->real;
    return RTNORM;
}

int PvBiCmdsExTestSysvars::getVar(const wchar_t *name, OrelString &value, const KtDbDatabase *)
{
    const Variable *variable = find(name);
    if (!variable || variable->kind != Variable::kString)
        return RTERROR;
    value = variable->text.c_str();
    return RTNORM;
}

int PvBiCmdsExTestSysvars::getVar(const wchar_t *, KtGePoint3d &, const KtDbDatabase *)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::getVar(const wchar_t *, KtGePoint2d &, const KtDbDatabase *)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::getVar(const wchar_t *, KtGeVector3d &, const KtDbDatabase *)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::getVar(const wchar_t *, KtGeVector2d &, const KtDbDatabase *)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::getVar(const wchar_t *name, KtCmColor &value,
                                  const KtDbDatabase *database)
{
    int index = 0;
    // A colour is stored as its index in an integer variable.
    const int status = getVar(name, index, database);
    if (status == RTNORM)
        (void)value.setColorIndex(static_cast<unsigned short>(index));
    return status;
}

int PvBiCmdsExTestSysvars::getAngVar(const wchar_t *name, double &value,
                                     const KtDbDatabase *database)
{
    return getVar(name, value, database);
}

int PvBiCmdsExTestSysvars::setVar(const OrelString &name, int value, KtDbDatabase *, bool)
{
    Variable *variable = writable(name.WChar_str(), Variable::kInt);
    if (!variable)
        return RTERROR;
    // A 16-bit variable, as the system's table keeps them.
    variable->integer = static_cast<short>(value);
    // The log holds the caller's spelling of the name and the number actually stored: writing
    // 70000 stores and logs 4464.
    m_writes.push_back({pvBiCmdsExText(name.WChar_str()), std::to_wstring(variable->integer)});
    return RTNORM;
}

int PvBiCmdsExTestSysvars::setVar(const OrelString &name, bool value, KtDbDatabase *database,
                                  bool flag)
{
    // The choice between 1 and 0 makes the value an int; passed on as a bool it would call this
    // same overload again.
    return setVar(name, value ? 1 : 0, database, flag);
}

int PvBiCmdsExTestSysvars::setVar(const OrelString &name, double value, KtDbDatabase *, bool)
{
    Variable *variable = writable(name.WChar_str(), Variable::kReal);
    if (!variable)
        return RTERROR;
    variable->real = value;
    m_writes.push_back({pvBiCmdsExText(name.WChar_str()), pvBiCmdsExRealText(value)});
    return RTNORM;
}

int PvBiCmdsExTestSysvars::setVar(const OrelString &name, const OrelString &value, KtDbDatabase *,
                                  bool)
{
    Variable *variable = writable(name.WChar_str(), Variable::kString);
    if (!variable)
        return RTERROR;
    variable->text = pvBiCmdsExText(value.WChar_str());
    m_writes.push_back({pvBiCmdsExText(name.WChar_str()), variable->text});
    return RTNORM;
}

int PvBiCmdsExTestSysvars::setVar(const OrelString &, KtGePoint3d, KtDbDatabase *, bool)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::setVar(const OrelString &, KtGePoint2d, KtDbDatabase *, bool)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::setVar(const OrelString &, KtGeVector3d, KtDbDatabase *, bool)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::setVar(const OrelString &, KtGeVector2d, KtDbDatabase *, bool)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::setVar(const OrelString &name, KtCmColor value, KtDbDatabase *database,
                                  bool flag)
{
    // The cast selects the integer overload, so a colour write gets the same kind check, 16-bit
    // storage and log entry.
    return setVar(name, static_cast<int>(value.colorIndex()), database, flag);
}

int PvBiCmdsExTestSysvars::getVarType(const OrelString &name, const KtDbDatabase *)
{
    const Variable *variable = find(name.WChar_str());
    // An unknown name is reported as RTNONE, not as an error.
    if (!variable)
        return RTNONE;
    switch (variable->kind) {
    case Variable::kInt:
        return RTSHORT;
    case Variable::kReal:
        return RTREAL;
    default:
        return RTSTR;
    }
}

// Tells only whether the variable exists; the two limits are not filled in.
bool PvBiCmdsExTestSysvars::getVarRange(const OrelString &name, double &, double &,
                                        const KtDbDatabase *)
{
    return find(name.WChar_str()) != nullptr;
}

int PvBiCmdsExTestSysvars::numberOfSysVars()
{
    return static_cast<int>(m_variables.size());
}

// Answers by name alone and leaves the info structure as it was.
bool PvBiCmdsExTestSysvars::hasSysvar(const OrelString &name, KtSysVarInfo &)
{
    return find(name.WChar_str()) != nullptr;
}

void PvBiCmdsExTestSysvars::validateDWG(const KtDbDatabase *, KtDbDatabase *&) {}

int PvBiCmdsExTestSysvars::getVar(const OrelString &, KtDbObjectId &, const KtDbDatabase *)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::getVar(const wchar_t *, KtDbObjectId &, const KtDbDatabase *)
{
    return RTERROR;
}

int PvBiCmdsExTestSysvars::setVar(const OrelString &, KtDbObjectId, KtDbDatabase *, bool)
{
    return RTERROR;
}

bool PvBiCmdsExTestSysvars::isReadOnly(const OrelString &name)
{
    const Variable *variable = find(name.WChar_str());
    // An unknown name is not called read-only, although setVar refuses it as well.
    return variable && variable->readOnly;
}

bool PvBiCmdsExTestSysvars::isHidden(const OrelString &)
{
    return false;
}

// --- The registry -----------------------------------------------------------------------------

void *PvBiCmdsExTestInterfaces::getInterface(OrelInterfaceIID::OrelIID id)
{
    // An inactive registry knows no interface at all, so a test can run code as if neither manager
    // existed.
    if (!m_active)
        return nullptr;
    if (id == OrelInterfaceIID::kIOManager)
        return m_io;
    if (id == OrelInterfaceIID::kSysvarManager)
        return m_sysvars;
    return nullptr;
}

// --- The string table -------------------------------------------------------------------------

PvBiCmdsExStringModuleScope::PvBiCmdsExStringModuleScope()
{
    // The current string module is kept per fiber: the test program's thread becomes one.
    (void)pvTestEnsureAppFiber();
    // The runtime and the module manager are started only if nobody did so before, which lets the
    // scope run alone or after other tests.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    if (!GetTavoDynModuleManager()) {
        if (!InitTavoModuleManagementSystem())
            return;
        // Remembered so that the destructor shuts down only a manager this scope started.
        m_startedManager = true;
    }
    TavoWin32DynModuleManager *modules = GetTavoDynModuleManager();
    // The module is loaded before its name is made current. If either step fails m_pushed stays
    // false, and the test sees it through pushed().
    if (modules && modules->loadResourceModule(L"PvBiCmdsExRes.dll"))
        m_pushed = SetCurrentResourceName(L"PvBiCmdsExRes.dll");
}

PvBiCmdsExStringModuleScope::~PvBiCmdsExStringModuleScope()
{
    // The strings are popped first, while the manager is still running, and only if the push
    // succeeded; otherwise an earlier module would lose its place. The runtime system is left
    // running.
    if (m_pushed)
        (void)RestorePreviousResource();
    if (m_startedManager)
        ShutdownTavoModuleManagementSystem();
}
