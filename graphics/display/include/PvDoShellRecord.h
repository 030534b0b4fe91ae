#pragma once

// Shells cached as a shared vertex list with one triangle record per tessellated triangle, and
// as one whole-shell record for the shaded render modes.

#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDoDisplayRecord.h"
#include "PvGrPoint2d.h"
#include "PvVector.h"

#include <utility>
#include <vector>

/// One triangle of a shell: three vertex indices in the order the face gives them.
struct TRI_FACE
{
    int index[3];
};

/// The whole shell in world coordinates, handed to the renderer in one shellFaceOut call in
/// render modes 3 to 7 (and any mode above 8 or below 0). Owns its points and normals; the
/// three face arrays always have the same length. Never selected.
class PVGRAPHICS_EXPORT PvDoShellRecord : public PvDoPrimitiveRecord
{
public:
    PvDoShellRecord() = default;
    /// A deep copy of the flags, points, normals and faces, with no next record.
    PvDoShellRecord(const PvDoShellRecord &other);
    PvDoShellRecord &operator=(const PvDoShellRecord &) = delete;
    ~PvDoShellRecord() override;

    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    /// Points as points, normals as vectors (no translation).
    void transform(const PvGrMatrix3d &matrix) override;
    /// Every vertex through the matrix; true.
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    /// Never: marker 0, false.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;

    /// Replaces the points (and the normals, copied when given, none otherwise) by count of
    /// them; a count of 0 or null points leaves the record unchanged.
    void setVertexList(unsigned int count, const KtGePoint3d *points, const KtGeVector3d *normals);
    /// Appends the face indices[0..2] with its colour and layer; null indices add nothing. The
    /// face normal is not kept.
    void addTriangeFace(const int *indices, const KtCmEntityColor &color, KtDbObjectId layer,
                        const KtGeVector3d &normal);

    unsigned int vertexCount() const { return m_count; }

    const KtGePoint3d *points() const { return m_points; }

    const KtGeVector3d *normals() const { return m_normals; }

    int faceCount() const { return m_faces.length(); }

    const TRI_FACE &face(int i) const { return m_faces[i]; }

    const KtCmEntityColor &faceColor(int i) const { return m_faceColors[i]; }

    KtDbObjectId faceLayer(int i) const { return m_faceLayers[i]; }

private:
    unsigned int m_count = 0;
    KtGePoint3d *m_points = nullptr;
    KtGeVector3d *m_normals = nullptr;
    PvVector<TRI_FACE> m_faces;
    PvVector<KtCmEntityColor> m_faceColors;
    PvVector<KtDbObjectId> m_faceLayers;
};

/// The vertices of a shell as 32-bit integers in drawing space (render modes 0 and 1), with
/// optional per-vertex colours. Draws nothing and is never selected; its triangle records
/// draw from it and must not outlive it. Owns both arrays.
class PVGRAPHICS_EXPORT PvDoShellVertexList2dLongRecord : public PvDoPrimitiveRecord
{
public:
    using Point = PvGrPoint2d<int>;

    PvDoShellVertexList2dLongRecord() = default;
    ~PvDoShellVertexList2dLongRecord() override;

    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;

    /// Replaces the points by count rounded x, y pairs (z dropped); a count of 0 or null
    /// points leaves the record unchanged. The colours stay.
    void setVertexList(unsigned int count, const KtGePoint3d *points);
    /// Replaces the colours by a copy of vertex-count of them; null colours or no vertices
    /// leave the record unchanged.
    void setVertexColors(const KtCmEntityColor *colors);

    unsigned int vertexCount() const { return m_count; }

    const Point *points() const { return m_points; }

    /// The colours, or null when the shell had none.
    const KtCmEntityColor *vertexColors() const { return m_colors; }

    /// The number of colours, which differs from the vertex count only between a new vertex
    /// list and the next setVertexColors.
    unsigned int colorCount() const { return m_colorCount; }

private:
    unsigned int m_count = 0;
    KtCmEntityColor *m_colors = nullptr;
    Point *m_points = nullptr;
    unsigned int m_colorCount = 0;
};

/// The vertices of a shell as doubles in drawing space (render modes 0 and 1).
class PVGRAPHICS_EXPORT PvDoShellVertexList2dDoubleRecord : public PvDoPrimitiveRecord
{
public:
    using Point = PvGrPoint2d<double>;

    PvDoShellVertexList2dDoubleRecord() = default;
    ~PvDoShellVertexList2dDoubleRecord() override;

    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;

    /// As the 2dLong form, with x and y kept unrounded.
    void setVertexList(unsigned int count, const KtGePoint3d *points);
    void setVertexColors(const KtCmEntityColor *colors);

    unsigned int vertexCount() const { return m_count; }

    const Point *points() const { return m_points; }

    const KtCmEntityColor *vertexColors() const { return m_colors; }

    unsigned int colorCount() const { return m_colorCount; }

private:
    unsigned int m_count = 0;
    KtCmEntityColor *m_colors = nullptr;
    Point *m_points = nullptr;
    unsigned int m_colorCount = 0;
};

