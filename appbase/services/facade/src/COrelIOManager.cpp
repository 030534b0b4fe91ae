// The I/O manager of the internal interface layer.

#include "COrelIOManager.h"

#include "ITavoCoreUserIO.h"
#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtEdFlatFunctions.h"
#include "KtEdPrompt.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoCmdDemandLoader.h"
#include "TavoCmdKeywordList.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoFileSelectContext.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoInputMessages.h"
#include "TavoMemory.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "CTavoDwgDoc.h"
#include "QPvMessageCenter.h"

namespace {

// The requester flags the controls conversions read and write.
constexpr unsigned kOrelIOJigOrtho = 0x2;
constexpr unsigned kOrelIOAccept3dPoint = 0x8;
constexpr unsigned kOrelIOAcceptNull = 0x20;
constexpr unsigned kOrelIONoZero = 0x40;
constexpr unsigned kOrelIONoNegative = 0x80;
constexpr unsigned kOrelIOAcceptText = 0x100;
// This flag and the next make a blank end a typed answer; orelIOSetBlankBits clears both when a
// string may contain blanks.
constexpr unsigned kOrelIOAnyBlankEnds = 0x100000;
constexpr unsigned kOrelIOInitialBlankEnds = 0x200000;

// The room of a typed answer: 2048 characters and the terminator.
constexpr int kOrelIOAnswerRoom = 2049;
// The most characters one ktutPrintf call shows; longer text goes out in pieces.
constexpr std::size_t kOrelIOPrintPiece = 2000;
// The first and the largest room of a formatted text, in characters.
constexpr int kOrelIOFormatRoom = 2048;
// Doubling from 2048 reaches this limit of 1048576 characters at the tenth attempt, after which
// orelIOFormat gives up.
constexpr int kOrelIOFormatRoomMax = 1 << 20;
// The colour index the colour question offers and falls back to.
constexpr int kOrelIODefaultColorIndex = 7;

// The requester can report a chosen keyword as a small number from 0 to RTKWORDLAST. Folding those
// into RTKWORD lets keepKeywordAfterInput and the callers test for one value; other codes pass
// unchanged.
int orelIOKeywordStatus(int status)
{
    return status == Tavo::RTKWORD || (status >= 0 && status <= Tavo::RTKWORDLAST)
                   ? int(Tavo::RTKWORD)
                   : status;
}

// Three doubles of point, or null for a null point.
const double *orelIOCoords(const KtGePoint3d *point, double (&coords)[3])
{
    if (!point)
        return nullptr;
    coords[0] = point->x;
    coords[1] = point->y;
    coords[2] = point->z;
    // The result points into the caller's array, which must therefore outlive the request it is
    // passed to.
    return coords;
}

void orelIOSetPoint(KtGePoint3d &point, const double (&coords)[3])
{
    point.set(coords[0], coords[1], coords[2]);
}

// Prints text as it is, in pieces that the command line's formatter takes whole.
int orelIOPrintText(const wchar_t *text)
{
    if (!text)
        return RTERROR;
    const std::wstring all(text);
    int result = RTNORM;
    // A text of 4500 characters goes out as 2000, 2000 and 500. A piece that fails turns the
    // result into RTERROR but does not stop the rest, and an empty text prints nothing and
    // succeeds.
    for (std::size_t at = 0; at < all.size(); at += kOrelIOPrintPiece) {
        const std::wstring piece = all.substr(at, kOrelIOPrintPiece);
        // The text is passed as an argument and not as the format, so a percent sign in it is
        // shown as it is.
        if (ktutPrintf(L"%ls", piece.c_str()) != RTNORM)
            result = RTERROR;
    }
    return result;
}

// Prints a prompt before a request; nothing to print is no failure.
int orelIOPrompt(const wchar_t *prompt)
{
    return prompt && *prompt ? ktedPrompt(prompt) : RTNORM;
}

// Formats format with args through the system's own formatter, the one ktutPrintf uses ("%s"
// is wide text), into a string that grows to the whole text; false for a format it refuses.
bool orelIOFormat(std::wstring &out, const wchar_t *format, va_list *args)
{
    if (!format)
        return false;
    const std::size_t formatLength = std::wcslen(format);
    // The formatter answers -1 for a field that does not fit and 0 for a literal run that does
    // not fit, so the room grows until the text comes out whole. 0 is an empty text when
    // nothing was written into a room longer than the format, where every literal run fits.
    std::vector<wchar_t> room;
    for (int size = kOrelIOFormatRoom; size <= kOrelIOFormatRoomMax; size *= 2) {
        room.assign(std::size_t(size), L'\0');
        wchar_t *cursor = room.data();
        va_list attempt;
        // Formatting uses up an argument list, so each attempt works on its own copy and args
        // stays usable for the next, larger room.
        va_copy(attempt, *args);
        const int written = ktdbStringFormatVS(&cursor, size, format, &attempt);
        va_end(attempt);
        // A count equal to the room is not accepted, since it leaves no place for the terminator;
        // the next size is tried instead.
        if (written > 0 && written < size) {
            out.assign(room.data(), std::size_t(written));
            return true;
        }
        // For a format of 3000 characters, an answer of 0 in the first room of 2048 may only mean
        // that a literal run did not fit. In the next room of 4096 it can be trusted to mean an
        // empty text.
        if (written == 0 && room[0] == L'\0' && std::size_t(size) > formatLength) {
            out.clear();
            return true;
        }
    }
    return false;
}

// Turns a variable argument list into the va_list that orelIOFormat wants. The arguments must
// match the directives of format in number and type, as nothing checks them.
bool orelIOFormatArgs(std::wstring &out, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const bool done = orelIOFormat(out, format, &args);
    va_end(args);
    return done;
}

// Sets (blanksAllowed 0) or clears both blank bits of the requester's flags, one at a time, each
// change announced with the word before it.
void orelIOSetBlankBits(TavoAcquireInput &input, int blanksAllowed)
{
    for (unsigned bit : {kOrelIOAnyBlankEnds, kOrelIOInitialBlankEnds}) {
        const unsigned before = input.ctxFlags();
        const unsigned after = blanksAllowed != 0 ? before & ~bit : before | bit;
        // An unchanged bit is not announced. From 0x100 with blanks not allowed, the flags become
        // 0x100100 and then 0x300100, announced with the earlier words 0x100 and 0x100100.
        if (after == before)
            continue;
        input.setCtxFlags(after);
        input.onCtxFlagChange(before);
    }
}

// The keyword at index as the list writes it: its global form for input typed with "_", else its
// local one.
std::wstring orelIOKeywordAt(const TavoCmdKeywordList &keywords, int index, const wchar_t *input)
{
    wchar_t text[TavoCmdKeywordList::kFullSize] = {};
    keywords.GetKeyWordFromIndex(text, index,
                                 input && *input == L'_' ? kKwListGlobal : kKwListLocal);
    return text;
}

} // namespace

