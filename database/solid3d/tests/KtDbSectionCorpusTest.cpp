// The live section drawing of the corpus: its section object, settings and section manager load
// as their classes and come back equal from a DXF and a DWG save.

#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "KtDbSection.h"
#include "KtDbSectionImp.h"
#include "KtDbSectionManager.h"
#include "KtDbSectionManagerImp.h"
#include "KtDbSectionSettings.h"
#include "KtDbSectionSettingsImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbTestHost.h"
#include "PvDwgCorpusFixture.h"
#include "PvSectionTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Reduces the section, its settings and the manager of a drawing to one string, and takes the
// string of the first load as the reference. The source is loaded from a rewritten copy in a
// temporary directory, saved in several versions and formats, and each save is read into a fresh
// database whose string must be the same. References are compared as handles, because object ids
// belong to one database. The host's working database follows the database being examined and goes
// back to the source before the fresh one is destroyed.
const char *const kLiveSectionDxf = "dxf/libredwg/test__test-data__2018__LiveSection1.dxf";

std::string liveSectionHandle(const KtDbObjectId &id)
{
    // A null id is answered before its handle is asked for, so a lost reference shows in the
    // digest as a word no handle can match.
    if (id.isNull())
        return "null";
    wchar_t text[32];
    id.handle().getIntoAsciiBuffer(text);
    std::string narrow;
    // Handle digits are plain ASCII, 0 to 9 and A to F, so the cast loses nothing.
    for (const wchar_t *p = text; *p; ++p)
        narrow += static_cast<char>(*p);
    return narrow;
}

