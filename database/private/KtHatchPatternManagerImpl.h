#pragma once

// Not public: the pattern manager's implementation, the pattern-file reader and the built-in
// tables, for the library's own folders and its tests.

#include "KtHatchPatternManager.h"
#include "KtStringBuf.h"
#include "PvDatabaseExport.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PvStreamBuf;

/// Orders keys as KtString::compareNoCase does.
struct KtHatchPatternKeyLess
{
    bool operator()(const KtString &a, const KtString &b) const { return a.compareNoCase(b) < 0; }
};

/// Reads one pattern file a line at a time.
class PVDATABASE_EXPORT PatternLoader
{
public:
    /// Takes ownership of stream (null: a loader that reads nothing).
    explicit PatternLoader(PvStreamBuf *stream);
    ~PatternLoader();
    PatternLoader(const PatternLoader &) = delete;
    PatternLoader &operator=(const PatternLoader &) = delete;

    /// The next raw line into line; false at the end of the file.
    bool readString(KtString &line);
    /// The next usable line (a pushed-back one first): text from the first ";" on dropped,
    /// lines with neither "," nor "*" skipped. False at the end of the file.
    bool getString(KtString &line);
    /// The current line is answered again by the next getString.
    void pushBackString();
    /// The next header's name; false at the end of the file or when the next usable line is
    /// not a header.
    bool loadNextPatName(KtString &name);
    /// The numbers of the next pattern line: false at the end of the file or at a header (which
    /// is pushed back); true with numbers, possibly fewer than five, otherwise.
    bool loadNextDoubles(std::vector<double> &numbers);

private:
    PvStreamBuf *m_pStream = nullptr;
    KtStringBuf m_reader;
    bool m_pushedBack = false;
    KtString m_line;
};

/// The manager's one implementation.
class PVDATABASE_EXPORT KtHatchPatternManagerImpl : public KtHatchPatternManager
{
public:
    using Store = std::map<KtString, PvVector<KtHatchPatternLine>, KtHatchPatternKeyLess>;

    /// Largest pattern file read, in bytes; a standard file is a few dozen kilobytes.
    static constexpr std::int64_t kMaxPatternFileSize = 16 * 1024 * 1024;

    Tavo::ErrorStatus retrievePattern(KtDbHatch::HatchPatternType type, const KtString &name,
                                      KtDb::MeasurementValue measurement,
                                      PvVector<KtHatchPatternLine> &lines) override;
    void appendPattern(KtDbHatch::HatchPatternType type, const KtString &name,
                       const PvVector<KtHatchPatternLine> &lines,
                       KtDb::MeasurementValue measurement) override;
    Tavo::ErrorStatus retrievePatternList(KtDbHatch::HatchPatternType type,
                                          KtDb::MeasurementValue measurement,
                                          KtArray<KtString> &names) override;
    void reset() override;

    /// Finds fileName through the host and reads the patterns matching filter into the store
    /// under name + suffix; the standard names fall back to their built-in tables. eOk when a
    /// name matched, eNotApplicable when none did, eFileNotFound, eFileAccessErr.
    Tavo::ErrorStatus loadPatternFile(const KtString &fileName, const KtString &filter,
                                      const KtString &suffix);
    /// Reads the pattern text of stream (owned; null reads nothing) as loadPatternFile does.
    Tavo::ErrorStatus loadPatternStream(PvStreamBuf *stream, const KtString &filter,
                                        const KtString &suffix);
    /// Reads a table in the built-in layout of size bytes; angles are kept in radians.
    Tavo::ErrorStatus loadPatternTable(const unsigned char *table, std::size_t size,
                                       const KtString &filter, const KtString &suffix);

    const Store &store() const { return m_store; }

    bool imperialLoaded() const { return m_imperialLoaded; }

    bool metricLoaded() const { return m_metricLoaded; }

private:
    /// Adds lines under key unless the key is taken.
    void insert(const KtString &key, const PvVector<KtHatchPatternLine> &lines);

    Store m_store;
    bool m_imperialLoaded = false;
    bool m_metricLoaded = false;
};

/// The built-in imperial table (inches) and metric table (millimetres), in their byte layout:
/// total size, pattern count, then the patterns.
PVDATABASE_EXPORT const std::vector<unsigned char> &morvapat();
PVDATABASE_EXPORT const std::vector<unsigned char> &morvaisopat();
/// The text of the standard pattern file of the same patterns, "morvaiso.pat" (metric) or
/// "morva.pat": what the build writes beside the program, so that a host that looks the patterns
/// up by file finds them.
PVDATABASE_EXPORT std::string morvaPatternFileText(bool metric);
