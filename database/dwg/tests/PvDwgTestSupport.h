#pragma once

// Shared set-up of the DWG file layer tests: the runtime with the database's classes and the
// file layer's, and a memory stream holding given bytes.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbVbaProject.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvCrypt.h"
#include "PvDbDwgClasses.h"
#include "PvDwgFileLoader.h"
#include "PvDwgR18FileLoader.h"
#include "PvFlatMemBuf.h"
#include "PvSecurityParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

inline void pvDwgTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    static bool registered = false;
    if (registered)
        return;
    ktdbRxInitPredefinedClasses();
    ktdbRxInitDwgClasses();
    registered = true;
}

/// A test cipher that adds a running byte keyed by the password, so each password gives another
/// stream: the key starts at seed and takes in each character of the password times multiplier.
class PvDwgRunningByteCrypt : public PvCrypt
{
public:
    PvDwgRunningByteCrypt(unsigned char seed, unsigned multiplier)
        : m_seed(seed), m_multiplier(multiplier)
    {}

    Tavo::ErrorStatus initialize(const SecurityParams &params) override
    {
        m_key = m_seed;
        for (const wchar_t *p = params.password; p != nullptr && *p != L'\0'; ++p)
            m_key = static_cast<unsigned char>(m_key * m_multiplier + static_cast<unsigned>(*p));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus encryptData(unsigned char *data, std::uint32_t length) override
    {
        for (std::uint32_t i = 0; i < length; ++i)
            data[i] = static_cast<unsigned char>(data[i] + m_key + i);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus decryptData(unsigned char *data, std::uint32_t length) override
    {
        for (std::uint32_t i = 0; i < length; ++i)
            data[i] = static_cast<unsigned char>(data[i] - m_key - i);
        return Tavo::eOk;
    }

private:
    unsigned char m_seed;
    unsigned m_multiplier;
    unsigned char m_key = 0;
};

/// A stream at position 0 over bytes.
inline void pvDwgFillStream(PvFlatMemBuf &stream, const std::string &bytes)
{
    if (!bytes.empty())
        stream.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.rewind();
}

/// The bytes of the drawing's macro project ("ACAD_VBA" / "VBAProject" of the named objects);
/// empty when it has none.
inline std::vector<unsigned char> pvDwgVbaProjectOf(KtDbDatabase &db)
{
    std::vector<unsigned char> bytes;
    KtDbDictionary *named = nullptr;
    if (db.getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk)
        return bytes;
    KtDbObject *entries = nullptr;
    if (named->getAt(L"ACAD_VBA", entries, KtDb::kForRead) == Tavo::eOk) {
        KtDbObject *object = nullptr;
        if (KtDbDictionary::cast(entries) != nullptr
            && KtDbDictionary::cast(entries)->getAt(L"VBAProject", object, KtDb::kForRead)
                       == Tavo::eOk) {
            if (const KtDbVbaProject *project = KtDbVbaProject::cast(object)) {
                PvVector<unsigned char> back;
                project->getVbaProject(back);
                bytes.assign(back.begin(), back.end());
            }
            (void)object->close();
        }
        (void)entries->close();
    }
    (void)named->close();
    return bytes;
}

/// A macro project of the given bytes, put in the drawing's named objects as "ACAD_VBA" /
/// "VBAProject".
inline void pvDwgAddVbaProject(KtDbDatabase &db, const std::vector<unsigned char> &project)
{
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
    auto *entries = new KtDbDictionary;
    KtDbObjectId entriesId;
    ASSERT_EQ(named->setAt(L"ACAD_VBA", entries, entriesId), Tavo::eOk);
    auto *vba = new KtDbVbaProject;
    KtDbObjectId vbaId;
    ASSERT_EQ(entries->setAt(L"VBAProject", vba, vbaId), Tavo::eOk);
    vba->setVbaProject(PvVector<unsigned char>(project.data(), int(project.size())));
    ASSERT_EQ(vba->close(), Tavo::eOk);
    ASSERT_EQ(entries->close(), Tavo::eOk);
    ASSERT_EQ(named->close(), Tavo::eOk);
}

/// Every byte of a stream, read from its start; the stream is left rewound.
inline std::string pvDwgStreamContents(PvStreamBuf &stream)
{
    std::string bytes(static_cast<std::size_t>(stream.length()), '\0');
    stream.rewind();
    if (!bytes.empty())
        stream.readBytes(&bytes[0], static_cast<std::uint32_t>(bytes.size()));
    stream.rewind();
    return bytes;
}

/// The little-endian 32-bit word at p.
inline std::uint32_t pvDwgWord32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
           | (std::uint32_t(p[3]) << 24);
}

/// The little-endian 32-bit word at offset at of bytes.
inline std::uint32_t pvDwgWord32(const std::string &bytes, std::size_t at)
{
    return pvDwgWord32(reinterpret_cast<const unsigned char *>(bytes.data()) + at);
}

/// The bytes of a file; empty when it cannot be read.
inline std::string pvDwgFileContents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// What opening a drawing file gave: the statuses of readDwgFile and closeInput(true), the time
/// both took, where the header variables ended and how long their data was (bits; -1 unknown),
/// and the damaged pages of a 2004 container (-1 for other files).
struct PvDwgLoad
{
    Tavo::ErrorStatus read = Tavo::eOk;
    Tavo::ErrorStatus close = Tavo::eOk;
    double seconds = 0;
    long long headerEndBit = -1;
    long long headerBits = -1;
    int damagedPages = -1;
};

/// Opens the drawing with readDwgFile(path, 32, false, nullptr) and, when that succeeds and
/// close is set, reads every object in with closeInput(true).
inline PvDwgLoad pvDwgReadAndClose(KtDbDatabase &db, const std::string &path, bool close = true)
{
    PvDwgLoad result;
    const std::wstring wide = std::filesystem::path(path).wstring();
    const auto start = std::chrono::steady_clock::now();
    result.read = db.readDwgFile(wide.c_str(), 32, false, nullptr);
    if (result.read == Tavo::eOk) {
        KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);
        KtDwgFileHandle *file = imp->inputFile();
        KtDbFilerController *controller = file ? file->controller() : nullptr;
        if (const auto *loader = PvDwgFileLoader::cast(controller)) {
            result.headerEndBit = loader->headerEndBit();
            result.headerBits = (long long)loader->headerDataSize() * 8;
        }
        if (auto *r18 = PvDwgR18FileLoader::cast(controller))
            result.damagedPages = r18->damagedPages();
        if (close)
            result.close = imp->closeInput(true);
    }
    result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

/// A file of the corpus index: its path below the corpus folder and its version.
struct PvDwgCorpusEntry
{
    std::string path;
    std::string version;
};

/// The files of the corpus index (dir/INDEX.tsv) of the given kind ("dwg", "hostile", ...), in
/// the index's order.
inline std::vector<PvDwgCorpusEntry> pvDwgCorpusEntries(const std::string &dir,
                                                        const std::string &kind)
{
    std::vector<PvDwgCorpusEntry> entries;
    std::ifstream index(dir + "/INDEX.tsv");
    std::string line;
    std::getline(index, line);
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        PvDwgCorpusEntry entry;
        std::string k;
        std::getline(fields, entry.path, '\t');
        std::getline(fields, k, '\t');
        std::getline(fields, entry.version, '\t');
        if (k == kind)
            entries.push_back(entry);
    }
    return entries;
}

