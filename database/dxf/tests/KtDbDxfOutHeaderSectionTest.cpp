// The HEADER section written into memory for each DXF version, as text and binary, read back
// group by group and variable by variable.
#include "KtDbAppSystemVariables.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbDxfOutController.h"
#include "KtDbDxfOutStream.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvFlatMemBuf.h"
#include "PvHdrFuncMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The length 22 is passed explicitly because the literal ends in a NUL: 18 letters and spaces, CR
// LF, 0x1A and the NUL. Built from the bare pointer, the string would stop at 21 bytes.
const std::string kHdrTestSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

// One group as read back: its code, its text and its number (the one slot its kind fills).
struct HdrTestGroup
{
    // A text group leaves number at 0 and a numeric group leaves text empty, so a check has to
    // look at the slot that belongs to the code.
    int code;
    std::wstring text;
    double number;
};

// One variable: its name and its value groups.
struct HdrTestVariable
{
    std::wstring name;
    // Stays empty when a name was written without a value, and holds three groups for a 3D point.
    std::vector<HdrTestGroup> groups;
};

// The section as written and as read back.
struct HdrTestSection
{
    // What dxfOutHeaderSection() returned. It is kept rather than asserted in write(), so that a
    // test can also examine a section that was stopped half way.
    Tavo::ErrorStatus status = Tavo::eOk;
    // The bytes exactly as the stream wrote them, without the sentinel that write() puts in front
    // for the reader.
    std::string bytes;
    std::vector<HdrTestGroup> framing; // the groups before the first 9 and after the last value
    // Kept in file order with duplicates, which is what lets tests check positions and count
    // repeated names.
    std::vector<HdrTestVariable> variables;

    // Returns the first match, or null when the name was not written. The pointer leads into this
    // section's vector, so it must not outlive the section.
    const HdrTestVariable *find(const wchar_t *name) const
    {
        for (const HdrTestVariable &v : variables) {
            if (v.name == name)
                return &v;
        }
        return nullptr;
    }

    // The position counts variables, not groups; -1 means absent.
    int indexOf(const wchar_t *name) const
    {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (variables[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }
};

class KtDbDxfOutHeaderSectionTest : public ::testing::Test
{
protected:
    // The runtime system is started once per process, while the database is built afresh for each
    // test, so header values set by one test do not reach the next.
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
    }

    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(db.get())->headerVar(); }

    // Writes the section into memory and reads it straight back. A negative precision selects the
    // binary form, otherwise it is the number of decimals in the text form.
    HdrTestSection write(int version, short precision, KtDbDatabase *from = nullptr)
    {
        HdrTestSection section;
        auto *buffer = new PvFlatMemBuf;
        auto *stream = new KtDbDxfFileOutStream(buffer, precision);
        {
            // The controller lives in its own block, and the bytes are copied out before that
            // block ends. The raw stream and buffer pointers are not touched afterwards.
            KtDbDxfOutController controller(stream, from ? from : db.get(), precision,
                                            static_cast<KtDb::KtDbDwgVersion>(version));
            section.status = controller.dxfOutHeaderSection();
            // Flushed before the buffer is read, so the copy does not depend on whether the stream
            // still holds bytes back.
            stream->flushBuffer();
            section.bytes.assign(reinterpret_cast<const char *>(buffer->buffer()),
                                 static_cast<std::size_t>(buffer->length()));
        }
        // The section writer emits no file sentinel, yet the reader needs one to recognise binary
        // input, so it is added to a temporary copy and section.bytes stays as written.
        read(precision < 0 ? kHdrTestSentinel + section.bytes : section.bytes, section);
        return section;
    }

