// The base behaviour of the DXF group filer: the one typed write per resbuf and the defaults.
#include "KtDbDxfFiler.h"

#include "KtDbFilerController.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvDbDxfFilerStub.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

/// Records every typed write as (operation, code, value as text).
class RecordingFiler : public PvDbDxfFilerStub
{
public:
    struct Write
    {
        std::string op;
        int code;
        std::string value;
    };

    // Kept in call order and never cleared by the class, so a test that counts writes takes a new
    // filer for each case.
    std::vector<Write> writes;

    Tavo::ErrorStatus writeObjectId(short c, const KtDbObjectId &id) override
    {
        // The id is recorded as the number of its stub pointer. Nothing is opened or dereferenced,
        // which lets a test pass an id that belongs to no database.
        return rec("id", c,
                   std::to_string(reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(id))));
    }

    Tavo::ErrorStatus writeString(short c, const wchar_t *t) override
    {
        // Each wide character is narrowed to one char, which keeps the text intact for ASCII
        // values such as the ones used here.
        return rec("str", c, std::string(t, t + std::wcslen(t)));
    }

    Tavo::ErrorStatus writeBChunk(short c, const hqs_binary &b) override
    {
        // The length comes from clen, not from a terminator, so a chunk may contain zero bytes.
        return rec("bin", c, std::string(b.buf, b.buf + b.clen));
    }

    Tavo::ErrorStatus writeKtDbHandle(short c, const KtDbHandle &h) override
    {
        return rec("handle", c, std::to_string(h.value()));
    }

    Tavo::ErrorStatus writeInt64(short c, long long v) override
    {
        return rec("i64", c, std::to_string(v));
    }

    Tavo::ErrorStatus writeInt32(short c, int v) override
    {
        return rec("i32", c, std::to_string(v));
    }

    Tavo::ErrorStatus writeInt16(short c, short v) override
    {
        return rec("i16", c, std::to_string(v));
    }

    Tavo::ErrorStatus writeDouble(short c, double v, int p) override
    {
        // The value has the six decimals of std::to_string and the precision follows the slash:
        // 2.5 with precision -1 is recorded as "2.500000/-1".
        return rec("real", c, std::to_string(v) + "/" + std::to_string(p));
    }

    Tavo::ErrorStatus writePoint3d(short c, const KtGePoint3d &v, int p) override
    {
        return rec("pt", c,
                   std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "/"
                           + std::to_string(p));
    }

private:
    // Every recorded write reports success, so an error status from writeResBuf could not come
    // from the recorder.
    Tavo::ErrorStatus rec(const char *op, int code, std::string value)
    {
        writes.push_back({op, code, std::move(value)});
        return Tavo::eOk;
    }
};

} // namespace

