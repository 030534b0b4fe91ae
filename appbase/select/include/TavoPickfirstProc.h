// The pickfirst process of a document: the set selected before a command starts.
#pragma once

#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "TavoPromptStatus.h"
#include "TavoSelectSet.h"

#include <cstdint>

class TavoAcquireInput;
class TavoDocContext;
class TavoGraphics;

/// The set of entities a document's user picked while no command ran. The process keeps the
/// views in step with it (drawn highlighted, grips shown up to GRIPOBJLIMIT) and hands it over to
/// the next command. The flags always tell what is drawn.
class PVAPPBASE_EXPORT TavoPickfirstProc
{
public:
    /// The actions doAction takes (a 32-bit number).
    typedef std::int32_t PickfirstAction;

    enum Action {
        kHighlight = 0,
        kDehighlight = 1,
        kGrip = 2,
        kWipeGrip = 3,
        kDehighlightWipeGrip = 4, ///< the set stays, without highlight and grips
        kHighlightAndDrawGrip = 5,
        kTransferCurrent = 6, ///< the set becomes the document's active selection set
        kClear = 7
    };

    typedef bool (TavoPickfirstProc::*ActionOperation)();
    /// The operation of each action, by its number.
    static const ActionOperation sActions[8];

    /// An empty set, nothing drawn, serving context (not owned; may be null).
    explicit TavoPickfirstProc(TavoDocContext *context = nullptr);
    /// Destroys the set only: neither its highlight nor its grips are taken off.
    virtual ~TavoPickfirstProc();
    TavoPickfirstProc(const TavoPickfirstProc &) = delete;
    TavoPickfirstProc &operator=(const TavoPickfirstProc &) = delete;

    /// Runs the operation of action and answers it; false, nothing done, for any other number.
    virtual bool doAction(int action);

    /// Draws the set highlighted (HIGHLIGHT 1) or only redraws the grips; the highlighted flag.
    /// False when HIGHLIGHT cannot be read.
    bool highlight();
    /// Takes the highlight off; false, the flag kept, when a non-empty highlighted set has no
    /// graphics to draw in.
    bool dehighlight();
    /// Shows the grips of the set's entities.
    bool grip();
    /// Takes the grips off.
    bool wipeGrip();
    /// Grips and highlight off; the set stays.
    bool dehighlightWipeGrip();
    /// Grips on, then the highlight when the set is not highlighted yet.
    bool highlightAndDrawGip();
    /// The document's active selection set becomes a copy of the set; then clear.
    bool transferCurrent();
    /// Highlight and grips off, the screen repaired, the set emptied and the editor told.
    bool clear();

    /// Selects at point (the active viewport's UCS) into the set: a pick, else a window from
    /// the point; PICKADD and Shift decide whether the selection adds, removes, replaces or
    /// toggles. False, the set unchanged, when neither selects. input is not used.
    virtual bool pickfirstSelect(const KtGePoint3d &point, TavoAcquireInput *input);

    /// Merges set into the pickfirst set, drawing the new entries; false for null or the
    /// pickfirst set itself.
    bool appendToPickfirst(const TavoSelectSet *set);
    /// Adds the entity id; false when it does not open as an entity or its grips fail.
    bool appendToPickfirst(const KtDbObjectId &id);
    /// Removes every entry of set; true.
    bool removeFromPickfirst(const TavoSelectSet *set);
    /// Removes the entry (mainId, subId), every entry of mainId when subId is null; false for a
    /// null mainId or when nothing was removed. The editor is not told.
    bool removeFromPickfirst(const KtDbObjectId &mainId, const KtDbObjectId &subId, bool redraw);

    /// Assigns the set to out; true.
    bool getPickfirst(TavoSelectSet &out) const;
    /// Hands the set out as a selection request answers: the ssget filters of the document's
    /// input point manager hear the begin, then the filters and the input-context reactors hear
    /// the end with the status and the selected main ids. RTNORMAL with out a copy of the set;
    /// emptyStatus (RTFAILED unless given) with out emptied when the set is empty. The set itself
    /// stays as it is.
    int ssgetPickfirst(TavoSelectSet &out, Tavo::PromptStatus emptyStatus = Tavo::RTFAILED);
    /// The set itself, for those that read or change it in place (facades, the command loop).
    virtual TavoSelectSet *getPickfirst();

    /// The same set, under the name some callers use.
    TavoSelectSet *pickfirstSet() { return getPickfirst(); }

    bool isHighlighted() const { return m_bHighlighted; }

    bool isGripsShown() const { return m_bGripsShown; }

    TavoDocContext *docContext() const { return m_pDocContext; }

protected:
    /// The removal step of both removeFromPickfirst forms, with graphics (or null) to draw in.
    bool _removeFromPF(const KtDbObjectId &mainId, const KtDbObjectId &subId,
                       TavoGraphics *graphics);

private:
    TavoGraphics *graphics() const;

    TavoDocContext *m_pDocContext;
    TavoSelectSet m_set;
    bool m_bHighlighted = false;
    bool m_bGripsShown = false;
};

/// True when GRIPOBJLIMIT can be read, is not 0 and is less than count.
PVAPPBASE_EXPORT bool getIsOverGripObjLimit(int count);

/// The pickfirst process of the active document context, or null.
PVAPPBASE_EXPORT TavoPickfirstProc *tavoGetPickfirstProc();
