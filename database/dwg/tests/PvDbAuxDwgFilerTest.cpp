// The auxiliary filer: pointer-form reads over reference forms, bytes skipped by bits, the
// controller and the text code page.
#include "PvDbAuxDwgFiler.h"

#include "KtDbHandle.h"
#include "KtRxClass.h"
#include "PvCodePage.h"
#include "PvCrtShims.h"
#include "PvDbTestHost.h"
#include "PvDwgStream.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

namespace {

// The smallest concrete filer: integers, booleans and bit seeks over a bit stream, the rest of
// the reference forms left to the base.
class BitFiler : public PvDbAuxDwgFiler
{
public:
    // The stream works on the caller's buffer, so the tests declare the buffer first and it
    // outlives the filer.
    explicit BitFiler(PvStreamBuf *buf) : stream(buf) {}

    Tavo::ErrorStatus filerStatus() const override { return m_status; }

    int filerType() const override { return KtDb::kCopyFiler; }

    void setFilerStatus(Tavo::ErrorStatus status) override { m_status = status; }

    void resetFilerStatus() override { m_status = Tavo::eOk; }

    long long tell() const override { return 0; }

    using PvDbAuxDwgFiler::readBool;
    using PvDbAuxDwgFiler::readBytes;
    using PvDbAuxDwgFiler::readInt32;
    using PvDbAuxDwgFiler::readKtDbHandle;

