// Painting through the Qt painter wrapper with deferred pen, brush and raster mode.

#include "PvGrQtPainterRenderer.h"

#include "KtGeExtents3d.h"
#include "KtGsView.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvGrGraRender.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"
#include "PvQtPainterWrapper.h"
#include "PvTagFillOutInfo.h"

#include <QImage>
#include <QPainterPath>
#include <QRect>

#include <cmath>
#include <vector>

namespace {

// Packs a QColor into the colour word the painter wrapper takes, red in the lowest byte: red 0x12,
// green 0x34, blue 0x56 give 0x563412. Alpha is dropped. fillOpenPath needs it to put back colours
// that it read as QColor.
unsigned int colorWordOf(const QColor &color)
{
    return static_cast<unsigned int>(color.red()) | static_cast<unsigned int>(color.green()) << 8
           | static_cast<unsigned int>(color.blue()) << 16;
}

// Only the low four bits carry the pen kind, so flags in higher bits do not matter: 0x10007 is a
// user pen, 0x10000 is not.
bool isUserPen(int style)
{
    return (style & 0x0F) == 7;
}

// The painter's pen or brush keeps its style; only its colour's alpha changes.
template <typename Tool> Tool withAlpha(Tool tool, unsigned char alpha)
{
    QColor color = tool.color();
    color.setAlpha(alpha);
    tool.setColor(color);
    return tool;
}

// Advances of one text chunk; 32 covers every chunk but the one-piece Arabic and Thai texts.
int g_textAdvances[32];

} // namespace

// The renderer takes ownership of the image and deletes it in the destructor, so the caller must
// not delete it. A null image is accepted; setClipRgn then clips the current painter instead.
PvGrQtPainterRenderer::PvGrQtPainterRenderer(PvGrQtDoubleBufferImage *image)
    : m_pDoubleBuffer(image)
{}

PvGrQtPainterRenderer::~PvGrQtPainterRenderer()
{
    delete m_pDoubleBuffer;
    m_pDoubleBuffer = nullptr;
    delete m_pImagePainter;
    m_pImagePainter = nullptr;
}

// The handle is the double buffer itself, still owned by this renderer, so it must not be used
// after the renderer is gone.
HDC PvGrQtPainterRenderer::getHDC()
{
    return m_pDoubleBuffer;
}

bool PvGrQtPainterRenderer::create(int, int, HPALETTE)
{
    return true;
}

bool PvGrQtPainterRenderer::resize(int, int)
{
    return true;
}

// There is no painter at this level. Unless m_pCurrentPainter is set, painter() passes this null
// on, and the drawing methods that need a painter return false.
PvQtPainterWrapper *PvGrQtPainterRenderer::getPainter()
{
    return nullptr;
}

PvQtPainterWrapper *PvGrQtPainterRenderer::painter()
{
    return m_pCurrentPainter ? m_pCurrentPainter : getPainter();
}

// Null when the device is absent or of another type. Callers have to cope: the text and path code
// falls back to background 0, and textOut to a device height of 1.
PvGsDeviceImpl *PvGrQtPainterRenderer::gsDevice() const
{
    return dynamic_cast<PvGsDeviceImpl *>(getDevice());
}

// Takes a painter for the drawing pass and resets the recorded state to match it. A call while a
// painter is already held reaches the base class but keeps that painter and the recorded state.
void PvGrQtPainterRenderer::beginDraw(KtGsView *view)
{
    PvGrBaseRenderer::beginDraw(view);
    if (m_pCurrentPainter)
        return;
    m_pCurrentPainter = getPainter();
    if (!m_pCurrentPainter)
        return;
    m_pCurrentPainter->beginDraw();
    // The wrapper starts with a black solid pen of width 0 and a black solid brush.
    m_penWidth = 0;
    m_penStyle = 0;
    m_penColor = 0;
    m_penPattern = 0;
    m_brushColor = 0;
    m_brushStyle = 0;
    m_alpha = 255;
}

void PvGrQtPainterRenderer::endDraw()
{
    if (!m_pCurrentPainter)
        return;
    m_pCurrentPainter->endDraw();
    m_pCurrentPainter = nullptr;
    // The next painter knows nothing of the current state, so mode, pen and brush are all marked
    // for sending again.
    m_modeChanged = m_penChanged = m_brushChanged = true;
}