TEST(KtDbDxfFiler, WriteResBufMakesOneTypedWriteByTheCodesValueType)
{
    // Static storage is needed: the fill functions below are lambdas without captures, as they are
    // kept in plain function pointers, and such a lambda cannot name an automatic array of the
    // test.
    static wchar_t text[] = L"LAYER1";
    static char bytes[] = {1, 2, 3};

    struct Case
    {
        const char *name;
        short code;
        void (*fill)(resbuf &);
        const char *op; // null: nothing written
        std::string value;
    };

    // The values are chosen to show a write of the wrong width. -70000 does not fit in 16 bits,
    // and the low 32 bits of 1 << 40 are all zero, so a value cut to 32 bits would be recorded as
    // 0.
    const Case cases[] = {
            {"real", 40, [](resbuf &r) { r.resval.rreal = 2.5; }, "real", "2.500000/-1"},
            {"32-bit", 90, [](resbuf &r) { r.resval.rlong = -70000; }, "i32", "-70000"},
            {"16-bit", 70, [](resbuf &r) { r.resval.rint = -3; }, "i16", "-3"},
            {"8-bit as 16-bit", 280, [](resbuf &r) { r.resval.rint = -2; }, "i16", "-2"},
            {"text", 8, [](resbuf &r) { r.resval.rstring = text; }, "str", "LAYER1"},
            {"chunk", 310,
             [](resbuf &r) {
                 r.resval.rbinary.clen = 3;
                 r.resval.rbinary.buf = bytes;
             },
             "bin", std::string("\1\2\3")},
            {"point", 10,
             [](resbuf &r) {
                 r.resval.rpoint[0] = 1;
                 r.resval.rpoint[1] = 2;
                 r.resval.rpoint[2] = 3;
             },
             "pt", "1.000000,2.000000,3.000000/-1"},
            {"64-bit is written, not dropped", 160, [](resbuf &r) { r.resval.rint64 = 1LL << 40; },
             "i64", std::to_string(1LL << 40)},
            {"unrecognised code", 80, [](resbuf &) {}, nullptr, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFiler filer;
        resbuf rb{};
        rb.restype = c.code;
        c.fill(rb);
        EXPECT_EQ(filer.writeResBuf(rb), Tavo::eOk);
        // A code without a value type still returns eOk and writes nothing. The loop goes on here
        // because the checks below read writes[0].
        if (!c.op) {
            EXPECT_TRUE(filer.writes.empty());
            continue;
        }
        ASSERT_EQ(filer.writes.size(), 1u);
        EXPECT_EQ(filer.writes[0].op, c.op);
        EXPECT_EQ(filer.writes[0].code, c.code);
        EXPECT_EQ(filer.writes[0].value, c.value);
    }
}

TEST(KtDbDxfFiler, WriteResBufPassesTheObjectIdOn)
{
    RecordingFiler filer;
    resbuf rb{};
    rb.restype = 330;
    auto *stub = reinterpret_cast<KtDbStub *>(std::uintptr_t{0x1000});
    const KtDbObjectId id(stub);
    // The id travels as raw bytes at the start of the value union, and writeResBuf has to take it
    // from there for code 330. The address 0x1000 is then recorded as "4096".
    std::memcpy(static_cast<void *>(&rb.resval), &id, sizeof id);
    EXPECT_EQ(filer.writeResBuf(rb), Tavo::eOk);
    ASSERT_EQ(filer.writes.size(), 1u);
    EXPECT_EQ(filer.writes[0].op, "id");
    EXPECT_EQ(filer.writes[0].value, std::to_string(0x1000));
}

TEST(KtDbDxfFiler, BaseDefaults)
{
    RecordingFiler filer;
    // The status passed in is not the one returned: a bad sequence goes in, a general failure
    // comes out, and no message is kept for errorMessage.
    EXPECT_EQ(filer.setError(Tavo::eBadDxfSequence, L"%d", 3), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(filer.setError(L"bad"), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(filer.errorMessage(), nullptr);
    EXPECT_EQ(filer.writeEmbeddedObjectStart(), Tavo::eOk);
    // The start of an embedded object is one ordinary string write, so it reaches the recorder
    // like any other group.
    ASSERT_EQ(filer.writes.size(), 1u);
    EXPECT_EQ(filer.writes[0].code, 101);
    EXPECT_EQ(filer.writes[0].value, "Embedded Object");
    KtDb::KtDbDwgVersion v;
    KtDb::MaintenanceReleaseVersion m;
    EXPECT_EQ(filer.dwgVersion(v, m), Tavo::eOk);
    EXPECT_EQ(v, 31);
    EXPECT_EQ(m, 8);
    // Each filer owns a plain controller of its own (the leak check sees it freed).
    RecordingFiler other;
    ASSERT_NE(filer.controller(), nullptr);
    // Two filers sharing one controller would each pass the null check, so the pointers are
    // compared as well.
    EXPECT_NE(filer.controller(), other.controller());
    EXPECT_EQ(filer.controller()->database(), nullptr);
}