std::string liveSectionNumber(double value)
{
    // 17 significant digits tell any two different finite doubles apart, so equal text means equal
    // values. Whole values print without a point, 15.0 as 15, which the expected strings rely on.
    // The longest result has 24 characters and fits.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string liveSectionNarrow(const wchar_t *text)
{
    // A null pointer gives an empty string. Characters from 128 up all become a question mark, so
    // the digest shows their number but not which they were.
    std::string narrow;
    for (const wchar_t *p = text; p && *p; ++p)
        narrow += *p < 128 ? static_cast<char>(*p) : '?';
    return narrow;
}

/// The drawing as a 2013 file: the loader takes no 2018 file, whose groups for these objects are
/// those of 2013. The version and the maintenance release (a 90 group in 2018, 70 before) are
/// rewritten; nothing else changes. Empty when the header is not as expected.
std::string liveSectionAs2013(const std::string &path)
{
    // Binary mode keeps the CR LF pairs that the search strings contain. A file that does not open
    // leaves the text empty, and the searches below then fail.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string version = "$ACADVER\r\n  1\r\nAC1032\r\n";
    const std::string release = "$ACADMAINTVER\r\n 90\r\n       29\r\n";
    const std::size_t at = text.find(version);
    const std::size_t releaseAt = text.find(release);
    if (at == std::string::npos || releaseAt == std::string::npos)
        return std::string();
    // The new release text is three characters shorter, its value being padded to six columns
    // instead of nine. It is replaced first because $ACADVER stands before it in the header: the
    // position found for the version stays right.
    text.replace(releaseAt, release.size(), "$ACADMAINTVER\r\n 70\r\n   105\r\n");
    text.replace(at, version.size(), "$ACADVER\r\n  1\r\nAC1027\r\n");
    return text;
}

/// Opens the object of handle for read; null when it is not there.
KtDbObject *liveSectionOpen(KtDbDatabase &db, const wchar_t *handle)
{
    KtDbObjectId id;
    KtDbObject *object = nullptr;
    // The false argument asks for no new id when the handle is unknown, so a missing object ends
    // here as null. A non-null result is open, and the caller has to close it.
    if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk
        || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    return object;
}

/// Everything the three objects hold, as text: the section's fields, the settings' DXF groups
/// with their ids as handles, the manager's flag and list.
std::string liveSectionDigest(KtDbDatabase &db)
{
    // A missing object leaves its line out and one of another class writes a line saying so;
    // either way the text differs from the reference.
    std::ostringstream out;
    if (KtDbObject *object = liveSectionOpen(db, L"228")) {
        if (const KtDbSection *section = KtDbSection::cast(object)) {
            // The cast is unchecked and rests on the class test just above. Fields are read from
            // the implementation object, as stored.
            const auto &imp = *static_cast<const KtDbSectionImp *>(
                    KtDbSystemInternals::getImpObject(section));
            // For the corpus drawing this line starts with "section 1 5": state 1 and flags 5.
            // After the name come vertical z 1, top 5, bottom 15, transparency 70, colour index 9
            // and 2 vertices.
            out << "section " << imp.storedState() << " " << imp.flags() << " '"
                << liveSectionNarrow(imp.storedName().kwszPtr()) << "' "
                << liveSectionNumber(imp.storedVerticalDirection().z) << " "
                << liveSectionNumber(imp.storedTopHeight()) << " "
                << liveSectionNumber(imp.storedBottomHeight()) << " "
                << imp.storedIndicatorTransparency() << " "
                << imp.storedIndicatorFillColor().colorIndex() << " " << imp.storedNumVertices();
            // The loop goes by the length of the list, not by the stored count printed before it,
            // so a disagreement between the two shows.
            for (int i = 0; i < imp.storedVertices().length(); ++i)
                out << " (" << liveSectionNumber(imp.storedVertices()[i].x) << ","
                    << liveSectionNumber(imp.storedVertices()[i].y) << ","
                    << liveSectionNumber(imp.storedVertices()[i].z) << ")";
            out << " settings " << liveSectionHandle(imp.storedSettingsId()) << "\n";
        } else {
            out << "228 is not a section\n";
        }
        (void)object->close();
    }
    if (KtDbObject *object = liveSectionOpen(db, L"22A")) {
        if (KtDbSectionSettings::cast(object)) {
            // The settings are compared by what they write to DXF, so a value they write needs no
            // accessor here.
            PvSectionDxfOut dxf;
            (void)object->dxfOutFields(&dxf);
            // Ids are recorded in a list apart from the groups. This index moves on by one for
            // each id group, so the order of both must agree.
            std::size_t id = 0;
            for (const PvDbDxfGroup &group : pvDbDxfOwnGroups(dxf.groups, L"AcDbSectionSettings")) {
                out << group.code << ":";
                // Codes 330 to 369 are the DXF pointer and owner references. If the id list runs
                // out, a null id is printed instead of reading past its end.
                if (group.code >= 330 && group.code <= 369)
                    out << liveSectionHandle(id < dxf.ids.size() ? dxf.ids[id++] : KtDbObjectId());
                else if (!group.numbers.empty())
                    out << liveSectionNumber(group.numbers[0]);
                else
                    out << liveSectionNarrow(group.text.c_str());
                out << " ";
            }
            out << "\n";
        } else {
            out << "22A is not a section settings object\n";
        }
        (void)object->close();
    }
    KtDbObject *object = nullptr;
    // The manager is reached through the database and not by handle, which also checks that a
    // loaded drawing still finds its manager.
    if (ktdbOpenKtDbObject(object, db.getSectionManager(), KtDb::kForRead) == Tavo::eOk) {
        if (const KtDbSectionManager *manager = KtDbSectionManager::cast(object)) {
            const auto &imp = *static_cast<const KtDbSectionManagerImp *>(
                    KtDbSystemInternals::getImpObject(manager));
            out << "manager " << imp.needsScan();
            for (int i = 0; i < imp.sections().length(); ++i)
                out << " " << liveSectionHandle(imp.sections()[i]);
            out << "\n";
        } else {
            out << "the manager is of another class\n";
        }
        (void)object->close();
    }
    return out.str();
}

class KtDbSectionCorpusTest : public PvDwgCorpusSaveFixture
{
protected:
    void SetUp() override
    {
        PvDwgCorpusSaveFixture::SetUp();
        m_former = s_pServices;
        s_pServices = &m_host;
    }

    void TearDown() override
    {
        // The databases are locals of the test body and are gone by now, also after a failed
        // assertion, so the host must let go of its pointer before anything else uses it.
        m_host.setWorkingDatabase(nullptr);
        s_pServices = m_former;
        PvDwgCorpusSaveFixture::TearDown();
    }

    PvDbTestHost m_host;
    KtDbHostApplicationServices *m_former = nullptr;
};

} // namespace