// ---- Deferred state ----------------------------------------------------------------------------

bool PvGrQtPainterRenderer::setPen(unsigned int color, int width, int style, int pattern)
{
    // A new pen is opaque again, and setBrush does the same. A caller that wants translucency must
    // therefore call setAlpha after both of them, not before.
    setAlpha(255);
    if (color != m_penColor || width != m_penWidth || style != m_penStyle
        || pattern != m_penPattern) {
        m_penColor = color;
        m_penWidth = width;
        m_penStyle = style;
        m_penPattern = pattern;
        m_penChanged = true;
    }
    return true;
}

int PvGrQtPainterRenderer::setPenWidth(int width)
{
    // The previous width, so that a caller can put it back.
    const int previous = m_penWidth;
    if (width != m_penWidth) {
        m_penWidth = width;
        m_penChanged = true;
    }
    return previous;
}

unsigned int PvGrQtPainterRenderer::setPenColor(unsigned int color)
{
    const unsigned int previous = m_penColor;
    if (color != m_penColor) {
        m_penColor = color;
        m_penChanged = true;
    }
    return previous;
}

unsigned int PvGrQtPainterRenderer::getPenColor()
{
    return m_penColor;
}

bool PvGrQtPainterRenderer::getPen(unsigned int &color, int &width, int &style, int &pattern)
{
    color = m_penColor;
    width = m_penWidth;
    style = m_penStyle;
    pattern = m_penPattern;
    return true;
}

unsigned int PvGrQtPainterRenderer::setBrush(unsigned int color, int style)
{
    setAlpha(255);
    if (color != m_brushColor || style != m_brushStyle) {
        m_brushColor = color;
        m_brushStyle = style;
        m_brushChanged = true;
    }
    return 1;
}

// One alpha serves both pen and brush, so a change makes both pending.
void PvGrQtPainterRenderer::setAlpha(unsigned char alpha)
{
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    m_penChanged = m_brushChanged = true;
}

unsigned int PvGrQtPainterRenderer::getBrushColor()
{
    return m_brushColor;
}

// Only a flip of the kXor bit makes the raster mode pending, because checkDeferred sends nothing
// else of the mode to the painter. The other bits, such as kHighlight, are read from m_drawMode at
// the moment of drawing.
unsigned int PvGrQtPainterRenderer::setDrawMode(unsigned int mode)
{
    const unsigned int previous = PvGrBaseRenderer::setDrawMode(mode);
    if ((previous ^ mode) & kXor)
        m_modeChanged = true;
    return previous;
}

double PvGrQtPainterRenderer::getPenStyleScale(int)
{
    return 1.0;
}

// Brings the painter up to date with the recorded mode, brush and pen, and clears each flag once
// handled. Without a painter it returns early and the flags stay set, so the changes are not lost.
void PvGrQtPainterRenderer::checkDeferred()
{
    PvQtPainterWrapper *p = painter();
    if (!p)
        return;
    if (m_modeChanged) {
        p->setROP2((m_drawMode & kXor) ? 26 : 0);
        m_modeChanged = false;
    }
    if (m_brushChanged) {
        setBrushWhenDeferred(m_brushColor, m_brushStyle);
        // The alpha is put on a copy of the painter's own brush, so the colour must have been set
        // just before. The null brush is left out because it has no fill to blend.
        if (m_alpha != 255 && m_brushColor != kNoBrush)
            p->setBrush(withAlpha(p->getBrush(), m_alpha));
        m_brushChanged = false;
    }
    if (m_penChanged) {
        // A user pen is not sent from here; the painter keeps the pen it had, and the change still
        // counts as handled.
        if (!isUserPen(m_penStyle)) {
            p->setPen(m_penStyle, m_penWidth, m_penColor);
            if (m_alpha != 255)
                p->setPen(withAlpha(p->getPen(), m_alpha));
        }
        m_penChanged = false;
    }
}

