// Picking leader lines of one multileader.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtDbSubentId.h"
#include "KtString.h"
#include "PvAppBaseExport.h"

#include <cstdint>

class KtDbMLeader;
class TavoSelectSet;

/// One selection of leader lines: the user picks lines (or a leader's root, which stands for
/// all its lines) with picks and crossing windows and adds them; a Shift pick removes what it
/// picks instead. Enter ends the selection, and so does the first caller keyword. The chosen
/// lines are highlighted on the multileader as subentities of type 5.
class PVAPPBASE_EXPORT TavoMleaderSubEntSelector
{
public:
    /// What selectLeaderLines answers.
    enum Result : int {
        kEnded = 0,     ///< Enter: the result list has received the chosen lines
        kCancelled = 2, ///< cancelled: the result list is unchanged
        kKeyword = 3,   ///< the first caller keyword was entered
    };

    /// The subentity type of every id built here.
    static constexpr std::uint32_t kSubentType = 5;

    /// mleader (not owned) may be null: the first multileader picked becomes it. keywords and
    /// prompt may be null.
    TavoMleaderSubEntSelector(KtDbMLeader *mleader, const wchar_t *keywords, const wchar_t *prompt);

    /// Runs the loop; on Enter every chosen line not yet in result is appended to it.
    int selectLeaderLines(KtArray<KtDbSubentId> &result);
    /// The line subentities that the entries of set stand for into found (when absent), each
    /// highlighted with its display subentity (and a leader's root when all its lines are
    /// chosen).
    void processSelectSet(TavoSelectSet &set, KtArray<KtDbSubentId> &found);
    /// Highlights the root of the leader of the line of gsMarker when all other lines of that
    /// leader are chosen already; false without multileader or when the leader is unknown.
    bool highlightMLeaderLeaderRoot(KtDbMLeader *mleader, std::intptr_t gsMarker);
    /// Unhighlights every subentity of list, every chosen line and every extra highlight.
    void unhighlight(const KtArray<KtDbSubentId> &list);

    const KtArray<KtDbSubentId> &selectedLines() const { return m_selectedLines; }

    const KtArray<KtDbSubentId> &extraHighlights() const { return m_extraHighlights; }

    KtDbMLeader *mleader() const { return m_mleader; }

    bool isAdding() const { return m_adding; }

private:
    void highlightSubent(const KtDbSubentId &id, bool on) const;
    static void appendAbsent(KtArray<KtDbSubentId> &list, const KtDbSubentId &id);

    KtArray<KtDbSubentId> m_selectedLines;
    KtArray<KtDbSubentId> m_extraHighlights;
    KtDbMLeader *m_mleader;
    KtString m_keywords;
    KtString m_prompt;
    bool m_adding = true;
    bool m_invertedForOneStep = false;
};

/// Lets the user choose leader lines of mleader (null: the first one picked) with prompt and
/// the extra keywords; answers a TavoMleaderSubEntSelector::Result.
PVAPPBASE_EXPORT int tavoSelectMLeaderLines(KtDbMLeader *mleader, const wchar_t *keywords,
                                            const wchar_t *prompt, KtArray<KtDbSubentId> &result);