/// The paths of the corpus index (dir/INDEX.tsv) of the given kind whose version is one of
/// versions, in the index's order.
inline std::vector<std::string> pvDwgCorpusPaths(const std::string &dir, const std::string &kind,
                                                 std::initializer_list<std::string> versions)
{
    std::vector<std::string> paths;
    for (const PvDwgCorpusEntry &entry : pvDwgCorpusEntries(dir, kind)) {
        for (const std::string &version : versions) {
            if (entry.version == version) {
                paths.push_back(entry.path);
                break;
            }
        }
    }
    return paths;
}

/// A line of a text DXF file without its line end and the blanks around it.
inline void pvDwgTrimDxfLine(std::string &text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    const std::size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

/// Hands the groups of the ENTITIES section of the text DXF file at path to visit, code and value
/// without their blanks, the group 0 ENDSEC that closes the section included.
inline void pvDwgForEachDxfEntitiesGroup(
        const std::string &path,
        const std::function<void(const std::string &code, const std::string &value)> &visit)
{
    std::ifstream in(path, std::ios::binary);
    std::string code;
    std::string value;
    bool inEntities = false;
    bool sectionStart = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        pvDwgTrimDxfLine(code);
        pvDwgTrimDxfLine(value);
        if (code == "0") {
            if (inEntities)
                visit(code, value);
            if (value == "ENDSEC")
                inEntities = false;
            sectionStart = value == "SECTION";
            continue;
        }
        if (code == "2" && sectionStart) {
            inEntities = value == "ENTITIES";
            sectionStart = false;
            continue;
        }
        sectionStart = false;
        if (inEntities)
            visit(code, value);
    }
}

