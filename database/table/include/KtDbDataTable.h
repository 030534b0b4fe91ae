#pragma once

// A table of values by column: the data table object with its cells and columns.
