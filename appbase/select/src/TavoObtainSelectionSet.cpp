#include "TavoObtainSelectionSet.h"

#include "KtEdFlatFunctions.h"
#include "PvMorvaResource.h"
#include "TavoDocContext.h"
#include "TavoEntSelectorEx.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"

TavoSSGetArgument TavoSSGetArgument::raw(const void *pointer)
{
    TavoSSGetArgument argument;
    if (pointer) {
        argument.m_kind = kRaw;
        argument.m_pointer = pointer;
    }
    return argument;
}

TavoSSGetArgument TavoSSGetArgument::point(const double *point)
{
    TavoSSGetArgument argument;
    if (point) {
        argument.m_kind = kPoint;
        argument.m_pointer = point;
    }
    return argument;
}

TavoSSGetArgument TavoSSGetArgument::list(const resbuf *list)
{
    TavoSSGetArgument argument;
    if (list) {
        argument.m_kind = kList;
        argument.m_pointer = list;
    }
    return argument;
}

TavoSSGetArgument TavoSSGetArgument::prompts(const std::wstring &addPrompt,
                                             const std::wstring &removePrompt)
{
    TavoSSGetArgument argument;
    argument.m_kind = kPromptPair;
    argument.m_first = addPrompt;
    argument.m_second = removePrompt;
    return argument;
}

TavoSSGetArgument TavoSSGetArgument::text(const std::wstring &text)
{
    TavoSSGetArgument argument;
    argument.m_kind = kText;
    argument.m_first = text;
    return argument;
}

const double *TavoSSGetArgument::asPoint() const
{
    return m_kind == kPoint || m_kind == kRaw ? static_cast<const double *>(m_pointer) : nullptr;
}

const resbuf *TavoSSGetArgument::asList() const
{
    return m_kind == kList || m_kind == kRaw ? static_cast<const resbuf *>(m_pointer) : nullptr;
}

namespace {

// The first item of list as a string; null when the item is missing or holds something else.
const wchar_t *ssgetArgumentString(const resbuf *item)
{
    if (!item || item->restype != RB_STRING || !item->resval.rstring)
        return nullptr;
    return item->resval.rstring;
}

} // namespace

bool TavoSSGetArgument::asPromptPair(std::wstring &addPrompt, std::wstring &removePrompt) const
{
    if (m_kind == kPromptPair) {
        addPrompt = m_first;
        removePrompt = m_second;
        return true;
    }
    const resbuf *items = asList();
    const wchar_t *first = ssgetArgumentString(items);
    const wchar_t *second = first ? ssgetArgumentString(items->rbnext) : nullptr;
    if (!second)
        return false;
    addPrompt = first;
    removePrompt = second;
    return true;
}

bool TavoSSGetArgument::asText(std::wstring &result) const
{
    if (m_kind == kText) {
        result = m_first;
        return true;
    }
    const wchar_t *text = ssgetArgumentString(asList());
    if (!text)
        return false;
    result = text;
    return true;
}

