// A publish job: its sheets, its target and the properties of the sheet set, read from and
// written to publish-job files (".dsd", INI text).
#pragma once

#include "KtArray.h"
#include "KtPlDSDEntry.h"
#include "KtPlObject.h"
#include "KtString.h"
#include "PvPlotConfigExport.h"

#include <cstdint>

class KtPlDSDDataImp;

/// Options of 3D output: a two-byte record that a job stores, returns and copies whole.
struct KtPl3dDwfOptions
{
    std::uint8_t data[2] = {0, 0};

    bool operator==(const KtPl3dDwfOptions &other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1];
    }
};

using KtPlDSDEntries = KtArray<KtPlDSDEntry, KtArrayObjectCopyReallocator<KtPlDSDEntry>>;
using KtPlUnrecognizedData = KtArray<wchar_t *, KtArrayMemCopyReallocator<wchar_t *>>;
using KtPlSectionNames = KtArray<KtString, KtArrayObjectCopyReallocator<KtString>>;

/// One publish job. A value: copies (construction and assignment) copy every field, the sheets
/// one by one. Texts returned stay valid until the field changes or the job goes.
class PVPLOTCONFIG_EXPORT KtPlDSDData : public KtPlObject
{
    KTRX_DECLARE_CLASS(KtPlDSDData)
public:
    /// Versions 1 and 1, sheet type 2, one copy, asking for the output name; every other flag
    /// off, every text empty, no sheets.
    KtPlDSDData();
    KtPlDSDData(const KtPlDSDData &other);
    KtPlDSDData &operator=(const KtPlDSDData &other);
    ~KtPlDSDData() override;

    /// The output folder.
    const wchar_t *projectPath() const;
    void setProjectPath(const wchar_t *path);
    /// The output file.
    const wchar_t *destinationName() const;
    void setDestinationName(const wchar_t *name);
    /// entries becomes a copy of the sheet list.
    void getDSDEntries(KtPlDSDEntries &entries) const;
    /// The sheet list becomes a copy of entries.
    void setDSDEntries(const KtPlDSDEntries &entries);
    int numberOfDSDEntries() const;
    /// The stored sheet itself: changing it changes the job. The index must lie from 0 to
    /// numberOfDSDEntries() - 1.
    KtPlDSDEntry &DSDEntryAt(int index);
    KtPlDSDEntry::SheetType sheetType() const;
    void setSheetType(KtPlDSDEntry::SheetType type);
    /// The password of the output; it is written into the job file, which writeDSD keeps
    /// readable by its owner only.
    const wchar_t *password() const;
    void setPassword(const wchar_t *password);
    /// Two lists of text pointers kept for the caller: the job stores the pointers only, never
    /// the texts, which must outlive the job and its copies.
    void getUnrecognizedData(KtPlUnrecognizedData &first, KtPlUnrecognizedData &second) const;
    void setUnrecognizedData(const KtPlUnrecognizedData &first, const KtPlUnrecognizedData &second);
    /// Appends one pointer to each list.
    void setUnrecognizedData(const wchar_t *first, const wchar_t *second);
    unsigned int majorVersion() const;
    void setMajorVersion(unsigned int version);
    unsigned int minorVersion() const;
    void setMinorVersion(unsigned int version);
    const wchar_t *sheetSetName() const;
    void setSheetSetName(const wchar_t *name);
    unsigned int noOfCopies() const;
    void setNoOfCopies(unsigned int copies);
    void setIsSheetSet(bool on);
    bool isSheetSet() const;
    bool isHomogeneous() const;
    void setIsHomogeneous(bool on);
    bool plotStampOn() const;
    void setPlotStampOn(bool on);
    const wchar_t *selectionSetName() const;
    void setSelectionSetName(const wchar_t *name);
    const wchar_t *categoryName() const;
    void setCategoryName(const wchar_t *name);
    const wchar_t *logFilePath() const;
    void setLogFilePath(const wchar_t *path);
    const KtPl3dDwfOptions &get3dDwfOptions() const;
    void set3dDwfOptions(const KtPl3dDwfOptions &options);
    /// Reads the job's fields from the file; a key the file lacks gives 0, the empty text or
    /// false. The file's sheets are appended to the ones the job holds. Always true.
    bool readDSD(const wchar_t *path);
    /// Writes the job into the file key by key, creating it when missing; sections and keys the
    /// job does not name stay. False when any key could not be written (a title, name or
    /// value that cannot be filed, a file that cannot be read or replaced).
    bool writeDSD(const wchar_t *path);
    bool includeLayerInfo() const;
    void setIncludeLayerInfo(bool on);
    bool promptForDwfName() const;
    void setPromptForDwfName(bool on);
    bool pwdProtectPublishedDWF() const;
    void setPwdProtectPublishedDWF(bool on);
    bool promptForPassword() const;
    void setPromptForPassword(bool on);

protected:
    /// No implementation object: the caller sets one through KtPlSystemInternals. The argument
    /// is not used.
    explicit KtPlDSDData(KtPlSystemInternals *internals);

private:
    KtPlDSDDataImp *imp() const;
};

/// Appends the names of the file's sections to names, in file order.
PVPLOTCONFIG_EXPORT void getSectionNames(KtPlSectionNames &names, const wchar_t *path);
