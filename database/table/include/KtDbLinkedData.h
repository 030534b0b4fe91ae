#pragma once

// Named table data.
