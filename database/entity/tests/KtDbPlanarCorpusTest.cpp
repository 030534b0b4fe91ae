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
#include "PvDbDxfGroupRecorder.h"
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

/// Each group written by the class's own part carries the value of the same group read;
/// trace corners after the first keep only x and y.
void planarCompare(const std::vector<PvDbDxfGroup> &read, const std::vector<PvDbDxfGroup> &written,
                   bool corners)
{
    pvDbDxfPairGroups(read, written, [corners](const PvDbDxfGroup &out, const PvDbDxfGroup &in) {
        pvDbDxfExpectSameValue(out, in, corners && out.code >= 11 && out.code <= 13 ? 2 : 3);
    });
}

} // namespace

TEST(KtDbPlanarCorpus, EveryObjectReadsAndWritesBackItsValues)
{
    pvEntityStartRuntime();
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    std::map<std::wstring, int> counts;
    (void)pvDbWalkCorpusDxfObjects<PvDbDxfRecordingInFiler>(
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
            [&](const std::wstring &type, PvDbDxfRecordingInFiler &filer,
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
                PvDbDxfRecordingOutFiler out;
                EXPECT_EQ(object->dxfOutFields(&out), Tavo::eOk);
                (void)object->close();
                const bool corners = type == L"TRACE" || type == L"SOLID";
                // Release-12 entities may carry no subclass marker: all their groups count.
                planarCompare(pvDbDxfOwnGroups(filer.groups, r12 ? nullptr : marker),
                              pvDbDxfOwnGroups(out.groups, marker), corners);
                return !::testing::Test::HasFailure();
            });
    KtDbImpObject::setDatabaseServices(former);
    EXPECT_GE(counts[L"POINT"], 500);
    EXPECT_GE(counts[L"TRACE"], 1);
    EXPECT_GE(counts[L"SOLID"], 170);
    EXPECT_GE(counts[L"MLINESTYLE"], 100);
}
