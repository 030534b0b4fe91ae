#pragma once

// Shared by the tests that read every object of the text DXF files of the corpus: the input
// filer that keeps the groups read, and the walk over the objects of each file.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

/// The input filer that keeps the groups read since the last clear.
class PvDbGroupKeepingInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        if (es == Tavo::eOk && rb) {
            read.push_back(rb->restype);
            texts.push_back(rb->restype == 102 && rb->resval.rstring ? rb->resval.rstring : L"");
        }
        return es;
    }

    void clear()
    {
        read.clear();
        texts.clear();
    }

    std::vector<short> read;
    std::vector<std::wstring> texts;
};

/// The corpus folder: PV_CORPUS_DIR from the environment, else the build's.
inline std::string pvDbCorpusPath()
{
    if (const char *dir = std::getenv("PV_CORPUS_DIR"))
        return dir;
    return pvCorpusDir();
}

/// The corpus and its index are there.
inline bool pvDbHasCorpus()
{
    return std::ifstream(pvDbCorpusPath() + "/INDEX.tsv").good();
}

/// Hands the path (below the corpus folder) and version of every text DXF file of the corpus
/// index whose version lies from first to last ("AC1009" to "AC1027", say) to visit, each under
/// a SCOPED_TRACE of its path; false from visit stops the walk. The number of files handed over.
inline int pvDbForEachCorpusDxf(
        const std::string &first, const std::string &last,
        const std::function<bool(const std::string &path, const std::string &version)> &visit)
{
    std::ifstream index(pvDbCorpusPath() + "/INDEX.tsv");
    std::string line;
    int files = 0;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string path, kind, version;
        std::getline(fields, path, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, version, '\t');
        // Binary files are indexed as "binary AC10xx", and the oldest ones as "AC2.10".
        if (kind != "dxf" || version.size() != 6 || version.compare(0, 4, "AC10") != 0
            || version < first || version > last)
            continue;
        SCOPED_TRACE(path);
        ++files;
        if (!visit(path, version))
            break;
    }
    return files;
}

/// A text DXF file of the corpus as the object walk hands it over.
struct PvDbCorpusDxfFile
{
    const std::string &path;
    const std::string &version;
    const std::string &bytes;
};

/// Walks the objects of every text DXF file of the corpus whose version lies from first to last
/// (see pvDbForEachCorpusDxf), with an input filer of type Filer over each file. wantFile (may
/// be empty) passes over files, wantSection (may be empty) the objects of sections by name.
/// visit gets every other object's type with the filer just past its group 0; it reads what it
/// likes of the object, and the walk then turns the halt mode off, resets the filer status and
/// skips the rest of the object. false from visit stops the walk. The number of files read.
template <class Filer>
int pvDbWalkCorpusDxfObjects(const std::string &first, const std::string &last,
                             const std::function<bool(const PvDbCorpusDxfFile &file)> &wantFile,
                             const std::function<bool(const std::wstring &section)> &wantSection,
                             const std::function<bool(const std::wstring &type, Filer &filer,
                                                      const PvDbCorpusDxfFile &file)> &visit)
{
    int read = 0;
    const std::string dir = pvDbCorpusPath();
    (void)pvDbForEachCorpusDxf(
            first, last, [&](const std::string &path, const std::string &version) {
                std::ifstream in(dir + "/" + path, std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
                const PvDbCorpusDxfFile file{path, version, bytes};
                if (wantFile && !wantFile(file))
                    return true;
                KtDbDatabase fileDb(false, true);
                KtDbDxfInputStreamImp stream;
                stream.openBytes(bytes.data(), bytes.size());
                if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk) {
                    ADD_FAILURE() << "cannot open " << path;
                    return true;
                }
                Filer filer(&stream, nullptr, &fileDb);
                ++read;
                std::wstring section;
                bool sectionName = false;
                resbuf rb{};
                while (filer.readResBuf(&rb) == Tavo::eOk) {
                    if (sectionName && rb.restype == 2) {
                        section = rb.resval.rstring ? rb.resval.rstring : L"";
                        sectionName = false;
                        continue;
                    }
                    if (rb.restype != 0)
                        continue;
                    const std::wstring type = rb.resval.rstring ? rb.resval.rstring : L"";
                    if (type == L"SECTION") {
                        sectionName = true;
                        continue;
                    }
                    if (type == L"EOF")
                        break;
                    if (type == L"ENDSEC" || (wantSection && !wantSection(section)))
                        continue;
                    if (!visit(type, filer, file))
                        return false;
                    filer.haltAtClassBoundries(false);
                    filer.resetFilerStatus();
                    // The rest of the object, up to the next one's group 0.
                    if (filer.readResBuf(&rb) == Tavo::eOk && rb.restype == 0) {
                        (void)filer.pushBackItem();
                        continue;
                    }
                    while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
                    }
                    if (rb.restype == 0)
                        (void)filer.pushBackItem();
                }
                return true;
            });
    return read;
}

/// The sections that hold entities.
inline bool pvDbIsEntitySection(const std::wstring &section)
{
    return section == L"ENTITIES" || section == L"BLOCKS";
}

/// What the walk found: files read and objects handed over.
struct PvDbDxfCorpusCount
{
    int files = 0;
    long objects = 0;
};

/// Hands every object outside the header, class, thumbnail and data-storage sections of the
/// AC1015 to AC1027 text DXF files of the corpus to visit, with the filer just past the object's
/// group 0 and the object's type. visit reads what it likes of the object and leaves the filer
/// with its halt mode off; the walk then skips the rest of the object. false from visit stops
/// the walk. Callers skip their test when pvDbHasCorpus is false.
inline PvDbDxfCorpusCount pvDbWalkDxfCorpus(
        const std::function<bool(const std::wstring &type, PvDbGroupKeepingInFiler &filer)> &visit)
{
    PvDbDxfCorpusCount count;
    count.files = pvDbWalkCorpusDxfObjects<PvDbGroupKeepingInFiler>(
            "AC1015", "AC1027", nullptr,
            [](const std::wstring &section) {
                return section != L"HEADER" && section != L"CLASSES" && section != L"THUMBNAILIMAGE"
                       && section != L"ACDSDATA";
            },
            [&](const std::wstring &type, PvDbGroupKeepingInFiler &filer,
                const PvDbCorpusDxfFile &) {
                ++count.objects;
                filer.clear();
                return visit(type, filer);
            });
    return count;
}
