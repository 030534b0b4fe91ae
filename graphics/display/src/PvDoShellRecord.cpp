// The shell records: vertex lists, their triangles and the whole shell of the shaded modes.

#include "PvDoShellRecord.h"

#include "PvDoPointRecordOps.h"
#include "PvGiLayerTraitsData.h"
#include "PvGsDeviceImpl.h"

#include <unordered_map>
#include <vector>

namespace {

namespace ShellOps = PvDoPointRecordOps;

// The cast gives null for a renderer whose device is of another class; the draw methods then send
// colour 0 instead of resolving one.
PvGsDeviceImpl *shellDevice(ITavoGrRenderer &renderer)
{
    return dynamic_cast<PvGsDeviceImpl *>(renderer.getDevice());
}

// A missing view counts as mode 0. The whole shell then draws nothing, and a 3D triangle goes out
// as a polyline because its facing value is 0 as well.
int shellRenderMode(const PvDoDrawInfo &drawInfo)
{
    return drawInfo.view ? drawInfo.view->mode() : 0;
}

// The vertex an index names: itself when below the count (read as unsigned, so a negative
// index is above it), otherwise the last. The count must not be 0.
unsigned int shellVertexIndex(int index, unsigned int count)
{
    // Index 2 of 4 stays 2; index 4 and index -1, which turns into a huge unsigned value, both
    // give 3. With a count of 0 the subtraction would wrap round, which is why callers test for an
    // empty list first.
    return static_cast<unsigned int>(index) < count ? static_cast<unsigned int>(index) : count - 1;
}

// A shell's points are freed with its other arrays by delete[]: they are stored here, not by
// the point records' heap.
template <class Form>
typename Form::Point *shellStore(const KtGePoint3d *source, unsigned int count)
{
    auto *out = new typename Form::Point[count];
    for (unsigned int i = 0; i < count; ++i)
        out[i] = Form::store(source[i]);
    return out;
}

template <class T> T *shellDuplicate(const T *source, unsigned int count)
{
    // A null result stands for an absent array, so optional ones such as colours and normals copy
    // without a special case. A non-null result belongs to the caller and is freed with delete[].
    if (!source || count == 0)
        return nullptr;
    T *out = new T[count];
    for (unsigned int i = 0; i < count; ++i)
        out[i] = source[i];
    return out;
}

// The fields every vertex-list form shares, handled once for the three forms.
template <class Form> struct ShellVertexListFields
{
    // These are references into the record, so the methods edit it in place. The struct is filled
    // by position (count, colours, points, colour count), an order the braces in the vertex-list
    // macro must keep. Both counts are unsigned int, so swapping them would still compile.
    unsigned int &count;
    KtCmEntityColor *&colors;
    typename Form::Point *&points;
    unsigned int &colorCount;

    void release()
    {
        delete[] colors;
        delete[] points;
        colors = nullptr;
        points = nullptr;
    }

    // An empty source is ignored and the old points stay. Colours are not touched when the points
    // change, so colorCount may differ from count afterwards; fetch allows for that. source must
    // not be the list's own array, which is freed first.
    void setPoints(unsigned int n, const KtGePoint3d *source)
    {
        if (n == 0 || !source)
            return;
        delete[] points;
        points = shellStore<Form>(source, n);
        count = n;
    }

    // Reads as many colours as there are points, so the points must be set first: on an empty list
    // the call does nothing. source must hold count entries.
    void setColors(const KtCmEntityColor *source)
    {
        if (!source || count == 0)
            return;
        delete[] colors;
        colors = shellDuplicate(source, count);
        colorCount = count;
    }

    // Makes a deep copy, releasing the target's old arrays first so they do not leak. other must
    // be a different record, or its data would be gone before the copy. Each count becomes 0 when
    // its array is missing, so a non-zero count in the copy implies an array.
    void copyTo(ShellVertexListFields &other) const
    {
        other.release();
        other.points = shellDuplicate(points, count);
        other.count = other.points ? count : 0;
        other.colors = shellDuplicate(colors, colorCount);
        other.colorCount = other.colors ? colorCount : 0;
    }
};

// The three vertices of a triangle, with their colours when the list has them; false when
// there is no list or it is empty, so that nothing is drawn, measured or hit.
template <class List> struct ShellTriangleVertices
{
    typename List::Point points[3];
    const KtCmEntityColor *colors[3] = {nullptr, nullptr, nullptr};

    // Copies the three corners out, so callers can pass them on as a plain array of three. index
    // must hold three entries; those out of range fall back to the last vertex, so {0, 1, 9} in a
    // list of 4 gives vertices 0, 1 and 3.
    bool fetch(const List *list, const int *index)
    {
        if (!list || list->vertexCount() == 0 || !list->points())
            return false;
        const unsigned int count = list->vertexCount();
        for (int i = 0; i < 3; ++i)
            points[i] = list->points()[shellVertexIndex(index[i], count)];
        // setColors and copyTo give a non-null array a non-zero colorCount, which the clamp below
        // requires.
        if (const KtCmEntityColor *all = list->vertexColors()) {
            // A colour array left from an earlier vertex list may be shorter; its own last
            // entry stands in for the rest.
            for (int i = 0; i < 3; ++i)
                colors[i] = &all[shellVertexIndex(index[i], list->colorCount())];
        }
        return true;
    }

    bool hasColors() const { return colors[0] != nullptr; }
};

// Returns true when there is nothing to draw, otherwise the renderer's own answer. A list without
// colours goes out as a plain polygon; one with colours goes out as a shell of a single face,
// since that call accepts a colour for each corner.
template <class Form, class List>
bool drawShellTriangle2d(PvDoDrawInfo &drawInfo, const List *list, const int *index)
{
    ShellTriangleVertices<List> v;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer || !v.fetch(list, index))
        return true;
    if (!v.hasColors())
        return renderer->polygonOut(v.points, 3, false);
    unsigned int deviceColors[3] = {0, 0, 0};
    const unsigned int flags = renderer->getDrawMode();
    if (PvGsDeviceImpl *device = shellDevice(*renderer)) {
        for (int i = 0; i < 3; ++i)
            deviceColors[i] = device->getRGBColor(*v.colors[i], flags);
    }
    static const int kOneFace[3] = {0, 1, 2};
    return renderer->shellFaceOut(3, 1, v.points, kOneFace, deviceColors, nullptr);
}

