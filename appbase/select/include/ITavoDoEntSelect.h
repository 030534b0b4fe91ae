// The selection modes: what one query of the selection prompt selects for its selection type.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"

class TavoDoEntSelectContext;
class TavoEntSelector;
class TavoGraphics;
class TavoSelectSet;
class TavoSelectorParamsEx;

/// A selection mode. The selector makes one per query (createDoEntSelect), gives it the
/// request's selector parameters, calls doSelect and postDoSelect and deletes it.
class PVAPPBASE_EXPORT ITavoDoEntSelect
{
public:
    explicit ITavoDoEntSelect(TavoDoEntSelectContext &context);
    virtual ~ITavoDoEntSelect();
    ITavoDoEntSelect(const ITavoDoEntSelect &) = delete;
    ITavoDoEntSelect &operator=(const ITavoDoEntSelect &) = delete;

    /// Runs the query; the context's result set.
    virtual TavoSelectSet &doSelect() = 0;
    /// Gathers what the mode selects into set.
    virtual void applySelect(TavoSelectSet &set) = 0;
    /// Widens a non-empty set to the members of its entities' selectable groups.
    virtual void doGroup(TavoSelectSet &set) = 0;
    /// Counts set as found, removes what the exclusion options exclude and merges the rest
    /// into the result set; the result set.
    virtual TavoSelectSet &doExclude(TavoSelectSet &set) = 0;
    /// Adjusts the selector after the query (selector may be null).
    virtual void postDoSelect(TavoSelectSet &set, TavoEntSelector *selector) = 0;

    /// A new mode object for the context's selection type (the caller deletes it).
    static ITavoDoEntSelect *createDoEntSelect(TavoDoEntSelectContext &context);

    /// The group widening: unless queryFlags holds 0x2000 or bit 0 of PICKSTYLE is clear, adds
    /// to groupSet the members of every selectable accessible group of selection's entities
    /// (kind 5), lists those groups once in groupIds and merges groupSet into selection.
    static void _handleGroupAndHatchMembers(TavoSelectSet &selection, TavoSelectSet &groupSet,
                                            KtArray<KtDbObjectId> &groupIds, int queryFlags);

    /// The request's selector parameters (not owned; may be null).
    TavoSelectorParamsEx *selectorParams() const { return m_params; }

    void setSelectorParams(TavoSelectorParamsEx *params) { m_params = params; }

    TavoDoEntSelectContext &context() const { return m_context; }

    TavoGraphics *graphics() const { return m_graphics; }

protected:
    TavoDoEntSelectContext &m_context;
    TavoGraphics *m_graphics = nullptr;
    TavoSelectorParamsEx *m_params = nullptr;
};

/// The common query: prepare, gather, widen, exclude, act on what is left.
class PVAPPBASE_EXPORT TavoBaseEntSelect : public ITavoDoEntSelect
{
public:
    using ITavoDoEntSelect::ITavoDoEntSelect;

    TavoSelectSet &doSelect() override;
    void applySelect(TavoSelectSet &set) override;
    void doGroup(TavoSelectSet &set) override;
    TavoSelectSet &doExclude(TavoSelectSet &set) override;
    void postDoSelect(TavoSelectSet &set, TavoEntSelector *selector) override;
    /// Clears the result set and takes the active graphics; false without graphics.
    virtual bool prepareDoEntSelectEnv();
    /// What follows the exclusion; nothing here.
    virtual void actionAfterExclude(TavoSelectSet &set);

    /// Removes from set every entry whose main entity the rules of flags exclude.
    void _checkSSExclude(TavoSelectSet &set, int flags);
};

/// A selection by the graphics: a pick or an area, multiple or not.
class PVAPPBASE_EXPORT TavoDoSingleMultiBaseEntSelect : public TavoBaseEntSelect
{
public:
    TavoDoSingleMultiBaseEntSelect(TavoDoEntSelectContext &context, bool multiple)
        : TavoBaseEntSelect(context), m_multiple(multiple)
    {}

    bool isMultiple() const { return m_multiple; }

protected:
    bool m_multiple;
};

/// Types 9 and 10: the graphics' pick at the context's pick point.
class PVAPPBASE_EXPORT TavoDoSingleEntSelect : public TavoDoSingleMultiBaseEntSelect
{
public:
    explicit TavoDoSingleEntSelect(TavoDoEntSelectContext &context)
        : TavoDoSingleMultiBaseEntSelect(context, false)
    {}

    void applySelect(TavoSelectSet &set) override;
    /// A pick that found nothing with PICKAUTO on turns the selector's point mode off, so that
    /// the next point is a window's opposite corner.
    void postDoSelect(TavoSelectSet &set, TavoEntSelector *selector) override;
};

/// Types 18, 19 and 20: the graphics' selection by the parameter (a fence or a polygon).
class PVAPPBASE_EXPORT TavoDoFenceEntSelect : public TavoDoSingleEntSelect
{
public:
    using TavoDoSingleEntSelect::TavoDoSingleEntSelect;

