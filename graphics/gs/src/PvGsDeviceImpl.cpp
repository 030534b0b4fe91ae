// The device's colours, lineweights and properties.

#include "PvGsDeviceImpl.h"

#include "ITavoGrRenderer.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbSymbolUtilities.h"
#include "KtFontServices.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtRxService.h"
#include "PvAciPalette.h"
#include "PvDoManager.h"
#include "PvGiPaperHelper.h"
#include "PvGrAlphaFillRectRenderer.h"
#include "PvGrLineWeightConverter.h"
#include "PvGrRenderer.h"
#include "PvGsDbViewDcs.h"
#include "PvGsEnvironment.h"
#include "PvGsHostServices.h"
#include "PvGsLineweightScale.h"
#include "PvGsProgressHelpher.h"
#include "PvGsViewImpl.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "CGrPolygonRegion.h"
#include "CpvColor.h"

short g_sEnhancementMode = 0;

namespace {

// A new dictionary from the kernel services of the system registry, or null before the runtime
// system is started.
KtRxDictionary *newPropertyDictionary()
{
    // Each step of the lookup can come back null and the next one tests for it, so a missing
    // service ends in null and not in a crash.
    KtRxDictionary *registry = ktrxSysRegistry();
    auto *services = registry ? KtRxDictionary::cast(registry->at(L"ServiceDictionary")) : nullptr;
    KtRxKernel *kernel = services ? KtRxKernel::cast(services->at(L"KernelServices")) : nullptr;
    return kernel ? kernel->newKtRxDictionary(8, true, true, false) : nullptr;
}

bool emptyName(const wchar_t *name)
{
    return !name || !*name;
}

} // namespace

// Where the values live is settled here once: in the kernel's dictionary when there is one,
// otherwise in m_values. The other methods choose the store by testing m_pDictionary.
PvGsProperties::PvGsProperties() : m_pDictionary(newPropertyDictionary()) {}

PvGsProperties::~PvGsProperties()
{
    delete m_pDictionary;
}

PvGsPropertyValue *PvGsProperties::getAt(const wchar_t *name) const
{
    // An empty name is never stored by putAt, so it can be answered without a lookup. The pointer
    // returned for other names stays owned by the properties.
    if (emptyName(name))
        return nullptr;
    if (m_pDictionary)
        return dynamic_cast<PvGsPropertyValue *>(m_pDictionary->at(name));
    auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : it->second.get();
}

void PvGsProperties::putAt(const wchar_t *name, PvGsPropertyValue *value)
{
    // The properties take ownership of the value in every case, so a value that cannot be stored
    // under a name is deleted here and not left to the caller.
    if (emptyName(name)) {
        delete value;
        return;
    }
    if (m_pDictionary) {
        // The dictionary deletes what it replaces or removes.
        if (!value) {
            delete m_pDictionary->remove(name);
            return;
        }
        unsigned int id = 0;
        // Getting the same pointer back is taken as a refusal: the value did not enter the
        // dictionary and has to be deleted here.
        KtRxObject *refused = m_pDictionary->atPut(name, value, id);
        if (refused == value)
            delete value;
        return;
    }
    // Null removes the entry, so m_values never keeps a name with a null value through this path.
    if (!value) {
        m_values.erase(name);
        return;
    }
    m_values[name].reset(value);
}

PvGsDeviceImpl::PvGsDeviceImpl() = default;

PvGsDeviceImpl::PvGsDeviceImpl(void *window, void *, bool flag)
    : m_window(window), m_constructionFlag(flag)
{}

PvGsDeviceImpl::~PvGsDeviceImpl()
{
    // The index manager is fetched only when this device has a tree to give back.
    if (m_pModelSpaceIndex || m_pPaperSpaceIndex) {
        TavoSpaceIndexManager *indexes = TavoSpaceIndexManager::getInstance();
        indexes->destroyModelspaceTree(m_pModelSpaceIndex);
        indexes->destroyPaperspaceTree(m_pPaperSpaceIndex);
        m_pModelSpaceIndex = nullptr;
        m_pPaperSpaceIndex = nullptr;
    }
    // A view leaving its device may erase itself from it: walk a copy, last view first.
    const std::vector<KtGsView *> views = m_views;
    // The dynamic_cast skips views of other classes; only a PvGsViewImpl is told that its device
    // goes away.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (auto *view = dynamic_cast<PvGsViewImpl *>(*it))
            view->setDevice(nullptr);
    // The views kept for their application viewports no longer have a device either.
    for (KtGsView *view : m_supplementViews)
        if (auto *impl = dynamic_cast<PvGsViewImpl *>(view))
            impl->forgetDevice(this);
    // The views and the manager are only referred to, so their pointers are dropped without a
    // delete. The lineweight converter and the palette array belong to the device and are deleted
    // below.
    m_pOverallView = nullptr;
    m_views.clear();
    m_supplementViews.clear();
    m_pManager = nullptr;
    delete m_pLineWeight;
    delete[] m_pPalette;
}

PvGsEnvironment *PvGsDeviceImpl::environment() const
{
    // Null when no environment was put, or when the value under that name has another type.
    // Callers test for it and use defaults of their own.
    return dynamic_cast<PvGsEnvironment *>(m_properties.getAt(L"Environment"));
}

namespace {

unsigned int rgbWord(unsigned int red, unsigned int green, unsigned int blue)
{
    // Red goes to the low byte and blue to the third: 255, 128, 0 becomes 0x0080FF. The top byte
    // stays zero.
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

// Each channel multiplied by factor and truncated.
unsigned int scaled(unsigned int color, double factor)
{
    unsigned int out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        double v = ((color >> shift) & 0xFF) * factor;
        // Written as a negated comparison so that a NaN also becomes 0; converting a NaN to an
        // integer would be undefined.
        if (!(v > 0.0))
            v = 0.0;
        if (v > 255.0)
            v = 255.0;
        // The cast drops the fraction: 255 at a factor of 0.5 is 127.5 and is stored as 127.
        out |= static_cast<unsigned int>(v) << shift;
    }
    return out;
}

} // namespace