    // Returns void because ASSERT_EQ can only be used in a function without a result. When setUp()
    // fails, just this function is left, and write() still returns the section with no groups in
    // it.
    static void read(const std::string &bytes, HdrTestSection &section)
    {
        KtDbDxfInputStreamImp in;
        in.openBytes(bytes.data(), bytes.size());
        ASSERT_EQ(in.setUp(), Tavo::eOk);
        while (in.resolvingGroup()) {
            const int code = in.groupCode();
            HdrTestGroup group{code, {}, 0.0};
            // Ids in the 340 and 390 ranges count as text because they are written as names or
            // handles. A null text is stored as an empty one.
            if (code <= 9 || (code >= 340 && code <= 349) || (code >= 390 && code <= 399))
                group.text = in.textValue() ? in.textValue() : L"";
            else if (code >= 10 && code <= 18)
                group.number = in.x();
            else if (code >= 20 && code <= 28)
                group.number = in.y();
            else if (code >= 50 && code <= 59)
                group.number = in.angle();
            else if (code >= 30 && code <= 49)
                group.number = in.z();
            else if (code >= 90 && code <= 99)
                group.number = in.int32();
            else if (code >= 160 && code <= 169)
                group.number = static_cast<double>(in.int64());
            else if (code >= 290 && code <= 299)
                group.number = in.int16();
            else
                group.number = static_cast<std::int16_t>(in.int16());
            // A 9 opens a new variable and later groups attach to it. A 0 always counts as
            // framing, which keeps ENDSEC from becoming a value of the last variable; HEADER, with
            // code 2, lands there because no variable is open yet.
            if (code == 9)
                section.variables.push_back({group.text, {}});
            else if (code == 0 || section.variables.empty())
                section.framing.push_back(group);
            else
                section.variables.back().groups.push_back(group);
        }
    }

    std::unique_ptr<KtDbDatabase> db;
};

// A host that finds no file and asks to stop when told to.
class HdrTestHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    // Reads the flag at each call, so a test can switch the answer while the host is installed.
    bool userBreak(bool) const override { return breaks; }

    bool breaks = false;
};

// Installs a host for the length of a block. The member is built before the constructor body
// registers it and destroyed after the destructor body has withdrawn it, so the registered pointer
// does not dangle, even when an ASSERT leaves the test early.
struct HdrTestHostScope
{
    HdrTestHost host;

    HdrTestHostScope() { (void)ktdbSetHostApplicationServices(&host); }

    ~HdrTestHostScope() { (void)ktdbSetHostApplicationServices(nullptr); }
};

// Cuts each wide character down to one char, which suits the ASCII variable names it prints in
// failure messages.
std::string hdrTestNarrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

// Version numbers as the controller takes them: 16 writes $ACADVER as AC1009 and 27 as AC1021, 25
// is the 2004 format and 29 the 2010 one.
const int kHdrTestVersions[] = {16, 23, 25, 27, 29, 31};

} // namespace

