#pragma once

// Not public: the data, the geometry and the work of the multiline.

#include "KtArray.h"
#include "KtDbEntityImp.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvVector.h"

#include <cstdint>

class KtDbEntity;
class KtDbMlineStyleImp;
class KtGeMatrix3d;
class KtGiSubEntityTraits;
class KtGiWorldDraw;
class KtGiWorldGeometry;
class KtRxObject;

/// The stand-in for the first parameter of an empty element-parameter list.
struct PVDATABASE_EXPORT KtMLSafeParamsArray
{
    static const double kDefault;

    /// Entry 0 of params, kDefault for an empty list.
    static double first(const PvVector<double> &params)
    {
        return params.isEmpty() ? kDefault : params[0];
    }
};

/// One element at one vertex. Element parameters: entry 0 the signed distance from the vertex
/// along the miter to the element's line (scale applied); then start and end distances along
/// the axis of the visible pieces. The area fill parameters are only kept and filed.
struct KtMLSegment
{
    PvVector<double> areaFillParams;
    PvVector<double> elementParams;
};

/// One vertex of the path: position, the direction of the segment leaving it, the direction of
/// its miter line (towards the larger element offsets) and one record per element.
struct MLVertex
{
    KtGePoint3d position;
    KtGeVector3d axis{0.0, 0.0, 0.0};
    KtGeVector3d miter{0.0, 0.0, 0.0};
    PvVector<KtMLSegment> segments;
};

/// Entities made by an explosion that a caller frees with CDbMlineiUtil::freeEntArr.
struct MLineExplodeSet
{
    KtArray<KtRxObject *> *entities = nullptr;
};

class PVDATABASE_EXPORT KtDbMlineImp : public KtDbEntityImp
{
public:
    /// The zero offset's "not computed" value.
    static const double kZeroOffsetUnset;

    enum Flags : std::uint16_t {
        kHasVertices = 0x1,
        kClosed = 0x2,
        kSuppressStartCaps = 0x4,
        kSuppressEndCaps = 0x8
    };

    explicit KtDbMlineImp(KtDbObject *facade);
    ~KtDbMlineImp() override;

    // Plain data.
    Tavo::ErrorStatus setStyle(KtDbObjectId id);

    KtDbObjectId style() const { return m_style; }

    Tavo::ErrorStatus setJustification(char justification);

    char justification() const { return static_cast<char>(m_justification); }

    Tavo::ErrorStatus setScale(double scale);

