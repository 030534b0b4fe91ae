// The RText entity: text shown from a file or an expression.
#pragma once