template <class Form, class List>
bool measureShellTriangle(KtGeExtents3d &ext, const PvGrMatrix3d &matrix, const List *list,
                          const int *index)
{
    ShellTriangleVertices<List> v;
    if (!v.fetch(list, index))
        return false;
    ShellOps::grow<Form>(ext, v.points, 3, matrix);
    return true;
}

template <class Form, class List>
bool selectShellTriangle(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix, const List *list,
                         const int *index, long long &marker)
{
    marker = 0;
    ShellTriangleVertices<List> v;
    if (!v.fetch(list, index))
        return false;
    return Form::Selection::selectPolygonRecordHelper(link, matrix, 3, v.points);
}

// The copy still points at the source's vertex list, which triangles refer to but do not own.
// pvDoRelinkShellTriangles has to run once the records are copied, or the new triangles would go
// on depending on the original list.
template <class Triangle> Triangle *copyShellTriangle(const Triangle &source, unsigned int flag)
{
    const int *i = source.indices();
    auto *other = new Triangle(i[0], i[1], i[2], source.vertexListRecord());
    other->addFlag(int(flag));
    return other;
}

using ShellListCopies = std::unordered_map<const PvDoDisplayRecord *, PvDoDisplayRecord *>;

bool isShellVertexList(const PvDoDisplayRecord *r)
{
    return dynamic_cast<const PvDoShellVertexList2dLongRecord *>(r)
           || dynamic_cast<const PvDoShellVertexList2dDoubleRecord *>(r)
           || dynamic_cast<const PvDoShellVertexList3dRecord *>(r);
}