// Acts on the painter at once and leaves the recorded pen and its flag alone. A user pen passes
// only with a count of 0 and a non-null pattern.
void PvGrQtPainterRenderer::setPenWhenDeferred(unsigned int color, int width, int style, int count,
                                               const void *pattern)
{
    PvQtPainterWrapper *p = painter();
    if (!p)
        return;
    if (!isUserPen(style) || (count == 0 && pattern))
        p->setPen(style, width, color);
}

// Styles other than 0 and 9 leave the painter's brush untouched: style 3 with a new colour sets
// nothing. fillPath and strokeAndFillPath switch to style 0 for this reason.
void PvGrQtPainterRenderer::setBrushWhenDeferred(unsigned int color, int style)
{
    PvQtPainterWrapper *p = painter();
    if (!p)
        return;
    if (color == kNoBrush) {
        // The no-brush colour is the null brush (number 5 of the stock objects); handed to Qt
        // as brush style 5 it would fill with a black dot pattern.
        p->setBrush(QBrush(Qt::NoBrush));
    } else if (style == 0 || style == 9) {
        p->setBrush(color);
    }
}

// ---- Drawing -----------------------------------------------------------------------------------

bool PvGrQtPainterRenderer::pointOut(const tagPOINT &point)
{
    checkDeferred();
    PvQtPainterWrapper *p = painter();
    if (!p)
        return false;
    p->drawPoint(point.x, point.y);
    return true;
}

bool PvGrQtPainterRenderer::polylineOut(const tagPOINT *points, int count)
{
    PvQtPainterWrapper *p = painter();
    if (!p)
        return false;
    if (PvGsDeviceImpl *device = gsDevice())
        p->setBackground(device->getRGBColor(256));
    // A highlighted line takes a fixed pen style and width and its own raster mode, in the
    // recorded colour. Save and restore keep these off later drawing, and since checkDeferred is
    // not reached, pending changes wait for the next call.
    if (m_drawMode & kHighlight) {
        p->save();
        p->setROP2(26);
        p->setPen(2, 2, m_penColor);
        p->drawPolyline(points, count);
        p->restore();
        return true;
    }
    checkDeferred();
    p->drawPolyline(points, count);
    return true;
}

// Fills with the current brush and chooses the edge for this one polygon between save and restore,
// so the recorded pen needs no update. Highlighted, patterned, edgeless and translucent fills get
// no outline.
bool PvGrQtPainterRenderer::polygonOut(const tagPOINT *points, int count, bool noEdge)
{
    checkDeferred();
    PvQtPainterWrapper *p = painter();
    if (!p)
        return false;
    p->save();
    if ((m_drawMode & kHighlight) || m_brushStyle != 0) {
        p->setPen(kNoOutlinePen, 1, 0);
        p->setBkMode(1);
    } else if (noEdge) {
        p->setPen(kNoOutlinePen, 1, 0);
    } else if (m_alpha != 255) {
        // An edge over the blended fill would blend twice and show darker than the face.
        p->setPen(kNoOutlinePen, 1, 0);
    } else if (!(m_penStyle == 0 && m_penWidth == 1 && m_penColor == m_brushColor)) {
        p->setPen(0, 1, m_brushColor);
    }
    p->drawPolygon(points, count);
    p->restore();
    return true;
}

bool PvGrQtPainterRenderer::shellFaceOut(int, int, const tagPOINT *, const int *,
                                         const unsigned int *, const KtGeVector3d *)
{
    return true;
}

bool PvGrQtPainterRenderer::polybezierOut(const tagPOINT *, int)
{
    return true;
}

bool PvGrQtPainterRenderer::setImageDC(HDC)
{
    return true;
}

bool PvGrQtPainterRenderer::ownerDrawDc(const KtGiCommonDraw &, const KtGePoint3d &,
                                        const KtGeVector3d &, const KtGeVector3d &,
                                        const KtGiSelfGdiDrawable *, bool)
{
    return false;
}

// The bitmap handle must really point to a QImage, as the cast is unchecked. The unnamed arguments
// are ignored and the whole image is handed over for the target rectangle.
bool PvGrQtPainterRenderer::imageout(HBITMAP bitmap, int x, int y, int width, int height, int, int,
                                     int, int, int, unsigned int)
{
    if (!bitmap)
        return false;
    PvQtPainterWrapper *p = painter();
    if (!p)
        return false;
    // QRect built from two points includes its bottom right corner, hence the minus one: x 10 and
    // width 5 end at 14, which covers five pixels.
    QRect target(QPoint(x, y), QPoint(x + width - 1, y + height - 1));
    p->drawImage(target, *static_cast<QImage *>(bitmap));
    return true;
}

