// Every TEXT of the corpus's text DXF files up to AC1027 reads with eOk, and DXF output gives
// back the values read.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct TextCorpusGroup
{
    short code;
    std::vector<double> numbers;
    std::wstring text;
};

TextCorpusGroup textCorpusDescribe(const resbuf &rb)
{
    TextCorpusGroup group{rb.restype, {}, {}};
    const int code = rb.restype;
    if ((code >= 10 && code <= 18) || code == 210)
        group.numbers = {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
    else if ((code >= 38 && code <= 59) || (code >= 20 && code <= 37) || code == 220 || code == 230)
        group.numbers = {rb.resval.rreal};
    else if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179))
        group.numbers = {static_cast<double>(rb.resval.rint)};
    else if (code <= 9 && rb.resval.rstring)
        group.text = rb.resval.rstring;
    return group;
}

/// An input filer that keeps every group read while asked to.
class TextCorpusInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        if (es == Tavo::eOk && rb && keep)
            groups.push_back(textCorpusDescribe(*rb));
        return es;
    }

    bool keep = false;
    std::vector<TextCorpusGroup> groups;
};

/// An output filer that keeps every group written.
class TextCorpusOutFiler : public PvDbDxfSinkFiler
{
public:
    TextCorpusOutFiler() : PvDbDxfSinkFiler(KtDb::kDwgAC1027) {}

    std::vector<TextCorpusGroup> groups;

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        groups.push_back({code, {}, text ? text : L""});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return writeString(code, text.kwszPtr());
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        groups.push_back({code, {value}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value, int) override
    {
        groups.push_back({code, {value.x, value.y, value.z}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &value, int) override
    {
        groups.push_back({code, {value.x, value.y, value.z}, {}});
        return Tavo::eOk;
    }
};

void textCorpusStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        (void)KtDbDatabase::rxInit();
        ktrxBuildClassHierarchy();
        registered = true;
    }
}

/// The groups after a marker "AcDbText", or every group of a release-12 entity.
std::vector<TextCorpusGroup> textCorpusOwnGroups(const std::vector<TextCorpusGroup> &groups,
                                                 bool r12)
{
    std::vector<TextCorpusGroup> own;
    bool in = r12;
    for (const TextCorpusGroup &group : groups) {
        if (group.code == 100) {
            in = group.text == L"AcDbText";
            continue;
        }
        if (in)
            own.push_back(group);
    }
    return own;
}

/// Each group written carries the value of the same group read. A release-12 entity's single
/// coordinates (20, 30, 21, 31) are compared with the points written.
void textCorpusCompare(std::vector<TextCorpusGroup> read,
                       const std::vector<TextCorpusGroup> &written)
{
    // Join release-12 coordinates into points, as the current form writes them.
    std::vector<TextCorpusGroup> joined;
    for (const TextCorpusGroup &group : read) {
        const short code = group.code;
        if ((code == 20 || code == 30 || code == 21 || code == 31) && !joined.empty()) {
            const short pointCode = static_cast<short>(code % 10 == 0 ? 10 : 11);
            for (auto it = joined.rbegin(); it != joined.rend(); ++it) {
                if (it->code == pointCode && !group.numbers.empty()) {
                    it->numbers.resize(3, 0.0);
                    it->numbers[code < 30 ? 1 : 2] = group.numbers[0];
                    break;
                }
            }
            continue;
        }
        joined.push_back(group);
    }
    std::map<short, std::vector<const TextCorpusGroup *>> byCode;
    for (const TextCorpusGroup &group : joined)
        byCode[group.code].push_back(&group);
    std::map<short, size_t> used;
    for (const TextCorpusGroup &out : written) {
        const auto found = byCode.find(out.code);
        if (found == byCode.end() || used[out.code] >= found->second.size())
            continue; // a default written, or nothing read for it
        const TextCorpusGroup &in = *found->second[used[out.code]++];
        SCOPED_TRACE(out.code);
        if (out.code == 7)
            continue; // the style is taken only when the table has it
        EXPECT_EQ(out.text, in.text);
        // A point's z is the shared elevation: compare x and y.
        const size_t count = std::min<size_t>(std::min(out.numbers.size(), in.numbers.size()),
                                              out.code == 10 || out.code == 11 ? 2 : 3);
        for (size_t i = 0; i < count; ++i)
            EXPECT_NEAR(out.numbers[i], in.numbers[i], 1e-9 * (1 + std::fabs(in.numbers[i])));
    }
}

} // namespace

TEST(KtDbTextCorpus, EveryTextReadsAndWritesBackItsValues)
{
    textCorpusStartRuntime();
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    int count = 0;
    (void)pvDbWalkCorpusDxfObjects<TextCorpusInFiler>(
            "AC1001", "AC1027",
            [](const PvDbCorpusDxfFile &file) {
                return file.bytes.find("TEXT") != std::string::npos;
            },
            [](const std::wstring &section) {
                return section == L"ENTITIES" || section == L"BLOCKS";
            },
            [&](const std::wstring &type, TextCorpusInFiler &filer, const PvDbCorpusDxfFile &file) {
                if (type != L"TEXT")
                    return true;
                const bool r12 = file.version < "AC1012"
                                 && file.bytes.find("AcDbEntity") == std::string::npos;
                SCOPED_TRACE(file.path + " TEXT #" + std::to_string(count));
                auto *text = new KtDbText;
                KtDbObjectId id;
                EXPECT_EQ(filer.database()->addKtDbObject(id, text), Tavo::eOk);
                ++count;
                filer.groups.clear();
                filer.keep = true;
                filer.haltAtClassBoundries(true);
                KtDbImpObject *imp = KtDbSystemInternals::getImpObject(text);
                EXPECT_EQ(r12 ? imp->dxfInFields_R12(&filer) : text->dxfInFields(&filer),
                          Tavo::eOk);
                filer.keep = false;
                filer.haltAtClassBoundries(false);
                filer.resetFilerStatus();
                TextCorpusOutFiler out;
                EXPECT_EQ(text->dxfOutFields(&out), Tavo::eOk);
                (void)text->close();
                textCorpusCompare(textCorpusOwnGroups(filer.groups, r12),
                                  textCorpusOwnGroups(out.groups, false));
                return !::testing::Test::HasFailure();
            });
    KtDbImpObject::setDatabaseServices(former);
    std::printf("TEXT records read: %d\n", count);
    EXPECT_GE(count, 1432);
}
