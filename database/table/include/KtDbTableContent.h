#pragma once

// The content of a table: its formatted data and its cell styles.
