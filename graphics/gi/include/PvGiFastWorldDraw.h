// The world draw of drags and transient graphics: drawables painted at once, without display
// objects.
#pragma once

#include "PvGiContextImpl.h"
#include "PvGraphicsExport.h"

class ITavoProcInterrupter;
class KtDbStub;

/// Draws a drawable and everything nested in it straight to the screen: the regeneration
/// pipeline of the base turns geometry into points, and the output stages hand them to an output
/// world draw (a PvGiRenderWorldDraw or PvGiViewsWorldDraw) instead of writing display records.
/// To stay fast it makes no display objects, samples curves four times coarser, leaves
/// linetypes and lineweights out, reduces hatches, fill paths, raster images, viewports and long
/// multiline texts to outlines, and with the system variable DRAGMODE at 0 draws only those
/// outlines. Without an output world draw nothing is painted; traits still resolve.
class PVGRAPHICS_EXPORT PvGiFastWorldDraw : public PvGiWorldDrawImpl
{
public:
    PvGiFastWorldDraw() = default;
    /// Forgets the output world draw and the interrupter.
    ~PvGiFastWorldDraw() override;

    /// True when an interrupter is set and its procControllerCall returns 1.
    bool regenAbort() const override;
    /// Four times the base's deviation.
    double deviation(KtGiDeviationType type, const KtGePoint3d &point) const override;
    /// The hatch's boundary outlines, generated through this world draw when the hatch is given
    /// and its layer is drawn; true then, else false.
    bool drawHatch(KtDbHatch *hatch, TavoGiWorldDraw *worldDraw) const override;
    /// Draws drawable (and, through this operation again, what it nests): false, nothing drawn,
    /// on a frozen or off layer of the current view or for an invisible drawable; else true.
    /// Hatches, raster images, viewports and multiline texts of 841 characters or more are drawn
    /// as outlines whatever DRAGMODE says; anything else only while DRAGMODE is not 0.
    bool draw(KtGiDrawable *drawable) const override;
    /// False, nothing drawn.
    bool ownerDrawDc(int viewportNumber, int left, int top, int right, int bottom,
                     const OwnerDraw *ownerDraw) const override;
    /// False when the entity traits did not change; otherwise gives the resolved colour to the
    /// output world draw's traits and lets it set its pen and brush; true. The changed flag
    /// stays set.
    bool createTraitRecord() override;
    /// Nothing: a fast draw has no display objects.
    void pushCurrentDisplayObject(PvDoDisplayObject *displayObject) override;
    void popCurrentDisplayObject() override;
    /// The output's polyline; nothing for fewer than 2 points.
    void polylineOut(int count, const KtGePoint3d *points) override;
    /// The output's polyline: a fast draw keeps no sub-entity markers.
    void polylineOutWithSubId(int count, const KtGePoint3d *points, std::int64_t marker) override;
    /// The output's polygon, closed by the first point when it is not repeated at the end; the
    /// output's polyline for fill type never. Nothing for fewer than 3 points.
    void polygonOut(int count, const KtGePoint3d *points) override;
    /// The edges of the visible faces as polylines (face loops where there is no edge data);
    /// stops between loops when regenAbort reports true.
    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                   const KtGiVertexData *vertexData) override;
    /// The image's frame, or its clip boundary when the clip is shown; the pixels are not
    /// drawn. False when the layer is not drawn, else true.
    bool rasterImage(KtGiDrawable *image) override;
    /// Each loop of more than 2 points as the output's polyline; the fill description is
    /// deleted, the loops are freed and both vectors emptied.
    void hatchOut(PvVector<KtGePoint3d *> &loops, PvVector<int> &counts,
                  PvTagFillOutInfo *info) override;
    /// Switches linetypes (null) and lineweights (0) off for what follows, resolves the colour
    /// of traits against its layer, then the base's resolution.
    bool affectTrait(PvGiSubEntityTraitsImpl &traits) override;
    /// The contours (or the two points of a line) as outlines under the current model
    /// transform, cut by the clip boundaries when there are any. under is not used.
    void fillPath(std::shared_ptr<const KtGiPolyPolygon3d> contours, const KtGePoint3d *points,
                  bool under) override;
    /// The output's textoutTTFRecordInfo; nothing without an output.
    void textoutTTFRecordInfo(PvDoTextOutRecordInfo *info, PvGsViewImpl *view) override;

    using PvGiWorldDrawImpl::createReference;
    using PvGiWorldDrawImpl::GetNumSampleOfCurve;

    /// The base's sample count for the arc. Nothing in this system calls it: the circles and
    /// arcs of a fast draw are sampled through the base's own count, which deviation already
    /// makes four times coarser.
    virtual int GetNumSampleOfCurve(KtGe::EntityId kind, double startParam, double endParam,
                                    double radius);
    /// False, nothing drawn: block references of a fast draw are drawn through draw, nested
    /// entity by nested entity. Nothing in this system calls it.
    virtual bool createReference(KtDbBlockTableRecord *blockRecord, KtDbStub *firstStub,
                                 KtDbStub *secondStub, const KtCmEntityColor &color,
                                 std::int32_t number, const KtGeScale3d &scale,
                                 const KtGeMatrix3d &transform);
    /// A paper-space viewport of a layout with a rectangular clip as its frame followed by its
    /// viewportDraw; any other drawable through its own worldDraw and viewportDraw. Nothing for
    /// null or when the layer is not drawn.
    virtual void drawViewport(KtGiDrawable *drawable);

    /// The world draw the output goes to; not owned, may be null.
    PvGiWorldDrawImpl *outputWorldDraw() const { return m_pOutput; }

    void setOutputWorldDraw(PvGiWorldDrawImpl *output) { m_pOutput = output; }

    /// Asked by regenAbort; not owned, may be null.
    ITavoProcInterrupter *interrupter() const { return m_pInterrupter; }

    void setInterrupter(ITavoProcInterrupter *interrupter) { m_pInterrupter = interrupter; }

private:
    PvGiWorldDrawImpl *m_pOutput = nullptr;
    ITavoProcInterrupter *m_pInterrupter = nullptr;
};
