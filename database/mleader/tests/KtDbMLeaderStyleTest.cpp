// Multileader styles: defaults, names, DXF filing, older versions, audit, the corpus's styles,
// and multileaders following their style.

#include "KtDbMLeaderStyle.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbDimAssoc.h"
#include "KtDbLine.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbMLeaderStyleImp.h"
#include "KtDbMText.h"
#include "KtDbPointRef.h"
#include "KtDbRegAppTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbObjectFuzzSupport.h"
#include "PvDwgTestSupport.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// The recording output filer, with the codes of the style's own part.
class StyleDxfOut : public PvMLeaderDxfOut
{
public:
    using PvMLeaderDxfOut::PvMLeaderDxfOut;

    // The codes come out in the order the groups hold them, so a comparison with an expected list
    // checks the sequence of the groups as well as their presence.
    std::vector<short> ownCodes() const
    {
        std::vector<short> codes;
        for (const PvDbDxfGroup &group : pvDbDxfOwnGroups(groups, L"AcDbMLeaderStyle"))
            codes.push_back(group.code);
        return codes;
    }
};

// The process id in the name keeps test processes that run side by side from overwriting each
// other's files: process 4242 asking for "all.dxf" gets "pv-mleader-style-4242-all.dxf". Within
// one process the same name gives the same path, so each test uses a name of its own and removes
// the file itself.
std::string styleTempPath(const char *name)
{
    return (std::filesystem::temp_directory_path()
            / ("pv-mleader-style-" + std::to_string(::getpid()) + "-" + name))
            .string();
}

std::string styleReadFile(const std::string &path)
{
    // Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives
    // an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Whether a text DXF file holds an MLEADERSTYLE object (a group 0 of that name, not only the
/// class record).
bool styleFileHoldsStyles(std::string bytes)
{
    // Searches below look for bare line feeds, so the carriage returns of files with CR LF ends
    // must go first. The string is taken by value, which leaves the caller's copy alone.
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    // The name must fill a whole line. A match begins at the line feed that ends the line before
    // it, which is the line with the group code.
    for (std::size_t at = bytes.find("\nMLEADERSTYLE\n"); at != std::string::npos;
         at = bytes.find("\nMLEADERSTYLE\n", at + 1)) {
        // Finds the start of the group code line. In "\n  0\nMLEADERSTYLE\n" the match is the
        // second line feed and this finds the first, so the code cut out is "  0".
        const std::size_t start = bytes.rfind('\n', at - 1);
        if (start == std::string::npos)
            continue;
        std::string code = bytes.substr(start + 1, at - start - 1);
        // Text DXF pads group codes with blanks on the left, so "  0" must become "0" before it is
        // compared. A class record names the type under another code and fails the comparison,
        // after which the search goes on.
        code.erase(0, code.find_first_not_of(' '));
        if (code == "0")
            return true;
    }
    return false;
}

/// Every entry of the "ACAD_MLEADERSTYLE" dictionary by name; proxies counts the entries that
/// are no multileader style.
template <class Visit> int styleForEach(KtDbDatabase &drawing, int &proxies, Visit visit)
{
    KtDbDictionary *styles = nullptr;
    // A dictionary that does not open gives 0 and no visit, and a failed check is not raised here.
    // Callers that put their checks in the visitor therefore need a flag or a count to show that
    // it ran.
    if (ktdbOpenObjectAs(drawing.mleaderStyleDictionaryId(), styles, KtDb::kForRead) != Tavo::eOk)
        return 0;
    int count = 0;
    KtDbDictionaryIterator *it = styles->newIterator();
    for (; it && !it->done(); it->next()) {
        KtDbObject *object = nullptr;
        // An entry that cannot be opened is left out of both the returned count and proxies.
        if (it->getObject(object, KtDb::kForRead) != Tavo::eOk)
            continue;
        ++count;
        // The visitor gets a style open for reading that is closed right after the call, so it
        // must neither close the style nor keep the pointer. The count of proxies is added to and
        // never reset here, so a caller may gather it over several drawings.
        if (KtDbMLeaderStyle *style = KtDbMLeaderStyle::cast(object))
            visit(std::wstring(it->name()), style);
        else
            ++proxies;
        (void)object->close();
    }
    // The iterator belongs to the caller of newIterator, and deleting it is harmless when none was
    // given.
    delete it;
    (void)styles->close();
    return count;
}

/// Gives the host its working database back when it goes out of scope.
template <class Host> struct StyleWorkingDatabase
{
    Host &host;
    // The database to go back to, named by whoever creates the guard. It need not be the one that
    // was current at that moment.
    KtDbDatabase *database;

    // Declare the guard after the database it protects against. Locals are destroyed in reverse
    // order, so the host is switched away before that database goes, and this also holds when the
    // scope is left by an early return.
    ~StyleWorkingDatabase() { host.setWorkingDatabase(database); }
};

// The base fixture supplies db, m_host, testStyle() and the helpers that add styles and
// multileaders. testStyle() is filed under the name "PvTestStyle", which is what the save tests
// look for after reading a file back.
class KtDbMLeaderStyleTest : public PvMLeaderTest
{
protected:
    KtDbMLeaderStyle *openStyle(KtDbObjectId id, KtDb::OpenMode mode)
    {
        KtDbMLeaderStyle *style = nullptr;
        // An expectation is used because the fatal ASSERT macros need a function that returns
        // void. Callers therefore have to test the result for null themselves, and they also have
        // to close the style they get.
        EXPECT_EQ(ktdbOpenObjectAs(id, style, mode), Tavo::eOk);
        return style;
    }

    /// The current context data of the multileader.
    static KtDbMLeaderObjectContextData *context(KtDbMLeader *mleader)
    {
        // The pointer leads into the multileader's own data. The tests use it only while the
        // multileader is open, and they never free it.
        return pvMLeaderImp(mleader)->getMleaderContextData();
    }
};

} // namespace

// ---- the style itself ---------------------------------------------------------------------

