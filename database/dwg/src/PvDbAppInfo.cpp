// The application information record of the paged drawing files.
#include "PvDbAppInfo.h"

#include <cstdio>

PvDbVersionBytesFunc g_pVInternalFunc = nullptr;

namespace {
// The version written when no application gives its own.
constexpr unsigned char kAppInfoDefaultVersion[4] = {3, 2, 0, 0};
// The locale of the product information text: the one every writer of the format states.
constexpr int kAppInfoLocaleId = 1033;
} // namespace

PvDbAppInfo::PvDbAppInfo() : m_name("AppInfoDataList"), m_comment("MORVA Viewer drawing engine")
{
    unsigned char b[4] = {kAppInfoDefaultVersion[0], kAppInfoDefaultVersion[1],
                          kAppInfoDefaultVersion[2], kAppInfoDefaultVersion[3]};
    if (g_pVInternalFunc != nullptr)
        g_pVInternalFunc(b);
    char text[512];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    m_version = KtString(text);
    std::snprintf(text, sizeof text,
                  "<ProductInformation name =\"%s\" build_version=\"%d.%d\" "
                  "registry_version=\"%d.%d\" install_id_string=\"%s\" "
                  "registry_localeID=\"%d\"/>",
                  productName(), b[2], b[3], b[0], b[1], installId(), kAppInfoLocaleId);
    m_productInformation = KtString(text);
}

const unsigned char *PvDbAppInfo::reserved(int index) const
{
    switch (index) {
    case 0:
        return m_reserved1;
    case 1:
        return m_reserved2;
    default:
        return m_reserved3;
    }
}

const char *PvDbAppInfo::productName()
{
    return "MORVA Viewer";
}

const char *PvDbAppInfo::installId()
{
    return "MORVA";
}