// Rebuilds the expected list of names from the same table the header variables are described in,
// then compares it with the names read back, so order, gaps and extra names all show up.
TEST_F(KtDbDxfOutHeaderSectionTest, EachVersionCarriesItsRowsInTableOrder)
{
    for (const int version : kHdrTestVersions) {
        for (const short precision : {short(6), short(-1)}) {
            SCOPED_TRACE(std::to_string(version) + (precision < 0 ? " binary" : " text"));
            const HdrTestSection s = write(version, precision);
            ASSERT_EQ(s.status, Tavo::eOk);
            // Fatal, because the next three lines index the vector.
            ASSERT_EQ(s.framing.size(), 3u);
            EXPECT_EQ(s.framing[0].text, L"SECTION");
            EXPECT_EQ(s.framing[1].text, L"HEADER");
            EXPECT_EQ(s.framing[2].text, L"ENDSEC");

            // Table order, every row up to $VIEWCTR the version carries, less the unset ids
            // that leave their name out.
            std::vector<std::wstring> expected;
            for (int i = 0; i < PvHdrFuncMap::hdrInfoTbSize; ++i) {
                const HeaderVarDxfInfo &row = PvHdrFuncMap::hdrInfoTab[i];
                if (std::wcscmp(row.name, L"$VIEWCTR") == 0)
                    break;
                // The lower bound is inclusive, the upper one exclusive, and 0 means no bound: a
                // row with maxVersion 23 is expected at 16 but not at 23. $HANDLING has a limit of
                // its own here, besides those of its row.
                if ((row.minVersion && version < row.minVersion)
                    || (row.maxVersion && version >= row.maxVersion)
                    || (std::wcscmp(row.name, L"$HANDLING") == 0 && version >= 22))
                    continue;
                // Whether an id row appears depends on its current value, so the value is fetched
                // through the accessor of the same name.
                if ((row.groupCode >= 340 && row.groupCode <= 349)
                    || (row.groupCode >= 390 && row.groupCode <= 399)) {
                    PvHdrValue value;
                    const HeaderVarFuncInfo *info =
                            PvHdrFuncMap::getSingleton().getHdrFuncInfo(row.name);
                    ASSERT_NE(info, nullptr);
                    ASSERT_EQ(info->getValue(header(), value), Tavo::eOk);
                    // A null id drops the row in either range. A set id in the 340 range is still
                    // dropped below version 26, so it is expected at 27 and not at 25, while the
                    // 390 range has no such limit.
                    if (value.id.isNull() || (row.groupCode < 390 && version < 26))
                        continue;
                }
                expected.push_back(row.name);
            }
            std::vector<std::wstring> names;
            for (const HdrTestVariable &v : s.variables)
                names.push_back(v.name);
            // Both ends are passed, so lists of different length are compared without running past
            // the shorter one. In the message a "-" stands for the list that ended first.
            const auto diff =
                    std::mismatch(names.begin(), names.end(), expected.begin(), expected.end());
            EXPECT_TRUE(diff.first == names.end() && diff.second == expected.end())
                    << "written " << (diff.first == names.end() ? "-" : hdrTestNarrow(*diff.first))
                    << ", expected "
                    << (diff.second == expected.end() ? "-" : hdrTestNarrow(*diff.second));
        }
    }
}

TEST_F(KtDbDxfOutHeaderSectionTest, VersionMarkedVariables)
{
    struct Case
    {
        const wchar_t *name;
        int version;
        int code;      // 0: absent
        double number; // -1: the value is not checked
    };

    // $XCLIPFRAME shows one variable changing its form: nothing at 23, a boolean 1 under code 290
    // at 25, and the full value 2 under code 280 at 29.
    const Case cases[] = {
            {L"$HANDLING", 16, 70, 1},        {L"$HANDLING", 23, 0, 0},
            {L"$OSMODE", 16, 70, 0},          {L"$DRAGMODE", 16, 70, -1},
            {L"$BLIPMODE", 16, 70, -1},       {L"$COORDS", 16, 70, -1},
            {L"$ATTDIA", 16, 70, -1},         {L"$ATTREQ", 16, 70, -1},
            {L"$OSMODE", 23, 0, 0},           {L"$ATTREQ", 23, 0, 0},
            {L"$ACADMAINTVER", 16, 0, 0},     {L"$DWGCODEPAGE", 16, 0, 0},
            {L"$ACADMAINTVER", 23, 70, 20},   {L"$ACADMAINTVER", 25, 70, 104},
            {L"$ACADMAINTVER", 27, 70, 50},   {L"$ACADMAINTVER", 29, 70, 109},
            {L"$ACADMAINTVER", 31, 70, 8},    {L"$XCLIPFRAME", 25, 290, 1},
            {L"$XCLIPFRAME", 29, 280, 2},     {L"$XCLIPFRAME", 23, 0, 0},
            {L"$REQUIREDVERSIONS", 29, 0, 0}, {L"$REQUIREDVERSIONS", 31, 160, 0},
    };
    for (const short precision : {short(6), short(-1)}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(c.version) + (precision < 0 ? " binary" : " text"));
            const HdrTestSection s = write(c.version, precision);
            const HdrTestVariable *v = s.find(c.name);
            if (c.code == 0) {
                EXPECT_EQ(v, nullptr);
                continue;
            }
            ASSERT_NE(v, nullptr);
            ASSERT_EQ(v->groups.size(), 1u);
            EXPECT_EQ(v->groups[0].code, c.code);
            // The marker -1 skips the value check; the group code and the count of one are still
            // checked.
            if (c.number >= 0) {
                EXPECT_EQ(v->groups[0].number, c.number);
            }
        }
    }
}