TEST_F(KtDbMLeaderStyleTest, ANewStyleHasItsDefaults)
{
    // The style is in no database, so these values come from its constructor alone and not from a
    // drawing or from the fixture's style.
    KtDbMLeaderStyle style;
    EXPECT_EQ(style.contentType(), KtDbMLeaderStyle::kContentMText);
    EXPECT_EQ(style.landingGap(), 0.4);
    EXPECT_EQ(style.doglegLength(), 2.0);
    EXPECT_EQ(style.arrowSize(), 0.18);
    EXPECT_EQ(style.textHeight(), 0.2);
    EXPECT_EQ(style.maxLeaderSegmentsPoints(), 2);
    EXPECT_EQ(style.textAttachmentType(KtDbMLeaderStyle::kDirectionLeft),
              KtDbMLeaderStyle::kAttachMiddleOfTopLine);
    EXPECT_EQ(style.textAttachmentType(KtDbMLeaderStyle::kDirectionRight),
              KtDbMLeaderStyle::kAttachBottomOfTopLineUnderlined);
    EXPECT_EQ(style.textAttachmentType(KtDbMLeaderStyle::kDirectionTop),
              KtDbMLeaderStyle::kAttachCenter);
    EXPECT_EQ(style.textAttachmentType(KtDbMLeaderStyle::kDirectionBottom),
              KtDbMLeaderStyle::kAttachCenter);
    EXPECT_EQ(style.textAngleType(), KtDbMLeaderStyle::kTextAngleHorizontal);
    EXPECT_EQ(style.leaderLineColor().colorMethod(), KtCmEntityColor::kByBlock);
    EXPECT_EQ(style.breakSize(), 0.125);
    EXPECT_FALSE(style.overwritePropChanged());

    // Attachments by an unknown side change nothing.
    EXPECT_EQ(style.setTextAttachmentType(KtDbMLeaderStyle::kAttachCenter,
                                          KtDbMLeaderStyle::kDirectionUnknown),
              Tavo::eInvalidInput);
    EXPECT_EQ(style.setTextAttachmentType(KtDbMLeaderStyle::kAttachCenter,
                                          static_cast<KtDbMLeaderStyle::LeaderDirectionType>(5)),
              Tavo::eInvalidInput);
    // Reading an unknown side has no status to report, so it answers with a fixed attachment,
    // while setting one is refused.
    EXPECT_EQ(style.textAttachmentType(KtDbMLeaderStyle::kDirectionUnknown),
              KtDbMLeaderStyle::kAttachTopOfTopLine);
    // A refused call must not count as a change, so the flag is still clear after both failed
    // setters.
    EXPECT_FALSE(style.overwritePropChanged());

    // Angle constraints are steps of 15 degrees; anything outside 0 to 12 is none.
    const struct
    {
        int given;
        int read;
    } angles[] = {{3, 3}, {12, 12}, {13, 0}, {-1, 0}};

    // The setter returns eOk for each of these values, so the range shows only on reading back: 3
    // stays 3, which is 45 degrees, and 12 stays 12, which is 180, while 13 and -1 both read as 0.
    for (const auto &a : angles) {
        SCOPED_TRACE(a.given);
        EXPECT_EQ(style.setFirstSegmentAngleConstraint(
                          static_cast<KtDbMLeaderStyle::SegmentAngleType>(a.given)),
                  Tavo::eOk);
        EXPECT_EQ(style.firstSegmentAngleConstraint(), a.read);
    }
    // Angle constraints do not raise the flag, not even the accepted 3 and 12. The landing gap set
    // next does raise it.
    EXPECT_FALSE(style.overwritePropChanged());
    EXPECT_EQ(style.setLandingGap(1.0), Tavo::eOk);
    EXPECT_TRUE(style.overwritePropChanged());
}

TEST_F(KtDbMLeaderStyleTest, NamesFollowTheRuleAndTheDictionary)
{
    // The two long names sit on either side of the limit, at 254 and 255 characters. The others
    // try forbidden characters and a blank inside the name, which is allowed.
    const struct
    {
        std::wstring name;
        bool valid;
    } names[] = {{std::wstring(254, L'n'), true},
                 {std::wstring(255, L'n'), false},
                 {L"a,b", false},
                 {L"a<b", false},
                 {L"Plain name", true}};

    for (const auto &n : names) {
        // The trace shows the length, since 254 equal letters would say little in a failure
        // message.
        SCOPED_TRACE(n.name.size());
        // This check sees only the text of a name. Whether the name is already taken depends on
        // the dictionary, and setName and postMLeaderStyleToDb are tested for that below.
        EXPECT_EQ(KtDbMLeaderStyleImp::isValidName(n.name.c_str()), n.valid);
    }

    KtDbMLeaderStyle *style = openStyle(testStyle(), KtDb::kForWrite);
    ASSERT_NE(style, nullptr);
    // The style is already filed under this name, so the name counts as taken even for the style
    // that owns it.
    EXPECT_EQ(style->setName(L"PvTestStyle"), Tavo::eInvalidInput);
    EXPECT_EQ(style->setName(L"a|b"), Tavo::eInvalidInput);
    EXPECT_EQ(style->setName(L"Renamed"), Tavo::eOk);
    wchar_t *name = nullptr;
    EXPECT_EQ(style->getName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"Renamed");
    // getName hands out a buffer that the caller has to release, and name must not be read after
    // this.
    void *buffer = name;
    ktutDelBuffer(buffer);
    KtDbObjectId id;
    // A style that is already in the database cannot be posted a second time, even under a name
    // that is free.
    EXPECT_EQ(style->postMLeaderStyleToDb(db.get(), L"Another", id), Tavo::eAlreadyInDb);
    EXPECT_EQ(style->close(), Tavo::eOk);

    // Until it is posted the style has no owner but this pointer, which deletes it if the test
    // stops early. Renaming needs the dictionary that owns the style, so setName fails before the
    // post.
    auto fresh = std::make_unique<KtDbMLeaderStyle>();
    EXPECT_EQ(fresh->setName(L"Loose"), Tavo::eOwnerNotSet);
    // This relies on the rename above, which made "Renamed" a taken key. The failed post leaves
    // the style without an owner, so the same object can be posted again under another name.
    EXPECT_EQ(fresh->postMLeaderStyleToDb(db.get(), L"Renamed", id), Tavo::eDuplicateKey);
    EXPECT_EQ(fresh->postMLeaderStyleToDb(db.get(), L"Posted", id), Tavo::eOk);
    EXPECT_FALSE(id.isNull());
    // After a successful post the database owns the style, so the pointer has to let go of it.
    // Otherwise it would delete an object that the drawing still holds.
    EXPECT_EQ(fresh.release()->close(), Tavo::eOk);
}

// ---- filing --------------------------------------------------------------------------------

