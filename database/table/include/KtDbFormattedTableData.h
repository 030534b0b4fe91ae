#pragma once

// Linked table data with the formats, merges and field ids of its cells.