TEST_F(KtDbDxfOutHeaderSectionTest, ValueGroupsByKind)
{
    ASSERT_EQ(db->setDimtol(true), Tavo::eOk);
    ASSERT_EQ(db->setInsbase(KtGePoint3d(1.5, -2, 3)), Tavo::eOk);
    // atan(1) is an eighth of a turn, so this sets a quarter turn in radians.
    ASSERT_EQ(db->setAngbase(std::atan(1.0) * 2), Tavo::eOk);
    // A third has no finite decimal form, which makes the number of decimals written visible in
    // the text check at the end of the test.
    ASSERT_EQ(header().setUcsorg(KtGePoint3d(1.0 / 3.0, 0, 0)), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"Walls"), Tavo::eOk);
    KtDbObjectId layerId;
    // The id comes from adding the layer to the database, so this has to precede the call that
    // makes it the current layer.
    ASSERT_EQ(db->addKtDbObject(layerId, layer), Tavo::eOk);
    ASSERT_EQ(layer->close(), Tavo::eOk);
    ASSERT_EQ(header()._setClayer(layerId), Tavo::eOk);
    for (const int version : {16, 27}) {
        for (const short precision : {short(6), short(-1)}) {
            SCOPED_TRACE(std::to_string(version) + (precision < 0 ? " binary" : " text"));
            const HdrTestSection s = write(version, precision);
            ASSERT_EQ(s.status, Tavo::eOk);
            // Returns a copy, and an empty vector for a missing name, so the size checks below
            // fail cleanly instead of following a null pointer. EXPECT is used because a lambda
            // with a result cannot hold an ASSERT.
            auto groups = [&s](const wchar_t *name) {
                const HdrTestVariable *v = s.find(name);
                EXPECT_NE(v, nullptr) << std::string(name, name + std::wcslen(name));
                return v ? v->groups : std::vector<HdrTestGroup>{};
            };
            const auto acadver = groups(L"$ACADVER");
            ASSERT_EQ(acadver.size(), 1u);
            EXPECT_EQ(acadver[0].text, version == 16 ? L"AC1009" : L"AC1021");
            const auto dimtol = groups(L"$DIMTOL");
            ASSERT_EQ(dimtol.size(), 1u);
            EXPECT_EQ(dimtol[0].code, 70);
            EXPECT_EQ(dimtol[0].number, 1);
            const auto insbase = groups(L"$INSBASE");
            ASSERT_EQ(insbase.size(), 3u);
            EXPECT_EQ(insbase[0].code, 10);
            EXPECT_EQ(insbase[1].code, 20);
            EXPECT_EQ(insbase[2].code, 30);
            EXPECT_EQ(insbase[0].number, 1.5);
            EXPECT_EQ(insbase[1].number, -2);
            EXPECT_EQ(insbase[2].number, 3);
            const auto created = groups(L"$TDCREATE");
            ASSERT_EQ(created.size(), 1u);
            EXPECT_EQ(created[0].code, 40);
            EXPECT_GT(created[0].number, 2400000.0); // a Julian day
            const auto angbase = groups(L"$ANGBASE");
            ASSERT_EQ(angbase.size(), 1u);
            EXPECT_EQ(angbase[0].code, 50);
            // The tolerance leaves room for the rounding to six decimals in the text form.
            EXPECT_NEAR(angbase[0].number, std::atan(1.0) * 2, 1e-6);
            const auto cecolor = groups(L"$CECOLOR");
            ASSERT_EQ(cecolor.size(), 1u);
            EXPECT_EQ(cecolor[0].code, 62);
            EXPECT_EQ(cecolor[0].number, 256); // ByLayer
            // at(0) throws on an empty list, which the test framework reports as a failure.
            EXPECT_EQ(groups(L"$CLAYER").at(0).text, L"Walls");
            EXPECT_EQ(s.find(L"$CEPSNID"), nullptr); // a null id leaves its name out too

            // Room for the 16 hexadecimal digits of a 64-bit handle and the terminator.
            wchar_t seed[17];
            db->handseed().getIntoAsciiBuffer(seed);
            const auto handseed = groups(L"$HANDSEED");
            ASSERT_EQ(handseed.size(), 1u);
            EXPECT_EQ(handseed[0].code, 5);
            EXPECT_EQ(handseed[0].text, seed);
        }
    }
    // 16 decimals for the UCS rows, the stream's precision for the others.
    const HdrTestSection text = write(27, 6);
    // At the precision of 6 passed here, a third would read 0.333333, so finding sixteen digits
    // shows that this row does not follow the stream's setting.
    EXPECT_NE(text.bytes.find("\r\n 10\r\n0.3333333333333333\r\n"), std::string::npos);
    EXPECT_NE(text.bytes.find("$LTSCALE\r\n 40\r\n1.0\r\n"), std::string::npos);
}

