// Recording an entity's graphics for a file writer.
#include "PvDbGrData.h"

#include "KtDbEntity.h"
#include "KtDbProxyConversion.h"

void createGrData(KtDbEntity *entity, std::vector<unsigned char> *&data, int saveType)
{
    data = nullptr;
    // The metafile recorder belongs to the graphics module; without it nothing is recorded.
    const PvDbProxyGraphicsHooks &hooks = PvDbProxyGraphicsHooks::current();
    if (entity == nullptr || hooks.recordGraphics == nullptr)
        return;
    auto *bytes = new std::vector<unsigned char>();
    if (!hooks.recordGraphics(entity, saveType, *bytes)) {
        delete bytes;
        return;
    }
    data = bytes;
}