// Resolves an entity colour to a word with red in the low byte. The fade factor is worked out
// first, then the colour method picks the source, and the XOR with the background comes last.
// Colours taken from the background are not faded.
unsigned int PvGsDeviceImpl::getRGBColor(const KtCmEntityColor &color, unsigned int flags) const
{
    double factor = 1.0;
    if (flags & (kLockedFade | kSecondFade)) {
        const PvGsEnvironment *env = environment();
        if (flags & kLockedFade) {
            // A negative layerLockFade switches this fade off, so the factor returns to 1.0.
            // Without an environment the fade is one half.
            factor = env ? env->layerLockFade : 0.5;
            if (factor < 0.0)
                factor = 1.0;
        }
        // The two fades multiply: with no environment and both flags set the factor is 0.5 * 0.5 =
        // 0.25, and a channel of 200 becomes 50.
        if (flags & kSecondFade)
            factor *= env ? env->secondaryFade : 0.5;
    }
    const unsigned int background = m_background;
    // This return comes before the XOR at the end, so kXorBackground has no effect when
    // kBackground is set too.
    if (flags & kBackground)
        return background;
    unsigned int out = 0;
    switch (color.colorMethod()) {
    case KtCmEntityColor::kByColor:
        out = scaled(rgbWord(color.red(), color.green(), color.blue()), factor);
        break;
    case KtCmEntityColor::kByACI:
        // Index 257 stands for the background and needs no palette. The other indexes are looked
        // up in the palette; without one the result stays 0.
        if (color.colorIndex() == 257)
            out = background;
        else if (m_pPalette)
            out = scaled(getRGBColor(int(color.colorIndex())), factor);
        break;
    case KtCmEntityColor::kForeground:
        // The foreground is drawn as index 7, which setBackgroundColor recomputes to suit the
        // background.
        if (m_pPalette)
            out = scaled(getRGBColor(7), factor);
        break;
    case KtCmEntityColor::kNone:
        out = background;
        break;
    default:
        out = 0;
        break;
    }
    // A colour that resolved to the background itself, such as kNone, becomes 0 here.
    if (flags & kXorBackground)
        out ^= background;
    return out;
}

unsigned int PvGsDeviceImpl::getRGBColor(int index) const
{
    // Indexes count from 1 while the array counts from 0, with four bytes an entry: index 7 is
    // read at byte 24. Index 0 and indexes past the end give 0.
    if (!m_pPalette || index < 1 || index > m_paletteSize)
        return 0;
    const unsigned char *entry = m_pPalette + 4 * (index - 1);
    return rgbWord(entry[0], entry[1], entry[2]);
}

unsigned int PvGsDeviceImpl::getBackgroundColor() const
{
    // This is the value as it was set, with its top byte; m_background holds the same colour cut
    // to 24 bits for colour arithmetic.
    return m_backgroundColor;
}

void PvGsDeviceImpl::setPaperInfo(bool showBackground, bool showShadow, bool showPlotableArea,
                                  const KtGePoint3d *paperOutline, const KtGePoint3d *printableArea,
                                  const KtGePoint3d *shadowOutline, int cornerCount)
{
    // A new helper is made on each call and replaces the one stored before, so pointers to the
    // earlier PaperInfo must not be kept across this call.
    auto *paper = new PvGiPaperHelper; // the properties own it
    paper->showBackground = showBackground;
    paper->showShadow = showShadow;
    paper->showPlotableArea = showPlotableArea;
    // With a count outside 1 to 64 the helper is still stored with its three flags, but its
    // outlines stay empty. Each outline that is not null must hold cornerCount points.
    if (cornerCount > 0 && cornerCount <= 64) {
        for (int i = 0; i < cornerCount; ++i) {
            if (paperOutline)
                paper->paperOutline.append(paperOutline[i]);
            if (printableArea)
                paper->printableArea.append(printableArea[i]);
            if (shadowOutline)
                paper->shadowOutline.append(shadowOutline[i]);
        }
    }
    m_properties.putAt(L"PaperInfo", paper);
}

bool PvGsDeviceImpl::setAlphaFillRect(KtGsView *view, const KtGePoint3d &first,
                                      const KtGePoint3d &second, bool modelSpace)
{
    // One data object is kept and updated in place, so a pointer got from the properties sees
    // later changes.
    auto *data = dynamic_cast<PvGrAlphaFillRectData *>(m_properties.getAt(L"AlphaFillData"));
    if (!data) {
        data = new PvGrAlphaFillRectData; // the properties own it
        m_properties.putAt(L"AlphaFillData", data);
    }
    data->m_bModelSpace = modelSpace;
    data->m_pGsView = view;
    // A null view leaves the last corners as they were; only the view pointer and the space flag
    // change.
    if (view) {
        data->m_ptFirst = first;
        data->m_ptSecond = second;
    }
    return true;
}

void PvGsDeviceImpl::setBackgroundColor(unsigned int color)
{
    m_backgroundColor = color;
    // The mask removes the top byte, so that comparing and XOR-ing with 24-bit colours works on
    // the channels alone.
    m_background = color & 0xFFFFFFu;
    if (!m_pPalette)
        return;
    // The index colours follow the new background (index 7 and the foreground with its
    // lightness); entries beyond the standard 256 keep their colours.
    CpvColor background;
    (void)background.SetColor(CpvColor::kTrueColor, 0, m_background, nullptr);
    tagRGBQUAD entries[kPvAciPaletteCount];
    // When the colours cannot be computed the old palette stays whole, though the background has
    // already changed.
    if (!FillAciPalette(entries, background))
        return;
    // The palette may be shorter than the standard one, and writing past m_paletteSize would leave
    // the array. With 16 entries only the first 16 are refreshed.
    const int count = std::min(m_paletteSize, kPvAciPaletteCount);
    for (int i = 0; i < count; ++i) {
        unsigned char *entry = m_pPalette + 4 * i;
        entry[0] = entries[i].rgbRed;
        entry[1] = entries[i].rgbGreen;
        entry[2] = entries[i].rgbBlue;
        entry[3] = 0;
    }
}

// Entries are four bytes each, in the order red, green, blue and one more byte that getRGBColor
// does not read. The bytes are copied, so the caller keeps its array.
void PvGsDeviceImpl::setLogicalPalette(const unsigned char *entries, int count)
{
    // No entries means no palette: index colours then resolve to 0 until another one is set.
    if (!entries || count <= 0) {
        delete[] m_pPalette;
        m_pPalette = nullptr;
        m_paletteSize = 0;
        return;
    }
    // The array grows but does not shrink while a palette is set. Setting 16 entries over 256
    // leaves m_paletteSize at 256, and indexes 17 to 256 stay usable.
    if (!m_pPalette || count > m_paletteSize) {
        delete[] m_pPalette;
        m_pPalette = new unsigned char[4 * static_cast<size_t>(count)];
        m_paletteSize = count;
    }
    // A shorter palette goes into the array kept; the entries past it keep their colours.
    std::memmove(m_pPalette, entries, 4 * static_cast<size_t>(count));
}

