#include "PvGsEnvironment.h"

PvGsEnvironment &PvGsEnsureEnvironment(PvGsProperties &properties)
{
    if (auto *found = dynamic_cast<PvGsEnvironment *>(properties.getAt(L"Environment")))
        return *found;
    auto *created = new PvGsEnvironment;
    properties.putAt(L"Environment", created);
    return *created;
}
