#pragma once

// The display object of anything that contains other drawables: its own records, children by
// object id and the cached extents of both.

#include "KtGeExtents3d.h"
#include "PvDoDisplayObject.h"

class PvDoDataStructure;

/// Own records plus a child container (created with the first child), and the union of their
/// extents cached while kPvDoExtentsCached is set, so that one test culls or degrades the whole
/// subtree. It owns its records and its container, and the container owns the children.
///
/// copy is deep: the copy has its own records and its own container with copies of the
/// children.
class PVGRAPHICS_EXPORT PvDoComplexDisplayObject : public PvDoDisplayObject
{
public:
    PvDoComplexDisplayObject();
    /// Deletes the container with the children, then the records.
    ~PvDoComplexDisplayObject() override;

    /// False for the null id; otherwise the container's addDoWithId.
    bool addWorldDrawDisplayObject(KtDbObjectId id, PvDoDisplayObject *displayObject) override;
    bool setWorldDrawDisplayObject(KtDbObjectId id, PvDoDisplayObject *displayObject) override;
    /// False for the null id or without container.
    bool removeWorldDrawDisplayObject(KtDbObjectId id) override;
    /// False for the null id or without container (out untouched).
    bool getDoWithId(KtDbObjectId id, PvDoDisplayObject **out) override;
    void setDoLightDrawFlag(bool light) override;
    bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited) override;
    bool drawDegrade(PvDoDrawInfo &drawInfo) override;
    bool drawExclude(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayObject *copy() override;
    /// Transforms the records, then the children; the cached extents stay.
    void transform(const PvGrMatrix3d &matrix) override;
    /// Deletes the records and the container with every child; true.
    bool removeAllRecord() override;
    /// A complex other gives its children and then its records; a simple one only its records.
    bool combine(PvDoDisplayObject &other) override;
    void getExtents(KtGeExtents3d &ext, PvDoDrawInfo *drawInfo) override;
    bool quickSelectForOsnap(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                             PvDoSelectContext &context, PvVector<KtDbObjectId> &ids,
                             int level) override;
    bool calExtentsAndFlag(KtGeExtents3d &ext, const PvGrMatrix3d &matrix, KtGeExtents3d &worldExt,
                           unsigned int &flags, PvDoDrawInfo *drawInfo, bool refresh) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    PvDoSelectContext &context, PvVector<PvDoFullSubentPathGsMarker> &paths,
                    int depth) override;
    /// The container's rebuildDraworder; false without container.
    bool rebuildDraworder(const PvVector<KtDbObjectId> &order) override;
    /// Creates an empty array container when there is none.
    void initializeSubDoData() override;
    bool getKtGeCurvesFormDo(std::vector<PvGeCurve3dForHide *> &curves) override;
    /// True with a container or a record.
    bool IsCanSelectDo() override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool checkSegmentSelect(const PvDoSelectContext &context) override;

    /// The child container, or null before the first child.
    PvDoDataStructure *children() const { return m_pChildren; }

    const KtGeExtents3d &cachedExtents() const { return m_cachedExtents; }

protected:
    /// Gives other this object's flags, copies of the records and of the children, and the
    /// cached extents.
    void copyComplexContentsTo(PvDoComplexDisplayObject &other) const;
    /// Replays the records with the skip rule and then the children through drawChildren,
    /// grayed, lit and current display object set around them; registers the highlight.
    template <typename DrawChildren>
    void drawInFull(PvDoDrawInfo &drawInfo, DrawChildren drawChildren);
    /// Queues a highlighted object for the highlight pass unless it is drawn highlighted now.
    void registerHighlight(PvDoDrawInfo &drawInfo);

    PvDoDataStructure *m_pChildren = nullptr;
    KtGeExtents3d m_cachedExtents;
};

/// The one display object that marks a removed entry of a child container; never drawn.
extern PVGRAPHICS_EXPORT PvDoDisplayObject *const INVALID_DO;
