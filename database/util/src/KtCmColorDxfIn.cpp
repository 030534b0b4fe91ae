// The named colour from its DXF groups.
#include "KtCmColor.h"
#include "KtDbDxfFiler.h"
#include "TavoResBuf.h"

Tavo::ErrorStatus KtCmColor::dxfIn(KtDbDxfFiler *filer, int groupCodeOffset)
{
    // Each optional group is read once and pushed back when it is another one. A failed read
    // ends the object's groups: nothing was read, so nothing is pushed back and the later
    // groups count as absent.
    resbuf rb;
    rb.rbnext = nullptr;
    bool more = true;
    auto next = [&](int code) {
        if (!more)
            return false;
        rb.restype = RB_NONE;
        if (filer->readResBuf(&rb) != Tavo::eOk) {
            more = false;
            return false;
        }
        if (rb.restype == code)
            return true;
        (void)filer->pushBackItem();
        return false;
    };

    if (next(groupCodeOffset + 62))
        (void)m_color.setColorIndex(
                static_cast<unsigned short>(rb.resval.rint) > 257 ? short(256) : rb.resval.rint);
    if (next(groupCodeOffset + 420)) {
        // Only 0x00RRGGBB belongs here; higher bits would overwrite the method.
        m_color = KtCmEntityColor(0xC2000000u
                                  | (static_cast<unsigned int>(rb.resval.rlong) & 0x00FFFFFFu));
    }
    if (next(groupCodeOffset + 430))
        (void)setNamesFromDictionaryKey(rb.resval.rstring);
    else
        (void)setNames(nullptr, nullptr);
    return filer->filerStatus();
}
