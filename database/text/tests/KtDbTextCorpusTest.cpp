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
#include "PvDbDxfGroupRecorder.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

/// Each group written carries the value of the same group read. A release-12 entity's single
/// coordinates (20, 30, 21, 31) are compared with the points written.
void textCorpusCompare(std::vector<PvDbDxfGroup> read, const std::vector<PvDbDxfGroup> &written)
{
    // Join release-12 coordinates into points, as the current form writes them.
    std::vector<PvDbDxfGroup> joined;
    for (const PvDbDxfGroup &group : read) {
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
    pvDbDxfPairGroups(joined, written, [](const PvDbDxfGroup &out, const PvDbDxfGroup &in) {
        if (out.code == 7)
            return; // the style is taken only when the table has it
        // A point's z is the shared elevation: compare x and y.
        pvDbDxfExpectSameValue(out, in, out.code == 10 || out.code == 11 ? 2 : 3);
    });
}

} // namespace

TEST(KtDbTextCorpus, EveryTextReadsAndWritesBackItsValues)
{
    pvEntityStartRuntime();
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    int count = 0;
    (void)pvDbWalkCorpusDxfObjects<PvDbDxfRecordingInFiler>(
            "AC1001", "AC1027",
            [](const PvDbCorpusDxfFile &file) {
                return file.bytes.find("TEXT") != std::string::npos;
            },
            [](const std::wstring &section) {
                return section == L"ENTITIES" || section == L"BLOCKS";
            },
            [&](const std::wstring &type, PvDbDxfRecordingInFiler &filer,
                const PvDbCorpusDxfFile &file) {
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
                PvDbDxfRecordingOutFiler out;
                EXPECT_EQ(text->dxfOutFields(&out), Tavo::eOk);
                (void)text->close();
                textCorpusCompare(pvDbDxfOwnGroups(filer.groups, r12 ? nullptr : L"AcDbText"),
                                  pvDbDxfOwnGroups(out.groups, L"AcDbText"));
                return !::testing::Test::HasFailure();
            });
    KtDbImpObject::setDatabaseServices(former);
    std::printf("TEXT records read: %d\n", count);
    EXPECT_GE(count, 1432);
}
