// The fast world draw: drawables drawn straight through an output world draw, reduced to what a
// drag needs to show.

#include "PvGiFastWorldDraw.h"

#include "ITavoProcInterrupter.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtDbMText.h"
#include "KtDbRasterImage.h"
#include "KtDbViewport.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector2d.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtShxFont.h"
#include "PvGiClipStack.h"
#include "PvGiHatchRegenEngine.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiShellHelper.h"
#include "PvGsEnvironment.h"
#include "PvGsViewImpl.h"
#include "PvTagFillOutInfo.h"
#include "TavoMemory.h"

#include <cwchar>
#include <optional>
#include <vector>

namespace {

/// Multiline texts with at least this many characters are drawn as their box.
constexpr std::size_t kLongMTextLength = 841;

/// The attribute bits of a drawable the fast draw reads.
constexpr unsigned int kFastFlagCompound = 0x04;
constexpr unsigned int kFastFlagInvisible = 0x10;

// A class derived from cls does not match, so draw() sends such a drawable down the ordinary
// worldDraw path instead of a shortcut.
bool isFastExactly(const KtGiDrawable *drawable, const KtRxClass *cls)
{
    return cls && drawable->isA() == cls;
}

/// Whether ordinary entities are drawn during a drag: DRAGMODE is not 0. A variable that cannot
/// be read counts as on.
bool dragModeOn()
{
    double value = 1.0;
    if (!PvGsReadSystemVariable(L"DRAGMODE", value))
        return true;
    return value != 0.0;
}

/// Whether the multiline text has kLongMTextLength characters or more; the copy of the contents
/// is freed again.
bool isLongMText(const KtDbMText &text)
{
    wchar_t *contents = text.contents();
    if (!contents)
        return false;
    const bool isLong = std::wcslen(contents) >= kLongMTextLength;
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return isLong;
}

/// Restores the by-block traits (and the entity traits) a compound drawable replaced.
struct FastCompoundTraitsScope
{
    PvGiSubEntityTraitsImpl &byBlock;
    PvGiSubEntityTraitsImpl &entity;
    // An empty optional means there is nothing to put back; draw() fills both only for a compound
    // drawable.
    std::optional<PvGiSubEntityTraitsImpl> savedByBlock;
    std::optional<PvGiSubEntityTraitsImpl> savedEntity;

    ~FastCompoundTraitsScope()
    {
        if (savedByBlock)
            byBlock = *savedByBlock;
        if (savedEntity)
            entity = *savedEntity;
    }
};

} // namespace

// The output and the interrupter are only let go here, not deleted, so their lifetime is the
// business of whoever supplied them.
PvGiFastWorldDraw::~PvGiFastWorldDraw()
{
    m_pOutput = nullptr;
    m_pInterrupter = nullptr;
}

// Only a return value of exactly 1 aborts; without an interrupter the draw runs to its end.
bool PvGiFastWorldDraw::regenAbort() const
{
    return m_pInterrupter && m_pInterrupter->procControllerCall() == 1;
}

// The allowed deviation is four times that of the base class, so curves come out coarser and
// cheaper: 0.5 becomes 2.0.
double PvGiFastWorldDraw::deviation(KtGiDeviationType type, const KtGePoint3d &point) const
{
    return 4.0 * PvGiWorldDrawImpl::deviation(type, point);
}

// The helper generates the hatch with this draw as its target. The result of hatchGenerate() is
// dropped, so true means that the hatch was attempted, not that lines came out.
bool PvGiFastWorldDraw::drawHatch(KtDbHatch *hatch, TavoGiWorldDraw *) const
{
    auto *self = const_cast<PvGiFastWorldDraw *>(this);
    if (!hatch || !self->isCurrentSegmentNeedToDraw())
        return false;
    PvGiHatchHelper helper(hatch, self);
    (void)helper.hatchGenerate();
    return true;
}

