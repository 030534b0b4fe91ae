#include "KtPlDSDData.h"

#include "KtPlDSDDataImp.h"
#include "KtPlDSDEntryImp.h"
#include "PvAssert.h"
#include "PvCrtShims.h"
#include "PvPlotConfigText.h"
#include "PvProfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

KTRX_DEFINE_CLASS(KtPlDSDData, KtPlObject, L"AcPlDSDData", L"AcPlObject", 0, 0, 0, nullptr, nullptr,
                  nullptr)

namespace {

const wchar_t kDsdVersionSection[] = L"DWF6Version";
const wchar_t kDsdMinorVersionSection[] = L"DWF6MinorVersion";
const wchar_t kDsdSheetPrefix[] = L"DWF6Sheet:";
const wchar_t kDsdTargetSection[] = L"Target";
const wchar_t kDsdSheetSetSection[] = L"SheetSet Properties";

// Texts are read through a buffer of this many characters; the profile layer cuts long values
// at its own limit before that.
constexpr DWORD kDsdTextBufferSize = 2046;

KtString readDsdText(const wchar_t *section, const wchar_t *key, const wchar_t *path)
{
    wchar_t buffer[kDsdTextBufferSize];
    GetPrivateProfileString(section, key, L"", buffer, kDsdTextBufferSize, path);
    return KtString(buffer);
}

// A number is read as signed decimal, so that the -1 written for 4294967295 reads back to the
// same 32 bits.
std::int32_t readDsdNumber(const wchar_t *section, const wchar_t *key, const wchar_t *path)
{
    return static_cast<std::int32_t>(GetPrivateProfileInt(section, key, 0, path));
}

// A flag is on when its text is "TRUE" in any case; a digit 1 is not.
bool readDsdFlag(const wchar_t *section, const wchar_t *key, const wchar_t *path)
{
    wchar_t buffer[kDsdTextBufferSize];
    GetPrivateProfileString(section, key, L"FALSE", buffer, kDsdTextBufferSize, path);
    return pvPlotSameNoCase(buffer, L"TRUE");
}

// Each key is written on its own; `ok` turns false, and stays so, when one is not written.
class DsdWriter
{
public:
    explicit DsdWriter(const wchar_t *path) : m_path(path) {}

    bool ok() const { return m_ok; }

    void text(const wchar_t *section, const wchar_t *key, const wchar_t *value)
    {
        m_ok = WritePrivateProfileString(section, key, value ? value : L"", m_path) && m_ok;
    }

    void remove(const wchar_t *section)
    {
        m_ok = WritePrivateProfileString(section, nullptr, nullptr, m_path) && m_ok;
    }

    void number(const wchar_t *section, const wchar_t *key, std::int32_t value)
    {
        text(section, key, std::to_wstring(value).c_str());
    }

    void flag(const wchar_t *section, const wchar_t *key, bool on)
    {
        text(section, key, on ? L"TRUE" : L"FALSE");
    }

private:
    const wchar_t *m_path;
    bool m_ok = true;
};

// The file holds the output's password: it is made readable by its owner only before anything
// is written into it, and one that exists loses the access of group and others.
bool keepDsdFilePrivate(const wchar_t *path)
{
    const std::string name = pvWideToUtf8(path);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        return ::close(fd) == 0;
    if (errno != EEXIST)
        return false;
    struct stat st;
    if (::stat(name.c_str(), &st) != 0)
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(name.c_str(), st.st_mode & 07700) == 0;
}

} // namespace

void getSectionNames(KtPlSectionNames &names, const wchar_t *path)
{
    // A buffer that came back full (the size less two, as the profile layer reports a cut list)
    // is tried again twice as large, so that a job of many sheets keeps them all.
    constexpr DWORD kLargest = DWORD(1) << 24;
    std::vector<wchar_t> buffer;
    DWORD count = 0;
    for (DWORD size = 2049;; size *= 2) {
        buffer.assign(size, L'\0');
        count = GetPrivateProfileSectionNames(buffer.data(), size, path);
        if (count + 2 < size || size >= kLargest)
            break;
    }
    if (count < 1)
        return;
    // Names follow each other, each ended by NUL; the NULs that pad a cut list name nothing.
    for (DWORD i = 0; i < count; ++i) {
        if ((i == 0 || buffer[i - 1] == L'\0') && buffer[i] != L'\0')
            names.append(KtString(buffer.data() + i));
    }
}