void PvGsDeviceImpl::setLogicalPalette(const KtGsColor *palette, int count)
{
    // Unlike the byte version, this one ignores missing input and keeps the current palette.
    if (!palette || count <= 0)
        return;
    // Each colour word is split into bytes from the low end, so 0x00FFFF becomes FF, FF, 00, 00:
    // red and green full, blue empty. The temporary array can go at the end because the byte
    // version copies it.
    std::vector<unsigned char> entries(4 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        entries[4 * i] = static_cast<unsigned char>(palette[i] & 0xFF);
        entries[4 * i + 1] = static_cast<unsigned char>((palette[i] >> 8) & 0xFF);
        entries[4 * i + 2] = static_cast<unsigned char>((palette[i] >> 16) & 0xFF);
        entries[4 * i + 3] = static_cast<unsigned char>((palette[i] >> 24) & 0xFF);
    }
    setLogicalPalette(entries.data(), count);
}

bool PvGsDeviceImpl::initLineWeight(PvGrLineWeightConverter *converter)
{
    if (!converter)
        return false;
    // The device owns the converter from here on. The comparison keeps a second call with the same
    // converter from deleting the object it is about to keep.
    if (converter != m_pLineWeight) {
        delete m_pLineWeight;
        m_pLineWeight = converter;
    }
    return true;
}

int PvGsDeviceImpl::getLineWeight(int lineweight) const
{
    // Until a converter is set, every lineweight comes out as 1.
    return m_pLineWeight ? m_pLineWeight->getLineWeight(lineweight) : 1;
}

void PvGsDeviceImpl::getSize(int &width, int &height) const
{
    width = m_width;
    height = m_height;
}

void PvGsDeviceImpl::onSize(int width, int height)
{
    // The new size has to be stored first, because the viewport rectangles below are computed from
    // m_width and m_height.
    m_width = width;
    m_height = height;
    if (m_pRenderer)
        (void)m_pRenderer->resize(width, height);
    // The loop walks a copy of the list, so a change to m_views during a call on a view cannot
    // invalidate the iteration.
    for (KtGsView *view : std::vector<KtGsView *>(m_views)) {
        auto *impl = dynamic_cast<PvGsViewImpl *>(view);
        if (!impl)
            continue;
        KtGePoint2d lowerLeft;
        KtGePoint2d upperRight;
        // The corners are read back as points and turned into a device rectangle for the new size,
        // so each view keeps its place relative to the device.
        impl->getViewport(lowerLeft, upperRight);
        impl->setViewport(viewDeviceRect(lowerLeft, upperRight, m_width, m_height));
    }
    auto *overall = dynamic_cast<PvGsViewImpl *>(m_pOverallView);
    if (!overall)
        return;
    // Read after the first loop, when the overall view already has its new rectangle; taken
    // earlier, the matrix would still describe the old size. The other views are then adjusted to
    // it.
    const KtGeMatrix3d adjust = overall->worldToDeviceMatrix();
    for (KtGsView *view : std::vector<KtGsView *>(m_views)) {
        auto *impl = dynamic_cast<PvGsViewImpl *>(view);
        if (impl && view != m_pOverallView)
            impl->setViewportPosAdjustMatrix(adjust);
    }
}

ITavoGrRenderer *PvGsDeviceImpl::getRenderer()
{
    return m_pRenderer;
}

PvGsManagerImpl *PvGsDeviceImpl::getManager() const
{
    return m_pManager;
}

void PvGsDeviceImpl::setManager(KtGsManager *manager)
{
    // A manager of another class is stored as null, and the code that uses m_pManager treats that
    // as having no manager.
    m_pManager = dynamic_cast<PvGsManagerImpl *>(manager);
}

bool PvGsDeviceImpl::createRegion(CGrPolygonRegion *region, const tagPOINT *points,
                                  const unsigned int *counts, unsigned int polygonCount,
                                  int fillMode)
{
    if (!region || !points || !counts)
        return false;
    return region->create(points, counts, polygonCount, kPolygonRegion, fillMode);
}

bool PvGsDeviceImpl::createRegion(CGrPolygonRegion *region, const tagPOINT *points,
                                  unsigned int count, int fillMode)
{
    if (!region || !points)
        return false;
    return region->create(points, count, kPolygonRegion, fillMode);
}

bool PvGsDeviceImpl::createRegionFromRect(CGrPolygonRegion *region, int left, int top, int right,
                                          int bottom, int fillMode)
{
    return region && region->createFromRect(left, top, right, bottom, kPolygonRegion, fillMode);
}

namespace {

// Keeps a new region only when the fill succeeded.
CGrPolygonRegion *keptIfFilled(std::unique_ptr<CGrPolygonRegion> region, bool filled)
{
    // On failure the unique_ptr still owns the region and deletes it on return; on success
    // ownership passes to the caller.
    return filled ? region.release() : nullptr;
}

} // namespace

CGrPolygonRegion *PvGsDeviceImpl::createRegion(const tagPOINT *points, const unsigned int *counts,
                                               unsigned int polygonCount, int fillMode)
{
    // The region is allocated before the input is checked, and the version that fills an existing
    // region does the checking. The caller owns the result and can hand it to deleteClipRegion;
    // null means the fill failed.
    auto region = std::make_unique<CGrPolygonRegion>(kPolygonRegion);
    const bool filled = createRegion(region.get(), points, counts, polygonCount, fillMode);
    return keptIfFilled(std::move(region), filled);
}

CGrPolygonRegion *PvGsDeviceImpl::createRegion(const tagPOINT *points, unsigned int count,
                                               int fillMode)
{
    auto region = std::make_unique<CGrPolygonRegion>(kPolygonRegion);
    const bool filled = createRegion(region.get(), points, count, fillMode);
    return keptIfFilled(std::move(region), filled);
}