// The result says whether copied is a Triangle, not whether it was relinked, so the caller knows
// when to stop trying other types. A triangle whose list was not copied keeps its present one.
template <class Triangle>
bool relinkShellTriangle(PvDoDisplayRecord *copied, const ShellListCopies &lists)
{
    auto *triangle = dynamic_cast<Triangle *>(copied);
    if (!triangle)
        return false;
    auto it = lists.find(triangle->vertexListRecord());
    if (it != lists.end()) {
        if (auto *list = dynamic_cast<typename Triangle::VertexList *>(it->second))
            triangle->setVertexListRecord(list);
    }
    return true;
}

} // namespace

// ---- The whole shell -------------------------------------------------------------------------

PvDoShellRecord::PvDoShellRecord(const PvDoShellRecord &other)
    : PvDoPrimitiveRecord(),
      m_count(other.m_points ? other.m_count : 0),
      m_points(shellDuplicate(other.m_points, other.m_count)),
      m_normals(shellDuplicate(other.m_normals, other.m_count))
{
    // The base part is default-built, not copied, so the flags have to be carried over by hand.
    m_flag = other.m_flag;
    m_faces.append(other.m_faces);
    m_faceColors.append(other.m_faceColors);
    m_faceLayers.append(other.m_faceLayers);
}

PvDoShellRecord::~PvDoShellRecord()
{
    delete[] m_points;
    delete[] m_normals;
}

// Replaces points and normals together, because both are read with the one m_count. normals may be
// null, which leaves m_normals null; otherwise it must hold count entries. The faces stay, and
// draw clamps their indices to the new count.
void PvDoShellRecord::setVertexList(unsigned int count, const KtGePoint3d *points,
                                    const KtGeVector3d *normals)
{
    if (count == 0 || !points)
        return;
    delete[] m_points;
    delete[] m_normals;
    m_points = shellDuplicate(points, count);
    m_normals = shellDuplicate(normals, count);
    m_count = count;
}

// Appends to three arrays that share one index, so they must grow together. Indices are not
// checked against the vertices here, since draw clamps them, and the normal passed in is not
// stored.
void PvDoShellRecord::addTriangeFace(const int *indices, const KtCmEntityColor &color,
                                     KtDbObjectId layer, const KtGeVector3d &)
{
    if (!indices)
        return;
    m_faces.push_back(TRI_FACE{{indices[0], indices[1], indices[2]}});
    m_faceColors.push_back(color);
    m_faceLayers.push_back(layer);
}

