/*
 * Gives vectorisers their base behaviour: primitives such as circle, mesh and shell draw nothing
 * and return false, so a derived class overrides the ones it can output. Model transforms go on a
 * stack that the push and pop methods change and the two transform getters read. Traits are set
 * through the traits holder, and m_current is a copy of it that must be refreshed before it is
 * read. Styled text is filtered by that copy, turned into scaled axes by ktgiCalculateTextBasis()
 * and, during an explode, handed to the conveyor. The world draw half owns the context, which
 * supplies the database.
 */
#include "KtGiBaseVectorizer.h"

#include "KtDbDatabase.h"
#include "KtGePoint3d.h"
#include "KtGiContext.h"
#include "KtGiConveyorGeometry.h"
#include "KtGiDrawable.h"
#include "KtGiTextStyle.h"

#include <cmath>

KtGiConveyorContext::~KtGiConveyorContext() = default;

KtGiWorldDrawBase::~KtGiWorldDrawBase() = default;

// The draw object is its own geometry. The method is const but the reference it returns is not,
// hence the cast; the reference is valid for as long as the draw object lives.
KtGiWorldGeometry &KtGiWorldDrawBase::geometry() const
{
    return const_cast<KtGiWorldDrawBase &>(*this);
}

KtGiViewportDrawBase::~KtGiViewportDrawBase() = default;

// The same arrangement on the viewport side: the result is this object, so nothing is allocated
// and the caller has nothing to release.
KtGiViewportGeometry &KtGiViewportDrawBase::geometry() const
{
    return const_cast<KtGiViewportDrawBase &>(*this);
}

// The context belongs to this object from setContext() on, so its life ends here. A null pointer
// needs no test because delete ignores it.
KtGiWorldDrawImp::~KtGiWorldDrawImp()
{
    delete m_pContext;
}

// Hands out m_traits itself and not a copy, so what a drawable sets through the reference stays in
// place for later readers.
KtGiSubEntityTraits &KtGiWorldDrawImp::subEntityTraits() const
{
    return m_traits;
}

// Converting by way of KtGiWorldGeometry settles which base the KtGiGeometry pointer refers to:
// the world geometry part of this object.
KtGiGeometry *KtGiWorldDrawImp::rawGeometry() const
{
    return static_cast<KtGiWorldGeometry *>(const_cast<KtGiWorldDrawImp *>(this));
}

bool KtGiWorldDrawImp::isDragging() const
{
    return false;
}

std::uint32_t KtGiWorldDrawImp::numberOfIsolines() const
{
    KtDbDatabase *db = m_pContext ? m_pContext->database() : nullptr;
    // Without a context or a database the answer is 4. The value passes through int, so a negative
    // setting is widened with its sign: -1 becomes 4294967295 and not 65535.
    return db ? static_cast<std::uint32_t>(static_cast<int>(db->isolines())) : 4u;
}

// The pointer is lent. This object still deletes the context, and a later setContext() with
// another one leaves pointers fetched earlier dangling.
KtGiContext *KtGiWorldDrawImp::context()
{
    return m_pContext;
}

// Takes ownership of the new context and deletes the one held before. Null is accepted and leaves
// the object without a context.
void KtGiWorldDrawImp::setContext(KtGiContext *context)
{
    // Setting the context already held has to stop here; going on would delete it and then store
    // the dead pointer.
    if (context == m_pContext)
        return;
    delete m_pContext;
    m_pContext = context;
}

KtGiBaseVectorizer::KtGiBaseVectorizer() = default;

KtGiBaseVectorizer::~KtGiBaseVectorizer() = default;

// text() compares this answer with kKtGiForExplode, so with the value given here styled text
// passes through its checks but is not output.
KtGiRegenType KtGiBaseVectorizer::regenType() const
{
    return kKtGiStandardDisplay;
}

// text() asks this before it builds its axes; an override that answers true ends the call there.
bool KtGiBaseVectorizer::regenAbort() const
{
    return false;
}