// Three control bits work in reverse: their absence switches on empty answers, ortho and 3D
// points. Controls 0 therefore give 0x2A, and 0x102 gives 0x4A, where zero and the empty answer
// are refused. The two blank bits are not produced here; setUserInputControls adds them.
unsigned int UdEdFlag2UserInputControls(int controls)
{
    const unsigned c = static_cast<unsigned>(controls);
    unsigned flags = 0;
    if (!(c & 0x100))
        flags |= kOrelIOAcceptNull;
    if (c & 0x02)
        flags |= kOrelIONoZero;
    if (!(c & 0x400000))
        flags |= kOrelIOJigOrtho;
    if (!(c & 0x40))
        flags |= kOrelIOAccept3dPoint;
    if (c & 0x04)
        flags |= kOrelIONoNegative;
    if (c & 0x80)
        flags |= kOrelIOAcceptText;
    return flags;
}

// Reads four of the flags back into control bits. The flags for negative numbers and text have no
// bit in the result, so setting controls and reading them back need not give the same number.
int UserInputControls2UdEdFlag(unsigned int flags)
{
    int controls = 0;
    if (!(flags & kOrelIOAcceptNull))
        controls |= 0x80;
    if (flags & kOrelIONoZero)
        controls |= 0x02;
    if (!(flags & kOrelIOJigOrtho))
        controls |= 0x400000;
    if (!(flags & kOrelIOAccept3dPoint))
        controls |= 0x40;
    return controls;
}

int OrelSetLastPrompt(const wchar_t *text)
{
    resbuf value = {};
    value.restype = RTSTR;
    // The cast only meets the field's type; the string still belongs to the caller and is not
    // released here. Null is replaced by an empty text.
    value.resval.rstring = const_cast<wchar_t *>(text ? text : L"");
    return ktedSetVar(L"LASTPROMPT", &value);
}

IOrelIOManager::~IOrelIOManager() = default;

// No listing session is open yet, so its status starts as an error; startPaginalPrintSession turns
// it to RTNORM.
COrelIOManager::COrelIOManager() : m_paginalStatus(RTERROR) {}

COrelIOManager::~COrelIOManager() = default;

// Translates control bits into the flags of ktedInitGet. Four bits keep their value, 0x100 becomes
// 1, and a missing 0x40 becomes 0x10. So 0 gives 0x10, and 0x102 gives 0x13.
int COrelIOManager::convertUdEdJigToInitFlag(int controls)
{
    int flags = controls & (0x02 | 0x04 | 0x08 | 0x80);
    if (controls & 0x100)
        flags |= 0x01;
    if (!(controls & 0x40))
        flags |= 0x10;
    return flags;
}

// Saves the keyword that ended a request so that getKeyword can hand it out later. It has to run
// straight after the request, while ktedGetInput still refers to that answer. If the text cannot
// be fetched, the member keeps what it held, which is why the requests clear it first.
void COrelIOManager::keepKeywordAfterInput(int status)
{
    if (status != Tavo::RTKWORD)
        return;
    wchar_t text[kOrelIOAnswerRoom] = {};
    if (ktedGetInput(text) == RTNORM) {
        text[kOrelIOAnswerRoom - 1] = L'\0';
        m_keywordAfterInput = text;
    }
}

// --- Requests ----------------------------------------------------------------------------------

