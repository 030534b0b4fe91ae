// Picking leader lines of one multileader.

#include "TavoMleaderSubEntSelector.h"

#include "KtDbFullSubentPath.h"
#include "KtDbFunctions.h"
#include "KtDbMLeader.h"
#include "KtEdFlatFunctions.h"
#include "TavoAcquireInput.h"
#include "TavoEntSelector.h"
#include "TavoEntSelectorRequest.h"
#include "TavoPromptStatus.h"
#include "TavoSelectSet.h"

#include <memory>

namespace {

// The request of every pass: a pick or a crossing, box, polygon or fence; no window, window
// polygon, group, Last or ALL.
constexpr int kMleaderSelModeFlags = 0x720;
constexpr int kMleaderSelDisabledMask = 0x392;
constexpr int kMleaderSelQueryFlags = 0xD000;
constexpr int kMleaderSelExclusion = 0x701;

// What one input step of the selector answers.
constexpr int kMleaderSelShiftPick = 9;
constexpr int kMleaderSelNoSelection = 3;

// The ranges of the multileader's GS markers.
constexpr std::intptr_t kMleaderLineMarkerLast = 5000;
constexpr std::intptr_t kMleaderLineSubentLast = 10000;
constexpr std::intptr_t kMleaderRootLast = 15000;
constexpr std::intptr_t kMleaderDisplayToLine = 5000;

// The leader line of a line marker (1 to 10000).
int mleaderSelLineOfMarker(std::intptr_t marker)
{
    return int(marker > kMleaderLineMarkerLast ? marker - KtDbMLeader::kLineSubentBase
                                               : marker - KtDbMLeader::kLineMarkerBase);
}

KtDbSubentId mleaderSelSubent(std::int64_t index)
{
    return KtDbSubentId(TavoMleaderSubEntSelector::kSubentType, index);
}

} // namespace

TavoMleaderSubEntSelector::TavoMleaderSubEntSelector(KtDbMLeader *mleader, const wchar_t *keywords,
                                                     const wchar_t *prompt)
    : m_mleader(mleader), m_keywords(keywords ? keywords : L""), m_prompt(prompt ? prompt : L"")
{}

int TavoMleaderSubEntSelector::selectLeaderLines(KtArray<KtDbSubentId> &result)
{
    std::unique_ptr<TavoAcquireInput> asker(TavoAcquireInput::create());
    TavoEntSelector selector;
    selector.SetSelectorQueryFlags(kMleaderSelQueryFlags);
    KtArray<KtDbSubentId> found;
    for (;;) {
        found.setLogicalLength(0);
        if (m_invertedForOneStep) {
            m_adding = !m_adding;
            m_invertedForOneStep = false;
        }
        TavoEntSelectorRequest request(m_prompt.kwszPtr(), m_keywords.kwszPtr(),
                                       kMleaderSelModeFlags, kMleaderSelDisabledMask, nullptr);
        const int answer = selector.doAcquireUserInput(request);
        if (answer == kMleaderSelShiftPick) {
            m_adding = !m_adding;
            m_invertedForOneStep = true;
        }
        // A failed input would fail again: it ends the call as a cancel does.
        if (ktedWasCanceled() || selector.isUserInputCancel()
            || selector.status() == Tavo::RTFAILED) {
            unhighlight(found);
            return kCancelled;
        }
        if (answer == kMleaderSelNoSelection) {
            if (ktedWasNullInput() || selector.isUserInputEnter()) {
                for (const KtDbSubentId &line : m_selectedLines) {
                    if (!result.contains(line))
                        result.append(line);
                }
                return kEnded;
            }
            if (asker->getChosenIdxFromKeywordList(m_keywords.kwszPtr()) == 0) {
                m_adding = !m_adding;
                unhighlight(found);
                return kKeyword;
            }
            continue;
        }
        // Each pass translates its own picks only: what earlier passes selected is in the
        // selected lines already.
        selector.currentSet().clear();
        request.updateQueryExcludeOption(kMleaderSelQueryFlags, kMleaderSelExclusion);
        if (selector.doQuerySelectSet(nullptr, request) == 1 || !selector.currentSet().isEmpty())
            processSelectSet(selector.currentSet(), found);
        if (found.isEmpty())
            continue;
        if (m_adding) {
            m_selectedLines.append(found);
            continue;
        }
        for (const KtDbSubentId &line : found) {
            highlightSubent(line, false);
            // A line picked twice is listed twice: removing it takes every copy.
            int index = 0;
            while (m_selectedLines.find(line, index, index))
                m_selectedLines.removeAt(index);
        }
        if (m_mleader) {
            for (const KtDbSubentId &line : m_selectedLines) {
                highlightSubent(line, false);
                highlightSubent(line, true);
            }
        }
    }
}