// Naming KtGiWorldDrawImp calls that version directly. An unqualified call would come back to this
// override and recurse without end. rawGeometry(), isDragging(), numberOfIsolines() and context()
// below forward in the same way.
KtGiSubEntityTraits &KtGiBaseVectorizer::subEntityTraits() const
{
    return KtGiWorldDrawImp::subEntityTraits();
}

KtGiGeometry *KtGiBaseVectorizer::rawGeometry() const
{
    return KtGiWorldDrawImp::rawGeometry();
}

bool KtGiBaseVectorizer::isDragging() const
{
    return KtGiWorldDrawImp::isDragging();
}

// The answer is 0.0 for each type and point, so a caller that divides by the deviation or steps by
// it has to handle zero.
double KtGiBaseVectorizer::deviation(KtGiDeviationType type, const KtGePoint3d &point) const
{
    (void)type;
    (void)point;
    return 0.0;
}

std::uint32_t KtGiBaseVectorizer::numberOfIsolines() const
{
    return KtGiWorldDrawImp::numberOfIsolines();
}

KtGiContext *KtGiBaseVectorizer::context()
{
    return KtGiWorldDrawImp::context();
}

bool KtGiBaseVectorizer::secondaryCall() const
{
    return false;
}

// Lends the member viewport, so a reference is available here even though giViewport() below
// answers null.
KtGiViewport &KtGiBaseVectorizer::viewport() const
{
    return m_viewport;
}

std::uint32_t KtGiBaseVectorizer::sequenceNumber() const
{
    return 0;
}

bool KtGiBaseVectorizer::isValidId(std::uint64_t viewportId) const
{
    (void)viewportId;
    return false;
}

KtDbObjectId KtGiBaseVectorizer::viewportObjectId() const
{
    return KtDbObjectId::kNull;
}

void KtGiBaseVectorizer::setExtents(const KtGePoint3d *extents) const
{
    (void)extents;
}

// The eye and device coordinate calls from here to ownerDrawDc() read none of their arguments, so
// zero counts and null arrays make no difference to them.
bool KtGiBaseVectorizer::polylineEye(std::uint32_t count, const KtGePoint3d *points) const
{
    (void)count;
    (void)points;
    return false;
}

bool KtGiBaseVectorizer::polygonEye(std::uint32_t count, const KtGePoint3d *points) const
{
    (void)count;
    (void)points;
    return false;
}

bool KtGiBaseVectorizer::polylineDc(std::uint32_t count, const KtGePoint3d *points) const
{
    (void)count;
    (void)points;
    return false;
}

bool KtGiBaseVectorizer::polygonDc(std::uint32_t count, const KtGePoint3d *points) const
{
    (void)count;
    (void)points;
    return false;
}

bool KtGiBaseVectorizer::rasterImageDc(
        const KtGePoint3d &origin, const KtGeVector3d &u, const KtGeVector3d &v,
        const KtGeMatrix2d &pixelToDc, KtDbObjectId entity, KtGiImageOrg imageOrg,
        std::uint32_t imageWidth, std::uint32_t imageHeight, short imageColorDepth,
        bool transparency, ImageSource source, const KtGeVector3d &unrotatedU,
        KtGiImageOrg originalImageOrg, const KtGeMatrix2d &unrotatedPixelToDc,
        std::uint32_t unrotatedImageWidth, std::uint32_t unrotatedImageHeight) const
{
    (void)origin;
    (void)u;
    (void)v;
    (void)pixelToDc;
    (void)entity;
    (void)imageOrg;
    (void)imageWidth;
    (void)imageHeight;
    (void)imageColorDepth;
    (void)transparency;
    (void)source;
    (void)unrotatedU;
    (void)originalImageOrg;
    (void)unrotatedPixelToDc;
    (void)unrotatedImageWidth;
    (void)unrotatedImageHeight;
    return false;
}

bool KtGiBaseVectorizer::ownerDrawDc(int viewportNumber, int left, int top, int right, int bottom,
                                     const OwnerDraw *ownerDraw) const
{
    (void)viewportNumber;
    (void)left;
    (void)top;
    (void)right;
    (void)bottom;
    (void)ownerDraw;
    return false;
}