CGrPolygonRegion *PvGsDeviceImpl::createRegionFromRect(int left, int top, int right, int bottom,
                                                       int fillMode)
{
    auto region = std::make_unique<CGrPolygonRegion>(kPolygonRegion);
    const bool filled = createRegionFromRect(region.get(), left, top, right, bottom, fillMode);
    return keptIfFilled(std::move(region), filled);
}

void PvGsDeviceImpl::deleteClipRegion(CGrPolygonRegion *region)
{
    delete region;
}

void PvGsDeviceImpl::setPhysicalPalette(const KtGsColor *palette, int count)
{
    if (!palette || count <= 0)
        return;
    // The colours are copied into an array of exactly count entries that replaces the former one.
    // Null or a count below 1 keeps the former palette, as the test above returns first.
    m_pPhysicalPalette.reset(new KtGsColor[static_cast<size_t>(count)]);
    std::copy(palette, palette + count, m_pPhysicalPalette.get());
    m_physicalPaletteCount = count;
}

namespace {

void logNotPrintDevice(const char *operation)
{
    qWarning("%s was called on a device that does not print; the call is ignored.", operation);
}

} // namespace

bool PvGsDeviceImpl::setPrintContex(PvPlotConfigData *, void *)
{
    // The printing calls here do no work: this one answers false and the document and page calls
    // answer 0, each after a warning in the log.
    logNotPrintDevice("setPrintContex");
    return false;
}

int PvGsDeviceImpl::StartDoc(_DOCINFOW *)
{
    logNotPrintDevice("StartDoc");
    return 0;
}

int PvGsDeviceImpl::EndDoc()
{
    logNotPrintDevice("EndDoc");
    return 0;
}

int PvGsDeviceImpl::StartPage()
{
    logNotPrintDevice("StartPage");
    return 0;
}

int PvGsDeviceImpl::EndPage()
{
    logNotPrintDevice("EndPage");
    return 0;
}

KtGePoint3d *PvGsDeviceImpl::getViewClipRgnVertices(KtGsView *view) const
{
    // Null has two causes: the view was never given vertices, or its vertices were set to none or
    // cleared. The array remains owned by the device.
    auto it = m_viewClipVertices.find(view);
    return it == m_viewClipVertices.end() ? nullptr : it->second.get();
}

void PvGsDeviceImpl::setViewClipRgnVertices(KtGsView *view, const KtGePoint3d *points, int count)
{
    // The copy is finished before the map is touched. Null points or a count below 1 store an
    // empty entry, which reads the same as no entry. The count is not kept with the points, so
    // whoever reads them must know it.
    std::unique_ptr<KtGePoint3d[]> copy;
    if (points && count > 0) {
        copy.reset(new KtGePoint3d[static_cast<size_t>(count)]);
        std::copy(points, points + count, copy.get());
    }
    m_viewClipVertices[view] = std::move(copy);
}

void PvGsDeviceImpl::clearAllViewClipRgn()
{
    // The arrays are freed but the views stay in the map as keys. Pointers got earlier from
    // getViewClipRgnVertices are dangling after this.
    for (auto &entry : m_viewClipVertices)
        entry.second.reset();
}

void PvGsDeviceImpl::setProgressRegenFlag(void *window, bool running)
{
    // The window is passed to the progress helper by update, which also resets the flag at its
    // end; the window stays until the next call.
    m_progressWindow = window;
    m_progressRegen = running;
}

void PvGsDeviceImpl::getProgressRegenFlag(void *&window, bool &running) const
{
    window = m_progressWindow;
    running = m_progressRegen;
}

void PvGsDeviceImpl::setProgressPercentData(int index, double step)
{
    // Update sets this before each view it draws: the index of that view and the share of 100
    // percent that one view counts for.
    m_progressIndex = index;
    m_progressStep = step;
}

void PvGsDeviceImpl::getProgressPercentData(int &index, double &step) const
{
    index = m_progressIndex;
    step = m_progressStep;
}

void PvGsDeviceImpl::setModelSpaceIdAndEntNum(KtDbObjectId id, int count)
{
    // Writes the same id field as setModelSpaceId but leaves the spatial index alone, so it can be
    // used for counting without a rebuild.
    m_modelSpaceId = id;
    m_modelSpaceEntityCount = count;
}

void PvGsDeviceImpl::getModelSpaceIdAndEntNum(KtDbObjectId &id, int &count) const
{
    id = m_modelSpaceId;
    count = m_modelSpaceEntityCount;
}

void PvGsDeviceImpl::setPaperSpaceIdAndEntNum(KtDbObjectId id, int count)
{
    // The id goes into a field of its own. Were it m_paperSpaceId, a later setPaperSpaceId with
    // the same id would return at its equality test and make no index.
    m_paperSpaceCountId = id;
    m_paperSpaceEntityCount = count;
}

void PvGsDeviceImpl::getPaperSpaceIdAndEntNum(KtDbObjectId &id, int &count) const
{
    id = m_paperSpaceCountId;
    count = m_paperSpaceEntityCount;
}

void PvGsDeviceImpl::setModelSpaceId(KtDbObjectId id)
{
    m_modelSpaceId = id;
    // A null id is remembered, but the tree of the former model space stays until another id comes
    // or the device is destroyed.
    if (id.isNull())
        return;
    TavoSpaceIndexManager *indexes = TavoSpaceIndexManager::getInstance();
    // Each call with a non-null id rebuilds the tree, also when the id is the one already set. The
    // old tree is given back before its pointer is overwritten.
    indexes->destroyModelspaceTree(m_pModelSpaceIndex);
    m_pModelSpaceIndex = indexes->createTreeForModelspace(id);
}

void PvGsDeviceImpl::setPaperSpaceId(KtDbObjectId id)
{
    // Here the same id does nothing, unlike for the model space, where it forces a rebuild.
    if (id == m_paperSpaceId)
        return;
    m_paperSpaceId = id;
    if (id.isNull())
        return;
    // An existing paper space index is pointed at the new owner and kept; only the first non-null
    // id creates one.
    if (m_pPaperSpaceIndex)
        m_pPaperSpaceIndex->setOwnerSpaceId(id);
    else
        m_pPaperSpaceIndex = TavoSpaceIndexManager::getInstance()->createTreeForPaperspace(id);
}

bool PvGsDeviceImpl::invalidate()
{
    return m_pRenderer && m_pRenderer->invalidate();
}