namespace {

struct SSGetMarkName
{
    int key;
    unsigned stringId;
    const wchar_t *literal;
};

// The mode table in key order; the search order matters: "CP" before "C", "ALL" before "A".
constexpr SSGetMarkName kSSGetMarkNames[] = {
        {TavoSelUtil::kMarkCPolygon, 521, L"CP"},
        {TavoSelUtil::kMarkCL, 522, L"CL"},
        {TavoSelUtil::kMarkWPolygon, 523, L"WP"},
        {TavoSelUtil::kMarkOtherInput, 524, L":?"},
        {TavoSelUtil::kMarkPrompts, 525, L":$"},
        {TavoSelUtil::kMarkColonA, 526, L":A"},
        {TavoSelUtil::kMarkClearPickfirst, 527, L":C"},
        {TavoSelUtil::kMarkColonD, 528, L":D"},
        {TavoSelUtil::kMarkColonE, 529, L":E"},
        {TavoSelUtil::kMarkKeywords, 530, L":K"},
        {TavoSelUtil::kMarkLocked, 531, L":L"},
        {TavoSelUtil::kMarkColonN, 532, L":N"},
        {TavoSelUtil::kMarkPaperViewport, 533, L":P"},
        {TavoSelUtil::kMarkSingle, 534, L":S"},
        {TavoSelUtil::kMarkColonT, 535, L":T"},
        {TavoSelUtil::kMarkHash, 536, L"#"},
        {TavoSelUtil::kMarkPoint, 537, L"."},
        {TavoSelUtil::kMarkALL, 549, L"ALL"},
        {TavoSelUtil::kMarkAL, 550, L"AL"},
        {TavoSelUtil::kMarkAll, 538, L"A"},
        {TavoSelUtil::kMarkBox, 539, L"B"},
        {TavoSelUtil::kMarkCrossing, 540, L"C"},
        {TavoSelUtil::kMarkFence, 541, L"F"},
        {TavoSelUtil::kMarkGroup, 542, L"G"},
        {TavoSelUtil::kMarkPickfirst, 543, L"I"},
        {TavoSelUtil::kMarkLast, 544, L"L"},
        {TavoSelUtil::kMarkMultiple, 545, L"M"},
        {TavoSelUtil::kMarkPrevious, 546, L"P"},
        {TavoSelUtil::kMarkWindow, 547, L"W"},
        {TavoSelUtil::kMarkX, 548, L"X"},
};

// The keywords a forbid-list character disables.
int ssgetForbidBits(wchar_t c)
{
    switch (c) {
    case L'A':
        return 0x200;
    case L'B':
        return 0x8;
    case L'C':
        return 0x24;
    case L'F':
        return 0x40;
    case L'G':
        return 0x80;
    case L'L':
        return 0x100;
    case L'M':
        return 0x4000;
    case L'P':
        return 0x8000;
    case L'W':
        return 0x12;
    default:
        return 0;
    }
}

wchar_t ssgetUpper(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}

// Whether text starts with name, without regard to case. An empty name never matches, so that a
// missing text of the string module cannot take every option.
bool ssgetStartsWith(const wchar_t *text, const wchar_t *name)
{
    if (!name || !*name)
        return false;
    for (; *name; ++name, ++text) {
        if (!*text || ssgetUpper(*text) != ssgetUpper(*name))
            return false;
    }
    return true;
}

bool ssgetIsSign(wchar_t c)
{
    return c == L'+' || c == L'-';
}

// Reads a point argument: false when it is given but holds no point.
bool ssgetPointOf(const TavoSSGetArgument &argument, const double *&point)
{
    point = nullptr;
    if (!argument.isPresent())
        return true;
    point = argument.asPoint();
    return point != nullptr;
}

} // namespace

TavoObtainSelectionSet::TavoObtainSelectionSet()
{
    initSSGetOptionMarks();
}

TavoObtainSelectionSet::TavoObtainSelectionSet(const TavoSSGetArgument &firstArgument,
                                               const TavoSSGetArgument &secondArgument,
                                               const wchar_t *mode, const resbuf *filter)
    : m_firstArgument(firstArgument),
      m_secondArgument(secondArgument),
      m_mode(mode),
      m_filter(filter)
{
    initSSGetOptionMarks();
}

TavoObtainSelectionSet::~TavoObtainSelectionSet()
{
    freeConvertedFilter();
}

void TavoObtainSelectionSet::initSSGetOptionMarks()
{
    m_marks.clear();
    for (const SSGetMarkName &name : kSSGetMarkNames)
        m_marks[name.key] = _MarkMapItem{pvGetMorvaResourceString(name.stringId), name.literal};
}

void TavoObtainSelectionSet::freeConvertedFilter()
{
    if (m_params.filter) {
        (void)ktutRelRb(m_params.filter);
        m_params.filter = nullptr;
    }
}

int TavoObtainSelectionSet::addInitRejectFlag(int flags)
{
    const int previous = m_excludeFlags;
    if (flags != 0) {
        m_initExcludeFlags |= flags;
        m_excludeFlags |= flags;
    }
    return previous;
}

int TavoObtainSelectionSet::resetInitRejectFlag()
{
    const int previous = m_initExcludeFlags;
    m_initExcludeFlags = 0;
    return previous;
}

void TavoObtainSelectionSet::initData()
{
    m_excludeFlags = m_initExcludeFlags;
    m_modeFlags = 0;
    m_disabledMask = 1;
    m_addPrompt.setEmpty();
    m_removePrompt.setEmpty();
    m_keywords.setEmpty();
    freeConvertedFilter();
    m_params.reset();
    m_pointSelType = 3;
    m_expectedPoints = 0;
    m_sign = 0;
    m_useGlobalNames = false;
    m_optionSyntax = false;
    m_forbid.clear();
    m_cursor = 0;
}

int TavoObtainSelectionSet::processRbFilter()
{
    if (!m_filter)
        return Tavo::RTNORMAL;
    m_excludeFlags |= 0x2;
    resbuf *converted = nullptr;
    if (convertDxfResbufToResType(m_filter, &converted) != Tavo::RTNORMAL) {
        (void)ktutRelRb(converted);
        return Tavo::RTFAILED;
    }
    freeConvertedFilter();
    m_params.filter = converted;
    return Tavo::RTNORMAL;
}