// Collects the faces to show into one index list and one colour list and sends them in a single
// shellFaceOut call. It returns true on every path, also when nothing was drawn.
bool PvDoShellRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    const int mode = shellRenderMode(drawInfo);
    // The 3D triangle records draw themselves in modes 0 and 2, so the shell stays out of those;
    // in modes 1 and 8 neither of them sends anything.
    if (mode == 0 || mode == 1 || mode == 2 || mode == 8)
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    // Without vertices every face index would name a point that is not there.
    if (!renderer || m_count == 0 || !m_points)
        return true;

    const int faces = m_faces.length();
    std::vector<int> faceList;
    std::vector<unsigned int> colorList;
    faceList.reserve(size_t(faces) * 3);
    colorList.reserve(size_t(faces) * 3);

    unsigned int colorFlags = renderer->getDrawMode();
    if (drawInfo.grayed || !drawInfo.lit)
        colorFlags |= PvGsDeviceImpl::kSecondFade;
    PvGsViewImpl *view = drawInfo.view;
    PvGsDeviceImpl *device = shellDevice(*renderer);
    // Faces on a layer that is off are dropped just outside modes 3 to 9. Within that range they
    // are still sent.
    const bool layerTest = view && (mode < 3 || mode > 9);
    const PvGiLayerTraitsData *remembered = nullptr;

    for (int f = 0; f < faces; ++f) {
        const KtDbObjectId layer = m_faceLayers[f];
        if (layerTest) {
            const PvGiLayerTraitsData *traits = view->getLayerTraits(layer);
            if (traits && (traits->flags & PvGiLayerTraitsData::kOff))
                continue;
        }
        // The renderer reads the points at these indices: an index outside the vertex list
        // names the last vertex, as a triangle record's fetch does.
        for (int i = 0; i < 3; ++i)
            faceList.push_back(int(shellVertexIndex(m_faces[f].index[i], m_count)));

        unsigned int color = 0;
        // In mode 3 the faces take the background colour, cut to its low 24 bits: 0xFF102030
        // becomes 0x102030. Face and layer colours play no part.
        if (mode == 3) {
            color = device ? (device->getBackgroundColor() & 0xFFFFFFu) : 0u;
        } else {
            if (view) {
                if (const PvGiLayerTraitsData *traits = view->getLayerTraits(layer)) {
                    remembered = traits;
                    // colorFlags outlives the iteration, so the bit must be cleared as well as
                    // set; otherwise one locked layer would also fade the faces of unlocked layers
                    // after it.
                    if (traits->flags & PvGiLayerTraitsData::kLocked)
                        colorFlags |= PvGsDeviceImpl::kLockedFade;
                    else
                        colorFlags &= ~unsigned(PvGsDeviceImpl::kLockedFade);
                } else {
                    remembered = nullptr; // bit 0x40 stays as the previous face left it
                }
            }
            KtCmEntityColor faceColor = m_faceColors[f];
            // There are two ways to say by layer: the method itself, or an index colour whose low
            // 16 bits are 256. Such a face takes the layer's colour; without layer traits its own
            // colour is passed on as it is.
            const KtCmEntityColor::ColorMethod method = faceColor.colorMethod();
            const bool byLayer = method == KtCmEntityColor::kByLayer
                                 || (method == KtCmEntityColor::kByACI
                                     && static_cast<short>(faceColor.color() & 0xFFFFu) == 256);
            if (remembered && byLayer)
                faceColor = remembered->color;
            color = device ? device->getRGBColor(faceColor, colorFlags) : 0u;
        }
        // The colour is repeated for the three corners, so colorList stays in step with faceList:
        // two faces give six entries in both.
        colorList.insert(colorList.end(), 3, color);
    }

    // Normals go along in modes 5 and 7, and may be null even there. The face count comes from
    // faceList and not from m_faces, because faces may have been skipped: 9 indices make 3 faces.
    const KtGeVector3d *normals = (mode == 5 || mode == 7) ? m_normals : nullptr;
    (void)renderer->shellFaceOut(int(m_count), int(faceList.size() / 3), m_points, faceList.data(),
                                 colorList.data(), normals);
    return true;
}

PvDoDisplayRecord *PvDoShellRecord::copy()
{
    return new PvDoShellRecord(*this);
}

void PvDoShellRecord::transform(const PvGrMatrix3d &matrix)
{
    for (unsigned int i = 0; i < m_count && m_points; ++i)
        m_points[i].transformBy(matrix.m_matrix);
    for (unsigned int i = 0; i < m_count && m_normals; ++i)
        m_normals[i].transformBy(matrix.m_matrix);
}

bool PvDoShellRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    if (m_points)
        ShellOps::grow<PvDo3dForm>(ext, m_points, m_count, matrix);
    return true;
}

// The whole shell is never hit itself; picking is left to the triangle records, whose isSelected
// tests the actual corners.
bool PvDoShellRecord::isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &, long long &marker)
{
    marker = 0;
    return false;
}

// ---- Vertex lists ----------------------------------------------------------------------------