bool PvGsDeviceImpl::invalidate(const KtGsDCRect &rect)
{
    return m_pRenderer && m_pRenderer->invalidate(rect);
}

// Clears the whole device or the part of rect that lies on it, and then tells the host's cursor
// hook, if set. The result says whether there is an area to draw, not whether the renderer cleared
// it: true is returned without a renderer too.
bool PvGsDeviceImpl::clearRenderArea(const KtGsDCRect *rect, KtGsDCRect &clamped, bool whole)
{
    const auto &syncCursor = PvGsHostServices::instance().syncCursorState;
    // In this branch rect is ignored and clamped is not written. Update depends on that: its
    // rectangle stays empty, which the later tests read as no restriction.
    if (whole) {
        if (m_pRenderer)
            (void)m_pRenderer->clear();
        if (syncCursor)
            syncCursor(this, nullptr, true);
        return true;
    }
    if (!rect)
        return false;
    // On a device 900 wide, x from -20 to 1000 becomes 0 to 900. The size must not be negative,
    // since clamp needs its lower bound not above the upper.
    clamped.m_min.x = std::clamp(rect->m_min.x, 0, m_width);
    clamped.m_max.x = std::clamp(rect->m_max.x, 0, m_width);
    clamped.m_min.y = std::clamp(rect->m_min.y, 0, m_height);
    clamped.m_max.y = std::clamp(rect->m_max.y, 0, m_height);
    // A rectangle wholly outside collapses: 950 to 1000 on a width of 900 becomes 900 to 900. It
    // is rejected, so neither the renderer nor the cursor hook is called.
    if (clamped.m_min.x >= clamped.m_max.x || clamped.m_min.y >= clamped.m_max.y)
        return false;
    // The renderer takes a corner with a width and a height, not two corners.
    if (m_pRenderer)
        (void)m_pRenderer->clear(clamped.m_min.x, clamped.m_min.y,
                                 clamped.m_max.x - clamped.m_min.x,
                                 clamped.m_max.y - clamped.m_min.y);
    if (syncCursor)
        syncCursor(this, &clamped, false);
    return true;
}

KtGsDCRectDouble PvGsDeviceImpl::viewDeviceRect(const KtGePoint2d &lowerLeft,
                                                const KtGePoint2d &upperRight, int width,
                                                int height)
{
    KtGsDCRectDouble out;
    (void)pvGsTiledViewportRect(lowerLeft, upperRight, width, height, out);
    return out;
}

namespace {

// The window id of the view that shows the whole paper.
constexpr std::int64_t kOverallWindowId = 1;

bool isOverallView(const KtGsView *view)
{
    const auto *impl = dynamic_cast<const PvGsViewImpl *>(view);
    // A view of another class has no window id to ask for and never counts as the overall view.
    if (!impl)
        return false;
    KtGsClientViewInfo info;
    impl->clientViewInfo(info);
    return info.tavoWindowId == kOverallWindowId;
}

} // namespace

bool PvGsDeviceImpl::add(KtGsView *view)
{
    if (!view)
        return false;
    // Adding a listed view again does not duplicate it or move it; only the supplement list is
    // brought in line.
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return syncSupplementState(view, false);
    m_views.push_back(view);
    if (auto *impl = dynamic_cast<PvGsViewImpl *>(view)) {
        // Whether the rectangle was ever set is read first: joining the device may give the view
        // the device's size as a stop-gap rectangle.
        KtGsDCRectDouble current;
        impl->getViewport(current);
        // A rectangle that was never set is inverted on both axes. One with zero width or height
        // does not count as unset and is kept.
        const bool unset =
                current.m_max.x - current.m_min.x < 0.0 && current.m_max.y - current.m_min.y < 0.0;
        impl->setDevice(this);
        if (unset) {
            // A record without a size falls back to the usual window.
            if (m_width == 0)
                m_width = 900;
            if (m_height == 0)
                m_height = 600;
            KtGePoint2d lowerLeft;
            KtGePoint2d upperRight;
            // The corners are read after setDevice, and the stop-gap rectangle is replaced by one
            // computed from them and the device's size.
            impl->getViewport(lowerLeft, upperRight);
            impl->setViewport(viewDeviceRect(lowerLeft, upperRight, m_width, m_height));
        }
    }
    // The latest overall view added takes the place of an earlier one.
    if (isOverallView(view))
        m_pOverallView = view;
    return syncSupplementState(view, false);
}

bool PvGsDeviceImpl::erase(KtGsView *view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (!view || it == m_views.end())
        return false;
    m_views.erase(it);
    // The pointer is compared as well as the window id, so m_pOverallView does not go on naming a
    // view that left the list, even if its id has changed since it was added.
    if (isOverallView(view) || view == m_pOverallView)
        m_pOverallView = nullptr;
    // This must come before releaseView, which looks in the supplement list to decide whether the
    // view keeps its device pointer.
    const bool synced = syncSupplementState(view, true);
    releaseView(view);
    return synced;
}

void PvGsDeviceImpl::eraseAll()
{
    const std::vector<KtGsView *> views = std::move(m_views);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. With the list
    // empty before any view is released, calls back to the device find no views listed.
    m_views.clear();
    m_pOverallView = nullptr;
    // The supplement list is not updated here, unlike in erase: a view not already in it loses its
    // device pointer even when it has an application viewport.
    for (KtGsView *view : views)
        releaseView(view);
}

void PvGsDeviceImpl::releaseView(KtGsView *view)
{
    // A view the device keeps no pointer to must not keep one to the device: either may go first.
    if (std::find(m_supplementViews.begin(), m_supplementViews.end(), view)
        != m_supplementViews.end())
        return;
    auto *impl = dynamic_cast<PvGsViewImpl *>(view);
    // A view that has meanwhile joined another device must keep that link and its cached geometry,
    // so it is left alone.
    if (!impl || impl->getDevice() != this)
        return;
    // The view can no longer reach the display-object manager: its cached geometry goes now.
    if (m_pManager)
        if (PvDoManager *objects = m_pManager->displayObjectManager())
            objects->deleteDisplayObject(impl);
    // This comes last, after the cached geometry was deleted through this device's manager.
    impl->forgetDevice(this);
}

