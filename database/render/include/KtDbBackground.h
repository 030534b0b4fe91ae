// Backgrounds of views and viewports.
#pragma once
