#pragma once

// The field engine and the evaluator interfaces of plug-in modules.
