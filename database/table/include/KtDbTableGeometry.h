#pragma once

// The laid-out sizes of a table's cells.
