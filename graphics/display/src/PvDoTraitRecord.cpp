// Replay of the trait records: pen, brush and layer of the records up to the next trait record.

#include "PvDoTraitRecord.h"

#include "ITavoGrRenderer.h"
#include "PvDoDrawInfo.h"
#include "PvDoSelectorLink.h"
#include "PvGiContextImpl.h"
#include "PvGiLayerTraitsData.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"

#include <cstdint>

namespace {

// Flag bit 8 hides a layer. A layer without traits counts as hidden too, so callers may use the
// traits after a true result without a null check.
bool layerShown(const PvGiLayerTraitsData *traits)
{
    return traits && !(traits->flags & 8);
}

bool plotGeneration(const PvGsViewImpl *view)
{
    const PvGiContextImpl *context = view ? view->userGiContext() : nullptr;
    return context && context->isPlotGeneration();
}

// Gives null if the renderer's device is of another class. The two helpers below accept that and
// answer with weight 1 and colour 0.
PvGsDeviceImpl *deviceOf(ITavoGrRenderer &renderer)
{
    return dynamic_cast<PvGsDeviceImpl *>(renderer.getDevice());
}

int lineWeightOf(PvGsDeviceImpl *device, int lineWeight)
{
    return device ? device->getLineWeight(lineWeight) : 1;
}

unsigned int rgbOf(PvGsDeviceImpl *device, const KtCmEntityColor &color, unsigned int flags)
{
    return device ? device->getRGBColor(color, flags) : 0;
}

long long layerKey(const KtDbObjectId &layer)
{
    // The key is the address of the id's stub: equal ids give equal keys, but the number means
    // nothing outside this run of the program.
    return static_cast<long long>(reinterpret_cast<intptr_t>(static_cast<KtDbStub *>(layer)));
}

} // namespace

const PvGiLayerTraitsData *PvDoTraitRecord::layerTraits(const PvDoDrawInfo &drawInfo) const
{
    const PvGsViewImpl *view = drawInfo.view;
    return view ? view->getLayerTraits(m_layer) : nullptr;
}

// A weight of -1 takes the layer's weight, or stays -1 without layer traits; -2 is passed to the
// device as -3, and other values go unchanged. The renderer must not be null here.
int PvDoTraitRecord::penWidth(PvDoDrawInfo &drawInfo, const PvGiLayerTraitsData *traits) const
{
    PvGsDeviceImpl *device = deviceOf(*drawInfo.renderer);
    if (m_lineWeight == -1)
        return lineWeightOf(device, traits ? traits->lineweight : -1);
    if (m_lineWeight == -2)
        return lineWeightOf(device, -3);
    return lineWeightOf(device, m_lineWeight);
}

bool PvDoTraitRecord::passesFilter(PvDoDrawInfo &drawInfo) const
{
    const PvVector<int> &filter = drawInfo.subEntityFilter;
    if (filter.isEmpty())
        return true;
    for (int i = 0; i < filter.length(); ++i) {
        if (filter[i] == m_selectionMarker)
            return true;
    }
    // The rejected record's traits are forgotten, so the next trait record sets pen and brush
    // afresh instead of matching the cache.
    drawInfo.traitCache.valid = false;
    return false;
}

// Stores the values that PvDoTraitRecord::draw() compares. A further trait that affects the pen
// must be added both here and there, or a record differing only in it would be taken as already
// set. The style field holds the line weight.
void PvDoTraitRecord::storeCache(PvDoDrawInfo &drawInfo, unsigned int mode, bool faded) const
{
    PvDoDrawInfo::TraitCache &cache = drawInfo.traitCache;
    cache.layer = m_layer;
    cache.style = unsigned(int(m_lineWeight));
    cache.color = m_color;
    cache.transparency = m_transparency.serializeOut();
    cache.valid = true;
    cache.flags = mode;
    cache.faded = faded;
}

// A transparency of its own wins, then the layer's. Whatever is left, including by-layer without
// layer traits, is drawn opaque at 255.
unsigned char PvDoTraitRecord::drawnAlpha(const PvGiLayerTraitsData *traits) const
{
    if (m_transparency.isByAlpha())
        return m_transparency.alpha();
    if (m_transparency.isByLayer() && traits)
        return traits->alpha;
    return 255;
}