#define PV_DO_SHELL_VERTEX_LIST(Record, Form)                                                      \
    Record::~Record()                                                                              \
    {                                                                                              \
        delete[] m_colors;                                                                         \
        delete[] m_points;                                                                         \
    }                                                                                              \
                                                                                                   \
    PvDoDisplayRecord *Record::copy()                                                              \
    {                                                                                              \
        auto *other = new Record;                                                                  \
        other->m_flag = m_flag;                                                                    \
        ShellVertexListFields<Form> theirs{other->m_count, other->m_colors, other->m_points,       \
                                           other->m_colorCount};                                   \
        ShellVertexListFields<Form>{m_count, m_colors, m_points, m_colorCount}.copyTo(theirs);     \
        return other;                                                                              \
    }                                                                                              \
                                                                                                   \
    void Record::transform(const PvGrMatrix3d &matrix)                                             \
    {                                                                                              \
        if (m_points)                                                                              \
            ShellOps::transform<Form>(m_points, m_count, matrix);                                  \
    }                                                                                              \
                                                                                                   \
    bool Record::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)                        \
    {                                                                                              \
        if (m_points)                                                                              \
            ShellOps::grow<Form>(ext, m_points, m_count, matrix);                                  \
        return true;                                                                               \
    }                                                                                              \
                                                                                                   \
    bool Record::isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &, long long &marker)     \
    {                                                                                              \
        marker = 0;                                                                                \
        return false;                                                                              \
    }                                                                                              \
                                                                                                   \
    void Record::setVertexList(unsigned int count, const KtGePoint3d *points)                      \
    {                                                                                              \
        ShellVertexListFields<Form>{m_count, m_colors, m_points, m_colorCount}.setPoints(count,    \
                                                                                         points);  \
    }                                                                                              \
                                                                                                   \
    void Record::setVertexColors(const KtCmEntityColor *colors)                                    \
    {                                                                                              \
        ShellVertexListFields<Form>{m_count, m_colors, m_points, m_colorCount}.setColors(colors);  \
    }

// Each expansion ties a record to the form that matches its point type, because the points are
// stored, moved and measured through that form. transform moves the points here, once for all
// triangles sharing them; the triangles hold just indices, so their own transform does nothing. A
// copy is deep, colours included, and a list is never hit by a selection.
PV_DO_SHELL_VERTEX_LIST(PvDoShellVertexList2dLongRecord, PvDoLongForm)
PV_DO_SHELL_VERTEX_LIST(PvDoShellVertexList2dDoubleRecord, PvDoDoubleForm)
PV_DO_SHELL_VERTEX_LIST(PvDoShellVertexList3dRecord, PvDo3dForm)

#undef PV_DO_SHELL_VERTEX_LIST

// ---- Triangles -------------------------------------------------------------------------------

#define PV_DO_SHELL_TRIANGLE_COMMON(Record, Form)                                                  \
    Record::Record(int first, int second, int third, VertexList *vertexList)                       \
        : m_index{first, second, third}, m_pVertexList(vertexList)                                 \
    {}                                                                                             \
                                                                                                   \
    Record::~Record() = default;                                                                   \
                                                                                                   \
    PvDoDisplayRecord *Record::copy()                                                              \
    {                                                                                              \
        return copyShellTriangle(*this, m_flag);                                                   \
    }                                                                                              \
                                                                                                   \
    void Record::transform(const PvGrMatrix3d &) {}                                                \
                                                                                                   \
    bool Record::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)                        \
    {                                                                                              \
        measureShellTriangle<Form>(ext, matrix, m_pVertexList, m_index);                           \
        return true;                                                                               \
    }                                                                                              \
                                                                                                   \
    bool Record::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,              \
                            long long &marker)                                                     \
    {                                                                                              \
        return selectShellTriangle<Form>(link, matrix, m_pVertexList, m_index, marker);            \
    }                                                                                              \
                                                                                                   \
    void Record::setIndices(int first, int second, int third)                                      \
    {                                                                                              \
        m_index[0] = first;                                                                        \
        m_index[1] = second;                                                                       \
        m_index[2] = third;                                                                        \
    }