bool PvGsDeviceImpl::syncSupplementState(KtGsView *view, bool erased)
{
    auto *impl = dynamic_cast<PvGsViewImpl *>(view);
    // Only views with an application viewport enter the supplement list. For the others there is
    // nothing to do, which counts as success.
    if (!impl || !impl->getTavoViewport())
        return true;
    // A view goes into the list when erased and out of it when added. The search keeps it from
    // being listed twice.
    auto it = std::find(m_supplementViews.begin(), m_supplementViews.end(), view);
    if (erased && it == m_supplementViews.end())
        m_supplementViews.push_back(view);
    else if (!erased && it != m_supplementViews.end())
        m_supplementViews.erase(it);
    return true;
}

KtGsView *PvGsDeviceImpl::viewAt(int index) const
{
    if (index < 0 || index >= numViews())
        return nullptr;
    // The range test above makes the cast to an unsigned index valid; the index is the position in
    // the drawing order.
    return m_views[static_cast<size_t>(index)];
}

int PvGsDeviceImpl::getViewNumbOf(const KtGsView *view) const
{
    if (!view)
        return -1;
    auto it = std::find(m_views.begin(), m_views.end(), view);
    return it == m_views.end() ? -1 : static_cast<int>(it - m_views.begin());
}

KtGsView *PvGsDeviceImpl::getGsViewByVpNumb(int number) const
{
    if (number <= 0)
        return nullptr;
    // The device's own views are searched first. The supplement list then finds views that were
    // erased but kept for their viewport, which lets the undo methods reach them.
    for (const std::vector<KtGsView *> *list : {&m_views, &m_supplementViews}) {
        for (KtGsView *view : *list) {
            const auto *impl = dynamic_cast<const PvGsViewImpl *>(view);
            if (impl && impl->viewNumb() == number)
                return view;
        }
    }
    return nullptr;
}

bool PvGsDeviceImpl::snapshot(TavoSnapshot *target, int width, int height)
{
    if (!target)
        return false;
    // Only a PvGrRenderer can take a snapshot here; a missing renderer or one of another class
    // gives false.
    auto *renderer = dynamic_cast<PvGrRenderer *>(m_pRenderer);
    if (!renderer)
        return false;
    // One size below 1 replaces both: 0 by 400 takes the device's width and its height, not a
    // height of 400.
    if (width < 1 || height < 1) {
        width = m_width;
        height = m_height;
    }
    return renderer->snapshot(target, width, height);
}

KtGsView *PvGsDeviceImpl::maximizedView() const
{
    // Needed because views without a database viewport have a null id too, and the first of them
    // would match in the loop.
    if (m_maximizedViewportId.isNull())
        return nullptr;
    for (KtGsView *view : m_views) {
        const auto *impl = dynamic_cast<const PvGsViewImpl *>(view);
        if (impl && impl->getDbViewportObjectId() == m_maximizedViewportId)
            return view;
    }
    return nullptr;
}

namespace {

// The entities of a block that are not erased; 0 when it cannot be opened.
int countEntities(KtDbObjectId blockId)
{
    KtDbObject *object = nullptr;
    if (blockId.isNull() || ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) != Tavo::eOk
        || !object)
        return 0;
    int count = 0;
    KtDbBlockTableRecordIterator *iterator = nullptr;
    auto *block = KtDbBlockTableRecord::cast(object);
    if (block && block->newIterator(iterator, true, true) == Tavo::eOk && iterator) {
        // The owner's scope ends with this block, so the iterator is deleted before the block
        // table record is closed.
        const std::unique_ptr<KtDbBlockTableRecordIterator> owner(iterator);
        for (; !iterator->done(); iterator->step(true, true))
            ++count;
    }
    (void)object->close();
    return count;
}

} // namespace

void PvGsDeviceImpl::setProgressRegenData(KtDbHostApplicationProgressMeter *meter)
{
    // With no services or no working database everything stays as it was, the progress flag and
    // the meter's limit included.
    KtDbDatabase *database = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!database)
        return;
    const KtDbSymbolUtilities::Services *symbols = KtDbSymbolUtilities::servicesPtr106();
    const KtDbObjectId modelSpace = symbols->blockModelSpaceId(database);
    const KtDbObjectId paperSpace = symbols->blockPaperSpaceId(database);
    const int modelCount = countEntities(modelSpace);
    const int paperCount = countEntities(paperSpace);
    setModelSpaceIdAndEntNum(modelSpace, modelCount);
    setPaperSpaceIdAndEntNum(paperSpace, paperCount);
    // The flag is only raised here and not lowered. Update reads it afterwards to tell whether the
    // meter has anything to count.
    if (modelCount > 0 || paperCount > 0)
        setProgressRegenFlag(nullptr, true);
    // The limit is one space's count, not the sum: 120 in model space and 30 in paper space give
    // 120, while 0 and 30 give 30.
    if (meter)
        meter->setLimit(modelCount >= 1 ? modelCount : paperCount);
}

namespace {

PvGsViewImpl *asImpl(KtGsView *view)
{
    return dynamic_cast<PvGsViewImpl *>(view);
}

bool isEmptyRect(const KtGsDCRect &rect)
{
    // Looks at x alone, which is enough for the inverted rectangle that update starts with. A
    // rectangle of zero width is not empty by this test.
    return rect.m_min.x > rect.m_max.x;
}

} // namespace

// The common test for drawing in a view: it must overlap the rectangle, must not be hidden behind
// a maximized view, and must be visible. True also guarantees that the view is a PvGsViewImpl, so
// callers use asImpl without testing for null.
bool PvGsDeviceImpl::isCanUpdateView(KtGsView *view, const KtGsDCRect &rect) const
{
    PvGsViewImpl *impl = asImpl(view);
    if (!impl)
        return false;
    // An empty rectangle means the whole device is redrawn, so the overlap is not tested.
    if (!isEmptyRect(rect)) {
        KtGsDCRect area;
        impl->getViewport(area);
        // Areas that only share an edge do not overlap: a view from 0 to 100 and a rectangle
        // starting at 100 give false.
        if (area.m_min.x >= rect.m_max.x || area.m_min.y >= rect.m_max.y
            || area.m_max.x <= rect.m_min.x || area.m_max.y <= rect.m_min.y)
            return false;
    }
    // While a view of this device is maximized, it is the only one that can be updated.
    if (KtGsView *maximized = maximizedView())
        if (maximized != view)
            return false;
    return impl->isVisible();
}