/// The vertices of a shell in world coordinates (render modes above 1).
class PVGRAPHICS_EXPORT PvDoShellVertexList3dRecord : public PvDoPrimitiveRecord
{
public:
    using Point = KtGePoint3d;

    PvDoShellVertexList3dRecord() = default;
    ~PvDoShellVertexList3dRecord() override;

    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;

    /// Copies count points; a count of 0 or null points leaves the record unchanged.
    void setVertexList(unsigned int count, const KtGePoint3d *points);
    void setVertexColors(const KtCmEntityColor *colors);

    unsigned int vertexCount() const { return m_count; }

    const Point *points() const { return m_points; }

    const KtCmEntityColor *vertexColors() const { return m_colors; }

    unsigned int colorCount() const { return m_colorCount; }

private:
    unsigned int m_count = 0;
    KtCmEntityColor *m_colors = nullptr;
    Point *m_points = nullptr;
    unsigned int m_colorCount = 0;
};

/// One triangle over a 2dLong vertex list it does not own. An index at or above the vertex
/// count, or a negative one, selects the last vertex. Without a vertex list, or over an empty
/// one, the triangle draws nothing, adds no extents and is never selected.
class PVGRAPHICS_EXPORT PvDoShellTriangle2dLongRecord : public PvDoPrimitiveRecord
{
public:
    using VertexList = PvDoShellVertexList2dLongRecord;

    PvDoShellTriangle2dLongRecord() = default;
    PvDoShellTriangle2dLongRecord(int first, int second, int third, VertexList *vertexList);
    ~PvDoShellTriangle2dLongRecord() override;

    /// A polygon of the three vertices, or one coloured face when the list has colours.
    bool draw(PvDoDrawInfo &drawInfo) override;
    /// The same indices over the same vertex list.
    PvDoDisplayRecord *copy() override;
    /// Nothing: the points move with their vertex list.
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    /// The polygon test of the closed triangle.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;

    void setIndices(int first, int second, int third);

    void setVertexListRecord(VertexList *vertexList) { m_pVertexList = vertexList; }

    VertexList *vertexListRecord() const { return m_pVertexList; }

    const int *indices() const { return m_index; }

private:
    int m_index[3] = {0, 0, 0};
    VertexList *m_pVertexList = nullptr;
};

/// One triangle over a 2dDouble vertex list; as the 2dLong form.
class PVGRAPHICS_EXPORT PvDoShellTriangle2dDoubleRecord : public PvDoPrimitiveRecord
{
public:
    using VertexList = PvDoShellVertexList2dDoubleRecord;

    PvDoShellTriangle2dDoubleRecord() = default;
    PvDoShellTriangle2dDoubleRecord(int first, int second, int third, VertexList *vertexList);
    ~PvDoShellTriangle2dDoubleRecord() override;

    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;

    void setIndices(int first, int second, int third);

    void setVertexListRecord(VertexList *vertexList) { m_pVertexList = vertexList; }

    VertexList *vertexListRecord() const { return m_pVertexList; }

    const int *indices() const { return m_index; }

private:
    int m_index[3] = {0, 0, 0};
    VertexList *m_pVertexList = nullptr;
};

/// One triangle over a 3d vertex list. In render mode 3 it draws its outline only with flag 2;
/// in modes 0 and 2 it draws a polygon, or a polyline when seen edge on; in other modes
/// nothing. It is selectable only while the view's render mode lies in 3 to 7.
class PVGRAPHICS_EXPORT PvDoShellTriangle3dRecord : public PvDoPrimitiveRecord
{
public:
    using VertexList = PvDoShellVertexList3dRecord;

    PvDoShellTriangle3dRecord() = default;
    PvDoShellTriangle3dRecord(int first, int second, int third, VertexList *vertexList);
    ~PvDoShellTriangle3dRecord() override;

    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    /// selectable true, or with a view only for render modes 3 to 7; false.
    bool checkCurrentSegmentSelect(const PvDoSelectContext &context, bool &selectable) override;

    void setIndices(int first, int second, int third);

    void setVertexListRecord(VertexList *vertexList) { m_pVertexList = vertexList; }

    VertexList *vertexListRecord() const { return m_pVertexList; }

    const int *indices() const { return m_index; }

private:
    int m_index[3] = {0, 0, 0};
    VertexList *m_pVertexList = nullptr;
};

/// Each source record with its copy, in list order, as gathered while a record list is copied
/// one record at a time.
using PvDoRecordCopies = std::vector<std::pair<const PvDoDisplayRecord *, PvDoDisplayRecord *>>;

/// Points every copied triangle record at the copy of the vertex list its source uses, when
/// that list was copied as well, so that the copies no longer depend on the source records. A
/// triangle whose vertex list was not copied keeps pointing at the source's list.
PVGRAPHICS_EXPORT void pvDoRelinkShellTriangles(const PvDoRecordCopies &copies);