KtPlDSDData::KtPlDSDData() : KtPlObject(static_cast<KtPlSystemInternals *>(nullptr))
{
    KtPlSystemInternals::setKtPlImpObject(this, new KtPlDSDDataImp(this));
}

KtPlDSDData::KtPlDSDData(KtPlSystemInternals *internals) : KtPlObject(internals) {}

KtPlDSDData::KtPlDSDData(const KtPlDSDData &other) : KtPlDSDData()
{
    (void)imp()->copyFrom(other.imp());
}

KtPlDSDData &KtPlDSDData::operator=(const KtPlDSDData &other)
{
    (void)imp()->copyFrom(other.imp());
    return *this;
}

KtPlDSDData::~KtPlDSDData() = default;

KtPlDSDDataImp *KtPlDSDData::imp() const
{
    return static_cast<KtPlDSDDataImp *>(
            KtPlSystemInternals::getKtPlImpObject(const_cast<KtPlDSDData *>(this)));
}

const wchar_t *KtPlDSDData::projectPath() const
{
    return imp()->projectPath();
}

void KtPlDSDData::setProjectPath(const wchar_t *path)
{
    imp()->setProjectPath(path);
}

const wchar_t *KtPlDSDData::destinationName() const
{
    return imp()->destinationName();
}

void KtPlDSDData::setDestinationName(const wchar_t *name)
{
    imp()->setDestinationName(name);
}

void KtPlDSDData::getDSDEntries(KtPlDSDEntries &entries) const
{
    imp()->getDSDEntries(entries);
}

void KtPlDSDData::setDSDEntries(const KtPlDSDEntries &entries)
{
    imp()->setDSDEntries(entries);
}

int KtPlDSDData::numberOfDSDEntries() const
{
    return imp()->numberOfDSDEntries();
}

KtPlDSDEntry &KtPlDSDData::DSDEntryAt(int index)
{
    return imp()->DSDEntryAt(index);
}

KtPlDSDEntry::SheetType KtPlDSDData::sheetType() const
{
    return imp()->sheetType();
}

void KtPlDSDData::setSheetType(KtPlDSDEntry::SheetType type)
{
    imp()->setSheetType(type);
}

const wchar_t *KtPlDSDData::password() const
{
    return imp()->password();
}

void KtPlDSDData::setPassword(const wchar_t *password)
{
    imp()->setPassword(password);
}

void KtPlDSDData::getUnrecognizedData(KtPlUnrecognizedData &first,
                                      KtPlUnrecognizedData &second) const
{
    imp()->getUnrecognizedData(first, second);
}

void KtPlDSDData::setUnrecognizedData(const KtPlUnrecognizedData &first,
                                      const KtPlUnrecognizedData &second)
{
    imp()->setUnrecognizedData(first, second);
}

void KtPlDSDData::setUnrecognizedData(const wchar_t *first, const wchar_t *second)
{
    imp()->setUnrecognizedData(first, second);
}

unsigned int KtPlDSDData::majorVersion() const
{
    return imp()->majorVersion();
}

void KtPlDSDData::setMajorVersion(unsigned int version)
{
    imp()->setMajorVersion(version);
}

unsigned int KtPlDSDData::minorVersion() const
{
    return imp()->minorVersion();
}

void KtPlDSDData::setMinorVersion(unsigned int version)
{
    imp()->setMinorVersion(version);
}

const wchar_t *KtPlDSDData::sheetSetName() const
{
    return imp()->sheetSetName();
}

void KtPlDSDData::setSheetSetName(const wchar_t *name)
{
    imp()->setSheetSetName(name);
}

unsigned int KtPlDSDData::noOfCopies() const
{
    return imp()->noOfCopies();
}

void KtPlDSDData::setNoOfCopies(unsigned int copies)
{
    imp()->setNoOfCopies(copies);
}

void KtPlDSDData::setIsSheetSet(bool on)
{
    imp()->setIsSheetSet(on);
}

bool KtPlDSDData::isSheetSet() const
{
    return imp()->isSheetSet();
}

bool KtPlDSDData::isHomogeneous() const
{
    return imp()->isHomogeneous();
}

void KtPlDSDData::setIsHomogeneous(bool on)
{
    imp()->setIsHomogeneous(on);
}