TEST_F(KtDbMLeaderStyleTest, DxfGroupsFollowTheVersion)
{
    // These are the codes written for each of the tested versions, in filing order. The arrowhead
    // and block ids, 341 and 343, are not among them because null ids are left out unless default
    // values are asked for.
    const std::vector<short> common = {170, 171, 172, 90,  40,  41,  173, 91,  340, 92,
                                       290, 42,  291, 43,  3,   44,  300, 342, 174, 178,
                                       175, 176, 93,  45,  292, 297, 46,  94,  47,  49,
                                       140, 293, 141, 294, 177, 142, 295, 296, 143};

    const struct
    {
        KtDb::KtDbDwgVersion version;
        // The three flags build the expected list around the common codes: 179 goes in front, 271
        // to 273 go behind, and 298 comes last.
        bool classVersion;
        bool attachments;
        bool extend;
    } cases[] = {{KtDb::kDwgAC1021, false, false, false},
                 {KtDb::kDwgAC1024, true, true, false},
                 {KtDb::kDwgAC1027, true, true, true}};

    KtDbMLeaderStyle *style = openStyle(testStyle(), KtDb::kForRead);
    ASSERT_NE(style, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        StyleDxfOut out(c.version);
        ASSERT_EQ(style->dxfOutFields(&out), Tavo::eOk);
        std::vector<short> expected;
        // The position matters because the lists are compared whole. The common part has 39 codes,
        // so AC1021 expects 39, AC1024 expects 1 + 39 + 3 = 43 and AC1027 expects 44.
        if (c.classVersion)
            expected.push_back(179);
        expected.insert(expected.end(), common.begin(), common.end());
        if (c.attachments)
            expected.insert(expected.end(), {271, 272, 273});
        if (c.extend)
            expected.push_back(298);
        EXPECT_EQ(out.ownCodes(), expected);
    }
    // With default values asked for, the arrowhead and block ids are written even when null.
    StyleDxfOut defaults(KtDb::kDwgAC1027, true);
    ASSERT_EQ(style->dxfOutFields(&defaults), Tavo::eOk);
    EXPECT_TRUE(defaults.has(341));
    EXPECT_TRUE(defaults.has(343));
    EXPECT_EQ(style->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderStyleTest, DxfReadingTakesTheGroupsAndRefusesAnotherClassVersion)
{
    const struct
    {
        // The text holds only the part of the object that matters here, as pairs of lines with a
        // code and its value. The two cases differ in the class version under code 179.
        const char *groups;
        Tavo::ErrorStatus result;
        int angle;
    } cases[] = {
            {"100\nAcDbMLeaderStyle\n179\n2\n40\n0.785398163397448\n", Tavo::eOk, 2},
            {"100\nAcDbMLeaderStyle\n179\n3\n40\n0.785398163397448\n", Tavo::eMakeMeProxy, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        // The checks sit in a callback, and if it were never called the test would pass without
        // testing anything. The flag makes that a failure.
        bool read = false;
        const std::string data = c.groups;
        PvDbObjectFuzz::readDxfEntity(*db, "AC1027", "MLEADERSTYLE",
                                      reinterpret_cast<const std::uint8_t *>(data.data()),
                                      data.size(), [&](KtDbDxfFiler *filer) {
                                          KtDbMLeaderStyle style;
                                          const Tavo::ErrorStatus es = style.dxfInFields(filer);
                                          // Only the refused case compares the status. The other
                                          // is judged by the value it read. For the refused
                                          // version the angle must still be 0, which shows that
                                          // group 40 after it was not taken.
                                          if (c.result != Tavo::eOk)
                                              EXPECT_EQ(es, c.result);
                                          EXPECT_EQ(style.firstSegmentAngleConstraint(), c.angle);
                                          read = true;
                                      });
        EXPECT_TRUE(read);
    }
}

TEST_F(KtDbMLeaderStyleTest, ADxfSaveKeepsEveryProperty)
{
    KtDbMLeaderStyle *style = openStyle(testStyle(), KtDb::kForWrite);
    ASSERT_NE(style, nullptr);
    // One colour is given by its components and the other by an index, so both ways of holding a
    // colour go through the file.
    KtCmColor trueColor;
    ASSERT_EQ(trueColor.setRGB(12, 34, 56), Tavo::eOk);
    KtCmColor indexed;
    ASSERT_EQ(indexed.setColorIndex(3), Tavo::eOk);
    EXPECT_EQ(style->setContentType(KtDbMLeaderStyle::kContentBlock), Tavo::eOk);
    EXPECT_EQ(style->setMaxLeaderSegmentsPoints(7), Tavo::eOk);
    EXPECT_EQ(style->setSecondSegmentAngleConstraint(KtDbMLeaderStyle::kSegmentAngle90), Tavo::eOk);
    EXPECT_EQ(style->setLandingGap(1.25), Tavo::eOk);
    EXPECT_EQ(style->setDescription(L"A described style"), Tavo::eOk);
    EXPECT_EQ(style->setTextColor(trueColor), Tavo::eOk);
    EXPECT_EQ(style->setBlockColor(indexed), Tavo::eOk);
    EXPECT_EQ(style->setBlockScale(KtGeScale3d(2.0, 3.0, 4.0)), Tavo::eOk);
    EXPECT_EQ(style->setTextAlignAlwaysLeft(true), Tavo::eOk);
    EXPECT_EQ(style->setTextAttachmentDirection(KtDbMLeaderStyle::kAttachVertical), Tavo::eOk);
    EXPECT_EQ(style->setTextAttachmentType(KtDbMLeaderStyle::kAttachCenterWithLine,
                                           KtDbMLeaderStyle::kDirectionTop),
              Tavo::eOk);
    EXPECT_EQ(style->setExtendLeaderToText(true), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);

    const std::string path = styleTempPath("all.dxf");
    const std::wstring wide = std::filesystem::path(path).wstring();
    // AC1027 is the version whose own groups cover all of these properties, including the top
    // attachment and the extension of the leader to the text. The older versions need side data
    // for some of them, as the next tests show.
    ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbDatabase read(false, true);
    // The host's working database is switched to the one being filled for as long as the file is
    // read and its styles are examined.
    m_host.setWorkingDatabase(&read);
    ASSERT_EQ(read.dxfIn(wide.c_str()), Tavo::eOk);
    std::filesystem::remove(path);
    int proxies = 0;
    // The visitor passes over every other name, so without this flag a lost style would go
    // unnoticed.
    bool found = false;
    (void)styleForEach(read, proxies, [&](const std::wstring &name, KtDbMLeaderStyle *s) {
        if (name != L"PvTestStyle")
            return;
        found = true;
        EXPECT_EQ(s->contentType(), KtDbMLeaderStyle::kContentBlock);
        EXPECT_EQ(s->maxLeaderSegmentsPoints(), 7);
        EXPECT_EQ(s->secondSegmentAngleConstraint(), KtDbMLeaderStyle::kSegmentAngle90);
        // The exact comparison is sound because 1.25 has an exact binary form and a short decimal
        // one, so writing it as text loses nothing.
        EXPECT_EQ(s->landingGap(), 1.25);
        EXPECT_STREQ(s->description(), L"A described style");
        EXPECT_TRUE(s->textColor() == trueColor);
        EXPECT_TRUE(s->blockColor() == indexed);
        EXPECT_EQ(s->blockScale().sz, 4.0);
        EXPECT_TRUE(s->textAlignAlwaysLeft());
        EXPECT_EQ(s->textAttachmentDirection(), KtDbMLeaderStyle::kAttachVertical);
        EXPECT_EQ(s->textAttachmentType(KtDbMLeaderStyle::kDirectionTop),
                  KtDbMLeaderStyle::kAttachCenterWithLine);
        EXPECT_TRUE(s->extendLeaderToText());
        // The flag was raised by the setters before the save, and this shows that it is filed as
        // well.
        EXPECT_TRUE(s->overwritePropChanged());
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(proxies, 0);
    // This runs while read still exists. The host would otherwise be left pointing at a database
    // that is destroyed at the end of the test.
    m_host.setWorkingDatabase(db.get());
}

TEST_F(KtDbMLeaderStyleTest, OlderVersionsCarryTheNewerFieldsInARoundTripRecord)
{
    KtDbMLeaderStyle *style = openStyle(testStyle(), KtDb::kForWrite);
    ASSERT_NE(style, nullptr);
    // AC1021 has no groups of its own for the attachment direction or for the top and bottom
    // attachments, so these three settings are the ones that need another way through the file.
    EXPECT_EQ(style->setTextAttachmentDirection(KtDbMLeaderStyle::kAttachVertical), Tavo::eOk);
    EXPECT_EQ(style->setTextAttachmentType(KtDbMLeaderStyle::kAttachCenter,
                                           KtDbMLeaderStyle::kDirectionBottom),
              Tavo::eOk);
    EXPECT_EQ(style->setTextAttachmentType(KtDbMLeaderStyle::kAttachCenterWithLine,
                                           KtDbMLeaderStyle::kDirectionTop),
              Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);

    const std::string path = styleTempPath("r2007.dxf");
    const std::wstring wide = std::filesystem::path(path).wstring();
    ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1021), Tavo::eOk);
    std::string bytes = styleReadFile(path);
    // The patterns below contain bare line feeds, so carriage returns are removed to make them
    // match whatever line ends were written.
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    const std::size_t group = bytes.find("ACAD_ROUNDTRIP_2010_MLEADER_STYLE");
    ASSERT_NE(group, std::string::npos);
    // The search is held to the first 200 characters from the record's name, because the same
    // group codes can appear elsewhere in the drawing.
    const std::string after = bytes.substr(group, 200);
    // The patterns include the padding of 16-bit integers in text DXF, which are set to the right
    // in six columns: five blanks before 1 and four before 10.
    EXPECT_NE(after.find("272\n     1\n"), std::string::npos) << after;
    EXPECT_NE(after.find("274\n    10\n"), std::string::npos) << after;
    // Only two of the three settings appear as groups. The bottom side was set to kAttachCenter,
    // the value a new style already has, and the read at the end of the test shows that it still
    // comes back.
    EXPECT_EQ(after.find("273\n"), std::string::npos) << after;
    EXPECT_NE(bytes.find("ACAD_MLEADERVER"), std::string::npos);

    // The drawing saved keeps its style as it was.
    style = openStyle(testStyle(), KtDb::kForRead);
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->extensionDictionary().isNull());
    // The caller gets a chain of result buffers and has to release it. The mark belongs in the
    // file, so a style that still carried it after the save would have been changed by saving.
    resbuf *mark = style->xData(L"ACAD_MLEADERVER");
    EXPECT_EQ(mark, nullptr);
    (void)ktutRelRb(mark);
    EXPECT_EQ(style->close(), Tavo::eOk);

    KtDbDatabase read(false, true);
    m_host.setWorkingDatabase(&read);
    ASSERT_EQ(read.dxfIn(wide.c_str()), Tavo::eOk);
    std::filesystem::remove(path);
    int proxies = 0;
    bool found = false;
    (void)styleForEach(read, proxies, [&](const std::wstring &name, KtDbMLeaderStyle *s) {
        if (name != L"PvTestStyle")
            return;
        found = true;
        EXPECT_EQ(s->textAttachmentDirection(), KtDbMLeaderStyle::kAttachVertical);
        EXPECT_EQ(s->textAttachmentType(KtDbMLeaderStyle::kDirectionBottom),
                  KtDbMLeaderStyle::kAttachCenter);
        EXPECT_EQ(s->textAttachmentType(KtDbMLeaderStyle::kDirectionTop),
                  KtDbMLeaderStyle::kAttachCenterWithLine);
        // The extra record only carries data through the file. Once its values are back in the
        // style, the extension dictionary made for it must be gone too.
        EXPECT_TRUE(s->extensionDictionary().isNull());
        resbuf *readMark = s->xData(L"ACAD_MLEADERVER");
        // Extended data starts with a node for the application name. A chain with nothing after
        // that node holds no mark any more, so it is accepted just like no chain at all.
        EXPECT_TRUE(readMark == nullptr || readMark->rbnext == nullptr);
        (void)ktutRelRb(readMark);
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(proxies, 0);
    m_host.setWorkingDatabase(db.get());
}

// A 2007 DWG file carries the version mark, so the text angle and the left alignment come back;
// an R12 file holds no styles, and the drawing saved keeps its own.
TEST_F(KtDbMLeaderStyleTest, OlderDwgFilesKeepTheMarkedFieldsAndR12KeepsTheStyle)
{
    KtDbMLeaderStyle *style = openStyle(testStyle(), KtDb::kForWrite);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->setTextAngleType(KtDbMLeaderStyle::kTextAngleRightReading), Tavo::eOk);
    EXPECT_EQ(style->setTextAlignAlwaysLeft(true), Tavo::eOk);
    EXPECT_EQ(style->setTextAttachmentType(KtDbMLeaderStyle::kAttachCenterWithLine,
                                           KtDbMLeaderStyle::kDirectionBottom),
              Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);

    const std::string dwg = styleTempPath("r2007.dwg");
    ASSERT_EQ(db->saveAs(std::filesystem::path(dwg).wstring().c_str(), false, KtDb::kDwgAC1021),
              Tavo::eOk);
    {
        // The inner scope ends the life of the database that was read before the R12 save begins.
        // The host is given db again at the end of the scope, while read is still there.
        KtDbDatabase read(false, true);
        m_host.setWorkingDatabase(&read);
        const PvDwgLoad load = pvDwgReadAndClose(read, dwg);
        // The file is removed before the status is asserted, so that a failed load does not leave
        // it behind.
        std::filesystem::remove(dwg);
        ASSERT_EQ(load.read, Tavo::eOk);
        int proxies = 0;
        bool found = false;
        (void)styleForEach(read, proxies, [&](const std::wstring &name, KtDbMLeaderStyle *s) {
            if (name != L"PvTestStyle")
                return;
            found = true;
            EXPECT_EQ(s->textAngleType(), KtDbMLeaderStyle::kTextAngleRightReading);
            EXPECT_TRUE(s->textAlignAlwaysLeft());
            EXPECT_EQ(s->textAttachmentType(KtDbMLeaderStyle::kDirectionBottom),
                      KtDbMLeaderStyle::kAttachCenterWithLine);
        });
        EXPECT_TRUE(found);
        EXPECT_EQ(proxies, 0);
        m_host.setWorkingDatabase(db.get());
    }

    const std::string r12 = styleTempPath("r12.dxf");
    ASSERT_EQ(db->dxfOut(std::filesystem::path(r12).wstring().c_str(), 16, KtDb::kDwgAC1009),
              Tavo::eOk);
    // The R12 file is not read back. What matters is what the save did to the open drawing.
    std::filesystem::remove(r12);
    // Styles have no place in an R12 file, so they have to be kept out of it without being erased
    // from the drawing. The angle set at the start must still be there as well.
    EXPECT_FALSE(testStyle().isErased());
    style = openStyle(testStyle(), KtDb::kForRead);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->textAngleType(), KtDbMLeaderStyle::kTextAngleRightReading);
    EXPECT_EQ(style->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderStyleTest, TheRoundTripGroupsFollowTheVersion)
{
    const struct
    {
        KtDb::KtDbDwgVersion version;
        // Whether a side group is expected depends on what the version can file by itself. AC1024
        // has groups 271 to 273, so it needs no 2010 group, but it lacks 298 and so needs the 2012
        // one. AC1027 has them all.
        bool group2010;
        bool group2012;
    } cases[] = {{KtDb::kDwgAC1024, false, true}, {KtDb::kDwgAC1027, false, false}};

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        auto style = std::make_unique<KtDbMLeaderStyle>();
        ASSERT_EQ(style->setExtendLeaderToText(true), Tavo::eOk);
        KtDbObjectId id;
        // Both styles stay in the same drawing, so each case needs a name of its own. A repeated
        // name would be refused as a duplicate key.
        ASSERT_EQ(style->postMLeaderStyleToDb(db.get(), c.group2012 ? L"R2010" : L"R2013", id),
                  Tavo::eOk);
        KtDbMLeaderStyle *posted = style.release();
        KtDbObject *replace = nullptr;
        KtDbObjectId replaceId;
        bool exchange = false;
        // Calling this step directly, without a save around it, leaves the added record on the
        // style where the test can read it. A full save takes it away again, as the test for the
        // 2007 file checks.
        ASSERT_EQ(posted->decomposeForSave(c.version, replace, replaceId, exchange), Tavo::eOk);
        std::wstring markers;
        KtDbObject *dictionary = nullptr;
        // A style without an extension dictionary is a valid result, not an error. The markers
        // then stay empty, which is what AC1027 expects.
        if (!posted->extensionDictionary().isNull()
            && ktdbOpenKtDbObject(dictionary, posted->extensionDictionary(), KtDb::kForRead)
                       == Tavo::eOk) {
            KtDbObject *record = nullptr;
            if (KtDbDictionary::cast(dictionary)
                        ->getAt(L"ACAD_XREC_ROUNDTRIP", record, KtDb::kForRead)
                == Tavo::eOk) {
                resbuf *chain = nullptr;
                (void)KtDbXrecord::cast(record)->rbChain(&chain, db.get());
                // The names of the groups are held under code 102, with their values in between.
                // All names are joined into one string, so a search for "2010" or "2012" tells
                // which groups are present, and a failure prints the whole string.
                for (const resbuf *rb = chain; rb; rb = rb->rbnext)
                    if (rb->restype == 102)
                        markers += std::wstring(rb->resval.rstring) + L";";
                (void)ktutRelRb(chain);
                (void)record->close();
            }
            (void)dictionary->close();
        }
        EXPECT_EQ(markers.find(L"2010") != std::wstring::npos, c.group2010) << markers;
        EXPECT_EQ(markers.find(L"2012") != std::wstring::npos, c.group2012) << markers;
        EXPECT_EQ(posted->close(), Tavo::eOk);
    }
}

TEST_F(KtDbMLeaderStyleTest, AuditRepairsTheLeaderPointCount)
{
    // The order matters. The pass without fixing leaves the count at 0 and the pass with fixing
    // ends at 2, so the audit after the loop meets a sound style.
    for (bool fix : {false, true}) {
        SCOPED_TRACE(fix);
        KtDbMLeaderStyle *style = openStyle(testStyle(), KtDb::kForWrite);
        ASSERT_NE(style, nullptr);
        // The setter accepts 0, so the bad value can be put in place directly and is found only by
        // the audit.
        ASSERT_EQ(style->setMaxLeaderSegmentsPoints(0), Tavo::eOk);
        // A new audit info for each pass starts its count afresh, so exactly one error is expected
        // both times. Without fixing the error is counted but the value stays 0. With fixing it
        // becomes 2, the value of a new style.
        KtDbAuditInfo info;
        info.setFixErrors(fix);
        EXPECT_EQ(style->audit(&info), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_EQ(style->maxLeaderSegmentsPoints(), fix ? 2 : 0);
        EXPECT_EQ(style->close(), Tavo::eOk);
    }
    KtDbMLeaderStyle *style = openStyle(testStyle(), KtDb::kForRead);
    ASSERT_NE(style, nullptr);
    KtDbAuditInfo clean;
    // Fixing is on and there is still nothing to report, so the repair is lasting and an audit
    // does not touch a good style.
    clean.setFixErrors(true);
    EXPECT_EQ(style->audit(&clean), Tavo::eOk);
    EXPECT_EQ(clean.numErrors(), 0);
    EXPECT_EQ(style->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderStyleTest, TheStandardStyleOfANewDrawingIsARealStyle)
{
    int proxies = 0;
    bool standard = false;
    (void)styleForEach(*db, proxies, [&](const std::wstring &name, KtDbMLeaderStyle *s) {
        if (name != L"Standard")
            return;
        standard = true;
        EXPECT_EQ(s->contentType(), KtDbMLeaderStyle::kContentMText);
        EXPECT_EQ(s->landingGap(), 0.4);
        EXPECT_EQ(s->textHeight(), 0.2);
        KtDbAuditInfo info;
        // The style is open only for reading here, so the audit may report but must not repair.
        info.setFixErrors(false);
        EXPECT_EQ(s->audit(&info), Tavo::eOk);
    });
    EXPECT_TRUE(standard);
    EXPECT_EQ(proxies, 0);
    // Building a string on one side makes this a comparison of the characters and not of two
    // pointers.
    EXPECT_EQ(KtDbMLeaderStyle::desc()->dxfName(), std::wstring(L"MLEADERSTYLE"));
}

// The corpus's text DXF files that hold multileader styles load them as their class and keep
// them through a DXF save.
TEST_F(KtDbMLeaderStyleTest, TheCorpusStylesLoadAsStylesAndSurviveADxfSave)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";

    // The values are copied out because the styles are closed after each visit. The comparison
    // then needs no open object and can span two drawings.
    struct Summary
    {
        int contentType;
        double landingGap;
        double textHeight;
        double arrowSize;
        int right;
    };

    auto summaries = [](KtDbDatabase &drawing, int &proxies) {
        // Keying by name lets the two sides be matched without relying on the order in which a
        // dictionary gives its entries.
        std::map<std::wstring, Summary> out;
        (void)styleForEach(drawing, proxies, [&](const std::wstring &name, KtDbMLeaderStyle *s) {
            out[name] = {s->contentType(), s->landingGap(), s->textHeight(), s->arrowSize(),
                         s->textAttachmentType(KtDbMLeaderStyle::kDirectionRight)};
        });
        return out;
    };
    const std::string dir = pvDbCorpusPath();
    const std::string path = styleTempPath("corpus.dxf");
    const std::wstring wide = std::filesystem::path(path).wstring();
    int files = 0;
    (void)pvDbForEachCorpusDxf(
            "AC1009", "AC1032", [&](const std::string &file, const std::string &) {
                // This look at the raw text spares loading the drawings that hold no style. Every
                // path through the visitor returns true, so a file that is passed over does not
                // end the walk.
                if (!styleFileHoldsStyles(styleReadFile(dir + "/" + file)))
                    return true;
                KtDbDatabase drawing(false, true);
                m_host.setWorkingDatabase(&drawing);
                // On leaving the visitor the inner guard first hands the host back to drawing,
                // then read is destroyed, then this guard hands the host back to db, and drawing
                // goes last. The host never keeps a destroyed database.
                const StyleWorkingDatabase<decltype(m_host)> backToDb{m_host, db.get()};
                const std::wstring source = std::filesystem::path(dir + "/" + file).wstring();
                // A file that does not load is passed over and not reported. The lower bound on
                // the number of files at the end keeps such losses from growing unseen.
                if (drawing.dxfIn(source.c_str()) != Tavo::eOk)
                    return true;
                int proxies = 0;
                const auto before = summaries(drawing, proxies);
                EXPECT_EQ(proxies, 0);
                if (before.empty())
                    return true;
                ++files;
                EXPECT_EQ(drawing.dxfOut(wide.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
                KtDbDatabase read(false, true);
                m_host.setWorkingDatabase(&read);
                const StyleWorkingDatabase<decltype(m_host)> backToDrawing{m_host, &drawing};
                EXPECT_EQ(read.dxfIn(wide.c_str()), Tavo::eOk);
                const auto after = summaries(read, proxies);
                EXPECT_EQ(proxies, 0);
                // Equal sizes together with a lookup of each earlier name mean that no style was
                // lost and none was added.
                EXPECT_EQ(after.size(), before.size());
                for (const auto &[name, s] : before) {
                    const auto found = after.find(name);
                    if (found == after.end()) {
                        // The loop moves on because the iterator is at the end and must not be
                        // read. The failure is recorded and the remaining styles are still
                        // compared.
                        ADD_FAILURE() << "style lost";
                        continue;
                    }
                    EXPECT_EQ(found->second.contentType, s.contentType);
                    // The sizes are compared exactly, so the text written with a precision of 16
                    // has to give back the very same numbers.
                    EXPECT_EQ(found->second.landingGap, s.landingGap);
                    EXPECT_EQ(found->second.textHeight, s.textHeight);
                    EXPECT_EQ(found->second.arrowSize, s.arrowSize);
                    EXPECT_EQ(found->second.right, s.right);
                }
                return true;
            });
    std::filesystem::remove(path);
    m_host.setWorkingDatabase(db.get());
    // A lower bound lets the corpus grow without a change here. It fails when fewer files get as
    // far as the comparison, for instance because they no longer load.
    EXPECT_GE(files, 78);
}

// ---- multileaders following their style ----------------------------------------------------

TEST_F(KtDbMLeaderStyleTest, OverrideBitsAreBoundedAndKeptBySynchronisation)
{
    KtDbMLeader *mleader = openMLeader(addSimpleMLeader(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    EXPECT_ANY_THROW((void)mleader->isOverride(static_cast<KtDbMLeader::PropertyOverrideType>(31)));
    EXPECT_ANY_THROW(
            (void)mleader->setOverride(static_cast<KtDbMLeader::PropertyOverrideType>(31)));

    // With every bit clear the multileader takes the style's values.
    EXPECT_EQ(mleader->syncMLeaderStyleData(true), Tavo::eOk);
    // Each property has one bit, at the position given by its PropertyOverrideType value. Zero
    // means that the multileader follows its style in everything.
    EXPECT_EQ(pvMLeaderImp(mleader)->m_overrideFlags, 0u);
    EXPECT_NEAR(mleader->landingGap(), 0.4, 1e-12);
    EXPECT_NEAR(mleader->arrowSize(), 0.18, 1e-12);
    EXPECT_NEAR(mleader->textHeight(), 0.2, 1e-12);

    // A property set on the multileader keeps its value until the overrides are cleared.
    EXPECT_EQ(mleader->setLandingGap(2.0), Tavo::eOk);
    // The setter raises the bit by itself. The argument of the synchronisation decides what
    // becomes of it: false respects the bit and keeps 2.0, and true clears it and brings back the
    // style's 0.4.
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideLandingGap));
    EXPECT_EQ(mleader->syncMLeaderStyleData(false), Tavo::eOk);
    EXPECT_NEAR(mleader->landingGap(), 2.0, 1e-12);
    EXPECT_EQ(mleader->syncMLeaderStyleData(true), Tavo::eOk);
    EXPECT_NEAR(mleader->landingGap(), 0.4, 1e-12);
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideLandingGap));
    EXPECT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderStyleTest, TheStyleScaleAndTheMultileaderScale)
{
    KtDbMLeader *mleader = openMLeader(addSimpleMLeader(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    EXPECT_EQ(mleader->syncMLeaderStyleData(true), Tavo::eOk);
    // A scale has to be above zero. A refused value must change neither the scale nor the override
    // bit, which the next two checks confirm.
    for (double bad : {0.0, -2.0})
        EXPECT_EQ(mleader->setScale(bad), Tavo::eInvalidInput);
    EXPECT_EQ(mleader->scale(), 1.0);
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideScale));

    // Scale 2 doubles the sizes held in the context.
    EXPECT_EQ(mleader->setScale(2.0), Tavo::eOk);
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideScale));
    KtDbMLeaderObjectContextData *ctx = context(mleader);
    EXPECT_NEAR(ctx->scaleOverAll(), 2.0, 1e-12);
    // The context holds sizes already multiplied by the scale, 0.4 * 2 = 0.8 for the gap and 0.18
    // * 2 = 0.36 for the arrowhead. The multileader itself still reports the plain 0.4, so the two
    // must not be mixed.
    EXPECT_NEAR(ctx->landingGap(), 0.8, 1e-12);
    EXPECT_NEAR(ctx->arrowHeadSize(), 0.36, 1e-12);
    EXPECT_NEAR(mleader->landingGap(), 0.4, 1e-12);

    // A landing gap of 0 that follows the style takes the style's, rescaled.
    ASSERT_EQ(ctx->setLandingGap(0.0), Tavo::eOk);
    EXPECT_EQ(pvMLeaderImp(mleader)->updateContentScale2(4.0, ctx), Tavo::eOk);
    // The gap comes out as 0.8 and not as 0.4 * 4 = 1.6, although 4.0 was passed in.
    EXPECT_NEAR(ctx->landingGap(), 0.4 * 2.0, 1e-12);
    EXPECT_EQ(pvMLeaderImp(mleader)->updateContentScale2(4.0, nullptr), Tavo::eInvalidContext);
    EXPECT_EQ(mleader->close(), Tavo::eOk);

    // A style scale of 0 or below gives the multileader the scale 1.
    for (double styleScale : {0.0, -3.0, 2.5}) {
        SCOPED_TRACE(styleScale);
        KtDbMLeaderStyle *style = openStyle(testStyle(), KtDb::kForWrite);
        ASSERT_NE(style, nullptr);
        // Unlike the multileader, the style accepts 0 and negative scales, so the correction has
        // to happen when the multileader takes the value over: 0.0 and -3.0 give 1, and 2.5 stays
        // 2.5.
        EXPECT_EQ(style->setScale(styleScale), Tavo::eOk);
        EXPECT_EQ(style->close(), Tavo::eOk);
        // Each round adds a new multileader, so no scale or override from an earlier round can
        // affect the result.
        mleader = openMLeader(addSimpleMLeader(), KtDb::kForWrite);
        ASSERT_NE(mleader, nullptr);
        EXPECT_EQ(mleader->syncMLeaderStyleData(true), Tavo::eOk);
        EXPECT_EQ(mleader->scale(), styleScale > 0.0 ? styleScale : 1.0);
        // A scale that came from the style is not an override, even where it was corrected to 1.
        EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideScale));
        EXPECT_EQ(mleader->close(), Tavo::eOk);
    }
}