TEST_F(KtDbDxfOutHeaderSectionTest, SummaryInformationFollowsTheCodePageFrom2004)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    auto *info = new KtDbImpDatabaseSummaryInfo(db.get());
    ASSERT_EQ(info->setTitle(L"Ground floor"), Tavo::eOk);
    imp->setSummaryInfo(info);
    for (const int version : {23, 25, 31}) {
        SCOPED_TRACE(version);
        const HdrTestSection s = write(version, 6);
        ASSERT_EQ(s.status, Tavo::eOk);
        const int title = s.indexOf(L"$TITLE");
        if (version < 25) {
            EXPECT_EQ(title, -1);
            continue;
        }
        // If both names were missing, this would compare -1 with 0, so the check fails in that
        // case too.
        EXPECT_EQ(title, s.indexOf(L"$DWGCODEPAGE") + 1);
        EXPECT_EQ(s.variables[std::size_t(title)].groups.at(0).text, L"Ground floor");
        // Guards against the title being written a second time elsewhere in the section.
        EXPECT_EQ(std::count_if(s.variables.begin(), s.variables.end(),
                                [](const HdrTestVariable &v) { return v.name == L"$TITLE"; }),
                  1);
    }
}

TEST_F(KtDbDxfOutHeaderSectionTest, HostServicesGiveSnapsCodePageAndBreak)
{
    // The host has to be in place before write(), since the snap modes, the code page and the
    // break answer are taken from it.
    HdrTestHostScope scope;
    scope.host.setSystemCodePage(CPID_ANSI_1252);
    (void)scope.host.appSystemVariables()->setOsmode(0x1234, false);
    const HdrTestSection s = write(16, 6);
    ASSERT_EQ(s.status, Tavo::eOk);
    // Bit 0x1000 does not reach the file: 0x1234 set above comes back as 0x234, which is 564.
    EXPECT_EQ(s.find(L"$OSMODE")->groups.at(0).number, 0x234);
    // Version 23 is used because $DWGCODEPAGE is absent at 16. The temporary section lives until
    // the end of the full expression, so the pointer from find() is still good here.
    EXPECT_EQ(write(23, 6).find(L"$DWGCODEPAGE")->groups.at(0).text, L"ANSI_1252");

    scope.host.breaks = true;
    const HdrTestSection stopped = write(27, 6);
    EXPECT_EQ(stopped.status, Tavo::eUserBreak);
    // The break takes effect after SECTION and HEADER and before the first variable.
    EXPECT_TRUE(stopped.variables.empty());
    ASSERT_EQ(stopped.framing.size(), 2u); // left open
}

