// The tracking engine of a drawing view: acquired snap points, tracking points, the two result
// slots of a calculation and the marks that show them.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGeEllipArc3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"
#include "TavoAutoOSnapDrawables.h"
#include "TavoErrorStatus.h"
#include "TavoOSnapManager.h"
#include "TavoOSnapMarkDrawable.h"
#include "TavoOsnapTrackInterrupter.h"

#include <memory>

class ITavoProcInterrupter;
class ITavoViewport;
class KtGeCurve3d;
class KtGeMatrix3d;
class KtGsView;
class QTimer;
class TavoAutoSnapManager;

/// An id path from the outermost block reference to an entity.
using PvTrackIdPath = PvVector<KtDbObjectId>;

/// One acquired object-snap point with the extension data of its entity. In a result slot the
/// osnap type holds the result kind (1 polar ray, 2 extension, 4 line through the display base)
/// and the extension type the path shape (0 straight, 1 circle or arc, 2 ellipse).
class PVAPPBASE_EXPORT PvTrackOsnapInfo
{
public:
    PvTrackOsnapInfo() = default;
    PvTrackOsnapInfo(const PvTrackOsnapInfo &other) = default;
    /// Copies every field except the two GS markers and the may-delete flag.
    PvTrackOsnapInfo &operator=(const PvTrackOsnapInfo &other);

    const KtGePoint3d &getOsnapPoint() const { return m_osnapPoint; }

    void setOsnapPoint(const KtGePoint3d &point) { m_osnapPoint = point; }

    const KtGePoint3d &getOsnapPointUCS() const { return m_osnapPointUcs; }

    void setOsnapPointUCS(const KtGePoint3d &point) { m_osnapPointUcs = point; }

    int getOsnapType() const { return m_osnapType; }

    void setOsnapType(int type) { m_osnapType = type; }

    int getEntExtType() const { return m_extType; }

    void setEntExtType(int type) { m_extType = type; }

    const KtGePoint3d &getCenPoint() const { return m_center; }

    void setCenPoint(const KtGePoint3d &point) { m_center = point; }

    const KtGePoint3d &getStartPoint() const { return m_start; }

    void setStartPoint(const KtGePoint3d &point) { m_start = point; }

    const KtGePoint3d &getEndPoint() const { return m_end; }

    void setEndPoint(const KtGePoint3d &point) { m_end = point; }

    double getStartAngle() const { return m_startAngle; }

    void setStartAngle(double angle) { m_startAngle = angle; }

    double getEndAngle() const { return m_endAngle; }

    void setEndAngle(double angle) { m_endAngle = angle; }

    double getRadius() const { return m_radius; }

    void setRadius(double radius) { m_radius = radius; }

    double getMinorRadius() const { return m_minorRadius; }

    void setMinorRadius(double radius) { m_minorRadius = radius; }

    const KtGeVector3d &getMajorAxis() const { return m_majorAxis; }

    void setMajorAxis(const KtGeVector3d &axis) { m_majorAxis = axis; }

    const KtGeVector3d &getMinorAxis() const { return m_minorAxis; }

    void setMinorAxis(const KtGeVector3d &axis) { m_minorAxis = axis; }

    const KtDbObjectId &getFirstEntId() const { return m_firstId; }

    void setFirstEntId(const KtDbObjectId &id) { m_firstId = id; }

    const KtDbObjectId &getSecondEntId() const { return m_secondId; }

    void setSecondEntId(const KtDbObjectId &id) { m_secondId = id; }

    const PvTrackIdPath &getFirstIdPath() const { return m_firstPath; }

    void setFirstIdPath(const PvTrackIdPath &path) { m_firstPath = path; }

    const PvTrackIdPath &getSecondIdPath() const { return m_secondPath; }

    void setSecondIdPath(const PvTrackIdPath &path) { m_secondPath = path; }

    int getFirstGsMarker() const { return m_firstMarker; }

    void setFirstGsMarker(int marker) { m_firstMarker = marker; }

    int getSecondGsMarker() const { return m_secondMarker; }

    void setSecondGsMarker(int marker) { m_secondMarker = marker; }

    /// Whether the entity's extension data were found.
    bool getEntInfoFlag() const { return m_extFilled; }

    void setEntInfoFlag(bool filled) { m_extFilled = filled; }

    /// Whether the info was promoted (or refused).
    bool getBeUsed() const { return m_used; }

    void setBeUsed(bool used) { m_used = used; }

    /// Parallel acquisitions: a later pass may delete it.
    bool getCanBeDel() const { return m_mayDelete; }

