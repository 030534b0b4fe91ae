#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbXData.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbXDataTestSupport.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct XdcDbServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

// One group as text: its code and its value.
std::string xdcGroup(short code, const std::string &value)
{
    return std::to_string(code) + "=" + value;
}

std::string xdcNarrow(const wchar_t *text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(std::towupper(static_cast<wint_t>(*text)) & 0x7F);
    return out;
}

std::string xdcReal(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string xdcBytes(const char *bytes, int length)
{
    std::string out;
    char hex[3];
    for (int i = 0; i < length; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bytes[i]));
        out += hex;
    }
    return out;
}

// The input filer that keeps the groups it reads while keeping is on.
class XdcKeepingInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        if (es != Tavo::eOk || !rb || !keeping || rb->restype < 1000)
            return es;
        const short code = rb->restype;
        if (code >= 1010 && code <= 1013) {
            groups.push_back(xdcGroup(code, xdcReal(rb->resval.rpoint[0]) + ","
                                                    + xdcReal(rb->resval.rpoint[1]) + ","
                                                    + xdcReal(rb->resval.rpoint[2])));
        } else if (code >= 1040 && code <= 1042) {
            groups.push_back(xdcGroup(code, xdcReal(rb->resval.rreal)));
        } else if (code == 1070) {
            groups.push_back(xdcGroup(code, std::to_string(rb->resval.rint)));
        } else if (code == 1071) {
            groups.push_back(xdcGroup(code, std::to_string(rb->resval.rlong)));
        } else if (code == 1004) {
            groups.push_back(
                    xdcGroup(code, xdcBytes(rb->resval.rbinary.buf, rb->resval.rbinary.clen)));
        } else if (code == 1005) {
            // Leading zeros do not change a handle.
            std::string text = xdcNarrow(rb->resval.rstring);
            text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
            groups.push_back(xdcGroup(code, text));
        } else {
            groups.push_back(xdcGroup(code, xdcNarrow(rb->resval.rstring)));
        }
        return es;
    }

    bool keeping = false;
    std::vector<std::string> groups;
};

// The DXF filer that keeps the groups written in the same form.
class XdcKeepingOutFiler : public PvDbDxfFilerStub
{
public:
    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        return keep(code, xdcNarrow(text));
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return keep(code, xdcNarrow(text.kwszPtr()));
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        return keep(code, std::to_string(value));
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        return keep(code, std::to_string(value));
    }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        return keep(code, xdcReal(value));
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &p, int) override
    {
        return keep(code, xdcReal(p.x) + "," + xdcReal(p.y) + "," + xdcReal(p.z));
    }

    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) override
    {
        return keep(code, xdcBytes(chunk.buf, chunk.clen));
    }

    Tavo::ErrorStatus writeKtDbHandle(short code, const KtDbHandle &handle) override
    {
        wchar_t text[17];
        handle.getIntoAsciiBuffer(text);
        return keep(code, xdcNarrow(text));
    }

    std::vector<std::string> groups;

private:
    Tavo::ErrorStatus keep(short code, const std::string &value)
    {
        groups.push_back(xdcGroup(code, value));
        return Tavo::eOk;
    }
};

std::string xdcCorpusDir()
{
    if (const char *dir = std::getenv("PV_CORPUS_DIR"))
        return dir;
    return pvCorpusDir();
}

} // namespace

// Every extended-data block of the text DXF files of 2000 to 2013 reads without error and, written
// back, repeats the file's groups.
TEST(KtDbXDataCorpus, EveryBlockOfTheTextFilesRoundTrips)
{
    const std::string dir = xdcCorpusDir();
    std::ifstream index(dir + "/INDEX.tsv");
    if (!index)
        GTEST_SKIP() << "no corpus at " << dir;
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    XdcDbServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    std::string line;
    int files = 0;
    long blocks = 0;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string path, kind, version;
        std::getline(fields, path, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, version, '\t');
        if (kind != "dxf"
            || (version != "AC1015" && version != "AC1018" && version != "AC1021"
                && version != "AC1024" && version != "AC1027"))
            continue;
        SCOPED_TRACE(path);
        std::ifstream file(dir + "/" + path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        KtDbDatabase fileDb(false, true);
        pvXdRegisterApps(&fileDb, {});
        KtDbDxfInputStreamImp stream;
        stream.openBytes(bytes.data(), bytes.size());
        ASSERT_EQ(stream.setUp(), Tavo::eOk);
        ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
        XdcKeepingInFiler filer(&stream, nullptr, &fileDb);
        ++files;
        std::wstring type;
        resbuf rb{};
        while (filer.readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 0) {
                type = rb.resval.rstring ? rb.resval.rstring : L"";
                if (type == L"EOF")
                    break;
                continue;
            }
            // Layers are made as they come, so that 1003 groups find theirs.
            if (type == L"LAYER" && rb.restype == 2 && rb.resval.rstring)
                (void)pvXdAddLayer(&fileDb, rb.resval.rstring);
            if (rb.restype != 1001)
                continue;
            ASSERT_EQ(filer.pushBackItem(), Tavo::eOk);
            ++blocks;
            filer.groups.clear();
            filer.keeping = true;
            KtDbXData xdata;
            ASSERT_EQ(xdata.dxfIn(&filer), Tavo::eOk) << "block " << blocks;
            filer.keeping = false;
            // The block leaves the filer as an object's reader wants it: halting at boundaries.
            filer.haltAtClassBoundries(false);
            XdcKeepingOutFiler out;
            EXPECT_EQ(xdata.dxfOut(&out), Tavo::eOk) << "block " << blocks;
            // Applications without items are not kept, so their 1001 groups do not come back.
            std::vector<std::string> expected;
            for (std::size_t i = 0; i < filer.groups.size(); ++i) {
                const bool empty = filer.groups[i].rfind("1001=", 0) == 0
                                   && (i + 1 == filer.groups.size()
                                       || filer.groups[i + 1].rfind("1001=", 0) == 0);
                if (!empty)
                    expected.push_back(filer.groups[i]);
            }
            EXPECT_EQ(out.groups, expected) << "block " << blocks;
            if (out.groups != expected)
                break;
        }
    }
    KtDbImpObject::setDatabaseServices(former);
    EXPECT_GT(files, 50);
    EXPECT_GT(blocks, 1000);
}
