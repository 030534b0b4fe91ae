#pragma once

// Not public: the application information record that the paged drawing files carry in their
// "AcDb:AppInfo" section.

#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// Fills four version bytes (major, minor, build, revision) for the application information
/// record. Set by an application that wants its own version in the files it writes.
using PvDbVersionBytesFunc = void (*)(unsigned char versionBytes[4]);

/// The hook the record's constructor asks for the version bytes; none gives 3.2.0.0.
extern PVDATABASE_EXPORT PvDbVersionBytesFunc g_pVInternalFunc;

/// Who wrote a drawing: the record the writers of 2004 and later files store in
/// "AcDb:AppInfo". The writers choose which fields they store and in which form.
class PVDATABASE_EXPORT PvDbAppInfo
{
public:
    /// Bytes in each of the three reserved blocks.
    static constexpr std::uint32_t kReservedLength = 16;

    /// A record for this program: texts built from the version bytes of g_pVInternalFunc.
    PvDbAppInfo();

    std::uint32_t classVersion() const { return m_classVersion; }

    const KtString &name() const { return m_name; }

    std::uint32_t word() const { return m_word; }

    const KtString &versionText() const { return m_version; }

    const KtString &comment() const { return m_comment; }

    const KtString &productInformation() const { return m_productInformation; }

    /// The reserved block before the version text, the comment or the product information
    /// (index 0, 1, 2): all zero.
    const unsigned char *reserved(int index) const;

    /// The program's name as the product information text gives it.
    static const char *productName();
    /// The installation identifier of the product information text.
    static const char *installId();

private:
    std::uint32_t m_classVersion = 2;
    KtString m_name;
    std::uint32_t m_word = 3;
    unsigned char m_reserved1[kReservedLength] = {};
    KtString m_version;
    unsigned char m_reserved2[kReservedLength] = {};
    KtString m_comment;
    unsigned char m_reserved3[kReservedLength] = {};
    KtString m_productInformation;
};
