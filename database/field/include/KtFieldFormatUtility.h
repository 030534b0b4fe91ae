#pragma once

// Display text of a typed value by its format string.