// The traits are taken from the drawable first, because the flags and the layer tested below come
// from them. Hatches, images, long texts and viewports have their own shortcuts; what remains
// draws itself through worldDraw or viewportDraw.
bool PvGiFastWorldDraw::draw(KtGiDrawable *drawable) const
{
    if (!drawable)
        return false;
    auto *self = const_cast<PvGiFastWorldDraw *>(this);
    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    const unsigned int flags = self->takeDrawableTraits(drawable);

    // The scope has to stand before the early returns, so that leaving for an invisible drawable
    // or a hidden layer also restores the traits.
    FastCompoundTraitsScope scope{getByBlockTraits(), traits, std::nullopt, std::nullopt};
    if (flags & kFastFlagCompound) {
        // The by-block traits are saved before the next line overwrites them. During the nested
        // drawing, by-block then means the affected traits of this compound, and nested compounds
        // stack up the same way, each with its own scope on the call stack.
        scope.savedByBlock.emplace(getByBlockTraits());
        getByBlockTraits() = affectedTraits();
        // The nested drawables set their own traits on the same object.
        scope.savedEntity.emplace(traits);
    }

    if (flags & kFastFlagInvisible)
        return false;
    // The layer is tested only when there is a current view that knows it; without a view or layer
    // data the drawable is drawn.
    if (PvGsViewImpl *view = getCurrentGsView())
        if (const PvGiLayerTraitsData *layer = view->getLayerTraits(traits.layerId()))
            if (layer->flags & (PvGiLayerTraitsData::kFrozen | PvGiLayerTraitsData::kOff))
                return false;

    if (isFastExactly(drawable, KtDbHatch::desc())) {
        (void)drawHatch(static_cast<KtDbHatch *>(drawable), nullptr);
    } else if (isFastExactly(drawable, KtDbRasterImage::desc())) {
        (void)self->rasterImage(drawable);
    } else if (isFastExactly(drawable, KtDbMText::desc())
               && isLongMText(*static_cast<KtDbMText *>(drawable))) {
        KtArray<KtGePoint3d> corners;
        static_cast<KtDbMText *>(drawable)->getBoundingPoints(corners);
        // With fewer than four corners no box is drawn, yet the text still counts as handled. The
        // corners arrive row by row, which is why index 3 comes before 2 below; in plain order the
        // outline would cross itself.
        if (corners.length() >= 4) {
            // Top left, top right, bottom right, bottom left and back.
            const KtGePoint3d box[5] = {corners[0], corners[1], corners[3], corners[2], corners[0]};
            (void)polyline(5, box, nullptr, -1);
        }
    } else if (isFastExactly(drawable, KtDbViewport::desc())) {
        self->drawViewport(drawable);
    } else if (dragModeOn()) {
        // This test comes last, so DRAGMODE 0 suppresses ordinary entities and short multiline
        // texts, but not the kinds handled in the branches above.
        KtGiWorldDraw *worldDraw = giWorldDraw();
        // viewportDraw is the fallback when there is no world draw or when worldDraw returns
        // false, which by convention asks for drawing per viewport.
        if (!(worldDraw && drawable->worldDraw(worldDraw)))
            if (KtGiViewportDraw *viewportDraw = giViewportDraw())
                drawable->viewportDraw(viewportDraw);
    }
    traits.setTraitsChanged(true);
    return true;
}

bool PvGiFastWorldDraw::ownerDrawDc(int, int, int, int, int, const OwnerDraw *) const
{
    return false;
}

bool PvGiFastWorldDraw::affectTrait(PvGiSubEntityTraitsImpl &traits)
{
    PvGiSubEntityTraitsImpl &own = subEntityTraits();
    // Line type and weight are reset on the draw's own traits, whichever object was passed in. The
    // colour, in contrast, is changed in the parameter, and only if affectColor() reports a
    // change.
    own.setLineType(KtDbObjectId::kNull);
    own.setLineWeight(KtDb::kLnWt000);
    PvGsViewImpl *view = getCurrentGsView();
    const PvGiLayerTraitsData *layer = view ? view->getLayerTraits(traits.layerId()) : nullptr;
    KtCmEntityColor color = traits.trueColor();
    if (affectColor(color, layer))
        traits.setTrueColor(color);
    return PvGiWorldDrawImpl::affectTrait(traits);
}

// The colour is resolved on a copy, so the drawable's own colour stays as it was set. Of the
// resolved traits only the colour is handed to the output. The return value says that the traits
// had changed, even when there is no output.
bool PvGiFastWorldDraw::createTraitRecord()
{
    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    if (!traits.traitsChanged())
        return false;
    PvGiSubEntityTraitsImpl resolved = traits;
    (void)affectTrait(resolved);
    if (m_pOutput) {
        m_pOutput->subEntityTraits().setTrueColor(resolved.trueColor());
        (void)m_pOutput->createTraitRecord();
    }
    return true;
}

void PvGiFastWorldDraw::pushCurrentDisplayObject(PvDoDisplayObject *) {}

void PvGiFastWorldDraw::popCurrentDisplayObject() {}

// The trait record goes out before the geometry, so that the output already has the colour when
// the points arrive.
void PvGiFastWorldDraw::polylineOut(int count, const KtGePoint3d *points)
{
    if (!points || count < 2)
        return;
    (void)createTraitRecord();
    if (m_pOutput)
        m_pOutput->polylineOut(count, points);
}

