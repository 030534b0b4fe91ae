#pragma once

// The display caches of modeler entities: wires computed from a body's edges, from the
// isolines of its faces and, per viewport, from its silhouette, kept until a change of body,
// view or display resolution makes them stale. The isoline and silhouette caches are filed with
// the entity in DWG.

#include "KtArray.h"
#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"
#include "TavoSpaModeler.h"

#include <cstdint>
#include <memory>

class KtDbDatabase;
class KtDbDwgFiler;
class KtGeMatrix3d;
class KtGiViewportDraw;
class KtGiWorldDraw;

/// One drawable wire with its points, colour and selection marker, and optionally the modeler
/// edge it came from (kept for re-tessellation).
class PVDATABASE_EXPORT wrWire
{
public:
    enum Kind : std::uint8_t {
        kNothing = 0,  ///< draws nothing
        kPolyline = 1, ///< a polyline from a straight edge
        kCircle = 2,   ///< a full circle through the three stored points
        kArc = 3,      ///< an arc from the first to the third point through the second
        kCurve = 4     ///< a polyline tessellated from a curved edge
    };

    /// The most points a tessellation gives; a filed wire holds at most 65535.
    static constexpr int kMaxEdgePoints = 2000;
    static constexpr int kMaxFiledPoints = 65535;

    wrWire();
    /// The wire of a modeler edge at the deviation. With keepEdge a curved edge is kept by the
    /// wire, and any other edge is released.
    wrWire(TavoSpaEdge *edge, double deviation, const KtCmEntityColor &color, int marker,
           bool keepEdge);
    /// Deep: the kept edge is copied by the modeler.
    wrWire(const wrWire &other);
    wrWire &operator=(const wrWire &other);
    ~wrWire();

    /// Releases transform and kept edge; edge index -1, no points, marker 0, kind 0, colour
    /// index 0.
    void initData();

    /// Reads one wire record; a positive marker is negated, a colour index above 256 is 256.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    /// Writes one wire record. A kept edge is appended to the table and written by its index,
    /// with no points.
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, TavoSpaEntityList &table) const;

    /// Moves the points; a wire that keeps an edge also gathers the matrix into its transform.
    void transformBy(const KtGeMatrix3d &matrix);
    /// Re-tessellates a kind-4 wire: from its own edge when it keeps one, else from the given
    /// edge (when not null).
    void regenAcisEdgeData(TavoSpaEdge *edge, double deviation);
    /// Tessellates the edge into this wire (kind 4) at the deviation, moved by the matrix when
    /// one is given.
    void regenEdgePnt(TavoSpaEdge *edge, double deviation, const KtGeMatrix3d *matrix);
    /// The edge's parameter range; false when the modeler cannot tell.
    bool getEdgeParam(const TavoSpaEdge *edge, double &start, double &end) const;
    /// The points of the edge over start..end at the deviation: the modeler's count when it is
    /// 2..1999, else an even sampling at 2 or 2000 points. False leaves no points.
    bool calcEdgePoints(const TavoSpaEdge *edge, double deviation, double start, double end);
    /// Takes the table's entity at the filed edge index as the kept edge (none outside it).
    /// The wire owns it from then on: its place in the table becomes null, and the caller
    /// frees what is left in the table.
    void setEdgeEntDataFromMap(TavoSpaEntityList &table);

    void setColor(const KtCmEntityColor &color) { m_color = color; }

    /// Kind 1 through the points.
    void polyline(int count, const KtGePoint3d *points);
    /// Kind 2 through the three points.
    void circle(const KtGePoint3d &first, const KtGePoint3d &second, const KtGePoint3d &third);
    /// Kind 3 from the first to the third point through the second.
    void circularArc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end);

    std::uint8_t kind() const { return m_kind; }

    void setKind(std::uint8_t kind) { m_kind = kind; }

    int marker() const { return m_marker; }

    void setMarker(int marker) { m_marker = marker; }

    const KtCmEntityColor &color() const { return m_color; }

    int edgeIndex() const { return m_edgeIndex; }

    const KtArray<KtGePoint3d> &points() const { return m_points; }

    KtArray<KtGePoint3d> &points() { return m_points; }

    /// The kept modeler edge, or null.
    TavoSpaEdge *edge() const { return m_edge; }

    /// The transforms applied since the kept edge was tessellated, or null.
    const KtGeMatrix3d *transform() const { return m_transform.get(); }