int COrelIOManager::initGet(int controls, const wchar_t *keywords)
{
    // The translated flags and the keywords apply to the next request, so call this directly
    // before it.
    return ktedInitGet(convertUdEdJigToInitFlag(controls), keywords);
}

// Shows the pattern that the value requests share: forget the previous keyword, ask, and keep the
// new one if the answer was a keyword. Without the first step, getKeyword could return a word
// typed at an earlier request.
int COrelIOManager::getDistance(const KtGePoint3d *base, const wchar_t *prompt, double &value)
{
    m_keywordAfterInput = L"";
    double coords[3];
    const int status = ktedGetDist(orelIOCoords(base, coords), prompt, &value);
    keepKeywordAfterInput(status);
    return status;
}

int COrelIOManager::getOrientation(const KtGePoint3d *base, const wchar_t *prompt, double &value)
{
    m_keywordAfterInput = L"";
    double coords[3];
    const int status = ktedGetOrient(orelIOCoords(base, coords), prompt, &value);
    keepKeywordAfterInput(status);
    return status;
}

int COrelIOManager::getAngle(const KtGePoint3d *base, const wchar_t *prompt, double &value,
                             bool baseOptional)
{
    m_keywordAfterInput = L"";
    // A missing base point is refused before the user sees a prompt, unless the caller has
    // declared it optional.
    if (!base && !baseOptional)
        return RTERROR;
    double coords[3];
    const int status = ktedGetAngle(orelIOCoords(base, coords), prompt, &value);
    keepKeywordAfterInput(status);
    return status;
}

// Asks the active requester directly instead of going through a flat function, so it has to print
// the prompt, fold keyword statuses and reset the context itself. A prompt that fails ends the
// call before the requester is touched.
int COrelIOManager::getAngleNoFix(const KtGePoint3d *base, const wchar_t *prompt, double &value,
                                  bool baseOptional)
{
    m_keywordAfterInput = L"";
    const int printed = ktedPromptImpl(prompt);
    if (printed != RTNORM)
        return printed;
    TavoAcquireInput *input = GetActiveAI();
    if (!input)
        return RTERROR;
    double coords[3];
    int status = RTERROR;
    if (base)
        status = input->getAngleNoFix(orelIOCoords(base, coords), value);
    else if (baseOptional)
        status = input->getAngleNoFix(value);
    // The folding must come before keepKeywordAfterInput, which recognises RTKWORD and no keyword
    // numbers.
    status = orelIOKeywordStatus(status);
    keepKeywordAfterInput(status);
    // Reset last, once the keyword has been fetched; this also runs when a missing base point kept
    // the question from being asked.
    input->resetContext();
    return status;
}

// The common body of getPoint and getCorner, which differ in the flat function passed as ask. The
// incoming point is the starting content of the result, and point is written only on RTNORM, so
// after a cancel or a keyword it holds its old value.
int COrelIOManager::askFlatPoint(int (*ask)(const double *, const wchar_t *, double *),
                                 const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point)
{
    m_keywordAfterInput = L"";
    double coords[3];
    double result[3] = {point.x, point.y, point.z};
    const int status = ask(orelIOCoords(base, coords), prompt, result);
    if (status == RTNORM)
        orelIOSetPoint(point, result);
    keepKeywordAfterInput(status);
    return status;
}

int COrelIOManager::getPoint(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point,
                             bool)
{
    return askFlatPoint(ktedGetPoint, base, prompt, point);
}

int COrelIOManager::getReal(const wchar_t *prompt, double &value)
{
    m_keywordAfterInput = L"";
    const int status = ktedGetReal(prompt, &value);
    keepKeywordAfterInput(status);
    return status;
}

int COrelIOManager::getInt(const wchar_t *prompt, int &value)
{
    m_keywordAfterInput = L"";
    const int status = ktedGetInt(prompt, &value);
    keepKeywordAfterInput(status);
    return status;
}

int COrelIOManager::getString(int blanksAllowed, const wchar_t *prompt, OrelString &text)
{
    // The prompt goes first, through the input layer's own prompt function.
    ::prompt(prompt);
    TavoAcquireInput *input = GetActiveAI();
    if (!input)
        return RTERROR;
    // Both bits are set or cleared on each call, so a setting left by an earlier request does not
    // decide whether a blank ends this answer.
    orelIOSetBlankBits(*input, blanksAllowed);
    input->setCursor(5);
    wchar_t answer[kOrelIOAnswerRoom] = {};
    const int status = input->getString(answer, kOrelIOAnswerRoom);
    // A plain Enter counts as a successful empty string. On other statuses, such as a cancel, text
    // keeps its old content.
    if (status == RTNONE) {
        text = L"";
        return RTNORM;
    }
    if (status == RTNORM) {
        answer[kOrelIOAnswerRoom - 1] = L'\0';
        text = answer;
    }
    return status;
}

int COrelIOManager::getCorner(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point,
                              bool)
{
    return askFlatPoint(ktedGetCorner, base, prompt, point);
}

// The number argument is not written, so callers must not expect the source of the point from it
// as they do from jigAskForPoint.
int COrelIOManager::askForPoint(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point,
                                int &, bool flag)
{
    return getPoint(base, prompt, point, flag);
}