bool PvGrQtPainterRenderer::beginPath()
{
    PvQtPainterWrapper *p = painter();
    return p && p->beginPath();
}

bool PvGrQtPainterRenderer::endPath()
{
    PvQtPainterWrapper *p = painter();
    return p && p->endPath();
}

// Needs an open path on the painter; without one it returns false and draws nothing.
bool PvGrQtPainterRenderer::strokePath()
{
    PvQtPainterWrapper *p = painter();
    if (!p || !p->getPainterPath())
        return false;
    p->strokePath(*p->getPainterPath());
    return true;
}

namespace {

// The common steps of filling and of stroking and filling the open path.
bool fillOpenPath(PvQtPainterWrapper *p, bool stroke, unsigned int drawMode, unsigned int penColor,
                  unsigned int brushColor, int penStyle, int penWidth, const QBrush &highlightBrush,
                  PvGsDeviceImpl *device)
{
    // Everything the highlight branch changes on pen, brush and background is read here first,
    // since there is no save and restore around the fill.
    const QPen pen = p->getPen();
    const QBrush brush = p->getBrush();
    const QColor penQColor = pen.color();
    const QColor background = p->getBkColor();
    const bool highlight = (drawMode & PvGrQtPainterRenderer::kHighlight) != 0;
    bool penSet = false;
    if (highlight) {
        p->setBrush(highlightBrush);
        p->setPen(PvGrQtPainterRenderer::kNoOutlinePen, 1, 0);
        p->setBkMode(1);
        p->setBackground(device ? device->getBackgroundColor() & 0xFFFFFF : 0);
        p->setPenColor(penColor);
    } else if (!(penStyle == 0 && penWidth == 1 && penColor == brushColor)) {
        // The outline takes the fill colour, as in polygonOut. With pen 0, width 1 and equal
        // colours nothing is changed and penSet stays false; with width 3 the pen is replaced and
        // put back below.
        p->setPen(0, 1, brushColor);
        penSet = true;
    }
    bool result = false;
    // Without an open path the result is false, but the restoring steps below still run.
    if (QPainterPath *path = p->getPainterPath()) {
        if (stroke)
            p->strokeAndFillPath(path);
        else
            p->fillPath(*path);
        result = true;
    }
    if (highlight) {
        // The whole pen goes back before its colour, because setPenColor acts on whichever pen is
        // current.
        p->setPen(pen);
        p->setBackground(colorWordOf(background));
        p->setPenColor(colorWordOf(penQColor));
        p->setBkMode(0);
        p->setBrush(brush);
    } else if (penSet) {
        p->setPen(pen);
    }
    return result;
}

} // namespace

// The solid style must be in place before checkDeferred, so that a pending brush colour gets
// through setBrushWhenDeferred. The recorded style is put back on the way out, also when there is
// no painter.
bool PvGrQtPainterRenderer::fillPath()
{
    const int style = m_brushStyle;
    m_brushStyle = 0; // the path is filled solid whatever the brush style
    checkDeferred();
    PvQtPainterWrapper *p = painter();
    bool result = false;
    if (p)
        result = fillOpenPath(p, false, m_drawMode, m_penColor, m_brushColor, m_penStyle,
                              m_penWidth, m_highlightBrush, gsDevice());
    m_brushStyle = style;
    return result;
}

bool PvGrQtPainterRenderer::strokeAndFillPath()
{
    const int style = m_brushStyle;
    m_brushStyle = 0;
    checkDeferred();
    PvQtPainterWrapper *p = painter();
    bool result = false;
    if (p)
        result = fillOpenPath(p, true, m_drawMode, m_penColor, m_brushColor, m_penStyle, m_penWidth,
                              m_highlightBrush, gsDevice());
    m_brushStyle = style;
    return result;
}

