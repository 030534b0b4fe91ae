// The workbench's services object.
#pragma once

#include <QString>

#include "ServicesInterface.h"

namespace PVUI {

/// Makes the settings of the user's store and the user-interface environment.
class Services : public ServicesInterface
{
    Q_OBJECT
public:
    explicit Services(QObject *parent = nullptr);
    /// The settings go first, so they leave their group and close the store; then the
    /// environment.
    ~Services() override;

    /// The resources folder whose description files the environments made from now on read;
    /// empty (the start) takes the one beside the program. A test points it at its own folder.
    static void setResourcesFolder(const QString &folder);
};

} // namespace PVUI
