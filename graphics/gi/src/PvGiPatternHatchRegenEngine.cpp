// The shared pool of pattern hatch lines.

#include "PvGiPatternHatchRegenEngine.h"

#include <algorithm>

PvGiInstance *PvGiPatternHatchRegenEngine::ms_pInstances = nullptr;
int PvGiPatternHatchRegenEngine::ms_nInstances = 0;
int PvGiPatternHatchRegenEngine::ms_maxAllowPreAllocInstance = 14563;

PvGiPatternHatchRegenEngine::PvGiPatternHatchRegenEngine(const double &deviation, short kind,
                                                         double elevation, KtDbHatch *hatch,
                                                         PvGiWorldDrawImpl *worldDraw)
    : PvGiHatchRegenEngine(deviation, kind, elevation, hatch, worldDraw)
{}

PvGiPatternHatchRegenEngine::~PvGiPatternHatchRegenEngine() = default;

PvGiInstance::~PvGiInstance() = default;

void PvGiInstance::Remove(int index, int count)
{
    const int length = logicalLength();
    if (index < 0 || count <= 0 || index >= length)
        return;
    const int end = std::min(length, index + count);
    for (int i = end - 1; i >= index; --i)
        removeAt(i);
}