// The matrix pushed last is the whole answer. With an empty stack the argument stays as it came,
// so the caller must give it a starting value, such as the identity.
void KtGiBaseVectorizer::getModelToWorldTransform(KtGeMatrix3d &transform) const
{
    if (m_modelTransforms.length() > 0)
        transform = m_modelTransforms.last();
}

// Inverts the top of the stack anew on each call. As above, an empty stack leaves the argument
// unchanged.
void KtGiBaseVectorizer::getWorldToModelTransform(KtGeMatrix3d &transform) const
{
    if (m_modelTransforms.length() > 0)
        transform = m_modelTransforms.last().inverse();
}

// For a normal along Z planeToWorld() gives the identity, but the push still adds an entry and
// needs its own pop.
bool KtGiBaseVectorizer::pushModelTransform(const KtGeVector3d &normal)
{
    // Through the virtual matrix variant, so that a derived vectoriser sees every push.
    KtGiGeometry &geometry = static_cast<KtGiWorldGeometry &>(*this);
    (void)geometry.pushModelTransform(KtGeMatrix3d::planeToWorld(normal));
    return true;
}

// Stores the matrix as given, without multiplying it by the one beneath, and the transform getters
// look at this top entry alone.
bool KtGiBaseVectorizer::pushModelTransform(const KtGeMatrix3d &transform)
{
    m_modelTransforms.append(transform);
    return true;
}

// A pop on an empty stack does nothing and still returns true, so the result does not tell the
// caller whether an entry was removed.
bool KtGiBaseVectorizer::popModelTransform()
{
    if (m_modelTransforms.length() > 0)
        m_modelTransforms.removeLast();
    return true;
}

bool KtGiBaseVectorizer::circle(const KtGePoint3d &center, double radius,
                                const KtGeVector3d &normal) const
{
    (void)center;
    (void)radius;
    (void)normal;
    return false;
}

bool KtGiBaseVectorizer::circle(const KtGePoint3d &first, const KtGePoint3d &second,
                                const KtGePoint3d &third) const
{
    (void)first;
    (void)second;
    (void)third;
    return false;
}

bool KtGiBaseVectorizer::circularArc(const KtGePoint3d &center, double radius,
                                     const KtGeVector3d &normal, const KtGeVector3d &startVector,
                                     double sweepAngle, KtGiArcType arcType) const
{
    (void)center;
    (void)radius;
    (void)normal;
    (void)startVector;
    (void)sweepAngle;
    (void)arcType;
    return false;
}

bool KtGiBaseVectorizer::circularArc(const KtGePoint3d &start, const KtGePoint3d &point,
                                     const KtGePoint3d &end, KtGiArcType arcType) const
{
    (void)start;
    (void)point;
    (void)end;
    (void)arcType;
    return false;
}

bool KtGiBaseVectorizer::polyline(std::uint32_t count, const KtGePoint3d *points,
                                  const KtGeVector3d *normal, std::int64_t subEntityMarker) const
{
    (void)count;
    (void)points;
    (void)normal;
    (void)subEntityMarker;
    return false;
}

bool KtGiBaseVectorizer::polygon(std::uint32_t count, const KtGePoint3d *points) const
{
    (void)count;
    (void)points;
    return false;
}

bool KtGiBaseVectorizer::mesh(std::uint32_t rows, std::uint32_t columns,
                              const KtGePoint3d *vertices, const KtGiEdgeData *edgeData,
                              const KtGiFaceData *faceData, const KtGiVertexData *vertexData,
                              bool autoGenerateNormals) const
{
    (void)rows;
    (void)columns;
    (void)vertices;
    (void)edgeData;
    (void)faceData;
    (void)vertexData;
    (void)autoGenerateNormals;
    return false;
}