int COrelIOManager::initialAskForPoint(const wchar_t *prompt, KtGePoint3d &point,
                                       ITavoBuildInCommandContext &)
{
    return getPoint(nullptr, prompt, point, false);
}

// Asks for a point and also reports where the answer came from and what was typed. In source, 1 is
// a pointing device, 4 a typed point, 2 another event without a modifier, and 0 undecided. If the
// prompt fails or there is no requester, source is 0 and text is left alone.
int COrelIOManager::jigAskForPoint(const wchar_t *prompt, KtGePoint3d &point, int &source,
                                   OrelString &text, ITavoBuildInCommandContext *)
{
    m_keywordAfterInput = L"";
    source = 0;
    const int printed = orelIOPrompt(prompt);
    if (printed != RTNORM)
        return printed;
    TavoAcquireInput *input = GetActiveAI();
    if (!input)
        return RTERROR;
    double coords[3] = {point.x, point.y, point.z};
    const int status = orelIOKeywordStatus(input->getPoint(coords));
    // On other statuses point keeps the value it came in with.
    if (status == RTNORM)
        orelIOSetPoint(point, coords);
    keepKeywordAfterInput(status);
    // Where the answer came from, by the last event of the dispatcher.
    if (const TavoUserInteraction::InputCache *cache = input->getInputCache()) {
        const std::uint32_t kind = cache->pointerKind;
        const auto isDeviceKind = [](std::uint32_t k) {
            return k == 1 || k == 2 || k == 3 || k == 10;
        };
        // The device test comes first and looks at the low byte as well as the whole word. A kind
        // whose low byte is 3 therefore gives 1, even if the typed-point bit is also set.
        if ((kind & 0x100) || isDeviceKind(kind & 0xFF) || isDeviceKind(kind))
            source = 1;
        else if (kind & TavoUserInteraction::kTypedPointKind)
            source = 4;
        else if ((cache->modifiers & 0x7) == 0)
            source = 2;
    }
    // The typed text is taken while the request's context still stands. It stays empty without a
    // user interaction, so text is overwritten in either case.
    wchar_t typed[kOrelIOAnswerRoom] = {};
    if (TavoUserInteraction *ui = input->userInteraction())
        (void)ui->getInputString(typed, kOrelIOAnswerRoom);
    text = typed;
    input->resetContext();
    return status;
}

// Like the other getString, but into a caller's buffer of size characters including the
// terminator. A null buffer or a size below 1 is refused before the prompt, since not even an
// empty string could be stored.
int COrelIOManager::getString(int blanksAllowed, const wchar_t *prompt, wchar_t *buffer, int size,
                              bool, ITavoBuildInCommandContext *)
{
    if (!buffer || size < 1)
        return RTERROR;
    const int printed = orelIOPrompt(prompt);
    if (printed != RTNORM)
        return printed;
    TavoAcquireInput *input = GetActiveAI();
    if (!input)
        return RTERROR;
    orelIOSetBlankBits(*input, blanksAllowed);
    wchar_t answer[kOrelIOAnswerRoom] = {};
    const int status = input->getString(answer, kOrelIOAnswerRoom);
    if (status == RTNONE) {
        buffer[0] = L'\0';
        return RTNORM;
    }
    if (status == RTNORM) {
        answer[kOrelIOAnswerRoom - 1] = L'\0';
        // Longer answers are cut without a change of status: a size of 8 keeps at most 7
        // characters, and a size of 1 gives an empty string.
        const std::size_t length = std::min(std::wcslen(answer), std::size_t(size - 1));
        std::wmemcpy(buffer, answer, length);
        buffer[length] = L'\0';
    }
    return status;
}

// Asks for a distance or a keyword and returns the keyword's text along with the status. Another
// status than RTKWORD returns at once and leaves keyword unchanged. The controls take effect only
// together with a nonempty keyword list.
int COrelIOManager::getDistanceKWord(int controls, const wchar_t *keywords, const KtGePoint3d *base,
                                     const wchar_t *prompt, double &value, OrelString &keyword)
{
    m_keywordAfterInput = L"";
    double coords[3];
    const double *from = orelIOCoords(base, coords);
    for (;;) {
        // Set again on every turn, because the settings serve one request and a repeated question
        // would otherwise have no keywords.
        if (keywords && *keywords)
            (void)ktedInitGet(convertUdEdJigToInitFlag(controls), keywords);
        const int status = ktedGetDist(from, prompt, &value);
        if (status != Tavo::RTKWORD)
            return status;
        wchar_t text[kOrelIOAnswerRoom] = {};
        // A keyword whose text cannot be fetched is of no use to the caller, so the question is
        // asked again.
        if (ktedGetInput(text) != RTNORM)
            continue;
        text[kOrelIOAnswerRoom - 1] = L'\0';
        keyword = text;
        m_keywordAfterInput = text;
        return status;
    }
}

int COrelIOManager::grRead(int track, int *type, resbuf *result)
{
    if (!type)
        return RTERROR;
    return ktedGrRead(track, type, result);
}