// Hands the fill to GraRender with the drawing mode broken into 0 or 1 flags. The loops' extent
// has to be worked out into rect first, as GraRender takes it as input.
bool PvGrQtPainterRenderer::fillOut(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops,
                                    PvVector<int> &loopCounts, KtGeExtents3d &extents)
{
    if (!info)
        return false;
    // The record borrows the address of a member matrix for the length of this call. It is reset
    // to null at the end so that the record cannot keep a pointer into this renderer.
    info->modelToDevice = &m_modelToDevice;
    const int highlight = (m_drawMode & kHighlight) ? 1 : 0;
    const int xorMode = (m_drawMode & kXor) ? 1 : 0;
    const int erase = (m_drawMode & kOpaqueText) ? 1 : 0;
    CRect rect = {0, 0, 0, 0};
    GetExtentForFill(info, loops, loopCounts, extents, rect);
    PVGRGRARENDER::GraRender(info, loops, loopCounts, gsDevice(), extents, rect, getBrushColor(),
                             highlight, xorMode, erase,
                             &PVGRGRARENDER::PvGrGraRender::m_sCacheDataSet);
    // The cache is static and so shared by all renderers; clearing it keeps the data of one fill
    // out of the next.
    PVGRGRARENDER::PvGrGraRender::m_sCacheDataSet.clear();
    info->modelToDevice = nullptr;
    return true;
}

// ---- Text --------------------------------------------------------------------------------------

int PvGrQtPainterRenderer::textEscapement(double angle)
{
    // pi at single precision, widened: the escapement of a text must not move with the rounding
    // of the constant.
    const double degrees = 180.0 * angle / static_cast<double>(3.1415927410125732f);
    // Rounds to the nearest whole degree, halves away from zero, because the cast cuts towards
    // zero. A quarter turn comes to 89.9999975, plus 0.5 is 90.4999975, which gives 90; the
    // opposite turn gives -90.
    return static_cast<int>(degrees > 0.0 ? degrees + 0.5 : degrees - 0.5);
}

// Gives the number of characters drawn in one go, from how many text heights fit into the device
// height. Larger text gets shorter chunks: height 1000 and scale 10 give 20 for text height 5, 2
// for height 80 (1.25 raised to the minimum) and 32 for height 2 (50 capped).
int PvGrQtPainterRenderer::textChunkLength(double deviceHeight, double scaleY, double textHeight,
                                           int charSet, int charCount)
{
    if (charSet == 178 || charSet == 222)
        return charCount; // shaped in one piece
    const double k = std::fabs(deviceHeight / scaleY / textHeight);
    if (!(k < 32.0)) // also infinity and NaN of a view without scale
        return 32;
    return k < 2.0 ? 2 : static_cast<int>(k);
}

