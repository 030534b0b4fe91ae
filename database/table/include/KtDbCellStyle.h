#pragma once

// The format record of tables and table styles.