// --- Keywords ----------------------------------------------------------------------------------

int COrelIOManager::setKeywords(int controls, const wchar_t *keywords)
{
    return initGet(controls, keywords);
}

// Gives the list of the requester's current keywords; a missing requester and a missing list both
// give an empty string.
OrelString COrelIOManager::getKeywords()
{
    TavoAcquireInput *input = GetActiveAI();
    const wchar_t *list = input ? input->getKeywordList() : nullptr;
    return list ? OrelString(list) : OrelString();
}

// Reads the requester's lastKwl, the list that findKeywordAfterInput searches, where getKeywords
// reads the current one.
OrelString COrelIOManager::getLastKeywords()
{
    TavoAcquireInput *input = GetActiveAI();
    const wchar_t *list = input ? input->lastKwl().GetKeyWordList(kKwListFull) : nullptr;
    return list ? OrelString(list) : OrelString();
}

// Hands out the keyword kept by the last request once and then forgets it. A second call falls
// through to ktedGetInput, so a caller that needs the word twice must hold on to the result.
OrelString COrelIOManager::getKeyword()
{
    if (!m_keywordAfterInput.isEmpty()) {
        OrelString keyword(m_keywordAfterInput);
        m_keywordAfterInput = L"";
        return keyword;
    }
    wchar_t text[kOrelIOAnswerRoom] = {};
    if (ktedGetInput(text) != RTNORM)
        return OrelString();
    text[kOrelIOAnswerRoom - 1] = L'\0';
    return OrelString(text);
}

// Consumes the kept keyword like the form without arguments. An empty result becomes RTERROR and
// also empties keyword.
int COrelIOManager::getKeyword(OrelString &keyword)
{
    keyword = getKeyword();
    return keyword.isEmpty() ? RTERROR : RTNORM;
}

// Asks for a keyword in one step and does not touch the one kept for getKeyword. answer is written
// only on RTNORM; the on/off questions of the GUI manager rely on this to see an empty answer
// after a cancel.
int COrelIOManager::getKeyword(const wchar_t *prompt, OrelString &answer)
{
    wchar_t text[kOrelIOAnswerRoom] = {};
    const int status = ktedGetKword(prompt, text);
    if (status == RTNORM) {
        text[kOrelIOAnswerRoom - 1] = L'\0';
        answer = text;
    }
    return status;
}

// Looks input up in the requester's current list. A negative result means no match or no
// requester, and keyword is then unchanged.
int COrelIOManager::findKeyword(const wchar_t *input, OrelString &keyword)
{
    TavoAcquireInput *requester = GetActiveAI();
    if (!requester)
        return -1;
    const wchar_t *list = requester->getKeywordList();
    const int index = TavoAcquireInput::_getChosenIdxFromGivenKeywordList(input, list);
    if (index >= 0) {
        wchar_t text[TavoCmdKeywordList::kFullSize] = {};
        TavoCmdKeywordList::GetStrFromIndex(list, index, text);
        keyword = text;
    }
    return index;
}

int COrelIOManager::findKeywordAfterInput(const wchar_t *input, OrelString &keyword)
{
    TavoAcquireInput *requester = GetActiveAI();
    if (!requester || !input || !*input)
        return -1;
    const TavoCmdKeywordList &keywords = requester->lastKwl();
    const int index = keywords.GetKeyWordIndex(input);
    // The form returned follows the input: typed with a leading underscore it is the global name,
    // otherwise the local one.
    if (index >= 0)
        keyword = orelIOKeywordAt(keywords, index, input).c_str();
    return index;
}

int COrelIOManager::getKeywordIndex(const wchar_t *list, const wchar_t *input)
{
    OrelString scratch;
    return getKeywordIndexEx(list, input, scratch);
}

// Searches the list given by the caller, so it needs no requester and no running request. Empty
// input and a list that cannot be parsed give -1 and leave keyword alone.
int COrelIOManager::getKeywordIndexEx(const wchar_t *list, const wchar_t *input,
                                      OrelString &keyword)
{
    if (!input || !*input)
        return -1;
    TavoCmdKeywordList keywords;
    if (!keywords.SetKeyWordList(list))
        return -1;
    const int index = keywords.GetKeyWordIndex(input);
    if (index >= 0)
        keyword = orelIOKeywordAt(keywords, index, input).c_str();
    return index;
}

void COrelIOManager::setSnappingByKeywordsMode(bool) {}

// --- Input controls ----------------------------------------------------------------------------

void COrelIOManager::setUserInputControls(int controls)
{
    TavoAcquireInput *input = GetActiveAI();
    if (!input)
        return;
    // The old word is taken before the change, because onCtxFlagChange is told what the flags
    // were.
    const unsigned before = input->ctxFlags();
    // Replaces the whole flag word. With both blank bits added, controls 0 give 0x30002A, and a
    // blank ends a typed answer until a getString call that allows blanks clears them.
    input->setCtxFlags(UdEdFlag2UserInputControls(controls) | kOrelIOAnyBlankEnds
                       | kOrelIOInitialBlankEnds);
    input->onCtxFlagChange(before);
}

