// The metafile player and writers behind the proxy graphics hooks.
#include "PvGrDataHooks.h"

#include "KtDbProxyConversion.h"
#include "PvGrDataDrawer.h"

#include <cstdint>

namespace {

bool grDataPlay(const unsigned char *bytes, std::size_t length, KtDbDatabase *db,
                KtGiWorldDraw *worldDraw)
{
    // A metafile's offsets are 32-bit: a longer buffer cannot be one.
    if (bytes == nullptr || length == 0 || length > UINT32_MAX)
        return true;
    PvGrDataDrawer drawer(bytes, static_cast<std::uint32_t>(length), db);
    return drawer.worldDraw(worldDraw);
}

} // namespace

void ktgiGrDataStartUp()
{
    PvDbProxyGraphicsHooks hooks = PvDbProxyGraphicsHooks::current();
    hooks.play = grDataPlay;
    (void)PvDbProxyGraphicsHooks::install(&hooks);
}

void ktgiGrDataShutDown()
{
    PvDbProxyGraphicsHooks hooks = PvDbProxyGraphicsHooks::current();
    if (hooks.play == grDataPlay)
        hooks.play = nullptr;
    (void)PvDbProxyGraphicsHooks::install(&hooks);
}
