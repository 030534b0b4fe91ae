// Picking leader lines of one multileader.

#include "TavoMleaderSubEntSelector.h"

#include "KtDbMLeader.h"
#include "TavoSelectSet.h"

TavoMleaderSubEntSelector::TavoMleaderSubEntSelector(KtDbMLeader *mleader, const wchar_t *keywords,
                                                     const wchar_t *prompt)
    : m_mleader(mleader), m_keywords(keywords ? keywords : L""), m_prompt(prompt ? prompt : L"")
{}

int TavoMleaderSubEntSelector::selectLeaderLines(KtArray<KtDbSubentId> &)
{
    return kCancelled;
}

void TavoMleaderSubEntSelector::processSelectSet(const TavoSelectSet &, KtArray<KtDbSubentId> &) {}

bool TavoMleaderSubEntSelector::highlightMLeaderLeaderRoot(KtDbMLeader *, std::intptr_t)
{
    return false;
}

void TavoMleaderSubEntSelector::unhighlight(const KtArray<KtDbSubentId> &) {}

void TavoMleaderSubEntSelector::highlightSubent(const KtDbSubentId &, bool) const {}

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
