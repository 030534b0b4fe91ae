#pragma once

// One fuzz input through the recognition of a DWG file's start: the version text lookup and the
// choice of the loader, over the bytes as a file; then the bytes after the first 24 drive a paged
// memory stream with a small page size, checked against a flat copy.

#include "KtDbFilerController.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvPageMemBuf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace PvDbDwgHeaderFuzz {

inline void checkHeader(const uint8_t *data, size_t size)
{
    PvFlatMemBuf stream;
    if (size)
        stream.writeBytes(data, static_cast<std::uint32_t>(size < 65536 ? size : 65536));
    stream.rewind();
    char text[25] = {};
    if (size)
        std::memcpy(text, data, size < 24 ? size : 24);
    const int version = PvDb::PvDbDwgVersionFromStr(text);
    for (bool refuse : {false, true}) {
        Tavo::ErrorStatus status = Tavo::eOk;
        std::unique_ptr<KtDbFilerController> controller(
                KtDbFilerController::createFilerController(&stream, status, refuse));
        // A loader exists exactly when the status is eOk, and then for the version of the text.
        if ((controller != nullptr) != (status == Tavo::eOk))
            std::abort();
        if (controller && controller->dwgVersion() != version)
            std::abort();
    }
}

inline void drivePages(const uint8_t *data, size_t size)
{
    if (size < 2)
        return;
    PvPageMemBuf pages(data[0] % 7 + 1);
    std::string model;
    std::size_t position = 0;
    for (size_t at = 1; at + 1 < size && at < 1024; at += 2) {
        const unsigned count = data[at + 1] % 32;
        const std::string bytes(count, static_cast<char>(data[at + 1]));
        try {
            switch (data[at] % 5) {
            case 0:
                pages.writeBytes(bytes.data(), count);
                if (count) {
                    if (model.size() < position + count)
                        model.resize(position + count);
                    model.replace(position, count, bytes);
                    position += count;
                }
                break;
            case 1: {
                std::string got(count, '\0');
                const bool fits = position + count <= model.size();
                try {
                    pages.readBytes(got.data(), count);
                } catch (const PvException &) {
                    if (fits)
                        std::abort();
                    break;
                }
                if (!fits || got != model.substr(position, count))
                    std::abort();
                position += count;
                break;
            }
            case 2:
                position = model.empty() ? 0 : data[at + 1] % (model.size() + 1);
                pages.moveTo(position);
                break;
            case 3:
                pages.setBytes(bytes.data(), count);
                if (count && position < model.size())
                    model.replace(position, std::min<std::size_t>(count, model.size() - position),
                                  bytes.substr(0, model.size() - position));
                break;
            default:
                pages.truncate();
                model.resize(position);
                break;
            }
        } catch (const PvException &) {
            std::abort(); // only reads past the end may throw, and they are caught above
        }
        if (pages.tell() != position || pages.length() != model.size())
            std::abort();
    }
}

} // namespace PvDbDwgHeaderFuzz

inline int pvFuzzDbDwgHeader(const uint8_t *data, size_t size)
{
    static const bool started = [] {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        ktdbRxInitDwgClasses();
        return true;
    }();
    (void)started;
    PvDbDwgHeaderFuzz::checkHeader(data, size);
    if (size > 24)
        PvDbDwgHeaderFuzz::drivePages(data + 24, size - 24);
    return 0;
}