// The answer -1 marks a missing requester; it cannot be mistaken for controls, whose bits reach
// 0x4000C2 at most.
int COrelIOManager::getUserInputControls()
{
    TavoAcquireInput *input = GetActiveAI();
    return input ? UserInputControls2UdEdFlag(input->ctxFlags()) : -1;
}

bool COrelIOManager::validateUserInputControlBits(int)
{
    return false;
}

// --- Messages ----------------------------------------------------------------------------------

void COrelIOManager::errorPrompt(unsigned int id, short mode, const wchar_t *first,
                                 const wchar_t *second, const wchar_t *third)
{
    OrelString loaded;
    loaded.loadString(id);
    std::wstring text = loaded.WChar_str();
    // The arguments end at the first null one; without any the text stays as loaded, so a "%"
    // in it is shown, not read as a directive.
    std::wstring formatted;
    bool done = true;
    if (first && second && third)
        done = orelIOFormatArgs(formatted, loaded.WChar_str(), first, second, third);
    else if (first && second)
        done = orelIOFormatArgs(formatted, loaded.WChar_str(), first, second);
    else if (first)
        done = orelIOFormatArgs(formatted, loaded.WChar_str(), first);
    else
        formatted = text;
    // If formatting fails, text is still the loaded string, so the message appears with its
    // directives unfilled instead of being lost.
    if (done)
        text = formatted;

    // Mode -1 prints without condition. Mode 0 prints unless WNDLCMD can be read and is 0. Other
    // modes print nothing, but the text still becomes the last prompt.
    bool print = mode == -1;
    if (mode == 0) {
        resbuf value = {};
        print = ktedGetVar(L"WNDLCMD", &value) != RTNORM || value.resval.rint != 0;
    }
    if (print)
        (void)orelIOPrintText((L"\n" + text).c_str());
    (void)OrelSetLastPrompt(text.c_str());
}

OrelPrintfProc COrelIOManager::orelPrintf()
{
    return &ktutPrintf;
}

int COrelIOManager::orelDisplayAlert(const wchar_t *, const wchar_t *, unsigned int)
{
    return RTNORM;
}

// Prints the text literally, percent signs included; orelPrintFunc is the one that fills in
// directives.
int COrelIOManager::orelPrintPrompt(const wchar_t *text)
{
    return orelIOPrintText(text);
}

int COrelIOManager::orelPrintFunc(va_list args, const wchar_t *format)
{
    if (!format)
        return RTERROR;
    va_list copy;
    // A va_list parameter may have turned into a pointer on some platforms, so its address would
    // have the wrong type. The local copy is a true va_list, and the caller's list is left as it
    // was.
    va_copy(copy, args);
    std::wstring text;
    const bool done = orelIOFormat(text, format, &copy);
    va_end(copy);
    // The finished text is printed literally, so a percent sign that came in through an argument
    // is not read as a directive a second time.
    return done ? orelIOPrintText(text.c_str()) : RTERROR;
}

int COrelIOManager::setLastPrompt(const wchar_t *text)
{
    return OrelSetLastPrompt(text);
}

int COrelIOManager::printOnStatus(int, const wchar_t *)
{
    return 0;
}

int COrelIOManager::startPaginalPrintSession(ITavoBuildInCommandContext *owner)
{
    m_paginalLines = 0;
    // The owner pointer is also the mark of an open session, so a second start is refused until
    // the current owner has ended its own.
    if (m_pPaginalOwner)
        return RTERROR;
    m_paginalText = L"";
    m_pPaginalOwner = owner;
    // A fresh session is fine until a print says otherwise; a listing that checks the status
    // after each entity would otherwise stop at the first one.
    m_paginalStatus = RTNORM;
    return RTNORM;
}

int COrelIOManager::getPaginalPrintSessionStatus()
{
    return m_paginalStatus;
}

// Gathers text and prints it a page at a time. A page is counted in calls, not in line breaks, so
// callers should pass one line per call; a null text adds nothing but is counted. Outside a
// session the text is dropped and the status becomes RTERROR.
int COrelIOManager::orelPaginalPrint(const wchar_t *text)
{
    if (!m_pPaginalOwner) {
        m_paginalStatus = RTERROR;
        return m_paginalStatus;
    }
    m_paginalStatus = RTNORM;
    if (text)
        m_paginalText.tgString() += text;
    if (++m_paginalLines >= kPaginalPageLines) {
        // Copied first, because endPaginalPrintSession clears the member and the restart needs the
        // same owner.
        ITavoBuildInCommandContext *owner = m_pPaginalOwner;
        if (endPaginalPrintSession(owner) == RTNORM)
            (void)startPaginalPrintSession(owner);
    }
    return m_paginalStatus;
}

// Ends the session and prints what has been gathered since the last full page, so a listing that
// skips this call loses its tail. Only the owner that opened the session can end it; RTNONE says
// that it ended with nothing to print.
int COrelIOManager::endPaginalPrintSession(ITavoBuildInCommandContext *owner)
{
    if (!m_pPaginalOwner || owner != m_pPaginalOwner)
        return RTERROR;
    m_pPaginalOwner = nullptr;
    if (m_paginalText.isEmpty())
        return RTNONE;
    (void)orelIOPrintText(m_paginalText.WChar_str());
    m_paginalText = L"";
    return RTNORM;
}