void PvGiFastWorldDraw::polylineOutWithSubId(int count, const KtGePoint3d *points, std::int64_t)
{
    polylineOut(count, points);
}

// The output receives a closed loop: three distinct points go out as four, while four points whose
// last equals the first go out unchanged.
void PvGiFastWorldDraw::polygonOut(int count, const KtGePoint3d *points)
{
    if (!points || count < 3)
        return;
    (void)createTraitRecord();
    if (!m_pOutput)
        return;
    const KtGePoint3d *closed = points;
    int closedCount = count;
    // This vector is declared outside the block because closed may point into it until the output
    // call is done.
    std::vector<KtGePoint3d> withEnd;
    if (!points[count - 1].isEqualTo(points[0])) {
        withEnd.assign(points, points + count);
        withEnd.push_back(points[0]);
        closed = withEnd.data();
        closedCount = count + 1;
    }
    if (subEntityTraits().fillType() == kKtGiFillNever)
        m_pOutput->polylineOut(closedCount, closed);
    else
        m_pOutput->polygonOut(closedCount, closed);
}

// The call takes over its arguments: info is deleted unread, the point arrays are freed with
// delete[] and both vectors end up empty. The arrays must therefore come from new[], and the
// caller must not use them afterwards.
void PvGiFastWorldDraw::hatchOut(PvVector<KtGePoint3d *> &loops, PvVector<int> &counts,
                                 PvTagFillOutInfo *info)
{
    delete info;
    (void)createTraitRecord();
    for (int i = 0; i < loops.length(); ++i) {
        // A loop without a matching count gets 0, so it is not drawn but is still freed below.
        const int count = i < counts.length() ? counts[i] : 0;
        if (m_pOutput && loops[i] && count > 2)
            m_pOutput->polylineOut(count, loops[i]);
    }
    for (KtGePoint3d *points : loops)
        delete[] points;
    // The entries now point to freed memory, so the lengths go to zero before the caller sees the
    // vectors again.
    loops.setLogicalLength(0);
    counts.setLogicalLength(0);
}

// Contours take precedence over points, and points is read as exactly two points, the ends of a
// line. Contours are drawn as outlines, not filled.
void PvGiFastWorldDraw::fillPath(std::shared_ptr<const KtGiPolyPolygon3d> contours,
                                 const KtGePoint3d *points, bool)
{
    if (!contours && !points)
        return;
    KtGeMatrix3d model;
    getModelToWorldTransform(model);

    // The contours as the counts give them; a count below 1 or past the points ends them.
    std::vector<std::pair<const KtGePoint3d *, int>> loops;
    if (contours) {
        std::size_t used = 0;
        for (const int count : contours->counts) {
            // Because used never exceeds the number of points, the subtraction cannot wrap. With
            // 10 points and counts 4 and 7, the first loop is kept and 7 > 6 ends the list.
            if (count < 1 || static_cast<std::size_t>(count) > contours->points.size() - used)
                break;
            loops.emplace_back(contours->points.data() + used, count);
            used += static_cast<std::size_t>(count);
        }
    }

    if (PvGiClipStack *clip = clipStack()) {
        if (!contours) {
            (void)polyline(2, points, nullptr, -1);
            return;
        }
        PvGiClipStack::Polygons polygons;
        for (const auto &loop : loops) {
            KtArray<KtGePoint3d> world;
            // Clipping works on world points, so the model transform is applied here, and the
            // clipped loops then go straight to polylineOut().
            for (int i = 0; i < loop.second; ++i)
                world.append(model * loop.first[i]);
            polygons.push_back(world);
        }
        clip->clip2DPolygons(polygons);
        for (int i = 0; i < polygons.length(); ++i)
            polylineOut(polygons[i].length(), polygons[i].asArrayPtr());
        return;
    }

    if (!m_pOutput)
        return;
    (void)createTraitRecord();
    if (contours) {
        // The contours stay in model coordinates and the output transforms them. The pop depends
        // on the push having succeeded, otherwise it would remove someone else's transform.
        const bool pushed = m_pOutput->pushModelTransform(model);
        for (const auto &loop : loops)
            m_pOutput->polylineOut(loop.second, loop.first);
        if (pushed)
            (void)m_pOutput->popModelTransform();
        return;
    }
    const KtGePoint3d line[2] = {model * points[0], model * points[1]};
    m_pOutput->polylineOut(2, line);
}

