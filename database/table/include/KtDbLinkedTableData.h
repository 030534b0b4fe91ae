#pragma once

// The data model of a table.