bool KtGiBaseVectorizer::shell(std::uint32_t vertexCount, const KtGePoint3d *vertices,
                               std::uint32_t faceListSize, const int *faceList,
                               const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                               const KtGiVertexData *vertexData, const resbuf *xdata,
                               bool autoGenerateNormals) const
{
    (void)vertexCount;
    (void)vertices;
    (void)faceListSize;
    (void)faceList;
    (void)edgeData;
    (void)faceData;
    (void)vertexData;
    (void)xdata;
    (void)autoGenerateNormals;
    return false;
}

// The form without a style returns false, unlike the styled one below, which returns true on each
// of its paths whether or not it produced output.
bool KtGiBaseVectorizer::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                              const KtGeVector3d &direction, double height, double width,
                              double oblique, const wchar_t *message) const
{
    (void)position;
    (void)normal;
    (void)direction;
    (void)height;
    (void)width;
    (void)oblique;
    (void)message;
    return false;
}

bool KtGiBaseVectorizer::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                              const KtGeVector3d &direction, const wchar_t *message, int length,
                              bool raw, const KtGiTextStyle &style) const
{
    // The attribute word must be the one of the traits the drawable set last.
    refreshCurrentAttributes();
    const std::uint32_t attributes = m_current.attributeWord();
    // Bit 1 of the word makes the text depend on kDrawShxText, and bit 2 on kDrawTrueTypeText.
    // With word 1 and the first flag clear the call ends here with true and no output; with word 0
    // neither test applies.
    if ((attributes & 1u) != 0 && (m_drawContextFlags & kDrawShxText) == 0)
        return true;
    if ((attributes & 2u) != 0 && (m_drawContextFlags & kDrawTrueTypeText) == 0)
        return true;
    if (regenAbort())
        return true;

    // onTraitsModified() is not const, hence the cast. An override may change the traits, so
    // m_current is copied once more after the call.
    auto *self = const_cast<KtGiBaseVectorizer *>(this);
    self->onTraitsModified();
    refreshCurrentAttributes();

    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    ktgiCalculateTextBasis(xAxis, yAxis, normal, direction, style.textSize(), style.xScale(),
                           style.obliquingAngle(), style.isBackward(), style.isUpsideDown());

    // The basis now carries size, width, obliquing and mirroring; the style passed on must not
    // apply them a second time.
    KtGiTextStyle unitStyle(style);
    // Left at 2.5, for example, the size would scale axes that already measure 2.5, and the text
    // would come out 6.25 high.
    unitStyle.setTextSize(1.0);
    unitStyle.setXScale(1.0);
    unitStyle.setObliquingAngle(0.0);
    unitStyle.setBackward(false);
    unitStyle.setUpsideDown(false);
    // Only the explode vectoriser turns styled text into output, through its conveyor; every
    // other regeneration type draws nothing.
    if (regenType() == kKtGiForExplode) {
        // The cast succeeds for a vectoriser that is also a conveyor geometry; for another one the
        // text is dropped and the result is still true. unitStyle is a local, so the pointer
        // passed is valid during the call only.
        if (auto *conveyor = dynamic_cast<KtGiConveyorGeometry *>(self))
            conveyor->textProc(position, xAxis, yAxis, message, length, raw, &unitStyle, nullptr);
    }
    return true;
}

bool KtGiBaseVectorizer::xline(const KtGePoint3d &first, const KtGePoint3d &second) const
{
    (void)first;
    (void)second;
    return false;
}

bool KtGiBaseVectorizer::ray(const KtGePoint3d &base, const KtGePoint3d &second) const
{
    (void)base;
    (void)second;
    return false;
}

bool KtGiBaseVectorizer::pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
                               std::uint32_t segmentCount) const
{
    (void)polyline;
    (void)fromIndex;
    (void)segmentCount;
    return false;
}

bool KtGiBaseVectorizer::draw(KtGiDrawable *drawable) const
{
    (void)drawable;
    return false;
}

// No boundary is kept, which is why popClipBoundary() below has nothing to undo.
bool KtGiBaseVectorizer::pushClipBoundary(KtGiClipBoundary *boundary)
{
    (void)boundary;
    return false;
}

void KtGiBaseVectorizer::popClipBoundary() {}

bool KtGiBaseVectorizer::drawHatch(KtGiDrawable *hatch)
{
    (void)hatch;
    return false;
}

