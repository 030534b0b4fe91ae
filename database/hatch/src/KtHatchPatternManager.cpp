// The hatch pattern manager and the reader of pattern files.

#include "KtDbHostApplicationServices.h"
#include "KtHatchPatternManagerImpl.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtWildcardExpr.h"
#include "PvException.h"
#include "PvFileSystem.h"
#include "PvFlatMemBuf.h"
#include "PvRealText.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <sys/stat.h>

KTRX_DEFINE_CLASS(KtHatchPatternManager, KtRxObject, L"KtHatchPatternManager", L"VuRuVuvuvu", 0, 0,
                  0, nullptr, nullptr, nullptr)

namespace {

// These two names also tell loadPatternFile when a built-in table may stand in for a file that is
// not found or cannot be opened.
const wchar_t kImperialPatternFile[] = L"morva.pat";
const wchar_t kMetricPatternFile[] = L"morvaiso.pat";
// The suffixes end the store keys of predefined patterns, so a name can exist once for each
// measurement system. retrievePatternList cuts them off again.
const wchar_t kImperialSuffix[] = L"_eng";
const wchar_t kMetricSuffix[] = L"_iso";
// Text pattern files give angles in degrees; the built-in tables are stored without this
// conversion.
constexpr double kDegreesToRadians = 0.017453292519943295;
// What the host's find-file service may write, in characters.
constexpr int kFoundPathLength = 1024;

// The one manager, made when the library is loaded and gone at exit.
KtHatchPatternManagerImpl g_hatchPatternManager;

const wchar_t *patternSuffix(KtDbHatch::HatchPatternType type, KtDb::MeasurementValue measurement)
{
    // The measurement matters for predefined patterns alone; of the measurements, anything but
    // kEnglish counts as metric.
    if (type != KtDbHatch::kPreDefined)
        return L"";
    return measurement != KtDb::kEnglish ? kMetricSuffix : kImperialSuffix;
}

// A custom pattern's name becomes a file name: anything that would leave the search folders
// (a folder part, a parent reference) is not looked for.
bool isPlainPatternName(const KtString &name)
{
    const wchar_t *text = name.kwszPtr() ? name.kwszPtr() : L"";
    // Two dots are refused anywhere in the name, so "a..b" is turned down as well.
    return !std::wcschr(text, L'/') && !std::wcschr(text, L'\\') && !std::wcsstr(text, L"..");
}

bool isReadablePatternFile(const wchar_t *path)
{
    struct stat st;
    if (PvFileSystem::wstat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // The size limit is inclusive, and the check works on the file's status, before anything is
    // opened.
    return st.st_size >= 0 && st.st_size <= KtHatchPatternManagerImpl::kMaxPatternFileSize;
}

// Numbers in a pattern file drive line generation; a value that overflowed is not one.
bool isUsablePatternNumber(double value)
{
    return std::isfinite(value);
}

// Zero, subnormal, infinite and not-a-number doubles of a table all read as 0.
double hatchTableDouble(std::uint64_t bits)
{
    // The exponent fills bits 52 to 62. All zeros there mean zero or a subnormal, all ones an
    // infinity or not-a-number. The value 1.0 has 0x3FF and passes.
    const std::uint64_t exponent = (bits >> 52) & 0x7FF;
    if (exponent == 0 || exponent == 0x7FF)
        return 0.0;
    double value;
    // Copying the bytes turns the bit pattern into a double without breaking the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Little-endian reads over a memory stream, each refused when the bytes are not there.
class PatternTableReader
{
public:
    // The read position lives in the stream, so two readers over one stream carry on from each
    // other. The end is counted from the start of the stream, not from the current position.
    PatternTableReader(PvFlatMemBuf &stream, std::uint64_t end) : m_stream(stream), m_end(end) {}

    std::uint64_t left() const
    {
        const std::uint64_t at = m_stream.tell();
        // A position at or past the end gives 0; a plain subtraction would wrap round to a huge
        // unsigned number.
        return at < m_end ? m_end - at : 0;
    }

    bool bytes(void *out, std::uint32_t count)
    {
        // A read is all or nothing: when too few bytes are left, neither the position nor the
        // output changes. A count of 0 succeeds.
        if (left() < count)
            return false;
        m_stream.readBytes(out, count);
        return true;
    }

    bool uint8(std::uint8_t &value) { return bytes(&value, 1); }

    bool uint32(std::uint32_t &value)
    {
        unsigned char b[4];
        if (!bytes(b, 4))
            return false;
        // The first byte is the lowest, whatever the byte order of the machine: 01 02 00 00 reads
        // as 513.
        value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16
                | std::uint32_t(b[3]) << 24;
        return true;
    }

    bool int32(std::int32_t &value)
    {
        std::uint32_t raw;
        if (!uint32(raw))
            return false;
        // The bits are kept as they are, so FF FF FF FF reads as -1. Callers check counts for
        // negative values themselves.
        value = static_cast<std::int32_t>(raw);
        return true;
    }

    bool real(double &value)
    {
        unsigned char b[8];
        if (!bytes(b, 8))
            return false;
        std::uint64_t bits = 0;
        // Going from the last byte to the first leaves byte 0 in the lowest place, the same order
        // as in uint32.
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | b[i];
        value = hatchTableDouble(bits);
        return true;
    }

private:
    // Held by reference, so the stream must outlive the reader.
    PvFlatMemBuf &m_stream;
    std::uint64_t m_end;
};

} // namespace

KtHatchPatternManager *ktdbHatchPatternManager()
{
    // The object is static and stays owned by the library; callers must not delete it.
    return &g_hatchPatternManager;
}

// ---------------------------------------------------------------------------------------------

PatternLoader::PatternLoader(PvStreamBuf *stream) : m_pStream(stream)
{
    // The text reader owns the stream from here on and deletes it with itself.
    if (m_pStream)
        (void)m_reader.init(m_pStream);
}

PatternLoader::~PatternLoader() = default;

bool PatternLoader::readString(KtString &line)
{
    if (!m_pStream)
        return false;
    // The position is kept so that a blank line, which moves the reader, can be told from a reader
    // that is stuck.
    const std::uint64_t before = m_pStream->tell();
    KtString text = m_reader.getString();
    // An empty answer is the end only when the reader did not move.
    if (text.isEmpty() && (m_pStream->isEOS() || m_pStream->tell() == before))
        return false;
    // Line ends of other systems leave their carriage return behind.
    const int length = text.length();
    // With one argument, substr keeps that many leading characters, so a three-character line
    // ending in a carriage return keeps its first two.
    if (length > 0 && text.kwszPtr()[length - 1] == L'\r')
        text = text.substr(length - 1);
    line = text;
    return true;
}

bool PatternLoader::getString(KtString &line)
{
    // A pushed-back line is delivered once, before anything new is read from the stream.
    if (m_pushedBack) {
        m_pushedBack = false;
        line = m_line;
        return true;
    }
    KtString raw;
    while (readString(raw)) {
        // The comment goes before the test below, so a comma or star inside it does not make the
        // line count.
        const int comment = raw.find(L';');
        if (comment >= 0)
            raw = raw.substr(comment);
        // Headers carry a star and number lines a comma; lines with neither, blank ones included,
        // are skipped. Callers can therefore rely on a line that is not empty.
        if (raw.find(L',') < 0 && raw.find(L'*') < 0)
            continue;
        // The copy is what pushBackString makes available again.
        m_line = raw;
        line = raw;
        return true;
    }
    return false;
}

void PatternLoader::pushBackString()
{
    // There is room for one line, the last that getString returned. Pushing back twice still
    // delivers it once.
    m_pushedBack = true;
}

bool PatternLoader::loadNextPatName(KtString &name)
{
    KtString line;
    if (!getString(line))
        return false;
    // The star must be the first character. Any other line is used up and gives false, which ends
    // the caller's loop over the patterns.
    if (line.kwszPtr()[0] != L'*')
        return false;
    const int comma = line.find(L',');
    // The name runs from after the star up to the comma: for "*NET,text" the comma is at 4 and
    // three characters are taken. Without a comma the count of -1 takes the rest of the line.
    name = line.substr(1, comma < 0 ? -1 : comma - 1);
    return true;
}

bool PatternLoader::loadNextDoubles(std::vector<double> &numbers)
{
    numbers.clear();
    KtString line;
    if (!getString(line))
        return false;
    const wchar_t *field = line.kwszPtr();
    // A star starts the next pattern. The header is put back so that loadNextPatName finds it, and
    // false ends the lines of the current pattern.
    if (field[0] == L'*') {
        pushBackString();
        return false;
    }
    for (;;) {
        wchar_t *end = nullptr;
        const double value = pvStrToD(field, &end);
        // Parsing stops at the first field that is not a finite number and keeps those before it:
        // "45,0,0,x,1" gives three. The result is still true, so the caller has to check how many
        // numbers came.
        if (end == field || !isUsablePatternNumber(value))
            break;
        numbers.push_back(value);
        const wchar_t *comma = std::wcschr(end, L',');
        if (!comma)
            break;
        field = comma + 1;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

Tavo::ErrorStatus KtHatchPatternManagerImpl::retrievePattern(KtDbHatch::HatchPatternType type,
                                                             const KtString &name,
                                                             KtDb::MeasurementValue measurement,
                                                             PvVector<KtHatchPatternLine> &lines)
{
    // User-defined patterns are not kept in the store, so there is nothing to look up.
    if (type == KtDbHatch::kUserDefined)
        return Tavo::eInvalidInput;
    const KtString suffix(patternSuffix(type, measurement));
    KtString fileName;
    if (type == KtDbHatch::kPreDefined) {
        const bool metric = measurement != KtDb::kEnglish;
        // A reference to the flag of the chosen measurement system, so that setting it below
        // reaches the right member.
        bool &loaded = metric ? m_metricLoaded : m_imperialLoaded;
        fileName = metric ? kMetricPatternFile : kImperialPatternFile;
        if (!loaded) {
            (void)loadPatternFile(fileName, KtString(L"*"), suffix);
            // The flag is set whatever the load returned. A failed load is not tried again until
            // reset() clears the flag.
            loaded = true;
        }
    } else {
        fileName = name.concat(L".pat");
    }
    // The key is the name plus the suffix, for example "NET_iso" for a metric predefined pattern.
    const KtString key = name.concat(suffix);
    auto found = m_store.find(key);
    if (found == m_store.end() && type != KtDbHatch::kPreDefined) {
        // The name is checked only when the store has no such pattern and a file would be looked
        // for. A pattern added through appendPattern is found whatever its name.
        if (!isPlainPatternName(name))
            return Tavo::eFileNotFound;
        const Tavo::ErrorStatus es = loadPatternFile(fileName, name, suffix);
        if (es != Tavo::eOk)
            return es;
        // The load adds to the store, so the lookup is repeated. Success there does not promise
        // this key, because names are matched against the filter as a wildcard, ignoring case.
        found = m_store.find(key);
    }
    if (found == m_store.end())
        return Tavo::eNotApplicable;
    lines = found->second;
    return Tavo::eOk;
}

void KtHatchPatternManagerImpl::appendPattern(KtDbHatch::HatchPatternType type,
                                              const KtString &name,
                                              const PvVector<KtHatchPatternLine> &lines,
                                              KtDb::MeasurementValue measurement)
{
    if (type == KtDbHatch::kUserDefined)
        _ExceptionMaker(L"KtHatchPatternManager::appendPattern(): Hatch Pattern Type is Invalid.");
    // The key is built as in retrievePattern. Since insert keeps the first entry, appending under
    // a key that exists changes nothing.
    insert(name.concat(patternSuffix(type, measurement)), lines);
}

Tavo::ErrorStatus KtHatchPatternManagerImpl::retrievePatternList(KtDbHatch::HatchPatternType type,
                                                                 KtDb::MeasurementValue measurement,
                                                                 KtArray<KtString> &names)
{
    // The list is emptied before the type is checked, so a refused call also leaves it empty.
    names.removeAll();
    if (type == KtDbHatch::kUserDefined)
        return Tavo::eInvalidInput;
    const KtString suffix(patternSuffix(type, measurement));
    // Listing loads nothing. Until retrievePattern has gone through the file of this measurement
    // system, the answer is an empty list with success.
    if (type == KtDbHatch::kPreDefined
        && !(measurement != KtDb::kEnglish ? m_metricLoaded : m_imperialLoaded))
        return Tavo::eOk;
    const auto endsIn = [](const KtString &key, const wchar_t *tail) {
        const int n = static_cast<int>(std::wcslen(tail));
        // The length is tested first, so that substrRev is not asked for more characters than the
        // key has.
        return key.length() >= n && key.substrRev(n).compare(tail) == 0;
    };
    for (const auto &entry : m_store) {
        const KtString &key = entry.first;
        if (!suffix.isEmpty()) {
            // Keys of the other system are passed over, and the suffix is cut off: "NET_iso" has 7
            // characters, less 4 leaves "NET".
            if (endsIn(key, suffix.kwszPtr()))
                names.append(key.substr(key.length() - suffix.length()));
        } else if (!endsIn(key, kImperialSuffix) && !endsIn(key, kMetricSuffix)) {
            // A key ending in one of the two suffixes is taken for a predefined pattern, so a
            // custom pattern whose own name ends that way is not listed.
            names.append(key);
        }
    }
    return Tavo::eOk;
}

void KtHatchPatternManagerImpl::reset()
{
    // The flags must be cleared along with the store; otherwise the predefined patterns would
    // count as loaded and not be read again. Patterns added through appendPattern are dropped too.
    m_store.clear();
    m_imperialLoaded = false;
    m_metricLoaded = false;
}

void KtHatchPatternManagerImpl::insert(const KtString &key,
                                       const PvVector<KtHatchPatternLine> &lines)
{
    // The first pattern under a key stays.
    (void)m_store.emplace(key, lines);
}

Tavo::ErrorStatus KtHatchPatternManagerImpl::loadPatternFile(const KtString &fileName,
                                                             const KtString &filter,
                                                             const KtString &suffix)
{
    // The buffer starts out zeroed and the status of findFile is not used: an empty path is what
    // tells that nothing was found.
    wchar_t path[kFoundPathLength] = {};
    if (s_pServices)
        (void)s_pServices->findFile(path, kFoundPathLength, fileName.kwszPtr(), nullptr,
                                    KtDbHostApplicationServices::kPatternFile);
    // Ends the text even if the service filled the whole buffer.
    path[kFoundPathLength - 1] = L'\0';
    const bool imperial = fileName.compareNoCase(kImperialPatternFile) == 0;
    const bool metric = fileName.compareNoCase(kMetricPatternFile) == 0;
    // The two standard names, compared without regard to case, fall back to their built-in table;
    // another name gives the status passed in. A standard file that opens but holds no match does
    // not fall back.
    const auto fallBack = [&](Tavo::ErrorStatus otherwise) {
        if (imperial)
            return loadPatternTable(morvapat().data(), morvapat().size(), filter, suffix);
        if (metric)
            return loadPatternTable(morvaisopat().data(), morvaisopat().size(), filter, suffix);
        return otherwise;
    };
    if (path[0] == L'\0')
        return fallBack(Tavo::eFileNotFound);
    // Only a regular file of a pattern file's size is read: a folder, a device or a pipe that
    // the host reports is treated as a file that cannot be opened.
    PvStreamBuf *stream = nullptr;
    if (isReadablePatternFile(path))
        stream = PvFileSystem::createFileBuf(path, PvIO::eRead, PvIO::eShareReadWrite,
                                             PvIO::eOpenExisting);
    if (!stream)
        return fallBack(Tavo::eFileAccessErr);
    // The stream is handed over for good: the loader in loadPatternStream deletes it.
    return loadPatternStream(stream, filter, suffix);
}

Tavo::ErrorStatus KtHatchPatternManagerImpl::loadPatternStream(PvStreamBuf *stream,
                                                               const KtString &filter,
                                                               const KtString &suffix)
{
    PatternLoader loader(stream);
    bool matched = false;
    try {
        KtString name;
        std::vector<double> numbers;
        while (loader.loadNextPatName(name)) {
            PvVector<KtHatchPatternLine> lines;
            // A line with fewer than five numbers ends the pattern, which keeps the lines before
            // it. The short line itself is used up.
            while (loader.loadNextDoubles(numbers) && numbers.size() >= 5) {
                KtHatchPatternLine line;
                // The fields are the angle, the base point's x and y, the offset's x and y, then
                // any number of dashes. An angle of 45 is stored as about 0.7854.
                line.mAngle = numbers[0] * kDegreesToRadians;
                line.mBasePoint.set(numbers[1], numbers[2]);
                line.mOffset.set(numbers[3], numbers[4]);
                for (std::size_t i = 5; i < numbers.size(); ++i)
                    (void)line.mDashes.append(numbers[i]);
                lines.push_back(line);
            }
            // The lines are read before the name is tested, because the loader has to move past
            // them to reach the next header. A read error inside a pattern therefore loses that
            // pattern, while those inserted earlier stay.
            if (watchMatchNoCase(name, filter)) {
                matched = true;
                insert(name.concat(suffix), lines);
            }
        }
    } catch (Tavo::ErrorStatus) {
        // A read error of the file ends it; what was read stays.
    } catch (const wchar_t *) {
    } catch (const PvException &) {
    }
    // A name that matched counts even when insert kept an older entry under the same key.
    return matched ? Tavo::eOk : Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtHatchPatternManagerImpl::loadPatternTable(const unsigned char *table,
                                                              std::size_t size,
                                                              const KtString &filter,
                                                              const KtString &suffix)
{
    // The table opens with two 4-byte words, hence at least 8 bytes. The upper limit keeps the
    // size within the 32-bit length the stream takes.
    if (!table || size < 8 || size > 0x7FFFFFFF)
        return Tavo::eNotApplicable;
    PvFlatMemBuf stream;
    stream.open(table, static_cast<std::uint32_t>(size), 0);
    stream.rewind();
    PatternTableReader all(stream, size);
    std::uint32_t total = 0;
    std::int32_t count = 0;
    (void)all.uint32(total);
    (void)all.int32(count);
    // The size word bounds the patterns; it cannot reach past the bytes there are.
    PatternTableReader in(stream, std::min<std::uint64_t>(total, size));
    bool matched = false;
    // A count that is negative, or could not be read and stayed 0, gives no patterns.
    for (std::int32_t p = 0; p < count; ++p) {
        std::uint8_t nameLength = 0;
        // The length byte reaches 255 at most, which leaves room for the terminating zero.
        char name[256];
        std::int32_t lineCount = 0;
        if (!in.uint8(nameLength) || !in.bytes(name, nameLength) || !in.int32(lineCount))
            break;
        name[nameLength] = '\0';
        // Each line takes at least 44 bytes.
        if (lineCount < 0 || std::uint64_t(lineCount) > in.left() / 44)
            break;
        PvVector<KtHatchPatternLine> lines;
        bool complete = true;
        for (std::int32_t l = 0; l < lineCount && complete; ++l) {
            KtHatchPatternLine line;
            double v[5];
            std::int32_t dashCount = 0;
            // Five 8-byte numbers and a 4-byte dash count make up the 44 bytes of the smallest
            // line. The chain stops at the first failure, and the last test ensures that the bytes
            // of the dashes are there before they are read.
            complete = in.real(v[0]) && in.real(v[1]) && in.real(v[2]) && in.real(v[3])
                       && in.real(v[4]) && in.int32(dashCount) && dashCount >= 0
                       && std::uint64_t(dashCount) <= in.left() / 8;
            if (!complete)
                break;
            // The angle is taken over as it stands, without the conversion from degrees that text
            // files need.
            line.mAngle = v[0];
            line.mBasePoint.set(v[1], v[2]);
            line.mOffset.set(v[3], v[4]);
            for (std::int32_t d = 0; d < dashCount; ++d) {
                double dash = 0.0;
                (void)in.real(dash);
                (void)line.mDashes.append(dash);
            }
            lines.push_back(line);
        }
        // A broken line drops its whole pattern and ends the reading, since the start of the next
        // pattern is no longer known. Patterns inserted before it stay.
        if (!complete)
            break;
        const KtString patternName(name);
        if (watchMatchNoCase(patternName, filter)) {
            matched = true;
            insert(patternName.concat(suffix), lines);
        }
    }
    return matched ? Tavo::eOk : Tavo::eNotApplicable;
}
