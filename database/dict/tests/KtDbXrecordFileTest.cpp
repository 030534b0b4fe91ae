// Xrecords and placeholders of real drawings, and the inputs of the xrecord fuzz harness.
#include "KtDbPlaceHolder.h"
#include "KtDbXrecord.h"
#include "PvDbXrecordFuzzDriver.h"
#include "PvTestSupport.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct XrecFileGroup
{
    short code;
    std::wstring text;
};

// The input filer that logs the groups an object reads, with the position where the common
// groups stopped at the first subclass marker. A group pushed back leaves the log.
class XrecGroupLogInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        m_lastLogged = es == Tavo::eOk && rb;
        if (m_lastLogged) {
            const bool text = ktdbGroupCodeToType(rb->restype) == KtDb::kDataText;
            log.push_back({rb->restype, text && rb->resval.rstring ? rb->resval.rstring : L""});
        } else if (es == Tavo::eEndOfFile && getCurrentGroupCode() == 100 && marker < 0) {
            marker = int(log.size());
        }
        return es;
    }

    Tavo::ErrorStatus pushBackItem() override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::pushBackItem();
        if (es == Tavo::eOk && m_lastLogged && !log.empty())
            log.pop_back();
        m_lastLogged = false;
        return es;
    }

    void clear()
    {
        log.clear();
        marker = -1;
    }

    std::vector<XrecFileGroup> log;
    int marker = -1;

private:
    bool m_lastLogged = false;
};

std::string xrecCorpusDir()
{
    if (const char *dir = std::getenv("PV_CORPUS_DIR"))
        return dir;
    return pvCorpusDir();
}

bool xrecSameText(short code, const std::wstring &a, const std::wstring &b)
{
    // Handles may be written in either letter case.
    if (code != 5 && code != 105 && code != 1005 && (code < 320 || code > 329))
        return a == b;
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towupper(wint_t(a[i])) != std::towupper(wint_t(b[i])))
            return false;
    }
    return true;
}

} // namespace

class KtDbXrecordFileTest : public PvXrecDbTest
{};

TEST_F(KtDbXrecordFileTest, EveryXrecordAndPlaceholderOfTheTextCorpus)
{
    const std::string dir = xrecCorpusDir();
    std::ifstream index(dir + "/INDEX.tsv");
    if (!index)
        GTEST_SKIP() << "no corpus at " << dir;
    std::string line;
    int files = 0;
    int xrecords = 0;
    int placeHolders = 0;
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
        std::ifstream file(dir + "/" + path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        if (bytes.compare(0, 18, "AutoCAD Binary DXF") == 0)
            continue;
        SCOPED_TRACE(path);
        KtDbDatabase fileDb(false, true);
        KtDbDxfInputStreamImp stream;
        stream.openBytes(bytes.data(), bytes.size());
        ASSERT_EQ(stream.setUp(), Tavo::eOk);
        ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
        XrecGroupLogInFiler filer(&stream, nullptr, &fileDb);
        ++files;
        resbuf rb{};
        while (filer.readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype != 0 || !rb.resval.rstring)
                continue;
            const std::wstring type = rb.resval.rstring;
            if (type == L"EOF")
                break;
            const bool isXrecord = type == L"XRECORD";
            if (!isXrecord && type != L"ACDBPLACEHOLDER")
                continue;
            KtDbObject *object = isXrecord ? static_cast<KtDbObject *>(new KtDbXrecord)
                                           : static_cast<KtDbObject *>(new KtDbPlaceHolder);
            ASSERT_EQ(fileDb.addKtDbObject(object), Tavo::eOk);
            filer.clear();
            const Tavo::ErrorStatus es = object->dxfIn(&filer);
            // Extended data waits for its own reader; everything before it is read.
            const bool xdataLeft = es == Tavo::eSomeInputDataLeftUnread && filer.atExtendedData();
            EXPECT_TRUE(es == Tavo::eOk || xdataLeft) << "object " << xrecords << " " << es;
            if (isXrecord) {
                ++xrecords;
                ASSERT_GE(filer.marker, 0);
                std::vector<XrecFileGroup> items(filer.log.begin() + filer.marker, filer.log.end());
                if (!items.empty() && items.front().code == 280)
                    items.erase(items.begin());
                // The extended data after the items has its own reader.
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (items[i].code == 1001) {
                        items.resize(i);
                        break;
                    }
                }
                KtDb::KtDbDwgVersion fileVersion = KtDb::kDwgCurrent;
                KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
                (void)filer.dwgVersion(fileVersion, release);
                PvXrecDxfRecorder out(fileVersion, 0, &fileDb);
                EXPECT_EQ(object->dxfOutFields(&out), Tavo::eOk);
                std::size_t at = 0;
                while (at < out.groups.size() && out.groups[at].code != 100)
                    ++at;
                at += (at + 1 < out.groups.size() && out.groups[at + 1].code == 280) ? 2 : 1;
                ASSERT_EQ(out.groups.size() - std::min(at, out.groups.size()), items.size())
                        << "xrecord " << xrecords;
                for (std::size_t i = 0; i < items.size(); ++i, ++at) {
                    EXPECT_EQ(out.groups[at].code, items[i].code) << "xrecord " << xrecords;
                    EXPECT_TRUE(xrecSameText(items[i].code, out.groups[at].text, items[i].text))
                            << "xrecord " << xrecords << " group " << i;
                }
            } else {
                ++placeHolders;
            }
            (void)object->close();
            filer.resetFilerStatus();
            while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
            }
            if (rb.restype == 0)
                (void)filer.pushBackItem();
        }
    }
    EXPECT_GT(files, 50);
    EXPECT_GT(xrecords, 50);
    EXPECT_GT(placeHolders, 20);
}

// Every seed of the xrecord fuzz harness runs through its driver.
TEST(PvDbXrecordFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("xrecord");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbXrecord(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_GE(seeds.size(), 6u);
}
