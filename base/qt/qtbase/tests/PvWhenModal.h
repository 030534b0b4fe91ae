// Acts on a modal window in place of the user, once it is up, while the caller sits in exec().
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

/// Looks for the modal window every 10 ms and acts on it once; fails the test when none comes up
/// within the tries.
inline void pvWhenModal(const std::function<void(QWidget *)> &act, int triesLeft = 200)
{
    QTimer::singleShot(10, [act, triesLeft] {
        if (QWidget *modal = QApplication::activeModalWidget())
            act(modal);
        else if (triesLeft > 0)
            pvWhenModal(act, triesLeft - 1);
        else
            ADD_FAILURE() << "no modal window came up";
    });
}
