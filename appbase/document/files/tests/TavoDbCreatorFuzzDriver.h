#pragma once

// The setting the database creators run in for their tests and fuzz harness: host services that
// record what is printed, the document test shell with one drawing document that keeps its file
// handles, caption, name and file type as the shell would, and a private temporary folder. The
// driver writes the fuzzer's bytes as a DWG file (when they start like one) or as a DXF file,
// builds the document's database from it and aborts when a failed build leaves a database
// bound or current, or when a refusal has no reason to tell. The same bytes under a name of
// their own then go through the test that tells a binary DXF by its first bytes. Shared by the
// fuzz harness and the test that replays its seeds.

#include "KtDbDatabase.h"
#include "KtDbFilesUtil.h"
#include "KtDbHostApplicationServices.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvFileTestHost.h"
#include "PvTestDocShell.h"
#include "TavoActiveDocument.h"
#include "TavoDbCreator.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoImpInternalServices.h"
#include "TavoOpenDwgFileUtil.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "CKtUiPathname.h"

/// Counts the stops and deletions of the meters the host hands out.
struct PvCreatorMeterCounts
{
    int stops = 0;
    int deletes = 0;
};

class PvCreatorTestMeter : public KtDbHostApplicationProgressMeter
{
public:
    explicit PvCreatorTestMeter(PvCreatorMeterCounts &counts) : m_counts(counts) {}

    ~PvCreatorTestMeter() override { ++m_counts.deletes; }

    void stop() override { ++m_counts.stops; }

private:
    PvCreatorMeterCounts &m_counts;
};

/// Host services that find no file, record what is printed and hand out counting meters.
class PvCreatorTestHost : public PvFileRecordingHost
{
public:
    KtDbHostApplicationProgressMeter *newProgressMeter() override
    {
        ++metersMade;
        return new PvCreatorTestMeter(meters);
    }

    TavoInternalServices *tavoInternalServices() override { return &internal; }

    int metersMade = 0;
    PvCreatorMeterCounts meters;
    TavoImpInternalServices internal;
};

/// A drawing document as the shell keeps it: closing its drawing-file handle closes the one
/// pending in the document data.
class PvCreatorTestDoc : public PvTestDwgDoc
{
public:
    void CloseCurrentDwgFileHandle() override
    {
        ++dwgCloses;
        closePending();
    }

    void CloseCurrentDxfFileHandle() override { ++dxfCloses; }

    void CloseCurrentFileHandle() override
    {
        ++fileCloses;
        closePending();
    }

    void UpdateDrawingCaption(const wchar_t *text) override { caption = text ? text : L""; }

    void SetDocumentFileType(int type) override { fileType = type; }

    int GetDocumentFileType() const override { return fileType; }

    bool IsNamedDrawing() const override { return named; }

    KtString GetDocumentNameStr() const override { return KtString(nameStr.c_str()); }

    void closePending()
    {
        TavoDocData *data = GetTavoAppCtxActiveDocData();
        if (data && data->_pendingDwgFile)
            (void)KtDwgFileHandle::close(data->_pendingDwgFile);
    }

    int dwgCloses = 0;
    int dxfCloses = 0;
    int fileCloses = 0;
    std::wstring caption;
    int fileType = 1;
    bool named = true;
    std::wstring nameStr;
};

/// The host and the shell with one document, installed for the object's lifetime; databases
/// handed to owned() and the document's own database go with it.
class PvCreatorTestEnv
{
public:
    PvCreatorTestEnv()
    {
        (void)ktdbSetHostApplicationServices(&host);
        shell.docTemplate.docs.push_back(std::make_unique<PvCreatorTestDoc>());
        doc = static_cast<PvCreatorTestDoc *>(shell.docTemplate.docs.back().get());
        data = GetTavoAppCtxActiveDocData();
        const char *root = std::getenv("TMPDIR");
        std::string pattern = std::string(root && *root ? root : "/tmp") + "/pvcreator-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            dir = buffer.data();
    }

    ~PvCreatorTestEnv()
    {
        releaseDrawing();
        for (KtDbDatabase *db : m_owned)
            delete db;
        shell.docTemplate.docs.clear();
        (void)ktdbSetHostApplicationServices(nullptr);
        for (const std::string &file : m_files)
            (void)std::remove(file.c_str());
        if (!dir.empty())
            (void)rmdir(dir.c_str());
    }

