#pragma once

// A value of a table cell's property as one of its kinds.