private:
    void releaseEdge();

    std::uint8_t m_kind = kNothing;
    std::int32_t m_marker = -1;
    KtCmEntityColor m_color;
    std::int32_t m_edgeIndex = -1;
    KtArray<KtGePoint3d> m_points;
    TavoSpaEdge *m_edge = nullptr;
    std::unique_ptr<KtGeMatrix3d> m_transform;
};

/// The owned wires of one list, in order.
using PvModelerWireList = PvVector<wrWire *>;

// Steps shared by the wires cache and the silhouette.

/// Whether count records of at least perRecord values each can follow in the filer's record.
bool pvModelerWireCountFits(const KtDbDwgFiler *filer, int count, long long perRecord);
/// Deletes every wire of the list and empties it.
void pvModelerDeleteWires(PvModelerWireList &wires);
/// Replaces to by deep copies of the wires of from.
void pvModelerCopyWires(PvModelerWireList &to, const PvModelerWireList &from);
/// Reads a signed 32-bit count and that many wire records (the list emptied first); on failure
/// the list is empty.
Tavo::ErrorStatus pvModelerReadWires(KtDbDwgFiler *filer, PvModelerWireList &wires);
Tavo::ErrorStatus pvModelerWriteWires(KtDbDwgFiler *filer, const PvModelerWireList &wires,
                                      TavoSpaEntityList &table);
/// Appends one wire per edge; false (and the list emptied) at a regeneration abort.
bool pvModelerGenerateWires(PvModelerWireList &wires, const TavoSpaEntityList &edges,
                            const KtCmEntityColor &color, double deviation, int firstMarker,
                            int markerStep, KtGiWorldDraw *worldDraw,
                            KtGiViewportDraw *viewportDraw, bool keepEdge);
/// Deletes the wires; deviation -1; present as given.
void pvModelerResetWires(PvModelerWireList &wires, double &deviation, bool &present,
                         bool nowPresent);
/// When present: each wire moved, the deviation multiplied by the scale.
void pvModelerTransformWires(PvModelerWireList &wires, double &deviation, bool present,
                             const KtGeMatrix3d &matrix);
/// When present: each wire takes the table entity of its filed edge index.
void pvModelerWiresFromMap(PvModelerWireList &wires, bool present, TavoSpaEntityList &table);
/// Every wire takes the colour.
void pvModelerColorWires(PvModelerWireList &wires, const KtCmEntityColor &color);
/// Builds one wire per edge (after a reset unless append) and makes the wires present at
/// newDeviation; a regeneration abort resets them (not present) and answers false.
bool pvModelerBuildWires(PvModelerWireList &wires, double &deviation, bool &present,
                         const TavoSpaEntityList &edges, const KtCmEntityColor &color,
                         double newDeviation, int firstMarker, int markerStep,
                         KtGiWorldDraw *worldDraw, KtGiViewportDraw *viewportDraw, bool keepEdge,
                         bool append);

/// An ordered list of wires generated at one deviation.
class PVDATABASE_EXPORT wrWiresCache
{
public:
    wrWiresCache();
    wrWiresCache(const wrWiresCache &other);
    /// Deep copy of every wire.
    wrWiresCache &operator=(const wrWiresCache &other);
    ~wrWiresCache();

