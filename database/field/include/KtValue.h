#pragma once

// The typed value of fields, field results and table cells.