bool KtPlDSDData::plotStampOn() const
{
    return imp()->plotStampOn();
}

void KtPlDSDData::setPlotStampOn(bool on)
{
    imp()->setPlotStampOn(on);
}

const wchar_t *KtPlDSDData::selectionSetName() const
{
    return imp()->selectionSetName();
}

void KtPlDSDData::setSelectionSetName(const wchar_t *name)
{
    imp()->setSelectionSetName(name);
}

const wchar_t *KtPlDSDData::categoryName() const
{
    return imp()->categoryName();
}

void KtPlDSDData::setCategoryName(const wchar_t *name)
{
    imp()->setCategoryName(name);
}

const wchar_t *KtPlDSDData::logFilePath() const
{
    return imp()->logFilePath();
}

void KtPlDSDData::setLogFilePath(const wchar_t *path)
{
    imp()->setLogFilePath(path);
}

const KtPl3dDwfOptions &KtPlDSDData::get3dDwfOptions() const
{
    return imp()->get3dDwfOptions();
}

void KtPlDSDData::set3dDwfOptions(const KtPl3dDwfOptions &options)
{
    imp()->set3dDwfOptions(options);
}

bool KtPlDSDData::readDSD(const wchar_t *path)
{
    return imp()->readDSD(path);
}

bool KtPlDSDData::writeDSD(const wchar_t *path)
{
    return imp()->writeDSD(path);
}

bool KtPlDSDData::includeLayerInfo() const
{
    return imp()->includeLayerInfo();
}

void KtPlDSDData::setIncludeLayerInfo(bool on)
{
    imp()->setIncludeLayerInfo(on);
}

bool KtPlDSDData::promptForDwfName() const
{
    return imp()->promptForDwfName();
}

void KtPlDSDData::setPromptForDwfName(bool on)
{
    imp()->setPromptForDwfName(on);
}

bool KtPlDSDData::pwdProtectPublishedDWF() const
{
    return imp()->pwdProtectPublishedDWF();
}

void KtPlDSDData::setPwdProtectPublishedDWF(bool on)
{
    imp()->setPwdProtectPublishedDWF(on);
}

bool KtPlDSDData::promptForPassword() const
{
    return imp()->promptForPassword();
}

void KtPlDSDData::setPromptForPassword(bool on)
{
    imp()->setPromptForPassword(on);
}

KtPlDSDDataImp::~KtPlDSDDataImp() = default;

Tavo::ErrorStatus KtPlDSDDataImp::copyFrom(const KtPlDSDDataImp *other)
{
    if (!other)
        return Tavo::eInvalidInput;
    m_projectPath = other->m_projectPath;
    m_destinationName = other->m_destinationName;
    m_entries = other->m_entries;
    m_sheetType = other->m_sheetType;
    m_password = other->m_password;
    m_unrecognizedFirst = other->m_unrecognizedFirst;
    m_unrecognizedSecond = other->m_unrecognizedSecond;
    m_majorVersion = other->m_majorVersion;
    m_minorVersion = other->m_minorVersion;
    m_sheetSetName = other->m_sheetSetName;
    m_noOfCopies = other->m_noOfCopies;
    m_isSheetSet = other->m_isSheetSet;
    m_isHomogeneous = other->m_isHomogeneous;
    m_plotStampOn = other->m_plotStampOn;
    m_selectionSetName = other->m_selectionSetName;
    m_categoryName = other->m_categoryName;
    m_logFilePath = other->m_logFilePath;
    m_3dDwfOptions = other->m_3dDwfOptions;
    m_includeLayerInfo = other->m_includeLayerInfo;
    m_promptForDwfName = other->m_promptForDwfName;
    m_pwdProtectPublishedDWF = other->m_pwdProtectPublishedDWF;
    m_promptForPassword = other->m_promptForPassword;
    m_jobId = other->m_jobId;
    m_profileName = other->m_profileName;
    m_republishingMarkups = other->m_republishingMarkups;
    return Tavo::eOk;
}

void KtPlDSDDataImp::getDSDEntries(KtPlDSDEntries &entries) const
{
    entries = m_entries;
}

void KtPlDSDDataImp::setDSDEntries(const KtPlDSDEntries &entries)
{
    m_entries = entries;
}