    void applySelect(TavoSelectSet &set) override;
    void postDoSelect(TavoSelectSet &set, TavoEntSelector *selector) override;
};

/// Types 13, 15 and 16: the graphics' selection by the parameter (window, crossing, box).
class PVAPPBASE_EXPORT TavoDoMultipleEntSelect : public TavoDoSingleMultiBaseEntSelect
{
public:
    explicit TavoDoMultipleEntSelect(TavoDoEntSelectContext &context)
        : TavoDoSingleMultiBaseEntSelect(context, true)
    {}

    void applySelect(TavoSelectSet &set) override;
};

/// Type 4: the document's pickfirst set.
class PVAPPBASE_EXPORT TavoDoPickfirstEntSelect : public TavoBaseEntSelect
{
public:
    using TavoBaseEntSelect::TavoBaseEntSelect;

    void applySelect(TavoSelectSet &set) override;
    /// Sets the selector's input status to RTNONE.
    void postDoSelect(TavoSelectSet &set, TavoEntSelector *selector) override;
    /// Hands the pickfirst set over to the active selection set, or clears it.
    void actionAfterExclude(TavoSelectSet &set) override;
};

/// The modes that need no graphics: preparing only clears the result set.
class PVAPPBASE_EXPORT TavoDoBaseEntSelectWithPrepareEnv : public TavoBaseEntSelect
{
public:
    using TavoBaseEntSelect::TavoBaseEntSelect;

    bool prepareDoEntSelectEnv() override;
};

/// Type 5: a copy of the selection set the requester delivered; not widened to groups.
class PVAPPBASE_EXPORT TavoDoCurEntSSetSelect : public TavoDoBaseEntSelectWithPrepareEnv
{
public:
    using TavoDoBaseEntSelectWithPrepareEnv::TavoDoBaseEntSelectWithPrepareEnv;

    void applySelect(TavoSelectSet &set) override;
    void doGroup(TavoSelectSet &set) override;
};

/// Type 6: the entity the requester delivered.
class PVAPPBASE_EXPORT TavoDoEntInputEntSelect : public TavoDoBaseEntSelectWithPrepareEnv
{
public:
    using TavoDoBaseEntSelectWithPrepareEnv::TavoDoBaseEntSelectWithPrepareEnv;

    void applySelect(TavoSelectSet &set) override;
};

/// Type 14: the last entity of the current space.
class PVAPPBASE_EXPORT TavoDoLastEntSelect : public TavoDoBaseEntSelectWithPrepareEnv
{
public:
    using TavoDoBaseEntSelectWithPrepareEnv::TavoDoBaseEntSelectWithPrepareEnv;

    void applySelect(TavoSelectSet &set) override;
};

/// Type 21: the members the Group input put in the context's group set.
class PVAPPBASE_EXPORT TavoDoGroupEntSelect : public TavoDoBaseEntSelectWithPrepareEnv
{
public:
    using TavoDoBaseEntSelectWithPrepareEnv::TavoDoBaseEntSelectWithPrepareEnv;

    TavoSelectSet &doSelect() override;
    void applySelect(TavoSelectSet &set) override;
    /// Adds every remaining member of the group set to the result set as a group selection.
    void actionAfterExclude(TavoSelectSet &set) override;
};

/// Type 8: a copy of the document's active selection set.
class PVAPPBASE_EXPORT TavoDoPreviousEntSelect : public TavoDoBaseEntSelectWithPrepareEnv
{
public:
    using TavoDoBaseEntSelectWithPrepareEnv::TavoDoBaseEntSelectWithPrepareEnv;

    void applySelect(TavoSelectSet &set) override;
};

/// Types 17 and 22: every entity of every layout whose layer is not frozen (with mark "X",
/// frozen ones too).
class PVAPPBASE_EXPORT TavoDoAllEntSelect : public TavoDoBaseEntSelectWithPrepareEnv
{
public:
    using TavoDoBaseEntSelectWithPrepareEnv::TavoDoBaseEntSelectWithPrepareEnv;

    void applySelect(TavoSelectSet &set) override;
    /// Gathers the ids with the total, the entities outside the current space, those of them
    /// on locked layers and the overall viewports; false when the layout dictionary does not
    /// open, is empty or gives no iterator.
    bool _getAllEntFromSpace(KtArray<KtDbObjectId> &ids, int &total, int &notInCurrentSpace,
                             int &lockedNotInCurrentSpace, int &overallViewports);
};

/// Any other type: selects nothing.
class PVAPPBASE_EXPORT TavoDummyEntSelect : public TavoDoBaseEntSelectWithPrepareEnv
{
public:
    using TavoDoBaseEntSelectWithPrepareEnv::TavoDoBaseEntSelectWithPrepareEnv;

    TavoSelectSet &doSelect() override;
};