// --- User interface and commands ---------------------------------------------------------------

int COrelIOManager::setInputEventMask(int mask)
{
    ITavoCoreUserIO *io = GetTavoCoreUIO();
    // Only the low byte of the mask is passed on, so 0x1FF has the effect of 0xFF.
    return io ? io->setOption(mask & 0xFF, 0) : RTERROR;
}

// SendMessage waits until the main window has handled the message, so the caller is held up for
// that long. An answer of 0 can come from the window or from a missing frame.
std::intptr_t COrelIOManager::sendMessage(UINT message, std::uintptr_t wParam, LPARAM lParam)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    HWND frame = app ? static_cast<HWND>(app->GetTavoMainFrame()) : nullptr;
    return frame ? SendMessage(frame, message, wParam, lParam) : 0;
}

// Returns the previous type, so that the caller can put it back afterwards; -1 means there are no
// active graphics and nothing was changed.
int COrelIOManager::setCursorTypeForced(int type)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!graphics)
        return -1;
    const int before = int(graphics->cursorType());
    graphics->setCursorType(std::uint32_t(type));
    return before;
}

int COrelIOManager::setCursorTypeDelayed(int)
{
    return -1;
}

void COrelIOManager::setOsnapCursorDelayed(bool) {}

void COrelIOManager::setOsnapCursorForced(bool) {}

int COrelIOManager::callUserCallBackFunc(void *, void *)
{
    return 0;
}

// Runs the function at once on the calling thread and ignores a null one. The result is 0 in both
// cases, so the function must report its outcome through parameters.
int COrelIOManager::executeUIDialog(OrelUIDialogProc function, void *parameters)
{
    if (function)
        function(parameters);
    return 0;
}

int COrelIOManager::executeUIAction(OrelUIActionProc function, std::int64_t first,
                                    std::int32_t second)
{
    if (function)
        function(first, second);
    return 0;
}

int COrelIOManager::executeUIAction(OrelUIDataActionProc function, void *data, std::int32_t value)
{
    if (function)
        function(data, value);
    return 0;
}

int COrelIOManager::executeUIAction(OrelUITextActionProc function, const wchar_t *text,
                                    std::int32_t value)
{
    if (function)
        function(text, value);
    return 0;
}

// The function has finished by the time this returns, so parameters may live on the caller's
// stack.
int COrelIOManager::postUIAction(OrelUIDialogProc function, void *parameters)
{
    return executeUIDialog(function, parameters);
}

int COrelIOManager::executeInUIContext(OrelUIDialogProc, void *)
{
    return 0;
}

int COrelIOManager::postToUIContext(OrelUIDialogProc, void *)
{
    return 0;
}

int COrelIOManager::executeCommand(const wchar_t *name, bool, ITavoBuildInCommandContext *context,
                                   bool)
{
    if (!context)
        return RTERROR;
    TavoCommandGlobal *globals = TavoCommandGlobal::getInstance();
    TavoCmdDemandLoader *loader = globals ? globals->demandLoader() : nullptr;
    if (!loader)
        return RTERROR;
    globals->setIsRecovering(1);
    // Passed on as it is if the loader accepts the command without writing a result. If the loader
    // refuses, RTERROR is returned instead.
    int result = -1;
    return loader->executeCommand(name, context, &result) ? result : RTERROR;
}

bool COrelIOManager::invokeOrelHelp(const wchar_t *topic, int, void *)
{
    (void)ktedHelp(topic, 0);
    return true;
}

void COrelIOManager::cancelAllPending() {}

bool COrelIOManager::terminateAll()
{
    return false;
}

int COrelIOManager::runCommandAsync(const wchar_t *command, int, int, ITavoBuildInCommandContext *)
{
    if (!command)
        return RTERROR;
    // The arguments are pairs of type and value; the closing RTNONE ends the list and must stay,
    // or the call would read past its arguments.
    return ktedCommand(RTSTR, command, RTNONE);
}

void COrelIOManager::executeInCommandContextAsync(OrelUIDialogProc, void *) {}

void COrelIOManager::autoLoad(const wchar_t *) {}

int COrelIOManager::ssGet(const wchar_t *, const resbuf *, std::int64_t *)
{
    return RTERROR;
}

int COrelIOManager::runScript(const wchar_t *)
{
    return RTERROR;
}

int COrelIOManager::runCommandQueue()
{
    return RTERROR;
}

int COrelIOManager::runScriptBuffer(const wchar_t *)
{
    return RTERROR;
}

bool COrelIOManager::isPointRequested()
{
    return false;
}

bool COrelIOManager::isInXYZMode()
{
    return false;
}

void COrelIOManager::setRecursiveCommandMode(bool) {}

void COrelIOManager::setCoordsDisplayMode(int, const KtGePoint3d *) {}

int COrelIOManager::getCoordsDisplayMode(KtGePoint3d *)
{
    return kCoordsDefault;
}

// --- Files and properties ----------------------------------------------------------------------

