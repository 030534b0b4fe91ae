// The workbench's services object.
#pragma once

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
};

} // namespace PVUI