void PvGiFastWorldDraw::shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                                  const int *faceList, const KtGiEdgeData *edgeData,
                                  const KtGiFaceData *faceData, const KtGiVertexData *)
{
    if (vertexCount < 2 || !vertices || !faceList || faceListSize < 2)
        return;
    (void)createTraitRecord();
    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    if (traits.traitsChanged()) {
        affectedTraits() = traits;
        (void)affectTrait(affectedTraits());
    }
    const PvGiSubEntityTraitsImpl &resolved = affectedTraits();
    PvGiShellHelper helper(*this, resolved.trueColor(), resolved.layerId(), resolved.lineTypeId());
    // The helper is a local object, so its registration must be cleared before it goes out of
    // scope. For that reason the loop is left with break, never with return.
    setCurrentShellHelper(&helper);

    const std::uint8_t *faceVisibility = faceData ? faceData->visibility() : nullptr;
    int edge = 0;
    int face = -1;
    bool faceVisible = true;
    std::vector<KtGePoint3d> loopPoints;
    for (int at = 0; at < faceListSize;) {
        if (regenAbort())
            break;
        const int entry = faceList[at++];
        // Each loop is a count followed by that many vertex indices, and a negative count marks a
        // hole. The list 4, 0, 1, 2, 3, -3, 4, 5, 6 is a four-sided face with a triangular hole.
        const bool hole = entry < 0;
        const int n = hole ? -entry : entry;
        // A loop that runs past the list or names a vertex that does not exist ends the shell.
        if (n > faceListSize - at)
            break;
        const int *indices = faceList + at;
        at += n;
        bool valid = true;
        for (int i = 0; i < n && valid; ++i)
            valid = indices[i] >= 0 && indices[i] < vertexCount;
        if (!valid)
            break;
        // A hole belongs to the face before it, so it shares that face's visibility and does not
        // advance the face index.
        if (!hole) {
            ++face;
            faceVisible = !faceVisibility || faceVisibility[face] != 0;
        }
        if (!faceVisible) {
            // Hidden loops still use up their edge numbers; without this step, later faces would
            // read the edge data of the wrong edges.
            edge += n > 0 ? n : 1;
            continue;
        }
        if (n < 1)
            continue;
        if (edgeData) {
            // The edge index advances in the loop header so that an edge skipped by continue is
            // counted as well. The modulo below closes the loop: with n = 4, edge 3 runs back to
            // vertex 0.
            for (int i = 0; i < n; ++i, ++edge) {
                if (!helper.setEdgeTraits(edgeData, edge, false))
                    continue;
                const KtGePoint3d segment[2] = {vertices[indices[i]],
                                                vertices[indices[(i + 1) % n]]};
                (void)polylineDraw(2, segment, nullptr, nullptr, -1);
            }
            continue;
        }
        // Without edge data one polyline per loop is enough, with the first vertex repeated at the
        // end: four indices give five points.
        loopPoints.clear();
        for (int i = 0; i < n; ++i)
            loopPoints.push_back(vertices[indices[i]]);
        loopPoints.push_back(vertices[indices[0]]);
        (void)polylineDraw(static_cast<int>(loopPoints.size()), loopPoints.data(), nullptr, nullptr,
                           -1);
    }
    setCurrentShellHelper(nullptr);
}

// The picture is shown by its outline alone: the clip boundary when one is set and switched on,
// otherwise the parallelogram spanned by u and v.
bool PvGiFastWorldDraw::rasterImage(KtGiDrawable *drawable)
{
    auto *image = KtDbRasterImage::cast(drawable);
    if (!image || !isCurrentSegmentNeedToDraw())
        return false;
    (void)createTraitRecord();
    const KtGeVector2d size = image->imageSize(false);
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    image->getOrientation(origin, u, v);

    std::vector<KtGePoint3d> outline;
    const KtArray<KtGePoint2d> *boundary = nullptr;
    if (image->isClipped() && image->isSetDisplayOpt(KtDbRasterImage::kClip)
        && image->clipBoundary().length() >= 2)
        boundary = &image->clipBoundary();
    // A picture without pixels has no pixel space to map a clip from.
    if (boundary && size.x > 0.0 && size.y > 0.0) {
        const double w = size.x;
        const double h = size.y;
        // Pixel (-0.5, h - 0.5) is the origin and pixel (w - 0.5, -0.5) the far corner.
        const KtGeVector3d xAxis = u / w;
        // Pixel rows count downwards while v points up, hence the minus sign. With h = 50, row
        // 49.5 lies on the edge through the origin and row -0.5 on the opposite one.
        const KtGeVector3d yAxis = -v / h;
        const KtGePoint3d pixelOrigin = origin + u / (2.0 * w) + (h - 0.5) * v / h;
        const auto toModel = [&](double x, double y) {
            return pixelOrigin + x * xAxis + y * yAxis;
        };
        const KtArray<KtGePoint2d> &clip = *boundary;
        // Two points are opposite corners of a rectangle and are expanded to its closed outline; a
        // longer boundary is taken point by point.
        if (clip.length() == 2) {
            const double x0 = clip[0].x;
            const double y0 = clip[0].y;
            const double x1 = clip[1].x;
            const double y1 = clip[1].y;
            outline = {toModel(x0, y0), toModel(x0, y1), toModel(x1, y1), toModel(x1, y0),
                       toModel(x0, y0)};
        } else {
            for (int i = 0; i < clip.length(); ++i)
                outline.push_back(toModel(clip[i].x, clip[i].y));
        }
    } else {
        outline = {origin, origin + u, origin + u + v, origin + v, origin};
    }
    (void)polyline(static_cast<std::uint32_t>(outline.size()), outline.data(), nullptr, -1);
    return true;
}