    void setCanBeDel(bool mayDelete) { m_mayDelete = mayDelete; }

    /// The snap point in the view's projection space, for the aperture-box tests.
    const KtGePoint3d &getOsnapPointRPP() const { return m_osnapPointRpp; }

    void setOsnapPointRPP(const KtGePoint3d &point) { m_osnapPointRpp = point; }

    /// The entity's ellipse in display coordinates, set by the extension process.
    KtGeEllipArc3d &getDcsEllipseArc3d() { return m_dcsEllipse; }

    const KtGeEllipArc3d &getDcsEllipseArc3d() const { return m_dcsEllipse; }

private:
    KtGePoint3d m_osnapPoint;
    KtGePoint3d m_osnapPointUcs;
    int m_osnapType = 0;
    int m_extType = 0;
    KtGePoint3d m_center;
    KtGePoint3d m_start;
    KtGePoint3d m_end;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    double m_radius = 0.0;
    double m_minorRadius = 0.0;
    KtGeVector3d m_majorAxis;
    KtGeVector3d m_minorAxis;
    KtDbObjectId m_firstId;
    KtDbObjectId m_secondId;
    PvTrackIdPath m_firstPath;
    PvTrackIdPath m_secondPath;
    int m_firstMarker = -1;
    int m_secondMarker = -1;
    bool m_extFilled = false;
    bool m_used = false;
    bool m_mayDelete = false;
    KtGePoint3d m_osnapPointRpp;
    KtGeEllipArc3d m_dcsEllipse;
};

/// The acquired infos of a view, owned. Searches run from the last info to the first.
class PVAPPBASE_EXPORT PvTrackOsnapInfoList : public KtArray<PvTrackOsnapInfo *>
{
public:
    PvTrackOsnapInfoList() : KtArray<PvTrackOsnapInfo *>(0, 8) {}

    PvTrackOsnapInfoList(const PvTrackOsnapInfoList &other);
    /// Replaces the contents with deep copies of other's.
    PvTrackOsnapInfoList &operator=(const PvTrackOsnapInfoList &other);
    ~PvTrackOsnapInfoList();

    /// Removes and deletes every info, the last first.
    void ClearAll();
    /// Removes and deletes the info at index; nothing for an index out of range.
    void DeleteAt(int index);
    /// Whether an info has the output's entity as first entity id, its point (global
    /// tolerance) as osnap point and its mode as osnap type.
    bool Find(const TavoOSnapContext::Output *output) const;
    /// The index of an info that matches info in the same three fields; -1 (also for null).
    int Find(const PvTrackOsnapInfo *info) const;
    /// The index of the last info of osnap type type (and, with an output, of its entity);
    /// -1 when none.
    int ExistSpecifyType(const TavoOSnapContext::Output *output, int type) const;
};

/// One tracking point. Track type bits: 2 extension, 4 alignment, 8 parallel paths. Kind: 0
/// object-snap tracking point, 1 extension acquisition, 2 parallel acquisition, 3 temporary
/// track point.
class PVAPPBASE_EXPORT PvAutoSnapTrackData
{
public:
    PvAutoSnapTrackData() = default;
    PvAutoSnapTrackData(const PvAutoSnapTrackData &other);
    /// Copies the track point, track type, current mode, track angle and infos; the UCS point,
    /// kind and focus stay.
    PvAutoSnapTrackData &operator=(const PvAutoSnapTrackData &other);

    const KtGePoint3d &getTrackPoint() const { return m_point; }

    void setTrackPoint(const KtGePoint3d &point) { m_point = point; }

    const KtGePoint3d &getTrackPointUCS() const { return m_pointUcs; }

    void setTrackPointUCS(const KtGePoint3d &point) { m_pointUcs = point; }

    int getTrackType() const { return m_trackType; }

    void setTrackType(int type) { m_trackType = type; }

    int getCurMode() const { return m_curMode; }

    void setCurMode(int mode) { m_curMode = mode; }

    int kind() const { return m_kind; }

    void setKind(int kind) { m_kind = kind; }

    bool focus() const { return m_focus; }

    void setFocus(bool focus) { m_focus = focus; }

    double getTrackAngle() const { return m_angle; }

    void setTrackAngle(double angle) { m_angle = angle; }

    PvTrackOsnapInfoList &osnapInfoList() { return m_infos; }

    const PvTrackOsnapInfoList &osnapInfoList() const { return m_infos; }

private:
    KtGePoint3d m_point;
    KtGePoint3d m_pointUcs;
    int m_trackType = 0;
    int m_curMode = 0;
    int m_kind = 0;
    bool m_focus = false;
    double m_angle = 0.0;
    PvTrackOsnapInfoList m_infos;
};