    PvCreatorTestEnv(const PvCreatorTestEnv &) = delete;
    PvCreatorTestEnv &operator=(const PvCreatorTestEnv &) = delete;

    /// Lets go of the current and working database, deletes the document's database and closes
    /// the pending drawing file.
    void releaseDrawing()
    {
        tavoSetCurrentDatabase(nullptr);
        host.setWorkingDatabase(nullptr);
        doc->closePending();
        delete doc->GetDatabase();
        doc->SetDatabase(nullptr);
    }

    /// A database deleted with the setting.
    KtDbDatabase *owned(KtDbDatabase *db)
    {
        m_owned.push_back(db);
        return db;
    }

    /// Makes path the document's name, as the open step does before a load.
    void nameDocument(const std::string &path)
    {
        doc->nameStr.assign(path.begin(), path.end());
        doc->documentName = std::make_unique<CKtUiPathname>();
        (void)doc->documentName->Parse(doc->nameStr.c_str());
    }

    /// Names the document path and leaves the file open in the document data as the open step
    /// does; whether it opened.
    bool openPending(const std::string &path, int shareMode)
    {
        nameDocument(path);
        doc->closePending();
        return KtDwgFileHandle::open(doc->nameStr.c_str(), data->_pendingDwgFile, shareMode)
               == Tavo::eOk;
    }

    /// Writes bytes into the file name of the private folder; its path, empty on failure.
    std::string writeFile(const char *name, const void *bytes, std::size_t size)
    {
        if (dir.empty())
            return std::string();
        const std::string path = dir + "/" + name;
        std::FILE *file = std::fopen(path.c_str(), "wb");
        if (!file)
            return std::string();
        bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
        // The bytes may reach the disk only at the close, which a full disk refuses.
        written = std::fclose(file) == 0 && written;
        // The fuzzer writes the same few names again for every input.
        if (std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            m_files.push_back(path);
        return written ? path : std::string();
    }

    PvCreatorTestHost host;
    PvTestAppShell shell;
    PvCreatorTestDoc *doc = nullptr;
    TavoDocData *data = nullptr;
    std::string dir;

private:
    std::vector<KtDbDatabase *> m_owned;
    std::vector<std::string> m_files;
};

/// Builds the document's database from bytes, written as a DWG file when they start with "AC"
/// and as a DXF file otherwise; 0, or aborts when a failed build leaves a database behind.
inline int tavoOpenFuzz(PvCreatorTestEnv &env, const uint8_t *bytes, size_t size)
{
    const bool dwg = size >= 2 && bytes[0] == 'A' && bytes[1] == 'C';
    const std::string path = env.writeFile(dwg ? "fuzz.dwg" : "fuzz.dxf", bytes, size);
    if (path.empty())
        return 0;
    int mode = 9;
    if (dwg) {
        if (!env.openPending(path, 0x20))
            return 0;
        mode = 8;
    } else {
        env.nameDocument(path);
    }
    Tavo::ErrorStatus failure = Tavo::eOk;
    const int result = ktdbCreateDatabase(env.doc, mode, nullptr, &failure);
    if (result != 0 && result != -1)
        std::abort();
    if (result == -1 && (tavoGetCurrentDatabase() || env.doc->GetDatabase()))
        std::abort();
    if (result == 0
        && (!env.doc->GetDatabase() || tavoGetCurrentDatabase() != env.doc->GetDatabase()))
        std::abort();
    env.releaseDrawing();
    const std::wstring wide(path.begin(), path.end());
    if (result == -1
        && TavoOpenDwgFileUtil::refusedDrawingReason(wide.c_str(), failure, !dwg).isEmpty())
        std::abort();

    // A binary DXF goes by any extension: only its first bytes tell it.
    static const char kSentinel[] = "AutoCAD Binary DXF";
    const bool binary = size >= sizeof kSentinel - 1
                        && std::memcmp(bytes, kSentinel, sizeof kSentinel - 1) == 0;
    const std::string other = env.writeFile("fuzz.dxfb", bytes, size);
    if (!other.empty()) {
        const std::wstring otherWide(other.begin(), other.end());
        if (ktdbIsBinaryDxfFile(otherWide.c_str()) != binary
            || TavoOpenDwgFileUtil::isDxfFile(otherWide.c_str()) != binary)
            std::abort();
    }
    return 0;
}