TEST_F(KtDbMLeaderStyleTest, AChangedStyleReachesTheMultileaderThroughSetMLeaderStyle)
{
    const KtDbObjectId other = addStyle(L"Other");
    KtDbMLeaderStyle *style = openStyle(other, KtDb::kForWrite);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->setArrowSize(0.5), Tavo::eOk);
    EXPECT_EQ(style->setLeaderLineType(KtDbMLeaderStyle::kLeaderSpline), Tavo::eOk);
    EXPECT_EQ(style->setLeaderLineWeight(KtDb::kLnWt050), Tavo::eOk);
    EXPECT_EQ(style->setTextAttachmentDirection(KtDbMLeaderStyle::kAttachVertical), Tavo::eOk);
    EXPECT_EQ(style->setTextAttachmentType(KtDbMLeaderStyle::kAttachCenterWithLine,
                                           KtDbMLeaderStyle::kDirectionTop),
              Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);

    KtDbMLeader *mleader = openMLeader(addSimpleMLeader(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    // The new style asks for splines. Setting the type on the multileader first makes it an
    // override, which has to survive the change of style, while the arrow size and line weight
    // without one follow the style.
    EXPECT_EQ(mleader->setLeaderLineType(KtDbMLeaderStyle::kLeaderInvisible), Tavo::eOk);
    EXPECT_EQ(mleader->setMLeaderStyle(other), Tavo::eOk);
    EXPECT_EQ(mleader->MLeaderStyle(), other);
    EXPECT_NEAR(mleader->arrowSize(), 0.5, 1e-12);
    EXPECT_EQ(mleader->leaderLineType(), KtDbMLeaderStyle::kLeaderInvisible);
    EXPECT_EQ(mleader->leaderLineWeight(), KtDb::kLnWt050);
    EXPECT_EQ(mleader->textAttachmentDirection(), KtDbMLeaderStyle::kAttachVertical);
    // The attachments by side are kept in the context data, so the new style has to reach that as
    // well as the multileader's own fields.
    EXPECT_EQ(context(mleader)->styleTopAttachment(), KtDbMLeaderStyle::kAttachCenterWithLine);
    // Synchronisation leaves no bit set that it did not find set.
    EXPECT_EQ(pvMLeaderImp(mleader)->m_overrideFlags, 1u << KtDbMLeader::kOverrideLeaderLineType);
    // A null id names no style that could be opened, so the change is refused.
    EXPECT_EQ(mleader->setMLeaderStyle(KtDbObjectId()), Tavo::eInvalidOpenState);

    // The style built from the multileader carries its overrides; the database style does not.
    EXPECT_EQ(mleader->setLandingGap(3.0), Tavo::eOk);
    KtDbMLeaderStyle built;
    EXPECT_EQ(mleader->getOverridedMLeaderStyle(built), Tavo::eOk);
    // The built style mixes two sources: the gap of 3.0 and the invisible line are overrides, and
    // the arrow size of 0.5 comes from the database style.
    EXPECT_NEAR(built.landingGap(), 3.0, 1e-12);
    EXPECT_EQ(built.leaderLineType(), KtDbMLeaderStyle::kLeaderInvisible);
    EXPECT_NEAR(built.arrowSize(), 0.5, 1e-12);
    EXPECT_EQ(mleader->close(), Tavo::eOk);
    style = openStyle(other, KtDb::kForRead);
    ASSERT_NE(style, nullptr);
    // The database style is opened again to show that building the copy did not write the gap of
    // 3.0 into it.
    EXPECT_NEAR(style->landingGap(), 0.4, 1e-12);
    EXPECT_EQ(style->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderStyleTest, ALineMovedAcrossTheContentSwitchesToALeaderOfThatSide)
{
    // A single leader with index 0 carries two lines that both end at x = 4, to the left of the
    // text. Moving one line at a time shows the leader being split first and given up later.
    KtDbMLeader *mleader = openMLeader(
            addMLeader({{0,
                         KtGePoint3d(8.0, 5.0, 0.0),
                         KtGeVector3d::kXAxis,
                         1.5,
                         {{0, {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(4.0, 5.0, 0.0)}},
                          {1, {KtGePoint3d(0.0, 10.0, 0.0), KtGePoint3d(4.0, 6.0, 0.0)}}}}}),
            KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    KtDbMLeaderObjectContextData *ctx = context(mleader);
    EXPECT_EQ(imp->autoSwitchDogleg(nullptr), Tavo::eNullPtr);

    // Line 1's last vertex goes far to the right of the text.
    ML_Leader *line = ctx->getLeaderLineByLeaderLineIndex(1);
    ASSERT_NE(line, nullptr);
    // This changes only the vertex. The line stays with its old leader until autoSwitchDogleg
    // compares the sides.
    line->points.last() = KtGePoint3d(200.0, 6.0, 0.0);
    EXPECT_EQ(imp->autoSwitchDogleg(ctx), Tavo::eOk);
    ASSERT_EQ(ctx->numberMLeaders(), 2);
    // The line is looked up again by its index, which stays 1 although the line now hangs on
    // another leader.
    ML_LeaderRoot *moved = ctx->getLeaderLineByLeaderLineIndex(1)->root;
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved->leaderIndex, 0);
    EXPECT_EQ(imp->leaderRootSide(*moved), KtDbMLeaderStyle::kDirectionRight);
    EXPECT_EQ(moved->leaderLines.length(), 1);

    // Line 0 follows; the left leader, left without lines, goes.
    ctx->getLeaderLineByLeaderLineIndex(0)->points.last() = KtGePoint3d(210.0, 4.0, 0.0);
    EXPECT_EQ(imp->autoSwitchDogleg(ctx), Tavo::eOk);
    EXPECT_EQ(ctx->numberMLeaders(), 1);
    EXPECT_EQ(ctx->getLeaderLineByLeaderLineIndex(0)->root, moved);
    EXPECT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderStyleTest, AttachmentDirectionAndNotifications)
{
    KtDbMLeader *mleader = openMLeader(addSimpleMLeader(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    EXPECT_EQ(mleader->setTextAttachmentDirection(KtDbMLeaderStyle::kAttachVertical), Tavo::eOk);
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideTextAttachmentDirection));
    EXPECT_EQ(mleader->textAttachmentDirection(), KtDbMLeaderStyle::kAttachVertical);
    // Each leader root holds its own copy of the direction, so the change has to reach all of them
    // and not just the multileader's property.
    for (ML_LeaderRoot *root : *context(mleader)->LeaderRootPtr())
        EXPECT_EQ(root->attachmentDirection, KtDbMLeaderStyle::kAttachVertical);
    EXPECT_EQ(imp->syncCtxDataToMLeaderline(nullptr, KtDbMLeaderStyle::kAttachHorizontal),
              Tavo::eInvalidContext);
    KtGePoint3d p;
    EXPECT_EQ(imp->recomputeTextLocationInVerticDir(nullptr, p), Tavo::eInvalidContext);
    EXPECT_EQ(imp->fieldEvaluated(0), Tavo::eOk);
    EXPECT_EQ(imp->fieldModified(nullptr, 0), Tavo::eOk);
    // Without an extension dictionary there is no association to follow.
    EXPECT_EQ(mleader->updateLeaderLinePosition(), Tavo::eInvalidContext);
    EXPECT_EQ(mleader->close(), Tavo::eOk);

    auto loose = std::make_unique<KtDbMLeader>();
    // Without a database the post fails and the multileader still belongs to this pointer, so it
    // can be given its defaults and posted properly afterwards.
    EXPECT_EQ(loose->postMLeaderToDb(nullptr), Tavo::eNoDatabase);
    loose->setDatabaseDefaults(db.get());
    EXPECT_EQ(loose->postMLeaderToDb(db.get()), Tavo::eOk);
    EXPECT_FALSE(loose->objectId().isNull());
    // The database owns the multileader from the post on, so it is closed and not deleted.
    EXPECT_EQ(loose.release()->close(), Tavo::eOk);

    EXPECT_EQ(KtDbMLeaderImp::mleaderRegApp(L"PV_MLEADER_APP", nullptr), Tavo::eOk);
    KtDbRegAppTable *apps = nullptr;
    ASSERT_EQ(db->getSymbolTable(apps, KtDb::kForRead), Tavo::eOk);
    // The name was registered without naming a database, and it has to turn up in the table of db.
    EXPECT_TRUE(apps->has(L"PV_MLEADER_APP"));
    EXPECT_EQ(apps->close(), Tavo::eOk);
}

// A leader line whose association holds a point reference of its index starts at that point.
TEST_F(KtDbMLeaderStyleTest, AnAssociatedLineStartsWhereItsPointReferenceEvaluates)
{
    auto *line = new KtDbLine(KtGePoint3d(-6.0, -3.0, 0.0), KtGePoint3d(-2.0, -3.0, 0.0));
    line->setDatabaseDefaults(db.get());
    const KtDbObjectId lineId = appendToModelSpace(line);
    const KtDbObjectId id = addSimpleMLeader();

    auto *ref = new KtDbOsnapPointRef;
    ASSERT_EQ(ref->setOsnapType(KtDbPointRef::kSnapEndpoint), Tavo::eOk);
    ASSERT_EQ(ref->setIdPath(KtDbFullSubentPath(lineId, KtDbSubentId(2, 1))), Tavo::eOk);
    KtGePoint3d expected;
    // The expected point comes from the reference itself, so the test does not depend on which end
    // of the line the reference picks.
    ASSERT_EQ(ref->evalPoint(expected), Tavo::eOk);
    auto *assoc = new KtDbDimAssoc;
    ASSERT_EQ(assoc->setDimObjId(id), Tavo::eOk);
    // The number of the point reference is the index of the leader line it drives, so 0 is matched
    // by getFirstVertex(0, ...) below.
    ASSERT_EQ(assoc->setPointRef(0, ref), Tavo::eOk);
    KtDbObjectId assocId;
    // Posting ties the association to the multileader. Without it updateLeaderLinePosition finds
    // nothing to follow and returns eInvalidContext.
    ASSERT_EQ(ktdbPostDimAssoc(id, assoc, assocId, false), Tavo::eOk);

    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    ASSERT_EQ(mleader->updateLeaderLinePosition(), Tavo::eOk);
    KtGePoint3d first;
    ASSERT_EQ(mleader->getFirstVertex(0, first), Tavo::eOk);
    EXPECT_LE(first.distanceTo(expected), 1e-9);
    // This rules out a match between two points left at the origin. The ends of the line lie about
    // 6.7 and 3.6 away from it, so either of them passes.
    EXPECT_GT(first.distanceTo(KtGePoint3d::kOrigin), 1.0);
    EXPECT_EQ(mleader->close(), Tavo::eOk);
}

// A style of block content turns the MText of a multileader that follows it into the style's
// block, and a style without block content takes the block away again.
TEST_F(KtDbMLeaderStyleTest, ContentFollowsTheStyleBetweenTextAndBlock)
{
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbBlockTableRecord;
    ASSERT_EQ(record->setName(L"PvStyleBlock"), Tavo::eOk);
    KtDbObjectId block;
    // The record is put into the table before the line is appended to it, so that the line can get
    // an id in the database.
    ASSERT_EQ(blocks->add(block, record), Tavo::eOk);
    auto *line = new KtDbLine(KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(2.0, 1.0, 0.0));
    KtDbObjectId lineId;
    ASSERT_EQ(record->appendKtDbEntity(lineId, line), Tavo::eOk);
    EXPECT_EQ(line->close(), Tavo::eOk);
    EXPECT_EQ(record->close(), Tavo::eOk);
    EXPECT_EQ(blocks->close(), Tavo::eOk);

    KtDbMLeaderStyle *style = openStyle(testStyle(), KtDb::kForWrite);
    ASSERT_NE(style, nullptr);
    // The style needs both the block and the content type. The type alone would not say which
    // block to show.
    EXPECT_EQ(style->setBlockId(block), Tavo::eOk);
    EXPECT_EQ(style->setContentType(KtDbMLeaderStyle::kContentBlock), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);

    KtDbMLeader *mleader = openMLeader(addSimpleMLeader(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    EXPECT_EQ(mleader->syncMLeaderStyleData(true), Tavo::eOk);
    EXPECT_EQ(mleader->contentType(), KtDbMLeaderStyle::kContentBlock);
    EXPECT_EQ(mleader->blockContentId(), block);
    ASSERT_NE(context(mleader)->blockRef(), nullptr);
    // Content taken from the style must set no override bit. The later synchronisation keeps
    // overrides, so a bit set here would hold on to the block when the style gives it up.
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideContentType));
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideBlockContentId));
    EXPECT_EQ(mleader->close(), Tavo::eOk);

    style = openStyle(testStyle(), KtDb::kForWrite);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->setBlockId(KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(style->setContentType(KtDbMLeaderStyle::kContentNone), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);
    mleader = openMLeader(mleader->objectId(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    // Passing false is enough here because no override stands in the way, so the multileader
    // follows the style to no content.
    EXPECT_EQ(mleader->syncMLeaderStyleData(false), Tavo::eOk);
    EXPECT_EQ(mleader->contentType(), KtDbMLeaderStyle::kContentNone);
    EXPECT_TRUE(mleader->blockContentId().isNull());
    // The reference held in the context has to go together with the block id, or the multileader
    // would still carry a block that its content type denies.
    EXPECT_EQ(context(mleader)->blockRef(), nullptr);
    EXPECT_EQ(mleader->close(), Tavo::eOk);
}
