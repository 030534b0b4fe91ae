#include "PvGsEnvironment.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbRasterVariables.h"

PvGsEnvironment &PvGsEnsureEnvironment(PvGsProperties &properties)
{
    if (auto *found = dynamic_cast<PvGsEnvironment *>(properties.getAt(L"Environment")))
        return *found;
    auto *created = new PvGsEnvironment;
    properties.putAt(L"Environment", created);
    return *created;
}

int PvGsDrawingImageQuality(KtDbDatabase *database)
{
    int quality = 1;
    KtDbDictionary *named = nullptr;
    if (!database || database->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk
        || !named)
        return quality;
    KtDbObject *object = nullptr;
    if (named->getAt(L"ACAD_IMAGE_VARS", object, KtDb::kForRead) == Tavo::eOk && object) {
        if (const KtDbRasterVariables *vars = KtDbRasterVariables::cast(object))
            quality = vars->imageQuality();
        (void)object->close();
    }
    (void)named->close();
    return quality;
}
