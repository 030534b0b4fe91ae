// One selection request, the state of one selection walk, one reported hit, and the extents
// tests that decide a selection before the records are asked.
#pragma once

#include "KtDbObjectId.h"
#include "KtGeExtents2d.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <cstdint>

class ITavoProcInterrupter;
class PvDoDisplayObject;
class PvDoDrawInfo;
class PvDoManager;
class PvGsViewImpl;
class TavoSelectSet;
struct TavoEntSelectParameter;

/// The kinds of selection area and how objects must relate to it.
struct PvDoSelectionMethod
{
    enum SelectionType : int {
        kPoint = 0,   ///< P: a pick at the first vertex
        kPolygon = 1, ///< G: the closed polygon through the vertices
        kWindow = 2,  ///< W: the rectangle of the extents
        kCircle = 3,  ///< C: centre at the first vertex, radius in the x of the second
        kFence = 4    ///< F: the open polyline through the vertices
    };

    enum SelectionMode : int {
        kInside = 0,   ///< I: objects wholly within the area
        kCrossing = 1, ///< C: objects within or crossing it
        kOutside = 2   ///< O: objects wholly outside it
    };
};

/// The request as handed to entities that select themselves: type and mode of the link, and
/// its vertices in world coordinates (only the first one for a pick).
struct PvDoEntitySelectInfo
{
    PvDoSelectionMethod::SelectionType selectionType = PvDoSelectionMethod::kPoint;
    PvDoSelectionMethod::SelectionMode selectionMode = PvDoSelectionMethod::kInside;
    PvVector<KtGePoint3d> points;
    /// Copied into the info record of every registered hit; -1 unless set.
    std::int16_t value = -1;
};

/// One selection request, carried from the view down to the display objects and records. The
/// area's vertices and extents are in the view's selection space. The link owns its vertices
/// and its entity select info; the select set and the interrupter belong to the caller and must
/// outlive the selection. Everything reads the link through its virtual operations.
class PVGRAPHICS_EXPORT PvDoSelectorLink
{
public:
    PvDoSelectorLink();
    /// Starts from the initial values, then copyFrom.
    PvDoSelectorLink(const PvDoSelectorLink &other);
    PvDoSelectorLink &operator=(const PvDoSelectorLink &other);
    virtual ~PvDoSelectorLink();

    /// Replaces the vertices by a copy of the points; a count of 0 or a null pointer keeps the
    /// old ones.
    virtual void setVertexList(unsigned int count, const KtGePoint3d *points);
    /// A new array (delete[] by the caller) with a copy of the vertices, stored in *out, and the
    /// count; without vertices 4294967295 and *out untouched.
    virtual unsigned int CopyVertexList(KtGePoint3d **out) const;
    virtual unsigned int getVertexListNum() const;
    virtual const KtGePoint3d *getVertexList() const;
    virtual void setSelectionType(PvDoSelectionMethod::SelectionType type);
    virtual void setSelectionMode(PvDoSelectionMethod::SelectionMode mode);
    virtual PvDoSelectionMethod::SelectionType getSelectionType() const;
    virtual PvDoSelectionMethod::SelectionMode getSelectionMode() const;
    /// Grows the extents by both corners of the rectangle (z 0); it does not clear them first.
    virtual void setExtents(const KtGeExtents2d &extents);
    /// Replaces the extents by (min, 0)-(max, 0) when max is not below min; else keeps them.
    virtual void setExtents(const KtGePoint2d &min, const KtGePoint2d &max);
    /// Grows the caller's rectangle by the link's two corners (x, y); empty extents add nothing.
    virtual void getExtents(KtGeExtents2d &extents) const;
    /// The (x, y) corners when the extents are valid; otherwise both outputs untouched.
    virtual void getExtents(KtGePoint2d &min, KtGePoint2d &max) const;
    virtual void getExtents(KtGeExtents3d &extents) const;
    /// Moves the area: a circle's centre as a point and its radius as a vector's length; every
    /// other vertex as a point; the extents follow. Without vertices nothing changes.
    virtual void transformBy(const KtGeMatrix3d &matrix);
    virtual void setSelectMat(const KtGeMatrix3d &matrix);
    virtual void getSelectMat(KtGeMatrix3d &matrix) const;
    virtual void setViewSelectMode(int mode);
    virtual int getViewSelectMode() const;
    virtual void setSelectTrans(bool value);
    virtual bool getSelectTrans() const;
    virtual void setIncludeInvisible(bool value);
    virtual bool getIncludeInvisible() const;
    virtual void setSelectPoint(const KtGePoint3d &point);
    virtual KtGePoint3d getSelectPoint() const;
    virtual void setViewDir(const KtGeVector3d &direction);
    virtual KtGeVector3d getViewDir() const;
    virtual void setSelectTableCell(bool value);
    virtual bool getSelectTableCell() const;
    virtual void setPickTableCell(bool value);
    virtual bool getPickTableCell() const;
    virtual bool getTableCellMode() const;
    virtual void setTableCellMode(bool value);

