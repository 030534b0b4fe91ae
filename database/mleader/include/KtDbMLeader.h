#pragma once

// A multileader: leader lines grouped into leaders, with one annotation.

#include "KtArray.h"
#include "KtDbEntity.h"

/// A multileader. Its leader lines and leaders are numbered; each line belongs to one leader.
/// The multileader draws line L with GS marker L + 1 and exposes, all of subentity type 5, the
/// line subentity L + 5001 and the root of leader N as N + 10001. The leader data itself is not
/// kept yet: both queries answer eNotImplementedYet until it is, and the class is not registered
/// at start-up (a caller that needs it runs rxInit), so files keep their multileaders as proxies
/// and no object of a drawing is a KtDbMLeader.
class PVDATABASE_EXPORT KtDbMLeader : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbMLeader)

public:
    /// The GS marker of leader line L is L + kLineMarkerBase.
    static constexpr std::intptr_t kLineMarkerBase = 1;
    /// The index of the line subentity of leader line L is L + kLineSubentBase.
    static constexpr std::int64_t kLineSubentBase = 5001;
    /// The index of the root subentity of leader N is N + kRootSubentBase.
    static constexpr std::int64_t kRootSubentBase = 10001;

    KtDbMLeader() = default;
    ~KtDbMLeader() override = default;

    /// The leader that leader line leaderLineIndex belongs to, into leaderIndex.
    virtual Tavo::ErrorStatus getLeaderIndex(int leaderLineIndex, int &leaderIndex) const;
    /// The numbers of the lines of leader leaderIndex, in the leader's order, into
    /// leaderLineIndexes (emptied first).
    virtual Tavo::ErrorStatus getLeaderLineIndexes(int leaderIndex,
                                                   KtArray<int> &leaderLineIndexes) const;
};
