#pragma once

// A table kept as the template of a table style.
