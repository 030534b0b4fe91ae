// Version stamp that geometry filing passes along.
#pragma once

#include "PvGeometryExport.h"

/// Four small numbers ordered lexicographically (major, minor, corrective, schema).
class PVGEOMETRY_EXPORT KtGeLibVersion
{
public:
    /// 2.0.0.0
    KtGeLibVersion() = default;

    // Stores the four numbers unchecked. Each is an unsigned char, so an int argument of 256
    // arrives as 0.
    KtGeLibVersion(unsigned char major, unsigned char minor, unsigned char corrective,
                   unsigned char schema)
        : m_major(major), m_minor(minor), m_corrective(corrective), m_schema(schema)
    {}

    // The result is a character type: cast it to int before streaming it, or a character is
    // printed instead of the number.
    unsigned char majorVersion() const { return m_major; }

    unsigned char minorVersion() const { return m_minor; }

    unsigned char correctiveVersion() const { return m_corrective; }

    unsigned char schemaVersion() const { return m_schema; }

    KtGeLibVersion &setMajorVersion(unsigned char value);
    KtGeLibVersion &setMinorVersion(unsigned char value);
    KtGeLibVersion &setCorrectiveVersion(unsigned char value);
    KtGeLibVersion &setSchemaVersion(unsigned char value);

    bool operator==(const KtGeLibVersion &other) const;
    bool operator!=(const KtGeLibVersion &other) const;
    bool operator<(const KtGeLibVersion &other) const;
    bool operator<=(const KtGeLibVersion &other) const;
    bool operator>(const KtGeLibVersion &other) const;
    bool operator>=(const KtGeLibVersion &other) const;

private:
    unsigned char m_major = 2;
    unsigned char m_minor = 0;
    unsigned char m_corrective = 0;
    unsigned char m_schema = 0;
};