bool PvGsDeviceImpl::isValid() const
{
    // Views of other classes are passed over, so a device with none of its own kind counts as
    // valid.
    for (KtGsView *view : m_views)
        if (PvGsViewImpl *impl = asImpl(view))
            if (!impl->isValid())
                return false;
    return true;
}

bool PvGsDeviceImpl::hasInvalidScreenGraphCache() const
{
    for (KtGsView *view : m_views)
        if (PvGsViewImpl *impl = asImpl(view))
            if (impl->hasInvalidScreenGraphCache())
                return true;
    return false;
}

bool PvGsDeviceImpl::hasDrawableNeedRegen() const
{
    // Work can wait in two places: in the device's queue, not yet handed out, or in a view's
    // recorded queue, left there by recordModifiedDrawableQueue or the view itself.
    if (!m_queue.isEmpty())
        return true;
    for (KtGsView *view : m_views)
        if (PvGsViewImpl *impl = asImpl(view))
            if (!impl->recordedQueue().isEmpty())
                return true;
    return false;
}

void PvGsDeviceImpl::processModifiedDrawableQueue()
{
    if (m_queue.isEmpty())
        return;
    // The queue goes first to the device's own views, then to the managed views elsewhere, and is
    // cleared last because both steps read it.
    for (KtGsView *view : std::vector<KtGsView *>(m_views))
        if (PvGsViewImpl *impl = asImpl(view))
            impl->processModifiedDrawableQueue(m_queue, nullptr);
    recordModifiedDrawableQueue();
    m_queue.clear();
}

