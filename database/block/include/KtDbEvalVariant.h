#pragma once

// A value of the evaluation graph.
