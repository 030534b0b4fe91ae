// The file-name jigs: ask for a file through the file dialog and keep its name.
#pragma once

#include "PvBiCmdsExApi.h"

#include "OrelString.h"
#include "UdEdStringContainerJig.h"

/// Asks for a file name in the file dialog and holds it. acquire answers 5100 with the full
/// name, or the dialog's 5000, -5002 and -5001; -5001 when the dialog may not be shown (FILEDIA
/// 0, or a script while the context uses no dialog). The name, or an empty text, is stored
/// whatever the result.
class PVBICMDSEX_API_CXX UdEdFileNameContainerCommonJig : public UdEdStringContainerJig
{
public:
    /// Dialog option: the dialog saves a file.
    static constexpr int kSaveDialog = 0x1;

    UdEdFileNameContainerCommonJig();
    ~UdEdFileNameContainerCommonJig() override;

    int acquire() override;

    void setDefaultName(const OrelString &name);
    void setDefaultPath(const OrelString &path);
    /// A description, a vertical bar, then extensions separated by commas ("Drawing|dwg,dxf").
    void setFileExtension(const OrelString &extensions);
    void setDialogTitle(const OrelString &title);
    void setFilterIndex(int index);
    /// Adds the bits to the dialog options.
    void setDialogOptions(int bits);
    /// Removes the bits from the dialog options.
    void clearDialogOtions(int bits);
    /// Whether the dialog opens a file (option bit 0x1 clear).
    bool isOpenDialog() const;

    /// Runs the file dialog; out becomes the chosen name. 5100, 5000 (closed without a choice),
    /// -5002 (cancelled) or -5001.
    int getFileNameViaDialog(OrelString &out);
    /// The command-line form is not provided: -5001, nothing read.
    int getFileNameViaCmd(OrelString &out);
    /// The first extension of the list with a leading "."; 5100, or -5001 when the list has no
    /// extension after its bar.
    int getDefaultExtension(OrelString &out) const;

    const OrelString &defaultName() const { return m_defaultName; }

    const OrelString &defaultPath() const { return m_defaultPath; }

    const OrelString &fileExtension() const { return m_fileExtension; }

    const OrelString &dialogTitle() const { return m_dialogTitle; }

    int filterIndex() const { return m_filterIndex; }

    int dialogOptions() const { return m_dialogOptions; }

private:
    OrelString m_defaultName;
    OrelString m_defaultPath;
    OrelString m_fileExtension;
    OrelString m_dialogTitle;
    int m_filterIndex = -1;
    int m_dialogOptions = 0;
};

/// A file name to save to: the dialog saves.
class PVBICMDSEX_API_CXX UdEdFileNameSaveContainerJig : public UdEdFileNameContainerCommonJig
{
public:
    UdEdFileNameSaveContainerJig();
    ~UdEdFileNameSaveContainerJig() override;
};

/// A file name to open.
class PVBICMDSEX_API_CXX UdEdFileNameOpenContainerJig : public UdEdFileNameContainerCommonJig
{
public:
    UdEdFileNameOpenContainerJig();
    ~UdEdFileNameOpenContainerJig() override;
};