int KtPlDSDDataImp::numberOfDSDEntries() const
{
    return m_entries.length();
}

KtPlDSDEntry &KtPlDSDDataImp::DSDEntryAt(int index)
{
    if (index < 0 || index >= m_entries.length()) {
        PV_ASSERT(!"KtPlDSDData::DSDEntryAt: index out of range");
        return m_spareEntry;
    }
    return m_entries[index];
}

void KtPlDSDDataImp::getUnrecognizedData(KtPlUnrecognizedData &first,
                                         KtPlUnrecognizedData &second) const
{
    first = m_unrecognizedFirst;
    second = m_unrecognizedSecond;
}

void KtPlDSDDataImp::setUnrecognizedData(const KtPlUnrecognizedData &first,
                                         const KtPlUnrecognizedData &second)
{
    m_unrecognizedFirst = first;
    m_unrecognizedSecond = second;
}

void KtPlDSDDataImp::setUnrecognizedData(const wchar_t *first, const wchar_t *second)
{
    // The lists keep the caller's pointers; nothing is ever written through them.
    m_unrecognizedFirst.append(const_cast<wchar_t *>(first));
    m_unrecognizedSecond.append(const_cast<wchar_t *>(second));
}

const KtPl3dDwfOptions &KtPlDSDDataImp::get3dDwfOptions() const
{
    return m_3dDwfOptions;
}

void KtPlDSDDataImp::set3dDwfOptions(const KtPl3dDwfOptions &options)
{
    m_3dDwfOptions = options;
}

bool KtPlDSDDataImp::readDSD(const wchar_t *path)
{
    // Every field is assigned: a key the file lacks gives 0, the empty text or false.
    m_majorVersion = static_cast<unsigned int>(readDsdNumber(kDsdVersionSection, L"Ver", path));
    m_minorVersion =
            static_cast<unsigned int>(readDsdNumber(kDsdMinorVersionSection, L"MinorVer", path));

    m_sheetType =
            static_cast<KtPlDSDEntry::SheetType>(readDsdNumber(kDsdTargetSection, L"Type", path));
    m_destinationName = readDsdText(kDsdTargetSection, L"DWF", path);
    m_projectPath = readDsdText(kDsdTargetSection, L"OUT", path);
    m_password = readDsdText(kDsdTargetSection, L"PWD", path);

    const wchar_t *set = kDsdSheetSetSection;
    m_isSheetSet = readDsdFlag(set, L"IsSheetSet", path);
    m_isHomogeneous = readDsdFlag(set, L"IsHomogeneous", path);
    m_sheetSetName = readDsdText(set, L"SheetSet Name", path);
    m_noOfCopies = static_cast<unsigned int>(readDsdNumber(set, L"NoOfCopies", path));
    m_plotStampOn = readDsdFlag(set, L"PlotStampOn", path);
    m_jobId = readDsdNumber(set, L"JobID", path);
    m_selectionSetName = readDsdText(set, L"SelectionSetName", path);
    m_profileName = readDsdText(set, L"MorvaProfile", path);
    m_categoryName = readDsdText(set, L"CategoryName", path);
    m_logFilePath = readDsdText(set, L"LogFilePath", path);
    m_includeLayerInfo = readDsdFlag(set, L"IncludeLayer", path);
    m_promptForDwfName = readDsdFlag(set, L"PromptForDwfName", path);
    m_pwdProtectPublishedDWF = readDsdFlag(set, L"PwdProtectPublishedDWF", path);
    m_promptForPassword = readDsdFlag(set, L"PromptForPwd", path);
    m_republishingMarkups = readDsdFlag(set, L"RepublishingMarkups", path);

    // Each section whose name holds the sheet prefix anywhere is a sheet; its title is the name
    // without the prefix's length in front, wherever the prefix stood.
    KtPlSectionNames sections;
    getSectionNames(sections, path);
    const std::size_t prefixLength = std::wcslen(kDsdSheetPrefix);
    for (const KtString &section : sections) {
        const wchar_t *name = section.kwszPtr();
        if (!std::wcsstr(name, kDsdSheetPrefix))
            continue;
        KtPlDSDEntry entry;
        auto *sheet = static_cast<KtPlDSDEntryImp *>(KtPlSystemInternals::getKtPlImpObject(&entry));
        sheet->setTitle(name + prefixLength);
        sheet->setDwgName(readDsdText(name, L"DWG", path).kwszPtr());
        sheet->setLayout(readDsdText(name, L"Layout", path).kwszPtr());
        const std::wstring setup = readDsdText(name, L"Setup", path).kwszPtr();
        const std::size_t bar = setup.find(L'|');
        sheet->setNPS(setup.substr(0, bar).c_str());
        if (bar != std::wstring::npos)
            sheet->setNPSSourceDWG(setup.substr(bar + 1).c_str());
        sheet->setOrgSheetPath(readDsdText(name, L"OriginalSheetPath", path).kwszPtr());
        sheet->setHasPlotPort(readDsdNumber(name, L"Has Plot Port", path));
        sheet->setHas3dDwfSetup(readDsdNumber(name, L"Has3DDWF", path) != 0);
        m_entries.append(entry);
    }
    return true;
}