PV_DO_SHELL_TRIANGLE_COMMON(PvDoShellTriangle2dLongRecord, PvDoLongForm)
PV_DO_SHELL_TRIANGLE_COMMON(PvDoShellTriangle2dDoubleRecord, PvDoDoubleForm)
PV_DO_SHELL_TRIANGLE_COMMON(PvDoShellTriangle3dRecord, PvDo3dForm)

#undef PV_DO_SHELL_TRIANGLE_COMMON

bool PvDoShellTriangle2dLongRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    // Unlike the 3D triangle, the render mode is not looked at here, so the triangle goes out in
    // each of them.
    return drawShellTriangle2d<PvDoLongForm>(drawInfo, m_pVertexList, m_index);
}

bool PvDoShellTriangle2dDoubleRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    return drawShellTriangle2d<PvDoDoubleForm>(drawInfo, m_pVertexList, m_index);
}

// Draws an outline in mode 3 and the triangle itself in modes 0 and 2. In other modes it reports
// true without output, which leaves modes such as 5 and 7 to PvDoShellRecord.
bool PvDoShellTriangle3dRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return true;
    ShellTriangleVertices<VertexList> v;
    if (!v.fetch(m_pVertexList, m_index))
        return true;
    const int mode = shellRenderMode(drawInfo);
    if (mode == 3) {
        if (!(m_flag & kPvDoFlag2))
            return true;
        return renderer->polylineOut(v.points, 3, false);
    }
    if (mode != 0 && mode != 2)
        return true;
    // The normal is not scaled to unit length, so facing shrinks with the triangle's area. Corners
    // (0,0,0), (1,0,0), (0,1,0) give normal (0,0,1): with that view direction facing is 1 and a
    // polygon is drawn, with (1,0,0) it is 0 and a polyline is. Legs of 1e-6 give a normal of
    // length 1e-12, under the limit, so so small a triangle becomes a polyline even when seen face
    // on.
    const KtGeVector3d normal = (v.points[1] - v.points[0]).crossProduct(v.points[2] - v.points[0]);
    const double facing = drawInfo.view ? normal.dotProduct(drawInfo.view->viewDir()) : 0.0;
    if (facing > 1e-10 || facing < -1e-10)
        return renderer->polygonOut(v.points, 3, false);
    // Seen edge on: the two segments p0-p1 and p1-p2.
    return renderer->polylineOut(v.points, 3, false);
}

// selectable tells whether the triangle may be picked in the view's mode: modes 3 to 7 allow it,
// and so does a missing view. The return value is false in all cases, so callers have to read
// selectable.
bool PvDoShellTriangle3dRecord::checkCurrentSegmentSelect(const PvDoSelectContext &context,
                                                          bool &selectable)
{
    selectable = true;
    if (context.view) {
        const int mode = context.view->mode();
        selectable = mode >= 3 && mode <= 7;
    }
    return false;
}

// Redirects copied triangles from the original vertex lists to the copied ones; copies pairs an
// original record with its copy. Two passes are needed because a triangle may come up before its
// list, whose copy would then not be known yet.
void pvDoRelinkShellTriangles(const PvDoRecordCopies &copies)
{
    ShellListCopies lists;
    for (const auto &pair : copies) {
        // The key is the original list, because that is the address the copied triangles still
        // hold. Records whose copy is null are passed over.
        if (pair.second && isShellVertexList(pair.first))
            lists.emplace(pair.first, pair.second);
    }
    if (lists.empty())
        return;
    for (const auto &pair : copies) {
        PvDoDisplayRecord *copied = pair.second;
        if (!copied)
            continue;
        // The first matching type ends the chain, and records that are no shell triangle fall
        // through all three attempts unchanged.
        if (relinkShellTriangle<PvDoShellTriangle2dLongRecord>(copied, lists))
            continue;
        if (relinkShellTriangle<PvDoShellTriangle2dDoubleRecord>(copied, lists))
            continue;
        relinkShellTriangle<PvDoShellTriangle3dRecord>(copied, lists);
    }
}
