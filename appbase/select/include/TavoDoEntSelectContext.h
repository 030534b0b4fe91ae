// The state that the selection modes of one entity selector share.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "TavoEntExcludeContext.h"
#include "TavoSelectSet.h"

class TavoAcquireInput;
struct TavoEntSelectParameter;

/// What a selection query reads and writes: the selector's parameter, the query flags and
/// exclusion options, the counts the prompt reports, the pick point, the selector's requester,
/// the result set, the group members added by widening and their groups, the exclusion state
/// and the selection type. Owned by the entity selector and kept across its queries.
class PVAPPBASE_EXPORT TavoDoEntSelectContext
{
public:
    /// Query flag that turns group widening off.
    static constexpr int kNoGroupWidening = 0x2000;
    /// The query flags of a new context.
    static constexpr int kInitialQueryFlags = 0x800;

    /// parameter: the selector's (not owned; may be null).
    explicit TavoDoEntSelectContext(TavoEntSelectParameter *parameter);
    ~TavoDoEntSelectContext();
    TavoDoEntSelectContext(const TavoDoEntSelectContext &) = delete;
    TavoDoEntSelectContext &operator=(const TavoDoEntSelectContext &) = delete;

    /// The selection type of a pick, stored and answered: 5 when the requester delivered a
    /// selection set (RTPICKS), else 9 with Shift held, else 10.
    int updateSelType();

    TavoEntSelectParameter *parameter() const { return m_parameter; }

    int queryFlags() const { return m_queryFlags; }

    void setQueryFlags(int flags) { m_queryFlags = flags; }

    /// The entities the last query that gathered any gathered, before exclusion.
    int foundCount() const { return m_foundCount; }

    void setFoundCount(int count) { m_foundCount = count; }

    /// The exclusion options (TavoSelUtil::eExcludeFlag bits).
    int exclusionOptions() const { return m_exclusionOptions; }

    void setExclusionOptions(int flags) { m_exclusionOptions = flags; }

    /// What the All mode counted: entities outside the current space and overall viewports.
    int notInCurrentSpaceCount() const { return m_notInCurrentSpace; }

    void setNotInCurrentSpaceCount(int count) { m_notInCurrentSpace = count; }

    int overallViewportCount() const { return m_overallViewports; }

    void setOverallViewportCount(int count) { m_overallViewports = count; }

    /// The point of a single pick (the active viewport's UCS).
    const KtGePoint3d &pickPoint() const { return m_pickPoint; }

    void setPickPoint(const KtGePoint3d &point) { m_pickPoint = point; }

    /// The selector's input requester (not owned; may be null).
    TavoAcquireInput *requester() const { return m_requester; }

    void setRequester(TavoAcquireInput *requester) { m_requester = requester; }

    /// What the query adds.
    TavoSelectSet &resultSet() { return m_resultSet; }

    /// The group members added by widening or by the Group input.
    TavoSelectSet &groupSet() { return m_groupSet; }

    /// The groups whose members were added.
    KtArray<KtDbObjectId> &groupIds() { return m_groupIds; }

    TavoEntExcludeContext &excludeContext() { return m_excludeContext; }

    int selType() const { return m_selType; }

    void setSelType(int type) { m_selType = type; }

private:
    TavoEntSelectParameter *m_parameter = nullptr;
    int m_queryFlags = kInitialQueryFlags;
    int m_foundCount = 0;
    int m_exclusionOptions = 0;
    int m_notInCurrentSpace = 0;
    int m_overallViewports = 0;
    KtGePoint3d m_pickPoint;
    TavoAcquireInput *m_requester = nullptr;
    TavoSelectSet m_resultSet;
    TavoSelectSet m_groupSet;
    KtArray<KtDbObjectId> m_groupIds;
    TavoEntExcludeContext m_excludeContext;
    int m_selType = 0;
};