void TavoMleaderSubEntSelector::processSelectSet(TavoSelectSet &set, KtArray<KtDbSubentId> &found)
{
    for (std::int32_t i = 0; i < set.length(); ++i) {
        const selected_entity *entry = set.getAt(i);
        if (!entry || entry->gsMarker < 0)
            continue;
        const std::intptr_t marker = std::intptr_t(entry->gsMarker);
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, entry->mainId, KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        KtDbMLeader *mleader = KtDbMLeader::cast(object);
        if (!mleader || (m_mleader && m_mleader->objectId() != mleader->objectId())) {
            (void)object->close();
            continue;
        }
        if (!m_mleader)
            m_mleader = mleader;
        if (marker >= 1 && marker <= kMleaderLineSubentLast) {
            const bool lineMarker = marker <= kMleaderLineMarkerLast;
            const KtDbSubentId line =
                    mleaderSelSubent(lineMarker ? marker + kMleaderDisplayToLine : marker);
            const KtDbSubentId display =
                    mleaderSelSubent(lineMarker ? marker : marker - kMleaderDisplayToLine);
            appendAbsent(found, line);
            highlightSubent(line, true);
            appendAbsent(m_extraHighlights, display);
            highlightSubent(display, true);
            highlightMLeaderLeaderRoot(m_mleader, marker);
        } else if (marker > kMleaderLineSubentLast && marker <= kMleaderRootLast) {
            const int leader = int(marker - KtDbMLeader::kRootSubentBase);
            KtArray<int> lines;
            if (mleader->getLeaderLineIndexes(leader, lines) == Tavo::eOk) {
                // The root and the lines' display subentities are kept with the extra
                // highlights, so that unhighlight takes them off again.
                const KtDbSubentId root = mleaderSelSubent(marker);
                appendAbsent(m_extraHighlights, root);
                highlightSubent(root, true);
                for (int line : lines) {
                    const KtDbSubentId lineId =
                            mleaderSelSubent(std::int64_t(line) + KtDbMLeader::kLineSubentBase);
                    const KtDbSubentId display =
                            mleaderSelSubent(std::int64_t(line) + KtDbMLeader::kLineMarkerBase);
                    appendAbsent(found, lineId);
                    highlightSubent(lineId, true);
                    appendAbsent(m_extraHighlights, display);
                    highlightSubent(display, true);
                }
            }
        }
        (void)object->close();
    }
}

bool TavoMleaderSubEntSelector::highlightMLeaderLeaderRoot(KtDbMLeader *mleader,
                                                           std::intptr_t gsMarker)
{
    if (!mleader)
        return false;
    const int picked = mleaderSelLineOfMarker(gsMarker);
    // A line the multileader does not have leaves the leader unset, with success.
    int leader = -1;
    KtArray<int> lines;
    if (mleader->getLeaderIndex(picked, leader) != Tavo::eOk || leader < 0
        || mleader->getLeaderLineIndexes(leader, lines) != Tavo::eOk)
        return false;
    // The pick completes the leader when every other line of it is chosen already.
    int chosen = 0;
    for (int line : lines) {
        if (line != picked
            && m_selectedLines.contains(
                    mleaderSelSubent(std::int64_t(line) + KtDbMLeader::kLineSubentBase)))
            ++chosen;
    }
    if (chosen == lines.length() - 1) {
        const KtDbSubentId root =
                mleaderSelSubent(std::int64_t(leader) + KtDbMLeader::kRootSubentBase);
        appendAbsent(m_extraHighlights, root);
        highlightSubent(root, true);
    }
    return true;
}

void TavoMleaderSubEntSelector::unhighlight(const KtArray<KtDbSubentId> &list)
{
    for (const KtDbSubentId &id : list)
        highlightSubent(id, false);
    for (const KtDbSubentId &id : m_selectedLines)
        highlightSubent(id, false);
    for (const KtDbSubentId &id : m_extraHighlights)
        highlightSubent(id, false);
}

void TavoMleaderSubEntSelector::highlightSubent(const KtDbSubentId &id, bool on) const
{
    if (!m_mleader)
        return;
    const KtDbFullSubentPath path(KtDbObjectIdArray(), id);
    if (on)
        (void)m_mleader->highlight(path);
    else
        (void)m_mleader->unhighlight(path);
}

void TavoMleaderSubEntSelector::appendAbsent(KtArray<KtDbSubentId> &list, const KtDbSubentId &id)
{
    if (!list.contains(id))
        list.append(id);
}

int tavoSelectMLeaderLines(KtDbMLeader *mleader, const wchar_t *keywords, const wchar_t *prompt,
                           KtArray<KtDbSubentId> &result)
{
    TavoMleaderSubEntSelector selector(mleader, keywords, prompt);
    return selector.selectLeaderLines(result);
}