    double scale() const { return m_scale; }

    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);

    KtGeVector3d normal() const { return m_normal; }

    KtGePoint3d basePoint() const { return m_basePoint; }

    bool closedMline() const { return (m_flags & kClosed) != 0; }

    Tavo::ErrorStatus setSupressStartCaps(bool on);

    bool supressStartCaps() const { return (m_flags & kSuppressStartCaps) != 0; }

    Tavo::ErrorStatus setSupressEndCaps(bool on);

    bool supressEndCaps() const { return (m_flags & kSuppressEndCaps) != 0; }

    std::uint16_t flags() const { return m_flags; }

    unsigned numElements() const { return m_numElements; }

    int numVertices() const { return m_vertices.length(); }

    KtGePoint3d vertexAt(int index) const;
    KtGeVector3d axisAt(int index) const;
    KtGeVector3d miterAt(int index) const;
    /// One item, a pointer to vertex index's own record vector; nothing for a bad index.
    Tavo::ErrorStatus getParametersAt(int index, KtArray<PvVector<KtMLSegment> *> &params) const;
    /// Appends records sharing the lists of every item to vertex index's records.
    Tavo::ErrorStatus setParametersAt(int index, const KtArray<KtMLSegment *> &params);
    /// The records of vertex index, sharing their lists; empty for a bad index.
    void getParametersAt(int index, PvVector<KtMLSegment> &params) const;
    void getPlane(KtGePlane &plane) const;

    const PvVector<MLVertex> &ktMLVertexArray() const { return m_vertices; }

    void ktMLVertexArray(PvVector<MLVertex> &out) const { out = m_vertices; }

    void setKtMLVertexArray(const PvVector<MLVertex> &vertices);
    /// The style's element count taken over; the open status of the style.
    Tavo::ErrorStatus setStyleProperties();
    void setStyleProperties(const KtDbMlineStyleImp *style);

    void invalidateZeroOffset() { m_zeroOffset = kZeroOffsetUnset; }

    // Geometry.
    /// The offset of the justification line in style units, cached.
    double zeroOffset();
    bool calculateElementProperties(unsigned index, const KtDbMlineStyleImp *style);
    bool calculateProperties(const KtDbMlineStyleImp *style);
    void calculateSegments(const KtDbMlineStyleImp *style);
    Tavo::ErrorStatus recalculateElement(unsigned index);
    Tavo::ErrorStatus Recalculate();
    /// Binds the database's "Standard" style, else its first one, when the style id is null.
    void SetMLStyle2StandardOrSomething();

    // Editing and queries.
    Tavo::ErrorStatus appendSeg(const KtGePoint3d &point);
    Tavo::ErrorStatus removeLastSeg(KtGePoint3d &lastPoint);
    Tavo::ErrorStatus moveVertexAt(int index, const KtGePoint3d &point);
    Tavo::ErrorStatus setClosedMline(bool closed);
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t marker,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    /// The points where the exploded pieces meet other.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &point, KtGePoint3d &closest,
                                        bool extend) const;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &point, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend) const;
    int element(const KtGePoint3d &point) const;
    bool checkEdgeMarker(std::intptr_t marker) const;
    Tavo::ErrorStatus getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t marker,
                                               int &numPaths, KtDbFullSubentPath *&paths) const;
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &markers) const;
    /// Draws nothing; true.
    bool ExplodeDrawGuts(KtGiWorldDraw *worldDraw, MLineExplodeSet *set, bool flag) const;

    // Drawing, audit and LIST.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    void list() const override;

    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// An R12 file gets the multiline as an anonymous block of its explosion.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

private:
    /// The style's implementation, open for read; null when it does not open. closeStyle
    /// closes what this opened.
    KtDbMlineStyleImp *openStyle(KtDbObject *&opened, Tavo::ErrorStatus *status = nullptr) const;
    /// openStyle, after a multiline without a style has been given the standard one (or another)
    /// and, once that opens, its properties.
    const KtDbMlineStyleImp *openBoundStyle(KtDbObject *&opened,
                                            Tavo::ErrorStatus *status = nullptr);
    /// Flags for a write: bit 0 from the vertex count.
    std::uint16_t flagsForWrite() const;

    double m_scale = 1.0;
    KtGePoint3d m_basePoint;
    KtGeVector3d m_normal{0.0, 0.0, 1.0};
    std::uint16_t m_flags = 0;
    std::uint8_t m_justification = 1;
    std::uint8_t m_numElements = 0;
    PvVector<MLVertex> m_vertices;
    KtDbObjectId m_style;
    double m_zeroOffset;
};

/// The miter between a segment of direction prevAxis and the next of direction axis: the unit
/// bisector on the side of positive offsets.
PVDATABASE_EXPORT void CalcMiter(const KtGeVector3d &prevAxis, const KtGeVector3d &axis,
                                 const KtGeVector3d &normal, KtGeVector3d &miter);

/// a > b + c.
inline bool KtGreater(double a, double b, double c)
{
    return a > b + c;
}

/// The length; the vector is made unit when the length exceeds 1e-300, else 0 and unchanged.
PVDATABASE_EXPORT double normalizeGetLength(KtGeVector3d &vector);
/// Whether a multiline with e records at its end vertices and n vertices may name marker.
PVDATABASE_EXPORT bool ktdbMlineCheckEdgeMarker(std::intptr_t marker, int n, int e);

class PVDATABASE_EXPORT CDbMlineiUtil
{
public:
    /// Where the start of first[0] and the end of first's last curve, extended, meet the lines
    /// of second; mode 3 extends second's outer curves too.
    static void mlineExtend(const KtArray<KtDbEntity *> &first, const KtArray<KtDbEntity *> &second,
                            KtArray<KtGePoint3d> &points, int intersectMode, bool skip);
    static void freeEntArr(MLineExplodeSet &set);
};
