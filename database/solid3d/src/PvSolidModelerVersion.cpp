// The file versions of solid-model data that the solid-modelling layer can write.
#include "PvSolidModelerVersion.h"

namespace {

// Until the modeller's entities exist, every version the variable's range admits is writable.
constexpr int kSolidModelerOldestVersion = 16;
constexpr int kSolidModelerNewestVersion = 120;

} // namespace

bool spaAcisTestAcisVer(int version)
{
    return version >= kSolidModelerOldestVersion && version <= kSolidModelerNewestVersion;
}