    // The stream wants a std::int32_t, so the value goes through a local. The answer is eOk
    // whatever the stream met; a test that cares about the end of the data has to ask the stream
    // itself.
    Tavo::ErrorStatus readInt32(int &value) override
    {
        std::int32_t v = 0;
        stream.readInt32(v);
        value = v;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus readBool(bool &value) override
    {
        stream.readBool(value);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus readKtDbHandle(KtDbHandle &handle) override
    {
        stream.readHandle(handle);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override
    {
        // A null target goes to the base, which moves past the bytes by way of seekBit instead of
        // storing them. Handing the null to the stream would give it nowhere to copy to.
        if (!bytes)
            return PvDbAuxDwgFiler::readBytes(bytes, count);
        stream.readBytes(bytes, count);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus seekBit(long long offset, int method) override
    {
        // Method 1 with an offset of 0 or more is the one form supported: a move forward from the
        // current position, counted in bits. Eight skipped bytes arrive here as 64.
        if (method != 1 || offset < 0)
            return Tavo::eNotImplementedYet;
        stream.seek(static_cast<std::uint64_t>(offset), PvIO::eSeekForward);
        return Tavo::eOk;
    }

    PvDwgStream stream;

private:
    Tavo::ErrorStatus m_status = Tavo::eOk;
};

} // namespace

// A null target still consumes the value, so the fields after it stay in step.
TEST(PvDbAuxDwgFiler, NullTargetsConsumeTheValue)
{
    PvFlatMemBuf buf;
    BitFiler filer(&buf);
    // The reads below must follow this order: integer, boolean, handle, eight bytes for the
    // address, integer.
    filer.stream.writeInt32(1000);
    filer.stream.writeBool(true);
    filer.stream.writeHandle(KtDbHandle(0x2A));
    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    filer.stream.writeBytes(eight, 8);
    filer.stream.writeInt32(77);
    filer.stream.seek(0, PvIO::eSeekBegin);

    EXPECT_EQ(filer.readInt32(static_cast<int *>(nullptr)), Tavo::eNullPtr);
    EXPECT_EQ(filer.readBoolean(nullptr), Tavo::eNullPtr);
    EXPECT_EQ(filer.readKtDbHandle(static_cast<KtDbHandle *>(nullptr)), Tavo::eNullPtr);
    EXPECT_EQ(filer.readAddress(nullptr), Tavo::eNullPtr); // the bytes are skipped by bits
    int last = 0;
    // The 77 comes out only if the four calls before it consumed exactly what was written. A
    // boolean left unread, for example, would shift what follows by one bit.
    EXPECT_EQ(filer.readInt32(&last), Tavo::eOk);
    EXPECT_EQ(last, 77);
    EXPECT_TRUE(filer.stream.isEOS());
}

TEST(PvDbAuxDwgFiler, PointerFormsReadThroughReferenceForms)
{
    PvFlatMemBuf buf;
    BitFiler filer(&buf);
    filer.stream.writeBool(true);
    filer.stream.writeHandle(KtDbHandle(0x100));
    filer.stream.seek(0, PvIO::eSeekBegin);
    bool b = false;
    KtDbHandle h;
    EXPECT_EQ(filer.readBoolean(&b), Tavo::eOk);
    EXPECT_TRUE(b);
    EXPECT_EQ(filer.readKtDbHandle(&h), Tavo::eOk);
    EXPECT_EQ(h.value(), 0x100u);
    // What the filer does not support says so and reads nothing.
    double d = 4.0;
    // BitFiler has no readDouble of its own, so the base answers. The target starts at 4.0 to show
    // that it was left alone.
    EXPECT_EQ(filer.readDouble(&d), Tavo::eNotImplementedYet);
    EXPECT_EQ(d, 4.0);
    EXPECT_EQ(filer.writeInt32(1), Tavo::eNotImplementedYet);
    EXPECT_EQ(filer.readString(static_cast<wchar_t **>(nullptr)), Tavo::eNotImplementedYet);
    // Unlike readString just above, which reports the missing support even for a null target, this
    // call reports the null pointer.
    EXPECT_EQ(filer.readBChunk(static_cast<hqs_binary *>(nullptr)), Tavo::eNullPtr);
    EXPECT_EQ(filer.seek(5, 0), Tavo::eOk);
}

TEST(PvDbAuxDwgFiler, VersionControllerAndCodePage)
{
    PvFlatMemBuf buf;
    BitFiler filer(&buf);
    KtDb::KtDbDwgVersion version = KtDb::kDwgVersionUnknown;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceRelease0;
    // No version has been set yet, so these are the defaults: version 31, release 8. Both
    // variables start with other enumerators, and setDwgVer then replaces both numbers.
    EXPECT_EQ(filer.dwgVersion(version, release), Tavo::eOk);
    EXPECT_EQ(version, 31);
    EXPECT_EQ(release, 8);
    EXPECT_EQ(filer.setDwgVer(KtDb::kDwgAC1015, static_cast<KtDb::MaintenanceReleaseVersion>(20)),
              Tavo::eOk);
    EXPECT_EQ(filer.dwgVersion(version, release), Tavo::eOk);
    EXPECT_EQ(version, 23);
    EXPECT_EQ(release, 20);

    // Without an internal controller the default one answers.
    EXPECT_EQ(filer.internalController(), nullptr);
    // The qualified name calls the base version directly, past the override, which gives the
    // default controller to compare with.
    EXPECT_EQ(filer.controller(), filer.KtDbDwgFiler::controller());
    // Just an address to compare: the test calls nothing through this pointer, and it must not,
    // since a buffer lies behind it.
    auto *fake = reinterpret_cast<KtDbFilerController *>(&buf);
    EXPECT_EQ(filer.setController(fake), Tavo::eOk);
    EXPECT_EQ(filer.controller(), fake);

    // Until a code page is set the filer answers the one of the system. Afterwards it answers the
    // Windows number, 1251, and not the value of the CPID enumerator.
    EXPECT_EQ(filer.getConvertCodeInWinCp(), static_cast<int>(GetACP()));
    EXPECT_EQ(filer.setStrConvertCodePageId(CPID_ANSI_1251), Tavo::eOk);
    EXPECT_EQ(filer.getConvertCodeInWinCp(), 1251);
}

TEST(PvDbAuxDwgFiler, RuntimeClassUnderTheFilerInterface)
{
    // The order matters: the runtime first, then the parent class before the derived one, and the
    // hierarchy once both are registered, because the isKindOf check depends on the links between
    // them.
    pvDbTestStartRuntime();
    KtDbDwgFiler::rxInit();
    PvDbAuxDwgFiler::rxInit();
    ktrxBuildClassHierarchy();
    PvFlatMemBuf buf;
    BitFiler filer(&buf);
    ASSERT_NE(filer.isA(), nullptr);
    // BitFiler registers no class of its own, so isA answers that of its base.
    EXPECT_STREQ(filer.isA()->name(), L"PvDbAuxDwgFiler");
    EXPECT_TRUE(ktrxIsKindOf(&filer, KtDbDwgFiler::desc()));
}