// Puts m_current back to default traits, so nothing from the previous drawable lingers in it, then
// lets the drawable fill the traits holder and returns its flags unchanged. The drawable must not
// be null. Readers of m_current rely on refreshCurrentAttributes() to bring over what was set.
std::uint32_t KtGiBaseVectorizer::setAttributes(KtGiDrawable *drawable)
{
    m_current = KtGiSubEntityTraitsBase();
    return drawable->setAttributes(&traitsHolder());
}

KtGiContext *KtGiBaseVectorizer::giContext() const
{
    return giContextPtr();
}

KtGiDrawable *KtGiBaseVectorizer::currentDrawable() const
{
    return nullptr;
}

KtGiViewport *KtGiBaseVectorizer::giViewport() const
{
    return nullptr;
}

void KtGiBaseVectorizer::onTraitsModified() {}

// The type is the call's return value, and the id it also delivers is dropped. The answer is as
// fresh as the last refresh of m_current.
KtDb::PlotStyleNameType KtGiBaseVectorizer::plotStyleNameType() const
{
    KtDbObjectId id;
    return m_current.getPlotStyleNameId(id);
}

// The counterpart of plotStyleNameType(): it keeps the id and drops the type. If the traits write
// no id, a default-constructed one is returned.
KtDbObjectId KtGiBaseVectorizer::plotStyleNameId() const
{
    KtDbObjectId id;
    (void)m_current.getPlotStyleNameId(id);
    return id;
}

// Replaces the whole copy, so a change made directly to m_current is lost at the next refresh.
void KtGiBaseVectorizer::refreshCurrentAttributes() const
{
    m_current = traitsHolder();
}

namespace {
// Sizes this close to zero (and NaN) mean "not set" and count as 1.
double unitIfUnset(double value)
{
    // 0.0 and 5e-11 give 1.0, while 0.5 and -2.0 pass unchanged, so a negative size keeps its
    // sign. Without this an unset size would collapse the axes to zero length.
    return (std::isnan(value) || (value >= -1e-10 && value <= 1e-10)) ? 1.0 : value;
}
} // namespace

// Builds the two axes that carry a text's size, width, slant and mirroring. Height 2.5, width
// factor 0.8, direction X and normal Z give xAxis (2, 0, 0) and yAxis (0, 2.5, 0) before any
// slant.
void ktgiCalculateTextBasis(KtGeVector3d &xAxis, KtGeVector3d &yAxis, const KtGeVector3d &normal,
                            const KtGeVector3d &direction, double height, double widthFactor,
                            double obliquingAngle, bool backward, bool upsideDown)
{
    const double h = unitIfUnset(height);
    const double w = unitIfUnset(widthFactor);
    xAxis = direction.normal();
    // Z cross X gives Y, so the axes are right-handed about the normal. A direction parallel to
    // the normal gives a zero vector, which has no direction to normalise and stays zero.
    yAxis = normal.crossProduct(direction);
    if (!yAxis.isZeroLength())
        yAxis = yAxis.normal();
    yAxis *= h;
    xAxis *= h * w;
    // Mirroring comes before the slant, so the slant below follows the X axis as already reversed.
    if (backward)
        xAxis.negate();
    if (upsideDown)
        yAxis.negate();

    // Beyond 85 degrees either way the shear would run off towards infinity: keep upright.
    const double maxOblique = 1.4835298641951802;
    const double a = obliquingAngle;
    // xAxis contains the width factor, and dividing by w takes it out, so the slant does not
    // depend on the width. At 15 degrees the example above adds 0.268 * 2 / 0.8 = 0.67, making
    // yAxis (0.67, 2.5, 0). An angle just short of a full turn, such as 6.1, counts as a small
    // backward slant since 2 pi - 6.1 is 0.18, while 2.0 fails both tests and leaves the text
    // upright.
    if ((a < -1e-10 || a > 1e-10) && (a <= maxOblique || 2.0 * M_PI - a <= maxOblique))
        yAxis += std::tan(a) * xAxis / w;
}
