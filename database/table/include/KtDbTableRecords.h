#pragma once

// The records of table data: columns, rows, cells, contents.