    /// Reads the record: clears first, then present and, when present, the counted wires. A
    /// count that cannot fit in the data left or a failed wire leaves the cache not present.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    /// Writes the present flag and, when present, the counted wires (a present cache without
    /// wires writes count 0).
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, TavoSpaEntityList &table) const;

    /// Deletes the wires; deviation -1; the present flag as given.
    void _initializeData(bool present = false);
    /// When present: every wire moved, the deviation multiplied by the matrix's scale.
    void _transformBy(const KtGeMatrix3d &matrix);
    /// When present: wire i re-tessellated with edge i (null beyond the list).
    void _regenAcisEdgeData(const TavoSpaEntityList &edges, double deviation);
    /// When present: each wire takes the table entity of its filed edge index.
    void _setEdgeEntDataFromMap(TavoSpaEntityList &table);
    /// Builds one wire per edge with markers from firstMarker by markerStep. A regeneration
    /// abort of the given draw clears the whole list (not present) and answers false.
    bool _genEdgeAcisData(const TavoSpaEntityList &edges, const KtCmEntityColor &color,
                          double deviation, int firstMarker, int markerStep,
                          KtGiWorldDraw *worldDraw, KtGiViewportDraw *viewportDraw, bool keepEdge,
                          bool append);
    /// Every wire takes the colour.
    void setColor(const KtCmEntityColor &color);
    /// Appends an owned wire.
    void appendWire(wrWire *wire);

    const PvModelerWireList &wires() const { return m_wires; }

    int length() const { return m_wires.length(); }

    double deviation() const { return m_deviation; }

    void setDeviation(double deviation) { m_deviation = deviation; }

    bool isPresent() const { return m_present; }

    void setPresent(bool present) { m_present = present; }

private:
    PvModelerWireList m_wires;
    double m_deviation = -1.0;
    bool m_present = false;
};

/// The silhouette wires of a body for one viewport, with the view they were computed for.
class PVDATABASE_EXPORT wrSilhouette
{
public:
    wrSilhouette();
    wrSilhouette(const wrSilhouette &other);
    /// Deep copy of the wires and every other field.
    wrSilhouette &operator=(const wrSilhouette &other);
    ~wrSilhouette();

    /// Reads one record; the viewport number is 32-bit before version value 28, 64-bit from it.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, TavoSpaEntityList &table) const;

    /// Whether the stored view has the direction, up vector and projection given.
    bool isSameState(const KtGeVector3d &direction, const KtGeVector3d &upVector,
                     bool perspective) const;
    /// Deletes the wires; deviation -1; the valid flag as given.
    void _initializeData(bool valid = false);
    /// Brings the silhouette up to the viewport's view: re-tessellates on a deviation change,
    /// rebuilds on a view change. False when the regeneration was aborted.
    bool genAcisEdgeData(TavoSpaBody *body, KtGiViewportDraw *viewportDraw,
                         const KtCmEntityColor &color, const KtGePoint3d &center);
    /// Computes the silhouette wires of every face for the stored view.
    void genAcisEdgeDataFromSilh(TavoSpaBody *body, KtGiViewportDraw *viewportDraw,
                                 const KtCmEntityColor &color, double deviation);
    /// Re-tessellates every wire from its own kept edge.
    void _regenAcisEdgeData(double deviation);
    /// A perspective silhouette, or one whose matrix the modeler refuses, is cleared and
    /// invalid; otherwise moved.
    void transformBy(const KtGeMatrix3d &matrix);
    /// When valid: wires moved, deviation multiplied by the scale.
    void _transformBy(const KtGeMatrix3d &matrix);
    /// When valid: each wire takes the table entity of its filed edge index.
    void setEdgeEntDataFromMap(TavoSpaEntityList &table);
    bool _genEdgeAcisData(const TavoSpaEntityList &edges, const KtCmEntityColor &color,
                          double deviation, int firstMarker, int markerStep,
                          KtGiWorldDraw *worldDraw, KtGiViewportDraw *viewportDraw, bool keepEdge,
                          bool append);
    void setColor(const KtCmEntityColor &color);

    std::uint32_t viewportNumber() const { return m_viewportNumber; }

    void setViewportNumber(std::uint32_t number) { m_viewportNumber = number; }

    const KtDbObjectId &viewportId() const { return m_viewportId; }

    void setViewportId(const KtDbObjectId &id) { m_viewportId = id; }

