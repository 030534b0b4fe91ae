// Every POINT, TRACE, SOLID and MLINESTYLE of the corpus's text DXF files up to AC1027 reads
// with eOk, and DXF output gives back the values read.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpObject.h"
#include "KtDbMlineStyle.h"
#include "KtDbPoint.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSolid.h"
#include "KtDbSystemInternals.h"
#include "KtDbTrace.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// One group: its code and its numbers (a point's three, a real's one, an integer's one) or text.
struct PlanarGroup
{
    short code;
    std::vector<double> numbers;
    std::wstring text;
};

/// An input filer that keeps every group read.
class PlanarValueInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        if (es == Tavo::eOk && rb && keep)
            groups.push_back(describe(*rb));
        return es;
    }

    static PlanarGroup describe(const resbuf &rb)
    {
        PlanarGroup group{rb.restype, {}, {}};
        const int code = rb.restype;
        if ((code >= 10 && code <= 18) || code == 210)
            group.numbers = {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
        else if ((code >= 38 && code <= 59) || (code >= 20 && code <= 37) || code == 220
                 || code == 230)
            group.numbers = {rb.resval.rreal};
        else if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179))
            group.numbers = {static_cast<double>(rb.resval.rint)};
        else if (code <= 9 && rb.resval.rstring)
            group.text = rb.resval.rstring;
        return group;
    }

    bool keep = false;
    std::vector<PlanarGroup> groups;
};

/// An output filer that keeps every group written.
class PlanarValueOutFiler : public PvDbDxfSinkFiler
{
public:
    PlanarValueOutFiler() : PvDbDxfSinkFiler(KtDb::kDwgAC1027) {}

    std::vector<PlanarGroup> groups;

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

void planarStartRuntime()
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

/// The groups of the class's own part: after its marker "AcDbPoint" and the like, or every
/// group of a release-12 entity.
std::vector<PlanarGroup> planarOwnGroups(const std::vector<PlanarGroup> &groups,
                                         const wchar_t *marker)
{
    std::vector<PlanarGroup> own;
    bool in = marker == nullptr;
    for (const PlanarGroup &group : groups) {
        if (group.code == 100) {
            in = marker && group.text == marker;
            continue;
        }
        if (in)
            own.push_back(group);
    }
    return own;
}

/// Each group written by the class's own part carries the value of the same group read;
/// trace corners after the first keep only x and y.
void planarCompare(const std::vector<PlanarGroup> &read, const std::vector<PlanarGroup> &written,
                   bool corners)
{
    std::map<short, std::vector<const PlanarGroup *>> byCode;
    for (const PlanarGroup &group : read)
        byCode[group.code].push_back(&group);
    std::map<short, size_t> used;
    for (const PlanarGroup &out : written) {
        const auto found = byCode.find(out.code);
        if (found == byCode.end() || used[out.code] >= found->second.size())
            continue; // a default written, or nothing read for it
        const PlanarGroup &in = *found->second[used[out.code]++];
        SCOPED_TRACE(out.code);
        EXPECT_EQ(out.text, in.text);
        size_t count = std::min(out.numbers.size(), in.numbers.size());
        if (corners && out.code >= 11 && out.code <= 13)
            count = std::min<size_t>(count, 2);
        for (size_t i = 0; i < count; ++i)
            EXPECT_NEAR(out.numbers[i], in.numbers[i], 1e-9 * (1 + std::fabs(in.numbers[i])));
    }
}

} // namespace

TEST(KtDbPlanarCorpus, EveryObjectReadsAndWritesBackItsValues)
{
    planarStartRuntime();
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    std::map<std::wstring, int> counts;
    (void)pvDbWalkCorpusDxfObjects<PlanarValueInFiler>(
            "AC1001", "AC1027",
            [](const PvDbCorpusDxfFile &file) {
                return file.bytes.find("POINT") != std::string::npos
                       || file.bytes.find("TRACE") != std::string::npos
                       || file.bytes.find("SOLID") != std::string::npos
                       || file.bytes.find("MLINESTYLE") != std::string::npos;
            },
            [](const std::wstring &section) {
                return section == L"ENTITIES" || section == L"BLOCKS" || section == L"OBJECTS";
            },
            [&](const std::wstring &type, PlanarValueInFiler &filer,
                const PvDbCorpusDxfFile &file) {
                KtDbObject *object = nullptr;
                const wchar_t *marker = nullptr;
                if (type == L"POINT") {
                    object = new KtDbPoint;
                    marker = L"AcDbPoint";
                } else if (type == L"TRACE") {
                    object = new KtDbTrace;
                    marker = L"AcDbTrace";
                } else if (type == L"SOLID") {
                    object = new KtDbSolid;
                    marker = L"AcDbTrace";
                } else if (type == L"MLINESTYLE") {
                    object = new KtDbMlineStyle;
                    marker = L"AcDbMlineStyle";
                } else {
                    return true;
                }
                // Entities of release-12 files written with subclass markers are read as later
                // ones.
                const bool r12File = file.version < "AC1012"
                                     && file.bytes.find("AcDbEntity") == std::string::npos;
                const bool r12 = r12File && type != L"MLINESTYLE";
                SCOPED_TRACE(std::string(type.begin(), type.end()) + " #"
                             + std::to_string(counts[type]));
                // In the database, so that the object base has an id to write.
                KtDbObjectId id;
                EXPECT_EQ(filer.database()->addKtDbObject(id, object), Tavo::eOk);
                ++counts[type];
                filer.groups.clear();
                filer.keep = true;
                filer.haltAtClassBoundries(true);
                KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
                EXPECT_EQ(r12 ? imp->dxfInFields_R12(&filer) : object->dxfInFields(&filer),
                          Tavo::eOk);
                filer.keep = false;
                filer.haltAtClassBoundries(false);
                filer.resetFilerStatus();
                PlanarValueOutFiler out;
                EXPECT_EQ(object->dxfOutFields(&out), Tavo::eOk);
                (void)object->close();
                const bool corners = type == L"TRACE" || type == L"SOLID";
                // Release-12 entities may carry no subclass marker: all their groups count.
                planarCompare(planarOwnGroups(filer.groups, r12 ? nullptr : marker),
                              planarOwnGroups(out.groups, marker), corners);
                return !::testing::Test::HasFailure();
            });
    KtDbImpObject::setDatabaseServices(former);
    EXPECT_GE(counts[L"POINT"], 500);
    EXPECT_GE(counts[L"TRACE"], 1);
    EXPECT_GE(counts[L"SOLID"], 170);
    EXPECT_GE(counts[L"MLINESTYLE"], 100);
}
