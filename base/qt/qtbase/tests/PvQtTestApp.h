// The one application object the Qt test programs share.
#pragma once

class QApplication;

/// The widget application of the test program, made on first use on the offscreen platform
/// unless another platform was asked for. It lives as long as the process: tearing it down at
/// exit trips over the offscreen platform's screen. Null when a non-widget application exists.
QApplication *pvTestWidgetApp();
