#pragma once

// Not public: the fields of a publish job and its reading and writing of job files.

#include "KtPlDSDData.h"
#include "KtPlObjectImp.h"
#include "KtString.h"
#include "TavoErrorStatus.h"

#include <cstdint>

/// The fields of a KtPlDSDData, with the three that only job files reach (job id, profile name,
/// republishing markups).
class PVPLOTCONFIG_EXPORT KtPlDSDDataImp : public KtPlObjectImp
{
public:
    explicit KtPlDSDDataImp(KtPlObject *owner = nullptr) : KtPlObjectImp(owner) {}

    ~KtPlDSDDataImp() override;

    /// Copies every field of other, the sheets one by one and the two pointer lists as
    /// pointers; eInvalidInput for null.
    virtual Tavo::ErrorStatus copyFrom(const KtPlDSDDataImp *other);
    virtual const wchar_t *projectPath() const;
    virtual void setProjectPath(const wchar_t *path);
    virtual const wchar_t *destinationName() const;
    virtual void setDestinationName(const wchar_t *name);
    virtual void getDSDEntries(KtPlDSDEntries &entries) const;
    virtual void setDSDEntries(const KtPlDSDEntries &entries);
    virtual int numberOfDSDEntries() const;
    /// An index outside the list asserts and answers a spare entry that belongs to no list.
    virtual KtPlDSDEntry &DSDEntryAt(int index);
    virtual KtPlDSDEntry::SheetType sheetType() const;
    virtual void setSheetType(KtPlDSDEntry::SheetType type);
    virtual const wchar_t *password() const;
    virtual void setPassword(const wchar_t *password);
    virtual void getUnrecognizedData(KtPlUnrecognizedData &first,
                                     KtPlUnrecognizedData &second) const;
    virtual void setUnrecognizedData(const KtPlUnrecognizedData &first,
                                     const KtPlUnrecognizedData &second);
    virtual void setUnrecognizedData(const wchar_t *first, const wchar_t *second);
    virtual unsigned int majorVersion() const;
    virtual void setMajorVersion(unsigned int version);
    virtual unsigned int minorVersion() const;
    virtual void setMinorVersion(unsigned int version);
    virtual const wchar_t *sheetSetName() const;
    virtual void setSheetSetName(const wchar_t *name);
    virtual unsigned int noOfCopies() const;
    virtual void setNoOfCopies(unsigned int copies);
    virtual void setIsSheetSet(bool on);
    virtual bool isSheetSet() const;
    virtual bool isHomogeneous() const;
    virtual void setIsHomogeneous(bool on);
    virtual bool plotStampOn() const;
    virtual void setPlotStampOn(bool on);
    virtual const wchar_t *selectionSetName() const;
    virtual void setSelectionSetName(const wchar_t *name);
    virtual const wchar_t *categoryName() const;
    virtual void setCategoryName(const wchar_t *name);
    virtual const wchar_t *logFilePath() const;
    virtual void setLogFilePath(const wchar_t *path);
    virtual const KtPl3dDwfOptions &get3dDwfOptions() const;
    virtual void set3dDwfOptions(const KtPl3dDwfOptions &options);
    virtual bool readDSD(const wchar_t *path);
    virtual bool writeDSD(const wchar_t *path);
    virtual bool includeLayerInfo() const;
    virtual void setIncludeLayerInfo(bool on);
    virtual bool promptForDwfName() const;
    virtual void setPromptForDwfName(bool on);
    virtual bool pwdProtectPublishedDWF() const;
    virtual void setPwdProtectPublishedDWF(bool on);
    virtual bool promptForPassword() const;
    virtual void setPromptForPassword(bool on);

    /// Filed only: a job takes them from the file it reads and gives them back to the file it
    /// writes.
    std::int32_t jobId() const { return m_jobId; }

    const wchar_t *profileName() const { return m_profileName.kwszPtr(); }

    bool republishingMarkups() const { return m_republishingMarkups; }

private:
    KtString m_projectPath;
    KtString m_destinationName;
    KtPlDSDEntries m_entries;
    KtPlDSDEntry::SheetType m_sheetType = KtPlDSDEntry::kDefaultSheetType;
    KtString m_password;
    KtPlUnrecognizedData m_unrecognizedFirst;
    KtPlUnrecognizedData m_unrecognizedSecond;
    unsigned int m_majorVersion = 1;
    unsigned int m_minorVersion = 1;
    KtString m_sheetSetName;
    unsigned int m_noOfCopies = 1;
    bool m_isSheetSet = false;
    bool m_isHomogeneous = false;
    bool m_plotStampOn = false;
    KtString m_selectionSetName;
    KtString m_categoryName;
    KtString m_logFilePath;
    KtPl3dDwfOptions m_3dDwfOptions;
    bool m_includeLayerInfo = false;
    bool m_promptForDwfName = true;
    bool m_pwdProtectPublishedDWF = false;
    bool m_promptForPassword = false;
    std::int32_t m_jobId = 0;
    KtString m_profileName;
    bool m_republishingMarkups = false;
    KtPlDSDEntry m_spareEntry; // what DSDEntryAt answers for an index outside the list
};
