#pragma once

// Where a table's data came from.