int COrelIOManager::fileDialog(const wchar_t *title, const wchar_t *defaultName,
                               const wchar_t *extensions, int flags, resbuf *result,
                               int *formatIndex, const wchar_t *dialogName)
{
    KtString name;
    const int answer = getFileNameByFileDialog(title, defaultName, extensions, flags, name, nullptr,
                                               formatIndex, nullptr, dialogName);
    // The dialog has its own codes: -4 is a cancel, -1 becomes RTNONE, and 0 means that a name was
    // chosen. The rest are errors, and result is left alone on each of them.
    switch (answer) {
    case -4:
        return RTCAN;
    case -1:
        return RTNONE;
    case 0:
        break;
    default:
        return RTERROR;
    }
    if (result) {
        wchar_t *copy = nullptr;
        // name ends with this function, so the result needs its own copy, which passes to the
        // caller with the resbuf. The type is set only after the copy succeeded, so a failure does
        // not leave a string type without a string.
        if (ktutNewString(name.kwszPtr() ? name.kwszPtr() : L"", copy) != Tavo::eOk)
            return RTERROR;
        result->restype = RTSTR;
        result->resval.rstring = copy;
    }
    return RTNORM;
}

int COrelIOManager::getFileDialog(const wchar_t *title, const wchar_t *defaultName,
                                  const wchar_t *extensions, int flags, resbuf *result, void *,
                                  void *, int, bool)
{
    return fileDialog(title, defaultName, extensions, flags, result, nullptr, nullptr);
}

int COrelIOManager::getFileDialog(const wchar_t *title, const wchar_t *defaultName,
                                  const wchar_t *extensions, int flags, resbuf *result, void *,
                                  void *, int filterIndex, bool, const wchar_t *dialogName,
                                  int &chosenFilter)
{
    // Serves as input and output: it starts as the filter asked for, and the dialog receives its
    // address to put the chosen one there.
    chosenFilter = filterIndex;
    return fileDialog(title, defaultName, extensions, flags, result, &chosenFilter, dialogName);
}

// Lets a selection request leave its keyword for the next getKeyword call; null clears a kept one.
void COrelIOManager::setKeywordAfterSelectSetRequest(const wchar_t *keyword)
{
    m_keywordAfterInput = keyword ? keyword : L"";
}

int COrelIOManager::findFile(const wchar_t *name, OrelString &path)
{
    wchar_t found[kOrelIOAnswerRoom] = {};
    const int status = ktedFindFile(name, found);
    if (status == RTNORM) {
        found[kOrelIOAnswerRoom - 1] = L'\0';
        path = found;
    }
    return status;
}

// Finds the drawing and reads it into a new database, which belongs to the caller on RTNORM. If
// the file is not found, database is not touched; if reading fails, it is null.
int COrelIOManager::readFile(OrelString &name, KtDbDatabase *&database)
{
    wchar_t found[kOrelIOAnswerRoom] = {};
    const int status = ktedFindFile(name.WChar_str(), found);
    if (status != RTNORM)
        return status;
    found[kOrelIOAnswerRoom - 1] = L'\0';
    database = new KtDbDatabase(false, false);
    if (database->readDwgFile(found, 0x40, false, nullptr) != Tavo::eOk) {
        delete database;
        database = nullptr;
    }
    if (!database)
        return RTERROR;
    // The caller gets back the path that was really read when the search found the file under
    // another name than the one given.
    if (std::wcscmp(found, name.WChar_str()) != 0)
        name = found;
    return RTNORM;
}

bool COrelIOManager::isAllowShowFileDialog(int flags)
{
    return allowShowFileDialog(flags);
}

bool COrelIOManager::convertFileXrefs(KtDbDatabase *)
{
    return false;
}

// Asks for the colour as a whole number. The colour is set in any case: an answer other than
// RTNORM gives index 7 along with its status, so check the status to tell a chosen 7 from the
// fallback.
int COrelIOManager::getColor(const wchar_t *prompt, KtCmColor &color)
{
    int index = kOrelIODefaultColorIndex;
    const int status = ktedGetInt(prompt, &index);
    (void)color.setColorIndex(
            static_cast<std::uint16_t>(status == RTNORM ? index : kOrelIODefaultColorIndex));
    return status;
}

int COrelIOManager::getColor(int, const KtCmColor &initial, HWND, KtCmColor &color)
{
    // The output receives the initial colour although the status is a cancel, so a caller that
    // goes on regardless works with an unchanged colour.
    color = initial;
    return RTCAN;
}

int COrelIOManager::getColorAsRGB(int, std::uint32_t, HWND, std::uint32_t &)
{
    return RTERROR;
}

int COrelIOManager::getLinetype(KtDbDatabase *, const KtDbObjectId &, HWND, KtDbObjectId &, int)
{
    return 0;
}

int COrelIOManager::getLineWeight(KtDbDatabase *, KtDb::LineWeight, HWND, KtDb::LineWeight &, int)
{
    return RTCAN;
}

int COrelIOManager::getPrintStyle(KtDbDatabase *, const wchar_t *, HWND, OrelString &, int)
{
    return RTCAN;
}