void PvGsDeviceImpl::recordModifiedDrawableQueue()
{
    if (m_queue.isEmpty() || !m_pManager)
        return;
    PvVector<KtGsView *> *managed = m_pManager->getViewArray();
    if (!managed)
        return;
    for (int i = 0; i < managed->length(); ++i) {
        KtGsView *view = (*managed)[i];
        PvGsViewImpl *impl = asImpl(view);
        // Views on this device got the queue directly from processModifiedDrawableQueue; recording
        // it for them too would hand them the same changes twice.
        if (!impl || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            continue;
        // Changes are kept only for visible views that have both a database viewport and an
        // application viewport.
        if (impl->isVisible() && !impl->getDbViewportObjectId().isNull() && impl->getTavoViewport())
            impl->recordModifiedDrawableQueue(m_queue);
    }
}

KtGsView *PvGsDeviceImpl::getTopGsViewOnDevicePoint(const KtGePoint2d &point) const
{
    bool overallListed = false;
    for (KtGsView *view : m_views) {
        // The overall view is set aside because it covers the paper on which the other views lie;
        // tested in its turn, it could hide them. It is tried only after the loop, and only if it
        // was found in the list.
        if (view == m_pOverallView) {
            overallListed = true;
            continue;
        }
        if (PvGsViewImpl *impl = asImpl(view))
            if (impl->pointInViewport(point))
                return view;
    }
    PvGsViewImpl *overall = asImpl(m_pOverallView);
    if (overallListed && overall && overall->pointInViewport(point))
        return m_pOverallView;
    return nullptr;
}

void PvGsDeviceImpl::drawGripNodeInAllVps(const KtGsDCRect &rect)
{
    for (KtGsView *view : std::vector<KtGsView *>(m_views))
        drawGripNodeInVp(view, rect);
}

void PvGsDeviceImpl::drawGripNodeInVp(KtGsView *view, const KtGsDCRect &rect)
{
    if (isCanUpdateView(view, rect))
        asImpl(view)->drawGripNode();
}

// Redraws the damaged rectangle, or the whole device for null. The order is the stacking order:
// cleared area, paper or border, views, highlight, grips, viewport borders. False means that
// nothing of rect is on the device, that there is no display-object manager, or that the renderer
// could not be invalidated.
bool PvGsDeviceImpl::update(const KtGsDCRect *rect)
{
    // The texts of one update share their styles' font file searches.
    const KtFontPathScope fontPaths;
    KtGsDCRect work;
    // Empty until clearing gives it the damaged area.
    constexpr int kHigh = std::numeric_limits<int>::max();
    constexpr int kLow = std::numeric_limits<int>::min();
    // The minimum lies above the maximum, which isEmptyRect recognises. When the whole device is
    // cleared, work keeps these values and restricts nothing.
    work.m_min = {kHigh, kHigh};
    work.m_max = {kLow, kLow};
    // A null rect asks for the whole device. A rect wholly off the device ends the update here,
    // with the modified drawables still queued.
    if (!clearRenderArea(rect, work, rect == nullptr))
        return false;

    KtDbDatabase *working = s_pServices ? s_pServices->workingDatabase() : nullptr;
    // System variables and lineweights are brought up to date before anything is drawn, so that
    // this update already uses them.
    ktgsUpdateSystemVars(this, nullptr);
    for (int i = 0; i < numViews(); ++i)
        if (PvGsViewImpl *impl = asImpl(viewAt(i)))
            (void)ktgsUpdateLW(impl, working);

    const KtGsDCRect *surround = isEmptyRect(work) ? nullptr : &work;
    if (KtGsView *maximized = maximizedView())
        drawMaximizedViewportBorder(surround, asImpl(maximized)->maximizedBoderPadding());
    else
        drawPaper(surround);

    // The local copy is needed because erase sets m_pOverallView to null; add then puts the view
    // at the end of the list and sets the pointer again.
    if (KtGsView *overall = m_pOverallView) {
        // The overall view is updated last.
        (void)erase(overall);
        (void)add(overall);
    }

    PvDoManager *displayObjects = m_pManager ? m_pManager->displayObjectManager() : nullptr;
    if (!displayObjects)
        return false;

    // The views update walks; a view may leave the device while it is updated.
    const std::vector<KtGsView *> views = m_views;
    // Three counts guide the progress display: views to be drawn, changes recorded for views that
    // have a display object, and views without one. The last two include views that this update
    // will not draw.
    int pending = 0;
    int queued = 0;
    int uncached = 0;
    for (KtGsView *view : views) {
        PvGsViewImpl *impl = asImpl(view);
        if (!impl)
            continue;
        if (isCanUpdateView(view, work))
            ++pending;
        if (displayObjects->getDisplayObjectWithView(view))
            queued += impl->recordedQueue().size();
        else
            ++uncached;
    }

    if (uncached >= 1 && s_pServices) {
        // Some view regenerates from scratch: a progress meter for it.
        KtDbHostApplicationProgressMeter *meter = s_pServices->newProgressMeter();
        s_pServices->setWorkingProgressMeter(meter);
        // Recorded changes give the meter its limit when there are some; otherwise the entities of
        // the working database are counted.
        if (queued > 0) {
            if (meter)
                meter->setLimit(queued);
            setProgressRegenFlag(nullptr, true);
        } else {
            setProgressRegenData(meter);
        }
        // Nothing to count, so no progress is shown. The meter is detached from the services
        // before it is deleted, so they do not keep a dangling pointer.
        if (!m_progressRegen) {
            s_pServices->setWorkingProgressMeter(nullptr);
            delete meter;
        }
    }

    double step = 0.0;
    if (pending > 0 && m_progressRegen) {
        // Each view gets an equal share: four views make steps of 25 percent. The test for pending
        // above avoids a division by zero.
        step = 100.0 / pending;
        (void)PvGsProgressHelpher::ProgressStart(m_progressWindow);
    }

    // The changes reach the views before they are drawn, so the loop below shows the modified
    // state. The device's queue is empty afterwards.
    processModifiedDrawableQueue();

    int index = 0;
    for (KtGsView *view : views) {
        // The test is repeated because updating one view may change the next. The index advances
        // only for views that are drawn, so it stays in step with the share computed above.
        if (!isCanUpdateView(view, work))
            continue;
        setProgressPercentData(index, step);
        asImpl(view)->updateGsView();
        ++index;
    }

    // Stopped also when no view was updated: the meter made above is not left behind.
    if (m_progressRegen) {
        (void)PvGsProgressHelpher::ProgressStop(m_progressWindow);
        // Lowered so that the next update does not report progress unless it finds a reason of its
        // own.
        m_progressRegen = false;
    }

    // Highlight and grips are drawn only on an internal device; on others the views' highlight
    // queues are left as they are.
    if (m_internalDevice) {
        PvGsEnvironment *env = environment();
        if (env && env->highlightEnabled)
            for (KtGsView *view : views)
                if (isCanUpdateView(view, work))
                    asImpl(view)->drawHighlight();
        // The highlight queue of every view is emptied, drawn or not.
        for (KtGsView *view : views)
            if (PvGsViewImpl *impl = asImpl(view))
                impl->clearHighlight();
        // Hatches stay drawn under the grips.
        const bool zoomHatch = env ? env->zoomDisplayHatch : false;
        if (env)
            env->zoomDisplayHatch = true;
        // Drawn after the highlight, so the grips lie on top of it.
        drawGripNodeInAllVps(work);
        if (env)
            env->zoomDisplayHatch = zoomHatch;
    }

    // The borders come after all view content, so that no view paints over them.
    drawViewportBorder();
    m_queue.clear();
    return invalidate();
}

namespace {

// The view whose database viewport is id, or null (also for a null id).
KtGsView *viewShowing(const std::vector<KtGsView *> &views, KtDbObjectId id)
{
    if (id.isNull())
        return nullptr;
    for (KtGsView *view : views) {
        PvGsViewImpl *impl = asImpl(view);
        if (impl && impl->getDbViewportObjectId() == id)
            return view;
    }
    return nullptr;
}

} // namespace

// Marks the view as maximized and remembers its viewport id, by which maximizedView finds it. The
// picture changes only with the next update. An id that no listed view shows is ignored.
void PvGsDeviceImpl::setViewMaximize(KtDbObjectId id)
{
    PvGsViewImpl *view = asImpl(viewShowing(m_views, id));
    if (!view)
        return;
    view->setMaximized(true);
    // Without an overall view the adjusting matrix stays as it was.
    if (PvGsViewImpl *overall = asImpl(m_pOverallView))
        view->setViewportPosAdjustMatrix(overall->worldToDeviceMatrix());
    m_maximizedViewportId = id;
    // The host hook is optional; true asks for the background of the maximized state. Setting it
    // also recomputes the index colours, so index 7 suits the new background.
    if (const auto &background = PvGsHostServices::instance().getBKGColor)
        setBackgroundColor(background(true));
}

void PvGsDeviceImpl::setViewMinimize(KtDbObjectId id)
{
    PvGsViewImpl *view = asImpl(viewShowing(m_views, id));
    if (!view)
        return;
    view->setMaximized(false);
    if (PvGsViewImpl *overall = asImpl(m_pOverallView))
        view->setViewportPosAdjustMatrix(overall->worldToDeviceMatrix());
    // A null id is what maximizedView reads as no maximized view, so the other views can be
    // updated again.
    m_maximizedViewportId = KtDbObjectId();
    if (const auto &background = PvGsHostServices::instance().getBKGColor)
        setBackgroundColor(background(false));
}

void PvGsDeviceImpl::writeViewToUndoController(int number)
{
    const PvGsHostServices &host = PvGsHostServices::instance();
    // Both hooks are required before a filer is created, because one that could not be committed
    // would never be released.
    if (!host.createTavoUndoFiler || !host.commitAndReleaseTavoUndoFiler)
        return;
    // Finds erased views too if they are kept as supplements. A number of 0 or less finds none,
    // and nothing is written.
    PvGsViewImpl *view = asImpl(getGsViewByVpNumb(number));
    if (!view)
        return;
    KtDbDwgFiler *filer = host.createTavoUndoFiler(kViewUndoOpCode);
    if (!filer)
        return;
    (void)filer->writeInt32(number);
    (void)view->writeToUndoFiler(filer);
    // The filer is handed back here and must not be used afterwards. It holds the number first and
    // then the view's state, the order in which rollbackView reads them.
    host.commitAndReleaseTavoUndoFiler(filer);
}

void PvGsDeviceImpl::rollbackView(KtDbDwgFiler *filer)
{
    if (!filer)
        return;
    // If the read fails the number is -1, which getGsViewByVpNumb answers with null, so a damaged
    // record changes nothing.
    int number = -1;
    if (filer->readInt32(&number) != Tavo::eOk)
        number = -1;
    PvGsViewImpl *view = asImpl(getGsViewByVpNumb(number));
    if (!view)
        return;
    // The present state is recorded before it is overwritten, so the rollback can itself be
    // undone. In the other order the record would hold the state just restored.
    writeViewToUndoController(number);
    view->readFromUndoFiler(filer);
}
