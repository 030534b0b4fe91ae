// The file-name jigs: a file chosen in the file dialog.
#include "UdEdFileNameContainerJig.h"

#include "ITavoBuildInCommandContext.h"
#include "PvBiCmdsExServices.h"
#include "TavoDocData.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoRtCodes.h"

#include <cstdlib>

#include "IOrelIOManager.h"
#include "IOrelSysvarManager.h"

namespace {

/// Command-in-progress flags of the document that mean a script or program feeds the input.
constexpr std::uint16_t kFileNameJigScriptedBits = 0x1 | 0x4;

} // namespace

UdEdFileNameContainerCommonJig::UdEdFileNameContainerCommonJig() = default;

UdEdFileNameContainerCommonJig::~UdEdFileNameContainerCommonJig() = default;

// Picks the way to ask, then stores whatever came back. The dialog needs FILEDIA nonzero and
// either no script or program feeding the input, or a context that asks for the dialog. With
// FILEDIA 1 and a script running, useDialog() false leads to getFileNameViaCmd and true to
// getFileNameViaDialog.
int UdEdFileNameContainerCommonJig::acquire()
{
    ITavoBuildInCommandContext *context = getCommandContext();
    int fileDia = 0;
    // A missing sysvar service and a failed read both leave fileDia at 0, which selects the
    // command line.
    if (IOrelSysvarManager *sysvars = bicmdsexSysvars(context)) {
        if (sysvars->getVar(L"FILEDIA", fileDia, nullptr) != RTNORM)
            fileDia = 0;
    }
    bool scripted = ktedCurFDERunning();
    bool useDialog = false;
    if (context) {
        scripted = scripted || context->scriptWorking();
        if (TavoDocData *data = context->getDocData())
            scripted = scripted || (data->cmdInProgFlags() & kFileNameJigScriptedBits) != 0;
        useDialog = context->useDialog();
    }
    OrelString name;
    int result;
    if (fileDia == 0 || (scripted && !useDialog))
        result = getFileNameViaCmd(name);
    else
        result = getFileNameViaDialog(name);
    set(name);
    // The name is stored before the status is returned, whatever that status is. After a failure
    // or a cancel the container holds an empty name, so callers must test the result before using
    // it.
    return result;
}

void UdEdFileNameContainerCommonJig::setDefaultName(const OrelString &name)
{
    m_defaultName = name;
}

void UdEdFileNameContainerCommonJig::setDefaultPath(const OrelString &path)
{
    m_defaultPath = path;
}

void UdEdFileNameContainerCommonJig::setFileExtension(const OrelString &extensions)
{
    m_fileExtension = extensions;
}

void UdEdFileNameContainerCommonJig::setDialogTitle(const OrelString &title)
{
    m_dialogTitle = title;
}

void UdEdFileNameContainerCommonJig::setFilterIndex(int index)
{
    m_filterIndex = index;
}

// Adds bits to those already set. Calling it again never drops an option; clearDialogOtions is the
// way to take one out.
void UdEdFileNameContainerCommonJig::setDialogOptions(int bits)
{
    m_dialogOptions |= bits;
}

void UdEdFileNameContainerCommonJig::clearDialogOtions(int bits)
{
    m_dialogOptions &= ~bits;
}

bool UdEdFileNameContainerCommonJig::isOpenDialog() const
{
    return (m_dialogOptions & kSaveDialog) == 0;
}

int UdEdFileNameContainerCommonJig::getFileNameViaDialog(OrelString &out)
{
    IOrelIOManager *io = bicmdsexIO(getCommandContext());
    if (!io)
        return RTFAILED;
    resbuf chosen{};
    // Preset so that a dialog that leaves the buffer alone is not mistaken for one that returned
    // text.
    chosen.restype = RTNONE;
    const int result = io->getFileDialog(m_dialogTitle.WChar_str(), m_defaultPath.WChar_str(),
                                         m_fileExtension.WChar_str(), m_dialogOptions, &chosen,
                                         nullptr, nullptr, m_filterIndex, false);
    if (chosen.restype == RTSTR && chosen.resval.rstring) {
        // The text is copied only on success but freed either way, so text returned with another
        // status neither leaks nor reaches the caller.
        if (result == RTNORMAL)
            out = chosen.resval.rstring;
        std::free(chosen.resval.rstring); // the dialog's text lives on the C heap
    }
    return result;
}

int UdEdFileNameContainerCommonJig::getFileNameViaCmd(OrelString &)
{
    return RTFAILED;
}

// Takes the first extension after the first bar and gives it a leading dot. For "Drawings|dwg,dxf"
// the bar is at 8, the rest is "dwg,dxf", the first token "dwg" and the result ".dwg". An empty
// list, no bar, or nothing behind the bar gives RTFAILED and leaves out untouched.
int UdEdFileNameContainerCommonJig::getDefaultExtension(OrelString &out) const
{
    if (m_fileExtension.isEmpty())
        return RTFAILED;
    const TgString &list = m_fileExtension.tgString();
    const int bar = list.find(L'|');
    if (bar < 0 || bar + 1 >= list.getLength())
        return RTFAILED;
    const OrelString extensions(list.mid(bar + 1));
    int position = 0;
    OrelString token(extensions.tokenize(L",", position));
    if (token.isEmpty())
        return RTFAILED;
    if (token.WChar_str()[0] != L'.')
        token = OrelString(TgString(L".") + token.tgString());
    out = token;
    return RTNORMAL;
}

UdEdFileNameSaveContainerJig::UdEdFileNameSaveContainerJig()
{
    // This bit is what isOpenDialog tests; the open jig leaves it unset.
    setDialogOptions(kSaveDialog);
}

UdEdFileNameSaveContainerJig::~UdEdFileNameSaveContainerJig() = default;

UdEdFileNameOpenContainerJig::UdEdFileNameOpenContainerJig() = default;

UdEdFileNameOpenContainerJig::~UdEdFileNameOpenContainerJig() = default;