int TavoObtainSelectionSet::getSelModeByStrParams()
{
    if (processRbFilter() != Tavo::RTNORMAL)
        return Tavo::RTFAILED;

    const wchar_t *mode = m_mode ? m_mode : L"";
    std::size_t start = 0;
    if (mode[0] == L'_')
        start = 1;
    if (!mode[start]) {
        const double *first = nullptr;
        const double *second = nullptr;
        if (!ssgetPointOf(m_firstArgument, first) || !ssgetPointOf(m_secondArgument, second))
            return Tavo::RTFAILED;
        m_params.firstPoint = first;
        m_params.secondPoint = second;
        return Tavo::RTNORMAL;
    }

    m_useGlobalNames = start == 1;
    m_cursor = start;
    m_forbid.clear();
    const wchar_t next = mode[m_cursor];
    m_optionSyntax = ssgetIsSign(next) || next == L':';
    if (next == L'+')
        m_forbid = L".#BMCFAGLPW";

    while (mode[m_cursor]) {
        int length = 0;
        const int status = processCurSelectMode(length);
        if (status != Tavo::RTNORMAL)
            return status;
        if (length <= 0)
            return Tavo::RTREFUSED; // cannot happen for a match; guards the loop
        m_cursor += std::size_t(length);
    }
    return postObtainSelectionSet();
}

int TavoObtainSelectionSet::processCurSelectMode(int &length)
{
    length = 0;
    const wchar_t *mode = m_mode ? m_mode : L"";
    std::size_t at = m_cursor;
    if (ssgetIsSign(mode[at])) {
        if (!m_sign)
            m_sign = mode[at];
        ++at;
    }
    m_optionStart = at;

    for (const auto &entry : m_marks) {
        const _MarkMapItem &item = entry.second;
        const KtString &name = m_useGlobalNames ? item.globalLiteral : item.localName;
        if (!ssgetStartsWith(mode + at, name.kwszPtr()))
            continue;
        const std::size_t nameLength = std::size_t(name.length());
        const wchar_t after = mode[at + nameLength];
        if (name.kwszPtr()[0] != L':' && after && !ssgetIsSign(after) && after != L':')
            return Tavo::RTREFUSED;
        m_params.literal = item.globalLiteral;
        m_params.mark = TavoSelUtil::MarkEnum(entry.first);
        if (m_optionSyntax && after && after != L':'
            && !(ssgetIsSign(after) && (!m_sign || after == m_sign)))
            return Tavo::RTREFUSED;
        length = int(at - m_cursor + nameLength);
        return processGlobalOption(item.globalLiteral);
    }
    return Tavo::RTREFUSED;
}

int TavoObtainSelectionSet::processGlobalOption(const KtString &option)
{
    const wchar_t *literal = option.kwszPtr();
    if (literal[0] == L':')
        return processColonGlobalOption(option);
    if (m_optionSyntax) {
        const wchar_t before = m_optionStart > 0 && m_mode ? m_mode[m_optionStart - 1] : 0;
        if (before == L'-')
            return processRemoveKeywordGlobalOption(option);
        if (before == L'+')
            return processAddKeywordGlobalOption(option);
        return Tavo::RTREFUSED;
    }
    return processPresetKeywordGlobalOption(option);
}

int TavoObtainSelectionSet::processPresetKeywordGlobalOption(const KtString &option)
{
    const wchar_t *literal = option.kwszPtr();
    switch (ssgetUpper(literal[0])) {
    case L'A':
    case L'G':
    case L'I':
    case L'L':
    case L'P':
    case L'X':
        return Tavo::RTNORMAL;
    case L'B':
    case L'C':
    case L'W': {
        const wchar_t second = ssgetUpper(literal[1]);
        if (second == L'L' || second == L'P') {
            m_expectedPoints = 0;
            if (second == L'P')
                m_pointSelType = literal[0] == L'C' ? 20 : 19;
        } else {
            m_expectedPoints = 2;
        }
        return Tavo::RTNORMAL;
    }
    case L'F':
        m_pointSelType = 18;
        m_expectedPoints = 0;
        return Tavo::RTNORMAL;
    case L'.':
        m_expectedPoints = 1;
        return Tavo::RTNORMAL;
    case L'?':
        return Tavo::RTNORMAL;
    default:
        m_params.mark = TavoSelUtil::kMarkNone;
        return Tavo::RTFAILED;
    }
}

