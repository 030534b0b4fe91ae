// The device's colours, lineweights and properties.

#include "PvGsDeviceImpl.h"

#include "PvGrLineWeightConverter.h"
#include "PvGsProgressHelpher.h"

#include <cstring>
#include <utility>
#include <vector>

#include "CGrPolygonRegion.h"

short g_sEnhancementMode = 0;

PvGsPropertyValue::~PvGsPropertyValue() = default;

PvGsPropertyValue *PvGsProperties::getAt(const wchar_t *name) const
{
    if (!name)
        return nullptr;
    auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : it->second.get();
}

void PvGsProperties::putAt(const wchar_t *name, PvGsPropertyValue *value)
{
    if (!name) {
        delete value;
        return;
    }
    if (!value) {
        m_values.erase(name);
        return;
    }
    m_values[name].reset(value);
}

PvGsDeviceImpl::PvGsDeviceImpl() = default;

PvGsDeviceImpl::~PvGsDeviceImpl()
{
    delete m_pLineWeight;
    delete[] m_pPalette;
}

PvGsEnvironment *PvGsDeviceImpl::environment() const
{
    return dynamic_cast<PvGsEnvironment *>(m_properties.getAt(L"Environment"));
}

namespace {

unsigned int rgbWord(unsigned int red, unsigned int green, unsigned int blue)
{
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

// Moves each channel toward the background: factor 1 keeps the colour, 0 gives the background.
unsigned int fadeTowards(unsigned int color, unsigned int background, double factor)
{
    unsigned int out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double c = (color >> shift) & 0xFF;
        const double b = (background >> shift) & 0xFF;
        double v = b + (c - b) * factor + 0.5;
        if (v < 0.0)
            v = 0.0;
        if (v > 255.0)
            v = 255.0;
        out |= static_cast<unsigned int>(v) << shift;
    }
    return out;
}

} // namespace

unsigned int PvGsDeviceImpl::getRGBColor(const KtCmEntityColor &color, unsigned int flags) const
{
    const unsigned int background = getBackgroundColor();
    if (flags & kBackground)
        return background;
    unsigned int out = 0;
    switch (color.colorMethod()) {
    case KtCmEntityColor::kByColor:
        out = rgbWord(color.red(), color.green(), color.blue());
        break;
    case KtCmEntityColor::kByACI:
        out = color.colorIndex() == 257 ? background : getRGBColor(int(color.colorIndex()));
        break;
    case KtCmEntityColor::kForeground:
        out = getRGBColor(7);
        break;
    case KtCmEntityColor::kNone:
        out = background;
        break;
    default:
        out = 0;
        break;
    }
    if (flags & (kLockedFade | kSecondFade)) {
        const PvGsEnvironment *env = environment();
        if (flags & kLockedFade)
            out = fadeTowards(out, background, env ? env->lockedLayerFade : 0.5);
        if (flags & kSecondFade)
            out = fadeTowards(out, background, env ? env->secondFade : 0.5);
    }
    if (flags & kXorBackground)
        out ^= background;
    return out;
}

unsigned int PvGsDeviceImpl::getRGBColor(int index) const
{
    if (!m_pPalette || index < 1 || index > m_paletteSize)
        return 0;
    const unsigned char *entry = m_pPalette + 4 * (index - 1);
    return rgbWord(entry[0], entry[1], entry[2]);
}

unsigned int PvGsDeviceImpl::getBackgroundColor() const
{
    return m_background;
}

void PvGsDeviceImpl::setBackgroundColor(unsigned int color)
{
    m_background = color;
}

void PvGsDeviceImpl::setLogicalPalette(const unsigned char *entries, int count)
{
    delete[] m_pPalette;
    m_pPalette = nullptr;
    m_paletteSize = 0;
    if (!entries || count <= 0)
        return;
    m_pPalette = new unsigned char[4 * static_cast<size_t>(count)];
    std::memcpy(m_pPalette, entries, 4 * static_cast<size_t>(count));
    m_paletteSize = count;
}

void PvGsDeviceImpl::setLogicalPalette(const KtGsColor *palette, int count)
{
    if (!palette || count <= 0)
        return;
    std::vector<unsigned char> entries(4 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        entries[4 * i] = static_cast<unsigned char>(palette[i] & 0xFF);
        entries[4 * i + 1] = static_cast<unsigned char>((palette[i] >> 8) & 0xFF);
        entries[4 * i + 2] = static_cast<unsigned char>((palette[i] >> 16) & 0xFF);
        entries[4 * i + 3] = static_cast<unsigned char>((palette[i] >> 24) & 0xFF);
    }
    setLogicalPalette(entries.data(), count);
}

void PvGsDeviceImpl::initLineWeight(PvGrLineWeightConverter *converter)
{
    if (!converter || converter == m_pLineWeight)
        return;
    delete m_pLineWeight;
    m_pLineWeight = converter;
}

int PvGsDeviceImpl::getLineWeight(int lineweight) const
{
    return m_pLineWeight ? m_pLineWeight->getLineWeight(lineweight) : 1;
}

void PvGsDeviceImpl::getSize(int &width, int &height) const
{
    width = m_width;
    height = m_height;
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
    m_pManager = dynamic_cast<PvGsManagerImpl *>(manager);
}

CGrPolygonRegion *PvGsDeviceImpl::createRegion(CGrPolygonRegion *region, tagPOINT *points,
                                               unsigned int *counts, unsigned int polygonCount,
                                               int fillMode)
{
    if (!region)
        return nullptr;
    region->create(points, counts, polygonCount, region->getCreateType(), fillMode);
    return region;
}

CGrPolygonRegion *PvGsDeviceImpl::createRegionFromRect(CGrPolygonRegion *region, int left, int top,
                                                       int right, int bottom, int fillMode)
{
    if (!region)
        return nullptr;
    region->createFromRect(left, top, right, bottom, region->getCreateType(), fillMode);
    return region;
}

namespace {

PvGsProgressHelpher::Reporter &progressReporter()
{
    static PvGsProgressHelpher::Reporter reporter;
    return reporter;
}

} // namespace

void PvGsProgressHelpher::ProgressPercent(void *mainWindow, int percent)
{
    if (progressReporter())
        progressReporter()(mainWindow, percent);
}

void PvGsProgressHelpher::setReporter(Reporter reporter)
{
    progressReporter() = std::move(reporter);
}
