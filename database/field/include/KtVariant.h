#pragma once

// Tagged variants: a type tag and one payload.
