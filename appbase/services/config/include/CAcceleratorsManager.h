// Keyboard accelerators with a command text each, and the handle of the table built from them.
#pragma once

#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <vector>

#include "CStdStr.h"

/// One accelerator: the Win32 accelerator flag bits, a key code and the command it runs.
class PVAPPBASE_EXPORT CAccelerator
{
public:
    /// command may be null; it is copied.
    CAccelerator(unsigned char flags, unsigned short key, const wchar_t *command);
    ~CAccelerator();
    CAccelerator(const CAccelerator &) = delete;
    CAccelerator &operator=(const CAccelerator &) = delete;

    unsigned char flags() const { return m_flags; }

    unsigned short key() const { return m_key; }

    /// The command text; null when there is none.
    const wchar_t *cmd() const { return m_cmd; }

    /// Replaces the command text by a copy of command (null: none).
    void setCmd(const wchar_t *command);

private:
    unsigned char m_flags;
    unsigned short m_key;
    wchar_t *m_cmd = nullptr;
    /// Carried for the accelerator's readers and writers, which this platform lacks.
    CStdStr<wchar_t> m_description;
};

/// The list of accelerators, which the manager owns, and the accelerator table handle. Reading
/// and saving the list do nothing on this platform and no table is built.
class PVAPPBASE_EXPORT CAcceleratorsManager
{
public:
    explicit CAcceleratorsManager(const wchar_t *name);
    /// Frees every accelerator and destroys the table.
    virtual ~CAcceleratorsManager();
    CAcceleratorsManager(const CAcceleratorsManager &) = delete;
    CAcceleratorsManager &operator=(const CAcceleratorsManager &) = delete;

    /// False: there is no registry.
    virtual bool readFromRegistry(bool flag, const wchar_t *keyName);
    // Without effect on this platform.
    virtual void saveToRegistry(const wchar_t *keyName);
    virtual void readDefault();
    virtual void readFromXMLFile(const wchar_t *fileName);
    virtual void saveToXMLFile(const wchar_t *fileName);
    /// 0: no file is made.
    virtual int createDefaultXMLFile(const wchar_t *fileName);

    HACCEL hAccel() const { return m_hAccel; }

    /// The accelerator at index; null for an index outside the list.
    CAccelerator *at(int index) const;

    int acceleratorCount() const { return int(m_accelerators.size()); }

    bool isModified() const { return m_modified; }

    const CStdStr<wchar_t> &name() const { return m_name; }

    /// Appends accelerator, which the manager then owns, and marks the list modified; a null
    /// accelerator or one already in the list changes nothing.
    void addItem(CAccelerator *accelerator);
    /// Removes and frees accelerator and marks the list modified; one not in the list changes
    /// nothing.
    void deleteItem(CAccelerator *accelerator);
    /// Gives accelerator the command text and marks the list modified; nothing for null.
    void changeItem(CAccelerator *accelerator, const wchar_t *command);
    /// The first accelerator with these flags and this key; null when none has them.
    CAccelerator *find(unsigned char flags, unsigned short key) const;
    /// Frees every accelerator and empties the list.
    void removeAll();
    /// Destroys the accelerator table and clears the handle.
    void rebuild();
    /// Reads the list (falling back to the defaults, which are then saved) and clears the
    /// table handle.
    void loadAcceleratorTable();
    /// 0: no table is built.
    int listToTable();
    /// RTERROR: no accelerator file is read.
    int loadFromFile(const wchar_t *fileName, bool flag);
    /// 0: nothing is written.
    int saveToFile(const wchar_t *fileName);

private:
    bool m_modified = false;
    std::vector<CAccelerator *> m_accelerators;
    HACCEL m_hAccel = nullptr;
    CStdStr<wchar_t> m_name;
};