TEST_F(KtDbSectionCorpusTest, TheLiveSectionDrawingComesBackEqualFromDxfAndDwg)
{
    const std::string original = m_dir + "/" + kLiveSectionDxf;
    if (!std::filesystem::exists(original))
        GTEST_SKIP() << kLiveSectionDxf << " is not in the corpus";
    PvTempDir temp("pvsectioncorpus");
    ASSERT_TRUE(temp.isValid());
    const std::string text = liveSectionAs2013(original);
    ASSERT_FALSE(text.empty());
    const std::string path = temp.path("LiveSection1.dxf");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary) << text;
    // The arguments ask for no default drawing and no document: the load needs an empty database.
    KtDbDatabase source(false, true);
    ASSERT_EQ(source.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    m_host.setWorkingDatabase(&source);
    const std::string digest = liveSectionDigest(source);
    // These checks tie the reference to known content. Without them a load that lost all three
    // objects would give an empty digest that equals every other empty one.
    EXPECT_NE(digest.find("section 1 5 'Section Plane (1)' 1 5 15 70 9 2 (14.0299151235147"),
              std::string::npos)
            << digest;
    EXPECT_NE(digest.find("settings 22A"), std::string::npos) << digest;
    EXPECT_NE(digest.find("1:SectionTypeSettings 90:4"), std::string::npos) << digest;
    EXPECT_NE(digest.find("8:Defpoints"), std::string::npos) << digest;
    // Flag 0 means no scan is asked for. The line break ends the list, so a second handle after
    // 228 would fail.
    EXPECT_NE(digest.find("manager 0 228\n"), std::string::npos) << digest;

    const std::string dxf = temp.path("saved.dxf");
    const std::string dwg = temp.path("saved.dwg");
    // 16 is the number of decimals written. The digest compares 17 significant digits, so a lower
    // precision could change a coordinate.
    ASSERT_EQ(source.dxfOut(pvWiden(dxf).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    ASSERT_EQ(source.saveAs(pvWiden(dwg).c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
    EXPECT_EQ(liveSectionDigest(source), digest) << "the saves leave the drawing as it was";
    for (const bool fromDwg : {false, true}) {
        SCOPED_TRACE(fromDwg ? "DWG" : "DXF");
        KtDbDatabase read(false, true);
        if (fromDwg) {
            const PvDwgLoad load = pvDwgReadAndClose(read, dwg);
            ASSERT_EQ(load.read, Tavo::eOk);
            EXPECT_EQ(load.close, Tavo::eOk);
        } else {
            ASSERT_EQ(read.dxfIn(pvWiden(dxf).c_str()), Tavo::eOk);
        }
        m_host.setWorkingDatabase(&read);
        EXPECT_EQ(liveSectionDigest(read), digest);
        // The database just read is destroyed at the end of this pass, so the host is pointed back
        // at the source first.
        m_host.setWorkingDatabase(&source);
    }
    // Older files carry the three objects too, and leave the drawing as it was. DXF starts with
    // 2000.
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
                                               KtDb::kDwgAC1021, KtDb::kDwgAC1024}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::string older = temp.path("older" + std::to_string(version));
        // The version constants rise with the release, so this leaves out only AC1014. The loop
        // makes nine reads: five DWG and four DXF.
        const bool dxfToo = version >= KtDb::kDwgAC1015;
        ASSERT_EQ(source.saveAs(pvWiden(older + ".dwg").c_str(), false, version), Tavo::eOk);
        if (dxfToo)
            ASSERT_EQ(source.dxfOut(pvWiden(older + ".dxf").c_str(), 16, version), Tavo::eOk);
        EXPECT_EQ(liveSectionDigest(source), digest);
        for (const bool fromDwg : {true, false}) {
            if (!fromDwg && !dxfToo)
                continue;
            KtDbDatabase read(false, true);
            if (fromDwg)
                ASSERT_EQ(pvDwgReadAndClose(read, older + ".dwg").read, Tavo::eOk);
            else
                ASSERT_EQ(read.dxfIn(pvWiden(older + ".dxf").c_str()), Tavo::eOk);
            m_host.setWorkingDatabase(&read);
            EXPECT_EQ(liveSectionDigest(read), digest) << (fromDwg ? "DWG" : "DXF");
            m_host.setWorkingDatabase(&source);
        }
    }
}
