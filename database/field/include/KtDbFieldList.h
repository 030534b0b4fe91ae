#pragma once

// The database's list of fields.
