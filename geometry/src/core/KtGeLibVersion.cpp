// Version stamp that geometry filing passes along.
#include "KtGeLibVersion.h"

namespace {

// The four fields as one number, major most significant, so that comparing stamps is comparing
// integers.
unsigned long key(const KtGeLibVersion &v)
{
    // Each field is widened before its shift, since the top one moves 24 bits. The setters take
    // unsigned char values, 0 to 255, so a field set through them fills its own 8 bits and cannot
    // spill into its neighbour. Version 2, 1, 0 with schema 3 gives 0x02010003, or 33619971.
    return (static_cast<unsigned long>(v.majorVersion()) << 24)
           | (static_cast<unsigned long>(v.minorVersion()) << 16)
           | (static_cast<unsigned long>(v.correctiveVersion()) << 8)
           | static_cast<unsigned long>(v.schemaVersion());
}

} // namespace

// Returns the object itself, as the other setters do, so one statement can chain several fields.
KtGeLibVersion &KtGeLibVersion::setMajorVersion(unsigned char value)
{
    m_major = value;
    return *this;
}

KtGeLibVersion &KtGeLibVersion::setMinorVersion(unsigned char value)
{
    m_minor = value;
    return *this;
}

KtGeLibVersion &KtGeLibVersion::setCorrectiveVersion(unsigned char value)
{
    m_corrective = value;
    return *this;
}

KtGeLibVersion &KtGeLibVersion::setSchemaVersion(unsigned char value)
{
    m_schema = value;
    return *this;
}

// The schema field counts too: stamps that differ in nothing else are unequal.
bool KtGeLibVersion::operator==(const KtGeLibVersion &other) const
{
    return key(*this) == key(other);
}

bool KtGeLibVersion::operator!=(const KtGeLibVersion &other) const
{
    return key(*this) != key(other);
}

bool KtGeLibVersion::operator<(const KtGeLibVersion &other) const
{
    return key(*this) < key(other);
}

bool KtGeLibVersion::operator<=(const KtGeLibVersion &other) const
{
    return key(*this) <= key(other);
}

bool KtGeLibVersion::operator>(const KtGeLibVersion &other) const
{
    return key(*this) > key(other);
}

bool KtGeLibVersion::operator>=(const KtGeLibVersion &other) const
{
    return key(*this) >= key(other);
}
