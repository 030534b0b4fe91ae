// The lines of an INI text as the profile functions see them, and the editor that changes one
// key or section in place (hidden, like the rest of the layer's helpers).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pvwin32 {

/// White space (isspace) removed at both ends.
std::string iniTrim(const std::string &text);
/// White space removed at the end.
std::string iniTrimRight(std::string text);
/// White space removed at the start.
std::string iniTrimLeft(const std::string &text);

/// The whole file in `bytes`; false when it cannot be opened or read.
bool readWholeFile(const char *fileName, std::string &bytes);
/// Replaces the file's contents with `bytes`. A new file is created (permissions 0666 less the
/// umask); an existing one is replaced through a temporary file beside it, which takes over its
/// permissions, so that a failed write leaves it as it was. A symbolic link is followed. False
/// when anything failed.
bool writeWholeFile(const char *fileName, const std::string &bytes);

/// One line of an INI text. A line ends at the next line feed; in the tail after the last line
/// feed, a carriage return ends it instead (files with carriage returns only). The trimmed line
/// is a section header when it starts with "[" and holds a "]" (the name lies between them, not
/// trimmed), a key when it holds "=" after a name that is not empty (the name trimmed, the value
/// the trimmed rest), anything else is kept but means nothing (blank lines, comments).
struct IniLine
{
    enum Kind { Other, Section, Key };

    Kind kind = Other;
    std::string name;
    std::string value;
    std::size_t begin = 0; ///< first byte of the line
    std::size_t end = 0;   ///< the line break, or the text's end
    std::size_t next = 0;  ///< first byte of the next line; the text's size after the last line
};

/// The line starting at `pos`; false when `pos` is at or past the end of the text.
bool readIniLine(const std::string &text, std::size_t pos, IniLine &line);

/// An INI text indexed the way the readers look it up: the section named by a header (exact
/// case, as readIniLine gives it) holds the keys of every block of that name in file order,
/// repeats included; a key's value is that of its first line. Keys before the first header
/// belong to no section.
class IniIndex
{
public:
    struct Section
    {
        std::vector<std::pair<std::string, std::string>> keys; ///< name and value, file order
        std::unordered_map<std::string, std::size_t> first;    ///< name to its first entry
    };

    explicit IniIndex(const std::string &text);

    /// Whether the text had no bytes at all.
    bool isEmpty() const { return m_empty; }

    /// Every header's name in file order, repeats included.
    const std::vector<std::string> &headers() const { return m_headers; }

    /// Each section name once, in file order of its first header.
    const std::vector<std::string> &sectionNames() const { return m_names; }

    /// The section, or null when no header names it.
    const Section *section(const std::string &name) const;
    /// The value of the key's first line in the section, or null.
    const std::string *value(const std::string &section, const std::string &key) const;

private:
    bool m_empty = true;
    std::vector<std::string> m_headers;
    std::vector<std::string> m_names;
    std::unordered_map<std::string, Section> m_sections;
};

/// The index of the file's text; null when the file cannot be opened or read. A few recently
/// read files are kept, each checked against the file's size, times, inode and device before it
/// is used again, so that a file is read and indexed once while it stays unchanged.
std::shared_ptr<const IniIndex> readIniIndex(const char *fileName);
/// Drops what readIniIndex keeps of the file; every writer calls it once it has written.
void forgetIniFile(const char *fileName);

/// Whether `section` (trimmed) can be written as a header that reads back as itself: not empty,
/// no "]" and no line break.
bool isIniSectionName(const std::string &section);
/// Whether `key` (trimmed) can be written as a key line that reads back as itself: not empty, no
/// "=", no line break and not starting with "[".
bool isIniKeyName(const std::string &key);

/// Changes a text in place: every edit touches only the lines it names, so the order of
/// sections and keys, comments, blank lines and line breaks stay as they were. Names are
/// matched as the reader matches them (trimmed request, exact case); the callers check them
/// with isIniSectionName and isIniKeyName first.
class IniEditor
{
public:
    explicit IniEditor(std::string text) : m_text(std::move(text)) {}

    const std::string &text() const { return m_text; }

    /// Sets the key's value: the first line of the key in the section (the one the reader
    /// finds) is rewritten; a new key goes after the last key of the section's first block; a
    /// new section with its key is appended at the end. A value must hold no line break.
    void setValue(const std::string &section, const std::string &key, const std::string &value);
    /// Removes every line of the key in every block of the section.
    void removeKey(const std::string &section, const std::string &key);
    /// Removes every block of the section, from its header to the next header.
    void removeSection(const std::string &section);

private:
    /// The line break to use for text inserted at `pos`.
    std::string lineBreakAt(std::size_t pos) const;
    /// Inserts `lines` (each ended by a break) at the start of the line at `pos`, or at the end
    /// of the text, ending an unended last line first.
    void insertLines(std::size_t pos, const std::vector<std::string> &lines);

    std::string m_text;
};

} // namespace pvwin32