// Returns false without a renderer, on a hidden layer, or when the filter rejects the marker.
// Otherwise pen, brush and alpha are set, or found already set through the cache.
bool PvDoTraitRecord::draw(PvDoDrawInfo &drawInfo)
{
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;
    const unsigned int mode = renderer->getDrawMode();
    const bool faded = drawInfo.grayed || !drawInfo.lit;
    const PvDoDrawInfo::TraitCache &cache = drawInfo.traitCache;
    if (cache.valid && cache.layer == m_layer && cache.style == unsigned(int(m_lineWeight))
        && cache.color == m_color && cache.transparency == m_transparency.serializeOut()
        && cache.flags == mode && cache.faded == faded)
        return passesFilter(drawInfo);

    PvGsViewImpl *view = drawInfo.view;
    const PvGiLayerTraitsData *traits = nullptr;
    if (view && !m_layer.isNull() && !drawInfo.layersIgnored) {
        traits = view->getLayerTraits(m_layer);
        if (!layerShown(traits)) {
            drawInfo.traitCache.valid = false;
            return false;
        }
    }

    PvGsDeviceImpl *device = deviceOf(*renderer);
    const int width = penWidth(drawInfo, traits);
    unsigned int flags = mode;
    // The extra bits go only into the colour lookup. The cache keeps the plain mode, because that
    // is what the next draw reads from the renderer and compares.
    if (faded)
        flags |= 0x80;
    if (traits && (traits->flags & 0x20) && !plotGeneration(view))
        flags |= 0x40; // locked layers fade, except in a plot

    KtCmEntityColor color = m_color;
    // By-layer comes in two forms, the colour method itself and colour index 256. Both take the
    // layer's colour, or index 7 when there are no layer traits.
    if (m_color.isByLayer() || (m_color.isByACI() && m_color.colorIndex() == 256)) {
        if (traits) {
            color = traits->color;
        } else {
            color = KtCmEntityColor();
            (void)color.setColorIndex(7);
        }
    }
    const unsigned int rgb = rgbOf(device, color, flags);
    renderer->setPen(rgb, width, 0, 0);
    renderer->setBrush(rgb, 0);
    renderer->setAlpha(drawnAlpha(traits));

    // Must come before passesFilter(), which clears the valid flag on a rejection; stored
    // afterwards, the cache would be valid again.
    storeCache(drawInfo, mode, faded);
    if (traits && !m_layer.isNull())
        renderer->setLayer(layerKey(m_layer), traits->name.c_str());
    return passesFilter(drawInfo);
}

void PvDoTraitRecord::copyTraitsTo(PvDoTraitRecord &other) const
{
    other.m_color = m_color;
    other.m_layer = m_layer;
    other.m_lineWeight = m_lineWeight;
    other.m_selectionMarker = m_selectionMarker;
    other.m_transparency = m_transparency;
}

PvDoDisplayRecord *PvDoTraitRecord::copy()
{
    auto *other = new PvDoTraitRecord;
    copyTraitsTo(*other);
    return other;
}

void PvDoTraitRecord::transform(const PvGrMatrix3d &) {}

bool PvDoTraitRecord::calExtents(KtGeExtents3d &, const PvGrMatrix3d &)
{
    // A trait record has no geometry, so the caller's extents are left as they are.
    return false;
}

bool PvDoTraitRecord::isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &, long long &marker)
{
    // The marker is handed out although the answer is false, as the record itself can never be
    // hit.
    marker = m_selectionMarker;
    return false;
}

bool PvDoTraitRecord::isTraitRecord()
{
    return true;
}

// Finds the last record governed by this one. For a list of trait, A, B, trait, the first trait
// returns B; it returns itself if another trait record or the end follows directly.
PvDoDisplayRecord *PvDoTraitRecord::getSkipRecord()
{
    PvDoDisplayRecord *last = this;
    for (PvDoDisplayRecord *next = getNext(); next && !next->isTraitRecord();
         next = next->getNext())
        last = next;
    return last;
}

// Returns false only when there is no view, and selectable is then still true. includeInvisible
// admits a hidden layer, but a layer without traits stays unselectable.
bool PvDoTraitRecord::checkCurrentSegmentSelect(const PvDoSelectContext &context, bool &selectable)
{
    selectable = true;
    const PvGsViewImpl *view = context.view;
    if (!view)
        return false;
    if (!m_layer.isNull()) {
        const PvGiLayerTraitsData *traits = view->getLayerTraits(m_layer);
        if (!traits || ((traits->flags & 8) && !context.includeInvisible))
            selectable = false;
    }
    return true;
}