// Feeds each value read back through setValue() into a second database, then compares both
// databases through getValue(). A mistake in the writer, the reader or the code choice of read()
// shows up as a difference.
TEST_F(KtDbDxfOutHeaderSectionTest, DefaultDatabaseReadsBackIntoTheSameValues)
{
    const PvHdrFuncMap &map = PvHdrFuncMap::getSingleton();
    for (const int version : {16, 23, 27, 31}) {
        // Sixteen decimals keep the text form close enough for the narrow tolerances below.
        for (const short precision : {short(16), short(-1)}) {
            SCOPED_TRACE(std::to_string(version) + (precision < 0 ? " binary" : " text"));
            const HdrTestSection s = write(version, precision);
            ASSERT_EQ(s.status, Tavo::eOk);
            // A new target for each run, so a value left by an earlier version or form cannot hide
            // one that went missing.
            KtDbDatabase target(false, true);
            KtDbHeaderVar &into = KtDbSystemInternals::getImpDatabase(&target)->headerVar();
            int compared = 0;
            for (const HdrTestVariable &v : s.variables) {
                const HeaderVarFuncInfo *info = map.getHdrFuncInfo(v.name.c_str());
                // Ids travel as names or handles of another database: compared elsewhere.
                if (!info || info->flag == kHdrVarObjectId || v.groups.empty())
                    continue;
                SCOPED_TRACE(std::string(v.name.begin(), v.name.end()));
                const HdrTestGroup &g = v.groups[0];
                PvHdrValue value;
                // Fills the slot that belongs to the variable's kind and leaves the others at
                // their defaults.
                switch (info->flag) {
                case kHdrVarBool:
                    value.boolValue = g.number != 0;
                    break;
                case kHdrVarReal:
                    value.realValue = g.number;
                    break;
                case kHdrVarPoint2d:
                    ASSERT_EQ(v.groups.size(), 2u);
                    value.point2d.set(v.groups[0].number, v.groups[1].number);
                    break;
                case kHdrVarPoint3d:
                case kHdrVarVector3d:
                    // The count is asserted first because the three groups are then indexed.
                    // Points and vectors share this case, so both slots are filled and setValue()
                    // finds the one it needs.
                    ASSERT_EQ(v.groups.size(), 3u);
                    value.point3d.set(v.groups[0].number, v.groups[1].number, v.groups[2].number);
                    value.vector3d.set(v.groups[0].number, v.groups[1].number, v.groups[2].number);
                    break;
                case kHdrVarText:
                    value.text = g.text.c_str();
                    break;
                case kHdrVarColor:
                    ASSERT_EQ(value.color.setColorIndex(static_cast<unsigned short>(g.number)),
                              Tavo::eOk);
                    break;
                case kHdrVarDate:
                    value.date.setJulianFraction(g.number);
                    break;
                case kHdrVarHandle:
                    value.handle = g.text.c_str();
                    break;
                default:
                    // Integers have passed through a double, which is exact up to 2 to the power
                    // of 53.
                    value.intValue = static_cast<long long>(g.number);
                    break;
                }
                ASSERT_EQ(info->setValue(into, value), Tavo::eOk);
                PvHdrValue want;
                PvHdrValue got;
                ASSERT_EQ(info->getValue(header(), want), Tavo::eOk);
                ASSERT_EQ(info->getValue(into, got), Tavo::eOk);
                // The slots are compared whatever the kind: want and got start out alike and are
                // filled by the same accessor.
                EXPECT_EQ(got.boolValue, want.boolValue);
                // Before 2010 the clip frame travels as a boolean: set or not.
                if (v.name == L"$XCLIPFRAME" && version < 29)
                    EXPECT_EQ(got.intValue != 0, want.intValue != 0);
                else
                    EXPECT_EQ(got.intValue, want.intValue);
                // Behaves as an absolute tolerance near zero and a relative one for large values:
                // 1e-9 at 0, about 1e-6 at 1000.
                EXPECT_NEAR(got.realValue, want.realValue, 1e-9 * (1 + std::fabs(want.realValue)));
                EXPECT_TRUE(got.point2d.isEqualTo(want.point2d));
                EXPECT_TRUE(got.point3d.isEqualTo(want.point3d));
                EXPECT_TRUE(got.vector3d.isEqualTo(want.vector3d));
                EXPECT_EQ(got.text.compare(want.text), 0);
                EXPECT_EQ(got.color.colorIndex(), want.color.colorIndex());
                // The elapsed timers run on between the write and the comparison.
                const bool timer = v.name == L"$TDINDWG" || v.name == L"$TDUSRTIMER";
                // In days: 1e-4 allows the running timers 8.64 seconds, 2e-8 allows the other
                // dates about 1.7 milliseconds.
                EXPECT_NEAR(got.date.julianFraction(), want.date.julianFraction(),
                            timer ? 1e-4 : 2e-8);
                EXPECT_EQ(got.handle.value(), want.handle.value());
                ++compared;
            }
            // A lower bound on the comparisons made, so the test cannot pass by skipping its
            // variables. Version 16 carries fewer of them.
            EXPECT_GT(compared, version == 16 ? 100 : 150);
        }
    }
}