bool KtPlDSDDataImp::writeDSD(const wchar_t *path)
{
    if (!path)
        return false;
    if (!m_password.isEmpty() && !keepDsdFilePrivate(path))
        return false;
    DsdWriter out(path);
    // A sheet that has left the list leaves the file too: reading it back must not revive it.
    KtPlSectionNames sections;
    getSectionNames(sections, path);
    for (const KtString &section : sections) {
        const wchar_t *name = section.kwszPtr();
        if (!std::wcsstr(name, kDsdSheetPrefix))
            continue;
        const bool listed =
                std::any_of(m_entries.begin(), m_entries.end(), [&](const KtPlDSDEntry &entry) {
                    return section.compare((std::wstring(kDsdSheetPrefix) + entry.title()).c_str())
                           == 0;
                });
        if (!listed)
            out.remove(name);
    }
    out.number(kDsdVersionSection, L"Ver", static_cast<std::int32_t>(m_majorVersion));
    out.number(kDsdMinorVersionSection, L"MinorVer", static_cast<std::int32_t>(m_minorVersion));

    for (const KtPlDSDEntry &entry : m_entries) {
        const auto *sheet = static_cast<const KtPlDSDEntryImp *>(
                KtPlSystemInternals::getConstKtPlImpObject(&entry));
        const std::wstring section = std::wstring(kDsdSheetPrefix) + sheet->title();
        const wchar_t *name = section.c_str();
        out.text(name, L"DWG", sheet->dwgName());
        out.text(name, L"Layout", sheet->layout());
        std::wstring setup = sheet->NPS();
        if (*sheet->NPSSourceDWG())
            setup += std::wstring(L"|") + sheet->NPSSourceDWG();
        out.text(name, L"Setup", setup.c_str());
        out.text(name, L"OriginalSheetPath", sheet->orgSheetPath());
        out.number(name, L"Has Plot Port", sheet->hasPlotPort());
        out.text(name, L"Has3DDWF", sheet->has3dDwfSetup() ? L"1" : L"0");
    }

    out.number(kDsdTargetSection, L"Type", m_sheetType);
    out.text(kDsdTargetSection, L"DWF", m_destinationName.kwszPtr());
    out.text(kDsdTargetSection, L"OUT", m_projectPath.kwszPtr());
    out.text(kDsdTargetSection, L"PWD", m_password.kwszPtr());

    const wchar_t *set = kDsdSheetSetSection;
    out.flag(set, L"IsSheetSet", m_isSheetSet);
    out.flag(set, L"IsHomogeneous", m_isHomogeneous);
    out.text(set, L"SheetSet Name", m_sheetSetName.kwszPtr());
    out.number(set, L"NoOfCopies", static_cast<std::int32_t>(m_noOfCopies));
    out.flag(set, L"PlotStampOn", m_plotStampOn);
    out.number(set, L"JobID", m_jobId);
    out.text(set, L"SelectionSetName", m_selectionSetName.kwszPtr());
    out.text(set, L"MorvaProfile", m_profileName.kwszPtr());
    out.text(set, L"CategoryName", m_categoryName.kwszPtr());
    out.text(set, L"LogFilePath", m_logFilePath.kwszPtr());
    out.flag(set, L"IncludeLayer", m_includeLayerInfo);
    out.flag(set, L"PromptForDwfName", m_promptForDwfName);
    out.flag(set, L"PwdProtectPublishedDWF", m_pwdProtectPublishedDWF);
    out.flag(set, L"PromptForPwd", m_promptForPassword);
    out.flag(set, L"RepublishingMarkups", m_republishingMarkups);
    return out.ok();
}

