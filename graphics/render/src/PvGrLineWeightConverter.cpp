// Lineweights to pen widths: model space, paper space and plotting, viewport borders.

#include "PvGrLineWeightConverter.h"

#include "PvGiContextImpl.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEnvironment.h"
#include "PvGsViewImpl.h"

#include <cmath>

namespace {

// Scales of at most this size count as none.
constexpr double kScaleTol = 1e-10;
constexpr int kMaxLineWeight = 211;
constexpr int kDefaultEntry = 212;

bool isStandardLineWeight(int lw)
{
    static const int standard[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    for (int v : standard)
        if (v == lw)
            return true;
    return false;
}

// The model-space width before the display scale, by lineweight; 0 marks a value outside the
// standard set.
int modelSpaceBaseWidth(int lw)
{
    switch (lw) {
    case 0:
    case 5:
    case 9:
    case 13:
    case 15:
    case 18:
    case 20:
    case 25:
        return 2;
    case 30:
    case 35:
        return 6;
    case 40:
        return 8;
    case 50:
    case 53:
        return 10;
    case 60:
        return 12;
    case 70:
        return 14;
    case 80:
        return 16;
    case 90:
        return 18;
    case 100:
    case 106:
        return 20;
    case 120:
        return 24;
    case 140:
        return 26;
    case 158:
        return 28;
    case 200:
    case 211:
        return 30;
    default:
        return 0;
    }
}

} // namespace

PvGrLineWeightConverter::~PvGrLineWeightConverter() = default;

void PvGrLineWeightConverter::setLWDISPLAY(bool display)
{
    m_lwDisplay = display;
}

void PvGrLineWeightConverter::setLWDEFAULT(KtDb::LineWeight lineweight)
{
    m_lwDefault = lineweight;
}

void PvGrLineWeightConverter::setLWDISPSCALE(double scale)
{
    if (scale < 0.1)
        scale = 0.1;
    if (scale > 1.0)
        scale = 1.0;
    m_displayScale = scale;
}

void PvGrLineWeightConverter::setEnlargeFactor(double factor)
{
    m_enlargeFactor = factor;
}

PvGrLineWeightConverter *PvGrLineWeightConverter::createLineWeightConverter(LWConverterType kind)
{
    switch (kind) {
    case kModelSpace:
        return new PvGrMSpaceLWConverter;
    case kPaperSpaceAndPlot:
        return new PvGrPSpaceAndPlotLWConverter;
    case kViewportBorder:
        return new PvGrViewportBorderLWConverter;
    default:
        return nullptr;
    }
}

PvGrLineWeightConverter *PvGrLineWeightConverter::createLineWeightConverter(KtGsView *view)
{
    PvGsViewImpl *gsView = dynamic_cast<PvGsViewImpl *>(view);
    if (!gsView)
        return nullptr;
    PvGsDeviceImpl *device = gsView->getDevice();
    if (!device || !device->getManager())
        return nullptr;
    PvGiContextImpl *context = gsView->userGiContext();
    if (!context)
        return nullptr;

    const PvGsEnvironment *env = device->environment();
    KtDb::LineWeight lwDefault = KtDb::kLnWt000;
    bool display = false;
    double enlarge = 1.0;
    if (env) {
        lwDefault = static_cast<KtDb::LineWeight>(env->lineWeightDefault);
        display = env->lineWeightDisplay;
        enlarge = static_cast<double>(env->lineWeightEnlargeFactor);
    }

    const bool plotting = context->isPlotGeneration();
    const bool paperSpace = (env && env->tileMode != 1) || plotting;
    PvGrLineWeightConverter *converter = nullptr;
    PvGrMSpaceLWConverter *modelSpace = nullptr;
    PvGrPSpaceAndPlotLWConverter *paper = nullptr;
    if (paperSpace) {
        paper = new PvGrPSpaceAndPlotLWConverter;
        converter = paper;
    } else {
        modelSpace = new PvGrMSpaceLWConverter;
        converter = modelSpace;
    }
    converter->setLWDEFAULT(lwDefault);
    converter->setLWDISPSCALE(gsView->lineweightToDcScale());
    converter->setLWDISPLAY(display);
    converter->setEnlargeFactor(enlarge);
    if (modelSpace)
        modelSpace->initLineWeightArray();
    if (paper && plotting && env)
        paper->setUseTable(env->plotPreview);
    return converter;
}

PvGrMSpaceLWConverter::PvGrMSpaceLWConverter()
{
    m_displayScale = 0.5;
    for (int &entry : m_table)
        entry = 1;
}

int PvGrMSpaceLWConverter::convertLW2pixelWeight(int lw) const
{
    if (lw == KtDb::kLnWtByLayer || lw == KtDb::kLnWtByBlock)
        return 0;
    if (lw == KtDb::kLnWtByLwDefault) {
        // A default of -3 would ask for itself again.
        if (m_lwDefault == KtDb::kLnWtByLwDefault)
            return 1;
        return convertLW2pixelWeight(m_lwDefault);
    }
    const int base = modelSpaceBaseWidth(lw);
    if (base == 0)
        return 1;
    if (!m_lwDisplay)
        return 1;
    const double w = std::trunc(m_displayScale * base + 0.5);
    return static_cast<int>(std::trunc(w * m_enlargeFactor));
}

void PvGrMSpaceLWConverter::initLineWeightArray()
{
    for (int i = 0; i <= kMaxLineWeight; ++i)
        m_table[i] = convertLW2pixelWeight(i);
    m_table[kDefaultEntry] = convertLW2pixelWeight(KtDb::kLnWtByLwDefault);
}

int PvGrMSpaceLWConverter::getLineWeight(int lw) const
{
    if (lw == KtDb::kLnWtByLwDefault)
        return m_table[kDefaultEntry];
    if (lw >= -255 && lw <= -250)
        return lw + 256;
    if (lw >= 0 && lw <= kMaxLineWeight)
        return m_table[lw];
    if (lw < 0)
        return 1;
    return m_table[kMaxLineWeight];
}

PvGrPSpaceAndPlotLWConverter::PvGrPSpaceAndPlotLWConverter()
{
    for (int &entry : m_table)
        entry = 1;
    static const int table[][2] = {{0, 0},    {5, 1},    {9, 1},    {10, 1},   {13, 1},   {15, 2},
                                   {18, 2},   {20, 2},   {25, 2},   {30, 3},   {35, 3},   {40, 4},
                                   {45, 4},   {50, 5},   {53, 5},   {60, 6},   {65, 6},   {70, 7},
                                   {80, 8},   {90, 9},   {100, 10}, {106, 11}, {120, 12}, {140, 13},
                                   {158, 14}, {200, 16}, {211, 17}};
    for (const auto &row : table)
        m_table[row[0]] = row[1];
}

void PvGrPSpaceAndPlotLWConverter::setLWDISPSCALE(double scale)
{
    m_displayScale = scale < 0.0 ? 0.0 : scale;
}

int PvGrPSpaceAndPlotLWConverter::getLineWeight(int lw) const
{
    if (lw == KtDb::kLnWtByLayer || lw == KtDb::kLnWtByBlock)
        return 1;
    if (lw == KtDb::kLnWtByLwDefault) {
        // A default that is itself an inheriting code would ask for itself again.
        if (m_lwDefault == KtDb::kLnWtByLwDefault)
            return 1;
        return getLineWeight(m_lwDefault);
    }
    if (lw >= -255 && lw <= -251)
        return lw + 256;
    if (std::fabs(m_displayScale) <= kScaleTol)
        return 0;
    if (!m_lwDisplay)
        return 1;
    if (m_useTable) {
        if (lw < 0)
            return 1;
        const int entry = m_table[lw > kMaxLineWeight ? kMaxLineWeight : lw];
        return static_cast<int>(std::trunc(entry * m_displayScale * m_enlargeFactor));
    }
    const int w = static_cast<int>(std::trunc(lw * m_displayScale * m_enlargeFactor));
    return w > 0 ? w : 1;
}

int PvGrPSpaceAndPlotLWConverter::convertLW2pixelWeight(int lw) const
{
    if (lw == KtDb::kLnWtByLayer || lw == KtDb::kLnWtByBlock)
        return 1;
    if (lw == KtDb::kLnWtByLwDefault) {
        if (m_lwDefault == KtDb::kLnWtByLwDefault)
            return 1;
        return convertLW2pixelWeight(m_lwDefault);
    }
    if (!m_lwDisplay || std::fabs(m_displayScale) <= kScaleTol)
        return 1;
    return static_cast<int>(std::trunc(lw * m_displayScale));
}

double PvGrPSpaceAndPlotLWConverter::getLineWeightInMM(int lw) const
{
    if (lw == KtDb::kLnWtByLayer || lw == KtDb::kLnWtByBlock || lw == KtDb::kLnWtByLwDefault) {
        if (m_lwDefault < 0)
            return 0.0;
        lw = m_lwDefault;
    }
    if (!isStandardLineWeight(lw))
        return 0.0;
    return lw / 100.0;
}

int PvGrViewportBorderLWConverter::getLineWeight(int) const
{
    return 3;
}