/// The tracking points of a view, owned, at most kMaxData of them.
class PVAPPBASE_EXPORT PvAutoSnapTrackList : public KtArray<PvAutoSnapTrackData *>
{
public:
    static constexpr int kMaxData = 7;

    PvAutoSnapTrackList() : KtArray<PvAutoSnapTrackData *>(0, 8) {}

    PvAutoSnapTrackList(const PvAutoSnapTrackList &other);
    PvAutoSnapTrackList &operator=(const PvAutoSnapTrackList &other);
    ~PvAutoSnapTrackList();

    /// Removes and deletes every datum, the last first.
    void ClearAllData();
    /// Removes and deletes the datum at index; nothing for an index out of range.
    void DeleteAt(int index);
    /// Takes datum (owned when true). False for null, for a datum on the point of an existing
    /// one (that one is switched off), for a parallel datum of an entity that has one (switched
    /// off) and for an extension datum of a segment already extended; the caller then deletes
    /// datum. The oldest datum goes when the list is full.
    bool AddData(PvAutoSnapTrackData *datum);

private:
    friend class TavoAutoSnapManager;
    /// The engine holding the list; the active graphics' engine is asked when there is none.
    TavoAutoSnapManager *m_owner = nullptr;
};

/// One tracking result. Flags name the process that made it: 1 polar, 2 alignment, 4
/// extension, 8 parallel.
struct PVAPPBASE_EXPORT ResultAutoSnap
{
    /// The point the path belongs to (WCS): the rubber-band base point or the tracking point.
    KtGePoint3d basePoint;
    /// Where the extension/parallel mark is shown (UCS).
    KtGePoint3d markPoint;
    /// The origin of the path on screen (display coordinates, z 0).
    KtGePoint3d displayBase;
    /// The point of the path nearest the cursor (display coordinates, z 0).
    KtGePoint3d trackedPoint;
    double pathAngle = 0.0;
    /// Distance from the cursor to the path (display units).
    double distance = 0.0;
    PvTrackOsnapInfo info;
    unsigned flags = 0;
};

/// Everything the engine keeps between calculations. A slot counts for the current
/// calculation only while its present word is non-zero.
struct PVAPPBASE_EXPORT TavoAutoSnapContext
{
    PvTrackOsnapInfoList acquiredInfos;
    PvAutoSnapTrackList trackList;
    /// The plus drawn at every tracking point.
    TavoAutoOSnapMarkCrossDrawable trackPointMark;
    /// The x at the tracked point: size 5, width 1 on one path, 6 and 2 where two paths meet.
    TavoAutoOSnapMarkXDrawable trackedPointMark;
    /// The object snap's parallel mark at the reference point of a parallel path (UCS).
    TavoOSnapExParMark exParMark;
    bool exParMarkShown = false;
    TavoAutoOSnapTraceLinesDrawable trace1;
    TavoAutoOSnapTraceLinesDrawable trace2;
    int slot1Present = 0;
    int slot2Present = 0;
    ResultAutoSnap slot1;
    ResultAutoSnap slot2;
};

/// What an object-snap pass hands to tracking when it ends.
struct PVAPPBASE_EXPORT TavoOsnapTrackHandOff
{
    /// The pass's best candidate with its UCS point filled; null when the pass has none.
    const TavoOSnapContext::Output *best = nullptr;
    /// The best's container path, outermost first; empty for an entity of the space itself.
    PvTrackIdPath path;
    /// Whether the best is of a strong mode.
    bool bestStrong = false;
    /// Whether the best's class is exactly a line, ray, construction line, 3D polyline or
    /// leader.
    bool bestLinear = false;
    unsigned modeWord = 0;
    bool hasLastPoint = false;
    /// The aperture square around the cursor in the view's projection space.
    KtGePoint3d boxMin;
    KtGePoint3d boxMax;
};