// Draws the record in chunks, each placed anew from the insertion point and rotated as a whole.
// Returns false without a view, record, painter or text; a positive count guarantees that the loop
// runs and that lastResult is set.
bool PvGrQtPainterRenderer::textOut(PvDoTextOutRecordInfo *info, PvGsViewImpl *view)
{
    checkDeferred();
    if (!view || !info)
        return false;
    PvQtPainterWrapper *p = painter();
    if (!p)
        return false;
    const int count = info->text ? info->charCount : 0;
    if (count <= 0)
        return false;
    p->save();
    // The record's own text and font stay as they are: every redraw starts from them.
    std::vector<wchar_t> text(info->text, info->text + count);
    std::vector<double> advances(static_cast<size_t>(count), 0.0);
    if (info->advances)
        advances.assign(info->advances, info->advances + count);
    tagLOGFONTW font = {};
    if (info->font)
        font = *info->font;

    PvGrMatrix3d m = view->wcsTo2dRpMatrix();
    double extraAngle = 0.0;
    if (!m_modelStack.empty()) {
        // The matrix member is assigned directly, so analyse has to run before m transforms the
        // insertion point.
        m.m_matrix = m.m_matrix * getModelTransform();
        m.analyse();
        KtGePoint3d origin;
        KtGeVector3d x, y, z;
        getModelTransform().getCoordSystem(origin, x, y, z);
        // The turn of the model's x axis is added to the text's own angle, so text inside a
        // rotated model turns with it.
        extraAngle = KtGeVector3d::kXAxis.angleTo(x, z);
    }
    const double theta = extraAngle + info->angle;
    const KtGePoint3d insertion = m * info->insertionPoint;

    PvGsDeviceImpl *device = gsDevice();
    int deviceWidth = 0, deviceHeight = 1;
    if (device)
        device->getSize(deviceWidth, deviceHeight);
    KtGsDCRect viewport;
    view->getViewport(viewport);
    // Pixels per drawing unit: a viewport 1080 high over a field of 54 gives 20, so text of height
    // 2.5 gets a font height of 50.
    const double sy = std::fabs(static_cast<double>(viewport.m_max.y - viewport.m_min.y))
                      / view->fieldHeight();
    const double sx = std::fabs(static_cast<double>(viewport.m_max.x - viewport.m_min.x)
                                / view->fieldWidth());

    const int chunk = textChunkLength(deviceHeight, sy, info->height, font.lfCharSet, count);
    const double fontHeight = std::fabs(info->height * sy);
    const double fontWidth = std::fabs(info->width * sx);
    // Converting a double beyond the LONG range is undefined, so large values are capped. The
    // comparison also fails for NaN, which ends up at the cap too.
    font.lfHeight = fontHeight < 2147483647.0 ? static_cast<LONG>(fontHeight) : 2147483647;
    if (font.lfHeight == 0)
        font.lfHeight = 1;
    font.lfWidth = fontWidth < 2147483647.0 ? static_cast<LONG>(fontWidth) : 2147483647;
    const int escapement = textEscapement(theta);
    font.lfEscapement = escapement;
    p->setFontIndirect(&font);

    p->setBackground(device ? device->getBackgroundColor() & 0xFFFFFF : 0);
    // Highlighted text keeps the background mode and pen colour the painter already has.
    if (!(m_drawMode & kHighlight)) {
        p->setBkMode((m_drawMode & kOpaqueText) ? 2 : 1);
        p->setPenColor(m_penColor);
    }

    std::vector<int> ownAdvances;
    // The static array is shared and overwritten by each chunk; ExTextOut reads it before the next
    // chunk is measured. Only a chunk over 32, which textChunkLength returns just for the
    // one-piece character sets, needs its own storage.
    int *pixelAdvances = g_textAdvances;
    if (chunk > 32) {
        ownAdvances.assign(static_cast<size_t>(count), 0);
        pixelAdvances = ownAdvances.data();
    }

    double sum = 0.0;
    double carried = 0.0;
    KtGePoint3d chunkStart = insertion;
    int first = 0;
    int lastResult = 0;
    while (first < count) {
        const int n = std::min(count - first, chunk);
        for (int i = 0; i < n; ++i) {
            const double a = std::fabs(sx * advances[first + i]);
            const double whole = std::trunc(a);
            // The cut-off fractions are carried forward so that rounding does not shorten the
            // text. Two advances of 10.6 become 10 and 11: the carry goes from 0.6 to 1.2, gives
            // one extra pixel and keeps 0.2. It runs on across chunks.
            carried += a - whole;
            pixelAdvances[i] = static_cast<int>(whole + carried);
            if (carried > 1.0)
                carried -= 1.0;
            // A line break is replaced in the local copy only, so the character count and the
            // advances stay aligned.
            if (text[first + i] == L'\n')
                text[first + i] = L'\0';
            // Summed in unrounded drawing units, not pixels, because the next chunk's start is
            // computed from it.
            sum += advances[first + i];
        }
        const QPoint at =
                textChunkOrigin(view, KtGePoint3d(chunkStart.x, chunkStart.y, insertion.z));
        p->save();
        // ExTextOut draws from 0, 0, so the chunk gets its position as well as its angle from this
        // call. The inner save and restore keep one chunk's rotation from adding to the next.
        p->Rotate(-escapement, at.x(), at.y());
        lastResult = ExTextOut(p, 0, 0, 0, nullptr, text.data() + first, n, pixelAdvances);
        p->restore();
        // Measured from the insertion point along the text direction, so pixel errors inside a
        // chunk do not build up. With insertion (5, 3), angle 0 and a sum of 12 the next chunk
        // starts at (17, 3).
        chunkStart = KtGePoint3d(insertion.x + sum * std::cos(theta),
                                 insertion.y + sum * std::sin(theta), insertion.z);
        first += n;
    }
    p->restore();
    return lastResult == 1;
}

