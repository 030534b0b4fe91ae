#pragma once

// Shared block content: one display object drawn once per view and shown by many references.

#include "KtGeMatrix3d.h"
#include "PvDoComplexDisplayObject.h"

#include <cstdint>

/// The content of one block definition, drawn once and shown by every matching reference. It
/// draws, degrades, excludes, measures and selects as a complex display object and counts its
/// holders: the view's table and each reference hold one count.
class PVGRAPHICS_EXPORT PvDoCommonDisplayObject : public PvDoComplexDisplayObject
{
public:
    PvDoCommonDisplayObject();
    ~PvDoCommonDisplayObject() override;

    /// The complex display object's replay.
    bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited) override;
    /// Null: the shared content is never copied (a reference's copy shares it).
    PvDoDisplayObject *copy() override;

    virtual void addRef() { ++m_refCount; }

    /// Gives one count back and deletes the object when the count was 1 or less; the object
    /// must not be used after its last release.
    virtual void release();

    std::int32_t refCount() const { return m_refCount; }

private:
    std::int32_t m_refCount = 0;
};

/// One block reference shown through shared content: the reference's transform and one count
/// on the shared display object. Replay, extents and selection apply the transform and go on
/// in the shared object. A reference normally has no records or children of its own.
class PVGRAPHICS_EXPORT PvDoCommonReference : public PvDoComplexDisplayObject
{
public:
    /// Takes one count on shared (which may be null).
    PvDoCommonReference(const KtGeMatrix3d &transform, PvDoCommonDisplayObject *shared);
    /// Gives the count on the shared object back.
    ~PvDoCommonReference() override;

    /// The three replays draw the shared object under the reference's transform, with the
    /// draw info's current entity null and its reference transform set meanwhile; true.
    bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited) override;
    bool drawDegrade(PvDoDrawInfo &drawInfo) override;
    bool drawExclude(PvDoDrawInfo &drawInfo) override;
    /// A new reference with this one's flags, records, children and cached extents, the same
    /// transform and a further count on the same shared object.
    PvDoDisplayObject *copy() override;
    /// The shared content's extents under the transform, computed once and then cached.
    void getExtents(KtGeExtents3d &ext, PvDoDrawInfo *drawInfo) override;
    /// The shared object's test under the reference's transform followed by matrix, with the
    /// context's current entity null and its use-matrix flag set meanwhile.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    PvDoSelectContext &context, PvVector<PvDoFullSubentPathGsMarker> &paths,
                    int depth) override;
    /// True.
    bool IsCanSelectDo() override;

    const KtGeMatrix3d &transform() const { return m_transform; }

    PvDoCommonDisplayObject *shared() const { return m_pShared; }

private:
    enum class Replay { kDraw, kDegrade, kExclude };

    /// The transform the replay pushes: the reference's own above render mode 1 (and for a
    /// highlight pass of mode 2 or more in draw), else taken into the view's 2D limit space.
    PvGrMatrix3d drawingTransform(const PvDoDrawInfo &drawInfo, Replay replay) const;
    void replay(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited, Replay replay);

    KtGeMatrix3d m_transform;
    PvDoCommonDisplayObject *m_pShared = nullptr;
};