int TavoObtainSelectionSet::processColonGlobalOption(const KtString &option)
{
    const wchar_t *literal = option.kwszPtr();
    switch (ssgetUpper(literal[0] ? literal[1] : 0)) {
    case L'$': {
        // The prompts must come as text: a missing or untyped argument is refused.
        std::wstring addText;
        std::wstring removeText;
        if (!m_firstArgument.asPromptPair(addText, removeText))
            return Tavo::RTFAILED;
        m_addPrompt = (L"\n" + addText).c_str();
        m_removePrompt = (L"\n" + removeText).c_str();
        return Tavo::RTNORMAL;
    }
    case L'?':
    case L'E':
    case L'T':
        return Tavo::RTNORMAL;
    case L'A': {
        const double *point = nullptr;
        if (!ssgetPointOf(m_firstArgument, point))
            return Tavo::RTFAILED;
        m_modeFlags |= 0x10;
        m_params.firstPoint = point;
        return Tavo::RTNORMAL;
    }
    case L'C':
        m_excludeFlags |= 0x200;
        return Tavo::RTNORMAL;
    case L'D':
        m_modeFlags |= 0x20;
        return Tavo::RTNORMAL;
    case L'K': {
        std::wstring keywordText;
        if (!m_secondArgument.asText(keywordText))
            return Tavo::RTFAILED;
        m_modeFlags |= 0x8;
        m_keywords = keywordText.c_str();
        return Tavo::RTNORMAL;
    }
    case L'L':
        m_excludeFlags |= 0x1;
        return Tavo::RTNORMAL;
    case L'N':
        m_modeFlags |= 0x100;
        return Tavo::RTNORMAL;
    case L'P':
        m_excludeFlags |= 0x100;
        return Tavo::RTNORMAL;
    case L'S':
        m_modeFlags |= 0x10;
        return Tavo::RTNORMAL;
    default:
        return Tavo::RTREFUSED;
    }
}

void TavoObtainSelectionSet::deleteSSOptionChars(std::wstring &text, const std::wstring &characters)
{
    for (wchar_t c : characters) {
        const std::size_t at = text.find(c);
        if (at != std::wstring::npos)
            text.erase(at, 1);
    }
}

int TavoObtainSelectionSet::processAddKeywordGlobalOption(const KtString &option)
{
    const wchar_t c = ssgetUpper(option.kwszPtr()[0]);
    switch (c) {
    case L'A':
    case L'G':
    case L'L':
    case L'P':
        deleteSSOptionChars(m_forbid, L"#");
        break;
    case L'#':
        deleteSSOptionChars(m_forbid, L"ALP");
        break;
    case L'B':
        deleteSSOptionChars(m_forbid, L".BCW");
        break;
    default:
        break;
    }
    deleteSSOptionChars(m_forbid, std::wstring(1, c));
    return Tavo::RTNORMAL;
}

int TavoObtainSelectionSet::processRemoveKeywordGlobalOption(const KtString &option)
{
    // Kept as a string without limit: any number of options may disable keywords.
    m_forbid.push_back(ssgetUpper(option.kwszPtr()[0]));
    return Tavo::RTNORMAL;
}

void TavoObtainSelectionSet::acquireForbidFlag()
{
    for (wchar_t c : m_forbid)
        m_disabledMask |= ssgetForbidBits(c);
    m_forbid.clear();
}

int TavoObtainSelectionSet::postObtainSelectionSet()
{
    if (m_pointSelType == 3) {
        if (m_expectedPoints > 0) {
            const double *first = nullptr;
            const double *second = nullptr;
            if (!ssgetPointOf(m_firstArgument, first) || !ssgetPointOf(m_secondArgument, second))
                return Tavo::RTFAILED;
            // One point comes as the first argument and never as the second alone.
            const bool complete = m_expectedPoints == 1 ? first && !second : first && second;
            if (!complete)
                return Tavo::RTFAILED;
            m_params.firstPoint = first;
            m_params.secondPoint = second;
        }
    } else {
        const resbuf *list = m_firstArgument.asList();
        if (!list)
            return Tavo::RTFAILED;
        for (const resbuf *item = list; item; item = item->rbnext) {
            if (item->restype != RB_POINT2D && item->restype != RB_POINT3D)
                return Tavo::RTFAILED;
            const double *xyz = item->resval.rpoint;
            // A 2D point lies in the XY plane of the UCS.
            const double z = item->restype == RB_POINT3D ? xyz[2] : 0.0;
            m_params.points.append(KtGePoint3d(xyz[0], xyz[1], z));
        }
    }
    acquireForbidFlag();
    return Tavo::RTNORMAL;
}