    /// Takes over, through the source's getters, type, mode, extents, a copy of the vertices,
    /// view select mode, select trans, select matrix, include invisible, select set and
    /// interrupter. Entity select info, select point, view direction, table options and select
    /// break stay as they are.
    void copyFrom(const PvDoSelectorLink &source);

    /// max.x >= min.x and max.y >= min.y.
    bool isValidExtents(const KtGePoint2d &min, const KtGePoint2d &max) const;

    bool getSelectBreak() const { return m_selectBreak; }

    /// Select break := an interrupter is set and answers 1; returns it.
    bool checkSelectBreak() const;

    void setInterrupter(const ITavoProcInterrupter *interrupter) { m_pInterrupter = interrupter; }

    const ITavoProcInterrupter *getInterrupter() const { return m_pInterrupter; }

    void setSelectSet(TavoSelectSet *selectSet) { m_pSelectSet = selectSet; }

    TavoSelectSet *getSelectSet() const { return m_pSelectSet; }

    const PvDoEntitySelectInfo &getEntitySelectInfo() const { return m_entSelectInfo; }

    void setEntitySelectInfoValue(std::int16_t value) { m_entSelectInfo.value = value; }

    /// Fills the link from a type letter (C, F, G, P, W) and a mode letter (I, C, O), in either
    /// case, and n points; only P takes fewer than 2 points. False, link unchanged, for letters
    /// or counts it does not accept.
    static bool initSelector(char type, char mode, unsigned int count, KtGePoint3d *points,
                             PvGsViewImpl *view, PvDoSelectorLink &link);
    /// Fills the link from a type, a mode and n points; true.
    static bool initSelectorEx(PvDoSelectionMethod::SelectionType type,
                               PvDoSelectionMethod::SelectionMode mode, unsigned int count,
                               const KtGePoint3d *points, PvGsViewImpl *view,
                               PvDoSelectorLink &link);
    /// Fills the link from the application's parameter and remembers the selection set; true.
    bool set(const TavoEntSelectParameter &parameter, TavoSelectSet &selectSet, PvGsViewImpl *view);
    /// Refreshes the entity select info from the vertices, converted to world coordinates by
    /// the view's application viewport (taken as they are when there is none).
    void updateEntSelectInfo(PvGsViewImpl *view);

private:
    /// The extents from count points: a circle's centre plus and minus its radius, otherwise
    /// the minimum and maximum of the points; (0, 0)-(0, 0) without points.
    void fillExtents(unsigned int count, const KtGePoint3d *points);
    void releaseVertices();

    PvDoSelectionMethod::SelectionType m_type = PvDoSelectionMethod::kWindow;
    PvDoSelectionMethod::SelectionMode m_mode = PvDoSelectionMethod::kCrossing;
    KtGeExtents3d m_extents;
    unsigned int m_vertexCount = 0;
    KtGePoint3d *m_pVertices = nullptr;
    bool m_selectTrans = false;
    KtGeMatrix3d m_selectMatrix;
    int m_viewSelectMode = 0;
    bool m_includeInvisible = false;
    mutable bool m_selectBreak = false;
    TavoSelectSet *m_pSelectSet = nullptr;
    const ITavoProcInterrupter *m_pInterrupter = nullptr;
    PvDoEntitySelectInfo m_entSelectInfo;
    KtGePoint3d m_selectPoint;
    KtGeVector3d m_viewDir;
    bool m_selectTableCell = false;
    bool m_pickTableCell = false;
    bool m_tableCellMode = false;
};

/// Decides a selection from an object's extents where it can, before its records are tested.
class PVGRAPHICS_EXPORT PvDoSelectionExtentHelper
{
public:
    /// True: selected on the extents alone. False with needDetail false: not selected. False
    /// with needDetail true: the records must be hit-tested (also for empty rectangles).
    static bool isInsideExtentsMode(const KtGeExtents3d &extents, const PvDoSelectorLink &link,
                                    bool &needDetail);
    /// True when the extents lie wholly outside the area; false for empty rectangles.
    static bool isOutsideExtents(const KtGeExtents3d &extents, const PvDoSelectorLink &link);
};

/// The state of one selection walk, filled by the view before it starts and read and written
/// by the display objects.
struct PvDoSelectContext
{
    PvGsViewImpl *view = nullptr; ///< trait records look layers up in it
    KtDbObjectId currentEntity;   ///< the child being tested; containers restore it
    bool collectPaths = false;    ///< selected children add their ids to the paths
    int viewSelectMode = 0;       ///< 1: containers test for interruption while they walk
    bool useMatrix = false;       ///< compare extents under the selection matrix
    PvDoDisplayObject *rootDisplayObject = nullptr;
    PvDoManager *manager = nullptr;
    bool includeInvisible = false;    ///< segments of layers that are off stay selectable
    PvDoDrawInfo *drawInfo = nullptr; ///< the view's draw info, handed to getExtents
};

/// One reported hit: the ids from the outermost selected container down to the selected
/// entity or sub-entity, and the graphics marker of the segment hit (0 when none).
struct PvDoFullSubentPathGsMarker
{
    PvVector<KtDbObjectId> path;
    long long gsMarker = 0;
};
