#pragma once

// A trait record that keeps a drawable and regenerates it at every replay.

#include "KtDbObjectId.h"
#include "PvDoTraitRecord.h"
#include "PvGrMatrix3d.h"

#include <vector>

class KtGiClipBoundary;
class KtGiDrawable;
class PvDoDisplayObject;

/// Instead of the drawable's geometry the record keeps the drawable, the clip boundaries and
/// model transforms in force when it was made and the traits to draw it with. Each replay
/// removes the records that follow it in the current display object, regenerates the drawable
/// through the draw info's world draw into a temporary display object, draws that at once and
/// moves its records after this one; the replay then jumps over them (the skip count is their
/// number), while extents, hit tests and hidden-line collection see them until the next replay.
///
/// A drawable with an object id is kept by id and opened for read only while it is
/// regenerated, so that closing or erasing the entity leaves nothing dangling; a drawable that
/// can no longer be opened draws nothing. Only a drawable without an id (a transient one) is
/// kept by pointer, and it must outlive the record. The record owns its boundary and matrix
/// copies.
class PVGRAPHICS_EXPORT PvDoRegenDrawRecord : public PvDoTraitRecord
{
public:
    PvDoRegenDrawRecord() = default;
    /// Frees the boundary and matrix copies.
    ~PvDoRegenDrawRecord() override;

    /// The regeneration; always false, so that the replay continues after the moved records.
    bool draw(PvDoDrawInfo &drawInfo) override;
    /// The same traits (a null linetype), drawable, final matrix and deep copies of the clip
    /// boundaries and matrices; skip count 0.
    PvDoDisplayRecord *copy() override;
    /// The record skip count links after this one, or null when the list ends first.
    PvDoDisplayRecord *getSkipRecord() override;
    /// Counts the links from this record to record (0 for itself or one not following it).
    void setSkipRecord(PvDoDisplayRecord *record) override;

    /// Keeps the drawable's id when it has one, else the pointer; null forgets the drawable.
    virtual void setDrawable(const KtGiDrawable *drawable);
    /// Copies the matrix and computes its class bits.
    virtual void setFinalModelToWorldMatrix(const KtGeMatrix3d &matrix);
    /// Appends a copy of each matrix, in order: the model transform in force with the clip
    /// boundary of the same position.
    virtual void setFinalModelTransMatrixArray(const std::vector<KtGeMatrix3d> &matrices);
    /// Appends a deep copy of each boundary, in order.
    virtual void setClipBoundaryArray(const std::vector<KtGiClipBoundary> &boundaries);

    /// The drawable's id, or null for a transient drawable or none.
    const KtDbObjectId &drawableId() const { return m_drawableId; }

    /// The transient drawable, or null (a drawable with an id is not held by pointer).
    const KtGiDrawable *transientDrawable() const { return m_pTransient; }

    const PvGrMatrix3d &finalModelToWorld() const { return m_finalModelToWorld; }

    std::size_t clipBoundaryCount() const { return m_clipBoundaries.size(); }

    unsigned int skipCount() const { return m_skip.count(); }

private:
    /// The regeneration of one opened drawable, steps after the removal of the old records.
    void regenerate(PvDoDrawInfo &drawInfo, PvDoDisplayObject &target, KtGiDrawable &drawable);

    KtDbObjectId m_drawableId;
    KtGiDrawable *m_pTransient = nullptr;
    PvGrMatrix3d m_finalModelToWorld;
    std::vector<KtGiClipBoundary *> m_clipBoundaries;
    std::vector<KtGeMatrix3d *> m_clipMatrices; ///< null: no transform for that boundary
    PvDoSkipCount m_skip;
};
