#pragma once

// The cell styles a table style or a table holds, by name.