const wchar_t *KtPlDSDDataImp::projectPath() const
{
    return m_projectPath.kwszPtr();
}

void KtPlDSDDataImp::setProjectPath(const wchar_t *path)
{
    m_projectPath = path;
}

const wchar_t *KtPlDSDDataImp::destinationName() const
{
    return m_destinationName.kwszPtr();
}

void KtPlDSDDataImp::setDestinationName(const wchar_t *name)
{
    m_destinationName = name;
}

const wchar_t *KtPlDSDDataImp::password() const
{
    return m_password.kwszPtr();
}

void KtPlDSDDataImp::setPassword(const wchar_t *password)
{
    m_password = password;
}

const wchar_t *KtPlDSDDataImp::sheetSetName() const
{
    return m_sheetSetName.kwszPtr();
}

void KtPlDSDDataImp::setSheetSetName(const wchar_t *name)
{
    m_sheetSetName = name;
}

const wchar_t *KtPlDSDDataImp::selectionSetName() const
{
    return m_selectionSetName.kwszPtr();
}

void KtPlDSDDataImp::setSelectionSetName(const wchar_t *name)
{
    m_selectionSetName = name;
}

const wchar_t *KtPlDSDDataImp::categoryName() const
{
    return m_categoryName.kwszPtr();
}

void KtPlDSDDataImp::setCategoryName(const wchar_t *name)
{
    m_categoryName = name;
}

const wchar_t *KtPlDSDDataImp::logFilePath() const
{
    return m_logFilePath.kwszPtr();
}

void KtPlDSDDataImp::setLogFilePath(const wchar_t *path)
{
    m_logFilePath = path;
}

unsigned int KtPlDSDDataImp::majorVersion() const
{
    return m_majorVersion;
}

void KtPlDSDDataImp::setMajorVersion(unsigned int version)
{
    m_majorVersion = version;
}

unsigned int KtPlDSDDataImp::minorVersion() const
{
    return m_minorVersion;
}

void KtPlDSDDataImp::setMinorVersion(unsigned int version)
{
    m_minorVersion = version;
}

unsigned int KtPlDSDDataImp::noOfCopies() const
{
    return m_noOfCopies;
}

void KtPlDSDDataImp::setNoOfCopies(unsigned int copies)
{
    m_noOfCopies = copies;
}

KtPlDSDEntry::SheetType KtPlDSDDataImp::sheetType() const
{
    return m_sheetType;
}

void KtPlDSDDataImp::setSheetType(KtPlDSDEntry::SheetType type)
{
    m_sheetType = type;
}

bool KtPlDSDDataImp::isSheetSet() const
{
    return m_isSheetSet;
}

void KtPlDSDDataImp::setIsSheetSet(bool on)
{
    m_isSheetSet = on;
}

bool KtPlDSDDataImp::isHomogeneous() const
{
    return m_isHomogeneous;
}

void KtPlDSDDataImp::setIsHomogeneous(bool on)
{
    m_isHomogeneous = on;
}

bool KtPlDSDDataImp::plotStampOn() const
{
    return m_plotStampOn;
}

void KtPlDSDDataImp::setPlotStampOn(bool on)
{
    m_plotStampOn = on;
}

bool KtPlDSDDataImp::includeLayerInfo() const
{
    return m_includeLayerInfo;
}

void KtPlDSDDataImp::setIncludeLayerInfo(bool on)
{
    m_includeLayerInfo = on;
}

bool KtPlDSDDataImp::promptForDwfName() const
{
    return m_promptForDwfName;
}

void KtPlDSDDataImp::setPromptForDwfName(bool on)
{
    m_promptForDwfName = on;
}

bool KtPlDSDDataImp::pwdProtectPublishedDWF() const
{
    return m_pwdProtectPublishedDWF;
}

void KtPlDSDDataImp::setPwdProtectPublishedDWF(bool on)
{
    m_pwdProtectPublishedDWF = on;
}

bool KtPlDSDDataImp::promptForPassword() const
{
    return m_promptForPassword;
}

void KtPlDSDDataImp::setPromptForPassword(bool on)
{
    m_promptForPassword = on;
}