TEST_F(KtDbDxfOutHeaderSectionTest, ObjectIdsAsNamesAndHandles)
{
    // Returns the id with the object already closed, so whoever wants to change the object must
    // open it again.
    auto add = [this](KtDbObject *object) {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    };
    // Goes through the same map as the writer's rows, so any id variable can be set by its name. A
    // failed ASSERT leaves just this lambda.
    auto setId = [this](const wchar_t *name, const KtDbObjectId &id) {
        PvHdrValue value;
        value.id = id;
        const HeaderVarFuncInfo *info = PvHdrFuncMap::getSingleton().getHdrFuncInfo(name);
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->setValue(header(), value), Tavo::eOk);
    };
    auto *styles = new KtDbDictionary;
    const KtDbObjectId stylesId = add(styles);
    // The name written for $CMLSTYLE is the style's key in this dictionary, so the header has to
    // know the dictionary before a style can be written by name.
    header()._setmlStyleDictionary(stylesId);
    KtDbObject *object = nullptr;
    // add() has closed the dictionary, hence the second opening, this time for writing.
    ASSERT_EQ(ktdbOpenKtDbObject(object, stylesId, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId styleId;
    // One call stores the new entry under "Thin" and delivers its id.
    ASSERT_EQ(KtDbDictionary::cast(object)->setAt(L"Thin", new KtDbDictionary, styleId), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    setId(L"$CMLSTYLE", styleId);
    setId(L"$TEXTSTYLE", stylesId); // no symbol table record: an empty name
    const KtDbObjectId plotStyleId = add(new KtDbPlaceHolder);
    setId(L"$CEPSNID", plotStyleId);

    wchar_t handle[17];
    plotStyleId.handle().getIntoAsciiBuffer(handle);
    for (const int version : {23, 27}) {
        for (const short precision : {short(6), short(-1)}) {
            SCOPED_TRACE(std::to_string(version) + (precision < 0 ? " binary" : " text"));
            const HdrTestSection s = write(version, precision);
            ASSERT_EQ(s.status, Tavo::eOk);
            // A missing variable gives a marker instead of an empty string, because an empty name
            // is the expected result for $TEXTSTYLE and the two must stay distinguishable.
            auto text = [&s](const wchar_t *name) {
                const HdrTestVariable *v = s.find(name);
                return v && v->groups.size() == 1 ? v->groups[0].text : L"<missing>";
            };
            EXPECT_EQ(text(L"$CMLSTYLE"), L"Thin");
            EXPECT_EQ(text(L"$TEXTSTYLE"), L"");
            // Unlike the multiline style above, the plot style travels as its handle in
            // hexadecimal, under code 390.
            EXPECT_EQ(text(L"$CEPSNID"), handle);
            EXPECT_EQ(s.find(L"$CEPSNID")->groups.at(0).code, 390);
        }
    }
}