bool PvDoTraitRecord::checkCurrentSegmentDisplay(PvDoDrawInfo &drawInfo, int &displayed)
{
    displayed = 1;
    if (drawInfo.view && !m_layer.isNull() && !layerShown(layerTraits(drawInfo)))
        displayed = 0;
    return true;
}

bool PvDoTraitRecord::getValidRGBColor(PvDoDrawInfo &drawInfo, unsigned int &color)
{
    // On a false return the caller's colour is left unwritten.
    if (drawInfo.view && !m_layer.isNull() && !layerShown(layerTraits(drawInfo)))
        return false;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;
    color = rgbOf(deviceOf(*renderer), m_color, renderer->getDrawMode());
    return true;
}

bool PvDoLayerTraitRecord::draw(PvDoDrawInfo &)
{
    // Reports success without touching the renderer or the cache, so the pen set before stays in
    // force.
    return true;
}

PvDoDisplayRecord *PvDoLayerTraitRecord::copy()
{
    auto *other = new PvDoLayerTraitRecord;
    copyTraitsTo(*other);
    other->m_byte0 = m_byte0;
    other->m_byte1 = m_byte1;
    other->m_byte2 = m_byte2;
    return other;
}

// Unlike the base class, this sets the pen on every call without asking the cache, and it needs a
// view as well as a renderer.
bool PvDoPlotStyleTraitRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (drawInfo.plotStylesOff)
        return PvDoTraitRecord::draw(drawInfo);
    ITavoGrRenderer *renderer = drawInfo.renderer;
    PvGsViewImpl *view = drawInfo.view;
    if (!renderer || !view)
        return false;

    PvGsDeviceImpl *device = deviceOf(*renderer);
    const bool takeTraits = !m_layer.isNull() && !drawInfo.layersIgnored;
    // The traits may be null from here on. penWidth() and drawnAlpha() accept that, and
    // layerShown() rejects it before the name is read.
    const PvGiLayerTraitsData *traits = takeTraits ? view->getLayerTraits(m_layer) : nullptr;
    const int width = penWidth(drawInfo, traits);

    unsigned int rgb = rgbOf(device, m_color, renderer->getDrawMode());
    const unsigned int background = device ? device->getBackgroundColor() : 0;
    // Screening works on the device colour and comes before the conversion to gray, so the gray is
    // that of the screened colour.
    rgb = screenColor(rgb, background, m_screening);
    if (m_gray)
        rgb = grayColor(rgb);

    // Line type, end, join and pen kind fill separate bits of one value. A line type other than
    // the two named, butt ends, a miter join and width 3 give 7 + 0x200 + 0x2000 + 0x10000 =
    // 0x12207.
    int style =
            (m_plotLineType != KtPs::kSolid && m_plotLineType != KtPs::kUseObjectLinetype) ? 7 : 0;
    if (m_endStyle == KtPs::kEndStyleSquare)
        style |= 0x100;
    else if (m_endStyle == KtPs::kEndStyleButt)
        style |= 0x200;
    if (m_joinStyle == KtPs::kJoinStyleBevel)
        style |= 0x1000;
    else if (m_joinStyle == KtPs::kJoinStyleMiter)
        style |= 0x2000;
    if (!(width <= 1 && plotGeneration(view)))
        style |= 0x10000; // a geometric pen, except for the thinnest lines of a plot
    const int pattern = m_plotLineType == KtPs::kUseObjectLinetype ? 0 : int(m_plotLineType);

    renderer->setPen(rgb, width, style, pattern);
    renderer->setBrush(rgb, brushStyle(m_fillStyle));
    renderer->setAlpha(drawnAlpha(traits));

    if (takeTraits) {
        if (!layerShown(traits)) {
            // The pen has already been changed at this point, so the cache no longer describes it.
            // Left valid, it could let a later record draw with this record's pen.
            drawInfo.traitCache.valid = false;
            return false;
        }
        renderer->setLayer(layerKey(m_layer), traits->name.c_str());
    }
    storeCache(drawInfo, renderer->getDrawMode(), drawInfo.grayed || !drawInfo.lit);
    return passesFilter(drawInfo);
}

PvDoDisplayRecord *PvDoPlotStyleTraitRecord::copy()
{
    auto *other = new PvDoPlotStyleTraitRecord;
    copyTraitsTo(*other);
    other->m_screening = m_screening;
    other->m_gray = m_gray;
    other->m_plotLineType = m_plotLineType;
    other->m_endStyle = m_endStyle;
    other->m_joinStyle = m_joinStyle;
    other->m_fillStyle = m_fillStyle;
    return other;
}