/// Polar and object-snap tracking of one drawing view. Views are the graphics' KtGsView.
class PVAPPBASE_EXPORT ITavoAutoSnapManager
{
public:
    virtual ~ITavoAutoSnapManager();
    /// Promotes every acquired info not yet used to a tracking point; false.
    virtual bool doAutoSnapTrack() = 0;
    /// Computes the tracked point nearest to cursor (screen pixels, z 0) into out (UCS plane)
    /// with the flags of its process (1 polar); whether one was found. out and flags stay
    /// otherwise.
    virtual bool doCalculateTrackPath(KtGsView *view, const KtGePoint3d &cursor,
                                      bool rubberBandShown, int modeWord, bool unused, bool skip,
                                      KtGePoint3d &out, int &flags) = 0;
    /// Draws the marks and traces into view; nothing for null.
    virtual void drawOsnapTrackMarks(KtGsView *view) = 0;
    /// The index of the last parallel tracking point of the entity of path; -1 when none.
    virtual int findParallTrackPtFromPath(const PvTrackIdPath &path) = 0;
    /// Whether an extension acquisition tracks the entity of path.
    virtual bool findExtTrackPtNoModeFromPath(const PvTrackIdPath &path) = 0;
    /// Hides the shown tracking result (nothing while AUTOSNAP has none of 0x1F).
    virtual void resetAutoSnapContex() = 0;
    /// Forgets the acquired points, tracking points, process flags and results.
    virtual void clearAllContexData() = 0;
    /// Arms the track pause timer, which promotes the acquired infos once the cursor rests.
    virtual void installTrackPauseTimer() = 0;
    /// Whether point's x and y lie in the box, bounds included.
    virtual bool checkInApBox(const KtGePoint3d &point, const KtGePoint3d &boxMin,
                              const KtGePoint3d &boxMax) = 0;
    /// Deletes the acquired infos (parallel ones aside) whose projection point left the box.
    virtual void refreshTkOpInfo(const KtGePoint3d &boxMin, const KtGePoint3d &boxMax) = 0;
    /// Whether the last calculation changed what is shown.
    virtual bool isTrackResultChanged() = 0;
    /// Adds a temporary tracking point; whether it was taken.
    virtual bool addTemporaryTrackPoint(const KtGePoint3d &world, const KtGePoint3d &ucs) = 0;
    /// Process flags: 1 extension, 2 parallel acquisitions wait.
    virtual void addProcFlag(int bits) = 0;
    virtual int queryProcFlag(int mask) = 0;
    virtual void removeProcFlag(int bits) = 0;
    virtual void clearAllProcFlag() = 0;
    /// The previous interrupter.
    virtual ITavoProcInterrupter *setInterrupter(ITavoProcInterrupter *interrupter) = 0;
    virtual void setInterrupted(bool interrupted) = 0;
    /// False once the interrupter reported pending input.
    virtual bool continueTrackProc() const = 0;
    virtual bool wasInterruptted() const = 0;
};

/// Where a candidate path went (the storing rule of the extension, parallel and alignment
/// processes).
enum class TavoTrackStore {
    NotStored, ///< a straight candidate on its own display base
    Slot1,
    Slot2,
    Dropped
};

/// The tracking engine each graphics holds.
class PVAPPBASE_EXPORT TavoAutoSnapManager : public ITavoAutoSnapManager
{
public:
    TavoAutoSnapManager();
    ~TavoAutoSnapManager() override;
    TavoAutoSnapManager(const TavoAutoSnapManager &) = delete;
    TavoAutoSnapManager &operator=(const TavoAutoSnapManager &) = delete;

    bool doAutoSnapTrack() override;
    bool doCalculateTrackPath(KtGsView *view, const KtGePoint3d &cursor, bool rubberBandShown,
                              int modeWord, bool unused, bool skip, KtGePoint3d &out,
                              int &flags) override;
    void drawOsnapTrackMarks(KtGsView *view) override;
    int findParallTrackPtFromPath(const PvTrackIdPath &path) override;
    bool findExtTrackPtNoModeFromPath(const PvTrackIdPath &path) override;
    void resetAutoSnapContex() override;
    void clearAllContexData() override;
    void installTrackPauseTimer() override;
    bool checkInApBox(const KtGePoint3d &point, const KtGePoint3d &boxMin,
                      const KtGePoint3d &boxMax) override;
    void refreshTkOpInfo(const KtGePoint3d &boxMin, const KtGePoint3d &boxMax) override;
    bool isTrackResultChanged() override;
    bool addTemporaryTrackPoint(const KtGePoint3d &world, const KtGePoint3d &ucs) override;
    void addProcFlag(int bits) override;
    int queryProcFlag(int mask) override;
    void removeProcFlag(int bits) override;
    void clearAllProcFlag() override;
    ITavoProcInterrupter *setInterrupter(ITavoProcInterrupter *interrupter) override;
    void setInterrupted(bool interrupted) override;
    bool continueTrackProc() const override;
    bool wasInterruptted() const override;

    TavoAutoSnapContext &context() { return m_context; }

    const TavoAutoSnapContext &context() const { return m_context; }