    const KtGePoint3d &cameraLocation() const { return m_location; }

    const KtGePoint3d &cameraTarget() const { return m_target; }

    const KtGeVector3d &cameraUpVector() const { return m_upVector; }

    bool isPerspective() const { return m_perspective; }

    /// Stores the view the wires belong to.
    void setView(const KtGePoint3d &location, const KtGePoint3d &target,
                 const KtGeVector3d &upVector, bool perspective);

    const PvModelerWireList &wires() const { return m_wires; }

    /// Appends an owned wire.
    void appendWire(wrWire *wire);

    bool isValid() const { return m_valid; }

    bool isColorChanged() const { return m_colorChanged; }

    bool isValidForDwg() const { return m_validForDwg; }

    void setValidForDwg(bool valid) { m_validForDwg = valid; }

    double deviation() const { return m_deviation; }

private:
    std::uint32_t m_viewportNumber = 0;
    KtDbObjectId m_viewportId;
    KtGePoint3d m_location;
    KtGePoint3d m_target;
    KtGeVector3d m_upVector;
    bool m_perspective = false;
    PvModelerWireList m_wires;
    bool m_valid = false;
    bool m_colorChanged = false;
    bool m_validForDwg = true;
    double m_deviation = -1.0;
};

/// The silhouettes of one entity, one per viewport.
class PVDATABASE_EXPORT wrSilhouetteCache
{
public:
    /// The number a silhouette takes when its viewport is no longer known.
    static constexpr std::uint32_t kNoViewport = 0xFFFFFFFFu;

    wrSilhouetteCache();
    wrSilhouetteCache(const wrSilhouetteCache &other);
    wrSilhouetteCache &operator=(const wrSilhouetteCache &other);
    virtual ~wrSilhouetteCache();

    /// Reads the signed 32-bit count and that many silhouette records. A negative count or one
    /// that cannot fit in the data left, or a failed record, leaves the cache empty.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    /// Writes the count and every silhouette.
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, TavoSpaEntityList &table) const;

    /// The silhouette of the viewport id (none for the null id), or of the viewport number.
    wrSilhouette *find(const KtDbObjectId &viewportId) const;
    wrSilhouette *find(std::uint32_t viewportNumber) const;
    /// While ids are pending: gives each silhouette the id of the viewport of its number in
    /// the current space.
    void setupViewPortsObjectId(KtDbDatabase *db);
    /// Every viewport number becomes kNoViewport.
    void clearViewportIDs();
    /// Removes the silhouettes numbered kNoViewport.
    void clearUnusedCacheItems();
    /// Renumbers the silhouettes by the viewports of the current space and drops the rest.
    void prepareCacheForSave(KtDbDatabase *db);

    void setChanged() { m_unchanged = false; }

    /// Both flags set, the list emptied.
    void invalidateCache();
    void transformBy(const KtGeMatrix3d &matrix);
    void setColor(const KtCmEntityColor &color);
    int numOfValidForDwgSilhouettes() const;
    /// Every silhouette takes the table entities of its wires' filed edge indexes.
    void setEdgeEntDataFromMap(TavoSpaEntityList &table);

    /// Appends an owned silhouette; removes (deletes) the one at index.
    void append(wrSilhouette *silhouette);
    void removeAt(int index);
    /// Moves the silhouette at index to the end of the list.
    void moveToEnd(int index);

    const PvVector<wrSilhouette *> &silhouettes() const { return m_silhouettes; }

    int length() const { return m_silhouettes.length(); }

    bool isUnchanged() const { return m_unchanged; }

    bool viewportIdsPending() const { return m_viewportIdsPending; }

private:
    void deleteAll();
    /// The viewports of the current space in numbering order; false without its block.
    static bool currentSpaceViewports(KtDbDatabase *db, KtArray<KtDbObjectId> &viewports);

    PvVector<wrSilhouette *> m_silhouettes;
    bool m_unchanged = true;
    bool m_viewportIdsPending = true;
};