/// Each file (path below dir) opens and reads every object in, in less than limit seconds.
inline void pvDwgExpectFilesOpen(const std::string &dir, const std::vector<std::string> &paths,
                                 double limit)
{
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        KtDbDatabase db(false, true);
        const PvDwgLoad load = pvDwgReadAndClose(db, dir + "/" + path);
        EXPECT_EQ(load.read, Tavo::eOk);
        EXPECT_EQ(load.close, Tavo::eOk);
        EXPECT_LT(load.seconds, limit);
    }
}

/// Each file (path below dir) is opened in turn; each must answer, whatever the status, in less
/// than limit seconds.
inline void pvDwgExpectFilesAnswer(const std::string &dir, const std::vector<std::string> &paths,
                                   double limit)
{
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        KtDbDatabase db(false, true);
        EXPECT_LT(pvDwgReadAndClose(db, dir + "/" + path).seconds, limit);
    }
}

/// Copies of each file (path below dir) cut at 1/11 to 10/11 of its length are opened in turn
/// from a scratch file named after tag; each must answer, whatever the status, in less than
/// limit seconds.
inline void pvDwgExpectCutFilesAnswer(const std::string &dir, const std::vector<std::string> &paths,
                                      const std::string &tag, double limit)
{
    const std::filesystem::path scratch =
            std::filesystem::temp_directory_path()
            / ("pv-dwg-" + tag + "cut-" + std::to_string(::getpid()) + ".dwg");
    for (const std::string &path : paths) {
        const std::string bytes = pvDwgFileContents(dir + "/" + path);
        for (int cut = 1; cut <= 10; ++cut) {
            const std::size_t length = bytes.size() * std::size_t(cut) / 11;
            SCOPED_TRACE(path + " cut at " + std::to_string(length));
            {
                std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), std::streamsize(length));
            }
            KtDbDatabase db(false, true);
            EXPECT_LT(pvDwgReadAndClose(db, scratch.string()).seconds, limit);
        }
    }
    std::filesystem::remove(scratch);
}

/// The bytes of a file named by a wide path of plain characters; empty when it cannot be read.
inline std::string pvDwgFileContents(const std::wstring &path)
{
    return pvDwgFileContents(std::string(path.begin(), path.end()));
}

/// The header variables of a drawing, with a Loader over its bytes cut to its whole length, half
/// of it and 0x400 bytes: only the whole file gives a database, and its variables end inside
/// their data.
template <class Loader> void pvDwgExpectHeaderAloneLoadsWhole(const std::string &bytes, int version)
{
    for (const std::size_t length : {bytes.size(), bytes.size() / 2, std::size_t(0x400)}) {
        SCOPED_TRACE(length);
        PvFlatMemBuf raw;
        pvDwgFillStream(raw, bytes.substr(0, length));
        Loader loader;
        loader.setStream(&raw);
        loader.setDwgVersion(version);
        KtDbDatabase *db = loader.loadDbHeader(nullptr);
        if (length == bytes.size()) {
            ASSERT_NE(db, nullptr);
            EXPECT_GT(loader.headerEndBit(), 0);
            EXPECT_LE(loader.headerEndBit(), (long long)loader.headerDataSize() * 8);
        } else {
            EXPECT_EQ(db, nullptr);
        }
        delete db;
    }
}

/// The keys of a named-objects dictionary without the variable dictionary, which a saved file
/// carries the header variables of later versions in even where the drawing saved had none.
inline std::vector<std::string> pvDwgKeysBesideHeaderVariables(std::vector<std::string> keys)
{
    keys.erase(std::remove(keys.begin(), keys.end(), std::string("AcDbVariableDictionary")),
               keys.end());
    return keys;
}