// The pixel position is cut towards zero, not rounded: 10.9 becomes 10 and -0.5 becomes 0.
QPoint PvGrQtPainterRenderer::textChunkOrigin(PvGsViewImpl *view, const KtGePoint3d &at)
{
    const KtGePoint3d pixel = view->rp2dToPixelMatrix() * at;
    return QPoint(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}

// Draws one character per call so that the given advances, not the font's, decide the spacing:
// advances 7 and 8 put three characters at x, x + 7 and x + 15. Without advances x does not move.
// The result is 1 even when there is nothing to draw.
int PvGrQtPainterRenderer::ExTextOut(PvQtPainterWrapper *painter, int x, int y, unsigned int,
                                     const CRect *, const wchar_t *text, int count,
                                     const int *advances)
{
    if (!painter || !text)
        return 1;
    for (int i = 0; i < count; ++i) {
        painter->drawText(x, y, text + i, 1);
        if (advances)
            x += advances[i];
    }
    return 1;
}

// ---- Clipping ----------------------------------------------------------------------------------

void PvGrQtPainterRenderer::setClipRgn(CGrPolygonRegion *region)
{
    tagPOINT *points = nullptr;
    unsigned int *counts = nullptr;
    unsigned int polygons = 0;
    if (!region) {
        m_clipRegion.setNull();
    } else {
        // getClipRgn and this method both skip copying the member region onto itself.
        if (region != &m_clipRegion)
            m_clipRegion.copy(*region);
        m_clipRegion.getClipData(&points, &counts, &polygons);
    }
    if (m_pDoubleBuffer) {
        if (PvQtPainterWrapper *mem = m_pDoubleBuffer->memPainter())
            mem->setClipRegion(points, counts, polygons);
        if (PvQtPainterWrapper *front = m_pDoubleBuffer->frontPainter())
            front->setClipRegion(points, counts, polygons);
    } else if (PvQtPainterWrapper *p = painter()) {
        p->setClipRegion(points, counts, polygons);
    }
}

int PvGrQtPainterRenderer::getClipRgn(CGrPolygonRegion *region)
{
    if (region && region != &m_clipRegion)
        region->copy(m_clipRegion);
    return 1;
}

// Switches clip, drawing mode and matrices over to a view and hands the old clip and mode back
// through the arguments for a later restore. Without a PvGsViewImpl, clipping is removed and the
// mode becomes 0.
void PvGrQtPainterRenderer::changeStat(CGrPolygonRegion *savedRegion, unsigned int &drawMode,
                                       bool &gdiFlag, KtGsView *view)
{
    PvGsViewImpl *gsView = dynamic_cast<PvGsViewImpl *>(view);
    if (!gsView) {
        drawMode = setDrawMode(0);
        getClipRgn(savedRegion);
        setClipRgn(static_cast<CGrPolygonRegion *>(nullptr));
        gdiFlag = useGDI(false);
        return;
    }
    // The old clip has to be saved before setClipRgn overwrites m_clipRegion.
    getClipRgn(savedRegion);
    KtGsDCRect viewport;
    gsView->getViewport(viewport);
    CGrPolygonRegion rect(kPolygonRegion);
    rect.createFromRect(viewport.m_min.x, viewport.m_min.y, viewport.m_max.x, viewport.m_max.y,
                        kPolygonRegion);
    CGrPolygonRegion *own = gsView->getClipRegion();
    if (!own || own->isNull()) {
        // The local rectangle may go out of scope afterwards, since setClipRgn works from its own
        // copy. gdiFlag is not written on this path and keeps the caller's value.
        setClipRgn(&rect);
    } else {
        // The view's region is cut down to the viewport first, so nothing is drawn outside the
        // viewport even if the region reaches further.
        own->clip(rect, kRegionAnd);
        setClipRgn(own);
        gdiFlag = useGDI(true);
    }
    drawMode = setDrawMode(8);
    m_worldToDevice = gsView->worldToDeviceMatrix();
    m_limitToWorld = gsView->limit2dToWcsMatrix(false);
    // Must follow both assignments, as the derived matrices depend on the view's new ones.
    updateDerivedMatrices();
}