int PvGiFastWorldDraw::GetNumSampleOfCurve(KtGe::EntityId kind, double startParam, double endParam,
                                           double radius)
{
    return PvGiWorldDrawImpl::GetNumSampleOfCurve(kind, startParam, endParam, radius);
}

bool PvGiFastWorldDraw::createReference(KtDbBlockTableRecord *, KtDbStub *, KtDbStub *,
                                        const KtCmEntityColor &, std::int32_t, const KtGeScale3d &,
                                        const KtGeMatrix3d &)
{
    return false;
}

// The plain frame is meant for an unclipped viewport whose owner is a layout block. In other
// cases, including an owner that cannot be opened, the drawable draws itself.
void PvGiFastWorldDraw::drawViewport(KtGiDrawable *drawable)
{
    if (!drawable || !isCurrentSegmentNeedToDraw())
        return;
    auto *viewport = KtDbViewport::cast(drawable);
    bool layoutOwner = false;
    if (viewport && isFastExactly(drawable, KtDbViewport::desc()) && !viewport->isNonRectClipOn()) {
        KtDbObject *owner = nullptr;
        if (ktdbOpenKtDbObject(owner, viewport->ownerId(), KtDb::kForRead) == Tavo::eOk && owner) {
            const auto *block = KtDbBlockTableRecord::cast(owner);
            layoutOwner = block && block->isLayout();
            (void)owner->close();
        }
    }
    if (!layoutOwner) {
        KtGiWorldDraw *worldDraw = giWorldDraw();
        if (!(worldDraw && drawable->worldDraw(worldDraw)))
            if (KtGiViewportDraw *viewportDraw = giViewportDraw())
                drawable->viewportDraw(viewportDraw);
        return;
    }

    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    // The database of the context comes first, and that of the viewport is used only if the
    // context has none.
    KtDbDatabase *database = context()->database();
    if (!database)
        database = viewport->database();
    traits.setLineType(database ? database->continuousLinetype() : KtDbObjectId::kNull);
    traits.setLineWeight(KtDb::kLnWt000);
    traits.setFillType(kKtGiFillNever);

    KtGePoint3d centre = viewport->centerPoint();
    double w = viewport->width();
    double h = viewport->height();
    KtGeMatrix3d model;
    getModelToWorldTransform(model);
    if (!model.isEqualTo(KtGeMatrix3d::kIdentity)) {
        centre.transformBy(model);
        // Only the lengths of the transformed axes enter the size: a width of 10 under a scale of
        // 2 becomes 20. The frame itself stays parallel to the axes and lies at z = 0.
        w *= (model * KtGeVector3d::kXAxis).length();
        h *= (model * KtGeVector3d::kYAxis).length();
    }
    const KtGePoint3d frame[5] = {KtGePoint3d(centre.x - w / 2, centre.y - h / 2, 0.0),
                                  KtGePoint3d(centre.x - w / 2, centre.y + h / 2, 0.0),
                                  KtGePoint3d(centre.x + w / 2, centre.y + h / 2, 0.0),
                                  KtGePoint3d(centre.x + w / 2, centre.y - h / 2, 0.0),
                                  KtGePoint3d(centre.x - w / 2, centre.y - h / 2, 0.0)};
    (void)polylineDraw(5, frame, nullptr, nullptr, -1);
    // The frame replaces only the worldDraw step; the viewport's own viewportDraw still follows.
    if (KtGiViewportDraw *viewportDraw = giViewportDraw())
        drawable->viewportDraw(viewportDraw);
}

void PvGiFastWorldDraw::textoutTTFRecordInfo(PvDoTextOutRecordInfo *info, PvGsViewImpl *view)
{
    if (m_pOutput)
        m_pOutput->textoutTTFRecordInfo(info, view);
}