    /// The acquisition step that closes every object-snap pass: records the snap the cursor
    /// rests on, forgets those it left, and arms the pause timer while some wait.
    void acquireOsnapTrackPoint(const ITavoViewport *viewport, const TavoOsnapTrackHandOff &pass);

    /// The track pause timer's callback: id 3 promotes the acquired infos of the active
    /// graphics' engine; other ids do nothing.
    static void AutoSnapTrackTimer(unsigned long long id, void *data);
    /// The pause after which the armed timer fires (milliseconds).
    static constexpr int kTrackPauseMs = 500;
    /// Whether the track pause timer is armed (not yet fired).
    bool isTrackPauseTimerArmed() const;

    /// Promotes info to a tracking point, or marks it used.
    void _updateTrackDataList(PvTrackOsnapInfo *info);
    /// Drops the temporary points the cursor came back to.
    void _updateTempTrackData(KtGsView *view, const KtGePoint3d &cursor);
    void _calcAllTrackPath(KtGsView *view, const KtGePoint3d &cursor, bool rubberBandShown,
                           int modeWord, bool unused, bool skip);
    /// Combines the two slots into the x mark and traces; whether the display changed.
    bool processIntersectWith();
    /// APERTURE and the width of one pixel of view in display units.
    void GetPixelWidth(KtGsView *view, int &aperture, double &pixelWidth) const;
    /// The path capture width: trunc(APERTURE / 2) pixels in display units.
    double captureWidth(KtGsView *view) const;
    /// Offers a candidate path to the two result slots under the storing rule; a stored
    /// candidate is copied whole with presentWord. After Dropped the process asks
    /// continueTrackProc.
    TavoTrackStore storeTrackCandidate(const ResultAutoSnap &candidate, int presentWord);
    /// The unbounded curve of a result in display coordinates (new, owned by the caller); null
    /// for a shape that has none.
    static KtGeCurve3d *getGeFromTrackResult(const ResultAutoSnap &result);

    // The processes and the drawing of the paths.
    void processPolarTrack(KtGsView *view, const KtGePoint3d &cursor, int modeWord);
    bool processXtraAngle(KtGsView *view, const KtGePoint3d &cursor, int modeWord);
    void processExtend(KtGsView *view, const KtGePoint3d &cursor, int modeWord);
    void processParallel(KtGsView *view, const KtGePoint3d &cursor, int modeWord);
    void processAlignPath(KtGsView *view, const KtGePoint3d &cursor, int modeWord);
    /// Whether the entity of datum's first info already gives the result of either filled slot
    /// whose flags are flags; false for a datum without infos or without an id path.
    bool isHandleObjExtend(const PvAutoSnapTrackData *datum, unsigned flags) const;
    /// Shows trace along result (or hides it when show is false).
    void DrawTrackPath(bool show, TavoAutoOSnapTraceLinesDrawable &trace,
                       const ResultAutoSnap &result);
    static bool _getAngsFromArcPts(const KtGeEllipArc3d &ellipse, const KtGePoint3d &p1,
                                   const KtGePoint3d &p2, double &start, double &end);

private:
    /// The x mark at point with size and width (regenerated when they change), shown or not.
    void showTrackedMark(bool shown, const KtGePoint3d &point, int size, int width);
    /// The traces of the two slots and the extension/parallel mark of a parallel one.
    void showTracePaths(bool path1, bool path2);
    /// Hides the x mark, the extension/parallel mark and both traces.
    void hideTrackDrawables();

    mutable bool m_interrupted = false;
    ITavoProcInterrupter *m_interrupter = nullptr;
    TavoOsnapTrackInterrupter m_ownInterrupter;
    TavoAutoSnapContext m_context;
    unsigned m_procFlags = 0;
    bool m_resultChanged = false;
    std::unique_ptr<QTimer> m_pauseTimer;
};

/// The tracking engine of the active graphics; null without one.
PVAPPBASE_EXPORT TavoAutoSnapManager *tavoGetAutoOSnapManager();

/// Whether two id paths name the same entity: one id against info's first entity id, longer
/// paths by shared storage or equal ids in order.
PVAPPBASE_EXPORT bool tavoTrackPathMatches(const PvTrackIdPath &path, const PvTrackOsnapInfo &info);

/// Fills info's extension data from the entity (through matrix when it came from a block);
/// nothing while manager's calculation is interrupted. The open status of the entity.
PVAPPBASE_EXPORT Tavo::ErrorStatus _fillExtDataFromEnt(PvTrackOsnapInfo *info,
                                                       const KtDbObjectId &entity, bool fromBlock,
                                                       const KtGeMatrix3d &matrix,
                                                       TavoAutoSnapManager *manager);
