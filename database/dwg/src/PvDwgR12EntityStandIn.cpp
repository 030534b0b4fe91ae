// Stand-in for the R12 entity reader until it is built: the entity sections are passed over.
#include "PvDwgR12Loader.h"

void PvDwgR12FileLoader::loadEntities(const KtDbObjectId &, const KtDbObjectId &, std::uint32_t,
                                      std::uint32_t)
{}

bool PvDwgR12FileLoader::loadEntity(KtDbEntity *&entity)
{
    entity = nullptr;
    return false;
}

Tavo::ErrorStatus PvDwgR12FileLoader::addDbEntity(KtDbEntity *&, std::uint64_t)
{
    return Tavo::eNotImplementedYet;
}
