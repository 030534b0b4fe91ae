// Lists built from bytes handed to the making and modifying functions: group codes, value types
// and lengths as a plug-in might get them wrong. Shared by the fuzz harness and the test that
// replays its inputs.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbPredefinedClasses.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "PvTestActiveDocument.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace KtEdFlatMakeFuzz {

/// A drawing with one line and the host whose working database it is.
struct Environment
{
    PvDbTestHost host;
    std::unique_ptr<KtDbDatabase> db;
    long long line[2] = {0, 0};

    Environment()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db.reset(new KtDbDatabase(true, true));
        host.setWorkingDatabase(db.get());
        KtDbHostApplicationServices *former = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        auto *made = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
        KtDbObjectId id;
        if (ktdbAddEntityToCurrentSpace(made, id, db.get()) == Tavo::eOk) {
            (void)made->close();
            (void)ktdbGetHqsName(line, id);
        } else {
            delete made;
        }
        (void)ktdbSetHostApplicationServices(former);
    }
};

/// Reads the bytes in order; zeros past the end.
struct Bytes
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;

    bool more() const { return at < size; }

    std::uint8_t next() { return at < size ? data[at++] : 0; }

    double real()
    {
        std::int16_t value = static_cast<std::int16_t>(next() | (next() << 8));
        return value / 8.0;
    }
};

// Type names and texts worth trying: the complex entities' pieces and a few others.
const wchar_t *const kTexts[] = {
        L"LINE",  L"line",   L"POLYLINE", L"VERTEX", L"SEQEND",    L"INSERT",         L"ATTRIB",
        L"BLOCK", L"ENDBLK", L"LAYER",    L"CIRCLE", L"DIMENSION", L"AcDb3dPolyline", L"AcDbEntity",
        L"",      L"*",      L"0",        L"A<B",    L"NOSUCH"};
// Codes worth trying; a byte above the table takes its own value as the code.
const short kCodes[] = {0, -1, 1, 2, 8, 10, 11, 40, 62, 66, 70, 100, -3, 1001, 1000, 5020, 310};

/// One element: a code from the table (or the byte's own value), and a value of the kind the
/// code carries, made from the bytes, so that the list frees what it owns.
inline resbuf *element(Bytes &in, const long long *line)
{
    const std::uint8_t pick = in.next();
    const short code = pick < sizeof kCodes / sizeof kCodes[0]
                               ? kCodes[pick]
                               : static_cast<short>(static_cast<std::int8_t>(pick) * 13);
    resbuf *rb = ktutNewRb(RB_SHORT);
    if (!rb)
        return nullptr;
    rb->restype = code;
    // Texts and bytes only where the release of the list frees them.
    const int kind = GetResvalTypeFromDxftype(code);
    const KtDb::DwgDataType data = ktdbGroupCodeToType(code);
    if (kind == RB_BINARY || data == KtDb::kDataBinaryChunk) {
        const char bytes[4] = {1, 2, 3, 4};
        ktutBuildRbBin(rb, in.next() % 5, bytes);
        return rb;
    }
    if (kind == RB_STRING || data == KtDb::kDataText) {
        const std::uint8_t text = in.next();
        if (text != 0xFF) // a missing text
            ktutBuildRbString(rb, kTexts[text % (sizeof kTexts / sizeof kTexts[0])]);
        return rb;
    }
    switch (kind) {
    case RB_POINT2D:
    case RB_POINT3D:
        for (double &c : rb->resval.rpoint)
            c = in.real();
        break;
    case RB_REAL:
    case RB_ANGLE:
    case RB_ORIENT:
        rb->resval.rreal = in.real();
        break;
    case RB_LONG:
        rb->resval.rlong = static_cast<std::int32_t>(in.real() * 1000);
        break;
    case RB_ENAME:
    case RB_PICKSET:
        if (in.next() & 1) {
            rb->resval.rlname[0] = line[0];
            rb->resval.rlname[1] = line[1] ^ (in.next() & 1);
        }
        break;
    default:
        rb->resval.rint = static_cast<short>(in.next() | (in.next() << 8));
        break;
    }
    return rb;
}

/// Makes or modifies (a list led by the line's name) up to eight lists from the bytes in the
/// environment's drawing, then abandons what is held; always 0.
inline int run(const std::uint8_t *data, std::size_t size)
{
    Environment environment;
    KtDbHostApplicationServices *former = s_pServices;
    (void)ktdbSetHostApplicationServices(&environment.host);
    PvTestActiveDocument document;
    Bytes in{data, size};
    for (int list = 0; list < 8 && in.more(); ++list) {
        const int count = in.next() % 12;
        resbuf *head = nullptr;
        resbuf *tail = nullptr;
        if (in.next() & 1) {
            head = tail = ktutNewRb(-1);
            if (head) {
                head->restype = -1;
                head->resval.rlname[0] = environment.line[0];
                head->resval.rlname[1] = environment.line[1];
            }
        }
        for (int i = 0; i < count; ++i) {
            resbuf *rb = element(in, environment.line);
            if (!rb)
                break;
            (tail ? tail->rbnext : head) = rb;
            tail = rb;
        }
        if (head && head->restype == -1)
            (void)ktdbEntMod(head);
        else
            (void)ktdbEntMake(head);
        (void)ktutRelRb(head);
    }
    clearMainObject(true);
    (void)ktdbSetHostApplicationServices(former);
    return 0;
}

} // namespace KtEdFlatMakeFuzz
