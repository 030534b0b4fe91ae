#pragma once

// The cached, per-view result of regenerating one drawable: a record list and a flag word.

#include "KtDbObjectId.h"
#include "KtHeapOperators.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <vector>

class KtGeExtents3d;
class KtGePoint3d;
class PvDoDisplayRecord;
class PvDoDrawInfo;
class PvDoFullSubentPathGsMarker;
class PvDoSelectContext;
class PvDoSelectorLink;
class PvGeCurve3dForHide;
class PvGrMatrix3d;

/// Bits of a display object's flag word.
enum PvDoDisplayObjectFlag : unsigned int {
    kPvDoHighlighted = 0x2,
    kPvDoExtentsCached = 0x4,
    kPvDoGrayed = 0x8,
    kPvDoExtentsIncomplete = 0x20, ///< the extents cannot prove the object invisible or unhit
    kPvDoNothingDisplayed = 0x40,
    kPvDoSimple = 0x80,
    kPvDoSubRecordsHighlighted = 0x100,
    kPvDoHidden = 0x200,
    kPvDoLightDraw = 0x400,
    kPvDoAlternateHighlight = 0x800
};

/// Base of every display object. It owns its records, linked through their next links, and
/// deletes them with itself. It culls by extents, draws degraded or excluded where the draw
/// info asks for it, keeps the grayed and lit states, registers highlighted objects with the
/// view and selects first by extents and then record by record.
///
/// copy is deep: a copy has records of its own, so either object may be transformed or deleted
/// without touching the other.
class PVGRAPHICS_EXPORT PvDoDisplayObject : public KtHeapOperators
{
public:
    PvDoDisplayObject(const PvDoDisplayObject &) = delete;
    PvDoDisplayObject &operator=(const PvDoDisplayObject &) = delete;

    /// Deletes every record.
    virtual ~PvDoDisplayObject();

    /// The base keeps no children: true when the id is not null.
    virtual bool addWorldDrawDisplayObject(KtDbObjectId id, PvDoDisplayObject *displayObject);
    virtual bool setWorldDrawDisplayObject(KtDbObjectId id, PvDoDisplayObject *displayObject);
    virtual bool removeWorldDrawDisplayObject(KtDbObjectId id);
    /// The base writes nothing to out: true when the id is not null.
    virtual bool getDoWithId(KtDbObjectId id, PvDoDisplayObject **out);
    virtual void setDoLightDrawFlag(bool light);
    /// Replays the object into the draw info's renderer; false only without a renderer. An
    /// object found in view is appended to visited when it is given.
    virtual bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited);
    virtual bool drawDegrade(PvDoDrawInfo &drawInfo);
    virtual bool drawExclude(PvDoDrawInfo &drawInfo);
    /// A new object of the same class, flags and records, owned by the caller; the base copies
    /// the flags and every record (each through its own copy).
    virtual PvDoDisplayObject *copy();
    /// Transforms every record.
    virtual void transform(const PvGrMatrix3d &matrix);
    virtual bool removeAllRecord();
    /// Moves the other object's records to the end of this list; true.
    virtual bool combine(PvDoDisplayObject &other);
    /// The base leaves ext unchanged.
    virtual void getExtents(KtGeExtents3d &ext, PvDoDrawInfo *drawInfo);
    virtual bool quickSelectForOsnap(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                     PvDoSelectContext &context, PvVector<KtDbObjectId> &ids,
                                     int level);
    virtual bool calExtentsAndFlag(KtGeExtents3d &ext, const PvGrMatrix3d &matrix,
                                   KtGeExtents3d &worldExt, unsigned int &flags,
                                   PvDoDrawInfo *drawInfo, bool refresh);
    /// Depth 0 reports no paths, n > 0 that many container levels, a negative depth the full
    /// path down to the graphics markers.
    virtual bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                            PvDoSelectContext &context, PvVector<PvDoFullSubentPathGsMarker> &paths,
                            int depth);
    virtual bool rebuildDraworder(const PvVector<KtDbObjectId> &order);
    virtual void initializeSubDoData();
    /// Appends the hidden-line curves of the records, in list order; true.
    virtual bool getKtGeCurvesFormDo(std::vector<PvGeCurve3dForHide *> &curves);
    virtual PvDoDisplayRecord *getDisplyRecordHead();
    virtual PvDoDisplayRecord *getDisplyRecordTail();
    /// True when the object has a record.
    virtual bool IsCanSelectDo();
    /// Grows ext by every record through matrix; whether ext is then valid.
    virtual bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix);
    /// The verdict of the first record that governs selectability; true for an empty object.
    virtual bool checkSegmentSelect(const PvDoSelectContext &context);
    virtual bool getSubIdxWithId(KtDbObjectId id, int &index);
    virtual bool getIdWithSubIdx(int index, KtDbObjectId &id);
    virtual bool getRecordsWithSubIdx(int index, PvVector<PvDoDisplayRecord *> &records);
    virtual bool getRecordsWithId(KtDbObjectId id, PvVector<PvDoDisplayRecord *> &records);
    virtual bool getRecordsWithPath(const PvVector<KtDbObjectId> &path,
                                    PvVector<PvDoDisplayRecord *> &records);

    /// Appends a record at the tail and takes it over; false for null.
    bool addWorldDrawRecord(PvDoDisplayRecord *record);
    /// Deletes every record after record, which becomes the tail; false for null.
    bool removeFollowRecord(PvDoDisplayRecord *record);
    /// Walks down the children along path; false for an empty path, a null *out on entry or an
    /// id that does not resolve.
    bool getDoWithPath(const PvVector<KtDbObjectId> &path, PvDoDisplayObject **out);
    /// Adds the object's extents, as seen through matrix, to ext: exactly through every record,
    /// or as the planar boundary of the object's extents.
    bool getExtentsWithMatrix(KtGeExtents3d &ext, const PvGrMatrix3d &matrix, bool exact,
                              PvDoDrawInfo *drawInfo);

    /// Tests one child for a container: 0 or 1 stop the container (as false or true), -1 and 2
    /// let it go on.
    static int selectDO(KtDbObjectId id, PvDoDisplayObject *child, const PvDoSelectorLink &link,
                        const PvGrMatrix3d &matrix, PvDoSelectContext &context,
                        PvVector<PvDoFullSubentPathGsMarker> &paths, int depth);
    /// Adds a container's id to the paths its child reported in paths[first, end).
    static void InsertSelectDoPath(KtDbObjectId id, int depth, int first, int end,
                                   PvVector<PvDoFullSubentPathGsMarker> &paths);

    unsigned int flags() const { return m_flags; }

    void addFlags(unsigned int bits) { m_flags |= bits; }

    void removeFlags(unsigned int bits) { m_flags &= ~bits; }

protected:
    /// A new object has the light-draw flag and nothing else.
    PvDoDisplayObject();
    /// Gives other this object's flags and a copy of every record.
    void copyContentsTo(PvDoDisplayObject &other) const;

    PvDoDisplayRecord *m_head = nullptr;
    PvDoDisplayRecord *m_tail = nullptr;
    unsigned int m_flags = kPvDoLightDraw;
};

/// The module's one marker context.
struct PvGsMarkerContext
{
    long long marker = 0;
    bool flag = false;
};

/// The address of the module's marker context.
extern "C" PVGRAPHICS_EXPORT PvGsMarkerContext *ktgsGetMarkerContext();