namespace {

// The keyword flag that a mark needs offered when the selection loop reaches it through its
// literal; 0 for marks the loop answers itself, -1 for a literal the prompt never offers.
int ssgetMarkKeywordFlag(TavoSelUtil::MarkEnum mark)
{
    switch (mark) {
    case TavoSelUtil::kMarkCPolygon:
        return 0x20;
    case TavoSelUtil::kMarkWPolygon:
        return 0x10;
    case TavoSelUtil::kMarkALL:
    case TavoSelUtil::kMarkAL:
        return 0x200;
    case TavoSelUtil::kMarkCrossing:
        return 0x4;
    case TavoSelUtil::kMarkFence:
        return 0x40;
    case TavoSelUtil::kMarkGroup:
        return 0x80;
    case TavoSelUtil::kMarkLast:
        return 0x100;
    case TavoSelUtil::kMarkMultiple:
        return 0x4000;
    case TavoSelUtil::kMarkWindow:
        return 0x2;
    case TavoSelUtil::kMarkX:
        return 0x400;
    case TavoSelUtil::kMarkCL:
    case TavoSelUtil::kMarkHash:
        return -1;
    default:
        return 0;
    }
}

} // namespace

bool TavoObtainSelectionSet::markIsOffered() const
{
    const int flag = ssgetMarkKeywordFlag(m_params.mark);
    return flag >= 0 && (m_disabledMask & flag) == 0;
}

int TavoObtainSelectionSet::doObtainSelectionSet()
{
    if (ktedIsDragging())
        return Tavo::RTREFUSED;
    initData();
    int status = getSelModeByStrParams();
    // A mark the prompt does not offer would be asked for again and again.
    if (status == Tavo::RTNORMAL && !markIsOffered())
        status = Tavo::RTFAILED;
    if (status != Tavo::RTNORMAL) {
        freeConvertedFilter();
        return status;
    }

    TavoEntSelectorRequest request(m_modeFlags, m_disabledMask, m_excludeFlags,
                                   m_addPrompt.kwszPtr(), m_removePrompt.kwszPtr(),
                                   m_keywords.kwszPtr(), &m_params);
    request.updateQueryExcludeOption(0x5000, m_excludeFlags);
    TavoEntSelectorEx selector;
    const TavoSelectSet *selected = selector.executeEntSelection(request);
    freeConvertedFilter();

    if (selected && selected->length() > 0) {
        m_result = *selected;
        return Tavo::RTNORMAL;
    }
    if (selector.isUserInputCancel())
        return Tavo::RTCANCELLED;
    if (selector.wasNullInput() && selector.isUserInputEnter())
        return Tavo::RTNONE;
    return Tavo::RTFAILED;
}

int TavoObtainSelectionSet::doSingleSelectionSet(const wchar_t *prompt, long long entityName[2],
                                                 double pickPoint[3])
{
    if (ktedIsDragging())
        return Tavo::RTREFUSED;

    TavoEntSelectorEx selector;
    selector.SetSelectorQueryFlags(0xB000);
    TavoAcquireInput *documentInput = tavoGetAcquireInput(GetTavoAppCtxActiveDocContext());
    const std::wstring keywords = documentInput ? documentInput->keywordList() : std::wstring();
    // Everything but Last and X: X is offered only in mode X.
    TavoEntSelectorRequest request(prompt, keywords.c_str(), 1, 0x2FE, nullptr);
    if (selector.doAcquireUserInput(request) == 3) {
        if (selector.isUserInputCancel()) {
            tavoSetErrno(52);
            return Tavo::RTCANCELLED;
        }
        if (selector.wasNullInput()) {
            tavoSetErrno(52);
            return Tavo::RTNONE;
        }
        if (selector.getInputKeyWordsIdx() > 0)
            return Tavo::RTKWORD;
        return Tavo::RTFAILED;
    }

    selector.SetSelectorQueryFlags(0x2800);
    request.updateQueryExcludeOption(0x2800, 0x300);
    TavoSelectSet &selected = selector.currentSet();
    if (!selector.doQuerySelectSet(&selected, request) || selected.length() == 0) {
        tavoSetErrno(7);
        return Tavo::RTFAILED;
    }
    KtDbObjectId id;
    if (!selected.getAt(selected.length() - 1, id)) {
        tavoSetErrno(7);
        return Tavo::RTFAILED;
    }
    if (entityName) {
        entityName[0] = entityName[1] = 0;
        (void)ktdbGetHqsName(entityName, id);
    }
    if (pickPoint) {
        const KtGePoint3d &point = selector.lastPickPoint();
        pickPoint[0] = point.x;
        pickPoint[1] = point.y;
        pickPoint[2] = point.z;
    }
    return Tavo::RTNORMAL;
}
