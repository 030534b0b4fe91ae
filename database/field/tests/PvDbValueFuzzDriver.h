#pragma once

// Fuzz driver of typed values. The first byte picks what the rest is:
// - bits 0-1 = 0: the DWG record of a value, read by an in-memory filer at version 31 (bit 2
//   clear) or 25 (bit 2 set), as a file filer when bit 3 is set;
// - 1: DXF groups, read through a chain filer at version 31 (bit 2 clear) or 25; each group is a
//   16-bit code followed by its value in the form the code's kind has (4-byte integers, 2-byte
//   shorts, 8-byte reals, 24-byte points, 16-byte entity names, a counted text or chunk: one
//   count byte, then that many bytes); codes the chains cannot carry are skipped;
// - 2: a format string (the bytes as characters) applied to a value whose kind bits 2-4 pick
//   (long, real, text, object id, date, 2D point, 3D point) and whose payload the next 8 bytes
//   give;
// - 3: the DXF groups of 1 taken as a resbuf chain by set and given back by get.
// Every value read is formatted with a few formats and written back to DWG at both versions and
// to DXF.

#include "KtDbDwgFilerBase.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtFieldFormatUtility.h"
#include "KtValue.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbMemoryTestFiler.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

/// A memory filer that says it reads a drawing file.
class PvDbValueFuzzFileFiler : public PvDbMemoryTestFiler
{
public:
    int filerType() const override { return KtDb::kFileFiler; }
};

/// Bytes of the fuzzer's input, read front to back; missing bytes read as 0.
struct PvDbValueFuzzBytes
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;

    bool more() const { return at < size; }

    std::uint8_t byte() { return at < size ? data[at++] : 0; }

    template <class T> T take()
    {
        unsigned char raw[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T); ++i)
            raw[i] = byte();
        T value;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }
};

/// The DXF groups of the input as a chain the caller frees with ktutRelRb.
inline resbuf *pvDbValueFuzzGroups(PvDbValueFuzzBytes &in)
{
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (int n = 0; in.more() && n < 64; ++n) {
        const short code = in.take<short>();
        // The value takes the form the code's kind asks for, as every chain filer expects.
        const int kind = GetResvalTypeFromDxftype(code);
        if (kind == RS_ERROR || kind == RB_NOT_ALLOWED || kind == RB_CHAIN)
            continue;
        resbuf *rb = ktutNewRb(code);
        if (!rb)
            break;
        switch (kind) {
        case RB_POINT2D:
        case RB_POINT3D:
            for (double &c : rb->resval.rpoint)
                c = in.take<double>();
            break;
        case RB_REAL:
        case RB_ANGLE:
        case RB_ORIENT:
            rb->resval.rreal = in.take<double>();
            break;
        case RB_STRING:
        case RB_DXF0: {
            const int length = in.byte();
            std::wstring text;
            for (int i = 0; i < length; ++i)
                text.push_back(static_cast<wchar_t>(in.byte()));
            ktutBuildRbString(rb, text.c_str());
            break;
        }
        case RB_BINARY: {
            const int length = in.byte();
            std::string bytes;
            for (int i = 0; i < length; ++i)
                bytes.push_back(static_cast<char>(in.byte()));
            ktutBuildRbBin(rb, length, bytes.data());
            break;
        }
        case RB_ENAME:
        case RB_PICKSET:
            rb->resval.rlname[0] = in.take<long long>();
            rb->resval.rlname[1] = in.take<long long>();
            break;
        case RB_SHORT:
            rb->resval.rint = in.take<short>();
            break;
        case RB_INT64:
            rb->resval.rint64 = in.take<std::int64_t>();
            break;
        default:
            rb->resval.rlong = in.take<std::int32_t>();
            break;
        }
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    return head;
}

/// Formats, writes and gives back the value as every caller would.
inline void pvDbValueFuzzExercise(const KtValue &value)
{
    static const wchar_t *const kFormats[] = {L"",          L"%d%th",   L"%.3f%zs3", L"%tc4",
                                              L"%fn7",      L"%lw1",    L"%by2",     L"%lu2",
                                              L"%.1f%th44", L"%ps[a,b]"};
    for (const wchar_t *format : kFormats) {
        wchar_t *out = nullptr;
        (void)value.format(format, out);
        void *buffer = out;
        ktutDelBuffer(buffer);
    }
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        PvDbMemoryTestFiler dwg;
        dwg.m_version = version;
        (void)value.dwgOutFields(&dwg);
        KtDbDxfBagOutFiler dxf;
        dxf.setDwgVersion(version, KtDb::kMaintenanceReleaseCurrent);
        (void)value.dxfOutFields(&dxf);
    }
    resbuf *chain = nullptr;
    if (value.get(&chain))
        (void)ktutRelRb(chain);
}

inline int pvFuzzDbValue(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    pvDbFuzzStartRuntime();
    PvDbValueFuzzBytes in{data, size};
    const std::uint8_t mode = in.byte();
    const KtDb::KtDbDwgVersion version = (mode & 4) ? KtDb::kDwgAC1018 : KtDb::kDwgAC1027;
    KtValue value;
    switch (mode & 3) {
    case 0: {
        std::unique_ptr<PvDbMemoryTestFiler> filer((mode & 8) ? new PvDbValueFuzzFileFiler
                                                              : new PvDbMemoryTestFiler);
        filer->m_version = version;
        (void)filer->writeBytes(data + 1, static_cast<unsigned>(size - 1));
        filer->rewindForRead();
        (void)value.dwgInFields(filer.get());
        break;
    }
    case 1: {
        resbuf *chain = pvDbValueFuzzGroups(in);
        {
            KtDbDxfBagInFiler filer(chain, nullptr);
            filer.setDwgVersion(version, KtDb::kMaintenanceReleaseCurrent);
            (void)value.dxfInFields(&filer);
        }
        (void)ktutRelRb(chain);
        break;
    }
    case 2: {
        const int kind = (mode >> 2) & 7;
        const std::int64_t payload = in.take<std::int64_t>();
        double real = 0.0;
        std::memcpy(&real, &payload, sizeof real);
        switch (kind) {
        case 0:
            value.set(static_cast<int>(payload));
            break;
        case 1:
            value.set(real);
            break;
        case 2:
            value.set(std::to_wstring(payload).c_str());
            break;
        case 3:
            value.set(KtDbObjectId::kNull);
            break;
        case 4:
            value.set(static_cast<long>(payload));
            break;
        case 5:
            value.set(real, real);
            break;
        default:
            value.set(real, real, real);
            break;
        }
        std::wstring format;
        while (in.more())
            format.push_back(static_cast<wchar_t>(in.byte()));
        wchar_t *out = nullptr;
        (void)value.format(format.c_str(), out);
        void *buffer = out;
        ktutDelBuffer(buffer);
        break;
    }
    default: {
        resbuf *chain = pvDbValueFuzzGroups(in);
        if (chain)
            (void)value.set(*chain);
        (void)ktutRelRb(chain);
        break;
    }
    }
    pvDbValueFuzzExercise(value);
    return 0;
}
